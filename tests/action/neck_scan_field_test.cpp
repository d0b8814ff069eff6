// The field scan and the player scan: which global direction the next view is turned to,
// and that the choice is made once per game time and queued view width.

#include <vorn/action/neck_scan_field.h>
#include <vorn/action/neck_scan_players.h>

#include <vorn/common/server_param.h>
#include <vorn/player/view_mode.h>

#include "action/neck_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace {

using vorn::AngleDeg;
using vorn::Neck_ScanField;
using vorn::Neck_ScanPlayers;
using vorn::Vector2D;
using vorn_test::PlayerState;
using vorn_test::SelfState;

constexpr double INVALID = -360.0;

class NeckScanFieldTest : public vorn_test::NeckScene {
protected:
    /// The agent at pos facing body with the given view, the ball ball_dist ahead of it.
    void scene(const Vector2D& pos, const double body, const char* width,
               const double ball_dist = 10.0, const double neck = 0.0)
    {
        SelfState s;
        s.pos = pos;
        s.body = body;
        s.neck = neck;
        s.view_width = width;
        setSelf(s);
        setBall(pos + Vector2D::polar2vector(ball_dist, AngleDeg(body)));
    }

    /// A 22nd player: an opponent at direction dir and distance dist from pos, seen count
    /// cycles ago.
    void addStaleOpponent(const Vector2D& pos, const double dir, const int count,
                          const double dist = 10.0)
    {
        PlayerState p;
        p.unum = 7;  // the players behind take the other numbers
        p.pos = pos + Vector2D::polar2vector(dist, AngleDeg(dir));
        p.pos_count = count;
        addOpponent(p);
    }
};

TEST_F(NeckScanFieldTest, GoalLineRuleLooksAtOnePointFromNearEitherGoalLine)
{
    struct Case {
        const char* width;
        const char* mode;
        Vector2D pos;
        Vector2D vel;
        double ball_dist;
        double expected;  // INVALID for no direction
    };
    const double from_right = AngleDeg::atan2_deg(-10.0, 26.25 - 40.0);
    const double from_left = AngleDeg::atan2_deg(-10.0, 26.25 + 40.0);
    const Case cases[] = {
        { "wide", "play_on", Vector2D(40.0, 10.0), Vector2D(0, 0), 10.0, from_right },
        { "wide", "play_on", Vector2D(-40.0, 10.0), Vector2D(0, 0), 10.0, from_left },
        { "wide", "play_on", Vector2D(37.0, 10.0), Vector2D(0, 0), 10.0, INVALID },
        { "wide", "play_on", Vector2D(-37.5, 10.0), Vector2D(0, 0), 10.0, INVALID },
        // the next position counts: 37 + 3 = 40
        { "wide", "play_on", Vector2D(37.0, 10.0), Vector2D(3.0, 0), 10.0, from_right },
        { "normal", "play_on", Vector2D(40.0, 10.0), Vector2D(0, 0), 10.0, INVALID },
        { "narrow", "play_on", Vector2D(40.0, 10.0), Vector2D(0, 0), 10.0, INVALID },
        { "wide", "goal_kick_r", Vector2D(40.0, 10.0), Vector2D(0, 0), 30.0, from_right },
        { "wide", "kick_in_l", Vector2D(40.0, 10.0), Vector2D(0, 0), 3.0, INVALID },
        { "wide", "kick_in_l", Vector2D(40.0, 10.0), Vector2D(0, 0), 2.0, from_right },
    };
    for (const Case& c : cases) {
        SelfState s;
        s.pos = c.pos;
        s.vel = c.vel;
        s.view_width = c.width;
        setSelf(s);
        setBall(c.pos + Vector2D(0.0, c.ball_dist));
        setPlayMode(c.mode);
        update();
        EXPECT_NEAR(c.expected, Neck_ScanField::calcAngleForWidePitchEdge(&agent()), 1e-6)
            << c.width << ' ' << c.mode << " x=" << c.pos.x << " ball " << c.ball_dist;
    }
}

TEST_F(NeckScanFieldTest, GoalLineRuleIsOffInKeepaway)
{
    setServerParams("(keepaway 1)");
    scene(Vector2D(0.0, 0.0), 0.0, "wide");
    scene(Vector2D(40.0, 10.0), 0.0, "wide");
    update();
    EXPECT_EQ(INVALID, Neck_ScanField::calcAngleForWidePitchEdge(&agent()));
}

