// The real program on folders of the engine's saves: started in such a folder, on a folder
// named, and with --openxcom on the engine's folder found from the environment.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/tmux_session.hpp"
#include "support/engine_save_folder.hpp"
#include "support/game_folder.hpp"

namespace vantor::e2e {
namespace {

namespace fs = std::filesystem;
using test::datedEngineSave;
using test::EngineSaveFolder;

const std::string kPrompt = "Welches Savedgame soll editiert werden ? (0=QUIT)";

void writeTwoSaves(const EngineSaveFolder& saves) {
    saves.writeSave("older.sav", datedEngineSave("Die erste Basis", 2));
    saves.writeSave("_quick_.asav", datedEngineSave("Vor dem Angriff", 9));
}

// Waits for the selection over the two saves, then quits with 0.
void expectTheTwoSavesAndQuit(TmuxSession& session) {
    ASSERT_TRUE(session.waitForText(kPrompt)) << session.screenText();
    EXPECT_TRUE(session.waitForText("║  1  = Vor dem Angriff (Schnell)")) << session.screenText();
    EXPECT_TRUE(session.waitForText("║  2  = Die erste Basis")) << session.screenText();
    session.literal("0");
    session.keys("Enter");
    EXPECT_EQ(session.waitForExit(), 0);
}

TEST(EngineSavesEndToEnd, StartedInAFolderOfSavesShowsThem) {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    EngineSaveFolder saves;
    writeTwoSaves(saves);
    TmuxSession session(saves.path());
    expectTheTwoSavesAndQuit(session);
}

TEST(EngineSavesEndToEnd, AFolderNamedOnTheCommandLine) {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    EngineSaveFolder saves;
    writeTwoSaves(saves);
    EngineSaveFolder elsewhere;
    TmuxSession session(elsewhere.path(), {saves.path().string()});
    expectTheTwoSavesAndQuit(session);
}

TEST(EngineSavesEndToEnd, AGameFolderNamedOnTheCommandLineIsTheDosGame) {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    test::GameFolder game;
    test::writeDemoGame(game);
    EngineSaveFolder elsewhere;
    writeTwoSaves(elsewhere);  // the working folder's saves are not looked at
    TmuxSession session(elsewhere.path(), {game.path().string()});
    ASSERT_TRUE(session.waitForText(kPrompt)) << session.screenText();
    EXPECT_TRUE(session.waitForText("║  1  = Erste Mission")) << session.screenText();
    session.literal("0");
    session.keys("Enter");
    EXPECT_EQ(session.waitForExit(), 0);
}

TEST(EngineSavesEndToEnd, OpenxcomFindsTheEnginesFolderOfThisGame) {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    EngineSaveFolder data;
    const EngineSaveFolder saves(data.path() / "openxcom" / "xcom2");
    writeTwoSaves(saves);
    TmuxSession session(data.path(), {"--openxcom"}, 80, 25,
                        {"XDG_DATA_HOME=" + data.path().string(), "HOME=" + data.path().string()});
    expectTheTwoSavesAndQuit(session);
}

TEST(EngineSavesEndToEnd, OpenxcomWithoutTheEnginesFolderSaysSo) {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    EngineSaveFolder data;
    TmuxSession session(data.path(), {"--openxcom"}, 80, 25,
                        {"XDG_DATA_HOME=" + data.path().string(), "HOME=" + data.path().string()});
    EXPECT_EQ(session.waitForExit(), 1);
    EXPECT_TRUE(session.waitForText("the engine's folder for this game is not there"))
        << session.screenText();
}

}  // namespace
}  // namespace vantor::e2e
