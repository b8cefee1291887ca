// Temporary editor globals, until the edit buffers land.
#include "shell/EditBuffers.h"

#include <utility>

#include "shell/ShellGlobals.h"

namespace EditBuffers {

Buffer::Handle EditedBuffer = nullptr;
Buffer::Handle ShellBuffer = nullptr;
Buffer::Handle LastBuffer = nullptr;
// Zeros are no real place in a text: lines count from 1, and `topLine` 0 marks a view never used.
EditPosition Editor = {};
bool Direction = Advance;
std::int32_t CascadeCount = 1;
double RecentTimes[32] = {};

void GetSelection(std::int32_t& startLine, std::int32_t& startCol, std::int32_t& endLine,
                  std::int32_t& endCol) {
    startLine = Editor.anchorLine;
    startCol = Editor.anchorColumn;
    endLine = Editor.cursorLine;
    endCol = Editor.cursorColumn;
    // Columns decide only within one line: anchor (5, 3) with cursor (2, 9) gives (2, 9) to (5,
    // 3). `selectActive` is not consulted.
    if (endLine < startLine || (endLine == startLine && endCol < startCol)) {
        std::swap(startLine, endLine);
        std::swap(startCol, endCol);
    }
}

void UpdateCommandPath() {}

} // namespace EditBuffers

namespace EditBuffers {

void LayOutEditorTerminal() {
    ANSITerm::TermRec* term = ShellGlobals::EditorTerminal;
    ANSITerm::LayoutTerminal(term);
    // Read after the layout, since the vertical bar's range is the line count less `screenRows`.
    ANSITerm::GetSize(term, Editor.screenRows, Editor.screenWidth);
}

} // namespace EditBuffers
