#ifndef VORN_ACTION_VIEW_WIDE_H
#define VORN_ACTION_VIEW_WIDE_H

#include <vorn/player/view_action.h>

namespace vorn {

/// Changes the view width to wide.
class View_Wide : public ViewAction {
public:
    View_Wide() = default;

    /// Registers the change and returns the agent's answer.
    bool execute(PlayerAgent* agent) override;
    ViewAction* clone() const override { return new View_Wide(); }
};

}  // namespace vorn

#endif
