#ifndef VORN_SRC_CHAIN_ACTION_ACTGEN_SHORT_DRIBBLE_H
#define VORN_SRC_CHAIN_ACTION_ACTGEN_SHORT_DRIBBLE_H

// The first-action candidates of this cycle's short dribbles, in play-on and penalty kicks.

#include <src/chain_action/actgen_course_adapter.h>

class ActGen_ShortDribble : public ActGen_CourseAdapter {
public:
    ActGen_ShortDribble()
        : ActGen_CourseAdapter(ANY_RECEIVER, PLAY_ON_OR_PENALTY)
    {
    }

protected:
    const std::vector<CooperativeAction::Ptr>& courses(
        const vorn::WorldModel& wm) const override;

    unsigned long spendTime(const CooperativeAction& action) const override
    {
        return dribble_spend_time(action);
    }
};

#endif
