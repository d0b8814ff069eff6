/*
 * Extends a chain whose last state has a ball holder with short dribbles on a grid of eight
 * directions and three distances. It keeps only targets at least one metre inside the pitch lines
 * that every opponent in the current world model reaches well after the holder does. Each kept
 * dribble goes into result with a predicted state advanced by its cycles and the ball at its
 * target. A counter shared by every call within one world update numbers the dribbles.
 */
#include <src/chain_action/actgen_simple_dribble.h>

#include <src/chain_action/dribble.h>
#include <src/chain_action/field_analyzer.h>
#include <src/chain_action/predict_state.h>

#include <vorn/common/game_time.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/player/update_stamp.h>
#include <vorn/player/world_model.h>

#include <cmath>

namespace {

// Eight directions 45 degrees apart, each tried at 1.75, 3.5 and 5.25 metres.
constexpr int ANGLE_DIVS = 8;
constexpr double DIST_STEP = 1.75;
constexpr int DIST_DIVS = 3;

}  // namespace

void ActGen_SimpleDribble::generate(std::vector<ActionStatePair>* result,
                                    const PredictState& state, const vorn::WorldModel& wm,
                                    const std::vector<ActionStatePair>& path) const
{
    // These are function statics, so the numbering below is shared by every instance and restarts
    // at 1 with each new world update.
    static vorn::UpdateStamp s_last_call_stamp;
    static int s_action_count = 0;

    if (s_last_call_stamp != vorn::UpdateStamp(wm)) {
        s_action_count = 0;
        s_last_call_stamp = vorn::UpdateStamp(wm);
    }

    if (path.empty()) {
        return;
    }
    const PredictPlayerObject* holder = state.ballHolder();
    if (!holder) {
        return;
    }

    const vorn::ServerParam& SP = vorn::ServerParam::i();
    const vorn::PlayerType& holder_type = FieldAnalyzer::player_type_of(*holder);
    const vorn::Vector2D& holder_pos = holder->pos();

    for (int a = 0; a < ANGLE_DIVS; ++a) {
        const vorn::AngleDeg angle(360.0 / ANGLE_DIVS * a);
        // With the holder below x 16, no direction more than 100 degrees off the x axis is tried;
        // below x -36 and within 20 of the centre line, only directions within 45 degrees of it
        // are left.
        if (holder_pos.x < 16.0 && angle.abs() > 100.0) {
            continue;
        }
        if (holder_pos.x < -36.0 && std::fabs(holder_pos.y) < 20.0 && angle.abs() > 45.0) {
            continue;
        }

        for (int d = 1; d <= DIST_DIVS; ++d) {
            const double dist = DIST_STEP * d;
            const vorn::Vector2D target = holder_pos + vorn::Vector2D::polar2vector(dist, angle);
            if (std::fabs(target.x) > SP.pitchHalfLength() - 1.0
                || std::fabs(target.y) > SP.pitchHalfWidth() - 1.0) {
                continue;
            }

            // These are the cycles for the holder to get within half its kickable area of the
            // target, plus two; the dribble's last argument takes the two back off.
            const int steps =
                holder_type.cyclesToReachDistance(dist - holder_type.kickableArea() * 0.5) + 2;

            bool safe = true;
            for (const vorn::PlayerObject& opp : wm.opponents()) {
                const int opp_steps = FieldAnalyzer::player_type_of(opp).cyclesToReachDistance(
                    opp.pos().dist(target) - holder_type.kickableArea());
                // A dribble is dropped unless every opponent needs at least two cycles more than
                // steps: with steps 5, an opponent reaching in 6 cycles blocks it and one needing
                // 7 does not.
                if (opp_steps - 1 <= steps) {
                    safe = false;
                    break;
                }
            }
            if (!safe) {
                continue;
            }

            std::shared_ptr<vorn::Dribble> dribble = std::make_shared<vorn::Dribble>(
                holder->unum(), target, SP.firstBallSpeed(state.ball().pos().dist(target), steps),
                1, 1, steps - 2, "actgenDribble");
            dribble->setIndex(++s_action_count);
            result->emplace_back(dribble, std::make_shared<PredictState>(
                                              state, static_cast<unsigned long>(steps),
                                              holder->unum(), target));
        }
    }
}
