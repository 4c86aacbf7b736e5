#pragma once
// What the backup before the first write into a savegame adds to that write, on the game's
// real file sizes (the bench game: 250 soldiers, eight bases).

#include <filesystem>

#include "editor_run.hpp"
#include "report.hpp"

namespace vantor::bench {

// The median time of a first write with the backup guard, less the same write without it.
void measureBackupCost(Report& report, const Options& options, const std::filesystem::path& game);

}  // namespace vantor::bench
