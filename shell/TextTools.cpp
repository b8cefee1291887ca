// The text tools on whole Text buffers: Find All and Replace All over the current directory,
// module-source checksums, storing and counting modified buffers, TAB and mark stripping, and
// the print commands of the Shell's File menu.
#include "shell/TextTools.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/BufferStore.h"
#include "runtime/Clock.h"
#include "runtime/FileSelect.h"
#include "runtime/FileUtil.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "runtime/TextNumber.h"
#include "shell/Clipboard.h"
#include "shell/EditBuffers.h"
#include "shell/EditUndo.h"
#include "shell/EditView.h"
#include "shell/KeypadCommands.h"
#include "shell/Print.h"
#include "shell/ShellCommands.h"
#include "shell/ShellStart.h"
#include "toolkit/Alerts.h"
#include "toolkit/Cursor.h"
#include "toolkit/InOut.h"
#include "toolkit/Settings.h"

namespace TextTools {

namespace {

bool initialised = false;

constexpr std::int32_t LineSize = EditBuffers::LineSize;
// Recognising a header needs the blank after the colon. HeaderWord, used for writing one, ends at
// the colon because the padding of the number supplies that blank.
constexpr char HeaderStart[] = "(* Checksum: ";
constexpr char HeaderWord[] = "(* Checksum:";
// The length of HeaderWord without its NUL, and so the offset where StoredChecksum starts to read
// the number. It must change together with HeaderWord.
constexpr std::int32_t HeaderWordLength = 12;
constexpr char Tab = '\t';

// The running StoreModifiedBuffers.
bool cancelled = false;
// Grows together with failedStores, one for each store that returned an error. A store the user
// declined sets cancelled instead and is not counted here.
std::int32_t failures = 0;
std::vector<StoreFailure> failedStores;

std::int32_t modifiedCount = 0;

// A line of the running Replace All went on on new lines past a line's room.
bool LinesSplit = false;

// True only for a Text buffer that has its data record. SearchBuffer relies on this, since it uses
// the data pointer as a line table without a further test.
bool HoldsText(Buffer::Handle buffer) {
    Buffer::Kind kind = Buffer::Block;
    void* data = nullptr;
    std::int32_t size = 0;
    Buffer::GetData(buffer, kind, data, size);
    return kind == Buffer::Text && data != nullptr;
}

// Line n as the editor edits it: at most 255 characters and a NUL.
void ReadLine(Buffer::Handle buffer, std::int32_t n, char (&line)[LineSize]) {
    TextLines::GetLine(buffer, n, line);
    // Puts an end in the last place even when the line fills the whole array, so callers can run
    // to the NUL without a bound of their own.
    line[LineSize - 1] = '\0';
}

bool IsMark(char ch) {
    // The cast matters where char is signed: codes above 127 would be negative there and match
    // none of the cases.
    switch (static_cast<unsigned char>(ch)) {
    case 162:
    case 163:
    case 164:
    case 165:
    case 166:
    case 170:
    case 176:
    case 187:
    case 188:
    case 193:
        return true;
    default:
        return false;
    }
}

// A Text buffer that a window shows (its own or the Shell window) is drawn again.
void RedrawIfShown(Buffer::Handle buffer) {
    if (HoldsText(buffer) &&
        (buffer == EditBuffers::ShellBuffer || EditBuffers::HasOwnWindow(buffer))) {
        EditBuffers::ShowBuffer(buffer, false);
    }
}

void CountIfModified(Buffer::Handle buffer) {
    // The kind is tested first, so the modified flag is asked only of Text buffers.
    if (Buffer::GetKind(buffer) == Buffer::Text && TextLines::IsModified(buffer)) {
        ++modifiedCount;
    }
}

} // namespace

char SearchText[256];
char ReplaceText[256];
// Must be the length of SearchText whenever SearchBuffer or FindText runs, as both use it without
// measuring the text again.
std::int32_t SearchLength = 0;
bool Replacing = false;
// Counts buffers, not hits: SearchBuffer raises it at the first hit in a buffer.
std::int32_t FoundCount = 0;

// --- Find All and Replace All ---------------------------------------------------------------

void FindAllCommand() {
    FindOrReplaceAll(false);
}

void ReplaceAllCommand() {
    FindOrReplaceAll(true);
}

void FindOrReplaceAll(bool replace) {
    // Comes before the paste buffer is read below, so that text from the clipboard can be offered
    // as the replacement.
    Clipboard::ClipboardToPasteBuffer();
    EditView::ClearMessage();
    FoundCount = 0;
    LinesSplit = false;
    Replacing = replace;
    Strings::Assign(SearchText, KeypadCommands::SearchString);
    Strings::Clear(ReplaceText);
    TextLines::GetLine(Buffer::Find(KeypadCommands::PasteBufferName), 1, ReplaceText);
    ReplaceText[LineSize - 1] = '\0';
    bool answered = replace ? Alerts::AskTwoStrings("Replace All:", SearchText, "by:", ReplaceText)
                            : Alerts::AskString("Search for:", SearchText);
    SearchText[LineSize - 1] = '\0';
    ReplaceText[LineSize - 1] = '\0';
    // Measured after the forced NULs, because SearchBuffer and FindText trust this length.
    SearchLength = Strings::Length(SearchText);
    if (!answered || SearchLength == 0) {
        return;
    }
    Strings::Assign(KeypadCommands::SearchString, SearchText);
    if (replace) {
        // Done before any line is changed: if the paste buffer cannot be had, the command ends
        // here with no buffer searched and the busy cursor not yet shown.
        Buffer::Handle paste = Buffer::Create(KeypadCommands::PasteBufferName, Buffer::Text);
        if (paste == nullptr) {
            Alerts::NoteAlert("PasteBuffer = NIL!");
            return;
        }
        TextLines::AppendLine(paste, ReplaceText);
        Clipboard::PasteBufferToClipboard();
    }
    // From here to the end there is no early return, so the cursor kind saved here is put back on
    // every path.
    const std::int32_t cursorKind = Cursor::CursorKind();
    Cursor::AnimateBusy();
    char header[80];
    Strings::Assign(header, FromCString(replace ? "Replace All '" : "Find All '"));
    Strings::Append(header, SearchText);
    if (replace) {
        Strings::Append(header, "' with '");
        Strings::Append(header, ReplaceText);
    }
    Strings::Append(header, "':");
    ShellStart::WriteList(header);
    Buffer::ForEachEntry(Buffer::CurrentDir(), SearchBuffer);
    // Every window of a changed buffer shows the new text. Not undoable, as StripTabs.
    if (replace && FoundCount > 0) {
        EditUndo::ResetUndo();
        Buffer::ForEachEntry(Buffer::CurrentDir(), RedrawIfShown);
    }
    char summary[80];
    Strings::Assign(
        summary, FromCString(replace ? "Search string replaced in " : "Search string found in "));
    NumberText::AppendInt(FoundCount, summary, 0);
    Strings::Append(summary, " module(s).");
    ShellStart::ListMessage(summary);
    if (LinesSplit) {
        KeypadCommands::LineTooLong();
    }
    Cursor::SetCursorKind(cursorKind);
}

// Returns a hit only if the whole search text matches. Single characters are tested until the
// address is a multiple of 8, then whole words. An empty search text gives -1, since the scan ends
// at the line's NUL.
std::int32_t FindText(const char* line, std::int32_t from) {
    const char first = SearchText[0];
    std::int32_t at = from;
    // A candidate: the line's end (no hit) or the first character, where the rest is compared.
    auto hitAt = [line, first](std::int32_t place, bool& ended) {
        ended = line[place] == '\0';
        if (ended || line[place] != first) {
            return false;
        }
        // The first character has already been compared, so the count starts at 1. A NUL in the
        // line differs from every character of the search text, so a match that would run past the
        // line's end stops there.
        std::int32_t i = 1;
        while (i < SearchLength && line[place + i] == SearchText[i]) {
            ++i;
        }
        return i == SearchLength;
    };
    bool ended = false;
    // Takes at most seven steps; an address that is 5 past a multiple of 8 takes three. It is line
    // + at that gets aligned, not at. An aligned word cannot cross a memory page, which is what
    // allows the loads below to read past the NUL.
    for (; reinterpret_cast<std::uintptr_t>(line + at) % 8 != 0; ++at) {
        if (hitAt(at, ended)) {
            return at;
        }
        if (ended) {
            return -1;
        }
    }
    // Eight characters at a time: a word is looked at byte by byte only where it holds a NUL or
    // the first character (the lowest flagged byte is exact; any above it are checked).
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    constexpr std::uint64_t Highs = 0x8080808080808080u;
    // Repeats the first character in all eight bytes. The XOR with a word then gives a zero byte
    // wherever that character stands, so the same zero-byte test finds both it and the NUL.
    const std::uint64_t pattern = Ones * static_cast<unsigned char>(first);
    for (;; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, line + at, sizeof word);
        const std::uint64_t other = word ^ pattern;
        // Sets the top bit of each zero byte, but the subtraction can borrow into the next byte.
        // Searching for "a" (0x61), the text "a`" also flags the "`" (0x60), since 0x60 XOR 0x61
        // is 1. The call of hitAt rejects such a place.
        std::uint64_t flags = (((word - Ones) & ~word) | ((other - Ones) & ~other)) & Highs;
        while (flags != 0) {
            // Each flag is bit 7 of its byte, so bit 23 divided by 8 gives byte 2. This takes the
            // lowest byte of the word as the first character, which holds on a little-endian
            // machine.
            const std::int32_t place = at + std::countr_zero(flags) / 8;
            if (hitAt(place, ended)) {
                return place;
            }
            if (ended) {
                return -1;
            }
            // Clears the lowest flag and moves on to the next candidate in the same word.
            flags &= flags - 1;
        }
    }
}

