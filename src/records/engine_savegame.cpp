// STAND-IN: the engine save's Savegame is written on another branch; this file is replaced by
// that implementation when the branches are merged. Until then every save is refused.

#include "records/engine_savegame.hpp"

namespace vantor {

EngineSavegameOpen openEngineSavegame(SaveFolder& folder, std::string_view fileName) {
    (void)folder;
    (void)fileName;
    return {EngineRefusal::notAnEngineSave, nullptr};
}

}  // namespace vantor
