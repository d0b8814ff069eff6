// The necks that look at the ball, the opponent goalie, one player, the ball with a player,
// or the least-known teammate when what is known of them is old, and otherwise hand over to
// a more general neck action, ending in the field scan.

#include <vorn/action/neck_turn_to_ball_and_player.h>
#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/action/neck_turn_to_goalie_or_scan.h>
#include <vorn/action/neck_turn_to_low_conf_teammate.h>
#include <vorn/action/neck_turn_to_player_or_scan.h>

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

// Facing 0 with a normal view (90) and neck +-90. With the sector at 100 unseen, the field
// scan looks at 58.75; looking at a ball 20 degrees to the left picks the right side of it,
// -20 + 35 = 15.
constexpr double SCAN = 59.0;
constexpr double BALL = 15.0;

class NeckLookOrScanTest : public vorn_test::NeckScene {
protected:
    /// The agent at pos facing body; the ball at ball_dist in direction ball_dir seen
    /// ball_count cycles ago.
    void scene(const Vector2D& pos = Vector2D(0.0, 0.0), const double body = 0.0,
               const double ball_dir = -20.0, const int ball_count = 1,
               const double ball_dist = 5.0)
    {
        SelfState s;
        s.pos = pos;
        s.body = body;
        setSelf(s);
        BallState b;
        b.pos = pos + polar(ball_dist, ball_dir);
        b.pos_count = ball_count;
        setBall(b);
    }

    /// Runs the world model's update and leaves the sector at 100 unseen.
    void ready(const std::map<double, int>& hot = { { 100.0, 5 } })
    {
        update();
        setDirCounts(hot);
    }

    enum Target { NONE, MATE, SELF };

    /// For MATE adds teammate 3 at 10 m in direction dir; then readies the scene and returns
    /// the player to look at: none for NONE, the agent for SELF.
    const vorn::AbstractPlayerObject* readyTarget(const Target target, const double dir,
                                                  const int count, const int ghost_count)
    {
        const vorn::AbstractPlayerObject* player = nullptr;
        if (target == MATE) {
            PlayerState p;
            p.unum = 3;
            p.pos = polar(10.0, dir);
            p.pos_count = count;
            p.ghost_count = ghost_count;
            player = &addTeammate(p);
        }
        ready();
        if (target == SELF) {
            player = &world().self();
        }
        return player;
    }

    double run(vorn::NeckAction&& action)
    {
        EXPECT_TRUE(action.execute(&agent()));
        return neckMoment();
    }
};

TEST_F(NeckLookOrScanTest, BallOrScanLooksOnlyAtAnOldBallWithinReach)
{
    struct Case {
        int thr;
        int ball_count;
        double ball_dir;
        double ball_dist;
        double expected;
    };
    const Case cases[] = {
        { 0, 0, -20.0, 5.0, SCAN },
        { 0, 1, -20.0, 5.0, BALL },
        { 3, 3, -20.0, 5.0, SCAN },
        { 3, 4, -20.0, 5.0, BALL },
        // seen this cycle, and within the visible distance next cycle: it will be sensed
        { -1, 0, -20.0, 2.0, SCAN },
        { -1, 0, -20.0, 5.0, BALL },
        // straight behind: beyond 45 + 90 + 2
        { 0, 1, 180.0, 5.0, SCAN },
    };
    for (const Case& c : cases) {
        scene(Vector2D(0.0, 0.0), 0.0, c.ball_dir, c.ball_count, c.ball_dist);
        ready();
        EXPECT_EQ(c.expected, run(vorn::Neck_TurnToBallOrScan(c.thr)))
            << "thr " << c.thr << " count " << c.ball_count << " ball " << c.ball_dir << ' '
            << c.ball_dist;
    }
}

TEST_F(NeckLookOrScanTest, BallOrScanCloneHasThresholdZero)
{
    scene(Vector2D(0.0, 0.0), 0.0, -20.0, 3);
    ready();
    EXPECT_EQ(SCAN, run(vorn::Neck_TurnToBallOrScan(5)));
    const std::unique_ptr<vorn::NeckAction> copy(vorn::Neck_TurnToBallOrScan(5).clone());
    EXPECT_TRUE(copy->execute(&agent()));
    EXPECT_EQ(BALL, neckMoment());
}

