/*
 * Gives the smallest moves for behaviours still to be built. walk_home is the common fallback.
 * play_on, set_play and before_kick_off each choose between kick_to, an intercept, go_to_point or
 * walk_home, and always return true. go_to_point, turn_to_ball and kick_to report whether they
 * issued a command, which lets callers chain fallbacks.
 */
#include <src/bhv_stand_in.h>

#include <src/strategy.h>

#include <vorn/action/body_go_to_point2010.h>
#include <vorn/action/body_intercept2009.h>
#include <vorn/action/body_turn_to_ball.h>
#include <vorn/common/server_param.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

#include <algorithm>
#include <cmath>

using vorn::AngleDeg;
using vorn::Vector2D;

namespace stand_in {

bool go_to_point(vorn::PlayerAgent* agent, const Vector2D& target, const double dist_thr,
                 const double dash_power)
{
    return vorn::Body_GoToPoint2010(target, dist_thr, dash_power, -1.0, 100, true, 15.0)
        .execute(agent);
}

bool turn_to_ball(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    if (!wm.ball().posValid()) {
        return false;
    }
    return vorn::Body_TurnToBall(1).execute(agent);
}

bool walk_home(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const Vector2D home = Strategy::i().getPosition(wm.self().unum());
    const double power = Strategy::get_normal_dash_power(wm);
    // The checks short-circuit. turn_to_ball runs only when go_to_point did nothing, and the turn
    // by 0 runs only when the ball's position is also unknown.
    if (!go_to_point(agent, home, 1.0, power) && !turn_to_ball(agent)) {
        agent->doTurn(AngleDeg(0.0));
    }
    return true;
}

bool play_on(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    if (wm.self().isKickable()) {
        // The centre of their goal line.
        kick_to(agent, Vector2D(SP.pitchHalfLength(), 0.0));
        return true;
    }
    // Ties in reach cycles go to us. For example, self 6 and teammate 6 means we chase; self 11
    // walks home whatever the teammates do.
    const vorn::InterceptTable& table = wm.interceptTable();
    // the ball is near and no teammate seen is faster
    if (!wm.existKickableTeammate() && table.selfReachCycle() <= 10
        && table.selfReachCycle() <= table.teammateReachCycle()) {
        vorn::Body_Intercept2009(true, Vector2D::INVALIDATED).execute(agent);
        return true;
    }
    return walk_home(agent);
}

bool set_play(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    if (!wm.gameMode().isOurSetPlay(wm.ourSide()) || !wm.ball().posValid()) {
        return walk_home(agent);
    }
    // the kicker: nobody of ours is seen nearer to the ball
    const double my_dist = wm.ball().distFromSelf();
    // Only the first listed teammate, the one nearest the ball, is compared; the break stops after
    // it. An empty list makes us the kicker. An equal distance also keeps us as the kicker.
    for (const vorn::PlayerObject* p : wm.teammatesFromBall()) {
        if (p->distFromBall() < my_dist) {
            return walk_home(agent);
        }
        break;
    }
    if (wm.self().isKickable()) {
        kick_to(agent, Vector2D(vorn::ServerParam::i().pitchHalfLength(), 0.0));
        return true;
    }
    // Approaches to within half the kickable area at full power. When already that close, it only
    // turns to the ball.
    if (!go_to_point(agent, wm.ball().pos(), wm.self().playerType().kickableArea() * 0.5,
                     vorn::ServerParam::i().maxPower())) {
        turn_to_ball(agent);
    }
    return true;
}

bool before_kick_off(vorn::PlayerAgent* agent, const Vector2D& home)
{
    const vorn::WorldModel& wm = agent->world();
    // An invalid home skips the move. Within 1 m of home we only turn.
    if (home.isValid() && wm.self().pos().dist(home) > 1.0) {
        agent->doMove(home.x, home.y);
        return true;
    }
    if (!turn_to_ball(agent)) {
        agent->doTurn(AngleDeg(0.0));
    }
    return true;
}

bool kick_to(vorn::PlayerAgent* agent, const Vector2D& target)
{
    const vorn::WorldModel& wm = agent->world();
    if (!wm.self().isKickable()) {
        return false;
    }
    // The kick direction is relative to the body. For example, with the body at 90 degrees and the
    // target straight along +x from the ball, the direction is -90.
    const AngleDeg dir = (target - wm.ball().pos()).th() - wm.self().body();
    return agent->doKick(vorn::ServerParam::i().maxPower(), dir);
}

}  // namespace stand_in
