/*
 * Tests for the static helpers of FieldAnalyzer: shooting chances at either goal, turn and reach
 * cycle predictions, kick counts, goal post geometry, nearest-player distance, virtual dash
 * distance, ball path crossings, blockers and pass counts. Most tests build a PlannerScene, add
 * players with side, uniform number, position and an optional seen count, call build() and only
 * then read scene.wm. Tables of cases run under SCOPED_TRACE, so a failing row reports its name.
 * The expected values fix thresholds such as the 17 m shooting range, the 15 degree turn margin
 * and the 30 m final-action line.
 */
#include <src/chain_action/field_analyzer.h>

#include <src/chain_action/predict_state.h>
#include <src/chain_action/simple_pass_checker.h>

#include "src/chain_action/planner_scene.h"

#include <vorn/common/player_type.h>
#include <vorn/common/player_type_set.h>
#include <vorn/common/server_param.h>
#include <vorn/common/stamina_model.h>

#include <gtest/gtest.h>

#include <cmath>

using vorn::AngleDeg;
using vorn::Vector2D;
using vorn_test::PlannerScene;

namespace {

// Dereferences the set's result, so the type set must hold Hetero_Default when any test calls
// this.
const vorn::PlayerType& default_type()
{
    return *vorn::PlayerTypeSet::i().get(vorn::Hetero_Default);
}

// One row of the can_shoot_from table: is_self picks the agent's or a teammate's rule,
// blocker_count is the opponent's seen count given to scene.add, and open is the expected answer.
struct ShotCase {
    const char* name;
    bool is_self;
    Vector2D shooter;
    Vector2D blocker;  // invalid: no blocker
    int blocker_count;
    bool open;
};

TEST(FieldAnalyzer, CanShootFrom)
{
    const Vector2D none = Vector2D::INVALIDATED;
    // The goal line is at x = 52.5, so x = 35.5 is exactly 17 m out and 35.49 is 17.01 m. The same
    // opponent 5 m ahead closes the shot for the agent but not for a teammate. Seen counts 10 and
    // 11 bracket where the opponent stops blocking. At 60.1 it is 20.1 m from the shooter and is
    // ignored. At the feet it blocks even for a teammate.
    const std::vector<ShotCase> cases = {
        { "17 m out, nobody there", true, Vector2D(35.5, 0.0), none, 0, true },
        { "17.01 m out, nobody there", true, Vector2D(35.49, 0.0), none, 0, false },
        { "17.01 m out, a teammate", false, Vector2D(35.49, 0.0), none, 0, false },
        // 5 m in front: hides 12.5 degrees; the posts are 27.5 degrees off the axis.
        { "opponent 5 m in front of the agent", true, Vector2D(40.0, 0.0), Vector2D(45.0, 0.0),
          0, false },
        { "opponent 5 m in front of a teammate", false, Vector2D(40.0, 0.0),
          Vector2D(45.0, 0.0), 0, true },
        { "that opponent not seen for 11 cycles", true, Vector2D(40.0, 0.0),
          Vector2D(45.0, 0.0), 11, true },
        { "that opponent seen 10 cycles ago", true, Vector2D(40.0, 0.0), Vector2D(45.0, 0.0), 10,
          false },
        { "in line but more than 20 m away", true, Vector2D(40.0, 0.0), Vector2D(60.1, 0.0), 0,
          true },
        { "opponent right at the shooter's feet", false, Vector2D(40.0, 0.0),
          Vector2D(40.5, 0.0), 0, false },
    };
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlannerScene scene;
        // Rows without a blocker leave the opponent list empty.
        if (c.blocker.isValid()) {
            scene.add(vorn::RIGHT, 3, c.blocker, c.blocker_count);
        }
        scene.build();
        // can_shoot_from takes an AbstractPlayerCont, so their players are gathered into one.
        vorn::AbstractPlayerCont blockers(scene.wm.theirPlayers());
        EXPECT_EQ(FieldAnalyzer::can_shoot_from(c.is_self, c.shooter, blockers, 10), c.open);
    }
}

