// The single-kind reports of the team's communication policy (ball, goalie, interception,
// offside and defense lines, players, opponents, the speaker itself) on scenes laid out by
// hand: the block each one queues, what a teammate decodes from it, the room it needs and
// the scenes in which it says nothing. Also the attention choices the main policy tests
// leave out.

#include <src/sample_communication.h>

#include <vorn/common/audio_memory.h>
#include <vorn/common/server_param.h>
#include <vorn/player/goalie_message.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/offside_line_message.h>
#include <vorn/player/player_command.h>
#include <vorn/player/say_message.h>

#include "support/action_test_fixture.h"
#include "support/said_blocks.h"
#include "support/world_model_access.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using vorn::GameTime;
using vorn::ServerParam;
using vorn::Vector2D;
using vorn::WorldModelTestAccess;
using vorn_test::BallState;
using vorn_test::PlayerState;
using vorn_test::SelfState;

// Strips const from a reference so a test can edit objects it reaches through const accessors such
// as world() and effector(). The edit lands on the fixture's own object, not on a copy.
template <typename T>
T&
writable(const T& v)
{
    return const_cast<T&>(v);
}

// Sets how many cycles ago a player's uniform number was seen.
struct UnumCount : vorn::PlayerObject {
    // Takes the member pointer through the derived class's name, which C++ allows for a protected
    // member, and then applies it to any player object. UnumCount is never instantiated. The tests
    // call set() after update() and before the call under test.
    static void set(vorn::AbstractPlayerObject& p, const int count)
    {
        p.*(&UnumCount::M_unum_count) = count;
    }
};

// Codec resolutions: a player in a one/two/three-player block within 0.32 m, a player of a
// ball-and-player block within 0.5 m, a goalie within 0.1 m, a line within 0.6 m.
constexpr double PLAYER_TOL = 0.32;
constexpr double BALL_PLAYER_TOL = 0.51;
constexpr double GOALIE_TOL = 0.1;
constexpr double LINE_TOL = 0.6;

// Marks an empty slot in the case tables: a player given as NONE fails isValid() and is not added
// to the scene.
const Vector2D NONE = Vector2D::INVALIDATED;

// Builds scenes through the ActionTestFixture helpers and checks what SampleCommunication queues
// on the effector. Table tests call newAgent() and make a fresh SampleCommunication for each case,
// so send times stamped in one case cannot leak into the next. Single-scene tests use M_comm
// instead.
class SampleCommunicationSayTest : public vorn_test::ActionTestFixture {
protected:
    // One character per queued block, in queue order: 's' stamina, 'w' wait request, and the
    // letter of each block the policy adds. Each assertion also prints it as failure context.
    std::string headers() const { return vorn_test::said_headers(effector()); }

    /// What a teammate decodes from this player's message; every queued block must be
    /// writable.
    std::shared_ptr<vorn::AudioMemory> heard() const
    {
        // Blocks the effector could not write are counted here. A nonzero count fails the test,
        // because the decoded memory would then lack them.
        int refused = 0;
        const std::string text = vorn_test::said_text(effector(), &refused);
        EXPECT_EQ(0, refused) << headers();
        // Decodes the text as if a teammate heard it from this player's uniform number at the
        // current time. Cases that queued nothing get an empty memory, which the "not said"
        // branches check.
        return vorn_test::heard_from_teammate(text, world().self().unum(), world().time());
    }

    void setTime(const long cycle)
    {
        // Replaces the world's cycle, with stopped time 0. The tests call this after update(), so
        // turn and send-time checks see this cycle: 17 against 18, or 100 against 101.
        WorldModelTestAccess::setTime(writable(world()), GameTime(cycle, 0));
    }

    /// Makes the last see one of the current cycle (or of the one before).
    void setSeeNow(const bool now)
    {
        // Several reports need a see in the current cycle; moving the see time one cycle back
        // makes them refuse.
        const GameTime t = world().time();
        WorldModelTestAccess::setSeeTime(writable(world()),
                                         now ? t : GameTime(t.cycle() - 1, 0));
    }

    /// Places the ball at rest at pos, last seen 'cycles' cycles ago.
    void setUnseenBall(const Vector2D& pos, const int cycles)
    {
        // setBall() leaves the ball freshly seen. Each update() call here runs a cycle with no
        // sight of it, so after 'cycles' calls its counts show it unseen that long.
        setBall(pos);
        vorn::BallObject& ball = WorldModelTestAccess::ball(writable(world()));
        for (int i = 0; i < cycles; ++i) {
            ball.update(effector(), world().gameMode(), world().time());
        }
        // Refreshes the ball's distance and angle from this player after the ageing steps.
        ball.updateSelfRelated(world().self());
    }

    /// Queues other blocks of 'chars' characters in all: stamina blocks and, for an odd
    /// count, one wait request.
    void fill(int chars)
    {
        // Each stamina block takes two characters and the wait request one. fill(5) queues two
        // stamina blocks and a wait request, five characters in all. The case names count room as
        // playerSayMsgSize() less these characters, so 4 queued leaves room 6.
        for (; chars >= 2; chars -= 2) {
            agent().addSayMessage(new vorn::StaminaMessage(4000.0));
        }
        if (chars == 1) {
            agent().addSayMessage(new vorn::WaitRequestMessage());
        }
    }

    /// The header characters of the blocks queued by fill(chars).
    static std::string filled(const int chars)
    {
        // Matches the headers fill() leaves: filled(5) is "ssw" and filled(2) is "s". Expected
        // headers are built as filled(queued) plus the block letter.
        return std::string(static_cast<std::size_t>(chars / 2), 's') + (chars % 2 ? "w" : "");
    }

    void expectWithinSizeLimit() const
    {
        // Checked after every call: whatever the policy appends must keep the whole message within
        // the server's say limit.
        EXPECT_LE(effector().getSayMessageLength(), ServerParam::i().playerSayMsgSize())
            << headers();
    }

    // Defaults give an opponent at rest, facing 0 degrees, not a goalie. It returns the player so
    // a test can age its number with UnumCount afterwards.
    vorn::PlayerObject& opponent(const int unum, const Vector2D& pos,
                                 const Vector2D& vel = Vector2D(0.0, 0.0), const double body = 0.0,
                                 const bool goalie = false)
    {
        PlayerState s;
        s.unum = unum;
        s.pos = pos;
        s.vel = vel;
        s.body = body;
        s.goalie = goalie;
        return addOpponent(s);
    }

    // Teammates get only a number, a position and a velocity; their body and counts keep the
    // fixture's defaults.
    vorn::PlayerObject& teammate(const int unum, const Vector2D& pos,
                                 const Vector2D& vel = Vector2D(0.0, 0.0))
    {
        PlayerState s;
        s.unum = unum;
        s.pos = pos;
        s.vel = vel;
        return addTeammate(s);
    }

    // Shared by the tests that build a single scene, so the send times it stamps stay visible
    // across several calls in one test.
    SampleCommunication M_comm;
};

//
// sayBall
//

struct SayBallCase {
    // Printed by SCOPED_TRACE so a failing row names itself.
    const char* name;
    Vector2D self_pos;
    Vector2D ball_vel;
    int ball_unseen;  // cycles since the ball was seen
    // Cycles since the ball's velocity was seen. One is still accepted; two is not.
    int vel_count;
    // Play mode name handed to setPlayMode(); "free_kick_l" stands for a set play.
    const char* mode;
    int queued;  // characters queued before
    // Teammates 9 and 10 and opponent 4; NONE leaves that player out of the scene.
    Vector2D mate1;
    Vector2D mate2;
    Vector2D opp;
    const char* expected;  // headers after the call
};

