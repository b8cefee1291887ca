// The macro editor window on "/Shell/Macros.mac": opening and closing, keys sent to its window and
// read through the event step (ENTER, ESC, control-B, read-only mode, the close box), the
// execution one line per step with definitions in one step, merging, loading and saving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "dialogs/MacroEditor.h"
#include "dialogs/Macros.h"
#include "host/HostEntry.h"
#include "host/HostEvents.h"
#include "host/HostWindows.h"
#include "host/Win32.h"
#include "runtime/Buffer.h"
#include "runtime/Files.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "runtime/Tone.h"
#include "shell/EditBuffers.h"
#include "shell/FunctionKeys.h"
#include "shell/KeypadEditor.h"
#include "shell/ShellCommands.h"
#include "shell/ShellGlobals.h"
#include "shell/TextTools.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestSupport.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/EventLoop.h"
#include "toolkit/InOut.h"
#include "toolkit/Menus.h"
#include "toolkit/Notebook.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace {

using ShellFixture::Lines;
using ShellFixture::LinesOf;
using ShellFixture::Text;
using ShellFixture::TitleOf;
using TestSupport::BoxAnswer;
using TestSupport::ModalAnswerer;

const std::string HelpLine1 = "; ENTER -> Execute (selection or line)";
const std::string HelpLine2 = ";   ESC -> Abort execution";
const std::string FewerEnds = " ## Fewer \"END\" than \"BEGIN\" statements! ## ";
constexpr int NameField = 0x47c; // the file dialog's name field

int toneStops = 0;
void CountToneStop() {
    ++toneStops;
}

// A dialog 'T' to run steps in, open but hidden: a check box "check" and an INTEGER drag number
// "count".
struct Target {
    DialDef::DialogRecord dialog = {};
    DialDef::DialogItem* items[3] = {};
    bool check = false;
    std::int16_t count = 0;
};

Target* definingTarget = nullptr;

// The check box's action: a log line, as the application's dialogs write one for each choice.
void LogCheck() {
    InOut::WriteStringLn("checked");
    Notebook::FlushNotebook();
}

void DefineTarget() {
    using namespace DialDef;
    DialogRecord& d = definingTarget->dialog;
    DefineItem(d, 1, CheckBoxItem, "check", true, "Check", 10, 30, 80, 20);
    DefineItem(d, 2, DragItem, "count", true, "", 100, 30, 80, 20);
}

void SetUpTarget() {
    DialDef::SetItemNumber(definingTarget->dialog, 2, "", DialDef::IntegerFormat,
                           DialDef::IntegerValue, 5, 0, 1, -1000, 1000, 1, false, 0);
}

bool OpenTarget(Target& t) {
    using namespace DialDef;
    InitDialogRecord(t.dialog);
    if (!NewDialog(t.dialog, t.items, false, false, "Target", "Target", 0, 12, 2, 600, 400, 200, 60,
                   1)) {
        return false;
    }
    definingTarget = &t;
    // Hidden: the steps set its values all the same.
    if (!Dial::OpenDialog(t.dialog, 8, DefineTarget, SetUpTarget, false, true, false, false,
                          false)) {
        return false;
    }
    SetItemProcs(t.dialog, 1, &t.check, nullptr, nullptr);
    SetItemProcs(t.dialog, 2, &t.count, nullptr, nullptr);
    Dial::SetDialogProcs(t.dialog, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, 'T');
    return true;
}

HWND EditorHwnd() {
    return Host::ToHwnd(Host::WindowHandleOf(Wind::WindHost(MacroEditor::Window)));
}

bool Visible() {
    return IsWindowVisible(EditorHwnd()) != FALSE;
}

// The quit with the macro editor's text modified: the probe's current folder, which holds a
// macro file "Macros.mac", is the test's; a line is added to the editor's help lines (an empty
// one with "--empty=1"). With "--hold=" a file of the folder is held open, so that a store into
// it fails. The answers are
// button texts, "Save:name" the file dialog's Save with that file of the folder chosen.
void QuitWithMacroText() {
    const std::string folder = TestSupport::ProbeArgument("folder") + "\\";
    Files::SetDirectory(Text(folder));
    Files::FileRec held;
    const std::string hold = TestSupport::ProbeArgument("hold");
    if (!hold.empty() && !Files::Open(Text(folder + hold), nullptr, "TEXT",
                                      Files::OpenRead | Files::OpenWrite, held)) {
        TestSupport::ProbeOutput("not held");
    }
    Wind::WindowBounds bounds = {60, 90, 560, 390, 0, 10};
    if (!MacroEditor::OpenMacroEditor(bounds, true, false, false)) {
        TestSupport::ProbeOutput("no editor");
        return;
    }
    // As typed: the line added and the text modified.
    TextLines::AppendLine(MacroEditor::Buffer,
                          Text(TestSupport::ProbeArgument("empty").empty() ? "T count 9" : ""));
    TextLines::SetModified(MacroEditor::Buffer, true);
    Application::CallQuitProc();
    TestSupport::ProbeOutput("quit returned");
    for (const std::string& line : LinesOf(MacroEditor::Buffer)) {
        TestSupport::ProbeOutput("| " + line);
    }
    TestSupport::ProbeOutput(TextLines::IsModified(MacroEditor::Buffer) ? "modified"
                                                                        : "not modified");
}

