/*
 * Runs indirect free kicks for both sides, chosen by is_our_kick: at our kick the kicker walks to
 * the ball facing the opponent goal and then tries, in order, waiting, a pass to a shooter, the
 * chain planner, a short hold, a late shot and finally a forced pass, while our other players move
 * up to home positions kept below the offside line. At their kick every player takes a point
 * behind the ball and outside the keep-away circle, stepping round the nearer of our goal posts.
 * Each path sets one body action plus a neck action for the cycle.
 */
#include <src/bhv_set_play_indirect_free_kick.h>

#include <src/bhv_go_to_static_ball.h>
#include <src/bhv_set_play.h>
#include <src/chain_action/bhv_chain_action.h>
#include <src/strategy.h>

#include <vorn/action/body_go_to_point2010.h>
#include <vorn/action/body_kick_one_step.h>
#include <vorn/action/body_turn_to_ball.h>
#include <vorn/action/body_turn_to_point.h>
#include <vorn/action/neck_scan_field.h>
#include <vorn/action/neck_turn_to_ball.h>
#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/circle_2d.h>
#include <vorn/geom/segment_2d.h>
#include <vorn/player/debug_client.h>
#include <vorn/player/offside_line_message.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/say_message.h>
#include <vorn/player/world_model.h>
#include <vorn/util/clamp_to_int.h>
#include <vorn/util/game_mode.h>
#include <vorn/util/soccer_math.h>

#include <algorithm>
#include <cmath>

using vorn::AngleDeg;
using vorn::GameMode;
using vorn::Logger;
using vorn::ServerParam;
using vorn::Vector2D;

namespace {

const Vector2D FACE_POINT(50.0, 0.0);

double max_ball_speed(const vorn::WorldModel& wm)
{
    // Ball speed of a full-power kick at the current kick rate, which falls as the ball lies
    // farther from the body.
    return ServerParam::i().maxPower() * wm.self().kickRate();
}

}  // namespace

bool Bhv_SetPlayIndirectFreeKick::is_our_kick(const vorn::WorldModel& wm)
{
    // For back pass and the charge and push fouls the kick counts as ours when the mode's side is
    // theirs; for an indirect free kick when it is ours; every other mode gives false.
    const GameMode::Type type = wm.gameMode().type();
    const vorn::SideID side = wm.gameMode().side();
    if (type == GameMode::BackPass_ || type == GameMode::FoulCharge_
        || type == GameMode::FoulPush_) {
        return side == wm.theirSide();
    }
    return type == GameMode::IndFreeKick_ && side == wm.ourSide();
}

bool Bhv_SetPlayIndirectFreeKick::execute(vorn::PlayerAgent* agent)
{
    if (is_our_kick(agent->world())) {
        if (Bhv_SetPlay::is_kicker(agent)) {
            doKicker(agent);
        } else {
            doOffenseMove(agent);
        }
    } else {
        doDefenseMove(agent);
    }
    return true;
}

