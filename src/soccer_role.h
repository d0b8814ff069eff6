#ifndef VORN_SRC_SOCCER_ROLE_H
#define VORN_SRC_SOCCER_ROLE_H

// The interface of player roles: what a player does in play-on, chosen by the formation.

#include <functional>
#include <memory>

namespace vorn {
class PlayerAgent;
class WorldModel;
}  // namespace vorn

class SoccerRole {
public:
    using Ptr = std::shared_ptr<SoccerRole>;
    /// Makes a new role object of one kind.
    using Creator = std::function<Ptr()>;

    SoccerRole() = default;
    virtual ~SoccerRole() = default;

    SoccerRole(const SoccerRole&) = delete;
    SoccerRole& operator=(const SoccerRole&) = delete;

    /// Decides this cycle.
    virtual bool execute(vorn::PlayerAgent* agent) = 0;

    /// True when the role decides in the world's play mode: play-on only.
    virtual bool acceptExecution(const vorn::WorldModel& world);
};

#endif
