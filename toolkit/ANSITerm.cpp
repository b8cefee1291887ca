// Character-grid terminal windows and their key input.
#include "toolkit/ANSITerm.h"

#include <algorithm>
#include <cstring>

#include "host/HostEvents.h"
#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/HostSystem.h"
#include "host/HostWindows.h"
#include "runtime/Buffer.h"
#include "shell/EditScroll.h"
#include "toolkit/ANSITermJump.h"
#include "toolkit/Application.h"
#include "toolkit/GraphicsSetup.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace ANSITerm {

// 1 draws a bar just left of the cell and 2 a block over it. With another value ToggleCaret draws
// nothing, though it still flips its flag.
std::int32_t CaretShape = 2;
bool KeypadAllowed = true;
bool JumpScroll = true;

namespace {

bool initialised = false;

constexpr char HeapPath[] = "/Shell/ANSITerm.Heap";
constexpr auto BufferSize = static_cast<std::int32_t>(sizeof(TermRec::lineBuffer));
// The most columns SetRegion will give a terminal, however wide the window is.
constexpr std::int32_t MaxColumns = 255;
// The status band's height in the bottom strip, the text sizes it takes as they are and the size
// it writes larger ones in.
constexpr std::int32_t BandHeight = 14;
constexpr std::int32_t BandTextSizeLimit = 15;
constexpr std::int32_t BandTextSize = 12;

// Null until StartUp has opened it, and NewTerminal returns null as long as it is. Terminal
// records are allocated from it and given back to it.
Buffer::Handle heap = nullptr;
// One blink time for every terminal.
std::uint32_t nextBlink = 0;

void RenewBlink() {
    nextBlink = Host::TickCount() + Host::CaretBlinkTime();
}

// The rectangle of all zeros that SetRegion and CloseStatusLine store means that no band is open.
bool BandOpen(const TermRec* term) {
    return term->bandRect.right > term->bandRect.left;
}

// A terminal whose band is written in the band's text size: its own size and metrics, given
// back when the band closes. A few bands may be open at once (a prompt's and a redrawn
// window's).
struct BandFont {
    TermRec* term;
    std::int32_t size;
    Host::FontMetrics metrics;
    std::int32_t lineHeight;
    std::int32_t charWidth;
};
constexpr std::size_t BandFontSlots = 8;
BandFont bandFonts[BandFontSlots] = {};

// Called with a null terminal it finds a free slot, because a slot not in use has a null term.
// Null comes back when nothing matches.
BandFont* BandFontOf(const TermRec* term) {
    for (BandFont& slot : bandFonts) {
        if (slot.term == term) {
            return &slot;
        }
    }
    return nullptr;
}

// Clips the host port to a rectangle of the terminal's own. The window's settings cache then
// names no port, so that the next focus of any of its ports applies that port's clip again.
void ClipPastCache(TermRec* term, const Host::Rect& rect) {
    Host::ClipRect(rect);
    term->grafPort->window->focusedPort = nullptr;
}

// Goes with each FocusTerminal that returned true, with the same saved variable.
void Unfocus(TermRec* term, Host::PortRecord*& saved) {
    Graf::Unfocus(term->grafPort, saved);
}

// Columns count from 0: with a left edge of 5 and cells 8 wide, column 3 starts at 5 + 3 * 8 = 29.
std::int32_t CellLeft(const TermRec* term, std::int32_t column) {
    return term->leftEdge + column * term->charWidth;
}

std::int32_t RowTop(const TermRec* term, std::int32_t row) {
    return term->topEdge + row * term->lineHeight;
}

// Rows count from 0 and regionBottom is the number of rows, so with 24 the last valid row is 23.
// CursorDown and SetCursor can leave the row outside this range.
bool RowInRegion(const TermRec* term) {
    return term->row >= 0 && term->row < term->regionBottom;
}

// A column equal to the number of columns is accepted: it is where the cursor stands after text
// has filled the line.
bool InGrid(const TermRec* term) {
    return RowInRegion(term) && term->column >= 0 && term->column <= term->columns;
}

// A count of lines or cells, at most what fits between `from` and `limit`.
std::int32_t Clamp(std::int32_t n, std::int32_t from, std::int32_t limit) {
    // With n = 10, from = 20 and limit = 24 the room is 4 and the result 4. A start beyond the
    // limit gives 0. There is no lower limit for n itself, so callers rule out values below 1
    // first.
    std::int32_t room = limit - from;
    return n < room ? n : (room > 0 ? room : 0);
}

// The distances are in pixels: positive moves right or down. When the port cannot be focused the
// screen stays as it is.
void Scroll(TermRec* term, const Host::Rect& rect, std::int32_t dx, std::int32_t dy) {
    Host::PortRecord* saved = nullptr;
    if (!FocusTerminal(term, saved)) {
        return;
    }
    Host::ScrollRect(rect, dx, dy, nullptr);
    Unfocus(term, saved);
}

void Erase(TermRec* term, const Host::Rect& rect) {
    // The flag is cleared without a toggle, because erasing the cursor's cell takes a block caret
    // with it and a toggle afterwards would paint a new one. It is cleared for an empty rectangle
    // as well.
    term->caretDrawn = false;
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        return;
    }
    Host::PortRecord* saved = nullptr;
    if (!FocusTerminal(term, saved)) {
        return;
    }
    Host::EraseRectangle(rect);
    Unfocus(term, saved);
}