// Runs once per directory entry. The first hit writes the buffer's name to the List as a heading,
// and a line with several hits is listed once for each.
void SearchBuffer(Buffer::Handle buffer) {
    if (!HoldsText(buffer) || SearchLength == 0) {
        return;
    }
    // Lines are searched where they lie; only a line with a hit is copied to be changed.
    const std::int32_t step = Replacing ? Strings::Length(ReplaceText) : SearchLength;
    std::int32_t hits = 0;
    Buffer::Kind kind = Buffer::Text;
    void* data = nullptr;
    std::int32_t size = 0;
    Buffer::GetData(buffer, kind, data, size);
    const auto* table = static_cast<const TextLines::LineTable*>(data);
    // The count is read again on each pass because a replacement may add lines to the table.
    for (std::int32_t n = 1; n <= table->used; ++n) {
        // The table's record stays where it is while lines are replaced and added.
        const char* text = table->lines[n - 1];
        if (text == nullptr) {
            continue;
        }
        std::int32_t at = FindText(text, 0);
        if (at < 0) {
            continue;
        }
        std::string line(text);
        // A line already longer than a line's room stays one line.
        const bool whole = EditBuffers::LongerThanALine(line);
        bool changed = false;
        while (at >= 0) {
            ++hits;
            if (hits == 1) {
                char name[40];
                Buffer::GetFullName(buffer, name);
                ShellStart::WriteList(name);
                ++FoundCount;
            }
            if (hits <= ListedHits) {
                ShellStart::WriteListInt("   line: ", n);
            } else if (hits == ListedHits + 1) {
                ShellStart::WriteList("   and more... ");
                // The 20th hit ends a Find in this buffer, as nothing more would be listed. A
                // Replace goes on silently, since the remaining hits must still be changed.
                if (!Replacing) {
                    return;
                }
            }
            if (Replacing) {
                line.replace(static_cast<std::size_t>(at), static_cast<std::size_t>(SearchLength),
                             ReplaceText);
                // FindText reads on to the end of the word that holds the NUL.
                line.reserve(line.size() + 8);
                changed = true;
            }
            // The new place may equal the length: replacing "c" by "dd" in "abc" gives "abdd" and
            // place 4, where FindText meets the NUL and returns -1. With an empty replacement the
            // search resumes where the hit began, so deleting "ab" from "aabb" leaves "ab", whose
            // start lies before that place.
            at = static_cast<std::size_t>(at + step) <= line.size()
                     ? FindText(line.c_str(), at + step)
                     : -1;
        }
        if (changed) {
            // The line goes back once, after all its hits. The lines it was continued on are then
            // skipped, because their text has been searched already.
            std::int32_t added = EditBuffers::PutJoinedLine(buffer, n, line, whole);
            LinesSplit = LinesSplit || added > 0;
            n += added;
        }
    }
}

