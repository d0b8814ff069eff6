#ifndef VORN_SRC_CHAIN_ACTION_ACTGEN_COURSE_ADAPTER_H
#define VORN_SRC_CHAIN_ACTION_ACTGEN_COURSE_ADAPTER_H

// The common part of the adapters that hand a per-cycle generator's list of first actions
// (passes, crosses, short dribbles, self passes) to the chain search: each action of the
// cycle's list, shared, with the state after it (the target player holds the ball at the
// target point). Only for the first action of a chain. A concrete adapter names its list and
// the cycles the action takes in the prediction.

#include <src/chain_action/action_generator.h>
#include <src/chain_action/cooperative_action.h>

#include <vector>

class ActGen_CourseAdapter : public ActionGenerator {
public:
    /// What an action's receiver must be for the adapter to offer it.
    enum ReceiverRule {
        ANY_RECEIVER,    //!< the dribbler itself: never checked
        KNOWN_RECEIVER,  //!< a teammate number the state can look up
    };

    /// In which play modes the adapter offers actions.
    enum ModeRule {
        ANY_MODE,               //!< set plays too
        PLAY_ON_OR_PENALTY,     //!< only in play-on and the penalty-kick modes
    };

private:
    const ReceiverRule M_receiver_rule;
    const ModeRule M_mode_rule;

protected:
    ActGen_CourseAdapter(ReceiverRule receiver_rule, ModeRule mode_rule)
        : M_receiver_rule(receiver_rule),
          M_mode_rule(mode_rule)
    {
    }

    /// Returns the generator's actions of this cycle, in a stable order.
    virtual const std::vector<CooperativeAction::Ptr>& courses(
        const vorn::WorldModel& wm) const = 0;

    /// Returns the cycles the prediction lets action take.
    virtual unsigned long spendTime(const CooperativeAction& action) const = 0;

public:
    void generate(std::vector<ActionStatePair>* result, const PredictState& state,
                  const vorn::WorldModel& wm,
                  const std::vector<ActionStatePair>& path) const override;

    /// The cycles a pass or a self pass takes: its duration.
    static unsigned long duration_spend_time(const CooperativeAction& action);
    /// The cycles a cross takes: its duration less 3, at least 1.
    static unsigned long cross_spend_time(const CooperativeAction& action);
    /// The cycles a short dribble takes: its duration and 3 more.
    static unsigned long dribble_spend_time(const CooperativeAction& action);
};

#endif