// The window's client rectangle (whole-window terminals) or the port's pixel rectangle.
Host::Rect BaseRect(const TermRec* term) {
    Host::Rect r = {0, 0, 0, 0};
    if (term->wholeWindow) {
        Host::GetPortBounds(term->grafPort->hostPort, r);
    } else {
        r = {term->grafPort->left, term->grafPort->top, term->grafPort->right,
             term->grafPort->bottom};
    }
    return r;
}

// Flushes and hides the caret before a scroll; FALSE when the terminal has no cells.
bool BeginScroll(TermRec* term) {
    // Text still in the buffer belongs to the screen before it moves, and a caret left on would be
    // carried along with the pixels, so that toggling it at the cursor could not remove it.
    FlushTerminal(term);
    HideCaret(term);
    return term->lineHeight > 0 && term->charWidth > 0;
}

} // namespace

// On true the caller draws and then calls Unfocus with the same variable; on false there is
// nothing to undo. While a status band is open the drawing is clipped to it, so output routines
// need not know about the band.
bool FocusTerminal(TermRec* term, Host::PortRecord*& saved) {
    if (!Graf::Focus(term->grafPort, saved)) {
        return false;
    }
    Host::SetPortTextMode(term->textMode);
    Host::SetFillPattern(term->textMode == 4 ? 4 : 5);
    if (BandOpen(term)) {
        ClipPastCache(term, term->bandRect);
    }
    return true;
}

// Other terminals write their status text in their last row, as OpenStatusLineEx shows.
bool HasStatusBand(const TermRec* term) {
    return term != nullptr && term->wholeWindow;
}

namespace {

// The metrics of the terminal's port font as it stands.
void ReadMetrics(TermRec* term) {
    // If the focus fails the old values stay. For a new terminal these are zero, and SetRegion
    // then gives it no rows or columns.
    Host::PortRecord* saved = nullptr;
    if (FocusTerminal(term, saved)) {
        Host::GetFontMetrics(term->metrics);
        // The leading between lines is not counted, and the width of "M" serves as the cell width
        // for every character.
        term->lineHeight = term->metrics.ascent + term->metrics.descent;
        term->charWidth = Host::TextWidth("M", 0, 1);
        Unfocus(term, saved);
    }
}

// A font too large for the band: the band is written in the band's text size.
void UseBandFont(TermRec* term) {
    Graf::GrafPort* port = term->grafPort;
    // The second test keeps a repeated opening from storing the band's size as the terminal's own.
    // With a port size of 22 the slot keeps 22 and the port goes to 12; a size of 14 is used as it
    // is.
    if (port->size < BandTextSizeLimit || BandFontOf(term) != nullptr) {
        return;
    }
    BandFont* slot = BandFontOf(nullptr);
    // With all the slots taken the band is written in the terminal's own size.
    if (slot == nullptr) {
        return;
    }
    *slot = {term, port->size, term->metrics, term->lineHeight, term->charWidth};
    port->size = BandTextSize;
    // The focus inside ReadMetrics must not take the window's cached settings, which were made for
    // the old size.
    port->window->focusedPort = nullptr;
    ReadMetrics(term);
}

// The terminal's own font again after the band.
void DropBandFont(TermRec* term) {
    // Does nothing for a terminal without a slot, so callers need not ask whether a band is open.
    // The metrics come from the slot and are not measured again.
    BandFont* slot = BandFontOf(term);
    if (slot == nullptr) {
        return;
    }
    Graf::GrafPort* port = term->grafPort;
    port->size = slot->size;
    port->window->focusedPort = nullptr;
    term->metrics = slot->metrics;
    term->lineHeight = slot->lineHeight;
    term->charWidth = slot->charWidth;
    *slot = {};
}

} // namespace

bool IsTerminal(const void* record) {
    // The literal has seven written characters and a closing zero, so eight bytes are compared:
    // "ANSI" and four zeros. The pointer must therefore lead to at least eight readable bytes.
    return record != nullptr &&
           std::memcmp(static_cast<const TermRec*>(record)->tag, "ANSI\0\0\0", 8) == 0;
}

