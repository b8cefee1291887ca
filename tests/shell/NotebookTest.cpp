// The Notebook on "/Shell/List": opening and closing with the List buffer's name, bounds and
// settings given back, its menu and keys, clearing, the line limit, saving and merging, and
// the window placement inside the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/Dial.h"
#include "host/HostFiles.h"
#include "host/HostPorts.h"
#include "host/HostWindows.h"
#include "host/Win32.h"
#include "runtime/Buffer.h"
#include "runtime/Clock.h"
#include "runtime/FileUtil.h"
#include "runtime/Files.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/EditBuffers.h"
#include "shell/EditView.h"
#include "shell/FunctionKeys.h"
#include "shell/ShellCommands.h"
#include "shell/ShellGlobals.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestSupport.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/InOut.h"
#include "toolkit/LineEdit.h"
#include "toolkit/Menus.h"
#include "toolkit/Notebook.h"
#include "toolkit/Settings.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace {

using ShellFixture::Lines;
using ShellFixture::LinesOf;
using ShellFixture::Text;
using ShellFixture::TitleOf;
using namespace TerminalInput;

// Items of the menu installed with the "Open Notebook" item and without "File Format".
constexpr std::int32_t ClearWhenSavedItem = 6;
constexpr std::int32_t ClearItem = 7;
constexpr std::int32_t SetLengthItem = 8;
constexpr std::int32_t LineNumbersItem = 9;
constexpr std::int32_t BufferedItem = 10;
constexpr std::int32_t ZoomInItem = 14;
constexpr std::int32_t ZoomOutItem = 15;
constexpr std::int32_t OpenItem = 16;

HWND HwndOf(Graf::GrafPort* window) {
    return reinterpret_cast<HWND>(Host::WindowHandleOf(Wind::WindHost(window)));
}

std::string Today(bool withTime) {
    char text[40];
    Clock::DateMonthText(Clock::Now(), text, withTime, false);
    return text;
}

std::string ItemText(std::int32_t& menu, std::int32_t item) {
    char text[256];
    Menus::GetMenuEntryText(menu, item, text);
    return text;
}

void OtherHook(std::uint8_t&, char&, std::uint8_t&) {}

// The Shell fixture with "/Shell/List" empty, without a window, named "List" and limited to
// 1000 lines; output unbuffered to the editor's terminal.
class NotebookTest : public ShellFixture::ShellEditorTest {
  protected:
    void SetUp() override {
        ShellEditorTest::SetUp();
        Notebook::ResetNotebook();
        list = ShellGlobals::ListBuffer;
        TextLines::DeleteLines(list, 1, TextLines::LineCount(list));
        TextLines::SetMaxLines(list, 1000);
        ForgetListWindow();
        Strings::Assign(ShellGlobals::ListName, "List");
        InOut::Buffered = false;
        InOut::ToNotebook = false;
        LineEdit::KeyHook = LineEdit::NoKeyHook;
        TerminalInput::SelectSetting = false;
        Application::SettingsRead = false;
    }
    void TearDown() override {
        Notebook::CloseNotebook();
        if (Notebook::Menu != 0) {
            Menus::DiscardMenu(Notebook::Menu);
        }
        ForgetListWindow();
        Strings::Assign(ShellGlobals::ListName, "List");
        InOut::Buffered = false;
        InOut::ToNotebook = false;
        LineEdit::KeyHook = LineEdit::NoKeyHook;
        TerminalInput::SelectSetting = true;
        ShellEditorTest::TearDown();
    }

    // The List without a window and with a state that was never placed.
    void ForgetListWindow() {
        EditBuffers::CloseBufferWindow(list);
        EditBuffers::PutEditState(list, EditBuffers::EditState{});
    }
    void Open(bool visible = true) {
        Wind::WindowBounds bounds = openBounds;
        Notebook::OpenNotebook(bounds, visible);
        ASSERT_NE(Notebook::Terminal, nullptr);
    }
    void Fill(std::int32_t count) {
        for (std::int32_t n = 1; n <= count; ++n) {
            TextLines::AppendLine(list, Text("line " + std::to_string(n)));
        }
    }
    void Event(std::uint8_t code) {
        char ch = '\0';
        std::uint8_t modifiers = 0;
        Notebook::NotebookEvent(code, ch, modifiers);
    }
    void Choose(std::int32_t item) { Menus::DoMenuCommand(Notebook::Menu, item); }
    Wind::WindowBounds BoundsOf(Graf::GrafPort* window) {
        Wind::WindowBounds bounds;
        Wind::GetWindBounds(window, bounds);
        return bounds;
    }

    Buffer::Handle list = nullptr;
    Wind::WindowBounds openBounds = {60, 90, 460, 390, 0, 10};
};

