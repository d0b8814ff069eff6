#ifndef VORN_UTIL_GAME_MODE_H
#define VORN_UTIL_GAME_MODE_H

// The referee's play mode: kind, side, time of the last change and both scores, built from
// the referee's play-mode words. Reads only the word and the game time it is given.

#include <vorn/common/game_time.h>
#include <vorn/common/types.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

namespace vorn {

/// The server's own numbering of play modes.
enum PlayMode {
    PM_Null = 0,
    PM_BeforeKickOff,
    PM_TimeOver,
    PM_PlayOn,
    PM_KickOff_Left,
    PM_KickOff_Right,
    PM_KickIn_Left,
    PM_KickIn_Right,
    PM_FreeKick_Left,
    PM_FreeKick_Right,
    PM_CornerKick_Left,
    PM_CornerKick_Right,
    PM_GoalKick_Left,
    PM_GoalKick_Right,
    PM_AfterGoal_Left,
    PM_AfterGoal_Right,
    PM_Drop_Ball,
    PM_OffSide_Left,
    PM_OffSide_Right,
    PM_PK_Left,
    PM_PK_Right,
    PM_FirstHalfOver,
    PM_Pause,
    PM_Human,
    PM_Foul_Charge_Left,
    PM_Foul_Charge_Right,
    PM_Foul_Push_Left,
    PM_Foul_Push_Right,
    PM_Foul_MultipleAttacker_Left,
    PM_Foul_MultipleAttacker_Right,
    PM_Foul_BallOut_Left,
    PM_Foul_BallOut_Right,
    PM_Back_Pass_Left,
    PM_Back_Pass_Right,
    PM_Free_Kick_Fault_Left,
    PM_Free_Kick_Fault_Right,
    PM_CatchFault_Left,
    PM_CatchFault_Right,
    PM_IndFreeKick_Left,
    PM_IndFreeKick_Right,
    PM_PenaltySetup_Left,
    PM_PenaltySetup_Right,
    PM_PenaltyReady_Left,
    PM_PenaltyReady_Right,
    PM_PenaltyTaken_Left,
    PM_PenaltyTaken_Right,
    PM_PenaltyMiss_Left,
    PM_PenaltyMiss_Right,
    PM_PenaltyScore_Left,
    PM_PenaltyScore_Right,
    PM_MAX
};
static_assert(PM_MAX == 50, "the server numbers 50 play modes");

/// The current play mode as announced by the referee.
class GameMode {
public:
    /// Play-mode kinds; a name ending in '_' always comes with the side it concerns.
    enum Type {
        BeforeKickOff,
        TimeOver,
        PlayOn,
        KickOff_,
        KickIn_,
        FreeKick_,
        CornerKick_,
        GoalKick_,
        AfterGoal_,
        OffSide_,
        PenaltyKick_,
        FirstHalfOver,
        Pause,
        Human,
        FoulCharge_,
        FoulPush_,
        FoulMultipleAttacker_,
        FoulBallOut_,
        BackPass_,
        FreeKickFault_,
        CatchFault_,
        IndFreeKick_,
        PenaltySetup_,
        PenaltyReady_,
        PenaltyTaken_,
        PenaltyMiss_,
        PenaltyScore_,
        PenaltyOnfield_,
        PenaltyFoul_,
        GoalieCatch_,
        ExtendHalf,
        MODE_MAX
    };
    static_assert(GoalieCatch_ == 29 && MODE_MAX == 31, "play-mode kinds are numbered 0..31");

    /// Number of entries of the referee word table (goal words are handled apart).
    static constexpr int PLAY_MODE_WORD_COUNT = 62;

private:
    GameTime M_time;        //!< when the last recognised word arrived
    Type M_type;            //!< current kind
    SideID M_side;          //!< side the current kind belongs to
    std::int32_t M_score_left;   //!< left team's score as last announced
    std::int32_t M_score_right;  //!< right team's score as last announced

public:
    /// Builds the state before any word: time (-1, 0), BeforeKickOff, NEUTRAL, 0:0.
    GameMode();

    /// Takes one referee word at the given time; true when it was recognised and the state
    /// changed, false (nothing changed) for an unknown word or an empty one.
    bool update(const std::string& mode_str, const GameTime& current);

    /// Returns the (kind, side) of a word, (MODE_MAX, NEUTRAL) when unknown; a goal word also
    /// stores its score (0 when the word carries no digits or stops after "goal_l"/"goal_r";
    /// clamped to the 32-bit range).
    std::pair<Type, SideID> parse(const std::string& mode_str);

    /// Returns the time of the last recognised word ((-1, 0) before any).
    const GameTime& time() const { return M_time; }

    /// Returns the current kind.
    Type type() const { return M_type; }

    /// Returns the side of the current kind (NEUTRAL for kinds without a side).
    SideID side() const { return M_side; }

    /// Returns the left team's score as last announced (0 before any goal word).
    std::int32_t scoreLeft() const { return M_score_left; }

    /// Returns the right team's score as last announced (0 before any goal word).
    std::int32_t scoreRight() const { return M_score_right; }

    /// Returns true while the server's clock stands still in this mode.
    bool isServerCycleStoppedMode() const;

    /// Returns true when the game is over.
    bool isGameEndMode() const;

    /// Returns true during a penalty shoot-out (set-up to foul; not a plain penalty kick).
    bool isPenaltyKickMode() const;

    /// Returns true when the given side restarts play in this mode; false for every kind
    /// that is no set play and for every side in such a kind.
    bool isTeamsSetPlay(const SideID our_side) const;

    /// Returns isTeamsSetPlay(our_side); the caller passes its own team's side.
    bool isOurSetPlay(const SideID our_side) const { return isTeamsSetPlay(our_side); }

    /// Returns the server's number of this mode; a sided kind with side NEUTRAL gives the
    /// right team's number, and kinds the server has no number for give PM_MAX.
    PlayMode getServerPlayMode() const;

    /// Writes "[cycle, stopped]", the kind's label and the side's word as one line; returns os.
    std::ostream& print(std::ostream& os) const;
};

}  // namespace vorn

#endif
