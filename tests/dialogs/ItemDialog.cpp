// A dialog on the screen with one item of each kind that acts, logging what it sees.
#include "tests/dialogs/ItemDialog.h"

#include <cstring>

#include "dialogs/Dial.h"
#include "host/HostWindows.h"
#include "host/Win32.h"
#include "runtime/Buffer.h"
#include "tests/dialogs/DialogEngine.h"
#include "tests/support/TestSupport.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/EventLoop.h"

namespace ItemDialog {

using namespace DialDef;

// Opens a real dialog on the dialog engine and turns what its callbacks see into text entries in
// one shared log that tests read back. SetUpEngine has to run before Open, because it installs the
// hooks and empties the log. Open builds and wires the dialog; the click and key helpers then send
// input to its window and step the event loop until it falls quiet. The loop reads for the current
// window, so MakeCurrent decides which of several open dialogs is heard.
std::vector<std::string> Log;
bool AllowActions = true;

namespace {

// Define and SetUpItems take no arguments, so Open leaves its dialog here just before OpenDialog
// is given them. The pointer is not cleared afterwards and stays on the last dialog opened.
TestDialog* defining = nullptr;
DialogTests::ScreenFactors factors;

// Gives the prefix for callbacks that are not handed a dialog, taken from the engine's current
// one, which must therefore be set. An ID of '\0' becomes '?' so that no entry holds a NUL.
std::string Who() {
    const char id = Dial::Engine.dialog->idChar;
    return std::string(1, id != '\0' ? id : '?') + " ";
}

void LogAction() {
    Log.push_back(Who() + "Action " + std::to_string(Dial::Engine.item));
}
// The call is logged before the answer is given, so a refused action still leaves its entry.
bool LogItemAction(std::int16_t k) {
    Log.push_back(Who() + "ItemAction " + std::to_string(k));
    return AllowActions;
}
void LogDraw(std::int16_t k) {
    Log.push_back(Who() + "Draw " + std::to_string(k));
}
void LogItemHit(DialogRecord* dialog, std::int16_t k) {
    Log.push_back(std::string(1, dialog->idChar) + " ItemHit " + std::to_string(k));
}
void LogAfterItem(DialogRecord* dialog, std::int16_t k) {
    Log.push_back(std::string(1, dialog->idChar) + " AfterItem " + std::to_string(k));
}
// The key arrives by reference and could be changed here; it is left as it came.
void LogUnhandled(KeyCode& code, char&, ModifierSet&) {
    Log.push_back(Who() + "Unhandled " + std::to_string(code));
}

// The names given here are the ones macro step lines carry, as in "  A  check", so renaming an
// item also changes the file texts the macro tests expect.
void Define() {
    DialogRecord& d = defining->dialog;
    DefineItem(d, Button, ButtonItem, "button", true, "OK", 10, 30, 80, 20);
    DefineItem(d, Switch, SwitchItem, "switch", true, "Switch", 100, 30, 80, 20);
    DefineItem(d, RadioA, RadioButtonItem, "radioA", true, "A", 10, 60, 80, 20);
    DefineItem(d, RadioB, RadioButtonItem, "radioB", true, "B", 100, 60, 80, 20);
    DefineItem(d, Check, CheckBoxItem, "check", true, "Check", 10, 90, 80, 20);
    DefineItem(d, Multi, MultiCheckItem, "multi", true, "", 100, 90, 120, 20);
    DefineItem(d, List, ListItem, "list", true, "", 10, 120, 100, 20);
    DefineItem(d, Edit, EditTextItem, "edit", true, "", 120, 120, 100, 20);
    DefineItem(d, Secret, EditTextItem, "secret", true, "", 10, 150, 100, 20);
    DefineItem(d, User, UserItem, "user", true, "", 120, 150, 80, 20);
    DefineItem(d, Number, DragItem, "number", true, "", 10, 180, 80, 20);
    DefineItem(d, Byte, DragItem, "byte", true, "", 100, 180, 80, 20);
    DefineItem(d, TrueFalse, TrueFalseItem, "truefalse", true, "", 190, 180, 80, 20);
}

void SetUpItems() {
    DialogRecord& d = defining->dialog;
    NewItemList(d, List, 0, "");
    for (const char* entry : {"one", "-", "three", "four"}) {
        AppendListEntry(d, List, ConstCharArray(entry, static_cast<std::int32_t>(strlen(entry))));
    }
    SetListKeys(d, List, TerminalInput::KeyCharacter, 'n', TerminalInput::KeyCharacter, 'p', 0,
                false, false);
    // The value kind has to match the field that Open later binds through a void pointer:
    // IntegerValue for the 16-bit number, ByteValue for the one-byte one. The compiler cannot
    // notice a mismatch.
    SetItemNumber(d, Number, "", IntegerFormat, IntegerValue, 5, 0, 1, -1000, 1000, 1, false, 0);
    SetItemNumber(d, Byte, "", IntegerFormat, ByteValue, 3, 0, 1, 0, 255, 1, false, 0);
}

} // namespace

void SetUpEngine() {
    DialogTests::StartDialogEngine();
    EventLoop::StartChain();
    factors.Set(1.0, 1.0);
    Dial::ItemHit = LogItemHit;
    Dial::AfterItem = LogAfterItem;
    // The flag and the log are globals, so without this a refusal or old entries from one test
    // would carry into the next.
    AllowActions = true;
    Log.clear();
}

void RestoreEngine() {
    factors.Restore();
    EventLoop::StartChain();
    // Reads what closing the dialogs left in the queue, so that it does not turn up in the next
    // test.
    Drain();
}

bool Open(TestDialog& t, const char* name, char idChar, int x) {
    InitDialogRecord(t.dialog);
    const ConstCharArray text(name, static_cast<std::int32_t>(std::strlen(name)));
    if (!NewDialog(t.dialog, t.items, false, false, text, text, 0, 12, Count, x, 260, 290, 200,
                   1)) {
        return false;
    }
    defining = &t;
    if (!Dial::OpenDialog(t.dialog, 8, Define, SetUpItems, false, true, true, true, false)) {
        return false;
    }
    DialogRecord& d = t.dialog;
    Values& v = t.values;
    // Clearing first gives a TestDialog that is opened again the same start values.
    v = {};
    v.radioA = true;
    v.list = 2;
    std::strcpy(v.edit, "abc");
    std::strcpy(v.secret, "hunter2");
    v.number = 10;
    v.byte = 200;
    // Indexed by item number, so the order must follow the enum. Entry 0 is unused, and entry 10
    // is null because User has no variable.
    void* variables[Count + 1] = {nullptr,  &v.button, &v.switchOn, &v.radioA,   &v.radioB,
                                  &v.check, &v.multi,  &v.list,     v.edit,      v.secret,
                                  nullptr,  &v.number, &v.byte,     &v.trueFalse};
    for (std::int32_t k = 1; k <= Count; ++k) {
        SetItemProcs(d, k, variables[k], LogAction, nullptr);
        t.At(k).Draw = LogDraw;
    }
    // One less than the array leaves room for the terminator: 19 characters in 20 bytes.
    SetItemTextVar(d, Edit, v.edit, sizeof v.edit - 1);
    SetItemTextVar(d, Secret, v.secret, sizeof v.secret - 1);
    t.At(Secret).hiddenText = true;
    t.At(Multi).digits = 3;
    SetItemKey(d, Button, TerminalInput::KeyCharacter, 'b', 0, false, false);
    SetItemKey(d, Check, TerminalInput::KeyCharacter, 'c', 0, false, false);
    Dial::SetDialogProcs(d, nullptr, nullptr, nullptr, nullptr, nullptr, LogUnhandled, nullptr,
                         nullptr, nullptr, nullptr, LogItemAction, idChar);
    t.hwnd = Host::ToHwnd(Host::WindowHandleOf(d.window));
    return true;
}

void Close(TestDialog& t) {
    DialogTests::CloseOrRelease(t.dialog);
}

// Each event read restarts the 120 ms of quiet: with events at 50 and 100 ms the loop ends near
// 220 ms. The 3 second limit stops it when events keep coming. The unsigned differences stay right
// when the tick count wraps.
void Drain() {
    const DWORD start = GetTickCount();
    DWORD quietSince = start;
    while (GetTickCount() - quietSince < 120 && GetTickCount() - start < 3000) {
        if (EventLoop::DoEvent(true)) {
            quietSince = GetTickCount();
        }
    }
}

void Settle(TestDialog& t, bool inFront) {
    MakeCurrent(t); // without a current window nothing is read
    if (inFront) {
        // The window gets the keyboard focus: its activation and first paint come now.
        SetForegroundWindow(TestSupport::Frame());
        SetFocus(t.hwnd);
        // Item 1's entry marks that painting has reached this dialog. The ID in front, as in "A
        // Draw 1", keeps the painting of another open dialog from counting.
        const std::string drawn = std::string(1, t.dialog.idChar) + " Draw 1";
        auto seen = [&] {
            for (const std::string& e : Log) {
                if (e == drawn) {
                    return true;
                }
            }
            return false;
        };
        const DWORD start = GetTickCount();
        while ((!seen() || !t.dialog.activated) && GetTickCount() - start < 3000) {
            EventLoop::DoEvent(true);
        }
    }
    Drain();
}

void MakeCurrent(TestDialog& t) {
    EventLoop::CurrentWindow = t.dialog.terminal;
    EventLoop::CurrentDialog = &t.dialog;
}

void ClickAt(TestDialog& t, int x, int y) {
    TestSupport::SendMouseDown(t.hwnd, x, y);
    TestSupport::SendMouseUp(t.hwnd, x, y);
    Drain();
}

// Takes the midpoint of the item's rectangle in whole pixels; left 10 and right 90 give x 50.
void ClickItem(TestDialog& t, std::int16_t k) {
    const ItemRect& r = t.At(k).rect;
    ClickAt(t, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void Key(TestDialog& t, UINT virtualKey, bool extended) {
    TestSupport::SendKeyDown(t.hwnd, virtualKey, extended);
    TestSupport::SendKeyUp(t.hwnd, virtualKey, extended);
    Drain();
}

std::vector<std::string> EntriesFor(std::int32_t k) {
    // The space in front keeps longer numbers out: for 3, "A Draw 3" matches and "A Draw 13" does
    // not. An "Unhandled 3" entry matches as well, though its number is a key code.
    const std::string end = " " + std::to_string(k);
    std::vector<std::string> kept;
    for (const std::string& e : Log) {
        if (e.size() >= end.size() && e.compare(e.size() - end.size(), end.size(), end) == 0) {
            kept.push_back(e);
        }
    }
    return kept;
}

} // namespace ItemDialog
