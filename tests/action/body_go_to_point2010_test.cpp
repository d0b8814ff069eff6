#include <vorn/action/body_go_to_point2010.h>

#include <vorn/common/server_param.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/circle_2d.h>
#include <vorn/geom/segment_2d.h>
#include <vorn/geom/vector_2d.h>

#include "support/action_test_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vorn::Body_GoToPoint2010;
using vorn::Vector2D;
using vorn_test::SelfState;

// Server settings under which the agent may dash sideways, in 45-degree steps.
const char* const OMNI_DASH = "(min_dash_angle -180) (max_dash_angle 180) (dash_angle_step 45)";

class BodyGoToPoint2010Test : public vorn_test::ActionTestFixture {
protected:
    struct Args {
        Vector2D target;
        double dist_thr = 0.5;
        double max_power = 100.0;
        double dash_speed = -1.0;
        int cycle = 100;
        bool save_recovery = true;
        double dir_thr = 15.0;
    };

    bool run(const Args& a)
    {
        return Body_GoToPoint2010(a.target, a.dist_thr, a.max_power, a.dash_speed, a.cycle,
                                  a.save_recovery, a.dir_thr)
            .execute(&agent());
    }
};

// What one cycle registers: a turn by angle (the body rotation it gives) or a dash of power
// in direction dir relative to the body.
struct Expected {
    enum Kind { TURN, DASH } kind;
    double value;
    double dir;
    bool result;
};

struct Case {
    const char* name;
    const char* server_params;  // "" for the compiled-in defaults
    SelfState self;
    Vector2D target;
    double dist_thr;
    double max_power;
    double dash_speed;
    bool save_recovery;
    double dir_thr;
    Expected expected;
};

SelfState
standing(const double stamina = 8000.0)
{
    SelfState s;
    s.stamina = stamina;
    return s;
}

// The agent drifting forwards at 0.1 m/cycle: its largest turn is 180 / (1 + 5 x 0.1) = 120
// degrees, and it comes to rest 0.1 / 0.6 m ahead.
SelfState
drifting(const double stamina = 8000.0)
{
    SelfState s = standing(stamina);
    s.vel = Vector2D(0.1, 0.0);
    return s;
}

