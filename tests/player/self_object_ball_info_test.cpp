// The agent's relation to the ball: kickable, kick rate, catch, tackle and foul
// probabilities, and the widened kickable verdict.

#include <vorn/player/self_object.h>

#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/ball_object.h>
#include <vorn/player/fullstate_sensor.h>
#include <vorn/util/game_mode.h>

#include "support/server_param_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vorn::ActionEffector;
using vorn::BallObject;
using vorn::GameTime;
using vorn::SelfObject;
using vorn::ServerParam;
using vorn::Vector2D;

constexpr double EPS = 1e-9;  // round-off of a few arithmetic steps

// The agent at self_pos facing body; the ball at ball_pos with ball_vel, seen in this cycle
// or (seen = false) one cycle ago; the ball relation computed.
struct Scene {
    SelfObject self;
    BallObject ball;
    // Built from nullptr and used only as the argument that the update calls require.
    ActionEffector effector{nullptr};

    // First sets the agent exactly through a fullstate record at cycle 10 with zero velocity, then
    // places the ball relative to it. The ball's relation to the agent is computed next, and only
    // after that the agent's ball info, which is derived from that ball.
    Scene(const Vector2D& self_pos, const double body, const Vector2D& ball_pos,
          const Vector2D& ball_vel, const bool seen)
    {
        vorn::FullstateSensor::PlayerT p;
        p.pos_ = self_pos;
        p.vel_.assign(0.0, 0.0);
        p.body_ = body;
        p.stamina_ = 3000.0;
        p.effort_ = 1.0;
        p.recovery_ = 1.0;
        self.updateAfterFullstate(p, effector, GameTime(10, 0));

        ball.updateAll(ball_pos, Vector2D(), 0, ball_pos - self_pos, Vector2D(), ball_vel,
                       Vector2D(), 0);
        if (!seen) {
            // Keep the ball where it is: no velocity for this one cycle.
            ball.updateOnlyVel(Vector2D(), Vector2D(), 0);
            // The cycle-11 update needs a game mode; play_on carries the ball forward as in
            // ordinary play.
            vorn::GameMode play_on;
            play_on.update("play_on", GameTime(10, 0));
            // Advancing to cycle 11 without a new sighting leaves the ball unseen for one cycle,
            // which is the case with the narrower margin.
            ball.update(effector, play_on, GameTime(11, 0));
        }
        ball.updateSelfRelated(self);
        self.updateBallInfo(ball);
    }
};

using SelfBallInfoTest = vorn_test::ServerParamFixture;

TEST_F(SelfBallInfoTest, KickableMarginDependsOnWhetherTheBallWasSeen)
{
    const double area = vorn::PlayerType().kickableArea();  // 0.3 + 0.7 + 0.085
    ASSERT_NEAR(1.085, area, EPS);
    struct Case {
        double dist;
        bool seen;
        bool kickable;
    };
    // A seen ball counts as kickable up to 0.05 inside the area, so area - 0.06 passes and area -
    // 0.05 fails. A ball unseen for one cycle must lie 0.15 inside the area.
    const Case cases[] = {
        {area - 0.06, true, true},
        {area - 0.05, true, false},
        {area - 0.16, false, true},
        {area - 0.15, false, false},
        {0.0, true, true},
    };
    for (const Case& c : cases) {
        const Scene sc(Vector2D(0.0, 0.0), 0.0, Vector2D(c.dist, 0.0), Vector2D(), c.seen);
        EXPECT_EQ(c.kickable, sc.self.isKickable()) << c.dist << (c.seen ? " seen" : " not seen");
        // The kick rate is positive in every row, including the rows that are not kickable.
        EXPECT_GT(sc.self.kickRate(), 0.0);
        EXPECT_NEAR(c.dist, sc.self.distFromBall(), EPS);
    }
}

