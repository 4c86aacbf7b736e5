/*
 * Tests the layout once, shows one of two texts in the message box and returns the result after
 * the space bar.
 */
#include "baseeditor/exit_check.hpp"

#include "baseeditor/grid_screen.hpp"
#include "baseeditor/layout_rules.hpp"
#include "baseeditor/message_box.hpp"

namespace vantor {

bool leaveBaseEditor(TextConsole& console, const Interface& ui, const BaseEditorState& state) {
    const bool airlock = hasAirlock(state.layout);
    if (!airlock) console.beep();
    drawMessageBox(console);
    console.setColours(4, 0);
    if (airlock) {
        console.moveCursor(23, 4);
        console.printText(ui.texts.baseEditor.connectReminder.text);
    } else {
        console.moveCursor(23, 2);
        console.printText(ui.texts.baseEditor.noAirlock.text);
    }
    console.setColours(7, 0);
    console.awaitSpace();
    // The message box covers rows 22 to 24, where the command bar stands, so staying needs a
    // redraw.
    if (!airlock) drawBaseScreen(console, ui, state);
    return airlock;
}

}  // namespace vantor