TEST(FieldAnalyzer, OpponentShotAtOurGoal)
{
    PlannerScene scene;
    scene.build();
    const vorn::AbstractPlayerCont nobody;
    // Starting at -1 shows that the call really wrote the angle.
    double angle = -1.0;
    EXPECT_TRUE(FieldAnalyzer::opponent_can_shoot_from(Vector2D(-40.0, 0.0), nobody, 10, -1.0,
                                                       -1.0, -1.0, &angle, false));
    // The goal mouth seen from 12.5 m spans 55 degrees and nobody closes it.
    EXPECT_NEAR(angle, 180.0, 1e-9);

    // Beyond the distance threshold (default 40 m from the nearer post).
    angle = -1.0;
    // The centre spot is 52.5 m from the goal line, beyond the threshold, so the shot is refused.
    EXPECT_FALSE(FieldAnalyzer::opponent_can_shoot_from(Vector2D(0.0, 0.0), nobody, 10, 0.0, 0.0,
                                                        0.0, &angle, false));
    // A refused shot writes 0, not the -1 the variable held before.
    EXPECT_DOUBLE_EQ(angle, 0.0);
}

TEST(FieldAnalyzer, TurnCycles)
{
    const vorn::PlayerType& type = default_type();
    struct Case {
        const char* name;
        double target_dist;
        double target_angle;
        bool back_dash;
        int turns;
        double dist_thr;
    };
    // At 10 m with threshold 0.5 the ratio is 0.05 and the fixed 15 degree margin applies. A back
    // dash avoids the turn to a target 4 m behind but not to one 6 m behind. The back-dash margin
    // mirrors the forward one: 165.1 off is within 15 of straight back. The near rows raise the
    // ratio to 0.3 and the last rows to 0.26.
    const std::vector<Case> cases = {
        { "straight ahead", 10.0, 0.0, false, 0, 0.5 },
        { "4 m straight behind, back dash allowed", 4.0, 180.0, true, 0, 0.5 },
        { "6 m straight behind, back dash allowed", 6.0, 180.0, true, 1, 0.5 },
        { "4 m straight behind, no back dash", 4.0, 180.0, false, 1, 0.5 },
        { "within the threshold: any direction will do", 0.4, 180.0, false, 0, 0.5 },
        // Far away the margin is 15 degrees.
        { "far, 14.9 degrees off", 10.0, -14.9, false, 0, 0.5 },
        { "far, 15.1 degrees off", 10.0, 15.1, false, 1, 0.5 },
        { "4 m, 165.1 degrees off, back dash allowed", 4.0, -165.1, true, 0, 0.5 },
        { "4 m, 164.9 degrees off, back dash allowed", 4.0, 164.9, true, 1, 0.5 },
        // Near, the margin is the angle the threshold's circle spans: asin(0.3) = 17.46.
        { "near, 17.4 degrees off", 0.5 / 0.3, 17.4, false, 0, 0.5 },
        { "near, 17.5 degrees off", 0.5 / 0.3, -17.5, false, 1, 0.5 },
        // Just outside a quarter of the distance: asin(0.26) = 15.07.
        { "threshold a bit over a quarter, 15.05 degrees off", 10.0, 15.05, false, 0, 2.6 },
        { "threshold a bit over a quarter, 15.1 degrees off", 10.0, 15.1, false, 1, 2.6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a body at 0 degrees and zero speed, so only the distance, angle,
        // threshold and back dash flag vary.
        EXPECT_EQ(FieldAnalyzer::predict_player_turn_cycle(type, AngleDeg(0.0), 0.0, c.target_dist,
                                                           AngleDeg(c.target_angle), c.dist_thr,
                                                           c.back_dash),
                  c.turns);
    }

    // A moving player turns less per cycle: 1 + inertia_moment x speed.
    const double speed = 0.8;
    const double first = type.effectiveTurn(vorn::ServerParam::i().maxMoment(), speed);
    // With under 90 degrees in the first cycle, a 120 degree target less the 15 degree margin
    // leaves 105 degrees, so one turn cannot be enough and at least 2 are expected.
    ASSERT_LT(first, 90.0);
    EXPECT_GE(FieldAnalyzer::predict_player_turn_cycle(type, AngleDeg(0.0), speed, 10.0,
                                                       AngleDeg(120.0), 0.5, false),
              2);
}

TEST(FieldAnalyzer, ReachCycleOfAStandingPlayer)
{
    PlannerScene scene;
    // The teammate stands at (10, 0), so (10.3, 0) is 0.3 m away, inside the 0.5 threshold, and
    // (40, 0) is 30 m away.
    vorn::PlayerObject& mate = scene.add(vorn::LEFT, 4, Vector2D(10.0, 0.0));
    scene.build();
    const vorn::PlayerType& type = default_type();

    // Already there.
    EXPECT_EQ(FieldAnalyzer::predict_player_reach_cycle(mate, Vector2D(10.3, 0.0), 0.5, 0.0, 1, 1,
                                                        0, false),
              0);
    // Far away: the closed form, one default turn for an unseen body plus the dashes.
    const int far = FieldAnalyzer::predict_player_reach_cycle(mate, Vector2D(40.0, 0.0), 1.0, 0.0,
                                                              -1, 1, 0, false);
    EXPECT_EQ(far, 1 + type.cyclesToReachDistance(30.0));
    // Waiting adds to it.
    EXPECT_EQ(FieldAnalyzer::predict_player_reach_cycle(mate, Vector2D(40.0, 0.0), 1.0, 0.0, -1,
                                                        1, 2, false),
              far + 2);
}

// Both overloads of estimate_min_reach_cycle are checked against the same table: one takes the
// kick angle, the other the cosine and sine of the negated angle.
TEST(FieldAnalyzer, MinReachCycleAlongTheBallPath)
{
    struct Case {
        const char* name;
        Vector2D player;
        int cycles;
    };
    // Ball kicked from (0, 0) along +y; players run at 1 m per cycle.
    const std::vector<Case> cases = {
        { "1.5 m behind the kick point", Vector2D(0.0, -1.5), -1 },
        { "on the path", Vector2D(0.0, 10.0), 1 },
        { "5.5 m beside the path", Vector2D(5.5, 10.0), 5 },
        { "just behind, within 1 m", Vector2D(3.0, -0.9), 3 },
        // No cycle count beyond the int range, and none from a distance that is not a number:
        // out of reach.
        { "1e20 m beside the path", Vector2D(1.0e20, 10.0), 1000000 },
        { "1e308 m beside the path", Vector2D(1.0e308, 10.0), 1000000 },
        { "beside the path at NaN", Vector2D(std::nan(""), 10.0), 1000000 },
    };
    // The form for many players against one course takes minus the kick's direction.
    const AngleDeg back = -AngleDeg(90.0);
    // The two calls must agree row by row, so a change to one form has to be made in the other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FieldAnalyzer::estimate_min_reach_cycle(c.player, 1.0, Vector2D(0.0, 0.0),
                                                          AngleDeg(90.0)),
                  c.cycles);
        // For -90 degrees the cosine is 0 and the sine is -1.
        EXPECT_EQ(FieldAnalyzer::estimate_min_reach_cycle(c.player, 1.0, Vector2D(0.0, 0.0),
                                                          back.cos(), back.sin()),
                  c.cycles);
    }
}

