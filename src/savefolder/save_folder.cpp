#include "savefolder/save_folder.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "fatal/fatal_error.hpp"

namespace vantor {

namespace {

[[noreturn]] void fail(int code, const std::source_location& where, const std::string& what) {
    throw FatalError(code, static_cast<int>(where.line()), what + ": " + std::strerror(errno));
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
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

// Why an entry that is not a plain file is refused, for the line on stderr.
std::string kindText(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder";
#ifdef S_ISLNK
    if (S_ISLNK(mode)) return "is a symbolic link";
#endif
#ifdef S_ISFIFO
    if (S_ISFIFO(mode)) return "is a FIFO";
#endif
    return "is no plain file";
}

// How many names the file behind `fd` has; Windows keeps the count apart from the C runtime's
// stat, which always says 1.
unsigned long linkCount(int fd, const struct stat& info) {
#ifdef _WIN32
    (void)info;
    return fileLinkCount(fd);
#else
    (void)fd;
    return static_cast<unsigned long>(info.st_nlink);
#endif
}

// An advisory lock on the whole file, held by the open file description (so a second open in
// the same process conflicts too) and dropped when it closes: 0, or the errno of the refusal.
int tryLock(int fd, bool writable) {
#ifdef _WIN32
    return lockWholeFile(fd, writable) == 0 ? 0 : errno;
#else
    struct flock lock {};
    lock.l_type = writable ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 0 : errno;
#endif
}

// The descriptor was opened without waiting (a FIFO would block the open); reads and writes of
// a plain file wait as usual.
void clearNonBlocking(int fd) {
#ifndef _WIN32
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
#else
    (void)fd;
#endif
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

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

std::optional<std::string> findInAnyCase(int folder, std::string_view name) {
    const std::string exact(name);
    struct stat info {};
    if (fstatat(folder, exact.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return exact;
    UniqueFd copy(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* listing = copy ? ::fdopendir(copy.get()) : nullptr;
    if (listing == nullptr) return std::nullopt;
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

std::string SaveFolder::findEntry(std::string_view name) const {
    // A folder that cannot be listed holds no entry the program could use.
    return findInAnyCase(currentFolder(), name).value_or(std::string());
}

void SaveFolder::changeFolder(std::string_view name, Where where) {
    errno = ENOENT;
    if (name == "..") {
        if (inGameFolder())
            fail(FatalError::kPathNotFound, where, "no folder above the game folder");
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

std::string SaveFolder::shownName(const std::string& entry) const {
    return folderName_.empty() ? entry : folderName_ + "/" + entry;
}

void SaveFolder::refuseSpecialEntry(const std::string& entry, Where where) {
    struct stat info {};
    if (fstatat(currentFolder(), entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (S_ISREG(info.st_mode)) return;
    FatalError error(FatalError::kAccess, static_cast<int>(where.line()),
                     entry + " " + kindText(info.st_mode));
    error.stderrLine = shownName(entry) + " " + kindText(info.st_mode) + "; nothing was written";
    throw error;
}

void SaveFolder::lockOpenFile(const std::string& entry, bool writable, Where where) {
    const int refusal = tryLock(file_.fd.get(), writable);
    if (refusal == EAGAIN || refusal == EACCES || refusal == EWOULDBLOCK) {
        file_ = OpenFile{};
        throw FileInUse(entry);
    }
    // A file system without such locks (EINVAL, ENOLCK) still lets the feature run unlocked.
    (void)where;
}

void SaveFolder::openSaveFile(std::string_view name, Where where) {
    closeFiles(where);
    errno = EINVAL;
    if (!isPlainName(name)) fail(FatalError::kAccess, where, "not a file name");
    std::string entry = findEntry(name);
    // O_NONBLOCK keeps a FIFO in the folder from blocking the open; O_NOFOLLOW refuses a link
    // that appeared after the check of the entry.
    constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;
    bool created = false;
    if (entry.empty()) {
        entry = std::string(name);
        file_.fd.reset(
            ::openat(currentFolder(), entry.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0666));
        created = static_cast<bool>(file_.fd);
    } else {
        refuseSpecialEntry(entry, where);
    }
    bool writable = true;
    for (int mode : {O_RDWR, O_WRONLY, O_RDONLY}) {
        if (file_.fd) break;
        writable = mode != O_RDONLY;
        file_.fd.reset(::openat(currentFolder(), entry.c_str(), mode | kFlags));
        if (!file_.fd && errno == ELOOP) break;
    }
    if (!file_.fd) {
        if (errno == ELOOP) {
            FatalError error(FatalError::kAccess, static_cast<int>(where.line()),
                             entry + " is a symbolic link");
            error.stderrLine = shownName(entry) + " is a symbolic link; nothing was written";
            throw error;
        }
        fail(FatalError::kAccess, where, "cannot open " + entry);
    }
    struct stat info {};
    if (::fstat(file_.fd.get(), &info) != 0) {
        file_ = OpenFile{};
        fail(FatalError::kAccess, where, "cannot stat " + entry);
    }
    std::string refusal;
    if (!S_ISREG(info.st_mode)) {
        refusal = kindText(info.st_mode);
    } else if (const unsigned long links = linkCount(file_.fd.get(), info); links != 1) {
        refusal = "has " + std::to_string(links) + " hard links";
    }
    if (!refusal.empty()) {
        file_ = OpenFile{};
        FatalError error(FatalError::kAccess, static_cast<int>(where.line()),
                         entry + " " + refusal);
        error.stderrLine = shownName(entry) + " " + refusal + "; nothing was written";
        throw error;
    }
    clearNonBlocking(file_.fd.get());
    lockOpenFile(entry, writable, where);
    file_.name = entry;
    file_.written = false;
    file_.created = created;
    file_.length = info.st_size;
    if (created) created_[folderName_].push_back(entry);
    position_ = 0;
    lastReadShort_ = false;
}

bool SaveFolder::openForReading(std::string_view name, Where where) {
    closeFiles(where);
    if (!isPlainName(name)) return false;
    const std::string entry = findEntry(name);
    if (entry.empty()) return false;
    struct stat info {};
    if (fstatat(currentFolder(), entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode)) {
        return false;
    }
    UniqueFd fd(::openat(currentFolder(), entry.c_str(),
                         O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (!fd) {
        if (errno == ELOOP) return false;
        fail(FatalError::kAccess, where, "cannot open " + entry);
    }
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    clearNonBlocking(fd.get());
    file_ = OpenFile{};
    file_.fd = std::move(fd);
    file_.name = entry;
    file_.length = info.st_size;
    position_ = 0;
    lastReadShort_ = false;
    return true;
}

void SaveFolder::reopenSaveFile(Where where) {
    requireOpen(where);
    const std::string name = file_.name;
    openSaveFile(name, where);
}

bool SaveFolder::stillUnderItsName() const {
    if (!file_.fd) return false;
#ifdef _WIN32
    // A file opened here without FILE_SHARE_DELETE cannot be removed or renamed over by another
    // program while it is open, so the open file is always the one under its name (the C
    // runtime's stat gives no inode to compare).
    return true;
#else
    struct stat open {};
    struct stat named {};
    if (::fstat(file_.fd.get(), &open) != 0 ||
        fstatat(currentFolder(), file_.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
#endif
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
    (void)fileLength(where);  // a file cut short or grown under the program ends the run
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

namespace {

std::string readAt(int fd, std::int64_t position, std::int64_t length, std::size_t count) {
    std::string bytes;
    if (position < length) {
        const auto keep = static_cast<std::size_t>(
            std::min<std::int64_t>(length - position, static_cast<std::int64_t>(count)));
        bytes.resize(keep);
        std::size_t got = 0;
        while (got < keep) {
            const ssize_t n =
                ::pread(fd, bytes.data() + got, keep - got,
                        static_cast<off_t>(position + static_cast<std::int64_t>(got)));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
    }
    return bytes;
}

}  // namespace

WriteOutcome SaveFolder::writeBytes(std::string_view bytes, Where where) {
    const std::int64_t oldLength = fileLength(where);
    // What the write covers of the old contents, to put back if the write cannot be completed.
    return write(bytes, readAt(file_.fd.get(), position_, oldLength, bytes.size()), where);
}

WriteOutcome SaveFolder::replaceBytes(std::string_view expected, std::string_view bytes,
                                      Where where) {
    const std::int64_t length = fileLength(where);
    if (expected.size() != bytes.size() || !stillUnderItsName()) {
        return WriteOutcome::changedByOther();
    }
    std::string previous = readAt(file_.fd.get(), position_, length, bytes.size());
    if (previous != expected) return WriteOutcome::changedByOther();
    return write(bytes, previous, where);
}

WriteOutcome SaveFolder::write(std::string_view bytes, const std::string& previous, Where where) {
    // The first write into a savegame in this run asks the guard (the backup) first; a refusal
    // leaves the file as it is.
    if (guard_ != nullptr && !bytes.empty() && !inGameFolder() && !guarded_.contains(folderName_)) {
        WriteOutcome allowed = guard_->beforeFirstWrite(folders_.front().get(), currentFolder(),
                                                        folderName_, created_[folderName_]);
        if (!allowed) {
            // A refused write creates no file: the empty one this open made goes again.
#ifndef _WIN32
            if (file_.created && file_.length == 0 && stillUnderItsName() &&
                ::unlinkat(currentFolder(), file_.name.c_str(), 0) == 0) {
                std::erase(created_[folderName_], file_.name);
                file_.created = false;
                (void)::fsync(currentFolder());
            }
#endif
            return allowed;
        }
        guarded_.insert(folderName_);
    }
    const std::int64_t oldLength = file_.length;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(file_.fd.get(), bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(position_ + static_cast<std::int64_t>(done)));
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            const int code = errno == EBADF ? FatalError::kAccess : FatalError::kDiskFull;
            const int cause = n == 0 ? ENOSPC : errno;
            struct stat info {};
            const bool grown = ::fstat(file_.fd.get(), &info) == 0 && info.st_size != oldLength;
            if (done > 0 || grown) {
                (void)::pwrite(file_.fd.get(), previous.data(), previous.size(), position_);
                (void)::ftruncate(file_.fd.get(), oldLength);
            }
            errno = cause;
            fail(code, where, "cannot write");
        }
        done += static_cast<std::size_t>(n);
    }
    position_ += static_cast<std::int64_t>(bytes.size());
    file_.length = std::max(file_.length, position_);
    file_.written = true;
    lastReadShort_ = false;
    return WriteOutcome::written();
}

void SaveFolder::makeDurable(Where where) {
    requireOpen(where);
    if (::fsync(file_.fd.get()) != 0 && errno != EINVAL) {
        fail(errno == ENOSPC || errno == EDQUOT ? FatalError::kDiskFull : FatalError::kDeviceError,
             where, "cannot make the file durable");
    }
    ++durableCount_;
}

std::int64_t SaveFolder::fileLength(Where where) const {
    requireOpen(where);
    struct stat info {};
    if (::fstat(file_.fd.get(), &info) != 0) fail(FatalError::kDeviceError, where, "cannot stat");
    if (info.st_size != file_.length) {
        FatalError error(FatalError::kSizeChanged, static_cast<int>(where.line()),
                         file_.name + " changed its size under the program");
        error.stderrLine = shownName(file_.name) + " changed its size from " +
                           std::to_string(file_.length) + " to " + std::to_string(info.st_size) +
                           " bytes while it was open; another program writes it";
        throw error;
    }
    return info.st_size;
}

void SaveFolder::closeFiles(Where where) {
    if (!file_.fd) return;
    const bool mustSync = file_.written || file_.created;
    if (mustSync && ::fsync(file_.fd.get()) != 0 && errno != EINVAL) {
        const int code =
            errno == ENOSPC || errno == EDQUOT ? FatalError::kDiskFull : FatalError::kDeviceError;
        file_.fd.reset();
        fail(code, where, "cannot make the file durable");
    }
    if (mustSync) ++durableCount_;
    if (file_.created) (void)::fsync(currentFolder());
    file_.fd.reset();
    file_ = OpenFile{};
}

}  // namespace vantor
