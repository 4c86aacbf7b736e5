#include "records/engine_savegame.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "console/cp437.hpp"
#include "fatal/fatal_error.hpp"
#include "records/engine_edits.hpp"
#include "records/engine_ids.hpp"
#include "records/engine_layouts.hpp"
#include "records/engine_save.hpp"
#include "records/engine_soldiers.hpp"
#include "savefolder/whole_file.hpp"

namespace vantor {

namespace {

// The money the quick edit sets.
constexpr std::int64_t kQuickMoney = 500'000'000;
// The most a store quantity shows.
constexpr std::int64_t kMaxQuantity = 65'535;
// A base's name takes 16 places on every screen that shows it, as the game's own name field.
constexpr std::size_t kShownNameLength = 16;

// A name as the screens show it: in the console's code page (what it cannot draw as '?'), cut
// to its field.
std::string shownName(std::string_view utf8) {
    std::string shown = cp437::fromUtf8(utf8);
    if (shown.size() > kShownNameLength) shown.resize(kShownNameLength);
    return shown;
}

class EngineSavegame final : public Savegame {
  public:
    EngineSavegame(SaveFolder& folder, std::string fileName, FileStamp stamp, EngineSave save)
        : folder_(folder), fileName_(std::move(fileName)), stamp_(stamp), save_(std::move(save)) {}

    WriteOutcome setMoney() override {
        const EngineSave& save = current();
        return write(moneyEdit(save, kQuickMoney));
    }

    WriteOutcome shortenConstruction() override {
        const EngineSave& save = current();
        return write(constructionEdit(save));
    }

    std::vector<std::string> openBases() override {
        openedBases_.reset();
        const EngineSave& save = current();
        openedBases_ = baseNamesOf(save);
        std::vector<std::string> names;
        for (const EngineBase& base : save.bases()) names.push_back(shownName(base.name.value));
        return names;
    }

    std::string basesFileName() const override { return fileName_; }

    StoreQuantities store(int base) override { return quantities(current(), indexOf(base)); }

    WriteOutcome writeStore(int base, const StoreQuantities& shown,
                            const StoreQuantities& edited) override {
        const EngineSave& save = parsed();
        const std::size_t index = indexOf(base);
        // The screen was drawn from other values than the file held when last read.
        if (quantities(save, index) != shown) return WriteOutcome::changedByOther();
        std::vector<std::pair<std::string, std::int64_t>> counts;
        for (int item = 1; item <= kStoreItems; ++item) {
            const auto at = static_cast<std::size_t>(item - 1);
            if (edited[at] != shown[at]) counts.emplace_back(engineItemId(item), edited[at]);
        }
        if (counts.empty()) return WriteOutcome::written();
        std::optional<std::vector<EngineSplice>> splices = storeEdit(save, index, counts);
        if (!splices) {
            FatalError error(FatalError::kAccess, __LINE__, fileName_ + ": a base without items");
            error.stderrLine = fileName_ + ": base " + std::to_string(base) +
                               " has no list of items; nothing was written";
            throw error;
        }
        return write(std::move(*splices));
    }

    BaseLayout layout(int base) override {
        const EngineSave& save = current();
        return engineBaseLayout(save, indexOf(base));
    }

    bool marksUnknownFacilities() const override { return true; }

    WriteOutcome writeLayout(int base, const BaseLayout& shown, const BaseLayout& edited) override {
        const EngineSave& save = parsed();
        return layoutWrite(engineLayoutEdit(save, indexOf(base), shown, edited));
    }

    WriteOutcome copyLayout(int first, int last, const std::vector<BaseLayout>& shown,
                            const BaseLayout& edited) override {
        const EngineSave& save = parsed();
        const std::size_t from = indexOf(first);
        const std::size_t to = indexOf(last);
        if (from > to || shown.size() < to + 1) throw std::logic_error("no such bases to copy to");
        return layoutWrite(engineLayoutCopy(save, from, to, shown, edited));
    }

    void openSoldiers() override { shownSoldiers_.clear(); }
    std::string soldiersFileName() const override { return fileName_; }

    SoldierSlot soldierAt(int index) override {
        if (index < 0) throw std::logic_error("no soldier place " + std::to_string(index));
        SoldierSlot slot = engineSoldierSlot(current(), index);
        if (slot.kind == SoldierSlot::Kind::soldier) {
            // The list's own values (the name in UTF-8) for the change; the screen's name in
            // the console's code page.
            shownSoldiers_[index] = slot.soldier;
            slot.soldier.name = cp437::fromUtf8(slot.soldier.name);
        }
        return slot;
    }

    WriteOutcome changeSoldier(int index, const SoldierValues& shown,
                               const SoldierChange& change) override {
        const auto found = shownSoldiers_.find(index);
        if (found == shownSoldiers_.end()) throw std::logic_error("a soldier not shown");
        SoldierValues asShown = found->second;
        asShown.name = cp437::fromUtf8(asShown.name);
        if (asShown != shown) throw std::logic_error("another soldier than the one shown");
        const EngineSave& save = parsed();
        const EngineSoldierEdit edit = engineSoldierEdits(save, {{index, found->second, change}});
        switch (edit.refusal) {
            case EngineSoldierRefusal::none:
                break;
            case EngineSoldierRefusal::notAsShown:
                return WriteOutcome::changedByOther();
            case EngineSoldierRefusal::unwritable:
                return WriteOutcome::refused(WriteRefusal::unwritable);
        }
        WriteOutcome outcome = write(edit.splices);
        if (outcome) shownSoldiers_[index] = changedValues(found->second, change);
        return outcome;
    }

