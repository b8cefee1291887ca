// Macro steps of items, keys and menu commands: made from the engine's state and replayed.
#include "dialogs/Dial.h"

namespace Dial {

void MakeItemEvent(DialogRecord*, std::int16_t, DialDef::MacroEntry&, bool) {}

void PlayItemEvent(DialogRecord*, DialDef::MacroEntry&, bool) {}

void PlayItemEvents(DialogRecord*, DialDef::MacroEntry*, std::int32_t) {}

void RestoreStartValues(DialogRecord*) {}

} // namespace Dial
