#include <vorn/action/shoot_table2008.h>

#include <vorn/action/bhv_shoot2008.h>
#include <vorn/action/kick_table.h>
#include <vorn/action/neck_turn_to_goalie_or_scan.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/world_model.h>

#include "support/action_test_fixture.h"
#include "support/ends_with.h"
#include "support/stream_capture.h"
#include "support/world_model_access.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using vorn::ShootTable2008;
using vorn::Vector2D;
using vorn_test::PlayerState;
using vorn_test::SelfState;

constexpr double POS_TOL = 1.0e-3;

// The largest speed one kick gives a ball at rest 0.5 m in front of the body:
// 100 x 0.027 x (1 - 0.25 x (0.5 - 0.3 - 0.085) / 0.7).
const double ONE_KICK_SPEED = 100.0 * 0.027 * (1.0 - 0.25 * 0.115 / 0.7);

class ShootTableTest : public vorn_test::ActionTestFixture {
protected:
    void SetUp() override
    {
        vorn_test::ActionTestFixture::SetUp();
        vorn::KickTable::instance().createTables();  // the kicks plan with it
    }

    void addPlayerAt(const int unum, const Vector2D& pos, const bool goalie = false)
    {
        PlayerState opp;
        opp.unum = unum;
        opp.pos = pos;
        opp.body = 180.0;
        opp.goalie = goalie;
        addOpponent(opp);
    }

    /// Every view direction seen in this cycle (after update()).
    void seeEverywhere()
    {
        vorn::WorldModelTestAccess::dirCount(const_cast<vorn::WorldModel&>(world())).fill(0);
    }

    static const ShootTable2008::Shot& best(const ShootTable2008::ShotCont& shots)
    {
        return *std::max_element(shots.begin(), shots.end(), ShootTable2008::ScoreCmp());
    }

    ShootTable2008 table;
};

// An open goal 12 m ahead of the ball. The goal posts move in by 0.6 + 0.042 x their
// distance from the ball (13.9 m), so the 25 targets run from y = -5.826 to 5.826 in steps
// of 0.4855; each gets the one-kick speed (its start speed) and the top speed 2.7. A one-kick
// course scores 200, the other 100, plus 100 as no goalie comes near; beyond |y| = 4 the
// score falls. The best is the first one-kick course with |y| <= 4: target 4, y = -3.884.
TEST_F(ShootTableTest, OpenGoalShootsAlongTheFirstBestCourse)
{
    placeSelfAndBall(Vector2D(40, 0));
    update();
    seeEverywhere();

    const ShootTable2008::ShotCont& shots = table.getShots(&agent());
    EXPECT_EQ(25, table.totalCount());
    ASSERT_EQ(50u, shots.size());

    const double post_y =
        7.01 - (0.6 + 0.042 * Vector2D(52.5, 7.01).dist(Vector2D(40.5, 0)));
    const double step = 2.0 * post_y / 24.0;
    for (size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE(i);
        const size_t point = i / 2;
        EXPECT_NEAR(52.5, shots[i].point_.x, POS_TOL);
        EXPECT_NEAR(-post_y + step * point, shots[i].point_.y, POS_TOL);
        EXPECT_NEAR(i % 2 == 0 ? ONE_KICK_SPEED : 2.7, shots[i].speed_, 1e-6);
        const double y_dist = std::max(0.0, std::fabs(shots[i].point_.y) - 4.0);
        const int full = (i % 2 == 0 ? 300 : 200);
        EXPECT_EQ(static_cast<int>(full * std::exp(-y_dist * y_dist / 14.02)), shots[i].score_);
    }

    const ShootTable2008::Shot& b = best(shots);
    EXPECT_EQ(300, b.score_);
    EXPECT_NEAR(-post_y + 4 * step, b.point_.y, POS_TOL);
    EXPECT_NEAR(ONE_KICK_SPEED, b.speed_, 1e-6);
}

// An opponent 3.5 m in front of the ball on the way to the goal centre reaches the ball in
// its first cycle on the central courses, which are all refused; the courses towards the
// posts pass it by.
TEST_F(ShootTableTest, OpponentInFrontRefusesTheCentralCourses)
{
    placeSelfAndBall(Vector2D(40, 0));
    addPlayerAt(4, Vector2D(44.0, 0.0));
    update();
    seeEverywhere();

    ShootTable2008::Shot centre(Vector2D(52.5, 0.0), ONE_KICK_SPEED, vorn::AngleDeg(0.0));
    EXPECT_EQ(1, table.predictOpponentReachStep(world(), centre.point_,
                                                world().opponentsFromSelf().front(),
                                                world().ball().pos(), centre.vel_, true, 10));

    const ShootTable2008::ShotCont& shots = table.getShots(&agent());
    ASSERT_FALSE(shots.empty());
    for (const ShootTable2008::Shot& s : shots) {
        EXPECT_GT(std::fabs(s.point_.y), 1.0) << s.point_.y;
    }
    EXPECT_GT(std::fabs(best(shots).point_.y), 1.0);
}

