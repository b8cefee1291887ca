// Tool-tip help for dialog items: tips loaded from a help file, shown in a small "Help" window
// beside the mouse while tip mode is on; with Control held, the item under the mouse.
#pragma once

#include <cstdint>

#include "dialogs/DialDef.h"
#include "runtime/OpenArray.h"
#include "toolkit/TerminalInput.h"

namespace HelpFile {

void Init();

// The tips of at most this many lines are kept; the next one stops the reading.
constexpr std::int32_t MaxTips = 2000;

// Reads the help file and gives its tips to the items of the open dialogs. Every failure
// shows one note and answers FALSE, leaving the tips of an earlier load in their items; the
// loaded flag is then FALSE.
bool Load(ConstCharArray name);
// One event the application sees (the character and modifiers are not used): null events
// show, move and time out the tip; every other code but 1 and 52 to 54 hides it. Nothing
// while tip mode is off.
void Event(TerminalInput::KeyCode code, char ch, TerminalInput::ModifierSet modifiers);
// Switches tip mode and the help cursor; switched off, the tip is hidden.
void ToggleTips();
bool TipsOn();
bool IsLoaded();
// Hides the Help window and forgets the mouse point, dialog and item.
void HideTip();

// Start-chain reset: tip mode, loaded and control state off, texts "empty", font "Arial".
void Reset();
// Deletes the tips and their buffer, closes the Help window, switches the help cursor off.
void Close();

// The texts the Help window shows, and the Help dialog (open once a file was loaded or a tip
// shown), for those who look at the tip.
const char* TipTitle();
const char* TipText();
DialDef::DialogRecord* HelpDialog();
// The size of tip row (0 the default) in pixels: FALSE outside the rows loaded.
bool TipSize(std::int32_t row, std::int32_t& width, std::int32_t& height);
// The help font's name.
const char* FontName();

} // namespace HelpFile
