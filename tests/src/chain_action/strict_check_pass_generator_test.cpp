// Strictly checked passes on hand-built fields: who passes, who may receive, which targets
// survive the opponents, and the once-per-game-time list.

#include <src/chain_action/actgen_strict_check_pass.h>
#include <src/chain_action/predict_state.h>
#include <src/chain_action/strict_check_pass_generator.h>

#include "support/action_test_fixture.h"
#include "support/world_model_access.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using vorn::Vector2D;
using vorn_test::PlayerState;
using vorn_test::SelfState;

class StrictCheckPassGeneratorTest : public vorn_test::ActionTestFixture {
protected:
    /// The agent at self_pos facing +x with the ball at rest 0.5 m in front: kickable. Their
    /// goalie and a far defender keep the offside line at x = 40.
    void kickerScene(const Vector2D& self_pos = Vector2D(0.0, 0.0))
    {
        SelfState self;
        self.pos = self_pos;
        setSelf(self);
        setBall(self_pos + Vector2D(0.5, 0.0));
        PlayerState goalie = player(1, Vector2D(50.0, 0.0));
        goalie.goalie = true;
        addOpponent(goalie);
        addOpponent(player(2, Vector2D(40.0, 33.0)));
    }

    PlayerState player(const int unum, const Vector2D& pos)
    {
        PlayerState p;
        p.unum = unum;
        p.pos = pos;
        return p;
    }

    const std::vector<CooperativeAction::Ptr>& passes()
    {
        return StrictCheckPassGenerator::instance().courses(world());
    }

    /// The passes of the given kind ("strictDirect", ...) to receiver.
    std::vector<CooperativeAction::Ptr> passesTo(const int receiver, const char* kind)
    {
        std::vector<CooperativeAction::Ptr> result;
        for (const CooperativeAction::Ptr& p : passes()) {
            if (p->targetPlayerUnum() == receiver && std::strcmp(p->description(), kind) == 0) {
                result.push_back(p);
            }
        }
        return result;
    }
};

TEST_F(StrictCheckPassGeneratorTest, DirectPassToAFreeTeammateAndRefusedWhenAnOpponentCutsIt)
{
    struct Case {
        const char* what;
        bool with_opponent;
        Vector2D opponent;
        bool direct;
    } const cases[] = {
        { "nobody else", false, Vector2D(), true },
        { "opponent on the line", true, Vector2D(8.0, 0.5), false },
        { "opponent beside the receiver", true, Vector2D(16.5, 1.0), false },
        { "opponent far behind the passer", true, Vector2D(-20.0, 0.0), true },
        { "opponent far aside", true, Vector2D(5.0, 25.0), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kickerScene();
        addTeammate(player(9, Vector2D(15.0, 0.0)));
        if (c.with_opponent) {
            addOpponent(player(4, c.opponent));
        }
        update();

        const std::vector<CooperativeAction::Ptr> direct = passesTo(9, "strictDirect");
        if (!c.direct) {
            EXPECT_TRUE(direct.empty());
            continue;
        }
        ASSERT_EQ(direct.size(), 1u);
        const CooperativeAction& pass = *direct.front();
        EXPECT_EQ(pass.category(), CooperativeAction::PASS);
        EXPECT_EQ(pass.playerUnum(), 7);
        EXPECT_EQ(pass.targetPoint(), Vector2D(15.0, 0.0));  // a teammate at rest stays
        EXPECT_GE(pass.kickCount(), 1);
        // The ball covers 14.5 m in duration - kicks + 1 ... duration - kicks cycles.
        const int step = pass.durationStep() - pass.kickCount();
        EXPECT_GE(step, 3);
        EXPECT_LE(pass.firstBallSpeed(), 2.7 + 1e-9);
        double travelled = 0.0, speed = pass.firstBallSpeed();
        for (int i = 0; i < step; ++i) {
            travelled += speed;
            speed *= 0.94;
        }
        EXPECT_NEAR(travelled, 14.5, 1e-6);
        // It must still arrive faster than a receiver can run, and slow enough to trap.
        EXPECT_GE(speed, 1.0);
        EXPECT_LE(speed, 2.7 * 0.94 * 0.94 * 0.94 + 1e-9);
    }
}

TEST_F(StrictCheckPassGeneratorTest, TeammatesThatNeverReceive)
{
    struct Case {
        const char* what;
        PlayerState mate;
        bool receives;
    };
    std::vector<Case> cases;
    cases.push_back({ "seen now", player(9, Vector2D(10.0, 8.0)), true });
    {
        PlayerState p = player(9, Vector2D(10.0, 8.0));
        p.pos_count = 11;
        cases.push_back({ "position 11 cycles old", p, false });
        p.pos_count = 10;
        cases.push_back({ "position 10 cycles old", p, true });
    }
    {
        PlayerState p = player(9, Vector2D(10.0, 8.0));
        p.tackling = true;
        cases.push_back({ "tackling", p, false });
    }
    cases.push_back({ "unknown number", player(-1, Vector2D(10.0, 8.0)), false });
    {
        PlayerState p = player(1, Vector2D(-25.0, 0.0));
        p.goalie = true;
        cases.push_back({ "goalie near our area", p, false });
    }
    cases.push_back({ "farther than 40 m", player(9, Vector2D(-41.0, 0.0)), false });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kickerScene();
        addTeammate(c.mate);
        update();
        int to_mate = 0;
        for (const CooperativeAction::Ptr& p : passes()) {
            if (p->targetPlayerUnum() != 7) ++to_mate;
        }
        EXPECT_EQ(StrictCheckPassGenerator::instance().passer(), &world().self());
        EXPECT_EQ(to_mate > 0, c.receives) << to_mate << " passes";
    }
}

