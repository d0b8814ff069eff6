/*
 * Tests the action effector, which holds one body command plus neck, view, point, attention and
 * say commands for a cycle, clamps and rounds their arguments, records the expected effect of
 * each, and predicts the agent's and the ball's next state from them. makeCommand writes the
 * registered commands into one server message in a fixed order, counts them and clears them;
 * checkCommandCount later compares those counts with a sense_body and withdraws the recorded
 * effect of any command the server did not count. The first tests use an effector without an agent
 * and only its record and read-back operations. EffectorTest builds a full agent, places self and
 * ball at exact states through the estimates' update operations, and compares the captured console
 * text line by line.
 */
#include <vorn/player/action_effector.h>

#include <vorn/common/player_type_set.h>
#include <vorn/param/cmd_line_parser.h>
#include <vorn/param/param_map.h>
#include <vorn/player/ball_object.h>
#include <vorn/player/body_sensor.h>
#include <vorn/player/fullstate_sensor.h>
#include <vorn/player/offside_line_message.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/say_message.h>
#include <vorn/player/see_state.h>
#include <vorn/player/self_object.h>
#include <vorn/player/world_model.h>
#include <vorn/util/game_mode.h>

#include "support/line_count.h"
#include "support/expect_vec_near.h"
#include "support/server_param_fixture.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vorn::ActionEffector;
using vorn::BallObject;
using vorn::BodySensor;
using vorn::FullstateSensor;
using vorn::GameTime;
using vorn::PlayerCommand;
using vorn::SelfObject;
using vorn::Vector2D;

TEST(ActionEffectorRecordTest, StartsWithNothingRecorded)
{
    // Built with a null agent: this test only reads the initial records, so no agent is needed.
    const ActionEffector e(nullptr);
    EXPECT_EQ(nullptr, e.bodyCommand());
    EXPECT_EQ(nullptr, e.turnNeckCommand());
    EXPECT_EQ(nullptr, e.changeViewCommand());
    EXPECT_EQ(nullptr, e.sayCommand());
    EXPECT_EQ(nullptr, e.pointtoCommand());
    EXPECT_EQ(nullptr, e.attentiontoCommand());
    EXPECT_EQ(GameTime(0, 0), e.lastActionTime());
    EXPECT_EQ(PlayerCommand::ILLEGAL, e.lastBodyCommandType());
    EXPECT_FALSE(e.doneTurnNeck());
    EXPECT_EQ(GameTime(0, 0), e.getCatchTime());
    EXPECT_EQ(Vector2D(0.0, 0.0), e.getMovePos());
    EXPECT_EQ(0.0, e.getTurnNeckMoment());
    EXPECT_TRUE(e.getSayMessage().empty());
    EXPECT_TRUE(e.sayMessageCont().empty());
    EXPECT_EQ(0, e.getSayMessageLength());
    EXPECT_EQ(Vector2D(0.0, 0.0), e.getPointtoPos());
    EXPECT_FALSE(e.tackleFoul());

    // The outputs are preset to 9 so that the getters must overwrite them with zeros rather than
    // leave them untouched.
    Vector2D accel(9.0, 9.0), error(9.0, 9.0);
    e.getKickInfo(&accel, &error);
    EXPECT_EQ(Vector2D(0.0, 0.0), accel);
    EXPECT_EQ(Vector2D(0.0, 0.0), error);
    double actual = 9.0, turn_error = 9.0, power = 9.0, dir = 9.0;
    bool foul = true;
    e.getTurnInfo(&actual, &turn_error);
    EXPECT_EQ(0.0, actual);
    EXPECT_EQ(0.0, turn_error);
    e.getDashInfo(&accel, &power);
    EXPECT_EQ(Vector2D(0.0, 0.0), accel);
    EXPECT_EQ(0.0, power);
    e.getTackleInfo(&power, &dir, &foul);
    EXPECT_EQ(0.0, power);
    EXPECT_EQ(0.0, dir);
    EXPECT_FALSE(foul);
}

TEST(ActionEffectorRecordTest, RecordedEffectsAreReadBack)
{
    ActionEffector e(nullptr);
    e.recordKickEffect(Vector2D(1.0, -0.5), Vector2D(0.1, 0.1));
    e.recordTurnEffect(42.0, 2.1);
    e.recordDashEffect(Vector2D(0.6, 0.0), 100.0, 45.0);
    e.recordMoveEffect(Vector2D(-10.0, 5.0));
    e.recordTackleEffect(80.0, -30.0, true);
    e.recordTurnNeckEffect(-25.0);
    // An invalidated point is stored as given, so the pointto position reads back as not valid.
    e.recordPointtoEffect(Vector2D::INVALIDATED);

    Vector2D accel, error;
    e.getKickInfo(&accel, &error);
    EXPECT_EQ(Vector2D(1.0, -0.5), accel);
    EXPECT_EQ(Vector2D(0.1, 0.1), error);
    double actual = 0.0, turn_error = 0.0, power = 0.0, dir = 0.0;
    bool foul = false;
    e.getTurnInfo(&actual, &turn_error);
    EXPECT_EQ(42.0, actual);
    EXPECT_EQ(2.1, turn_error);
    e.getDashInfo(&accel, &power);
    EXPECT_EQ(Vector2D(0.6, 0.0), accel);
    EXPECT_EQ(100.0, power);
    EXPECT_EQ(Vector2D(-10.0, 5.0), e.getMovePos());
    e.getTackleInfo(&power, &dir, &foul);
    EXPECT_EQ(80.0, power);
    EXPECT_EQ(-30.0, dir);
    EXPECT_TRUE(foul);
    EXPECT_TRUE(e.tackleFoul());
    EXPECT_EQ(-25.0, e.getTurnNeckMoment());
    EXPECT_FALSE(e.getPointtoPos().isValid());

    // Null locations are skipped.
    e.getKickInfo(nullptr, nullptr);
    e.getTurnInfo(nullptr, nullptr);
    e.getDashInfo(nullptr, nullptr);
    e.getTackleInfo(nullptr, nullptr, nullptr);
}

TEST(ActionEffectorRecordTest, LastMessageKeepsTheLastCatchTime)
{
    ActionEffector e(nullptr);
    // A catch message also sets the catch time; the dash at cycle 11 then updates the last action
    // time and body type but leaves the catch time at 10.
    e.recordLastMessage(GameTime(10, 0), PlayerCommand::CATCH, true);
    EXPECT_EQ(GameTime(10, 0), e.lastActionTime());
    EXPECT_EQ(PlayerCommand::CATCH, e.lastBodyCommandType());
    EXPECT_TRUE(e.doneTurnNeck());
    EXPECT_EQ(GameTime(10, 0), e.getCatchTime());

    e.recordLastMessage(GameTime(11, 0), PlayerCommand::DASH, false);
    EXPECT_EQ(GameTime(11, 0), e.lastActionTime());
    EXPECT_EQ(PlayerCommand::DASH, e.lastBodyCommandType());
    EXPECT_FALSE(e.doneTurnNeck());
    EXPECT_EQ(GameTime(10, 0), e.getCatchTime());
}


// ---------------------------------------------------------------------------------------------
// Registration, predictions and the command message, on an agent placed at known states.

// Stands in for the decision layer: the client hooks do nothing.
class TestAgent : public vorn::PlayerAgent {
protected:
    // Every client hook returns false or does nothing, so the agent never runs a decision of its
    // own while a test drives it.
    bool initImpl(vorn::CmdLineParser&) override { return false; }
    bool handleStart() override { return false; }
    void handleMessage() override {}
    void handleTimeout(int, std::int64_t) override {}
    void handleExit() override {}
    void actionImpl() override {}
};

// The agent's world model, see state and options are written only by its message dispatch;
// the tests place the agent and the ball through the estimates' own update operations.
template <typename T>
T&
writable(const T& v)
{
    return const_cast<T&>(v);
}

constexpr double EPS = 1e-9;  // round-off of a few arithmetic steps

std::string
text_of(const vorn::PlayerCommand* command)
{
    // A null command gives empty text, so a missing registration compares equal to "".
    std::ostringstream os;
    if (command) {
        command->toStr(os);
    }
    return os.str();
}

