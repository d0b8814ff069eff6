#ifndef VORN_SRC_ROLE_STAND_IN_H
#define VORN_SRC_ROLE_STAND_IN_H

// The role every registered role name creates until the role kinds are built: it walks to
// the player's home position.

#include <src/soccer_role.h>

class RoleStandIn : public SoccerRole {
public:
    static Ptr create();

    /// Walks home; always true.
    bool execute(vorn::PlayerAgent* agent) override;
};

#endif
