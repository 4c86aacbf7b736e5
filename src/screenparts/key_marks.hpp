#pragma once

#include "console/text_console.hpp"
#include "tables/texts.hpp"

namespace vantor {

// Prints the key marks of `text`, drawn at `row`, `column`, a second time in red (4 on 0) over
// the same characters. The colours stay red afterwards.
inline void printKeyMarks(TextConsole& console, int row, int column, const Text& text) {
    console.setColours(4, 0);
    for (const KeyMark& key : text.keys) {
        if (key.length == 0) break;
        console.moveCursor(row, column + key.at);
        console.printText(text.text.substr(static_cast<std::size_t>(key.at),
                                           static_cast<std::size_t>(key.length)));
    }
}

}  // namespace vantor
