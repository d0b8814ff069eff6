// The shoot table: shot courses across the goal mouth against the goalie and the opponents.

#include <vorn/action/shoot_table2008.h>

#include <vorn/action/internal/player_reach.h>
#include <vorn/action/kick_table.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/line_2d.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/player_object.h>
#include <vorn/player/world_model.h>
#include <vorn/util/clamp_to_int.h>
#include <vorn/util/soccer_math.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace vorn {

namespace {

using action_internal::type_of;

/// Largest cycle count a check starts from or runs to.
constexpr int MAX_CHECK_CYCLE = 1000000;

/// Most turns a player is counted to need: real turns take a handful, and a speed beyond any
/// real one (a turn of almost nothing) must not keep the count going.
constexpr int MAX_TURNS = 1000;

/// The player's position after n cycles of drift with its type's decay.
Vector2D
inertia_point(const AbstractPlayerObject& player, const int n)
{
    // Decay and speed come from the type that type_of gives for this player.
    return type_of(player).inertiaPoint(player.pos(), player.vel(), n);
}

/// Cycles (rounded up) to cover dist at speed, minus the count allowance, within [1, 10^6]:
/// 1 for a distance the geometry could not give (a degenerate line).
int
first_check_cycle(const double dist, const double speed, const int count)
{
    // E.g. dist 7.2 at speed 1.0 gives 8, and a count of 3 lowers it to 5. The count allowance is
    // at most 5, and a zero or negative distance is raised to 1.
    const double min_cycle = std::ceil(dist / speed);
    return clamp_to_int(min_cycle - std::min(5, count), 1, MAX_CHECK_CYCLE, 1);
}

}  // namespace

ShootTable2008::ShootTable2008()
    : M_search_time(0, 0),
      M_total_count(0)
{
    M_shots.reserve(32 * DIST_DIVS);
}

void
ShootTable2008::search(const PlayerAgent* agent)
{
    search(agent->world());
}

void
ShootTable2008::search(const WorldModel& wm)
{
    // The goal centre is fixed from the compiled default pitch length, not the server's current
    // one.
    static const Vector2D goal_c(ServerParam::DEFAULT_PITCH_LENGTH * 0.5, 0.0);

    // Results are cached per cycle: a second call in the same cycle returns at once. The time is
    // set before the early exits, so an empty table also stays for the rest of that cycle.
    if (M_search_time == wm.time()) {
        return;
    }
    M_search_time = wm.time();
    M_total_count = 0;
    M_shots.clear();

    if (!wm.self().isKickable()) {
        return;
    }
    // Only a kicker within 30 of the goal centre fills the table.
    if (wm.self().pos().dist2(goal_c) > 30.0 * 30.0) {
        return;
    }

    const ServerParam& SP = ServerParam::i();
    const Vector2D& ball_pos = wm.ball().pos();
    const double half_width = SP.goalWidth() * 0.5;

    Vector2D goal_l(goal_c.x, -half_width);
    Vector2D goal_r(goal_c.x, half_width);
    // Each end point is pulled in from its post by 0.6 plus 0.042 per unit of its distance to the
    // ball, at most 1.5; e.g. 10 away gives 1.02, and about 21.4 or more gives 1.5.
    goal_l.y += std::min(1.5, 0.6 + goal_l.dist(ball_pos) * 0.042);
    goal_r.y -= std::min(1.5, 0.6 + goal_r.dist(ball_pos) * 0.042);

    const Vector2D& self_pos = wm.self().pos();
    if (self_pos.x > goal_c.x - 1.0 && std::fabs(self_pos.y) < half_width) {
        goal_l.x = self_pos.x + 1.5;
        goal_r.x = self_pos.x + 1.5;
    }

    // DIST_DIVS points run from goal_l, stepping in +y, with both ends included, so dist_step is
    // the span over DIST_DIVS - 1 gaps.
    const double dist_step = std::fabs(goal_l.y - goal_r.y) / (DIST_DIVS - 1);
    const PlayerObject* goalie = wm.getOpponentGoalie();

    Vector2D shot_point = goal_l;
    for (int i = 0; i < DIST_DIVS; ++i) {
        // M_total_count counts the points tried, not the shots kept; one point may add several
        // shots or none.
        ++M_total_count;
        calculateShotPoint(wm, shot_point, goalie);
        shot_point.y += dist_step;
    }
}

