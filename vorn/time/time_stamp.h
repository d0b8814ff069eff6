#ifndef VORN_TIME_TIME_STAMP_H
#define VORN_TIME_TIME_STAMP_H

namespace vorn {

/// One reading of the clock as whole seconds and microseconds; differences in milliseconds.
/// The clock is the monotonic one, so durations between stamps do not jump when the
/// wall clock is set; a stamp is only meaningful relative to another stamp.
class TimeStamp {
private:
    long M_sec;   //!< whole seconds
    long M_usec;  //!< microseconds within that second

public:
    /// Builds the unset stamp (0 s, 0 us).
    TimeStamp()
        : M_sec(0),
          M_usec(0)
    {}

    /// Builds the stamp (sec, usec) as given; the values are not normalised.
    TimeStamp(const long sec, const long usec)
        : M_sec(sec),
          M_usec(usec)
    {}

    /// Reads the clock into the stamp; when the clock cannot be read, prints the system
    /// error after "TimeStamp::SetCurrent" and sets both fields to 0.
    void setCurrent();

    /// Returns the whole seconds.
    long sec() const { return M_sec; }

    /// Returns the microseconds within the second.
    long usec() const { return M_usec; }

    /// Splits new_time - old_time into sec_diff and usec_diff with 0 <= usec_diff <= 999999;
    /// when the microseconds cannot be made non-negative by borrowing from positive seconds,
    /// prints one error line and yields 0 and 0.
    static void calc_time_diff(const TimeStamp& new_time, const TimeStamp& old_time,
                               long& sec_diff, long& usec_diff);

    /// Returns the whole milliseconds from old_time to this stamp (truncated; 0 on the error
    /// case of calc_time_diff).
    long getMSecDiffFrom(const TimeStamp& old_time) const;

    /// Returns the milliseconds with fraction from old_time to this stamp (0.0 on the error
    /// case of calc_time_diff).
    double getRealMSecDiffFrom(const TimeStamp& old_time) const;
};

}  // namespace vorn

#endif
