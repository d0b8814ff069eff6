// The world model's once-per-cycle step and its updates after sense_body and see: the agent
// and the ball localised from a see, the ball velocity from position differences, and the
// view cone of each see.

#include <vorn/player/world_model.h>

#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/body_sensor.h>
#include <vorn/player/localization.h>
#include <vorn/player/penalty_kick_state.h>
#include <vorn/player/visual_sensor.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace vorn {

// Advances every record to cycle current exactly once. It ages self and ball, clears the per-cycle
// player views and ages each player record, dropping those IsInvalidOp rejects. It then raises the
// direction counts and shifts the view-area history. updateAfterSenseBody and updateAfterSee call
// it whenever M_time still lags current.
void
WorldModel::update(const ActionEffector& act, const GameTime& current)
{
    // A second call in the same cycle would age every record twice, so it only prints and returns.
    if (M_time == current) {
        std::cerr << M_teamname << " : " << M_self.unum() << current
                  << "internal update called twice ??" << std::endl;
        return;
    }

    M_time = current;

    M_self.update(act, current);
    M_ball.update(act, M_game_mode, current);

    clearPlayerViews();

    // While current.stopped() is 20 or less after a goal (e.g. 20 clears, 21 keeps), and at any
    // time before kick-off, no player record survives into the cycle.
    if (M_game_mode.type() == GameMode::BeforeKickOff
        || (M_game_mode.type() == GameMode::AfterGoal_ && current.stopped() <= 20)) {
        M_teammates.clear();
        M_opponents.clear();
        M_unknown_players.clear();
    }

    // update runs on each player before remove_if, so the validity test sees the records already
    // aged to this cycle.
    for (PlayerCont* players : { &M_teammates, &M_opponents, &M_unknown_players }) {
        for (PlayerObject& p : *players) {
            p.update();
        }
        players->remove_if(PlayerObject::IsInvalidOp());
    }

    // Each count grows by one per cycle and saturates, e.g. 9 becomes 10 and 10 stays 10.
    for (int& count : M_dir_count) {
        count = std::min(count + 1, 10);
    }

    // The history keeps its length: the oldest cone is dropped and a placeholder with width -1 and
    // an invalid origin takes the front, which updateAfterSee overwrites only for a usable see.
    // The container must not be empty here.
    M_view_area_cont.pop_back();
    M_view_area_cont.push_front(ViewArea(-1.0, Vector2D::INVALIDATED, AngleDeg(0.0), current));
}

// The sense_body is applied to self and localisation before the internal update runs, and only
// when it is stamped with current. M_sense_body_time and the card are recorded either way.
void
WorldModel::updateAfterSenseBody(const BodySensor& sense_body, const ActionEffector& act,
                                 const GameTime& current)
{
    if (M_sense_body_time == current) {
        std::cerr << M_teamname << " : " << M_self.unum() << current
                  << " world.updateAfterSense: called twice" << std::endl;
        dlog.addText(Logger::WORLD, "world_model (updateAfterSense) called twide");
        return;
    }

    beginUpdate();

    M_sense_body_time = sense_body.time();
    dlog.addText(Logger::WORLD, "*************** updateAfterSense ***************");

    // A sense_body stamped with another cycle still sets M_sense_body_time and the card, but
    // leaves self and localisation untouched.
    if (sense_body.time() == current) {
        M_self.updateAfterSenseBody(sense_body, act, current);
        M_localize->updateBySenseBody(sense_body);
    }

    const int unum = M_self.unum();
    // Only numbers 1 to 11 index the card array, e.g. unum 11 writes slot 10; any other value
    // skips the store.
    if (1 <= unum && unum <= 11) {
        M_teammate_card[unum - 1] = sense_body.card();
    }

    if (M_time != current) {
        dlog.addText(Logger::WORLD, "world_model (updateAfterSense) call internal update");
        update(act, current);
    }
}

void
WorldModel::updateAfterSee(const VisualSensor& see, const BodySensor& sense_body,
                           const ActionEffector& act, const GameTime& current)
{
    if (M_see_time == current) {
        std::cerr << M_teamname << " : " << M_self.unum() << current
                  << " (updateAfterSee) : called twice " << std::endl;
        return;
    }

    beginUpdate();

    // The cycle step must come first so that the see data lands on records already aged to
    // current.
    if (M_time != current) {
        update(act, current);
    }

    M_see_time = current;
    dlog.addText(Logger::WORLD, "*************** updateAfterSee *****************");

    // When a fullstate arrived this cycle, the see only records the view cone and direction
    // counts; no localisation or ghost check runs.
    if (M_fullstate_time == current) {
        const ViewArea varea(M_self.viewWidth().width(), M_self.pos(), M_self.face(), current);
        M_view_area_cont.front() = varea;
        updateDirCount(varea);
        return;
    }

    // The opponent name is latched from the first see that carries one and never replaced.
    if (M_opponent_teamname.empty() && !see.opponentTeamName().empty()) {
        M_opponent_teamname = see.opponentTeamName();
    }

    // Self goes first because localizeBall reads the face and position set here; a failed self
    // localisation does not stop the ball and players from being processed.
    localizeSelf(see, sense_body, current);
    localizeBall(see, act, current);
    localizePlayers(see);

    // With an old own position (count above 10) or a low-quality view, the front of the history
    // keeps the placeholder from update and no ghost check runs.
    if (M_self.posCount() > 10 || M_self.viewQuality() != ViewQuality::HIGH) {
        return;
    }

    const ViewArea varea(M_self.viewWidth().width(), M_self.pos(), M_self.face(), current);
    M_view_area_cont.front() = varea;
    checkGhost(varea);
    updateDirCount(varea);
}

