// Kestrin's terminal: a ring of the lines written, the click marks and the status line, drawn
// again by the terminal's update procedure.
#include "app/KestrinTerminal.h"

#include <algorithm>

#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"
#include "toolkit/EventLoop.h"
#include "toolkit/Graf.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace KestrinTerminal {

namespace {

using ANSITerm::TermRec;

constexpr char Greeting[] = "Kestrin: type into this window.";
constexpr std::int32_t TabWidth = 8;
// Colours of the host's eight-colour table.
constexpr std::int32_t Blue = 6;
constexpr std::int32_t MarkSize = 8;

TermRec* terminal = nullptr;
bool blinking = true;

// The lines written, by their number from the first; more than a window shows.
constexpr std::int32_t LineCount = 64;
using LineChars = char[256];
LineChars lines[LineCount];
// The number of the line being typed, the terminal's cursor line.
std::int32_t last = 0;

LineChars& LineText(std::int32_t line) {
    return lines[line % LineCount];
}

// A click mark: the line it was made on and its place relative to that line's top.
struct Mark {
    std::int32_t line;
    std::int32_t x;
    std::int32_t dy;
};
constexpr std::int32_t MarkCount = 32;
Mark marks[MarkCount];
std::int32_t markTotal = 0;

char status[64] = "";

// The number of the line shown on the terminal's first row.
std::int32_t TopLine() {
    std::int32_t row = 0;
    std::int32_t column = 0;
    ANSITerm::GetCursor(terminal, row, column);
    return last - (row - 1);
}

std::int32_t Columns() {
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    ANSITerm::GetSize(terminal, rows, columns);
    return columns;
}

void DrawMark(const Mark& mark, std::int32_t top) {
    Host::PortRecord* saved = nullptr;
    if (!Graf::Focus(terminal->grafPort, saved)) {
        return;
    }
    const std::int32_t y = terminal->topEdge + (mark.line - top) * terminal->lineHeight + mark.dy;
    Host::SetForeColorIndex(Blue);
    Host::PaintRectangle(
        {mark.x - MarkSize / 2, y - MarkSize / 2, mark.x + MarkSize / 2, y + MarkSize / 2});
    Graf::Unfocus(terminal->grafPort, saved);
    // The terminal's text colours come back with its text mode.
    ANSITerm::SetTextMode(terminal, 0);
}

void ShowStatus() {
    if (status[0] == '\0') {
        return;
    }
    ANSITerm::OpenStatusLine(terminal);
    ANSITerm::WriteTerm(terminal, status);
    ANSITerm::CloseStatusLine(terminal);
}

void StartLine() {
    ANSITerm::NewLine(terminal);
    ++last;
    LineText(last)[0] = '\0';
}

void Put(char ch) {
    std::int32_t length = Strings::Length(LineText(last));
    if (length >= Columns() || length >= static_cast<std::int32_t>(sizeof(LineChars)) - 1) {
        StartLine();
        length = 0;
    }
    LineText(last)[length] = ch;
    LineText(last)[length + 1] = '\0';
    const char text[2] = {ch, '\0'};
    ANSITerm::WriteTerm(terminal, text);
    ANSITerm::FlushTerminal(terminal);
}

// The update procedure: the kept lines that fit, the marks and the status line.
void Redraw(TermRec* term) {
    // The whole window is erased, the scroll-bar strips and the status band included.
    term->needsLayout = true;
    ANSITerm::ClearScreen(term);
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    ANSITerm::GetSize(term, rows, columns);
    const std::int32_t top = std::max(0, last - std::max(rows - 1, 0));
    const std::int32_t first = std::max(top, last - LineCount + 1);
    ANSITerm::SetCursor(term, first - top + 1, 1);
    for (std::int32_t line = first; line <= last; ++line) {
        if (line > first) {
            ANSITerm::NewLine(term);
        }
        ANSITerm::WriteTerm(term, LineText(line));
    }
    ANSITerm::FlushTerminal(term);
    ShowStatus();
    for (std::int32_t k = std::max(0, markTotal - MarkCount); k < markTotal; ++k) {
        DrawMark(marks[k % MarkCount], top);
    }
}

} // namespace

