#pragma once
// The POSIX file calls that SaveFolder and the tests' game folders are written against, for the
// Windows build, where the C runtime lacks them: descriptors of folders (O_DIRECTORY opens the
// folder itself, its descriptor wraps the folder's handle and closes with close()), openat and
// fstatat relative to such a descriptor, fdopendir, pread, pwrite, fsync, mkdtemp, and a mkfifo
// that always fails. The Windows build puts this header in front of every source of the save-folder
// layer and of the tests; elsewhere it is empty.
//
// Names handed in are taken in the ANSI code page, the one readdir() gives them in. Files are
// always opened in binary mode, and file positions and lengths are 64 bits wide.

#ifdef _WIN32

#ifndef _FILE_OFFSET_BITS
#define _FILE_OFFSET_BITS 64
#endif

#include <dirent.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#define O_DIRECTORY 0x01000000  // a bit the C runtime does not use; never passed on to it
#define O_CLOEXEC _O_NOINHERIT
#define O_NOCTTY 0    // there are no controlling terminals
#define O_NONBLOCK 0  // there are no FIFOs that an open could wait on
#define AT_SYMLINK_NOFOLLOW 0x100
// Refuses a name that is a symbolic link or another reparse point (ELOOP), checked just before
// the file is opened; never passed on to the C runtime.
#define O_NOFOLLOW 0x02000000
#define EDQUOT ENOSPC  // a full quota is a full disk

// open(2) for a path as std::filesystem gives it on Windows; O_DIRECTORY opens a folder.
int open(const wchar_t* path, int flags, int mode = 0);

// open(2) of `name` in the folder behind the descriptor `folder` ("." is that folder itself).
int openat(int folder, const char* name, int flags, int mode = 0);

// stat(2) of `name` in the folder behind the descriptor `folder`; `flags` are ignored.
int fstatat(int folder, const char* name, struct stat* info, int flags);

// A listing of the folder behind `folder`; on success the descriptor is closed, as the listing
// owns it from then on.
DIR* fdopendir(int folder);

// Reads and writes at a position without moving the descriptor's own position.
ssize_t pread(int fd, void* buffer, std::size_t count, long long position);
ssize_t pwrite(int fd, const void* buffer, std::size_t count, long long position);

// Makes a new folder whose name is `pattern` with its last six X replaced; gives `pattern`, or
// nullptr (errno set) when no such folder could be made.
char* mkdtemp(char* pattern);

// Windows has no FIFOs: always fails with ENOSYS. (The tests make one to see it refused.)
inline int mkfifo(const wchar_t*, int) {
    errno = ENOSYS;
    return -1;
}

// The number of names (hard links) of the open file; 0 when it cannot be asked.
unsigned long fileLinkCount(int fd);

// Locks the open file against the same lock of every other handle (LockFileEx, failing at once):
// the lock covers one byte far beyond any savegame's end, so it only keeps other copies of the
// program out and never stands in the way of another program's reads and writes. 0, or -1 with
// errno EWOULDBLOCK when another handle holds it. The lock goes with the handle.
int lockWholeFile(int fd, bool exclusive);

// Flushes the file's buffers to the disk; EINVAL for a descriptor that cannot be flushed (a
// folder, or a file open for reading only).
int fsync(int fd);

#endif  // _WIN32
