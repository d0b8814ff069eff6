#include <src/role_side_back_move.h>

#include <src/bhv_basic_move.h>
#include <src/role_center_back_move.h>
#include <src/soccer_role.h>

#include "src/defender_scene.h"

#include <vorn/action/body_clear_ball2009.h>
#include <vorn/action/body_go_to_point2010.h>
#include <vorn/action/body_intercept2009.h>
#include <vorn/action/kick_table.h>
#include <vorn/action/neck_turn_to_ball.h>
#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/common/server_param.h>
#include <vorn/player/intercept_table.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using vorn::ServerParam;
using vorn::Vector2D;
using vorn_test::DefenderSetup;
using vorn_test::NoNeckSet;
using vorn_test::player_at;

namespace {

// An attacker (number 9) holding the ball at ball, 0.6 m upfield of it.
vorn_test::PlayerState holder_of(const Vector2D& ball)
{
    return player_at(9, ball + Vector2D(0.6, 0.0));
}

class SideBackMoveTest : public vorn_test::DefenderScene {
protected:
    void SetUp() override
    {
        DefenderScene::SetUp();
        vorn::KickTable::instance().createTables();  // the clear kick plans with it
    }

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

    std::string markMoveOf(const DefenderSetup& setup, const Vector2D& home)
    {
        return commandOf(setup, [&] { rolecenterbackmove().doMarkMove(&agent(), home); });
    }
};

//
// Cross block
//

class SideBackCrossBlockTest : public SideBackMoveTest {
protected:
    const Vector2D M_home{ -40.0, 20.0 };

    std::string crossBlockOf(const DefenderSetup& setup)
    {
        return crossBlockOf(setup, M_home);
    }
    std::string crossBlockOf(const DefenderSetup& setup, const Vector2D& home)
    {
        return commandOf(setup,
                         [&] { rolesidebackmove().doCrossBlockAreaMove(&agent(), home); });
    }

