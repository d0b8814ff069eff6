/*
 * Keeps the agent's estimate of its own state: position, velocity, body, neck and face with
 * per-field errors and ages, plus stamina, timers and ball-relative abilities. Each cycle, update
 * extrapolates from the last body command sent through the ActionEffector. updateAfterSenseBody
 * runs that extrapolation once and then corrects it with the body sensor. See updates
 * (updatePosBySee, updateAngleBySee, then updateVelDirAfterSee) replace position and face, and the
 * last of these re-derives velocity from the fresh face. updateAfterFullstate overwrites
 * everything with exact values. updateBallInfo and then updateKickableState derive kick, catch,
 * tackle and foul figures from a BallObject.
 */
#include <vorn/player/self_object.h>

#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/player_type_set.h>
#include <vorn/common/server_param.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/ball_object.h>
#include <vorn/player/body_sensor.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace vorn {

// These thresholds are static, so set_count_thr changes them for every SelfObject at once.
int SelfObject::S_pos_count_thr = SelfObject::DEFAULT_POS_COUNT_THR;
int SelfObject::S_vel_count_thr = SelfObject::DEFAULT_VEL_COUNT_THR;
int SelfObject::S_face_count_thr = SelfObject::DEFAULT_FACE_COUNT_THR;

namespace {

/// Returns vel / decay, or vel itself when the decay is within 1e-6 of 0.
Vector2D
undo_decay(const Vector2D& vel, const double decay)
{
    // The guard avoids dividing by a near-zero decay. For example, vel (0.2, 0) with decay 0.4
    // gives (0.5, 0).
    return std::fabs(decay) < 1.0e-6 ? vel : vel / decay;
}

/// Returns value when it is finite, else fallback.
double
finite_or(const double value, const double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

/// Returns true when the sensed speed and its direction are both finite.
bool
sensed_speed_finite(const BodySensor& sense)
{
    return std::isfinite(sense.speedMag()) && std::isfinite(sense.speedDir());
}

}  // namespace

// Times start at (-1, 0), so the first update or sense-body call at any real time never matches
// and is never skipped.
SelfObject::SelfObject()
    : AbstractPlayerObject(),
      M_time(-1, 0),
      M_sense_body_time(-1, 0),
      M_pos_error(0.0, 0.0),
      M_pos_prev(Vector2D::INVALIDATED),
      M_vel_error(0.0, 0.0),
      M_neck(0.0),
      M_face_error(0.0),
      M_view_width(ViewWidth::NORMAL),
      M_view_quality(ViewQuality::HIGH),
      M_stamina(),
      M_last_catch_time(0, 0),
      M_tackle_expires(0),
      M_charged_expires(0),
      M_arm_movable(0),
      M_pointto_rpos(0.0, 0.0),
      M_pointto_pos(Vector2D::INVALIDATED),
      M_last_pointto_time(0, 0),
      M_attentionto_side(NEUTRAL),
      M_attentionto_unum(0),
      M_last_move(0.0, 0.0),
      M_collision_estimated(false),
      M_collides_with_none(false),
      M_collides_with_ball(false),
      M_collides_with_player(false),
      M_collides_with_post(false),
      M_kickable(false),
      M_kick_rate(0.0),
      M_catch_probability(0.0),
      M_tackle_probability(0.0),
      M_foul_probability(0.0)
{
    M_unum_count = 0;
    M_type = Hetero_Default;
    // The default heterogeneous type is used until setPlayerType supplies the real one.
    M_player_type = PlayerTypeSet::i().get(Hetero_Default);
    M_dist_from_self = 0.0;
    M_last_moves.fill(Vector2D(0.0, 0.0));
}

void
SelfObject::set_count_thr(const int pos_thr, const int vel_thr, const int face_thr)
{
    S_pos_count_thr = pos_thr;
    S_vel_count_thr = vel_thr;
    S_face_count_thr = face_thr;
}

void
SelfObject::init(const SideID side, const int unum, const bool goalie)
{
    M_side = side;
    M_unum = unum;
    M_goalie = goalie;
}

void
SelfObject::setPlayerType(const int type)
{
    // An unknown type is ignored, leaving both the previous type and the stamina model untouched.
    const PlayerType* ptype = PlayerTypeSet::i().get(type);
    if (!ptype) {
        return;
    }
    AbstractPlayerObject::setPlayerType(type);
    // The stamina model is re-initialised from the new type's parameters.
    M_stamina.init(*ptype);
}

Vector2D
SelfObject::undecayedVel() const
{
    // M_vel is stored after decay (see the end of update), so dividing by the decay recovers the
    // displacement applied this cycle.
    return undo_decay(M_vel, playerType().playerDecay());
}

void
SelfObject::update(const ActionEffector& effector, const GameTime& current)
{
    // Only one extrapolation per cycle is allowed; a second call with the same time would apply
    // the same command twice.
    if (M_time == current) {
        return;
    }

    const ServerParam& SP = ServerParam::i();

    M_time = current;
    M_kicked = false;
    M_pos_prev = M_pos;

    Vector2D accel(0.0, 0.0);
    double dash_power = 0.0;
    double turn = 0.0;
    double turn_err = 0.0;

    // Only the last body command affects the motion. MOVE sets the position directly, DASH
    // supplies acceleration and power, and TURN supplies the moment and its error.
    switch (effector.lastBodyCommandType()) {
    case PlayerCommand::MOVE:
        M_pos = effector.getMovePos();
        break;
    case PlayerCommand::DASH:
        effector.getDashInfo(&accel, &dash_power);
        break;
    case PlayerCommand::TURN:
        effector.getTurnInfo(&turn, &turn_err);
        break;
    case PlayerCommand::KICK:
        M_kicked = true;
        break;
    case PlayerCommand::CATCH:
        M_last_catch_time = effector.lastActionTime();
        break;
    case PlayerCommand::TACKLE:
        if (!effector.tackleFoul()) {
            // Set only for a non-foul tackle, then decremented further down in this same call.
            // With tackleCycles 10, the value after update is 9.
            M_tackle_expires = SP.tackleCycles();
        }
        M_kicked = true;
        break;
    default:
        break;
    }

    if (effector.doneTurnNeck()) {
        M_neck += effector.getTurnNeckMoment();
        // Keeps the neck within the server's limits after adding the turn-neck moment.
        M_neck = std::max(SP.minNeckAngle(), std::min(SP.maxNeckAngle(), M_neck.degree()));
    }

    // Runs every cycle; dash_power stays 0 unless the last command was a dash.
    M_stamina.simulateDash(playerType(), dash_power);

    M_body += turn;
    // Face is rebuilt after the turn, and the turn's uncertainty is added to the face error.
    M_face = M_body + M_neck;
    M_face_error += turn_err;

    // The order matters: acceleration is added to velocity, position moves by that velocity, and
    // only then does velocity decay. Reordering would change both the stored position and last
    // move.
    if (velValid()) {
        M_vel += accel;
    }
    if (posValid()) {
        M_pos += M_vel;
    }
    if (velValid()) {
        // Position and velocity errors each grow on both axes by speed times playerRand.
        const double err = M_vel.r() * SP.playerRand();
        M_pos_error.add(err, err);
        M_vel_error.add(err, err);
    }

    M_tackle_expires = std::max(0, M_tackle_expires - 1);

    // Counts are ages since the last observation; extrapolation makes every field one cycle older.
    ++M_pos_count;
    ++M_seen_pos_count;
    ++M_vel_count;
    ++M_seen_vel_count;
    ++M_body_count;
    ++M_face_count;

    M_vel *= playerType().playerDecay();
    M_vel_error *= playerType().playerDecay();

    M_arm_movable = std::max(0, M_arm_movable - 1);
    M_charged_expires = std::max(0, M_charged_expires - 1);

    // Taken after the decay, so undecayedVel returns exactly the displacement added to M_pos
    // above.
    M_last_move = undecayedVel();

    M_collision_estimated = false;
    M_collides_with_none = false;
    M_collides_with_ball = false;
    M_collides_with_player = false;
    M_collides_with_post = false;

    // History of moves, newest at index 0; the oldest entry drops off the end.
    for (int i = LAST_MOVE_COUNT - 1; i > 0; --i) {
        M_last_moves[i] = M_last_moves[i - 1];
    }
    M_last_moves[0] = M_last_move;
}

void
SelfObject::velocityFromSense(const BodySensor& sense)
{
    // The sensed direction is relative to the face. A nonzero value is shifted 0.5 degrees away
    // from zero with ±0.5 error, so 12 becomes 12.5 covering 12..13. An exact 0 keeps its value
    // with ±1.0 error.
    double dir = sense.speedDir();
    double dir_err = 0.5;
    if (dir == 0.0) {
        dir_err = 1.0;
    } else if (dir > 0.0) {
        dir += 0.5;
    } else {
        dir -= 0.5;
    }

    const AngleDeg vel_dir = M_face + dir;
    M_vel.setPolar(sense.speedMag(), vel_dir);

    double min_cos = 0.0, max_cos = 0.0, min_sin = 0.0, max_sin = 0.0;
    // The error box spans the cos and sin range over the direction error plus the face error. The
    // speed is padded by 0.005 so that a zero sensed speed still gives a nonzero box.
    vel_dir.cosMinMax(dir_err + M_face_error, &min_cos, &max_cos);
    vel_dir.sinMinMax(dir_err + M_face_error, &min_sin, &max_sin);
    const double speed = sense.speedMag() + 0.005;
    M_vel_error.assign(speed * (max_cos - min_cos), speed * (max_sin - min_sin));
}

void
SelfObject::updateAfterSenseBody(const BodySensor& sense, const ActionEffector& effector,
                                 const GameTime& current)
{
    // A second sense_body in one cycle is rejected before update can run twice.
    if (M_sense_body_time == current) {
        std::cerr << current << "self : updateAfterSense : called twice ??" << std::endl;
        return;
    }

    M_sense_body_time = current;
    update(effector, current);

    const PlayerCommand::Type last_body = effector.lastBodyCommandType();
    // Recomputed here because update only sets it from the switch, and tackles of either kind
    // count as kicks.
    M_kicked = (last_body == PlayerCommand::KICK || last_body == PlayerCommand::TACKLE);

    if (last_body == PlayerCommand::CATCH) {
        M_last_catch_time = current;
    } else if (M_last_catch_time == current) {
        M_last_catch_time.assign(0, 0);
    }

    M_view_width = sense.viewWidth();
    M_view_quality = sense.viewQuality();
    // A value the text gave as nan or inf never enters the estimate: the field keeps its
    // last value.
    M_stamina.updateBySenseBody(finite_or(sense.stamina(), M_stamina.stamina()),
                                finite_or(sense.effort(), M_stamina.effort()),
                                finite_or(sense.staminaCapacity(), M_stamina.capacity()),
                                current);

    if (std::isfinite(sense.neckDir())) {
        const AngleDeg sensed_neck(sense.neckDir());
        // The sensed neck replaces the estimate only when they differ by more than 0.5 degrees;
        // otherwise the estimate is kept.
        if ((sensed_neck - M_neck).abs() > 0.5) {
            M_neck = sensed_neck;
        }
    }

    // Any reported collision overrides the estimate. A "none" report alone leaves
    // M_collision_estimated false while still setting its own flag.
    const bool collision_reported = sense.noneCollided() || sense.ballCollided()
                                    || sense.playerCollided() || sense.postCollided();
    if (collision_reported) {
        M_collision_estimated = false;
        if (sense.noneCollided()) {
            M_collides_with_none = true;
        }
        if (sense.ballCollided()) {
            M_collision_estimated = true;
            M_collides_with_ball = true;
        }
        if (sense.playerCollided()) {
            M_collision_estimated = true;
            M_collides_with_player = true;
        }
        if (sense.postCollided()) {
            M_collision_estimated = true;
            M_collides_with_post = true;
        }
    }

    if (faceValid()) {
        M_face = M_body + M_neck;

        // The extrapolated velocity is kept before velocityFromSense overwrites M_vel, for
        // comparison below.
        const Vector2D w = M_vel;
        const bool w_valid = velValid();
        const bool speed_sensed = sensed_speed_finite(sense);
        if (speed_sensed) {
            velocityFromSense(sense);
        }

        if (speed_sensed && !collision_reported && w_valid) {
            const PlayerType& ptype = playerType();
            const double speed = sense.speedMag();
            const double w_speed = w.r();
            // Without a reported collision, a collision is inferred when the sensed speed is tiny
            // and below 20% of the prediction, and each axis either was near zero or flipped sign.
            // For example, with realSpeedMax 1.05 and decay 0.4 the limit is 0.0462: predicted
            // (0.5, 0) and sensed (-0.03, 0) passes every test.
            if (ptype.realSpeedMax() * ptype.playerDecay() * 0.11 > speed
                && w_speed > 0.01
                && speed < 0.2 * w_speed
                && (w.absX() < 0.08 || w.x * M_vel.x < 0.0)
                && (w.absY() < 0.08 || w.y * M_vel.y < 0.0)) {
                M_collision_estimated = true;
            }
        }

        if (speed_sensed) {
            // Velocity direction comes from the face, so its age becomes the face age.
            M_vel_count = M_face_count;
        }

        if (sense.armExpires() == 0) {
            // When the arm timer has run out, the point-to target no longer applies.
            M_pointto_pos.invalidate();
        }

        if (M_collision_estimated) {
            // After a collision the displacement is unknown; updatePosBySee may later rebuild it
            // from seen positions.
            M_last_move.invalidate();
        } else {
            M_last_move = undecayedVel();
        }
        M_last_moves[0] = M_last_move;
    }

    M_attentionto_side = sense.attentiontoSide();
    M_attentionto_unum = std::max(0, sense.attentiontoUnum());
    // Cycles left cannot be negative; the next update counts them down.
    M_tackle_expires = std::max(0, sense.tackleExpires());
    // Negative sensed timers are clamped to 0; the next update counts them down.
    M_arm_movable = std::max(0, sense.armMovable());
    M_charged_expires = std::max(0, sense.chargedExpires());
    M_card = sense.card();
}

void
SelfObject::updateAngleBySee(const AngleDeg& face, const double face_err,
                             const GameTime& current)
{
    // Body is derived from the current neck, so the neck must already be corrected by sense_body
    // for the body to be right.
    M_time = current;
    M_face = face;
    M_body = face - M_neck;
    M_body_count = 0;
    M_face_count = 0;
    M_face_error = face_err;
}

void
SelfObject::updateVelDirAfterSee(const BodySensor& sense, const GameTime& current)
{
    // Runs only when sense_body arrived this cycle and the face was just seen (age 0), so the
    // velocity direction is rebuilt on the fresh face.
    if (M_sense_body_time != current || M_face_count != 0 || !sensed_speed_finite(sense)) {
        return;
    }

    velocityFromSense(sense);
    M_vel_count = 0;
    M_seen_vel = M_vel;
    M_seen_vel_count = 0;

    if (!M_collision_estimated) {
        M_last_move = undecayedVel();
        M_last_moves[0] = M_last_move;
    }
}

void
SelfObject::updatePosBySee(const Vector2D& pos, const Vector2D& pos_err,
                           const AngleDeg& face, const double face_err,
                           const GameTime& current)
{
    M_time = current;

    // Age 1 means the estimate was extrapolated one cycle from a real one, so it is blended with
    // the sighting.
    if (M_pos_count == 1) {
        // Each axis: the extrapolated value pulled towards the seen one by their errors.
        Vector2D new_pos(pos);
        Vector2D new_err(pos_err);
        if (pos_err.x > M_pos_error.x) {
            // When the sighting is the noisier one, the result moves toward the extrapolation in
            // proportion to the errors. With seen x 10 (err 0.3) and predicted 10.4 (err 0.1),
            // this gives 10 + 0.4*0.3/0.4 = 10.3 with error 0.2.
            new_pos.x = pos.x + (M_pos.x - pos.x) * pos_err.x / (M_pos_error.x + pos_err.x);
            new_err.x = (M_pos_error.x + pos_err.x) * 0.5;
        }
        if (pos_err.y > M_pos_error.y) {
            new_pos.y = pos.y + (M_pos.y - pos.y) * pos_err.y / (M_pos_error.y + pos_err.y);
            new_err.y = (M_pos_error.y + pos_err.y) * 0.5;
        }
        M_pos = new_pos;
        M_pos_error = new_err;

        // When the previous position was also seen one cycle ago and the last move is unknown or
        // collided, the move is taken from the two sightings.
        if (M_seen_pos_count == 1 && (M_collision_estimated || !M_last_move.isValid())) {
            M_last_move = M_pos - M_seen_pos;
            M_last_moves[0] = M_last_move;
        }
    } else {
        M_pos = pos;
        M_pos_error = pos_err;
    }

    M_pos_count = 0;
    M_seen_pos = M_pos;
    M_seen_pos_count = 0;

    // Face and body are updated after position, which also resets their ages.
    updateAngleBySee(face, face_err, current);
}

void
SelfObject::updateAfterFullstate(const FullstateSensor::PlayerT& player,
                                 const ActionEffector& effector, const GameTime& current)
{
    update(effector, current);

    // Computed before M_seen_pos is overwritten below, so it measures from the previous seen
    // position.
    if (M_seen_pos.isValid() && player.pos_.isValid()) {
        M_last_move = player.pos_ - M_seen_pos;
    } else {
        M_last_move.invalidate();
    }

    M_pos = player.pos_;
    M_seen_pos = player.pos_;
    M_pos_error.assign(0.0, 0.0);
    M_pos_count = 0;
    M_seen_pos_count = 0;

    M_vel = player.vel_;
    M_seen_vel = player.vel_;
    M_vel_error.assign(0.0, 0.0);
    M_vel_count = 0;
    M_seen_vel_count = 0;

    M_body = player.body_;
    M_neck = player.neck_;
    M_face = M_body + M_neck;
    M_body_count = 0;
    M_face_count = 0;
    M_face_error = 0.0;

    // Fullstate values are exact, so all errors are zeroed above and stamina takes the reported
    // figures.
    M_stamina.updateByFullstate(player.stamina_, player.effort_, player.recovery_,
                                player.stamina_capacity_);
}

void
SelfObject::updateByCollision(const Vector2D& pos, const Vector2D& pos_err)
{
    M_pos = pos;
    M_pos_error = pos_err;
}

void
SelfObject::updateBallInfo(const BallObject& ball)
{
    // Everything is reset first, so the early return below leaves the agent unable to kick, catch
    // or tackle.
    M_kick_rate = 0.0;
    M_catch_probability = 0.0;
    M_tackle_probability = 0.0;
    M_foul_probability = 0.0;
    M_kickable = false;

    if (!ball.posValid() && ball.rposCount() > 0) {
        return;
    }

    const ServerParam& SP = ServerParam::i();
    const PlayerType& ptype = playerType();

    M_dist_from_ball = ball.distFromSelf();
    M_angle_from_ball = ball.angleFromSelf() + 180.0;
    M_angle_from_ball_due = false;

    if (M_dist_from_ball <= ptype.kickableArea()) {
        // A ball seen this cycle needs a 0.055 margin, an unseen one 0.155. With kickableArea
        // 1.085, a seen ball is kickable within 1.03.
        const double margin = ball.seenPosCount() == 0 ? 0.055 : 0.155;
        M_kickable = (M_dist_from_ball <= ptype.kickableArea() - margin);
        M_kick_rate
            = ptype.kickRate(M_dist_from_ball, (ball.angleFromSelf() - M_body).degree());
    }

    // Ball position in the body frame: +x points ahead of the body, so the sign of rpos.x picks
    // the front or back tackle distance.
    const Vector2D rpos = (ball.pos() - M_pos).rotatedVector(-M_body);

    M_catch_probability = ptype.getCatchProbability(rpos.r());

    const double tackle_dist = rpos.x > 0.0 ? SP.tackleDist() : SP.tackleBackDist();
    // The guard skips the probabilities when the chosen distance is near zero, avoiding division
    // by it. Each probability is 1 - f inside the superellipse |x/d|^e + |y/w|^e < 1 and stays 0
    // outside.
    if (tackle_dist > 1.0e-5) {
        const double f = std::pow(rpos.absX() / tackle_dist, SP.tackleExponent())
                         + std::pow(rpos.absY() / SP.tackleWidth(), SP.tackleExponent());
        if (f < 1.0) {
            M_tackle_probability = 1.0 - f;
        }
        const double g = std::pow(rpos.absX() / tackle_dist, SP.foulExponent())
                         + std::pow(rpos.absY() / SP.tackleWidth(), SP.foulExponent());
        if (g < 1.0) {
            M_foul_probability = 1.0 - g;
        }
    }

    dlog.addText(Logger::WORLD,
                 "self_object (updateBallInfo) kickable=%.3f ball_dist=%.3f rpos=(%.3f, %3f)",
                 ptype.kickableArea(), M_dist_from_ball, rpos.x, rpos.y);
    dlog.addText(Logger::WORLD, "self_object (updateBallInfo) kick_power_rate=%f kick_rate=%f",
                 ptype.kickPowerRate(), M_kick_rate);
    dlog.addText(Logger::WORLD, "self_object (updateBallInfo) tackle_prob=%.3f foul_prob=%.3f",
                 M_tackle_probability, M_foul_probability);
}

void
SelfObject::updateKickableState(const BallObject& ball, const int self_reach_cycle,
                                const int teammate_reach_cycle,
                                const int opponent_reach_cycle)
{
    // Only a ball seen this cycle that lies inside the kickable area, but failed the margin test
    // in updateBallInfo, can be forced kickable here.
    if (!M_kickable && ball.seenPosCount() == 0
        && ball.distFromSelf() < playerType().kickableArea() - 0.001) {
        // Forced when this player needs more than 9 cycles, or an opponent gets there more than 7
        // cycles before both this player and any teammate.
        if (self_reach_cycle > 9
            || (opponent_reach_cycle < self_reach_cycle - 7
                && opponent_reach_cycle < teammate_reach_cycle - 7)) {
            M_kickable = true;
            return;
        }

        const ServerParam& SP = ServerParam::i();
        const int min_cycle
            = std::min(self_reach_cycle, std::min(teammate_reach_cycle, opponent_reach_cycle));
        const Vector2D ball_pos = ball.inertiaPoint(min_cycle);
        // Also forced when the ball's inertia point at the earliest reach cycle is off the pitch.
        if (ball_pos.absX() > SP.pitchLength() * 0.5 || ball_pos.absY() > SP.pitchWidth() * 0.5) {
            M_kickable = true;
            return;
        }
    }

    // Reached only when neither forced case returned; a positive opponent reach cycle zeroes the
    // foul probability.
    if (opponent_reach_cycle > 0) {
        M_foul_probability = 0.0;
    }
}

}  // namespace vorn
