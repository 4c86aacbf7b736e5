#include "shell/main_menu.hpp"

#include "baseeditor/base_editor.hpp"
#include "console/cp437.hpp"
#include "console/keys.hpp"
#include "console/number_text.hpp"
#include "quickedits/quick_edits.hpp"
#include "savefolder/write_guard.hpp"
#include "shell/settings_dialogs.hpp"
#include "soldiers/soldier_editor.hpp"
#include "store/store_editor.hpp"
#include "tables/reference_tables.hpp"

namespace vantor {

void drawMainMenu(TextConsole& console, std::string_view slotText, const EditorSettings& settings) {
    console.clearScreen();
    console.moveCursor(3, 5);
    console.printText("Du hast Savedgame Nr.: ");
    console.printText(slotText);
    console.printText(" gewählt"_cp);
    console.newLine();
    // The top border does not fit at column 4, so the fit rule puts it on row 5 at column 1;
    // the sides and the bottom follow it from column 1.
    console.moveCursor(4, 4);
    console.printText(
        "╔════════════════════════════════════════════════════════════════════════════╗"_cp);
    console.newLine();
    for (int row = 6; row <= 15; ++row) {
        console.printText(
            "║                                                                            ║"_cp);
        console.newLine();
    }
    console.printText(
        "╚════════════════════════════════════════════════════════════════════════════╝"_cp);
    console.newLine();
    console.printLineAt(5, 5, "(ESC) Programm beenden");
    console.printLineAt(7, 5, "(1) Geld auf 500,000,000 erhöhen"_cp);
    console.printLineAt(8, 5, "(2) SOLDATEN-EDITOR");
    console.printLineAt(9, 5, "(3) Ein anderes Savedgame wählen"_cp);
    console.moveCursor(10, 5);
    console.printText("(4) Maximalwert einstellen (0-160), zur Zeit ist (");
    console.printNumber(settings.maxStatValue);
    console.printText(") eingestellt");
    console.newLine();
    console.printLineAt(11, 5, "(5) Anlagen die sich im Bau befinden auf 1 Tag Bauzeit stellen");
    const double armour = roundHalfEven(settings.defaultArmour);
    console.printLineAt(12, 5,
                        std::string("(6) Standardeinstellung für die Rüstung ist: "_cp) +
                            std::string(armourName(static_cast<int>(armour))));
    console.printLineAt(13, 5, "(7) LAGER-EDITOR");
    console.printLineAt(14, 5, "(8) BASIS-EDITOR");
}

namespace {

// A feature that wrote nothing (another copy of the program holds its file, or no backup could
// be made): the line stands where the money confirmation stands, below the menu drawn again.
void showRefusal(TextConsole& console, std::string_view slotText, const EditorSettings& settings,
                 const std::string& line) {
    console.setColours(7, 0);
    drawMainMenu(console, slotText, settings);
    console.printLineAt(23, 10, line);
    console.awaitSpace();
}

}  // namespace

MenuExit runMainMenu(TextConsole& console, SaveFolder& folder, std::string_view slotText,
                     RunState& state) {
    for (;;) {
        drawMainMenu(console, slotText, state.settings);
        // Keys are tested in the order of the menu's key table; others are ignored.
        for (bool handled = false; !handled;) {
            const std::string key = console.waitKey();
            handled = true;
            try {
                if (keys::isChar(key, '7')) {
                    runStoreEditor(console, folder);
                } else if (keys::isChar(key, '8')) {
                    runBaseEditor(console, folder);
                } else if (keys::isChar(key, '6')) {
                    armourDialog(console, state.settings);
                } else if (keys::isChar(key, '5')) {
                    shortenConstruction(console, folder);
                } else if (keys::isChar(key, '4')) {
                    maxValueDialog(console, state.settings);
                } else if (keys::isChar(key, keys::kEscape)) {
                    folder.changeFolder("..");
                    console.clearScreen();
                    return MenuExit::quit;
                } else if (keys::isChar(key, '1')) {
                    setMoney(console, folder);
                } else if (keys::isChar(key, '2')) {
                    runSoldierEditor(console, folder, state.settings, state.autoPassActive);
                } else if (keys::isChar(key, '3')) {
                    folder.changeFolder("..");
                    return MenuExit::anotherSavegame;
                } else {
                    handled = false;
                }
            } catch (const FileInUse& busy) {
                showRefusal(console, slotText, state.settings, inUseMessage(busy.fileName));
            } catch (const WriteRefused& refused) {
                // No backup, no write: the feature ends, nothing was written, the program goes on.
                folder.closeFiles();
                showRefusal(console, slotText, state.settings, cp437::fromUtf8(refused.what()));
            }
        }
    }
}

}  // namespace vantor
