#pragma once
// Paging through SOLDIER.DAT: which record the editor shows, found from the current position
// by passing over empty slots and turning back at the end of the list.

#include <cstdint>
#include <optional>

#include "records/soldier_kinds.hpp"
#include "records/soldier_record.hpp"
#include "savefolder/save_folder.hpp"

namespace vantor {

enum class BrowseDirection { forward, backward };

// Where the editor stands: recordOffset is always a multiple of 70 and never negative.
struct ListPosition {
    std::int64_t recordOffset = 0;
    BrowseDirection browseDirection = BrowseDirection::forward;
};

struct FoundSoldier {
    // The soldier to show, dead or alive; nothing when the file holds no soldier before the
    // end of its list (missing, empty, or only empty slots before the end).
    std::optional<SoldierRecord> soldier;
    int beeps = 0;            // refusals met on the way, each one tone
    bool reachedEnd = false;  // the end of the list was met, which ends an automatic pass
};

// Finds the soldier to show, starting at `position` and leaving it at the soldier found.
// Empty slots are passed over in the browse direction without a sound. The end of the list
// (past the end, end marker, nameless) beeps, steps back one record and turns backward, so the
// last soldier stays shown. Passing backwards over empty slots at the front never reads before
// byte 0: it beeps and goes forward from byte 0 to the first soldier. Only whole records are
// read.
FoundSoldier findSoldier(SaveFolder& folder, ListPosition& position);

// The right arrow: forward, one record on.
void stepForward(ListPosition& position);

// The left arrow: backward, one record back. On the record at byte 0 the position stays there
// and the result is true: the step is refused with a beep.
[[nodiscard]] bool stepBackward(ListPosition& position);

}  // namespace vantor
