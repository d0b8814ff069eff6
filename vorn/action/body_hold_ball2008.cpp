/*
 * Keeps a kickable ball close to the agent with one command per call. execute stops the ball when
 * its velocity is unknown. Otherwise it tries, in order, to kick the ball behind the agent away
 * from M_kick_target_point, to turn toward a facing point while the ball stays kickable untouched,
 * to kick it just in front of the body, and finally to kick it to the best-scoring point around
 * the body. HoldContext gives each step a one-cycle kick model: required acceleration, power,
 * direction, worst-case noise, and whether the ball can be stopped afterwards. Every candidate is
 * judged by evaluateKeepPoint, which starts at DEFAULT_SCORE and subtracts penalties per nearby
 * opponent. searchKeepPoint caches its result per world update in static storage.
 */
#include <vorn/action/body_hold_ball2008.h>

#include <vorn/action/body_stop_ball.h>
#include <vorn/action/body_turn_to_point.h>
#include <vorn/action/internal/not_kickable.h>
#include <vorn/action/internal/player_reach.h>
#include <vorn/common/game_time.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/line_2d.h>
#include <vorn/geom/rect_2d.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/update_stamp.h>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

/// The holder's view of one cycle: where he and the ball are and what a kick does.
class HoldContext {
private:
    // The world and type are held by reference, so a HoldContext must not outlive the WorldModel
    // it was built from.
    const WorldModel& M_world;
    const PlayerType& M_type;
    // This position assumes the current velocity carries the agent one cycle without decay.
    Vector2D M_next_self_pos;

public:
    explicit HoldContext(const WorldModel& world)
        : M_world(world),
          M_type(world.self().playerType()),
          M_next_self_pos(world.self().pos() + world.self().vel())
    {
    }

    const PlayerType& type() const { return M_type; }
    const Vector2D& nextSelfPos() const { return M_next_self_pos; }

    /// The kick acceleration that puts the ball at point one cycle later.
    Vector2D accel(const Vector2D& point) const
    {
        // Next cycle the ball moves by its velocity plus the kick acceleration, so this difference
        // is what lands it on point.
        return point - M_world.ball().pos() - M_world.ball().vel();
    }

    /// The kick power of that acceleration at the current kick rate.
    double power(const Vector2D& point) const
    {
        // Dividing by the kick rate turns acceleration into kick power. The result may exceed the
        // maximum power, which callers check.
        return accel(point).r() / M_world.self().kickRate();
    }

    /// The kick direction of that acceleration relative to the body.
    AngleDeg kickDir(const Vector2D& point) const
    {
        return accel(point).th() - M_world.self().body();
    }

    /// The largest error a kick of power towards point may make.
    double kickNoise(const double& power, const Vector2D& point) const
    {
        const ServerParam& SP = ServerParam::i();
        const SelfObject& self = M_world.self();
        const BallObject& ball = M_world.ball();
        // pos_rate grows from 0.5 with the gap between the ball and the player's edge, as a share
        // of kickableMargin, and with the ball's bearing off the body, each term weighted 0.25.
        const double pos_rate
            = 0.5
              + 0.25 * ((ball.distFromSelf() - M_type.playerSize() - SP.ballSize())
                            / M_type.kickableMargin()
                        + (ball.angleFromSelf() - self.body()).abs() / 180.0);
        // speed_rate grows from 0.5 with the ball's speed relative to the top ball speed after one
        // decay.
        const double speed_rate = 0.5 + 0.5 * ball.vel().r() / (SP.ballSpeedMax() * SP.ballDecay());
        // The kick error scales with the power share times kickRand. The ball's travel to point
        // and the agent's own speed add their movement noise.
        return (pos_rate + speed_rate) * (power / SP.maxPower()) * M_type.kickRand()
               + (point - ball.pos()).r() * SP.ballRand() + self.vel().r() * SP.playerRand();
    }

    /// True when the ball, moved to point, can be stopped there next cycle at this kick rate.
    bool canStopAt(const Vector2D& point, const double& kick_rate) const
    {
        const ServerParam& SP = ServerParam::i();
        // After reaching point, the ball moves at that distance times ball decay. A maximum-power
        // kick at kick_rate must be able to cancel that speed.
        return (point - M_world.ball().pos()).r() * SP.ballDecay() <= kick_rate * SP.maxPower();
    }
};

/// The pitch limits of a keep point: half the pitch (or keepaway area) less 0.2.
Vector2D keep_limits()
{
    const ServerParam& SP = ServerParam::i();
    // The 0.2 margin keeps keep points off the boundary lines.
    if (SP.keepawayMode()) {
        return Vector2D(SP.keepawayLength() * 0.5 - 0.2, SP.keepawayWidth() * 0.5 - 0.2);
    }
    return Vector2D(SP.pitchHalfLength() - 0.2, SP.pitchHalfWidth() - 0.2);
}

}  // namespace

