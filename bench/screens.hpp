#pragma once
// The screens the benchmark drives, each as a test of the terminal's contents: true once the
// screen stands complete.

#include "editor_run.hpp"

namespace vantor::bench::screens {

bool selection(const VtScreen& s);
bool mainMenu(const VtScreen& s);
bool mainMenuAlone(const VtScreen& s);
bool armourPrompt(const VtScreen& s);
bool storeBaseChoice(const VtScreen& s);
bool storeScreen(const VtScreen& s);
ScreenTest storeSelected(int item);
bool baseList(const VtScreen& s);
bool baseCommandMode(const VtScreen& s);
bool facilityQuestion(const VtScreen& s);
ScreenTest editCursorOn(int cell);
bool exitReminder(const VtScreen& s);
ScreenTest soldier(int n);

}  // namespace vantor::bench::screens
