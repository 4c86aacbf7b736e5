#pragma once

#include <optional>
#include <span>
#include <string>

#include "console/text_console.hpp"
#include "savefolder/save_folder.hpp"
#include "shell/slot_catalog.hpp"
#include "tables/texts.hpp"

namespace vantor {

// Draws the selection screen from a cleared screen: the banner, the frame, and the titles of
// rows 1..10 after their numbers (rows without a title are left blank), then places the cursor
// where the question goes (row 16, column 8).
void drawSelectionFrame(TextConsole& console, const Texts& texts,
                        std::span<const std::string> titles);

// Shows the savegame selection until an entry passes its checks, then enters that savegame's
// folder and returns the entry as typed. The entry "0" returns nothing: the program ends, the
// screen left as it is. An entry naming no folder throws FatalError 76.
std::optional<std::string> chooseSavegame(TextConsole& console, const Texts& texts,
                                          SaveFolder& folder, const SlotCatalog& catalog);

}  // namespace vantor
