// The keepaway policy: it says nothing and only chooses whom to listen to, in play-on.

#include <src/keepaway_communication.h>
#include <src/sample_communication.h>

#include <vorn/player/intercept_table.h>
#include <vorn/player/player_command.h>

#include "support/action_test_fixture.h"
#include "support/world_model_access.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using vorn::Vector2D;
using vorn_test::PlayerState;
using vorn_test::SelfState;

class KeepawayCommunicationTest : public vorn_test::ActionTestFixture {
protected:
    /// This player at (-20, 0), the ball at rest at (0, 0), teammate 9 at mate_pos last seen
    /// mate_count cycles ago.
    void scene(const Vector2D& mate_pos, const int mate_count, const char* mode = "play_on")
    {
        SelfState self;
        self.pos = Vector2D(-20.0, 0.0);
        setSelf(self);
        setBall(Vector2D(0.0, 0.0));
        PlayerState mate;
        mate.unum = 9;
        mate.pos = mate_pos;
        mate.pos_count = mate_count;
        addTeammate(mate);
        setPlayMode(mode);
        update();
    }

    KeepawayCommunication M_comm;
};

TEST_F(KeepawayCommunicationTest, OutsidePlayOnNothingHappens)
{
    for (const char* mode : { "free_kick_l", "before_kick_off", "kick_in_r" }) {
        SCOPED_TRACE(mode);
        scene(Vector2D(1.0, 0.0), 0, mode);
        EXPECT_FALSE(M_comm.execute(&agent()));
        EXPECT_EQ(nullptr, attentionto());
        EXPECT_EQ(0, effector().getSayMessageLength());
    }
}

TEST_F(KeepawayCommunicationTest, CommunicationOffDoesNothing)
{
    setPlayerOption("use_communication", "off");
    scene(Vector2D(1.0, 0.0), 0);
    EXPECT_FALSE(M_comm.execute(&agent()));
    EXPECT_EQ(nullptr, attentionto());
}

TEST_F(KeepawayCommunicationTest, BallOwnerReachAllowedGrowsWithTheTeammatesPositionCount)
{
    // teammate 9 some cycles from the ball, nobody else near: the owner rule allows
    // min(count, 4) + 5 cycles of reach
    for (const int count : { 0, 1, 4, 6 }) {
        for (const double dist : { 3.0, 4.5, 6.0, 7.5, 9.0 }) {
            SCOPED_TRACE("count " + std::to_string(count) + " dist " + std::to_string(dist));
            scene(Vector2D(0.0, dist), count);
            const int mate_min = world().interceptTable().teammateReachCycle();
            ASSERT_LT(mate_min, world().interceptTable().selfReachCycle());
            EXPECT_TRUE(M_comm.execute(&agent()));
            ASSERT_NE(nullptr, attentionto());
            const bool owner = std::min(count, 4) + 5 >= mate_min;
            if (owner) {
                EXPECT_EQ(vorn::PlayerAttentiontoCommand::OUR, attentionto()->side());
                EXPECT_EQ(9, attentionto()->number());
            } else {
                // not the owner; 9 is neither within 2.0 of the ball nor heard of (fresh
                // ball): attention off
                EXPECT_EQ(vorn::PlayerAttentiontoCommand::NONE, attentionto()->side())
                    << "reach " << mate_min;
            }
            EXPECT_EQ(0, effector().getSayMessageLength());
        }
    }
}

TEST_F(KeepawayCommunicationTest, NearestWithinThreeMetresIsAttendedOnlyByTheTeamPolicy)
{
    // this player reaches the ball first, so 9 is no owner; 9 stands 3.0 from the ball, no
    // opponent is near and the ball is seen now
    SelfState self;
    self.pos = Vector2D(-1.0, 0.0);
    setSelf(self);
    setBall(Vector2D(0.0, 0.0));
    PlayerState mate;
    mate.unum = 9;
    mate.pos = Vector2D(0.0, 3.0);
    addTeammate(mate);
    update();
    vorn::WorldModelTestAccess::setOffsideLineX(const_cast<vorn::WorldModel&>(world()), 30.0);
    ASSERT_GE(world().interceptTable().teammateReachCycle(),
              world().interceptTable().selfReachCycle());

    // the keepaway rule needs 2.0: cleared
    EXPECT_TRUE(M_comm.execute(&agent()));
    ASSERT_NE(nullptr, attentionto());
    EXPECT_EQ(vorn::PlayerAttentiontoCommand::NONE, attentionto()->side());

    // the team policy allows 3.5
    SampleCommunication team;
    team.attentiontoSomeone(&agent());
    ASSERT_NE(nullptr, attentionto());
    EXPECT_EQ(vorn::PlayerAttentiontoCommand::OUR, attentionto()->side());
    EXPECT_EQ(9, attentionto()->number());
}

TEST_F(KeepawayCommunicationTest, NearestTeammateIsAttendedWhenAnOpponentPressesOrTheBallIsOld)
{
    // teammate 9 is the nearest to the ball but no owner; this player is at (-20, 0)
    struct Case {
        const char* name;
        Vector2D mate_pos;
        bool opp_at_ball;    // an opponent gets the ball now
        int ball_pos_count;
        bool attended;
    };
    const Case cases[] = {
        { "opponent at the ball, mate 10 m away", Vector2D(10.0, 0.0), true, 0, true },
        { "opponent at the ball, mate 21 m away", Vector2D(0.0, 21.0), true, 0, false },
        { "ball 3 cycles old, mate 10 m away", Vector2D(10.0, 0.0), false, 3, true },
        { "ball 2 cycles old, mate 10 m away", Vector2D(10.0, 0.0), false, 2, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelfState self;
        self.pos = Vector2D(-20.0, 0.0);
        setSelf(self);
        vorn_test::BallState ball;
        ball.pos_count = c.ball_pos_count;
        setBall(ball);
        PlayerState mate;
        mate.unum = 9;
        mate.pos = c.mate_pos;
        addTeammate(mate);
        if (c.opp_at_ball) {
            PlayerState opp;
            opp.unum = 4;
            opp.pos = Vector2D(0.5, 0.0);
            addOpponent(opp);
        }
        update();
        const vorn::InterceptTable& table = world().interceptTable();
        ASSERT_GT(table.teammateReachCycle(), 5);  // seen now: no owner beyond 5 cycles

        EXPECT_TRUE(M_comm.execute(&agent()));
        ASSERT_NE(nullptr, attentionto());
        if (c.attended) {
            EXPECT_EQ(vorn::PlayerAttentiontoCommand::OUR, attentionto()->side());
            EXPECT_EQ(9, attentionto()->number());
        } else {
            EXPECT_EQ(vorn::PlayerAttentiontoCommand::NONE, attentionto()->side());
        }
    }
}

}  // namespace