TEST(FieldAnalyzer, KickCount)
{
    PlannerScene scene;
    const vorn::PlayerObject& mate = scene.add(vorn::LEFT, 4, Vector2D(10.0, 0.0));
    scene.build();
    struct Case {
        double speed;
        int kicks;
    };
    // The rows bracket the steps: above 2.5 three kicks, above 1.5 up to 2.5 two kicks, 1.5 and
    // below one kick.
    for (const Case c : { Case{ 2.6, 3 }, Case{ 2.5, 2 }, Case{ 1.6, 2 }, Case{ 1.5, 1 } }) {
        EXPECT_EQ(FieldAnalyzer::predict_kick_count(scene.wm, &mate, c.speed, AngleDeg(0.0)),
                  c.kicks)
            << c.speed;
    }
    // Outside play-on the same 2.6 speed counts as a single kick.
    scene.setPlayMode("free_kick_l");
    EXPECT_EQ(FieldAnalyzer::predict_kick_count(scene.wm, &mate, 2.6, AngleDeg(0.0)), 1);
}

TEST(FieldAnalyzer, FinalActionBetweenTheirLineAndThirtyMetres)
{
    struct Case {
        double x;
        double line;
        bool final_action;
    };
    // A point counts only if its x is strictly beyond the line and at most 30: 20 equal to the
    // line fails, 30 passes, 30.01 fails.
    const std::vector<Case> cases = {
        { 30.0, 20.0, true }, { 30.01, 20.0, false }, { 25.0, 20.0, true },
        { 20.0, 20.0, false }, { 15.0, 20.0, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FieldAnalyzer::to_be_final_action(Vector2D(c.x, 3.0), c.line), c.final_action)
            << c.x << " " << c.line;
    }
}

