#pragma once

#include "console/text_console.hpp"
#include "fatal/fatal_error.hpp"

namespace vantor {

// The fatal error report under whatever the screen shows: colours 7 on 0, a new line, then
// "Error", the code, " at pgm-ctr:" and the number of the failing step.
void showFatalReport(TextConsole& console, const FatalError& error);

}  // namespace vantor
