// Alerts shown as Windows message boxes.
#include "host/HostDialogs.h"

#include <initializer_list>

#include "host/Win32.h"

namespace Host {

namespace {

char alertText[4 * 256 + 1] = "";

} // namespace

void SetAlertText(const LengthPrefixedString* s1, const LengthPrefixedString* s2,
                  const LengthPrefixedString* s3, const LengthPrefixedString* s4) {
    std::int32_t at = 0;
    for (const LengthPrefixedString* s : {s1, s2, s3, s4}) {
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
    UINT style = 0;
    switch (id) {
    case 131:
    case 158:
        style = MB_OK | MB_ICONEXCLAMATION;
        break;
    case 132:
        style = MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2;
        break;
    case 133:
        style = MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON1;
        break;
    case 134:
        style = MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON1;
        break;
    case 135:
        style = MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2;
        break;
    case 136:
        style = MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON3;
        break;
    case 160:
        style = MB_OK;
        break;
    default:
        return 0;
    }
    std::int32_t answer = MapAlertButton(HostMessageBox(FrameHwnd(), alertText, style));
    switch (id) {
    case 132: // Yes 2, No 1
    case 133: // Yes 1, No 2
        if (answer == 3) {
            return id == 132 ? 1 : 2;
        }
        return id == 132 && answer == 1 ? 2 : answer;
    case 135: // Yes 3, Cancel 2, No 1
        return answer == 1 ? 3 : (answer == 3 ? 1 : answer);
    case 136: // Yes 3, Cancel 1, No 2
        return answer == 1 ? 3 : (answer == 2 ? 1 : (answer == 3 ? 2 : answer));
    default:
        return answer;
    }
}

} // namespace Host
