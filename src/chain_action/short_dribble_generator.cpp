/*
 * Builds short dribbles for the ball holder: one kick, up to two turns and 2 to 4 dashes, with the
 * ball kicked to a point just ahead of where the run ends. generate() runs once per world update.
 * It clears the old list, keeps a queued action only if it was set during this same update, and,
 * when the player can kick and is not frozen, calls createCourses() to try 16 directions around
 * the body. For each direction, simulateKickTurnsDashes() places the trap point from
 * createSelfCache()'s predicted positions, derives the kick that delivers the ball there in time,
 * and keeps the dribble if the kick is within limits and checkOpponent() finds nobody arriving
 * first. simulateDashes() builds kickless dribbles that push the ball along the body direction.
 */
#include <src/chain_action/short_dribble_generator.h>

#include <src/chain_action/dribble.h>
#include <src/chain_action/field_analyzer.h>

#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/common/stamina_model.h>
#include <vorn/geom/segment_2d.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/world_model.h>
#include <vorn/time/timer.h>

#include <algorithm>
#include <cmath>

namespace {

bool in_play(const vorn::WorldModel& wm)
{
    // Only play-on and the penalty kick modes produce dribbles.
    return wm.gameMode().type() == vorn::GameMode::PlayOn
           || wm.gameMode().isPenaltyKickMode();
}

}  // namespace

ShortDribbleGenerator::ShortDribbleGenerator()
    : M_update_stamp(),
      M_total_count(0),
      M_first_ball_pos(vorn::Vector2D::INVALIDATED),
      M_first_ball_vel(0.0, 0.0),
      M_queued_action_stamp()
{
    // 16 directions × 3 dash counts gives at most 48 kick dribbles a cycle, plus the queued action
    // and up to 20 kickless ones, which all fit within 128.
    M_courses.reserve(128);
    clear();
}

ShortDribbleGenerator& ShortDribbleGenerator::instance()
{
    static ShortDribbleGenerator s_instance;
    return s_instance;
}

const std::vector<CooperativeAction::Ptr>& ShortDribbleGenerator::courses(
    const vorn::WorldModel& wm)
{
    generate(wm);
    return M_courses;
}

void ShortDribbleGenerator::setQueuedAction(const vorn::WorldModel& wm,
                                            CooperativeAction::Ptr action)
{
    // The queued action is stamped with the current update. It must be set before that update's
    // first courses() call, because later calls return the cached list without re-reading it.
    M_queued_action_stamp = vorn::UpdateStamp(wm);
    M_queued_action = std::move(action);
}

void ShortDribbleGenerator::clear()
{
    M_total_count = 0;
    M_first_ball_pos.invalidate();
    M_first_ball_vel.assign(0.0, 0.0);
    M_courses.clear();
}

void ShortDribbleGenerator::generate(const vorn::WorldModel& wm)
{
    if (M_update_stamp == vorn::UpdateStamp(wm)) {
        return;
    }
    M_update_stamp = vorn::UpdateStamp(wm);
    clear();

    if (!in_play(wm)) {
        return;
    }

    // An action queued during an earlier update is dropped. One from this update goes into the
    // list and is then sorted along with the rest.
    if (M_queued_action_stamp != vorn::UpdateStamp(wm)) {
        M_queued_action.reset();
    } else if (M_queued_action) {
        M_courses.push_back(M_queued_action);
    }

    // Without a kickable, unfrozen player no new dribbles are built, but a queued action can still
    // be returned.
    if (!wm.self().isKickable() || wm.self().isFrozen()) {
        return;
    }

    M_first_ball_pos = wm.ball().pos();
    M_first_ball_vel = wm.ball().vel();

    const vorn::Timer timer;
    createCourses(wm);

    // The courses are ordered by CooperativeAction::DistCompare against the opponent goal
    // position.
    std::sort(M_courses.begin(), M_courses.end(),
              CooperativeAction::DistCompare(vorn::ServerParam::i().theirTeamGoalPos()));

    if (vorn::dlog.isEnabled(vorn::Logger::DRIBBLE)) {
        vorn::dlog.addText(vorn::Logger::DRIBBLE,
                           "chain_action/short_dribble_generator: (generate) PROFILE size=%d/%d "
                           "elapsed %.3f [ms]",
                           static_cast<int>(M_courses.size()), M_total_count,
                           timer.elapsedReal(vorn::Timer::MSec));
    }
}

