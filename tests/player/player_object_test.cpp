/*
 * Tests PlayerObject, the world model's record of one other player. The tests check how a first
 * sighting, later sightings, heard reports and fullstate records set its side, number, position,
 * velocity, body, face, pointing, tackle and stamina, each with its own count. They also check how
 * update() ages those counts and moves the position by a still-valid velocity, and how the static
 * count thresholds decide validity. A fixture resets server parameters and the thresholds around
 * every case, and a custom player type shows where the estimates read the type instead of the
 * server defaults. Sighting builds the localisation's PlayerT by chained setters. The tests end
 * with the comparators and predicates used on player lists, and with a check that a cycle's
 * updates allocate no memory.
 */
#include <vorn/player/player_object.h>

#include <vorn/common/player_type.h>
#include <vorn/common/player_type_set.h>
#include <vorn/common/server_param.h>
#include <vorn/player/fullstate_sensor.h>
#include <vorn/player/localization.h>

#include "support/allocation_counter.h"
#include "support/server_param_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <list>
#include <string>
#include <vector>

using vorn::AngleDeg;
using vorn::PlayerObject;
using vorn::Vector2D;

namespace {

// Expected values are exact results of simple arithmetic, so a tight tolerance suffices.
constexpr double kTol = 1.0e-9;

// A type that differs from the server's defaults in every value the estimate reads:
// speed max 1.0, decay 0.5, stamina_inc_max 50, kickable area 0.3 + 0.9 + 0.085.
constexpr int kTypeId = 17;
// Parsed by useTestType; its id has to equal kTypeId so that setPlayerType can find it in the set.
const char* const kTypeMsg =
    "(player_type (id 17)(player_speed_max 1.0)(stamina_inc_max 50)(player_decay 0.5)"
    "(inertia_moment 5)(dash_power_rate 0.006)(player_size 0.3)(kickable_margin 0.9)"
    "(kick_rand 0.1)(extra_stamina 50)(effort_max 1)(effort_min 0.6)(kick_power_rate 0.027)"
    "(foul_detect_probability 0.5)(catchable_area_l_stretch 1))";

// One seen player, as the localisation hands it over.
struct Sighting {
    // Fields no setter touches keep PlayerT's defaults, which read as "not seen" (no number, no
    // velocity, no face, no arm).
    vorn::Localization::PlayerT t;

    Sighting(const Vector2D& pos, const Vector2D& rpos)
    {
        t.pos_ = pos;
        t.rpos_ = rpos;
    }
    // Sets the number and the goalie flag together, so unum(n) on its own marks the player as not
    // a goalie.
    Sighting& unum(const int n, const bool goalie = false)
    {
        t.unum_ = n;
        t.goalie_ = goalie;
        return *this;
    }
    // Sets the flag without a number, as when a goalie is seen but its number is not.
    Sighting& goalieOnly()
    {
        t.goalie_ = true;
        return *this;
    }
    Sighting& vel(const Vector2D& v)
    {
        t.vel_ = v;
        return *this;
    }
    // has_face_ marks body and face as seen together; the two angles are passed as given,
    // unnormalised.
    Sighting& face(const double body, const double face)
    {
        t.has_face_ = true;
        t.body_ = body;
        t.face_ = face;
        return *this;
    }
    Sighting& pointing(const double arm)
    {
        t.pointto_ = true;
        t.arm_ = arm;
        return *this;
    }
    Sighting& tackling()
    {
        t.tackle_ = true;
        return *this;
    }
    Sighting& kicked()
    {
        t.kicked_ = true;
        return *this;
    }
    // Lets a Sighting be passed wherever the constructor or updateBySee takes a PlayerT.
    operator const vorn::Localization::PlayerT&() const { return t; }
};

void expect_vec(const Vector2D& actual, const Vector2D& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, kTol) << what;
    EXPECT_NEAR(actual.y, expected.y, kTol) << what;
}

// Each update() ages every count by one and moves the position if the velocity is still valid.
void age(PlayerObject& p, const int cycles)
{
    for (int i = 0; i < cycles; ++i) {
        p.update();
    }
}

// Default server parameters and count thresholds for every case.
class PlayerObjectTest : public vorn_test::ServerParamFixture {
protected:
    // The three values are the counts at which position, velocity and face stop being valid (30, 5
    // and 2), as CountThresholds shows.
    void SetUp() override
    {
        ServerParamFixture::SetUp();
        PlayerObject::set_count_thr(30, 5, 2);
    }

    // The thresholds are static, so they are restored here in case a test such as CountThresholds
    // changed them.
    void TearDown() override
    {
        PlayerObject::set_count_thr(30, 5, 2);
        ServerParamFixture::TearDown();
    }

    // Inserts the custom type into the singleton set, then selects it by id; the pointer check
    // confirms the lookup succeeded.
    static void useTestType(PlayerObject& p)
    {
        vorn::PlayerTypeSet::instance().insert(vorn::PlayerType(kTypeMsg, 15.0));
        p.setPlayerType(kTypeId);
        ASSERT_NE(p.playerTypePtr(), nullptr);
    }
};

// A default object carries count 1000 for everything ever observed and stamina -1, and so it is
// invalid in position, velocity and face.
TEST_F(PlayerObjectTest, DefaultIsNeverObserved)
{
    const PlayerObject p;
    EXPECT_EQ(p.ghostCount(), 0);
    EXPECT_FALSE(p.isGhost());
    EXPECT_FALSE(p.rpos().isValid());
    EXPECT_EQ(p.rposCount(), 1000);
    EXPECT_EQ(p.pointtoCount(), 1000);
    EXPECT_EQ(p.tackleCount(), 1000);
    EXPECT_FALSE(p.isTackling());
    EXPECT_EQ(p.heardStamina(), -1.0);
    EXPECT_FALSE(p.posValid());
    EXPECT_FALSE(p.velValid());
    EXPECT_FALSE(p.faceValid());
}

