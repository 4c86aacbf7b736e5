#pragma once
// What the base editor's tests share: base files built from BaseSpecs, the key presses that
// reach a state of the editor, and reading cells of the grid back from the screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "baseeditor/base_editor.hpp"
#include "console/keys.hpp"
#include "support/harness.hpp"

namespace vantor::test {

inline constexpr int kSlot = 1;
inline constexpr Colours kNormal{7, 0};
inline constexpr Colours kRed{4, 0};
inline constexpr Colours kBrown{6, 0};
inline constexpr Colours kCyan{11, 0};
inline constexpr Colours kLightRed{12, 0};

inline BaseSpec named(std::string name) {
    BaseSpec base;
    base.name = std::move(name);
    return base;
}

// Where the facility value of grid row R, column C stands (its days one row lower).
struct CellPos {
    int row, column;
};
inline CellPos cellPos(int cell) {
    return {3 * ((cell - 1) / 6) + 4, 5 * ((cell - 1) % 6) + 7};
}

struct BaseEditorTest : ::testing::Test {
    Harness h;
    std::string original;

    void writeBases(const std::vector<BaseSpec>& bases) { writeFile(baseFileBytes(bases)); }
    void writeFile(std::string bytes) {
        original = std::move(bytes);
        h.game.write(kSlot, "BASE.DAT", original);
    }
    std::string file() const { return h.game.read(kSlot, "BASE.DAT"); }

    // Runs the editor; true when it returned to the main menu, false when the keys ran out.
    bool run() {
        return h.run(kSlot, [](TextConsole& c, SaveFolder& f) { runBaseEditor(c, f); });
    }

    void chooseBase(int n) { h.keys.enter(std::to_string(n)); }
    void type(std::string_view text) { h.keys.type(text); }
    void escape() { h.keys.press(std::string(1, keys::kEscape)); }
    void enter() { h.keys.press(std::string(1, keys::kEnter)); }
    void arrow(unsigned char scanCode, int times = 1) { h.keys.pressExtended(scanCode, times); }
    // "A" and the facility number: edit mode with the cursor on cell 1.
    void editWith(int code) {
        type("a");
        h.keys.enter(std::to_string(code));
    }
    // From edit mode on cell 1: the cursor to `cell`, then RETURN.
    void placeAt(int cell) {
        if (cell > 1) arrow(keys::kRight, cell - 1);
        enter();
    }
    // ESC with an airlock in the layout, and SPACE after the reminder: back to the main menu.
    void leave() {
        escape();
        type(" ");
    }

    // The three characters of a cell's facility value and of its days, as shown.
    std::string codeText(int cell) const {
        return h.text(cellPos(cell).row, cellPos(cell).column, 3);
    }
    std::string daysText(int cell) const {
        return h.text(cellPos(cell).row + 1, cellPos(cell).column, 3);
    }
};

}  // namespace vantor::test
