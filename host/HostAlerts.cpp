// Alerts shown as Windows message boxes.
#include "host/HostDialogs.h"

#include <initializer_list>

#include "host/Win32.h"

namespace Host {

namespace {

// Keeps one text buffer that SetAlertText fills and Alert shows, then turns the pressed button
// into the answer listed for that alert id. Set the text before calling Alert; it stays for later
// alerts until it is set again. The size holds four strings of 255 characters, a line feed after
// each, and the NUL.
char alertText[4 * 256 + 1] = "";

// Each alert's message box style and its answers for the buttons as MapAlertButton numbers
// them (Yes, Cancel, No).
struct AlertKind {
    std::int32_t id;
    UINT style;
    std::int32_t answers[3];
};

const AlertKind alertKinds[] = {
    {131, MB_OK | MB_ICONEXCLAMATION, {1, 2, 3}},
    {132, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2, {2, 2, 1}},
    {133, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON1, {1, 2, 2}},
    {134, MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON1, {1, 2, 3}},
    {135, MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2, {3, 2, 1}},
    {136, MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON3, {3, 1, 2}},
    {158, MB_OK | MB_ICONEXCLAMATION, {1, 2, 3}},
    {160, MB_OK, {1, 2, 3}},
};

} // namespace

void SetAlertText(const LengthPrefixedString* s1, const LengthPrefixedString* s2,
                  const LengthPrefixedString* s3, const LengthPrefixedString* s4) {
    std::int32_t at = 0;
    for (const LengthPrefixedString* s : {s1, s2, s3, s4}) {
        // A nil or empty string adds no line feed either, so four of them leave an empty text.
        if (s == nullptr || s->bytes[0] == 0) {
            continue;
        }
        for (std::int32_t i = 1; i <= s->bytes[0]; ++i) {
            alertText[at++] = static_cast<char>(s->bytes[i]);
        }
        alertText[at++] = '\n';
    }
    alertText[at] = '\0';
}

std::int32_t MapAlertButton(std::int32_t windowsButton) {
    switch (windowsButton) {
    case IDOK:
    case IDYES:
        return 1;
    case IDCANCEL:
        return 2;
    case IDNO:
        return 3;
    default:
        return 0;
    }
}

std::int32_t Alert(std::int32_t id, std::int32_t) {
    for (const AlertKind& kind : alertKinds) {
        if (kind.id == id) {
            std::int32_t button =
                MapAlertButton(HostMessageBox(FrameHwnd(), alertText, kind.style));
            // For id 132, No maps to 3 and answers[2] gives 1. A 0 must return first, since it
            // would index answers[-1].
            return button == 0 ? 0 : kind.answers[button - 1];
        }
    }
    return 0;
}

} // namespace Host