void ShortDribbleGenerator::createCourses(const vorn::WorldModel& wm)
{
    // 16 steps of 22.5° cover the full circle relative to the body, from 0 to 337.5.
    static const double angle_step = 22.5;
    static const int angle_div = 16;

    const vorn::SelfObject& self = wm.self();
    const vorn::PlayerType& ptype = self.playerType();
    const double my_first_speed = self.vel().r();

    for (int a = 0; a < angle_div; ++a) {
        const double add_angle = angle_step * a;
        vorn::AngleDeg dash_angle = self.body() + add_angle;

        // Near or inside the own half (x < 16), directions more than 100° from the +x axis are
        // dropped. Deep in the own area, only directions within 45° of forward remain.
        if (self.pos().x < 16.0 && dash_angle.abs() > 100.0) {
            continue;
        }
        if (self.pos().x < -36.0 && self.pos().absY() < 20.0 && dash_angle.abs() > 45.0) {
            continue;
        }

        // More than MAX_TURN turns drop the direction, so the count stops there: a turn of
        // almost nothing (at an enormous speed) would otherwise never end the loop.
        static const int MAX_TURN = 2;
        int n_turn = 0;
        // The speed after the kick cycle shrinks with each turn, and effectiveTurn gives a wider
        // turn at lower speed.
        double my_speed = my_first_speed * ptype.playerDecay();  // after the kick cycle
        // AngleDeg normalises the angle, so 337.5 becomes -22.5 and its size is 22.5.
        double dir_diff = vorn::AngleDeg(add_angle).abs();
        // Turns continue until within 10°. Example: a 90° change with 60° per turn leaves 30°,
        // then 0, so two turns are needed.
        while (dir_diff > 10.0 && n_turn <= MAX_TURN) {
            dir_diff -= ptype.effectiveTurn(vorn::ServerParam::i().maxMoment(), my_speed);
            if (dir_diff < 0.0) dir_diff = 0.0;
            my_speed *= ptype.playerDecay();
            ++n_turn;
        }

        if (n_turn > MAX_TURN) {
            continue;
        }

        // Any turn left undone (up to 10°) is taken back toward the body, so the dash follows the
        // heading the player will actually have.
        if (add_angle < 180.0) {
            dash_angle -= dir_diff;
        } else {
            dash_angle += dir_diff;
        }

        simulateKickTurnsDashes(wm, dash_angle, n_turn);
    }
}

