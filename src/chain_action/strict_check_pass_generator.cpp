/*
 * Builds, at most once per world-model update, our team's passes from the current or next ball
 * holder, each checked against every opponent's predicted interception. generate fixes the passer
 * and the ball's first point, then takes Receiver snapshots of teammates sorted by distance to
 * their goal and Opponent snapshots that reuse inertia-path buffers. It then tries direct, leading
 * and through passes for each receiver, in that order. Each candidate point goes to
 * createPassCommon, which walks the ball's travel steps and keeps the first step whose speeds fit
 * and that every opponent reaches too late. M_pass_type, the counters and the ball path buffers
 * are shared by these calls and hold only for the current generate run.
 */
#include <src/chain_action/strict_check_pass_generator.h>

#include <src/chain_action/field_analyzer.h>
#include <src/chain_action/pass.h>

#include <vorn/common/audio_memory.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/line_2d.h>
#include <vorn/geom/rect_2d.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/world_model.h>
#include <vorn/time/timer.h>
#include <vorn/util/clamp_to_int.h>
#include <vorn/util/soccer_math.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The fresher of the current and the last seen estimate.
const vorn::Vector2D& fresh_pos(const vorn::AbstractPlayerObject& p)
{
    // The counts are cycles since each estimate was updated, so the smaller one is fresher; on a
    // tie the seen estimate is used.
    return p.posCount() < p.seenPosCount() ? p.pos() : p.seenPos();
}

const vorn::Vector2D& fresh_vel(const vorn::AbstractPlayerObject& p)
{
    return p.velCount() < p.seenVelCount() ? p.vel() : p.seenVel();
}

// Orders receivers by distance to a point, nearer first.
class ReceiverDistCompare {
private:
    const vorn::Vector2D M_pos;

public:
    explicit ReceiverDistCompare(const vorn::Vector2D& pos)
        : M_pos(pos)
    {
    }

    // Compares squared distances, which gives the same order as distances. std::sort is not
    // stable, so receivers at equal distance keep no set order.
    bool operator()(const StrictCheckPassGenerator::Receiver& lhs,
                    const StrictCheckPassGenerator::Receiver& rhs) const
    {
        return lhs.pos_.dist2(M_pos) < rhs.pos_.dist2(M_pos);
    }
};

// The largest first ball speed of this cycle's passes: the server's limit in play-on, else
// what one kick of the agent (or of a default kick) gives.
double max_first_speed(const vorn::WorldModel& wm)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    if (wm.gameMode().type() == vorn::GameMode::PlayOn) {
        return SP.ballSpeedMax();
    }
    // Outside play-on only one kick is counted, scaled by the agent's own kick rate when it can
    // kick now.
    if (wm.self().isKickable()) {
        return wm.self().kickRate() * SP.maxPower();
    }
    return SP.kickPowerRate() * SP.maxPower();
}

bool in_our_goal_kick_area(const vorn::WorldModel& wm, const vorn::Vector2D& point)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    // Both bounds carry a 1 m margin, and the test holds only in our goal-kick mode; in every
    // other mode it is false.
    return wm.gameMode().type() == vorn::GameMode::GoalKick_
           && point.x < SP.ourPenaltyAreaLineX() + 1.0
           && point.absY() < SP.penaltyAreaHalfWidth() + 1.0;
}

// The angle tests below decide by cosines where the angle keeps a 1e-6 radian gap (1e-6 in
// the cosine) from the edge, far beyond the rounding of either way to it, and leave the rest
// to the angle: a distance not between 1e-6 and 1e6, a body or point that is not a number.
constexpr double COS_GAP = 1.0e-6;

bool cosine_decides(const double& dist)
{
    // Comparisons with NaN are false, so a NaN distance also returns false and goes to the angle
    // path.
    return dist >= 1.0e-6 && dist <= 1.0e6;
}

// What FieldAnalyzer::predict_player_turn_cycle surely counts for a player whose body has the
// given cosine and sine to turn to a point at rel (length dist) from it, without the angle.
// Below 15 degrees off the body (or off its back within 5 m with back dashes) it never turns;
// past 15 with the margin at 15 (the distance 4 times dist_thr or more) it turns once at
// least, when it can turn at all.
enum class TurnNeed { None, Some, Unsure };

TurnNeed turn_need(const double& body_cos, const double& body_sin, const vorn::Vector2D& rel,
                   const double& dist, const double& dist_thr, const bool back_dash,
                   const bool can_turn)
{
    static const double COS_15 = std::cos(15.0 * M_PI / 180.0);
    if (!cosine_decides(dist)) {
        return TurnNeed::Unsure;
    }
    // c is the cosine between the body direction and rel. Dividing by dist is safe here because
    // cosine_decides ruled out tiny and huge distances.
    const double c = (rel.x * body_cos + rel.y * body_sin) / dist;
    const bool back = back_dash && dist < 5.0;
    if (c >= COS_15 + COS_GAP || (back && c <= -COS_15 - COS_GAP)) {
        return TurnNeed::None;
    }
    // For example, dist_thr 1.0 at dist 5.0 gives 0.2, which counts a turn when the angle is
    // clearly past 15 degrees; at dist 3.0 the ratio 0.33 leaves the answer Unsure.
    if (can_turn && dist_thr < dist && dist_thr / dist <= 0.25 && c < COS_15 - COS_GAP
        && !(back && c <= -COS_15 + COS_GAP)) {
        return TurnNeed::Some;
    }
    // Unsure covers angles within COS_GAP of an edge and short distances; callers must then count
    // the turns exactly.
    return TurnNeed::Unsure;
}

