// Sequential text input and output. Output goes to the editor's terminal, or to the Notebook's
// while the Notebook is open; with buffered output every written line also becomes a line of
// "/Shell/List". Line breaks are deferred: WriteLn only marks that the next write starts on a
// new line, so the last line written stays at the bottom of the window.
#pragma once

#include <cstdint>

#include "runtime/OpenArray.h"

namespace InOut {

void Init();

// Echo written lines into "/Shell/List"; FALSE at start.
extern bool Buffered;
// The text written since the last line break, waiting to become a line of "/Shell/List".
extern char PendingLine[256];
// The next write first moves to a new line; TRUE at start.
extern bool LineBreakPending;
// Something was written since the last flush.
extern bool Written;
// Output goes to the Notebook's terminal; FALSE at start.
extern bool ToNotebook;
// Called by the readers when they meet an update event; NIL at start.
using BreakProcedure = void (*)();
extern BreakProcedure BreakProc;
// Outcome of the last number read: TRUE only when a number was followed by other characters.
extern bool Done;

// --- Writing (each leaves the current port as it found it) ------------------------------------

// The common write: the pending line break first; when buffered, the text appended to
// PendingLine (cut when it is full); the text written to the output terminal and flushed.
void WriteText(ConstCharArray text);
// WriteText.
void WriteString(ConstCharArray text);
void WriteChar(char ch);
// Marks that the next write starts a new line; when buffered, the pending line becomes a line
// of "/Shell/List". Two in a row leave one empty line.
void WriteLn();
// WriteString, then WriteLn.
void WriteStringLn(ConstCharArray text);
// The output terminal's cursor to its last line, then a new line.
void EmitLineBreak();
// The pending line (when not empty and buffered) becomes a line of "/Shell/List".
void FlushOutput();
// Clears the output terminal; when buffered, the pending line and a separator line go to
// "/Shell/List".
void ClearOutput();
void WriteBool(bool b);
void WriteInt(std::int32_t i, std::int32_t width);
void WriteCard(std::uint32_t c, std::int32_t width);
void WriteHex(std::uint32_t c, std::int32_t width);
void WriteReal(double x, std::int32_t width, std::int32_t digits);
void WriteFixed(double x, std::int32_t width, std::int32_t decimals);
void WriteBin(std::uint16_t set, std::int32_t width);
void WriteEng(double x, std::int32_t width, std::int32_t digits);
void WriteTime(double t);
void WriteDate(double t);

// --- Reading (through the editor's terminal) --------------------------------------------------

// No waiting: ch := 0, or the character waiting (keypad Enter gives a carriage return).
void PollChar(char& ch);
// Waits for a character (keypad Enter gives a carriage return).
void ReadChar(char& ch);
// ReadChar with the caret on; a double click also gives a carriage return; other characters are
// echoed.
void ReadEchoChar(char& ch);
// Until a carriage return.
void WaitReturn();
// Drops the events waiting, then edits one line in the terminal.
void ReadString(CharArray s);
// A line of at most 80 characters converted; each returns the scanner's result.
std::int32_t ReadInt(std::int32_t& i);
std::int32_t ReadCard(std::uint32_t& c);
std::int32_t ReadLongCard(std::uint32_t& c);
std::int32_t ReadHex(std::uint32_t& c);
std::int32_t ReadReal(float& r);
std::int32_t ReadLongReal(double& r);

} // namespace InOut
