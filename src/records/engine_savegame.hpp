#pragma once
// A save of the game's open-source engine under the editors: the Savegame of one `*.sav` or
// `*.asav` file.

#include <memory>
#include <string_view>

#include "records/engine_refusal.hpp"
#include "records/savegame.hpp"
#include "savefolder/save_folder.hpp"

namespace vantor {

struct EngineSavegameOpen {
    EngineRefusal refusal = EngineRefusal::none;
    std::unique_ptr<Savegame> savegame;
};

// Opens the save `fileName` in the folder's current folder: the savegame when it can be
// edited, otherwise nothing and why (a battle save, another ruleset, an unreadable file).
EngineSavegameOpen openEngineSavegame(SaveFolder& folder, std::string_view fileName);

}  // namespace vantor
