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
    // A soldier the file cannot take the edit for is passed over once it was said, where
    // trying them again would only be refused again; after another program's change the
    // same place is tried on what the file holds now.
    const bool passedOver = outcome.kind == WriteOutcome::Kind::refused;
    if ((outcome || passedOver) && autoPassActive) position.index += 1;
    return outcome;
}

std::string nextKey(TextConsole& console, bool autoPassActive) {
    return autoPassActive ? console.pollKey() : console.waitKey();
}

}  // namespace vantor
