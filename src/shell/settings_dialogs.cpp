#include "shell/settings_dialogs.hpp"

namespace vantor {

void armourDialog(TextConsole& console, const Texts& texts, EditorSettings& settings) {
    console.printLineAt(21, 1, texts.settings.armourChoices.text);
    console.moveCursor(22, 1);
    settings.defaultArmour = console.readNumber(texts.settings.armourPrompt.text, false);
    if (settings.defaultArmour < 0 || settings.defaultArmour > kHighestArmour) {
        console.beep();
        settings.defaultArmour = kHighestArmour;
    }
}

void maxValueDialog(TextConsole& console, const Texts& texts, EditorSettings& settings) {
    console.moveCursor(20, 5);
    settings.maxStatValue = console.readNumber(texts.settings.maxValuePrompt.text, false);
    if (settings.maxStatValue < 0 || settings.maxStatValue > kMaxStatValue) {
        console.beep();
        settings.maxStatValue = kMaxStatValue;
    }
}

}  // namespace vantor
