#include "quickedits/quick_edits.hpp"

namespace vantor {

// Entry points until the edits are built: they return to the main menu at once.
void setMoney(TextConsole&, SaveFolder&) {}
void shortenConstruction(TextConsole&, SaveFolder&) {}

}  // namespace vantor