// Normal view (90 degrees), neck +-90: windows of 16 sectors slide from the body - 135 in
// 5-degree steps; window k is centred on body - 96.25 + 5k. The first slide reads the sector
// 5 degrees beyond the filled window, so the sector at body - 55 is never read.
TEST_F(NeckScanFieldTest, DefaultRulePicksTheFirstWindowWithTheLargestCountSum)
{
    struct Case {
        const char* width;
        double body;
        std::map<double, int> hot;
        double expected;
    };
    const Case cases[] = {
        { "normal", 0.0, {}, 0.0 },  // nothing unseen: straight between the neck limits
        { "normal", 0.0, { { 60.0, 10 } }, 18.75 },
        { "normal", 0.0, { { -135.0, 10 } }, -96.25 },
        { "normal", 0.0, { { -55.0, 10 } }, 0.0 },  // the sector the slide skips
        { "normal", 0.0, { { -30.0, 10 } }, -71.25 },
        // equal sums: the first window of the sweep stays
        { "normal", 0.0, { { -130.0, 5 }, { 60.0, 5 } }, -96.25 },
        { "normal", 0.0, { { -130.0, 5 }, { 60.0, 6 } }, 18.75 },
        { "normal", 90.0, { { 150.0, 10 } }, 108.75 },
        { "normal", 170.0, { { -130.0, 10 } }, -171.25 },  // across +-180
        // narrow view (45): windows of 8 sectors from the body - 112.5, centred on
        // body - 91.25 + 5k
        { "narrow", 0.0, { { -30.0, 10 } }, -51.25 },
        { "narrow", 0.0, {}, 0.0 },
    };
    for (const Case& c : cases) {
        scene(Vector2D(0.0, 0.0), c.body, c.width);
        update();
        setDirCounts(c.hot);
        EXPECT_NEAR(c.expected, Neck_ScanField::calcAngleDefault(&agent(), false), 1e-6)
            << c.width << " body " << c.body << " first hot "
            << (c.hot.empty() ? 0.0 : c.hot.begin()->first);
    }
}

TEST_F(NeckScanFieldTest, DefaultRuleWithThePitchSkipsViewsOffThePitch)
{
    struct Case {
        Vector2D pos;
        std::map<double, int> hot;
        double with_pitch;
        double without_pitch;
    };
    const Case cases[] = {
        // near the touch line: the largest sum looks off the pitch, the smaller one is kept
        { Vector2D(0.0, 20.0), { { 90.0, 10 }, { -30.0, 5 } }, -71.25, 48.75 },
        // 20 m ahead lies behind the opponent goal line, inside the zone round the goal
        { Vector2D(38.0, 0.0), { { 0.0, 10 } }, -41.25, -41.25 },
        // the same 3 m further: every window holding the sector reaches beyond the zone, so
        // the direction straight between the neck limits stays
        { Vector2D(41.0, 0.0), { { 0.0, 10 } }, 0.0, -41.25 },
    };
    for (const Case& c : cases) {
        scene(c.pos, 0.0, "normal");
        update();
        setDirCounts(c.hot);
        EXPECT_NEAR(c.with_pitch, Neck_ScanField::calcAngleDefault(&agent(), true), 1e-6)
            << c.pos;
        EXPECT_NEAR(c.without_pitch, Neck_ScanField::calcAngleDefault(&agent(), false), 1e-6)
            << c.pos;
    }
}

TEST_F(NeckScanFieldTest, ExecuteTurnsTheNeckToTheRuleOfThePlayModeAndFace)
{
    // At (0, 20): -71.25 with the pitch, 48.75 without it (see the case above).
    struct Case {
        const char* mode;
        double ball_dist;
        double neck;
        double expected_moment;
    };
    const Case cases[] = {
        { "play_on", 10.0, 0.0, -71.25 },
        { "play_on", 10.0, 30.0, -71.25 - 30.0 },
        // the pitch-aware target lies within 5 degrees of the face: the plain one is taken
        { "play_on", 10.0, -70.0, 48.75 + 70.0 },
        { "kick_in_l", 10.0, 0.0, 49.0 },
        { "kick_in_l", 0.4, 0.0, -71.25 },  // ball within player size + 0.15
        { "indirect_free_kick_l", 0.4, 0.0, 49.0 },
        { "back_pass_r", 0.4, 0.0, 49.0 },
    };
    for (const Case& c : cases) {
        scene(Vector2D(0.0, 20.0), 0.0, "normal", c.ball_dist, c.neck);
        setPlayMode(c.mode);
        update();
        setDirCounts({ { 90.0, 10 }, { -30.0, 5 } });
        EXPECT_TRUE(Neck_ScanField().execute(&agent()));
        EXPECT_EQ(std::rint(c.expected_moment), neckMoment())
            << c.mode << " ball " << c.ball_dist << " neck " << c.neck;
    }
}

