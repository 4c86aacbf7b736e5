#include "app/program.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "support/game_folder.hpp"
#include "support/harness.hpp"
#include "support/interfaces.hpp"

namespace vantor {
namespace {

using test::Harness;

TEST(RunWrites, OneLinePerSavegameWrittenWithItsBackupOrWithoutOne) {
    // The run writes into GAME_2, then twice into GAME_1, and reads GAME_3.
    const auto run = [](const test::GameFolder& game, RunWrites& writes) {
        SaveFolder folder(game.path());
        folder.setWriteGuard(&writes);
        for (const char* slot : {"GAME_2", "GAME_1", "GAME_1", "GAME_3"}) {
            folder.changeFolder(slot);
            folder.openSaveFile("LIGLOB.DAT");
            if (std::string_view(slot) != "GAME_3") folder.writeBytes("\x01");
            folder.closeFiles();
            folder.changeFolder("..");
        }
    };
    struct Case {
        bool backups;
        const Texts& texts;
        const char* lines;  // a regular expression; [0-9/]+ stands for the backup's time
    };
    const Case cases[] = {
        {true, test::germanUi().texts,
         "Sicherung: VANTOR\\.BAK/GAME_2/[0-9/]+ - rückgängig: vantor --restore 2\n"
         "Sicherung: VANTOR\\.BAK/GAME_1/[0-9/]+ - rückgängig: vantor --restore 1\n"},
        {true, test::englishUi().texts,
         "Backup: VANTOR\\.BAK/GAME_2/[0-9/]+ - undo with: vantor --restore 2\n"
         "Backup: VANTOR\\.BAK/GAME_1/[0-9/]+ - undo with: vantor --restore 1\n"},
        {false, test::germanUi().texts,
         "Ohne Sicherung geändert: GAME_2\nOhne Sicherung geändert: GAME_1\n"},
        {false, test::englishUi().texts,
         "Changed without a backup: GAME_2\nChanged without a backup: GAME_1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        test::GameFolder game;
        test::writeDemoGame(game);
        RunWrites writes(c.backups);
        EXPECT_EQ(writes.exitLines(c.texts), "") << "nothing written yet";
        run(game, writes);
        const std::string lines = writes.exitLines(c.texts);
        EXPECT_TRUE(std::regex_match(lines, std::regex(c.lines))) << lines;
        EXPECT_EQ(std::filesystem::exists(game.path() / "VANTOR.BAK"), c.backups);
    }
}

TEST(Program, AnotherSavegameKeepsTheSettingsAndShowsTheNewEntry) {
    Harness h;
    test::writeDemoGame(h.game);
    h.keys.enter("1").type("4").enter("88").type("3");
    h.keys.enter("5");
    EXPECT_FALSE(h.run(0, [](TextConsole& console, SaveFolder& folder) {
        runProgram(console, test::germanUi(), folder);
    }));
    EXPECT_EQ(h.text(3, 5, 33), "Du hast Savedgame Nr.: 5 gewählt ");
    EXPECT_EQ(h.text(10, 55, 17), " 88 ) eingestellt");
}

TEST(Program, ZeroAndEscapeEndTheRun) {
    for (const bool viaMenu : {false, true}) {
        SCOPED_TRACE(viaMenu);
        Harness h;
        test::writeDemoGame(h.game);
        if (viaMenu) {
            h.keys.enter("2").press(std::string(1, '\x1b'));
        } else {
            h.keys.enter("0");
        }
        bool inGameFolder = false;
        EXPECT_TRUE(h.run(0, [&](TextConsole& console, SaveFolder& folder) {
            runProgram(console, test::germanUi(), folder);
            inGameFolder = folder.inGameFolder();
        }));
        EXPECT_TRUE(inGameFolder);
    }
}

TEST(Program, MissingSavegameFoldersMeanTheWrongFolder) {
    Harness h;
    std::filesystem::remove_all(h.game.slotPath(10));
    h.keys.enter("1");
    try {
        h.run(0, [](TextConsole& console, SaveFolder& folder) {
            runProgram(console, test::germanUi(), folder);
        });
        ADD_FAILURE() << "no error";
    } catch (const NotInGameFolder& error) {
        EXPECT_EQ(error.code, 76);
    }
    EXPECT_EQ(h.row(1), std::string(80, ' '));  // nothing drawn before the scan failed
}

}  // namespace
}  // namespace vantor
