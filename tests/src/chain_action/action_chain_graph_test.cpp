/*
 * Drives ActionChainGraph with a scripted generator and evaluator to pin down its best-first
 * search. Search builds a fixed scene, whose player 7 and point (-2.5, 2) show up in the default
 * hold, and run() searches it with a chosen length cap and evaluation limit. Each generator script
 * maps the path so far, named by path_name, to candidates, and the generator records every path it
 * expands, so the tests check the order of expansion as well as the chosen chain, the chain counts
 * and the best value. As the expected values show, the scripted evaluator by default scores a
 * chain by its last action's index. Later tests cover the evaluation limit, reuse of another
 * graph's storage, debug logging and the depth-first calculateResultChain.
 */
#include <src/chain_action/action_chain_graph.h>

#include "src/chain_action/planner_scene.h"
#include "src/chain_action/scripted_planner.h"
#include "support/scoped_debug_log.h"
#include "support/temp_file.h"

#include <vorn/common/logger.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using vorn::Vector2D;
using vorn_test::PlannerScene;
using vorn_test::ScriptedAction;
using vorn_test::ScriptedEvaluator;
using vorn_test::ScriptedGenerator;

namespace {

struct Search {
    // The second point becomes the default hold's target and the ball position in its state.
    PlannerScene scene{ 7, Vector2D(-3.0, 2.0), Vector2D(-2.5, 2.0) };
    std::shared_ptr<ScriptedGenerator> generator = std::make_shared<ScriptedGenerator>();
    std::shared_ptr<ScriptedEvaluator> evaluator = std::make_shared<ScriptedEvaluator>();

    // The world model must be built before any search reads it.
    Search() { scene.build(); }

