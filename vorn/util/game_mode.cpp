/*
 * Tracks the referee's play mode from the words the server sends. parse looks a word up in a table
 * of fixed words, built once into a map; otherwise it reads goal words by prefix and stores their
 * score. update applies the parsed kind and side together with the time, keeping a goalie catch
 * over a free kick announced in the same step. The query methods classify the stored kind: whether
 * the clock stands, the game is over, a shoot-out runs or a given side restarts play.
 * getServerPlayMode maps kind and side to the server's number, and print writes the state as one
 * debug line.
 */
#include <vorn/util/game_mode.h>

#include <vorn/util/text_scan.h>

#include <iterator>
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>

namespace vorn {

namespace {

// One table row: a referee word with the kind and side it stands for.
struct PlayModeWord {
    const char* word;
    GameMode::Type type;
    SideID side;
};

// Every referee word the server sends for a play mode, except the goal words "goal_l_N" and
// "goal_r_N", which carry a score and are read apart.
constexpr PlayModeWord PLAY_MODE_WORDS[] = {
    { "kick_off_l", GameMode::KickOff_, LEFT },
    { "kick_off_r", GameMode::KickOff_, RIGHT },
    { "kick_in_l", GameMode::KickIn_, LEFT },
    { "kick_in_r", GameMode::KickIn_, RIGHT },
    { "free_kick_l", GameMode::FreeKick_, LEFT },
    { "free_kick_r", GameMode::FreeKick_, RIGHT },
    { "corner_kick_l", GameMode::CornerKick_, LEFT },
    { "corner_kick_r", GameMode::CornerKick_, RIGHT },
    { "goal_kick_l", GameMode::GoalKick_, LEFT },
    { "goal_kick_r", GameMode::GoalKick_, RIGHT },
    { "offside_l", GameMode::OffSide_, LEFT },
    { "offside_r", GameMode::OffSide_, RIGHT },
    { "penalty_kick_l", GameMode::PenaltyKick_, LEFT },
    { "penalty_kick_r", GameMode::PenaltyKick_, RIGHT },
    { "foul_charge_l", GameMode::FoulCharge_, LEFT },
    { "foul_charge_r", GameMode::FoulCharge_, RIGHT },
    { "foul_push_l", GameMode::FoulPush_, LEFT },
    { "foul_push_r", GameMode::FoulPush_, RIGHT },
    { "foul_multiple_attack_l", GameMode::FoulMultipleAttacker_, LEFT },
    { "foul_multiple_attack_r", GameMode::FoulMultipleAttacker_, RIGHT },
    { "foul_ballout_l", GameMode::FoulBallOut_, LEFT },
    { "foul_ballout_r", GameMode::FoulBallOut_, RIGHT },
    { "back_pass_l", GameMode::BackPass_, LEFT },
    { "back_pass_r", GameMode::BackPass_, RIGHT },
    { "free_kick_fault_l", GameMode::FreeKickFault_, LEFT },
    { "free_kick_fault_r", GameMode::FreeKickFault_, RIGHT },
    { "catch_fault_l", GameMode::CatchFault_, LEFT },
    { "catch_fault_r", GameMode::CatchFault_, RIGHT },
    { "indirect_free_kick_l", GameMode::IndFreeKick_, LEFT },
    { "indirect_free_kick_r", GameMode::IndFreeKick_, RIGHT },
    { "penalty_setup_l", GameMode::PenaltySetup_, LEFT },
    { "penalty_setup_r", GameMode::PenaltySetup_, RIGHT },
    { "penalty_ready_l", GameMode::PenaltyReady_, LEFT },
    { "penalty_ready_r", GameMode::PenaltyReady_, RIGHT },
    { "penalty_taken_l", GameMode::PenaltyTaken_, LEFT },
    { "penalty_taken_r", GameMode::PenaltyTaken_, RIGHT },
    { "penalty_miss_l", GameMode::PenaltyMiss_, LEFT },
    { "penalty_miss_r", GameMode::PenaltyMiss_, RIGHT },
    { "penalty_score_l", GameMode::PenaltyScore_, LEFT },
    { "penalty_score_r", GameMode::PenaltyScore_, RIGHT },
    { "penalty_onfield_l", GameMode::PenaltyOnfield_, LEFT },
    { "penalty_onfield_r", GameMode::PenaltyOnfield_, RIGHT },
    { "penalty_foul_l", GameMode::PenaltyFoul_, LEFT },
    { "penalty_foul_r", GameMode::PenaltyFoul_, RIGHT },
    { "goalie_catch_ball_l", GameMode::GoalieCatch_, LEFT },
    { "goalie_catch_ball_r", GameMode::GoalieCatch_, RIGHT },

    { "before_kick_off", GameMode::BeforeKickOff, NEUTRAL },
    { "time_over", GameMode::TimeOver, NEUTRAL },
    { "play_on", GameMode::PlayOn, NEUTRAL },
    { "drop_ball", GameMode::PlayOn, NEUTRAL },
    { "first_half_over", GameMode::FirstHalfOver, NEUTRAL },
    { "half_time", GameMode::FirstHalfOver, NEUTRAL },
    { "pause", GameMode::Pause, NEUTRAL },
    { "human_judge", GameMode::Human, NEUTRAL },
    { "time_extended", GameMode::ExtendHalf, NEUTRAL },
    { "time_up_without_a_team", GameMode::TimeOver, NEUTRAL },
    { "time_up", GameMode::TimeOver, NEUTRAL },
    { "penalty_winner_l", GameMode::TimeOver, NEUTRAL },
    { "penalty_winner_r", GameMode::TimeOver, NEUTRAL },
    { "penalty_draw", GameMode::TimeOver, NEUTRAL },

    // a foul word names the offender; the free kick goes to the other side
    { "foul_l", GameMode::FreeKick_, RIGHT },
    { "foul_r", GameMode::FreeKick_, LEFT },
};
// Adding or removing a word without changing PLAY_MODE_WORD_COUNT in the header fails to compile.
// The table holds 46 sided words, 14 neutral words and the 2 foul words.
static_assert(std::size(PLAY_MODE_WORDS) == GameMode::PLAY_MODE_WORD_COUNT,
              "one entry per referee play-mode word");

using PlayModeMap = std::map<std::string, std::pair<GameMode::Type, SideID>, std::less<>>;

// Builds the word map once, on first use, and keeps it for the life of the process.
struct MapHolder {
    PlayModeMap map;

