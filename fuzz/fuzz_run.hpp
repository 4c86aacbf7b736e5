#pragma once
// One whole-program run of a fuzz case: a fresh game folder shaped by the case, the program
// from start-up on a scripted keyboard until it ends or its keys run out, then the check of
// every byte of the game folder tree.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_case.hpp"

namespace vantor::fuzz {

struct RunResult {
    enum class End { quit, keysRanOut, fatalError };
    End end = End::keysRanOut;
    std::optional<int> fatalCode;         // the report's code when the run ended in a fatal error
    int fatalSourceLine = 0;              // and its "pgm-ctr"
    std::set<std::string> entered;        // the savegame folders the program was in
    std::vector<std::string> violations;  // writeViolations of the run; empty when it kept
    std::vector<std::string> changed;     // the entries of the tree that differ afterwards,
                                          // the new backups in VANTOR.BAK left out
    std::set<std::string> backedUp;       // the savegame folders the run made a backup of
};

// Runs the case in a new temporary folder, removed again before it returns. Any exception
// other than the end of the keys or a fatal error comes through: that is a fault.
RunResult runFuzzCase(const FuzzCase& fuzzCase);

}  // namespace vantor::fuzz
