#ifndef VORN_PLAYER_PLAYER_AGENT_H
#define VORN_PLAYER_PLAYER_AGENT_H

// The player agent: reads the player's options, connects to the server, dispatches every
// server message to the sensors and the world model, runs one decision per game time and
// sends its commands. The decision layer derives its player from it and implements
// actionImpl.

#include <vorn/common/soccer_agent.h>
#include <vorn/common/types.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/debug_client.h>
#include <vorn/player/periodic_callback.h>
#include <vorn/player/player_config.h>
#include <vorn/player/world_model.h>

#include <memory>
#include <string>
#include <vector>

namespace vorn {

class ArmAction;
class AudioSensor;
class BodySensor;
class FreeformParser;
class FullstateSensor;
class NeckAction;
class SayMessage;
class SayMessageParser;
class SeeState;
class SoccerIntention;
class TimeStamp;
class ViewAction;
class ViewWidth;
class VisualSensor;

class PlayerAgent : public SoccerAgent {
public:
    /// The agent's private state: clock, sensors, see synchronisation, registered actions.
    /// Defined in vorn/player/player_agent_impl.h (for the agent's own source files only).
    class Impl;

private:
    std::unique_ptr<Impl> M_impl;

    PlayerConfig M_config;              //!< the player options
    DebugClient M_debug_client;         //!< the debug-server record of the cycle
    WorldModel M_worldmodel;            //!< the world model used for decisions
    WorldModel M_fullstate_worldmodel;  //!< fed by fullstate only; invalid until the first
    ActionEffector M_effector;          //!< the command registry, bound to this agent

    //! run at the start of each decision
    std::vector<std::shared_ptr<PeriodicCallback>> M_pre_action_callbacks;
    //! run at the end of each decision
    std::vector<std::shared_ptr<PeriodicCallback>> M_post_action_callbacks;

    friend class PlayerAgentTestAccess;  // action tests read the registered actions

    /// True unless a port option's final value was refused by its parser (named in refused)
    /// or lies outside 1 to 65535, or the team name cannot be sent in the init command (then
    /// one error line).
    bool checkServerOptions(const std::vector<std::string>& refused) const;

    /// True unless --debug or --offline_logging would write to a log_dir that is not a
    /// writable folder (then one error line); an empty log_dir is the working directory.
    bool checkLogDir() const;

public:
    /// Builds the private state, the options with their defaults, both world models, the
    /// effector bound to this agent and empty callback lists; the fullstate world model
    /// starts invalid.
    PlayerAgent();

    ~PlayerAgent() override;

    //
    // start-up and end (player_agent.cpp)
    //

    /// Sends "(bye)" if the server is still alive, flushes the debug log, then prints the
    /// finishing line.
    void finalize();

    /// True once the reply to init or reconnect was taken (online, or read from the log).
    bool initReplyReceived() const;

    /// True when the start failed and said why in its own error line: no connection, the
    /// init not sent, or the server's reply to it refused or unusable.
    bool startFailed() const;

protected:
    /// Reads "System options" and "Player options" (a player-config file first, then the
    /// command line, which wins); values the parsers refuse are reported and passed over.
    /// False stops the start-up, with one error line: help, a protocol version outside
    /// [8, 15), a refused or out-of-range port, a team name the init cannot carry, or a
    /// log_dir that --debug or --offline_logging would write to and is not a writable
    /// folder. A derived agent calls this first.
    bool initImpl(CmdLineParser& cmd_parser) override;

    /// Connects to the server and sends init (or reconnect).
    bool handleStart() override;

    /// Opens the offline client log to replay (player_agent_log.cpp).
    bool handleStartOffline() override;

    /// Reads every waiting message and decides when it is time (player_agent_dispatch.cpp).
    void handleMessage() override;

    /// Replays the next line of the offline client log (player_agent_log.cpp).
    void handleMessageOffline() override;

    /// Decides late when the see did not come, or ends the run after a long silence
    /// (player_agent_action.cpp).
    void handleTimeout(int timeout_count, std::int64_t waited_msec) override;
    /// The first timeout after timeout_count at which the agent would decide on its own (in
    /// real time only), else the moment of server_wait_seconds of silence.
    std::int64_t nextTimeoutMSec(int timeout_count, long interval_msec,
                                 const TimeStamp& wait_start) override;