class EffectorTest : public vorn_test::ServerParamFixture {
protected:
    void SetUp() override
    {
        // The parameter fixture is set up first because start() builds the agent with the
        // parameters then in force.
        ServerParamFixture::SetUp();
        start();
    }

    void TearDown() override
    {
        // The agent goes first, then the static see mode and the default player type are put back,
        // so a setting made by one test does not carry into the next.
        M_agent.reset();
        vorn::SeeState::S_synch_see_mode = false;
        vorn::PlayerTypeSet::instance().resetDefaultType();
        ServerParamFixture::TearDown();
    }

    // Builds a fresh agent, number 7 of the left team "NORVEL_base", with the server
    // parameters in force; the agent stands at (0, 0) facing 0 with the ball far away.
    void start()
    {
        M_agent = std::make_unique<TestAgent>();
        // Captured so whatever team setup prints stays out of the test log.
        vorn_test::StreamCapture capture(std::cerr);
        ASSERT_TRUE(world().initTeamInfo("NORVEL_base", vorn::LEFT, 7, false));
        // The cycle restarts at 10 for every new agent, and each placeSelf advances it by one, so
        // each full state arrives at a later time than the one before.
        M_cycle = 10;
        placeSelf(Vector2D(0.0, 0.0), Vector2D(0.0, 0.0), 0.0, 0.0);
    }

    void restart(const std::string& server_param)
    {
        // The parameters are given in the server's own message form, then the agent is rebuilt so
        // that it works with them.
        setServerParam("(server_param " + server_param + ")");
        start();
    }

    vorn::WorldModel& world() { return writable(M_agent->world()); }
    SelfObject& self() { return writable(M_agent->world().self()); }
    BallObject& ball() { return writable(M_agent->world().ball()); }
    ActionEffector& effector() { return writable(M_agent->effector()); }

    // Puts the agent at an exactly known state (counts 0).
    void placeSelf(const Vector2D& pos, const Vector2D& vel, const double body,
                   const double neck, const double stamina = 4000.0)
    {
        // A full state gives exact values, so every count becomes 0; type 0 is the default player
        // type whose values the worked numbers in these tests use.
        FullstateSensor::PlayerT p;
        p.side_ = vorn::LEFT;
        p.unum_ = 7;
        p.goalie_ = false;
        p.type_ = 0;
        p.pos_ = pos;
        p.vel_ = vel;
        p.body_ = body;
        p.neck_ = neck;
        p.stamina_ = stamina;
        p.effort_ = 1.0;
        p.recovery_ = 1.0;
        p.stamina_capacity_ = -1.0;
        // The pre-increment gives this full state the next cycle.
        self().updateAfterFullstate(p, effector(), GameTime(++M_cycle, 0));
    }

    // Puts the ball at a known state, seen now, and refreshes the agent's relation to it.
    void placeBall(const Vector2D& pos, const Vector2D& vel, const int pos_count = 0,
                   const int vel_count = 0)
    {
        const Vector2D zero(0.0, 0.0);
        // The relative position is pos minus the agent's position; pos_count and vel_count let a
        // test mark the ball as seen some cycles ago.
        ball().updateAll(pos, zero, pos_count, pos - self().pos(), zero, vel, zero, vel_count);
        // Both sides of the relation are refreshed, the ball from the agent and the agent from the
        // ball, so distance and kick rate follow the new ball.
        ball().updateSelfRelated(self());
        self().updateBallInfo(ball());
    }

    void setGameMode(const std::string& word)
    {
        vorn::GameMode mode;
        // The word is parsed as the server would send it; a word the game mode does not know fails
        // the test here.
        ASSERT_TRUE(mode.update(word, GameTime(M_cycle, 0)));
        world().updateGameMode(mode, GameTime(M_cycle, 0));
    }

    // The console prefix of the agent: team, number and the world model's time.
    std::string prefix()
    {
        std::ostringstream os;
        // The effector's console lines begin with this text, so the expected lines are built from
        // it.
        os << "NORVEL_base 7: " << world().time();
        return os.str();
    }

    std::string message()
    {
        std::ostringstream os;
        // makeCommand sends, counts and clears the registered commands, so each call changes the
        // effector's state.
        effector().makeCommand(os);
        return os.str();
    }

    std::unique_ptr<TestAgent> M_agent;
    long M_cycle = 10;
};

TEST_F(EffectorTest, TurnMomentScalesWithInertiaAndIsClamped)
{
    // inertia_moment 5, player_rand 0.05, moments within [-180, 180].
    // command = moment * (1 + 5 * speed), actual = command / (1 + 5 * speed).
    struct Case {
        double speed, moment, command, actual;
    } const cases[] = {
        {0.2, 60.0, 120.0, 60.0},     // 60 * 2
        {0.2, 120.0, 180.0, 90.0},    // 240 over the maximum
        {0.2, -120.0, -180.0, -90.0}, // -240 under the minimum
        {0.2, 90.0, 180.0, 90.0},     // exactly the maximum
        {0.0, 180.0, 180.0, 180.0},   // standing: no inertia
        {0.0, 33.3337, 33.334, 33.334},  // rounded to 0.001
    };
    for (const Case& c : cases) {
        // Each case places the agent anew with the speed that scales the turn moment.
        placeSelf(Vector2D(0.0, 0.0), Vector2D(c.speed, 0.0), 0.0, 0.0);
        vorn_test::StreamCapture capture(std::cerr);
        effector().setTurn(c.moment);
        // Clamping a turn prints nothing, unlike the kick and dash limits below.
        EXPECT_EQ("", capture.text());
        const auto* turn = dynamic_cast<const vorn::PlayerTurnCommand*>(effector().bodyCommand());
        ASSERT_NE(nullptr, turn) << c.moment;
        EXPECT_NEAR(c.command, turn->turnMoment(), EPS) << c.moment;
        double actual = 0.0, error = 0.0;
        effector().getTurnInfo(&actual, &error);
        EXPECT_NEAR(c.actual, actual, EPS) << c.moment;
        // The turn error is player_rand times the actual turn, for example 0.05 * 90 = 4.5 in the
        // clamped cases.
        EXPECT_NEAR(std::fabs(0.05 * c.actual), error, EPS) << c.moment;
    }
}

TEST_F(EffectorTest, KickPowerIsClampedWithOneLinePerChange)
{
    // The ball is placed 0.5 m ahead before any kick is registered.
    placeBall(Vector2D(0.5, 0.0), Vector2D(0.0, 0.0));
    struct Case {
        double power, registered;
        const char* line;  // the console text after the prefix, "" for none
    } const cases[] = {
        {150.0, 100.0, " kick power is over max. com=150 > sparam=100\n"},
        {100.02, 100.0, " kick power is over max. com=100.02 > sparam=100\n"},
        {100.005, 100.005, ""},  // inside the 0.01 margin
        {100.0, 100.0, ""},
        {0.0, 0.0, ""},
        {-10.0, 0.0, " negative kick power -10\n"},
        {55.55555, 55.556, ""},  // rounded to 0.001
    };
    for (const Case& c : cases) {
        vorn_test::StreamCapture capture(std::cerr);
        effector().setKick(c.power, 0.0);
        // An empty expected line means nothing may be printed; any other line carries the agent
        // prefix.
        EXPECT_EQ(c.line[0] == '\0' ? std::string() : prefix() + c.line, capture.text())
            << c.power;
        const auto* kick = dynamic_cast<const vorn::PlayerKickCommand*>(effector().bodyCommand());
        ASSERT_NE(nullptr, kick) << c.power;
        EXPECT_NEAR(c.registered, kick->kickPower(), EPS) << c.power;
    }
}

