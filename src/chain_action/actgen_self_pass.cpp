/*
 * Supplies SelfPassGenerator's courses of this cycle to the course adapter.
 */
#include <src/chain_action/actgen_self_pass.h>

#include <src/chain_action/self_pass_generator.h>

const std::vector<CooperativeAction::Ptr>& ActGen_SelfPass::courses(const vorn::WorldModel& wm) const
{
    return SelfPassGenerator::instance().courses(wm);
}
