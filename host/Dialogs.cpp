// Modal dialogs built from the program's dialog templates.
#include "host/HostDialogs.h"

#include "host/HostPorts.h"
#include "host/Win32.h"

namespace Host {

namespace {

struct Choice {
    const char* message;
    const char* texts[3];
    std::int32_t defaultButton;
};

INT_PTR CALLBACK ChoiceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const auto* choice = reinterpret_cast<const Choice*>(lParam);
        SetDlgItemTextA(dialog, 5, choice->message);
        for (int i = 0; i < 3; ++i) {
            HWND button = GetDlgItem(dialog, 2 + i);
            SetWindowTextA(button, choice->texts[i]);
            if (choice->texts[i][0] == '\0') {
                ShowWindow(button, SW_HIDE);
            }
        }
        if ((choice->defaultButton >= 1 && choice->defaultButton <= 3) ||
            choice->defaultButton == -1) {
            int wanted = choice->defaultButton + 1; // 0: none
            for (int id = 2; id <= 4; ++id) {
                SendDlgItemMessageA(dialog, id, BM_SETSTYLE,
                                    id == wanted ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
            }
            SendMessageA(dialog, DM_SETDEFID, static_cast<WPARAM>(wanted), 0);
            if (wanted == 0) {
                return TRUE;
            }
            SetFocus(GetDlgItem(dialog, wanted));
            return FALSE;
        }
        return TRUE;
    }
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        if (id >= 2 && id <= 4 && HIWORD(wParam) == BN_CLICKED) {
            EndDialog(dialog, id - 1);
            return TRUE;
        }
        return FALSE;
    }
    case WM_CLOSE:
        EndDialog(dialog, 1);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

std::int32_t ChoiceDialog(const char* message, const char* text1, const char* text2,
                          const char* text3, std::int32_t templateId, std::int32_t defaultButton) {
    Choice choice = {message != nullptr ? message : "",
                     {text1 != nullptr ? text1 : "", text2 != nullptr ? text2 : "",
                      text3 != nullptr ? text3 : ""},
                     defaultButton};
    DrawPending();
    INT_PTR result = DialogBoxParamA(Instance(), MAKEINTRESOURCEA(templateId), FrameHwnd(),
                                     ChoiceProc, reinterpret_cast<LPARAM>(&choice));
    return result < 1 ? 0 : static_cast<std::int32_t>(result);
}

} // namespace Host
