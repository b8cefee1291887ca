// Items edited in place through real keys read by the line editor: numbers of every value type,
// format and unit read back into their values, the keys that accept and cancel and the order of
// the reports, texts with history recall and the Edit menu's cut, copy and paste, the rules
// that keep a hidden text secret, and the Edit menu while a field is edited.
#include <gtest/gtest.h>

#include "tests/dialogs/ItemDialog.h"

#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "dialogs/DialDraw.h"
#include "dialogs/DialEdit.h"
#include "host/HostPorts.h"
#include "host/MenuState.h"
#include "runtime/Buffer.h"
#include "runtime/TextLines.h"
#include "shell/KeypadCommands.h"
#include "shell/ShellGlobals.h"
#include "tests/support/ClipboardOwner.h"
#include "tests/support/TestSupport.h"
#include "toolkit/EventLoop.h"
#include "toolkit/InOut.h"
#include "toolkit/LineEdit.h"
#include "toolkit/Menus.h"
#include "toolkit/TerminalInput.h"

namespace {

using namespace ItemDialog;
using namespace DialDef;
using Lines = std::vector<std::string>;

// The whole report of an accepted edit of item k, in the stated order, and of one that was
// cancelled or refused: the field is only drawn again.
Lines Accepted(std::int32_t k) {
    const std::string n = std::to_string(k);
    return {"A ItemAction " + n, "A Action " + n, "A ItemHit " + n, "A Draw " + n,
            "A AfterItem " + n};
}
Lines Unchanged(std::int32_t k) {
    const std::string n = std::to_string(k);
    return {"A Draw " + n, "A AfterItem " + n};
}

// The drag number formats its value into its text as it is drawn.
void DrawNumber(std::int16_t k) {
    Log.push_back("A Draw " + std::to_string(k));
    DialDraw::DrawDrag(k);
}

// What the application's event filter saw of each key while a field was edited.
struct Seen {
    TerminalInput::KeyCode code;
    char ch;
    std::string value; // the secret item's value
    std::string line;  // the line editor's line before the key
    bool menuEnabled;  // the Edit menu's flags
    bool undoEnabled;
    bool pasteEnabled;
};
std::vector<Seen> seen;
TestDialog* watched = nullptr;
MacroEntry recorded = {};

void WatchKeys(ANSITerm::TermRec*, DialogRecord*, KeyCode& code, char& ch, ModifierSet&, bool) {
    if (code == TerminalInput::KeyNone || watched == nullptr || !LineEdit::Editing) {
        return;
    }
    const Menus::MenuRec& edit = Menus::MenuTable[Menus::EditMenu];
    seen.push_back({code, ch, watched->values.secret, LineEdit::Line, edit.menuEnabled,
                    edit.enabled[1], edit.enabled[5]});
}

// The first line of the paste buffer; "none" without it.
std::string PasteBuffer() {
    Buffer::Handle paste = Buffer::Find(KeypadCommands::PasteBufferName);
    if (paste == nullptr) {
        return "none";
    }
    char line[256] = "";
    TextLines::GetLine(paste, 1, line);
    return line;
}

class DialEditText : public testing::Test {
  protected:
    void SetUp() override {
        SetUpEngine();
        ASSERT_TRUE(Open(a, "Alpha", 'A', 40));
        a.At(Number).Draw = DrawNumber;
        Settle(a, true);
        MakeCurrent(a);
        a.dialog.front = true;
        Dial::EventFilter = WatchKeys;
        watched = &a;
        seen.clear();
        Log.clear();
    }
    void TearDown() override {
        watched = nullptr;
        if (Menus::EditMenu != 0) {
            Menus::DiscardMenu(Menus::EditMenu);
        }
        Close(a);
        RestoreEngine();
    }