bool ReadKey(TermRec* term, std::uint8_t& code, char& ch, std::uint8_t& modifiers) {
    return TerminalInput::GetTerminalKey(term, code, ch, modifiers);
}

void WaitKey(TermRec* term, std::uint8_t& code, char& ch) {
    // The results are cleared first, so a null terminal gives code 0 and character 0.
    code = 0;
    ch = '\0';
    if (term == nullptr) {
        return;
    }
    FlushTerminal(term);
    // A key that was pushed back is already there, so no caret is shown for it.
    if (term->caretEnabled && !TerminalInput::PushedBack) {
        ShowCaret(term);
    }
    std::uint8_t modifiers = 0;
    // The loop has no body: GetTerminalKey is called again until it reports a key.
    while (!TerminalInput::GetTerminalKey(term, code, ch, modifiers)) {
    }
}

bool KeyAvailable() {
    return TerminalInput::PushedBack || TerminalInput::EventWaiting();
}

// Holds one key only. What goes back is the last key read, with its code, character and modifiers,
// so a second call before the next read stores the same key again and does not queue two.
void PushBackKey(TermRec*) {
    TerminalInput::PushedBack = true;
    TerminalInput::PushedCode = TerminalInput::LastCode;
    TerminalInput::PushedChar = TerminalInput::LastChar;
    TerminalInput::PushedModifiers = TerminalInput::LastModifiers;
}

void FlushKeys(TermRec*) {
    // After an update code the input state is kept, including a pushed back key. The host's event
    // queue is flushed in both cases.
    if (TerminalInput::LastCode != TerminalInput::KeyUpdate) {
        TerminalInput::WindowSelected = false;
        TerminalInput::PushedBack = false;
        TerminalInput::EventWindow = nullptr;
        TerminalInput::LastCode = 0;
    }
    Host::FlushEvents(-1, 0);
}

Host::WindowRecord* EventWindow() {
    // The window is given out only while the last code lies in the range from KeyMouse to
    // KeyWindowClose. For other codes the answer is null, whatever the stored pointer still holds.
    std::uint8_t code = TerminalInput::LastCode;
    return code >= TerminalInput::KeyMouse && code <= TerminalInput::KeyWindowClose
               ? TerminalInput::EventWindow
               : nullptr;
}

// Cells count from 1, and without a terminal the answer is (1, 1), the same as the starting values
// NewTerminal sets.
void GetMouseCell(TermRec* term, std::int32_t& row, std::int32_t& column) {
    row = term != nullptr ? term->mouseRow : 1;
    column = term != nullptr ? term->mouseColumn : 1;
}

std::uint8_t GetModifiers() {
    return TerminalInput::GetModifiers();
}

// --- Creation and set-up ----------------------------------------------------------------------

bool StartUp() {
    CaretShape = 2;
    KeypadAllowed = true;
    TerminalInput::ClearInputState();
    heap = Buffer::Open(HeapPath, Buffer::Heap);
    return heap != nullptr;
}

// Returns null without a port, before StartUp, or when the heap has no room. The port stays the
// caller's: DisposeTerminal releases only the record.
TermRec* NewTerminal(bool wholeWindow, Graf::GrafPort* port) {
    if (port == nullptr || heap == nullptr) {
        return nullptr;
    }
    void* memory = nullptr;
    Buffer::Allocate(heap, static_cast<std::int32_t>(sizeof(TermRec)), memory);
    if (memory == nullptr) {
        return nullptr;
    }
    auto* term = static_cast<TermRec*>(memory);
    // The zeros give an empty text buffer, a closed band, a hidden caret and the zero bytes after
    // the tag that IsTerminal compares.
    std::memset(term, 0, sizeof(TermRec));
    std::memcpy(term->tag, "ANSI", 4);
    term->grafPort = port;
    term->hostWindow = Wind::WindHost(port);
    term->scrollScale = 1.0;
    term->caretEnabled = true;
    term->needsLayout = true;
    term->applicationKeypad = true;
    term->wholeWindow = wholeWindow;
    term->mouseRow = 1;
    term->mouseColumn = 1;
    // A negative value says that no status line is open. Zero would not do, as it could be a real
    // edge.
    term->savedTopEdge = -1;
    RenewBlink();
    // These calls focus the port, so grafPort has to be set before them.
    SetTextMode(term, 0);
    LayoutTerminal(term);
    return term;
}