// Whether rel points more than 90 degrees off +x or more than 30 off the receiver's body.
bool off_forward_or_body(const StrictCheckPassGenerator::Receiver& r, const vorn::Vector2D& rel)
{
    static const double COS_30 = std::cos(30.0 * M_PI / 180.0);
    const double dist = rel.r();
    if (cosine_decides(dist)) {
        const double cos_x = rel.x / dist;
        const double cos_body = (rel.x * r.body_cos_ + rel.y * r.body_sin_) / dist;
        // A cosine below -COS_GAP is surely more than 90 degrees off +x, and a body cosine clearly
        // below cos 30 is surely more than 30 off the body.
        if (cos_x < -COS_GAP || cos_body < COS_30 - COS_GAP) {
            return true;
        }
        // Only when both cosines are clearly inside their limits is the answer false without
        // angles; the bands near either edge fall through to the exact test.
        if (cos_x > COS_GAP && cos_body > COS_30 + COS_GAP) {
            return false;
        }
    }
    const vorn::AngleDeg angle = rel.th();
    return angle.abs() > 90.0 || (angle - r.player_->body()).abs() > 30.0;
}

}  // namespace

// Snapshots a teammate for this cycle. pos_ and vel_ come from the fresher estimate, while
// angle_from_ball_ and the body cosines use player->pos() and body(). penalty_step_ is the cycles
// needed to dash the virtual dash distance.
StrictCheckPassGenerator::Receiver::Receiver(const vorn::AbstractPlayerObject* player,
                                             const vorn::Vector2D& first_ball_pos)
    : player_(player),
      pos_(fresh_pos(*player)),
      vel_(fresh_vel(*player)),
      inertia_pos_(FieldAnalyzer::player_type_of(*player).inertiaFinalPoint(pos_, vel_)),
      speed_(vel_.r()),
      penalty_distance_(FieldAnalyzer::estimate_virtual_dash_distance(*player)),
      penalty_step_(FieldAnalyzer::player_type_of(*player).cyclesToReachDistance(penalty_distance_)),
      angle_from_ball_((player->pos() - first_ball_pos).th()),
      body_cos_(player->body().cos()),
      body_sin_(player->body().sin())
{
}

// Snapshots an opponent and takes over path_storage so the buffer's capacity is reused across
// cycles. ptype_ is kept because extendInertiaPath needs it later.
StrictCheckPassGenerator::Opponent::Opponent(const vorn::AbstractPlayerObject* player,
                                             std::vector<vorn::Vector2D>&& path_storage)
    : player_(player),
      ptype_(&FieldAnalyzer::player_type_of(*player)),
      speed_max_(ptype_->realSpeedMax()),
      kickable_area_(ptype_->kickableArea()),
      pos_count_(player->posCount()),
      goalie_(player->goalie()),
      tackling_(player->isTackling()),
      pos_(fresh_pos(*player)),
      vel_(fresh_vel(*player)),
      speed_(vel_.r()),
      bonus_distance_(FieldAnalyzer::estimate_virtual_dash_distance(*player)),
      body_cos_(player->body().cos()),
      body_sin_(player->body().sin()),
      // Turning round from straight behind down to the smallest margin counts the most turns.
      max_turns_(FieldAnalyzer::predict_player_turn_cycle(*ptype_, vorn::AngleDeg(0.0), speed_,
                                                          1.0, vorn::AngleDeg(180.0), 0.0,
                                                          false)),
      inertia_path_(std::move(path_storage))
{
    // Clears whatever the reused buffer held, then seeds index 0, so inertia_path_[n] is the
    // resting-drift position after n cycles.
    inertia_path_.clear();
    inertia_path_.push_back(pos_);
}

void StrictCheckPassGenerator::Opponent::extendInertiaPath(const int cycle)
{
    // Grows lazily, only as far as asked. For example, a path of size 1 asked for cycle 3 gains
    // indices 1, 2 and 3, and a longer path is left unchanged.
    while (static_cast<int>(inertia_path_.size()) <= cycle) {
        inertia_path_.push_back(
            ptype_->inertiaPoint(pos_, vel_, static_cast<int>(inertia_path_.size())));
    }
}

StrictCheckPassGenerator::StrictCheckPassGenerator()
    : M_update_stamp(),
      M_total_count(0),
      M_pass_type('-'),
      M_passer(nullptr),
      M_first_point(vorn::Vector2D::INVALIDATED),
      M_direct_size(0),
      M_leading_size(0),
      M_through_size(0)
{
    // Reserving up front keeps the per-cycle vectors from reallocating in normal play. clear()
    // here moves no paths, since M_opponents is still empty.
    M_receiver_candidates.reserve(11);
    M_opponents.reserve(16);
    M_courses.reserve(1024);
    M_ball_path.reserve(128);
    M_ball_factor.reserve(128);
    clear();
}

StrictCheckPassGenerator& StrictCheckPassGenerator::instance()
{
    // A single shared instance, so every caller within one update sees the same cached list.
    static StrictCheckPassGenerator s_instance;
    return s_instance;
}

const std::vector<CooperativeAction::Ptr>& StrictCheckPassGenerator::courses(
    const vorn::WorldModel& wm)
{
    // generate returns at once when the stamp matches, so repeated calls in one update return the
    // same vector.
    generate(wm);
    return M_courses;
}

void StrictCheckPassGenerator::clear()
{
    M_total_count = 0;
    M_pass_type = '-';
    M_passer = nullptr;
    M_first_point.invalidate();
    M_receiver_candidates.clear();
    // Each opponent's path buffer goes back to the spare pool before the opponents are dropped, so
    // updateOpponents can reuse it.
    for (Opponent& o : M_opponents) {
        M_spare_paths.push_back(o.releasePath());
    }
    M_opponents.clear();
    M_direct_size = M_leading_size = M_through_size = 0;
    M_courses.clear();
    M_ball_factor.clear();  // the ball's decay may change between games
}

