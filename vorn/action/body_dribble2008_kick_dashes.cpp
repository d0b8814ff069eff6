// The dribble's kick-and-dash plans: the searched kick, the analytic kick and the helpers
// they share with the turning plans.

#include <vorn/action/body_dribble2008.h>

#include <vorn/action/body_kick_to_relative.h>
#include <vorn/action/intention_dribble2008.h>
#include <vorn/action/internal/dribble_common.h>
#include <vorn/action/view_normal.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/common/stamina_model.h>
#include <vorn/geom/line_2d.h>
#include <vorn/geom/rect_2d.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>
#include <vorn/time/msec_timer.h>
#include <vorn/util/clamp_to_int.h>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

/// The dash direction: the body, or its reverse for a backward dash.
AngleDeg dash_direction(const SelfObject& self, const double& dash_power)
{
    // A positive dash_power moves along the body. Zero or a negative value gives the reverse
    // direction, so zero counts as backward here, as it does in doTurn.
    return dash_power > 0.0 ? self.body() : self.body() - 180.0;
}

}  // namespace

// Fills self_cache with predicted self positions, one per future cycle. Entry 0 is where inertia
// alone puts the player next cycle, the cycle spent kicking. Then comes one pure-drift entry per
// turn cycle and one entry per simulated dash, so it ends with 1 + turn_count + dash_count entries
// for non-negative counts. Callers index it by cycle: entry n_turn + n_dash is the position after
// the last dash.
void Body_Dribble2008::createSelfCache(PlayerAgent* agent, const Vector2D& target_point,
                                       const double& dash_power, const int turn_count,
                                       const int dash_count, std::vector<Vector2D>& self_cache)
{
    const WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();
    const SelfObject& self = wm.self();
    const PlayerType& type = self.playerType();

    // Negative counts are clamped here so the reserve size stays non-negative; the loops below
    // simply do not run for them.
    self_cache.clear();
    self_cache.reserve(std::max(0, turn_count) + std::max(0, dash_count) + 1);

    // A copy, so the simulated waits and dashes drain this local model and leave the player's own
    // stamina untouched.
    StaminaModel stamina_model = self.staminaModel();

    Vector2D my_pos = self.pos() + self.vel();
    // Velocity is decayed once here because entry 0 has already used up one cycle of movement.
    Vector2D my_vel = self.vel() * type.playerDecay();
    self_cache.push_back(my_pos);

    for (int i = 0; i < turn_count; ++i) {
        my_pos += my_vel;
        my_vel *= type.playerDecay();
        self_cache.push_back(my_pos);
    }
    // Turn cycles are charged as waits, without dash cost, before the dashes begin.
    stamina_model.simulateWaits(type, turn_count);

    // With no turns the player dashes along his current body or its reverse. With turns he will
    // have faced the target, so the acceleration points from the inertia end point to
    // target_point.
    const AngleDeg accel_angle = turn_count <= 0
                                     ? dash_direction(self, dash_power)
                                     : (target_point - self.inertiaFinalPoint()).th();

    for (int i = 0; i < dash_count; ++i) {
        // Only stamina above recoverDecThr * staminaMax plus 300 may be spent, never less than
        // zero, so the plan never counts on stamina below that reserve.
        const double available_stamina = std::max(
            0.0, stamina_model.stamina() - SP.recoverDecThr() * SP.staminaMax() - 300.0);
        // Backward dashes cost twice their magnitude: a power of -50 consumes 100. After the
        // clamp, used_power maps back, so with only 60 available that dash runs at -30.
        double consumed_stamina = dash_power > 0.0 ? dash_power : -2.0 * dash_power;
        consumed_stamina = std::min(consumed_stamina, available_stamina);

        double used_power = dash_power > 0.0 ? consumed_stamina : -0.5 * consumed_stamina;
        const double max_accel_mag
            = std::fabs(used_power) * type.dashPowerRate() * stamina_model.effort();
        double accel_mag = max_accel_mag;
        // When normalizeAccel returns true and the raw acceleration was non-zero, the power is
        // scaled by the same ratio as the reduced acceleration. The stamina simulation then
        // charges only for the power that took effect.
        if (type.normalizeAccel(my_vel, accel_angle, &accel_mag) && max_accel_mag > 0.0) {
            used_power *= accel_mag / max_accel_mag;
        }

        // Per cycle the order is: add acceleration, move, record, then decay. This yields the
        // position at the end of each dash cycle.
        my_vel += Vector2D::polar2vector(accel_mag, accel_angle);
        my_pos += my_vel;
        self_cache.push_back(my_pos);
        my_vel *= type.playerDecay();

        stamina_model.simulateDash(type, used_power);
    }
}

