// The dribble's sub-plans run alone: the kick-and-dash search and its ball simulation, the
// opponent checks, the analytic kick, the turning plans and the dodge.

#include <vorn/action/body_dribble2008.h>

#include <vorn/action/body_hold_ball2008.h>
#include <vorn/action/intention_dribble2008.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/player/intercept_table.h>

#include "action/dribble_scene.h"
#include "support/action_test_fixture.h"
#include "support/server_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using vorn::AngleDeg;
using vorn::Body_Dribble2008;
using vorn::IntentionDribble2008;
using vorn::ServerParam;
using vorn::Vector2D;
using vorn_test::BallState;
using vorn_test::PlayerState;
using vorn_test::SelfState;

using Opp = vorn_test::DribbleOpp;

Vector2D polar(double r, double deg)
{
    return Vector2D::polar2vector(r, AngleDeg(deg));
}

class DribblePlansTest : public vorn_test::DribbleScene {
protected:
    void scene(const Vector2D& pos, double body, const Vector2D& ball_pos,
               const Vector2D& ball_vel = Vector2D(0.0, 0.0), const std::vector<Opp>& opps = {},
               const Vector2D& vel = Vector2D(0.0, 0.0))
    {
        SelfState s;
        s.pos = pos;
        s.body = body;
        s.vel = vel;
        setSelf(s);
        agent().setIntention(nullptr);
        setBall(ball_pos, ball_vel);
        addOpponents(opps);
        update();
    }

    /// The ball's velocity right after the registered kick.
    Vector2D ballVelAfterKick() const
    {
        vorn_test::Body player{ world().self().pos(), world().self().vel(),
                                world().self().body().degree() };
        vorn_test::Body b{ world().ball().pos(), world().ball().vel() };
        vorn::StaminaModel stamina = world().self().staminaModel();
        vorn_test::apply_command(bodyCommand(), type(), stamina, player, b);
        return b.vel;
    }
};

// --- the ball simulation of the searched kick -------------------------------------------------

