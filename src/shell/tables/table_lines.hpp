#pragma once
// How the display tables build their lines from their names, the same in every language.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

// Item k (1-based) as the store list shows it: k as two digits, a blank, the name, padded
// with blanks to kItemNameWidth characters.
std::vector<std::string> itemLinesOf(std::span<const std::string_view> names);

// The framed legend box: `top`, then for each name a line "║", the code right-aligned in two
// characters ("--" for the last name, a cell without a facility), "=", the name padded to 19
// characters, "║"; then the bottom line. Every line is kLegendWidth characters.
std::vector<std::string> legendLinesOf(std::string_view top,
                                       std::span<const std::string_view> names);

// Entry `index` of a table whose first entry has the index `first`; the empty text for an index
// outside the table.
template <typename Table>
std::string_view entryOf(const Table& table, int index, int first = 0) {
    const int at = index - first;
    if (at < 0 || at >= static_cast<int>(table.size())) return {};
    return table[static_cast<std::size_t>(at)];
}

}  // namespace vantor
