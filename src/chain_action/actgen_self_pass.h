#ifndef VORN_SRC_CHAIN_ACTION_ACTGEN_SELF_PASS_H
#define VORN_SRC_CHAIN_ACTION_ACTGEN_SELF_PASS_H

// The first-action candidates of this cycle's self passes, in play-on and penalty kicks.

#include <src/chain_action/actgen_course_adapter.h>

class ActGen_SelfPass : public ActGen_CourseAdapter {
public:
    ActGen_SelfPass()
        : ActGen_CourseAdapter(ANY_RECEIVER, PLAY_ON_OR_PENALTY)
    {
    }

protected:
    const std::vector<CooperativeAction::Ptr>& courses(
        const vorn::WorldModel& wm) const override;

    unsigned long spendTime(const CooperativeAction& action) const override
    {
        return duration_spend_time(action);
    }
};

#endif
