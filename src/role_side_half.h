#ifndef VORN_SRC_ROLE_SIDE_HALF_H
#define VORN_SRC_ROLE_SIDE_HALF_H

// The side half: plays the chain or the basic offensive kick, otherwise the basic move.

#include <src/soccer_role.h>

#include <string>

class RoleSideHalf : public SoccerRole {
public:
    static const std::string NAME;

    static const std::string& name() { return NAME; }
    static Ptr create();

    /// Kicks when the ball is ours, else moves; always true.
    bool execute(vorn::PlayerAgent* agent) override;

private:
    void doKick(vorn::PlayerAgent* agent);
    void doMove(vorn::PlayerAgent* agent);
};

#endif
