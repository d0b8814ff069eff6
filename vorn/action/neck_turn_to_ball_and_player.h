#ifndef VORN_ACTION_NECK_TURN_TO_BALL_AND_PLAYER_H
#define VORN_ACTION_NECK_TURN_TO_BALL_AND_PLAYER_H

#include <vorn/player/neck_action.h>

namespace vorn {

class AbstractPlayerObject;

/// Looks at the ball and one player in the same view; at whichever of the two the next view
/// can hold; the field scan when neither.
class Neck_TurnToBallAndPlayer : public NeckAction {
private:
    const AbstractPlayerObject* M_target_player;  //!< not owned; may be null
    const int M_count_thr;  //!< a position count below this looks at the ball alone

public:
    /// The target lives in the world model; the caller keeps it valid for the cycle.
    Neck_TurnToBallAndPlayer(const AbstractPlayerObject* target_player, const int count_thr)
        : M_target_player(target_player)
        , M_count_thr(count_thr)
    {
    }

    bool execute(PlayerAgent* agent) override;

    NeckAction* clone() const override
    {
        return new Neck_TurnToBallAndPlayer(M_target_player, M_count_thr);
    }
};

}  // namespace vorn

#endif
