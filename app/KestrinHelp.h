// Kestrin's tool tips: the help file beside the program, loaded at start, and the Help menu
// that switches tip mode.
#pragma once

#include "toolkit/TerminalInput.h"

namespace KestrinHelp {

// The name of the help file, which lies beside Kestrin.exe.
constexpr char FileName[] = "Kestrin.tips";

// The Help menu, last in the bar: Tool Tips (Ctrl+Y), ticked while tip mode is on. Then the
// help file for the open dialogs; a missing or damaged file is noted and help stays off.
void Open();
// Every event Kestrin sees goes to the tips.
void Event(TerminalInput::KeyCode code, char ch, TerminalInput::ModifierSet modifiers);

} // namespace KestrinHelp
