#include <src/chain_action/action_chain_holder.h>

#include "src/chain_action/planner_scene.h"
#include "src/chain_action/scripted_planner.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

using vorn::Vector2D;
using vorn_test::PlannerScene;
using vorn_test::ScriptedAction;
using vorn_test::ScriptedEvaluator;
using vorn_test::ScriptedGenerator;

namespace {

std::shared_ptr<ScriptedGenerator> one_candidate()
{
    auto g = std::make_shared<ScriptedGenerator>();
    g->script = [](const std::vector<ActionStatePair>& path) {
        return path.empty() ? std::vector<ScriptedAction>{ { 5 } } : std::vector<ScriptedAction>{};
    };
    return g;
}

TEST(ActionChainHolder, GraphBeforeAnySearchHoldsNoAction)
{
    // A receiver's neck may read the graph in a cycle whose decision never searched.
    const ActionChainHolder holder;
    EXPECT_TRUE(holder.graph().getAllChain().empty());
    EXPECT_EQ(holder.graph().getFirstAction().category(), CooperativeAction::NO_ACTION);
    EXPECT_FALSE(holder.graph().searched());
    EXPECT_FALSE(holder.graph().searchedAt(vorn::GameTime(0, 0)));
    EXPECT_FALSE(holder.graph().searchedAt(vorn::GameTime(-1, 0)));
}

TEST(ActionChainHolder, SearchesOncePerTimeAndPair)
{
    PlannerScene scene;
    scene.build();
    ActionChainHolder holder;
    auto evaluator = std::make_shared<ScriptedEvaluator>();
    auto generator = one_candidate();
    holder.setFieldEvaluator(evaluator);
    holder.setActionGenerator(generator);

    holder.update(scene.wm);
    const ActionChainGraph* first = &holder.graph();
    EXPECT_EQ(generator->calls.size(), 2u);
    EXPECT_EQ(holder.graph().getFirstAction().index(), 5);
    EXPECT_TRUE(holder.graph().searchedAt(scene.now));

    // Same time, same evaluator and generator: the graph stays.
    holder.update(scene.wm);
    EXPECT_EQ(&holder.graph(), first);
    EXPECT_EQ(generator->calls.size(), 2u);

    // A new generator in the same cycle searches again.
    auto other = one_candidate();
    holder.setActionGenerator(other);
    holder.update(scene.wm);
    EXPECT_EQ(other->calls.size(), 2u);
    EXPECT_EQ(holder.actionGenerator(), other);

    // So does a new game time with the same pair, also when only the stopped count moves.
    scene.setTime(vorn::GameTime(scene.now.cycle(), 1));
    holder.update(scene.wm);
    EXPECT_EQ(other->calls.size(), 4u);
    EXPECT_TRUE(holder.graph().searchedAt(vorn::GameTime(100, 1)));
    EXPECT_FALSE(holder.graph().searchedAt(vorn::GameTime(100, 0)));
}

TEST(ActionChainHolder, GraphOfAnEarlierCycleStaysUntilTheNextSearch)
{
    PlannerScene scene;
    scene.build();
    ActionChainHolder holder;
    holder.setFieldEvaluator(std::make_shared<ScriptedEvaluator>());
    holder.setActionGenerator(one_candidate());
    holder.update(scene.wm);

    // Next cycle the decision ends before the search: the old chain is still there, and
    // readers can tell it belongs to another time.
    scene.setTime(vorn::GameTime(101, 0));
    EXPECT_EQ(holder.graph().getFirstAction().index(), 5);
    EXPECT_TRUE(holder.graph().searched());
    EXPECT_FALSE(holder.graph().searchedAt(scene.wm.time()));
}

TEST(ActionChainHolder, UpdateWithoutEvaluatorOrGeneratorKeepsTheGraph)
{
    PlannerScene scene;
    scene.build();
    ActionChainHolder holder;
    holder.setActionGenerator(one_candidate());
    vorn_test::StreamCapture capture(std::cerr);
    holder.update(scene.wm);
    EXPECT_FALSE(capture.text().empty());
    EXPECT_EQ(holder.graph().getFirstAction().category(), CooperativeAction::NO_ACTION);
}

TEST(ActionChainHolder, ClearForgetsTheGraphThePairAndTheLastSearch)
{
    PlannerScene scene;
    scene.build();
    ActionChainHolder holder;
    auto evaluator = std::make_shared<ScriptedEvaluator>();
    auto generator = one_candidate();
    holder.setFieldEvaluator(evaluator);
    holder.setActionGenerator(generator);
    holder.update(scene.wm);
    ASSERT_EQ(holder.graph().getFirstAction().index(), 5);

    holder.clear();
    EXPECT_TRUE(holder.graph().getAllChain().empty());
    EXPECT_EQ(holder.graph().getFirstAction().category(), CooperativeAction::NO_ACTION);
    EXPECT_FALSE(holder.graph().searched());
    EXPECT_EQ(holder.fieldEvaluator(), nullptr);
    EXPECT_EQ(holder.actionGenerator(), nullptr);

    // The same pair at the same time searches again: the last search is forgotten too.
    holder.setFieldEvaluator(evaluator);
    holder.setActionGenerator(generator);
    const std::size_t calls = generator->calls.size();
    holder.update(scene.wm);
    EXPECT_GT(generator->calls.size(), calls);
    EXPECT_EQ(holder.graph().getFirstAction().index(), 5);
}

}  // namespace
