// Crosses into the area in front of their goal: who may receive one, which opponents stop it,
// which of a receiver's targets is kept, and the adapter that offers them to the planner.

#include <src/chain_action/actgen_cross.h>
#include <src/chain_action/cross_generator.h>
#include <src/chain_action/predict_state.h>

#include "support/action_test_fixture.h"

#include <vorn/common/server_param.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using vorn::Vector2D;
using vorn_test::PlayerState;
using vorn_test::SelfState;

// Each scene is built through the fixture's setters. update() must run after them and before
// crosses(), which asks the CrossGenerator singleton for the list of the current world. The agent
// is player 7, as the first test's playerUnum check shows.
class CrossGeneratorTest : public vorn_test::ActionTestFixture {
protected:
    /// The agent holds the ball (0.5 in front) at self_pos; the opponents' goalie stands at
    /// (52, 0) and a defender at (defender_x, -8), which sets the offside line.
    void scene(const Vector2D& self_pos, const double defender_x = 48.0,
               const char* mode = "play_on")
    {
        SelfState self;
        self.pos = self_pos;
        setSelf(self);
        // Half a metre in front, so the agent can kick it; the cross is measured from this ball
        // position, not from the agent.
        setBall(self_pos + Vector2D(0.5, 0.0));
        setPlayMode(mode);
        PlayerState goalie;
        goalie.unum = 1;
        goalie.goalie = true;
        goalie.pos = Vector2D(52.0, 0.0);
        addOpponent(goalie);
        PlayerState defender;
        defender.unum = 2;
        defender.pos = Vector2D(defender_x, -8.0);
        addOpponent(defender);
    }

    void mate(const int unum, const Vector2D& pos, const int pos_count = 0)
    {
        PlayerState p;
        p.unum = unum;
        p.pos = pos;
        // Cycles since the teammate was last seen; a count of 4 is enough to drop it as a
        // receiver.
        p.pos_count = pos_count;
        addTeammate(p);
    }

    const std::vector<CooperativeAction::Ptr>& crosses()
    {
        return CrossGenerator::instance().courses(world());
    }
};

// With the default half-length of 52.5, the ball is about 20.5 m and the receiver about 7.2 m from
// the centre of their goal line, both inside the limits the failing cases probe.
const Vector2D SELF(38.0, 15.0);  // the ball at (38.5, 15)
const Vector2D RECEIVER(46.0, 3.0);

TEST_F(CrossGeneratorTest, OneSafeCrossForAReceiverNearTheirGoal)
{
    scene(SELF);
    mate(9, RECEIVER);
    update();

    ASSERT_EQ(1u, crosses().size());
    const CooperativeAction& cross = *crosses().front();
    EXPECT_EQ(CooperativeAction::PASS, cross.category());
    EXPECT_STREQ("cross", cross.description());
    EXPECT_EQ(7, cross.playerUnum());
    EXPECT_EQ(9, cross.targetPlayerUnum());
    EXPECT_FALSE(cross.isFinalAction());
    EXPECT_LT(cross.targetPoint().dist(RECEIVER), 3.6 + 1.0);
    EXPECT_GE(cross.durationStep(), 2 + cross.kickCount());
    EXPECT_LE(cross.firstBallSpeed(), vorn::ServerParam::i().ballSpeedMax() + 1e-9);
    // The ball still rolls at a receivable speed when it gets there.
    const double decay = vorn::ServerParam::i().ballDecay();
    // The cycles the ball rolls after its kicks. The distance covered is the geometric sum speed ×
    // (1 − decay^roll) / (1 − decay), measured from the ball at (38.5, 15).
    const int roll = cross.durationStep() - cross.kickCount();
    EXPECT_NEAR(cross.targetPoint().dist(Vector2D(38.5, 15.0)),
                cross.firstBallSpeed() * (1.0 - std::pow(decay, roll)) / (1.0 - decay), 1e-6);
}

