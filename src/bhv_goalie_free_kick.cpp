/*
 * Runs the goalie's free kick after our own catch as a step sequence kept in three file-scope
 * variables that every instance shares. Each execute call moves it at most one step. The goalie
 * waits out the first cycles after the catch, then moves to the side of the penalty area away from
 * the ball. It waits again until the hold conditions clear, then moves to the point getKickPoint
 * picks. After a further wait it kicks through doKick and resets the steps. Outside our own
 * goalie-catch mode, or without the ball kickable, it hands over to the basic move.
 */
#include <src/bhv_goalie_free_kick.h>

#include <src/bhv_goalie_basic_move.h>

#include <vorn/action/body_clear_ball2009.h>
#include <vorn/action/body_kick_one_step.h>
#include <vorn/action/body_pass.h>
#include <vorn/action/body_turn_to_point.h>
#include <vorn/action/neck_scan_field.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/rect_2d.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>
#include <vorn/util/game_mode.h>

using vorn::Logger;
using vorn::ServerParam;
using vorn::Vector2D;

namespace {

// The steps of the free kick under way, shared by every instance.
bool s_first_move = false;
bool s_second_move = false;
int s_second_wait_count = 0;

}  // namespace

// Clears the same three values as the fresh-catch branch of execute, so the next catch begins at
// the first move.
void Bhv_GoalieFreeKick::resetSharedState()
{
    s_first_move = false;
    s_second_move = false;
    s_second_wait_count = 0;
}

bool Bhv_GoalieFreeKick::execute(vorn::PlayerAgent* agent)
{

    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();

    // The basic move's result is dropped: this branch always reports true.
    if (wm.gameMode().type() != vorn::GameMode::GoalieCatch_
        || wm.gameMode().side() != wm.ourSide() || !wm.self().isKickable()) {
        Bhv_GoalieBasicMove().execute(agent);
        return true;
    }

    // t counts cycles since the catch. In cycles 0 to 2 the steps are forced back to the start, so
    // flags left over from an earlier free kick cannot skip the first move.
    const long t = wm.time().cycle() - agent->effector().getCatchTime().cycle();
    if (t <= 2) {
        s_first_move = false;
        s_second_move = false;
        s_second_wait_count = 0;
        doWait(agent);
        return true;
    }

    if (!s_first_move) {
        // The y is on the side opposite the ball: a ball at y = 5 gives (ourPenaltyAreaLineX() -
        // 1.5, -13).
        const Vector2D move_target(SP.ourPenaltyAreaLineX() - 1.5,
                                   wm.ball().pos().y > 0.0 ? -13.0 : 13.0);
        vorn::dlog.addText(Logger::TEAM, "bhv_goalie_free_kick: first move (%.1f %.1f)",
                           move_target.x, move_target.y);
        agent->doMove(move_target.x, move_target.y);
        agent->setNeckAction(new vorn::Neck_ScanField());
        // Marking the first move done makes later calls go on to the hold test instead of moving
        // again.
        s_first_move = true;
        s_second_move = false;
        s_second_wait_count = 0;
        return true;
    }

    // A teammate's wait request restarts the set-play count, which holds the goalie at any
    // time; low stamina or a teammate in our area hold it only until 15 cycles before the
    // drop ball.
    const vorn::Rect2D our_area(Vector2D(-52.5, -40.0), Vector2D(-36.0, 40.0));
    // The first 50 cycles after the catch are always waited out, whatever the other conditions
    // say.
    if (t < 50 || wm.setplayCount() < 3
        || (t < SP.dropBallTime() - 15
            && (wm.self().stamina() < 0.9 * SP.staminaMax()
                || wm.existTeammateIn(our_area, 20, true)))) {
        doWait(agent);
        return true;
    }

    if (!s_second_move) {
        const Vector2D kick_point = getKickPoint(agent);
        vorn::dlog.addText(Logger::TEAM, "bhv_goalie_free_kick: second move (%.1f %.1f)",
                           kick_point.x, kick_point.y);
        agent->doMove(kick_point.x, kick_point.y);
        agent->setNeckAction(new vorn::Neck_ScanField());
        s_second_move = true;
        s_second_wait_count = 0;
        return true;
    }

    // Counts calls made after the second move. A kick needs at least the fifth such call and a
    // sight taken this very cycle; until then the goalie keeps waiting.
    ++s_second_wait_count;
    if (s_second_wait_count < 5 || wm.seeTime() != wm.time()) {
        doWait(agent);
        return true;
    }

    // The steps are cleared before kicking, so the next catch starts again from the first move.
    s_first_move = false;
    s_second_move = false;
    s_second_wait_count = 0;
    doKick(agent);
    return true;
}

