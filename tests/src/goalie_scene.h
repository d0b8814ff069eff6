#ifndef VORN_TESTS_SRC_GOALIE_SCENE_H
#define VORN_TESTS_SRC_GOALIE_SCENE_H

// The action fixture with our goalie (number 1 of the left team) as the agent.

#include "support/action_test_fixture.h"
#include "support/world_model_access.h"

#include <vorn/common/game_time.h>
#include <vorn/player/player_command.h>

namespace vorn_test {

class GoalieScene : public ActionTestFixture {
protected:
    void SetUp() override
    {
        ActionTestFixture::SetUp();
        newAgent(vorn::LEFT, 1, true);
    }

    vorn::WorldModel& writableWorld() { return const_cast<vorn::WorldModel&>(world()); }

    /// Records our last catch command as sent `ago` cycles before the current scene.
    void catchSent(const long ago)
    {
        const_cast<vorn::ActionEffector&>(effector())
            .recordLastMessage(vorn::GameTime(now().cycle() - ago, 0), vorn::PlayerCommand::CATCH,
                               false);
    }
    void seeNow() { vorn::WorldModelTestAccess::setSeeTime(writableWorld(), now()); }
    void setplayCount(const long count)
    {
        vorn::WorldModelTestAccess::setSetplayCount(writableWorld(), count);
    }
};

}  // namespace vorn_test

#endif
