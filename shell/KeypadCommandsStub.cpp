// Temporary stand-in for the keypad commands while they are built on their own branch.
#include "shell/KeypadCommands.h"

namespace KeypadCommands {

char SearchString[256] = "";
char LineDeleteBuffer[256] = "";
bool LineDeleteBreak = false;
char WordDeleteBuffer[256] = "";
bool WordDeleteBreak = false;
char CharDeleteBuffer = '\0';
bool CharDeleteBreak = false;
std::int32_t TabWidth = 3;
bool TabFixed = false;

void Init() {}
void SetAdvance() {}
void SetBackup() {}
void MoveChars(std::int32_t) {}
void MoveWords(std::int32_t) {}
void MoveLines(std::int32_t) {}
void MoveEndOfLine(std::int32_t) {}
void MoveSection(std::int32_t) {}
void MoveTop() {}
void MoveBottom() {}
void MoveLineStart() {}
void MoveLinesUp(std::int32_t) {}
void MoveLinesDown(std::int32_t) {}
void MoveToLine(std::int32_t) {}
void MoveCharsBack(std::int32_t) {}
void MoveCharsForward(std::int32_t) {}
void ScreenToCursor(std::int32_t, std::int32_t) {}
void StartSelect() {}
void ResetSelect() {}
void EndSelection() {}
void DeleteLine(std::int32_t) {}
void DeleteEndOfLine(std::int32_t) {}
void DeleteToLineStart(std::int32_t) {}
void DeleteWord(std::int32_t) {}
void DeletePreviousWord(std::int32_t) {}
void DeleteChar(std::int32_t) {}
void DeletePreviousChar(std::int32_t) {}
void UndeleteLine(std::int32_t) {}
void UndeleteWord(std::int32_t) {}
void UndeleteChar(std::int32_t) {}
void InsertChar(char, std::int32_t) {}
void InsertLineBreaks(std::int32_t) {}
void OpenLine(std::int32_t) {}
bool MakeRoom(std::int32_t) {
    return false;
}
void InsertTab(bool) {}
std::int32_t TabWidthFixed(std::int32_t) {
    return 0;
}
std::int32_t TabWidthAlign() {
    return 0;
}
void SpecialInsert(std::int32_t) {}
void ChangeCase(std::int32_t) {}

} // namespace KeypadCommands
