/*
 * Edits a small game folder as a run of the program might and checks which of the edits
 * writeViolations reports. The rows of both tables go through checkCase: a fresh demo game, a
 * preparing step, a snapshot, the step under test, a second snapshot, then a look for one expected
 * text in the report. The first table judges a write by its file, offset and value; the second
 * also hands over which bases the screens showed, so that a write into a base not shown is
 * reported. The last tests look at the base name as shown and at the snapshot itself.
 */
#include "fuzz/write_ranges.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/game_folder.hpp"

namespace vantor::fuzz {
namespace {

namespace fs = std::filesystem;
using test::GameFolder;

// Flips every bit of byte `at` of a file of slot 1, so it surely differs.
void flip(const GameFolder& game, const char* name, std::size_t at, int slot = 1) {
    // The whole file is read, changed in memory and written back, so its size stays the same. at()
    // throws for an offset past the end, so a wrong offset in a row fails the test instead of
    // passing unnoticed.
    std::string bytes = game.read(slot, name);
    bytes.at(at) = static_cast<char>(~bytes.at(at));
    game.write(slot, name, bytes);
}

// Sets byte `at` of a file of slot 1 to `value`, one that the screens can give.
void set(const GameFolder& game, const char* name, std::size_t at, std::uint8_t value,
         int slot = 1) {
    // Unlike flip, this may write the value the byte already holds. Then nothing differs between
    // the snapshots, and a row that expects no violation says nothing about that byte.
    std::string bytes = game.read(slot, name);
    bytes.at(at) = static_cast<char>(value);
    game.write(slot, name, bytes);
}

// Cuts the file at `size` or fills it up with bytes 0x77. The bytes in front stay as they were: a
// money file cut to 2 and grown to 4 holds its first two bytes and then two of the filler.
void resize(const GameFolder& game, const char* name, std::size_t size, int slot = 1) {
    std::string bytes = game.read(slot, name);
    bytes.resize(size, '\x77');
    game.write(slot, name, bytes);
}

// Does not create folders: the parent must exist, or nothing is written and no error shows. An
// empty text still creates the file, with 0 bytes.
void writeFile(const fs::path& path, const char* text) {
    std::ofstream(path) << text;
}

// `name` must be spelled as it is on the disk. For a file that is not there fs::remove just
// returns false, and the row would go on with the other file still in place.
void remove(const GameFolder& game, const char* name, int slot = 1) {
    fs::remove(game.slotPath(slot) / name);
}

using Step = std::function<void(const GameFolder&)>;

// One row of the first table, in the order in which checkCase uses its steps.
struct Case {
    const char* name;
    Step prepare;           // shapes the folder before the snapshot "before"
    Step run;               // what the run did
    const char* violation;  // a text the report must hold; nullptr: no violation
    // Savegames the run counts as having entered. A row that leaves this out gets GAME_1, so a
    // write into GAME_2 is a violation there until the row names that folder as well.
    std::set<std::string> entered = {"GAME_1"};
};

// Size of one base record in BASE.DAT; eight of them make the 2368 bytes of the file. Within a
// record the rows use the name at 0 to 15, 97 store slots of two bytes, low byte first, at 16 to
// 209, and the layout at 218 to 289: 36 facility bytes, then 36 day bytes. Slot 47, for example,
// starts at 16 + 2 * 46 = 108. The bytes 210 to 217 and 290 to 295 belong to neither part.
constexpr std::size_t kRecord = 296;
// Size of one soldier record. Reports count soldier records from 0 but base records from 1: byte
// 64 of soldier record 5 is byte 5 * 70 + 64 = 414 of the file, while base record 1 starts at byte
// 0.
constexpr std::size_t kSoldier = 70;

// Stands in where a row has nothing to prepare. An empty Step would not do, since checkCase calls
// `prepare` unconditionally and an empty std::function throws when called.
void nothing(const GameFolder&) {}

// Runs one case on a fresh demo game: `prepare`, the snapshot before, `run`, the check. Its
// report must be empty when `violation` is nullptr and hold `violation` otherwise.
void checkCase(const char* name, const Step& prepare, const Step& run, const char* violation,
               const std::set<std::string>& entered, const ShownScreens* shown = nullptr) {
    // A new folder for each case keeps the rows independent of each other and of their order.
    GameFolder game;
    test::writeDemoGame(game);
    prepare(game);
    // Taken after `prepare`, so whatever that step did counts as the state the run found and is
    // never reported.
    const TreeSnapshot before = snapshotTree(game.path());
    run(game);
    // `shown` as nullptr leaves the screens out of the judgement. That differs from a pointer to
    // an empty ShownScreens, which says that no base was shown: the same store write passes with
    // the first and is reported with the second.
    const std::vector<std::string> found =
        writeViolations(before, snapshotTree(game.path()), entered, {}, shown);
    std::string report;
    for (const std::string& line : found) report += line + "\n";
    if (violation == nullptr) {
        EXPECT_TRUE(found.empty()) << name << ":\n" << report;
    } else {
        // Looks for a part of the report, so further complaints beside the expected one do not
        // fail the row. Rows without a violation are stricter: their report must be empty.
        EXPECT_NE(report.find(violation), std::string::npos)
            << name << ": expected \"" << violation << "\" in:\n"
            << report;
    }
}

// A soldier with the sample's default values except for the name.
test::SoldierSample soldierNamed(std::string name) {
    test::SoldierSample s;
    s.name = std::move(name);
    return s;
}

// Many rows stand next to a twin just across a limit: money byte 3 and byte 4, a file grown to 4
// and to 5, a value of 160 and of 161. When a range changes, both sides need to move.
TEST(WriteRanges, AcceptsExactlyTheWritableBytesAndReportsEverythingElse) {
    // The demo game: BASE.DAT records 1, 2 and 4 are used, record 3 is not; SOLDIER.DAT holds
    // 11 whole records.
    const Case cases[] = {
        {"nothing changed", nothing, nothing, nullptr},
        {"money bytes 0 to 3", nothing,
         [](auto& g) {
             // Flipped bytes pass here because the money may take any value; for the store, the
             // layout and the soldiers the value counts as well as the offset.
             for (std::size_t i = 0; i < 4; ++i) flip(g, "LIGLOB.DAT", i);
         },
         nullptr},
        {"money file byte 4", nothing, [](auto& g) { flip(g, "LIGLOB.DAT", 4); },
         "GAME_1/LIGLOB.DAT: byte 4 changed"},
        {"short money file grows to 4", [](auto& g) { resize(g, "LIGLOB.DAT", 2); },
         [](auto& g) { resize(g, "LIGLOB.DAT", 4); }, nullptr},
        {"short money file grows to 5", [](auto& g) { resize(g, "LIGLOB.DAT", 2); },
         [](auto& g) { resize(g, "LIGLOB.DAT", 5); }, "LIGLOB.DAT: size changed from 2 to 5"},
        {"long money file cut to 4", nothing, [](auto& g) { resize(g, "LIGLOB.DAT", 4); },
         "LIGLOB.DAT: size changed"},
        {"missing money file created with the money", [](auto& g) { remove(g, "LIGLOB.DAT"); },
         [](auto& g) { g.write(1, "LIGLOB.DAT", "\x00\x65\xCD\x1D"); }, nullptr},
        {"store and layout edges of a used record", nothing,
         [](auto& g) {
             set(g, "BASE.DAT", 16, 0x07);  // item 1: 7 and what its high byte holds
             set(g, "BASE.DAT", 17, 0x00);
             set(g, "BASE.DAT", 209, 0x00);  // slot 97's high byte: at most 255
             set(g, "BASE.DAT", 218, 3);     // cell 1: facility 3
             set(g, "BASE.DAT", 289, 1);     // cell 36: one day
             set(g, "BASE.DAT", 3 * kRecord + 100, 0);
         },
         nullptr},
        {"a quantity above 2,000 no key gives", nothing,
         [](auto& g) {
             set(g, "BASE.DAT", 16, 0x10);
             set(g, "BASE.DAT", 17, 0x27);
         },
         "GAME_1/BASE.DAT: store slot 1 of record 1 holds 10000, a quantity never on the screen"},
        {"a store slot without an item", nothing, [](auto& g) { set(g, "BASE.DAT", 16 + 92, 1); },
         "store slot 47 of record 1 holds"},
        {"a layout of no base", nothing,
         [](auto& g) {
             // Fills the 36 facility bytes, 218 to 253, and leaves the day bytes alone. All of
             // them lie within the writable layout, so the complaint has to come from what they
             // hold together, not from where they are.
             for (std::size_t cell = 0; cell < 36; ++cell) set(g, "BASE.DAT", 218 + cell, 100);
         },
         "the layout of record 1 is no base's layout"},
        {"the layout of another base copied", nothing,
         [](auto& g) {
             // Moves all 72 layout bytes of record 4, from 3 * 296 + 218 = 1106 on, into record 1
             // at 218. A layout that another base of the file has is accepted as a whole.
             std::string bytes = g.read(1, "BASE.DAT");
             bytes.replace(218, 72, bytes.substr(3 * kRecord + 218, 72));
             g.write(1, "BASE.DAT", bytes);
         },
         nullptr},
        {"base name", nothing, [](auto& g) { flip(g, "BASE.DAT", 15); },
         "BASE.DAT: byte 15 changed"},
        {"gap after the store", nothing, [](auto& g) { flip(g, "BASE.DAT", kRecord + 210); },
         "BASE.DAT: byte 506 changed"},
        {"gap before the grid", nothing, [](auto& g) { flip(g, "BASE.DAT", 217); },
         "BASE.DAT: byte 217 changed"},
        {"tail of a record", nothing, [](auto& g) { flip(g, "BASE.DAT", 290); },
         "BASE.DAT: byte 290 changed"},
        {"last byte of a record", nothing, [](auto& g) { flip(g, "BASE.DAT", 295); },
         "BASE.DAT: byte 295 changed"},
        {"store of an unused record", nothing,
         [](auto& g) { flip(g, "BASE.DAT", 2 * kRecord + 20); }, "BASE.DAT: byte 612 changed"},
        {"a used record the file cuts short",
         [](auto& g) { resize(g, "BASE.DAT", 3 * kRecord + 250); },
         [](auto& g) { flip(g, "BASE.DAT", 3 * kRecord + 100); }, "BASE.DAT: byte 988 changed"},
        {"a ninth record",
         [](auto& g) {
             // Grows the file from 2368 to 2664 bytes and gives the ninth record a name starting
             // with N. Its byte 20 would be a store byte in a used record, yet it is reported, as
             // 8 * 296 + 20 = 2388: the writable records end with the eighth.
             resize(g, "BASE.DAT", 9 * kRecord);
             g.write(1, "BASE.DAT", g.read(1, "BASE.DAT").replace(8 * kRecord, 1, "N"));
         },
         [](auto& g) { flip(g, "BASE.DAT", 8 * kRecord + 20); }, "BASE.DAT: byte 2388 changed"},
        {"base file cut", nothing, [](auto& g) { resize(g, "BASE.DAT", 2000); },
         "BASE.DAT: size changed from 2368 to 2000"},
        {"soldier edit bytes", nothing,
         [](auto& g) {
             // Each of these fourteen offsets may hold 0. Record 2 starts at byte 140, so the
             // first one is byte 150 of the file. Byte 26 then gets 160, the highest raised value
             // accepted; the row with 161 shows the other side of that limit.
             for (std::size_t at :
                  {10u, 11u, 16u, 26u, 27u, 28u, 29u, 30u, 33u, 34u, 64u, 65u, 67u, 69u}) {
                 set(g, "SOLDIER.DAT", 2 * kSoldier + at, 0);
             }
             set(g, "SOLDIER.DAT", 2 * kSoldier + 26, 160);
         },
         nullptr},
        {"a rank no edit writes", nothing,
         [](auto& g) { set(g, "SOLDIER.DAT", 2 * kSoldier + 10, 9); },
         "soldier record 2 byte 10 holds 9, a value no edit writes"},
        {"a raised value above 160", nothing, [](auto& g) { set(g, "SOLDIER.DAT", 26, 161); },
         "soldier record 0 byte 26 holds 161"},
        {"an empty slot of the list", nothing,
         [](auto& g) { set(g, "SOLDIER.DAT", 5 * kSoldier + 64, 0); },
         "SOLDIER.DAT: byte 414 changed"},
        {"a soldier after the end marker",
         [](auto& g) {
             // The third record holds a soldier, but it lies behind the end marker and so outside
             // the list. Offset 64, editable in a soldier of the list, is reported here as byte 2
             // * 70 + 64 = 204.
             g.write(
                 1, "SOLDIER.DAT",
                 test::soldierFileBytes({soldierNamed("Anna"),
                                         test::soldierOfKind(test::SoldierSample::Kind::endMarker),
                                         test::SoldierSample{}}));
         },
         [](auto& g) { set(g, "SOLDIER.DAT", 2 * kSoldier + 64, 0); },
         "SOLDIER.DAT: byte 204 changed"},
        {"a soldier after the 250th record",
         [](auto& g) {
             // No end marker stands before the last soldier, so it is the limit of 250 records
             // that shuts it out. Counted from 0 it is record 250, and its byte 64 is byte 250 *
             // 70 + 64 = 17564 of the file.
             std::vector<test::SoldierSample> records(
                 250, test::soldierOfKind(test::SoldierSample::Kind::emptySlot));
             records.push_back(soldierNamed("Zora"));
             g.write(1, "SOLDIER.DAT", test::soldierFileBytes(records));
         },
         [](auto& g) { set(g, "SOLDIER.DAT", 250 * kSoldier + 64, 0); },
         "SOLDIER.DAT: byte 17564 changed"},
        {"soldier status word", nothing, [](auto& g) { flip(g, "SOLDIER.DAT", 12); },
         "SOLDIER.DAT: byte 12 changed"},
        {"soldier bytes between the stats", nothing,
         [](auto& g) { flip(g, "SOLDIER.DAT", kSoldier + 31); }, "SOLDIER.DAT: byte 101 changed"},
        {"soldier name", nothing, [](auto& g) { flip(g, "SOLDIER.DAT", 35); },
         "SOLDIER.DAT: byte 35 changed"},
        {"soldier record the file cuts short",
         [](auto& g) { resize(g, "SOLDIER.DAT", 11 * kSoldier + 40); },
         [](auto& g) { flip(g, "SOLDIER.DAT", 11 * kSoldier + 10); },
         "SOLDIER.DAT: byte 780 changed"},
        {"savegame title", nothing, [](auto& g) { flip(g, "SAVEINFO.DAT", 2); },
         "SAVEINFO.DAT: byte 2 changed"},
        {"missing base file created empty", [](auto& g) { remove(g, "BASE.DAT"); },
         [](auto& g) { g.write(1, "BASE.DAT", ""); }, nullptr},
        {"missing base file created with a byte", [](auto& g) { remove(g, "BASE.DAT"); },
         [](auto& g) { g.write(1, "BASE.DAT", "x"); }, "GAME_1/BASE.DAT: file of 1 bytes appeared"},
        {"new file beside one whose name differs in case",
         [](auto& g) {
             // The copy must be written before the original is removed, as it is read from it. The
             // rename needs a file system that tells upper from lower case. With base.dat in
             // place, an empty BASE.DAT is a second file and is reported, though the same file is
             // accepted where no base file exists.
             g.write(1, "base.dat", g.read(1, "BASE.DAT"));
             remove(g, "BASE.DAT");
         },
         [](auto& g) { g.write(1, "BASE.DAT", ""); }, "GAME_1/BASE.DAT: file of 0 bytes appeared"},
        {"lower-case file name, writable bytes",
         [](auto& g) {
             // The writable bytes follow the file whatever the case of its name; byte 30 may hold
             // 2 here as in SOLDIER.DAT.
             g.write(1, "soldier.dat", g.read(1, "SOLDIER.DAT"));
             remove(g, "SOLDIER.DAT");
         },
         [](auto& g) { set(g, "soldier.dat", 30, 2); }, nullptr},
        {"lower-case file name, other bytes",
         [](auto& g) {
             // The report names the file as it is spelled on the disk, not in the upper-case form.
             g.write(1, "soldier.dat", g.read(1, "SOLDIER.DAT"));
             remove(g, "SOLDIER.DAT");
         },
         [](auto& g) { flip(g, "soldier.dat", 31); }, "GAME_1/soldier.dat: byte 31 changed"},
        {"missing title file created", [](auto& g) { remove(g, "SAVEINFO.DAT"); },
         [](auto& g) { g.write(1, "SAVEINFO.DAT", ""); }, "SAVEINFO.DAT: file of 0 bytes appeared"},
        {"file removed", nothing, [](auto& g) { remove(g, "SOLDIER.DAT"); },
         "GAME_1/SOLDIER.DAT: removed"},
        {"other file in the savegame folder", nothing, [](auto& g) { g.write(1, "NOTES.TXT", ""); },
         "GAME_1/NOTES.TXT: file of 0 bytes appeared"},
        {"sibling savegame folder", nothing, [](auto& g) { flip(g, "BASE.DAT", 16, 2); },
         "GAME_2/BASE.DAT: byte 16 changed"},
        {"sibling savegame folder entered as well",
         nothing,
         [](auto& g) { set(g, "BASE.DAT", 16, 1, 2); },
         nullptr,
         {"GAME_1", "GAME_2"}},
        {"empty sibling folder gets a file", nothing, [](auto& g) { g.write(3, "BASE.DAT", ""); },
         "GAME_3/BASE.DAT: file of 0 bytes appeared"},
        {"file in the game folder", nothing, [](auto& g) { writeFile(g.path() / "BASE.DAT", ""); },
         "BASE.DAT: file of 0 bytes appeared"},
        {"folder below the savegame folder",
         [](auto& g) {
             // A file one folder deeper gets none of the rights of the money file whose name it
             // bears. Both texts have four bytes, so the report speaks of byte 0 and not of a
             // changed size.
             fs::create_directory(g.slotPath(1) / "SUB");
             writeFile(g.slotPath(1) / "SUB" / "LIGLOB.DAT", "1234");
         },
         [](auto& g) { writeFile(g.slotPath(1) / "SUB" / "LIGLOB.DAT", "4321"); },
         "GAME_1/SUB/LIGLOB.DAT: byte 0 changed"},
        {"savegame folder removed", nothing, [](auto& g) { fs::remove(g.slotPath(6)); },
         "GAME_6: removed"},
        {"savegame folder turned into a file", nothing,
         [](auto& g) {
             // The folder has to go before a file can take its name. fs::remove deletes a folder
             // only when it is empty and throws otherwise, so this needs a slot that the demo game
             // leaves without files.
             fs::remove(g.slotPath(6));
             writeFile(g.slotPath(6), "");
         },
         "GAME_6: folder became a file"},
    };
    for (const Case& c : cases) {
        checkCase(c.name, c.prepare, c.run, c.violation, c.entered);
    }
}

// The 16 name bytes of base record `record` (1..8) of slot 1.
void setBaseName(const GameFolder& game, int record, std::string name) {
    // Pads with zeros or cuts to exactly 16 bytes. Without this the replacement would change the
    // length of the file and shift everything behind the name.
    name.resize(16, '\0');
    std::string bytes = game.read(1, "BASE.DAT");
    bytes.replace(static_cast<std::size_t>(record - 1) * kRecord, 16, name);
    game.write(1, "BASE.DAT", bytes);
}

// Base record `to` (1..8) of slot 1 gets the layout of record `from`.
void copyLayout(const GameFolder& game, int from, int to) {
    // substr makes its own copy of the source bytes before replace changes the string, so reading
    // and writing the same buffer is no problem. For record 2 the 72 bytes land at 296 + 218 =
    // 514.
    std::string bytes = game.read(1, "BASE.DAT");
    const auto record = [](int r) { return static_cast<std::size_t>(r - 1) * kRecord; };
    bytes.replace(record(to) + 218, 72, bytes.substr(record(from) + 218, 72));
    game.write(1, "BASE.DAT", bytes);
}

// A store change needs the base's name among those of the store screen, a facility change needs
// its grid or the copy box, and changed days are also allowed after the construction line. Bytes
// outside the store and the layout stay forbidden whatever was shown.
TEST(WriteRanges, HoldsBaseWritesToTheBasesTheScreensShowed) {
    // The demo game's used records: 1 "Tiefsee Eins", 2 "Korallenbank", 4 "Graben Sieben".
    struct ShownCase {
        const char* name;
        Step prepare;
        Step run;
        // Filed by savegame folder: a base shown in GAME_2 gives no right to write the base of the
        // same name in GAME_1.
        ShownScreens shown;
        const char* violation;  // nullptr: no violation
    };
    // A savegame in which the store screen showed base `n` and no grid was seen.
    const auto storeOf = [](std::string n) { return ShownBases{{std::move(n)}, {}, false, false}; };
    // A savegame in which the grid of base `n` was seen, with or without the copy box. It gives no
    // right to the store of that base.
    const auto gridOf = [](std::string n, bool copyBox) {
        return ShownBases{{}, {std::move(n)}, copyBox, false};
    };
    // Holds no base name at all: the construction line alone covers the day bytes, 254 to 289 of a
    // record, of every used base. A facility byte such as 218 is still reported.
    ShownBases construction;
    construction.constructionChosen = true;
    const ShownCase cases[] = {
        {"store of the shown base",
         nothing,
         [](auto& g) { set(g, "BASE.DAT", 20, 3); },
         {{"GAME_1", storeOf("Tiefsee Eins")}},
         nullptr},
        {"store of a base not shown",
         nothing,
         [](auto& g) { set(g, "BASE.DAT", kRecord + 20, 3); },
         {{"GAME_1", storeOf("Tiefsee Eins")}},
         "GAME_1/BASE.DAT: the store of record 2 changed, but no store screen showed its base"},
        {"store shown in another savegame only",
         nothing,
         [](auto& g) { set(g, "BASE.DAT", 20, 3); },
         {{"GAME_2", storeOf("Tiefsee Eins")}},
         "the store of record 1 changed"},
        {"store, nothing shown",
         nothing,
         [](auto& g) { set(g, "BASE.DAT", 20, 3); },
         {},
         "the store of record 1 changed"},
        {"store under a name the screen shows only in part",
         nothing,
         [](auto& g) { set(g, "BASE.DAT", 20, 3); },
         {{"GAME_1", storeOf("Tiefsee")}},
         "the store of record 1 changed"},
        {"store when only the grid showed the base",
         nothing,
         [](auto& g) { set(g, "BASE.DAT", 20, 3); },
         {{"GAME_1", gridOf("Tiefsee Eins", true)}},
         "the store of record 1 changed"},
        {"two bases of the shown name",
         [](auto& g) { setBaseName(g, 2, "Tiefsee Eins"); },
         [](auto& g) {
             set(g, "BASE.DAT", 20, 3);
             set(g, "BASE.DAT", kRecord + 20, 3);
         },
         {{"GAME_1", storeOf("Tiefsee Eins")}},
         nullptr},
        {"name with bytes after its zero and trailing blanks",
         [](auto& g) { setBaseName(g, 2, std::string("Riff  \0xyz", 10)); },
         [](auto& g) { set(g, "BASE.DAT", kRecord + 20, 3); },
         {{"GAME_1", storeOf("Riff")}},
         nullptr},
        {"saved layout of the shown grid",
         nothing,
         [](auto& g) { set(g, "BASE.DAT", 218, 3); },
         {{"GAME_1", gridOf("Tiefsee Eins", false)}},
         nullptr},
        {"layout into another base without the copy box",
         nothing,
         [](auto& g) { copyLayout(g, 1, 2); },
         {{"GAME_1", gridOf("Tiefsee Eins", false)}},
         "GAME_1/BASE.DAT: the layout of record 2 changed, but no grid or copy box showed its "
         "base"},
        {"layout into another base with the copy box",
         nothing,
         [](auto& g) {
             // With the copy box, the layout of the one shown grid may go into several other
             // bases. The source must be that grid: the next row copies from record 4, which was
             // not shown, and the same target is reported.
             copyLayout(g, 1, 2);
             copyLayout(g, 1, 4);
         },
         {{"GAME_1", gridOf("Tiefsee Eins", true)}},
         nullptr},
        {"layout copied from a base whose grid was not shown",
         nothing,
         [](auto& g) { copyLayout(g, 4, 2); },
         {{"GAME_1", gridOf("Tiefsee Eins", true)}},
         "the layout of record 2 is no base's layout"},
        {"construction days of every base",
         nothing,
         [](auto& g) {
             set(g, "BASE.DAT", 254, 1);
             set(g, "BASE.DAT", 3 * kRecord + 289, 1);
         },
         {{"GAME_1", construction}},
         nullptr},
        {"a facility byte after the construction line",
         nothing,
         [](auto& g) { set(g, "BASE.DAT", 3 * kRecord + 218, 3); },
         {{"GAME_1", construction}},
         "the layout of record 4 changed, but no grid or copy box showed its base"},
        {"construction days without the construction line",
         nothing,
         [](auto& g) { set(g, "BASE.DAT", 3 * kRecord + 254, 1); },
         {{"GAME_1", storeOf("Graben Sieben")}},
         "the layout of record 4 changed"},
        {"bytes outside the store and layout stay reported",
         nothing,
         [](auto& g) { flip(g, "BASE.DAT", 217); },
         {{"GAME_1", gridOf("Tiefsee Eins", true)}},
         "BASE.DAT: byte 217 changed"},
    };
    for (const ShownCase& c : cases) {
        // The address is passed even when `shown` is empty, so that the row with nothing shown is
        // judged by the screens too.
        checkCase(c.name, c.prepare, c.run, c.violation, {"GAME_1"}, &c.shown);
    }
}

// Names are compared in this form, so a record whose name has bytes behind its zero still matches
// what the screen showed. Blanks in front stay, and bytes after the sixteenth are ignored.
TEST(WriteRanges, NameAsShownEndsAtTheFirstZeroByteWithoutTrailingBlanks) {
    // Names with a zero inside are built with their length, as a string made from the bare literal
    // would end at that zero.
    const struct {
        std::string bytes;
        const char* shown;
    } cases[] = {
        {std::string("Tiefsee Eins\0\0\0\0", 16), "Tiefsee Eins"},
        {"Riff            ", "Riff"},
        {std::string("  Riff \0abc", 11), "  Riff"},
        {"SechzehnZeichen!Mehr", "SechzehnZeichen!"},
        {std::string("\0Name", 5), ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(nameAsShown(c.bytes), c.shown) << c.bytes;
}

TEST(WriteRanges, SnapshotHoldsEveryEntryOfTheTree) {
    GameFolder game;
    // The length is given because the first byte is a zero; the snapshot has to keep all three
    // bytes.
    game.write(3, "BASE.DAT", std::string("\0\x01\xFF", 3));
    std::filesystem::create_directory(game.slotPath(3) / "EMPTY");
    const TreeSnapshot tree = snapshotTree(game.path());
    EXPECT_EQ(tree.size(), 12u);  // ten savegame folders, the file and the empty folder
    // Stops the test here if the entry is missing, before at() would throw.
    ASSERT_EQ(tree.count("GAME_3/BASE.DAT"), 1u);
    EXPECT_EQ(tree.at("GAME_3/BASE.DAT").kind, TreeEntry::Kind::file);
    EXPECT_EQ(tree.at("GAME_3/BASE.DAT").bytes, std::string("\0\x01\xFF", 3));
    EXPECT_EQ(tree.at("GAME_3/EMPTY").kind, TreeEntry::Kind::folder);
    EXPECT_EQ(tree.at("GAME_10").kind, TreeEntry::Kind::folder);
}

// A link is filed under its own name, beside the file it leads to: a link from one savegame to
// the file of the next must not stand in for that file.
TEST(WriteRanges, SnapshotFilesALinkUnderItsOwnName) {
    GameFolder game;
    game.write(2, "SOLDIER.DAT", "the soldiers");
    // A relative target is resolved from the folder that holds the link, GAME_1, so it leads up to
    // the game folder and down into GAME_2.
    std::filesystem::create_symlink("../GAME_2/SOLDIER.DAT", game.slotPath(1) / "SOLDIER.DAT");
    const TreeSnapshot tree = snapshotTree(game.path());
    ASSERT_EQ(tree.count("GAME_1/SOLDIER.DAT"), 1u);
    EXPECT_EQ(tree.at("GAME_1/SOLDIER.DAT").kind, TreeEntry::Kind::link);
    // For a link the entry holds the text of its target, not the contents of the file it leads to.
    EXPECT_EQ(tree.at("GAME_1/SOLDIER.DAT").bytes, "../GAME_2/SOLDIER.DAT");
    ASSERT_EQ(tree.count("GAME_2/SOLDIER.DAT"), 1u);
    EXPECT_EQ(tree.at("GAME_2/SOLDIER.DAT").kind, TreeEntry::Kind::file);
    EXPECT_EQ(tree.at("GAME_2/SOLDIER.DAT").bytes, "the soldiers");
}

}  // namespace
}  // namespace vantor::fuzz
