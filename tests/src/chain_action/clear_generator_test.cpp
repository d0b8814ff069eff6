// Clearing kicks on hand-built fields: the directions tried, the opponent step of a course,
// the course kept, and when no course is made.

#include <src/chain_action/clear_generator.h>

#include "support/action_test_fixture.h"
#include "support/world_model_access.h"

#include <vorn/common/server_param.h>
#include <vorn/player/self_object.h>
#include <vorn/util/soccer_math.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using vorn::AngleDeg;
using vorn::Vector2D;
using vorn_test::PlayerState;
using vorn_test::SelfState;

namespace {

constexpr double DIR_EPS = 1e-6;  // degrees

class ClearGeneratorTest : public vorn_test::ActionTestFixture {
protected:
    /// The agent at pos facing +x with the ball at rest 0.5 m in front of it.
    void holdBall(const Vector2D& pos, const char* mode = "play_on")
    {
        placeSelfAndBall(pos);
        setPlayMode(mode);
    }

    void addOpponentAt(const int unum, const Vector2D& pos)
    {
        PlayerState opp;
        opp.unum = unum;
        opp.pos = pos;
        addOpponent(opp);
    }

    const ClearGenerator::Cont& courses()
    {
        update();
        return ClearGenerator::instance().courses(world());
    }

