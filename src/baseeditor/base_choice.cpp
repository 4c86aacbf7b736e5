#include "baseeditor/base_choice.hpp"

#include "baseeditor/editor_state.hpp"

namespace vantor {

namespace {

void drawTitle(TextConsole& console) {
    console.setColours(7, 0);
    console.clearScreen();
    console.printLineAt(1, 1, "  X-COM TERROR FROM THE DEEP     BASE EDITOR");
}

}  // namespace

int chooseBase(TextConsole& console, const UsedBases& bases) {
    for (;;) {
        drawTitle(console);
        for (int n = 1; n <= bases.usedBaseCount(); ++n) {
            console.moveCursor(n + 5, 15);
            console.printNumber(n);
            console.printText(" = ");
            console.printText(bases.nameOf(n));
            console.newLine();
        }
        console.newLine();
        const double answer = console.readNumber("    Welche Basis soll editiert werden ", true);
        if (isWholeNumberIn(answer, 1, bases.usedBaseCount())) return static_cast<int>(answer);
        console.beep();
    }
}

void showNoBaseMessage(TextConsole& console) {
    // The message stands where the question would, below the empty list, in the words the
    // store editor uses for the same case.
    drawTitle(console);
    console.newLine();
    console.printText("In diesem Savedgame gibt es keine Basis !  (weiter mit SPACE)");
    console.newLine();
    console.awaitSpace();
}

}  // namespace vantor