TEST_F(NeckScanFieldTest, ExecuteComputesOncePerGameTimeAndQueuedViewWidth)
{
    scene(Vector2D(0.0, 0.0), 0.0, "normal");
    update();
    setDirCounts({ { 60.0, 10 } });
    Neck_ScanField().execute(&agent());
    EXPECT_EQ(19.0, neckMoment());

    // Same time, same width: the cached direction, whatever the sectors say now.
    setDirCounts({ { -30.0, 10 } });
    Neck_ScanField().execute(&agent());
    EXPECT_EQ(19.0, neckMoment());

    // A narrower view queued in the same cycle: computed again.
    ASSERT_TRUE(agent().doChangeView(vorn::ViewWidth::NARROW));
    Neck_ScanField().execute(&agent());
    EXPECT_EQ(-51.0, neckMoment());

    // The next game time: computed again with the normal view.
    scene(Vector2D(0.0, 0.0), 0.0, "normal");
    update();
    setDirCounts({ { -30.0, 10 } });
    Neck_ScanField().execute(&agent());
    EXPECT_EQ(-71.0, neckMoment());
}

TEST_F(NeckScanFieldTest, CachedDirectionIsGlobalAndTurnsFromTheCurrentNeck)
{
    scene(Vector2D(0.0, 0.0), 0.0, "normal");
    update();
    setDirCounts({ { 60.0, 10 } });
    Neck_ScanField().execute(&agent());
    EXPECT_EQ(19.0, neckMoment());

    // A body turn queued afterwards in the same cycle: the same global target, reached from
    // the new body.
    ASSERT_TRUE(agent().doTurn(AngleDeg(30.0)));
    Neck_ScanField().execute(&agent());
    EXPECT_EQ(std::rint(18.75 - 30.0), neckMoment());
}

TEST_F(NeckScanFieldTest, PlayerRuleNeedsAFullFieldOfPlayers)
{
    const Vector2D pos(0.0, 0.0);
    scene(pos, 0.0, "normal");
    addPlayersBehind(pos, 0.0);
    update();
    EXPECT_EQ(21u, world().allPlayers().size());
    EXPECT_EQ(INVALID, Neck_ScanPlayers::get_best_angle(&agent(), INVALID, INVALID));

    scene(pos, 0.0, "normal");
    addPlayersBehind(pos, 0.0);
    addStaleOpponent(pos, 60.0, 5);
    update();
    EXPECT_NEAR(60.0, Neck_ScanPlayers::get_best_angle(&agent(), INVALID, INVALID), 1e-6);
}

TEST_F(NeckScanFieldTest, PlayerRuleKeepsToTheGivenNeckLimits)
{
    struct Case {
        double body;
        double stale_dir;  // global
        double min_neck;
        double max_neck;
        double expected;
    };
    const Case cases[] = {
        // no player in any cone: the first neck angle tried
        { 0.0, 180.0, INVALID, INVALID, -90.0 },
        { 0.0, 180.0, -10.0, 10.0, -10.0 },
        { 0.0, 180.0, -120.0, 10.0, -90.0 },  // never beyond the server's limit
        // the cone holding the stale player with the widest margin to its edges
        { 0.0, 60.0, INVALID, INVALID, 60.0 },
        { 0.0, 60.0, -10.0, 30.0, 30.0 },
        { 100.0, 160.0, INVALID, INVALID, 160.0 },
        { 100.0, 160.0, -10.0, 30.0, 130.0 },
    };
    for (const Case& c : cases) {
        const Vector2D pos(0.0, 0.0);
        scene(pos, c.body, "normal");
        addPlayersBehind(pos, c.body);
        addStaleOpponent(pos, c.stale_dir, 5);
        update();
        EXPECT_NEAR(c.expected, Neck_ScanPlayers::get_best_angle(&agent(), c.min_neck, c.max_neck),
                    1e-6)
            << "body " << c.body << " stale " << c.stale_dir << " limits " << c.min_neck << ' '
            << c.max_neck;
    }
}

