#ifndef VORN_SRC_CHAIN_ACTION_FIELD_ANALYZER_H
#define VORN_SRC_CHAIN_ACTION_FIELD_ANALYZER_H

// Prediction helpers shared by the planner's generators, evaluator and executors: turn and
// reach cycles, kick counts, where a ball leaves the pitch, open shots, blockers, goal posts
// and the end-of-chain test. The one instance is updated once per cycle and keeps Voronoi
// diagrams of the field for debugging.

#include <vorn/common/game_time.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/geom/voronoi_diagram.h>
#include <vorn/player/abstract_player_object.h>
#include <vorn/player/player_object.h>
#include <vorn/player/update_stamp.h>
#include <vorn/util/clamp_to_int.h>

#include <cmath>

namespace vorn {
class PlayerType;
class StaminaModel;
class WorldModel;
}  // namespace vorn

class PassChecker;
class PredictState;

class FieldAnalyzer {
private:
    vorn::VoronoiDiagramOriginal M_all_players_voronoi_diagram;
    vorn::VoronoiDiagramOriginal M_teammates_voronoi_diagram;
    vorn::VoronoiDiagramOriginal M_opponents_voronoi_diagram;
    vorn::UpdateStamp M_update_stamp;  //!< the model state of the last update

    FieldAnalyzer();

public:
    FieldAnalyzer(const FieldAnalyzer&) = delete;
    FieldAnalyzer& operator=(const FieldAnalyzer&) = delete;

    /// Returns the process-wide analyzer.
    static FieldAnalyzer& instance();

    /// Records the game time, once per game time.
    void update(const vorn::WorldModel& wm);

    /// Rebuilds the diagrams of all players, ours and theirs.
    void updateVoronoiDiagram(const vorn::WorldModel& wm);

    /// Draws the opponents' diagram at the PASS level.
    void writeDebugLog();

    const vorn::VoronoiDiagramOriginal& allPlayersVoronoiDiagram() const
    {
        return M_all_players_voronoi_diagram;
    }
    const vorn::VoronoiDiagramOriginal& teammatesVoronoiDiagram() const
    {
        return M_teammates_voronoi_diagram;
    }
    const vorn::VoronoiDiagramOriginal& opponentsVoronoiDiagram() const
    {
        return M_opponents_voronoi_diagram;
    }

    /// Returns the player's type parameters; the stand-by type's while its type is unknown.
    static const vorn::PlayerType& player_type_of(const vorn::AbstractPlayerObject& player);

    /// Returns how far the player may have dashed since it was last seen [m].
    static double estimate_virtual_dash_distance(const vorn::AbstractPlayerObject& player);

    /// Returns the turns the player needs before dashing towards a target.
    static int predict_player_turn_cycle(const vorn::PlayerType& player_type,
                                         const vorn::AngleDeg& player_body,
                                         const double& player_speed,
                                         const double& target_dist,
                                         const vorn::AngleDeg& target_angle,
                                         const double& dist_thr, bool use_back_dash);

    /// Returns the cycles until the player comes within dist_thr of target_point.
    static int predict_player_reach_cycle(const vorn::AbstractPlayerObject& player,
                                          const vorn::Vector2D& target_point,
                                          const double& dist_thr, const double& penalty_distance,
                                          int body_count_thr, int default_n_turn,
                                          int wait_cycle, bool use_back_dash);

    /// Returns the cycles until the agent comes within dist_thr of target_point, simulating
    /// its stamina (1000 when not within 29 cycles); the simulated stamina goes to
    /// stamina_model when given.
    static int predict_self_reach_cycle(const vorn::WorldModel& wm,
                                        const vorn::Vector2D& target_point,
                                        const double& dist_thr, int wait_cycle,
                                        bool save_recovery, vorn::StaminaModel* stamina_model);

    /// Returns a lower bound of the cycles a player needs to reach the ball's path; -1 when
    /// the player stands behind the kick point.
    static int estimate_min_reach_cycle(const vorn::Vector2D& player_pos,
                                        const double& player_speed_max,
                                        const vorn::Vector2D& ball_first_pos,
                                        const vorn::AngleDeg& ball_move_angle);