TEST_F(BodyGoToPoint2010Test, RegistersTheCommandOfEachBranch)
{
    using E = Expected;
    // Default type: decay 0.4, dash power rate 0.006, speed max 1.2; stamina_max 4000 and
    // recover_dec_thr 0.3 put the recovery threshold at 1201.
    const std::vector<Case> cases = {
        { "power below 0.1 does nothing", "", standing(), { 10.0, 0.0 }, 0.5, 0.05, -1.0, true,
          15.0, { E::TURN, 0.0, 0.0, false } },
        { "dash speed below 0.001 does nothing", "", standing(), { 10.0, 0.0 }, 0.5, 100.0,
          0.0005, true, 15.0, { E::TURN, 0.0, 0.0, false } },
        { "inside the distance threshold: arrived", "", standing(), { 0.49, 0.0 }, 0.5, 100.0,
          -1.0, true, 15.0, { E::TURN, 0.0, 0.0, false } },
        // 0.5 m ahead: the first speed that stops there is 0.5 x 0.6 = 0.3, power 50.
        { "at exactly the distance threshold: not arrived", "", standing(), { 0.5, 0.0 }, 0.5,
          100.0, -1.0, true, 15.0, { E::DASH, 50.0, 0.0, true } },
        { "far target 45 degrees off: turn", "", standing(), { 10.0, 10.0 }, 0.5, 100.0, -1.0,
          true, 15.0, { E::TURN, 45.0, 0.0, true } },
        { "14 degrees off, within the direction threshold: full dash", "", standing(),
          { 10.0, 2.5 }, 0.5, 100.0, -1.0, true, 15.0, { E::DASH, 100.0, 0.0, true } },
        { "15.6 degrees off, beyond the direction threshold: turn", "", standing(),
          { 10.0, 2.8 }, 0.5, 100.0, -1.0, true, 15.0, { E::TURN, 15.642, 0.0, true } },
        // 2.19 m away with threshold 1: tolerance asin(1 / 2.19) = 27.1 degrees.
        { "near target inside the arrival cone: dash", "", standing(), { 2.0, 0.9 }, 1.0, 100.0,
          -1.0, true, 0.0, { E::DASH, 100.0, 0.0, true } },
        { "near target outside the arrival cone: turn", "", standing(), { 2.0, 1.2 }, 1.0,
          100.0, -1.0, true, 0.0, { E::TURN, 30.964, 0.0, true } },
        { "dash speed caps the first speed", "", standing(), { 10.0, 0.0 }, 0.5, 100.0, 0.3,
          true, 15.0, { E::DASH, 50.0, 0.0, true } },
        { "maximum power caps the dash", "", standing(), { 10.0, 0.0 }, 0.5, 70.0, -1.0, true,
          15.0, { E::DASH, 70.0, 0.0, true } },
        { "save recovery keeps stamina above 1201", "", standing(1250.0), { 10.0, 0.0 }, 0.5,
          100.0, -1.0, true, 15.0, { E::DASH, 49.0, 0.0, true } },
        { "without save recovery the full power", "", standing(1250.0), { 10.0, 0.0 }, 0.5,
          100.0, -1.0, false, 15.0, { E::DASH, 100.0, 0.0, true } },
        // 1.67 m behind the resting point: back mode flips the turn of -178 degrees to 2,
        // inside the tolerance, and the first backward speed 1.0 needs 1.1 - power -100.
        { "close behind with stamina: back dash", "", drifting(), { -1.5, -0.05 }, 0.5, 100.0,
          -1.0, true, 15.0, { E::DASH, -100.0, 0.0, true } },
        { "stamina 1701 allows the back dash", "", drifting(1701.0), { -1.5, -0.05 }, 0.5,
          100.0, -1.0, true, 15.0, { E::DASH, -100.0, 0.0, true } },
        { "stamina 1700 does not: largest turn", "", drifting(1700.0), { -1.5, -0.05 }, 0.5,
          100.0, -1.0, true, 15.0, { E::TURN, -120.0, 0.0, true } },
        { "2 m behind is too far for the back dash", "", drifting(), { -1.9, -0.05 }, 0.5,
          100.0, -1.0, true, 15.0, { E::TURN, -120.0, 0.0, true } },
        { "no backward power: turn", "(min_dash_power 0)", drifting(), { -1.5, -0.05 }, 0.5,
          100.0, -1.0, true, 15.0, { E::TURN, -120.0, 0.0, true } },
        // 0.8 m to the side: three side dashes of power 100 end 0.21 m short, inside the
        // threshold; the 45-degree dash leaves 0.57 m across and is no candidate.
        { "close target to the side: side dash", OMNI_DASH, standing(), { 0.0, 0.8 }, 0.5,
          100.0, -1.0, true, 15.0, { E::DASH, 100.0, 90.0, true } },
        { "close target to the other side", OMNI_DASH, standing(), { 0.0, -0.8 }, 0.5, 100.0,
          -1.0, true, 15.0, { E::DASH, 100.0, -90.0, true } },
        { "side dash not allowed: turn", "", standing(), { 0.0, 0.8 }, 0.5, 100.0, -1.0, true,
          15.0, { E::TURN, 90.0, 0.0, true } },
        { "close target straight ahead: forward dash", OMNI_DASH, standing(), { 0.8, 0.0 }, 0.5,
          100.0, -1.0, true, 15.0, { E::DASH, 80.0, 0.0, true } },
        // 1.6 m is beyond the threshold + 1: too far for side dashes.
        { "target to the side beyond 1.5 m: turn", OMNI_DASH, standing(), { 0.0, 1.6 }, 0.5,
          100.0, -1.0, true, 15.0, { E::TURN, 90.0, 0.0, true } },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vorn::ServerParam::instance().setDefaultParam();
        setServerParams(*c.server_params != '\0' ? c.server_params : "(max_dash_power 100)");
        setSelf(c.self);
        setBall(Vector2D(20.0, 20.0));
        update();

        Args a;
        a.target = c.target;
        a.dist_thr = c.dist_thr;
        a.max_power = c.max_power;
        a.dash_speed = c.dash_speed;
        a.save_recovery = c.save_recovery;
        a.dir_thr = c.dir_thr;
        EXPECT_EQ(c.expected.result, run(a));

        if (c.expected.kind == Expected::TURN) {
            ASSERT_NE(nullptr, turn()) << bodyText();
            EXPECT_NEAR(c.expected.value, turnAngle(), 1e-3);
        } else {
            ASSERT_NE(nullptr, dash()) << bodyText();
            EXPECT_NEAR(c.expected.value, dash()->dashPower(), 1e-3);
            EXPECT_NEAR(c.expected.dir, dash()->dashDir(), 1e-9);
        }
    }
}

