/*
 * Pins down the behaviour of Vector2D with literal inputs and hand-worked results. It covers
 * construction and chained modifiers, the invalid sentinel, lengths, directions and polar forms,
 * arithmetic with its guard against tiny divisors, rotation, products, exact and weak equality,
 * stream output, x-then-y ordering and the IsWithin region predicate. kTol is used only where sine
 * and cosine round. Compile-time checks make sure the invalid constant exists as a constant
 * expression and that the type stays trivially copyable and destructible.
 */
#include <vorn/geom/vector_2d.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <set>
#include <sstream>
#include <type_traits>
#include <vector>

using vorn::AngleDeg;
using vorn::Vector2D;

namespace {

// Rounding slack of a few sin/cos evaluations.
constexpr double kTol = 1.0e-12;

// The invalid vector must be a constant, usable before any dynamic initialisation runs.
constexpr Vector2D kInvalidAtCompileTime = Vector2D::INVALIDATED;
// These asserts fail the build, not a test, if the sentinel's values or the type's trivial copy
// and destruction change.
static_assert(kInvalidAtCompileTime.x == std::numeric_limits<double>::max());
static_assert(kInvalidAtCompileTime.y == Vector2D::ERROR_VALUE);
static_assert(Vector2D::ERROR_VALUE == 1.7976931348623157e308);
static_assert(std::is_trivially_copyable_v<Vector2D>);
static_assert(std::is_trivially_destructible_v<Vector2D>);

// Formats through operator<< with the stream's default settings.
std::string text(const Vector2D& v)
{
    std::ostringstream os;
    os << v;
    return os.str();
}

}  // namespace

TEST(Vector2D, ConstructionAndAssignment)
{
    const Vector2D zero;
    EXPECT_EQ(zero.x, 0.0);
    EXPECT_EQ(zero.y, 0.0);

    Vector2D v(1.5, -2.0);
    EXPECT_EQ(v.x, 1.5);
    EXPECT_EQ(v.y, -2.0);

    // Each modifier returns the vector itself, so the chain works on one object: (3,4) + (1,-1) =
    // (4,3), which scaled by 2 gives (8,6).
    v.assign(3.0, 4.0).add(1.0, -1.0).scale(2.0);  // modifiers chain
    EXPECT_EQ(v, Vector2D(8.0, 6.0));
}

// A vector is invalid only when a coordinate equals ERROR_VALUE exactly. A NaN, or the next double
// below ERROR_VALUE, still counts as valid.
TEST(Vector2D, ValidityIsExactComparisonWithErrorValue)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(Vector2D::INVALIDATED.isValid());
    EXPECT_FALSE(Vector2D(Vector2D::ERROR_VALUE, 0.0).isValid());
    EXPECT_FALSE(Vector2D(0.0, Vector2D::ERROR_VALUE).isValid());
    EXPECT_TRUE(Vector2D(1.0, 2.0).isValid());
    EXPECT_TRUE(Vector2D(nan, 0.0).isValid());
    EXPECT_TRUE(Vector2D(std::nextafter(Vector2D::ERROR_VALUE, 0.0), 0.0).isValid());

    Vector2D v(1.0, 2.0);
    v.invalidate();
    EXPECT_FALSE(v.isValid());
    EXPECT_EQ(v, Vector2D::INVALIDATED);
}

TEST(Vector2D, LengthAndDistance)
{
    const Vector2D v(3.0, -4.0);
    EXPECT_DOUBLE_EQ(v.r2(), 25.0);
    EXPECT_DOUBLE_EQ(v.r(), 5.0);
    EXPECT_DOUBLE_EQ(v.absX(), 3.0);
    EXPECT_DOUBLE_EQ(v.absY(), 4.0);
    EXPECT_DOUBLE_EQ(Vector2D(1.0, 1.0).dist2(Vector2D(4.0, 5.0)), 25.0);
    EXPECT_DOUBLE_EQ(Vector2D(1.0, 1.0).dist(Vector2D(4.0, 5.0)), 5.0);
}

