#ifndef VORN_SRC_CHAIN_ACTION_FIELD_EVALUATOR_H
#define VORN_SRC_CHAIN_ACTION_FIELD_EVALUATOR_H

#include <src/chain_action/action_state_pair.h>

#include <memory>
#include <vector>

class PredictState;

/// Scores a predicted state reached through a chain; higher is better.
class FieldEvaluator {
public:
    typedef std::shared_ptr<FieldEvaluator> Ptr;
    typedef std::shared_ptr<const FieldEvaluator> ConstPtr;

    virtual ~FieldEvaluator() = default;

    virtual double operator()(const PredictState& state,
                              const std::vector<ActionStatePair>& path) const = 0;
};

#endif