void
ShootTable2008::calculateShotPoint(const WorldModel& wm, const Vector2D& shot_point,
                                   const PlayerObject* goalie)
{
    const ServerParam& SP = ServerParam::i();
    const Vector2D& ball_pos = wm.ball().pos();
    const AngleDeg shot_angle = (shot_point - ball_pos).th();

    // A goalie not seen for a while in a direction not looked at: do not shoot there.
    if (goalie && 6 <= goalie->posCount() && goalie->posCount() <= 29
        && wm.dirCount(shot_angle) > 3) {
        return;
    }

    const double shot_dist = ball_pos.dist(shot_point);
    const Vector2D one_step_vel =
        KickTable::calc_max_velocity(shot_angle, wm.self().kickRate(), wm.ball().vel());
    const double max_one_step_speed = one_step_vel.r();

    // (1 - decay) * (dist + 5) is the speed whose geometric travel sum, v / (1 - decay), comes to
    // dist + 5. It is raised to at least the best one-kick speed and 1.5.
    double shot_first_speed =
        std::max({ (1.0 - SP.ballDecay()) * (shot_dist + 5.0), max_one_step_speed, 1.5 });

    const double y_dist = std::max(0.0, std::fabs(shot_point.y) - 4.0);
    // Points within 4 of the centre line keep full score; beyond that the weight falls as
    // exp(-y_dist^2 / goalWidth), e.g. y 6 with goal width 14 gives about 0.75.
    const double y_rate = std::exp(-(y_dist * y_dist) / SP.goalWidth());

    // Speeds rise by 0.5 from the start up to ballSpeedMax, and the last try is clamped to exactly
    // the maximum; every speed that can score adds its own Shot.
    while (true) {
        bool over_max = false;
        if (!(shot_first_speed <= SP.ballSpeedMax() - 0.001)) {  // NaN too: one try, then stop
            shot_first_speed = SP.ballSpeedMax();
            over_max = true;
        }

        Shot shot(shot_point, shot_first_speed, shot_angle);
        // One kick suffices when the kick table's best first-kick speed reaches this speed.
        const bool one_step = (max_one_step_speed >= shot_first_speed);
        if (canScore(wm, one_step, &shot)) {
            // Score: 100 from canScore for arrival within one step, then 200 for a one-kick shot
            // or 100 otherwise, plus 100 when the goalie never comes close.
            shot.score_ += one_step ? 200 : 100;
            if (shot.goalie_never_reach_) {
                shot.score_ += 100;
            }
            if (goalie) {
                const double angle_diff =
                    (shot_angle - (goalie->pos() - ball_pos).th()).abs();
                const double x = 0.1 * angle_diff;
                // The weight grows with the angle between the shot and the goalie as seen from the
                // ball: 0 straight at the goalie, about 0.39 at 30 degrees and 0.86 at 60.
                const double goalie_rate = 1.0 - std::exp(-(x * x) / 18.0);
                shot.score_ = clamp_to_int(shot.score_ * goalie_rate, INT_MIN, INT_MAX, 0);
            }
            shot.score_ = clamp_to_int(shot.score_ * y_rate, INT_MIN, INT_MAX, 0);
            M_shots.push_back(shot);
        }

        if (over_max) {
            break;
        }
        shot_first_speed += 0.5;
    }
}

bool
ShootTable2008::canScore(const WorldModel& wm, const bool one_step_kick, Shot* shot) const
{
    // The compiled pitch sizes, not the server's.
    static const double opp_x_thr = ServerParam::DEFAULT_PITCH_LENGTH * 0.5
                                    - ServerParam::DEFAULT_PENALTY_AREA_LENGTH - 5.0;
    static const double opp_y_thr = ServerParam::DEFAULT_PENALTY_AREA_WIDTH * 0.5;

    const ServerParam& SP = ServerParam::i();
    const Vector2D& ball_pos = wm.ball().pos();

    // This is the number of steps the ball needs to cover the distance at this speed under ball
    // decay.
    const double ball_reach_step =
        calc_length_geom_series(shot->speed_, ball_pos.dist(shot->point_), SP.ballDecay());
    // The ball stops short of the target (or the distance is not a number): no course,
    // whatever the opponents do.
    if (!(ball_reach_step >= 0.0)) {
        return false;
    }
    // A ball that arrives in under one step scores without any opponent being checked.
    if (ball_reach_step < 1.0) {
        shot->score_ += 100;
        return true;
    }
    const int ball_reach_step_i
        = clamp_to_int(std::ceil(ball_reach_step), 1, MAX_CHECK_CYCLE, MAX_CHECK_CYCLE);

    // Only opponents in the deep area round the goal are checked: x at least opp_x_thr, |y| at
    // most opp_y_thr, not tackling, and within 90 degrees of the shot as seen from self.
    for (const PlayerObject* opp : wm.opponentsFromSelf()) {
        if (opp->pos().x < opp_x_thr) continue;
        if (std::fabs(opp->pos().y) > opp_y_thr) continue;
        if (opp->isTackling()) continue;
        if ((shot->angle_ - opp->angleFromSelf()).abs() > 90.0) continue;

        // The goalie goes through the catch model and skips the position-count filters below, and
        // a single goalie catch rejects the shot.
        if (opp->goalie()) {
            if (maybeGoalieCatch(wm, opp, shot)) {
                return false;
            }
            continue;
        }

        if (opp->posCount() > 10) continue;
        if (opp->isGhost() && opp->posCount() > 5) continue;

        const int cycle = predictOpponentReachStep(wm, shot->point_, opp, ball_pos, shot->vel_,
                                                   one_step_kick, ball_reach_step_i);
        // A field player rejects the shot if it reaches the ball in the first cycle or at least
        // two cycles before the ball arrives; e.g. with the ball at 8, a reach at 6 rejects and a
        // reach at 7 does not.
        if (cycle == 1 || cycle < ball_reach_step_i - 1) {
            return false;
        }
    }
    return true;
}

