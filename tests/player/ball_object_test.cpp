/*
 * Exercises the ball estimate kept by BallObject: each test seeds it through updateAll, updatePos,
 * updateOnlyVel or updateByCollision, then drives it with a one-cycle update, heard or full-state
 * data, ghost marks or the agent's own state, and checks the resulting positions, velocities,
 * errors and counts. Cycle times matter: the agent is placed at cycle 10 and the ball update runs
 * at cycle 11, so each update is one step later. The fixture supplies the server parameters read
 * through ServerParam::i() and resets the class-wide count thresholds after every test. Velocity,
 * error and decay values come from the actual server parameters, so the expected numbers are
 * derived in the tests instead of hard-coded.
 */
#include <vorn/player/ball_object.h>

#include <vorn/common/server_param.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/fullstate_sensor.h>
#include <vorn/player/self_object.h>
#include <vorn/util/game_mode.h>

#include "support/expect_vec_near.h"
#include "support/server_param_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using vorn::ActionEffector;
using vorn::BallObject;
using vorn::GameMode;
using vorn::GameTime;
using vorn::PlayerCommand;
using vorn::SelfObject;
using vorn::ServerParam;
using vorn::Vector2D;

constexpr double EPS = 1e-9;  // round-off of a few arithmetic steps

// Used as the origin, a still velocity and a zero error alike.
const Vector2D ZERO(0.0, 0.0);

// Builds a game mode from a play-mode word at cycle 5; if the word is rejected, the test fails but
// the mode is still returned.
GameMode
mode(const std::string& word)
{
    GameMode m;
    EXPECT_TRUE(m.update(word, GameTime(5, 0))) << word;
    return m;
}

// Places the agent exactly at pos, standing still, facing 0.
void
place_self(SelfObject& self, const Vector2D& pos, const Vector2D& vel = Vector2D())
{
    // A full-state record with the agent's values; cycle 10 makes the ball update at cycle 11
    // exactly one cycle later.
    vorn::FullstateSensor::PlayerT p;
    p.pos_ = pos;
    p.vel_ = vel;
    p.stamina_ = 3000.0;
    p.effort_ = 1.0;
    p.recovery_ = 1.0;
    // The effector has no recorded command, so the full-state update sees no last action.
    ActionEffector e(nullptr);
    self.updateAfterFullstate(p, e, GameTime(10, 0));
}

class BallObjectTest : public vorn_test::ServerParamFixture {
protected:
    // set_count_thr changes class-wide state, so it is restored here; otherwise a test that
    // changes it would alter the results of later tests.
    void TearDown() override
    {
        BallObject::set_count_thr(BallObject::DEFAULT_POS_COUNT_THR,
                                  BallObject::DEFAULT_RPOS_COUNT_THR,
                                  BallObject::DEFAULT_VEL_COUNT_THR);
        vorn_test::ServerParamFixture::TearDown();
    }

    // Shared effector with no recorded kick, for tests where the ball's own move should be
    // unaffected by a command.
    ActionEffector M_effector{nullptr};
};

// A default ball counts as never observed: every count is 1000, every relative position is invalid
// and the distance is 1000.
TEST_F(BallObjectTest, StartsNeverObserved)
{
    const BallObject ball;
    EXPECT_EQ(ZERO, ball.pos());
    EXPECT_EQ(1000, ball.posCount());
    EXPECT_FALSE(ball.rpos().isValid());
    EXPECT_FALSE(ball.seenRPos().isValid());
    EXPECT_FALSE(ball.rposPrev().isValid());
    EXPECT_EQ(1000, ball.rposCount());
    EXPECT_EQ(1000, ball.velCount());
    EXPECT_EQ(1000, ball.seenPosCount());
    EXPECT_EQ(1000, ball.heardPosCount());
    EXPECT_EQ(0, ball.lostCount());
    EXPECT_EQ(0, ball.ghostCount());
    EXPECT_EQ(1000.0, ball.distFromSelf());
    EXPECT_FALSE(ball.posValid());
    EXPECT_FALSE(ball.rposValid());
    EXPECT_FALSE(ball.velValid());
    // The history is full from the start, with MAX_RECORD entries each marked unobserved, so its
    // size never depends on how many updates ran.
    EXPECT_EQ(BallObject::MAX_RECORD, ball.stateRecord().size());
    EXPECT_EQ(1000, ball.stateRecord().back().pos_count_);
}

