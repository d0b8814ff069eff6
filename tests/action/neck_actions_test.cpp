// The neck actions to an angle, a point and the ball, and the behaviours that split a face
// direction between a body turn and a neck turn, judged by the commands they register and
// the neck action they hand to the agent.

#include <vorn/action/bhv_body_neck_to_ball.h>
#include <vorn/action/bhv_body_neck_to_point.h>
#include <vorn/action/bhv_neck_body_to_ball.h>
#include <vorn/action/bhv_neck_body_to_point.h>
#include <vorn/action/neck_turn_to_ball.h>
#include <vorn/action/neck_turn_to_point.h>
#include <vorn/action/neck_turn_to_relative.h>

#include <vorn/player/neck_action.h>

#include "action/neck_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

using vorn::AngleDeg;
using vorn::Vector2D;
using vorn_test::BallState;
using vorn_test::PlayerState;
using vorn_test::SelfState;
using vorn_test::polar;

class NeckActionsTest : public vorn_test::NeckScene {
protected:
    void scene(const double body = 0.0, const double neck = 0.0,
               const Vector2D& vel = Vector2D(0.0, 0.0))
    {
        SelfState s;
        s.body = body;
        s.neck = neck;
        s.vel = vel;
        setSelf(s);
        dropHandedActions();
    }
};

TEST_F(NeckActionsTest, TurnToRelativeTurnsFromTheCurrentNeck)
{
    scene(40.0, 30.0);
    update();
    EXPECT_TRUE(vorn::Neck_TurnToRelative(AngleDeg(-20.0)).execute(&agent()));
    EXPECT_EQ(-50.0, neckMoment());

    const std::unique_ptr<vorn::NeckAction> copy(vorn::Neck_TurnToRelative(AngleDeg(10.0)).clone());
    copy->execute(&agent());
    EXPECT_EQ(-20.0, neckMoment());
}

TEST_F(NeckActionsTest, TurnToPointTakesTheFirstReachablePoint)
{
    // Normal view (90) and neck +-90: a point qualifies below 45 + 90 - 5 = 130 degrees.
    struct Case {
        double neck;
        double queued_turn;  // body turn registered before, 0 for none
        std::vector<double> dirs;
        double expected;
    };
    const Case cases[] = {
        { 0.0, 0.0, { 140.0, 20.0 }, 20.0 },
        { 0.0, 0.0, { 129.0, 20.0 }, 90.0 },  // 129 qualifies; the registry stops the neck at 90
        { 0.0, 0.0, { -20.0, 20.0 }, -20.0 },
        { 30.0, 0.0, { 140.0, 20.0 }, 20.0 - 30.0 },
        // measured from the body expected after the queued turn
        { 0.0, 60.0, { 20.0 }, 20.0 - 60.0 },
        { 0.0, 60.0, { -80.0, 20.0 }, 20.0 - 60.0 },
    };
    for (const Case& c : cases) {
        scene(0.0, c.neck);
        update();
        if (c.queued_turn != 0.0) {
            ASSERT_TRUE(agent().doTurn(AngleDeg(c.queued_turn)));
        }
        std::vector<Vector2D> points;
        for (const double d : c.dirs) {
            points.push_back(polar(10.0, d));
        }
        EXPECT_TRUE(vorn::Neck_TurnToPoint(points).execute(&agent()));
        EXPECT_EQ(std::rint(c.expected), neckMoment())
            << "first " << c.dirs.front() << " neck " << c.neck << " turn " << c.queued_turn;
    }
}

TEST_F(NeckActionsTest, TurnToPointWithNoReachablePointScansTheField)
{
    scene();
    update();
    setDirCounts({ { 60.0, 10 } });  // the field scan looks at 18.75
    EXPECT_TRUE(vorn::Neck_TurnToPoint(polar(10.0, 140.0)).execute(&agent()));
    EXPECT_EQ(19.0, neckMoment());

    scene();
    update();
    setDirCounts({ { 60.0, 10 } });
    const std::unique_ptr<vorn::NeckAction> copy(
        vorn::Neck_TurnToPoint(std::vector<Vector2D>{ polar(10.0, 140.0), polar(10.0, -30.0) })
            .clone());
    copy->execute(&agent());
    EXPECT_EQ(-30.0, neckMoment());  // the copy keeps the whole list
}

TEST_F(NeckActionsTest, TurnToBallOutOfReachOrUnknownScansTheField)
{
    struct Case {
        double ball_dir;
        int ball_count;
        double expected;
    };
    const Case cases[] = {
        { 150.0, 0, 19.0 },  // beyond 45 + 90
        { 20.0, 10, 19.0 },  // position no longer valid
        // within reach: both sides clamped to the neck limit
        { 130.0, 0, 90.0 },
    };
    for (const Case& c : cases) {
        scene();
        BallState b;
        b.pos = polar(5.0, c.ball_dir);
        b.pos_count = c.ball_count;
        setBall(b);
        update();
        setDirCounts({ { 60.0, 10 } });
        EXPECT_TRUE(vorn::Neck_TurnToBall().execute(&agent()));
        EXPECT_EQ(c.expected, neckMoment()) << "ball at " << c.ball_dir << " count " << c.ball_count;
    }
}

