#include "shell/settings_dialogs.hpp"

#include "console/cp437.hpp"

namespace vantor {

void armourDialog(TextConsole& console, EditorSettings& settings) {
    console.printLineAt(
        21, 1, "0=Keine Rüstung  1=Aqua-Plastik-Panzer  2=Ionenpanzer  3=Magn. Ionen-Panzer"_cp);
    console.moveCursor(22, 1);
    settings.defaultArmour = console.readNumber("Neue Standardeinstellung für die Rüstung (0-3):"_cp, false);
    if (settings.defaultArmour < 0 || settings.defaultArmour > 3) {
        console.beep();
        settings.defaultArmour = 3;
    }
}

void maxValueDialog(TextConsole& console, EditorSettings& settings) {
    console.moveCursor(20, 5);
    settings.maxStatValue =
        console.readNumber("Neuen max. Wert eingeben (0-160) (nur gerade Zahlen): ", false);
    if (settings.maxStatValue < 0 || settings.maxStatValue > 160) {
        console.beep();
        settings.maxStatValue = 160;
    }
}

}  // namespace vantor