bool Open(TermRec* term) {
    terminal = term;
    if (terminal == nullptr) {
        return false;
    }
    Wind::SetWindTitle(terminal->grafPort, "Kestrin");
    ANSITerm::SetTermProcs(terminal, Redraw, nullptr, terminal->userValue);
    Strings::Assign(LineText(0), Greeting);
    last = 1;
    LineText(last)[0] = '\0';
    markTotal = 0;
    status[0] = '\0';
    ANSITerm::SelectTerminal(terminal);
    Redraw(terminal);
    ANSITerm::EnableCaret(terminal);
    return true;
}

TermRec* Terminal() {
    return terminal;
}

bool InFront() {
    return terminal != nullptr && Wind::IsFrontWind(terminal->grafPort);
}

void Type(char ch) {
    if (terminal == nullptr) {
        return;
    }
    const auto code = static_cast<unsigned char>(ch);
    if (ch == '\r') {
        StartLine();
    } else if (ch == '\t') {
        do {
            Put(' ');
        } while (Strings::Length(LineText(last)) % TabWidth != 0);
    } else if (code >= 32 && code != 127) {
        Put(ch);
    }
}

void Rubout() {
    LineChars& line = LineText(last);
    const std::int32_t length = Strings::Length(line);
    if (terminal != nullptr && length > 0) {
        line[length - 1] = '\0';
        ANSITerm::CursorLeft(terminal, 1);
        ANSITerm::EraseChars(terminal, 1);
    }
}

void Click(Host::Point point) {
    if (terminal == nullptr) {
        return;
    }
    // The cell of this terminal, whichever terminal the click was read for.
    TerminalInput::PointToCell(terminal, point.x, point.y);
    const std::int32_t top = TopLine();
    Mark mark = {last, point.x, 0};
    if (terminal->lineHeight > 0) {
        const std::int32_t offset = point.y - terminal->topEdge;
        const std::int32_t row = offset >= 0 ? offset / terminal->lineHeight
                                             : -((-offset - 1) / terminal->lineHeight) - 1;
        mark = {top + row, point.x, offset - row * terminal->lineHeight};
    }
    marks[markTotal % MarkCount] = mark;
    ++markTotal;

    std::int32_t row = 0;
    std::int32_t column = 0;
    ANSITerm::GetMouseCell(terminal, row, column);
    Strings::Assign(status, "Click: row");
    NumberText::AppendInt(row, status, 4);
    Strings::Append(status, ", column");
    NumberText::AppendInt(column, status, 4);
    ShowStatus();
    DrawMark(mark, top);
}

void Clear() {
    if (terminal == nullptr) {
        return;
    }
    last = 0;
    LineText(last)[0] = '\0';
    markTotal = 0;
    status[0] = '\0';
    terminal->needsLayout = true;
    ANSITerm::ClearScreen(terminal);
    if (blinking) {
        ANSITerm::ShowCaret(terminal);
    }
}

void SetBlinking(bool on) {
    blinking = on;
    if (terminal == nullptr) {
        return;
    }
    if (on) {
        ANSITerm::EnableCaret(terminal);
    } else {
        // Disabled, the caret no longer blinks; Idle keeps it drawn.
        ANSITerm::DisableCaret(terminal);
        ANSITerm::DrawCaret(terminal);
    }
}

void Idle() {
    // Drawing a drawn caret renews the blink time, so the blink never takes it away.
    if (!blinking && terminal != nullptr && EventLoop::CurrentWindow == terminal) {
        ANSITerm::DrawCaret(terminal);
    }
}

} // namespace KestrinTerminal
