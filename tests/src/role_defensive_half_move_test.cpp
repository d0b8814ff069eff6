/*
 * Tests that each defensive-half move issues the same command as the behaviour it should pick.
 * Each case builds a DefenderSetup and records reference commands from library or center-back
 * behaviours on that setup. It then checks that the role's move produces the identical command
 * string, and sometimes which neck action it leaves set. Preconditions on the intercept table are
 * asserted first, so a case fails loudly if the scene stops producing the reach cycles it depends
 * on.
 */
#include <src/role_defensive_half_move.h>

#include <src/bhv_basic_move.h>
#include <src/role_center_back_move.h>

#include "src/defender_scene.h"

#include <vorn/action/body_go_to_point2010.h>
#include <vorn/action/body_intercept2009.h>
#include <vorn/action/neck_turn_to_ball_and_player.h>
#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/common/server_param.h>
#include <vorn/player/intercept_table.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using vorn::ServerParam;
using vorn::Vector2D;
using vorn_test::DefenderSetup;
using vorn_test::player_at;

namespace {

// Each helper returns the command text a reference behaviour issues for a setup, through
// commandOf, so tests compare strings rather than inspect the role's internals.
class DefensiveHalfMoveTest : public vorn_test::DefenderScene {
protected:
    // The trailing go-to arguments are fixed here, so a reference only matches role calls that
    // pass the same values.
    std::string goToOf(const DefenderSetup& setup, const Vector2D& target, double dist_thr,
                       double power)
    {
        return commandOf(setup, [&] {
            vorn::Body_GoToPoint2010(target, dist_thr, power, -1.0, 100, true, 15.0)
                .execute(&agent());
        });
    }

    std::string basicMoveOf(const DefenderSetup& setup)
    {
        return commandOf(setup, [&] { Bhv_BasicMove().execute(&agent()); });
    }

    std::string interceptOf(const DefenderSetup& setup)
    {
        return commandOf(setup, [&] {
            vorn::Body_Intercept2009(true, Vector2D::INVALIDATED).execute(&agent());
        });
    }

