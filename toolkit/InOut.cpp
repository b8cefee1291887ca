// Sequential text output to the Shell terminal or the Notebook, and sequential input.
#include "toolkit/InOut.h"

#include <algorithm>

#include "host/HostPorts.h"
#include "runtime/Clock.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "runtime/TextNumber.h"
#include "shell/ShellGlobals.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/LineEdit.h"
#include "toolkit/Notebook.h"
#include "toolkit/TerminalInput.h"

namespace InOut {

namespace {

// Text goes to the editor terminal or the notebook and, while Buffered is set, also collects in
// PendingLine until a line end moves it to the list buffer. Line ends are lazy: WriteLn marks a
// break as pending, and the next write carries it out on the terminal. Number writers build their
// field in a local array and hand it to WriteString, so they share this path. Number readers take
// a whole line through ReadString, convert it and leave success in Done. Init must run first, as
// it brings up the modules used here.
bool initialised = false;

constexpr char Separator[] = " (* ------------------------------------------------------------ *) ";
// Number fields are cut to what one text array holds with its NUL.
constexpr std::int32_t MaxField = 255;
// Characters of a line read for a number.
constexpr std::int32_t NumberLine = 80;

// Keeps the current host port across a write.
class PortKeeper {
  public:
    PortKeeper() { Host::GetPort(port); }
    // Setting the port again only when it changed spares the host's redraw of held-back lines.
    ~PortKeeper() {
        Host::PortRecord* now = nullptr;
        Host::GetPort(now);
        if (now != port) {
            Host::SetPort(port);
        }
    }
    // A copy would set the port a second time when it is destroyed, perhaps after another port had
    // rightly become current.
    PortKeeper(const PortKeeper&) = delete;
    PortKeeper& operator=(const PortKeeper&) = delete;