    /// The same, with the kick's direction given as the cosine and sine of minus its angle,
    /// for a caller that tests many players against one course.
    static int estimate_min_reach_cycle(const vorn::Vector2D& player_pos,
                                        const double& player_speed_max,
                                        const vorn::Vector2D& ball_first_pos,
                                        const double& back_cos, const double& back_sin)
    {
        // The player's place in the course's frame: x along the kick, y across it.
        const vorn::Vector2D d = player_pos - ball_first_pos;
        const vorn::Vector2D rel(back_cos * d.x - back_sin * d.y,
                                 back_sin * d.x + back_cos * d.y);
        if (rel.x < -1.0) {
            return -1;
        }
        // 10^6 (out of reach) for a distance or speed that is not a number.
        return vorn::clamp_to_int(std::floor(std::fabs(rel.y) / player_speed_max), 1, 1000000,
                                  1000000);
    }

    /// Returns the kicks kicker needs to give the ball first_ball_speed along ball_move_angle.
    static int predict_kick_count(const vorn::WorldModel& wm,
                                  const vorn::AbstractPlayerObject* kicker,
                                  const double& first_ball_speed,
                                  const vorn::AngleDeg& ball_move_angle);

    /// Returns where the ball path from ball_from to ball_to crosses the line p1-p2, moved
    /// back by back_offset; ball_to when it does not cross.
    static vorn::Vector2D get_ball_field_line_cross_point(const vorn::Vector2D& ball_from,
                                                          const vorn::Vector2D& ball_to,
                                                          const vorn::Vector2D& p1,
                                                          const vorn::Vector2D& p2,
                                                          const double& back_offset);

    /// Returns the ball's drift position after predict_step cycles, cut at the pitch lines.
    static vorn::Vector2D get_field_bound_predict_ball_pos(const vorn::WorldModel& wm,
                                                           int predict_step,
                                                           const double& back_offset);

    /// Returns true when a shot at the opponent goal from pos is open past blockers (those
    /// with a position count up to count_thr).
    static bool can_shoot_from(bool is_self, const vorn::Vector2D& pos,
                               const vorn::AbstractPlayerCont& blockers, int count_thr);

    /// Returns true when an opponent's shot at our goal from pos is open; the best free angle
    /// goes to *max_angle when given. Non-positive thresholds take 40 m, 12 deg and 40 m.
    static bool opponent_can_shoot_from(const vorn::Vector2D& pos,
                                        const vorn::AbstractPlayerCont& blockers, int count_thr,
                                        double shoot_dist_thr, double shoot_angle_thr,
                                        double teammate_dist_thr, double* max_angle,
                                        bool calculate_detail);

    /// Returns the distance from point to the nearest non-ghost player with a position count
    /// up to count_thr (-1: any); about 256 when there is none.
    static double get_dist_player_nearest_to_point(const vorn::Vector2D& point,
                                                   const vorn::PlayerCont& players,
                                                   int count_thr);

    static vorn::Vector2D get_our_team_near_goal_post_pos(const vorn::Vector2D& point);
    static vorn::Vector2D get_our_team_far_goal_post_pos(const vorn::Vector2D& point);
    static vorn::Vector2D get_opponent_team_near_goal_post_pos(const vorn::Vector2D& point);
    static vorn::Vector2D get_opponent_team_far_goal_post_pos(const vorn::Vector2D& point);
    static double get_dist_from_our_near_goal_post(const vorn::Vector2D& point);
    static double get_dist_from_opponent_near_goal_post(const vorn::Vector2D& point);

    /// Returns the number of teammates checker accepts as receivers in state (at most
    /// max_count when max_count >= 0); 0 without a ball holder.
    static int get_pass_count(const PredictState& state, const PassChecker& pass_checker,
                              const double first_ball_speed, int max_count);

    /// Returns true when the ball moves into our goal (widened by post_buffer on each side).
    static bool is_ball_moving_to_our_goal(const vorn::Vector2D& ball_pos,
                                           const vorn::Vector2D& ball_vel,
                                           const double& post_buffer);

    /// Returns true when a chain must end once the ball is at point: behind their defense
    /// line but not beyond x = 30.
    static bool to_be_final_action(const vorn::Vector2D& point,
                                   const double& their_defense_line_x);
    static bool to_be_final_action(const PredictState& state);
    static bool to_be_final_action(const vorn::WorldModel& wm);

    /// Returns our field player who stands between the opponent and base_point (by default a
    /// point in front of our goal); null when none.
    static const vorn::AbstractPlayerObject* get_blocker(const vorn::WorldModel& wm,
                                                         const vorn::Vector2D& opponent_pos);
    static const vorn::AbstractPlayerObject* get_blocker(const vorn::WorldModel& wm,
                                                         const vorn::Vector2D& opponent_pos,
                                                         const vorn::Vector2D& base_pos);
};

#endif
