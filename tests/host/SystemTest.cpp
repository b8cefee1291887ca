// Host system services: dates from 1904, file times, key states, the mouse point, delays.
#include <gtest/gtest.h>

#include <cstring>

#include "host/HostPorts.h"
#include "host/HostSystem.h"
#include "host/HostWindows.h"
#include "tests/support/TestSupport.h"

namespace {

using Host::DateRecord;

// A count of seconds and its date, checked in both directions. The date lists year, month, day,
// hour, minute, second and weekday, with Sunday as 0.
struct DateCase {
    std::uint32_t seconds;
    DateRecord date;
};

// The rows take in both ends of the 32-bit count. 5097600 is 59 days, 31 in January and 28 in
// February, which lands on 29 February; the same distance from the start of 2000 does so again, as
// that year is a leap year too.
const DateCase dateCases[] = {
    {0, {1904, 1, 1, 0, 0, 0, 5}},
    {86399, {1904, 1, 1, 23, 59, 59, 5}},
    {5097600, {1904, 2, 29, 0, 0, 0, 1}}, // 1904 is a leap year
    {3000000000u, {1999, 1, 24, 5, 20, 0, 0}},
    {3029529600u, {2000, 1, 1, 0, 0, 0, 6}},
    {3034627200u, {2000, 2, 29, 0, 0, 0, 2}},
    {4294967295u, {2040, 2, 6, 6, 28, 15, 1}},
};

bool SameDate(const DateRecord& a, const DateRecord& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second && a.dayOfWeek == b.dayOfWeek;
}

TEST(HostDates, SecondsAndDatesBothWays) {
    for (const DateCase& c : dateCases) {
        DateRecord date = {};
        Host::SecondsToDate(c.seconds, date);
        EXPECT_TRUE(SameDate(date, c.date))
            << c.seconds << " gave " << date.year << "-" << date.month << "-" << date.day << " "
            << date.hour << ":" << date.minute << ":" << date.second << " dow " << date.dayOfWeek;
        DateRecord noWeekday = c.date;
        // None of the rows falls on weekday 3, so a weekday that was used would be wrong in each
        // of them.
        noWeekday.dayOfWeek = 3; // not read
        // Starts at a value no row expects, because the result is both returned and stored, and
        // both are checked.
        std::uint32_t seconds = 1;
        EXPECT_EQ(Host::DateToSeconds(noWeekday, seconds), c.seconds);
        EXPECT_EQ(seconds, c.seconds);
    }
}

TEST(HostDates, FieldsOutOfRangeCarryOver) {
    std::uint32_t seconds = 0;
    std::uint32_t expected = 0;
    // Month 13 of 1999 is January 2000. Further down, day 0 of March is 29 February, and its hour
    // 24 is the start of 1 March.
    Host::DateToSeconds({1999, 13, 1, 0, 0, 0, 0}, seconds);
    Host::DateToSeconds({2000, 1, 1, 0, 0, 0, 0}, expected);
    EXPECT_EQ(seconds, expected);
    Host::DateToSeconds({2000, 3, 0, 24, 0, 0, 0}, seconds);
    Host::DateToSeconds({2000, 3, 1, 0, 0, 0, 0}, expected);
    EXPECT_EQ(seconds, expected);
}

TEST(HostDates, FileTimesAgreeWithWindows) {
    // SYSTEMTIME has the weekday before the day: the third row is 15 December 2026, a Tuesday. The
    // milliseconds are zero because the count holds whole seconds only.
    const SYSTEMTIME times[] = {
        {1904, 1, 5, 1, 0, 0, 0, 0},
        {1999, 1, 0, 24, 5, 20, 0, 0},
        {2026, 12, 2, 15, 16, 30, 59, 0},
        {2040, 2, 1, 6, 6, 28, 15, 0},
    };
    for (const SYSTEMTIME& time : times) {
        FILETIME windows;
        ASSERT_TRUE(SystemTimeToFileTime(&time, &windows));
        std::uint32_t seconds = 0;
        Host::DateToSeconds(
            {time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond, 0},
            seconds);
        Host::FileTime ours = {};
        Host::SecondsToFileTime(seconds, ours);
        EXPECT_EQ(ours.low, windows.dwLowDateTime) << time.wYear;
        EXPECT_EQ(ours.high, windows.dwHighDateTime) << time.wYear;
        // Going back, the file time is turned into seconds from 1601; taking off the distance to
        // 1904 must give the same count.
        double since1601 = Host::FileTimeSeconds({windows.dwLowDateTime, windows.dwHighDateTime});
        EXPECT_DOUBLE_EQ(since1601 - Host::SecondsFrom1601To1904, static_cast<double>(seconds));
    }
}

TEST(HostDates, NowIsTheLocalTime) {
    SYSTEMTIME before;
    GetLocalTime(&before);
    std::uint32_t now = 0;
    Host::GetDateTime(now);
    DateRecord date;
    Host::SecondsToDate(now, date);
    EXPECT_EQ(date.year, before.wYear);
    EXPECT_EQ(date.dayOfWeek, before.wDayOfWeek);
    DateRecord record;
    Host::GetDateRecord(record);
    std::uint32_t fromRecord = 0;
    Host::DateToSeconds(record, fromRecord);
    // The record is read after `now`, so the difference is small. The subtraction is unsigned: a
    // record that lay before `now` would wrap to a huge number and fail.
    EXPECT_LE(fromRecord - now, 2u);
}

// A counter that moves one millisecond each time it is read, starting just before the wrap.
std::uint32_t fakeTicks = 0;
std::uint32_t FakeTicks() {
    // Each reading moves the time on, so a delay that waits for the counter ends without real time
    // passing.
    return fakeTicks++;
}

TEST(HostDelay, RunsItsTimeAcrossTheTickWrap) {
    Host::TickSource saved = Host::ReadTicks;
    // Sixteen ticks before the counter returns to 0, so a delay of 100 ends at about 84, a smaller
    // number than it started from.
    fakeTicks = 0xFFFFFFF0u;
    Host::ReadTicks = FakeTicks;
    std::uint32_t end = 0;
    std::uint32_t result = Host::DelayTicks(100, end);
    // The real counter is put back before the checks.
    Host::ReadTicks = saved;
    EXPECT_EQ(result, end);
    // Unsigned subtraction gives the elapsed time across the wrap: 84 - 0xFFFFFFF0 is 100. The
    // limit of 110 leaves room for a few extra readings.
    EXPECT_GE(static_cast<std::uint32_t>(end - 0xFFFFFFF0u), 100u);
    EXPECT_LT(static_cast<std::uint32_t>(end - 0xFFFFFFF0u), 110u);
}

TEST(HostTicks, DeadlinesAreComparedAcrossTheWrap) {
    // A time is before the deadline when deadline - time, taken modulo 2^32, is from 1 to the
    // span. From 0xFFFFFF00 to 100 it is 256 + 100 = 356, within 500. From 5 to 0xFFFFFFF0 it is
    // nearly 2^32, which means the deadline has passed.
    const struct {
        std::uint32_t time;
        std::uint32_t deadline;
        std::uint32_t span;
        bool before;
    } cases[] = {
        {99999, 100000, 500, true},
        {100000, 100000, 500, false}, // the deadline itself is not before it
        {100001, 100000, 500, false},
        {99500, 100000, 500, true},                    // the whole span
        {99499, 100000, 500, false},                   // beyond the span
        {0xFFFFFF00u, 100, 500, true},                 // the deadline wrapped past 2^32
        {5, 0xFFFFFFF0u, 500, false},                  // the time wrapped past the deadline
        {0xFFFFFFF0u, 0xFFFFFFFFu, 500, true},         // both before the wrap
        {0x90000000u, 0, 500, false},                  // a reset deadline, late in the run
        {0x90000000u, 0x10000000u, 500, false},        // half a run away
        {0x90000000u, 0x10000000u, 0xFFFFFFFFu, true}, // a span of the whole counter
        {7, 7, 0xFFFFFFFFu, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Host::BeforeDeadline(c.time, c.deadline, c.span), c.before)
            << c.time << " " << c.deadline << " " << c.span;
    }
}

int appMessages = 0;
// Counts only WM_APP and leaves the rest to Windows, so the messages of creating the window do not
// disturb the count.
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
        ++appMessages;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(HostDelay, ZeroTakesAtMostOneMessage) {
    // Messages left by earlier tests would otherwise be taken first and use up the single one that
    // a zero delay handles.
    TestSupport::PumpUntilIdle();
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = CountingProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "DelayCounter";
    RegisterClassA(&windowClass);
    // A message-only window is not shown and gets no broadcasts, so the two posted messages are
    // all this test adds to the queue.
    HWND window = CreateWindowA("DelayCounter", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    appMessages = 0;
    PostMessageA(window, WM_APP, 0, 0);
    PostMessageA(window, WM_APP, 0, 0);
    std::uint32_t end = 0;
    Host::DelayTicks(0, end);
    EXPECT_EQ(appMessages, 1);
    // A delay with a duration goes on handling messages while it waits, so the second one is
    // delivered here.
    Host::DelayTicks(30, end);
    EXPECT_EQ(appMessages, 2);
    DestroyWindow(window);
}

TEST(HostInput, ToggleKeysReadTheirToggleOthersTheirHold) {
    // The lock may be on or off when the test starts, so the checks compare with this state. The
    // second press puts it back.
    bool capsBefore = Host::KeyIsDown(VK_CAPITAL);
    TestSupport::PressKeyWithSendInput(VK_CAPITAL, true);
    TestSupport::PressKeyWithSendInput(VK_CAPITAL, false);
    EXPECT_NE(Host::KeyIsDown(VK_CAPITAL), capsBefore); // toggled, though no longer held
    TestSupport::PressKeyWithSendInput(VK_CAPITAL, true);
    TestSupport::PressKeyWithSendInput(VK_CAPITAL, false);
    EXPECT_EQ(Host::KeyIsDown(VK_CAPITAL), capsBefore);

    TestSupport::PressKeyWithSendInput(VK_SHIFT, true);
    EXPECT_TRUE(Host::KeyIsDown(VK_SHIFT));
    TestSupport::PressKeyWithSendInput(VK_SHIFT, false);
    EXPECT_FALSE(Host::KeyIsDown(VK_SHIFT));
}

TEST(HostInput, MousePointInTheCurrentWindowPort) {
    Host::Rect rect = {40, 30, 240, 180};
    LengthPrefixedString title = {};
    Host::WindowRecord* window =
        Host::NewDocWindow(nullptr, rect, title, true, 8, Host::InFront, true, 0);
    ASSERT_NE(window, nullptr);
    HWND hwnd = reinterpret_cast<HWND>(Host::WindowHandleOf(window));
    Host::SetPort(window);

    Host::SetMousePoint({10, 20});
    // Windows itself works out where the port's point (10, 20) is on the screen, and the cursor
    // must be there.
    POINT expected = {10, 20};
    ClientToScreen(hwnd, &expected);
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, expected.x);
    EXPECT_EQ(cursor.y, expected.y);

    // A frame-client position comes back in the window's own client coordinates.
    POINT inWindow = {5, 7};
    // (5, 7) in the window goes through screen coordinates to those of the frame's client area,
    // the form in which MousePosition holds it. GetMousePoint has to undo this for the current
    // port.
    ClientToScreen(hwnd, &inWindow);
    ScreenToClient(TestSupport::Frame(), &inWindow);
    // MousePosition is shared by the whole program, so it is put back before the checks.
    Host::Point saved = Host::MousePosition;
    Host::MousePosition = {inWindow.x, inWindow.y};
    Host::Point point = {-1, -1};
    Host::GetMousePoint(point);
    Host::MousePosition = saved;
    EXPECT_EQ(point.x, 5);
    EXPECT_EQ(point.y, 7);

    Host::DisposeWindow(window);
}

TEST(HostMemory, BlocksAreZeroFilledAndMovesMayOverlap) {
    auto* block = static_cast<unsigned char*>(Host::NewBlock(4096));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 4096; ++i) {
        ASSERT_EQ(block[i], 0) << i;
    }
    std::memcpy(block, "abcdefgh", 8);
    // The source comes first and the target second, the other way round from memcpy. A plain copy
    // from the front would read bytes it had just written and give "abababab".
    Host::MoveBytes(block, block + 2, 6); // forward over itself
    EXPECT_EQ(std::memcmp(block, "ababcdef", 8), 0);
    Host::MoveBytes(block + 2, block, 6); // backward over itself
    EXPECT_EQ(std::memcmp(block, "abcdefef", 8), 0);
    Host::DisposeBlock(block);
    // A request for no bytes gives null, not an empty block.
    EXPECT_EQ(Host::NewBlock(0), nullptr);
    EXPECT_GT(Host::FreeMemory(), 0);
}

} // namespace
