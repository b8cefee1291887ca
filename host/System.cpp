// Host system services.
#include "host/HostSystem.h"

#include <cstring>

#include "host/HostEntry.h"
#include "host/HostEvents.h"
#include "host/PortRecord.h"
#include "host/Win32.h"

namespace Host {

// Memory.

void ProgramFolder(char* folder, std::int32_t size) {
    // There must be room for at least the NUL. From here on, each failure leaves `folder` as an
    // empty string.
    if (size < 1) {
        return;
    }
    folder[0] = '\0';
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A length equal to the buffer size means that Windows cut the path.
    if (length == 0 || length >= MAX_PATH) {
        return;
    }
    std::int32_t end = static_cast<std::int32_t>(length);
    while (end > 0 && path[end - 1] != '\\' && path[end - 1] != '/') {
        --end;
    }
    // The NUL needs one more byte than `end`. A folder that does not fit gives an empty string,
    // not a shortened path.
    if (end >= size) {
        return;
    }
    std::memcpy(folder, path, static_cast<std::size_t>(end));
    folder[end] = '\0';
}

void* NewBlock(std::int32_t size) {
    if (size < 1) {
        return nullptr;
    }
    // LPTR gives zero-filled memory. The caller owns the block and must free it with DisposeBlock,
    // which calls the matching LocalFree.
    return LocalAlloc(LPTR, static_cast<SIZE_T>(size));
}

void DisposeBlock(void* block) {
    if (block != nullptr) {
        LocalFree(block);
    }
}

void MoveBytes(const void* source, void* destination, std::int32_t count) {
    if (count < 1 || source == nullptr || destination == nullptr) {
        return;
    }
    // memmove allows the two ranges to overlap. Its order of arguments is the reverse of this
    // function's.
    std::memmove(destination, source, static_cast<std::size_t>(count));
}

std::int32_t FreeMemory() {
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) {
        return 0;
    }
    unsigned long long total = status.ullAvailPhys + status.ullAvailPageFile;
    // The sum is capped to fit the signed result, so 8 GB free reads as 2147483647.
    return total > 2147483647ULL ? 2147483647 : static_cast<std::int32_t>(total);
}

// Times and input state.

namespace {

std::uint32_t SystemTicks() {
    return GetTickCount();
}

} // namespace

// TickCount, ClockTickCount and, through TickCount, DelayTicks all read time from here, so
// replacing the function changes all three together.
TickSource ReadTicks = SystemTicks;

std::uint32_t TickCount() {
    return ReadTicks();
}

std::uint32_t ClockTickCount() {
    return ReadTicks();
}

std::uint32_t DoubleClickTime() {
    return GetDoubleClickTime();
}

std::uint32_t CaretBlinkTime() {
    return GetCaretBlinkTime();
}

bool BeforeDeadline(std::uint32_t time, std::uint32_t deadline, std::uint32_t span) {
    // Unsigned subtraction carries over the counter's wrap: time 0xFFFFFFFB and deadline 5 give
    // 10. Once the deadline has passed, the difference is huge and exceeds any modest `span`; at
    // the deadline itself it is 0 and the answer is false.
    const std::uint32_t ahead = deadline - time;
    return ahead != 0 && ahead <= span;
}

bool KeyIsDown(std::int32_t virtualKey) {
    // GetKeyState answers as of the input messages this thread has taken, not the keyboard at this
    // instant. For the lock keys its low bit tells whether the lock is on; for the others the high
    // bit tells whether the key is held.
    SHORT state = GetKeyState(virtualKey);
    if (virtualKey == VK_CAPITAL || virtualKey == VK_NUMLOCK || virtualKey == VK_SCROLL) {
        return (state & 1) != 0;
    }
    return (state & 0x8000) != 0;
}

// Kept in client coordinates of the frame. The window procedures update it from mouse and timer
// messages, and SetMousePoint when it moves the pointer.
Point MousePosition = {0, 0};

namespace {

// The window of the current port, when it is a window port.
HWND CurrentPortWindow() {
    if (CurrentPort == nullptr || CurrentPort->kind != 0) {
        return nullptr;
    }
    return CurrentPort->window;
}

} // namespace

