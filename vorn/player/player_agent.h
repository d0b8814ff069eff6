#ifndef VORN_PLAYER_PLAYER_AGENT_H
#define VORN_PLAYER_PLAYER_AGENT_H

// The player agent: owns the player's options, its world models, the command effector, the
// parsed sensor records and the see-synchronisation state, and offers them read-only.
//
// Only the agent's state and its readers exist so far. Connecting to the server, the
// dispatch of server messages and the decision cycle are not built yet: the client hooks
// inherited from SoccerAgent are still pure, so the class cannot be instantiated as it
// stands.

#include <vorn/common/soccer_agent.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/player_config.h>
#include <vorn/player/world_model.h>

#include <memory>

namespace vorn {

class AudioSensor;
class BodySensor;
class FullstateSensor;
class SeeState;
class VisualSensor;

class PlayerAgent : public SoccerAgent {
public:
    /// The agent's private state: sensor records and see synchronisation.
    class Impl;

private:
    std::unique_ptr<Impl> M_impl;

    PlayerConfig M_config;              //!< the player options
    WorldModel M_worldmodel;            //!< the world model used for decisions
    WorldModel M_fullstate_worldmodel;  //!< fed by fullstate only; invalid until the first
    ActionEffector M_effector;          //!< the command registry, bound to this agent

public:
    /// Builds the private state, the options with their defaults, both world models and the
    /// effector bound to this agent; the fullstate world model starts invalid.
    PlayerAgent();

    ~PlayerAgent() override;

    /// Returns the world model used for decisions.
    const WorldModel& world() const { return M_worldmodel; }
    /// Returns the world model fed by fullstate messages only.
    const WorldModel& fullstateWorld() const { return M_fullstate_worldmodel; }
    /// Returns the player options.
    const PlayerConfig& config() const { return M_config; }
    /// Returns the command effector.
    const ActionEffector& effector() const { return M_effector; }

    /// Returns the last sense_body record.
    const BodySensor& bodySensor() const;
    /// Returns the last see record.
    const VisualSensor& visualSensor() const;
    /// Returns the hear parser.
    const AudioSensor& audioSensor() const;
    /// Returns the last fullstate record.
    const FullstateSensor& fullstateSensor() const;
    /// Returns the see-synchronisation state.
    const SeeState& seeState() const;
};

}  // namespace vorn

#endif
