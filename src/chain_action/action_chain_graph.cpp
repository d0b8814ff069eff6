/*
 * Searches for the chain of planned actions whose predicted field the evaluator scores highest,
 * starting from the current world. calculate() builds a root state and runs a best-first search,
 * which pops the highest-valued chain from a heap, asks the generator what may follow it and
 * scores each extended chain. When nothing beats the root, it falls back to a hold of the agent.
 * The queue, path and candidate vectors are members so that their capacity survives between
 * searches and can pass to a successor graph. A recursive depth-first variant and static helpers
 * that write a chain to the log or the viewer walk the same links, each seen as a state before and
 * a state after.
 */
#include <src/chain_action/action_chain_graph.h>

#include <src/chain_action/hold_ball.h>
#include <src/chain_action/predict_state.h>

#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/debug_client.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>
#include <vorn/time/timer.h>

#include <algorithm>
#include <cfloat>
#include <utility>

namespace {

// What a graph that never searched hands out as its first action.
class NoAction : public CooperativeAction {
public:
    // Category NO_ACTION with player number -1 and an invalidated target point.
    NoAction()
        : CooperativeAction(CooperativeAction::NO_ACTION, -1, vorn::Vector2D::INVALIDATED, 0,
                            "noAction")
    {
    }
};

// The action's kind in the chain log and on the viewer; unknown for any other category.
const char* kind_name(const CooperativeAction::ActionCategory& category, const char* unknown)
{
    switch (category) {
    case CooperativeAction::HOLD:
        return "hold";
    case CooperativeAction::DRIBBLE:
        return "dribble";
    case CooperativeAction::PASS:
        return "pass";
    case CooperativeAction::SHOOT:
        return "shoot";
    case CooperativeAction::MOVE:
        return "move";
    default:
        return unknown;
    }
}

// Turns a missing description into an empty string so that it can be passed to a %s format.
const char* text_of(const char* description)
{
    return description ? description : "";
}

}  // namespace

// Chains of up to four actions are expanded and scored; a search stops after 500 evaluations, the
// root's included.
const unsigned long ActionChainGraph::DEFAULT_MAX_CHAIN_LENGTH = 4;
const long ActionChainGraph::DEFAULT_MAX_EVALUATE_LIMIT = 500;

// searchedAt() is false until calculate() runs, since M_searched starts false whatever the search
// time holds.
ActionChainGraph::ActionChainGraph(const FieldEvaluator::ConstPtr& evaluator,
                                   const ActionGenerator::ConstPtr& generator,
                                   unsigned long max_chain_length, long max_evaluate_limit)
    : M_evaluator(evaluator),
      M_action_generator(generator),
      M_chain_count(0),
      M_best_chain_count(0),
      M_max_chain_length(max_chain_length),
      M_max_evaluate_limit(max_evaluate_limit),
      M_result(),
      M_best_evaluation(-DBL_MAX),
      M_searched(false),
      M_search_time(-1, 0)
{
}

// The static NoAction outlives every graph, so the reference stays valid; this branch is taken
// only by a graph that never searched or whose calculateResultChain() left the result empty.
const CooperativeAction& ActionChainGraph::getFirstAction() const
{
    if (M_result.empty()) {
        static const NoAction no_action;
        return no_action;
    }
    return M_result.front().action();
}

void ActionChainGraph::calculate(const vorn::WorldModel& wm)
{
    // The timer starts here so that the profile line covers the whole search.
    const vorn::Timer timer;

    M_chain_count = 0;
    M_best_chain_count = 0;
    M_searched = true;
    M_search_time = wm.time();

    // The root is the field as the world model sees it now; every chain's states derive from it.
    const PredictState root(wm);
    unsigned long n_evaluated = 0;
    calculateResultBestFirstSearch(wm, root, &n_evaluated);

    // The result stays empty when no chain scored strictly above the root, since the best value
    // starts at the root's. The fallback is a final hold of the agent at the ball, one cycle on
    // from the root, and the best value stays the root's.
    if (M_result.empty()) {
        std::shared_ptr<vorn::HoldBall> hold =
            std::make_shared<vorn::HoldBall>(wm.self().unum(), wm.ball().pos(), 1, "defaultHold");
        hold->setFinalAction(true);
        M_result.emplace_back(hold, std::make_shared<PredictState>(root, 1));
    }

    if (vorn::dlog.isEnabled(vorn::Logger::ACTION_CHAIN)) {
        write_chain_log(">>>>> best chain: ", wm, M_best_chain_count, M_result,
                        M_best_evaluation);
    }

    // The count covers the root plus every candidate scored, whether or not the evaluation limit
    // cut the search.
    vorn::dlog.addText(vorn::Logger::ACTION_CHAIN,
                       "chain_action/action_chain_graph: PROFILE size=%d elapsed %f [ms]",
                       M_chain_count, timer.elapsedReal(vorn::Timer::MSec));
}

