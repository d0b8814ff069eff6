#include <vorn/time/time_stamp.h>

#include <cstdio>
#include <ctime>
#include <iostream>

namespace vorn {

void TimeStamp::setCurrent()
{
    // Durations are what stamps are for, so read a clock that the wall-clock setting
    // (NTP steps, manual changes) cannot move.
    struct timespec now;
    if (::clock_gettime(CLOCK_MONOTONIC, &now) != 0) {
        std::perror("TimeStamp::SetCurrent");
        M_sec = 0;
        M_usec = 0;
        return;
    }
    M_sec = static_cast<long>(now.tv_sec);
    M_usec = static_cast<long>(now.tv_nsec / 1000);
}

void TimeStamp::calc_time_diff(const TimeStamp& new_time, const TimeStamp& old_time,
                               long& sec_diff, long& usec_diff)
{
    sec_diff = new_time.sec() - old_time.sec();
    usec_diff = new_time.usec() - old_time.usec();

    // Carry whole seconds out of the microseconds (the closed form of subtracting
    // 1000000 while above 999999).
    if (usec_diff > 999999) {
        const long carry = usec_diff / 1000000;
        usec_diff -= carry * 1000000;
        sec_diff += carry;
    }

    if (usec_diff >= 0) {
        return;
    }

    // Borrow from positive seconds only, one second per 1000000 us still missing.
    if (sec_diff > 0) {
        const long needed = (-usec_diff + 999999) / 1000000;
        const long borrow = needed < sec_diff ? needed : sec_diff;
        usec_diff += borrow * 1000000;
        sec_diff -= borrow;
        if (usec_diff >= 0) {
            return;
        }
    }

    std::cerr << "TimeStmap::calc_time_diff usec must be >=0 "
              << "  old_sec=" << old_time.sec()
              << "  old_usec=" << old_time.usec()
              << "  new_sec=" << new_time.sec()
              << "  new_usec=" << new_time.usec()
              << std::endl;
    sec_diff = 0;
    usec_diff = 0;
}

long TimeStamp::getMSecDiffFrom(const TimeStamp& old_time) const
{
    long sec_diff = 0;
    long usec_diff = 0;
    calc_time_diff(*this, old_time, sec_diff, usec_diff);
    return sec_diff * 1000 + usec_diff / 1000;
}

double TimeStamp::getRealMSecDiffFrom(const TimeStamp& old_time) const
{
    long sec_diff = 0;
    long usec_diff = 0;
    calc_time_diff(*this, old_time, sec_diff, usec_diff);
    return static_cast<double>(sec_diff) * 1000.0 + static_cast<double>(usec_diff) * 0.001;
}

}  // namespace vorn
