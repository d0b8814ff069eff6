/*
 * Tests of the center back's move behaviour. Each check lays a DefenderSetup through the
 * DefenderScene fixture, runs a role method, and compares the command string it sends with the
 * string a reference action sends on the same freshly laid setup. The reference actions are a
 * go-to-point, a turn, an intercept, the basic move or a tackle. Where the choice of neck matters
 * it is checked with neckIs. Most cases sit in a table, and SCOPED_TRACE names the failing row.
 */
#include <src/role_center_back_move.h>

#include <src/bhv_basic_move.h>
#include <src/bhv_danger_area_tackle.h>
#include <src/role_center_back.h>

#include "src/defender_scene.h"

#include <vorn/action/bhv_go_to_point_look_ball.h>
#include <vorn/action/body_go_to_point2010.h>
#include <vorn/action/body_intercept2009.h>
#include <vorn/action/body_turn_to_angle.h>
#include <vorn/action/neck_turn_to_ball.h>
#include <vorn/action/neck_turn_to_ball_and_player.h>
#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/action/neck_turn_to_point.h>
#include <vorn/common/server_param.h>
#include <vorn/player/intercept_table.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using vorn::ServerParam;
using vorn::Vector2D;
using vorn_test::DefenderSetup;
using vorn_test::NoNeckSet;
using vorn_test::player_at;

namespace {

// Home position set by SetUp before every test, and the default home passed to doMarkMove. The
// attacker in marking_setup stands about 3.6 m from it.
const Vector2D HOME(-44.0, 0.0);

// An attacker (number 9) at (-42, 3) near our home (-44, 0); the ball far away upfield at
// (-20, 10) with our number 4 two metres from it, so that the ball is not ours to chase.
DefenderSetup marking_setup(const Vector2D& self_pos)
{
    DefenderSetup s;
    s.self.pos = self_pos;
    s.ball.pos = Vector2D(-20.0, 10.0);
    s.mates.push_back(player_at(4, Vector2D(-22.0, 10.0)));
    s.opps.push_back(player_at(9, Vector2D(-42.0, 3.0)));
    return s;
}

// Each helper lays the setup again through commandOf and returns what the given action sent. So a
// reference and the role method never see state left by each other's commands.
class CenterBackMoveTest : public vorn_test::DefenderScene {
protected:
    void SetUp() override
    {
        DefenderScene::SetUp();
        setHome(HOME);
    }

    std::string markMoveOf(const DefenderSetup& setup, const Vector2D& home = HOME)
    {
        return commandOf(setup, [&] { rolecenterbackmove().doMarkMove(&agent(), home); });
    }

    // Reference for any run to a point. Tests pass the threshold and power they expect the role to
    // pick, so equal strings also confirm those two values.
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

