/*
 * A millisecond stopwatch that stamps the monotonic clock at start or restart and measures by
 * differencing a fresh stamp against it.
 */
#include <vorn/time/msec_timer.h>

namespace vorn {

MSecTimer::MSecTimer()
    : M_start_time()
{
    M_start_time.setCurrent();
}

void MSecTimer::restart()
{
    M_start_time.setCurrent();
}

long MSecTimer::elapsed() const
{
    TimeStamp now;
    now.setCurrent();
    return now.getMSecDiffFrom(M_start_time);
}

double MSecTimer::elapsedReal() const
{
    TimeStamp now;
    now.setCurrent();
    return now.getRealMSecDiffFrom(M_start_time);
}

}  // namespace vorn
