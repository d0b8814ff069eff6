/*
 * Checks the chain planner's action generators and its pass checker on small worlds made with
 * PlannerScene. Each test builds a scene, takes a PredictState from its world model, and calls
 * generate with the path of actions already in the chain. It then checks the ActionStatePair
 * entries appended to the result. path_of and offers supply fake chains and scripted generators,
 * so the composite and the length filters can be judged by which inner generators ran and in what
 * order.
 */
#include <src/chain_action/actgen_direct_pass.h>
#include <src/chain_action/actgen_max_action_chain_length_filter.h>
#include <src/chain_action/actgen_range_action_chain_length_filter.h>
#include <src/chain_action/actgen_shoot.h>
#include <src/chain_action/actgen_simple_dribble.h>
#include <src/chain_action/composite_action_generator.h>
#include <src/chain_action/pass.h>
#include <src/chain_action/simple_pass_checker.h>

#include "src/chain_action/planner_scene.h"
#include "src/chain_action/scripted_planner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using vorn::Vector2D;
using vorn_test::PlannerScene;
using vorn_test::ScriptedAction;
using vorn_test::ScriptedGenerator;

namespace {

// A chain of n scripted holds from state.
std::vector<ActionStatePair> path_of(const PredictState& state, const size_t n)
{
    std::vector<ActionStatePair> path;
    for (size_t i = 0; i < n; ++i) {
        // Only the count of entries matters to the filters: every entry is the same hold by player
        // 7 on the state's ball position.
        auto hold = std::make_shared<vorn::HoldBall>(7, state.ball().pos(), 1, "scripted");
        path.emplace_back(hold, new PredictState(state, 1));
    }
    return path;
}

// A generator that offers one action named id, whatever the path.
ScriptedGenerator* offers(const int id)
{
    auto* g = new ScriptedGenerator;
    // The script ignores the path, so a filter placed in front alone decides whether the id
    // appears; the scripted generator records each call in calls, which the filter test counts.
    g->script = [id](const std::vector<ActionStatePair>&) {
        return std::vector<ScriptedAction>{ { id } };
    };
    return g;
}

TEST(CompositeActionGenerator, CallsItsGeneratorsInOrderAndKeepsWhatIsThere)
{
    PlannerScene scene;
    scene.build();
    const PredictState state(scene.wm);

    CompositeActionGenerator composite;
    composite.addGenerator(offers(3));
    // A null generator sits between real ones: the expected indices 3, 1, 2 show it is skipped and
    // the order of addition is kept.
    composite.addGenerator(nullptr);
    composite.addGenerator(offers(1));
    composite.addGenerator(offers(2));

    // The pre-filled entry shows that generate appends rather than clears, so the three new
    // actions land at indices 1 to 3 and the size is 4.
    std::vector<ActionStatePair> result = path_of(state, 1);  // already in the list
    composite.generate(&result, state, scene.wm, {});
    ASSERT_EQ(result.size(), 4u);
    EXPECT_EQ(result[1].action().index(), 3);
    EXPECT_EQ(result[2].action().index(), 1);
    EXPECT_EQ(result[3].action().index(), 2);
}

TEST(ActionChainLengthFilters, RunTheGeneratorOnlyAtTheirPlacesOfAChain)
{
    PlannerScene scene;
    scene.build();
    const PredictState state(scene.wm);

    struct Case {
        const char* name;
        bool range;  // false: max filter (min unused)
        unsigned int min_length;
        unsigned int max_length;
        size_t path_length;
        bool runs;
    };
    // The action being generated sits at chain position path_length + 1. The max filter runs while
    // that position is at most max_length, e.g. path 2 under max 3 gives position 3, which runs.
    // The range filter needs min_length <= position <= max_length, e.g. path 1 under range 3..4
    // gives position 2, which is skipped.
    const std::vector<Case> cases = {
        { "max 1, first action", false, 0, 1, 0, true },
        { "max 1, second action", false, 0, 1, 1, false },
        { "max 3, third action", false, 0, 3, 2, true },
        { "range 2..unbounded, first action", true, 2, 0xFFFFFFFF, 0, false },
        { "range 2..unbounded, second action", true, 2, 0xFFFFFFFF, 1, true },
        { "range 2..unbounded, third action", true, 2, 0xFFFFFFFF, 2, true },
        { "range 2..unbounded, fourth action", true, 2, 0xFFFFFFFF, 3, true },
        { "range 1..2, second action", true, 1, 2, 1, true },
        { "range 1..2, third action", true, 1, 2, 2, false },
        { "range 3..4, second action", true, 3, 4, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedGenerator* inner = offers(1);
        std::unique_ptr<ActionGenerator> filter;
        if (c.range) {
            filter.reset(new ActGen_RangeActionChainLengthFilter(inner, c.min_length, c.max_length));
        } else {
            filter.reset(new ActGen_MaxActionChainLengthFilter(inner, c.max_length));
        }
        std::vector<ActionStatePair> result;
        filter->generate(&result, state, scene.wm, path_of(state, c.path_length));
        // An out-of-place filter must neither call the inner generator nor add anything itself.
        EXPECT_EQ(inner->calls.size(), c.runs ? 1u : 0u);
        EXPECT_EQ(result.size(), c.runs ? 1u : 0u);
    }
}

struct ShotCase {
    const char* name;
    int holder;
    Vector2D holder_pos;
    int holder_count;
    int step;  // -1: no shot
    double opponent_x = 0.0;  // an opponent on the x axis there; 0: none
};

TEST(ActGen_Shoot, OffersAShotFromAnOpenHolder)
{
    // The goal is at (52.5, 0), so 37.5 means 15 m out. The 16 m case still gives step 10, because
    // the fractional 10.67 cycles is cut down. A holder_count of 10 still allows the teammate's
    // shot, while 11 refuses it.
    const std::vector<ShotCase> cases = {
        { "agent 15 m out", 7, Vector2D(37.5, 0.0), 0, 10 },
        { "agent 15 m out, an opponent in front", 7, Vector2D(37.5, 0.0), 0, -1, 45.0 },
        { "agent 16 m out (10.67 cycles)", 7, Vector2D(36.5, 0.0), 0, 10 },
        { "teammate 12 m out", 9, Vector2D(40.5, 0.0), 10, 8 },
        { "teammate not seen for 11 cycles", 9, Vector2D(40.5, 0.0), 11, -1 },
        { "agent too far out", 7, Vector2D(30.0, 0.0), 0, -1 },
    };
    // One generator for every case, as the player's one set serves every decision.
    const ActGen_Shoot generator;
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlannerScene scene(7, Vector2D(0.0, 0.0), Vector2D(0.0, 0.0));
        // Teammate 9 is always present; its position count is what the stale-teammate case varies,
        // and its listed position is overridden by the holder position passed to the state below.
        scene.add(vorn::LEFT, 9, Vector2D(-5.0, 0.0), c.holder_count);
        if (c.opponent_x != 0.0) {
            scene.add(vorn::RIGHT, 1, Vector2D(c.opponent_x, 0.0));
        }
        scene.build();
        const PredictState root(scene.wm);
        // The state is 4 cycles on with the chosen holder at holder_pos, which is why the shot's
        // resulting spendTime is expected to be 4 + step.
        const PredictState state(root, 4, c.holder, c.holder_pos);

        std::vector<ActionStatePair> result;
        generator.generate(&result, state, scene.wm, {});
        if (c.step < 0) {
            EXPECT_TRUE(result.empty());
            continue;
        }
        ASSERT_EQ(result.size(), 1u);
        const CooperativeAction& shot = result[0].action();
        EXPECT_EQ(shot.category(), CooperativeAction::SHOOT);
        EXPECT_EQ(shot.playerUnum(), c.holder);
        EXPECT_EQ(shot.targetPoint(), Vector2D(52.5, 0.0));
        EXPECT_DOUBLE_EQ(shot.firstBallSpeed(), 2.7);
        EXPECT_EQ(shot.durationStep(), c.step);
        EXPECT_EQ(shot.kickCount(), 1);
        EXPECT_TRUE(shot.isFinalAction());
        EXPECT_STREQ(shot.description(), "shoot");
        const PredictState& after = result[0].state();
        EXPECT_EQ(after.ballHolderUnum(), c.holder);
        EXPECT_EQ(after.ball().pos(), Vector2D(52.5, 0.0));
        EXPECT_EQ(after.spendTime(), 4u + c.step);
    }
}

TEST(PlayersGeneratorSet, ShotsOnlyFollowAFirstAction)
{
    // The player's set: a shot as the second or a later action, the rest first actions only.
    PlannerScene scene(7, Vector2D(38.0, 0.0), Vector2D(38.0, 0.0));
    scene.build();
    const PredictState root(scene.wm);

    CompositeActionGenerator set;
    // 0xFFFFFFFF is the largest unsigned int, so the shot filter has no upper bound and only
    // excludes the first position.
    set.addGenerator(new ActGen_RangeActionChainLengthFilter(new ActGen_Shoot, 2, 0xFFFFFFFF));
    set.addGenerator(new ActGen_MaxActionChainLengthFilter(offers(1), 1));
    set.addGenerator(new ActGen_MaxActionChainLengthFilter(offers(2), 1));

    std::vector<ActionStatePair> first;
    // With an empty path this is position 1: the shot filter is shut and both max-1 filters run,
    // in the order they were added.
    set.generate(&first, root, scene.wm, {});
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].action().index(), 1);
    EXPECT_EQ(first[1].action().index(), 2);

    std::vector<ActionStatePair> second;
    // With one action in the path this is position 2: the max-1 filters are shut, and the shot
    // from 14.5 m out is the only candidate left.
    set.generate(&second, first[0].state(), scene.wm, { first[0] });
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].action().category(), CooperativeAction::SHOOT);
}

