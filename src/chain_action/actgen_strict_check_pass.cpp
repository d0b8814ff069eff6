/*
 * Hands the course adapter this cycle's strictly checked passes, taken from the shared generator.
 */
#include <src/chain_action/actgen_strict_check_pass.h>

#include <src/chain_action/strict_check_pass_generator.h>

const std::vector<CooperativeAction::Ptr>& ActGen_StrictCheckPass::courses(const vorn::WorldModel& wm) const
{
    return StrictCheckPassGenerator::instance().courses(wm);
}
