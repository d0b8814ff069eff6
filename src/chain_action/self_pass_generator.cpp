/*
 * Generates self-pass candidates, where the agent kicks the ball ahead and runs onto it, at most
 * once per world update, and keeps them in a single shared instance. For each body-relative angle
 * reachable with at most one turn, it simulates the agent's own movement under stamina limits into
 * a position cache. It then tries receive points from the longest dash count downwards. Points are
 * kept when the kick is possible and no opponent arrives first. Kept points are stored as Dribble
 * actions and sorted by distance to their goal, and the list returned by courses() stays valid
 * until the next update.
 */
#include <src/chain_action/self_pass_generator.h>

#include <src/chain_action/dribble.h>
#include <src/chain_action/field_analyzer.h>

#include <vorn/action/kick_table.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/common/stamina_model.h>
#include <vorn/player/world_model.h>
#include <vorn/time/timer.h>
#include <vorn/util/soccer_math.h>

#include <algorithm>
#include <cmath>

namespace {

// The most dashes a self pass may take with the ball at x.
int max_dash_for(const double ball_x)
{
    // Deeper ball positions allow fewer dashes; example: ball x 15 falls in the 10..20 band and
    // allows 15.
    if (ball_x < -20.0) return 6;
    if (ball_x < 0.0) return 7;
    if (ball_x < 10.0) return 13;
    if (ball_x < 20.0) return 15;
    return 20;
}

bool in_their_penalty_area(const vorn::Vector2D& pos)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    // Both bounds are strict, so a point exactly on the area line counts as outside.
    return pos.x > SP.theirPenaltyAreaLineX() && pos.absY() < SP.penaltyAreaHalfWidth();
}

}  // namespace

SelfPassGenerator::SelfPassGenerator()
    : M_update_stamp(),
      M_total_count(0)
{
    // Reserving once lets repeated generations reuse the storage without reallocating.
    M_courses.reserve(128);
    clear();
}

SelfPassGenerator& SelfPassGenerator::instance()
{
    static SelfPassGenerator s_instance;
    return s_instance;
}

const std::vector<CooperativeAction::Ptr>& SelfPassGenerator::courses(const vorn::WorldModel& wm)
{
    generate(wm);
    return M_courses;
}

void SelfPassGenerator::clear()
{
    M_total_count = 0;
    M_courses.clear();
}

void SelfPassGenerator::generate(const vorn::WorldModel& wm)
{
    // An equal update stamp means the list already belongs to this world state, so repeated calls
    // in one cycle return it unchanged.
    if (M_update_stamp == vorn::UpdateStamp(wm)) {
        return;
    }
    M_update_stamp = vorn::UpdateStamp(wm);
    // Clearing happens before the early returns, so outside play-on and penalty kicks, or without
    // a kickable ball, the list is empty.
    clear();

    if (wm.gameMode().type() != vorn::GameMode::PlayOn && !wm.gameMode().isPenaltyKickMode()) {
        return;
    }
    if (!wm.self().isKickable() || wm.self().isFrozen()) {
        return;
    }

    const vorn::Timer timer;
    createCourses(wm);

    // Sorting uses CooperativeAction::DistCompare measured against their goal.
    std::sort(M_courses.begin(), M_courses.end(),
              CooperativeAction::DistCompare(vorn::ServerParam::i().theirTeamGoalPos()));

    if (vorn::dlog.isEnabled(vorn::Logger::DRIBBLE)) {
        vorn::dlog.addText(vorn::Logger::DRIBBLE,
                           "chain_action/self_pass_generator: (generate) PROFILE size=%d/%d "
                           "elapsed %.3f [ms]",
                           static_cast<int>(M_courses.size()), M_total_count,
                           timer.elapsedReal(vorn::Timer::MSec));
    }
}

