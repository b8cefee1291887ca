// The clock: one time scale in seconds, read from the host's millisecond tick counter and
// anchored once at start-up to the host's calendar clock; delays and date texts on that scale.
#pragma once

#include <cstdint>

#include "runtime/OpenArray.h"

namespace Clock {

void Init();

// Added to the host's seconds since 1904 (taken as signed 32-bit) to give clock time: for the
// years 1972 to 2040 clock time counts seconds from 1990-01-01 00:00:00 local time.
constexpr double Base = 1580970496.0;

// Start-up: anchors the time scale and measures its resolution. Called once.
void Start();
// Called at program exit; does nothing.
void Terminate();

// Clock time now. Runs on across the wrap of the host's 32-bit tick counter (after 49.7 days),
// as long as it is read at least once per wrap. Not to be used before Start.
double Now();
// Waits until Now has advanced by `seconds`; from 0.1 s on it first waits while processing host
// messages, then reads the clock.
void Delay(double seconds);
// Delay(seconds + 2.01 times the smallest step of Now that Start saw).
void DelayAtLeast(double seconds);

// hh:mm:ss.mmm; an array of HIGH below 12 becomes HIGH stars and a NUL.
void TimeText(double t, CharArray s);
// yyyy/mm/dd, with withTime " hh:mm:ss", with withMillis too ".mmm"; HIGH below 24 gives
// HIGH stars and a NUL.
void DateText(double t, CharArray s, bool withTime, bool withMillis);
// As DateText in the form dd-Mon-yyyy (Jan to Dec, the day in two digits).
void DateMonthText(double t, CharArray s, bool withTime, bool withMillis);
// Either form back into clock time, a fraction of a second after the seconds' "." included;
// missing fields read as 0, unknown month names as month 0. 0.0 for a text too short.
double ParseDate(ConstCharArray s);
// Clock time of the current date at 00:00:00.
double Today();
// t - trunc(t / 86400) x 86400.
double SecondsOfDay(double t);

} // namespace Clock
