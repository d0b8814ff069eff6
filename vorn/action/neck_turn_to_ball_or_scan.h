#ifndef VORN_ACTION_NECK_TURN_TO_BALL_OR_SCAN_H
#define VORN_ACTION_NECK_TURN_TO_BALL_OR_SCAN_H

#include <vorn/player/neck_action.h>

namespace vorn {

/// Looks at the ball when its position is older than the count threshold and the next view
/// can hold it; the field scan otherwise.
class Neck_TurnToBallOrScan : public NeckAction {
private:
    const int M_count_thr;  //!< a ball position count at or below this needs no look

public:
    explicit Neck_TurnToBallOrScan(const int count_thr)
        : M_count_thr(count_thr)
    {
    }

    bool execute(PlayerAgent* agent) override;

    /// Returns a new instance with threshold 0, whatever the threshold of this one.
    NeckAction* clone() const override { return new Neck_TurnToBallOrScan(0); }
};

}  // namespace vorn

#endif
