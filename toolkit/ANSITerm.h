// Character-grid terminal windows and their key input.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"
#include "toolkit/Graf.h"

namespace ANSITerm {

void Init();

struct TermRec;
// The name the Shell's modules use for the record.
using Terminal = TermRec;
using TermProc = void (*)(TermRec* term);

// A terminal record: the input side of a window. Fields in the record's order; the output
// side (line buffer, font metrics, cursor, scroll region) comes with the terminal windows.
struct TermRec {
    char tag[8];                    // "ANSI" padded with NULs; first byte cleared when disposed
    Host::WindowRecord* hostWindow; // the window of the port
    Graf::GrafPort* grafPort;       // the port the terminal draws in
    TermProc updateProc;            // may be NIL
    TermProc resizeProc;            // may be NIL
    std::int32_t lastMouseX;        // frame-client point of the last event taken
    std::int32_t lastMouseY;
    std::uint32_t clickDeadline; // host milliseconds until which a click continues a sequence
    std::int32_t lineHeight;     // pixels; cells need lineHeight and charWidth above 0
    std::int32_t charWidth;
    std::int32_t rows;
    std::int32_t columns;
    std::int32_t mouseRow; // 1-based cell of the last mouse event
    std::int32_t mouseColumn;
    std::int32_t leftEdge; // pixel edges of the text area after layout
    std::int32_t rightEdge;
    std::int32_t topEdge;
    std::int32_t bottomEdge;
    bool needsLayout;
    bool caretDrawn;
    bool caretEnabled;
    bool applicationKeypad;
    bool wholeWindow;
};

// 2 block, 1 vertical bar, other values no caret.
extern std::int32_t CaretShape;
// While FALSE, a terminal's application keypad flag has no effect.
extern bool KeypadAllowed;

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

// Layout and clearing: the text grid comes with the terminal windows; until then a layout
// asks for the next clear, and clearing erases the terminal's port.
void LayoutTerminal(TermRec* term);
void ClearScreen(TermRec* term);

// The caret: drawn with the terminal windows; here only its state changes.
void HideCaret(TermRec* term);
void ShowCaret(TermRec* term);
void BlinkCaret(TermRec* term);

} // namespace ANSITerm
