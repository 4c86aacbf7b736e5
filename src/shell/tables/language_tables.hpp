#pragma once
// The four display tables of one language, read alike: item names, facility legend, rank names
// and armour names (reference_tables.hpp tells their indexes and widths). A screen is given one
// ReferenceTables and never asks which language it is.

#include <string_view>

#include "shell/tables/language.hpp"

namespace vantor {

struct ReferenceTables {
    std::string_view (*itemName)(int index);
    std::string_view (*facilityLegend)(int index);
    std::string_view (*rankName)(int index);
    std::string_view (*armourName)(int index);
};

// The tables of `language`: for German the ones reference_tables.hpp declares.
const ReferenceTables& referenceTablesOf(Language language);

}  // namespace vantor