// th() of the zero vector is 0 degrees rather than an error. The negative x axis gives 180, and
// vectors below the x axis give negative angles, e.g. (-1,-1) gives -135.
TEST(Vector2D, DirectionOfZeroVectorIsZero)
{
    struct Case {
        double x;
        double y;
        double deg;
    };
    const Case cases[] = {
        {0, 0, 0},      {0, -1, -90},  {-1, 0, 180}, {1, 1, 45},
        {-1, -1, -135}, {0, 2, 90},    {5, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector2D(c.x, c.y).th().degree(), c.deg, kTol) << c.x << ", " << c.y;
    }
}

TEST(Vector2D, PolarForms)
{
    const double sqrt3 = std::sqrt(3.0);
    const Vector2D a = Vector2D::polar2vector(2.0, AngleDeg(60));
    EXPECT_NEAR(a.x, 1.0, kTol);
    EXPECT_NEAR(a.y, sqrt3, kTol);

    // Degrees past a full turn wrap around: 420 gives the same point as 60, which is (1, sqrt 3)
    // at length 2.
    const Vector2D b = Vector2D::from_polar(2.0, 420.0);  // 420 degrees is 60
    EXPECT_NEAR(b.x, 1.0, kTol);
    EXPECT_NEAR(b.y, sqrt3, kTol);

    Vector2D c(7.0, 7.0);
    // setPolar overwrites both coordinates, and the old (7,7) plays no part.
    c.setPolar(2.0, AngleDeg(-90));
    EXPECT_NEAR(c.x, 0.0, kTol);
    EXPECT_NEAR(c.y, -2.0, kTol);
}

TEST(Vector2D, ComponentOperators)
{
    const Vector2D a(1.0, 2.0);
    const Vector2D b(3.0, -5.0);
    EXPECT_EQ(a + b, Vector2D(4.0, -3.0));
    EXPECT_EQ(a - b, Vector2D(-2.0, 7.0));
    EXPECT_EQ(-a, Vector2D(-1.0, -2.0));
    EXPECT_EQ(a * 3.0, Vector2D(3.0, 6.0));
    EXPECT_EQ(b / 2.0, Vector2D(1.5, -2.5));

    Vector2D v(a);
    v += b;
    EXPECT_EQ(v, Vector2D(4.0, -3.0));
    v -= a;
    EXPECT_EQ(v, b);
    v *= -2.0;
    EXPECT_EQ(v, Vector2D(-6.0, 10.0));
    v /= 4.0;
    EXPECT_EQ(v, Vector2D(-1.5, 2.5));

    EXPECT_TRUE(a == Vector2D(1.0, 2.0));
    EXPECT_FALSE(a != Vector2D(1.0, 2.0));
    EXPECT_TRUE(a != Vector2D(1.0, 2.0000001));
}

// A divisor changes the vector only when its size exceeds a tolerance that lies between 1e-6,
// which leaves the vector unchanged, and 2e-6, which divides it. Zero and negative divisors follow
// the same rule, so the result never goes infinite. Example: 1 / 2e-6 = 500000.
TEST(Vector2D, DivisionByTinyNumberLeavesVectorUnchanged)
{
    struct Case {
        double d;
        Vector2D out;
    };
    const Case cases[] = {
        {1.0e-6, Vector2D(1.0, 1.0)},   // not above the tolerance
        {-1.0e-6, Vector2D(1.0, 1.0)},
        {0.0, Vector2D(1.0, 1.0)},
        {5.0e-7, Vector2D(1.0, 1.0)},
        {2.0e-6, Vector2D(500000.0, 500000.0)},
        {-2.0e-6, Vector2D(-500000.0, -500000.0)},
    };
    for (const Case& c : cases) {
        const Vector2D quotient = Vector2D(1.0, 1.0) / c.d;
        EXPECT_DOUBLE_EQ(quotient.x, c.out.x) << "d " << c.d;
        EXPECT_DOUBLE_EQ(quotient.y, c.out.y) << "d " << c.d;
        Vector2D v(1.0, 1.0);
        // The compound /= follows the same rule as /.
        v /= c.d;
        EXPECT_DOUBLE_EQ(v.x, c.out.x) << "d " << c.d;
        EXPECT_DOUBLE_EQ(v.y, c.out.y) << "d " << c.d;
        EXPECT_TRUE(std::isfinite(v.x));
    }
}