TEST(ActGen_DirectPass, SpeedAndDurationByDistanceAndNoPassBack)
{
    struct Case {
        double receiver_x;
        double speed;
    };
    // Agent and ball at (-20, 0); the receiver on the x axis.
    for (const Case c : { Case{ -12.0, 2.0 }, Case{ -12.01, 1.8 }, Case{ -15.0, 1.8 },
                          Case{ -15.01, 1.5 }, Case{ 0.0, 2.5 } }) {
        // The expected speeds show three distance bands: 8 m or more gives 2.0, 5 m up to 8 m
        // gives 1.8, and under 5 m gives 1.5.
        SCOPED_TRACE(c.receiver_x);
        PlannerScene scene(7, Vector2D(-20.0, 0.0), Vector2D(-20.0, 0.0));
        scene.add(vorn::LEFT, 9, Vector2D(c.receiver_x, 0.0));
        vorn::WorldModelTestAccess::theirDefenseLineX(scene.wm) = 10.0;
        scene.build();
        const PredictState root(scene.wm);
        std::vector<ActionStatePair> result;
        ActGen_DirectPass().generate(&result, root, scene.wm, {});
        if (c.receiver_x >= 0.0) {
            // Not before the offside line (the world's, 0 here).
            EXPECT_TRUE(result.empty());
            continue;
        }
        ASSERT_EQ(result.size(), 1u);
        const CooperativeAction& pass = result[0].action();
        const double dist = c.receiver_x + 20.0;
        // This solves dist = speed * (1 - 0.94^n) / (1 - 0.94) for n, plus 2. For dist 8 at speed
        // 2.0: log(0.76) / log(0.94) is about 4.44, plus 2 is 6.44, truncated to a duration of 6.
        const double n = std::log(1.0 - dist * (1.0 - 0.94) / c.speed) / std::log(0.94);
        EXPECT_DOUBLE_EQ(pass.firstBallSpeed(), c.speed);
        EXPECT_EQ(pass.durationStep(), static_cast<int>(n + 2.0));
        EXPECT_EQ(pass.targetPlayerUnum(), 9);
        EXPECT_EQ(pass.kickCount(), 2);
        EXPECT_FALSE(pass.isFinalAction());
        EXPECT_STREQ(pass.description(), "actgenDirect");
        EXPECT_EQ(result[0].state().ballHolderUnum(), 9);
        EXPECT_EQ(result[0].state().spendTime(), static_cast<unsigned long>(pass.durationStep()));
    }

    // After a pass from the agent to 9, 9 may pass on to 4 but not back to the agent.
    PlannerScene scene(7, Vector2D(-20.0, 0.0), Vector2D(-20.0, 0.0));
    scene.add(vorn::LEFT, 9, Vector2D(-10.0, 0.0));
    scene.add(vorn::LEFT, 4, Vector2D(-10.0, 10.0));
    scene.build();
    const PredictState root(scene.wm);
    std::vector<ActionStatePair> first;
    ActGen_DirectPass().generate(&first, root, scene.wm, {});
    // From the root, the agent has one pass each to 9 and to 4.
    ASSERT_EQ(first.size(), 2u);
    // One counter numbers the candidates of the cycle.
    EXPECT_EQ(first[0].action().index() + 1, first[1].action().index());
    // The order of the two passes is not checked, so the one aimed at 9 is picked by its target.
    const ActionStatePair& to_nine = first[0].action().targetPlayerUnum() == 9 ? first[0] : first[1];
    std::vector<ActionStatePair> second;
    // The path holds the pass that came from 7, so 9 may pass on to 4 but not back to the agent.
    ActGen_DirectPass().generate(&second, to_nine.state(), scene.wm, { to_nine });
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].action().targetPlayerUnum(), 4);
    EXPECT_EQ(second[0].action().playerUnum(), 9);
}

