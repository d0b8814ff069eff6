/*
 * Tests for Bhv_GoalieFreeKick, the goalie's play while it holds the ball after its own catch. The
 * held helpers rebuild each state from scratch: the goalie with the ball 0.3 m ahead, the
 * goalie_catch_ball_l mode, the cycles since the catch, the set-play count and whether a see
 * arrived this cycle, so one test can jump between steps of the behaviour. Tests cover the wait
 * after the catch, the first move away from the ball, the rules holding back the second move to
 * the kick point, the kick point's choice among opponents, and keeping position in the other
 * side's catch mode.
 */
#include <src/bhv_goalie_free_kick.h>

#include "goalie_scene.h"

#include <vorn/common/server_param.h>

#include <gtest/gtest.h>

#include <vector>

using vorn::ServerParam;
using vorn::Vector2D;

namespace {

class GoalieFreeKickTest : public vorn_test::GoalieScene {
protected:
    /// The goalie holding the ball after its catch `t` cycles ago.
    void held(const long t, const Vector2D& self_pos, const double ball_y = 0.0,
              const bool seen = true, const long setplay_count = 10)
    {
        // Only the position is set; every other field keeps SelfState's own value.
        vorn_test::SelfState self;
        self.pos = self_pos;
        held(t, self, {}, ball_y, seen, setplay_count);
    }
    /// The same with the goalie's state and teammates given.
    void held(const long t, const vorn_test::SelfState& self,
              const std::vector<vorn_test::PlayerState>& mates, const double ball_y = 0.0,
              const bool seen = true, const long setplay_count = 10)
    {
        setSelf(self);
        // The ball goes 0.3 m ahead in x and ball_y across, close enough to kick, as the assertion
        // below demands.
        setBall(Vector2D(self.pos.x + 0.3, self.pos.y + ball_y));
        for (const vorn_test::PlayerState& m : mates) {
            addTeammate(m);
        }
        setPlayMode("goalie_catch_ball_l");
        update();
        catchSent(t);
        setplayCount(setplay_count);
        // With seen false no see arrives this cycle; the kick step waits for one, as the run test
        // shows at t = 65.
        if (seen) {
            seeNow();
        }
        // Every scene needs the ball in reach, so a setup that loses it stops the test here
        // instead of failing later on an unrelated check.
        ASSERT_TRUE(world().self().isKickable());
    }

    // True when the behaviour queued a move command this cycle.
    bool moved() const { return move() != nullptr; }
};

TEST_F(GoalieFreeKickTest, RunsThroughItsStatesToTheKick)
{
    const Vector2D catch_pos(-50.0, 0.0);

    // Just after the catch: wait (a turn), whatever happened before.
    held(1, catch_pos);
    EXPECT_TRUE(Bhv_GoalieFreeKick().execute(&agent()));
    EXPECT_NE(nullptr, turn()) << bodyText();

    // First move: to the side of the area away from the ball (ball y 0 -> +13).
    held(3, catch_pos);
    Bhv_GoalieFreeKick().execute(&agent());
    ASSERT_TRUE(moved()) << bodyText();
    // The first move's x is the penalty area line minus 1.5 m.
    EXPECT_NEAR(ServerParam::i().ourPenaltyAreaLineX() - 1.5, move()->movePos().x, 1e-6);
    EXPECT_NEAR(13.0, move()->movePos().y, 1e-6);

    // side_pos stands for the goalie after its first move; the next steps start from there.
    const Vector2D side_pos(-37.5, 13.0);
    // Waits before t = 50 and while the set-play count is below 3.
    held(49, side_pos);
    Bhv_GoalieFreeKick().execute(&agent());
    EXPECT_FALSE(moved());
    EXPECT_EQ(nullptr, kick());
    // t 60 passes the time rule, so only the count of 2 holds the goalie here.
    held(60, side_pos, 0.0, true, 2);
    Bhv_GoalieFreeKick().execute(&agent());
    EXPECT_FALSE(moved());

    // Second move: to the kick point, (-43, 10) with no opponent known.
    held(60, side_pos);
    Bhv_GoalieFreeKick().execute(&agent());
    ASSERT_TRUE(moved()) << bodyText();
    EXPECT_NEAR(-43.0, move()->movePos().x, 1e-6);
    EXPECT_NEAR(10.0, move()->movePos().y, 1e-6);

    // Four waiting cycles, a fifth without a see, then the kick.
    const Vector2D kick_pos(-43.0, 10.0);
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        held(60 + i, kick_pos);
        Bhv_GoalieFreeKick().execute(&agent());
        EXPECT_EQ(nullptr, kick());
        EXPECT_FALSE(moved());
    }
    // Cycle 65 has no see, so no kick yet; cycle 66 with a see kicks.
    held(65, kick_pos, 0.0, false);
    Bhv_GoalieFreeKick().execute(&agent());
    EXPECT_EQ(nullptr, kick());
    held(66, kick_pos);
    Bhv_GoalieFreeKick().execute(&agent());
    EXPECT_NE(nullptr, kick()) << bodyText();
}

