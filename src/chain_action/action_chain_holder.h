#ifndef VORN_SRC_CHAIN_ACTION_ACTION_CHAIN_HOLDER_H
#define VORN_SRC_CHAIN_ACTION_ACTION_CHAIN_HOLDER_H

// The process-wide holder of the cycle's chain search. The player sets an evaluator and a
// generator every cycle and calls update(); readers use graph(). A graph is always there: before
// the first search it holds no chain (its first action is NO_ACTION). A decision that ended
// before the search leaves the last search's graph in place until the next one; searched() and
// searchedAt(world time) tell the two apart.

#include <src/chain_action/action_chain_graph.h>
#include <src/chain_action/action_generator.h>
#include <src/chain_action/field_evaluator.h>

#include <vorn/common/game_time.h>
#include <vorn/player/update_stamp.h>

namespace vorn {
class WorldModel;
}

class ActionChainHolder {
private:
    ActionChainGraph::Ptr M_graph;             //!< the graph of the last search (never null)
    FieldEvaluator::ConstPtr M_evaluator;      //!< what the next update uses
    ActionGenerator::ConstPtr M_generator;     //!< what the next update uses

    // What the last search ran with; the shared pointers keep those objects alive so that a
    // new object cannot reuse an old address and pass for the same one.
    vorn::UpdateStamp M_last_stamp;
    FieldEvaluator::ConstPtr M_last_evaluator;
    ActionGenerator::ConstPtr M_last_generator;

public:
    /// A holder with a graph that has not searched.
    ActionChainHolder();

    ActionChainHolder(const ActionChainHolder&) = delete;
    ActionChainHolder& operator=(const ActionChainHolder&) = delete;

    /// Returns the process-wide holder.
    static ActionChainHolder& instance();
    static ActionChainHolder& i() { return instance(); }

    void setFieldEvaluator(const FieldEvaluator::ConstPtr& evaluator) { M_evaluator = evaluator; }
    void setActionGenerator(const ActionGenerator::ConstPtr& generator)
    {
        M_generator = generator;
    }
    FieldEvaluator::ConstPtr fieldEvaluator() const { return M_evaluator; }
    ActionGenerator::ConstPtr actionGenerator() const { return M_generator; }

    /// Searches anew unless this game time was already searched with the same evaluator and
    /// generator. Without an evaluator or a generator it writes an error line and keeps the
    /// current graph.
    void update(const vorn::WorldModel& wm);

    /// Puts the holder back as new: a graph that has not searched, no evaluator, no generator
    /// and no record of a search.
    void clear();

    /// Returns the graph of the last search.
    const ActionChainGraph& graph() const { return *M_graph; }
};

#endif
