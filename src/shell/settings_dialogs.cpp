#include "shell/settings_dialogs.hpp"

namespace vantor {

void armourDialog(TextConsole& console, const Texts& texts, EditorSettings& settings) {
    console.printLineAt(21, 1, texts.settings.armourChoices.text);
    console.moveCursor(22, 1);
    settings.defaultArmour = console.readNumber(texts.settings.armourPrompt.text, false);
    if (settings.defaultArmour < 0 || settings.defaultArmour > 3) {
        console.beep();
        settings.defaultArmour = 3;
    }
}

void maxValueDialog(TextConsole& console, const Texts& texts, EditorSettings& settings) {
    console.moveCursor(20, 5);
    settings.maxStatValue = console.readNumber(texts.settings.maxValuePrompt.text, false);
    if (settings.maxStatValue < 0 || settings.maxStatValue > 160) {
        console.beep();
        settings.maxStatValue = 160;
    }
}

}  // namespace vantor
