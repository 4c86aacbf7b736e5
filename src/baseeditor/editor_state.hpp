#pragma once
// What the base editor holds while it runs: the bases in use, the chosen one, its layout in
// memory, and the edit-mode state. Created when the editor starts and dropped when it is left.

#include <cmath>

#include "records/base_record.hpp"

namespace vantor {

struct BaseEditorState {
    UsedBases bases;      // scanned once on entry, in file order
    int baseNumber = 1;   // the list number chosen, 1..bases.usedBaseCount()
    BaseLayout layout{};  // read once on entry; the save and copy commands write it
    // The layout as the file held it when it was read or last saved: what the screen was
    // drawn from. A save writes only over these bytes.
    BaseLayout fileLayout{};
    bool editMode = false;
    int selectedCode = 0;  // the facility to add, 0..16
    int cursorCell = 1;    // the cell under the edit cursor, 1..36
};

// True when a number entered by the user is a whole number from `low` to `high`. A number
// with a fraction is refused like one out of range: cells, codes and records need whole numbers.
inline bool isWholeNumberIn(double value, int low, int high) {
    return value >= low && value <= high && value == std::floor(value);
}

}  // namespace vantor
