#include <vorn/action/body_intercept2009.h>

#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/intercept_info.h>
#include <vorn/player/intercept_table.h>

#include "support/action_test_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vorn::AngleDeg;
using vorn::Body_Intercept2009;
using vorn::InterceptInfo;
using vorn::Vector2D;
using vorn_test::SelfState;

class BodyIntercept2009Test : public vorn_test::ActionTestFixture {
protected:
    void scene(const Vector2D& self_pos, const double body, const Vector2D& ball_pos,
               const Vector2D& ball_vel = Vector2D(0.0, 0.0), const double stamina = 8000.0)
    {
        SelfState s;
        s.pos = self_pos;
        s.body = body;
        s.stamina = stamina;
        setSelf(s);
        setBall(ball_pos, ball_vel);
    }

    InterceptInfo chosen() const
    {
        return Body_Intercept2009(true, Vector2D::INVALIDATED)
            .getBestIntercept(world(), world().interceptTable());
    }
};

// An opponent that can kick a ball close to the agent is attacked when it stands farther
// from our goal than the agent: the agent heads for its next position (0.5 m beside the ball,
// 75 degrees to the left of the body); otherwise the agent goes for the ball (90 degrees).
TEST_F(BodyIntercept2009Test, AttacksAnOpponentHoldingACloseBall)
{
    struct Case {
        const char* name;
        Vector2D ball;
        Vector2D opponent;
        double turn;
    };
    const std::vector<Case> cases = {
        { "ball 1.9 m away, opponent farther from our goal", { 0.0, 1.9 }, { 0.5, 1.9 },
          AngleDeg::atan2_deg(1.9, 0.5) },
        { "ball 2.0 m away: the ball", { 0.0, 2.0 }, { 0.5, 2.0 }, 90.0 },
        { "opponent nearer our goal: the ball", { 0.0, 1.9 }, { -0.5, 1.9 }, 90.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene(Vector2D(0.0, 0.0), 0.0, c.ball);
        vorn_test::PlayerState opp;
        opp.unum = 9;
        opp.pos = c.opponent;
        addOpponent(opp);
        update();
        ASSERT_TRUE(world().existKickableOpponent());

        EXPECT_TRUE(Body_Intercept2009(true, Vector2D::INVALIDATED).execute(&agent()));
        ASSERT_NE(nullptr, turn()) << bodyText();
        EXPECT_NEAR(c.turn, turnAngle(), 1e-3);
    }
}

TEST_F(BodyIntercept2009Test, WithoutAWayToTheBallGoesToWhereItStops)
{
    // The fastest kick runs away from an agent far behind: the ball stops at
    // x = 10 + 2.7 / 0.06 = 55.
    scene(Vector2D(-50.0, 30.0), 90.0, Vector2D(10.0, 0.0), Vector2D(2.7, 0.0));
    update();
    ASSERT_GT(world().interceptTable().selfReachCycle(), 100);

    EXPECT_TRUE(Body_Intercept2009(true, Vector2D::INVALIDATED).execute(&agent()));
    ASSERT_NE(nullptr, turn()) << bodyText();
    EXPECT_NEAR(AngleDeg::atan2_deg(-30.0, 105.0) - 90.0, turnAngle(), 1e-3);
}

TEST_F(BodyIntercept2009Test, WaitsForTheBallFacingTheFacePoint)
{
    // The ball rolls across the agent's path into reach in two cycles without a dash (0.56 m
    // from the agent then): instead of a dash of power 0 the agent turns to the face point.
    struct Case {
        const char* name;
        Vector2D face_point;
        double turn;
    };
    const std::vector<Case> cases = {
        { "default face point (50.5, 0.9 y)", Vector2D::INVALIDATED,
          AngleDeg::atan2_deg(3.6 - 4.0, 50.5) + 90.0 },
        { "given face point", { 10.0, 4.0 }, 90.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene(Vector2D(0.0, 4.0), -90.0, Vector2D(2.5, 4.0), Vector2D(-1.0, 0.0));
        update();
        const InterceptInfo best = chosen();
        ASSERT_EQ(2, best.reachCycle());
        ASSERT_EQ(0, best.turnCycle());

        EXPECT_TRUE(Body_Intercept2009(true, c.face_point).execute(&agent()));
        ASSERT_NE(nullptr, turn()) << bodyText();
        EXPECT_NEAR(c.turn, turnAngle(), 1e-3);
    }
}

TEST_F(BodyIntercept2009Test, TurnsTowardsTheMeetingPointFirst)
{
    scene(Vector2D(0.0, 0.0), 0.0, Vector2D(0.0, 5.0));
    update();
    const InterceptInfo best = chosen();
    ASSERT_GT(best.turnCycle(), 0);
    ASSERT_GE(best.dashPower(), 0.0);

    EXPECT_TRUE(Body_Intercept2009(true, Vector2D::INVALIDATED).execute(&agent()));
    ASSERT_NE(nullptr, turn()) << bodyText();
    EXPECT_NEAR(90.0, turnAngle(), 1e-3);
}

// A dash of power p costs p stamina; with save recovery the dash must leave at least
// recover_dec_thr x stamina_max + 1 = 1201.
TEST_F(BodyIntercept2009Test, SavesStaminaForRecovery)
{
    struct Case {
        const char* name;
        double stamina_over_cost;  // stamina minus the dash's cost
        bool save_recovery;
        bool dashes;
    };
    const std::vector<Case> cases = {
        { "leaves exactly the threshold: dash", 1201.0, true, true },
        { "leaves just under it: turn 0", 1200.9, true, false },
        { "without save recovery: dash", 1200.9, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A ball at rest 5 m ahead: a plain dash of the candidate's power.
        scene(Vector2D(0.0, 0.0), 0.0, Vector2D(5.0, 0.0), Vector2D(0.0, 0.0), 4000.0);
        update();
        const InterceptInfo best = chosen();
        ASSERT_EQ(0, best.turnCycle());
        ASSERT_GT(best.dashPower(), 0.0);

        scene(Vector2D(0.0, 0.0), 0.0, Vector2D(5.0, 0.0), Vector2D(0.0, 0.0),
              c.stamina_over_cost + best.dashPower());
        update();
        ASSERT_EQ(best.dashPower(), chosen().dashPower());

        EXPECT_EQ(c.dashes, Body_Intercept2009(c.save_recovery, Vector2D::INVALIDATED)
                                .execute(&agent()));
        if (c.dashes) {
            ASSERT_NE(nullptr, dash()) << bodyText();
            EXPECT_EQ(best.dashPower(), dash()->dashPower());
        } else {
            ASSERT_NE(nullptr, turn()) << bodyText();
            EXPECT_EQ(0.0, turn()->turnMoment());
        }
    }
}

TEST_F(BodyIntercept2009Test, OneCycleAwayDashesWithTheCandidatesPower)
{
    // Reached with one dash: the candidate's own power, not a dash tuned to stop short.
    scene(Vector2D(0.0, 0.0), 0.0, Vector2D(1.5, 0.0));
    update();
    const InterceptInfo best = chosen();
    ASSERT_EQ(1, best.reachCycle());
    ASSERT_EQ(1, best.dashCycle());

    EXPECT_TRUE(Body_Intercept2009(true, Vector2D::INVALIDATED).execute(&agent()));
    ASSERT_NE(nullptr, dash()) << bodyText();
    EXPECT_EQ(best.dashPower(), dash()->dashPower());
    EXPECT_EQ(best.dashAngle().degree(), dash()->dashDir());
}

}  // namespace
