// Find All and Replace All over the current directory's buffers, checksums, the storing of
// modified buffers into real files, and the TAB and mark stripping of the edited buffer.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "host/HostWindows.h"
#include "host/Win32.h"
#include "runtime/Buffer.h"
#include "runtime/FileUtil.h"
#include "runtime/Files.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/EditBuffers.h"
#include "shell/EditUndo.h"
#include "shell/EditView.h"
#include "shell/KeypadCommands.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellStart.h"
#include "shell/TextTools.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/ClipboardOwner.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestSupport.h"
#include "toolkit/InOut.h"
#include "toolkit/Wind.h"

namespace {

using ShellFixture::Lines;
using ShellFixture::LinesOf;
using ShellFixture::Text;
using TestSupport::BoxAnswer;
using TestSupport::ModalAnswerer;
namespace KC = KeypadCommands;

constexpr int FirstField = 3; // the text dialogs' fields
constexpr int SecondField = 4;

// Pairs each field number with the text to be entered there before the button is pressed. The list
// is taken by value and moved into the answer.
BoxAnswer Typed(std::vector<std::pair<int, std::string>> fields, const char* button) {
    BoxAnswer answer = TestSupport::PressButton(button);
    answer.fields = std::move(fields);
    return answer;
}

// Upper-case digits, filled on the left with blanks and not zeros: Hex(0x12, 9) is seven blanks
// and "12". The text is cut at 15 characters, enough for the widths 9 and 11 used here.
std::string Hex(std::uint32_t value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%*X", width, value);
    return text;
}

// The search string and the output buffering are global, so every test starts with an empty search
// string and with InOut::Buffered off. The former buffering is put back before the base fixture is
// torn down.
class TextToolsTest : public ShellFixture::ListTest {
  protected:
    void SetUp() override {
        ListTest::SetUp();
        Strings::Assign(KC::SearchString, "");
        formerBuffered = InOut::Buffered;
        InOut::Buffered = false;
    }
    void TearDown() override {
        InOut::Buffered = formerBuffered;
        ListTest::TearDown();
    }
    bool formerBuffered = false;
    // The paste buffer is looked up by name at each call, so no handle is kept across a command
    // that works on it.
    static Lines PasteLines() { return LinesOf(Buffer::Find(KC::PasteBufferName)); }
    // A buffer whose lines are all saved: its modified flag cleared.
    Buffer::Handle MakeSaved(const std::string& name, const Lines& lines) {
        Buffer::Handle buffer = Make(name, lines);
        TextLines::SetModified(buffer, false);
        return buffer;
    }
};

// --- Find All and Replace All ---------------------------------------------------------------

TEST_F(TextToolsTest, FindAllListsEachHitUpToNineteenAndCountsTheBuffers) {
    Lines many;
    for (int n = 1; n <= 25; ++n) {
        many.push_back("x needle " + std::to_string(n));
    }
    Make("alpha", many);
    Make("beta", {"none", "needle needle needle"});
    Make("gamma", {"no hit", "neEdle"});
    Buffer::Handle sub =
        Buffer::Create(Text(std::string(ShellFixture::UserDir) + "/sub"), Buffer::Directory);
    ASSERT_NE(sub, nullptr);
    const std::string inner = std::string(ShellFixture::UserDir) + "/sub/inner";
    TextLines::AppendLine(Buffer::Create(Text(inner), Buffer::Text), "needle");
    DeleteAfterTest(inner);
    DeleteAfterTest(std::string(ShellFixture::UserDir) + "/sub");
    // A search string from before must appear as the proposal in the dialog, and the typed one
    // must replace it afterwards.
    Strings::Assign(KC::SearchString, "former");
    {
        // The answerer has to exist before the command runs, because the command does not return
        // until its dialog is answered. The block ends the answerer before the results are
        // checked.
        ModalAnswerer answerer({Typed({{FirstField, "needle"}}, "OK")});
        TextTools::FindAllCommand();
        ASSERT_EQ(answerer.Snapshots().size(), 1u);
        EXPECT_EQ(answerer.Snapshots()[0].Static(5), "Search for:");
        EXPECT_EQ(answerer.Snapshots()[0].Field(FirstField), "former");
    }
    Lines expected = {"Find All 'needle':", "/ShellTest/User/alpha"};
    // The limit of 19 counts hits in one buffer, not lines: the three hits of "beta" are listed as
    // three equal entries, and its count starts afresh after "alpha".
    for (int n = 1; n <= 19; ++n) {
        expected.push_back("   line: " + std::to_string(n));
    }
    expected.push_back("   and more... ");
    expected.insert(expected.end(), {"/ShellTest/User/beta", "   line: 2", "   line: 2",
                                     "   line: 2", "Search string found in 2 module(s)."});
    EXPECT_EQ(List(), expected);
    EXPECT_EQ(Message(), "Search string found in 2 module(s).");
    EXPECT_STREQ(KC::SearchString, "needle");
}

// A plain search once cut a multi-line clipboard to its first line: Find All leaves the paste
// buffer and the clipboard as they were.
TEST_F(TextToolsTest, FindAllLeavesThePasteBufferAndTheClipboard) {
    Make("alpha", {"a needle"});
    TestSupport::ClipboardOwner other;
    ASSERT_TRUE(other.PutText(std::string("first\r\nsecond", 15)));
    {
        ModalAnswerer answerer({Typed({{FirstField, "needle"}}, "OK")});
        TextTools::FindAllCommand();
    }
    // The paste buffer holds both lines of the clipboard text, so the search has not cut it to
    // "first".
    EXPECT_EQ(PasteLines(), (Lines{"first", "second"}));
    EXPECT_EQ(other.Text(), "first\r\nsecond");
    EXPECT_EQ(List().back(), "Search string found in 1 module(s).");
}

TEST_F(TextToolsTest, ACancelledOrEmptySearchDoesNothing) {
    Make("alpha", {"a needle"});
    Strings::Assign(KC::SearchString, "kept");
    // Two ways to give up: a text is typed but Cancel pressed, or OK pressed with nothing typed.
    const std::vector<BoxAnswer> answers = {Typed({{FirstField, "needle"}}, "Cancel"),
                                            Typed({{FirstField, ""}}, "OK")};
    for (const BoxAnswer& answer : answers) {
        SCOPED_TRACE(answer.button);
        ModalAnswerer answerer(std::vector<BoxAnswer>{answer});
        TextTools::FindAllCommand();
        // The dialog must have come up once in both cases; otherwise an empty list would prove
        // nothing about the answer. Not even the "Find All" heading may be listed.
        EXPECT_EQ(answerer.Count(), 1);
        EXPECT_EQ(List(), Lines{});
        EXPECT_STREQ(KC::SearchString, "kept");
    }
}

TEST_F(TextToolsTest, ReplaceAllReplacesEveryHitAndScansOnAfterTheReplacement) {
    struct Case {
        const char* search;
        const char* replacement;
        std::string line;
        Lines replaced;
        int listed;   // line entries
        bool tooLong; // "Line too long"
    };
    const std::string full(250, 'a');
    const std::string x398(398, 'x');
    // In "aabb" the middle "ab" is taken out and the outer letters join to a new "ab"; it stays,
    // because the scan goes on behind the place of the hit. Likewise "aaaa" holds two hits of
    // "aa", and the two resulting letters are not matched again. In the long case 200 letters
    // become 400, split as 256 + 144.
    const Case cases[] = {
        {"ab", "xy", "ab ab-ab", {"xy xy-xy"}, 3, false},
        // The replacement holds the search text: it is not searched again.
        {"ab", "abab", "ab ab", {"abab abab"}, 2, false},
        {"ab", "xaby", "abab", {"xabyxaby"}, 2, false},
        {"aa", "a", "aaaa", {"aa"}, 2, false},
        {"ab", "", "aabb", {"ab"}, 1, false},
        // A line that grows past its room goes on on a new line, aloud, as a paste does.
        {"a", "bb", full.substr(0, 200), {std::string(256, 'b'), std::string(144, 'b')}, 19, true},
        // Every character of a line longer than 255 is kept, and hits beyond 255 are found.
        {"z", "y", full.substr(0, 255) + "z", {full.substr(0, 255) + "y"}, 1, false},
        {"ab", "cd", x398 + "ab", {x398 + "cd"}, 1, false},
        {"ab", "cde", "ab" + x398, {"cde" + x398}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The list, the buffer and the clipboard are set up anew for each case, so that no entry
        // or proposal of the case before can satisfy the checks.
        ShellStart::ClearList();
        Buffer::Handle buffer = Make("target", {"first", c.line});
        TestSupport::ClipboardOwner other;
        // The length 9 takes in the NUL after the eight letters, so the clipboard text is
        // terminated.
        ASSERT_TRUE(other.PutText(std::string("proposed", 9)));
        {
            ModalAnswerer answerer(
                {Typed({{FirstField, c.search}, {SecondField, c.replacement}}, "OK")});
            TextTools::ReplaceAllCommand();
            ASSERT_EQ(answerer.Snapshots().size(), 1u);
            // The second field proposes the clipboard text as the replacement; the typed text then
            // overrides it.
            EXPECT_EQ(answerer.Snapshots()[0].Field(SecondField), "proposed");
        }
        Lines text = {"first"};
        text.insert(text.end(), c.replaced.begin(), c.replaced.end());
        EXPECT_EQ(LinesOf(buffer), text);
        EXPECT_EQ(EditView::MessageShown && std::string(EditView::MessageText) == "Line too long",
                  c.tooLong);
        Lines expected = {std::string("Replace All '") + c.search + "' with '" + c.replacement +
                              "':",
                          "/ShellTest/User/target"};
        for (int n = 0; n < c.listed; ++n) {
            expected.push_back("   line: 2");
        }
        // 19 stands for "more hits than are listed": that case has 200, and the closing entry
        // takes the place of the rest.
        if (c.listed == 19) {
            expected.push_back("   and more... ");
        }
        expected.push_back("Search string replaced in 1 module(s).");
        EXPECT_EQ(List(), expected);
        // Unlike Find All, this command leaves the replacement in the paste buffer and on the
        // clipboard, an empty replacement too.
        EXPECT_EQ(PasteLines(), Lines{c.replacement});
        EXPECT_EQ(other.Text(), c.replacement);
        Buffer::Delete(buffer);
    }
}

// The limit applies to the list only: all 25 lines are changed though 19 are named.
TEST_F(TextToolsTest, ReplaceAllGoesOnReplacingPastTheListedHits) {
    Lines lines(25, "one two");
    Buffer::Handle buffer = Make("alpha", lines);
    {
        ModalAnswerer answerer({Typed({{FirstField, "two"}, {SecondField, "2"}}, "OK")});
        TextTools::ReplaceAllCommand();
    }
    EXPECT_EQ(LinesOf(buffer), Lines(25, "one 2"));
    Lines listed = List();
    // Heading, path, 19 entries, "and more" and the total make 23 lines, so the last entry is at
    // index 20.
    ASSERT_EQ(listed.size(), 23u);
    EXPECT_EQ(listed[20], "   line: 19");
    EXPECT_EQ(listed[21], "   and more... ");
}

// Replace All ends with each changed buffer drawn again where it shows, in its own window or
// the Shell window: afterwards each window shows what a full redraw of it shows, and no longer
// what it showed before.
TEST_F(TextToolsTest, ReplaceAllShowsTheNewTextInTheWindowOfEachChangedBuffer) {
    Buffer::Handle own = Make("own", {"line one", "two"});
    Buffer::Handle shown = Make("shown", {"the line"});
    // One buffer gets a window of its own, whose handle is read from its edit state; the other is
    // edited below and so shows in the Shell window.
    ASSERT_TRUE(EditBuffers::ShowBufferWindow(own, true));
    EditBuffers::EditState state;
    EditBuffers::GetEditState(own, state);
    const HWND ownWindow = Host::ToHwnd(Host::WindowHandleOf(state.hostWindow));
    Edit(shown, 1, 1);
    const HWND shellWindow =
        Host::ToHwnd(Host::WindowHandleOf(Wind::WindHost(ShellGlobals::ShellWindow)));
    const std::pair<Buffer::Handle, HWND> windows[] = {{own, ownWindow}, {shown, shellWindow}};
    // Pending paint messages are worked off before each capture, or the picture could show a
    // window not yet drawn.
    TestSupport::PumpUntilIdle();
    std::vector<TestSupport::Image> before;
    for (const auto& [buffer, window] : windows) {
        before.push_back(TestSupport::CaptureClient(window));
    }
    {
        // Both buffers contain "line" once, so one command has to refresh two different windows.
        ModalAnswerer answerer({Typed({{FirstField, "line"}, {SecondField, "XLINE"}}, "OK")});
        TextTools::ReplaceAllCommand();
    }
    ASSERT_EQ(LinesOf(own), (Lines{"XLINE one", "two"}));
    ASSERT_EQ(LinesOf(shown), (Lines{"the XLINE"}));
    TestSupport::PumpUntilIdle();
    for (std::size_t k = 0; k < std::size(windows); ++k) {
        const auto& [buffer, window] = windows[k];
        SCOPED_TRACE(ShellFixture::NameOf(buffer));
        const TestSupport::Image after = TestSupport::CaptureClient(window);
        // A full redraw of the same buffer is the yardstick. It comes after the first capture,
        // since it would hide a window that the command had left stale.
        EditBuffers::ShowBuffer(buffer, false);
        TestSupport::PumpUntilIdle();
        const TestSupport::Image redrawn = TestSupport::CaptureClient(window);
        EXPECT_TRUE(after.pixels == redrawn.pixels)
            << TestSupport::DifferingPixels(after.pixels, redrawn.pixels, after.width);
        // The picture must also differ from the one before the command; two captures that both
        // show nothing of the text would otherwise pass as equal.
        EXPECT_FALSE(after.pixels == before[k].pixels);
    }
    // Redrawing other windows must not change which buffer is being edited.
    EXPECT_EQ(EditBuffers::EditedBuffer, shown);
}

// The line is scanned in eight-byte words: every start, every place of the line in a word,
// hits across word edges, bytes that fool the word test (0x01 after a NUL, 0x80 and above),
// lines longer than 255 characters and the search text's characters written past the NUL all give
// what a plain scan gives.
TEST_F(TextToolsTest, FindTextFindsWhatAPlainScanFinds) {
    const char* const searches[] = {"a", "ab", "ba\x01", "\x80\x81", "aaaaaaaaab"};
    const char alphabet[] = {'a', 'b', '\x01', '\x80', '\x81', ' '};
    // A fixed seed makes each run produce the same lines, so a failing round can be repeated. The
    // upper bits are used because the low bits of such a generator repeat after short periods.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    // The alignment makes the shift below the true offset of the line within its word; an
    // unaligned array would leave it to chance.
    alignas(16) char memory[320];
    for (const char* search : searches) {
        // FindText takes only the line and the start, and reads what to look for from SearchText
        // and SearchLength. The two must be set together, or the length would belong to another
        // text.
        Strings::Assign(TextTools::SearchText, FromCString(search));
        TextTools::SearchLength = Strings::Length(TextTools::SearchText);
        const std::int32_t length = TextTools::SearchLength;
        for (int round = 0; round < 200; ++round) {
            const int shift = round % 16; // where the line begins in its word
            // The first 20 rounds use lengths from 255 to 274, the others from 0 to 59, so empty
            // lines occur as well.
            const int size = round < 20 ? 255 + round : static_cast<int>(next() % 60);
            for (char& c : memory) {
                // The whole array is filled from the search text's characters first. What lies
                // behind the NUL can then spell a hit, which must not be reported.
                c = search[next() % static_cast<unsigned>(length)]; // the text past the NUL too
            }
            char* line = memory + shift;
            for (int i = 0; i < size && shift + i < 319; ++i) {
                line[i] = alphabet[next() % sizeof alphabet];
            }
            // The end is held within the array: the NUL goes to index 319 at the latest.
            line[std::min(size, 319 - shift)] = '\0';
            // Random text seldom contains the longer search texts, so every third round plants
            // one. The start is at most size - length - 1, which keeps the hit in front of the
            // NUL; the condition also keeps the divisor above zero.
            if (round % 3 == 0 && size > length) {
                std::memcpy(line + next() % static_cast<unsigned>(size - length), search,
                            static_cast<std::size_t>(length));
            }
            // The start may be the NUL itself, where the answer has to be -1.
            for (std::int32_t from = 0; from <= std::min(size, 300 - shift); ++from) {
                std::int32_t expected = -1;
                for (std::int32_t at = from; line[at] != '\0'; ++at) {
                    // strncmp stops at the NUL, so this plain scan cannot match text lying behind
                    // the end of the line.
                    if (std::strncmp(line + at, search, static_cast<std::size_t>(length)) == 0) {
                        expected = at;
                        break;
                    }
                }
                ASSERT_EQ(TextTools::FindText(line, from), expected)
                    << "search " << search << ", round " << round << ", from " << from;
            }
        }
    }
}

// --- Checksums --------------------------------------------------------------------------------

TEST_F(TextToolsTest, CheckSumAddsThirteenAndTheWholeWordsOfEachLine) {
    const std::uint32_t abcd = 0x64636261; // 'a' lowest, 'd' highest
    struct Case {
        Lines lines;
        std::uint32_t sum;
    };
    // A header in the first line adds nothing, not even its 13. The fourteen characters of the
    // short one are no header and count as three words, with the last two left over. In the last
    // case the sum passes 32 bits: twice 0xffffffff leaves 0xfffffffe, and adding 26 leaves 24.
    const Case cases[] = {
        {{""}, 13},
        {{"abcd"}, 13 + abcd},
        {{"abcde"}, 13 + abcd},
        {{"abcdabcd", ""}, 26 + 2 * abcd},
        {{"(* Checksum: 1"}, 13u + 0x43202a28u + 0x6b636568u + 0x3a6d7573u}, // too short: text
        {{"(* Checksum:          5  -  x *)", "abcd"}, 13 + abcd},
        {{"\xff\xff\xff\xff", "\xff\xff\xff\xff"}, 26 + 0xfffffffeu}, // wraps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines[0]);
        Buffer::Handle buffer = Make("sum", c.lines);
        EXPECT_EQ(TextTools::CheckSum(buffer), c.sum);
        Buffer::Delete(buffer);
    }
}

// Zero can also be a proper sum, so the message is what tells a refusal from a result. Both
// messages go to the list as well.
TEST_F(TextToolsTest, CheckSumOfNoBufferOrAnotherKindIsZeroWithAMessage) {
    EXPECT_EQ(TextTools::CheckSum(nullptr), 0u);
    EXPECT_EQ(Message(), "CheckSum - Input buffer not found.");
    Buffer::Handle block = Buffer::Create("/ShellTest/User/block", Buffer::Block);
    DeleteAfterTest("/ShellTest/User/block");
    EXPECT_EQ(TextTools::CheckSum(block), 0u);
    EXPECT_EQ(Message(), "CheckSum - Cannot process this type of buffer.");
    EXPECT_EQ(List(), (Lines{"CheckSum - Input buffer not found.",
                             "CheckSum - Cannot process this type of buffer."}));
}

TEST_F(TextToolsTest, ANewHeaderCarriesTheSumAndTheDateAndKeepsTheOtherLines) {
    // The buffer starts as saved, so the modified flag checked at the end can only come from
    // writing the header.
    Buffer::Handle buffer = MakeSaved("mod", {"(* Checksum:     1234ABCD  -  old *)", "abcd", "x"});
    const std::uint32_t sum = TextTools::CheckSum(buffer);
    ASSERT_TRUE(TextTools::SetChecksumHeader(buffer, sum));
    Lines lines = LinesOf(buffer);
    // Still three lines: the old header is replaced, not pushed down by a new one.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "abcd");
    EXPECT_EQ(lines[2], "x");
    const std::string& header = lines[0];
    // The twelve characters of "(* Checksum:" and eleven for the number make 23, and the separator
    // ends at 28, where the date begins.
    EXPECT_EQ(header.substr(0, 23), "(* Checksum:" + Hex(sum, 11));
    EXPECT_EQ(header.substr(23, 5), "  -  ");
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millis = 0;
    char end[8] = {};
    EXPECT_EQ(std::sscanf(header.c_str() + 28, "%4d/%2d/%2d %2d:%2d:%2d.%3d%7c", &year, &month,
                          &day, &hour, &minute, &second, &millis, end),
              8)
        << header;
    // The date takes 23 characters, from the year to the milliseconds, and the closing " *)" three
    // more: 54 in all.
    EXPECT_EQ(header.size(), 28u + 23u + 3u);
    EXPECT_EQ(header.substr(header.size() - 3), " *)");
    EXPECT_TRUE(TextLines::IsModified(buffer));
    EXPECT_TRUE(TextTools::IsChecksumHeader(buffer));
    EXPECT_EQ(TextTools::StoredChecksum(buffer), sum);
    // Writing the header does not change the sum, since the header line is left out of it. Without
    // that a stored sum could not match again.
    EXPECT_EQ(TextTools::CheckSum(buffer), sum);
}

TEST_F(TextToolsTest, TheStoredSumIsTheHexadecimalFieldOfTheHeader) {
    struct Case {
        const char* line;
        std::uint32_t stored;
    };
    // Reading starts behind the colon and covers twelve characters. Five blanks leave room for
    // seven digits, so 1234ABCD is read as 1234ABC. Reading ends at the first character that does
    // not belong to the number, as after "ff".
    const Case cases[] = {
        {"(* Checksum:   1234ABCD  -  2026/01/01 *)", 0x1234ABCD},
        {"(* Checksum:     1234ABCD  -  2026/01/01 *)", 0x1234ABC}, // twelve characters read
        {"(* Checksum: ff x and more", 0xFF},
        {"(* Checksum:         7F3", 0x7F3},
        {"(* Checksum: 1", 0},      // too short to be a header
        {"(*  Checksum: 12345", 0}, // not a header
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Buffer::Handle buffer = Make("h", {c.line});
        EXPECT_EQ(TextTools::StoredChecksum(buffer), c.stored);
        Buffer::Delete(buffer);
    }
}

TEST_F(TextToolsTest, ReportChecksumListsWrongSumsAndMissingBuffers) {
    Buffer::Handle right = MakeSaved("Right.mod", {"abcd"});
    ASSERT_TRUE(TextTools::SetChecksumHeader(right, TextTools::CheckSum(right)));
    const Lines rightLines = LinesOf(right);
    Buffer::Handle wrong = MakeSaved("Wrong.mod", {"(* Checksum:         12  -  x *)", "abcd"});
    // The right sum of "abcd" alone: 13 for the line and its one word. The header in front says 12
    // hexadecimal.
    const std::uint32_t wrongSum = 13 + 0x64636261;

    TextTools::ReportChecksum("Right.mod", false);
    TextTools::ReportChecksum("Wrong.mod", false);
    TextTools::ReportChecksum("Missing.mod", false);
    // The same name that is found above is passed as a directory here and must add nothing to the
    // list.
    TextTools::ReportChecksum("Right.mod", true); // a directory: skipped

    // A matching sum is passed over in silence, so the list has two lines for four calls.
    EXPECT_EQ(List(),
              (Lines{"'Wrong.mod' - CheckSum:" + Hex(wrongSum, 9) + ";  previous:" + Hex(0x12, 9),
                     "'Missing.mod' - CheckSum:  buffer not found."}));
    // The buffer with the right sum keeps its header, date included. The one with the wrong sum
    // gets a new header and is left modified, so that it can be stored.
    EXPECT_EQ(LinesOf(right), rightLines);
    EXPECT_EQ(TextTools::StoredChecksum(wrong), wrongSum);
    EXPECT_TRUE(TextLines::IsModified(wrong));
}

TEST_F(TextToolsTest, CheckSumDirectoryReportsEachFileOfTheChosenFolder) {
    TestSupport::TempFolder folder;
    ASSERT_TRUE(folder.Write("Known.mod", "abcd\r\n"));
    ASSERT_TRUE(folder.Write("Unknown.mod", "x\r\n"));
    // CreateDirectoryA returns nonzero on success, which is turned into the expected 0 here. The
    // subfolder has no line in the expected list, so directories are skipped.
    ASSERT_EQ(0, CreateDirectoryA(folder.File("subfolder").c_str(), nullptr) ? 0 : 1);
    Make("Known.mod", {"abcd"});
    // The file directory is global; its former value is copied before the test folder takes its
    // place.
    char saved[sizeof Files::CurrentDirectory];
    Strings::Assign(saved, Files::CurrentDirectory);
    Strings::Assign(Files::CurrentDirectory, Text(folder.Path()));
    BoxAnswer choose = TestSupport::PressButton("Save");
    choose.fields = {{0x47c, "Select a path"}};
    {
        ModalAnswerer answerer(std::vector<BoxAnswer>{choose});
        TextTools::CheckSumDirectory();
        ASSERT_EQ(answerer.Count(), 1);
        EXPECT_EQ(answerer.Caption(), "Set file directory:");
    }
    EXPECT_EQ(std::string(Files::CurrentDirectory), folder.Path());
    // The list is fetched and the former directory put back before the comparison.
    Lines listed = List();
    Files::SetDirectory(saved);
    // "Unknown.mod" exists as a file and is still reported as not found: the folder supplies the
    // names, the sums come from the buffers. "Known.mod" has no header, so its previous sum is 0.
    EXPECT_EQ(listed,
              (Lines{"'Known.mod' - CheckSum:" + Hex(13 + 0x64636261, 9) + ";  previous:        0",
                     "'Unknown.mod' - CheckSum:  buffer not found."}));
}

// --- Storing modified buffers -----------------------------------------------------------------

TEST_F(TextToolsTest, ConfirmSaveAsksOnlyWhereThereIsSomethingToStore) {
    // The result is 1 where the buffer is to be stored, 2 where it is not, and 3 for Cancel. As 2
    // covers both "nothing to store" and the answer No, answeredNo tells the two apart.
    struct Case {
        const char* what;
        bool modified;
        bool checksum;
        bool rightSum;
        bool ask;
        const char* button; // nullptr: no question
        std::int32_t result;
        const char* question;
        bool answeredNo;
        bool headerWritten;
    };
    // A wrong sum calls for a question even when the buffer is unmodified, but only if checksums
    // are asked for. The header is written only where the result is 1 and checksums are on; after
    // Cancel it stays as it was.
    const Case cases[] = {
        {"unmodified", false, false, true, true, nullptr, 2, "", false, false},
        {"unmodified, right sum", false, true, true, true, nullptr, 2, "", false, false},
        {"unmodified, wrong sum", false, true, false, true, "Yes", 1,
         "Save file (wrong checksum):\r\"C:\\m.mod\" ?", false, true},
        {"modified, Yes", true, false, true, true, "Yes", 1,
         "Save modified file :\r\"C:\\m.mod\" ?", false, false},
        {"modified, No", true, false, true, true, "No", 2, "Save modified file :\r\"C:\\m.mod\" ?",
         true, false},
        {"modified, Cancel", true, true, true, true, "Cancel", 3,
         "Save modified file :\r\"C:\\m.mod\" ?", false, false},
        {"modified, not asked", true, true, true, false, nullptr, 1, "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The header claims the sum 1, which is wrong for "abcd"; the cases with a right sum
        // replace it below.
        Buffer::Handle buffer = MakeSaved("m", {"(* Checksum:           1  -  x *)", "abcd"});
        if (c.rightSum) {
            ASSERT_TRUE(TextTools::SetChecksumHeader(buffer, TextTools::CheckSum(buffer)));
            // An old date in the header: one written again within the same second still shows.
            std::string dated = LinesOf(buffer)[0];
            // Everything up to and including the five characters of the separator is kept, so only
            // the date changes and the stored sum stays right.
            dated = dated.substr(0, dated.find("  -  ") + 5) + "01.01.1990  00:00:00 *)";
            ASSERT_TRUE(TextLines::SetLine(buffer, 1, Text(dated)));
        }
        const std::string header = LinesOf(buffer)[0];
        // The flag is set after the header work, because writing a header marks the buffer as
        // modified and would spoil the unmodified cases.
        TextLines::SetModified(buffer, c.modified);
        bool answeredNo = false;
        // Where no question is expected, Cancel is ready for one that comes up all the same; the
        // count then shows it.
        ModalAnswerer answerer(c.button != nullptr ? c.button : "Cancel");
        EXPECT_EQ(TextTools::ConfirmSave(buffer, c.ask, c.checksum, "C:\\m.mod", answeredNo),
                  c.result);
        EXPECT_EQ(answerer.Count(), c.button != nullptr ? 1 : 0);
        if (c.button != nullptr) {
            EXPECT_EQ(answerer.Text(), c.question);
            EXPECT_EQ(answerer.Snapshots()[0].buttons,
                      (std::vector<std::string>{"Yes", "No", "Cancel"}));
            EXPECT_EQ(answerer.Snapshots()[0].defaultButton, "Yes");
        }
        EXPECT_EQ(answeredNo, c.answeredNo);
        // Compares the whole header line, so a new date counts as written even if the sum is the
        // same.
        EXPECT_EQ(LinesOf(buffer)[0] != header, c.headerWritten);
        Buffer::Delete(buffer);
    }
}

// The question's buttons answer their letters, as a Windows question's do; the button named
// after the key is what would answer when the key did nothing.
TEST_F(TextToolsTest, ConfirmSaveAnswersTheButtonsLetters) {
    struct Case {
        const char* typed;
        const char* otherwise;
        std::int32_t result;
    };
    // In each case the button's result differs from the key's: for "n" the key must lead to 2,
    // while the button Yes would lead to 1. Lower and upper case are both tried.
    const Case cases[] = {{"y", "Cancel", 1}, {"n", "Yes", 2}, {"N", "Cancel", 2}, {"c", "Yes", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Buffer::Handle buffer = MakeSaved("k", {"abcd"});
        TextLines::SetModified(buffer, true);
        BoxAnswer answer = TestSupport::PressButton(c.otherwise);
        answer.typed = c.typed;
        bool answeredNo = false;
        ModalAnswerer answerer({answer});
        EXPECT_EQ(TextTools::ConfirmSave(buffer, true, false, "k", answeredNo), c.result);
        EXPECT_EQ(answerer.Count(), 1);
        Buffer::Delete(buffer);
    }
}

// Each test gets a fixture object of its own and with it a fresh temporary folder, so files stored
// by one test cannot be seen by the next.
class StoreModified : public TextToolsTest {
  protected:
    // A Text buffer of the current directory whose file lies in the temporary folder.
    Buffer::Handle MakeFiled(const std::string& name, const Lines& lines, bool modified) {
        Buffer::Handle buffer = Make(name, lines);
        // The path names the folder alone; the file name is the buffer's own name, as the
        // questions and the stored files show.
        Buffer::SetPath(buffer, Text(folder.Path()));
        TextLines::SetModified(buffer, modified);
        return buffer;
    }
    std::string Question(const std::string& name) const {
        return "Save modified file :\r\"" + folder.File(name) + "\" ?";
    }
    TestSupport::TempFolder folder;
};

// The three answers meet the modified buffers in the order of their names; "b.txt" is unmodified
// and uses up none of them.
TEST_F(StoreModified, StoresEachModifiedBufferThatIsAnsweredYes) {
    Buffer::Handle a = MakeFiled("a.txt", {"one", "two"}, true);
    Buffer::Handle b = MakeFiled("b.txt", {"unchanged"}, false);
    Buffer::Handle c = MakeFiled("c.txt", {"three"}, true);
    Buffer::Handle d = MakeFiled("d.txt", {"kept back"}, true);
    ASSERT_EQ(TextTools::CountModifiedBuffers(), 3);
    ModalAnswerer answerer({"Yes", "Yes", "No"});
    // The result is the number of failed stores, so 0 here although one buffer was held back by
    // No.
    EXPECT_EQ(TextTools::StoreModifiedBuffers(), 0);
    EXPECT_EQ(answerer.Texts(),
              (std::vector<std::string>{Question("a.txt"), Question("c.txt"), Question("d.txt")}));
    EXPECT_EQ(folder.Read("a.txt"), "one\r\ntwo\r\n");
    EXPECT_EQ(folder.Read("c.txt"), "three\r\n");
    EXPECT_FALSE(folder.Exists("b.txt"));
    EXPECT_FALSE(folder.Exists("d.txt"));
    EXPECT_FALSE(TextLines::IsModified(a));
    EXPECT_FALSE(TextLines::IsModified(c));
    // Storing clears the modified flag, a No leaves it set. That is why one buffer is still
    // counted at the end.
    EXPECT_TRUE(TextLines::IsModified(d));
    EXPECT_FALSE(TextLines::IsModified(b));
    // Successful stores are not listed by name: the list has only a blank line, and the message
    // line keeps the last file stored.
    EXPECT_EQ(List(), Lines{""});
    EXPECT_EQ(Message(), "store " + folder.File("c.txt"));
    EXPECT_EQ(TextTools::CountModifiedBuffers(), 1);
}

TEST_F(StoreModified, CancelAtTheFirstQuestionStoresNothing) {
    MakeFiled("a.txt", {"one"}, true);
    MakeFiled("b.txt", {"two"}, true);
    ModalAnswerer answerer("Cancel");
    // -1 tells a cancel from a count of failures. The second buffer is not asked about any more.
    EXPECT_EQ(TextTools::StoreModifiedBuffers(), -1);
    EXPECT_EQ(answerer.Count(), 1);
    EXPECT_FALSE(folder.Exists("a.txt"));
    EXPECT_FALSE(folder.Exists("b.txt"));
    EXPECT_EQ(TextTools::CountModifiedBuffers(), 2);
}

TEST_F(StoreModified, AFailedStoreIsListedAndCountedAndTheOthersGoOn) {
    Buffer::Handle lost = Make("lost.txt", {"x"});
    // The folder does not exist, so opening the file for writing must fail.
    const std::string missing = folder.File("no such folder\\");
    Buffer::SetPath(lost, Text(missing));
    MakeFiled("b.txt", {"two"}, true);
    ModalAnswerer answerer("Yes");
    EXPECT_EQ(TextTools::StoreModifiedBuffers(), 1);
    // Both questions are asked although one store fails, and the other file is written in full.
    EXPECT_EQ(answerer.Count(), 2);
    EXPECT_EQ(folder.Read("b.txt"), "two\r\n");
    Lines listed = List();
    ASSERT_EQ(listed.size(), 2u);
    char error[40];
    // The expected reason is taken from the function that turns error numbers into text, so the
    // test does not repeat its wording.
    FileUtil::FileErrorText(-3, error);
    EXPECT_EQ(listed[1], "store " + missing + "lost.txt - FAILED: " + error);
    // A failed store must leave the buffer modified, or its text would no longer be offered for
    // storing.
    EXPECT_TRUE(TextLines::IsModified(lost));
}

TEST_F(StoreModified, CancelAfterAFailureReportsTheFailure) {
    // The name "a.txt" makes the failing buffer the first one asked about, so its store has failed
    // by the time Cancel is pressed. The result is then the count 1 and not -1.
    Buffer::Handle lost = Make("a.txt", {"x"});
    Buffer::SetPath(lost, Text(folder.File("no such folder\\")));
    MakeFiled("b.txt", {"two"}, true);
    ModalAnswerer answerer({"Yes", "Cancel"});
    EXPECT_EQ(TextTools::StoreModifiedBuffers(), 1);
    EXPECT_FALSE(folder.Exists("b.txt"));
}

// "one" and "two" count, since a buffer just filled is modified. "saved" has its flag cleared,
// "block" is of another kind, and "inner" is a modified text of a subdirectory.
TEST_F(TextToolsTest, CountModifiedBuffersCountsTheCurrentDirectorysTextBuffersOnly) {
    Make("one", {"x"});
    MakeSaved("saved", {"x"});
    Make("two", {"y"});
    Buffer::Create("/ShellTest/User/block", Buffer::Block);
    DeleteAfterTest("/ShellTest/User/block");
    Buffer::Create("/ShellTest/User/dir", Buffer::Directory);
    const std::string inner = "/ShellTest/User/dir/inner";
    TextLines::AppendLine(Buffer::Create(Text(inner), Buffer::Text), "z");
    DeleteAfterTest(inner);
    DeleteAfterTest("/ShellTest/User/dir");
    EXPECT_EQ(TextTools::CountModifiedBuffers(), 2);
}

// --- TABs and marks ---------------------------------------------------------------------------

TEST_F(TextToolsTest, StripTabsFillsToTheNextStop) {
    struct Case {
        std::int32_t width;
        std::string line;
        Lines stripped;
        bool tooLong;
    };
    const std::string x250(250, 'x');
    const std::string x300(300, 'x');
    // With c characters in front of it, a TAB becomes width - c % width blanks. For width 4, "ab"
    // is followed by two and "abcd" by four. After 250 characters the first TAB adds two and the
    // second four, which makes 256, and "z" moves to a new line.
    const Case cases[] = {
        {4, "ab\tc", {"ab  c"}, false},  // a TAB at column 3
        {4, "abc\td", {"abc d"}, false}, // at column 4
        {4, "abcd\te", {"abcd    e"}, false},
        {4, "a\t\tb", {"a       b"}, false},
        {4, "\t", {"    "}, false},
        {8, "x\ty", {"x       y"}, false},
        {1, "a\tb", {"a b"}, false},
        // A width below 1 counts as 1.
        {0, "a\t\tb", {"a  b"}, false},
        {-3, "\tb", {" b"}, false},
        // Past the line's room the rest goes on on a new line, aloud; a longer line stays whole.
        {4, x250 + "\t\tz", {x250 + "      ", "z"}, true},
        {4, x300 + "\tz", {x300 + "    z"}, false},
    };
    const std::int32_t formerWidth = KC::TabWidth;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        KC::TabWidth = c.width;
        // A line without a TAB stands before the tested one and a line with a TAB after it. The
        // latter shows that the work goes on properly even when the tested line has been split in
        // two.
        Buffer::Handle buffer = Make("tabs", {"no tab", c.line, "\tlast"});
        Edit(buffer, 1, 1);
        TextTools::StripTabs();
        // The leading TAB of the last line fills a whole stop, which is one blank for widths below
        // 1.
        const std::string last = std::string(static_cast<std::size_t>(std::max(c.width, 1)), ' ');
        Lines expected = {"no tab"};
        expected.insert(expected.end(), c.stripped.begin(), c.stripped.end());
        expected.push_back(last + "last");
        EXPECT_EQ(LinesOf(buffer), expected);
        // The one added is the TAB of the last line.
        const int tabs = static_cast<int>(std::count(c.line.begin(), c.line.end(), '\t')) + 1;
        EXPECT_EQ(Message(),
                  "TABs stripped: " + std::to_string(tabs) + (c.tooLong ? ". Line too long" : ""));
        // Editing moves to the command buffer first, so that the buffer deleted next is not the
        // one being edited.
        EditBuffers::EditBuffer(ShellGlobals::CommandBuffer, false, false, false);
        Buffer::Delete(buffer);
    }
    KC::TabWidth = formerWidth;
}

// Strip TABs, Strip Marks and Replace All cannot be undone: a pending undo would take back
// text at places the command changed, so each ends it ("Can't Undo").
TEST_F(TextToolsTest, TheWholeBufferCommandsEndAPendingUndo) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambda for Replace All captures nothing
        // and converts to one.
        void (*command)();
        std::string changed;
    };
    const Case cases[] = {
        {"Strip TABs", TextTools::StripTabs, "a  bzz \xb0"},
        {"Strip Marks", TextTools::StripMarks, "a\tbzz"},
        {"Replace All",
         [] {
             ModalAnswerer answerer({Typed({{FirstField, "zz"}, {SecondField, "yy"}}, "OK")});
             TextTools::ReplaceAllCommand();
         },
         "a\tbyy \xb0"},
    };
    const std::int32_t formerWidth = KC::TabWidth;
    // With three columns to a stop, the TAB after "a" becomes two blanks, as the first case
    // expects.
    KC::TabWidth = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Buffer::Handle buffer = Make("undone", {"a\tb \xb0"});
        Edit(buffer, 1, 4);
        // The typed text goes in between "b" and the blank, so each command has something to
        // change in the same line where the undo is pending.
        KC::InsertChar('z', 2); // a pending Typing undo of (1, 4) to (1, 6)
        ASSERT_EQ(LinesOf(buffer), Lines{"a\tbzz \xb0"});
        c.command();
        EXPECT_EQ(EditUndo::UndoKind, EditUndo::None);
        // With no undo pending this call must change nothing, so the text checked next is just
        // what the command made of it.
        EditUndo::Undo();
        EXPECT_EQ(LinesOf(buffer), Lines{c.changed});
        EditBuffers::EditBuffer(ShellGlobals::CommandBuffer, false, false, false);
        Buffer::Delete(buffer);
    }
    KC::TabWidth = formerWidth;
}

