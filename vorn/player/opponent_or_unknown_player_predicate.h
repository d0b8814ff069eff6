#ifndef VORN_PLAYER_OPPONENT_OR_UNKNOWN_PLAYER_PREDICATE_H
#define VORN_PLAYER_OPPONENT_OR_UNKNOWN_PLAYER_PREDICATE_H

#include <vorn/common/types.h>
#include <vorn/player/abstract_player_object.h>
#include <vorn/player/player_predicate.h>
#include <vorn/player/world_model.h>

namespace vorn {

/// Selects every player whose side differs from ours: opponents and players of unknown side.
class OpponentOrUnknownPlayerPredicate : public PlayerPredicate {
private:
    SideID M_our_side;  //!< our team's side

public:
    /// Builds the predicate for our team's side.
    explicit OpponentOrUnknownPlayerPredicate(const SideID our_side)
        : M_our_side(our_side)
    {
    }

    /// Builds the predicate for the side of the world model's team.
    explicit OpponentOrUnknownPlayerPredicate(const WorldModel& world)
        : M_our_side(world.ourSide())
    {
    }

    /// Returns true when the player's side is not ours.
    bool operator()(const AbstractPlayerObject& player) const override
    {
        return player.side() != M_our_side;
    }

    /// Returns a new predicate for the same side, owned by the caller.
    PlayerPredicate* clone() const override
    {
        return new OpponentOrUnknownPlayerPredicate(M_our_side);
    }
};

}  // namespace vorn

#endif
