// Edit buffers and their windows: the editor's state of each Text buffer, kept in the buffer's
// info area, the switch of the edited buffer between the Shell window and buffer windows, the
// buffer menu of recently edited buffers, and the text procedures the editor's commands use.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/HostTypes.h"
#include "runtime/Buffer.h"
#include "runtime/OpenArray.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Graf.h"
#include "toolkit/Wind.h"

namespace EditBuffers {

void Init();

// Lines are edited as strings of at most this many characters.
constexpr std::int32_t LineSize = 256;
using LineText = char[LineSize];

// Where the editor stands in a buffer; the editor globals while the buffer is edited.
struct EditPosition {
    std::int32_t cursorLine; // 1-based
    std::int32_t cursorColumn;
    std::int32_t desiredColumn; // the column vertical moves try to keep
    std::int32_t anchorLine;    // the fixed end of the select range
    std::int32_t anchorColumn;
    std::int32_t topLine;    // the buffer line in the first screen row; 0: never used
    std::int32_t leftColumn; // columns scrolled off to the left
    std::int32_t screenRows;
    std::int32_t screenWidth;
    std::int32_t lineMargin; // lines kept visible above and below the cursor
    bool selectActive;
};

// The editor's state of a Text buffer, in its info area. It describes a live window only while
// `hostWindow` is the host window of `window` and `terminal` is set.
struct EditState {
    Host::WindowRecord* hostWindow;
    Graf::GrafPort* window; // the window's root port, or NIL
    char tag[8];            // "EDIT" and four NULs
    ANSITerm::TermRec* terminal;
    Wind::WindowBounds bounds; // the buffer window's place, font and size
    EditPosition position;
};
static_assert(sizeof(EditState) <= Buffer::InfoSize, "the edit state must fit the info area");

// The Text buffer being edited (NIL before start-up ends), the one shown in the Shell window,
// and the last one edited other than "/Shell/Command" and "/Shell/List".
extern Buffer::Handle EditedBuffer;
extern Buffer::Handle ShellBuffer;
extern Buffer::Handle LastBuffer;
// The edited buffer's position, saved into its state and restored from it.
extern EditPosition Editor;
constexpr bool Advance = true;
constexpr bool Backup = false;
// The search direction; `Advance` whenever a state is restored.
extern bool Direction;
// Cascaded buffer windows opened; 1 at start.
extern std::int32_t CascadeCount;
// Per buffer-menu item 0 to 31: the clock time its buffer was last made the edited buffer.
extern double RecentTimes[32];
// The clock the buffer menu's times come from; `Clock::Now` unless a test sets another.
using ClockProc = double (*)();
extern ClockProc RecentClock;
// The buffer menu holds at most this many items, the three fixed ones included.
constexpr std::int32_t RecentLimit = 30;
constexpr std::int32_t FirstRecentItem = 4;

// --- Edit states and the edited buffer --------------------------------------------------------

// The state in a buffer's info area; a buffer whose area holds none reads as zeros with the tag.
void GetEditState(Buffer::Handle buffer, EditState& state);
void PutEditState(Buffer::Handle buffer, const EditState& state);
// The editor globals into the edited buffer's (or the given buffer's) position; the window
// fields stay.
void SaveEditState();
void SaveEditStateOf(Buffer::Handle buffer);
// Makes the buffer the edited one with its position (clamped); the editor terminal and window
// become its own when its state is live, else the Shell window's.
void RestoreEditState(Buffer::Handle buffer);
// Line 1, column 1, top line 1, no selection, `Advance`.
void ResetPosition();
// Lays the editor terminal out and takes its rows and columns as the screen rows and width.
void LayOutEditorTerminal();
// Makes the buffer (NIL: nothing) the edited one, saving the former one's state first.
void EditBuffer(Buffer::Handle buffer, bool redraw, bool atEnd, bool select);
// The work of EditBuffer; NIL means "/Shell/Command".
void ShowInEditor(Buffer::Handle buffer, bool redraw, bool atEnd, bool select);
// Redraws a buffer in its own window (or the Shell window) without changing what is edited.
void ShowBuffer(Buffer::Handle buffer, bool atEnd);
// Runs `work` with the buffer edited in its window (or the Shell window) for the while, then
// the former edited buffer again, its place and message as they were; the buffer menu and the
// last buffer do not notice. Nothing for NIL.
void WithBufferInView(Buffer::Handle buffer, const std::function<void()>& work);
// "Command", the List window's name, or the buffer's file path and name (cut to 260).
void WindowTitle(Buffer::Handle buffer, CharArray title);
void FilePathOf(Buffer::Handle buffer, CharArray path);
void SetBufferTitle(Buffer::Handle buffer, Graf::GrafPort* window);
// 1 for "Command" or "/Shell/Command", 2 for "List" or "/Shell/List", else 0; case matters.
std::int32_t ClassifyShellName(ConstCharArray name);

// --- Buffer windows ---------------------------------------------------------------------------

// A window titled for the buffer at the state's bounds with a terminal attached; fills the
// state's window fields. FALSE, with nothing kept, when either cannot be made.
bool CreateBufferWindow(Buffer::Handle buffer, std::int32_t first, std::int32_t kind, bool visible,
                        bool inFront, bool closeBox, EditState& state);
// CreateBufferWindow at the given bounds, stored in the buffer's state; for the Shell window.
bool OpenBufferWindow(Buffer::Handle buffer, std::int32_t first, Wind::WindowBounds& bounds,
                      std::int32_t kind, bool visible, bool inFront, bool closeBox,
                      Graf::GrafPort*& window, ANSITerm::TermRec*& terminal);
// Makes the buffer's window the editor's, opening it (cascaded or at the bounds) when it has
// none. TRUE only when a new window was made.
bool OpenWindow(Buffer::Handle buffer, Wind::WindowBounds& bounds, std::int32_t kind, bool cascade,
                bool show, bool closeBox);
// OpenWindow cascaded, kind 8, with a close box.
bool ShowBufferWindow(Buffer::Handle buffer, bool show);
// A Text buffer other than "/Shell/Command" and the Shell window's buffer with a live state.
bool HasOwnWindow(Buffer::Handle buffer);
// HasOwnWindow's test; the state with its bounds refreshed from a window that is not the
// Shell window.
bool GetLiveEditState(Buffer::Handle buffer, EditState& state);
bool StoreWindowBounds(Buffer::Handle buffer);
void SetBufferBounds(Buffer::Handle buffer, const Wind::WindowBounds& bounds);
// Closes a live window of the buffer (never the Shell window or its terminal); TRUE when one
// was closed.
bool CloseBufferWindow(Buffer::Handle buffer);
// The terminal's owner value, update and resize procedures and user value for the buffer.
void AttachTerminal(Buffer::Handle buffer, ANSITerm::TermRec* terminal);
// The terminal's buffer; `ShellBuffer` for the Shell terminal.
Buffer::Handle BufferOfTerminal(ANSITerm::TermRec* terminal);
void TerminalUpdateProc(ANSITerm::TermRec* terminal);
void TerminalResizeProc(ANSITerm::TermRec* terminal);
// The buffer and terminal of the Shell window or of a live buffer window.
bool BufferOfHostWindow(Host::WindowRecord* window, Buffer::Handle& buffer,
                        ANSITerm::TermRec*& terminal);
void ActivateBufferWindow(Host::WindowRecord* window, bool active);
// Makes the window's buffer the edited one; TRUE for a buffer window.
bool EditWindowBuffer(Host::WindowRecord* window);
// Redraws the window's buffer; TRUE for a buffer window.
bool UpdateBufferWindow(Host::WindowRecord* window);
// Closes the front window's buffer window; the buffer whose window closed, or NIL.
Buffer::Handle CloseFrontBufferWindow();
void ZoomEditWindow(Buffer::Handle buffer, bool maximise);

// --- Renaming and deleting --------------------------------------------------------------------

// The buffer's new handle (the old one is dead), the unchanged one, or NIL.
Buffer::Handle RenameEditBuffer(Buffer::Handle buffer, ConstCharArray newName);
void DeleteEditBuffer(Buffer::Handle buffer);
// All lines deleted; "/Shell/Command" gets its template again.
void EmptyBuffer(Buffer::Handle buffer);

// --- The buffer menu (`ShellCommands::BufferMenu`, items from 4 on) --------------------------

// An item names its buffer: a buffer outside the current directory by its full name.
void AddRecentBuffer(Buffer::Handle buffer);
// With 30 or more items removes the least recently edited one and returns its number; else
// the largest integer.
std::int32_t DropOldestRecent(std::int32_t count);
void RemoveRecentName(ConstCharArray name);
// Removes the buffer's item, found by the buffer's full name whatever directory is current now.
void RemoveRecentBuffer(Buffer::Handle buffer);
void ResetBufferWindows();
void ClearRecentMenu();

// --- Text procedures on the edited buffer ----------------------------------------------------

// Line n of a buffer as a string of at most `LineSize` characters; "" out of range.
std::string ReadLine(Buffer::Handle buffer, std::int32_t n);
// Line n of a buffer whole, however long; "" out of range.
std::string ReadWholeLine(Buffer::Handle buffer, std::int32_t n);
// TextLines::SetLine with the string.
void WriteLine(Buffer::Handle buffer, std::int32_t n, const std::string& text);

// The anchor and the cursor in text order.
void GetSelection(std::int32_t& startLine, std::int32_t& startCol, std::int32_t& endLine,
                  std::int32_t& endCol);
// Appends to the target the edited buffer's text from (line1, col1) up to (line2, col2).
void CopyRange(Buffer::Handle target, std::int32_t line1, std::int32_t col1, std::int32_t line2,
               std::int32_t col2);
// What an insertion did with text a line had no room for: nothing of the kind, text that went
// on on new lines past `LineSize`, or text left out. The command that inserted reports it once
// (`KeypadCommands::LineTooLong`).
enum class Overflow { None, Split, Refused };

// A text longer than a line's room (`LineSize`).
bool LongerThanALine(const std::string& text);
// Line n holds the text joined there. Unless `whole` (a line joined into it was already longer
// than a line's room, as a line read from a file may be, and stays one line), what lies beyond
// `LineSize` characters goes on new lines after it, so that no text is lost. n follows when
// the line limit dropped the oldest lines. The number of lines added.
std::int32_t PutJoinedLine(Buffer::Handle buffer, std::int32_t& n, const std::string& text,
                           bool whole);
// Inserts the source's lines at the cursor; `Split` when a joined line went on on new lines.
// A line already longer than `LineSize` takes the text whole.
Overflow InsertBufferText(Buffer::Handle source);
// `Refused` when fewer copies than asked fit the line.
Overflow InsertRepeated(std::int32_t count, ConstCharArray text, std::int32_t& line,
                        std::int32_t& col);
// `Split` when the line's head with the text went on on a new line.
Overflow InsertLinesAtCursor(std::int32_t count, ConstCharArray text, std::int32_t& line,
                             std::int32_t& col);
// Replaces every occurrence of the search text that begins at or after (fromLine, fromCol) and
// before (toLine, toCol) by the replacement, scanning on behind each replacement; `count` grows
// by the replacements. (toLine, toCol) follows the text that the replacements move. `Split`
// when a line went on on new lines (PutJoinedLine).
Overflow ReplaceInRange(Buffer::Handle buffer, const std::string& search,
                        const std::string& replacement, std::int32_t fromLine, std::int32_t fromCol,
                        std::int32_t& toLine, std::int32_t& toCol, std::int32_t& count);
bool MatchesAtCursor(ConstCharArray text);
// Searches in `Direction`; found: the cursor moves there and TRUE.
bool FindString(ConstCharArray text);
void CharsForward(std::int32_t n, std::int32_t& line, std::int32_t& col);
void CharsBack(std::int32_t n, std::int32_t& line, std::int32_t& col);
void WordsForward(std::int32_t n, std::int32_t& line, std::int32_t& col, std::int32_t& wordStart);
void WordsBack(std::int32_t n, std::int32_t& line, std::int32_t& col, std::int32_t& wordStart);
// Line 2 of "/Shell/Command" names the current directory.
void UpdateCommandPath();

} // namespace EditBuffers
