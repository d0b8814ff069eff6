/*
 * Chooses view and neck for a player going for the ball in attack. A kickable opponent gets the
 * ball-and-player neck with no view change. Otherwise a view is picked from the reach cycles, and
 * a look at the best shoot target may take over. Failing that, one of four necks runs inside a
 * default intercept neck, which receives the view and may still turn to a pass receiver first.
 */
#include <src/neck_offensive_intercept_neck.h>

#include <src/chain_action/field_analyzer.h>
#include <src/chain_action/shoot_generator.h>
#include <src/neck_default_intercept_neck.h>

#include <vorn/action/neck_turn_to_ball.h>
#include <vorn/action/neck_turn_to_ball_and_player.h>
#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/action/neck_turn_to_goalie_or_scan.h>
#include <vorn/action/neck_turn_to_low_conf_teammate.h>
#include <vorn/action/neck_turn_to_point.h>
#include <vorn/action/view_normal.h>
#include <vorn/action/view_synch.h>
#include <vorn/action/view_wide.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/debug_client.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <memory>

using vorn::Logger;
using vorn::ServerParam;
using vorn::Vector2D;
using vorn::ViewWidth;
using vorn::dlog;

namespace {

/// The view action for the next see chosen from the reach cycles; null for none.
vorn::ViewAction* choose_view(const int self_min, const int opp_min, const bool ball_seen_now,
                              const int ball_seen_pos_count, const bool trap_easy,
                              const bool ball_near, const double angle_overshoot)
{
    // At four cycles out, with opponents at least three away, the view goes wide when the ball was
    // just seen or will be easy to trap.
    if (self_min == 4 && opp_min > 2 && (ball_seen_now || trap_easy)) {
        return new vorn::View_Wide();
    }
    if (self_min == 3 && opp_min > 1 && (ball_seen_pos_count <= 1 || trap_easy)) {
        return new vorn::View_Normal();
    }
    // angle_overshoot is how far the next ball direction lies past the neck's reach. Beyond half a
    // view width less 3 degrees, only a wider view brings the ball in; a 120 degree normal view
    // gives 57.
    if (!ball_near && self_min > 3
        && angle_overshoot > ViewWidth(ViewWidth::NORMAL).width() * 0.5 - 3.0) {
        return new vorn::View_Wide();
    }
    if (!ball_near && self_min > 2
        && angle_overshoot > ViewWidth(ViewWidth::NARROW).width() * 0.5 - 3.0) {
        return new vorn::View_Normal();
    }
    // Otherwise the view follows distance alone: 16 or more cycles wide, 11 to 15 normal, 6 or
    // fewer synchronised, and 7 to 10 unchanged.
    if (self_min >= 16) {
        return new vorn::View_Wide();
    }
    if (self_min >= 11) {
        return new vorn::View_Normal();
    }
    if (self_min <= 6) {
        return new vorn::View_Synch();
    }
    return nullptr;
}

}  // namespace

