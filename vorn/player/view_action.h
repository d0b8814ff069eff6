#ifndef VORN_PLAYER_VIEW_ACTION_H
#define VORN_PLAYER_VIEW_ACTION_H

#include <vorn/player/abstract_action.h>

namespace vorn {

class PlayerAgent;

/// A view action: handed to the player agent, which runs it after the cycle's decision.
class ViewAction : public AbstractAction {
private:
    ViewAction(const ViewAction&) = delete;
    ViewAction& operator=(const ViewAction&) = delete;

protected:
    ViewAction() = default;

public:
    ~ViewAction() override = default;

    /// Registers this cycle's commands through agent; true when a command was registered.
    bool execute(PlayerAgent* agent) override = 0;

    /// Returns a new heap object of the same concrete class built with the same parameters
    /// (so it takes a new action id); the caller owns it.
    virtual ViewAction* clone() const = 0;
};

}  // namespace vorn

#endif
