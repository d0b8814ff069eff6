/*
 * Tests that the goalie role catches only within its catch reach and area limits, clears a
 * kickable ball it may not catch, and registers under its name.
 */
#include <src/role_goalie.h>

#include "goalie_scene.h"

#include <vorn/common/server_param.h>

#include <gtest/gtest.h>

using vorn::ServerParam;
using vorn::Vector2D;

namespace {

class RoleGoalieTest : public vorn_test::GoalieScene {};

TEST_F(RoleGoalieTest, CatchesOnlyCloseBallsInsideTheShrunkArea)
{
    // The 0.05 margin makes the first two rows straddle the usable reach by 0.02 and 0.001 m.
    const double reach = ServerParam::i().catchableArea() - 0.05;
    struct Case {
        const char* what;
        Vector2D self;
        Vector2D ball;
        bool catches;
    };
    // Rows three to six keep the ball within 0.9 m but vary where it lies relative to the area's
    // front and side lines.
    const Case cases[] = {
        { "close ball in front of the goal", { -50.0, 0.0 }, { -50.0 + reach - 0.02, 0.0 }, true },
        { "just beyond the catch distance", { -50.0, 0.0 }, { -50.0 + reach + 0.001, 0.0 }, false },
        { "inside the shrunk area's front", { -38.0, 0.0 }, { -37.2, 0.0 }, true },
        { "in the area, under 1 m from its front line", { -37.5, 0.0 }, { -36.6, 0.0 }, false },
        { "in the area, under 1 m from its side", { -45.0, 18.8 }, { -45.0, 19.6 }, false },
        { "outside the area", { -30.0, 0.0 }, { -29.2, 0.0 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vorn_test::SelfState self;
        self.pos = c.self;
        setSelf(self);
        setBall(c.ball);
        update();

        // Every row must still issue a body command, whether or not it is a catch.
        EXPECT_TRUE(RoleGoalie().execute(&agent()));
        EXPECT_EQ(c.catches, catchCommand() != nullptr) << bodyText();
        EXPECT_NE(nullptr, bodyCommand());
    }
}

// At (-30, 0) the goalie is outside the area where it may catch, so a kickable ball must be kicked
// instead.
TEST_F(RoleGoalieTest, ClearsAKickableBallItMayNotCatch)
{
    vorn_test::SelfState self;
    self.pos = Vector2D(-30.0, 0.0);
    setSelf(self);
    setBall(Vector2D(-29.5, 0.0));
    update();
    ASSERT_TRUE(world().self().isKickable());

    EXPECT_TRUE(RoleGoalie().execute(&agent()));
    EXPECT_NE(nullptr, kick()) << bodyText();
}

TEST_F(RoleGoalieTest, NameAndFactory)
{
    EXPECT_EQ("Goalie", RoleGoalie::name());
    EXPECT_NE(nullptr, std::dynamic_pointer_cast<RoleGoalie>(RoleGoalie::create()));
}

}  // namespace