TEST_F(EffectorTest, KickExpectsBallAccelerationAlongTheGlobalDirection)
{
    // kick_rand 0.1 makes the kick error non-zero.
    restart("(kick_rand 0.1)");
    // Body 90, ball 0.5 m straight ahead of the body: kick rate
    // 0.027 * (1 - 0.25 * (0.5 - 0.085 - 0.3) / 0.7) = 0.0258910714...
    placeSelf(Vector2D(0.0, 0.0), Vector2D(0.0, 0.0), 90.0, 0.0);
    placeBall(Vector2D(0.0, 0.5), Vector2D(0.3, 0.0));
    // -90 from body 90 is global direction 0, so the acceleration lies along +x: 100 *
    // 0.0258910714 = 2.5891071.
    effector().setKick(100.0, -90.0);  // global direction 0
    Vector2D accel, error;
    effector().getKickInfo(&accel, &error);
    EXPECT_VEC_NEAR(Vector2D(2.589107142857143, 0.0), accel);
    EXPECT_VEC_NEAR(Vector2D(0.1, 0.1), error);  // 100 * kick_rand 0.1 / 100

    // Next cycle: ball (0, 0.5) + vel (0.3, 0) + accel; velocity (vel + accel) * 0.94.
    EXPECT_VEC_NEAR(Vector2D(2.8891071428571427, 0.5), effector().queuedNextBallPos());
    // (0.3 + 2.5891071) * 0.94 = 2.7157607, with ball_decay 0.94.
    EXPECT_VEC_NEAR(Vector2D(2.715760714285714, 0.0), effector().queuedNextBallVel());
    // 2.89 m from the agent is far outside the kickable area.
    EXPECT_FALSE(effector().queuedNextBallKickable());

    // Without the kick the ball drifts to (0.3, 0.5), 0.583 m away: kickable
    // (below the kickable area 1.085 less 0.06).
    effector().clearAllCommands();
    EXPECT_VEC_NEAR(Vector2D(0.3, 0.5), effector().queuedNextBallPos());
    EXPECT_VEC_NEAR(Vector2D(0.282, 0.0), effector().queuedNextBallVel());
    EXPECT_TRUE(effector().queuedNextBallKickable());
}

TEST_F(EffectorTest, DashPowerAndDirectionAreClamped)
{
    // Dash directions are limited to [-90, 90] in steps of 45 degrees.
    restart("(min_dash_angle -90) (max_dash_angle 90) (dash_angle_step 45)");
    struct Case {
        double power, dir;
        double registered_power, registered_dir;
        const char* line;
    } const cases[] = {
        {100.0, 0.0, 100.0, 0.0, ""},
        {120.0, 0.0, 100.0, 0.0, " over dash power range: 120\n"},
        {100.005, 0.0, 100.0, 0.0, ""},  // inside the margin: conserved to the maximum
        {-150.0, 0.0, -100.0, 0.0, " over dash power range: -150\n"},
        {50.0, 120.0, 50.0, 90.0, " over dash angle range: 120\n"},
        {50.0, -90.005, 50.0, -90.0, ""},
        {50.0, 30.0, 50.0, 45.0, ""},    // to the 45-degree step
        {50.0, -20.0, 50.0, -0.0, ""},
    };
    for (const Case& c : cases) {
        vorn_test::StreamCapture capture(std::cerr);
        // The direction is rounded to the nearest multiple of the step: 30 / 45 = 0.67 rounds to
        // 45, and -20 / 45 = -0.44 rounds to -0.
        effector().setDash(c.power, c.dir);
        EXPECT_EQ(c.line[0] == '\0' ? std::string() : prefix() + c.line, capture.text())
            << c.power << ' ' << c.dir;
        const auto* dash = dynamic_cast<const vorn::PlayerDashCommand*>(effector().bodyCommand());
        ASSERT_NE(nullptr, dash);
        EXPECT_NEAR(c.registered_power, dash->dashPower(), EPS) << c.power << ' ' << c.dir;
        EXPECT_NEAR(c.registered_dir, dash->dashDir(), EPS) << c.power << ' ' << c.dir;
    }
}

TEST_F(EffectorTest, DashExpectsAccelerationByDirectionRate)
{
    // The full circle is allowed, so 90 and 45 are both reachable directions.
    restart("(min_dash_angle -180) (max_dash_angle 180) (dash_angle_step 45)");
    // Standing at (1, 1), body 0, effort 1, dash_power_rate 0.006; direction rate
    // 1 ahead, 0.25 + 0.75 * (1 - a / 90) up to 90 degrees, side_dash_rate 0.25.
    placeSelf(Vector2D(1.0, 1.0), Vector2D(0.0, 0.0), 0.0, 0.0);
    struct Case {
        double power, dir;
        Vector2D accel;
    } const cases[] = {
        {100.0, 0.0, Vector2D(0.6, 0.0)},                           // 100 * 0.006
        {100.0, 90.0, Vector2D(0.0, 0.15)},                         // * 0.25
        {100.0, 45.0, Vector2D(0.265165042944955, 0.265165042944955)},  // 0.375 at 45
        {-50.0, 0.0, Vector2D(-0.3, 0.0)},                          // backwards
    };
    for (const Case& c : cases) {
        // The acceleration comes back in global coordinates; at 45 degrees the rate is 0.25 + 0.75
        // * 0.5 = 0.625, so its length is 0.6 * 0.625 = 0.375, split equally between x and y.
        effector().setDash(c.power, c.dir);
        Vector2D accel;
        double power = 0.0;
        effector().getDashInfo(&accel, &power);
        EXPECT_VEC_NEAR(c.accel, accel);
        EXPECT_NEAR(c.power, power, EPS);
        // From standing, the next position is the start plus the acceleration.
        EXPECT_VEC_NEAR(Vector2D(1.0, 1.0) + c.accel, effector().queuedNextSelfPos());
    }
}

TEST_F(EffectorTest, DashIsLimitedByStaminaAndSpeed)
{
    // A backward dash costs twice its power: -100 needs 200 of the 100 left, so -50.
    placeSelf(Vector2D(0.0, 0.0), Vector2D(0.0, 0.0), 0.0, 0.0, 100.0);
    effector().setDash(-100.0);
    Vector2D accel;
    double power = 0.0;
    effector().getDashInfo(&accel, &power);
    EXPECT_NEAR(-50.0, power, EPS);
    EXPECT_VEC_NEAR(Vector2D(-0.3, 0.0), accel);  // 50 * 0.006, backwards

    // Running at 1.0 along the body: only sqrt(1.2^2) - 1.0 = 0.2 more is allowed, which is
    // power 0.2 / 0.006 = 33.333.
    placeSelf(Vector2D(0.0, 0.0), Vector2D(1.0, 0.0), 0.0, 0.0);
    effector().setDash(100.0);
    effector().getDashInfo(&accel, &power);
    // 0.2 / 0.006 = 33.3333, rounded to 0.001.
    EXPECT_NEAR(33.333, power, EPS);
    EXPECT_VEC_NEAR(Vector2D(33.333 * 0.006, 0.0), accel);
    EXPECT_VEC_NEAR(Vector2D(1.0 + 33.333 * 0.006, 0.0), effector().queuedNextSelfPos());

    // Sideways speed alone above the limit: the dash keeps its power, and the prediction
    // caps the speed at player_speed_max 1.2: (0.6, 1.5) scaled to length 1.2.
    placeSelf(Vector2D(0.0, 0.0), Vector2D(0.0, 1.5), 0.0, 0.0);
    effector().setDash(100.0);
    effector().getDashInfo(&accel, &power);
    EXPECT_NEAR(100.0, power, EPS);
    // (0.6, 1.5) has length 1.6155; scaled by 1.2 / 1.6155 it gives (0.4457, 1.1142).
    EXPECT_VEC_NEAR(Vector2D(0.44566881162492444, 1.1141720290623112),
                    effector().queuedNextSelfPos());
    EXPECT_NEAR(1.2, effector().queuedNextSelfPos().r(), EPS);
}

TEST_F(EffectorTest, DashAccelerationIsCappedByPlayerAccelMax)
{
    // dash_power_rate 0.02: power 100 would give 2.0; the speed limit 1.2 leaves power
    // 1.2 / 0.02 = 60, whose acceleration 1.2 is then capped at player_accel_max 1.0.
    restart("(dash_power_rate 0.02)");
    effector().setDash(100.0);
    Vector2D accel;
    double power = 0.0;
    effector().getDashInfo(&accel, &power);
    EXPECT_NEAR(60.0, power, EPS);
    // The capped acceleration keeps its direction along the body.
    EXPECT_VEC_NEAR(Vector2D(1.0, 0.0), accel);
}