    // The defaults are the graph's own constants, so run() with no arguments searches under the
    // default limits, which stop at 500 evaluations in the limit test.
    ActionChainGraph run(unsigned long max_length = ActionChainGraph::DEFAULT_MAX_CHAIN_LENGTH,
                         long limit = ActionChainGraph::DEFAULT_MAX_EVALUATE_LIMIT)
    {
        ActionChainGraph graph(evaluator, generator, max_length, limit);
        graph.calculate(scene.wm);
        return graph;
    }
};

// A script with no candidates at any depth, so only the root is evaluated.
std::vector<ScriptedAction> none(const std::vector<ActionStatePair>&) { return {}; }

TEST(ActionChainGraph, NoCandidatesGiveTheDefaultHold)
{
    Search s;
    s.generator->script = none;
    // With nothing else evaluated, the root's value becomes the best evaluation.
    s.evaluator->root_value = 3.5;
    const ActionChainGraph graph = s.run();

    ASSERT_EQ(graph.getAllChain().size(), 1u);
    const CooperativeAction& hold = graph.getFirstAction();
    EXPECT_EQ(hold.category(), CooperativeAction::HOLD);
    EXPECT_EQ(hold.playerUnum(), 7);
    EXPECT_EQ(hold.targetPoint(), Vector2D(-2.5, 2.0));
    EXPECT_EQ(hold.durationStep(), 1);
    EXPECT_TRUE(hold.isFinalAction());
    EXPECT_STREQ(hold.description(), "defaultHold");
    const PredictState& state = graph.getAllChain().front().state();
    EXPECT_EQ(state.spendTime(), 1u);
    EXPECT_EQ(state.ball().pos(), Vector2D(-2.5, 2.0));
    // Only the root is counted; bestChainCount 0 means no candidate replaced it.
    EXPECT_EQ(graph.chainCount(), 1);
    EXPECT_EQ(graph.bestChainCount(), 0);
    EXPECT_DOUBLE_EQ(graph.bestEvaluation(), 3.5);
    EXPECT_TRUE(graph.searchedAt(s.scene.now));
}

TEST(ActionChainGraph, CandidatesNoBetterThanTheCurrentFieldGiveTheDefaultHold)
{
    Search s;
    s.evaluator->root_value = 10.0;
    s.evaluator->values = { { 1, 10.0 }, { 2, -4.0 } };  // a tie with the root and a loss
    s.generator->script = [](const std::vector<ActionStatePair>& path) {
        return path.empty() ? std::vector<ScriptedAction>{ { 1 }, { 2 } }
                            : std::vector<ScriptedAction>{};
    };
    const ActionChainGraph graph = s.run();
    EXPECT_STREQ(graph.getFirstAction().description(), "defaultHold");
    // The root plus two candidates. A tie does not replace the best, so neither candidate beats 10
    // and bestChainCount stays 0.
    EXPECT_EQ(graph.chainCount(), 3);
    EXPECT_EQ(graph.bestChainCount(), 0);
    EXPECT_DOUBLE_EQ(graph.bestEvaluation(), 10.0);
}

TEST(ActionChainGraph, AmongEqualValuesTheFirstEvaluatedStays)
{
    Search s;
    // Candidates 2 and 3 both score 8, and the later tie must not displace the earlier one.
    s.evaluator->values = { { 1, 5.0 }, { 2, 8.0 }, { 3, 8.0 }, { 4, 2.0 } };
    s.generator->script = [](const std::vector<ActionStatePair>& path) {
        return path.empty() ? std::vector<ScriptedAction>{ { 1 }, { 2 }, { 3 }, { 4 } }
                            : std::vector<ScriptedAction>{};
    };
    const ActionChainGraph graph = s.run();
    ASSERT_EQ(graph.getAllChain().size(), 1u);
    EXPECT_EQ(graph.getFirstAction().index(), 2);
    EXPECT_EQ(graph.bestChainCount(), 3);  // the empty chain, then 1, then 2
    EXPECT_DOUBLE_EQ(graph.bestEvaluation(), 8.0);
}

TEST(ActionChainGraph, ExpandsTheBestChainFirstAndKeepsTheBestLongerChain)
{
    // Root -> 1 (value 1), 2 (value 2); 2 -> 20 (value 20); 1 -> 10 (value 10).
    Search s;
    s.generator->script = [](const std::vector<ActionStatePair>& path) {
        const std::string name = vorn_test::path_name(path);
        if (name.empty()) return std::vector<ScriptedAction>{ { 1 }, { 2 } };
        if (name == "1") return std::vector<ScriptedAction>{ { 10 } };
        if (name == "2") return std::vector<ScriptedAction>{ { 20 } };
        return std::vector<ScriptedAction>{};
    };
    const ActionChainGraph graph = s.run();
    // Best first: after the root, chain 2 (value 2) is expanded before chain 1, then its child
    // 2-20 (value 20) is expanded before the search goes back to 1.
    const std::vector<std::string> expected = { "", "2", "2-20", "1", "1-10" };
    EXPECT_EQ(s.generator->calls, expected);
    ASSERT_EQ(graph.getAllChain().size(), 2u);
    EXPECT_EQ(graph.getAllChain()[0].action().index(), 2);
    EXPECT_EQ(graph.getAllChain()[1].action().index(), 20);
    // The chain's states follow one another.
    EXPECT_EQ(graph.getAllChain()[1].state().spendTime(), 2u);
    // Root, 1, 2, 2-20 and 1-10 make 5 chains; 2-20 was the 4th counted, hence bestChainCount 4.
    EXPECT_EQ(graph.chainCount(), 5);
    EXPECT_EQ(graph.bestChainCount(), 4);
}

TEST(ActionChainGraph, FinalActionsAreNeverExpanded)
{
    Search s;
    s.generator->script = [](const std::vector<ActionStatePair>& path) {
        // Action 7 is final and scores best; 3 is expanded, but its final child 1 scores less than
        // 7.
        return path.empty() ? std::vector<ScriptedAction>{ { 7, true }, { 3 } }
                            : std::vector<ScriptedAction>{ { 1, true } };
    };
    const ActionChainGraph graph = s.run();
    const std::vector<std::string> expected = { "", "3" };
    EXPECT_EQ(s.generator->calls, expected);
    EXPECT_EQ(graph.getFirstAction().index(), 7);
}

TEST(ActionChainGraph, ChainLengthIsBoundedByTheMaxChainLength)
{
    struct Case {
        unsigned long max_length;
        size_t longest_expanded;
    };
    for (const Case c : { Case{ 1, 0 }, Case{ 2, 1 }, Case{ 4, 3 } }) {
        SCOPED_TRACE(c.max_length);
        Search s;
        // Every chain is one better than its parent, so the deepest chain wins.
        s.generator->script = [](const std::vector<ActionStatePair>& path) {
            // Each child's index is its depth plus 1, so the paths read 1, 1-2, 1-2-3.
            return std::vector<ScriptedAction>{ { static_cast<int>(path.size()) + 1 } };
        };
        const ActionChainGraph graph = s.run(c.max_length);
        // One expansion per level below the cap: a cap of 4 expands the root, 1, 1-2 and 1-2-3.
        EXPECT_EQ(s.generator->calls.size(), c.longest_expanded + 1);
        // Length of the deepest expanded name: k single-digit indexes plus k - 1 dashes, so 5 for
        // 1-2-3 and 0 for the root.
        EXPECT_EQ(s.generator->calls.back().size(), c.longest_expanded * 2 - (c.longest_expanded ? 1 : 0));
        EXPECT_EQ(graph.getAllChain().size(), c.max_length);
        // The root plus one chain per level.
        EXPECT_EQ(graph.chainCount(), static_cast<int>(c.max_length) + 1);
    }
}

TEST(ActionChainGraph, StopsAtTheEvaluationLimitAndTheLastEvaluationMayWin)
{
    Search s;
    s.generator->script = [](const std::vector<ActionStatePair>&) {
        std::vector<ScriptedAction> ten;
        for (int i = 1; i <= 10; ++i) ten.push_back({ i });
        return ten;
    };
    // The 500th evaluation is the best of all; every other one is worse than the first
    // candidates, so the queue would have much more to offer.
    s.evaluator->by_count = [](int n) { return n == 500 ? 1000.0 : 1.0 / n; };
    const ActionChainGraph graph = s.run();
    // The limit is met exactly, and the 500th evaluation is still compared, so it becomes the
    // best.
    EXPECT_EQ(s.evaluator->evaluations, 500);
    EXPECT_EQ(graph.chainCount(), 500);
    EXPECT_EQ(graph.bestChainCount(), 500);
    EXPECT_DOUBLE_EQ(graph.bestEvaluation(), 1000.0);

    // Without a limit the same tree would grow for ever; a limit of 12 stops inside the
    // second expansion.
    Search small;
    small.generator->script = s.generator->script;
    // The root and its 10 children make 11 evaluations; the second expansion stops after its first
    // child, at 12.
    const ActionChainGraph cut = small.run(4, 12);
    EXPECT_EQ(small.evaluator->evaluations, 12);
    EXPECT_EQ(small.generator->calls.size(), 2u);
    EXPECT_EQ(cut.chainCount(), 12);
}

TEST(ActionChainGraph, SearchWithAnotherGraphsStorageIsTheSearchOfANewGraph)
{
    // The holder hands each new graph the storage of the one it replaces; the search before
    // may have been cut by the limit with chains still queued.
    const auto tree = [](const std::vector<ActionStatePair>& path) {
        const std::string name = vorn_test::path_name(path);
        if (name.empty()) return std::vector<ScriptedAction>{ { 1 }, { 2 } };
        if (name == "1") return std::vector<ScriptedAction>{ { 10 } };
        if (name == "2") return std::vector<ScriptedAction>{ { 20 }, { 3 } };
        return std::vector<ScriptedAction>{};
    };
    Search alone;
    alone.generator->script = tree;
    // Reference result from a fresh graph searching the same tree.
    const ActionChainGraph expected = alone.run();

    Search before;
    before.generator->script = [](const std::vector<ActionStatePair>& path) {
        std::vector<ScriptedAction> ten;
        for (int i = 1; i <= 10; ++i) ten.push_back({ i + static_cast<int>(path.size()) * 10 });
        return ten;
    };
    // With a limit of 15 the search evaluates the root, children 1 to 10, then children 11 to 14
    // of the best child 10, so 14 ends up best.
    ActionChainGraph cut(before.evaluator, before.generator, 4, 15);
    cut.calculate(before.scene.wm);
    const std::string cut_chain = vorn_test::path_name(cut.getAllChain());
    EXPECT_EQ(cut_chain, "10-14");

    Search after;
    after.generator->script = tree;
    ActionChainGraph graph(after.evaluator, after.generator);
    // The storage comes from a cut search that still has chains queued; both calculate runs below
    // must match the fresh search.
    graph.takeSearchStorage(cut);
    for (int search = 0; search < 2; ++search) {
        SCOPED_TRACE(search);
        after.generator->calls.clear();
        graph.calculate(after.scene.wm);
        EXPECT_EQ(after.generator->calls, alone.generator->calls);
        EXPECT_EQ(vorn_test::path_name(graph.getAllChain()),
                  vorn_test::path_name(expected.getAllChain()));
        EXPECT_EQ(graph.chainCount(), expected.chainCount());
        EXPECT_EQ(graph.bestChainCount(), expected.bestChainCount());
        EXPECT_DOUBLE_EQ(graph.bestEvaluation(), expected.bestEvaluation());
    }
    // The graph that gave its storage away keeps its chain.
    EXPECT_EQ(vorn_test::path_name(cut.getAllChain()), cut_chain);
}

TEST(ActionChainGraph, EachSearchLogsItsSizeAndTime)
{
    // Temporary log target; an empty path would leave no file to read back.
    const vorn_test::TempFile file;
    ASSERT_FALSE(file.path().empty());
    Search s;
    s.generator->script = [](const std::vector<ActionStatePair>& path) {
        return path.empty() ? std::vector<ScriptedAction>{ { 1 }, { 2 } }
                            : std::vector<ScriptedAction>{};
    };
    // Created before dlog is reconfigured below, so all that reconfiguration happens within the
    // guard's scope.
    const vorn_test::ScopedDebugLog log_guard;
    vorn::dlog.clear();
    vorn::dlog.open(file.path());
    vorn::dlog.setLogFlag(&s.scene.now, vorn::Logger::ACTION_CHAIN, true);
    s.run();
    // Flush before reading the file, or buffered lines may be missing from it.
    vorn::dlog.flush();

    const std::string text = file.contents();
    // Size 3 is the root plus two candidates.
    EXPECT_NE(text.find("chain_action/action_chain_graph: PROFILE size=3 elapsed "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" [ms]"), std::string::npos);
    EXPECT_NE(text.find(">>>>> best chain: "), std::string::npos);
    // The best chain is number 3 in the count (root 1, action 1 as 2, action 2 as 3) and scores 2.
    EXPECT_NE(text.find("3: evaluation=2.000000"), std::string::npos) << text;
}

TEST(ActionChainGraph, DepthFirstVariantFindsTheSameBestChain)
{
    Search s;
    s.generator->script = [](const std::vector<ActionStatePair>& path) {
        const std::string name = vorn_test::path_name(path);
        if (name.empty()) return std::vector<ScriptedAction>{ { 1 }, { 2 } };
        if (name == "1") return std::vector<ScriptedAction>{ { 30 } };
        if (name == "2") return std::vector<ScriptedAction>{ { 20 } };
        return std::vector<ScriptedAction>{};
    };
    ActionChainGraph graph(s.evaluator, s.generator, 4, 500);
    unsigned long n = 0;
    // The depth-first search reports through the pointer how many chains it evaluated.
    graph.calculateResultChain(s.scene.wm, &n);
    // Root, 1, 2, 1-30 and 2-20.
    EXPECT_EQ(n, 5u);
    ASSERT_EQ(graph.getAllChain().size(), 2u);
    // Chain 1-30 wins although its first action scores below 2, because whole chains are compared.
    EXPECT_EQ(graph.getAllChain()[1].action().index(), 30);
    EXPECT_DOUBLE_EQ(graph.bestEvaluation(), 30.0);
}

}  // namespace
