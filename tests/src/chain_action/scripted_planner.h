#ifndef VORN_TESTS_SRC_CHAIN_ACTION_SCRIPTED_PLANNER_H
#define VORN_TESTS_SRC_CHAIN_ACTION_SCRIPTED_PLANNER_H

// A generator and an evaluator for the chain search that follow a script instead of the
// field: the generator's candidates are holds whose index names them, and the evaluator scores
// a chain by the index of its last action (the empty chain by the root value). Both record
// what the search asked of them. OneActionGenerator offers one given action as the only first
// action.

#include <src/chain_action/action_generator.h>
#include <src/chain_action/field_evaluator.h>
#include <src/chain_action/hold_ball.h>
#include <src/chain_action/predict_state.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vorn_test {

/// One scripted candidate: its name (index) and whether it ends a chain.
struct ScriptedAction {
    int id;
    bool final_action = false;
};

/// Returns the names of the actions of path, "" for the empty path, "1-4-2" otherwise.
inline std::string path_name(const std::vector<ActionStatePair>& path)
{
    std::string name;
    for (const ActionStatePair& p : path) {
        if (!name.empty()) name += '-';
        name += std::to_string(p.action().index());
    }
    return name;
}

class ScriptedGenerator : public ActionGenerator {
public:
    /// Candidates to offer after a path (given by path_name).
    std::function<std::vector<ScriptedAction>(const std::vector<ActionStatePair>&)> script;
    /// The paths the search expanded, in order.
    mutable std::vector<std::string> calls;

    void generate(std::vector<ActionStatePair>* result, const PredictState& state,
                  const vorn::WorldModel&,
                  const std::vector<ActionStatePair>& path) const override
    {
        calls.push_back(path_name(path));
        for (const ScriptedAction& a : script(path)) {
            auto hold = std::make_shared<vorn::HoldBall>(state.selfUnum(), state.ball().pos(), 1,
                                                         "scripted");
            hold->setIndex(a.id);
            hold->setFinalAction(a.final_action);
            result->emplace_back(hold, new PredictState(state, 1));
        }
    }
};

/// Offers one given action as the only first action; afterwards the holder has the ball at its
/// target point.
class OneActionGenerator : public ActionGenerator {
public:
    CooperativeAction::Ptr action;
    int holder = 7;

    void generate(std::vector<ActionStatePair>* result, const PredictState& state,
                  const vorn::WorldModel&,
                  const std::vector<ActionStatePair>& path) const override
    {
        if (path.empty()) {
            result->emplace_back(action, new PredictState(state, 1, holder, action->targetPoint()));
        }
    }
};

class ScriptedEvaluator : public FieldEvaluator {
public:
    double root_value = 0.0;
    /// Value of a chain by the index of its last action; by default the index itself.
    std::map<int, double> values;
    /// Value by the number of the evaluation (1 = the empty chain), when set.
    std::function<double(int)> by_count;
    mutable int evaluations = 0;

    double operator()(const PredictState&, const std::vector<ActionStatePair>& path) const override
    {
        ++evaluations;
        if (by_count) return by_count(evaluations);
        if (path.empty()) return root_value;
        const int id = path.back().action().index();
        const auto it = values.find(id);
        return it == values.end() ? static_cast<double>(id) : it->second;
    }
};

}  // namespace vorn_test

#endif