void SelfPassGenerator::createCourses(const vorn::WorldModel& wm)
{
    static const double ANGLE_STEP = 6.0;
    static const int ANGLE_DIVS = 60;
    // The cache is shared by every call and overwritten for each angle; its initial size does not
    // matter because createSelfCache() clears it.
    static std::vector<vorn::Vector2D> self_cache(24);

    const vorn::ServerParam& SP = vorn::ServerParam::i();
    const vorn::SelfObject& self = wm.self();
    const vorn::PlayerType& ptype = self.playerType();

    const vorn::Vector2D ball_pos = wm.ball().pos();
    const vorn::AngleDeg body = self.body();
    const int max_dash = max_dash_for(ball_pos.x);
    // The speed after one decay, i.e. after the kick cycle, is what limits the single turn.
    const double my_speed = self.vel().r() * ptype.playerDecay();
    const double max_turn = ptype.effectiveTurn(SP.maxMoment(), my_speed);
    const vorn::Vector2D our_goal = SP.ourTeamGoalPos();

    for (int a = 0; a < ANGLE_DIVS; ++a) {
        const double add_angle = ANGLE_STEP * a;

        int n_turn = 0;
        if (a != 0) {
            // AngleDeg normalizes the offset, so the 60 steps cover both sides. Example: a = 59
            // gives 354, which becomes -6 with magnitude 6. Offsets above the one-cycle turn limit
            // are skipped.
            if (vorn::AngleDeg(add_angle).abs() > max_turn) {
                continue;  // more than one turn
            }
            n_turn = 1;
        }

        const vorn::AngleDeg dash_angle = body + add_angle;

        // Dash directions more than 85 degrees off the +x axis are allowed only once the ball is
        // at least 5 m past their penalty area line.
        if (ball_pos.x < SP.theirPenaltyAreaLineX() + 5.0 && dash_angle.abs() > 85.0) {
            continue;
        }

        createSelfCache(wm, dash_angle, n_turn, max_dash, self_cache);

        // The cache holds n_turn turn positions and then one position per completed dash. Stamina
        // or the field edge can leave fewer dashes than max_dash.
        int n_dash = static_cast<int>(self_cache.size()) - n_turn;
        if (n_dash < 5) {
            continue;
        }

        int count = 0;
        int dash_dec = 2;
        // The count drops by 2 down to 10, then by 1. Example: 20 gives 20, 18, 16, 14, 12, 10, 9,
        // 8, 7, 6, 5, cut short after ten accepted points.
        for (; n_dash >= 5; n_dash -= dash_dec) {
            if (n_dash <= 10) {
                dash_dec = 1;
            }

            ++M_total_count;

            // Index n_turn + n_dash - 1 is the agent's position after the last of n_dash dashes.
            const vorn::Vector2D receive_pos = self_cache[n_turn + n_dash - 1];

            // Receive points within 18 m of our goal are discarded.
            if (receive_pos.dist2(our_goal) < std::pow(18.0, 2)) {
                continue;
            }

            if (!canKick(wm, n_turn, n_dash, receive_pos)
                || !checkOpponent(wm, n_turn, n_dash, ball_pos, receive_pos)) {
                continue;
            }

            // The ball must travel over the kick cycle plus every turn and dash cycle, so it
            // arrives together with the agent.
            const double first_speed =
                SP.firstBallSpeed(ball_pos.dist(receive_pos), 1 + n_turn + n_dash);

            std::shared_ptr<CooperativeAction> ptr = std::make_shared<vorn::Dribble>(
                self.unum(), receive_pos, first_speed, 1, n_turn, n_dash, "SelfPass");
            // The index is the running count of tried points, so it is unique within one
            // generation but has gaps.
            ptr->setIndex(M_total_count);
            M_courses.push_back(ptr);

            // At most ten points are kept per angle.
            if (++count >= 10) {
                break;
            }
        }
    }
}