// Returns false when the face or the position estimate fails, and true otherwise, even when the
// position came back invalid and was not applied.
bool
WorldModel::localizeSelf(const VisualSensor& see, const BodySensor& sense_body,
                         const GameTime& current)
{
    // The localisation answers in the server's frame of the see; the model keeps our team's
    // frame. In a shoot-out the kick taker and the goalie see from the shoot-out end.
    const bool right_side = (M_our_side == RIGHT);
    // Outside a shoot-out only the right-side team flips. In a shoot-out the kick taker flips
    // exactly when the on-field side is LEFT and our goalie exactly when it is RIGHT, e.g. our
    // side RIGHT, on-field LEFT: taker flips, goalie does not.
    bool reverse = right_side;
    const SideID onfield_side = M_penalty_kick_state->onfieldSide();
    if (onfield_side != NEUTRAL) {
        if (M_penalty_kick_state->isKickTaker(M_our_side, M_self.unum())) {
            reverse = (onfield_side == LEFT);
        } else if (M_self.goalie()) {
            reverse = (onfield_side == RIGHT);
        }
    }

    double face = -360.0;
    double face_err = 0.0;
    if (!M_localize->estimateSelfFace(see, &face, &face_err)) {
        return false;
    }

    // Flipping adds 180 degrees, e.g. a seen face of 30 becomes AngleDeg(210); the error is capped
    // at 180.
    const AngleDeg my_face = reverse ? AngleDeg(face + 180.0) : AngleDeg(face);
    const double my_face_err = std::min(face_err, 180.0);

    M_self.updateAngleBySee(my_face, my_face_err, current);
    M_self.updateVelDirAfterSee(sense_body, current);

    Vector2D pos(Vector2D::INVALIDATED);
    Vector2D pos_err(0.0, 0.0);
    // The localisation gets the unflipped face because it works in the see's frame; only its
    // result is mirrored below.
    if (!M_localize->localizeSelf(see, face, face_err, &pos, &pos_err)) {
        return false;
    }

    if (pos.isValid()) {
        if (reverse) {
            // Mirroring through the centre, e.g. (10, -5) becomes (-10, 5).
            pos.x = -pos.x;
            pos.y = -pos.y;
        }
        M_self.updatePosBySee(pos, pos_err, my_face, my_face_err, current);
    }

    return true;
}

void
WorldModel::localizeBall(const VisualSensor& see, const ActionEffector& act,
                         const GameTime& /*current*/)
{
    // A relative ball position needs a valid face, so nothing is updated without one or without a
    // seen ball.
    if (!M_self.faceValid() || see.balls().empty()) {
        return;
    }

    const ServerParam& SP = ServerParam::i();

    Vector2D rpos(Vector2D::INVALIDATED);
    Vector2D rpos_err(0.0, 0.0);
    Vector2D rvel(Vector2D::INVALIDATED);
    Vector2D rvel_err(0.0, 0.0);
    if (!M_localize->localizeBallRelative(see, M_self.face().degree(), M_self.faceError(),
                                          &rpos, &rpos_err, &rvel, &rvel_err)
        || !rpos.isValid()) {
        return;
    }

    // Without an own position only the relative position is stored. A velocity is taken from two
    // consecutive relative positions when the ball was seen last cycle, is farther than body plus
    // ball size plus 0.1, and the last own move is known. Example: rpos (2,0), previous (1,0),
    // move (0.5,0), decay 0.9 gives (1.5,0)*0.9 = (1.35,0).
    if (!M_self.posValid()) {
        if (M_ball.rposCount() == 1
            && see.balls().front().dist_
                   > M_self.playerType().playerSize() + SP.ballSize() + 0.1
            && M_self.lastMove().isValid()) {
            const Vector2D vel = (rpos - M_ball.rposPrev() + M_self.lastMove()) * SP.ballDecay();
            const Vector2D vel_err = (rpos_err + M_self.velError()) * SP.ballDecay();
            M_ball.updateOnlyVel(vel, vel_err, 1);
        }
        M_ball.updateOnlyRelativePos(rpos, rpos_err);
        return;
    }

    // The global position and its error are the own values plus the relative ones.
    Vector2D pos = M_self.pos() + rpos;
    const Vector2D pos_err = M_self.posError() + rpos_err;
    Vector2D vel(Vector2D::INVALIDATED);
    Vector2D vel_err(0.0, 0.0);
    // 1000 marks "no velocity"; a seen relative velocity with a valid own velocity drops it to 0.
    int vel_count = 1000;

    if (rvel.isValid() && M_self.velValid()) {
        vel = M_self.vel() + rvel;
        vel_err = rvel_err + M_self.velError();
        vel_count = 0;
    }

    // Play on, goal kick and penalty taken keep the seen values. Kick-off puts the ball at the
    // centre at rest. Kick-in snaps y to the touchline of its sign (e.g. 33.4 becomes
    // pitchHalfWidth; 0 stays). Every other mode keeps the position but sets the velocity to zero.
    switch (M_game_mode.type()) {
    case GameMode::PlayOn:
    case GameMode::GoalKick_:
    case GameMode::PenaltyTaken_:
        break;
    case GameMode::KickOff_:
        pos.assign(0.0, 0.0);
        vel.assign(0.0, 0.0);
        vel_count = 0;
        break;
    case GameMode::KickIn_:
        if (pos.y > 0.0) {
            pos.y = SP.pitchHalfWidth();
        } else if (pos.y < 0.0) {
            pos.y = -SP.pitchHalfWidth();
        }
        vel.assign(0.0, 0.0);
        vel_count = 0;
        break;
    default:
        vel.assign(0.0, 0.0);
        vel_count = 0;
        break;
    }

    // Only the three play modes that keep the seen values can reach here with no velocity.
    if (!vel.isValid()) {
        estimateBallVelByPosDiff(see, act, rpos, rpos_err, vel, vel_err, vel_count);
    }

    // With no velocity from any source, only the position is updated.
    if (vel.isValid()) {
        M_ball.updateAll(pos, pos_err, M_self.posCount(), rpos, rpos_err, vel, vel_err,
                         vel_count);
    } else {
        M_ball.updatePos(pos, pos_err, M_self.posCount(), rpos, rpos_err);
    }
}

