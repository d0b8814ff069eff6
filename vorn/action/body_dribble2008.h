#ifndef VORN_ACTION_BODY_DRIBBLE2008_H
#define VORN_ACTION_BODY_DRIBBLE2008_H

#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/body_action.h>

#include <vector>

namespace vorn {

class PlayerAgent;
class WorldModel;

/// Carries the ball towards a target point while keeping control of it: holds it on
/// arrival, turns with it, dashes without a kick while it stays kickable, kicks it ahead for
/// a number of dashes queued in an IntentionDribble2008, or dodges a close opponent.
///
/// execute() is the entry; the plan operations are public so that each can be run and
/// checked alone. Each returns true exactly when it registered a body command.
class Body_Dribble2008 : public BodyAction {
public:
    /// One candidate kick of the searched plan.
    struct KeepDribbleInfo {
        Vector2D first_ball_vel_;     //!< the ball velocity the kick must produce
        Vector2D last_ball_rel_;      //!< ball relative to the player (x along the dash) at the last safe cycle
        double ball_forward_travel_;  //!< the ball's move to its last safe position, along the dash
        int dash_count_;              //!< dashes after which the ball was still safe
        double min_opp_dist_;         //!< smallest margin between an opponent and the ball

        KeepDribbleInfo()
            : first_ball_vel_(0.0, 0.0),
              last_ball_rel_(0.0, 0.0),
              ball_forward_travel_(0.0),
              dash_count_(0),
              min_opp_dist_(0.0)
        {
        }
    };

private:
    const Vector2D M_target_point;  //!< the dribble target
    const double M_dist_thr;        //!< arrival radius; base of the turning margin
    double M_dash_power;            //!< negative: backward dashes; made stamina-safe by execute
    int M_dash_count;               //!< dashes planned after a kick
    const bool M_dodge_mode;        //!< close opponents switch to the dodge plan

public:
    Body_Dribble2008(const Vector2D& target_point, const double& dist_thr,
                     const double& dash_power, const int dash_count, const bool dodge_mode)
        : M_target_point(target_point),
          M_dist_thr(dist_thr),
          M_dash_power(dash_power),
          M_dash_count(dash_count),
          M_dodge_mode(dodge_mode)
    {
    }

    ~Body_Dribble2008() override = default;

    /// Intercepts a ball out of reach, stops a ball of unknown velocity, otherwise plans with
    /// the stamina-safe power; true whenever the ball was kickable.
    bool execute(PlayerAgent* agent) override;

    /// Does nothing; kept for callers that announce the dribble.
    void say(PlayerAgent* agent, const Vector2D& target_point, const int queue_count);

    // The decision order and its situation tests.

    bool doAction(PlayerAgent* agent, const Vector2D& target_point, const double& dash_power,
                  const int dash_count, const bool dodge, const bool dodge_mode);
    bool isDodgeSituation(const PlayerAgent* agent, const Vector2D& target_point);
    /// Whether one dash of *dash_power (lowered in place at the speed limit) leaves the ball
    /// kickable with no opponent able to interfere.
    bool canKickAfterDash(const PlayerAgent* agent, double* dash_power);

    // Kick-and-dash plans and their helpers.

    /// The player's positions: entry 0 at the end of this cycle, then the turn cycles, then
    /// the dash cycles.
    void createSelfCache(PlayerAgent* agent, const Vector2D& target_point,
                         const double& dash_power, const int turn_count, const int dash_count,
                         std::vector<Vector2D>& self_cache);
    bool simulateKickDashes(const WorldModel& wm, const std::vector<Vector2D>& self_cache,
                            const int dash_count, const AngleDeg& accel_angle,
                            const Vector2D& first_ball_pos, const Vector2D& first_ball_vel,
                            KeepDribbleInfo* dribble_info);
    bool existKickableOpponent(const WorldModel& wm, const Vector2D& ball_pos,
                               double* min_opp_dist) const;
    bool existCloseOpponent(const PlayerAgent* agent, AngleDeg* keep_angle);
    bool doKickDashesWithBall(PlayerAgent* agent, const Vector2D& target_point,
                              const double& dash_power, const int dash_count,
                              const bool dodge_mode);
    bool doKickDashes(PlayerAgent* agent, const Vector2D& target_point, const double& dash_power,
                      const int dash_count);

    // Turning plans.

    bool doTurn(PlayerAgent* agent, const Vector2D& target_point, const double& dash_power);
    bool doTurnOnly(PlayerAgent* agent, const double& dir_diff);
    bool doKickTurnsDash(PlayerAgent* agent, const Vector2D& target_point,
                         const double& dash_power, const double& dir_diff);
    bool doKickTurnsDashes(PlayerAgent* agent, const Vector2D& target_point,
                           const double& dash_power, const int n_turn);
    bool doCollideForTurn(PlayerAgent* agent, const double& dir_diff_abs, const bool kick_first);
    bool doCollideWithBall(PlayerAgent* agent);

    // The dodge.

    bool doDodge(PlayerAgent* agent, const Vector2D& target_point);
    AngleDeg getAvoidAngle(const PlayerAgent* agent, const AngleDeg& target_angle);
    bool doAvoidKick(PlayerAgent* agent, const AngleDeg& avoid_angle);
};

/// Orders candidate kicks best first: more safe dashes; then, when either margin is at most
/// 5, the larger opponent margin; otherwise the longer forward ball travel.
struct KeepDribbleCmp {
    bool operator()(const Body_Dribble2008::KeepDribbleInfo& a,
                    const Body_Dribble2008::KeepDribbleInfo& b) const
    {
        if (a.dash_count_ != b.dash_count_) {
            return a.dash_count_ > b.dash_count_;
        }
        if (a.min_opp_dist_ <= 5.0 || b.min_opp_dist_ <= 5.0) {
            return a.min_opp_dist_ > b.min_opp_dist_;
        }
        return a.ball_forward_travel_ > b.ball_forward_travel_;
    }
};

}  // namespace vorn

#endif
