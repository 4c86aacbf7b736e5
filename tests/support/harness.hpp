#pragma once
// Runs a screen of the program against a scripted keyboard and a synthetic game folder.

#include <string>

#include "console/scripted_terminal.hpp"
#include "console/text_console.hpp"
#include "savefolder/save_folder.hpp"
#include "support/game_folder.hpp"
#include "support/screen_text.hpp"

namespace vantor::test {

struct Harness {
    GameFolder game;
    ScriptedTerminal keys;
    TextConsole console{keys};

    // Runs `feature(console, folder)` in savegame folder `slot` (0: the game folder itself).
    // Returns true when the feature returned, false when it ran out of scripted keys.
    template <typename Feature>
    bool run(int slot, Feature&& feature) {
        SaveFolder folder(game.path());
        if (slot > 0) folder.changeFolder("GAME_" + std::to_string(slot));
        try {
            feature(console, folder);
            return true;
        } catch (const ScriptEnded&) {
            return false;
        }
    }

    const Screen& screen() const { return console.screen(); }
    std::string text(int row, int column, int length) const {
        return textAt(screen(), row, column, length);
    }
    std::string row(int r) const { return rowText(screen(), r); }
    Colours colours(int row, int column) const { return coloursAt(screen(), row, column); }
};

}  // namespace vantor::test
