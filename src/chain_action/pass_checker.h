#ifndef VORN_SRC_CHAIN_ACTION_PASS_CHECKER_H
#define VORN_SRC_CHAIN_ACTION_PASS_CHECKER_H

#include <vorn/geom/vector_2d.h>

namespace vorn {
class AbstractPlayerObject;
}

class PredictState;

/// A safety test of one pass in a predicted state.
class PassChecker {
public:
    virtual ~PassChecker() = default;

    /// Returns true when the pass from passer to receiver at receive_point with
    /// first_ball_speed is safe in state.
    virtual bool operator()(const PredictState& state, const vorn::AbstractPlayerObject& passer,
                            const vorn::AbstractPlayerObject& receiver,
                            const vorn::Vector2D& receive_point,
                            const double& first_ball_speed) const = 0;
};

#endif
