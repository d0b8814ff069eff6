#ifndef VORN_ACTION_NECK_TURN_TO_PLAYER_OR_SCAN_H
#define VORN_ACTION_NECK_TURN_TO_PLAYER_OR_SCAN_H

#include <vorn/player/neck_action.h>

namespace vorn {

class AbstractPlayerObject;

/// Looks at one player when its position is older than the count threshold and the next
/// view can hold it; the ball-or-scan action or the field scan otherwise.
class Neck_TurnToPlayerOrScan : public NeckAction {
private:
    const AbstractPlayerObject* M_target_player;  //!< not owned; may be null
    const int M_count_thr;  //!< a position count at or below this needs no look

public:
    /// The target lives in the world model; the caller keeps it valid for the cycle.
    Neck_TurnToPlayerOrScan(const AbstractPlayerObject* target_player, const int count_thr)
        : M_target_player(target_player)
        , M_count_thr(count_thr)
    {
    }

    bool execute(PlayerAgent* agent) override;

    NeckAction* clone() const override
    {
        return new Neck_TurnToPlayerOrScan(M_target_player, M_count_thr);
    }
};

}  // namespace vorn

#endif