void StrictCheckPassGenerator::generate(const vorn::WorldModel& wm)
{
    if (M_update_stamp == vorn::UpdateStamp(wm)) {
        return;
    }
    // The stamp is stored before the early returns, so a stopped clock, a penalty kick or a
    // missing passer caches an empty list for this update.
    M_update_stamp = vorn::UpdateStamp(wm);
    clear();

    if (wm.time().stopped() > 0 || wm.gameMode().isPenaltyKickMode()) {
        return;
    }

    const vorn::Timer timer;

    updatePasser(wm);
    // Both are required: updatePasser sets them together and clears the point whenever it drops
    // the passer.
    if (!M_passer || !M_first_point.isValid()) {
        vorn::dlog.addText(vorn::Logger::PASS,
                           "chain_action/strict_check_pass_generator (generate) passer not found.");
        return;
    }

    updateReceivers(wm);
    if (M_receiver_candidates.empty()) {
        vorn::dlog.addText(vorn::Logger::PASS,
                           "chain_action/strict_check_pass_generator (generate) no receiver.");
        return;
    }

    updateOpponents(wm);
    createCourses(wm);

    // Courses are ordered with CooperativeAction::DistCompare against their goal position.
    std::sort(M_courses.begin(), M_courses.end(),
              CooperativeAction::DistCompare(vorn::ServerParam::i().theirTeamGoalPos()));

    if (vorn::dlog.isEnabled(vorn::Logger::PASS)) {
        if (M_passer == &wm.self()) {
            vorn::dlog.addText(vorn::Logger::PASS,
                               "chain_action/strict_check_pass_generator (generate) PROFILE "
                               "passer=self size=%d/%d D=%d L=%d T=%d elapsed %f [ms]",
                               static_cast<int>(M_courses.size()), M_total_count,
                               M_direct_size, M_leading_size, M_through_size,
                               timer.elapsedReal(vorn::Timer::MSec));
        } else {
            vorn::dlog.addText(vorn::Logger::PASS,
                               "chain_action/strict_check_pass_generator (generate) PROFILE "
                               "passer=%d size=%d/%d D=%d L=%d T=%d elapsed %f [ms]",
                               M_passer->unum(), static_cast<int>(M_courses.size()),
                               M_total_count, M_direct_size, M_leading_size, M_through_size,
                               timer.elapsedReal(vorn::Timer::MSec));
        }
    }
}

void StrictCheckPassGenerator::updatePasser(const vorn::WorldModel& wm)
{
    // A kickable, unfrozen self passes now from the ball's current position.
    if (wm.self().isKickable() && !wm.self().isFrozen()) {
        M_passer = &wm.self();
        M_first_point = wm.ball().pos();
        return;
    }

    const vorn::InterceptTable& table = wm.interceptTable();
    const int s_min = table.selfReachCycle();
    const int t_min = table.teammateReachCycle();
    const int o_min = table.opponentReachCycle();
    const int our_min = std::min(s_min, t_min);

    // The opponent must beat both limits. For example, our_min 10 gives min(6, 9) = 6, so o_min 5
    // gives up the pass. clamp_to_int falls back to 0 when the rounded value cannot be an int.
    if (o_min < std::min(our_min - 4,
                         vorn::clamp_to_int(std::rint(our_min * 0.9), INT_MIN, INT_MAX, 0))) {
        vorn::dlog.addText(vorn::Logger::PASS,
                           "chain_action/strict_check_pass_generator (updatePasser) opponent ball.");
        return;
    }

    // Ties favour self. A passer is set only if the ball is reached within 2 cycles, and the first
    // point is the ball's drift position at that cycle.
    if (s_min <= t_min) {
        if (s_min <= 2) {
            M_passer = &wm.self();
            M_first_point = wm.ball().inertiaPoint(s_min);
        }
    } else if (t_min <= 2) {
        // fastestTeammate may be null, in which case no first point is set and the block below
        // logs no passer.
        M_passer = table.fastestTeammate();
        if (M_passer) {
            M_first_point = wm.ball().inertiaPoint(t_min);
        }
    }

    if (!M_passer) {
        M_first_point.invalidate();
        vorn::dlog.addText(vorn::Logger::PASS,
                           "chain_action/strict_check_pass_generator (updatePasser) no passer.");
        return;
    }

    // A teammate passer more than 30 m from self is dropped; self as passer is never dropped here.
    if (M_passer != &wm.self() && M_first_point.dist2(wm.self().pos()) > std::pow(30.0, 2)) {
        M_passer = nullptr;
        M_first_point.invalidate();
        vorn::dlog.addText(vorn::Logger::PASS,
                           "chain_action/strict_check_pass_generator (updatePasser) passer is "
                           "too far.");
    }
}

void StrictCheckPassGenerator::updateReceivers(const vorn::WorldModel& wm)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    const double max_dist2 = std::pow(40.0, 2);
    const bool is_self_passer = (M_passer == &wm.self());

    for (const vorn::AbstractPlayerObject* p : wm.ourPlayers()) {
        if (p == M_passer) continue;

        // With self as passer, teammates are filtered for pass quality. With a teammate passer,
        // only self is kept as a receiver.
        if (is_self_passer) {
            if (p->unum() == -1) continue;
            if (p->posCount() > 10) continue;
            if (p->isTackling()) continue;
            if (p->pos().x > wm.offsideLineX()) {
                vorn::dlog.addText(vorn::Logger::PASS,
                                   "chain_action/strict_check_pass_generator (updateReceivers) "
                                   "unum=%d (%.2f %.2f) > offside=%.2f",
                                   p->unum(), p->pos().x, p->pos().y, wm.offsideLineX());
                continue;
            }
            // Our goalie is a receiver only when more than 15 m beyond our penalty area line.
            if (p->goalie() && p->pos().x < SP.ourPenaltyAreaLineX() + 15.0) continue;
        } else {
            if (!p->isSelf()) continue;
        }

        if (p->pos().dist2(M_first_point) > max_dist2) continue;

        M_receiver_candidates.emplace_back(p, M_first_point);
    }

    // The sort decides the order in which passes are built per type, and getNearestReceiverUnum
    // keeps the first of equally near receivers.
    std::sort(M_receiver_candidates.begin(), M_receiver_candidates.end(),
              ReceiverDistCompare(SP.theirTeamGoalPos()));
}