TEST_F(EffectorTest, TackleDirectionFromVersion12)
{
    struct Case {
        double value, registered;
        const char* line;
    } const cases[] = {
        {-180.0, -180.0, ""},
        {180.0, 180.0, ""},
        {200.0, -160.0, "tackle dir over the range. dir=200\n"},  // no blank after the time
        {-190.5, 169.5, "tackle dir over the range. dir=-190.5\n"},
    };
    // With the default client version the tackle argument is a direction, wrapped into [-180, 180]
    // rather than clamped: 200 becomes -160 and -190.5 becomes 169.5.
    placeSelf(Vector2D(0.0, 0.0), Vector2D(0.0, 0.0), 30.0, 0.0);
    for (const Case& c : cases) {
        vorn_test::StreamCapture capture(std::cerr);
        effector().setTackle(c.value, true);
        EXPECT_EQ(c.line[0] == '\0' ? std::string() : prefix() + c.line, capture.text());
        const auto* tackle =
            dynamic_cast<const vorn::PlayerTackleCommand*>(effector().bodyCommand());
        ASSERT_NE(nullptr, tackle);
        EXPECT_NEAR(c.registered, tackle->tacklePowerOrDir(), EPS) << c.value;
        double power = 0.0, dir = 0.0;
        bool foul = false;
        effector().getTackleInfo(&power, &dir, &foul);
        // The power reported for a directed tackle is always max_tackle_power, 100.
        EXPECT_EQ(100.0, power);  // max_tackle_power
        EXPECT_NEAR(c.registered, dir, EPS);
        EXPECT_TRUE(foul);
    }
}

TEST_F(EffectorTest, TacklePowerBelowVersion12)
{
    {
        // The client version is lowered to 11 by parsing a command line into the agent's options,
        // which makes setTackle take a power instead of a direction.
        vorn::ParamMap map("Player options");
        writable(M_agent->config()).createParamMap(map);
        vorn::CmdLineParser parser(std::list<std::string>{"--version", "11"});
        ASSERT_TRUE(parser.parse(map));
        ASSERT_EQ(11.0, M_agent->config().version());
    }
    placeSelf(Vector2D(0.0, 0.0), Vector2D(0.0, 0.0), 30.0, 0.0);
    struct Case {
        double value, registered, dir;
        const char* line;
    } const cases[] = {
        {100.0, 100.0, 30.0, ""},
        {100.005, 100.005, 30.0, ""},
        {120.0, 100.0, 30.0, "tackle power overflow. com=120 > sparam=100\n"},
        {-50.0, -50.0, -150.0, ""},  // backwards: body + 180
        {-60.0, -50.0, -150.0, "tackle power underflow -60\n"},  // max_back_tackle_power 50
        {0.0, 0.0, -150.0, ""},
    };
    for (const Case& c : cases) {
        vorn_test::StreamCapture capture(std::cerr);
        // The foul flag passed is false, and the record keeps it false in every case.
        effector().setTackle(c.value, false);
        EXPECT_EQ(c.line[0] == '\0' ? std::string() : prefix() + c.line, capture.text());
        double power = 0.0, dir = 0.0;
        bool foul = true;
        effector().getTackleInfo(&power, &dir, &foul);
        EXPECT_NEAR(c.registered, power, EPS) << c.value;
        // A positive power tackles along the body 30; a negative one tackles backwards, at 30 +
        // 180 = 210, recorded as -150.
        EXPECT_NEAR(c.dir, dir, EPS) << c.value;
        EXPECT_FALSE(foul);
    }
}

TEST_F(EffectorTest, CatchAimsAtTheBallPlusTheHalfDiagonal)
{
    // Body 10, ball at 30 degrees: 20 relative, plus atan2(1.0 / 2, 2.0) = 14.0362 degrees.
    placeSelf(Vector2D(0.0, 0.0), Vector2D(0.0, 0.0), 10.0, 0.0);
    placeBall(Vector2D::polar2vector(1.0, 30.0), Vector2D(0.0, 0.0));
    effector().setCatch();
    const auto* c = dynamic_cast<const vorn::PlayerCatchCommand*>(effector().bodyCommand());
    ASSERT_NE(nullptr, c);
    // 20 + 14.0362 = 34.0362 degrees.
    EXPECT_NEAR(34.036243467926479, c->catchDir(), 1e-9);

    // The catch time is that of the message that carries the catch.
    EXPECT_EQ(GameTime(0, 0), effector().getCatchTime());
    // reset() starts a new message; the catch time is set only when message() actually sends the
    // catch.
    effector().reset();
    // find returning 0 means the message begins with the catch command.
    EXPECT_EQ(0u, message().find("(catch 34.036"));
    EXPECT_EQ(world().time(), effector().getCatchTime());
    EXPECT_EQ(PlayerCommand::CATCH, effector().lastBodyCommandType());
}

TEST_F(EffectorTest, MoveTargetIsKeptOnThePitchAndInOurHalf)
{
    struct Case {
        double x, y;
        Vector2D registered;
        std::vector<std::string> lines;
    } const cases[] = {
        {-10.0, 5.0, Vector2D(-10.0, 5.0), {}},
        {-52.5, -34.0, Vector2D(-52.5, -34.0), {}},
        {60.0, 40.0, Vector2D(-0.1, 34.0),
         {" Must move to a place in the pitch (60, 40)",
          " Must move to a place in our half (52.5, 34)"}},
        {-60.0, 0.0, Vector2D(-52.5, 0.0), {" Must move to a place in the pitch (-60, 0)"}},
        {0.0, 0.0, Vector2D(0.0, 0.0), {}},
        {0.5, 0.0, Vector2D(-0.1, 0.0), {" Must move to a place in our half (0.5, 0)"}},
    };
    for (const Case& c : cases) {
        vorn_test::StreamCapture capture(std::cerr);
        // The target is first clamped to the pitch, then to our half, where a positive x becomes
        // -0.1: (60, 40) goes to (52.5, 34), then to (-0.1, 34), with one line per clamp.
        effector().setMove(c.x, c.y);
        std::string expected;
        for (const std::string& line : c.lines) {
            expected += prefix() + line + "\n";
        }
        EXPECT_EQ(expected, capture.text());
        const auto* move = dynamic_cast<const vorn::PlayerMoveCommand*>(effector().bodyCommand());
        ASSERT_NE(nullptr, move);
        EXPECT_EQ(c.registered, move->movePos());
        EXPECT_EQ(c.registered, effector().getMovePos());
    }

    // Without kick-off offside our half is not enforced.
    restart("(forbid_kick_off_offside 0)");
    effector().setMove(10.0, 0.0);
    EXPECT_EQ(Vector2D(10.0, 0.0), effector().getMovePos());
}

TEST_F(EffectorTest, MoveAfterOurGoalieCatchStaysInsideThePenaltyArea)
{
    // goalie_catch_ball_l is a catch by our own goalie, since this agent plays on the left.
    setGameMode("goalie_catch_ball_l");
    ASSERT_EQ(vorn::GameMode::GoalieCatch_, world().gameMode().type());
    struct Case {
        double x, y;
        Vector2D registered;
        std::vector<std::string> lines;
    } const cases[] = {
        {-45.0, 10.0, Vector2D(-45.0, 10.0), {}},
        {-30.0, 25.0, Vector2D(-37.0, 19.16),
         {" Must move to a place within penalty area(2) (-30, 25)",
          " Must move to a place within penalty area(3) (-37, 25)"}},
        {-60.0, 0.0, Vector2D(-51.5, 0.0),
         {" Must move to a place in the pitch (-60, 0)",
          " Must move to a place within penalty area(1) (-52.5, 0)"}},
        {-40.0, -25.0, Vector2D(-40.0, -19.16),
         {" Must move to a place within penalty area(4) (-40, -25)"}},
    };
    for (const Case& c : cases) {
        vorn_test::StreamCapture capture(std::cerr);
        // Each rule that changes the target prints its own line showing the target before that
        // rule, so (-30, 25) first has x pulled to -37 and then y to 19.16.
        effector().setMove(c.x, c.y);
        std::string expected;
        for (const std::string& line : c.lines) {
            expected += prefix() + line + "\n";
        }
        EXPECT_EQ(expected, capture.text());
        EXPECT_VEC_NEAR(c.registered, effector().getMovePos());
    }

    // The opponents' goalie catch does not limit our move.
    setGameMode("goalie_catch_ball_r");
    // A catch by the other side's goalie leaves only the pitch and half rules, so (-30, 25) is
    // kept.
    effector().setMove(-30.0, 25.0);
    EXPECT_EQ(Vector2D(-30.0, 25.0), effector().getMovePos());
}