// One cycle of prediction: the position moves by the velocity, plus the kick's acceleration only
// if the last body command was a kick, then the velocity decays. For the "kick" case, (0.5, 0) +
// (0.5, 0.5) = (1.0, 0.5), so the position becomes (11, 5.5) and the velocity (1.0, 0.5) × decay.
TEST_F(BallObjectTest, UpdateAfterAKick)
{
    const ServerParam& SP = ServerParam::i();
    const double decay = SP.ballDecay();
    struct Case {
        const char* label;
        PlayerCommand::Type last_body;
        Vector2D vel;
        int vel_count;
        Vector2D kick_accel;
        Vector2D kick_error;
        Vector2D expected_move;  // velocity of this cycle, before the decay
        Vector2D expected_error_growth;
    };
    // The error grows by the move's speed times ballRand in each component; |(1.0, 0.5)| =
    // sqrt(1.25), and a kick adds its own error on top.
    const double r1 = std::sqrt(1.25) * SP.ballRand();
    const Case cases[] = {
        {"no kick", PlayerCommand::DASH, Vector2D(1.0, 0.0), 0, Vector2D(0.5, 0.5),
         Vector2D(0.02, 0.03), Vector2D(1.0, 0.0), Vector2D(0.05, 0.05)},
        {"kick", PlayerCommand::KICK, Vector2D(0.5, 0.0), 0, Vector2D(0.5, 0.5),
         Vector2D(0.02, 0.03), Vector2D(1.0, 0.5), Vector2D(r1 + 0.02, r1 + 0.03)},
        // The acceleration is cut to ball_accel_max (2.7) before it is added: -1 + 2.7.
        {"kick over accel max", PlayerCommand::KICK, Vector2D(-1.0, 0.0), 0, Vector2D(3.0, 0.0),
         Vector2D(0.0, 0.0), Vector2D(1.7, 0.0), Vector2D(1.7 * 0.05, 1.7 * 0.05)},
        // The sum is cut to ball_speed_max (2.7).
        {"kick over speed max", PlayerCommand::KICK, Vector2D(1.0, 0.0), 0, Vector2D(2.5, 0.0),
         Vector2D(0.0, 0.0), Vector2D(2.7, 0.0), Vector2D(2.7 * 0.05, 2.7 * 0.05)},
        // A velocity not known is not extrapolated, even with a kick.
        {"stale velocity", PlayerCommand::KICK, Vector2D(1.0, 0.0), 10, Vector2D(0.5, 0.0),
         Vector2D(0.1, 0.1), Vector2D(0.0, 0.0), Vector2D(0.0, 0.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BallObject ball;
        ActionEffector e(nullptr);
        // Records the body command sent at cycle 10 together with a kick effect; in the "no kick"
        // case the effect is recorded but ignored because the command was a dash.
        e.recordLastMessage(GameTime(10, 0), c.last_body, false);
        e.recordKickEffect(c.kick_accel, c.kick_error);
        // Seeds position, relative position and velocity with the case's velocity count; the
        // position and relative-position counts start at 0.
        ball.updateAll(Vector2D(10.0, 5.0), Vector2D(0.1, 0.1), 0, Vector2D(10.0, 5.0),
                       Vector2D(0.1, 0.1), c.vel, ZERO, c.vel_count);
        ball.update(e, mode("play_on"), GameTime(11, 0));

        EXPECT_VEC_NEAR(Vector2D(10.0, 5.0) + c.expected_move, ball.pos());
        EXPECT_VEC_NEAR(c.expected_move * decay, ball.vel());
        EXPECT_VEC_NEAR(c.expected_error_growth * decay, ball.velError());
        EXPECT_VEC_NEAR(Vector2D(0.1, 0.1) + c.expected_error_growth, ball.posError());
        EXPECT_EQ(1, ball.posCount());
        EXPECT_EQ(1, ball.rposCount());
        EXPECT_EQ(1, ball.seenPosCount());
        // The velocity count rises by one and is capped at 1000; in the stale case it goes from 10
        // to 11, and no move is made.
        EXPECT_EQ(std::min(1000, c.vel_count + 1), ball.velCount());
        EXPECT_EQ(1, ball.lostCount());
        // The relative position from before the update is kept as the previous one.
        EXPECT_EQ(Vector2D(10.0, 5.0), ball.rposPrev());
    }
}

// Checks how the play mode and the counts decide whether the ball is moved, reset to the centre,
// held in place or forgotten.
TEST_F(BallObjectTest, UpdateInEachPlayMode)
{
    enum Outcome { MOVES, CENTRED, HELD, LOST };
    struct Case {
        const char* word;
        int pos_count;
        int rpos_count;
        Vector2D pos;  // the agent stands at (0, 0); visible_distance is 3
        Outcome outcome;
    };
    // near is about 1.41 from the agent, inside the visible distance; far is about 11.2, outside
    // it.
    const Vector2D near(1.0, 1.0);
    const Vector2D far(10.0, 5.0);
    // The table shows these outcomes. A near ball not seen in the last see (relative count 1) is
    // lost. A far ball with a position count of 1 is held. A position count of 2 is lost. Kick-off
    // modes centre the ball whatever the counts.
    const Case cases[] = {
        {"play_on", 0, 0, far, MOVES},
        {"goal_kick_l", 0, 0, far, MOVES},
        {"penalty_taken_r", 3, 1, near, MOVES},
        {"goalie_catch_ball_l", 0, 0, far, MOVES},
        {"before_kick_off", 5, 5, far, CENTRED},
        {"kick_off_r", 0, 0, near, CENTRED},
        {"kick_in_l", 0, 0, near, HELD},        // seen in the last see
        {"free_kick_r", 1, 0, near, HELD},
        {"corner_kick_l", 1, 1, far, HELD},     // out of the visible distance
        {"free_kick_l", 1, 1, near, LOST},      // should have been seen, and was not
        {"offside_r", 2, 0, far, LOST},         // held too long
        {"foul_charge_l", 0, 1, near, LOST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " posCount=" + std::to_string(c.pos_count)
                     + " rposCount=" + std::to_string(c.rpos_count));
        SelfObject self;
        place_self(self, ZERO);
        BallObject ball;
        // Sets a velocity of (0.5, 0) and relates the ball to the agent at the origin.
        // updateByCollision then keeps the position and velocity but replaces the counts with the
        // case's values, so the play-mode update starts from those counts.
        ball.updateAll(c.pos, ZERO, 0, c.pos, ZERO, Vector2D(0.5, 0.0), Vector2D(0.1, 0.0), 0);
        ball.updateSelfRelated(self);
        ball.updateByCollision(c.pos, c.pos_count, c.pos, c.rpos_count, Vector2D(0.5, 0.0), 0);
        ball.update(M_effector, mode(c.word), GameTime(11, 0));

        switch (c.outcome) {
        case MOVES:
            EXPECT_EQ(c.pos_count + 1, ball.posCount());
            // A moving ball advances by its undecayed velocity (0.5, 0).
            EXPECT_VEC_NEAR(c.pos + Vector2D(0.5, 0.0), ball.pos());
            EXPECT_EQ(1, ball.velCount());
            EXPECT_NE(ZERO, ball.vel());
            break;
        case CENTRED:
            EXPECT_EQ(0, ball.posCount());
            EXPECT_EQ(ZERO, ball.pos());
            EXPECT_EQ(ZERO, ball.seenPos());
            break;
        case HELD:
            EXPECT_EQ(1, ball.posCount());
            EXPECT_EQ(c.pos, ball.pos());
            break;
        case LOST:
            EXPECT_EQ(1000, ball.posCount());
            EXPECT_EQ(c.pos, ball.pos());
            break;
        }
        if (c.outcome != MOVES) {
            // The ball is at rest: velocity reset, its count read after the update.
            EXPECT_EQ(ZERO, ball.vel());
            EXPECT_EQ(ZERO, ball.velError());
            EXPECT_EQ(1, ball.velCount());
            EXPECT_EQ(ZERO, ball.seenVel());
            EXPECT_EQ(1, ball.seenVelCount());
        }
    }
}

// A see copies every value into both the current and the seen fields and clears the ghost count
// set at cycle 1.
TEST_F(BallObjectTest, SeeUpdatesSetValuesAndCounts)
{
    BallObject ball;
    ball.setGhost(GameTime(1, 0));
    ball.updateAll(Vector2D(3.0, 4.0), Vector2D(0.1, 0.2), 0, Vector2D(1.0, 2.0),
                   Vector2D(0.3, 0.4), Vector2D(0.5, 0.6), Vector2D(0.01, 0.02), 2);
    EXPECT_EQ(Vector2D(3.0, 4.0), ball.pos());
    EXPECT_EQ(Vector2D(3.0, 4.0), ball.seenPos());
    EXPECT_EQ(Vector2D(0.1, 0.2), ball.posError());
    EXPECT_EQ(0, ball.posCount());
    EXPECT_EQ(0, ball.seenPosCount());
    EXPECT_EQ(Vector2D(1.0, 2.0), ball.rpos());
    EXPECT_EQ(Vector2D(1.0, 2.0), ball.seenRPos());
    EXPECT_EQ(Vector2D(0.3, 0.4), ball.rposError());
    EXPECT_EQ(0, ball.rposCount());
    EXPECT_EQ(Vector2D(0.5, 0.6), ball.vel());
    EXPECT_EQ(Vector2D(0.5, 0.6), ball.seenVel());
    EXPECT_EQ(Vector2D(0.01, 0.02), ball.velError());
    EXPECT_EQ(2, ball.velCount());
    EXPECT_EQ(2, ball.seenVelCount());
    EXPECT_EQ(0, ball.ghostCount());
    EXPECT_EQ(0, ball.lostCount());

    // A relative position alone keeps the global one.
    ball.updateOnlyRelativePos(Vector2D(-1.0, 0.5), Vector2D(0.2, 0.2));
    EXPECT_EQ(Vector2D(-1.0, 0.5), ball.rpos());
    EXPECT_EQ(Vector2D(-1.0, 0.5), ball.seenRPos());
    EXPECT_EQ(Vector2D(3.0, 4.0), ball.pos());
}

// A collision replaces position, relative position, velocity and their counts only; errors and
// seen values keep what the earlier see set.
TEST_F(BallObjectTest, CollisionKeepsErrorsAndSeenValues)
{
    BallObject ball;
    ball.updateAll(Vector2D(3.0, 4.0), Vector2D(0.1, 0.2), 0, Vector2D(1.0, 2.0),
                   Vector2D(0.3, 0.4), Vector2D(0.5, 0.6), Vector2D(0.01, 0.02), 0);
    ball.updateByCollision(Vector2D(2.0, 2.0), 1, Vector2D(0.5, 0.0), 2, Vector2D(-0.1, 0.0), 3);
    EXPECT_EQ(Vector2D(2.0, 2.0), ball.pos());
    EXPECT_EQ(1, ball.posCount());
    EXPECT_EQ(Vector2D(0.5, 0.0), ball.rpos());
    EXPECT_EQ(2, ball.rposCount());
    EXPECT_EQ(Vector2D(-0.1, 0.0), ball.vel());
    EXPECT_EQ(3, ball.velCount());
    EXPECT_EQ(Vector2D(0.1, 0.2), ball.posError());
    EXPECT_EQ(Vector2D(0.3, 0.4), ball.rposError());
    EXPECT_EQ(Vector2D(0.01, 0.02), ball.velError());
    EXPECT_EQ(Vector2D(3.0, 4.0), ball.seenPos());
    EXPECT_EQ(Vector2D(1.0, 2.0), ball.seenRPos());
    EXPECT_EQ(Vector2D(0.5, 0.6), ball.seenVel());
    // The seen velocity count stays at 0 from the see, though the current velocity count is now 3.
    EXPECT_EQ(0, ball.seenVelCount());
}

// Full state overwrites every estimated value and count and zeroes the position error, but the
// heard position and velocity stay as heard.
TEST_F(BallObjectTest, FullstateSetsEverythingButHeardValues)
{
    BallObject ball;
    // Heard before the full state, with an effector that has no kick, so the heard values are
    // recorded first.
    ball.updateByHear(M_effector, 30.0, Vector2D(7.0, 7.0), Vector2D(0.2, 0.2));
    ball.setGhost(GameTime(1, 0));
    ball.updateByFullstate(Vector2D(3.0, 4.0), Vector2D(1.0, -1.0), Vector2D(1.0, 1.0));
    EXPECT_EQ(Vector2D(3.0, 4.0), ball.pos());
    // The relative position is the ball position minus the third argument: (3, 4) − (1, 1) = (2,
    // 3).
    EXPECT_EQ(Vector2D(2.0, 3.0), ball.rpos());
    EXPECT_EQ(Vector2D(2.0, 3.0), ball.seenRPos());
    EXPECT_EQ(Vector2D(1.0, -1.0), ball.vel());
    EXPECT_EQ(Vector2D(1.0, -1.0), ball.seenVel());
    for (const int count : {ball.posCount(), ball.rposCount(), ball.seenPosCount(),
                            ball.velCount(), ball.seenVelCount(), ball.lostCount(),
                            ball.ghostCount()}) {
        EXPECT_EQ(0, count);
    }
    EXPECT_EQ(ZERO, ball.posError());
    EXPECT_EQ(Vector2D(7.0, 7.0), ball.heardPos());
    EXPECT_EQ(Vector2D(0.2, 0.2), ball.heardVel());
}

// Decides when a heard ball replaces the estimate, from the agent's own kick, ghost state,
// position and velocity counts, and the sender's distance.
TEST_F(BallObjectTest, HeardBall)
{
    struct Case {
        const char* label;
        PlayerCommand::Type last_body;
        bool ghost;
        int pos_count;
        int vel_count;
        double sender_dist;
        Vector2D heard_pos;
        Vector2D heard_vel;
        bool takes_pos;
        bool takes_vel;
    };
    // The estimate: position (10, 0) and velocity (0, 0), no previous relative position
    // (so the agent's distance counts as 1000).
    const Vector2D close(10.5, 0.0);
    const Vector2D slow(0.2, 0.0);
    // An invalid vector stands for a message with no velocity.
    const Vector2D none = Vector2D::INVALIDATED;
    // Position and velocity are taken together in every case except the one with no heard
    // velocity. The thresholds are bracketed by pairs of cases: a ghost within 2 is taken and one
    // 3.5 away is not. A position count of 1 takes a sender at 4 but not at 5, and a count of 2
    // takes one at 15 but not at 20. A velocity count of 2 takes a sender at 8 but not at 12. A
    // velocity count of 4 takes a sender at 30 unless the heard speed is tiny.
    const Case cases[] = {
        {"own kick wins", PlayerCommand::KICK, false, 5, 5, 1.0, Vector2D(20.0, 0.0), slow,
         false, false},
        {"ghost found", PlayerCommand::DASH, true, 0, 0, 30.0, Vector2D(12.0, 0.0), slow, true,
         true},
        {"ghost too far", PlayerCommand::DASH, true, 0, 0, 30.0, Vector2D(13.5, 0.0), slow, false,
         false},
        {"position differs", PlayerCommand::DASH, false, 1, 0, 30.0, Vector2D(12.5, 0.0), slow,
         true, true},
        {"velocity differs", PlayerCommand::DASH, false, 1, 0, 30.0, close, Vector2D(1.5, 0.0),
         true, true},
        {"no velocity heard", PlayerCommand::DASH, false, 1, 0, 30.0, close, none, true, false},
        {"seen this cycle", PlayerCommand::DASH, false, 0, 0, 3.0, close, slow, false, false},
        {"sender near the ball", PlayerCommand::DASH, false, 1, 0, 4.0, close, slow, true, true},
        {"sender at 5", PlayerCommand::DASH, false, 1, 0, 5.0, close, slow, false, false},
        {"low accuracy", PlayerCommand::DASH, false, 2, 0, 15.0, close, slow, true, true},
        {"low accuracy, sender far", PlayerCommand::DASH, false, 2, 0, 20.0, close, slow, false,
         false},
        {"old velocity", PlayerCommand::DASH, false, 0, 4, 30.0, close, slow, true, true},
        {"old velocity, heard too slow", PlayerCommand::DASH, false, 0, 4, 30.0, close,
         Vector2D(0.001, 0.0), false, false},
        {"velocity count 2, sender near", PlayerCommand::DASH, false, 0, 2, 8.0, close, slow,
         true, true},
        {"velocity count 2, sender far", PlayerCommand::DASH, false, 0, 2, 12.0, close, slow,
         false, false},
        {"velocity count 3, nothing to take", PlayerCommand::DASH, false, 0, 3, 30.0, close,
         slow, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BallObject ball;
        ActionEffector e(nullptr);
        e.recordLastMessage(GameTime(10, 0), c.last_body, false);
        // updatePos sets position and relative position with the case's position count;
        // updateOnlyVel sets a still velocity with the case's velocity count.
        ball.updatePos(Vector2D(10.0, 0.0), ZERO, c.pos_count, Vector2D(10.0, 0.0), ZERO);
        ball.updateOnlyVel(ZERO, ZERO, c.vel_count);
        if (c.ghost) {
            ball.setGhost(GameTime(10, 0));
        }
        ball.updateByHear(e, c.sender_dist, c.heard_pos, c.heard_vel);

        // The heard values and their zero counts are stored whether or not the estimate takes
        // them.
        EXPECT_EQ(c.heard_pos, ball.heardPos());
        EXPECT_EQ(c.heard_vel, ball.heardVel());
        EXPECT_EQ(0, ball.heardPosCount());
        EXPECT_EQ(0, ball.heardVelCount());
        EXPECT_EQ(c.takes_pos ? c.heard_pos : Vector2D(10.0, 0.0), ball.pos());
        // A taken heard position gets count 1, one worse than a seen one.
        EXPECT_EQ(c.takes_pos ? 1 : c.pos_count, ball.posCount());
        EXPECT_EQ(c.takes_vel ? c.heard_vel : ZERO, ball.vel());
        EXPECT_EQ(c.takes_vel ? 1 : c.vel_count, ball.velCount());
    }
}

// One ghost mark only counts, while a second mark a cycle later forgets the position: counts go to
// 1000, the distance to 1000 and the lost count back to 0.
TEST_F(BallObjectTest, GhostThenLost)
{
    SelfObject self;
    place_self(self, ZERO);
    BallObject ball;
    ball.updateAll(Vector2D(2.0, 0.0), ZERO, 0, Vector2D(2.0, 0.0), ZERO, ZERO, ZERO, 0);
    ball.updateSelfRelated(self);
    ball.update(M_effector, mode("play_on"), GameTime(11, 0));

    ball.setGhost(GameTime(11, 0));
    EXPECT_EQ(1, ball.ghostCount());
    EXPECT_EQ(1, ball.posCount());
    EXPECT_EQ(1, ball.lostCount());
    // The distance set by updateSelfRelated before the update is kept through the first ghost
    // mark.
    EXPECT_EQ(2.0, ball.distFromSelf());

    ball.setGhost(GameTime(12, 0));
    EXPECT_EQ(2, ball.ghostCount());
    EXPECT_EQ(1000, ball.posCount());
    EXPECT_EQ(1000, ball.rposCount());
    EXPECT_EQ(0, ball.lostCount());
    EXPECT_EQ(1000.0, ball.distFromSelf());

    // Nothing left to relate to the agent.
    ball.updateSelfRelated(self);
    EXPECT_EQ(1000.0, ball.distFromSelf());
    EXPECT_EQ(0.0, ball.angleFromSelf().degree());
}

// Opponent control stops the ball: the velocity becomes zero, the old velocity is added to the
// velocity error ((0.1, 0.1) + (1.0, 0.5)), and the count rises by one each call, going past 1000.
TEST_F(BallObjectTest, OpponentControlStopsTheBall)
{
    BallObject ball;
    ball.updateOnlyVel(Vector2D(1.0, 0.5), Vector2D(0.1, 0.1), 999);
    ball.setOpponentControlEffect();
    EXPECT_EQ(ZERO, ball.vel());
    EXPECT_VEC_NEAR(Vector2D(1.1, 0.6), ball.velError());
    EXPECT_EQ(1000, ball.velCount());
    ball.setOpponentControlEffect();
    EXPECT_EQ(1001, ball.velCount());
}

// Covers the three ways the ball is related to the agent, depending on whether it was seen,
// whether the agent's move is known, and which of position and relative position is fresher.
TEST_F(BallObjectTest, RelationToTheAgent)
{
    const double decay = ServerParam::i().ballDecay();
    const double self_decay = ServerParam::i().defaultPlayerDecay();

    // Seen in this cycle: distance and direction of the seen relative position.
    {
        SelfObject self;
        place_self(self, ZERO);
        BallObject ball;
        // The global position (9, 9) is deliberately inconsistent; distance and angle come from
        // the seen relative position (0, −2) alone, and the position is left untouched.
        ball.updateAll(Vector2D(9.0, 9.0), ZERO, 0, Vector2D(0.0, -2.0), ZERO, ZERO, ZERO, 0);
        ball.updateSelfRelated(self);
        EXPECT_EQ(2.0, ball.distFromSelf());
        EXPECT_EQ(-90.0, ball.angleFromSelf().degree());
        EXPECT_EQ(Vector2D(9.0, 9.0), ball.pos());
    }

    // Not seen: the relative position follows the ball's and the agent's moves; with a
    // position older than it, the position follows the relative one.
    {
        SelfObject self;
        place_self(self, ZERO, Vector2D(0.5, 0.0));
        ActionEffector e(nullptr);
        // The agent moves by its velocity (0.5, 0), which makes lastMove valid.
        self.update(e, GameTime(11, 0));  // moved (0.5, 0)
        ASSERT_NEAR(0.5, self.lastMove().x, EPS);

        BallObject ball;
        ball.updateAll(Vector2D(5.0, 0.0), Vector2D(0.1, 0.1), 0, Vector2D(5.0, 0.0),
                       Vector2D(0.2, 0.2), Vector2D(1.0, 0.0), Vector2D(0.05, 0.05), 0);
        ball.update(e, mode("play_on"), GameTime(11, 0));  // ball moved (1, 0)
        // Gives the position count 3, older than the relative count 1, so the position is rebuilt
        // from the relative one.
        ball.updateByCollision(Vector2D(7.0, 0.0), 3, ball.rpos(), 1, ball.vel(), 1);
        ball.updateSelfRelated(self);

        // 5 + 1 (ball's move) − 0.5 (agent's move) = 5.5.
        EXPECT_VEC_NEAR(Vector2D(5.5, 0.0), ball.rpos());
        // Adds the ball's velocity error after the update and the agent's velocity error divided
        // by the agent's decay to the old relative error.
        const double rpos_err
            = 0.2 + 0.1 * decay + self.velError().x / self_decay;  // 0.1 = 0.05 + 1 x 0.05
        EXPECT_NEAR(rpos_err, ball.rposError().x, EPS);
        // The agent's position 0.5 plus the relative 5.5 gives 6.0, replacing the collision's (7,
        // 0).
        EXPECT_VEC_NEAR(Vector2D(6.0, 0.0), ball.pos());
        EXPECT_VEC_NEAR(self.posError() + ball.rposError(), ball.posError());
        EXPECT_NEAR(5.5, ball.distFromSelf(), EPS);
        EXPECT_EQ(1, ball.rposCount());
    }

    // Not seen, agent's move unknown, position as fresh as the relative position: the
    // relative position follows from the position.
    {
        SelfObject self;
        place_self(self, Vector2D(1.0, 1.0));
        // Placed without a following update, so the agent's last move is unknown.
        ASSERT_FALSE(self.lastMove().isValid());
        BallObject ball;
        ActionEffector e(nullptr);
        ball.updateAll(Vector2D(4.0, 5.0), Vector2D(0.1, 0.1), 0, Vector2D(9.0, 9.0), ZERO,
                       ZERO, ZERO, 0);
        ball.update(e, mode("play_on"), GameTime(11, 0));
        ball.updateSelfRelated(self);
        // Both counts are 1 after the update, so the relative position is the position minus the
        // agent's: (4, 5) − (1, 1) = (3, 4), with the position's error and a distance of 5.
        EXPECT_EQ(Vector2D(3.0, 4.0), ball.rpos());
        EXPECT_EQ(Vector2D(0.1, 0.1), ball.rposError());
        EXPECT_EQ(5.0, ball.distFromSelf());
    }
}

// Each updateRecord pushes the current state at the front. After 31 pushes, the first (x = 1) has
// dropped out, and index 29 is the oldest kept.
TEST_F(BallObjectTest, HistoryKeepsThirtyStatesNewestFirst)
{
    BallObject ball;
    for (int i = 1; i <= 31; ++i) {
        ball.updatePos(Vector2D(i, 0.0), ZERO, 0, ZERO, ZERO);
        ball.updateRecord();
    }
    ASSERT_NE(nullptr, ball.getState(0));
    EXPECT_EQ(31.0, ball.getState(0)->pos_.x);
    EXPECT_EQ(31.0, ball.stateRecord().front().pos_.x);
    ASSERT_NE(nullptr, ball.getState(29));
    EXPECT_EQ(2.0, ball.getState(29)->pos_.x);
    EXPECT_EQ(2.0, ball.stateRecord().back().pos_.x);
    EXPECT_EQ(nullptr, ball.getState(30));
    // Indexes outside 0 to MAX_RECORD − 1 return null.
    EXPECT_EQ(nullptr, ball.getState(-1));
    EXPECT_EQ(BallObject::MAX_RECORD, ball.stateRecord().size());
}

// Travel under inertia is a geometric sum: after n steps, vel × (1 − dⁿ) / (1 − d), and in the
// limit vel / (1 − d). calc_travel_step inverts it for a distance and a first speed.
TEST_F(BallObjectTest, InertiaAndTravelSteps)
{
    const double d = ServerParam::i().ballDecay();
    BallObject ball;
    ball.updateAll(Vector2D(1.0, 2.0), ZERO, 0, ZERO, ZERO, Vector2D(2.0, -1.0), ZERO, 0);
    const double f5 = (1.0 - std::pow(d, 5)) / (1.0 - d);
    EXPECT_VEC_NEAR(Vector2D(2.0 * f5, -f5), ball.inertiaTravel(5));
    EXPECT_VEC_NEAR(Vector2D(1.0 + 2.0 * f5, 2.0 - f5), ball.inertiaPoint(5));
    EXPECT_VEC_NEAR(Vector2D(1.0 + 2.0 / (1.0 - d), 2.0 - 1.0 / (1.0 - d)),
                    ball.inertiaFinalPoint());
    EXPECT_EQ(ball.pos(), ball.inertiaPoint(0));

    EXPECT_EQ(0.0, BallObject::calc_travel_step(0.0, 2.0));
    EXPECT_NEAR(5.0, BallObject::calc_travel_step(2.0 * f5, 2.0), 1e-9);
    // Beyond the limit speed / (1 − d) the distance is never reached, so the result is −1, as it
    // is for zero speed or a negative distance.
    EXPECT_EQ(-1.0, BallObject::calc_travel_step(2.0 / (1.0 - d) + 0.1, 2.0));  // never
    EXPECT_EQ(-1.0, BallObject::calc_travel_step(5.0, 0.0));
    EXPECT_EQ(-1.0, BallObject::calc_travel_step(-1.0, 2.0));
}

TEST_F(BallObjectTest, NoDecayGivesFiniteTravel)
{
    // Overrides ball_decay to 1 for this test only, so the ball never slows.
    setServerParam("(server_param (ball_decay 1))");
    ASSERT_EQ(1.0, ServerParam::i().ballDecay());
    BallObject ball;
    ball.updateAll(Vector2D(1.0, 2.0), ZERO, 0, ZERO, ZERO, Vector2D(2.0, -1.0), ZERO, 0);
    // With no decay the travel is vel × n: (2, −1) × 5 = (10, −5).
    EXPECT_VEC_NEAR(Vector2D(10.0, -5.0), ball.inertiaTravel(5));
    // With no decay the final point is pos + vel: (1, 2) + (2, −1).
    EXPECT_VEC_NEAR(Vector2D(3.0, 1.0), ball.inertiaFinalPoint());
    // With no decay the steps are distance / speed: 5 / 2 = 2.5.
    EXPECT_NEAR(2.5, BallObject::calc_travel_step(5.0, 2.0), EPS);
}

}  // namespace