TEST_F(PlayerObjectTest, FirstSighting)
{
    struct Case {
        const char* label;
        Sighting sighting;
        Vector2D vel;
        int vel_count;
        int seen_vel_count;
        double body;
        int body_count;
        int face_count;
        int pointto_count;
        double pointto_angle;
        int tackle_count;
    };
    const Vector2D pos(10.0, 5.0);
    const Vector2D rpos(6.0, 8.0);
    // (0, -0.5) is fast enough to give a body of -90 along the velocity, while (0.1, 0.1), at
    // about 0.14, is not. A seen face overrides the velocity, and pointing at 200 is stored
    // normalised as -160.
    const Case cases[] = {
        { "nothing but a position", Sighting(pos, rpos), Vector2D(0, 0), 1000, 1000, 0.0, 1000,
          1000, 1000, 0.0, 1000 },
        { "fast velocity without face: body along it", Sighting(pos, rpos).vel(Vector2D(0, -0.5)),
          Vector2D(0, -0.5), 0, 0, -90.0, 0, 1000, 1000, 0.0, 1000 },
        { "slow velocity: no body", Sighting(pos, rpos).vel(Vector2D(0.1, 0.1)),
          Vector2D(0.1, 0.1), 0, 0, 0.0, 1000, 1000, 1000, 0.0, 1000 },
        { "face wins over velocity", Sighting(pos, rpos).vel(Vector2D(0, -0.5)).face(30, 370),
          Vector2D(0, -0.5), 0, 0, 30.0, 0, 0, 1000, 0.0, 1000 },
        { "pointing and tackling", Sighting(pos, rpos).pointing(200.0).tackling(), Vector2D(0, 0),
          1000, 1000, 0.0, 1000, 1000, 0, -160.0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The side comes from the constructor argument, not from the sighting.
        const PlayerObject p(vorn::RIGHT, c.sighting);
        EXPECT_EQ(p.side(), vorn::RIGHT);
        expect_vec(p.pos(), pos, "pos");
        expect_vec(p.rpos(), rpos, "rpos");
        EXPECT_EQ(p.rposCount(), 0);
        // The distance from self is the length of rpos (6, 8), which is 10.
        EXPECT_DOUBLE_EQ(p.distFromSelf(), 10.0);
        expect_vec(p.vel(), c.vel, "vel");
        EXPECT_EQ(p.velCount(), c.vel_count);
        EXPECT_EQ(p.seenVelCount(), c.seen_vel_count);
        // The seen velocity is only checked where the case expects it to be set.
        if (c.seen_vel_count == 0) {
            expect_vec(p.seenVel(), c.vel, "seen vel");
        }
        EXPECT_NEAR(p.body().degree(), c.body, kTol);
        EXPECT_EQ(p.bodyCount(), c.body_count);
        EXPECT_EQ(p.faceCount(), c.face_count);
        EXPECT_EQ(p.pointtoCount(), c.pointto_count);
        EXPECT_NEAR(p.pointtoAngle().degree(), c.pointto_angle, kTol);
        EXPECT_EQ(p.tackleCount(), c.tackle_count);
        EXPECT_EQ(p.heardStamina(), -1.0);
        EXPECT_EQ(p.ghostCount(), 0);
    }
}

TEST_F(PlayerObjectTest, UpdateMovesByAValidVelocityAndAgesTheCounts)
{
    PlayerObject p(vorn::LEFT, Sighting(Vector2D(0, 0), Vector2D(5, 0))
                                   .unum(4)
                                   .vel(Vector2D(0.5, 0.25))
                                   .face(10, 20)
                                   .pointing(30)
                                   .tackling()
                                   .kicked());
    // A neutral, numberless report sets the heard-position count to 0, so that its aging can be
    // checked below.
    p.updateByHear(vorn::NEUTRAL, -1, false, Vector2D(0, 0));
    // One setGhost gives ghost count 1, which update() leaves alone.
    p.setGhost();
    ASSERT_TRUE(p.kicked());

    // A velocity seen this cycle is valid, so the position moves by it, and the velocity itself is
    // not decayed.
    p.update();
    expect_vec(p.pos(), Vector2D(0.5, 0.25), "moved once");
    expect_vec(p.vel(), Vector2D(0.5, 0.25), "velocity not decayed");
    EXPECT_FALSE(p.kicked());
    // All of these were 0 after the sighting and the report, or 1000 and capped; one update makes
    // them 1.
    for (const int count : { p.unumCount(), p.posCount(), p.rposCount(), p.seenPosCount(),
                             p.velCount(), p.heardPosCount(), p.bodyCount(), p.faceCount(),
                             p.pointtoCount(), p.tackleCount() }) {
        EXPECT_EQ(count, 1);
    }
    EXPECT_EQ(p.seenVelCount(), 0);  // not aged here
    EXPECT_EQ(p.ghostCount(), 1);    // not aged here

    // Three more moves at counts 1 to 3 give 4 × (0.5, 0.25) = (2, 1), and the velocity count ends
    // at 4.
    age(p, 3);
    expect_vec(p.pos(), Vector2D(2.0, 1.0), "moved while the velocity count was below 5");
    EXPECT_EQ(p.velCount(), 4);
    // Validity is tested before the count is aged: at count 4 the move still happens, and the
    // count then becomes 5.
    p.update();  // count 4: still moves
    expect_vec(p.pos(), Vector2D(2.5, 1.25), "moved at count 4");
    p.update();  // count 5: no longer valid
    expect_vec(p.pos(), Vector2D(2.5, 1.25), "stopped at count 5");
    EXPECT_FALSE(p.velValid());
}

// Counts stop at 1000. Counts that started there (pointing, tackle) stay at 1000 throughout.
TEST_F(PlayerObjectTest, CountsStopAtOneThousand)
{
    PlayerObject p(vorn::LEFT, Sighting(Vector2D(0, 0), Vector2D(5, 0)).unum(4).face(0, 0));
    age(p, 998);
    EXPECT_EQ(p.posCount(), 998);
    age(p, 1);
    EXPECT_EQ(p.posCount(), 999);
    age(p, 5);
    for (const int count : { p.unumCount(), p.posCount(), p.rposCount(), p.seenPosCount(),
                             p.velCount(), p.heardPosCount(), p.bodyCount(), p.faceCount(),
                             p.pointtoCount(), p.tackleCount() }) {
        EXPECT_EQ(count, 1000);
    }
}

// Each cycle subtracts a full-power dash cost of 100 and adds the stamina recovery. For example,
// 4000 - 2 × (100 - 45) = 3890 with the server's 45, and 4000 - 2 × (100 - 50) = 3900 with the
// type's 50. 60 - 55 = 5, then negative, which is reported as -1.
TEST_F(PlayerObjectTest, HeardStaminaAgesLikeAFullPowerDash)
{
    struct Case {
        const char* label;
        const char* server_param;  // "" for the defaults
        bool known_type;
        double heard;
        int cycles;
        double expected;
    };
    const Case cases[] = {
        { "unknown type: server's 45 - 100", "", false, 4000.0, 2, 3890.0 },
        { "known type: its 50 - 100", "", true, 4000.0, 2, 3900.0 },
        { "never below -1", "", false, 60.0, 3, -1.0 },
        { "unknown stays unknown", "", false, 0.0, 50, -1.0 },
        { "recovery above a full dash", "(stamina_inc_max 120)", false, 1000.0, 2, 1040.0 },
        // a recovery above the dash cost must not turn an unknown stamina into a known one
        { "unknown stays unknown with high recovery", "(stamina_inc_max 120)", false, 0.0, 5,
          -1.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The server parameters are a singleton, so each case starts from the defaults before
        // applying its own.
        vorn::ServerParam::instance().setDefaultParam();
        // An empty string keeps the defaults.
        if (c.server_param[0] != '\0') {
            setServerParam(std::string("(server_param ") + c.server_param + ")");
        }
        PlayerObject p(vorn::LEFT, Sighting(Vector2D(0, 0), Vector2D(5, 0)).unum(4));
        if (c.known_type) {
            useTestType(p);
        }
        // A body of -360 means no body was heard; only the stamina is of interest here.
        p.updateByHear(vorn::LEFT, 4, false, Vector2D(0, 0), -360.0, c.heard);
        age(p, c.cycles);
        EXPECT_DOUBLE_EQ(p.heardStamina(), c.expected);
    }
}

// A player first seen at (10, 0), aged some cycles, then seen again.
TEST_F(PlayerObjectTest, SeenAgainAfterSomeCycles)
{
    struct Case {
        const char* label;
        int cycles;          // between the sees
        Sighting sighting;   // the second see
        bool known_type;
        Vector2D vel;
        int vel_count;
        bool seen_vel;       // the seen velocity was set in this see
        double body;
        int body_count;
        int face_count;
    };
    const Vector2D rpos(10.0, 0.0);
    // Move over the cycles, times the decay: 0.5 in one cycle gives 0.5 × 0.4 = 0.2, and (1, 1)
    // over two cycles gives (0.2, 0.2) with body 45 and count 1. A move of 3 is cut to the speed
    // max first: 1.2 × 0.4 with the defaults, 1.0 × 0.5 with the test type. After three cycles
    // nothing is estimated; at 40 m only the body is estimated. A 0.15 move gives velocity 0.06
    // but no body, and a seen velocity or face overrides the estimate from the move.
    const Case cases[] = {
        { "one cycle: velocity from the move, times the decay", 1,
          Sighting(Vector2D(10.5, 0), rpos), false, Vector2D(0.2, 0), 1, true, 0.0, 0, 1000 },
        { "two cycles: the move per cycle", 2, Sighting(Vector2D(11, 1), rpos), false,
          Vector2D(0.2, 0.2), 2, true, 45.0, 1, 1000 },
        { "too fast: cut to the speed max", 1, Sighting(Vector2D(10, 3), rpos), false,
          Vector2D(0, 1.2 * 0.4), 1, true, 90.0, 0, 1000 },
        { "known type: its speed max and decay", 1, Sighting(Vector2D(10, 3), rpos), true,
          Vector2D(0, 1.0 * 0.5), 1, true, 90.0, 0, 1000 },
        { "three cycles: no estimate", 3, Sighting(Vector2D(11, 0), rpos), false,
          Vector2D(0, 0), 1000, false, 0.0, 1000, 1000 },
        { "40 m away: no velocity, but a body from the move", 1,
          Sighting(Vector2D(10.5, 0), Vector2D(0, 40)), false, Vector2D(0, 0), 1000, false, 0.0,
          0, 1000 },
        { "a small move: slow velocity, no body", 1, Sighting(Vector2D(10, 0.15), rpos), false,
          Vector2D(0, 0.06), 1, true, 0.0, 1000, 1000 },
        { "seen velocity: body along it", 5, Sighting(Vector2D(12, 0), rpos).vel(Vector2D(0, 0.5)),
          false, Vector2D(0, 0.5), 0, true, 90.0, 0, 1000 },
        { "small move, fast seen velocity", 1,
          Sighting(Vector2D(10.1, 0), rpos).vel(Vector2D(-0.6, 0)), false, Vector2D(-0.6, 0), 0,
          true, 180.0, 0, 1000 },
        { "face seen", 1, Sighting(Vector2D(10.5, 0), rpos).face(-100, 170), false,
          Vector2D(0.2, 0), 1, true, -100.0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case starts from the same number-9 player at (10, 0), so the move is the second
        // sighting minus (10, 0).
        PlayerObject p(vorn::RIGHT, Sighting(Vector2D(10, 0), rpos).unum(9));
        if (c.known_type) {
            useTestType(p);
        }
        age(p, c.cycles);
        // The side is passed again, but the second sighting carries no number.
        p.updateBySee(vorn::RIGHT, c.sighting);

        // Whatever was estimated before, a sighting sets position, seen position and rpos, and
        // resets their counts to 0.
        expect_vec(p.pos(), c.sighting.t.pos_, "pos");
        expect_vec(p.seenPos(), c.sighting.t.pos_, "seen pos");
        expect_vec(p.rpos(), c.sighting.t.rpos_, "rpos");
        EXPECT_EQ(p.posCount(), 0);
        EXPECT_EQ(p.seenPosCount(), 0);
        EXPECT_EQ(p.rposCount(), 0);
        expect_vec(p.vel(), c.vel, "vel");
        EXPECT_EQ(p.velCount(), c.vel_count);
        if (c.seen_vel) {
            expect_vec(p.seenVel(), c.vel, "seen vel");
            EXPECT_EQ(p.seenVelCount(), 0);
        } else {
            EXPECT_EQ(p.seenVelCount(), 1000);
        }
        EXPECT_NEAR(p.body().degree(), c.body, kTol);
        EXPECT_EQ(p.bodyCount(), c.body_count);
        EXPECT_EQ(p.faceCount(), c.face_count);
    }
}

TEST_F(PlayerObjectTest, VelocityEstimateNeedsThePositionCountOneOrTwo)
{
    // seen, then five cycles, then heard (position count back to 1), then seen: the move
    // since the last see is spread over its five cycles
    PlayerObject p(vorn::RIGHT, Sighting(Vector2D(10, 0), Vector2D(10, 0)).unum(9));
    age(p, 5);
    // The report brings the position count back to 1, but the seen position is still the one from
    // five cycles ago.
    p.updateByHear(vorn::RIGHT, 9, false, Vector2D(11, 0));
    ASSERT_EQ(p.posCount(), 1);
    // The move since the last see, 12.5 - 10 = 2.5, is spread over its five cycles: 0.5 per cycle,
    // times the decay 0.4, with velocity count 5.
    p.updateBySee(vorn::RIGHT, Sighting(Vector2D(12.5, 0), Vector2D(10, 0)));
    expect_vec(p.vel(), Vector2D(0.5 * 0.4, 0), "vel");
    EXPECT_EQ(p.velCount(), 5);
    EXPECT_EQ(p.bodyCount(), 1000);  // the move is too old and the velocity not valid
}

TEST_F(PlayerObjectTest, SeenAfterOnlyBeingHeardHasNoMove)
{
    // a player known only from a report has no seen position to measure a move from
    PlayerObject p;
    p.updateByHear(vorn::RIGHT, 9, false, Vector2D(10, 0));
    p.update();
    ASSERT_EQ(p.posCount(), 2);
    // Count 2 would allow an estimate, but with no earlier seen position nothing is measured, so
    // velocity, seen velocity and body stay unknown.
    p.updateBySee(vorn::RIGHT, Sighting(Vector2D(10.5, 0), Vector2D(10, 0)));
    expect_vec(p.vel(), Vector2D(0, 0), "vel");
    EXPECT_EQ(p.velCount(), 1000);
    EXPECT_EQ(p.seenVelCount(), 1000);
    EXPECT_EQ(p.bodyCount(), 1000);
}

TEST_F(PlayerObjectTest, SeenNumberAndGoalieFlag)
{
    struct Case {
        const char* label;
        Sighting sighting;
        int unum;
        int unum_count;
        bool goalie;
    };
    const Vector2D pos(0, 0);
    // The start is number 1 and a goalie, with unum count 3 after three cycles. A seen number
    // replaces both the number and the flag. Without a number the old number and count are kept,
    // and a goalie flag alone sets the flag.
    const Case cases[] = {
        { "a number without the flag clears it", Sighting(pos, pos).unum(5, false), 5, 0, false },
        { "a number with the flag", Sighting(pos, pos).unum(5, true), 5, 0, true },
        { "no number keeps number and flag", Sighting(pos, pos), 1, 3, true },
        { "no number, the flag alone", Sighting(pos, pos).goalieOnly(), 1, 3, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PlayerObject p(vorn::NEUTRAL, Sighting(pos, pos).unum(1, true));
        // Two ghost marks; any sighting resets the ghost count to 0.
        p.setGhost();
        p.setGhost();
        age(p, 3);
        p.updateBySee(vorn::LEFT, c.sighting);
        EXPECT_EQ(p.side(), vorn::LEFT);
        EXPECT_EQ(p.unum(), c.unum);
        EXPECT_EQ(p.unumCount(), c.unum_count);
        EXPECT_EQ(p.goalie(), c.goalie);
        EXPECT_EQ(p.ghostCount(), 0);
    }

    // A player never seen with a number gains the goalie flag while its number stays -1.
    PlayerObject p(vorn::NEUTRAL, Sighting(pos, pos));
    p.updateBySee(vorn::LEFT, Sighting(pos, pos).goalieOnly());
    EXPECT_TRUE(p.goalie());
    EXPECT_EQ(p.unum(), -1);
}

TEST_F(PlayerObjectTest, PointingIsRecognisedOnlyAfterTheBan)
{
    // default point_to_ban 5
    const Vector2D pos(0, 0);
    // The pointing count starts at 0 with the first arm of 30.
    PlayerObject p(vorn::LEFT, Sighting(pos, pos).pointing(30));
    ASSERT_EQ(p.pointtoCount(), 0);
    age(p, 4);
    // At count 4, still inside the ban of 5, a different arm is ignored and the count keeps aging.
    p.updateBySee(vorn::LEFT, Sighting(pos, pos).pointing(60));
    EXPECT_NEAR(p.pointtoAngle().degree(), 30.0, kTol);
    EXPECT_EQ(p.pointtoCount(), 4);
    p.update();
    // At count 5 the new arm is taken: -190 normalises to 170, and the count resets.
    p.updateBySee(vorn::LEFT, Sighting(pos, pos).pointing(-190));
    EXPECT_NEAR(p.pointtoAngle().degree(), 170.0, kTol);
    EXPECT_EQ(p.pointtoCount(), 0);
    p.update();
    // A sighting without an arm keeps the old angle and lets the count age.
    p.updateBySee(vorn::LEFT, Sighting(pos, pos));  // not pointing: unchanged
    EXPECT_EQ(p.pointtoCount(), 1);
}

TEST_F(PlayerObjectTest, TackleCountsFromTheFirstSight)
{
    // default tackle_cycles 10: tackling while the count is below 9
    const Vector2D pos(0, 0);
    PlayerObject p(vorn::LEFT, Sighting(pos, pos).tackling());
    EXPECT_EQ(p.tackleCount(), 0);
    EXPECT_TRUE(p.isTackling());
    age(p, 3);
    // Tackling seen again at count 3 is the same tackle, so the count keeps running from the first
    // sight.
    p.updateBySee(vorn::LEFT, Sighting(pos, pos).tackling());
    EXPECT_EQ(p.tackleCount(), 3);
    age(p, 5);
    EXPECT_EQ(p.tackleCount(), 8);
    EXPECT_TRUE(p.isTackling());
    // Count 9 is no longer below 9, so the player stops counting as tackling.
    p.update();
    EXPECT_FALSE(p.isTackling());
    p.update();
    p.updateBySee(vorn::LEFT, Sighting(pos, pos).tackling());  // count 10: not above 10
    EXPECT_EQ(p.tackleCount(), 10);
    p.update();
    // Only a count above tackle_cycles starts a new tackle at 0.
    p.updateBySee(vorn::LEFT, Sighting(pos, pos).tackling());  // count 11: a new tackle
    EXPECT_EQ(p.tackleCount(), 0);
    // A sighting without the tackle flag sets the count to 1000.
    p.updateBySee(vorn::LEFT, Sighting(pos, pos));
    EXPECT_EQ(p.tackleCount(), 1000);
    EXPECT_FALSE(p.isTackling());
}

TEST_F(PlayerObjectTest, KickFlagFollowsTheSee)
{
    const Vector2D pos(0, 0);
    PlayerObject p(vorn::LEFT, Sighting(pos, pos));
    EXPECT_FALSE(p.kicked());
    // The kick flag is taken from each sighting as it is, both set and cleared.
    p.updateBySee(vorn::LEFT, Sighting(pos, pos).kicked());
    EXPECT_TRUE(p.kicked());
    p.updateBySee(vorn::LEFT, Sighting(pos, pos));
    EXPECT_FALSE(p.kicked());
}

TEST_F(PlayerObjectTest, HeardPosition)
{
    struct Case {
        const char* label;
        int cycles;        // since the see
        Vector2D self;     // the agent, for the distance refreshed before the report
        bool replaced;
        int pos_count;
    };
    // The heard position replaces the seen one once the position count is 2 or more, or when the
    // player is far. Self at (-15, 0) puts it 25 m away. A replaced count is at most 1 and stays 0
    // when the player was seen this cycle.
    const Case cases[] = {
        { "seen this cycle", 0, Vector2D(0, 0), false, 0 },
        { "seen last cycle", 1, Vector2D(0, 0), false, 1 },
        { "seen two cycles ago", 2, Vector2D(0, 0), true, 1 },
        { "long ago", 20, Vector2D(0, 0), true, 1 },
        { "seen this cycle, but far", 0, Vector2D(-15, 0), true, 0 },
        { "seen last cycle, but far", 1, Vector2D(-15, 0), true, 1 },
    };
    const Vector2D seen(10, 0);
    const Vector2D heard(12, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // rpos is the seen position minus self, so the relative distance agrees with the distance
        // refreshed just below.
        PlayerObject p(vorn::LEFT, Sighting(seen, seen - c.self).unum(3));
        p.updateSelfBallRelated(c.self, Vector2D(0, 0));
        age(p, c.cycles);
        // Sets a ghost mark so the test can check that a report clears it.
        p.setGhost();
        // A neutral, numberless report changes only the position data, not the side or the number.
        p.updateByHear(vorn::NEUTRAL, -1, false, heard);
        expect_vec(p.heardPos(), heard, "heard pos");
        EXPECT_EQ(p.heardPosCount(), 0);
        EXPECT_EQ(p.ghostCount(), 0);
        expect_vec(p.pos(), c.replaced ? heard : seen, "pos");
        EXPECT_EQ(p.posCount(), c.pos_count);
    }
}

TEST_F(PlayerObjectTest, HeardTeam)
{
    const Vector2D pos(10, 0);
    PlayerObject p(vorn::NEUTRAL, Sighting(pos, pos).unum(3, true));
    // A neutral report leaves the side as it was; the number seen this cycle beats the heard 7,
    // and a false goalie flag never clears a true one.
    p.updateByHear(vorn::NEUTRAL, 7, false, pos);
    EXPECT_EQ(p.side(), vorn::NEUTRAL);
    EXPECT_EQ(p.unum(), 3);  // the number seen in this cycle wins
    EXPECT_TRUE(p.goalie());  // a false flag never clears it

    p.update();
    // Once the seen number is a cycle old, a heard side is taken. A heard -1 keeps the number,
    // while a heard 7 replaces it with count 1.
    p.updateByHear(vorn::RIGHT, -1, false, pos);
    EXPECT_EQ(p.side(), vorn::RIGHT);
    EXPECT_EQ(p.unum(), 3);
    p.updateByHear(vorn::RIGHT, 7, false, pos);
    EXPECT_EQ(p.unum(), 7);
    EXPECT_EQ(p.unumCount(), 1);

    PlayerObject q;
    // A player known only from a report takes side, number, goalie flag and position from it, with
    // position count 1.
    q.updateByHear(vorn::LEFT, 2, true, pos);
    EXPECT_EQ(q.side(), vorn::LEFT);
    EXPECT_EQ(q.unum(), 2);
    EXPECT_TRUE(q.goalie());
    expect_vec(q.pos(), pos, "pos");
    EXPECT_EQ(q.posCount(), 1);
}

TEST_F(PlayerObjectTest, HeardBodyAndStamina)
{
    struct Case {
        const char* label;
        bool face_seen;  // in the see before the report
        int cycles;
        double body;
        double stamina;
        double expected_body;
        int body_count;
        double expected_stamina;
    };
    // -360 means no body; 200 normalises to -160 with count 1. A face seen zero or one cycle
    // before wins over the heard body, and at two cycles the heard body replaces it. A stamina of
    // 0 or -5 is not stored.
    const Case cases[] = {
        { "no body heard", false, 5, -360.0, 0.0, 0.0, 1000, -1.0 },
        { "body of a player never seen facing", false, 0, 200.0, 3000.0, -160.0, 1, 3000.0 },
        { "body seen this cycle wins", true, 0, 90.0, 0.0, 45.0, 0, -1.0 },
        { "body seen last cycle wins", true, 1, 90.0, -5.0, 45.0, 1, -1.0 },
        { "body seen two cycles ago is replaced", true, 2, 90.0, 2500.0, 90.0, 1, 2500.0 },
    };
    const Vector2D pos(10, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Sighting s(pos, pos);
        if (c.face_seen) {
            s.face(45, 45);
        }
        PlayerObject p(vorn::LEFT, s.unum(3));
        age(p, c.cycles);
        p.updateByHear(vorn::LEFT, 3, false, pos, c.body, c.stamina);
        EXPECT_NEAR(p.body().degree(), c.expected_body, kTol);
        EXPECT_EQ(p.bodyCount(), c.body_count);
        EXPECT_DOUBLE_EQ(p.heardStamina(), c.expected_stamina);
    }
}

TEST_F(PlayerObjectTest, Fullstate)
{
    vorn::FullstateSensor::PlayerT f;
    f.side_ = vorn::RIGHT;
    f.unum_ = 8;
    f.goalie_ = true;
    f.type_ = 3;
    f.pos_.assign(3.0, 4.0);
    f.vel_.assign(0.2, -0.1);
    f.body_ = 170.0;
    f.neck_ = 30.0;
    f.kicked_ = true;
    f.tackle_ = true;
    f.card_ = vorn::YELLOW;

    // Starts neutral, numberless and marked as a ghost, so every field the record sets is a
    // visible change.
    PlayerObject p(vorn::NEUTRAL, Sighting(Vector2D(0, 0), Vector2D(50, 0)));
    p.setGhost();
    age(p, 12);  // the tackle count above tackle_cycles: a new tackle
    const double dist_from_self = p.distFromSelf();
    // Self (1, 1) and ball (0, 0) give rpos (2, 3) and a distance from the ball of |(3, 4)| = 5.
    p.updateByFullstate(f, Vector2D(1, 1), Vector2D(0, 0));

    EXPECT_EQ(p.side(), vorn::RIGHT);
    EXPECT_EQ(p.unum(), 8);
    EXPECT_TRUE(p.goalie());
    // The record's type and card are not copied: the type stays -1 and the card NO_CARD.
    EXPECT_EQ(p.type(), -1);  // left to the world model
    EXPECT_EQ(p.card(), vorn::NO_CARD);
    expect_vec(p.pos(), Vector2D(3, 4), "pos");
    expect_vec(p.seenPos(), Vector2D(3, 4), "seen pos");
    expect_vec(p.vel(), Vector2D(0.2, -0.1), "vel");
    expect_vec(p.seenVel(), Vector2D(0.2, -0.1), "seen vel");
    for (const int count : { p.unumCount(), p.posCount(), p.seenPosCount(), p.velCount(),
                             p.seenVelCount(), p.bodyCount(), p.faceCount(), p.rposCount(),
                             p.tackleCount() }) {
        EXPECT_EQ(count, 0);
    }
    EXPECT_NEAR(p.body().degree(), 170.0, kTol);
    // Face is body plus neck, 170 + 30 = 200, normalised to -160.
    EXPECT_NEAR(p.face().degree(), -160.0, kTol);
    EXPECT_DOUBLE_EQ(p.distFromBall(), 5.0);
    EXPECT_NEAR(p.angleFromBall().degree(), AngleDeg::atan2_deg(4.0, 3.0), kTol);
    // The distance from self is not refreshed here.
    EXPECT_EQ(p.distFromSelf(), dist_from_self);  // left to the per-decision refresh
    expect_vec(p.rpos(), Vector2D(2, 3), "rpos");
    EXPECT_EQ(p.ghostCount(), 0);
    EXPECT_TRUE(p.kicked());
    // the record carries no arm: the pointing stays unknown
    EXPECT_EQ(p.pointtoCount(), 1000);

    f.pointto_dist_ = 10.0;
    f.pointto_dir_ = -50.0;
    f.tackle_ = false;
    p.updateByFullstate(f, Vector2D(1, 1), Vector2D(0, 0));
    EXPECT_EQ(p.pointtoCount(), 0);
    // The arm direction is taken relative to the face: -50 + (-160) = -210, normalised to 150.
    EXPECT_NEAR(p.pointtoAngle().degree(), 150.0, kTol);  // -50 + face -160
    // A record without the tackle flag sets the count to 1000, as a sighting does.
    EXPECT_EQ(p.tackleCount(), 1000);
}

TEST_F(PlayerObjectTest, SelfBallRelatedRefresh)
{
    PlayerObject p(vorn::LEFT, Sighting(Vector2D(10, 10), Vector2D(7, 6)));
    // Ball (10, 7) is 3 m directly from the player at (10, 10), giving direction 90. Self (4, 2)
    // is at offset (6, 8), giving distance 10.
    p.updateSelfBallRelated(Vector2D(4, 2), Vector2D(10, 7));
    EXPECT_DOUBLE_EQ(p.distFromBall(), 3.0);
    EXPECT_NEAR(p.angleFromBall().degree(), 90.0, kTol);
    EXPECT_DOUBLE_EQ(p.distFromSelf(), 10.0);
    EXPECT_NEAR(p.angleFromSelf().degree(), AngleDeg::atan2_deg(8.0, 6.0), kTol);
    // rpos seen this cycle is kept even though position minus self would give (6, 8).
    expect_vec(p.rpos(), Vector2D(7, 6), "rpos seen this cycle stays");

    p.update();
    // Once rpos is a cycle old it is recomputed as position minus self, with count 1; a ball on
    // the player gives distance 0 and direction 0.
    p.updateSelfBallRelated(Vector2D(4, 2), Vector2D(10, 10));
    expect_vec(p.rpos(), Vector2D(6, 8), "rpos from the estimate");
    EXPECT_EQ(p.rposCount(), 1);
    EXPECT_EQ(p.distFromBall(), 0.0);
    EXPECT_EQ(p.angleFromBall().degree(), 0.0);
}

// The directions are taken when first read: a read after two refreshes, or from a copy, or
// after a new sighting gives those of the last refresh, to the bit.
TEST_F(PlayerObjectTest, DirectionsReadLateFollowTheLastRefresh)
{
    PlayerObject p(vorn::LEFT, Sighting(Vector2D(10, 10), Vector2D(7, 6)));
    p.updateSelfBallRelated(Vector2D(4, 2), Vector2D(10, 7));
    p.updateSelfBallRelated(Vector2D(-3, 1), Vector2D(2, 15));
    const PlayerObject copy = p;
    // Both directions follow the second refresh exactly, not the first, and the copy made before
    // the read gives the same values.
    EXPECT_EQ(p.angleFromSelf().degree(), (Vector2D(10, 10) - Vector2D(-3, 1)).th().degree());
    EXPECT_EQ(p.angleFromBall().degree(), (Vector2D(10, 10) - Vector2D(2, 15)).th().degree());
    EXPECT_EQ(copy.angleFromSelf().degree(), p.angleFromSelf().degree());
    EXPECT_EQ(copy.angleFromBall().degree(), p.angleFromBall().degree());

    // Read, then refreshed again: the new directions.
    p.updateSelfBallRelated(Vector2D(10, 0), Vector2D(0, 10));
    EXPECT_NEAR(p.angleFromSelf().degree(), 90.0, kTol);
    EXPECT_NEAR(p.angleFromBall().degree(), 0.0, kTol);

    // A fullstate record sets the direction from the ball anew.
    vorn::FullstateSensor::PlayerT rec;
    rec.side_ = vorn::LEFT;
    rec.unum_ = 3;
    rec.pos_.assign(-5.0, -5.0);
    // Ball (-5, 0) is straight above the player at (-5, -5), so the direction from the ball is
    // -90.
    p.updateByFullstate(rec, Vector2D(0, 0), Vector2D(-5, 0));
    EXPECT_NEAR(p.angleFromBall().degree(), -90.0, kTol);
}

TEST_F(PlayerObjectTest, ForgetKeepsNumberBodyRelativePositionAndGhost)
{
    PlayerObject p(vorn::LEFT,
                   Sighting(Vector2D(1, 1), Vector2D(1, 1)).unum(4).face(10, 10).pointing(5)
                       .tackling().vel(Vector2D(0.1, 0)));
    // The report and the ghost mark make every count 0 and the ghost count 1 before forget.
    p.updateByHear(vorn::LEFT, 4, false, Vector2D(1, 1));
    p.setGhost();
    // forget sets the position, velocity, face, pointing and tackle counts to 1000, but keeps the
    // number, body, rpos and ghost counts.
    p.forget();
    for (const int count : { p.posCount(), p.seenPosCount(), p.heardPosCount(), p.velCount(),
                             p.seenVelCount(), p.faceCount(), p.pointtoCount(),
                             p.tackleCount() }) {
        EXPECT_EQ(count, 1000);
    }
    EXPECT_EQ(p.unumCount(), 0);
    EXPECT_EQ(p.bodyCount(), 0);
    EXPECT_EQ(p.rposCount(), 0);
    EXPECT_EQ(p.ghostCount(), 1);
    EXPECT_FALSE(p.posValid());
}

TEST_F(PlayerObjectTest, Kickable)
{
    struct Case {
        bool known_type;  // kickable area 1.285; the server's is 1.085
        double ball_dist;
        double margin;
        bool kickable;
    };
    // The ball is kickable when its distance is below the kickable area minus the margin: 1.0 <
    // 1.085, but 1.0 is not below 0.985; 1.1 is not below 1.085, but is below 1.185. With the test
    // type the area is 1.285.
    const Case cases[] = {
        { false, 1.0, 0.0, true },    { false, 1.0, 0.1, false },  { false, 1.1, 0.0, false },
        { false, 1.1, -0.1, true },   { true, 1.2, 0.0, true },    { true, 1.2, 0.1, false },
        { true, 1.3, 0.0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ball_dist) + " margin " + std::to_string(c.margin));
        PlayerObject p(vorn::LEFT, Sighting(Vector2D(0, 0), Vector2D(1, 0)));
        if (c.known_type) {
            useTestType(p);
        }
        // Self at (-1, 0) keeps rpos at (1, 0); only the ball distance varies between cases.
        p.updateSelfBallRelated(Vector2D(-1, 0), Vector2D(c.ball_dist, 0));
        EXPECT_EQ(p.isKickable(c.margin), c.kickable);
    }
}

TEST_F(PlayerObjectTest, CountThresholds)
{
    PlayerObject p(vorn::LEFT, Sighting(Vector2D(0, 0), Vector2D(1, 0)).face(0, 0)
                                   .vel(Vector2D(0.1, 0)));
    // IsInvalidOp is true exactly when the position is no longer valid, as the checks below show.
    const PlayerObject::IsInvalidOp invalid;
    // Face count 1 is below 2, velocity count 4 below 5, and position count 29 below 30; one more
    // cycle makes each invalid.
    age(p, 1);
    EXPECT_TRUE(p.faceValid());
    age(p, 1);
    EXPECT_FALSE(p.faceValid());
    age(p, 2);
    EXPECT_TRUE(p.velValid());
    age(p, 1);
    EXPECT_FALSE(p.velValid());
    age(p, 24);
    EXPECT_TRUE(p.posValid());
    EXPECT_FALSE(invalid(p));
    age(p, 1);
    EXPECT_FALSE(p.posValid());
    EXPECT_TRUE(invalid(p));

    // Raising the thresholds makes position count 30 valid again. Velocity and face, both also at
    // count 30, stay invalid even under the new limits of 8 and 3.
    PlayerObject::set_count_thr(40, 8, 3);
    EXPECT_TRUE(p.posValid());
    EXPECT_FALSE(invalid(p));
    EXPECT_FALSE(p.velValid());
    EXPECT_FALSE(p.faceValid());
}

TEST_F(PlayerObjectTest, Comparators)
{
    auto player = [](const bool goalie, const int pos_count) {
        PlayerObject p(vorn::LEFT, Sighting(Vector2D(0, 0), Vector2D(1, 0)).unum(1, goalie));
        age(p, pos_count);
        return p;
    };
    struct Case {
        bool a_goalie;
        int a_count;
        bool b_goalie;
        int b_count;
        bool less;
    };
    // Goalies come first; otherwise the lower position count comes first. Two goalies are also
    // ordered by count, so equal players never compare as less.
    const Case cases[] = {
        { true, 9, false, 1, true },  { false, 1, true, 9, false }, { false, 1, false, 2, true },
        { false, 2, false, 1, false }, { false, 2, false, 2, false },
        // two goalies order by their counts too, so that no player precedes itself
        { true, 2, true, 2, false },  { true, 1, true, 2, true },   { true, 2, true, 1, false },
    };
    for (const Case& c : cases) {
        const PlayerObject a = player(c.a_goalie, c.a_count);
        const PlayerObject b = player(c.b_goalie, c.b_count);
        EXPECT_EQ(PlayerObject::CountCmp()(a, b), c.less)
            << c.a_goalie << c.a_count << " " << c.b_goalie << c.b_count;
        EXPECT_EQ(PlayerObject::PtrCountCmp()(&a, &b), c.less);
    }

    PlayerObject near(vorn::LEFT, Sighting(Vector2D(1, 0), Vector2D(1, 0)));
    PlayerObject far(vorn::LEFT, Sighting(Vector2D(5, 0), Vector2D(5, 0)));
    near.updateSelfBallRelated(Vector2D(0, 0), Vector2D(10, 0));
    far.updateSelfBallRelated(Vector2D(0, 0), Vector2D(10, 0));
    // near is 1 m from self and 9 m from the ball at (10, 0), far is 5 m from each, so the two
    // comparators order them oppositely.
    EXPECT_TRUE(PlayerObject::PtrSelfDistCmp()(&near, &far));
    EXPECT_FALSE(PlayerObject::PtrSelfDistCmp()(&far, &near));
    EXPECT_TRUE(PlayerObject::PtrBallDistCmp()(&far, &near));
    EXPECT_FALSE(PlayerObject::PtrBallDistCmp()(&near, &far));
}

TEST_F(PlayerObjectTest, ListOperationsOnTheWorldModelsPlayers)
{
    vorn::PlayerCont players;
    for (int i = 0; i < 6; ++i) {
        // Numbers 1 to 6, with number 5 as the goalie.
        players.emplace_back(vorn::RIGHT,
                             Sighting(Vector2D(i, 0), Vector2D(i, 0)).unum(i + 1, i == 4));
        // Counts 10 down to 5; UpdateOp then ages each by one, to 11 down to 6.
        age(players.back(), 10 - i);
    }
    std::for_each(players.begin(), players.end(), PlayerObject::UpdateOp());
    players.sort(PlayerObject::CountCmp());
    std::vector<int> order;
    for (const PlayerObject& p : players) {
        order.push_back(p.unum());
    }
    // The goalie, 5, comes first despite its count of 7, followed by ascending counts 6, 8, 9, 10
    // and 11.
    EXPECT_EQ(order, (std::vector<int>{ 5, 6, 4, 3, 2, 1 }));

    // The goalie's count goes from 7 to 30, the position threshold, so remove_if drops it and
    // number 6 leads.
    age(players.front(), 23);  // the goalie's count reaches 30
    players.remove_if(PlayerObject::IsInvalidOp());
    EXPECT_EQ(players.size(), 5u);
    EXPECT_EQ(players.front().unum(), 6);
}

// The world model updates up to 22 players every cycle; none of it may allocate.
TEST_F(PlayerObjectTest, PerCycleUpdatesAllocateNothing)
{
    vorn::PlayerCont players;
    for (int i = 0; i < 22; ++i) {
        players.emplace_back(i < 11 ? vorn::LEFT : vorn::RIGHT,
                             Sighting(Vector2D(i, i % 5), Vector2D(i, 0)).unum(i % 11 + 1));
        useTestType(players.back());
    }
    vorn::PlayerPtrCont by_self;
    // Reserved before counting starts, so the push_back calls below stay within capacity.
    by_self.reserve(players.size());
    vorn::FullstateSensor::PlayerT f;
    f.side_ = vorn::LEFT;
    f.unum_ = 3;
    f.pos_.assign(1.0, 2.0);

    // Counts heap allocations from here to the check at the end.
    vorn_test::AllocationCounter counter;
    for (int cycle = 0; cycle < 3; ++cycle) {
        std::for_each(players.begin(), players.end(), PlayerObject::UpdateOp());
        int i = 0;
        for (PlayerObject& p : players) {
            // Each player moves 0.3 m per cycle and is seen with its own side and number.
            p.updateBySee(p.side(), Sighting(Vector2D(i + 0.3 * cycle, 0), Vector2D(i, 1))
                                        .unum(p.unum()).pointing(10).tackling());
            p.updateByHear(p.side(), p.unum(), false, Vector2D(i, 2), 40.0, 3000.0);
            // Every player is overwritten with the same record, which is enough to run the path
            // but leaves the players alike.
            p.updateByFullstate(f, Vector2D(0, 0), Vector2D(5, 5));
            p.updateSelfBallRelated(Vector2D(0, 0), Vector2D(5, 5));
            p.isKickable(0.0);
            p.kickRate();
            ++i;
        }
        players.remove_if(PlayerObject::IsInvalidOp());
        players.sort(PlayerObject::CountCmp());
        by_self.clear();
        for (PlayerObject& p : players) {
            by_self.push_back(&p);
        }
        // Two sorts over the same pointers: first by distance from self, then by count.
        std::sort(by_self.begin(), by_self.end(), PlayerObject::PtrSelfDistCmp());
        std::sort(by_self.begin(), by_self.end(), PlayerObject::PtrCountCmp());
    }
    EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
