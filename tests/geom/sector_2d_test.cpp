/*
 * Tests for Sector2D, the part of a ring between radiusMin and radiusMax around a centre, limited
 * to the arc from a start angle to an end angle. The arc runs with increasing angle and wraps past
 * 180. Containment includes both circles and both arc ends, and the centre is taken as direction
 * 0. Area is (R² - r²) π times the arc span over 360. Radii that break the rules are corrected,
 * and the correction messages written to std::cerr are captured with StreamCapture.
 */
#include <vorn/geom/sector_2d.h>

#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using vorn::AngleDeg;
using vorn::Sector2D;
using vorn::Vector2D;
using vorn_test::StreamCapture;

// acos(-1) gives the double nearest to pi, so the area expectations can use a 1e-12 tolerance.
const double PI = std::acos(-1.0);

TEST(Sector2D, StoresItsValues)
{
    // The capture proves that a valid sector prints nothing.
    StreamCapture err(std::cerr);
    const Sector2D s(Vector2D(1, 2), 1, 5, AngleDeg(-45), AngleDeg(45));
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(s.center(), Vector2D(1, 2));
    EXPECT_EQ(s.radiusMin(), 1.0);
    EXPECT_EQ(s.radiusMax(), 5.0);
    EXPECT_EQ(s.angleLeftStart().degree(), -45.0);
    EXPECT_EQ(s.angleRightEnd().degree(), 45.0);
}

// (2,2) is sqrt 8, about 2.83, from the centre, inside [1, 5], and its direction of 45 equals the
// arc end, so it is included. (0,3) has the right radius but direction 90, outside -45..45.
TEST(Sector2D, ContainsIncludesBothCirclesAndBothArcEnds)
{
    const Sector2D s(Vector2D(0, 0), 1, 5, AngleDeg(-45), AngleDeg(45));
    const vorn::Region2D& region = s;
    const struct {
        Vector2D p;
        bool inside;
    } cases[] = {
        {Vector2D(3, 0), true},
        {Vector2D(1, 0), true},   // inner circle
        {Vector2D(5, 0), true},   // outer circle
        {Vector2D(2, 2), true},   // direction 45, the arc's end
        {Vector2D(2, -2), true},  // direction -45, the arc's start
        {Vector2D(0.5, 0), false},
        {Vector2D(6, 0), false},
        {Vector2D(0, 3), false},  // direction 90
        {Vector2D(-3, 0), false},
        {Vector2D(0, 0), false},  // centre, inside the inner circle
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p);
        EXPECT_EQ(s.contains(c.p), c.inside);
        EXPECT_EQ(region.contains(c.p), c.inside);
    }

    // Away from the origin the test is relative to the centre.
    const Sector2D moved(Vector2D(10, 10), 0, 2, AngleDeg(80), AngleDeg(100));
    // (10,11) lies 1 above the centre at direction 90, inside 80..100. (11,10) lies at direction
    // 0. (0,1) is far outside radius 2.
    EXPECT_TRUE(moved.contains(Vector2D(10, 11)));
    EXPECT_FALSE(moved.contains(Vector2D(11, 10)));
    EXPECT_FALSE(moved.contains(Vector2D(0, 1)));
}

TEST(Sector2D, CentreHasDirectionZero)
{
    // The centre's radius 0 passes the inner limit only when radiusMin is 0. Its direction counts
    // as 0, which lies in -45..45 but not in 90..180.
    EXPECT_TRUE(Sector2D(Vector2D(0, 0), 0, 5, AngleDeg(-45), AngleDeg(45)).contains(Vector2D(0, 0)));
    EXPECT_FALSE(Sector2D(Vector2D(0, 0), 0, 5, AngleDeg(90), AngleDeg(180)).contains(Vector2D(0, 0)));
}