// setLength scales along the current direction: (3,4) has length 5 and becomes (6,8) at length 10.
// A vector of length 1e-7, or the zero vector, is left as it is.
TEST(Vector2D, SetLengthLeavesTinyVectorUnchanged)
{
    Vector2D v(3.0, 4.0);
    v.setLength(10.0);
    EXPECT_DOUBLE_EQ(v.x, 6.0);
    EXPECT_DOUBLE_EQ(v.y, 8.0);

    Vector2D tiny(1.0e-7, 0.0);
    tiny.setLength(10.0);
    EXPECT_EQ(tiny, Vector2D(1.0e-7, 0.0));

    Vector2D zero;
    zero.setLength(3.0);
    EXPECT_EQ(zero, Vector2D(0.0, 0.0));

    const Vector2D w(0.0, -2.0);
    // setLengthVector returns a new vector and leaves w unchanged.
    const Vector2D longer = w.setLengthVector(5.0);
    EXPECT_EQ(w, Vector2D(0.0, -2.0));
    EXPECT_DOUBLE_EQ(longer.y, -5.0);
    EXPECT_DOUBLE_EQ(longer.x, 0.0);
    EXPECT_EQ(Vector2D(1.0e-7, 1.0e-7).setLengthVector(1.0), Vector2D(1.0e-7, 1.0e-7));
}

TEST(Vector2D, Rotation)
{
    Vector2D v(1.0, 0.0);
    // The double overload takes degrees just as AngleDeg does. rotate changes the vector in place,
    // while rotatedVector returns a rotated copy.
    v.rotate(90.0);
    EXPECT_NEAR(v.x, 0.0, kTol);  // cos 90 degrees in floating point, not 0
    EXPECT_DOUBLE_EQ(v.y, 1.0);

    Vector2D w(0.0, 1.0);
    w.rotate(AngleDeg(-90));
    EXPECT_NEAR(w.x, 1.0, kTol);
    EXPECT_NEAR(w.y, 0.0, kTol);

    const Vector2D u(1.0, 2.0);
    const Vector2D half = u.rotatedVector(180.0);
    EXPECT_NEAR(half.x, -1.0, kTol);
    EXPECT_NEAR(half.y, -2.0, kTol);
    EXPECT_EQ(u, Vector2D(1.0, 2.0));

    const Vector2D r = Vector2D(2.0, 0.0).rotatedVector(AngleDeg(30));
    EXPECT_NEAR(r.x, std::sqrt(3.0), kTol);
    EXPECT_NEAR(r.y, 1.0, kTol);
}

TEST(Vector2D, Products)
{
    // The inner product is 1*3 + 2*4 = 11; the outer product is the z part of the cross product,
    // 1*4 - 2*3 = -2.
    EXPECT_DOUBLE_EQ(Vector2D(1.0, 2.0).innerProduct(Vector2D(3.0, 4.0)), 11.0);
    EXPECT_DOUBLE_EQ(Vector2D(1.0, 2.0).outerProduct(Vector2D(3.0, 4.0)), -2.0);
    // positive when the other vector lies at a positive turn
    EXPECT_DOUBLE_EQ(Vector2D(1.0, 0.0).outerProduct(Vector2D(0.0, 1.0)), 1.0);
    EXPECT_DOUBLE_EQ(Vector2D(0.0, 1.0).outerProduct(Vector2D(1.0, 0.0)), -1.0);
    EXPECT_DOUBLE_EQ(Vector2D(2.0, 2.0).outerProduct(Vector2D(4.0, 4.0)), 0.0);
}

