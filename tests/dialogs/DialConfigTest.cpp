// The configuration editor on a real dialog, driven by clicks and keys on its window: the title
// for each item kind, Update, Done and Cancel read back from the item records and the pixels,
// Goto by number and name with its notes, the dialog window as item 0, key capture, the number
// format, a hidden text that never shows, and the picture of the target dialog.
#include <gtest/gtest.h>

#include <windows.h>
// The draw procedure of text items, not the Windows macro.
#undef DrawText

#include <colordlg.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "dialogs/DialConfig.h"
#include "dialogs/DialDef.h"
#include "host/HostPorts.h"
#include "host/HostWindows.h"
#include "host/Win32.h"
#include "runtime/Strings.h"
#include "tests/dialogs/ItemDialog.h"
#include "tests/dialogs/ShellOutput.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestSupport.h"
#include "toolkit/EventLoop.h"
#include "toolkit/Wind.h"

namespace {

using namespace DialDef;
using ItemDialog::TestDialog;
namespace Config = DialConfig;

// Dereferences what Item returns with no null check, so k must be an item number of the editor.
// The tests read it after Configure has filled the editor's items.
DialogItem& E(std::int32_t k) {
    return *DialDef::Item(Config::Editor, k);
}

// The cast is unchecked: use it just for items whose value points at a 32-bit integer, such as the
// four geometry fields. Writing through the reference sends no event, so nothing reaches the
// target until Update or Done is clicked.
std::int32_t& Number(std::int16_t k) {
    return *static_cast<std::int32_t*>(E(k).value);
}

// The same unchecked cast for items that hold text. Callers that write wrap the pointer in a
// CharArray of TextSize - 1, which gives Assign the bound that a bare char pointer lacks.
char* Field(std::int16_t k) {
    return static_cast<char*>(E(k).value);
}

// Looks the handle up again on each call, so no test keeps a handle across a reopening of the
// editor.
HWND EditorWindow() {
    return Host::ToHwnd(Host::WindowHandleOf(Config::Editor.window));
}

// Reads the caption from Windows itself rather than from the item record, so a title that was
// stored but not passed on to the window shows up as a mismatch. Text beyond 199 characters would
// be cut, and a failed call gives an empty string.
std::string WindowTitle(HWND hwnd) {
    char text[200] = "";
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

// Gives each test its own target dialog and output capture. A test opens the editor on a target
// item with Configure, writes into the editor's fields, clicks one of its buttons and then checks
// the target's records, values or pixels.
class ConfigEditor : public testing::Test {
  protected:
    // The engine comes first because the target dialog is opened in it. If an assertion fails
    // here, googletest skips the test body but still runs TearDown.
    void SetUp() override {
        ItemDialog::SetUpEngine();
        ASSERT_TRUE(output.Begin("/Shell/ConfigOutput"));
        ASSERT_TRUE(ItemDialog::Open(t, "Target", 'T', 20));
        ItemDialog::Settle(t, true);
    }
    // Takes things down in the reverse order of their use: the editor works on t.dialog, so it has
    // to close before the target does, and the engine is restored last.
    void TearDown() override {
        Config::Close();
        ItemDialog::Close(t);
        output.End();
        ItemDialog::RestoreEngine();
    }

    // May be called again while the editor is open, which moves it to item k. The assertion
    // returns from this helper alone; the calling test goes on, with the failure recorded.
    void Configure(std::int16_t k) {
        Config::ConfigureItem(&t.dialog, k, nullptr);
        ASSERT_TRUE(Config::Editor.open);
        ItemDialog::Drain();
    }
    // A click on an item of the editor, read through the event loop.
    void Click(std::int16_t k) {
        // Opening or drawing the target may have left it current, so the editor is made the
        // current window and dialog before its events are read.
        EventLoop::CurrentWindow = Config::Editor.terminal;
        EventLoop::CurrentDialog = &Config::Editor;
        const ItemRect& r = E(k).rect;
        // Clicks in turn left and right of the middle, so that two are never a double click.
        side = -side;
        // The offset is a quarter of the width. For Done, with left 403 and right 471, the middle
        // is 437 and the clicks fall in turn on 420 and 454, both well inside the button.
        const int x = (r.left + r.right) / 2 + side * (r.right - r.left) / 4;
        TestSupport::SendMouseDown(EditorWindow(), x, (r.top + r.bottom) / 2);
        TestSupport::SendMouseUp(EditorWindow(), x, (r.top + r.bottom) / 2);
        ItemDialog::Drain();
    }
    // Negated before it is used, so the first click of a test lands left of the middle.
    int side = 1;
    // Takes the bottom edge, not the top, as the editor's fields do. The item's top is bottom
    // minus height and its right edge is left plus width.
    void SetGeometry(std::int32_t l, std::int32_t b, std::int32_t w, std::int32_t h) {
        Number(Config::LeftItem) = l;
        Number(Config::BottomItem) = b;
        Number(Config::WidthItem) = w;
        Number(Config::HeightItem) = h;
    }
    // Pixels of a window (the target's unless told) that differ from its background within the
    // rectangle.
    int Ink(const ItemRect& r, HWND hwnd = nullptr) {
        // Captured afresh on each call, so the count shows what is drawn now; draw the dialog
        // before calling this.
        const TestSupport::Image image =
            TestSupport::CaptureClient(hwnd != nullptr ? hwnd : t.hwnd);
        // The background is sampled two pixels in from the lower right corner. The count means
        // something only while no item or frame covers that spot.
        const std::uint32_t back = image.At(image.width - 2, image.height - 2);
        int n = 0;
        // The bounds are clamped to the image, so a rectangle partly outside the window counts
        // just its inner part, and one wholly outside gives 0 instead of reading past the pixels.
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, image.height); ++y) {
            for (int x = std::max(r.left, 0); x < std::min(r.right, image.width); ++x) {
                n += image.At(x, y) != back ? 1 : 0;
            }
        }
        return n;
    }