// --- Opening and closing ------------------------------------------------------------------------

TEST_F(NotebookTest, OpensOnTheListWindowShownOrHidden) {
    for (bool visible : {true, false}) {
        SCOPED_TRACE(visible ? "shown" : "hidden");
        Open(visible);
        EXPECT_EQ(Notebook::Shown, visible);
        EXPECT_EQ(IsWindowVisible(HwndOf(Notebook::Window)) != FALSE, visible);
        EXPECT_TRUE(EditBuffers::HasOwnWindow(list));
        EXPECT_EQ(EditBuffers::EditedBuffer, list);
        EXPECT_EQ(ShellGlobals::EditorTerminal, Notebook::Terminal);
        EXPECT_FALSE(Notebook::Terminal->caretEnabled);
        EXPECT_EQ(std::string(ShellGlobals::ListName), "Notebook_" + Today(false));
        EXPECT_EQ(TitleOf(Notebook::Window), ShellGlobals::ListName);
        EXPECT_STREQ(Notebook::SaveName, "");
        EXPECT_TRUE(InOut::ToNotebook);
        EXPECT_TRUE(TerminalInput::SelectSetting);
        EXPECT_EQ(LineEdit::KeyHook, Notebook::EventFilter);
        Notebook::CloseNotebook();
        EXPECT_EQ(Notebook::Terminal, nullptr);
    }
}

TEST_F(NotebookTest, OpeningClosesTheWindowsOfTheUserBuffers) {
    Buffer::Handle text = Make("Text", {"a line"});
    ASSERT_TRUE(EditBuffers::ShowBufferWindow(text, false));
    Open();
    EXPECT_FALSE(EditBuffers::HasOwnWindow(text));
}

TEST_F(NotebookTest, ClosingGivesTheListBackAsItWas) {
    // The List with a window of its own before the Notebook takes it over.
    ASSERT_TRUE(EditBuffers::ShowBufferWindow(list, false));
    EditBuffers::EditState state;
    EditBuffers::GetEditState(list, state);
    const Wind::WindowBounds before = BoundsOf(state.window);
    LineEdit::KeyHook = OtherHook;
    InOut::ToNotebook = false;

    Open();
    EXPECT_EQ(Notebook::Window, state.window);
    EXPECT_EQ(BoundsOf(Notebook::Window).left, openBounds.left);
    EXPECT_EQ(BoundsOf(Notebook::Window).top, openBounds.top);
    InOut::Buffered = true;

    Notebook::CloseNotebook();
    EXPECT_STREQ(ShellGlobals::ListName, "List");
    EXPECT_EQ(TitleOf(state.window), "List");
    const Wind::WindowBounds after = BoundsOf(state.window);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_FALSE(TerminalInput::SelectSetting);
    EXPECT_FALSE(InOut::ToNotebook);
    EXPECT_EQ(LineEdit::KeyHook, OtherHook);
    EXPECT_FALSE(InOut::Buffered);
    EXPECT_TRUE(state.terminal->caretEnabled);
    EXPECT_EQ(Notebook::Terminal, nullptr);
}

TEST_F(NotebookTest, ANewListWindowGoesBackToTheSettingsBoundsWhenTheyWereRead) {
    struct Case {
        bool settingsRead;
        std::int32_t left, top; // where closing leaves the window
    };
    const Case cases[] = {{true, 100, 130}, {false, 60, 90}};
    // Either way the window gets the settings' text size back.
    const std::int32_t formerSize = Settings::Prefs.textSize;
    Settings::Prefs.textSize = 14;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settingsRead ? "settings read" : "no settings");
        Application::SettingsRead = c.settingsRead;
        Settings::Prefs.listBounds = {100, 130, 400, 330, 0, 10};
        Open();
        Graf::GrafPort* window = Notebook::Window;
        EXPECT_EQ(BoundsOf(window).left, openBounds.left);
        EXPECT_EQ(BoundsOf(window).size, openBounds.size);
        Notebook::CloseNotebook();
        EXPECT_EQ(BoundsOf(window).left, c.left);
        EXPECT_EQ(BoundsOf(window).top, c.top);
        EXPECT_EQ(BoundsOf(window).size, 14);
        ForgetListWindow();
    }
    Settings::Prefs.textSize = formerSize;
    Application::SettingsRead = false;
}