// Each candidate scores the sum of 1/d² over all opponents. The lowest score wins, and on a tie
// the earlier candidate stays. With no opponents every score is 0, so (-43, 10) is chosen.
// Example: one opponent at (-43, 5) scores 0.04 at (-43, 10), 0.04 at (-43, 0) and about 0.0044 at
// (-43, -10), so (-43, -10) wins.
Vector2D Bhv_GoalieFreeKick::getKickPoint(const vorn::PlayerAgent* agent)
{
    static const double base_x = -43.0;
    static const double base_y = 10.0;

    const Vector2D candidates[] = { Vector2D(base_x, base_y), Vector2D(base_x, -base_y),
                                    Vector2D(base_x, 0.0) };
    const vorn::WorldModel& wm = agent->world();

    Vector2D best = candidates[0];
    double best_score = 10000.0;
    for (const Vector2D& candidate : candidates) {
        double score = 0.0;
        for (const vorn::PlayerObject* opp : wm.opponentsFromSelf()) {
            score += 1.0 / opp->pos().dist2(candidate);
        }
        if (score < best_score) {
            best_score = score;
            best = candidate;
        }
    }
    return best;
}

void Bhv_GoalieFreeKick::doKick(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();

    Vector2D target;
    double first_speed = 0.0;
    int receiver = 0;
    // A pass is taken only if a best pass exists, its target lies more than 20 from (-50, 0), and
    // either no opponent is returned near the target or the nearest one is more than 3.0 away.
    // Every other case falls through to the clear.
    if (vorn::Body_Pass::get_best_pass(wm, &target, &first_speed, &receiver)
        && target.dist(Vector2D(-50.0, 0.0)) > 20.0) {
        double opp_dist = 0.0;
        const vorn::PlayerObject* opp = wm.getOpponentNearestTo(target, 20, &opp_dist);
        if (!opp || opp_dist > 3.0) {
            vorn::dlog.addText(Logger::TEAM, "bhv_goalie_free_kick: pass to %d", receiver);
            vorn::Body_KickOneStep(target, first_speed, false).execute(agent);
            agent->setNeckAction(new vorn::Neck_ScanField());
            return;
        }
    }

    vorn::dlog.addText(Logger::TEAM, "bhv_goalie_free_kick: clear");
    vorn::Body_ClearBall2009().execute(agent);
    agent->setNeckAction(new vorn::Neck_ScanField());
}

void Bhv_GoalieFreeKick::doWait(vorn::PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();

    Vector2D face_point(0.0, 0.0);
    // By default the goalie faces the pitch centre. Once its x is past the penalty-area line, less
    // the ball size, its own size and 0.5, it faces (ourPenaltyAreaLineX() - 1.0, 0) instead.
    if (wm.self().pos().x > SP.ourPenaltyAreaLineX() - SP.ballSize()
                                - wm.self().playerType().playerSize() - 0.5) {
        face_point.assign(SP.ourPenaltyAreaLineX() - 1.0, 0.0);
    }
    vorn::Body_TurnToPoint(face_point, 1).execute(agent);
    agent->setNeckAction(new vorn::Neck_ScanField());
}
