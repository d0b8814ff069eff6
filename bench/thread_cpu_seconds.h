#ifndef VORN_BENCH_THREAD_CPU_SECONDS_H
#define VORN_BENCH_THREAD_CPU_SECONDS_H

#include <ctime>

/// The calling thread's CPU time in seconds, for benchmarks that time by CPU.
inline double thread_cpu_seconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

#endif
