#ifndef VORN_TESTS_ACTION_NECK_SCENE_H
#define VORN_TESTS_ACTION_NECK_SCENE_H

// Scenes for the neck and view tests: the action fixture plus the world model's direction
// sectors, the time of the last see, a full field of players out of every view cone, and the
// registered neck turn.

#include <vorn/common/game_time.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/neck_action.h>
#include <vorn/player/world_model.h>

#include "support/action_test_fixture.h"
#include "support/world_model_access.h"

#include <gtest/gtest.h>

#include <map>

namespace vorn_test {

/// The point at distance r in the global direction dir (degrees).
inline vorn::Vector2D polar(const double r, const double dir)
{
    return vorn::Vector2D::polar2vector(r, vorn::AngleDeg(dir));
}

class NeckScene : public ActionTestFixture {
protected:
    vorn::WorldModel& writableWorld() { return const_cast<vorn::WorldModel&>(world()); }

    /// Sets every direction sector to 0, then the sectors holding the given directions to
    /// their counts. Call after update(), which does not touch the sectors.
    void setDirCounts(const std::map<double, int>& hot = {})
    {
        auto& counts = vorn::WorldModelTestAccess::dirCount(writableWorld());
        counts.fill(0);
        for (const auto& [dir, count] : hot) {
            const int idx = vorn::WorldModel::dir_sector_index(vorn::AngleDeg(dir).degree());
            ASSERT_TRUE(0 <= idx && idx < vorn::WorldModel::DIR_CONF_DIVS) << dir;
            counts[idx] = count;
        }
    }

    /// Drops the neck and view actions handed to the agent by an earlier scene (the agent
    /// keeps a view action beyond its decision).
    void dropHandedActions()
    {
        agent().setNeckAction(nullptr);
        agent().setViewAction(nullptr);
    }

    /// Marks the last see as one of the current cycle.
    void seeNow() { vorn::WorldModelTestAccess::setSeeTime(writableWorld(), now()); }

    /// Adds 10 teammates and 10 opponents 30 m behind a player at self_pos facing body,
    /// seen now, so that no view cone reaches them; with the agent, 21 players.
    void addPlayersBehind(const vorn::Vector2D& self_pos, const double body)
    {
        for (int i = 0; i < 10; ++i) {
            PlayerState p;
            p.unum = (i < 6 ? i + 1 : i + 2);  // the agent is number 7
            p.pos = self_pos
                    + vorn::Vector2D::polar2vector(30.0 + i, vorn::AngleDeg(body + 180.0 + i - 5.0));
            addTeammate(p);
            p.pos = self_pos
                    + vorn::Vector2D::polar2vector(35.0 + i, vorn::AngleDeg(body + 180.0 - i + 5.0));
            addOpponent(p);
        }
    }

    /// Returns the registered neck moment; fails the test when there is none.
    double neckMoment()
    {
        if (!turnNeck()) {
            ADD_FAILURE() << "no turn_neck registered";
            return 1000.0;
        }
        return turnNeck()->moment();
    }

    /// Runs the neck action handed to the agent and returns the moment it registers; fails
    /// the test without one.
    double handedNeckMoment()
    {
        if (!neckAction()) {
            ADD_FAILURE() << "no neck action handed to the agent";
            return 1000.0;
        }
        neckAction()->execute(&agent());
        return neckMoment();
    }
};

}  // namespace vorn_test

#endif
