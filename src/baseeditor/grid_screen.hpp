#pragma once
// The base screen: the base's name, the 6x6 grid with facility codes and construction days,
// the facility legend and, in command mode, the command bar.

#include "baseeditor/editor_state.hpp"
#include "console/text_console.hpp"
#include "tables/interface.hpp"

namespace vantor {

// Where the facility value of cell 1..36 stands: grid row R and column C give screen row
// 3R + 1 and column 5C + 2. Its construction days stand one row lower.
inline int cellRow(int cell) {
    return 3 * ((cell - 1) / kGridSize + 1) + 1;
}
inline int cellColumn(int cell) {
    return 5 * ((cell - 1) % kGridSize + 1) + 2;
}

// The legend line of facility code c stands on row c + 3, from column 55.
inline int legendRow(int code) {
    return code + 3;
}

// The empty grid frame on rows 3 to 21.
void drawGridFrame(TextConsole& console, const Texts& texts);

// A full redraw of the base screen from state.layout, in colours 7 on 0. Ends with the command
// bar in command mode and with the edit-mode display in edit mode.
void drawBaseScreen(TextConsole& console, const Interface& ui, const BaseEditorState& state);

}  // namespace vantor