// Fills vel, vel_error and vel_count from differences of seen relative positions plus the own
// moves. Each time it returns without assigning (collision, no ball, unmet conditions), the
// arguments stay as passed.
void
WorldModel::estimateBallVelByPosDiff(const VisualSensor& see, const ActionEffector& act,
                                     const Vector2D& rpos, const Vector2D& rpos_error,
                                     Vector2D& vel, Vector2D& vel_error, int& vel_count)
{
    if (M_self.collidesWithPlayer() || M_self.collidesWithPost() || see.balls().empty()) {
        return;
    }

    const ServerParam& SP = ServerParam::i();
    const double decay = SP.ballDecay();
    const double seen_dist = see.balls().front().dist_;

    // The ball was seen last cycle: a one-cycle difference is used.
    if (M_ball.rposCount() == 1) {
        if (seen_dist < 3.15 && M_ball.rposPrev().isValid() && M_self.velValid()
            && M_self.lastMove(0).isValid()) {
            const Vector2D new_vel = (rpos - M_ball.rposPrev() + M_self.lastMove(0)) * decay;
            const Vector2D new_err = (rpos_error + M_self.velError()) * decay;

            // The new estimate is dropped while the seen velocity is under 3 cycles old, the ball
            // was and is over 1.5 away, and each component differs by under 0.1; vel then stays as
            // the caller passed it.
            if (M_ball.seenVelCount() < 3 && M_ball.rposPrev().r() > 1.5 && seen_dist > 1.5
                && std::fabs(new_vel.x - M_ball.vel().x) < 0.1
                && std::fabs(new_vel.y - M_ball.vel().y) < 0.1) {
                // The seen velocity is still as good: keep it.
                return;
            }

            vel = new_vel;
            vel_error = new_err;
            vel_count = 1;
        }
    } else if (M_ball.rposCount() == 2) {
        // The ball was seen two cycles ago: a two-cycle difference is used, but not after a kick,
        // since the ball would have changed speed in between.
        if (seen_dist < 3.15 && act.lastBodyCommandType() != PlayerCommand::KICK
            && M_ball.seenRPos().isValid() && M_ball.seenRPos().r() < 3.15
            && M_self.velValid() && M_self.lastMove(0).isValid()
            && M_self.lastMove(1).isValid()) {
            // Two steps cover u + u*decay and the present velocity is u*decay^2, hence the factor.
            // Example: decay 0.9, displacement (1.9,0) gives (1.9,0)*0.81/1.9 = (0.81,0).
            const Vector2D new_vel = (rpos - M_ball.seenRPos() + M_self.lastMove(0)
                                      + M_self.lastMove(1))
                                     * (decay * decay / (decay + 1.0));
            const double new_speed = new_vel.r();
            const double cur_speed = M_ball.vel().r();
            const double rand = SP.ballRand();

            // Accepted only if consistent with the current velocity and ballRand. Example: rand
            // 0.05 and speed 1.0 need a new speed between 0.8 and 1.1 and a vector difference of
            // at most 0.2.
            if (new_speed <= cur_speed + 0.1
                && new_speed >= cur_speed * (1.0 - 2.0 * rand) - 0.1
                && (new_vel - M_ball.vel()).r() <= 2.0 * rand * cur_speed + 0.1) {
                vel = new_vel;
                vel_error = (rpos_error * 2.0 + M_self.velError()) * decay;
                vel_count = 2;
            } else {
                vel.invalidate();
            }
        }
    }
}

}  // namespace vorn
