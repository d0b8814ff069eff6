#ifndef VORN_SRC_CHAIN_ACTION_BODY_FORCE_SHOOT_H
#define VORN_SRC_CHAIN_ACTION_BODY_FORCE_SHOOT_H

// A shot at the opponent goal whatever the chances: the library's shoot behaviour, else a
// hard kick at the goal centre.

#include <vorn/player/body_action.h>

class Body_ForceShoot : public vorn::BodyAction {
public:
    Body_ForceShoot() = default;

    /// Always true: some kick attempt is made even when every kick reports failure.
    bool execute(vorn::PlayerAgent* agent) override;
};

#endif
