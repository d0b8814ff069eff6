#ifndef VORN_SRC_ROLE_STAND_IN_H
#define VORN_SRC_ROLE_STAND_IN_H

// The role every registered role name creates until the role kinds are built: it kicks a
// ball at its feet towards the opponents' goal, chases the ball when it is the fastest of the
// team, and otherwise walks to its home position.

#include <src/soccer_role.h>

class RoleStandIn : public SoccerRole {
public:
    static Ptr create();

    /// Kicks, chases or walks home; always true.
    bool execute(vorn::PlayerAgent* agent) override;
};

#endif
