// The keypad editor's commands on the edited buffer: moves, the select range, deleting into
// the three delete buffers and undeleting, inserting, TABs, special insert and case change,
// the paste buffer, searching, the buffer prompts and the key-help screen. Each takes a repeat
// count n of at least 1 where it has one, and tells the undo what it changes.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Buffer.h"
#include "runtime/OpenArray.h"
#include "shell/EditBuffers.h"

namespace KeypadCommands {

void Init();

constexpr char PasteBufferName[] = "/Shell/Edit.Paste";

// The search string, shared with the Shell's Find and Replace.
extern char SearchString[256];
// The delete buffers; each flag tells that what was deleted last was a line end.
extern char LineDeleteBuffer[256];
extern bool LineDeleteBreak;
extern char WordDeleteBuffer[256];
extern bool WordDeleteBreak;
extern char CharDeleteBuffer;
extern bool CharDeleteBreak;
// The text into a delete buffer, a whole line of 256 characters without NUL as a line read
// keeps it, and the buffer's line-end flag.
void Keep(char (&buffer)[256], bool& lineBreak, const std::string& text, bool isBreak);
// The TAB width (at least 1 where used) and mode (FALSE: align to the line above, TRUE:
// fixed stops).
extern std::int32_t TabWidth;
extern bool TabFixed;

// --- Moves: each resets the undo and places the cursor with the editor's line margin -------

void SetAdvance();
void SetBackup();
// char, word, line, eol and section in the current direction.
void MoveChars(std::int32_t n);
void MoveWords(std::int32_t n);
void MoveLines(std::int32_t n);
void MoveEndOfLine(std::int32_t n);
void MoveSection(std::int32_t n);
void MoveTop();
void MoveBottom();
// Column 1 of the cursor line.
void MoveLineStart();
void MoveLinesUp(std::int32_t n);
void MoveLinesDown(std::int32_t n);
// The cursor to the line at the desired column, limited to the line's end + 1 and the view's
// right edge; the desired column stays.
void MoveToLine(std::int32_t line);
void MoveCharsBack(std::int32_t n);
void MoveCharsForward(std::int32_t n);
// The cursor to a cell of the editor terminal (row 0 and rows + 1 scroll the view a line).
void ScreenToCursor(std::int32_t row, std::int32_t column);

// --- The select range -------------------------------------------------------------------------

// Starts a range at the cursor; "Select range already active." when one is.
void StartSelect();
// Ends the range and draws its text normally.
void ResetSelect();
// Ends an active range and redraws a non-empty one normally; no undo change.
void EndSelection();

// --- Deleting and undeleting ----------------------------------------------------------------

void DeleteLine(std::int32_t n);         // del l
void DeleteEndOfLine(std::int32_t n);    // DEL EOL
void DeleteToLineStart(std::int32_t n);  // ^U, ESC
void DeleteWord(std::int32_t n);         // del w
void DeletePreviousWord(std::int32_t n); // ^J
void DeleteChar(std::int32_t n);         // Delete
void DeletePreviousChar(std::int32_t n); // Backspace
void UndeleteLine(std::int32_t n);       // UND L
void UndeleteWord(std::int32_t n);       // UND W
void UndeleteChar(std::int32_t n);       // UND C

// --- Inserting --------------------------------------------------------------------------------

// A character of 32 or above, n times.
void InsertChar(char ch, std::int32_t n);
// RETURN: n line breaks at the cursor; OPEN LINE: the same with the cursor staying.
void InsertLineBreaks(std::int32_t n);
void OpenLine(std::int32_t n);
// When n more lines would reach the buffer's line limit, the first n lines go and the cursor
// moves up with the text; TRUE then (a full redraw must follow).
bool MakeRoom(std::int32_t n);
// TAB in the current mode, or in the other one when `invertMode`; the first once, the
// second with the repeat count (fixed stops take n TAB widths).
void InsertTab(bool invertMode);
void InsertTab(bool invertMode, std::int32_t n);
std::int32_t TabWidthFixed(std::int32_t n);
std::int32_t TabWidthAlign();
// SPECINS: the character whose code is n modulo 256.
void SpecialInsert(std::int32_t n);
// An insertion the line had no room for: a beep and "Line too long" on the status line.
void LineTooLong();
// LineTooLong once for an insertion that split or refused text.
void ReportOverflow(EditBuffers::Overflow overflow);
// CHNGCASE.
void ChangeCase(std::int32_t n);

// --- The paste buffer -------------------------------------------------------------------------

void CutRange();    // keypad 6: into a new paste buffer
void AppendRange(); // keypad 9: appended to the paste buffer
void CutAppend();
void CutCommand();                 // with undo kind Cut
void CopyCommand();                // with undo kind Copy
void Paste(std::int32_t n);        // PASTE
void PasteCommand(std::int32_t n); // with undo kind Paste
void PasteN(std::int32_t n);
// The buffer's text inserted n times at the cursor; `Split` when text went on on new lines.
// The caller reports it.
EditBuffers::Overflow InsertBufferN(Buffer::Handle buffer, std::int32_t n);
void ClearPasteBuffer();         // GOLD C
void Replace(std::int32_t n);    // REPLACE
void Substitute(std::int32_t n); // SUBS

// --- Searching --------------------------------------------------------------------------------

void Find(std::int32_t n);          // FIND: asks for the search string
void FindNext(std::int32_t n);      // FNDNXT
void FindSelection(std::int32_t n); // FNDSEL

// --- Buffers and the screen -------------------------------------------------------------------

void DeleteBufferCommand(); // GOLD D
void EditBufferCommand();   // GOLD E
void EditNamedBuffer(ConstCharArray name);
void EditLastBuffer();
void ReadBufferCommand(std::int32_t n);  // GOLD R
void WriteBufferCommand(std::int32_t n); // GOLD W
void RewriteScreen();                    // ^W
void ShowKeyHelp();                      // keypad /, Help

} // namespace KeypadCommands
