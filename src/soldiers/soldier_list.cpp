#include "soldiers/soldier_list.hpp"

namespace vantor {

FoundSoldier findSoldier(Savegame& game, ListPosition& position) {
    FoundSoldier found;
    for (;;) {
        SoldierSlot slot = game.soldierAt(position.index);
        if (slot.kind == SoldierSlot::Kind::empty) {
            const bool forward = position.browseDirection == BrowseDirection::forward;
            position.index += forward ? 1 : -1;
            if (position.index < 0) {
                // Back at the front after turning at the end: every place before the end is
                // empty, so there is no soldier to show.
                if (found.reachedEnd) {
                    position = ListPosition{};
                    return found;
                }
                ++found.beeps;
                position = ListPosition{};
            }
        } else if (slot.kind == SoldierSlot::Kind::end) {
            ++found.beeps;
            found.reachedEnd = true;
            position.index -= 1;
            position.browseDirection = BrowseDirection::backward;
            if (position.index < 0) {
                // The list ends at the first place: there is no soldier to show.
                position = ListPosition{};
                return found;
            }
        } else {
            found.soldier = std::move(slot.soldier);
            return found;
        }
    }
}

void stepForward(ListPosition& position) {
    position.browseDirection = BrowseDirection::forward;
    position.index += 1;
}

bool stepBackward(ListPosition& position) {
    position.browseDirection = BrowseDirection::backward;
    position.index -= 1;
    if (position.index >= 0) return false;
    position.index = 0;
    return true;
}

}  // namespace vantor
