// Host system services: memory blocks, ticks and input state, dates from 1904, delays, beeps.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"

namespace Host {

// Memory.

// A zero-filled block of `size` bytes of the system's memory; nil when size < 1 or memory
// runs out.
void* NewBlock(std::int32_t size);
// Nil does nothing.
void DisposeBlock(void* block);
// Copies count bytes; the areas may overlap. count < 1 does nothing.
void MoveBytes(const void* source, void* destination, std::int32_t count);
// Available physical memory plus available page-file space in bytes, capped at 2147483647.
std::int32_t FreeMemory();

// The folder of the running program's file with its last separator ("" when unknown), cut to
// the array.
void ProgramFolder(char* folder, std::int32_t size);

// Times and input state.

// Milliseconds since the system started; wraps after 49.7 days.
std::uint32_t TickCount();
// The same counter, read by the clock module.
std::uint32_t ClockTickCount();
// The counter that both read. Tests may replace it to reach the wrap at 2^32.
using TickSource = std::uint32_t (*)();
extern TickSource ReadTicks;

std::uint32_t DoubleClickTime();
std::uint32_t CaretBlinkTime();

// TRUE when `time` lies before `deadline`, at most `span` ticks before it (a deadline set
// `span` ahead of a time on the counter). Unsigned differences: the counter's wrap changes
// nothing, and a deadline long past, such as a reset 0, is not before any later time.
bool BeforeDeadline(std::uint32_t time, std::uint32_t deadline, std::uint32_t span);

// Caps Lock, Num Lock, Scroll Lock: TRUE while toggled on; any other key: TRUE while held.
bool KeyIsDown(std::int32_t virtualKey);

// The last pointer position seen in a window, in frame-client coordinates.
extern Point MousePosition;
// `MousePosition` in the current window port's client coordinates (unchanged without one).
void GetMousePoint(Point& point);
// Moves the pointer to that point of the current window port (nothing without one);
// `MousePosition` is where the pointer went.
void SetMousePoint(Point point);

// Takes pending Windows messages, one at a time, until `milliseconds` have passed (at most one
// message for 0); end := the tick count when it returns, also the result. Safe across the
// counter's wrap.
std::uint32_t DelayTicks(std::uint32_t milliseconds, std::uint32_t& end);

// Dates: an unsigned 32-bit count of seconds since 1904-01-01 00:00 local time.

struct DateRecord {
    std::int32_t year;
    std::int32_t month;     // 1 to 12
    std::int32_t day;       // 1 to 31
    std::int32_t hour;      // 0 to 23
    std::int32_t minute;    // 0 to 59
    std::int32_t second;    // 0 to 59
    std::int32_t dayOfWeek; // 0 Sunday to 6 Saturday
};

// A Windows file time: a 64-bit count of 100 ns since 1601-01-01, in two halves.
struct FileTime {
    std::uint32_t low;
    std::uint32_t high;
};

// Seconds between 1601-01-01 and 1904-01-01.
constexpr double SecondsFrom1601To1904 = 9561628800.0;

void GetDateTime(std::uint32_t& seconds);
// Sets the machine's local time; TRUE when Windows refused.
bool SetDateTime(std::uint32_t seconds);
void SecondsToDate(std::uint32_t seconds, DateRecord& record);
// The day of the week is not read. Fields outside their ranges carry over as a calendar
// would (month 13 is January of the next year); dates before 1904 or after 2040-02-06 06:28:15
// wrap modulo 2^32.
std::uint32_t DateToSeconds(const DateRecord& record, std::uint32_t& seconds);
void GetDateRecord(DateRecord& record);

// A file time as seconds since 1601.
double FileTimeSeconds(FileTime fileTime);
// Seconds since 1904 (unsigned) as a file time.
void SecondsToFileTime(std::uint32_t seconds, FileTime& fileTime);

// Other.

// Loads string resource `id` into the buffer (at most `size` characters with the NUL); the
// number of characters loaded.
std::int32_t LoadStringResource(char* buffer, std::int32_t size, std::int32_t id);

// 1 default sound, 2 question, 3 hand, 4 exclamation, 5 asterisk, any other the simple beep.
void SysBeep(std::int32_t kind);

// 2 on Win32s, 1 on Windows 9x, 0 on Windows NT.
std::int32_t HostOSKind();

// The floating-point unit in its default state: all exceptions masked, round to nearest,
// extended precision (x87) and the SSE control word likewise.
void ResetFPU();

} // namespace Host
