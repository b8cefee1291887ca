/*
 * Checks Clock: turning clock time, seconds in a double with 0 at 1990-01-01 00:00:00, into text
 * and back, and reading and waiting on the running clock. The text and parse cases are tables run
 * by one test body each and need Clock::Init but not Clock::Start. The tests that read the time or
 * wait call Start after Init. Waiting is observed in two ways: a window counts the messages
 * dispatched to it, and a replaced Host::ReadTicks takes the clock across the 32-bit wrap.
 */
#include "runtime/Clock.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "host/HostSystem.h"
#include "tests/runtime/GuardedArray.h"

namespace {

// 2006-04-25 13:05:07 in clock time.
constexpr double April25 = 514818307.0;
// 2000-01-01 00:00:00 in clock time.
constexpr double Year2000 = 315532800.0;

enum class TextForm { Time, Date, DateMonth };

struct TextCase {
    // Becomes the end of the test's name, so it holds letters and digits and is unique within its
    // table.
    const char* name;
    TextForm form;
    double t;
    bool withTime;
    bool withMillis;
    // A time of 12 characters fits with 12 and turns into 11 asterisks with 11. The date texts are
    // refused at 23, the day-month one even when its text is just 01-Jan-1990.
    std::int32_t high;
    std::string text;
};

class ClockTexts : public testing::TestWithParam<TextCase> {
  protected:
    void SetUp() override { Clock::Init(); }
};

TEST_P(ClockTexts, Show) {
    const TextCase& c = GetParam();
    GuardedArray g(c.high, "old");
    switch (c.form) {
    case TextForm::Time:
        Clock::TimeText(c.t, g.View());
        break;
    case TextForm::Date:
        Clock::DateText(c.t, g.View(), c.withTime, c.withMillis);
        break;
    case TextForm::DateMonth:
        Clock::DateMonthText(c.t, g.View(), c.withTime, c.withMillis);
        break;
    }
    EXPECT_EQ(g.Text(), c.text);
    EXPECT_TRUE(g.Terminated());
    EXPECT_TRUE(g.GuardsIntact());
}

// Whole days drop out: 90061.5 - 86400 = 3661.5 gives 01:01:01.500, and -0.25 counts back from
// midnight to 23:59:59.750. 1.0625 s has 62.5 ms, which rounds up to 063.
INSTANTIATE_TEST_SUITE_P(
    Time, ClockTexts,
    testing::Values(
        TextCase{"Plain", TextForm::Time, 3723.25, false, false, 12, "01:02:03.250"},
        TextCase{"TooSmall", TextForm::Time, 3723.25, false, false, 11, std::string(11, '*')},
        TextCase{"NextDay", TextForm::Time, 90061.5, false, false, 12, "01:01:01.500"},
        TextCase{"MillisRoundHalfUp", TextForm::Time, 1.0625, false, false, 20, "00:00:01.063"},
        // 0.9995 s and more round to the next second.
        TextCase{"ThousandMillisCarry", TextForm::Time, 59.9996, false, false, 20, "00:01:00.000"},
        TextCase{"BeforeEpoch", TextForm::Time, -0.25, false, false, 20, "23:59:59.750"}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// Rounding the milliseconds can change the date: 86399.9996 makes 1000 ms and becomes midnight of
// the next day. Without milliseconds 86399.5 is cut to 23:59:59, not rounded. Milliseconds asked
// for without the time are ignored.
INSTANTIATE_TEST_SUITE_P(
    Date, ClockTexts,
    testing::Values(
        TextCase{"Epoch", TextForm::Date, 0.0, false, false, 24, "1990/01/01"},
        TextCase{"EpochWithTime", TextForm::Date, 0.0, true, false, 24, "1990/01/01 00:00:00"},
        TextCase{"EpochWithMillis", TextForm::Date, 0.0, true, true, 24, "1990/01/01 00:00:00.000"},
        TextCase{"MillisOnlyWithTime", TextForm::Date, 0.0, false, true, 24, "1990/01/01"},
        TextCase{"TooSmall", TextForm::Date, 0.0, true, true, 23, std::string(23, '*')},
        TextCase{"April", TextForm::Date, April25 + 0.5, true, true, 30, "2006/04/25 13:05:07.500"},
        // The last half second of a day still belongs to that day.
        TextCase{"LastHalfSecondOfDay", TextForm::Date, 86399.5, true, true, 30,
                 "1990/01/01 23:59:59.500"},
        TextCase{"LastHalfSecondNoMillis", TextForm::Date, 86399.5, true, false, 30,
                 "1990/01/01 23:59:59"},
        TextCase{"CarryIntoNextDay", TextForm::Date, 86399.9996, true, true, 30,
                 "1990/01/02 00:00:00.000"},
        TextCase{"BeforeEpoch", TextForm::Date, -0.25, true, true, 30, "1989/12/31 23:59:59.750"},
        TextCase{"DayMonthEpoch", TextForm::DateMonth, 0.0, false, false, 24, "01-Jan-1990"},
        TextCase{"DayMonthFullWidth", TextForm::DateMonth, 0.0, true, true, 24,
                 "01-Jan-1990 00:00:00.000"},
        TextCase{"DayMonthTooSmall", TextForm::DateMonth, 0.0, false, false, 23,
                 std::string(23, '*')},
        TextCase{"DayMonthApril", TextForm::DateMonth, April25, true, false, 30,
                 "25-Apr-2006 13:05:07"},
        TextCase{"DayMonthOneDigitDay", TextForm::DateMonth, Year2000 + 4 * 86400.0, false, false,
                 30, "05-Jan-2000"},
        TextCase{"DayMonthDecember", TextForm::DateMonth, Year2000 - 1.0, false, false, 30,
                 "31-Dec-1999"}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// A plain TEST runs without the ClockTexts fixture, hence its own Init. No particular date is
// expected for 1.0e300, infinity or NaN, just a text of the full 23 characters that stays inside
// the array.
TEST(ClockTexts, RealsFarOutsideTheDatesStillGiveAText) {
    Clock::Init();
    for (double t : {1.0e300, -1.0e300, std::nan(""), HUGE_VAL}) {
        GuardedArray g(30, "");
        Clock::DateText(t, g.View(), true, true);
        EXPECT_EQ(g.Text().size(), 23u) << t;
        EXPECT_TRUE(g.GuardsIntact());
    }
}

struct ParseCase {
    const char* name;
    std::string text;
    double t;
};

class ClockParseDate : public testing::TestWithParam<ParseCase> {
  protected:
    void SetUp() override { Clock::Init(); }
};

TEST_P(ClockParseDate, ReadsClockTime) {
    const ParseCase& c = GetParam();
    EXPECT_DOUBLE_EQ(
        Clock::ParseDate(ConstCharArray(c.text.c_str(), static_cast<std::int32_t>(c.text.size()))),
        c.t);
}

// 47107 is 13:05:07 in seconds, so DateOnly expects midnight of that day. An unreadable fraction
// counts as 0. A text that is too short gives 0.0, the same value as the epoch, so a caller cannot
// tell the two apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClockParseDate,
    testing::Values(ParseCase{"WithFraction", "2006/04/25 13:05:07.5", April25 + 0.5},
                    ParseCase{"DayMonth", "25-apr-2006 13:05:07", April25},
                    ParseCase{"DayMonthWithFraction", "25-Apr-2006 13:05:07.25", April25 + 0.25},
                    ParseCase{"DateOnly", "2006/04/25", April25 - 47107.0},
                    ParseCase{"AnySeparator", "2006-04-25_13.05.07", April25},
                    ParseCase{"BadFractionIsZero", "2006/04/25 13:05:07.x", April25},
                    ParseCase{"Epoch", "1990/01/01 00:00:00", 0.0},
                    ParseCase{"TooShort", "199", 0.0},
                    ParseCase{"DayMonthTooShort", "25-apr-200", 0.0}),
    [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

TEST(ClockParseDate, EveryMonthNameInEitherCase) {
    Clock::Init();
    const char* names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 1; m <= 12; ++m) {
        std::string numeric = "2001/" + std::to_string(m) + "/15";
        std::string upper = std::string("15-") + names[m - 1] + "-2001";
        std::string lower = upper;
        for (char& ch : lower) {
            // tolower takes unsigned char values or EOF, so a char that may be negative is
            // converted first.
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
        double expected = Clock::ParseDate(ConstCharArray(numeric.c_str(), 20));
        EXPECT_DOUBLE_EQ(Clock::ParseDate(ConstCharArray(upper.c_str(), 20)), expected) << upper;
        EXPECT_DOUBLE_EQ(Clock::ParseDate(ConstCharArray(lower.c_str(), 20)), expected) << lower;
    }
}

TEST(ClockParseDate, UnknownMonthGoesToTheHostAsZero) {
    Clock::Init();
    // The expected value is whatever the host makes of month 0, not a fixed number, so the test
    // does not depend on how the host treats it.
    Host::DateRecord date{2006, 0, 25, 0, 0, 0, 0};
    std::uint32_t seconds = 0;
    Host::DateToSeconds(date, seconds);
    // The host's seconds are read as signed before Base shifts them to clock time.
    EXPECT_DOUBLE_EQ(Clock::ParseDate("25-Xyz-2006 00:00:00"),
                     static_cast<std::int32_t>(seconds) + Clock::Base);
}

TEST(ClockParseDate, ReadsBackWhatTheTextsWrite) {
    Clock::Init();
    // 0.125 is exact both in binary and in three decimals, so the text loses nothing.
    const double t = April25 + 0.125;
    char text[30];
    Clock::DateText(t, text, true, true);
    EXPECT_DOUBLE_EQ(Clock::ParseDate(text), t);
    Clock::DateMonthText(t, text, true, true);
    EXPECT_DOUBLE_EQ(Clock::ParseDate(text), t);
}

TEST(ClockParseDate, HugeFieldsGiveAFiniteTime) {
    Clock::Init();
    // Eleven digits exceed 32 bits. The resulting time is left open and just has to be finite.
    EXPECT_TRUE(std::isfinite(Clock::ParseDate("99999999999/99/99 99:99:99999999999")));
    EXPECT_TRUE(std::isfinite(Clock::ParseDate("99-Dec-99999999999 99:99:99")));
}

TEST(ClockSecondsOfDay, TruncatesToTheDay) {
    EXPECT_DOUBLE_EQ(Clock::SecondsOfDay(90000.0), 3600.0);
    EXPECT_DOUBLE_EQ(Clock::SecondsOfDay(April25 + 0.5), 47107.5);
    // The remainder keeps its sign, unlike TimeText, which counts a negative time back from
    // midnight.
    EXPECT_DOUBLE_EQ(Clock::SecondsOfDay(-90000.0), -3600.0);
}

// Counts WM_APP messages dispatched to it: shows whether a delay processed host messages.
class MessageCounter {
  public:
    MessageCounter() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ClockTestCounter";
        RegisterClassA(&wc);
        // HWND_MESSAGE makes a message-only window: it is not shown but receives posted messages
        // through the queue of the thread that created it.
        window_ = CreateWindowA("ClockTestCounter", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                wc.hInstance, nullptr);
        count = 0;
    }
    ~MessageCounter() { DestroyWindow(window_); }
    // Posting queues the message and returns; Proc runs once the thread dispatches its queue.
    void Post() { PostMessageA(window_, WM_APP, 0, 0); }
    // Static because the window procedure gets no object; the constructor sets it to 0 for the
    // next test.
    static inline int count = 0;

  private:
    static LRESULT CALLBACK Proc(HWND w, UINT message, WPARAM wp, LPARAM lp) {
        if (message == WM_APP) {
            ++count;
            return 0;
        }
        return DefWindowProcA(w, message, wp, lp);
    }
    HWND window_;
};

class ClockRunning : public testing::Test {
  protected:
    void SetUp() override {
        Clock::Init();
        Clock::Start();
    }
};

TEST_F(ClockRunning, NowFollowsTheCalendarClock) {
    std::uint32_t seconds = 0;
    Host::GetDateTime(seconds);
    double calendar = static_cast<std::int32_t>(seconds) + Clock::Base;
    EXPECT_NEAR(Clock::Now(), calendar, 2.0);
    double today = Clock::Today();
    EXPECT_EQ(std::fmod(today, 86400.0), 0.0);
    EXPECT_LE(today, Clock::Now());
    // One second more than a day leaves room for midnight passing between the two calls.
    EXPECT_LT(Clock::Now() - today, 86401.0);
}

TEST_F(ClockRunning, ShortDelayOnlyReadsTheClock) {
    MessageCounter counter;
    counter.Post();
    double start = Clock::Now();
    Clock::Delay(0.05);
    // The 1e-6 covers rounding: the clock times are large doubles, and their difference is not
    // exact.
    EXPECT_GE(Clock::Now() - start, 0.05 - 1e-6);
    EXPECT_EQ(MessageCounter::count, 0);
}

TEST_F(ClockRunning, LongDelayProcessesMessages) {
    MessageCounter counter;
    counter.Post();
    double start = Clock::Now();
    // 0.25 s takes the path that dispatches messages, where the 0.05 s above left the posted one
    // in the queue.
    Clock::Delay(0.25);
    EXPECT_GE(Clock::Now() - start, 0.25 - 1e-6);
    EXPECT_EQ(MessageCounter::count, 1);
}

TEST_F(ClockRunning, DelayAtLeastWaitsTheTime) {
    double start = Clock::Now();
    Clock::DelayAtLeast(0.02);
    EXPECT_GE(Clock::Now() - start, 0.02 - 1e-6);
}

TEST_F(ClockRunning, DelaysOfNoTimeReturnAtOnce) {
    double start = Clock::Now();
    Clock::Delay(-1.0);
    // NaN compares false with everything, so a loop waiting for the elapsed time to reach it would
    // not end.
    Clock::Delay(std::nan(""));
    Clock::Delay(0.0);
    EXPECT_LT(Clock::Now() - start, 0.05);
}

// A tick counter that advances one millisecond per reading, started just below the wrap.
class ClockAcrossTheWrap : public testing::Test {
  protected:
    static inline std::uint32_t ticks = 0;
    static std::uint32_t FakeTicks() { return ticks++; }

    void SetUp() override {
        Clock::Init();
        saved_ = Host::ReadTicks;
        // This is 0xFFFFFFD7, so after 41 readings the counter is back at 0.
        ticks = 0xFFFFFFFFu - 40;
        Host::ReadTicks = FakeTicks;
        // Start has to follow the exchange of ReadTicks so that the clock counts from the fake
        // ticks. TearDown starts it once more after restoring the source, so that later readings
        // do not build on them.
        Clock::Start();
    }
    void TearDown() override {
        Host::ReadTicks = saved_;
        Clock::Start();
    }

  private:
    Host::TickSource saved_ = nullptr;
};

TEST_F(ClockAcrossTheWrap, NowKeepsRising) {
    double first = Clock::Now();
    double previous = first;
    for (int i = 0; i < 100; ++i) {
        double t = Clock::Now();
        EXPECT_GT(t, previous) << i;
        previous = t;
    }
    // A small counter proves that the wrap was crossed. The loop's 100 readings at 1 ms make the
    // 0.1 s checked next, so a call of Now takes one reading.
    EXPECT_LT(ticks, 100u);
    EXPECT_NEAR(previous - first, 0.1, 1e-6);
}

TEST_F(ClockAcrossTheWrap, DelaysEnd) {
    double start = Clock::Now();
    // 0.06 s needs about 60 readings, enough to pass the wrap; the 0.25 s after it is long enough
    // to process messages.
    Clock::Delay(0.06);
    EXPECT_LT(ticks, 100u);
    Clock::Delay(0.25);
    EXPECT_GE(Clock::Now() - start, 0.31 - 1e-6);
    // A wrap mistaken for elapsed time would add 2^32 ms, about 4.3 million seconds.
    EXPECT_LT(Clock::Now() - start, 1.0);
}

} // namespace
