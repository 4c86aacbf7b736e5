#pragma once
// The fixed German display texts, as code page 437 bytes. Each table is read by a whole-number
// index; an index without a text, inside or outside the table, gives the empty text.

#include <string_view>

namespace vantor {

// Entries 1..90: the item number as two digits, a blank and the name, padded to 46 characters.
std::string_view itemName(int index);

// Entries 0..19, 24 characters each: the top line, the lines of facility codes 0..16 (entry
// code + 1), the line of an empty cell ("--", entry 18) and the bottom line.
std::string_view facilityLegend(int index);

// Entries 0..5, 18 characters each, e.g. "Fähnrich     (1/6)".
std::string_view rankName(int index);

// Entries 0..3: "KEINE RÜSTUNG", then 24 characters each, e.g. "Aqua-Plastik-Panzer  1/3".
std::string_view armourName(int index);

inline constexpr int kItemNameWidth = 46;
inline constexpr int kLegendWidth = 24;

}  // namespace vantor
