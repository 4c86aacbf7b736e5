#include "app/program.hpp"

#include "shell/main_menu.hpp"
#include "shell/run_state.hpp"
#include "shell/selection_screen.hpp"
#include "shell/slot_catalog.hpp"

namespace vantor {

void runProgram(TextConsole& console, const Interface& ui, SaveFolder& folder) {
    RunState state;
    SlotCatalog catalog;
    try {
        catalog = scanSlots(folder);
    } catch (const FatalError& error) {
        // Only a savegame folder that is not there means the wrong folder; a folder that is
        // there but cannot be read is reported as it is.
        if (error.code == FatalError::kPathNotFound) throw NotInGameFolder(error);
        throw;
    }
    for (;;) {
        const auto slotText = chooseSavegame(console, ui.texts, folder, catalog);
        if (!slotText) return;
        if (runMainMenu(console, ui, folder, *slotText, state) == MenuExit::quit) return;
    }
}

}  // namespace vantor
