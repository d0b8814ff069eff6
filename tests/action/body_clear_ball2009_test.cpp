#include <vorn/action/body_clear_ball2009.h>

#include <vorn/action/kick_table.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/abs_angle_diff_player_evaluator.h>
#include <vorn/player/dist_from_pos_player_evaluator.h>
#include <vorn/player/world_model.h>

#include "support/action_test_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using vorn::AngleDeg;
using vorn::Body_ClearBall2009;
using vorn::Vector2D;
using vorn_test::PlayerState;

constexpr double ANGLE_TOL = 1.0e-6;

class ClearBallTest : public vorn_test::ActionTestFixture {
protected:
    void SetUp() override
    {
        vorn_test::ActionTestFixture::SetUp();
        vorn::KickTable::instance().createTables();  // the kicks plan with it
    }

    PlayerState playerAt(const int unum, const Vector2D& pos)
    {
        PlayerState p;
        p.unum = unum;
        p.pos = pos;
        p.body = 180.0;
        return p;
    }

    /// Opponents all round the ball, 5 m away, one every 10 degrees: no direction is more
    /// than 5 degrees from one of them.
    void surroundBall()
    {
        const Vector2D ball = world().ball().pos();
        for (int i = 0; i < 36; ++i) {
            addOpponent(playerAt(-1, ball + Vector2D::polar2vector(5.0, AngleDeg(10.0 * i + 5.0))));
        }
    }
};

TEST_F(ClearBallTest, EvaluatorsGiveDistanceAndAbsoluteAngleDifference)
{
    placeSelfAndBall(Vector2D(0, 0));
    const vorn::PlayerObject& at_3_4 = addOpponent(playerAt(2, Vector2D(3, 4)));
    const vorn::PlayerObject& behind = addOpponent(playerAt(3, Vector2D(-1, -0.1)));
    const vorn::PlayerObject& origin = addOpponent(playerAt(4, Vector2D(0, 0)));

    EXPECT_NEAR(5.0, vorn::DistFromPosPlayerEvaluator(Vector2D(0, 0))(at_3_4), 1e-12);

    struct Case {
        const vorn::PlayerObject* player;
        double base_angle;
        double expect;
    };
    const Case cases[] = {
        { &at_3_4, 0.0, std::atan2(4.0, 3.0) * 180.0 / M_PI },
        // -174.29 against 170: the difference wraps to 15.71, not 344.29.
        { &behind, 170.0, 360.0 - 170.0 - (180.0 - std::atan2(0.1, 1.0) * 180.0 / M_PI) },
        // A player on the base point has direction 0.
        { &origin, -170.0, 170.0 },
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.expect,
                    vorn::AbsAngleDiffPlayerEvaluator(Vector2D(0, 0), AngleDeg(c.base_angle))(*c.player),
                    1e-9);
    }
}

// The free angle counts opponents and players of unknown side, never teammates; with none
// it is 360.
TEST_F(ClearBallTest, FreeAngleCountsOpponentsAndUnknownPlayersOnly)
{
    placeSelfAndBall(Vector2D(0, 0));
    addTeammate(playerAt(9, Vector2D(10.5, 0)));
    update();
    EXPECT_EQ(360.0, Body_ClearBall2009::get_free_angle(world(), AngleDeg(0.0)));

    placeSelfAndBall(Vector2D(0, 0));
    addUnknownPlayer(playerAt(-1, Vector2D(10.5, 10)));
    addOpponent(playerAt(4, Vector2D(0.5, -10)));
    update();
    EXPECT_NEAR(45.0, Body_ClearBall2009::get_free_angle(world(), AngleDeg(0.0)), ANGLE_TOL);
    EXPECT_NEAR(0.0, Body_ClearBall2009::get_free_angle(world(), AngleDeg(-90.0)), ANGLE_TOL);
}