    // Reference for chasing the ball. Cases that expect an intercept first assert the self reach
    // cycle, so the role's ball-winning branch is the one taken.
    std::string interceptOf(const DefenderSetup& setup)
    {
        return commandOf(setup, [&] {
            vorn::Body_Intercept2009(true, Vector2D::INVALIDATED).execute(&agent());
        });
    }
};

TEST_F(CenterBackMoveTest, MarksGoalSideOfTheAttackerOnTheBallLine)
{
    // Mark point: 0.7 goal-side of the attacker on its line to the ball,
    // (-42.7, 3 - 0.7 * 7 / 22). The ball is 23.8 from it: 60 % power.
    const Vector2D mark(-42.7, 3.0 - 0.7 * 7.0 / 22.0);
    // 60 rather than full power because the ball is far, 23.8 m, from the mark point. The
    // ball-near case in MarkDashPowerByHowFarAheadTheMarkPointIs gets 100.
    const double power = 60.0;

    {
        SCOPED_TRACE("more than 3 m away: go to the point");
        const DefenderSetup s = marking_setup(Vector2D(-44.0, -1.0));
        // Threshold is 5 % of the distance to the ball: from (-44, -1) to (-20, 10) that is 0.05 ×
        // 26.4 ≈ 1.32. The player is about 3.99 m from the mark point, beyond 3 m.
        const double thr = 0.05 * Vector2D(-44.0, -1.0).dist(Vector2D(-20.0, 10.0));
        const std::string reference = goToOf(s, mark, thr, power);
        ASSERT_NE("", reference);
        EXPECT_EQ(reference, markMoveOf(s));
        // the ball is far: look at it
        EXPECT_TRUE(neckIs<vorn::Neck_TurnToBall>());
    }
    {
        SCOPED_TRACE("within 3 m: go while watching the ball");
        // About 1.95 m from the mark point (dx 0.8, dy 1.78), inside 3 m. The threshold becomes
        // 0.05 × 25.2 ≈ 1.26.
        const DefenderSetup s = marking_setup(Vector2D(-43.5, 1.0));
        const double thr = 0.05 * Vector2D(-43.5, 1.0).dist(Vector2D(-20.0, 10.0));
        const std::string reference = commandOf(s, [&] {
            vorn::Bhv_GoToPointLookBall(mark, thr, power, 0.7).execute(&agent());
        });
        ASSERT_NE("", reference);
        EXPECT_EQ(reference, markMoveOf(s));
        // a known attacker: the ball or a scan
        EXPECT_TRUE(neckIs<vorn::Neck_TurnToBallOrScan>());
    }
    {
        SCOPED_TRACE("within 3 m of an attacker of unknown number: look at it");
        DefenderSetup s = marking_setup(Vector2D(-43.5, 1.0));
        // Unum -1 for the attacker. Only the neck is checked, so no reference command is built
        // here.
        s.opps[0].unum = -1;
        markMoveOf(s);
        EXPECT_TRUE(neckIs<vorn::Neck_TurnToPoint>());
    }
    {
        SCOPED_TRACE("on the point: face the ball's side");
        // 0.1 m from the mark point, well inside the threshold, so no dash is expected. Only the
        // turn to body angle 180 must match.
        const DefenderSetup s = marking_setup(mark + Vector2D(-0.1, 0.0));
        const std::string reference
            = commandOf(s, [&] { vorn::Body_TurnToAngle(180.0).execute(&agent()); });
        EXPECT_EQ(reference, markMoveOf(s));
    }
}

// Mark point worked through: the line from the attacker (-42, 3) to the ball (-50, 10) runs (-8,
// 7), giving y = 3 + 0.7 × 7 / 8. The player at (-42.9, 3.6) is 0.2 m from it.
TEST_F(CenterBackMoveTest, OnTheMarkPointFacesUpfieldWhenTheBallIsBehind)
{
    // The ball at (-50, 10) behind the player: the mark point is (-42.7, 3.6125).
    DefenderSetup s = marking_setup(Vector2D(-42.9, 3.6));
    s.ball.pos = Vector2D(-50.0, 10.0);
    s.mates[0].pos = Vector2D(-48.0, 10.0);
    const std::string facing_up
        = commandOf(s, [&] { vorn::Body_TurnToAngle(0.0).execute(&agent()); });
    const std::string facing_back
        = commandOf(s, [&] { vorn::Body_TurnToAngle(180.0).execute(&agent()); });
    // Without this the check could pass whichever angle the role turned to.
    ASSERT_NE(facing_up, facing_back);
    EXPECT_EQ(facing_up, markMoveOf(s));
}

TEST_F(CenterBackMoveTest, MarkDashPowerByHowFarAheadTheMarkPointIs)
{
    struct Case {
        const char* name;
        Vector2D self;
        Vector2D attacker;
        Vector2D attacker_vel;
        Vector2D ball;
        Vector2D mark;
        // The expected mark point also moves with the attacker's velocity. In the 11 m row the
        // attacker is taken at (-40, 3) + (6, 0) = (-34, 3), whose line to the ball (14, 7) gives
        // y = 3 - 0.35 at x -34.7.
        double power;  //!< negative: stamina_inc_max x recovery
    };
    const Vector2D far_ball(-20.0, 10.0);
    for (const Case& c : {
             Case{ "ball near the mark point", Vector2D(-44.0, -1.0), Vector2D(-42.0, 3.0),
                   Vector2D(), Vector2D(-28.0, 5.0), Vector2D(-42.7, 3.0 - 0.1), 100.0 },
             Case{ "ball far from the mark point", Vector2D(-44.0, -1.0), Vector2D(-42.0, 3.0),
                   Vector2D(), far_ball, Vector2D(-42.7, 3.0 - 0.7 * 7.0 / 22.0), 60.0 },
             Case{ "11 m ahead", Vector2D(-46.0, 0.0), Vector2D(-40.0, 3.0), Vector2D(6.0, 0.0),
                   far_ball, Vector2D(-34.7, 3.0 - 0.7 * 7.0 / 14.0), 70.0 },
             Case{ "21 m ahead", Vector2D(-46.0, 0.0), Vector2D(-40.0, 3.0),
                   Vector2D(16.0, 0.0), far_ball, Vector2D(-24.7, 3.0 - 0.7 * 7.0 / 4.0),
                   -1.0 },
         }) {
        SCOPED_TRACE(c.name);
        DefenderSetup s = marking_setup(c.self);
        // Recovery 0.8 makes the negative-power row expect 45 × 0.8 = 36.
        s.self.recovery = 0.8;
        // Facing the point so that the first command is a dash and its power can be read back.
        s.self.body = (c.mark - c.self).th().degree();  // facing the point: a dash
        s.ball.pos = c.ball;
        // A teammate 2 m goal-side of the ball in every row keeps the ball from being ours to
        // chase.
        s.mates[0].pos = c.ball + Vector2D(-2.0, 0.0);
        s.opps[0].pos = c.attacker;
        s.opps[0].vel = c.attacker_vel;
        const double power = c.power > 0.0 ? c.power : 45.0 * 0.8;
        // The expected 36 rests on staminaIncMax being 45 for this player type, so it is checked
        // on the laid scene.
        if (c.power < 0.0) {
            place(s);
            ASSERT_DOUBLE_EQ(45.0, world().self().playerType().staminaIncMax());
        }
        const double thr = 0.05 * c.self.dist(c.ball);
        const std::string reference = goToOf(s, c.mark, thr, power);
        // Checked after the reference too: without a dash in the reference, the later power check
        // would have nothing to match.
        ASSERT_NE(nullptr, dash());
        EXPECT_EQ(reference, markMoveOf(s));
        ASSERT_NE(nullptr, dash());
        EXPECT_NEAR(power, dash()->dashPower(), 1e-6);
    }
}

// Every row expects exactly what Bhv_BasicMove sends. In the second row the attacker is sqrt(2² +
// 8²) ≈ 8.25 m away. In the third, the ball lies 1.5 m from the attacker.
TEST_F(CenterBackMoveTest, LeavesTheAttackerAloneWhenItIsNotOneToMark)
{
    struct Case {
        const char* name;
        Vector2D self;
        Vector2D attacker;
        Vector2D ball;
        int attacker_count;
    };
    for (const Case& c : {
             Case{ "attacker upfield of x -39", Vector2D(-43.0, 1.0), Vector2D(-38.0, 3.0),
                   Vector2D(-20.0, 10.0), 0 },
             Case{ "attacker more than 7 m away", Vector2D(-44.0, -5.0), Vector2D(-42.0, 3.0),
                   Vector2D(-20.0, 10.0), 0 },
             Case{ "attacker 1.5 m from the ball holds it", Vector2D(-44.0, -1.0),
                   Vector2D(-41.0, 5.0), Vector2D(-41.0, 6.5), 0 },
             Case{ "attacker not seen for 2 cycles", Vector2D(-44.0, -1.0), Vector2D(-42.0, 3.0),
                   Vector2D(-20.0, 10.0), 2 },
         }) {
        SCOPED_TRACE(c.name);
        DefenderSetup s = marking_setup(c.self);
        s.ball.pos = c.ball;
        s.mates.clear();
        // Only the far-ball rows get a teammate near the ball. In the holding row no teammate
        // stands near the ball at (-41, 6.5).
        if (c.ball.x > -30.0) {
            s.mates.push_back(player_at(4, c.ball + Vector2D(-2.0, 0.0)));
        }
        s.opps[0].pos = c.attacker;
        s.opps[0].pos_count = c.attacker_count;
        const std::string reference = basicMoveOf(s);
        ASSERT_NE("", reference);
        EXPECT_EQ(reference, markMoveOf(s));
    }
}

// Teammate 5 stands 1 m from the attacker, nearer than the player at about 4.5 m. In midfield
// nothing is sent and no neck is set.
TEST_F(CenterBackMoveTest, ATeammateNearerToTheAttackerIsCoveredOnlyInTheDangerArea)
{
    {
        SCOPED_TRACE("ball in midfield: nothing");
        DefenderSetup s = marking_setup(Vector2D(-44.0, -1.0));
        s.mates.push_back(player_at(5, Vector2D(-41.0, 3.0)));
        EXPECT_EQ("", markMoveOf(s));
        EXPECT_TRUE(neckIs<NoNeckSet>());
    }
    struct Case {
        const char* name;
        double ball_y;
        // Traced for the first row: from (-41, 3) towards (-52, -7) the line runs (-11, -10). At x
        // -44, 3 m along x, y = 3 - 3 × 10 / 11 ≈ 0.27. The second row runs (-11, 4), giving y ≈
        // 4.09.
        Vector2D cover;  //!< on the line from the teammate at (-41, 3) to the far post, x -44
    };
    for (const Case& c : {
             Case{ "ball on the right: cover towards (-52, -7)", 14.0,
                   Vector2D(-44.0, 3.0 - 3.0 * 10.0 / 11.0) },
             Case{ "ball on the left: cover towards (-52, 7)", -14.0,
                   Vector2D(-44.0, 3.0 + 3.0 * 4.0 / 11.0) },
         }) {
        SCOPED_TRACE(c.name);
        DefenderSetup s = marking_setup(Vector2D(-42.5, -3.0));
        s.ball.pos = Vector2D(-38.0, c.ball_y);
        // Teammate 4 sits on the ball's side, 2 m upfield of it, and the ball stays at x -38.
        s.mates[0].pos = Vector2D(-38.0, c.ball_y > 0.0 ? 12.0 : -12.0);
        s.mates.push_back(player_at(5, Vector2D(-41.0, 3.0)));
        // Cover runs are checked at max dash power with a 0.1 threshold.
        const std::string reference = goToOf(s, c.cover, 0.1, ServerParam::i().maxDashPower());
        ASSERT_NE("", reference);
        EXPECT_EQ(reference, markMoveOf(s));
        EXPECT_TRUE(neckIs<NoNeckSet>());
    }
}

TEST_F(CenterBackMoveTest, InterceptsABallThatIsOursBeforeMarking)
{
    // The ball 3 m away and nobody else near it.
    DefenderSetup s = marking_setup(Vector2D(-44.0, -1.0));
    s.ball.pos = Vector2D(-30.0, -1.0);
    s.mates.clear();
    // The ball is 3 m straight ahead and nobody else is near it, so the reach assertion below
    // holds before the role is compared with an intercept.
    s.self.pos = Vector2D(-33.0, -1.0);
    s.opps[0].pos = Vector2D(-38.0, 2.0);
    place(s);
    ASSERT_LE(world().interceptTable().selfReachCycle(), 3);
    const std::string reference = interceptOf(s);
    ASSERT_NE("", reference);
    EXPECT_EQ(reference, markMoveOf(s));
    EXPECT_TRUE(neckIs<vorn::Neck_TurnToBallOrScan>());
}

class CenterBackGetballTest : public CenterBackMoveTest {
protected:
    // Captures both Getball's result and the command it sent, since a refusal must also send
    // nothing.
    bool getball(const DefenderSetup& setup, const Vector2D& home, std::string* command)
    {
        bool result = false;
        *command = commandOf(setup, [&] { result = rolecenterbackmove().Getball(&agent(), home); });
        return result;
    }
};

TEST_F(CenterBackGetballTest, RefusesOutsideTheBoxInFrontOfOurGoal)
{
    struct Case {
        const char* name;
        Vector2D self;
        Vector2D ball;
        Vector2D home;
        bool mate_holds;
    };
    // Worked rows: ball x -35 is upfield of -36. The ball (-40, 8) is sqrt(1 + 36) ≈ 6.1 m from
    // home (-41, 2). A |y| of 9.5 exceeds 9. A teammate 0.5 m from the ball holds it.
    for (const Case& c : {
             Case{ "ball upfield of x -36", Vector2D(-36.0, 1.0), Vector2D(-35.0, 2.0),
                   Vector2D(-36.0, 2.0), false },
             Case{ "ball more than 5 m from home", Vector2D(-41.0, 6.0), Vector2D(-40.0, 8.0),
                   Vector2D(-41.0, 2.0), false },
             Case{ "ball wide of |y| 9", Vector2D(-41.0, 8.0), Vector2D(-40.0, 9.5),
                   Vector2D(-41.0, 8.0), false },
             Case{ "a teammate holds the ball", Vector2D(-41.0, 3.0), Vector2D(-40.0, 5.0),
                   Vector2D(-41.0, 2.0), true },
         }) {
        SCOPED_TRACE(c.name);
        DefenderSetup s;
        s.self.pos = c.self;
        s.ball.pos = c.ball;
        if (c.mate_holds) {
            s.mates.push_back(player_at(4, c.ball + Vector2D(0.5, 0.0)));
        }
        std::string command;
        EXPECT_FALSE(getball(s, c.home, &command));
        EXPECT_EQ("", command);
    }
}

// Here the ball passes every refusal: x -40, about 3.2 m from home, |y| 5.
TEST_F(CenterBackGetballTest, InterceptsALooseBallNearHome)
{
    DefenderSetup s;
    s.self.pos = Vector2D(-41.0, 3.0);
    // The ball's direction from (-41, 3) is (1, 2), about 63 degrees.
    s.self.body = 60.0;  // about facing the ball
    s.ball.pos = Vector2D(-40.0, 5.0);
    place(s);
    ASSERT_LE(world().interceptTable().selfReachCycle(), 2);
    const std::string reference = interceptOf(s);
    std::string command;
    EXPECT_TRUE(getball(s, Vector2D(-41.0, 2.0), &command));
    EXPECT_EQ(reference, command);
    EXPECT_TRUE(neckIs<vorn::Neck_TurnToBallOrScan>());
}

TEST_F(CenterBackGetballTest, RunsAtAHolderJustAheadInLine)
{
    struct Case {
        const char* name;
        double holder_y;
        Vector2D holder_vel;
        bool acts;
        // The run's expected target, compared with a full-power go-to-point with a 0.1 threshold.
        Vector2D target;
    };
    for (const Case& c : {
             Case{ "in line", 0.3, Vector2D(), true, Vector2D(-39.5, 0.3) },
             Case{ "in line, coming back", 0.3, Vector2D(-0.3, 0.0), true,
                   Vector2D(-40.0, 0.3) },
             Case{ "beside the line", 1.5, Vector2D(), false, Vector2D() },
         }) {
        SCOPED_TRACE(c.name);
        // The holder 2.7 m ahead: out of tackle reach. Facing across, the run starts with a
        // turn that shows the target.
        DefenderSetup s;
        s.self.pos = Vector2D(-42.0, 0.0);
        s.self.body = 90.0;
        s.ball.pos = Vector2D(-39.9, c.holder_y);
        // Holder 0.6 m beyond the ball at the same y. A y of 1.5 puts both off the player's line y
        // 0.
        s.opps.push_back(player_at(9, Vector2D(-39.3, c.holder_y), c.holder_vel));
        std::string command;
        EXPECT_EQ(c.acts, getball(s, Vector2D(-41.0, 0.0), &command));
        if (c.acts) {
            EXPECT_TRUE(neckIs<vorn::Neck_TurnToBallAndPlayer>());
            EXPECT_EQ(goToOf(s, c.target, 0.1, ServerParam::i().maxPower()), command);
        } else {
            EXPECT_EQ("", command);
        }
    }
}

// Ball 1 m ahead, holder 0.6 m beyond it. Getball is expected to send a tackle rather than a run.
TEST_F(CenterBackGetballTest, TacklesAHolderWithinReachFirst)
{
    DefenderSetup s;
    s.self.pos = Vector2D(-41.0, 0.0);
    s.ball.pos = Vector2D(-40.0, 0.0);
    s.opps.push_back(player_at(9, Vector2D(-39.4, 0.0)));
    std::string command;
    EXPECT_TRUE(getball(s, Vector2D(-41.0, 0.0), &command));
    EXPECT_NE(nullptr, tackle());
}

TEST_F(CenterBackMoveTest, DashPowerSavesStaminaBetweenHalfAndEightyFivePercent)
{
    const double max = ServerParam::i().staminaMax();
    // The saving power is stamina_inc_max × recovery = 45 × 0.8 = 36. The steps subtract 20 when
    // the ball is 25 m ahead and 10 when it is 15 m ahead.
    const double saving = 45.0 * 0.8;
    struct Step {
        const char* name;
        double stamina;  //!< fraction of stamina_max
        double self_x;
        double ball_x;
        double power;
    };
    // Our goalie at (-47, 0) and a teammate at (-45, 0): the defence line is the second
    // lowest x of ours.
    for (const Step& c : {
             Step{ "fresh", 0.9, -20.0, -10.0, 100.0 },
             Step{ "60 % without saving before", 0.6, -20.0, -10.0, 100.0 },
             Step{ "below half: saving, ball 25 m ahead", 0.45, -20.0, 5.0, saving - 20.0 },
             Step{ "60 %: still saving, ball 15 m ahead", 0.6, -20.0, -5.0, saving - 10.0 },
             Step{ "ball 7 m ahead", 0.6, -20.0, -13.0, 70.0 },
             Step{ "ball 4 m ahead", 0.6, -20.0, -16.0, 100.0 },
             Step{ "behind our defence line", 0.6, -48.0, -10.0, saving },
             Step{ "80 %: still saving", 0.8, -20.0, 5.0, saving - 20.0 },
             Step{ "above 85 %: no more saving", 0.86, -20.0, 5.0, 100.0 },
         }) {
        SCOPED_TRACE(c.name);
        DefenderSetup s;
        s.self.pos = Vector2D(c.self_x, 0.0);
        s.self.stamina = c.stamina * max;
        s.self.recovery = 0.8;
        s.ball.pos = Vector2D(c.ball_x, 5.0);
        vorn_test::PlayerState goalie = player_at(1, Vector2D(-47.0, 0.0));
        goalie.goalie = true;
        s.mates.push_back(goalie);
        s.mates.push_back(player_at(2, Vector2D(-45.0, 0.0)));
        place(s);
        // Defence line worked: with self at -48 the two lowest x are -48 and -47, so the line -47
        // lies ahead of the player. With self at -20 the line is -45, behind it.
        ASSERT_EQ(c.self_x < -47.0, world().ourDefenseLineX() > c.self_x)
            << world().ourDefenseLineX();
        // The target argument is a default Vector2D. Only stamina, the ball's distance ahead and
        // the defence line vary between steps.
        EXPECT_NEAR(c.power, rolecenterbackmove().get_dash_power(&agent(), Vector2D()), 1e-9);
    }
}

TEST_F(CenterBackMoveTest, BlockDribbleRunsAtTheBallWhenAnAttackerIsThere)
{
    {
        SCOPED_TRACE("no opponent: nothing");
        DefenderSetup s;
        s.self.pos = Vector2D(-30.0, 0.0);
        s.ball.pos = Vector2D(-25.0, 3.0);
        bool result = true;
        EXPECT_EQ("", commandOf(s, [&] { result = rolecenterbackmove().Bhv_BlockDribble(&agent()); }));
        EXPECT_FALSE(result);
    }
    {
        SCOPED_TRACE("a dribbler ahead: run at the ball");
        DefenderSetup s;
        s.self.pos = Vector2D(-30.0, 0.0);
        s.ball.pos = Vector2D(-25.0, 3.0);
        s.opps.push_back(player_at(9, Vector2D(-24.4, 3.0)));
        bool result = false;
        const std::string command
            = commandOf(s, [&] { result = rolecenterbackmove().Bhv_BlockDribble(&agent()); });
        EXPECT_TRUE(result);
        EXPECT_TRUE(neckIs<vorn::Neck_TurnToBall>());
        // The run goes to the ball's own position (-25, 3) at max power with a 0.5 threshold, not
        // to the dribbler.
        EXPECT_EQ(goToOf(s, Vector2D(-25.0, 3.0), 0.5, ServerParam::i().maxPower()), command);
    }
    {
        SCOPED_TRACE("already at the ball: no run");
        DefenderSetup s;
        s.self.pos = Vector2D(-25.45, 3.0);
        s.ball.pos = Vector2D(-25.0, 3.0);
        // With these probabilities below 0.8, no tackle is expected. Bhv_BlockDribble returns
        // false and sets no neck.
        s.self.body = 180.0;  // the ball 0.45 m behind: a tackle or foul too unlikely
        s.opps.push_back(player_at(9, Vector2D(-24.4, 3.0)));
        bool result = true;
        commandOf(s, [&] { result = rolecenterbackmove().Bhv_BlockDribble(&agent()); });
        ASSERT_LT(world().self().tackleProbability(), 0.8);
        ASSERT_LT(world().self().foulProbability(), 0.8);
        EXPECT_EQ(nullptr, tackle());
        EXPECT_FALSE(result);
        EXPECT_TRUE(neckIs<NoNeckSet>());
    }
    {
        SCOPED_TRACE("the dribbler within tackle reach: tackle");
        DefenderSetup s;
        // The ball is 1.3 m ahead of the player and the dribbler 0.6 m beyond it. The expected
        // result is a tackle command with a true return.
        s.self.pos = Vector2D(-26.3, 3.0);
        s.ball.pos = Vector2D(-25.0, 3.0);
        s.opps.push_back(player_at(9, Vector2D(-24.4, 3.0)));
        bool result = false;
        commandOf(s, [&] { result = rolecenterbackmove().Bhv_BlockDribble(&agent()); });
        EXPECT_TRUE(result);
        EXPECT_NE(nullptr, tackle());
    }
}

TEST_F(CenterBackMoveTest, TheRoleDefendsNearOurGoalWithTheDangerAreaMove)
{
    // An attacker holds the ball 1.2 m to our left; facing +y, the danger-area tackle sends
    // the ball backwards (away from the centre line), the basic tackle elsewhere.
    struct Case {
        const char* name;
        double ball_x;
        bool danger_move;
    };
    // x -33 and -45 expect the danger-area tackle, x -29 the basic move. The names are the area
    // labels the cases stand for.
    for (const Case& c : { Case{ "Stopper area", -33.0, true }, Case{ "Danger area", -45.0, true },
                           Case{ "DefMidField area", -29.0, false } }) {
        SCOPED_TRACE(c.name);
        DefenderSetup s;
        s.self.pos = Vector2D(c.ball_x, -2.2);
        s.self.body = 90.0;
        s.ball.pos = Vector2D(c.ball_x, -1.0);
        s.opps.push_back(player_at(9, Vector2D(c.ball_x, -0.4)));
        const std::string danger_tackle
            = commandOf(s, [&] { Bhv_DangerAreaTackle(0.85).execute(&agent()); });
        const std::string basic_move = basicMoveOf(s);
        ASSERT_NE("", danger_tackle);
        // Without distinct references the role's choice between the two could not be seen.
        ASSERT_NE(danger_tackle, basic_move);
        const std::string role
            = commandOf(s, [&] { SoccerRole::create("CenterBack")->execute(&agent()); });
        EXPECT_EQ(c.danger_move ? danger_tackle : basic_move, role);
    }
}

}  // namespace
