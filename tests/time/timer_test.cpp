#include <vorn/time/msec_timer.h>
#include <vorn/time/timer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Relative tolerance for the unit conversions of real milliseconds.
constexpr double REAL_TOL = 1.0e-12;

// A sleep lasts at least its duration; both stamps are truncated to microseconds, so the
// measured time can fall short of the sleep by less than one microsecond.
constexpr long SLEEP_MSEC = 30;
// Generous ceiling for a loaded machine running under sanitizers.
constexpr long SLACK_MSEC = 10000;

vorn::Timer::Type unknown_type()
{
    // 5 is outside the enumerators but inside the enumeration's value range.
    return static_cast<vorn::Timer::Type>(5);
}

}  // namespace

TEST(Timer, WholeUnitsTruncate)
{
    struct Case {
        long msec;
        vorn::Timer::Type type;
        long expected;
    };
    const Case cases[] = {
        {0, vorn::Timer::MSec, 0},
        {1234, vorn::Timer::MSec, 1234},
        {999, vorn::Timer::Sec, 0},
        {1999, vorn::Timer::Sec, 1},
        {59999, vorn::Timer::Min, 0},
        {60000, vorn::Timer::Min, 1},
        {3599999, vorn::Timer::Hour, 0},
        {3600000, vorn::Timer::Hour, 1},
        {86399999, vorn::Timer::Day, 0},
        {2 * 86400000L + 5, vorn::Timer::Day, 2},
        {86400000, unknown_type(), 0},
        // a negative duration truncates towards zero
        {-1600, vorn::Timer::Sec, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vorn::Timer::convert(c.msec, c.type), c.expected)
            << c.msec << " ms, type " << c.type;
    }
}

TEST(Timer, RealUnits)
{
    struct Case {
        double msec;
        vorn::Timer::Type type;
        double expected;
    };
    const Case cases[] = {
        {0.999, vorn::Timer::MSec, 0.999},
        {1500.0, vorn::Timer::Sec, 1.5},
        {90000.0, vorn::Timer::Min, 1.5},
        {5400000.0, vorn::Timer::Hour, 1.5},
        {129600000.0, vorn::Timer::Day, 1.5},
        {59999.0, vorn::Timer::Min, 59.999 / 60.0},
        {86400000.0, unknown_type(), 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(vorn::Timer::convertReal(c.msec, c.type), c.expected,
                    REAL_TOL * (1.0 + c.expected))
            << c.msec << " ms, type " << c.type;
    }
}

TEST(Timer, SplitIntoHoursMinutesSecondsMilliseconds)
{
    // 1 h 2 min 3 s 4 ms
    const long t = 3600000L + 2 * 60000L + 3 * 1000L + 4;
    long h = -1, m = -1, s = -1, ms = -1;
    EXPECT_EQ(vorn::Timer::split(t, &h, &m, &s, &ms), 3723004);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(s, 3);
    EXPECT_EQ(ms, 4);

    // hours are not reduced modulo 24
    EXPECT_EQ(vorn::Timer::split(25 * 3600000L + 59 * 60000L + 59999, &h, &m, &s, &ms),
              93599999);
    EXPECT_EQ(h, 25);
    EXPECT_EQ(m, 59);
    EXPECT_EQ(s, 59);
    EXPECT_EQ(ms, 999);

    // a null output leaves the others correct and is not written through
    long only_m = -1;
    long only_ms = -1;
    EXPECT_EQ(vorn::Timer::split(t, nullptr, &only_m, nullptr, &only_ms), t);
    EXPECT_EQ(only_m, 2);
    EXPECT_EQ(only_ms, 4);
    EXPECT_EQ(vorn::Timer::split(t, nullptr, nullptr, nullptr, nullptr), t);
}

TEST(Timer, MeasuresASleep)
{
    vorn::Timer timer;
    std::this_thread::sleep_for(std::chrono::milliseconds(SLEEP_MSEC));

    const long msec = timer.elapsed(vorn::Timer::MSec);
    EXPECT_GE(msec, SLEEP_MSEC - 1);
    EXPECT_LT(msec, SLACK_MSEC);

    const double real = timer.elapsedReal(vorn::Timer::MSec);
    EXPECT_GE(real, SLEEP_MSEC - 0.001);
    EXPECT_LT(real, SLACK_MSEC);
    EXPECT_GE(timer.elapsedReal(vorn::Timer::Sec), (SLEEP_MSEC - 0.001) * 0.001);
    EXPECT_EQ(timer.elapsed(vorn::Timer::Hour), 0);
    EXPECT_EQ(timer.elapsed(unknown_type()), 0);
    EXPECT_EQ(timer.elapsedReal(unknown_type()), 0.0);

    long h = -1, m = -1, s = -1, ms = -1;
    const long total = timer.elapsed(&h, &m, &s, &ms);
    EXPECT_GE(total, SLEEP_MSEC - 1);
    EXPECT_EQ(h * 3600000 + m * 60000 + s * 1000 + ms, total);

    // queries never move the start; restart does
    std::this_thread::sleep_for(std::chrono::milliseconds(SLEEP_MSEC));
    const double before_restart = timer.elapsedReal(vorn::Timer::MSec);
    EXPECT_GE(before_restart, 2 * SLEEP_MSEC - 0.001);
    timer.restart();
    EXPECT_LT(timer.elapsedReal(vorn::Timer::MSec), before_restart);
}

TEST(MSecTimer, MeasuresASleep)
{
    vorn::MSecTimer timer;
    std::this_thread::sleep_for(std::chrono::milliseconds(SLEEP_MSEC));
    const long msec = timer.elapsed();
    const double real = timer.elapsedReal();
    EXPECT_GE(msec, SLEEP_MSEC - 1);
    EXPECT_LT(msec, SLACK_MSEC);
    EXPECT_GE(real, SLEEP_MSEC - 0.001);
    EXPECT_GE(real, static_cast<double>(msec));  // read later, and with its fraction

    timer.restart();
    EXPECT_LT(timer.elapsedReal(), real);
}
