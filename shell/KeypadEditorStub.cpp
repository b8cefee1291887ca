// Temporary stand-in for the keypad editor's line-number flag while the dispatch is built on
// its own branch. Deleted when the dispatch is merged.
#include "shell/KeypadEditor.h"

namespace KeypadEditor {

bool LineMode = false;

} // namespace KeypadEditor
