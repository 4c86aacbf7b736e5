#include "soldiers/soldier_editor.hpp"

namespace vantor {

void runSoldierEditor(TextConsole&, SaveFolder&, const EditorSettings&, bool&) {}

}  // namespace vantor
