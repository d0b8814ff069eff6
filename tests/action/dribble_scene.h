#ifndef VORN_TESTS_ACTION_DRIBBLE_SCENE_H
#define VORN_TESTS_ACTION_DRIBBLE_SCENE_H

// Scenes for the dribble tests: the action fixture plus opponents placed from a short list
// and the dribble intention handed to the agent.

#include <vorn/action/intention_dribble2008.h>
#include <vorn/common/player_type.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/world_model.h>

#include "support/action_test_fixture.h"

#include <vector>

namespace vorn_test {

/// An opponent of a dribble scene; its velocity count follows its position count.
struct DribbleOpp {
    vorn::Vector2D pos;
    double body = 0.0;
    int pos_count = 0;
    int body_count = 0;
    int ghost_count = 0;
    bool goalie = false;
    vorn::Vector2D vel{ 0.0, 0.0 };
};

class DribbleScene : public ActionTestFixture {
protected:
    const vorn::PlayerType& type() const { return world().self().playerType(); }

    /// Adds the opponents: a goalie is number 1, the others 2, 3, ... in list order.
    void addOpponents(const std::vector<DribbleOpp>& opps)
    {
        int unum = 1;
        for (const DribbleOpp& o : opps) {
            PlayerState p;
            p.unum = o.goalie ? 1 : ++unum;
            p.pos = o.pos;
            p.vel = o.vel;
            p.body = o.body;
            p.goalie = o.goalie;
            p.pos_count = o.pos_count;
            p.vel_count = o.pos_count;
            p.body_count = o.body_count;
            p.ghost_count = o.ghost_count;
            addOpponent(p);
        }
    }

    vorn::IntentionDribble2008* dribbleIntention() const
    {
        return dynamic_cast<vorn::IntentionDribble2008*>(intention());
    }
};

}  // namespace vorn_test

#endif