// --- Checksums --------------------------------------------------------------------------------

bool IsChecksumHeader(Buffer::Handle buffer) {
    const char* first = TextLines::LineText(buffer, 1);
    // The minimum length also ensures that reading at offset 12 starts inside the line.
    return first != nullptr && std::strlen(first) >= 15 &&
           std::strncmp(first, HeaderStart, sizeof HeaderStart - 1) == 0;
}

std::uint32_t StoredChecksum(Buffer::Handle buffer) {
    if (!IsChecksumHeader(buffer)) {
        return 0;
    }
    const char* first = TextLines::LineText(buffer, 1);
    // Takes the 12 characters after the colon, which are the 11 columns SetChecksumHeader writes
    // and one blank behind them. The zeroed 13th place keeps the field terminated. Leading blanks
    // are dropped and the text is cut at the next blank, leaving the digits alone.
    char field[13] = {};
    std::strncpy(field, first + HeaderWordLength, 12);
    Strings::StripLeading(field, ' ');
    char* blank = std::strchr(field, ' ');
    if (blank != nullptr) {
        *blank = '\0';
    }
    std::uint32_t value = 0;
    TextNumber::StrToHex(field, value);
    return value;
}

std::uint32_t CheckSum(Buffer::Handle buffer) {
    if (buffer == nullptr) {
        ShellStart::ListMessage("CheckSum - Input buffer not found.");
        return 0;
    }
    if (Buffer::GetKind(buffer) != Buffer::Text) {
        ShellStart::ListMessage("CheckSum - Cannot process this type of buffer.");
        return 0;
    }
    std::uint32_t sum = 0;
    const std::int32_t count = TextLines::LineCount(buffer);
    // A header is left out, so writing or replacing one does not alter the sum it records.
    for (std::int32_t n = IsChecksumHeader(buffer) ? 2 : 1; n <= count; ++n) {
        // Added for a line without text too, so empty lines count in the sum.
        sum += 13;
        const char* text = TextLines::LineText(buffer, n);
        if (text == nullptr) {
            continue;
        }
        const std::size_t length = std::min<std::size_t>(std::strlen(text), LineSize + 1);
        const auto* bytes = reinterpret_cast<const unsigned char*>(text);
        // "ABCDE" adds 0x44434241 for its first four bytes and nothing for the "E"; with the 13
        // the line gives 0x4443424E. Putting the word together byte by byte gives the same sum on
        // any machine, and overflow wraps modulo 2^32.
        for (std::size_t i = 0; i + 4 <= length; i += 4) {
            sum += static_cast<std::uint32_t>(bytes[i]) |
                   static_cast<std::uint32_t>(bytes[i + 1]) << 8 |
                   static_cast<std::uint32_t>(bytes[i + 2]) << 16 |
                   static_cast<std::uint32_t>(bytes[i + 3]) << 24;
        }
    }
    return sum;
}

