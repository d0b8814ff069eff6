/*
 * Exercises the agent's model of itself. A fullstate record sets an exact starting state, update
 * advances it one cycle from the last command recorded in an ActionEffector, and the body-sense,
 * see and collision updates refine position, velocity, angles, counts, error boxes and the
 * last-move history. Most tests place the agent at cycle 10, record commands in an effector built
 * from nullptr, and compare values at cycle 11. Body sensations are written as text and parsed by
 * BodySensor, so the tests also require that parser to accept each message without output. The
 * fixture restores the static count thresholds after each test.
 */
#include <vorn/player/self_object.h>

#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/body_sensor.h>
#include <vorn/player/fullstate_sensor.h>

#include "support/expect_vec_near.h"
#include "support/server_param_fixture.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>
#include <string>

namespace {

using vorn::ActionEffector;
using vorn::AngleDeg;
using vorn::BodySensor;
using vorn::FullstateSensor;
using vorn::GameTime;
using vorn::PlayerCommand;
using vorn::SelfObject;
using vorn::ServerParam;
using vorn::Vector2D;

constexpr double EPS = 1e-9;  // round-off of a few arithmetic steps

// What a sense_body message tells; "" as collision writes a version-8 message, which
// reports no collision at all.
struct Sense {
    double speed = 0.0;
    double speed_dir = 0.0;
    double neck = 0.0;
    std::string collision = "none";
    std::string focus = "none";
    int tackle_expires = 0;
    int arm_movable = 0;
    int arm_expires = 1;
    int charged = 0;
    std::string card = "none";
};

// Builds the sense_body text for cycle t from s and parses it. The stamina capacity and the
// collision and foul groups are written only when collision is non-empty.
BodySensor
parse_sense(const Sense& s, const GameTime& t)
{
    std::ostringstream os;
    // Stamina 7000 and effort 0.9 are fixed; SenseBodyVelocityFromSensedSpeed reads them back.
    os << "(sense_body " << t.cycle() << " (view_mode low narrow) (stamina 7000 0.9"
       << (s.collision.empty() ? "" : " 120000") << ") (speed " << s.speed << ' '
       << s.speed_dir << ") (head_angle " << s.neck
       << ") (kick 0) (dash 0) (turn 0) (say 0) (turn_neck 0) (catch 0) (move 0)"
          " (change_view 0) (arm (movable "
       << s.arm_movable << ") (expires " << s.arm_expires
       << ") (target 0 0) (count 0)) (focus (target " << s.focus
       << ") (count 0)) (tackle (expires " << s.tackle_expires << ") (count 0))";
    if (!s.collision.empty()) {
        os << " (collision " << s.collision << ") (foul (charged " << s.charged
           << ") (card " << s.card << "))";
    }
    os << ')';
    BodySensor sensor;
    vorn_test::StreamCapture capture(std::cerr);
    // The version must match the layout written above: 15 with the capacity, collision and foul
    // groups, 8 without them.
    sensor.parse1(os.str().c_str(), s.collision.empty() ? 8.0 : 15.0, t);
    // Any stderr output means part of the message was not accepted; the failure then prints the
    // message.
    EXPECT_EQ("", capture.text()) << os.str();
    return sensor;
}

FullstateSensor::PlayerT
fullstate_record(const Vector2D& pos, const Vector2D& vel, const double body,
                 const double neck)
{
    FullstateSensor::PlayerT p;
    p.side_ = vorn::LEFT;
    p.unum_ = 7;
    p.pos_ = pos;
    p.vel_ = vel;
    p.body_ = body;
    p.neck_ = neck;
    p.stamina_ = 3000.0;
    p.effort_ = 1.0;
    p.recovery_ = 1.0;
    // -1 matches the capacity the agent starts with, so a fullstate changes only the fields under
    // test.
    p.stamina_capacity_ = -1.0;
    return p;
}

class SelfObjectTest : public vorn_test::ServerParamFixture {
protected:
    void TearDown() override
    {
        SelfObject::set_count_thr(SelfObject::DEFAULT_POS_COUNT_THR,
                                  SelfObject::DEFAULT_VEL_COUNT_THR,
                                  SelfObject::DEFAULT_FACE_COUNT_THR);
        vorn_test::ServerParamFixture::TearDown();
    }

    // Puts the agent at an exactly known state at (10, 0): counts 0, errors 0.
    void place(const Vector2D& pos, const Vector2D& vel, const double body, const double neck)
    {
        M_self.updateAfterFullstate(fullstate_record(pos, vel, body, neck), M_effector,
                                    GameTime(10, 0));
    }

