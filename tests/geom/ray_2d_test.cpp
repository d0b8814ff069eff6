/*
 * Checks Ray2D, a ray given by an origin and a direction angle, against Line2D and against other
 * rays. The tests cover direction wrapping, the supporting line extending both ways, the strict
 * angular test inRightDir, and intersections. An intersection is rejected when the crossing lies
 * behind an origin or the paths are parallel. Shared vertical and horizontal lines serve as
 * targets.
 */
#include <vorn/geom/ray_2d.h>

#include "support/expect_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

using vorn::AngleDeg;
using vorn::Line2D;
using vorn::Ray2D;
using vorn::Vector2D;

namespace {

using vorn_test::expect_point;

// Rounding slack of a few sin/cos evaluations.
constexpr double kTol = 1.0e-12;

static_assert(std::is_trivially_copyable_v<Ray2D>);

const Line2D kVerticalX5(1.0, 0.0, -5.0);  // x = 5
const Line2D kHorizontalY0(0.0, 1.0, 0.0);  // y = 0

}  // namespace

TEST(Ray2D, Accessors)
{
    // 400° wraps to 40°. The line runs both ways, so a point 3 units back along 220° also lies on
    // it.
    const Ray2D ray(Vector2D(1, 2), AngleDeg(400));
    EXPECT_EQ(ray.origin(), Vector2D(1, 2));
    EXPECT_DOUBLE_EQ(ray.dir().degree(), 40.0);
    const Line2D line = ray.line();
    EXPECT_NEAR(line.dist(Vector2D(1, 2)), 0.0, kTol);
    EXPECT_NEAR(line.dist(Vector2D(1, 2) + Vector2D::polar2vector(3.0, AngleDeg(220))), 0.0,
                1e-12);
}

TEST(Ray2D, InRightDirIsStrictlyBelowThreshold)
{
    struct Case {
        double dir;
        Vector2D point;
        double thr;
        bool result;
    };
    // inRightDir compares the angle from the origin to the point against dir. Across ±180, (-1,
    // -0.05) lies at about -177.1°, 7.9° from 175° once the difference is wrapped.
    const Case cases[] = {
        {0, Vector2D(10, 1), 10.0, true},      // 5.7 degrees off
        {0, Vector2D(10, 2), 10.0, false},     // 11.3 degrees off
        {0, Vector2D(-10, 0), 10.0, false},    // behind
        {80, Vector2D(0, 1), 10.0, false},     // exactly 10 degrees off: strict
        {80, Vector2D(0, 1), 10.0001, true},
        {175, Vector2D(-1, -0.05), 10.0, true},  // across +-180
        {-175, Vector2D(-1, 0.05), 10.0, true},
        {5, Vector2D(0, 0), 10.0, true},       // the origin has direction 0
        {90, Vector2D(0, 0), 10.0, false},
    };
    for (const Case& c : cases) {
        const Ray2D ray(Vector2D(0, 0), AngleDeg(c.dir));
        EXPECT_EQ(ray.inRightDir(c.point, c.thr), c.result)
            << "dir " << c.dir << " point " << c.point << " thr " << c.thr;
    }
}

TEST(Ray2D, IntersectionWithLine)
{
    expect_point(Ray2D(Vector2D(0, 0), AngleDeg(0)).intersection(kVerticalX5),
                 Vector2D(5, 0), kTol);
    // From (0, 3) at 45°, y rises by 5 over the 5 units to x = 5, giving (5, 8).
    expect_point(Ray2D(Vector2D(0, 3), AngleDeg(45)).intersection(kVerticalX5),
                 Vector2D(5, 8), kTol);

    // behind the origin
    EXPECT_FALSE(Ray2D(Vector2D(0, 0), AngleDeg(180)).intersection(kVerticalX5).isValid());
    // Heading -135° moves to smaller x, so x = 5 could only be reached going backwards.
    EXPECT_FALSE(Ray2D(Vector2D(0, 3), AngleDeg(-135)).intersection(kVerticalX5).isValid());
    // parallel
    EXPECT_FALSE(Ray2D(Vector2D(5, 0), AngleDeg(90)).intersection(kVerticalX5).isValid());
    // Both the ray lying along x = 5 and this one beside it get no crossing.
    EXPECT_FALSE(Ray2D(Vector2D(0, 0), AngleDeg(90)).intersection(kVerticalX5).isValid());
}

TEST(Ray2D, IntersectionAtOriginLiesOnRay)
{
    // The ray starts on the line: the crossing is its origin, whatever its direction.
    expect_point(Ray2D(Vector2D(5, 0), AngleDeg(90)).intersection(kHorizontalY0),
                 Vector2D(5, 0), kTol);
    // A crossing at distance zero from the origin is accepted even when the direction, such as
    // -60° here, leads away from the line.
    expect_point(Ray2D(Vector2D(5, 0), AngleDeg(-60)).intersection(kHorizontalY0),
                 Vector2D(5, 0), kTol);
    expect_point(Ray2D(Vector2D(5, 2), AngleDeg(150)).intersection(kVerticalX5),
                 Vector2D(5, 2), kTol);

    // two rays from one point
    expect_point(Ray2D(Vector2D(0, 0), AngleDeg(45))
                     .intersection(Ray2D(Vector2D(0, 0), AngleDeg(135))),
                 Vector2D(0, 0), kTol);
}

TEST(Ray2D, IntersectionWithRay)
{
    const Ray2D along_x(Vector2D(0, 0), AngleDeg(0));
    struct Case {
        Ray2D other;
        bool valid;
    };
    // A ray-ray crossing is valid only if the point is ahead of both origins. Each valid case is
    // also checked in reverse order, which must give the same point.
    const Case cases[] = {
        {Ray2D(Vector2D(5, -5), AngleDeg(90)), true},    // meets at (5, 0)
        {Ray2D(Vector2D(5, 5), AngleDeg(90)), false},    // (5, 0) lies behind the other ray
        {Ray2D(Vector2D(5, 5), AngleDeg(-90)), true},
        {Ray2D(Vector2D(-5, -5), AngleDeg(90)), false},  // (-5, 0) lies behind this ray
        {Ray2D(Vector2D(0, 1), AngleDeg(0)), false},     // parallel
    };
    for (const Case& c : cases) {
        const Vector2D p = along_x.intersection(c.other);
        EXPECT_EQ(p.isValid(), c.valid) << c.other.origin() << " " << c.other.dir().degree();
        if (c.valid) {
            expect_point(p, Vector2D(5, 0), kTol);
            expect_point(c.other.intersection(along_x), Vector2D(5, 0), kTol);
        }
    }
}
