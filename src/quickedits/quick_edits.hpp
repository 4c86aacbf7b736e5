#pragma once
// The two one-shot edits of the main menu.

#include "console/text_console.hpp"
#include "savefolder/save_folder.hpp"
#include "tables/interface.hpp"

namespace vantor {

// Sets the money in LIGLOB.DAT to 500,000,000, shows the confirmation and waits for SPACE.
void setMoney(TextConsole& console, const Interface& ui, SaveFolder& folder);

// Gives every facility of every base in use one day of construction left, shows the
// confirmation and waits for SPACE.
void shortenConstruction(TextConsole& console, const Interface& ui, SaveFolder& folder);

}  // namespace vantor
