/*
 * Supplies CrossGenerator's courses of this cycle to the course adapter.
 */
#include <src/chain_action/actgen_cross.h>

#include <src/chain_action/cross_generator.h>

const std::vector<CooperativeAction::Ptr>& ActGen_Cross::courses(const vorn::WorldModel& wm) const
{
    return CrossGenerator::instance().courses(wm);
}