TALQUIN_PROBE(QuitWithMacroText) {
    const std::string folder = TestSupport::ProbeArgument("folder") + "\\";
    const std::string answers = TestSupport::ProbeArgument("answers");
    std::vector<BoxAnswer> replies;
    for (std::size_t at = 0; at < answers.size();) {
        const std::size_t comma = std::min(answers.find(',', at), answers.size());
        const std::string word = answers.substr(at, comma - at);
        if (word.rfind("Save:", 0) == 0) {
            replies.push_back(
                TestSupport::PressButton("Save", {{NameField, folder + word.substr(5)}}));
        } else {
            replies.push_back(TestSupport::PressButton(word.c_str()));
        }
        at = comma + 1;
    }
    ModalAnswerer answerer(replies);
    TestApp::MainProc = QuitWithMacroText;
    const int code = Host::RunWinMain(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
    // A box's caption, then its static texts, carriage returns shown as '|' and the line feeds
    // that join them as '/'.
    for (const TestSupport::BoxSnapshot& box : answerer.Snapshots()) {
        std::string text = box.caption + ": " + box.text;
        std::replace(text.begin(), text.end(), '\r', '|');
        std::replace(text.begin(), text.end(), '\n', '/');
        TestSupport::ProbeOutput("box " + text);
        // The file dialog's name field has the focus, the name offered selected.
        if (box.focus == NameField) {
            TestSupport::ProbeOutput("offered " + box.selected);
        }
    }
    return code;
}

class MacroEditorTest : public ShellFixture::ShellEditorTest {
  protected:
    static void SetUpTestSuite() {
        ShellEditorTest::SetUpTestSuite();
        Dial::Init();
        Dial::Reset();
    }
    void SetUp() override {
        ShellEditorTest::SetUp();
        Macros::Reset();
        ASSERT_TRUE(Macros::Setup(nullptr, 1, 3, 0, 0, 0, 0, 0, 0, 0));
        for (std::int32_t k = 0; k <= 3; ++k) {
            Macros::MacroSlot* slot = Macros::Slot(k);
            std::memset(slot, 0, sizeof *slot);
            std::strcpy(slot->name, "empty");
        }
        MacroEditor::Reset();
        DeleteAfterTest("/Shell/Macros.mac");
        list = ShellGlobals::ListBuffer;
        TextLines::DeleteLines(list, 1, TextLines::LineCount(list));
        InOut::Buffered = true;
        savedStop = Tone::StopProc;
        Tone::StopProc = CountToneStop;
        toneStops = 0;
    }
    void TearDown() override {
        MacroEditor::Close();
        Macros::Close();
        if (target.dialog.open) {
            Dial::CloseDialog(&target.dialog);
        }
        InOut::FlushOutput();
        InOut::Buffered = false;
        TextLines::DeleteLines(list, 1, TextLines::LineCount(list));
        Tone::StopProc = savedStop;
        EventLoop::CurrentWindow = nullptr;
        EventLoop::CurrentDialog = &Dial::EmptyDialog;
        ShellEditorTest::TearDown();
    }

    void Open(bool shown = true, bool readOnly = false) {
        Wind::WindowBounds bounds = openBounds;
        ASSERT_TRUE(MacroEditor::OpenMacroEditor(bounds, shown, readOnly, false));
        ASSERT_NE(MacroEditor::Terminal, nullptr);
        Run();
    }
    // The editor open on these lines, the cursor at (line, column), the window active.
    void OpenOn(const Lines& lines, std::int32_t line = 1, std::int32_t column = 1) {
        Open();
        Buffer::Handle buffer = MacroEditor::Buffer;
        TextLines::DeleteLines(buffer, 1, TextLines::LineCount(buffer));
        for (const std::string& text : lines) {
            TextLines::AppendLine(buffer, Text(text));
        }
        Edit(buffer, line, column);
        SendActivate();
    }
    void OpenTargetDialog() {
        ASSERT_TRUE(OpenTarget(target));
        Run();
    }
    // The window brought to the front: its activation reaches the editor.
    void SendActivate() {
        std::uint8_t code = TerminalInput::KeyActivate;
        char ch = '\0';
        std::uint8_t modifiers = 0;
        MacroEditor::HandleEvent(code, ch, modifiers);
    }

    // The posted input read and routed by the event step for the editor's window.
    void Run() {
        TestSupport::PumpUntilIdle();
        for (int reads = 0; reads < 2000; ++reads) {
            Host::HostEventRecord event;
            if (!Host::EventAvail(event) && !TerminalInput::PushedBack) {
                return;
            }
            EventLoop::CurrentWindow = MacroEditor::Terminal;
            EventLoop::CurrentDialog = &Dial::EmptyDialog;
            EventLoop::DoEvent(false);
        }
        // An open dialog may keep posting paints and activations: the keys are read by now.
    }
    void Press(UINT virtualKey, bool extended = false) {
        TestSupport::SendKeyDown(EditorHwnd(), virtualKey, extended);
        TestSupport::SendKeyUp(EditorHwnd(), virtualKey, extended);
        Run();
    }
    void Type(const std::string& text) {
        for (char ch : text) {
            TestSupport::SendChar(EditorHwnd(), ch);
        }
        Run();
    }
    void Enter() { Press(VK_RETURN, true); }
    // Steps until the execution ends; the number of steps it took.
    int RunToEnd() {
        int steps = 0;
        while (Macros::Interpreting && steps < 100) {
            MacroEditor::ExecuteMacroSelection();
            ++steps;
        }
        EXPECT_FALSE(Macros::Interpreting);
        return steps;
    }
    // The macro buffer's lines, whole.
    static Lines EditorText() {
        Lines lines;
        for (std::int32_t n = 1; n <= TextLines::LineCount(MacroEditor::Buffer); ++n) {
            const char* text = TextLines::LineText(MacroEditor::Buffer, n);
            lines.push_back(text != nullptr ? text : "");
        }
        return lines;
    }
    Lines Output() {
        InOut::FlushOutput();
        return LinesOf(list);
    }
    bool SaidAnywhere(const std::string& text) {
        for (const std::string& line : Output()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    static void ExpectCursor(std::int32_t line, std::int32_t column) {
        EXPECT_EQ(EditBuffers::Editor.cursorLine, line);
        EXPECT_EQ(EditBuffers::Editor.cursorColumn, column);
    }

    Wind::WindowBounds openBounds = {60, 90, 560, 390, 0, 10};
    Target target;
    Buffer::Handle list = nullptr;
    Tone::StopProcedure savedStop = nullptr;
};

// --- Opening and closing ------------------------------------------------------------------------

TEST_F(MacroEditorTest, OpensOnANewBufferWithTheHelpLinesShownOrHidden) {
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        Wind::SelectWind(ShellGlobals::ShellWindow);
        Host::WindowRecord* front = Host::GetFrontWindow();
        Wind::WindowBounds bounds = openBounds;
        ASSERT_TRUE(MacroEditor::OpenMacroEditor(bounds, shown, shown, !shown));
        // Opened hidden, the window in front before stays in front.
        if (!shown) {
            EXPECT_EQ(Host::GetFrontWindow(), front);
        } else {
            EXPECT_EQ(Host::GetFrontWindow(), Wind::WindHost(MacroEditor::Window));
        }
        EXPECT_EQ(EditorText(), (Lines{HelpLine1, HelpLine2, ""}));
        EXPECT_FALSE(TextLines::IsModified(MacroEditor::Buffer));
        EXPECT_EQ(ShellFixture::NameOf(MacroEditor::Buffer), "Macros.mac");
        EXPECT_EQ(EditBuffers::EditedBuffer, MacroEditor::Buffer);
        EXPECT_EQ(ShellGlobals::EditorTerminal, MacroEditor::Terminal);
        EXPECT_EQ(ShellGlobals::EditorWindow, MacroEditor::Window);
        EXPECT_NE(MacroEditor::Window, ShellGlobals::ShellWindow);
        EXPECT_FALSE(MacroEditor::Terminal->caretEnabled);
        EXPECT_EQ(MacroEditor::Shown, shown);
        EXPECT_EQ(Visible(), shown);
        EXPECT_EQ(Macros::ReadOnlyText, shown);
        EXPECT_EQ(Macros::ProtocolToNotebook, !shown);
        Wind::WindowBounds placed;
        Wind::GetWindBounds(MacroEditor::Window, placed);
        EXPECT_EQ(placed.left, openBounds.left);
        EXPECT_EQ(placed.top, openBounds.top);
        Run();
        // Active, the caret comes back with the first key.
        if (shown) {
            EXPECT_TRUE(MacroEditor::Active);
            EXPECT_TRUE(MacroEditor::Terminal->caretEnabled);
        }
        MacroEditor::Close();
        EXPECT_EQ(MacroEditor::Terminal, nullptr);
    }
}

TEST_F(MacroEditorTest, OpeningConnectsTheMacrosMenu) {
    Open();
    Macros::MakeMenu(false, false, true);
    const Menus::MenuRec& menu = Menus::MenuTable[Macros::MenuNumber()];
    EXPECT_EQ(menu.procedures[10], MacroEditor::ShowCommand);
    EXPECT_EQ(menu.procedures[11], MacroEditor::MergeCommand);
    EXPECT_EQ(menu.procedures[12], MacroEditor::SaveText);
}

TEST_F(MacroEditorTest, OpeningMergesTheLastMergedFile) {
    TestSupport::TempFolder folder;
    ASSERT_TRUE(folder.Write("last.mac", "T count 4\r\nT check TRUE\r\n"));
    Strings::Assign(MacroEditor::MergeName, Text(folder.File("last.mac")));
    Open();
    EXPECT_EQ(EditorText(), (Lines{"T count 4", "T check TRUE"}));
    EXPECT_FALSE(TextLines::IsModified(MacroEditor::Buffer));
    MacroEditor::Close();

    // A merge name that names no file is forgotten.
    Strings::Assign(MacroEditor::MergeName, Text(folder.File("gone.mac")));
    Open();
    EXPECT_EQ(EditorText(), (Lines{HelpLine1, HelpLine2, ""}));
    EXPECT_STREQ(MacroEditor::MergeName, "");
}

// The editor's buffer lives in the Shell's directory: a user's buffer named "Macros.mac" (the
// macro file opened as text) is neither shown nor deleted by the editor.
TEST_F(MacroEditorTest, ClosingDeletesTheEditorsBufferAndLeavesTheUsersOne) {
    for (bool users : {false, true}) {
        SCOPED_TRACE(users ? "with the user's buffer" : "alone");
        Buffer::Handle mine = users ? Make("Macros.mac", {"T count 1"}) : nullptr;
        Buffer::Handle last = Make("Other", {"x"});
        EditBuffers::LastBuffer = last;
        Open();
        EXPECT_NE(MacroEditor::Buffer, mine);
        EXPECT_EQ(MacroEditor::Buffer, Buffer::Find("/Shell/Macros.mac"));
        EXPECT_EQ(EditorText(), (Lines{HelpLine1, HelpLine2, ""}));
        EXPECT_EQ(EditBuffers::LastBuffer, MacroEditor::Buffer);
        MacroEditor::Close();
        EXPECT_EQ(Buffer::Find("/Shell/Macros.mac"), nullptr);
        Buffer::Handle found = Buffer::Find("Macros.mac");
        EXPECT_EQ(found, mine);
        if (users) {
            EXPECT_EQ(LinesOf(found), (Lines{"T count 1"}));
        }
        EXPECT_EQ(EditBuffers::LastBuffer, last);
        EXPECT_EQ(MacroEditor::Terminal, nullptr);
        if (found != nullptr) {
            Buffer::Delete(found);
        }
        Buffer::Handle other = Buffer::Find("Other");
        Buffer::Delete(other);
    }
}

// The macro text is none of the user's buffers. With the player's macro file "Macros.mac" in the
// folder the user's files are stored to, and both the macro text and a user's file modified,
// each store of modified buffers stores the user's file only, never asking about the macro text
// nor writing it over the macro file; Find All and Replace All list and change the user's file
// only. Only the user's file counts as modified text for the quit's question.
TEST_F(MacroEditorTest, NoStoreNorFindAllTakesTheMacroText) {
    TestSupport::TempFolder folder;
    const std::string macroFile = "MACRO-FILE          1\r\n  1 : Demo\r\n  T  count 4\r\n";
    const std::string stored = "count on it\r\n";
    const std::string before = "old\r\n";
    auto typed = [](std::vector<std::pair<int, std::string>> fields) {
        BoxAnswer answer = TestSupport::PressButton("OK");
        answer.fields = std::move(fields);
        return answer;
    };
    struct Case {
        const char* what;
        void (*run)();
        std::vector<BoxAnswer> answers;
        std::string notesFile; // the user's file afterwards
        Lines notesText;       // the user's buffer afterwards
    };
    const Case cases[] = {
        {"the quit's Yes",
         [] { TextTools::StoreModifiedBuffers(); },
         {TestSupport::PressButton("Yes")},
         stored,
         {"count on it"}},
        {"Save All Modified",
         ShellCommands::SaveModifiedModules,
         {TestSupport::PressButton("Yes")},
         stored,
         {"count on it"}},
        {"Save Modified, Asking",
         ShellCommands::SaveModifiedAsking,
         {TestSupport::PressButton("Yes")},
         stored,
         {"count on it"}},
        {"Save Those in Folder",
         ShellCommands::SaveExistingModules,
         {TestSupport::PressButton("Yes")},
         stored,
         {"count on it"}},
        {"Find All", TextTools::FindAllCommand, {typed({{3, "count"}})}, before, {"count on it"}},
        {"Replace All",
         TextTools::ReplaceAllCommand,
         {typed({{3, "count"}, {4, "total"}})},
         before,
         {"total on it"}},
    };
    struct DirectoryBack {
        char former[261] = "";
        DirectoryBack() { Strings::Assign(former, Files::CurrentDirectory); }
        ~DirectoryBack() { Files::SetDirectory(former); }
    } directoryBack;
    ASSERT_EQ(Files::SetDirectory(Text(folder.Path())), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(folder.Write("Macros.mac", macroFile));
        ASSERT_TRUE(folder.Write("notes.txt", before));
        OpenOn({"T count 9"});
        TextLines::SetModified(MacroEditor::Buffer, true);
        Buffer::Handle notes = Make("notes.txt", {"count on it"});
        Buffer::SetPath(notes, Text(folder.Path()));
        EXPECT_EQ(TextTools::CountModifiedBuffers(), 1);
        TextLines::DeleteLines(list, 1, TextLines::LineCount(list));
        {
            ModalAnswerer answerer(c.answers);
            c.run();
            EXPECT_GE(answerer.Count(), 1);
            for (const std::string& text : answerer.Texts()) {
                EXPECT_EQ(text.find("Macros.mac"), std::string::npos) << text;
            }
        }
        EXPECT_EQ(folder.Read("Macros.mac"), macroFile);
        EXPECT_EQ(EditorText(), (Lines{"T count 9"}));
        EXPECT_TRUE(TextLines::IsModified(MacroEditor::Buffer));
        EXPECT_EQ(folder.Read("notes.txt"), c.notesFile);
        EXPECT_EQ(LinesOf(notes), c.notesText);
        const Lines listed = Output();
        for (const std::string& line : listed) {
            EXPECT_EQ(line.find("Macros.mac"), std::string::npos) << line;
        }
        if (c.notesFile == before) {
            EXPECT_NE(std::find(listed.begin(), listed.end(), "/ShellTest/User/notes.txt"),
                      listed.end());
        }
        MacroEditor::Close();
        Buffer::Delete(notes);
    }
}

// Quitting asks about the modified macro text on its own, as the macro editor's text. Yes
// saves it only into the file chosen in Save Macros Text...'s dialog, which offers a name that
// is not the player's macro file's; when that dialog is
// cancelled or the store fails the quit stops and the text stays; with nothing but help and
// empty lines to store ("Macro is empty!") nothing is lost and the quit goes on. No quits,
// Cancel stops the quit. The macro file of the folder stays as it was in every case.
TEST(MacroEditorQuit, AsksAboutTheModifiedTextAndSavesItOnlyWhereTheUserChooses) {
    const std::string macroFile = "MACRO-FILE          1\r\n  1 : Demo\r\n  T  count 4\r\n";
    const std::string question = "box : Save the macro editor's modified text ?/";
    const std::string dialog = "box Save macros text as:: ";
    // Never the player's macro file "Macros.mac", which the folder holds.
    const std::string offered = "offered MacroText.mac";
    const Lines typed = {HelpLine1, HelpLine2, "", "T count 9"};
    struct Case {
        const char* answers;
        const char* hold;
        bool emptyLine; // the line added is empty
        bool quits;
        Lines text;       // the editor's text when the quit stopped
        Lines boxes;      // each box's caption and text; the file dialog's boxes by caption
        std::string kept; // what "kept.mac" holds afterwards
    };
    const Case cases[] = {
        {"Yes,Cancel", "", false, false, typed, {question, dialog, offered}, ""},
        {"Yes,Save:kept.mac", "", false, true, {}, {question, dialog, offered}, "T count 9\r\n"},
        {"Yes,Save:kept.mac,Yes,OK",
         "kept.mac",
         false,
         false,
         {"T count 9"},
         {question, dialog, offered, dialog, "box : Saving Failed: access denied/"},
         "old\r\n"},
        {"Yes,Save:kept.mac,OK",
         "",
         true,
         true,
         {},
         {question, dialog, offered, "box : Macro is empty!/"},
         ""},
        {"No", "", false, true, {}, {question}, ""},
        {"Cancel", "", false, false, typed, {question}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        TestSupport::TempFolder folder;
        ASSERT_TRUE(folder.Write("Macros.mac", macroFile));
        if (c.hold[0] != '\0') {
            ASSERT_TRUE(folder.Write(c.hold, "old\r\n"));
        }
        // Without its last separator: a backslash before the closing quote would escape it.
        std::string where = folder.Path();
        where.pop_back();
        const std::string arguments = std::string("--answers=") + c.answers + " --hold=" + c.hold +
                                      (c.emptyLine ? " --empty=1" : "") + " \"--folder=" + where +
                                      "\"";
        TestSupport::ProbeResult result =
            TestSupport::RunProbe("QuitWithMacroText", arguments.c_str());
        EXPECT_EQ(result.exitCode, 0u);
        Lines expected;
        if (!c.quits) {
            expected.push_back("quit returned");
            for (const std::string& line : c.text) {
                expected.push_back("| " + line);
            }
            expected.push_back("modified");
        }
        for (const std::string& box : c.boxes) {
            expected.push_back(box);
        }
        Lines lines;
        for (std::size_t at = 0; at < result.output.size();) {
            const std::size_t end = result.output.find('\n', at);
            std::string line = result.output.substr(at, end - at);
            // The file dialog's texts and its question before replacing a file are Windows'.
            if (line.rfind(dialog, 0) == 0) {
                line = dialog;
            }
            lines.push_back(line);
            at = end + 1;
        }
        EXPECT_EQ(lines, expected) << result.output;
        EXPECT_EQ(folder.Read("Macros.mac"), macroFile);
        EXPECT_EQ(folder.Exists("kept.mac") ? folder.Read("kept.mac") : "", c.kept);
    }
}

// --- Keys ---------------------------------------------------------------------------------------

TEST_F(MacroEditorTest, EnterRunsTheCursorLineAndLeavesTheCursorOnTheNextLine) {
    struct Case {
        const char* name;
        Lines lines;
        std::int32_t line;
        Lines after;
        std::int32_t cursorLine;
        std::int16_t count; // what the line run left in the dialog
        bool check;
    };
    const Case cases[] = {
        {"a middle line",
         {"T count 5", "T check TRUE"},
         1,
         {"T count 5", "T check TRUE"},
         2,
         5,
         false},
        {"the last line",
         {"T count 5", "T check TRUE"},
         2,
         {"T count 5", "T check TRUE", ""},
         3,
         0,
         true},
        {"an empty last line", {"T count 5", ""}, 2, {"T count 5", ""}, 2, 0, false},
    };
    OpenTargetDialog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target.count = 0;
        target.check = false;
        OpenOn(c.lines, c.line, 4);
        Enter();
        EXPECT_TRUE(Macros::Interpreting);
        EXPECT_EQ(RunToEnd(), 1);
        EXPECT_EQ(target.count, c.count);
        EXPECT_EQ(target.check, c.check);
        EXPECT_EQ(EditorText(), c.after);
        ExpectCursor(c.cursorLine, 1);
        EXPECT_FALSE(EditBuffers::Editor.selectActive);
        MacroEditor::Close();
    }
}

TEST_F(MacroEditorTest, EscapeAndControlBAbortARunningExecutionAndBeepOtherwise) {
    OpenTargetDialog();
    for (char key : {'\x1b', '\x02'}) {
        SCOPED_TRACE(static_cast<int>(key));
        target.count = 0;
        OpenOn({"T count 1", "T count 2", "T count 3"});
        Select(1, 1, 3, 10);
        Enter();
        MacroEditor::ExecuteMacroSelection();
        ASSERT_TRUE(Macros::Interpreting);
        // The running line is selected.
        EXPECT_TRUE(EditBuffers::Editor.selectActive);
        EXPECT_EQ(EditBuffers::Editor.anchorLine, 1);
        ExpectCursor(2, 1);
        Type(std::string(1, key));
        EXPECT_FALSE(Macros::Interpreting);
        EXPECT_FALSE(EditBuffers::Editor.selectActive);
        ExpectCursor(2, 1);
        EXPECT_FALSE(MacroEditor::ExecuteMacroSelection());
        EXPECT_EQ(target.count, 1);
        EXPECT_EQ(EditorText(), (Lines{"T count 1", "T count 2", "T count 3"}));
        EXPECT_EQ(toneStops, 0);
        Type(std::string(1, key));
        EXPECT_EQ(toneStops, 1);
        EXPECT_EQ(EditorText(), (Lines{"T count 1", "T count 2", "T count 3"}));
        MacroEditor::Close();
        toneStops = 0;
    }
}

TEST_F(MacroEditorTest, EnterWhileRunningBeepsAndChangesNothing) {
    OpenOn({"T count 1", "T count 2", "T count 3"});
    Select(1, 1, 3, 10);
    Enter();
    MacroEditor::ExecuteMacroSelection();
    Enter();
    EXPECT_EQ(toneStops, 1);
    EXPECT_TRUE(Macros::Interpreting);
    EXPECT_EQ(RunToEnd(), 2);
    ExpectCursor(3, 10);
}

TEST_F(MacroEditorTest, ReadOnlyTextTakesOnlyTheKeysThatMove) {
    OpenOn({"one", "two", "three", "four", "five"}, 1, 1);
    Macros::ReadOnlyText = true;
    const Lines text = EditorText();
    struct Case {
        const char* name;
        UINT key; // 0: the character instead
        bool extended;
        char ch;
        bool beeps;
    };
    const Case cases[] = {
        {"a letter", 0, false, 'x', true},
        {"a digit without GOLD", 0, false, '3', true},
        {"RETURN", 0, false, '\r', true},
        {"Backspace", VK_BACK, false, 0, true},
        {"Delete", VK_DELETE, true, 0, true},
        {"GOLD", VK_INSERT, true, 0, true},
        {"F3", VK_F3, false, 0, true},
        {"keypad minus", VK_SUBTRACT, false, 0, true},
        {"Down", VK_DOWN, true, 0, false},
        {"Right", VK_RIGHT, true, 0, false},
        {"keypad 0", VK_NUMPAD0, false, 0, false},
        {"End", VK_END, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toneStops = 0;
        if (c.key == 0) {
            Type(std::string(1, c.ch));
        } else {
            Press(c.key, c.extended);
        }
        EXPECT_EQ(toneStops, c.beeps ? 1 : 0);
        EXPECT_EQ(EditorText(), text);
        EXPECT_FALSE(KeypadEditor::GoldPending());
    }
    Edit(MacroEditor::Buffer, 1, 1);
    Press(VK_DOWN, true);
    ExpectCursor(2, 1);
}

TEST_F(MacroEditorTest, ReadOnlyTextTakesARepeatCountAfterAPendingGold) {
    OpenOn({"one", "two", "three", "four", "five"}, 1, 1);
    Press(VK_INSERT, true);
    ASSERT_TRUE(KeypadEditor::GoldPending());
    Macros::ReadOnlyText = true;
    // Keypad 1 under GOLD would edit.
    Press(VK_NUMPAD1);
    EXPECT_EQ(toneStops, 1);
    Type("3");
    EXPECT_EQ(toneStops, 1);
    EXPECT_EQ(KeypadEditor::RepeatCount, 3);
    Press(VK_DOWN, true);
    ExpectCursor(4, 1);
    EXPECT_EQ(EditorText(), (Lines{"one", "two", "three", "four", "five"}));
}

TEST_F(MacroEditorTest, TheCloseBoxAndTheWMenuCommandHideUnlessInterpreting) {
    for (bool closeBox : {true, false}) {
        for (bool interpreting : {false, true}) {
            SCOPED_TRACE(std::string(closeBox ? "close box" : "menu command W") +
                         (interpreting ? ", interpreting" : ""));
            OpenOn({"T count 1", "T count 2"});
            if (interpreting) {
                Select(1, 1, 2, 5);
                Enter();
            }
            toneStops = 0;
            std::uint8_t code =
                closeBox ? TerminalInput::KeyWindowClose : TerminalInput::KeyMenuCommand;
            char ch = closeBox ? '\0' : 'w';
            std::uint8_t modifiers = 0;
            MacroEditor::HandleEvent(code, ch, modifiers);
            EXPECT_EQ(toneStops, interpreting ? 1 : 0);
            EXPECT_EQ(MacroEditor::Shown, interpreting);
            EXPECT_EQ(Visible(), interpreting);
            EXPECT_NE(MacroEditor::Terminal, nullptr);
            MacroEditor::Abort();
            MacroEditor::Close();
        }
    }
}

TEST_F(MacroEditorTest, F5ToF12GoToTheApplicationsFilterOnlyAndOtherFunctionKeysToTheEditor) {
    static int filtered = 0;
    static int ran = 0;
    for (auto& proc : FunctionKeys::FunctionKeyProcs) {
        proc = [](std::int32_t, bool) { ++ran; };
    }
    const Dial::EventFilterProc former = Dial::EventFilter;
    Dial::EventFilter = [](ANSITerm::TermRec*, DialDef::DialogRecord*, TerminalInput::KeyCode& code,
                           char&, TerminalInput::ModifierSet&,
                           bool) { filtered += code >= TerminalInput::KeyF1 ? 1 : 0; };
    Open();
    for (std::uint8_t f = 1; f <= 15; ++f) {
        SCOPED_TRACE(f);
        filtered = 0;
        ran = 0;
        std::uint8_t code = static_cast<std::uint8_t>(TerminalInput::KeyF1 + f - 1);
        char ch = '\0';
        std::uint8_t modifiers = 0;
        MacroEditor::HandleEvent(code, ch, modifiers);
        const bool application = f >= 5 && f <= 12;
        EXPECT_EQ(filtered, application ? 1 : 0);
        EXPECT_EQ(ran, application ? 0 : 1);
    }
    Dial::EventFilter = former;
    FunctionKeys::ClearFunctionKeyProcs();
}

TEST_F(MacroEditorTest, MergeProposesTheMacroFileAndAddsTheChosenFile) {
    TestSupport::TempFolder folder;
    ASSERT_TRUE(folder.Write("more.mac", "T count 8\r\n"));
    Strings::Assign(Macros::FileName, Text(folder.File("more.mac")));
    OpenOn({"T count 1"});
    {
        ModalAnswerer answerer(std::vector<BoxAnswer>{TestSupport::PressButton("Open")});
        MacroEditor::MergeCommand();
        ASSERT_EQ(answerer.Count(), 1);
        EXPECT_EQ(answerer.Caption(), "Merge to macros text:");
    }
    // Opened as proposed: the macro file.
    EXPECT_EQ(EditorText(), (Lines{"T count 1", "T count 8"}));
    EXPECT_EQ(std::string(MacroEditor::MergeName), folder.File("more.mac"));
    EXPECT_STREQ(MacroEditor::SaveName, "Macros.mac");
}

TEST_F(MacroEditorTest, OpenMacrosEditorShowsTheMacroBufferWhateverWasEditedLast) {
    Open(false);
    Buffer::Handle other = Make("Other", {"x"});
    ASSERT_TRUE(EditBuffers::ShowBufferWindow(other, false));
    EditBuffers::EditBuffer(other, true, false, false);
    ASSERT_EQ(EditBuffers::LastBuffer, other);
    MacroEditor::ShowCommand();
    EXPECT_EQ(EditBuffers::EditedBuffer, MacroEditor::Buffer);
    EXPECT_EQ(ShellGlobals::EditorTerminal, MacroEditor::Terminal);
    EXPECT_TRUE(MacroEditor::Shown);
    EXPECT_TRUE(Visible());
}

// --- Execution ----------------------------------------------------------------------------------

TEST_F(MacroEditorTest, OnlyBeginAsAWordOpensADefinition) {
    struct Case {
        const char* first;
        bool definition;
    };
    const Case cases[] = {
        {"BEGIN 2 name", true}, {"begin 2", true},       {"  Begin", true},
        {"BEGINNER 2", false},  {"BEGIN:2 name", false}, {"; BEGIN 2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        OpenOn({c.first, "T count 1", "T count 2", ""});
        Select(1, 1, 4, 1);
        Enter();
        MacroEditor::ExecuteMacroSelection();
        // A definition runs whole in one step (here without its END).
        EXPECT_EQ(Macros::Interpreting, !c.definition);
        EXPECT_EQ(RunToEnd(), c.definition ? 0 : 2);
        EXPECT_EQ(SaidAnywhere(FewerEnds), c.definition);
        EXPECT_EQ(Macros::Slot(2)->steps[0].item, 0);
        MacroEditor::Close();
        TextLines::DeleteLines(list, 1, TextLines::LineCount(list));
    }
}

TEST_F(MacroEditorTest, ALineTooLongToRunIsReportedAndEndsTheExecution) {
    OpenTargetDialog();
    for (std::int32_t length : {255, 256, 300}) {
        SCOPED_TRACE(length);
        target.count = 0;
        std::string line = "T count 6";
        line.resize(static_cast<std::size_t>(length), ' ');
        OpenOn({"T count 2", line, "T count 3"});
        Select(1, 1, 3, 10);
        Enter();
        RunToEnd();
        const bool refused = length > 255;
        EXPECT_EQ(SaidAnywhere(" ## Macro line 2 longer than 255 characters: not executed ## "),
                  refused);
        // Refused, the execution ends there: the cursor stays behind the refused line.
        if (refused) {
            ExpectCursor(3, 1);
            EXPECT_EQ(target.count, 2);
        } else {
            ExpectCursor(3, 10);
            EXPECT_EQ(target.count, 3);
        }
        EXPECT_EQ(TextLines::LineLength(MacroEditor::Buffer, 2), length);
        MacroEditor::Close();
        TextLines::DeleteLines(list, 1, TextLines::LineCount(list));
    }
}

TEST_F(MacroEditorTest, ASelectionRunsFromItsStartColumnToItsEndColumnOneLinePerStep) {
    OpenTargetDialog();
    struct Case {
        const char* name;
        Lines lines;
        std::int32_t line1, col1, line2, col2;
        std::vector<std::int16_t> counts; // after each step
        std::int32_t cursorLine, cursorColumn;
    };
    const Case cases[] = {
        {"within one line", {"xx T count 73 yy"}, 1, 4, 1, 13, {7}, 1, 13},
        {"over three lines",
         {"ab T count 1", "T count 2", "T count 34 z"},
         1,
         4,
         3,
         10,
         {1, 2, 3},
         3,
         10},
        {"whole lines", {"T count 1", "T count 2", "T count 3"}, 1, 1, 3, 1, {1, 2}, 3, 1},
        {"selected backwards", {"T count 1", "T count 2", "T count 3"}, 3, 1, 1, 1, {1, 2}, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target.count = 0;
        OpenOn(c.lines);
        Select(c.line1, c.col1, c.line2, c.col2);
        Enter();
        std::vector<std::int16_t> counts;
        while (Macros::Interpreting && counts.size() < 10) {
            MacroEditor::ExecuteMacroSelection();
            counts.push_back(target.count);
        }
        EXPECT_EQ(counts, c.counts);
        ExpectCursor(c.cursorLine, c.cursorColumn);
        EXPECT_EQ(EditorText(), c.lines);
        MacroEditor::Close();
    }
}

TEST_F(MacroEditorTest, ADefinitionRunsAsOneStepAndDefinesTheMacro) {
    OpenTargetDialog();
    OpenOn({"BEGIN 2 Fast;quick test", "T count 4", "T check TRUE", "T count 9", "END", ""});
    Select(1, 1, 6, 1);
    Enter();
    MacroEditor::ExecuteMacroSelection();
    EXPECT_FALSE(Macros::Interpreting);
    const Macros::MacroSlot* slot = Macros::Slot(2);
    EXPECT_STREQ(slot->name, "Fast");
    EXPECT_STREQ(slot->comment, "quick test");
    const std::int16_t items[] = {2, 1, 2, 0};
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(slot->steps[i].item, items[i]) << i;
        EXPECT_EQ(slot->steps[i].dialogId, i < 3 ? 'T' : '\0') << i;
    }
    // Collected, not run.
    EXPECT_EQ(target.count, 0);
    EXPECT_FALSE(target.check);
    EXPECT_FALSE(SaidAnywhere(FewerEnds));
    ExpectCursor(6, 1);
}

TEST_F(MacroEditorTest, AFailingLineEndsTheExecutionThere) {
    OpenTargetDialog();
    OpenOn({"T count 1", "TARGET ?", "T count 2"});
    Select(1, 1, 3, 10);
    Enter();
    EXPECT_EQ(RunToEnd(), 2);
    EXPECT_EQ(target.count, 1);
    EXPECT_TRUE(SaidAnywhere("TARGET: missing or wrong target character"));
    // The cursor stays where the failing line's selection ended.
    ExpectCursor(3, 1);
    EXPECT_FALSE(EditBuffers::Editor.selectActive);
}

// Idle time also comes inside the modal loops a line may open (a menu step asking a question):
// a step asked for there runs nothing, and the line after waits for a step of its own.
int nestedActions = 0;
int nestedSteps = 0;
// The check box's Action asks for a step, as idle time inside a modal loop would; bounded, so
// that a step that runs the line again shows as a count rather than as endless recursion.
void AskForAStep() {
    if (++nestedActions < 5 && MacroEditor::ExecuteMacroSelection()) {
        ++nestedSteps;
    }
}

TEST_F(MacroEditorTest, AStepAskedForWhileALineRunsRunsNothing) {
    OpenTargetDialog();
    nestedActions = 0;
    nestedSteps = 0;
    DialDef::SetItemProcs(target.dialog, 1, &target.check, AskForAStep, nullptr);
    OpenOn({"T check TRUE", "T count 2", "T count 3"});
    Select(1, 1, 3, 10);
    Enter();
    EXPECT_TRUE(MacroEditor::ExecuteMacroSelection());
    EXPECT_EQ(nestedActions, 1);
    EXPECT_EQ(nestedSteps, 0);
    EXPECT_TRUE(target.check);
    EXPECT_EQ(target.count, 0);
    ASSERT_TRUE(Macros::Interpreting);
    EXPECT_TRUE(EditBuffers::Editor.selectActive);
    ExpectCursor(2, 1);
    EXPECT_EQ(RunToEnd(), 2);
    EXPECT_EQ(target.count, 3);
    EXPECT_EQ(nestedActions, 1);
    ExpectCursor(3, 10);
}

TEST_F(MacroEditorTest, ARunGoesOnWhileAnotherBufferIsEdited) {
    OpenTargetDialog();
    OpenOn({"T count 1", "T count 2", "T count 3"});
    Select(1, 1, 3, 10);
    Enter();
    MacroEditor::ExecuteMacroSelection();
    Buffer::Handle other = Make("Other", {"x"});
    Edit(other, 1, 1);
    ASSERT_EQ(ShellGlobals::EditorTerminal, ShellGlobals::ShellTerminal);
    MacroEditor::ExecuteMacroSelection();
    EXPECT_EQ(target.count, 2);
    // The macro window's running line is no longer selected; the other buffer stays edited.
    EditBuffers::EditState state;
    EditBuffers::GetEditState(MacroEditor::Buffer, state);
    EXPECT_FALSE(state.position.selectActive);
    EXPECT_EQ(EditBuffers::EditedBuffer, other);
    RunToEnd();
    EXPECT_EQ(target.count, 3);
    EXPECT_EQ(EditBuffers::EditedBuffer, other);
    EditBuffers::GetEditState(MacroEditor::Buffer, state);
    EXPECT_EQ(state.position.cursorLine, 3);
    EXPECT_EQ(state.position.cursorColumn, 10);
}

// Idle time runs the lines one after another rather than one per idle step: all of them, up to
// a key that waits (ESC must reach the editor), up to a wait or a macro a line started, or for
// as long as it is given.
TEST_F(MacroEditorTest, IdleTimeRunsLinesUntilTheRunEndsOrSomethingElseAsksForTheTime) {
    OpenTargetDialog();
    const Lines lines = {"T count 1", "T count 2", "T count 3", "T count 4", ""};
    struct Case {
        const char* name;
        void (*before)();
        double seconds;
        std::int16_t count; // after one idle step
        bool running;
    } cases[] = {
        {"nothing else", [] {}, 10.0, 4, false},
        {"a key waits",
         [] {
             TestSupport::SendChar(
                 Host::ToHwnd(Host::WindowHandleOf(Wind::WindHost(ShellGlobals::ShellWindow))),
                 'x');
             TestSupport::PumpUntilIdle(); // the key waits in the event ring
         },
         10.0, 1, true},
        {"a wait runs", [] { Macros::StartWait(100.0, nullptr); }, 10.0, 0, true},
        {"no time", [] {}, 0.0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target.count = 0;
        OpenOn(lines);
        Select(1, 1, 5, 1);
        Enter();
        c.before();
        MacroEditor::ExecuteWhileIdle(c.seconds);
        EXPECT_EQ(target.count, c.count);
        EXPECT_EQ(Macros::Interpreting, c.running);
        Macros::StopWait();
        TestSupport::PumpUntilIdle();
        Host::FlushEvents(0, 0);
        RunToEnd();
        EXPECT_EQ(target.count, 4);
        MacroEditor::Close();
    }
}

// With the protocol on, every line run leaves its line in the List.
TEST_F(MacroEditorTest, ProtocolLinesOfARunStayInTheList) {
    OpenTargetDialog();
    OpenOn({"T count 1", "T count 2", "T count 3", "T count 4", ""});
    Macros::ProtocolToNotebook = true;
    Select(1, 1, 5, 1);
    Enter();
    while (Macros::Interpreting) {
        MacroEditor::ExecuteWhileIdle(10.0);
    }
    Macros::ProtocolToNotebook = false;
    std::int32_t protocol = 0;
    for (const std::string& line : Output()) {
        protocol += line.rfind("MACRO: ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(protocol, 4);
}

// With the Notebook open as the application opens it (shown in a window of three rows,
// buffered, its menu installed) and a log line written by each step's item, the List keeps
// every line of a long run. Whatever the outcome, the Notebook, the List's window and the
// Notebook's menu go again, so that the tests after this one find no window of it.
TEST_F(MacroEditorTest, ALongRunKeepsEveryLineInTheOpenNotebook) {
    struct Closing {
        Buffer::Handle list;
        ~Closing() {
            Macros::ProtocolToNotebook = false;
            MacroEditor::Close();
            Notebook::CloseNotebook();
            if (Notebook::Menu != 0) {
                Menus::DiscardMenu(Notebook::Menu);
            }
            EditBuffers::CloseBufferWindow(list);
            TestSupport::PumpUntilIdle();
        }
    } closing{list};
    Wind::WindowBounds bounds = {20, 498, 536, 574, 22, 12};
    Notebook::OpenNotebook(bounds, true);
    ASSERT_NE(Notebook::Terminal, nullptr);
    Notebook::InstallMenu(true, true);
    Notebook::BufferedOn();
    InOut::WriteStringLn("started");
    Notebook::FlushNotebook();
    OpenTargetDialog();
    DialDef::SetItemProcs(target.dialog, 1, &target.check, LogCheck, nullptr);
    constexpr int Steps = 240;
    Lines text;
    for (int step = 0; step < Steps; ++step) {
        text.push_back(step % 2 == 0 ? "T check TRUE" : "T check FALSE");
    }
    text.push_back("");
    OpenOn(text);
    Macros::ProtocolToNotebook = true;
    Select(1, 1, Steps + 1, 1);
    // The application's own buffer is edited in the Shell window while the text runs.
    Buffer::Handle own = Buffer::Create("OwnText", Buffer::Text);
    ASSERT_NE(own, nullptr);
    TextLines::AppendLine(own, "own");
    EditBuffers::EditBuffer(own, true, false, false);
    Enter();
    while (Macros::Interpreting) {
        MacroEditor::ExecuteWhileIdle(10.0);
        TestSupport::PumpUntilIdle();
        Run();
    }
    Macros::ProtocolToNotebook = false;
    std::int32_t protocol = 0;
    std::int32_t logged = 0;
    const Lines lines = Output();
    for (const std::string& line : lines) {
        protocol += line.rfind("MACRO: ", 0) == 0 ? 1 : 0;
        logged += line == "checked" ? 1 : 0;
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "started");
    EXPECT_EQ(protocol, Steps);
    EXPECT_EQ(logged, Steps);
}

// --- Merging, loading and saving ----------------------------------------------------------------

TEST_F(MacroEditorTest, MergingAppendsOrReplacesAndFillsALoneEmptyLine) {
    TestSupport::TempFolder folder;
    const std::string longLine(300, 'x');
    ASSERT_TRUE(folder.Write("in.mac", "T count 8\r\n" + longLine + "\r\n"));
    struct Case {
        const char* name;
        Lines before;
        bool replace;
        Lines after;
    };
    const Case cases[] = {
        {"into a lone empty line", {""}, false, {"T count 8", longLine}},
        {"into an empty buffer", {}, false, {"T count 8", longLine}},
        {"after text", {"T check TRUE"}, false, {"T check TRUE", "T count 8", longLine}},
        {"after an empty line and more", {"", ""}, false, {"", "", "T count 8", longLine}},
        {"replacing", {"a", "b", "c"}, true, {"T count 8", longLine}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenOn(c.before);
        EXPECT_TRUE(MacroEditor::MergeFile(Text(folder.File("in.mac")), c.replace));
        EXPECT_EQ(EditorText(), c.after);
        EXPECT_EQ(TitleOf(MacroEditor::Window), folder.File("in.mac"));
        EXPECT_EQ(Buffer::Find("/Shell/MacroMerge"), nullptr);
        MacroEditor::Close();
    }
    OpenOn({"kept"});
    EXPECT_FALSE(MacroEditor::MergeFile(Text(folder.File("missing.mac")), true));
    EXPECT_EQ(EditorText(), (Lines{"kept"}));
    EXPECT_EQ(Buffer::Find("/Shell/MacroMerge"), nullptr);
}

// The merge once loaded into "MacroMerge" of the current directory, and so emptied and deleted
// a user's buffer of that name.
TEST_F(MacroEditorTest, MergingLeavesAUserBufferOfTheTemporaryName) {
    TestSupport::TempFolder folder;
    ASSERT_TRUE(folder.Write("in.mac", "T count 8\r\n"));
    Buffer::Handle mine = Buffer::Create("MacroMerge", Buffer::Text);
    ASSERT_NE(mine, nullptr);
    TextLines::AppendLine(mine, "mine");
    OpenOn({"a"});
    EXPECT_TRUE(MacroEditor::MergeFile(Text(folder.File("in.mac")), true));
    EXPECT_EQ(EditorText(), (Lines{"T count 8"}));
    EXPECT_EQ(Buffer::Find("MacroMerge"), mine);
    ASSERT_EQ(TextLines::LineCount(mine), 1);
    EXPECT_STREQ(TextLines::LineText(mine, 1), "mine");
    Buffer::Delete(mine);
}

TEST_F(MacroEditorTest, LoadReplacesTheTextWithTheChosenFile) {
    TestSupport::TempFolder folder;
    ASSERT_TRUE(folder.Write("in.mac", "T count 8\r\n"));
    OpenOn({"a", "b"});
    // Unmodified text is replaced without a question.
    TextLines::SetModified(MacroEditor::Buffer, false);
    BoxAnswer chosen = TestSupport::PressButton("Open");
    chosen.fields = {{NameField, folder.File("in.mac")}};
    {
        ModalAnswerer answerer(std::vector<BoxAnswer>{chosen});
        MacroEditor::LoadCommand();
        ASSERT_EQ(answerer.Count(), 1);
        EXPECT_EQ(answerer.Caption(), "Load macros text:");
    }
    EXPECT_EQ(EditorText(), (Lines{"T count 8"}));
    EXPECT_EQ(std::string(MacroEditor::SaveName), folder.File("in.mac"));

    // Cancelled, the text stays.
    {
        ModalAnswerer answerer(std::vector<BoxAnswer>{TestSupport::PressButton("Cancel")});
        MacroEditor::LoadCommand();
    }
    EXPECT_EQ(EditorText(), (Lines{"T count 8"}));
}

// Modified text is replaced by Load only when the user agrees: "Save the macro editor's
// modified text ?" Yes saves it through Save Macros Text...'s dialog first, offering the name
// last saved to unless that is none or the player's macro file's ("MacroText.mac" then); a
// cancelled save keeps the text and loads nothing. No loads, Cancel keeps the text.
TEST_F(MacroEditorTest, LoadAsksBeforeItReplacesModifiedText) {
    TestSupport::TempFolder folder;
    ASSERT_TRUE(folder.Write("in.mac", "T count 8\r\n"));
    const std::string question = "Save the macro editor's modified text ?";
    const std::string save = "Save macros text as:";
    const std::string load = "Load macros text:";
    BoxAnswer chosen = TestSupport::PressButton("Open");
    chosen.fields = {{NameField, folder.File("in.mac")}};
    BoxAnswer kept = TestSupport::PressButton("Save");
    kept.fields = {{NameField, folder.File("kept.mac")}};
    const BoxAnswer cancel = TestSupport::PressButton("Cancel");
    struct Case {
        const char* what;
        std::string saveName; // the name last saved to
        std::vector<BoxAnswer> answers;
        std::vector<std::string> boxes; // each box's caption, or its text when it has none
        std::string offered;            // the name the save dialog offers
        Lines text;                     // the editor's text afterwards
        bool saved;                     // "kept.mac" holds the text typed
    };
    const Lines typed = {"T count 1"};
    const Lines loaded = {"T count 8"};
    const Case cases[] = {
        {"Cancel", "", {cancel}, {question}, "", typed, false},
        {"No", "", {TestSupport::PressButton("No"), chosen}, {question, load}, "", loaded, false},
        {"Yes, nothing saved yet",
         "",
         {TestSupport::PressButton("Yes"), kept, chosen},
         {question, save, load},
         "MacroText.mac",
         loaded,
         true},
        {"Yes, saved as the player's file before",
         folder.File("Macros.mac"),
         {TestSupport::PressButton("Yes"), kept, chosen},
         {question, save, load},
         "MacroText.mac",
         loaded,
         true},
        {"Yes, saved as another file before",
         folder.File("mine.mac"),
         {TestSupport::PressButton("Yes"), kept, chosen},
         {question, save, load},
         "mine.mac",
         loaded,
         true},
        {"Yes, save cancelled",
         "",
         {TestSupport::PressButton("Yes"), cancel},
         {question, save},
         "MacroText.mac",
         typed,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenOn(typed);
        Strings::Assign(MacroEditor::SaveName, Text(c.saveName));
        std::vector<std::string> boxes;
        std::string offered;
        {
            ModalAnswerer answerer(c.answers);
            MacroEditor::LoadCommand();
            for (const TestSupport::BoxSnapshot& box : answerer.Snapshots()) {
                std::string text = box.caption.empty() ? box.text : box.caption;
                while (!text.empty() && text.back() == '\n') {
                    text.pop_back();
                }
                boxes.push_back(text);
                // The name field has the focus, the name offered selected.
                if (box.caption == save && box.focus == NameField) {
                    offered = box.selected;
                }
            }
        }
        EXPECT_EQ(boxes, c.boxes);
        // The dialog shows the name without its folder.
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(EditorText(), c.text);
        EXPECT_EQ(folder.Exists("kept.mac") ? folder.Read("kept.mac") : "",
                  c.saved ? "T count 1\r\n" : "");
        if (folder.Exists("kept.mac")) {
            ASSERT_TRUE(DeleteFileA(folder.File("kept.mac").c_str()));
        }
        MacroEditor::Close();
    }
}

TEST_F(MacroEditorTest, SavingRemovesLeadingEmptyAndHelpLinesAndWritesTheFile) {
    TestSupport::TempFolder folder;
    OpenOn({"", HelpLine1, HelpLine2, "", "T count 5", "", "; " + HelpLine2});
    BoxAnswer named = TestSupport::PressButton("Save");
    named.fields = {{NameField, folder.File("out.txt")}};
    {
        ModalAnswerer answerer(std::vector<BoxAnswer>{named});
        MacroEditor::SaveText();
        ASSERT_EQ(answerer.Count(), 1);
        EXPECT_EQ(answerer.Caption(), "Save macros text as:");
    }
    EXPECT_EQ(EditorText(), (Lines{"T count 5", "", "; " + HelpLine2}));
    EXPECT_EQ(std::string(MacroEditor::SaveName), folder.File("out.mac"));
    EXPECT_EQ(folder.Read("out.mac"), "T count 5\r\n\r\n; " + HelpLine2 + "\r\n");
    EXPECT_FALSE(folder.Exists("out.txt"));
}

TEST_F(MacroEditorTest, AFileHeldOpenElsewhereIsReportedAndTheTextKept) {
    TestSupport::TempFolder folder;
    ASSERT_TRUE(folder.Write("held.mac", "T count 8\r\n"));
    struct Case {
        const char* name;
        void (*command)();
        const char* button;
        const char* chosen; // saving writes it with the extension ".mac"
        const char* caption;
        const char* alert;
    };
    const Case cases[] = {
        {"merge", MacroEditor::MergeCommand, "Open", "held.mac",
         "Merge to macros text:", "Merge failed: "},
        {"load", MacroEditor::LoadCommand, "Open", "held.mac",
         "Load macros text:", "Revert failed: "},
        {"save", MacroEditor::SaveText, "Save", "held.txt",
         "Save macros text as:", "Saving Failed: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenOn({"T count 1"});
        TextLines::SetModified(MacroEditor::Buffer, false);
        Files::FileRec held;
        ASSERT_TRUE(Files::Open(Text(folder.File("held.mac")), nullptr, "TEXT",
                                Files::OpenRead | Files::OpenWrite, held));
        BoxAnswer chosen = TestSupport::PressButton(c.button);
        chosen.fields = {{NameField, folder.File(c.chosen)}};
        {
            ModalAnswerer answerer(std::vector<BoxAnswer>{chosen, TestSupport::PressButton("OK")});
            c.command();
            EXPECT_EQ(answerer.Count(), 2);
            EXPECT_EQ(answerer.Caption(), c.caption);
            ASSERT_EQ(answerer.Texts().size(), 2U);
            EXPECT_EQ(answerer.Texts()[1].rfind(c.alert, 0), 0U) << answerer.Texts()[1];
        }
        ASSERT_TRUE(Files::Close(held));
        EXPECT_EQ(EditorText(), (Lines{"T count 1"}));
        EXPECT_EQ(folder.Read("held.mac"), "T count 8\r\n");
        EXPECT_EQ(Buffer::Find("/Shell/MacroMerge"), nullptr);
        MacroEditor::Close();
    }
}

TEST_F(MacroEditorTest, SavingOnlyHelpLinesSaysTheMacroIsEmpty) {
    TestSupport::TempFolder folder;
    Open();
    BoxAnswer named = TestSupport::PressButton("Save");
    named.fields = {{NameField, folder.File("empty.mac")}};
    {
        ModalAnswerer answerer(std::vector<BoxAnswer>{named, TestSupport::PressButton("OK")});
        MacroEditor::SaveText();
        ASSERT_EQ(answerer.Count(), 2);
        EXPECT_EQ(answerer.Texts()[1].rfind("Macro is empty!", 0), 0U);
    }
    EXPECT_EQ(EditorText(), Lines{});
    EXPECT_FALSE(folder.Exists("empty.mac"));

    // Cancelled, nothing is removed.
    MacroEditor::Close();
    Open();
    {
        ModalAnswerer answerer(std::vector<BoxAnswer>{TestSupport::PressButton("Cancel")});
        MacroEditor::SaveText();
    }
    EXPECT_EQ(EditorText(), (Lines{HelpLine1, HelpLine2, ""}));
}

} // namespace
