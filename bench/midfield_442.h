#ifndef VORN_BENCH_MIDFIELD_442_H
#define VORN_BENCH_MIDFIELD_442_H

// The planner benchmarks' field: two 4-4-2 shapes, everybody seen this cycle with the default
// player type; we play from the left, the agent is our number 7 at (12, -4) with the ball at
// its feet at (12.5, -4), play on. The caller lays out the world's views afterwards.

#include "tests/support/world_model_access.h"

#include <vorn/common/game_time.h>
#include <vorn/player/world_model.h>

inline void lay_midfield_442(vorn::WorldModel& wm, const vorn::GameTime& now)
{
    static const double ours[11][2] = {
        { -50.0, 0.0 }, { -20.0, -20.0 }, { -22.0, -7.0 }, { -22.0, 7.0 },
        { -20.0, 20.0 }, { 0.0, -22.0 },  { 12.0, -4.0 },  { 2.0, 6.0 },
        { 5.0, 22.0 },   { 22.0, -8.0 },  { 20.0, 9.0 } };
    static const double theirs[11][2] = {
        { 50.0, 0.0 },  { 30.0, -20.0 }, { 32.0, -7.0 }, { 32.0, 7.0 },
        { 30.0, 20.0 }, { 15.0, -22.0 }, { 17.0, -6.0 }, { 17.0, 6.0 },
        { 15.0, 22.0 }, { 3.0, -8.0 },   { 2.0, 9.0 } };

    wm.initTeamInfo("NORVEL_base", vorn::LEFT, 7, false);
    vorn::WorldModelTestAccess::placeSelf(wm, vorn::Vector2D(ours[6][0], ours[6][1]), now);
    vorn::WorldModelTestAccess::placeBall(wm, vorn::Vector2D(12.5, -4.0));
    vorn::WorldModelTestAccess::gameMode(wm).update("play_on", now);
    for (int i = 0; i < 11; ++i) {
        if (i != 6) {
            vorn::WorldModelTestAccess::addPlayer(wm, vorn::LEFT, i + 1,
                                                  vorn::Vector2D(ours[i][0], ours[i][1]), 0,
                                                  i == 0)
                .setPlayerType(0);
        }
        vorn::WorldModelTestAccess::addPlayer(wm, vorn::RIGHT, i + 1,
                                              vorn::Vector2D(theirs[i][0], theirs[i][1]), 0,
                                              i == 0)
            .setPlayerType(0);
    }
}

#endif