// This swaps rather than moves, so other ends up with this graph's storage; the result, best value
// and counters of both stay as they are.
void ActionChainGraph::takeSearchStorage(ActionChainGraph& other)
{
    M_queue.swap(other.M_queue);
    M_path.swap(other.M_path);
    M_candidates.swap(other.M_candidates);
}

void ActionChainGraph::calculateResultBestFirstSearch(const vorn::WorldModel& wm,
                                                      const PredictState& root,
                                                      unsigned long* n_evaluated)
{
    // The root is scored first and becomes the bar that every chain must beat, so a chain only
    // wins when it improves on the field as it is.
    M_result.clear();
    M_best_evaluation = -DBL_MAX;
    *n_evaluated = 0;

    M_path.clear();
    const std::vector<ActionStatePair>& empty_path = M_path;
    const double root_value = (*M_evaluator)(root, empty_path);
    ++M_chain_count;
    ++(*n_evaluated);
    M_best_evaluation = root_value;

    // A max-heap over M_queue[0, size) kept with the same calls std::priority_queue makes;
    // the heap calls move entries only inside that range, so every chain storage stays in
    // the queue for the next chain or the next search.
    const ChainComparator less;
    std::vector<std::pair<std::vector<ActionStatePair>, double>>& queue = M_queue;
    // Only the first search on a given storage needs a new slot for the root; later ones reuse the
    // spare entry left behind.
    if (queue.empty()) {
        queue.emplace_back();
    }
    queue[0].first.clear();
    queue[0].second = root_value;
    size_t size = 1;
    std::push_heap(queue.begin(), queue.begin() + size, less);

    std::vector<ActionStatePair>& path = M_path;
    std::vector<ActionStatePair>& candidates = M_candidates;
    while (size > 0) {
        // pop_heap moves the highest-valued chain to queue[size - 1]; swapping it into path leaves
        // that slot with path's cleared storage, which becomes the first spare.
        std::pop_heap(queue.begin(), queue.begin() + size, less);
        --size;
        path.clear();
        path.swap(queue[size].first);

        // The state to expand from is the last link's predicted state, or the root for the empty
        // chain.
        const PredictState& state = path.empty() ? root : path.back().state();

        candidates.clear();
        // Chains of M_max_chain_length actions, or ending in a final action, are scored but never
        // expanded; with the default 4, chains of one to four actions are reachable.
        if (path.size() < M_max_chain_length
            && (path.empty() || !path.back().action().isFinalAction())) {
            M_action_generator->generate(&candidates, state, wm, path);
        }

        for (const ActionStatePair& candidate : candidates) {
            ++M_chain_count;
            // Each candidate takes queue[size]; the vector grows only when every existing entry is
            // inside the heap.
            if (size == queue.size()) {
                queue.emplace_back();
            }
            std::vector<ActionStatePair>& chain = queue[size].first;
            // This copies the popped chain and appends the candidate, so sibling chains share the
            // path's links but each has its own vector.
            chain.assign(path.begin(), path.end());
            chain.push_back(candidate);

            const double value = (*M_evaluator)(candidate.state(), chain);
            ++(*n_evaluated);

            if (vorn::dlog.isEnabled(vorn::Logger::ACTION_CHAIN)) {
                write_chain_log(wm, M_chain_count, chain, value);
            }

            // The test is strictly greater, so among equal values the first chain scored wins;
            // M_result gets a copy because queue[size] is reused.
            if (value > M_best_evaluation) {
                M_result = chain;
                M_best_evaluation = value;
                M_best_chain_count = M_chain_count;
            }

            // The root counts, so the default limit of 500 leaves room for 499 candidates.
            if (M_max_evaluate_limit != -1
                && static_cast<long>(*n_evaluated) >= M_max_evaluate_limit) {
                vorn::dlog.addText(vorn::Logger::ACTION_CHAIN,
                                   "chain_action/action_chain_graph: cut by max evaluate limit "
                                   "%lu",
                                   *n_evaluated);
                // Entries past size are spare, emptied when they were popped.
                for (size_t i = 0; i <= size; ++i) {
                    queue[i].first.clear();
                }
                path.clear();
                candidates.clear();
                return;
            }
            // The value is set before push_heap because the comparator reads it.
            queue[size].second = value;
            ++size;
            std::push_heap(queue.begin(), queue.begin() + size, less);
        }
    }
    // The working vectors are left empty but keep their capacity, as the header requires between
    // searches.
    path.clear();
    candidates.clear();
}

