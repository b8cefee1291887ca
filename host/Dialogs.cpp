// Modal dialogs built from the program's dialog templates.
#include "host/HostDialogs.h"

#include <string>

#include "host/HostPorts.h"
#include "host/Win32.h"

namespace Host {

namespace {

// Fills a state struct on the caller's stack, runs a modal template dialog over it and turns the
// dialog's end value into an answer. The struct outlives the dialog because RunDialog returns
// after the dialog has closed. WM_INITDIALOG receives its address; the procedures that need it
// again on a button press keep it in DWLP_USER through KeepState and fetch it with StateOf. Text
// goes back to the caller's buffers before EndDialog, while the fields still exist.
const char* OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

// Runs the template's dialog, owned by the frame, with `state` handed to WM_INITDIALOG.
INT_PTR RunDialog(std::int32_t templateId, DLGPROC proc, void* state) {
    DrawPending();
    return DialogBoxParamA(Instance(), MAKEINTRESOURCEA(templateId), FrameHwnd(), proc,
                           reinterpret_cast<LPARAM>(state));
}

template <typename State>
State* StateOf(HWND dialog) {
    // DWLP_USER holds zero until KeepState has run, so this is for messages that come after
    // WM_INITDIALOG.
    return reinterpret_cast<State*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

template <typename State>
State* KeepState(HWND dialog, LPARAM lParam) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    return reinterpret_cast<State*>(lParam);
}

// The field's whole text selected and focused; for WM_INITDIALOG, which then returns FALSE.
void FocusField(HWND dialog, int id) {
    HWND field = GetDlgItem(dialog, id);
    SendMessageA(field, EM_SETSEL, 0, -1);
    // FALSE from WM_INITDIALOG keeps this focus; TRUE would let the dialog manager choose the
    // control itself.
    SetFocus(field);
}

// The field's text into `text`, at most size - 1 characters; a missing field leaves it.
void CopyFieldBack(HWND dialog, int id, char* text, std::int32_t size) {
    if (text != nullptr && size > 0 && GetDlgItem(dialog, id) != nullptr) {
        GetDlgItemTextA(dialog, id, text, size);
    }
}

bool IsClick(WPARAM wParam) {
    // BN_CLICKED is 0, which is also what the dialog manager's Enter and Escape commands carry, so
    // those keys count as clicks. Notifications such as EN_CHANGE do not.
    return HIWORD(wParam) == BN_CLICKED;
}

// --- ChoiceDialog -----------------------------------------------------------------------------

struct Choice {
    const char* message;
    // Labels for controls 2, 3 and 4 in that order. None may be null, since ChoiceProc reads the
    // first character of each.
    const char* texts[3];
    // 1 to 3 names a button and -1 asks for no default; another value leaves the template's own
    // default in force.
    std::int32_t defaultButton;
};

// The answer is the control id less one, so control 4 ends the dialog with 3. The state is needed
// during WM_INITDIALOG alone and is not kept.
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
            // Default button 2 gives control 3. With -1 the result is 0, which matches no control,
            // so the loop below makes all three plain.
            int wanted = choice->defaultButton + 1; // 0: none
            for (int id = 2; id <= 4; ++id) {
                // Each button is restyled, not just the wanted one, so that a default border set
                // by the template does not stay on another button.
                SendDlgItemMessageA(dialog, id, BM_SETSTYLE,
                                    id == wanted ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
            }
            // The style draws the border; this message decides which button Enter presses.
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
        // Escape arrives as IDCANCEL, which is 2 and so the first button. It answers 1, the same
        // as WM_CLOSE below.
        if (id >= 2 && id <= 4 && IsClick(wParam)) {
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

// --- TextEntryDialog --------------------------------------------------------------------------

struct TextEntry {
    // Prompt i goes to control 5 + i and text i to control 3 + i. With twoFields false the second
    // of each pair is neither shown nor read back.
    const char* prompts[2];
    char* texts[2];
    std::int32_t sizes[2];
    bool twoFields;
};

INT_PTR CALLBACK TextEntryProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const auto* entry = KeepState<TextEntry>(dialog, lParam);
        int fields = entry->twoFields ? 2 : 1;
        for (int i = 0; i < fields; ++i) {
            SetDlgItemTextA(dialog, 5 + i, OrEmpty(entry->prompts[i]));
            SetDlgItemTextA(dialog, 3 + i, OrEmpty(entry->texts[i]));
        }
        FocusField(dialog, 3);
        return FALSE;
    }
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        if (id == IDOK && IsClick(wParam)) {
            const auto* entry = StateOf<TextEntry>(dialog);
            int fields = entry->twoFields ? 2 : 1;
            for (int i = 0; i < fields; ++i) {
                // The buffers are written on OK alone; after Cancel the caller's texts are as they
                // were.
                CopyFieldBack(dialog, 3 + i, entry->texts[i], entry->sizes[i]);
            }
            EndDialog(dialog, TRUE);
            return TRUE;
        }
        if (id == IDCANCEL && IsClick(wParam)) {
            EndDialog(dialog, FALSE);
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

// --- EditTextDialog ---------------------------------------------------------------------------

struct EditText {
    const char* prompt;
    char* text;
    // Counts the terminator: a size of 10 takes back at most nine characters.
    std::int32_t size;
    bool returnEndsDialog;
    std::string start; // the text the dialog opened with, for Undo
};

constexpr int EditField = 5;

INT_PTR CALLBACK EditTextProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const auto* edit = KeepState<EditText>(dialog, lParam);
        SetDlgItemTextA(dialog, 4, OrEmpty(edit->prompt));
        HWND field = GetDlgItem(dialog, EditField);
        // With ES_WANTRETURN a multiline field takes Enter as a new line; without it Enter goes to
        // the default button and can end the dialog.
        if (!edit->returnEndsDialog) {
            SetWindowLongPtrA(field, GWL_STYLE,
                              GetWindowLongPtrA(field, GWL_STYLE) | ES_WANTRETURN);
        }
        SetWindowTextA(field, edit->start.c_str());
        FocusField(dialog, EditField);
        return FALSE;
    }
    case WM_COMMAND: {
        if (!IsClick(wParam)) {
            return FALSE;
        }
        auto* edit = StateOf<EditText>(dialog);
        switch (LOWORD(wParam)) {
        case 1:
            CopyFieldBack(dialog, EditField, edit->text, edit->size);
            EndDialog(dialog, 1);
            return TRUE;
        case 2:
            EndDialog(dialog, 0);
            return TRUE;
        // Undo puts the opening text back and keeps the dialog open. The caller's buffer is not
        // touched, as it is written by button 1 alone.
        case 3:
            SetDlgItemTextA(dialog, EditField, edit->start.c_str());
            FocusField(dialog, EditField);
            return TRUE;
        default:
            return FALSE;
        }
    }
    default:
        return FALSE;
    }
}

// --- PlainDialog ------------------------------------------------------------------------------

// The copy button's template id is IDCANCEL, which Escape and the close box send too (under
// Wine with the button's handle): while the dialog runs the button has an id of its own.
constexpr int CopyButton = 2;
constexpr int CopyButtonRunning = 102;
// Escape and the close box give the same answer as button 4.
constexpr int CancelAnswer = 4;

INT_PTR CALLBACK PlainProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        // Must happen before the first command arrives, or a click on the copy button could not be
        // told from Escape.
        SetWindowLongPtrA(GetDlgItem(dialog, CopyButton), GWLP_ID, CopyButtonRunning);
        return TRUE;
    case WM_COMMAND:
        if (!IsClick(wParam)) {
            return FALSE;
        }
        switch (LOWORD(wParam)) {
        case 1:
        case 3:
        case 4:
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        case CopyButtonRunning:
            // The template's id is given back, so callers see 2 for copy and never the running id
            // 102.
            EndDialog(dialog, CopyButton);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, CancelAnswer);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_CLOSE:
        EndDialog(dialog, CancelAnswer);
        return TRUE;
    default:
        return FALSE;
    }
}

