// Edit buffers: the editing state kept in each buffer and swapped with the editor globals,
// buffer windows opened, cascaded, closed and tested for liveness, rename and delete, the
// buffer menu of recently edited buffers, and the text procedures on the edited buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/HostEvents.h"
#include "host/HostPorts.h"
#include "host/HostWindows.h"
#include "host/Win32.h"
#include "runtime/Buffer.h"
#include "runtime/Files.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/EditBuffers.h"
#include "shell/EditView.h"
#include "shell/ShellCommands.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellStart.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/toolkit/GrafWindow.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/Menus.h"
#include "toolkit/Settings.h"
#include "toolkit/Wind.h"

namespace {

using EditBuffers::Editor;
using EditBuffers::EditState;
using ShellFixture::Lines;

using ShellFixture::LinesOf;
using ShellFixture::NameOf;
using ShellFixture::Text;
using ShellFixture::TitleOf;

// The buffer menu's items from 4 on.
Lines MenuNames() {
    Lines names;
    std::int32_t count = Menus::MenuEntryCount(ShellCommands::BufferMenu);
    // Items are numbered from 1 and MakeMenu adds three fixed ones, so the first buffer item is 4.
    // With only the fixed items the count is 3, the loop does not run and the result is empty.
    for (std::int32_t item = EditBuffers::FirstRecentItem; item <= count; ++item) {
        char text[256];
        Menus::GetMenuEntryText(ShellCommands::BufferMenu, item, text);
        names.emplace_back(text);
    }
    return names;
}

using ShellFixture::UserDir;

// The time that FakeClock reports. A test assigns it just before a buffer enters the menu, and
// then expects exactly that value in RecentTimes.
double fakeNow = 0.0;
double FakeClock() {
    return fakeNow;
}

// The shared Shell fixture, with the buffer menu's clock of its own and the List buffer empty
// and without a window.
class EditBuffersTest : public ShellFixture::ShellEditorTest {
  protected:
    void SetUp() override {
        // The base fixture comes first because the steps below use the List buffer and the
        // preferences that the rest of the shell works with.
        ShellEditorTest::SetUp();
        using namespace ShellGlobals;
        EditBuffers::RecentClock = FakeClock;
        fakeNow = 1000.0;
        // These bounds give a window 300 wide and 200 high. The cascade tests compute from them:
        // the first cascaded window, 16 pixels further on, has left 30 + 16 = 46 and top 60 + 16 =
        // 76.
        Settings::Prefs.mainLeft = 30;
        Settings::Prefs.mainTop = 60;
        Settings::Prefs.mainRight = 330;
        Settings::Prefs.mainBottom = 260;
        TextLines::DeleteLines(ListBuffer, 1, TextLines::LineCount(ListBuffer));
        // The window is closed while the buffer's state still records it. Storing the blank state
        // first would lose the window and terminal that the close has to find.
        EditBuffers::CloseBufferWindow(ListBuffer);
        // A default state also clears the cursor and top line, so a position left in the List by
        // one test can't reach the next.
        EditBuffers::PutEditState(ListBuffer, EditState{});
    }
    void TearDown() override {
        // This drops only the handles. The buffers themselves are not deleted here.
        made.clear();
        EditBuffers::CloseBufferWindow(ShellGlobals::ListBuffer);
        EditBuffers::RecentClock = FakeClock;
        ShellEditorTest::TearDown();
    }

    // A Text buffer in the tree's "User" with these lines, counted in `made`.
    Buffer::Handle Make(const std::string& name, const Lines& lines = {}) {
        // Hides the fixture's procedure of the same name and adds the bookkeeping. Since `made`
        // grows by one per call, a test can build a fresh name from made.size(), and a buffer made
        // through the base class alone would not be counted.
        Buffer::Handle buffer = ShellEditorTest::Make(name, lines);
        made.push_back(buffer);
        return buffer;
    }
    // The buffer edited, in the Shell window, with the cursor at (line, column).
    void Edit(Buffer::Handle buffer, std::int32_t line, std::int32_t column) {
        // EditBuffer loads the buffer's stored position into Editor, so the cursor is set after
        // it. The other way round, the load would overwrite the line and column asked for.
        EditBuffers::EditBuffer(buffer, false, false, false);
        Editor.cursorLine = line;
        Editor.cursorColumn = column;
        // The anchor fields keep whatever was restored; switching the selection off keeps them
        // from counting as one.
        Editor.selectActive = false;
    }
    // The source's lines inserted at (line, col) of a fresh copy of the destination, with the
    // line limit when above 0: the lines that result, none longer than a line, and the cursor.
    struct Insertion {
        const char* what;
        Lines source;
        std::int32_t line, col;
        Lines expected;
        // The cursor expected after the insertion, which is just behind the last inserted
        // character. The line counts from the top of the resulting buffer, so lines dropped at a
        // limit make it smaller.
        std::int32_t endLine, endCol;
    };
    void ExpectInsertions(const Lines& destination, std::int32_t limit,
                          const std::vector<Insertion>& cases) {
        for (const Insertion& c : cases) {
            // Two buffers are made per case, so made.size() gives Src0 and Dst1, then Src2 and
            // Dst3. The names stay distinct within a test without a counter of their own.
            Buffer::Handle source = Make("Src" + std::to_string(made.size()), c.source);
            Buffer::Handle buffer = Make("Dst" + std::to_string(made.size()), destination);
            // Zero leaves the buffer's own limit alone. A limit equal to the destination's line
            // count makes it full from the start, so each added line has to push one out.
            if (limit > 0) {
                TextLines::SetMaxLines(buffer, limit);
            }
            // The insertion works on the edited buffer at the cursor, so the destination must be
            // edited first. The source is only passed in.
            Edit(buffer, c.line, c.col);
            EditBuffers::InsertBufferText(source);
            Lines lines = LinesOf(buffer);
            EXPECT_EQ(lines, c.expected) << c.what;
            // The length is tested apart from the expected text, so an overlong line is reported
            // as such even when the comparison above fails too.
            for (const std::string& line : lines) {
                EXPECT_LE(line.size(), 256u) << c.what;
            }
            EXPECT_EQ(Editor.cursorLine, c.endLine) << c.what;
            EXPECT_EQ(Editor.cursorColumn, c.endCol) << c.what;
        }
    }
    // A buffer menu with three fixed items.
    void MakeMenu() {
        Menus::DefineMenu(ShellCommands::BufferMenu, "Buffers");
        // An ASSERT in a helper returns from the helper only, so the calling test goes on after a
        // failure here. The failure is still recorded.
        ASSERT_NE(ShellCommands::BufferMenu, 0);
        for (const char* item : {"New", "Open", "-"}) {
            Menus::AddMenuEntry(ShellCommands::BufferMenu, FromCString(item));
        }
        ASSERT_EQ(Menus::MenuEntryCount(ShellCommands::BufferMenu), 3);
    }
    // The result is a copy. Changing it does nothing to the buffer until PutEditState writes it
    // back, and it doesn't follow later changes, so tests call this again after each step they
    // check.
    static EditState StateOf(Buffer::Handle buffer) {
        EditState state;
        EditBuffers::GetEditState(buffer, state);
        return state;
    }

