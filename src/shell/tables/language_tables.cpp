#include "shell/tables/language_tables.hpp"

#include "shell/tables/english_reference_tables.hpp"
#include "shell/tables/reference_tables.hpp"

namespace vantor {

namespace {

constexpr ReferenceTables kGerman{&itemName, &facilityLegend, &rankName, &armourName};
constexpr ReferenceTables kEnglish{&englishItemName, &englishFacilityLegend, &englishRankName,
                                   &englishArmourName};

}  // namespace

const ReferenceTables& referenceTablesOf(Language language) {
    return language == Language::english ? kEnglish : kGerman;
}

}  // namespace vantor
