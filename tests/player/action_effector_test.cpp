#include <vorn/player/action_effector.h>

#include <gtest/gtest.h>

namespace {

using vorn::ActionEffector;
using vorn::GameTime;
using vorn::PlayerCommand;
using vorn::Vector2D;

TEST(ActionEffectorRecordTest, StartsWithNothingRecorded)
{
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

}  // namespace