void StrictCheckPassGenerator::updateOpponents(const vorn::WorldModel& wm)
{
    for (const vorn::AbstractPlayerObject* p : wm.theirPlayers()) {
        if (M_spare_paths.empty()) {
            M_opponents.emplace_back(p);
        } else {
            // Takes a spare buffer from the back and then pops it, so the moved-from element never
            // stays in the pool.
            M_opponents.emplace_back(p, std::move(M_spare_paths.back()));
            M_spare_paths.pop_back();
        }
    }
}

void StrictCheckPassGenerator::createCourses(const vorn::WorldModel& wm)
{
    // M_pass_type is read by createPassCommon, predictReceiverReachStep and
    // predictOpponentsReachStep, so it must be set before each loop.
    M_pass_type = 'D';
    for (const Receiver& r : M_receiver_candidates) {
        createDirectPass(wm, r);
    }
    M_pass_type = 'L';
    for (const Receiver& r : M_receiver_candidates) {
        createLeadingPass(wm, r);
    }
    M_pass_type = 'T';
    for (const Receiver& r : M_receiver_candidates) {
        createThroughPass(wm, r);
    }
}

void StrictCheckPassGenerator::createDirectPass(const vorn::WorldModel& wm,
                                                const Receiver& receiver)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();

    // These statics are computed from the server parameters on the first call only.
    static const double MIN_DIRECT_PASS_DIST = SP.defaultKickableArea() * 2.2;
    static const double MAX_DIRECT_PASS_DIST =
        vorn::inertia_final_distance(SP.ballSpeedMax(), SP.ballDecay()) * 0.8;
    static const double MAX_RECEIVE_BALL_SPEED = SP.ballSpeedMax() * std::pow(SP.ballDecay(), 3);
    static const int MIN_RECEIVE_STEP = 3;

    // Receivers within 1.5 m of the goal line or a touch line, or deep in our half, get no direct
    // pass.
    if (receiver.pos_.x > SP.pitchHalfLength() - 1.5
        || receiver.pos_.x < -SP.pitchHalfLength() + 5.0
        || receiver.pos_.absY() > SP.pitchHalfWidth() - 1.5) {
        return;
    }

    // No square or back pass near our goal.
    if (M_first_point.x + 1.0 > receiver.pos_.x
        && receiver.pos_.dist2(SP.ourTeamGoalPos()) < std::pow(18.0, 2)) {
        return;
    }

    const vorn::PlayerType& ptype = FieldAnalyzer::player_type_of(*receiver.player_);
    const double max_first = max_first_speed(wm);
    const double min_first = SP.defaultRealSpeedMax();

    // A direct pass aims where the receiver drifts to without dashing.
    const vorn::Vector2D receive_point = receiver.inertia_pos_;
    const double ball_move_dist = M_first_point.dist(receive_point);
    if (ball_move_dist < MIN_DIRECT_PASS_DIST || MAX_DIRECT_PASS_DIST < ball_move_dist) {
        return;
    }

    if (in_our_goal_kick_area(wm, receive_point)) {
        return;
    }

    const double min_receive = ptype.realSpeedMax();
    // The receiver must be able to control the ball: its kickable area plus 1.8 times one full
    // dash, capped by the speed the fastest ball keeps after 3 steps.
    const double max_receive =
        std::min(MAX_RECEIVE_BALL_SPEED, ptype.kickableArea() + SP.maxDashPower()
                                                                     * ptype.dashPowerRate()
                                                                     * ptype.effortMax() * 1.8);

    const vorn::AngleDeg ball_move_angle = (receive_point - M_first_point).th();
    // The earliest arrival is the largest of 3 steps, the ball's steps at top speed, and the
    // receiver's virtual dash steps; createPassCommon then tries that step and the next two.
    const int min_step =
        std::max({ MIN_RECEIVE_STEP, SP.ballMoveStep(SP.ballSpeedMax(), ball_move_dist),
                   receiver.penalty_step_ });
    const int max_step = min_step + 2;

    createPassCommon(wm, receiver, receive_point, min_step, max_step, min_first, max_first,
                     min_receive, max_receive, ball_move_dist, ball_move_angle, "strictDirect");
}

