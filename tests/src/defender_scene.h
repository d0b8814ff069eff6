#ifndef VORN_TESTS_SRC_DEFENDER_SCENE_H
#define VORN_TESTS_SRC_DEFENDER_SCENE_H

// A scene for the defenders' moves: the action fixture with the agent's home position set in
// the strategy (the strategy comes back as it was after each test), scenes described as
// values so that one scene can be laid out again, and the text of the body command that an
// action registers in a scene, to compare a move with the single action it should come to.

#include <src/strategy.h>

#include "src/strategy_test_access.h"
#include "support/action_test_fixture.h"

#include <vorn/geom/vector_2d.h>
#include <vorn/player/neck_action.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace vorn_test {

/// The neck action a scene starts with: still there after a move means the move set none.
class NoNeckSet : public vorn::NeckAction {
public:
    bool execute(vorn::PlayerAgent*) override { return false; }
    vorn::NeckAction* clone() const override { return new NoNeckSet(); }
};

/// One situation on the pitch.
struct DefenderSetup {
    SelfState self;
    BallState ball;
    std::vector<PlayerState> mates;
    std::vector<PlayerState> opps;
};

/// A player of number unum at pos moving with vel, seen this cycle.
inline PlayerState player_at(const int unum, const vorn::Vector2D& pos,
                             const vorn::Vector2D& vel = vorn::Vector2D(0.0, 0.0))
{
    PlayerState p;
    p.unum = unum;
    p.pos = pos;
    p.vel = vel;
    return p;
}

class DefenderScene : public ActionTestFixture {
protected:
    /// The strategy's home position of our player unum (the agent is number 7).
    void setHome(const vorn::Vector2D& home, const int unum = 7)
    {
        StrategyTestAccess::positions(Strategy::i()).at(unum - 1) = home;
    }

    /// Starts a new cycle with the setup, updates the world model and clears the neck action.
    void place(const DefenderSetup& setup)
    {
        setSelf(setup.self);
        setBall(setup.ball);
        for (const PlayerState& p : setup.mates) {
            addTeammate(p);
        }
        for (const PlayerState& p : setup.opps) {
            addOpponent(p);
        }
        update();
        agent().setNeckAction(new NoNeckSet());
    }

    /// Lays out the setup afresh, runs act and returns the body command it registered ("" for
    /// none).
    std::string commandOf(const DefenderSetup& setup, const std::function<void()>& act)
    {
        place(setup);
        act();
        return bodyText();
    }

    template <typename NeckKind>
    bool neckIs() const
    {
        return dynamic_cast<NeckKind*>(neckAction()) != nullptr;
    }

private:
    StrategyTestAccess::Scoped M_keep_strategy;
};

}  // namespace vorn_test

#endif