// What the Notebook's window is when the settings are saved comes back from the file: its place,
// its size and its text size (the Font Size item's), each alone; the application's own second
// bounds record goes through the file beside them. An application opens the Notebook at the
// bounds read, and the window has them.
TEST_F(NotebookTest, ItsBoundsRoundTripThroughTheSettingsFile) {
    struct Case {
        const char* name;
        void (*change)(Wind::WindowBounds&);
    };
    const Case cases[] = {
        {"place",
         [](Wind::WindowBounds& b) { b.left += 30, b.right += 30, b.top += 20, b.bottom += 20; }},
        {"width", [](Wind::WindowBounds& b) { b.right += 50; }},
        {"height", [](Wind::WindowBounds& b) { b.bottom += 40; }},
        {"text size", [](Wind::WindowBounds& b) { b.size = 20; }},
        {"smallest text size", [](Wind::WindowBounds& b) { b.size = 6; }},
    };
    TestSupport::TempFolder startup;
    char savedStartup[300] = "";
    Host::GetDefaultDirectory(savedStartup, 299);
    char savedName[40] = "";
    Strings::Assign(savedName, Application::AppName);
    const bool savedUseFiles = Application::UseFiles;
    const Settings::PrefRecord savedPrefs = Settings::Prefs;
    Host::SetDefaultDirectory(FromCString(startup.Path().c_str()));
    Strings::Assign(Application::AppName, "RoundTrip");
    Application::UseFiles = true;
    const Wind::WindowBounds frameRecord = {104, 72, 980, 736, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        Wind::WindowBounds saved = BoundsOf(Notebook::Window);
        c.change(saved);
        Wind::SetWindBounds(Notebook::Window, saved);
        saved = BoundsOf(Notebook::Window);
        Settings::Prefs.otherBounds[0] = frameRecord;
        ASSERT_TRUE(Settings::SaveSettings());
        Notebook::CloseNotebook();
        ForgetListWindow();

        Settings::DefaultSettings(Settings::Prefs);
        ASSERT_TRUE(Settings::LoadStartupFiles());
        const Wind::WindowBounds& read = Settings::Prefs.listBounds;
        EXPECT_EQ(std::vector<std::int32_t>(
                      {read.left, read.top, read.right, read.bottom, read.font, read.size}),
                  std::vector<std::int32_t>(
                      {saved.left, saved.top, saved.right, saved.bottom, saved.font, saved.size}));
        const Wind::WindowBounds& other = Settings::Prefs.otherBounds[0];
        EXPECT_EQ(std::vector<std::int32_t>(
                      {other.left, other.top, other.right, other.bottom, other.font, other.size}),
                  std::vector<std::int32_t>({104, 72, 980, 736, 0, 0}));
        Wind::WindowBounds reopen = read;
        Notebook::OpenNotebook(reopen, true);
        ASSERT_NE(Notebook::Window, nullptr);
        const Wind::WindowBounds shown = BoundsOf(Notebook::Window);
        EXPECT_EQ(std::vector<std::int32_t>(
                      {shown.left, shown.top, shown.right, shown.bottom, shown.size}),
                  std::vector<std::int32_t>(
                      {saved.left, saved.top, saved.right, saved.bottom, saved.size}));
        Notebook::CloseNotebook();
        ForgetListWindow();
    }
    Host::SetDefaultDirectory(FromCString(savedStartup));
    Strings::Assign(Application::AppName, savedName);
    Application::UseFiles = savedUseFiles;
    Settings::Prefs = savedPrefs;
    Application::SettingsRead = false;
}

TEST_F(NotebookTest, ASecondOpenDoesNothingEvenWithoutAMenu) {
    ASSERT_TRUE(EditBuffers::ShowBufferWindow(list, false));
    EditBuffers::EditState state;
    EditBuffers::GetEditState(list, state);
    const Wind::WindowBounds before = BoundsOf(state.window);
    Open();
    ASSERT_EQ(Notebook::Menu, 0);
    Strings::Assign(Notebook::SaveName, "kept.txt");

    Wind::WindowBounds elsewhere = {120, 150, 420, 350, 0, 10};
    Notebook::OpenNotebook(elsewhere, true);
    EXPECT_EQ(BoundsOf(Notebook::Window).left, openBounds.left);
    EXPECT_STREQ(Notebook::SaveName, "kept.txt");

    // The List's own name and bounds are still the ones to give back.
    Notebook::CloseNotebook();
    EXPECT_STREQ(ShellGlobals::ListName, "List");
    EXPECT_EQ(BoundsOf(state.window).left, before.left);
    EXPECT_EQ(BoundsOf(state.window).top, before.top);
}

TEST_F(NotebookTest, TheKeyHookPassesKeysToTheApplicationsFilter) {
    static ANSITerm::TermRec* seenWindow = nullptr;
    static bool seenWait = false;
    Dial::EventFilterProc former = Dial::EventFilter;
    Dial::EventFilter = [](ANSITerm::TermRec* window, DialDef::DialogRecord*, KeyCode& code,
                           char& ch, ModifierSet&, bool wait) {
        seenWindow = window;
        seenWait = wait;
        code = KeyConsumed;
        ch = 'x';
    };
    Open();
    std::uint8_t code = KeyCharacter;
    char ch = 'a';
    std::uint8_t modifiers = 0;
    LineEdit::KeyHook(code, ch, modifiers);
    Dial::EventFilter = former;
    EXPECT_EQ(seenWindow, ShellGlobals::EditorTerminal);
    EXPECT_TRUE(seenWait);
    EXPECT_EQ(code, KeyConsumed);
    EXPECT_EQ(ch, 'x');
}