    SelfObject M_self;
    // Built from nullptr; it only records the commands and effects that update reads.
    ActionEffector M_effector{nullptr};
};

TEST_F(SelfObjectTest, StartsAsTheDefaultTypeWithUnknownPosition)
{
    const SelfObject& s = M_self;
    EXPECT_TRUE(s.isSelf());
    EXPECT_EQ(0, s.unumCount());
    EXPECT_EQ(0, s.type());
    ASSERT_NE(nullptr, s.playerTypePtr());
    // The agent's distance from itself is 0 even before any position is known.
    EXPECT_EQ(0.0, s.distFromSelf());
    EXPECT_FALSE(s.pos().isValid());
    EXPECT_FALSE(s.posValid());
    EXPECT_EQ(GameTime(-1, 0), s.time());
    EXPECT_EQ(vorn::ViewWidth::NORMAL, s.viewWidth().type());
    EXPECT_EQ(vorn::ViewQuality::HIGH, s.viewQuality().type());
    // Stamina 4000 is the value before any player type or fullstate is applied.
    EXPECT_EQ(4000.0, s.stamina());
    EXPECT_EQ(1.0, s.effort());
    EXPECT_EQ(1.0, s.recovery());
    EXPECT_EQ(-1.0, s.staminaCapacity());
    EXPECT_FALSE(s.pointtoPos().isValid());
    EXPECT_EQ(0, s.attentiontoUnum());
    EXPECT_EQ(Vector2D(0.0, 0.0), s.lastMove());
    // Every history slot starts at zero, while an index outside 0 to LAST_MOVE_COUNT - 1 returns
    // an invalid vector.
    for (int i = 0; i < SelfObject::LAST_MOVE_COUNT; ++i) {
        EXPECT_EQ(Vector2D(0.0, 0.0), s.lastMove(i));
    }
    EXPECT_FALSE(s.lastMove(SelfObject::LAST_MOVE_COUNT).isValid());
    EXPECT_FALSE(s.lastMove(-1).isValid());
    EXPECT_FALSE(s.isFrozen());
}

TEST_F(SelfObjectTest, InitAndPlayerType)
{
    M_self.init(vorn::RIGHT, 9, true);
    EXPECT_EQ(vorn::RIGHT, M_self.side());
    EXPECT_EQ(9, M_self.unum());
    EXPECT_TRUE(M_self.goalie());

    // Type 0 resets stamina and recovery from the server parameters.
    M_self.setPlayerType(0);
    EXPECT_EQ(ServerParam::i().staminaMax(), M_self.stamina());
    EXPECT_EQ(ServerParam::i().recoverInit(), M_self.recovery());

    // An id the type set does not hold keeps the agent's type usable.
    const vorn::PlayerType* before = M_self.playerTypePtr();
    vorn_test::StreamCapture capture(std::cerr);
    // 42 is not a known type id: an error line goes to stderr, and the previous type, pointer and
    // stamina are all kept.
    M_self.setPlayerType(42);
    EXPECT_NE("", capture.text());
    EXPECT_EQ(0, M_self.type());
    EXPECT_EQ(before, M_self.playerTypePtr());
    EXPECT_EQ(ServerParam::i().staminaMax(), M_self.stamina());
}

TEST_F(SelfObjectTest, FullstateSetsTheExactState)
{
    place(Vector2D(1.0, 2.0), Vector2D(0.3, -0.1), 30.0, -20.0);
    EXPECT_EQ(Vector2D(1.0, 2.0), M_self.pos());
    EXPECT_EQ(Vector2D(1.0, 2.0), M_self.seenPos());
    EXPECT_EQ(Vector2D(0.3, -0.1), M_self.vel());
    EXPECT_EQ(Vector2D(0.3, -0.1), M_self.seenVel());
    EXPECT_EQ(Vector2D(0.0, 0.0), M_self.posError());
    EXPECT_EQ(Vector2D(0.0, 0.0), M_self.velError());
    EXPECT_EQ(30.0, M_self.body().degree());
    EXPECT_EQ(-20.0, M_self.neck().degree());
    // Face is body plus neck: 30 + (-20) = 10.
    EXPECT_EQ(10.0, M_self.face().degree());
    EXPECT_EQ(0.0, M_self.faceError());
    for (const int count : {M_self.posCount(), M_self.seenPosCount(), M_self.velCount(),
                            M_self.seenVelCount(), M_self.bodyCount(), M_self.faceCount()}) {
        EXPECT_EQ(0, count);
    }
    EXPECT_EQ(3000.0, M_self.stamina());
    EXPECT_EQ(-1.0, M_self.staminaCapacity());
    // No position was seen before, so the displacement is unknown (not pos - invalid).
    EXPECT_FALSE(M_self.lastMove().isValid());

    // A second fullstate one cycle later at (1.5, 2.5) gives a last move of (0.5, 0.5), now that a
    // previous position exists.
    M_self.updateAfterFullstate(fullstate_record(Vector2D(1.5, 2.5), Vector2D(), 30.0, 0.0),
                                M_effector, GameTime(11, 0));
    EXPECT_EQ(Vector2D(0.5, 0.5), M_self.lastMove());
}

TEST_F(SelfObjectTest, UpdateByLastBodyCommand)
{
    const ServerParam& SP = ServerParam::i();
    const double decay = SP.defaultPlayerDecay();
    struct Case {
        const char* label;
        PlayerCommand::Type type;
        bool tackle_foul;
        Vector2D start_vel;
        Vector2D expected_pos;
        Vector2D expected_undecayed_vel;
        double expected_body;
        double expected_face_error;
        bool expected_kicked;
        int expected_tackle_expires;
        double dash_power;
    };
    // The plain tackle row expects tackle_cycles - 1 remaining cycles, and the foul tackle row
    // expects 0.
    const double tackle_freeze = SP.tackleCycles() - 1;
    // Each row starts at (0, 0) with body 10 and neck 20. Dash adds the recorded (0.5, 0.1) to the
    // start velocity (0.2, 0), giving (0.7, 0.1). Turn adds 30 to the body and sets the face error
    // to 2. Move puts the agent at (-10, 5) without counting as a move of velocity.
    const Case cases[] = {
        {"none", PlayerCommand::ILLEGAL, false, Vector2D(0.2, 0.0), Vector2D(0.2, 0.0),
         Vector2D(0.2, 0.0), 10.0, 0.0, false, 0, 0.0},
        {"dash", PlayerCommand::DASH, false, Vector2D(0.2, 0.0), Vector2D(0.7, 0.1),
         Vector2D(0.7, 0.1), 10.0, 0.0, false, 0, 80.0},
        {"turn", PlayerCommand::TURN, false, Vector2D(0.0, 0.0), Vector2D(0.0, 0.0),
         Vector2D(0.0, 0.0), 40.0, 2.0, false, 0, 0.0},
        {"kick", PlayerCommand::KICK, false, Vector2D(0.0, 0.0), Vector2D(0.0, 0.0),
         Vector2D(0.0, 0.0), 10.0, 0.0, true, 0, 0.0},
        {"tackle", PlayerCommand::TACKLE, false, Vector2D(0.0, 0.0), Vector2D(0.0, 0.0),
         Vector2D(0.0, 0.0), 10.0, 0.0, true, static_cast<int>(tackle_freeze), 0.0},
        {"foul tackle", PlayerCommand::TACKLE, true, Vector2D(0.0, 0.0), Vector2D(0.0, 0.0),
         Vector2D(0.0, 0.0), 10.0, 0.0, true, 0, 0.0},
        {"move", PlayerCommand::MOVE, false, Vector2D(0.0, 0.0), Vector2D(-10.0, 5.0),
         Vector2D(0.0, 0.0), 10.0, 0.0, false, 0, 0.0},
        {"catch", PlayerCommand::CATCH, false, Vector2D(0.0, 0.0), Vector2D(0.0, 0.0),
         Vector2D(0.0, 0.0), 10.0, 0.0, false, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SelfObject self;
        ActionEffector e(nullptr);
        self.updateAfterFullstate(fullstate_record(Vector2D(0.0, 0.0), c.start_vel, 10.0, 20.0),
                                  e, GameTime(10, 0));
        const Vector2D last_move_before = self.lastMove(0);

        // Every effect is recorded in every row, but only the one matching the recorded command
        // type is expected to apply, so each row isolates one command.
        e.recordLastMessage(GameTime(10, 0), c.type, false);
        e.recordDashEffect(Vector2D(0.5, 0.1), 80.0, 0.0);
        e.recordTurnEffect(30.0, 2.0);
        e.recordMoveEffect(Vector2D(-10.0, 5.0));
        e.recordTackleEffect(100.0, 10.0, c.tackle_foul);
        self.update(e, GameTime(11, 0));

        EXPECT_EQ(GameTime(11, 0), self.time());
        // posPrev keeps the cycle-10 position (0, 0).
        EXPECT_EQ(Vector2D(0.0, 0.0), self.posPrev());
        EXPECT_VEC_NEAR(c.expected_pos, self.pos());
        // The position moves by the undecayed velocity, and the velocity is then decayed once by
        // the default player decay.
        EXPECT_VEC_NEAR(c.expected_undecayed_vel * decay, self.vel());
        EXPECT_VEC_NEAR(c.expected_undecayed_vel, self.lastMove());
        EXPECT_VEC_NEAR(c.expected_undecayed_vel, self.lastMove(0));
        // The history shifts: the new move enters slot 0 and the previous slot 0 moves to slot 1.
        EXPECT_EQ(last_move_before, self.lastMove(1));
        EXPECT_NEAR(c.expected_body, self.body().degree(), EPS);
        EXPECT_NEAR(c.expected_body + 20.0, self.face().degree(), EPS);
        EXPECT_NEAR(c.expected_face_error, self.faceError(), EPS);
        EXPECT_EQ(c.expected_kicked, self.kicked());
        EXPECT_EQ(c.expected_tackle_expires, self.tackleExpires());
        EXPECT_EQ(c.expected_tackle_expires > 0, self.isTackling());
        // A catch stores the command's time (cycle 10), not the update's; other commands leave
        // catchTime at (0, 0).
        EXPECT_EQ(c.type == PlayerCommand::CATCH ? GameTime(10, 0) : GameTime(0, 0),
                  self.catchTime());

        // The velocity error grows with the speed moved, then decays with the velocity.
        const double err = c.expected_undecayed_vel.r() * SP.playerRand();
        // In the dash row the speed moved is |(0.7, 0.1)|, about 0.707, so with player_rand 0.05
        // each axis error is about 0.035.
        EXPECT_VEC_NEAR(Vector2D(err, err), self.posError());
        EXPECT_VEC_NEAR(Vector2D(err, err) * decay, self.velError());

        // Stamina after one dash of the recorded power (0 without a dash) and a recovery.
        EXPECT_NEAR(3000.0 - c.dash_power + self.playerType().staminaIncMax(), self.stamina(),
                    EPS);

        // All six counts go from 0 to 1 after one cycle without a sensation, whatever the command.
        for (const int count : {self.posCount(), self.seenPosCount(), self.velCount(),
                                self.seenVelCount(), self.bodyCount(), self.faceCount()}) {
            EXPECT_EQ(1, count);
        }

        // A second call for the same time changes nothing.
        const Vector2D pos = self.pos();
        self.update(e, GameTime(11, 0));
        EXPECT_EQ(pos, self.pos());
        EXPECT_EQ(1, self.posCount());
    }
}

TEST_F(SelfObjectTest, TurnNeckStopsAtTheNeckLimits)
{
    struct Case {
        double neck;
        double moment;
        double expected;
    };
    // The neck is clamped to ±90: 80 + 100 stops at 90 and 90 - 180 stops at -90, while 20 + 10
    // stays at 30.
    const Case cases[] = {
        {80.0, 100.0, 90.0},
        {-60.0, -50.0, -90.0},
        {20.0, 10.0, 30.0},
        {90.0, -180.0, -90.0},
    };
    for (const Case& c : cases) {
        SelfObject self;
        ActionEffector e(nullptr);
        self.updateAfterFullstate(fullstate_record(Vector2D(), Vector2D(), 0.0, c.neck), e,
                                  GameTime(10, 0));
        // With body command ILLEGAL the body stays at 0, so the face is expected to equal the new
        // neck.
        e.recordLastMessage(GameTime(10, 0), PlayerCommand::ILLEGAL, true);
        e.recordTurnNeckEffect(c.moment);
        self.update(e, GameTime(11, 0));
        EXPECT_EQ(c.expected, self.neck().degree()) << c.neck << " + " << c.moment;
        EXPECT_EQ(c.expected, self.face().degree());
    }
}

TEST_F(SelfObjectTest, OwnCountsGrowWithoutLimitAndStaleValuesStayPut)
{
    place(Vector2D(5.0, 5.0), Vector2D(0.0, 0.0), 0.0, 0.0);
    // Cycles 11 to 1015 are 1005 updates, so each count reaches 1005 without any cap.
    for (long t = 11; t <= 1015; ++t) {
        M_self.update(M_effector, GameTime(t, 0));
    }
    EXPECT_EQ(1005, M_self.posCount());
    EXPECT_EQ(1005, M_self.faceCount());
    // At these counts the position, velocity and face are no longer valid under the default
    // thresholds.
    EXPECT_FALSE(M_self.posValid());
    EXPECT_FALSE(M_self.velValid());
    EXPECT_FALSE(M_self.faceValid());

    // A stale velocity takes no dash, and a stale position does not move.
    M_effector.recordLastMessage(GameTime(1015, 0), PlayerCommand::DASH, false);
    M_effector.recordDashEffect(Vector2D(1.0, 0.0), 100.0, 0.0);
    // The dash is ignored because the velocity is stale, and the position neither moves nor gains
    // error.
    M_self.update(M_effector, GameTime(1016, 0));
    EXPECT_EQ(Vector2D(0.0, 0.0), M_self.vel());
    EXPECT_EQ(Vector2D(5.0, 5.0), M_self.pos());
    EXPECT_EQ(Vector2D(0.0, 0.0), M_self.posError());
}

TEST_F(SelfObjectTest, SenseBodyVelocityFromSensedSpeed)
{
    const double decay = ServerParam::i().defaultPlayerDecay();
    const double d2r = M_PI / 180.0;
    struct Case {
        double speed_dir;     // sensed, relative to the face
        double expected_dir;  // velocity direction, global (face 0)
        Vector2D expected_err;
    };
    // Face 0, face error 0, speed 0.5: the error box spans (speed + 0.005) times the spread
    // of cos and sin over the direction error.
    const Case cases[] = {
        {0.0, 0.0, Vector2D(0.505 * (1.0 - std::cos(d2r)), 0.505 * 2.0 * std::sin(d2r))},
        {3.0, 3.5, Vector2D(0.505 * (std::cos(3 * d2r) - std::cos(4 * d2r)),
                            0.505 * (std::sin(4 * d2r) - std::sin(3 * d2r)))},
        {-3.0, -3.5, Vector2D(0.505 * (std::cos(3 * d2r) - std::cos(4 * d2r)),
                              0.505 * (std::sin(4 * d2r) - std::sin(3 * d2r)))},
    };
    // Sensed 3 is expected at 3.5 with a direction error spanning 3 to 4 degrees, and -3 mirrors
    // it. Sensed 0 stays at 0 with a span of -1 to 1. The speed side of the box uses 0.5 + 0.005.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed_dir);
        SelfObject self;
        ActionEffector e(nullptr);
        self.updateAfterFullstate(fullstate_record(Vector2D(), Vector2D(0.5, 0.0), 0.0, 0.0), e,
                                  GameTime(10, 0));
        Sense s;
        s.speed = 0.5;
        s.speed_dir = c.speed_dir;
        self.updateAfterSenseBody(parse_sense(s, GameTime(11, 0)), e, GameTime(11, 0));

        const Vector2D expected = Vector2D::polar2vector(0.5, c.expected_dir);
        EXPECT_VEC_NEAR(expected, self.vel());
        EXPECT_VEC_NEAR(c.expected_err, self.velError());
        EXPECT_EQ(1, self.velCount());  // the face count
        EXPECT_FALSE(self.collisionEstimated());
        EXPECT_TRUE(self.collidesWithNone());
        // The last move is the sensed velocity divided once by the decay, which is the move of the
        // cycle just ended.
        EXPECT_VEC_NEAR(expected / decay, self.lastMove());
        EXPECT_VEC_NEAR(expected / decay, self.lastMove(0));
        EXPECT_EQ(GameTime(11, 0), self.senseBodyTime());
        EXPECT_EQ(vorn::ViewWidth::NARROW, self.viewWidth().type());
        EXPECT_EQ(vorn::ViewQuality::LOW, self.viewQuality().type());
        EXPECT_EQ(7000.0, self.stamina());
        EXPECT_EQ(0.9, self.effort());
        // The version-15 message also delivers the stamina, effort and capacity that parse_sense
        // writes.
        EXPECT_EQ(120000.0, self.staminaCapacity());
    }
}

TEST_F(SelfObjectTest, SenseBodyWithoutValidFaceKeepsThePredictedVelocity)
{
    place(Vector2D(), Vector2D(0.5, 0.0), 0.0, 0.0);
    // Four updates bring the face count to 4, and the sensation at 15 makes it 5; the face is then
    // no longer valid, so the sensed speed 0.9 is not used.
    for (long t = 11; t <= 14; ++t) {
        M_self.update(M_effector, GameTime(t, 0));
    }
    Sense s;
    s.speed = 0.9;
    M_self.updateAfterSenseBody(parse_sense(s, GameTime(15, 0)), M_effector, GameTime(15, 0));
    EXPECT_EQ(5, M_self.faceCount());
    EXPECT_EQ(5, M_self.velCount());
    const double decay = ServerParam::i().defaultPlayerDecay();
    // The velocity is 0.5 decayed once for each cycle from 10 to 15: 0.5 x decay^5.
    EXPECT_NEAR(0.5 * std::pow(decay, 5), M_self.vel().x, EPS);
}

TEST_F(SelfObjectTest, SenseBodyNeckOnlyBeyondHalfADegree)
{
    // 0.4 and -0.5 are no more than half a degree and are expected as 0, while 0.6 and -30 are
    // taken as sensed; the face follows as body 10 plus neck.
    for (const double sensed : {0.4, -0.5, 0.6, -30.0}) {
        SelfObject self;
        ActionEffector e(nullptr);
        self.updateAfterFullstate(fullstate_record(Vector2D(), Vector2D(), 10.0, 0.0), e,
                                  GameTime(10, 0));
        Sense s;
        s.neck = sensed;
        self.updateAfterSenseBody(parse_sense(s, GameTime(11, 0)), e, GameTime(11, 0));
        const double expected = std::fabs(sensed) > 0.5 ? sensed : 0.0;
        EXPECT_EQ(expected, self.neck().degree()) << sensed;
        EXPECT_NEAR(10.0 + expected, self.face().degree(), EPS);
    }
}

TEST_F(SelfObjectTest, SenseBodyCollisions)
{
    struct Case {
        const char* collision;  // "" = a message that reports no collision
        double speed;
        double speed_dir;
        bool estimated;
        bool none, ball, player, post;
    };
    // Predicted velocity w = (0.2, 0) (0.5 decayed once).
    const Case cases[] = {
        {"", 0.02, 180.0, true, false, false, false, false},   // nearly stopped, reversed
        {"", 0.02, 0.0, false, false, false, false, false},    // slow but same direction
        {"", 0.15, 180.0, false, false, false, false, false},  // too fast for a collision
        {"none", 0.02, 180.0, false, true, false, false, false},
        {"(ball)", 0.2, 0.0, true, false, true, false, false},
        {"(player)", 0.2, 0.0, true, false, false, true, false},
        {"(post)", 0.2, 0.0, true, false, false, false, true},
    };
    // Version-8 rows estimate the collision from speed alone: only a sensed speed far below the
    // prediction and reversed counts, so 0.02 at 180 does, while 0.02 at 0 and 0.15 at 180 do not.
    // In version-15 rows any reported object sets the estimate, and "none" sets only
    // collidesWithNone.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("collision [") + c.collision + "] speed "
                     + std::to_string(c.speed) + " dir " + std::to_string(c.speed_dir));
        SelfObject self;
        ActionEffector e(nullptr);
        self.updateAfterFullstate(fullstate_record(Vector2D(), Vector2D(0.5, 0.0), 0.0, 0.0), e,
                                  GameTime(10, 0));
        Sense s;
        s.collision = c.collision;
        s.speed = c.speed;
        s.speed_dir = c.speed_dir;
        self.updateAfterSenseBody(parse_sense(s, GameTime(11, 0)), e, GameTime(11, 0));
        EXPECT_EQ(c.estimated, self.collisionEstimated());
        EXPECT_EQ(c.none, self.collidesWithNone());
        EXPECT_EQ(c.ball, self.collidesWithBall());
        EXPECT_EQ(c.player, self.collidesWithPlayer());
        EXPECT_EQ(c.post, self.collidesWithPost());
        // An estimated collision makes the cycle's move unknown, both in the latest entry and in
        // slot 0.
        EXPECT_EQ(!c.estimated, self.lastMove().isValid());
        EXPECT_EQ(!c.estimated, self.lastMove(0).isValid());