bool
ShootTable2008::maybeGoalieCatch(const WorldModel& wm, const PlayerObject* goalie,
                                 Shot* shot) const
{
    // This is read once into a static on the first call.
    static const double catchable_area = ServerParam::i().catchableArea();

    const ServerParam& SP = ServerParam::i();
    // This is the per-cycle acceleration of a full dash at default type values.
    const double dash_accel_mag =
        SP.maxDashPower() * SP.defaultDashPowerRate() * SP.effortInit();
    // This noise allowance, 5% of the goalie's distance from self, is subtracted from every
    // goalie-to-ball distance below.
    const double seen_dist_noise = goalie->distFromSelf() * 0.05;
    const double decay = SP.ballDecay();

    const Line2D shot_line(wm.ball().pos(), shot->point_);
    const double goalie_line_dist = shot_line.dist(goalie->pos());

    // The check starts at the first cycle in which the goalie could cover its distance to the shot
    // line, less the catch area and noise, at the default real top speed.
    int cycle = first_check_cycle(goalie_line_dist - catchable_area - seen_dist_noise,
                                  SP.defaultRealSpeedMax(), goalie->posCount());

    Vector2D ball_pos = inertia_n_step_point(wm.ball().pos(), shot->vel_, cycle, decay);
    Vector2D ball_vel = shot->vel_ * std::pow(decay, cycle);

    // Ball and cycle advance together until the ball is just past the goal line or 50 cycles have
    // passed.
    while (ball_pos.x < SP.pitchHalfLength() + 0.085 && cycle <= 50) {
        const Vector2D goalie_pos = inertia_point(*goalie, cycle);
        const double ball_dist = (ball_pos - goalie_pos).r() - seen_dist_noise;
        if (ball_dist < catchable_area) {
            return true;
        }
        if (ball_dist < catchable_area + 1.2) {
            shot->goalie_never_reach_ = false;
        }

        const AngleDeg ball_angle = (ball_pos - goalie_pos).th();
        // The body angle is used only if seen within 5 cycles; otherwise the goalie is taken to
        // face the ball and needs no turn.
        const AngleDeg goalie_body = goalie->bodyCount() <= 5 ? goalie->body() : ball_angle;
        double angle_diff = (ball_angle - goalie_body).abs();
        // A goalie facing directly away counts as facing the ball, so at most 90 degrees of
        // turning is counted.
        if (angle_diff > 90.0) {
            angle_diff = 180.0 - angle_diff;
        }

        // Turning stops once the ball lies within asin(catchable_area / ball_dist), but never
        // below 15 degrees, and the margin is 90 when that ratio reaches 1.
        const double turn_margin =
            catchable_area / ball_dist >= 1.0
                ? 90.0
                : std::max(15.0, AngleDeg::asin_deg(catchable_area / ball_dist));

        Vector2D goalie_vel = goalie->vel();
        int n_turn = 0;
        while (angle_diff > turn_margin && n_turn < MAX_TURNS) {
            // Each turn covers 180 / (1 + inertia * speed) degrees while the speed decays; e.g. an
            // inertia of 5 at speed 0.4 turns 60. MAX_TURNS ends the count.
            angle_diff -= 180.0 / (1.0 + SP.defaultInertiaMoment() * goalie_vel.r());
            goalie_vel *= SP.defaultPlayerDecay();
            ++n_turn;
        }

        Vector2D goalie_reach = inertia_point(*goalie, n_turn);
        double goalie_travel = 0.0;
        // Dash cycles left are the cycles so far minus one, plus up to 5 for a stale count, minus
        // the turns; e.g. cycle 6, count 3 and 1 turn give 6.
        const int max_dash = cycle - 1 + std::min(5, std::max(0, goalie->posCount() - 1)) - n_turn;
        const Vector2D dash_accel = Vector2D::polar2vector(dash_accel_mag, ball_angle);
        for (int i = 0; i < max_dash; ++i) {
            goalie_vel += dash_accel;
            goalie_reach += goalie_vel;
            goalie_travel += goalie_vel.r();
            goalie_vel *= SP.defaultPlayerDecay();
            // Coming within the catch area plus 1 plus 4% of the distance travelled clears
            // goalie_never_reach_, but it does not decide the catch.
            if ((goalie_reach - ball_pos).r() - seen_dist_noise
                < goalie_travel * 0.04 + 1.0 + catchable_area) {
                shot->goalie_never_reach_ = false;
            }
        }

        // A catch is counted when the goalie's covered distance, with 5% added, exceeds its
        // distance to the ball less noise and catch area; both distances are measured from its
        // current position.
        if ((goalie->pos() - goalie_reach).r() * 1.05
            > (goalie->pos() - ball_pos).r() - seen_dist_noise - catchable_area) {
            return true;
        }

        ball_pos += ball_vel;
        ball_vel *= decay;
        ++cycle;
    }
    return false;
}

