#include "store/base_choice.hpp"

#include <cmath>

namespace vantor {

namespace {

void drawBaseList(TextConsole& console, const UsedBases& bases) {
    console.setColours(7, 0);
    console.clearScreen();
    console.moveCursor(1, 1);
    console.printText(" ********* X-COM Terror from the Deep   Lager Editor **********");
    console.newLine();
    for (int n = 1; n <= bases.usedBaseCount(); ++n) {
        console.moveCursor(n + 5, 15);
        console.printNumber(n);
        console.printText(" = " + bases.nameOf(n));
        console.newLine();
    }
    console.newLine();
}

// Only a whole number naming a listed base is taken: a fraction would name no base, so it is
// refused like a number out of range.
bool namesABase(double entry, const UsedBases& bases) {
    return entry >= 1 && entry <= bases.usedBaseCount() && entry == std::floor(entry);
}

}  // namespace

std::optional<int> chooseStoreBase(TextConsole& console, const UsedBases& bases) {
    if (bases.usedBaseCount() == 0) {
        // The prompt could never be answered: say so where it would stand and go back.
        drawBaseList(console, bases);
        console.printText("In diesem Savedgame gibt es keine Basis !  (weiter mit SPACE)");
        console.newLine();
        console.awaitSpace();
        return std::nullopt;
    }
    for (;;) {
        drawBaseList(console, bases);
        const double entry =
            console.readNumber(" Von welcher Basis soll das Lager editiert werden ", true);
        if (namesABase(entry, bases)) return static_cast<int>(entry);
        console.beep();
    }
}

}  // namespace vantor
