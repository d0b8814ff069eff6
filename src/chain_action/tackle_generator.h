#ifndef VORN_SRC_CHAIN_ACTION_TACKLE_GENERATOR_H
#define VORN_SRC_CHAIN_ACTION_TACKLE_GENERATOR_H

// The tackle directions of this cycle: 40 directions simulated, each scored by where the
// tackled ball goes (their goal, our goal, or open play judged by the opponents' reach), the
// best kept. Built at most once per game time.

#include <vorn/common/game_time.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/update_stamp.h>

#include <vector>

namespace vorn {
class AbstractPlayerObject;
class WorldModel;
}  // namespace vorn

class TackleGenerator {
public:
    /// One tackle direction and the ball it gives.
    struct TackleResult {
        vorn::AngleDeg tackle_angle_;  //!< global: body + relative tackle direction
        vorn::Vector2D ball_vel_;      //!< ball velocity just after the tackle
        double ball_speed_;
        vorn::AngleDeg ball_move_angle_;
        double score_;

        /// A cleared result: nothing found.
        TackleResult();
        /// A candidate with score 0.
        TackleResult(const vorn::AngleDeg& angle, const vorn::Vector2D& vel);

        void clear();
    };

    using Container = std::vector<TackleResult>;

private:
    Container M_candidates;
    TackleResult M_best_result;
    vorn::UpdateStamp M_update_stamp;  //!< the model state of the last generation

    TackleGenerator();

public:
    TackleGenerator(const TackleGenerator&) = delete;
    TackleGenerator& operator=(const TackleGenerator&) = delete;

    static TackleGenerator& instance();

    /// Empties the candidates and clears the best result.
    void clear();

    /// Builds the candidates and the best result unless they were built at this game time.
    void generate(const vorn::WorldModel& wm);

    /// The best result of this cycle; the cleared result (lowest score, direction 0) when no
    /// candidate was made.
    const TackleResult& bestResult(const vorn::WorldModel& wm)
    {
        generate(wm);
        return M_best_result;
    }

    /// The candidates of the last generation, in direction order.
    const Container& candidates() const { return M_candidates; }

private:
    void calculate(const vorn::WorldModel& wm);
    double evaluate(const vorn::WorldModel& wm, const TackleResult& result) const;
    int predictOpponentsReachStep(const vorn::WorldModel& wm, const vorn::Vector2D& first_ball_pos,
                                  const vorn::Vector2D& first_ball_vel,
                                  const vorn::AngleDeg& ball_move_angle) const;
    int predictOpponentReachStep(const vorn::AbstractPlayerObject& opponent,
                                 const vorn::Vector2D& first_ball_pos,
                                 const vorn::Vector2D& first_ball_vel,
                                 const vorn::AngleDeg& ball_move_angle, int max_step) const;
};

#endif