    /// The first cycle at which a ball from pos at speed along dir is outside the pitch.
    static int exit_cycle(const Vector2D& pos, const double speed, const double dir)
    {
        const vorn::ServerParam& SP = vorn::ServerParam::i();
        const Vector2D vel = Vector2D::polar2vector(speed, AngleDeg(dir));
        for (int c = 1; c < 200; ++c) {
            const Vector2D p = vorn::inertia_n_step_point(pos, vel, c, SP.ballDecay());
            if (std::fabs(p.x) > SP.pitchHalfLength() || std::fabs(p.y) > SP.pitchHalfWidth()) {
                return c;
            }
        }
        return -1;
    }
};

TEST(ClearGeneratorDirections, NeverBehindOurGoalLineNorBeyondOneHundredTen)
{
    struct Case {
        Vector2D ball;
        double min_dir;
        double max_dir;
    };
    const double corner_dir = AngleDeg::atan2_deg(-34.0, -2.5);  // from (-50, 0)
    const Case cases[] = {
        { Vector2D(0.0, 0.0), -110.0, 110.0 },
        { Vector2D(-50.0, 0.0), corner_dir, -corner_dir },
        // Near our left corner the far corner is behind the goal line only on one side.
        { Vector2D(-50.0, -30.0), -110.0, AngleDeg::atan2_deg(64.0, -2.5) },
        { Vector2D(40.0, 20.0), -110.0, 110.0 },
    };
    for (const Case& c : cases) {
        double min_dir = 0.0, max_dir = 0.0, step = 0.0;
        ClearGenerator::direction_range(c.ball, &min_dir, &max_dir, &step);
        EXPECT_NEAR(c.min_dir, min_dir, DIR_EPS) << c.ball.x << ' ' << c.ball.y;
        EXPECT_NEAR(c.max_dir, max_dir, DIR_EPS) << c.ball.x << ' ' << c.ball.y;
        EXPECT_NEAR(std::max(1.0, (c.max_dir - c.min_dir) / 90.0), step, DIR_EPS);
    }
    EXPECT_NEAR(-94.2, corner_dir, 0.05);
    double min_dir = 0.0, max_dir = 0.0, step = 0.0;
    ClearGenerator::direction_range(Vector2D(0.0, 0.0), &min_dir, &max_dir, &step);
    EXPECT_NEAR(220.0 / 90.0, step, DIR_EPS);
}

TEST_F(ClearGeneratorTest, OutsidePlayOnEachDirectionHasOneSpeed)
{
    // A free kick tries the 91 directions once; play-on adds faster courses to each.
    holdBall(Vector2D(0.0, 0.0), "free_kick_l");
    ASSERT_TRUE(world().self().isKickable());
    ASSERT_FALSE(courses().empty());
    EXPECT_EQ(91, ClearGenerator::instance().totalCount());

    holdBall(Vector2D(0.0, 0.0), "play_on");
    ASSERT_FALSE(courses().empty());
    EXPECT_GT(ClearGenerator::instance().totalCount(), 91);
}

TEST_F(ClearGeneratorTest, NoCourseWithoutAFreeBallAtOurFeet)
{
    struct Case {
        const char* name;
        const char* mode;
        bool kickable;
        int tackle_expires;
        long stopped;
    };
    const Case cases[] = {
        { "ball out of reach", "play_on", false, 0, 0 },
        { "frozen by a tackle", "play_on", true, 5, 0 },
        { "clock stopped", "play_on", true, 0, 2 },
        { "our kick-off", "kick_off_l", true, 0, 0 },
        { "their kick-off", "kick_off_r", true, 0, 0 },
        { "our corner kick", "corner_kick_l", true, 0, 0 },
        { "their corner kick", "corner_kick_r", true, 0, 0 },
        { "penalty taken", "penalty_taken_l", true, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelfState self;
        self.tackle_expires = c.tackle_expires;
        setSelf(self);
        setBall(Vector2D(c.kickable ? 0.5 : 3.0, 0.0));
        setPlayMode(c.mode);
        update();
        vorn::GameTime t = world().time();
        if (c.stopped > 0) {
            t = vorn::GameTime(t.cycle(), c.stopped);
            vorn::WorldModelTestAccess::setTime(const_cast<vorn::WorldModel&>(world()), t);
        }
        EXPECT_TRUE(ClearGenerator::instance().courses(world()).empty());
        EXPECT_EQ(0, ClearGenerator::instance().totalCount());
    }
}

TEST_F(ClearGeneratorTest, BallLeavingThePitchScoresAboveEveryReachedCourse)
{
    // Kicked straight at the touch line from y 21.5 at 2.0: outside after 8 cycles. The
    // opponent off the path cannot get there first.
    holdBall(Vector2D(0.0, 21.0));
    addOpponentAt(5, Vector2D(-8.0, 30.0));
    update();
    const Vector2D ball(0.0, 21.5);
    ASSERT_EQ(8, exit_cycle(ball, 2.0, 90.0));
    EXPECT_EQ(1008, ClearGenerator::predictOpponentsReachStep(world(), ball, 2.0, AngleDeg(90.0)));

    // The same opponent standing on the path gets the ball on the pitch.
    holdBall(Vector2D(0.0, 21.0));
    addOpponentAt(5, Vector2D(0.0, 30.0));
    update();
    const int reached = ClearGenerator::predictOpponentsReachStep(world(), ball, 2.0,
                                                                  AngleDeg(90.0));
    EXPECT_LT(reached, 8);
    EXPECT_GE(reached, 1);

    // Nobody on their side at all: the search limit, whatever the ball does.
    holdBall(Vector2D(0.0, 21.0));
    update();
    EXPECT_EQ(50, ClearGenerator::predictOpponentsReachStep(world(), ball, 2.0, AngleDeg(90.0)));
}

TEST_F(ClearGeneratorTest, LaterOpponentOnThePathCancelsAnEarlierOnesExit)
{
    // The first opponent alone lets the ball out; a second one standing on the path before
    // the touch line takes it, whatever the order in which they are searched.
    const Vector2D ball(0.0, 21.5);
    for (const bool blocker_first : { false, true }) {
        SCOPED_TRACE(blocker_first);
        holdBall(Vector2D(0.0, 21.0));
        if (blocker_first) addOpponentAt(6, Vector2D(0.0, 29.0));
        addOpponentAt(5, Vector2D(-8.0, 30.0));
        if (!blocker_first) addOpponentAt(6, Vector2D(0.0, 29.0));
        update();
        const int step = ClearGenerator::predictOpponentsReachStep(world(), ball, 2.0,
                                                                   AngleDeg(90.0));
        EXPECT_LT(step, 8);
    }
}

TEST_F(ClearGeneratorTest, KeepsTheCourseThroughTheGapAndOutOfThePitch)
{
    // A wall of opponents 10 m ahead from -60 to 60 degrees: the clearance goes wide of it
    // and leaves the pitch before anybody reaches it.
    const Vector2D self_pos(-30.0, 0.0);
    holdBall(self_pos);
    const Vector2D ball = self_pos + Vector2D(0.5, 0.0);
    int unum = 1;
    for (double dir = -60.0; dir <= 60.0 + 1e-9; dir += 12.0) {
        addOpponentAt(unum++, ball + Vector2D::polar2vector(10.0, AngleDeg(dir)));
    }
    const ClearGenerator::Cont& list = courses();
    ASSERT_FALSE(list.empty());

    const CooperativeAction& best = *list.front();
    EXPECT_STREQ("clearN", best.description());
    EXPECT_EQ(CooperativeAction::CLEAR, best.category());
    EXPECT_TRUE(best.isFinalAction());
    EXPECT_EQ(7, best.playerUnum());
    EXPECT_GT(best.durationStep(), 1000);

    const double dir = (best.targetPoint() - ball).th().degree();
    EXPECT_GT(std::fabs(dir), 70.0) << dir;
    EXPECT_LE(std::fabs(dir), 110.0 + DIR_EPS) << dir;
    const int exit = exit_cycle(ball, best.firstBallSpeed(), dir);
    EXPECT_EQ(1000 + exit, best.durationStep());
    EXPECT_NEAR(vorn::inertia_n_step_distance(best.firstBallSpeed(), best.durationStep(),
                                              vorn::ServerParam::i().ballDecay()),
                best.targetPoint().dist(ball), 1e-6);
}

TEST_F(ClearGeneratorTest, SingleKickCourseFollowsAMultiKickBest)
{
    // The ball beside and behind the agent, so that one kick gives it little speed, and
    // opponents 6 m away, 60 degrees apart: only a fast ball gets through a gap before they
    // close it, and that needs more kicks; the best one-kick course is offered after it.
    holdBall(Vector2D(-30.0, 0.0));
    const Vector2D ball(-30.5, 0.7);
    setBall(ball);
    int unum = 1;
    for (double dir = -90.0; dir <= 90.0 + 1e-9; dir += 60.0) {
        addOpponentAt(unum++, ball + Vector2D::polar2vector(6.0, AngleDeg(dir)));
    }
    const ClearGenerator::Cont& list = courses();
    ASSERT_EQ(2u, list.size());
    EXPECT_STREQ("clearN", list[0]->description());
    EXPECT_GE(list[0]->kickCount(), 2);
    EXPECT_STREQ("clear1", list[1]->description());
    EXPECT_EQ(1, list[1]->kickCount());
    EXPECT_LT(list[1]->durationStep(), list[0]->durationStep());
    EXPECT_LT(list[1]->firstBallSpeed(), list[0]->firstBallSpeed());
}

TEST_F(ClearGeneratorTest, WeakKickerOffersOnlyTheMultiKickCourse)
{
    // With a kick power rate this low no single kick reaches the smallest speed tried.
    setServerParams("(kick_power_rate 0.01)");
    holdBall(Vector2D(-30.0, 0.0));
    addOpponentAt(9, Vector2D(-20.0, 5.0));
    const ClearGenerator::Cont& list = courses();
    ASSERT_EQ(1u, list.size());
    EXPECT_STREQ("clearN", list[0]->description());
    EXPECT_GE(list[0]->kickCount(), 2);
    EXPECT_GE(list[0]->firstBallSpeed(), ClearGenerator::min_first_speed() - 1e-9);
}

}  // namespace