TEST_F(EffectorTest, TurnNeckIsWholeDegreesWithinTheNeckRange)
{
    // Neck moments are limited to [-90, 90].
    restart("(maxneckmoment 90) (minneckmoment -90)");
    struct Case {
        double neck, moment, registered;
        const char* line;
    } const cases[] = {
        {80.0, 100.0, 10.0, " (setTurnNeck) over max moment. 100\n"},  // 90, then 80 + 90 > 90
        {80.0, 5.0, 5.0, ""},
        {80.0, 10.0, 10.0, ""},     // exactly to the maximum neck angle
        {80.0, 30.0, 10.0, ""},     // rint(90 - 80)
        {0.0, 10.4, 10.0, ""},
        {0.0, 90.005, 90.0, ""},    // inside the margin
        {-80.0, -30.0, -10.0, ""},  // rint(-90 + 80)
        {0.0, -95.0, -90.0, " (setTurnNeck) under min moment. -95\n"},
        {31.5, 60.0, 58.0, ""},     // next 91.5 over 90: rint(58.5), halves to even
    };
    for (const Case& c : cases) {
        placeSelf(Vector2D(0.0, 0.0), Vector2D(0.0, 0.0), 0.0, c.neck);
        vorn_test::StreamCapture capture(std::cerr);
        // The moment is clamped to the moment range, then cut so neck plus moment stays within the
        // neck range, then rounded to whole degrees; from neck 80, a moment of 100 becomes 90,
        // then 10.
        effector().setTurnNeck(c.moment);
        EXPECT_EQ(c.line[0] == '\0' ? std::string() : prefix() + c.line, capture.text());
        ASSERT_NE(nullptr, effector().turnNeckCommand());
        EXPECT_EQ(c.registered, effector().turnNeckCommand()->moment())
            << c.neck << ' ' << c.moment;
        // The recorded neck moment is the same rounded value the command carries.
        EXPECT_EQ(c.registered, effector().getTurnNeckMoment());
    }
}

TEST_F(EffectorTest, SupportCommandsTakeTheirTexts)
{
    // Facing 90 (body 60, neck 30) at (10, 0).
    placeSelf(Vector2D(10.0, 0.0), Vector2D(0.0, 0.0), 60.0, 30.0);
    effector().setPointto(5.0, 0.0);  // 5 m behind-left: (0, 5) in the face frame
    ASSERT_NE(nullptr, effector().pointtoCommand());
    EXPECT_NEAR(5.0, effector().pointtoCommand()->pointtoDist(), EPS);
    // Face 90 at (10, 0): the target (5, 0) lies 5 m away at global 180, 90 degrees left of the
    // face.
    EXPECT_NEAR(90.0, effector().pointtoCommand()->pointtoDir(), EPS);
    EXPECT_EQ(Vector2D(5.0, 0.0), effector().getPointtoPos());
    // Turning pointing off also invalidates the recorded point.
    effector().setPointtoOff();
    EXPECT_EQ("(pointto off)", text_of(effector().pointtoCommand()));
    EXPECT_FALSE(effector().getPointtoPos().isValid());

    effector().setAttentionto(vorn::LEFT, 5);
    EXPECT_EQ("(attentionto our 5)", text_of(effector().attentiontoCommand()));
    effector().setAttentionto(vorn::RIGHT, 9);
    // The side is written as our or opp relative to the agent's own side, here the left.
    EXPECT_EQ("(attentionto opp 9)", text_of(effector().attentiontoCommand()));
    effector().setAttentiontoOff();
    EXPECT_EQ("(attentionto off)", text_of(effector().attentiontoCommand()));

    effector().setChangeView(vorn::ViewWidth::WIDE);
    // Only the width is chosen; the quality is written as high.
    EXPECT_EQ("(change_view wide high)", text_of(effector().changeViewCommand()));
}

TEST_F(EffectorTest, NonFiniteArgumentsAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    placeBall(Vector2D(0.5, 0.0), Vector2D(0.0, 0.0));
    struct Case {
        const char* name;  // the operation named in the error line
        std::function<void(ActionEffector&)> call;
    } const cases[] = {
        {"(setTurn)", [&](ActionEffector& e) { e.setTurn(nan); }},
        {"(setDash)", [&](ActionEffector& e) { e.setDash(nan); }},
        {"(setDash)", [&](ActionEffector& e) { e.setDash(100.0, inf); }},
        {"(setKick)", [&](ActionEffector& e) { e.setKick(inf, 0.0); }},
        {"(setKick)", [&](ActionEffector& e) { e.setKick(50.0, nan); }},
        {"(setTackle)", [&](ActionEffector& e) { e.setTackle(nan, false); }},
        {"(setMove)", [&](ActionEffector& e) { e.setMove(nan, 0.0); }},
        {"(setTurnNeck)", [&](ActionEffector& e) { e.setTurnNeck(-inf); }},
        {"(setPointto)", [&](ActionEffector& e) { e.setPointto(0.0, nan); }},
    };
    for (const Case& c : cases) {
        // Clearing before each case means any registration by the refused call would show as a
        // non-null command.
        effector().clearAllCommands();
        {
            vorn_test::StreamCapture capture(std::cerr);
            c.call(effector());
            const std::string text = capture.text();
            EXPECT_EQ(1u, vorn_test::line_count(text)) << c.name << ": " << text;
            // The single line must start with the prefix, the error marker and the operation's
            // name.
            EXPECT_EQ(0u, text.find(prefix() + " ***ERROR*** " + c.name)) << text;
        }
        EXPECT_EQ(nullptr, effector().bodyCommand()) << c.name;
        EXPECT_EQ(nullptr, effector().turnNeckCommand()) << c.name;
        EXPECT_EQ(nullptr, effector().pointtoCommand()) << c.name;

        Vector2D kick_accel, kick_error, dash_accel;
        double turn = 0.0, turn_error = 0.0, dash_power = 0.0, tackle_power = 0.0,
               tackle_dir = 0.0;
        effector().getKickInfo(&kick_accel, &kick_error);
        effector().getTurnInfo(&turn, &turn_error);
        effector().getDashInfo(&dash_accel, &dash_power);
        effector().getTackleInfo(&tackle_power, &tackle_dir, nullptr);
        // Every recorded effect must stay finite: a refused call records nothing from its bad
        // argument.
        for (const double v : {kick_accel.x, kick_accel.y, kick_error.x, dash_accel.x,
                               dash_accel.y, turn, turn_error, dash_power, tackle_power,
                               tackle_dir, effector().getMovePos().x,
                               effector().getTurnNeckMoment()}) {
            EXPECT_TRUE(std::isfinite(v)) << c.name;
        }
        EXPECT_TRUE(effector().queuedNextSelfPos().isValid()) << c.name;

        // Nothing of that kind goes out: without a body command the default turn is sent.
        vorn_test::StreamCapture capture(std::cerr);
        const std::string msg = message();
        // The refused call also counts for nothing in the message, which holds only the default
        // turn.
        EXPECT_EQ("(turn 0)", msg) << c.name;
    }
}

TEST_F(EffectorTest, RefusedRegistrationKeepsTheEarlierOne)
{
    effector().setDash(60.0);
    vorn_test::StreamCapture capture(std::cerr);
    // The NaN kick is refused, so the dash registered before it survives.
    effector().setKick(std::numeric_limits<double>::quiet_NaN(), 0.0);
    ASSERT_NE(nullptr, effector().bodyCommand());
    EXPECT_EQ("(dash 60)", text_of(effector().bodyCommand()));
}

