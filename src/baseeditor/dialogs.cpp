#include "baseeditor/dialogs.hpp"

#include "baseeditor/grid_screen.hpp"
#include "baseeditor/layout_rules.hpp"
#include "baseeditor/message_box.hpp"
#include "console/cp437.hpp"
#include "console/keys.hpp"
#include "screenparts/print_at.hpp"

namespace vantor {

namespace {

bool isNo(std::string_view key) {
    return keys::is(key, keys::kEscape) || keys::isLetter(key, 'n');
}

void writeLayoutInto(SaveFolder& file, const BaseEditorState& state, int baseNumber) {
    writeBaseLayout(file, state.bases.recordOf(baseNumber), state.layout);
}

void drawCopyBox(TextConsole& console, const BaseEditorState& state) {
    const std::string blankRow = boxBlankLine(41);
    console.printLineAt(10, 10, boxRule("╔"_cp, {41}, "╦"_cp, "╗"_cp));
    console.printLineAt(11, 10, "║  Diese Basis kopieren nach:             ║"_cp);
    console.printLineAt(12, 10, blankRow);
    console.printLineAt(13, 10, "║   A - Allen anderen Basen               ║"_cp);
    for (int row = 14; row <= 22; ++row) console.printLineAt(row, 10, blankRow);
    console.printLineAt(23, 10, boxRule("╚"_cp, {41}, "╩"_cp, "╝"_cp));
    for (int n = 1; n <= state.bases.usedBaseCount(); ++n) {
        console.moveCursor(13 + n, 13);
        console.printNumber(n);
        console.printText("- ");
        console.printText(state.bases.nameOf(n));
        console.newLine();
    }
}

// The base number of a digit key 1..usedBaseCount, else 0.
int copyTargetOf(std::string_view key, int usedBaseCount) {
    if (key.size() != 1 || key[0] < '1' || key[0] > '9') return 0;
    const int target = key[0] - '0';
    return target <= usedBaseCount ? target : 0;
}

}  // namespace

void clearAllDialog(TextConsole& console, BaseEditorState& state) {
    drawMessageBox(console);
    printAt(console, 23, 3, "Alle Anlagen dieser Basis löschen ? J / N"_cp);
    console.setColours(4, 0);
    printAt(console, 23, 39, "J");
    printAt(console, 23, 43, "N");
    console.setColours(7, 0);
    for (;;) {
        const std::string key = console.waitKey();
        if (isNo(key)) break;
        if (keys::isLetter(key, 'j')) {
            clearLayout(state.layout);
            break;
        }
    }
    console.setColours(7, 0);
    drawBaseScreen(console, state);
}

void saveDialog(TextConsole& console, SaveFolder& file, const BaseEditorState& state) {
    drawMessageBox(console);
    printAt(console, 23, 3, "Soll diese Basis gespeichert werden ? J / N");
    console.setColours(4, 0);
    printAt(console, 23, 41, "J");
    printAt(console, 23, 45, "N");
    for (;;) {
        const std::string key = console.waitKey();
        if (isNo(key)) break;
        if (keys::isLetter(key, 'j')) {
            writeLayoutInto(file, state, state.baseNumber);
            // Still in red; the confirmation covers the whole question.
            printAt(console, 23, 3, "Basis wurde gespeichert (weiter mit SPACE)         ");
            console.awaitSpace();
            break;
        }
    }
    console.setColours(7, 0);
    drawBaseScreen(console, state);
}

void copyDialog(TextConsole& console, SaveFolder& file, const BaseEditorState& state) {
    console.setColours(7, 0);
    drawCopyBox(console, state);
    const int count = state.bases.usedBaseCount();
    for (;;) {
        const std::string key = console.waitKey();
        if (keys::is(key, keys::kEscape)) break;
        if (keys::isLetter(key, 'a')) {
            for (int n = 1; n <= count; ++n) writeLayoutInto(file, state, n);
            printAt(console, 22, 12, " Kopieen beendet (SPACE)");
            console.awaitSpace();
            break;
        }
        if (const int target = copyTargetOf(key, count)) {
            writeLayoutInto(file, state, target);
            printAt(console, 22, 12, " Kopie beendet (SPACE)");
            console.awaitSpace();
            break;
        }
    }
    console.setColours(7, 0);
    drawBaseScreen(console, state);
}

}  // namespace vantor