TEST(FieldAnalyzer, GoalPostsAndDistances)
{
    struct Case {
        double y;
        double near_y;
    };
    // The sign of 0 is -1: a point on the axis takes the lower post as its near one.
    for (const Case c : { Case{ 3.0, 7.01 }, Case{ -3.0, -7.01 }, Case{ 0.0, -7.01 } }) {
        SCOPED_TRACE(c.y);
        const Vector2D p(0.0, c.y);
        EXPECT_EQ(FieldAnalyzer::get_our_team_near_goal_post_pos(p), Vector2D(-52.5, c.near_y));
        EXPECT_EQ(FieldAnalyzer::get_our_team_far_goal_post_pos(p), Vector2D(-52.5, -c.near_y));
        EXPECT_EQ(FieldAnalyzer::get_opponent_team_near_goal_post_pos(p), Vector2D(52.5, c.near_y));
        EXPECT_EQ(FieldAnalyzer::get_opponent_team_far_goal_post_pos(p), Vector2D(52.5, -c.near_y));
    }
    // The near post of y = 10 is at (-52.5, 7.01), so the distance is 10 - 7.01 = 2.99.
    EXPECT_NEAR(FieldAnalyzer::get_dist_from_our_near_goal_post(Vector2D(-52.5, 10.0)), 2.99,
                1e-9);
    // The near post for y = -17.01 is (52.5, -7.01), 10 m away.
    EXPECT_NEAR(FieldAnalyzer::get_dist_from_opponent_near_goal_post(Vector2D(52.5, -17.01)), 10.0,
                1e-9);
}

TEST(FieldAnalyzer, NearestPlayerDistance)
{
    PlannerScene scene;
    scene.add(vorn::RIGHT, 2, Vector2D(10.0, 0.0), 3);
    scene.add(vorn::RIGHT, 3, Vector2D(20.0, 0.0), 0);
    scene.build();
    const vorn::PlayerCont& opponents = scene.wm.opponents();
    // An empty list gives a large fixed value rather than zero or an error.
    EXPECT_NEAR(FieldAnalyzer::get_dist_player_nearest_to_point(Vector2D(0.0, 0.0), {}, -1),
                255.998, 1e-3);
    EXPECT_DOUBLE_EQ(FieldAnalyzer::get_dist_player_nearest_to_point(Vector2D(0.0, 0.0), opponents,
                                                                     -1),
                     10.0);
    // With a count limit of 2 the opponent seen 3 cycles ago is skipped, leaving the one 20 m
    // away.
    EXPECT_DOUBLE_EQ(FieldAnalyzer::get_dist_player_nearest_to_point(Vector2D(0.0, 0.0), opponents,
                                                                     2),
                     20.0);
}

