#ifndef VORN_TIME_MSEC_TIMER_H
#define VORN_TIME_MSEC_TIMER_H

#include <vorn/time/time_stamp.h>

namespace vorn {

/// A stopwatch in milliseconds, started at construction.
class MSecTimer {
private:
    TimeStamp M_start_time;  //!< the clock reading at the start

public:
    /// Starts the stopwatch at the current time (at 0 when the clock cannot be read).
    MSecTimer();

    /// Restarts the stopwatch at the current time.
    void restart();

    /// Returns the whole milliseconds since the start (0 if the clock went backwards).
    long elapsed() const;

    /// Returns the milliseconds with fraction since the start (0.0 if the clock went backwards).
    double elapsedReal() const;
};

}  // namespace vorn

#endif
