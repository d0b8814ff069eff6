/*
 * Decides whether a pass from passer to receiver at receive_point, kicked at first_ball_speed,
 * looks safe enough to try. The operator first rejects plain bad cases: the same player, a slow
 * ball, ghost or stale players, a wrong length, an offside receiver, our penalty area, the pitch
 * edge, or a goalie receiving ahead of our defense line. It then checks each opponent seen within
 * the last 20 cycles for standing near the receive point, resting nearer to it than the receiver,
 * or lying at a small angle from the pass line. It keeps the pass only when the smallest such
 * angle beats a threshold that shrinks as the ball gets faster.
 */
#include <src/chain_action/simple_pass_checker.h>

#include <src/chain_action/field_analyzer.h>
#include <src/chain_action/predict_state.h>

#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/player/player_object.h>

#include <algorithm>
#include <cmath>

namespace {

// Passer or receiver positions older than this many cycles count as too stale; opponents get the
// looser limit below.
constexpr int VALID_PLAYER_THRESHOLD = 8;
constexpr int VALID_OPPONENT_THRESHOLD = 20;
constexpr double MIN_FIRST_BALL_SPEED = 1.5;
constexpr double MIN_PASS_DIST = 4.0;
constexpr double MAX_PASS_DIST = 35.0;
// Squared, so it can be compared with dist2 without a square root: any opponent within 5 m of the
// receive point rejects.
constexpr double OPPONENT_DIST_THR2 = 5.0 * 5.0;

}  // namespace

bool SimplePassChecker::operator()(const PredictState& state,
                                   const vorn::AbstractPlayerObject& passer,
                                   const vorn::AbstractPlayerObject& receiver,
                                   const vorn::Vector2D& receive_point,
                                   const double& first_ball_speed) const
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();

    if (passer.unum() == receiver.unum() || first_ball_speed < MIN_FIRST_BALL_SPEED) {
        return false;
    }
    if (passer.isGhost() || receiver.isGhost() || passer.posCount() > VALID_PLAYER_THRESHOLD
        || receiver.posCount() > VALID_PLAYER_THRESHOLD) {
        return false;
    }

    // A self pass starts at the ball; any other passer is taken to kick from its own position.
    const vorn::Vector2D kick_point =
        (passer.unum() == state.selfUnum()) ? state.ball().pos() : passer.pos();
    const double pass_dist = kick_point.dist(receive_point);
    // Both bounds are exclusive, so a pass of exactly 4.0 or 35.0 m is rejected.
    if (pass_dist <= MIN_PASS_DIST || MAX_PASS_DIST <= pass_dist) {
        return false;
    }
    if (receiver.pos().x >= state.offsideLineX()) {
        return false;
    }
    if (receive_point.x <= SP.ourPenaltyAreaLineX() + 3.0
        && std::fabs(receive_point.y) <= SP.penaltyAreaHalfWidth() + 3.0) {
        return false;
    }
    if (std::fabs(receive_point.x) >= SP.pitchHalfLength()
        || std::fabs(receive_point.y) >= SP.pitchHalfWidth()) {
        return false;
    }
    if (receiver.goalie() && receive_point.x > state.ourDefenseLineX() - 3.0) {
        return false;
    }

    const bool passer_is_self = passer.unum() == state.selfUnum();
    const double receiver_move = receiver.pos().dist(receive_point);
    const vorn::AngleDeg pass_angle = (receive_point - kick_point).th();
    // For example, a 20 m pass to x = 10 gives 26 m and one to x = 30 gives 22 m. Opponents whose
    // resting point is farther than this from the kick point are ignored.
    const double reach_radius = pass_dist + (receive_point.x >= 25.0 ? 2.0 : 6.0);

    double min_angle = 360.0;
    for (const vorn::PlayerObject* opp : state.opponentsFromSelf()) {
        if (opp->posCount() > VALID_OPPONENT_THRESHOLD) {
            continue;
        }
        if (opp->pos().dist2(receive_point) < OPPONENT_DIST_THR2) {
            return false;
        }
        const vorn::Vector2D end = opp->inertiaFinalPoint();
        if (!end.isValid()) {
            continue;
        }
        const double end_dist = end.dist(kick_point);
        if (end_dist > reach_radius) {
            continue;
        }
        // For example, a receiver moving 4 m loses to an opponent resting 3 m from the receive
        // point, because 3.4 > 3.
        if (receiver_move * 0.85 > end.dist(receive_point)) {
            return false;
        }
        double angle = ((end - kick_point).th() - pass_angle).abs();
        if (passer_is_self) {
            const double kickable = FieldAnalyzer::player_type_of(*opp).kickableArea();
            // Subtracts the half-angle the opponent's kickable area covers as seen from the ball.
            // For example, kickable 1.0 at 2.0 m gives asin(0.5) = 30 degrees. At zero distance it
            // uses the full 90.
            const double hide = (end_dist < 1.0e-10)
                                    ? 90.0
                                    : std::asin(std::min(kickable / end_dist, 1.0)) * 180.0 / M_PI;
            angle = std::max(0.0, angle - hide);
        }
        min_angle = std::min(min_angle, angle);
    }

    // Later assignments override earlier ones, so a goalie passer always gets 17.5, and both
    // players past x = 25 get 14.5 before that.
    double angle_thr = 14.5;
    if (passer.pos().x >= receiver.pos().x - 2.0) {
        angle_thr = 17.5;
    }
    if (passer.pos().x >= 25.0 && receiver.pos().x >= 25.0) {
        angle_thr = 14.5;
    }
    if (passer.goalie()) {
        angle_thr = 17.5;
    }
    // For example, at speed 2.5 the threshold stays 14.5, and at 3.0 it becomes 14.5 * 2.5 / 3 ≈
    // 12.1.
    angle_thr *= 2.5 / first_ball_speed;

    // With no opponent counted, min_angle stays 360, so the angle test passes for any threshold
    // below that.
    return min_angle > angle_thr;
}
