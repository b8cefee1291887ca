// The keypad commands on the paste buffer, the searches, the buffer prompts answered with real
// key input, and the key-help screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/HostEvents.h"
#include "host/HostWindows.h"
#include "host/Win32.h"
#include "runtime/Buffer.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "runtime/Tone.h"
#include "shell/Clipboard.h"
#include "shell/EditBuffers.h"
#include "shell/EditUndo.h"
#include "shell/EditView.h"
#include "shell/KeypadCommands.h"
#include "shell/KeypadEditor.h"
#include "shell/ShellGlobals.h"
#include "tests/shell/KeypadKeys.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/TestSupport.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Cursor.h"
#include "toolkit/LineEdit.h"
#include "toolkit/Settings.h"
#include "toolkit/Wind.h"

namespace {

using EditBuffers::Editor;
using ShellFixture::Lines;
using ShellFixture::LinesOf;
using ShellFixture::NameOf;
using ShellFixture::Text;
// Keys posted to the Shell window are read by the next prompt through the event ring.
using KeypadKeys::ShellHwnd;
using KeypadKeys::Type;
namespace KC = KeypadCommands;

// Buffers the Shell makes for its own use. The fixture deletes them around each test, and the
// prompts are expected to refuse them.
const char* const ShellOwnNames[] = {KC::PasteBufferName, EditUndo::UndoTextName,
                                     EditUndo::SwapTextName};

std::string FullName(Buffer::Handle buffer) {
    // One place more than PathSize, for the terminating zero.
    char path[Buffer::PathSize + 1];
    Buffer::GetFullName(buffer, path);
    return path;
}

// The commands work on globals: the edited buffer, the search string, the macro, the undo state
// and the clipboard. SetUp gives each test the same start. A typical test makes a buffer, edits
// it, fills the paste buffer, queues keys if a prompt will ask, runs the command and then compares
// text, cursor, message and undo kind.
class KeypadBufferCommands : public ShellFixture::ShellEditorTest {
  protected:
    void SetUp() override {
        ShellEditorTest::SetUp();
        DropShellOwnBuffers();
        KC::SearchString[0] = '\0';
        KC::TabFixed = false;
        KeypadEditor::LineMode = false;
        KeypadEditor::ShowUpdates = true;
        // A macro left executing by an earlier test would be stopped by the first failed search,
        // so each test starts with an idle one.
        KeypadEditor::EditorMacro.state = KeypadEditor::MacroIdle;
        KeypadEditor::EditorMacro.position = 1;
        KeypadEditor::EditorMacro.length = 1;
        EditUndo::ClearUndo();
        // Messages still under way are handled first and the events they bring are then dropped;
        // the other way round they would arrive after the clearing.
        TestSupport::PumpUntilIdle();
        Host::CancelEvents();
    }
    void TearDown() override {
        DropShellOwnBuffers();
        // The Shell window's buffers are deleted next: a late update of the window must find
        // the Command buffer there.
        EditBuffers::ShellBuffer = ShellGlobals::CommandBuffer;
        ShellEditorTest::TearDown();
    }
    static void DropShellOwnBuffers() {
        for (const char* name : ShellOwnNames) {
            Buffer::Handle buffer = Buffer::Find(FromCString(name));
            Buffer::Delete(buffer);
        }
    }
    // The paste buffer in step with the clipboard, which every paste reads first.
    static void PasteHolds(const Lines& lines) {
        Buffer::Handle paste = Buffer::Find(KC::PasteBufferName);
        if (paste == nullptr) {
            paste = Buffer::Create(KC::PasteBufferName, Buffer::Text);
        }
        // Lines count from 1, so this empties the buffer whether it was just found or just
        // created.
        TextLines::DeleteLines(paste, 1, TextLines::LineCount(paste));
        for (const std::string& line : lines) {
            TextLines::AppendLine(paste, Text(line));
        }
        // Comes last, once the lines are in place. Otherwise the next paste would read an older
        // clipboard and bring that text instead.
        Clipboard::PasteBufferToClipboard();
    }
    static Lines Paste() { return LinesOf(Buffer::Find(KC::PasteBufferName)); }
    // Text from an earlier message may still stand in MessageText, so it counts only while
    // MessageShown is set; "" stands for no message.
    static std::string Message() { return EditView::MessageShown ? EditView::MessageText : ""; }
    static std::pair<std::int32_t, std::int32_t> At() {
        return {Editor.cursorLine, Editor.cursorColumn};
    }
    // Keys no prompt took must not reach the next test.
    static void DropUnreadKeys() {
        SendMessageA(TestSupport::Frame(), WM_TIMER, 1, 0); // a raw key's character is over
        // The keys pass through three places in turn: the window's message queue, the event ring
        // and the terminal's own keys. They are cleared in that order, so that none moves on
        // behind the clearing.
        TestSupport::PumpUntilIdle();
        Host::CancelEvents();
        ANSITerm::FlushKeys(ShellGlobals::ShellTerminal);
    }
};

using Position = std::pair<std::int32_t, std::int32_t>;

TEST_F(KeypadBufferCommands, CutAppendAndCopyFillThePasteBuffer) {
    struct Case {
        const char* what;
        void (*command)();
        bool select;
        Lines text;
        Lines paste;
        // The range functions end with None, the commands announce Cut or Copy, and a refusal
        // leaves the Typing set before the call.
        std::uint8_t undoKind;
        bool stillSelected;
        const char* message;
    };
    const Lines original = {"one two", "three four"};
    const Lines cut = {"one  four"};
    const Lines old = {"old"};
    const Case cases[] = {
        {"cut", KC::CutRange, true, cut, {"two", "three"}, EditUndo::None, false, ""},
        {"append", KC::AppendRange, true, cut, {"old", "two", "three"}, EditUndo::None, false, ""},
        {"cut command", KC::CutCommand, true, cut, {"two", "three"}, EditUndo::Cut, false, ""},
        {"copy command",
         KC::CopyCommand,
         true,
         original,
         {"two", "three"},
         EditUndo::Copy,
         true,
         ""},
        {"cut, no range", KC::CutRange, false, original, old, EditUndo::Typing, false,
         "No select active"},
        {"append, no range", KC::AppendRange, false, original, old, EditUndo::Typing, false,
         "No select range"},
        {"cut command, no range", KC::CutCommand, false, original, old, EditUndo::Typing, false,
         "No select active"},
        {"copy command, no range", KC::CopyCommand, false, original, old, EditUndo::Typing, false,
         "No select active"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The index of the case makes the buffer's name unique, so no case meets the text of
        // another.
        Buffer::Handle text = Make(std::string("cut") + std::to_string(&c - cases), original);
        Edit(text, 1, 1);
        PasteHolds(old);
        // A known value to start from, which shows whether the command touched the undo kind at
        // all.
        EditUndo::SetUndoKind(EditUndo::Typing);
        if (c.select) {
            Select(1, 5, 2, 6); // "two", the line end and "three"
        }
        c.command();
        EXPECT_EQ(Edited(), c.text);
        EXPECT_EQ(Paste(), c.paste);
        EXPECT_EQ(EditUndo::UndoKind, c.undoKind);
        EXPECT_EQ(Editor.selectActive, c.stillSelected);
        EXPECT_EQ(Message(), c.message);
        if (c.select && !c.stillSelected) {
            // After a cut the cursor stands where the range began.
            EXPECT_EQ(At(), Position(1, 5));
        }
        EditView::ClearMessage();
    }
}

TEST_F(KeypadBufferCommands, PastesInsertThePasteBufferNTimes) {
    struct Case {
        const char* what;
        void (*command)(std::int32_t);
        std::int32_t n;
        bool select;
        Lines text;
        Position cursor;
        std::uint8_t undoKind;
    };
    // Pasting "ab" and "c" at column 2 of "xyz" gives "xab" and "cyz" with the cursor after the
    // "c". A second copy starts right there, so its "ab" joins that "c" to make "cab". Over the
    // range "xy" only "z" is left behind the paste.
    const Case cases[] = {
        {"paste once", KC::Paste, 1, false, {"xab", "cyz"}, {2, 2}, EditUndo::Paste},
        {"paste twice", KC::Paste, 2, false, {"xab", "cab", "cyz"}, {3, 2}, EditUndo::Paste},
        {"paste command", KC::PasteCommand, 1, false, {"xab", "cyz"}, {2, 2}, EditUndo::Paste},
        {"paste command over a range",
         KC::PasteCommand,
         1,
         true,
         {"ab", "cz"},
         {2, 2},
         EditUndo::Paste},
        {"paste n", KC::PasteN, 3, false, {"xab", "cab", "cab", "cyz"}, {4, 2}, EditUndo::Typing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Buffer::Handle text = Make(std::string("paste") + std::to_string(&c - cases), {"xyz"});
        Edit(text, 1, 2);
        PasteHolds({"ab", "c"});
        EditUndo::SetUndoKind(EditUndo::Typing);
        if (c.select) {
            Select(1, 1, 1, 3);
        }
        c.command(c.n);
        EXPECT_EQ(Edited(), c.text);
        EXPECT_EQ(At(), c.cursor);
        EXPECT_EQ(EditUndo::UndoKind, c.undoKind);
        // The range that the paste replaced is thrown away and does not end up in the paste
        // buffer.
        EXPECT_EQ(Paste(), (Lines{"ab", "c"}));
        // Every paste the undo names is taken back by it.
        if (c.undoKind == EditUndo::Paste) {
            // One undo takes back all copies, and in the range case brings the replaced "xy" back
            // as well.
            EditUndo::Undo();
            EXPECT_EQ(Edited(), Lines{"xyz"});
        }
    }
}

int pasteBeeps = 0;
// Put in place of Tone::StopProc while the test runs; one call is taken as one beep.
void CountPasteBeep() {
    ++pasteBeeps;
}

// A paste whose text does not fit a line goes on on new lines, and says so: a beep and "Line
// too long"; the clipboard's own lines longer than 256 characters are split as they are read.
TEST_F(KeypadBufferCommands, PastesThatSplitALineBeepAndSayLineTooLong) {
    struct Case {
        const char* what;
        std::string line;
        Lines pasted;
        Lines text;
        bool refused;
    };
    const std::string x400(400, 'x');
    const std::string x2000(2000, 'y');
    // The limit is 256 characters a line. 100 pasted into 200 make 300, split into 256 and 44. 400
    // pasted into 200 make 600: 256, then the other 144 with 112 of the old text, then the last
    // 88.
    const Case cases[] = {
        {"400 characters into an empty line",
         "",
         {x400},
         {x400.substr(0, 256), x400.substr(256)},
         true},
        {"100 characters into a line of 200",
         std::string(200, 'a'),
         {std::string(100, 'b')},
         {std::string(100, 'b') + std::string(156, 'a'), std::string(44, 'a')},
         true},
        {"a paste that fits", "ab", {"cd"}, {"cdab"}, false},
        // Cut as it was read and joined past the room: one paste, said once.
        {"400 characters into a line of 200",
         std::string(200, 'a'),
         {x400},
         {x400.substr(0, 256), x400.substr(256) + std::string(112, 'a'), std::string(88, 'a')},
         true},
        // A line read from a file may be longer than the room: it takes the text whole.
        {"two characters into a line of 2000", x2000, {"ab"}, {"ab" + x2000}, false},
        {"two lines into a line of 2000", x2000, {"ab", "cd"}, {"ab", "cd" + x2000}, false},
    };
    // The procedure is global, so the former one is kept and put back after the loop.
    const Tone::StopProcedure stop = Tone::StopProc;
    Tone::StopProc = CountPasteBeep;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Buffer::Handle text = Make(std::string("long") + std::to_string(&c - cases), {c.line});
        Edit(text, 1, 1);
        PasteHolds(c.pasted);
        EditView::MessageShown = false;
        // Reset with the message for each case: a split must beep exactly once, however many lines
        // it makes, and a paste that fits not at all.
        pasteBeeps = 0;
        KC::PasteCommand(1);
        EXPECT_EQ(Edited(), c.text);
        EXPECT_EQ(pasteBeeps, c.refused ? 1 : 0);
        EXPECT_EQ(Message(), c.refused ? "Line too long" : "");
    }
    Tone::StopProc = stop;
}

// A line read from a file may be longer than the editor's room: the keypad's Replace and
// Substitute, and the undo of a change in it, keep every one of its characters.
TEST_F(KeypadBufferCommands, ALineLongerThanTheRoomKeepsAllItsText) {
    struct Case {
        const char* what;
        void (*change)();
        std::string after;
    };
    // With "xx" in front the line has 2000 characters, far more than the 256 at which a paste
    // splits an ordinary line.
    const std::string tail(1998, 'y');
    const std::string line = "xx" + tail;
    const Case cases[] = {
        {"replace", [] { KC::Replace(1); }, "ab" + tail},
        {"substitute", [] { KC::Substitute(1); }, "ab" + tail},
        {"a paste undone",
         [] {
             KC::PasteCommand(1);
             EditUndo::Undo();
         },
         line},
        {"a deletion undone",
         [] {
             KC::DeleteChar(1);
             EditUndo::Undo();
         },
         line},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Buffer::Handle text = Make(std::string("longer") + std::to_string(&c - cases), {line});
        Edit(text, 1, 1);
        // Replace and Substitute look for this at the cursor, so the match is the line's first two
        // characters; the paste and the deletion do not need it.
        Strings::Assign(KC::SearchString, FromCString("xx"));
        PasteHolds({"ab"});
        c.change();
        EXPECT_EQ(Edited(), Lines{c.after});
    }
}

// The commands announce their undo before they change the paste buffer or the text, so that
// the undo gives back what was there.
TEST_F(KeypadBufferCommands, UndoAfterThePasteBufferCommandsGivesBackTheFormerState) {
    struct Case {
        const char* what;
        void (*command)();
        bool select;
        Lines pasteBefore;
        // The state after one undo. Undoing the cut command removes the paste buffer, while the
        // other commands leave or restore the one that was there.
        Lines pasteAfterUndo; // empty: no paste buffer
    };
    const Lines original = {"one two", "three"};
    const Case cases[] = {
        {"cut command", KC::CutCommand, true, {"old"}, {}},
        {"copy command", KC::CopyCommand, true, {"old"}, {"old"}},
        {"clear", KC::ClearPasteBuffer, false, {"old"}, {"old"}},
        {"paste command", [] { KC::PasteCommand(2); }, false, {"two", "th"}, {"two", "th"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Edit(Make(std::string("undone") + std::to_string(&c - cases), original), 1, 1);
        PasteHolds(c.pasteBefore);
        if (c.select) {
            Select(1, 5, 2, 3);
        }
        c.command();
        // A single call has to be enough, even for the paste command that inserted its text twice.
        EditUndo::Undo();
        EXPECT_EQ(Edited(), original);
        if (c.pasteAfterUndo.empty()) {
            // Asks for the missing buffer itself, as a paste buffer that exists without lines
            // would be a different state.
            EXPECT_EQ(Buffer::Find(KC::PasteBufferName), nullptr);
        } else {
            EXPECT_EQ(Paste(), c.pasteAfterUndo);
        }
        EditView::ClearMessage();
    }
}

TEST_F(KeypadBufferCommands, PastingAtTheLineLimitMakesRoomFirst) {
    Buffer::Handle text = Make("limited", {"1", "2", "3", "4"});
    TextLines::SetMaxLines(text, 6);
    Edit(text, 4, 1);
    PasteHolds({"a", "b"});
    KC::Paste(1);
    EXPECT_EQ(Edited(), (Lines{"3", "a", "b4"}));
    EXPECT_EQ(At(), Position(3, 2));
}

TEST_F(KeypadBufferCommands, ClearEmptiesThePasteBufferSoThatPastingInsertsNothing) {
    Edit(Make("clear", {"text"}), 1, 3);
    PasteHolds({"kept"});
    KC::ClearPasteBuffer();
    EXPECT_EQ(Message(), "Paste buffer cleared.");
    EXPECT_EQ(EditUndo::UndoKind, EditUndo::Clear);
    // The buffer still exists here and has no lines; it is emptied, not deleted.
    EXPECT_EQ(Paste(), Lines{});
    // PasteHolds had put "kept" on the clipboard, which a paste reads first. That nothing is
    // inserted, even three times, shows that the clearing reached the clipboard too.
    KC::Paste(3);
    EXPECT_EQ(Edited(), Lines{"text"});
    EXPECT_EQ(At(), Position(1, 3));
}

TEST_F(KeypadBufferCommands, ReplaceTakesTheRangeOrTheSearchStringAtTheCursor) {
    struct Case {
        const char* what;
        const char* search;
        Position cursor;
        bool select; // the range (1, 2) to the cursor
        // With a range, n is how often the paste buffer goes in for it. Without one, n is how many
        // matches in a row are replaced, each looked for where the last replacement ended.
        std::int32_t n;
        const char* text;
        Position cursorAfter;
    };
    // The range from 2 to 4 is "bc", so "a", "PP" and "dcdcdx" remain. Without a range the matches
    // start at column 3: one gives "abPcdcdx", two give "abPPcdx", and nine stop at the "x" after
    // three. At column 2 nothing matches and nothing changes.
    const Case cases[] = {
        {"range, pasted twice", "", {1, 4}, true, 2, "aPPdcdcdx", {1, 4}},
        {"search string once", "cd", {1, 3}, false, 1, "abPcdcdx", {1, 4}},
        {"search string twice", "cd", {1, 3}, false, 2, "abPPcdx", {1, 5}},
        {"more than match", "cd", {1, 3}, false, 9, "abPPPx", {1, 6}},
        {"no match at the cursor", "cd", {1, 2}, false, 2, "abcdcdcdx", {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Buffer::Handle text =
            Make(std::string("replace") + std::to_string(&c - cases), {"abcdcdcdx"});
        Edit(text, c.cursor.first, c.cursor.second);
        PasteHolds({"P"});
        Strings::Assign(KC::SearchString, FromCString(c.search));
        if (c.select) {
            Select(1, 2, c.cursor.first, c.cursor.second);
        }
        EditUndo::SetUndoKind(EditUndo::Typing);
        KC::Replace(c.n);
        EXPECT_EQ(Edited(), Lines{c.text});
        EXPECT_EQ(At(), c.cursorAfter);
        EXPECT_FALSE(Editor.selectActive);
        // Holds for the case without a match too: the command ends the former undo even if it
        // changes nothing.
        EXPECT_EQ(EditUndo::UndoKind, EditUndo::None);
    }
}

TEST_F(KeypadBufferCommands, SubstituteReplacesAndMovesToTheNextOccurrence) {
    struct Case {
        const char* what;
        Position cursor;
        std::int32_t n;
        Lines text;
        Position cursorAfter;
    };
    // The text has three occurrences. Two are replaced and the cursor waits on the third, at (2,
    // 1); with 50 all three go and the cursor stays behind the last, at (2, 2). A cursor that is
    // not on a match changes nothing, unlike a search.
    const Case cases[] = {
        {"two of three, on at the third", {1, 1}, 2, {"b x b x", "a"}, {2, 1}},
        {"count above the occurrences", {1, 1}, 50, {"b x b x", "b"}, {2, 2}},
        {"no match at the cursor", {1, 2}, 5, {"a x a x", "a"}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Buffer::Handle text =
            Make(std::string("subs") + std::to_string(&c - cases), {"a x a x", "a"});
        Edit(text, c.cursor.first, c.cursor.second);
        PasteHolds({"b"});
        Strings::Assign(KC::SearchString, "a");
        KC::Substitute(c.n);
        EXPECT_EQ(Edited(), c.text);
        EXPECT_EQ(At(), c.cursorAfter);
    }
}

TEST_F(KeypadBufferCommands, FindTakesTheAnswerAndTheKeyThatEndedItSetsTheDirection) {
    struct Case {
        const char* what;
        const char* search; // before
        bool direction;     // before
        const char* typed;
        UINT endKey; // 0: the typed text ends with RETURN
        const char* searchAfter;
        bool directionAfter;
        Position cursor;
    };
    // In "ab cd ab cd ab", "ab" stands at columns 1, 7 and 13. The search starts from 7 and passes
    // over the match under the cursor, so forward gives 13 and backward 1. An erased default
    // answer keeps the old search string and does not move the cursor.
    const Case cases[] = {
        {"RETURN", "", EditBuffers::Advance, "ab\r", 0, "ab", EditBuffers::Advance, {1, 13}},
        {"RETURN keeps backup",
         "",
         EditBuffers::Backup,
         "ab\r",
         0,
         "ab",
         EditBuffers::Backup,
         {1, 1}},
        {"the default answer",
         "cd",
         EditBuffers::Advance,
         "\r",
         0,
         "cd",
         EditBuffers::Advance,
         {1, 10}},
        {"keypad 5", "", EditBuffers::Advance, "ab", VK_NUMPAD5, "ab", EditBuffers::Backup, {1, 1}},
        {"keypad 4",
         "",
         EditBuffers::Backup,
         "ab",
         VK_NUMPAD4,
         "ab",
         EditBuffers::Advance,
         {1, 13}},
        {"empty answer", "c", EditBuffers::Advance, "\b\r", 0, "c", EditBuffers::Advance, {1, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Buffer::Handle text =
            Make(std::string("find") + std::to_string(&c - cases), {"ab cd ab cd ab"});
        Edit(text, 1, 7);
        Strings::Assign(KC::SearchString, FromCString(c.search));
        EditBuffers::Direction = c.direction;
        // Queued before the command starts, because Find does not return until its prompt has been
        // answered.
        Type(c.typed);
        if (c.endKey != 0) {
            // Keypad 5 ends the answer and turns the direction to Backup, keypad 4 to Advance;
            // Return leaves it as it was.
            TestSupport::SendKeyDown(ShellHwnd(), c.endKey);
        }
        KC::Find(1);
        EXPECT_EQ(std::string(KC::SearchString), c.searchAfter);
        EXPECT_EQ(EditBuffers::Direction, c.directionAfter);
        EXPECT_EQ(At(), c.cursor);
        DropUnreadKeys();
    }
    // A backward FIND searches backwards from then on.
    Edit(Make("findBack", {"ab ab ab ab"}), 1, 10);
    KC::SearchString[0] = '\0';
    Type("ab");
    TestSupport::SendKeyDown(ShellHwnd(), VK_NUMPAD5);
    KC::Find(1);
    EXPECT_EQ(At(), Position(1, 7));
    // Without a prompt of its own it goes on from column 7 to 4, so the direction that keypad 5
    // chose has lasted.
    KC::FindNext(1);
    EXPECT_EQ(At(), Position(1, 4));
    DropUnreadKeys();
}

TEST_F(KeypadBufferCommands, FindNextSearchesNTimesInTheDirection) {
    struct Case {
        const char* what;
        const char* search;
        bool direction;
        Position from;
        std::int32_t n;
        Position cursor;
        const char* message;
    };
    // "ab" stands at (1, 3), (2, 1), (2, 4) and (4, 1). Three steps from the start end at (2, 4).
    // Nine find only four, and the cursor stays on the last one although the message says that the
    // search failed.
    const Lines text = {"x ab", "ab ab", "no", "ab"};
    const Case cases[] = {
        {"forward once", "ab", EditBuffers::Advance, {1, 1}, 1, {1, 3}, ""},
        {"forward three times", "ab", EditBuffers::Advance, {1, 1}, 3, {2, 4}, ""},
        {"not at the cursor itself", "ab", EditBuffers::Advance, {1, 3}, 1, {2, 1}, ""},
        {"backward once", "ab", EditBuffers::Backup, {4, 1}, 1, {2, 4}, ""},
        {"backward twice", "ab", EditBuffers::Backup, {4, 1}, 2, {2, 1}, ""},
        {"fewer than n", "ab", EditBuffers::Advance, {1, 1}, 9, {4, 1}, "Search string not found"},
        {"none", "zz", EditBuffers::Backup, {3, 2}, 1, {3, 2}, "Search string not found"},
        {"no search string", "", EditBuffers::Advance, {1, 1}, 1, {1, 1}, "No search string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Edit(Make(std::string("next") + std::to_string(&c - cases), text), c.from.first,
             c.from.second);
        Strings::Assign(KC::SearchString, FromCString(c.search));
        EditBuffers::Direction = c.direction;
        EditUndo::SetUndoKind(EditUndo::Typing);
        KC::FindNext(c.n);
        EXPECT_EQ(At(), c.cursor);
        EXPECT_EQ(Message(), c.message);
        // The search ends the typing undo in every case, even when there was nothing to search
        // for.
        EXPECT_EQ(EditUndo::UndoKind, EditUndo::None);
        EditView::ClearMessage();
    }
}

TEST_F(KeypadBufferCommands, FindNextTakesANumberAsTheLineInLineMode) {
    struct Case {
        const char* search;
        Position cursor;
        const char* message;
    };
    // In line mode the search string has to be a whole number of at least 1, otherwise the cursor
    // stays. A number past the end goes to the last line: 40 becomes 20.
    const Case cases[] = {
        {"12", {12, 1}, ""},
        {"3", {3, 1}, ""},
        {"12a", {2, 4}, "False line number"},
        {"0", {2, 4}, "False line number"},
        {"-4", {2, 4}, "False line number"},
        {"40", {20, 1}, ""}, // the last line
    };
    Lines lines;
    for (int n = 1; n <= 20; ++n) {
        lines.push_back("line " + std::to_string(n));
    }
    Edit(Make("lines", lines), 2, 4);
    KeypadEditor::LineMode = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        // Back to a fixed place each time, so that a refusal shows as a cursor that did not move.
        EditView::GotoLineCol(2, 4);
        Strings::Assign(KC::SearchString, FromCString(c.search));
        KC::FindNext(1);
        EXPECT_EQ(At(), c.cursor);
        EXPECT_EQ(Message(), c.message);
        EditView::ClearMessage();
    }
}

TEST_F(KeypadBufferCommands, AFailedSearchStopsAnExecutingMacro) {
    // Run with the screen updates on and off, since stopping the macro must not depend on what is
    // shown.
    for (bool showUpdates : {true, false}) {
        SCOPED_TRACE(showUpdates);
        Edit(Make(std::string("macro") + (showUpdates ? "1" : "0"), {"ab", "ab"}), 1, 1);
        KeypadEditor::ShowUpdates = showUpdates;
        KeypadEditor::EditorMacro.state = KeypadEditor::MacroExecuting;
        KeypadEditor::EditorMacro.length = 5;
        Strings::Assign(KC::SearchString, "ab");
        KC::FindNext(1);
        EXPECT_EQ(KeypadEditor::EditorMacro.state, KeypadEditor::MacroExecuting);
        // The cursor is on the second "ab" by now and nothing follows it, so this search fails and
        // has to stop the macro.
        KC::FindNext(2);
        EXPECT_EQ(KeypadEditor::EditorMacro.state, KeypadEditor::MacroIdle);
        // Read directly and not through Message(), so the check does not depend on the message
        // being shown.
        EXPECT_EQ(std::string(EditView::MessageText), "Search string not found");
        EditView::ClearMessage();
    }
}

TEST_F(KeypadBufferCommands, FindSelectionSearchesForTheRangesFirstLine) {
    struct Case {
        const char* what;
        bool direction;
        Position anchor;
        Position cursor;
        const char* search;
        Position cursorAfter;
    };
    const Lines text = {"ab cd ab", "cd ab ab"};
    // Only the first line of the range is searched for: from (1, 7) to (2, 3) that is "ab", found
    // next at (2, 4). Anchor and cursor may come in either order, and a backward search starts
    // from the front of the range, or it would find the range itself.
    const Case cases[] = {
        {"one line", EditBuffers::Advance, {1, 1}, {1, 3}, "ab", {1, 7}},
        {"one line, cursor before the anchor", EditBuffers::Advance, {1, 6}, {1, 4}, "cd", {2, 1}},
        {"lines: the first from its start column",
         EditBuffers::Advance,
         {1, 7},
         {2, 3},
         "ab",
         {2, 4}},
        {"backwards from the range's start", EditBuffers::Backup, {2, 4}, {2, 6}, "ab", {1, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Edit(Make(std::string("fndsel") + std::to_string(&c - cases), text), 1, 1);
        EditBuffers::Direction = c.direction;
        Select(c.anchor.first, c.anchor.second, c.cursor.first, c.cursor.second);
        // With line mode in force, "ab" would be refused as a false line number. The command has
        // to switch it off for its search and then put it back.
        KeypadEditor::LineMode = true; // off for this search only
        KC::FindSelection(1);
        EXPECT_EQ(std::string(KC::SearchString), c.search);
        EXPECT_FALSE(Editor.selectActive);
        EXPECT_EQ(At(), c.cursorAfter);
        EXPECT_EQ(Message(), "");
        EXPECT_TRUE(KeypadEditor::LineMode);
        KeypadEditor::LineMode = false;
    }
    // Refusals leave the search string alone.
    Edit(Make("fndselRefused", text), 1, 4);
    Strings::Assign(KC::SearchString, "kept");
    KC::FindSelection(1);
    // The blank at the end belongs to the message, which is compared exactly.
    EXPECT_EQ(Message(), "No select active ");
    Select(1, 9, 2, 1); // from the end of line 1's text: nothing on the first line
    KC::FindSelection(1);
    EXPECT_EQ(Message(), "Selection is empty");
    EXPECT_EQ(std::string(KC::SearchString), "kept");
}

TEST_F(KeypadBufferCommands, BufferPromptsRefuseAnswersNotEndedByReturn) {
    Edit(Make("prompted", {"text"}), 1, 1);
    Select(1, 1, 1, 3);
    struct Case {
        const char* what;
        void (*command)();
    };
    const Case cases[] = {
        {"delete", KC::DeleteBufferCommand},
        {"edit", KC::EditBufferCommand},
        {"read", [] { KC::ReadBufferCommand(1); }},
        {"write", [] { KC::WriteBufferCommand(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The write command refuses to start without a range, so one is set for every case.
        Select(1, 1, 1, 3);
        // "prompted" names an existing buffer. It is the TAB alone that makes the answer invalid,
        // and the commands must not act on the name.
        Type("prompted\t");
        c.command();
        EXPECT_EQ(Message(), "Name must be terminated with RETURN or ENTER");
        EXPECT_EQ(Edited(), Lines{"text"});
        EXPECT_EQ(NameOf(EditBuffers::EditedBuffer), "prompted");
        EditView::ClearMessage();
        DropUnreadKeys();
    }
}

TEST_F(KeypadBufferCommands, DeleteBufferAsksAndRefusesTheShellsOwnBuffers) {
    PasteHolds({"p"});
    Buffer::Create(EditUndo::UndoTextName, Buffer::Text);
    Buffer::Handle last = Make("last", {"l"});
    Edit(last, 1, 1);
    // Moving on to the Command buffer turns "last" into LastBuffer, which the delete command also
    // refuses as being edited.
    Edit(ShellGlobals::CommandBuffer, 1, 1);
    ASSERT_EQ(EditBuffers::LastBuffer, last);
    Make("victim", {"v"});
    TextLines::AppendLine(ShellGlobals::ListBuffer, "listed");
    struct Case {
        const char* what;
        std::string typed;
        const char* message;
        const char* gone; // the buffer deleted, or NULL
    };
    const std::string heap = "/Shell/ANSITerm.Heap";
    const std::string scratch = FullName(ShellGlobals::ScratchHeap);
    const Case cases[] = {
        {"empty name", "\r", "Null buffer name", nullptr},
        {"no such buffer", "nosuch\r", "Buffer does not exist", nullptr},
        {"the last buffer", "last\r", "Buffer currently being edited", nullptr},
        {"the terminal heap", heap + "\r", "Buffer cannot be deleted", nullptr},
        {"the scratch heap", scratch + "\r", "Buffer cannot be deleted", nullptr},
        {"the paste buffer", std::string(KC::PasteBufferName) + "\r", "Buffer cannot be deleted",
         nullptr},
        {"the undo text", std::string(EditUndo::UndoTextName) + "\r", "Buffer cannot be deleted",
         nullptr},
        {"a directory", std::string(ShellFixture::UserDir) + "\r", "Buffer cannot be deleted",
         nullptr},
        {"answered no", "victim\rn\r", "", nullptr},
        {"answered with RETURN only", "victim\r\r", "", nullptr},
        {"answered Y", "victim\rY\r", "", "victim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditUndo::SetUndoKind(EditUndo::Typing);
        // The name ends with the first Return; what follows it answers the Y/N question, where a
        // bare Return counts as no.
        Type(c.typed);
        KC::DeleteBufferCommand();
        EXPECT_EQ(Message(), c.message);
        // Checked after every case, so that a refusal which deleted the buffer all the same is
        // noticed at once.
        EXPECT_EQ(Buffer::Find(Text(heap)) != nullptr, true);
        EXPECT_EQ(Buffer::GetKind(ShellGlobals::ScratchHeap), Buffer::Heap);
        EXPECT_NE(Buffer::Find(KC::PasteBufferName), nullptr);
        EXPECT_NE(Buffer::Find(EditUndo::UndoTextName), nullptr);
        EXPECT_NE(Buffer::Find(Text(ShellFixture::UserDir)), nullptr);
        EXPECT_NE(Buffer::Find("last"), nullptr);
        // Only the last case deletes "victim". It has to stay last, as the two before it need the
        // buffer to ask about.
        EXPECT_EQ(Buffer::Find("victim") == nullptr, c.gone != nullptr);
        // A refusal or a "no" leaves the undo as it was; only a real deletion clears it.
        EXPECT_EQ(EditUndo::UndoKind, c.gone != nullptr ? EditUndo::None : EditUndo::Typing);
        EditView::ClearMessage();
        DropUnreadKeys();
    }
    // The Command and List buffers are only emptied.
    Type(FullName(ShellGlobals::ListBuffer) + "\ry\r");
    KC::DeleteBufferCommand();
    // Emptying leaves one empty line, not a buffer without lines.
    EXPECT_EQ(LinesOf(ShellGlobals::ListBuffer), Lines{""});
    TextLines::AppendLine(ShellGlobals::CommandBuffer, "extra");
    Type(FullName(ShellGlobals::CommandBuffer) + "\ry\r");
    KC::DeleteBufferCommand();
    // An assertion, because back() on the next line needs at least one line.
    ASSERT_GE(TextLines::LineCount(ShellGlobals::CommandBuffer), 1);
    EXPECT_NE(LinesOf(ShellGlobals::CommandBuffer).back(), "extra");
    // The same handle as before shows that the buffer was emptied in place and not deleted and
    // made anew; the globals go on using it.
    EXPECT_EQ(Buffer::Find(Text(FullName(ShellGlobals::CommandBuffer))),
              ShellGlobals::CommandBuffer);
}

TEST_F(KeypadBufferCommands, EditBufferSwitchesCreatesOnYesAndRefusesOtherKinds) {
    Buffer::Handle last = Make("lastEdited", {"l"});
    Make("other", {"o"});
    Edit(last, 1, 1);
    Edit(ShellGlobals::CommandBuffer, 1, 1);
    // The last case creates this buffer in the user directory.
    DeleteAfterTest(std::string(ShellFixture::UserDir) + "/fresh");
    const std::string heap = "/Shell/ANSITerm.Heap";
    struct Case {
        const char* what;
        std::string typed;
        const char* message;
        const char* edited; // the edited buffer's name afterwards
    };
    // The prompt offers the last buffer's name, which a bare Return accepts. The 40 backspaces
    // erase the offer first, and those beyond its length do nothing. The cases build on each
    // other: after the second one, "other" stays edited until "fresh" is created.
    const Case cases[] = {
        {"the last buffer by default", "\r", "", "lastEdited"},
        {"another buffer", std::string(40, '\b') + "other\r", "", "other"},
        {"no name", std::string(40, '\b') + "\r", "Null buffer name", "other"},
        {"new, answered no", std::string(40, '\b') + "fresh\rn\r", "", "other"},
        {"a heap", std::string(40, '\b') + heap + "\r",
         "Could not create buffer: /Shell/ANSITerm.Heap", "other"},
        {"a directory", std::string(40, '\b') + ShellFixture::UserDir + "\r",
         "Could not create buffer: /ShellTest/User", "other"},
        {"the paste buffer", std::string(40, '\b') + KC::PasteBufferName + "\r",
         "Buffer cannot be edited: /Shell/Edit.Paste", "other"},
        {"the undo text", std::string(40, '\b') + EditUndo::UndoTextName + "\r",
         "Buffer cannot be edited: /Shell/Edit.Undo1", "other"},
        {"the swap text", std::string(40, '\b') + EditUndo::SwapTextName + "\r",
         "Buffer cannot be edited: /Shell/Edit.Undo2", "other"},
        {"new, answered y", std::string(40, '\b') + "fresh\ry\r", "", "fresh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditUndo::SetUndoKind(EditUndo::Typing);
        Type(c.typed);
        KC::EditBufferCommand();
        EXPECT_EQ(Message(), c.message);
        EXPECT_EQ(NameOf(EditBuffers::EditedBuffer), c.edited);
        // A case with no message that ends in "other" may be a switch or an answered "no", so the
        // undo is checked only for "lastEdited" and "fresh".
        if (c.message[0] == '\0' && c.edited != std::string("other")) {
            EXPECT_EQ(EditUndo::UndoKind, EditUndo::None);
        }
        EXPECT_EQ(Buffer::GetKind(Buffer::Find(Text(heap))), Buffer::Heap);
        EXPECT_EQ(Buffer::GetKind(Buffer::Find(Text(ShellFixture::UserDir))), Buffer::Directory);
        EditView::ClearMessage();
        DropUnreadKeys();
    }
    for (const char* name : ShellOwnNames) {
        // Refusing these names must not have created buffers under them.
        EXPECT_EQ(Buffer::Find(FromCString(name)), nullptr) << name;
    }
    // The last buffer again, without a prompt.
    Edit(ShellGlobals::CommandBuffer, 1, 1);
    // "fresh" was edited just before the Command buffer, so it is the one to return to.
    KC::EditLastBuffer();
    EXPECT_EQ(NameOf(EditBuffers::EditedBuffer), "fresh");
}

TEST_F(KeypadBufferCommands, ReadBufferInsertsItNTimesAsTyping) {
    Make("source", {"12", "3"});
    Buffer::Handle text = Make("reader", {"ab"});
    Edit(text, 1, 2);
    Type("source");
    TestSupport::SendKeyDown(ShellHwnd(), VK_RETURN, true); // keypad Enter
    KC::ReadBufferCommand(2);
    // The cursor stood between "a" and "b". The first copy gives "a12" and "3", the second joins
    // that "3" as "312" and ends with "3", and "b" follows.
    EXPECT_EQ(Edited(), (Lines{"a12", "312", "3b"}));
    EXPECT_EQ(At(), Position(3, 2));
    EXPECT_EQ(EditUndo::UndoKind, EditUndo::Typing);
    DropUnreadKeys();

    for (const std::string& name : {std::string("missing"), std::string("/Shell/ANSITerm.Heap")}) {
        SCOPED_TRACE(name);
        Type(name + "\r");
        KC::ReadBufferCommand(1);
        // The message repeats the name as it was typed, the same for a missing buffer as for one
        // of the wrong kind.
        EXPECT_EQ(Message(), "Could not open buffer: " + name);
        EXPECT_EQ(Edited(), (Lines{"a12", "312", "3b"}));
        EditView::ClearMessage();
        DropUnreadKeys();
    }
}

TEST_F(KeypadBufferCommands, WriteBufferAppendsTheRangeNTimes) {
    Buffer::Handle text = Make("writer", {"one two", "three"});
    Make("target", {"t"});
    DeleteAfterTest(std::string(ShellFixture::UserDir) + "/made");
    Edit(text, 1, 1);
    struct Case {
        const char* what;
        bool select;
        std::string typed;
        std::int32_t n;
        const char* message;
        const char* target;
        Lines written;
    };
    const std::string heap = "/Shell/ANSITerm.Heap";
    // The range from (1, 5) to (2, 3) is "two" and "th". Writing adds to the end of the target, so
    // two rounds put four lines after its "t".
    const Case cases[] = {
        {"no range", false, "", 1, "No select range", nullptr, {}},
        {"into a new buffer", true, "made\r", 1, "", "made", {"two", "th"}},
        {"appended twice", true, "target\r", 2, "", "target", {"t", "two", "th", "two", "th"}},
        {"a heap",
         true,
         heap + "\r",
         1,
         "Could not create buffer: /Shell/ANSITerm.Heap",
         nullptr,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.select) {
            Select(1, 5, 2, 3);
        }
        // Nothing is queued for the case without a range: it is refused before the prompt opens.
        Type(c.typed);
        KC::WriteBufferCommand(c.n);
        EXPECT_EQ(Message(), c.message);
        EXPECT_EQ(Edited(), (Lines{"one two", "three"}));
        if (c.target != nullptr) {
            EXPECT_EQ(LinesOf(Buffer::Find(FromCString(c.target))), c.written);
            EXPECT_FALSE(Editor.selectActive);
        }
        EXPECT_EQ(Buffer::GetKind(Buffer::Find(Text(heap))), Buffer::Heap);
        // A refused write may leave the range selected; it must not carry over into the next case.
        Editor.selectActive = false;
        EditView::ClearMessage();
        DropUnreadKeys();
    }
    // An empty range is no range.
    Select(2, 2, 2, 2);
    KC::WriteBufferCommand(1);
    EXPECT_EQ(Message(), "No select range");
}

// The pixels of the status line that differ, over the text's width, between `shown` and the
// text written there directly in inverse.
int StatusLineDiffers(ANSITerm::TermRec* term, HWND hwnd, const TestSupport::Image& shown,
                      const char* text) {
    // Writes over the status line, so `shown` has to be a picture taken before the call.
    ANSITerm::ClearStatusLine(term);
    ANSITerm::OpenStatusLine(term);
    // Copied while the line is open, because a closed status line has an empty band.
    const Host::Rect band = term->bandRect;
    ANSITerm::SetTextMode(term, 1);
    ANSITerm::WriteTerm(term, FromCString(text));
    ANSITerm::CloseStatusLine(term);
    ANSITerm::SetTextMode(term, 0);
    TestSupport::Image expected = TestSupport::CaptureClient(hwnd);
    const int right = std::min<int>(
        band.right, term->leftEdge + static_cast<int>(std::strlen(text)) * term->charWidth);
    // Without a band the loops compare nothing. Starting from -1 makes that a failure and not a
    // match.
    int differing = band.right > band.left ? 0 : -1;
    for (int y = band.top; y < band.bottom; ++y) {
        for (int x = band.left; x < right; ++x) {
            differing += shown.At(x, y) != expected.At(x, y) ? 1 : 0;
        }
    }
    return differing;
}

// --- The texts the prompts show ---------------------------------------------------------------

// The Shell window while a prompt waited for the marker key, read by a message hook when the
// loop takes the key.
struct StatusCapture {
    char marker = '\0';
    bool done = false;
    TestSupport::Image image;
};
StatusCapture status;
HHOOK statusHook = nullptr;

LRESULT CALLBACK WatchStatus(int code, WPARAM wParam, LPARAM lParam) {
    // For a message hook of this kind lParam points to the message that the loop is about to
    // receive.
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    // The key has been fetched but not handled yet, so the picture shows the prompt as it was
    // before the marker. `done` keeps the first picture if the same message is seen again.
    if (code >= 0 && !status.done && msg->message == WM_CHAR &&
        static_cast<char>(msg->wParam) == status.marker) {
        status.image = TestSupport::CaptureClient(msg->hwnd);
        status.done = true;
    }
    // Passed on in every case; the hook only watches and must not swallow the key.
    return CallNextHookEx(statusHook, code, wParam, lParam);
}

TEST_F(KeypadBufferCommands, PromptsAskWithTheirExactQuestions) {
    Edit(Make("asking", {"some text"}), 1, 1);
    Make("victim", {"v"});
    DeleteAfterTest(std::string(ShellFixture::UserDir) + "/fresh");
    // Each answer gets an 'x' or 'z' before TAB ends it, so that the answer's place shows too;
    // an offered answer is selected, and the right arrow keeps it.
    struct Case {
        const char* shown; // the question and the answer so far
        void (*command)();
        const char* keys; // the last one is the marker, taken while the question shows
    };
    // The keys end in TAB so that no command carries out its answer. The last case first names the
    // buffer and ends that prompt with Return, which leads on to the question.
    const Case cases[] = {
        {"Delete buffer: x", KC::DeleteBufferCommand, "x\t"},
        {"Edit buffer: /ShellTest/User/askingx", KC::EditBufferCommand, "\x1dx\t"},
        {"Read from buffer: x", [] { KC::ReadBufferCommand(1); }, "x\t"},
        {"Write to buffer: x", [] { KC::WriteBufferCommand(1); }, "x\t"},
        {"Find: x", [] { KC::Find(1); }, "x\t"},
        {"Create \"fresh\"? (Y/N) [N]: z", [] { KC::EditNamedBuffer("fresh"); }, "z\t"},
        {"Delete \"victim\"? (Y/N) [N]: z", KC::DeleteBufferCommand, "victim\rz\t"},
    };
    ANSITerm::TermRec* term = ShellGlobals::ShellTerminal;
    HWND hwnd = ShellHwnd();
    // Pixels are read back from a window that shows.
    Wind::ShowWind(ShellGlobals::ShellWindow);
    EditView::RedrawAll();
    DropUnreadKeys();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Only the write command needs the range, and it would refuse without asking its question.
        Select(1, 1, 1, 4);
        status = StatusCapture{};
        status.marker = c.keys[std::strlen(c.keys) - 1];
        Type(c.keys);
        // Installed for this thread only and just around the command, after the keys are queued.
        statusHook = SetWindowsHookExA(WH_GETMESSAGE, WatchStatus, nullptr, GetCurrentThreadId());
        ASSERT_NE(statusHook, nullptr);
        c.command();
        // Removed before the assertion below, which would leave the test with the hook still in
        // place.
        UnhookWindowsHookEx(statusHook);
        ASSERT_TRUE(status.done);
        EXPECT_EQ(StatusLineDiffers(term, hwnd, status.image, c.shown), 0);
        EditView::RestoreStatusLine();
        Editor.selectActive = false;
        EditView::ClearMessage();
        DropUnreadKeys();
    }
    Wind::HideWind(ShellGlobals::ShellWindow);
}

// --- The answer belongs to the prompt ------------------------------------------------------------

// An application's filter that hands every key it sees to the editor, as Kestrin's does: the
// Notebook's key hook passes it the keys a prompt reads.
void KeysToTheEditor(std::uint8_t& code, char& ch, std::uint8_t& modifiers) {
    if (code != 0) {
        // EditorKey takes references and may change them. It gets copies, so that the prompt still
        // reads the key as it was typed.
        std::uint8_t c = code;
        char k = ch;
        std::uint8_t m = modifiers;
        KeypadEditor::EditorKey(c, k, m);
    }
}

// Guards a past fault: the keys of an answer also reached the editor through the key hook,
// typing over the select range and splitting the line, and left the status line open.
TEST_F(KeypadBufferCommands, TheAnswerOfAPromptChangesNoTextWhateverSeesItsKeys) {
    Make("elsewhere", {"e"});
    DeleteAfterTest(std::string(ShellFixture::UserDir) + "/kept");
    struct Case {
        const char* what;
        const char* typed;
        void (*command)();
        Position cursor;
        const char* message;
    };
    // The range leaves the cursor at (2, 3), where it must stay unless the command itself moves
    // it: only FIND does, to the "two" at column 7.
    const Case cases[] = {
        {"FIND", "two\r", [] { KC::Find(1); }, {2, 7}, ""},
        {"write to a buffer", "kept\r", [] { KC::WriteBufferCommand(1); }, {2, 3}, ""},
        {"set the edit buffer, a bare RETURN", "\r", KC::EditBufferCommand, {2, 3}, ""},
        {"delete a buffer", "nothere\r", KC::DeleteBufferCommand, {2, 3}, "Buffer does not exist"},
    };
    ANSITerm::TermRec* term = ShellGlobals::ShellTerminal;
    LineEdit::KeyHook = KeysToTheEditor;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Buffer::Handle text =
            Make(std::string("owned") + std::to_string(&c - cases), {"one two", "three two"});
        Edit(text, 1, 1);
        // Taken before the prompt opens the status line, to compare with afterwards.
        const std::int32_t topEdge = term->topEdge;
        Select(1, 5, 2, 3);
        Type(c.typed);
        c.command();
        EXPECT_EQ(Edited(), (Lines{"one two", "three two"}));
        EXPECT_EQ(EditBuffers::EditedBuffer, text);
        EXPECT_EQ(At(), c.cursor);
        EXPECT_EQ(Message(), c.message);
        // The status line is closed again: the rows are drawn where they belong.
        EXPECT_EQ(term->topEdge, topEdge);
        // -1 and a band of no width are how the terminal stands while its status line is closed.
        EXPECT_EQ(term->savedTopEdge, -1);
        EXPECT_EQ(term->bandRect.right, term->bandRect.left);
        Editor.selectActive = false;
        EditView::ClearMessage();
        DropUnreadKeys();
    }
    EXPECT_EQ(std::string(KC::SearchString), "two");
    // The range was written as it stood before the prompt, although every key of the answer was
    // also given to the editor.
    EXPECT_EQ(LinesOf(Buffer::Find("kept")), (Lines{"two", "th"}));
    LineEdit::KeyHook = LineEdit::NoKeyHook;
}

// What the Shell window showed when the marker key of an answer was read, after the window was
// redrawn while the answer was typed (its paint when the key before the marker was read).
struct RedrawCapture {
    char redrawAt = '\0';
    char marker = '\0';
    bool redrawn = false;
    bool done = false;
    TestSupport::Image image;
};
RedrawCapture redraw;
HHOOK redrawHook = nullptr;

// Works in two steps on the answer "abx": "b" makes the window paint itself, "x" takes the
// picture. Both happen before the key is handled, so the paint falls while the answer is "a" and
// the picture shows "ab".
LRESULT CALLBACK RedrawDuringPrompt(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (code >= 0 && msg->message == WM_CHAR) {
        const auto ch = static_cast<char>(msg->wParam);
        if (!redraw.redrawn && ch == redraw.redrawAt) {
            redraw.redrawn = true;
            InvalidateRect(msg->hwnd, nullptr, TRUE);
            // Paints at once and not when the queue runs empty, so the redraw is sure to come in
            // the middle of the prompt.
            UpdateWindow(msg->hwnd);
        } else if (!redraw.done && ch == redraw.marker) {
            redraw.image = TestSupport::CaptureClient(msg->hwnd);
            redraw.done = true;
        }
    }
    return CallNextHookEx(redrawHook, code, wParam, lParam);
}

// Pixels of the cells in columns 1 to `columns` of rows 1 to `rows` that differ between two
// pictures of the terminal's window.
int CellsDiffer(ANSITerm::TermRec* term, const TestSupport::Image& a, const TestSupport::Image& b,
                std::int32_t rows, std::int32_t columns) {
    int differing = 0;
    // Rows and columns are turned into pixels from the terminal's top and left edges. Both must be
    // the same for the two pictures, so the status line has to be closed when this is called.
    for (int y = term->topEdge; y < term->topEdge + rows * term->lineHeight; ++y) {
        for (int x = term->leftEdge; x < term->leftEdge + columns * term->charWidth; ++x) {
            differing += a.At(x, y) != b.At(x, y) ? 1 : 0;
        }
    }
    return differing;
}

// Guards a past fault: a redraw of the window while the user typed an answer drew the buffer's
// text into the status line, and the rows stayed blank.
TEST_F(KeypadBufferCommands, ARedrawDuringAPromptDrawsTheRowsAndThePromptAgain) {
    ANSITerm::TermRec* term = ShellGlobals::ShellTerminal;
    HWND hwnd = ShellHwnd();
    Wind::ShowWind(ShellGlobals::ShellWindow);
    Edit(Make("redrawn", {"one two", "three"}), 2, 6);
    EditView::RedrawAll();
    DropUnreadKeys();
    ANSITerm::HideCaret(term);
    // The rows as they look without a prompt, with the caret hidden so that it does not count as a
    // difference.
    const TestSupport::Image before = TestSupport::CaptureClient(hwnd);
    redraw = RedrawCapture{};
    redraw.redrawAt = 'b';
    redraw.marker = 'x';
    Type("abx\t");
    redrawHook =
        SetWindowsHookExA(WH_GETMESSAGE, RedrawDuringPrompt, nullptr, GetCurrentThreadId());
    ASSERT_NE(redrawHook, nullptr);
    KC::Find(1);
    UnhookWindowsHookEx(redrawHook);
    ASSERT_TRUE(redraw.redrawn);
    ASSERT_TRUE(redraw.done);
    // TAB ends this answer and it is still taken: FIND accepts other ending keys, unlike the
    // buffer prompts, which insist on Return or Enter.
    EXPECT_EQ(std::string(KC::SearchString), "abx");
    // Both lines' text where it was (the caret's cell after "three" left out).
    EXPECT_EQ(CellsDiffer(term, before, redraw.image, 2, 5), 0);
    EXPECT_EQ(StatusLineDiffers(term, hwnd, redraw.image, "Find: ab"), 0);
    EXPECT_EQ(term->savedTopEdge, -1);
    EditView::RestoreStatusLine();
    EditView::ClearMessage();
    DropUnreadKeys();
    Wind::HideWind(ShellGlobals::ShellWindow);
}

// --- The key-help screen ----------------------------------------------------------------------

// What the help window showed while it waited, read by a message hook of the waiting loop.
struct HelpCapture {
    bool done = false;
    // Counts the looks at which the text did not fit yet; the hook gives up at 200.
    int looks = 0;
    std::string title;
    std::vector<std::string> mismatches;
    int statusDiffers = 0;
    std::int32_t rows = 0;
    bool endByClick = false;
};
HelpCapture capture;
HHOOK hook = nullptr;
// The terminal in use before the help opened. The hook knows the help's own terminal by its being
// a different one.
ANSITerm::TermRec* shellTerminal = nullptr;

// Where the rows of the help window differ from the text: per row, a mark for every cell whose
// ink does not fit the expected character ('#' where inverse was expected).
std::vector<std::string> HelpMismatches(ANSITerm::TermRec* term, const TestSupport::Image& image,
                                        const std::vector<std::string>& expected) {
    // Sampled just inside the first cell, which is blank because every expected row starts with a
    // blank.
    std::uint32_t background = image.At(term->leftEdge + 1, term->topEdge + 1);
    std::vector<std::string> mismatches;
    // Expected rows that the window has no room for are skipped; the test sets its own lower bound
    // on the rows.
    for (std::size_t r = 0; r < expected.size() && static_cast<std::int32_t>(r) < term->rows; ++r) {
        std::string marks;
        bool wrong = false;
        for (std::int32_t column = 1; column <= std::min(term->columns, 81); ++column) {
            std::int32_t x0 = term->leftEdge + (column - 1) * term->charWidth;
            std::int32_t y0 = term->topEdge + static_cast<std::int32_t>(r) * term->lineHeight;
            int ink = 0;
            for (int y = y0; y < y0 + term->lineHeight; ++y) {
                for (int x = x0; x < x0 + term->charWidth; ++x) {
                    ink += image.At(x, y) != background ? 1 : 0;
                }
            }
            // Cells to the right of the expected text must be blank as well, up to column 81.
            char want = column - 1 < static_cast<std::int32_t>(expected[r].size())
                            ? expected[r][static_cast<std::size_t>(column - 1)]
                            : ' ';
            int cell = term->charWidth * term->lineHeight;
            // Tells the kinds of cell apart by how much is inked, without knowing the font. In a
            // cell of 8 by 16 pixels, 128 in all, inverse needs more than 64, a character between
            // 1 and 63, and a blank exactly none.
            bool ok = want == '#'   ? ink > cell / 2
                      : want == ' ' ? ink == 0
                                    : ink > 0 && ink < cell / 2;
            marks += ok ? '.' : 'X';
            wrong = wrong || !ok;
        }
        if (wrong) {
            mismatches.push_back("row " + std::to_string(r + 1) + ": " + marks);
        }
    }
    return mismatches;
}

// Global because the hook is called by the system and cannot be handed the text as an argument.
std::vector<std::string> expectedHelp;

// Called for messages that the help's waiting loop fetches. It looks at the window until the text
// is right, then records the status line and sends the key or click that ends the help, so
// ShowKeyHelp returns without a user.
LRESULT CALLBACK WatchHelp(int code, WPARAM wParam, LPARAM lParam) {
    ANSITerm::TermRec* term = ShellGlobals::EditorTerminal;
    if (code >= 0 && !capture.done && term != nullptr && term != shellTerminal) {
        HWND hwnd = Host::ToHwnd(Host::WindowHandleOf(term->hostWindow));
        char title[64] = "";
        GetWindowTextA(hwnd, title, sizeof(title));
        capture.title = title;
        capture.rows = term->rows;
        capture.mismatches = HelpMismatches(term, TestSupport::CaptureClient(hwnd), expectedHelp);
        // The window may still get its first paint; look again until it shows the text.
        if (capture.mismatches.empty() || ++capture.looks >= 200) {
            capture.done = true;
            capture.statusDiffers =
                StatusLineDiffers(term, hwnd, TestSupport::CaptureClient(hwnd),
                                  " Strike any key or click the mouse to continue... ");
            if (capture.endByClick) {
                TestSupport::SendMouseDown(hwnd, 30, 30);
                TestSupport::SendMouseUp(hwnd, 30, 30);
            } else {
                TestSupport::SendChar(hwnd, 'q');
            }
        }
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

TEST_F(KeypadBufferCommands, TheHelpScreenShowsTheKeysAndTheChoicesUntilAKey) {
    Edit(Make("helped", {"some text"}), 1, 3);
    struct Case {
        bool multi;
        bool fixed;
        bool click; // the help ends by a click, else by a key
    };
    // Two runs cover both values of each choice and both ways to leave the help.
    for (Case c : {Case{false, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(c.multi);
        Settings::Prefs.multipleWindows = c.multi ? 1 : 0;
        KC::TabFixed = c.fixed;
        // Text cells hold ink; the choices over the text are inverse ('#').
        expectedHelp.clear();
        for (const char* line : {
                 "Editor Key Assignments:                   +--------+--------+--------+--------+",
                 "Insert     GOLD                           |  num.  |  help  | fndnxt |  del l |",
                 "Control/H  Beginning of line              |  lock  |        |        |        |",
                 "Control/J  Delete previous word           |        | FndSel |  FIND  |  UND L |",
                 "Control/U  Delete to beginning of line    +--------+--------+--------+--------+",
                 "Control/W  Rewrite screen                 |  back  | section| append |        |",
                 "                                          |        |        |        |        |",
                 "GOLD C     Clear paste buffer             | no gold|  ----  | REPLACE|  del w |",
                 "GOLD D     Delete buffer                  +--------+--------+--------+        |",
                 "GOLD E     Set edit buffer                | advance| backup |   cut  |  UND W |",
                 "GOLD F     Find                           |        |        |        |        |",
                 "GOLD L     Learn macro                    | BOTTOM |   TOP  |  PASTE |        |",
                 "GOLD M     toggle: one / Multi windows    +--------+--------+--------+--------+",
                 "GOLD R     Read from a buffer             |  word  |   eol  |  char  |  enter |",
                 "GOLD S     Stop learning macro            |        |        |        |        |",
                 "GOLD T     Toggle: fix / align TAB        |CHNGCASE| DEL EOL| SPECINS|        |",
                 "GOLD W     Write to a buffer              +-----------------+--------+        +",
                 "GOLD X     Execute macro                  |      line       | select |        |",
                 "F2         Paste line                     |                 |        |        |",
                 "F3         Cut line                       |    OPEN LINE    |  RESET |  SUBS  |",
                 "F4         Copy line                      +-----------------+--------+--------+",
                 "  ",
                 "Mouse:     single  click   position cursor and remove text selection",
                 "           double  click   select word",
                 "           triple  click   select line",
                 "           shift + click   expand text selection",
                 "           drag            expand text selection",
                 "           click or drag   in first or last line will scroll screen up or down.",
             }) {
            // The window shows each row one column in, and this blank also gives the first cell
            // its plain background.
            expectedHelp.push_back(std::string(" ") + line);
        }
        ASSERT_EQ(expectedHelp.size(), 28u);
        // Rows and columns count from 1, as on the screen. The hidden letters turn into '#', which
        // asks for an inverse cell.
        auto invert = [](std::size_t row, std::size_t column, std::size_t length) {
            expectedHelp[row - 1].replace(column - 1, length, std::string(length, '#'));
        };
        // With the leading blank, "one" covers columns 21 to 23 and "Multi" 27 to 31. Row 16 has
        // "fix" and "align" at the same places, so the current choice decides column and length in
        // both.
        invert(13, c.multi ? 27 : 21, c.multi ? 5 : 3);
        invert(16, c.fixed ? 21 : 27, c.fixed ? 3 : 5);

        const std::int32_t rows = Editor.screenRows;
        const std::int32_t width = Editor.screenWidth;
        const std::int32_t margin = Editor.lineMargin;
        // A value of its own, so that the check after the help shows that the former cursor was
        // brought back and not just a default set.
        Cursor::SetCursorKind(3);
        capture = HelpCapture{};
        capture.endByClick = c.click;
        // Set before the hook is installed; otherwise the hook could take the Shell's terminal for
        // the help's.
        shellTerminal = ShellGlobals::EditorTerminal;
        hook = SetWindowsHookExA(WH_GETMESSAGE, WatchHelp, nullptr, GetCurrentThreadId());
        ASSERT_NE(hook, nullptr);
        KC::ShowKeyHelp();
        UnhookWindowsHookEx(hook);
        EXPECT_TRUE(capture.done);
        EXPECT_EQ(capture.title, "Editor Key Assignments");
        // Lines past the last row are left out; the rows of the choices are there.
        EXPECT_GE(capture.rows, 16);
        EXPECT_EQ(capture.statusDiffers, 0);
        for (const std::string& mismatch : capture.mismatches) {
            ADD_FAILURE() << mismatch;
        }
        // Everything as before, the help window gone.
        EXPECT_EQ(ShellGlobals::EditorTerminal, shellTerminal);
        EXPECT_EQ(Editor.screenRows, rows);
        EXPECT_EQ(Editor.screenWidth, width);
        EXPECT_EQ(Editor.lineMargin, margin);
        EXPECT_EQ(Cursor::CursorKind(), 3);
        EXPECT_EQ(NameOf(EditBuffers::EditedBuffer), "helped");
        EXPECT_EQ(At(), Position(1, 3));
        // Searched for by title among the top-level windows: the help must have closed its window,
        // not only given the terminal back.
        EXPECT_EQ(FindWindowA(nullptr, "Editor Key Assignments"), nullptr);
        DropUnreadKeys();
    }
}

} // namespace
