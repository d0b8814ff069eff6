#ifndef VORN_SRC_CHAIN_ACTION_STRICT_CHECK_PASS_GENERATOR_H
#define VORN_SRC_CHAIN_ACTION_STRICT_CHECK_PASS_GENERATOR_H

// The passes the ball holder (or the teammate about to hold the ball) could play this cycle:
// direct passes to a teammate's feet, leading passes a little away from it and through passes
// into the space ahead of it, each kept only when it reaches the receiver strictly before any
// opponent. Built once per game time on the first courses() call; later calls in the same
// time return the same list.

#include <src/chain_action/cooperative_action.h>

#include <vorn/common/game_time.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/update_stamp.h>

#include <utility>
#include <vector>

namespace vorn {
class AbstractPlayerObject;
class PlayerType;
class WorldModel;
}  // namespace vorn

class StrictCheckPassGenerator {
public:
    /// A teammate who may receive: where it is and how far it may have moved unseen.
    struct Receiver {
        const vorn::AbstractPlayerObject* player_;
        vorn::Vector2D pos_;
        vorn::Vector2D vel_;
        vorn::Vector2D inertia_pos_;  //!< where it stops if it does nothing
        double speed_;
        double penalty_distance_;  //!< how far it may have dashed since last seen
        int penalty_step_;         //!< cycles to cover penalty_distance_
        vorn::AngleDeg angle_from_ball_;
        double body_cos_;  //!< the body direction's cosine and sine
        double body_sin_;

        Receiver(const vorn::AbstractPlayerObject* player, const vorn::Vector2D& first_ball_pos);
    };

    /// An opponent snapshot for the reach test.
    struct Opponent {
        const vorn::AbstractPlayerObject* player_;
        const vorn::PlayerType* ptype_;
        double speed_max_;
        double kickable_area_;
        int pos_count_;
        bool goalie_;
        bool tackling_;
        vorn::Vector2D pos_;
        vorn::Vector2D vel_;
        double speed_;
        double bonus_distance_;  //!< how far it may have dashed since last seen
        double body_cos_;        //!< the body direction's cosine and sine
        double body_sin_;
        int max_turns_;  //!< the most turns it may need to face any way

        /// path_storage: an earlier path whose memory the new one reuses.
        explicit Opponent(const vorn::AbstractPlayerObject* player,
                          std::vector<vorn::Vector2D>&& path_storage = {});

        /// Where it drifts to without acting, [n]: after n cycles (0 unused); filled to at
        /// least the given cycle, each point once per generation.
        const vorn::Vector2D* inertiaPath(const int cycle)
        {
            if (static_cast<int>(inertia_path_.size()) <= cycle) {
                extendInertiaPath(cycle);
            }
            return inertia_path_.data();
        }

        /// Hands the path's memory on for reuse.
        std::vector<vorn::Vector2D> releasePath() { return std::move(inertia_path_); }

    private:
        std::vector<vorn::Vector2D> inertia_path_;

        void extendInertiaPath(int cycle);
    };

private:
    vorn::UpdateStamp M_update_stamp;  //!< the model state of the last generation
    int M_total_count;
    char M_pass_type;  //!< '-' idle, 'D' direct, 'L' leading, 'T' through
    const vorn::AbstractPlayerObject* M_passer;
    vorn::Vector2D M_first_point;
    std::vector<Receiver> M_receiver_candidates;
    std::vector<Opponent> M_opponents;
    std::vector<std::vector<vorn::Vector2D>> M_spare_paths;  //!< path memory of past opponents
    int M_direct_size;
    int M_leading_size;
    int M_through_size;
    std::vector<CooperativeAction::Ptr> M_courses;
    std::vector<double> M_ball_factor;        //!< [n]: the ball's travel per velocity in n cycles
    std::vector<vorn::Vector2D> M_ball_path;  //!< the tested course's ball, [n]: cycle n

    StrictCheckPassGenerator();

public:
    StrictCheckPassGenerator(const StrictCheckPassGenerator&) = delete;
    StrictCheckPassGenerator& operator=(const StrictCheckPassGenerator&) = delete;

    static StrictCheckPassGenerator& instance();

    /// Returns the passes of the world's game time, built on the first call of that time.
    const std::vector<CooperativeAction::Ptr>& courses(const vorn::WorldModel& wm);

    void generate(const vorn::WorldModel& wm);

    /// The player who kicks this cycle's passes (null when none) and where.
    const vorn::AbstractPlayerObject* passer() const { return M_passer; }
    const vorn::Vector2D& firstPoint() const { return M_first_point; }
    const std::vector<Receiver>& receiverCandidates() const { return M_receiver_candidates; }
    int totalCount() const { return M_total_count; }
    int directSize() const { return M_direct_size; }
    int leadingSize() const { return M_leading_size; }
    int throughSize() const { return M_through_size; }

private:
    void clear();

    void updatePasser(const vorn::WorldModel& wm);
    void updateReceivers(const vorn::WorldModel& wm);
    void updateOpponents(const vorn::WorldModel& wm);
    void createCourses(const vorn::WorldModel& wm);

    void createDirectPass(const vorn::WorldModel& wm, const Receiver& receiver);
    void createLeadingPass(const vorn::WorldModel& wm, const Receiver& receiver);
    void createThroughPass(const vorn::WorldModel& wm, const Receiver& receiver);

    void createPassCommon(const vorn::WorldModel& wm, const Receiver& receiver,
                          const vorn::Vector2D& receive_point, int min_step, int max_step,
                          const double& min_first_ball_speed, const double& max_first_ball_speed,
                          const double& min_receive_ball_speed,
                          const double& max_receive_ball_speed, const double& ball_move_dist,
                          const vorn::AngleDeg& ball_move_angle, const char* description);

    int getNearestReceiverUnum(const vorn::Vector2D& pos) const;

    int predictReceiverReachStep(const Receiver& receiver, const vorn::Vector2D& pos,
                                 bool use_penalty) const;

    int predictOpponentsReachStep(const vorn::WorldModel& wm, const vorn::Vector2D& first_ball_pos,
                                  const double& first_ball_speed,
                                  const vorn::AngleDeg& ball_move_angle,
                                  const vorn::Vector2D& receive_point, int max_cycle,
                                  const vorn::AbstractPlayerObject** opponent);

    /// The first cycle from first_cycle to max_cycle at which the opponent gets to the ball on
    /// the course's path (ball_path[n]: after n cycles), 1000 when none.
    int predictOpponentReachStep(Opponent& opponent, const vorn::Vector2D* ball_path,
                                 const vorn::Vector2D& receive_point, bool forward_through,
                                 int first_cycle, int max_cycle) const;
};

#endif
