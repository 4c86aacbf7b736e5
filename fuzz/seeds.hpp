#pragma once
// The seed cases of the fuzzer: journeys through every feature of the program on the demo game,
// some on savegames with missing, cut, extended or hostile files.

#include <string>
#include <vector>

#include "fuzz/fuzz_case.hpp"

namespace vantor::fuzz {

struct Seed {
    std::string name;  // the corpus file is "seed-" and this name
    FuzzCase fuzzCase;
};

std::vector<Seed> seedCases();

}  // namespace vantor::fuzz
