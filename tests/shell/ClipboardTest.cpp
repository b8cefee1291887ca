// The paste buffer in step with the Windows clipboard: its text format both ways, the editor's
// cut, copy, paste and their undo, a clipboard held by another thread, the current picture.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "host/HostShapes.h"
#include "runtime/Buffer.h"
#include "runtime/TextLines.h"
#include "shell/Clipboard.h"
#include "shell/EditBuffers.h"
#include "shell/EditUndo.h"
#include "shell/EditView.h"
#include "shell/KeypadCommands.h"
#include "shell/ShellGlobals.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/ClipboardOwner.h"
#include "tests/support/TestSupport.h"
#include "toolkit/Graf.h"

namespace {

using Bytes = TestSupport::ClipboardOwner::Bytes;
using EditBuffers::Editor;
using ShellFixture::Lines;
using ShellFixture::LinesOf;
using ShellFixture::Text;
namespace KC = KeypadCommands;

// Copies by range, so NULs inside the text survive. Callers that pass a length to std::string
// count the closing NUL as well: "ab\r\nc" has 5 characters and is given as 6.
Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Gives each test an editor shell plus a second clipboard owner that plays the other program.
// Paste and undo buffers are dropped before and after, so no test sees text left by an earlier
// one.
class ClipboardTest : public ShellFixture::ShellEditorTest {
  protected:
    void SetUp() override {
        ShellEditorTest::SetUp();
        // Without its window the other owner could not take the clipboard, so the test stops here
        // instead of failing later for an unclear reason.
        ASSERT_NE(other.hwnd, nullptr);
        DropPasteAndUndo();
        EditUndo::ClearUndo();
    }
    void TearDown() override {
        DropPasteAndUndo();
        // Points the shell back at the command buffer before the base class tears down, whichever
        // buffer the test was editing.
        EditBuffers::ShellBuffer = ShellGlobals::CommandBuffer;
        ShellEditorTest::TearDown();
    }
    // Also called inside the loops below, where several cases share one fixture and would
    // otherwise inherit each other's buffers.
    static void DropPasteAndUndo() {
        for (const char* name :
             {KC::PasteBufferName, EditUndo::UndoTextName, EditUndo::SwapTextName}) {
            Buffer::Handle buffer = Buffer::Find(FromCString(name));
            Buffer::Delete(buffer);
        }
    }
    // A paste buffer with these lines.
    static void PasteHolds(const Lines& lines) {
        Buffer::Handle paste = Buffer::Create(KC::PasteBufferName, Buffer::Text);
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_NE(paste, nullptr);
        for (const std::string& line : lines) {
            TextLines::AppendLine(paste, Text(line));
        }
    }
    static Lines Paste() { return LinesOf(Buffer::Find(KC::PasteBufferName)); }

