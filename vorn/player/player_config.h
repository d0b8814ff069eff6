#ifndef VORN_PLAYER_PLAYER_CONFIG_H
#define VORN_PLAYER_PLAYER_CONFIG_H

// The player's own settings: identity, server connection, decision timing, world-model count
// limits and the debugging and logging switches. createParamMap binds every field to an
// option, so the configuration-file and command-line parsers write the fields directly.

#include <string>

namespace vorn {

class ParamMap;

class PlayerConfig {
public:
    static inline const std::string DEFAULT_TEAM_NAME = "NORVEL_base";
    static constexpr double DEFAULT_VERSION = 14.0;
    static constexpr int DEFAULT_RECONNECT_NUMBER = 0;
    static constexpr int DEFAULT_INTERVAL_MSEC = 10;
    static constexpr int DEFAULT_SERVER_WAIT_SECONDS = 5;
    static constexpr int DEFAULT_WAIT_TIME_THR_SYNCH_VIEW = 79;
    static constexpr int DEFAULT_WAIT_TIME_THR_NOSYNCH_VIEW = 75;
    static constexpr int DEFAULT_NORMAL_VIEW_TIME_THR = 15;
    static inline const std::string DEFAULT_HOST = "localhost";
    static constexpr int DEFAULT_PORT = 6000;
    static constexpr int DEFAULT_COMPRESSION = -1;
    static constexpr int DEFAULT_CLANG_MIN = 7;
    static constexpr int DEFAULT_CLANG_MAX = 8;
    static constexpr int DEFAULT_SELF_POS_COUNT_THR = 20;
    static constexpr int DEFAULT_SELF_VEL_COUNT_THR = 10;
    static constexpr int DEFAULT_SELF_FACE_COUNT_THR = 5;
    static constexpr int DEFAULT_BALL_POS_COUNT_THR = 10;
    static constexpr int DEFAULT_BALL_RPOS_COUNT_THR = 5;
    static constexpr int DEFAULT_BALL_VEL_COUNT_THR = 10;
    static constexpr int DEFAULT_PLAYER_POS_COUNT_THR = 30;
    static constexpr int DEFAULT_PLAYER_VEL_COUNT_THR = 5;
    static constexpr int DEFAULT_PLAYER_FACE_COUNT_THR = 2;
    static inline const std::string DEFAULT_CONFIG_DIR = "./";
    static inline const std::string DEFAULT_LOG_DIR = "/tmp";
    static inline const std::string DEFAULT_DEBUG_SERVER_HOST = "localhost";
    static constexpr int DEFAULT_DEBUG_SERVER_PORT = 6032;
    static inline const std::string DEFAULT_OFFLINE_LOG_EXT = ".ocl";
    static constexpr int DEFAULT_OFFLINE_CLIENT_NUMBER = -1;
    static inline const std::string DEFAULT_DEBUG_LOG_EXT = ".log";

private:
    std::string M_team_name;
    double M_version;
    int M_reconnect_number;
    bool M_goalie;
    int M_interval_msec;
    int M_server_wait_seconds;
    int M_wait_time_thr_synch_view;
    int M_wait_time_thr_nosynch_view;
    int M_normal_view_time_thr;
    std::string M_rcssserver_host;
    int M_rcssserver_port;
    int M_compression;
    int M_clang_min;
    int M_clang_max;
    bool M_use_communication;
    bool M_hear_opponent_audio;
    bool M_use_fullstate;
    bool M_debug_fullstate;
    bool M_synch_see;
    int M_self_pos_count_thr;
    int M_self_vel_count_thr;
    int M_self_face_count_thr;
    int M_ball_pos_count_thr;
    int M_ball_rpos_count_thr;
    int M_ball_vel_count_thr;
    int M_player_pos_count_thr;
    int M_player_vel_count_thr;
    int M_player_face_count_thr;
    int M_player_number;
    std::string M_config_dir;
    bool M_debug;
    std::string M_log_dir;
    bool M_debug_server_connect;
    bool M_debug_server_logging;
    std::string M_debug_server_host;
    int M_debug_server_port;
    bool M_offline_logging;
    std::string M_offline_log_ext;
    int M_offline_client_number;
    std::string M_debug_log_ext;