bool Neck_OffensiveInterceptNeck::execute(vorn::PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();
    const vorn::InterceptTable& table = wm.interceptTable();
    const vorn::ActionEffector& effector = agent->effector();

    if (wm.existKickableOpponent() && table.fastestOpponent()) {
        dlog.addText(Logger::TEAM, "Neck_OffensiveInterceptNeck: kickable opponent");
        vorn::Neck_TurnToBallAndPlayer(table.fastestOpponent(), 0).execute(agent);
        return true;
    }

    const int self_min = table.selfReachCycle();
    const int opp_min = table.opponentReachCycle();
    const ViewWidth next_view_width = effector.queuedNextViewWidth();
    const Vector2D next_ball_pos = effector.queuedNextBallPos();
    const double kickable_area = wm.self().playerType().kickableArea();

    bool ball_near = false;
    bool no_opponent_at_ball = true;
    // The ball counts as near when our next position is within the visible distance less 0.5 of
    // its next position. An opponent within one cycle of the ball, or one able to kick it next
    // cycle, cancels that.
    if (effector.queuedNextMyPos().dist(next_ball_pos) < SP.visibleDistance() - 0.5) {
        ball_near = true;
    }
    if (opp_min <= 1) {
        ball_near = false;
        no_opponent_at_ball = false;
    } else if (const vorn::PlayerObject* opp = wm.getOpponentNearestTo(next_ball_pos, 10,
                                                                          nullptr)) {
        const double opp_kickable = FieldAnalyzer::player_type_of(*opp).kickableArea();
        // The opponent counts as at the ball when its next position is within its own kickable
        // area plus 0.3 of the ball's next position.
        if ((opp->pos() + opp->vel()).dist(next_ball_pos) < opp_kickable + 0.3) {
            ball_near = false;
            no_opponent_at_ball = false;
        }
    }

    const double angle_overshoot
        = effector.queuedNextAngleFromBody(next_ball_pos).abs() - SP.maxNeckAngle();
    // This is the ball's speed after five more cycles of decay: a speed of 2.0 with decay 0.94
    // gives about 1.47. A ball slower than our kickable area counts as easy to trap.
    const double trap_speed = wm.ball().vel().r() * std::pow(SP.ballDecay(), 5);

    dlog.addText(Logger::TEAM,
                 "Neck_OffensiveInterceptNeck: self=%d opp=%d ball_near=%d no_opp=%d"
                 " overshoot=%.1f trap_speed=%.3f",
                 self_min, opp_min, int(ball_near), int(no_opponent_at_ball), angle_overshoot,
                 trap_speed);

    // The view is chosen before the shoot-point check; if that check turns the neck, the view is
    // deleted without running.
    std::unique_ptr<vorn::ViewAction> view(
        choose_view(self_min, opp_min, wm.ball().seenPosCount() == 0,
                    wm.ball().seenPosCount(), kickable_area > trap_speed, ball_near,
                    angle_overshoot));

    if (doTurnNeckToShootPoint(agent)) {
        return true;
    }

    const vorn::BallObject& ball = wm.ball();
    // At five cycles out, with the decayed speed still above 1.7 times our kickable area, the neck
    // stays on the ball.
    if (self_min == 5 && trap_speed > 1.7 * kickable_area) {
        agent->debugClient().addMessage("OffenseNeck:ForceBall");
        Neck_DefaultInterceptNeck(view.release(), new vorn::Neck_TurnToBall()).execute(agent);
    } else if (next_ball_pos.x > 34.0 && next_ball_pos.absY() < 17.0
               && (ball_near || (ball.posCount() <= 1 && no_opponent_at_ball))) {
        // Within 13 m of their goal, in the last 7 m of the pitch and more than 3 m outside the
        // goal's half width, the goalie neck gets threshold -1 instead of 0.
        const bool near_goal = next_ball_pos.dist(SP.theirTeamGoalPos()) < 13.0
                               && next_ball_pos.x > SP.pitchHalfLength() - 7.0
                               && next_ball_pos.absY() > SP.goalHalfWidth() + 3.0;
        const int count_thr = near_goal ? -1 : 0;
        agent->debugClient().addMessage("OffenseNeck:Goalie");
        Neck_DefaultInterceptNeck(view.release(), new vorn::Neck_TurnToGoalieOrScan(count_thr))
            .execute(agent);
    } else if (ball.posCount() <= 1) {
        agent->debugClient().addMessage("OffenseNeck:Teammate");
        Neck_DefaultInterceptNeck(view.release(), new vorn::Neck_TurnToLowConfTeammate())
            .execute(agent);
    } else {
        // The scan threshold drops to -1 when the ball is within five cycles and unseen for over a
        // cycle, and either the next view is wide or normal or the ball's velocity is stale.
        const bool look_hard
            = self_min <= 5 && ball.seenPosCount() > 1
              && (next_view_width == ViewWidth::WIDE || next_view_width == ViewWidth::NORMAL
                  || ball.seenVelCount() > 1);
        agent->debugClient().addMessage("OffenseNeck:Ball");
        Neck_DefaultInterceptNeck(view.release(),
                                  new vorn::Neck_TurnToBallOrScan(look_hard ? -1 : 0))
            .execute(agent);
    }
    return true;
}

bool Neck_OffensiveInterceptNeck::doTurnNeckToShootPoint(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    // The shoot point only matters when we can kick this cycle or the next.
    if (wm.interceptTable().selfReachCycle() > 1) {
        return false;
    }

    const ShootGenerator::Cont& courses = ShootGenerator::instance().courses(wm);
    if (courses.empty()) {
        return false;
    }
    const ShootGenerator::Course& best
        = *std::min_element(courses.begin(), courses.end(), ShootGenerator::ScoreCmp());
    const Vector2D& target = best.target_point_;

    if (!agent->effector().queuedNextCanSeeWithTurnNeck(target, 10.0)) {
        return false;
    }

    // A target seen this cycle more than 10 degrees inside the current view edge is already fresh,
    // so no turn is made.
    if (wm.seeTime() == wm.time()) {
        const double angle_diff = ((target - wm.self().pos()).th() - wm.self().face()).abs();
        if (angle_diff < wm.self().viewWidth().width() * 0.5 - 10.0) {
            dlog.addText(Logger::TEAM, "Neck_OffensiveInterceptNeck: shoot point already seen");
            return false;
        }
    }

    dlog.addText(Logger::TEAM, "Neck_OffensiveInterceptNeck: shoot point (%.1f %.1f)",
                 target.x, target.y);
    agent->debugClient().addMessage("OffenseNeck:Shoot");
    vorn::Neck_TurnToPoint(target).execute(agent);
    return true;
}
