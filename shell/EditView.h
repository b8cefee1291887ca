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

// TRUE while an editor macro executes without showing updates: nothing is drawn.
bool Quiet();

// --- The status line --------------------------------------------------------------------------

// In inverse video; a text wider than the screen is cut to width - 1 characters and '|'.
void ShowMessage(ConstCharArray text);
void ClearMessage();
void RestoreStatusLine();
// "line: L;  column: C" while `ShowPositionFlag` is on and no message is shown; then the
// terminal cursor goes to the editor cursor.
void ShowPosition();
// The question and an answer edited in place on the status line; code, ch and modifiers give
// the key that ended it. FALSE when a mouse or window event ended it (pushed back).
bool Prompt(ConstCharArray question, CharArray answer, std::uint8_t& code, char& ch,
            std::uint8_t& modifiers);

// --- Keys -------------------------------------------------------------------------------------

// The next key: from the editor terminal, or from the editor macro while it executes (and
// recorded into it while it learns).
void ReadEditorKey(std::uint8_t& code, char& ch, std::uint8_t& modifiers);

// --- Cursor placement and scrolling -----------------------------------------------------------

void MoveCursor(std::int32_t line, std::int32_t column, std::int32_t margin);
// MoveCursor with the editor's line margin.
void GotoLineCol(std::int32_t line, std::int32_t column);
void UpdateView();
// Places the view again after a resize.
void NudgeCursor();
void NextLineKeepColumn();
void PrevLineKeepColumn();
// The top line, limited to 1 .. count - rows + 1; the cursor stays.
void ScrollTo(std::int32_t top);
// Up, Down, Page Up and Page Down scroll the view; other codes do nothing.
void ScrollByKey(std::uint8_t code);

// --- Drawing ----------------------------------------------------------------------------------

// The text from (line1, col1) up to (line2, col2), limited to the view.
void DrawRange(std::int32_t line1, std::int32_t col1, std::int32_t line2, std::int32_t col2);
void DrawScreenLines();
void RedrawAll();

// --- Text changes that keep the screen in step ------------------------------------------------

// After text was inserted at the cursor: the cursor moves to (line, column).
void MoveAfterInsert(std::int32_t line, std::int32_t column);
// Deletes the text between the cursor and (line, column), in either order.
void DeleteTo(std::int32_t line, std::int32_t column);

} // namespace EditView