bool SetChecksumHeader(Buffer::Handle buffer, std::uint32_t sum) {
    if (IsChecksumHeader(buffer)) {
        TextLines::DeleteLines(buffer, 1, 1);
    }
    if (!TextLines::InsertLines(buffer, 1, 1)) {
        return false;
    }
    char header[160];
    Strings::Assign(header, HeaderWord);
    // A 32-bit sum has at most eight hexadecimal digits, so 11 columns leave at least three blanks
    // after the colon. IsChecksumHeader needs the first of them to recognise the line.
    NumberText::AppendHex(sum, header, 11);
    Strings::Append(header, "  -  ");
    char date[40];
    Clock::DateText(Clock::Now(), date, true, true);
    Strings::Append(header, date);
    Strings::Append(header, " *)");
    TextLines::SetLine(buffer, 1, header);
    TextLines::SetModified(buffer, true);
    return true;
}

void ReportChecksum(ConstCharArray name, bool isDirectory) {
    if (isDirectory) {
        return;
    }
    char text[ShellStart::ListLineLength];
    Strings::Assign(text, "'");
    Strings::Append(text, name);
    Strings::Append(text, "' - CheckSum:");
    Buffer::Handle buffer = Buffer::Find(name);
    if (buffer == nullptr) {
        Strings::Append(text, "  buffer not found.");
        InOut::WriteStringLn(text);
        ShellStart::WriteList(text);
        return;
    }
    const std::uint32_t sum = CheckSum(buffer);
    NumberText::AppendHex(sum, text, 9);
    const std::uint32_t stored = StoredChecksum(buffer);
    // A buffer without a header has a stored sum of 0, so any other sum counts as changed and the
    // buffer gets its first header here.
    if (stored != sum) {
        Strings::Append(text, ";  previous:");
        NumberText::AppendHex(stored, text, 9);
        ShellStart::WriteList(text);
        SetChecksumHeader(buffer, sum);
    }
    InOut::WriteStringLn(text);
}