    TestDialog t;
    DialogTests::ShellOutput output;
};

TEST_F(ConfigEditor, OpensOnTheItemWithTheTitleOfItsKind) {
    // The flags tell which kind-dependent items must be visible: the second key for list and
    // truefalse, the number formats for multicheck and drag, the on colour for switch and user.
    // Item 0 is the dialog itself and shows none of the three.
    struct Case {
        std::int16_t k;
        const char* title;
        bool secondKey, formats, highCol;
    } cases[] = {
        {0, "Dialog Configuration", false, false, false},
        {ItemDialog::Button, "Configure: \"T button\" (button,macro)", false, false, false},
        {ItemDialog::Switch, "Configure: \"T switch\" (switch,macro)", false, false, true},
        {ItemDialog::Multi, "Configure: \"T multi\" (multicheck,macro)", false, true, false},
        {ItemDialog::List, "Configure: \"T list\" (list,macro)", true, false, false},
        {ItemDialog::Edit, "Configure: \"T edit\" (edittext,macro)", false, false, false},
        {ItemDialog::Number, "Configure: \"T number\" (drag,macro)", false, true, false},
        {ItemDialog::TrueFalse, "Configure: \"T truefalse\" (truefalse,macro)", true, false, false},
        {ItemDialog::User, "Configure: \"T user\" (user,macro)", false, false, true},
    };
    // The editor isn't closed between cases, so this also checks that items shown for one kind are
    // hidden again for the next. Going from multi to list, for example, must hide the formats and
    // show the second key.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Configure(c.k);
        EXPECT_STREQ(E(0).text, c.title);
        EXPECT_EQ(WindowTitle(EditorWindow()), c.title);
        EXPECT_EQ(E(Config::SecondKeyItem).visible, c.secondKey);
        EXPECT_EQ(E(Config::FirstFormatItem).visible, c.formats);
        EXPECT_EQ(E(Config::HighColItem).visible, c.highCol);
        EXPECT_TRUE(E(Config::BackColItem).visible);
    }
    // The editor's own layout: 48 items, the buttons where the table puts them.
    EXPECT_EQ(Config::Editor.itemCount, 48);
    EXPECT_STREQ(Config::Editor.name, "ModConfig");
    const ItemRect& done = E(Config::DoneItem).rect;
    EXPECT_EQ(done.left, 403);
    EXPECT_EQ(done.bottom, 160);
    EXPECT_EQ(done.right - done.left, 68);
    EXPECT_EQ(E(Config::DoneItem).keyChar, '\r');
    EXPECT_EQ(E(Config::CancelItem).keyChar, '\x1B');
    EXPECT_EQ(E(Config::UpdateItem).keyChar, 'U');
    EXPECT_EQ(E(Config::PictureItem).kind, ButtonItem);
    EXPECT_STREQ(E(Config::PictureItem).text, "WMF");
    EXPECT_EQ(E(Config::AlignmentItem).kind, ListItem);
    EXPECT_EQ(E(43).kind, RadioButtonItem);
    EXPECT_STREQ(E(43).text, "engineering");
}