TEST_F(DribblePlansTest, SimulatedKickIsRefusedWhenTheBallLeavesThePitchShrunkBy02)
{
    struct Case {
        const char* name;
        Vector2D first_pos;
        Vector2D first_vel;
        bool kept;
    };
    // The player stands at (51.5, 0) facing the goal line.
    const std::vector<Case> cases = {
        { "first position beyond 52.3", Vector2D(52.35, 0.0), Vector2D(0.0, 0.0), false },
        { "second position beyond 52.3", Vector2D(52.2, 0.0), Vector2D(0.15, 0.0), false },
        { "both inside, at rest at the edge", Vector2D(52.3, 0.0), Vector2D(0.0, 0.0), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene(Vector2D(51.5, 0.0), 0.0, c.first_pos - c.first_vel);
        std::vector<Vector2D> cache(3, Vector2D(51.5, 0.0));
        Body_Dribble2008::KeepDribbleInfo info;
        Body_Dribble2008 drib(Vector2D(52.0, 0.0), 1.0, 100.0, 2, false);
        EXPECT_EQ(c.kept, drib.simulateKickDashes(world(), cache, 2, AngleDeg(0.0), c.first_pos,
                                                  c.first_vel, &info));
    }
}

TEST_F(DribblePlansTest, SimulatedKickCanStaySafeForMoreDashesThanRequested)
{
    // Running at 0.9 with the ball kicked to roll at 1.0 alongside, 0.55 aside: the ball
    // falls back slowly and stays in reach for more than the one dash requested; the searched
    // plan still queues only one.
    scene(Vector2D(0.0, 0.0), 0.0, Vector2D(0.5, 0.55), Vector2D(0.0, 0.0), {},
          Vector2D(0.9, 0.0));
    Body_Dribble2008 drib(Vector2D(40.0, 0.0), 1.0, 100.0, 1, false);
    std::vector<Vector2D> cache;
    drib.createSelfCache(&agent(), Vector2D(40.0, 0.0), 100.0, 0, 12, cache);
    ASSERT_EQ(13u, cache.size());

    Body_Dribble2008::KeepDribbleInfo info;
    ASSERT_TRUE(drib.simulateKickDashes(world(), cache, 1, AngleDeg(0.0), Vector2D(1.5, 0.55),
                                        Vector2D(1.0, 0.0), &info));
    EXPECT_GT(info.dash_count_, 1);
    EXPECT_EQ(Vector2D(1.0, 0.0), info.first_ball_vel_);
    EXPECT_GT(info.ball_forward_travel_, 1.0);

    ASSERT_TRUE(drib.doKickDashesWithBall(&agent(), Vector2D(40.0, 0.0), 100.0, 1, false));
    ASSERT_NE(nullptr, dribbleIntention());
    EXPECT_EQ(1, dribbleIntention()->dashStep());
    EXPECT_EQ(0, dribbleIntention()->turnStep());
}

TEST_F(DribblePlansTest, SelfCacheDriftsThroughTurnsAndStopsDashingOnLowStamina)
{
    // Standing still: the turn entries stay put; the dashes then accelerate towards the target.
    scene(Vector2D(0.0, 0.0), 90.0, Vector2D(0.5, 0.0), Vector2D(0.0, 0.0), {},
          Vector2D(0.5, 0.0));
    Body_Dribble2008 drib(Vector2D(40.0, 0.0), 1.0, 100.0, 3, false);
    std::vector<Vector2D> cache;
    drib.createSelfCache(&agent(), Vector2D(40.0, 0.0), 100.0, 2, 2, cache);
    ASSERT_EQ(5u, cache.size());
    const double decay = type().playerDecay();
    EXPECT_NEAR(0.5, cache[0].x, 1e-9);
    EXPECT_NEAR(0.5 + 0.5 * decay, cache[1].x, 1e-9);
    EXPECT_NEAR(0.5 + 0.5 * decay + 0.5 * decay * decay, cache[2].x, 1e-9);
    // After the turns the dashes point at the target (along +x), not along the body (+y).
    EXPECT_GT(cache[3].x - cache[2].x, 0.5);
    EXPECT_NEAR(0.0, cache[4].y, 1e-9);

    // Stamina at the recovery threshold + 300: the first dash has no power; the next ones
    // spend only what a cycle recovers.
    SelfState tired;
    tired.stamina = ServerParam::i().recoverDecThr() * ServerParam::i().staminaMax() + 300.0;
    setSelf(tired);
    setBall(Vector2D(0.5, 0.0));
    update();
    drib.createSelfCache(&agent(), Vector2D(40.0, 0.0), 100.0, 0, 3, cache);
    ASSERT_EQ(4u, cache.size());
    EXPECT_NEAR(0.0, cache[1].r(), 1e-9);
    const double recovered_accel
        = ServerParam::i().defaultStaminaIncMax() * type().dashPowerRate();
    EXPECT_LE(cache[2].x, recovered_accel + 1e-9);
    EXPECT_GT(cache[2].x, 0.0);
}

TEST_F(DribblePlansTest, KickableOpponentByCatchableAreaKickableAreaAndListOrder)
{
    struct Case {
        const char* name;
        Vector2D self;
        Vector2D ball;
        Opp opp;
        bool taken;
        double margin;  // the margin after the call; 1000 when untouched
    };
    const double catch_area = ServerParam::i().catchableArea();
    const double near = ServerParam::i().defaultKickableArea() + 0.2;
    Opp keeper{ Vector2D(45.0, 0.0) };
    keeper.goalie = true;
    Opp stale{ Vector2D(0.5, 0.0), 0.0, 6 };
    Opp ghost{ Vector2D(0.5, 0.0), 0.0, 0, 0, 1 };
    const std::vector<Case> cases = {
        { "keeper 1.9 from a ball in its area", Vector2D(40.0, 0.0), Vector2D(45.0, 1.9), keeper,
          true, 1000.0 },
        { "keeper 2.5 from a ball in its area", Vector2D(40.0, 0.0), Vector2D(45.0, 2.5), keeper,
          false, 2.5 - catch_area },
        { "field player 1.2 from the ball", Vector2D(0.0, 0.0), Vector2D(0.5, 1.2),
          Opp{ Vector2D(0.5, 0.0) }, true, 1000.0 },
        { "field player 2.0 from the ball", Vector2D(0.0, 0.0), Vector2D(0.5, 2.0),
          Opp{ Vector2D(0.5, 0.0) }, false, 2.0 },
        { "a ghost still counts", Vector2D(0.0, 0.0), Vector2D(0.5, 1.2), ghost, true, 1000.0 },
        { "a stale one does not", Vector2D(0.0, 0.0), Vector2D(0.5, 1.2), stale, false, 1000.0 },
        { "one 31 m away is never considered", Vector2D(0.0, 0.0), Vector2D(30.5, 0.5),
          Opp{ Vector2D(31.0, 0.0) }, false, 1000.0 },
    };
    ASSERT_LT(1.2, near);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene(c.self, 0.0, c.self + Vector2D(0.5, 0.0), Vector2D(0.0, 0.0), { c.opp });
        double margin = 1000.0;
        EXPECT_EQ(c.taken, Body_Dribble2008(Vector2D(0.0, 0.0), 1.0, 100.0, 3, false)
                               .existKickableOpponent(world(), c.ball, &margin));
        EXPECT_NEAR(c.margin, margin, 1e-9);
    }
}

// --- the analytic kick -----------------------------------------------------------------------

