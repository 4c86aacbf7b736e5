#pragma once
// The engine save the benchmarks work on: 250 soldiers over eight bases (248 living, 2 dead),
// as a long campaign holds, then research topics up to 5 MB. And the automatic pass's splices
// on it, as the soldier editor's one write makes them.

#include <string>
#include <vector>

#include "engine/engine_edits.hpp"
#include "engine/engine_save.hpp"
#include "savegame/savegame.hpp"
#include "support/engine_save_writer.hpp"

namespace vantor::bench {

inline constexpr std::size_t kEngineSampleBytes = 5 * 1024 * 1024;

std::string engineSampleSave(test::EngineStyle style);

// The splices of the automatic pass over every soldier of `save` (the dead revived), with what
// each means; a refused pass throws.
std::vector<EngineSplice> automaticPassSplices(const EngineSave& save);

}  // namespace vantor::bench
