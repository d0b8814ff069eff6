/*
 * Tests the braking dash by setting server parameters and the kicker's velocity, velocity count
 * and stamina, rebuilding the world, then running Body_StopDash and inspecting what it registers.
 * Where a dash helps, the first test checks its power and direction; otherwise the second test
 * checks that execute returns false and registers either a turn of 0 or no command at all.
 */
#include <vorn/action/body_stop_dash.h>

#include <vorn/common/server_param.h>
#include <vorn/geom/vector_2d.h>

#include "support/action_test_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vorn::Body_StopDash;
using vorn::Vector2D;

// The fixture adds nothing; each case lays out its own scene and calls update before acting.
class BodyStopDashTest : public vorn_test::ActionTestFixture {};

TEST_F(BodyStopDashTest, BrakesWithTheDashThatLeavesTheLeastSpeed)
{
    struct Case {
        const char* name;
        const char* server_params;
        Vector2D vel;
        double stamina;
        bool save_recovery;
        // The expected power is signed: in the first row, -0.5 / 0.006 = -83.333 is a backward
        // dash whose acceleration at rate 0.006 exactly cancels the speed 0.5.
        double power;  // the dash expected
        double dir;
    };
    // Dash power rate 0.006; side dashes at 0.25 of it; stamina threshold 1201.
    const std::vector<Case> cases = {
        { "moving ahead: a back dash cancels the speed", "(max_dash_power 100)",
          { 0.5, 0.0 }, 8000.0, true, -0.5 / 0.006, 0.0 },
        { "too fast to stop in one cycle: the largest back dash", "(max_dash_power 100)",
          { 1.0, 0.0 }, 8000.0, true, -100.0, 0.0 },
        { "save recovery: what stamina 1251 allows", "(max_dash_power 100)", { 0.5, 0.0 },
          1251.0, true, -25.0, 0.0 },
        { "without save recovery", "(max_dash_power 100)", { 0.5, 0.0 }, 1251.0, false,
          -0.5 / 0.006, 0.0 },
        // Sliding sideways with forward dashes only: a side dash of power 100 leaves 0.35,
        // the 45-degree dash 0.354, the 135-degree one 0.376.
        { "sliding sideways: a side dash",
          "(min_dash_angle -180) (max_dash_angle 180) (dash_angle_step 45) (min_dash_power 0)",
          { 0.0, 0.5 }, 8000.0, true, 100.0, -90.0 },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The defaults are restored every case, so the dash angle and power settings of the
        // sideways row cannot leak into the rows after it.
        vorn::ServerParam::instance().setDefaultParam();
        setServerParams(c.server_params);
        vorn_test::SelfState s;
        s.vel = c.vel;
        s.stamina = c.stamina;
        setSelf(s);
        // The world is rebuilt from the state set above; without this the action would see the
        // previous case's velocity and stamina.
        update();

        EXPECT_TRUE(Body_StopDash(c.save_recovery).execute(&agent()));
        ASSERT_NE(nullptr, dash()) << bodyText();
        EXPECT_NEAR(c.power, dash()->dashPower(), 1e-3);  // the command keeps 3 decimals
        EXPECT_NEAR(c.dir, dash()->dashDir(), 1e-9);
    }
}

TEST_F(BodyStopDashTest, DoesNothingUsefulWithoutAUsefulDash)
{
    struct Case {
        const char* name;
        Vector2D vel;
        int vel_count;
        bool turn_zero;  // a turn of 0 registered, else no command at all
    };
    // In the last row, 0.005 / 0.006 = 0.833 is under power 1, so no dash is worth registering.
    const std::vector<Case> cases = {
        { "velocity count at its threshold", { 0.5, 0.0 }, 10, true },
        { "standing still", { 0.0, 0.0 }, 0, false },
        { "sliding sideways with forward dashes only", { 0.0, 0.5 }, 0, false },
        { "below power 1", { 0.005, 0.0 }, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vorn_test::SelfState s;
        s.vel = c.vel;
        s.vel_count = c.vel_count;
        setSelf(s);
        update();

        // This loop does not reset the server parameters, so it runs with whatever the fixture
        // starts from.
        EXPECT_FALSE(Body_StopDash(true).execute(&agent()));
        if (c.turn_zero) {
            ASSERT_NE(nullptr, turn()) << bodyText();
            EXPECT_EQ(0.0, turn()->turnMoment());
        } else {
            EXPECT_EQ(nullptr, bodyCommand()) << bodyText();
        }
    }
}

}  // namespace
