#pragma once

#include "soldiers/editor_settings.hpp"

namespace vantor {

// What lives for the whole run, across savegames: the settings of the main menu and whether
// the soldier editor's automatic pass is still going.
struct RunState {
    EditorSettings settings;
    bool autoPassActive = false;
};

}  // namespace vantor
