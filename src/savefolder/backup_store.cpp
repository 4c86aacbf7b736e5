#include "savefolder/backup_store.hpp"

#ifdef _WIN32

namespace vantor {

namespace {
[[noreturn]] void unavailable() {
    throw BackupRefused(BackupRefused::Why::unavailable, {});
}
}  // namespace

UniqueFd openGameFolder(const std::filesystem::path&) {
    unavailable();
}
UniqueFd openSavegameFolder(int, int, std::string&) {
    unavailable();
}
GameFiles readGameFiles(int) {
    unavailable();
}
bool gameFilesLocked(int) {
    unavailable();
}
BackupEntry BackupStore::makeBackup(std::string_view, const GameFiles&, std::time_t) {
    unavailable();
}
std::vector<BackupEntry> BackupStore::listBackups(std::string_view) const {
    unavailable();
}
GameFiles BackupStore::readBackup(std::string_view, const BackupEntry&) const {
    unavailable();
}
BackupEntry BackupStore::restore(int, std::string_view, const BackupEntry&, std::time_t) {
    unavailable();
}
std::optional<BackupEntry> findBackup(const std::vector<BackupEntry>&, std::string_view) {
    unavailable();
}

}  // namespace vantor

#else

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "savefolder/save_folder.hpp"
#include "savefolder/unique_fd.hpp"

