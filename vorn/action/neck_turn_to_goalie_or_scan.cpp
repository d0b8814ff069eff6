/*
 * Decides where to look to refresh the opponent goalie. When the goalie is unknown, fresh, a stale
 * ghost, close enough to be sensed, or out of neck reach, the ball-or-scan action with threshold 0
 * takes over. A goalie seen this cycle is placed near one view edge so the rest of the cone covers
 * the area beside it or the near post. Otherwise the neck turns straight to the goalie's predicted
 * next position.
 */
#include <vorn/action/neck_turn_to_goalie_or_scan.h>

#include <vorn/action/internal/neck_target.h>
#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/action/neck_turn_to_point.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

namespace vorn {

bool Neck_TurnToGoalieOrScan::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::TEAM, __FILE__ ": Neck_TurnToGoalieOrScan. count_thr=%d", M_count_thr);

    const ServerParam& SP = ServerParam::i();
    const WorldModel& wm = agent->world();
    const ActionEffector& effector = agent->effector();

    const PlayerObject* goalie = wm.getOpponentGoalie();
    if (!goalie || goalie->posCount() <= M_count_thr) {
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToGoalieOrScan) no need to look");
        return Neck_TurnToBallOrScan(0).execute(agent);
    }

    if (goalie->isGhost() && goalie->posCount() > 2) {
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToGoalieOrScan) ghost goalie");
        return Neck_TurnToBallOrScan(0).execute(agent);
    }

    const Vector2D my_next = effector.queuedNextSelfPos();
    const AngleDeg my_next_body = effector.queuedNextSelfBody();
    const double half = effector.queuedNextViewWidth().width() * 0.5;
    const double max_neck = SP.maxNeckAngle();

    const Vector2D goalie_next = neck_target::next_pos(*goalie);
    const AngleDeg goalie_angle = (goalie_next - my_next).th();

    // Within visibleDistance minus 1 the goalie is sensed anyway; beyond half the view plus the
    // neck limit minus 7 it cannot be kept 7 degrees inside the view.
    if (my_next.dist(goalie_next) < SP.visibleDistance() - 1.0
        || (goalie_angle - my_next_body).abs() > half + max_neck - 7.0) {
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToGoalieOrScan) cannot look");
        return Neck_TurnToBallOrScan(0).execute(agent);
    }

    if (goalie->posCount() == 0) {
        // With my_next.y above the goalie's y, the target sits half - 7 below the goalie angle, so
        // the goalie ends up 7 degrees inside the upper-angle edge; e.g. half 60 puts the target
        // 53 degrees away from the goalie.
        const bool from_left_side = my_next.y > goalie_next.y;

        // The goalie 7 degrees inside one edge, the rest of the view beside it.
        const AngleDeg target = (from_left_side ? goalie_angle - (half - 7.0)
                                                : goalie_angle + (half - 7.0));
        // This is used only if the neck can face that target exactly; otherwise the goal post on
        // the same side is tried.
        if ((target - my_next_body).abs() < max_neck) {
            dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToGoalieOrScan) other area %.1f",
                         target.degree());
            return neck_target::turn_to(agent, target);
        }

        const Vector2D goal(SP.pitchHalfLength() - 1.0,
                            (from_left_side ? -1.0 : 1.0) * SP.goalWidth() * 0.5);
        const AngleDeg goal_angle = (goal - my_next).th();
        // Both must fit: the post within half the view plus the neck limit, and the post-to-goalie
        // gap under the view width minus 10. With the view centred on their bisector, each then
        // stays at least 5 degrees inside an edge.
        if ((goal_angle - my_next_body).abs() < half + max_neck
            && (goal_angle - goalie_angle).abs() < half * 2.0 - 10.0) {
            // Less than a half turn apart: the middle of the shorter arc between them.
            const AngleDeg bisector = goalie_angle + (goal_angle - goalie_angle).degree() * 0.5;
            dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToGoalieOrScan) goal and goalie %.1f",
                         bisector.degree());
            return neck_target::turn_to(agent, bisector);
        }
    }

    dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToGoalieOrScan) look at the goalie");
    // This is also reached when the goalie was seen this cycle but neither placement fits.
    return Neck_TurnToPoint(goalie_next).execute(agent);
}

}  // namespace vorn