    // The ball held by an attacker at ball with our number 4 near it: neither we nor the
    // ball are first, and the ball stays where it is.
    static DefenderSetup held_ball(const Vector2D& self, double body, const Vector2D& ball)
    {
        DefenderSetup s;
        s.self.pos = self;
        s.self.body = body;
        s.ball.pos = ball;
        s.mates.push_back(player_at(4, ball + Vector2D(1.0, ball.y > 0.0 ? 2.0 : -2.0)));
        s.opps.push_back(holder_of(ball));
        return s;
    }
};

TEST_F(SideBackCrossBlockTest, RunsAtTheBallWhenFirstToIt)
{
    DefenderSetup s;
    s.self.pos = Vector2D(-38.0, 22.0);
    s.ball.pos = Vector2D(-40.0, 25.0);
    const std::string reference
        = goToOf(s, s.ball.pos, 0.1, ServerParam::i().maxDashPower());
    ASSERT_NE("", reference);
    EXPECT_EQ(reference, crossBlockOf(s));
    EXPECT_TRUE(neckIs<vorn::Neck_TurnToBallOrScan>());
}

TEST_F(SideBackCrossBlockTest, StandsOnTheLineFromTheBallToTheGoal)
{
    struct Case {
        const char* name;
        Vector2D self;
        Vector2D ball;
        Vector2D block;  //!< the block point on the line from the ball to (-41.5, 0) or nearer
        double power;
    };
    for (const Case& c : {
             // (-47, 20): the goal point is (-46.5, 0); the block point at y 15, less than
             // 5 m behind us in x: 100 - 2 x the ball's distance.
             Case{ "ball near our goal line", Vector2D(-44.0, 12.0), Vector2D(-47.0, 20.0),
                   Vector2D(-47.0 + 0.5 * 5.0 / 20.0, 15.0), 100.0 - 2.0 * std::sqrt(73.0) },
             Case{ "ball near our goal line, left wing", Vector2D(-44.0, -12.0),
                   Vector2D(-47.0, -20.0), Vector2D(-47.0 + 0.5 * 5.0 / 20.0, -15.0),
                   100.0 - 2.0 * std::sqrt(73.0) },
             // more than 5 m upfield of the block point: full power
             Case{ "ball near our goal line, block point behind", Vector2D(-40.0, 10.0),
                   Vector2D(-47.0, 20.0), Vector2D(-47.0 + 0.5 * 5.0 / 20.0, 15.0), 100.0 },
             // (-20, 30): block point at y 24 on the line to (-41.5, 0), 30.3 m from the
             // ball, within 5 m behind us in x: 100 - 2 x 30.3.
             Case{ "ball far, block point near", Vector2D(-24.0, 0.0), Vector2D(-20.0, 30.0),
                   Vector2D(-20.0 - 21.5 * 6.0 / 30.0, 24.0),
                   100.0 - 2.0 * Vector2D(-24.0, 0.0).dist(Vector2D(-20.0, 30.0)) },
         }) {
        SCOPED_TRACE(c.name);
        const double body = (c.block - c.self).th().degree();  // facing it: a dash
        const DefenderSetup s = held_ball(c.self, body, c.ball);
        const std::string reference = goToOf(s, c.block, 0.1, c.power);
        ASSERT_NE(nullptr, dash());
        // home on the ball's wing
        EXPECT_EQ(reference, crossBlockOf(s, Vector2D(-40.0, c.ball.y > 0.0 ? 20.0 : -20.0)));
        ASSERT_NE(nullptr, dash());
        EXPECT_NEAR(c.power, dash()->dashPower(), 1e-3);
        EXPECT_TRUE(neckIs<vorn::Neck_TurnToBall>());
    }
}

TEST_F(SideBackCrossBlockTest, KeepsItsHeadingWhenItMeetsTheLineOnTheWing)
{
    // The ball at (-47, 30): the line to (-46.5, 0); block point at y 24. We stand 7 m
    // upfield of it facing the point of the line at y 28, which we keep running to.
    const Vector2D ball(-47.0, 30.0);
    const Vector2D block(-47.0 + 0.5 * 6.0 / 30.0, 24.0);
    const Vector2D on_heading(-47.0 + 0.5 * 2.0 / 30.0, 28.0);
    const Vector2D self(-40.0, 22.0);
    const DefenderSetup s = held_ball(self, (on_heading - self).th().degree(), ball);
    const std::string to_heading = goToOf(s, on_heading, 0.1, 100.0);
    ASSERT_NE(to_heading, goToOf(s, block, 0.1, 100.0));
    EXPECT_EQ(to_heading, crossBlockOf(s));

    // Facing away from the line, it turns to the block point.
    const DefenderSetup away = held_ball(self, 0.0, ball);
    EXPECT_EQ(goToOf(away, block, 0.1, 100.0), crossBlockOf(away));
}

TEST_F(SideBackCrossBlockTest, MarksWhenTheBallGoesToTheOtherWing)
{
    const DefenderSetup s = held_ball(Vector2D(-40.0, 12.0), 0.0, Vector2D(-40.0, -25.0));
    const std::string reference = markMoveOf(s, M_home);
    ASSERT_NE("", reference);
    EXPECT_EQ(reference, crossBlockOf(s));
}

TEST_F(SideBackCrossBlockTest, OnTheOtherWingDoesNothingWhenATeammateMarksAlready)
{
    // The attacker by our home is nearer to a teammate than to us: outside the danger area
    // marking issues nothing, and neither does the cross block.
    DefenderSetup s = held_ball(Vector2D(-40.0, 12.0), 0.0, Vector2D(-40.0, -25.0));
    s.opps.push_back(player_at(10, Vector2D(-41.0, 15.0)));
    s.mates.push_back(player_at(5, Vector2D(-41.5, 14.0)));
    ASSERT_EQ("", markMoveOf(s, M_home));
    ASSERT_NE("", basicMoveOf(s));
    EXPECT_EQ("", crossBlockOf(s));
    EXPECT_TRUE(neckIs<NoNeckSet>());
}

//
// Danger area
//

class SideBackDangerAreaTest : public SideBackMoveTest {
protected:
    const Vector2D M_home{ -40.0, 10.0 };

