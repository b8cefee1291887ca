// Character-grid terminal windows and their key input.
#pragma once

#include <cstdint>

#include "host/HostText.h"
#include "host/HostTypes.h"
#include "runtime/OpenArray.h"
#include "toolkit/Graf.h"

namespace ANSITerm {

void Init();

struct TermRec;
// The name the Shell's modules use for the record.
using Terminal = TermRec;
using TermProc = void (*)(TermRec* term);

// A terminal record, from the heap buffer "/Shell/ANSITerm.Heap". Fields in the record's order;
// the cursor is 0-based here and 1-based at the procedures.
struct TermRec {
    char tag[8];                    // "ANSI" padded with NULs; first byte cleared when disposed
    Host::WindowRecord* hostWindow; // the window of the port
    Graf::GrafPort* grafPort;       // the port the terminal draws in
    TermProc updateProc;            // may be NIL
    TermProc resizeProc;            // may be NIL
    std::uintptr_t userValue;       // the owner's word (the editor keeps its buffer there)
    Host::WindowHandle vScrollBar;  // NIL unless the editor made scroll bars
    Host::WindowHandle hScrollBar;
    double scrollScale;      // scroll-bar steps per line; 1.0 at creation
    std::int32_t lastMouseX; // frame-client point of the last event taken
    std::int32_t lastMouseY;
    Host::Rect textRect;         // port pixels in which the region's rows are laid out
    Host::FontMetrics metrics;   // of the port's font at the last layout
    char lineBuffer[256];        // written but not yet drawn
    std::uint32_t clickDeadline; // host milliseconds until which a click continues a sequence
    std::int32_t count;          // characters in lineBuffer, 0 to 256
    std::int32_t lineHeight;     // ascent plus descent; cells need lineHeight and charWidth > 0
    std::int32_t charWidth;      // width of "M"
    std::int32_t textMode;       // 0 normal, 4 inverse
    std::int32_t row;            // the cursor; the column may be negative
    std::int32_t column;
    std::int32_t rows;
    std::int32_t columns;  // at most 255
    std::int32_t mouseRow; // 1-based cell of the last mouse event
    std::int32_t mouseColumn;
    std::int32_t leftEdge; // pixel edges of the text area after layout: x of column 0, right
    std::int32_t rightEdge;
    std::int32_t topEdge; // limit, y of the region's first row, bottom limit
    std::int32_t bottomEdge;
    std::int32_t regionTop; // the scroll region, 1-based lines
    std::int32_t regionBottom;
    std::int32_t savedTopEdge; // -1 while no status line is open
    std::int32_t savedRow;
    std::int32_t savedColumn;
    bool needsLayout;
    bool caretDrawn;
    bool caretEnabled;
    bool applicationKeypad;
    bool wholeWindow; // laid out in the whole window less the scroll-bar strips; status band
    // Beyond the record's fields: while the status band is open, the clip of the terminal's
    // drawing; empty otherwise.
    Host::Rect bandRect;
};

// 2 block, 1 vertical bar, other values no caret.
extern std::int32_t CaretShape;
// While FALSE, a terminal's application keypad flag has no effect.
extern bool KeypadAllowed;
// While TRUE (the default), line feeds at the bottom of a region and the text written after
// them are held back and drawn in one go before anything can see the window
// (Host::DrawPending), with the pixels that drawing every line feed at once gives; FALSE
// draws every line feed at once.
extern bool JumpScroll;

// TRUE for a record tagged "ANSI".
bool IsTerminal(const void* record);

// One read for the terminal: waits at most until the next host event, null events included.
// FALSE with code, character and modifiers 0 when nothing was delivered; at once for NIL.
bool ReadKey(TermRec* term, std::uint8_t& code, char& ch, std::uint8_t& modifiers);
// Reads until an event is delivered; a NIL terminal gives code and character 0 at once.
void WaitKey(TermRec* term, std::uint8_t& code, char& ch);
// TRUE when an event was pushed back or the host has one waiting.
bool KeyAvailable();
// The event last delivered is delivered again by the next read.
void PushBackKey(TermRec* term);
// Unless the last code is an update: clears the pushed-back event, the event window, the
// last code and the window-selected flag; then every queued host event is cancelled.
void FlushKeys(TermRec* term);
// The host window of the last event when its code is 48 to 59, else NIL.
Host::WindowRecord* EventWindow();
void GetMouseCell(TermRec* term, std::int32_t& row, std::int32_t& column);
// The modifier set held now.
std::uint8_t GetModifiers();

// --- Creation and set-up ----------------------------------------------------------------------

// Caret shape 2, keypad allowed, input state cleared; opens the heap buffer, making it when
// missing. FALSE when the path holds a buffer of another kind or the buffer cannot be made.
bool StartUp();
// A terminal drawing in the port (the window's whole client area less the scroll-bar strips
// with wholeWindow), laid out. NIL for a NIL port, before StartUp, or without memory.
TermRec* NewTerminal(bool wholeWindow, Graf::GrafPort* port);
// Hides the caret, clears the tag and gives the record back. Records not tagged "ANSI" (NIL,
// or one disposed already) are left alone.
void DisposeTerminal(TermRec* term);
void SetTermProcs(TermRec* term, TermProc update, TermProc resize, std::uintptr_t userValue);
// Reads the port's font metrics and lays out the region 1 to 32767; the next clear erases.
void LayoutTerminal(TermRec* term);
// Lines top to bottom (1-based) become the scroll region; nothing unless 1 <= top < bottom.
void SetRegion(TermRec* term, std::int32_t top, std::int32_t bottom);
// 1 and 2 inverse, other values normal.
void SetTextMode(TermRec* term, std::int32_t mode);
void KeypadApplicationMode(TermRec* term);
void KeypadNumericMode(TermRec* term);
// Brings the terminal's window to the front.
void SelectTerminal(TermRec* term);

// --- Output: every procedure ignores NIL ------------------------------------------------------

// Appends up to the first NUL; a full buffer is drawn first. TAB is kept as '_', other
// characters below 32 as character 8.
void WriteTerm(TermRec* term, ConstCharArray text);
// Draws the buffered characters at the cursor (those left of column 0 skipped) in one host
// call; the column advances by the whole count.
void FlushTerminal(TermRec* term);
// Line and column clamped upward only, to the region bottom and the column count.
void SetCursor(TermRec* term, std::int32_t line, std::int32_t column);
void GetCursor(TermRec* term, std::int32_t& line, std::int32_t& column);
// Up and left stop at 0; down and right have no limit.
void CursorUp(TermRec* term, std::int32_t n);
void CursorDown(TermRec* term, std::int32_t n);
void CursorLeft(TermRec* term, std::int32_t n);
void CursorRight(TermRec* term, std::int32_t n);
// Down a line, scrolling the region on its last line; up a line, scrolling it on row 0.
void LineFeed(TermRec* term);
void ReverseLineFeed(TermRec* term);
// A line feed and column 0.
void NewLine(TermRec* term);
// Scroll the region from the cursor's line down (insert) or up (delete) by n lines, or the
// cursor's line from its column right or left by n cells. n below 1 does nothing.
void InsertLines(TermRec* term, std::int32_t n);
void DeleteLines(TermRec* term, std::int32_t n);
void InsertChars(TermRec* term, std::int32_t n);
void DeleteChars(TermRec* term, std::int32_t n);
// Filled with the text mode's erase colour; the cursor stays unless stated.
void EraseChars(TermRec* term, std::int32_t n);
void EraseToEndOfLine(TermRec* term);
void EraseToStartOfLine(TermRec* term);
// The whole line; column 0.
void EraseLine(TermRec* term);
void EraseToEndOfScreen(TermRec* term);
void EraseToStartOfScreen(TermRec* term);
// Lays the terminal out again when it needs it, erases the text, cursor to the first cell.
void ClearScreen(TermRec* term);
// Zeros for NIL.
void GetSize(TermRec* term, std::int32_t& rows, std::int32_t& columns);

// The status line: a band along the bottom strip of a whole-window terminal, written in the
// terminal's font up to size 14 and in size 12 above, else the last row; written at line 1
// until closed.
void OpenStatusLine(TermRec* term);
// TRUE when the status line is the band (every whole-window terminal), FALSE when it lies over
// the last row.
bool HasStatusBand(const TermRec* term);
void OpenStatusLineEx(TermRec* term, bool redraw);
void CloseStatusLine(TermRec* term);
void ClearStatusLine(TermRec* term);

// --- The caret: drawn not-xor, so that drawing it again removes it ----------------------------

void EnableCaret(TermRec* term);
void DisableCaret(TermRec* term);
// Flushes and draws an enabled caret.
void ShowCaret(TermRec* term);
// Flushes and removes a drawn caret.
void HideCaret(TermRec* term);
// Removes a drawn caret without flushing.
void HideCaretIfAny(TermRec* term);
// Toggles once the blink time has passed.
void BlinkCaret(TermRec* term);
void FlushAndBlink(TermRec* term);
void ToggleCaretNow(TermRec* term);
// Draws it when not drawn; else only the blink time is renewed.
void DrawCaret(TermRec* term);
void ToggleCaret(TermRec* term);

} // namespace ANSITerm