void Bhv_SetPlayIndirectFreeKick::doKicker(vorn::PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();

    // Until the kicker stands at the ball facing angle 0 this cycle is spent walking to it.
    if (Bhv_GoToStaticBall(AngleDeg(0.0)).execute(agent)) {
        agent->debugClient().addMessage("IndKick:GoToBall");
        return;
    }

    // Waiting comes before the shooter pass, so no pass leaves while play is stopped or the body
    // is still turning.
    if (doKickWait(agent) || doKickToShooter(agent)) {
        return;
    }

    if (Bhv_ChainAction().execute(agent)) {
        agent->debugClient().addMessage("IndKick:Chain");
        Bhv_SetPlay::wait_after_chain_kick(agent);
        return;
    }

    // The chain planner found nothing; through the first three set-play cycles the kicker just
    // faces up and scans for receivers.
    if (wm.setplayCount() <= 3) {
        agent->debugClient().addMessage("IndKick:Wait");
        vorn::Body_TurnToPoint(FACE_POINT, 1).execute(agent);
        agent->setNeckAction(new vorn::Neck_ScanField());
        return;
    }

    const double max_speed = max_ball_speed(wm);
    // No usable receiver: nobody seen, the teammate nearest the ball more than 35 m from the
    // kicker, or that teammate deep in our half with x below -30.
    if (wm.teammatesFromBall().empty()
        || wm.teammatesFromBall().front()->distFromSelf() > 35.0
        || wm.teammatesFromBall().front()->pos().x < -30.0) {
        const long real_count = wm.time().cycle() - wm.lastSetPlayStartTime().cycle();
        // Close to the drop-ball limit the kicker shoots at full speed rather than let the mode
        // run out; the target lies on their goal line, 0.8 m inside the post on the negative-y
        // side.
        if (real_count > SP.dropBallTime() - 3) {
            const Vector2D target(SP.pitchHalfLength(), -(SP.goalHalfWidth() - 0.8));
            vorn::dlog.addText(Logger::TEAM, "bhv_set_play_indirect_free_kick: shoot");
            agent->debugClient().addMessage("IndKick:Shoot");
            vorn::Body_KickOneStep(target, max_speed, false).execute(agent);
            agent->setNeckAction(new vorn::Neck_ScanField());
            return;
        }
        agent->debugClient().addMessage("IndKick:NoReceiver");
        vorn::Body_TurnToPoint(FACE_POINT, 1).execute(agent);
        agent->setNeckAction(new vorn::Neck_ScanField());
        return;
    }

    // Forced pass.
    const Vector2D shoot_point(SP.pitchHalfLength(), wm.self().pos().y * 0.8);
    const vorn::PlayerObject* receiver = nullptr;
    double best_score = 1000000.0;
    // Picks the teammate with the lowest ball distance plus distance to shoot_point, skipping
    // stale positions (posCount over 5), players closer than 1.5 m or farther than 20 m from the
    // ball, and anyone beyond the offside line; e.g. 10 m + 15 m = 25 beats 5 m + 25 m = 30.
    for (const vorn::PlayerObject* p : wm.teammatesFromBall()) {
        if (p->posCount() > 5 || p->distFromBall() < 1.5 || p->distFromBall() > 20.0
            || p->pos().x > wm.offsideLineX()) {
            continue;
        }
        const double score = p->distFromBall() + p->pos().dist(shoot_point);
        if (score < best_score) {
            best_score = score;
            receiver = p;
        }
    }

    Vector2D target;
    double dist = 0.0;
    // With no scored receiver the pass goes to the teammate nearest the kicker, or, with none
    // seen, towards FACE_POINT.
    if (receiver) {
        target = receiver->pos() + Vector2D(0.6, 0.0);
        dist = receiver->distFromSelf();
    } else if (!wm.teammatesFromSelf().empty()) {
        target = wm.teammatesFromSelf().front()->pos();
        dist = wm.teammatesFromSelf().front()->distFromSelf();
    } else {
        target = FACE_POINT;
        dist = wm.self().pos().dist(target);
    }
    // First speed that leaves the ball at 1.8 after covering dist, capped at a full-power kick;
    // dist here is measured from the kicker, not from the ball.
    const double speed
        = std::min(vorn::calc_first_term_geom_series_last(1.8, dist, SP.ballDecay()), max_speed);
    agent->debugClient().addMessage("IndKick:ForcePass");
    vorn::Body_KickOneStep(target, speed, false).execute(agent);
    agent->setNeckAction(new vorn::Neck_ScanField());
    // Tells teammates where the queued kick puts the ball next cycle and how fast it moves.
    agent->addSayMessage(new vorn::BallMessage(agent->effector().queuedNextBallPos(),
                                               agent->effector().queuedNextBallVel()));
}

bool Bhv_SetPlayIndirectFreeKick::doKickWait(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();

    const char* reason = nullptr;
    // The checks run in order and the first one that holds names the wait: stopped time, body more
    // than 5 degrees off FACE_POINT, then no teammate seen during the first ten set-play cycles.
    if (wm.time().stopped() > 0) {
        reason = "IndKick:Stopped";
    } else if (((FACE_POINT - wm.self().pos()).th() - wm.self().body()).abs() > 5.0) {
        reason = "IndKick:Turn";
        agent->debugClient().setTarget(FACE_POINT);
    } else if (wm.setplayCount() <= 10 && wm.teammatesFromSelf().empty()) {
        reason = "IndKick:NoTeammate";
    }
    if (!reason) {
        return false;
    }
    vorn::dlog.addText(Logger::TEAM, "bhv_set_play_indirect_free_kick: wait %s", reason);
    agent->debugClient().addMessage("%s", reason);
    vorn::Body_TurnToPoint(FACE_POINT, 1).execute(agent);
    agent->setNeckAction(new vorn::Neck_ScanField());
    return true;
}

double Bhv_SetPlayIndirectFreeKick::shooter_pass_speed(const double dist, const double max_speed)
{
    const double decay = ServerParam::i().ballDecay();
    // Whole number of cycles the ball needs at max_speed to cover dist, rounded up.
    const double n = std::ceil(vorn::calc_length_geom_series(max_speed, dist, decay));
    // Written as a negated comparison so that a non-number result also falls into the full-speed
    // branch.
    if (!(n >= 1.0)) {
        // Out of the ball's range (or no distance at all, or none that is a number): the
        // fastest ball.
        return max_speed;
    }
    // Spreads dist over exactly n cycles: with a decay of 0.94, max 2.7 and dist 5, n = 2 and the
    // speed is 5 / 1.94, about 2.58.
    return std::min(
        vorn::calc_first_term_geom_series(dist, decay, vorn::clamp_to_int(n, 1, 1000000, 1)),
        max_speed);
}

