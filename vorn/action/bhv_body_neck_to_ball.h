#ifndef VORN_ACTION_BHV_BODY_NECK_TO_BALL_H
#define VORN_ACTION_BHV_BODY_NECK_TO_BALL_H

#include <vorn/player/soccer_behavior.h>

namespace vorn {

/// Bhv_BodyNeckToPoint towards the ball's next position; the scan-field behaviour when the
/// ball is unknown.
class Bhv_BodyNeckToBall : public SoccerBehavior {
public:
    Bhv_BodyNeckToBall() = default;

    bool execute(PlayerAgent* agent) override;
};

}  // namespace vorn

#endif
