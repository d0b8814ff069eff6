/*
 * Clears the ball with a tackle when an opponent can kick it and the tackle probability reaches
 * M_min_prob; the player's y and body angle decide between forwards and backwards. From protocol
 * 12 the tackle takes a direction, 0 or 180 degrees from the body; below it, a power, positive
 * forwards and negative backwards.
 */
#include <src/bhv_danger_area_tackle.h>

#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/common/server_param.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

#include <cmath>

using vorn::ServerParam;

bool Bhv_DangerAreaTackle::execute(vorn::PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();

    if (!wm.existKickableOpponent() || wm.self().tackleProbability() < M_min_prob) {
        return false;
    }

    const bool use_dir = agent->config().version() >= 12.0;
    const double body = wm.self().body().degree();
    const double abs_body = std::fabs(body);
    const double self_y = wm.self().pos().y;

    double power_or_dir = 0.0;

    // Wide means more than 5 m beyond the goal's half width. Example: y 20 with body -45 makes
    // body times y negative, so the tackle goes backwards.
    if (std::fabs(self_y) > SP.goalHalfWidth() + 5.0) {
        // Wide: forwards, unless the body faces backwards or towards the centre line.
        const bool backwards = abs_body >= 10.0 && (abs_body > 170.0 || body * self_y < 0.0);
        if (use_dir) {
            power_or_dir = backwards ? 180.0 : 0.0;
        } else {
            power_or_dir = SP.maxTacklePower();
            if (backwards) {
                power_or_dir = -SP.maxBackTacklePower();
                // A back tackle power of 1 or less makes the backwards case give up instead of
                // tackling.
                if (power_or_dir >= -1.0) {
                    return false;
                }
            }
            if (std::fabs(power_or_dir) < 1.0) {
                return false;
            }
        }
    } else {
        // Central: the side that pushes the ball away from the centre line.
        int side = 0;
        // Under 70 degrees counts as forwards and over 110 as backwards. Side-on, a positive body
        // picks forwards, flipped when the ball's y is negative; for example, body 90 with the
        // ball at y -3 gives backwards.
        if (abs_body < 70.0) {
            side = 1;
        } else if (abs_body > 110.0) {
            side = -1;
        } else {
            side = body > 0.0 ? 1 : -1;
            if (wm.ball().pos().y < 0.0) {
                side = -side;
            }
        }

        if (use_dir) {
            if (side == 0) {
                return false;
            }
            power_or_dir = side > 0 ? 0.0 : 180.0;
        } else {
            power_or_dir = side >= 0 ? SP.maxTacklePower() : -SP.maxBackTacklePower();
            if (std::fabs(power_or_dir) < 1.0 || side == 0) {
                return false;
            }
        }
    }

    agent->doTackle(power_or_dir, false);
    agent->setNeckAction(new vorn::Neck_TurnToBallOrScan(0));
    return true;
}
