#include "soldiers/soldier_list.hpp"

namespace vantor {

FoundSoldier findSoldier(SaveFolder& folder, ListPosition& position) {
    FoundSoldier found;
    for (;;) {
        std::optional<SoldierRecord> record = readSoldierRecord(folder, position.recordOffset);
        const SoldierKind kind = kindOf(record);
        if (kind == SoldierKind::emptySlot) {
            const bool forward = position.browseDirection == BrowseDirection::forward;
            position.recordOffset += forward ? kSoldierRecordSize : -kSoldierRecordSize;
            if (position.recordOffset < 0) {
                // Back at the front after turning at the end: every record before the end is an
                // empty slot, so there is no soldier to show.
                if (found.reachedEnd) {
                    position = ListPosition{};
                    return found;
                }
                ++found.beeps;
                position = ListPosition{};
            }
        } else if (endsTheList(kind)) {
            ++found.beeps;
            found.reachedEnd = true;
            position.recordOffset -= kSoldierRecordSize;
            position.browseDirection = BrowseDirection::backward;
            if (position.recordOffset < 0) {
                // The list ends at the first record: there is no soldier to show.
                position = ListPosition{};
                return found;
            }
        } else {
            found.soldier = std::move(record);
            return found;
        }
    }
}

void stepForward(ListPosition& position) {
    position.browseDirection = BrowseDirection::forward;
    position.recordOffset += kSoldierRecordSize;
}

bool stepBackward(ListPosition& position) {
    position.browseDirection = BrowseDirection::backward;
    position.recordOffset -= kSoldierRecordSize;
    if (position.recordOffset >= 0) return false;
    position.recordOffset = 0;
    return true;
}

}  // namespace vantor
