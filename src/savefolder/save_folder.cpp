#include "savefolder/save_folder.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "console/fatal_error.hpp"

namespace vantor {

namespace {

[[noreturn]] void fail(int code, const std::source_location& where, const std::string& what) {
    throw FatalError(code, static_cast<int>(where.line()), what + ": " + std::strerror(errno));
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

// One plain name: not empty, not "." or "..", no path separator, no NUL.
bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool isKind(int folder, const std::string& name, mode_t kind) {
    struct stat info {};
    return fstatat(folder, name.c_str(), &info, 0) == 0 && (info.st_mode & S_IFMT) == kind;
}

}  // namespace

SaveFolder::SaveFolder(const std::filesystem::path& gameFolder, Where where) {
    UniqueFd root(::open(gameFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root) fail(FatalError::kPathNotFound, where, "cannot open the game folder");
    folders_.push_back(std::move(root));
}

SaveFolder::~SaveFolder() {
    if (file_.fd && file_.written) ::fsync(file_.fd.get());
}

std::string SaveFolder::findEntry(std::string_view name) const {
    // The exact name wins; otherwise the first entry, in name order, that differs only in case.
    const std::string exact(name);
    struct stat info {};
    if (fstatat(currentFolder(), exact.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return exact;
    UniqueFd copy(::openat(currentFolder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* listing = copy ? ::fdopendir(copy.get()) : nullptr;
    if (listing == nullptr) return {};
    (void)copy.release();  // the listing owns the descriptor now
    std::string found;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view candidate(entry->d_name);
        if (sameIgnoringCase(candidate, name) && (found.empty() || candidate < found)) {
            found = candidate;
        }
    }
    ::closedir(listing);
    return found;
}

void SaveFolder::changeFolder(std::string_view name, Where where) {
    errno = ENOENT;
    if (name == "..") {
        if (inGameFolder()) fail(FatalError::kPathNotFound, where, "no folder above the game folder");
        folders_.pop_back();
        folderName_.clear();
        return;
    }
    if (!isPlainName(name)) fail(FatalError::kPathNotFound, where, "not a folder name");
    const std::string entry = findEntry(name);
    if (entry.empty() || !isKind(currentFolder(), entry, S_IFDIR)) {
        errno = ENOENT;
        fail(FatalError::kPathNotFound, where, "no such folder");
    }
    UniqueFd folder(::openat(currentFolder(), entry.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) {
        fail(errno == ENOENT ? FatalError::kPathNotFound : FatalError::kAccess, where,
             "cannot enter the folder");
    }
    folders_.push_back(std::move(folder));
    folderName_ = entry;
}

bool SaveFolder::fileExists(std::string_view name) const {
    if (!isPlainName(name) || name.front() == '.') return false;
    const std::string entry = findEntry(name);
    return !entry.empty() && isKind(currentFolder(), entry, S_IFREG);
}

void SaveFolder::openSaveFile(std::string_view name, Where where) {
    closeFiles(where);
    errno = EINVAL;
    if (!isPlainName(name)) fail(FatalError::kAccess, where, "not a file name");
    std::string entry = findEntry(name);
    // O_NONBLOCK keeps a FIFO in the folder from blocking the open; it is not a file we accept.
    constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    bool created = false;
    if (entry.empty()) {
        entry = std::string(name);
        file_.fd.reset(::openat(currentFolder(), entry.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags,
                                0666));
        created = static_cast<bool>(file_.fd);
    }
    for (int mode : {O_RDWR, O_WRONLY, O_RDONLY}) {
        if (file_.fd) break;
        file_.fd.reset(::openat(currentFolder(), entry.c_str(), mode | kFlags));
    }
    if (!file_.fd) fail(FatalError::kAccess, where, "cannot open " + entry);
    struct stat info {};
    if (::fstat(file_.fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        file_.fd.reset();
        errno = EINVAL;
        fail(FatalError::kAccess, where, entry + " is not a plain file");
    }
    file_.written = false;
    file_.created = created;
    if (created) created_[folderName_].push_back(entry);
    position_ = 0;
    lastReadShort_ = false;
}

void SaveFolder::requireOpen(Where where) const {
    if (!file_.fd) {
        errno = EBADF;
        fail(FatalError::kAccess, where, "no file is open");
    }
}

void SaveFolder::seekTo(std::int64_t position, Where where) {
    requireOpen(where);
    if (position < 0) {
        errno = EINVAL;
        fail(FatalError::kBadPosition, where, "negative file position");
    }
    position_ = position;
    lastReadShort_ = false;
}

std::string SaveFolder::readBytes(std::size_t count, Where where) {
    requireOpen(where);
    std::string bytes(count, '\0');
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::pread(file_.fd.get(), bytes.data() + got, count - got,
                                  static_cast<off_t>(position_ + static_cast<std::int64_t>(got)));
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            fail(errno == EBADF ? FatalError::kAccess : FatalError::kDeviceError, where,
                 "cannot read");
        }
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    position_ += static_cast<std::int64_t>(got);
    lastReadShort_ = got < count;
    return bytes;
}

void SaveFolder::writeBytes(std::string_view bytes, Where where) {
    requireOpen(where);
    if (guard_ != nullptr && !bytes.empty() && !inGameFolder() && !guarded_.contains(folderName_)) {
        guard_->beforeFirstWrite(folders_.front().get(), currentFolder(), folderName_,
                                 created_[folderName_]);
        guarded_.insert(folderName_);
    }
    const std::int64_t oldLength = fileLength(where);
    // What the write covers of the old contents, to put back if the write cannot be completed.
    std::string previous;
    if (position_ < oldLength) {
        const auto keep = static_cast<std::size_t>(
            std::min<std::int64_t>(oldLength - position_, static_cast<std::int64_t>(bytes.size())));
        previous.resize(keep);
        const ssize_t n = ::pread(file_.fd.get(), previous.data(), keep, position_);
        previous.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(file_.fd.get(), bytes.data() + done, bytes.size() - done,
                     static_cast<off_t>(position_ + static_cast<std::int64_t>(done)));
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            const int code = errno == EBADF ? FatalError::kAccess : FatalError::kDiskFull;
            const int cause = n == 0 ? ENOSPC : errno;
            if (done > 0 || oldLength != fileLength(where)) {
                (void)::pwrite(file_.fd.get(), previous.data(), previous.size(), position_);
                (void)::ftruncate(file_.fd.get(), oldLength);
            }
            errno = cause;
            fail(code, where, "cannot write");
        }
        done += static_cast<std::size_t>(n);
    }
    position_ += static_cast<std::int64_t>(bytes.size());
    file_.written = true;
    lastReadShort_ = false;
}

std::int64_t SaveFolder::fileLength(Where where) const {
    requireOpen(where);
    struct stat info {};
    if (::fstat(file_.fd.get(), &info) != 0) fail(FatalError::kDeviceError, where, "cannot stat");
    return info.st_size;
}

void SaveFolder::closeFiles(Where where) {
    if (!file_.fd) return;
    const bool mustSync = file_.written || file_.created;
    if (mustSync && ::fsync(file_.fd.get()) != 0 && errno != EINVAL) {
        const int code = errno == ENOSPC || errno == EDQUOT ? FatalError::kDiskFull
                                                            : FatalError::kDeviceError;
        file_.fd.reset();
        fail(code, where, "cannot make the file durable");
    }
    if (file_.created) (void)::fsync(currentFolder());
    file_.fd.reset();
    file_ = OpenFile{};
}

}  // namespace vantor