// After its first move the goalie waits while t < 50, while the set-play count is below 3 (a
// teammate's wait request restarts it) at any time, and, until 15 cycles before the drop
// ball, while it is tired or a teammate stands in our area.
TEST_F(GoalieFreeKickTest, SecondMoveWaitsForTimeCountStaminaAndTeammates)
{
    const long drop = ServerParam::i().dropBallTime();
    // With drop > 100, drop - 16 lies past t = 50, so the drop-relative rows test only their own
    // rule.
    ASSERT_GT(drop, 100);
    struct Case {
        const char* name;
        long t;
        long count;
        double stamina_rate;
        bool mate_in_area;
        bool moves;
    };
    // Rows pair values on each side of a limit: t 49/50, count 2/3, and tired or a teammate in the
    // area at drop - 16 against drop - 15; stamina 0.9 still moves while 0.89 counts as tired.
    const Case cases[] = {
        { "t 49", 49, 10, 1.0, false, false },
        { "t 50", 50, 10, 1.0, false, true },
        { "count 2", 100, 2, 1.0, false, false },
        { "count 3", 100, 3, 1.0, false, true },
        { "count 2 at drop - 15", drop - 15, 2, 1.0, false, false },
        { "count 0 just before the drop ball", drop - 1, 0, 1.0, false, false },
        { "stamina 0.9", 100, 10, 0.9, false, true },
        { "tired at drop - 16", drop - 16, 10, 0.89, false, false },
        { "tired at drop - 15", drop - 15, 10, 0.89, false, true },
        { "teammate in the area at drop - 16", drop - 16, 10, 1.0, true, false },
        { "teammate in the area at drop - 15", drop - 15, 10, 1.0, true, true },
    };
    const double stamina_max = ServerParam::i().staminaMax();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        held(1, Vector2D(-50.0, 0.0));
        Bhv_GoalieFreeKick().execute(&agent());  // resets the machine
        held(3, Vector2D(-50.0, 0.0));
        Bhv_GoalieFreeKick().execute(&agent());
        ASSERT_TRUE(moved());

        vorn_test::SelfState self;
        // The goalie stands at the first move's target (-37.5, 13) with the row's stamina.
        self.pos.assign(-37.5, 13.0);
        self.stamina = stamina_max * c.stamina_rate;
        std::vector<vorn_test::PlayerState> mates;
        if (c.mate_in_area) {
            vorn_test::PlayerState mate;
            mate.unum = 4;
            // (-45, -10) is the teammate in our area, on the far side from the goalie.
            mate.pos.assign(-45.0, -10.0);
            mates.push_back(mate);
        }
        held(c.t, self, mates, 0.0, true, c.count);
        // Confirms the row's stamina reached the world model, so a stamina row cannot pass by
        // accident.
        ASSERT_NEAR(self.stamina, world().self().stamina(), 1e-6);
        EXPECT_TRUE(Bhv_GoalieFreeKick().execute(&agent()));
        EXPECT_EQ(c.moves, moved()) << bodyText();
        // A waiting goalie still issues a body command: a turn.
        if (!c.moves) {
            EXPECT_NE(nullptr, turn()) << bodyText();
        }
    }
}

TEST_F(GoalieFreeKickTest, FirstMoveGoesAwayFromTheBall)
{
    struct Case {
        double ball_y;
        double expected_y;
    };
    // Only a ball strictly above y = 0 sends the goalie to -13; y = 0 and below send it to +13.
    const Case cases[] = { { 0.001, -13.0 }, { 0.0, 13.0 }, { -0.2, 13.0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ball_y);
        held(1, Vector2D(-50.0, 0.0));
        Bhv_GoalieFreeKick().execute(&agent());  // resets the machine
        held(3, Vector2D(-50.0, 0.0), c.ball_y);
        Bhv_GoalieFreeKick().execute(&agent());
        ASSERT_TRUE(moved());
        EXPECT_NEAR(c.expected_y, move()->movePos().y, 1e-6);
    }
}

TEST_F(GoalieFreeKickTest, KickPointAvoidsOpponents)
{
    struct Case {
        const char* what;
        std::vector<Vector2D> opponents;
        Vector2D expected;
    };
    // Points are tried in the order (-43, 10), (-43, -10), then (-43, 0); an opponent 1 m from a
    // point, at (-42, ±10), rules that point out.
    const Case cases[] = {
        { "no opponent", {}, { -43.0, 10.0 } },
        { "opponent at the first point", { { -42.0, 10.0 } }, { -43.0, -10.0 } },
        { "opponents at both side points", { { -42.0, 10.0 }, { -42.0, -10.0 } },
          { -43.0, 0.0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vorn_test::SelfState self;
        self.pos = Vector2D(-50.0, 0.0);
        setSelf(self);
        // The ball lies 0.3 m in front of the goalie, as after a catch.
        setBall(Vector2D(-49.7, 0.0));
        // Opponents get numbers from 9 upwards so that each one is distinct.
        int unum = 9;
        for (const Vector2D& p : c.opponents) {
            vorn_test::PlayerState opp;
            opp.unum = unum++;
            opp.pos = p;
            addOpponent(opp);
        }
        update();
        const Vector2D p = Bhv_GoalieFreeKick::getKickPoint(&agent());
        EXPECT_NEAR(c.expected.x, p.x, 1e-9);
        EXPECT_NEAR(c.expected.y, p.y, 1e-9);
    }
}

TEST_F(GoalieFreeKickTest, OutsideOurCatchModeItKeepsPosition)
{
    vorn_test::SelfState self;
    self.pos = Vector2D(-51.0, 0.0);
    setSelf(self);
    setBall(Vector2D(-30.0, 10.0));
    // goalie_catch_ball_r is the other side's catch, so no move or kick is expected, only a body
    // command.
    setPlayMode("goalie_catch_ball_r");
    update();
    EXPECT_TRUE(Bhv_GoalieFreeKick().execute(&agent()));
    EXPECT_EQ(nullptr, move());
    EXPECT_EQ(nullptr, kick());
    EXPECT_NE(nullptr, bodyCommand());
}

}  // namespace
