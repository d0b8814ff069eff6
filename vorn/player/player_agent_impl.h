#ifndef VORN_PLAYER_PLAYER_AGENT_IMPL_H
#define VORN_PLAYER_PLAYER_AGENT_IMPL_H

// The player agent's private state, shared by the agent's own source files only
// (player_agent.cpp, player_agent_dispatch.cpp, player_agent_action.cpp, player_agent_log.cpp).

#include <vorn/common/game_time.h>
#include <vorn/player/arm_action.h>
#include <vorn/player/audio_sensor.h>
#include <vorn/player/body_sensor.h>
#include <vorn/player/fullstate_sensor.h>
#include <vorn/player/neck_action.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/see_state.h>
#include <vorn/player/soccer_intention.h>
#include <vorn/player/view_action.h>
#include <vorn/player/visual_sensor.h>
#include <vorn/time/time_stamp.h>
#include <vorn/util/game_mode.h>

#include <memory>
#include <ostream>
#include <string>

namespace vorn {

class PlayerAgent::Impl {
public:
    PlayerAgent& agent_;  //!< back reference

    bool think_received_;        //!< a "(think)" arrived and was not yet answered
    bool init_reply_received_;   //!< the reply to init or reconnect was taken
    bool start_failed_;          //!< the start failed and said why
    bool server_cycle_stopped_;  //!< the current play mode stops the server's clock

    GameTime last_decision_time_;  //!< game time of the last decision
    GameTime current_time_;        //!< the agent's cycle clock

    int clang_min_;  //!< coach-language versions the server confirmed
    int clang_max_;

    GameMode game_mode_;  //!< the referee's play mode as last heard

    BodySensor body_;            //!< last sense_body
    VisualSensor visual_;        //!< last see
    AudioSensor audio_;          //!< hear parser and its say-message parsers
    FullstateSensor fullstate_;  //!< last fullstate

    TimeStamp body_time_stamp_;  //!< arrival of the last sense_body
    TimeStamp see_time_stamp_;   //!< arrival of the last see

    SeeState see_state_;  //!< see-synchronisation state

    std::shared_ptr<ArmAction> arm_action_;    //!< registered for the current decision
    std::shared_ptr<NeckAction> neck_action_;  //!< registered for the current decision
    std::shared_ptr<ViewAction> view_action_;  //!< may outlive a decision while unsynchronised
    std::shared_ptr<SoccerIntention> intention_;  //!< the kept intention

    explicit Impl(PlayerAgent& agent);

    //
    // clock and dispatch (player_agent_dispatch.cpp)
    //

    /// Reads the cycle of a timed message and advances the clock; false on a parse error.
    bool analyzeCycle(const char* msg, bool by_sense_body);
    void updateCurrentTime(const long& new_cycle, bool by_sense_body);
    /// Recomputes whether the play mode stops the server's clock.
    void updateServerStatus();

    void analyzeSee(const char* msg);
    void analyzeSenseBody(const char* msg);
    void analyzeHear(const char* msg);
    void analyzeHearPlayer(const char* msg);
    void analyzeHearOurCoach(const char* msg);
    void analyzeHearOpponentCoach(const char* msg);
    void analyzeHearTrainer(const char* msg);
    void analyzeHearReferee(const char* msg);
    void analyzeFullstate(const char* msg);
    void analyzePlayerType(const char* msg);
    void analyzePlayerParam(const char* msg);
    void analyzeServerParam(const char* msg);
    void analyzeChangePlayerType(const char* msg);
    void analyzeScore(const char* msg);
    void analyzeOK(const char* msg);
    void analyzeError(const char* msg);
    void analyzeWarning(const char* msg);

    // Decision and logging (player_agent_action.cpp, player_agent_log.cpp)

    bool isDecisionTiming(const long& msec_from_sense, int timeout_count);
    /// The first timeout after timeout_count (timeout k comes k * interval_msec after
    /// wait_start) at which isDecisionTiming holds, 0 when none will without a message.
    int firstDecisionTimeout(int timeout_count, long interval_msec,
                             const TimeStamp& wait_start) const;
    void adjustSeeSynchNormalMode();
    void adjustSeeSynchSynchMode();
    void doArmAction();
    void doViewAction();
    void doNeckAction();

    /// Opens the debug outputs once the uniform number is known.
    void initDebug();
    bool openDebugLog();
    void setDebugFlags();
    bool openOfflineLog();
    void printDebug();

    /// Returns the server's slow_down_factor, at least 1.
    static int slowDownFactor();
    /// Writes the player prefix with the given time.
    std::ostream& printPrefix(std::ostream& os, const GameTime& t) const;
    /// Sends a view change of the see synchronisation at once, as its own message.
    void sendViewChange(const ViewWidth::Type width, const ViewQuality::Type quality,
                        const char* note);
    /// True, with the console line and the record, while a tackle or a foul freezes the agent.
    bool refuseInTacklePeriod(const char* record);
    /// Returns log_dir, "/" unless it is empty or ends with one, team_name, "-", number, ext.
    static std::string logFilePath(const std::string& dir, const std::string& team_name,
                                   const int number, const std::string& ext);

    // End of decision and logging
};

}  // namespace vorn

#endif
