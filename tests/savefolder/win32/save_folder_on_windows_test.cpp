// SaveFolder on the Win32 file calls (src/savefolder/win32/file_system.cpp): what the C runtime
// would do differently from a POSIX system if those calls were not there.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "savefolder/save_folder.hpp"
#include "support/game_folder.hpp"

namespace vantor {
namespace {

using test::GameFolder;

TEST(SaveFolderOnWindows, EveryByteValueIsReadAndWrittenAsItIs) {
    // Bytes that a text-mode file would turn or stop at: CR, LF and Ctrl+Z among all 256.
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    GameFolder game;
    game.write(1, "SOLDIER.DAT", "\r\n\x1A" + all);
    SaveFolder folder(game.path());
    folder.changeFolder("GAME_1");
    folder.openSaveFile("SOLDIER.DAT");
    EXPECT_EQ(folder.readBytes(3 + 256), "\r\n\x1A" + all);
    EXPECT_FALSE(folder.lastReadShort());
    folder.seekTo(3);
    folder.writeBytes("\n\n\r\x1A\n");
    EXPECT_EQ(folder.fileLength(), 3 + 256);
    folder.closeFiles();
    EXPECT_EQ(game.read(1, "SOLDIER.DAT"), "\r\n\x1A\n\n\r\x1A\n" + all.substr(5));
}

TEST(SaveFolderOnWindows, PositionsBeyondFourGigabytesAreNotCutDown) {
    GameFolder game;
    game.write(1, "SOLDIER.DAT", "0123456789");
    SaveFolder folder(game.path());
    folder.changeFolder("GAME_1");
    folder.openSaveFile("SOLDIER.DAT");
    // Cut to 32 bits, this position would be 2 and read "234".
    folder.seekTo((std::int64_t{1} << 32) + 2);
    EXPECT_EQ(folder.readBytes(3), "");
    EXPECT_TRUE(folder.lastReadShort());
    folder.closeFiles();
    EXPECT_EQ(game.read(1, "SOLDIER.DAT"), "0123456789");
}

}  // namespace
}  // namespace vantor
