#ifndef VORN_SRC_ROLE_SIDE_BACK_MOVE_H
#define VORN_SRC_ROLE_SIDE_BACK_MOVE_H

// The side back's moves without the ball, one per ball area: blocking crosses from our wing,
// defending in front of our goal, and blocking dribblers in the dribble-block area and in the
// defensive midfield. home is the player's home position; the ball is on the home side when
// it and home lie on the same side of the pitch's long axis. Marking is the centre back's.

#include <vorn/geom/vector_2d.h>
#include <vorn/player/soccer_behavior.h>

class rolesidebackmove : public vorn::SoccerBehavior {
public:
    rolesidebackmove() = default;

    /// Does nothing: the role calls the moves below directly. Always false.
    bool execute(vorn::PlayerAgent* agent) override;

    /// The ball on a wing near our goal: run at it when we are first, else stand on the line
    /// from where it will be to our goal (or mark when it goes over to the other wing).
    void doCrossBlockAreaMove(vorn::PlayerAgent* agent, const vorn::Vector2D& home);

    /// The ball in front of our goal: tackle, clear, chase, mark or the basic move.
    void doDangerAreaMove(vorn::PlayerAgent* agent, const vorn::Vector2D& home);

    /// The ball on a wing of our half: chase it when it passed us, block on our side.
    void doDribbleBlockAreaMove(vorn::PlayerAgent* agent, const vorn::Vector2D& home);

    /// The ball in our midfield: block a dribbler on our wing while stamina allows.
    void doDefMidAreaMove(vorn::PlayerAgent* agent, const vorn::Vector2D& home);

    /// Tackles, or runs to the point 1 m goal-side of the ball; true when it tackled or the
    /// run reported success. Sets no neck action.
    bool Bhv_BlockDribble(vorn::PlayerAgent* agent);
};

#endif