        // The next cycle forgets the collision.
        self.update(e, GameTime(12, 0));
        EXPECT_FALSE(self.collisionEstimated());
        EXPECT_FALSE(self.collidesWithBall() || self.collidesWithNone());
    }
}

TEST_F(SelfObjectTest, SenseBodyCopiesBodyStates)
{
    place(Vector2D(), Vector2D(), 0.0, 0.0);
    Sense s;
    s.focus = "l 5";
    s.tackle_expires = 3;
    s.arm_movable = 2;
    s.charged = 4;
    s.card = "yellow";
    // A kick recorded at cycle 10 shows as kicked when the cycle-11 sensation arrives.
    M_effector.recordLastMessage(GameTime(10, 0), PlayerCommand::KICK, false);
    M_self.updateAfterSenseBody(parse_sense(s, GameTime(11, 0)), M_effector, GameTime(11, 0));
    EXPECT_EQ(vorn::LEFT, M_self.attentiontoSide());
    EXPECT_EQ(5, M_self.attentiontoUnum());
    EXPECT_EQ(3, M_self.tackleExpires());
    EXPECT_EQ(2, M_self.armMovable());
    EXPECT_EQ(4, M_self.chargedExpires());
    EXPECT_EQ(vorn::YELLOW, M_self.card());
    EXPECT_TRUE(M_self.kicked());
    // isFrozen is expected true with tackle_expires 3 and charged 4, and false once the next
    // sensation clears both.
    EXPECT_TRUE(M_self.isFrozen());

    // No focus target: side NEUTRAL and number 0 (none).
    M_effector.recordLastMessage(GameTime(11, 0), PlayerCommand::CATCH, false);
    // The default Sense has focus none, no tackle, no charge and card none.
    M_self.updateAfterSenseBody(parse_sense(Sense(), GameTime(12, 0)), M_effector,
                                GameTime(12, 0));
    EXPECT_EQ(vorn::NEUTRAL, M_self.attentiontoSide());
    EXPECT_EQ(0, M_self.attentiontoUnum());
    EXPECT_FALSE(M_self.kicked());
    // Here catchTime takes the sense-body cycle 12, while update in UpdateByLastBodyCommand kept
    // the command's cycle.
    EXPECT_EQ(GameTime(12, 0), M_self.catchTime());
    EXPECT_FALSE(M_self.isFrozen());
}