// --- Events and the menu ------------------------------------------------------------------------

TEST_F(NotebookTest, TheMenuCarriesItsItems) {
    Open();
    Notebook::InstallMenu(true, true);
    // Separators read back as empty texts.
    const Lines expected = {"Save",
                            "Save As...",
                            "Merge...",
                            "Print...",
                            "",
                            "Clear when Saved",
                            "Clear",
                            "Set Length... (1000)",
                            "Line Numbers",
                            "Buffered Output",
                            "",
                            "Font Size...",
                            "File Format",
                            "",
                            "Zoom In",
                            "Zoom Out",
                            "Open Notebook"};
    Lines items;
    for (std::int32_t item = 1; item <= Menus::MenuEntryCount(Notebook::Menu); ++item) {
        items.push_back(ItemText(Notebook::Menu, item));
    }
    EXPECT_EQ(items, expected);
    EXPECT_TRUE(Menus::HasSubMenu(Notebook::Menu, 13));
    const Lines endOfLine = {"end of line = CR (MacOS_9)", "end of line = CR+LF (Windows)",
                             "end of line = LF (UNIX)"};
    Lines sub;
    for (std::int32_t item = 1; item <= 3; ++item) {
        sub.push_back(ItemText(Notebook::EndOfLineMenu, item));
    }
    EXPECT_EQ(sub, endOfLine);

    // The end-of-line items set the file layer's setting and carry its check mark.
    const std::int32_t former = Files::EndOfLine;
    for (std::int32_t item = 1; item <= 3; ++item) {
        SCOPED_TRACE(item);
        Menus::DoMenuCommand(Notebook::EndOfLineMenu, item);
        EXPECT_EQ(Files::EndOfLine, item - 1);
        for (std::int32_t other = 1; other <= 3; ++other) {
            EXPECT_EQ(Menus::GetMenuEntryMark(Notebook::EndOfLineMenu, other), other == item);
        }
    }
    Files::EndOfLine = former;

    // The items after "File Format" carry their procedures one place further down.
    Notebook::HideNotebook();
    Choose(17);
    EXPECT_TRUE(Notebook::Shown);
    EXPECT_TRUE(IsWindowVisible(HwndOf(Notebook::Window)));
}

TEST_F(NotebookTest, TheCloseBoxHidesAndOpenNotebookBringsItBack) {
    Open();
    Notebook::InstallMenu(true, false);
    ASSERT_EQ(ItemText(Notebook::Menu, OpenItem), "Open Notebook");
    Fill(3);
    Event(KeyWindowClose);
    EXPECT_FALSE(Notebook::Shown);
    EXPECT_FALSE(IsWindowVisible(HwndOf(Notebook::Window)));
    EXPECT_NE(Notebook::Terminal, nullptr);

    Choose(OpenItem);
    EXPECT_TRUE(Notebook::Shown);
    EXPECT_TRUE(Notebook::Active);
    EXPECT_TRUE(IsWindowVisible(HwndOf(Notebook::Window)));
    EXPECT_EQ(EditBuffers::EditedBuffer, list);
    EXPECT_EQ(LinesOf(list), (Lines{"line 1", "line 2", "line 3"}));
}

TEST_F(NotebookTest, ZoomOutMaximisesTheNotebookAndZoomInGivesItsSizeBack) {
    Open();
    Notebook::InstallMenu(true, false);
    const Wind::WindowBounds normal = BoundsOf(Notebook::Window);
    Choose(ZoomOutItem);
    EXPECT_TRUE(IsZoomed(HwndOf(Notebook::Window)));
    EXPECT_GT(BoundsOf(Notebook::Window).right - BoundsOf(Notebook::Window).left,
              normal.right - normal.left);
    Choose(ZoomInItem);
    EXPECT_FALSE(IsZoomed(HwndOf(Notebook::Window)));
    EXPECT_EQ(BoundsOf(Notebook::Window).right - BoundsOf(Notebook::Window).left,
              normal.right - normal.left);
}

