// The team's communication policy on scenes laid out by hand: who speaks, which blocks the
// speaker queues, and what a teammate decodes from them.

#include <src/sample_communication.h>

#include <vorn/common/audio_memory.h>
#include <vorn/common/server_param.h>
#include <vorn/player/audio_sensor.h>
#include <vorn/player/offside_line_message.h>
#include <vorn/player/player_command.h>

#include "defender_scene.h"
#include "support/action_test_fixture.h"
#include "support/all_say_parsers.h"
#include "support/stream_capture.h"
#include "support/world_model_access.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

namespace {

using vorn::GameTime;
using vorn::Vector2D;
using vorn::WorldModelTestAccess;
using vorn_test::PlayerState;
using vorn_test::SelfState;

template <typename T>
T&
writable(const T& v)
{
    return const_cast<T&>(v);
}

// Sets how many cycles ago a player's uniform number was seen.
struct UnumCount : vorn::PlayerObject {
    static void set(vorn::AbstractPlayerObject& p, const int count)
    {
        p.*(&UnumCount::M_unum_count) = count;
    }
};

class SampleCommunicationTest : public vorn_test::ActionTestFixture {
protected:
    // The cases know our goalie from the world model only: the process-wide strategy may
    // have read the team's formations for another test (the team's player reads them).
    void SetUp() override
    {
        ActionTestFixture::SetUp();
        M_saved_goalie = StrategyTestAccess::goalieUnum(Strategy::i());
        StrategyTestAccess::goalieUnum(Strategy::i()) = -1;
    }

    void TearDown() override
    {
        StrategyTestAccess::goalieUnum(Strategy::i()) = M_saved_goalie;
        ActionTestFixture::TearDown();
    }

    int M_saved_goalie = -1;

    /// The header characters of the queued blocks, in order.
    std::string headers() const
    {
        std::string h;
        for (const auto& block : effector().sayMessageCont()) {
            h += block->header();
        }
        return h;
    }

    /// The say text of the queued blocks, as the effector would send it.
    std::string sayText() const
    {
        std::string text;
        for (const auto& block : effector().sayMessageCont()) {
            EXPECT_TRUE(block->toStr(text)) << block->header();
        }
        return text;
    }

    /// What teammate 'listener' hears from this player's message, decoded by every block parser.
    std::shared_ptr<vorn::AudioMemory> heardByTeammate()
    {
        auto memory = std::make_shared<vorn::AudioMemory>();
        vorn::AudioSensor sensor;
        vorn_test::register_all_say_parsers(sensor, memory);
        const GameTime t = world().time();
        const std::string msg = "(hear " + std::to_string(t.cycle()) + " -30 our "
                                + std::to_string(world().self().unum()) + " \"" + sayText()
                                + "\")";
        sensor.parsePlayerMessage(msg.c_str(), t);
        return memory;
    }

    void setTime(const long cycle, const long stopped)
    {
        WorldModelTestAccess::setTime(writable(world()), GameTime(cycle, stopped));
    }

    /// Places the ball at rest at pos, last seen 'cycles' cycles ago.
    void setUnseenBall(const Vector2D& pos, const int cycles)
    {
        setBall(pos);
        vorn::BallObject& ball = WorldModelTestAccess::ball(writable(world()));
        for (int i = 0; i < cycles; ++i) {
            ball.update(effector(), world().gameMode(), world().time());
        }
        ball.updateSelfRelated(world().self());
    }

    void queue(const vorn::SayMessage* block) { agent().addSayMessage(block); }