TEST(Vector2D, ExactAndWeakEquality)
{
    // equals is exact. equalsWeakly allows a small difference per coordinate: 5e-7 passes, and
    // 2e-6 fails on either axis.
    const Vector2D a(1.0, 1.0);
    const Vector2D near(1.0 + 5.0e-7, 1.0 - 5.0e-7);
    EXPECT_TRUE(a.equals(a));
    EXPECT_FALSE(a.equals(near));
    EXPECT_TRUE(a.equalsWeakly(near));
    EXPECT_FALSE(a.equalsWeakly(Vector2D(1.0 + 2.0e-6, 1.0)));
    EXPECT_FALSE(a.equalsWeakly(Vector2D(1.0, 1.0 - 2.0e-6)));
}

TEST(Vector2D, PrintsInStreamFormat)
{
    EXPECT_EQ(text(Vector2D(1.5, -2.0)), "(1.5, -2)");
    EXPECT_EQ(text(Vector2D()), "(0, 0)");

    // operator<< honours the stream's own format flags, so fixed with precision 2 prints two
    // decimals, and it returns the stream for chaining.
    std::ostringstream os;
    os << std::fixed << std::setprecision(2) << Vector2D(1.5, -2.0) << '!';
    EXPECT_EQ(os.str(), "(1.50, -2.00)!");

    std::ostringstream direct;
    // print writes the same form and returns the stream it was given.
    Vector2D(0.25, 3.0).print(direct) << ';';
    EXPECT_EQ(direct.str(), "(0.25, 3);");
}

TEST(Vector2D, XYCmpOrdersByXThenY)
{
    struct Case {
        Vector2D a;
        Vector2D b;
        bool before;
    };
    const Case cases[] = {
        {Vector2D(1, 5), Vector2D(2, 0), true},
        {Vector2D(2, 0), Vector2D(1, 5), false},
        {Vector2D(1, 1), Vector2D(1, 2), true},
        {Vector2D(1, 2), Vector2D(1, 1), false},
        {Vector2D(1, 1), Vector2D(1, 1), false},
    };
    // XYCmp is a strict ordering: equal points compare false both ways, so the set keeps one copy
    // of the repeated (2,1).
    const Vector2D::XYCmp cmp;
    for (const Case& c : cases) {
        EXPECT_EQ(cmp(c.a, c.b), c.before) << c.a << " < " << c.b;
    }

    const std::set<Vector2D, Vector2D::XYCmp> points = {
        Vector2D(2, 1), Vector2D(0, 3), Vector2D(2, 1), Vector2D(0, -1), Vector2D(2, 0)};
    const std::vector<Vector2D> ordered(points.begin(), points.end());
    const std::vector<Vector2D> expected = {Vector2D(0, -1), Vector2D(0, 3), Vector2D(2, 0),
                                            Vector2D(2, 1)};
    EXPECT_EQ(ordered, expected);
}

namespace {

// An area accepting the points with x at least M_min_x.
struct HalfPlane {
    double M_min_x;
    bool contains(const Vector2D& p) const { return p.x >= M_min_x; }
};

}  // namespace

TEST(Vector2D, IsWithinKeepsItsOwnRegion)
{
    HalfPlane region{1.0};
    const Vector2D::IsWithin<HalfPlane> within(region);
    region.M_min_x = 100.0;  // the predicate holds a copy

    // The change to region after construction must not reach within: (1,0) passes against the
    // limit of 1 that within was built with.
    EXPECT_TRUE(within(Vector2D(1.0, 0.0)));
    EXPECT_FALSE(within(Vector2D(0.5, 0.0)));

    // drop the points outside the region, as the world model does
    std::vector<Vector2D> points = {Vector2D(0, 0), Vector2D(2, 0), Vector2D(-3, 1),
                                    Vector2D(5, 5)};
    // The lambda negates the predicate because remove_if drops the points it matches.
    points.erase(std::remove_if(points.begin(), points.end(),
                                [&within](const Vector2D& p) { return !within(p); }),
                 points.end());
    const std::vector<Vector2D> expected = {Vector2D(2, 0), Vector2D(5, 5)};
    EXPECT_EQ(points, expected);
}
