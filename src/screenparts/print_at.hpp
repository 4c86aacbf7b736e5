#pragma once

#include <source_location>
#include <string_view>

#include "console/text_console.hpp"

namespace vantor {

// Places the cursor at `row`, `column` and prints `bytes` there; unlike printLineAt it does not
// end the line. A position off the screen throws FatalError 5 with the caller's line.
inline void printAt(TextConsole& console, int row, int column, std::string_view bytes,
                    std::source_location where = std::source_location::current()) {
    console.moveCursor(row, column, where);
    console.printText(bytes);
}

}  // namespace vantor