// Returns true as soon as one opponent could already control ball_pos; otherwise it lowers
// *min_opp_dist to the smallest clearance seen. The caller must pass a valid pointer holding a
// start value, since the value is only ever lowered with std::min. On an early true return,
// opponents later in the list leave it unchanged.
bool Body_Dribble2008::existKickableOpponent(const WorldModel& wm, const Vector2D& ball_pos,
                                             double* min_opp_dist) const
{
    const ServerParam& SP = ServerParam::i();
    // Static, so it is computed from the server parameters at the first call and kept for every
    // later call. It is 0.2 wider than the default kickable area.
    static const double S_kickable_area = SP.defaultKickableArea() + 0.2;

    for (const PlayerObject* opp : wm.opponentsFromSelf()) {
        // Opponents whose position count exceeds 5 are skipped rather than treated as threats.
        if (opp->posCount() > 5) {
            continue;
        }
        // Stops at the first opponent farther than 30 from the player; any after him in the list
        // are not examined.
        if (opp->distFromSelf() > 30.0) {
            break;
        }

        // A goalkeeper inside their penalty area can catch, so his clearance is his distance minus
        // the catchable area. He is then also checked against the kickable radius below.
        if (opp->goalie() && ball_pos.x > SP.theirPenaltyAreaLineX()
            && ball_pos.absY() < SP.penaltyAreaHalfWidth()) {
            const double d = opp->pos().dist(ball_pos);
            if (SP.catchableArea() > d) {
                return true;
            }
            *min_opp_dist = std::min(*min_opp_dist, d - SP.catchableArea());
        }

        const double d = opp->pos().dist(ball_pos);
        if (d < S_kickable_area) {
            return true;
        }
        *min_opp_dist = std::min(*min_opp_dist, d);
    }
    return false;
}

