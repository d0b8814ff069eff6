#ifndef VORN_SRC_NECK_DEFAULT_INTERCEPT_NECK_H
#define VORN_SRC_NECK_DEFAULT_INTERCEPT_NECK_H

// The neck of a player running to the ball: when the ball is almost ours and the planner's
// best chain starts with a pass to a teammate not seen this cycle, look at that teammate (in
// a synchronised view); otherwise run the given view and neck actions (ball or scan when no
// neck action was given).

#include <vorn/player/neck_action.h>
#include <vorn/player/view_action.h>

#include <memory>

class ActionChainGraph;

class Neck_DefaultInterceptNeck : public vorn::NeckAction {
private:
    const ActionChainGraph& M_chain_graph;            //!< read only; names the receiver
    std::unique_ptr<vorn::ViewAction> M_default_view;  //!< may be null
    std::unique_ptr<vorn::NeckAction> M_default_neck;  //!< may be null

public:
    /// Takes ownership of view and neck (either may be null).
    Neck_DefaultInterceptNeck(const ActionChainGraph& chain_graph, vorn::ViewAction* view,
                              vorn::NeckAction* neck);
    /// The same with the graph of the process-wide chain holder.
    Neck_DefaultInterceptNeck(vorn::ViewAction* view, vorn::NeckAction* neck);
    /// The same without a view action.
    explicit Neck_DefaultInterceptNeck(vorn::NeckAction* neck);

    ~Neck_DefaultInterceptNeck() override;

    /// Looks at the receiver or runs the defaults; always true.
    bool execute(vorn::PlayerAgent* agent) override;

    /// A new instance on the same graph with clones of the defaults held.
    vorn::NeckAction* clone() const override;

    /// Turns the neck to the receiver of the last search's pass; false (the view may already
    /// have been set to the synchronised width) when the ball is more than one cycle away,
    /// the graph never searched, its first action is no pass, the receiver is unknown or seen
    /// this cycle, or the neck cannot reach it next cycle.
    bool doTurnToReceiver(vorn::PlayerAgent* agent);
};

#endif
