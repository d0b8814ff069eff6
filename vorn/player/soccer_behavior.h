#ifndef VORN_PLAYER_SOCCER_BEHAVIOR_H
#define VORN_PLAYER_SOCCER_BEHAVIOR_H

#include <vorn/player/abstract_action.h>

namespace vorn {

class PlayerAgent;

/// A behaviour: a composite that runs other actions, executed at once by the code that creates it.
class SoccerBehavior : public AbstractAction {
private:
    SoccerBehavior(const SoccerBehavior&) = delete;
    SoccerBehavior& operator=(const SoccerBehavior&) = delete;

protected:
    SoccerBehavior() = default;

public:
    ~SoccerBehavior() override = default;

    /// Registers this cycle's commands through agent; true when a command was registered.
    bool execute(PlayerAgent* agent) override = 0;
};

}  // namespace vorn

#endif
