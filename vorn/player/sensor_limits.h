#ifndef VORN_PLAYER_SENSOR_LIMITS_H
#define VORN_PLAYER_SENSOR_LIMITS_H

// The numbers a sensor takes from a server message. A finite number far beyond anything a
// server sends (1e308 reads as a double, and a few cycles of motion or a square of it make an
// infinity) is as unusable as nan or inf: the sensors treat it like them. The limits leave a
// wide margin over the server's own parameters:
//   positions (x and y)     |v| <= 1000 m      the pitch is 105 x 68 m and the server keeps the
//                                               ball and the players within a few metres of it
//   distances               0 <= d <= 1000 m   the farthest flag is about 140 m away
//   speeds and velocities   |v| <= 100 m/cycle ball_speed_max 3, player_speed_max 1.05 (1.2
//                                               for the fastest heterogeneous type)
//   distance changes        |v| <= 100 m/cycle the difference of two such speeds
//   angles                  |a| <= 360 deg     the server sends directions within [-180, 180]
//   direction changes       |a| <= 36000 deg/cycle  two speeds over the least distance two
//                                               objects keep (player_size 0.3 m)
//   stamina, effort, recovery, capacity  |v| <= 1e7  stamina_max 8000, capacity 130600

#include <cmath>

namespace vorn {

class SensorLimits {
public:
    static constexpr double MAX_POSITION = 1000.0;
    static constexpr double MAX_DISTANCE = 1000.0;
    static constexpr double MAX_SPEED = 100.0;
    static constexpr double MAX_ANGLE = 360.0;
    static constexpr double MAX_DIR_CHANGE = 36000.0;
    static constexpr double MAX_AMOUNT = 1.0e7;

    /// True for a finite coordinate within MAX_POSITION.
    static bool position(const double v) { return within(v, MAX_POSITION); }
    /// True for a finite distance in [0, MAX_DISTANCE].
    static bool distance(const double v) { return v >= 0.0 && within(v, MAX_DISTANCE); }
    /// True for a finite speed, velocity part or distance change within MAX_SPEED.
    static bool speed(const double v) { return within(v, MAX_SPEED); }
    /// True for a finite angle within MAX_ANGLE degrees.
    static bool angle(const double v) { return within(v, MAX_ANGLE); }
    /// True for a finite direction change within MAX_DIR_CHANGE degrees a cycle.
    static bool dirChange(const double v) { return within(v, MAX_DIR_CHANGE); }
    /// True for a finite stamina, effort, recovery or capacity within MAX_AMOUNT.
    static bool amount(const double v) { return within(v, MAX_AMOUNT); }

private:
    // NaN fails the comparison, infinities exceed every limit.
    static bool within(const double v, const double limit) { return std::fabs(v) <= limit; }
};

}  // namespace vorn

#endif
