#ifndef VORN_ACTION_INTENTION_DRIBBLE2008_H
#define VORN_ACTION_INTENTION_DRIBBLE2008_H

#include <vorn/common/game_time.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/soccer_intention.h>

namespace vorn {

class PlayerAgent;
class WorldModel;

/// The turns and then dashes a dribble kick queued, carried out one per cycle while the ball
/// stays on the pitch, under control and out of the opponents' reach.
class IntentionDribble2008 : public SoccerIntention {
private:
    const Vector2D M_target_point;   //!< the dribble target
    const double M_dist_thr;         //!< arrival radius; base of the turn margin
    int M_turn_step;                 //!< turns still queued
    int M_dash_step;                 //!< dashes still queued, after the turns
    const double M_dash_power_abs;   //!< absolute dash power
    const bool M_back_dash_mode;     //!< dashes are backward
    GameTime M_last_execute_time;    //!< the last successful step, first the kick's time

public:
    IntentionDribble2008(const Vector2D& target_point, const double& dist_thr,
                         const int turn_step, const int dash_step, const double& dash_power_abs,
                         const bool back_dash_mode, const GameTime& start_time)
        : M_target_point(target_point),
          M_dist_thr(dist_thr),
          M_turn_step(turn_step),
          M_dash_step(dash_step),
          M_dash_power_abs(dash_power_abs),
          M_back_dash_mode(back_dash_mode),
          M_last_execute_time(start_time)
    {
    }

    ~IntentionDribble2008() override = default;

    bool finished(const PlayerAgent* agent) override;
    bool execute(PlayerAgent* agent) override;

    /// Empties the queue; the next finished() ends the intention.
    void clear()
    {
        M_turn_step = 0;
        M_dash_step = 0;
    }

    const Vector2D& targetPoint() const { return M_target_point; }
    double distThr() const { return M_dist_thr; }
    int turnStep() const { return M_turn_step; }
    int dashStep() const { return M_dash_step; }
    double dashPowerAbs() const { return M_dash_power_abs; }
    bool backDashMode() const { return M_back_dash_mode; }
    const GameTime& lastExecuteTime() const { return M_last_execute_time; }

private:
    bool doTurn(PlayerAgent* agent);
    bool doDash(PlayerAgent* agent);
    /// True when an opponent interferes; the queue is then cleared.
    bool checkOpponent(const WorldModel& world);
};

}  // namespace vorn

#endif
