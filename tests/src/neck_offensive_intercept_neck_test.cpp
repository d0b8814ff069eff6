// The offensive intercept neck: the view width chosen from the reach cycles, and where the
// neck looks (kickable opponent, shot target, ball, goalie, least known teammate).

#include <src/neck_offensive_intercept_neck.h>

#include <src/chain_action/shoot_generator.h>

#include "action/neck_scene.h"

#include <vorn/action/neck_turn_to_ball.h>
#include <vorn/action/neck_turn_to_ball_and_player.h>
#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/action/neck_turn_to_goalie_or_scan.h>
#include <vorn/action/neck_turn_to_low_conf_teammate.h>
#include <vorn/action/neck_turn_to_point.h>
#include <vorn/action/view_normal.h>
#include <vorn/action/view_synch.h>
#include <vorn/action/view_wide.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/player_command.h>
#include <vorn/player/see_state.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using vorn::Vector2D;
using vorn::ViewWidth;
using vorn_test::BallState;
using vorn_test::PlayerState;
using vorn_test::SelfState;

namespace {

constexpr double MOMENT_EPS = 1e-3;  // degrees

/// A field laid out for one run: the agent facing +x, the ball, other players.
struct Field {
    Vector2D self_pos{ 0.0, 0.0 };
    const char* view = "normal";
    Vector2D ball_rel{ 5.0, 0.0 };  //!< from the agent
    Vector2D ball_vel{ 0.0, 0.0 };
    int ball_count = 0;
    std::vector<PlayerState> mates;
    std::vector<PlayerState> opps;
    bool see_now = false;     //!< the world model got a see this cycle
    bool synch_see = false;   //!< sees come every cycle in a normal view
};

enum class View { NONE, WIDE, NORMAL, SYNCH };

class OffensiveInterceptNeckTest : public vorn_test::NeckScene {
protected:
    void lay(const Field& f)
    {
        SelfState self;
        self.pos = f.self_pos;
        self.view_width = f.view;
        setSelf(self);
        BallState ball;
        ball.pos = f.self_pos + f.ball_rel;
        ball.vel = f.ball_vel;
        ball.pos_count = f.ball_count;
        ball.vel_count = f.ball_count;
        setBall(ball);
        for (const PlayerState& p : f.mates) addTeammate(p);
        for (const PlayerState& p : f.opps) addOpponent(p);
        update();
        setDirCounts();
        if (f.see_now) seeNow();
        if (f.synch_see) {
            vorn::SeeState& see = const_cast<vorn::SeeState&>(agent().seeState());
            see.updateBySee(now(), world().self().viewWidth(), vorn::ViewQuality::HIGH);
            see.setLastSeeTiming(vorn::SeeState::TIME_0_00);
        }
        dropHandedActions();
    }

    /// Moves the ball along ball_rel's direction to the first distance at which our reach
    /// cycle is reach; fails the test when there is none within 40 m.
    Field atReach(Field f, const int reach)
    {
        const Vector2D dir = f.ball_rel.setLengthVector(1.0);
        for (double d = 0.6; d < 40.0; d += 0.1) {
            f.ball_rel = dir * d;
            lay(f);
            if (world().interceptTable().selfReachCycle() == reach) return f;
        }
        ADD_FAILURE() << "no ball distance gives reach " << reach;
        return f;
    }

    std::optional<ViewWidth::Type> viewChange() const
    {
        if (!changeView()) return std::nullopt;
        return changeView()->width().type();
    }

    /// The neck moment and view change our neck registers on f.
    std::pair<double, std::optional<ViewWidth::Type>> run(const Field& f)
    {
        lay(f);
        EXPECT_TRUE(Neck_OffensiveInterceptNeck().execute(&agent()));
        return { neckMoment(), viewChange() };
    }

    /// The neck moment and view change of the given view (may be null) and neck on f.
    std::pair<double, std::optional<ViewWidth::Type>>
    reference(const Field& f, const std::function<vorn::ViewAction*()>& view,
              const std::function<vorn::NeckAction*()>& neck)
    {
        lay(f);
        if (view) {
            std::unique_ptr<vorn::ViewAction> v(view());
            if (v) v->execute(&agent());
        }
        std::unique_ptr<vorn::NeckAction> n(neck());
        n->execute(&agent());
        return { neckMoment(), viewChange() };
    }

    static vorn::ViewAction* view_of(const View v)
    {
        switch (v) {
        case View::WIDE: return new vorn::View_Wide();
        case View::NORMAL: return new vorn::View_Normal();
        case View::SYNCH: return new vorn::View_Synch();
        case View::NONE: break;
        }
        return nullptr;
    }