    // The handles in creation order. The size also serves as a source of unique names, and one
    // test walks the list to delete its buffers between cases.
    std::vector<Buffer::Handle> made;
};

// --- Edit states
// ----------------------------------------------------------------------------------

TEST_F(EditBuffersTest, AnAreaWithoutTheTagReadsAsAFreshState) {
    Buffer::Handle buffer = Make("Fresh");
    std::uint8_t junk[Buffer::InfoSize];
    // Filling the whole area with one nonzero byte makes the tag wrong and every field nonzero, so
    // the null pointers and zero lines below can only come from a fresh state, not from the stored
    // bytes.
    std::memset(junk, 0x5A, sizeof junk);
    Buffer::SetInfo(buffer, junk, sizeof junk);
    EditState state = StateOf(buffer);
    // The tag contains zero bytes, so all eight are compared by length. A string comparison would
    // stop after "EDIT" and miss wrong bytes behind it.
    EXPECT_EQ(std::memcmp(state.tag, "EDIT\0\0\0\0", 8), 0);
    EXPECT_EQ(state.window, nullptr);
    EXPECT_EQ(state.terminal, nullptr);
    EXPECT_EQ(state.position.topLine, 0);
    EXPECT_EQ(state.position.cursorLine, 0);
}

TEST_F(EditBuffersTest, SavingWritesThePositionAndLeavesTheWindowFields) {
    Buffer::Handle buffer = Make("Saved", {"a", "b", "c"});
    EditState state = StateOf(buffer);
    state.bounds = {1, 2, 3, 4, 5, 6};
    // Not a real window. The value is only stored and compared, to show that saving carries the
    // field through unchanged.
    state.hostWindow = reinterpret_cast<Host::WindowRecord*>(0x1234);
    EditBuffers::PutEditState(buffer, state);
    // Set directly instead of through EditBuffer, which would load a position and might choose a
    // window. SaveEditState takes its target from this global and the position from Editor.
    EditBuffers::EditedBuffer = buffer;
    Editor.cursorLine = 3;
    Editor.topLine = 2;
    EditBuffers::SaveEditState();
    EditState saved = StateOf(buffer);
    EXPECT_EQ(saved.position.cursorLine, 3);
    EXPECT_EQ(saved.position.topLine, 2);
    EXPECT_EQ(saved.hostWindow, state.hostWindow);
    // The six bounds went in as 1 to 6, so right is the third and size the sixth. Checking both
    // shows that the record came back whole and in order.
    EXPECT_EQ(saved.bounds.right, 3);
    EXPECT_EQ(saved.bounds.size, 6);
}

TEST_F(EditBuffersTest, SwitchingBuffersRestoresEachPositionExactly) {
    Buffer::Handle a = Make("SwitchA", Lines(40, "text of a"));
    Buffer::Handle b = Make("SwitchB", Lines(10, "text of b"));
    EditBuffers::EditBuffer(a, false, false, false);
    EXPECT_EQ(Editor.cursorLine, 1);
    EXPECT_EQ(Editor.topLine, 1);
    // The numeric fields all get different values, so two fields exchanged on the way into or out
    // of the buffer would show up below.
    Editor.cursorLine = 25;
    Editor.cursorColumn = 7;
    Editor.desiredColumn = 9;
    Editor.anchorLine = 22;
    Editor.anchorColumn = 3;
    Editor.topLine = 12;
    Editor.leftColumn = 4;
    Editor.selectActive = true;
    EditBuffers::EditedBuffer = a;
    // Direction is set away from its default to show that it is not part of the saved position:
    // after the switches it is Advance again, although buffer a was left with Backup.
    EditBuffers::Direction = EditBuffers::Backup;
    EditBuffers::EditPosition before = Editor;

    EditBuffers::EditBuffer(b, false, false, false);
    EXPECT_EQ(EditBuffers::EditedBuffer, b);
    // None of a's position may leak into b. Line and column start at 1 but leftColumn starts at 0,
    // because it counts the columns scrolled away and is not a column number.
    EXPECT_EQ(Editor.cursorLine, 1);
    EXPECT_EQ(Editor.cursorColumn, 1);
    EXPECT_EQ(Editor.topLine, 1);
    EXPECT_EQ(Editor.leftColumn, 0);
    EXPECT_FALSE(Editor.selectActive);
    // Left unsaved on purpose: the next switch has to store it in b, which is checked when b is
    // edited again.
    Editor.cursorLine = 8;

    EditBuffers::EditBuffer(a, false, false, false);
    EXPECT_EQ(EditBuffers::EditedBuffer, a);
    EXPECT_EQ(Editor.cursorLine, before.cursorLine);
    EXPECT_EQ(Editor.cursorColumn, before.cursorColumn);
    EXPECT_EQ(Editor.desiredColumn, before.desiredColumn);
    EXPECT_EQ(Editor.anchorLine, before.anchorLine);
    EXPECT_EQ(Editor.anchorColumn, before.anchorColumn);
    EXPECT_EQ(Editor.topLine, before.topLine);
    EXPECT_EQ(Editor.leftColumn, before.leftColumn);
    EXPECT_TRUE(Editor.selectActive);
    EXPECT_EQ(EditBuffers::Direction, EditBuffers::Advance);

    EditBuffers::EditBuffer(b, false, false, false);
    EXPECT_EQ(Editor.cursorLine, 8);
    // Both were shown in the Shell window; the last one other than Command and List is kept.
    EXPECT_EQ(EditBuffers::ShellBuffer, b);
    EXPECT_EQ(EditBuffers::LastBuffer, b);
    EXPECT_EQ(ShellGlobals::EditorTerminal, ShellGlobals::ShellTerminal);
    // Command takes the Shell window, and its title changes, but LastBuffer keeps b. Command and
    // List are edited without being remembered there.
    EditBuffers::EditBuffer(ShellGlobals::CommandBuffer, false, false, false);
    EXPECT_EQ(EditBuffers::LastBuffer, b);
    EXPECT_EQ(TitleOf(ShellGlobals::ShellWindow), "Command");
}

TEST_F(EditBuffersTest, RestoringClampsTheCursorLineTheLeftColumnAndTheMargin) {
    Buffer::Handle buffer = Make("Clamped", {"one", "two", "three"});
    Settings::Prefs.editorLineMargin = 5;
    EditState state = StateOf(buffer);
    state.position.cursorLine = 9;
    state.position.topLine = 2;
    state.position.leftColumn = -4;
    state.position.lineMargin = 0;
    EditBuffers::PutEditState(buffer, state);
    EditBuffers::RestoreEditState(buffer);
    EXPECT_EQ(Editor.cursorLine, 3);
    EXPECT_EQ(Editor.leftColumn, 0);
    EXPECT_EQ(Editor.lineMargin, 5);
    EXPECT_EQ(Editor.topLine, 2);
    // A margin above 0 is the buffer's own and wins over the preference, which is still 5 here.
    state.position.lineMargin = 2;
    EditBuffers::PutEditState(buffer, state);
    EditBuffers::RestoreEditState(buffer);
    EXPECT_EQ(Editor.lineMargin, 2);
}

TEST_F(EditBuffersTest, AtEndPlacesTheCursorOnTheLastLineAndTheViewAboveIt) {
    Lines lines(60, "line");
    lines.back() = "the last line";
    Buffer::Handle buffer = Make("AtEnd", lines);
    EditBuffers::EditBuffer(buffer, true, true, false);
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    // The terminal's size depends on the window and font, so the expected top line is computed
    // from it and not written as a number.
    ANSITerm::GetSize(ShellGlobals::ShellTerminal, rows, columns);
    ASSERT_GT(rows, 0);
    EXPECT_EQ(Editor.screenRows, rows);
    EXPECT_EQ(Editor.screenWidth, columns);
    EXPECT_EQ(Editor.cursorLine, 60);
    // "the last line" has 13 characters and the cursor lands on column 13, the last character, not
    // column 14 behind it.
    EXPECT_EQ(Editor.cursorColumn, 13);
    EXPECT_EQ(Editor.topLine, 60 - rows + 1);
    // An empty buffer: column and top line at least 1.
    Buffer::Handle empty = Make("AtEndEmpty");
    EditBuffers::EditBuffer(empty, true, true, false);
    EXPECT_EQ(Editor.cursorColumn, 1);
    EXPECT_EQ(Editor.topLine, 1);
}

// A buffer shown at its end is drawn so, whatever its window showed before (the List's lines are
// written into its terminal as they come); the List shows its end from column 1, any other
// buffer at its last line's end.
TEST_F(EditBuffersTest, AtEndDrawsTheEndAndTheListFromColumnOne) {
    // Pixels are compared below, so the window must be on screen and its pending paint messages
    // handled before anything is captured.
    Wind::ShowWind(ShellGlobals::ShellWindow);
    TestSupport::PumpUntilIdle();
    HWND window = GrafWindow::HwndOf(ShellGlobals::ShellWindow);
    // 5 + 150 = 155 characters, long enough that showing the end of this line scrolls the view to
    // the right. Column 1 needs no scrolling, which is how the two cases are told apart.
    const std::string wide = "wide " + std::string(150, 'w');
    struct Case {
        const char* what;
        Buffer::Handle buffer;
        std::int32_t column;
        bool scrolled;
    };
    Buffer::Handle list = ShellGlobals::ListBuffer;
    // The List receives 41 lines and the other buffer 40 + 41 = 81. Both end with the wide line,
    // so the differing columns come from which buffer it is and not from its text.
    TextLines::DeleteLines(list, 1, TextLines::LineCount(list));
    Buffer::Handle other = Make("AtEndWide", Lines(40, "line"));
    for (Buffer::Handle buffer : {list, other}) {
        for (std::int32_t i = 0; i < 40; ++i) {
            TextLines::AppendLine(buffer, Text("entry " + std::to_string(i)));
        }
        TextLines::AppendLine(buffer, Text(wide));
    }
    const std::int32_t end = static_cast<std::int32_t>(wide.size());
    for (const Case& c : {Case{"the List", list, 1, false}, Case{"a buffer", other, end, true}}) {
        EditBuffers::EditBuffer(ShellGlobals::CommandBuffer, true, false, false);
        // Lines written into the terminal where its cursor stands, as the List's output does.
        ANSITerm::SetCursor(ShellGlobals::ShellTerminal, 3, 1);
        ANSITerm::WriteTerm(ShellGlobals::ShellTerminal, "stray text");
        ANSITerm::FlushTerminal(ShellGlobals::ShellTerminal);
        // The second argument is false, so no redraw is asked for. Going to the end has to repaint
        // the view by itself.
        EditBuffers::EditBuffer(c.buffer, false, true, false);
        EXPECT_EQ(Editor.cursorLine, TextLines::LineCount(c.buffer)) << c.what;
        EXPECT_EQ(Editor.cursorColumn, c.column) << c.what;
        EXPECT_EQ(Editor.leftColumn > 0, c.scrolled) << c.what;
        // The screen is captured before and after a full redraw. Equal pixels mean that the first
        // drawing was already complete, without the test having to know what the text looks like.
        const std::vector<std::uint32_t> shown = TestSupport::CaptureClient(window).pixels;
        EditView::RedrawAll();
        EXPECT_TRUE(shown == TestSupport::CaptureClient(window).pixels) << c.what << ": screen";
    }
    // Hidden again so that the following tests find the Shell window as this one did.
    Wind::HideWind(ShellGlobals::ShellWindow);
}

TEST_F(EditBuffersTest, ShowBufferLeavesTheEditedBufferAsItWas) {
    Buffer::Handle a = Make("ShowA", Lines(30, "a"));
    Buffer::Handle b = Make("ShowB", Lines(30, "b"));
    Edit(a, 12, 1);
    EditBuffers::Direction = EditBuffers::Backup;
    // b needs a window of its own. Otherwise showing it would have to use the Shell window, which
    // a occupies.
    ASSERT_TRUE(EditBuffers::ShowBufferWindow(b, false));
    EditBuffers::ShowBuffer(b, true);
    EXPECT_EQ(EditBuffers::EditedBuffer, a);
    EXPECT_EQ(Editor.cursorLine, 12);
    EXPECT_EQ(EditBuffers::ShellBuffer, a);
    EXPECT_EQ(EditBuffers::LastBuffer, a);
    EXPECT_EQ(EditBuffers::Direction, EditBuffers::Backup);
    EXPECT_EQ(ShellGlobals::EditorTerminal, ShellGlobals::ShellTerminal);
    // b's own view moved to its end.
    EditState state = StateOf(b);
    ASSERT_GT(state.position.screenRows, 0);
    // The 30 lines end on the bottom row: with 20 rows the top line is 11. With 40 rows the
    // formula gives -9, and the maximum keeps it at 1.
    EXPECT_EQ(state.position.topLine, std::max(30 - state.position.screenRows + 1, 1));
}

TEST_F(EditBuffersTest, ShellNamesAreClassifiedByFullPathOrShortName) {
    struct Case {
        const char* name;
        // The kind is 1 for Command, 2 for List and 0 for any other name. The match is exact and
        // case-sensitive: "/Command" lacks the directory, "Shell/List" lacks the leading slash,
        // and both give 0.
        std::int32_t kind;
    } cases[] = {{"Command", 1},     {"/Shell/Command", 1},
                 {"List", 2},        {"/Shell/List", 2},
                 {"command", 0},     {"/Command", 0},
                 {"Lists", 0},       {"Shell/List", 0},
                 {"/shell/list", 0}, {"", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(EditBuffers::ClassifyShellName(FromCString(c.name)), c.kind) << c.name;
    }
}

TEST_F(EditBuffersTest, WindowTitlesNameTheShellBuffersOrThePathAndName) {
    Buffer::Handle buffer = Make("Titled");
    Buffer::SetPath(buffer, "C:\\work\\");
    // Room for 260 characters and the terminating zero, the longest title that WindowTitle writes.
    char title[261];
    EditBuffers::WindowTitle(buffer, title);
    EXPECT_STREQ(title, "C:\\work\\Titled");
    EditBuffers::WindowTitle(ShellGlobals::CommandBuffer, title);
    EXPECT_STREQ(title, "Command");
    EditBuffers::WindowTitle(ShellGlobals::ListBuffer, title);
    EXPECT_STREQ(title, ShellGlobals::ListName);
    // A null buffer gives an empty title, so the caller's array is terminated in that case too.
    EditBuffers::WindowTitle(nullptr, title);
    EXPECT_STREQ(title, "");
    // A full path and a name are cut to 260 characters.
    std::string longPath(259, 'p');
    Buffer::SetPath(buffer, Text(longPath));
    EditBuffers::WindowTitle(buffer, title);
    EXPECT_EQ(std::string(title), longPath + "T");
}

// --- Buffer windows
// -------------------------------------------------------------------------------

TEST_F(EditBuffersTest, WindowsCascadeBySixteenPixelsAndClosingLowersTheCount) {
    std::vector<Buffer::Handle> buffers;
    for (int k = 1; k <= 5; ++k) {
        buffers.push_back(Make("Cascade" + std::to_string(k)));
        ASSERT_TRUE(EditBuffers::ShowBufferWindow(buffers.back(), false));
        EditState state = StateOf(buffers.back());
        Wind::WindowBounds bounds;
        Wind::GetWindBounds(state.window, bounds);
        // The offset is 16 times the count before opening. The count starts at 1, so the third
        // window has left 30 + 48 = 78 and top 60 + 48 = 108. All four sides move alike, which
        // keeps the size.
        EXPECT_EQ(bounds.left, 30 + 16 * k) << k;
        EXPECT_EQ(bounds.top, 60 + 16 * k) << k;
        EXPECT_EQ(bounds.right, 330 + 16 * k) << k;
        EXPECT_EQ(bounds.bottom, 260 + 16 * k) << k;
        EXPECT_EQ(EditBuffers::CascadeCount, 1 + k);
        EXPECT_TRUE(EditBuffers::HasOwnWindow(buffers.back()));
        EXPECT_EQ(TitleOf(state.window), "Cascade" + std::to_string(k));
    }
    // A live window is not opened again; it becomes the editor's.
    EXPECT_FALSE(EditBuffers::ShowBufferWindow(buffers[2], false));
    EXPECT_EQ(ShellGlobals::EditorTerminal, StateOf(buffers[2]).terminal);
    EXPECT_EQ(EditBuffers::CascadeCount, 6);
    EXPECT_TRUE(EditBuffers::CloseBufferWindow(buffers[1]));
    EXPECT_EQ(EditBuffers::CascadeCount, 5);
    EXPECT_FALSE(EditBuffers::HasOwnWindow(buffers[1]));
    // The second close finds no live window and returns false. It must not lower the count again,
    // or later windows would open on top of existing ones.
    EXPECT_FALSE(EditBuffers::CloseBufferWindow(buffers[1]));
    EXPECT_EQ(EditBuffers::CascadeCount, 5);
    // Closing the editor's window takes the editor back to the Shell window.
    EXPECT_TRUE(EditBuffers::CloseBufferWindow(buffers[2]));
    EXPECT_EQ(ShellGlobals::EditorTerminal, ShellGlobals::ShellTerminal);
    EXPECT_EQ(EditBuffers::CascadeCount, 4);
}

// However many windows are open, the next one opens at its full size inside the frame: the
// cascade goes back to the top rather than off the bottom.
TEST_F(EditBuffersTest, TheCascadeWrapsBackToTheTopBeforeAWindowLeavesTheFrame) {
    const Host::Rect frame = Host::ScreenRect;
    // The wrapped window must still have its full height of 200 below the preferred top, so a very
    // low screen could not meet the expectations that follow.
    ASSERT_GT(frame.bottom, 400);
    for (const std::int32_t count : {24, 25, 40, 60, 200}) {
        SCOPED_TRACE(count);
        Buffer::Handle buffer = Make("Wrap" + std::to_string(count));
        // The count is set directly, which avoids opening that many windows. Without wrapping, a
        // count of 200 would put the bottom at 260 + 16 * 200 = 3460.
        EditBuffers::CascadeCount = count;
        ASSERT_TRUE(EditBuffers::ShowBufferWindow(buffer, false));
        Wind::WindowBounds bounds;
        Wind::GetWindBounds(StateOf(buffer).window, bounds);
        EXPECT_EQ(bounds.bottom - bounds.top, 200) << "the window was cut";
        EXPECT_EQ(bounds.right - bounds.left, 300);
        EXPECT_LT(bounds.bottom, frame.bottom);
        // Even after wrapping the window sits at least one step down, at top 76 or more, so it
        // does not cover the place where the cascade starts.
        EXPECT_GE(bounds.top, 60 + 16);
        // Both offsets from the preferred corner must be equal. Wrapping only the vertical offset
        // would pass the size checks but fail here.
        EXPECT_EQ((bounds.left - 30) - (bounds.top - 60), 0) << "not on the cascade's diagonal";
        EXPECT_TRUE(EditBuffers::CloseBufferWindow(buffer));
    }
}

TEST_F(EditBuffersTest, TheListWindowCountsLikeAnyOtherSoTheCountDoesNotDrift) {
    Buffer::Handle list = ShellGlobals::ListBuffer;
    // One round could hide a mismatch between opening and closing. Over three rounds, a missed
    // increment or an extra decrement would carry the count away from 2 and 1.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(EditBuffers::ShowBufferWindow(list, false));
        EXPECT_EQ(ShellGlobals::ListTerminal, StateOf(list).terminal);
        EXPECT_EQ(EditBuffers::CascadeCount, 2);
        EXPECT_TRUE(EditBuffers::CloseBufferWindow(list));
        // ListTerminal is a second reference to the same terminal. It must be cleared on closing,
        // or List output would go on being written to a terminal that is gone.
        EXPECT_EQ(ShellGlobals::ListTerminal, nullptr);
        EXPECT_EQ(EditBuffers::CascadeCount, 1);
    }
}

TEST_F(EditBuffersTest, CommandOnlyTakesTheEditorBackToTheShellWindow) {
    Buffer::Handle buffer = Make("Other");
    ASSERT_TRUE(EditBuffers::ShowBufferWindow(buffer, false));
    EditBuffers::EditBuffer(buffer, false, false, false);
    EXPECT_NE(ShellGlobals::EditorTerminal, ShellGlobals::ShellTerminal);
    // Zero bounds are enough, because Command opens no window: the call returns false and only
    // moves the editor to the Shell window.
    Wind::WindowBounds bounds = {};
    EXPECT_FALSE(EditBuffers::OpenWindow(ShellGlobals::CommandBuffer, bounds, 8, true, true, true));
    EXPECT_EQ(ShellGlobals::EditorTerminal, ShellGlobals::ShellTerminal);
    EXPECT_EQ(ShellGlobals::EditorWindow, ShellGlobals::ShellWindow);
    // The one counted window is the one opened for "Other". Asking for Command neither adds to the
    // count nor takes from it.
    EXPECT_EQ(EditBuffers::CascadeCount, 2);
    // Nor is the Shell window ever closed as a buffer window.
    EXPECT_FALSE(EditBuffers::CloseBufferWindow(ShellGlobals::CommandBuffer));
    EXPECT_EQ(EditBuffers::CascadeCount, 2);
    EXPECT_NE(StateOf(ShellGlobals::CommandBuffer).window, nullptr);
}

TEST_F(EditBuffersTest, OpeningTheShellWindowsBufferSendsTheShellWindowBackToCommand) {
    Buffer::Handle buffer = Make("Moved", {"x"});
    Edit(buffer, 1, 1);
    ASSERT_EQ(EditBuffers::ShellBuffer, buffer);
    // A buffer is shown in one place. Once it gets a window of its own, the Shell window can't
    // keep it and falls back to Command, title included.
    ASSERT_TRUE(EditBuffers::ShowBufferWindow(buffer, false));
    EXPECT_EQ(EditBuffers::ShellBuffer, ShellGlobals::CommandBuffer);
    EXPECT_EQ(TitleOf(ShellGlobals::ShellWindow), "Command");
    EXPECT_TRUE(EditBuffers::HasOwnWindow(buffer));
}

TEST_F(EditBuffersTest, WindowsAtGivenBoundsAreNotCascaded) {
    Buffer::Handle buffer = Make("Placed");
    // The first four values are left, top, right and bottom. The count is 1 at this point, so a
    // cascaded window would stand at left 116 and top 136.
    Wind::WindowBounds bounds = {100, 120, 400, 300, 22, 10};
    ASSERT_TRUE(EditBuffers::OpenWindow(buffer, bounds, 8, false, false, true));
    Wind::WindowBounds now;
    Wind::GetWindBounds(StateOf(buffer).window, now);
    EXPECT_EQ(now.left, 100);
    EXPECT_EQ(now.top, 120);
    EXPECT_EQ(now.right, 400);
    EXPECT_EQ(now.bottom, 300);
}

TEST_F(EditBuffersTest, StoredBoundsFollowTheWindowAndZoomingResetsTheLeftColumn) {
    Buffer::Handle buffer = Make("Zoomed", {"wide"});
    ASSERT_TRUE(EditBuffers::ShowBufferWindow(buffer, true));
    EditState state = StateOf(buffer);
    Wind::WindowBounds moved = {70, 90, 370, 290, 22, 10};
    // This moves the window alone. The buffer's state still has the left side from opening, 30 +
    // 16 = 46, until StoreWindowBounds copies the new bounds into it.
    Wind::SetWindBounds(state.window, moved);
    EXPECT_EQ(StateOf(buffer).bounds.left, 46);
    ASSERT_TRUE(EditBuffers::StoreWindowBounds(buffer));
    EXPECT_EQ(StateOf(buffer).bounds.left, 70);
    EXPECT_EQ(StateOf(buffer).bounds.bottom, 290);

    EditBuffers::EditBuffer(buffer, false, false, true);
    Editor.leftColumn = 7;
    EditBuffers::ZoomEditWindow(buffer, true);
    // The size change reaches the terminal through window messages, so they are handled before the
    // position and the bounds are read.
    TestSupport::PumpUntilIdle();
    EXPECT_EQ(Editor.leftColumn, 0);
    // The zero must be in the stored state as well as in Editor. Otherwise the next restore would
    // bring the old scroll position back.
    EXPECT_EQ(StateOf(buffer).position.leftColumn, 0);
    Wind::WindowBounds zoomed;
    Wind::GetWindBounds(state.window, zoomed);
    // The moved window is 370 - 70 = 300 wide. Zooming must exceed that, and zooming back must
    // give exactly 300 again.
    EXPECT_GT(zoomed.right - zoomed.left, 300);
    EditBuffers::ZoomEditWindow(buffer, false);
    TestSupport::PumpUntilIdle();
    Wind::WindowBounds restored;
    Wind::GetWindBounds(state.window, restored);
    EXPECT_EQ(restored.right - restored.left, 300);
    // Another buffer's stored left column is cleared; the editor's position is not written
    // into it.
    Buffer::Handle other = Make("ZoomOther", Lines(5, "x"));
    EditState otherState = StateOf(other);
    otherState.position.leftColumn = 9;
    otherState.position.cursorLine = 4;
    otherState.position.topLine = 1;
    EditBuffers::PutEditState(other, otherState);
    // The editor's line is 1 and the other buffer's stored line is 4. They have to differ, or
    // writing the editor's position into the wrong buffer would go unnoticed.
    ASSERT_EQ(Editor.cursorLine, 1);
    EditBuffers::ZoomEditWindow(other, false);
    EXPECT_EQ(StateOf(other).position.leftColumn, 0);
    EXPECT_EQ(StateOf(other).position.cursorLine, 4);
}

// Drawing through the editor view: a redraw shows the buffer's lines in its own window, and so
// does the move to the end.
TEST_F(EditBuffersTest, BuffersAreDrawnInTheirOwnWindowAtTheirEndToo) {
    Buffer::Handle buffer = Make("Drawn", Lines(80, "MMMMMMMMMMMMMMMMMMMM"));
    ASSERT_TRUE(EditBuffers::ShowBufferWindow(buffer, true));
    EditState state = StateOf(buffer);
    HWND hwnd = Host::ToHwnd(Host::WindowHandleOf(state.hostWindow));
    TestSupport::PumpUntilIdle();
    // Counts the pixels that are not white in the first two rows and ten columns of the terminal.
    // Each buffer line is twenty M's, so whichever lines are in view leave marks in this area.
    auto ink = [&]() {
        TestSupport::Image image = TestSupport::CaptureClient(hwnd);
        const ANSITerm::TermRec* term = state.terminal;
        int n = 0;
        for (int y = term->topEdge; y < term->topEdge + 2 * term->lineHeight; ++y) {
            for (int x = term->leftEdge; x < term->leftEdge + 10 * term->charWidth; ++x) {
                n += image.At(x, y) != 0xFFFFFF ? 1 : 0;
            }
        }
        return n;
    };
    // The window is wiped before each call under test and checked to be blank. Marks found
    // afterwards can then only come from that call.
    Wind::EraseWind(state.window);
    ASSERT_EQ(ink(), 0);
    EditBuffers::EditBuffer(buffer, true, true, false);
    TestSupport::PumpUntilIdle();
    EXPECT_EQ(Editor.cursorLine, 80);
    EXPECT_GT(ink(), 0);
    Wind::EraseWind(state.window);
    ASSERT_EQ(ink(), 0);
    EditBuffers::EditBuffer(buffer, true, false, false);
    EXPECT_GT(ink(), 0);
    Wind::EraseWind(state.window);
    ASSERT_EQ(ink(), 0);
    // Takes the host window rather than the buffer, as a paint event does, and returns true when
    // the editor has drawn it.
    EXPECT_TRUE(EditBuffers::UpdateBufferWindow(state.hostWindow));
    EXPECT_GT(ink(), 0);
}

// A state describes a window only while the window and its terminal are still what it
// recorded, and while the host still has the window: one that the host destroyed behind the
// records' back (they stay tagged) was once taken for live, and the editor drew into it.
TEST_F(EditBuffersTest, AStateWhoseWindowOrTerminalWasHandedBackIsNotLive) {
    // The three ways to lose a window: its terminal goes first, the window goes first, or the host
    // window goes while both records stay.
    enum Loss { TerminalDisposed, WindowClosed, HostDestroyed };
    const char* names[] = {"LostTerm", "LostWind", "LostHost"};
    for (Loss loss : {TerminalDisposed, WindowClosed, HostDestroyed}) {
        Buffer::Handle buffer = Make(names[loss]);
        ASSERT_TRUE(EditBuffers::ShowBufferWindow(buffer, false));
        ASSERT_TRUE(EditBuffers::HasOwnWindow(buffer));
        EditState state = StateOf(buffer);
        Host::WindowRecord* host = state.hostWindow;
        if (loss == TerminalDisposed) {
            // With the terminal gone the window is still open, so it is closed afterwards.
            // HasOwnWindow is asked in between, when just one of the two is missing.
            ANSITerm::DisposeTerminal(state.terminal);
            EXPECT_FALSE(EditBuffers::HasOwnWindow(buffer));
            Wind::CloseWind(state.window);
        } else if (loss == HostDestroyed) {
            HWND hwnd = Host::ToHwnd(Host::WindowHandleOf(host));
            // DestroyWindow goes past the toolkit, so the window and terminal records are left in
            // place. Only asking the host itself, as IsWindow does, can reveal the loss.
            ASSERT_TRUE(DestroyWindow(hwnd));
            ASSERT_FALSE(IsWindow(hwnd));
            EXPECT_FALSE(EditBuffers::HasOwnWindow(buffer));
        } else {
            // The terminal outlives its window in this branch, so the test first requires that no
            // caret is drawn in the window about to close.
            ASSERT_FALSE(state.terminal->caretDrawn);
            Wind::CloseWind(state.window);
            EXPECT_FALSE(EditBuffers::HasOwnWindow(buffer));
            ANSITerm::DisposeTerminal(state.terminal);
        }
        EditState live;
        EXPECT_FALSE(EditBuffers::GetLiveEditState(buffer, live));
        EXPECT_FALSE(EditBuffers::StoreWindowBounds(buffer));
        Buffer::Handle found = nullptr;
        ANSITerm::TermRec* term = nullptr;
        // The pointer was taken before the loss. The lookup must turn it down instead of returning
        // the buffer whose state still mentions it.
        EXPECT_FALSE(EditBuffers::BufferOfHostWindow(host, found, term));
        // The count is compared with itself and not with a number: a window lost this way never
        // passed through CloseBufferWindow, so its count is not taken back, and the next round
        // starts one higher.
        std::int32_t count = EditBuffers::CascadeCount;
        EXPECT_FALSE(EditBuffers::CloseBufferWindow(buffer));
        EXPECT_EQ(EditBuffers::CascadeCount, count);
        // Made the edited buffer, it goes to the Shell window.
        EditBuffers::EditBuffer(buffer, false, false, false);
        EXPECT_EQ(ShellGlobals::EditorTerminal, ShellGlobals::ShellTerminal);
        EXPECT_EQ(EditBuffers::ShellBuffer, buffer);
        // Command is edited again so that the Shell window no longer holds the lost buffer when it
        // is shown anew or when the next round begins.
        EditBuffers::EditBuffer(ShellGlobals::CommandBuffer, false, false, false);
        if (loss == HostDestroyed) {
            // Shown again, it gets a window of its own that the editor then draws into.
            ASSERT_TRUE(EditBuffers::ShowBufferWindow(buffer, true));
            EditState shown = StateOf(buffer);
            // The old terminal has not been disposed of yet, so its address can't be reused.
            // Different pointers therefore prove that a new terminal was made.
            EXPECT_NE(shown.terminal, state.terminal);
            EXPECT_TRUE(EditBuffers::HasOwnWindow(buffer));
            EditBuffers::EditBuffer(buffer, false, false, true);
            EXPECT_EQ(ShellGlobals::EditorTerminal, shown.terminal);
            EditBuffers::EditBuffer(ShellGlobals::CommandBuffer, false, false, false);
            EditBuffers::CloseBufferWindow(buffer);
            // The new window's state has replaced the old one in the buffer, so `state` is the
            // last reference to the old records. They are released only after the comparison
            // above.
            ANSITerm::DisposeTerminal(state.terminal);
            Wind::CloseWind(state.window);
        }
    }
}

TEST_F(EditBuffersTest, HostWindowsLeadToTheirBufferAndTerminal) {
    Buffer::Handle buffer = Make("Owned");
    ASSERT_TRUE(EditBuffers::ShowBufferWindow(buffer, false));
    EditState state = StateOf(buffer);
    Buffer::Handle found = nullptr;
    ANSITerm::TermRec* term = nullptr;
    ASSERT_TRUE(EditBuffers::BufferOfHostWindow(state.hostWindow, found, term));
    EXPECT_EQ(found, buffer);
    EXPECT_EQ(term, state.terminal);
    EXPECT_EQ(EditBuffers::BufferOfTerminal(term), buffer);
    // The terminal carries its buffer's handle in userValue. That is the way back from a terminal
    // to its buffer, and renaming has to keep it up to date.
    EXPECT_EQ(reinterpret_cast<Buffer::Handle>(term->userValue), buffer);
    ASSERT_TRUE(EditBuffers::BufferOfHostWindow(ShellGlobals::ShellHostWindow, found, term));
    EXPECT_EQ(found, ShellGlobals::CommandBuffer);
    EXPECT_EQ(term, ShellGlobals::ShellTerminal);
    EXPECT_EQ(EditBuffers::BufferOfTerminal(ShellGlobals::ShellTerminal),
              ShellGlobals::CommandBuffer);

    // A terminal window that is no buffer's.
    Wind::WindowBounds bounds = {40, 40, 300, 200, 22, 10};
    Graf::GrafPort* port = Wind::OpenWind(0, bounds, 8, "Plain", false, true, false);
    ASSERT_NE(port, nullptr);
    ANSITerm::TermRec* plain = ANSITerm::NewTerminal(true, port);
    ASSERT_NE(plain, nullptr);
    Host::SetWindowOwnerValue(plain->hostWindow, reinterpret_cast<std::uintptr_t>(plain));
    // The plain terminal claims the buffer, but the buffer's state records another window. The
    // lookup must check both directions, as userValue alone would give a false match.
    plain->userValue = reinterpret_cast<std::uintptr_t>(buffer);
    EXPECT_FALSE(EditBuffers::BufferOfHostWindow(Wind::WindHost(port), found, term));
    EXPECT_FALSE(EditBuffers::BufferOfHostWindow(nullptr, found, term));
    // The terminal goes before the port it draws in. No buffer owns this pair, so
    // CloseBufferWindow would not release it.
    ANSITerm::DisposeTerminal(plain);
    Wind::CloseWind(port);
}

TEST_F(EditBuffersTest, WindowEventsWaitForTheEditorAndThenReachTheBuffer) {
    Buffer::Handle buffer = Make("Events", {"one"});
    ASSERT_TRUE(EditBuffers::ShowBufferWindow(buffer, false));
    Host::WindowRecord* host = StateOf(buffer).hostWindow;
    // Nothing is edited yet: the terminal draws itself.
    EXPECT_FALSE(EditBuffers::UpdateBufferWindow(host));
    EXPECT_FALSE(EditBuffers::EditWindowBuffer(host));
    EditBuffers::TerminalResizeProc(StateOf(buffer).terminal);
    EXPECT_EQ(EditBuffers::EditedBuffer, nullptr);
    EditBuffers::EditBuffer(ShellGlobals::CommandBuffer, false, false, false);
    // An update draws the window and then returns to the buffer that was being edited.
    // EditWindowBuffer, by contrast, makes the window's buffer the edited one and stays there.
    EXPECT_TRUE(EditBuffers::UpdateBufferWindow(host));
    EXPECT_EQ(EditBuffers::EditedBuffer, ShellGlobals::CommandBuffer);
    EXPECT_TRUE(EditBuffers::EditWindowBuffer(host));
    EXPECT_EQ(EditBuffers::EditedBuffer, buffer);
    EXPECT_EQ(ShellGlobals::EditorTerminal, StateOf(buffer).terminal);
    // A resize edits the window's buffer in its own window.
    EditBuffers::EditBuffer(ShellGlobals::CommandBuffer, false, false, false);
    EditBuffers::TerminalResizeProc(StateOf(buffer).terminal);
    EXPECT_EQ(EditBuffers::EditedBuffer, buffer);
    EXPECT_EQ(ShellGlobals::EditorTerminal, StateOf(buffer).terminal);
}

TEST_F(EditBuffersTest, ClosingTheFrontWindowReturnsItsBufferAndEditsTheShellBuffer) {
    Buffer::Handle buffer = Make("Front", {"one"});
    ASSERT_TRUE(EditBuffers::ShowBufferWindow(buffer, true));
    EditBuffers::EditBuffer(buffer, false, false, true);
    // The window becomes the front one through activation messages, which have to be handled
    // before the front window is asked for.
    TestSupport::PumpUntilIdle();
    ASSERT_EQ(Host::GetFrontWindow(), StateOf(buffer).hostWindow);
    // The handle returned is still valid: closing the window removes the view and not the buffer,
    // so a caller can go on to use it.
    EXPECT_EQ(EditBuffers::CloseFrontBufferWindow(), buffer);
    EXPECT_EQ(EditBuffers::EditedBuffer, ShellGlobals::CommandBuffer);
    EXPECT_EQ(ShellGlobals::EditorTerminal, ShellGlobals::ShellTerminal);
    EXPECT_EQ(EditBuffers::CascadeCount, 1);
    EXPECT_FALSE(EditBuffers::HasOwnWindow(buffer));
}

// --- Renaming and deleting
// ------------------------------------------------------------------------

TEST_F(EditBuffersTest, RenamingMovesTheGlobalsTheWindowAndTheMenuItem) {
    MakeMenu();
    Buffer::Handle buffer = Make("Before", {"text"});
    // The fixture's list of paths has the old name last, from Make. It is changed to the name the
    // buffer will have, so that the list matches what exists after the rename.
    paths.back() = "/ShellTest/User/After";
    ASSERT_TRUE(EditBuffers::ShowBufferWindow(buffer, false));
    EditBuffers::EditBuffer(buffer, false, false, false);
    // The mark is cleared so that finding it set afterwards shows that the rename itself counts as
    // a change.
    TextLines::SetModified(buffer, false);
    ASSERT_EQ(MenuNames(), Lines({"Before"}));
    // The result can be a different handle, so callers must use it in place of the old one. The
    // checks below cover each place that held the old handle.
    Buffer::Handle renamed = EditBuffers::RenameEditBuffer(buffer, "After");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(NameOf(renamed), "After");
    EXPECT_EQ(EditBuffers::EditedBuffer, renamed);
    EXPECT_EQ(EditBuffers::LastBuffer, renamed);
    EditState state = StateOf(renamed);
    EXPECT_EQ(reinterpret_cast<Buffer::Handle>(state.terminal->userValue), renamed);
    EXPECT_EQ(TitleOf(state.window), "After");
    EXPECT_EQ(MenuNames(), Lines({"After"}));
    EXPECT_TRUE(TextLines::IsModified(renamed));
    EXPECT_EQ(LinesOf(renamed), Lines({"text"}));
}

TEST_F(EditBuffersTest, RenamingTheShellWindowsBufferRetitlesTheShellWindow) {
    Buffer::Handle buffer = Make("InShell");
    paths.back() = "/ShellTest/User/Renamed";
    Edit(buffer, 1, 1);
    Buffer::Handle renamed = EditBuffers::RenameEditBuffer(buffer, "Renamed");
    // The global must follow the rename, as the buffer is in the Shell window and not in a window
    // of its own.
    EXPECT_EQ(EditBuffers::ShellBuffer, renamed);
    EXPECT_EQ(TitleOf(ShellGlobals::ShellWindow), "Renamed");
}

TEST_F(EditBuffersTest, RenamesThatChangeNothingReturnTheSameHandle) {
    Buffer::Handle buffer = Make("Same");
    Make("Taken");
    Buffer::Handle command = ShellGlobals::CommandBuffer;
    // The unchanged handle is the refusal: it is returned for the same name, for a name already
    // taken and for Command, while null stays null. A caller sees whether anything changed by
    // comparing handles.
    EXPECT_EQ(EditBuffers::RenameEditBuffer(buffer, "Same"), buffer);
    EXPECT_EQ(EditBuffers::RenameEditBuffer(buffer, "Taken"), buffer);
    EXPECT_EQ(EditBuffers::RenameEditBuffer(command, "Other"), command);
    EXPECT_EQ(NameOf(command), "Command");
    EXPECT_EQ(EditBuffers::RenameEditBuffer(nullptr, "Other"), nullptr);
}

TEST_F(EditBuffersTest, DeletingCommandWritesTheTemplateAgain) {
    Buffer::Handle command = ShellGlobals::CommandBuffer;
    TextLines::AppendLine(command, "typed");
    EditBuffers::DeleteEditBuffer(command);
    // Command can't really go away, since globals and the Shell window refer to it. The handle
    // stays the same and only the text is replaced.
    ASSERT_EQ(Buffer::Find("/ShellTest/Shell/Command"), command);
    const std::string heading =
        std::string("MODULE Command; (* ") + Application::VersionLine + " *)";
    Lines expected = {
        heading, std::string("                (* Path: ") + Files::CurrentDirectory + " *)",
        "",      "IMPORT c;",
        "",      "BEGIN",
        "",      "",
        "",      "END Command."};
    EXPECT_EQ(LinesOf(command), expected);
}

TEST_F(EditBuffersTest, DeletingListLeavesOneEmptyLine) {
    Buffer::Handle list = ShellGlobals::ListBuffer;
    for (const char* line : {"ldir - No such directory.", "two"}) {
        TextLines::AppendLine(list, FromCString(line));
    }
    EditBuffers::DeleteEditBuffer(list);
    EXPECT_EQ(Buffer::Find("/ShellTest/Shell/List"), list);
    // One empty line and not none, so that the cursor still has a line to stand on when the List
    // is edited.
    EXPECT_EQ(LinesOf(list), Lines({""}));
}

TEST_F(EditBuffersTest, DeletingABufferClosesItsWindowAndForgetsIt) {
    MakeMenu();
    Buffer::Handle buffer = Make("Doomed", {"x"});
    Buffer::Handle keep = Make("Kept", {"y"});
    ASSERT_TRUE(EditBuffers::ShowBufferWindow(buffer, false));
    EditBuffers::EditBuffer(keep, false, false, false);
    EditBuffers::EditBuffer(buffer, false, false, false);
    ASSERT_EQ(MenuNames(), Lines({"Doomed", "Kept"}));
    // Editing Command leaves LastBuffer on "Doomed". The buffer deleted next is thus no longer the
    // edited one but is still remembered, and the reference must be cleared.
    EditBuffers::EditBuffer(ShellGlobals::CommandBuffer, false, false, false);
    ASSERT_EQ(EditBuffers::LastBuffer, buffer);
    EditBuffers::DeleteEditBuffer(buffer);
    EXPECT_EQ(Buffer::Find("/ShellTest/User/Doomed"), nullptr);
    EXPECT_EQ(EditBuffers::LastBuffer, nullptr);
    // Deleting closes the window through the counted path: one window was open, so the count goes
    // from 2 back to 1.
    EXPECT_EQ(EditBuffers::CascadeCount, 1);
    EXPECT_EQ(MenuNames(), Lines({"Kept"}));
    EXPECT_EQ(EditBuffers::EditedBuffer, ShellGlobals::CommandBuffer);
    // The edited buffer's own window: the editor goes to the Shell window's buffer.
    Buffer::Handle edited = Make("EditedDoomed", {"z"});
    ASSERT_TRUE(EditBuffers::ShowBufferWindow(edited, false));
    EditBuffers::EditBuffer(edited, false, false, false);
    ASSERT_NE(ShellGlobals::EditorTerminal, ShellGlobals::ShellTerminal);
    EditBuffers::DeleteEditBuffer(edited);
    EXPECT_EQ(Buffer::Find("/ShellTest/User/EditedDoomed"), nullptr);
    EXPECT_EQ(ShellGlobals::EditorTerminal, ShellGlobals::ShellTerminal);
    EXPECT_EQ(EditBuffers::EditedBuffer, ShellGlobals::CommandBuffer);
    EXPECT_EQ(EditBuffers::CascadeCount, 1);
}

TEST_F(EditBuffersTest, DeletingTheEditedBufferOfTheShellWindowEditsCommand) {
    Buffer::Handle buffer = Make("Shown", {"x"});
    Edit(buffer, 1, 1);
    // The buffer is shown in the Shell window, so there is no window to close. Another buffer has
    // to take its place before the handle goes, and that is Command.
    EditBuffers::DeleteEditBuffer(buffer);
    EXPECT_EQ(Buffer::Find("/ShellTest/User/Shown"), nullptr);
    EXPECT_EQ(EditBuffers::EditedBuffer, ShellGlobals::CommandBuffer);
    EXPECT_EQ(EditBuffers::ShellBuffer, ShellGlobals::CommandBuffer);
    EXPECT_EQ(TitleOf(ShellGlobals::ShellWindow), "Command");
}

// --- The buffer menu
// ------------------------------------------------------------------------------

TEST_F(EditBuffersTest, BufferItemsStaySortedAndAnEditRefreshesOnlyTheTime) {
    MakeMenu();
    const char* names[] = {"Mid", "alpha", "Zulu", "Test.MOD", "Test"};
    for (const char* name : names) {
        // The clock advances for each buffer: Mid gets 1010, alpha 1020, Zulu 1030, Test.MOD 1040
        // and Test 1050. The expected table lists these times in menu order, not in the order of
        // entry.
        fakeNow += 10.0;
        EditBuffers::AddRecentBuffer(Make(name));
    }
    // Whole names are compared: "Test" and "Test.MOD" are two items.
    EXPECT_EQ(MenuNames(), Lines({"alpha", "Mid", "Test", "Test.MOD", "Zulu"}));
    const double expected[] = {1020.0, 1010.0, 1050.0, 1040.0, 1030.0};
    for (int i = 0; i < 5; ++i) {
        // RecentTimes is indexed by the item number itself, so slot 4 belongs to the first buffer
        // item. Times must move whenever their items do.
        EXPECT_EQ(EditBuffers::RecentTimes[4 + i], expected[i]) << i;
    }
    fakeNow = 5000.0;
    // Mid is already item 5, so no second item appears and nothing is reordered. Only its time
    // becomes 5000, and alpha's stays 1020.
    EditBuffers::AddRecentBuffer(Buffer::Find("/ShellTest/User/Mid"));
    EXPECT_EQ(MenuNames(), Lines({"alpha", "Mid", "Test", "Test.MOD", "Zulu"}));
    EXPECT_EQ(EditBuffers::RecentTimes[5], 5000.0);
    EXPECT_EQ(EditBuffers::RecentTimes[4], 1020.0);
    // Command and List never enter.
    EditBuffers::AddRecentBuffer(ShellGlobals::CommandBuffer);
    EditBuffers::AddRecentBuffer(ShellGlobals::ListBuffer);
    EXPECT_EQ(MenuNames().size(), 5u);
    // Every item chooses its buffer through the buffer menu's procedure.
    for (std::int32_t item = 4; item <= 8; ++item) {
        EXPECT_EQ(Menus::MenuTable[ShellCommands::BufferMenu].procedures[item],
                  ShellCommands::SelectBufferItem);
    }
    // Sorting ignores case, as alpha comes before Mid and Zulu last, but removal does not: "test"
    // matches no item and leaves all five.
    EditBuffers::RemoveRecentName("test");
    EXPECT_EQ(MenuNames().size(), 5u);
    EditBuffers::RemoveRecentName("Test");
    EXPECT_EQ(MenuNames(), Lines({"alpha", "Mid", "Test.MOD", "Zulu"}));
    // Test was item 6. Test.MOD moves from 7 to 6 and brings its time, 1040, along; Zulu moves to
    // 7 and the freed slot 8 is cleared.
    EXPECT_EQ(EditBuffers::RecentTimes[6], 1040.0);
    EXPECT_EQ(EditBuffers::RecentTimes[8], 0.0);
}

// The current directory changed between a buffer's item and its deletion or rename (sdir): the
// item it added, by its name or by its full name, is the one that goes.
TEST_F(EditBuffersTest, AnItemGoesWithItsBufferWhateverDirectoryIsCurrentSince) {
    Buffer::Handle user = Buffer::CurrentDir();
    Buffer::Handle other = Buffer::Find("/ShellTest");
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other, user);
    const struct {
        const char* what;
        // The item's text depends on the directory current when it is added: the short name inside
        // the buffer's own directory, the full name elsewhere. Removing it under the other
        // directory means that the text computed then differs from the text in the menu.
        Buffer::Handle addedIn, removedIn;
        bool rename;
    } cases[] = {
        {"deleted after leaving its directory", user, other, false},
        {"deleted after coming back to its directory", other, user, false},
        {"renamed after leaving its directory", user, other, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The menu is defined anew for each case, so the counts below start from the three fixed
        // items.
        MakeMenu();
        Buffer::Handle buffer = Make("Gone");
        Buffer::SetCurrentDir(c.addedIn);
        EditBuffers::AddRecentBuffer(buffer);
        ASSERT_EQ(MenuNames().size(), 1u);
        Buffer::SetCurrentDir(c.removedIn);
        if (c.rename) {
            Buffer::Handle renamed = EditBuffers::RenameEditBuffer(buffer, "Kept");
            ASSERT_NE(renamed, nullptr);
            made.push_back(renamed);
            // One item means that the new name was entered and the old one removed. Two would mean
            // that the search for the old name used only the form that fits the present directory.
            EXPECT_EQ(MenuNames().size(), 1u) << "the old name's item stayed";
            EditBuffers::DeleteEditBuffer(renamed);
        } else {
            EditBuffers::DeleteEditBuffer(buffer);
        }
        // The message is evaluated only when the check fails, and then the list has at least one
        // name, so front() is not called on an empty list.
        EXPECT_TRUE(MenuNames().empty()) << MenuNames().front();
        // The directory is global state, so it is set back before the next case makes its buffer.
        Buffer::SetCurrentDir(user);
    }
}

// 27 buffer items fill the menu; the 28th buffer drops the least recently edited one.
TEST_F(EditBuffersTest, AFullMenuDropsTheLeastRecentlyEditedItem) {
    struct Case {
        const char* what;
        bool equalTimes;
        const char* dropped;
    } cases[] = {
        // B13 edited first: it goes, not the alphabetically first.
        {"distinct times", false, "B13"},
        // All alike: the lowest item goes.
        {"equal times", true, "B00"},
    };
    for (const Case& c : cases) {
        MakeMenu();
        std::vector<Buffer::Handle> buffers;
        // The names B00 to B26 have equal length, so their alphabetical order is also their
        // numerical order and B00 is the lowest item.
        for (int i = 0; i < 27; ++i) {
            char name[8];
            std::snprintf(name, sizeof name, "B%02d", i);
            buffers.push_back(Make(name));
        }
        // Times 32-bit reals could not tell apart at today's clock.
        const double base = 1.1e9;
        EditBuffers::RecentClock = FakeClock;
        fakeNow = base;
        // B13 is entered first, with the time `base`, while it lies in the middle of the alphabet.
        // Dropping by position would pick another item.
        EditBuffers::AddRecentBuffer(buffers[13]);
        for (int i = 0; i < 27; ++i) {
            if (i != 13) {
                // B00 gets base + 0.5 and B26 gets base + 13.5, all later than B13. With equal
                // times there is no oldest item, and the tie goes to the lowest one.
                fakeNow = c.equalTimes ? base : base + 0.5 * (i + 1);
                EditBuffers::AddRecentBuffer(buffers[i]);
            }
        }
        // Three fixed items and 27 buffer items make 30, the full menu.
        ASSERT_EQ(Menus::MenuEntryCount(ShellCommands::BufferMenu), 30) << c.what;
        fakeNow = c.equalTimes ? base : base + 100.0;
        // "A28" sorts before the B names, so it becomes item 4. The items behind it shift to make
        // room, while those above the dropped one close the gap.
        Buffer::Handle extra = Make("A28");
        EditBuffers::AddRecentBuffer(extra);
        Lines names = MenuNames();
        ASSERT_EQ(names.size(), 27u) << c.what;
        EXPECT_EQ(names.front(), "A28") << c.what;
        EXPECT_EQ(std::count(names.begin(), names.end(), std::string(c.dropped)), 0) << c.what;
        EXPECT_EQ(EditBuffers::RecentTimes[4], fakeNow) << c.what;
        // The times moved with their items.
        if (!c.equalTimes) {
            for (std::size_t k = 1; k < names.size(); ++k) {
                // The number is read back from the item's name, so the expected time follows from
                // the text: "B07" gives 7 and base + 4.0. A time left behind by its item would not
                // match.
                int i = std::stoi(names[k].substr(1));
                EXPECT_EQ(EditBuffers::RecentTimes[4 + k], base + 0.5 * (i + 1)) << names[k];
            }
        }
        // The next case uses the same names again, so the buffers, the path list and the menu are
        // cleared here and not left to TearDown.
        for (Buffer::Handle& buffer : made) {
            Buffer::Delete(buffer);
        }
        made.clear();
        paths.clear();
        Menus::DiscardMenu(ShellCommands::BufferMenu);
    }
}

TEST_F(EditBuffersTest, DroppingNeedsAFullMenuAndAResetClearsIt) {
    MakeMenu();
    for (const char* name : {"One", "Two", "Three"}) {
        EditBuffers::AddRecentBuffer(Make(name));
    }
    // The menu has 3 + 3 = 6 items and is not full. INT32_MAX reports that no item was dropped, a
    // value that can't be mistaken for an item number.
    EXPECT_EQ(EditBuffers::DropOldestRecent(6), INT32_MAX);
    EXPECT_EQ(MenuNames().size(), 3u);
    EditBuffers::CascadeCount = 4;
    EditBuffers::ResetBufferWindows();
    EXPECT_EQ(EditBuffers::CascadeCount, 1);
    EXPECT_EQ(Menus::MenuEntryCount(ShellCommands::BufferMenu), 3);
    // All slots from 4 up are checked, beyond the three that were in use, as a leftover time would
    // influence which item is dropped later.
    for (std::int32_t item = 4; item < 32; ++item) {
        EXPECT_EQ(EditBuffers::RecentTimes[item], 0.0);
    }
}

TEST_F(EditBuffersTest, EditingEntersTheBufferInTheMenuWithTheClockTime) {
    MakeMenu();
    Buffer::Handle buffer = Make("Clocked");
    // The fraction is a power of two, so the value is exact in binary and can be compared for
    // equality.
    fakeNow = 4321.25;
    EditBuffers::EditBuffer(buffer, false, false, false);
    EXPECT_EQ(MenuNames(), Lines({"Clocked"}));
    EXPECT_EQ(EditBuffers::RecentTimes[4], 4321.25);
    // Command and List are edited without entering the menu.
    EditBuffers::EditBuffer(ShellGlobals::ListBuffer, false, false, false);
    EditBuffers::EditBuffer(ShellGlobals::CommandBuffer, false, false, false);
    EXPECT_EQ(MenuNames(), Lines({"Clocked"}));
}

// A buffer outside the current directory is listed by its full name: its item tells it from a
// buffer of the same name in the current directory, choosing the item edits it, and deleting it
// takes its item away.
TEST_F(EditBuffersTest, ABufferElsewhereIsListedByItsFullNameAndFoundByIt) {
    MakeMenu();
    const std::string path = "/ShellTest/Elsewhere";
    Buffer::Handle elsewhere = Buffer::Create(Text(path), Buffer::Text);
    ASSERT_NE(elsewhere, nullptr);
    // Created directly and not through Make, so it has to be registered for deletion separately.
    DeleteAfterTest(path);
    TextLines::AppendLine(elsewhere, "far");
    // Both buffers have the short name "Elsewhere". If the one outside the directory were listed
    // by it, the two items would look the same.
    Buffer::Handle here = Make("Elsewhere", {"near"});
    EditBuffers::EditBuffer(elsewhere, false, false, false);
    EditBuffers::EditBuffer(here, false, false, false);
    // The full name begins with a slash, which sorts before letters, so it is item 4 and the short
    // name is item 5.
    ASSERT_EQ(MenuNames(), Lines({path, "Elsewhere"}));
    for (std::int32_t item : {EditBuffers::FirstRecentItem, EditBuffers::FirstRecentItem + 1}) {
        // SelectBufferItem takes no argument and reads the chosen item from LastItem, so setting
        // it stands in for a choice from the menu.
        Menus::LastItem = item;
        ShellCommands::SelectBufferItem();
        EXPECT_EQ(EditBuffers::EditedBuffer,
                  item == EditBuffers::FirstRecentItem ? elsewhere : here);
    }
    EditBuffers::DeleteEditBuffer(elsewhere);
    EXPECT_EQ(MenuNames(), Lines({"Elsewhere"}));
}

// --- Text procedures
// --------------------------------------------------------------------------------

TEST_F(EditBuffersTest, TheSelectionComesInTextOrder) {
    struct Case {
        std::int32_t anchorLine, anchorCol, cursorLine, cursorCol;
        // The start is the earlier position by line first and then by column. An anchor at (4, 1)
        // with the cursor at (2, 5) gives (2, 5) to (4, 1), although the column is smaller at the
        // end. Equal positions give an empty range.
        std::int32_t startLine, startCol, endLine, endCol;
    } cases[] = {
        {2, 5, 4, 1, 2, 5, 4, 1}, {4, 1, 2, 5, 2, 5, 4, 1}, {3, 2, 3, 7, 3, 2, 3, 7},
        {3, 7, 3, 2, 3, 2, 3, 7}, {3, 4, 3, 4, 3, 4, 3, 4},
    };
    for (const Case& c : cases) {
        Editor.anchorLine = c.anchorLine;
        Editor.anchorColumn = c.anchorCol;
        Editor.cursorLine = c.cursorLine;
        Editor.cursorColumn = c.cursorCol;
        std::int32_t sl = 0, sc = 0, el = 0, ec = 0;
        EditBuffers::GetSelection(sl, sc, el, ec);
        EXPECT_EQ(std::vector<std::int32_t>({sl, sc, el, ec}),
                  std::vector<std::int32_t>({c.startLine, c.startCol, c.endLine, c.endCol}));
    }
}

TEST_F(EditBuffersTest, CopyRangeAppendsTheLinesCutAtBothEnds) {
    Buffer::Handle buffer = Make("Source", {"first line", "middle", "last line"});
    Buffer::Handle target = Make("Target", {"kept"});
    Edit(buffer, 1, 1);
    // The end column is not included. From "first line" column 7 on gives "line", and "last line"
    // before column 5 gives "last". The target's own line stays in front.
    EditBuffers::CopyRange(target, 1, 7, 3, 5);
    EXPECT_EQ(LinesOf(target), Lines({"kept", "line", "middle", "last"}));
    Buffer::Handle one = Make("OneLine");
    // Within one line both cuts apply to the same text: columns 2 to 4 of "middle" are "idd".
    EditBuffers::CopyRange(one, 2, 2, 2, 5);
    EXPECT_EQ(LinesOf(one), Lines({"idd"}));
}

TEST_F(EditBuffersTest, InsertRepeatedInsertsOnlyTheCopiesThatFit) {
    const std::string hundred(100, 'h');
    const std::string line(100, 'l');
    struct Case {
        const char* what;
        Lines lines;
        // `col` is where the text goes and `count` how many copies are asked for. Only whole
        // copies that keep the line within 256 characters go in: 100 + 100 = 200 fits, 300 does
        // not. With 250 + 7 = 257 none does, and the line stays as it was.
        std::int32_t line, col, count;
        std::string text;
        Lines expected;
        std::int32_t endLine, endCol;
    } cases[] = {
        {"three of 100 into 100: one",
         {line},
         1,
         51,
         3,
         hundred,
         {line.substr(0, 50) + hundred + line.substr(50)},
         1,
         151},
        {"all that fit", {"ab"}, 1, 2, 3, "xy", {"axyxyxyb"}, 1, 8},
        {"none fits", {std::string(250, 'f')}, 1, 1, 2, "1234567", {std::string(250, 'f')}, 1, 1},
        {"below the last line", {"a"}, 2, 1, 2, "-", {"a", "--"}, 2, 3},
        {"right of the line end", {"ab"}, 1, 5, 1, "x", {"ab  x"}, 1, 6},
    };
    for (const Case& c : cases) {
        Buffer::Handle buffer = Make(std::string("Rep") + std::to_string(made.size()), c.lines);
        Edit(buffer, c.line, c.col);
        std::int32_t l = 0, col = 0;
        EditBuffers::InsertRepeated(c.count, Text(c.text), l, col);
        EXPECT_EQ(LinesOf(buffer), c.expected) << c.what;
        EXPECT_EQ(l, c.endLine) << c.what;
        EXPECT_EQ(col, c.endCol) << c.what;
    }
}

TEST_F(EditBuffersTest, InsertLinesAtCursorSplitsTheLineOrInsertsBeforeIt) {
    struct Case {
        const char* what;
        std::int32_t col, count;
        const char* text;
        Lines expected;
        std::int32_t endLine;
    } cases[] = {
        {"return three times in the middle", 4, 3, "", {"top", "hea", "", "", "dtail", "end"}, 5},
        {"open with text", 4, 2, "++", {"top", "hea++", "++", "dtail", "end"}, 4},
        {"at column 1", 1, 3, "", {"top", "", "", "", "headtail", "end"}, 5},
        {"right of the line end", 11, 1, "", {"top", "headtail", "", "end"}, 3},
        {"text right of the line end", 11, 1, "+", {"top", "headtail  +", "", "end"}, 3},
    };
    for (const Case& c : cases) {
        Buffer::Handle buffer =
            Make(std::string("Split") + std::to_string(made.size()), {"top", "headtail", "end"});
        // Column 11 lies two past the end of "headtail". Blanks fill the gap only if there is text
        // to write: "+" gives "headtail  +", while a plain break leaves the line unchanged and
        // adds an empty one. At column 1 the new lines go in front.
        Edit(buffer, 2, c.col);
        std::int32_t line = 0, col = 0;
        EditBuffers::InsertLinesAtCursor(c.count, FromCString(c.text), line, col);
        EXPECT_EQ(LinesOf(buffer), c.expected) << c.what;
        EXPECT_EQ(line, c.endLine) << c.what;
        EXPECT_EQ(col, 1) << c.what;
    }
}

TEST_F(EditBuffersTest, InsertBufferTextJoinsTheFirstAndLastSourceLines) {
    ExpectInsertions(
        {"one", "two", "three"}, 0,
        {
            {"one line", {"XY"}, 2, 3, {"one", "twXYo", "three"}, 2, 5},
            {"two lines", {"XY", "Z"}, 2, 3, {"one", "twXY", "Zo", "three"}, 3, 2},
            {"four lines",
             {"A", "B", "C", "D"},
             1,
             2,
             {"oA", "B", "C", "Dne", "two", "three"},
             4,
             2},
            {"below the last line", {"A", "B"}, 4, 1, {"one", "two", "three", "A", "B"}, 5, 2},
        });
}

// Joins longer than a line keep the excess on a following line.
TEST_F(EditBuffersTest, JoinsPastALineKeepTheExcessOnTheNextLine) {
    const std::string a(200, 'a');
    const std::string b(200, 'b');
    const std::string s(100, 's');
    const std::string t(100, 't');
    // A line holds 256 characters. Inserting 100 into 200 makes 300: 256 stay and 44 go on a line
    // of their own, not in front of "after". In the last case 200 + 200 = 400 splits into 256 and
    // 144, and the cursor stays behind the inserted text at column 201.
    ExpectInsertions({a, "after"}, 0,
                     {
                         {"one line into a long one",
                          {s},
                          1,
                          101,
                          {a.substr(0, 100) + s + a.substr(100, 56), a.substr(156), "after"},
                          1,
                          201},
                         {"head joined past the end",
                          {s, t},
                          1,
                          201,
                          {a + s.substr(0, 56), s.substr(56), t, "after"},
                          3,
                          101},
                         {"tail joined past the end",
                          {s, b},
                          1,
                          1,
                          {s, b + a.substr(0, 56), a.substr(56), "after"},
                          2,
                          201},
                     });
}

// At the line limit the oldest lines make room for the excess: the text after it stays.
TEST_F(EditBuffersTest, JoinsPastALineAtTheLineLimitDropTheOldestLinesOnly) {
    const std::string a(200, 'a');
    const std::string s(100, 's');
    const std::string t(100, 't');
    ExpectInsertions(
        {"first", "second", a, "after", "last"}, 5,
        {
            {"one line",
             {s},
             3,
             101,
             {"second", a.substr(0, 100) + s + a.substr(100, 56), a.substr(156), "after", "last"},
             2,
             201},
            {"head joined past the end",
             {s, t},
             3,
             201,
             {a + s.substr(0, 56), s.substr(56), t, "after", "last"},
             3,
             101},
        });
}

TEST_F(EditBuffersTest, InsertingTheEditedBufferIntoItselfCopiesItFirst) {
    Buffer::Handle buffer = Make("Self", {"ab", "cd", "ef"});
    Edit(buffer, 2, 2);
    // The text would change while being read if it were inserted directly. From the copy, "cd"
    // splits into "c" and "d", "ab" joins the first and "ef" the second, which gives "cab", "cd",
    // "efd" and the cursor behind "ef" at (4, 3).
    EditBuffers::InsertBufferText(buffer);
    EXPECT_EQ(LinesOf(buffer), Lines({"ab", "cab", "cd", "efd", "ef"}));
    EXPECT_EQ(Editor.cursorLine, 4);
    EXPECT_EQ(Editor.cursorColumn, 3);
}

TEST_F(EditBuffersTest, FindStringSearchesForwardAndBackward) {
    Buffer::Handle buffer = Make("Find", {"abc abc", "xx abc", "nothing", "aaaa", "abc at start"});
    struct Case {
        const char* what;
        bool direction;
        std::int32_t line, col;
        const char* text;
        bool found;
        // When the text is found this is where the match begins. When it is not, or the text is
        // empty, the cursor must be where it started.
        std::int32_t foundLine, foundCol;
    } cases[] = {
        {"forward from after the cursor", EditBuffers::Advance, 1, 1, "abc", true, 1, 5},
        {"forward on a later line", EditBuffers::Advance, 1, 5, "abc", true, 2, 4},
        {"forward not found", EditBuffers::Advance, 2, 4, "xx", false, 2, 4},
        {"backward before the cursor", EditBuffers::Backup, 1, 6, "abc", true, 1, 1},
        {"backward from column 1: last in the line above", EditBuffers::Backup, 5, 1, "a", true, 4,
         4},
        {"backward, overlapping: the last wins", EditBuffers::Backup, 5, 1, "aa", true, 4, 3},
        {"backward needs the whole text before the cursor", EditBuffers::Backup, 2, 6, "abc", true,
         1, 5},
        {"backward not found", EditBuffers::Backup, 1, 1, "abc", false, 1, 1},
        {"empty text", EditBuffers::Advance, 1, 1, "", false, 1, 1},
    };
    for (const Case& c : cases) {
        Edit(buffer, c.line, c.col);
        // Set after Edit, because editing a buffer can put Direction back to Advance.
        EditBuffers::Direction = c.direction;
        // Forward, a match at the cursor itself is skipped, so repeating the search moves on: from
        // (1, 1) "abc" is found at column 5. Backward, the match must end before the cursor: from
        // (2, 6) the "abc" in columns 4 to 6 does not count, and the one at (1, 5) is found.
        EXPECT_EQ(EditBuffers::FindString(FromCString(c.text)), c.found) << c.what;
        EXPECT_EQ(Editor.cursorLine, c.foundLine) << c.what;
        EXPECT_EQ(Editor.cursorColumn, c.foundCol) << c.what;
    }
    Edit(buffer, 2, 4);
    EXPECT_TRUE(EditBuffers::MatchesAtCursor("abc"));
    // "bc" occurs in this line, but one column further on. The match must begin exactly at the
    // cursor, and an empty text matches nowhere.
    EXPECT_FALSE(EditBuffers::MatchesAtCursor("bc"));
    EXPECT_FALSE(EditBuffers::MatchesAtCursor(""));
}

TEST_F(EditBuffersTest, CharacterStepsCountLineEndsAndStopAtTheBufferEnds) {
    Buffer::Handle buffer = Make("Chars", {"abc", "", "de"});
    struct Case {
        const char* what;
        bool forward;
        std::int32_t n, line, col, endLine, endCol;
    } cases[] = {
        {"within a line", true, 2, 1, 1, 1, 3},
        {"over a line end", true, 4, 1, 1, 2, 1},
        {"over an empty line", true, 2, 1, 4, 3, 1},
        {"stops at the end of the last line", true, 50, 1, 1, 3, 3},
        {"back over a line end", false, 1, 3, 1, 2, 1},
        {"back over two line ends", false, 3, 3, 1, 1, 3},
        {"stops at line 1, column 1", false, 50, 3, 2, 1, 1},
    };
    for (const Case& c : cases) {
        Edit(buffer, c.line, c.col);
        std::int32_t line = 0, col = 0;
        if (c.forward) {
            // A line end counts as one character. In "abc" three steps lead from column 1 to
            // column 4, behind the c, and the fourth leads to (2, 1). From (1, 4) two steps cross
            // the empty line to (3, 1). Excess steps stop at (3, 3), behind the last character.
            EditBuffers::CharsForward(c.n, line, col);
        } else {
            EditBuffers::CharsBack(c.n, line, col);
        }
        EXPECT_EQ(line, c.endLine) << c.what;
        EXPECT_EQ(col, c.endCol) << c.what;
    }
}

TEST_F(EditBuffersTest, WordStepsStopAtWordsLineEndsAndTheBufferEnds) {
    Buffer::Handle buffer = Make("Words", {"one two  three", "   four", "five"});
    struct Case {
        const char* what;
        bool forward;
        // `wordStart` describes the last step taken. Forward it is the column where that step
        // began. Backward it is one more than that column, so the character under the cursor lies
        // inside the range.
        std::int32_t n, line, col, endLine, endCol, wordStart;
    } cases[] = {
        {"to the next word", true, 1, 1, 1, 1, 5, 1},
        {"over double blanks", true, 2, 1, 1, 1, 10, 5},
        {"to the line end", true, 3, 1, 1, 1, 15, 10},
        {"the line end is a step", true, 4, 1, 1, 2, 1, 15},
        {"leading blanks", true, 1, 2, 1, 2, 4, 1},
        {"at the end of the last line", true, 5, 3, 1, 3, 5, 5},
        {"back to the word start", false, 1, 1, 12, 1, 10, 13},
        {"back over blanks", false, 1, 1, 10, 1, 5, 11},
        {"back over the line start", false, 2, 2, 4, 1, 15, 2},
        {"back to the previous word", false, 2, 2, 1, 1, 10, 16},
        {"at line 1 column 1", false, 3, 1, 5, 1, 1, 2},
    };
    for (const Case& c : cases) {
        Edit(buffer, c.line, c.col);
        std::int32_t line = 0, col = 0, start = 0;
        if (c.forward) {
            EditBuffers::WordsForward(c.n, line, col, start);
        } else {
            // From (2, 1) the first step goes to (1, 15) and the second to (1, 10), so the start
            // is 15 + 1 = 16. From (1, 5) the first step reaches column 1 and the others stay
            // there, which gives start 2.
            EditBuffers::WordsBack(c.n, line, col, start);
        }
        EXPECT_EQ(line, c.endLine) << c.what;
        EXPECT_EQ(col, c.endCol) << c.what;
        EXPECT_EQ(start, c.wordStart) << c.what;
    }
}

TEST_F(EditBuffersTest, TheCommandPathLineFollowsTheCurrentDirectory) {
    Buffer::Handle command = ShellGlobals::CommandBuffer;
    // The old line has a different indent, so the expected text shows that the whole line is
    // written anew and not just the path inside it.
    TextLines::SetLine(command, 2, "  (* Path: old *)");
    EditBuffers::UpdateCommandPath();
    EXPECT_EQ(LinesOf(command)[1],
              std::string("                (* Path: ") + Files::CurrentDirectory + " *)");
    // Only a line that holds the mark after its start.
    TextLines::SetLine(command, 2, "(* Path: at the start *)");
    EditBuffers::UpdateCommandPath();
    EXPECT_EQ(LinesOf(command)[1], "(* Path: at the start *)");
}

} // namespace