    SampleCommunication M_comm;
};

//
// speaker rotation
//

struct SenderCase {
    const char* name;
    long cycle;
    long stopped;
    double ball_x;
    const char* mode;
    bool goalie_seen;  // our goalie 1 is on the field; otherwise no goalie is known
    int expected;
};

TEST_F(SampleCommunicationTest, SpeakerRotationTable)
{
    const SenderCase cases[] = {
        { "play on, ball ahead: goalie skipped", 25, 0, 0.0, "play_on", true, 7 },
        { "play on, ball deep in our half: all eleven", 25, 0, -20.0, "play_on", true, 4 },
        { "ball exactly at -10 still skips the goalie", 24, 0, -10.0, "play_on", true, 6 },
        { "just below -10 takes everyone", 24, 0, -10.01, "play_on", true, 3 },
        { "stopped clock adds its count", 25, 3, 0.0, "play_on", true, 10 },
        { "stopped count 0 is the cycle alone", 30, 0, 0.0, "play_on", true, 2 },
        { "set play: all eleven", 25, 0, 0.0, "free_kick_l", true, 4 },
        { "set play with stopped count", 25, 5, 30.0, "kick_in_r", true, 9 },
        { "goalie unknown: nobody is skipped", 25, 0, 0.0, "play_on", false, 4 },
        { "cycle 0", 0, 0, 0.0, "play_on", true, 2 },
    };
    for (const SenderCase& c : cases) {
        SCOPED_TRACE(c.name);
        newAgent();
        setSelf(SelfState{});
        setBall(Vector2D(c.ball_x, 0.0));
        if (c.goalie_seen) {
            PlayerState goalie;
            goalie.unum = 1;
            goalie.goalie = true;
            goalie.pos = Vector2D(-50.0, 0.0);
            addTeammate(goalie);
        }
        setPlayMode(c.mode);
        update();
        setTime(c.cycle, c.stopped);
        M_comm.updateCurrentSender(&agent());
        EXPECT_EQ(c.expected, M_comm.currentSenderUnum());
    }
}

TEST_F(SampleCommunicationTest, PlayerWithAQueuedBlockIsItsOwnSpeakerAndFillsTheRest)
{
    setSelf(SelfState{});
    setBall(Vector2D(0.0, 0.0));
    PlayerState mate;
    mate.unum = 9;
    mate.pos = Vector2D(3.0, 1.0);
    addTeammate(mate);
    update();
    setTime(25, 0);  // the rotation alone would pick 7's neighbour, not 7

    queue(new vorn::WaitRequestMessage());
    M_comm.updateCurrentSender(&agent());
    EXPECT_EQ(7, M_comm.currentSenderUnum());

    EXPECT_TRUE(M_comm.sayBallAndPlayers(&agent()));
    EXPECT_TRUE(M_comm.sayStamina(&agent()));
    EXPECT_LE(effector().getSayMessageLength(), vorn::ServerParam::i().playerSayMsgSize());
    EXPECT_EQ('w', headers().front());
}

//
// execute: modes and the option
//

TEST_F(SampleCommunicationTest, CommunicationOffDoesNothing)
{
    setPlayerOption("use_communication", "off");
    setSelf(SelfState{});
    setBall(Vector2D(5.0, 0.0), Vector2D(1.0, 0.0));
    update();
    EXPECT_FALSE(M_comm.execute(&agent()));
    EXPECT_EQ(-1, M_comm.currentSenderUnum());
    EXPECT_EQ("", headers());
    EXPECT_EQ(nullptr, attentionto());
}

struct ModeCase {
    const char* mode;
    long cycle;        // with the ball at 0 outside play on the speaker is (cycle mod 11) + 1
    double recovery;
    bool result;
    const char* blocks;
    bool attention;
};

TEST_F(SampleCommunicationTest, ModesTable)
{
    const ModeCase cases[] = {
        // before kick-off and after a goal: only the speaker's recovery, and no attention
        { "before_kick_off", 17, 0.5, true, "r", false },
        { "before_kick_off", 17, 0.999, false, "", false },
        { "before_kick_off", 18, 0.5, false, "", false },  // 8 speaks
        { "goal_l_1", 6, 0.5, true, "r", false },
        // penalty shoot-out: nothing at all
        { "penalty_setup_l", 17, 0.5, false, "", false },
        // other set plays: recovery first, then the report
        { "free_kick_l", 17, 0.5, true, "r", true },
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " cycle " + std::to_string(c.cycle));
        newAgent();
        setSelf(SelfState{});
        setBall(Vector2D(0.0, 0.0));
        PlayerState mate;
        mate.unum = 9;
        mate.pos = Vector2D(-2.0, 0.0);
        addTeammate(mate);
        setPlayMode(c.mode);
        update();
        WorldModelTestAccess::setSelfStamina(writable(world()), 8000.0, c.recovery, -1.0);
        setTime(c.cycle, 0);
        EXPECT_EQ(c.result, M_comm.execute(&agent()));
        const std::string h = headers();
        EXPECT_EQ(c.blocks, h.substr(0, std::string(c.blocks).size()));
        if (std::string(c.blocks).empty()) {
            EXPECT_EQ("", h);
        }
        EXPECT_EQ(c.attention, attentionto() != nullptr);
        EXPECT_LE(effector().getSayMessageLength(), vorn::ServerParam::i().playerSayMsgSize());
    }
}

