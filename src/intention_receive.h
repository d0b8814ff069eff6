#ifndef VORN_SRC_INTENTION_RECEIVE_H
#define VORN_SRC_INTENTION_RECEIVE_H

// Going for a pass a teammate announced: for a few cycles the player intercepts when the
// ball is reachable and otherwise runs to the announced receive point, with an intercept
// neck. Queued by the heard-pass step of the decision.

#include <vorn/common/game_time.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/soccer_intention.h>

class IntentionReceive : public vorn::SoccerIntention {
private:
    vorn::Vector2D M_target_point;     //!< the receive point to run to
    double M_dash_power;               //!< maximum dash power for the run
    double M_buf;                      //!< distance at which the point counts as reached [m]
    int M_step;                        //!< executions left
    vorn::GameTime M_last_execute_time;  //!< the last execution (the start time at first)

public:
    IntentionReceive(const vorn::Vector2D& target_point, const double& dash_power,
                     const double& buf, int step, const vorn::GameTime& start_time);

    /// True when no step is left, we or a teammate can kick the ball, the ball is within 3 m,
    /// the intention was not run in the previous cycle, or we are within the buffer of the
    /// receive point.
    bool finished(const vorn::PlayerAgent* agent) override;

    /// Intercepts or runs to the receive point and sets the neck; false only when no step
    /// was left.
    bool execute(vorn::PlayerAgent* agent) override;

    const vorn::Vector2D& targetPoint() const { return M_target_point; }
    int stepsLeft() const { return M_step; }
};

#endif
