/*
 * Checks PredictState, the planner's view of one field state, first as a root built from a
 * PlannerScene world and then as children built from a parent. A child is made with added spend
 * time, optionally a new ball position, and optionally a new ball holder. The tests cover how the
 * root picks the ball holder, the fixed eleven teammate slots and the error on a bad number, which
 * snapshots a child shares with its parent, how the defense and offside lines move with the
 * predicted ball, and how getPlayerCont orders our players before the world's others.
 */
#include <src/chain_action/predict_state.h>

#include "src/chain_action/planner_scene.h"
#include "support/stream_capture.h"

#include <vorn/player/opponent_or_unknown_player_predicate.h>
#include <vorn/player/player_predicate.h>

#include <gtest/gtest.h>

#include <iostream>

using vorn::Vector2D;
using vorn_test::PlannerScene;

namespace {

// Accepts every player, so the container shows the full count and order with nothing filtered out.
class AnyPlayer : public vorn::PlayerPredicate {
public:
    bool operator()(const vorn::AbstractPlayerObject&) const override { return true; }
    vorn::PlayerPredicate* clone() const override { return new AnyPlayer; }
};

// One field for the holder test: teammate 5's position, how many cycles ago it was seen, its
// goalie flag, and the number that should hold the ball.
struct HolderCase {
    const char* name;
    Vector2D mate_pos;
    int mate_count;
    bool goalie;
    int expected_holder;
};

// Teammate (4, 1) is about 1.41 m from the ball and wins. Teammate (3, 3) is exactly 3 m away, the
// same as the agent, and the tie goes to agent 7. A position 9 cycles old no longer counts, while
// one 8 cycles old still does. The goalie flag does not exclude our own goalie.
TEST(PredictState, BallHolderOfTheCurrentField)
{
    // Agent 7 at (0, 0), ball at (3, 0): the agent is 3 m from the ball.
    const std::vector<HolderCase> cases = {
        { "teammate nearer", Vector2D(4.0, 1.0), 0, false, 5 },
        { "teammate as near (tie)", Vector2D(3.0, 3.0), 0, false, 7 },
        { "teammate nearer but not seen for 9 cycles", Vector2D(3.5, 0.0), 9, false, 7 },
        { "teammate nearer, seen 8 cycles ago", Vector2D(3.5, 0.0), 8, false, 5 },
        { "our goalie nearer", Vector2D(4.0, 0.0), 2, true, 5 },
        { "teammate farther", Vector2D(10.0, 0.0), 0, false, 7 },
    };
    for (const HolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own scene because build() must run once after the last player is
        // placed.
        PlannerScene scene(7, Vector2D(0.0, 0.0), Vector2D(3.0, 0.0));
        scene.add(vorn::LEFT, 5, c.mate_pos, c.mate_count, c.goalie);
        scene.build();
        const PredictState state(scene.wm);
        EXPECT_EQ(state.ballHolderUnum(), c.expected_holder);
        ASSERT_NE(state.ballHolder(), nullptr);
        // The number and the pointer must name the same player.
        EXPECT_EQ(state.ballHolder()->unum(), c.expected_holder);
    }
}

TEST(PredictState, CurrentFieldHoldsElevenEntriesAndUnknownTeammatesAreEmpty)
{
    PlannerScene scene(7, Vector2D(-10.0, 5.0), Vector2D(-9.0, 5.0));
    scene.add(vorn::LEFT, 2, Vector2D(-30.0, 0.0));
    scene.build();
    const PredictState state(scene.wm);

    // There is one slot per shirt number, and the slot for unum sits at index unum - 1.
    ASSERT_EQ(state.ourPlayers().size(), 11u);
    EXPECT_EQ(state.spendTime(), 0u);
    EXPECT_EQ(state.selfUnum(), 7);
    EXPECT_EQ(state.ball().pos(), Vector2D(-9.0, 5.0));
    for (int unum = 1; unum <= 11; ++unum) {
        SCOPED_TRACE(unum);
        const PredictPlayerObject* p = state.ourPlayer(unum);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p, state.ourPlayers()[unum - 1].get());
        const bool known = (unum == 2 || unum == 7);
        // Slots for teammates the world has not seen still exist, as non-null but invalid
        // snapshots; only the agent (7) and teammate 2 are valid.
        EXPECT_EQ(p->isValid(), known);
        if (known) {
            EXPECT_EQ(p->unum(), unum);
        }
    }
    EXPECT_TRUE(state.self()->isSelf());
    EXPECT_EQ(state.self()->pos(), Vector2D(-10.0, 5.0));
    EXPECT_EQ(state.ourPlayer(2)->pos(), Vector2D(-30.0, 0.0));
    EXPECT_FALSE(state.ourPlayer(2)->isSelf());
    EXPECT_FALSE(state.ourPlayer(2)->isTackling());
}

TEST(PredictState, OurPlayerOutsideTheNumbersIsNullWithAnErrorLine)
{
    PlannerScene scene;
    scene.build();
    const PredictState state(scene.wm);
    for (const int unum : { 0, -1, 12 }) {
        // The capture is made inside the loop, so each check sees only the error printed for that
        // one number.
        vorn_test::StreamCapture capture(std::cerr);
        EXPECT_EQ(state.ourPlayer(unum), nullptr) << unum;
        EXPECT_NE(capture.text().find("internal error: "), std::string::npos);
        EXPECT_NE(capture.text().find("invalid unum " + std::to_string(unum)), std::string::npos)
            << capture.text();
    }
}

