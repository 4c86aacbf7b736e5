#include "screens.hpp"

#include <cstdio>
#include <string>

#include "game_setup.hpp"

namespace vantor::bench::screens {
bool selection(const EmulatedTerminal& s) {
    return s.textAt(16, 8, "Welches Savedgame soll editiert werden ? (0=QUIT)") &&
           s.textAt(14, 8, "╚");
}
bool mainMenu(const EmulatedTerminal& s) {
    return s.textAt(3, 5, "Du hast Savedgame Nr.: ") && s.textAt(14, 5, "(8) BASIS-EDITOR") &&
           s.textAt(16, 1, "╚");
}
bool mainMenuAlone(const EmulatedTerminal& s) {
    return mainMenu(s) && s.rowText(20).empty() && s.rowText(21).empty() && s.rowText(22).empty() &&
           s.rowText(23).empty();
}
bool armourPrompt(const EmulatedTerminal& s) {
    return s.contains("Neue Standardeinstellung für die Rüstung (0-3):");
}
bool storeBaseChoice(const EmulatedTerminal& s) {
    return s.contains("Von welcher Basis soll das Lager editiert werden ?");
}
bool storeScreen(const EmulatedTerminal& s) {
    return s.contains("Lager der Basis: ") && s.textAt(22, 5, "╚") &&
           s.textAt(4, 5, "║ Speichern ║");
}
// The list window with `item` selected: it stands highlighted on row 9 and the window shows
// the items after it down to row 21.
ScreenTest storeSelected(int item) {
    return [item](const EmulatedTerminal& s) {
        if (!storeScreen(s)) return false;
        for (int row = 9; row <= 21 && item + row - 9 <= 90; ++row) {
            char number[12];
            std::snprintf(number, sizeof number, "%02d", item + row - 9);
            if (!s.textAt(row, 7, number)) return false;
        }
        return true;
    };
}
bool baseList(const EmulatedTerminal& s) {
    return s.contains("Welche Basis soll editiert werden ?");
}
bool baseCommandMode(const EmulatedTerminal& s) {
    return s.textAt(23, 1, "║ Anlage hinzufügen ║") && s.textAt(21, 6, "└") &&
           s.contains("Tiefsee Eins");
}
bool facilityQuestion(const EmulatedTerminal& s) {
    return s.contains("Welche Anlage hinzufügen (0-16)");
}
ScreenTest editCursorOn(int cell) {
    return [cell](const EmulatedTerminal& s) {
        const int r = (cell - 1) / 6 + 1, c = (cell - 1) % 6 + 1;
        return s.contains("ESC=Edit-Mode beenden") && s.textAt(3 * r + 1, 5 * c + 2, "█");
    };
}
bool exitReminder(const EmulatedTerminal& s) {
    return s.contains("WICHTIG !! alle Anlagen");
}
ScreenTest soldier(int n) {
    return [text = "Soldat: " + soldierName(n)](const EmulatedTerminal& s) {
        return s.textAt(1, 1, "-= SOLDATEN-EDITOR =-") && s.textAt(2, 5, text) &&
               s.contains("(Y)Alles automatisch ändern");
    };
}
bool closeWindowPrompt(const EmulatedTerminal& s) {
    return s.contains("Eine Taste drücken, um dieses Fenster zu schließen.");
}
}  // namespace vantor::bench::screens
