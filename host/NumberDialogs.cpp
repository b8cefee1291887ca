// Number entry of one to four fields, and the find and replace dialog.
#include "host/HostDialogs.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/HostSystem.h"
#include "host/TemplateDialogs.h"
#include "runtime/NumberText.h"
#include "runtime/TextNumber.h"

namespace Host {

namespace {

// --- Number entry -----------------------------------------------------------------------------

constexpr int TitleLabel = 7;
// Field i has the id 3 + i and its label 8 + i. With four numbers the fields take ids 3 to 6 and
// the labels 8 to 11, so they meet the title's 7 from both sides without sharing an id.
constexpr int FirstField = 3;
// Field texts are written and read in at most this many characters.
constexpr std::int32_t FieldChars = 39;
// The width of a real's engineering text: 7 significant digits and the prefix letter.
constexpr std::int32_t EngWidth = 10;

// Holds borrowed pointers to the caller's arrays, which must outlive the dialog. The first `count`
// elements of each array are used, and types[i] tells how wide the variable behind values[i] is.
struct NumberEntry {
    const char* title;
    const char* const* labels;
    std::int32_t count;
    void* const* values;
    const std::int32_t* types;
};

// Any other type code counts as a real, matching the default branches of ReadValue and WriteValue,
// which take it for a double.
bool IsInteger(std::int32_t type) {
    return type == NumberInteger16 || type == NumberInteger32;
}

// A double holds every 16-bit and 32-bit integer and every float exactly, so the dialog can carry
// all types in one without loss.
double ReadValue(const void* value, std::int32_t type) {
    switch (type) {
    case NumberInteger16:
        return *static_cast<const std::int16_t*>(value);
    case NumberInteger32:
        return *static_cast<const std::int32_t*>(value);
    case NumberReal32:
        return *static_cast<const float*>(value);
    default:
        return *static_cast<const double*>(value);
    }
}

// The casts narrow without a check, so `x` must already fit the type. NumberProc passes only
// values that ParseField accepted or that ReadValue took from the same variable.
void WriteValue(void* value, std::int32_t type, double x) {
    switch (type) {
    case NumberInteger16:
        *static_cast<std::int16_t*>(value) = static_cast<std::int16_t>(x);
        break;
    case NumberInteger32:
        *static_cast<std::int32_t*>(value) = static_cast<std::int32_t>(x);
        break;
    case NumberReal32:
        *static_cast<float*>(value) = static_cast<float>(x);
        break;
    default:
        *static_cast<double*>(value) = x;
        break;
    }
}

void ShowValue(HWND dialog, int id, std::int32_t type, double x) {
    char text[FieldChars + 1] = "";
    if (IsInteger(type)) {
        NumberText::AppendInt(static_cast<std::int32_t>(x), text, 0);
    } else {
        NumberText::AppendEng(x, text, EngWidth);
    }
    SetDlgItemTextA(dialog, id, text);
}

// FALSE when the field's text is not a number of its type in full. An empty field keeps `x`.
bool ParseField(HWND dialog, int id, std::int32_t type, double& x) {
    char text[FieldChars + 1] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    // `x` arrives loaded with the variable's present value, so clearing a field and pressing OK
    // leaves that variable unchanged.
    if (text[0] == '\0') {
        return true;
    }
    if (!IsInteger(type)) {
        // A REAL32 field refuses a number beyond the float range, as an INTEGER16 field does
        // beyond its own.
        double value = 0.0;
        // A result of -1 means that the whole text was converted; any other result refuses the
        // field.
        if (TextNumber::StrToReal(text, value) != -1 ||
            (type == NumberReal32 && std::fabs(value) > FLT_MAX)) {
            return false;
        }
        x = value;
        return true;
    }
    std::int32_t value = 0;
    if (TextNumber::StrToInt(text, value) != -1) {
        return false;
    }
    // The text is parsed as 32 bits first, so 40000 gets this far and is refused here for an
    // INTEGER16, whose limit is 32767.
    if (type == NumberInteger16 && (value < INT16_MIN || value > INT16_MAX)) {
        return false;
    }
    x = value;
    return true;
}

// WM_INITDIALOG keeps the NumberEntry pointer passed in lParam, and the later commands read it
// back from the dialog.
INT_PTR CALLBACK NumberProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const auto* entry = KeepState<const NumberEntry>(dialog, lParam);
        SetDlgItemTextA(dialog, TitleLabel, OrEmpty(entry->title));
        for (int i = 0; i < entry->count; ++i) {
            SetDlgItemTextA(dialog, TitleLabel + 1 + i, OrEmpty(entry->labels[i]));
            ShowValue(dialog, FirstField + i, entry->types[i],
                      ReadValue(entry->values[i], entry->types[i]));
        }
        // Typing replaces the first value at once; RETURN still presses OK.
        FocusField(dialog, FirstField);
        // FALSE tells the dialog manager that the focus is already placed; with TRUE it would set
        // the focus itself and undo FocusField.
        return FALSE;
    }
    case WM_COMMAND: {
        const auto* entry = StateOf<const NumberEntry>(dialog);
        switch (LOWORD(wParam)) {
        case IDOK: {
            // All fields are parsed into this array before any variable is written. If the third
            // of three is refused, the first two variables still hold their old values and the
            // dialog stays open.
            double read[4] = {};
            for (int i = 0; i < entry->count; ++i) {
                read[i] = ReadValue(entry->values[i], entry->types[i]);
                if (!ParseField(dialog, FirstField + i, entry->types[i], read[i])) {
                    RefuseField(dialog, FirstField + i);
                    return TRUE;
                }
            }
            for (int i = 0; i < entry->count; ++i) {
                WriteValue(entry->values[i], entry->types[i], read[i]);
            }
            // This TRUE comes back as the result that NumberDialog tests.
            EndDialog(dialog, TRUE);
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(dialog, FALSE);
            return TRUE;
        default:
            return FALSE;
        }
    }
    default:
        return FALSE;
    }
}