TEST(Sector2D, ArcsAcross180AndLongArcs)
{
    const struct {
        const char* name;
        double start, end;
        bool behind, ahead;  // contains (-3, 0) and (3, 0)
        double span;
    } cases[] = {
        {"170 to -170", 170, -170, true, false, 20},
        {"10 to -10", 10, -10, true, false, 340},
        {"-10 to 10", -10, 10, false, true, 20},
        {"-90 to 90", -90, 90, false, true, 180},
        {"90 to -90", 90, -90, true, false, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The span is measured from start to end with increasing angle, modulo 360: 170 to -170
        // spans 20 around 180, while 10 to -10 spans 340. With inner radius 0 and outer radius 4,
        // area = 16 π span / 360.
        const Sector2D s(Vector2D(0, 0), 0, 4, AngleDeg(c.start), AngleDeg(c.end));
        EXPECT_EQ(s.contains(Vector2D(-3, 0)), c.behind);
        EXPECT_EQ(s.contains(Vector2D(3, 0)), c.ahead);
        EXPECT_NEAR(s.area(), 16.0 * PI * c.span / 360.0, 1e-12);
    }
}

TEST(Sector2D, Area)
{
    // (25 pi - pi) * 90 / 360 = 6 pi
    EXPECT_NEAR(Sector2D(Vector2D(0, 0), 1, 5, AngleDeg(-45), AngleDeg(45)).area(), 6.0 * PI, 1e-12);

    // Start equal to end: no area, yet the points on that one direction are inside.
    const Sector2D line(Vector2D(0, 0), 1, 5, AngleDeg(90), AngleDeg(90));
    // A zero span gives zero area, but containment still accepts exactly direction 90; points 0.1
    // to either side are rejected.
    EXPECT_EQ(line.area(), 0.0);
    EXPECT_TRUE(line.contains(Vector2D(0, 3)));
    EXPECT_FALSE(line.contains(Vector2D(0.1, 3)));
    EXPECT_FALSE(line.contains(Vector2D(-0.1, 3)));
}

TEST(Sector2D, RadiusCorrectionsAndTheirMessages)
{
    const std::string ctor_min = "Sector2D::Sector2D() radius must be positive value.\n";
    const std::string ctor_max = "Sector2D::Sector2D(): max radius must be bigger than min radius.\n";
    const std::string assign_min = "Sector2D::assign() radius must be positive value.\n";
    const std::string assign_max = "Sector2D::assign() max radius must be bigger than min radius.\n";

    // A negative inner radius becomes 0 with the min message. An outer radius below the inner one
    // is raised to it with the max message. For -5 and -1, the inner radius becomes 0 first, then
    // -1 < 0 is raised to 0, so both messages appear in that order. Equal radii pass silently. The
    // constructor and assign print different texts.
    const struct {
        const char* name;
        double min_r, max_r;
        double want_min, want_max;
        std::string ctor_text, assign_text;
    } cases[] = {
        {"proper", 1, 3, 1, 3, "", ""},
        {"equal radii", 2, 2, 2, 2, "", ""},
        {"inner above outer", 5, 3, 5, 5, ctor_max, assign_max},
        {"negative inner", -1, 3, 0, 3, ctor_min, assign_min},
        {"both negative", -5, -1, 0, 0, ctor_min + ctor_max, assign_min + assign_max},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            StreamCapture err(std::cerr);
            const Sector2D s(Vector2D(0, 0), c.min_r, c.max_r, AngleDeg(0), AngleDeg(90));
            EXPECT_EQ(err.text(), c.ctor_text);
            EXPECT_EQ(s.radiusMin(), c.want_min);
            EXPECT_EQ(s.radiusMax(), c.want_max);
        }
        {
            // assign starts from a sector with different values, so every field must be
            // overwritten. The capture opens after construction so it holds only assign's output.
            Sector2D s(Vector2D(9, 9), 1, 2, AngleDeg(10), AngleDeg(20));
            StreamCapture err(std::cerr);
            const Sector2D& result =
                s.assign(Vector2D(1, 1), c.min_r, c.max_r, AngleDeg(0), AngleDeg(90));
            // assign returns a reference to the sector itself.
            EXPECT_EQ(&result, &s);
            EXPECT_EQ(err.text(), c.assign_text);
            EXPECT_EQ(s.center(), Vector2D(1, 1));
            EXPECT_EQ(s.radiusMin(), c.want_min);
            EXPECT_EQ(s.radiusMax(), c.want_max);
            EXPECT_EQ(s.angleLeftStart().degree(), 0.0);
            EXPECT_EQ(s.angleRightEnd().degree(), 90.0);
        }
    }
}

}  // namespace
