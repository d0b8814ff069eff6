#ifndef VORN_SRC_ROLE_SIDE_BACK_H
#define VORN_SRC_ROLE_SIDE_BACK_H

// The side back: plays the chain or the basic offensive kick with the ball, otherwise
// defends by the ball area.

#include <src/soccer_role.h>

#include <string>

class RoleSideBack : public SoccerRole {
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