bool Bhv_SetPlayIndirectFreeKick::doKickToShooter(vorn::PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();
    const Vector2D& ball = wm.ball().pos();
    // Aim point on their goal line at 80% of the kicker's y, e.g. y 20 gives 16.
    const Vector2D shoot_point(SP.pitchHalfLength(), wm.self().pos().y * 0.8);

    const vorn::PlayerObject* shooter = nullptr;
    double best_score = 1000000.0;
    // Shooters must be fresh (posCount up to 5), within 20 m of the ball, onside, no more than 3 m
    // behind the ball in x and within 16 m of shoot_point; the score weights goal distance 0.4 and
    // ball distance 0.6.
    for (const vorn::PlayerObject* p : wm.teammatesFromBall()) {
        if (p->posCount() > 5 || p->distFromBall() > 20.0 || p->pos().x > wm.offsideLineX()
            || p->pos().x < ball.x - 3.0 || p->pos().dist(shoot_point) > 16.0) {
            continue;
        }
        const double score = 0.4 * p->pos().dist(shoot_point) + 0.6 * p->distFromBall();
        if (score < best_score) {
            best_score = score;
            shooter = p;
        }
    }
    if (!shooter) {
        return false;
    }

    // Leads the shooter by one cycle of his velocity plus 0.6 m towards their goal.
    const Vector2D target = shooter->pos() + shooter->vel() + Vector2D(0.6, 0.0);
    const double speed = shooter_pass_speed(ball.dist(target), max_ball_speed(wm));
    vorn::dlog.addText(Logger::TEAM, "bhv_set_play_indirect_free_kick: to shooter %d speed %.3f",
                       shooter->unum(), speed);
    agent->debugClient().addMessage("IndKick:KickToShooter%.3f", speed);
    vorn::Body_KickOneStep(target, speed, false).execute(agent);
    agent->setNeckAction(new vorn::Neck_ScanField());
    return true;
}

void Bhv_SetPlayIndirectFreeKick::doOffenseMove(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();

    Vector2D target = Strategy::i().getPosition(wm.self().unum());
    // Keeps at least 1 m onside; capped again after the sidestep below, because that shift can
    // push the target forward.
    target.x = std::min(target.x, wm.offsideLineX() - 1.0);

    double nearest_dist = 1000.0;
    const vorn::PlayerObject* nearest = wm.getTeammateNearestTo(target, 10, &nearest_dist);
    // A teammate within 2.5 m of the target pushes it 2.5 m further along the line from him
    // through the target.
    if (nearest && nearest_dist < 2.5) {
        target += (target - nearest->pos()).setLengthVector(2.5);
        target.x = std::min(target.x, wm.offsideLineX() - 1.0);
    }

    const double dash_power = wm.self().getSafetyDashPower(SP.maxDashPower());
    // Arrival tolerance grows with ball distance: 7%, but at least 0.5 m, e.g. 1.4 m with the ball
    // 20 m away.
    const double tolerance = std::max(0.5, 0.07 * wm.ball().distFromSelf());
    agent->debugClient().addMessage("IndFK:OffenseMove");
    agent->debugClient().setTarget(target);
    agent->debugClient().addCircle(target, tolerance);
    if (!vorn::Body_GoToPoint2010(target, tolerance, dash_power, -1.0, 100, true, 15.0)
             .execute(agent)) {
        // Already in place, the player faces the midpoint between the ball and their goal.
        vorn::Body_TurnToPoint((wm.ball().pos() + SP.theirTeamGoalPos()) * 0.5, 1)
            .execute(agent);
    }

    // Deep attackers (target x above 36) still far from place or below 70% stamina ask the kicker
    // to wait; with the ball 30 m from the target, far means more than 6 + 6 = 12 m off.
    if (target.x > 36.0
        && (wm.self().pos().dist(target)
                > std::max(wm.ball().pos().dist(target) * 0.2, tolerance) + 6.0
            || wm.self().stamina() < SP.staminaMax() * 0.7)
        && !wm.self().staminaModel().capacityIsEmpty()) {
        vorn::dlog.addText(Logger::TEAM, "bhv_set_play_indirect_free_kick: say wait request");
        agent->debugClient().addMessage("Sayw");
        agent->addSayMessage(new vorn::WaitRequestMessage());
    }
    agent->setNeckAction(new vorn::Neck_TurnToBallOrScan(0));
}