// DialogBoxParamA gives -1 or 0 when the dialog could not run, and both become 0. For
// EditTextDialog that reads the same as Cancel.
std::int32_t AnswerOf(INT_PTR result) {
    return result < 1 ? 0 : static_cast<std::int32_t>(result);
}

} // namespace

std::int32_t ChoiceDialog(const char* message, const char* text1, const char* text2,
                          const char* text3, std::int32_t templateId, std::int32_t defaultButton) {
    Choice choice = {
        OrEmpty(message), {OrEmpty(text1), OrEmpty(text2), OrEmpty(text3)}, defaultButton};
    return AnswerOf(RunDialog(templateId, ChoiceProc, &choice));
}

bool TextEntryDialog(const char* prompt1, char* text1, std::int32_t size1, const char* prompt2,
                     char* text2, std::int32_t size2, bool twoFields, std::int32_t templateId) {
    TextEntry entry = {{prompt1, prompt2}, {text1, text2}, {size1, size2}, twoFields};
    // Compared with TRUE because a failed dialog returns -1, which would otherwise pass for OK.
    return RunDialog(templateId, TextEntryProc, &entry) == TRUE;
}

std::int32_t EditTextDialog(const char* prompt, char* text, std::int32_t size,
                            std::int32_t templateId, bool returnEndsDialog) {
    // The last member copies the text, so Undo has its own string whatever happens to the buffer.
    EditText edit = {prompt, text, size, returnEndsDialog, OrEmpty(text)};
    return AnswerOf(RunDialog(templateId, EditTextProc, &edit));
}

std::int32_t PlainDialog() {
    return AnswerOf(RunDialog(2008, PlainProc, nullptr));
}

} // namespace Host
