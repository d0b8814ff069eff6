#ifndef VORN_SRC_ROLE_DEFENSIVE_HALF_MOVE_H
#define VORN_SRC_ROLE_DEFENSIVE_HALF_MOVE_H

// Moves without the ball for a defensive midfielder, one per situation: blocking a cross,
// general defence, blocking a dribbler and defending in front of our goal. They build on the
// centre backs' moves and read the home position from the strategy.

namespace vorn {
class PlayerAgent;
}

class roledefensivehalfmove {
public:
    /// Marks the attacker nearest to home.
    void doCrossBlockMove(vorn::PlayerAgent* agent);

    /// Tackles; takes a ball that falls near home when we are first to it (blocking the
    /// dribbler when an attacker is well ahead of our teammates); else goes home.
    void doDefensiveMove(vorn::PlayerAgent* agent);

    /// Tackles; intercepts when we are first to the ball; else goes home.
    void doDribbleBlockMove(vorn::PlayerAgent* agent);

    /// Tackles; marks when the attackers get the ball wide of the goal mouth or a teammate is
    /// much faster; attacks the ball an attacker is winning in front of us; else wins the ball
    /// or marks, and falls back to the basic move.
    void doDangerAreaMove(vorn::PlayerAgent* agent);
};

#endif
