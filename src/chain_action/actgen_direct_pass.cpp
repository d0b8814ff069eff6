/*
 * Offers a direct pass from the state's ball holder to each teammate that passes the filters.
 * Earlier holders in the path are left out. The speed comes from a distance table and is checked
 * by SimplePassChecker. The travel time comes from the geometric series of ball decay. The
 * resulting state has the receiver holding the ball at its own position.
 */
#include <src/chain_action/actgen_direct_pass.h>

#include <src/chain_action/pass.h>
#include <src/chain_action/predict_state.h>
#include <src/chain_action/simple_pass_checker.h>

#include <vorn/common/game_time.h>
#include <vorn/common/server_param.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/update_stamp.h>
#include <vorn/player/world_model.h>
#include <vorn/util/clamp_to_int.h>
#include <vorn/util/soccer_math.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int VALID_PLAYER_THRESHOLD = 10;
constexpr int PASS_KICK_COUNT = 2;

// The kick speed steps up with distance. For example, 4 m gives 1.5, 12 m gives 2.0 and 25 m gives
// 2.5.
double pass_speed(const double dist)
{
    if (dist >= 20.0) return 2.5;
    if (dist >= 8.0) return 2.0;
    if (dist >= 5.0) return 1.8;
    return 1.5;
}

}  // namespace

void ActGen_DirectPass::generate(std::vector<ActionStatePair>* result, const PredictState& state,
                                 const vorn::WorldModel& wm,
                                 const std::vector<ActionStatePair>& path) const
{
    // Shared by every call. The counter restarts whenever the world model's update stamp changes,
    // so pass indices run 1, 2, 3 and on across all generate calls in one update.
    static vorn::UpdateStamp s_last_call_stamp;
    static int s_action_count = 0;

    if (s_last_call_stamp != vorn::UpdateStamp(wm)) {
        s_action_count = 0;
        s_last_call_stamp = vorn::UpdateStamp(wm);
    }

    // Whoever held the ball before an action of the chain does not get it back.
    std::vector<int> excluded;
    // Entry i of the path stands for the holder before action i. For entry 0 that is the fastest
    // teammate if it is strictly faster than us, otherwise us. For later entries it is the holder
    // in the state after action i-1.
    for (size_t i = 0; i < path.size(); ++i) {
        if (i == 0) {
            const vorn::InterceptTable& table = wm.interceptTable();
            const vorn::PlayerObject* fastest = table.fastestTeammate();
            if (fastest && table.teammateReachCycle() < table.selfReachCycle()) {
                excluded.push_back(fastest->unum());
            } else {
                excluded.push_back(wm.self().unum());
            }
        } else {
            excluded.push_back(path[i - 1].state().ballHolderUnum());
        }
    }

    const PredictPlayerObject* holder = state.ballHolder();
    // Without a ball holder there is nobody to pass from.
    if (!holder) {
        return;
    }

    const SimplePassChecker checker;
    const double ball_decay = vorn::ServerParam::i().ballDecay();

    for (const PredictPlayerObject::ConstPtr& receiver : state.ourPlayers()) {
        if (!receiver->isValid() || receiver->unum() == holder->unum()
            || std::find(excluded.begin(), excluded.end(), receiver->unum()) != excluded.end()
            || receiver->posCount() > VALID_PLAYER_THRESHOLD || receiver->isGhost()
            || receiver->unum() == -1 || receiver->unumCount() > VALID_PLAYER_THRESHOLD
            || receiver->isTackling()) {
            continue;
        }

        const double dist = holder->pos().dist(receiver->pos());
        const double speed = pass_speed(dist);
        if (!checker(state, *holder, *receiver, receiver->pos(), speed)) {
            continue;
        }

        // The number of cycles the ball kicked at speed needs to cover dist under ball decay.
        const double n = vorn::calc_length_geom_series(speed, dist, ball_decay);
        if (!(n >= 0.0)) {
            // The ball kicked at this speed dies before it gets there (or the distance is
            // not a number).
            continue;
        }
        // Two cycles are added for the kicks and the clamp keeps the count between 2 and 1000000.
        const int steps = vorn::clamp_to_int(n + 2.0, 2, 1000000, 1000000);

        std::shared_ptr<vorn::Pass> pass =
            std::make_shared<vorn::Pass>(holder->unum(), receiver->unum(), receiver->pos(), speed,
                                         steps, PASS_KICK_COUNT, false, "actgenDirect");
        // The pre-increment makes the first index of each update 1.
        pass->setIndex(++s_action_count);
        result->emplace_back(pass, std::make_shared<PredictState>(
                                       state, static_cast<unsigned long>(steps), receiver->unum(),
                                       receiver->pos()));
    }
}