// Room 6 is enough for the ball block and room 5 is not, so 'b' takes six characters. "ssw" in the
// room 5 row is just the filler with nothing added.
TEST_F(SampleCommunicationSayTest, SayBallTable)
{
    // the ball at (5, 0)
    const Vector2D o(0.0, 0.0);
    // The ball's usual velocity, 1 m per cycle along x. The set-play rows change it to show that a
    // ball that will be slower than 0.5 next cycle is not reported.
    const Vector2D v(1.0, 0.0);
    const SayBallCase cases[] = {
        { "nobody near: the ball alone", o, v, 0, 0, "play_on", 0, NONE, NONE, NONE, "b" },
        { "room 6 takes the ball", o, v, 0, 0, "play_on", 4, NONE, NONE, NONE, "ssb" },
        { "room 5: nothing", o, v, 0, 0, "play_on", 5, NONE, NONE, NONE, "ssw" },
        { "ball not seen this cycle", o, v, 1, 0, "play_on", 0, NONE, NONE, NONE, "" },
        { "velocity seen a cycle ago", o, v, 0, 1, "play_on", 0, NONE, NONE, NONE, "b" },
        { "velocity seen two cycles ago", o, v, 0, 2, "play_on", 0, NONE, NONE, NONE, "" },
        { "set play, ball rolling", o, v, 0, 0, "free_kick_l", 0, NONE, NONE, NONE, "b" },
        { "set play, ball slower than 0.5 next cycle", o, Vector2D(0.5, 0.0), 0, 0,
          "free_kick_l", 0, NONE, NONE, NONE, "" },
        { "a teammate can kick it", o, v, 0, 0, "play_on", 0, Vector2D(5.3, 0.0), NONE, NONE,
          "" },
        { "a teammate a little nearer", o, v, 0, 0, "play_on", 0, Vector2D(5.0, 4.0), NONE,
          NONE, "b" },
        { "a teammate much nearer", Vector2D(-20.0, 0.0), v, 0, 0, "play_on", 0,
          Vector2D(5.0, 4.0), NONE, NONE, "" },
        { "supporting a holder an opponent contests", Vector2D(-10.0, 0.0), v, 0, 0, "play_on",
          0, Vector2D(5.0, 4.0), NONE, Vector2D(5.0, -4.0), "B" },
        { "supporting an uncontested holder", Vector2D(-10.0, 0.0), v, 0, 0, "play_on", 0,
          Vector2D(5.0, 4.0), NONE, NONE, "" },
        { "nearest teammate out of sight, the second far", Vector2D(-15.0, 0.0), v, 0, 0,
          "play_on", 0, Vector2D(5.0, 4.0), Vector2D(5.0, -17.0), NONE, "b" },
        { "nearest teammate out of sight, the second near", Vector2D(-15.0, 0.0), v, 0, 0,
          "play_on", 0, Vector2D(5.0, 4.0), Vector2D(5.0, -12.0), NONE, "" },
    };
    for (const SayBallCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from a fresh agent, world and effector, so blocks queued by the
        // previous case are gone.
        newAgent();
        SampleCommunication comm;
        SelfState self;
        self.pos = c.self_pos;
        setSelf(self);
        // setUnseenBall() places the ball at rest, so ball_vel and vel_count play no part in these
        // rows.
        if (c.ball_unseen > 0) {
            setUnseenBall(Vector2D(5.0, 0.0), c.ball_unseen);
        } else {
            BallState ball;
            ball.pos = Vector2D(5.0, 0.0);
            ball.vel = c.ball_vel;
            ball.vel_count = c.vel_count;
            setBall(ball);
        }
        if (c.mate1.isValid()) {
            teammate(9, c.mate1);
        }
        if (c.mate2.isValid()) {
            teammate(10, c.mate2);
        }
        if (c.opp.isValid()) {
            opponent(4, c.opp);
        }
        // The play mode is set before update(), so the refreshed world carries it when sayBall()
        // runs.
        setPlayMode(c.mode);
        update();
        // The filler goes onto the effector after the scene is built, ahead of the ball block; its
        // headers therefore lead the expected string.
        fill(c.queued);

        const bool said = comm.sayBall(&agent());
        // sayBall() only ever appends, so it reports success exactly when the headers end up
        // longer than the filler alone: "ssb" against "ss" is true, "ssw" against "ssw" is false.
        EXPECT_EQ(std::string(c.expected) != filled(c.queued), said);
        EXPECT_EQ(c.expected, headers());
        expectWithinSizeLimit();
        // The decoded ball is compared with the effector's prediction for the next cycle, not with
        // the ball's current state at (5, 0).
        if (headers().size() > filled(c.queued).size()) {
            const auto memory = heard();
            ASSERT_EQ(1u, memory->ball().size());
            EXPECT_NEAR(effector().queuedNextBallPos().x, memory->ball().front().pos_.x, 0.1);
            EXPECT_NEAR(effector().queuedNextBallVel().x, memory->ball().front().vel_.x, 0.1);
        }
    }
}