    // Returns an empty string when the center back's mark move issues nothing, which the fallback
    // test below relies on.
    std::string markMoveOf(const DefenderSetup& setup, const Vector2D& home)
    {
        return commandOf(setup, [&] { rolecenterbackmove().doMarkMove(&agent(), home); });
    }
};

TEST_F(DefensiveHalfMoveTest, DefensiveMoveBlocksInterceptsOrGoesHome)
{
    const Vector2D home(-20.0, 0.0);
    setHome(home);

    // We are first to a ball rolling across, 12 m from home; facing away from it, every
    // run starts with a turn that shows where it goes.
    DefenderSetup first;
    first.self.pos = Vector2D(-10.0, 0.0);
    first.self.body = 180.0;
    first.ball.pos = Vector2D(-8.0, 0.0);
    first.ball.vel = Vector2D(0.0, 0.8);
    first.mates.push_back(player_at(4, Vector2D(-4.0, 0.0)));

    // Our number 4 gets the ball in 7 cycles, we in 5; an attacker 5 cycles away is two
    // before number 4, one 6 cycles away only one.
    struct Case {
        const char* name;
        double attacker_x;
        bool blocks;
    };
    // The two rows pin the boundary: an attacker two cycles ahead of number 4 makes the move
    // block, and one cycle ahead makes it intercept.
    for (const Case& c : { Case{ "attacker two cycles before our teammate", -3.5, true },
                           Case{ "attacker one cycle before our teammate", -3.0, false } }) {
        SCOPED_TRACE(c.name);
        DefenderSetup s = first;
        s.opps.push_back(player_at(9, Vector2D(c.attacker_x, 3.0)));
        place(s);
        const vorn::InterceptTable& table = world().interceptTable();
        // These asserts guard the scene: if the reach cycles drift, the case would no longer test
        // the boundary it names.
        ASSERT_LT(table.selfReachCycle(), table.teammateReachCycle());
        ASSERT_EQ(c.blocks ? table.teammateReachCycle() - 2 : table.teammateReachCycle() - 1,
                  table.opponentReachCycle());
        // The block reference runs to the ball's current spot at max power with a 0.5 m threshold.
        const std::string block = goToOf(s, s.ball.pos, 0.5, ServerParam::i().maxPower());
        const std::string intercept = interceptOf(s);
        // Without distinct references, the expectation below could not tell blocking from
        // intercepting.
        ASSERT_NE(block, intercept);
        EXPECT_EQ(c.blocks ? block : intercept,
                  commandOf(s, [&] { roledefensivehalfmove().doDefensiveMove(&agent()); }));
        EXPECT_TRUE(neckIs<vorn::Neck_TurnToBallOrScan>());
    }
    {
        SCOPED_TRACE("first to a ball far from home: go home instead of chasing it");
        DefenderSetup s = first;
        s.self.pos = Vector2D(-5.0, 0.0);
        s.ball.pos = Vector2D(-3.0, 0.0);
        s.ball.vel = Vector2D();
        s.mates.clear();
        // Here we are 2 m from the ball, so thr is 0.2 and the reference uses the 0.5 m floor;
        // home is 15 m away.
        const double thr = 0.1 * s.self.pos.dist(s.ball.pos);
        const std::string go_home
            = goToOf(s, home, std::max(0.5, thr), ServerParam::i().maxPower());
        ASSERT_NE(go_home, basicMoveOf(s));
        EXPECT_EQ(go_home,
                  commandOf(s, [&] { roledefensivehalfmove().doDefensiveMove(&agent()); }));
    }
    {
        // From (-10, 0) the still ball at (0, 10) is about 14.14 m away, so the go-home threshold
        // is 1.414 m. Number 4 now stands beside the ball.
        SCOPED_TRACE("the ball far from home: go home at full power");
        DefenderSetup s = first;
        s.ball.pos = Vector2D(0.0, 10.0);
        s.ball.vel = Vector2D();
        s.mates[0].pos = Vector2D(1.0, 10.0);
        const double thr = 0.1 * s.self.pos.dist(s.ball.pos);
        const std::string go_home = goToOf(s, home, thr, ServerParam::i().maxPower());
        // Guards against both sides issuing nothing, which would make the equality meaningless.
        ASSERT_NE("", go_home);
        EXPECT_EQ(go_home,
                  commandOf(s, [&] { roledefensivehalfmove().doDefensiveMove(&agent()); }));
        EXPECT_TRUE(neckIs<vorn::Neck_TurnToBallOrScan>());
    }
    {
        // Standing exactly on home with the ball far away, the move defers to the basic move.
        SCOPED_TRACE("at home: the basic move");
        DefenderSetup s = first;
        s.self.pos = home;
        s.ball.pos = Vector2D(0.0, 10.0);
        s.ball.vel = Vector2D();
        s.mates[0].pos = Vector2D(1.0, 10.0);
        const std::string basic = basicMoveOf(s);
        ASSERT_NE("", basic);
        EXPECT_EQ(basic, commandOf(s, [&] { roledefensivehalfmove().doDefensiveMove(&agent()); }));
    }
}

TEST_F(DefensiveHalfMoveTest, DribbleBlockMoveInterceptsWhenFirstElseGoesHomeSavingStamina)
{
    const Vector2D home(-20.0, 0.0);
    setHome(home);
    {
        // The ball is 3.6 m from us and the only attacker is far away, so we are first and the
        // move intercepts.
        SCOPED_TRACE("first to the ball: intercept");
        DefenderSetup s;
        s.self.pos = Vector2D(-10.0, 0.0);
        s.ball.pos = Vector2D(-7.0, 2.0);
        s.opps.push_back(player_at(9, Vector2D(0.0, 5.0)));
        const std::string intercept = interceptOf(s);
        ASSERT_NE("", intercept);
        EXPECT_EQ(intercept,
                  commandOf(s, [&] { roledefensivehalfmove().doDribbleBlockMove(&agent()); }));
        EXPECT_TRUE(neckIs<vorn::Neck_TurnToBallOrScan>());
    }
    {
        SCOPED_TRACE("an attacker first, our stamina low: home at the saving power");
        // Below half stamina with the ball 20 m ahead: stamina_inc_max x recovery - 20.
        DefenderSetup s;
        s.self.pos = Vector2D(-10.0, 0.0);
        s.self.body = 180.0;  // facing home: a dash
        s.self.stamina = 0.45 * ServerParam::i().staminaMax();
        s.ball.pos = Vector2D(10.0, 0.0);
        s.opps.push_back(player_at(9, s.ball.pos + Vector2D(0.6, 0.0)));
        place(s);
        // The reference power is built from this value, so a player type with another
        // staminaIncMax would break the case.
        ASSERT_DOUBLE_EQ(45.0, world().self().playerType().staminaIncMax());
        const std::string go_home = goToOf(s, home, 2.0, 45.0 - 20.0);
        // The reference must be a dash, or its power would not show in the command.
        ASSERT_NE(nullptr, dash());
        EXPECT_EQ(go_home,
                  commandOf(s, [&] { roledefensivehalfmove().doDribbleBlockMove(&agent()); }));
        // the saving mode ends with stamina back above 85 %
        s.self.stamina = 0.9 * ServerParam::i().staminaMax();
        // This check follows the saving-mode call above. With stamina at 90 %, above the 85 %
        // exit, the dash power is back at max.
        place(s);
        EXPECT_DOUBLE_EQ(ServerParam::i().maxDashPower(),
                         rolecenterbackmove().get_dash_power(&agent(), Vector2D()));
    }
}

TEST_F(DefensiveHalfMoveTest, DangerAreaMoveMarksAttacksOrWinsTheBall)
{
    {
        // The ball at (-40, 8) is held by attacker 9, 0.6 m upfield, while attacker 10 stands near
        // us. The move marks using the center back's mark move.
        SCOPED_TRACE("the attackers get the ball wide of the goal mouth: mark");
        const Vector2D home(-42.0, 0.0);
        setHome(home);
        DefenderSetup s;
        s.self.pos = Vector2D(-42.0, 3.0);
        s.ball.pos = Vector2D(-40.0, 8.0);
        s.opps.push_back(player_at(9, Vector2D(-39.4, 8.0)));
        s.opps.push_back(player_at(10, Vector2D(-41.0, 1.0)));
        const std::string mark = markMoveOf(s, home);
        ASSERT_NE("", mark);
        EXPECT_EQ(mark,
                  commandOf(s, [&] { roledefensivehalfmove().doDangerAreaMove(&agent()); }));
    }
    {
        // Number 4 is 1.5 m from the ball while we are about 7.6 m away, so it reaches the ball at
        // least three cycles before us.
        SCOPED_TRACE("a teammate three cycles before us: mark");
        const Vector2D home(-44.0, 0.0);
        setHome(home);
        DefenderSetup s;
        s.self.pos = Vector2D(-47.0, -1.0);
        s.ball.pos = Vector2D(-40.0, 2.0);
        s.mates.push_back(player_at(4, Vector2D(-38.5, 2.0)));
        s.opps.push_back(player_at(10, Vector2D(-44.0, 1.0)));
        place(s);
        const vorn::InterceptTable& table = world().interceptTable();
        ASSERT_LT(table.teammateReachCycle(), table.selfReachCycle() - 2);
        const std::string mark = markMoveOf(s, home);
        ASSERT_NE(mark, basicMoveOf(s));
        EXPECT_EQ(mark,
                  commandOf(s, [&] { roledefensivehalfmove().doDangerAreaMove(&agent()); }));
    }
    {
        // We stand about 1.58 m from the ball, facing it. The holder is 0.6 m beyond the ball.
        SCOPED_TRACE("a holder in the goal mouth just ahead of us: run at the ball");
        const Vector2D home(-42.0, 0.0);
        setHome(home);
        DefenderSetup s;
        s.self.pos = Vector2D(-42.0, 0.0);
        s.ball.pos = Vector2D(-41.5, 1.5);
        s.self.body = (s.ball.pos - s.self.pos).th().degree();  // a dash
        s.opps.push_back(player_at(9, Vector2D(-40.9, 1.5)));
        place(s);
        // Keeping the tackle chance under 0.85 rules out a tackle, so the run at the ball is what
        // gets compared.
        ASSERT_LT(world().self().tackleProbability(), 0.85);
        const std::string run = goToOf(s, s.ball.pos, 0.1, ServerParam::i().maxDashPower());
        ASSERT_NE(nullptr, dash());
        EXPECT_EQ(run, commandOf(s, [&] { roledefensivehalfmove().doDangerAreaMove(&agent()); }));
        // The run leaves the neck turning to the ball and a player, unlike the other cases, which
        // use ball-or-scan.
        EXPECT_TRUE(neckIs<vorn::Neck_TurnToBallAndPlayer>());
    }
    {
        // Facing away we get the ball in 3 cycles; a teammate 1.5 m beyond the ball in 1
        // (not 3 before us: we still run), one 1.0 m beyond it in 0 (3 before us: mark).
        // Home 2 m behind us: marking here ends in the basic move's walk home.
        const Vector2D home(-44.0, 0.0);
        setHome(home);
        struct Case {
            const char* name;
            double mate_dist;
            bool marks;
        };
        for (const Case& c : { Case{ "teammate two cycles before us", 1.5, false },
                               Case{ "teammate three cycles before us", 1.0, true } }) {
            SCOPED_TRACE(c.name);
            DefenderSetup s;
            s.self.pos = Vector2D(-42.0, 0.0);
            s.self.body = 180.0;
            s.ball.pos = Vector2D(-41.5, 1.5);
            s.mates.push_back(player_at(4, s.ball.pos + Vector2D(c.mate_dist, 0.0)));
            s.opps.push_back(player_at(9, Vector2D(-40.9, 1.5)));
            place(s);
            const vorn::InterceptTable& table = world().interceptTable();
            // The gap between our reach and the teammate's is the switch: 2 keeps the run and 3
            // selects marking.
            ASSERT_EQ(c.marks ? 3 : 2,
                      table.selfReachCycle() - table.teammateReachCycle());
            const std::string run
                = goToOf(s, s.ball.pos, 0.1, ServerParam::i().maxDashPower());
            const std::string mark = markMoveOf(s, home);
            ASSERT_NE(run, mark);
            EXPECT_EQ(c.marks ? mark : run,
                      commandOf(s, [&] { roledefensivehalfmove().doDangerAreaMove(&agent()); }));
        }
    }
    {
        // With no players at all and the still ball about 2.2 m away, we are first, and the move
        // intercepts rather than marking or going home.
        SCOPED_TRACE("first to a loose ball near home: win it");
        const Vector2D home(-41.0, 2.0);
        setHome(home);
        DefenderSetup s;
        s.self.pos = Vector2D(-41.0, 3.0);
        s.self.body = 60.0;
        s.ball.pos = Vector2D(-40.0, 5.0);
        const std::string intercept = interceptOf(s);
        ASSERT_NE("", intercept);
        EXPECT_EQ(intercept,
                  commandOf(s, [&] { roledefensivehalfmove().doDangerAreaMove(&agent()); }));
    }
}

// The loose ball sits between cases already covered: the teammate is at most two cycles before us,
// and no attacker is before the teammate.
TEST_F(DefensiveHalfMoveTest, DangerAreaMoveFallsBackToTheBasicMoveOnlyWhenMarkingDidNothing)
{
    // A teammate slightly before us at a loose ball in the goal mouth; an attacker near home.
    const Vector2D home(-44.0, 0.0);
    setHome(home);
    DefenderSetup s;
    s.self.pos = Vector2D(-41.5, 2.5);
    s.ball.pos = Vector2D(-38.0, 5.0);
    s.mates.push_back(player_at(4, Vector2D(-36.0, 7.0)));
    s.opps.push_back(player_at(9, Vector2D(-42.0, 3.5)));
    place(s);
    const vorn::InterceptTable& table = world().interceptTable();
    // These three asserts place the scene in that middle band, so neither the run nor the
    // teammate-first marking rule applies.
    ASSERT_LE(table.teammateReachCycle(), table.selfReachCycle());
    ASSERT_GE(table.teammateReachCycle(), table.selfReachCycle() - 2);
    ASSERT_LE(table.teammateReachCycle(), table.opponentReachCycle());
    {
        SCOPED_TRACE("marking acts: its command stays");
        const std::string mark = markMoveOf(s, home);
        ASSERT_NE(mark, basicMoveOf(s));
        EXPECT_EQ(mark,
                  commandOf(s, [&] { roledefensivehalfmove().doDangerAreaMove(&agent()); }));
    }
    {
        // Everything shifts 4 m upfield, putting the ball at x -34. The attacker is then set to
        // (-39.5, 3.5), with a second teammate 0.5 m from it.
        SCOPED_TRACE("a second teammate covers the attacker outside the Danger area: basic move");
        DefenderSetup cover = s;
        for (vorn_test::PlayerState* p : { &cover.mates[0], &cover.opps[0] }) {
            p->pos.x += 4.0;  // the ball at x -34: the Stopper area
        }
        cover.self.pos.x += 4.0;
        cover.ball.pos.x += 4.0;
        cover.opps[0].pos.x = -39.5;
        cover.mates.push_back(player_at(5, Vector2D(-39.0, 3.5)));
        // Marking must issue nothing here; only then does the move fall back to the basic move.
        ASSERT_EQ("", markMoveOf(cover, home));
        const std::string basic = basicMoveOf(cover);
        ASSERT_NE("", basic);
        EXPECT_EQ(basic,
                  commandOf(cover, [&] { roledefensivehalfmove().doDangerAreaMove(&agent()); }));
    }
}

// With the ball far upfield at (-20, 10) and an attacker near home, the cross block marks around
// home instead of running the basic move.
TEST_F(DefensiveHalfMoveTest, CrossBlockMoveMarksFromHome)
{
    const Vector2D home(-44.0, 0.0);
    setHome(home);
    DefenderSetup s;
    s.self.pos = Vector2D(-44.0, -1.0);
    s.ball.pos = Vector2D(-20.0, 10.0);
    s.mates.push_back(player_at(4, Vector2D(-22.0, 10.0)));
    s.opps.push_back(player_at(9, Vector2D(-42.0, 3.0)));
    const std::string mark = markMoveOf(s, home);
    ASSERT_NE(mark, basicMoveOf(s));
    EXPECT_EQ(mark, commandOf(s, [&] { roledefensivehalfmove().doCrossBlockMove(&agent()); }));
}

}  // namespace
