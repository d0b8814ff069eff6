/*
 * Picks a scanning move from what is known. With no valid own position it turns the body 60
 * degrees and keeps the neck straight. With a valid ball it sweeps the field, otherwise it
 * searches for the ball. Both helpers ask for the wide view when this cycle has see information,
 * and keep the current neck angle when it has none.
 */
#include <vorn/action/bhv_scan_field.h>

#include <vorn/action/bhv_neck_body_to_point.h>
#include <vorn/action/neck_turn_to_relative.h>
#include <vorn/action/view_wide.h>
#include <vorn/common/logger.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/view_mode.h>

namespace vorn {

bool Bhv_ScanField::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, __FILE__ ": Bhv_ScanField");

    const WorldModel& wm = agent->world();

    if (!wm.self().posValid()) {
        dlog.addText(Logger::ACTION, __FILE__ ": (Bhv_ScanField) invalid my pos");
        agent->doTurn(AngleDeg(60.0));
        agent->setNeckAction(new Neck_TurnToRelative(AngleDeg(0.0)));
        return true;
    }

    if (wm.ball().posValid()) {
        scanAllField(agent);
    } else {
        findBall(agent);
    }
    return true;
}

void Bhv_ScanField::findBall(PlayerAgent* agent)
{
    const WorldModel& wm = agent->world();

    // Without a see message this cycle, the body stays still and the neck holds its relative angle
    // until fresh information arrives.
    if (wm.seeTime() != wm.time()) {
        dlog.addText(Logger::ACTION, __FILE__ ": (findBall) no current see info");
        agent->doTurn(AngleDeg(0.0));
        agent->setNeckAction(new Neck_TurnToRelative(wm.self().neck()));
        return;
    }

    if (agent->effector().queuedNextViewWidth().type() != ViewWidth::WIDE) {
        agent->setViewAction(new View_Wide());
    }

    const Vector2D my_next = wm.self().pos() + wm.self().vel();
    // With no seen ball position, the point (0, 0) is the reference.
    const Vector2D target = (wm.ball().seenPos().isValid() ? wm.ball().seenPos()
                                                            : Vector2D(0.0, 0.0));
    AngleDeg face_angle = (target - my_next).th();

    // lostCount 0-2 gives flag 0, 3-5 gives 1 (face away), 6-8 gives 2, so the facing flips every
    // three cycles.
    const int search_flag = wm.ball().lostCount() / 3;
    if (search_flag % 2 == 1) {
        face_angle += 180.0;
    }

    dlog.addText(Logger::ACTION, __FILE__ ": (findBall) lost_count=%d search_flag=%d angle=%.1f",
                 wm.ball().lostCount(), search_flag, face_angle.degree());

    // A point 10 m out turns the direction into a target for the neck-first behaviour with a
    // 5-degree margin.
    const Vector2D face_point = my_next + Vector2D::polar2vector(10.0, face_angle);
    Bhv_NeckBodyToPoint(face_point, 5.0).execute(agent);
}

void Bhv_ScanField::scanAllField(PlayerAgent* agent)
{
    const WorldModel& wm = agent->world();

    AngleDeg moment(0.0);
    if (wm.seeTime() != wm.time()) {
        dlog.addText(Logger::ACTION, __FILE__ ": (scanAllField) no current see info");
    } else {
        const ViewWidth next_width = agent->effector().queuedNextViewWidth();
        if (next_width.type() != ViewWidth::WIDE) {
            agent->setViewAction(new View_Wide());
        }
        // Turns by the mean of the current and queued view widths; e.g. a current width of 120 and
        // a queued 180 give a 150-degree turn.
        moment = AngleDeg((wm.self().viewWidth().width() + next_width.width()) * 0.5);
        dlog.addText(Logger::ACTION, __FILE__ ": (scanAllField) turn %.1f", moment.degree());
    }

    agent->doTurn(moment);
    agent->setNeckAction(new Neck_TurnToRelative(wm.self().neck()));
}

}  // namespace vorn
