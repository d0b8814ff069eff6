/*
 * Counts how many cycles the ball has stayed within the server's ball-stuck area of one anchor
 * point during play-on.
 */
#include <src/held_ball_clock.h>

#include <vorn/common/server_param.h>
#include <vorn/player/world_model.h>

void HeldBallClock::update(const vorn::WorldModel& wm)
{
    if (wm.time() == M_update_time) {
        return;
    }
    M_update_time = wm.time();

    const vorn::Vector2D& ball = wm.ball().pos();
    const double area = vorn::ServerParam::i().ballStuckArea();
    // Distances are compared squared, so a 3 m area restarts the count once the ball is more than
    // 9 square metres from the anchor.
    if (wm.gameMode().type() != vorn::GameMode::PlayOn || !M_anchor.isValid()
        || ball.dist2(M_anchor) > area * area) {
        M_anchor = ball;
        M_start_cycle = wm.time().cycle();
    }
    M_cycles = wm.time().cycle() - M_start_cycle;
}