bool Body_HoldBall2008::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, "body_hold_ball2008: Body_HoldBall2008");

    const WorldModel& wm = agent->world();
    if (!wm.self().isKickable()) {
        action_internal::print_not_kickable("body_hold_ball2008", __LINE__);
        dlog.addText(Logger::ACTION, "body_hold_ball2008:  not kickable");
        return false;
    }

    // Without a known ball velocity none of the one-cycle predictions hold, so the ball is just
    // stopped.
    if (!wm.ball().velValid()) {
        return Body_StopBall().execute(agent);
    }

    // The order sets priority: the first step that registers a command ends the call.
    if (keepReverse(agent) || turnToPoint(agent) || keepFront(agent) || avoidOpponent(agent)) {
        return true;
    }

    dlog.addText(Logger::ACTION, "body_hold_ball2008: execute() only stop the ball");
    return Body_StopBall().execute(agent);
}

bool Body_HoldBall2008::keepReverse(PlayerAgent* agent)
{
    if (!M_kick_target_point.isValid()) {
        return false;
    }

    const ServerParam& SP = ServerParam::i();
    const WorldModel& wm = agent->world();
    const HoldContext ctx(wm);
    const PlayerType& type = ctx.type();
    const Vector2D limits = keep_limits();

    // keep_angle points from the kick target through the agent's next position, so candidates lie
    // on the agent's far side from the target.
    const AngleDeg keep_angle = (ctx.nextSelfPos() - M_kick_target_point).th();
    const double dir_diff = (keep_angle - wm.self().body()).abs();
    const double min_dist = type.playerSize() + SP.ballSize() + 0.2;

    // Distances run from 0.7 of the kickable margin beyond touching, down to 0.2 beyond touching,
    // in 0.05 steps, farthest first. Example: playerSize 0.3, kickableMargin 0.7 and ballSize
    // 0.085 give 0.875 down to 0.625, six points.
    for (double keep_dist = type.playerSize() + type.kickableMargin() * 0.7 + SP.ballSize();
         keep_dist > min_dist; keep_dist -= 0.05) {
        const Vector2D point = ctx.nextSelfPos() + Vector2D::polar2vector(keep_dist, keep_angle);
        if (point.absX() > limits.x || point.absY() > limits.y) {
            continue;
        }
        const double power = ctx.power(point);
        if (power > SP.maxPower()) {
            continue;
        }
        // A point is rejected when the worst kick error could leave the ball closer than 0.1 to
        // the edge of the kickable area, or outside it.
        if (ctx.kickNoise(power, point) > type.kickableArea() - keep_dist - 0.1) {
            continue;
        }
        // The kick rate is taken at the keep distance and at keep_angle's bearing off the body,
        // the position the ball will hold next cycle.
        if (!ctx.canStopAt(point, type.kickRate(keep_dist, dir_diff))) {
            continue;
        }
        const double score = evaluateKeepPoint(wm, point);
        // The first point found, so the farthest, whose score stays at or above DEFAULT_SCORE is
        // kicked to.
        if (score >= DEFAULT_SCORE) {
            dlog.addText(Logger::ACTION,
                         "body_hold_ball2008: keepReverse() kick_target=(%.1f %.1f)"
                         " reverse_point=(%.2f %.2f) angle=%.0f dist=%.2f score=%f",
                         M_kick_target_point.x, M_kick_target_point.y, point.x, point.y,
                         keep_angle.degree(), keep_dist, score);
            agent->debugClient().addMessage("HoldReverse");
            agent->debugClient().addCircle(point, 0.05);
            agent->doKick(power, ctx.kickDir(point));
            return true;
        }
    }

    dlog.addText(Logger::ACTION, "body_hold_ball2008: keepReverse() failed");
    return false;
}

