#include <vorn/common/soccer_agent.h>

namespace vorn {

SoccerAgent::SoccerAgent()
    : M_client(nullptr)
{
}

SoccerAgent::~SoccerAgent() = default;

}  // namespace vorn