TEST_F(SampleCommunicationSayTest, SayBallSendsTheNextPositionAndStopsABallKeptAtTheFoot)
{
    struct Case {
        const char* name;
        Vector2D ball_pos;
        Vector2D ball_vel;
        bool kept;  // this player can kick it and will still be able to next cycle
    };
    const Case cases[] = {
        { "rolling away", Vector2D(5.0, 0.0), Vector2D(1.0, 0.5), false },
        { "at the foot, kept", Vector2D(0.3, 0.0), Vector2D(0.3, 0.0), true },
        { "at the foot, leaving", Vector2D(0.5, 0.0), Vector2D(1.5, 0.0), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reuses this agent; setSelf(), setBall() and update() rebuild the scene, and
        // the assertion below confirms the kickable state the case claims.
        setSelf(SelfState{});
        setBall(c.ball_pos, c.ball_vel);
        update();
        // Kept means kickable now and, by the effector's prediction, still kickable next cycle;
        // only then is the sent velocity zeroed.
        ASSERT_EQ(c.kept, world().self().isKickable() && effector().queuedNextBallKickable());

        // No other block is queued here, so each case ends with exactly "b".
        EXPECT_TRUE(M_comm.sayBall(&agent()));
        ASSERT_EQ("b", headers());
        const auto memory = heard();
        ASSERT_EQ(1u, memory->ball().size());
        const auto& ball = memory->ball().front();
        // 7 is this player's uniform number in the fixture; the other tests expect it as well.
        EXPECT_EQ(7, ball.sender_);
        EXPECT_NEAR(effector().queuedNextBallPos().x, ball.pos_.x, 0.1);
        EXPECT_NEAR(effector().queuedNextBallPos().y, ball.pos_.y, 0.1);
        const Vector2D next_vel = effector().queuedNextBallVel();
        // A next-cycle speed above 0.2 makes a decoded velocity of zero clearly a stop the sender
        // chose, not a small velocity lost to rounding.
        ASSERT_GT(next_vel.r(), 0.2);
        // In the kept case the listener hears a ball at rest even though it still moves, because
        // the sender will keep it at its foot.
        EXPECT_NEAR(c.kept ? 0.0 : next_vel.x, ball.vel_.x, 0.1);
        EXPECT_NEAR(c.kept ? 0.0 : next_vel.y, ball.vel_.y, 0.1);
    }
}

TEST_F(SampleCommunicationSayTest, SayBallCarriesAFreshOpponentNearItsReachPoint)
{
    // the ball rolls from (5, 0); opponent 4 moves at 1.0 m per cycle, so its current and its
    // next position decode apart
    struct Case {
        const char* name;
        Vector2D opp_pos;
        int queued;
        int pos_count;
        int body_count;
        int unum_count;
        const char* expected;
    };
    // About 5 m ahead of the rolling ball. Opponent 4 moves at 1 m per cycle, so its next position
    // lies a full metre past the current one.
    const Vector2D near(9.5, 2.0);
    const Case cases[] = {
        { "fresh and near", near, 0, 0, 0, 0, "B" },
        { "room 9: the ball alone", near, 1, 0, 0, 0, "wb" },
        { "body a cycle old", near, 0, 0, 1, 0, "b" },
        { "number a cycle old", near, 0, 0, 0, 1, "b" },
        { "seen a cycle ago", near, 0, 1, 0, 0, "b" },
        { "far from where it reaches the ball", Vector2D(-12.0, 0.0), 0, 0, 0, 0, "b" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newAgent();
        SampleCommunication comm;
        setSelf(SelfState{});
        setBall(Vector2D(5.0, 0.0), Vector2D(1.0, 0.0));
        PlayerState s;
        s.unum = 4;
        s.pos = c.opp_pos;
        s.vel = Vector2D(1.0, 0.0);
        s.body = 90.0;
        s.pos_count = c.pos_count;
        s.body_count = c.body_count;
        vorn::PlayerObject& opp = addOpponent(s);
        update();
        // Ages the opponent's uniform number after update(), just before the policy reads it.
        UnumCount::set(opp, c.unum_count);
        fill(c.queued);

        EXPECT_TRUE(comm.sayBall(&agent()));
        EXPECT_EQ(c.expected, headers());
        expectWithinSizeLimit();
        const auto memory = heard();
        ASSERT_EQ(1u, memory->ball().size());
        // Only the 'B' block carries the player, so the player and its send time are checked only
        // in that branch.
        if (headers().back() == 'B') {
            ASSERT_EQ(1u, memory->player().size());
            const auto& p = memory->player().front();
            // Opponents decode with 11 added to their number, so opponent 4 is heard as 15.
            EXPECT_EQ(4 + 11, p.unum_);
            // 0.3 is tighter than BALL_PLAYER_TOL, so the current x of 9.5 passes while the next x
            // of 10.5 would fail.
            EXPECT_NEAR(9.5, p.pos_.x, 0.3);  // the current position, not the next one
            EXPECT_NEAR(2.0, p.pos_.y, BALL_PLAYER_TOL);
            EXPECT_NEAR(90.0, p.body_, 2.0);
            EXPECT_EQ(world().time(), comm.opponentSendTime(4));
        } else {
            EXPECT_TRUE(memory->player().empty());
            // GameTime(0, 0) is what opponentSendTime() returns for a player never sent in this
            // instance.
            EXPECT_EQ(GameTime(0, 0), comm.opponentSendTime(4));
        }
    }
}

TEST_F(SampleCommunicationSayTest, SayBallPassesOverAStaleOpponentForTheNextFreshOne)
{
    setSelf(SelfState{});
    setBall(Vector2D(5.0, 0.0), Vector2D(1.0, 0.0));
    PlayerState stale;
    stale.unum = 4;
    stale.pos = Vector2D(7.5, 0.0);  // nearest the ball, body unknown
    stale.body_count = 3;
    addOpponent(stale);
    // Opponent 6 is fresh in every count, faces -45 degrees and stands farther from the ball than
    // opponent 4.
    opponent(6, Vector2D(10.5, -3.0), Vector2D(0.0, 0.0), -45.0);
    update();

    EXPECT_TRUE(M_comm.sayBall(&agent()));
    ASSERT_EQ("B", headers());
    const auto memory = heard();
    ASSERT_EQ(1u, memory->player().size());
    EXPECT_EQ(6 + 11, memory->player().front().unum_);
    EXPECT_NEAR(10.5, memory->player().front().pos_.x, BALL_PLAYER_TOL);
    EXPECT_NEAR(-3.0, memory->player().front().pos_.y, BALL_PLAYER_TOL);
    // The skipped stale opponent is not stamped as sent, so a later report can still pick it.
    EXPECT_EQ(GameTime(0, 0), M_comm.opponentSendTime(4));
}

TEST_F(SampleCommunicationSayTest, SayBallTellsTheGoalieOnlyWhenWeReachTheBallFirst)
{
    struct Case {
        const char* name;
        Vector2D self_pos;
        const char* expected;
    };
    const Case cases[] = {
        { "we are at the ball: ball and goalie", Vector2D(43.5, 0.0), "G" },
        // the goalie gets there long before us: it goes as the opponent near the ball
        { "the goalie is much nearer: ball and player", Vector2D(25.0, 10.0), "B" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newAgent();
        SampleCommunication comm;
        SelfState self;
        self.pos = c.self_pos;
        setSelf(self);
        setBall(Vector2D(44.0, 0.0), Vector2D(0.5, 0.0));
        // The opponent goalie stands 2.5 m beyond the ball, moving with it at 0.5 m per cycle and
        // facing 170 degrees.
        opponent(1, Vector2D(46.5, 1.0), Vector2D(0.5, 0.0), 170.0, true);
        update();
        // A precondition for both rows: the goalie itself qualifies for a report, so the choice
        // between 'G' and 'B' rests on the intercept race alone.
        ASSERT_TRUE(comm.shouldSayOpponentGoalie(&agent()));
        const vorn::InterceptTable& table = world().interceptTable();
        // 'G' is expected exactly when the opponents' reach cycle plus one is at least this
        // player's, that is when this player is at most one cycle behind. The streamed counts
        // explain a failure.
        ASSERT_EQ(std::string(c.expected) == "G",
                  table.opponentReachCycle() + 1 >= table.selfReachCycle())
            << table.opponentReachCycle() << ' ' << table.selfReachCycle();

        EXPECT_TRUE(comm.sayBall(&agent()));
        ASSERT_EQ(c.expected, headers());
        const auto memory = heard();
        ASSERT_EQ(1u, memory->ball().size());
        // The goalie's send time is stamped in both rows, whether it travelled in the goalie block
        // or as the player of 'B'.
        EXPECT_EQ(world().time(), comm.opponentSendTime(1));
        if (headers() == "G") {
            ASSERT_EQ(1u, memory->goalie().size());
            // The goalie block carries the next position: 46.5 plus the 0.5 velocity gives 47.0,
            // while y stays at 1.0.
            EXPECT_NEAR(47.0, memory->goalie().front().pos_.x, GOALIE_TOL);
            EXPECT_NEAR(1.0, memory->goalie().front().pos_.y, GOALIE_TOL);
            EXPECT_NEAR(170.0, memory->goalie().front().body_.degree(), 3.0);
        } else {
            ASSERT_EQ(1u, memory->player().size());
            EXPECT_EQ(1 + 11, memory->player().front().unum_);
        }
    }
}

//
// sayGoalie
//

struct SayGoalieCase {
    const char* name;
    Vector2D self_pos;
    Vector2D ball_pos;
    Vector2D goalie_pos;
    Vector2D goalie_vel;
    int body_count;
    int unum_count;
    int queued;
    bool said;
    // Where the listener should place the goalie, which is next cycle's position, clamped where
    // the rows say so.
    Vector2D heard_pos;
};

TEST_F(SampleCommunicationSayTest, SayGoalieTable)
{
    const Vector2D self(40.0, 5.0);
    const Vector2D ball(45.0, 0.0);
    const Vector2D v(0.5, 0.2);
    // Position plus velocity: (48, 3) plus (0.5, 0.2) is heard as (48.5, 3.2). 52.4 plus 0.8 would
    // be 53.2 and is held at 52.9; 19.5 plus 0.8 would be 20.3 and is held at 19.9. Room 5 fits
    // the goalie block and room 4 does not. From (23, 3) the goalie at (48, 3) is exactly 25 m
    // away.
    const SayGoalieCase cases[] = {
        { "position plus velocity", self, ball, Vector2D(48.0, 3.0), v, 0, 0, 0, true,
          Vector2D(48.5, 3.2) },
        { "past the goal line next cycle: x clamped", self, ball, Vector2D(52.4, 2.0),
          Vector2D(0.8, 0.0), 0, 0, 0, true, Vector2D(52.9, 2.0) },
        { "outside the box next cycle: y clamped", self, ball, Vector2D(45.0, 19.5),
          Vector2D(0.0, 0.8), 0, 0, 0, true, Vector2D(45.0, 19.9) },
        { "room 5", self, ball, Vector2D(48.0, 3.0), v, 0, 0, 5, true, Vector2D(48.5, 3.2) },
        { "room 4", self, ball, Vector2D(48.0, 3.0), v, 0, 0, 6, false, NONE },
        { "body a cycle old", self, ball, Vector2D(48.0, 3.0), v, 1, 0, 0, false, NONE },
        { "number a cycle old", self, ball, Vector2D(48.0, 3.0), v, 0, 1, 0, false, NONE },
        { "25 m or more from this player", Vector2D(23.0, 3.0), ball, Vector2D(48.0, 3.0), v,
          0, 0, 0, false, NONE },
        { "ball far from the goal", self, Vector2D(30.0, 0.0), Vector2D(48.0, 3.0), v, 0, 0, 0,
          false, NONE },
    };
    for (const SayGoalieCase& c : cases) {
        SCOPED_TRACE(c.name);
        newAgent();
        SampleCommunication comm;
        SelfState s;
        s.pos = c.self_pos;
        setSelf(s);
        setBall(c.ball_pos);
        PlayerState g;
        g.unum = 1;
        g.goalie = true;
        g.pos = c.goalie_pos;
        g.vel = c.goalie_vel;
        // Every row gives the goalie a body of 45 degrees, the value checked after decoding.
        g.body = 45.0;
        g.body_count = c.body_count;
        vorn::PlayerObject& goalie = addOpponent(g);
        update();
        UnumCount::set(goalie, c.unum_count);
        fill(c.queued);

        EXPECT_EQ(c.said, comm.sayGoalie(&agent()));
        // A refusal leaves the filler untouched, and a success appends a single 'g'.
        EXPECT_EQ(filled(c.queued) + (c.said ? "g" : ""), headers());
        expectWithinSizeLimit();
        const auto memory = heard();
        if (!c.said) {
            EXPECT_TRUE(memory->goalie().empty());
            // A goalie that was not reported keeps the never-sent send time.
            EXPECT_EQ(GameTime(0, 0), comm.opponentSendTime(1));
            continue;
        }
        ASSERT_EQ(1u, memory->goalie().size());
        EXPECT_NEAR(c.heard_pos.x, memory->goalie().front().pos_.x, GOALIE_TOL);
        EXPECT_NEAR(c.heard_pos.y, memory->goalie().front().pos_.y, GOALIE_TOL);
        EXPECT_NEAR(45.0, memory->goalie().front().body_.degree(), 3.0);
        EXPECT_EQ(world().time(), comm.opponentSendTime(1));
    }
}

//
// sayIntercept
//

struct SayInterceptCase {
    const char* name;
    Vector2D ball_pos;
    Vector2D ball_vel;
    int ball_pos_count;
    int ball_vel_count;
    const char* mode;
    Vector2D mate;
    Vector2D opp;
    int queued;
    bool said;
};

TEST_F(SampleCommunicationSayTest, SayInterceptTable)
{
    const Vector2D rest(0.0, 0.0);
    const Vector2D three(3.0, 0.0);
    // Room 3 fits the intercept block and room 2 does not. In the faster-player rows the other
    // player stands about 0.7 m from the ball at 3 m.
    const SayInterceptCase cases[] = {
        { "fastest, 3 m away", three, rest, 0, 0, "play_on", NONE, NONE, 0, true },
        { "room 3", three, rest, 0, 0, "play_on", NONE, NONE, 7, true },
        { "room 2", three, rest, 0, 0, "play_on", NONE, NONE, 8, false },
        { "ball at the foot", Vector2D(0.5, 0.0), rest, 0, 0, "play_on", NONE, NONE, 0, true },
        { "ball at the foot leaving the kickable area", Vector2D(0.5, 0.0), Vector2D(1.5, 0.0),
          0, 0, "play_on", NONE, NONE, 0, false },
        { "a teammate is faster", three, rest, 0, 0, "play_on", Vector2D(3.5, 0.5), NONE, 0,
          false },
        { "an opponent is faster", three, rest, 0, 0, "play_on", NONE, Vector2D(3.5, 0.5), 0,
          false },
        { "more than 10 cycles away", Vector2D(15.0, 0.0), rest, 0, 0, "play_on", NONE, NONE, 0,
          false },
        { "set play", three, rest, 0, 0, "free_kick_l", NONE, NONE, 0, false },
        { "ball position a cycle old", three, rest, 1, 0, "play_on", NONE, NONE, 0, false },
        { "ball velocity a cycle old", three, rest, 0, 1, "play_on", NONE, NONE, 0, false },
    };
    for (const SayInterceptCase& c : cases) {
        SCOPED_TRACE(c.name);
        newAgent();
        SampleCommunication comm;
        setSelf(SelfState{});
        BallState ball;
        ball.pos = c.ball_pos;
        ball.vel = c.ball_vel;
        ball.pos_count = c.ball_pos_count;
        ball.vel_count = c.ball_vel_count;
        setBall(ball);
        if (c.mate.isValid()) {
            teammate(9, c.mate);
        }
        if (c.opp.isValid()) {
            opponent(4, c.opp);
        }
        setPlayMode(c.mode);
        update();
        fill(c.queued);
        // Read before the call, because the decoded cycle is checked against it afterwards.
        const int self_min = world().interceptTable().selfReachCycle();

        EXPECT_EQ(c.said, comm.sayIntercept(&agent()));
        EXPECT_EQ(filled(c.queued) + (c.said ? "i" : ""), headers());
        expectWithinSizeLimit();
        const auto memory = heard();
        if (!c.said) {
            EXPECT_TRUE(memory->ourIntercept().empty());
            continue;
        }
        ASSERT_EQ(1u, memory->ourIntercept().size());
        EXPECT_EQ(7, memory->ourIntercept().front().interceptor_);
        // the listener keeps the cycle less the one that passes before it hears it
        const int sent = world().self().isKickable() ? 0 : self_min;
        EXPECT_EQ(std::max(sent - 1, 0), memory->ourIntercept().front().cycle_);
    }
}

//
// sayOffsideLine and sayDefenseLine
//

struct OffsideCase {
    const char* name;
    Vector2D self_pos;
    Vector2D ball_pos;
    // How many opponents the loop places; the line is reported only when ten are present.
    int opponents;
    double line_x;
    // Set as the world's offside line count; 0 and 1 are accepted, 2 is not.
    int line_count;
    bool see_now;
    int queued;
    // Adds opponent 1 0.3 m beyond the ball, so it reaches the ball before this player.
    bool opp_at_ball;
    bool said;
};

TEST_F(SampleCommunicationSayTest, SayOffsideLineTable)
{
    const Vector2D self(25.0, 0.0);
    const Vector2D ball(20.0, 0.0);
    // Room 2 takes the offside block and room 1 does not. The line is accepted at x = 10 and
    // refused at 9.9. From (25, 0) the line at 30 is 5 m away, while from (10, 0) it is 20 m away.
    const OffsideCase cases[] = {
        { "said after another block", self, ball, 10, 30.0, 0, true, 1, false, true },
        { "never starts a message", self, ball, 10, 30.0, 0, true, 0, false, false },
        { "room 2", self, ball, 10, 30.0, 0, true, 8, false, true },
        { "room 1", self, ball, 10, 30.0, 0, true, 9, false, false },
        { "line at 10", self, ball, 10, 10.0, 0, true, 1, false, true },
        { "line below 10", self, ball, 10, 9.9, 0, true, 1, false, false },
        { "line count 1", self, ball, 10, 30.0, 1, true, 1, false, true },
        { "line count 2", self, ball, 10, 30.0, 2, true, 1, false, false },
        { "no see this cycle", self, ball, 10, 30.0, 0, false, 1, false, false },
        { "nine opponents", self, ball, 9, 30.0, 0, true, 1, false, false },
        { "an opponent reaches the ball first", self, ball, 10, 30.0, 0, true, 1, true, false },
        { "ball reached at x 37", Vector2D(35.0, 0.0), Vector2D(37.0, 0.0), 10, 40.0, 0, true, 1,
          false, false },
        { "ball reached 20 m behind the line", self, Vector2D(10.0, 0.0), 10, 30.0, 0, true, 1,
          false, false },
        { "ball reached in our half", Vector2D(0.0, 0.0), Vector2D(-0.5, 0.0), 10, 15.0, 0, true,
          1, false, false },
        { "this player 20 m or more from the line", Vector2D(10.0, 0.0), ball, 10, 30.0, 0,
          true, 1, false, false },
    };
    for (const OffsideCase& c : cases) {
        SCOPED_TRACE(c.name);
        newAgent();
        SampleCommunication comm;
        SelfState s;
        s.pos = c.self_pos;
        setSelf(s);
        setBall(c.ball_pos);
        for (int i = 0; i < c.opponents; ++i) {
            // Opponents stand 8 m beyond the line with y from -27 in 6 m steps: ten of them reach
            // y = 27.
            opponent(i + 2, Vector2D(c.line_x + 8.0, -27.0 + 6.0 * i));
        }
        if (c.opp_at_ball) {
            opponent(1, c.ball_pos + Vector2D(0.3, 0.0));
        }
        update();
        // Line x and count are set after update(), so the report reads exactly these values.
        WorldModelTestAccess::setOffsideLineX(writable(world()), c.line_x);
        WorldModelTestAccess::setOffsideLineCount(writable(world()), c.line_count);
        // Must come after any change to the world's time, because setSeeNow() reads the time set
        // at that moment.
        setSeeNow(c.see_now);
        fill(c.queued);

        EXPECT_EQ(c.said, comm.sayOffsideLine(&agent()));
        EXPECT_EQ(filled(c.queued) + (c.said ? "o" : ""), headers());
        expectWithinSizeLimit();
        const auto memory = heard();
        if (!c.said) {
            EXPECT_TRUE(memory->offsideLine().empty());
            continue;
        }
        ASSERT_EQ(1u, memory->offsideLine().size());
        EXPECT_NEAR(c.line_x, memory->offsideLine().front().x_, LINE_TOL);
    }
}

struct DefenseCase {
    const char* name;
    bool goalie;
    const char* mode;
    long cycle;
    bool see_now;
    double self_x;
    double ball_x;
    double line_x;
    int queued;
    bool said;
};

TEST_F(SampleCommunicationSayTest, SayDefenseLineTable)
{
    // an opponent stands at the ball, so the ball is reached where it lies
    const DefenseCase cases[] = {
        { "goalie, ball in front of the box", true, "play_on", 300, true, -48.0, -30.0, -35.0, 0,
          true },
        { "room 2", true, "play_on", 300, true, -48.0, -30.0, -35.0, 8, true },
        { "room 1", true, "play_on", 300, true, -48.0, -30.0, -35.0, 9, false },
        { "a field player", false, "play_on", 300, true, -48.0, -30.0, -35.0, 0, false },
        { "set play", true, "free_kick_r", 300, true, -48.0, -30.0, -35.0, 0, false },
        { "cycle not divisible by 3", true, "play_on", 301, true, -48.0, -30.0, -35.0, 0,
          false },
        { "no see this cycle", true, "play_on", 300, false, -48.0, -30.0, -35.0, 0, false },
        { "ball reached at -19.5", true, "play_on", 300, true, -48.0, -19.5, -35.0, 0, false },
        { "ball reached at -40.5", true, "play_on", 300, true, -48.0, -40.5, -45.0, 0, false },
        { "line 40 m from this player", true, "play_on", 300, true, -50.0, -30.0, -10.0, 0,
          true },
        { "line more than 40 m from this player", true, "play_on", 300, true, -5.0, -30.0,
          -46.0, 0, false },
        { "line at -10, the highest the block encodes", true, "play_on", 300, true, -48.0,
          -30.0, -10.0, 0, true },
        { "line above -10", true, "play_on", 300, true, -48.0, -30.0, -9.5, 0, false },
    };
    for (const DefenseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The goalie rows play as number 1 and the field-player rows as number 2, both on the
        // left.
        newAgent(vorn::LEFT, c.goalie ? 1 : 2, c.goalie);
        SampleCommunication comm;
        SelfState s;
        s.pos = Vector2D(c.self_x, 0.0);
        setSelf(s);
        setBall(Vector2D(c.ball_x, 0.0));
        // The opponent is half a metre beyond the ball, so it, not this player, reaches the ball
        // where it lies.
        opponent(9, Vector2D(c.ball_x + 0.5, 0.0));
        setPlayMode(c.mode);
        update();
        // The defense line is written straight into the world after update(), so each row controls
        // the value reported.
        WorldModelTestAccess::ourDefenseLineX(writable(world())) = c.line_x;
        // Set after update(); cycle 300 is divisible by 3 and 301 is not.
        setTime(c.cycle);
        setSeeNow(c.see_now);
        fill(c.queued);

        EXPECT_EQ(c.said, comm.sayDefenseLine(&agent()));
        EXPECT_EQ(filled(c.queued) + (c.said ? "d" : ""), headers());
        expectWithinSizeLimit();
        const auto memory = heard();
        if (!c.said) {
            EXPECT_TRUE(memory->defenseLine().empty());
            continue;
        }
        ASSERT_EQ(1u, memory->defenseLine().size());
        EXPECT_NEAR(c.line_x, memory->defenseLine().front().x_, LINE_TOL);
    }
}


//
// sayPlayers
//

TEST_F(SampleCommunicationSayTest, SayPlayersTellsTheNearestNotSentInTheLastTwoCycles)
{
    // no opponent attack: this player is nearest the ball
    setSelf(SelfState{});
    setBall(Vector2D(1.0, 0.0));
    // Moving at 1 m per cycle, teammate 9 is heard at (6, 0), its next position; opponent 3
    // likewise moves from (3, 3) to (3, 4).
    teammate(9, Vector2D(5.0, 0.0), Vector2D(1.0, 0.0));
    teammate(10, Vector2D(0.0, 8.0));
    opponent(3, Vector2D(3.0, 3.0), Vector2D(0.0, 1.0));
    opponent(4, Vector2D(20.0, 0.0));
    update();

    // cycle 17 is this player's turn: itself, then by distance opponent 3 and teammate 9
    setTime(17);
    EXPECT_TRUE(M_comm.sayPlayers(&agent()));
    ASSERT_EQ("R", headers());
    auto memory = heard();
    ASSERT_EQ(3u, memory->player().size());
    const int first_numbers[] = { 7, 3 + 11, 9 };
    const Vector2D first_pos[] = { Vector2D(0.0, 0.0), Vector2D(3.0, 4.0), Vector2D(6.0, 0.0) };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(first_numbers[i], memory->player()[i].unum_);
        EXPECT_NEAR(first_pos[i].x, memory->player()[i].pos_.x, PLAYER_TOL);
        EXPECT_NEAR(first_pos[i].y, memory->player()[i].pos_.y, PLAYER_TOL);
    }
    // Every player placed in the 'R' block is stamped with cycle 17; the two players left out keep
    // the never-sent time.
    EXPECT_EQ(GameTime(17, 0), M_comm.teammateSendTime(7));
    EXPECT_EQ(GameTime(17, 0), M_comm.teammateSendTime(9));
    EXPECT_EQ(GameTime(17, 0), M_comm.opponentSendTime(3));
    EXPECT_EQ(GameTime(0, 0), M_comm.teammateSendTime(10));
    EXPECT_EQ(GameTime(0, 0), M_comm.opponentSendTime(4));

    // cycle 18 is not its turn: it never starts a message
    writable(effector()).clearAllCommands();
    setTime(18);
    EXPECT_FALSE(M_comm.sayPlayers(&agent()));
    EXPECT_EQ("", headers());

    // added to another block, only those not sent at 17 are left: teammate 10 and
    // opponent 4; with so short a list the fresh teammates are listed a second time
    fill(2);
    EXPECT_TRUE(M_comm.sayPlayers(&agent()));
    ASSERT_EQ("sQ", headers());
    memory = heard();
    ASSERT_EQ(2u, memory->player().size());
    EXPECT_EQ(10, memory->player()[0].unum_);
    EXPECT_EQ(10, memory->player()[1].unum_);
    // Opponent 4 was left out of the 'Q' block as well, so it is still unsent.
    EXPECT_EQ(GameTime(0, 0), M_comm.opponentSendTime(4));

    // two cycles after 17 everybody is fresh again
    writable(effector()).clearAllCommands();
    // 28, like 17, produces a three-player 'R' that starts with this player itself.
    setTime(28);
    EXPECT_TRUE(M_comm.sayPlayers(&agent()));
    ASSERT_EQ("R", headers());
    memory = heard();
    ASSERT_EQ(3u, memory->player().size());
    EXPECT_EQ(7, memory->player()[0].unum_);
    EXPECT_EQ(3 + 11, memory->player()[1].unum_);
}

TEST_F(SampleCommunicationSayTest, SayPlayersFitsTheBlockToTheRoom)
{
    struct Case {
        int queued;
        const char* block;  // "" nothing
        // 'R' needs room 10, 'Q' fits in rooms 9 and 7, 'P' fits in rooms 6 and 4, and room 3 gets
        // nothing.
        std::size_t players;
    };
    const Case cases[] = {
        { 0, "R", 3 }, { 1, "Q", 2 }, { 3, "Q", 2 }, { 4, "P", 1 }, { 6, "P", 1 }, { 7, "", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queued);
        newAgent();
        SampleCommunication comm;
        setSelf(SelfState{});
        setBall(Vector2D(1.0, 0.0));
        teammate(9, Vector2D(5.0, 0.0));
        opponent(3, Vector2D(3.0, 3.0));
        update();
        setTime(17);
        fill(c.queued);

        // A case with no block expects sayPlayers() to refuse.
        EXPECT_EQ(std::string(c.block) != "", comm.sayPlayers(&agent()));
        EXPECT_EQ(filled(c.queued) + c.block, headers());
        expectWithinSizeLimit();
        const auto memory = heard();
        ASSERT_EQ(c.players, memory->player().size());
        if (c.players > 0) {
            EXPECT_EQ(7, memory->player().front().unum_);  // the nearest to itself
        }
        // Opponent 3 is second in the list, so it is stamped only when the block holds at least
        // two players.
        EXPECT_EQ(c.players >= 2 ? GameTime(17, 0) : GameTime(0, 0), comm.opponentSendTime(3));
    }
}

TEST_F(SampleCommunicationSayTest, SayPlayersDuringAnOpponentAttackListsByX)
{
    // opponent 3 is at the ball at x = -10; this player (x = 5) is not behind the reach
    // point + 10 and teammates are left out of the first pass; opponent 4, far up the field,
    // is left out; the list is sorted by x
    struct Case {
        const char* name;
        bool third_opponent;
        int expected[3];
    };
    const Case cases[] = {
        // two opponents only: the second pass adds this player and teammate 9
        { "two opponents", false, { 3 + 11, 5 + 11, 9 } },
        // three opponents: no second pass
        { "three opponents", true, { 3 + 11, 5 + 11, 6 + 11 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newAgent();
        SampleCommunication comm;
        SelfState self;
        self.pos = Vector2D(5.0, 0.0);
        setSelf(self);
        setBall(Vector2D(-10.0, 0.0));
        teammate(9, Vector2D(2.0, 0.0));
        opponent(3, Vector2D(-10.5, 0.0));
        opponent(5, Vector2D(-5.0, 5.0));
        opponent(4, Vector2D(20.0, 0.0));
        if (c.third_opponent) {
            opponent(6, Vector2D(-3.0, -5.0));
        }
        update();
        // A precondition: opponent 4 at x = 20 must lie beyond the defense line plus 15, which
        // keeps it out of the list.
        ASSERT_LT(world().ourDefenseLineX() + 15.0, 20.0);
        setTime(17);

        EXPECT_TRUE(comm.sayPlayers(&agent()));
        ASSERT_EQ("R", headers());
        const auto memory = heard();
        ASSERT_EQ(3u, memory->player().size());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(c.expected[i], memory->player()[i].unum_) << i;
        }
        EXPECT_EQ(GameTime(0, 0), comm.opponentSendTime(4));
        // Sorted by x, the candidates are -10.5, -5, 2 and 5, so this player at x = 5 is fourth
        // and is cut from a three-player block.
        EXPECT_EQ(GameTime(0, 0), comm.teammateSendTime(7));
    }
}

//
// sayOpponents, sayTwoOpponents, sayThreeOpponents
//

TEST_F(SampleCommunicationSayTest, SayOpponentsTellsTheNearestOpponentsNotSentRecently)
{
    setSelf(SelfState{});
    setBall(Vector2D(1.0, 0.0));
    teammate(9, Vector2D(2.0, 0.0));
    // Heard at (6, 0), its next position.
    opponent(2, Vector2D(5.0, 0.0), Vector2D(1.0, 0.0));
    opponent(3, Vector2D(0.0, 7.0));
    // Opponent distances from this player are 5, 7, 9 and 12 m, so the three nearest are opponents
    // 2, 3 and 4.
    opponent(4, Vector2D(-9.0, 0.0));
    opponent(5, Vector2D(0.0, -12.0));
    vorn::PlayerObject& stale = opponent(6, Vector2D(3.0, 0.0));
    update();
    UnumCount::set(stale, 1);  // its number is a cycle old: never a candidate

    setTime(100);
    EXPECT_TRUE(M_comm.sayThreeOpponents(&agent()));
    ASSERT_EQ("R", headers());
    auto memory = heard();
    ASSERT_EQ(3u, memory->player().size());
    const int numbers[] = { 2 + 11, 3 + 11, 4 + 11 };
    const Vector2D pos[] = { Vector2D(6.0, 0.0), Vector2D(0.0, 7.0), Vector2D(-9.0, 0.0) };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(numbers[i], memory->player()[i].unum_);
        EXPECT_NEAR(pos[i].x, memory->player()[i].pos_.x, PLAYER_TOL);
        EXPECT_NEAR(pos[i].y, memory->player()[i].pos_.y, PLAYER_TOL);
        // Opponents 2, 3 and 4 are stamped with cycle 100.
        EXPECT_EQ(GameTime(100, 0), M_comm.opponentSendTime(i + 2));
    }
    EXPECT_EQ(GameTime(0, 0), M_comm.opponentSendTime(6));

    // next cycle only opponent 5 is fresh: no two or three, and the fastest one is too near
    // this player for the single block
    writable(effector()).clearAllCommands();
    setTime(101);
    // At 101 only opponent 5 has not been sent in the last two cycles, so neither the two- nor the
    // three-opponent block has enough candidates.
    EXPECT_FALSE(M_comm.sayThreeOpponents(&agent()));
    EXPECT_FALSE(M_comm.sayTwoOpponents(&agent()));
    EXPECT_FALSE(M_comm.sayOpponents(&agent()));
    EXPECT_EQ("", headers());

    // the cycle after, all are fresh again; room 7 takes the two nearest
    setTime(102);
    // "sw" takes three characters and leaves room 7: too little for the three-opponent 'R', enough
    // for the two-opponent 'Q'.
    fill(3);
    EXPECT_FALSE(M_comm.sayThreeOpponents(&agent()));
    EXPECT_TRUE(M_comm.sayOpponents(&agent()));
    ASSERT_EQ("swQ", headers());
    memory = heard();
    ASSERT_EQ(2u, memory->player().size());
    EXPECT_EQ(2 + 11, memory->player()[0].unum_);
    EXPECT_EQ(3 + 11, memory->player()[1].unum_);
    // Opponent 4 was not in the 'Q' block, so it keeps its stamp from cycle 100.
    EXPECT_EQ(GameTime(100, 0), M_comm.opponentSendTime(4));
}

TEST_F(SampleCommunicationSayTest, SayOpponentsAloneTellsTheFastestOpponentAtMidRange)
{
    // one opponent only, fastest to the ball 14 m ahead; it moves, and the block carries
    // where it is now
    struct Case {
        const char* name;
        Vector2D opp_pos;
        int body_count;
        int queued;
        bool said;
    };
    // Room 5 fits the 'O' block and room 4 does not. The opponent is said at 15 m, but not within
    // 10 m and not at 30.5 m.
    const Case cases[] = {
        { "15 m away", Vector2D(15.0, 0.0), 0, 0, true },
        { "room 5", Vector2D(15.0, 0.0), 0, 5, true },
        { "room 4", Vector2D(15.0, 0.0), 0, 6, false },
        { "body a cycle old", Vector2D(15.0, 0.0), 1, 0, false },
        { "within 10 m", Vector2D(9.5, 0.0), 0, 0, false },
        { "30 m or more away", Vector2D(30.5, 0.0), 0, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newAgent();
        SampleCommunication comm;
        setSelf(SelfState{});
        // The ball lies one metre in front of the opponent, on this player's side, so the opponent
        // reaches it first.
        setBall(c.opp_pos - Vector2D(1.0, 0.0));
        PlayerState s;
        s.unum = 8;
        s.pos = c.opp_pos;
        s.vel = Vector2D(-1.0, 0.0);
        s.body = 180.0;
        s.body_count = c.body_count;
        addOpponent(s);
        update();
        // A precondition: the scene must make opponent 8 the fastest opponent to the ball.
        ASSERT_EQ(8, world().interceptTable().fastestOpponent()->unum());
        fill(c.queued);

        EXPECT_EQ(c.said, comm.sayOpponents(&agent()));
        EXPECT_EQ(filled(c.queued) + (c.said ? "O" : ""), headers());
        expectWithinSizeLimit();
        const auto memory = heard();
        if (!c.said) {
            EXPECT_TRUE(memory->player().empty());
            EXPECT_EQ(GameTime(0, 0), comm.opponentSendTime(8));
            continue;
        }
        ASSERT_EQ(1u, memory->player().size());
        EXPECT_EQ(8 + 11, memory->player().front().unum_);
        // A tolerance of 0.4 fits the current position, but not the next one, which lies 1 m along
        // -x.
        EXPECT_NEAR(c.opp_pos.x, memory->player().front().pos_.x, 0.4);
        EXPECT_NEAR(c.opp_pos.y, memory->player().front().pos_.y, 0.4);
        // Uses the absolute value because a body of 180 degrees may decode as either +180 or -180.
        EXPECT_NEAR(180.0, std::fabs(memory->player().front().body_), 3.0);
        EXPECT_EQ(world().time(), comm.opponentSendTime(8));
    }
}

//
// saySelf
//

struct SaySelfCase {
    const char* name;
    long cycle;  // 17: this player's turn
    int queued;
    Vector2D mate9;
    Vector2D mate10;
    Vector2D opp;
    double ball_x;
    bool said;
};

TEST_F(SampleCommunicationSayTest, SaySelfTable)
{
    // this player at (0, 0), the ball at rest on the x axis
    const Vector2D nearer(8.0, 0.0);   // 2 m from the ball at 10
    const Vector2D farther(25.0, 0.0);  // 15 m from it
    // In the third-nearest row teammate 10 at (12, 0) is 2 m from the ball, which pushes this
    // player to third. With the ball at 35, teammate 9 at 33 is 2 m from it and this player 35 m.
    // Room 5 fits the 'S' block and room 4 does not.
    const SaySelfCase cases[] = {
        { "second nearest on its turn", 17, 0, nearer, farther, NONE, 10.0, true },
        { "no other teammate behind it", 17, 0, nearer, NONE, NONE, 10.0, true },
        { "not its turn", 18, 0, nearer, farther, NONE, 10.0, false },
        { "not its turn, added to another block", 18, 2, nearer, farther, NONE, 10.0, true },
        { "nearest itself", 17, 0, Vector2D(22.0, 0.0), farther, NONE, 10.0, false },
        { "third nearest", 17, 0, nearer, Vector2D(12.0, 0.0), NONE, 10.0, false },
        { "third nearest, added to another block", 17, 2, nearer, Vector2D(12.0, 0.0), NONE,
          10.0, true },
        { "ball 35 m away", 17, 0, Vector2D(33.0, 0.0), Vector2D(-5.0, 0.0), NONE, 35.0, true },
        { "ball more than 35 m away", 17, 0, Vector2D(34.0, 0.0), Vector2D(-5.0, 0.0), NONE,
          35.5, false },
        { "an opponent reaches the ball first", 17, 0, nearer, farther, Vector2D(10.3, 0.0),
          10.0, false },
        { "room 5", 17, 5, nearer, farther, NONE, 10.0, true },
        { "room 4", 17, 6, nearer, farther, NONE, 10.0, false },
    };
    for (const SaySelfCase& c : cases) {
        SCOPED_TRACE(c.name);
        newAgent();
        SampleCommunication comm;
        SelfState self;
        // Body, stamina and velocity are set so that each can be checked in the decoded self
        // block.
        self.body = 30.0;
        self.stamina = 2500.0;
        self.vel = Vector2D(0.4, 0.0);
        setSelf(self);
        setBall(Vector2D(c.ball_x, 0.0));
        teammate(9, c.mate9);
        if (c.mate10.isValid()) {
            teammate(10, c.mate10);
        }
        if (c.opp.isValid()) {
            opponent(4, c.opp);
        }
        update();
        setTime(c.cycle);
        fill(c.queued);

        EXPECT_EQ(c.said, comm.saySelf(&agent()));
        EXPECT_EQ(filled(c.queued) + (c.said ? "S" : ""), headers());
        expectWithinSizeLimit();
        const auto memory = heard();
        if (!c.said) {
            EXPECT_TRUE(memory->player().empty());
            EXPECT_EQ(GameTime(0, 0), comm.teammateSendTime(7));
            continue;
        }
        ASSERT_EQ(1u, memory->player().size());
        const auto& p = memory->player().front();
        EXPECT_EQ(7, p.unum_);
        // Moving at 0.4 m per cycle, this player is heard at the effector's predicted position for
        // the next cycle, not at (0, 0).
        EXPECT_NEAR(effector().queuedNextMyPos().x, p.pos_.x, 0.2);  // not the current one
        EXPECT_NEAR(effector().queuedNextMyPos().y, p.pos_.y, 0.2);
        EXPECT_NEAR(30.0, p.body_, 3.0);
        // The tolerance is one tenth of the maximum stamina.
        EXPECT_NEAR(2500.0, p.stamina_, ServerParam::i().staminaMax() / 10.0);
        EXPECT_EQ(world().time(), comm.teammateSendTime(7));

        // once said in a cycle, not again
        EXPECT_FALSE(comm.saySelf(&agent()));
    }
}

//
// goalieSaySituation
//

TEST_F(SampleCommunicationSayTest, GoalieSaySituationNeedsMoreThanFourFreshNumbers)
{
    struct Case {
        const char* name;
        bool goalie;
        int others;      // other players with a number seen this cycle
        int stale;       // other players with a number seen a cycle ago
        bool expected;
    };
    const Case cases[] = {
        { "goalie, itself and four others", true, 4, 0, true },
        { "goalie, itself and three others", true, 3, 5, false },
        { "field player", false, 10, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newAgent(vorn::LEFT, c.goalie ? 1 : 7, c.goalie);
        SelfState self;
        self.pos = Vector2D(-45.0, 0.0);
        setSelf(self);
        setBall(Vector2D(-30.0, 0.0));
        // Even indices add teammates at x = -30, odd ones add opponents at x = -20, numbered from
        // 2 and spread 4 m apart in y. Those at index 'others' or above get a number one cycle
        // old.
        for (int i = 0; i < c.others + c.stale; ++i) {
            vorn::PlayerObject& p = (i % 2 == 0)
                                        ? teammate(i / 2 + 2, Vector2D(-30.0, -20.0 + 4.0 * i))
                                        : opponent(i / 2 + 2, Vector2D(-20.0, -20.0 + 4.0 * i));
            if (i >= c.others) {
                UnumCount::set(p, 1);
            }
        }
        update();
        EXPECT_EQ(c.expected, M_comm.goalieSaySituation(&agent()));
        // goalieSaySituation() only decides; it queues no block in any case.
        EXPECT_EQ("", headers());
    }
}

//
// attention choices the main policy tests leave out
//

TEST_F(SampleCommunicationSayTest, FrontPlayerWithoutACandidateClearsOnlyAnAttentionInUse)
{
    // near the offside line and at the ball, this player is the speaker; its only teammates
    // are a goalie and one more than 20 m away
    for (const int attending : { 0, 9 }) {
        SCOPED_TRACE(attending);
        newAgent();
        SampleCommunication comm;
        SelfState self;
        self.pos = Vector2D(30.0, 0.0);
        setSelf(self);
        setBall(Vector2D(30.5, 0.0));
        teammate(9, Vector2D(5.0, 0.0));
        PlayerState goalie;
        goalie.unum = 1;
        goalie.goalie = true;
        goalie.pos = Vector2D(32.0, 0.0);
        addTeammate(goalie);
        update();
        WorldModelTestAccess::setOffsideLineX(writable(world()), 40.0);
        // A nonzero value starts this player already attending to that teammate.
        if (attending > 0) {
            WorldModelTestAccess::self(writable(world())).setAttentionto(vorn::LEFT, attending);
        }
        setTime(5);  // goalie 1 known, ball ahead: the speaker is 7
        comm.updateCurrentSender(&agent());
        ASSERT_EQ(7, comm.currentSenderUnum());

        comm.attentiontoSomeone(&agent());
        // With no attention in use, attentiontoSomeone() issues no command. With one in use, it
        // issues a command that turns it off.
        if (attending == 0) {
            EXPECT_EQ(nullptr, attentionto());
        } else {
            ASSERT_NE(nullptr, attentionto());
            EXPECT_EQ(vorn::PlayerAttentiontoCommand::NONE, attentionto()->side());
        }
    }
}

TEST_F(SampleCommunicationSayTest, BallOwnerOneCycleFromTheBallIsAttended)
{
    // the ball rolls towards teammate 9, which gets it well before this player and any
    // opponent; only when it is at most one cycle away is it the owner; otherwise, more
    // than 3.5 m from the ball and no other speaker, attention goes off
    struct Case {
        Vector2D mate_pos;
        int expected;  // 0: off
    };
    const Case cases[] = {
        { Vector2D(3.6, 0.0), 9 },
        { Vector2D(5.5, 0.0), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mate_pos.x);
        newAgent();
        SampleCommunication comm;
        SelfState self;
        self.pos = Vector2D(-15.0, 0.0);
        setSelf(self);
        setBall(Vector2D(0.0, 0.0), Vector2D(2.0, 0.0));
        teammate(9, c.mate_pos);
        PlayerState goalie;
        goalie.unum = 1;
        goalie.goalie = true;
        goalie.pos = Vector2D(-50.0, 0.0);
        addTeammate(goalie);
        opponent(5, Vector2D(12.0, 12.0));
        update();
        WorldModelTestAccess::setOffsideLineX(writable(world()), 30.0);
        setTime(5);  // this player speaks
        comm.updateCurrentSender(&agent());
        ASSERT_EQ(7, comm.currentSenderUnum());
        const int mate_min = world().interceptTable().teammateReachCycle();
        // A precondition: teammate 9 reaches the ball within one cycle exactly in the row that
        // expects it as owner.
        ASSERT_EQ(c.expected != 0, mate_min <= 1) << mate_min;

        comm.attentiontoSomeone(&agent());
        ASSERT_NE(nullptr, attentionto());
        if (c.expected == 0) {
            EXPECT_EQ(vorn::PlayerAttentiontoCommand::NONE, attentionto()->side());
        } else {
            // The owner row must target our side and teammate 9's number.
            EXPECT_EQ(vorn::PlayerAttentiontoCommand::OUR, attentionto()->side());
            EXPECT_EQ(c.expected, attentionto()->number());
        }
    }
}

}  // namespace