    static PlayerState player(const int unum, const Vector2D& pos, const int count = 0,
                              const bool goalie = false)
    {
        PlayerState p;
        p.unum = unum;
        p.pos = pos;
        p.pos_count = count;
        p.goalie = goalie;
        return p;
    }
};

TEST_F(OffensiveInterceptNeckTest, ViewWidthFollowsTheReachCycles)
{
    struct Case {
        const char* name;
        double ball_dir;   //!< relative to the body, degrees
        int self_reach;
        bool opponent_near_ball;
        View expected;
    };
    const Case cases[] = {
        { "reach 4, opponents far: wide", 0.0, 4, false, View::WIDE },
        { "reach 4, an opponent two cycles from the ball: synch", 0.0, 4, true, View::SYNCH },
        { "reach 3: normal", 0.0, 3, false, View::NORMAL },
        { "reach 5: synch", 0.0, 5, false, View::SYNCH },
        { "reach 6: synch", 0.0, 6, false, View::SYNCH },
        { "reach 8, ball ahead: none", 0.0, 8, false, View::NONE },
        { "reach 8, ball 42+ deg beyond the neck range: wide", 150.0, 8, false, View::WIDE },
        { "reach 8, ball 19.5+ deg beyond the neck range: normal", 120.0, 8, false,
          View::NORMAL },
        { "reach 8, ball just within 19.5 deg beyond: none", 105.0, 8, false, View::NONE },
        { "reach 12: normal", 0.0, 12, false, View::NORMAL },
        { "reach 16: wide", 0.0, 16, false, View::WIDE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f;
        f.ball_rel = Vector2D::polar2vector(1.0, vorn::AngleDeg(c.ball_dir));
        f = atReach(f, c.self_reach);
        if (c.opponent_near_ball) {
            f.opps.push_back(player(5, f.self_pos + f.ball_rel * 1.0
                                           + f.ball_rel.setLengthVector(1.0) * 1.6));
            lay(f);
            ASSERT_EQ(c.self_reach, world().interceptTable().selfReachCycle());
            ASSERT_LE(world().interceptTable().opponentReachCycle(), 2);
            ASSERT_FALSE(world().existKickableOpponent());
        }
        // Each start width tells a different pair of choices apart.
        for (const char* start : { "narrow", "normal", "wide" }) {
            SCOPED_TRACE(start);
            f.view = start;
            const auto expected = reference(
                f, [&c] { return view_of(c.expected); },
                [] { return new vorn::Neck_TurnToLowConfTeammate(); });
            const auto actual = run(f);
            EXPECT_EQ(expected.second, actual.second);
            EXPECT_NEAR(expected.first, actual.first, MOMENT_EPS);
        }
    }
}

TEST_F(OffensiveInterceptNeckTest, NeckTargetBySituation)
{
    // A teammate seen long ago on the left, and the other necks' targets elsewhere, so that
    // each neck looks its own way.
    const PlayerState old_mate = player(9, Vector2D(5.0, 8.66), 6);

    struct Case {
        const char* name;
        Field field;
        int self_reach;  //!< -1: the field as laid
        std::function<vorn::ViewAction*()> view;
        std::function<vorn::NeckAction*()> neck;
        std::function<vorn::NeckAction*()> other;  //!< a neck that looks elsewhere here
    };
    std::vector<Case> cases;
    {
        Field f;
        f.mates = { old_mate };
        cases.push_back({ "ball fresh, away from their goal: least known teammate", f, 8,
                          nullptr, [] { return new vorn::Neck_TurnToLowConfTeammate(); },
                          [] { return new vorn::Neck_TurnToBallOrScan(-1); } });
    }
    {
        Field f;
        f.mates = { old_mate };
        f.ball_count = 3;
        cases.push_back({ "ball position 3 cycles old: ball or scan", f, 8, nullptr,
                          [] { return new vorn::Neck_TurnToBallOrScan(0); },
                          [] { return new vorn::Neck_TurnToLowConfTeammate(); } });
    }
    {
        Field f;
        f.self_pos = Vector2D(30.0, 0.0);
        f.mates = { player(9, Vector2D(35.0, 8.66), 6) };
        f.opps = { player(1, Vector2D(50.0, -8.0), 3, true) };
        cases.push_back({ "ball fresh beyond x 34: goalie", f, 8, nullptr,
                          [] { return new vorn::Neck_TurnToGoalieOrScan(0); },
                          [] { return new vorn::Neck_TurnToLowConfTeammate(); } });
    }
    {
        // The ball will be 12.3 m from the goal centre, outside the posts by more than 3 m:
        // the goalie is looked at even when seen this cycle.
        Field f;
        f.self_pos = Vector2D(38.0, 11.0);
        f.opps = { player(1, Vector2D(51.0, 3.0), 0, true) };
        cases.push_back({ "ball beside their goal: goalie even when just seen", f, -1, nullptr,
                          [] { return new vorn::Neck_TurnToGoalieOrScan(-1); },
                          [] { return new vorn::Neck_TurnToGoalieOrScan(0); } });
        cases.back().field.ball_rel = Vector2D(9.0, 0.0);
    }
    {
        // A ball coming fast: too fast to trap at reach 5.
        Field f;
        f.mates = { old_mate };
        f.ball_rel = Vector2D(1.0, 0.0);
        f.ball_vel = Vector2D(-2.7, 0.0);
        cases.push_back({ "fast ball at reach 5: the ball", f, 5,
                          [] { return new vorn::View_Synch(); },
                          [] { return new vorn::Neck_TurnToBall(); },
                          [] { return new vorn::Neck_TurnToLowConfTeammate(); } });
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f = c.self_reach < 0 ? c.field : atReach(c.field, c.self_reach);
        if (c.self_reach < 0) {
            lay(f);
            ASSERT_GE(world().interceptTable().selfReachCycle(), 7);
            ASSERT_LE(world().interceptTable().selfReachCycle(), 10);
        }
        const auto expected = reference(f, c.view, c.neck);
        const auto other = reference(f, c.view, c.other);
        ASSERT_GT(std::fabs(expected.first - other.first), 1.0) << "the field tells nothing";
        const auto actual = run(f);
        EXPECT_NEAR(expected.first, actual.first, MOMENT_EPS);
        EXPECT_EQ(expected.second, actual.second);
    }
}

TEST_F(OffensiveInterceptNeckTest, KickableOpponentIsWatchedWithTheBall)
{
    Field f;
    f.ball_rel = Vector2D(6.0, 0.0);
    f.opps = { player(4, Vector2D(6.6, 0.3)), player(8, Vector2D(0.0, -12.0), 4) };
    lay(f);
    ASSERT_TRUE(world().existKickableOpponent());
    ASSERT_NE(nullptr, world().interceptTable().fastestOpponent());
    // Laid again for the reference: the opponent is looked up in the new field.
    const auto expected = reference(f, nullptr, [this] {
        return new vorn::Neck_TurnToBallAndPlayer(world().interceptTable().fastestOpponent(), 0);
    });
    const auto actual = run(f);
    EXPECT_NEAR(expected.first, actual.first, MOMENT_EPS);
    EXPECT_EQ(std::nullopt, actual.second);
}

TEST_F(OffensiveInterceptNeckTest, ShotTargetWinsOverTheViewChoice)
{
    // The ball at our feet 14 m from their goal, nobody to block, the next see due next
    // cycle: the neck turns to the best shot's target and the synchronised view the reach
    // cycle asks for is dropped.
    Field f;
    f.self_pos = Vector2D(38.0, 0.0);
    f.ball_rel = Vector2D(0.5, 0.0);
    f.synch_see = true;
    f.opps = { player(1, Vector2D(51.0, 8.0), 3, true) };
    lay(f);
    const ShootGenerator::Cont& shots = ShootGenerator::instance().courses(world());
    ASSERT_FALSE(shots.empty());
    const Vector2D target
        = std::min_element(shots.begin(), shots.end(), ShootGenerator::ScoreCmp())->target_point_;

    const auto expected
        = reference(f, nullptr, [target] { return new vorn::Neck_TurnToPoint(target); });
    const auto actual = run(f);
    EXPECT_NEAR(expected.first, actual.first, MOMENT_EPS);
    EXPECT_EQ(std::nullopt, actual.second);

    // The same target inside this cycle's see: the goalie instead, in a synchronised view.
    f.see_now = true;
    lay(f);
    ASSERT_LT(((target - world().self().pos()).th() - world().self().face()).abs(), 50.0);
    const auto fallback = reference(f, [] { return new vorn::View_Synch(); },
                                    [] { return new vorn::Neck_TurnToGoalieOrScan(0); });
    ASSERT_GT(std::fabs(fallback.first - expected.first), 1.0);
    const auto seen = run(f);
    EXPECT_NEAR(fallback.first, seen.first, MOMENT_EPS);
    EXPECT_EQ(fallback.second, seen.second);
}

}  // namespace