TEST_F(StrictCheckPassGeneratorTest, ATeammateBeyondTheOffsideLineNeverReceives)
{
    setSelf(SelfState());
    setBall(Vector2D(0.5, 0.0));
    PlayerState goalie = player(1, Vector2D(50.0, 0.0));
    goalie.goalie = true;
    addOpponent(goalie);
    addOpponent(player(3, Vector2D(20.0, 10.0)));
    addTeammate(player(9, Vector2D(25.0, -10.0)));
    addTeammate(player(10, Vector2D(15.0, -10.0)));
    update();
    ASSERT_LT(world().offsideLineX(), 25.0);
    ASSERT_GT(world().offsideLineX(), 15.0);

    bool to_ten = false;
    for (const CooperativeAction::Ptr& p : passes()) {
        EXPECT_NE(p->targetPlayerUnum(), 9);
        to_ten = to_ten || p->targetPlayerUnum() == 10;
    }
    EXPECT_TRUE(to_ten);
}

TEST_F(StrictCheckPassGeneratorTest, LeadingAndThroughPassesGoAheadOfTheReceiver)
{
    kickerScene(Vector2D(5.0, 0.0));
    addTeammate(player(9, Vector2D(18.0, 10.0)));
    update();

    const std::vector<CooperativeAction::Ptr> lead = passesTo(9, "strictLead");
    const std::vector<CooperativeAction::Ptr> through = passesTo(9, "strictThrough");
    ASSERT_FALSE(lead.empty());
    ASSERT_FALSE(through.empty());
    for (const CooperativeAction::Ptr& p : lead) {
        const double d = p->targetPoint().dist(Vector2D(18.0, 10.0));
        EXPECT_GT(d, 1.0);
        EXPECT_LT(d, 4.4 + 1e-9);
    }
    // Through passes: 6 to 30 m on directions within 40 degrees of their goal, at or beyond
    // the least receive x (here max(10, 5.5 + 10) = 15.5).
    for (const CooperativeAction::Ptr& p : through) {
        const Vector2D move = p->targetPoint() - Vector2D(18.0, 10.0);
        EXPECT_GE(move.r(), 6.0 - 1e-9);
        EXPECT_LE(move.r(), 30.0 + 1e-9);
        EXPECT_LE(move.th().abs(), 40.0 + 1e-9);
        EXPECT_GE(p->targetPoint().x, 15.5);
        EXPECT_LE(p->targetPoint().x, 52.5 - 1.5);
        EXPECT_LE(p->targetPoint().absY(), 34.0 - 1.5);
    }
    EXPECT_EQ(StrictCheckPassGenerator::instance().leadingSize(), static_cast<int>(lead.size()));
    EXPECT_EQ(StrictCheckPassGenerator::instance().throughSize(),
              static_cast<int>(through.size()));
}