// The clear course from the aim points near the touch line on the ball's side, the fixed
// directions, and the fall-backs once nothing is free enough at any of the five levels.
TEST_F(ClearBallTest, ClearCourse)
{
    enum Blocker { NONE, FIRST_AIM_OPPONENT, FIRST_AIM_UNKNOWN, FIRST_AIM_TEAMMATE, ALL_ROUND };
    struct Case {
        const char* name;
        Vector2D self;
        Blocker blocker;
        double expect;
    };
    // The first aim point is (self x + 50, +-32) seen from the ball.
    const double aim_up = std::atan2(22.0, 49.5) * 180.0 / M_PI;     // ball (0.5, 10)
    const double aim_down = -std::atan2(32.0, 49.5) * 180.0 / M_PI;  // ball (0.5, 0)
    const Case cases[] = {
        { "nobody: first aim point on the ball's side", Vector2D(0, 10), NONE, aim_up },
        { "ball on y = 0 counts as the negative side", Vector2D(0, 0), NONE, aim_down },
        // The other aim points lie 5.1, 12.7 and 24.5 degrees from it; the fixed directions
        // go from 30 upwards: 49 is the first 25 degrees off.
        { "opponent on the first aim line", Vector2D(0, 10), FIRST_AIM_OPPONENT, 49.0 },
        { "unknown player on the first aim line", Vector2D(0, 10), FIRST_AIM_UNKNOWN, 49.0 },
        { "teammate on the first aim line", Vector2D(0, 10), FIRST_AIM_TEAMMATE, aim_up },
        // Nothing free: along the line from our goal centre through the ball when that stays
        // inside the touch lines for 30 m ...
        { "surrounded, goal line stays inside", Vector2D(-40.5, 10), ALL_ROUND,
          std::atan2(10.0, 12.5) * 180.0 / M_PI },
        // ... else 3 degrees towards the ball's side, or away from it beyond |y| = 25.
        { "surrounded near the touch line", Vector2D(-40.5, 25), ALL_ROUND, 3.0 },
        { "surrounded beyond |y| = 25", Vector2D(-40.5, 27), ALL_ROUND, -3.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeSelfAndBall(c.self);
        const Vector2D ball = c.self + Vector2D(0.5, 0.0);
        const Vector2D on_aim_line = ball + Vector2D::polar2vector(10.0, AngleDeg(aim_up));
        switch (c.blocker) {
        case NONE:
            break;
        case FIRST_AIM_OPPONENT:
            addOpponent(playerAt(4, on_aim_line));
            break;
        case FIRST_AIM_UNKNOWN:
            addUnknownPlayer(playerAt(-1, on_aim_line));
            break;
        case FIRST_AIM_TEAMMATE:
            addTeammate(playerAt(9, on_aim_line));
            break;
        case ALL_ROUND:
            surroundBall();
            break;
        }
        update();
        EXPECT_NEAR(c.expect,
                    Body_ClearBall2009::get_clear_course_recursive(world(), 25.0, 4).degree(),
                    ANGLE_TOL);
    }
}

// The clear course is searched once per update of the world model, also within one game
// time.
TEST_F(ClearBallTest, ClearCourseOncePerUpdate)
{
    placeSelfAndBall(Vector2D(0, 10));
    update();
    const double first = Body_ClearBall2009::get_clear_course(world()).degree();

    addOpponent(playerAt(4, Vector2D(0.5, 10) + Vector2D::polar2vector(10.0, AngleDeg(first))));
    update();
    const double fresh = Body_ClearBall2009::get_clear_course_recursive(world(), 25.0, 4).degree();
    EXPECT_NE(first, fresh);
    EXPECT_EQ(fresh, Body_ClearBall2009::get_clear_course(world()).degree());
}

// The clear kick: along +x at once when an opponent can kick the ball, else towards the
// point 30 m along the clear course, with a smart kick in play-on when nobody is within
// 1.5 m of the ball and with one kick otherwise.
TEST_F(ClearBallTest, ClearKick)
{
    // One kick at the ball at rest in front goes straight along its target direction; the
    // smart kick may start its sequence elsewhere.
    const double along_x = 0.0;
    const double aim_up = std::atan2(22.0, 49.5) * 180.0 / M_PI;
    const double any = std::nan("");
    struct Case {
        const char* name;
        const char* mode;
        Vector2D opponent;  // relative to the ball; (0, 0) for none
        double kick_dir;
    };
    const Case cases[] = {
        { "kickable opponent", "play_on", Vector2D(0.6, 0.3), along_x },
        { "nobody near, play-on", "play_on", Vector2D(0, 0), any },
        { "opponent 1.4 m away", "play_on", Vector2D(-1.0, -0.98), aim_up },
        { "free kick", "free_kick_l", Vector2D(0, 0), aim_up },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeSelfAndBall(Vector2D(0, 10));
        setPlayMode(c.mode);
        if (c.opponent.r() > 0.0) {
            addOpponent(playerAt(4, Vector2D(0.5, 10) + c.opponent));
        }
        update();
        EXPECT_TRUE(Body_ClearBall2009().execute(&agent()));
        ASSERT_NE(nullptr, kick());
        if (!std::isnan(c.kick_dir)) {
            EXPECT_NEAR(c.kick_dir, kick()->kickDir(), 1e-6);
        }
    }
}

}  // namespace
