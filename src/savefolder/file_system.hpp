#pragma once
// The file-system calls of the save-folder layer, the same on every system: SaveFolder and the
// backup store are written against these plain functions only. posix/file_system.cpp implements
// them with the POSIX calls relative to folder descriptors (openat, mkdirat, renameat...),
// win32/file_system.cpp with the Win32 calls on full paths built from a folder handle's path.
//
// A descriptor is an int: a POSIX file descriptor, or on Windows a C runtime descriptor over the
// file's handle (_open_osfhandle), so that UniqueFd closes both. Calls that fail give -1 (or
// false, or nothing) with errno set to the POSIX code of the reason, on Windows translated from
// GetLastError. Names are plain names in the folder, never paths; on Windows they are UTF-8.
//
// What a successful flush makes durable:
// - POSIX: flushFile (fsync) the file's bytes and size; flushFolder (fsync of the folder) its
//   entries: a new name, a rename, a removal.
// - Windows: flushFile (FlushFileBuffers) the file's bytes and size. A folder cannot be flushed
//   from a program (there is no fsync of a folder; FlushFileBuffers wants a file or, with
//   administrator rights, a whole volume), so flushFolder does nothing and says so by success:
//   a new file, folder or name reaches the disk when NTFS commits its journal, within seconds,
//   not at the call. renameReplacing passes MOVEFILE_WRITE_THROUGH, so a rename is on the disk
//   when it returns; a new folder or a removed file is not promised until the journal's commit.
//   A crash just after a backup was made can therefore lose the backup's folder entries, never
//   make a half-written file count: the manifest's sizes and checksums are checked on reading.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Windows has no errno of its own for a full quota: there it is a full disk.
#ifndef EDQUOT
#define EDQUOT ENOSPC
#endif

namespace vantor::files {

enum class Kind { file, folder, link, fifo, other };  // a link: also any other reparse point

struct FileInfo {
    Kind kind = Kind::other;
    std::int64_t size = 0;
    std::int64_t allocated = 0;  // the bytes it takes on the disk
    std::uint64_t links = 1;     // its names (hard links)
    std::uint64_t device = 0;    // with `id`, the file's identity: equal for the same file
    std::uint64_t id = 0;
};

// The folder at `path` (links followed: the game folder may be one).
int openFolderAt(const std::filesystem::path& path);

// The folder `name` of the folder behind `parent`; "." is that folder again. With `follow`
// false a link or other reparse point is refused (ELOOP).
int openFolder(int parent, const std::string& name, bool follow);

enum class Access { read, write, readWrite };
// The file `name` of `folder`, never through a link (ELOOP) and never waiting (a FIFO is opened
// without blocking). With `create` it must not exist yet (EEXIST) and is made empty.
int openFile(int folder, const std::string& name, Access access, bool create = false);

// What the open file is; false when it cannot be asked.
bool infoOf(int fd, FileInfo& info);

// What the entry `name` of `folder` is: the link itself unless `follow`. False when missing.
bool entryInfo(int folder, const std::string& name, FileInfo& info, bool follow = false);

// The entry `name` of `folder` (a link itself) under the name the folder holds it by: `name` on
// a system whose names differ in case, on Windows the name in the case it has on disk. Nothing
// when there is no such entry.
std::optional<std::string> nameOnDisk(int folder, const std::string& name);

// The names in `folder` but "." and "..", in no order; nothing when it cannot be listed.
std::optional<std::vector<std::string>> listFolder(int folder);

// Reads and writes at a position; the bytes done (0 at the end of the file for a read), or -1.
std::int64_t readAt(int fd, void* buffer, std::size_t count, std::int64_t position);
std::int64_t writeAt(int fd, const void* buffer, std::size_t count, std::int64_t position);

// Makes the file `size` bytes long.
int truncateTo(int fd, std::int64_t size);

// Makes the written bytes of the file durable (see above). EINVAL for a descriptor that cannot
// be flushed (open for reading only).
int flushFile(int fd);

// Makes the entries of the folder durable where the system can (see above).
int flushFolder(int folder);

// Starts writing the file's bytes to the disk without waiting, where the system can; a later
// flushFile waits for them. Several files flushed this way cost about one wait.
void startFlush(int fd);

int makeFolder(int parent, const std::string& name);    // EEXIST when there is one
int removeFile(int folder, const std::string& name);    // a link itself, never its target
int removeFolder(int parent, const std::string& name);  // only when empty (ENOTEMPTY)

// Renames `from` of `folder` to `to` in the same folder, replacing a file there in one step.
int renameReplacing(int folder, const std::string& from, const std::string& to);

// The bytes free for this user on the disk of `folder`; nothing when it cannot be asked.
std::optional<std::uint64_t> freeSpace(int folder);

// The program's lock on an open file, dropped with the descriptor: it keeps other copies of the
// program out and stands in the way of no other program. 0, or -1 with errno EWOULDBLOCK when
// another descriptor holds a conflicting lock (shared locks do not conflict with each other).
int lockFile(int fd, bool exclusive);

// True when another descriptor holds the program's lock on the file, for reading or writing.
bool lockedByAnother(int fd);

// Where the next data at or after `at` begins, and where the hole after data at `at` begins, in
// a file of `size` bytes: holes are never read nor written by a copy. On a system or file system
// that does not tell holes, the whole file is data.
std::int64_t nextData(int fd, std::int64_t at, std::int64_t size);
std::int64_t nextHole(int fd, std::int64_t at, std::int64_t size);

// The local time of `when`.
std::tm localTime(std::time_t when);

}  // namespace vantor::files