TEST_F(NotebookTest, ActivationFollowsTheWindowsCodes) {
    Open();
    Fill(4);
    Event(KeyActivate);
    EXPECT_TRUE(Notebook::Active);
    EXPECT_TRUE(Notebook::Terminal->caretEnabled);
    // New lines since the last deactivation: the editor goes to the last line.
    EXPECT_EQ(EditBuffers::Editor.cursorLine, 4);
    EXPECT_EQ(EditBuffers::Editor.cursorColumn, 1);

    Event(KeyDeactivate);
    EXPECT_FALSE(Notebook::Active);
    EXPECT_FALSE(Notebook::Terminal->caretEnabled);
    EXPECT_EQ(Notebook::LineCountSeen, 4);
}

TEST_F(NotebookTest, WindowCodesFlushThePendingLineAndOtherCodesOnlyWhenShown) {
    struct Case {
        const char* what;
        std::uint8_t code;
        bool visible;
        bool flushed; // the pending line became a line of the List
    };
    const Case cases[] = {
        {"no event", KeyNone, true, false},          {"key, shown", KeyUp, true, true},
        {"key, hidden", KeyUp, false, false},        {"activate", KeyActivate, false, true},
        {"window to front", KeyWindow, false, true}, {"deactivate", KeyDeactivate, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.visible);
        InOut::Buffered = true;
        InOut::WriteString("pending");
        Event(c.code);
        EXPECT_EQ(LinesOf(list), c.flushed ? Lines{"pending"} : Lines{});
        InOut::FlushOutput();
        InOut::Buffered = false;
        Notebook::CloseNotebook();
        TextLines::DeleteLines(list, 1, TextLines::LineCount(list));
    }
}

TEST_F(NotebookTest, FunctionKeysFromF4OnAreIgnored) {
    static int calls = 0;
    for (auto& proc : FunctionKeys::FunctionKeyProcs) {
        proc = [](std::int32_t, bool) { ++calls; };
    }
    Open();
    for (std::uint8_t code = KeyF1; code <= KeyF1 + 14; ++code) {
        SCOPED_TRACE(code - KeyF1 + 1);
        calls = 0;
        Event(code);
        EXPECT_EQ(calls, code < KeyF1 + 3 ? 1 : 0);
    }
    FunctionKeys::ClearFunctionKeyProcs();
}

TEST_F(NotebookTest, ClearLeavesTheDateLineAndAnEmptyLine) {
    Open();
    Notebook::InstallMenu(true, false);
    Fill(5);
    const std::string before = Today(true);
    Choose(ClearItem);
    const std::string after = Today(true);
    const Lines lines = LinesOf(list);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0] == before || lines[0] == after) << lines[0];
    EXPECT_EQ(lines[1], "");
}

TEST_F(NotebookTest, ToggleItemsFlipTheirSettingAndCheckMark) {
    struct Case {
        const char* what;
        std::int32_t item;
        bool* setting;
    };
    const Case cases[] = {
        {"Clear when Saved", ClearWhenSavedItem, &Notebook::ClearWhenSaved},
        // The editor's line numbers: the position on its status line.
        {"Line Numbers", LineNumbersItem, &EditView::ShowPositionFlag},
    };
    Open();
    Notebook::InstallMenu(true, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        *c.setting = false;
        for (bool on : {true, false}) {
            Choose(c.item);
            EXPECT_EQ(*c.setting, on);
            EXPECT_EQ(Menus::GetMenuEntryMark(Notebook::Menu, c.item), on);
        }
    }
}

// Notebook > Line Numbers and Tools > Show Cursor Position switch the one display: whichever
// is chosen, both items show whether it is on.
TEST_F(NotebookTest, LineNumbersAndShowCursorPositionTickTheOneSetting) {
    constexpr std::int32_t PositionItem = 10; // Tools > Show Cursor Position
    Open();
    Notebook::InstallMenu(true, false);
    std::int32_t& tools = ShellCommands::ToolsMenu;
    const std::int32_t savedTools = tools;
    tools = 0;
    Menus::DefineMenu(tools, "Tools");
    for (int item = 1; item <= 17; ++item) {
        Menus::AddMenuEntry(tools, "Item");
    }
    Menus::SetMenuEnabled(tools, true);
    ShellCommands::SetUpShellMenus();
    EditView::ShowPositionFlag = false;
    Notebook::UpdateMenu();
    struct Choice {
        const char* what;
        std::int32_t menu;
        std::int32_t item;
    };
    const Choice choices[] = {{"Line Numbers", Notebook::Menu, LineNumbersItem},
                              {"Show Cursor Position", tools, PositionItem},
                              {"Show Cursor Position", tools, PositionItem},
                              {"Line Numbers", Notebook::Menu, LineNumbersItem}};
    bool on = false;
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.what);
        Menus::DoMenuCommand(c.menu, c.item);
        on = !on;
        EXPECT_EQ(EditView::ShowPositionFlag, on);
        EXPECT_EQ(Menus::GetMenuEntryMark(Notebook::Menu, LineNumbersItem), on);
        EXPECT_EQ(Menus::GetMenuEntryMark(tools, PositionItem), on);
    }
    Menus::DiscardMenu(tools);
    tools = savedTools;
}

