#pragma once
// The automatic pass on an engine save through the program on its pseudo-terminal, beside the
// DOS pass over as many soldiers.

#include <filesystem>

#include "editor_run.hpp"
#include "report.hpp"

namespace vantor::bench {

// Runs the soldier editor's automatic pass over the 5 MB engine save of engine_sample.hpp (250
// soldiers) in `folder`, and over the 250 soldiers of the benchmark's DOS game in `game`, each
// in a fresh copy and a session of its own, five times: the medians of their CPU per soldier,
// with the goal of at most twice the DOS pass's and the write check of the pass (timed alone,
// in turns with the sessions) for the engine save's.
void measureEnginePass(Report& report, const Options& options, const std::filesystem::path& folder,
                       const std::filesystem::path& game);

class WinePrefix;

// The same passes of vantor.exe under wine (--wine), in the prefix `wine`. The write check
// cannot be timed alone there (it is the program's code, not this benchmark's): the goal takes
// the program's open of the same save in the same session for it.
void measureEnginePassUnderWine(Report& report, const Options& options, const WinePrefix& wine,
                                const std::filesystem::path& folder,
                                const std::filesystem::path& game);

}  // namespace vantor::bench