void CheckSumDirectory() {
    char folder[Buffer::PathSize] = "";
    // The chosen folder also becomes current, which the scan depends on: ReportChecksum receives
    // bare names and looks up buffers by them.
    if (!FileSelect::FileDialog(folder, "*.*",
                                FileSelect::ChooseDirectory | FileSelect::MakeCurrent,
                                "Set file directory:")) {
        return;
    }
    InOut::ClearOutput();
    FileUtil::ScanDirectory(ReportChecksum);
}

// --- Storing modified buffers -----------------------------------------------------------------

std::int32_t ConfirmSave(Buffer::Handle buffer, bool ask, bool checksum, ConstCharArray name,
                         bool& answeredNo) {
    const bool modified = TextLines::IsModified(buffer);
    std::uint32_t sum = 0;
    if (checksum) {
        const std::int32_t cursorKind = Cursor::CursorKind();
        Cursor::AnimateBusy();
        sum = CheckSum(buffer);
        Cursor::SetCursorKind(cursorKind);
        if (!modified && StoredChecksum(buffer) == sum) {
            // Returns without touching answeredNo, so the caller can tell a buffer that needs no
            // storing from one the user refused to store.
            return 2;
        }
    } else if (!modified) {
        return 2;
    }
    std::int32_t answer = 1;
    if (ask) {
        char question[400];
        Strings::Assign(question, FromCString(modified ? "Save modified file :"
                                                       : "Save file (wrong checksum):"));
        Strings::Append(question, Alerts::LineBreak);
        Strings::Append(question, "\"");
        Strings::Append(question, name);
        Strings::Append(question, "\" ?");
        // The buttons answer Y, N and C (and Alt with them), as a Windows question's do.
        answer = Alerts::Alert3(question, "&Yes", "&No", "&Cancel", 1);
    }
    if (answer == 1 && checksum) {
        SetChecksumHeader(buffer, sum);
    }
    if (answer == 2) {
        answeredNo = true;
    }
    return answer;
}

std::int32_t StoreModifiedBuffers() {
    failures = 0;
    failedStores.clear();
    cancelled = false;
    EditView::ClearMessage();
    ShellStart::WriteList("");
    Buffer::ForEachEntry(Buffer::CurrentDir(), StoreIfModified);
    Cursor::Arrow();
    // Failures outweigh a cancel: two failed stores followed by a cancel give 2, and a cancel
    // without failures gives -1. Declining a store inside StoreBufferText counts as a cancel too.
    return cancelled && failures == 0 ? -1 : failures;
}

const std::vector<StoreFailure>& StoreFailures() {
    return failedStores;
}

void StoreIfModified(Buffer::Handle buffer) {
    // The pass over the directory is not broken off after a cancel; the remaining entries are
    // called and return here.
    if (cancelled || !HoldsText(buffer) || !TextLines::IsModified(buffer)) {
        return;
    }
    char name[Buffer::PathSize + 1];
    EditBuffers::FilePathOf(buffer, CharArray(name, Buffer::PathSize - 1));
    bool answeredNo = false;
    switch (ConfirmSave(buffer, true, false, name, answeredNo)) {
    case 1: {
        char text[Buffer::PathSize + 64];
        Strings::Assign(text, "store ");
        Strings::Append(text, name);
        EditView::ShowMessage(text);
        const std::int32_t code = ShellCommands::StoreBufferText(buffer, name, false);
        if (code == ShellCommands::StoreDeclined) {
            // The user kept the file: the quit ends with the text still modified.
            Strings::Append(text, " - not stored");
            ShellStart::ListMessage(text);
            cancelled = true;
        } else if (code != 0) {
            char error[40];
            FileUtil::FileErrorText(code, error);
            Strings::Append(text, " - FAILED: ");
            Strings::Append(text, error);
            ShellStart::ListMessage(text);
            // Both texts are copied into strings, so the list stays valid after these local arrays
            // are gone, until the next StoreModifiedBuffers clears it.
            failedStores.push_back({name, error});
            ++failures;
        }
        break;
    }
    case 3:
        cancelled = true;
        break;
    default:
        break;
    }
}

