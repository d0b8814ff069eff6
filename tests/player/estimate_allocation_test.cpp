// The per-cycle updates of the agent's and the ball's estimates allocate nothing.

#include <vorn/player/action_effector.h>
#include <vorn/player/ball_object.h>
#include <vorn/player/body_sensor.h>
#include <vorn/player/fullstate_sensor.h>
#include <vorn/player/self_object.h>
#include <vorn/util/game_mode.h>

#include "support/allocation_counter.h"
#include "support/server_param_fixture.h"

#include <gtest/gtest.h>

namespace {

using vorn::GameTime;
using vorn::Vector2D;

// Storing through a volatile global keeps the new and delete in the first test from being dropped
// as unused, so the counter has a real allocation to see.
int* volatile g_sink = nullptr;

using EstimateAllocationTest = vorn_test::ServerParamFixture;

// Without this check, a counter that never counts would pass the zero test below.
TEST_F(EstimateAllocationTest, CounterSeesAnAllocation)
{
    vorn_test::AllocationCounter counter;
    g_sink = new int(7);
    delete g_sink;
    g_sink = nullptr;
    EXPECT_EQ(1u, counter.count());
}

TEST_F(EstimateAllocationTest, PerCycleUpdatesAllocateNothing)
{
    vorn::SelfObject self;
    vorn::BallObject ball;
    vorn::ActionEffector effector(nullptr);
    vorn::BodySensor sense;
    // The sense_body text is parsed before the counter starts, so parsing allocations are not
    // counted.
    sense.parse1("(sense_body 0 (view_mode high normal) (stamina 3900 1 120000) (speed 0.3 5)"
                 " (head_angle 10) (kick 0) (dash 0) (turn 0) (say 0) (turn_neck 0) (catch 0)"
                 " (move 0) (change_view 0) (arm (movable 0) (expires 0) (target 0 0)"
                 " (count 0)) (focus (target none) (count 0)) (tackle (expires 0) (count 0))"
                 " (collision none) (foul (charged 0) (card none)))",
                 15.0, GameTime(0, 0));
    vorn::GameMode play_on;
    play_on.update("play_on", GameTime(0, 0));
    vorn::GameMode kick_in;
    kick_in.update("kick_in_l", GameTime(0, 0));
    vorn::FullstateSensor::PlayerT record;
    record.pos_.assign(-10.0, 3.0);
    record.vel_.assign(0.2, 0.0);
    record.stamina_ = 3000.0;
    record.effort_ = 1.0;
    record.recovery_ = 1.0;

    // The loop cycles through the six command kinds with t % 6, and alternates the flag with t %
    // 2.
    const vorn::PlayerCommand::Type kinds[] = {
        vorn::PlayerCommand::DASH, vorn::PlayerCommand::KICK, vorn::PlayerCommand::TURN,
        vorn::PlayerCommand::TACKLE, vorn::PlayerCommand::CATCH, vorn::PlayerCommand::MOVE,
    };

    // Only calls made while the counter exists are counted, so all setup above is excluded.
    vorn_test::AllocationCounter counter;
    self.updateAfterFullstate(record, effector, GameTime(1, 0));
    ball.updateByFullstate(Vector2D(-9.0, 3.0), Vector2D(0.5, 0.1), record.pos_);
    for (long t = 2; t < 200; ++t) {
        const GameTime now(t, 0);
        // Each cycle records the previous cycle's command and every effect kind, so the updates
        // take their paths that use the effector.
        effector.recordLastMessage(GameTime(t - 1, 0), kinds[t % 6], t % 2 == 0);
        effector.recordDashEffect(Vector2D(0.3, 0.0), 60.0, 0.0);
        effector.recordKickEffect(Vector2D(0.8, 0.4), Vector2D(0.01, 0.01));
        effector.recordTurnEffect(10.0, 0.5);
        effector.recordMoveEffect(Vector2D(-10.0, 3.0));
        effector.recordTurnNeckEffect(5.0);

        // Every 50th cycle passes a kick_in mode instead of play_on.
        ball.update(effector, t % 50 == 0 ? kick_in : play_on, now);
        self.updateAfterSenseBody(sense, effector, now);
        // Two cycles out of three update from a sight, and the third from hearing.
        if (t % 3 != 0) {
            self.updateAngleBySee(vorn::AngleDeg(20.0), 0.5, now);
            self.updateVelDirAfterSee(sense, now);
            self.updatePosBySee(self.pos(), Vector2D(0.2, 0.2), vorn::AngleDeg(20.0), 0.5, now);
            ball.updateAll(self.pos() + Vector2D(1.0, 0.0), Vector2D(0.1, 0.1), 0,
                           Vector2D(1.0, 0.0), Vector2D(0.1, 0.1), Vector2D(0.4, 0.0),
                           Vector2D(0.05, 0.05), 0);
        } else {
            ball.updateByHear(effector, 4.0, self.pos() + Vector2D(2.0, 0.0),
                              Vector2D(0.3, 0.0));
        }
        // Every 17th cycle resets both estimates from the fullstate record, which is the path that
        // also runs before the loop.
        if (t % 17 == 0) {
            self.updateAfterFullstate(record, effector, now);
            ball.updateByFullstate(Vector2D(-9.0, 3.0), Vector2D(0.5, 0.1), record.pos_);
        }
        ball.updateSelfRelated(self);
        self.updateBallInfo(ball);
        self.updateKickableState(ball, 3, 5, 7);
        ball.updateRecord();
    }
    EXPECT_EQ(0u, counter.count());
    // The loop did run the updates.
    EXPECT_EQ(GameTime(199, 0), self.senseBodyTime());
    EXPECT_NE(nullptr, ball.getState(29));
}

}  // namespace