void SelfPassGenerator::createSelfCache(const vorn::WorldModel& wm,
                                        const vorn::AngleDeg& dash_angle, const int n_turn,
                                        const int n_dash, std::vector<vorn::Vector2D>& self_cache)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    const vorn::SelfObject& self = wm.self();
    const vorn::PlayerType& ptype = self.playerType();

    self_cache.clear();

    vorn::StaminaModel stamina_model = self.staminaModel();
    // With stamina capacity exhausted, the agent may dash down to minus its extra stamina.
    // Otherwise a reserve of 350 above the recovery threshold is kept.
    const double stamina_thr = stamina_model.capacityIsEmpty()
                                   ? -ptype.extraStamina()
                                   : SP.recoverDecThrValue() + 350.0;

    vorn::Vector2D my_pos = self.pos();
    vorn::Vector2D my_vel = self.vel();

    // kick cycle: not stored
    my_pos += my_vel;
    my_vel *= ptype.playerDecay();
    stamina_model.simulateWait(ptype);

    // Turn cycles are simulated as coasting with no acceleration.
    for (int i = 0; i < n_turn; ++i) {
        my_pos += my_vel;
        my_vel *= ptype.playerDecay();
        stamina_model.simulateWait(ptype);
        self_cache.push_back(my_pos);
    }

    const vorn::Vector2D unit_vec = vorn::Vector2D::from_polar(1.0, dash_angle);
    const double max_x = SP.pitchHalfLength() - 2.5;
    const double max_y = SP.pitchHalfWidth() - 3.0;

    for (int i = 0; i < n_dash; ++i) {
        if (stamina_thr > stamina_model.stamina()) {
            break;
        }

        // Power is capped so that stamina does not fall below the threshold. Example: 40 above the
        // threshold with a maximum of 100 gives power 40.
        const double dash_power =
            std::min(SP.maxDashPower(), std::max(0.0, stamina_model.stamina() - stamina_thr));
        const double accel_mag = dash_power * ptype.dashPowerRate() * stamina_model.effort();

        my_vel += unit_vec * accel_mag;
        // The acceleration is added before the move and the decay comes after it, in the order of
        // the server's movement model.
        my_pos += my_vel;

        // A position more than 2.5 m past the goal-line limit, or within 3 m of the touchline
        // while dashing towards it, ends the run. That position is not stored.
        if (my_pos.x > max_x) {
            break;
        }
        if (my_pos.absY() > max_y
            && ((my_pos.y > 0.0 && dash_angle.degree() > 0.0)
                || (my_pos.y < 0.0 && dash_angle.degree() < 0.0))) {
            break;
        }

        my_vel *= ptype.playerDecay();
        stamina_model.simulateDash(ptype, dash_power);
        self_cache.push_back(my_pos);
    }
}

bool SelfPassGenerator::canKick(const vorn::WorldModel& wm, const int n_turn, const int n_dash,
                                const vorn::Vector2D& receive_pos) const
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    const vorn::SelfObject& self = wm.self();
    const vorn::PlayerType& ptype = self.playerType();

    const vorn::Vector2D ball_pos = wm.ball().pos();
    const vorn::Vector2D ball_vel = wm.ball().vel();
    const vorn::AngleDeg target_angle = (receive_pos - ball_pos).th();

    // This is the first term of a geometric series with ball decay, so the ball covers the
    // distance in exactly 1 + n_turn + n_dash cycles.
    const double first_speed = vorn::calc_first_term_geom_series(
        ball_pos.dist(receive_pos), SP.ballDecay(), 1 + n_turn + n_dash);

    const vorn::Vector2D max_vel =
        vorn::KickTable::calc_max_velocity(target_angle, self.kickRate(), ball_vel);
    // The kick is impossible when the best one-kick velocity towards the target, given the kick
    // rate and the current ball velocity, is shorter than the needed speed. Squared lengths are
    // compared.
    if (max_vel.r2() < std::pow(first_speed, 2)) {
        return false;
    }

    // ball_next is the ball's position after the kick cycle.
    const vorn::Vector2D ball_next = ball_pos + (receive_pos - ball_pos).setLengthVector(first_speed);
    const vorn::Vector2D self_next = self.pos() + self.vel();
    if (self_next.dist2(ball_next) < std::pow(ptype.playerSize() + SP.ballSize() + 0.1, 2)) {
        return false;  // the kicked ball would hit the kicker
    }

    const bool ball_in_area = in_their_penalty_area(ball_next);
    for (const vorn::PlayerObject& o : wm.opponents()) {
        const vorn::PlayerType& otype = FieldAnalyzer::player_type_of(o);
        // An opponent goalie uses the catchable area when the ball's next position lies inside
        // their penalty area.
        const double control_area =
            (o.goalie() && ball_in_area) ? SP.catchableArea() : otype.kickableArea();

        vorn::Vector2D opp_next = o.pos() + o.vel();
        // An opponent that drifts within its control area plus 0.1 m of the ball's next position
        // already rules the kick out.
        if (opp_next.dist2(ball_next) < std::pow(control_area + 0.1, 2)) {
            return false;
        }

        const double dash_len = SP.maxDashPower() * otype.dashPowerRate() * otype.effortMax();
        // A recently seen body (count 1 or less) gives the dash direction. Otherwise the velocity
        // direction stands in for it. One full-power dash is then tested against the plain control
        // area.
        if (o.bodyCount() <= 1) {
            opp_next += vorn::Vector2D::from_polar(dash_len, o.body());
        } else {
            opp_next += o.vel().setLengthVector(dash_len);
        }
        if (opp_next.dist2(ball_next) < std::pow(control_area, 2)) {
            return false;
        }
    }

    return true;
}

