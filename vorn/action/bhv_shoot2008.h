#ifndef VORN_ACTION_BHV_SHOOT2008_H
#define VORN_ACTION_BHV_SHOOT2008_H

// The shot on the opponent goal along the best course of the shoot table: one kick when one
// kick is nearly fast enough, else up to three, with the neck kept on the goalie.
//
// Reads: the world model (self, ball) and the process-wide shoot table of this game time.

#include <vorn/action/shoot_table2008.h>
#include <vorn/player/soccer_behavior.h>

namespace vorn {

class Bhv_Shoot2008 : public SoccerBehavior {
public:
    Bhv_Shoot2008() = default;

    /// Kicks along the best-scored course and sets the goalie-watching neck; false (and no
    /// command) when the ball is not kickable, when the table holds no course, or when no
    /// kick reaches the course's speed.
    bool execute(PlayerAgent* agent) override;

    /// Returns the process-wide shoot table.
    static ShootTable2008& shoot_table() { return S_shoot_table; }

private:
    static ShootTable2008 S_shoot_table;  //!< the table of the process
};

}  // namespace vorn

#endif
