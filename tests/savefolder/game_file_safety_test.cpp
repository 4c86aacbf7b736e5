// The game files belong to the player: no link is followed, no hard-linked or special file is
// written, a file held by another copy of the program is left alone, and nothing is written
// over bytes that another program changed.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "fatal/fatal_error.hpp"
#include "savefolder/save_folder.hpp"
#include "support/file_faults.hpp"
#include "support/game_folder.hpp"

namespace vantor {
namespace {

namespace fs = std::filesystem;
using test::GameFolder;

// A file that cannot be opened gives an empty string, the same as an empty file, and a link is
// followed to its target.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the bytes can be read
// through other handles once this returns.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives a copy of the error the step ended with, or nothing if it ran through. An exception of an
// unrelated type passes on and fails the test.
std::optional<FatalError> fatalOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const FatalError& e) {
        return e;
    }
    return std::nullopt;
}

// A game folder beside a folder "outside" that holds the file a link points to.
struct Outside {
    // The process id keeps test programs running at the same time apart. The order of the members
    // matters: game and target are both built from root, and the constructor's write needs root to
    // exist already, as a stream makes no folders.
    fs::path root = fs::temp_directory_path() / ("vantor-outside-" + std::to_string(::getpid()));
    GameFolder game{root / "game"};
    fs::path target = root / "precious";
    const std::string precious = "the player's own file, not a savegame";