    // Debug log level switches.
    bool M_debug_system;
    bool M_debug_sensor;
    bool M_debug_world;
    bool M_debug_action;
    bool M_debug_intercept;
    bool M_debug_kick;
    bool M_debug_hold;
    bool M_debug_dribble;
    bool M_debug_pass;
    bool M_debug_cross;
    bool M_debug_shoot;
    bool M_debug_clear;
    bool M_debug_block;
    bool M_debug_mark;
    bool M_debug_positioning;
    bool M_debug_role;
    bool M_debug_plan;
    bool M_debug_team;
    bool M_debug_communication;
    bool M_debug_analyzer;
    bool M_debug_action_chain;

public:
    /// A configuration holding every default.
    PlayerConfig();
    ~PlayerConfig();

    /// Puts every field back to its default.
    void setDefaultParam();

    /// Registers the 61 options, bound to this object's fields, into param_map; the fields
    /// keep their values. Names already taken in param_map are refused by the group.
    void createParamMap(ParamMap& param_map);

    /// Returns the team name sent in the init command.
    const std::string& teamName() const { return M_team_name; }
    /// Returns the protocol version sent in the init command.
    const double& version() const { return M_version; }
    /// Returns the uniform number to reconnect as (0: a new init).
    int reconnectNumber() const { return M_reconnect_number; }
    /// Returns whether the player introduces itself as goalie.
    bool goalie() const { return M_goalie; }
    /// Returns the milliseconds the client waits for a message before a time-out.
    int intervalMSec() const { return M_interval_msec; }
    /// Returns the seconds without a message after which the server is taken for down.
    int serverWaitSeconds() const { return M_server_wait_seconds; }
    /// Returns the milliseconds after sense_body to decide without see (synchronised see).
    int waitTimeThrSynchView() const { return M_wait_time_thr_synch_view; }
    /// Returns the milliseconds after sense_body to decide without see (unsynchronised).
    int waitTimeThrNoSynchView() const { return M_wait_time_thr_nosynch_view; }
    /// Returns the view-timing threshold in milliseconds.
    int normalViewTimeThr() const { return M_normal_view_time_thr; }
    /// Returns the server's host name.
    const std::string& host() const { return M_rcssserver_host; }
    /// Returns the server's UDP port.
    int port() const { return M_rcssserver_port; }
    /// Returns the compression level to ask for (only 1 to 9 are sent).
    int compression() const { return M_compression; }
    /// Returns the lowest coach-language version announced.
    int clangMin() const { return M_clang_min; }
    /// Returns the highest coach-language version announced.
    int clangMax() const { return M_clang_max; }
    /// Returns whether teammate say and hear messages are used.
    bool useCommunication() const { return M_use_communication; }
    /// Returns whether the opponents' messages are to be heard.
    bool hearOpponentAudio() const { return M_hear_opponent_audio; }
    /// Returns whether full-state messages update the world model.
    bool useFullstate() const { return M_use_fullstate; }
    /// Returns whether full-state messages update a comparison world model.
    bool debugFullstate() const { return M_debug_fullstate; }
    /// Returns whether synchronised see timing is asked for.
    bool synchSee() const { return M_synch_see; }
    /// Returns the world-model count limit of the own position.
    int selfPosCountThr() const { return M_self_pos_count_thr; }
    /// Returns the world-model count limit of the own velocity.
    int selfVelCountThr() const { return M_self_vel_count_thr; }
    /// Returns the world-model count limit of the own facing.
    int selfFaceCountThr() const { return M_self_face_count_thr; }
    /// Returns the world-model count limit of the ball position.
    int ballPosCountThr() const { return M_ball_pos_count_thr; }
    /// Returns the world-model count limit of the ball position relative to the player.
    int ballRPosCountThr() const { return M_ball_rpos_count_thr; }
    /// Returns the world-model count limit of the ball velocity.
    int ballVelCountThr() const { return M_ball_vel_count_thr; }
    /// Returns the world-model count limit of other players' positions.
    int playerPosCountThr() const { return M_player_pos_count_thr; }
    /// Returns the world-model count limit of other players' velocities.
    int playerVelCountThr() const { return M_player_vel_count_thr; }
    /// Returns the world-model count limit of other players' facing.
    int playerFaceCountThr() const { return M_player_face_count_thr; }
    /// Returns the player's position number (0 until set from the uniform number).
    int playerNumber() const { return M_player_number; }
    /// Returns the directory of the formation files and the kick table.
    const std::string& configDir() const { return M_config_dir; }
    /// Returns whether the debug log is written.
    bool debug() const { return M_debug; }
    /// Returns the directory of the log files.
    const std::string& logDir() const { return M_log_dir; }
    /// Returns whether debug records go to the debug server.
    bool debugServerConnect() const { return M_debug_server_connect; }
    /// Returns whether debug-server records are written to a file.
    bool debugServerLogging() const { return M_debug_server_logging; }
    /// Returns the debug server's host name.
    const std::string& debugServerHost() const { return M_debug_server_host; }
    /// Returns the debug server's UDP port.
    int debugServerPort() const { return M_debug_server_port; }
    /// Returns whether every received message is logged for replay.
    bool offlineLogging() const { return M_offline_logging; }
    /// Returns the extension of the offline log file.
    const std::string& offlineLogExt() const { return M_offline_log_ext; }
    /// Returns the uniform number whose offline log is replayed (-1: connect instead).
    int offlineClientNumber() const { return M_offline_client_number; }
    /// Returns the extension of the debug log file.
    const std::string& debugLogExt() const { return M_debug_log_ext; }