    TestSupport::ClipboardOwner other;
};

std::string Repeat(char ch, std::size_t n) {
    return std::string(n, ch);
}

// CR LF stands between lines and not after the last, so two empty lines give a single 13, 10
// before the NUL. An empty paste buffer and a missing one both give just the NUL.
TEST_F(ClipboardTest, ThePasteBufferGoesAsLinesJoinedByCrLfWithOneNul) {
    struct Case {
        const char* what;
        bool exists;
        Lines lines;
        Bytes text;
    };
    const Case cases[] = {
        {"two lines", true, {"ab", "c"}, {'a', 'b', 13, 10, 'c', 0}},
        {"an empty paste buffer", true, {}, {0}},
        {"no paste buffer", false, {}, {0}},
        {"two empty lines", true, {"", ""}, {13, 10, 0}},
        {"a full line", true, {Repeat('x', 256)}, BytesOf(Repeat('x', 256) + '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DropPasteAndUndo();
        if (c.exists) {
            PasteHolds(c.lines);
        }
        // Puts foreign text there first, so that both the owner and the contents have to change
        // for the checks to pass.
        ASSERT_TRUE(other.PutText(std::string("former")));
        Clipboard::PasteBufferToClipboard();
        EXPECT_EQ(GetClipboardOwner(), TestSupport::Frame());
        EXPECT_EQ(other.TextBlock(), c.text);
    }
}

// CR ends a line and LF is skipped, which makes CR LF one break. Lines are also cut at 256
// characters: 600 become 256 + 256 + 88, and 512 become two lines with no empty third.
TEST_F(ClipboardTest, TheClipboardTextIsSplitIntoPasteBufferLines) {
    const std::string full = Repeat('y', 256);
    struct Case {
        const char* what;
        Bytes text;
        Lines lines;
    };
    const Case cases[] = {
        {"CR LF between lines", BytesOf(std::string("ab\r\nc", 6)), {"ab", "c"}},
        {"a CR LF at the end gives a last empty line",
         BytesOf(std::string("ab\r\n", 5)),
         {"ab", ""}},
        {"LF alone is dropped", BytesOf(std::string("a\nb", 4)), {"ab"}},
        {"CR alone ends a line", BytesOf(std::string("a\rb", 4)), {"a", "b"}},
        {"600 characters",
         BytesOf(Repeat('x', 600) + '\0'),
         {Repeat('x', 256), Repeat('x', 256), Repeat('x', 88)}},
        {"512 characters", BytesOf(Repeat('x', 512) + '\0'), {Repeat('x', 256), Repeat('x', 256)}},
        // A full line ended by CR is that one line, with no empty line after it.
        {"a full line and CR", BytesOf(full + "\rz" + '\0'), {full, "z"}},
        {"a full line and CR LF", BytesOf(full + "\r\nz" + '\0'), {full, "z"}},
        {"only the NUL", Bytes{0}, {}},
        {"text ends at its NUL", BytesOf(std::string("ab\0cd", 6)), {"ab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Old text that must be gone afterwards, even when the clipboard holds only a NUL.
        PasteHolds({"former"});
        ASSERT_TRUE(other.PutText(c.text));
        Clipboard::ClipboardToPasteBuffer();
        EXPECT_EQ(Paste(), c.lines);
    }
}

// Text from another program may lack its NUL (Wine's clipboard always adds one): the split
// stops at the block's end and never reads the bytes behind it.
TEST_F(ClipboardTest, TextWithoutANulEndsWithItsBlock) {
    // The 7 bytes passed below end after "de"; reading on would turn the second line into
    // "de#guard".
    const char bytes[] = "abc\r\nde#guard";
    Buffer::Handle paste = Buffer::Create(KC::PasteBufferName, Buffer::Text);
    ASSERT_NE(paste, nullptr);
    Clipboard::AppendClipboardLines(paste, bytes, 7);
    EXPECT_EQ(Paste(), (Lines{"abc", "de"}));
}

TEST_F(ClipboardTest, AClipboardWithoutTextLeavesThePasteBufferEmpty) {
    PasteHolds({"former"});
    ASSERT_TRUE(other.Empty());
    Clipboard::ClipboardToPasteBuffer();
    // The buffer has to exist without lines; deleting it would not do.
    ASSERT_NE(Buffer::Find(KC::PasteBufferName), nullptr);
    EXPECT_EQ(Paste(), Lines{});
}

// While another thread holds the clipboard open, it cannot be opened: the clipboard keeps its
// text and the paste buffer is left empty.
TEST_F(ClipboardTest, AClipboardThatCannotBeOpenedIsLeftAlone) {
    ASSERT_TRUE(other.PutText(std::string("kept", 5)));
    HANDLE opened = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    bool heldOpen = false;
    // The holder opens the clipboard, signals, and keeps it until release is set. The main thread
    // waits for that signal, so its three calls all run while the clipboard is taken. The timeouts
    // keep a lost signal from hanging the test for good.
    std::thread holder([&] {
        heldOpen = OpenClipboard(nullptr) != FALSE;
        SetEvent(opened);
        WaitForSingleObject(release, 10000);
        if (heldOpen) {
            // Must happen on this thread, since the clipboard is closed by the thread that opened
            // it.
            CloseClipboard();
        }
    });
    WaitForSingleObject(opened, 10000);
    PasteHolds({"paste"});
    // Runs before the read that empties the paste buffer, so a write that got through would
    // replace "kept" with "paste".
    Clipboard::PasteBufferToClipboard();
    Clipboard::ClipboardToPasteBuffer();
    Clipboard::ZeroClipboard();
    SetEvent(release);
    // Joined before the handles are closed, because the holder still waits on release, and before
    // any ASSERT, because returning with a joinable std::thread ends the program.
    holder.join();
    CloseHandle(opened);
    CloseHandle(release);
    ASSERT_TRUE(heldOpen);
    EXPECT_EQ(Paste(), Lines{});
    EXPECT_EQ(other.Text(), "kept");
}

// A clipboard held open for a moment by another program is waited for: the paste reads it.
TEST_F(ClipboardTest, AClipboardHeldOpenForAMomentIsReadWhenItIsFree) {
    ASSERT_TRUE(other.PutText(std::string("later", 6)));
    HANDLE opened = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    bool heldOpen = false;
    std::thread holder([&] {
        heldOpen = OpenClipboard(nullptr) != FALSE;
        SetEvent(opened);
        // The holder lets go by itself after 20 ms, with no release event: the main thread is by
        // then inside the paste call, which has to wait it out.
        Sleep(20);
        if (heldOpen) {
            CloseClipboard();
        }
    });
    WaitForSingleObject(opened, 10000);
    Clipboard::ClipboardToPasteBuffer();
    holder.join();
    CloseHandle(opened);
    ASSERT_TRUE(heldOpen);
    EXPECT_EQ(Paste(), Lines{"later"});
}

// Columns count from 1 and the end column is not included: 1,5 to 2,6 covers "two" and "three".
// Cutting joins "one " and " four", which leaves two blanks.
TEST_F(ClipboardTest, CutAndCopyInTheEditorPutTheRangeOnTheClipboard) {
    struct Case {
        const char* what;
        void (*command)();
        Lines text;
    };
    const Case cases[] = {
        {"copy", KC::CopyCommand, {"one two", "three four"}},
        {"cut", KC::CutCommand, {"one  four"}},
        {"keypad cut", KC::CutRange, {"one  four"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pointer difference is the case's index, giving each case its own buffer name, such
        // as "copied0".
        Edit(Make(std::string("copied") + std::to_string(&c - cases), {"one two", "three four"}), 1,
             1);
        Select(1, 5, 2, 6);
        c.command();
        EXPECT_EQ(Edited(), c.text);
        EXPECT_EQ(other.TextBlock(), BytesOf(std::string("two\r\nthree", 11)));
    }
}

// The cursor stands between the brackets, so the break in the pasted text splits them over two
// lines. The stale paste buffer must lose to the clipboard and end up holding the new text.
TEST_F(ClipboardTest, PastingInsertsTheTextAnotherProgramPut) {
    Edit(Make("pasted", {"[]"}), 1, 2);
    PasteHolds({"stale"});
    ASSERT_TRUE(other.PutText(std::string("new\r\ntext", 10)));
    KC::PasteCommand(1);
    EXPECT_EQ(Edited(), (Lines{"[new", "text]"}));
    EXPECT_EQ(Paste(), (Lines{"new", "text"}));
}

// Undoing a Copy or a Clear gives the paste buffer its former text, and the clipboard with it.
TEST_F(ClipboardTest, UndoingCopyOrClearPutsTheFormerPasteBufferOnTheClipboard) {
    struct Case {
        const char* what;
        void (*command)();
        std::string during; // the clipboard's text after the command
    };
    const Case cases[] = {
        {"copy", KC::CopyCommand, "two"},
        {"clear", KC::ClearPasteBuffer, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Edit(Make(std::string("undone") + std::to_string(&c - cases), {"one two"}), 1, 1);
        DropPasteAndUndo();
        PasteHolds({"old", "text"});
        // Puts the old text on the clipboard before the command, so the state that undo must
        // restore is the one both sides started from.
        Clipboard::PasteBufferToClipboard();
        Select(1, 5, 1, 8);
        c.command();
        EXPECT_EQ(other.Text(), c.during);
        EditUndo::Undo();
        EXPECT_EQ(Paste(), (Lines{"old", "text"}));
        EXPECT_EQ(other.TextBlock(), BytesOf(std::string("old\r\ntext", 10)));
    }
}

// Emptying also passes ownership to the shell's frame window, as Windows gives it to the window
// that opened the clipboard.
TEST_F(ClipboardTest, ZeroClipboardEmptiesIt) {
    ASSERT_TRUE(other.PutText(std::string("x", 2)));
    Clipboard::ZeroClipboard();
    EXPECT_EQ(other.FormatCount(), 0);
    EXPECT_EQ(GetClipboardOwner(), TestSupport::Frame());
}

// Recording for the clipboard puts the picture there when it stops; without a picture the
// clipboard is only emptied.
TEST_F(ClipboardTest, TheCurrentPictureGoesToTheClipboard) {
    Graf::GrafPort* port = ShellGlobals::ShellWindow;
    Graf::SetRecording(port, 3, "");
    ASSERT_NE(Graf::CurrentPicture, nullptr);
    Graf::DrawLine(port, 0, 0, 1, 1);
    // Placed while recording runs, so the missing CF_TEXT below shows that stopping emptied the
    // clipboard before adding the picture.
    ASSERT_TRUE(other.PutText(std::string("text", 5)));
    Graf::SetRecording(port, 0, "");
    ASSERT_TRUE(OpenClipboard(other.hwnd));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    // The handle stays the clipboard's property: it is locked for reading and unlocked before the
    // clipboard closes, but not freed.
    HANDLE data = GetClipboardData(CF_METAFILEPICT);
    ASSERT_NE(data, nullptr);
    const auto* picture = static_cast<const METAFILEPICT*>(GlobalLock(data));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->mm, MM_TEXT);
    // With MM_TEXT the extents are in pixels, here the width and height of the port.
    EXPECT_EQ(picture->xExt, port->right - port->left);
    EXPECT_EQ(picture->yExt, port->bottom - port->top);
    GlobalUnlock(data);
    CloseClipboard();

    // Drops the host's picture and then the pointer to it, so that the copy below finds no current
    // picture.
    Host::KillPicture();
    Graf::CurrentPicture = nullptr;
    ASSERT_TRUE(other.PutText(std::string("text", 5)));
    Clipboard::CopyPictureToClipboard();
    EXPECT_EQ(other.FormatCount(), 0);
}

} // namespace
