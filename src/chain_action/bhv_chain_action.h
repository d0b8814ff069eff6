#ifndef VORN_SRC_CHAIN_ACTION_BHV_CHAIN_ACTION_H
#define VORN_SRC_CHAIN_ACTION_BHV_CHAIN_ACTION_H

// Carries out, this cycle, the first action of the planner's best chain: passes, dribbles and
// self passes, shots, holds and moves each through their executor. In play-on a ball holder
// facing its own goal may first spend the cycle turning forwards (with a small keep kick when
// the ball would otherwise get away, and a turn in the next cycle).

#include <vorn/geom/vector_2d.h>
#include <vorn/player/soccer_behavior.h>

class ActionChainGraph;

namespace vorn {
class WorldModel;
}

class Bhv_ChainAction : public vorn::SoccerBehavior {
private:
    const ActionChainGraph& M_chain_graph;

public:
    /// Carries out this cycle's search of the process-wide chain holder.
    Bhv_ChainAction();
    explicit Bhv_ChainAction(const ActionChainGraph& chain_graph);

    /// True when the first action was carried out; false when it is cancelled (a hold or a
    /// dribble outside play-on), fails, or is of a kind not handled here (clear).
    bool execute(vorn::PlayerAgent* agent) override;

    /// In play-on, turns a holder facing backwards towards the opponents' side: a plain turn
    /// when the ball stays kickable, else a keep kick and a turn intention. True when it
    /// issued this cycle's body action.
    bool doTurnToForward(vorn::PlayerAgent* agent);

    /// The first ball velocity that puts the ball, in two cycles, beside where the agent will
    /// be, on the side opponents need longest to reach; invalid when no direction qualifies.
    /// Computed once per game time.
    static vorn::Vector2D getKeepBallVel(const vorn::WorldModel& wm);
};

#endif
