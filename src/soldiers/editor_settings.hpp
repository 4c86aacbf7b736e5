#pragma once

namespace vantor {

// The two values the soldier editor writes, set in the main menu; they live for the whole run,
// across changes of savegame. Both hold the number as entered, fractions included.
struct EditorSettings {
    double maxStatValue = 160;  // accepted 0..160
    double defaultArmour = 3;   // an armour code, accepted 0..3
};

}  // namespace vantor
