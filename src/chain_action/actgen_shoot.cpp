/*
 * Offers at most one shot per state. The ball holder must be recently seen and not a ghost.
 * Opponent or unknown players are gathered as blockers for FieldAnalyzer::can_shoot_from. The shot
 * goes to the centre of their goal at the largest ball speed, and the state after it has the ball
 * at the goal.
 */
#include <src/chain_action/actgen_shoot.h>

#include <src/chain_action/field_analyzer.h>
#include <src/chain_action/predict_state.h>
#include <src/chain_action/shoot.h>

#include <vorn/common/server_param.h>
#include <vorn/player/opponent_or_unknown_player_predicate.h>
#include <vorn/player/world_model.h>
#include <vorn/util/clamp_to_int.h>

namespace {

constexpr int VALID_PLAYER_THRESHOLD = 10;
constexpr double SHOOT_STEP_DIVISOR = 1.5;
constexpr int MAX_SHOOT_STEP = 1000000;  // also for a distance that is not a number

}  // namespace

void ActGen_Shoot::generate(std::vector<ActionStatePair>* result, const PredictState& state,
                            const vorn::WorldModel& wm,
                            const std::vector<ActionStatePair>&) const
{
    const PredictPlayerObject* holder = state.ballHolder();
    if (!holder || holder->posCount() > VALID_PLAYER_THRESHOLD || holder->isGhost()) {
        return;
    }

    // Gathers the opponent and unknown players of the predicted state into M_blockers, which the
    // shooting test below reads.
    state.getPlayerCont(M_blockers, vorn::OpponentOrUnknownPlayerPredicate(wm));
    if (!FieldAnalyzer::can_shoot_from(holder->unum() == wm.self().unum(), holder->pos(),
                                       M_blockers, VALID_PLAYER_THRESHOLD)) {
        return;
    }

    const vorn::ServerParam& SP = vorn::ServerParam::i();
    const vorn::Vector2D goal = SP.theirTeamGoalPos();
    // One step per 1.5 m, clamped to between 0 and 1000000. For example, 30 m to the goal gives 20
    // steps.
    const int step = vorn::clamp_to_int(holder->pos().dist(goal) / SHOOT_STEP_DIVISOR, 0,
                                        MAX_SHOOT_STEP, MAX_SHOOT_STEP);

    const CooperativeAction::ConstPtr shot = std::make_shared<vorn::Shoot>(
        holder->unum(), goal, SP.ballSpeedMax(), step, 1, "shoot");
    result->emplace_back(
        shot, std::make_shared<PredictState>(state, static_cast<unsigned long>(step), goal));
}
