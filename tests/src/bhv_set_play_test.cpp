/*
 * Checks the static helpers of the set-play behaviour one by one: where to stand at their set
 * play, how to go round the ball's circle, how hard to dash, who takes the kick, when to delay,
 * how fast a forced pass goes, and where to sidestep. It also checks that Bhv_GoToStaticBall stops
 * acting once ready at the ball, when IntentionWaitAfterSetPlayKick ends, and that the kicker
 * takes up that wait only after a kick. Each scene sets self, ball and teammates through the
 * SetPlayScene fixture and calls update(). Only after that does setSetPlay apply the play mode and
 * set-play clock.
 */
#include <src/bhv_go_to_static_ball.h>
#include <src/bhv_set_play.h>
#include <src/intention_wait_after_set_play_kick.h>

#include "set_play_scene.h"
#include "support/expect_point.h"

#include <vorn/common/server_param.h>
#include <vorn/geom/circle_2d.h>
#include <vorn/geom/segment_2d.h>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using vorn::ServerParam;
using vorn::Vector2D;
using vorn_test::BallState;
using vorn_test::PlayerState;
using vorn_test::SelfState;
using vorn_test::SetPlayClock;

namespace {

class BhvSetPlayTest : public vorn_test::SetPlayScene {};

// Builds a seen teammate at (x, y); goalie marks it as our known goalie, whose home the kicker
// choice is expected to leave out.
PlayerState mate(int unum, double x, double y, bool goalie = false)
{
    PlayerState p;
    p.unum = unum;
    p.pos.assign(x, y);
    p.goalie = goalie;
    return p;
}

TEST_F(BhvSetPlayTest, TheirSetPlayTargetKeepsElevenMetresFromTheBall)
{
    struct Case {
        const char* mode;
        Vector2D ball;
        Vector2D home;
        Vector2D expected;
    };
    // First case traced: the point at y 3 that is 11 m from the ball at (10, 0) needs (10 − x)² +
    // 9 = 121, so x = 10 − √112 ≈ −0.583. Second case: from the ball towards home (−44, 0) the
    // direction is (−4, −5) / 6.40, and 11 m along it gives (−46.872, −3.590).
    const Case cases[] = {
        // straight behind the ball on the 11 m circle at the home's y
        { "free_kick_r", { 10.0, 0.0 }, { 15.0, 3.0 }, { -0.583, 3.0 } },
        // the x rule would leave -45: 11 m from the ball towards home instead
        { "free_kick_r", { -40.0, 5.0 }, { -44.0, 0.0 }, { -46.872, -3.590 } },
        // far enough already
        { "kick_in_r", { 10.0, 34.0 }, { 10.0, 10.0 }, { 10.0, 10.0 } },
        // their kick-off with kick-off offside forbidden: stay in our half
        { "kick_off_r", { 0.0, 0.0 }, { 3.0, 20.0 }, { -0.00001, 20.0 } },
        { "free_kick_r", { 0.0, 0.0 }, { 3.0, 20.0 }, { 3.0, 20.0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        setSelf(SelfState{});
        setBall(c.ball);
        update();
        setSetPlay(c.mode, SetPlayClock{});
        vorn_test::expect_point(Bhv_SetPlay::their_set_play_target(world(), c.home), c.expected,
                                1.0e-3);
    }
}

TEST_F(BhvSetPlayTest, AvoidCirclePointLeadsRoundTheBallCircle)
{
    SelfState self;
    self.pos.assign(-20.0, 1.0);
    setSelf(self);
    setBall(Vector2D(0.0, 0.0));
    update();
    setSetPlay("free_kick_r", SetPlayClock{});
    // The circle round the ball has the centre-circle radius plus the agent's player size.
    const double r = ServerParam::i().centerCircleR() + world().self().playerType().playerSize();
    const vorn::Circle2D circle(Vector2D(0.0, 0.0), r);

    // a target the straight way reaches without touching the circle is kept
    vorn_test::expect_point(Bhv_SetPlay::get_avoid_circle_point(world(), Vector2D(-20.0, 20.0)),
                            Vector2D(-20.0, 20.0), 1.0e-9);

    // a target behind the ball gets a detour point beside the circle, reachable straight
    const Vector2D p = Bhv_SetPlay::get_avoid_circle_point(world(), Vector2D(20.0, 0.0));
    // p.r() is p's distance from the ball at the origin: one metre outside the circle.
    ASSERT_TRUE(p.isValid());
    EXPECT_NEAR(p.r(), r + 1.0, 1.0e-6);
    Vector2D s1, s2;
    // intersection() returning 0 means the straight way from the agent to p misses the circle.
    EXPECT_EQ(0, circle.intersection(vorn::Segment2D(self.pos, p), &s1, &s2)) << p;
    // the ball lies to the right of the way (agent just above the line): go round its top
    EXPECT_GT(p.y, 0.0) << p;
}

TEST_F(BhvSetPlayTest, SetPlayDashPowerWalksOnlyInTheirSetPlayTowardsAHomeAhead)
{
    const ServerParam& SP = ServerParam::i();
    struct Case {
        const char* mode;
        Vector2D self;
        Vector2D ball;
        Vector2D home;
        double stamina_rate;
        bool safety;  //!< the safety power, else the walking power
    };
    // Safety power is expected in our own set play, when home lies behind the agent, and for the
    // agent at x −45 even though home lies ahead. Only their set play towards a home ahead in
    // midfield walks, checked at three stamina levels.
    const Case cases[] = {
        { "free_kick_l", { 0.0, 0.0 }, { 20.0, 0.0 }, { 10.0, 0.0 }, 1.0, true },
        { "free_kick_r", { 0.0, 0.0 }, { 20.0, 0.0 }, { -10.0, 0.0 }, 1.0, true },
        { "free_kick_r", { -45.0, 0.0 }, { -35.0, 0.0 }, { -40.0, 0.0 }, 1.0, true },
        { "free_kick_r", { 0.0, 0.0 }, { 20.0, 0.0 }, { 10.0, 0.0 }, 1.0, false },
        { "free_kick_r", { 0.0, 0.0 }, { 20.0, 0.0 }, { 10.0, 0.0 }, 0.5, false },
        { "free_kick_r", { 0.0, 0.0 }, { 20.0, 0.0 }, { 10.0, 0.0 }, 0.2, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mode << " home " << c.home << " stamina "
                                          << c.stamina_rate);
        SelfState self;
        self.pos = c.self;
        self.stamina = SP.staminaMax() * c.stamina_rate;
        setSelf(self);
        setBall(c.ball);
        update();
        setSetPlay(c.mode, SetPlayClock{});
        const vorn::SelfObject& me = world().self();
        double expected = me.getSafetyDashPower(SP.maxDashPower());
        if (!c.safety) {
            const double stamina = me.stamina();
            // Walking rate traced: full stamina is above 80 %, so the rate is 1.5; at half stamina
            // the rate is 0.9 × (stamina − recoverDecThr) / staminaMax, floored at 0.
            const double rate = stamina > SP.staminaMax() * 0.8
                                    ? 1.5 * stamina / SP.staminaMax()
                                    : std::max(0.0, 0.9 * (stamina - SP.recoverDecThrValue())
                                                        / SP.staminaMax());
            // Walking power is staminaIncMax × recovery × rate, and the next check expects it
            // never to exceed the safety power.
            expected = me.playerType().staminaIncMax() * me.recovery() * rate;
            EXPECT_LE(expected, me.getSafetyDashPower(SP.maxDashPower()));
        }
        EXPECT_NEAR(Bhv_SetPlay::get_set_play_dash_power(world(), c.home), expected, 1.0e-9);
    }
}

struct KickerCase {
    const char* name;
    int self_unum;
    Vector2D self_pos;
    std::vector<std::pair<int, Vector2D>> homes;  //!< every other number has none
    std::vector<PlayerState> mates;
    bool expected;
};

TEST_F(BhvSetPlayTest, KickerIsChosenByHomeThenRealDistance)
{
    // Homes decide first, and real distance to the ball decides only when the two nearest homes
    // tie. Margin traced from the first-unknown cases: the agent is 2.0 m from the ball. A mate at
    // 1.9 m is only 5 % nearer, so the agent still kicks; one at 1.7 m is 15 % nearer, past the 10
    // % margin, so the agent does not.
    const std::vector<KickerCase> cases = {
        { "home strictly nearest", 7, { 3.0, 0.0 }, { { 7, { 1.0, 0.0 } }, { 8, { 5.0, 0.0 } } },
          { mate(8, 1.0, 0.0) }, true },
        { "other home strictly nearest", 7, { 1.0, 0.0 },
          { { 7, { 5.0, 0.0 } }, { 8, { 1.0, 0.0 } } }, { mate(8, 3.0, 0.0) }, false },
        { "equal homes, nearer for real", 7, { 1.0, 0.0 },
          { { 7, { 3.0, 0.0 } }, { 8, { -3.0, 0.0 } } }, { mate(8, -3.0, 0.0) }, true },
        { "equal homes, farther for real", 7, { 3.0, 0.0 },
          { { 7, { 3.0, 0.0 } }, { 8, { -3.0, 0.0 } } }, { mate(8, -1.0, 0.0) }, false },
        // a tie everywhere: both of the two take the kick
        { "tie, as 7", 7, { 2.0, 0.0 }, { { 7, { 3.0, 0.0 } }, { 8, { -3.0, 0.0 } } },
          { mate(8, -2.0, 0.0) }, true },
        { "tie, as 8", 8, { -2.0, 0.0 }, { { 7, { 3.0, 0.0 } }, { 8, { -3.0, 0.0 } } },
          { mate(7, 2.0, 0.0) }, true },
        // ... and nobody when a third stands more than 5 % nearer
        { "tie with a nearer third, as 7", 7, { 2.0, 0.0 },
          { { 7, { 3.0, 0.0 } }, { 8, { -3.0, 0.0 } }, { 9, { 20.0, 0.0 } } },
          { mate(8, -2.0, 0.0), mate(9, 0.0, 1.0) }, false },
        { "tie with a nearer third, as 9", 9, { 0.0, 1.0 },
          { { 7, { 3.0, 0.0 } }, { 8, { -3.0, 0.0 } }, { 9, { 20.0, 0.0 } } },
          { mate(7, 2.0, 0.0), mate(8, -2.0, 0.0) }, false },
        // first kicker never seen: compare with the nearest teammate, 10 % margin
        { "first unknown, mate not 10 % nearer", 7, { 2.0, 0.0 },
          { { 3, { 0.5, 0.0 } }, { 7, { 2.0, 0.0 } } }, { mate(8, 0.0, 1.9) }, true },
        { "first unknown, mate 10 % nearer", 7, { 2.0, 0.0 },
          { { 3, { 0.5, 0.0 } }, { 7, { 2.0, 0.0 } } }, { mate(8, 0.0, 1.7) }, false },
        // a known goalie's home is left out; while unknown it counts
        { "goalie known", 7, { 2.0, 0.0 },
          { { 1, { 0.5, 0.0 } }, { 7, { 2.0, 0.0 } }, { 8, { 3.0, 0.0 } } },
          { mate(1, 0.5, 0.0, true), mate(8, 1.5, 0.0) }, true },
        { "goalie unknown", 7, { 2.0, 0.0 },
          { { 1, { 0.5, 0.0 } }, { 7, { 2.0, 0.0 } }, { 8, { 3.0, 0.0 } } },
          { mate(8, 1.5, 0.0) }, false },
        // the agent is neither of the two nearest homes
        { "neither", 7, { 0.5, 0.0 },
          { { 7, { 9.0, 0.0 } }, { 8, { 1.0, 0.0 } }, { 9, { 2.0, 0.0 } } },
          { mate(8, 5.0, 0.0), mate(9, 6.0, 0.0) }, false },
    };
    for (const KickerCase& c : cases) {
        SCOPED_TRACE(c.name);
        newAgent(vorn::LEFT, c.self_unum, false);
        SelfState self;
        self.pos = c.self_pos;
        setSelf(self);
        setBall(Vector2D(0.0, 0.0));
        for (const PlayerState& p : c.mates) {
            addTeammate(p);
        }
        update();
        setSetPlay("free_kick_l", SetPlayClock{});
        Bhv_SetPlay::HomePositions homes;
        homes.fill(Vector2D::INVALIDATED);
        for (const auto& h : c.homes) {
            // The array index is the number minus one; numbers without an entry stay INVALIDATED.
            homes[h.first - 1] = h.second;
        }
        EXPECT_EQ(Bhv_SetPlay::is_kicker(world(), homes), c.expected);
    }
}

TEST_F(BhvSetPlayTest, FieldPlayerNeverKicksAtOurGoalieCatch)
{
    SelfState self;
    self.pos.assign(-40.0, 0.0);
    setSelf(self);
    setBall(Vector2D(-40.5, 0.0));
    update();
    Bhv_SetPlay::HomePositions homes;
    homes.fill(Vector2D::INVALIDATED);
    // The home of number 7, on the agent's own spot and 0.5 m from the ball.
    homes[6] = Vector2D(-40.0, 0.0);
    setSetPlay("goalie_catch_ball_l", SetPlayClock{});
    // At our goalie's catch no field player is expected to kick, while after their goalie's catch
    // the same scene makes the agent the kicker.
    EXPECT_FALSE(Bhv_SetPlay::is_kicker(world(), homes));
    setSetPlay("goalie_catch_ball_r", SetPlayClock{});
    EXPECT_TRUE(Bhv_SetPlay::is_kicker(world(), homes));
}

// A kick-in in which the kicker by home position is 18 m from the ball. However long the set
// play lasts, the choice stays with the home positions: the field player nearest to the ball
// does not take over, and the kicker by home does not give way to a nearer teammate.
TEST_F(BhvSetPlayTest, KickerChoiceHoldsThroughTheWholeSetPlay)
{
    const long drop = ServerParam::i().dropBallTime();
    // The real counts below run up to drop − 1, so the drop-ball time must exceed 120 for the list
    // to stay increasing.
    ASSERT_GT(drop, 120);
    struct Case {
        const char* name;
        bool self_home_kicker;  //!< our home, not 7's, is the nearest to the ball
        std::vector<PlayerState> others;
        bool expected;
    };
    const std::vector<Case> cases = {
        { "nearest to the ball, not by home", false, {}, false },
        { "by home, a field player nearer to the ball", true, { mate(10, 8.0, -30.0) }, true },
    };
    for (const Case& c : cases) {
        // Distances traced: home 7 at (12, −30) is 4.24 m from the ball at (10.4, −34) and home 9
        // at (0, −20) is 17.44 m. The agent at (4, −27.5) is 9.1 m away, and number 7 at (−5, −25)
        // is 17.8 m away.
        for (const long real : { 0L, 60L, 120L, drop - 1 }) {
            SCOPED_TRACE(::testing::Message() << c.name << ", real count " << real);
            newAgent(vorn::LEFT, 9, false);
            SelfState self;
            self.pos.assign(4.0, -27.5);
            setSelf(self);
            setBall(Vector2D(10.4, -34.0));
            addTeammate(mate(7, -5.0, -25.0));
            addTeammate(mate(4, 2.0, -22.0));
            for (const PlayerState& p : c.others) {
                addTeammate(p);
            }
            update();
            SetPlayClock clock;
            clock.start = 2687;
            clock.real = real;
            setSetPlay("kick_in_l", clock);
            // Confirms that the scene's real count is what real_set_play_count reports.
            ASSERT_EQ(real, Bhv_SetPlay::real_set_play_count(world()));
            Bhv_SetPlay::HomePositions homes;
            homes.fill(Vector2D::INVALIDATED);
            homes[7 - 1] = Vector2D(12.0, -30.0);
            homes[9 - 1] = Vector2D(0.0, -20.0);
            if (c.self_home_kicker) {
                // In the second case the agent's home is the nearest. Number 10 stands 4.7 m from
                // the ball, nearer than the agent, yet is not expected to take over.
                std::swap(homes[7 - 1], homes[9 - 1]);
            }
            homes[4 - 1] = Vector2D(-10.0, -20.0);
            homes[10 - 1] = Vector2D(-5.0, 0.0);
            EXPECT_EQ(Bhv_SetPlay::is_kicker(world(), homes), c.expected);
        }
    }
}

TEST_F(BhvSetPlayTest, DelayingTacticsNeedALeadAndStopBeforeTheDropBall)
{
    const ServerParam& SP = ServerParam::i();
    const long drop = SP.dropBallTime();
    // The first cycle of the last 500 before normal time ends, computed from the server's half
    // length and number of halves.
    const long last_500 = SP.halfTime() * 10L * SP.nrNormalHalfs() - 500;
    struct Case {
        const char* name;
        const char* mode;
        long now;
        long real;
        int ours;
        int theirs;
        long recovery_age;  //!< cycles since a teammate's recovery was heard, -1 never
        bool expected;
    };
    // Late in the game only a one-goal lead qualifies, and the delay stops at drop − 2 for a free
    // kick and at drop − 15 for a goal kick. Earlier, at cycle 1000, hearing a teammate's recovery
    // within 10 cycles allows it with a 3–1 lead.
    const Case cases[] = {
        { "one-goal lead late", "free_kick_l", last_500 + 100, drop - 3, 1, 0, -1, true },
        { "at drop - 2", "free_kick_l", last_500 + 100, drop - 2, 1, 0, -1, false },
        // a goal kick stops 15 cycles before the drop ball
        { "goal kick at drop - 16", "goal_kick_l", last_500 + 100, drop - 16, 1, 0, -1, true },
        { "goal kick at drop - 15", "goal_kick_l", last_500 + 100, drop - 15, 1, 0, -1, false },
        { "goal kick at drop - 3", "goal_kick_l", last_500 + 100, drop - 3, 1, 0, -1, false },
        { "two-goal lead late", "free_kick_l", last_500 + 100, 10, 2, 0, -1, false },
        { "level late", "free_kick_l", last_500 + 100, 10, 1, 1, -1, false },
        { "first cycle of the last 500", "free_kick_l", last_500, 10, 1, 0, -1, true },
        { "just before the last 500", "free_kick_l", last_500 - 1, 10, 1, 0, -1, false },
        { "recovery heard 10 cycles ago, leading", "kick_in_l", 1000, 10, 3, 1, 10, true },
        { "recovery heard 11 cycles ago", "kick_in_l", 1000, 10, 3, 1, 11, false },
        { "recovery heard, level", "kick_in_l", 1000, 10, 1, 1, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setSelf(SelfState{});
        setBall(Vector2D(0.4, 0.0));
        update();
        SetPlayClock clock;
        // start is set so that now − start equals the real count.
        clock.start = c.now - c.real;
        clock.real = c.real;
        setSetPlay(c.mode, clock, c.ours, c.theirs);
        if (c.recovery_age >= 0) {
            audio().setRecovery(9, 0.8, vorn::GameTime(c.now - c.recovery_age, 0));
        }
        EXPECT_EQ(Bhv_SetPlay::is_delaying_tactics_situation(&agent()), c.expected);
    }
}

TEST_F(BhvSetPlayTest, ForcedPassSpeedArrivesInWholeCyclesOrAtWalkingPace)
{
    // 12 m needs 6 cycles at 2.7: the speed that covers it in just 6
    EXPECT_NEAR(Bhv_SetPlay::forced_pass_speed(12.0, 2.7), 2.32, 0.005);
    // a short pass arrives at 1.4
    EXPECT_NEAR(Bhv_SetPlay::forced_pass_speed(3.0, 2.7), 1.59, 0.005);
    // beyond the reach of the maximum speed: still a kick, at most the maximum
    const double far = Bhv_SetPlay::forced_pass_speed(100.0, 2.7);
    // At 100 m the ball cannot arrive even at full speed; the test only bounds the result to (0,
    // 2.7].
    EXPECT_GT(far, 0.0);
    EXPECT_LE(far, 2.7);
}

TEST_F(BhvSetPlayTest, SidestepTurnsAsideByCycleAndStaysOnThePitch)
{
    struct Case {
        long cycle;
        Vector2D target;
        Vector2D ball;
        Vector2D expected;
    };
    // A 3 m step to +y is expected from cycle 20, and a step to −y by cycle 45; cycles 19 and 65
    // keep the target. In the last case y 33 + 3 = 36 would leave the pitch, and the expected
    // point stops at 34.
    const Case cases[] = {
        { 25, { 0.0, 0.0 }, { 10.0, 0.0 }, { 0.0, 3.0 } },
        { 45, { 0.0, 0.0 }, { 10.0, 0.0 }, { 0.0, -3.0 } },
        { 65, { 0.0, 0.0 }, { 10.0, 0.0 }, { 0.0, 0.0 } },
        { 19, { 0.0, 0.0 }, { 10.0, 0.0 }, { 0.0, 0.0 } },
        { 20, { 0.0, 0.0 }, { 10.0, 0.0 }, { 0.0, 3.0 } },
        { 25, { 20.0, 33.0 }, { 30.0, 33.0 }, { 20.0, 34.0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cycle);
        vorn_test::expect_point(Bhv_SetPlay::sidestep_target(c.target, c.ball, c.cycle),
                                c.expected, 1.0e-9);
    }
}

TEST_F(BhvSetPlayTest, GoToStaticBallStandsReadyOnTheKickLine)
{
    struct Case {
        const char* name;
        Vector2D ball;
        double body;
        double kick_angle;
        bool acts;
    };
    // Ready means close and on the kick line. At 0.4 m with the body 10 degrees off the kick angle
    // nothing is done, while 20 degrees off, or 0.6 m away, still calls for a body command.
    const Case cases[] = {
        { "0.4 m on the line", { 0.4, 0.0 }, 0.0, 10.0, false },
        { "0.4 m, 20 degrees off the line", { 0.4, 0.0 }, 0.0, 20.0, true },
        { "0.6 m on the line", { 0.6, 0.0 }, 0.0, 0.0, true },
        { "far away", { 10.0, 5.0 }, 0.0, 0.0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelfState self;
        self.body = c.body;
        setSelf(self);
        setBall(c.ball);
        update();
        setSetPlay("free_kick_l", SetPlayClock{});
        // The return value must match whether a body command was queued.
        EXPECT_EQ(Bhv_GoToStaticBall(vorn::AngleDeg(c.kick_angle)).execute(&agent()), c.acts);
        EXPECT_EQ(bodyCommand() != nullptr, c.acts) << bodyText();
    }
}

TEST_F(BhvSetPlayTest, WaitAfterKickEndsWhenTheBallLeavesOrAnOpponentCanKick)
{
    struct Case {
        const char* name;
        Vector2D ball;
        bool opponent_at_ball;
        bool finished;
    };
    // The opponent stands 0.4 m beyond the ball, near enough that the test expects the wait to
    // end.
    const Case cases[] = {
        { "ball at the feet", { 0.5, 0.0 }, false, false },
        { "ball gone", { 3.0, 0.0 }, false, true },
        { "opponent can kick", { 0.5, 0.0 }, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setSelf(SelfState{});
        setBall(c.ball);
        if (c.opponent_at_ball) {
            PlayerState opp;
            opp.unum = 4;
            opp.pos = c.ball + Vector2D(0.4, 0.0);
            addOpponent(opp);
        }
        update();
        IntentionWaitAfterSetPlayKick intention;
        EXPECT_EQ(intention.finished(&agent()), c.finished);
    }
}

TEST_F(BhvSetPlayTest, KickerWaitsAfterTheChainOnlyWhenItKicked)
{
    // Before a set-play pass the chain may only turn to look for its receiver; a kicker that
    // then waited for the ball to leave its feet stood still until the referee dropped it.
    enum Command { KICK, TURN, NONE };
    struct Case {
        const char* name;
        Command command;
        bool waits;
    };
    const Case cases[] = {
        { "kicked", KICK, true },
        { "turned", TURN, false },
        { "no body command", NONE, false },
    };
    // Only a kick queued before the call makes the kicker wait; a turn, or no command at all,
    // leaves no such intention.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newAgent();
        setSelf(SelfState{});
        setBall(Vector2D(0.5, 0.0));
        update();
        SetPlayClock clock;
        clock.real = 20;
        clock.count = 20;
        setSetPlay("free_kick_l", clock);
        if (c.command == KICK) {
            // Queues the body command before wait_after_chain_kick looks at what this cycle holds.
            agent().doKick(50.0, 0.0);
        } else if (c.command == TURN) {
            agent().doTurn(30.0);
        }
        Bhv_SetPlay::wait_after_chain_kick(&agent());
        EXPECT_EQ(c.waits,
                  dynamic_cast<IntentionWaitAfterSetPlayKick*>(intention()) != nullptr);
    }
}

}  // namespace
