#include "app/program.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/harness.hpp"
#include "support/interfaces.hpp"

namespace vantor {
namespace {

using test::Harness;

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
