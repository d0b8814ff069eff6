/*
 * Estimates how many cycles another player needs to reach the ball, using a precomputed list of
 * ball positions in which entry n is the ball after n cycles. predict first bounds the answer from
 * below by the player's distance to the ball's line of travel. It then walks the cached positions
 * from that bound, skips those clearly out of range, and tests the rest with at most one turn
 * followed by dashes. When no cached cycle works, predictFinal gives an estimate at the last
 * cached position. The rotation fields are mutable state reused across predict calls while the
 * ball velocity stays bitwise the same.
 */
#include <vorn/player/player_intercept.h>

#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/player/ball_object.h>
#include <vorn/player/player_object.h>
#include <vorn/util/clamp_to_int.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vorn {

namespace {

// Answer for a lower bound that no real cycle count reaches (a player that cannot move).
constexpr int UNREACHABLE_CYCLE = 1000000;

// The position count used for another player: the fresher of the estimate and the last see.
int
player_count(const PlayerObject& p)
{
    return std::min(p.posCount(), p.seenPosCount());
}

// The estimated position when it is fresher than the last see, else the seen one.
const Vector2D&
player_pos(const PlayerObject& p)
{
    return p.posCount() < p.seenPosCount() ? p.pos() : p.seenPos();
}

// The estimated velocity when it is fresher than the seen one, else the seen one.
const Vector2D&
player_vel(const PlayerObject& p)
{
    return p.velCount() < p.seenVelCount() ? p.vel() : p.seenVel();
}

// Whether two vectors hold the same bits.
bool
same_bits(const Vector2D& a, const Vector2D& b)
{
    return std::memcmp(&a.x, &b.x, sizeof(double)) == 0
           && std::memcmp(&a.y, &b.y, sizeof(double)) == 0;
}

// Cycles a tackling player still stands frozen.
int
tackle_delay(const PlayerObject& p)
{
    if (!p.isTackling()) {
        return 0;
    }
    // Example: with tackleCycles 10 and tackleCount 3 the player stays frozen 10 - 3 - 2 = 5 more
    // cycles; the max keeps a late tackle count from giving a negative delay.
    return std::max(0, ServerParam::i().tackleCycles() - p.tackleCount() - 2);
}

}  // namespace

PlayerIntercept::PlayerIntercept(const SideID our_side, const BallObject& ball,
                                 const std::vector<Vector2D>& ball_pos_cache)
    : M_our_side(our_side),
      M_ball(ball),
      M_ball_pos_cache(ball_pos_cache)
{
}

double
PlayerIntercept::controlArea(const PlayerObject& player, const PlayerType& player_type,
                             const Vector2D& ball_pos) const
{
    const ServerParam& SP = ServerParam::i();
    // The fabs on x makes the test hold in either penalty area whatever the side; a field player,
    // or a goalie outside both areas, gets the kickable area.
    if (player.goalie()
        && std::fabs(ball_pos.x) > SP.pitchHalfLength() - SP.penaltyAreaLength()
        && std::fabs(ball_pos.y) < SP.penaltyAreaHalfWidth()) {
        return SP.catchableArea();
    }
    return player_type.kickableArea();
}

int
PlayerIntercept::predict(const PlayerObject& player, const PlayerType& player_type,
                         const int max_cycle) const
{
    // Without cached ball positions there is nothing to step through, and predictFinal could not
    // read back().
    if (M_ball_pos_cache.empty()) {
        return 1000;
    }

    const Vector2D& pos = player_pos(player);
    const int count = player_count(player);
    const double real_speed = player_type.realSpeedMax();

    // Distance to the ball's line of travel, run at full speed: the y of the player's
    // position relative to the ball rotated by minus the ball's direction.
    const Vector2D& ball_vel = M_ball.vel();
    // The cosine and sine are recomputed only when the ball velocity changes bit for bit; 0.0 and
    // -0.0 count as different, which only costs a recomputation.
    if (!M_ball_rotation_set || !same_bits(ball_vel, M_ball_rotation_vel)) {
        const double deg = (-ball_vel.th()).degree();
        M_ball_rotation_cos = std::cos(deg * AngleDeg::DEG2RAD);
        M_ball_rotation_sin = std::sin(deg * AngleDeg::DEG2RAD);
        M_ball_rotation_vel = ball_vel;
        M_ball_rotation_set = true;
    }
    const Vector2D from_ball = pos - M_ball.pos();
    const double rel_y = M_ball_rotation_sin * from_ball.x + M_ball_rotation_cos * from_ball.y;
    int lower = UNREACHABLE_CYCLE;
    // A player with no speed gets UNREACHABLE_CYCLE, so the loop is skipped and the final estimate
    // decides. Example: rel_y 3.2 at real speed 1.0 gives floor(3.2) = 3 cycles.
    if (real_speed > 0.0) {
        lower = clamp_to_int(std::floor(std::fabs(rel_y) / real_speed), 0, UNREACHABLE_CYCLE,
                             UNREACHABLE_CYCLE);
    }
    int min_cycle = lower + tackle_delay(player);
    // Cycles since the player was last seen count as already spent moving: bound 3 plus tackle
    // delay 2 minus count 4 gives 1; the max stops the start below 0.
    min_cycle = std::max(0, min_cycle - count);

    if (max_cycle < min_cycle) {
        return predictFinal(player, player_type);
    }

    const int end = std::min(max_cycle, static_cast<int>(M_ball_pos_cache.size()));
    for (int cycle = min_cycle; cycle < end; ++cycle) {
        const Vector2D& ball_pos = M_ball_pos_cache[cycle];
        const double control_area = controlArea(player, player_type, ball_pos);
        // Cheap reject: even running straight at full speed for cycle + count cycles, with half a
        // metre of slack, the player could not get within the control area.
        if (pos.dist(ball_pos) > control_area + (cycle + count) * real_speed + 0.5) {
            continue;
        }
        if (canReachAfterTurnDash(cycle, player, player_type, control_area, ball_pos)) {
            return cycle;
        }
    }

    return predictFinal(player, player_type);
}

