#include "soldiers/auto_pass.hpp"

namespace vantor {

void automaticPass(ListPosition& position, bool& autoPassActive) {
    autoPassActive = true;
    position = ListPosition{0, BrowseDirection::forward};
}

bool maximiseShownSoldier(SaveFolder& file, ListPosition& position, EditValues values,
                          bool autoPassActive) {
    position.browseDirection = BrowseDirection::forward;
    if (!soldierAtKeyPress(file, position.recordOffset)) return false;
    writeEdit(file, position.recordOffset, maximiseSoldier(values));
    if (autoPassActive) position.recordOffset += kSoldierRecordSize;
    return true;
}

std::string nextKey(TextConsole& console, bool autoPassActive) {
    return autoPassActive ? console.pollKey() : console.waitKey();
}

}  // namespace vantor
