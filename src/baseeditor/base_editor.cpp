#include "baseeditor/base_editor.hpp"

namespace vantor {

void runBaseEditor(TextConsole&, SaveFolder&) {}

}  // namespace vantor
