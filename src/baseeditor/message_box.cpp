#include "baseeditor/message_box.hpp"

#include "console/cp437.hpp"

namespace vantor {

std::string boxRule(std::string_view left, std::initializer_list<int> widths, std::string_view join,
                    std::string_view right) {
    std::string line(left);
    bool first = true;
    for (int width : widths) {
        if (!first) line += join;
        first = false;
        for (int i = 0; i < width; ++i) line += "═"_cp;
    }
    return line + std::string(right);
}

void drawMessageBox(TextConsole& console) {
    console.printLineAt(22, 1, boxRule("╔"_cp, {76}, "╦"_cp, "╗"_cp));
    console.printLineAt(23, 1, std::string("║"_cp) + std::string(76, ' ') + std::string("║"_cp));
    console.printLineAt(24, 1, boxRule("╚"_cp, {76}, "╩"_cp, "╝"_cp));
}

}  // namespace vantor