// Every item of the editor has its kind, and every label stands beside its field once the
// editor is drawn.
TEST_F(ConfigEditor, EachItemHasItsKindAndEveryLabelIsDrawn) {
    constexpr std::uint8_t Button = ButtonItem, Edit = EditTextItem, Text = TextItem,
                           Drag = DragItem, List = ListItem, User = UserItem, Check = CheckBoxItem,
                           Radio = RadioButtonItem;
    // Entry 0 is a filler that keeps kinds[k] in step with item k, since the loop starts at 1.
    constexpr std::uint8_t kinds[Config::ItemCount + 1] = {
        0,     Button, Button, Button, Button, Button, Edit,  Text,  Drag,  Text,
        Drag,  Text,   Drag,   Text,   Drag,   Text,   Drag,  Text,  Drag,  Text,
        Text,  Text,   Edit,   Text,   Edit,   Drag,   Text,  Drag,  Text,  Button,
        Drag,  Text,   List,   User,   User,   Text,   Check, Check, Check, Radio,
        Radio, Radio,  Radio,  Radio,  Check,  Check,  List,  Check, Button};
    // In item order, one for each Text entry in kinds. "l:" and "b:" occur twice because two
    // groups of fields use them, so a label is matched by its position and not looked up by name.
    const char* const labels[] = {"Goto Item", "l:",     "b:",   "w:",       "h:",
                                  "l:",        "b:",     "Rect", "Position", "Text",
                                  "Length",    "Digits", "Size", "Key"};
    Configure(ItemDialog::Number);
    ASSERT_EQ(Config::Editor.itemCount, Config::ItemCount);
    // The editor is brought to the front and its pending events handled before it is drawn, so
    // that the pixels counted below are its own.
    SetForegroundWindow(EditorWindow());
    ItemDialog::Drain();
    Dial::DrawDialog(&Config::Editor);
    std::size_t label = 0;
    for (std::int16_t k = 1; k <= Config::ItemCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(E(k).kind, kinds[k]);
        if (kinds[k] == Text) {
            // Stops the test before a surplus text item could index past the end of labels; the
            // check after the loop catches too few.
            ASSERT_LT(label, std::size(labels));
            EXPECT_STREQ(E(k).text, labels[label++]);
            EXPECT_TRUE(E(k).visible);
            EXPECT_GT(Ink(E(k).rect, EditorWindow()), 5);
        }
    }
    EXPECT_EQ(label, std::size(labels));
}

