#pragma once
// The proof that a run wrote nothing it may not: a snapshot of a whole game folder tree before
// and after, and a check of every difference against the bytes the program may write.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::fuzz {

// One entry of a folder tree. Symbolic links are not followed: a link's contents is its target.
struct TreeEntry {
    enum class Kind { file, folder, link, other };
    Kind kind = Kind::other;
    std::string bytes;  // a file's contents, a link's target; empty for the rest

    friend bool operator==(const TreeEntry&, const TreeEntry&) = default;
};

// Every entry below `root`, by its path relative to `root` ("GAME_3/BASE.DAT"), root excluded.
using TreeSnapshot = std::map<std::string, TreeEntry>;

// Earlier contents of files that another program wrote during the run, by path: the program
// may have drawn its screens from any of them.
using FileVersions = std::map<std::string, std::vector<std::string>>;

// What the screens of a run showed of one savegame's bases: the names that headed a store
// screen (its chosen base) and a base editor grid, each as nameAsShown gives it, whether the
// copy box was on the screen, and whether the construction line of the main menu was chosen
// (its key given while the menu was shown).
struct ShownBases {
    std::set<std::string> storeNames;
    std::set<std::string> gridNames;
    bool copyBoxShown = false;
    bool constructionChosen = false;
};

// ShownBases by savegame folder ("GAME_3"): the folder the program was in when it showed them.
using ShownScreens = std::map<std::string, ShownBases>;

// A base name as it compares between a screen and a record: the 16 bytes up to the first zero
// byte (the screen shows a zero byte as a glyph 0), without trailing blanks (a screen cell that
// was not written holds one).
std::string nameAsShown(std::string_view nameBytes);

// Reads the whole tree below `root`. Folders that cannot be listed are taken as empty and
// files that cannot be read as holding no bytes, so a snapshot never fails.
TreeSnapshot snapshotTree(const std::filesystem::path& root);

// Every way in which `after` differs from `before` beyond what a run may do, one readable line
// each; none when the run kept to its bytes. `savegameFolders` are the relative names of the
// savegame folders the program entered ("GAME_3"); everything outside them must stay as it was.
// Inside them, by file name in any case:
// - no file changes its size, except LIGLOB.DAT growing from less than 4 bytes to exactly 4;
// - a missing LIGLOB.DAT, BASE.DAT or SOLDIER.DAT may appear, empty (LIGLOB.DAT also with the
//   4 bytes of the money); missing means that no file of that name in any case was there;
// - bytes may change only at LIGLOB.DAT 0..3; in BASE.DAT at 16..209 and 218..289 of the
//   records 1..8 that lie wholly in the file and whose first byte is not 0; in SOLDIER.DAT at
//   10, 11, 16, 26..30, 33, 34, 64, 65, 67 and 69 of the records that are soldiers of the list:
//   among the first 250 whole records, before the first one that ends the list (an end marker,
//   a nameless record), and no empty slot;
// - and only with values the screens can have given: store slots that carry no item keep
//   their bytes and a quantity never grows beyond 2,000 or what it was; a layout written into
//   a record keeps, cell by cell, the bytes of one base's layout as the file held it, or holds a
//   facility code 0..19, 255 and days 0, 1 or 255; a soldier's rank 0..5 (and 0 above it),
//   armour 0..3, courage and wounds 0, every raised value at most 160;
// - SAVEINFO.DAT and every other entry never change, nothing is removed, nothing else appears.
// `versions` are further contents the files had before the program's writes (another program
// wrote them during the run); a write judged against any of them is allowed.
// With `shown`, the check is exact about the base records: the store bytes may change only in a
// record whose name headed a store screen of its savegame, the layout only in a record whose
// name headed a grid (or in any used record once the copy box was shown, a copy goes to one or
// all bases; the day bytes of any used record once the construction line was chosen), and a
// written layout keeps, cell by cell, its own layout or that of a base whose name headed a grid.
// Without it, any used record counts as shown.
std::vector<std::string> writeViolations(const TreeSnapshot& before, const TreeSnapshot& after,
                                         const std::set<std::string>& savegameFolders,
                                         const FileVersions& versions = {},
                                         const ShownScreens* shown = nullptr);

}  // namespace vantor::fuzz
