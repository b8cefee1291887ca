// Editing an item's text in place through the line editor and reading the edited text back into
// the item's value; the key filter that keeps a hidden text out of the field; the Edit menu
// while a field is edited.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "dialogs/Dial.h"
#include "dialogs/DialDraw.h"
#include "dialogs/DialEdit.h"
#include "dialogs/DialShared.h"
#include "dialogs/DialSupport.h"
#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "runtime/Strings.h"
#include "shell/ShellGlobals.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Alerts.h"
#include "toolkit/Cursor.h"
#include "toolkit/Graf.h"
#include "toolkit/LineEdit.h"
#include "toolkit/Menus.h"
#include "toolkit/TerminalInput.h"

namespace DialEdit {

char EditBuffer[EditBufferSize] = "";
bool EditAccepted = true;

namespace {

using DialDef::DialogItem;
using DialDef::DialogRecord;
using DialDef::WriteAs;
using namespace TerminalInput;

constexpr std::int32_t WhiteIndex = 7;
constexpr std::int32_t RedIndex = 3;
constexpr char Tab = '\t';
constexpr char Return = '\r';
constexpr char Backspace = '\b';
constexpr char Escape = '\x1b';
// The characters of the typed text searched for "OFF".
constexpr std::int32_t UpperSize = 41;
// A keypad code that ends the line editor without being pushed back: ESC becomes this code, so
// that it ends the edit as cancelled.
constexpr KeyCode CancelCode = 21;
// The Edit menu's items that stay as they are while a field is edited: cut, copy and paste
// (with the separator before them) go to the line editor.
constexpr std::int32_t UndoItem = 1;
constexpr std::int32_t FirstOtherItem = 6;

// The field being edited; one edit runs at a time.
struct Field {
    DialogRecord* dialog = nullptr;
    std::int16_t item = 0;
    bool hidden = false;    // typed characters go into the value, the field shows "*"
    bool cancelled = false; // ended by ESC
};
Field field;

// The Edit menu's enabled flags from before an edit, put back after it.
struct MenuFlags {
    bool saved = false;
    bool menu = false;
    bool items[Menus::ItemLimit + 1] = {};
};
MenuFlags menuFlags;

// v rounded half away from zero and held within the range of T.
template <typename T>
T Whole(double v) {
    const double r = std::round(v);
    return static_cast<T>(std::clamp(r, static_cast<double>(std::numeric_limits<T>::min()),
                                     static_cast<double>(std::numeric_limits<T>::max())));
}

// Overwritten before it is given back: it held a secret.
void Wipe(char* chars, std::size_t n) {
    volatile char* p = chars;
    for (std::size_t i = 0; i < n; ++i) {
        p[i] = '\0';
    }
}

// The characters a field takes: the item's length for texts, but never beyond the buffer.
std::int32_t FieldLimit(const DialogItem& item, bool isString) {
    return (isString ? std::min<std::int32_t>(item.length, EditBufferSize) : EditBufferSize) - 1;
}

CharArray ValueText(const DialogItem& item) {
    return CharArray(static_cast<char*>(item.value), item.length);
}

// The hidden-text rules on the value of the field: printable characters go into it and show as
// "*", backspace takes the last one off, ESC clears it; cursor keys, history and the Edit menu's
// commands are kept away from the line.
void HiddenKey(DialogItem& item, KeyCode& code, char& ch) {
    CharArray value = ValueText(item);
    const std::int32_t n = Strings::Length(value);
    const bool editCommand = LineEdit::PendingEdit != 0;
    // Cut and copy would put the line on the clipboard, paste would bypass the value.
    LineEdit::PendingEdit = 0;
    if (code == KeyNone || code == KeyConsumed) {
        return;
    }
    if (code >= KeyMouse && code <= KeyOSEvent) {
        if (code == KeyMenuCommand && editCommand) {
            code = KeyConsumed; // the command is dropped, the edit goes on
        }
        return;
    }
    if (code == KeyCharacter && static_cast<unsigned char>(ch) >= ' ') {
        if (n < FieldLimit(item, true)) {
            value[n] = ch;
            value[n + 1] = '\0';
            ch = '*';
        } else {
            code = KeyConsumed;
        }
    } else if ((code == KeyCharacter && ch == Backspace) || code == KeyBackspace) {
        if (n > 0) {
            value[n - 1] = '\0';
        }
        code = KeyBackspace; // the line loses its last "*" too
    } else if (code == KeyCharacter && ch == Escape) {
        value[0] = '\0';
    } else if (!(code == KeyCharacter && (ch == Tab || ch == Return))) {
        code = KeyConsumed;
    }
}

// A unit after the number is cut off, with the blanks before it; a prefix letter in front of the
// unit's name stays, so "1.23 kV" with the unit " V" reads "1.23 k".
void CutUnit(CharArray text, const char* unit) {
    char name[DialDef::UnitSize];
    Strings::Assign(name, ConstCharArray(unit, DialDef::UnitSize - 1));
    Strings::StripLeading(name, ' ');
    Strings::StripTrailing(name, ' ');
    const std::int32_t n = Strings::Length(name);
    Strings::StripTrailing(text, ' ');
    const std::int32_t length = Strings::Length(text);
    if (n > 0 && length > n && std::memcmp(text.chars + length - n, name, n) == 0) {
        text[length - n] = '\0';
    }
}

void StoreValue(DialogItem& item, double v) {
    switch (item.valueType) {
    case DialDef::LongRealValue:
        WriteAs(item.value, v);
        break;
    case DialDef::RealValue:
        WriteAs(item.value, static_cast<float>(std::clamp(v, -double{FLT_MAX}, double{FLT_MAX})));
        break;
    case DialDef::LongIntValue:
        WriteAs(item.value, Whole<std::int32_t>(v));
        break;
    case DialDef::IntegerValue:
        WriteAs(item.value, Whole<std::int16_t>(v));
        break;
    case DialDef::ByteValue:
        WriteAs(item.value, Whole<std::uint8_t>(v));
        break;
    default:
        break;
    }
}

// The accepted text read back into a number or BOOLEAN value. Text that is none stores nothing
// (an unknown BOOLEAN letter beeps); the edit still counts as accepted.
void StoreNumber(DialogItem& item, ConstCharArray start) {
    char text[EditBufferSize];
    Strings::Assign(text, EditBuffer);
    Strings::StripLeading(text, ' ');
    Strings::StripTrailing(text, ' ');
    if (text[0] == '\0' || Strings::Equal(text, start)) {
        return;
    }
    char upper[UpperSize];
    Strings::CapCopy(text, upper);
    upper[UpperSize - 1] = '\0';
    if (item.valueType == DialDef::BooleanValue) {
        if (upper[0] == 'F' || upper[0] == 'L' || upper[0] == 'H' || upper[0] == 'T') {
            WriteAs(item.value, static_cast<std::uint8_t>(upper[0] == 'H' || upper[0] == 'T'));
            EditAccepted = true;
        } else {
            Alerts::Beep();
        }
        return;
    }
    if (item.valueType == DialDef::Set16Value || item.valueType == DialDef::StringValue) {
        return;
    }
    const std::int32_t off = Strings::Pos(upper, "OFF", 0);
    if (off >= 0) {
        text[off] = ' ';
        text[off + 1] = ' ';
        text[off + 2] = '0';
    } else {
        CutUnit(text, item.unit);
    }
    Strings::StripTrailing(text, ' ');
    double v = 0.0;
    if (!DialDef::CheckNumber(text, item.minimum, item.maximum, item.scale, v, item.format,
                              false)) {
        return;
    }
    StoreValue(item, v);
    EditAccepted = true;
}

void DrawFrame(std::int16_t k, bool red) {
    Host::RGBColor fore;
    Host::GetForeColorRGB(fore);
    if (red) {
        Host::SetForeColorIndex(RedIndex);
    }
    DialDraw::DrawEditFrame(k);
    Host::SetForeColorRGB(fore);
}

// Whether the key that ended the line editor accepts the edit; TAB is left to the dialog.
bool Accepts(const DialogRecord& dialog) {
    if (field.cancelled) {
        LineEdit::LastCode = KeyCharacter;
        LineEdit::LastChar = Escape;
        return false;
    }
    switch (LineEdit::LastCode) {
    case KeyCharacter:
        if (LineEdit::LastChar == Tab) {
            ANSITerm::PushBackKey(dialog.terminal);
            return true;
        }
        return LineEdit::LastChar == Return;
    case KeyPadEnter:
    case KeyMouse:
        return true;
    default:
        return false;
    }
}

} // namespace

bool EditItemText(std::int16_t k, const Host::Rect& rect, bool isString, bool drawFrame) {
    DialogRecord* dialog = Dial::Engine.dialog;
    DialogItem* item = Dial::CurrentDialogItem(k);
    Host::PortRecord* focusSaved = nullptr;
    if (item == nullptr || !Dial::IsOpen(dialog) || (isString && item->value == nullptr) ||
        !Graf::Focus(dialog->port, focusSaved)) {
        return false;
    }
    Graf::GrafPort* port = dialog->port;
    Cursor::IBeam();
    Host::SetBackColorIndex(WhiteIndex);
    Host::EraseRectangle(rect);
    if (drawFrame) {
        DrawFrame(k, true);
    }

    field = {dialog, k, isString && item->kind == DialDef::EditTextItem && item->hiddenText, false};
    // A hidden text starts empty; its old value comes back when the edit is cancelled, and the
    // line editor's history does not keep the edit's line.
    std::vector<char> oldValue;
    std::vector<char> history;
    const std::int32_t historyIndex = LineEdit::HistoryIndex;
    if (field.hidden) {
        const auto* value = static_cast<const char*>(item->value);
        oldValue.assign(value, value + item->length + 1);
        const auto* ring = &LineEdit::History[0][0];
        history.assign(ring, ring + sizeof LineEdit::History);
        static_cast<char*>(item->value)[0] = '\0';
    }

    const std::int32_t inset = item->alignment != 0 ? 3 : item->hInset;
    double x = 0.0;
    double y = 0.0;
    double right = 0.0;
    double yRight = 0.0;
    Graf::PixelToWorld(port, rect.left + inset, rect.top + item->vInset, x, y);
    Graf::PixelToWorld(port, rect.right - 1, rect.top + item->vInset, right, yRight);
    const double width = std::max(right - x, 0.0);

    char start[EditBufferSize] = "";
    if (field.hidden) {
        EditBuffer[0] = '\0';
    } else if (isString) {
        DialDef::CopyString(static_cast<const char*>(item->value), item->length, EditBuffer,
                            item->length, EditBufferSize);
    } else {
        Strings::Assign(start, item->text);
        Strings::StripLeading(start, ' ');
        Strings::StripTrailing(start, ' ');
        Strings::Assign(EditBuffer, start);
    }

    const LineEdit::KeyHookProc savedHook = LineEdit::KeyHook;
    ANSITerm::TermRec* savedTerminal = ShellGlobals::EditorTerminal;
    ANSITerm::TermRec* terminal = dialog->terminal;
    LineEdit::KeyHook = EditKeyFilter;
    LineEdit::LastCode = KeyNone;
    ShellGlobals::EditorTerminal = terminal;
    DialDef::SetPortFont(port, item->font, item->size, item->style);
    ANSITerm::KeypadNumericMode(terminal);
    SetEditingMenus(true);

    LineEdit::EditGraphicString(port, x, y, width, EditBuffer, FieldLimit(*item, isString), rect);

    if (field.hidden) {
        Wipe(EditBuffer, sizeof EditBuffer); // only "*", but nothing of the field stays
        std::memcpy(&LineEdit::History[0][0], history.data(), history.size());
        LineEdit::HistoryIndex = historyIndex;
    }
    SetEditingMenus(false);
    LineEdit::KeyHook = savedHook;
    ShellGlobals::EditorTerminal = savedTerminal;
    Cursor::Arrow();
    // The application's event filter, which sees every key, may have closed the dialog: its
    // items, port and terminal are gone then.
    item = Dial::IsOpen(dialog) ? DialDef::Item(*dialog, k) : nullptr;
    if (item == nullptr) {
        Wipe(oldValue.data(), oldValue.size());
        field = {};
        return false;
    }
    ANSITerm::KeypadApplicationMode(terminal);
    Graf::RefreshPort(port);
    if (const DialogItem* item0 = DialDef::Item(*dialog, 0); item0 != nullptr) {
        DialDef::SetPortFont(port, item0->font, item0->size, item0->style);
    }
    if (drawFrame) {
        DrawFrame(k, false);
    }

    const bool result = Accepts(*dialog);
    if (field.hidden && !result) {
        std::memcpy(item->value, oldValue.data(), oldValue.size());
    }
    Wipe(oldValue.data(), oldValue.size());
    if (result) {
        EditAccepted = false;
        if (field.hidden) {
            // The value was typed into in place.
        } else if (isString) {
            DialDef::CopyString(EditBuffer, EditBufferSize - 1, ValueText(*item), EditBufferSize,
                                item->length);
        } else {
            StoreNumber(*item, start);
        }
    }
    field = {};
    Graf::Unfocus(port, focusSaved);
    return result;
}

void EditKeyFilter(std::uint8_t& code, char& ch, std::uint8_t& modifiers) {
    DialSupport::SavedState save;
    if (!DialSupport::EnterDialog(save, field.dialog)) {
        return;
    }
    DialogItem* item = DialDef::Item(*field.dialog, field.item);
    if (field.hidden && item != nullptr) {
        HiddenKey(*item, code, ch);
    }
    ANSITerm::TermRec* terminal = ShellGlobals::EditorTerminal;
    Dial::CallEventFilter(terminal, field.dialog, code, ch, modifiers, false);
    DialSupport::LeaveDialog(save);
    if (!Dial::IsOpen(field.dialog)) {
        // Closed by the filter: its port and terminal are gone, and the edit ends at once
        // without drawing.
        LineEdit::PortClosed();
        code = CancelCode;
        return;
    }
    ANSITerm::HideCaret(terminal);
    ANSITerm::SetTextMode(terminal, 1);
    if (code == KeyCharacter && ch == Escape) {
        field.cancelled = true;
        code = CancelCode;
    }
}

void SetEditingMenus(bool editing) {
    std::int32_t& menu = Menus::EditMenu;
    const std::int32_t count = Menus::MenuEntryCount(menu);
    if (count == 0) {
        return;
    }
    const Menus::MenuRec& record = Menus::MenuTable[menu];
    if (editing) {
        if (!menuFlags.saved) {
            menuFlags.saved = true;
            menuFlags.menu = record.menuEnabled;
            std::copy(std::begin(record.enabled), std::end(record.enabled), menuFlags.items);
        }
        Menus::SetMenuEnabled(menu, true);
        Menus::SetMenuEntryEnabled(menu, UndoItem, false);
        for (std::int32_t i = FirstOtherItem; i <= count; ++i) {
            Menus::SetMenuEntryEnabled(menu, i, false);
        }
    } else if (menuFlags.saved) {
        menuFlags.saved = false;
        Menus::SetMenuEnabled(menu, menuFlags.menu);
        Menus::SetMenuEntryEnabled(menu, UndoItem, menuFlags.items[UndoItem]);
        for (std::int32_t i = FirstOtherItem; i <= count; ++i) {
            Menus::SetMenuEntryEnabled(menu, i, menuFlags.items[i]);
        }
    } else {
        Menus::SetMenuEnabled(menu, false);
        Menus::SetMenuEntryEnabled(menu, UndoItem, true);
        for (std::int32_t i = FirstOtherItem; i <= count; ++i) {
            Menus::SetMenuEntryEnabled(menu, i, true);
        }
    }
    Menus::UpdateMenus(true);
}

} // namespace DialEdit