// A goalie on the left half of the goal: the courses it can catch are gone, and the best
// course goes to the other side.
TEST_F(ShootTableTest, GoalieOnOneSideSendsTheShotToTheOther)
{
    placeSelfAndBall(Vector2D(40, 0));
    addPlayerAt(1, Vector2D(51.0, -3.0), true);
    update();
    seeEverywhere();

    const ShootTable2008::ShotCont& shots = table.getShots(&agent());
    ASSERT_FALSE(shots.empty());
    for (const ShootTable2008::Shot& s : shots) {
        EXPECT_GT(s.point_.y, -2.0) << s.point_.y;
    }
    EXPECT_GT(best(shots).point_.y, 0.0);
    EXPECT_LT(best(shots).score_, 300);
}

// The agent on the goal line inside the goal mouth aims 1.5 m beyond itself; a course the
// ball covers in less than a cycle is kept with 100 more points without looking at the
// opponent standing on it.
TEST_F(ShootTableTest, CourseCoveredWithinOneCycleSkipsTheOpponents)
{
    SelfState self;
    self.pos = Vector2D(51.8, 0.0);
    setSelf(self);
    setBall(Vector2D(52.3, 0.0));
    addPlayerAt(4, Vector2D(53.0, 0.0));
    update();
    seeEverywhere();

    const ShootTable2008::ShotCont& shots = table.getShots(&agent());
    ASSERT_FALSE(shots.empty());
    for (const ShootTable2008::Shot& s : shots) {
        EXPECT_NEAR(53.3, s.point_.x, 1e-9);
    }
    const auto centre = std::find_if(shots.begin(), shots.end(), [](const ShootTable2008::Shot& s) {
        return std::fabs(s.point_.y) < 1e-6;
    });
    ASSERT_NE(shots.end(), centre);
    EXPECT_EQ(400, centre->score_);
}

// No table without the ball, or farther than 30 m from the goal centre.
TEST_F(ShootTableTest, EmptyWithoutTheBallOrFarFromGoal)
{
    struct Case {
        const char* name;
        Vector2D self;
        Vector2D ball;
    };
    const Case cases[] = {
        { "ball 3 m away", Vector2D(40, 0), Vector2D(43, 0) },
        { "30.1 m from goal", Vector2D(22.4, 0), Vector2D(22.9, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelfState self;
        self.pos = c.self;
        setSelf(self);
        setBall(c.ball);
        update();
        seeEverywhere();
        EXPECT_TRUE(table.getShots(&agent()).empty());
        EXPECT_EQ(0, table.totalCount());
    }
}

// The table is built once per game time: an opponent added in the same cycle does not
// change it, the next cycle does.
TEST_F(ShootTableTest, SearchesOncePerGameTime)
{
    placeSelfAndBall(Vector2D(40, 0));
    update();
    seeEverywhere();
    ASSERT_EQ(50u, table.getShots(&agent()).size());

    addPlayerAt(4, Vector2D(44.0, 0.0));
    update();
    seeEverywhere();
    EXPECT_EQ(50u, table.getShots(&agent()).size());

    placeSelfAndBall(Vector2D(40, 0));
    addPlayerAt(4, Vector2D(44.0, 0.0));
    update();
    seeEverywhere();
    EXPECT_LT(table.getShots(&agent()).size(), 50u);
}

// With a ball decay of 0.5 a kick at the top speed rolls 5.4 m in all: a goal 12 m away is
// out of reach, and no course may be kept as if the ball got there within a cycle.
TEST_F(ShootTableTest, TargetBeyondTheBallsRollIsNoCourse)
{
    setServerParams("(ball_decay 0.5)");
    placeSelfAndBall(Vector2D(40, 0));
    update();
    seeEverywhere();

    EXPECT_TRUE(table.getShots(&agent()).empty());
    EXPECT_EQ(25, table.totalCount());
}

// The shot along the best course: one kick at the one-kick speed (it reaches 99 % of the
// course's speed), and the neck kept on the goalie.
TEST_F(ShootTableTest, ShootsTheBestCourseWithOneKick)
{
    placeSelfAndBall(Vector2D(40, 0));
    update();
    seeEverywhere();

    EXPECT_TRUE(vorn::Bhv_Shoot2008().execute(&agent()));
    ASSERT_NE(nullptr, kick());
    EXPECT_NEAR(100.0, kick()->kickPower(), 1e-6);
    const ShootTable2008::Shot& b = best(vorn::Bhv_Shoot2008::shoot_table().getShots(&agent()));
    EXPECT_NEAR((b.point_ - Vector2D(40.5, 0)).th().degree(), kick()->kickDir(), 1e-6);
    EXPECT_NE(nullptr, dynamic_cast<vorn::Neck_TurnToGoalieOrScan*>(neckAction()));
}

TEST_F(ShootTableTest, NoShotWithoutTheBallOrACourse)
{
    {
        SCOPED_TRACE("ball 3 m away");
        SelfState self;
        self.pos = Vector2D(40, 0);
        setSelf(self);
        setBall(Vector2D(43, 0));
        update();
        vorn_test::StreamCapture err(std::cerr);
        EXPECT_FALSE(vorn::Bhv_Shoot2008().execute(&agent()));
        EXPECT_TRUE(vorn_test::endsWith(err.text(), " not ball kickable!\n")) << err.text();
        EXPECT_EQ(nullptr, bodyCommand());
    }
    {
        SCOPED_TRACE("40 m from goal");
        placeSelfAndBall(Vector2D(12, 0));
        update();
        EXPECT_FALSE(vorn::Bhv_Shoot2008().execute(&agent()));
        EXPECT_EQ(nullptr, bodyCommand());
        EXPECT_EQ(nullptr, neckAction());
    }
}

}  // namespace