void GetMousePoint(Point& point) {
    HWND window = CurrentPortWindow();
    HWND frame = FrameHwnd();
    // Without a window port or a frame, `point` keeps the caller's value.
    if (window == nullptr || frame == nullptr) {
        return;
    }
    POINT p = {MousePosition.x, MousePosition.y};
    // The two windows have different origins, so the point goes by way of screen coordinates.
    ClientToScreen(frame, &p);
    ScreenToClient(window, &p);
    point.x = p.x;
    point.y = p.y;
}

void SetMousePoint(Point point) {
    HWND window = CurrentPortWindow();
    if (window == nullptr) {
        return;
    }
    POINT p = {point.x, point.y};
    ClientToScreen(window, &p);
    SetCursorPos(p.x, p.y);
    // Known at once, where the screen put it: the move message comes later, and a loop that
    // reads the position before it would see the old one.
    HWND frame = FrameHwnd();
    if (frame != nullptr && GetCursorPos(&p) && ScreenToClient(frame, &p)) {
        MousePosition = {p.x, p.y};
    }
}

std::uint32_t DelayTicks(std::uint32_t milliseconds, std::uint32_t& end) {
    // Elapsed time in unsigned arithmetic, so that the counter's wrap changes nothing.
    std::uint32_t start = TickCount();
    // At least one message is pumped, even for a delay of 0.
    do {
        PumpOneMessage();
    } while (static_cast<std::uint32_t>(TickCount() - start) < milliseconds);
    end = TickCount();
    return end;
}

// Dates.

namespace {

constexpr std::int64_t SecondsPerDay = 86400;
// 1904-01-01 counted in days from 0000-03-01 of the proleptic Gregorian calendar.
constexpr std::int64_t DayNumberOf1904 = 695361;

// Days from 1904-01-01 to the given civil date (proleptic Gregorian).
std::int64_t DaysFrom1904(std::int64_t year, std::int64_t month, std::int64_t day) {
    // Carry months outside 1..12 into the year.
    year += (month - 1) >= 0 ? (month - 1) / 12 : -((12 - month) / 12);
    // Month 14 becomes 2 of the next year, and month 0 becomes 12 of the year before.
    month = ((month - 1) % 12 + 12) % 12 + 1;
    // The year is counted from March, which puts the leap day at its very end; January and
    // February belong to the year before.
    year -= month <= 2 ? 1 : 0;
    // An era is 400 years, always 146097 days. The adjustment rounds negative years down, so
    // `yearOfEra` stays in 0..399.
    std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    std::int64_t yearOfEra = year - era * 400;
    // Gives 0 for 1 March and 365 for 29 February. The day is simply added, so day 0 means the
    // last day of the month before. For 1904-01-01 this is 306, in year 303 of era 4.
    std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - DayNumberOf1904;
}

void CivilFromDays(std::int64_t daysFrom1904, DateRecord& record) {
    // The inverse of DaysFrom1904, with the same eras and March years. It fills the date and
    // weekday and leaves the time fields alone.
    std::int64_t z = daysFrom1904 + DayNumberOf1904;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t dayOfEra = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term keeps the era's final day in
    // range: 146096 gives 145999 / 365 = 399, not 400.
    std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0, so 10 and 11 are January and February, which belong to the
    // next civil year.
    std::int64_t mp = (5 * dayOfYear + 2) / 153;
    std::int64_t month = mp + (mp < 10 ? 3 : -9);
    record.year = static_cast<std::int32_t>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    record.month = static_cast<std::int32_t>(month);
    record.day = static_cast<std::int32_t>(dayOfYear - (153 * mp + 2) / 5 + 1);
    // 1904-01-01 was a Friday.
    record.dayOfWeek = static_cast<std::int32_t>(((daysFrom1904 + 5) % 7 + 7) % 7);
}

DateRecord FromSystemTime(const SYSTEMTIME& time) {
    DateRecord record;
    record.year = time.wYear;
    record.month = time.wMonth;
    record.day = time.wDay;
    record.hour = time.wHour;
    record.minute = time.wMinute;
    record.second = time.wSecond;
    // Windows counts Sunday as 0, as CivilFromDays does, so both sources give the same weekday
    // numbers.
    record.dayOfWeek = time.wDayOfWeek;
    return record;
}

} // namespace