TEST_F(NeckLookOrScanTest, GoalieOrScanPlacesTheGoalieInTheView)
{
    struct Case {
        Vector2D self_pos;
        double body;
        bool goalie;
        Vector2D goalie_pos;
        int goalie_count;
        int ghost_count;
        int thr;
        double expected;
    };
    const Vector2D g(48.0, 6.0);  // 18.43 degrees from (30, 0)
    const Case cases[] = {
        { Vector2D(30.0, 0.0), 0.0, false, g, 3, 0, 2, SCAN },
        { Vector2D(30.0, 0.0), 0.0, true, g, 2, 0, 2, SCAN },
        { Vector2D(30.0, 0.0), 0.0, true, g, 3, 0, 2, 18.0 },  // plain look
        { Vector2D(30.0, 0.0), 0.0, true, g, 3, 1, -1, SCAN },  // a ghost of count 3
        { Vector2D(30.0, 0.0), 0.0, true, g, 2, 1, -1, 18.0 },
        // seen now: the goalie 7 degrees inside the view's edge, on the side away from us
        { Vector2D(30.0, 0.0), 0.0, true, g, 0, 0, -1, 56.0 },     // 18.43 + 38
        { Vector2D(30.0, 10.0), 0.0, true, g, 0, 0, -1, -51.0 },   // -12.53 - 38
        // within the visible distance - 1
        { Vector2D(46.5, 6.0), 0.0, true, g, 3, 0, 2, SCAN },
        // the edge placement is out of the neck's reach: goal post and goalie together,
        // bisecting -43.06 and -14.04, from a body of 40
        { Vector2D(44.0, 0.0), 40.0, true, Vector2D(48.0, -1.0), 0, 0, -1, -69.0 },
        { Vector2D(44.0, 0.0), 40.0, true, Vector2D(48.0, -1.0), 1, 0, -1, -54.0 },
    };
    for (const Case& c : cases) {
        scene(c.self_pos, c.body, 0.0, 0);  // a ball seen now: the fallback scans
        if (c.goalie) {
            PlayerState p;
            p.unum = 1;
            p.goalie = true;
            p.pos = c.goalie_pos;
            p.pos_count = c.goalie_count;
            p.ghost_count = c.ghost_count;
            addOpponent(p);
        }
        ready();
        EXPECT_EQ(c.expected, run(vorn::Neck_TurnToGoalieOrScan(c.thr)))
            << c.self_pos << " goalie " << c.goalie_pos << " count " << c.goalie_count
            << " ghost " << c.ghost_count << " thr " << c.thr;
    }
}

TEST_F(NeckLookOrScanTest, GoalieOrScanCloneHasThresholdTwo)
{
    scene(Vector2D(30.0, 0.0), 0.0, 0.0, 0);
    PlayerState p;
    p.unum = 1;
    p.goalie = true;
    p.pos = Vector2D(48.0, 6.0);
    p.pos_count = 2;
    addOpponent(p);
    ready();
    EXPECT_EQ(18.0, run(vorn::Neck_TurnToGoalieOrScan(-1)));
    const std::unique_ptr<vorn::NeckAction> copy(vorn::Neck_TurnToGoalieOrScan(-1).clone());
    EXPECT_TRUE(copy->execute(&agent()));
    EXPECT_EQ(SCAN, neckMoment());
}

TEST_F(NeckLookOrScanTest, PlayerOrScanLooksAtAnOldPlayerWithinReach)
{
    struct Case {
        Target target;
        double dir;
        int count;
        int ghost_count;
        int thr;
        double expected;
    };
    const Case cases[] = {
        { NONE, 0.0, 0, 0, 0, SCAN },
        { MATE, 30.0, 5, 0, 0, 30.0 },
        { MATE, 30.0, 5, 0, 5, SCAN },
        { SELF, 0.0, 0, 0, -1, BALL },
        { MATE, 30.0, 5, 1, 0, BALL },   // a ghost
        { MATE, 128.0, 5, 0, 0, 90.0 },  // within 45 + 90 - 2; the registry stops at 90
        // within 45 + 90 - 2, but the look at a point needs less than 45 + 90 - 5: scan
        { MATE, 131.0, 5, 0, 0, SCAN },
        { MATE, 140.0, 5, 0, 0, BALL },
    };
    for (const Case& c : cases) {
        scene();
        const vorn::AbstractPlayerObject* target =
            readyTarget(c.target, c.dir, c.count, c.ghost_count);
        EXPECT_EQ(c.expected, run(vorn::Neck_TurnToPlayerOrScan(target, c.thr)))
            << "target " << c.target << " at " << c.dir << " count " << c.count << " ghost "
            << c.ghost_count << " thr " << c.thr;
    }
}

TEST_F(NeckLookOrScanTest, BallAndPlayerLooksBetweenThemWhenBothFit)
{
    struct Case {
        Target target;
        double player_dir;
        int count;
        int ghost_count;
        int thr;
        double ball_dir;
        double expected;
    };
    const Case cases[] = {
        { NONE, 0.0, 0, 0, 0, -20.0, BALL },
        { MATE, 30.0, 5, 0, 0, -20.0, 5.0 },  // midway between -20 and 30
        { MATE, -60.0, 5, 0, 0, -20.0, -40.0 },
        { MATE, 30.0, 5, 0, 5, -20.0, 5.0 },  // a count equal to the threshold still looks
        { MATE, 30.0, 4, 0, 5, -20.0, BALL },
        { SELF, 0.0, 0, 0, -1, -20.0, BALL },
        { MATE, 30.0, 5, 1, 0, -20.0, BALL },  // a ghost
        { MATE, 80.0, 5, 0, 0, -20.0, BALL },  // 100 apart: more than 90 - 5
        { MATE, 30.0, 5, 0, 0, 180.0, 30.0 },  // only the player fits
        { MATE, -170.0, 5, 0, 0, 180.0, SCAN },
    };
    for (const Case& c : cases) {
        scene(Vector2D(0.0, 0.0), 0.0, c.ball_dir);
        const vorn::AbstractPlayerObject* target =
            readyTarget(c.target, c.player_dir, c.count, c.ghost_count);
        EXPECT_EQ(c.expected, run(vorn::Neck_TurnToBallAndPlayer(target, c.thr)))
            << "target " << c.target << " at " << c.player_dir << " count " << c.count
            << " thr " << c.thr << " ball " << c.ball_dir;
    }
}

