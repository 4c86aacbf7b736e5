#include "soldiers/auto_pass.hpp"

namespace vantor {

void startAutomaticPass(ListPosition& position, bool& autoPassActive) {
    autoPassActive = true;
    position = ListPosition{0, BrowseDirection::forward};
}

WriteOutcome maximiseShownSoldier(Savegame& game, ListPosition& position, EditValues values,
                                  bool autoPassActive, const SoldierValues& shown) {
    position.browseDirection = BrowseDirection::forward;
    WriteOutcome outcome = game.changeSoldier(position.index, shown, maximiseEdit(values));
    if (outcome && autoPassActive) position.index += 1;
    return outcome;
}

std::string nextKey(TextConsole& console, bool autoPassActive) {
    return autoPassActive ? console.pollKey() : console.waitKey();
}

}  // namespace vantor