TEST_F(BodyGoToPoint2010Test, NegativeMaximumPowerCountsByItsMagnitude)
{
    setSelf(standing());
    update();
    Args a;
    a.target = Vector2D(10.0, 0.0);
    a.max_power = -60.0;
    EXPECT_TRUE(run(a));
    ASSERT_NE(nullptr, dash()) << bodyText();
    EXPECT_NEAR(60.0, dash()->dashPower(), 1e-9);
}

TEST_F(BodyGoToPoint2010Test, BendsThePathAroundOurGoalPost)
{
    // The post at (-52.44, 7.07) with the agent's collision radius 0.3 + 0.06 + 0.2.
    const Vector2D post(-52.44, 14.02 * 0.5 + 0.06);
    const double collision = 0.56;

    struct PostCase {
        const char* name;
        Vector2D pos;
        double body;
        Vector2D target;
        int side;  // the detour at +90 or -90 degrees from the post direction; 0: none
    };
    // The side follows the body: +90 when the body lies left of the post direction.
    const std::vector<PostCase> cases = {
        { "along the goal line past the post", { -52.0, 8.5 }, 0.0, { -52.0, 5.0 }, +1 },
        { "the same facing away", { -52.0, 8.5 }, 180.0, { -52.0, 5.0 }, -1 },
        { "passing 0.94 m from the post: clear", { -51.5, 8.5 }, 0.0, { -51.5, 5.0 }, 0 },
        { "far from the post", { -40.0, 8.5 }, 0.0, { -40.0, 5.0 }, 0 },
    };

    for (const PostCase& c : cases) {
        SCOPED_TRACE(c.name);
        SelfState s = standing();
        s.pos = c.pos;
        s.body = c.body;
        setSelf(s);
        update();

        Args a;
        a.target = c.target;
        EXPECT_TRUE(run(a));
        ASSERT_NE(nullptr, turn()) << bodyText();
        const vorn::AngleDeg heading = c.body + turnAngle();
        const vorn::AngleDeg straight = (c.target - c.pos).th();
        if (c.side == 0) {
            EXPECT_NEAR(0.0, (heading - straight).abs(), 1e-3);
            continue;
        }
        // The new heading leaves the post clear on the side away from the goal mouth...
        EXPECT_GT((heading - straight).abs(), 1.0);
        const Vector2D ahead = c.pos + Vector2D::polar2vector(3.0, heading);
        EXPECT_EQ(0, vorn::Circle2D(post, collision)
                         .intersection(vorn::Segment2D(c.pos, ahead), nullptr, nullptr));
        // ...towards the point 0.66 m from the post at right angles to the approach.
        const vorn::AngleDeg post_angle = (post - c.pos).th();
        const Vector2D detour = post + Vector2D::polar2vector(0.66, post_angle + 90.0 * c.side);
        EXPECT_NEAR(0.0, (heading - (detour - c.pos).th()).abs(), 1e-3);
    }
}

}  // namespace
