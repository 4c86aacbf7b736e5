// Where the run finds its saves: a game folder with GAME_1 to GAME_10, a folder of the
// engine's saves, or neither.

#include <gtest/gtest.h>

#include "app/program.hpp"
#include "console/scripted_terminal.hpp"
#include "support/engine_save_folder.hpp"
#include "support/file_tree.hpp"
#include "support/interfaces.hpp"
#include "support/screen_text.hpp"

namespace vantor {
namespace {

using test::EngineSaveFolder;

struct StartedRun {
    ScriptedTerminal keys;
    TextConsole console{keys};
    bool notInGameFolder = false;
    bool ended = false;

    void in(const std::filesystem::path& path, SaveKind kind = SaveKind::detect) {
        SaveFolder folder(path);
        try {
            runProgram(console, test::germanUi(), folder, kind);
            ended = true;
        } catch (const NotInGameFolder&) {
            notInGameFolder = true;
        } catch (const ScriptEnded&) {
        }
    }
    std::string text(int row, int column, int length) const {
        return test::textAt(console.screen(), row, column, length);
    }
};

TEST(EngineStart, AFolderOfSavesWithoutSavegameFoldersShowsTheSaves) {
    EngineSaveFolder saves;
    saves.writeSave("one.sav", test::datedEngineSave("Erste Kampagne", 3));
    const auto before = test::fileTree(saves.path());
    StartedRun run;
    run.keys.enter("0");
    run.in(saves.path());
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.text(4, 10, 20), " 1  = Erste Kampagne");
    EXPECT_EQ(test::fileTree(saves.path()), before);
}

TEST(EngineStart, AFolderWithNeitherIsNoGameFolder) {
    EngineSaveFolder empty;
    empty.write("notes.txt", "GAME_1 is elsewhere\n");
    StartedRun run;
    run.in(empty.path());
    EXPECT_TRUE(run.notInGameFolder);
}

TEST(EngineStart, TheEnginesFolderShowsItsSavesEvenWhenItHasNone) {
    EngineSaveFolder empty;
    StartedRun run;
    run.keys.enter("0");
    run.in(empty.path(), SaveKind::engine);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.text(4, 10, 34), "Keine Spielstände in diesem Ordner");
}

}  // namespace
}  // namespace vantor