//
// the report: blocks chosen and what a teammate decodes
//

TEST_F(SampleCommunicationTest, MovingBallGoesWithThePlayerNearestItsReachPoint)
{
    SelfState self;
    self.pos = Vector2D(-10.0, 5.0);
    setSelf(self);
    setBall(Vector2D(10.0, 0.0), Vector2D(1.0, 0.5));
    PlayerState mate;
    mate.unum = 9;
    mate.pos = Vector2D(12.0, 1.0);
    mate.vel = Vector2D(0.2, 0.0);
    mate.body = 30.0;
    addTeammate(mate);
    PlayerState opp;
    opp.unum = 4;
    opp.pos = Vector2D(30.0, -20.0);
    addOpponent(opp);
    update();

    EXPECT_TRUE(M_comm.shouldSayBall(&agent()));
    EXPECT_TRUE(M_comm.sayBallAndPlayers(&agent()));
    ASSERT_EQ("B", headers());
    EXPECT_EQ(10, effector().getSayMessageLength());

    const auto heard = heardByTeammate();
    ASSERT_EQ(1u, heard->ball().size());
    EXPECT_NEAR(effector().queuedNextBallPos().x, heard->ball().front().pos_.x, 0.7);
    EXPECT_NEAR(effector().queuedNextBallPos().y, heard->ball().front().pos_.y, 0.7);
    EXPECT_NEAR(effector().queuedNextBallVel().x, heard->ball().front().vel_.x, 0.1);
    EXPECT_NEAR(effector().queuedNextBallVel().y, heard->ball().front().vel_.y, 0.1);
    ASSERT_EQ(1u, heard->player().size());
    EXPECT_EQ(9, heard->player().front().unum_);
    EXPECT_NEAR(12.2, heard->player().front().pos_.x, 0.7);
    EXPECT_NEAR(1.0, heard->player().front().pos_.y, 0.7);
    EXPECT_EQ(world().time(), M_comm.teammateSendTime(9));
    EXPECT_EQ(GameTime(0, 0), M_comm.opponentSendTime(4));
}

TEST_F(SampleCommunicationTest, WithoutRoomForTheBallThePlayerGoesAlone)
{
    SelfState self;
    self.pos = Vector2D(-10.0, 5.0);
    setSelf(self);
    setBall(Vector2D(10.0, 0.0), Vector2D(1.0, 0.5));
    PlayerState mate;
    mate.unum = 9;
    mate.pos = Vector2D(12.0, 1.0);
    addTeammate(mate);
    update();

    queue(new vorn::StaminaMessage(4000.0));  // 8 characters left
    EXPECT_TRUE(M_comm.sayBallAndPlayers(&agent()));
    EXPECT_EQ("sP", headers());

    const auto heard = heardByTeammate();
    EXPECT_TRUE(heard->ball().empty());
    ASSERT_EQ(1u, heard->player().size());
    EXPECT_EQ(9, heard->player().front().unum_);
    EXPECT_NEAR(12.0, heard->player().front().pos_.x, 0.7);
}

TEST_F(SampleCommunicationTest, UnseenBallLeavesThreePlayersNearestTheReachPoint)
{
    setSelf(SelfState{});
    setUnseenBall(Vector2D(20.0, 0.0), 2);
    const struct {
        int unum;
        bool mate;
        Vector2D pos;
    } players[] = {
        { 9, true, Vector2D(21.0, 0.0) },
        { 3, false, Vector2D(22.0, 2.0) },
        { 10, true, Vector2D(24.0, -1.0) },
        { 6, false, Vector2D(40.0, 10.0) },
    };
    for (const auto& p : players) {
        PlayerState s;
        s.unum = p.unum;
        s.pos = p.pos;
        if (p.mate) {
            addTeammate(s);
        } else {
            addOpponent(s);
        }
    }
    update();
    ASSERT_EQ(2, world().ball().seenPosCount());

    // goalie unknown and the ball ahead: the speaker is (cycle mod 11) + 1
    setTime(18, 0);
    M_comm.updateCurrentSender(&agent());
    EXPECT_EQ(8, M_comm.currentSenderUnum());
    EXPECT_FALSE(M_comm.sayBallAndPlayers(&agent()));
    EXPECT_EQ("", headers());

    setTime(17, 0);
    M_comm.updateCurrentSender(&agent());
    ASSERT_EQ(7, M_comm.currentSenderUnum());
    EXPECT_TRUE(M_comm.sayBallAndPlayers(&agent()));
    ASSERT_EQ("R", headers());

    const auto heard = heardByTeammate();
    EXPECT_TRUE(heard->ball().empty());
    ASSERT_EQ(3u, heard->player().size());
    const int expected_numbers[] = { 9, 3 + 11, 10 };
    const Vector2D expected_pos[] = { Vector2D(21.0, 0.0), Vector2D(22.0, 2.0),
                                      Vector2D(24.0, -1.0) };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(expected_numbers[i], heard->player()[i].unum_) << i;
        EXPECT_NEAR(expected_pos[i].x, heard->player()[i].pos_.x, 0.7) << i;
        EXPECT_NEAR(expected_pos[i].y, heard->player()[i].pos_.y, 0.7) << i;
    }
    EXPECT_EQ(GameTime(17, 0), M_comm.opponentSendTime(3));
    EXPECT_EQ(GameTime(0, 0), M_comm.opponentSendTime(6));
}