TEST_F(SelfBallInfoTest, KickRateWorkedByHand)
{
    struct Case {
        const char* label;
        double body;
        Vector2D ball;
        double rate;
    };
    // 0.027 x (1 - 0.25 x |dir diff| / 180 - 0.25 x (dist - 0.085 - 0.3) / 0.7)
    const Case cases[] = {
        {"ahead at 0.5", 0.0, Vector2D(0.5, 0.0), 0.027 * (1.0 - 0.25 * 0.115 / 0.7)},
        {"side at 0.5", 0.0, Vector2D(0.0, 0.5), 0.027 * (1.0 - 0.125 - 0.25 * 0.115 / 0.7)},
        {"side, body turned to it", 90.0, Vector2D(0.0, 0.5),
         0.027 * (1.0 - 0.25 * 0.115 / 0.7)},
        {"behind at 0.385", 0.0, Vector2D(-0.385, 0.0), 0.027 * 0.75},
        {"out of reach", 0.0, Vector2D(1.2, 0.0), 0.0},
    };
    // Worked row "side at 0.5": the 90-degree direction difference takes off 0.25 x 90 / 180 =
    // 0.125, and the distance 0.5 - 0.385 = 0.115 takes off 0.25 x 0.115 / 0.7 more. In "behind at
    // 0.385" the full 180 degrees takes off 0.25 and the distance term is 0, which leaves 0.027 x
    // 0.75.
    for (const Case& c : cases) {
        const Scene sc(Vector2D(0.0, 0.0), c.body, c.ball, Vector2D(), true);
        EXPECT_NEAR(c.rate, sc.self.kickRate(), EPS) << c.label;
    }
}

TEST_F(SelfBallInfoTest, TackleAndFoulProbabilities)
{
    struct Case {
        const char* label;
        double body;
        Vector2D ball;
        double tackle;
        double foul;
    };
    // tackle_dist 2, tackle_back_dist 0.5, tackle_width 1, exponents 6 (tackle), 10 (foul).
    const Case cases[] = {
        {"ahead at 1", 0.0, Vector2D(1.0, 0.0), 1.0 - 0.015625, 1.0 - 0.0009765625},
        {"ahead at 1, body turned", 90.0, Vector2D(0.0, 1.0), 1.0 - 0.015625,
         1.0 - 0.0009765625},
        {"behind at 0.25", 0.0, Vector2D(-0.25, 0.0), 1.0 - 0.015625, 1.0 - 0.0009765625},
        {"side at 0.5", 0.0, Vector2D(0.0, 0.5), 1.0 - 0.015625, 1.0 - 0.0009765625},
        {"behind at 0.6", 0.0, Vector2D(-0.6, 0.0), 0.0, 0.0},
        {"ahead at 2.5", 0.0, Vector2D(2.5, 0.0), 0.0, 0.0},
    };
    // The agent stands at (3, -2) to show that only the offset matters. Each reachable row puts
    // the ball at half of one limit (1 of 2 ahead, 0.25 of 0.5 behind, 0.5 of 1 to the side) and
    // at 0 on the other axis, so the miss chance is 0.5^6 for the tackle and 0.5^10 for the foul.
    // Beyond 0.5 behind or 2 ahead, both probabilities are 0.
    for (const Case& c : cases) {
        const Scene sc(Vector2D(3.0, -2.0), c.body, Vector2D(3.0, -2.0) + c.ball, Vector2D(),
                       true);
        EXPECT_NEAR(c.tackle, sc.self.tackleProbability(), EPS) << c.label;
        EXPECT_NEAR(c.foul, sc.self.foulProbability(), EPS) << c.label;
    }
}

TEST_F(SelfBallInfoTest, CatchProbabilityFollowsTheType)
{
    const Scene sc(Vector2D(0.0, 0.0), 0.0, Vector2D(0.5, 0.0), Vector2D(), true);
    // Within reach, the catch probability is the server's value unchanged; at 5 it drops to 0.
    EXPECT_EQ(ServerParam::i().catchProbability(), sc.self.catchProbability());
    const Scene far(Vector2D(0.0, 0.0), 0.0, Vector2D(5.0, 0.0), Vector2D(), true);
    EXPECT_EQ(0.0, far.self.catchProbability());
}