void StrictCheckPassGenerator::createLeadingPass(const vorn::WorldModel& wm,
                                                 const Receiver& receiver)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();

    static const double OUR_GOAL_DIST_THR2 = std::pow(16.0, 2);
    static const double MAX_LEADING_PASS_DIST =
        vorn::inertia_final_distance(SP.ballSpeedMax(), SP.ballDecay()) * 0.8;
    static const double MAX_RECEIVE_BALL_SPEED = SP.ballSpeedMax() * std::pow(SP.ballDecay(), 4);
    static const int MIN_RECEIVE_STEP = 4;
    static const double DIST_STEP = 1.1;
    static const int DIST_DIVS = 4;
    static const double ANGLE_STEP = 15.0;
    static const int ANGLE_DIVS = 24;
    static const double MIN_LEADING_PASS_DIST = 3.0;

    const vorn::PlayerType& ptype = FieldAnalyzer::player_type_of(*receiver.player_);
    const double max_first = max_first_speed(wm);
    const double min_first = SP.defaultRealSpeedMax();
    const double min_receive = 0.001;
    const double max_receive =
        std::min(MAX_RECEIVE_BALL_SPEED, ptype.kickableArea() + SP.maxDashPower()
                                                                     * ptype.dashPowerRate()
                                                                     * ptype.effortMax() * 1.5);

    const double max_x = SP.pitchHalfLength() - 3.0;
    const double min_x = -SP.pitchHalfLength() + 5.0;
    const double max_y = SP.pitchHalfWidth() - 3.0;
    const vorn::Vector2D our_goal = SP.ourTeamGoalPos();

    // Tries rings of 1.1, 2.2, 3.3 and 4.4 m around the receiver's drift point. 2π·1.1/24 ≈ 0.29
    // and 2π·2.2/24 ≈ 0.58 are below 0.6, so the first two rings use every other of the 24
    // directions; the outer two use all 24.
    for (int d = 1; d <= DIST_DIVS; ++d) {
        const double player_move_dist = DIST_STEP * d;
        const int a_step = (2.0 * M_PI * player_move_dist / ANGLE_DIVS < 0.6) ? 2 : 1;

        for (int a = 0; a < ANGLE_DIVS; a += a_step) {
            // Every point tried is counted, including rejected ones, so totalCount measures the
            // search and not the result.
            ++M_total_count;

            const vorn::AngleDeg angle = receiver.angle_from_ball_ + ANGLE_STEP * a;
            // The penalty computed next is floor(0.3 times the receiver's distance from the line
            // from the first point to this receive point); for example, 4 m off the line adds 1
            // step.
            const vorn::Vector2D receive_point =
                receiver.inertia_pos_ + vorn::Vector2D::from_polar(player_move_dist, angle);

            // 10^6 (out of reach) for a distance that is not a number.
            const int move_dist_penalty_step = vorn::clamp_to_int(
                std::floor(vorn::Line2D(M_first_point, receive_point).dist(receiver.pos_) * 0.3),
                0, 1000000, 1000000);

            if (receive_point.x > max_x || receive_point.x < min_x
                || receive_point.absY() > max_y) {
                continue;
            }

            // A point behind the first point and within 16 m of our goal is skipped.
            if (receive_point.x < M_first_point.x
                && receive_point.dist2(our_goal) < OUR_GOAL_DIST_THR2) {
                continue;
            }

            // A point in our goal-kick area ends all leading passes for this receiver, both loops
            // included.
            if (in_our_goal_kick_area(wm, receive_point)) {
                return;
            }

            const double ball_move_dist = M_first_point.dist(receive_point);
            if (ball_move_dist < MIN_LEADING_PASS_DIST || MAX_LEADING_PASS_DIST < ball_move_dist) {
                continue;
            }

            // When another candidate is nearer, the rest of this ring's directions are left and
            // the next ring starts.
            if (getNearestReceiverUnum(receive_point) != receiver.player_->unum()) {
                break;
            }

            const int receiver_step =
                predictReceiverReachStep(receiver, receive_point, true) + move_dist_penalty_step;
            const vorn::AngleDeg ball_move_angle = (receive_point - M_first_point).th();

            const int min_step =
                std::max({ MIN_RECEIVE_STEP, SP.ballMoveStep(SP.ballSpeedMax(), ball_move_dist),
                           receiver_step });
            // Leading passes try 4 steps from the earliest arrival, one more than direct passes.
            const int max_step = min_step + 3;

            createPassCommon(wm, receiver, receive_point, min_step, max_step, min_first, max_first,
                             min_receive, max_receive, ball_move_dist, ball_move_angle,
                             "strictLead");
        }
    }
}

