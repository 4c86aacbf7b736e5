#include "soldiers/auto_pass.hpp"

namespace vantor {

void startAutomaticPass(ListPosition& position, bool& autoPassActive) {
    autoPassActive = true;
    position = ListPosition{0, BrowseDirection::forward};
}

WriteOutcome maximiseShownSoldier(SaveFolder& folder, ListPosition& position, EditValues values,
                                  bool autoPassActive, const SoldierRecord& shown) {
    position.browseDirection = BrowseDirection::forward;
    if (!soldierAtKeyPress(folder, position.recordOffset, shown)) {
        return WriteOutcome::changedByOther();
    }
    WriteOutcome outcome = writeEdit(folder, position.recordOffset, shown, maximiseEdit(values));
    if (outcome && autoPassActive) position.recordOffset += kSoldierRecordSize;
    return outcome;
}

std::string nextKey(TextConsole& console, bool autoPassActive) {
    return autoPassActive ? console.pollKey() : console.waitKey();
}

}  // namespace vantor