TEST_F(SelfObjectTest, SecondSenseBodyOfACycleIsReportedAndIgnored)
{
    place(Vector2D(), Vector2D(), 0.0, 0.0);
    Sense s;
    s.speed = 0.3;
    M_self.updateAfterSenseBody(parse_sense(s, GameTime(11, 0)), M_effector, GameTime(11, 0));
    const Vector2D vel = M_self.vel();

    // Capture starts just before the second call, so the expected text is the single warning that
    // call prints.
    vorn_test::StreamCapture capture(std::cerr);
    s.speed = 0.8;
    s.tackle_expires = 5;
    // The repeated sensation changes neither the velocity nor the tackle state.
    M_self.updateAfterSenseBody(parse_sense(s, GameTime(11, 0)), M_effector, GameTime(11, 0));
    EXPECT_EQ("[11, 0]self : updateAfterSense : called twice ??\n", capture.text());
    EXPECT_EQ(vel, M_self.vel());
    EXPECT_EQ(0, M_self.tackleExpires());
}

TEST_F(SelfObjectTest, SeeSetsFaceAndBody)
{
    place(Vector2D(), Vector2D(), 0.0, 20.0);
    M_self.update(M_effector, GameTime(11, 0));
    // The see at cycle 11 gives face 50. The neck 20 from the fullstate is kept, so the body
    // becomes 50 - 20 = 30, and both counts return to 0.
    M_self.updateAngleBySee(AngleDeg(50.0), 3.0, GameTime(11, 0));
    EXPECT_EQ(50.0, M_self.face().degree());
    EXPECT_EQ(30.0, M_self.body().degree());
    EXPECT_EQ(0, M_self.faceCount());
    EXPECT_EQ(0, M_self.bodyCount());
    EXPECT_EQ(3.0, M_self.faceError());
}

