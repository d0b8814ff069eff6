/*
 * Runs our kick-off. execute uses is_kicker to pick the kicker, who follows doKick, while every
 * other player follows doMove. doKick goes through three stages in order. First it walks up to the
 * ball. Then doKickWait may hold the kick while the kicker faces backwards. Finally kick_target
 * chooses the target and the first speed, and Body_SmartKick kicks. Everyone else walks to a home
 * position that move_target keeps at x ≤ -0.5.
 */
#include <src/bhv_set_play_kick_off.h>

#include <src/bhv_go_to_static_ball.h>
#include <src/bhv_set_play.h>

#include <vorn/action/body_go_to_point2010.h>
#include <vorn/action/body_smart_kick.h>
#include <vorn/action/body_turn_to_angle.h>
#include <vorn/action/body_turn_to_ball.h>
#include <vorn/action/neck_scan_field.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>
#include <vorn/util/soccer_math.h>

#include <algorithm>

using vorn::AngleDeg;
using vorn::Logger;
using vorn::ServerParam;
using vorn::Vector2D;
using vorn::dlog;

bool Bhv_SetPlayKickOff::execute(vorn::PlayerAgent* agent)
{
    dlog.addText(Logger::TEAM, "bhv_set_play_kick_off: execute");
    if (is_kicker(agent->world())) {
        doKick(agent);
    } else {
        doMove(agent);
    }
    return true;
}

// True only when the teammate nearest to the ball is strictly farther from it than we are, or when
// no teammate is listed. On an equal distance we are not the kicker.
bool Bhv_SetPlayKickOff::is_kicker(const vorn::WorldModel& wm)
{
    return wm.teammatesFromBall().empty()
           || wm.teammatesFromBall().front()->distFromBall() > wm.ball().distFromSelf();
}

// The default target is on their goal line, at 0.8 of the goal's half width on the negative y
// side, with full kick speed. When the nearest teammate is within 35 m, the target becomes that
// teammate's inertia final point instead. The speed then becomes the first term of a ball-decay
// series that ends at 1.8 over the teammate's current distance, capped at the full kick speed.
Vector2D Bhv_SetPlayKickOff::kick_target(const vorn::WorldModel& wm, double* speed)
{
    const ServerParam& SP = ServerParam::i();
    // The ball speed that a full-power kick gives at our current kick rate.
    const double max_speed = SP.maxPower() * wm.self().kickRate();
    Vector2D target(SP.pitchHalfLength(), -0.8 * SP.goalHalfWidth());
    double first_speed = max_speed;

    if (!wm.teammatesFromSelf().empty()) {
        const vorn::PlayerObject* mate = wm.teammatesFromSelf().front();
        if (mate->distFromSelf() <= 35.0) {
            target = mate->inertiaFinalPoint();
            first_speed = std::min(max_speed, vorn::calc_first_term_geom_series_last(
                                                  1.8, mate->distFromSelf(), SP.ballDecay()));
        }
    }

    // the ball must leave the kickable area at once
    const Vector2D ball = wm.ball().pos();
    // The one-cycle test follows this direction from the ball, so it checks where the first cycle
    // of the kick leaves the ball.
    const AngleDeg dir = (target - ball).th();
    // Clearance we require from our own body: the kickable area plus a 0.2 margin.
    const double reach = wm.self().playerType().kickableArea() + 0.2;
    // A few steps of 0.1 clear the kickable area; far off the pitch a step may no longer move
    // the point, so the count ends the loop.
    constexpr int MAX_SPEED_STEPS = 1000;
    // Example: we stand 0.5 behind the ball on the kick line, the reach is 1.2 and first_speed is
    // 0.5. The next point is then 1.0 from us, so the loop raises the speed to about 0.7, where
    // the point is 1.2 away.
    Vector2D next = ball + Vector2D::polar2vector(first_speed, dir);
    for (int n = 0; n < MAX_SPEED_STEPS && wm.self().pos().dist(next) < reach; ++n) {
        first_speed += 0.1;
        next = ball + Vector2D::polar2vector(first_speed, dir);
    }
    *speed = std::min(first_speed, max_speed);
    return target;
}

void Bhv_SetPlayKickOff::doKick(vorn::PlayerAgent* agent)
{
    // While GoToStaticBall still acts this cycle, we neither wait nor kick.
    if (Bhv_GoToStaticBall(AngleDeg(0.0)).execute(agent)) {
        return;
    }
    if (doKickWait(agent)) {
        return;
    }
    double speed = 0.0;
    const Vector2D target = kick_target(agent->world(), &speed);
    dlog.addText(Logger::TEAM, "bhv_set_play_kick_off: kick to (%.2f %.2f) speed=%.3f", target.x,
                 target.y, speed);
    agent->debugClient().setTarget(target);
    // One kick step, towards the target chosen above.
    vorn::Body_SmartKick(target, speed, speed * 0.96, 1).execute(agent);
    agent->setNeckAction(new vorn::Neck_ScanField());
}

// The waiting reasons are checked in a fixed order, and only the first that holds is shown. Each
// wait turns the body to 180 degrees. The first check comes before all of them: once the real
// set-play count reaches dropBallTime - 5, the kick happens whatever else holds.
bool Bhv_SetPlayKickOff::doKickWait(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();

    if (Bhv_SetPlay::real_set_play_count(wm) >= SP.dropBallTime() - 5) {
        dlog.addText(Logger::TEAM, "bhv_set_play_kick_off: real set play count over");
        return false;
    }

    const char* reason = nullptr;
    if (Bhv_SetPlay::is_delaying_tactics_situation(agent)) {
        reason = "KickOff:Delay";
    } else if (wm.self().body().abs() < 175.0) {
        reason = "KickOff:Turn";
    } else if (wm.teammatesFromBall().empty()) {
        reason = "KickOff:NoTeammate";
    } else if (wm.teammatesFromSelf().size() <= 8) {
        reason = "KickOff:Wait";
    } else if (!(wm.seeTime() == wm.time()) || wm.self().stamina() < SP.staminaMax() * 0.9) {
        reason = "KickOff:Recover";
    }
    if (!reason) {
        return false;
    }
    dlog.addText(Logger::TEAM, "bhv_set_play_kick_off: wait %s", reason);
    agent->debugClient().addMessage("%s", reason);
    vorn::Body_TurnToAngle(AngleDeg(180.0)).execute(agent);
    agent->setNeckAction(new vorn::Neck_ScanField());
    return true;
}

Vector2D Bhv_SetPlayKickOff::move_target(const Vector2D& home)
{
    // Only x is clamped. For example, home (10, 5) becomes (-0.5, 5), and (-20, 3) stays
    // unchanged.
    return Vector2D(std::min(home.x, -0.5), home.y);
}

void Bhv_SetPlayKickOff::doMove(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const Vector2D home = Bhv_SetPlay::home_position(wm);
    const Vector2D target = move_target(home);
    // The dash power is computed from the home position, not from the clamped target.
    const double dash_power = Bhv_SetPlay::get_set_play_dash_power(wm, home);
    // The arrival tolerance grows with the ball's distance: a ball 30 m away gives 2.1 m, and a
    // near ball gives the 1 m floor.
    const double dist_thr = std::max(1.0, wm.ball().distFromSelf() * 0.07);
    if (!vorn::Body_GoToPoint2010(target, dist_thr, dash_power, -1.0, 100, true, 15.0)
             .execute(agent)) {
        vorn::Body_TurnToBall(1).execute(agent);
    }
    agent->setNeckAction(new vorn::Neck_ScanField());
    agent->debugClient().setTarget(target);
}
