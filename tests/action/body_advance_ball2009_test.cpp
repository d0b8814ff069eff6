#include <vorn/action/body_advance_ball2009.h>

#include <vorn/action/kick_table.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/world_model.h>

#include "support/action_test_fixture.h"
#include "support/ends_with.h"
#include "support/stream_capture.h"
#include "support/world_model_access.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using vorn::AngleDeg;
using vorn::Body_AdvanceBall2009;
using vorn::Vector2D;
using vorn_test::PlayerState;
using vorn_test::SelfState;

constexpr double ANGLE_TOL = 1.0e-6;

double deg(const double rad)
{
    return rad * 180.0 / M_PI;
}

class AdvanceBallTest : public vorn_test::ActionTestFixture {
protected:
    void SetUp() override
    {
        vorn_test::ActionTestFixture::SetUp();
        vorn::KickTable::instance().createTables();  // the kicks plan with it
    }

    void addOpponentAt(const Vector2D& pos)
    {
        PlayerState opp;
        opp.unum = 4;
        opp.pos = pos;
        opp.body = 180.0;
        addOpponent(opp);
    }

    /// Every view direction seen in this cycle (after update()).
    void seeEverywhere()
    {
        vorn::WorldModelTestAccess::dirCount(const_cast<vorn::WorldModel&>(world())).fill(0);
    }
};

// Ball at (0, -10): the left fan point is on the 30 m circle at y = -31, (21.42, -31), so
// the fan starts at -44.43 degrees; the right one (y = 29) is out of the circle's reach and
// stands at x = 0, straight across, so the fan ends at the 65 degree limit. The 109.43
// degrees are searched in 14 steps of 7.82. With nobody about every direction scores 1000
// and the first wins; an opponent 10 m out along the first direction spoils every direction
// whose 30 degree window holds it, and the fifth direction is the first clear one.
TEST_F(AdvanceBallTest, BestAngleInTheFan)
{
    const double lower = deg(std::atan2(-21.0, std::sqrt(900.0 - 21.0 * 21.0)));
    const double step = (65.0 - lower) / 14.0;

    placeSelfAndBall(Vector2D(-0.5, -10));
    update();
    seeEverywhere();
    EXPECT_NEAR(lower, Body_AdvanceBall2009::getBestAngle(world()).degree(), ANGLE_TOL);

    placeSelfAndBall(Vector2D(-0.5, -10));
    addOpponentAt(Vector2D(-0.5, -10) + Vector2D::polar2vector(10.0, AngleDeg(lower)));
    update();
    seeEverywhere();
    EXPECT_NEAR(lower + 4 * step, Body_AdvanceBall2009::getBestAngle(world()).degree(),
                ANGLE_TOL);
}

// Ball near the right touch line at (50, 33): the fan's left limit (-65) lies above its
// right one (straight at the line y = 29, -90 degrees), and the answer is 0.
TEST_F(AdvanceBallTest, EmptyFanGivesZero)
{
    placeSelfAndBall(Vector2D(49.5, 33));
    update();
    seeEverywhere();
    EXPECT_EQ(0.0, Body_AdvanceBall2009::getBestAngle(world()).degree());
}

// A fan of less than 4 degrees is one direction, its lower limit: with an opponent 30 m
// out along it that direction scores 0 and the answer is 0 degrees, though the upper limit
// would have scored. A fan just over 4 degrees evaluates both ends.
TEST_F(AdvanceBallTest, NarrowFanEvaluatesOnlyItsLowerLimit)
{
    struct Case {
        double upper;
        double expect;
    };
    const Case cases[] = { { 13.99, 0.0 }, { 14.01, 14.01 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upper);
        placeSelfAndBall(Vector2D(0, 0));
        addOpponentAt(Vector2D::polar2vector(30.0, AngleDeg(10.0)));
        update();
        seeEverywhere();
        EXPECT_NEAR(c.expect,
                    Body_AdvanceBall2009::get_best_advance_angle(world(), AngleDeg(10.0),
                                                                 AngleDeg(c.upper))
                        .degree(),
                    ANGLE_TOL);
    }
}

// The advance kick goes 30 m from the agent along the best direction of the game time.
TEST_F(AdvanceBallTest, KicksAlongTheDirectionOfTheLastUpdate)
{
    const double lower = deg(std::atan2(-21.0, std::sqrt(900.0 - 21.0 * 21.0)));

    placeSelfAndBall(Vector2D(-0.5, -10));
    setPlayMode("free_kick_l");
    update();
    seeEverywhere();
    EXPECT_TRUE(Body_AdvanceBall2009().execute(&agent()));
    ASSERT_NE(nullptr, kick());
    const Vector2D target = Vector2D(-0.5, -10) + Vector2D::polar2vector(30.0, AngleDeg(lower));
    const double dir = (target - Vector2D(0, -10)).th().degree();
    EXPECT_NEAR(dir, kick()->kickDir(), 1e-6);

    // An opponent now in the way turns the kick away from it after an update of the same
    // game time ...
    addOpponentAt(Vector2D(-0.5, -10) + Vector2D::polar2vector(10.0, AngleDeg(lower)));
    update();
    seeEverywhere();
    EXPECT_TRUE(Body_AdvanceBall2009().execute(&agent()));
    ASSERT_NE(nullptr, kick());
    EXPECT_GT(kick()->kickDir(), dir + 20.0);

    // ... and in the next game time.
    placeSelfAndBall(Vector2D(-0.5, -10));
    setPlayMode("free_kick_l");
    addOpponentAt(Vector2D(-0.5, -10) + Vector2D::polar2vector(10.0, AngleDeg(lower)));
    update();
    seeEverywhere();
    EXPECT_TRUE(Body_AdvanceBall2009().execute(&agent()));
    ASSERT_NE(nullptr, kick());
    EXPECT_GT(kick()->kickDir(), dir + 20.0);
}

TEST_F(AdvanceBallTest, RefusesABallOutOfReach)
{
    SelfState self;
    setSelf(self);
    setBall(Vector2D(3.0, 0.0));
    update();
    vorn_test::StreamCapture err(std::cerr);
    EXPECT_FALSE(Body_AdvanceBall2009().execute(&agent()));
    EXPECT_TRUE(vorn_test::endsWith(err.text(), " not ball kickable!\n")) << err.text();
    EXPECT_EQ(nullptr, bodyCommand());
}

}  // namespace