TEST_F(EffectorTest, LaterBodyRegistrationReplacesTheEarlier)
{
    effector().setTurn(30.0);
    effector().setDash(100.0);
    EXPECT_EQ("(dash 100)", text_of(effector().bodyCommand()));
    // Only the dash's effect is refreshed; the turn's stays until the next turn.
    double actual = 0.0;
    effector().getTurnInfo(&actual, nullptr);
    EXPECT_EQ(30.0, actual);
    // The prediction follows the registered command only.
    EXPECT_EQ(0.0, effector().queuedNextSelfBody().degree());
    // Dash 100 from standing at body 0 moves the agent 100 * 0.006 = 0.6 along x.
    EXPECT_VEC_NEAR(Vector2D(0.6, 0.0), effector().queuedNextSelfPos());
}

TEST_F(EffectorTest, MessageOrderAndCounts)
{
    // In synchronous mode a done command goes out, placed after attentionto and before say.
    restart("(synch_mode 1)");
    placeBall(Vector2D(0.5, 0.0), Vector2D(0.0, 0.0));
    effector().reset();
    effector().setKick(50.0, 0.0);
    // The kick has been registered and is expected to move the ball.
    ASSERT_GT(effector().queuedNextBallVel().x, 0.0);
    effector().setTurnNeck(20.0);
    effector().setChangeView(vorn::ViewWidth::NARROW);
    effector().setPointto(10.0, 0.0);
    effector().setAttentionto(vorn::LEFT, 3);
    // The wait request block writes the single character w, which becomes the say text.
    effector().addSayMessage(std::make_unique<vorn::WaitRequestMessage>());
    std::string msg;
    {
        vorn_test::StreamCapture capture(std::cerr);
        msg = message();
        EXPECT_EQ("", capture.text());
    }
    EXPECT_EQ("(kick 50 0)(turn_neck 20)(change_view narrow high)(pointto 10 0)"
              "(attentionto our 3)(done)(say \"w\")",
              msg);
    EXPECT_EQ(PlayerCommand::KICK, effector().lastBodyCommandType());
    EXPECT_TRUE(effector().doneTurnNeck());
    EXPECT_EQ(world().time(), effector().lastActionTime());
    EXPECT_EQ("w", effector().getSayMessage());
    for (const PlayerCommand::Type t :
         {PlayerCommand::KICK, PlayerCommand::TURN_NECK, PlayerCommand::CHANGE_VIEW,
          PlayerCommand::POINTTO, PlayerCommand::ATTENTIONTO, PlayerCommand::SAY}) {
        EXPECT_EQ(1, effector().commandCount(t)) << PlayerCommand::NAMES[t];
    }
    // The done command is sent but not counted.
    EXPECT_EQ(0, effector().commandCount(PlayerCommand::DONE));
    EXPECT_EQ(0, effector().commandCount(PlayerCommand::TURN));
    // After the message the predictions assume no command: the kick no longer moves the ball.
    EXPECT_EQ(Vector2D(0.0, 0.0), effector().queuedNextBallVel());

    // The commands are gone after the message; the say command stays until the end of the
    // decision.
    EXPECT_EQ(nullptr, effector().bodyCommand());
    EXPECT_EQ(nullptr, effector().turnNeckCommand());
    // The say command stays while the other commands are cleared by the message.
    EXPECT_NE(nullptr, effector().sayCommand());
    effector().clearAllCommands();
    EXPECT_EQ(nullptr, effector().sayCommand());
    EXPECT_TRUE(effector().sayMessageCont().empty());
    // The record of the message survives the end of the decision.
    EXPECT_EQ(PlayerCommand::KICK, effector().lastBodyCommandType());
    EXPECT_EQ("w", effector().getSayMessage());
    effector().reset();
    // reset() clears the record of the last message that clearAllCommands kept.
    EXPECT_EQ(PlayerCommand::ILLEGAL, effector().lastBodyCommandType());
    EXPECT_FALSE(effector().doneTurnNeck());
    EXPECT_EQ("", effector().getSayMessage());
}

TEST_F(EffectorTest, MissingBodyCommandSendsATurnOfZero)
{
    effector().reset();
    std::string msg;
    {
        vorn_test::StreamCapture capture(std::cerr);
        msg = message();
        // With no body command a warning is printed and a turn of 0 goes out in its place.
        EXPECT_EQ(prefix() + "  WARNING. no body command.\n", capture.text());
    }
    EXPECT_EQ("(turn 0)", msg);
    EXPECT_EQ(1, effector().commandCount(PlayerCommand::TURN));
    EXPECT_EQ(PlayerCommand::ILLEGAL, effector().lastBodyCommandType());

    // In synchronous mode, with only a neck turn.
    restart("(synch_mode 1)");
    effector().reset();
    effector().setTurnNeck(30.0);
    vorn_test::StreamCapture capture(std::cerr);
    EXPECT_EQ("(turn 0)(turn_neck 30)(done)", message());
}

TEST_F(EffectorTest, FrozenAgentSendsNoBodyCommand)
{
    std::ostringstream os;
    // The sense_body reports the tackle expiring in 2 cycles, which the agent takes as being
    // frozen.
    os << "(sense_body " << M_cycle + 1
       << " (view_mode high normal) (stamina 4000 1 130600) (speed 0 0) (head_angle 0)"
          " (kick 0) (dash 0) (turn 0) (say 0) (turn_neck 0) (catch 0) (move 0)"
          " (change_view 0) (arm (movable 0) (expires 0) (target 0 0) (count 0))"
          " (focus (target none) (count 0)) (tackle (expires 2) (count 0))"
          " (collision none) (foul (charged 0) (card none)))";
    BodySensor sense;
    {
        vorn_test::StreamCapture capture(std::cerr);
        // Parsing and updating are captured so any console output stays out of the checked text.
        sense.parse1(os.str().c_str(), 14.0, GameTime(M_cycle + 1, 0));
        self().updateAfterSenseBody(sense, effector(), GameTime(M_cycle + 1, 0));
    }
    ASSERT_EQ(2, self().tackleExpires());

    effector().reset();
    effector().setTurnNeck(10.0);
    vorn_test::StreamCapture capture(std::cerr);
    EXPECT_EQ("(turn_neck 10)", message());
    EXPECT_EQ("", capture.text());
    EXPECT_EQ(0, effector().commandCount(PlayerCommand::TURN));
}

TEST_F(EffectorTest, SayBlockThatDoesNotFitIsLeftOut)
{
    // player_say_msg_size 10: ball 6 + pass 10 does not fit, intercept 3 still does.
    const Vector2D ball_pos(10.0, -5.0), ball_vel(1.0, 0.5);
    effector().addSayMessage(std::make_unique<vorn::BallMessage>(ball_pos, ball_vel));
    effector().addSayMessage(std::make_unique<vorn::PassMessage>(
        9, Vector2D(20.0, 0.0), ball_pos, ball_vel));
    effector().addSayMessage(std::make_unique<vorn::InterceptMessage>(true, 9, 4));
    // 19 is the sum of the block lengths 6 + 10 + 3, counted before any block is fitted.
    EXPECT_EQ(19, effector().getSayMessageLength());

    std::string ball_text, intercept_text;
    ASSERT_TRUE(vorn::BallMessage(ball_pos, ball_vel).toStr(ball_text));
    ASSERT_TRUE(vorn::InterceptMessage(true, 9, 4).toStr(intercept_text));

    std::string msg;
    {
        vorn_test::StreamCapture capture(std::cerr);
        effector().setTurn(0.0);
        msg = message();
        std::ostringstream line;
        // This error line has its own prefix, the agent's number and time without the team name.
        line << "7 : " << world().time() << " Error say message builder. type=[p]\n";
        EXPECT_EQ(line.str(), capture.text());
    }
    EXPECT_EQ(ball_text + intercept_text, effector().getSayMessage());
    // 6 + 3 = 9 characters: the pass block is left out, but the intercept block after it still
    // fits.
    EXPECT_EQ(9u, effector().getSayMessage().size());
    EXPECT_EQ("(turn 0)(say \"" + ball_text + intercept_text + "\")", msg);
}

