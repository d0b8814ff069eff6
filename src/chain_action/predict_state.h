#ifndef VORN_SRC_CHAIN_ACTION_PREDICT_STATE_H
#define VORN_SRC_CHAIN_ACTION_PREDICT_STATE_H

// The field after a sequence of planned actions: the cycles spent, who of our team holds the
// ball, the ball, our eleven players and our defense line. What the prediction does not change
// (game mode, side, opponents, offside line) is read from the world model of this cycle. A
// derived state shares every player snapshot with its parent but the one it replaces.

#include <src/chain_action/predict_ball_object.h>
#include <src/chain_action/predict_player_object.h>

#include <vorn/common/types.h>
#include <vorn/player/abstract_player_object.h>
#include <vorn/player/player_object.h>

#include <array>
#include <memory>
#include <vector>

namespace vorn {
class GameMode;
class PlayerPredicate;
class WorldModel;
}  // namespace vorn

class PredictState {
public:
    typedef std::shared_ptr<PredictState> Ptr;
    typedef std::shared_ptr<const PredictState> ConstPtr;
    typedef std::array<PredictPlayerObject::ConstPtr, 11> PlayerCont;

    /// Largest position count of a teammate that may hold the ball in the current state.
    static const int VALID_PLAYER_THRESHOLD;

private:
    const vorn::WorldModel* M_world;  //!< this cycle's world model; not owned
    unsigned long M_spend_time;       //!< cycles from now until this state
    int M_ball_holder_unum;           //!< our player with the ball; -1 = nobody
    PredictBallObject M_ball;         //!< the predicted ball
    int M_self_unum;                  //!< the agent's uniform number
    PlayerCont M_our_players;         //!< entry k: uniform number k + 1 (never null)
    double M_our_defense_line_x;      //!< our defense line in this state

public:
    /// The field of the current cycle.
    explicit PredictState(const vorn::WorldModel& wm);

    /// The parent after spend_time more cycles, nothing else changed.
    PredictState(const PredictState& parent, unsigned long spend_time);

    /// The parent after spend_time cycles with the ball moved to ball_pos (at rest); the
    /// holder stays.
    PredictState(const PredictState& parent, unsigned long spend_time,
                 const vorn::Vector2D& ball_pos);

    /// The parent after spend_time cycles with the ball at ball_pos (at rest) held by our
    /// player holder_unum (1..11), whose snapshot moves to the ball.
    PredictState(const PredictState& parent, unsigned long spend_time, int holder_unum,
                 const vorn::Vector2D& ball_pos);

    unsigned long spendTime() const { return M_spend_time; }
    int ballHolderUnum() const { return M_ball_holder_unum; }
    const PredictBallObject& ball() const { return M_ball; }
    int selfUnum() const { return M_self_unum; }
    const PlayerCont& ourPlayers() const { return M_our_players; }
    double ourDefenseLineX() const { return M_our_defense_line_x; }

    /// Returns the snapshot of our player unum (possibly not valid); null after an error line
    /// for a number outside 1..11.
    const PredictPlayerObject* ourPlayer(int unum) const;

    /// Returns the ball holder's snapshot, null when nobody holds the ball.
    const PredictPlayerObject* ballHolder() const;

    /// Returns the agent's snapshot.
    const PredictPlayerObject* self() const;

    /// Returns the larger of the world's offside line and the predicted ball's x.
    double offsideLineX() const;
    /// Returns the world's line of their defending players.
    double theirDefensePlayerLineX() const;

    const vorn::WorldModel& world() const { return *M_world; }
    const vorn::GameMode& gameMode() const;
    vorn::SideID ourSide() const;
    const vorn::PlayerCont& opponents() const;
    const vorn::PlayerPtrCont& opponentsFromSelf() const;

    /// Returns our players (all eleven entries, number order) and then the world's
    /// opponentsFromSelf() that predicate accepts. Takes ownership of predicate; a null one
    /// gives an empty list.
    vorn::AbstractPlayerCont getPlayerCont(const vorn::PlayerPredicate* predicate) const;

    /// Fills players the same way (cleared first), so a caller can reuse its buffer.
    void getPlayerCont(vorn::AbstractPlayerCont& players,
                       const vorn::PlayerPredicate& predicate) const;

private:
    void updateDefenseLine();
};

#endif