namespace vantor {

namespace {

constexpr char kStoreFolder[] = "VANTOR.BAK";
constexpr char kManifest[] = "VANTOR.TXT";
constexpr char kManifestNew[] = "VANTOR.NEW";
constexpr char kRestoreTemp[] = "VANTOR.TMP";
constexpr char kSignature[] = "vantor-backup 1";
constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

using Why = BackupRefused::Why;

[[noreturn]] void refuse(Why why, const std::string& subject) {
    throw BackupRefused(why, subject);
}

// With the system's reason for the latest failed call.
[[noreturn]] void refuseErrno(Why why, const std::string& subject) {
    throw BackupRefused(why, subject, std::strerror(errno));
}

[[noreturn]] void refuseErrno(const std::string& subject) {
    refuseErrno(Why::failed, subject);
}

// The entry of `folder` whose name equals `name` in any case (findInAnyCase); empty when there
// is none. A folder that cannot be listed is refused: its files would count as missing.
std::string findInAnyCaseOrRefuse(int folder, std::string_view name) {
    const std::optional<std::string> found = findInAnyCase(folder, name);
    if (!found) refuseErrno(Why::folderUnreadable, {});
    return *found;
}

// The names in `folder`, in name order; none when it cannot be listed.
std::vector<std::string> listNames(int folder) {
    std::vector<std::string> names;
    UniqueFd copy(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* listing = copy ? ::fdopendir(copy.get()) : nullptr;
    if (listing == nullptr) return names;
    (void)copy.release();
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name(entry->d_name);
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
}

UniqueFd openFolder(int parent, const std::string& name) {
    return UniqueFd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | kOpenFlags));
}

// The folder `name` of `parent`, made when it is not there; never a link.
UniqueFd makeFolder(int parent, const std::string& name, const std::string& shown) {
    if (::mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) refuseErrno(shown);
    UniqueFd folder = openFolder(parent, name);
    if (!folder) refuseErrno(shown);
    if (::fsync(parent) != 0 && errno != EINVAL) refuseErrno(shown);
    return folder;
}

void syncOrRefuse(int fd, const std::string& shown) {
    if (::fsync(fd) != 0 && errno != EINVAL) refuseErrno(shown);
}

bool readAll(int fd, std::string& bytes) {
    bytes.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A new file `name` in `folder` holding `bytes`, made durable. Refuses an existing name.
void writeNewFile(int folder, const std::string& name, std::string_view bytes,
                  const std::string& shown) {
    UniqueFd file(::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, 0666));
    if (!file || !writeAll(file.get(), bytes) || ::fsync(file.get()) != 0) {
        const int cause = errno;
        file.reset();
        ::unlinkat(folder, name.c_str(), 0);
        errno = cause;
        refuseErrno(shown);
    }
    if (file.reset() != 0) refuseErrno(shown);
}

// 64-bit FNV-1a of the bytes, as 16 hexadecimal digits.
std::string checksum(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::tm localTime(std::time_t now) {
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return local;
}

std::string formatTime(const std::tm& t, const char* format) {
    char text[32];
    std::strftime(text, sizeof text, format, &t);
    return text;
}

bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A time folder's name: six digits, then for a second backup in the same second ".001" and on.
bool isTimeName(std::string_view name) {
    if (name.size() == 6) return allDigits(name);
    return name.size() == 10 && allDigits(name.substr(0, 6)) && name[6] == '.' &&
           allDigits(name.substr(7));
}

struct Manifest {
    std::string time;
    bool complete = false;
    struct Entry {
        bool present = false;
        std::string name;  // the name it had in the savegame
        std::size_t size = 0;
        std::string sum;
    };
    std::array<Entry, kGameFileNames.size()> files{};
};

std::string manifestText(const GameFiles& files, const std::string& time, std::string_view slot,
                         bool complete) {
    std::string out = std::string(kSignature) + "\n" + "time " + time + "\n" + "savegame " +
                      std::string(slot) + "\n" + "state " + (complete ? "complete" : "incomplete") +
                      "\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string name(kGameFileNames[i]);
        if (files[i].present) {
            out += "file " + name + " " + std::to_string(files[i].bytes.size()) + " " +
                   checksum(files[i].bytes) + " " + files[i].name + "\n";
        } else {
            out += "missing " + name + "\n";
        }
    }
    return out;
}

// The words of a line, split at blanks.
std::vector<std::string> wordsOf(std::string_view line) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (end > at) words.emplace_back(line.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// The manifest of the backup folder `folder`; nothing when it holds none that Vantor wrote.
std::optional<Manifest> readManifest(int folder) {
    UniqueFd file(::openat(folder, kManifest, O_RDONLY | O_NONBLOCK | kOpenFlags));
    struct stat info {};
    std::string text;
    if (!file || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        !readAll(file.get(), text)) {
        return std::nullopt;
    }
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(std::string_view(text).substr(at, end - at));
        at = end + 1;
    }
    if (lines.empty() || lines.front() != kSignature) return std::nullopt;
    Manifest manifest;
    std::array<bool, kGameFileNames.size()> listed{};
    for (std::string_view line : lines) {
        const std::vector<std::string> words = wordsOf(line);
        if (words.empty()) continue;
        const std::string& key = words[0];
        if (key == "time" && line.size() > 5) {
            manifest.time = std::string(line.substr(5));
        } else if (key == "state" && words.size() == 2) {
            manifest.complete = words[1] == "complete";
        } else if ((key == "file" && words.size() == 5) ||
                   (key == "missing" && words.size() == 2)) {
            const auto at = std::find(kGameFileNames.begin(), kGameFileNames.end(), words[1]);
            if (at == kGameFileNames.end()) continue;
            const auto i = static_cast<std::size_t>(at - kGameFileNames.begin());
            Manifest::Entry& entry = manifest.files[i];
            listed[i] = true;
            entry.present = key == "file";
            entry.name = words[1];
            if (entry.present) {
                const std::string& size = words[2];
                if (!allDigits(size) || size.size() > 18) continue;
                entry.size = static_cast<std::size_t>(std::stoull(size));
                entry.sum = words[3];
                // Only the file's own name in another case: a restore writes under this name.
                if (upper(words[4]) == words[1]) entry.name = words[4];
            }
        }
    }
    // A manifest that does not account for all four files is not a whole backup.
    if (!std::all_of(listed.begin(), listed.end(), [](bool b) { return b; })) {
        manifest.complete = false;
    }
    return manifest;
}

// Takes away the backup in `folder` (named `name` in `parent`): the game files its manifest
// lists, the manifest, the folder. Whatever else someone put there stays, and so does the
// folder then.
void removeBackup(int parent, const std::string& name) {
    UniqueFd folder = openFolder(parent, name);
    if (!folder) return;
    for (std::string_view file : kGameFileNames) {
        ::unlinkat(folder.get(), std::string(file).c_str(), 0);
    }
    ::unlinkat(folder.get(), kManifestNew, 0);
    ::unlinkat(folder.get(), kManifest, 0);
    ::fsync(folder.get());
    folder.reset();
    ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
    ::fsync(parent);
}

std::string digitsOf(std::string_view text) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') digits.push_back(c);
    }
    return digits;
}

}  // namespace

UniqueFd openGameFolder(const std::filesystem::path& path) {
    UniqueFd folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) refuseErrno(path.string());
    return folder;
}

