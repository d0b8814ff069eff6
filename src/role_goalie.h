#ifndef VORN_SRC_ROLE_GOALIE_H
#define VORN_SRC_ROLE_GOALIE_H

// The goalie's play-on role: catch, clear, chase or keep position.

#include <src/soccer_role.h>

#include <string>

class RoleGoalie : public SoccerRole {
public:
    static const std::string NAME;

    static const std::string& name() { return NAME; }
    static Ptr create();

    /// Catches, kicks or moves; always true.
    bool execute(vorn::PlayerAgent* agent) override;

private:
    void doKick(vorn::PlayerAgent* agent);
    void doMove(vorn::PlayerAgent* agent);
};

#endif
