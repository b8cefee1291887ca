// The clock: one time scale in seconds, anchored at start-up.
#include "runtime/Clock.h"

#include <cmath>
#include <cstring>

#include "host/HostSystem.h"
#include "runtime/NumberInput.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"

namespace Clock {

namespace {

bool initialised = false;

double base = Base;
double ticksPerSecond = 1000.0;
// Clock time of tick count 0 of the extended counter.
double offset = 0.0;
double resolution = 0.0;

// The host's 32-bit tick count extended to 64 bits: 2^32 more each time a reading is below
// the one before.
std::uint32_t lastTicks = 0;
std::uint64_t wrapTicks = 0;

std::uint64_t ExtendedTicks() {
    std::uint32_t ticks = Host::ClockTickCount();
    if (ticks < lastTicks) {
        wrapTicks += std::uint64_t{1} << 32;
    }
    lastTicks = ticks;
    return wrapTicks + ticks;
}

constexpr char MonthNames[12][6] = {"-Jan-", "-Feb-", "-Mar-", "-Apr-", "-May-", "-Jun-",
                                    "-Jul-", "-Aug-", "-Sep-", "-Oct-", "-Nov-", "-Dec-"};

// A real within [lo, hi] as an integer; not-a-number gives 0.
std::int64_t ClampToInt(double x, double lo, double hi) {
    if (std::isnan(x)) {
        return 0;
    }
    if (x < lo) {
        x = lo;
    } else if (x > hi) {
        x = hi;
    }
    return static_cast<std::int64_t>(x);
}

// Clock time split into whole seconds (floored) and milliseconds. With roundMillis the
// fraction is rounded to milliseconds, 1000 carrying into the seconds; without, it is dropped.
struct Instant {
    std::int64_t seconds;
    std::int32_t millis;
};

Instant Split(double t, bool roundMillis) {
    // Far beyond any date of the host's 32-bit seconds; keeps the conversions defined.
    constexpr double Limit = 9.0e15;
    double whole = std::floor(t);
    Instant at{ClampToInt(whole, -Limit, Limit), 0};
    if (roundMillis && std::isfinite(t)) {
        auto ms = static_cast<std::int32_t>(std::floor((t - whole) * 1000.0 + 0.5));
        if (ms >= 1000) {
            ++at.seconds;
            ms = 0;
        }
        at.millis = ms;
    }
    return at;
}

// The host's unsigned seconds since 1904 of a clock time: its bit pattern as signed 32-bit.
std::uint32_t HostSeconds(const Instant& at) {
    double signedSeconds = static_cast<double>(at.seconds) - base;
    return static_cast<std::uint32_t>(ClampToInt(signedSeconds, -2147483648.0, 2147483647.0));
}

void PutDigits(char* at, std::int32_t value, std::int32_t count) {
    for (std::int32_t i = count - 1; i >= 0; --i) {
        at[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// " hh:mm:ss" and, with millis, ".mmm" after the text.
void AppendTimeOfDay(const Instant& at, CharArray s, bool withMillis, bool leadingBlank) {
    auto ofDay = static_cast<std::int32_t>(((at.seconds % 86400) + 86400) % 86400);
    char text[16];
    char* p = text;
    if (leadingBlank) {
        *p++ = ' ';
    }
    PutDigits(p, ofDay / 3600, 2);
    p[2] = ':';
    PutDigits(p + 3, ofDay / 60 % 60, 2);
    p[5] = ':';
    PutDigits(p + 6, ofDay % 60, 2);
    p += 8;
    if (withMillis) {
        *p++ = '.';
        PutDigits(p, at.millis, 3);
        p += 3;
    }
    *p = '\0';
    Strings::Append(s, text);
}

// HIGH stars and a NUL.
void Stars(CharArray s) {
    if (s.high < 0) {
        return;
    }
    std::memset(s.chars, '*', static_cast<std::size_t>(s.high));
    s[s.high] = '\0';
}

// A character of the text; NUL from its end on.
char TextAt(ConstCharArray s, std::int32_t length, std::int32_t i) {
    return (i >= 0 && i < length) ? s[i] : '\0';
}

// A run of decimal digits (none reads as 0, a long one stops growing at 2147483647), then one
// separator of any kind unless the text has ended.
std::int32_t ReadField(ConstCharArray s, std::int32_t length, std::int32_t& pos) {
    std::int64_t value = 0;
    for (char c = TextAt(s, length, pos); c >= '0' && c <= '9'; c = TextAt(s, length, ++pos)) {
        value = value * 10 + (c - '0');
        if (value > 2147483647) {
            value = 2147483647;
        }
    }
    if (pos < length) {
        ++pos;
    }
    return static_cast<std::int32_t>(value);
}

// The month of a name by its first letters; 0 for any other.
std::int32_t MonthOf(char first, char second, char third) {
    switch (Strings::Cap(first)) {
    case 'A':
        return Strings::Cap(third) == 'R' ? 4 : 8;
    case 'D':
        return 12;
    case 'F':
        return 2;
    case 'J':
        if (Strings::Cap(second) == 'A') {
            return 1;
        }
        return Strings::Cap(third) == 'N' ? 6 : 7;
    case 'M':
        return Strings::Cap(third) == 'R' ? 3 : 5;
    case 'N':
        return 11;
    case 'O':
        return 10;
    case 'S':
        return 9;
    default:
        return 0;
    }
}

double FromHost(std::uint32_t seconds) {
    return static_cast<double>(static_cast<std::int32_t>(seconds)) + base;
}

} // namespace

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    NumberText::Init();
    NumberInput::Init();
    Strings::Init();
}

void Start() {
    base = Base;
    ticksPerSecond = 1000.0;
    lastTicks = 0;
    wrapTicks = 0;
    std::uint32_t seconds = 0;
    Host::GetDateTime(seconds);
    offset = FromHost(seconds) - static_cast<double>(ExtendedTicks()) / ticksPerSecond;
    double t0 = Now();
    double t1 = Now();
    while (t1 <= t0 + 0.5 / ticksPerSecond) {
        t1 = Now();
    }
    resolution = (t1 - t0) * 2.01;
}

void Terminate() {}

double Now() {
    return static_cast<double>(ExtendedTicks()) / ticksPerSecond + offset;
}

void Delay(double seconds) {
    double end = Now() + seconds;
    double ms = std::trunc(1000.0 * seconds);
    if (ms >= 100.0) {
        auto wait = static_cast<std::uint32_t>(ClampToInt(ms, 0.0, 4294967295.0));
        std::uint32_t ticks = 0;
        Host::DelayTicks(wait - 1, ticks);
    }
    while (Now() < end) {
    }
}

void DelayAtLeast(double seconds) {
    Delay(seconds + resolution);
}

void TimeText(double t, CharArray s) {
    if (s.high < 12) {
        Stars(s);
        return;
    }
    s[0] = '\0';
    AppendTimeOfDay(Split(t, true), s, true, false);
}

namespace {

// The common start of the date texts: stars for an array of fewer than 25 characters (FALSE),
// else the instant, its calendar date and an emptied array.
bool StartDateText(double t, CharArray s, bool withTime, bool& withMillis, Instant& at,
                   Host::DateRecord& date) {
    if (s.high < 24) {
        Stars(s);
        return false;
    }
    withMillis = withMillis && withTime;
    at = Split(t, withMillis);
    Host::SecondsToDate(HostSeconds(at), date);
    s[0] = '\0';
    return true;
}

} // namespace

void DateText(double t, CharArray s, bool withTime, bool withMillis) {
    Instant at{};
    Host::DateRecord date{};
    if (!StartDateText(t, s, withTime, withMillis, at, date)) {
        return;
    }
    NumberText::AppendCard(static_cast<std::uint32_t>(date.year), s, 4);
    // 100 + month and 100 + day, their first digit overwritten: two digits with leading zeros.
    NumberText::AppendCard(static_cast<std::uint32_t>(100 + date.month), s, 3);
    s[Strings::Length(s) - 3] = '/';
    NumberText::AppendCard(static_cast<std::uint32_t>(100 + date.day), s, 3);
    s[Strings::Length(s) - 3] = '/';
    if (withTime) {
        AppendTimeOfDay(at, s, withMillis, true);
    }
}

void DateMonthText(double t, CharArray s, bool withTime, bool withMillis) {
    Instant at{};
    Host::DateRecord date{};
    if (!StartDateText(t, s, withTime, withMillis, at, date)) {
        return;
    }
    NumberText::AppendCard(static_cast<std::uint32_t>(date.day), s, 2);
    if (s[0] == ' ') {
        s[0] = '0';
    }
    std::int32_t month = date.month >= 1 && date.month <= 12 ? date.month : 1;
    Strings::Append(s, MonthNames[month - 1]);
    NumberText::AppendCard(static_cast<std::uint32_t>(date.year), s, 4);
    if (withTime) {
        AppendTimeOfDay(at, s, withMillis, true);
    }
}

double ParseDate(ConstCharArray s) {
    const std::int32_t length = Strings::Length(s);
    if (length < 4) {
        return 0.0;
    }
    Host::DateRecord date{};
    std::int32_t pos = 0;
    if (s[2] != '-') {
        date.year = ReadField(s, length, pos);
        date.month = ReadField(s, length, pos);
        date.day = ReadField(s, length, pos);
    } else {
        if (length < 11) {
            return 0.0;
        }
        date.day = ReadField(s, length, pos);
        date.month =
            MonthOf(TextAt(s, length, pos), TextAt(s, length, pos + 1), TextAt(s, length, pos + 2));
        pos += 4;
        date.year = ReadField(s, length, pos);
    }
    date.hour = ReadField(s, length, pos);
    date.minute = ReadField(s, length, pos);
    date.second = ReadField(s, length, pos);
    double fraction = 0.0;
    if (TextAt(s, length, pos - 1) == '.') {
        std::int32_t from = pos - 1;
        if (!NumberInput::StrToReal(s, from, fraction)) {
            fraction = 0.0;
        }
    }
    std::uint32_t seconds = 0;
    Host::DateToSeconds(date, seconds);
    return FromHost(seconds) + fraction;
}

double Today() {
    Host::DateRecord date{};
    Host::GetDateRecord(date);
    date.hour = 0;
    date.minute = 0;
    date.second = 0;
    std::uint32_t seconds = 0;
    Host::DateToSeconds(date, seconds);
    return FromHost(seconds);
}

double SecondsOfDay(double t) {
    return t - std::trunc(t / 86400.0) * 86400.0;
}

} // namespace Clock
