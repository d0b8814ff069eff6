// Short dribbles and self passes on hand-built fields: the directions tried, the targets an
// opponent refuses, the play modes and the once-per-game-time list.

#include <src/chain_action/actgen_self_pass.h>
#include <src/chain_action/actgen_short_dribble.h>
#include <src/chain_action/dribble.h>
#include <src/chain_action/predict_state.h>
#include <src/chain_action/self_pass_generator.h>
#include <src/chain_action/short_dribble_generator.h>

#include "support/action_test_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using vorn::Vector2D;
using vorn_test::PlayerState;
using vorn_test::SelfState;

class DribbleGeneratorsTest : public vorn_test::ActionTestFixture {
protected:
    /// The agent at pos facing body with the ball at rest 0.5 m in front: kickable.
    void kickerScene(const Vector2D& pos = Vector2D(0.0, 0.0), const double body = 0.0)
    {
        SelfState self;
        self.pos = pos;
        self.body = body;
        setSelf(self);
        setBall(pos + Vector2D::from_polar(0.5, body));
    }

    void opponent(const Vector2D& pos, const double body = 180.0, const int pos_count = 0)
    {
        PlayerState p;
        p.unum = 4;
        p.pos = pos;
        p.body = body;
        p.pos_count = pos_count;
        addOpponent(p);
    }

    const std::vector<CooperativeAction::Ptr>& dribbles()
    {
        return ShortDribbleGenerator::instance().courses(world());
    }

    const std::vector<CooperativeAction::Ptr>& selfPasses()
    {
        return SelfPassGenerator::instance().courses(world());
    }

    /// The actions whose target lies within max_deg of dir as seen from the agent.
    static int countToward(const std::vector<CooperativeAction::Ptr>& list, const Vector2D& from,
                           const double dir, const double max_deg)
    {
        int n = 0;
        for (const CooperativeAction::Ptr& a : list) {
            if (((a->targetPoint() - from).th() - dir).abs() <= max_deg) ++n;
        }
        return n;
    }
};

TEST_F(DribbleGeneratorsTest, ShortDribblesOnAnOpenField)
{
    kickerScene();
    update();
    const std::vector<CooperativeAction::Ptr>& list = dribbles();
    ASSERT_FALSE(list.empty());
    for (const CooperativeAction::Ptr& a : list) {
        SCOPED_TRACE(a->targetPoint());
        EXPECT_EQ(a->category(), CooperativeAction::DRIBBLE);
        EXPECT_STREQ(a->description(), "shortDribble");
        EXPECT_EQ(a->playerUnum(), 7);
        EXPECT_EQ(a->targetPlayerUnum(), 7);
        EXPECT_EQ(a->kickCount(), 1);
        EXPECT_LE(a->turnCount(), 2);
        EXPECT_GE(a->dashCount(), 2);
        EXPECT_LE(a->dashCount(), 4);
        EXPECT_EQ(a->durationStep(), 1 + a->turnCount() + a->dashCount());
        EXPECT_LE(a->firstBallSpeed(), 2.7);
        // Short of x = 16 only directions within 100 degrees of +x are tried.
        EXPECT_LE(a->targetPoint().th().abs(), 100.0 + 1e-6);
    }
    // Straight ahead needs no turn: 2, 3 and 4 dashes all fit.
    EXPECT_EQ(countToward(list, Vector2D(0.0, 0.0), 0.0, 1.0), 3);
    for (const CooperativeAction::Ptr& a : list) {
        if (a->targetPoint().th().abs() < 1.0) {
            EXPECT_EQ(a->turnCount(), 0);
        }
    }
}

TEST_F(DribbleGeneratorsTest, ShortDribblesOfAnExhaustedPlayer)
{
    // The dashes keep 300 above the recovery threshold (0.3 x 8000 = 2400): below that the
    // dribble stays on the spot, spent capacity or not; just above it the dashes are weak.
    setServerParams("(stamina_max 8000) (stamina_capacity 130600) (extra_stamina 50)");
    struct Case {
        const char* name;
        double stamina;
        double capacity;
        double min_reach;  //!< least distance of the 4-dash trap point from the player
        double max_reach;
    };
    for (const Case& c : {
             Case{ "fresh", 8000.0, 100000.0, 3.0, 6.0 },
             Case{ "just over the reserve", 2750.0, 100000.0, 1.5, 3.0 },
             Case{ "under the reserve, capacity left", 2000.0, 5000.0, 0.0, 1.0 },
             Case{ "stamina and capacity spent", 0.0, 0.0, 0.0, 1.0 },
         }) {
        SCOPED_TRACE(c.name);
        SelfState self;
        self.stamina = c.stamina;
        self.capacity = c.capacity;
        setSelf(self);
        setBall(Vector2D(0.5, 0.0));
        update();
        const CooperativeAction::Ptr* straight = nullptr;
        for (const CooperativeAction::Ptr& a : dribbles()) {
            if (a->targetPoint().th().abs() < 1.0 && a->dashCount() == 4) straight = &a;
        }
        ASSERT_NE(nullptr, straight);
        const double reach = (*straight)->targetPoint().r();
        EXPECT_GE(reach, c.min_reach);
        EXPECT_LE(reach, c.max_reach);
    }
}