TEST_F(NeckActionsTest, TurnToBallTurnsToTheSideSeenLongestAgo)
{
    // Ball straight ahead 5 m away; buffer 45 - 10 = 35: left -35, right 35, each a 90-degree
    // cone of sectors.
    struct Case {
        std::map<double, int> hot;
        double neck;
        double expected;
    };
    const Case cases[] = {
        { {}, 0.0, 35.0 },  // equal sums: right
        { { { 0.0, 5 } }, 0.0, 35.0 },  // in both cones
        { { { -60.0, 5 } }, 0.0, -35.0 },
        { { { 60.0, 5 } }, 0.0, 35.0 },
        { { { -60.0, 5 }, { 60.0, 6 } }, 0.0, 35.0 },
        { { { -60.0, 7 }, { 60.0, 6 } }, 20.0, -35.0 - 20.0 },
    };
    for (const Case& c : cases) {
        scene(0.0, c.neck);
        setBall(Vector2D(5.0, 0.0));
        update();
        setDirCounts(c.hot);
        EXPECT_TRUE(vorn::Neck_TurnToBall().execute(&agent()));
        EXPECT_EQ(c.expected, neckMoment())
            << "hot " << (c.hot.empty() ? 0.0 : c.hot.begin()->first) << " neck " << c.neck;
    }
}

TEST_F(NeckActionsTest, TurnToBallNarrowsTheBufferWhenSomeoneControlsANearBall)
{
    struct Case {
        double ball_dist;
        double opp_from_ball;  // < 0: no opponent
        double expected;
    };
    const Case cases[] = {
        { 5.0, -1.0, 35.0 },
        { 5.0, 0.5, 25.0 },    // kickable area + 0.3 beyond its distance: 45 - 20
        { 5.0, 1.3, 25.0 },    // not kickable (1.085), but within 1.085 + 0.3
        { 5.0, 1.5, 35.0 },
        { 2.0, 0.5, 35.0 },    // within 0.7 x visible distance: not "near"
        { 16.0, 0.5, 35.0 },   // 15 m or more
    };
    for (const Case& c : cases) {
        scene();
        setBall(Vector2D(c.ball_dist, 0.0));
        if (c.opp_from_ball >= 0.0) {
            PlayerState p;
            p.unum = 4;
            p.pos = Vector2D(c.ball_dist, c.opp_from_ball);
            addOpponent(p);
        }
        update();
        setDirCounts();
        EXPECT_TRUE(vorn::Neck_TurnToBall().execute(&agent()));
        EXPECT_EQ(c.expected, neckMoment())
            << "ball " << c.ball_dist << " opponent " << c.opp_from_ball;
    }
}

TEST_F(NeckActionsTest, TurnToBallRefreshesPlayersWhenManyOpponentsAreKnown)
{
    // A full field behind the agent and one stale opponent; the ball straight ahead.
    struct Case {
        Vector2D self_pos;
        double ball_dist;
        double stale_dir;
        bool full_field;
        double expected;
    };
    const Case cases[] = {
        // ball beyond 2.7 m: only necks within the ball's +-35 are tried, in steps of 70 / 36
        { Vector2D(10.0, 0.0), 10.0, 20.0, true, -35.0 + 28 * 70.0 / 36.0 },
        { Vector2D(10.0, 0.0), 10.0, 60.0, true, 35.0 },
        // ball within 2.7 m: the whole neck range
        { Vector2D(10.0, 0.0), 2.0, 60.0, true, 60.0 },
        // ten opponents known only: the side choice (equal sums: right)
        { Vector2D(10.0, 0.0), 10.0, 20.0, false, 35.0 },
        // ball in our half, near the middle, with an opponent on it: the side choice
        { Vector2D(-30.0, 0.0), 10.0, 20.0, true, 35.0 },
    };
    for (const Case& c : cases) {
        SelfState s;
        s.pos = c.self_pos;
        setSelf(s);
        const Vector2D ball = c.self_pos + Vector2D(c.ball_dist, 0.0);
        setBall(ball);
        addPlayersBehind(c.self_pos, 0.0);
        PlayerState p;
        p.unum = 7;
        p.pos = c.self_pos + polar(10.0, c.stale_dir);
        p.pos_count = 5;
        if (c.full_field) {
            addOpponent(p);
            if (ball.x < 0.0) {
                PlayerState q;
                q.unum = -1;
                q.pos = ball + Vector2D(0.0, 2.0);
                addOpponent(q);
            }
        } else {
            addTeammate(p);  // 21 + 1 players, but only 10 opponents
        }
        update();
        setDirCounts();
        EXPECT_TRUE(vorn::Neck_TurnToBall().execute(&agent()));
        EXPECT_EQ(std::rint(c.expected), neckMoment())
            << c.self_pos << " ball " << c.ball_dist << " stale " << c.stale_dir;
    }
}

