// The shots on the opponent goal: when the list is empty, where the targets lie, what a goalie
// in the way removes, the set-play speed cap, and the two shoot behaviours.

#include <src/chain_action/body_force_shoot.h>
#include <src/chain_action/bhv_strict_check_shoot.h>
#include <src/chain_action/shoot_generator.h>

#include "support/action_test_fixture.h"
#include "support/stream_capture.h"

#include <vorn/action/kick_table.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/segment_2d.h>
#include <vorn/player/player_command.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using vorn::Vector2D;
using vorn_test::PlayerState;
using vorn_test::SelfState;

// Fixture for the shot list and the shoot behaviours; scene() lays out a field, and update() must
// run before courses() reads it.
class ShootGeneratorTest : public vorn_test::ActionTestFixture {
protected:
    void SetUp() override
    {
        vorn_test::ActionTestFixture::SetUp();
        vorn::KickTable::instance().createTables();  // the kicks plan with it
    }

    /// The agent at self_pos facing +x with the ball at rest ball_dist in front of it.
    void scene(const Vector2D& self_pos, const char* mode = "play_on", const double ball_dist = 0.5)
    {
        SelfState self;
        self.pos = self_pos;
        setSelf(self);
        // The ball lies straight ahead of the body. At ball_dist 0.5 it is kickable; at 3.0 or 5.0
        // it is not.
        setBall(self_pos + Vector2D(ball_dist, 0.0));
        setPlayMode(mode);
    }

    // Returns a reference to the generator's list for the current world, so it is read again after
    // each update().
    const ShootGenerator::Cont& courses() { return ShootGenerator::instance().courses(world()); }
};

TEST_F(ShootGeneratorTest, NoShotsWhereTheRulesForbidThem)
{
    struct Case {
        const char* what;
        Vector2D self_pos;
        const char* mode;
        double ball_dist;
    };
    const Case cases[] = {
        { "farther than 30 m from the goal", Vector2D(22.0, 0.0), "play_on", 0.5 },
        { "our kick-off", Vector2D(40.0, 0.0), "kick_off_l", 0.5 },
        { "their kick-off", Vector2D(40.0, 0.0), "kick_off_r", 0.5 },
        { "our indirect free kick", Vector2D(40.0, 0.0), "indirect_free_kick_l", 0.5 },
        { "their indirect free kick", Vector2D(40.0, 0.0), "indirect_free_kick_r", 0.5 },
        { "ball out of reach for more than a cycle", Vector2D(40.0, 0.0), "play_on", 5.0 },
    };
    // Each case lays the field out again and updates, so it is checked against a freshly built
    // list.
    for (const Case& c : cases) {
        scene(c.self_pos, c.mode, c.ball_dist);
        update();
        EXPECT_TRUE(courses().empty()) << c.what;
    }

    // The same field near the goal in play-on does have shots.
    scene(Vector2D(40.0, 0.0));
    update();
    EXPECT_FALSE(courses().empty());
}

TEST_F(ShootGeneratorTest, OpenGoalGivesOneSafeShotPerTargetBetweenTheInsetPosts)
{
    // The ball 20 m from the left post: that end target lies 0.042 * 20 + 0.6 = 1.44 inside it.
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    const Vector2D ball(SP.pitchHalfLength() - 20.0, -SP.goalHalfWidth());
    scene(ball - Vector2D(0.5, 0.0));
    update();

    const ShootGenerator::Cont& list = courses();
    // An open goal keeps all 25 targets.
    ASSERT_EQ(25u, list.size());
    EXPECT_NEAR(-SP.goalHalfWidth() + 1.44, list.front().target_point_.y, 1e-9);
    const double far_post_dist = Vector2D(SP.pitchHalfLength(), SP.goalHalfWidth()).dist(ball);
    // The far post is farther from the ball, so its inset is larger but capped at 1.5 m.
    EXPECT_NEAR(SP.goalHalfWidth() - std::min(1.5, 0.042 * far_post_dist + 0.6),
                list.back().target_point_.y, 1e-9);
    // Every target lies on the goal line, targets rise in y from the near post to the far post,
    // and no player can reach any of them.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ShootGenerator::Course& c = list[i];
        EXPECT_DOUBLE_EQ(SP.pitchHalfLength(), c.target_point_.x);
        EXPECT_TRUE(c.goalie_never_reach_ && c.opponent_never_reach_);
        if (i > 0) {
            EXPECT_GT(c.target_point_.y, list[i - 1].target_point_.y);
        }
        // the ball does get there
        EXPECT_GE(c.first_ball_speed_ / (1.0 - SP.ballDecay()), c.ball_move_dist_);
    }

    // Among equal scores the first one wins; no course scores above the best.
    const ShootGenerator::Course* best = ShootGenerator::best(list);
    ASSERT_NE(nullptr, best);
    // Every course before the best scores strictly lower, and every course after it scores no
    // higher.
    for (const ShootGenerator::Course& c : list) {
        EXPECT_LE(c.score_, best->score_);
        if (&c == best) break;
        EXPECT_LT(c.score_, best->score_);
    }
}

