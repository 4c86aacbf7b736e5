#pragma once
// The screens the benchmark drives, each as a test of the terminal's contents: true once the
// screen stands complete.

#include "editor_run.hpp"

namespace vantor::bench::screens {

bool selection(const EmulatedTerminal& s);
bool mainMenu(const EmulatedTerminal& s);
bool mainMenuAlone(const EmulatedTerminal& s);
bool armourPrompt(const EmulatedTerminal& s);
bool storeBaseChoice(const EmulatedTerminal& s);
bool storeScreen(const EmulatedTerminal& s);
ScreenTest storeSelected(int item);
bool baseList(const EmulatedTerminal& s);
bool baseCommandMode(const EmulatedTerminal& s);
bool facilityQuestion(const EmulatedTerminal& s);
ScreenTest editCursorOn(int cell);
bool exitReminder(const EmulatedTerminal& s);
ScreenTest soldier(int n);
// The last line of a console window of the program's own (Windows) before it closes.
bool closeWindowPrompt(const EmulatedTerminal& s);

}  // namespace vantor::bench::screens