TEST_F(EffectorTest, RemoveSayMessageRemovesEveryBlockWithTheHeader)
{
    effector().addSayMessage(std::make_unique<vorn::WaitRequestMessage>());
    effector().addSayMessage(std::make_unique<vorn::StaminaMessage>(3000.0));
    effector().addSayMessage(std::make_unique<vorn::WaitRequestMessage>());
    // false when no block has the header; true removes every block that has it, here two of three.
    EXPECT_FALSE(effector().removeSayMessage('p'));
    EXPECT_EQ(3u, effector().sayMessageCont().size());
    EXPECT_TRUE(effector().removeSayMessage('w'));
    ASSERT_EQ(1u, effector().sayMessageCont().size());
    EXPECT_EQ('s', effector().sayMessageCont().front()->header());
}

// A sense_body of the next cycle with the given command counts.
BodySensor
sense_with_counts(const std::map<std::string, int>& counts, const long cycle)
{
    // A command missing from the map counts 0.
    const auto n = [&](const char* name) {
        const auto it = counts.find(name);
        return it == counts.end() ? 0 : it->second;
    };
    std::ostringstream os;
    // pointto is reported in the arm count, attentionto in the focus count and tackle in the
    // tackle count.
    os << "(sense_body " << cycle
       << " (view_mode high normal) (stamina 4000 1 130600) (speed 0 0) (head_angle 0)"
       << " (kick " << n("kick") << ") (dash " << n("dash") << ") (turn " << n("turn")
       << ") (say " << n("say") << ") (turn_neck " << n("turn_neck") << ") (catch "
       << n("catch") << ") (move " << n("move") << ") (change_view " << n("change_view")
       << ") (arm (movable 0) (expires 0) (target 0 0) (count " << n("pointto")
       << ")) (focus (target none) (count " << n("attentionto")
       << ")) (tackle (expires 0) (count " << n("tackle")
       << ")) (collision none) (foul (charged 0) (card none)))";
    BodySensor sense;
    vorn_test::StreamCapture capture(std::cerr);
    sense.parse1(os.str().c_str(), 14.0, GameTime(cycle, 0));
    // A parse that prints anything fails the calling test.
    EXPECT_EQ("", capture.text()) << os.str();
    return sense;
}

TEST_F(EffectorTest, LostKickWithdrawsItsExpectedAcceleration)
{
    placeBall(Vector2D(0.5, 0.0), Vector2D(0.0, 0.0));
    effector().reset();
    effector().setKick(100.0, 0.0);
    effector().setTurnNeck(10.0);
    // The message sends and counts the kick and the neck turn; the kick's recorded effect remains
    // after clearing.
    message();
    effector().clearAllCommands();
    Vector2D accel;
    effector().getKickInfo(&accel, nullptr);
    ASSERT_GT(accel.r(), 0.0);

    // The server counted the neck turn but not the kick.
    const BodySensor sense = sense_with_counts({{"turn_neck", 1}}, M_cycle + 1);
    vorn_test::StreamCapture out(std::cout);
    // The lost-command report goes to std::cout, not std::cerr.
    effector().checkCommandCount(sense);
    std::ostringstream line;
    line << "NORVEL_base 7: " << world().time() << " lost kick? at " << world().time()
         << " sense=0 internal=1\n";
    EXPECT_EQ(line.str(), out.text());
    EXPECT_EQ(0, effector().commandCount(PlayerCommand::KICK));
    EXPECT_EQ(1, effector().commandCount(PlayerCommand::TURN_NECK));
    Vector2D error;
    effector().getKickInfo(&accel, &error);
    EXPECT_EQ(Vector2D(0.0, 0.0), accel);
    EXPECT_EQ(Vector2D(0.0, 0.0), error);
    // A lost body command also resets the last body command type, while the neck turn the server
    // did count keeps doneTurnNeck.
    EXPECT_EQ(PlayerCommand::ILLEGAL, effector().lastBodyCommandType());
    EXPECT_TRUE(effector().doneTurnNeck());
}

TEST_F(EffectorTest, EveryLostCommandIsReportedAndWithdrawn)
{
    struct Case {
        PlayerCommand::Type type;
        const char* name;
        bool body;
    } const cases[] = {
        {PlayerCommand::KICK, "kick", true},         {PlayerCommand::TURN, "turn", true},
        {PlayerCommand::DASH, "dash", true},         {PlayerCommand::MOVE, "move", true},
        {PlayerCommand::CATCH, "catch", true},       {PlayerCommand::TACKLE, "tackle", true},
        {PlayerCommand::TURN_NECK, "turn_neck", false},
        {PlayerCommand::CHANGE_VIEW, "change_view", false},
        {PlayerCommand::SAY, "say", false},          {PlayerCommand::POINTTO, "pointto", false},
        {PlayerCommand::ATTENTIONTO, "attentionto", false},
    };
    for (const Case& c : cases) {
        start();
        ActionEffector& e = effector();
        // Two messages are recorded, a catch at 4 and one at 5; the loss report names the time of
        // the later one.
        e.recordLastMessage(GameTime(4, 0), PlayerCommand::CATCH, false);
        // Support commands are paired with a dash, so the body type stays set unless a body
        // command is the one lost.
        e.recordLastMessage(GameTime(5, 0), c.body ? c.type : PlayerCommand::DASH, true);
        e.recordKickEffect(Vector2D(1.0, 1.0), Vector2D(0.1, 0.1));
        e.recordTurnEffect(20.0, 1.0);
        e.recordDashEffect(Vector2D(0.5, 0.0), 80.0, 0.0);
        e.recordMoveEffect(Vector2D(-10.0, 0.0));
        e.recordTackleEffect(100.0, 30.0, true);
        e.recordTurnNeckEffect(15.0);
        // Counted twice here against once in the sense: one is lost.
        e.incCommandCount(c.type);
        e.incCommandCount(c.type);

        // The server saw one of the two.
        const BodySensor sense = sense_with_counts({{c.name, 1}}, M_cycle + 1);
        vorn_test::StreamCapture out(std::cout);
        e.checkCommandCount(sense);
        const std::string text =
            std::string(" lost ") + c.name + "? at [5, 0] sense=1 internal=2\n";
        EXPECT_EQ(prefix() + text, out.text());
        EXPECT_EQ(1, e.commandCount(c.type));

        Vector2D kick, kick_err, dash;
        double turn = 0.0, turn_err = 0.0, dash_power = 0.0, tackle_power = 0.0,
               tackle_dir = 0.0;
        bool foul = false;
        e.getKickInfo(&kick, &kick_err);
        e.getTurnInfo(&turn, &turn_err);
        e.getDashInfo(&dash, &dash_power);
        e.getTackleInfo(&tackle_power, &tackle_dir, &foul);
        // Each effect is zeroed only for the lost kind; every other kind keeps the values recorded
        // above.
        EXPECT_EQ(c.type == PlayerCommand::KICK, kick.r() == 0.0 && kick_err.r() == 0.0)
            << c.name;
        EXPECT_EQ(c.type == PlayerCommand::TURN, turn == 0.0 && turn_err == 0.0) << c.name;
        EXPECT_EQ(c.type == PlayerCommand::DASH, dash.r() == 0.0 && dash_power == 0.0) << c.name;
        EXPECT_EQ(c.type == PlayerCommand::MOVE, !e.getMovePos().isValid()) << c.name;
        EXPECT_EQ(c.type == PlayerCommand::CATCH, e.getCatchTime() == GameTime(0, 0)) << c.name;
        EXPECT_EQ(c.type == PlayerCommand::TACKLE,
                  tackle_power == 0.0 && tackle_dir == 0.0 && !foul)
            << c.name;
        EXPECT_EQ(c.type == PlayerCommand::TURN_NECK,
                  !e.doneTurnNeck() && e.getTurnNeckMoment() == 0.0)
            << c.name;
        EXPECT_EQ(c.body, e.lastBodyCommandType() == PlayerCommand::ILLEGAL) << c.name;
    }
}

TEST_F(EffectorTest, IllegalCommandKindIsNotCounted)
{
    vorn_test::StreamCapture capture(std::cerr);
    effector().incCommandCount(PlayerCommand::ILLEGAL);
    // This error line carries no agent prefix.
    EXPECT_EQ("ActionEffector::incCommandCount()  illegal command type ID 20\n", capture.text());
    EXPECT_EQ(0, effector().commandCount(PlayerCommand::ILLEGAL));
}

