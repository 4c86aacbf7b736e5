#include "soldiers/auto_pass.hpp"

namespace vantor {

void startAutomaticPass(ListPosition& position, bool& autoPassActive) {
    autoPassActive = true;
    position = ListPosition{0, BrowseDirection::forward};
}

bool maximiseShownSoldier(SaveFolder& folder, ListPosition& position, EditValues values,
                          bool autoPassActive) {
    position.browseDirection = BrowseDirection::forward;
    if (!soldierAtKeyPress(folder, position.recordOffset)) return false;
    writeEdit(folder, position.recordOffset, maximiseEdit(values));
    if (autoPassActive) position.recordOffset += kSoldierRecordSize;
    return true;
}

std::string nextKey(TextConsole& console, bool autoPassActive) {
    return autoPassActive ? console.pollKey() : console.waitKey();
}

}  // namespace vantor