TEST(FieldAnalyzer, VirtualDashDistance)
{
    PlannerScene scene;
    vorn::PlayerObject& fresh = scene.add(vorn::RIGHT, 2, Vector2D(10.0, 0.0), 0);
    vorn::PlayerObject& old = scene.add(vorn::RIGHT, 3, Vector2D(10.0, 0.0), 2);
    vorn::PlayerObject& lost = scene.add(vorn::RIGHT, 4, Vector2D(10.0, 0.0), 30);
    scene.build();
    // The expected sums are built from 80% of the default type's real top speed.
    const double v = 0.8 * default_type().realSpeedMax();
    // A player seen this cycle gets no extra distance.
    EXPECT_DOUBLE_EQ(FieldAnalyzer::estimate_virtual_dash_distance(fresh), 0.0);
    // A count of 2 adds one term for each of cycles 1 and 2, each weighted by exp(-i*i/15).
    EXPECT_NEAR(FieldAnalyzer::estimate_virtual_dash_distance(old),
                v * (std::exp(-1.0 / 15.0) + std::exp(-4.0 / 15.0)), 1e-12);
    double ten = 0.0;
    // A count of 30 is expected to give only the first 10 terms, so the sum is capped at 10
    // cycles.
    for (int i = 1; i <= 10; ++i) ten += v * std::exp(-(i * i) / 15.0);
    EXPECT_NEAR(FieldAnalyzer::estimate_virtual_dash_distance(lost), ten, 1e-12);
}

TEST(FieldAnalyzer, BallPathCrossingAFieldLine)
{
    // Along +x through the line x = 52.5, backed off 1 m along the path.
    const Vector2D cross = FieldAnalyzer::get_ball_field_line_cross_point(
        Vector2D(40.0, 0.0), Vector2D(60.0, 0.0), Vector2D(52.5, -34.0), Vector2D(52.5, 34.0),
        1.0);
    // The path crosses x = 52.5 at (52.5, 0); backing off 1 m along +x gives 51.5.
    EXPECT_NEAR(cross.x, 51.5, 1e-9);
    EXPECT_NEAR(cross.y, 0.0, 1e-9);
    // No crossing: the end of the path.
    EXPECT_EQ(FieldAnalyzer::get_ball_field_line_cross_point(Vector2D(40.0, 0.0),
                                                             Vector2D(50.0, 0.0),
                                                             Vector2D(52.5, -34.0),
                                                             Vector2D(52.5, 34.0), 1.0),
              Vector2D(50.0, 0.0));
}

TEST(FieldAnalyzer, BlockerBetweenTheOpponentAndOurGoal)
{
    PlannerScene scene(7, Vector2D(-30.0, 0.0), Vector2D(-20.0, 0.0));
    const vorn::PlayerObject& blocker = scene.add(vorn::LEFT, 3, Vector2D(-23.0, 0.5));
    scene.add(vorn::LEFT, 4, Vector2D(-20.0, 3.0));  // beside, not between
    scene.build();
    // Teammate 3 at (-23, 0.5) lies on the way from (-20, 0) towards our goal at x = -52.5;
    // teammate 4 at y = 3 does not.
    EXPECT_EQ(FieldAnalyzer::get_blocker(scene.wm, Vector2D(-20.0, 0.0)), &blocker);
    // With (0, 0) given as the second point, neither teammate is returned.
    EXPECT_EQ(FieldAnalyzer::get_blocker(scene.wm, Vector2D(-20.0, 0.0), Vector2D(0.0, 0.0)),
              nullptr);
}

}  // namespace

