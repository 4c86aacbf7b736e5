// Writes the fuzzer's seed corpus, one file "seed-NAME" per seed case (seeds.hpp).
//
// usage: vantor-fuzz-seeds FOLDER

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_case.hpp"
#include "fuzz/seeds.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: vantor-fuzz-seeds FOLDER\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // Missing parent folders are made too, and an existing folder is no error, so the corpus can
    // be written again into the same place; files of other names in it stay.
    std::filesystem::create_directories(folder);
    for (const auto& seed : vantor::fuzz::seedCases()) {
        const std::string bytes = vantor::fuzz::encodeFuzzCase(seed.fuzzCase);
        // Binary mode keeps line-end bytes as encoded. Truncating replaces an earlier file of that
        // name, so two seeds sharing a name would leave only the later one.
        std::ofstream out(folder / ("seed-" + seed.name), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "vantor-fuzz-seeds: cannot write %s\n", seed.name.c_str());
            return 1;
        }
    }
    return 0;
}