TEST_F(NeckScanFieldTest, ConeScoreWeighsAgeDistanceSideAndMargin)
{
    const double near10 = std::exp(-100.0 / 800.0);
    struct Case {
        bool teammate;
        Vector2D pos;
        int count;
        int ghost_count;
        Vector2D ball;
        double expected;
    };
    const Case cases[] = {
        // one opponent straight ahead, 45 degrees from both edges
        { false, Vector2D(10.0, 0.0), 0, 0, Vector2D(0.5, 0.0), near10 * 1.0 * 1.5 },
        { false, Vector2D(10.0, 0.0), 3, 0, Vector2D(0.5, 0.0), near10 * 16.0 * 1.5 },
        { false, Vector2D(20.0, 0.0), 3, 0, Vector2D(0.5, 0.0),
          std::exp(-400.0 / 800.0) * 16.0 * 1.5 },
        // outside the cone
        { false, Vector2D(0.0, 10.0), 3, 0, Vector2D(0.5, 0.0), 0.0 },
        // a ghost missed an odd number of times counts at most 2
        { false, Vector2D(10.0, 0.0), 5, 1, Vector2D(0.5, 0.0), near10 * 9.0 * 1.5 },
        { false, Vector2D(10.0, 0.0), 5, 2, Vector2D(0.5, 0.0), near10 * 36.0 * 1.5 },
        // a teammate ahead of the ball counts double while we reach the ball first
        { true, Vector2D(10.0, 0.0), 1, 0, Vector2D(0.5, 0.0), near10 * 16.0 * 1.5 },
        { true, Vector2D(10.0, 0.0), 1, 0, Vector2D(-20.0, 30.0), near10 * 4.0 * 1.5 },
        // margin 5 degrees to the right edge
        { false, Vector2D::polar2vector(10.0, AngleDeg(40.0)), 0, 0, Vector2D(0.5, 0.0),
          near10 * 1.0 * (1.0 + 5.0 / 90.0) },
    };
    for (const Case& c : cases) {
        scene(Vector2D(0.0, 0.0), 0.0, "normal");
        setBall(c.ball);
        PlayerState p;
        p.unum = 5;
        p.pos = c.pos;
        p.pos_count = c.count;
        p.ghost_count = c.ghost_count;
        if (c.teammate) {
            addTeammate(p);
        } else {
            addOpponent(p);
        }
        if (c.ball.x < 0.0) {
            // an opponent on the ball reaches it first
            PlayerState q;
            q.unum = 9;
            q.pos = c.ball + Vector2D(0.3, 0.0);
            addOpponent(q);
        }
        update();
        EXPECT_NEAR(c.expected,
                    Neck_ScanPlayers::calculate_score(world(), Vector2D(0.0, 0.0), AngleDeg(-45.0),
                                                      AngleDeg(45.0)),
                    1e-9)
            << (c.teammate ? "teammate " : "opponent ") << c.pos << " count " << c.count
            << " ghost " << c.ghost_count;
    }
}

TEST_F(NeckScanFieldTest, ExecuteUsesThePlayerRuleWithAFullField)
{
    const Vector2D pos(0.0, 0.0);
    scene(pos, 0.0, "normal");
    addPlayersBehind(pos, 0.0);
    addStaleOpponent(pos, 60.0, 5);
    update();
    setDirCounts({ { -30.0, 10 } });  // the default rule would say -71.25
    EXPECT_TRUE(Neck_ScanField().execute(&agent()));
    EXPECT_EQ(60.0, neckMoment());
}

TEST_F(NeckScanFieldTest, ExecuteUsesTheGoalLineRuleFirst)
{
    const Vector2D pos(40.0, 10.0);
    scene(pos, 180.0, "wide");
    addPlayersBehind(pos, 180.0);
    addStaleOpponent(pos, 60.0, 5);
    update();
    EXPECT_TRUE(Neck_ScanField().execute(&agent()));
    const double target = AngleDeg::atan2_deg(-10.0, 26.25 - 40.0);  // about -144
    EXPECT_EQ(std::rint((AngleDeg(target) - AngleDeg(180.0)).degree()), neckMoment());
}

TEST_F(NeckScanFieldTest, PlayerScanActionFallsBackToTheFieldScan)
{
    scene(Vector2D(0.0, 0.0), 0.0, "normal");
    update();
    setDirCounts({ { 60.0, 10 } });
    EXPECT_TRUE(Neck_ScanPlayers().execute(&agent()));
    EXPECT_EQ(19.0, neckMoment());
}

TEST_F(NeckScanFieldTest, PlayerScanActionKeepsItsLimitsButItsCloneDoesNot)
{
    const Vector2D pos(0.0, 0.0);
    scene(pos, 0.0, "normal");
    addPlayersBehind(pos, 0.0);
    addStaleOpponent(pos, 60.0, 5);
    update();

    const Neck_ScanPlayers limited(-10.0, 30.0);
    EXPECT_TRUE(const_cast<Neck_ScanPlayers&>(limited).execute(&agent()));
    EXPECT_EQ(30.0, neckMoment());

    // Other limits in the same cycle are computed anew.
    const std::unique_ptr<vorn::NeckAction> copy(limited.clone());
    EXPECT_TRUE(copy->execute(&agent()));
    EXPECT_EQ(60.0, neckMoment());
}

}  // namespace