namespace {

TEST(FieldAnalyzer, SelfReachCycleWithStamina)
{
    PlannerScene scene(7, Vector2D(0.0, 0.0), Vector2D(0.0, 0.0));
    {
        // A rested agent facing +x.
        const vorn::ActionEffector effector(nullptr);
        vorn::FullstateSensor::PlayerT record;
        record.pos_ = Vector2D(0.0, 0.0);
        record.vel_.assign(0.0, 0.0);
        record.body_ = 0.0;
        record.neck_ = 0.0;
        record.stamina_ = 8000.0;
        record.effort_ = 1.0;
        record.recovery_ = 1.0;
        record.stamina_capacity_ = -1.0;
        // The fullstate record is applied before build(), and the ASSERT_GT after build() checks
        // that its stamina reached the built world model.
        vorn::WorldModelTestAccess::self(scene.wm).updateAfterFullstate(record, effector,
                                                                         scene.now);
    }
    scene.build();
    const vorn::StaminaModel before = scene.wm.self().staminaModel();
    ASSERT_GT(before.stamina(), 1000.0);

    // predict_self_reach_cycle writes the stamina after the run into this copy, so before stays
    // the baseline.
    vorn::StaminaModel after = before;
    // The target is 0.3 m away, inside the 0.5 threshold, so no cycle is needed.
    EXPECT_EQ(FieldAnalyzer::predict_self_reach_cycle(scene.wm, Vector2D(0.3, 0.0), 0.5, 0, false,
                                                      &after),
              0);

    // 10 m straight ahead of the body: no turn, then dashes; the run costs stamina.
    const int cycles = FieldAnalyzer::predict_self_reach_cycle(scene.wm, Vector2D(10.0, 0.0), 0.5,
                                                               0, false, &after);
    // 10 m straight along the body needs no turn, so only the dash count is bounded here.
    EXPECT_GE(cycles, 10);
    EXPECT_LE(cycles, 14);
    // The same copy passed to the zero-cycle call is reused here, and it must end below the rested
    // value.
    EXPECT_LT(after.stamina(), before.stamina());

    // Out of reach within 29 cycles.
    EXPECT_EQ(FieldAnalyzer::predict_self_reach_cycle(scene.wm, Vector2D(50.0, 0.0), 0.5, 0, false,
                                                      nullptr),
              1000);
}

TEST(FieldAnalyzer, PassCountOfTheHolder)
{
    PlannerScene scene(7, Vector2D(-20.0, 0.0), Vector2D(-20.0, 0.0));
    scene.add(vorn::LEFT, 9, Vector2D(-10.0, 0.0));
    scene.add(vorn::LEFT, 4, Vector2D(-10.0, 10.0));
    // Teammate 9 is 10 m and teammate 4 about 14.1 m from (-20, 0); teammate 5 is only 2 m away.
    scene.add(vorn::LEFT, 5, Vector2D(-18.0, 0.0));  // too near for a pass
    scene.build();
    const PredictState state(scene.wm);
    const SimplePassChecker checker;
    // Teammates 9 and 4 give 2 passes; passing 1 as the last argument brings the result down to 1.
    EXPECT_EQ(FieldAnalyzer::get_pass_count(state, checker, 2.0, -1), 2);
    EXPECT_EQ(FieldAnalyzer::get_pass_count(state, checker, 2.0, 1), 1);

    PlannerScene nobody(7, Vector2D(0.0, 0.0), Vector2D(10.0, 0.0));
    // The only added teammate has uniform number -1, and the expected count is 0.
    nobody.add(vorn::LEFT, -1, Vector2D(10.0, 0.5));
    nobody.build();
    const PredictState no_holder(nobody.wm);
    EXPECT_EQ(FieldAnalyzer::get_pass_count(no_holder, checker, 2.0, -1), 0);
}

}  // namespace
