#include "fuzz/write_ranges.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <utility>

namespace vantor::fuzz {

namespace fs = std::filesystem;

namespace {

// The writable bytes are written out here on their own, not taken from the records layer, so
// that a wrong offset there cannot hide itself.
constexpr std::size_t kMoneyBytes = 4;
constexpr std::size_t kBaseRecordSize = 296;
constexpr std::size_t kBaseRecords = 8;
constexpr std::size_t kSoldierRecordSize = 70;
constexpr std::size_t kSoldierRecords = 250;
constexpr std::size_t kStoreStart = 16;
constexpr std::size_t kLayoutStart = 218;
constexpr std::size_t kLayoutBytes = 72;
constexpr std::size_t kNameBytes = 16;  // the name opens the record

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

bool allAre(const std::string& file, std::size_t from, std::size_t count, char value) {
    for (std::size_t i = 0; i < count; ++i) {
        if (file[from + i] != value) return false;
    }
    return true;
}

// The soldier records of the list in `file`: the whole records among the first 250 before the
// first end marker or nameless record, without the empty slots.
std::set<std::size_t> soldiersOfTheList(const std::string& file) {
    std::set<std::size_t> soldiers;
    for (std::size_t r = 0; r < kSoldierRecords; ++r) {
        const std::size_t start = r * kSoldierRecordSize;
        if (start + kSoldierRecordSize > file.size()) break;
        if (allAre(file, start + 8, 6, '\xFF')) continue;  // empty slot
        if (allAre(file, start + 8, 4, '\0') && allAre(file, start + 12, 2, '\xFF')) break;
        if (file[start + 35] == '\0' && file[start + 36] == '\0') break;  // nameless
        soldiers.insert(r);
    }
    return soldiers;
}

bool usedWholeBaseRecord(const std::string& file, std::size_t record) {
    const std::size_t start = record * kBaseRecordSize;
    return record < kBaseRecords && start + kBaseRecordSize <= file.size() && file[start] != '\0';
}

// The name of base record `record` (0..7) as a screen shows it.
std::string recordName(const std::string& file, std::size_t record) {
    return nameAsShown(std::string_view(file).substr(record * kBaseRecordSize, kNameBytes));
}

// True when the screens showed the base of record `record` (0..7, used and whole in `file`) for
// the part of the record that byte `offsetInRecord` belongs to. Base names may repeat: where
// two used records carry the name that was shown, the check cannot tell them apart and allows
// both.
bool baseShownFor(const ShownBases& seen, const std::string& file, std::size_t record,
                  std::size_t offsetInRecord) {
    const std::string name = recordName(file, record);
    if (offsetInRecord < kLayoutStart) return seen.storeNames.count(name) > 0;
    // The construction edit writes day bytes (the second half of the layout) of every base.
    const bool dayByte = offsetInRecord >= kLayoutStart + kLayoutBytes / 2;
    return seen.copyBoxShown || (dayByte && seen.constructionChosen) ||
           seen.gridNames.count(name) > 0;
}

// True when byte `at` of the file may change, judged by the file as it was before the run.
bool byteWritable(GameFile file, const std::string& before, std::size_t at) {
    switch (file) {
        case GameFile::money:
            return at < kMoneyBytes;
        case GameFile::base: {
            const std::size_t record = at / kBaseRecordSize;
            return usedWholeBaseRecord(before, record) &&
                   baseByteWritable(at - record * kBaseRecordSize);
        }
        case GameFile::soldier: {
            const std::size_t record = at / kSoldierRecordSize;
            return soldiersOfTheList(before).count(record) > 0 &&
                   soldierByteWritable(at - record * kSoldierRecordSize);
        }
        case GameFile::saveInfo:
        case GameFile::other:
            return false;
    }
    return false;
}

// The values a written byte of a soldier may take: those the edits write.
bool soldierValueShown(std::size_t offsetInRecord, std::uint8_t value) {
    switch (offsetInRecord) {
        case 10:
            return value <= 5;
        case 11:
        case 16:
        case 64:
            return value == 0;
        case 30:
            return value <= 3;
        default:
            return value <= 160;  // the raised values: M is 0..160
    }
}

std::uint16_t quantityAt(const std::string& file, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(file[at]) |
                                      (static_cast<std::uint8_t>(file[at + 1]) << 8));
}

// Store slot 1..97 of the block carries no item: 47..49 and 77..80.
bool slotCarriesNoItem(std::size_t slot) {
    return (slot >= 47 && slot <= 49) || (slot >= 77 && slot <= 80);
}

bool layoutByteShown(std::size_t k, std::uint8_t value) {
    if (k < 36) return value <= 19 || value == 255;  // a facility code or an empty cell
    return value <= 1 || value == 255;               // days the editors write
}

// Whether the values written into a changed record of BASE.DAT or SOLDIER.DAT can have come
// from a screen, judged against every version the file had; an empty text when they can.
std::string valuesNotShown(GameFile file, const std::vector<const std::string*>& befores,
                           const std::string& after, std::size_t record, const ShownBases* seen) {
    const std::size_t size = file == GameFile::soldier ? kSoldierRecordSize : kBaseRecordSize;
    if ((record + 1) * size > after.size()) return {};  // cut short: the size check reports it
    if (file == GameFile::soldier) {
        const std::size_t start = record * kSoldierRecordSize;
        for (std::size_t i = 0; i < kSoldierRecordSize; ++i) {
            const auto value = static_cast<std::uint8_t>(after[start + i]);
            bool changed = true;
            for (const std::string* b : befores)
                changed = changed && (*b)[start + i] != after[start + i];
            if (changed && !soldierValueShown(i, value)) {
                return "soldier record " + std::to_string(record) + " byte " + std::to_string(i) +
                       " holds " + std::to_string(value) + ", a value no edit writes";
            }
        }
        return {};
    }
    const std::size_t start = record * kBaseRecordSize;
    // The store: slots without an item keep their bytes; a quantity grows to 2,000 at most.
    for (std::size_t slot = 1; slot <= 97; ++slot) {
        const std::size_t at = start + kStoreStart + 2 * (slot - 1);
        const std::uint16_t now = quantityAt(after, at);
        bool shown = false;
        for (const std::string* b : befores) {
            const std::uint16_t old = quantityAt(*b, at);
            shown = shown || now == old ||
                    (!slotCarriesNoItem(slot) && now <= std::max<int>(2000, old));
        }
        if (!shown) {
            return "store slot " + std::to_string(slot) + " of record " +
                   std::to_string(record + 1) + " holds " + std::to_string(now) +
                   ", a quantity never on the screen";
        }
    }
    // The layout: cell by cell the layout of one base as read (its own, or one whose grid was
    // shown: the editor saves and copies the grid's layout), or a value the editor sets.
    const std::size_t layout = start + kLayoutStart;
    for (const std::string* b : befores) {
        for (std::size_t from = 0; from < kBaseRecords; ++from) {
            if (!usedWholeBaseRecord(*b, from)) continue;
            if (seen != nullptr && from != record &&
                seen->gridNames.count(recordName(*b, from)) == 0) {
                continue;
            }
            const std::size_t source = from * kBaseRecordSize + kLayoutStart;
            bool fits = true;
            for (std::size_t k = 0; fits && k < kLayoutBytes; ++k) {
                fits = after[layout + k] == (*b)[source + k] ||
                       layoutByteShown(k, static_cast<std::uint8_t>(after[layout + k]));
            }
            if (fits) return {};
        }
    }
    return "the layout of record " + std::to_string(record + 1) +
           " is no base's layout as read and no layout the editor makes";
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

// `seen`: what the screens showed of the bases of the file's savegame; nullptr when the run
// did not observe its screens.
void checkChangedFile(const std::string& path, GameFile file,
                      const std::vector<const std::string*>& befores, const std::string& after,
                      const ShownBases* seen, std::vector<std::string>& violations) {
    const std::string& before = *befores.front();
    const bool moneyGrown =
        file == GameFile::money && before.size() < kMoneyBytes && after.size() == kMoneyBytes;
    if (after.size() != before.size() && !moneyGrown) {
        violations.push_back(path + ": size changed from " + std::to_string(before.size()) +
                             " to " + std::to_string(after.size()) + " bytes");
    }
    const std::size_t common = std::min(before.size(), after.size());
    int reported = 0;
    std::set<std::size_t> changedRecords;
    std::set<std::pair<std::size_t, bool>> unshown;  // (record, store part) reported once
    for (std::size_t at = 0; at < common; ++at) {
        if (before[at] == after[at]) continue;
        bool writable = false;
        bool shown = false;
        for (const std::string* b : befores) {
            if (at >= b->size() || !byteWritable(file, *b, at)) continue;
            writable = true;
            const std::size_t record = at / kBaseRecordSize;
            shown = shown || file != GameFile::base || seen == nullptr ||
                    baseShownFor(*seen, *b, record, at - record * kBaseRecordSize);
        }
        if (writable && !shown) {
            const std::size_t record = at / kBaseRecordSize;
            const bool store = at - record * kBaseRecordSize < kLayoutStart;
            if (unshown.insert({record, store}).second) {
                violations.push_back(
                    path + ": " + (store ? "the store" : "the layout") + " of record " +
                    std::to_string(record + 1) + " changed, but no " +
                    (store ? "store screen" : "grid or copy box") + " showed its base");
            }
            continue;
        }
        if (writable) {
            if (file == GameFile::base) changedRecords.insert(at / kBaseRecordSize);
            if (file == GameFile::soldier) changedRecords.insert(at / kSoldierRecordSize);
            continue;
        }
        // A handful of bytes tells what went wrong; the rest would only repeat it.
        if (++reported > 8) {
            violations.push_back(path + ": more bytes changed outside the writable ones");
            break;
        }
        violations.push_back(path + ": byte " + std::to_string(at) + " changed from " +
                             hexByte(before[at]) + " to " + hexByte(after[at]));
    }
    std::vector<const std::string*> whole;  // the versions that hold every changed record
    for (const std::string* b : befores) {
        if (b->size() >= after.size()) whole.push_back(b);
    }
    if (whole.empty()) return;
    for (const std::size_t record : changedRecords) {
        const std::string problem = valuesNotShown(file, whole, after, record, seen);
        if (!problem.empty()) violations.push_back(path + ": " + problem);
    }
}

}  // namespace

std::string nameAsShown(std::string_view nameBytes) {
    std::string_view name = nameBytes.substr(0, std::min(nameBytes.size(), kNameBytes));
    name = name.substr(0, name.find('\0'));
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return std::string(name);
}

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
        // lexically: fs::relative would follow a link and file it under its target's name.
        snapshot[path.lexically_relative(root).generic_string()] = std::move(entry);
        error.clear();
    }
    return snapshot;
}

std::vector<std::string> writeViolations(const TreeSnapshot& before, const TreeSnapshot& after,
                                         const std::set<std::string>& savegameFolders,
                                         const FileVersions& versions, const ShownScreens* shown) {
    static const ShownBases kNothingShown;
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
            std::vector<const std::string*> befores{&old.bytes};
            if (const auto more = versions.find(path); more != versions.end()) {
                for (const std::string& v : more->second) befores.push_back(&v);
            }
            const ShownBases* seen = nullptr;
            if (shown != nullptr) {
                const auto folder = shown->find(path.substr(0, path.find('/')));
                seen = folder == shown->end() ? &kNothingShown : &folder->second;
            }
            checkChangedFile(path, file, befores, now.bytes, seen, violations);
        }
    }
    return violations;
}

}  // namespace vantor::fuzz