    MapHolder()
    {
        for (const PlayModeWord& w : PLAY_MODE_WORDS) {
            // emplace keeps the first mapping of a repeated word; each word in the table appears
            // once.
            map.emplace(w.word, std::make_pair(w.type, w.side));
        }
    }

    static const PlayModeMap& instance()
    {
        // A function-local static is built on the first call, once even under concurrent first
        // calls, and lives until the process exits.
        static const MapHolder s_holder;
        return s_holder.map;
    }
};

// Six characters each. A word such as "goal_kick_l" does not start with them, and the exact table
// words are looked up before these prefixes anyway.
constexpr std::string_view GOAL_LEFT_PREFIX = "goal_l";
constexpr std::string_view GOAL_RIGHT_PREFIX = "goal_r";

// The score of a goal word starts one character after its six-character prefix.
constexpr std::size_t GOAL_SCORE_POS = 7;

// Reads the score as strtol does, clamped to the 32-bit range; 0 when the word has no digits
// there or ends before the score.
std::int32_t readScore(const std::string& word)
{
    const char* end = nullptr;
    // For "goal_l_3", position 7 holds the '3', so the score is 3; the separator at position 6 is
    // skipped unread.
    return scan::readInt(scan::advance(word.c_str(), GOAL_SCORE_POS), &end);
}

bool startsWith(const std::string& word, std::string_view prefix)
{
    // An empty prefix always matches; a word shorter than the prefix never does.
    return word.size() >= prefix.size() && word.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

GameMode::GameMode()
    : M_time(-1, 0),
      M_type(BeforeKickOff),
      M_side(NEUTRAL),
      M_score_left(0),
      M_score_right(0)
{
}

std::pair<GameMode::Type, SideID> GameMode::parse(const std::string& mode_str)
{
    // The map is built on the first parse of the process; later calls only look up.
    const PlayModeMap& words = MapHolder::instance();
    const PlayModeMap::const_iterator it = words.find(mode_str);
    if (it != words.end()) {
        return it->second;
    }

    if (startsWith(mode_str, GOAL_LEFT_PREFIX)) {
        // Only the scoring side's value changes; the other keeps its last announced score. Because
        // parse is public, a direct call also stores the score.
        M_score_left = readScore(mode_str);
        return std::make_pair(AfterGoal_, LEFT);
    }
    if (startsWith(mode_str, GOAL_RIGHT_PREFIX)) {
        M_score_right = readScore(mode_str);
        return std::make_pair(AfterGoal_, RIGHT);
    }
    // An unknown word, the empty string included, gets MODE_MAX, which update reads as "not
    // recognised".
    return std::make_pair(MODE_MAX, NEUTRAL);
}

bool GameMode::update(const std::string& mode_str, const GameTime& current)
{
    const std::pair<Type, SideID> mode = parse(mode_str);
    // Nothing changes for an unknown word, the time included.
    if (mode.first == MODE_MAX) {
        return false;
    }

    // The server announces a free kick right after a goalie's catch in the same step; the
    // catch is the more telling of the two.
    const bool free_kick_after_catch = (M_type == GoalieCatch_ && mode.first == FreeKick_
                                        && mode.second == M_side && M_time == current);
    // Example: GoalieCatch_ LEFT set at cycle 100, then "free_kick_l" at cycle 100, keeps
    // GoalieCatch_. The same word at cycle 101, or "free_kick_r", replaces it.
    if (!free_kick_after_catch) {
        M_type = mode.first;
        M_side = mode.second;
    }
    // The time advances even when the catch is kept, and true is still returned.
    M_time = current;
    return true;
}

bool GameMode::isServerCycleStoppedMode() const
{
    // Kinds not listed here, such as KickIn_, FreeKick_ or the penalty kinds, return false.
    switch (M_type) {
    case BeforeKickOff:
    case AfterGoal_:
    case OffSide_:
    case FoulCharge_:
    case FoulPush_:
    case BackPass_:
    case FreeKickFault_:
    case CatchFault_:
        return true;
    default:
        return false;
    }
}

bool GameMode::isGameEndMode() const
{
    // TimeOver is the kind the table gives for "time_over", the "time_up" words and the penalty
    // result words.
    return M_type == TimeOver;
}

bool GameMode::isPenaltyKickMode() const
{
    // PenaltyKick_, the in-game penalty kind, is left out, as are the other sided kinds.
    switch (M_type) {
    case PenaltySetup_:
    case PenaltyReady_:
    case PenaltyTaken_:
    case PenaltyMiss_:
    case PenaltyScore_:
    case PenaltyOnfield_:
    case PenaltyFoul_:
        return true;
    default:
        return false;
    }
}

bool GameMode::isTeamsSetPlay(const SideID our_side) const
{
    switch (M_type) {
    // the mode's side is the offender: the other team restarts
    case OffSide_:
    case FoulCharge_:
    case FoulPush_:
    case BackPass_:
    case FreeKickFault_:
    case CatchFault_:
        // Example: "offside_l" with our side RIGHT gives true, since the right team restarts.
        return M_side != our_side;
    // the mode's side restarts
    case KickOff_:
    case KickIn_:
    case FreeKick_:
    case CornerKick_:
    case GoalKick_:
    case IndFreeKick_:
    case GoalieCatch_:
        // Example: "kick_in_l" with our side LEFT gives true; with RIGHT it gives false.
        return M_side == our_side;
    default:
        // AfterGoal_, PenaltyKick_, the shoot-out kinds, FoulMultipleAttacker_ and FoulBallOut_
        // give false for any side.
        return false;
    }
}

PlayMode GameMode::getServerPlayMode() const
{
    // (left, right) numbers of the sided kinds the server numbers
    struct SidedNumber {
        Type type;
        PlayMode left;
        PlayMode right;
    };
    static constexpr SidedNumber SIDED[] = {
        { KickOff_, PM_KickOff_Left, PM_KickOff_Right },
        { KickIn_, PM_KickIn_Left, PM_KickIn_Right },
        { FreeKick_, PM_FreeKick_Left, PM_FreeKick_Right },
        { CornerKick_, PM_CornerKick_Left, PM_CornerKick_Right },
        { GoalKick_, PM_GoalKick_Left, PM_GoalKick_Right },
        { AfterGoal_, PM_AfterGoal_Left, PM_AfterGoal_Right },
        { OffSide_, PM_OffSide_Left, PM_OffSide_Right },
        { PenaltyKick_, PM_PK_Left, PM_PK_Right },
        { FoulCharge_, PM_Foul_Charge_Left, PM_Foul_Charge_Right },
        { FoulPush_, PM_Foul_Push_Left, PM_Foul_Push_Right },
        { FoulMultipleAttacker_, PM_Foul_MultipleAttacker_Left, PM_Foul_MultipleAttacker_Right },
        { FoulBallOut_, PM_Foul_BallOut_Left, PM_Foul_BallOut_Right },
        { BackPass_, PM_Back_Pass_Left, PM_Back_Pass_Right },
        { FreeKickFault_, PM_Free_Kick_Fault_Left, PM_Free_Kick_Fault_Right },
        { CatchFault_, PM_CatchFault_Left, PM_CatchFault_Right },
        { IndFreeKick_, PM_IndFreeKick_Left, PM_IndFreeKick_Right },
        { PenaltySetup_, PM_PenaltySetup_Left, PM_PenaltySetup_Right },
        { PenaltyReady_, PM_PenaltyReady_Left, PM_PenaltyReady_Right },
        { PenaltyTaken_, PM_PenaltyTaken_Left, PM_PenaltyTaken_Right },
        { PenaltyMiss_, PM_PenaltyMiss_Left, PM_PenaltyMiss_Right },
        { PenaltyScore_, PM_PenaltyScore_Left, PM_PenaltyScore_Right },
    };
    static_assert(std::size(SIDED) == 21, "the server numbers 21 sided kinds");

    // Kinds without a side are answered first; a sided kind's number is then found by a linear
    // search of SIDED.
    switch (M_type) {
    case BeforeKickOff:
        return PM_BeforeKickOff;
    case TimeOver:
        return PM_TimeOver;
    case PlayOn:
        return PM_PlayOn;
    case FirstHalfOver:
        return PM_FirstHalfOver;
    case Pause:
        return PM_Pause;
    case Human:
        return PM_Human;
    default:
        break;
    }
    // GoalieCatch_, PenaltyOnfield_, PenaltyFoul_ and ExtendHalf have no row and fall through to
    // PM_MAX.
    for (const SidedNumber& s : SIDED) {
        if (s.type == M_type) {
            return M_side == LEFT ? s.left : s.right;
        }
    }
    return PM_MAX;
}

std::ostream& GameMode::print(std::ostream& os) const
{
    // Debug labels, indexed by kind; the uneven leading blanks are part of the format.
    static constexpr const char* LABELS[] = {
        " before_kick_off",      // BeforeKickOff
        " game_over",            // TimeOver
        " play_on",              // PlayOn
        " kick_off",             // KickOff_
        " kick_in",              // KickIn_
        " free_kick",            // FreeKick_
        " corner_kick",          // CornerKick_
        " goal_kick",            // GoalKick_
        "goal_?",                // AfterGoal_
        " offside",              // OffSide_
        " Unexpected playmode",  // PenaltyKick_
        " half_time",            // FirstHalfOver
        " Unexpected playmode",  // Pause
        " Unexpected playmode",  // Human
        " foul_charge",          // FoulCharge_
        " foul_push",            // FoulPush_
        " Unexpected playmode",  // FoulMultipleAttacker_
        " Unexpected playmode",  // FoulBallOut_
        " back_pass",            // BackPass_
        " free_kick_fault",      // FreeKickFault_
        " catch_fault",          // CatchFault_
        " indirect_free_kick",   // IndFreeKick_
        " penalty_setup_",       // PenaltySetup_
        " penalty_ready",        // PenaltyReady_
        "penalty_taken",         // PenaltyTaken_
        "penalty_miss",          // PenaltyMiss_
        "penalty_score",         // PenaltyScore_
        "penalty_onfield_l",     // PenaltyOnfield_
        "penalty_foul_l",        // PenaltyFoul_
        " goalie_catch",         // GoalieCatch_
        " time_extend",          // ExtendHalf
        " Unexpected playmode",  // MODE_MAX
    };
    // One label for each kind from 0 to MODE_MAX, so an index that passes the range test never
    // reads past the table.
    static_assert(std::size(LABELS) == MODE_MAX + 1, "one label per kind");

    // Prints the cycle and stopped count of the time of the last recognised word.
    os << '[' << M_time.cycle() << ", " << M_time.stopped() << ']';
    // Guards a value outside the enum, which would otherwise index past LABELS.
    if (M_type >= 0 && M_type <= MODE_MAX) {
        os << LABELS[M_type];
    } else {
        os << " Unexpected playmode";
    }

    if (M_side == NEUTRAL) {
        os << " Neutral";
    } else if (M_side > 0) {
        os << " Left";
    } else if (M_side == RIGHT) {
        os << " Right";
    } else {
        os << " Unknown Side";
    }
    // std::endl also flushes the stream.
    return os << std::endl;
}

}  // namespace vorn