void SecondsToDate(std::uint32_t seconds, DateRecord& record) {
    std::int64_t s = seconds;
    // 90061 seconds is day 1 and 3661 seconds: 1904-01-02 01:01:01. The 32-bit count ends at
    // 2040-02-06 06:28:15.
    CivilFromDays(s / SecondsPerDay, record);
    std::int64_t inDay = s % SecondsPerDay;
    record.hour = static_cast<std::int32_t>(inDay / 3600);
    record.minute = static_cast<std::int32_t>(inDay / 60 % 60);
    record.second = static_cast<std::int32_t>(inDay % 60);
}

std::uint32_t DateToSeconds(const DateRecord& record, std::uint32_t& seconds) {
    std::int64_t total = DaysFrom1904(record.year, record.month, record.day) * SecondsPerDay +
                         static_cast<std::int64_t>(record.hour) * 3600 +
                         static_cast<std::int64_t>(record.minute) * 60 + record.second;
    // Kept modulo 2^32, so one second before 1904 becomes 0xFFFFFFFF. Time fields beyond their
    // usual range carry over, as minute 90 adds an hour and a half; `dayOfWeek` is not read.
    seconds = static_cast<std::uint32_t>(static_cast<std::uint64_t>(total));
    return seconds;
}

void GetDateTime(std::uint32_t& seconds) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    DateToSeconds(FromSystemTime(now), seconds);
}

bool SetDateTime(std::uint32_t seconds) {
    DateRecord record;
    SecondsToDate(seconds, record);
    SYSTEMTIME time = {};
    time.wYear = static_cast<WORD>(record.year);
    time.wMonth = static_cast<WORD>(record.month);
    time.wDay = static_cast<WORD>(record.day);
    time.wDayOfWeek = static_cast<WORD>(record.dayOfWeek);
    time.wHour = static_cast<WORD>(record.hour);
    time.wMinute = static_cast<WORD>(record.minute);
    time.wSecond = static_cast<WORD>(record.second);
    // True means that Windows refused the change, and false that the clock was set, in local time
    // as GetDateTime reads it.
    return !SetLocalTime(&time);
}

void GetDateRecord(DateRecord& record) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    record = FromSystemTime(now);
}

double FileTimeSeconds(FileTime fileTime) {
    // A file time counts units of 100 ns, so one step of the high half is 2^32 / 10^7 =
    // 429.4967296 seconds.
    return fileTime.high * 429.4967296 + fileTime.low / 10000000.0;
}

// File times start at 1601-01-01; 9561628800 is the number of seconds from then to 1904-01-01,
// where the host's count starts.
void SecondsToFileTime(std::uint32_t seconds, FileTime& fileTime) {
    // Exact in integers: at most (2^32 + 9561628800) * 10^7 < 2^63.
    std::uint64_t units = (static_cast<std::uint64_t>(seconds) + 9561628800ULL) * 10000000ULL;
    fileTime.low = static_cast<std::uint32_t>(units);
    fileTime.high = static_cast<std::uint32_t>(units >> 32);
}

// Other.

std::int32_t LoadStringResource(char* buffer, std::int32_t size, std::int32_t id) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    // Emptied first, so that a missing string leaves an empty text along with the result 0.
    buffer[0] = '\0';
    return LoadStringA(Instance(), static_cast<UINT>(id), buffer, size);
}

void SysBeep(std::int32_t kind) {
    UINT sound;
    switch (kind) {
    case 1:
        sound = MB_OK;
        break;
    case 2:
        sound = MB_ICONQUESTION;
        break;
    case 3:
        sound = MB_ICONHAND;
        break;
    case 4:
        sound = MB_ICONEXCLAMATION;
        break;
    case 5:
        sound = MB_ICONASTERISK;
        break;
    default:
        // This value asks MessageBeep for the plain beep instead of one of the system's named
        // sounds.
        sound = 0xFFFFFFFF;
        break;
    }
    MessageBeep(sound);
}

std::int32_t HostOSKind() {
    switch (PlatformId) {
    case 0:
        return 2;
    case 1:
        return 1;
    default:
        return 0;
    }
}

void ResetFPU() {
    // x87: all exceptions masked, round to nearest, 64-bit mantissa.
    std::uint16_t x87 = 0x037F;
    // fninit also empties the x87 register stack, so no x87 value may be in use across this call.
    // SSE has its own control register and is set separately below.
    asm volatile("fninit\n\tfldcw %0" : : "m"(x87));
    // SSE: all exceptions masked, round to nearest, no flush to zero; sticky flags cleared.
    std::uint32_t mxcsr = 0x1F80;
    asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}

} // namespace Host
