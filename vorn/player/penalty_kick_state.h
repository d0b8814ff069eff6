#ifndef VORN_PLAYER_PENALTY_KICK_STATE_H
#define VORN_PLAYER_PENALTY_KICK_STATE_H

// Bookkeeping of a penalty shoot-out, fed with the referee's play modes.

#include <vorn/common/game_time.h>
#include <vorn/common/types.h>

namespace vorn {

class GameMode;

/// The shoot-out as the play modes announce it: who takes the current kick, how many kicks
/// each side has set up, the shoot-out score and the side of the goal in use.
class PenaltyKickState {
private:
    GameTime M_time;                //!< time of the last setup, ready or taken mode
    SideID M_onfield_side;          //!< side of the goal at which the shoot-out is played
    SideID M_current_taker_side;    //!< side taking the current kick
    int M_our_taker_counter;        //!< kicks set up by our side so far
    int M_their_taker_counter;      //!< kicks set up by their side so far
    int M_our_score;                //!< our goals in the shoot-out
    int M_their_score;              //!< their goals in the shoot-out
    int M_kick_taker_side;          //!< side of the current kick taker; NEUTRAL when none
    int M_kick_taker_unum;          //!< number of the current kick taker; -1 when none

public:
    /// Builds the state before any shoot-out mode: time (0, 0), sides NEUTRAL, counts 0, no
    /// kick taker.
    PenaltyKickState();

    /// Returns the time of the last setup, ready or taken mode.
    const GameTime& time() const { return M_time; }

    /// Returns the side of the goal at which the shoot-out is played.
    SideID onfieldSide() const { return M_onfield_side; }

    /// Returns the side taking the current kick.
    SideID currentTakerSide() const { return M_current_taker_side; }

    /// Returns the kicks our side has set up so far.
    int ourTakerCounter() const { return M_our_taker_counter; }

    /// Returns the kicks their side has set up so far.
    int theirTakerCounter() const { return M_their_taker_counter; }

    /// Returns our goals in the shoot-out.
    int ourScore() const { return M_our_score; }

    /// Returns their goals in the shoot-out.
    int theirScore() const { return M_their_score; }

    /// Returns true when the stored kick taker has this side and this number.
    bool isKickTaker(const SideID side, const int unum) const
    {
        return M_kick_taker_side == side && M_kick_taker_unum == unum;
    }

    /// Stores a kick taker directly.
    void setKickTaker(const SideID side, const int unum)
    {
        M_kick_taker_side = side;
        M_kick_taker_unum = unum;
    }

    /// Applies a play mode at time current. The n-th kick set up by a side is taken by
    /// number 11 - ((n - 1) mod 11) and stays its taker through the ready and taken modes;
    /// any other mode clears the kick taker.
    void update(const GameMode& game_mode, const SideID our_side, const GameTime& current);
};

}  // namespace vorn

#endif