    /// Returns whether SYSTEM records are logged.
    bool debugSystem() const { return M_debug_system; }
    /// Returns whether SENSOR records are logged.
    bool debugSensor() const { return M_debug_sensor; }
    /// Returns whether WORLD records are logged.
    bool debugWorld() const { return M_debug_world; }
    /// Returns whether ACTION records are logged.
    bool debugAction() const { return M_debug_action; }
    /// Returns whether INTERCEPT records are logged.
    bool debugIntercept() const { return M_debug_intercept; }
    /// Returns whether KICK records are logged.
    bool debugKick() const { return M_debug_kick; }
    /// Returns whether HOLD records are logged.
    bool debugHold() const { return M_debug_hold; }
    /// Returns whether DRIBBLE records are logged.
    bool debugDribble() const { return M_debug_dribble; }
    /// Returns whether PASS records are logged.
    bool debugPass() const { return M_debug_pass; }
    /// Returns whether CROSS records are logged.
    bool debugCross() const { return M_debug_cross; }
    /// Returns whether SHOOT records are logged.
    bool debugShoot() const { return M_debug_shoot; }
    /// Returns whether CLEAR records are logged.
    bool debugClear() const { return M_debug_clear; }
    /// Returns whether BLOCK records are logged.
    bool debugBlock() const { return M_debug_block; }
    /// Returns whether MARK records are logged.
    bool debugMark() const { return M_debug_mark; }
    /// Returns whether POSITIONING records are logged.
    bool debugPositioning() const { return M_debug_positioning; }
    /// Returns whether ROLE records are logged.
    bool debugRole() const { return M_debug_role; }
    /// Returns whether PLAN records are logged.
    bool debugPlan() const { return M_debug_plan; }
    /// Returns whether TEAM records are logged.
    bool debugTeam() const { return M_debug_team; }
    /// Returns whether COMMUNICATION records are logged.
    bool debugCommunication() const { return M_debug_communication; }
    /// Returns whether ANALYZER records are logged.
    bool debugAnalyzer() const { return M_debug_analyzer; }
    /// Returns whether ACTION_CHAIN records are logged.
    bool debugActionChain() const { return M_debug_action_chain; }

    /// Sets the player's position number; any value is stored.
    void setPlayerNumber(const int num) { M_player_number = num; }
};

}  // namespace vorn

#endif