    /// Calls finalize().
    void handleExit() override;

    //
    // hooks for the decision layer
    //

    /// The decision of one cycle.
    virtual void actionImpl() = 0;

    /// Called after the neck, view and arm actions ran; empty by default.
    virtual void communicationImpl() {}

    /// Called at the start of each decision; empty by default.
    virtual void handleActionStart() {}

    /// Called at the end of each decision; empty by default.
    virtual void handleActionEnd() {}

    /// Called after a server_param message was read; empty by default.
    virtual void handleServerParam() {}

    /// Called after a player_param message was read; empty by default.
    virtual void handlePlayerParam() {}

    /// Called after a player_type message was read; empty by default.
    virtual void handlePlayerType() {}

public:
    //
    // accessors
    //

    /// Returns the world model used for decisions.
    const WorldModel& world() const { return M_worldmodel; }
    /// Returns the world model fed by fullstate messages only.
    const WorldModel& fullstateWorld() const { return M_fullstate_worldmodel; }
    /// Returns the player options.
    const PlayerConfig& config() const { return M_config; }
    /// Returns the command effector.
    const ActionEffector& effector() const { return M_effector; }
    /// Returns the debug-server record of the cycle.
    DebugClient& debugClient() { return M_debug_client; }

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
    /// Returns the wall-clock arrival of the last sense_body (zero before the first).
    const TimeStamp& bodyTimeStamp() const;
    /// Returns the wall-clock arrival of the last see (zero before the first).
    const TimeStamp& seeTimeStamp() const;

    //
    // action registry (player_agent_action.cpp)
    //

    /// Registers the neck action of this decision; the agent owns it; null drops it.
    void setNeckAction(NeckAction* act);
    /// Registers the view action; the agent owns it; null drops it.
    void setViewAction(ViewAction* act);
    /// Registers the arm action of this decision; the agent owns it; null drops it.
    void setArmAction(ArmAction* act);
    /// Replaces the kept intention; the agent owns it.
    void setIntention(SoccerIntention* intention);
    /// Runs the kept intention; false without one or when it has finished.
    bool doIntention();

    void addPreActionCallback(const std::shared_ptr<PeriodicCallback>& callback);
    void addPostActionCallback(const std::shared_ptr<PeriodicCallback>& callback);

    //
    // commands (player_agent_action.cpp); each true when the command was registered
    //

    bool doKick(const double& power, const AngleDeg& rel_dir);
    bool doDash(const double& power, const AngleDeg& rel_dir = AngleDeg(0.0));
    bool doTurn(const AngleDeg& moment);
    bool doMove(const double& x, const double& y);
    bool doTackle(const double& power_or_dir, bool foul);
    bool doCatch();
    bool doTurnNeck(const AngleDeg& moment);
    bool doChangeView(const ViewWidth& width);
    bool doPointto(const double& x, const double& y);
    bool doPointtoOff();
    bool doAttentionto(SideID side, int unum);
    bool doAttentiontoOff();

    /// Queues a say message (the effector owns it); destroyed when communication is off.
    void addSayMessage(const SayMessage* message);
    /// Removes the queued say message with that header.
    bool removeSayMessage(char header);

protected:
    void addSayMessageParser(std::shared_ptr<SayMessageParser> parser);
    void removeSayMessageParser(char header);
    void setFreeformParser(std::shared_ptr<FreeformParser> parser);

private:
    //
    // start-up (player_agent.cpp)
    //
    void sendInitCommand();
    /// The reply to init or reconnect.
    void analyzeInit(const char* msg);
    void sendSettingCommands();
    void sendByeCommand();

    //
    // dispatch (player_agent_dispatch.cpp)
    //
    /// Hands one server message to its handler by its head.
    void parse(const char* msg);

    // Decision and logging (player_agent_action.cpp, player_agent_log.cpp)

    /// One decision.
    void action();

    // End of decision and logging
};

}  // namespace vorn

#endif