// The fields give left 150, bottom 150, width 60 and height 20, so the record must hold top 150 -
// 20 = 130 and right 150 + 60 = 210.
TEST_F(ConfigEditor, UpdateMovesTheItemAndDrawsItWhereItNowIs) {
    Configure(ItemDialog::Button);
    SetGeometry(150, 150, 60, 20);
    Click(Config::UpdateItem);
    // A reference to the live record, so the Ink call below looks at the new place, not the old
    // one.
    const ItemRect& r = t.At(ItemDialog::Button).rect;
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.top, 130);
    EXPECT_EQ(r.right, 210);
    EXPECT_EQ(r.bottom, 150);
    EXPECT_TRUE(Config::Editor.shown); // Update keeps the editor open
    SetForegroundWindow(t.hwnd);
    ItemDialog::Drain();
    Dial::DrawDialog(&t.dialog);
    EXPECT_GT(Ink(r), 20);
}

// Cancel leaves the item as it was when the editor opened, whether Update showed the changes
// or not: a button keeps its place and its label.
TEST_F(ConfigEditor, CancelUndoesEveryChangeSinceTheEditorOpened) {
    // Both rounds use the same target, so the second starts from what the first Cancel restored.
    for (const bool update : {false, true}) {
        SCOPED_TRACE(update ? "after Update" : "without Update");
        // A copy, not a reference: a reference would follow the changes and the comparison would
        // always hold. The label is copied for the same reason.
        const ItemRect before = t.At(ItemDialog::Button).rect;
        char label[TextSize];
        Strings::Assign(label, t.At(ItemDialog::Button).text);
        Configure(ItemDialog::Button);
        Strings::Assign(CharArray(Field(Config::TextFieldItem), TextSize - 1), "Go now");
        SetGeometry(30, 170, 90, 20);
        if (update) {
            Click(Config::UpdateItem);
            // Proves that Update really changed the item; otherwise Cancel would have nothing to
            // undo and the round would pass for no reason.
            ASSERT_EQ(t.At(ItemDialog::Button).rect.left, 30);
        }
        Click(Config::CancelItem);
        EXPECT_FALSE(Config::Editor.shown);
        const ItemRect& after = t.At(ItemDialog::Button).rect;
        EXPECT_EQ(after.left, before.left);
        EXPECT_EQ(after.top, before.top);
        EXPECT_EQ(after.right, before.right);
        EXPECT_EQ(after.bottom, before.bottom);
        EXPECT_STREQ(t.At(ItemDialog::Button).text, label);
    }
}

// Makes the same edits twice and ends them first with Cancel, then with Done, so the button alone
// accounts for the difference. The text is checked in t.values.edit, the variable behind the item,
// and not in the item record.
TEST_F(ConfigEditor, CancelKeepsTheTextAndDoneWritesTheTextAndTheGeometry) {
    Configure(ItemDialog::Edit);
    EXPECT_STREQ(Field(Config::TextFieldItem), "abc");
    Strings::Assign(CharArray(Field(Config::TextFieldItem), TextSize - 1), "xyz");
    SetGeometry(130, 170, 90, 20);
    Click(Config::CancelItem);
    EXPECT_FALSE(Config::Editor.shown);
    // Holds as a test only while the edit item doesn't start out at left 130.
    EXPECT_NE(t.At(ItemDialog::Edit).rect.left, 130);
    EXPECT_STREQ(t.values.edit, "abc");

    Configure(ItemDialog::Edit);
    Strings::Assign(CharArray(Field(Config::TextFieldItem), TextSize - 1), "xyz");
    SetGeometry(130, 170, 90, 20);
    Click(Config::DoneItem);
    EXPECT_FALSE(Config::Editor.shown);
    EXPECT_STREQ(t.values.edit, "xyz");
    EXPECT_EQ(t.At(ItemDialog::Edit).rect.left, 130);
}

