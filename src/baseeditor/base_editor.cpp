#include "baseeditor/base_editor.hpp"

#include "baseeditor/base_choice.hpp"
#include "baseeditor/dialogs.hpp"
#include "baseeditor/edit_mode.hpp"
#include "baseeditor/editor_state.hpp"
#include "baseeditor/exit_check.hpp"
#include "baseeditor/grid_screen.hpp"
#include "console/keys.hpp"
#include "records/base_record.hpp"

namespace vantor {

void runBaseEditor(TextConsole& console, SaveFolder& folder) {
    folder.openSaveFile(kBaseFile);
    BaseEditorState state;
    state.bases = scanUsedBases(folder);
    if (state.bases.usedBaseCount() == 0) {
        // No base number could be accepted: say so and go back to the main menu.
        showNoBaseMessage(console);
        folder.closeFiles();
        return;
    }
    state.baseNumber = chooseBase(console, state.bases);
    state.layout = readBaseLayout(folder, state.bases.recordOf(state.baseNumber));
    state.fileLayout = state.layout;
    drawBaseScreen(console, state);

    // Command mode; keys not listed are ignored and the screen stays as it is.
    for (;;) {
        const std::string key = console.waitKey();
        if (keys::isLetter(key, 'a')) {
            if (askFacility(console, state)) runEditMode(console, state);
        } else if (keys::isLetter(key, 'l')) {
            clearAllDialog(console, state);
        } else if (keys::isLetter(key, 's')) {
            saveDialog(console, folder, state);
        } else if (keys::isLetter(key, 'b')) {
            copyDialog(console, folder, state);
        } else if (keys::is(key, keys::kEscape)) {
            if (leaveBaseEditor(console, state)) {
                folder.closeFiles();
                return;
            }
        }
    }
}

}  // namespace vantor
