#pragma once
// Edit mode of the base screen: the facility question that opens it, its display (the »
// marker at the legend, the facility's name on row 1, the help bar, the █ cursor) and its
// keys: cursor keys move, RETURN adds, SPACE removes, + and - step the facility, ESC ends. A
// facility of a type the tables do not know is never removed or covered.

#include "baseeditor/editor_state.hpp"
#include "console/text_console.hpp"
#include "tables/interface.hpp"

namespace vantor {

enum class CursorStep { up, down, left, right };

struct CursorMove {
    int cell;      // 1..36
    bool refused;  // the step would leave the grid: the cursor stays at the edge, with a beep
};

// Where the cursor goes from cell 1..36. Up and down stay on their cell at the top and bottom
// rows; left and right run through the cells in number order, from the end of a row to the
// start of the next, and stop only at cells 1 and 36.
CursorMove cursorAfterStep(int cell, CursorStep step);

// The facility question in the message box. A whole number from 0 to 16 selects that
// facility, puts the cursor on cell 1, sets editMode and shows the edit-mode display; returns
// true. Anything else beeps, redraws the base screen in command mode and returns false.
bool askFacility(TextConsole& console, const Interface& ui, BaseEditorState& state);

// The edit-mode display over the base screen drawn before: marker, name, help bar, key names
// and the cursor at state.cursorCell.
void drawEditMode(TextConsole& console, const Interface& ui, const BaseEditorState& state);

// The message that a facility of a type the tables do not know stays as it is, in the message
// box in red; after SPACE the screen is drawn anew, the layout unchanged.
void refuseOverUnknown(TextConsole& console, const Interface& ui, BaseEditorState& state);

// The edit-mode keys until ESC, which ends edit mode with a redraw in command mode. Changes
// stay in state.layout; nothing is written to the file.
void runEditMode(TextConsole& console, const Interface& ui, BaseEditorState& state);

}  // namespace vantor
