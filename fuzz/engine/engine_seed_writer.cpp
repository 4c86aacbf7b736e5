// Writes the engine fuzzer's seeds: the generated saves in both styles, LF and CRLF.
//   vantor-engine-fuzz-seeds FOLDER

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/engine_save_writer.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vantor-engine-fuzz-seeds FOLDER\n");
        return 2;
    }
    using vantor::test::EngineStyle;
    std::filesystem::create_directories(argv[1]);
    int number = 0;
    for (EngineStyle style : {EngineStyle::classic, EngineStyle::extended}) {
        for (bool crlf : {false, true}) {
            vantor::test::EngineSaveSample sample = vantor::test::sampleEngineSave(style, crlf);
            // Small enough for the fuzzer's input bound.
            sample.bases.resize(1);
            sample.bases[0].soldiers.resize(1);
            sample.deadSoldiers.clear();
            std::ofstream(std::filesystem::path(argv[1]) / ("seed-" + std::to_string(++number)),
                          std::ios::binary)
                << vantor::test::engineSaveBytes(sample);
        }
    }
    return 0;
}