    // Every write is durable when it returns.
    void makeDurable() override {}
    void endEditing() override { openedBases_.reset(); }

  private:
    std::size_t indexOf(int base) {
        if (base < 1 || static_cast<std::size_t>(base) > parsed().bases().size()) {
            throw std::out_of_range("no base " + std::to_string(base));
        }
        return static_cast<std::size_t>(base - 1);
    }

    static std::vector<std::string> baseNamesOf(const EngineSave& save) {
        std::vector<std::string> names;
        for (const EngineBase& base : save.bases()) names.push_back(base.name.value);
        return names;
    }

    static StoreQuantities quantities(const EngineSave& save, std::size_t index) {
        StoreQuantities counts{};
        for (int item = 1; item <= kStoreItems; ++item) {
            counts[static_cast<std::size_t>(item - 1)] = std::clamp<std::int64_t>(
                save.itemCount(index, engineItemId(item)), 0, kMaxQuantity);
        }
        return counts;
    }

    // A layout's splices written, or the outcome of their refusal.
    WriteOutcome layoutWrite(const EngineLayoutEdit& edit) {
        switch (edit.refusal) {
            case EngineLayoutRefusal::none:
                break;
            case EngineLayoutRefusal::notAsShown:
                return WriteOutcome::changedByOther();
            case EngineLayoutRefusal::unknownFacility:
                return WriteOutcome::refused(WriteRefusal::unknownFacility);
            case EngineLayoutRefusal::tooFewSubPens:
                return WriteOutcome::refused(WriteRefusal::tooFewSubPens);
            case EngineLayoutRefusal::unwritable:
                return WriteOutcome::refused(WriteRefusal::unwritable);
        }
        return write(edit.splices);
    }

    // The save as last read or written, read from its bytes again after a write.
    const EngineSave& parsed() {
        if (!save_) {
            EngineSaveOpen reopened = EngineSave::open(std::move(written_));
            if (!reopened.save) {
                FatalError error(FatalError::kAccess, __LINE__, fileName_ + " unreadable");
                error.stderrLine = fileName_ + " cannot be read after its edit";
                throw error;
            }
            save_ = std::move(reopened.save);
        }
        return *save_;
    }

    // The save as the file holds it now: read again when it is no longer the file last read
    // or written. A file that cannot be edited now (another program made it too large, no save,
    // or took it away), or whose bases are no longer the list an editor works on (their numbers
    // would name other bases), leaves the last reading in place, and the next write finds the
    // file changed.
    const EngineSave& current() {
        const std::optional<FileStamp> now = stampOf(folder_, fileName_);
        // Unchanged, or gone or no plain file now: then the last reading stays, and a write
        // finds the file changed by another program.
        if (!now || *now == stamp_) return parsed();
        WholeFileRead read = readWholeFile(folder_, fileName_, kEngineSaveMaxBytes);
        if (!read.tooLarge) {
            EngineSaveOpen reopened = EngineSave::open(std::move(read.bytes));
            if (reopened.save && (!openedBases_ || baseNamesOf(*reopened.save) == *openedBases_)) {
                save_ = std::move(reopened.save);
                written_.clear();
                stamp_ = read.stamp;
            }
        }
        return parsed();
    }

    WriteOutcome write(std::vector<EngineSplice> splices) {
        if (splices.empty()) return WriteOutcome::written();
        const EngineSave& save = parsed();
        std::string bytes = applySplices(save.bytes(), std::move(splices));
        if (bytes == save.bytes()) return WriteOutcome::written();
        FileStamp stamp;
        WriteOutcome outcome = replaceWholeFile(folder_, fileName_, save.bytes(), bytes, &stamp);
        if (!outcome) return outcome;
        // Parsed again only when next needed: the write's cost stays that of the file's bytes.
        save_.reset();
        written_ = std::move(bytes);
        stamp_ = stamp;
        return outcome;
    }

    SaveFolder& folder_;
    std::string fileName_;
    FileStamp stamp_;
    std::optional<EngineSave> save_;
    std::string written_;  // the bytes last written while save_ is not parsed from them yet
    // The bases' names (as stored) from openBases() until endEditing().
    std::optional<std::vector<std::string>> openedBases_;
    // What soldierAt last returned for each place, the name in UTF-8, since openSoldiers().
    std::map<int, SoldierValues> shownSoldiers_;
};

}  // namespace

EngineSavegameOpen openEngineSavegame(SaveFolder& folder, std::string_view fileName) {
    WholeFileRead read = readWholeFile(folder, fileName, kEngineSaveMaxBytes);
    if (read.tooLarge) return {EngineRefusal::tooLarge, nullptr};
    EngineSaveOpen opened = EngineSave::open(std::move(read.bytes));
    if (!opened.save) return {opened.refusal, nullptr};
    return {EngineRefusal::none,
            std::make_unique<EngineSavegame>(folder, std::string(fileName), read.stamp,
                                             std::move(*opened.save))};
}

}  // namespace vantor
