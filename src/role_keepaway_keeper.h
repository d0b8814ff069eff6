#ifndef VORN_SRC_ROLE_KEEPAWAY_KEEPER_H
#define VORN_SRC_ROLE_KEEPAWAY_KEEPER_H

// The keepaway keeper: plays the chain with the ball; without it chases the ball when no
// teammate is clearly faster, else keeps its place.

#include <src/soccer_role.h>

#include <string>

class RoleKeepawayKeeper : public SoccerRole {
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
