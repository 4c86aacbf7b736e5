#include "savefolder/save_listing.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "fatal/fatal_error.hpp"
#include "savefolder/unique_fd.hpp"

namespace vantor {

namespace {

bool endsInAnyCase(std::string_view name, std::string_view ending) {
    return name.size() > ending.size() &&
           sameIgnoringCase(name.substr(name.size() - ending.size()), ending);
}

// A plain file with one name, as the listing keeps it.
bool isSingleFile(const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_nlink == 1;
}

}  // namespace

bool hasEngineSaveName(std::string_view name) {
    return endsInAnyCase(name, ".sav") || endsInAnyCase(name, ".asav");
}

std::vector<ListedSaveFile> listEngineSaveFiles(const SaveFolder& folder,
                                                std::source_location where) {
    const int current = folder.currentFolderDescriptor();
    UniqueFd copy(::openat(current, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* listing = copy ? ::fdopendir(copy.get()) : nullptr;
    if (listing == nullptr) {
        throw FatalError(FatalError::kAccess, static_cast<int>(where.line()),
                         std::string("cannot list the folder: ") + std::strerror(errno));
    }
    (void)copy.release();  // the listing owns the descriptor now
    std::vector<ListedSaveFile> files;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name(entry->d_name);
        if (name.front() == '.' || !hasEngineSaveName(name)) continue;
        struct stat info {};
        if (fstatat(current, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!isSingleFile(info)) continue;
        files.push_back({std::string(name), static_cast<std::uint64_t>(info.st_size)});
    }
    ::closedir(listing);
    std::sort(files.begin(), files.end(),
              [](const ListedSaveFile& a, const ListedSaveFile& b) { return a.name < b.name; });
    return files;
}

std::optional<std::string> readFileStart(const SaveFolder& folder, std::string_view name,
                                         std::size_t count) {
    const std::string entry(name);
    // O_NOFOLLOW refuses a link put under the name since the listing; O_NONBLOCK keeps a FIFO
    // from holding the open.
    UniqueFd fd(::openat(folder.currentFolderDescriptor(), entry.c_str(),
                         O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) != 0 || !isSingleFile(info)) return std::nullopt;
    std::string bytes(count, '\0');
    std::size_t have = 0;
    while (have < count) {
        const ssize_t got =
            ::pread(fd.get(), bytes.data() + have, count - have, static_cast<off_t>(have));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    bytes.resize(have);
    return bytes;
}

std::optional<std::string> firstExistingFolder(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        struct stat info {};
        if (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return folder;
    }
    return std::nullopt;
}

}  // namespace vantor