Vector2D Bhv_SetPlayIndirectFreeKick::avoid_circle_point(const vorn::WorldModel& wm,
                                                         Vector2D target)
{
    const ServerParam& SP = ServerParam::i();
    const Vector2D& ball = wm.ball().pos();
    // Keep-away radius: goal area length at a back pass, centre circle radius otherwise, each plus
    // 0.5 m.
    const double r = wm.gameMode().type() == GameMode::BackPass_ ? SP.goalAreaLength() + 0.5
                                                                 : SP.centerCircleR() + 0.5;
    const double r2 = r * r;

    // Targets already within 3 m of our goal line between the posts are left where they are.
    if (!(target.x < -SP.pitchHalfLength() + 3.0 && target.absY() < SP.goalHalfWidth())) {
        while (ball.x > target.x && target.x > -SP.pitchHalfLength()
               && ball.dist2(target) < r2) {
            // Halves the distance to our goal line, less 0.01 m so the point can cross the line
            // and the loop ends; e.g. with a half length of 52.5, x -10 becomes -31.26.
            target.x = (target.x - SP.pitchHalfLength()) * 0.5 - 0.01;
        }
    }

    // A player already behind our goal line between the posts keeps a target that lies on that
    // line.
    if (target.x < -SP.pitchHalfLength() + 0.5 && target.absY() < SP.goalHalfWidth() + 0.5
        && wm.self().pos().x < -SP.pitchHalfLength()
        && wm.self().pos().absY() < SP.goalHalfWidth()) {
        return target;
    }

    if (ball.dist2(target) < r2) {
        // Pushes a target still inside the radius out along the ball-to-target ray onto the
        // circle.
        target = ball + (target - ball).setLengthVector(r);
    }
    return Bhv_SetPlay::get_avoid_circle_point(wm, target);
}

void Bhv_SetPlayIndirectFreeKick::doDefenseMove(vorn::PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();
    const vorn::SelfObject& self = wm.self();

    const Vector2D target = Strategy::i().getPosition(self.unum());
    Vector2D p = avoid_circle_point(wm, target);
    const double dash_power = self.getSafetyDashPower(SP.maxDashPower());
    double tolerance = std::max(0.5, 0.07 * wm.ball().distFromSelf());

    // Once the player's inertia end point is already within tolerance of the avoid point, and the
    // home target lies more than 10 m from the ball, it heads for the home target itself.
    if (!p.equals(target) && wm.ball().pos().dist(target) > 10.0
        && self.inertiaFinalPoint().dist(p) < tolerance) {
        p = target;
    }

    // Post centres sit just in front of our goal line, one post radius outside each side of the
    // goal mouth.
    const Vector2D post_l(SP.goalPostRadius() - SP.pitchHalfLength(),
                          -(SP.goalHalfWidth() + SP.goalPostRadius()));
    const Vector2D post_r(SP.goalPostRadius() - SP.pitchHalfLength(),
                          SP.goalHalfWidth() + SP.goalPostRadius());
    const double dist_l = self.pos().dist(post_l);
    const double dist_r = self.pos().dist(post_r);
    const Vector2D post = dist_l < dist_r ? post_l : post_r;
    const double post_dist = std::min(dist_l, dist_r);
    const double post_circle_r
        = self.playerType().playerSize() + SP.goalPostRadius() + 0.2;

    // Only when the nearer post can be reached within about one cycle at top speed is the path
    // checked against it.
    if (self.playerType().realSpeedMax() + post_circle_r + 0.5 > post_dist) {
        const vorn::Circle2D circle(post, post_circle_r);
        Vector2D sol1, sol2;
        // A path through the post's clearance circle is replaced by a point on that circle's side,
        // 90 degrees off the post direction, with a tight tolerance so the player steps round the
        // post.
        if (circle.intersection(vorn::Segment2D(self.pos(), p), &sol1, &sol2) > 0) {
            const AngleDeg post_dir = (post - self.pos()).th();
            const double turn = post.y < self.pos().y ? -90.0 : 90.0;
            p = post + Vector2D::polar2vector(post_circle_r + 0.1, post_dir + turn);
            tolerance = 0.05;
        }
    }

    agent->debugClient().addMessage("IndFKMove");
    agent->debugClient().setTarget(p);
    agent->debugClient().addCircle(p, tolerance);
    if (!vorn::Body_GoToPoint2010(p, tolerance, dash_power, -1.0, 100, true, 15.0)
             .execute(agent)) {
        vorn::Body_TurnToBall(1).execute(agent);
    }
    agent->setNeckAction(new vorn::Neck_TurnToBall());
}
