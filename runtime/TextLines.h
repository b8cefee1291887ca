// The text of a Text buffer as a table of lines numbered from 1, with an optional line limit
// beyond which the oldest lines drop out at the top.
#pragma once

#include <cstdint>

#include "runtime/Buffer.h"
#include "runtime/OpenArray.h"

namespace TextLines {

void Init();

// The data of a Text buffer, in the buffer's own zone; made by the first InsertLines,
// AppendLine or SetMaxLines. Counts are in lines.
struct LineTable {
    char** lines;          // one pointer per line: NIL for an empty line, else a NUL-ended copy;
                           // NIL while the table has never held a line. The array never shrinks.
    std::int32_t capacity; // lines the array has room for; grows in steps of `Growth`
    std::int32_t used;     // lines in use
    std::int32_t limit;    // the line limit; `NoLimit` when the table is made
    bool modified;         // set by array growth, SetLine and DeleteLines
};

constexpr std::int32_t Growth = 256;
constexpr std::int32_t NoLimit = 500000000;

// Every operation ignores NIL, a buffer that is not Text and, where the table is read, a
// buffer without table (giving 0, "" or FALSE).

// Lines in the table. A nil buffer goes to Buffer::GetData, which alerts while InputCheck is
// on; every other operation ignores nil silently.
std::int32_t LineCount(Buffer::Handle buffer);
// s := line n; "" for n out of range or an empty line. A line longer than s fills it whole,
// without NUL.
void GetLine(Buffer::Handle buffer, std::int32_t n, CharArray s);
std::int32_t LineLength(Buffer::Handle buffer, std::int32_t n);
// Line n's own NUL-ended text, for reading while the line is not changed; nil for an empty or
// missing line.
const char* LineText(Buffer::Handle buffer, std::int32_t n);
// Replaces the text of line n (1 to count) and sets modified; FALSE for n out of range or
// without memory, the line then keeping its text.
bool SetLine(Buffer::Handle buffer, std::int32_t n, ConstCharArray s);
// n empty lines before line `before` (1 to count + 1). FALSE for `before` out of range, when
// the array cannot grow, or at the limit when the lines to drop would reach `before`; TRUE
// without change for n < 1. When the new lines would pass the limit, the n oldest lines are
// dropped first and the new lines go in before the same line as asked, now number
// before - n. Sets modified only when the array grows: dropped lines leave the flag.
bool InsertLines(Buffer::Handle buffer, std::int32_t before, std::int32_t n);
// n lines from line `from`, n cut to the lines present; nothing for from < 1, n < 1 or
// from > count. Sets modified.
void DeleteLines(Buffer::Handle buffer, std::int32_t from, std::int32_t n);
// A copy of s as the last line; at the limit line 1 goes first. Without memory nothing
// changes: the line is not added and line 1 stays. Sets modified only when the array grows.
void AppendLine(Buffer::Handle buffer, ConstCharArray s);
// n below 2 or above `NoLimit` means `NoLimit`; lines beyond the limit go at once.
void SetMaxLines(Buffer::Handle buffer, std::int32_t n);
// 0 without table.
std::int32_t GetMaxLines(Buffer::Handle buffer);
void SetModified(Buffer::Handle buffer, bool flag);
bool IsModified(Buffer::Handle buffer);

} // namespace TextLines
