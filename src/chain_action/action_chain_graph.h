#ifndef VORN_SRC_CHAIN_ACTION_ACTION_CHAIN_GRAPH_H
#define VORN_SRC_CHAIN_ACTION_ACTION_CHAIN_GRAPH_H

// One search for the best chain of planned actions from the field of this cycle: best-first
// over the generator's candidates, scored by the evaluator, bounded by a chain length and a
// number of evaluations. The result is never empty after calculate(): without a chain better
// than the current field it is a hold of the agent.

#include <src/chain_action/action_generator.h>
#include <src/chain_action/action_state_pair.h>
#include <src/chain_action/field_evaluator.h>

#include <vorn/common/game_time.h>

#include <string>
#include <utility>
#include <vector>

namespace vorn {
class PlayerAgent;
class WorldModel;
}  // namespace vorn

/// Orders the search queue so that the highest value comes out first.
struct ChainComparator {
    bool operator()(const std::pair<std::vector<ActionStatePair>, double>& lhs,
                    const std::pair<std::vector<ActionStatePair>, double>& rhs) const
    {
        return lhs.second < rhs.second;
    }
};

class ActionChainGraph {
public:
    typedef std::shared_ptr<ActionChainGraph> Ptr;

    static const unsigned long DEFAULT_MAX_CHAIN_LENGTH;
    static const long DEFAULT_MAX_EVALUATE_LIMIT;

private:
    FieldEvaluator::ConstPtr M_evaluator;
    ActionGenerator::ConstPtr M_action_generator;

    int M_chain_count;         //!< chains evaluated by the last search, the empty one included
    int M_best_chain_count;    //!< chain count at which the best chain was found
    unsigned long M_max_chain_length;  //!< chains shorter than this are expanded
    long M_max_evaluate_limit;         //!< evaluations per search; -1 = no limit

    std::vector<ActionStatePair> M_result;  //!< the best chain, first action first
    double M_best_evaluation;               //!< its value

    bool M_searched;             //!< calculate() has run
    vorn::GameTime M_search_time;  //!< the world's time of that search

    // The best-first search's working storage, empty between searches but for its capacity.
    // Queue entries past the heap's end are spare, emptied chains whose storage the next
    // chains take.
    std::vector<std::pair<std::vector<ActionStatePair>, double>> M_queue;
    std::vector<ActionStatePair> M_path;        //!< the chain being expanded
    std::vector<ActionStatePair> M_candidates;  //!< what the generator offers after it

public:
    ActionChainGraph(const FieldEvaluator::ConstPtr& evaluator,
                     const ActionGenerator::ConstPtr& generator,
                     unsigned long max_chain_length = DEFAULT_MAX_CHAIN_LENGTH,
                     long max_evaluate_limit = DEFAULT_MAX_EVALUATE_LIMIT);

    /// Searches the best chain from the field of wm.
    void calculate(const vorn::WorldModel& wm);

    /// Takes over the working storage of other's searches (not its result), so that a graph
    /// that replaces another searches without growing its own.
    void takeSearchStorage(ActionChainGraph& other);

    /// Returns the best chain.
    const std::vector<ActionStatePair>& getAllChain() const { return M_result; }

    /// Returns the first action of the best chain; an action of category NO_ACTION when
    /// nothing was searched.
    const CooperativeAction& getFirstAction() const;

    int chainCount() const { return M_chain_count; }
    int bestChainCount() const { return M_best_chain_count; }
    double bestEvaluation() const { return M_best_evaluation; }

    /// Returns true when calculate() has run.
    bool searched() const { return M_searched; }

    /// Returns true when calculate() has run for the world's time t.
    bool searchedAt(const vorn::GameTime& t) const { return M_searched && M_search_time == t; }

    /// Depth-first variant of the search (no default hold, counts kept).
    void calculateResultChain(const vorn::WorldModel& wm, unsigned long* n_evaluated);

    /// Shows chain in the debug viewer of agent.
    static void debug_send_chain(vorn::PlayerAgent* agent,
                                 const std::vector<ActionStatePair>& path);

    /// Writes chain to the debug log at the ACTION_CHAIN level.
    static void write_chain_log(const std::string& header, const vorn::WorldModel& wm, int count,
                                const std::vector<ActionStatePair>& path, const double& value);
    static void write_chain_log(const vorn::WorldModel& wm, int count,
                                const std::vector<ActionStatePair>& path, const double& value);

private:
    void calculateResultBestFirstSearch(const vorn::WorldModel& wm, const PredictState& root,
                                        unsigned long* n_evaluated);

    bool doSearch(const vorn::WorldModel& wm, const PredictState& state,
                  const std::vector<ActionStatePair>& path,
                  std::vector<ActionStatePair>* result, double* result_evaluation,
                  unsigned long* n_evaluated, unsigned long max_chain_length,
                  long max_evaluate_limit);
};

#endif