// Unlike calculate(), this neither marks the graph as searched nor adds a default hold, and it
// does not reset n_evaluated or the chain count, so the caller's counts carry on.
void ActionChainGraph::calculateResultChain(const vorn::WorldModel& wm,
                                            unsigned long* n_evaluated)
{
    M_result.clear();
    M_best_evaluation = -DBL_MAX;

    const PredictState root(wm);
    std::vector<ActionStatePair> best;
    double best_value = -DBL_MAX;
    const std::vector<ActionStatePair> empty_path;
    if (doSearch(wm, root, empty_path, &best, &best_value, n_evaluated, M_max_chain_length,
                 M_max_evaluate_limit)) {
        // When the root call was cut, the result stays empty and the best value stays -DBL_MAX.
        M_result = best;
    }
    M_best_evaluation = best_value;
}

bool ActionChainGraph::doSearch(const vorn::WorldModel& wm, const PredictState& state,
                                const std::vector<ActionStatePair>& path,
                                std::vector<ActionStatePair>* result, double* result_evaluation,
                                unsigned long* n_evaluated, unsigned long max_chain_length,
                                long max_evaluate_limit)
{
    // A child one link past the length limit returns false without being scored, so chains of up
    // to max_chain_length actions are scored.
    if (path.size() > max_chain_length) {
        return false;
    }
    // A cut subtree returns false and its parent keeps what it had, so the result is the best
    // among the chains scored before the limit.
    if (max_evaluate_limit != -1 && static_cast<long>(*n_evaluated) >= max_evaluate_limit) {
        vorn::dlog.addText(vorn::Logger::ACTION_CHAIN, "cut by max evaluate limit %lu",
                           *n_evaluated);
        return false;
    }

    // The chain as it stands is its own first candidate, so a subtree replaces it only with a
    // strictly better extension.
    double best_value = (*M_evaluator)(state, path);
    ++M_chain_count;
    ++(*n_evaluated);
    std::vector<ActionStatePair> best_chain = path;

    if (path.empty() || !path.back().action().isFinalAction()) {
        std::vector<ActionStatePair> candidates;
        M_action_generator->generate(&candidates, state, wm, path);
        for (const ActionStatePair& candidate : candidates) {
            std::vector<ActionStatePair> chain = path;
            chain.push_back(candidate);
            std::vector<ActionStatePair> sub_chain;
            double sub_value = -DBL_MAX;
            if (doSearch(wm, candidate.state(), chain, &sub_chain, &sub_value, n_evaluated,
                         max_chain_length, max_evaluate_limit)
                && sub_value > best_value) {
                best_value = sub_value;
                best_chain = sub_chain;
            }
        }
    }

    *result = best_chain;
    *result_evaluation = best_value;
    // The result is true even when every child was cut, since this chain itself was scored.
    return true;
}

void ActionChainGraph::write_chain_log(const vorn::WorldModel& wm, int count,
                                       const std::vector<ActionStatePair>& path,
                                       const double& value)
{
    // With an empty header, no header line is written.
    write_chain_log(std::string(), wm, count, path, value);
}