UniqueFd openSavegameFolder(int gameFolder, int slot, std::string& name) {
    const std::string wanted = "GAME_" + std::to_string(slot);
    name = findInAnyCaseOrRefuse(gameFolder, wanted);
    UniqueFd folder;
    if (!name.empty())
        folder.reset(::openat(gameFolder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) refuse(Why::savegameNotFound, wanted);
    return folder;
}

GameFiles readGameFiles(int savegame) {
    GameFiles files;
    for (std::size_t i = 0; i < files.size(); ++i) {
        GameFile& file = files[i];
        const std::string found = findInAnyCaseOrRefuse(savegame, kGameFileNames[i]);
        file.name = found.empty() ? std::string(kGameFileNames[i]) : found;
        if (found.empty()) continue;
        UniqueFd fd(::openat(savegame, found.c_str(), O_RDONLY | O_NONBLOCK | kOpenFlags));
        if (!fd && errno == ELOOP) refuse(Why::link, found);
        if (!fd) refuseErrno(Why::unreadable, found);
        struct stat info {};
        if (::fstat(fd.get(), &info) != 0) refuseErrno(Why::unreadable, found);
        if (!S_ISREG(info.st_mode)) refuse(Why::notRegular, found);
        if (info.st_nlink > 1) refuse(Why::hardLinked, found);
        if (!readAll(fd.get(), file.bytes)) refuseErrno(Why::unreadable, found);
        file.present = true;
    }
    return files;
}

bool gameFilesLocked(int savegame) {
#ifdef F_OFD_SETLK
    for (std::string_view name : kGameFileNames) {
        const std::string found = findInAnyCaseOrRefuse(savegame, name);
        if (found.empty()) continue;
        UniqueFd fd(::openat(savegame, found.c_str(), O_RDONLY | O_NONBLOCK | kOpenFlags));
        if (!fd) continue;
        struct flock lock {};
        lock.l_type = F_WRLCK;  // any lock another copy holds, for reading or writing
        lock.l_whence = SEEK_SET;
        if (::fcntl(fd.get(), F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK) return true;
    }
#else
    (void)savegame;
#endif
    return false;
}

BackupEntry BackupStore::makeBackup(std::string_view slotName, const GameFiles& files,
                                    std::time_t now) {
    const std::tm local = localTime(now);
    const std::string slot = upper(slotName);
    const std::string where = std::string(kStoreFolder) + "/" + slot;
    UniqueFd store = makeFolder(gameFolder_, kStoreFolder, kStoreFolder);
    UniqueFd savegame = makeFolder(store.get(), slot, where);
    const std::string date = formatTime(local, "%Y%m%d");
    UniqueFd day = makeFolder(savegame.get(), date, where + "/" + date);

    std::string name = formatTime(local, "%H%M%S");
    for (int second = 1; ::mkdirat(day.get(), name.c_str(), 0777) != 0; ++second) {
        if (errno != EEXIST || second > 999) refuseErrno(where + "/" + date + "/" + name);
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, ".%03d", second);
        name = formatTime(local, "%H%M%S") + suffix;
    }
    // A second backup in the same second shows its number after the time, as its folder does.
    BackupEntry entry{date + "/" + name, formatTime(local, "%Y-%m-%d %H:%M:%S") + name.substr(6),
                      true};
    const std::string shown = where + "/" + entry.folder;
    try {
        UniqueFd backup = openFolder(day.get(), name);
        if (!backup) refuseErrno(shown);
        syncOrRefuse(day.get(), shown);
        // The mark comes first, so a backup cut short is still known as Vantor's.
        writeNewFile(backup.get(), kManifest, manifestText(files, entry.time, slot, false),
                     shown + "/" + kManifest);
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (!files[i].present) continue;
            const std::string file(kGameFileNames[i]);
            writeNewFile(backup.get(), file, files[i].bytes, shown + "/" + file);
        }
        writeNewFile(backup.get(), kManifestNew, manifestText(files, entry.time, slot, true),
                     shown + "/" + kManifestNew);
        if (::renameat(backup.get(), kManifestNew, backup.get(), kManifest) != 0) {
            refuseErrno(shown + "/" + kManifest);
        }
        syncOrRefuse(backup.get(), shown);
    } catch (const BackupRefused&) {
        removeBackup(day.get(), name);
        ::unlinkat(savegame.get(), date.c_str(), AT_REMOVEDIR);
        throw;
    }

    // Only the oldest backups beyond the kept ones go, and only those Vantor made.
    const std::vector<BackupEntry> all = listBackups(slot);
    const auto excess = static_cast<std::ptrdiff_t>(all.size()) - kKeptBackups;
    for (std::ptrdiff_t i = 0; i < excess; ++i) {
        const std::string& old = all[static_cast<std::size_t>(i)].folder;
        const std::string oldDate = old.substr(0, old.find('/'));
        UniqueFd oldDay = openFolder(savegame.get(), oldDate);
        if (!oldDay) continue;
        removeBackup(oldDay.get(), old.substr(old.find('/') + 1));
        oldDay.reset();
        ::unlinkat(savegame.get(), oldDate.c_str(), AT_REMOVEDIR);  // only when it is empty
    }
    ::fsync(savegame.get());
    return entry;
}