void DisposeTerminal(TermRec* term) {
    if (!IsTerminal(term)) {
        return;
    }
    // Held output and the caret are dealt with while the record is still whole. Dropping the band
    // font gives the port its size back and frees the slot, which would otherwise go on pointing
    // at released memory. The tag is blanked before the release so that the old bytes no longer
    // pass IsTerminal.
    Jump::Settle(term);
    HideCaret(term);
    DropBandFont(term);
    term->tag[0] = '\0';
    void* memory = term;
    Buffer::Deallocate(heap, static_cast<std::int32_t>(sizeof(TermRec)), memory);
}

void SetTermProcs(TermRec* term, TermProc update, TermProc resize, std::uintptr_t userValue) {
    if (term == nullptr) {
        return;
    }
    term->updateProc = update;
    term->resizeProc = resize;
    term->userValue = userValue;
}

void LayoutTerminal(TermRec* term) {
    if (term == nullptr) {
        return;
    }
    FlushTerminal(term);
    DropBandFont(term);
    // The focus draws what the terminal holds before its metrics change (SetPort does).
    ReadMetrics(term);
    // 32767 stands for "down to the last row": SetRegion cuts it to the rows that fit. It works
    // with the metrics just read, so the order of the two calls matters.
    SetRegion(term, 1, 32767);
    term->needsLayout = true;
}

// Works out edges, rows and columns in pixels. Take a port of (0, 0, 640, 400) that is not a whole
// window, cells of 8 x 15 and the region 1 to 32767: the edges are left 5, top 3, right 638 and
// bottom 400, which gives 397 / 15 = 26 rows and 632 / 8 = 79 columns. The region ends at 26 and
// the text rectangle is (4, 3, 638, 393).
void SetRegion(TermRec* term, std::int32_t top, std::int32_t bottom) {
    if (term == nullptr) {
        return;
    }
    HideCaret(term);
    // Lines count from 1 and the region must have at least two. A refused region leaves the layout
    // alone, but the caret is already hidden.
    if (top < 1 || top >= bottom || term->grafPort == nullptr) {
        return;
    }
    Jump::Settle(term);
    // The terminal's own line height and character width must be back before they are used below,
    // not those of the band.
    DropBandFont(term);
    term->regionTop = top;
    term->regionBottom = bottom;
    // The saved edge belongs to the old layout. With -1 a later CloseStatusLine leaves the new one
    // alone.
    term->savedTopEdge = -1;
    term->bandRect = {0, 0, 0, 0};
    std::int32_t left = 5;
    std::int32_t right = 2;
    std::int32_t upper = 3;
    std::int32_t lower = 0;
    if (top > 1 && term->lineHeight > 0) {
        // With top 5 and lines of 15 pixels, four lines are skipped and upper becomes 3 + 60 = 63.
        // The limit on the count keeps the product within 1 << 30, so it cannot overflow.
        upper += Clamp(top - 1, 0, (1 << 30) / term->lineHeight) * term->lineHeight;
    }
    // A whole-window terminal leaves a scroll bar's width free at the right and at the bottom. The
    // status band uses the bottom strip.
    if (term->wholeWindow) {
        lower += Host::ScrollBarWidth();
        right += Host::ScrollBarWidth();
    }
    Host::Rect base = BaseRect(term);
    term->leftEdge = base.left + left;
    term->topEdge = base.top + upper;
    term->rightEdge = base.right - right;
    term->bottomEdge = base.bottom - lower;
    // A terminal whose font gave no size has no cells.
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    if (term->lineHeight > 0 && term->charWidth > 0) {
        rows = std::max(0, (term->bottomEdge - term->topEdge) / term->lineHeight);
        columns =
            std::clamp((term->rightEdge - term->leftEdge - 1) / term->charWidth, 0, MaxColumns);
    }
    term->rows = rows;
    term->columns = columns;
    if (rows < term->regionBottom) {
        term->regionBottom = rows;
    }
    // Starts one pixel left of the first cell, which is where the bar-shaped caret is drawn in
    // column 0.
    term->textRect = {term->leftEdge - 1, term->topEdge, term->rightEdge,
                      term->topEdge + term->regionBottom * term->lineHeight};
}

void SetTextMode(TermRec* term, std::int32_t mode) {
    if (term == nullptr) {
        return;
    }
    // Hiding the caret also flushes, so text written before this call appears in the old mode.
    HideCaret(term);
    // Modes 1 and 2 become 4 and all others 0. FocusTerminal chooses the fill pattern by the same
    // value.
    term->textMode = mode == 1 || mode == 2 ? 4 : 0;
    // When the jump code takes the change, only the port's own field is brought into line and
    // nothing is focused here.
    if (Jump::HoldTextMode(term)) {
        term->grafPort->textMode = term->textMode;
        return;
    }
    Host::PortRecord* saved = nullptr;
    if (!FocusTerminal(term, saved)) {
        return;
    }
    term->grafPort->textMode = term->textMode;
    Host::SetForeColorIndex(0);
    Host::SetBackColorRGB(term->grafPort->window->backColor);
    Unfocus(term, saved);
}

