/*
 * Plays the goalie. It catches when allowed, clears when the ball is kickable, and otherwise
 * either chases the ball or runs the basic goalie move. The role registers itself by NAME so it
 * can be built by name.
 */
#include <src/role_goalie.h>

#include <src/bhv_goalie_basic_move.h>
#include <src/bhv_goalie_chase_ball.h>

#include <vorn/action/body_clear_ball2009.h>
#include <vorn/action/neck_scan_field.h>
#include <vorn/action/neck_turn_to_ball.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/rect_2d.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>
#include <vorn/util/factory.h>

using vorn::ServerParam;
using vorn::Vector2D;

const std::string RoleGoalie::NAME("Goalie");

namespace {
const rcss::RegHolder s_role_reg
    = SoccerRole::creators().autoReg(&RoleGoalie::create, RoleGoalie::NAME);
}

SoccerRole::Ptr RoleGoalie::create()
{
    return std::make_shared<RoleGoalie>();
}

bool RoleGoalie::execute(vorn::PlayerAgent* agent)
{
    // Built once, on the first call, from the server parameters. It is our penalty area shrunk by
    // 1 on every side except the goal line, so no catch is tried right at its edges.
    static const vorn::Rect2D our_penalty(
        Vector2D(-ServerParam::i().pitchHalfLength(),
                 -(ServerParam::i().penaltyAreaHalfWidth() - 1.0)),
        vorn::Size2D(ServerParam::i().penaltyAreaLength() - 1.0,
                     ServerParam::i().penaltyAreaWidth() - 2.0));

    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();

    // Catch only after the catch ban has passed since the last catch, with the ball 0.05 inside
    // the catchable area and inside that rectangle. For example, a last catch at cycle 100 with a
    // ban of 5 allows catching from cycle 106.
    if (wm.time().cycle() > wm.self().catchTime().cycle() + SP.catchBanCycle()
        && wm.ball().distFromSelf() < SP.catchableArea() - 0.05
        && our_penalty.contains(wm.ball().pos())) {
        vorn::dlog.addText(vorn::Logger::ROLE, "role_goalie: catch. ball dist=%.1f, catchable=%.1f",
                           wm.ball().distFromSelf(), SP.catchableArea());
        agent->doCatch();
        agent->setNeckAction(new vorn::Neck_TurnToBall());
    } else if (wm.self().isKickable()) {
        doKick(agent);
    } else {
        doMove(agent);
    }
    return true;
}

void RoleGoalie::doKick(vorn::PlayerAgent* agent)
{
    // The clear is followed by a field scan rather than a neck that tracks the ball.
    vorn::Body_ClearBall2009().execute(agent);
    agent->setNeckAction(new vorn::Neck_ScanField());
}

void RoleGoalie::doMove(vorn::PlayerAgent* agent)
{
    if (Bhv_GoalieChaseBall::is_ball_chase_situation(agent)) {
        Bhv_GoalieChaseBall().execute(agent);
    } else {
        Bhv_GoalieBasicMove().execute(agent);
    }
}
