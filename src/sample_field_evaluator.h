#ifndef VORN_SRC_SAMPLE_FIELD_EVALUATOR_H
#define VORN_SRC_SAMPLE_FIELD_EVALUATOR_H

// The evaluator the player hands to the chain search: a predicted state is worth the ball's
// progress towards the opponent goal, far more when its holder has an open shot, and
// everything (or nothing) when the ball is in a goal (or off the pitch, or nobody has it).

#include <src/chain_action/field_evaluator.h>

#include <vorn/player/abstract_player_object.h>

class PredictState;

class SampleFieldEvaluator : public FieldEvaluator {
private:
    mutable vorn::AbstractPlayerCont M_blockers;  //!< reused by every evaluation

public:
    SampleFieldEvaluator() = default;

    /// Returns evaluate_state(state); the path does not matter.
    double operator()(const PredictState& state,
                      const std::vector<ActionStatePair>& path) const override;
};

/// Returns the value of one predicted state.
double evaluate_state(const PredictState& state);

/// The same, with blockers as the scratch list of possible shot blockers.
double evaluate_state(const PredictState& state, vorn::AbstractPlayerCont& blockers);

#endif
