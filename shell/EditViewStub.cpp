// Temporary stand-in for the editor view until it lands: cursor moves only, no drawing.
#include "shell/EditBuffers.h"
#include "shell/EditView.h"

namespace EditView {

// Keeps the editor's cursor state current and draws nothing. GotoLineCol and MoveAfterInsert end
// in MoveCursor, the one place here that writes to Editor; drawing, scrolling and key calls return
// with nothing done.
bool MessageShown = false;
char MessageText[256] = "";
bool ShowPositionFlag = false;
bool ViewScrolled = false;

void Init() {}
bool Quiet() {
    return true;
}
void ShowMessage(ConstCharArray) {
    MessageShown = true;
}
void ClearMessage() {
    MessageShown = false;
}
void RestoreStatusLine() {}
void ShowPosition() {}
// FALSE tells the caller that no key ended the prompt; answer, code and ch keep what the caller
// put in them.
bool Prompt(ConstCharArray, CharArray, std::uint8_t&, char&, std::uint8_t&) {
    return false;
}
void ReadEditorKey(std::uint8_t&, char&, std::uint8_t&) {}
void MoveCursor(std::int32_t line, std::int32_t column, std::int32_t) {
    EditBuffers::Editor.cursorLine = line;
    // Columns count from 1, so 0 becomes 1; the line is stored as given, with no check against the
    // buffer.
    EditBuffers::Editor.cursorColumn = column < 1 ? 1 : column;
    EditBuffers::Editor.desiredColumn = EditBuffers::Editor.cursorColumn;
}
void GotoLineCol(std::int32_t line, std::int32_t column) {
    MoveCursor(line, column, 0);
}
void UpdateView() {}
void NudgeCursor() {}
void NextLineKeepColumn() {}
void PrevLineKeepColumn() {}
void ScrollTo(std::int32_t) {}
void ScrollByKey(std::uint8_t) {}
void DrawRange(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
void DrawScreenLines() {}
void RedrawAll() {}
void MoveAfterInsert(std::int32_t line, std::int32_t column) {
    MoveCursor(line, column, 0);
}
void DeleteTo(std::int32_t, std::int32_t) {}

} // namespace EditView