bool
PlayerIntercept::canReachAfterTurnDash(const int cycle, const PlayerObject& player,
                                       const PlayerType& player_type,
                                       const double& control_area,
                                       const Vector2D& ball_pos) const
{
    const int n_turn = predictTurnCycle(cycle, player, player_type, control_area, ball_pos);
    // At cycle 0 with one turn needed, no cycle is left to move in.
    if (cycle - n_turn < 0) {
        return false;
    }
    return canReachAfterDash(n_turn, cycle - n_turn, player, player_type, control_area,
                             ball_pos);
}

int
PlayerIntercept::predictTurnCycle(const int cycle, const PlayerObject& player,
                                  const PlayerType& player_type, const double& control_area,
                                  const Vector2D& ball_pos) const
{
    const Vector2D inertia_pos
        = player_type.inertiaPoint(player_pos(player), player_vel(player), cycle);
    return turn_cycle(inertia_pos, player.body(), control_area, ball_pos);
}

int
PlayerIntercept::turn_cycle(const Vector2D& inertia_pos, const AngleDeg& body,
                            const double& control_area, const Vector2D& ball_pos)
{
    const Vector2D target = ball_pos - inertia_pos;
    const double target_dist = target.r();

    // Within the control area the margin is a half turn, which no direction exceeds.
    if (!(control_area < target_dist)) {
        return 0;
    }

    double angle_diff = (target.th() - body).abs();
    // A near ball behind the body is taken as reachable by dashing backwards, so the angle is
    // measured from the back: 150 degrees becomes 30.
    if (target_dist < 5.0 && angle_diff > 90.0) {
        angle_diff = 180.0 - angle_diff;
    }

    // The margin is never below 12 degrees (or is NaN, which nothing exceeds).
    if (!(angle_diff > 12.0)) {
        return 0;
    }
    // control_area < target_dist here, so the asin argument is below 1. Example: control area 1.0
    // at distance 2.0 gives 30 degrees; a 25 degree difference needs no turn, 40 needs one.
    const double turn_margin = std::max(AngleDeg::asin_deg(control_area / target_dist), 12.0);
    return angle_diff > turn_margin ? 1 : 0;
}

bool
PlayerIntercept::canReachAfterDash(const int n_turn, const int max_dash,
                                   const PlayerObject& player, const PlayerType& player_type,
                                   const double& control_area, const Vector2D& ball_pos) const
{
    const Vector2D inertia_pos = player_type.inertiaPoint(player_pos(player),
                                                          player_vel(player), n_turn + max_dash);
    const double dash_dist = ball_pos.dist(inertia_pos) - control_area;
    if (dash_dist < 0.0) {
        return true;
    }

    int n_dash = player_type.cyclesToReachDistance(dash_dist);

    // Teammates get at most one cycle of credit for the ball's staleness, opponents up to six, so
    // opponents are credited with more movement the older the ball's last see.
    const int ball_term = (player.side() == M_our_side)
                              ? std::min(M_ball.seenPosCount(), 1)
                              : std::min(M_ball.seenPosCount() + 1, 6);
    // Example: an opponent with the ball seen 2 cycles ago gives ball_term 3; player count 5 minus
    // one turn gives 4; 3 dashes are taken off.
    n_dash -= std::min(ball_term, std::max(0, player_count(player) - n_turn));
    n_dash += tackle_delay(player);

    return n_dash <= max_dash;
}

int
PlayerIntercept::predictFinal(const PlayerObject& player, const PlayerType& player_type) const
{
    // Reached from predict only after its empty check, so back() has an element.
    const Vector2D& ball_pos = M_ball_pos_cache.back();
    const int ball_step = static_cast<int>(M_ball_pos_cache.size());
    const double control_area = controlArea(player, player_type, ball_pos);

    const Vector2D inertia_pos
        = player_type.inertiaPoint(player_pos(player), player_vel(player), 100);
    const int n_turn = turn_cycle(inertia_pos, player.body(), control_area, ball_pos);

    double dash_dist = inertia_pos.dist(ball_pos) - control_area;
    const bool teammate = (player.side() == M_our_side);
    if (!teammate) {
        // Opponents are assumed 3% of their distance from us closer: one 20 m away gets 0.6 m less
        // to cover.
        dash_dist -= 0.03 * player.distFromSelf();
    }
    if (dash_dist < 0.0) {
        return ball_step;
    }

    // The staleness credit is capped at 1 cycle for teammates and at 10 for opponents.
    const int allowance = std::clamp(player_count(player) - n_turn, 0, teammate ? 1 : 10);
    const int n_dash = std::max(1, player_type.cyclesToReachDistance(dash_dist) - allowance);

    // Never below the cache size, since the ball reaches this position only after every cached
    // step.
    return std::max(n_turn + n_dash, ball_step);
}

}  // namespace vorn