void KeypadApplicationMode(TermRec* term) {
    if (term != nullptr) {
        term->applicationKeypad = true;
    }
}

void KeypadNumericMode(TermRec* term) {
    if (term != nullptr) {
        term->applicationKeypad = false;
    }
}

void SelectTerminal(TermRec* term) {
    if (term != nullptr) {
        // Output held back is settled before the window comes to the front.
        Jump::Settle(term);
        Wind::SelectWind(term->grafPort);
    }
}

// --- Output -----------------------------------------------------------------------------------

void WriteTerm(TermRec* term, ConstCharArray text) {
    if (term == nullptr) {
        return;
    }
    // high is the last valid index, so it is included; the text may also end earlier, at a zero.
    for (std::int32_t i = 0; i <= text.high && text[i] != '\0'; ++i) {
        if (term->count >= BufferSize) {
            FlushTerminal(term);
        }
        // Without the cast, characters from 128 up could be negative where char is signed, and
        // would be taken for control characters.
        auto ch = static_cast<unsigned char>(text[i]);
        term->lineBuffer[term->count++] = ch == '\t' ? '_' : (ch < 32 ? '\x08' : text[i]);
    }
}

void FlushTerminal(TermRec* term) {
    if (term == nullptr || term->count <= 0) {
        return;
    }
    // Characters left of column 0 are skipped. With column -3 and 10 characters, drawing starts at
    // index 3 in column 0 with 7 characters, and the column ends at 7.
    std::int32_t first = term->column >= 0 ? 0 : -term->column;
    std::int32_t column = term->column >= 0 ? term->column : 0;
    std::int32_t count = term->count;
    // The count goes first: removing the caret below hides it, which flushes.
    term->count = 0;
    // Text is offered to the jump code only while no caret is on the screen. With a caret drawn it
    // is removed and the text goes out directly.
    if (first < count && (term->caretDrawn || !Jump::HoldText(term, column, first, count))) {
        if (term->caretDrawn) {
            ToggleCaret(term);
        }
        Host::PortRecord* saved = nullptr;
        if (FocusTerminal(term, saved)) {
            Host::MovePenTo(CellLeft(term, column), RowTop(term, term->row) + term->metrics.ascent);
            Host::DrawTextAt(term->lineBuffer, first, count - first);
            Unfocus(term, saved);
        }
    }
    // Moves by the full count, including skipped characters and text that could not be drawn. It
    // comes last because ToggleCaret above needs the old column to find the caret. Lines do not
    // wrap, so the column may pass the last one.
    term->column += count;
}

void SetCursor(TermRec* term, std::int32_t line, std::int32_t column) {
    if (term == nullptr) {
        return;
    }
    FlushTerminal(term);
    // The caret is removed by painting it again at the cursor, so it has to go before the cursor
    // moves.
    HideCaret(term);
    term->row = std::min(line, term->regionBottom) - 1;
    term->column = std::min(column, term->columns) - 1;
}

void GetCursor(TermRec* term, std::int32_t& line, std::int32_t& column) {
    line = 0;
    column = 0;
    if (term == nullptr) {
        return;
    }
    // The column counts buffered text only after it has been flushed.
    FlushTerminal(term);
    line = term->row + 1;
    column = term->column + 1;
}

void CursorUp(TermRec* term, std::int32_t n) {
    if (term != nullptr) {
        FlushTerminal(term);
        HideCaret(term);
        term->row = std::max(term->row - n, 0);
    }
}

void CursorDown(TermRec* term, std::int32_t n) {
    if (term != nullptr) {
        FlushTerminal(term);
        HideCaret(term);
        // There is no lower stop, unlike the top in CursorUp. A row past the region makes the
        // erase and line calls do nothing until the cursor comes back.
        term->row += n;
    }
}

void CursorLeft(TermRec* term, std::int32_t n) {
    if (term != nullptr) {
        FlushTerminal(term);
        HideCaret(term);
        term->column = std::max(term->column - n, 0);
    }
}

void CursorRight(TermRec* term, std::int32_t n) {
    if (term != nullptr) {
        FlushTerminal(term);
        HideCaret(term);
        // May go past the last column; InGrid then refuses the caret and the erasing of part of a
        // line.
        term->column += n;
    }
}

void LineFeed(TermRec* term) {
    if (term == nullptr || !BeginScroll(term)) {
        return;
    }
    // Only from the last row, or below it, does the text scroll, and the row then stays. The jump
    // code may hold that scroll for later. The column is left to NewLine.
    if (term->row + 1 < term->regionBottom) {
        ++term->row;
    } else if (!Jump::HoldLineFeed(term)) {
        Scroll(term, term->textRect, 0, -term->lineHeight);
    }
}