TEST_F(SampleCommunicationTest, OpponentOfTheOwnNumberIsSentAsThatOpponent)
{
    // 7 is this player's own number: the opponent 7 must not be replaced by this player
    SelfState self;
    self.pos = Vector2D(-20.0, 10.0);
    setSelf(self);
    setBall(Vector2D(10.0, 0.0), Vector2D(1.0, 0.5));
    PlayerState opp;
    opp.unum = 7;
    opp.pos = Vector2D(12.0, 1.0);
    opp.body = -90.0;
    addOpponent(opp);
    update();

    EXPECT_TRUE(M_comm.sayBallAndPlayers(&agent()));
    ASSERT_EQ("B", headers());
    const auto heard = heardByTeammate();
    ASSERT_EQ(1u, heard->player().size());
    EXPECT_EQ(7 + 11, heard->player().front().unum_);
    EXPECT_NEAR(12.0, heard->player().front().pos_.x, 0.7);
    EXPECT_NEAR(1.0, heard->player().front().pos_.y, 0.7);
    EXPECT_EQ(world().time(), M_comm.opponentSendTime(7));
    EXPECT_EQ(GameTime(0, 0), M_comm.teammateSendTime(7));
}

TEST_F(SampleCommunicationTest, StaleNumbersAreWeighedOrNeverSent)
{
    // the ball is not seen: only players compete; both stand as near the ball
    struct Case {
        int opp_unum_count;
        int expected_first;  // block number of the player heard first
        std::size_t heard;
    };
    const Case cases[] = {
        { 0, 3 + 11, 2 },  // nearer to the ball than the teammate
        { 1, 9, 2 },       // its score times 0.3 puts it behind the teammate
        { 2, 9, 1 },       // never sent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opp_unum_count);
        newAgent();
        setSelf(SelfState{});
        setUnseenBall(Vector2D(20.0, 0.0), 2);
        PlayerState mate;
        mate.unum = 9;
        mate.pos = Vector2D(22.0, 0.0);
        addTeammate(mate);
        PlayerState opp;
        opp.unum = 3;
        opp.pos = Vector2D(21.0, 0.0);
        vorn::PlayerObject& o = addOpponent(opp);
        update();
        UnumCount::set(o, c.opp_unum_count);
        UnumCount::set(writable(world().self()), 5);  // this player stays out of the report
        setTime(17, 0);                                 // this player speaks
        M_comm.updateCurrentSender(&agent());
        EXPECT_TRUE(M_comm.sayBallAndPlayers(&agent()));
        const auto heard = heardByTeammate();
        ASSERT_EQ(c.heard, heard->player().size()) << headers() ;
        EXPECT_EQ(c.expected_first, heard->player().front().unum_);
    }
}

