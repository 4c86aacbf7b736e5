#include "engine_sample.hpp"

namespace vantor::bench {

std::string engineSampleSave(test::EngineStyle style) {
    test::EngineSaveSample sample = test::sampleEngineSave(style, false);
    sample.bases.resize(8, sample.bases[1]);
    for (auto& base : sample.bases) base.soldiers.resize(31, sample.bases[0].soldiers.front());
    sample.deadSoldiers.push_back(sample.deadSoldiers.front());
    sample.padToBytes = kEngineSampleBytes;
    return test::engineSaveBytes(sample);
}

}  // namespace vantor::bench