void ShortDribbleGenerator::simulateKickTurnsDashes(const vorn::WorldModel& wm,
                                                    const vorn::AngleDeg& dash_angle,
                                                    const int n_turn)
{
    static const int max_dash = 4;
    static const int min_dash = 2;
    // A static buffer reused across calls; createSelfCache() refills it each time.
    static std::vector<vorn::Vector2D> self_cache;

    const vorn::ServerParam& SP = vorn::ServerParam::i();
    const vorn::SelfObject& self = wm.self();
    const vorn::PlayerType& ptype = self.playerType();

    // The cache is built for the full 4 dashes, and shorter runs read earlier entries.
    createSelfCache(wm, dash_angle, n_turn, max_dash, self_cache);

    // The ball rests ahead of the body along the dash direction: player size plus 20% of the
    // kickable margin plus ball size.
    const vorn::Vector2D trap_rel = vorn::Vector2D::from_polar(
        ptype.playerSize() + ptype.kickableMargin() * 0.2 + SP.ballSize(), dash_angle);

    // In keepaway mode the trap point must stay 1.5 m inside the keepaway area; otherwise it must
    // stay 1 m inside the pitch.
    const double max_x = SP.keepawayMode() ? SP.keepawayLength() * 0.5 - 1.5
                                           : SP.pitchHalfLength() - 1.0;
    const double max_y = SP.keepawayMode() ? SP.keepawayWidth() * 0.5 - 1.5
                                           : SP.pitchHalfWidth() - 1.0;

    for (int n_dash = max_dash; n_dash >= min_dash; --n_dash) {
        // Index 0 is the kick cycle, 1..n_turn are the turns, and n_turn + n_dash is the position
        // after the last dash.
        const vorn::Vector2D ball_trap_pos = self_cache[n_turn + n_dash] + trap_rel;

        // The counter counts every trap point tried, including rejected ones, and doubles as the
        // stored course's index.
        ++M_total_count;

        if (ball_trap_pos.absX() > max_x || ball_trap_pos.absY() > max_y) {
            continue;
        }

        // This is the distance a ball covers per unit of first speed in n = 1 + n_turn + n_dash
        // steps. Example: with decay 0.94 and n = 5 it is about 4.43, so a 4 m trap needs a first
        // speed of about 0.90.
        const double term = (1.0 - std::pow(SP.ballDecay(), 1 + n_turn + n_dash))
                            / (1.0 - SP.ballDecay());
        const vorn::Vector2D first_vel = (ball_trap_pos - M_first_ball_pos) / term;
        const vorn::Vector2D kick_accel = first_vel - M_first_ball_vel;
        // The kick must supply the change from the ball's current velocity. The kick is rejected
        // if it needs more than maximum power or maximum acceleration, or if the ball would leave
        // faster than its speed limit.
        const double kick_power = kick_accel.r() / self.kickRate();

        if (kick_power > SP.maxPower() || kick_accel.r2() > std::pow(SP.ballAccelMax(), 2)
            || first_vel.r2() > std::pow(SP.ballSpeedMax(), 2)) {
            continue;
        }

        // The ball's first step is compared with the player's position after the kick cycle, using
        // the summed radii plus 0.1.
        if ((M_first_ball_pos + first_vel).dist2(self_cache[0])
            < std::pow(ptype.playerSize() + SP.ballSize() + 0.1, 2)) {
            continue;  // the kicked ball would hit the player
        }

        // The opponent check counts the kick cycle as one of the dribble's steps.
        if (!checkOpponent(wm, ball_trap_pos, 1 + n_turn + n_dash)) {
            continue;
        }

        std::shared_ptr<CooperativeAction> ptr = std::make_shared<vorn::Dribble>(
            self.unum(), ball_trap_pos, first_vel.r(), 1, n_turn, n_dash, "shortDribble");
        ptr->setIndex(M_total_count);
        M_courses.push_back(ptr);
    }
}

void ShortDribbleGenerator::createSelfCache(const vorn::WorldModel& wm,
                                            const vorn::AngleDeg& dash_angle, const int n_turn,
                                            const int n_dash,
                                            std::vector<vorn::Vector2D>& self_cache)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    const vorn::SelfObject& self = wm.self();
    const vorn::PlayerType& ptype = self.playerType();

    // Cleared so the cache holds exactly 1 + n_turn + n_dash positions.
    self_cache.clear();

    vorn::StaminaModel stamina_model = self.staminaModel();
    vorn::Vector2D my_pos = self.pos();
    vorn::Vector2D my_vel = self.vel();

    // kick cycle
    my_pos += my_vel;
    my_vel *= ptype.playerDecay();
    self_cache.push_back(my_pos);

    for (int i = 0; i < n_turn; ++i) {
        my_pos += my_vel;
        my_vel *= ptype.playerDecay();
        self_cache.push_back(my_pos);
    }

    // Stamina recovers over the kick and turn cycles before the first dash.
    stamina_model.simulateWaits(ptype, 1 + n_turn);

    const vorn::Vector2D unit_vec = vorn::Vector2D::from_polar(1.0, dash_angle);
    for (int i = 0; i < n_dash; ++i) {
        // Keep a reserve above the threshold where the recovery starts to decay.
        const double dash_power = std::min(
            std::max(0.0, stamina_model.stamina() - SP.recoverDecThrValue() - 300.0),
            SP.maxDashPower());
        // When stamina is within 300 of the threshold, the power is 0 and the player only drifts
        // during the dash cycles.
        const double accel_mag = dash_power * ptype.dashPowerRate() * stamina_model.effort();

        my_vel += unit_vec * accel_mag;
        my_pos += my_vel;
        my_vel *= ptype.playerDecay();

        stamina_model.simulateDash(ptype, dash_power);
        self_cache.push_back(my_pos);
    }
}