TEST_F(EffectorTest, BallPredictionNeedsAKnownBall)
{
    // Position count at the threshold 10: no prediction; velocity count at its threshold:
    // the ball is taken as standing.
    placeBall(Vector2D(0.5, 0.0), Vector2D(0.2, 0.0), 10, 0);
    EXPECT_FALSE(effector().queuedNextBallPos().isValid());
    EXPECT_FALSE(effector().queuedNextBallKickable());

    placeBall(Vector2D(0.5, 0.0), Vector2D(0.2, 0.0), 9, 10);
    EXPECT_EQ(Vector2D(0.5, 0.0), effector().queuedNextBallPos());
    EXPECT_EQ(Vector2D(0.0, 0.0), effector().queuedNextBallVel());
    // A velocity count at 10 makes the ball count as standing, so it stays 0.5 m away and
    // kickable.
    EXPECT_TRUE(effector().queuedNextBallKickable());
}

TEST_F(EffectorTest, BodyAndAnglePredictionsFollowTheTurn)
{
    // Body 170, standing: a turn of 60 ends at 230 = -130.
    placeSelf(Vector2D(0.0, 0.0), Vector2D(0.0, 0.0), 170.0, 0.0);
    EXPECT_NEAR(170.0, effector().queuedNextSelfBody().degree(), EPS);
    effector().setTurn(60.0);
    // queuedNextMyBody includes the registered turn, while queuedNextSelfBody before setTurn shows
    // the current body.
    EXPECT_NEAR(-130.0, effector().queuedNextMyBody().degree(), EPS);
    // (0, -10) lies at -90, 40 degrees left of the body -130.
    EXPECT_NEAR(40.0, effector().queuedNextAngleFromBody(Vector2D(0.0, -10.0)).degree(), EPS);
    // The expected position itself has direction 0.
    EXPECT_NEAR(130.0, effector().queuedNextAngleFromBody(Vector2D(0.0, 0.0)).degree(), EPS);
}

TEST_F(EffectorTest, SeeCyclesAndNeckReach)
{
    vorn::SeeState& see = writable(M_agent->seeState());
    EXPECT_EQ(100, effector().queuedNextSeeCycles());  // nothing seen yet
    EXPECT_FALSE(effector().queuedNextCanSeeWithTurnNeck(Vector2D(10.0, 0.0), 0.0));
    // A hundred new cycles bring the see state to the point where the next see is due now.
    for (long c = 1; c <= 100; ++c) {
        see.setNewCycle(GameTime(c, 0));
    }
    ASSERT_EQ(0, see.cyclesTillNextSee());

    struct Case {
        vorn::SeeState::Timing timing;
        vorn::ViewWidth::Type width;
        bool synch_see;
        int cycles;
    } const cases[] = {
        {vorn::SeeState::TIME_0_00, vorn::ViewWidth::NORMAL, false, 1},
        {vorn::SeeState::TIME_0_00, vorn::ViewWidth::NARROW, false, 3},
        {vorn::SeeState::TIME_22_5, vorn::ViewWidth::NARROW, false, 1},
        {vorn::SeeState::TIME_22_5, vorn::ViewWidth::WIDE, false, 3},
        {vorn::SeeState::TIME_NOSYNCH, vorn::ViewWidth::NARROW, false, 1},
        {vorn::SeeState::TIME_NOSYNCH, vorn::ViewWidth::NORMAL, false, 2},
        {vorn::SeeState::TIME_NOSYNCH, vorn::ViewWidth::WIDE, false, 3},
        {vorn::SeeState::TIME_0_00, vorn::ViewWidth::NORMAL, true, 2},
        {vorn::SeeState::TIME_22_5, vorn::ViewWidth::NARROW, true, 1},
    };
    for (const Case& c : cases) {
        // The static see mode is set per case and reset after the loop, as well as in TearDown.
        vorn::SeeState::S_synch_see_mode = c.synch_see;
        see.setLastSeeTiming(c.timing);
        effector().setChangeView(c.width);
        // The registered change_view decides the width predicted for the next cycle.
        EXPECT_EQ(c.width, effector().queuedNextViewWidth().type());
        EXPECT_EQ(c.cycles, effector().queuedNextSeeCycles())
            << c.timing << ' ' << c.width << ' ' << c.synch_see;
    }
    vorn::SeeState::S_synch_see_mode = false;

    // Without a change_view the agent's own width holds.
    effector().clearAllCommands();
    EXPECT_EQ(vorn::ViewWidth::NORMAL, effector().queuedNextViewWidth().type());

    // Narrow (45 degrees with visible_angle 90) next cycle, body 0: the neck reaches
    // [-90 - 45, 90 + 45], less the buffer.
    see.setLastSeeTiming(vorn::SeeState::TIME_22_5);
    effector().setChangeView(vorn::ViewWidth::NARROW);
    const Vector2D at130 = Vector2D::polar2vector(10.0, 130.0);
    const Vector2D at150 = Vector2D::polar2vector(10.0, 150.0);
    EXPECT_TRUE(effector().queuedNextCanSeeWithTurnNeck(at130, 0.0));
    EXPECT_TRUE(effector().queuedNextCanSeeWithTurnNeck(at130, -20.0));  // no negative buffer
    EXPECT_FALSE(effector().queuedNextCanSeeWithTurnNeck(at130, 10.0));
    EXPECT_FALSE(effector().queuedNextCanSeeWithTurnNeck(at150, 0.0));
    EXPECT_TRUE(effector().queuedNextCanSeeWithTurnNeck(Vector2D(0.0, -10.0), 0.0));
    // A wide view next cycle is two cycles away: nothing can be seen then.
    effector().setChangeView(vorn::ViewWidth::WIDE);
    EXPECT_FALSE(effector().queuedNextCanSeeWithTurnNeck(Vector2D(10.0, 0.0), 0.0));
}

}  // namespace

TEST_F(EffectorTest, WorldModelTakesTheRegisteredSupportCommands)
{
    effector().setChangeView(vorn::ViewWidth::WIDE);
    effector().setPointto(10.0, 0.0);
    effector().setAttentionto(vorn::RIGHT, 9);  // an opponent: we are the left team
    // setCommandEffect copies the registered view, point and attention targets into the agent's
    // self estimate.
    world().setCommandEffect(effector());
    EXPECT_EQ(vorn::ViewWidth::WIDE, world().self().viewWidth());
    EXPECT_EQ(vorn::ViewQuality::HIGH, world().self().viewQuality());
    EXPECT_EQ(Vector2D(10.0, 0.0), world().self().pointtoPos());
    EXPECT_EQ(vorn::RIGHT, world().self().attentiontoSide());
    EXPECT_EQ(9, world().self().attentiontoUnum());

    effector().clearAllCommands();
    effector().setAttentiontoOff();
    world().setCommandEffect(effector());
    EXPECT_EQ(vorn::NEUTRAL, world().self().attentiontoSide());
    EXPECT_EQ(0, world().self().attentiontoUnum());
    EXPECT_EQ(vorn::ViewWidth::WIDE, world().self().viewWidth());  // nothing new registered

    // On the right side an opponent's number names the left team.
    M_agent = std::make_unique<TestAgent>();
    {
        vorn_test::StreamCapture capture(std::cerr);
        ASSERT_TRUE(world().initTeamInfo("NORVEL_base", vorn::RIGHT, 7, false));
    }
    placeSelf(Vector2D(0.0, 0.0), Vector2D(0.0, 0.0), 0.0, 0.0);
    // LEFT is now the other side, so the command text says opp.
    effector().setAttentionto(vorn::LEFT, 7);
    EXPECT_EQ("(attentionto opp 7)", text_of(effector().attentiontoCommand()));
    world().setCommandEffect(effector());
    EXPECT_EQ(vorn::LEFT, world().self().attentiontoSide());
    // The self estimate keeps the side and number as given, not the our or opp form of the text.
    EXPECT_EQ(7, world().self().attentiontoUnum());
}