    // Keys posted to the dialog's window in order: characters as typed, and the named keys
    // that arrive as raw keys.
    enum Named : char { Enter = 1, Up = 2, F5 = 3 };
    void Type(const std::string& keys) {
        for (char ch : keys) {
            if (ch == Enter) {
                TestSupport::SendKeyDown(a.hwnd, VK_RETURN, true);
            } else if (ch == Up) {
                TestSupport::SendKeyDown(a.hwnd, VK_UP, true);
            } else if (ch == F5) {
                TestSupport::SendKeyDown(a.hwnd, VK_F5);
            } else {
                TestSupport::SendChar(a.hwnd, ch);
            }
        }
    }
    // TAB from the field before k starts editing k; the keys follow, then the events are read.
    void EditField(std::int16_t k, const std::string& keys) {
        const std::int16_t before[] = {0, 0, 0, 0, 0, 0, 0, 0, Byte, Edit, 0, Secret, Number};
        a.dialog.current = before[k];
        Log.clear();
        seen.clear();
        Type("\t" + keys);
        Drain();
    }
    // A menu command of the Edit menu, read as the user's choice.
    void PostEditCommand(std::int32_t item) {
        const UINT id = GetMenuItemID(Menus::MenuTable[Menus::EditMenu].hostMenu->popup, item - 1);
        PostMessageA(TestSupport::Frame(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }
    void DefineEditMenu() {
        Menus::DefineEditMenu();
        ASSERT_GT(Menus::MenuEntryCount(Menus::EditMenu), 5);
        Menus::UpdateMenus(true);
        // The bar made the frame's client area smaller: its redraws are read before an edit,
        // which a window event would end.
        Drain();
    }

    TestDialog a;
};

// --- Numbers ----------------------------------------------------------------------------------

struct NumberCase {
    const char* what;
    std::uint8_t type;
    std::uint8_t format;
    const char* unit;
    std::int32_t digits;
    double min, max, scale;
    std::uint8_t zeroText;
    double start;
    std::string keys; // typed over the selected text, with the key that ends the edit
    double stored;
    bool accepted;
};

void Store(void* value, std::uint8_t type, double v) {
    switch (type) {
    case LongRealValue:
        std::memcpy(value, &v, sizeof v);
        break;
    case RealValue: {
        const auto f = static_cast<float>(v);
        std::memcpy(value, &f, sizeof f);
        break;
    }
    case LongIntValue: {
        const auto i = static_cast<std::int32_t>(v);
        std::memcpy(value, &i, sizeof i);
        break;
    }
    case IntegerValue: {
        const auto i = static_cast<std::int16_t>(v);
        std::memcpy(value, &i, sizeof i);
        break;
    }
    default:
        *static_cast<std::uint8_t*>(value) = static_cast<std::uint8_t>(v);
        break;
    }
}

double Load(const void* value, std::uint8_t type) {
    switch (type) {
    case LongRealValue: {
        double v;
        std::memcpy(&v, value, sizeof v);
        return v;
    }
    case RealValue: {
        float f;
        std::memcpy(&f, value, sizeof f);
        return f;
    }
    case LongIntValue: {
        std::int32_t i;
        std::memcpy(&i, value, sizeof i);
        return i;
    }
    case IntegerValue: {
        std::int16_t i;
        std::memcpy(&i, value, sizeof i);
        return i;
    }
    default:
        return *static_cast<const std::uint8_t*>(value);
    }
}

TEST_F(DialEditText, NumbersAreReadBackByTypeFormatAndUnit) {
    constexpr double Big = 1e6;
    const NumberCase cases[] = {
        {"integer", IntegerValue, IntegerFormat, "", 0, -1000, 1000, 1, 0, 10, "42\r", 42, true},
        {"below the minimum", IntegerValue, IntegerFormat, "", 0, -1000, 1000, 1, 0, 10, "-5000\r",
         -1000, true},
        {"above the maximum", LongIntValue, IntegerFormat, "", 0, 0, 1000, 1, 0, 10, "5000\r", 1000,
         true},
        {"INTEGER beyond 16 bits", IntegerValue, IntegerFormat, "", 0, -Big, Big, 1, 0, 1,
         "40000\r", 32767, true},
        {"byte limits above 255", ByteValue, IntegerFormat, "", 0, 0, 1000, 1, 0, 1, "300\r", 255,
         true},
        {"byte below 0", ByteValue, IntegerFormat, "", 0, -10, 255, 1, 0, 7, "-3\r", 0, true},
        {"unit", LongIntValue, IntegerFormat, "dB", 0, -20, 40, 1, 0, 12, "25dB\r", 25, true},
        {"unit after a blank, TAB", LongIntValue, IntegerFormat, "dB", 0, -20, 40, 1, 0, 12,
         "-7 dB\t\x1b", -7, true},
        {"hexadecimal", ByteValue, HexFormat, "h", 2, 0, 255, 1, 0, 1, "fFh\r", 255, true},
        {"fixed, keypad Enter", LongRealValue, FixedFormat, " V", 2, -1, 1, 1, 0, 0.25,
         "-0.5 V\x01", -0.5, true},
        {"fixed, scaled", LongRealValue, FixedFormat, "mV", 1, -1, 1, 1000, 0, 0.25, "125mV\r",
         0.125, true},
        {"scientific REAL", RealValue, ScientificFormat, "", 8, -Big, Big, 1, 0, 1, "1.5E3\r", 1500,
         true},
        {"REAL beyond the float range", RealValue, ScientificFormat, "", 8, -1e300, 1e300, 1, 0, 1,
         "-1E39\r", -FLT_MAX, true},
        {"engineering with prefix and unit", LongRealValue, EngineeringFormat, " V", 6, -Big, Big,
         1, 0, 1, "1.23 kV\r", 1230, true},
        {"engineering, prefix without unit", LongRealValue, EngineeringFormat, " V", 6, -Big, Big,
         1, 0, 1, "4.7m\r", 0.0047, true},
        {"engineering, unit that is a prefix letter", LongRealValue, EngineeringFormat, " m", 6,
         -Big, Big, 1, 0, 1, "2 mm\r", 0.002, true},
        {"off", LongRealValue, FixedFormat, " V", 2, -1, 1, 1, 1, 0.5, "off\r", 0, true},
        {"Off in mixed case", LongIntValue, IntegerFormat, "", 0, -20, 40, 1, 1, 12, "oFf\r", 0,
         true},
        {"Off unchanged", LongIntValue, IntegerFormat, "", 0, -20, 40, 1, 1, 0, "\r", 0, true},
        // Text that is no number stores nothing, but the accepted edit is reported as any.
        {"unparsable", IntegerValue, IntegerFormat, "", 0, -1000, 1000, 1, 0, 10, "abc\r", 10,
         true},
        {"unit only", LongRealValue, FixedFormat, " V", 2, -1, 1, 1, 0, 0.25, "V\r", 0.25, true},
        {"ESC", IntegerValue, IntegerFormat, "", 0, -1000, 1000, 1, 0, 10, "77\x1b", 10, false},
        {"F5", IntegerValue, IntegerFormat, "", 0, -1000, 1000, 1, 0, 10, "77\x03", 10, false},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.what);
        alignas(8) std::uint8_t value[8] = {};
        Store(value, c.type, c.start);
        SetItemNumber(a.dialog, Number, FromCString(c.unit), c.format, c.type, 10, c.digits, 1,
                      c.min, c.max, c.scale, false, c.zeroText);
        a.At(Number).value = value;
        Dial::RedrawItem(&a.dialog, Number);
        EditField(Number, c.keys);
        EXPECT_NEAR(Load(value, c.type), c.stored, 1e-9);
        EXPECT_EQ(EntriesFor(Number), c.accepted ? Accepted(Number) : Unchanged(Number));
        a.At(Number).value = &a.values.number;
    }
}

TEST_F(DialEditText, TabAcceptsAndLeavesTheTabToTheDialog) {
    EditField(Number, "33\t\x1b");
    EXPECT_EQ(a.values.number, 33);
    // The next field was edited (and cancelled by ESC).
    EXPECT_EQ(a.dialog.current, Byte);
    Lines want = Accepted(Number);
    for (const std::string& e : Unchanged(Byte)) {
        want.push_back(e);
    }
    EXPECT_EQ(Log, want);
    EXPECT_EQ(a.values.byte, 200);
}

TEST_F(DialEditText, AnUnchangedAcceptComparesTheStrippedTexts) {
    // Left-aligned, two decimals: the field shows blanks and 3.14 for 3.14159.
    double pi = 3.14159;
    SetItemNumber(a.dialog, Number, "", FixedFormat, LongRealValue, 10, 2, 1, -10, 10, 1, false, 0);
    a.At(Number).value = &pi;
    a.At(Number).alignment = 0;
    Dial::RedrawItem(&a.dialog, Number);
    ASSERT_EQ(a.At(Number).text[0], ' ');
    EditField(Number, "\r");
    EXPECT_DOUBLE_EQ(pi, 3.14159);
    EXPECT_EQ(EntriesFor(Number), Accepted(Number));
    a.At(Number).value = &a.values.number;
}

TEST_F(DialEditText, BooleanLetters) {
    const struct {
        const char* keys;
        std::uint8_t start;
        std::uint8_t stored;
        bool accepted;
    } cases[] = {
        {"t\r", 0, 1, true},   {"High\r", 0, 1, true}, {"f\r", 1, 0, true},
        {"LOW\r", 1, 0, true}, {"x\r", 1, 1, true}, // x beeps and stores nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        std::uint8_t flag = c.start;
        SetItemNumber(a.dialog, Number, "", IntegerFormat, BooleanValue, 6, 5, 1, 0, 1, 1, false,
                      0);
        a.At(Number).value = &flag;
        Dial::RedrawItem(&a.dialog, Number);
        EditField(Number, c.keys);
        EXPECT_EQ(flag, c.stored);
        EXPECT_EQ(EntriesFor(Number), c.accepted ? Accepted(Number) : Unchanged(Number));
    }
    a.At(Number).value = &a.values.number;
}

void CloseAtQ(ANSITerm::TermRec*, DialogRecord* dialog, KeyCode& code, char& ch, ModifierSet&,
              bool) {
    if (LineEdit::Editing && code == TerminalInput::KeyCharacter && ch == 'q') {
        Dial::CloseDialog(dialog);
    }
}

// The edit's end once drew through the closed window's port and crashed.
TEST_F(DialEditText, ADialogClosedByTheEventFilterEndsTheEdit) {
    ANSITerm::TermRec* editor = ShellGlobals::EditorTerminal;
    Dial::EventFilter = CloseAtQ;
    EditField(Number, "5q6\r");
    EXPECT_FALSE(a.dialog.open);
    EXPECT_EQ(a.values.number, 10);
    EXPECT_EQ(EntriesFor(Number), Lines{});
    EXPECT_FALSE(LineEdit::Editing);
    EXPECT_EQ(ShellGlobals::EditorTerminal, editor);
    EXPECT_EQ(LineEdit::KeyHook, LineEdit::NoKeyHook);
    Host::PortRecord* current = nullptr;
    Host::GetPort(current);
    EXPECT_EQ(current, nullptr);
}

// --- Texts ------------------------------------------------------------------------------------

TEST_F(DialEditText, TextsAreAcceptedOrCancelled) {
    const struct {
        const char* keys;
        const char* stored;
        bool accepted;
    } cases[] = {
        {"hello\r", "hello", true},
        {"hello\x1b", "abc", false},
        // Without a first key the offered text stays; keypad Enter accepts.
        {"\x01", "abc", true},
        // The first character replaces the offered text; backspace takes one off.
        {"xy\bz\r", "xz", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        std::strcpy(a.values.edit, "abc");
        EditField(Edit, c.keys);
        EXPECT_STREQ(a.values.edit, c.stored);
        EXPECT_EQ(EntriesFor(Edit), c.accepted ? Accepted(Edit) : Unchanged(Edit));
    }
}

TEST_F(DialEditText, ATextIsCutToTheFieldsLength) {
    // The variable holds 19 characters; the field takes one less, as the edit buffer does.
    EditField(Edit, std::string(30, 'q') + "\r");
    EXPECT_EQ(std::string(a.values.edit), std::string(18, 'q'));
}

TEST_F(DialEditText, HistoryRecallsAnEarlierLine) {
    EditField(Edit, "first\r");
    ASSERT_STREQ(a.values.edit, "first");
    std::strcpy(a.values.edit, "other");
    EditField(Edit, std::string(1, Up) + "\r");
    EXPECT_STREQ(a.values.edit, "first");
}

TEST_F(DialEditText, CutCopyAndPasteThroughTheEditMenu) {
    DefineEditMenu();
    Buffer::Handle old = Buffer::Find(KeypadCommands::PasteBufferName);
    if (old != nullptr) {
        Buffer::Delete(old);
    }
    // Copy takes the offered (selected) text; RETURN keeps it.
    a.dialog.current = Byte;
    Log.clear();
    Type("\t");
    PostEditCommand(4);
    Type("\r");
    Drain();
    EXPECT_EQ(PasteBuffer(), "abc");
    EXPECT_STREQ(a.values.edit, "abc");

    // Cut empties the line, paste puts the text in at the cursor.
    a.dialog.current = Byte;
    Type("\t");
    PostEditCommand(3);
    Type("z");
    PostEditCommand(5);
    Type("\r");
    Drain();
    EXPECT_STREQ(a.values.edit, "zabc");
    EXPECT_EQ(PasteBuffer(), "abc");

    // Text that another program put on the clipboard pastes over the offered text.
    TestSupport::ClipboardOwner other;
    ASSERT_TRUE(other.PutText(std::string("from elsewhere") + '\0'));
    a.dialog.current = Byte;
    Log.clear();
    Type("\t");
    PostEditCommand(5);
    Type("\r");
    Drain();
    EXPECT_STREQ(a.values.edit, "from elsewhere");
    EXPECT_EQ(PasteBuffer(), "from elsewhere");
    EXPECT_EQ(EntriesFor(Edit), Accepted(Edit));
}

// --- Hidden text ------------------------------------------------------------------------------

TEST_F(DialEditText, AHiddenTextStartsEmptyAndShowsOnlyStars) {
    EditField(Secret, "pw\b\bq\bxy\r");
    EXPECT_STREQ(a.values.secret, "xy");
    EXPECT_EQ(EntriesFor(Secret), Accepted(Secret));
    std::string values;
    for (const Seen& s : seen) {
        if (s.code == TerminalInput::KeyCharacter && s.ch != '\r') {
            EXPECT_EQ(s.ch, '*');
        }
        // The line never holds anything but stars.
        EXPECT_EQ(s.line.find_first_not_of('*'), std::string::npos) << s.line;
        values += s.value + "|";
    }
    // The old value is gone at the first key; backspace on an empty value changes nothing.
    EXPECT_EQ(values, "p|pw|p||q||x|xy|xy|");
    EXPECT_EQ(std::string(LineEdit::Line), "**");
}

TEST_F(DialEditText, AFullHiddenTextSwallowsCharacters) {
    EditField(Secret, std::string(25, 's') + "\r");
    EXPECT_EQ(std::string(a.values.secret), std::string(18, 's'));
    EXPECT_EQ(std::string(LineEdit::Line), std::string(18, '*'));
}

void RunTool() {
    Log.push_back("Run");
}

TEST_F(DialEditText, CancellingAHiddenTextRestoresItsValue) {
    const struct {
        const char* what;
        std::string keys;
    } cases[] = {
        {"ESC", "abc\x1b"},
        {"ESC on an empty value", "\x1b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::strcpy(a.values.secret, "hunter2");
        EditField(Secret, c.keys);
        EXPECT_STREQ(a.values.secret, "hunter2");
        EXPECT_EQ(EntriesFor(Secret), Unchanged(Secret));
    }

    // A menu command ends the edit: it is carried out, the dialog reads it afterwards, and the
    // old value is back.
    std::int32_t menu = 0;
    Menus::DefineMenu(menu, "Tools");
    ASSERT_NE(menu, 0);
    Menus::AddMenuEntry(menu, "Run");
    Menus::SetMenuEntryProc(menu, 1, RunTool);
    Menus::AddMenuToBar(menu);
    Menus::UpdateMenus(true);
    Drain();
    const UINT id = GetMenuItemID(Menus::MenuTable[menu].hostMenu->popup, 0);
    a.dialog.current = Edit;
    Log.clear();
    Type("\tabc");
    PostMessageA(TestSupport::Frame(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    Drain();
    Menus::DiscardMenu(menu);
    EXPECT_STREQ(a.values.secret, "hunter2");
    EXPECT_EQ(EntriesFor(Secret), Unchanged(Secret));
    EXPECT_EQ(EntriesFor(-2), Lines{"A ItemHit -2"});

    // A function key does not reach a hidden field: it neither ends the edit nor adds to the
    // value.
    EditField(Secret, "ab" + std::string(1, F5) + "c\r");
    EXPECT_STREQ(a.values.secret, "abc");
    EXPECT_EQ(EntriesFor(Secret), Accepted(Secret));
}

TEST_F(DialEditText, AHiddenTextReachesNoHistoryClipboardOrMacroStep) {
    DefineEditMenu();
    Buffer::Handle old = Buffer::Find(KeypadCommands::PasteBufferName);
    if (old != nullptr) {
        Buffer::Delete(old);
    }
    char history[LineEdit::HistorySize][LineEdit::LineSize];
    std::memcpy(history, LineEdit::History, sizeof history);
    const std::int32_t index = LineEdit::HistoryIndex;
    // The step a recorder makes of the hit.
    Dial::ItemHit = [](DialogRecord* dialog, std::int16_t k) {
        Dial::MakeItemEvent(dialog, k, recorded, false);
    };
    a.dialog.current = Edit;
    Log.clear();
    Type("\tse");
    PostEditCommand(4); // copy: dropped, the edit goes on
    Type("c");
    PostEditCommand(3); // cut
    Type("ret\r");
    Drain();
    EXPECT_STREQ(a.values.secret, "secret");
    EXPECT_EQ(PasteBuffer(), "none");
    EXPECT_EQ(recorded.item, Secret);
    EXPECT_STREQ(recorded.text, "");
    EXPECT_EQ(std::memcmp(history, LineEdit::History, sizeof history), 0);
    EXPECT_EQ(LineEdit::HistoryIndex, index);
    EXPECT_EQ(LineEdit::PendingEdit, 0);
    // Nothing of the field stays in the edit buffer.
    EXPECT_EQ(DialEdit::EditBuffer[0], '\0');
    // History recall does not reach the field either.
    EditField(Secret, std::string(1, Up) + "\x1b");
    for (const Seen& s : seen) {
        EXPECT_NE(s.code, TerminalInput::KeyUp);
    }
}

TEST_F(DialEditText, AHiddenTextReachesNoTraceLine) {
    Buffer::Handle list = Buffer::Create("/Shell/EditTraceList", Buffer::Text);
    ASSERT_NE(list, nullptr);
    const Buffer::Handle savedList = ShellGlobals::ListBuffer;
    ShellGlobals::ListBuffer = list;
    InOut::Buffered = true;
    EventLoop::TraceEvents = true;
    EditField(Secret, "zq9\r");
    EventLoop::TraceEvents = false;
    InOut::FlushOutput();
    InOut::Buffered = false;
    ShellGlobals::ListBuffer = savedList;
    EXPECT_STREQ(a.values.secret, "zq9");
    std::string trace;
    for (std::int32_t n = 1; n <= TextLines::LineCount(list); ++n) {
        char line[256] = "";
        TextLines::GetLine(list, n, line);
        trace += std::string(line) + "\n";
    }
    Buffer::Delete(list);
    // The key that started the edit was traced; none that the field read.
    EXPECT_NE(trace.find("KeyCharacter  :   \t"), std::string::npos) << trace;
    for (const char* typed : {"z", "q", "9"}) {
        EXPECT_EQ(trace.find(std::string(":   ") + typed), std::string::npos) << trace;
    }
}

// --- The Edit menu while a field is edited ----------------------------------------------------

TEST_F(DialEditText, TheEditMenuKeepsOnlyCutCopyAndPasteWhileEditing) {
    DefineEditMenu();
    std::int32_t& menu = Menus::EditMenu;
    const std::int32_t count = Menus::MenuEntryCount(menu);
    // As an application may have left it: the menu on, some items off.
    Menus::SetMenuEnabled(menu, true);
    Menus::SetMenuEntryEnabled(menu, 4, false);
    Menus::SetMenuEntryEnabled(menu, 7, false);
    const Menus::MenuRec before = Menus::MenuTable[menu];

    DialEdit::SetEditingMenus(true);
    const Menus::MenuRec& during = Menus::MenuTable[menu];
    EXPECT_TRUE(during.menuEnabled);
    for (std::int32_t item = 1; item <= count; ++item) {
        SCOPED_TRACE(item);
        const bool kept = item >= 2 && item <= 5;
        EXPECT_EQ(during.enabled[item], kept && before.enabled[item]);
    }
    DialEdit::SetEditingMenus(false);
    const Menus::MenuRec& after = Menus::MenuTable[menu];
    EXPECT_EQ(after.menuEnabled, before.menuEnabled);
    for (std::int32_t item = 1; item <= count; ++item) {
        SCOPED_TRACE(item);
        EXPECT_EQ(after.enabled[item], before.enabled[item]);
    }

    // Without an edit to end, the menu goes off and its other items on.
    DialEdit::SetEditingMenus(false);
    EXPECT_FALSE(Menus::MenuTable[menu].menuEnabled);
    EXPECT_TRUE(Menus::MenuTable[menu].enabled[1]);
    EXPECT_TRUE(Menus::MenuTable[menu].enabled[7]);

    // A real edit applies them while it runs and puts them back.
    Menus::SetMenuEnabled(menu, false);
    EditField(Edit, "k\r");
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen.front().menuEnabled);
    EXPECT_FALSE(seen.front().undoEnabled);
    EXPECT_TRUE(seen.front().pasteEnabled);
    EXPECT_FALSE(Menus::MenuTable[menu].menuEnabled);
    EXPECT_TRUE(Menus::MenuTable[menu].enabled[1]);
}

} // namespace
