#ifndef VORN_SRC_SOCCER_ROLE_H
#define VORN_SRC_SOCCER_ROLE_H

// The interface of player roles: what a player does in play-on, chosen by the formation.
// Every role unit registers its creator by name in creators() during static initialisation.

#include <vorn/util/factory.h>

#include <functional>
#include <memory>
#include <string>

namespace vorn {
class PlayerAgent;
class WorldModel;
}  // namespace vorn

class SoccerRole {
public:
    using Ptr = std::shared_ptr<SoccerRole>;
    /// Makes a new role object of one kind.
    using Creator = std::function<Ptr()>;
    using Creators = rcss::Factory<Creator, std::string>;

    SoccerRole() = default;
    virtual ~SoccerRole() = default;

    SoccerRole(const SoccerRole&) = delete;
    SoccerRole& operator=(const SoccerRole&) = delete;

    /// Decides this cycle.
    virtual bool execute(vorn::PlayerAgent* agent) = 0;

    /// True when the role decides in the world's play mode: play-on only.
    virtual bool acceptExecution(const vorn::WorldModel& world);

    /// The process-wide registry of role creators by role name.
    static Creators& creators();

    /// A new role of that name from the registry's top creator; empty when it has none.
    static Ptr create(const std::string& name);

protected:
    /// True when the ball is kickable by us and no teammate strictly nearer to it can kick it.
    static bool is_ball_ours(const vorn::WorldModel& world);

    /// Carries out the first action of the planner's best chain; true when it acted. role is
    /// the name that starts the log line.
    static bool do_chain_action(vorn::PlayerAgent* agent, const char* role);
};

#endif