struct CheckCase {
    const char* name;
    Vector2D passer;
    Vector2D receiver;
    double speed;
    bool receiver_goalie;
    Vector2D opponent;  // invalid: none
    bool safe;
};

TEST(SimplePassChecker, RefusesUnsafePasses)
{
    const Vector2D none = Vector2D::INVALIDATED;
    // The distance edges are exclusive: (-20,0) to (-16,0) is exactly 4 m and is refused, while
    // 4.1 m passes. (-30,-17) to (-9,11) spans 21 by 28, which is exactly 35 m and is refused. The
    // speed floor is 1.5, so 1.49 fails.
    const std::vector<CheckCase> cases = {
        { "plain pass", Vector2D(-20.0, 0.0), Vector2D(-10.0, 0.0), 2.0, false, none, true },
        { "exactly 4 m", Vector2D(-20.0, 0.0), Vector2D(-16.0, 0.0), 1.5, false, none, false },
        { "4.1 m at the lowest speed", Vector2D(-20.0, 0.0), Vector2D(-15.9, 0.0), 1.5, false,
          none, true },
        { "too slow", Vector2D(-20.0, 0.0), Vector2D(-15.9, 0.0), 1.49, false, none, false },
        { "exactly 35 m", Vector2D(-30.0, -17.0), Vector2D(-9.0, 11.0), 2.5, false, none, false },
        { "34.94 m", Vector2D(-30.0, -17.0), Vector2D(-9.1, 11.0), 2.5, false, none, true },
        { "receiver beyond the offside line", Vector2D(-20.0, 0.0), Vector2D(0.5, 0.0), 2.5,
          false, none, false },
        { "into our widened penalty area", Vector2D(-20.0, 0.0), Vector2D(-33.0, 23.0), 2.5,
          false, none, false },
        { "goalie ahead of our defense line", Vector2D(-20.0, 0.0), Vector2D(-30.0, 0.0), 2.0,
          true, none, false },
        { "opponent within 5 m of the receiver", Vector2D(-20.0, 0.0), Vector2D(-10.0, 0.0), 2.0,
          false, Vector2D(-10.0, 4.9), false },
        { "opponent on the pass line", Vector2D(-20.0, 0.0), Vector2D(-10.0, 0.0), 2.0, false,
          Vector2D(-15.0, 0.5), false },
        { "opponent wide of the pass line", Vector2D(-20.0, 0.0), Vector2D(-10.0, 0.0), 2.0,
          false, Vector2D(-15.0, 8.0), true },
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlannerScene scene(7, c.passer, c.passer);
        // The defense line is pushed to -40 so that a goalie receiving at x = -30 stands ahead of
        // it.
        vorn::WorldModelTestAccess::ourDefenseLineX(scene.wm) = -40.0;
        scene.add(vorn::LEFT, c.receiver_goalie ? 1 : 9, c.receiver, 0, c.receiver_goalie);
        if (c.opponent.isValid()) {
            scene.add(vorn::RIGHT, 5, c.opponent);
        }
        scene.build();
        const PredictState state(scene.wm);
        const PredictPlayerObject& receiver = *state.ourPlayer(c.receiver_goalie ? 1 : 9);
        // The checker is called as a functor with the passer (the agent), the receiver, the
        // receive point and the first speed; its result is compared with the case's expected
        // verdict.
        EXPECT_EQ(SimplePassChecker()(state, *state.self(), receiver, c.receiver, c.speed),
                  c.safe);
    }
}

