/*
 * Builds predicted states. The root state is taken from the world model: the ball, a ball holder,
 * and snapshots of our eleven players. Each derived state copies its parent, shares the parent's
 * snapshot pointers, adds its spend time, and may move the ball and replace the holder's snapshot.
 * The defense line is recomputed whenever the ball moves, and the remaining queries read this
 * cycle's world model.
 */
#include <src/chain_action/predict_state.h>

#include <vorn/player/player_predicate.h>
#include <vorn/player/world_model.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <utility>

// This value is passed to getTeammateNearestToBall() as the limit on a teammate's position count.
const int PredictState::VALID_PLAYER_THRESHOLD = 8;

namespace {

// The snapshot of our player unum in wm: the agent's own for self_unum, an empty one for a
// player the world does not know.
PredictPlayerObject snapshot_of(const vorn::WorldModel& wm, int self_unum, int unum)
{
    // For an unknown number this returns a snapshot that is not valid, so no entry of the player
    // array is ever null.
    const vorn::AbstractPlayerObject* p = (unum == self_unum) ? &wm.self() : wm.ourPlayer(unum);
    return p ? PredictPlayerObject(*p) : PredictPlayerObject();
}

// Our eleven snapshots of the current cycle, in number order, built in place in one allocation.
struct OurPlayerBlock {
    // Entry k holds the snapshot of uniform number k + 1.
    std::array<PredictPlayerObject, 11> players;

    OurPlayerBlock(const vorn::WorldModel& wm, int self_unum)
        : OurPlayerBlock(wm, self_unum, std::make_index_sequence<11>())
    {
    }

private:
    // The index sequence expands to snapshot_of() for indices 0..10 plus one, i.e. numbers 1..11,
    // inside the array's initializer.
    template <std::size_t... I>
    OurPlayerBlock(const vorn::WorldModel& wm, int self_unum, std::index_sequence<I...>)
        : players{ { snapshot_of(wm, self_unum, static_cast<int>(I) + 1)... } }
    {
    }
};

}  // namespace

PredictState::PredictState(const vorn::WorldModel& wm)
    : M_world(&wm),
      M_spend_time(0),
      M_ball_holder_unum(wm.self().unum()),
      M_self_unum(wm.self().unum())
{
    const vorn::Vector2D& ball_pos = wm.ball().pos();
    M_ball.assign(ball_pos, wm.ball().vel());

    // The holder defaults to the agent. A teammate takes over only if it is strictly nearer the
    // ball. Example: a teammate at 1.0 m and the agent at 2.0 m makes the teammate the holder; at
    // equal distances the agent keeps it.
    const vorn::PlayerObject* mate = wm.getTeammateNearestToBall(VALID_PLAYER_THRESHOLD, true);
    if (mate && mate->pos().dist2(ball_pos) < wm.self().pos().dist2(ball_pos)) {
        M_ball_holder_unum = mate->unum();
    }

    // The eleven snapshots live in one block; each entry shares its ownership.
    const std::shared_ptr<const OurPlayerBlock> block =
        std::make_shared<OurPlayerBlock>(wm, M_self_unum);
    for (size_t i = 0; i < M_our_players.size(); ++i) {
        // Aliasing constructor: each pointer owns the whole block but points at one entry, and the
        // block is freed when the last of the eleven is released.
        M_our_players[i] = PredictPlayerObject::ConstPtr(block, &block->players[i]);
    }
    updateDefenseLine();
}

PredictState::PredictState(const PredictState& parent, unsigned long spend_time)
    : PredictState(parent)
{
    // Spend times accumulate along the chain; example: a parent at 3 cycles plus 2 gives 5. The
    // ball is unchanged, so the copied defense line is still correct.
    M_spend_time = parent.M_spend_time + spend_time;
}

PredictState::PredictState(const PredictState& parent, unsigned long spend_time,
                           const vorn::Vector2D& ball_pos)
    : PredictState(parent)
{
    M_spend_time = parent.M_spend_time + spend_time;
    // A moved ball is assumed at rest at its new position.
    M_ball.assign(ball_pos, vorn::Vector2D(0.0, 0.0));
    updateDefenseLine();
}

