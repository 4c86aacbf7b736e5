#pragma once

#include <optional>
#include <string>

#include "console/text_console.hpp"
#include "savefolder/save_folder.hpp"
#include "shell/slot_catalog.hpp"
#include "tables/texts.hpp"

namespace vantor {

// Shows the savegame selection until an entry passes its checks, then enters that savegame's
// folder and returns the entry as typed. The entry "0" returns nothing: the program ends, the
// screen left as it is. An entry naming no folder throws FatalError 76.
std::optional<std::string> chooseSavegame(TextConsole& console, const Texts& texts,
                                          SaveFolder& folder, const SlotCatalog& catalog);

}  // namespace vantor
