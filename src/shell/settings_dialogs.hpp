#pragma once

#include "console/text_console.hpp"
#include "soldiers/editor_settings.hpp"
#include "tables/texts.hpp"

namespace vantor {

// Asks for the default armour below the menu; outside 0..3 beeps and sets 3.
void armourDialog(TextConsole& console, const Texts& texts, EditorSettings& settings);

// Asks for the maximum value below the menu; outside 0..160 beeps and sets 160.
void maxValueDialog(TextConsole& console, const Texts& texts, EditorSettings& settings);

}  // namespace vantor