std::vector<BackupEntry> BackupStore::listBackups(std::string_view slotName) const {
    std::vector<BackupEntry> backups;
    UniqueFd store = openFolder(gameFolder_, kStoreFolder);
    if (!store) return backups;
    UniqueFd savegame = openFolder(store.get(), upper(slotName));
    if (!savegame) return backups;
    for (const std::string& date : listNames(savegame.get())) {
        if (date.size() != 8 || !allDigits(date)) continue;
        UniqueFd day = openFolder(savegame.get(), date);
        if (!day) continue;
        for (const std::string& time : listNames(day.get())) {
            if (!isTimeName(time)) continue;
            UniqueFd folder = openFolder(day.get(), time);
            if (!folder) continue;
            const std::optional<Manifest> manifest = readManifest(folder.get());
            if (!manifest) continue;
            backups.push_back({date + "/" + time, manifest->time, manifest->complete});
        }
    }
    return backups;
}

GameFiles BackupStore::readBackup(std::string_view slotName, const BackupEntry& backup) const {
    const std::string shown =
        std::string(kStoreFolder) + "/" + upper(slotName) + "/" + backup.folder;
    UniqueFd store = openFolder(gameFolder_, kStoreFolder);
    UniqueFd savegame = store ? openFolder(store.get(), upper(slotName)) : UniqueFd();
    const auto slash = backup.folder.find('/');
    UniqueFd day = savegame && slash != std::string::npos
                       ? openFolder(savegame.get(), backup.folder.substr(0, slash))
                       : UniqueFd();
    UniqueFd folder = day ? openFolder(day.get(), backup.folder.substr(slash + 1)) : UniqueFd();
    if (!folder) refuse(Why::backupNotFound, shown);
    const std::optional<Manifest> manifest = readManifest(folder.get());
    if (!manifest || !manifest->complete) refuse(Why::incomplete, shown);
    GameFiles files;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const Manifest::Entry& entry = manifest->files[i];
        files[i].name = entry.name;
        if (!entry.present) continue;
        UniqueFd fd(::openat(folder.get(), std::string(kGameFileNames[i]).c_str(),
                             O_RDONLY | O_NONBLOCK | kOpenFlags));
        struct stat info {};
        if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
            !readAll(fd.get(), files[i].bytes) || files[i].bytes.size() != entry.size ||
            checksum(files[i].bytes) != entry.sum) {
            refuse(Why::incomplete, shown);
        }
        files[i].present = true;
    }
    return files;
}

BackupEntry BackupStore::restore(int savegame, std::string_view slotName, const BackupEntry& backup,
                                 std::time_t now) {
    const GameFiles wanted = readBackup(slotName, backup);
    const GameFiles current = readGameFiles(savegame);  // refuses links and odd files
    if (gameFilesLocked(savegame)) {
        refuse(Why::inUse, std::string(slotName));
    }
    struct stat info {};
    if (::fstatat(savegame, kRestoreTemp, &info, AT_SYMLINK_NOFOLLOW) == 0) {
        refuse(Why::inTheWay, std::string(slotName) + "/" + kRestoreTemp);
    }
    const BackupEntry before = makeBackup(slotName, current, now);
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        // The game file keeps the name it has now; one that is missing gets its old name.
        const std::string target = current[i].present ? current[i].name : wanted[i].name;
        const std::string shown = std::string(slotName) + "/" + target;
        if (!wanted[i].present) {
            if (current[i].present && ::unlinkat(savegame, target.c_str(), 0) != 0) {
                refuseErrno(shown);
            }
            continue;
        }
        writeNewFile(savegame, kRestoreTemp, wanted[i].bytes, shown);
        if (::renameat(savegame, kRestoreTemp, savegame, target.c_str()) != 0) {
            const int cause = errno;
            ::unlinkat(savegame, kRestoreTemp, 0);
            errno = cause;
            refuseErrno(shown);
        }
    }
    syncOrRefuse(savegame, std::string(slotName));
    return before;
}

std::optional<BackupEntry> findBackup(const std::vector<BackupEntry>& backups,
                                      std::string_view time) {
    if (backups.empty()) return std::nullopt;
    if (time.empty()) return backups.back();
    const std::string wanted = digitsOf(time);
    if (wanted.empty()) return std::nullopt;
    std::optional<BackupEntry> prefixed;
    int prefixes = 0;
    for (const BackupEntry& backup : backups) {
        const std::string digits = digitsOf(backup.folder);
        if (digits == wanted) return backup;
        if (digits.starts_with(wanted)) {
            prefixed = backup;
            ++prefixes;
        }
    }
    return prefixes == 1 ? prefixed : std::nullopt;
}

}  // namespace vantor

#endif  // _WIN32