// --- Find and replace -------------------------------------------------------------------------

constexpr int BackwardsBox = 4;
// Used by the find form only; in replace mode the box is neither set nor read.
constexpr int LineNumberBox = 5;
constexpr int SearchLabel = 6;
constexpr int SearchField = 7;
constexpr int ReplaceField = 9;
constexpr int ReplaceAllButton = 10;
constexpr int FindButton = 11;

// The sizes count the terminating NUL. The two flag pointers lead to the caller's variables, which
// EndSearch alone writes, so a cancelled dialog changes nothing.
struct Find {
    char* searchText;
    std::int32_t searchSize;
    char* replaceText;
    std::int32_t replaceSize;
    bool replaceMode;
    bool* forward;
    bool* lineMode;
    bool showsLineMode; // the line-number box's state, the caller's flag until a search ends it
};

void ShowSearchLabel(HWND dialog, bool lineMode) {
    SetDlgItemTextA(dialog, SearchLabel, lineMode ? "Line to Find:" : "Find:");
}

// Digits only, blanks around them allowed, above 0 and within 2147483647.
bool IsLineNumber(const char* text) {
    while (*text == ' ') {
        ++text;
    }
    // The limit is tested after each digit, so the number is at most 2147483647 before the next
    // step and ten times that fits easily in 64 bits. 2147483648 is refused at its last digit, and
    // a longer row of digits cannot overflow.
    std::int64_t number = 0;
    const char* digits = text;
    for (; *text >= '0' && *text <= '9'; ++text) {
        number = number * 10 + (*text - '0');
        if (number > INT32_MAX) {
            return false;
        }
    }
    // Leading zeros are allowed, so "007" passes as 7, while "000" and a text without digits are
    // refused.
    if (text == digits || number == 0) {
        return false;
    }
    while (*text == ' ') {
        ++text;
    }
    return *text == '\0';
}

