#include <src/bhv_custom_before_kick_off.h>

#include <vorn/action/bhv_scan_field.h>
#include <vorn/action/neck_turn_to_relative.h>
#include <vorn/common/server_param.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

using vorn::GameMode;
using vorn::ServerParam;
using vorn::Vector2D;

vorn::SideID Bhv_CustomBeforeKickOff::kick_off_side(const vorn::WorldModel& wm)
{
    if (wm.gameMode().type() == GameMode::AfterGoal_) {
        if (wm.gameMode().side() != wm.ourSide()) {
            return wm.ourSide();
        }
        return wm.ourSide() == vorn::LEFT ? vorn::RIGHT : vorn::LEFT;
    }

    return kick_off_side_at(wm.time().cycle());
}

vorn::SideID Bhv_CustomBeforeKickOff::kick_off_side_at(const long cycle_now)
{
    const ServerParam& SP = ServerParam::i();
    if (SP.halfTime() <= 0) {
        return vorn::LEFT;
    }

    // Cycle counts in 64 bits: half_time is read from the server and may be large.
    const long long half = static_cast<long long>(SP.halfTime()) * 10;
    const long long extra = static_cast<long long>(SP.extraHalfTime()) * 10;
    const long long normal_end = static_cast<long long>(SP.nrNormalHalfs()) * half;
    const long long extra_end = normal_end + static_cast<long long>(SP.nrExtraHalfs()) * extra;
    const long long cycle = cycle_now;

    long long n = 0;
    if (cycle <= normal_end) {
        n = (cycle / half) % 2;
    } else if (cycle <= extra_end && extra > 0) {
        n = ((cycle - normal_end) / extra) % 2;
    }
    return n == 0 ? vorn::LEFT : vorn::RIGHT;
}

bool Bhv_CustomBeforeKickOff::execute(vorn::PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();

    if (wm.time().cycle() == 0 && wm.time().stopped() <= 4) {
        agent->doTurn(0.0);
        agent->setNeckAction(new vorn::Neck_TurnToRelative(0.0));
        return false;
    }

    if (wm.gameMode().type() == GameMode::AfterGoal_ && wm.self().vel().r() > 0.05) {
        agent->doTurn(180.0);
        agent->setNeckAction(new vorn::Neck_TurnToRelative(0.0));
        return true;
    }

    const vorn::SideID kickoff_side = kick_off_side(wm);

    // Only a point on or beyond the halfway line is pulled back. The server still places a
    // player asking for an x between minus its size and 0, with a warning.
    if (SP.kickoffOffside() && M_move_point.x >= 0.0) {
        M_move_point.x = -0.001;
    }

    const double circle_r = SP.centerCircleR();
    if (kickoff_side != wm.ourSide() && M_move_point.r() < circle_r + 0.1) {
        if (M_move_point.r() > 1.0e-9) {
            M_move_point.setLength(circle_r + 0.5);
        } else {
            // No direction to push along: stand on our side of the circle.
            M_move_point.assign(-(circle_r + 0.5), 0.0);
        }
    }

    if (wm.self().pos().dist(M_move_point) > 1.0) {
        agent->doMove(M_move_point.x, M_move_point.y);
        agent->setNeckAction(new vorn::Neck_TurnToRelative(0.0));
        return true;
    }

    return vorn::Bhv_ScanField().execute(agent);
}
