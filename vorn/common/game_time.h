#ifndef VORN_COMMON_GAME_TIME_H
#define VORN_COMMON_GAME_TIME_H

#include <ostream>

namespace vorn {

/// The simulation time as (server cycle, steps counted while that cycle stood still).
class GameTime {
private:
    long M_cycle;    //!< the server's simulation cycle
    long M_stopped;  //!< sense_body steps while the cycle stood still; 0 while the clock runs

public:
    /// Builds the time (0, 0).
    GameTime()
        : M_cycle(0),
          M_stopped(0)
    {}

    /// Builds the time (cycle, stopped); any values are accepted.
    GameTime(const long& cycle, const long& stopped)
        : M_cycle(cycle),
          M_stopped(stopped)
    {}

    /// Returns the cycle part.
    const long& cycle() const { return M_cycle; }

    /// Returns the stopped part.
    const long& stopped() const { return M_stopped; }

    /// Sets both parts; returns this time.
    const GameTime& assign(const long& cycle, const long& stopped)
    {
        M_cycle = cycle;
        M_stopped = stopped;
        return *this;
    }

    /// Sets the cycle part, leaving the stopped part; returns this time.
    const GameTime& setCycle(const long& cycle)
    {
        M_cycle = cycle;
        return *this;
    }

    /// Sets the stopped part, leaving the cycle part; returns this time.
    const GameTime& setStopped(const long& stopped)
    {
        M_stopped = stopped;
        return *this;
    }

    /// Adds n (may be negative) to the cycle part; the stopped part is unchanged; returns this time.
    const GameTime& addCycle(const long& n)
    {
        M_cycle += n;
        return *this;
    }

    /// Adds n (may be negative) to the stopped part; the cycle part is unchanged; returns this time.
    const GameTime& addStopped(const long& n)
    {
        M_stopped += n;
        return *this;
    }
};

// The operators live here so that argument-dependent lookup finds them from any namespace
// (an operator== of another vorn type would otherwise hide a global one inside vorn); the
// using-declarations below make the very same functions visible at global scope.

/// Returns true when both the cycle parts and the stopped parts are equal.
inline bool operator==(const GameTime& lhs, const GameTime& rhs)
{
    return lhs.cycle() == rhs.cycle() && lhs.stopped() == rhs.stopped();
}

/// Returns true when the cycle parts or the stopped parts differ.
inline bool operator!=(const GameTime& lhs, const GameTime& rhs)
{
    return !(lhs == rhs);
}

/// Writes "[cycle, stopped]" to os; returns os.
inline std::ostream& operator<<(std::ostream& os, const GameTime& t)
{
    return os << '[' << t.cycle() << ", " << t.stopped() << ']';
}

}  // namespace vorn

using vorn::operator==;
using vorn::operator!=;
using vorn::operator<<;

#endif