TEST_F(DribblePlansTest, AnalyticKickKeepsASmallerLateralDistanceAndQueuesTheDashes)
{
    // Dashing along +x for 3 cycles, the ball 0.25 aside keeps 0.25 aside of the player's
    // end position; one 0.7 aside is brought in to the keep distance 0.585.
    struct Case {
        const char* name;
        Vector2D ball;
        double lateral;
    };
    const double keep = 0.3 + 0.085 + 0.2;
    const std::vector<Case> cases = {
        { "closer than the keep distance", Vector2D(0.3, 0.25), 0.25 },
        { "wider than the keep distance", Vector2D(0.2, 0.7), keep },
        { "on the other side", Vector2D(0.2, -0.7), -keep },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene(Vector2D(0.0, 0.0), 0.0, c.ball);
        Body_Dribble2008 drib(Vector2D(30.0, 0.0), 1.0, 100.0, 3, false);
        std::vector<Vector2D> cache;
        drib.createSelfCache(&agent(), Vector2D(30.0, 0.0), 100.0, 0, 3, cache);

        EXPECT_TRUE(drib.doKickDashes(&agent(), Vector2D(30.0, 0.0), 100.0, 3));
        ASSERT_NE(nullptr, kick()) << bodyText();
        ASSERT_NE(nullptr, dribbleIntention());
        EXPECT_EQ(3, dribbleIntention()->dashStep());

        // Where the kicked ball comes to after the kick and the three dash cycles.
        Vector2D vel = ballVelAfterKick();
        Vector2D pos = c.ball;
        for (int i = 0; i < 4; ++i) {
            pos += vel;
            vel *= ServerParam::i().ballDecay();
        }
        EXPECT_NEAR(c.lateral, pos.y - cache.back().y, 1e-3);
        EXPECT_GT(pos.x, cache.back().x);
        EXPECT_LT(pos.dist(cache.back()), type().kickableArea());
    }
}

TEST_F(DribblePlansTest, AnalyticKickKeepsTheBallAwayFromAnOpponentWithUnknownHeading)
{
    // An opponent 1.5 m behind-left of the ball, its body not seen lately and standing: the
    // ball is kept on the line from it through the player.
    Opp opp{ Vector2D(0.0, -1.5), 0.0, 0, 3 };
    scene(Vector2D(0.0, 0.0), 0.0, Vector2D(0.4, -0.4), Vector2D(0.0, 0.0), { opp });
    AngleDeg keep(999.0);
    Body_Dribble2008 drib(Vector2D(30.0, 0.0), 1.0, 100.0, 3, false);
    ASSERT_TRUE(drib.existCloseOpponent(&agent(), &keep));
    EXPECT_NEAR(90.0, keep.degree(), 1e-9);

    // Seen this cycle facing along +x: keep off its line of motion, at right angles to it.
    opp.body_count = 0;
    opp.pos = Vector2D(-1.0, -1.0);
    scene(Vector2D(0.0, 0.0), 0.0, Vector2D(0.4, -0.4), Vector2D(0.0, 0.0), { opp });
    ASSERT_TRUE(drib.existCloseOpponent(&agent(), &keep));
    EXPECT_NEAR(90.0, keep.degree(), 1e-9);

    // Farther than player speed max + tackle distance from the ball: none.
    opp.pos = Vector2D(0.4, -4.0);
    scene(Vector2D(0.0, 0.0), 0.0, Vector2D(0.4, -0.4), Vector2D(0.0, 0.0), { opp });
    EXPECT_FALSE(drib.existCloseOpponent(&agent(), &keep));
}

// --- turning plans ---------------------------------------------------------------------------

