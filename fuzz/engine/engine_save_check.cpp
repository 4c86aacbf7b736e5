#include "fuzz/engine/engine_save_check.hpp"

#include <stdexcept>

#include "records/engine_edits.hpp"
#include "records/engine_ids.hpp"

namespace vantor::fuzz {

namespace {

std::optional<EngineSave> reopened(const EngineSave& save, const std::vector<EngineSplice>& splices,
                                   std::string& failure, const char* edit) {
    EngineSaveOpen again = EngineSave::open(applySplices(save.bytes(), splices));
    if (!again.save) failure = std::string(edit) + ": the edited file no longer opens";
    if (again.save && again.save->bases().size() != save.bases().size()) {
        failure = std::string(edit) + ": the edited file has other bases";
    }
    return std::move(again.save);
}

std::string checkEdits(const EngineSave& save, std::string_view bytes) {
    std::string failure;
    if (auto money = reopened(save, moneyEdit(save, 500000000), failure, "money")) {
        if (money->money().value != "500000000") return "money: not set";
    }
    if (auto built = reopened(save, constructionEdit(save), failure, "construction")) {
        for (std::size_t b = 0; b < save.bases().size(); ++b) {
            const auto& before = save.bases()[b].facilities;
            const auto& after = built->bases()[b].facilities;
            if (before.size() != after.size()) return "construction: facilities lost";
            for (std::size_t f = 0; f < before.size(); ++f) {
                const std::int64_t expected = before[f].buildTime >= 2 ? 1 : before[f].buildTime;
                if (after[f].buildTime != expected || after[f].x != before[f].x ||
                    after[f].type != before[f].type) {
                    return "construction: a facility changed otherwise";
                }
            }
        }
    }
    for (std::size_t b = 0; b < save.bases().size() && failure.empty(); ++b) {
        const EngineBase& base = save.bases()[b];
        if (base.facilities.empty()) continue;
        const std::vector<EngineSplice> layout =
            sequenceEdit(save.bytes(), base.facilityList, {0},
                         {{{"type", "STR_AIR_LOCK"}, {"x", "1"}, {"y", "2"}}});
        auto laid = reopened(save, layout, failure, "layout");
        if (!laid) break;
        const auto& after = laid->bases()[b].facilities;
        if (after.size() != base.facilities.size() || after.back().type != "STR_AIR_LOCK" ||
            after.back().y != 2) {
            return "layout: not the facilities asked for";
        }
        for (std::size_t f = 1; f < base.facilities.size(); ++f) {
            if (after[f - 1].type != base.facilities[f].type) return "layout: a kept entry changed";
        }
    }
    for (std::size_t b = 0; b < save.bases().size() && failure.empty(); ++b) {
        if (!save.bases()[b].items) continue;
        std::vector<std::pair<std::string, std::int64_t>> counts;
        for (int item = 1; item <= 90; ++item) {
            const auto byte =
                static_cast<unsigned char>(bytes[static_cast<std::size_t>(item) % bytes.size()]);
            counts.emplace_back(engineItemId(item), (byte + item) % 4);
        }
        auto stored = reopened(save, *storeEdit(save, b, counts), failure, "store");
        if (!stored) break;
        for (const auto& [id, count] : counts) {
            if (stored->itemCount(b, id) != count) return "store: " + id + " not as set";
        }
        for (const EngineMapEntry& entry : save.bases()[b].items->entries) {
            if (engineItemOf(entry.key.value)) continue;
            if (stored->itemCount(b, entry.key.value) != save.itemCount(b, entry.key.value)) {
                return "store: an id the store does not list changed";
            }
        }
    }
    return failure;
}

}  // namespace

std::string checkEngineSave(std::string_view bytes) {
    (void)readEngineHeader(bytes.substr(0, kEngineHeaderMaxBytes));
    EngineSaveOpen open = EngineSave::open(std::string(bytes));
    if (!open.save) return open.refusal == EngineRefusal::none ? "refused without a reason" : "";
    if (open.refusal != EngineRefusal::none) return "opened and refused";
    try {
        return checkEdits(*open.save, bytes);
    } catch (const std::logic_error& fault) {
        return std::string("an edit failed: ") + fault.what();
    }
}

}  // namespace vantor::fuzz
