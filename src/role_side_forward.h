#ifndef VORN_SRC_ROLE_SIDE_FORWARD_H
#define VORN_SRC_ROLE_SIDE_FORWARD_H

// The side forward: tries the basic offensive kick before and after the chain, otherwise
// the basic move.

#include <src/soccer_role.h>

#include <string>

class RoleSideForward : public SoccerRole {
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
