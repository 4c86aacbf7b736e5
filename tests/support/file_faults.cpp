#include "support/file_faults.hpp"

#include <csignal>
#include <stdexcept>
#include <system_error>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include "savefolder/file_system.hpp"

namespace vantor::test {

namespace fs = std::filesystem;

#ifdef _WIN32
FileSizeLimit::FileSizeLimit(std::int64_t) {}
FileSizeLimit::~FileSizeLimit() = default;

std::string fileSizeLimitMissing() {
    return "Windows has no limit on file sizes (RLIMIT_FSIZE) to make a write fail with";
}
#else
FileSizeLimit::FileSizeLimit(std::int64_t bytes) {
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    saved_ = static_cast<std::int64_t>(limit.rlim_cur);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(saved_);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, handler_);
}

std::string fileSizeLimitMissing() {
    return {};
}
#endif

UniqueFd lockAsRunningCopy(const fs::path& file) {
    UniqueFd folder(files::openFolderAt(file.parent_path()));
    UniqueFd fd(
        folder ? files::openFile(folder.get(), file.filename().string(), files::Access::readWrite)
               : -1);
    if (!fd || files::lockFile(fd.get(), true) != 0) {
        throw std::runtime_error("cannot lock " + file.string());
    }
    return fd;
}

bool makeSymlink(const fs::path& to, const fs::path& at, bool folder) {
    std::error_code error;
    if (folder) {
        fs::create_directory_symlink(to, at, error);
    } else {
        fs::create_symlink(to, at, error);
    }
    if (error) return false;
    // Wine may make a plain copy in the place of a link: that is no link to test with.
    return fs::is_symlink(fs::symlink_status(at, error));
}

}  // namespace vantor::test

namespace vantor::test {

bool makeFifo(const std::filesystem::path& at) {
#ifdef _WIN32
    (void)at;
    return false;
#else
    return ::mkfifo(at.c_str(), 0600) == 0;
#endif
}

}  // namespace vantor::test

namespace vantor::test {

void symlinkOrNotMade(const std::filesystem::path& to, const std::filesystem::path& at,
                      bool folder) {
    if (!makeSymlink(to, at, folder)) throw NotMadeHere{kNoSymlinks};
}

void fifoOrNotMade(const std::filesystem::path& at) {
    if (!makeFifo(at)) throw NotMadeHere{kNoFifos};
}

}  // namespace vantor::test