// Tests one candidate kick: the ball at first_ball_pos next cycle with velocity first_ball_vel,
// while the player follows self_cache. Returns false if the kick is impossible or the ball is lost
// in the first dash cycle. Otherwise it writes to dribble_info how many consecutive cycles the
// ball stayed controllable and where it ended. Entry k of self_cache is compared with the ball k+1
// cycles from now, because entry 0 and first_ball_pos both describe the cycle after the kick.
bool Body_Dribble2008::simulateKickDashes(const WorldModel& wm,
                                          const std::vector<Vector2D>& self_cache,
                                          const int dash_count, const AngleDeg& accel_angle,
                                          const Vector2D& first_ball_pos,
                                          const Vector2D& first_ball_vel,
                                          KeepDribbleInfo* dribble_info)
{
    const ServerParam& SP = ServerParam::i();
    // The pitch shrunk by 0.2 on every side.
    static const Rect2D S_pitch_rect(-ServerParam::DEFAULT_PITCH_LENGTH * 0.5 + 0.2,
                                     -ServerParam::DEFAULT_PITCH_WIDTH * 0.5 + 0.2,
                                     ServerParam::DEFAULT_PITCH_LENGTH - 0.4,
                                     ServerParam::DEFAULT_PITCH_WIDTH - 0.4);

    if (self_cache.empty() || !S_pitch_rect.contains(first_ball_pos)) {
        return false;
    }

    const SelfObject& self = wm.self();
    const PlayerType& type = self.playerType();
    const BallObject& ball = wm.ball();
    const double collide_dist = type.playerSize() + SP.ballSize();
    const double kickable_area = type.kickableArea();

    // The kick must produce this velocity change. It is rejected when the resulting speed, the
    // acceleration limit, or what the current kick rate can give at maximum power is exceeded.
    const Vector2D accel = first_ball_vel - ball.vel();
    if (first_ball_vel.r() > SP.ballSpeedMax() || accel.r() > SP.ballAccelMax()
        || accel.r() > self.kickRate() * SP.maxPower()) {
        return false;
    }

    double min_opp_dist = 1000.0;
    if (existKickableOpponent(wm, first_ball_pos, &min_opp_dist)) {
        return false;
    }

    // The ball is advanced one cycle so it lines up with self_cache[1]. A cache holding only entry
    // 0 leaves no dash cycle to check.
    Vector2D ball_vel = first_ball_vel * SP.ballDecay();
    Vector2D ball_pos = first_ball_pos + ball_vel;
    if (self_cache.size() == 1 || !S_pitch_rect.contains(ball_pos)) {
        return false;
    }

    // i counts the dash cycles in which the ball passed every test. The first failed test ends the
    // run, so a ball lost and later regained is not counted.
    int i = 0;
    Vector2D last_ball_rel(0.0, 0.0);
    Vector2D total_ball_move(0.0, 0.0);
    for (std::size_t k = 1; k < self_cache.size(); ++k) {
        const Vector2D& my_pos = self_cache[k];
        // Rotated into the dash frame: x is how far the ball lies ahead along accel_angle, y how
        // far to the side.
        const Vector2D ball_rel = (ball_pos - my_pos).rotatedVector(-accel_angle);
        const double new_ball_dist = ball_rel.r();
        const double ball_travel = ball_pos.dist(ball.pos());
        const double my_travel = my_pos.dist(self.pos());

        // Too close means a likely collision. The limit shrinks by up to 0.1 as the player and
        // ball travel. With collide_dist 0.385, my_travel 2 and ball_travel 2 the reduction is
        // min(0.1, 0.06 + 0.04) = 0.1, so the ball must stay at least 0.485 from the player.
        if (new_ball_dist
            < collide_dist - std::min(0.1, 0.03 * my_travel + 0.02 * ball_travel) + 0.2) {
            break;
        }
        // On the last requested dash, a ball that is ahead of the player is held to kickable_area
        // - 0.25, tighter than the 0.2 margin used on other cycles.
        if (i == dash_count - 1 && ball_rel.x > 0.0 && new_ball_dist > kickable_area - 0.25) {
            break;
        }
        if (new_ball_dist > kickable_area - 0.2) {
            break;
        }
        // The forward limit tightens with travel by up to 0.2. With my_travel 2 and ball_travel 2
        // it is min(0.2, 0.08 + 0.04) = 0.12, so x may be at most kickable_area - 0.32.
        if (ball_rel.x
            > kickable_area - std::min(0.2, 0.04 * my_travel + 0.02 * ball_travel) - 0.2) {
            break;
        }
        // The sideways reduction hits its 0.35 cap once my_travel + 0.02 * ball_travel reaches
        // 0.295. From then on y may be at most kickable_area - 0.5.
        if (ball_rel.absY()
            > kickable_area - std::min(0.35, my_travel + 0.02 * ball_travel + 0.055) - 0.15) {
            break;
        }
        if (existKickableOpponent(wm, ball_pos, &min_opp_dist)) {
            break;
        }

        ++i;
        last_ball_rel = ball_rel;
        // The ball's displacement from its current position at the last accepted cycle. It is
        // projected onto the dash direction below to give ball_forward_travel_.
        total_ball_move = ball_pos - ball.pos();
        ball_vel *= SP.ballDecay();
        ball_pos += ball_vel;
        // The count already includes this cycle; the ball leaving the pitch only stops further
        // cycles.
        if (!S_pitch_rect.contains(ball_pos)) {
            break;
        }
    }

    // Zero means the ball failed in the first dash cycle, so the candidate is dropped.
    if (i == 0) {
        return false;
    }

    dribble_info->first_ball_vel_ = first_ball_vel;
    dribble_info->last_ball_rel_ = last_ball_rel;
    dribble_info->ball_forward_travel_ = total_ball_move.rotatedVector(-accel_angle).x;
    dribble_info->dash_count_ = i;
    dribble_info->min_opp_dist_ = min_opp_dist;
    return true;
}

