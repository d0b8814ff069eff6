#ifndef VORN_ACTION_INTERNAL_NECK_TARGET_H
#define VORN_ACTION_INTERNAL_NECK_TARGET_H

// Small helpers shared by the neck actions: every one of them reasons about the state the
// agent will have after the commands already registered in this cycle.

#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/abstract_player_object.h>
#include <vorn/player/player_agent.h>

namespace vorn {
namespace neck_target {

/// Returns the neck moment that turns the face to the global direction target next cycle:
/// normalise(normalise(target - next body) - current neck).
inline AngleDeg moment_to(const PlayerAgent* agent, const AngleDeg& target)
{
    const AngleDeg rel = target - agent->effector().queuedNextSelfBody();
    return rel - agent->world().self().neck();
}

/// Registers the turn_neck that faces the global direction target next cycle.
inline bool turn_to(PlayerAgent* agent, const AngleDeg& target)
{
    return agent->doTurnNeck(moment_to(agent, target));
}

/// Returns the position of another player next cycle: position plus velocity.
inline Vector2D next_pos(const AbstractPlayerObject& p)
{
    return p.pos() + p.vel();
}

}  // namespace neck_target
}  // namespace vorn

#endif