TEST_F(NotebookTest, SetLengthKeepsTheLimitBetween100And10000) {
    struct Case {
        const char* typed;
        std::int32_t limit;
        Lines kept; // the first and the last line left of 150
    };
    const Case cases[] = {
        {"50", 100, {"line 51", "line 150"}},
        {"20000", 10000, {"line 1", "line 150"}},
        {"1000", 1000, {"line 1", "line 150"}},
    };
    Open();
    Notebook::InstallMenu(true, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TextLines::DeleteLines(list, 1, TextLines::LineCount(list));
        TextLines::SetMaxLines(list, 1000);
        Fill(150);
        TestSupport::BoxAnswer answer = TestSupport::PressButton("OK");
        answer.fields = {{3, c.typed}};
        TestSupport::ModalAnswerer answerer(std::vector<TestSupport::BoxAnswer>{answer});
        Choose(SetLengthItem);
        ASSERT_EQ(answerer.Count(), 1);
        EXPECT_EQ(answerer.Snapshots()[0].Static(5), "Maximal Lines in Notebook:");
        EXPECT_EQ(answerer.Snapshots()[0].Field(3), "1000");
        EXPECT_EQ(TextLines::GetMaxLines(list), c.limit);
        const Lines lines = LinesOf(list);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ((Lines{lines.front(), lines.back()}), c.kept);
        EXPECT_EQ(ItemText(Notebook::Menu, SetLengthItem),
                  "Set Length... (" + std::to_string(c.limit) + ")");
    }
}

TEST_F(NotebookTest, BufferedOutputBecomesLinesOfTheList) {
    Open();
    Notebook::InstallMenu(true, false);
    Choose(BufferedItem);
    ASSERT_TRUE(InOut::Buffered);
    EXPECT_TRUE(Menus::GetMenuEntryMark(Notebook::Menu, BufferedItem));
    InOut::WriteStringLn("first");
    InOut::WriteString("second");
    Notebook::FlushNotebook();
    EXPECT_EQ(LinesOf(list), (Lines{"first", "second"}));

    // Switched off, the pending line goes first and nothing written later reaches the List.
    InOut::WriteString("third");
    Choose(BufferedItem);
    EXPECT_FALSE(InOut::Buffered);
    EXPECT_FALSE(Menus::GetMenuEntryMark(Notebook::Menu, BufferedItem));
    InOut::WriteStringLn("fourth");
    EXPECT_EQ(LinesOf(list), (Lines{"first", "second", "third"}));
}

// Not active and not edited, the Notebook shows its end with its position on its last line:
// its status line follows the lines written instead of showing line 1 for ever.
TEST_F(NotebookTest, AnInactiveNotebookFollowsItsEnd) {
    Open();
    EditBuffers::EditBuffer(ShellGlobals::CommandBuffer, false, false, false);
    ASSERT_NE(EditBuffers::EditedBuffer, list);
    ASSERT_FALSE(Notebook::Active);
    Fill(40);
    Notebook::FlushNotebook();
    EditBuffers::EditState state;
    EditBuffers::GetEditState(list, state);
    EXPECT_EQ(state.position.cursorLine, 40);
    EXPECT_EQ(state.position.cursorColumn, 1);
    EXPECT_GT(state.position.topLine, 1);
    EXPECT_LE(state.position.topLine, 40);
}