// Takes the opponent that getFirstPlayer returns from wm.opponentsFromBall(). If he is within
// defaultPlayerSpeedMax plus tackleDist of the ball, it sets *keep_angle to a direction away from
// him and returns true. *keep_angle is written only when true is returned.
bool Body_Dribble2008::existCloseOpponent(const PlayerAgent* agent, AngleDeg* keep_angle)
{
    const WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();

    const PlayerObject* opp = WorldModel::getFirstPlayer(wm.opponentsFromBall(), 5, true);
    if (!opp) {
        dlog.addText(Logger::DRIBBLE, "body_dribble2008: existCloseOppnent. No opponent.");
        return false;
    }

    if (opp->pos().dist(wm.ball().pos()) > SP.defaultPlayerSpeedMax() + SP.tackleDist()) {
        dlog.addText(Logger::DRIBBLE, "body_dribble2008: existCloseOpponent. No dangerous opponent");
        return false;
    }

    const Vector2D my_next = wm.self().pos() + wm.self().vel();
    const Vector2D opp_next = opp->pos() + opp->vel();

    if (opp->bodyCount() == 0 || (opp->velCount() <= 1 && opp->vel().r() > 0.2)) {
        const Line2D opp_line(opp_next, opp->bodyCount() == 0 ? opp->body() : opp->vel().th());
        const Vector2D proj_pos = opp_line.projection(my_next);
        const Vector2D away = my_next - proj_pos;
        *keep_angle = (away.r() < 1.0e-9) ? AngleDeg(0.0) : away.th();
        dlog.addText(Logger::DRIBBLE,
                     "body_dribble2008: existCloseOpponent  found interfere opponent (%.1f %.1f). "
                     "avoid line. keep_angle=%.1f",
                     opp_next.x, opp_next.y, keep_angle->degree());
        return true;
    }

    *keep_angle = (my_next - opp_next).th();
    dlog.addText(Logger::DRIBBLE,
                 "body_dribble2008: existCloseOpponent  found interfere opponent (%.1f %.1f). "
                 "opposite side. keep_angle=%.1f",
                 opp_next.x, opp_next.y, keep_angle->degree());
    return true;
}

