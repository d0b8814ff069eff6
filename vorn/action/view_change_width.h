#ifndef VORN_ACTION_VIEW_CHANGE_WIDTH_H
#define VORN_ACTION_VIEW_CHANGE_WIDTH_H

#include <vorn/player/view_action.h>
#include <vorn/player/view_mode.h>

namespace vorn {

/// Changes the view width to a given width.
class View_ChangeWidth : public ViewAction {
private:
    const ViewWidth M_width;  //!< the width wanted

public:
    explicit View_ChangeWidth(const ViewWidth& width)
        : M_width(width)
    {
    }

    /// Registers the change and returns the agent's answer.
    bool execute(PlayerAgent* agent) override;
    ViewAction* clone() const override { return new View_ChangeWidth(M_width); }
};

}  // namespace vorn

#endif
