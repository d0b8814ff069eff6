#ifndef VORN_ACTION_NECK_TURN_TO_GOALIE_OR_SCAN_H
#define VORN_ACTION_NECK_TURN_TO_GOALIE_OR_SCAN_H

#include <vorn/player/neck_action.h>

namespace vorn {

/// Looks at the opponent goalie when its position is older than the count threshold, with
/// as much of the area round it or of the near goal post as the view allows; the
/// ball-or-scan action otherwise.
class Neck_TurnToGoalieOrScan : public NeckAction {
private:
    const int M_count_thr;  //!< a goalie position count at or below this needs no look

public:
    explicit Neck_TurnToGoalieOrScan(const int count_thr)
        : M_count_thr(count_thr)
    {
    }

    bool execute(PlayerAgent* agent) override;

    /// Returns a new instance with threshold 2, whatever the threshold of this one.
    NeckAction* clone() const override { return new Neck_TurnToGoalieOrScan(2); }
};

}  // namespace vorn

#endif