TEST_F(StrictCheckPassGeneratorTest, AReceiverAtNoFiniteDistanceGetsNoPass)
{
    // A velocity of -1e308 puts the receiver's final point beyond the largest double: the
    // distance from the pass line to him is not a number, which once went into a cycle count
    // unchecked. He gets no pass; a sane teammate still gets leading passes.
    kickerScene(Vector2D(5.0, 0.0));
    PlayerState mangled = player(9, Vector2D(18.0, 10.0));
    mangled.vel = Vector2D(-1.0e308, 0.0);
    addTeammate(mangled);
    addTeammate(player(10, Vector2D(18.0, -10.0)));
    update();

    for (const char* kind : { "strictDirect", "strictLead", "strictThrough" }) {
        EXPECT_TRUE(passesTo(9, kind).empty()) << kind;
    }
    EXPECT_FALSE(passesTo(10, "strictLead").empty());
}

TEST_F(StrictCheckPassGeneratorTest, ThroughPassesStopWhereAnOpponentGetsThereFirst)
{
    kickerScene(Vector2D(5.0, 0.0));
    addTeammate(player(9, Vector2D(18.0, 10.0)));
    update();
    const size_t free_count = passesTo(9, "strictThrough").size();

    kickerScene(Vector2D(5.0, 0.0));
    addTeammate(player(9, Vector2D(18.0, 10.0)));
    addOpponent(player(3, Vector2D(30.0, 12.0)));
    update();
    const std::vector<CooperativeAction::Ptr> through = passesTo(9, "strictThrough");
    EXPECT_LT(through.size(), free_count);
    for (const CooperativeAction::Ptr& p : through) {
        EXPECT_GT(p->targetPoint().dist(Vector2D(30.0, 12.0)), 3.0);
    }
}

TEST_F(StrictCheckPassGeneratorTest, ATeammatePasserPassesOnlyToTheAgent)
{
    SelfState self;
    self.pos = Vector2D(10.0, 10.0);
    setSelf(self);
    setBall(Vector2D(0.5, 0.0));
    addTeammate(player(9, Vector2D(0.0, 0.0)));
    addTeammate(player(10, Vector2D(10.0, -10.0)));
    update();

    const StrictCheckPassGenerator& gen = StrictCheckPassGenerator::instance();
    ASSERT_FALSE(passes().empty());
    ASSERT_NE(gen.passer(), nullptr);
    EXPECT_EQ(gen.passer()->unum(), 9);
    for (const CooperativeAction::Ptr& p : passes()) {
        EXPECT_EQ(p->playerUnum(), 9);
        EXPECT_EQ(p->targetPlayerUnum(), 7);
    }
}

TEST_F(StrictCheckPassGeneratorTest, NoPasserNoPasses)
{
    struct Case {
        const char* what;
        Vector2D ball, mate, opponent;
    } const cases[] = {
        // An opponent stands on the ball while we are far.
        { "opponent ball", Vector2D(20.0, 0.0), Vector2D(-10.0, 10.0), Vector2D(20.3, 0.0) },
        // The teammate holds the ball 31 m from the agent.
        { "passer too far", Vector2D(31.0, 0.5), Vector2D(31.0, 0.0), Vector2D(-40.0, 30.0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setSelf(SelfState());
        setBall(c.ball);
        addTeammate(player(9, c.mate));
        addOpponent(player(4, c.opponent));
        update();
        EXPECT_TRUE(passes().empty());
        EXPECT_EQ(StrictCheckPassGenerator::instance().passer(), nullptr);
    }
}

TEST_F(StrictCheckPassGeneratorTest, BuiltOncePerUpdateAndSortedTowardsTheirGoal)
{
    kickerScene();
    addTeammate(player(9, Vector2D(12.0, 6.0)));
    addTeammate(player(10, Vector2D(8.0, -12.0)));
    update();

    const std::vector<CooperativeAction::Ptr> first = passes();
    ASSERT_GT(first.size(), 2u);
    for (size_t i = 1; i < first.size(); ++i) {
        EXPECT_LE(first[i - 1]->targetPoint().dist2(Vector2D(52.5, 0.0)),
                  first[i]->targetPoint().dist2(Vector2D(52.5, 0.0)));
    }
    // Indices follow creation, so they are distinct and not in list order.
    std::vector<int> indices;
    for (const CooperativeAction::Ptr& p : first) indices.push_back(p->index());
    std::vector<int> sorted = indices;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());

    // Asked again before an update: the same list.
    const std::vector<CooperativeAction::Ptr>& again = passes();
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(again[i].get(), first[i].get());
    }

    // An opponent in the way appears within the same game time: the update builds anew.
    addOpponent(player(4, Vector2D(6.0, 3.0)));
    update();
    EXPECT_NE(passes().size(), first.size());

    // The next cycle builds anew.
    kickerScene();
    addTeammate(player(9, Vector2D(12.0, 6.0)));
    addTeammate(player(10, Vector2D(8.0, -12.0)));
    addOpponent(player(4, Vector2D(6.0, 3.0)));
    update();
    EXPECT_NE(passes().size(), first.size());
}

