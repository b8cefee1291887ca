// The Shell's start-up: the buffer tree made by itself and by the program's start-up, the Shell
// window the start-up leaves as the application's main window, the command template and the
// entry's cursor, preset buffers, the List output and the entry into the main procedure.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/HostEntry.h"
#include "host/HostPorts.h"
#include "host/HostText.h"
#include "host/HostWindows.h"
#include "host/Win32.h"
#include "runtime/Buffer.h"
#include "runtime/Files.h"
#include "runtime/TextLines.h"
#include "shell/EditBuffers.h"
#include "shell/EditView.h"
#include "shell/KeypadEditor.h"
#include "shell/ShellCommands.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellStart.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestSupport.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/Settings.h"
#include "toolkit/Wind.h"

namespace {

using ShellFixture::Lines;
using ShellFixture::LinesOf;
using ShellFixture::Text;

std::string FullName(Buffer::Handle buffer) {
    char name[300];
    Buffer::GetFullName(buffer, name);
    return name;
}

// One line per buffer of the tree: its full name and kind, or "missing".
std::string DescribeTree(const char* base) {
    // The names carry no leading slash because the base ends in one: "/" and "Shell/Command" give
    // "/Shell/Command". Their order is the order of the lines in ExpectedTree, so the two lists
    // change together.
    const char* names[] = {"Shell",         "Shell/Command", "Shell/List", "Shell/ScratchHeap",
                           "SystemLibrary", "Object",        "Symbol",     "User"};
    std::string text;
    for (const char* name : names) {
        std::string path = std::string(base) + name;
        Buffer::Handle buffer =
            Buffer::Find(ConstCharArray(path.c_str(), static_cast<std::int32_t>(path.size())));
        // A buffer that was found gives a line such as "/Shell 1", and one that was not gives
        // "/Shell missing", so a failed comparison shows which buffer is absent.
        text +=
            path + (buffer == nullptr ? " missing" : " " + std::to_string(Buffer::GetKind(buffer)));
        text += "\n";
    }
    text += "current " + FullName(Buffer::CurrentDir()) + "\n";
    return text;
}

// The numbers are the values of Buffer::Kind as GetKind returns them, so renumbering that type
// changes this text. The last line also fixes that the start-up leaves "User" as the current
// directory.
const char ExpectedTree[] = "/Shell 1\n"
                            "/Shell/Command 3\n"
                            "/Shell/List 3\n"
                            "/Shell/ScratchHeap 2\n"
                            "/SystemLibrary 4\n"
                            "/Object 1\n"
                            "/Symbol 1\n"
                            "/User 1\n"
                            "current /User\n";

// Gives text such as "20 46 536 472 font 22 size 12", in the order left, top, right, bottom. The
// tests compare it literally.
std::string DescribeBounds(const Wind::WindowBounds& b) {
    return std::to_string(b.left) + " " + std::to_string(b.top) + " " + std::to_string(b.right) +
           " " + std::to_string(b.bottom) + " font " + std::to_string(b.font) + " size " +
           std::to_string(b.size);
}

Wind::WindowBounds BoundsOfState(Buffer::Handle buffer) {
    EditBuffers::EditState state;
    EditBuffers::GetEditState(buffer, state);
    return state.bounds;
}

// Runs as the program's main procedure, at the point where the start-up is complete. It writes its
// findings as lines of output, and the test that started the probe does the checking.
void ReportTree() {
    using namespace ShellGlobals;
    TestSupport::ProbeOutput(DescribeTree("/"));
    // Each global is compared with the handle found by path, so a global that points at another
    // buffer of the right kind still counts as wrong.
    bool globals = CommandBuffer == Buffer::Find("/Shell/Command") &&
                   ListBuffer == Buffer::Find("/Shell/List") &&
                   ScratchHeap == Buffer::Find("/Shell/ScratchHeap") &&
                   CurrentLibrary == Buffer::Find("/SystemLibrary") &&
                   ObjectDir == Buffer::Find("/Object") && SymbolDir == Buffer::Find("/Symbol") &&
                   std::string(ListName) == "List";
    TestSupport::ProbeOutput(globals ? "globals set" : "globals wrong");
    TestSupport::ProbeOutput("List limit " + std::to_string(TextLines::GetMaxLines(ListBuffer)));
    // The main procedure finds the Shell window as the application's main window.
    bool main = Application::MainWindow != nullptr && Application::MainWindow == ShellHostWindow;
    TestSupport::ProbeOutput(main ? "main window is the Shell window" : "main window wrong");
    TestSupport::ProbeOutput("Shell window " + DescribeBounds(BoundsOfState(CommandBuffer)));
    bool editor = EditorWindow == ShellWindow && EditorTerminal == ShellTerminal &&
                  ListTerminal == nullptr && EditBuffers::EditedBuffer == CommandBuffer;
    TestSupport::ProbeOutput(editor ? "editing Command in the Shell window" : "editor wrong");
    TestSupport::ProbeOutput(ShellMainProc == TestApp::MainProc ? "main procedure kept"
                                                                : "main procedure lost");
    TestSupport::ProbeOutput("version " + std::string(Application::VersionLine));
    TestSupport::ProbeOutput("directory " + std::string(Files::CurrentDirectory));
    // The "| " in front keeps the text of the buffer apart from the report's own lines: a buffer
    // line that begins with "version" cannot be taken by After for the version line.
    for (const std::string& line : LinesOf(CommandBuffer)) {
        TestSupport::ProbeOutput("| " + line);
    }
    TestSupport::ProbeOutput("cursor " + std::to_string(EditBuffers::Editor.cursorLine) + ", " +
                             std::to_string(EditBuffers::Editor.cursorColumn));
    TestSupport::ProbeOutput("List lines " + std::to_string(TextLines::LineCount(ListBuffer)) +
                             " '" + LinesOf(ListBuffer).front() + "'");
}

// The main procedure is set before RunWinMain, which goes through the whole start-up and then
// calls ReportTree. Its result becomes the probe's exit code.
TALQUIN_PROBE(StartUpBufferTree) {
    TestApp::UseFiles = false;
    TestApp::MainProc = ReportTree;
    return Host::RunWinMain(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
}

// Reads "key value" lines of a probe's output from the line starting with `key`.
std::string After(const std::string& output, const std::string& key) {
    // The line break in the search text ties the key to the start of a line. A key on the very
    // first line of the output is therefore not found.
    std::size_t at = output.find("\n" + key + " ");
    if (at == std::string::npos) {
        return "(no " + key + ")";
    }
    // Steps over the line break, the key and the space: for "version" that is 7 + 2 = 9
    // characters. Without a further line break, substr takes the rest of the output.
    at += key.size() + 2;
    return output.substr(at, output.find('\n', at) - at);
}

// The tree is compared at the very start of the output, because ReportTree writes it first. The
// other lines may stand anywhere after it.
TEST(ShellStartUp, MakesTheTreeTheWindowAndTheTemplateAndEntersWithTheCursorOnLine8) {
    TestSupport::ProbeResult result = TestSupport::RunProbe("StartUpBufferTree");
    EXPECT_EQ(result.exitCode, 0u);
    const std::string& out = result.output;
    EXPECT_EQ(out.substr(0, std::strlen(ExpectedTree)), ExpectedTree);
    // Each line is searched with a line break on both sides, so it must match whole: "cursor 8, 1"
    // is not satisfied by "cursor 8, 10".
    for (const char* line :
         {"globals set", "List limit 1000", "main window is the Shell window",
          "Shell window 20 46 536 472 font 22 size 12", "editing Command in the Shell window",
          "main procedure kept", "cursor 8, 1", "List lines 1 ''"}) {
        EXPECT_NE(out.find(std::string("\n") + line + "\n"), std::string::npos) << line;
    }
    // Without a file "Command", the ten lines of the template.
    const std::string version = After(out, "version");
    const std::string directory = After(out, "directory");
    EXPECT_FALSE(version.empty());
    // A missing line fails here too, since After then returns "(no directory)", which ends in a
    // parenthesis.
    EXPECT_EQ(directory.back(), '\\');
    std::string expected =
        "| MODULE Command; (* " + version + " *)\n" + "|                 (* Path: " + directory +
        " *)\n" + "| \n| IMPORT c;\n| \n| BEGIN\n| \n| \n| \n| END Command.\n" + "cursor 8, 1\n";
    EXPECT_NE(out.find("\n" + expected), std::string::npos) << out;
}

// The start-up after a settings file was read: the Shell window at the settings' main window
// rectangle with the low 16 bits of the font and size, clamped; the List at the settings' List
// bounds.
TALQUIN_PROBE(StartUpWithSettings) {
    // The steps of the start-up are called one by one here so that the settings can be filled in
    // between the initialisation and StartShell. The host comes first, since the font lookup below
    // needs it.
    Host::KeepInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
    Host::CopyCommandLine();
    Host::HostInit();
    Application::Init();
    ShellStart::Init();
    // Must come before the assignments below, because a reset after them would discard them.
    Settings::ResetSettings();
    std::int32_t courier = 0;
    Host::FontNumberOf("Courier New", courier);
    Settings::PrefRecord& prefs = Settings::Prefs;
    prefs.mainLeft = 40;
    prefs.mainTop = 70;
    prefs.mainRight = 440;
    prefs.mainBottom = 370;
    prefs.textFont = 0x30000 | courier;
    prefs.textSize = 0x10000 | 60; // 60 points, clamped to 48
    prefs.listBounds = {100, 120, 500, 400, static_cast<std::int16_t>(courier), 14};
    // Tells StartShell that the settings came from a file; without it the rectangles above would
    // not be the ones under test.
    Application::SettingsRead = true;
    ShellStart::StartShell(nullptr, nullptr);
    Wind::WindowBounds shown = {};
    Wind::GetWindBounds(ShellGlobals::ShellWindow, shown);
    // The font's number is looked up at run time, so it is replaced by a fixed -1 that the
    // expected text can name. Any other font keeps its own number and makes the comparison fail.
    shown.font = static_cast<std::int16_t>(shown.font == courier ? -1 : shown.font);
    TestSupport::ProbeOutput("Shell window " + DescribeBounds(shown));
    Wind::WindowBounds list = BoundsOfState(ShellGlobals::ListBuffer);
    list.font = static_cast<std::int16_t>(list.font == courier ? -1 : list.font);
    TestSupport::ProbeOutput("List " + DescribeBounds(list));
    Host::ShutDownHost();
    return 0;
}

// The whole output is compared, so an additional line from the probe also fails the test.
TEST(ShellStartUp, TakesTheShellAndListWindowBoundsFromSettingsRead) {
    TestSupport::ProbeResult result = TestSupport::RunProbe("StartUpWithSettings");
    EXPECT_EQ(result.exitCode, 0u);
    // Font -1 stands for "Courier New".
    EXPECT_EQ(result.output, "Shell window 40 70 440 370 font -1 size 48\n"
                             "List 100 120 500 400 font -1 size 14\n");
}

// A tree made for a test sets the Shell's globals; the shared Shell's are put back after it, for
// the tests that run later on that Shell.
struct ShellGlobalsKept {
    // The initialisers read the globals when the object is constructed, so it must be declared
    // before the test makes its own tree.
    Buffer::Handle command = ShellGlobals::CommandBuffer;
    Buffer::Handle list = ShellGlobals::ListBuffer;
    Buffer::Handle scratch = ShellGlobals::ScratchHeap;
    Buffer::Handle library = ShellGlobals::CurrentLibrary;
    Buffer::Handle object = ShellGlobals::ObjectDir;
    Buffer::Handle symbol = ShellGlobals::SymbolDir;
    // Runs on each way out of the test body, including the early return of a failed ASSERT, so the
    // shared Shell gets its handles back then too.
    ~ShellGlobalsKept() {
        ShellGlobals::CommandBuffer = command;
        ShellGlobals::ListBuffer = list;
        ShellGlobals::ScratchHeap = scratch;
        ShellGlobals::CurrentLibrary = library;
        ShellGlobals::ObjectDir = object;
        ShellGlobals::SymbolDir = symbol;
    }
};

// The tree is made in a fixed order, and what exists afterwards shows where it stopped: the List
// and "SystemLibrary" are there, "Object" is the one that fails, and "User" is never reached.
TEST(ShellBufferTree, FailsAtTheFirstBufferThatCannotBeMade) {
    ShellGlobalsKept kept;
    Buffer::Init();
    ShellStart::Init();
    Buffer::Handle saved = Buffer::CurrentDir();
    Buffer::Handle base = Buffer::Create("/ST", Buffer::Directory);
    // Checked before the current directory changes, so the early return leaves that directory as
    // it was.
    ASSERT_NE(base, nullptr);
    // An Object directory already there: a Directory is never created over.
    Buffer::Create("/ST/Object", Buffer::Directory);
    Buffer::SetCurrentDir(base);
    EXPECT_FALSE(ShellStart::MakeBufferTree());
    // MakeBufferTree moves through directories while it works, and a caller may rely on being back
    // where it started even after a failure.
    EXPECT_EQ(Buffer::CurrentDir(), base);
    EXPECT_EQ(TextLines::GetMaxLines(Buffer::Find("/ST/Shell/List")), 1000);
    // The limit of 1000 lines belongs to the List alone; the Command buffer reports 0.
    EXPECT_EQ(TextLines::GetMaxLines(Buffer::Find("/ST/Shell/Command")), 0);
    EXPECT_NE(Buffer::Find("/ST/SystemLibrary"), nullptr);
    EXPECT_EQ(Buffer::Find("/ST/User"), nullptr);
    Buffer::SetCurrentDir(saved);
}

// A "Shell" that cannot be made (a Directory is never created over) ends the tree before its
// buffers are made anywhere else.
TEST(ShellBufferTree, FailsWithoutTheShellDirectory) {
    ShellGlobalsKept kept;
    Buffer::Init();
    ShellStart::Init();
    Buffer::Handle saved = Buffer::CurrentDir();
    Buffer::Handle base = Buffer::Create("/SU", Buffer::Directory);
    ASSERT_NE(base, nullptr);
    ASSERT_NE(Buffer::Create("/SU/Shell", Buffer::Directory), nullptr);
    Buffer::SetCurrentDir(base);
    EXPECT_FALSE(ShellStart::MakeBufferTree());
    EXPECT_EQ(Buffer::CurrentDir(), base);
    // These are the places where the buffers would land if the failure to make "Shell" were
    // ignored and the base stayed current. Passing the name to the stream tells which one turned
    // up.
    for (const char* name : {"/SU/Command", "/SU/List", "/SU/ScratchHeap", "/SU/SystemLibrary"}) {
        EXPECT_EQ(Buffer::Find(FromCString(name)), nullptr) << name;
    }
    Buffer::SetCurrentDir(saved);
}

// --- With the shared Shell --------------------------------------------------------------------

class ShellStartTest : public ShellFixture::ShellEditorTest {
  protected:
    // The base empties the Command buffer but not the List, so the List is emptied here, down to
    // no lines at all. The version line is kept because tests write over it.
    void SetUp() override {
        ShellEditorTest::SetUp();
        list = ShellGlobals::ListBuffer;
        TextLines::DeleteLines(list, 1, TextLines::LineCount(list));
        std::memcpy(savedVersion, Application::VersionLine, sizeof savedVersion);
    }
    // Undoes what these tests change beyond the base's reach: the List's window and lines, the
    // version line, and the main procedure that EnterShell stores. The base goes last, as it
    // drains the events that closing the window may leave.
    void TearDown() override {
        EditBuffers::CloseBufferWindow(list);
        TextLines::DeleteLines(list, 1, TextLines::LineCount(list));
        std::memcpy(Application::VersionLine, savedVersion, sizeof savedVersion);
        ShellGlobals::ShellMainProc = nullptr;
        ShellEditorTest::TearDown();
    }

    // All lines count here, unlike in ListTest::List, which drops the first: this fixture deletes
    // the List's lines and leaves no empty one behind.
    Lines List() const { return LinesOf(list); }
    // Reads the current directory at the time of the call, so it must be called while the
    // directory is the one the header was made with. The leading blanks are as wide as "MODULE
    // Command; ", which puts the two comments one above the other.
    static std::string PathLine() {
        return std::string("                (* Path: ") + Files::CurrentDirectory + " *)";
    }

    Buffer::Handle list = nullptr;
    // Takes its size from the version line itself, so the two memcpy calls stay in bounds if that
    // array changes.
    char savedVersion[sizeof Application::VersionLine] = "";
};

// The header lines replace lines 1 and 2 of a loaded command text; a text of fewer than two
// lines is padded first, so both are there. Line A holds at most 80 characters.
TEST_F(ShellStartTest, HeaderLinesReplaceTheFirstTwoLinesOfAnyText) {
    std::strcpy(Application::VersionLine, "Test 2.5, 16 Dec 2026");
    const std::string lineA = "MODULE Command; (* Test 2.5, 16 Dec 2026 *)";
    struct Case {
        const char* name;
        Lines loaded;
        Lines expected;
    };
    // The first two cases have no line, or only one, to replace and depend on the padding. The
    // last one shows that the lines from the third on stay as they are, empty ones included.
    const Case cases[] = {
        {"empty", {}, {lineA, PathLine()}},
        {"one line", {"only"}, {lineA, PathLine()}},
        {"two lines", {"one", "two"}, {lineA, PathLine()}},
        {"several lines",
         {"one", "two", "IMPORT x;", "", "END Command."},
         {lineA, PathLine(), "IMPORT x;", "", "END Command."}},
    };
    for (const Case& c : cases) {
        // The case's name is part of the buffer's name because all four buffers exist side by side
        // until TearDown.
        Buffer::Handle buffer = Make(std::string("Loaded ") + c.name, c.loaded);
        ShellStart::PutHeaderLines(buffer);
        EXPECT_EQ(LinesOf(buffer), c.expected) << c.name;
    }

    // The text before the version has 19 characters, so line A would reach 19 + 79 = 98 before its
    // closing part. The cut to 80 leaves 61 of the 79 letters and nothing of the end of the
    // comment.
    std::string longVersion(79, 'v');
    std::strcpy(Application::VersionLine, longVersion.c_str());
    Buffer::Handle buffer = Make("Long version", {"a", "b"});
    ShellStart::PutHeaderLines(buffer);
    EXPECT_EQ(LinesOf(buffer).front(), ("MODULE Command; (* " + longVersion).substr(0, 80));
}

// A file "Command" in the current directory is the command text, its first two lines replaced
// by the header lines; its path becomes the Command buffer's.
TEST_F(ShellStartTest, TheCommandTemplateLoadsACommandFileOfTheCurrentDirectory) {
    TestSupport::TempFolder folder;
    // The file has line ends of carriage return and line feed; the lines expected below have
    // neither, so loading must strip both.
    ASSERT_TRUE(folder.Write("Command", "old A\r\nold B\r\nIMPORT x;\r\nEND Command.\r\n"));
    char kept[sizeof Files::CurrentDirectory];
    std::memcpy(kept, Files::CurrentDirectory, sizeof kept);
    Buffer::Handle command = ShellGlobals::CommandBuffer;
    // The Command buffer is shared by all tests, so its lines and path are copied here and put
    // back at the end.
    const Lines before = LinesOf(command);
    char formerPath[261] = "";
    Buffer::GetPath(command, formerPath);
    TextLines::DeleteLines(command, 1, TextLines::LineCount(command));
    std::strcpy(Application::VersionLine, "Test 2.6");

    // SetDirectory returns 0 on success. It is asserted because CommandTemplate would otherwise
    // look for the file in the wrong directory.
    ASSERT_EQ(Files::SetDirectory(FromCString(folder.Path().c_str())), 0);
    ShellStart::CommandTemplate();
    const Lines loaded = LinesOf(command);
    char path[261] = "";
    Buffer::GetPath(command, path);
    // The text and path have been copied by now, so the directory can go back before the checks,
    // which use only the copies.
    Files::SetDirectory(kept);

    // The second header line is cut to 80 characters like the first, which matters here because
    // the path of a temporary folder can be long.
    const std::string lineB = ("                (* Path: " + folder.Path() + " *)").substr(0, 80);
    EXPECT_EQ(loaded,
              (Lines{"MODULE Command; (* Test 2.6 *)", lineB, "IMPORT x;", "END Command."}));
    EXPECT_EQ(std::string(path), folder.Path());
    Buffer::SetPath(command, formerPath);
    TextLines::DeleteLines(command, 1, TextLines::LineCount(command));
    for (const std::string& line : before) {
        TextLines::AppendLine(command, FromCString(line.c_str()));
    }
}

// The size stands directly in front of the bytes it counts. A preset buffer must point at the
// bytes, not at the start of the block.
struct AlignedBlock {
    std::uint32_t size;
    char bytes[12];
};

TEST_F(ShellStartTest, PresetBuffersPointAtTheGivenBytes) {
    // The buffers keep pointing at these bytes rather than at a copy, and they are deleted only in
    // TearDown, after the test body has returned. The blocks are static so that they live that
    // long.
    alignas(4) static const AlignedBlock first = {5, "hello"};
    alignas(4) static const AlignedBlock second = {0, ""};
    // A null block ends the list whatever name stands beside it, so neither "Preset.After" nor the
    // entry behind it is made. A block of size 0 is still an entry of its own and gives an empty
    // buffer.
    const ShellStart::PresetBufferEntry entries[] = {
        {&first, "Preset.One"},
        // A path through a directory that does not exist: skipped, the list goes on.
        {&second, "No/Such/Directory"},
        {&second, "Preset.Empty"},
        {nullptr, "Preset.After"},
        {&first, "Preset.Never"},
    };
    // Names that should not be made are registered as well: TearDown skips a path it does not
    // find, and a buffer made by mistake does not reach the next test.
    for (const char* name : {"Preset.One", "Preset.Empty", "Preset.After", "Preset.Never"}) {
        DeleteAfterTest(std::string(ShellFixture::UserDir) + "/" + name);
    }
    ShellStart::MakePresetBuffers(entries);
    struct Expected {
        const char* name;
        const AlignedBlock* block;
    };
    for (const Expected& e : {Expected{"Preset.One", &first}, Expected{"Preset.Empty", &second}}) {
        Buffer::Handle buffer = Buffer::Find(FromCString(e.name));
        ASSERT_NE(buffer, nullptr) << e.name;
        // The three variables start with values that differ from each expected result, so a
        // GetData that left one untouched would be noticed.
        Buffer::Kind kind = Buffer::Text;
        void* data = nullptr;
        std::int32_t size = -1;
        Buffer::GetData(buffer, kind, data, size);
        EXPECT_EQ(kind, Buffer::Block) << e.name;
        EXPECT_EQ(data, static_cast<const void*>(e.block->bytes)) << e.name;
        EXPECT_EQ(size, static_cast<std::int32_t>(e.block->size)) << e.name;
    }
    // The entries carry relative names, so the buffers land in the directory that is current
    // during the test, which SetUp makes "User".
    EXPECT_EQ(FullName(Buffer::Find("Preset.One")),
              std::string(ShellFixture::UserDir) + "/Preset.One");
    EXPECT_EQ(Buffer::Find("Preset.After"), nullptr);
    EXPECT_EQ(Buffer::Find("Preset.Never"), nullptr);

    // A list whose first entry ends it, and no list at all, make nothing.
    const ShellStart::PresetBufferEntry none[] = {{nullptr, "Preset.One"},
                                                  {&first, "Preset.Never"}};
    // The handle is kept to show that the calls below leave the existing buffer in place, although
    // the first list names it again behind a null block.
    Buffer::Handle one = Buffer::Find("Preset.One");
    ShellStart::MakePresetBuffers(none);
    ShellStart::MakePresetBuffers(nullptr);
    ShellStart::RegisterLinkAreas(nullptr);
    EXPECT_EQ(Buffer::Find("Preset.One"), one);
    EXPECT_EQ(Buffer::Find("Preset.Never"), nullptr);
}

TEST_F(ShellStartTest, TheListKeepsItsLast1000Lines) {
    for (int n = 1; n <= 1005; ++n) {
        ShellStart::WriteList(Text("line " + std::to_string(n)));
    }
    Lines lines = List();
    ASSERT_EQ(lines.size(), 1000u);
    EXPECT_EQ(lines.front(), "line 6");
    EXPECT_EQ(lines.back(), "line 1005");
}

TEST_F(ShellStartTest, NumbersFollowTheTextAndLinesAreCutTo160Characters) {
    const std::string long158(158, 't');
    const std::string long170(170, 'u');
    struct Case {
        const char* name;
        // A plain function pointer, which the lambdas below can convert to because they capture
        // nothing.
        void (*write)(const std::string& text);
        std::string text;
        std::string expected;
    };
    auto writeInt = [](const std::string& text) { ShellStart::WriteListInt(Text(text), -42); };
    auto writeReal = [](const std::string& text) { ShellStart::WriteListReal(Text(text), 1.5f); };
    auto writeText = [](const std::string& text) { ShellStart::WriteList(Text(text)); };
    // The cut is applied to the text and number together: 158 characters and "-42" make 161, so
    // the last digit goes. A real takes 14 places, which for 1.5 is one blank and 13 characters,
    // so after 158 characters only the blank and the "1" fit. WriteList itself does not cut.
    const Case cases[] = {
        {"negative integer", writeInt, "count ", "count -42"},
        {"integer alone", writeInt, "", "-42"},
        {"integer cut", writeInt, long158, long158 + "-4"},
        {"text longer than the cut", writeInt, long170, long170.substr(0, 160)},
        {"real in 14", writeReal, "x =", "x = 1.5000000E+00"},
        {"real cut", writeReal, long158, long158 + " 1"},
        {"plain text is not cut", writeText, long170, long170},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the comparison with a single line also shows that one call
        // writes exactly one line.
        TextLines::DeleteLines(list, 1, TextLines::LineCount(list));
        c.write(c.text);
        EXPECT_EQ(List(), Lines{c.expected}) << c.name;
    }
}

// The two places differ in what they keep: the message line holds the latest message only, while
// the List collects both. The integer is joined to the text without a blank, so the text brings
// its own.
TEST_F(ShellStartTest, ListMessagesAlsoGoToTheEditorsMessageLine) {
    EditBuffers::EditBuffer(ShellGlobals::CommandBuffer, true, false, false);
    ShellStart::ListMessage("ldir - No such directory.");
    EXPECT_TRUE(EditView::MessageShown);
    EXPECT_EQ(std::string(EditView::MessageText), "ldir - No such directory.");
    ShellStart::ListMessageInt("lmod - Modules: ", -3);
    EXPECT_EQ(std::string(EditView::MessageText), "lmod - Modules: -3");
    EXPECT_EQ(List(), (Lines{"ldir - No such directory.", "lmod - Modules: -3"}));
}

// With the List's own window open, each line is also written on a new line of its terminal,
// and the current port stays.
TEST_F(ShellStartTest, ListLinesAreEchoedIntoAnOpenListWindow) {
    TextLines::AppendLine(list, "");
    ASSERT_TRUE(EditBuffers::ShowBufferWindow(list, true));
    ANSITerm::TermRec* term = ShellGlobals::ListTerminal;
    ASSERT_NE(term, nullptr);
    TestSupport::PumpUntilIdle();
    // A caret drawn in one of the two captures below and not in the other would make the images
    // differ.
    ANSITerm::DisableCaret(term);
    ANSITerm::SetCursor(term, 1, 1);
    // Another window's port is made current, because a WriteList that left the List's port set
    // could not be noticed if that port were already the current one.
    Host::SetPort(ShellGlobals::ShellTerminal->hostWindow);
    Host::PortRecord* before = nullptr;
    Host::GetPort(before);

    ShellStart::WriteList("echoed line");
    Host::PortRecord* after = nullptr;
    Host::GetPort(after);
    EXPECT_EQ(after, before);
    std::int32_t line = 0;
    std::int32_t column = 0;
    ANSITerm::GetCursor(term, line, column);
    EXPECT_EQ(line, 2);
    // The cursor stands just after the text: 11 characters from column 1 put it in column 12.
    EXPECT_EQ(column, 12);
    EXPECT_EQ(List(), (Lines{"", "echoed line"}));

    // Written again directly at the same place, the window does not change.
    HWND hwnd = Host::ToHwnd(Host::WindowHandleOf(term->hostWindow));
    TestSupport::Image echoed = TestSupport::CaptureClient(hwnd);
    // Back to the start of the echoed line, so the same text falls on the same cells and any
    // difference in place or style shows in the pixels.
    ANSITerm::SetCursor(term, 2, 1);
    ANSITerm::WriteTerm(term, "echoed line");
    // Flushed before the capture, so that text the terminal still holds back is in the window by
    // then.
    ANSITerm::FlushTerminal(term);
    TestSupport::Image direct = TestSupport::CaptureClient(hwnd);
    EXPECT_TRUE(echoed.pixels == direct.pixels);

    // Without the window, the line only goes to the buffer.
    EditBuffers::CloseBufferWindow(list);
    // Closing the window also clears the global, and it is this null that makes WriteList skip the
    // echo.
    EXPECT_EQ(ShellGlobals::ListTerminal, nullptr);
    ShellStart::WriteList("quiet");
    EXPECT_EQ(List().back(), "quiet");
}

// The entry edits the command buffer with the cursor on row (line count - 2), but never above
// row 1, and runs the main procedure only when there is one.
TEST_F(ShellStartTest, EnterShellPutsTheCursorOnTheCommandBufferAndRunsTheMainProcedure) {
    // Static because the lambda must convert to a Host::Procedure and so cannot capture; it
    // reaches these variables without one. They keep their values between cases, hence the resets
    // in the loop.
    static int calls = 0;
    static bool flagThen = true;
    static Buffer::Handle editedThen = nullptr;
    auto main = [] {
        ++calls;
        flagThen = ShellCommands::UserProcessRunning;
        editedThen = EditBuffers::EditedBuffer;
    };
    struct Case {
        std::int32_t lines;
        Host::Procedure mainProc;
        std::int32_t cursorLine;
    };
    // Ten lines give row 10 - 2 = 8 and three give row 1. Two, one and no lines would give 0, -1
    // and -2, and all are raised to 1.
    const Case cases[] = {
        {10, main, 8}, {3, main, 1}, {2, nullptr, 1}, {1, nullptr, 1}, {0, main, 1}};
    Buffer::Handle command = ShellGlobals::CommandBuffer;
    for (const Case& c : cases) {
        TextLines::DeleteLines(command, 1, TextLines::LineCount(command));
        for (std::int32_t n = 1; n <= c.lines; ++n) {
            TextLines::AppendLine(command, Text("line " + std::to_string(n)));
        }
        calls = 0;
        editedThen = nullptr;
        // This and the next lines set the state to the opposite of what is expected, so the checks
        // pass only if EnterShell itself clears the flags and chooses the buffer.
        flagThen = true;
        KeypadEditor::Gold = true;
        ShellCommands::SetUserProcessRunning(true);
        EditBuffers::EditedBuffer = nullptr;
        ShellStart::EnterShell(c.mainProc);
        const std::string what = std::to_string(c.lines) + " lines";
        // The procedure is stored even when it is null, so one from an earlier entry does not stay
        // behind.
        EXPECT_EQ(ShellGlobals::ShellMainProc, c.mainProc) << what;
        EXPECT_EQ(calls, c.mainProc != nullptr ? 1 : 0) << what;
        EXPECT_EQ(EditBuffers::EditedBuffer, command) << what;
        EXPECT_FALSE(KeypadEditor::GoldPending()) << what;
        EXPECT_FALSE(ShellCommands::UserProcessRunning) << what;
        // What the main procedure saw is checked apart from the state after the return: the buffer
        // must already be edited and the flag already cleared when it is called.
        if (c.mainProc != nullptr) {
            EXPECT_EQ(editedThen, command) << what;
            EXPECT_FALSE(flagThen) << what;
        }
        EXPECT_EQ(EditBuffers::Editor.topLine, 1) << what;
        EXPECT_EQ(EditBuffers::Editor.cursorLine, c.cursorLine) << what;
        EXPECT_EQ(EditBuffers::Editor.cursorColumn, 1) << what;
    }
}

} // namespace
