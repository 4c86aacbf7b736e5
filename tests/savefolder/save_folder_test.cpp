/*
 * Checks how SaveFolder moves between the game folder and its savegame folders and reads and
 * writes the one save file it has open. Control runs the same way in each test: changeFolder picks
 * the folder, openSaveFile opens a name inside it, and seeks, reads and writes then share one
 * position and one flag for a short read. What reached the disk is checked through the game folder
 * after closeFiles. Failures arrive as FatalError, whose code the tests compare.
 */
#include "savefolder/save_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "fatal/fatal_error.hpp"
#include "support/file_faults.hpp"
#include "support/game_folder.hpp"

namespace vantor {
namespace {

namespace fs = std::filesystem;
using test::GameFolder;

// Returns 0 when the step ends without a FatalError, so 0 cannot be used as an expected code.
int fatalCode(const std::function<void()>& step) {
    try {
        step();
    } catch (const FatalError& e) {
        return e.code;
    }
    return 0;
}

TEST(SaveFolder, OpeningAMissingFileCreatesItEmpty) {
    GameFolder game;
    SaveFolder folder(game.path());
    folder.changeFolder("GAME_1");
    folder.openSaveFile("BASE.DAT");
    EXPECT_EQ(folder.readBytes(72), "");
    EXPECT_TRUE(folder.lastReadShort());
    folder.closeFiles();
    EXPECT_TRUE(game.exists(1, "BASE.DAT"));
    EXPECT_EQ(fs::file_size(game.slotPath(1) / "BASE.DAT"), 0u);
}

TEST(SaveFolder, ReadsStopAtTheEndOfTheFile) {
    GameFolder game;
    game.write(2, "SAVEINFO.DAT", "0123456789");
    SaveFolder folder(game.path());
    folder.changeFolder("GAME_2");
    folder.openSaveFile("SAVEINFO.DAT");
    folder.seekTo(2);
    // From position 2 of 10 bytes only 8 are left of the 25 asked for. A short read returns what
    // there is and sets the flag instead of failing.
    EXPECT_EQ(folder.readBytes(25), "23456789");
    EXPECT_TRUE(folder.lastReadShort());
    EXPECT_EQ(folder.readBytes(1), "");
    // Seeking clears the flag, so it speaks only of reads made since.
    folder.seekTo(0);
    EXPECT_FALSE(folder.lastReadShort());
    EXPECT_EQ(folder.readBytes(3), "012");
    EXPECT_FALSE(folder.lastReadShort());
    EXPECT_EQ(folder.readBytes(3), "345");  // the position advanced
}

TEST(SaveFolder, WritesOverwriteOrExtendInPlace) {
    GameFolder game;
    game.write(1, "LIGLOB.DAT", "abcdef");
    SaveFolder folder(game.path());
    folder.changeFolder("GAME_1");
    folder.openSaveFile("LIGLOB.DAT");
    folder.seekTo(4);
    (void)folder.readBytes(5);
    EXPECT_TRUE(folder.lastReadShort());
    folder.seekTo(1);
    // From "abcdef" the two writes at 1 give "aXYZef", the second going on where the first
    // stopped. "123" at 5 then replaces the "f" and adds two bytes, which makes 8.
    folder.writeBytes("XY");
    folder.writeBytes("Z");
    EXPECT_FALSE(folder.lastReadShort());
    folder.seekTo(5);
    folder.writeBytes("123");
    EXPECT_EQ(folder.fileLength(), 8);
    folder.closeFiles();
    EXPECT_EQ(game.read(1, "LIGLOB.DAT"), "aXYZe123");
}

TEST(SaveFolder, FailingOperationsEndWithTheirCodes) {
    GameFolder game;
    game.write(1, "GAME_X", "a plain file");
    fs::create_directory(game.slotPath(1) / "BASE.DAT");
    // The cases share this object and run in order. The first five start in the game folder, and
    // the one that opens BASE.DAT relies on the case before it having entered GAME_1.
    SaveFolder folder(game.path());
    struct Case {
        const char* name;
        std::function<void()> step;
        int code;
    } cases[] = {
        {"missing folder", [&] { folder.changeFolder("GAME_11"); }, 76},
        {"path in the name", [&] { folder.changeFolder("GAME_1/../.."); }, 76},
        {"backslash path", [&] { folder.changeFolder("GAME_1\\..\\.."); }, 76},
        {"above the game folder", [&] { folder.changeFolder(".."); }, 76},
        {"empty name", [&] { folder.changeFolder(""); }, 76},
        {"a plain file is no folder",
         [&] { folder.changeFolder("GAME_1"), folder.changeFolder("GAME_X"); }, 76},
        {"a folder is no file", [&] { folder.openSaveFile("BASE.DAT"); }, 75},
        {"negative position", [&] { folder.openSaveFile("LIGLOB.DAT"), folder.seekTo(-1); }, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fatalCode(c.step), c.code);
    }
    EXPECT_EQ(folder.folderName(), "GAME_1");  // a failed change stays where it was
}

TEST(SaveFolder, NamesMatchWithoutRegardToCase) {
    GameFolder game;
    fs::create_directory(game.path() / "game_11");
    { std::ofstream(game.path() / "game_11" / "base.dat") << "lower"; }
    SaveFolder folder(game.path());
    folder.changeFolder("GAME_11");
    EXPECT_TRUE(folder.fileExists("BASE.DAT"));
    folder.openSaveFile("BASE.DAT");
    EXPECT_EQ(folder.readBytes(5), "lower");
    // The folder is matched as game_11, but a file that does not exist yet is created with the
    // spelling asked for.
    folder.openSaveFile("SOLDIER.DAT");
    folder.closeFiles();
    EXPECT_TRUE(fs::exists(game.path() / "game_11" / "SOLDIER.DAT"));
    folder.changeFolder("..");
    EXPECT_TRUE(folder.inGameFolder());
}

TEST(SaveFolder, FileExistsOnlyForPlainVisibleFiles) {
    GameFolder game;
    game.write(3, "SAVEINFO.DAT", "x");
    game.write(3, ".HIDDEN", "x");
    fs::create_directory(game.slotPath(3) / "LIGLOB.DAT");
    SaveFolder folder(game.path());
    folder.changeFolder("GAME_3");
    EXPECT_TRUE(folder.fileExists("SAVEINFO.DAT"));
    EXPECT_TRUE(folder.fileExists("saveinfo.dat"));
    EXPECT_FALSE(folder.fileExists(".HIDDEN"));
    EXPECT_FALSE(folder.fileExists("LIGLOB.DAT"));
    EXPECT_FALSE(folder.fileExists("BASE.DAT"));
    // The path leads to a file that exists, yet it is refused because a name may not contain a
    // path.
    EXPECT_FALSE(folder.fileExists("../GAME_3/SAVEINFO.DAT"));
}

TEST(SaveFolder, AFifoIsRefusedWithoutBlocking) {
    GameFolder game;
    if (!test::makeFifo(game.slotPath(1) / "BASE.DAT")) GTEST_SKIP() << test::kNoFifos;
    SaveFolder folder(game.path());
    folder.changeFolder("GAME_1");
    // Code 75 is the one a folder under a file's name gives too. An open that waited for the other
    // end of the FIFO would never return.
    EXPECT_EQ(fatalCode([&] { folder.openSaveFile("BASE.DAT"); }), 75);
}

}  // namespace
}  // namespace vantor
