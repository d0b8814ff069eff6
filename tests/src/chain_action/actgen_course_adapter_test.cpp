/*
 * Checks the course adapter base, which turns each action from a course list into an action/state
 * pair whose predicted state puts the ball on the action's target and hands it to the receiver.
 * ListAdapter returns a list the test can set and calls a chosen spend-time function, and the
 * factory functions pair the base's receiver rules, mode rules and spend-time functions under the
 * names pass, cross, dribble and self pass. The tests cover skipped receivers, spend time for each
 * kind, filtering by play mode, and the rule that nothing is offered once a chain already has a
 * first action.
 */
#include <src/chain_action/actgen_course_adapter.h>

#include <src/chain_action/dribble.h>
#include <src/chain_action/pass.h>

#include "src/chain_action/planner_scene.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <iostream>

using vorn::Vector2D;
using vorn_test::PlannerScene;

namespace {

// An adapter over a fixed list, with one of the real adapters' rules.
class ListAdapter : public ActGen_CourseAdapter {
public:
    // Returned as is by courses(), so a test can swap the candidates between generate calls.
    std::vector<CooperativeAction::Ptr> list;
    // The spend-time override delegates to this pointer, which always holds one of the base's
    // static spend-time rules.
    unsigned long (*spend)(const CooperativeAction&);

    ListAdapter(ReceiverRule receiver_rule, ModeRule mode_rule,
                unsigned long (*spend_time)(const CooperativeAction&))
        : ActGen_CourseAdapter(receiver_rule, mode_rule),
          spend(spend_time)
    {
    }

protected:
    // Ignores the world model, so every call yields the same list whatever the scene holds.
    const std::vector<CooperativeAction::Ptr>& courses(const vorn::WorldModel&) const override
    {
        return list;
    }
    unsigned long spendTime(const CooperativeAction& action) const override
    {
        return spend(action);
    }
};

// Known receiver in any play mode; spend time equals the action's duration, so 9 steps give 9 in
// SpendTimeOfEachKind.
ListAdapter pass_adapter()
{
    return ListAdapter(ActGen_CourseAdapter::KNOWN_RECEIVER, ActGen_CourseAdapter::ANY_MODE,
                       &ActGen_CourseAdapter::duration_spend_time);
}

// Same rules as passes except for spend time: a duration of 10 gives 7, while 4 and 2 both give 1.
ListAdapter cross_adapter()
{
    return ListAdapter(ActGen_CourseAdapter::KNOWN_RECEIVER, ActGen_CourseAdapter::ANY_MODE,
                       &ActGen_CourseAdapter::cross_spend_time);
}

// Any receiver, but among the modes tested only play_on and penalty_taken_l yield dribbles.
ListAdapter dribble_adapter()
{
    return ListAdapter(ActGen_CourseAdapter::ANY_RECEIVER,
                       ActGen_CourseAdapter::PLAY_ON_OR_PENALTY,
                       &ActGen_CourseAdapter::dribble_spend_time);
}

// Same receiver and mode rules as dribbles, but spend time is the plain duration, so 12 steps give
// 12.
ListAdapter self_pass_adapter()
{
    return ListAdapter(ActGen_CourseAdapter::ANY_RECEIVER,
                       ActGen_CourseAdapter::PLAY_ON_OR_PENALTY,
                       &ActGen_CourseAdapter::duration_spend_time);
}

// A pass by player 7 to the given receiver at (10, 5) lasting duration steps; a receiver of -1
// gives an action the adapter skips.
CooperativeAction::Ptr pass_to(const int receiver, const int duration)
{
    return std::make_shared<vorn::Pass>(7, receiver, Vector2D(10.0, 5.0), 2.0, duration, 1, false,
                                        "strictDirect");
}

TEST(ActGen_CourseAdapter, OffersTheCyclesActionsWithTheStateAfterThem)
{
    PlannerScene scene;
    scene.add(vorn::LEFT, 9, Vector2D(12.0, 5.0));
    scene.build();
    // Root state of a scene where teammate 9 stands at (12, 5).
    const PredictState root(scene.wm);

    ListAdapter passes = pass_adapter();
    passes.list = { pass_to(9, 6), pass_to(-1, 6), pass_to(9, 4) };
    std::vector<ActionStatePair> result;
    {
        vorn_test::StreamCapture capture(std::cerr);
        // With only valid receivers, generation writes nothing to stderr.
        passes.generate(&result, root, scene.wm, {});
        EXPECT_TRUE(capture.text().empty());
    }
    ASSERT_EQ(result.size(), 2u);
    // The list's own objects, in its order; a target of -1 is skipped.
    EXPECT_EQ(&result[0].action(), passes.list[0].get());
    EXPECT_EQ(&result[1].action(), passes.list[2].get());
    EXPECT_EQ(result[0].state().spendTime(), 6u);
    EXPECT_EQ(result[1].state().spendTime(), 4u);
    // The receiver becomes the ball holder, and both the ball and the holder sit on the pass
    // target (10, 5), not at 9's scene position (12, 5).
    EXPECT_EQ(result[0].state().ballHolderUnum(), 9);
    EXPECT_EQ(result[0].state().ball().pos(), Vector2D(10.0, 5.0));
    EXPECT_EQ(result[0].state().ballHolder()->pos(), Vector2D(10.0, 5.0));

    // A receiver the state cannot look up is skipped after the lookup's error line.
    passes.list = { pass_to(12, 6) };
    result.clear();
    vorn_test::StreamCapture capture(std::cerr);
    // The capture stays open to the end of the test and collects the error line printed by the
    // state's lookup.
    passes.generate(&result, root, scene.wm, {});
    EXPECT_TRUE(result.empty());
    EXPECT_NE(capture.text().find("invalid unum 12"), std::string::npos);
}

TEST(ActGen_CourseAdapter, SpendTimeOfEachKind)
{
    struct Case {
        const char* name;
        ListAdapter adapter;
        int duration;
        unsigned long spend;
    };
    // Every case feeds the same pass to 9, so only the spend-time rule changes the result; the
    // dribble and self-pass adapters accept it because they take any receiver.
    std::vector<Case> cases = {
        { "pass", pass_adapter(), 9, 9 },     { "cross of 10", cross_adapter(), 10, 7 },
        { "cross of 2", cross_adapter(), 2, 1 }, { "cross of 4", cross_adapter(), 4, 1 },
        { "dribble", dribble_adapter(), 5, 8 }, { "self pass", self_pass_adapter(), 12, 12 },
    };
    PlannerScene scene;
    scene.add(vorn::LEFT, 9, Vector2D(12.0, 5.0));
    scene.build();
    const PredictState root(scene.wm);
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.adapter.list = { pass_to(9, c.duration) };
        std::vector<ActionStatePair> result;
        c.adapter.generate(&result, root, scene.wm, {});
        ASSERT_EQ(result.size(), 1u);
        EXPECT_EQ(result[0].state().spendTime(), c.spend);
    }
}

