// Where our players go while the kicker takes the set play, and during their goal kick.

#include <src/bhv_set_play_free_kick.h>
#include <src/bhv_set_play_goal_kick.h>
#include <src/bhv_set_play_kick_off.h>
#include <src/bhv_their_goal_kick_move.h>

#include "set_play_scene.h"
#include "support/expect_point.h"

#include <vorn/common/server_param.h>

#include <gtest/gtest.h>

using vorn::ServerParam;
using vorn::Vector2D;
using vorn_test::BallState;
using vorn_test::PlayerState;
using vorn_test::SelfState;
using vorn_test::SetPlayClock;

namespace {

class SetPlayMoverTest : public vorn_test::SetPlayScene {};

TEST_F(SetPlayMoverTest, KickOffMoversStayInOurHalf)
{
    // A home at x 3, past the centre line, is pulled back to x -0.5 with its y kept. A home
    // already in our half, such as (-10, -5), comes back unchanged.
    vorn_test::expect_point(Bhv_SetPlayKickOff::move_target(Vector2D(3.0, 10.0)),
                            Vector2D(-0.5, 10.0), 1.0e-9);
    vorn_test::expect_point(Bhv_SetPlayKickOff::move_target(Vector2D(-10.0, -5.0)),
                            Vector2D(-10.0, -5.0), 1.0e-9);
}

TEST_F(SetPlayMoverTest, FreeKickMoverSidestepsAndStopsShortOfOffside)
{
    const ServerParam& SP = ServerParam::i();
    // One free-kick scene: the set-play count, the agent's stamina as a fraction of its maximum,
    // an optional opponent, the home to move from and the point expected.
    struct Case {
        const char* name;
        long count;
        double stamina_rate;
        Vector2D opponent;  //!< invalid: none
        Vector2D home;
        Vector2D expected;
    };
    // the agent stands at its home (0, 0), the ball at (10, 0), offside line at 20; the
    // decision runs at cycle 1225 (cycle mod 60 = 25)
    const Case cases[] = {
        { "home beyond the offside line", 5, 1.0, Vector2D::INVALIDATED, { 25.0, 5.0 },
          { 19.5, 5.0 } },
        { "free home", 5, 1.0, Vector2D::INVALIDATED, { 0.0, 0.0 }, { 0.0, 0.0 } },
        { "opponent 2 m away in cycles 20-39", 5, 1.0, { 0.0, 2.0 }, { 0.0, 0.0 },
          { 0.0, 3.0 } },
        { "opponent 2 m away, count 0", 0, 1.0, { 0.0, 2.0 }, { 0.0, 0.0 }, { 0.0, 0.0 } },
        { "opponent 2 m away, tired", 5, 0.85, { 0.0, 2.0 }, { 0.0, 0.0 }, { 0.0, 0.0 } },
        { "opponent 4 m away", 5, 1.0, { 0.0, 4.0 }, { 0.0, 0.0 }, { 0.0, 0.0 } },
    };
    // Only the full-stamina agent with count 5 and an opponent 2 m off sidesteps, from (0, 0) to
    // (0, 3). Count 0, stamina 0.85 or an opponent 4 m away each leave it at home, and a home at x
    // 25, past the line at 20, stops at 19.5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelfState self;
        self.stamina = SP.staminaMax() * c.stamina_rate;
        setSelf(self);
        setBall(Vector2D(10.0, 0.0));
        // An invalidated opponent point means the case has no opponent, so the scene holds only
        // the agent and the ball.
        if (c.opponent.isValid()) {
            PlayerState p;
            p.unum = 5;
            p.pos = c.opponent;
            addOpponent(p);
        }
        update();
        // Start 1200 plus 25 real cycles puts the decision at cycle 1225, the cycle the case names
        // refer to; only the count varies per case.
        SetPlayClock clock;
        clock.start = 1200;
        clock.real = 25;
        clock.count = c.count;
        setSetPlay("free_kick_l", clock);
        // The offside line is written straight into the world model after the scene and the set
        // play are laid down, so every case decides against the line at 20.
        vorn::WorldModelTestAccess::setOffsideLineX(const_cast<vorn::WorldModel&>(world()),
                                                    20.0);
        vorn_test::expect_point(Bhv_SetPlayFreeKick::move_target(world(), c.home), c.expected,
                                1.0e-9);
    }
}

TEST_F(SetPlayMoverTest, GoalKickMoversShiftTowardsTheBallsSide)
{
    struct Case {
        Vector2D home;
        Vector2D ball;
        Vector2D expected;
    };
    // A near home and a wide home are both pushed further towards the ball's side, (-20, 10) by
    // 4.5 and (-20, 30) by 3. The third case mirrors the second across y 0.
    const Case cases[] = {
        { { -20.0, 10.0 }, { -47.0, 9.0 }, { -20.0, 14.5 } },
        { { -20.0, 30.0 }, { -47.0, 9.0 }, { -20.0, 33.0 } },
        { { -20.0, -30.0 }, { -47.0, -9.0 }, { -20.0, -33.0 } },
    };
    for (const Case& c : cases) {
        vorn_test::expect_point(Bhv_SetPlayGoalKick::move_target(c.home, c.ball), c.expected,
                                1.0e-9);
    }
}