bool Body_HoldBall2008::turnToPoint(PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const WorldModel& wm = agent->world();
    const HoldContext ctx(wm);
    const Vector2D limits = keep_limits();

    // Turning leaves the ball untouched, so its next position must stay inside the limits and
    // within reach.
    const Vector2D ball_next = wm.ball().pos() + wm.ball().vel();
    if (ball_next.absX() > limits.x || ball_next.absY() > limits.y) {
        dlog.addText(Logger::ACTION,
                     "body_hold_ball2008: turnToPoint() failed. out of pitch. ball_next=(%.2f %.2f)",
                     ball_next.x, ball_next.y);
        return false;
    }

    const double next_ball_dist = ctx.nextSelfPos().dist(ball_next);
    // Reach here is the kickable area less the movement noise of agent and ball and a further
    // 0.15.
    if (next_ball_dist > ctx.type().kickableArea() - wm.self().vel().r() * SP.playerRand()
                             - wm.ball().vel().r() * SP.ballRand() - 0.15) {
        dlog.addText(Logger::ACTION,
                     "body_hold_ball2008: turnToPoint. no kickable at next cycle. ball_dist=%.3f",
                     next_ball_dist);
        return false;
    }

    // The facing point is the given turn target, else the centre in keepaway, else 5 short of the
    // positive-x goal line on the centre line.
    Vector2D face_point;
    if (M_do_turn) {
        face_point = M_turn_target_point;
        dlog.addText(Logger::ACTION, "body_hold_ball2008: turnToPoint. face target=(%.1f, %.1f)",
                     face_point.x, face_point.y);
    } else if (SP.keepawayMode()) {
        face_point.assign(0.0, 0.0);
    } else {
        face_point.assign(SP.pitchHalfLength() - 5.0, 0.0);
    }

    // The bearing is taken from the agent's final inertia position, where it ends up if it only
    // turns.
    const AngleDeg face_angle = (face_point - wm.self().inertiaFinalPoint()).th();
    if ((wm.self().body() - face_angle).abs() < 5.0) {
        dlog.addText(Logger::ACTION, "body_hold_ball2008: turnToPoint. already face to (%.1f %.1f).",
                     face_point.x, face_point.y);
        return false;
    }

    // The untouched ball position must itself score at or above DEFAULT_SCORE.
    const double score = evaluateKeepPoint(wm, ball_next);
    if (score < DEFAULT_SCORE) {
        dlog.addText(Logger::ACTION,
                     "body_hold_ball2008: turnToPoint. next_ball_pos(%.1f %.1f) is not safety",
                     ball_next.x, ball_next.y);
        return false;
    }

    dlog.addText(Logger::ACTION,
                 "body_hold_ball2008: turnToPoint. next_ball_dist=%.2f turn to (%.1f, %.1f) score=%f",
                 next_ball_dist, face_point.x, face_point.y, score);
    agent->debugClient().addMessage("HoldTurn");
    // The turn's own result is ignored; success is reported once it has been called.
    Body_TurnToPoint(face_point, 100).execute(agent);
    return true;
}

bool Body_HoldBall2008::keepFront(PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const WorldModel& wm = agent->world();
    const HoldContext ctx(wm);
    const Vector2D limits = keep_limits();

    // The front point puts the ball 0.05 clear of the body, straight ahead of the next position.
    const double front_dist = ctx.type().playerSize() + SP.ballSize() + 0.05;
    const Vector2D point = ctx.nextSelfPos() + Vector2D::polar2vector(front_dist, wm.self().body());
    if (point.absX() > limits.x || point.absY() > limits.y) {
        dlog.addText(Logger::ACTION,
                     "body_hold_ball2008: keepFront() failed. out of pitch. point=(%.2f %.2f)",
                     point.x, point.y);
        return false;
    }

    const double power = ctx.power(point);
    if (power > SP.maxPower()) {
        dlog.addText(Logger::ACTION,
                     "body_hold_ball2008: keepFront() failed. cannot kick to front point"
                     " (%.2f %.2f) by 1 step",
                     point.x, point.y);
        return false;
    }

    const double score = evaluateKeepPoint(wm, point);
    if (score >= DEFAULT_SCORE) {
        dlog.addText(Logger::ACTION,
                     "body_hold_ball2008: keepFront() ok. front point (%.2f %.2f) dist=%.2f score=%f",
                     point.x, point.y, front_dist, score);
        agent->debugClient().addMessage("HoldFront");
        agent->doKick(power, ctx.kickDir(point));
        return true;
    }

    dlog.addText(Logger::ACTION,
                 "body_hold_ball2008: keepFront() failed. front point (%.2f %.2f) is not safety.",
                 point.x, point.y);
    return false;
}

bool Body_HoldBall2008::avoidOpponent(PlayerAgent* agent)
{
    const WorldModel& wm = agent->world();
    // The best candidate is used even when its score is below DEFAULT_SCORE; only an invalid
    // position fails.
    const KeepPoint best = searchKeepPoint(wm);
    if (!best.pos_.isValid()) {
        dlog.addText(Logger::ACTION, "body_hold_ball2008: avoidOpponent() no candidate point");
        return false;
    }

    const HoldContext ctx(wm);
    const Vector2D accel = ctx.accel(best.pos_);
    agent->debugClient().addMessage("HoldAvoidOpp");
    agent->debugClient().addCircle(best.pos_, 0.05);
    dlog.addText(Logger::ACTION,
                 "body_hold_ball2008: avoidOpponent() pos=(%.2f %.2f) accel=(%.2f %.2f)%f",
                 best.pos_.x, best.pos_.y, accel.x, accel.y, accel.r());
    agent->doKick(ctx.power(best.pos_), ctx.kickDir(best.pos_));
    return true;
}