TEST_F(SelfObjectTest, SeenPositionMergesOnlyWithAOneCycleExtrapolation)
{
    // From (0, 0) with velocity (1, 0): one cycle later the estimate is (1, 0) with error
    // 0.05 on each axis (speed 1 x player_rand 0.05).
    struct Case {
        const char* label;
        int cycles;  // update cycles before the see; 0 = a second see in the same cycle
        Vector2D expected_pos;
        Vector2D expected_err;
    };
    const Case cases[] = {
        // x: seen error 0.1 > 0.05: 1.2 + (1 - 1.2) x 0.1 / 0.15; y: seen error smaller.
        {"count 1", 1, Vector2D(1.2 - 0.2 / 1.5, 0.9), Vector2D(0.075, 0.01)},
        {"count 2", 2, Vector2D(1.2, 0.9), Vector2D(0.1, 0.01)},
        {"count 0", 0, Vector2D(1.2, 0.9), Vector2D(0.1, 0.01)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SelfObject self;
        ActionEffector e(nullptr);
        self.updateAfterFullstate(fullstate_record(Vector2D(), Vector2D(1.0, 0.0), 0.0, 0.0), e,
                                  GameTime(10, 0));
        // Extrapolates from cycle 10 with velocity (1, 0). With 0 cycles the see falls in the
        // fullstate's own cycle, and with 2 the estimate is too old to merge. For count 1 the
        // merged x error of 0.075 lies halfway between 0.1 and 0.05.
        for (int i = 1; i <= c.cycles; ++i) {
            self.update(e, GameTime(10 + i, 0));
        }
        // The seen face 15 with error 1 is taken in every case, whatever happens to the position.
        self.updatePosBySee(Vector2D(1.2, 0.9), Vector2D(0.1, 0.01), AngleDeg(15.0), 1.0,
                            GameTime(10 + c.cycles, 0));
        EXPECT_VEC_NEAR(c.expected_pos, self.pos());
        EXPECT_VEC_NEAR(c.expected_err, self.posError());
        EXPECT_EQ(self.pos(), self.seenPos());
        EXPECT_EQ(0, self.posCount());
        EXPECT_EQ(0, self.seenPosCount());
        EXPECT_EQ(15.0, self.face().degree());
        EXPECT_EQ(1.0, self.faceError());
    }
}

TEST_F(SelfObjectTest, SeenPositionRepairsTheLastMoveAfterACollision)
{
    place(Vector2D(), Vector2D(0.5, 0.0), 0.0, 0.0);
    Sense s;
    s.collision = "(player)";
    M_self.updateAfterSenseBody(parse_sense(s, GameTime(11, 0)), M_effector, GameTime(11, 0));
    // A reported player collision leaves the cycle's move unknown.
    ASSERT_FALSE(M_self.lastMove().isValid());

    // The seen error (0.01) is below the extrapolated one (0.025): the seen value stands.
    M_self.updatePosBySee(Vector2D(0.45, 0.02), Vector2D(0.01, 0.01), AngleDeg(0.0), 0.5,
                          GameTime(11, 0));
    // The seen position minus the cycle-10 position (0, 0) repairs both the latest move and slot
    // 0.
    EXPECT_VEC_NEAR(Vector2D(0.45, 0.02), M_self.lastMove());
    EXPECT_VEC_NEAR(Vector2D(0.45, 0.02), M_self.lastMove(0));
}

TEST_F(SelfObjectTest, VelocityAfterSeeNeedsThisCyclesSenseBodyAndFace)
{
    const double decay = ServerParam::i().defaultPlayerDecay();
    place(Vector2D(), Vector2D(), 0.0, 0.0);
    Sense s;
    s.speed = 0.5;
    const BodySensor sense = parse_sense(s, GameTime(11, 0));
    M_self.updateAfterSenseBody(sense, M_effector, GameTime(11, 0));
    M_self.updateAngleBySee(AngleDeg(90.0), 0.0, GameTime(11, 0));
    // Needs the sense body and the see of the same cycle: with face 90 the sensed speed 0.5
    // becomes velocity (0, 0.5), and its count returns to 0.
    M_self.updateVelDirAfterSee(sense, GameTime(11, 0));
    EXPECT_VEC_NEAR(Vector2D(0.0, 0.5), M_self.vel());
    EXPECT_EQ(0, M_self.velCount());
    EXPECT_EQ(M_self.vel(), M_self.seenVel());
    EXPECT_EQ(0, M_self.seenVelCount());
    EXPECT_VEC_NEAR(Vector2D(0.0, 0.5 / decay), M_self.lastMove());

    // Next cycle without a body sensation of that cycle: nothing changes.
    M_self.update(M_effector, GameTime(12, 0));
    M_self.updateAngleBySee(AngleDeg(0.0), 0.0, GameTime(12, 0));
    const Vector2D vel = M_self.vel();
    // sense is still the cycle-11 sensation, so at cycle 12 the velocity and its count 1 stay as
    // update left them.
    M_self.updateVelDirAfterSee(sense, GameTime(12, 0));
    EXPECT_EQ(vel, M_self.vel());
    EXPECT_EQ(1, M_self.velCount());
}

TEST_F(SelfObjectTest, CollisionCorrectionReplacesPosition)
{
    place(Vector2D(1.0, 1.0), Vector2D(), 0.0, 0.0);
    // The position and error are taken as given, without merging with the current (1, 1).
    M_self.updateByCollision(Vector2D(2.0, -1.0), Vector2D(0.3, 0.4));
    EXPECT_EQ(Vector2D(2.0, -1.0), M_self.pos());
    EXPECT_EQ(Vector2D(0.3, 0.4), M_self.posError());
}

}  // namespace