TEST_F(SetPlayMoverTest, TheirGoalKickCrossingPoint)
{
    struct Case {
        const char* name;
        Vector2D ball;
        Vector2D vel;
        Vector2D expected;  //!< invalid: take the normal position
    };
    // A crossing point is expected only for a ball that lies beside the area or is kicked from the
    // spot. A still ball at the goal-kick spot, or a ball already out at x 30, gives an invalid
    // point, which means the normal position is taken.
    const Case cases[] = {
        { "ball waiting at the goal-kick spot", { 47.0, 0.0 }, { 0.0, 0.0 },
          Vector2D::INVALIDATED },
        { "slow ball beside the area", { 40.0, 22.0 }, { 0.0, 0.0 }, { 35.24, 22.0 } },
        { "kicked ball leaves through the front", { 47.0, 5.0 }, { -2.0, 0.0 }, { 35.25, 5.0 } },
        { "fast ball already outside", { 30.0, 5.0 }, { -2.0, 0.0 }, Vector2D::INVALIDATED },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case resets the agent and puts the ball, with its velocity, into the world before
        // update(); only then is goal_kick_r set, with a default clock.
        setSelf(SelfState{});
        BallState ball;
        ball.pos = c.ball;
        ball.vel = c.vel;
        setBall(ball);
        update();
        setSetPlay("goal_kick_r", SetPlayClock{});
        const Vector2D got = Bhv_TheirGoalKickMove::crossing_point(world());
        // An invalid expectation is checked by validity alone, since there is no point to compare
        // against.
        if (!c.expected.isValid()) {
            EXPECT_FALSE(got.isValid()) << got;
        } else {
            vorn_test::expect_point(got, c.expected, 1.0e-6);
        }
    }
}

TEST_F(SetPlayMoverTest, TheirGoalKickCrossingStaysOnTheCrossingsSide)
{
    struct Case {
        const char* name;
        Vector2D c;
        Vector2D self;
        Vector2D expected;
    };
    // On the y 22 side the crossing comes in to 20.66, whichever side of the axis the player is
    // on. A crossing at -22 and a player at y 25 both leave it as given. A player at x 36 with a
    // crossing at y 5 is sent to y 19.66, with the sign of the player's own y.
    const Case cases[] = {
        // a player on the other side of the axis must not be sent to the mirrored corner
        { "crossing at y 22, player at y -3", { 35.24, 22.0 }, { 30.0, -3.0 }, { 35.24, 20.66 } },
        { "crossing at y 22, player at y 3", { 35.24, 22.0 }, { 30.0, 3.0 }, { 35.24, 20.66 } },
        { "crossing at y -22 is not moved", { 35.24, -22.0 }, { 30.0, -3.0 }, { 35.24, -22.0 } },
        { "player wide of the area keeps the crossing", { 35.24, 22.0 }, { 30.0, 25.0 },
          { 35.24, 22.0 } },
        { "player at the area line leaves sideways", { 35.24, 5.0 }, { 36.0, 3.0 },
          { 35.24, 19.66 } },
        { "player at the area line, negative y", { 35.24, 5.0 }, { 36.0, -3.0 },
          { 35.24, -19.66 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vorn_test::expect_point(Bhv_TheirGoalKickMove::adjust_crossing_point(c.c, c.self),
                                c.expected, 1.0e-6);
    }
}

TEST_F(SetPlayMoverTest, TheirGoalKickNormalPositionLeavesTheirArea)
{
    struct Case {
        Vector2D home;
        Vector2D ball;
        Vector2D self;
        Vector2D expected;
    };
    // With the ball at the spot, a home at (30, 5) becomes y 20.66 with the sign of the agent's y
    // when the agent stands at x 40, but an agent at x 30 gets (30, 3). With the ball at (47, 5),
    // home (30, -15) becomes (30, -7) and home (20, -15) stays.
    const Case cases[] = {
        { { 30.0, 5.0 }, { 47.0, 0.0 }, { 40.0, 3.0 }, { 30.0, 20.66 } },
        { { 30.0, 5.0 }, { 47.0, 0.0 }, { 40.0, -3.0 }, { 30.0, -20.66 } },
        { { 30.0, 5.0 }, { 47.0, 0.0 }, { 30.0, 3.0 }, { 30.0, 3.0 } },
        { { 30.0, -15.0 }, { 47.0, 5.0 }, { 30.0, 3.0 }, { 30.0, -7.0 } },
        { { 20.0, -15.0 }, { 47.0, 5.0 }, { 30.0, 3.0 }, { 20.0, -15.0 } },
    };
    for (const Case& c : cases) {
        // The cases have no names, so the trace prints the home and the agent's point to tell a
        // failure apart.
        SCOPED_TRACE(::testing::Message() << c.home << c.self);
        vorn_test::expect_point(Bhv_TheirGoalKickMove::normal_target(c.home, c.ball, c.self),
                                c.expected, 1.0e-6);
    }
}

}  // namespace