void ReverseLineFeed(TermRec* term) {
    if (term == nullptr || !BeginScroll(term)) {
        return;
    }
    // Scrolls down only from the first row, and directly, without offering the scroll to the jump
    // code.
    if (term->row == 0) {
        Scroll(term, term->textRect, 0, term->lineHeight);
    } else {
        --term->row;
    }
}

void NewLine(TermRec* term) {
    if (term == nullptr) {
        return;
    }
    LineFeed(term);
    term->column = 0;
}

namespace {

// The region's part from the cursor's line down.
Host::Rect LinesFromCursor(const TermRec* term) {
    Host::Rect r = term->textRect;
    r.top = RowTop(term, term->row);
    return r;
}

// The cursor's line from its column to the text rectangle's right edge.
Host::Rect CellsFromCursor(const TermRec* term) {
    std::int32_t top = RowTop(term, term->row);
    return {CellLeft(term, term->column), top, term->textRect.right, top + term->lineHeight};
}

// A direction of 1 pushes the lines from the cursor's down and -1 pulls them up. In row 20 of a
// region of 24, n = 10 is cut to 4, which is 60 pixels with lines of 15.
void ScrollLines(TermRec* term, std::int32_t n, std::int32_t direction) {
    if (term == nullptr || n < 1 || !BeginScroll(term) || !RowInRegion(term)) {
        return;
    }
    n = Clamp(n, term->row, term->regionBottom);
    Scroll(term, LinesFromCursor(term), 0, direction * n * term->lineHeight);
}

// The same sideways, within the cursor's line. The column must be a real cell, so the place just
// after the last one, which InGrid allows, is refused.
void ScrollChars(TermRec* term, std::int32_t n, std::int32_t direction) {
    if (term == nullptr || n < 1 || !BeginScroll(term) || !RowInRegion(term) || term->column < 0 ||
        term->column >= term->columns) {
        return;
    }
    n = Clamp(n, term->column, term->columns);
    Scroll(term, CellsFromCursor(term), direction * n * term->charWidth, 0);
}

} // namespace

void InsertLines(TermRec* term, std::int32_t n) {
    ScrollLines(term, n, 1);
}

void DeleteLines(TermRec* term, std::int32_t n) {
    ScrollLines(term, n, -1);
    // The column goes to 0 even when the cursor was outside the region and nothing scrolled.
    // InsertLines leaves it.
    if (term != nullptr && n >= 1) {
        term->column = 0;
    }
}

void InsertChars(TermRec* term, std::int32_t n) {
    ScrollChars(term, n, 1);
}

void DeleteChars(TermRec* term, std::int32_t n) {
    ScrollChars(term, n, -1);
}

void EraseChars(TermRec* term, std::int32_t n) {
    if (term == nullptr) {
        return;
    }
    FlushTerminal(term);
    if (n < 1 || !RowInRegion(term) || term->column < 0 || term->column >= term->columns) {
        return;
    }
    Host::Rect r = CellsFromCursor(term);
    // Column 10 with n = 5, a left edge of 5 and cells 8 wide erases from 85 to 125. The cells to
    // the right stay where they are.
    r.right =
        std::min(r.right, CellLeft(term, term->column + Clamp(n, term->column, term->columns)));
    Erase(term, r);
}

void EraseToEndOfLine(TermRec* term) {
    if (term == nullptr) {
        return;
    }
    FlushTerminal(term);
    if (InGrid(term)) {
        Erase(term, CellsFromCursor(term));
    }
}

void EraseToStartOfLine(TermRec* term) {
    if (term == nullptr) {
        return;
    }
    FlushTerminal(term);
    if (InGrid(term)) {
        std::int32_t top = RowTop(term, term->row);
        // The cursor's own cell is included, hence the column + 1.
        Erase(term,
              {term->leftEdge, top, CellLeft(term, term->column + 1), top + term->lineHeight});
    }
}

void EraseLine(TermRec* term) {
    if (term == nullptr) {
        return;
    }
    FlushTerminal(term);
    // The column is not checked, as the whole line goes. It is set to 0 afterwards even if the row
    // was outside the region.
    if (RowInRegion(term)) {
        std::int32_t top = RowTop(term, term->row);
        Erase(term, {term->textRect.left, top, term->textRect.right, top + term->lineHeight});
    }
    term->column = 0;
}

void EraseToEndOfScreen(TermRec* term) {
    if (term == nullptr) {
        return;
    }
    // First the rest of the cursor's line, which also flushes, then the full rows below it as one
    // rectangle.
    EraseToEndOfLine(term);
    if (InGrid(term) && term->row + 1 < term->regionBottom) {
        Host::Rect r = term->textRect;
        r.top = RowTop(term, term->row + 1);
        Erase(term, r);
    }
}

