/*
 * Tests the player estimate base through a small subclass that writes its protected position,
 * velocity, body and ball-relation fields directly. It covers the values of an unknown default
 * player, what a sighting fills in, and type lookup in the global player type set. It also covers
 * the inertia predictions and kick rate, which need a known type, and the static minimum and
 * maximum evaluation helpers, which take ownership of the evaluator. Tests that set a type assume
 * type 0 exists in the type set.
 */
#include <vorn/player/abstract_player_object.h>

#include <vorn/common/player_type.h>
#include <vorn/common/player_type_set.h>
#include <vorn/common/server_param.h>
#include <vorn/player/player_evaluator.h>

#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <limits>

namespace {

using vorn::AbstractPlayerObject;
using vorn::Vector2D;

// The smallest concrete estimate: the base with its members open for the test.
class TestPlayer : public AbstractPlayerObject {
public:
    TestPlayer() = default;
    TestPlayer(const vorn::SideID side, const vorn::Localization::PlayerT& sighting)
        : AbstractPlayerObject(side, sighting)
    {
    }

    // Returns false; no test here depends on a tackling player.
    bool isTackling() const override { return false; }

    // Assigns only these three fields, so every count keeps its default value.
    void place(const Vector2D& pos, const Vector2D& vel, const double body)
    {
        M_pos = pos;
        M_vel = vel;
        M_body = body;
    }

