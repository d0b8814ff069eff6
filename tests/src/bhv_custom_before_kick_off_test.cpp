/*
 * Exercises Bhv_CustomBeforeKickOff on a world built by the action test fixture. It checks which
 * side kicks off at a given cycle, where the move command places the player before a kick-off, and
 * the turns the behaviour issues instead of moving. Each test sets parameters, play mode and self
 * state, calls update(), runs the behaviour and inspects the command it left.
 */
#include <src/bhv_custom_before_kick_off.h>

#include "support/action_test_fixture.h"
#include "support/world_model_access.h"

#include <vorn/common/game_time.h>

#include <gtest/gtest.h>

using vorn::Vector2D;
using vorn_test::SelfState;

namespace {

class BeforeKickOffTest : public vorn_test::ActionTestFixture {
protected:
    // Every scene puts the ball on the centre spot; vel lets a test leave the player still moving.
    void placeSelf(const Vector2D& pos, const Vector2D& vel = Vector2D(0.0, 0.0))
    {
        SelfState self;
        self.pos = pos;
        self.vel = vel;
        setSelf(self);
        setBall(Vector2D(0.0, 0.0));
    }
};

TEST_F(BeforeKickOffTest, KickOffSideFollowsTheHalves)
{
    // With these halves the cases put the side switches at cycles 3000 and 6000, and then every
    // 1000 cycles. Left kicks off from 6000, right from 7000, and left again from 8000 onwards.
    setServerParams("(half_time 300) (extra_half_time 100) (nr_normal_halfs 2) "
                    "(nr_extra_halfs 2)");
    struct Case {
        long cycle;
        vorn::SideID side;
    };
    for (const Case& c : { Case{ 0, vorn::LEFT }, Case{ 2999, vorn::LEFT },
                           Case{ 3000, vorn::RIGHT }, Case{ 5999, vorn::RIGHT },
                           Case{ 6000, vorn::LEFT }, Case{ 6500, vorn::LEFT },
                           Case{ 7000, vorn::RIGHT }, Case{ 8000, vorn::LEFT },
                           Case{ 8001, vorn::LEFT }, Case{ 100000, vorn::LEFT } }) {
        EXPECT_EQ(c.side, Bhv_CustomBeforeKickOff::kick_off_side_at(c.cycle)) << c.cycle;
    }

    // With a negative half time, left still kicks off at cycle 3000, where the halves above had
    // switched to the right.
    setServerParams("(half_time -1)");
    EXPECT_EQ(vorn::LEFT, Bhv_CustomBeforeKickOff::kick_off_side_at(3000));
}

TEST_F(BeforeKickOffTest, MovePointKeptOutOfTheCircleAndInOurHalf)
{
    // After their goal we kick off; after ours they do. We play on the left.
    struct Case {
        const char* name;
        bool offside_rule;
        const char* mode;
        Vector2D home;
        Vector2D expected;
    };
    for (const Case& c : {
             // With the offside rule, the kick-off side is kept just behind the line at x -0.001.
             // The other side is pushed out to distance 9.65 from the centre along its own
             // direction, and a point at the centre goes back to (-9.65, 0).
             Case{ "kick-off side, offside rule", true, "goal_r_1", Vector2D(3.0, 5.0),
                   Vector2D(-0.001, 5.0) },
             Case{ "kick-off side on the halfway line", true, "goal_r_1", Vector2D(0.0, 5.0),
                   Vector2D(-0.001, 5.0) },
             // Inside the player's size of the line, but in our half: left where it is.
             Case{ "kick-off side just short of the line", true, "goal_r_1",
                   Vector2D(-0.2, 5.0), Vector2D(-0.2, 5.0) },
             Case{ "kick-off side, no offside rule", false, "goal_r_1", Vector2D(3.0, 5.0),
                   Vector2D(3.0, 5.0) },
             Case{ "kick-off side inside the circle", true, "goal_r_1", Vector2D(-2.0, 1.0),
                   Vector2D(-2.0, 1.0) },
             Case{ "other side inside the circle", true, "goal_l_1", Vector2D(-2.0, 1.0),
                   Vector2D(-2.0, 1.0).setLengthVector(9.65) },
             // Pulled back to the line first, then pushed out of the circle.
             Case{ "other side in their half", true, "goal_l_1", Vector2D(3.0, 5.0),
                   Vector2D(-0.001, 5.0).setLengthVector(9.65) },
             Case{ "other side at the centre", true, "goal_l_1", Vector2D(0.0, 0.0),
                   Vector2D(-9.65, 0.0) },
             Case{ "other side outside the circle", true, "goal_l_1", Vector2D(-20.0, 5.0),
                   Vector2D(-20.0, 5.0) },
         }) {
        SCOPED_TRACE(c.name);
        setServerParams(c.offside_rule ? "(forbid_kick_off_offside 1)"
                                       : "(forbid_kick_off_offside 0)");
        // Starting far from every home point makes the behaviour issue a move command.
        placeSelf(Vector2D(-30.0, -30.0));
        setPlayMode(c.mode);
        update();
        EXPECT_TRUE(Bhv_CustomBeforeKickOff(c.home).execute(&agent()));
        ASSERT_NE(nullptr, move());
        EXPECT_NEAR(c.expected.x, move()->movePos().x, 1e-6);
        EXPECT_NEAR(c.expected.y, move()->movePos().y, 1e-6);
    }
}

TEST_F(BeforeKickOffTest, AtItsPointItScansInsteadOfMoving)
{
    placeSelf(Vector2D(-10.0, 5.0));
    setPlayMode("before_kick_off");
    update();
    // The home point is about 0.71 m away, so no move is sent.
    Bhv_CustomBeforeKickOff(Vector2D(-10.5, 5.5)).execute(&agent());
    EXPECT_EQ(nullptr, move());
}

TEST_F(BeforeKickOffTest, StillMovingAfterAGoalTurnsRound)
{
    // Still moving at 0.3 after a goal, the player turns by a full 180 instead of moving.
    placeSelf(Vector2D(-10.0, 5.0), Vector2D(0.3, 0.0));
    setPlayMode("goal_r_1");
    update();
    EXPECT_TRUE(Bhv_CustomBeforeKickOff(Vector2D(-20.0, 5.0)).execute(&agent()));
    EXPECT_EQ(nullptr, move());
    ASSERT_NE(nullptr, turn());
    EXPECT_DOUBLE_EQ(180.0, std::fabs(turn()->turnMoment()));
}

TEST_F(BeforeKickOffTest, FirstStepsOfTheGameOnlyTurnByZero)
{
    placeSelf(Vector2D(-30.0, 5.0));
    setPlayMode("before_kick_off");
    update();
    // Forcing the time to GameTime(0, 3) makes the behaviour return false and only turn by zero.
    vorn::WorldModelTestAccess::setTime(const_cast<vorn::WorldModel&>(world()),
                                        vorn::GameTime(0, 3));
    EXPECT_FALSE(Bhv_CustomBeforeKickOff(Vector2D(-10.0, 5.0)).execute(&agent()));
    EXPECT_EQ(nullptr, move());
    ASSERT_NE(nullptr, turn());
    EXPECT_DOUBLE_EQ(0.0, turn()->turnMoment());
}

}  // namespace
