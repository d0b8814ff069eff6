#ifndef VORN_SRC_BHV_PREPARE_SET_PLAY_KICK_H
#define VORN_SRC_BHV_PREPARE_SET_PLAY_KICK_H

#include <vorn/geom/angle_deg.h>
#include <vorn/player/soccer_behavior.h>

/// Walks to the resting ball, then waits a number of cycles before the caller kicks.
class Bhv_PrepareSetPlayKick : public vorn::SoccerBehavior {
private:
    const vorn::AngleDeg M_kick_angle;
    const int M_wait_cycle;  //!< cycles to wait once at the ball

public:
    Bhv_PrepareSetPlayKick(const vorn::AngleDeg& kick_angle, const int wait_cycle)
        : M_kick_angle(kick_angle), M_wait_cycle(wait_cycle)
    {
    }

    /// False when the wait is over: the caller kicks.
    bool execute(vorn::PlayerAgent* agent) override;

    /// Forgets a wait under way, as at the start of the process.
    static void resetSharedState();
};

#endif