Body_HoldBall2008::KeepPoint Body_HoldBall2008::searchKeepPoint(const WorldModel& world)
{
    // These statics are shared by all instances and cache the search per world update, so repeated
    // calls in one cycle reuse the result.
    static UpdateStamp s_last_update_stamp;
    static std::vector<KeepPoint> s_keep_points;
    static KeepPoint s_best_keep_point;

    if (s_last_update_stamp != UpdateStamp(world)) {
        s_last_update_stamp = UpdateStamp(world);
        s_best_keep_point.reset();

        createKeepPoints(world, s_keep_points);
        evaluateKeepPoints(world, s_keep_points);

        for (const KeepPoint& point : s_keep_points) {
            // The strict comparison keeps the first of equal scores, in creation order.
            if (point.score_ > s_best_keep_point.score_) {
                s_best_keep_point = point;
            }
        }
    }
    return s_best_keep_point;
}

void Body_HoldBall2008::createKeepPoints(const WorldModel& world,
                                         std::vector<KeepPoint>& keep_points)
{
    const ServerParam& SP = ServerParam::i();
    const HoldContext ctx(world);
    const PlayerType& type = ctx.type();
    const Vector2D limits = keep_limits();

    keep_points.clear();
    // Twenty directions times three radii give at most 60 points; the reserve is only a capacity
    // hint.
    keep_points.reserve(40);

    const double base = type.playerSize() + SP.ballSize();
    // The rings lie at 0.4, 0.6 and 0.8 of the kickable margin beyond touching distance.
    const double radii[3] = { base + type.kickableMargin() * 0.4,
                              base + type.kickableMargin() * 0.6,
                              base + type.kickableMargin() * 0.8 };
    const double max_accel = world.self().kickRate() * SP.maxPower();

    for (int i = 0; i < 20; ++i) {
        // Directions run from -180 in 18-degree steps up to 162.
        const AngleDeg dir(-180.0 + 18.0 * i);
        const double dir_diff = (dir - world.self().body()).abs();
        for (int k = 0; k < 3; ++k) {
            const double radius = radii[k];
            const Vector2D point = ctx.nextSelfPos() + Vector2D::polar2vector(radius, dir);
            // Points must lie strictly inside the limits here, while the other steps also accept
            // the limit itself.
            if (point.absX() >= limits.x || point.absY() >= limits.y) {
                continue;
            }
            // The innermost ring only needs a reachable acceleration. The outer rings also need
            // 0.95 of the kick error to leave 0.1 inside the kickable area.
            if (k == 0) {
                if (ctx.accel(point).r() >= max_accel) {
                    continue;
                }
            } else {
                const double power = ctx.power(point);
                if (power >= SP.maxPower()
                    || 0.95 * ctx.kickNoise(power, point) >= type.kickableArea() - radius - 0.1) {
                    continue;
                }
            }
            const double kick_rate = type.kickRate(radius, dir_diff);
            // This is the canStopAt test with a strict comparison.
            if ((point - world.ball().pos()).r() * SP.ballDecay() >= kick_rate * SP.maxPower()) {
                continue;
            }
            // Every candidate starts at DEFAULT_SCORE until evaluateKeepPoints rescores it.
            keep_points.emplace_back(point, kick_rate, DEFAULT_SCORE);
        }
    }

    dlog.addText(Logger::ACTION, "body_hold_ball2008: createCandidatePoints() size=%d",
                 static_cast<int>(keep_points.size()));
}

void Body_HoldBall2008::evaluateKeepPoints(const WorldModel& world,
                                           std::vector<KeepPoint>& keep_points)
{
    for (KeepPoint& point : keep_points) {
        const double score = evaluateKeepPoint(world, point.pos_);
        // Points scoring below DEFAULT_SCORE gain their distance from the ball. The rest gain 1000
        // times their kick rate, so among those the easiest point to kick from ranks highest.
        if (score < DEFAULT_SCORE) {
            point.score_ = score + point.pos_.dist(world.ball().pos());
        } else {
            point.score_ = score + point.kick_rate_ * 1000.0;
        }
    }
}

