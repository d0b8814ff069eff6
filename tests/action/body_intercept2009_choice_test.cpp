#include <vorn/action/body_intercept2009.h>

#include <vorn/geom/vector_2d.h>
#include <vorn/player/intercept_info.h>

#include "support/action_test_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vorn::Body_Intercept2009;
using vorn::InterceptInfo;
using vorn::Vector2D;

// A candidate reaching the ball after turn + dash cycles with the given first dash power
// and ball distance.
InterceptInfo
cand(const int turn, const int dash, const double ball_dist = 0.5, const double power = 100.0,
     const InterceptInfo::Mode mode = InterceptInfo::NORMAL)
{
    return InterceptInfo(mode, turn, dash, power, 0.0, Vector2D(0.0, 0.0), ball_dist, 4000.0);
}

InterceptInfo
exhaust(const int turn, const int dash)
{
    return cand(turn, dash, 0.5, 100.0, InterceptInfo::EXHAUST);
}

struct Case {
    const char* name;
    bool goalie;
    const char* play_mode;  // play_on: last kicker unknown; free_kick_l: ours
    Vector2D self_pos;
    Vector2D ball_pos;
    Vector2D ball_vel;
    bool save_recovery;
    std::vector<InterceptInfo> cache;  // sorted by reach, then turn cycles
    int teammate_cycle;
    int opponent_cycle;
    int expected;  // index into cache
};

class BodyIntercept2009ChoiceTest : public vorn_test::ActionTestFixture {
protected:
    void scene(const Case& c)
    {
        newAgent(vorn::LEFT, c.goalie ? 1 : 7, c.goalie);
        vorn_test::SelfState s;
        s.pos = c.self_pos;
        setSelf(s);
        setBall(c.ball_pos, c.ball_vel);
        setPlayMode(c.play_mode);
        update();
    }
};

