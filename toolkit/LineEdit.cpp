// Editing one line of text in place: the key handling both back ends share, the terminal back
// end in the editor terminal's grid and the graphics back end in a field of a graphics port.
#include "toolkit/LineEdit.h"

#include <algorithm>
#include <cstdlib>

#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/HostSystem.h"
#include "host/HostText.h"
#include "runtime/Buffer.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/Clipboard.h"
#include "shell/EditView.h"
#include "shell/KeypadCommands.h"
#include "shell/ShellGlobals.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Alerts.h"
#include "toolkit/Application.h"
#include "toolkit/Cursor.h"
#include "toolkit/TerminalInput.h"

namespace LineEdit {

namespace {

bool initialised = false;
constexpr std::int32_t MaxLength = LineSize - 1;

// The running edit. Line holds `length` characters and a NUL; 0 <= cursor <= length <= limit.
std::int32_t length = 0;
std::int32_t cursor = 0;
std::int32_t limit = 0; // at most MaxLength
bool done = true;
// The caller's array as it was when the edit began: Ctrl+Z shows it again.
const char* startText = nullptr;
std::int32_t startHigh = -1;

ConstCharArray LineView() {
    return ConstCharArray(Line, MaxLength);
}

// --- The line itself: what every back end's slots change --------------------------------------

void MoveCursor(std::int32_t to) {
    cursor = std::clamp(to, 0, length);
}

void InsertInLine(char ch) {
    if (length >= MaxLength) {
        return;
    }
    for (std::int32_t i = length; i > cursor; --i) {
        Line[i] = Line[i - 1];
    }
    Line[cursor++] = ch;
    Line[++length] = '\0';
}

void OverwriteInLine(char ch) {
    if (cursor >= length) {
        InsertInLine(ch);
        return;
    }
    Line[cursor++] = ch;
}

void DeleteInLine(std::int32_t n) {
    n = std::clamp(n, 0, cursor);
    if (n == 0) {
        return;
    }
    for (std::int32_t i = cursor; i <= length; ++i) {
        Line[i - n] = Line[i];
    }
    cursor -= n;
    length -= n;
}

void SetLine(ConstCharArray s) {
    length = 0;
    while (length < MaxLength && length <= s.high && s[length] != '\0') {
        Line[length] = s[length];
        ++length;
    }
    Line[length] = '\0';
    cursor = length;
}

void CountLine() {
    Line[MaxLength] = '\0';
    length = Strings::Length(LineView());
    cursor = length;
}

// --- The terminal back end ----------------------------------------------------------------------
//
// The field is W columns from the terminal cursor's column at the start. Columns 0 to W - 2 show
// the characters 0 to W - 2; column W - 1 shows the character before the cursor while the cursor
// lies beyond it (index W or more), else the character W - 1 or a blank. The terminal cursor
// stands in column min(cursor, W - 1). What the columns show is kept, so that every change
// writes only the columns that differ. A field of no columns writes nothing.

constexpr std::int32_t MaxColumns = LineSize + 1; // columns beyond never show a character

struct TerminalField {
    ANSITerm::TermRec* term = nullptr;
    std::int32_t columns = 0;    // W, 0 to MaxColumns
    std::int32_t at = 0;         // column of the terminal cursor within the field
    char shown[MaxColumns] = {}; // what each column shows; blank before the edit
};
TerminalField field;

char WantedInColumn(std::int32_t c) {
    const std::int32_t last = field.columns - 1;
    if (c == last && cursor > last) {
        return Line[cursor - 1];
    }
    return c < length ? Line[c] : ' ';
}

void MoveTerminalTo(std::int32_t column) {
    if (column > field.at) {
        ANSITerm::CursorRight(field.term, column - field.at);
    } else if (column < field.at) {
        ANSITerm::CursorLeft(field.term, field.at - column);
    }
    field.at = column;
}

// Writes the columns that differ from what they show (all up to the line's end when `rewrite`),
// puts the terminal cursor at the cursor's column and shows the caret.
void ShowField(bool rewrite) {
    const std::int32_t rewritten = rewrite ? std::min(length, field.columns) : 0;
    auto stale = [rewritten](std::int32_t c) {
        return c < rewritten || WantedInColumn(c) != field.shown[c];
    };
    char run[MaxColumns + 1];
    std::int32_t c = 0;
    while (c < field.columns) {
        if (!stale(c)) {
            ++c;
            continue;
        }
        const std::int32_t first = c;
        std::int32_t n = 0;
        for (; c < field.columns && stale(c); ++c) {
            run[n++] = field.shown[c] = WantedInColumn(c);
        }
        run[n] = '\0';
        MoveTerminalTo(first);
        ANSITerm::WriteTerm(field.term, ConstCharArray(run, n));
        field.at += n;
    }
    if (field.columns > 0) {
        MoveTerminalTo(std::min(cursor, field.columns - 1));
    }
    ANSITerm::ShowCaret(field.term);
}

void TermCursorLeft(std::int32_t n) {
    MoveCursor(cursor - std::max(n, 0));
    ShowField(false);
}

void TermCursorRight(std::int32_t n) {
    MoveCursor(cursor + std::max(n, 0));
    ShowField(false);
}

void TermInsertChar(char ch) {
    InsertInLine(ch);
    ShowField(false);
}

void TermOverwriteChar(char ch) {
    OverwriteInLine(ch);
    ShowField(false);
}

void TermDeleteLeft(std::int32_t n) {
    DeleteInLine(n);
    ShowField(false);
}

void TermSetText(ConstCharArray s) {
    SetLine(s);
    ShowField(false);
}

void TermMouseClick() {}

void TermCursorToEnd() {
    CountLine();
    ShowField(true);
}

constexpr LineEditProcs TerminalProcs = {TermCursorLeft,    TermCursorRight, TermInsertChar,
                                         TermOverwriteChar, TermDeleteLeft,  TermSetText,
                                         TermMouseClick,    TermCursorToEnd};

void StartTerminalField(ANSITerm::TermRec* term) {
    field = TerminalField();
    field.term = term;
    field.columns = std::clamp(FieldWidth, 0, MaxColumns);
    std::fill(field.shown, field.shown + MaxColumns, ' ');
    Procs = TerminalProcs;
}

// --- The graphics back end ---------------------------------------------------------------------

struct GraphicsField {
    Graf::GrafPort* port = nullptr;        // NULL once the caller closed it (PortClosed)
    Host::PortRecord* portHost = nullptr;  // the host port of `port`, kept for PortClosed
    Host::PortRecord* savedHost = nullptr; // current before the edit, made current after it
    double x = 0;                          // the start of the text's baseline, in world units
    double y = 0;
    double width = 0;
    double h = 0; // text height; negative when the world's y axis runs downward
    Host::Rect clip = {};
    char shown[LineSize] = ""; // the part of the line that fits
    bool whole = true;         // the caret stands within the shown characters
    bool caretShown = false;
    std::uint32_t nextBlink = 0;
    bool clicked = false; // a click of this edit set the deadline and the position
    std::uint32_t clickDeadline = 0;
    std::int32_t clickX = 0; // frame-client position of the last click
    std::int32_t clickY = 0;
};
GraphicsField graphics;

double WidthOf(const char* text, std::int32_t n) {
    if (n <= 0) {
        return 0;
    }
    return Graf::TextWidthWorld(graphics.port, ConstCharArray(text, n - 1));
}

void GrafCursorLeft(std::int32_t n) {
    MoveCursor(cursor - std::max(n, 0));
}

void GrafCursorRight(std::int32_t n) {
    MoveCursor(cursor + std::max(n, 0));
}

void GrafDeleteLeft(std::int32_t n) {
    DeleteInLine(n);
}

void GrafMouseClick();

constexpr LineEditProcs GraphicsProcs = {GrafCursorLeft,  GrafCursorRight, InsertInLine,
                                         OverwriteInLine, GrafDeleteLeft,  SetLine,
                                         GrafMouseClick,  CountLine};

// The part of the line that fits the field: cut while wider, keeping at least 3 characters; when
// the cursor lies beyond it, its last character is the one before the cursor.
void MeasureShownText() {
    std::int32_t n = length;
    Strings::Assign(graphics.shown, LineView());
    bool cut = n > 2 && WidthOf(Line, n) > graphics.width;
    while (cut && n > 3 && WidthOf(Line, n) > graphics.width) {
        --n;
    }
    graphics.shown[n] = '\0';
    graphics.whole = !(cut && cursor >= n);
    if (!graphics.whole) {
        graphics.shown[n - 1] = Line[cursor - 1];
    }
}

// The host port's colours and text mode for the selection highlight (on) or plain text (off).
void SetHighlight(bool on) {
    if (on) {
        const Graf::RGBColor& c = Graf::HighlightColor;
        const std::int32_t sum = c.red + c.green + c.blue;
        if (sum > Graf::DarkLimit && Graf::PortDepth(graphics.port) > 1) {
            Host::SetBackColorRGB(c);
            Host::SetPortTextMode(0);
        } else {
            Host::SetBackColorIndex(7);
            Host::SetPortTextMode(4);
        }
        Host::SetFillPattern(4);
    } else {
        Host::SetBackColorIndex(7);
        Host::SetPortTextMode(0);
        Host::SetFillPattern(5);
    }
}

// Drawing into the field: the port focused, the host clipped to the call's rectangle and the
// port's fore colour set; EndDrawing puts the clip and the fore colour back.
struct FieldDrawing {
    Host::PortRecord* saved = nullptr;
    Host::Rect hostClip = {};
    Graf::RGBColor fore = {};
};

bool BeginDrawing(FieldDrawing& drawing, const Graf::RGBColor& colour) {
    if (!Graf::Focus(graphics.port, drawing.saved)) {
        return false;
    }
    Host::GetClipRect(drawing.hostClip);
    Host::ClipRect(graphics.clip);
    drawing.fore = graphics.port->foreColor;
    Graf::SetForeRGB(graphics.port, colour);
    return true;
}

void EndDrawing(FieldDrawing& drawing) {
    Graf::SetForeRGB(graphics.port, drawing.fore);
    Host::ClipRect(drawing.hostClip);
    Graf::Unfocus(graphics.port, drawing.saved);
}

void DrawField(const Graf::RGBColor& colour, bool highlight) {
    if (graphics.port == nullptr) {
        return;
    }
    MeasureShownText();
    FieldDrawing drawing;
    if (!BeginDrawing(drawing, colour)) {
        return;
    }
    SetHighlight(highlight && Selected);
    Graf::DrawStringWorld(graphics.port, graphics.x, graphics.y, graphics.shown);
    SetHighlight(false);
    EndDrawing(drawing);
}

// A bar at the cursor while the line is shown whole, else an underline below the last place.
void DrawCaret(bool show) {
    if (graphics.port == nullptr) {
        return;
    }
    FieldDrawing drawing;
    if (!BeginDrawing(drawing, show ? Graf::Black : Graf::White)) {
        return;
    }
    const double d = graphics.h * 0.1;
    double xc = WidthOf(Line, cursor);
    if (graphics.whole) {
        if (cursor > 0 && cursor < length) {
            double dx = 0;
            double dy = 0;
            Graf::PixelSize(graphics.port, dx, dy);
            xc -= dx;
        }
        Graf::DrawLine(graphics.port, graphics.x + xc, graphics.y - d, graphics.x + xc,
                       graphics.y - d + graphics.h);
    } else {
        const char at[2] = {cursor < length ? Line[cursor] : ' ', '\0'};
        const double cw = Graf::TextWidthWorld(graphics.port, at);
        if (xc + cw > graphics.width) {
            xc = Graf::TextWidthWorld(graphics.port, graphics.shown) - cw;
        }
        Graf::DrawLine(graphics.port, graphics.x + xc, graphics.y - d, graphics.x + xc + cw,
                       graphics.y - d);
    }
    EndDrawing(drawing);
    graphics.caretShown = show;
}

void GrafMouseClick() {
    if (graphics.port == nullptr) {
        return;
    }
    const Host::HostEventRecord& event = TerminalInput::HostEvent;
    if (graphics.clicked &&
        Host::BeforeDeadline(event.when, graphics.clickDeadline, Host::DoubleClickTime()) &&
        std::abs(event.x - graphics.clickX) < 4 && std::abs(event.y - graphics.clickY) < 4) {
        Selected = true;
        MoveCursor(length);
    } else {
        graphics.clickDeadline = event.when + Host::DoubleClickTime();
        double wx = 0;
        double wy = 0;
        std::int32_t modifiers = 0;
        const bool inPort = Cursor::GetEventMouseWorld(graphics.port, wx, wy, modifiers);
        const double bottom = std::min(graphics.y, graphics.y + graphics.h);
        const double top = std::max(graphics.y, graphics.y + graphics.h);
        if (!inPort || wx < graphics.x || wx > graphics.x + graphics.width || wy < bottom ||
            wy > top) {
            ANSITerm::PushBackKey(ShellGlobals::EditorTerminal);
            done = true;
        } else {
            Selected = false;
            const double click = wx - graphics.x;
            std::int32_t i = length;
            double w = WidthOf(Line, i);
            while (i > 0) {
                const double narrower = WidthOf(Line, i - 1);
                if ((w + narrower) / 2 < click) {
                    break;
                }
                w = narrower;
                --i;
            }
            MoveCursor(i);
        }
    }
    graphics.clicked = true;
    graphics.clickX = event.x;
    graphics.clickY = event.y;
}

// --- The key handling both back ends share ------------------------------------------------------

// s cut to the edit's limit, through the back end.
void ShowText(ConstCharArray s) {
    char text[LineSize];
    std::int32_t n = 0;
    while (n < limit && n <= s.high && s[n] != '\0') {
        text[n] = s[n];
        ++n;
    }
    text[n] = '\0';
    Procs.SetText(ConstCharArray(text));
}

void ClearLine() {
    Procs.SetText(FromCString(""));
}

// The clipboard's text first becomes the paste buffer, so that text copied in another program
// pastes; a paste buffer without a line (no text on the clipboard) pastes nothing.
void Paste() {
    Clipboard::ClipboardToPasteBuffer();
    Buffer::Handle paste = Buffer::Find(KeypadCommands::PasteBufferName);
    if (paste == nullptr || TextLines::LineCount(paste) == 0) {
        return;
    }
    char text[LineSize + 1] = {};
    TextLines::GetLine(paste, 1, CharArray(text, MaxLength));
    if (Selected) {
        Selected = false;
        ShowText(text);
        return;
    }
    char joined[LineSize];
    Strings::Assign(joined, LineView());
    Strings::Insert(joined, text, cursor);
    ShowText(joined);
}

void CutOrCopy(bool cut) {
    if (!Selected) {
        return;
    }
    Selected = false;
    Buffer::Handle paste = Buffer::Find(KeypadCommands::PasteBufferName);
    if (paste != nullptr) {
        Buffer::Delete(paste);
    }
    paste = Buffer::Open(KeypadCommands::PasteBufferName, Buffer::Text);
    if (paste != nullptr) {
        TextLines::AppendLine(paste, LineView());
        Clipboard::PasteBufferToClipboard();
    }
    if (cut) {
        Procs.CursorRight(length - cursor);
        Procs.DeleteLeft(length);
    }
}

void CarryOutPendingEdit() {
    const char pending = PendingEdit;
    PendingEdit = 0;
    if (pending == 1) {
        Paste();
    } else if (pending == 2 || pending == 3) {
        CutOrCopy(pending == 2);
    }
}

void ControlCharacter(unsigned char ch) {
    Selected = false;
    switch (ch) {
    case 1:
        InsertMode = !InsertMode;
        break;
    case 4:
        Procs.CursorLeft(1);
        break;
    case 6:
        Procs.CursorRight(1);
        break;
    case 5:
        Procs.CursorRight(length - cursor);
        break;
    case 8:
        Procs.CursorLeft(cursor);
        break;
    case 9:
    case 13:
        done = true;
        break;
    case 10: {
        std::int32_t i = cursor;
        while (i > 0 && Line[i - 1] == ' ') {
            --i;
        }
        while (i > 0 && Line[i - 1] != ' ') {
            --i;
        }
        Procs.DeleteLeft(cursor - i);
        break;
    }
    case 21:
    case 27:
        Procs.DeleteLeft(cursor);
        break;
    case 23:
        Procs.CursorToEnd();
        break;
    case 26:
        ShowText(ConstCharArray(startText, startHigh));
        break;
    default:
        break;
    }
}

void TypedCharacter(char ch) {
    if (Selected) {
        Selected = false;
        ClearLine();
        if (limit > 0) {
            Procs.InsertChar(ch);
        } else {
            Alerts::Beep();
        }
    } else if (!InsertMode && cursor < length) {
        Procs.OverwriteChar(ch);
    } else if (length < limit) {
        Procs.InsertChar(ch);
    } else {
        Alerts::Beep();
    }
}

void Recall(std::int32_t step) {
    Strings::Assign(History[HistoryIndex], LineView());
    HistoryIndex = (HistoryIndex + step + HistorySize) % HistorySize;
    ShowText(History[HistoryIndex]);
}

void EndAndPushBack() {
    done = true;
    ANSITerm::PushBackKey(ShellGlobals::EditorTerminal);
}

void HandleKey() {
    using namespace TerminalInput;
    if (PendingEdit != 0) {
        CarryOutPendingEdit();
        return;
    }
    const std::uint8_t code = LastCode;
    if (code == KeyCharacter) {
        const auto ch = static_cast<unsigned char>(LastChar);
        if (ch < 32) {
            ControlCharacter(ch);
        } else {
            TypedCharacter(LastChar);
        }
    } else if (code == KeyUp) {
        Recall(-1);
    } else if (code == KeyDown) {
        Recall(1);
    } else if (code == KeyLeft) {
        if (Selected) {
            Procs.CursorLeft(cursor);
            Selected = false;
        } else if (cursor > 0) {
            Procs.CursorLeft(1);
        }
    } else if (code == KeyRight) {
        if (cursor < length) {
            Procs.CursorRight(1);
        }
        Selected = false;
    } else if (code >= KeyPad0 && code <= KeyPadMultiply) {
        done = true;
    } else if (code >= KeyF1 && code < KeyHome) {
        EndAndPushBack();
    } else if (code == KeyBackspace || code == KeyDelete) {
        if (Selected && ClearOnDelete) {
            ClearLine();
        } else if (code == KeyBackspace) {
            Procs.DeleteLeft(1);
        } else if (cursor < length) {
            Procs.CursorRight(1);
            Procs.DeleteLeft(1);
        }
        Selected = false;
    } else if (code == KeyMouse || code == KeyDoubleMouse) {
        Procs.MouseClick();
    } else if (code >= KeyActivate && code <= KeyOSEvent) {
        EndAndPushBack();
    }
    if (done) {
        Strings::Assign(History[HistoryIndex], LineView());
        HistoryIndex = (HistoryIndex + 1) % HistorySize;
    }
}

// Length, cursor and the limit for an edit of s; the back end is installed already.
void BeginEdit(ConstCharArray s, std::int32_t maxLen) {
    Editing = true;
    done = false;
    startText = s.chars;
    startHigh = s.high;
    limit = std::clamp(maxLen, 0, MaxLength);
    length = 0;
    cursor = 0;
    Line[0] = '\0';
    ShowText(s);
}

void EndEdit(Host::PortRecord* port) {
    Host::SetPort(port);
    Selected = false;
    Editing = false;
    done = true;
}

// One poll of the editor terminal without waiting, through the key hook: TRUE when a key is
// left to handle.
bool PollKey(ANSITerm::TermRec* term) {
    LastCode = TerminalInput::KeyNone;
    ANSITerm::ReadKey(term, LastCode, LastChar, LastModifiers);
    KeyHook(LastCode, LastChar, LastModifiers);
    return LastCode != TerminalInput::KeyNone;
}

// The graphics key wait: the caret blinks at the host's blink time until a key is read (or the
// port was closed).
void WaitForKey(ANSITerm::TermRec* term) {
    DrawCaret(true);
    graphics.nextBlink = Host::TickCount() + Host::CaretBlinkTime();
    for (;;) {
        const bool read = PollKey(term);
        const std::uint32_t now = Host::TickCount();
        if (!Host::BeforeDeadline(now, graphics.nextBlink, Host::CaretBlinkTime())) {
            DrawCaret(!graphics.caretShown);
            graphics.nextBlink = now + Host::CaretBlinkTime();
        }
        if (read || graphics.port == nullptr) {
            break;
        }
    }
    DrawCaret(false);
}

// Back colour index 7, text mode 0 and fill pattern 5 in the Shell window's port.
void PlainShellPort() {
    Graf::GrafPort* port = ShellGlobals::ShellWindow;
    Host::PortRecord* saved = nullptr;
    if (!Graf::Focus(port, saved)) {
        return;
    }
    Host::SetBackColorIndex(7);
    Host::SetPortTextMode(0);
    Host::SetFillPattern(5);
    Graf::Unfocus(port, saved);
}

} // namespace

char Line[LineSize] = "";
bool Selected = false;
bool ClearOnDelete = true;
bool InsertMode = true;
bool Editing = false;
char PendingEdit = 0;
char History[HistorySize][LineSize] = {};
std::int32_t HistoryIndex = 0;
LineEditProcs Procs = {};
std::int32_t FieldWidth = 79;
std::uint8_t LastCode = 1;
char LastChar = '\0';
std::uint8_t LastModifiers = 0;
KeyHookProc KeyHook = NoKeyHook;

void NoKeyHook(std::uint8_t&, char&, std::uint8_t&) {}

void ReadTerminalLine(CharArray s) {
    ANSITerm::TermRec* term = ShellGlobals::EditorTerminal;
    if (term == nullptr) {
        LastCode = TerminalInput::KeyNone;
        return;
    }
    StartTerminalField(term);
    ClearOnDelete = true;
    Host::PortRecord* port = nullptr;
    Host::GetPort(port);
    BeginEdit(s, s.high);
    while (!done) {
        if (PollKey(term)) {
            HandleKey();
        }
    }
    Strings::Assign(s, LineView());
    ANSITerm::HideCaret(term);
    EndEdit(port);
}

void ReadLine(CharArray s) {
    Selected = true;
    ReadTerminalLine(s);
}

void EditPromptAnswer(CharArray s) {
    ANSITerm::TermRec* term = ShellGlobals::EditorTerminal;
    if (term == nullptr) {
        LastCode = TerminalInput::KeyNone;
        return;
    }
    StartTerminalField(term);
    ClearOnDelete = false;
    Selected = true;
    Host::PortRecord* port = nullptr;
    Host::GetPort(port);
    const bool caret = term->caretEnabled;
    ANSITerm::EnableCaret(term);
    BeginEdit(s, s.high);
    bool abandoned = false;
    while (!done) {
        LastCode = TerminalInput::KeyNone;
        EditView::ReadEditorKey(LastCode, LastChar, LastModifiers);
        if (LastCode > TerminalInput::KeyDelete) {
            abandoned = true;
            break;
        }
        KeyHook(LastCode, LastChar, LastModifiers);
        if (LastCode != TerminalInput::KeyNone) {
            HandleKey();
        }
    }
    ANSITerm::HideCaret(term);
    if (!caret) {
        ANSITerm::DisableCaret(term);
    }
    if (!abandoned) {
        Strings::Assign(s, LineView());
        PlainShellPort();
    }
    EndEdit(port);
}

void RewriteTerminalField() {
    if (!Editing || field.term == nullptr || Procs.SetText != TermSetText) {
        return;
    }
    field.at = 0;
    std::fill(field.shown, field.shown + MaxColumns, ' ');
    ShowField(false);
}

void EditGraphicString(Graf::GrafPort* port, double x, double y, double width, CharArray s,
                       std::int32_t maxLen, const Host::Rect& clip) {
    ANSITerm::TermRec* term = ShellGlobals::EditorTerminal;
    if (term == nullptr) {
        LastCode = TerminalInput::KeyNone;
        return;
    }
    ClearOnDelete = true;
    Procs = GraphicsProcs;
    graphics = GraphicsField();
    Host::GetPort(graphics.savedHost);
    graphics.port = port;
    graphics.portHost = port != nullptr ? port->hostPort : nullptr;
    graphics.x = x;
    graphics.y = y;
    graphics.width = width;
    graphics.clip = clip;
    graphics.h = Graf::TextHeightWorld(port);
    if (port != nullptr && port->y1 < port->y0) {
        graphics.h = -graphics.h;
    }
    Selected = true;
    BeginEdit(s, std::min(maxLen, s.high));
    DrawField(Graf::Black, true);
    while (!done) {
        WaitForKey(term);
        DrawField(Graf::White, false);
        HandleKey();
        DrawField(Graf::Black, true);
    }
    Strings::Assign(s, LineView());
    Host::PortRecord* saved = nullptr;
    if (graphics.port != nullptr && Graf::Focus(graphics.port, saved)) {
        SetHighlight(false);
        Graf::Unfocus(graphics.port, saved);
    }
    graphics.port = nullptr;
    EndEdit(graphics.savedHost);
}

void PortClosed() {
    if (!Editing || graphics.port == nullptr) {
        return;
    }
    if (graphics.savedHost == graphics.portHost) {
        graphics.savedHost = nullptr; // went with the window
    }
    graphics.port = nullptr;
    graphics.portHost = nullptr;
    done = true;
}

void SetPendingPaste() {
    PendingEdit = 1;
}

void SetPendingCut() {
    PendingEdit = 2;
}

void SetPendingCopy() {
    PendingEdit = 3;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Graf::Init();
    ANSITerm::Init();
    Alerts::Init();
    Buffer::Init();
    TextLines::Init();
    EditView::Init();
    ShellGlobals::Init();
    Application::Init();
    Cursor::Init();
    Clipboard::Init();
    Strings::Init();
    Editing = false;
    PendingEdit = 0;
    InsertMode = true;
    done = true;
    Selected = false;
    ClearOnDelete = true;
    FieldWidth = 79;
    for (auto& line : History) {
        line[0] = '\0';
    }
    HistoryIndex = 0;
    LastCode = 1;
    LastChar = '\0';
    LastModifiers = 0;
    KeyHook = NoKeyHook;
}

} // namespace LineEdit