void StrictCheckPassGenerator::createThroughPass(const vorn::WorldModel& wm,
                                                 const Receiver& receiver)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();

    static const double MAX_THROUGH_PASS_DIST =
        vorn::inertia_final_distance(SP.ballSpeedMax(), SP.ballDecay()) * 0.9;
    static const double MAX_RECEIVE_BALL_SPEED = SP.ballSpeedMax() * std::pow(SP.ballDecay(), 6);
    static const int MIN_RECEIVE_STEP = 6;
    static const double MIN_MOVE_DIST = 6.0;
    static const double MAX_MOVE_DIST = 30.0 + 0.001;
    static const double MOVE_DIST_STEP = 2.0;
    static const double MIN_ANGLE = -40.0;
    static const double MAX_ANGLE = 40.0;
    static const int ANGLE_DIVS = 14;
    static const double ANGLE_STEP = (MAX_ANGLE - MIN_ANGLE) / ANGLE_DIVS;
    static const double MIN_THROUGH_PASS_DIST = 5.0;

    const double min_receive_x = std::min({ std::max(10.0, M_first_point.x + 10.0),
                                            wm.offsideLineX() - 10.0,
                                            SP.theirPenaltyAreaLineX() - 5.0 });

    // Skips receivers who cannot reach min_receive_x within the longest run, and any at x below 1.
    if (receiver.pos_.x < min_receive_x - MAX_MOVE_DIST || receiver.pos_.x < 1.0) {
        return;
    }

    const vorn::PlayerType& ptype = FieldAnalyzer::player_type_of(*receiver.player_);
    const double max_first = max_first_speed(wm);
    const double min_first = 1.4;
    const double min_receive = 0.001;
    const double max_receive =
        std::min(MAX_RECEIVE_BALL_SPEED, ptype.kickableArea() + SP.maxDashPower()
                                                                     * ptype.dashPowerRate()
                                                                     * ptype.effortMax() * 1.5);

    // A pass request heard lately from this receiver.
    bool pass_requested = false;
    vorn::AngleDeg requested_move_angle = 0.0;
    const vorn::AudioMemory& audio = wm.audioMemory();
    // Only a request heard within the last 10 cycles counts, and only the first one from this
    // receiver is used.
    if (audio.passRequestTime().cycle() > wm.time().cycle() - 10) {
        for (const vorn::AudioMemory::PassRequest& req : audio.passRequest()) {
            if (req.sender_ == receiver.player_->unum()) {
                pass_requested = true;
                requested_move_angle = (req.pos_ - receiver.inertia_pos_).th();
                break;
            }
        }
    }

    const double max_x = SP.pitchHalfLength() - 1.5;
    const double max_y = SP.pitchHalfWidth() - 1.5;

    // 15 directions from -40 to 40 degrees off +x, about 5.7 degrees apart, each at run lengths 6,
    // 8, up to 30 m; the 0.001 lets 30 pass the < test.
    for (int a = 0; a <= ANGLE_DIVS; ++a) {
        const vorn::AngleDeg angle = MIN_ANGLE + ANGLE_STEP * a;
        const vorn::Vector2D unit_vec = vorn::Vector2D::from_polar(1.0, angle);

        for (double move_dist = MIN_MOVE_DIST; move_dist < MAX_MOVE_DIST;
             move_dist += MOVE_DIST_STEP) {
            ++M_total_count;

            const vorn::Vector2D receive_point = receiver.inertia_pos_ + unit_vec * move_dist;

            // Points short of min_receive_x are skipped, but a longer run on the same direction
            // may still pass.
            if (receive_point.x < min_receive_x) {
                continue;
            }
            // A point out of bounds ends this direction.
            if (receive_point.x > max_x || receive_point.absY() > max_y) {
                break;
            }

            const double ball_move_dist = M_first_point.dist(receive_point);
            if (ball_move_dist < MIN_THROUGH_PASS_DIST || MAX_THROUGH_PASS_DIST < ball_move_dist) {
                continue;
            }

            // When another candidate is nearer, the rest of this direction is left.
            if (getNearestReceiverUnum(receive_point) != receiver.player_->unum()) {
                break;
            }

            int receiver_step = predictReceiverReachStep(receiver, receive_point, false);
            const vorn::AngleDeg ball_move_angle = (receive_point - M_first_point).th();

            // The receiver needs one extra step unless it asked for this direction (within 20
            // degrees) or is already running that way (speed above 0.2, within 15 degrees). A
            // long-angled pass near the edge with more than 9 steps adds one more.
            if (!(pass_requested && (requested_move_angle - angle).abs() < 20.0)
                && !(receiver.speed_ > 0.2 && (receiver.vel_.th() - angle).abs() < 15.0)) {
                receiver_step += 1;
                if ((receive_point.x > SP.pitchHalfLength() - 5.0
                     || receive_point.absY() > SP.pitchHalfWidth() - 5.0)
                    && ball_move_angle.abs() > 30.0 && receiver_step > 9) {
                    receiver_step += 1;
                }
            }

            const int min_step =
                std::max({ MIN_RECEIVE_STEP, SP.ballMoveStep(SP.ballSpeedMax(), ball_move_dist),
                           receiver_step });
            const int max_step = min_step + 3;

            createPassCommon(wm, receiver, receive_point, min_step, max_step, min_first, max_first,
                             min_receive, max_receive, ball_move_dist, ball_move_angle,
                             "strictThrough");
        }
    }
}

void StrictCheckPassGenerator::createPassCommon(
    const vorn::WorldModel& wm, const Receiver& receiver, const vorn::Vector2D& receive_point,
    const int min_step, const int max_step, const double& min_first_ball_speed,
    const double& max_first_ball_speed, const double& min_receive_ball_speed,
    const double& max_receive_ball_speed, const double& ball_move_dist,
    const vorn::AngleDeg& ball_move_angle, const char* description)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();

    for (int step = min_step; step <= max_step; ++step) {
        ++M_total_count;

        // This is the kick speed that makes the decaying ball cover ball_move_dist in exactly step
        // cycles. It falls as step grows, so once it is below the minimum, later steps cannot rise
        // above it.
        const double first_ball_speed =
            vorn::calc_first_term_geom_series(ball_move_dist, SP.ballDecay(), step);
        if (first_ball_speed < min_first_ball_speed) {
            return;  // slower steps are slower still
        }
        if (max_first_ball_speed < first_ball_speed) {
            continue;
        }

        // The arrival speed also falls with step, so too slow a ball ends the point and too fast a
        // ball tries the next step.
        const double receive_ball_speed = first_ball_speed * std::pow(SP.ballDecay(), step);
        if (receive_ball_speed < min_receive_ball_speed) {
            return;
        }
        if (max_receive_ball_speed < receive_ball_speed) {
            continue;
        }

        const int kick_count =
            FieldAnalyzer::predict_kick_count(wm, M_passer, first_ball_speed, ball_move_angle);

        const vorn::AbstractPlayerObject* opponent = nullptr;
        // Opponents are checked 4 cycles beyond the pass's own duration of step plus kicks.
        const int o_step =
            predictOpponentsReachStep(wm, M_first_point, first_ball_speed, ball_move_angle,
                                      receive_point, step + kick_count + 4, &opponent);

        bool failed = false;
        // A through pass fails when an opponent arrives by the receive step. An exact tie is
        // forgiven far forward on a long pass against a non-goalie, when the receiver already
        // faces the point within 15 degrees.
        if (M_pass_type == 'T') {
            if (o_step <= step) {
                failed = true;
            }
            if (o_step == step && receive_point.x > 30.0 && step > 14
                && (!opponent || !opponent->goalie())
                && (receiver.player_->body() - (receive_point - receiver.pos_).th()).abs()
                       < 15.0) {
                failed = false;
            }
        } else if (o_step <= step + (kick_count - 1)) {
            failed = true;
        }

        // The first step that any opponent wins ends this point: a slower ball only gives
        // opponents more time.
        if (failed) {
            return;
        }

        // The pass lasts step plus kick_count cycles, since the kicks come before the ball starts
        // travelling.
        std::shared_ptr<vorn::Pass> pass = std::make_shared<vorn::Pass>(
            M_passer->unum(), receiver.player_->unum(), receive_point, first_ball_speed,
            step + kick_count, kick_count, FieldAnalyzer::to_be_final_action(wm), description);
        // The index is the running search count at acceptance, so it is unique within one
        // generate.
        pass->setIndex(M_total_count);

        switch (M_pass_type) {
        case 'D': ++M_direct_size; break;
        case 'L': ++M_leading_size; break;
        case 'T': ++M_through_size; break;
        default: break;
        }

        M_courses.push_back(pass);
        // Only the first acceptable step is kept for each receive point.
        return;
    }
}

