#ifndef VORN_SRC_CHAIN_ACTION_SIMPLE_PASS_CHECKER_H
#define VORN_SRC_CHAIN_ACTION_SIMPLE_PASS_CHECKER_H

#include <src/chain_action/pass_checker.h>

/// A quick pass safety test: length, offside, our penalty area, the pitch, the goalie's
/// receive point, and the angle and reach of every opponent seen lately.
class SimplePassChecker : public PassChecker {
public:
    bool operator()(const PredictState& state, const vorn::AbstractPlayerObject& passer,
                    const vorn::AbstractPlayerObject& receiver,
                    const vorn::Vector2D& receive_point,
                    const double& first_ball_speed) const override;
};

#endif