TEST_F(DribbleGeneratorsTest, ShortDribbleDirectionsNearOurGoal)
{
    // In front of our goal only forward dribbles (within 45 degrees, before the pull-back of
    // at most 10 degrees).
    kickerScene(Vector2D(-45.0, 0.0));
    update();
    ASSERT_FALSE(dribbles().empty());
    for (const CooperativeAction::Ptr& a : dribbles()) {
        EXPECT_LE((a->targetPoint() - Vector2D(-45.0, 0.0)).th().abs(), 45.0 + 1e-6);
    }
    // Beyond x = 16 backward dribbles are tried too.
    kickerScene(Vector2D(20.0, 0.0));
    update();
    EXPECT_GT(countToward(dribbles(), Vector2D(20.0, 0.0), 180.0, 80.0), 0);
}

TEST_F(DribbleGeneratorsTest, ShortDribblesAnOpponentRefuses)
{
    struct Case {
        const char* what;
        Vector2D opponent;
        int pos_count;
        int straight;  //!< dribbles straight ahead that survive
    } const cases[] = {
        { "opponent 3 m ahead", Vector2D(3.0, 0.0), 0, 0 },
        { "opponent on the longest trap point", Vector2D(3.9, 0.0), 0, 0 },
        // More than 4 m behind the ball: never counted, however old its position.
        { "opponent 4.1 m behind the ball, seen 4 cycles ago", Vector2D(-3.6, 0.0), 4, 3 },
        { "opponent 25 m ahead", Vector2D(25.0, 0.0), 0, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kickerScene();
        opponent(c.opponent, 180.0, c.pos_count);
        update();
        EXPECT_EQ(countToward(dribbles(), Vector2D(0.0, 0.0), 0.0, 1.0), c.straight);
    }
}

TEST_F(DribbleGeneratorsTest, ShortDribblesOnlyInPlayAndWithTheBall)
{
    kickerScene();
    setPlayMode("free_kick_l");
    update();
    EXPECT_TRUE(dribbles().empty());

    SelfState self;
    setSelf(self);
    setBall(Vector2D(3.0, 0.0));
    update();
    EXPECT_TRUE(dribbles().empty());
}

TEST_F(DribbleGeneratorsTest, QueuedDribbleJoinsOnlyTheListOfItsOwnTime)
{
    auto queued = std::make_shared<vorn::Dribble>(7, Vector2D(5.0, 0.0), 0.5, 0, 0, 3,
                                                  "queuedDribble");
    // Handed in before the cycle's list: it is listed, even without the ball.
    SelfState self;
    setSelf(self);
    setBall(Vector2D(3.0, 0.0));
    update();
    ShortDribbleGenerator::instance().setQueuedAction(world(), queued);
    ASSERT_EQ(dribbles().size(), 1u);
    EXPECT_EQ(dribbles().front().get(), queued.get());

    // Handed in after the list was built: not in this cycle's list, and gone next cycle.
    kickerScene();
    update();
    const size_t size = dribbles().size();
    ShortDribbleGenerator::instance().setQueuedAction(world(), queued);
    EXPECT_EQ(dribbles().size(), size);
    kickerScene();
    update();
    for (const CooperativeAction::Ptr& a : dribbles()) {
        EXPECT_NE(a.get(), queued.get());
    }
}

TEST_F(DribbleGeneratorsTest, ShortDribblesBuiltOncePerUpdate)
{
    kickerScene();
    update();
    const std::vector<CooperativeAction::Ptr> first = dribbles();
    const int count = ShortDribbleGenerator::instance().totalCount();
    ASSERT_FALSE(first.empty());
    // Asked again before an update: the same list.
    EXPECT_EQ(dribbles().front().get(), first.front().get());
    EXPECT_EQ(ShortDribbleGenerator::instance().totalCount(), count);
    // An opponent on the ball after an update of the same game time: built anew.
    opponent(Vector2D(2.0, 0.0));
    update();
    EXPECT_NE(dribbles().size(), first.size());
}

TEST_F(DribbleGeneratorsTest, SelfPassesOnAnOpenField)
{
    kickerScene();
    update();
    const std::vector<CooperativeAction::Ptr>& list = selfPasses();
    ASSERT_FALSE(list.empty());
    for (const CooperativeAction::Ptr& a : list) {
        SCOPED_TRACE(a->targetPoint());
        EXPECT_STREQ(a->description(), "SelfPass");
        EXPECT_EQ(a->category(), CooperativeAction::DRIBBLE);
        EXPECT_EQ(a->targetPlayerUnum(), 7);
        EXPECT_EQ(a->kickCount(), 1);
        EXPECT_LE(a->turnCount(), 1);
        // The ball at x = 0.5 allows at most 13 dashes.
        EXPECT_GE(a->dashCount(), 5);
        EXPECT_LE(a->dashCount(), 13);
        // Short of x = 41 only runs within 85 degrees of +x.
        EXPECT_LE(a->targetPoint().th().abs(), 85.0 + 1e-6);
    }
    // The straight run: no turn, dash counts 13, 11, 9, 8, 7, 6 and 5, each a new candidate.
    int straight = 0;
    for (const CooperativeAction::Ptr& a : list) {
        if (a->targetPoint().absY() < 1e-9) {
            ++straight;
            EXPECT_EQ(a->turnCount(), 0);
        }
    }
    EXPECT_EQ(straight, 7);
}

TEST_F(DribbleGeneratorsTest, SelfPassesNearOurGoalAndAgainstOpponents)
{
    // With the ball below x = -20 the run has at most 6 dashes; within 18 m of our goal
    // nothing is proposed.
    kickerScene(Vector2D(-30.0, 0.0));
    update();
    ASSERT_FALSE(selfPasses().empty());
    for (const CooperativeAction::Ptr& a : selfPasses()) {
        EXPECT_GE(a->dashCount(), 5);
        EXPECT_LE(a->dashCount(), 6);
        EXPECT_GE(a->targetPoint().dist(Vector2D(-52.5, 0.0)), 18.0);
    }

    struct Case {
        const char* what;
        Vector2D opponent;
        bool straight;
    } const cases[] = {
        { "opponent 8 m ahead", Vector2D(8.0, 0.0), false },
        { "opponent 5 m behind", Vector2D(-5.0, 0.0), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kickerScene();
        opponent(c.opponent);
        update();
        int straight = 0;
        for (const CooperativeAction::Ptr& a : selfPasses()) {
            if (a->targetPoint().absY() < 1e-9) ++straight;
        }
        EXPECT_EQ(straight > 0, c.straight) << straight;
    }
}

TEST_F(DribbleGeneratorsTest, SelfPassesOnlyInPlayOncePerUpdate)
{
    kickerScene();
    setPlayMode("kick_in_l");
    update();
    EXPECT_TRUE(selfPasses().empty());

    kickerScene();
    setPlayMode("play_on");
    update();
    const std::vector<CooperativeAction::Ptr> first = selfPasses();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(selfPasses().front().get(), first.front().get());
    opponent(Vector2D(8.0, 0.0));
    update();
    EXPECT_NE(selfPasses().size(), first.size());
}

TEST_F(DribbleGeneratorsTest, AdaptersOfferDribblesInPlayOnly)
{
    kickerScene();
    update();
    const PredictState root(world());
    std::vector<ActionStatePair> result;
    ActGen_ShortDribble().generate(&result, root, world(), {});
    ASSERT_EQ(result.size(), dribbles().size());
    EXPECT_EQ(result.front().state().spendTime(),
              static_cast<unsigned long>(dribbles().front()->durationStep() + 3));
    result.clear();
    ActGen_SelfPass().generate(&result, root, world(), {});
    ASSERT_EQ(result.size(), selfPasses().size());
    EXPECT_EQ(result.front().state().spendTime(),
              static_cast<unsigned long>(selfPasses().front()->durationStep()));
    EXPECT_EQ(result.front().state().ball().pos(), selfPasses().front()->targetPoint());
}

}  // namespace