int StrictCheckPassGenerator::getNearestReceiverUnum(const vorn::Vector2D& pos) const
{
    // -1 is returned when there are no candidates; the strict < keeps the earliest of equally near
    // receivers.
    int unum = -1;
    double min_dist2 = std::numeric_limits<double>::max();
    for (const Receiver& r : M_receiver_candidates) {
        const double d2 = r.pos_.dist2(pos);
        if (d2 < min_dist2) {
            min_dist2 = d2;
            unum = r.player_->unum();
        }
    }
    return unum;
}

int StrictCheckPassGenerator::predictReceiverReachStep(const Receiver& receiver,
                                                       const vorn::Vector2D& pos,
                                                       const bool use_penalty) const
{
    const vorn::PlayerType& ptype = FieldAnalyzer::player_type_of(*receiver.player_);

    const double target_dist = receiver.inertia_pos_.dist(pos);
    // A body not seen this cycle is taken to need one turn.
    int n_turn = 1;
    if (receiver.player_->bodyCount() <= 0) {
        const vorn::Vector2D rel = pos - receiver.inertia_pos_;
        // With can_turn false turn_need never gives Some; None means no turn, and anything else is
        // counted exactly.
        n_turn = turn_need(receiver.body_cos_, receiver.body_sin_, rel, target_dist, 0.0, false,
                           false)
                         == TurnNeed::None
                     ? 0
                     : FieldAnalyzer::predict_player_turn_cycle(
                           ptype, receiver.player_->body(), receiver.speed_, target_dist,
                           rel.th(), ptype.kickableArea(), false);
    }
    double dash_dist = target_dist;
    if (use_penalty) {
        dash_dist += receiver.penalty_distance_;
    }

    // Leading passes get 5% more running and an extra turn when the body is stale or the run
    // points back or away from the body.
    if (M_pass_type == 'L') {
        dash_dist *= 1.05;

        if (receiver.player_->bodyCount() > 1
            || off_forward_or_body(receiver, pos - receiver.pos_)) {
            n_turn += 1;
        }
    }

    const int n_dash = ptype.cyclesToReachDistance(dash_dist);
    // Any turn costs one more cycle: for example, 5 dashes and 1 turn give 7, and 5 dashes with no
    // turn give 5.
    return n_turn > 0 ? n_dash + n_turn + 1 : n_dash;
}

int StrictCheckPassGenerator::predictOpponentsReachStep(
    const vorn::WorldModel& wm, const vorn::Vector2D& first_ball_pos,
    const double& first_ball_speed, const vorn::AngleDeg& ball_move_angle,
    const vorn::Vector2D& receive_point, const int max_cycle,
    const vorn::AbstractPlayerObject** opponent)
{
    const vorn::Vector2D first_ball_vel =
        vorn::Vector2D::from_polar(first_ball_speed, ball_move_angle);
    const vorn::AngleDeg back = -ball_move_angle;
    const double back_cos = back.cos();
    const double back_sin = back.sin();

    // The ball's path, shared by every opponent; [0] is unused.
    const double ball_decay = vorn::ServerParam::i().ballDecay();
    // The path is capped at 1000 cycles. The decay factors stay cached across calls until clear(),
    // while the positions are rebuilt for this pass's kick.
    const int path_end = std::max(0, std::min(max_cycle, 1000));
    while (static_cast<int>(M_ball_factor.size()) <= path_end) {
        M_ball_factor.push_back(
            vorn::inertia_n_step_factor(static_cast<int>(M_ball_factor.size()), ball_decay));
    }
    M_ball_path.resize(path_end + 1);
    for (int n = 1; n <= path_end; ++n) {
        // Position after n cycles: the first point plus the kick velocity times the summed decay
        // factor for n steps.
        M_ball_path[n] = first_ball_pos + first_ball_vel * M_ball_factor[n];
    }

    double bonus_dist = -10000.0;
    int min_step = 1000;
    const vorn::AbstractPlayerObject* fastest = nullptr;

    // A through pass kicked forward faster than 2.0 to a point past the offside line or x = 30 is
    // judged without opponents' bonus distance or safety margin.
    const bool forward_through =
        M_pass_type == 'T' && first_ball_vel.x > 2.0
        && (receive_point.x > wm.offsideLineX() || receive_point.x > 30.0);

    for (Opponent& o : M_opponents) {
        // No cycle to test for one behind the pass or one that cannot be in time.
        const int limit = std::min(path_end, min_step);
        const int min_cycle = FieldAnalyzer::estimate_min_reach_cycle(
            o.pos_, o.speed_max_, first_ball_pos, back_cos, back_sin);
        const int first_cycle = std::max(1, min_cycle);
        // 1000 stands for not reaching the ball within the tested cycles.
        const int step = (min_cycle < 0 || first_cycle > limit)
                             ? 1000
                             : predictOpponentReachStep(o, M_ball_path.data(), receive_point,
                                                        forward_through, first_cycle, limit);
        // On an equal step, the opponent with the larger bonus distance is reported.
        if (step < min_step || (step == min_step && o.bonus_distance_ > bonus_dist)) {
            bonus_dist = o.bonus_distance_;
            min_step = step;
            fastest = o.player_;
        }
    }

    if (opponent) {
        *opponent = fastest;
    }
    // 1000 when no opponent reaches the ball within the horizon.
    return min_step;
}