TEST_F(StrictCheckPassGeneratorTest, NoPassesWhileTheClockStands)
{
    kickerScene();
    addTeammate(player(9, Vector2D(12.0, 6.0)));
    update();
    ASSERT_FALSE(passes().empty());
    // The same cycle with the clock stopped is another game time: built anew, and empty.
    vorn::WorldModelTestAccess::setTime(const_cast<vorn::WorldModel&>(world()),
                                        vorn::GameTime(now().cycle(), 1));
    EXPECT_TRUE(passes().empty());
}

TEST_F(StrictCheckPassGeneratorTest, PenaltyShootOutAndGoalKickArea)
{
    kickerScene();
    addTeammate(player(9, Vector2D(12.0, 6.0)));
    setPlayMode("penalty_taken_l");
    update();
    EXPECT_TRUE(passes().empty());

    // Goal kick from our goal area: a receiver inside our penalty area (1 m margin) gets no
    // direct pass, one outside does.
    kickerScene(Vector2D(-48.0, -5.0));
    addTeammate(player(9, Vector2D(-40.0, 12.0)));
    addTeammate(player(10, Vector2D(-30.0, 10.0)));
    setPlayMode("goal_kick_l");
    update();
    EXPECT_TRUE(passesTo(9, "strictDirect").empty());
    EXPECT_EQ(passesTo(10, "strictDirect").size(), 1u);
    for (const CooperativeAction::Ptr& p : passes()) {
        const bool in_area = p->targetPoint().x < -36.0 + 1.0 && p->targetPoint().absY() < 21.16;
        EXPECT_FALSE(in_area) << p->description() << " to " << p->targetPoint();
    }
}

TEST_F(StrictCheckPassGeneratorTest, AdapterOffersTheCachedPassesWithTheReceiverHolding)
{
    kickerScene();
    addTeammate(player(9, Vector2D(12.0, 6.0)));
    update();
    const PredictState root(world());
    std::vector<ActionStatePair> result;
    ActGen_StrictCheckPass().generate(&result, root, world(), {});
    const std::vector<CooperativeAction::Ptr>& list = passes();
    ASSERT_EQ(result.size(), list.size());
    ASSERT_FALSE(result.empty());
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(&result[i].action(), list[i].get());
        EXPECT_EQ(result[i].state().ballHolderUnum(), 9);
        EXPECT_EQ(result[i].state().spendTime(),
                  static_cast<unsigned long>(list[i]->durationStep()));
    }
}

}  // namespace

TEST_F(StrictCheckPassGeneratorTest, AnOpponentBesideTheLineCutsItOnlyWhenItNeedsNoTurn)
{
    // An opponent 3 m beside a direct pass gets to the ball first only without a turn: its
    // body towards the ball's path, or its back when near enough to dash backwards. Sideways,
    // or facing the passer, its turn makes it late. A body unseen for two cycles counts as
    // facing any way.
    struct Case {
        double body;
        int body_count;
        bool cut;
    } const cases[] = {
        { -90.0, 0, true },  { -45.0, 0, true }, { 0.0, 0, false },   { 45.0, 0, false },
        { 90.0, 0, true },   { 135.0, 0, true }, { 180.0, 0, false }, { 0.0, 2, true },
        { 180.0, 2, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "body " << c.body << ", seen " << c.body_count
                                        << " cycles ago");
        kickerScene();
        addTeammate(player(9, Vector2D(15.0, 0.0)));
        PlayerState opponent = player(4, Vector2D(8.0, 3.0));
        opponent.body = c.body;
        opponent.body_count = c.body_count;
        addOpponent(opponent);
        update();
        EXPECT_EQ(passesTo(9, "strictDirect").empty(), c.cut);
    }
}
