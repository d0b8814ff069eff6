/*
 * Holds the player's start-up settings: connection target, protocol version, timing thresholds,
 * world-model count thresholds, logging and debug switches. The constructor gives every field its
 * default through setDefaultParam. createParamMap then registers the same fields by address in a
 * ParamMap, each under a long option name and sometimes a one-letter short name. Parsing through
 * that map therefore writes straight into this object. Because the map keeps pointers into the
 * object, the object has to stay alive for as long as the map is used.
 */
#include <vorn/player/player_config.h>

#include <vorn/param/param_map.h>

namespace vorn {

PlayerConfig::PlayerConfig()
{
    // Setting the defaults here means every field already holds a defined value before any
    // ParamMap binding is used to change it.
    setDefaultParam();
}

// The destructor is defined out of line and defaulted; there is no owned resource to release.
PlayerConfig::~PlayerConfig() = default;

// Can be called again later to reset every field it lists back to its default.
void PlayerConfig::setDefaultParam()
{
    M_team_name = DEFAULT_TEAM_NAME;
    M_version = DEFAULT_VERSION;
    M_reconnect_number = DEFAULT_RECONNECT_NUMBER;
    // Literal bools are set here; use_communication and use_fullstate start true, and the other
    // switches start false.
    M_goalie = false;
    M_interval_msec = DEFAULT_INTERVAL_MSEC;
    M_server_wait_seconds = DEFAULT_SERVER_WAIT_SECONDS;
    M_wait_time_thr_synch_view = DEFAULT_WAIT_TIME_THR_SYNCH_VIEW;
    M_wait_time_thr_nosynch_view = DEFAULT_WAIT_TIME_THR_NOSYNCH_VIEW;
    M_normal_view_time_thr = DEFAULT_NORMAL_VIEW_TIME_THR;
    M_rcssserver_host = DEFAULT_HOST;
    M_rcssserver_port = DEFAULT_PORT;
    M_compression = DEFAULT_COMPRESSION;
    M_clang_min = DEFAULT_CLANG_MIN;
    M_clang_max = DEFAULT_CLANG_MAX;
    M_use_communication = true;
    M_hear_opponent_audio = false;
    M_use_fullstate = true;
    M_debug_fullstate = false;
    M_synch_see = false;
    M_self_pos_count_thr = DEFAULT_SELF_POS_COUNT_THR;
    M_self_vel_count_thr = DEFAULT_SELF_VEL_COUNT_THR;
    M_self_face_count_thr = DEFAULT_SELF_FACE_COUNT_THR;
    M_ball_pos_count_thr = DEFAULT_BALL_POS_COUNT_THR;
    M_ball_rpos_count_thr = DEFAULT_BALL_RPOS_COUNT_THR;
    M_ball_vel_count_thr = DEFAULT_BALL_VEL_COUNT_THR;
    M_player_pos_count_thr = DEFAULT_PLAYER_POS_COUNT_THR;
    M_player_vel_count_thr = DEFAULT_PLAYER_VEL_COUNT_THR;
    M_player_face_count_thr = DEFAULT_PLAYER_FACE_COUNT_THR;
    // The position number starts at 0 rather than at a named default constant.
    M_player_number = 0;
    M_config_dir = DEFAULT_CONFIG_DIR;
    M_debug = false;
    M_log_dir = DEFAULT_LOG_DIR;
    M_debug_server_connect = false;
    M_debug_server_logging = false;
    M_debug_server_host = DEFAULT_DEBUG_SERVER_HOST;
    M_debug_server_port = DEFAULT_DEBUG_SERVER_PORT;
    M_offline_logging = false;
    M_offline_log_ext = DEFAULT_OFFLINE_LOG_EXT;
    M_offline_client_number = DEFAULT_OFFLINE_CLIENT_NUMBER;
    M_debug_log_ext = DEFAULT_DEBUG_LOG_EXT;

    // Every topic-specific debug switch starts off, independently of M_debug.
    M_debug_system = false;
    M_debug_sensor = false;
    M_debug_world = false;
    M_debug_action = false;
    M_debug_intercept = false;
    M_debug_kick = false;
    M_debug_hold = false;
    M_debug_dribble = false;
    M_debug_pass = false;
    M_debug_cross = false;
    M_debug_shoot = false;
    M_debug_clear = false;
    M_debug_block = false;
    M_debug_mark = false;
    M_debug_positioning = false;
    M_debug_role = false;
    M_debug_plan = false;
    M_debug_team = false;
    M_debug_communication = false;
    M_debug_analyzer = false;
    M_debug_action_chain = false;
}

// Each entry is a long name, a short name (empty for none), a field address and help text. The
// fields are bound by address, so the ParamMap must not be used after this object is destroyed.
// Some bools go through BoolSwitch (goalie, debug and the debug and logging switches), while
// use_communication, hear_opponent_audio, use_fullstate, debug_fullstate and synch_see are bound
// by plain pointer. The two groups are therefore registered differently, and a new bool should
// follow the group it belongs to.
void PlayerConfig::createParamMap(ParamMap& param_map)
{
    param_map.add()
        ("team_name", "t", &M_team_name, "specifies team name string.")
        ("version", "v", &M_version,
         "specifies the protocol version to communicate with the rcssserver.")
        ("reconnect", "r", &M_reconnect_number,
         "recconect to the rcssserver. This option requres the player's uniform number for "
         "the reconnection.")
        ("goalie", "g", BoolSwitch(&M_goalie), "")
        ("interval_msec", "", &M_interval_msec, "")
        ("server_wait_seconds", "", &M_server_wait_seconds, "")
        ("wait_time_thr_synch_view", "", &M_wait_time_thr_synch_view, "")
        ("wait_time_thr_nosynch_view", "", &M_wait_time_thr_nosynch_view, "")
        ("normal_view_time_thr", "", &M_normal_view_time_thr, "")
        ("host", "h", &M_rcssserver_host, "")
        ("port", "p", &M_rcssserver_port, "")
        ("compression", "", &M_compression, "")
        ("clang_min", "", &M_clang_min, "")
        ("clang_max", "", &M_clang_max, "")
        ("use_communication", "", &M_use_communication, "")
        ("hear_opponent_audio", "", &M_hear_opponent_audio, "")
        ("use_fullstate", "", &M_use_fullstate, "")
        ("debug_fullstate", "", &M_debug_fullstate, "")
        ("synch_see", "", &M_synch_see, "")
        ("self_pos_count_thr", "", &M_self_pos_count_thr, "")
        ("self_vel_count_thr", "", &M_self_vel_count_thr, "")
        ("self_face_count_thr", "", &M_self_face_count_thr, "")
        ("ball_pos_count_thr", "", &M_ball_pos_count_thr, "")
        ("ball_rpos_count_thr", "", &M_ball_rpos_count_thr, "")
        ("ball_vel_count_thr", "", &M_ball_vel_count_thr, "")
        ("player_pos_count_thr", "", &M_player_pos_count_thr, "")
        ("player_vel_count_thr", "", &M_player_vel_count_thr, "")
        ("player_face_count_thr", "", &M_player_face_count_thr, "")
        ("player_number", "n", &M_player_number,
         "specifies the player's position number (not a uniform number).")
        ("config_dir", "", &M_config_dir, "")
        ("debug", "", BoolSwitch(&M_debug), "")
        ("log_dir", "", &M_log_dir, "")
        ("debug_server_connect", "", BoolSwitch(&M_debug_server_connect), "")
        ("debug_server_logging", "", BoolSwitch(&M_debug_server_logging), "")
        ("debug_server_host", "", &M_debug_server_host, "")
        ("debug_server_port", "", &M_debug_server_port, "")
        ("offline_logging", "", BoolSwitch(&M_offline_logging), "")
        ("offline_log_ext", "", &M_offline_log_ext, "")
        ("offline_client_number", "", &M_offline_client_number, "")
        ("debug_log_ext", "", &M_debug_log_ext, "")
        ("debug_system", "", BoolSwitch(&M_debug_system), "")
        ("debug_sensor", "", BoolSwitch(&M_debug_sensor), "")
        ("debug_world", "", BoolSwitch(&M_debug_world), "")
        ("debug_action", "", BoolSwitch(&M_debug_action), "")
        ("debug_intercept", "", BoolSwitch(&M_debug_intercept), "")
        ("debug_kick", "", BoolSwitch(&M_debug_kick), "")
        ("debug_hold", "", BoolSwitch(&M_debug_hold), "")
        ("debug_dribble", "", BoolSwitch(&M_debug_dribble), "")
        ("debug_pass", "", BoolSwitch(&M_debug_pass), "")
        ("debug_cross", "", BoolSwitch(&M_debug_cross), "")
        ("debug_shoot", "", BoolSwitch(&M_debug_shoot), "")
        ("debug_clear", "", BoolSwitch(&M_debug_clear), "")
        ("debug_block", "", BoolSwitch(&M_debug_block), "")
        ("debug_mark", "", BoolSwitch(&M_debug_mark), "")
        ("debug_positioning", "", BoolSwitch(&M_debug_positioning), "")
        ("debug_role", "", BoolSwitch(&M_debug_role), "")
        ("debug_plan", "", BoolSwitch(&M_debug_plan), "")
        ("debug_team", "", BoolSwitch(&M_debug_team), "")
        ("debug_communication", "", BoolSwitch(&M_debug_communication), "")
        ("debug_analyzer", "", BoolSwitch(&M_debug_analyzer), "")
        ("debug_action_chain", "", BoolSwitch(&M_debug_action_chain), "");
}

}  // namespace vorn
