#include <src/bhv_set_play_indirect_free_kick.h>

#include "goalie_scene.h"

#include <vorn/common/server_param.h>
#include <vorn/util/soccer_math.h>

#include <gtest/gtest.h>

#include <cmath>

using vorn::ServerParam;
using vorn::Vector2D;

namespace {

class IndirectFreeKickTest : public vorn_test::GoalieScene {
protected:
    void fieldPlayer(const Vector2D& pos, const Vector2D& ball, const char* mode)
    {
        newAgent(vorn::LEFT, 4, false);
        vorn_test::SelfState self;
        self.pos = pos;
        setSelf(self);
        setBall(ball);
        setPlayMode(mode);
        update();
    }
};

TEST_F(IndirectFreeKickTest, OursOrTheirs)
{
    struct Case {
        const char* mode;
        bool ours;
    };
    const Case cases[] = {
        { "foul_charge_r", true },         { "foul_charge_l", false },
        { "foul_push_r", true },           { "foul_push_l", false },
        { "back_pass_r", true },           { "back_pass_l", false },
        { "indirect_free_kick_l", true },  { "indirect_free_kick_r", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        fieldPlayer(Vector2D(30.0, 0.0), Vector2D(40.0, 5.0), c.mode);
        EXPECT_EQ(c.ours, Bhv_SetPlayIndirectFreeKick::is_our_kick(world()));
    }
}

TEST_F(IndirectFreeKickTest, ShooterPassSpeedIsNeverNegative)
{
    const double decay = ServerParam::i().ballDecay();
    const double max_speed = 2.7;
    // Reachable distances: the ball gets there in the fewest cycles and no faster.
    for (const double dist : { 0.5, 5.0, 12.0, 20.0, 40.0 }) {
        SCOPED_TRACE(dist);
        const double speed = Bhv_SetPlayIndirectFreeKick::shooter_pass_speed(dist, max_speed);
        EXPECT_GT(speed, 0.0);
        EXPECT_LE(speed, max_speed);
        const int n = static_cast<int>(
            std::ceil(vorn::calc_length_geom_series(max_speed, dist, decay)));
        EXPECT_NEAR(dist, speed * (1.0 - std::pow(decay, n)) / (1.0 - decay), 1e-6);
    }
    // Beyond the ball's range (2.7 / (1 - 0.94) = 45 m): full speed, not a negative one.
    for (const double dist : { 46.0, 100.0 }) {
        SCOPED_TRACE(dist);
        EXPECT_DOUBLE_EQ(max_speed,
                         Bhv_SetPlayIndirectFreeKick::shooter_pass_speed(dist, max_speed));
    }
}

TEST_F(IndirectFreeKickTest, DefendersRetreatTowardsOurGoalLine)
{
    // Their free kick after our back pass at (-45, 0): avoid radius 6.0.
    fieldPlayer(Vector2D(-52.0, 1.0), Vector2D(-45.0, 0.0), "back_pass_l");
    ASSERT_FALSE(Bhv_SetPlayIndirectFreeKick::is_our_kick(world()));
    // From (-48, 1): halved twice towards the goal line, (-50.26, 1) still being within 6 m.
    Vector2D p = Bhv_SetPlayIndirectFreeKick::avoid_circle_point(world(), Vector2D(-48.0, 1.0));
    EXPECT_NEAR(((-48.0 - 52.5) * 0.5 - 0.01 - 52.5) * 0.5 - 0.01, p.x, 1e-9);
    EXPECT_NEAR(1.0, p.y, 1e-9);
    EXPECT_GT(p.dist(Vector2D(-45.0, 0.0)), 6.0);

    // A point on our goal line inside the goal stays when the agent stands behind the line.
    fieldPlayer(Vector2D(-52.8, 0.0), Vector2D(-45.0, 0.0), "back_pass_l");
    p = Bhv_SetPlayIndirectFreeKick::avoid_circle_point(world(), Vector2D(-52.3, 0.0));
    EXPECT_NEAR(-52.3, p.x, 1e-9);
    EXPECT_NEAR(0.0, p.y, 1e-9);

    // Their indirect free kick in midfield: radius 9.65, the point pushed onto the circle.
    fieldPlayer(Vector2D(8.0, 10.0), Vector2D(0.0, 0.0), "indirect_free_kick_r");
    p = Bhv_SetPlayIndirectFreeKick::avoid_circle_point(world(), Vector2D(3.0, 4.0));
    // The ball is not ahead of the point: no retreat, just out to the circle.
    const double r = ServerParam::i().centerCircleR() + 0.5;
    EXPECT_NEAR(0.6 * r, p.x, 1e-9);
    EXPECT_NEAR(0.8 * r, p.y, 1e-9);
}

TEST_F(IndirectFreeKickTest, KickerPassesToAFreeShooter)
{
    newAgent(vorn::LEFT, 8, false);
    vorn_test::SelfState self;
    self.pos = Vector2D(30.0, 0.0);
    setSelf(self);
    setBall(Vector2D(30.4, 0.0));
    setPlayMode("indirect_free_kick_l");
    vorn_test::PlayerState mate;
    mate.unum = 9;
    mate.pos = Vector2D(40.0, 5.0);
    addTeammate(mate);
    update();
    setplayCount(2);
    vorn::WorldModelTestAccess::setOffsideLineX(writableWorld(), 45.0);

    EXPECT_TRUE(Bhv_SetPlayIndirectFreeKick().execute(&agent()));
    ASSERT_NE(nullptr, kick()) << bodyText();
    const Vector2D vel = effector().queuedNextBallVel();
    EXPECT_NEAR((Vector2D(40.6, 5.0) - Vector2D(30.4, 0.0)).th().degree(), vel.th().degree(), 3.0);
}

}  // namespace
