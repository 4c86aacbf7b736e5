// The Windows side of win32_posix.hpp; this file is empty on every other system.
#ifdef _WIN32

#include "savefolder/win32_posix.hpp"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <direct.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

int errnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_PATHNAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_INVALID_HANDLE:
            return EBADF;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        default:
            return EIO;
    }
}

std::wstring widen(const char* text) {
    const int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (size <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), size);
    wide.resize(static_cast<std::size_t>(size - 1));
    return wide;
}

std::string narrow(const std::wstring& wide) {
    const int size = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, text.data(), size, nullptr, nullptr);
    text.resize(static_cast<std::size_t>(size - 1));
    return text;
}

HANDLE handleOf(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// The full path of the folder behind `folder`, in the plain "C:\..." or "\\server\..." form;
// empty (errno set) when the descriptor is no open handle.
std::wstring folderPath(int folder) {
    const HANDLE handle = handleOf(folder);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return {};
    }
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size =
            GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (size == 0) {
            errno = errnoOf(GetLastError());
            return {};
        }
        if (size < path.size()) {
            path.resize(size);
            break;
        }
        path.resize(size);
    }
    if (path.starts_with(L"\\\\?\\UNC\\")) return L"\\" + path.substr(7);
    if (path.starts_with(L"\\\\?\\")) return path.substr(4);
    return path;
}

// `name` in the folder behind `folder`; "." is the folder itself.
std::wstring pathIn(int folder, const char* name) {
    std::wstring path = folderPath(folder);
    if (path.empty() || std::string_view(name) == ".") return path;
    if (!path.ends_with(L'\\')) path += L'\\';
    return path + widen(name);
}

int openFolder(const std::wstring& path) {
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = errnoOf(GetLastError());
        return -1;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle, &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        CloseHandle(handle);
        errno = ENOTDIR;
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY);
    if (fd < 0) CloseHandle(handle);
    return fd;
}

int openPath(const std::wstring& path, int flags, int mode) {
    if (path.empty()) return -1;  // errno is set already
    if (flags & O_DIRECTORY) return openFolder(path);
    if (flags & O_NOFOLLOW) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            errno = ELOOP;
            return -1;
        }
        flags &= ~O_NOFOLLOW;
    }
    return _wopen(path.c_str(), flags | _O_BINARY, mode);
}

OVERLAPPED at(long long position) {
    OVERLAPPED where{};
    const auto offset = static_cast<std::uint64_t>(position);
    where.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    where.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return where;
}

// A read or write with a handle that was not opened for it is EBADF, as on POSIX.
int transferErrno(DWORD error) {
    return error == ERROR_ACCESS_DENIED ? EBADF : errnoOf(error);
}

constexpr std::size_t kMostPerCall = std::size_t{1} << 30;

}  // namespace

int open(const wchar_t* path, int flags, int mode) {
    return openPath(path, flags, mode);
}

int openat(int folder, const char* name, int flags, int mode) {
    return openPath(pathIn(folder, name), flags, mode);
}

int fstatat(int folder, const char* name, struct stat* info, int /*flags*/) {
    const std::wstring path = pathIn(folder, name);
    if (path.empty()) return -1;
    return _wstat64(path.c_str(), info);
}

DIR* fdopendir(int folder) {
    const std::wstring path = folderPath(folder);
    if (path.empty()) return nullptr;
    DIR* listing = opendir(narrow(path).c_str());
    if (listing != nullptr) _close(folder);
    return listing;
}

ssize_t pread(int fd, void* buffer, std::size_t count, long long position) {
    if (position < 0) {
        errno = EINVAL;
        return -1;
    }
    OVERLAPPED where = at(position);
    DWORD got = 0;
    if (ReadFile(handleOf(fd), buffer, static_cast<DWORD>(std::min(count, kMostPerCall)), &got,
                 &where)) {
        return static_cast<ssize_t>(got);
    }
    const DWORD error = GetLastError();
    if (error == ERROR_HANDLE_EOF) return 0;
    errno = transferErrno(error);
    return -1;
}

ssize_t pwrite(int fd, const void* buffer, std::size_t count, long long position) {
    if (position < 0) {
        errno = EINVAL;
        return -1;
    }
    OVERLAPPED where = at(position);
    DWORD done = 0;
    if (WriteFile(handleOf(fd), buffer, static_cast<DWORD>(std::min(count, kMostPerCall)), &done,
                  &where)) {
        return static_cast<ssize_t>(done);
    }
    errno = transferErrno(GetLastError());
    return -1;
}

char* mkdtemp(char* pattern) {
    const std::size_t length = std::strlen(pattern);
    if (length < 6 || std::string_view(pattern + length - 6) != "XXXXXX") {
        errno = EINVAL;
        return nullptr;
    }
    static std::atomic<std::uint64_t> counter{0};
    constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::uint64_t seed = (GetTickCount64() << 20) ^
                             (std::uint64_t{GetCurrentProcessId()} << 8) ^
                             counter.fetch_add(0x9E3779B97F4A7C15u);
        for (std::size_t i = length - 6; i < length; ++i) {
            pattern[i] = kLetters[seed % kLetters.size()];
            seed /= kLetters.size();
        }
        if (_mkdir(pattern) == 0) return pattern;
        if (errno != EEXIST) return nullptr;
    }
    errno = EEXIST;
    return nullptr;
}

unsigned long fileLinkCount(int fd) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handleOf(fd), &information)) return 0;
    return information.nNumberOfLinks;
}

int lockWholeFile(int fd, bool exclusive) {
    OVERLAPPED where = at(0x7FFFFFFF00000000LL);
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (LockFileEx(handleOf(fd), flags, 0, 1, 0, &where)) return 0;
    const DWORD error = GetLastError();
    errno =
        error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? EWOULDBLOCK : errnoOf(error);
    return -1;
}

int fsync(int fd) {
    if (FlushFileBuffers(handleOf(fd))) return 0;
    const DWORD error = GetLastError();
    errno = error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_HANDLE ? EINVAL : errnoOf(error);
    return -1;
}

#endif  // _WIN32
