/*
 * Tracks a penalty shoot-out from the referee's play modes. update counts each side's kick setups
 * and goals and records the side of the goal in use. It also derives the current kick taker from
 * the setup count of the side named by the mode. The taker is kept only through the setup, ready
 * and taken modes.
 */
#include <vorn/player/penalty_kick_state.h>

#include <vorn/util/game_mode.h>

namespace vorn {

PenaltyKickState::PenaltyKickState()
    : M_time(0, 0),
      M_onfield_side(NEUTRAL),
      M_current_taker_side(NEUTRAL),
      M_our_taker_counter(0),
      M_their_taker_counter(0),
      M_our_score(0),
      M_their_score(0),
      M_kick_taker_side(NEUTRAL),
      M_kick_taker_unum(-1)
{
}

void PenaltyKickState::update(const GameMode& game_mode, const SideID our_side,
                              const GameTime& current)
{
    const GameMode::Type type = game_mode.type();
    const SideID side = game_mode.side();
    const bool ours = (side == our_side);

    switch (type) {
    case GameMode::PenaltySetup_:
        M_time = current;
        M_current_taker_side = side;
        if (ours) {
            ++M_our_taker_counter;
        } else {
            ++M_their_taker_counter;
        }
        break;
    case GameMode::PenaltyReady_:
    case GameMode::PenaltyTaken_:
        M_time = current;
        break;
    case GameMode::PenaltyScore_:
        if (ours) {
            ++M_our_score;
        } else {
            ++M_their_score;
        }
        break;
    case GameMode::PenaltyOnfield_:
        M_onfield_side = side;
        break;
    default:
        break;
    }

    // Every mode other than setup, ready and taken clears the taker, so between kicks isKickTaker
    // is false for every player.
    const bool taker_mode = (type == GameMode::PenaltySetup_ || type == GameMode::PenaltyReady_
                             || type == GameMode::PenaltyTaken_);
    const int counter = ours ? M_our_taker_counter : M_their_taker_counter;
    if (taker_mode && counter > 0) {
        M_kick_taker_side = side;
        // Takers count down from number 11 and wrap after eleven kicks: counter 1 gives 11,
        // counter 11 gives 1, counter 12 gives 11 again.
        M_kick_taker_unum = 11 - ((counter - 1) % 11);
    } else {
        M_kick_taker_side = NEUTRAL;
        M_kick_taker_unum = -1;
    }
}

}  // namespace vorn
