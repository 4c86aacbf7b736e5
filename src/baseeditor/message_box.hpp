#pragma once
// The double-line boxes of the base editor: the rules of its bars and the message box on rows
// 22 to 24 in which its questions and messages stand.

#include <initializer_list>
#include <string>

#include "console/text_console.hpp"

namespace vantor {

// A box line in code page 437: `left`, then for each width that many ═ glyphs, the spans
// joined by `join`, then `right`. boxRule("╔", {3, 2}, "╦", "╗") is "╔═══╦══╗".
std::string boxRule(std::string_view left, std::initializer_list<int> widths, std::string_view join,
                    std::string_view right);

// A box's inner line in code page 437: ║, `width` blanks, ║. boxBlankLine(2) is "║  ║".
std::string boxBlankLine(int width);

// The message box at column 1 of rows 22 to 24: ╔ 76 ═ ╗, ║ 76 blanks ║, ╚ 76 ═ ╝, in the
// current colours.
void drawMessageBox(TextConsole& console);

}  // namespace vantor
