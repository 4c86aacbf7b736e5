#pragma once
// The store editor's first screen: the bases in use, listed by number, and the prompt for the
// one whose store is to be edited.

#include <optional>

#include "console/text_console.hpp"
#include "records/base_record.hpp"

namespace vantor {

// Shows the list of `bases` and asks for a base number until it gets one of 1..usedBaseCount;
// any other entry, a number with a fraction included, beeps and shows the screen anew. With
// no base in use there is nothing to choose: a message says so, waits for SPACE, and nothing
// is returned.
std::optional<int> chooseStoreBase(TextConsole& console, const UsedBases& bases);

}  // namespace vantor