TEST_F(SelfBallInfoTest, LostBallClearsEverything)
{
    Scene sc(Vector2D(0.0, 0.0), 0.0, Vector2D(0.5, 0.0), Vector2D(), true);
    ASSERT_TRUE(sc.self.isKickable());
    // A default-constructed ball has never been seen; passing it resets every ball-related value
    // to zero.
    const BallObject never_seen;
    sc.self.updateBallInfo(never_seen);
    EXPECT_FALSE(sc.self.isKickable());
    EXPECT_EQ(0.0, sc.self.kickRate());
    EXPECT_EQ(0.0, sc.self.catchProbability());
    EXPECT_EQ(0.0, sc.self.tackleProbability());
    EXPECT_EQ(0.0, sc.self.foulProbability());
}

TEST_F(SelfBallInfoTest, SeenBallCountsEvenWithAnInvalidPosition)
{
    Scene sc(Vector2D(0.0, 0.0), 0.0, Vector2D(0.5, 0.0), Vector2D(), true);
    // The collision update with count 1000 makes posValid false, yet the agent still treats the
    // ball as kickable and tackleable.
    sc.ball.updateByCollision(Vector2D(0.5, 0.0), 1000, Vector2D(0.5, 0.0), 0, Vector2D(), 0);
    ASSERT_FALSE(sc.ball.posValid());
    sc.self.updateBallInfo(sc.ball);
    EXPECT_TRUE(sc.self.isKickable());
    EXPECT_GT(sc.self.tackleProbability(), 0.0);
}

TEST_F(SelfBallInfoTest, KickableStateWidensJustOutOfReach)
{
    struct Case {
        const char* label;
        Vector2D self_pos;
        Vector2D ball_vel;
        int self_reach;
        int teammate_reach;
        int opponent_reach;
        bool kickable;
        bool foul_cleared;
    };
    const double area = 1.085;
    const Vector2D centre(0.0, 0.0);
    const Vector2D goal_line(52.3 - (area - 0.05), 0.0);  // ball at (52.3, 0)
    const Case cases[] = {
        {"agent slow to reach it", centre, Vector2D(), 10, 20, 20, true, false},
        {"opponents far earlier", centre, Vector2D(), 9, 20, 1, true, false},
        {"opponents earlier, not than the teammate", centre, Vector2D(), 9, 5, 1, false, true},
        {"opponent already there", centre, Vector2D(), 3, 3, 0, false, false},
        {"ball leaving the pitch", goal_line, Vector2D(0.5, 0.0), 3, 3, 2, true, false},
        {"ball staying on the pitch", goal_line, Vector2D(), 3, 3, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The ball always lies 0.05 inside the area, just out of reach for a seen ball, as the two
        // asserts confirm before the widening step.
        Scene sc(c.self_pos, 0.0, c.self_pos + Vector2D(area - 0.05, 0.0), c.ball_vel, true);
        ASSERT_FALSE(sc.self.isKickable());
        ASSERT_GT(sc.self.foulProbability(), 0.0);
        // The three counts are the reach cycles given for the agent, the teammates and the
        // opponents. Only the verdict and whether the foul probability dropped to exactly 0 are
        // checked.
        sc.self.updateKickableState(sc.ball, c.self_reach, c.teammate_reach, c.opponent_reach);
        EXPECT_EQ(c.kickable, sc.self.isKickable());
        // In rows with foul_cleared false the foul probability stays positive, as asserted before
        // the call.
        EXPECT_EQ(c.foul_cleared, sc.self.foulProbability() == 0.0);
    }
}

TEST_F(SelfBallInfoTest, KickableStateLeavesAnUnseenBall)
{
    // The ball is unseen for one cycle at distance 1.0, outside the 0.935 that an unseen ball
    // needs (area - 0.15).
    Scene sc(Vector2D(0.0, 0.0), 0.0, Vector2D(1.0, 0.0), Vector2D(), false);
    ASSERT_FALSE(sc.self.isKickable());
    sc.self.updateKickableState(sc.ball, 20, 20, 20);
    EXPECT_FALSE(sc.self.isKickable());
    // Even generous reach counts leave an unseen ball out of reach, and its foul probability is
    // expected to be 0.
    EXPECT_EQ(0.0, sc.self.foulProbability());
}

}  // namespace