void ActionChainGraph::write_chain_log(const std::string& header, const vorn::WorldModel& wm,
                                       int count, const std::vector<ActionStatePair>& path,
                                       const double& value)
{
    if (!vorn::dlog.isEnabled(vorn::Logger::ACTION_CHAIN)) {
        return;
    }

    if (!header.empty()) {
        vorn::dlog.addPlainText(vorn::Logger::ACTION_CHAIN, header);
    }
    vorn::dlog.addText(vorn::Logger::ACTION_CHAIN, "%d: evaluation=%f", count, value);

    // For each link, s0 is the state before it (the current field for the first link) and s1 the
    // state after it, whose spend time is logged.
    const PredictState current(wm);
    for (size_t i = 0; i < path.size(); ++i) {
        const CooperativeAction& a = path[i].action();
        const PredictState& s0 = (i == 0) ? current : path[i - 1].state();
        const PredictState& s1 = path[i].state();
        const char* kind = kind_name(a.category(), "????");
        switch (a.category()) {
        case CooperativeAction::DRIBBLE:
            // For a dribble, the logged unum is the ball holder before it.
            vorn::dlog.addText(vorn::Logger::ACTION_CHAIN,
                               "__ %zu: %s (%s[%d]) t=%lu unum=%d target=(%.2f %.2f)", i, kind,
                               text_of(a.description()), a.index(), s1.spendTime(),
                               s0.ballHolderUnum(), a.targetPoint().x, a.targetPoint().y);
            break;
        case CooperativeAction::PASS:
            // A pass logs its kicker, the ball position before it, the receiver's number and the
            // target point.
            vorn::dlog.addText(vorn::Logger::ACTION_CHAIN,
                               "__ %zu: %s (%s[%d]) t=%lu from[%d](%.2f %.2f)-> to[%d](%.2f %.2f)",
                               i, kind, text_of(a.description()), a.index(), s1.spendTime(),
                               a.playerUnum(), s0.ball().pos().x, s0.ball().pos().y,
                               a.targetPlayerUnum(), a.targetPoint().x, a.targetPoint().y);
            break;
        case CooperativeAction::SHOOT:
            vorn::dlog.addText(vorn::Logger::ACTION_CHAIN, "__ %zu: %s (%s[%d]) t=%lu unum=%d",
                               i, kind, text_of(a.description()), a.index(), s1.spendTime(),
                               s0.ballHolderUnum());
            break;
        default:
            vorn::dlog.addText(vorn::Logger::ACTION_CHAIN, "__ %zu: %s (%s[%d]) t=%lu", i, kind,
                               text_of(a.description()), a.index(), s1.spendTime());
            break;
        }
    }
}

void ActionChainGraph::debug_send_chain(vorn::PlayerAgent* agent,
                                        const std::vector<ActionStatePair>& path)
{
    // Without an agent there is no viewer to send to.
    if (!agent) {
        return;
    }
    const vorn::WorldModel& wm = agent->world();
    const PredictState current(wm);
    // A shot is drawn from the ball to the point at half the pitch length on the x axis, whatever
    // the action's own target.
    const vorn::Vector2D goal(vorn::ServerParam::i().pitchHalfLength(), 0.0);

    for (size_t i = 0; i < path.size(); ++i) {
        const CooperativeAction& a = path[i].action();
        const PredictState& s0 = (i == 0) ? current : path[i - 1].state();
        const PredictState& s1 = path[i].state();

        // The viewer message reads the kind, then |description when there is one, then :receiver
        // for a pass, so a pass to 9 with no description reads pass:9.
        std::string message = kind_name(a.category(), "?");
        if (a.description()) {
            message += '|';
            message += a.description();
        }
        if (a.category() == CooperativeAction::PASS) {
            message += ':';
            message += std::to_string(a.targetPlayerUnum());
        }
        agent->debugClient().addMessage("%s", message.c_str());
        vorn::dlog.addText(vorn::Logger::ACTION_CHAIN, "chain %zu %s, time = %lu", i,
                           message.c_str(), s1.spendTime());

        switch (a.category()) {
        case CooperativeAction::DRIBBLE:
            agent->debugClient().addLine(s0.ball().pos(), s1.ball().pos());
            break;
        case CooperativeAction::PASS:
            // For the agent's own first pass, the receiver is marked as target and the ball line
            // is drawn only when the target point is more than 3 metres from the receiver's
            // predicted position; with no such receiver, no line is drawn.
            if (i == 0 && s0.ballHolderUnum() == wm.self().unum()) {
                agent->debugClient().setTarget(a.targetPlayerUnum());
                const PredictPlayerObject* receiver = s0.ourPlayer(a.targetPlayerUnum());
                if (receiver && receiver->pos().dist(a.targetPoint()) > 3.0) {
                    agent->debugClient().addLine(s0.ball().pos(), s1.ball().pos());
                }
            } else {
                agent->debugClient().addLine(s0.ball().pos(), s1.ball().pos());
            }
            break;
        case CooperativeAction::SHOOT:
            agent->debugClient().addLine(s0.ball().pos(), goal);
            break;
        default:
            break;
        }
    }
}