bool SelfPassGenerator::checkOpponent(const vorn::WorldModel& wm, const int n_turn,
                                      const int n_dash, const vorn::Vector2D& ball_pos,
                                      const vorn::Vector2D& receive_pos) const
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();

    const int cycle = 1 + n_turn + n_dash;
    const vorn::AngleDeg dash_angle = (receive_pos - ball_pos).th();
    const bool in_penalty_area = in_their_penalty_area(receive_pos);

    for (const vorn::PlayerObject& o : wm.opponents()) {
        const vorn::PlayerType& otype = FieldAnalyzer::player_type_of(o);

        // Whichever of the combined and the seen estimate has the smaller count is used; the same
        // rule applies to velocity below.
        const vorn::Vector2D& pos = o.posCount() < o.seenPosCount() ? o.pos() : o.seenPos();
        // rel is the opponent's position in the dash frame, with x along the pass. Opponents more
        // than 4 m behind the ball along that line are ignored.
        const vorn::Vector2D rel = (pos - ball_pos).rotatedVector(-dash_angle.degree());
        if (rel.x < -4.0) {
            continue;
        }

        const vorn::Vector2D& vel = o.velCount() < o.seenVelCount() ? o.vel() : o.seenVel();
        const double control_area =
            (o.goalie() && in_penalty_area) ? SP.catchableArea() : otype.kickableArea();

        const vorn::Vector2D opp_pos = otype.inertiaPoint(pos, vel, cycle);
        const double target_dist = opp_pos.dist(receive_pos);

        // An opponent that could not cover the distance even at top speed over the cycles plus its
        // position count is ignored.
        if (target_dist > otype.realSpeedMax() * (cycle + o.posCount()) + control_area) {
            continue;
        }

        // An opponent that already drifts within control range of the receive point rules the pass
        // out.
        if (target_dist - control_area < 0.001) {
            return false;
        }

        // Control area, 0.2 m and 1 cm per metre of distance from the agent are subtracted. The
        // shorter distance gives the opponent fewer cycles, so the test is stricter.
        const int n_dash_opp = otype.cyclesToReachDistance(
            target_dist - control_area - 0.2 - 0.01 * o.distFromSelf());
        // Turn cycles are estimated only when the opponent's body was seen recently, and a turn
        // adds one more cycle in n_step.
        const int n_turn_opp = o.bodyCount() > 1
                                   ? 0
                                   : FieldAnalyzer::predict_player_turn_cycle(
                                         otype, o.body(), vel.r(), target_dist,
                                         (receive_pos - opp_pos).th(), control_area, false);
        const int n_step = n_turn_opp == 0 ? n_dash_opp : n_turn_opp + n_dash_opp + 1;

        int bonus_step = receive_pos.x < 27.0 ? 1 : 0;
        if (o.isTackling()) {
            bonus_step = -5;
        }
        // An opponent ahead along the pass gets one extra cycle plus up to 8 for position
        // uncertainty. Otherwise the value set above, tackling penalty included, is replaced by
        // its position count, clamped to 0..3. That count is reduced by one past the offside line
        // or beyond x 35.
        if (rel.x > 0.8) {
            bonus_step += 1 + std::min(8, std::max(0, o.posCount() - 1));
        } else {
            const int count = (receive_pos.x > wm.offsideLineX() || receive_pos.x > 35.0)
                                  ? o.posCount() - 1
                                  : o.posCount();
            bonus_step = std::min(3, std::max(0, count));
        }

        // Example: 1 turn and 10 dashes give cycle 12. An opponent ahead with n_step 15, position
        // count 3 and receive x 30 gets bonus 0 + 1 + 2 = 3, so 12 >= 12 rejects the pass.
        if (cycle >= n_step - bonus_step) {
            return false;
        }
    }

    return true;
}