// The field's text, cut at `size` less one characters.
std::vector<char> FieldText(HWND dialog, int id, std::int32_t size) {
    // The vector has at least one element, so there is room for the NUL even when `size` is 0 or
    // negative.
    std::vector<char> text(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    GetDlgItemTextA(dialog, id, text.data(), static_cast<int>(text.size()));
    return text;
}

// Copies the whole vector, with the NUL and the zeros after it, so `to` must have room for all of
// it.
void CopyText(const std::vector<char>& from, char* to) {
    if (to != nullptr) {
        std::copy(from.begin(), from.end(), to);
    }
}

// Ends the dialog with `button` and the fields written back, unless the find form's line mode
// refuses the search text.
void EndSearch(HWND dialog, Find& find, int button) {
    std::vector<char> search = FieldText(dialog, SearchField, find.searchSize);
    // The test comes before anything is written back, so a refused search text leaves the caller's
    // buffers and flags alone and the dialog open.
    if (!find.replaceMode && find.showsLineMode && !IsLineNumber(search.data())) {
        RefuseField(dialog, SearchField);
        return;
    }
    // FieldText returns one character even for a size of 0, and copying that would write into a
    // buffer with no room.
    if (find.searchSize > 0) {
        CopyText(search, find.searchText);
    }
    if (find.replaceMode && find.replaceSize > 0) {
        CopyText(FieldText(dialog, ReplaceField, find.replaceSize), find.replaceText);
    }
    *find.forward = IsDlgButtonChecked(dialog, BackwardsBox) != BST_CHECKED;
    *find.lineMode = find.showsLineMode;
    EndDialog(dialog, button);
}

INT_PTR CALLBACK FindProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        auto* find = KeepState<Find>(dialog, lParam);
        ShowSearchLabel(dialog, find->showsLineMode);
        SetDlgItemTextA(dialog, SearchField, OrEmpty(find->searchText));
        // The box means the opposite of the flag: a forward search leaves it clear.
        CheckDlgButton(dialog, BackwardsBox, *find->forward ? BST_UNCHECKED : BST_CHECKED);
        if (find->replaceMode) {
            SetDlgItemTextA(dialog, ReplaceField, OrEmpty(find->replaceText));
        } else {
            CheckDlgButton(dialog, LineNumberBox,
                           find->showsLineMode ? BST_CHECKED : BST_UNCHECKED);
        }
        FocusField(dialog, SearchField);
        return FALSE;
    }
    case WM_COMMAND: {
        auto* find = StateOf<Find>(dialog);
        int id = LOWORD(wParam);
        switch (id) {
        // The id of the button becomes the dialog's result, which is how the caller tells find
        // from replace all.
        case IDOK:
        case ReplaceAllButton:
        case FindButton:
            EndSearch(dialog, *find, id);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        case LineNumberBox:
            // The click changes only the dialog's own copy of the mode; the caller's flag follows
            // when EndSearch accepts the search.
            if (HIWORD(wParam) == BN_CLICKED && !find->replaceMode) {
                find->showsLineMode = IsDlgButtonChecked(dialog, LineNumberBox) == BST_CHECKED;
                ShowSearchLabel(dialog, find->showsLineMode);
            }
            return TRUE;
        default:
            return FALSE;
        }
    }
    default:
        return FALSE;
    }
}

} // namespace

// Returns true only when OK was accepted. On false, be it a count outside 1 to 4, a cancel or a
// dialog that did not run, the variables are unchanged.
bool NumberDialog(const char* title, const char* const labels[4], std::int32_t count,
                  void* const values[4], const std::int32_t types[4]) {
    if (count < 1 || count > 4) {
        return false;
    }
    NumberEntry entry = {title, labels, count, values, types};
    // Each count has its own template: 2010 for one field up to 2013 for four.
    INT_PTR result = RunTemplateDialog(2009 + count, NumberProc, &entry);
    return result == TRUE;
}

std::int32_t FindDialog(char* searchText, std::int32_t searchSize, char* replaceText,
                        std::int32_t replaceSize, bool replaceMode, bool& forward, bool& lineMode,
                        std::int32_t templateId) {
    // lineMode goes in twice, as the address to write back to and as the starting state of the
    // box.
    Find find = {searchText,  searchSize, replaceText, replaceSize,
                 replaceMode, &forward,   &lineMode,   lineMode};
    INT_PTR result = RunTemplateDialog(templateId, FindProc, &find);
    // The buttons give 1, 2, 10 or 11, so a result below 1 means the dialog did not run, which the
    // caller sees as a cancel.
    return result < 1 ? IDCANCEL : static_cast<std::int32_t>(result);
}

} // namespace Host
