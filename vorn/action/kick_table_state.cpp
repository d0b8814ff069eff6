// The kick table's grid placed around the kicker, with the opponents' interference, the pitch
// flags and the release checks, and the search entry point that reads the world model.

#include <vorn/action/kick_table.h>

#include <vorn/action/internal/player_reach.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/rect_2d.h>
#include <vorn/player/player_object.h>
#include <vorn/player/world_model.h>
#include <vorn/time/msec_timer.h>

#include <cmath>
#include <iostream>

namespace vorn {

namespace {

using action_internal::tackle_fail_probability;
using action_internal::type_of;

/// Opponents farther than this from the ball end the scans.
constexpr double SCAN_DIST = 10.0;
/// Opponents seen this many cycles ago or earlier are not looked at.
constexpr int SCAN_COUNT_THR = 8;

/// Returns the area the ball must stay in: the pitch, or the keepaway area shrunk by 0.2.
Rect2D playing_area()
{
    const ServerParam& SP = ServerParam::i();
    // In keepaway mode the area is the keepaway field, 0.2 in from each side. For example, a
    // keepaway length of 20 gives x from -9.8 with width 19.6. Otherwise it is the whole pitch
    // centred on the origin.
    if (SP.keepawayMode()) {
        return Rect2D(-SP.keepawayLength() * 0.5 + 0.2, -SP.keepawayWidth() * 0.5 + 0.2,
                      std::fabs(SP.keepawayLength() - 0.4), std::fabs(SP.keepawayWidth() - 0.4));
    }
    return Rect2D(-SP.pitchHalfLength(), -SP.pitchHalfWidth(), SP.pitchHalfLength() * 2.0,
                  SP.pitchHalfWidth() * 2.0);
}

/// Returns the opponents' penalty area of the standard pitch.
const Rect2D& their_penalty_area()
{
    // Built once, on the first call, from the default pitch constants rather than the current
    // server parameters. It lies on the positive x side, centred on y = 0.
    static const Rect2D s_area(ServerParam::DEFAULT_PITCH_LENGTH * 0.5
                                   - ServerParam::DEFAULT_PENALTY_AREA_LENGTH,
                               -ServerParam::DEFAULT_PENALTY_AREA_WIDTH * 0.5,
                               ServerParam::DEFAULT_PENALTY_AREA_LENGTH,
                               ServerParam::DEFAULT_PENALTY_AREA_WIDTH);
    return s_area;
}

/// Returns the opponent's control radius for a ball at ball_pos with the opponent at ref_pos:
/// the catchable area for their goalie when both lie in their penalty area, else the kickable
/// area of its type.
double control_radius(const AbstractPlayerObject& opponent, const Vector2D& ref_pos,
                      const Vector2D& ball_pos)
{
    // The catchable area is used only when both the reference position and the ball lie inside
    // that area. A goalie outside it, or a ball outside it, falls back to the type's kickable
    // area.
    if (opponent.goalie() && their_penalty_area().contains(ref_pos)
        && their_penalty_area().contains(ball_pos)) {
        return ServerParam::i().catchableArea();
    }
    return type_of(opponent).kickableArea();
}

/// Returns ball_pos seen from the opponent at opp_pos: x along its body when the body
/// direction is fresh, else along the line from the opponent to the ball.
Vector2D opponent_frame(const AbstractPlayerObject& opponent, const Vector2D& opp_pos,
                        const Vector2D& ball_pos)
{
    const Vector2D rel = ball_pos - opp_pos;
    // A body count of 0 or 1 means the body direction is recent enough to trust. Otherwise x
    // points from the opponent to the ball, so y is always 0 and the lateral tests treat the ball
    // as straight ahead.
    if (opponent.bodyCount() <= 1) {
        return rel.rotatedVector(-opponent.body());
    }
    return rel.rotatedVector(-rel.th());
}

/// Returns the distance one full dash moves the opponent, times rate.
double dash_reach(const AbstractPlayerObject& opponent, const double& rate)
{
    const PlayerType& type = type_of(opponent);
    // The acceleration of one dash at full power and top effort, scaled by rate. The opponent's
    // current velocity is not added.
    return rate * ServerParam::i().maxDashPower() * type.dashPowerRate() * type.effortMax();
}

/// Returns true while the scans look at this opponent; sets stop when it ends them.
bool scanned(const PlayerObject& opponent, bool* stop)
{
    // Stale or ghost entries are skipped without ending the scan. The first fresh opponent beyond
    // SCAN_DIST sets stop, and the callers then break, so no later entry in the list is looked at.
    if (opponent.posCount() >= SCAN_COUNT_THR || opponent.isGhost()) {
        return false;
    }
    if (opponent.distFromBall() > SCAN_DIST) {
        *stop = true;
        return false;
    }
    return true;
}

}  // namespace

bool KickTable::simulate(const WorldModel& world, const Vector2D& target_point,
                         const double& first_speed, const double& allowable_speed,
                         const int max_step, Sequence& sequence)
{
    // The empty grid is reported by search(), which checks it before reading the default Kicker.
    if (M_state_list.empty()) {
        // search() reports it.
        return search(Kicker(), M_current_state, M_state_cache, target_point, first_speed,
                      allowable_speed, max_step, sequence);
    }

    const SelfObject& self = world.self();
    Kicker kicker;
    kicker.pos_ = self.pos();
    kicker.vel_ = self.vel();
    kicker.body_ = self.body();
    kicker.player_type_ = &self.playerType();
    kicker.ball_pos_ = world.ball().pos();
    kicker.ball_vel_ = world.ball().vel();

    // Nothing is placed for input that is not finite.
    if (refusesInput(kicker, target_point, first_speed)) {
        return false;
    }

    // Only the release checks use this clamped speed; search() receives the raw first_speed and
    // limits it itself. For example, a request above ballSpeedMax is checked at ballSpeedMax.
    const double speed = std::min(std::max(first_speed, 0.0), ServerParam::i().ballSpeedMax());

    // The grid is placed at most once per game time. The collision and release bits depend on the
    // target and the speed, so they are redone on every call, after placement, because
    // checkInterfereAt() overwrites the whole flag word.
    updateState(world);
    checkCollisionAfterRelease(world, target_point, speed);
    checkInterfereAfterRelease(world, target_point, speed);

    return search(kicker, M_current_state, M_state_cache, target_point, first_speed,
                  allowable_speed, max_step, sequence);
}

void KickTable::updateState(const WorldModel& world)
{
    if (M_state_time == world.time()) {
        return;
    }
    M_state_time = world.time();

    const MSecTimer timer;
    createStateCache(world);
    dlog.addText(Logger::KICK, "KickTable: create state cache. elapsed %.3f [ms]",
                 timer.elapsedReal());
}

void KickTable::createStateCache(const WorldModel& world)
{
    const Rect2D area = playing_area();
    const SelfObject& self = world.self();
    const PlayerType& type = self.playerType();
    const double near_dist = calc_near_dist(type);
    const double mid_dist = calc_mid_dist(type);
    const double far_dist = calc_far_dist(type);

    // An index of -1 marks the ball's own state as not being a grid position.
    M_current_state.index_ = -1;
    M_current_state.dist_ = world.ball().distFromSelf();
    M_current_state.pos_ = world.ball().pos();
    M_current_state.kick_rate_ = self.kickRate();
    checkInterfereAt(world, M_current_state);

    Vector2D self_pos = self.pos();
    Vector2D self_vel = self.vel();
    // The kicker moves by his velocity, which then decays, before each ring set is placed. With
    // velocity (1, 0) and decay 0.4, cache[0] sits 1.0 ahead of him and cache[1] sits 1.4 ahead.
    for (std::vector<State>& cache : M_state_cache) {
        cache.clear();
        self_pos += self_vel;
        self_vel *= type.playerDecay();

        for (const State& grid : M_state_list) {
            const int index = grid.index_;
            const AngleDeg angle = grid.pos_.th();
            // Indices 0–7 use the near ring, 8–19 the middle ring and 20–34 the far ring. The
            // radius comes from the kicker's current type; only the angle is taken from the held
            // grid.
            const double dist = index < STATE_DIVS_NEAR                     ? near_dist
                                : index < STATE_DIVS_NEAR + STATE_DIVS_MID ? mid_dist
                                                                           : far_dist;
            // The body-relative angle plus the body direction gives the global direction from the
            // predicted kicker position. The kick rate is the type's rate at that distance and
            // angle.
            cache.emplace_back(index, dist,
                               self_pos + Vector2D::polar2vector(dist, angle + self.body()),
                               type.kickRate(dist, angle.degree()));
            State& state = cache.back();
            checkInterfereAt(world, state);
            // OUT_OF_PITCH is added after checkInterfereAt(), which assigns the flag word whole
            // and would otherwise erase it.
            if (!area.contains(state.pos_)) {
                state.flag_ |= OUT_OF_PITCH;
            }
        }
    }
}

void KickTable::checkInterfereAt(const WorldModel& world, State& state)
{
    const ServerParam& SP = ServerParam::i();
    int flag = SAFETY;
    bool stop = false;

    for (const PlayerObject* opponent : world.opponentsFromBall()) {
        if (!scanned(*opponent, &stop)) {
            if (stop) break;
            continue;
        }

        // The opponent's next position is taken as position plus velocity, with no decay applied.
        const Vector2D opp_next = opponent->pos() + opponent->vel();
        const double dist = opp_next.dist(state.pos_);

        // A tackling opponent counts only if the ball would touch its body. Otherwise it is
        // skipped, because none of the later tests apply to it.
        if (opponent->isTackling()) {
            if (dist < type_of(*opponent).playerSize() + SP.ballSize()) {
                flag |= KICKABLE;
                break;
            }
            continue;
        }

        const double control = control_radius(*opponent, opponent->pos(), state.pos_);
        // Only opponents seen within the last two cycles can make the state KICKABLE, with a 0.15
        // margin. KICKABLE is the strongest bit and ends the scan.
        if (opponent->posCount() <= 2 && dist < control + 0.15) {
            flag |= KICKABLE;
            break;
        }

        const Vector2D rel = opponent_frame(*opponent, opp_next, state.pos_);
        const double fail = tackle_fail_probability(rel);
        // A tackle success chance above 0.7 sets TACKLABLE, but the scan goes on so the dash tests
        // can still add bits.
        if (fail < 1.0 && 1.0 - fail > 0.7) {
            flag |= TACKLABLE;
        }

        const double dash = dash_reach(*opponent, 1.0);
        // The ball must lie laterally within the control radius, and one dash forward or back must
        // bring it within reach. For example, with control 1.0, rel (1.5, 0.3) and dash 1.0, the
        // backward case gives (0.5, 0.3), of length 0.58 < 1, so the state is NEXT_KICKABLE.
        if (control > std::fabs(rel.y)
            && (dash > std::fabs(rel.x) || Vector2D(rel.x + dash, rel.y).r() < control
                || Vector2D(rel.x - dash, rel.y).r() < control)) {
            flag |= NEXT_KICKABLE;
            continue;
        }

        // Only a ball in front of the opponent counts here, within 0.7 of the tackle width, and
        // one dash must bring it inside tackleDist - 0.3.
        if (std::fabs(rel.y) < SP.tackleWidth() * 0.7 && rel.x > 0.0
            && rel.x - dash < SP.tackleDist() - 0.3) {
            flag |= NEXT_TACKLABLE;
        }
    }

    state.flag_ = flag;
}

void KickTable::checkCollisionAfterRelease(const WorldModel& world, const Vector2D& target_point,
                                           const double& first_speed)
{
    const SelfObject& self = world.self();
    const double collide_dist = self.playerType().playerSize() + ServerParam::i().ballSize();
    const double decay = self.playerType().playerDecay();

    // The ball is released straight at the target with the given speed and compared, one cycle
    // later, with the kicker's position in that cycle. The bit is cleared as well as set, so a
    // previous target leaves no stale mark.
    const auto mark = [&](State& state, const Vector2D& self_pos) {
        Vector2D release_vel = target_point - state.pos_;
        release_vel.setLength(first_speed);
        if (self_pos.dist(state.pos_ + release_vel) < collide_dist) {
            state.flag_ |= SELF_COLLISION;
        } else {
            state.flag_ &= ~SELF_COLLISION;
        }
    };

    mark(M_current_state, self.pos() + self.vel());

    // A ball kicked from a cache[0] state arrives when the kicker has moved twice: pos + vel(1 +
    // decay). For cache[1] he has moved three times. With decay 0.4 that is 1.4 and 1.56 times the
    // velocity.
    const Vector2D self_pos0 = self.pos() + self.vel() * (1.0 + decay);
    for (State& state : M_state_cache[0]) {
        mark(state, self_pos0);
    }
    const Vector2D self_pos1 = self.pos() + self.vel() * (1.0 + decay + decay * decay);
    for (State& state : M_state_cache[1]) {
        mark(state, self_pos1);
    }
}

void KickTable::checkInterfereAfterRelease(const WorldModel& world,
                                           const Vector2D& target_point,
                                           const double& first_speed)
{
    const int release_bits = RELEASE_INTERFERE | MAYBE_RELEASE_INTERFERE;

    // The helper only ORs bits in, so both release bits are cleared first. The cycle is the number
    // of cycles until the released ball's next position: 1 now, 2 and 3 for the two caches.
    M_current_state.flag_ &= ~release_bits;
    checkInterfereAfterRelease(world, target_point, first_speed, 1, M_current_state);

    for (int k = 0; k < 2; ++k) {
        for (State& state : M_state_cache[k]) {
            state.flag_ &= ~release_bits;
            checkInterfereAfterRelease(world, target_point, first_speed, k + 2, state);
        }
    }
}

void KickTable::checkInterfereAfterRelease(const WorldModel& world,
                                           const Vector2D& target_point,
                                           const double& first_speed, const int cycle,
                                           State& state)
{
    const ServerParam& SP = ServerParam::i();
    Vector2D release_vel = target_point - state.pos_;
    release_vel.setLength(first_speed);
    const Vector2D ball_next = state.pos_ + release_vel;
    bool stop = false;

    for (const PlayerObject* opponent : world.opponentsFromBall()) {
        if (!scanned(*opponent, &stop)) {
            if (stop) break;
            continue;
        }

        // When the opponent's type is known, its position comes from inertiaPoint(cycle);
        // otherwise it is one velocity step ahead, whatever the cycle.
        const Vector2D opp_pos = opponent->playerTypePtr()
                                     ? opponent->inertiaPoint(cycle)
                                     : opponent->pos() + opponent->vel();
        const double dist = opp_pos.dist(ball_next);

        if (opponent->isTackling()) {
            if (dist < type_of(*opponent).playerSize() + SP.ballSize()) {
                state.flag_ |= RELEASE_INTERFERE;
            }
            continue;
        }

        // The radius gets a 0.1 margin here. A ball inside it is RELEASE_INTERFERE, and the weaker
        // tests for this opponent are skipped.
        const double control = control_radius(*opponent, opp_pos, ball_next) + 0.1;
        if (dist < control) {
            state.flag_ |= RELEASE_INTERFERE;
            continue;
        }

        const Vector2D rel = opponent_frame(*opponent, opp_pos, ball_next);
        const double fail = tackle_fail_probability(rel);
        // The release test demands a tackle success chance above 0.8, stricter than the 0.7 used
        // at the grid states.
        if (fail < 1.0 && 1.0 - fail > 0.8) {
            state.flag_ |= MAYBE_RELEASE_INTERFERE;
        }

        // The dash here is 0.8 of a full one. control - 0.1 restores the plain radius for the
        // lateral test, and the dashed positions must come within 0.25 less than the widened
        // radius.
        const double dash = dash_reach(*opponent, 0.8);
        if (control - 0.1 > std::fabs(rel.y)
            && (dash > std::fabs(rel.x) || Vector2D(rel.x + dash, rel.y).r() < control - 0.25
                || Vector2D(rel.x - dash, rel.y).r() < control - 0.25)) {
            state.flag_ |= MAYBE_RELEASE_INTERFERE;
            continue;
        }

        // Unlike the test at the grid states, a ball behind the opponent also counts here, with a
        // 0.5 margin under tackleDist.
        if (std::fabs(rel.y) < SP.tackleWidth() * 0.7 && rel.x - dash < SP.tackleDist() - 0.5) {
            state.flag_ |= MAYBE_RELEASE_INTERFERE;
        }
    }
}

}  // namespace vorn