std::int32_t CountModifiedBuffers() {
    modifiedCount = 0;
    Buffer::ForEachEntry(Buffer::CurrentDir(), CountIfModified);
    return modifiedCount;
}

// --- TABs and marks in the edited buffer -------------------------------------------------------

void StripTabs() {
    // Not undoable: a pending undo would take back text at places this changes.
    EditUndo::ResetUndo();
    EditView::ShowMessage("Stripping TABs... ");
    const std::int32_t cursorKind = Cursor::CursorKind();
    Cursor::AnimateBusy();
    Buffer::Handle buffer = EditBuffers::EditedBuffer;
    // A width of at least 1 keeps the remainder below from dividing by zero.
    const std::int32_t width = std::max(KeypadCommands::TabWidth, 1);
    std::int32_t tabs = 0;
    bool failed = false;
    bool split = false;
    // The line count is asked anew each time, since a line that grows too long adds lines below
    // it.
    for (std::int32_t n = 1; n <= TextLines::LineCount(buffer) && !failed; ++n) {
        const char* text = TextLines::LineText(buffer, n);
        if (text == nullptr || std::strchr(text, Tab) == nullptr) {
            continue;
        }
        std::string line;
        for (const char* p = text; *p != '\0'; ++p) {
            if (*p != Tab) {
                line += *p;
                continue;
            }
            ++tabs;
            // The column is taken from the expanded text, so earlier TABs in the line count at
            // full width. With width 8, a TAB at column 3 becomes 5 blanks, and one at column 8
            // becomes 8.
            const std::int32_t length = static_cast<std::int32_t>(line.size() % width);
            line.append(static_cast<std::size_t>(width - length), ' ');
        }
        // A line that grows past a line's room goes on on new lines, as a paste does; one
        // already longer stays whole.
        const bool whole = EditBuffers::LongerThanALine(text);
        if (whole || !EditBuffers::LongerThanALine(line)) {
            failed = !TextLines::SetLine(
                buffer, n, ConstCharArray(line.c_str(), static_cast<std::int32_t>(line.size())));
            continue;
        }
        std::int32_t at = n;
        const std::int32_t added = EditBuffers::PutJoinedLine(buffer, at, line, false);
        split = split || added > 0;
        // Goes on after the added lines, whose TABs are already expanded.
        n = at + added;
    }
    Cursor::SetCursorKind(cursorKind);
    if (failed) {
        EditView::ShowMessage("Error while stripping TABs!");
        return;
    }
    char message[60] = "TABs stripped: ";
    NumberText::AppendInt(tabs, message, 0);
    if (split) {
        KeypadCommands::LineTooLong();
        Strings::Append(message, ". Line too long");
    }
    EditView::ShowMessage(message);
    EditView::RedrawAll();
    EditView::UpdateView();
}