TEST_F(SampleCommunicationTest, OpponentGoalieNearTheBallGoesWithAPlayerOrAlone)
{
    // the ball is not seen; the goalie stands past the goal line next cycle, so its position
    // must be clamped into the box the goalie blocks can carry
    struct Case {
        int queued;  // characters queued before
        const char* headers;
    };
    const Case cases[] = {
        { 0, "e" },
        { 2, "se" },    // 8 left: still the goalie and a player
        { 3, "swg" },   // 7 left: the goalie alone
        { 5, "swsg" },   // 5 left: the goalie alone
        { 6, "swswP" },  // 4 left: no goalie block, one player
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headers);
        newAgent();
        SampleCommunication comm;  // send times start afresh
        SelfState self;
        self.pos = Vector2D(40.0, 5.0);
        setSelf(self);
        setUnseenBall(Vector2D(45.0, 0.0), 2);
        PlayerState goalie;
        goalie.unum = 1;
        goalie.goalie = true;
        goalie.pos = Vector2D(52.8, 2.0);
        goalie.vel = Vector2D(0.3, 0.0);
        goalie.body = 45.0;
        addOpponent(goalie);
        PlayerState mate;
        mate.unum = 9;
        mate.pos = Vector2D(44.0, -3.0);
        addTeammate(mate);
        update();
        setTime(17, 0);  // this player speaks
        comm.updateCurrentSender(&agent());
        ASSERT_EQ(7, comm.currentSenderUnum());
        if (c.queued >= 2) {
            queue(new vorn::StaminaMessage(4000.0));
        }
        if (c.queued >= 3) {
            queue(new vorn::WaitRequestMessage());
        }
        if (c.queued >= 5) {
            queue(new vorn::StaminaMessage(4000.0));
        }
        if (c.queued >= 6) {
            queue(new vorn::WaitRequestMessage());
        }

        EXPECT_TRUE(comm.sayBallAndPlayers(&agent()));
        EXPECT_EQ(c.headers, headers());
        EXPECT_LE(effector().getSayMessageLength(), vorn::ServerParam::i().playerSayMsgSize());

        const auto heard = heardByTeammate();
        const std::string h = c.headers;
        if (h.back() == 'P') {
            EXPECT_TRUE(heard->goalie().empty());
            EXPECT_EQ(GameTime(0, 0), comm.opponentSendTime(1));
            continue;
        }
        ASSERT_EQ(1u, heard->goalie().size());
        EXPECT_NEAR(52.9, heard->goalie().front().pos_.x, 0.7);
        EXPECT_LE(heard->goalie().front().pos_.x, 52.9 + 1e-6);
        EXPECT_NEAR(2.0, heard->goalie().front().pos_.y, 0.7);
        EXPECT_NEAR(45.0, heard->goalie().front().body_.degree(), 3.0);
        EXPECT_EQ(world().time(), comm.opponentSendTime(1));
        if (h.back() == 'e') {
            bool mate_heard = false;
            for (const auto& p : heard->player()) {
                if (p.unum_ == 9) {
                    mate_heard = true;
                    EXPECT_NEAR(44.0, p.pos_.x, 0.7);
                    EXPECT_NEAR(-3.0, p.pos_.y, 0.7);
                }
            }
            EXPECT_TRUE(mate_heard);
            EXPECT_EQ(world().time(), comm.teammateSendTime(9));
        }
    }
}

TEST_F(SampleCommunicationTest, StaminaOnlyAddsToAMessageAlreadyBegun)
{
    setSelf(SelfState{});
    setBall(Vector2D(0.0, 0.0));
    update();
    EXPECT_FALSE(M_comm.sayStamina(&agent()));
    EXPECT_EQ("", headers());
    EXPECT_TRUE(M_comm.sayRecovery(&agent()));
    EXPECT_TRUE(M_comm.sayStamina(&agent()));
    EXPECT_EQ("rs", headers());
    // fill up to 10: no more room for a 2-character block
    queue(new vorn::StaminaMessage(1.0));
    queue(new vorn::StaminaMessage(1.0));
    queue(new vorn::StaminaMessage(1.0));
    EXPECT_FALSE(M_comm.sayStamina(&agent()));
    EXPECT_FALSE(M_comm.sayRecovery(&agent()));
    EXPECT_EQ(10, effector().getSayMessageLength());
}

TEST_F(SampleCommunicationTest, IllegalNumberIsReportedAndNotRecorded)
{
    setSelf(SelfState{});
    setBall(Vector2D(0.0, 0.0));
    update();
    for (const int unum : { 0, 12, -1 }) {
        vorn_test::StreamCapture capture(std::cerr);
        M_comm.updatePlayerSendTime(world(), vorn::LEFT, unum);
        EXPECT_NE(std::string::npos,
                  capture.text().find(": Illegal player number. " + std::to_string(unum)))
            << capture.text();
        EXPECT_EQ(0u, capture.text().find("sample_communication:"));
    }
    M_comm.updatePlayerSendTime(world(), vorn::NEUTRAL, 11);  // unknown side: an opponent
    EXPECT_EQ(world().time(), M_comm.opponentSendTime(11));
    EXPECT_EQ(GameTime(0, 0), M_comm.teammateSendTime(11));
}