void EraseToStartOfScreen(TermRec* term) {
    if (term == nullptr) {
        return;
    }
    EraseToStartOfLine(term);
    if (InGrid(term) && term->row > 0) {
        Host::Rect r = term->textRect;
        r.bottom = RowTop(term, term->row);
        Erase(term, r);
    }
}

void ClearScreen(TermRec* term) {
    if (term == nullptr) {
        return;
    }
    FlushTerminal(term);
    HideCaret(term);
    bool erased = false;
    // A terminal with a new size is measured again before it is cleared, and a whole window is
    // erased beyond its text, including the strips for the scroll bars.
    if (term->needsLayout) {
        Host::BeginWindowUpdate(term->hostWindow);
        Host::EndWindowUpdate(term->hostWindow);
        LayoutTerminal(term);
        Host::PortRecord* saved = nullptr;
        if (term->wholeWindow && FocusTerminal(term, saved)) {
            Host::Rect whole = BaseRect(term);
            // The clip is opened to the window for the erase and the controls, then narrowed to
            // the text rectangle through ClipPastCache.
            Host::ClipRect(whole);
            Host::SetFillPattern(5);
            Host::EraseRectangle(whole);
            Host::RedrawControls(term->hostWindow);
            ClipPastCache(term, term->textRect);
            Unfocus(term, saved);
            // The erase above used pattern 5. In the other text mode FocusTerminal chooses pattern
            // 4, so the text area is erased once more below.
            erased = term->textMode == 0;
        }
    }
    if (!erased) {
        Erase(term, term->textRect);
    }
    term->row = 0;
    term->column = 0;
    term->caretDrawn = false;
    // Cleared last, since LayoutTerminal above has set it again.
    term->needsLayout = false;
}

void GetSize(TermRec* term, std::int32_t& rows, std::int32_t& columns) {
    rows = term != nullptr ? term->rows : 0;
    columns = term != nullptr ? term->columns : 0;
}

// --- Status line ------------------------------------------------------------------------------

void OpenStatusLine(TermRec* term) {
    OpenStatusLineEx(term, false);
}

void OpenStatusLineEx(TermRec* term, bool redraw) {
    if (term == nullptr) {
        return;
    }
    HideCaret(term);
    Jump::Settle(term);
    // There is one set of saved values, so CloseStatusLine has to come before the next opening. It
    // uses them to put the cursor and the top edge back.
    term->savedRow = term->row;
    term->savedColumn = term->column;
    term->savedTopEdge = term->topEdge;
    if (!HasStatusBand(term)) {
        // Without a band of its own the terminal lends its last row, which is erased from the
        // first column on.
        SetCursor(term, term->rows, 1);
        EraseToEndOfLine(term);
        return;
    }
    UseBandFont(term);
    const std::int32_t barWidth = Host::ScrollBarWidth();
    Host::Rect band = BaseRect(term);
    // Row 0 now lies in the band. With a bottom of 400 and a scroll bar width of 17 the top edge
    // is 400 - 14 = 386, the same as the band's top.
    term->topEdge = band.bottom - (barWidth - 3);
    band.top = band.bottom - BandHeight;
    bool coversBar = false;
    if (term->hScrollBar != nullptr) {
        band.right = EditScroll::HScrollBarLeft(BaseRect(term));
        // Less than 120 pixels beside the scroll bar is too narrow for text, so the band runs over
        // the bar.
        if (band.right - band.left < 120) {
            band.right = BaseRect(term).right - 15;
            coversBar = true;
        }
    } else {
        band.right -= barWidth - 1;
    }
    // From here on the terminal's drawing is clipped to the band.
    term->bandRect = band;
    Host::PortRecord* saved = nullptr;
    if (FocusTerminal(term, saved)) {
        Host::EraseRectangle(band);
        Unfocus(term, saved);
    }
    SetCursor(term, 1, 1);
    // The band has painted over the bar, and hiding and showing it makes it appear again.
    if (redraw && coversBar) {
        Host::HideScrollControl(term->hScrollBar);
        Host::ShowScrollControl(term->hScrollBar);
    }
}

