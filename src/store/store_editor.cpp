#include "store/store_editor.hpp"

namespace vantor {

void runStoreEditor(TextConsole&, SaveFolder&) {}

}  // namespace vantor
