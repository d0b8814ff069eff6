/*
 * Checks, through the CooperativeAction base alone, that each concrete action kind reports the
 * category, players, target, step counts, first ball speed and final flag its constructor was
 * given. It also checks that DistCompare orders actions by how far their target lies from a fixed
 * point. The first test is table-driven: each KindCase row pairs a built action with its expected
 * values, and SCOPED_TRACE names the row in any failure.
 */
#include <src/chain_action/clear_ball.h>
#include <src/chain_action/cooperative_action.h>
#include <src/chain_action/dribble.h>
#include <src/chain_action/hold_ball.h>
#include <src/chain_action/pass.h>
#include <src/chain_action/shoot.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using vorn::Vector2D;

namespace {

// One table row. The action is held as a shared_ptr to the base, so the loop reads every value
// through the base accessors; kicks, turns and dashes are the expected command counts.
struct KindCase {
    const char* name;
    std::shared_ptr<CooperativeAction> action;
    CooperativeAction::ActionCategory category;
    int target_player;
    int duration;
    int kicks, turns, dashes;
    double speed;
    bool final_action;
};

TEST(CooperativeAction, EachKindSetsItsFieldsFromItsConstructor)
{
    const Vector2D p(10.0, -5.0);
    // Every row uses acting player 4 and target p, and kinds other than pass name the acting
    // player as their target. The hold row expects one step, one kick and a zero first speed.
    // Shoot and clear are final actions without taking a flag argument, while each pass takes its
    // flag from its constructor.
    const std::vector<KindCase> cases = {
        { "pass", std::make_shared<vorn::Pass>(4, 9, p, 2.3, 12, 2, false, "strictDirect"),
          CooperativeAction::PASS, 9, 12, 2, 0, 0, 2.3, false },
        { "final pass", std::make_shared<vorn::Pass>(4, 9, p, 2.3, 12, 3, true, "cross"),
          CooperativeAction::PASS, 9, 12, 3, 0, 0, 2.3, true },
        // The dribble's duration is the sum of its commands.
        { "dribble", std::make_shared<vorn::Dribble>(4, p, 0.8, 1, 2, 3, "shortDribble"),
          CooperativeAction::DRIBBLE, 4, 6, 1, 2, 3, 0.8, false },
        { "shoot", std::make_shared<vorn::Shoot>(4, p, 2.7, 8, 1, "shoot"),
          CooperativeAction::SHOOT, 4, 8, 1, 0, 0, 2.7, true },
        { "hold", std::make_shared<vorn::HoldBall>(4, p, 1, "defaultHold"),
          CooperativeAction::HOLD, 4, 1, 1, 0, 0, 0.0, false },
        { "clear", std::make_shared<vorn::ClearBall>(4, p, 2.7, 15, 2, "clearN"),
          CooperativeAction::CLEAR, 4, 15, 2, 0, 0, 2.7, true },
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CooperativeAction& a = *c.action;
        EXPECT_EQ(a.category(), c.category);
        EXPECT_EQ(a.playerUnum(), 4);
        EXPECT_EQ(a.targetPlayerUnum(), c.target_player);
        EXPECT_EQ(a.targetPoint(), p);
        EXPECT_EQ(a.durationStep(), c.duration);
        EXPECT_EQ(a.kickCount(), c.kicks);
        EXPECT_EQ(a.turnCount(), c.turns);
        EXPECT_EQ(a.dashCount(), c.dashes);
        EXPECT_DOUBLE_EQ(a.firstBallSpeed(), c.speed);
        EXPECT_EQ(a.isFinalAction(), c.final_action);
        // Nothing but the dribble executors sets the first commands; the index is the
        // generator's to give.
        EXPECT_EQ(a.index(), -1);
        EXPECT_DOUBLE_EQ(a.firstDashPower(), 0.0);
        EXPECT_DOUBLE_EQ(a.firstTurnMoment(), 0.0);
        EXPECT_DOUBLE_EQ(a.firstDashAngle().degree(), 0.0);
    }
}

TEST(CooperativeAction, DistCompareSortsByDistanceFromThePoint)
{
    std::vector<CooperativeAction::ConstPtr> actions = {
        std::make_shared<vorn::HoldBall>(1, Vector2D(10.0, 0.0), 1, "far"),
        std::make_shared<vorn::HoldBall>(1, Vector2D(0.0, 2.0), 1, "near"),
        std::make_shared<vorn::HoldBall>(1, Vector2D(-5.0, 0.0), 1, "middle"),
    };
    // The targets lie 10, 2 and 5 from the origin, so the sort must give near, middle, far.
    std::sort(actions.begin(), actions.end(), CooperativeAction::DistCompare(Vector2D(0.0, 0.0)));
    EXPECT_STREQ(actions[0]->description(), "near");
    EXPECT_STREQ(actions[1]->description(), "middle");
    EXPECT_STREQ(actions[2]->description(), "far");

    // Equal distances are not ordered either way.
    const CooperativeAction::DistCompare cmp(Vector2D(0.0, 0.0));
    // Both targets are 5 from the origin, (3, 4) by Pythagoras. A nullptr description is passed
    // because only the comparator reads these two actions.
    const auto a = std::make_shared<vorn::HoldBall>(1, Vector2D(3.0, 4.0), 1, nullptr);
    const auto b = std::make_shared<vorn::HoldBall>(1, Vector2D(-5.0, 0.0), 1, nullptr);
    EXPECT_FALSE(cmp(a, b));
    EXPECT_FALSE(cmp(b, a));
}

}  // namespace
