/*
 * Hands the course adapter this cycle's short dribbles, taken from the shared generator.
 */
#include <src/chain_action/actgen_short_dribble.h>

#include <src/chain_action/short_dribble_generator.h>

const std::vector<CooperativeAction::Ptr>& ActGen_ShortDribble::courses(const vorn::WorldModel& wm) const
{
    return ShortDribbleGenerator::instance().courses(wm);
}