// Searches a grid of possible next-cycle ball positions around the player. Each candidate is
// simulated with simulateKickDashes over up to max(12, dash_count) dashes, and the best by
// KeepDribbleCmp is kicked, with an intention registered for the dashes. Returns false without a
// command when no candidate works, or in dodge_mode when the best cannot last dash_count dashes.
bool Body_Dribble2008::doKickDashesWithBall(PlayerAgent* agent, const Vector2D& target_point,
                                            const double& dash_power, const int dash_count,
                                            const bool dodge_mode)
{
    // Static buffers kept across calls and cleared on every entry, so earlier contents never carry
    // over.
    static std::vector<Vector2D> S_my_state;
    static std::vector<KeepDribbleInfo> S_dribble_info;

    S_my_state.clear();
    S_dribble_info.clear();

    dlog.addText(Logger::DRIBBLE, "body_dribble2008: doKickDashesWithBall.");
    const MSecTimer timer;

    const WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();
    const SelfObject& self = wm.self();
    const PlayerType& type = self.playerType();
    const BallObject& ball = wm.ball();

    // The cache spans at least 12 dashes, so a candidate can score more dashes than requested; the
    // intention below caps them at dash_count.
    createSelfCache(agent, target_point, dash_power, 0, std::max(12, dash_count), S_my_state);
    const AngleDeg accel_angle = dash_direction(self, dash_power);

    constexpr int DIST_DIVS = 10;
    // The radii run from just outside collision distance to 0.2 beyond the kickable area, in 10
    // equal steps.
    const double first_dist = type.playerSize() + SP.ballSize() + 0.15;
    const double last_dist = type.kickableArea() + 0.2;
    const double dist_step = (last_dist - first_dist) / (DIST_DIVS - 1);

    int loop_count = 0;
    for (int d = 0; d < DIST_DIVS; ++d) {
        const double r = first_dist + dist_step * d;
        // This step in degrees puts neighbouring candidates 0.1 apart along the circle, since
        // angle_step * 2πr / 360 = 0.1. For r = 0.5 the step is about 11.46°, and 240° needs
        // ceil(20.94) + 1 = 22 candidates. They start 11 steps (about 126°) before accel_angle, so
        // the fan is centred on the dash direction.
        const double angle_step = 36.0 / (2.0 * M_PI * r);
        // Inner circles get a wider fan than circles near or beyond the kickable edge.
        const double angle_range = (r < type.kickableArea() - 0.1) ? 240.0 : 160.0;
        const int angle_divs = clamp_to_int(std::ceil(angle_range / angle_step), -1, 1000, -1) + 1;
        const AngleDeg first_angle = accel_angle - (angle_divs / 2) * angle_step;

        for (int a = 0; a < angle_divs; ++a) {
            ++loop_count;
            const AngleDeg angle = first_angle + angle_step * a;
            const Vector2D first_ball_pos = S_my_state[0] + Vector2D::polar2vector(r, angle);
            // The kick must carry the ball from where it is to the candidate point in one cycle,
            // so that displacement is the required post-kick velocity.
            const Vector2D first_ball_vel = first_ball_pos - ball.pos();

            KeepDribbleInfo info;
            if (simulateKickDashes(wm, S_my_state, dash_count, accel_angle, first_ball_pos,
                                   first_ball_vel, &info)) {
                S_dribble_info.push_back(info);
                dlog.addText(Logger::DRIBBLE,
                             "_____ add bdist=%.2f bangle=%.1f vel=(%.1f %.1f) dash_step=%d "
                             "opp_dist=%.1f",
                             r, angle.degree(), first_ball_vel.x, first_ball_vel.y,
                             info.dash_count_, info.min_opp_dist_);
            }
        }
    }

    dlog.addText(Logger::DRIBBLE, "___ total loop=%d, solution size=%d, elapsed %.3f [ms]",
                 loop_count, static_cast<int>(S_dribble_info.size()), timer.elapsedReal());

    if (S_dribble_info.empty()) {
        dlog.addText(Logger::DRIBBLE, "body_dribble2008: doKickDashesWithBall() no solution");
        return false;
    }

    // The earliest generated wins among equals.
    const KeepDribbleCmp cmp;
    const KeepDribbleInfo* best = &S_dribble_info.front();
    for (const KeepDribbleInfo& info : S_dribble_info) {
        if (cmp(info, *best)) {
            best = &info;
        }
    }

    // dodge_mode demands the full requested dash_count; otherwise a shorter keep is accepted.
    if (dodge_mode && best->dash_count_ < dash_count) {
        dlog.addText(Logger::DRIBBLE,
                     "body_dribble2008: doKickDashesWithBall() dodge mode. but not found. "
                     "required_dash=%d found_dash=%d",
                     dash_count, best->dash_count_);
        return false;
    }

    agent->debugClient().addMessage("DribKDKeep%d:%.0f", best->dash_count_, dash_power);
    dlog.addText(Logger::DRIBBLE,
                 "body_dribble2008: doKickDashesWithBall() dash_count=%d, ball_vel=(%.1f %.1f) "
                 "ball_travel_x=%.1f",
                 best->dash_count_, best->first_ball_vel_.x, best->first_ball_vel_.y,
                 best->ball_forward_travel_);
    {
        // Debug drawing only: replays the chosen ball path and the player's kickable circle for
        // each cycle.
        Vector2D bpos = ball.pos() + best->first_ball_vel_;
        Vector2D bvel = best->first_ball_vel_ * SP.ballDecay();
        for (int i = 0; i <= best->dash_count_ && i < static_cast<int>(S_my_state.size());
             ++i) {
            dlog.addCircle(Logger::DRIBBLE, bpos, 0.05, "#0000FF");
            dlog.addCircle(Logger::DRIBBLE, S_my_state[i], type.kickableArea(), "#FF00FF");
            bpos += bvel;
            bvel *= SP.ballDecay();
        }
    }

    // Kick power is the velocity change divided by the kick rate, sent as a direction relative to
    // the body.
    const Vector2D accel = best->first_ball_vel_ - ball.vel();
    agent->doKick(accel.r() / self.kickRate(), accel.th() - self.body());

    // The search may find more dashes than requested; the intention never runs more than
    // dash_count.
    const int n_dash = std::min(best->dash_count_, dash_count);
    agent->setIntention(new IntentionDribble2008(target_point, M_dist_thr, 0, n_dash,
                                                 std::fabs(dash_power), dash_power < 0.0,
                                                 wm.time()));
    if (n_dash >= 2) {
        agent->setViewAction(new View_Normal());
    }
    return true;
}

