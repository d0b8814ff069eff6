#ifndef VORN_PLAYER_INTERCEPT_INFO_H
#define VORN_PLAYER_INTERCEPT_INFO_H

// One way for the agent to reach the ball: how many cycles it turns (or waits) and then dashes
// (or drifts), the first dash, where the agent ends and how much stamina it keeps.

#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>

namespace vorn {

class InterceptInfo {
public:
    /// NORMAL, or EXHAUST for a way whose dashes cost the agent recovery.
    enum Mode {
        NORMAL = 0,
        EXHAUST = 100,
    };

    /// Orders by reach cycles, then by turn cycles.
    struct Cmp {
        bool operator()(const InterceptInfo& a, const InterceptInfo& b) const
        {
            return a.reachCycle() < b.reachCycle()
                   || (a.reachCycle() == b.reachCycle() && a.turnCycle() < b.turnCycle());
        }
    };

private:
    bool M_valid;           //!< the record holds a prediction
    Mode M_mode;            //!< NORMAL or EXHAUST
    int M_turn_cycle;       //!< cycles turning (or waiting) before the first dash
    int M_dash_cycle;       //!< cycles dashing (or drifting) after them
    double M_dash_power;    //!< power of the first dash; negative backwards
    AngleDeg M_dash_angle;  //!< direction of the first dash relative to the body
    Vector2D M_self_pos;    //!< the agent's position when it reaches the ball
    double M_ball_dist;     //!< distance from the agent to the ball then
    double M_stamina;       //!< stamina then

public:
    /// An invalid record: EXHAUST, 10000 turns and dashes, power 100000, position (-10000, 0),
    /// ball distance 10000000, stamina 0.
    InterceptInfo()
        : M_valid(false),
          M_mode(EXHAUST),
          M_turn_cycle(10000),
          M_dash_cycle(10000),
          M_dash_power(100000.0),
          M_dash_angle(0.0),
          M_self_pos(-10000.0, 0.0),
          M_ball_dist(10000000.0),
          M_stamina(0.0)
    {
    }

    /// A valid record of the given values.
    InterceptInfo(const Mode mode, const int turn_cycle, const int dash_cycle,
                  const double dash_power, const AngleDeg& dash_angle, const Vector2D& self_pos,
                  const double ball_dist, const double stamina)
        : M_valid(true),
          M_mode(mode),
          M_turn_cycle(turn_cycle),
          M_dash_cycle(dash_cycle),
          M_dash_power(dash_power),
          M_dash_angle(dash_angle),
          M_self_pos(self_pos),
          M_ball_dist(ball_dist),
          M_stamina(stamina)
    {
    }

    bool isValid() const { return M_valid; }
    void setValid(const bool valid) { M_valid = valid; }
    Mode mode() const { return M_mode; }
    int turnCycle() const { return M_turn_cycle; }
    int dashCycle() const { return M_dash_cycle; }
    /// Returns turn cycles + dash cycles.
    int reachCycle() const { return M_turn_cycle + M_dash_cycle; }
    double dashPower() const { return M_dash_power; }
    const AngleDeg& dashAngle() const { return M_dash_angle; }
    const Vector2D& selfPos() const { return M_self_pos; }
    double ballDist() const { return M_ball_dist; }
    double stamina() const { return M_stamina; }
};

}  // namespace vorn

#endif
