// Walk to the resting ball, then wait: the wait starts once the kicker stands at the ball,
// lasts the given cycles (longer while no see arrived this cycle or the stamina is below 90 %),
// turns to the ball (at kick-off by the visible angle) and then lets the caller kick.

#include <src/bhv_prepare_set_play_kick.h>

#include <vorn/action/neck_scan_field.h>
#include <vorn/common/server_param.h>

#include "support/action_test_fixture.h"
#include "support/world_model_access.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vorn::AngleDeg;
using vorn::Vector2D;
using vorn_test::SelfState;

const Vector2D BALL(10.0, 5.0);

class PrepareSetPlayKickTest : public vorn_test::ActionTestFixture {
protected:
    // The wait left by the behaviour lives for the whole process: every test starts and ends
    // with none under way.
    void SetUp() override
    {
        ActionTestFixture::SetUp();
        endWait();
    }
    void TearDown() override
    {
        endWait();
        ActionTestFixture::TearDown();
    }

    /// A new cycle of our set play named by words; the kicker stands dist behind the ball on
    /// the kick line (+x), facing it.
    void lay(const std::string& words, const double dist, const bool see_now,
             const double stamina)
    {
        SelfState self;
        self.pos = BALL - Vector2D(dist, 0.0);
        self.stamina = stamina;
        setSelf(self);
        setBall(BALL);
        setPlayMode(words);
        update();
        vorn::WorldModelTestAccess::setSeeTime(
            const_cast<vorn::WorldModel&>(world()),
            see_now ? now() : vorn::GameTime(now().cycle() - 1, 0));
        agent().setNeckAction(nullptr);
    }

    static bool prepare(vorn::PlayerAgent* agent, const int wait)
    {
        return Bhv_PrepareSetPlayKick(AngleDeg(0.0), wait).execute(agent);
    }

    /// Runs the behaviour at the ball until it lets the kicker kick.
    void endWait()
    {
        for (int i = 0; i < 100; ++i) {
            lay("free_kick_l", AT_BALL, true, vorn::ServerParam::i().staminaMax());
            if (!prepare(&agent(), 0)) return;
        }
        FAIL() << "the wait never ends";
    }

    bool neckIsScan() const
    {
        return dynamic_cast<vorn::Neck_ScanField*>(neckAction()) != nullptr;
    }

    static constexpr double AT_BALL = 0.4;  // within reach, on the kick line
};

TEST_F(PrepareSetPlayKickTest, WaitsAtTheBallThenLetsTheCallerKick)
{
    struct Case {
        const char* name;
        const char* mode;
        int wait;
        bool see_now;
        double stamina;  // of the maximum; below 0.9 the last wait cycle repeats
        double turn;     // the waiting turn, degrees
    };
    const double visible = vorn::ServerParam::i().visibleAngle();
    const double full = vorn::ServerParam::i().staminaMax();
    const Case cases[] = {
        { "two cycles", "free_kick_l", 2, true, 1.0, 0.0 },
        { "no wait", "free_kick_l", 0, true, 1.0, 0.0 },
        { "kick-off turns by the visible angle", "kick_off_l", 1, true, 1.0, visible },
        { "no see this cycle", "free_kick_l", 1, false, 1.0, 0.0 },
        { "tired", "kick_in_l", 0, true, 0.89, 0.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool ready = c.see_now && c.stamina >= 0.9;
        // the given wait, then while not ready three cycles more
        const int waits = c.wait + (ready ? 0 : 3);
        for (int i = 0; i < waits; ++i) {
            SCOPED_TRACE(i);
            lay(c.mode, AT_BALL, c.see_now, c.stamina * full);
            ASSERT_TRUE(prepare(&agent(), c.wait));
            ASSERT_NE(nullptr, turn()) << bodyText();
            EXPECT_NEAR(c.turn, turnAngle(), 1.0);
            EXPECT_TRUE(neckIsScan());
        }
        lay(c.mode, AT_BALL, true, full);
        EXPECT_FALSE(prepare(&agent(), c.wait));
        EXPECT_EQ(nullptr, bodyCommand()) << bodyText();
    }
}

TEST_F(PrepareSetPlayKickTest, WalkingToTheBallDoesNotCountAsWaiting)
{
    // Three walking cycles, then the two cycles of the wait in full.
    for (int i = 0; i < 3; ++i) {
        lay("free_kick_l", 3.0, true, vorn::ServerParam::i().staminaMax());
        EXPECT_TRUE(prepare(&agent(), 2));
        ASSERT_NE(nullptr, bodyCommand());
        EXPECT_EQ(nullptr, turn()) << bodyText();  // facing the ball: a dash towards it
        EXPECT_TRUE(neckIsScan());
    }
    for (int i = 0; i < 2; ++i) {
        lay("free_kick_l", AT_BALL, true, vorn::ServerParam::i().staminaMax());
        EXPECT_TRUE(prepare(&agent(), 2));
        EXPECT_NE(nullptr, turn()) << bodyText();
    }
    lay("free_kick_l", AT_BALL, true, vorn::ServerParam::i().staminaMax());
    EXPECT_FALSE(prepare(&agent(), 2));
}

TEST_F(PrepareSetPlayKickTest, ResetForgetsTheWaitUnderWay)
{
    const double full = vorn::ServerParam::i().staminaMax();
    lay("free_kick_l", AT_BALL, true, full);
    ASSERT_TRUE(prepare(&agent(), 5));  // four cycles of the wait are left

    Bhv_PrepareSetPlayKick::resetSharedState();
    lay("free_kick_l", AT_BALL, true, full);
    EXPECT_FALSE(prepare(&agent(), 0)) << "a new set play without a wait kicks at once";
}

}  // namespace