PredictState::PredictState(const PredictState& parent, unsigned long spend_time,
                           int holder_unum, const vorn::Vector2D& ball_pos)
    : PredictState(parent)
{
    M_spend_time = parent.M_spend_time + spend_time;
    M_ball_holder_unum = holder_unum;
    M_ball.assign(ball_pos, vorn::Vector2D(0.0, 0.0));
    // The holder's snapshot is looked up in the parent. A number outside 1..11 gets null with an
    // error line, so no snapshot is replaced, though the holder number is still stored.
    const PredictPlayerObject* holder = parent.ourPlayer(holder_unum);
    if (holder) {
        // Only this entry gets a new snapshot; the other ten pointers stay shared with the parent.
        M_our_players[holder_unum - 1] = std::make_shared<PredictPlayerObject>(*holder, ball_pos);
    }
    updateDefenseLine();
}

void PredictState::updateDefenseLine()
{
    // The line is the deeper of the world's defense line and the ball's x. Example: world -20 and
    // ball -25 give -25.
    M_our_defense_line_x = std::min(M_world->ourDefenseLineX(), M_ball.pos().x);
}

const PredictPlayerObject* PredictState::ourPlayer(int unum) const
{
    if (unum < 1 || 11 < unum) {
        std::cerr << "internal error: " << __FILE__ << ':' << __LINE__ << ": invalid unum "
                  << unum << std::endl;
        return nullptr;
    }
    return M_our_players[unum - 1].get();
}

const PredictPlayerObject* PredictState::ballHolder() const
{
    if (M_ball_holder_unum == -1) {
        return nullptr;
    }
    return ourPlayer(M_ball_holder_unum);
}

const PredictPlayerObject* PredictState::self() const
{
    if (M_self_unum < 1 || 11 < M_self_unum) {
        std::cerr << "internal error: " << __FILE__ << ':' << __LINE__ << ": invalid self unum "
                  << M_self_unum << std::endl;
        // An invalid self number falls back to entry 0 (number 1) rather than returning null.
        return M_our_players[0].get();
    }
    return M_our_players[M_self_unum - 1].get();
}

double PredictState::offsideLineX() const
{
    // The offside line never lies behind the predicted ball.
    return std::max(M_world->offsideLineX(), M_ball.pos().x);
}

double PredictState::theirDefensePlayerLineX() const
{
    return M_world->theirDefensePlayerLineX();
}

const vorn::GameMode& PredictState::gameMode() const
{
    return M_world->gameMode();
}

vorn::SideID PredictState::ourSide() const
{
    return M_world->ourSide();
}

const vorn::PlayerCont& PredictState::opponents() const
{
    return M_world->opponents();
}

const vorn::PlayerPtrCont& PredictState::opponentsFromSelf() const
{
    return M_world->opponentsFromSelf();
}

vorn::AbstractPlayerCont PredictState::getPlayerCont(const vorn::PlayerPredicate* predicate) const
{
    // Taking the predicate into a unique_ptr deletes it on every path, including when it is
    // rejected or null.
    const std::unique_ptr<const vorn::PlayerPredicate> owned(predicate);
    vorn::AbstractPlayerCont players;
    if (owned) {
        getPlayerCont(players, *owned);
    }
    return players;
}

void PredictState::getPlayerCont(vorn::AbstractPlayerCont& players,
                                 const vorn::PlayerPredicate& predicate) const
{
    const vorn::PlayerPtrCont& opponents = M_world->opponentsFromSelf();
    players.clear();
    players.reserve(M_our_players.size() + opponents.size());
    // Our players come from the snapshots, so a moved holder is tested at its predicted position.
    // Opponents are the world model's own objects, unchanged.
    for (const PredictPlayerObject::ConstPtr& p : M_our_players) {
        if (predicate(*p)) {
            players.push_back(p.get());
        }
    }
    for (const vorn::PlayerObject* p : opponents) {
        if (predicate(*p)) {
            players.push_back(p);
        }
    }
}