TEST_F(ShootGeneratorTest, AgentOnTheGoalLineAimsBeyondItself)
{
    // The ball lies at x 52.3, on the goal line, so the targets move back to x 53.5.
    scene(Vector2D(52.0, 0.0), "play_on", 0.3);
    update();
    const ShootGenerator::Cont& list = courses();
    ASSERT_FALSE(list.empty());
    for (const ShootGenerator::Course& c : list) {
        EXPECT_DOUBLE_EQ(53.5, c.target_point_.x);
    }
}

TEST_F(ShootGeneratorTest, GoalieOffCentreLeavesOnlyTheFarSide)
{
    const Vector2D goalie_pos(51.0, -2.0);
    scene(Vector2D(44.0, 0.0));
    PlayerState goalie;
    goalie.unum = 1;
    goalie.goalie = true;
    goalie.pos = goalie_pos;
    addOpponent(goalie);
    update();

    const ShootGenerator::Cont& list = courses();
    ASSERT_FALSE(list.empty());
    // Read after courses() has built the list for this world, which is where the course segments
    // start.
    const Vector2D first = ShootGenerator::instance().firstBallPos();
    for (const ShootGenerator::Course& c : list) {
        // no shot passes within the goalie's reach
        const vorn::Segment2D path(first, c.target_point_);
        // A course that comes within catching distance of the goalie at (51, -2) is dropped.
        EXPECT_GT(path.dist(goalie_pos), vorn::ServerParam::i().catchableArea())
            << c.target_point_.y;
    }
    const ShootGenerator::Course* best = ShootGenerator::best(list);
    ASSERT_NE(nullptr, best);
    // The goalie stands on the negative-y side, so the best course goes to the other half of the
    // goal.
    EXPECT_GT(best->target_point_.y, 0.0);
    EXPECT_LT(list.size(), 25u);
}

TEST_F(ShootGeneratorTest, SetPlayShotsAreCappedByTheKickAndMustStillArrive)
{
    // With a slow-rolling ball a shot from 22.5 m needs more than one weak kick can give.
    setServerParams("(ball_decay 0.9)");
    for (const char* mode : { "play_on", "free_kick_l" }) {
        scene(Vector2D(30.0, 0.0), mode, 0.9);
        update();
        // In play-on the speed cap is the server's ball speed maximum; in a free kick it is what a
        // single full-power kick at the agent's kick rate gives.
        const double cap = std::string(mode) == "play_on"
                               ? static_cast<double>(vorn::ServerParam::i().ballSpeedMax())
                               : world().self().kickRate() * vorn::ServerParam::i().maxPower();
        for (const ShootGenerator::Course& c : courses()) {
            EXPECT_LE(c.first_ball_speed_, cap + 1e-9) << mode;
            EXPECT_GE(c.first_ball_speed_ / (1.0 - 0.9), c.ball_move_dist_)
                << mode << ": a shot that stops short of the goal";
        }
        // Only play-on must still keep shots; in the free kick the capped speed may leave none.
        if (std::string(mode) == "play_on") {
            EXPECT_FALSE(courses().empty());
        }
    }
}

// Reuses the same scene layout and kick tables for the behaviour tests.
class ShootBehaviourTest : public ShootGeneratorTest {};

TEST_F(ShootBehaviourTest, StrictCheckShootKicksTowardsTheGoal)
{
    scene(Vector2D(40.0, 0.0));
    update();
    // From x 40 on the axis with a kickable ball, a shot exists, so the behaviour succeeds and
    // sets both a kick and a neck action.
    EXPECT_TRUE(Bhv_StrictCheckShoot().execute(&agent()));
    ASSERT_NE(nullptr, kick());
    EXPECT_NE(nullptr, neckAction());
}

TEST_F(ShootBehaviourTest, StrictCheckShootRefusesAnUnkickableBallOrNoCourse)
{
    // A ball 3 m away is out of reach, so the behaviour reports the error and sends no body
    // command.
    scene(Vector2D(40.0, 0.0), "play_on", 3.0);
    update();
    vorn_test::StreamCapture err(std::cerr);
    EXPECT_FALSE(Bhv_StrictCheckShoot().execute(&agent()));
    EXPECT_NE(std::string::npos, err.text().find("not ball kickable!"));
    EXPECT_EQ(nullptr, bodyCommand());

    // From x 10 the list is empty, so the behaviour fails without kicking.
    scene(Vector2D(10.0, 0.0));
    update();
    EXPECT_FALSE(Bhv_StrictCheckShoot().execute(&agent()));
    EXPECT_EQ(nullptr, kick());
}

TEST_F(ShootBehaviourTest, ForceShootKicksFromAnywhereAndNeverFails)
{
    scene(Vector2D(0.0, 0.0));
    update();
    EXPECT_TRUE(Body_ForceShoot().execute(&agent()));
    EXPECT_NE(nullptr, kick());

    // Even with the ball 5 m away the behaviour still returns true.
    scene(Vector2D(0.0, 0.0), "play_on", 5.0);
    update();
    EXPECT_TRUE(Body_ForceShoot().execute(&agent()));
}

}  // namespace
