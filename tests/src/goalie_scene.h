#ifndef VORN_TESTS_SRC_GOALIE_SCENE_H
#define VORN_TESTS_SRC_GOALIE_SCENE_H

// The action fixture with our goalie (number 1 of the left team) as the agent.

#include "support/action_test_fixture.h"
#include "support/world_model_access.h"

#include <vorn/common/game_time.h>
#include <vorn/player/player_command.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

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

    /// Checks the tackle step that opens the goalie's basic move and chase: an opponent holds
    /// the ball ahead of the goalie inside our penalty area (no foul there) and run is the
    /// behaviour. The goalie tackles from probability 0.8, and under the old rule along its
    /// body within 90 degrees of the forward or backward direction.
    void expectGoalieTackleStep(const std::function<bool(vorn::PlayerAgent*)>& run)
    {
        struct Case {
            const char* version;
            double body;
            double ball_dist;
            bool tackles;
            double power;  //!< the old rule's power; the generator's direction is not checked
        };
        const Case cases[] = {
            { "14", 0.0, 1.2, true, 0.0 },     // probability 0.95
            { "14", 0.0, 1.7, false, 0.0 },    // probability 0.62, and no foul in our area
            { "14", 170.0, 1.2, true, 0.0 },
            { "11", 85.0, 1.2, true, 100.0 },  // within 90 of forwards
            { "11", 95.0, 1.2, true, -50.0 },  // within 90 of backwards
            { "11", 90.0, 1.2, false, 0.0 },
            { "11", 0.0, 1.7, false, 0.0 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "version " << c.version << " body " << c.body
                                            << " ball " << c.ball_dist);
            setPlayerOption("version", c.version);
            SelfState self;
            self.pos = vorn::Vector2D(-47.0, 0.0);
            self.body = c.body;
            setSelf(self);
            const vorn::Vector2D ball
                = self.pos + vorn::Vector2D::polar2vector(c.ball_dist, c.body);
            setBall(ball);
            PlayerState opp;
            opp.unum = 9;
            opp.pos = ball + vorn::Vector2D::polar2vector(0.6, c.body);
            opp.body = c.body + 180.0;
            addOpponent(opp);
            update();
            ASSERT_TRUE(world().existKickableOpponent());
            ASSERT_FALSE(world().self().isKickable());

            EXPECT_TRUE(run(&agent()));
            if (!c.tackles) {
                EXPECT_EQ(nullptr, tackle()) << bodyText();
                EXPECT_NE(nullptr, bodyCommand());
                continue;
            }
            ASSERT_NE(nullptr, tackle()) << bodyText();
            EXPECT_FALSE(tackle()->tackleFoul());
            if (std::string(c.version) == "11") {
                EXPECT_DOUBLE_EQ(c.power, tackle()->tacklePowerOrDir());
            }
            EXPECT_NE(nullptr, neckAction());
        }
    }
};

}  // namespace vorn_test

#endif
