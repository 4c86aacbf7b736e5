#pragma once
// The list of bases in use and the question which one to edit.

#include "console/text_console.hpp"
#include "records/base_record.hpp"

namespace vantor {

// Lists the bases under their numbers 1..usedBaseCount and asks until a whole number in that
// range is entered; every other answer beeps and shows the list again. The caller makes sure
// that at least one base is in use.
int chooseBase(TextConsole& console, const UsedBases& bases);

// What the editor shows instead of the list when no base is in use (or BASE.DAT is too short
// to hold one): one line, then it waits for the space bar.
void showNoBaseMessage(TextConsole& console);

}  // namespace vantor
