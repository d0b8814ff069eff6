#ifndef VORN_PLAYER_BODY_ACTION_H
#define VORN_PLAYER_BODY_ACTION_H

#include <vorn/player/abstract_action.h>

namespace vorn {

class PlayerAgent;

/// A body action (turn, dash, kick, tackle, move, catch or a composition of them), executed at once by the code that creates it.
class BodyAction : public AbstractAction {
private:
    BodyAction(const BodyAction&) = delete;
    BodyAction& operator=(const BodyAction&) = delete;

protected:
    BodyAction() = default;

public:
    ~BodyAction() override = default;

    /// Registers this cycle's commands through agent; true when a command was registered.
    bool execute(PlayerAgent* agent) override = 0;
};

}  // namespace vorn

#endif
