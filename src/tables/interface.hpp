#pragma once
// What the program hands every screen: the texts and the display tables of the one language
// the run speaks, chosen once at start-up. A screen prints what it is given and never asks
// which language it is.

#include "tables/language.hpp"
#include "tables/language_tables.hpp"
#include "tables/texts.hpp"

namespace vantor {

struct Interface {
    const Texts& texts;
    const ReferenceTables& names;  // item names, facility legend, ranks, armours
};

// The interface of `language`; it lives for the whole program.
const Interface& interfaceOf(Language language);

// True for the key that answers a question yes, or no, in either case; ESC answers no as well.
bool isYesKey(const Interface& ui, std::string_view key);
bool isNoKey(const Interface& ui, std::string_view key);

}  // namespace vantor
