#pragma once
// The languages the program speaks. German is the default and the language of every screen as
// the game's German edition shows it; English uses the names of the game's English edition.

namespace vantor {

enum class Language { german, english };

}  // namespace vantor
