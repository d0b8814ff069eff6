// The turn-then-full-power-dash evaluation of one cycle: ways that end next to the ball or
// run past it, long turns, backward runs, ways out of reach, stamina kept for recovery, the
// speed limit and a server that does not let the agent turn. Server defaults (player decay
// 0.4, dash power rate 0.006, kickable area 1.085, recovery threshold 1200, stamina 4000 at most, stamina gain 45
// a cycle, extra stamina 50) unless a test sets others.

#include <vorn/player/self_intercept_v13.h>

#include <vorn/common/player_type_set.h>
#include <vorn/common/server_param.h>
#include <vorn/player/intercept_info.h>

#include "player/intercept_scene.h"
#include "support/server_param_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vorn::InterceptInfo;
using vorn::SelfInterceptV13;
using vorn::Vector2D;
using vorn_test::InterceptScene;

using SelfInterceptLongTest = vorn_test::ServerParamFixture;

constexpr double KICKABLE_AREA = 1.085;

// The default player type rebuilt from the server parameters now in force, and from the
// defaults again on leaving.
struct DefaultTypeFromServer {
    DefaultTypeFromServer() { vorn::PlayerTypeSet::instance().resetDefaultType(); }
    ~DefaultTypeFromServer()
    {
        vorn::ServerParam::instance().setDefaultParam();
        vorn::PlayerTypeSet::instance().resetDefaultType();
    }
};

struct LongCase {
    const char* name;
    double body;
    Vector2D ball;
    double stamina;
    int cycle;
    bool back_dash;
    bool save_recovery;
    // expected; found false: no candidate at all
    bool found;
    int turn;
    int dash;
    double power;
    Vector2D pos;
    double stamina_after;
    InterceptInfo::Mode mode;
};

std::vector<InterceptInfo>
turn_dash_long(const InterceptScene& sc, const int cycle, const bool back_dash,
               const bool save_recovery)
{
    const std::vector<Vector2D> cache{sc.ball.pos(), sc.ball.pos()};
    const SelfInterceptV13 predictor(sc.self, sc.ball, vorn::LEFT, sc.last_kicker_side, sc.now,
                                     cache);
    std::vector<InterceptInfo> list;
    predictor.predictTurnDashLong(cycle, sc.ball.pos(), KICKABLE_AREA, save_recovery, back_dash,
                                  list);
    return list;
}

void
expect_candidate(const LongCase& c, const std::vector<InterceptInfo>& list)
{
    if (!c.found) {
        EXPECT_TRUE(list.empty()) << c.name;
        return;
    }
    ASSERT_EQ(1u, list.size()) << c.name;
    const InterceptInfo& i = list.front();
    EXPECT_EQ(c.mode, i.mode()) << c.name;
    EXPECT_EQ(c.turn, i.turnCycle()) << c.name;
    EXPECT_EQ(c.dash, i.dashCycle()) << c.name;
    EXPECT_NEAR(c.power, i.dashPower(), 1e-9) << c.name;
    EXPECT_NEAR(0.0, i.dashAngle().degree(), 1e-9) << c.name;
    EXPECT_NEAR(c.pos.x, i.selfPos().x, 1e-6) << c.name;
    EXPECT_NEAR(c.pos.y, i.selfPos().y, 1e-6) << c.name;
    EXPECT_NEAR(c.pos.dist(c.ball), i.ballDist(), 1e-6) << c.name;
    EXPECT_NEAR(c.stamina_after, i.stamina(), 1e-6) << c.name;
}

