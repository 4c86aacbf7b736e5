#pragma once
// The fixed display tables in English, with the names of the game's English edition. Each reads
// like its German namesake in reference_tables.hpp (itemName, facilityLegend, rankName,
// armourName): the same indexes, widths and padding, the empty text for an index without a
// text. Armour 0 is "NONE"; ranks keep their "(n/6)", armours their "n/3".

#include <string_view>

namespace vantor {

std::string_view englishItemName(int index);
std::string_view englishFacilityLegend(int index);
std::string_view englishRankName(int index);
std::string_view englishArmourName(int index);

}  // namespace vantor