TEST_F(DribblePlansTest, TurnIsNeededOutsideTheMarginOnly)
{
    struct Case {
        const char* name;
        Vector2D target;
        double power;
        bool turns;
    };
    // Standing at the origin facing +x; arrival radius 2.
    const std::vector<Case> cases = {
        { "14 deg off", polar(30.0, 14.0), 100.0, false },
        { "16 deg off, far", polar(30.0, 16.0), 100.0, true },
        // atan2(2, 5) = 21.8 deg of margin at 5 m.
        { "20 deg off at 5 m", polar(5.0, 20.0), 100.0, false },
        { "25 deg off at 5 m", polar(5.0, 25.0), 100.0, true },
        { "backward, target behind", polar(30.0, 180.0), -100.0, false },
        { "backward, target ahead", polar(30.0, 0.0), -100.0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene(Vector2D(0.0, 0.0), 0.0, Vector2D(0.5, 0.0));
        EXPECT_EQ(c.turns,
                  Body_Dribble2008(c.target, 2.0, c.power, 3, false).doTurn(&agent(), c.target,
                                                                         c.power));
        EXPECT_EQ(c.turns, bodyCommand() != nullptr) << bodyText();
    }
}

TEST_F(DribblePlansTest, TurnOnlyWhileTheBallStaysKickableAndNoOpponentReachesIt)
{
    struct Case {
        const char* name;
        Vector2D self_vel;
        Vector2D ball;
        Vector2D ball_vel;
        double dir_diff;
        std::vector<Opp> opps;
        bool turns;
    };
    const std::vector<Case> cases = {
        { "ball at the feet", Vector2D(0.0, 0.0), Vector2D(0.5, 0.0), Vector2D(0.0, 0.0), 120.0,
          {}, true },
        { "ball out of reach next cycle", Vector2D(0.0, 0.0), Vector2D(0.8, 0.0),
          Vector2D(0.4, 0.0), 40.0, {}, false },
        // Moving at 0.5: one cycle turns at most 180 / 3.5 = 51 deg. The ball rolling back
        // is out of reach after two cycles of drift; rolling along it stays.
        { "two cycles, ball rolls along", Vector2D(0.5, 0.0), Vector2D(0.3, 0.0),
          Vector2D(0.3, 0.0), 170.0, {}, true },
        { "two cycles, ball rolls back", Vector2D(0.5, 0.0), Vector2D(0.3, 0.0),
          Vector2D(-0.3, 0.0), 170.0, {}, false },
        { "one cycle, ball rolls back", Vector2D(0.5, 0.0), Vector2D(0.3, 0.0),
          Vector2D(-0.3, 0.0), 40.0, {}, true },
        // An opponent that can reach the ball within a cycle.
        { "opponent at the ball", Vector2D(0.0, 0.0), Vector2D(0.5, 0.0), Vector2D(0.0, 0.0),
          120.0, { Opp{ Vector2D(1.6, 0.0), 180.0 } }, false },
        // Running at the ball's next position from 1.9 m: it may reach it.
        { "opponent running at the ball", Vector2D(0.0, 0.0), Vector2D(0.5, 0.0),
          Vector2D(0.0, 0.0), 120.0, { Opp{ Vector2D(0.5, 1.9), -90.0 } }, false },
        { "opponent running past", Vector2D(0.0, 0.0), Vector2D(0.5, 0.0), Vector2D(0.0, 0.0),
          120.0, { Opp{ Vector2D(0.5, 1.9), 0.0 } }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene(Vector2D(0.0, 0.0), 0.0, c.ball, c.ball_vel, c.opps, c.self_vel);
        EXPECT_EQ(c.turns, Body_Dribble2008(Vector2D(0.0, 30.0), 1.0, 100.0, 3, false)
                               .doTurnOnly(&agent(), c.dir_diff));
        if (c.turns) {
            ASSERT_NE(nullptr, turn());
        } else {
            EXPECT_EQ(nullptr, bodyCommand()) << bodyText();
        }
    }
}

TEST_F(DribblePlansTest, TrapKickPrefersFiveDashesAndGivesWayToOpponentsOnTheWay)
{
    // Facing 90 deg off the target (one turn): the ball waits where the player is after the
    // turn and five dashes.
    const Vector2D target(40.0, 0.0);
    scene(Vector2D(10.0, 0.0), 90.0, Vector2D(10.5, 0.0));
    Body_Dribble2008 drib(target, 1.0, 100.0, 3, false);
    ASSERT_TRUE(drib.doKickTurnsDashes(&agent(), target, 100.0, 1));
    ASSERT_NE(nullptr, dribbleIntention());
    EXPECT_EQ(1, dribbleIntention()->turnStep());
    EXPECT_EQ(5, dribbleIntention()->dashStep());

    std::vector<Vector2D> cache;
    drib.createSelfCache(&agent(), target, 100.0, 1, 5, cache);
    const Vector2D trap5 = cache[6] + Vector2D(0.3 + 0.7 * 0.2 + 0.085, 0.0);
    const double max_dist = trap5.dist(Vector2D(10.0, 0.0));

    // An opponent standing on the five-dash trap point takes it; a shorter plan or none.
    scene(Vector2D(10.0, 0.0), 90.0, Vector2D(10.5, 0.0), Vector2D(0.0, 0.0),
          { Opp{ trap5 } });
    const bool kicked = drib.doKickTurnsDashes(&agent(), target, 100.0, 1);
    if (kicked) {
        ASSERT_NE(nullptr, dribbleIntention());
        EXPECT_LT(dribbleIntention()->dashStep(), 5);
    } else {
        EXPECT_EQ(nullptr, bodyCommand());
    }

    // Beyond 30 m from the player nothing counts, not even one on the trap point behind it.
    scene(Vector2D(10.0, 0.0), 90.0, Vector2D(10.5, 0.0), Vector2D(0.0, 0.0),
          { Opp{ Vector2D(10.0, 30.5) }, Opp{ trap5 + Vector2D(31.0, 0.0) } });
    ASSERT_LT(max_dist, 30.0);
    ASSERT_TRUE(drib.doKickTurnsDashes(&agent(), target, 100.0, 1));
    EXPECT_EQ(5, dribbleIntention()->dashStep());
}

TEST_F(DribblePlansTest, TrapKickIsTriedOnlyInTheOpponentHalfWithTwoTurnsAtMost)
{
    struct Case {
        const char* name;
        Vector2D self;
        double body;
        int dashes;  // queued dashes: 5 from the trap kick, 1 from the kick-then-turn plan
    };
    const std::vector<Case> cases = {
        { "opponent half, 90 deg", Vector2D(10.0, 0.0), 90.0, 5 },
        { "own half, 90 deg", Vector2D(-10.0, 0.0), 90.0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Standing, the next turn faces the target: no collision plan.
        scene(c.self, c.body, c.self + Vector2D(0.5, 0.0));
        Body_Dribble2008 drib(c.self + Vector2D(30.0, 0.0), 1.0, 100.0, 3, false);
        ASSERT_TRUE(drib.doKickTurnsDash(&agent(), c.self + Vector2D(30.0, 0.0), 100.0, -90.0));
        ASSERT_NE(nullptr, kick()) << bodyText();
        ASSERT_NE(nullptr, dribbleIntention());
        EXPECT_EQ(1, dribbleIntention()->turnStep());
        EXPECT_EQ(c.dashes, dribbleIntention()->dashStep());
    }
}

TEST_F(DribblePlansTest, KickThenTurnRefusesAPowerOverKickThatWouldKeepTheBallOffThePitch)
{
    // The ball rolls fast the wrong way: no kick can bring it to the keep point, and the
    // relative kick would keep it beyond x = 52 at the goal line; in the middle of the pitch
    // the relative kick is made.
    struct Case {
        const char* name;
        Vector2D self;
        bool acts;
    };
    const std::vector<Case> cases = {
        { "at the goal line", Vector2D(51.7, 0.0), false },
        { "mid pitch", Vector2D(20.0, 0.0), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2D target = c.self + Vector2D(0.8, 20.0);
        scene(c.self, 0.0, c.self + Vector2D(0.5, 0.3), Vector2D(-2.5, 0.0));
        Body_Dribble2008 drib(target, 1.0, 100.0, 3, false);
        const double dir_diff = ((target - c.self).th() - AngleDeg(0.0)).degree();
        EXPECT_EQ(c.acts, drib.doKickTurnsDash(&agent(), target, 100.0, dir_diff));
        EXPECT_EQ(nullptr, intention());
        EXPECT_EQ(c.acts, kick() != nullptr) << bodyText();
    }
}

TEST_F(DribblePlansTest, CollisionKickUpToMaxPowerRefusedBeyondTenPercentMore)
{
    struct Case {
        const char* name;
        Vector2D ball_vel;
        bool kicks;
    };
    // Ball 1.0 ahead: kick rate 0.027 * (1 - 0.25 * 0.615 / 0.7) = 0.02107.
    const std::vector<Case> cases = {
        { "needs 104 power", Vector2D(1.2, 0.0), true },
        { "needs 119 power", Vector2D(1.5, 0.0), false },
        { "needs 57 power", Vector2D(0.2, 0.0), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene(Vector2D(0.0, 0.0), 0.0, Vector2D(1.0, 0.0), c.ball_vel);
        const double needed = (1.0 + c.ball_vel.x) / world().self().kickRate();
        EXPECT_EQ(c.kicks, Body_Dribble2008(Vector2D(0.0, 30.0), 1.0, 100.0, 3, false)
                               .doCollideWithBall(&agent()));
        if (c.kicks) {
            ASSERT_NE(nullptr, kick());
            EXPECT_NEAR(std::min(needed, 100.0), kick()->kickPower(), 1e-3);
            EXPECT_NEAR(180.0, std::fabs(kick()->kickDir()), 1e-3);
        } else {
            EXPECT_EQ(nullptr, bodyCommand());
        }
    }
}

TEST_F(DribblePlansTest, CollisionKickMeetsAMovingPlayerSideOn)
{
    // Facing +y and moving along it, the ball to the right and rolling away: the kick (in
    // the body's frame) brings the ball to where the player is at the end of the cycle.
    scene(Vector2D(0.0, 0.0), 90.0, Vector2D(0.7, 0.2), Vector2D(0.3, 0.1), {},
          Vector2D(0.0, 0.5));
    ASSERT_TRUE(Body_Dribble2008(Vector2D(0.0, 30.0), 1.0, 100.0, 3, false)
                    .doCollideWithBall(&agent()));
    ASSERT_NE(nullptr, kick());
    EXPECT_GT(kick()->kickPower(), 30.0);
    vorn_test::Body player{ Vector2D(0.0, 0.0), Vector2D(0.0, 0.5), 90.0 };
    vorn_test::Body b{ Vector2D(0.7, 0.2), Vector2D(0.3, 0.1) };
    vorn::StaminaModel stamina = world().self().staminaModel();
    vorn_test::apply_command(bodyCommand(), type(), stamina, player, b);
    vorn_test::advance(type(), player, b);
    EXPECT_NEAR(0.0, player.pos.dist(b.pos), 1e-3);
}

TEST_F(DribblePlansTest, CollisionForTurnOnlyWhenTheNextTurnFallsShort)
{
    // Standing, one turn covers 180 deg: no collision is needed for 150 deg.
    scene(Vector2D(0.0, 0.0), 0.0, Vector2D(0.5, 0.0));
    Body_Dribble2008 drib(Vector2D(0.0, 30.0), 1.0, 100.0, 3, false);
    EXPECT_FALSE(drib.doCollideForTurn(&agent(), 150.0, true));
    EXPECT_EQ(nullptr, bodyCommand());

    // Moving at 0.6: after the kick 0.24, a turn covers 180 / 2.2 = 82 deg; 100 deg needs it.
    scene(Vector2D(0.0, 0.0), 0.0, Vector2D(0.5, 0.0), Vector2D(0.0, 0.0), {},
          Vector2D(0.6, 0.0));
    EXPECT_FALSE(drib.doCollideForTurn(&agent(), 70.0, true));
    EXPECT_TRUE(drib.doCollideForTurn(&agent(), 100.0, true));
    ASSERT_NE(nullptr, kick());
    // The kicked ball ends this cycle where the player does.
    vorn_test::Body player{ Vector2D(0.0, 0.0), Vector2D(0.6, 0.0), 0.0 };
    vorn_test::Body b{ Vector2D(0.5, 0.0), Vector2D(0.0, 0.0) };
    vorn::StaminaModel stamina = world().self().staminaModel();
    vorn_test::apply_command(bodyCommand(), type(), stamina, player, b);
    vorn_test::advance(type(), player, b);
    EXPECT_NEAR(0.0, player.pos.dist(b.pos), 1e-3);
}

// --- the dodge -------------------------------------------------------------------------------

TEST_F(DribblePlansTest, AvoidAngleByBodyLineAngleSearchAndSide)
{
    struct Case {
        const char* name;
        Vector2D self;
        double body;
        double target_angle;
        std::vector<Opp> opps;
        double expected;
    };
    const std::vector<Case> cases = {
        { "no opponent: the target direction", Vector2D(0.0, 0.0), 0.0, 30.0, {}, 30.0 },
        // An opponent 2.5 m to the left side: the body line is free.
        { "body line free", Vector2D(40.0, 0.0), 0.0, 0.0, { Opp{ Vector2D(40.0, 2.5) } }, 0.0 },
        // The same at x = 49: the body's sub-target lies beyond 50.7, so the stage ends
        // without the free reverse; +72 is too close in angle to the opponent, -72 is free.
        { "body line out of pitch", Vector2D(49.0, 0.0), 0.0, 0.0,
          { Opp{ Vector2D(49.0, 2.5) } }, -72.0 },
        // The nearest opponent 3.5 m behind: angle search. At y = 0 the positive side first,
        // below y = 0 the negative side.
        { "search at y = 0", Vector2D(0.0, 0.0), 0.0, 0.0, { Opp{ Vector2D(-3.5, 0.0) } }, 36.0 },
        { "search at y < 0", Vector2D(0.0, -0.1), 0.0, 0.0, { Opp{ Vector2D(-3.5, -0.1) } },
          -36.0 },
        // Backwards is refused before x = 30 and allowed beyond.
        { "backward refused", Vector2D(0.0, 0.0), 0.0, 180.0, { Opp{ Vector2D(15.0, 15.0) } },
          -108.0 },
        { "backward allowed beyond 30", Vector2D(35.0, 0.0), 0.0, 180.0,
          { Opp{ Vector2D(50.0, 15.0) } }, -144.0 },
        // A stale opponent on the way is ignored by the search.
        { "stale opponent on the way", Vector2D(0.0, 0.0), 0.0, 0.0,
          { Opp{ Vector2D(-3.5, 0.0) }, Opp{ Vector2D(3.6, 2.6), 0.0, 10 } }, 36.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene(c.self, c.body, c.self + Vector2D(0.5, 0.0), Vector2D(0.0, 0.0), c.opps);
        const AngleDeg angle = Body_Dribble2008(Vector2D(0.0, 0.0), 1.0, 100.0, 3, true)
                                   .getAvoidAngle(&agent(), AngleDeg(c.target_angle));
        EXPECT_NEAR(0.0, (angle - AngleDeg(c.expected)).degree(), 1e-6) << angle.degree();
    }
}

TEST_F(DribblePlansTest, LeastCongestionNeverStepsBackBeforeX30)
{
    // Surrounded at 2.5 m in eight directions, with a crowd ahead: every direction is refused
    // and the least congested grid point is taken. Before x = 30 it lies level or ahead; at
    // x = 36 the grid reaches back to x = 30 and the player leaves backwards.
    struct Case {
        const char* name;
        double x;
        bool backwards;
    };
    const std::vector<Case> cases = {
        { "at x = 0", 0.0, false },
        { "at x = 36", 36.0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2D self(c.x, 0.0);
        std::vector<Opp> opps;
        for (int i = 0; i < 8; ++i) {
            opps.push_back(Opp{ self + polar(2.5, 45.0 * i) });
        }
        for (const Vector2D& d : { Vector2D(5.0, 0.0), Vector2D(6.0, 3.0), Vector2D(6.0, -3.0),
                                   Vector2D(8.0, 6.0), Vector2D(8.0, -6.0) }) {
            opps.push_back(Opp{ self + d });
        }
        scene(self, 0.0, self + Vector2D(0.5, 0.0), Vector2D(0.0, 0.0), opps);
        const AngleDeg angle = Body_Dribble2008(Vector2D(0.0, 0.0), 1.0, 100.0, 3, true)
                                   .getAvoidAngle(&agent(), AngleDeg(0.0));
        if (c.backwards) {
            EXPECT_GT(angle.abs(), 90.0) << angle.degree();
        } else {
            EXPECT_LE(angle.abs(), 90.0) << angle.degree();
        }
    }
}

TEST_F(DribblePlansTest, DodgePlansDashesByTheTouchLine)
{
    // The player faces the avoiding direction with the ball behind-aside, so the dodge kicks
    // and queues its dashes; the number of dashes shows the plan.
    struct Case {
        const char* name;
        Vector2D self;
        double body;
        Vector2D target;
        Opp opp;
        int dashes;
    };
    const std::vector<Case> cases = {
        // Body line 0 is free: sub-target (6, 0) far from the touch lines.
        { "mid pitch", Vector2D(0.0, 0.0), 0.0, Vector2D(20.0, 0.0),
          Opp{ Vector2D(-2.8, 0.0) }, 2 },
        // Body line 90 towards the touch line, 13.5 m away: up to three dashes.
        { "towards a far touch line", Vector2D(0.0, 20.0), 90.0, Vector2D(20.0, 20.0),
          Opp{ Vector2D(0.0, 17.2) }, 3 },
        // Avoiding at 36 deg from y = 30: the line y = 33.5 is 5.95 m away.
        { "touch line within 7 m", Vector2D(0.0, 30.0), 36.0, Vector2D(20.0, 30.0),
          Opp{ Vector2D(0.0, 27.2) }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2D ball = c.self + polar(0.5, c.body + 150.0);
        scene(c.self, c.body, ball, Vector2D(0.0, 0.0), { c.opp });
        Body_Dribble2008 drib(c.target, 1.0, 100.0, 3, true);
        EXPECT_TRUE(drib.doDodge(&agent(), c.target));
        ASSERT_NE(nullptr, kick()) << bodyText();
        ASSERT_NE(nullptr, dribbleIntention());
        EXPECT_EQ(0, dribbleIntention()->turnStep());
        EXPECT_EQ(c.dashes, dribbleIntention()->dashStep());
    }
}

TEST_F(DribblePlansTest, DodgeAlongTheTouchLineKeepsAFiniteSubTarget)
{
    // Avoiding straight along a touch line at y = 33.3 leaves the sub-target 0.3 beyond the
    // 33.0 limit with no y component to shorten it by; nearly straight along it the
    // shortening would throw the sub-target back by hundreds of metres. Both plan a dribble
    // to a point on the pitch (the second holds the ball where it is).
    for (const double target_y : { 33.3, 33.3 + 20.0 * std::tan(0.01 * M_PI / 180.0) }) {
        SCOPED_TRACE(target_y);
        const Vector2D self(0.0, 33.3);
        scene(self, 0.0, self + polar(0.5, 150.0));
        ASSERT_TRUE(world().opponentsFromSelf().empty());
        Body_Dribble2008 drib(Vector2D(20.0, target_y), 1.0, 100.0, 3, true);
        EXPECT_TRUE(drib.doDodge(&agent(), Vector2D(20.0, target_y)));
        ASSERT_NE(nullptr, bodyCommand());
        // Never a turn round towards a sub-target thrown back behind the player.
        if (turn()) {
            EXPECT_LT(std::fabs(turnAngle()), 90.0) << bodyText();
        }
        if (kick()) {
            EXPECT_TRUE(std::isfinite(kick()->kickPower()));
            EXPECT_TRUE(std::isfinite(kick()->kickDir()));
        }
        if (const IntentionDribble2008* q = dribbleIntention()) {
            EXPECT_TRUE(std::isfinite(q->targetPoint().x));
            EXPECT_LE(q->targetPoint().absX(), 52.5);
            EXPECT_LE(q->targetPoint().absY(), 34.0);
        }
    }
}

TEST_F(DribblePlansTest, DodgeKicksTheBallAwayFromAnOpponentAtItOnTheAvoidingSide)
{
    // Opponents 1.2 m ahead and 1.24 m behind-left: body line and angles up to -108 are
    // refused; the opponent behind lies within 90 deg of -108 and within the kickable area
    // + 0.3, so the ball is kicked away at once at 0.5 (the target is off the body axis but
    // within a turn).
    scene(Vector2D(0.0, 0.0), 0.0, Vector2D(0.5, 0.0), Vector2D(0.0, 0.0),
          { Opp{ Vector2D(1.2, 0.0) }, Opp{ Vector2D(-1.2, 0.3) } });
    Body_Dribble2008 drib(Vector2D(20.0, 0.0), 1.0, 100.0, 3, true);
    ASSERT_NEAR(-108.0, drib.getAvoidAngle(&agent(), AngleDeg(0.0)).degree(), 1e-6);

    EXPECT_TRUE(drib.doDodge(&agent(), Vector2D(20.0, 0.0)));
    ASSERT_NE(nullptr, kick()) << bodyText();
    EXPECT_EQ(nullptr, intention());
    const Vector2D vel = ballVelAfterKick();
    const Vector2D aim = polar(2.0, -108.0) - Vector2D(0.5, 0.0);
    EXPECT_NEAR(0.5, vel.r(), 1e-3);
    EXPECT_NEAR(0.0, (vel.th() - aim.th()).degree(), 0.1);
}

TEST_F(DribblePlansTest, AvoidKickSpeedFollowsTheTurnStillNeeded)
{
    // The ball goes 2 m out in the avoiding direction: at 0.7 when that lies along the body
    // line (within 23.5 deg, the kickable area's width seen from 2 m), at 0.5 when the next
    // turn can face it, at 0.3 otherwise.
    struct Case {
        const char* name;
        Vector2D vel;       // the player's
        Vector2D ball_rel;
        double avoid;
        double speed;
    };
    const std::vector<Case> cases = {
        { "along the body", Vector2D(0.0, 0.0), Vector2D(0.5, 0.0), 10.0, 0.7 },
        { "across, standing: one turn", Vector2D(0.0, 0.0), Vector2D(0.5, 0.0), 90.0, 0.5 },
        // moving at 0.8: one turn covers 69 deg; the drift's end sees the target at 101 deg
        { "across, running: beyond a turn", Vector2D(0.8, 0.0), Vector2D(0.6, 0.5), 60.0, 0.3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene(Vector2D(0.0, 0.0), 0.0, c.ball_rel, Vector2D(0.0, 0.0), {}, c.vel);
        EXPECT_TRUE(Body_Dribble2008(Vector2D(20.0, 0.0), 1.0, 100.0, 3, true)
                        .doAvoidKick(&agent(), AngleDeg(c.avoid)));
        ASSERT_NE(nullptr, kick()) << bodyText();
        const Vector2D vel = ballVelAfterKick();
        EXPECT_NEAR(c.speed, vel.r(), 1e-3);
        EXPECT_NEAR(0.0, (vel.th() - (polar(2.0, c.avoid) - c.ball_rel).th()).degree(), 0.1);
    }
}

TEST_F(DribblePlansTest, AvoidKickHoldsTheBallWhenTheKickIsTooStrongOrHitsThePlayer)
{
    struct Case {
        const char* name;
        Vector2D ball_vel;
        double avoid;
    };
    const std::vector<Case> cases = {
        // 0.7 + 2.2 of speed to turn round: above the maximum power
        { "power over", Vector2D(-2.2, 0.0), 10.0 },
        // straight back through the player
        { "through the player", Vector2D(0.0, 0.0), 180.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene(Vector2D(0.0, 0.0), 0.0, Vector2D(0.5, 0.0), c.ball_vel);
        // standing: the hold turns towards the avoiding direction
        vorn::Body_HoldBall2008(true, polar(20.0, c.avoid), Vector2D::INVALIDATED)
            .execute(&agent());
        const std::string hold = bodyText();
        ASSERT_NE("", hold);

        scene(Vector2D(0.0, 0.0), 0.0, Vector2D(0.5, 0.0), c.ball_vel);
        EXPECT_TRUE(Body_Dribble2008(Vector2D(20.0, 0.0), 1.0, 100.0, 3, true)
                        .doAvoidKick(&agent(), AngleDeg(c.avoid)));
        EXPECT_EQ(hold, bodyText());
    }
}

}  // namespace
