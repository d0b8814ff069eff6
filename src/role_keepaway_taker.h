#ifndef VORN_SRC_ROLE_KEEPAWAY_TAKER_H
#define VORN_SRC_ROLE_KEEPAWAY_TAKER_H

// The keepaway taker: clears a ball at its feet and chases it otherwise.

#include <src/soccer_role.h>

#include <string>

class RoleKeepawayTaker : public SoccerRole {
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
