/*
 * Tests for Segment2D: its ends, length and carrying line, and the containment and on-segment
 * checks with their tolerances. They also cover projection onto the segment, which gives
 * INVALIDATED beyond the ends, clamping to the nearest point, distances to points and to other
 * segments, and crossings with lines and segments with or without end points. Most cases use the
 * shared segment kAxis10 from (0,0) to (10,0), so expected feet and distances can be read straight
 * from x and y. expect_point compares points within a tolerance.
 */
#include <vorn/geom/segment_2d.h>

#include "support/expect_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

using vorn::Line2D;
using vorn::Segment2D;
using vorn::Vector2D;

namespace {

using vorn_test::expect_point;

// Rounding slack of a few arithmetic steps.
constexpr double kTol = 1.0e-12;

// Segments are copied by value into the case tables, and this assertion keeps that a plain
// memberwise copy.
static_assert(std::is_trivially_copyable_v<Segment2D>);

const Segment2D kAxis10(Vector2D(0, 0), Vector2D(10, 0));

}  // namespace

TEST(Segment2D, EndsLengthAndLine)
{
    // The line through (0,0) and (3,4) also passes (6,8). (4,-3) is perpendicular to the direction
    // (3,4), so its distance equals its own length, 5.
    const Segment2D s(Vector2D(0, 0), Vector2D(3, 4));
    EXPECT_EQ(s.origin(), Vector2D(0, 0));
    EXPECT_EQ(s.terminal(), Vector2D(3, 4));
    EXPECT_DOUBLE_EQ(s.length(), 5.0);
    EXPECT_NEAR(s.line().dist(Vector2D(6, 8)), 0.0, kTol);
    EXPECT_NEAR(s.line().dist(Vector2D(4, -3)), 5.0, kTol);
}

TEST(Segment2D, ContainsIsBoundingBoxTestWithTolerance)
{
    const Segment2D diagonal(Vector2D(0, 0), Vector2D(10, 10));
    struct Case {
        Segment2D segment;
        Vector2D p;
        bool inside;
    };
    // On the diagonal, any point inside the 10 by 10 box counts, even (10,0), which is off the
    // segment. On kAxis10 the box has zero height, so only the tolerance decides; the trailing
    // comments give the quantity compared against 1e-9 in each case.
    const Case cases[] = {
        {diagonal, Vector2D(2, 8), true},  // off the line but in the box
        {diagonal, Vector2D(5, 5), true},
        {diagonal, Vector2D(10, 0), true},
        {diagonal, Vector2D(11, 5), false},
        {diagonal, Vector2D(5, -1), false},
        {kAxis10, Vector2D(5, 1e-5), true},   // 1e-10 <= 1e-9
        {kAxis10, Vector2D(5, 1e-4), false},  // 1e-8 > 1e-9
        {kAxis10, Vector2D(10 + 5e-11, 0), true},  // 10 * 5e-11 <= 1e-9
        {kAxis10, Vector2D(10 + 2e-10, 0), false},  // 10 * 2e-10 > 1e-9
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.segment.contains(c.p), c.inside) << c.p;
    }
}

TEST(Segment2D, PointsOnTheSegment)
{
    const Segment2D diagonal(Vector2D(0, 0), Vector2D(10, 10));
    const Segment2D vertical(Vector2D(1, 4), Vector2D(1, 0));
    struct Case {
        Segment2D segment;
        Vector2D p;
        bool on_line_check;  // checkIntersectsOnLine
        bool on;             // onSegment
    };
    // checkIntersectsOnLine checks only the coordinate range: x, or y when both ends share x. So
    // (2,8) and (7,2) pass it although they are off the line. onSegment also requires the point to
    // lie on the line. Both ends count as on the segment.
    const Case cases[] = {
        {diagonal, Vector2D(5, 5), true, true},
        {diagonal, Vector2D(10, 10), true, true},  // ends included
        {diagonal, Vector2D(0, 0), true, true},
        {diagonal, Vector2D(11, 11), false, false},
        {diagonal, Vector2D(2, 8), true, false},   // in x range but off the line
        {vertical, Vector2D(1, 2), true, true},    // equal x: the y range decides
        {vertical, Vector2D(1, 5), false, false},
        {vertical, Vector2D(7, 2), true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.segment.checkIntersectsOnLine(c.p), c.on_line_check) << c.p;
        EXPECT_EQ(c.segment.onSegment(c.p), c.on) << c.p;
    }
}