// Ball positions used below (ball decay 0.94): a ball at speed 2 travels 3.88, 5.65, 7.31,
// 8.87, 10.34, 15.38 and 16.46 m in 2, 3, 4, 5, 6, 10 and 11 cycles, and still moves at
// 1.77, 1.66, 1.56, 1.47, 1.38, 1.08 and 1.01 m/cycle then.
TEST_F(BodyIntercept2009ChoiceTest, PicksTheCandidateForTheSituation)
{
    const Vector2D toward_self(-2.0, 0.0);
    const std::vector<Case> cases = {
        // The ball rolls towards the agent at the centre: at cycle 4 it is 2.7 m away, at
        // cycle 3 it is 4.4 m away, so the no-turn candidate brings the agent nearer.
        { "no-turn candidate nearer than the nearest one", false, "play_on", { 0.0, 0.0 },
          { 10.0, 0.0 }, toward_self, true, { cand(1, 2), cand(0, 4) }, 100, 100, 1 },
        { "opponent at 5: cycle 4 is beyond 0.7 x 5", false, "play_on", { 0.0, 0.0 },
          { 10.0, 0.0 }, toward_self, true, { cand(1, 2), cand(0, 4) }, 100, 5, 0 },
        { "opponent at 6: cycle 4 is within 0.7 x 6", false, "play_on", { 0.0, 0.0 },
          { 10.0, 0.0 }, toward_self, true, { cand(1, 2), cand(0, 4) }, 100, 6, 1 },
        { "equal no-turn candidates: the earlier", false, "play_on", { 0.0, 0.0 },
          { 10.0, 0.0 }, toward_self, true, { cand(0, 4, 0.3), cand(0, 4, 0.5) }, 100, 100,
          0 },
        { "save recovery skips an exhausting candidate", false, "play_on", { 0.0, 0.0 },
          { 10.0, 0.0 }, toward_self, true, { exhaust(0, 3), cand(0, 5) }, 100, 100, 1 },
        { "without save recovery it is the fastest no-turn", false, "play_on", { 0.0, 0.0 },
          { 10.0, 0.0 }, toward_self, false, { exhaust(0, 3), cand(0, 5) }, 100, 100, 0 },
        { "only exhausting candidates: the first entry", false, "play_on", { 0.0, 0.0 },
          { 10.0, 0.0 }, toward_self, true, { exhaust(1, 2), exhaust(0, 5) }, 100, 100, 0 },
        // Towards the touch line: at cycle 3 the ball is at y = -33.6, outside the limit 33.
        { "ball point beyond the pitch limit is ignored", false, "play_on", { 0.0, -30.0 },
          { 0.0, -28.0 }, Vector2D(0.0, -2.0), true, { cand(1, 1, 0.9), cand(0, 3) }, 100,
          100, 0 },
        // A fast ball met within 10 cycles away from our goal: the fastest is taken at
        // cycle 10 or later, but not in front of our goal.
        { "fastest after 10 cycles", false, "play_on", { 0.0, 0.0 }, { 30.0, 0.0 },
          toward_self, true, { cand(1, 9), cand(0, 11) }, 100, 100, 0 },
        { "not the fastest in front of our goal", false, "play_on", { -40.0, 0.0 },
          { -20.0, 0.0 }, toward_self, true, { cand(1, 9), cand(0, 11) }, 100, 100, 1 },
        // Towards the opponent goal: cycle 3 meets the ball at x = 39.1, cycle 6 at 44.9,
        // nearer the sweet spot at 47.
        { "attacker: the point nearer x = 47", false, "play_on", { 30.0, 0.0 }, { 32.0, 0.0 },
          Vector2D(2.5, 0.0), true, { cand(0, 3), cand(1, 5) }, 100, 100, 1 },
        { "a back dash is no attack", false, "play_on", { 30.0, 0.0 }, { 32.0, 0.0 },
          Vector2D(2.5, 0.0), true, { cand(0, 3), cand(1, 5, 0.5, -50.0) }, 100, 100, 0 },
        // Across the pitch, slightly forwards: no attack, the turning candidate is forward.
        { "forward, and a fast ball at the no-turn point", false, "play_on", { 0.0, 0.0 },
          { 0.0, -10.0 }, Vector2D(0.3, 1.5), true, { cand(1, 3), cand(0, 6) }, 100, 100, 1 },
        { "forward, and a no-turn within two cycles more", false, "play_on", { 0.0, 0.0 },
          { 0.0, -10.0 }, Vector2D(0.3, 0.8), true, { cand(1, 3), cand(0, 6) }, 100, 100, 1 },
        { "forward, and a slow no-turn three cycles later", false, "play_on", { 0.0, 0.0 },
          { 0.0, -10.0 }, Vector2D(0.3, 0.8), true, { cand(1, 3), cand(0, 7) }, 100, 100, 0 },
        // The goalie: cycle 4 meets the ball at x = -37.3 inside the shrunk penalty area,
        // cycle 6 at -40.3; the catch farther from the goal wins.
        { "goalie catch far from the goal", true, "play_on", { -48.0, 0.0 }, { -30.0, 0.0 },
          toward_self, true, { cand(1, 3, 0.005), cand(0, 6) }, 100, 100, 0 },
        { "goalie after our own kick: field rules", true, "free_kick_l", { -48.0, 0.0 },
          { -30.0, 0.0 }, toward_self, true, { cand(1, 3, 0.005), cand(0, 6) }, 100, 100, 1 },
        { "field player: field rules", false, "play_on", { -48.0, 0.0 }, { -30.0, 0.0 },
          toward_self, true, { cand(1, 3, 0.005), cand(0, 6) }, 100, 100, 1 },
        // Outside the penalty area the goalie rushes when clearly first (n < t - 3).
        { "goalie rush", true, "play_on", { -26.0, 0.0 }, { -20.0, 0.0 }, toward_self, true,
          { cand(1, 2, 0.3), cand(0, 5, 0.3) }, 100, 100, 1 },
        { "no rush with a teammate at 8", true, "play_on", { -26.0, 0.0 }, { -20.0, 0.0 },
          toward_self, true, { cand(1, 2, 0.3), cand(0, 5, 0.3) }, 8, 100, 0 },
        { "rush with a teammate at 9", true, "play_on", { -26.0, 0.0 }, { -20.0, 0.0 },
          toward_self, true, { cand(1, 2, 0.3), cand(0, 5, 0.3) }, 9, 100, 1 },
        // Near the opponent goal every candidate is beyond 0.7 x the opponent's 10 cycles;
        // the last one reached within 3 cycles of the first and before the opponent.
        { "chance near the opponent goal", false, "play_on", { 45.0, 0.0 }, { 45.0, -10.0 },
          Vector2D(0.0, 2.0), true, { cand(1, 6), cand(1, 7), cand(1, 9) }, 100, 10, 1 },
        { "no chance from x = 39", false, "play_on", { 39.0, 0.0 }, { 45.0, -10.0 },
          Vector2D(0.0, 2.0), true, { cand(1, 6), cand(1, 7), cand(1, 9) }, 100, 10, 0 },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene(c);
        const InterceptInfo best = Body_Intercept2009(c.save_recovery, Vector2D::INVALIDATED)
                                       .getBestIntercept(world(), c.cache, c.teammate_cycle,
                                                         c.opponent_cycle);
        const InterceptInfo& want = c.cache[c.expected];
        EXPECT_TRUE(best.isValid());
        EXPECT_EQ(want.turnCycle(), best.turnCycle());
        EXPECT_EQ(want.dashCycle(), best.dashCycle());
        EXPECT_EQ(want.ballDist(), best.ballDist());
        EXPECT_EQ(want.dashPower(), best.dashPower());
        EXPECT_EQ(want.mode(), best.mode());
    }
}

TEST_F(BodyIntercept2009ChoiceTest, NoCandidateGivesTheInvalidOne)
{
    setSelf(vorn_test::SelfState());
    setBall(Vector2D(5.0, 0.0));
    update();
    const Body_Intercept2009 action(true, Vector2D::INVALIDATED);
    for (const InterceptInfo& info :
         { action.getBestIntercept(world(), {}, 100, 100),
           action.getBestIntercept_Test(world(), world().interceptTable()) }) {
        EXPECT_FALSE(info.isValid());
        EXPECT_EQ(InterceptInfo::EXHAUST, info.mode());
        EXPECT_EQ(10000, info.turnCycle());
        EXPECT_EQ(10000, info.dashCycle());
        EXPECT_EQ(100000.0, info.dashPower());
        EXPECT_EQ(10000000.0, info.ballDist());
    }
}

}  // namespace