    // Sets the distance to the ball and the direction of this player as seen from the ball, the
    // two values that kickRate combines with the body direction.
    void setBallRelation(const double dist, const double angle_from_ball)
    {
        M_dist_from_ball = dist;
        M_angle_from_ball = angle_from_ball;
    }
};

TEST(AbstractPlayerObjectTest, DefaultIsAnUnknownPlayer)
{
    // A default-built estimate: every count starts at 1000, both distances at 1000.0, and the
    // number and type at -1.
    const TestPlayer p;
    EXPECT_EQ(vorn::NEUTRAL, p.side());
    EXPECT_EQ(-1, p.unum());
    EXPECT_EQ(-1, p.type());
    EXPECT_EQ(nullptr, p.playerTypePtr());
    EXPECT_EQ(vorn::NO_CARD, p.card());
    EXPECT_FALSE(p.goalie());
    EXPECT_FALSE(p.pos().isValid());
    EXPECT_FALSE(p.seenPos().isValid());
    EXPECT_FALSE(p.heardPos().isValid());
    EXPECT_EQ(Vector2D(0.0, 0.0), p.vel());
    EXPECT_EQ(Vector2D(0.0, 0.0), p.seenVel());
    for (const int count : {p.unumCount(), p.posCount(), p.seenPosCount(), p.heardPosCount(),
                            p.velCount(), p.seenVelCount(), p.bodyCount(), p.faceCount()}) {
        EXPECT_EQ(1000, count);
    }
    EXPECT_EQ(1000.0, p.distFromBall());
    EXPECT_EQ(1000.0, p.distFromSelf());
    EXPECT_FALSE(p.isSelf());
    EXPECT_FALSE(p.isGhost());
    EXPECT_EQ(0, p.ghostCount());
    EXPECT_FALSE(p.kicked());
}

TEST(AbstractPlayerObjectTest, SightingSetsWhatWasSeen)
{
    struct Case {
        const char* label;
        int unum;
        bool has_vel;
        bool has_face;
    };
    // Each case varies one optional part of a sighting (number, velocity, face), because each has
    // its own fallback when absent.
    const Case cases[] = {
        {"numbered, velocity and face", 7, true, true},
        {"no number, nothing else", -1, false, false},
        {"face only", 3, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        vorn::Localization::PlayerT s;
        s.unum_ = c.unum;
        s.goalie_ = true;
        s.pos_.assign(10.0, -5.0);
        s.rpos_.assign(3.0, 4.0);
        // When has_vel is false the velocity is left untouched, to check that the estimate then
        // keeps vel (0, 0) with count 1000.
        if (c.has_vel) {
            s.vel_.assign(0.3, 0.1);
        }
        s.has_face_ = c.has_face;
        s.body_ = 30.0;
        s.face_ = 45.0;
        s.kicked_ = true;

        const TestPlayer p(vorn::RIGHT, s);
        EXPECT_EQ(vorn::RIGHT, p.side());
        EXPECT_EQ(c.unum, p.unum());
        // A sighting without a number (-1) leaves the number count at 1000 instead of 0.
        EXPECT_EQ(c.unum != -1 ? 0 : 1000, p.unumCount());
        EXPECT_TRUE(p.goalie());
        EXPECT_EQ(-1, p.type());
        EXPECT_EQ(Vector2D(10.0, -5.0), p.pos());
        EXPECT_EQ(Vector2D(10.0, -5.0), p.seenPos());
        EXPECT_EQ(0, p.posCount());
        EXPECT_EQ(0, p.seenPosCount());
        EXPECT_FALSE(p.heardPos().isValid());
        EXPECT_EQ(c.has_vel ? Vector2D(0.3, 0.1) : Vector2D(0.0, 0.0), p.vel());
        EXPECT_EQ(c.has_vel ? 0 : 1000, p.velCount());
        // A velocity in the sighting sets vel and velCount only; the seen velocity count stays
        // 1000 in every case.
        EXPECT_EQ(1000, p.seenVelCount());
        // Body and face are taken only when has_face is set; otherwise both read 0 with count
        // 1000, even though body_ and face_ hold 30 and 45.
        EXPECT_EQ(c.has_face ? 30.0 : 0.0, p.body().degree());
        EXPECT_EQ(c.has_face ? 45.0 : 0.0, p.face().degree());
        EXPECT_EQ(c.has_face ? 0 : 1000, p.bodyCount());
        EXPECT_EQ(c.has_face ? 0 : 1000, p.faceCount());
        EXPECT_TRUE(p.kicked());
        // distFromSelf is the length of rpos (3, 4), which is 5; the ball distance does not come
        // from the sighting and stays 1000.
        EXPECT_DOUBLE_EQ(5.0, p.distFromSelf());
        EXPECT_EQ(1000.0, p.distFromBall());
    }
}

TEST(AbstractPlayerObjectTest, SetPlayerTypeTakesTheTypeSetEntry)
{
    TestPlayer p;
    p.setPlayerType(0);
    EXPECT_EQ(0, p.type());
    // Type 0 resolves to the same pointer the type set returns for entry 0.
    EXPECT_EQ(vorn::PlayerTypeSet::i().get(0), p.playerTypePtr());
    ASSERT_NE(nullptr, p.playerTypePtr());

    // Id 99 has no entry in the type set; std::cerr is captured during the call, and the id is
    // still stored while the type pointer becomes null.
    vorn_test::StreamCapture capture(std::cerr);
    p.setPlayerType(99);
    EXPECT_EQ(99, p.type());
    EXPECT_EQ(nullptr, p.playerTypePtr());
}

TEST(AbstractPlayerObjectTest, UnknownTypeGivesNoPredictionAndNoKickRate)
{
    TestPlayer p;
    p.place(Vector2D(1.0, 2.0), Vector2D(0.5, 0.0), 0.0);
    p.setBallRelation(0.5, 180.0);
    // Without a player type there is no decay to apply, so both inertia points come back invalid
    // and the kick rate is 0.
    EXPECT_FALSE(p.inertiaPoint(3).isValid());
    EXPECT_FALSE(p.inertiaFinalPoint().isValid());
    EXPECT_EQ(0.0, p.kickRate());
}

TEST(AbstractPlayerObjectTest, InertiaFollowsTheTypeDecay)
{
    TestPlayer p;
    p.setPlayerType(0);
    p.place(Vector2D(1.0, 2.0), Vector2D(0.5, -0.25), 0.0);
    const double decay = vorn::ServerParam::i().defaultPlayerDecay();  // 0.4 by default
    // After n cycles a velocity v moves the player by v(1 + d + ... + d^(n-1)) = v(1 - d^n)/(1 -
    // d); with d 0.4 and n 2 the factor is 1.4, so x = 1 + 0.5 * 1.4 = 1.7.
    const double f2 = (1.0 - decay * decay) / (1.0 - decay);
    EXPECT_DOUBLE_EQ(1.0 + 0.5 * f2, p.inertiaPoint(2).x);
    EXPECT_DOUBLE_EQ(2.0 - 0.25 * f2, p.inertiaPoint(2).y);
    // The final point is the limit of that sum, v/(1 - d): with d 0.4, x = 1 + 0.5/0.6 = 1.8333
    // and y = 2 - 0.25/0.6 = 1.5833.
    EXPECT_DOUBLE_EQ(1.0 + 0.5 / (1.0 - decay), p.inertiaFinalPoint().x);
    EXPECT_DOUBLE_EQ(2.0 - 0.25 / (1.0 - decay), p.inertiaFinalPoint().y);
}

TEST(AbstractPlayerObjectTest, KickRateUsesTheBallDirectionRelativeToTheBody)
{
    // Default type: kick_power_rate 0.027, ball_size 0.085, player_size 0.3, margin 0.7.
    const vorn::ServerParam& sp = vorn::ServerParam::i();
    struct Case {
        double dist;
        double angle_from_ball;  // direction of the player seen from the ball
        double body;
        double dir_diff;         // ball direction relative to the body, worked out by hand
    };
    // The ball lies at angle_from_ball + 180 seen from the player, and dir_diff is that direction
    // minus the body, normalized to [-180, 180]: for example 0 gives the ball at 180, body 90,
    // diff 90.
    const Case cases[] = {
        {0.385, 180.0, 0.0, 0.0},     // ball straight ahead, touching
        {0.8, 90.0, 0.0, -90.0},      // ball at -90 (player below the ball)
        {1.0, 0.0, 90.0, 90.0},       // ball at 180 global, body 90
        {0.5, -170.0, -170.0, 180.0}, // ball at 10, body -170: straight behind
    };
    for (const Case& c : cases) {
        TestPlayer p;
        p.setPlayerType(0);
        p.place(Vector2D(0.0, 0.0), Vector2D(0.0, 0.0), c.body);
        p.setBallRelation(c.dist, c.angle_from_ball);
        // The kick rate loses a quarter for a ball straight behind and a quarter per kickable
        // margin of gap between the two bodies; the first case has gap 0.385 - 0.085 - 0.3 = 0 and
        // diff 0, so the rate is 0.027 exactly.
        const double expected
            = sp.kickPowerRate()
              * (1.0 - 0.25 * std::fabs(c.dir_diff) / 180.0
                 - 0.25 * (c.dist - sp.ballSize() - sp.defaultPlayerSize())
                       / sp.defaultKickableMargin());
        EXPECT_NEAR(expected, p.kickRate(), 1e-12) << c.dist << " " << c.dir_diff;
    }
}

// Returns the player's x and counts its own destruction.
class XEvaluator : public vorn::PlayerEvaluator {
public:
    explicit XEvaluator(int* destroyed)
        : M_destroyed(destroyed)
    {
    }
    // Counting destructions lets the test confirm that the evaluation helpers delete the evaluator
    // they are given.
    ~XEvaluator() override { ++*M_destroyed; }
    double operator()(const AbstractPlayerObject& p) const override { return p.pos().x; }

private:
    int* M_destroyed;
};

TEST(AbstractPlayerObjectTest, EvaluationTakesExtremesAndDeletesTheEvaluator)
{
    TestPlayer a, b, c;
    a.place(Vector2D(3.0, 0.0), Vector2D(), 0.0);
    b.place(Vector2D(-2.0, 0.0), Vector2D(), 0.0);
    c.place(Vector2D(7.5, 0.0), Vector2D(), 0.0);
    const vorn::AbstractPlayerCont players = {&a, &b, &c};
    const vorn::AbstractPlayerCont none;

    int destroyed = 0;
    // Over the x values 3, -2 and 7.5 the minimum is -2 and the maximum 7.5.
    EXPECT_EQ(-2.0, AbstractPlayerObject::get_minimum_evaluation(players,
                                                                 new XEvaluator(&destroyed)));
    EXPECT_EQ(7.5, AbstractPlayerObject::get_maximum_evaluation(players,
                                                                new XEvaluator(&destroyed)));
    // An empty list returns the starting extreme, max() for a minimum and -max() for a maximum,
    // and the evaluator is still deleted.
    EXPECT_EQ(std::numeric_limits<double>::max(),
              AbstractPlayerObject::get_minimum_evaluation(none, new XEvaluator(&destroyed)));
    EXPECT_EQ(-std::numeric_limits<double>::max(),
              AbstractPlayerObject::get_maximum_evaluation(none, new XEvaluator(&destroyed)));
    // Four evaluators were handed over and all four were destroyed, including the two used on the
    // empty list.
    EXPECT_EQ(4, destroyed);

    // A missing evaluator gives the empty-list value instead of a crash.
    EXPECT_EQ(std::numeric_limits<double>::max(),
              AbstractPlayerObject::get_minimum_evaluation(players, nullptr));
}

}  // namespace
