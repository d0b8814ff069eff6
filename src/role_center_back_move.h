#ifndef VORN_SRC_ROLE_CENTER_BACK_MOVE_H
#define VORN_SRC_ROLE_CENTER_BACK_MOVE_H

// The centre backs' moves without the ball: the move in our danger area, man marking of an
// attacker near the home position, winning the ball in front of our goal, blocking a
// dribbler, and a dash power that saves stamina. The side-back and defensive-half moves reuse
// them. Each move registers at most one body command (a later one of the same cycle replaces
// an earlier one) and usually a neck action.

#include <vorn/geom/vector_2d.h>
#include <vorn/player/soccer_behavior.h>

class rolecenterbackmove : public vorn::SoccerBehavior {
public:
    rolecenterbackmove() = default;

    /// Does nothing: the roles call the moves below directly. Always false.
    bool execute(vorn::PlayerAgent* agent) override;

    /// Leaves the stamina-saving mode of the dash power, as at the start of the process.
    static void resetSharedState();

    /// The danger-area tackle, else the basic move.
    void doDangerAreaMove(vorn::PlayerAgent* agent);

    /// Tackles, intercepts or wins the ball when it is ours to take; otherwise marks the
    /// attacker nearest to home (or covers for the teammate marking it), else the basic move.
    void doMarkMove(vorn::PlayerAgent* agent, const vorn::Vector2D& home);

    /// Wins a ball close to home right in front of our goal; true when it acted.
    bool Getball(vorn::PlayerAgent* agent, const vorn::Vector2D& home);

    /// The full dash power, or a saving one while stamina recovers. point is not used.
    double get_dash_power(const vorn::PlayerAgent* agent, const vorn::Vector2D& point);

    /// Tackles the dribbler or runs at the ball; true when it tackled or the run registered
    /// a command.
    bool Bhv_BlockDribble(vorn::PlayerAgent* agent);

private:
    /// The mark point: on the line from the ball to the attacker's next position, 0.7 goal-side
    /// of the attacker.
    static vorn::Vector2D mark_point(const vorn::Vector2D& attacker_next,
                                     const vorn::Vector2D& ball);
};

#endif
