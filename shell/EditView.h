// The editor's view of the edited buffer in the editor terminal: cursor placement and the top
// line and left column, scrolling by terminal line inserts and deletes, drawing line ranges
// with the select range inverted, the status line, the editor's keys, and the text changes
// that keep the screen in step.
#pragma once

#include <cstdint>

#include "runtime/OpenArray.h"

namespace EditView {

void Init();

// A message is on the status line; the one shown last (shown again after redraws).
extern bool MessageShown;
extern char MessageText[256];
// While on and no message is shown, the status line shows the cursor position.
extern bool ShowPositionFlag;
// The view was scrolled without moving the cursor; cleared by every cursor placement.
extern bool ViewScrolled;

// TRUE while an editor macro executes without showing updates: nothing is drawn, while text
// and cursor changes still happen.
bool Quiet();

// --- The status line --------------------------------------------------------------------------

// In inverse video; a text wider than the screen is cut to width - 1 characters, the last
// one '|'.
void ShowMessage(ConstCharArray text);
void ClearMessage();
// Clears the status line; where it lies over the last row, that row's line is drawn again.
// Then the position.
void RestoreStatusLine();
// The position display on or off (`ShowPositionFlag`): the status line is drawn again and every
// menu mark of the display brought up to date.
void SetShowPosition(bool on);
// A procedure that marks a menu item with `ShowPositionFlag`; SetShowPosition calls each one
// added (once each, however often it is added).
using PositionMark = void (*)();
void AddPositionMark(PositionMark mark);
// "line: L;  column: C" while `ShowPositionFlag` is on and no message is shown; then the
// terminal cursor goes to the editor cursor.
void ShowPosition();
// The question and an answer edited in place on the status line; code, ch and modifiers give
// the key that ended it. FALSE when a mouse or window event ended it (pushed back, to be read
// again). Callers test for RETURN or keypad Enter themselves.
bool Prompt(ConstCharArray question, CharArray answer, std::uint8_t& code, char& ch,
            std::uint8_t& modifiers);

// --- Keys -------------------------------------------------------------------------------------

// The next key: from the editor terminal, or from the editor macro while it executes (and
// recorded into it while it learns). ESC or control-B typed while the macro executes stops it:
// no key then.
void ReadEditorKey(std::uint8_t& code, char& ch, std::uint8_t& modifiers);

// --- Cursor placement and scrolling -----------------------------------------------------------

// (l1, c1) lies before (l2, c2) in text order.
bool Before(std::int32_t l1, std::int32_t c1, std::int32_t l2, std::int32_t c2);

// The cursor goes to (line, column at least 1), keeping `margin` lines in view above and
// below it; the rows that stay in view are moved rather than drawn again.
void MoveCursor(std::int32_t line, std::int32_t column, std::int32_t margin);
// MoveCursor with the editor's line margin.
void GotoLineCol(std::int32_t line, std::int32_t column);
// GotoLineCol of the cursor itself.
void UpdateView();
// Places the view again after a resize.
void NudgeCursor();
// One line down (at most the last line) or up (at least line 1), keeping the desired column.
void NextLineKeepColumn();
void PrevLineKeepColumn();
// The top line, limited to 1 .. count - rows + 1; the cursor stays.
void ScrollTo(std::int32_t top);
// The view moves one line down (direction above 0) or up, drawing the row that appears.
void ScrollOneLine(std::int32_t direction);
// Up, Down, Page Up and Page Down scroll the view; other codes do nothing.
void ScrollByKey(std::uint8_t code);

// --- Drawing ----------------------------------------------------------------------------------

// The text from (line1, col1) up to (line2, col2), limited to the view; a line longer than the
// view shows '|' in the last column. Then the position.
void DrawRange(std::int32_t line1, std::int32_t col1, std::int32_t line2, std::int32_t col2);
void DrawScreenLines();
// Clears the terminal and draws every row and the message; no update event follows.
void RedrawAll();

// --- Text changes that keep the screen in step ------------------------------------------------

// After text was inserted at the cursor: the cursor moves to (line, column) and the anchor
// moves with the text after it.
void MoveAfterInsert(std::int32_t line, std::int32_t column);
// Deletes the text between the cursor and (line, column), in either order; the cursor goes to
// the earlier one. A joined line longer than a line's limit keeps its excess on the next line.
void DeleteTo(std::int32_t line, std::int32_t column);

} // namespace EditView