TEST_F(NeckActionsTest, BodyNeckToPointTurnsTheBodyFirst)
{
    // Speed 0.4 along the body: the largest turn is 180 / (1 + 5 x 0.4) = 60.
    struct Case {
        double rel;
        double expected_turn;  // the body rotation
        double expected_neck;  // the neck angle handed on
    };
    const Case cases[] = {
        { 30.0, 30.0, 0.0 },
        { -59.0, -59.0, 0.0 },
        { 100.0, 60.0, 40.0 },
        { -100.0, -60.0, -40.0 },
        { 170.0, 60.0, 90.0 },  // the rest, 110, clamped to the neck range
        { -170.0, -60.0, -90.0 },
    };
    for (const Case& c : cases) {
        scene(0.0, 0.0, Vector2D(0.4, 0.0));
        update();
        const Vector2D point = Vector2D(0.4, 0.0) + polar(10.0, c.rel);
        EXPECT_TRUE(vorn::Bhv_BodyNeckToPoint(point).execute(&agent()));
        ASSERT_NE(nullptr, turn()) << c.rel;
        EXPECT_NEAR(c.expected_turn, turnAngle(), 1e-6) << c.rel;
        EXPECT_EQ(c.expected_neck, handedNeckMoment()) << c.rel;
    }
}

TEST_F(NeckActionsTest, BodyNeckToPointWithUnknownPositionScans)
{
    SelfState s;
    s.pos_count = 30;
    s.neck = 20.0;
    setSelf(s);
    update();
    EXPECT_TRUE(vorn::Bhv_BodyNeckToPoint(Vector2D(0.0, 10.0)).execute(&agent()));
    EXPECT_NEAR(60.0, turnAngle(), 1e-6);
    EXPECT_EQ(-20.0, handedNeckMoment());  // neck straight along the body
}

TEST_F(NeckActionsTest, NeckBodyToPointTurnsTheNeckFirst)
{
    struct Case {
        double speed;  // 0.4: largest turn 60; 0: 180
        double rel;
        double buf;
        double expected_turn;
        double expected_neck;
    };
    const Case cases[] = {
        { 0.4, 80.0, 5.0, 0.0, 80.0 },
        { 0.4, -84.0, 5.0, 0.0, -84.0 },
        { 0.4, 86.0, 5.0, 60.0, 26.0 },   // beyond 90 - 5: the body turns
        { 0.4, -86.0, 5.0, -60.0, -26.0 },
        { 0.4, 80.0, 20.0, 60.0, 20.0 },  // a wider buffer
        { 0.4, 80.0, -20.0, 0.0, 80.0 },  // a negative buffer counts as 0
        { 0.0, 86.0, 5.0, 86.0, 0.0 },    // the body alone can face it
        { 0.4, -120.0, 5.0, -60.0, -60.0 },
    };
    for (const Case& c : cases) {
        const Vector2D vel(c.speed, 0.0);
        scene(0.0, 0.0, vel);
        update();
        const Vector2D point = vel + polar(10.0, c.rel);
        EXPECT_TRUE(vorn::Bhv_NeckBodyToPoint(point, c.buf).execute(&agent()));
        ASSERT_NE(nullptr, turn()) << c.rel;
        EXPECT_NEAR(c.expected_turn, turnAngle(), 1e-6) << c.rel << " buf " << c.buf;
        EXPECT_EQ(c.expected_neck, handedNeckMoment()) << c.rel << " buf " << c.buf;
    }
}

TEST_F(NeckActionsTest, BallBehavioursFaceTheBallsNextPosition)
{
    // The ball drifts: its next position is 90 degrees off, where it is now only 45.
    scene(0.0, 0.0, Vector2D(0.4, 0.0));
    setBall(Vector2D(5.4, 5.0), Vector2D(-5.0, 5.4));
    update();
    EXPECT_TRUE(vorn::Bhv_BodyNeckToBall().execute(&agent()));
    EXPECT_NEAR(60.0, turnAngle(), 1e-6);
    EXPECT_EQ(30.0, handedNeckMoment());

    scene(0.0, 0.0, Vector2D(0.4, 0.0));
    setBall(Vector2D(5.4, 5.0), Vector2D(-5.0, 5.4));
    update();
    EXPECT_TRUE(vorn::Bhv_NeckBodyToBall(5.0).execute(&agent()));
    EXPECT_NEAR(60.0, turnAngle(), 1e-6);  // 90 is beyond 85
    EXPECT_EQ(30.0, handedNeckMoment());
}

TEST_F(NeckActionsTest, BallBehavioursWithAnUnknownBallSearchForIt)
{
    // No see this cycle: the search turns by 0 and keeps the neck.
    for (int which = 0; which < 2; ++which) {
        scene(0.0, 25.0);
        BallState b;
        b.pos = Vector2D(5.0, 0.0);
        b.pos_count = 10;
        setBall(b);
        update();
        if (which == 0) {
            EXPECT_TRUE(vorn::Bhv_BodyNeckToBall().execute(&agent()));
        } else {
            EXPECT_TRUE(vorn::Bhv_NeckBodyToBall(5.0).execute(&agent()));
        }
        ASSERT_NE(nullptr, turn());
        EXPECT_EQ(0.0, turnAngle());
        EXPECT_EQ(0.0, handedNeckMoment());
    }
}

}  // namespace