TEST(PredictState, NewHolderGetsAFreshSnapshotAndTheRestIsShared)
{
    PlannerScene scene(7, Vector2D(0.0, 0.0), Vector2D(0.5, 0.0));
    scene.add(vorn::LEFT, 9, Vector2D(20.0, 10.0));
    scene.build();
    const PredictState root(scene.wm);

    // Spend times add up along the chain: 12 for the pass, then 12 + 5 = 17 after the dribble.
    const PredictState after_pass(root, 12, 9, Vector2D(22.0, 8.0));
    const PredictState after_dribble(after_pass, 5, 9, Vector2D(26.0, 8.0));

    EXPECT_EQ(after_pass.ballHolderUnum(), 9);
    EXPECT_EQ(after_pass.spendTime(), 12u);
    EXPECT_EQ(after_dribble.spendTime(), 17u);
    EXPECT_EQ(after_pass.ball().pos(), Vector2D(22.0, 8.0));
    EXPECT_EQ(after_pass.ball().vel(), Vector2D(0.0, 0.0));

    int shared = 0;
    for (int unum = 1; unum <= 11; ++unum) {
        if (after_pass.ourPlayer(unum) == root.ourPlayer(unum)) ++shared;
    }
    // Only the new holder's slot is replaced, so 10 of the 11 pointers still match the root's.
    EXPECT_EQ(shared, 10);
    ASSERT_NE(after_pass.ballHolder(), root.ourPlayer(9));
    EXPECT_TRUE(after_pass.ballHolder()->isValid());
    EXPECT_EQ(after_pass.ballHolder()->pos(), Vector2D(22.0, 8.0));
    // The parent's snapshot is untouched.
    EXPECT_EQ(root.ourPlayer(9)->pos(), Vector2D(20.0, 10.0));

    // A copy with more time keeps everything else; a moved ball keeps the holder.
    const PredictState later(after_pass, 3);
    // 12 from the parent plus 3 gives 15.
    EXPECT_EQ(later.spendTime(), 15u);
    EXPECT_EQ(later.ballHolder(), after_pass.ballHolder());
    const PredictState moved(after_pass, 4, Vector2D(40.0, 0.0));
    EXPECT_EQ(moved.ballHolderUnum(), 9);
    // 12 + 4 = 16.
    EXPECT_EQ(moved.spendTime(), 16u);
    EXPECT_EQ(moved.ball().pos(), Vector2D(40.0, 0.0));
    EXPECT_EQ(moved.ballHolder(), after_pass.ballHolder());
}

TEST(PredictState, DefenseAndOffsideLinesFollowThePredictedBall)
{
    PlannerScene scene(7, Vector2D(0.0, 0.0), Vector2D(0.0, 0.0));
    vorn::WorldModelTestAccess::ourDefenseLineX(scene.wm) = -20.0;
    scene.build();
    const PredictState root(scene.wm);  // world offside line 0, defense line -20
    EXPECT_DOUBLE_EQ(root.ourDefenseLineX(), -20.0);

    // With the ball at -30, behind the world's line of -20, the defense line follows the ball.
    // These numbers fit taking the smaller of the two.
    const PredictState back(root, 1, Vector2D(-30.0, 0.0));
    EXPECT_DOUBLE_EQ(back.ourDefenseLineX(), -30.0);
    // Always from the world's line, not the parent's.
    const PredictState forward(back, 1, 7, Vector2D(10.0, 0.0));
    EXPECT_DOUBLE_EQ(forward.ourDefenseLineX(), -20.0);

    // A ball at 10 moves the offside line up to 10, while a ball at -30 leaves it at the world's
    // 0. This fits taking the larger of the two.
    EXPECT_DOUBLE_EQ(forward.offsideLineX(), 10.0);
    EXPECT_DOUBLE_EQ(back.offsideLineX(), 0.0);
}

TEST(PredictState, PlayerContHoldsOursInNumberOrderThenTheWorldsOpponents)
{
    PlannerScene scene(7, Vector2D(0.0, 0.0), Vector2D(0.0, 0.0));
    scene.add(vorn::LEFT, 3, Vector2D(-5.0, 0.0));
    const vorn::PlayerObject& far_opp = scene.add(vorn::RIGHT, 4, Vector2D(30.0, 0.0));
    const vorn::PlayerObject& near_opp = scene.add(vorn::RIGHT, 9, Vector2D(5.0, 0.0));
    const vorn::PlayerObject& unknown = scene.add(vorn::NEUTRAL, -1, Vector2D(10.0, 0.0));
    scene.build();
    const PredictState state(scene.wm);

    const vorn::AbstractPlayerCont all = state.getPlayerCont(new AnyPlayer);
    // The 11 slots of our team plus the two opponents and the unknown player.
    ASSERT_EQ(all.size(), 14u);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(all[i], state.ourPlayer(i + 1));
    }
    // The others follow from nearest to farthest from the origin, where the agent and the ball
    // stand: (5, 0), then (10, 0), then (30, 0).
    EXPECT_EQ(all[11], &near_opp);
    EXPECT_EQ(all[12], &unknown);
    EXPECT_EQ(all[13], &far_opp);

    // Opponents and unknown players; our empty snapshots (side unknown) pass the test too.
    const vorn::AbstractPlayerCont others =
        state.getPlayerCont(new vorn::OpponentOrUnknownPlayerPredicate(vorn::LEFT));
    // The 9 invalid slots pass the test, while agent 7 and teammate 3 do not; the 3 others are
    // added.
    EXPECT_EQ(others.size(), 9u + 3u);
    EXPECT_EQ(others[others.size() - 3], &near_opp);

    // A null predicate gives an empty container.
    EXPECT_TRUE(state.getPlayerCont(nullptr).empty());
}

}  // namespace