void CloseStatusLine(TermRec* term) {
    if (term == nullptr) {
        return;
    }
    // Also flushes the last text, so it has to run while the band, its clip and its font are still
    // in place.
    SetTextMode(term, 0);
    Jump::Settle(term);
    DropBandFont(term);
    // Either no status line was open or SetRegion has made a new layout since, which must not be
    // overwritten.
    if (term->savedTopEdge < 0) {
        return;
    }
    if (BandOpen(term)) {
        // Emptied before the focus, since FocusTerminal would otherwise clip to the band again.
        term->bandRect = {0, 0, 0, 0};
        Host::PortRecord* saved = nullptr;
        if (FocusTerminal(term, saved)) {
            ClipPastCache(term, term->textRect);
            Unfocus(term, saved);
        }
    }
    term->topEdge = term->savedTopEdge;
    term->savedTopEdge = -1;
    term->row = term->savedRow;
    term->column = term->savedColumn;
}

void ClearStatusLine(TermRec* term) {
    if (term == nullptr) {
        return;
    }
    SetTextMode(term, 0);
    // Opening erases the band or the last row, and closing at once puts the cursor back where it
    // was.
    OpenStatusLineEx(term, true);
    CloseStatusLine(term);
}

// --- The caret --------------------------------------------------------------------------------

void ToggleCaret(TermRec* term) {
    if (term == nullptr) {
        return;
    }
    if (!InGrid(term)) {
        term->caretDrawn = false;
        RenewBlink();
        return;
    }
    // In the background no caret is put up, but one that is still there may be removed.
    if (Application::InBackground && !term->caretDrawn) {
        RenewBlink();
        return;
    }
    Host::PortRecord* saved = nullptr;
    if (FocusTerminal(term, saved)) {
        Host::PenState pen;
        Host::GetPenState(pen);
        Host::SetPenMode(2);
        Host::SetPenSize(1, 1);
        std::int32_t x = CellLeft(term, term->column);
        std::int32_t y = RowTop(term, term->row);
        if (CaretShape == 1) {
            // The end point is not drawn: the line is lineHeight - 1 pixels long.
            Host::MovePenTo(x - 1, y);
            Host::DrawLineTo(x - 1, y + term->lineHeight - 1);
        } else if (CaretShape == 2) {
            Host::PaintRectangle({x, y, x + term->charWidth, y + term->lineHeight});
        }
        Host::SetPenState(pen);
        Unfocus(term, saved);
    }
    term->caretDrawn = !term->caretDrawn;
    RenewBlink();
}

void DrawCaret(TermRec* term) {
    if (term == nullptr) {
        return;
    }
    // A caret already on stays on, and its next blink is put off.
    if (!term->caretDrawn) {
        ToggleCaret(term);
    } else {
        RenewBlink();
    }
}

void ToggleCaretNow(TermRec* term) {
    if (term == nullptr) {
        return;
    }
    FlushTerminal(term);
    // The second condition lets a caret that is no longer enabled, but still on the screen, be
    // taken away.
    if (term->caretEnabled || term->caretDrawn) {
        ToggleCaret(term);
    }
}

void BlinkCaret(TermRec* term) {
    // The signed difference stays right when the tick count wraps: with nextBlink at 0xFFFFFFF0
    // and a count of 0x10 it is 32, so the blink is due.
    if (term != nullptr && static_cast<std::int32_t>(Host::TickCount() - nextBlink) >= 0) {
        ToggleCaretNow(term);
    }
}

void FlushAndBlink(TermRec* term) {
    if (term == nullptr) {
        return;
    }
    FlushTerminal(term);
    if (term->caretEnabled || term->caretDrawn) {
        BlinkCaret(term);
    }
}

void ShowCaret(TermRec* term) {
    if (term == nullptr) {
        return;
    }
    FlushTerminal(term);
    if (term->caretEnabled) {
        DrawCaret(term);
    }
}

void HideCaret(TermRec* term) {
    if (term == nullptr) {
        return;
    }
    // With text in the buffer the flush removes the caret itself; the second call is for a caret
    // that is left because the buffer was empty.
    FlushTerminal(term);
    HideCaretIfAny(term);
}

void HideCaretIfAny(TermRec* term) {
    if (term != nullptr && term->caretDrawn) {
        ToggleCaret(term);
    }
}

void EnableCaret(TermRec* term) {
    if (term == nullptr) {
        return;
    }
    FlushTerminal(term);
    term->caretEnabled = true;
    DrawCaret(term);
}

void DisableCaret(TermRec* term) {
    if (term == nullptr) {
        return;
    }
    // The order matters little to the drawing, since HideCaret goes by caretDrawn, but afterwards
    // ShowCaret and the blinking no longer put the caret back.
    HideCaret(term);
    term->caretEnabled = false;
}

void Init() {
    // Later calls return at once, so they do not reset the settings or the input state. The heap
    // is not opened here but in StartUp.
    if (initialised) {
        return;
    }
    initialised = true;
    GraphicsSetup::Init();
    TerminalInput::Init();
    CaretShape = 2;
    KeypadAllowed = true;
    TerminalInput::ClearInputState();
}

} // namespace ANSITerm
