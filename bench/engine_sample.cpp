#include "engine_sample.hpp"

#include <stdexcept>

#include "engine/engine_soldiers.hpp"
#include "soldiers/soldier_edits.hpp"

namespace vantor::bench {

std::string engineSampleSave(test::EngineStyle style) {
    test::EngineSaveSample sample = test::sampleEngineSave(style, false);
    sample.bases.resize(8, sample.bases[1]);
    for (auto& base : sample.bases) base.soldiers.resize(31, sample.bases[0].soldiers.front());
    sample.deadSoldiers.push_back(sample.deadSoldiers.front());
    sample.padToBytes = kEngineSampleBytes;
    return test::engineSaveBytes(sample);
}

std::vector<EngineSplice> automaticPassSplices(const EngineSave& save) {
    const SoldierChange best = maximiseEdit(EditValues{});
    const std::vector<EngineSoldierPlace> places = engineSoldierPlaces(save);
    std::vector<EngineSoldierChange> changes;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const EngineSoldier& soldier = engineSoldierAt(save, places[i]);
        changes.push_back(
            {static_cast<int>(i), engineSoldierValues(soldier, !places[i].base.has_value()), best});
    }
    EngineSoldierEdit edit = engineSoldierEdits(save, changes);
    if (edit.refusal != EngineSoldierRefusal::none)
        throw std::runtime_error("the automatic pass is refused on the sample save");
    return std::move(edit.splices);
}

}  // namespace vantor::bench
