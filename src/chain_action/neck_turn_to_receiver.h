#ifndef VORN_SRC_CHAIN_ACTION_NECK_TURN_TO_RECEIVER_H
#define VORN_SRC_CHAIN_ACTION_NECK_TURN_TO_RECEIVER_H

// Points the neck at the receiver of the best chain's first action; the ball when it will not
// be kickable next cycle; otherwise scans.

#include <vorn/player/neck_action.h>

class ActionChainGraph;

class Neck_TurnToReceiver : public vorn::NeckAction {
private:
    const ActionChainGraph& M_chain_graph;

public:
    explicit Neck_TurnToReceiver(const ActionChainGraph& chain_graph)
        : M_chain_graph(chain_graph)
    {
    }

    bool execute(vorn::PlayerAgent* agent) override;

    vorn::NeckAction* clone() const override { return new Neck_TurnToReceiver(M_chain_graph); }

private:
    bool executeImpl(vorn::PlayerAgent* agent);
};

#endif
