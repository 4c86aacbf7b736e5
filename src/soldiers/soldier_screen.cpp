#include "soldiers/soldier_screen.hpp"

#include <string>
#include <string_view>

#include "console/cp437.hpp"
#include "soldiers/soldier_kinds.hpp"
#include "tables/reference_tables.hpp"

namespace vantor {

namespace {

namespace f = soldier_fields;

// The 21 name bytes with the first zero byte and everything after it as blanks.
std::string displayName(const SoldierRecord& soldier) {
    std::string name;
    for (std::uint8_t b : soldier.field(f::soldierName)) {
        if (b == 0) break;
        name.push_back(static_cast<char>(b));
    }
    name.resize(f::soldierName.width, ' ');
    return name;
}

void numberLine(TextConsole& console, int row, std::string_view caption, std::uint8_t value) {
    console.moveCursor(row, 5);
    console.printText(caption);
    console.printNumber(value);
    console.newLine();
}

}  // namespace

void drawSoldierScreen(TextConsole& console, const SoldierRecord& soldier) {
    console.setColours(7, 0);
    console.clearScreen();
    console.printLineAt(1, 1, "-= SOLDATEN-EDITOR =-");
    console.printLineAt(2, 5, "Soldat: " + displayName(soldier));
    numberLine(console, 4, "(2) Mut: (0=Max.)     ", soldier.value(f::courage));
    console.printLineAt(
        5, 5,
        std::string("(3) Rang:              ") + std::string(rankName(soldier.value(f::rank))));
    console.printLineAt(6, 5,
                        std::string("(4) Rüstung:           "_cp) +
                            std::string(armourName(soldier.value(f::armour))));
    numberLine(console, 7, "(5) Wundheilungen:    ", soldier.value(f::woundRecovery));
    numberLine(console, 8, "   ┌ Zeiteinheiten   :"_cp, soldier.value(f::timeUnits));
    numberLine(console, 9, "   │ Gesundheit      :"_cp, soldier.value(f::health));
    numberLine(console, 10, "   │ Ausdauer        :"_cp, soldier.value(f::stamina));
    numberLine(console, 11, "(1)┤ Wurfgenauigkeit :"_cp, soldier.value(f::throwingAccuracy));
    numberLine(console, 12, "   │ Treffgenauigkeit:"_cp, soldier.value(f::firingAccuracy));
    numberLine(console, 13, "   │ Stärke          :"_cp, soldier.value(f::strength));
    numberLine(console, 14, "   └ Reaktion        :"_cp, soldier.value(f::reactions));
    numberLine(console, 15, "(6)  M.S. Fähigkeiten:"_cp, soldier.value(f::msSkill));
    numberLine(console, 16, "(7)  M.S. Stärke     :"_cp, soldier.value(f::msStrength));
    console.printLineAt(18, 5,
                        soldier.value(f::msTraining) == 1
                            ? "Soldat ist momentan im M.S.-Training      "
                            : "Soldat momentan nicht im M.S. Training    ");
    if (kindOf(soldier) == SoldierKind::dead) {
        console.setColours(4, 1);
        console.printLineAt(20, 5, "Dieser Soldat ist tot !    (W) Wiederbeleben");
        console.setColours(7, 0);
    }
    console.printLineAt(
        23, 1, "(←/→)Soldat wählen  (Z)Soldat auf Max. setzen  (Y)Alles automatisch ändern"_cp);
}

void drawNoSoldierScreen(TextConsole& console) {
    console.setColours(7, 0);
    console.clearScreen();
    console.printLineAt(1, 1, "Keine Soldaten in SOLDIER.DAT gefunden (weiter mit SPACE)");
}

}  // namespace vantor
