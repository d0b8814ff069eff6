#ifndef VORN_FUZZ_WORLD_MODEL_CHECK_H
#define VORN_FUZZ_WORLD_MODEL_CHECK_H

// The check the agent targets run after every message: whatever the world model holds of
// the agent, the ball and the players it owns is finite.

#include "fuzz_support.h"

#include <vorn/player/ball_object.h>
#include <vorn/player/player_object.h>
#include <vorn/player/self_object.h>
#include <vorn/player/world_model.h>

namespace vorn {
namespace fuzz {

//! Stops the run as a finding when a position, velocity or direction of the model is not
//! finite. The lists that own the players are read: the pointer lists are rebuilt only before
//! a decision.
inline void requireFiniteModel(const WorldModel& wm)
{
    const SelfObject& self = wm.self();
    requireFinite(self.pos());
    requireFinite(self.vel());
    requireFinite(self.body().degree());
    requireFinite(self.face().degree());
    const BallObject& ball = wm.ball();
    requireFinite(ball.pos());
    requireFinite(ball.vel());
    requireFinite(ball.rpos());
    for (const PlayerCont* players : { &wm.teammates(), &wm.opponents(), &wm.unknownPlayers() }) {
        for (const PlayerObject& p : *players) {
            requireFinite(p.pos());
            requireFinite(p.vel());
            requireFinite(p.body().degree());
            requireFinite(p.face().degree());
        }
    }
}

}  // namespace fuzz
}  // namespace vorn

#endif
