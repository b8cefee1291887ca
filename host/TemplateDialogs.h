// Inside the host layer only: running a dialog from the program's templates and the helpers
// its dialog procedures share.
#pragma once

#include <cstdint>

#include "host/HostPorts.h"
#include "host/HostSystem.h"
#include "host/Win32.h"

namespace Host {

inline const char* OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

// Runs the template's dialog, owned by the frame, with `state` handed to WM_INITDIALOG.
inline INT_PTR RunTemplateDialog(std::int32_t templateId, DLGPROC proc, void* state) {
    DrawPending();
    return DialogBoxParamA(Instance(), MAKEINTRESOURCEA(templateId), FrameHwnd(), proc,
                           reinterpret_cast<LPARAM>(state));
}

// The state handed to WM_INITDIALOG, kept with the dialog.
template <typename State>
State* KeepState(HWND dialog, LPARAM lParam) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    return reinterpret_cast<State*>(lParam);
}

template <typename State>
State* StateOf(HWND dialog) {
    return reinterpret_cast<State*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// The field's whole text selected and focused; for WM_INITDIALOG, which then returns FALSE.
inline void FocusField(HWND dialog, int id) {
    HWND field = GetDlgItem(dialog, id);
    SendMessageA(field, EM_SETSEL, 0, -1);
    SetFocus(field);
}

// Refusing a field's text: the field focused with its whole text selected, the exclamation
// sound; the dialog stays.
inline void RefuseField(HWND dialog, int id) {
    HWND field = GetDlgItem(dialog, id);
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
    SendMessageA(field, EM_SETSEL, 0, -1);
    SysBeep(4);
}

// The standard font chooser, starting from the font number at the size in points on the
// screen: the screen's scalable fonts, or with a printer context that printer's. On OK the
// chosen face's number and its size in whole points; FALSE when cancelled.
bool RunFontChooser(HWND owner, HDC printer, std::int32_t& fontNumber, std::int32_t& size);

} // namespace Host
