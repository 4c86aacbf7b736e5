#pragma once
// The part of the write check that covers VANTOR.BAK: a run may make, for each savegame folder
// it entered, one new backup there, holding that savegame's game files byte for byte as they
// were when the run began (or as another program wrote them during the run, before the first
// write). Nothing else may appear in VANTOR.BAK, nothing there may change.

#include <set>
#include <string>
#include <vector>

#include "fuzz/write_ranges.hpp"

namespace vantor::fuzz {

// Takes the entries below VANTOR.BAK that are in `after` but not in `before` out of `after`
// and returns, one line each, how they break the rule above; none when they keep to it.
// `versions` are the earlier contents of files another program wrote during the run.
std::vector<std::string> takeNewBackups(const TreeSnapshot& before, TreeSnapshot& after,
                                        const std::set<std::string>& savegameFolders,
                                        const FileVersions& versions = {});

}  // namespace vantor::fuzz
