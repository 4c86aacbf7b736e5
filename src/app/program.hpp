#pragma once

#include "console/text_console.hpp"
#include "fatal/fatal_error.hpp"
#include "savefolder/save_folder.hpp"
#include "tables/interface.hpp"

namespace vantor {

// Thrown when a savegame folder is not there at start-up (code 76): the program was started
// outside the game's folder.
struct NotInGameFolder : FatalError {
    explicit NotInGameFolder(const FatalError& cause) : FatalError(cause) {}
};

// The whole program from start-up to its end: the slot scan, the selection screen and the
// main menu, until the user quits, every screen in the texts of `ui`. Failures throw FatalError
// (NotInGameFolder during the scan).
void runProgram(TextConsole& console, const Interface& ui, SaveFolder& folder);

}  // namespace vantor
