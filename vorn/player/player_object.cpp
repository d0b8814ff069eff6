/*
 * Keeps the agent's estimate of one other player up to date from four sources: see sightings,
 * teammates' heard reports, fullstate records and the passing of cycles. update() runs once per
 * cycle and ages every count with a saturating increment, so a count is the number of cycles since
 * that value was last observed. updateBySee() records the new position, then hands the previous
 * seen position and counts to applySighting(), which estimates velocity, body and face from the
 * displacement when the sighting itself lacks them. The static thresholds, shared by every
 * instance, decide when these counts make the position, velocity or face invalid.
 */
#include <vorn/player/player_object.h>

#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>

#include <algorithm>

namespace vorn {

namespace {

// Moves of more than 0.2 m, or speeds above 0.2 m per cycle, show where a player heads.
constexpr double DIRECTION_MOVE_THR2 = 0.2 * 0.2;

// Beyond this relative distance the seen positions are too coarse for a velocity estimate.
constexpr double VELOCITY_ESTIMATE_DIST = 40.0;

// Sentinel for the heard body direction, meaning no body was reported.
constexpr double NO_BODY_HEARD = -360.0;

// Adds one cycle, but never past COUNT_NEVER, so a count that is never refreshed cannot overflow.
int aged(const int count)
{
    return std::min(count + 1, AbstractPlayerObject::COUNT_NEVER);
}

}  // namespace

// Overwrites the class-wide thresholds that posValid(), velValid(), faceValid(), IsInvalidOp and
// update() read for every player.
void PlayerObject::set_count_thr(const int pos_thr, const int vel_thr, const int face_thr)
{
    S_pos_count_thr = pos_thr;
    S_vel_count_thr = vel_thr;
    S_face_count_thr = face_thr;
}

PlayerObject::PlayerObject()
    : AbstractPlayerObject(),
      M_ghost_count(0),
      M_rpos(Vector2D::INVALIDATED),
      M_rpos_count(COUNT_NEVER),
      M_pointto_angle(0.0),
      M_pointto_count(COUNT_NEVER),
      M_tackle_count(COUNT_NEVER),
      M_heard_stamina(-1.0)
{
}

PlayerObject::PlayerObject(const SideID side, const Localization::PlayerT& sighting)
    : AbstractPlayerObject(side, sighting),
      M_ghost_count(0),
      M_rpos(sighting.rpos_),
      M_rpos_count(0),
      M_pointto_angle(0.0),
      M_pointto_count(COUNT_NEVER),
      M_tackle_count(COUNT_NEVER),
      M_heard_stamina(-1.0)
{
    // The previous counts are COUNT_NEVER and the previous position is invalid, so no displacement
    // exists: velocity and body come only from the sighting itself, or from nothing.
    applySighting(sighting, COUNT_NEVER, COUNT_NEVER, Vector2D::INVALIDATED);
}

bool PlayerObject::isTackling() const
{
    // Example: with tackle_cycles 10, counts 0 to 8 are reported as tackling.
    return M_tackle_count < ServerParam::i().tackleCycles() - 1;
}

void PlayerObject::update()
{
    // The velocity is applied before the counts age, so it is tested against the count it had in
    // the last cycle.
    if (M_vel_count < S_vel_count_thr) {
        M_pos += M_vel;
    }

    M_kicked = false;

    M_unum_count = aged(M_unum_count);
    M_pos_count = aged(M_pos_count);
    M_rpos_count = aged(M_rpos_count);
    M_seen_pos_count = aged(M_seen_pos_count);
    M_vel_count = aged(M_vel_count);
    M_heard_pos_count = aged(M_heard_pos_count);
    M_body_count = aged(M_body_count);
    M_face_count = aged(M_face_count);
    M_pointto_count = aged(M_pointto_count);
    M_tackle_count = aged(M_tackle_count);

    // as if the player dashed at full power; an unknown stamina stays unknown even where a
    // type recovers more than a full dash costs
    if (M_heard_stamina < 0.0) {
        M_heard_stamina = -1.0;
    } else {
        const ServerParam& sp = ServerParam::i();
        const double inc = M_player_type ? M_player_type->staminaIncMax()
                                         : sp.defaultStaminaIncMax();
        // Example: with a recovery of 45 and a dash power of 100, the stamina falls by 55 each
        // cycle; 30 would fall to -25 and be clamped to -1, unknown again.
        M_heard_stamina += inc - sp.maxDashPower();
        if (M_heard_stamina < -1.0) {
            M_heard_stamina = -1.0;
        }
    }
}

void PlayerObject::updateBySee(const SideID side, const Localization::PlayerT& sighting)
{
    M_ghost_count = 0;
    M_side = side;

    // A number of -1 means the sighting showed no number; the goalie flag can then only be raised,
    // never cleared.
    if (sighting.unum_ != -1) {
        M_unum = sighting.unum_;
        M_unum_count = 0;
        M_goalie = sighting.goalie_;
    } else if (sighting.goalie_) {
        M_goalie = true;
    }

    // Saved before they are overwritten, because applySighting() needs the old seen position and
    // counts to derive a displacement.
    const int last_seen = M_seen_pos_count;
    const int last_pos_count = M_pos_count;
    const Vector2D last_seen_pos = M_seen_pos;

    M_pos = sighting.pos_;
    M_seen_pos = sighting.pos_;
    M_pos_count = 0;
    M_seen_pos_count = 0;
    M_rpos = sighting.rpos_;
    M_rpos_count = 0;

    applySighting(sighting, last_seen, last_pos_count, last_seen_pos);

    M_kicked = sighting.kicked_;
}

void PlayerObject::applySighting(const Localization::PlayerT& sighting, const int last_seen,
                                 const int last_pos_count, const Vector2D& last_seen_pos)
{
    const ServerParam& sp = ServerParam::i();

    // the displacement since the last see; without a seen position there is none
    const bool has_move = last_seen_pos.isValid() && sighting.pos_.isValid();
    const Vector2D move = has_move ? sighting.pos_ - last_seen_pos : Vector2D(0.0, 0.0);

    // velocity
    if (sighting.hasVel()) {
        M_vel = sighting.vel_;
        M_vel_count = 0;
        M_seen_vel = sighting.vel_;
        M_seen_vel_count = 0;
    } else if (has_move && (last_pos_count == 1 || last_pos_count == 2)
               && sighting.rpos_.r2() < VELOCITY_ESTIMATE_DIST * VELOCITY_ESTIMATE_DIST) {
        // The displacement is averaged over the cycles since the last see; a count of 0 would
        // divide by zero and is taken as one cycle. Example: a move of (1.2, 0.4) over 2 cycles
        // gives (0.6, 0.2), which is capped at the type's maximum speed and then multiplied by its
        // decay.
        Vector2D vel = (last_seen == 0) ? move : move / static_cast<double>(last_seen);
        const double speed_max = M_player_type ? M_player_type->playerSpeedMax()
                                               : sp.defaultPlayerSpeedMax();
        if (vel.r2() > speed_max * speed_max) {
            vel.setLength(speed_max);
        }
        vel *= M_player_type ? M_player_type->playerDecay() : sp.defaultPlayerDecay();
        M_vel = vel;
        // The estimate is as old as the interval it was measured over.
        M_vel_count = last_seen;
        M_seen_vel = vel;
        M_seen_vel_count = 0;
    } else {
        // Zero and never-observed, so update() will not move the player by it.
        M_vel.assign(0.0, 0.0);
        M_vel_count = COUNT_NEVER;
    }

    // body and face
    if (sighting.hasAngle()) {
        M_body = sighting.body_;
        M_body_count = 0;
        M_face = sighting.face_;
        M_face_count = 0;
    } else if (has_move && last_seen <= 2 && move.r2() > DIRECTION_MOVE_THR2) {
        M_body = move.th();
        M_body_count = std::max(0, last_seen - 1);
        M_face = 0.0;
        M_face_count = COUNT_NEVER;
    } else if (M_vel_count < S_vel_count_thr && M_vel.r2() > DIRECTION_MOVE_THR2) {
        M_body = M_vel.th();
        M_body_count = M_vel_count;
        M_face = 0.0;
        M_face_count = COUNT_NEVER;
    }

    // pointing: a new pointing is recognised only after the server's ban time
    if (sighting.isPointing() && M_pointto_count >= sp.pointToBan()) {
        M_pointto_angle = sighting.arm_;
        M_pointto_count = 0;
    }

    updateTackle(sighting.isTackling());
}

void PlayerObject::updateTackle(const bool tackling)
{
    if (tackling) {
        // a tackle already being counted keeps its count
        if (M_tackle_count > ServerParam::i().tackleCycles()) {
            M_tackle_count = 0;
        }
    } else {
        M_tackle_count = COUNT_NEVER;
    }
}

void PlayerObject::updateByHear(const SideID side, const int unum, const bool goalie,
                                const Vector2D& pos)
{
    M_heard_pos = pos;
    M_heard_pos_count = 0;
    M_ghost_count = 0;

    // NEUTRAL means the side was not reported, so the known side is kept.
    if (side != NEUTRAL) {
        M_side = side;
    }
    // a number seen in this cycle wins
    if (unum != -1 && M_unum_count > 0) {
        M_unum = unum;
    }
    if (goalie) {
        M_goalie = true;
    }

    // a position seen in this or the last cycle is better than a heard one, unless far away
    if (M_pos_count > 1 || M_dist_from_self > 20.0) {
        M_pos = pos;
        // The heard position is treated as one cycle old; a far player's fresher count of 0 or 1
        // is kept while its position is replaced.
        if (M_pos_count > 1) {
            M_pos_count = 1;
        }
    }
}

void PlayerObject::updateByHear(const SideID side, const int unum, const bool goalie,
                                const Vector2D& pos, const double& body, const double& stamina)
{
    updateByHear(side, unum, goalie, pos);

    // A body seen in this or the last cycle wins over the heard one.
    if (body != NO_BODY_HEARD && M_body_count > 1) {
        M_body = body;
        M_body_count = 1;
    }
    // Zero or negative means no stamina was reported.
    if (stamina > 0.0) {
        M_heard_stamina = stamina;
    }
}

void PlayerObject::updateByFullstate(const FullstateSensor::PlayerT& player,
                                     const Vector2D& self_pos, const Vector2D& ball_pos)
{
    M_side = player.side_;
    M_unum = player.unum_;
    M_unum_count = 0;
    M_goalie = player.goalie_;

    M_pos = player.pos_;
    M_pos_count = 0;
    M_seen_pos = player.pos_;
    M_seen_pos_count = 0;

    M_vel = player.vel_;
    M_vel_count = 0;
    M_seen_vel = player.vel_;
    M_seen_vel_count = 0;

    M_body = player.body_;
    M_body_count = 0;
    // The face is the body direction turned by the neck angle.
    M_face = player.body_ + player.neck_;
    M_face_count = 0;

    const Vector2D from_ball = M_pos - ball_pos;
    M_dist_from_ball = from_ball.r();
    setAngleFromBallOf(from_ball);

    M_ghost_count = 0;

    M_rpos = M_pos - self_pos;
    M_rpos_count = 0;

    // the record carries an arm only while the player points
    if (player.pointto_dist_ >= 0.0) {
        // The record's arm direction is relative to the face; adding the face makes it global.
        M_pointto_angle = player.pointto_dir_ + M_face.degree();
        M_pointto_count = 0;
    }

    M_kicked = player.kicked_;
    updateTackle(player.tackle_);
}

void PlayerObject::updateSelfBallRelated(const Vector2D& self_pos, const Vector2D& ball_pos)
{
    const Vector2D from_ball = M_pos - ball_pos;
    M_dist_from_ball = from_ball.r();
    setAngleFromBallOf(from_ball);

    const Vector2D from_self = M_pos - self_pos;
    M_dist_from_self = from_self.r();
    setAngleFromSelfOf(from_self);

    // A relative position seen in this cycle (count 0) is kept; otherwise it is recomputed from
    // the global estimate.
    if (M_rpos_count > 0) {
        M_rpos = from_self;
    }
}

void PlayerObject::forget()
{
    M_pos_count = COUNT_NEVER;
    M_seen_pos_count = COUNT_NEVER;
    M_heard_pos_count = COUNT_NEVER;
    M_vel_count = COUNT_NEVER;
    M_seen_vel_count = COUNT_NEVER;
    M_face_count = COUNT_NEVER;
    M_pointto_count = COUNT_NEVER;
    M_tackle_count = COUNT_NEVER;
}

bool PlayerObject::isKickable(const double& margin) const
{
    const double area = M_player_type ? M_player_type->kickableArea()
                                      : ServerParam::i().defaultKickableArea();
    // Example: an area of 1.085 and a margin of 0.1 accept a ball closer than 0.985.
    return area - margin > M_dist_from_ball;
}

bool PlayerObject::CountCmp::operator()(const PlayerObject& a, const PlayerObject& b) const
{
    // goalies first; two goalies compare like two field players, so that the order stays
    // strict for sorting
    if (a.goalie() != b.goalie()) {
        return a.goalie();
    }
    return a.posCount() < b.posCount();
}

}  // namespace vorn