//
// attention
//

TEST_F(SampleCommunicationTest, FrontPlayerAttendsTheSpeakerOrTheBestFrontMate)
{
    // this player is near the offside line and 0 cycles from the ball
    SelfState self;
    self.pos = Vector2D(30.0, 0.0);
    setSelf(self);
    setBall(Vector2D(30.5, 0.0));
    const struct {
        int unum;
        Vector2D pos;
        bool goalie;
    } mates[] = {
        { 9, Vector2D(25.0, 0.0), false },    // behind: low value
        { 10, Vector2D(38.0, 4.0), false },   // ahead: the best front mate
        { 11, Vector2D(45.0, 0.0), false },   // beyond the offside line + 1: skipped
        { 1, Vector2D(33.0, 0.0), true },     // a goalie: skipped
    };
    for (const auto& m : mates) {
        PlayerState s;
        s.unum = m.unum;
        s.pos = m.pos;
        s.goalie = m.goalie;
        addTeammate(s);
    }
    update();
    WorldModelTestAccess::setOffsideLineX(writable(world()), 40.0);

    const struct {
        long cycle;  // ball ahead and our goalie 1: speaker = candidates 2..11 at cycle mod 10
        int expected;
    } cases[] = {
        { 7, 9 },   // 9 speaks
        { 5, 10 },  // this player speaks: the best front mate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cycle);
        writable(effector()).clearAllCommands();
        setTime(c.cycle, 0);
        M_comm.updateCurrentSender(&agent());
        M_comm.attentiontoSomeone(&agent());
        ASSERT_NE(nullptr, attentionto());
        EXPECT_EQ(vorn::PlayerAttentiontoCommand::OUR, attentionto()->side());
        EXPECT_EQ(c.expected, attentionto()->number());
    }
}

struct AttentionCase {
    const char* name;
    Vector2D mate_pos;  // teammate 9; the ball is at (0, 0), this player at (-10, 0)
    int ball_pos_count;
    long cycle;         // the speaker: candidates 2..11 (goalie 1 known) at cycle mod 10
    int expected;       // 0: attention off
};

TEST_F(SampleCommunicationTest, AttentionOutsideTheFrontTable)
{
    const AttentionCase cases[] = {
        { "nearest teammate 3.0 from the ball", Vector2D(3.0, 0.0), 0, 5, 9 },
        { "nearest far, another speaker", Vector2D(30.0, 25.0), 0, 1, 3 },
        { "nearest far, this player speaks: off", Vector2D(30.0, 25.0), 0, 5, 0 },
        { "ball stale, nearest within 20", Vector2D(15.0, 0.0), 3, 5, 9 },
        { "ball fresh, nearest 15 away: off", Vector2D(15.0, 0.0), 0, 5, 0 },
    };
    for (const AttentionCase& c : cases) {
        SCOPED_TRACE(c.name);
        newAgent();
        SelfState self;
        self.pos = Vector2D(-10.0, 0.0);
        setSelf(self);
        vorn_test::BallState ball;
        ball.pos_count = c.ball_pos_count;
        setBall(ball);
        PlayerState mate;
        mate.unum = 9;
        mate.pos = c.mate_pos;
        addTeammate(mate);
        PlayerState goalie;
        goalie.unum = 1;
        goalie.goalie = true;
        goalie.pos = Vector2D(-50.0, 0.0);
        addTeammate(goalie);
        PlayerState opp;  // more than 3 cycles from the ball
        opp.unum = 5;
        opp.pos = Vector2D(8.0, 8.0);
        addOpponent(opp);
        update();
        WorldModelTestAccess::setOffsideLineX(writable(world()), 30.0);
        setTime(c.cycle, 0);
        M_comm.updateCurrentSender(&agent());
        M_comm.attentiontoSomeone(&agent());
        ASSERT_NE(nullptr, attentionto());
        if (c.expected == 0) {
            EXPECT_EQ(vorn::PlayerAttentiontoCommand::NONE, attentionto()->side());
        } else {
            EXPECT_EQ(vorn::PlayerAttentiontoCommand::OUR, attentionto()->side());
            EXPECT_EQ(c.expected, attentionto()->number());
        }
    }
}

}  // namespace