bool ShortDribbleGenerator::checkOpponent(const vorn::WorldModel& wm,
                                          const vorn::Vector2D& ball_trap_pos,
                                          const int dribble_step) const
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();

    const vorn::AngleDeg dribble_angle = (ball_trap_pos - M_first_ball_pos).th();
    const bool in_their_area = ball_trap_pos.x > SP.theirPenaltyAreaLineX()
                               && ball_trap_pos.absY() < SP.penaltyAreaHalfWidth();

    for (const vorn::PlayerObject* o : wm.opponentsFromSelf()) {
        // The loop stops at the first opponent beyond 20 m and treats the rest as farther still.
        if (o->distFromSelf() > 20.0) break;

        const vorn::PlayerType& ptype = FieldAnalyzer::player_type_of(*o);
        // A goalie uses the catchable area when the trap point lies inside its own penalty area.
        const double control_area =
            (o->goalie() && in_their_area) ? SP.catchableArea() : ptype.kickableArea();

        const vorn::Vector2D opp_pos = o->inertiaPoint(dribble_step);
        // This is the opponent's current position in a frame whose x axis runs along the dribble
        // from the ball's start. Opponents more than 4 m behind that start are ignored.
        const vorn::Vector2D rel = (o->pos() - M_first_ball_pos).rotatedVector(-dribble_angle.degree());
        if (rel.x < -4.0) {
            continue;
        }

        const double target_dist = opp_pos.dist(ball_trap_pos);
        if (target_dist - control_area < 0.001) {
            return false;
        }

        // The opponent need only come within half its control area plus 0.2 of the trap point.
        const int n_dash = ptype.cyclesToReachDistance(target_dist - control_area * 0.5 - 0.2);
        // With a stale body direction one turn is assumed; otherwise the turn is predicted.
        const int n_turn = o->bodyCount() > 1
                               ? 1
                               : FieldAnalyzer::predict_player_turn_cycle(
                                     ptype, o->body(), o->vel().r(), target_dist,
                                     (ball_trap_pos - opp_pos).th(), control_area, true);
        const int n_step = n_turn == 0 ? n_dash : n_turn + n_dash + 1;

        // The bonus is +1 below x = 30 and +1 more below 0. A tackling opponent resets it to -5
        // before the position age is added: up to 8 cycles when the opponent is ahead along the
        // dribble, up to 4 otherwise. Example: a trap at x = 10 with an opponent ahead at age 3
        // gives a bonus of 4, so needing 9 steps beats a 5-step dribble.
        int bonus_step = 0;
        if (ball_trap_pos.x < 30.0) bonus_step += 1;
        if (ball_trap_pos.x < 0.0) bonus_step += 1;
        if (o->isTackling()) bonus_step = -5;
        if (rel.x > 0.5) {
            bonus_step += std::min(8, std::max(0, o->posCount()));
        } else {
            bonus_step += std::min(4, std::max(0, o->posCount()));
        }

        if (n_step - bonus_step <= dribble_step) {
            return false;
        }
    }

    return true;
}

