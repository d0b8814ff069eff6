#ifndef VORN_ACTION_VIEW_NORMAL_H
#define VORN_ACTION_VIEW_NORMAL_H

#include <vorn/player/view_action.h>

namespace vorn {

/// Changes the view width to normal.
class View_Normal : public ViewAction {
public:
    View_Normal() = default;

    /// Registers the change and returns the agent's answer.
    bool execute(PlayerAgent* agent) override;
    ViewAction* clone() const override { return new View_Normal(); }
};

}  // namespace vorn

#endif
