#include "baseeditor/exit_check.hpp"

#include "baseeditor/grid_screen.hpp"
#include "baseeditor/layout_rules.hpp"
#include "baseeditor/message_box.hpp"
#include "console/cp437.hpp"

namespace vantor {

bool leaveBaseEditor(TextConsole& console, const BaseEditorState& state) {
    const bool airlock = hasAirlock(state.layout);
    if (!airlock) console.beep();
    drawMessageBox(console);
    console.setColours(4, 0);
    if (airlock) {
        console.moveCursor(23, 4);
        console.printText(
            "WICHTIG !! alle Anlagen MÜSSEN miteinander verbunden sein !   (SPACE)"_cp);
    } else {
        console.moveCursor(23, 2);
        console.printText("Es muß ein Hauptaufzug vorhanden sein !   (Weiter mit SPACE)"_cp);
    }
    console.setColours(7, 0);
    console.awaitSpace();
    if (!airlock) drawBaseScreen(console, state);
    return airlock;
}

}  // namespace vantor
