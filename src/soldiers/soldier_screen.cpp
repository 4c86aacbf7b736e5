#include "soldiers/soldier_screen.hpp"

#include <string>
#include <string_view>

#include "records/soldier_kinds.hpp"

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

void numberLine(TextConsole& console, int row, const Text& caption, std::uint8_t value) {
    console.moveCursor(row, 5);
    console.printText(caption.text);
    console.printNumber(value);
    console.newLine();
}

}  // namespace

void drawSoldierScreen(TextConsole& console, const Interface& ui, const SoldierRecord& soldier) {
    const Texts::Soldiers& texts = ui.texts.soldiers;
    console.setColours(7, 0);
    console.clearScreen();
    console.printLineAt(1, 1, texts.title.text);
    console.printLineAt(2, 5,
                        std::string(texts.nameLine.before.text) + displayName(soldier) +
                            std::string(texts.nameLine.after.text));
    numberLine(console, 4, texts.courage, soldier.value(f::courage));
    console.printLineAt(
        5, 5,
        std::string(texts.rank.text) + std::string(ui.names.rankName(soldier.value(f::rank))));
    console.printLineAt(6, 5,
                        std::string(texts.armour.text) +
                            std::string(ui.names.armourName(soldier.value(f::armour))));
    numberLine(console, 7, texts.woundRecovery, soldier.value(f::woundRecovery));
    numberLine(console, 8, texts.timeUnits, soldier.value(f::timeUnits));
    numberLine(console, 9, texts.health, soldier.value(f::health));
    numberLine(console, 10, texts.stamina, soldier.value(f::stamina));
    numberLine(console, 11, texts.throwingAccuracy, soldier.value(f::throwingAccuracy));
    numberLine(console, 12, texts.firingAccuracy, soldier.value(f::firingAccuracy));
    numberLine(console, 13, texts.strength, soldier.value(f::strength));
    numberLine(console, 14, texts.reactions, soldier.value(f::reactions));
    numberLine(console, 15, texts.msSkill, soldier.value(f::msSkill));
    numberLine(console, 16, texts.msStrength, soldier.value(f::msStrength));
    console.printLineAt(
        18, 5,
        soldier.value(f::msTraining) == 1 ? texts.inMsTraining.text : texts.notInMsTraining.text);
    if (kindOf(soldier) == SoldierKind::dead) {
        console.setColours(4, 1);
        console.printLineAt(20, 5, texts.deadLine.text);
        console.setColours(7, 0);
    }
    console.printLineAt(23, 1, texts.keyLine.text);
}

void drawNoSoldierScreen(TextConsole& console, const Texts& texts) {
    console.setColours(7, 0);
    console.clearScreen();
    console.printLineAt(1, 1, texts.soldiers.noSoldier.text);
}

}  // namespace vantor
