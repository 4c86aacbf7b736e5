#include "soldiers/auto_pass.hpp"

namespace vantor {

void startAutomaticPass(ListPosition& position, bool& autoPassActive) {
    autoPassActive = true;
    position = ListPosition{0, BrowseDirection::forward};
}

bool maximiseShownSoldier(SaveFolder& folder, ListPosition& position, EditValues values,
                          bool autoPassActive, const SoldierRecord& shown) {
    position.browseDirection = BrowseDirection::forward;
    if (!soldierAtKeyPress(folder, position.recordOffset, shown)) return false;
    if (!writeEdit(folder, position.recordOffset, shown, maximiseEdit(values))) return false;
    if (autoPassActive) position.recordOffset += kSoldierRecordSize;
    return true;
}

std::string nextKey(TextConsole& console, bool autoPassActive) {
    return autoPassActive ? console.pollKey() : console.waitKey();
}

}  // namespace vantor
