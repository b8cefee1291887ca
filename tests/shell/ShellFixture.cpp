// The Shell's buffers and window for the editor's tests.
#include "tests/shell/ShellFixture.h"

#include "host/HostEvents.h"
#include "host/HostWindows.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/EditBuffers.h"
#include "shell/EditView.h"
#include "shell/ShellCommands.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellStart.h"
#include "tests/support/TestSupport.h"
#include "toolkit/Menus.h"
#include "toolkit/Settings.h"
#include "toolkit/Wind.h"

namespace ShellFixture {

// A non-null ShellWindow is the mark that this has already run, so the call each suite makes
// returns at once after the first. The order matters: the tree gives the window its Command
// buffer, and a failed ASSERT_TRUE returns from here before a window is made without a tree.
void EnsureShell() {
    if (ShellGlobals::ShellWindow != nullptr) {
        return;
    }
    ShellStart::Init();
    // The tree in a directory of its own, whichever tests made "/Shell" for their heaps.
    if (Buffer::Find("/Shell") == nullptr) {
        Buffer::Create("/Shell", Buffer::Directory);
    }
    Buffer::Handle former = Buffer::CurrentDir();
    // MakeBufferTree builds under the current directory, so "/ShellTest" is made current for the
    // call and gives paths such as "/ShellTest/User". The former directory comes back afterwards.
    Buffer::SetCurrentDir(Buffer::Create("/ShellTest", Buffer::Directory));
    ASSERT_TRUE(ShellStart::MakeBufferTree());
    ShellStart::MakeShellWindow();
    Buffer::SetCurrentDir(former);
}

// The length comes from the string's size and does not depend on a terminator.
ConstCharArray Text(const std::string& s) {
    return ConstCharArray(s.c_str(), static_cast<std::int32_t>(s.size()));
}

// Buffer lines count from 1, so the last one read has the number LineCount returns. An empty
// buffer gives an empty vector.
Lines LinesOf(Buffer::Handle buffer) {
    Lines lines;
    for (std::int32_t n = 1; n <= TextLines::LineCount(buffer); ++n) {
        lines.push_back(EditBuffers::ReadWholeLine(buffer, n));
    }
    return lines;
}

std::string NameOf(Buffer::Handle buffer) {
    char name[Buffer::NameLength + 1];
    Buffer::GetName(buffer, name);
    return name;
}

// The title is read from the host window behind the port, not from the toolkit's own records, and
// then turned from a length-prefixed string into a C string.
std::string TitleOf(Graf::GrafPort* window) {
    LengthPrefixedString title;
    Host::GetWindowTitle(Host::WindowHandleOf(Wind::WindHost(window)), title);
    char text[256];
    Strings::FromLengthPrefixed(title, text);
    return text;
}

// Puts back by hand the globals that all tests of the executable share, so a test does not see
// what the one before it left. It needs EnsureShell to have run, which SetUpTestSuite does.
void ShellEditorTest::SetUp() {
    ASSERT_NE(ShellGlobals::ShellWindow, nullptr);
    formerDirectory = Buffer::CurrentDir();
    Buffer::SetCurrentDir(Buffer::Find(UserDir));
    using namespace ShellGlobals;
    EditorWindow = ShellWindow;
    EditorTerminal = ShellTerminal;
    ListTerminal = nullptr;
    EditBuffers::EditedBuffer = nullptr;
    EditBuffers::ShellBuffer = CommandBuffer;
    EditBuffers::LastBuffer = nullptr;
    EditBuffers::CascadeCount = 1;
    Settings::DefaultSettings(Settings::Prefs);
    // Set after DefaultSettings, which would otherwise put its own value over it.
    Settings::Prefs.multipleWindows = 0;
    ShellCommands::BufferMenu = 0;
    EditView::MessageShown = false;
    EditView::MessageText[0] = '\0';
    EditView::ShowPositionFlag = false;
    EditBuffers::EmptyBuffer(CommandBuffer);
    // The Command buffer gets the edit state that GetEditState gives for no buffer, except for the
    // host window, window, terminal and bounds. Those four are carried over because the Shell
    // window stays open between tests.
    EditBuffers::EditState fresh;
    EditBuffers::GetEditState(nullptr, fresh);
    EditBuffers::EditState command;
    EditBuffers::GetEditState(CommandBuffer, command);
    fresh.hostWindow = command.hostWindow;
    fresh.window = command.window;
    fresh.terminal = command.terminal;
    fresh.bounds = command.bounds;
    EditBuffers::PutEditState(CommandBuffer, fresh);
}

void ShellEditorTest::TearDown() {
    // Nothing of the test's buffers stays reachable from the Shell window's late updates.
    EditBuffers::EditedBuffer = nullptr;
    EditBuffers::ShellBuffer = ShellGlobals::CommandBuffer;
    EditBuffers::LastBuffer = nullptr;
    // Each path is looked up again here, so a buffer the test itself deleted, or never made, is
    // skipped. The window is closed while its buffer still exists.
    for (const std::string& path : paths) {
        Buffer::Handle live = Buffer::Find(Text(path));
        if (live != nullptr) {
            EditBuffers::CloseBufferWindow(live);
            Buffer::Delete(live);
        }
    }
    paths.clear();
    if (ShellCommands::BufferMenu != 0) {
        Menus::DiscardMenu(ShellCommands::BufferMenu);
    }
    Buffer::SetCurrentDir(formerDirectory);
    TestSupport::PumpUntilIdle();
    // An update event left unread keeps its place at the head of the ring, and the entries
    // cancelled behind it keep theirs: test after test the ring fills and drops the events of
    // a later test. Taking what is left empties it.
    Host::CancelEvents();
    Host::HostEventRecord left;
    while (Host::GetNextEvent(left)) {
    }
}

// The path is absolute, so the buffer lands in "User" even when a test has changed the current
// directory. EXPECT_NE is used because the ASSERT macros cannot return from a function that has a
// result.
Buffer::Handle ShellEditorTest::Make(const std::string& name, const Lines& lines) {
    std::string path = std::string(UserDir) + "/" + name;
    Buffer::Handle buffer = Buffer::Create(Text(path), Buffer::Text);
    EXPECT_NE(buffer, nullptr);
    for (const std::string& line : lines) {
        TextLines::AppendLine(buffer, Text(line));
    }
    paths.push_back(path);
    return buffer;
}

void ShellEditorTest::DeleteAfterTest(const std::string& path) {
    paths.push_back(path);
}

// Any selection is switched off before the cursor moves, so the test starts with a plain cursor.
void ShellEditorTest::Edit(Buffer::Handle buffer, std::int32_t line, std::int32_t column) {
    EditBuffers::EditBuffer(buffer, true, false, false);
    EditBuffers::Editor.selectActive = false;
    EditView::GotoLineCol(line, column);
}

Lines ShellEditorTest::Edited() const {
    return LinesOf(EditBuffers::EditedBuffer);
}

void ShellEditorTest::Select(std::int32_t line1, std::int32_t col1, std::int32_t line2,
                             std::int32_t col2) {
    EditView::GotoLineCol(line2, col2);
    EditBuffers::Editor.anchorLine = line1;
    EditBuffers::Editor.anchorColumn = col1;
    EditBuffers::Editor.selectActive = true;
}

void ListTest::SetUp() {
    ShellEditorTest::SetUp();
    ShellStart::ClearList();
}

// The List is cleared first, while the Shell's state is still the test's own; the base then undoes
// the rest.
void ListTest::TearDown() {
    ShellStart::ClearList();
    ShellEditorTest::TearDown();
}

// The buffer must have at least one line, because erasing the first element of an empty vector is
// undefined. ClearList in SetUp provides that line.
Lines ListTest::List() {
    Lines lines = LinesOf(ShellGlobals::ListBuffer);
    lines.erase(lines.begin());
    return lines;
}

std::string ListTest::Message() {
    return EditView::MessageShown ? std::string(EditView::MessageText) : std::string();
}

} // namespace ShellFixture