TEST_F(CrossGeneratorTest, NoCrossWhenPasserOrReceiverIsOutOfPlace)
{
    struct Case {
        const char* what;
        Vector2D self_pos;
        Vector2D receiver;
        int receiver_count;
        double defender_x;
    };
    // Read from the server parameters, so the distances to their goal at (L, 0) hold for any pitch
    // length.
    const double L = vorn::ServerParam::i().pitchHalfLength();
    // Each row breaks one condition while the rest match the passing scene. A defender at x = 45
    // puts the offside line in front of a receiver at x = 46. The too-near receiver is 1.5 m from
    // the ball at (44.5, 5), and the far one is about 23 m from the ball at (30.5, 20).
    const Case cases[] = {
        // the ball 36 m from their goal
        { "first point too far from the goal", Vector2D(L - 36.5, 0.0), Vector2D(L - 26.0, 0.0),
          0, 48.0 },
        { "receiver 17 m from the goal", SELF, Vector2D(L - 17.0, 0.0), 0, 48.0 },
        { "receiver not seen for 4 cycles", SELF, RECEIVER, 4, 48.0 },
        { "receiver beyond the offside line", SELF, RECEIVER, 0, 45.0 },
        { "receiver too near the ball", Vector2D(44.0, 5.0), Vector2D(46.0, 5.0), 0, 48.0 },
        { "receiver farther than a fast ball goes in 9 cycles", Vector2D(30.0, 20.0),
          Vector2D(46.0, 3.0), 0, 48.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene(c.self_pos, c.defender_x);
        mate(9, c.receiver, c.receiver_count);
        update();
        EXPECT_TRUE(crosses().empty());
    }
}

TEST_F(CrossGeneratorTest, TeammatePasserFartherThan20MetresIsDropped)
{
    // A teammate holds the ball; the agent would receive.
    struct Case {
        double dist;
        bool passer;
    } const cases[] = { { 18.0, true }, { 21.0, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dist);
        SelfState self;
        self.pos = RECEIVER;
        setSelf(self);
        const Vector2D mate_pos = RECEIVER + Vector2D(-c.dist, 0.0);
        setBall(mate_pos + Vector2D(0.5, 0.0));
        mate(10, mate_pos);
        update();
        // Called for its effect: building the list is what sets passer() for this world.
        crosses();
        if (c.passer) {
            ASSERT_NE(nullptr, CrossGenerator::instance().passer());
            EXPECT_EQ(10, CrossGenerator::instance().passer()->unum());
        } else {
            EXPECT_EQ(nullptr, CrossGenerator::instance().passer());
            EXPECT_TRUE(crosses().empty());
        }
    }
}

TEST_F(CrossGeneratorTest, KeepsTheTargetFarthestInAngleFromTheNearestOpponent)
{
    const Vector2D first(38.5, 15.0);
    // base is the direction from the ball to the receiver and q their distance. The kept target
    // stays at distance q from the ball, only rotated away from base.
    const double base = (RECEIVER - first).th().degree();
    const double q = first.dist(RECEIVER);

    // Alone, the first target tried (6 degrees to the right of the receiver) is kept; an
    // opponent 40 degrees to the right makes the cross go 6 degrees to the left.
    struct Case {
        bool opponent;
        double expected_dir;
    } const cases[] = { { false, base - 6.0 }, { true, base + 6.0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opponent);
        scene(SELF);
        mate(9, RECEIVER);
        if (c.opponent) {
            PlayerState opp;
            opp.unum = 5;
            // The opponent stands 3 m short of q at base − 40. A target at base − 6 would be 34
            // degrees from it and one at base + 6 is 46 degrees away, so the latter is kept.
            opp.pos = first + Vector2D::from_polar(q - 3.0, vorn::AngleDeg(base - 40.0));
            addOpponent(opp);
        }
        update();
        ASSERT_EQ(1u, crosses().size());
        const Vector2D target = crosses().front()->targetPoint();
        EXPECT_NEAR(c.expected_dir, (target - first).th().degree(), 1e-6);
        EXPECT_NEAR(q, first.dist(target), 1e-6);
    }
}

TEST_F(CrossGeneratorTest, OpponentOnTheLineStopsTheCross)
{
    const Vector2D first(38.5, 15.0);
    scene(SELF);
    mate(9, RECEIVER);
    PlayerState opp;
    opp.unum = 5;
    // Halfway along the line from the ball to the receiver.
    opp.pos = first + (RECEIVER - first) * 0.5;
    addOpponent(opp);
    update();
    EXPECT_TRUE(crosses().empty());
}

TEST_F(CrossGeneratorTest, AdapterOffersCrossesAsFirstActionsOnlyInAnyMode)
{
    for (const char* mode : { "play_on", "free_kick_l" }) {
        SCOPED_TRACE(mode);
        scene(SELF, 48.0, mode);
        mate(9, RECEIVER);
        update();
        ASSERT_EQ(1u, crosses().size());

        // The planner's root state, built from the current world.
        const PredictState root(world());
        std::vector<ActionStatePair> result;
        // An empty path means the cross would be the first action of the chain.
        ActGen_Cross().generate(&result, root, world(), {});
        ASSERT_EQ(1u, result.size());
        EXPECT_EQ(crosses().front().get(), &result.front().action());
        EXPECT_EQ(9, result.front().state().ballHolderUnum());
        // The predicted state spends the cross's duration less 3 cycles, but never less than 1: a
        // 5-step cross gives 2, and a 3-step cross gives 1.
        EXPECT_EQ(static_cast<unsigned long>(
                      std::max(crosses().front()->durationStep() - 3, 1)),
                  result.front().state().spendTime());

        std::vector<ActionStatePair> after_one;
        // With the first result passed as the path, no cross is offered after another action.
        ActGen_Cross().generate(&after_one, result.front().state(), world(), result);
        EXPECT_TRUE(after_one.empty());
    }
}

}  // namespace
