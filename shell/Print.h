// Printing of Text buffers: the print job, the margins and the page layout.
#pragma once

#include <cstdint>

#include "runtime/Buffer.h"

namespace Print {

void Init();

// TRUE once the margins dialog was accepted; FALSE at start.
extern bool MarginsConfirmed;

// A print job asked for through the host's print dialog; FALSE when none can be had (always,
// until printing is built).
bool AskPrintJob();
// The margins dialog; TRUE when it was accepted (never, until printing is built).
bool MarginsDialog();
// The printer set-up; does nothing until printing is built.
void PageSetup();
// Prints the text from (firstLine, firstColumn) to (lastLine, lastColumn) of the buffer, or
// all of it, in the font and size; nothing until printing is built.
void PrintRange(Buffer::Handle buffer, std::int32_t firstLine, std::int32_t firstColumn,
                std::int32_t lastLine, std::int32_t lastColumn, std::int32_t font,
                std::int32_t size);
void PrintBuffer(Buffer::Handle buffer, std::int32_t font, std::int32_t size);
// Gives the print job back; nothing without one.
void ReleasePrintJob();

} // namespace Print