// Instead of searching, picks one point beside the player's position after dash_count dashes. It
// computes the single kick that puts the ball there over dash_count + 1 cycles and kicks if that
// is possible and the ball does not hit the player next cycle. Otherwise it falls back to
// Body_KickToRelative, moving the ball around the player. Every path issues a kick command.
bool Body_Dribble2008::doKickDashes(PlayerAgent* agent, const Vector2D& target_point,
                                    const double& dash_power, const int dash_count)
{
    static std::vector<Vector2D> S_self_cache;

    const WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();
    const SelfObject& self = wm.self();
    const PlayerType& type = self.playerType();
    const BallObject& ball = wm.ball();

    createSelfCache(agent, target_point, dash_power, 0, dash_count, S_self_cache);
    // The displacement from the current position to the position after the last simulated dash.
    const Vector2D my_pos = S_self_cache.back() - self.pos();
    const double my_move_dist = my_pos.r();
    const AngleDeg my_move_dir = my_pos.th();
    const AngleDeg accel_angle = dash_direction(self, dash_power);
    dlog.addText(Logger::DRIBBLE,
                 "body_dribble2008: doKickDashes() my move dist = %.3f  dir = %.1f  "
                 "accel_angle=%.1f",
                 my_move_dist, my_move_dir.degree(), accel_angle.degree());

    AngleDeg keep_global_angle(0.0);
    const bool exist_close_opp = existCloseOpponent(agent, &keep_global_angle);

    // The ball's lateral offset from the move line is kept but clipped to keep_dist. x_dist is the
    // forward room left inside the kickable circle, minus 0.2 and up to 0.6 more for longer moves.
    // With kickable area 1.0, lateral 0.6 and a move of 4: x_dist = 0.8 - 0.2 - 0.2 = 0.4,
    // control_dist ≈ 0.72 and add_angle_abs ≈ 56.3°.
    const double keep_dist = type.playerSize() + SP.ballSize() + 0.2;
    const double y_dist = ball.rpos().rotatedVector(-my_move_dir).absY();
    const double lateral = std::min(y_dist, keep_dist);
    const double x_dist = std::sqrt(std::max(0.0, std::pow(type.kickableArea(), 2)
                                                      - lateral * lateral))
                          - 0.2 - std::min(0.6, 0.05 * my_move_dist);
    const double control_dist = Vector2D(x_dist, lateral).r();
    const double add_angle_abs = std::fabs(AngleDeg::atan2_deg(lateral, x_dist));

    // Without a close opponent, the ball stays on the side of the move line it is on now. With
    // one, the escape angle from existCloseOpponent is used as is, without add_angle_abs.
    if (!exist_close_opp) {
        const double ball_rel_angle = (ball.angleFromSelf() - my_move_dir).degree();
        if (0.0 < ball_rel_angle && ball_rel_angle < 180.0) {
            keep_global_angle = my_move_dir + add_angle_abs;
            dlog.addText(Logger::DRIBBLE,
                         "body_dribble2008: doKickDashes() keep right. accel_angle= %.1f < "
                         "ball_angle=%.1f",
                         accel_angle.degree(), ball.angleFromSelf().degree());
        } else {
            keep_global_angle = my_move_dir - add_angle_abs;
            dlog.addText(Logger::DRIBBLE,
                         "body_dribble2008: doKickDashes() keep left. accel_angle= %.1f > "
                         "ball_angle=%.1f",
                         accel_angle.degree(), ball.angleFromSelf().degree());
        }
    }

    const Vector2D next_ball_rel = Vector2D::polar2vector(control_dist, keep_global_angle);
    dlog.addText(Logger::DRIBBLE,
                 "body_dribble2008: doKickDashes() next_ball_rel=(%.2f, %.2f) global(%.2f %.2f) "
                 "ctrl_dist= %.2f, keep_anggle=%.1f",
                 next_ball_rel.x, next_ball_rel.y, self.pos().x + my_pos.x + next_ball_rel.x,
                 self.pos().y + my_pos.y + next_ball_rel.y, control_dist,
                 keep_global_angle.degree());

    // The target is relative to the current self position; subtracting ball.rpos() turns it into
    // the displacement the ball itself must make. first_velocity then derives the kick velocity
    // from that displacement and the series_term taken over dash_count + 1.
    const double term = dribble_internal::series_term(SP.ballDecay(), dash_count + 1);
    const Vector2D required_first_vel
        = dribble_internal::first_velocity(my_pos + next_ball_rel - ball.rpos(), term);
    const Vector2D required_accel = required_first_vel - ball.vel();
    const double required_kick_power = required_accel.r() / self.kickRate();

    // The kick must stay within maximum power and ball speed. Then the ball's position relative to
    // the player next cycle (rpos + required velocity - own velocity) must be at least collision
    // distance plus 0.15, or the straight kick is not used.
    if (required_kick_power <= SP.maxPower() && required_first_vel.r() <= SP.ballSpeedMax()) {
        if ((ball.rpos() + required_first_vel - self.vel()).r()
            >= type.playerSize() + SP.ballSize() + 0.15) {
            agent->debugClient().addMessage("DribKD%d:%.0f", dash_count, dash_power);
            agent->debugClient().addLine(self.pos(), self.pos() + my_pos);
            agent->setIntention(new IntentionDribble2008(target_point, M_dist_thr, 0,
                                                         dash_count, std::fabs(dash_power),
                                                         dash_power < 0.0, wm.time()));
            if (dash_count > 1) {
                agent->setViewAction(new View_Normal());
            }
            dlog.addText(Logger::DRIBBLE,
                         "body_dribble2008: doKickDashes() register intention. dash_count=%d",
                         dash_count);
            return agent->doKick(required_kick_power, required_accel.th() - self.body());
        }

        // The planned kick would hit the player, so the ball is moved around him to the keep side
        // instead.
        AngleDeg rotate_global_angle = keep_global_angle;
        if ((ball.angleFromSelf() - my_move_dir).abs() > 90.0) {
            // Round the side the ball is kept on.
            rotate_global_angle = (keep_global_angle - my_move_dir).degree() < 0.0
                                      ? my_move_dir - 90.0
                                      : my_move_dir + 90.0;
        }
        const AngleDeg rel_angle = rotate_global_angle - self.body();
        dlog.addText(Logger::DRIBBLE,
                     "body_dribble2008: doKickDashes() maybe collision. rotate. rel_angle=%.1f",
                     rel_angle.degree());
        agent->debugClient().addMessage("DribKDCol");
        return Body_KickToRelative(type.kickableArea() * 0.7, rel_angle, false).execute(agent);
    }

    // The required kick exceeds maximum power or speed, so the ball is just placed at the keep
    // angle near the player.
    dlog.addText(Logger::DRIBBLE, "body_dribble2008: doKickDashes() never reach. rotate.");
    agent->debugClient().addMessage("DribKDFail");
    return Body_KickToRelative(type.kickableArea() * 0.7, keep_global_angle - self.body(), false)
        .execute(agent);
}

}  // namespace vorn