TEST_F(SelfInterceptLongTest, TurnThenRunAtFullPower)
{
    // Agent at rest at the origin. Full-power dashes of 0.6 cover 0.6, 1.44, 2.376, 3.3504,
    // 4.34016, 5.336064. A ball at rest 5 m ahead, facing 90 degrees: one turn of 180 makes
    // the body face it. Cycle 5 (four dashes) ends 1.65 m short (beyond 0.985); cycle 6 ends
    // 0.66 m short, accepted there; cycle 8 runs past the ball at its sixth dash and is met
    // at the ball. Stamina 4000: a turn keeps it, a dash costs 100 - 45.
    const Vector2D ball(5.0, 0.0);
    const LongCase cases[] = {
        {"4 dashes short", 90.0, ball, 4000.0, 5, false, true, false, 0, 0, 0.0, Vector2D(), 0.0,
         InterceptInfo::NORMAL},
        {"5 dashes near", 90.0, ball, 4000.0, 6, false, true, true, 1, 5, 100.0,
         Vector2D(4.34016, 0.0), 3725.0, InterceptInfo::NORMAL},
        {"past the ball", 90.0, ball, 4000.0, 8, false, true, true, 1, 7, 100.0, ball,
         4000.0 - 6 * 55.0 + 45.0, InterceptInfo::NORMAL},
        // facing the ball: no turn; backwards with the back to it: -100, twice the cost
        {"no turn", 0.0, ball, 4000.0, 6, false, true, true, 0, 6, 100.0, ball,
         4000.0 - 6 * 55.0, InterceptInfo::NORMAL},
        {"back dash", 180.0, ball, 4000.0, 6, true, true, true, 0, 6, -100.0, ball,
         4000.0 - 6 * 155.0, InterceptInfo::NORMAL},
        // facing the ball, a backward run first turns the back to it
        {"back dash after a turn", 90.0, Vector2D(0.0, 5.0), 4000.0, 7, true, true, true, 1, 6,
         -100.0, Vector2D(0.0, 5.0), 4000.0 - 6 * 155.0, InterceptInfo::NORMAL},
    };
    for (const LongCase& c : cases) {
        InterceptScene sc;
        sc.setSelf(Vector2D(0.0, 0.0), c.body, c.stamina);
        sc.setBall(c.ball, Vector2D(0.0, 0.0));
        expect_candidate(c, turn_dash_long(sc, c.cycle, c.back_dash, c.save_recovery));
    }
}

TEST_F(SelfInterceptLongTest, BallBehindNeedsThreeTurnsWithAWeakTurnMoment)
{
    // maxmoment 60: a ball straight behind takes three turns (120, 60, 0 left). Cycle 9
    // leaves six dashes, which run past the ball 5 m behind; cycle 8 leaves five, 0.66 m
    // short; cycle 2 cannot even finish the turns.
    setServerParam("(server_param (maxmoment 60))");
    const Vector2D ball(-5.0, 0.0);
    const LongCase cases[] = {
        {"six dashes", 0.0, ball, 4000.0, 9, false, true, true, 3, 6, 100.0, ball,
         4000.0 - 6 * 55.0, InterceptInfo::NORMAL},
        {"five dashes", 0.0, ball, 4000.0, 8, false, true, true, 3, 5, 100.0,
         Vector2D(-4.34016, 0.0), 4000.0 - 5 * 55.0, InterceptInfo::NORMAL},
        {"turns unfinished", 0.0, ball, 4000.0, 2, false, true, false, 0, 0, 0.0, Vector2D(),
         0.0, InterceptInfo::NORMAL},
    };
    for (const LongCase& c : cases) {
        InterceptScene sc;
        sc.setSelf(Vector2D(0.0, 0.0), c.body, c.stamina);
        sc.setBall(c.ball, Vector2D(0.0, 0.0));
        expect_candidate(c, turn_dash_long(sc, c.cycle, c.back_dash, c.save_recovery));
    }
}