// A password item's value must never show in the Text field, nor come back from it.
TEST_F(ConfigEditor, AHiddenTextShowsMaskedAndKeepsItsValue) {
    Configure(ItemDialog::Secret);
    // Five dashes stand for a value of seven characters, so the mask doesn't give away the length
    // either.
    EXPECT_STREQ(Field(Config::TextFieldItem), "-----");
    // Done with the mask untouched: the dashes must not be written back as the new value. The
    // second round checks that text typed over the mask is dropped as well.
    Click(Config::DoneItem);
    EXPECT_STREQ(t.values.secret, "hunter2");
    Configure(ItemDialog::Secret);
    Strings::Assign(CharArray(Field(Config::TextFieldItem), TextSize - 1), "typed");
    Click(Config::DoneItem);
    EXPECT_STREQ(t.values.secret, "hunter2");
}

TEST_F(ConfigEditor, GotoTakesAWholeNumberOrANameAndOtherwiseSaysWhy) {
    // "3x" fails because the whole text must be a number, and "99" because the target has no such
    // item. " CHECK " shows that blanks around a name and its case don't matter, and "0" goes to
    // the dialog window.
    struct Case {
        const char* text;
        std::int16_t item; // where the editor is afterwards
        const char* note;
    } cases[] = {
        {"3x", ItemDialog::Button, "## Error converting \"3x\" to index of target item. ## "},
        {"99", ItemDialog::Button, "## Error converting \"99\" to index of target item. ## "},
        {"nothing", ItemDialog::Button, "#  Error: Item with name \"nothing\" not found. ## "},
        {" CHECK ", ItemDialog::Check, ""},
        {"4", ItemDialog::RadioB, ""},
        {"0", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts from the button again, so a failed Goto can be told by the editor still
        // being there.
        Configure(ItemDialog::Button);
        output.Clear();
        Strings::Assign(CharArray(Field(Config::GotoItem), TextSize - 1), FromCString(c.text));
        // With text in the Goto field, Update jumps to the named item.
        Click(Config::UpdateItem);
        EXPECT_EQ(Config::TargetItem(), c.item);
        const std::vector<std::string> lines = output.Lines(true);
        if (c.note[0] != '\0') {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], c.note);
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
}

// Leaving an item through Goto acts like Cancel on it: a change that Update has already shown is
// undone, not kept.
TEST_F(ConfigEditor, GoingToAnotherItemPutsBackWhatUpdateApplied) {
    Configure(ItemDialog::Button);
    const ItemRect before = t.At(ItemDialog::Button).rect;
    SetGeometry(160, 170, 40, 20);
    Click(Config::UpdateItem);
    ASSERT_EQ(t.At(ItemDialog::Button).rect.left, 160);
    Strings::Assign(CharArray(Field(Config::GotoItem), TextSize - 1), "check");
    Click(Config::UpdateItem);
    EXPECT_EQ(Config::TargetItem(), ItemDialog::Check);
    EXPECT_EQ(t.At(ItemDialog::Button).rect.left, before.left);
    EXPECT_EQ(t.At(ItemDialog::Button).rect.bottom, before.bottom);
}

TEST_F(ConfigEditor, ItemZeroMovesTheDialogWindow) {
    Configure(0);
    Wind::WindowBounds b;
    Wind::GetWindBounds(t.dialog.port, b);
    // For item 0 the Left field holds the window's own left bound, not a position inside the
    // dialog.
    EXPECT_EQ(Number(Config::LeftItem), b.left);
    // The other fields keep what the editor loaded, so the window must shift by 40 and keep its
    // width.
    Number(Config::LeftItem) = b.left + 40;
    Click(Config::DoneItem);
    Wind::WindowBounds after;
    Wind::GetWindBounds(t.dialog.port, after);
    EXPECT_EQ(after.left, b.left + 40);
    EXPECT_EQ(after.right - after.left, b.right - b.left);
}

TEST_F(ConfigEditor, AKeyIsCapturedAndDeleteClearsIt) {
    Configure(ItemDialog::Button);
    EXPECT_STREQ(E(Config::KeyItem).text, "b");
    // The press, then the key the capture reads.
    const ItemRect& r = E(Config::KeyItem).rect;
    // Click can't be used here, because it drains the events after the press. The key has to be
    // waiting already when the press is handled, so all four messages are sent before the single
    // Drain.
    EventLoop::CurrentWindow = Config::Editor.terminal;
    EventLoop::CurrentDialog = &Config::Editor;
    TestSupport::SendMouseDown(EditorWindow(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    TestSupport::SendMouseUp(EditorWindow(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    TestSupport::SendKeyDown(EditorWindow(), 'X');
    TestSupport::SendKeyUp(EditorWindow(), 'X');
    ItemDialog::Drain();
    const std::vector<std::string> lines = output.Lines(true);
    ASSERT_FALSE(lines.empty());
    // A match at position 0 means the line starts with this text; the name of the key after it is
    // left unchecked.
    EXPECT_EQ(lines.back().rfind("New key: ", 0), 0u) << lines.back();
    Click(Config::DoneItem);
    EXPECT_EQ(t.At(ItemDialog::Button).keyCode, TerminalInput::KeyCharacter);
    // Compared in upper case, since the key is sent without Shift and may arrive as 'x'.
    EXPECT_EQ(Strings::Cap(t.At(ItemDialog::Button).keyChar), 'X');

    Configure(ItemDialog::Button);
    TestSupport::SendMouseDown(EditorWindow(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    TestSupport::SendMouseUp(EditorWindow(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    TestSupport::SendKeyDown(EditorWindow(), VK_DELETE, true);
    TestSupport::SendKeyUp(EditorWindow(), VK_DELETE, true);
    ItemDialog::Drain();
    Click(Config::DoneItem);
    // A key code of 0 stands for an item without a key.
    EXPECT_EQ(t.At(ItemDialog::Button).keyCode, 0);

    // Keypad Enter ends the capture and keeps the key there was.
    SetItemKey(t.dialog, ItemDialog::Button, TerminalInput::KeyCharacter, 'b', 0, false, false);
    Configure(ItemDialog::Button);
    // Four pixels left of the middle, so that this press doesn't fall on the same point as the one
    // before.
    TestSupport::SendMouseDown(EditorWindow(), (r.left + r.right) / 2 - 4, (r.top + r.bottom) / 2);
    TestSupport::SendMouseUp(EditorWindow(), (r.left + r.right) / 2 - 4, (r.top + r.bottom) / 2);
    // Windows reports both Enter keys as VK_RETURN and tells the keypad one by its extended flag,
    // which the last argument sets.
    TestSupport::SendKeyDown(EditorWindow(), VK_RETURN, true);
    TestSupport::SendKeyUp(EditorWindow(), VK_RETURN, true);
    ItemDialog::Drain();
    EXPECT_STREQ(E(Config::KeyItem).text, "b");
    Click(Config::DoneItem);
    EXPECT_EQ(t.At(ItemDialog::Button).keyChar, 'b');
}

TEST_F(ConfigEditor, AFormatButtonTurnsTheOthersOffAndDoneSetsTheFormat) {
    Configure(ItemDialog::Number);
    Click(Config::FirstFormatItem + 1);
    // The five format items keep separate bool values, so it is the editor that must clear the
    // other four. Checking them all proves that exactly one is on.
    for (std::int16_t k = Config::FirstFormatItem; k < Config::FirstFormatItem + 5; ++k) {
        EXPECT_EQ(*static_cast<bool*>(E(k).value), k == Config::FirstFormatItem + 1) << k;
    }
    Click(Config::DoneItem);
    EXPECT_EQ(t.At(ItemDialog::Number).format, HexFormat);
}

TEST_F(ConfigEditor, TheStyleListNamesTheMarkedStylesAndDoneSetsThem) {
    Configure(ItemDialog::Button);
    // Refers to the list's own set of marks, one bit for each style, so a write here changes the
    // list without a click in it.
    std::uint16_t& marks = *E(Config::StyleItem).tail.list.markSetPointer;
    EXPECT_EQ(marks, 0);
    // The item's text is made from the marks when the item is drawn, so it has to be redrawn
    // before the text is compared.
    Dial::RedrawItem(&Config::Editor, Config::StyleItem);
    EXPECT_STREQ(E(Config::StyleItem).text, "normal");
    // 0x5 is 1 + 4, bits 0 and 2. The text names the marked styles in bit order, and Done copies
    // the same bits into the item's style.
    marks = 0x5; // bold, underline
    Dial::RedrawItem(&Config::Editor, Config::StyleItem);
    EXPECT_STREQ(E(Config::StyleItem).text, "bold, underline");
    Click(Config::DoneItem);
    EXPECT_EQ(t.At(ItemDialog::Button).style, 0x5);
}

TEST_F(ConfigEditor, TheColourButtonsPickTheOnAndBackColours) {
    // With fewer than 9 bits per pixel the Windows colour dialog, which the answers below fill in,
    // doesn't come up.
    if (Host::ScreenBitsPerPixel(0) < 9) {
        GTEST_SKIP() << "the screen shows the grid";
    }
    Configure(ItemDialog::Switch);
    const bool before = t.values.switchOn;
    TestSupport::BoxAnswer red =
        TestSupport::PressButton("OK", {{COLOR_RED, "255"}, {COLOR_GREEN, "0"}, {COLOR_BLUE, "0"}});
    TestSupport::BoxAnswer blue =
        TestSupport::PressButton("OK", {{COLOR_RED, "0"}, {COLOR_GREEN, "0"}, {COLOR_BLUE, "255"}});
    {
        // The answers are given in order, red to the first dialog and blue to the second, so the
        // clicks must keep this order. It has to exist before the first click, because a modal
        // dialog would otherwise wait for a user.
        TestSupport::ModalAnswerer answerer(std::vector<TestSupport::BoxAnswer>{red, blue});
        Click(Config::HighColItem);
        Click(Config::BackColItem);
        EXPECT_EQ(answerer.Count(), 2);
    }
    EXPECT_EQ(t.values.switchOn, before); // shown on while picked, then put back
    Click(Config::DoneItem);
    const DialogItem& item = t.At(ItemDialog::Switch);
    // Colour parts are 16 bits wide and the dialog gives 8, which go into the high byte: 255 * 256
    // = 0xFF00. The on colour lies in the item's tail, the back colour in its color field.
    EXPECT_EQ(item.tail.onColor.red, 0xFF00);
    EXPECT_EQ(item.tail.onColor.blue, 0);
    EXPECT_EQ(item.color.blue, 0xFF00);
    EXPECT_EQ(item.color.red, 0);
}

TEST_F(ConfigEditor, TheWmfButtonSavesAPictureOfTheTargetDialog) {
    TestSupport::TempFolder folder;
    Configure(ItemDialog::Button);
    TestSupport::BoxAnswer answer = TestSupport::PressButton("Save");
    // The path is entered with the extension .png on purpose, so that the file read back below
    // proves the extension was replaced.
    answer.fields = {{0x47c, folder.File("shot.png")}};
    {
        TestSupport::ModalAnswerer answerer(std::vector<TestSupport::BoxAnswer>{answer});
        Click(Config::PictureItem);
        EXPECT_EQ(answerer.Count(), 1);
    }
    // The extension is made ".WMF"; the file is a placeable metafile.
    const std::string bytes = folder.Read("shot.WMF");
    // A placeable metafile starts with a header of 22 bytes, so a longer file has something after
    // it. Stopping here also keeps substr from working on an empty string.
    ASSERT_GT(bytes.size(), 22u);
    // The signature 0x9AC6CDD7 as it lies in the file, lowest byte first.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xD7\xCD\xC6\x9A", 4));
}

} // namespace
