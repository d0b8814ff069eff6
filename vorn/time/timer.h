#ifndef VORN_TIME_TIMER_H
#define VORN_TIME_TIMER_H

#include <vorn/time/time_stamp.h>

namespace vorn {

/// A stopwatch that reports the elapsed time in a chosen unit, started at construction.
class Timer {
public:
    /// The unit of a query.
    enum Type {
        MSec = 0,
        Sec = 1,
        Min = 2,
        Hour = 3,
        Day = 4,
    };

private:
    TimeStamp M_start_time;  //!< the clock reading at the start

public:
    /// Starts the stopwatch at the current time (at 0 when the clock cannot be read).
    Timer();

    /// Restarts the stopwatch at the current time.
    void restart();

    /// Returns the elapsed time in whole units of type (truncated); 0 for an unknown type.
    long elapsed(Type type) const;

    /// Returns the elapsed time in units of type with fraction; 0.0 for an unknown type.
    double elapsedReal(Type type) const;

    /// Writes the elapsed time split into hours (not reduced modulo 24), minutes, seconds and
    /// milliseconds through the non-null pointers; returns the total whole milliseconds.
    long elapsed(long* hour, long* minutes, long* seconds, long* mseconds) const;

    /// Returns msec whole milliseconds in whole units of type (truncated); 0 for an unknown type.
    static long convert(long msec, Type type);

    /// Returns msec milliseconds in units of type with fraction; 0.0 for an unknown type.
    static double convertReal(double msec, Type type);

    /// Splits msec whole milliseconds as elapsed(hour, minutes, seconds, mseconds) does;
    /// null pointers are skipped; returns msec.
    static long split(long msec, long* hour, long* minutes, long* seconds, long* mseconds);
};

}  // namespace vorn

#endif