TEST_F(SelfInterceptLongTest, SavingRecoveryLimitsThePower)
{
    // Stamina 1250, 50 above the recovery threshold, ball 1.5 m ahead at cycle 2. Saving
    // recovery the first dash is 50 (0.3 m, speed 0.12 on); it lands on the threshold, so
    // the effort falls to 0.995 and the recovery to 0.998, and the stamina regains 44.91,
    // the second power (+0.2681127): the agent ends at 0.6881127, 0.81 from the ball,
    // keeping 1200 + 44.82. Without saving it, stamina and extra stamina allow two dashes
    // of 100 (0.6, then 0.24 + 0.597), which leave 1250 - 100 + 44.91 - 100 + 44.82, below
    // the threshold.
    const Vector2D ball(1.5, 0.0);
    const LongCase cases[] = {
        {"save", 0.0, ball, 1250.0, 2, false, true, true, 0, 2, 50.0, Vector2D(0.6881127, 0.0),
         1244.82, InterceptInfo::NORMAL},
        {"spend", 0.0, ball, 1250.0, 2, false, false, true, 0, 2, 100.0, Vector2D(1.437, 0.0),
         1139.73, InterceptInfo::EXHAUST},
        // at the threshold nothing is left to dash with: the ball 1.5 m away stays out of reach
        {"nothing left", 0.0, ball, 1200.0, 2, false, true, false, 0, 0, 0.0, Vector2D(), 0.0,
         InterceptInfo::NORMAL},
    };
    for (const LongCase& c : cases) {
        InterceptScene sc;
        sc.setSelf(Vector2D(0.0, 0.0), c.body, c.stamina);
        sc.setBall(c.ball, Vector2D(0.0, 0.0));
        expect_candidate(c, turn_dash_long(sc, c.cycle, c.back_dash, c.save_recovery));
    }
}

TEST_F(SelfInterceptLongTest, DriftAloneReachesABallAtTheFeet)
{
    // Ball 0.5 m ahead, within 0.985 of where the agent rests: the drift way (no power)
    // comes first; the dashes then run past the ball and add the second way.
    InterceptScene sc;
    sc.setSelf(Vector2D(0.0, 0.0), 0.0, 4000.0);
    sc.setBall(Vector2D(0.5, 0.0), Vector2D(0.0, 0.0));
    const std::vector<InterceptInfo> list = turn_dash_long(sc, 3, false, true);
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ(0, list[0].turnCycle());
    EXPECT_EQ(3, list[0].dashCycle());
    EXPECT_DOUBLE_EQ(0.0, list[0].dashPower());
    EXPECT_NEAR(0.0, list[0].selfPos().x, 1e-9);
    EXPECT_NEAR(4000.0, list[0].stamina(), 1e-9);
    // the first dash (0.6, drifting on to 0.936) passes the ball: met at it, two waits after
    EXPECT_DOUBLE_EQ(100.0, list[1].dashPower());
    EXPECT_NEAR(0.5, list[1].selfPos().x, 1e-9);
    EXPECT_NEAR(4000.0, list[1].stamina(), 1e-6);  // 7945, then back to the maximum
}

TEST_F(SelfInterceptLongTest, FullPowerRunKeepsTheSpeedLimit)
{
    // dash power rate 0.01: a full dash adds 1.0, above the speed limit 0.8 after the
    // first. Speeds 0.8 each cycle: four dashes end at 3.2, not at 1.0 + 1.4 + 1.56 + 1.624.
    setServerParam("(server_param (dash_power_rate 0.01)(player_speed_max 0.8))");
    const DefaultTypeFromServer type_guard;
    InterceptScene sc;
    sc.setSelf(Vector2D(0.0, 0.0), 0.0, 4000.0);
    sc.setBall(Vector2D(3.5, 0.0), Vector2D(0.0, 0.0));
    const std::vector<InterceptInfo> list = turn_dash_long(sc, 4, false, true);
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(4, list[0].dashCycle());
    EXPECT_NEAR(3.2, list[0].selfPos().x, 1e-9);
}

TEST_F(SelfInterceptLongTest, NoTurnMomentNeverTurnsNorLoops)
{
    // maxmoment 0: a ball to the side is never reached by turning
    setServerParam("(server_param (maxmoment 0))");
    InterceptScene sc;
    sc.setSelf(Vector2D(0.0, 0.0), 0.0, 4000.0);
    sc.setBall(Vector2D(0.0, 5.0), Vector2D(0.0, 0.0));
    EXPECT_TRUE(turn_dash_long(sc, 30, false, true).empty());
}

}  // namespace
