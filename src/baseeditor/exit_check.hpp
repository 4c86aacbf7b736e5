#pragma once
// The check made when the user leaves the base editor: the layout must hold an airlock.

#include "baseeditor/editor_state.hpp"
#include "console/text_console.hpp"
#include "tables/interface.hpp"

namespace vantor {

// With an airlock: the reminder that all facilities must be connected, wait for the space bar,
// true (the caller closes the file and leaves). Without one: a beep, the refusal, wait for the
// space bar, a redraw in command mode, false. Never writes the file.
[[nodiscard]] bool leaveBaseEditor(TextConsole& console, const Interface& ui,
                                   const BaseEditorState& state);

}  // namespace vantor