int StrictCheckPassGenerator::predictOpponentReachStep(Opponent& opponent,
                                                       const vorn::Vector2D* ball_path,
                                                       const vorn::Vector2D& receive_point,
                                                       const bool forward_through,
                                                       const int first_cycle,
                                                       const int max_cycle) const
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();

    static const double CONTROL_AREA_BUF = 0.15;
    // Their penalty area, built once; a goalie there controls the ball with the catchable area.
    static const vorn::Rect2D penalty_area(
        vorn::Vector2D(SP.theirPenaltyAreaLineX(), -SP.penaltyAreaHalfWidth()),
        vorn::Size2D(SP.penaltyAreaLength(), SP.penaltyAreaWidth()));

    const vorn::PlayerType& ptype = *opponent.ptype_;
    const double speed_max = opponent.speed_max_;
    const int opponent_pos_count = opponent.pos_count_;
    // An opponent unseen for n cycles may have moved up to 5 of them unnoticed, so that many
    // cycles are added to its speed bound.
    const int unseen_bonus = std::min(opponent_pos_count, 5);
    const bool goalie = opponent.goalie_;
    const bool tackling = opponent.tackling_;
    const double kickable_area = opponent.kickable_area_;
    const double catchable_area = SP.catchableArea();
    // True when backward dashes are allowed. For example, min -100 and max 100 give -100 < -99.
    const bool back_dash = SP.minDashPower() < 1.0 - SP.maxDashPower();
    // Extends the opponent's drift path to max_cycle so it can be indexed by cycle.
    const vorn::Vector2D* inertia_path = opponent.inertiaPath(max_cycle);
    // Taken off the distance, none for a forward through pass (x - 0.0 is x for every x).
    const double bonus_distance = forward_through ? 0.0 : opponent.bonus_distance_;
    // Outside a forward through pass, 0.5 m is trimmed from the run before x = 25 and 0.2 m beyond
    // it.
    const double safety = forward_through ? 0.0 : (receive_point.x < 25.0 ? 0.5 : 0.2);

    for (int cycle = first_cycle; cycle <= max_cycle; ++cycle) {
        const vorn::Vector2D& ball_pos = ball_path[cycle];
        const double control_area =
            (goalie && penalty_area.contains(ball_pos)) ? catchable_area : kickable_area;

        const vorn::Vector2D& inertia_pos = inertia_path[cycle];
        const double target_dist = inertia_pos.dist(ball_pos);

        double dash_dist = target_dist - bonus_distance;
        // Already within the control area plus a 0.15 m buffer at this cycle, so the opponent gets
        // the ball without dashing.
        if (dash_dist - control_area - CONTROL_AREA_BUF < 0.001) {
            return cycle;
        }
        dash_dist -= control_area;
        dash_dist -= safety;

        // Quick bound: for example, speed_max 1.0 at cycle 3 with a pos count of 2 lets a run of
        // at most 5 m through.
        if (dash_dist > speed_max * (cycle + unseen_bonus)) {
            continue;
        }

        const int n_dash = ptype.cyclesToReachDistance(dash_dist);
        // Stale opponents get pos_count extra cycles in this dash test only.
        if (n_dash > cycle + opponent_pos_count) {
            continue;
        }
        // The turns only add to the dashes: too many dashes decide without them.
        if (n_dash + (tackling ? 5 : 0) > cycle) {
            continue;
        }
        // In time with no turn, the turns decide. Counted only when it matters: not when it
        // is in time with the most it may need, nor when none or any will surely do.
        if (opponent.player_->bodyCount() > 1
            || n_dash + opponent.max_turns_ + 1 + (tackling ? 5 : 0) <= cycle) {
            return cycle;
        }
        const TurnNeed need =
            turn_need(opponent.body_cos_, opponent.body_sin_, ball_pos - inertia_pos,
                      target_dist, control_area, back_dash, opponent.max_turns_ > 0);
        if (need == TurnNeed::None) {
            return cycle;
        }
        // Some means at least one turn plus its extra cycle, so n_dash + 2 past the cycle is too
        // late without counting.
        if (need == TurnNeed::Some && n_dash + 2 + (tackling ? 5 : 0) > cycle) {
            continue;
        }

        const int n_turn = FieldAnalyzer::predict_player_turn_cycle(
            ptype, opponent.player_->body(), opponent.speed_, target_dist,
            (ball_pos - inertia_pos).th(), control_area, true);

        // Same counting as for receivers: turns plus one extra cycle, or dashes alone when no turn
        // is needed; a tackle adds 5.
        int n_step = n_turn == 0 ? n_dash : n_turn + n_dash + 1;
        if (tackling) {
            n_step += 5;
        }

        if (n_step <= cycle) {
            return cycle;
        }
    }

    // 1000 means this opponent never reaches the ball by max_cycle.
    return 1000;
}
