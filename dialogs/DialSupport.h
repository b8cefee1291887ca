// Dialog support: the dialog bracket, the open dialogs, the dialog that owns a window, item
// actions and the per-kind set-up of items.
#pragma once

#include <cstdint>

#include "dialogs/DialDef.h"
#include "host/HostText.h"
#include "host/HostTypes.h"

namespace DialSupport {

void Init();

// What EnterDialog saves and LeaveDialog puts back.
struct SavedState {
    Host::PortRecord* focusSaved; // the focus state of the entered dialog's port
    DialDef::DialogRecord* dialog;
    DialDef::DialogRecord* previousDialog; // the engine's current dialog before
    Host::PortRecord* hostPort;            // the current host port before
    std::int16_t openListItem;
    std::int16_t item;
    DialDef::KeyCode keyCode;
    char keyChar;
    DialDef::ModifierSet keyModifiers;
    std::uint8_t eventState;
};

// Makes an open dialog current with its port focused. FALSE, with nothing changed, for NIL, a
// dialog that is not open or a port that cannot be focused; only after TRUE must exactly one
// LeaveDialog with the same record follow.
bool EnterDialog(SavedState& save, DialDef::DialogRecord* dialog);
// Unfocuses the entered port and restores the host port and the engine's state.
void LeaveDialog(SavedState& save);

using DialogProc = void (*)(DialDef::DialogRecord* dialog);

// Calls the procedure for every open dialog that can be entered, from the head of the list,
// inside the dialog; it may close the dialog it is given.
void ForEachDialog(DialogProc proc);
// The open dialog whose window it is (the window's owner value, tagged "DIAL", whose window
// is this one), else NIL.
DialDef::DialogRecord* DialogOfWindow(Host::WindowRecord* window);
// Inside the current dialog: action () when the dialog's ItemAction slot (k) answers TRUE.
void DoItemAction(std::int16_t k, DialDef::ActionProc action);
// The font metrics of item k of the current dialog in its port.
void ItemFontMetrics(std::int16_t k, Host::FontMetrics& metrics);
// An inset below 1 is computed: horizontal 3 (not for right alignment), vertical the baseline
// that centres one line.
void CenterItemText(std::int16_t k);
// The per-kind set-up of item k of the current dialog: procedures, value type and pointer,
// draw procedure, lists of true-false and high-low items, the text baseline.
void SetupItem(std::int16_t k);
void ResetDrag(std::int16_t k);

} // namespace DialSupport
