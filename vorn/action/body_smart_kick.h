#ifndef VORN_ACTION_BODY_SMART_KICK_H
#define VORN_ACTION_BODY_SMART_KICK_H

// The multi-kick action: plans up to three kicks with the kick table and registers the first
// kick of the best sequence; holds the ball when no sequence is fast enough.

#include <vorn/action/kick_table.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/body_action.h>

namespace vorn {

class Body_SmartKick : public BodyAction {
private:
    const Vector2D M_target_point;   //!< where the ball goes
    const double M_first_speed;      //!< the ball's requested speed after the sequence
    const double M_first_speed_thr;  //!< the lowest speed the caller accepts
    const int M_max_step;            //!< the greatest number of kicks
    KickTable::Sequence M_sequence;  //!< the sequence of the last execute()

public:
    Body_SmartKick(const Vector2D& target_point, const double& first_speed,
                   const double& first_speed_thr, const int max_step)
        : M_target_point(target_point),
          M_first_speed(first_speed),
          M_first_speed_thr(first_speed_thr),
          M_max_step(max_step)
    {
    }

    /// Registers the first kick of the best sequence and returns true; stops the ball (its
    /// result) when the ball's velocity is not known; holds the ball and returns false when
    /// no sequence reaches the threshold; false without a command when the ball is not
    /// kickable.
    bool execute(PlayerAgent* agent) override;

    /// Returns the sequence of the last execute() (default before, and when none was found).
    const KickTable::Sequence& sequence() const { return M_sequence; }
};

}  // namespace vorn

#endif
