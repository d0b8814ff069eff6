#ifndef VORN_TESTS_SRC_CHAIN_ACTION_PLANNER_SCENE_H
#define VORN_TESTS_SRC_CHAIN_ACTION_PLANNER_SCENE_H

// A hand-laid field for the planner: the agent (left side, number given) at a point, the ball
// at rest, and teammates and opponents at known places with the default player type. Call
// build() after the last player is added; it lays out the world's sorted views.

#include "support/world_model_access.h"

#include <vorn/common/game_time.h>
#include <vorn/player/player_object.h>
#include <vorn/player/world_model.h>

#include <gtest/gtest.h>

#include <string>

namespace vorn_test {

struct PlannerScene {
    vorn::WorldModel wm;
    vorn::GameTime now{100, 0};

    explicit PlannerScene(const int self_unum = 7,
                          const vorn::Vector2D& self_pos = vorn::Vector2D(0.0, 0.0),
                          const vorn::Vector2D& ball_pos = vorn::Vector2D(0.0, 0.0))
    {
        EXPECT_TRUE(wm.initTeamInfo("NORVEL_base", vorn::LEFT, self_unum, false));
        vorn::WorldModelTestAccess::placeSelf(wm, self_pos, now);
        vorn::WorldModelTestAccess::placeBall(wm, ball_pos);
        setPlayMode("play_on");
    }

    /// A teammate (or, with side RIGHT, an opponent; NEUTRAL, an unknown player) seen
    /// pos_count cycles ago at pos.
    vorn::PlayerObject& add(const vorn::SideID side, const int unum, const vorn::Vector2D& pos,
                            const int pos_count = 0, const bool goalie = false)
    {
        vorn::PlayerObject& p =
            vorn::WorldModelTestAccess::addPlayer(wm, side, unum, pos, pos_count, goalie);
        p.setPlayerType(0);
        return p;
    }

    void setPlayMode(const std::string& mode)
    {
        vorn::WorldModelTestAccess::gameMode(wm).update(mode, now);
    }

    /// Moves the clock to t (the agent stays where it is).
    void setTime(const vorn::GameTime& t)
    {
        now = t;
        vorn::WorldModelTestAccess::setTime(wm, t);
    }

    void build() { vorn::WorldModelTestAccess::buildViews(wm); }
};

}  // namespace vorn_test

#endif
