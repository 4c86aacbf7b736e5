#include "shell/selection_screen.hpp"

#include "console/cp437.hpp"
#include "console/number_text.hpp"

namespace vantor {

namespace {

// 51 characters of title, then 29 of credit: 80 in all.
constexpr std::string_view kBanner =
    "X-COM Terror from the Deep  Editor Vantor V1.0  by the Vantor project team, 2026"_cp;
static_assert(kBanner.size() == 80);

void drawSelectionScreen(TextConsole& console, const SlotCatalog& catalog) {
    console.clearScreen();
    console.printLineAt(1, 1, kBanner);
    console.printLineAt(3, 8, "╔════════════════════════════════════════════════╗"_cp);
    for (int n = 1; n <= 10; ++n) {
        console.printLineAt(3 + n, 8, "║                                                ║"_cp);
        console.moveCursor(3 + n, 10);
        console.printText(numberText(n) + (n < 10 ? "  = " : " = ") +
                          catalog[static_cast<std::size_t>(n)]);
        console.newLine();
    }
    console.printLineAt(14, 8, "╚════════════════════════════════════════════════╝"_cp);
    console.moveCursor(16, 8);
}

}  // namespace

std::optional<std::string> chooseSavegame(TextConsole& console, SaveFolder& folder,
                                          const SlotCatalog& catalog) {
    for (;;) {
        drawSelectionScreen(console, catalog);
        const std::string slotText =
            console.readText("Welches Savedgame soll editiert werden ? (0=QUIT) ", false);
        if (slotText == "0") return std::nullopt;
        const double slot = roundHalfEven(parseNumber(slotText));
        // Only entries 0..10 of the catalog are looked at: a number rounding below 0 is
        // refused like one above 10.
        if (parseNumber(slotText) > 10 || slot < 0 ||
            isEmptySlot(catalog[static_cast<std::size_t>(slot)])) {
            console.beep();
            continue;
        }
        folder.changeFolder("GAME_" + slotText);
        return slotText;
    }
}

}  // namespace vantor