bool RemoveMarks(Buffer::Handle buffer, std::int32_t& marks, bool& changed) {
    marks = 0;
    changed = false;
    // Read once, because lines are only replaced here and none are added or deleted.
    const std::int32_t count = TextLines::LineCount(buffer);
    for (std::int32_t n = 1; n <= count; ++n) {
        char line[LineSize];
        ReadLine(buffer, n, line);
        // Starts as all NULs, so the text is terminated wherever the copying stops. It cannot
        // overflow, as it receives no more characters than the line has.
        char kept[LineSize] = {};
        std::int32_t length = 0;
        for (const char* p = line; *p != '\0'; ++p) {
            if (IsMark(*p)) {
                ++marks;
            } else {
                kept[length++] = *p;
            }
        }
        // Trailing blanks go before the test for " ;", so blanks or marks after the semicolon do
        // not hide it. "END ; " becomes "END ;" and then "END;", while "a ;" has only 3 characters
        // and stays.
        Strings::StripTrailing(kept, ' ');
        length = Strings::Length(kept);
        if (length > 3 && kept[length - 2] == ' ' && kept[length - 1] == ';') {
            Strings::Delete(kept, length - 2, 1);
        }
        // Compares the results instead of counting marks, so a line that only lost blanks is
        // stored as well and an unchanged line is not touched.
        if (std::strcmp(kept, line) == 0) {
            continue;
        }
        if (!TextLines::SetLine(buffer, n, kept)) {
            return false;
        }
        changed = true;
    }
    return true;
}

void StripMarks() {
    // Not undoable, as StripTabs.
    EditUndo::ResetUndo();
    std::int32_t marks = 0;
    bool changed = false;
    if (!RemoveMarks(EditBuffers::EditedBuffer, marks, changed)) {
        Alerts::NoteAlert("StripMarks - error: could not replace line.");
        // Lines before the one that failed may already be changed, so the view is drawn again here
        // too.
        EditView::RedrawAll();
    } else if (marks > 0) {
        EditView::RedrawAll();
        char message[40] = "";
        NumberText::AppendInt(marks, message, 0);
        Strings::Append(message, " marks removed.");
        EditView::ShowMessage(message);
    } else if (!changed) {
        EditView::ShowMessage("StripMarks - no marks found.");
    } else {
        // No marks were found, but blanks were removed: the view is drawn again without a message.
        EditView::RedrawAll();
    }
    EditView::UpdateView();
}

// --- Print commands of the File menu ---------------------------------------------------------

void PrintText(Buffer::Handle buffer) {
    // NIL is tested first, so no dialog appears without a buffer. Once AskPrintJob has succeeded,
    // each way out below must release the print job.
    if (buffer == nullptr || !Print::AskPrintJob()) {
        return;
    }
    if (!Print::MarginsConfirmed && !Print::MarginsDialog()) {
        Print::ReleasePrintJob();
        return;
    }
    const std::int32_t font = Settings::Prefs.printFont;
    const std::int32_t size = Settings::Prefs.printTextSize;
    // The selection belongs to the edited buffer alone, so any other buffer is printed whole even
    // while a range is selected.
    if (buffer == EditBuffers::EditedBuffer && EditBuffers::Editor.selectActive) {
        std::int32_t line1 = 0;
        std::int32_t col1 = 0;
        std::int32_t line2 = 0;
        std::int32_t col2 = 0;
        EditBuffers::GetSelection(line1, col1, line2, col2);
        Print::PrintRange(buffer, line1, col1, line2, col2, font, size);
    } else {
        Print::PrintBuffer(buffer, font, size);
    }
    Print::ReleasePrintJob();
}

void PrintCommand() {
    PrintText(EditBuffers::EditedBuffer);
}

void PageSetupCommand() {
    Print::PageSetup();
}

void PrintOptionsCommand() {
    Print::MarginsDialog();
}

void EmptyCommand() {}

void Init() {
    if (initialised) {
        return;
    }
    // Set before the other modules are initialised, so a call that comes back here during their
    // Init returns at once.
    initialised = true;
    Strings::Init();
    TextLines::Init();
    NumberText::Init();
    TextNumber::Init();
    Clock::Init();
    BufferStore::Init();
    FileUtil::Init();
    FileSelect::Init();
    Clipboard::Init();
    EditBuffers::Init();
    EditView::Init();
    KeypadCommands::Init();
    ShellStart::Init();
    Print::Init();
    Alerts::Init();
    Cursor::Init();
    InOut::Init();
    Settings::Init();
    // Leaves no search active: with a length of 0 SearchBuffer returns at once. State not cleared
    // here, such as LinesSplit, modifiedCount and failedStores, is reset at the start of the
    // command that uses it.
    Strings::Clear(SearchText);
    Strings::Clear(ReplaceText);
    FoundCount = 0;
    Replacing = false;
    SearchLength = 0;
    cancelled = false;
    failures = 0;
}

} // namespace TextTools