    Outside() { writeFile(target, precious); }
    ~Outside() {
        // The form with an error code is used because an exception leaving a destructor would end
        // the whole test program.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

// Each shape is put at GAME_1/BASE.DAT in a fresh pair of folders. Opening it for writing must end
// with kAccess and name the reason, and neither the outside file nor GAME_2's file may have
// changed afterwards.
TEST(GameFileSafety, LinksHardLinksAndSpecialFilesAreNeverOpened) {
    struct Shape {
        const char* name;
        // Makes GAME_1/BASE.DAT; false when this system cannot make it.
        std::function<bool(Outside&, const fs::path&)> make;
        const char* why;
        bool readable = false;  // a file only read may have other names: nothing is written
    };
    const auto symlinkTo = [](const fs::path& to, const fs::path& at) {
        test::symlinkOrNotMade(to, at);
        return true;
    };
    // A relative link is resolved from the folder that holds it. From GAME_1, "../../precious"
    // climbs past GAME_1 and the game folder to the outside file, while "../GAME_2/BASE.DAT" stays
    // inside the game folder.
    const Shape shapes[] = {
        {"absolute link out",
         [&](Outside& o, const fs::path& at) { return symlinkTo(o.target, at); },
         "is a symbolic link"},
        {"relative link out",
         [&](Outside&, const fs::path& at) { return symlinkTo("../../precious", at); },
         "is a symbolic link"},
        {"link to another savegame's file",
         [&](Outside& o, const fs::path& at) {
             o.game.write(2, "BASE.DAT", "GAME_2's own bases");
             return symlinkTo("../GAME_2/BASE.DAT", at);
         },
         "is a symbolic link"},
        {"dangling link", [&](Outside&, const fs::path& at) { return symlinkTo("../../gone", at); },
         "is a symbolic link"},
        {"hard link",
         [](Outside& o, const fs::path& at) {
             // Taking an error code turns a failure into false, which the loop reports as a
             // failure of this shape and then goes on to the next.
             std::error_code error;
             fs::create_hard_link(o.target, at, error);
             return !error;
         },
         "has 2 hard links", true},
        {"folder", [](Outside&, const fs::path& at) { return fs::create_directory(at); },
         "is a folder"},
    };
    test::SkippedCases skipped;
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        Outside o;
        const fs::path at = o.game.slotPath(1) / "BASE.DAT";
        bool made = false;
        // Two answers are kept apart: whether the case can run on this system at all, which only
        // skips it, and whether the shape was really made, which is a failure if not.
        if (!skipped.made(shape.name, [&] { made = shape.make(o, at); })) continue;
        if (!made) {
            ADD_FAILURE() << "cannot make the " << shape.name << " here";
            continue;
        }
        // Read only after the shape is made, because one of the shapes writes this file itself.
        const std::string game2 = o.game.read(2, "BASE.DAT");
        SaveFolder folder(o.game.path());
        folder.changeFolder("GAME_1");
        const auto error = fatalOf([&] { folder.openSaveFile("BASE.DAT"); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code, FatalError::kAccess);
        EXPECT_EQ(error->stderrLine,
                  std::string("GAME_1/BASE.DAT ") + shape.why + "; nothing was written");
        // A file that is only read refuses quietly.
        EXPECT_EQ(folder.openForReading("BASE.DAT"), shape.readable);
        // The hard link is the one shape that openForReading accepts, so a file may still be open
        // here.
        folder.closeFiles();
        EXPECT_EQ(readFile(o.target), o.precious);
        EXPECT_EQ(o.game.read(2, "BASE.DAT"), game2);
        // The dangling link points to this name. Had the open followed the link and created its
        // target, the file would be here.
        EXPECT_FALSE(fs::exists(o.root / "gone"));
    }
    // The skip waits until after the loop, so a shape this system cannot make does not keep the
    // others from being tested.
    if (!skipped.empty()) GTEST_SKIP() << skipped.text();
}

TEST(GameFileSafety, AFifoIsReadAsNoFileWithoutBlocking) {
    GameFolder game;
    if (!test::makeFifo(game.slotPath(1) / "SAVEINFO.DAT")) GTEST_SKIP() << test::kNoFifos;
    SaveFolder folder(game.path());
    folder.changeFolder("GAME_1");
    // Opening a FIFO for reading normally waits for a writer. None ever comes here, so a blocking
    // open would hang the test instead of failing it.
    EXPECT_FALSE(folder.openForReading("SAVEINFO.DAT"));
    const auto error = fatalOf([&] { folder.openSaveFile("SAVEINFO.DAT"); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->stderrLine, "GAME_1/SAVEINFO.DAT is a FIFO; nothing was written");
}

TEST(GameFileSafety, TheSavegameFolderItselfMayBeALink) {
    Outside o;
    const fs::path kept = o.root / "kept-elsewhere";
    fs::create_directory(kept);
    writeFile(kept / "LIGLOB.DAT", "abcdefgh");
    // The slot has to go first, as a link cannot be made under a name already in use.
    fs::remove_all(o.game.slotPath(3));
    if (!test::makeSymlink(kept, o.game.slotPath(3), true)) GTEST_SKIP() << test::kNoSymlinks;
    SaveFolder folder(o.game.path());
    folder.changeFolder("GAME_3");
    folder.openSaveFile("LIGLOB.DAT");
    folder.writeBytes("XY");
    folder.closeFiles();
    // Only the first two of eight bytes differ: opening starts at position 0 and does not empty
    // the file, and the write went through the linked folder.
    EXPECT_EQ(readFile(kept / "LIGLOB.DAT"), "XYcdefgh");
}

TEST(GameFileSafety, ASecondCopyFindsTheFileLockedAndNeverWaits) {
    GameFolder game;
    game.write(1, "BASE.DAT", "bases");
    // Two SaveFolder objects in one process act as two copies of the program, so the lock has to
    // work between descriptors and not merely between processes.
    SaveFolder first(game.path());
    SaveFolder second(game.path());
    first.changeFolder("GAME_1");
    second.changeFolder("GAME_1");
    first.openSaveFile("BASE.DAT");
    try {
        second.openSaveFile("BASE.DAT");
        ADD_FAILURE() << "the second copy opened a locked file";
    } catch (const FileInUse& busy) {
        EXPECT_EQ(busy.fileName, "BASE.DAT");
    }
    // Another file of the savegame is free, and the lock goes with the first copy's close.
    second.openSaveFile("LIGLOB.DAT");
    first.closeFiles();
    second.openSaveFile("BASE.DAT");
    second.seekTo(0);
    EXPECT_EQ(second.readBytes(5), "bases");
}

TEST(GameFileSafety, ReplaceWritesOnlyOverTheExpectedBytesOfTheFileUnderItsName) {
    GameFolder game;
    game.write(1, "BASE.DAT", "0123456789");
    SaveFolder folder(game.path());
    folder.changeFolder("GAME_1");
    folder.openSaveFile("BASE.DAT");
    const fs::path path = game.slotPath(1) / "BASE.DAT";

    folder.seekTo(2);
    EXPECT_FALSE(folder.replaceBytes("2X4", "abc"));  // byte 3 is not what was shown
    EXPECT_FALSE(folder.replaceBytes("23", "abc"));   // the lengths differ
    EXPECT_EQ(readFile(path), "0123456789");
    // No new seek is needed: both refused calls left the position at 2, where the file holds
    // "234".
    EXPECT_TRUE(folder.replaceBytes("234", "abc"));
    EXPECT_EQ(readFile(path), "01abc56789");

    // Another program changes a byte in place: the same bytes no longer match.
    {
        std::fstream other(path, std::ios::binary | std::ios::in | std::ios::out);
        other.seekp(3);
        other.put('!');
    }
    folder.seekTo(2);
    // The file now holds "a!c" at position 2, so the expected "abc" no longer fits and the other
    // program's byte survives.
    EXPECT_FALSE(folder.replaceBytes("abc", "ABC"));
    EXPECT_EQ(readFile(path), "01a!c56789");
    // A change in place keeps the file's identity. Only its bytes differ, which this check does
    // not look at.
    EXPECT_TRUE(folder.stillUnderItsName());

#ifndef _WIN32
    // Another program puts a new file of the same length under the name: the open one is gone.
    writeFile(game.slotPath(1) / "new", "0123456789");
    fs::rename(game.slotPath(1) / "new", path);
    EXPECT_FALSE(folder.stillUnderItsName());
    folder.seekTo(0);
    EXPECT_FALSE(folder.replaceBytes("01", "ZZ"));  // the old file holds "01" too
    EXPECT_EQ(readFile(path), "0123456789");
    // Reopening picks up the file now under the name, so the same replacement that was just
    // refused goes through.
    folder.reopenSaveFile();
    EXPECT_TRUE(folder.stillUnderItsName());
    folder.seekTo(0);
    EXPECT_TRUE(folder.replaceBytes("01", "ZZ"));
    EXPECT_EQ(readFile(path), "ZZ23456789");
#endif
}

TEST(GameFileSafety, AFileThatChangesItsSizeUnderTheProgramEndsTheRunWithCode62) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> other;
    };
    // The program knows the file as 12 bytes long, 10 from the start and 2 of its own, so both 4
    // and 20 count as a foreign change.
    const Case cases[] = {
        {"cut short", [](const fs::path& p) { fs::resize_file(p, 4); }},
        {"grown", [](const fs::path& p) { fs::resize_file(p, 20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFolder game;
        game.write(1, "SOLDIER.DAT", "0123456789");
        SaveFolder folder(game.path());
        folder.changeFolder("GAME_1");
        folder.openSaveFile("SOLDIER.DAT");
        folder.seekTo(10);
        folder.writeBytes("ab");  // the program's own writes may make it longer
        EXPECT_EQ(folder.fileLength(), 12);
        c.other(game.slotPath(1) / "SOLDIER.DAT");
        // All three steps run on the same open file. Each must fail anew, so the first error may
        // not make the program accept the new size.
        for (const auto& step : std::initializer_list<std::function<void()>>{
                 [&] { (void)folder.readBytes(1); }, [&] { folder.writeBytes("x"); },
                 [&] { (void)folder.fileLength(); }}) {
            const auto error = fatalOf(step);
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->code, FatalError::kSizeChanged);
            EXPECT_TRUE(error->stderrLine.starts_with("GAME_1/SOLDIER.DAT changed its size"))
                << error->stderrLine;
        }
    }
}

TEST(GameFileSafety, MakeDurableFlushesWhileTheFileStaysOpen) {
    GameFolder game;
    SaveFolder folder(game.path());
    folder.changeFolder("GAME_1");
    folder.openSaveFile("LIGLOB.DAT");
    folder.writeBytes("1234");
    EXPECT_EQ(folder.durableCount(), 0);
    folder.makeDurable();
    // Writing alone left the count at 0. The read that follows works without reopening, which
    // shows that the flush did not close the file.
    EXPECT_EQ(folder.durableCount(), 1);
    folder.seekTo(0);
    EXPECT_EQ(folder.readBytes(4), "1234");
}

}  // namespace
}  // namespace vantor