TEST(Segment2D, Projection)
{
    struct Case {
        Vector2D p;
        Vector2D foot;  // INVALIDATED when beyond the ends
    };
    // A foot up to 5e-7 past either end is still returned, but 2e-6 past the end is rejected.
    // (0,7) drops exactly onto the origin end.
    const Case cases[] = {
        {Vector2D(5, 3), Vector2D(5, 0)},
        {Vector2D(10.0000005, 1), Vector2D(10.0000005, 0)},  // within the end tolerance
        {Vector2D(-0.0000005, -2), Vector2D(-0.0000005, 0)},
        {Vector2D(0, 7), Vector2D(0, 0)},
        {Vector2D(11, 1), Vector2D::INVALIDATED},
        {Vector2D(10.000002, 1), Vector2D::INVALIDATED},
        {Vector2D(-0.1, 0), Vector2D::INVALIDATED},
    };
    for (const Case& c : cases) {
        const Vector2D foot = kAxis10.projection(c.p);
        if (c.foot.isValid()) {
            expect_point(foot, c.foot, kTol);
        } else {
            EXPECT_FALSE(foot.isValid()) << c.p << " -> " << foot;
        }
    }

    // a slanted segment
    expect_point(Segment2D(Vector2D(0, 0), Vector2D(4, 4)).projection(Vector2D(0, 4)),
                 Vector2D(2, 2), kTol);
}

TEST(Segment2D, OnSegmentWeakly)
{
    // The tolerance works both across the line and past the ends: 5e-7 is accepted and 2e-6 is
    // rejected. (11,0) lies on the line but beyond the end.
    EXPECT_TRUE(kAxis10.onSegmentWeakly(Vector2D(5, 5e-7)));
    EXPECT_FALSE(kAxis10.onSegmentWeakly(Vector2D(5, 2e-6)));
    EXPECT_TRUE(kAxis10.onSegmentWeakly(Vector2D(10.0000005, 0)));
    EXPECT_FALSE(kAxis10.onSegmentWeakly(Vector2D(11, 0)));  // on the line, beyond the end
    EXPECT_TRUE(kAxis10.onSegmentWeakly(Vector2D(0, 0)));
}

TEST(Segment2D, NearestPoint)
{
    struct Case {
        Vector2D p;
        Vector2D nearest;
    };
    // The perpendicular foot is used while it falls on the segment. Otherwise the nearer end is
    // used: (11,1) goes to (10,0) and (-3,4) goes to (0,0).
    const Case cases[] = {
        {Vector2D(11, 1), Vector2D(10, 0)},
        {Vector2D(-3, 4), Vector2D(0, 0)},
        {Vector2D(4, -2), Vector2D(4, 0)},
        {Vector2D(10, 5), Vector2D(10, 0)},
    };
    for (const Case& c : cases) {
        expect_point(kAxis10.nearestPoint(c.p), c.nearest, kTol);
    }
    expect_point(Segment2D(Vector2D(0, 0), Vector2D(4, 4)).nearestPoint(Vector2D(0, 4)),
                 Vector2D(2, 2), kTol);
}

TEST(Segment2D, NearestPointOnVeryShortSegment)
{
    // squared length 2.5e-7: the foot still divides by it
    const Segment2D tiny(Vector2D(0, 0), Vector2D(0.0005, 0));
    // The 1e-15 tolerance shows that a squared length of 2.5e-7 is not treated as zero; the exact
    // midpoint foot comes back.
    const Vector2D nearest = tiny.nearestPoint(Vector2D(0.00025, 1));
    EXPECT_NEAR(nearest.x, 0.00025, 1e-15);
    EXPECT_NEAR(nearest.y, 0.0, 1e-15);
}

TEST(Segment2D, SinglePointSegment)
{
    // With both ends equal, projection and nearestPoint return that point, and dist is the plain
    // distance: (6,7) - (3,3) = (3,4), giving 5.
    const Segment2D point(Vector2D(3, 3), Vector2D(3, 3));
    EXPECT_EQ(point.projection(Vector2D(7, 9)), Vector2D(3, 3));
    EXPECT_EQ(point.nearestPoint(Vector2D(7, 9)), Vector2D(3, 3));
    EXPECT_DOUBLE_EQ(point.dist(Vector2D(6, 7)), 5.0);
    EXPECT_DOUBLE_EQ(point.length(), 0.0);
    // its line is degenerate, so no crossing point can be computed
    EXPECT_FALSE(point.intersection(Line2D(1.0, 0.0, -3.0)).isValid());
}

