/*
 * Lets a per-cycle generator's actions start a chain. generate works only on an empty path and
 * checks the mode rule, then the receiver rule, for each action from courses. It pairs each action
 * with a state moved on by spendTime cycles, in which the target player holds the ball at the
 * target point.
 */
#include <src/chain_action/actgen_course_adapter.h>

#include <src/chain_action/predict_state.h>

#include <vorn/util/game_mode.h>

#include <algorithm>

void ActGen_CourseAdapter::generate(std::vector<ActionStatePair>* result,
                                    const PredictState& state, const vorn::WorldModel& wm,
                                    const std::vector<ActionStatePair>& path) const
{
    // A non-empty path means this would not be the first action, so nothing is offered.
    if (!path.empty()) {
        return;
    }
    if (M_mode_rule == PLAY_ON_OR_PENALTY && state.gameMode().type() != vorn::GameMode::PlayOn
        && !state.gameMode().isPenaltyKickMode()) {
        return;
    }

    for (const CooperativeAction::Ptr& action : courses(wm)) {
        const int holder = action->targetPlayerUnum();
        // Under KNOWN_RECEIVER, a receiver number of -1 or one the state cannot find is skipped.
        if (M_receiver_rule == KNOWN_RECEIVER && (holder == -1 || !state.ourPlayer(holder))) {
            continue;
        }
        result->emplace_back(action,
                             std::make_shared<PredictState>(state, spendTime(*action), holder,
                                                            action->targetPoint()));
    }
}

unsigned long ActGen_CourseAdapter::duration_spend_time(const CooperativeAction& action)
{
    // A negative duration gives 0.
    return static_cast<unsigned long>(std::max(0, action.durationStep()));
}

unsigned long ActGen_CourseAdapter::cross_spend_time(const CooperativeAction& action)
{
    // For example, a duration of 10 gives 7, and durations of 4 or less give 1.
    return static_cast<unsigned long>(std::max(action.durationStep() - 3, 1));
}

unsigned long ActGen_CourseAdapter::dribble_spend_time(const CooperativeAction& action)
{
    // For example, a duration of 5 gives 8, and -5 gives 0.
    return static_cast<unsigned long>(std::max(0, action.durationStep() + 3));
}
