#include <vorn/time/time_stamp.h>

#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace {

// Real milliseconds are sums of a whole and a fraction of a microsecond; this is far below
// one microsecond.
constexpr double MSEC_TOL = 1.0e-9;

}  // namespace

TEST(TimeStamp, DefaultIsUnset)
{
    const vorn::TimeStamp t;
    EXPECT_EQ(t.sec(), 0);
    EXPECT_EQ(t.usec(), 0);
}

TEST(TimeStamp, DifferenceArithmetic)
{
    struct Case {
        long new_sec, new_usec, old_sec, old_usec;
        long sec_diff, usec_diff;
        long msec;
        double real_msec;
    };
    const Case cases[] = {
        // borrow one second
        {10, 200000, 9, 900000, 0, 300000, 300, 300.0},
        // equal stamps
        {10, 200000, 10, 200000, 0, 0, 0, 0.0},
        {0, 0, 0, 0, 0, 0, 0, 0.0},
        // less than a whole millisecond
        {3, 1999, 3, 1000, 0, 999, 0, 0.999},
        // across a second boundary, truncated to whole milliseconds
        {4, 1500, 3, 999000, 0, 2500, 2, 2.5},
        // the new stamp reads earlier: non-negative microseconds stand with negative seconds
        {10, 500000, 12, 100000, -2, 400000, -1600, -1600.0},
        // microseconds above 999999 carry into the seconds
        {5, 1500000, 3, 0, 3, 500000, 3500, 3500.0},
        // several seconds borrowed at once
        {13, 0, 10, 2500000, 0, 500000, 500, 500.0},
        // whole seconds and microseconds
        {100, 750000, 98, 250000, 2, 500000, 2500, 2500.0},
    };
    for (const Case& c : cases) {
        const vorn::TimeStamp now(c.new_sec, c.new_usec);
        const vorn::TimeStamp old(c.old_sec, c.old_usec);
        vorn_test::StreamCapture err(std::cerr);
        long sec_diff = -99;
        long usec_diff = -99;
        vorn::TimeStamp::calc_time_diff(now, old, sec_diff, usec_diff);
        SCOPED_TRACE(testing::Message() << "(" << c.new_sec << ", " << c.new_usec << ") - ("
                                        << c.old_sec << ", " << c.old_usec << ")");
        EXPECT_EQ(sec_diff, c.sec_diff);
        EXPECT_EQ(usec_diff, c.usec_diff);
        EXPECT_EQ(now.getMSecDiffFrom(old), c.msec);
        EXPECT_NEAR(now.getRealMSecDiffFrom(old), c.real_msec, MSEC_TOL);
        EXPECT_EQ(err.text(), "");
    }
}

TEST(TimeStamp, UnborrowableDifferenceIsReportedAndZero)
{
    struct Case {
        long new_sec, new_usec, old_sec, old_usec;
        const char* message;
    };
    const Case cases[] = {
        // no seconds to borrow from
        {10, 100000, 10, 500000,
         "TimeStmap::calc_time_diff usec must be >=0   old_sec=10  old_usec=500000"
         "  new_sec=10  new_usec=100000\n"},
        // seconds are negative: nothing is borrowed
        {9, 0, 10, 1,
         "TimeStmap::calc_time_diff usec must be >=0   old_sec=10  old_usec=1"
         "  new_sec=9  new_usec=0\n"},
        // the borrowed seconds run out before the microseconds are non-negative
        {12, 0, 10, 2500000,
         "TimeStmap::calc_time_diff usec must be >=0   old_sec=10  old_usec=2500000"
         "  new_sec=12  new_usec=0\n"},
    };
    for (const Case& c : cases) {
        const vorn::TimeStamp now(c.new_sec, c.new_usec);
        const vorn::TimeStamp old(c.old_sec, c.old_usec);
        {
            vorn_test::StreamCapture err(std::cerr);
            long sec_diff = -99;
            long usec_diff = -99;
            vorn::TimeStamp::calc_time_diff(now, old, sec_diff, usec_diff);
            EXPECT_EQ(sec_diff, 0);
            EXPECT_EQ(usec_diff, 0);
            EXPECT_EQ(err.text(), c.message);
        }
        vorn_test::StreamCapture err(std::cerr);
        EXPECT_EQ(now.getMSecDiffFrom(old), 0);
        EXPECT_EQ(now.getRealMSecDiffFrom(old), 0.0);
        // one line for each query
        EXPECT_EQ(err.text(), std::string(c.message) + c.message);
    }
}

TEST(TimeStamp, SetCurrentReadsAnAdvancingClock)
{
    vorn::TimeStamp first;
    first.setCurrent();
    // A taken stamp is told apart from an unset one by its seconds.
    EXPECT_GT(first.sec(), 0);
    EXPECT_GE(first.usec(), 0);
    EXPECT_LE(first.usec(), 999999);

    vorn::TimeStamp second;
    vorn_test::StreamCapture err(std::cerr);
    second.setCurrent();
    EXPECT_GE(second.getRealMSecDiffFrom(first), 0.0);
    EXPECT_GE(second.getMSecDiffFrom(first), 0);
    EXPECT_EQ(err.text(), "");
}