TEST(ActGen_CourseAdapter, FirstActionsOnlyAndDribblesOnlyInPlay)
{
    struct Case {
        const char* mode;
        bool passes;
        bool dribbles;
    };
    // Passes are allowed in every mode; dribbles are refused in set plays and in penalty_kick_l.
    const std::vector<Case> cases = {
        { "play_on", true, true },
        { "free_kick_l", true, false },
        { "kick_in_l", true, false },
        { "penalty_kick_l", true, false },
        { "penalty_taken_l", true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        PlannerScene scene;
        scene.add(vorn::LEFT, 9, Vector2D(12.0, 5.0));
        scene.setPlayMode(c.mode);
        scene.build();
        const PredictState root(scene.wm);

        ListAdapter passes = pass_adapter();
        passes.list = { pass_to(9, 6) };
        ListAdapter dribbles = dribble_adapter();
        dribbles.list = { std::make_shared<vorn::Dribble>(7, Vector2D(3.0, 0.0), 0.8, 1, 0, 3,
                                                          "shortDribble") };
        std::vector<ActionStatePair> result;
        passes.generate(&result, root, scene.wm, {});
        EXPECT_EQ(result.size(), c.passes ? 1u : 0u);
        result.clear();
        dribbles.generate(&result, root, scene.wm, {});
        // The dribble keeps player 7 as holder, and its expected spend time of 7 comes from the
        // dribble spend-time rule.
        ASSERT_EQ(result.size(), c.dribbles ? 1u : 0u);
        if (c.dribbles) {
            EXPECT_EQ(result[0].state().ballHolderUnum(), 7);
            EXPECT_EQ(result[0].state().spendTime(), 7u);
        }

        // Never after a first action.
        const std::vector<ActionStatePair> path = { ActionStatePair(
            passes.list[0], new PredictState(root, 6, 9, Vector2D(10.0, 5.0))) };
        // The one pair in the path makes the next state a non-root state, with pass 9 already
        // chosen and 6 steps spent; in every mode both adapters then offer nothing.
        result.clear();
        passes.generate(&result, path[0].state(), scene.wm, path);
        dribbles.generate(&result, path[0].state(), scene.wm, path);
        EXPECT_TRUE(result.empty());
    }
}

}  // namespace