TEST_F(TextToolsTest, StripMarksRemovesMarksTrailingBlanksAndTheBlankBeforeAFinalSemicolon) {
    struct Case {
        Lines lines;
        Lines stripped;
        std::string message; // "": none shown
    };
    // The first literal is broken before "b", because "b" is a hexadecimal digit and would be read
    // as part of the escape. A blank before a final semicolon goes only from lines longer than
    // three characters: "ab ;" shrinks, "a ;" stays. In the last case the mark goes first, then
    // the blanks at the end, then one of the two blanks before the semicolon.
    const Case cases[] = {
        {{"a\xa2"
          "b\xa3\xa4\xa5\xa6\xaa\xb0\xbb\xbc\xc1",
          "plain"},
         {"ab", "plain"},
         "10 marks removed."},
        {{"keep \xa1\xa7\xc0 these"}, {"keep \xa1\xa7\xc0 these"}, "StripMarks - no marks found."},
        {{"x := 1 ;", "trailing   ", "a ;", " ;", "ab ;"},
         {"x := 1;", "trailing", "a ;", " ;", "ab;"},
         ""},
        {{"mark \xb0 ;  "}, {"mark ;"}, "1 marks removed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines[0]);
        Buffer::Handle buffer = Make("marks", c.lines);
        Edit(buffer, 1, 1);
        // Clears what making and editing the buffer may have shown, so that an empty message means
        // that the command itself showed none. That is expected where blanks were removed but no
        // marks.
        EditView::ClearMessage();
        TextTools::StripMarks();
        EXPECT_EQ(LinesOf(buffer), c.stripped);
        EXPECT_EQ(Message(), c.message);
        EditBuffers::EditBuffer(ShellGlobals::CommandBuffer, false, false, false);
        Buffer::Delete(buffer);
    }
}

} // namespace