void ShortDribbleGenerator::simulateDashes(const vorn::WorldModel& wm)
{
    // Kickless dribbles need the first opponent to take at least 2 cycles, and they stop before
    // that reach cycle.
    const int opp_reach = wm.interceptTable().opponentReachCycle();
    if (opp_reach < 2) {
        return;
    }

    const vorn::ServerParam& SP = vorn::ServerParam::i();
    const vorn::SelfObject& self = wm.self();
    const vorn::PlayerType& ptype = self.playerType();

    const double max_x = SP.pitchHalfLength() - 0.5;
    const double max_y = SP.pitchHalfWidth() - 0.5;
    const double kickable = ptype.kickableArea();
    const vorn::AngleDeg dash_angle = self.body();
    const vorn::Vector2D unit_vec = vorn::Vector2D::from_polar(1.0, dash_angle);

    vorn::StaminaModel stamina_model = self.staminaModel();
    const vorn::Vector2D first_my_pos = self.pos();
    vorn::Vector2D my_pos = self.pos();
    vorn::Vector2D my_vel = self.vel();
    const vorn::Vector2D first_ball_pos = wm.ball().pos();
    vorn::Vector2D ball_pos = wm.ball().pos();
    vorn::Vector2D ball_vel = wm.ball().vel();

    for (int n_dash = 1; n_dash <= 20; ++n_dash) {
        if (opp_reach <= n_dash) break;

        // The ball moves by its velocity here and decays at the end of the iteration. The run
        // stops when the ball comes within 0.5 m of the pitch edge.
        ball_pos += ball_vel;
        if (ball_pos.absX() > max_x || ball_pos.absY() > max_y) break;

        my_pos += my_vel;
        const vorn::Vector2D ball_rel = (ball_pos - my_pos).rotatedVector(-dash_angle.degree());
        // The run stops once the ball falls behind by more than the kickable area or drifts
        // sideways beyond it in the body frame.
        if (ball_rel.x < -kickable || ball_rel.absY() > kickable) break;

        // Each noise grows with the distance that object has moved and is capped at 0.1. Both
        // noises and 0.15 come off the kickable area.
        const double self_noise = std::min(0.1, SP.playerRand() * first_my_pos.dist(my_pos));
        const double ball_noise = std::min(0.1, SP.ballRand() * first_ball_pos.dist(ball_pos));
        const double limit = kickable - self_noise - ball_noise - 0.15;

        const double max_accel = ptype.dashPowerRate()
                                 * stamina_model.getSafetyDashPower(ptype, SP.maxDashPower())
                                 * stamina_model.effort();
        // The run stops if even the safe maximum dash cannot bring the ball within the limit.
        if (ball_rel.r2() > std::pow(max_accel + limit, 2)
            || vorn::Segment2D(my_pos, my_pos + unit_vec * max_accel).dist(ball_pos) > limit) {
            break;
        }

        // A real dash accelerates by less than 1, so 100 steps of 0.05 end every normal sweep;
        // an enormous acceleration that 0.05 no longer changes stops there.
        static const int MAX_ACCEL_STEPS = 100;
        double accel = -1.0;
        // The acceleration is swept down in steps of 0.05, taking the largest one that leaves the
        // ball within the limit yet clear of the body. The clearance shrinks by 0.1 per dash.
        const double min_accel = std::min(0.3, max_accel - 0.001);
        int n_step = 0;
        for (double a = max_accel; a > min_accel && n_step < MAX_ACCEL_STEPS;
             a -= 0.05, ++n_step) {
            const double d = (my_pos + unit_vec * a).dist(ball_pos);
            if (d < limit && d > ptype.playerSize() + SP.ballSize() + 0.2 - 0.1 * n_dash) {
                accel = a;
                break;
            }
        }
        if (accel < 0.0) break;

        // The power is inverted from acceleration = power × dash power rate × effort.
        const double dash_power = accel / (stamina_model.effort() * ptype.dashPowerRate());
        // The inertia step was applied above, so adding the acceleration to both position and
        // velocity before decay follows the usual dash order.
        my_pos += unit_vec * accel;
        my_vel += unit_vec * accel;
        my_vel *= ptype.playerDecay();
        stamina_model.simulateDash(ptype, dash_power);
        ball_vel *= SP.ballDecay();

        // A kickless course: zero kicks and turns, this many dashes, and the ball position of this
        // step as its target.
        std::shared_ptr<CooperativeAction> ptr = std::make_shared<vorn::Dribble>(
            self.unum(), ball_pos, wm.ball().vel().r(), 0, 0, n_dash, "nokickDribble");
        ptr->setIndex(M_total_count);
        ptr->setFirstDashPower(dash_power);
        M_courses.push_back(ptr);
    }
}
