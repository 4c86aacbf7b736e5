/*
 * Puts one input through the engine save code in two ways: checkEngineSave edits it in memory, and
 * checkEngineSavegame writes it to a file and drives a Savegame over it. In both, an input refused
 * with a reason is a good result, while one that opens must take each edit and read back as the
 * edit meant. The answer is an empty string when nothing is wrong, otherwise a line naming a
 * fault. Faults thrown as std::logic_error are turned into such a line too.
 */
#include "fuzz/engine/engine_save_check.hpp"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/engine_edits.hpp"
#include "engine/engine_ids.hpp"
#include "engine/engine_layouts.hpp"
#include "engine/engine_savegame.hpp"
#include "engine/engine_soldiers.hpp"
#include "fatal/fatal_error.hpp"
#include "quickedits/quick_edits.hpp"
#include "soldiers/soldier_edits.hpp"

namespace vantor::fuzz {

namespace {

// The save an edit makes, as the write check reads it back: nothing where the check refuses
// the edit (then nothing would be written), which `everyEditMade` counts as a failure.
std::optional<EngineSave> reopened(const EngineSave& save, const std::vector<EngineSplice>& splices,
                                   std::string& failure, const char* edit, bool everyEditMade) {
    // Without everyEditMade a refusal leaves `failure` alone, so the caller passes over that edit
    // without reporting anything.
    std::optional<EngineSave> again = engineEditedSave(save, splices);
    if (!again) {
        if (everyEditMade) failure = std::string(edit) + ": refused by the write check";
        return std::nullopt;
    }
    // What the check lets through must read as the edit meant it.
    if (EngineSave::open(again->bytes()).refusal != EngineRefusal::none) {
        // The save is still returned after this, so the caller's own comparison may answer with a
        // more exact message; if it does not, the text stays in `failure`, which stops the later
        // loops and is returned at the end.
        failure = std::string(edit) + ": the edited file no longer opens";
    }
    if (again->bases().size() != save.bases().size()) {
        failure = std::string(edit) + ": the edited file has other bases";
    }
    return again;
}

// Each edit starts from `save`, not from the result of the one before, so a fault belongs to the
// edit it names.
std::string checkEdits(const EngineSave& save, std::string_view bytes, bool everyEditMade) {
    std::string failure;
    if (auto money =
            reopened(save, moneyEdit(save, kQuickMoney), failure, "money", everyEditMade)) {
        // The value is compared as text: another spelling of the same number would count as a
        // fault.
        if (money->money().value != "500000000") return "money: not set";
    }
    if (auto built = reopened(save, constructionEdit(save, shortenedConstruction), failure,
                              "construction", everyEditMade)) {
        for (std::size_t b = 0; b < save.bases().size(); ++b) {
            const auto& before = save.bases()[b].facilities;
            const auto& after = built->bases()[b].facilities;
            if (before.size() != after.size()) return "construction: facilities lost";
            for (std::size_t f = 0; f < before.size(); ++f) {
                // Only build times of 2 or more are shortened: 7 becomes 1, while 1 and 0 stay as
                // they are.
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
        // Takes out entry 0 and appends an air lock, so the number of facilities stays the same:
        // A, B, C must become B, C, air lock.
        const std::vector<EngineSplice> layout =
            sequenceEdit(save.bytes(), base.facilityList, {0},
                         {{{"type", "STR_AIR_LOCK"}, {"x", "1"}, {"y", "2"}}});
        auto laid = reopened(save, layout, failure, "layout", everyEditMade);
        if (!laid) break;
        const auto& after = laid->bases()[b].facilities;
        if (after.size() != base.facilities.size() || after.back().type != "STR_AIR_LOCK" ||
            after.back().y != 2) {
            return "layout: not the facilities asked for";
        }
        // With the first entry gone, each kept one has moved down by one place, so old entry f is
        // looked for at f - 1.
        for (std::size_t f = 1; f < base.facilities.size(); ++f) {
            if (after[f - 1].type != base.facilities[f].type) return "layout: a kept entry changed";
        }
    }
    for (std::size_t b = 0; b < save.bases().size() && failure.empty(); ++b) {
        if (!save.bases()[b].items) continue;
        // Counts from the input's bytes, then every count 0: the store emptied of what the
        // editor lists.
        for (bool emptied : {false, true}) {
            std::vector<std::pair<std::string, std::int64_t>> counts;
            for (int item = 1; item <= 90; ++item) {
                // The modulo wraps the index when the input has fewer bytes than there are items.
                // The counts lie between 0 and 3, so zero and non-zero ones mix (byte 97 with item
                // 2 gives 99 % 4 = 3), and the same input gives the same counts again.
                const auto byte = static_cast<unsigned char>(
                    bytes[static_cast<std::size_t>(item) % bytes.size()]);
                counts.emplace_back(engineItemId(item), emptied ? 0 : (byte + item) % 4);
            }
            auto stored =
                reopened(save, *storeEdit(save, b, counts), failure, "store", everyEditMade);
            // Leaves only the loop over the two sets of counts; the next base is still tried
            // unless a failure was noted.
            if (!stored) break;
            for (const auto& [id, count] : counts) {
                if (stored->itemCount(b, id) != count) return "store: " + id + " not as set";
            }
            // Ids that engineItemOf does not know must keep their count in both passes, even in
            // the one that sets every listed item to 0.
            for (const EngineMapEntry& entry : save.bases()[b].items->entries) {
                if (engineItemOf(entry.key.value)) continue;
                if (stored->itemCount(b, entry.key.value) != save.itemCount(b, entry.key.value)) {
                    return "store: an id the store does not list changed";
                }
            }
        }
    }
    // Every base's layout with its first facility of one cell cleared: refused, or just that.
    for (std::size_t b = 0; b < save.bases().size() && failure.empty(); ++b) {
        const BaseLayout shown = engineBaseLayout(save, b);
        // When no cell qualifies, `edited` stays equal to `shown`, and the edit must then leave
        // the layout as it is.
        BaseLayout edited = shown;
        for (int cell = 1; cell <= kCells; ++cell) {
            if (codeOf(edited, cell) >= kEngineSubPenCode) continue;
            codeOf(edited, cell) = kEmptyCellCode;
            daysOf(edited, cell) = kEmptyCellDays;
            break;
        }
        const EngineLayoutEdit edit = engineLayoutEdit(save, b, shown, edited);
        // A refusal by the layout editor itself is accepted even with everyEditMade; only a
        // refusal by the write check after it counts as a failure.
        if (edit.refusal != EngineLayoutRefusal::none) continue;
        auto laid = reopened(save, edit.splices, failure, "layout editor", everyEditMade);
        if (!laid) break;
        if (engineBaseLayout(*laid, b) != edited) return "layout editor: not the layout asked for";
    }
    // The automatic pass over every soldier: refused, or every one alive with the best values.
    if (failure.empty()) {
        // What the automatic pass sets on every soldier: the highest values the editor allows.
        const SoldierChange best = maximiseEdit(EditValues{});
        std::vector<EngineSoldierChange> pass;
        // The slots are read until the first that holds no soldier, so an entry's place in `pass`
        // is also its soldier's index, which the comparison below relies on.
        for (int i = 0; engineSoldierSlot(save, i).kind == SoldierSlot::Kind::soldier; ++i) {
            pass.push_back({i, engineSoldierSlot(save, i).soldier, best});
        }
        const EngineSoldierEdit edit = engineSoldierEdits(save, pass);
        if (edit.refusal == EngineSoldierRefusal::none) {
            auto passed = reopened(save, edit.splices, failure, "automatic pass", everyEditMade);
            if (passed) {
                for (int i = 0; i < static_cast<int>(pass.size()); ++i) {
                    const SoldierSlot slot = engineSoldierSlot(*passed, i);
                    if (slot.kind != SoldierSlot::Kind::soldier || slot.soldier.dead ||
                        slot.soldier.rank != kHighestRank ||
                        slot.soldier.msSkill != kMaxStatValue) {
                        return "automatic pass: a soldier not at the best values";
                    }
                }
            }
        }
    }
    return failure;
}

}  // namespace

// The header reader runs on its own first and its result is dropped: it has to cope with whatever
// bytes come, and substr shortens the range for an input smaller than the limit.
std::string checkEngineSave(std::string_view bytes, bool everyEditMade) {
    (void)readEngineHeader(bytes.substr(0, kEngineHeaderMaxBytes));
    EngineSaveOpen open = EngineSave::open(std::string(bytes));
    // Exactly one of the two must be present, a save or a reason for refusing it; both together or
    // neither is a fault.
    if (!open.save) return open.refusal == EngineRefusal::none ? "refused without a reason" : "";
    if (open.refusal != EngineRefusal::none) return "opened and refused";
    try {
        // Standard exceptions such as std::out_of_range derive from logic_error and are reported
        // as failures; an exception of another kind goes on to the caller.
        return checkEdits(*open.save, bytes, everyEditMade);
    } catch (const std::logic_error& fault) {
        return std::string("an edit failed: ") + fault.what();
    }
}

namespace {

// The binary mode keeps line ends as they are, which the byte comparisons need. A file that cannot
// be opened reads as empty.
std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Unlike in checkEdits, the edits here build on each other in one file: money, construction, each
// base's store, then the soldiers.
std::string checkThrough(Savegame& savegame, const std::filesystem::path& path) {
    if (!savegame.setMoney(kQuickMoney)) return "money: not written";
    // Read from the disk again instead of asking `savegame`, so that what was really written is
    // tested.
    EngineSaveOpen after = EngineSave::open(fileBytes(path));
    if (!after.save) return "money: the written file no longer opens";
    if (after.save->money().value != "500000000") return "money: not set";
    // Only the success of the write is tested here; checkEdits compares the facilities themselves.
    if (!savegame.setConstructionDays(shortenedConstruction)) return "construction: not written";
    const std::vector<std::string> bases = savegame.openBases();
    // Savegame counts bases from 1, the opened save from 0, hence the base - 1 below.
    for (int base = 1; base <= static_cast<int>(bases.size()); ++base) {
        const StoreQuantities shown = savegame.store(base);
        StoreQuantities edited = shown;
        // Both entries are certain to differ from what was shown: the first goes from 0 to 3 or
        // from any other count to 0, the last goes up by one (12 to 13), or from 65535 to 1 so
        // that it stays within 16 bits.
        edited[0] = shown[0] == 0 ? 3 : 0;
        edited[89] = shown[89] + 1 > 65535 ? 1 : shown[89] + 1;
        if (!after.save->bases()[static_cast<std::size_t>(base - 1)].items) continue;
        // Kept so that a refused write can be shown to have left each byte alone.
        const std::string before = fileBytes(path);
        const WriteOutcome stored = savegame.writeStore(base, shown, edited);
        // A store in a form the splices cannot take is refused, and the file stays as it was.
        if (stored.kind == WriteOutcome::Kind::refused) {
            if (fileBytes(path) != before) return "store: refused, yet the file changed";
            continue;
        }
        if (!stored) return "store: not written";
        // The whole store is compared, so a change to a quantity that was not edited is found as
        // well.
        if (savegame.store(base) != edited) return "store: not read back as written";
    }
    savegame.endEditing();
    // The automatic pass as the soldier editor makes it: the changes held, the list shown as
    // they make it, then one write; what the file holds then is that list.
    savegame.openSoldiers();
    const SoldierChange best = maximiseEdit(EditValues{});
    bool refused = false;
    // Ends as the number of soldiers tried, including a refused one: three changes taken give 3, a
    // refusal at the second gives 2.
    int index = 0;
    for (; !refused; ++index) {
        const SoldierSlot slot = savegame.soldierAt(index);
        if (slot.kind != SoldierSlot::Kind::soldier) break;
        const WriteOutcome outcome = savegame.changeSoldier(index, slot.soldier, best);
        if (outcome.kind == WriteOutcome::Kind::refused)
            refused = true;
        else if (!outcome)
            return "automatic pass: a change not taken";
    }
    // Has to be collected before makeDurable, as it is the list shown while the changes are only
    // held, against which the written list is compared.
    std::vector<SoldierValues> held;
    for (int i = 0; i < index; ++i) held.push_back(savegame.soldierAt(i).soldier);
    const WriteOutcome passed = savegame.makeDurable();
    // A refusal is an allowed outcome of the write too; any other failure is not.
    if (!passed && passed.kind != WriteOutcome::Kind::refused) return "automatic pass: not written";
    if (passed && !refused) {
        for (int i = 0; i < index; ++i) {
            const SoldierSlot slot = savegame.soldierAt(i);
            if (slot.kind != SoldierSlot::Kind::soldier ||
                !(slot.soldier == held[static_cast<std::size_t>(i)])) {
                return "automatic pass: the file's list is not the list the pass showed";
            }
        }
    }
    savegame.endEditing();
    // Tested whether the pass was written or refused: the file must be one that opens in either
    // case.
    return EngineSave::open(fileBytes(path)).save ? "" : "the written file no longer opens";
}

}  // namespace

// `folder` must hold nothing else when this is called, since any other entry found at the end is
// reported as left behind. The save is removed again, so the folder can serve the next input.
std::string checkEngineSavegame(std::string_view bytes, const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / "fuzz.sav";
    // The stream is a temporary that ends with this statement, so the bytes are flushed and the
    // file closed before the folder is opened.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::string failure;
    try {
        // `saves` and `open` live only inside the try block, so both are destroyed before the
        // folder is listed below.
        SaveFolder saves(folder);
        EngineSavegameOpen open = openEngineSavegame(saves, "fuzz.sav");
        if (!open.savegame) {
            if (open.refusal == EngineRefusal::none) failure = "refused without a reason";
            // Replaces the message above if both apply. A refused save must keep its bytes
            // exactly.
            if (fileBytes(path) != bytes) failure = "a refused file changed";
        } else {
            failure = checkThrough(*open.savegame, path);
        }
    } catch (const FatalError& error) {
        failure = std::string("the program would end: ") + error.what();
    } catch (const std::logic_error& fault) {
        failure = std::string("an edit failed: ") + fault.what();
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // An earlier failure keeps its place; a file left behind is named only when nothing else
        // went wrong.
        if (entry.path().filename() != "fuzz.sav" && failure.empty()) {
            failure = "left beside the save: " + entry.path().filename().string();
        }
    }
    std::filesystem::remove(path);
    return failure;
}

}  // namespace vantor::fuzz
