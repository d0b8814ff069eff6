#ifndef VORN_SRC_CHAIN_ACTION_ACTGEN_STRICT_CHECK_PASS_H
#define VORN_SRC_CHAIN_ACTION_ACTGEN_STRICT_CHECK_PASS_H

// The first-action candidates of this cycle's strictly checked passes, in any play mode.

#include <src/chain_action/actgen_course_adapter.h>

class ActGen_StrictCheckPass : public ActGen_CourseAdapter {
public:
    ActGen_StrictCheckPass()
        : ActGen_CourseAdapter(KNOWN_RECEIVER, ANY_MODE)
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
