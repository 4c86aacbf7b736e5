#pragma once

#include "console/text_console.hpp"
#include "fatal/fatal_error.hpp"
#include "tables/texts.hpp"

namespace vantor {

// The fatal error report under whatever the screen shows: colours 7 on 0, a new line, then
// the words of `texts` with the code and the number of the failing step ("Error", the code,
// " at pgm-ctr:", the number).
void showFatalReport(TextConsole& console, const Texts::FatalReport& texts,
                     const FatalError& error);

}  // namespace vantor