TEST(Segment2D, DistanceFromPoint)
{
    struct Case {
        Vector2D p;
        double dist;
    };
    // Each distance is to the nearest point found above: (11,1) to end (10,0) is sqrt 2, (-3,4) to
    // the origin is 5, and (5,-3) to its foot is 3.
    const Case cases[] = {
        {Vector2D(11, 1), std::sqrt(2.0)},
        {Vector2D(5, -3), 3.0},
        {Vector2D(-3, 4), 5.0},
        {Vector2D(7, 0), 0.0},
        {Vector2D(0, 2), 2.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(kAxis10.dist(c.p), c.dist, kTol) << c.p;
    }
    EXPECT_NEAR(Segment2D(Vector2D(0, 0), Vector2D(4, 4)).dist(Vector2D(0, 4)),
                std::sqrt(8.0), kTol);
}

TEST(Segment2D, FarthestDistance)
{
    // The result is the larger of the distances to the two ends: from (1,0) that is 9, to (10,0).
    // From (13,4) it is to the origin, sqrt(13² + 4²) = sqrt 185.
    EXPECT_DOUBLE_EQ(kAxis10.farthestDist(Vector2D(5, 0)), 5.0);
    EXPECT_DOUBLE_EQ(kAxis10.farthestDist(Vector2D(1, 0)), 9.0);
    EXPECT_DOUBLE_EQ(kAxis10.farthestDist(Vector2D(13, 4)), std::sqrt(185.0));  // to the origin
}

TEST(Segment2D, IntersectionWithLine)
{
    const Segment2D s(Vector2D(0, 0), Vector2D(2, 0));
    struct Case {
        Line2D line;
        Vector2D point;  // INVALIDATED when none
        bool exists;     // existIntersection(line)
    };
    // intersection returns the crossing with the carrying line when it lies on the segment within
    // a tolerance, and INVALIDATED otherwise. existIntersection asks whether the two ends are on
    // opposite sides of the line or on it. At x = 2 + 4e-10 the two disagree: a point is returned
    // although existIntersection is false.
    const Case cases[] = {
        {Line2D(1.0, 0.0, -1.0), Vector2D(1, 0), true},           // x = 1
        {Line2D(1.0, 0.0, -2.0), Vector2D(2, 0), true},           // x = 2 touches the end
        // x = 2 + 4e-10: inside the tolerance of the crossing, but both ends strictly on one side
        {Line2D(1.0, 0.0, -(2.0 + 4e-10)), Vector2D(2.0 + 4e-10, 0), false},
        {Line2D(1.0, 0.0, -3.0), Vector2D::INVALIDATED, false},   // x = 3
        {Line2D(0.0, 1.0, -1.0), Vector2D::INVALIDATED, false},   // y = 1, parallel
        {Line2D(Vector2D(1, 1), Vector2D(0, -1)), Vector2D(0.5, 0), true},  // y = 2x - 1
    };
    for (const Case& c : cases) {
        const Vector2D p = s.intersection(c.line);
        if (c.point.isValid()) {
            expect_point(p, c.point, kTol);
        } else {
            EXPECT_FALSE(p.isValid()) << p;
        }
        EXPECT_EQ(s.existIntersection(c.line), c.exists);
    }
    // the segment lying on the line: every point is common, but there is no single crossing
    EXPECT_TRUE(s.existIntersection(Line2D(0.0, 1.0, 0.0)));
    EXPECT_FALSE(s.intersection(Line2D(0.0, 1.0, 0.0)).isValid());
}

TEST(Segment2D, IntersectionOfSegments)
{
    const Segment2D s(Vector2D(0, 0), Vector2D(2, 0));
    struct Case {
        const char* name;
        Segment2D other;
        Vector2D with_ends;     // allow_end_point true
        Vector2D without_ends;  // allow_end_point false
        bool exists;            // existIntersection
        bool proper;            // existIntersectionExceptEndpoint
    };
    const Vector2D none = Vector2D::INVALIDATED;
    // With allow_end_point false, a crossing that falls on either segment's end is rejected
    // (corner, T, end on inside), and existIntersectionExceptEndpoint is false for the same cases.
    // Overlapping collinear segments meet, but they never yield a single point.
    const Case cases[] = {
        {"cross", Segment2D(Vector2D(1, -1), Vector2D(1, 1)), Vector2D(1, 0), Vector2D(1, 0), true,
         true},
        {"corner", Segment2D(Vector2D(2, 0), Vector2D(2, 2)), Vector2D(2, 0), none, true, false},
        {"T", Segment2D(Vector2D(1, 0), Vector2D(1, 2)), Vector2D(1, 0), none, true, false},
        {"end on inside", Segment2D(Vector2D(2, -1), Vector2D(2, 1)), Vector2D(2, 0), none, true,
         false},
        {"overlap", Segment2D(Vector2D(1, 0), Vector2D(3, 0)), none, none, true, false},
        {"collinear apart", Segment2D(Vector2D(3, 0), Vector2D(4, 0)), none, none, false, false},
        {"lines cross outside", Segment2D(Vector2D(3, -1), Vector2D(3, 1)), none, none, false,
         false},
        {"parallel", Segment2D(Vector2D(0, 1), Vector2D(2, 1)), none, none, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2D with_ends = s.intersection(c.other, true);
        const Vector2D without_ends = s.intersection(c.other, false);
        if (c.with_ends.isValid()) {
            expect_point(with_ends, c.with_ends, kTol);
        } else {
            EXPECT_FALSE(with_ends.isValid()) << with_ends;
        }
        if (c.without_ends.isValid()) {
            expect_point(without_ends, c.without_ends, kTol);
        } else {
            EXPECT_FALSE(without_ends.isValid()) << without_ends;
        }
        // Each check is also made with the operands swapped, so the answers must not depend on
        // order.
        EXPECT_EQ(s.existIntersection(c.other), c.exists);
        EXPECT_EQ(c.other.existIntersection(s), c.exists);
        EXPECT_EQ(s.existIntersectionExceptEndpoint(c.other), c.proper);
        EXPECT_EQ(c.other.existIntersectionExceptEndpoint(s), c.proper);
    }
}

TEST(Segment2D, ExistIntersectionWithSinglePointSegments)
{
    const Segment2D s(Vector2D(0, 0), Vector2D(2, 0));
    struct Case {
        Segment2D a;
        Segment2D b;
        bool exists;
    };
    // A zero-length segment meets another segment when its point lies on that segment, ends
    // included, and two equal points meet each other. On the line but beyond the end does not
    // count.
    const Case cases[] = {
        {Segment2D(Vector2D(1, 0), Vector2D(1, 0)), s, true},   // a point on the segment
        {s, Segment2D(Vector2D(1, 0), Vector2D(1, 0)), true},
        {s, Segment2D(Vector2D(2, 0), Vector2D(2, 0)), true},   // on an end
        {Segment2D(Vector2D(1, 1), Vector2D(1, 1)), s, false},  // off the line
        {s, Segment2D(Vector2D(3, 0), Vector2D(3, 0)), false},  // on the line, beyond the end
        {Segment2D(Vector2D(4, 4), Vector2D(4, 4)), Segment2D(Vector2D(4, 4), Vector2D(4, 4)),
         true},
        {Segment2D(Vector2D(4, 4), Vector2D(4, 4)), Segment2D(Vector2D(4, 5), Vector2D(4, 5)),
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.existIntersection(c.b), c.exists)
            << c.a.origin() << "-" << c.a.terminal() << " / " << c.b.origin() << "-"
            << c.b.terminal();
    }
}

TEST(Segment2D, DistanceBetweenSegments)
{
    const Segment2D s(Vector2D(0, 0), Vector2D(2, 0));
    struct Case {
        Segment2D other;
        double dist;
    };
    // Meeting segments are 0 apart. In every other case here the smallest gap starts at an end of
    // one segment: (3,1) to (2,0) gives sqrt 2, (1,3) straight down gives 3, and each end of s
    // straight down to y = -4 gives 4.
    const Case cases[] = {
        {Segment2D(Vector2D(1, -1), Vector2D(1, 1)), 0.0},      // crossing
        {Segment2D(Vector2D(2, 0), Vector2D(5, 5)), 0.0},       // touching
        {Segment2D(Vector2D(0, 2), Vector2D(2, 2)), 2.0},       // parallel
        {Segment2D(Vector2D(3, 1), Vector2D(3, 5)), std::sqrt(2.0)},  // end to end
        {Segment2D(Vector2D(1, 3), Vector2D(1, 7)), 3.0},       // end to inside
        {Segment2D(Vector2D(-1, -4), Vector2D(3, -4)), 4.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(s.dist(c.other), c.dist, kTol) << c.other.origin() << "-" << c.other.terminal();
        EXPECT_NEAR(c.other.dist(s), c.dist, kTol) << c.other.origin() << "-" << c.other.terminal();
    }
}