// Returns the first cycle in which the opponent is counted to reach the ball on the shot line, or
// a value above max_step when it does not reach in time.
int
ShootTable2008::predictOpponentReachStep(const WorldModel& /*wm*/, const Vector2D& target_point,
                                         const PlayerObject* opponent,
                                         const Vector2D& first_ball_pos,
                                         const Vector2D& first_ball_vel,
                                         const bool one_step_kick, const int max_step) const
{
    const ServerParam& SP = ServerParam::i();
    const PlayerType& player_type = type_of(*opponent);
    const double control_area = player_type.kickableArea();
    const double decay = SP.ballDecay();

    const Line2D shot_line(first_ball_pos, target_point);
    const double line_dist = shot_line.dist(opponent->pos());

    // The check starts at the first cycle in which the opponent could reach the line, using its
    // type's kickable area and real top speed.
    int cycle = first_check_cycle(line_dist - control_area, player_type.realSpeedMax(),
                                  opponent->posCount());
    if (max_step < cycle) {
        return cycle;
    }

    Vector2D ball_pos = inertia_n_step_point(first_ball_pos, first_ball_vel, cycle, decay);
    Vector2D ball_vel = first_ball_vel * std::pow(decay, cycle);
    // This is the number of cycles the opponent has to act by the current cycle, one fewer for a
    // one-kick shot; cycle and budget then rise together each step.
    int step_budget = one_step_kick ? cycle - 1 : cycle;

    // Up to 2 cycles are taken off the count for a stale position.
    const int count_allowance = std::min(2, std::max(0, opponent->posCount()));

    while (true) {
        const Vector2D opp_pos = inertia_point(*opponent, cycle);
        const double opp_to_ball_dist = (ball_pos - opp_pos).r();

        int n_turn = 0;
        bool has_facing = false;
        AngleDeg facing;
        // Facing comes from the body if seen within a cycle, otherwise from the velocity
        // direction; with neither, no turns are counted.
        if (opponent->bodyCount() <= 1) {
            facing = opponent->body();
            has_facing = true;
        } else if (opponent->velCount() <= 1) {
            facing = opponent->vel().th();
            has_facing = true;
        }
        if (has_facing) {
            double angle_diff = ((ball_pos - opp_pos).th() - facing).abs();
            // Inside the kickable area no turn is needed; otherwise turning stops within
            // asin(kickable / distance), but never below 12 degrees.
            const double turn_margin =
                opp_to_ball_dist <= control_area
                    ? 180.0
                    : std::max(12.0, AngleDeg::asin_deg(control_area / opp_to_ball_dist));
            double opp_speed = opponent->vel().r();
            while (angle_diff > turn_margin && n_turn < MAX_TURNS) {
                ++n_turn;
                angle_diff
                    -= effective_turn(SP.maxMoment(), opp_speed, player_type.inertiaMoment());
                opp_speed *= player_type.playerDecay();
            }
        }

        // This is the distance still to dash, less the kickable area and 3% of the distance from
        // self as noise; a value below zero returns the cycle at once.
        const double dash_dist =
            opp_to_ball_dist - control_area - opponent->distFromSelf() * 0.03;
        if (dash_dist < 0.0) {
            return cycle;
        }

        const int n_step =
            n_turn + player_type.cyclesToReachDistance(dash_dist) - count_allowance;
        // The opponent is in time when turns plus dash cycles, less the allowance, fit within the
        // budget.
        if (n_step < step_budget) {
            return cycle;
        }

        ++cycle;
        ++step_budget;
        // Past max_step the loop returns max_step + 1, which the caller never reads as reaching
        // before the ball; the ball then advances so its position matches the new cycle.
        if (cycle > max_step) {
            return cycle;
        }
        ball_pos += ball_vel;
        ball_vel *= decay;
    }
}

}  // namespace vorn