TEST_F(NeckLookOrScanTest, LowConfTeammateChoosesTheCandidateAndItsPlaceInTheView)
{
    struct Mate {
        Vector2D pos;
        int count;
        int ghost_count;
    };
    struct Case {
        std::vector<Mate> mates;
        std::map<double, int> hot;
        double expected;
    };
    const Case cases[] = {
        { {}, { { 100.0, 5 } }, SCAN },
        // nobody older than one cycle: ball or scan
        { { { polar(10.0, 30.0), 1, 0 } }, { { 100.0, 5 } }, BALL },
        // the search stops at the first teammate beyond 40 m
        { { { polar(45.0, 30.0), 5, 0 } }, { { 100.0, 5 } }, BALL },
        // one candidate at 30: left edge placement at 0, right at 60, compared by the
        // unseen sectors (the smaller sum wins; equal sums look straight at it)
        { { { polar(10.0, 30.0), 4, 0 } }, {}, 30.0 },
        { { { polar(10.0, 30.0), 4, 0 } }, { { -30.0, 5 } }, 60.0 },
        { { { polar(10.0, 30.0), 4, 0 } }, { { 100.0, 5 } }, 0.0 },
        // nearest first; a later one replaces the candidate with a count at least as high
        // and a greater x
        { { { Vector2D(5.0, -2.0), 4, 0 }, { Vector2D(10.0, 5.0), 4, 0 } }, {}, 27.0 },
        { { { Vector2D(5.0, -2.0), 4, 0 }, { Vector2D(4.0, 8.0), 6, 0 } }, {}, -22.0 },
        { { { Vector2D(5.0, -2.0), 6, 1 }, { Vector2D(10.0, 5.0), 4, 0 } }, {}, 27.0 },
        // out of the neck's reach: 130 and more
        { { { polar(10.0, 131.0), 4, 0 } }, { { 100.0, 5 } }, BALL },
    };
    for (const Case& c : cases) {
        scene();
        int unum = 2;
        for (const Mate& m : c.mates) {
            PlayerState p;
            p.unum = unum++;
            p.pos = m.pos;
            p.pos_count = m.count;
            p.ghost_count = m.ghost_count;
            addTeammate(p);
        }
        ready(c.hot);
        EXPECT_EQ(c.expected, run(vorn::Neck_TurnToLowConfTeammate()))
            << c.mates.size() << " teammates, first count "
            << (c.mates.empty() ? 0 : c.mates.front().count);
    }
}

TEST_F(NeckLookOrScanTest, LowConfTeammateSweepsTheRangeWithMoreThanTenOpponents)
{
    // A stale opponent at 70 and the candidate at 30: the cones from 30 to 60 hold both;
    // of those, the one whose nearest player is farthest from an edge wins (48).
    for (const bool eleven : { true, false }) {
        scene();
        addPlayersBehind(Vector2D(0.0, 0.0), 0.0);
        PlayerState mate;
        mate.unum = 2;  // replaces no one: the players behind are seen now
        mate.pos = polar(10.0, 30.0);
        mate.pos_count = 4;
        addTeammate(mate);
        PlayerState opp;
        opp.unum = 7;
        opp.pos = polar(20.0, 70.0);
        opp.pos_count = 5;
        addOpponent(opp);
        if (!eleven) {
            vorn::WorldModelTestAccess::opponents(writableWorld()).pop_front();
        }
        ready({});
        ASSERT_EQ(eleven ? 11u : 10u, world().opponentsFromSelf().size());
        EXPECT_EQ(eleven ? 48.0 : 30.0, run(vorn::Neck_TurnToLowConfTeammate()));
    }
}

TEST_F(NeckLookOrScanTest, LowConfTeammateSweepEndsForAnEmptyRange)
{
    // The candidate at 120: the placements 90 and 150 both end at the neck limit, 90, so the
    // range to sweep is empty. Eleven cones of that one direction are scored.
    scene();
    addPlayersBehind(Vector2D(0.0, 0.0), 0.0);
    PlayerState opp;
    opp.unum = 7;
    opp.pos = polar(40.0, 180.0);
    addOpponent(opp);
    PlayerState mate;
    mate.unum = 2;
    mate.pos = polar(10.0, 120.0);
    mate.pos_count = 5;
    addTeammate(mate);
    ready({});
    ASSERT_EQ(11u, world().opponentsFromSelf().size());
    EXPECT_EQ(90.0, run(vorn::Neck_TurnToLowConfTeammate()));
}

}  // namespace
