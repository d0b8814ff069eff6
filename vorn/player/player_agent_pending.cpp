// Placeholders for the decision cycle and the logging of the player agent, so that the
// library links until player_agent_action.cpp and player_agent_log.cpp replace this file.
// Delete this file when those land.

#include <vorn/player/player_agent.h>
#include <vorn/player/player_agent_impl.h>

namespace vorn {

bool PlayerAgent::handleStartOffline()
{
    return false;
}

void PlayerAgent::handleMessageOffline() {}

void PlayerAgent::handleTimeout(int /*timeout_count*/, int /*waited_msec*/) {}

void PlayerAgent::action()
{
    actionImpl();
    M_impl->last_decision_time_ = M_impl->current_time_;
}

void PlayerAgent::Impl::adjustSeeSynchNormalMode() {}

void PlayerAgent::Impl::initDebug() {}

void PlayerAgent::Impl::setDebugFlags() {}

}  // namespace vorn
