#pragma once
// The game folder every benchmark run starts in: the demo game, with a SOLDIER.DAT of 250
// soldiers in savegame 1.

#include <filesystem>
#include <string>

namespace vantor::bench {

inline constexpr int kSoldierCount = 250;

// The name of soldier n (1..250) as the soldier screen shows it after "Soldat: ".
std::string soldierName(int n);

// Writes the game folder at `folder` afresh, removing what was there.
void writeBenchGame(const std::filesystem::path& folder);

}  // namespace vantor::bench