    std::string dangerMoveOf(const DefenderSetup& setup)
    {
        return commandOf(setup, [&] { rolesidebackmove().doDangerAreaMove(&agent(), M_home); });
    }
};

TEST_F(SideBackDangerAreaTest, ClearsABallOnItsSideThatItIsFirstTo)
{
    {
        SCOPED_TRACE("kickable: the clear kick");
        DefenderSetup s;
        s.self.pos = Vector2D(-42.0, 8.0);
        s.ball.pos = Vector2D(-41.5, 8.2);
        const std::string reference
            = commandOf(s, [&] { vorn::Body_ClearBall2009().execute(&agent()); });
        ASSERT_NE(nullptr, kick());
        EXPECT_EQ(reference, dangerMoveOf(s));
        EXPECT_TRUE(neckIs<NoNeckSet>());
    }
    {
        SCOPED_TRACE("coming back, not yet kickable: the intercept stays");
        DefenderSetup s;
        s.self.pos = Vector2D(-42.0, 8.0);
        s.ball.pos = Vector2D(-40.0, 9.0);
        s.ball.vel = Vector2D(-0.5, 0.0);
        place(s);
        ASSERT_LE(world().interceptTable().selfReachCycle(), 3);
        ASSERT_FALSE(world().self().isKickable());
        const std::string reference = interceptOf(s);
        ASSERT_NE("", reference);
        EXPECT_EQ(reference, dangerMoveOf(s));
        EXPECT_TRUE(neckIs<NoNeckSet>());
    }
    {
        SCOPED_TRACE("not yet kickable, not coming back: the refused clear leaves nothing");
        DefenderSetup s;
        s.self.pos = Vector2D(-42.0, 8.0);
        s.ball.pos = Vector2D(-40.0, 9.0);
        place(s);
        ASSERT_LE(world().interceptTable().selfReachCycle(), 3);
        ASSERT_NE("", interceptOf(s));
        EXPECT_EQ("", dangerMoveOf(s));
        EXPECT_TRUE(neckIs<NoNeckSet>());
    }
}

TEST_F(SideBackDangerAreaTest, AttacksTheBallAnAttackerIsWinningOutsideIt)
{
    // The attacker 1.1 m from the ball gets it next cycle; the ball 2.7 m away, wide of us.
    DefenderSetup s;
    s.self.pos = Vector2D(-42.0, 8.0);
    s.ball.pos = Vector2D(-41.0, 10.5);
    s.opps.push_back(player_at(9, Vector2D(-40.5, 11.5)));
    place(s);
    ASSERT_LE(world().interceptTable().opponentReachCycle(), 1);
    ASSERT_GT(world().interceptTable().selfReachCycle(),
              world().interceptTable().opponentReachCycle());
    const std::string reference = goToOf(s, s.ball.pos, 0.1, ServerParam::i().maxDashPower());
    ASSERT_NE("", reference);
    EXPECT_EQ(reference, dangerMoveOf(s));
    EXPECT_TRUE(neckIs<vorn::Neck_TurnToBall>());
}

TEST_F(SideBackDangerAreaTest, MarksInterceptsClearsOrFallsBackToTheBasicMove)
{
    enum Expect { MARK, INTERCEPT, BASIC, NOTHING };
    enum Neck { ANY, BALL, BALL_OR_SCAN, NONE };
    struct Case {
        const char* name;
        DefenderSetup setup;
        Expect expect;
        Neck neck;
    };
    DefenderSetup mark;  // an attacker next to us, a teammate gets the ball far away
    mark.self.pos = Vector2D(-42.0, 8.0);
    mark.ball.pos = Vector2D(-30.0, -5.0);
    mark.mates.push_back(player_at(4, Vector2D(-31.5, -5.0)));
    mark.opps.push_back(player_at(9, Vector2D(-28.0, -5.0)));
    mark.opps.push_back(player_at(10, Vector2D(-41.0, 9.0)));

    // As mark, but a teammate stands nearer to the attacker next to us: marking does nothing
    // outside the danger area, and the move stops there.
    DefenderSetup covered = mark;
    covered.mates.push_back(player_at(5, Vector2D(-40.5, 9.5)));

    DefenderSetup intercept;  // nobody near us and we are before the attackers
    intercept.self.pos = Vector2D(-42.0, 5.0);
    intercept.ball.pos = Vector2D(-38.0, -5.0);
    intercept.opps.push_back(player_at(9, Vector2D(-20.0, -5.0)));

    DefenderSetup basic = mark;  // as mark, but no teammate to get the ball
    basic.mates.clear();

    // A still ball near our goal at an attacker's feet: the clear is refused, as the ball is
    // not ours to kick.
    DefenderSetup clear_near_goal;
    clear_near_goal.self.pos = Vector2D(-43.5, 6.0);
    clear_near_goal.ball.pos = Vector2D(-47.0, 8.0);
    clear_near_goal.opps.push_back(player_at(9, Vector2D(-47.5, 9.0)));

    // A loose ball rolling towards our goal line that an attacker reaches first: the
    // intercept run before the refused clear stays.
    DefenderSetup clear_rolling_back;
    clear_rolling_back.self.pos = Vector2D(-43.5, 6.0);
    clear_rolling_back.ball.pos = Vector2D(-47.0, 8.0);
    clear_rolling_back.ball.vel = Vector2D(-0.3, 0.0);
    clear_rolling_back.opps.push_back(player_at(9, Vector2D(-48.5, 9.5)));

    for (const Case& c : {
             Case{ "mark", mark, MARK, ANY },
             Case{ "mark, a teammate covers the attacker", covered, NOTHING, NONE },
             Case{ "intercept", intercept, INTERCEPT, BALL_OR_SCAN },
             Case{ "basic move", basic, BASIC, BALL },
             Case{ "clear near our goal, not kickable", clear_near_goal, NOTHING, BALL_OR_SCAN },
             Case{ "clear near our goal, rolling back", clear_rolling_back, INTERCEPT,
                   BALL_OR_SCAN },
         }) {
        SCOPED_TRACE(c.name);
        std::string reference;
        switch (c.expect) {
        case MARK: reference = markMoveOf(c.setup, M_home); break;
        case INTERCEPT: reference = interceptOf(c.setup); break;
        case BASIC: reference = basicMoveOf(c.setup); break;
        case NOTHING: ASSERT_NE("", basicMoveOf(c.setup)); break;
        }
        if (c.expect != NOTHING) {
            ASSERT_NE("", reference);
        }
        EXPECT_EQ(reference, dangerMoveOf(c.setup));
        switch (c.neck) {
        case ANY: break;
        case BALL: EXPECT_TRUE(neckIs<vorn::Neck_TurnToBall>()); break;
        case BALL_OR_SCAN: EXPECT_TRUE(neckIs<vorn::Neck_TurnToBallOrScan>()); break;
        case NONE: EXPECT_TRUE(neckIs<NoNeckSet>()); break;
        }
    }
    // The marking case marks the attacker next to us, not what the basic move does.
    EXPECT_NE(basicMoveOf(mark), markMoveOf(mark, M_home));
    // In the covered case the marking itself is what issues nothing.
    EXPECT_EQ("", markMoveOf(covered, M_home));
}

//
// Dribble block and defensive midfield
//

TEST_F(SideBackMoveTest, DribbleBlockChasesBlocksOrLeavesItByWhereTheBallIs)
{
    const Vector2D home(-20.0, 20.0);
    enum Expect { CHASE, BLOCK, BASIC };
    struct Case {
        const char* name;
        Vector2D ball;
        Vector2D ball_vel;
        Expect expect;
    };
    for (const Case& c : {
             Case{ "behind us on our wing", Vector2D(-25.0, 22.0), Vector2D(0.0, -1.0), CHASE },
             Case{ "ahead on our wing", Vector2D(-15.0, 22.0), Vector2D(), BLOCK },
             Case{ "2 m behind us on our wing", Vector2D(-22.0, 23.0), Vector2D(), BLOCK },
             Case{ "on the other wing", Vector2D(-15.0, -22.0), Vector2D(), BASIC },
         }) {
        SCOPED_TRACE(c.name);
        setHome(home);
        DefenderSetup s;
        s.self.pos = Vector2D(-20.0, 20.0);
        s.ball.pos = c.ball;
        s.ball.vel = c.ball_vel;
        if (c.expect != CHASE) {
            s.opps.push_back(holder_of(c.ball));
        }
        std::string reference;
        switch (c.expect) {
        case CHASE: reference = goToOf(s, c.ball + c.ball_vel, 0.5, 100.0); break;
        case BLOCK: reference = goToOf(s, c.ball + Vector2D(-1.0, 0.0), 0.5, 100.0); break;
        case BASIC: reference = basicMoveOf(s); break;
        }
        ASSERT_NE("", reference);
        EXPECT_EQ(reference,
                  commandOf(s, [&] { rolesidebackmove().doDribbleBlockAreaMove(&agent(), home); }));
    }
}

TEST_F(SideBackMoveTest, DefMidBlocksOnlyAWideBallOnItsSideWhileFresh)
{
    const Vector2D home(-10.0, 15.0);
    struct Case {
        const char* name;
        Vector2D ball;
        double stamina;  //!< fraction of stamina_max
        bool blocks;
    };
    for (const Case& c : {
             Case{ "wide on our side, fresh", Vector2D(-5.0, 12.0), 0.9, true },
             Case{ "at half stamina", Vector2D(-5.0, 12.0), 0.5, false },
             Case{ "central", Vector2D(-5.0, 6.0), 0.9, false },
             Case{ "15 m ahead", Vector2D(5.0, 12.0), 0.9, false },
             Case{ "on the other side", Vector2D(-5.0, -12.0), 0.9, false },
         }) {
        SCOPED_TRACE(c.name);
        setHome(home);
        DefenderSetup s;
        s.self.pos = Vector2D(-10.0, 10.0);
        s.self.stamina = c.stamina * ServerParam::i().staminaMax();
        s.ball.pos = c.ball;
        s.opps.push_back(holder_of(c.ball));
        const std::string block = goToOf(s, c.ball + Vector2D(-1.0, 0.0), 0.5, 100.0);
        const std::string basic = basicMoveOf(s);
        ASSERT_NE(block, basic);
        EXPECT_EQ(c.blocks ? block : basic,
                  commandOf(s, [&] { rolesidebackmove().doDefMidAreaMove(&agent(), home); }));
    }
}

TEST_F(SideBackMoveTest, BlockDribbleRunsToTheBlockPointEvenForALooseBall)
{
    const Vector2D home(-20.0, 20.0);
    const Vector2D ball(-24.4, 26.6);
    const Vector2D block_point(ball + Vector2D(-1.0, 0.0));
    const Vector2D far_attacker(-13.0, 28.0);
    struct Case {
        const char* name;
        Vector2D self;
        std::vector<vorn_test::PlayerState> mates;
        std::vector<vorn_test::PlayerState> opps;
        bool result;  //!< what the run reports
    };
    // In the first row the player already stands within 0.5 m of the block point, out of
    // kicking reach: the run only turns on the spot and reports false.
    for (const Case& c : {
             Case{ "on the block point, ball out of reach", Vector2D(-25.6, 26.3), {},
                   { player_at(9, far_attacker) }, false },
             Case{ "2.7 m from a loose ball", Vector2D(-27.0, 26.0), {},
                   { player_at(9, far_attacker) }, true },
             Case{ "an attacker holds it", Vector2D(-27.0, 26.0), {}, { holder_of(ball) }, true },
             Case{ "an attacker is there first", Vector2D(-27.0, 26.0), {},
                   { player_at(9, ball + Vector2D(1.6, 0.0)) }, true },
             Case{ "a teammate is there first", Vector2D(-27.0, 26.0),
                   { player_at(4, ball + Vector2D(1.3, 0.0)) }, { player_at(9, far_attacker) },
                   true },
         }) {
        SCOPED_TRACE(c.name);
        setHome(home);
        DefenderSetup s;
        s.self.pos = c.self;
        s.ball.pos = ball;
        s.mates = c.mates;
        s.opps = c.opps;
        const std::string block = goToOf(s, block_point, 0.5, 100.0);
        ASSERT_NE(interceptOf(s), block);
        bool result = !c.result;
        EXPECT_EQ(block,
                  commandOf(s, [&] { result = rolesidebackmove().Bhv_BlockDribble(&agent()); }));
        EXPECT_EQ(c.result, result);
        EXPECT_TRUE(neckIs<NoNeckSet>());
        EXPECT_EQ(block,
                  commandOf(s, [&] { rolesidebackmove().doDribbleBlockAreaMove(&agent(), home); }));
    }
}

TEST_F(SideBackMoveTest, BlockDribbleWithoutAnAttackerDoesNothing)
{
    DefenderSetup s;
    s.self.pos = Vector2D(-20.0, 20.0);
    s.ball.pos = Vector2D(-15.0, 22.0);
    bool result = true;
    EXPECT_EQ("", commandOf(s, [&] { result = rolesidebackmove().Bhv_BlockDribble(&agent()); }));
    EXPECT_FALSE(result);
}

//
// The role
//

TEST_F(SideBackMoveTest, TheRoleMovesByTheBallArea)
{
    using Move = std::function<void(rolesidebackmove&, vorn::PlayerAgent*, const Vector2D&)>;
    struct Case {
        const char* name;
        DefenderSetup setup;
        Vector2D home;
        Move move;  //!< empty: the basic move
    };

    DefenderSetup cross;  // CrossBlock: held at (-33, 25), our number 4 near it
    cross.self.pos = Vector2D(-38.0, 12.0);
    cross.ball.pos = Vector2D(-33.0, 25.0);
    cross.mates.push_back(player_at(4, Vector2D(-34.0, 27.0)));
    cross.opps.push_back(holder_of(cross.ball.pos));

    DefenderSetup dribble;  // DribbleBlock: held at (-15, 22)
    dribble.self.pos = Vector2D(-20.0, 20.0);
    dribble.ball.pos = Vector2D(-15.0, 22.0);
    dribble.opps.push_back(holder_of(dribble.ball.pos));

    // Stopper and Danger: an attacker next to us while our number 4 gets the ball.
    auto near_goal = [](double ball_x) {
        DefenderSetup s;
        s.self.pos = Vector2D(-42.0, 8.0);
        s.ball.pos = Vector2D(ball_x, -5.0);
        s.mates.push_back(player_at(4, Vector2D(ball_x - 1.5, -5.0)));
        s.opps.push_back(player_at(9, Vector2D(ball_x + 2.0, -5.0)));
        s.opps.push_back(player_at(10, Vector2D(-41.0, 9.0)));
        return s;
    };

    DefenderSetup midfield;  // DefMidField: held at (-10, 12)
    midfield.self.pos = Vector2D(-20.0, 10.0);
    midfield.ball.pos = Vector2D(-10.0, 12.0);
    midfield.opps.push_back(holder_of(midfield.ball.pos));

    DefenderSetup attack = midfield;  // DribbleAttack: held at (10, 25)
    attack.ball.pos = Vector2D(10.0, 25.0);
    attack.opps[0] = holder_of(attack.ball.pos);

    const Vector2D wing_home(-38.0, 20.0);
    const Vector2D goal_home(-40.0, 10.0);
    for (const Case& c : {
             Case{ "CrossBlock", cross, wing_home,
                   [](rolesidebackmove& m, vorn::PlayerAgent* a, const Vector2D& h) {
                       m.doCrossBlockAreaMove(a, h);
                   } },
             Case{ "DribbleBlock", dribble, wing_home,
                   [](rolesidebackmove& m, vorn::PlayerAgent* a, const Vector2D& h) {
                       m.doDribbleBlockAreaMove(a, h);
                   } },
             Case{ "Stopper", near_goal(-30.0), goal_home,
                   [](rolesidebackmove& m, vorn::PlayerAgent* a, const Vector2D& h) {
                       m.doDangerAreaMove(a, h);
                   } },
             Case{ "Danger", near_goal(-38.0), goal_home,
                   [](rolesidebackmove& m, vorn::PlayerAgent* a, const Vector2D& h) {
                       m.doDangerAreaMove(a, h);
                   } },
             Case{ "DefMidField", midfield, wing_home,
                   [](rolesidebackmove& m, vorn::PlayerAgent* a, const Vector2D& h) {
                       m.doDefMidAreaMove(a, h);
                   } },
             Case{ "DribbleAttack", attack, wing_home, Move() },
         }) {
        SCOPED_TRACE(c.name);
        setHome(c.home);
        const std::string basic = basicMoveOf(c.setup);
        std::string expected = basic;
        if (c.move) {
            expected = commandOf(c.setup, [&] {
                rolesidebackmove m;
                c.move(m, &agent(), c.home);
            });
            ASSERT_NE(basic, expected);
        }
        ASSERT_NE("", expected);
        EXPECT_EQ(expected,
                  commandOf(c.setup, [&] { SoccerRole::create("SideBack")->execute(&agent()); }));
    }
}

}  // namespace
