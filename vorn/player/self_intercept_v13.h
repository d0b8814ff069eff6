#ifndef VORN_PLAYER_SELF_INTERCEPT_V13_H
#define VORN_PLAYER_SELF_INTERCEPT_V13_H

// Every sensible way for the agent itself to reach the ball within a horizon, as candidates:
// next cycle by drifting or one dash in any dash direction; in two to five cycles by turning
// and dashing forward or backward, or by side dashes; later by turning (or turning its back)
// and running, with the agent's own acceleration, speed limit and stamina simulated; and a
// final run to where the ball comes to rest. Candidates that cost the agent recovery are
// flagged EXHAUST.

#include <vorn/common/game_time.h>
#include <vorn/common/types.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/intercept_info.h>

#include <vector>

namespace vorn {

class BallObject;
class SelfObject;
class StaminaModel;

class SelfInterceptV13 {
public:
    /// Last cycle of the short-step prediction.
    static constexpr int MAX_SHORT_STEP = 5;
    /// Smallest turn margin, degrees.
    static constexpr double MIN_TURN_THR = 12.5;
    /// Smallest angle to the ball at which a backward chase is considered, degrees.
    static constexpr double BACK_DASH_THR_ANGLE = 100.0;
    /// Most turns a turn count reports; reached only when the server's turn moment allows
    /// (almost) no turning, and larger than any horizon, so such a way is never taken.
    static constexpr int MAX_TURN_COUNT = 1000;

private:
    const SelfObject& M_self;
    const BallObject& M_ball;
    SideID M_our_side;
    SideID M_last_kicker_side;  //!< side judged to have touched the ball last
    GameTime M_time;            //!< current game time (for the error line)
    const std::vector<Vector2D>& M_ball_pos_cache;  //!< entry n: ball after n cycles

public:
    /// Binds the prediction to the agent, the ball, the two sides, the current time and
    /// the ball positions (all must outlive it).
    SelfInterceptV13(const SelfObject& self, const BallObject& ball, const SideID our_side,
                     const SideID last_kicker_side, const GameTime& current,
                     const std::vector<Vector2D>& ball_pos_cache);

    SelfInterceptV13(const SelfInterceptV13&) = delete;
    SelfInterceptV13& operator=(const SelfInterceptV13&) = delete;

    /// Appends the candidates up to max_cycle and sorts the whole list by
    /// InterceptInfo::Cmp. Fewer than two cached ball positions: reports it and leaves the
    /// list untouched.
    void predict(const int max_cycle, std::vector<InterceptInfo>& self_cache) const;

    // Turn, then dash at the whole available power; not part of predict(). Each appends at
    // most one candidate for reaching ball_pos at cycle (control_area, less 0.1, is the
    // margin kept from the ball).
    void predictTurnDashLong(const int cycle, const Vector2D& ball_pos,
                             const double& control_area, const bool save_recovery,
                             const bool back_dash, std::vector<InterceptInfo>& self_cache) const;
    int predictTurnCycleLong(const int cycle, const Vector2D& ball_pos,
                             const double& control_area, const bool back_dash,
                             AngleDeg* result_dash_angle) const;
    void predictDashCycleLong(const int cycle, const int n_turn, const Vector2D& ball_pos,
                              const AngleDeg& dash_angle, const double& control_area,
                              const bool save_recovery, const bool back_dash,
                              std::vector<InterceptInfo>& self_cache) const;

private:
    // One step (next cycle).
    void predictOneStep(std::vector<InterceptInfo>& self_cache) const;
    bool predictNoDash(std::vector<InterceptInfo>& self_cache) const;
    void predictOneDash(std::vector<InterceptInfo>& self_cache) const;
    bool predictOneDashAdjust(const AngleDeg& dash_angle, const Vector2D& max_forward_accel,
                              const Vector2D& max_back_accel, const double& control_area,
                              InterceptInfo* info) const;
    double getOneStepDashPower(const Vector2D& next_ball_rel, const AngleDeg& dash_angle,
                               const double& max_forward_accel_x,
                               const double& max_back_accel_x) const;

    // Short steps (cycles 2 to 5).
    void predictShortStep(const int max_cycle, const bool save_recovery,
                          std::vector<InterceptInfo>& self_cache) const;
    void predictTurnDashShort(const int cycle, const Vector2D& ball_pos,
                              const double& control_area, const bool save_recovery,
                              const bool back_dash, const double& turn_margin_control_area,
                              std::vector<InterceptInfo>& self_cache) const;
    int predictTurnCycleShort(const int cycle, const Vector2D& ball_pos,
                              const double& control_area, const bool back_dash,
                              const double& turn_margin_control_area,
                              AngleDeg* result_dash_angle) const;
    void predictDashCycleShort(const int cycle, const int n_turn, const Vector2D& ball_pos,
                               const AngleDeg& dash_angle, const double& control_area,
                               const bool save_recovery, const bool back_dash,
                               std::vector<InterceptInfo>& self_cache) const;
    void predictOmniDashShort(const int cycle, const Vector2D& ball_pos,
                              const double& control_area, const bool save_recovery,
                              const bool back_dash,
                              std::vector<InterceptInfo>& self_cache) const;
    int predictAdjustOmniDash(const int cycle, const Vector2D& ball_pos,
                              const double& control_area, const bool save_recovery,
                              const bool back_dash, const double& dash_rel_dir,
                              Vector2D* my_pos, Vector2D* my_vel, StaminaModel* stamina_model,
                              double* first_dash_power) const;

    // Long steps (cycles 6 on) and the final fallback.
    void predictLongStep(const int max_cycle, const bool save_recovery,
                         std::vector<InterceptInfo>& self_cache) const;
    bool canReachAfterTurnDash(const int cycle, const Vector2D& ball_pos,
                               const double& control_area, const bool save_recovery,
                               int* n_turn, bool* back_dash, double* result_recovery,
                               std::vector<InterceptInfo>& self_cache) const;
    int predictTurnCycle(const int cycle, const Vector2D& ball_pos, const double& control_area,
                         AngleDeg* dash_angle, bool* back_dash) const;
    bool canBackDashChase(const int cycle, const double& target_dist,
                          const double& angle_diff) const;
    bool canReachAfterDash(const int n_turn, const int n_dash, const Vector2D& ball_pos,
                           const double& control_area, const bool save_recovery,
                           const AngleDeg& dash_angle, const bool back_dash,
                           double* result_recovery,
                           std::vector<InterceptInfo>& self_cache) const;
    void predictFinal(const int max_cycle, std::vector<InterceptInfo>& self_cache) const;

    /// True when the agent is a goalie, the ball was last touched by the other side and
    /// ball_pos lies inside x < x_thr, |y| < y_thr.
    bool isGoalieMode(const Vector2D& ball_pos, const double& x_thr,
                      const double& y_thr) const;
    /// The area within which the ball at ball_next is under control next cycle: the catchable
    /// area in goalie mode inside our penalty area (*goalie_mode set true), else the kickable
    /// area.
    double nextControlArea(const Vector2D& ball_next, bool* goalie_mode) const;
};

}  // namespace vorn

#endif
