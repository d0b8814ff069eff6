/*
 * Keeps the agent's running estimate of the ball. update() advances the state one cycle (queued
 * kick, play-mode rule, move, decay, aging every count up to 1000). The see, hear, fullstate and
 * collision setters then overwrite parts of the state. updateSelfRelated() derives the relative
 * position from the global one, or the reverse, and updateRecord() copies the result into a
 * 30-slot ring. M_rpos_prev is taken at the end of update() and read by updateSelfRelated() and
 * updateByHear(), so update() has to run first in a cycle. The validity thresholds are class-wide
 * statics shared by every instance.
 */
#include <vorn/player/ball_object.h>

#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/self_object.h>
#include <vorn/util/game_mode.h>

#include <algorithm>
#include <cmath>

namespace vorn {

// Shared by every BallObject; set_count_thr() changes them for all instances at once.
int BallObject::S_pos_count_thr = BallObject::DEFAULT_POS_COUNT_THR;
int BallObject::S_rpos_count_thr = BallObject::DEFAULT_RPOS_COUNT_THR;
int BallObject::S_vel_count_thr = BallObject::DEFAULT_VEL_COUNT_THR;

namespace {

// Marks a value never observed; because counts stop here, repeated aging cannot overflow an int.
constexpr int COUNT_NEVER = 1000;

/// Adds 1 to a count, stopping at 1000.
void
age(int& count)
{
    // For example, 5 becomes 6, 999 becomes 1000 and 1000 stays 1000.
    count = std::min(COUNT_NEVER, count + 1);
}

}  // namespace

// Every count starts at 1000, so with the default thresholds posValid(), rposValid() and
// velValid() are all false until something is observed.
BallObject::State::State()
    : pos_(0.0, 0.0),
      pos_error_(0.0, 0.0),
      pos_count_(COUNT_NEVER),
      rpos_(Vector2D::INVALIDATED),
      rpos_error_(0.0, 0.0),
      rpos_count_(COUNT_NEVER),
      seen_pos_(0.0, 0.0),
      seen_rpos_(Vector2D::INVALIDATED),
      seen_pos_count_(COUNT_NEVER),
      heard_pos_(0.0, 0.0),
      heard_pos_count_(COUNT_NEVER),
      vel_(0.0, 0.0),
      vel_error_(0.0, 0.0),
      vel_count_(COUNT_NEVER),
      seen_vel_(0.0, 0.0),
      seen_vel_count_(COUNT_NEVER),
      heard_vel_(0.0, 0.0),
      heard_vel_count_(COUNT_NEVER),
      lost_count_(0),
      ghost_count_(0)
{
}

// The default-constructed array holds 30 never-observed states, so the history counts as full from
// the start.
BallObject::StateRecord::StateRecord()
    : M_states(),
      M_head(0)
{
}

void
BallObject::StateRecord::push_front(const State& s)
{
    // Adding MAX_RECORD - 1 moves the head back one slot without taking a size_t below zero. For
    // example, head 0 becomes 29, and slot 29, which was the oldest (index 29 from head 0), is
    // overwritten by the newest state.
    M_head = (M_head + MAX_RECORD - 1) % MAX_RECORD;
    M_states[M_head] = s;
}

// M_rpos_prev starts invalid, so updateSelfRelated() cannot predict from the agent's move until
// update() has stored a valid relative position.
BallObject::BallObject()
    : M_state(),
      M_state_record(),
      M_dist_from_self(1000.0),
      M_angle_from_self(0.0),
      M_rpos_prev(Vector2D::INVALIDATED)
{
}

// The values are taken as given; a threshold above 1000 would make even never-observed values
// count as valid.
void
BallObject::set_count_thr(const int pos_thr, const int rpos_thr, const int vel_thr)
{
    S_pos_count_thr = pos_thr;
    S_rpos_count_thr = rpos_thr;
    S_vel_count_thr = vel_thr;
}

void
BallObject::update(const ActionEffector& effector, const GameMode& game_mode,
                   const GameTime& /*current*/)
{
    const ServerParam& SP = ServerParam::i();

    Vector2D new_vel(0.0, 0.0);
    // Only a valid velocity is carried forward. Otherwise new_vel stays zero, so the position does
    // not move and vel_ becomes zero below.
    if (velValid()) {
        new_vel = M_state.vel_;
        Vector2D kick_accel(0.0, 0.0);
        Vector2D kick_error(0.0, 0.0);
        // The kick registered this cycle has not reached the server's reply yet, so its
        // acceleration, clipped to ballAccelMax, is added to the prediction here.
        if (effector.lastBodyCommandType() == PlayerCommand::KICK) {
            effector.getKickInfo(&kick_accel, &kick_error);
            if (kick_accel.r() > SP.ballAccelMax()) {
                kick_accel.setLength(SP.ballAccelMax());
            }
            dlog.addText(Logger::WORLD,
                         "ball_object (update) queued_kick_accel=(%.3f, %.3f)"
                         " new_vel=(%.3f %.3f)",
                         kick_accel.x, kick_accel.y, new_vel.x + kick_accel.x,
                         new_vel.y + kick_accel.y);
            new_vel += kick_accel;
        }
        if (new_vel.r() > SP.ballSpeedMax()) {
            new_vel.setLength(SP.ballSpeedMax());
        }
        // The error grows on both axes by speed times ballRand, plus the kick's error; for
        // example, speed 2.0 with ballRand 0.05 adds 0.1 per axis.
        const double rand = new_vel.r() * SP.ballRand();
        M_state.vel_error_.add(rand + kick_error.x, rand + kick_error.y);
    }

    bool set_play_reset = false;
    // In these modes the ball moves freely, so the position only ages. At kick-off the ball is put
    // at the centre with count 0.
    switch (game_mode.type()) {
    case GameMode::PlayOn:
    case GameMode::GoalKick_:
    case GameMode::PenaltyTaken_:
    case GameMode::GoalieCatch_:
        age(M_state.pos_count_);
        break;
    case GameMode::BeforeKickOff:
    case GameMode::KickOff_:
        M_state.pos_.assign(0.0, 0.0);
        M_state.seen_pos_.assign(0.0, 0.0);
        M_state.pos_count_ = 0;
        dlog.addText(Logger::WORLD, "ball_object (update) before_kick_off. set to center.");
        set_play_reset = true;
        break;
    default:
        // In other set plays, a position that is at most one cycle old is kept with count 1 if the
        // relative position is fresh or the ball is at least visibleDistance away. In every other
        // case the position is marked as never observed.
        if (M_state.pos_count_ <= 1
            && (M_state.rpos_count_ == 0 || M_dist_from_self >= SP.visibleDistance())) {
            M_state.pos_count_ = 1;
            dlog.addText(Logger::WORLD,
                         "ball_object (update) SetPlay. seen once. posCount=%d rposCount=%d"
                         " distFromSelf=%.3f",
                         M_state.pos_count_, M_state.rpos_count_, M_dist_from_self);
        } else {
            M_state.pos_count_ = COUNT_NEVER;
            dlog.addText(Logger::WORLD,
                         "ball_object (update) SetPlay. but not seen. posCount=%d rposCount=%d."
                         " distFromSelf=%.3f",
                         M_state.pos_count_, M_state.rpos_count_, M_dist_from_self);
        }
        set_play_reset = true;
        break;
    }

    // Every set-play branch treats the ball as at rest, so the velocity becomes exactly zero with
    // count 0.
    if (set_play_reset) {
        new_vel.assign(0.0, 0.0);
        M_state.vel_error_.assign(0.0, 0.0);
        M_state.vel_count_ = 0;
        M_state.seen_vel_.assign(0.0, 0.0);
        M_state.seen_vel_count_ = 0;
    }

    // As in the server's model, the position moves by the undecayed velocity and the velocity
    // decays afterwards; vel (1, 0) with decay 0.94 moves the ball 1.0 and leaves vel 0.94.
    if (posValid()) {
        M_state.pos_ += new_vel;
        M_state.pos_error_ += M_state.vel_error_;
    }

    M_state.vel_ = new_vel * SP.ballDecay();
    M_state.vel_error_ *= SP.ballDecay();

    // pos_count_ is left out here because the switch above already aged or set it.
    age(M_state.seen_pos_count_);
    age(M_state.rpos_count_);
    age(M_state.heard_pos_count_);
    age(M_state.vel_count_);
    age(M_state.seen_vel_count_);
    age(M_state.heard_vel_count_);
    age(M_state.lost_count_);

    // Taken after aging and before this cycle's sees arrive, so it holds the last cycle's relative
    // position.
    M_rpos_prev = M_state.rpos_;
}

void
BallObject::updateAll(const Vector2D& pos, const Vector2D& pos_err, const int pos_count,
                      const Vector2D& rpos, const Vector2D& rpos_err, const Vector2D& vel,
                      const Vector2D& vel_err, const int vel_count)
{
    dlog.addText(Logger::WORLD, "ball_object (updateAll)");
    updatePos(pos, pos_err, pos_count, rpos, rpos_err);
    updateOnlyVel(vel, vel_err, vel_count);
}

void
BallObject::updatePos(const Vector2D& pos, const Vector2D& pos_err, const int pos_count,
                      const Vector2D& rpos, const Vector2D& rpos_err)
{
    dlog.addText(Logger::WORLD, "ball_object (updatePos) pos(%.2f %.2f) count=%d", pos.x,
                 pos.y, pos_count);
    M_state.pos_ = pos;
    M_state.pos_error_ = pos_err;
    M_state.pos_count_ = pos_count;
    M_state.seen_pos_ = pos;
    // The seen count is reset to 0 whatever pos_count is passed.
    M_state.seen_pos_count_ = 0;

    updateOnlyRelativePos(rpos, rpos_err);

    // A successful see ends both the lost and the ghost state.
    M_state.lost_count_ = 0;
    M_state.ghost_count_ = 0;
}

void
BallObject::updateOnlyRelativePos(const Vector2D& rpos, const Vector2D& rpos_err)
{
    dlog.addText(Logger::WORLD, "ball_object (updateOnlyRelativePos) rpos=(%2.f %.2f) error=(%f %f)",
                 rpos.x, rpos.y, rpos_err.x, rpos_err.y);
    M_state.rpos_ = rpos;
    M_state.rpos_error_ = rpos_err;
    // Count 0 tells updateSelfRelated() to take the distance and angle straight from this relative
    // position.
    M_state.rpos_count_ = 0;
    M_state.seen_rpos_ = rpos;
}

void
BallObject::updateOnlyVel(const Vector2D& vel, const Vector2D& vel_err, const int vel_count)
{
    dlog.addText(Logger::WORLD, "ball_object (updateOnlyVel) vel=(%2.f %.2f) error=(%f %f) count=%d",
                 vel.x, vel.y, vel_err.x, vel_err.y, vel_count);
    M_state.vel_ = vel;
    M_state.vel_error_ = vel_err;
    M_state.vel_count_ = vel_count;
    M_state.seen_vel_ = vel;
    M_state.seen_vel_count_ = vel_count;
}

void
BallObject::updateByCollision(const Vector2D& pos, const int pos_count, const Vector2D& rpos,
                              const int rpos_count, const Vector2D& vel, const int vel_count)
{
    dlog.addText(Logger::WORLD,
                 "ball_object (updateByCollision) pos(%.2f %.2f)count=%d rpos=(%2.f %.2f)count=%d"
                 " vel=(%.2f %.2f)count=%d",
                 pos.x, pos.y, pos_count, rpos.x, rpos.y, rpos_count, vel.x, vel.y, vel_count);
    // Errors, seen values and the lost and ghost counts keep their previous values.
    M_state.pos_ = pos;
    M_state.pos_count_ = pos_count;
    M_state.rpos_ = rpos;
    M_state.rpos_count_ = rpos_count;
    M_state.vel_ = vel;
    M_state.vel_count_ = vel_count;
}

void
BallObject::updateByFullstate(const Vector2D& pos, const Vector2D& vel, const Vector2D& self_pos)
{
    // Fullstate is exact, so every error is zeroed. The heard values keep their previous values.
    M_state.pos_ = pos;
    M_state.pos_error_.assign(0.0, 0.0);
    M_state.pos_count_ = 0;
    M_state.rpos_ = pos - self_pos;
    M_state.rpos_error_.assign(0.0, 0.0);
    M_state.rpos_count_ = 0;
    M_state.seen_pos_ = pos;
    M_state.seen_rpos_ = M_state.rpos_;
    M_state.seen_pos_count_ = 0;
    M_state.vel_ = vel;
    M_state.vel_error_.assign(0.0, 0.0);
    M_state.vel_count_ = 0;
    M_state.seen_vel_ = vel;
    M_state.seen_vel_count_ = 0;
    M_state.lost_count_ = 0;
    M_state.ghost_count_ = 0;
}

void
BallObject::takeHeard(const Vector2D& heard_pos, const Vector2D& heard_vel, const bool use_vel)
{
    // Heard values get count 1 rather than 0. The velocity is taken only when use_vel is set.
    M_state.pos_ = heard_pos;
    M_state.pos_count_ = 1;
    if (use_vel) {
        M_state.vel_ = heard_vel;
        M_state.vel_count_ = 1;
    }
}

void
BallObject::updateByHear(const ActionEffector& effector, const double sender_to_ball_dist,
                         const Vector2D& heard_pos, const Vector2D& heard_vel)
{
    // An invalid heard_vel means no velocity was in the report. A heard speed of 0.001 or less is
    // still recorded but never taken as the velocity.
    const bool vel_heard = heard_vel.isValid();
    const bool vel_usable = vel_heard && heard_vel.r() > 0.001;

    if (vel_heard) {
        dlog.addText(Logger::WORLD,
                     "ball_object (updateByHear) heard_pos=(%.2f, %.2f) heard_vel=(%.2f, %.2f)",
                     heard_pos.x, heard_pos.y, heard_vel.x, heard_vel.y);
    } else {
        dlog.addText(Logger::WORLD, "ball_object (updateByHear) heard_pos=(%.2f, %.2f) no vel",
                     heard_pos.x, heard_pos.y);
    }

    // The report is always recorded, even when none of the rules below replaces the estimate.
    M_state.heard_pos_ = heard_pos;
    M_state.heard_pos_count_ = 0;
    M_state.heard_vel_ = heard_vel;
    M_state.heard_vel_count_ = 0;

    // After the agent's own kick command the estimate already holds the kick, so only the heard
    // values are kept.
    if (effector.lastBodyCommandType() == PlayerCommand::KICK) {
        dlog.addText(Logger::WORLD, "ball_object (updateByHear) last command is kick.");
        return;
    }

    const double dist_to_estimate = heard_pos.dist(M_state.pos_);

    // A ghost ball together with a report within 3.0 of the estimate means the teammate's value is
    // taken.
    if (M_state.ghost_count_ > 0 && dist_to_estimate < 3.0) {
        dlog.addText(Logger::WORLD, "ball_object (updateByHear) ghost detected.");
        takeHeard(heard_pos, heard_vel, vel_usable);
        return;
    }

    // A position not seen this cycle is replaced if the report is more than 2.0 away, has no
    // velocity, or differs by more than 1.0 on either velocity axis. For example, pos_count 1 and
    // a report 2.5 away trigger this rule.
    if (M_state.pos_count_ > 0
        && (dist_to_estimate > 2.0 || !vel_heard
            || std::fabs(heard_vel.x - M_state.vel_.x) > 1.0
            || std::fabs(heard_vel.y - M_state.vel_.y) > 1.0)) {
        dlog.addText(Logger::WORLD, "ball_object (updateByHear) big difference from last internal state.");
        takeHeard(heard_pos, heard_vel, vel_usable);
        return;
    }

    // The agent's distance to the ball last cycle, or 1000 when it is unknown.
    const double my_dist = M_rpos_prev.isValid() ? M_rpos_prev.r() : 1000.0;

    if (sender_to_ball_dist < 5.0 && M_state.pos_count_ > 0) {
        dlog.addText(Logger::WORLD, "ball_object (updateByHear) sent from the player near to the ball.");
        takeHeard(heard_pos, heard_vel, vel_usable);
        return;
    }

    if (sender_to_ball_dist < 20.0 && M_state.pos_count_ > 1) {
        dlog.addText(Logger::WORLD, "ball_object (updateByHear) low accuracy.");
        takeHeard(heard_pos, heard_vel, vel_usable);
        return;
    }

    // With pos_count 0 only this rule can replace the estimate, and then the heard position also
    // overrides the one just seen.
    if (vel_usable
        && (M_state.vel_count_ > 3
            || ((M_state.vel_count_ == 2 || M_state.vel_count_ == 3) && my_dist > 1.4
                && sender_to_ball_dist < 10.0))) {
        dlog.addText(Logger::WORLD,
                     "ball_object (updateByHear) low vel accuracy. velCount=%d sender_ball_dist=%.3f"
                     " prev_my_dist=%.3f",
                     M_state.vel_count_, sender_to_ball_dist, my_dist);
        takeHeard(heard_pos, heard_vel, vel_usable);
    }
}

void
BallObject::setGhost(const GameTime& /*time*/)
{
    // The first miss only marks a ghost. From the second miss on, position and relative position
    // are marked never observed and the distance becomes unknown.
    if (M_state.ghost_count_ > 0) {
        ++M_state.ghost_count_;
        M_state.pos_count_ = COUNT_NEVER;
        M_state.rpos_count_ = COUNT_NEVER;
        M_state.lost_count_ = 0;
        M_dist_from_self = 1000.0;
    } else {
        M_state.ghost_count_ = 1;
    }
}

void
BallObject::setOpponentControlEffect()
{
    dlog.addText(Logger::WORLD, "ball_object (setOpponentControlEffect) velocity is set to Zero.");
    // The dropped velocity is moved into the error so the uncertainty still covers it. The count
    // is incremented without the 1000 cap of age().
    M_state.vel_error_ += M_state.vel_;
    M_state.vel_.assign(0.0, 0.0);
    ++M_state.vel_count_;
}

void
BallObject::updateSelfRelated(const SelfObject& self)
{
    // A relative position seen this cycle gives the distance and angle directly.
    if (M_state.rpos_count_ == 0) {
        M_dist_from_self = M_state.rpos_.r();
        M_angle_from_self = M_state.rpos_.th();
        return;
    }

    // Otherwise the relative position is predicted from last cycle's. vel_ was already decayed in
    // update(), so dividing by the decay recovers the move made: 0.94 / 0.94 gives a move of 1.0.
    // The zero-decay guards avoid division by zero.
    if (M_rpos_prev.isValid() && self.lastMove().isValid()) {
        dlog.addText(Logger::WORLD,
                     "ball_object (updateSelfRelated) update rpos using self move(%.2f %.2f)",
                     self.lastMove().x, self.lastMove().y);
        const double ball_decay = ServerParam::i().ballDecay();
        const Vector2D ball_move
            = std::fabs(ball_decay) <= 1.0e-6 ? M_state.vel_ : M_state.vel_ / ball_decay;
        M_state.rpos_ = M_rpos_prev + ball_move - self.lastMove();

        const double self_decay = self.playerType().playerDecay();
        const Vector2D self_vel_error = std::fabs(self_decay) < 1.0e-6
                                            ? self.velError()
                                            : self.velError() / self_decay;
        M_state.rpos_error_ += M_state.vel_error_ + self_vel_error;
    }

    // A relative position that is newer than the global one (smaller count) sets the global
    // position, and the two errors add up.
    if (M_state.rpos_.isValid() && M_state.pos_count_ > M_state.rpos_count_) {
        dlog.addText(Logger::WORLD, "ball_object (updateSelfRelated) set pos by rpos(%.2f %.2f)",
                     M_state.rpos_.x, M_state.rpos_.y);
        M_state.pos_ = self.pos() + M_state.rpos_;
        M_state.pos_error_ = self.posError() + M_state.rpos_error_;
        M_dist_from_self = M_state.rpos_.r();
        M_angle_from_self = M_state.rpos_.th();
        return;
    }

    // Otherwise the relative position is derived from a valid global position.
    if (posValid()) {
        dlog.addText(Logger::WORLD, "ball_object (updateSelfRelated) set rpos by pos");
        M_state.rpos_ = M_state.pos_ - self.pos();
        M_state.rpos_error_ = M_state.pos_error_ + self.posError();
        M_dist_from_self = M_state.rpos_.r();
        M_angle_from_self = M_state.rpos_.th();
        return;
    }

    // With neither position known, the distance falls back to 1000 and the angle to 0.
    dlog.addText(Logger::WORLD, "ball_object (updateSelfRelated) failed");
    M_dist_from_self = 1000.0;
    M_angle_from_self = 0.0;
}

void
BallObject::updateRecord()
{
    M_state_record.push_front(M_state);
}

const BallObject::State*
BallObject::getState(const int n) const
{
    // Only n from 0 to 29 is in the history.
    if (n < 0 || static_cast<std::size_t>(n) >= M_state_record.size()) {
        return nullptr;
    }
    return &M_state_record[static_cast<std::size_t>(n)];
}

Vector2D
BallObject::inertiaTravel(const int n) const
{
    // The displacement is vel times (1 + d + ... + d^(n-1)), which equals vel(1 - d^n)/(1 - d);
    // vel 2, d 0.94, n 2 gives 3.88. With no decay it is n times vel.
    const double decay = ServerParam::i().ballDecay();
    if (std::fabs(1.0 - decay) <= 1.0e-6) {
        return vel() * static_cast<double>(n);
    }
    return vel() * ((1.0 - std::pow(decay, n)) / (1.0 - decay));
}

Vector2D
BallObject::inertiaFinalPoint() const
{
    // This is the limit of that sum, vel/(1 - d); vel 1.0 with decay 0.94 travels about 16.67.
    // With decay 1 the sum has no limit, so pos + vel is returned.
    const double decay = ServerParam::i().ballDecay();
    if (std::fabs(1.0 - decay) <= 1.0e-6) {
        return pos() + vel();
    }
    return pos() + vel() / (1.0 - decay);
}

double
BallObject::calc_travel_step(const double& distance, const double& first_speed)
{
    const double decay = ServerParam::i().ballDecay();
    if (first_speed <= 1.0e-10 || distance < 0.0 || decay <= 1.0e-10) {
        return -1.0;
    }
    if (distance <= 1.0e-10) {
        return 0.0;
    }
    if (std::fabs(1.0 - decay) <= 1.0e-10) {
        // No decay: the ball keeps its first speed.
        return distance / first_speed;
    }
    // The code solves distance = v0(1 - d^n)/(1 - d) for n, using d^n = c. For distance 10, v0 2
    // and d 0.94, c = 0.7 and n = ln 0.7 / ln 0.94, about 5.76. A c of zero or below means the
    // distance lies beyond the ball's full reach v0/(1 - d), which is 33.3 here, so -1 is
    // returned.
    const double c = distance * (decay - 1.0) / first_speed + 1.0;
    if (c <= 1.0e-10) {
        return -1.0;
    }
    return std::log(c) / std::log(decay);
}

}  // namespace vorn
