/*
 * Measures wall-clock time since construction or the last restart by taking a fresh TimeStamp at
 * each query and subtracting the stored start time. The static convert, convertReal and split turn
 * a millisecond count into units, or into hour, minute, second and millisecond fields. The member
 * queries only supply them the elapsed count.
 */
#include <vorn/time/timer.h>

namespace vorn {

namespace {

// Shared by both whole-millisecond queries; each call reads the clock once.
long elapsed_msec(const TimeStamp& start)
{
    TimeStamp now;
    now.setCurrent();
    return now.getMSecDiffFrom(start);
}

}  // namespace

Timer::Timer()
    : M_start_time()
{
    M_start_time.setCurrent();
}

void Timer::restart()
{
    M_start_time.setCurrent();
}

long Timer::elapsed(Type type) const
{
    return convert(elapsed_msec(M_start_time), type);
}

double Timer::elapsedReal(Type type) const
{
    TimeStamp now;
    now.setCurrent();
    return convertReal(now.getRealMSecDiffFrom(M_start_time), type);
}

long Timer::elapsed(long* hour, long* minutes, long* seconds, long* mseconds) const
{
    return split(elapsed_msec(M_start_time), hour, minutes, seconds, mseconds);
}

// Integer division truncates: 3599999 ms gives 0 for Hour and 59 for Min.
long Timer::convert(const long msec, const Type type)
{
    switch (type) {
    case MSec:
        return msec;
    case Sec:
        return msec / 1000;
    case Min:
        return msec / 60000;
    case Hour:
        return msec / 3600000;
    case Day:
        return msec / 86400000;
    }
    // Reached only for a value outside the enum.
    return 0;
}

// Example: 90000 ms gives 90.0 seconds and so 1.5 for Min.
double Timer::convertReal(const double msec, const Type type)
{
    const double sec = msec * 0.001;
    switch (type) {
    case MSec:
        return msec;
    case Sec:
        return sec;
    case Min:
        return sec / 60.0;
    case Hour:
        return sec / 60.0 / 60.0;
    case Day:
        return sec / 60.0 / 60.0 / 24.0;
    }
    return 0.0;
}

// Example: 3723004 ms gives hour 1, minutes 2 (62 % 60), seconds 3 (3723 % 60) and mseconds 4.
long Timer::split(const long msec, long* hour, long* minutes, long* seconds, long* mseconds)
{
    if (mseconds) {
        *mseconds = msec % 1000;
    }
    if (seconds) {
        *seconds = (msec / 1000) % 60;
    }
    if (minutes) {
        *minutes = (msec / 60000) % 60;
    }
    if (hour) {
        *hour = msec / 3600000;
    }
    return msec;
}

}  // namespace vorn