  private:
    Host::PortRecord* port = nullptr;
};

// Looked up afresh by each operation, so changing ToNotebook redirects the next write. The result
// can be null, and callers test for that.
ANSITerm::TermRec* OutputTerminal() {
    return ToNotebook ? Notebook::Terminal : ShellGlobals::EditorTerminal;
}

// The pending line becomes the last line of "/Shell/List" and is emptied.
void AppendPendingLine() {
    TextLines::AppendLine(ShellGlobals::ListBuffer, PendingLine);
    PendingLine[0] = '\0';
}

void CallBreakProc() {
    if (BreakProc != nullptr) {
        BreakProc();
    }
}

// Characters needed for the digits of `value` in the base.
std::int32_t DigitCount(std::uint32_t value, std::uint32_t base) {
    // Starts at one because zero still needs a digit. For 255 in base 16 one division leaves 15,
    // so the result is 2. The base must be at least 2 or the loop cannot finish.
    std::int32_t n = 1;
    while (value >= base) {
        value /= base;
        ++n;
    }
    return n;
}

std::int32_t FieldWidth(std::int32_t width) {
    // Only the upper end is limited: 300 becomes 255, while a negative width passes through
    // unchanged.
    return std::min(width, MaxField);
}

// `count` blanks (or the character given) at the start of an empty text.
void Fill(char (&text)[MaxField + 1], std::int32_t count, char ch = ' ') {
    // A negative count becomes zero and leaves an empty text, so callers may subtract widths
    // without checking the sign.
    count = std::clamp(count, 0, MaxField);
    std::fill(text, text + count, ch);
    text[count] = '\0';
}

// Waits for a character: keypad Enter, and with `echoMode` a double click, give a carriage
// return; update events call the break procedure; other events are skipped. 0 without an
// editor terminal.
char WaitChar(bool echoMode) {
    using namespace TerminalInput;
    ANSITerm::TermRec* term = ShellGlobals::EditorTerminal;
    if (term == nullptr) {
        return '\0';
    }
    for (;;) {
        if (echoMode) {
            ANSITerm::EnableCaret(term);
        }
        std::uint8_t code = KeyNone;
        char ch = '\0';
        ANSITerm::WaitKey(term, code, ch);
        if (code == KeyCharacter) {
            return ch;
        }
        if (code == KeyPadEnter || (echoMode && code == KeyDoubleMouse)) {
            return '\r';
        }
        // The wait goes on after an update event, so the break procedure can run many times before
        // one character is returned.
        if (code == KeyUpdate) {
            CallBreakProc();
        }
    }
}

// A line for a number, with Done set from the scanner's result.
std::int32_t Scanned(std::int32_t result) {
    // Only a positive result counts as success; zero and negative ones clear Done and still reach
    // the caller.
    Done = result > 0;
    return result;
}

} // namespace

bool Buffered = false;
char PendingLine[256] = "";
// True at the start, so the first text written begins on a fresh line.
bool LineBreakPending = true;
// Set by output, line ends and clearing, and reset by FlushOutput; it tells whether anything was
// put out since then.
bool Written = false;
bool ToNotebook = false;
BreakProcedure BreakProc = nullptr;
bool Done = false;

// --- Writing ----------------------------------------------------------------------------------

void WriteString(ConstCharArray text) {
    ANSITerm::TermRec* term = OutputTerminal();
    if (LineBreakPending) {
        EmitLineBreak();
    }
    if (Buffered) {
        // The list copy is kept even when there is no terminal to show the text.
        Strings::Append(CharArray(PendingLine, sizeof PendingLine - 1), text);
    }
    if (term != nullptr) {
        PortKeeper keeper;
        ANSITerm::WriteTerm(term, text);
        ANSITerm::FlushTerminal(term);
    }
    Written = true;
    // EmitLineBreak does not touch the flag, so it is cleared here; otherwise every later piece of
    // the same line would start a new one.
    LineBreakPending = false;
}

void WriteChar(char ch) {
    const char text[2] = {ch, '\0'};
    WriteString(text);
}

void WriteStringLn(ConstCharArray text) {
    WriteString(text);
    WriteLn();
}

void WriteLn() {
    if (Buffered) {
        AppendPendingLine();
    }
    // A break still pending means the line just ended is empty, so it is carried out now and
    // another is left pending. Writing a, two WriteLn calls and then b thus leaves one blank line
    // between them.
    if (LineBreakPending) {
        EmitLineBreak();
    }
    Written = true;
    LineBreakPending = true;
}

void EmitLineBreak() {
    ANSITerm::TermRec* term = OutputTerminal();
    if (term == nullptr) {
        return;
    }
    PortKeeper keeper;
    // The cursor is clamped to the scroll region's last line.
    ANSITerm::SetCursor(term, 32767, 1);
    ANSITerm::NewLine(term);
}

void FlushOutput() {
    // Unlike WriteLn, this skips an empty pending line, so flushing twice adds no blank line to
    // the list.
    if (Buffered && PendingLine[0] != '\0') {
        AppendPendingLine();
    }
    Written = false;
    LineBreakPending = true;
}

void ClearOutput() {
    if (Buffered) {
        // Appended even when empty, so the separator always stands on a line of its own.
        AppendPendingLine();
        TextLines::AppendLine(ShellGlobals::ListBuffer, Separator);
    }
    ANSITerm::TermRec* term = OutputTerminal();
    if (term != nullptr) {
        PortKeeper keeper;
        ANSITerm::ClearScreen(term);
    }
    Written = true;
    LineBreakPending = true;
}

void WriteBool(bool b) {
    // Both texts are five characters long, which keeps columns aligned.
    WriteString(b ? " TRUE" : "FALSE");
}

void WriteInt(std::int32_t i, std::int32_t width) {
    // Negating in unsigned arithmetic also works for the smallest value, -2147483648, whose
    // positive counterpart does not fit in 32 signed bits.
    std::uint32_t magnitude =
        i < 0 ? 0u - static_cast<std::uint32_t>(i) : static_cast<std::uint32_t>(i);
    std::int32_t own = DigitCount(magnitude, 10) + (i < 0 ? 1 : 0);
    char text[MaxField + 1] = "";
    // The field is widened to the number's own length, so a small width never cuts it: -42 with
    // width 0 gets 3 places, two digits and the sign.
    NumberText::AppendInt(i, text, FieldWidth(std::max(width, own)));
    WriteString(text);
}

void WriteCard(std::uint32_t c, std::int32_t width) {
    char text[MaxField + 1] = "";
    NumberText::AppendCard(c, text, FieldWidth(std::max(width, DigitCount(c, 10))));
    WriteString(text);
}

void WriteHex(std::uint32_t c, std::int32_t width) {
    char text[MaxField + 1] = "";
    NumberText::AppendHex(c, text, FieldWidth(std::max(width, DigitCount(c, 16))));
    WriteString(text);
}

void WriteReal(double x, std::int32_t width, std::int32_t digits) {
    char text[MaxField + 1] = "";
    width = FieldWidth(width);
    // The number takes seven places beyond its digits. With digits = 5 the field is 12: width 10
    // gives ten asterisks, width 15 gives three blanks and then the number.
    std::int32_t field = digits + 7;
    if (field > width) {
        Fill(text, width, '*');
    } else {
        Fill(text, width - field);
        NumberText::AppendReal(x, text, field);
    }
    WriteString(text);
}

void WriteFixed(double x, std::int32_t width, std::int32_t decimals) {
    char text[MaxField + 1] = "";
    NumberText::AppendFixed(x, text, FieldWidth(width), decimals);
    WriteString(text);
}

void WriteBin(std::uint16_t set, std::int32_t width) {
    char text[MaxField + 1] = "";
    NumberText::AppendBin(set, text, FieldWidth(width), 16);
    WriteString(text);
}

void WriteEng(double x, std::int32_t width, std::int32_t digits) {
    char text[MaxField + 1] = "";
    // When digits exceeds the width the count is negative and Fill adds no blanks.
    Fill(text, FieldWidth(width) - digits);
    NumberText::AppendEng(x, text, digits);
    WriteString(text);
}

void WriteTime(double t) {
    char text[16] = "";
    Clock::TimeText(t, text);
    WriteString(text);
}

void WriteDate(double t) {
    char text[32] = "";
    Clock::DateText(t, text, true, false);
    WriteString(text);
}

// --- Reading ----------------------------------------------------------------------------------

void PollChar(char& ch) {
    using namespace TerminalInput;
    ch = '\0';
    if (!ANSITerm::KeyAvailable()) {
        return;
    }
    std::uint8_t code = KeyNone;
    char key = '\0';
    std::uint8_t modifiers = 0;
    ANSITerm::ReadKey(ShellGlobals::EditorTerminal, code, key, modifiers);
    if (code == KeyCharacter) {
        ch = key;
    } else if (code == KeyPadEnter) {
        ch = '\r';
    } else if (code == KeyUpdate) {
        CallBreakProc();
    }
}

void ReadChar(char& ch) {
    ch = WaitChar(false);
}

void ReadEchoChar(char& ch) {
    ch = WaitChar(true);
    // A carriage return is not echoed as text; the terminal is only flushed. NUL, which WaitChar
    // gives without an editor terminal, is not echoed either.
    if (ch == '\r') {
        ANSITerm::TermRec* term = OutputTerminal();
        if (term != nullptr) {
            PortKeeper keeper;
            ANSITerm::FlushTerminal(term);
        }
    } else if (ch != '\0') {
        WriteChar(ch);
    }
}

void WaitReturn() {
    char ch = '\0';
    do {
        ReadEchoChar(ch);
    } while (ch != '\r' && ShellGlobals::EditorTerminal != nullptr);
}

void ReadString(CharArray s) {
    using namespace TerminalInput;
    Strings::Clear(s);
    ANSITerm::TermRec* term = ShellGlobals::EditorTerminal;
    // Every event already waiting is dropped; a NIL terminal takes none.
    while (term != nullptr && ANSITerm::KeyAvailable()) {
        std::uint8_t code = KeyNone;
        char ch = '\0';
        std::uint8_t modifiers = 0;
        ANSITerm::ReadKey(term, code, ch, modifiers);
        if (code == KeyUpdate) {
            CallBreakProc();
        }
    }
    // Reading starts only after the queue has been emptied, so keys struck before the call cannot
    // answer the question.
    LineEdit::ReadTerminalLine(s);
}

std::int32_t ReadInt(std::int32_t& i) {
    char line[NumberLine + 1] = "";
    ReadString(line);
    return Scanned(TextNumber::StrToInt(line, i));
}

std::int32_t ReadCard(std::uint32_t& c) {
    char line[NumberLine + 1] = "";
    ReadString(line);
    return Scanned(TextNumber::StrToCard(line, c));
}

std::int32_t ReadLongCard(std::uint32_t& c) {
    return ReadCard(c);
}

std::int32_t ReadHex(std::uint32_t& c) {
    char line[NumberLine + 1] = "";
    ReadString(line);
    return Scanned(TextNumber::StrToHex(line, c));
}

std::int32_t ReadReal(float& r) {
    double x = 0.0;
    std::int32_t result = ReadLongReal(x);
    // Assigned whether or not the scan succeeded, so callers must look at Done or the result
    // before using r.
    r = static_cast<float>(x);
    return result;
}

std::int32_t ReadLongReal(double& r) {
    char line[NumberLine + 1] = "";
    ReadString(line);
    return Scanned(TextNumber::StrToReal(line, r));
}

void Init() {
    if (initialised) {
        return;
    }
    // Set before the other modules start, so a call that comes back here during their Init returns
    // at once. Later calls leave ToNotebook, BreakProc and the pending line as they are.
    initialised = true;
    ANSITerm::Init();
    Clock::Init();
    LineEdit::Init();
    NumberText::Init();
    Strings::Init();
    TextLines::Init();
    TextNumber::Init();
    Buffered = false;
    PendingLine[0] = '\0';
    LineBreakPending = true;
    Written = false;
    ToNotebook = false;
    BreakProc = nullptr;
    Done = false;
}

} // namespace InOut
