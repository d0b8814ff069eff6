#ifndef VORN_ACTION_BHV_NECK_BODY_TO_BALL_H
#define VORN_ACTION_BHV_NECK_BODY_TO_BALL_H

#include <vorn/player/soccer_behavior.h>

namespace vorn {

/// Bhv_NeckBodyToPoint towards the ball's next position; the scan-field behaviour when the
/// ball is unknown.
class Bhv_NeckBodyToBall : public SoccerBehavior {
private:
    const double M_angle_buf;  //!< margin kept from the neck's limits (degrees)

public:
    explicit Bhv_NeckBodyToBall(const double& angle_buf)
        : M_angle_buf(angle_buf)
    {
    }

    bool execute(PlayerAgent* agent) override;
};

}  // namespace vorn

#endif