double Body_HoldBall2008::evaluateKeepPoint(const WorldModel& world, const Vector2D& keep_point)
{
    const ServerParam& SP = ServerParam::i();
    // Built from the server parameters on the first call and reused afterwards, this covers the
    // penalty area on the positive-x side.
    static const Rect2D penalty_area(SP.pitchHalfLength() - SP.penaltyAreaLength(),
                                     -SP.penaltyAreaWidth() * 0.5, SP.penaltyAreaLength(),
                                     SP.penaltyAreaWidth());
    // This is also fixed at the first call: tackle distance plus the default top speed plus 1.
    static const double consider_dist = SP.tackleDist() + SP.defaultPlayerSpeedMax() + 1.0;

    const HoldContext ctx(world);
    double score = DEFAULT_SCORE;

    for (const PlayerObject* opponent : world.opponentsFromBall()) {
        // The loop stops at the first opponent beyond consider_dist; later entries are not
        // examined.
        if (opponent->distFromBall() > consider_dist) {
            break;
        }
        // Opponents seen more than 10 cycles ago, ghosts and tacklers add no penalty.
        if (opponent->posCount() > 10 || opponent->isGhost() || opponent->isTackling()) {
            continue;
        }

        const PlayerType& opp_type = action_internal::type_of(*opponent);
        const Vector2D opp_next = opponent->pos() + opponent->vel();
        // A goalie in the positive-x penalty area, facing a keep point also inside it, threatens
        // with the catchable area instead of its kickable area.
        const double control_area
            = (opponent->goalie() && penalty_area.contains(opp_next)
               && penalty_area.contains(keep_point))
                  ? SP.catchableArea()
                  : opp_type.kickableArea();

        const double opp_dist = opp_next.dist(keep_point);
        // Distance penalties: -100 within half the control area, -50 within it plus 0.1, -25
        // within tackle distance less 0.2.
        if (opp_dist < control_area * 0.5) {
            score -= 100.0;
        } else if (opp_dist < control_area + 0.1) {
            score -= 50.0;
        } else if (opp_dist < SP.tackleDist() - 0.2) {
            score -= 25.0;
        }

        // The opponent's facing is its seen body this cycle. Failing that, it is the direction of
        // a recent velocity faster than 0.2; otherwise it is assumed toward the agent's next
        // position.
        AngleDeg opp_body;
        if (opponent->bodyCount() == 0) {
            opp_body = opponent->body();
        } else if (opponent->velCount() <= 1 && opponent->vel().r() > 0.2) {
            opp_body = opponent->vel().th();
        } else {
            opp_body = (ctx.nextSelfPos() - opp_next).th();
        }

        const double line_dist = Line2D(opp_next, opp_body).dist(keep_point);
        if (line_dist < control_area * 0.8) {
            score -= 20.0;
        } else if (line_dist < control_area) {
            score -= 10.0;
        }

        const Vector2D rel = (keep_point - opp_next).rotatedVector(-opp_body);
        const double fail = action_internal::tackle_fail_probability(rel);
        // A tackle success probability above 0.7 at the point's position in the opponent's body
        // frame costs 30.
        if (fail < 1.0 && 1.0 - fail > 0.7) {
            score -= 30.0;
        }

        // This is the largest one-dash acceleration for the opponent's type.
        const double max_accel
            = SP.maxDashPower() * opp_type.dashPowerRate() * opp_type.effortMax();
        // A point ahead and laterally within the control area, which one dash reaches or ends
        // within reach of, costs 20. A point that a dash brings within tackle range costs 10.
        if (rel.absY() < control_area && rel.x > 0.0
            && (rel.x < max_accel
                || Vector2D(rel.x - max_accel, rel.y).r() < control_area + 0.1)) {
            score -= 20.0;
        } else if (rel.absY() < SP.tackleWidth() * 0.7 && rel.x > 0.0
                   && rel.x - max_accel < SP.tackleDist() - 0.25) {
            score -= 10.0;
        }
    }

    const double kickable_area = ctx.type().kickableArea();
    // Points farther than 1.6 kickable areas from the ball are scaled down by how far they lie
    // beyond the kickable area less 0.4 from the agent's next position, in units of 0.4. Example:
    // kickable area 1.085 and distance 1.0 give over 0.79 and a factor of about 0.61. At over 2
    // the factor reaches 0.
    if (keep_point.dist(world.ball().pos()) > kickable_area * 1.6) {
        const double over = (ctx.nextSelfPos().dist(keep_point) - (kickable_area - 0.4)) / 0.4;
        score *= 1.0 - 0.5 * std::max(0.0, over);
    }

    return score;
}

}  // namespace vorn