TEST(ActGen_SimpleDribble, FollowUpsOnlyAndNotBackwardsInOurHalf)
{
    PlannerScene scene(7, Vector2D(10.0, 0.0), Vector2D(10.0, 0.0));
    scene.build();
    const PredictState root(scene.wm);

    std::vector<ActionStatePair> result;
    // An empty path means this would be the first action, and the dribble generator offers nothing
    // there.
    ActGen_SimpleDribble().generate(&result, root, scene.wm, {});
    EXPECT_TRUE(result.empty());

    const std::vector<ActionStatePair> path = path_of(root, 1);
    ActGen_SimpleDribble().generate(&result, path.back().state(), scene.wm, path);
    std::set<int> directions;
    for (const ActionStatePair& p : result) {
        const CooperativeAction& d = p.action();
        EXPECT_EQ(d.category(), CooperativeAction::DRIBBLE);
        EXPECT_EQ(d.durationStep(), d.dashCount() + 2);
        EXPECT_EQ(p.state().ball().pos(), d.targetPoint());
        // Each target's direction from the start at (10, 0) is rounded to whole degrees, so that
        // the candidates of one direction collapse into one set entry.
        directions.insert(static_cast<int>(std::lround((d.targetPoint() - Vector2D(10.0, 0.0)).th().degree())));
    }
    // The expected 15 candidates spread over exactly the five directions from -90 to 90 degrees in
    // steps of 45.
    EXPECT_EQ(result.size(), 15u);
    EXPECT_EQ(directions, (std::set<int>{ -90, -45, 0, 45, 90 }));

    // An opponent next to every target leaves nothing.
    PlannerScene crowded(7, Vector2D(10.0, 0.0), Vector2D(10.0, 0.0));
    // A single opponent 2 m ahead of the agent removes every target within 3 m of it.
    crowded.add(vorn::RIGHT, 2, Vector2D(12.0, 0.0));
    crowded.build();
    const PredictState root2(crowded.wm);
    const std::vector<ActionStatePair> path2 = path_of(root2, 1);
    std::vector<ActionStatePair> none;
    ActGen_SimpleDribble().generate(&none, path2.back().state(), crowded.wm, path2);
    for (const ActionStatePair& p : none) {
        EXPECT_GT(p.action().targetPoint().dist(Vector2D(12.0, 0.0)), 3.0);
    }
    // Fewer than the 15 candidates of the empty field remain, and none of them lies within 3 m of
    // the opponent.
    EXPECT_LT(none.size(), 15u);
}

}  // namespace
