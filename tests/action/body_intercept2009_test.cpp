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

// With the ball already kickable there is no candidate; the invalid one (10000 turns and
// dashes) only turns the agent towards where the ball comes to rest.
TEST_F(BodyIntercept2009Test, KickableBallTurnsTowardsIt)
{
    scene(Vector2D(0.0, 0.0), 0.0, Vector2D(0.5, 0.5));
    update();
    ASSERT_EQ(0, world().interceptTable().selfReachCycle());
    ASSERT_TRUE(world().interceptTable().selfCache().empty());

    EXPECT_TRUE(Body_Intercept2009(true, Vector2D::INVALIDATED).execute(&agent()));
    ASSERT_NE(nullptr, turn()) << bodyText();
    EXPECT_NEAR(45.0, turnAngle(), 1e-3);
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

namespace {

using vorn::InterceptInfo;

// A dash-only candidate reaching the ball after reach cycles with a full dash straight ahead.
InterceptInfo
dash_only(const int reach)
{
    return InterceptInfo(InterceptInfo::NORMAL, 0, reach, 100.0, 0.0, Vector2D(0.0, 0.0), 0.0,
                         4000.0);
}

// The agent at the centre facing along x; the meeting point target lies ahead.
TEST_F(BodyIntercept2009Test, DashesToArriveTogetherWithTheBall)
{
    struct Case {
        const char* name;
        bool goalie;
        double body;
        Vector2D target;
        int reach;
        double power;  // the dash expected
    };
    // The agent stops 0.5 m short of a meeting point straight ahead (0.3 less than the point
    // when that is nearer than 0.3); the first speed that covers x in 3 cycles is
    // x x 0.6 / (1 - 0.4^3), at power rate 0.006.
    const double per_metre = 0.6 / (1.0 - 0.064) / 0.006;
    const std::vector<Case> cases = {
        { "tuned to stop 0.5 m short", false, 0.0, { 1.0, 0.0 }, 3, 0.5 * per_metre },
        { "the goalie defending does not stop short", true, 0.0, { 0.8, 0.0 }, 3,
          0.8 * per_metre },
        { "a body turned 50 degrees or more does not stop short", false, 60.0,
          Vector2D::polar2vector(0.8, 60.0), 3, 0.8 * per_metre },
        { "far ahead: the candidate's power", false, 0.0, { 3.0, 0.0 }, 3, 100.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newAgent(vorn::LEFT, c.goalie ? 1 : 7, c.goalie);
        SelfState s;
        s.body = c.body;
        setSelf(s);
        setBall(Vector2D(20.0, 20.0));
        update();

        EXPECT_TRUE(Body_Intercept2009(true, Vector2D::INVALIDATED)
                        .doInertiaDash(&agent(), c.target, dash_only(c.reach)));
        ASSERT_NE(nullptr, dash()) << bodyText();
        EXPECT_NEAR(c.power, dash()->dashPower(), 1e-3);
        EXPECT_EQ(0.0, dash()->dashDir());
    }
}

// More than 3 cycles away with almost nothing to dash: the agent faces where it can see the
// ball (the normal view, 90 degrees, plus the neck, 90, less 10: within 170 degrees of the
// face point (50.5, 0) it keeps facing that).
TEST_F(BodyIntercept2009Test, LooksAtTheBallInsteadOfATinyDash)
{
    struct Case {
        const char* name;
        Vector2D ball;
        double turn;
    };
    const std::vector<Case> cases = {
        { "ball ahead: keep the face point", { 5.0, 0.0 }, 0.0 },
        { "ball 149 degrees off: keep the face point", { -5.0, 3.0 }, 0.0 },
        { "ball straight behind: face it", { -20.0, 0.5 }, AngleDeg::atan2_deg(0.5, -20.0) },
        { "ball behind, more than 1 m to the side: face across", { -20.0, 1.5 }, 90.0 },
        { "ball behind on the other side", { -20.0, -1.5 }, -90.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setSelf(SelfState());
        setBall(c.ball);
        update();

        // 0.8 m ahead less 0.5 m: 0.3 m to go in 4 cycles.
        EXPECT_TRUE(Body_Intercept2009(true, Vector2D::INVALIDATED)
                        .doInertiaDash(&agent(), Vector2D(0.8, 0.0), dash_only(4)));
        ASSERT_NE(nullptr, turn()) << bodyText();
        EXPECT_NEAR(c.turn, turnAngle(), 1e-3);
    }
}

// The agent at the centre, the ball far away at rest (no opponent comes near it): the wait
// turn is refused while the nearest opponent seen within 5 cycles stands within 3 m.
TEST_F(BodyIntercept2009Test, WaitTurnNeedsNoOpponentClose)
{
    struct Opp {
        double dist;
        int pos_count;
        int ghost_count;
    };
    struct Case {
        const char* name;
        std::vector<Opp> opponents;
        Vector2D target;
        bool waits;
    };
    const std::vector<Case> cases = {
        { "nobody near", {}, { 0.3, 0.0 }, true },
        { "opponent at 2.9 m", { { 2.9, 5, 0 } }, { 0.3, 0.0 }, false },
        { "opponent at 3.1 m", { { 3.1, 0, 0 } }, { 0.3, 0.0 }, true },
        { "opponent at 2.9 m seen 6 cycles ago", { { 2.9, 6, 0 } }, { 0.3, 0.0 }, true },
        { "a ghost at 1 m, then one at 3.5 m", { { 1.0, 0, 1 }, { 3.5, 0, 0 } }, { 0.3, 0.0 },
          true },
        { "an old sighting at 1 m, then one at 2.5 m", { { 1.0, 6, 0 }, { 2.5, 0, 0 } },
          { 0.3, 0.0 }, false },
        // The ball must end within kickable area - 0.3 (0.785).
        { "meeting point 0.78 m away", {}, { 0.78, 0.0 }, true },
        { "meeting point 0.79 m away", {}, { 0.79, 0.0 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setSelf(SelfState());
        setBall(Vector2D(30.0, 30.0));
        int unum = 2;
        for (const Opp& o : c.opponents) {
            vorn_test::PlayerState p;
            p.unum = unum++;
            p.pos = Vector2D(-o.dist, 0.0);
            p.pos_count = o.pos_count;
            p.ghost_count = o.ghost_count;
            addOpponent(p);
        }
        update();
        ASSERT_GT(world().interceptTable().opponentReachCycle(), 6);

        EXPECT_EQ(c.waits, Body_Intercept2009(true, Vector2D::INVALIDATED)
                               .doWaitTurn(&agent(), c.target, dash_only(2)));
        if (c.waits) {
            ASSERT_NE(nullptr, turn()) << bodyText();  // towards the face point (50.5, 0)
            EXPECT_NEAR(0.0, turnAngle(), 1e-3);
        } else {
            EXPECT_EQ(nullptr, bodyCommand()) << bodyText();
        }
    }
}

}  // namespace
