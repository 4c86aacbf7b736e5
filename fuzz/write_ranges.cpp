#include "fuzz/write_ranges.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace vantor::fuzz {

namespace fs = std::filesystem;

namespace {

// The writable bytes are written out here on their own, not taken from the records layer, so
// that a wrong offset there cannot hide itself.
constexpr std::size_t kMoneyBytes = 4;
constexpr std::size_t kBaseRecordSize = 296;
constexpr std::size_t kBaseRecords = 8;
constexpr std::size_t kSoldierRecordSize = 70;

bool baseByteWritable(std::size_t offsetInRecord) {
    return (offsetInRecord >= 16 && offsetInRecord <= 209) ||
           (offsetInRecord >= 218 && offsetInRecord <= 289);
}

bool soldierByteWritable(std::size_t offsetInRecord) {
    constexpr std::array<std::size_t, 14> writable = {10, 11, 16, 26, 27, 28, 29,
                                                      30, 33, 34, 64, 65, 67, 69};
    return std::find(writable.begin(), writable.end(), offsetInRecord) != writable.end();
}

enum class GameFile { saveInfo, money, base, soldier, other };

std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

GameFile gameFileNamed(const std::string& name) {
    const std::string n = upper(name);
    if (n == "SAVEINFO.DAT") return GameFile::saveInfo;
    if (n == "LIGLOB.DAT") return GameFile::money;
    if (n == "BASE.DAT") return GameFile::base;
    if (n == "SOLDIER.DAT") return GameFile::soldier;
    return GameFile::other;
}

// True when byte `at` of the file may change, judged by the file as it was before the run.
bool byteWritable(GameFile file, const std::string& before, std::size_t at) {
    switch (file) {
        case GameFile::money:
            return at < kMoneyBytes;
        case GameFile::base: {
            const std::size_t record = at / kBaseRecordSize;
            const std::size_t start = record * kBaseRecordSize;
            const bool whole = start + kBaseRecordSize <= before.size();
            return record < kBaseRecords && whole && before[start] != '\0' &&
                   baseByteWritable(at - start);
        }
        case GameFile::soldier: {
            const std::size_t start = at / kSoldierRecordSize * kSoldierRecordSize;
            return start + kSoldierRecordSize <= before.size() && soldierByteWritable(at - start);
        }
        case GameFile::saveInfo:
        case GameFile::other:
            return false;
    }
    return false;
}

std::string hexByte(char c) {
    static constexpr char digits[] = "0123456789ABCDEF";
    const auto b = static_cast<unsigned char>(c);
    return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

const char* kindName(TreeEntry::Kind kind) {
    switch (kind) {
        case TreeEntry::Kind::file:
            return "file";
        case TreeEntry::Kind::folder:
            return "folder";
        case TreeEntry::Kind::link:
            return "link";
        case TreeEntry::Kind::other:
            return "special file";
    }
    return "?";
}

// True when `path` lies directly in one of the savegame folders; `fileName` is then its name.
bool inSavegameFolder(const std::string& path, const std::set<std::string>& savegameFolders,
                      std::string& fileName) {
    const auto slash = path.find('/');
    if (slash == std::string::npos || path.find('/', slash + 1) != std::string::npos) return false;
    if (savegameFolders.count(path.substr(0, slash)) == 0) return false;
    fileName = path.substr(slash + 1);
    return true;
}

// True when `tree` holds an entry in the folder of `path` whose name differs from that of
// `path` at most in case.
bool holdsNameInAnyCase(const TreeSnapshot& tree, const std::string& path) {
    const std::string wanted = upper(path);
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    for (auto it = tree.lower_bound(folder); it != tree.end() && it->first.starts_with(folder);
         ++it) {
        if (upper(it->first) == wanted) return true;
    }
    return false;
}

void checkChangedFile(const std::string& path, GameFile file, const std::string& before,
                      const std::string& after, std::vector<std::string>& violations) {
    const bool moneyGrown =
        file == GameFile::money && before.size() < kMoneyBytes && after.size() == kMoneyBytes;
    if (after.size() != before.size() && !moneyGrown) {
        violations.push_back(path + ": size changed from " + std::to_string(before.size()) +
                             " to " + std::to_string(after.size()) + " bytes");
    }
    const std::size_t common = std::min(before.size(), after.size());
    int reported = 0;
    for (std::size_t at = 0; at < common; ++at) {
        if (before[at] == after[at] || byteWritable(file, before, at)) continue;
        // A handful of bytes tells what went wrong; the rest would only repeat it.
        if (++reported > 8) {
            violations.push_back(path + ": more bytes changed outside the writable ones");
            break;
        }
        violations.push_back(path + ": byte " + std::to_string(at) + " changed from " +
                             hexByte(before[at]) + " to " + hexByte(after[at]));
    }
}

}  // namespace

TreeSnapshot snapshotTree(const fs::path& root) {
    TreeSnapshot snapshot;
    std::error_code error;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::path& path = it->path();
        TreeEntry entry;
        const fs::file_status status = it->symlink_status(error);
        if (error) break;
        if (fs::is_symlink(status)) {
            entry.kind = TreeEntry::Kind::link;
            entry.bytes = fs::read_symlink(path, error).string();
        } else if (fs::is_directory(status)) {
            entry.kind = TreeEntry::Kind::folder;
        } else if (fs::is_regular_file(status)) {
            entry.kind = TreeEntry::Kind::file;
            std::ifstream in(path, std::ios::binary);
            entry.bytes.assign(std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>());
        }
        snapshot[fs::relative(path, root).generic_string()] = std::move(entry);
        error.clear();
    }
    return snapshot;
}

std::vector<std::string> writeViolations(const TreeSnapshot& before, const TreeSnapshot& after,
                                         const std::set<std::string>& savegameFolders) {
    std::vector<std::string> violations;
    for (const auto& [path, old] : before) {
        if (after.count(path) == 0) violations.push_back(path + ": removed");
    }
    for (const auto& [path, now] : after) {
        std::string fileName;
        const bool ours = inSavegameFolder(path, savegameFolders, fileName);
        const GameFile file = ours ? gameFileNamed(fileName) : GameFile::other;
        const auto found = before.find(path);
        if (found == before.end()) {
            // Opening a missing game file creates it empty; the money may then be written. A
            // file whose name differs only in case was not missing: the program opens that one.
            const bool created =
                (file == GameFile::money || file == GameFile::base || file == GameFile::soldier) &&
                !holdsNameInAnyCase(before, path);
            const bool allowedSize =
                now.bytes.empty() || (file == GameFile::money && now.bytes.size() == kMoneyBytes);
            if (!created || now.kind != TreeEntry::Kind::file || !allowedSize) {
                violations.push_back(path + ": " + kindName(now.kind) + " of " +
                                     std::to_string(now.bytes.size()) + " bytes appeared");
            }
            continue;
        }
        const TreeEntry& old = found->second;
        if (old == now) continue;
        if (old.kind != now.kind) {
            violations.push_back(path + ": " + kindName(old.kind) + " became a " +
                                 kindName(now.kind));
        } else if (now.kind != TreeEntry::Kind::file) {
            violations.push_back(path + ": link target changed");
        } else {
            checkChangedFile(path, file, old.bytes, now.bytes, violations);
        }
    }
    return violations;
}

}  // namespace vantor::fuzz
