#ifndef VORN_SRC_CHAIN_ACTION_BHV_PASS_KICK_FIND_RECEIVER_H
#define VORN_SRC_CHAIN_ACTION_BHV_PASS_KICK_FIND_RECEIVER_H

// Kicks the pass that begins the best chain. In play-on at once; in the other play modes only
// after the agent has looked at the receiver: until then it keeps or stops the ball and turns
// so that a neck turn brings the receiver into view. Tells the receiver whenever the ball
// leaves the agent's reach.

#include <vorn/geom/vector_2d.h>
#include <vorn/player/soccer_behavior.h>

class ActionChainGraph;
class CooperativeAction;

namespace vorn {
class WorldModel;
}

class Bhv_PassKickFindReceiver : public vorn::SoccerBehavior {
private:
    const ActionChainGraph& M_chain_graph;

public:
    explicit Bhv_PassKickFindReceiver(const ActionChainGraph& chain_graph)
        : M_chain_graph(chain_graph)
    {
    }

    bool execute(vorn::PlayerAgent* agent) override;

    /// Returns the ball velocity that, kicked now, leaves the ball at the agent's feet two
    /// cycles later as far from opponents as possible; invalid when none. Once per game time.
    static vorn::Vector2D getKeepBallVel(const vorn::WorldModel& wm);

    /// Returns the kicks the pass needs by the one-kick limit and its speed.
    static int kickStep(const vorn::WorldModel& wm, const CooperativeAction& pass);

private:
    bool doPassKick(vorn::PlayerAgent* agent, const CooperativeAction& pass);
    bool doCheckReceiver(vorn::PlayerAgent* agent, const CooperativeAction& pass);
    bool doKeepBall(vorn::PlayerAgent* agent, const CooperativeAction& pass);
    bool doTurnBodyNeckToReceiver(vorn::PlayerAgent* agent, const CooperativeAction& pass);
    void doSayPass(vorn::PlayerAgent* agent, const CooperativeAction& pass);
};

#endif
