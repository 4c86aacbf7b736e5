#pragma once
// The engine save the benchmarks work on: 250 soldiers over eight bases (248 living, 2 dead),
// as a long campaign holds, then research topics up to 5 MB.

#include <string>

#include "support/engine_save_writer.hpp"

namespace vantor::bench {

inline constexpr std::size_t kEngineSampleBytes = 5 * 1024 * 1024;

std::string engineSampleSave(test::EngineStyle style);

}  // namespace vantor::bench