// The editor leaving the Notebook's window leaves its position on its status line: the status
// line went blank in every window but the edited one.
TEST_F(NotebookTest, TheWindowLeftKeepsItsPositionOnTheStatusLine) {
    const bool savedFlag = EditView::ShowPositionFlag;
    EditView::ShowPositionFlag = true;
    Open();
    Fill(3);
    EditBuffers::EditBuffer(list, true, false, true);
    ANSITerm::TermRec* term = Notebook::Terminal;
    ASSERT_TRUE(ANSITerm::HasStatusBand(term));
    // The status band: the client area's bottom 14 rows, left of the horizontal scroll bar.
    auto statusInk = [&] {
        const TestSupport::Image image = TestSupport::CaptureClient(HwndOf(Notebook::Window));
        int ink = 0;
        for (int y = image.height - 14; y < image.height; ++y) {
            for (int x = 2; x < 120; ++x) {
                ink += (image.At(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
            }
        }
        return ink;
    };
    const int shown = statusInk();
    ASSERT_GT(shown, 20);
    EditBuffers::EditBuffer(ShellGlobals::CommandBuffer, false, false, false);
    EXPECT_EQ(statusInk(), shown);
    EditView::ShowPositionFlag = savedFlag;
}

// --- Saving and merging -------------------------------------------------------------------------

TEST_F(NotebookTest, SaveNamesTheFileAfterTheNotebookAndKeepsTheName) {
    TestSupport::TempFolder folder;
    char former[261] = "";
    ASSERT_EQ(Host::GetCurrentDir(former, sizeof former), 0);
    char formerDirectory[sizeof Files::CurrentDirectory];
    Strings::Assign(formerDirectory, Files::CurrentDirectory);
    ASSERT_EQ(Host::ChangeCurrentDir(folder.Path().c_str()), 0);
    Strings::Assign(Files::CurrentDirectory, Text(folder.Path()));
    const std::int32_t formerEndOfLine = Files::EndOfLine;
    Files::EndOfLine = 2;

    Open();
    Fill(2);
    Notebook::SetClearWhenSaved(true);
    const std::string name = std::string(ShellGlobals::ListName) + ".txt";
    Notebook::Save();
    EXPECT_EQ(std::string(Notebook::SaveName), name);
    EXPECT_EQ(folder.Read(name), "line 1\nline 2\n");
    // Saved with "Clear when Saved": the Notebook starts again with the date.
    EXPECT_EQ(TextLines::LineCount(list), 2);
    EXPECT_EQ(LinesOf(list)[1], "");

    Notebook::SetNotebookName("Renamed");
    Notebook::Save();
    EXPECT_EQ(std::string(Notebook::SaveName), name);
    EXPECT_FALSE(folder.Exists("Renamed.txt"));

    Files::EndOfLine = formerEndOfLine;
    Host::ChangeCurrentDir(former);
    Strings::Assign(Files::CurrentDirectory, formerDirectory);
}

TEST_F(NotebookTest, AFailedSaveShowsTheFileErrorAndClearsNothing) {
    TestSupport::TempFolder folder;
    Open();
    Fill(2);
    Notebook::SetClearWhenSaved(true);
    Strings::Assign(Notebook::SaveName, Text(folder.File("no folder\\notes.txt")));
    {
        TestSupport::ModalAnswerer answerer("OK");
        Notebook::Save();
        ASSERT_EQ(answerer.Count(), 1);
        // The file layer's text of the store's result follows the alert's own text.
        char error[64];
        FileUtil::FileErrorText(Files::LastResult, error);
        const std::string expected = std::string("Saving Failed: ") + error;
        EXPECT_EQ(answerer.Text().substr(0, answerer.Text().find('\n')), expected);
    }
    EXPECT_EQ(LinesOf(list), (Lines{"line 1", "line 2"}));
}

TEST_F(NotebookTest, MergingAFileAppendsItsLinesAfterTheirHeading) {
    TestSupport::TempFolder folder;
    ASSERT_TRUE(folder.Write("merged.txt", "first\r\nsecond\r\n"));
    Open();
    Fill(1);
    const std::string name = folder.File("merged.txt");
    ASSERT_TRUE(Notebook::MergeFile(Text(name), true));
    EXPECT_EQ(LinesOf(list), (Lines{"line 1", "", "Merged file: " + name, "first", "second"}));
    ASSERT_TRUE(Notebook::MergeFile(Text(name), false));
    EXPECT_EQ(LinesOf(list), (Lines{"first", "second"}));
    EXPECT_EQ(Buffer::Find("/Shell/NotebookMerge"), nullptr);
}

// After a merge of lines wider than the window, a Notebook that is not active shows the end at
// column 1, even when its view was scrolled sideways before; an active one keeps its view.
TEST_F(NotebookTest, MergingLongLinesShowsColumnOne) {
    TestSupport::TempFolder folder;
    const std::string wide(240, 'x');
    std::string text;
    for (int n = 1; n <= 30; ++n) {
        text += "line " + std::to_string(n) + " " + wide + "\r\n";
    }
    ASSERT_TRUE(folder.Write("long.txt", text));
    struct Case {
        const char* what;
        bool scrolledBefore; // the view scrolled sideways on a wide line before the merge
        bool otherBuffer;    // the editor on another buffer during the merge
        bool active;
    };
    const Case cases[] = {
        {"inactive, scrolled before", true, false, false},
        {"another buffer edited, scrolled before", true, true, false},
        {"active", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        TextLines::AppendLine(list, Text("first " + wide));
        if (c.scrolledBefore) {
            EditView::GotoLineCol(1, 200);
            ASSERT_GT(EditBuffers::Editor.leftColumn, 0);
        }
        if (c.otherBuffer) {
            EditBuffers::EditBuffer(ShellGlobals::CommandBuffer, false, false, false);
        } else if (c.active) {
            Event(KeyActivate);
        }
        ASSERT_TRUE(Notebook::MergeFile(Text(folder.File("long.txt")), true));
        EditBuffers::EditPosition position = EditBuffers::Editor;
        if (EditBuffers::EditedBuffer != list) {
            EditBuffers::EditState state;
            EditBuffers::GetEditState(list, state);
            position = state.position;
        }
        EXPECT_EQ(position.leftColumn, 0);
        EXPECT_EQ(position.cursorColumn, 1);
        if (!c.active) {
            EXPECT_EQ(position.cursorLine, TextLines::LineCount(list));
        }
        Notebook::CloseNotebook();
        TextLines::DeleteLines(list, 1, TextLines::LineCount(list));
    }
}

// The merge once loaded into "NotebookMerge" of the current directory, and so emptied and
// deleted a user's buffer of that name.
TEST_F(NotebookTest, MergingLeavesAUserBufferOfTheTemporaryName) {
    TestSupport::TempFolder folder;
    ASSERT_TRUE(folder.Write("merged.txt", "first\r\n"));
    Buffer::Handle mine = Buffer::Create("NotebookMerge", Buffer::Text);
    ASSERT_NE(mine, nullptr);
    TextLines::AppendLine(mine, "mine");
    Open();
    ASSERT_TRUE(Notebook::MergeFile(Text(folder.File("merged.txt")), false));
    EXPECT_EQ(LinesOf(list), (Lines{"first"}));
    EXPECT_EQ(Buffer::Find("NotebookMerge"), mine);
    EXPECT_EQ(LinesOf(mine), (Lines{"mine"}));
    Buffer::Delete(mine);
}

TEST_F(NotebookTest, MergingAMissingFileFailsAndLeavesTheText) {
    Open();
    Fill(2);
    EXPECT_FALSE(Notebook::MergeFile("no such file.txt", true));
    EXPECT_EQ(LinesOf(list), (Lines{"line 1", "line 2"}));
    EXPECT_EQ(Buffer::Find("/Shell/NotebookMerge"), nullptr);
}

// --- Placing a window ---------------------------------------------------------------------------

TEST_F(NotebookTest, PlaceWindowKeepsTheWindowInsideTheFrame) {
    const double formerFactor = Application::ScreenFactor;
    // The frame as it is once the menu bar is drawn.
    Menus::UpdateMenus(true);
    const Host::Rect screen = Host::ScreenRect;
    ASSERT_GE(screen.right - screen.left, 700);
    ASSERT_GE(screen.bottom - screen.top, 500);
    // The usable area: the frame's client area as windows are clamped to it, less 4 on the
    // left, 6 at the top and 44 at the bottom.
    const std::int32_t left = screen.left + 1 + 4;
    const std::int32_t top = screen.top + Wind::TitleBarHeight() + 3 + 6;
    const std::int32_t right = screen.right - 1;
    const std::int32_t bottom = screen.bottom - 1 - 44;
    struct Case {
        const char* what;
        std::int32_t x, y, minWidth, width, minHeight, height;
        Host::Rect expected;
    };
    const Case cases[] = {
        {"inside", 10, 20, 100, 300, 50, 200, {left + 10, top + 20, left + 310, top + 220}},
        {"wider than the area",
         10,
         20,
         100,
         1000,
         50,
         200,
         {left + 10, top + 20, right, top + 220}},
        {"too far right",
         right - left - 50,
         20,
         100,
         300,
         50,
         200,
         {right - 100, top + 20, right, top + 220}},
        {"too far down",
         10,
         bottom - top - 20,
         100,
         300,
         50,
         200,
         {left + 10, bottom - 50, left + 310, bottom}},
    };
    Application::ScreenFactor = 1.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host::Rect rect = {-1, -1, -1, -1};
        Notebook::PlaceWindow(rect, c.x, c.y, c.minWidth, c.width, c.minHeight, c.height);
        EXPECT_EQ(rect.left, c.expected.left);
        EXPECT_EQ(rect.top, c.expected.top);
        EXPECT_EQ(rect.right, c.expected.right);
        EXPECT_EQ(rect.bottom, c.expected.bottom);
    }
    // Twice the size: the margins twice as wide, the top scaled below the title bar.
    Application::ScreenFactor = 2.0;
    Host::Rect rect = {};
    Notebook::PlaceWindow(rect, 10, 40, 50, 150, 25, 100);
    const std::int32_t bar = Wind::TitleBarHeight();
    EXPECT_EQ(rect.left, screen.left + 1 + 8 + 20);
    EXPECT_EQ(rect.top, screen.top + bar + 3 + 12 + 2 * (40 - bar) + bar);
    EXPECT_EQ(rect.right, rect.left + 300);
    EXPECT_EQ(rect.bottom, rect.top + 200);

    Application::ScreenFactor = formerFactor;
}

} // namespace
