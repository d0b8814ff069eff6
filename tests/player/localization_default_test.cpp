#include <vorn/player/localization_default.h>

#include <vorn/common/server_param.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/player/internal/resample_random.h>
#include <vorn/player/object_table.h>
#include <vorn/player/visual_sensor.h>

#include "support/fixture_lines.h"
#include "support/server_param_fixture.h"
#include "support/stream_capture.h"
#include "player/see_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vorn::AngleDeg;
using vorn::GameTime;
using vorn::Localization;
using vorn::LocalizationDefault;
using vorn::ServerParam;
using vorn::Vector2D;
using vorn::VisualSensor;

constexpr double PROTOCOL = 15.0;
constexpr double VALUE_TOL = 1.0e-6;
// Distance-table values are given to six decimals.
constexpr double TABLE_TOL = 2.0e-6;
// The candidates are grid samples of the allowed region, so the true position may lie up to
// about one grid step outside their bounding box.
constexpr double GRID_SLACK = 0.1;

VisualSensor parse_see(const std::string& msg, const long cycle = 1)
{
    VisualSensor see;
    see.parse(msg.c_str(), "vorn", PROTOCOL, GameTime(cycle, 0));
    return see;
}

double angle_diff(const double a, const double b)
{
    return std::fabs(AngleDeg::normalize_angle(a - b));
}

class LocalizationTest : public vorn_test::ServerParamFixture {};

// ---------------------------------------------------------------------------------------
// Random draws of the resampling

TEST(LocalizationRandomTest, IndexDivisorFollowsTheSmallIntegerRule)
{
    // Divisors worked out from r = 2^31, g = 2: n divides r -> g = r / n; otherwise halve r
    // and double g while (r / n) / 32 >= n.
    struct Row {
        int n;
        std::uint32_t divisor;
    };
    const Row rows[] = {
        { 2, 1u << 30 },  // 2^31 / 2
        { 4, 1u << 29 },  // 2^31 / 4
        { 32, 1u << 26 },
        { 3, 1u << 24 },   // r stops at 256: 256 / 3 / 32 = 2 < 3
        { 7, 1u << 22 },   // r stops at 1024
        { 48, 1u << 16 },  // r stops at 65536: 1365 / 32 = 42 < 48
        { 49, 1u << 16 },  // r stops at 65536: 1337 / 32 = 41 < 49
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.n);
        EXPECT_EQ(vorn::localization_internal::index_divisor(r.n), r.divisor);
        std::mt19937 gen(vorn::localization_internal::RESAMPLE_SEED);
        std::mt19937 raw(vorn::localization_internal::RESAMPLE_SEED);
        for (int i = 0; i < 200; ++i) {
            const std::uint32_t x = raw();
            const int index = vorn::localization_internal::draw_index(gen, r.n);
            ASSERT_EQ(index, static_cast<int>((x / r.divisor) % r.n)) << i;
        }
    }
}

TEST(LocalizationRandomTest, JitterIsTheScaledRawOutput)
{
    std::mt19937 gen(vorn::localization_internal::RESAMPLE_SEED);
    std::mt19937 raw(vorn::localization_internal::RESAMPLE_SEED);
    double lowest = 1.0;
    double highest = -1.0;
    for (int i = 0; i < 2000; ++i) {
        const double x = raw();
        const double jitter = vorn::localization_internal::draw_jitter(gen);
        ASSERT_DOUBLE_EQ(jitter, 0.02 * (x / 4294967296.0) - 0.01) << i;
        lowest = std::min(lowest, jitter);
        highest = std::max(highest, jitter);
    }
    EXPECT_GE(lowest, -0.01);
    EXPECT_LT(highest, 0.01);
    EXPECT_LT(lowest, -0.009);  // the draws spread over the whole range
    EXPECT_GT(highest, 0.009);
}

TEST(LocalizationRandomTest, SharedGeneratorStartsFromTheSeed)
{
    // Other tests may have drawn from the shared generator already, so its state must be
    // somewhere on the stream of MT19937 seeded with 49827140: walk that stream until the
    // states agree (the whole suite draws far fewer numbers than the bound).
    const std::mt19937& shared = vorn::localization_internal::resample_generator();
    std::mt19937 seeded(49827140u);
    long drawn = 0;
    while (!(seeded == shared) && drawn < 5000000) {
        seeded.discard(1);
        ++drawn;
    }
    EXPECT_TRUE(seeded == shared) << "no state within " << drawn << " draws of the seed";
}

// ---------------------------------------------------------------------------------------
// Face direction

TEST_F(LocalizationTest, FaceFromLines)
{
    struct Row {
        const char* objects;
        double face;
    };
    const Row rows[] = {
        { " ((l r) 20 30)", 60.0 },
        { " ((l r) 20 -30)", -60.0 },
        { " ((l l) 20 0)", -90.0 },    // 180 - (-90) = 270
        { " ((l t) 20 45)", -45.0 },   // -90 - (-45)
        { " ((l b) 20 -20)", 20.0 },   // 90 - 70
        { " ((l r) 10 30) ((l t) 20 45)", -120.0 },  // nearest line, turned by 180
        { " ((l t) 30 45) ((f c) 10 0) ((g r) 40 10)", -45.0 },  // lines win over markers
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.objects);
        LocalizationDefault loc;
        const VisualSensor see = parse_see(std::string("(see 1") + r.objects + ")");
        double face = 1000.0;
        double err = 1000.0;
        ASSERT_TRUE(loc.estimateSelfFace(see, &face, &err));
        EXPECT_NEAR(angle_diff(face, r.face), 0.0, VALUE_TOL) << face;
        EXPECT_DOUBLE_EQ(err, 0.5);
    }
}

TEST_F(LocalizationTest, FaceFromNearestAndFarthestMarker)
{
    const vorn_test::SeeBuilder builder;
    const double x = -10.0;
    const double y = 5.0;
    const double true_face = 30.0;
    // Only markers: drop lines by parsing just the landmarks that the builder writes first.
    std::string objects = builder.objects(x, y, true_face);
    objects = objects.substr(0, objects.find(" ((l "));
    const VisualSensor see = parse_see("(see 1" + objects + ")");
    ASSERT_TRUE(see.lines().empty());
    ASSERT_GE(see.markers().size(), 2u);

    LocalizationDefault loc;
    double face = 0.0;
    double err = 0.0;
    ASSERT_TRUE(loc.estimateSelfFace(see, &face, &err));
    EXPECT_DOUBLE_EQ(err, 0.5);
    EXPECT_LT(angle_diff(face, true_face), 1.0) << face;
}

TEST_F(LocalizationTest, TooLittleToSeeGivesNoFaceAndNoPosition)
{
    LocalizationDefault loc;

    {   // one marker, no line: no face
        const VisualSensor see = parse_see("(see 1 ((f c) 10 0))");
        double face = 12.0;
        double err = 34.0;
        EXPECT_FALSE(loc.estimateSelfFace(see, &face, &err));
        EXPECT_EQ(face, -360.0);
        EXPECT_EQ(err, 34.0);
    }
    {   // nothing at all
        const VisualSensor see = parse_see("(see 1)");
        double face = 12.0;
        double err = 34.0;
        EXPECT_FALSE(loc.estimateSelfFace(see, &face, &err));
        EXPECT_EQ(face, -360.0);

        Vector2D pos(1.0, 2.0);
        Vector2D pos_err(3.0, 4.0);
        EXPECT_FALSE(loc.localizeSelf(see, 0.0, 0.5, &pos, &pos_err));
        EXPECT_FALSE(pos.isValid());
        EXPECT_EQ(pos_err, Vector2D(0.0, 0.0));
    }
    {   // a line but no marker: a face, yet no position
        const VisualSensor see = parse_see("(see 1 ((l r) 20 30))");
        double face = 0.0;
        double err = 0.0;
        EXPECT_TRUE(loc.estimateSelfFace(see, &face, &err));
        Vector2D pos;
        Vector2D pos_err;
        EXPECT_FALSE(loc.localizeSelf(see, face, err, &pos, &pos_err));
        EXPECT_FALSE(pos.isValid());
    }
    {   // the only marker's distance is beyond the table: no grid, no position
        const VisualSensor see = parse_see("(see 1 ((f c) 200 0))");
        vorn_test::StreamCapture capture(std::cerr);
        Vector2D pos;
        Vector2D pos_err;
        EXPECT_FALSE(loc.localizeSelf(see, 0.0, 0.5, &pos, &pos_err));
        EXPECT_FALSE(pos.isValid());
        EXPECT_NE(capture.text().find("localization_default (generatePoints) marker dist error"),
                  std::string::npos)
            << capture.text();
    }
}

// ---------------------------------------------------------------------------------------
// Position

// The mean cosine of n directions spread evenly over [-half, half] degrees, both ends
// included: the mean x of a candidate grid's directions about 180.
double mean_cos(const int n, const double half)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        sum += std::cos((-half + 2.0 * half * i / (n - 1)) * AngleDeg::DEG2RAD);
    }
    return sum / n;
}

TEST_F(LocalizationTest, OneMarkerGivesTheMeanOfItsGrid)
{
    // Flag_C seen at 5.0 straight ahead, face 0, face error 0.5: radii 4.978109 -+ 0.04978
    // in 10 steps, directions 180 -+ 1 degree in 18 steps, all from (0, 0).
    LocalizationDefault loc;
    const VisualSensor see = parse_see("(see 1 ((f c) 5 0))");
    Vector2D pos;
    Vector2D pos_err;
    ASSERT_TRUE(loc.localizeSelf(see, 0.0, 0.5, &pos, &pos_err));

    // Mean radius 4.978109 times the mean cosine of 18 evenly spaced directions in +-1 deg.
    EXPECT_NEAR(pos.x, -4.978109 * mean_cos(18, 1.0), 1.0e-5);
    EXPECT_NEAR(pos.y, 0.0, 1.0e-9);
    // x spread: from (a - e) cos 1 to a + e; y spread: (a + e) sin 1 on either side.
    const double r_min = 4.978109 - 0.04978;
    const double r_max = 4.978109 + 0.04978;
    EXPECT_NEAR(pos_err.x, (r_max - r_min * std::cos(AngleDeg::DEG2RAD)) / 2.0, 1.0e-5);
    EXPECT_NEAR(pos_err.y, r_max * std::sin(AngleDeg::DEG2RAD), 1.0e-5);
}

TEST_F(LocalizationTest, SecondMarkerKeepsTheWholeGridOrTheSideItsArcCovers)
{
    // Flag_C seen at 5 straight ahead gives a grid about 0.1 deep and 0.17 wide around
    // (-4.978, 0). A second landmark seen from the grid's middle holds every candidate: the
    // estimate stays the grid's to the bit. Seen a degree off to either side, its arc (two
    // degrees wide) ends at the line from it through the middle: only the candidates on
    // that side stay. Landmarks on four sides, so the arc's middle direction has each sign.
    const Vector2D middle(-4.978109, 0.0);
    LocalizationDefault loc;
    Vector2D grid_pos;
    Vector2D grid_err;
    ASSERT_TRUE(loc.localizeSelf(parse_see("(see 1 ((f c) 5 0))"), 0.0, 0.5, &grid_pos,
                                 &grid_err));

    struct Landmark {
        const char* name;
        Vector2D pos;
    };
    const Landmark landmarks[] = {
        { "g l", Vector2D(-52.5, 0.0) },
        { "g r", Vector2D(52.5, 0.0) },
        { "f t 0", Vector2D(0.0, -39.0) },
        { "f b l 10", Vector2D(-10.0, 39.0) },
    };
    for (const Landmark& l : landmarks) {
        for (const double offset : { 0.0, 1.0, -1.0 }) {
            const Vector2D rel = l.pos - middle;
            std::ostringstream msg;
            msg.precision(17);
            msg << "(see 1 ((f c) 5 0) ((" << l.name << ") "
                << vorn_test::SeeBuilder::printed(rel.r()) << ' '
                << rel.th().degree() + offset << "))";
            SCOPED_TRACE(msg.str());
            const VisualSensor see = parse_see(msg.str());
            ASSERT_EQ(see.markers().size(), 2u);
            Vector2D pos;
            Vector2D pos_err;
            ASSERT_TRUE(loc.localizeSelf(see, 0.0, 0.5, &pos, &pos_err));
            if (offset == 0.0) {
                EXPECT_EQ(pos, grid_pos);
                EXPECT_EQ(pos_err, grid_err);
                continue;
            }
            // Seen turned by +1, the player is placed turned by +1 about the landmark: the
            // candidates left lie on the positive side of the line landmark -> middle.
            const Vector2D axis = middle - l.pos;
            const double side = (axis.x * (pos.y - middle.y) - axis.y * (pos.x - middle.x))
                                / axis.r();
            EXPECT_GT(side * offset, 0.02) << pos;
            EXPECT_LT(pos_err.x + pos_err.y, grid_err.x + grid_err.y) << pos_err;
        }
    }
}

// Mean and half spread of a set of points, as the position and error of a localisation.
void mean_and_half_spread(const std::vector<Vector2D>& points, Vector2D* mean, Vector2D* half)
{
    Vector2D sum(0.0, 0.0);
    Vector2D lo = points.front();
    Vector2D hi = points.front();
    for (const Vector2D& p : points) {
        sum += p;
        lo.assign(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi.assign(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
    *mean = sum / static_cast<double>(points.size());
    *half = (hi - lo) * 0.5;
}

TEST_F(LocalizationTest, FarMarkerGridHas32Directions)
{
    // Flag_C at 121.5 (static row 121.511936 +- 0.607555) with face error 20: B = 20.5
    // degrees, an arc of 87 m, so 32 directions 41/31 degrees apart from 159.5 (and 16 radii,
    // symmetric about a, so the mean radius is a).
    const double a = 121.511936;
    const double e = 0.607555;
    LocalizationDefault loc;
    const VisualSensor see = parse_see("(see 1 ((f c) 121.5 0))");
    Vector2D pos;
    Vector2D pos_err;
    ASSERT_TRUE(loc.localizeSelf(see, 0.0, 20.0, &pos, &pos_err));

    EXPECT_NEAR(pos.x, -a * mean_cos(32, 20.5), 1.0e-6);
    // x runs from the outer radius at the directions nearest 180 (+-20.5 / 31 degrees) to
    // the inner radius at 159.5 and 200.5.
    const double x_spread = (a + e) * std::cos(20.5 / 31.0 * AngleDeg::DEG2RAD)
                            - (a - e) * std::cos(20.5 * AngleDeg::DEG2RAD);
    EXPECT_NEAR(pos_err.x, x_spread / 2.0, 1.0e-6);
    EXPECT_NEAR(pos_err.y, (a + e) * std::sin(20.5 * AngleDeg::DEG2RAD), 1.0e-6);
}

TEST_F(LocalizationTest, ResamplingAddsJitteredCopiesOfTheSurvivors)
{
    // Flag_C seen at 0.1 straight ahead, face 0, face error 0.5: row 0.100178 +- 0.050142
    // gives 11 radii from 0.050036 up in steps of about 0.01, in the directions 179 and 181.
    // Flag_PRC (36, 0) at 35.9 allows true distances 35.6946 .. 36.0534: of the grid only
    // the innermost radius (36.0500 from the flag) is inside. Seen at -1 its sector spans
    // 178 .. 180 degrees from the flag and keeps the point at 179 alone; seen at 0 it spans
    // 179 .. 181 and keeps both.
    const double r = 0.100178 - 0.050142;
    const Vector2D at179 = Vector2D::polar2vector(r, AngleDeg(179.0));
    const Vector2D at181 = Vector2D::polar2vector(r, AngleDeg(181.0));

    struct Row {
        const char* flag;
        std::vector<Vector2D> survivors;
    };
    const Row rows[] = {
        { "((f p r c) 35.9 -1)", { at179 } },
        { "((f p r c) 35.9 0)", { at179, at181 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flag);
        const VisualSensor see = parse_see(std::string("(see 1 ((f c) 0.1 0) ") + row.flag + ")");
        LocalizationDefault loc;

        // The shared generator runs on from earlier draws: predict from a copy of it.
        std::mt19937 draws = vorn::localization_internal::resample_generator();
        Vector2D pos;
        Vector2D pos_err;
        ASSERT_TRUE(loc.localizeSelf(see, 0.0, 0.5, &pos, &pos_err));

        // Filled up to 50: for each added point the y jitter, the x jitter, then (with two
        // survivors) the index, (x / 2^30) mod 2 for n = 2.
        const auto jitter = [&draws]() { return 0.02 * (draws() / 4294967296.0) - 0.01; };
        std::vector<Vector2D> expected = row.survivors;
        const std::uint32_t n = static_cast<std::uint32_t>(row.survivors.size());
        while (expected.size() < 50) {
            const double dy = jitter();
            const double dx = jitter();
            const std::uint32_t index = (n == 1 ? 0u : (draws() / (1u << 30)) % n);
            expected.push_back(row.survivors[index] + Vector2D(dx, dy));
        }
        Vector2D mean;
        Vector2D half;
        mean_and_half_spread(expected, &mean, &half);
        EXPECT_NEAR(pos.x, mean.x, 1.0e-12);
        EXPECT_NEAR(pos.y, mean.y, 1.0e-12);
        EXPECT_NEAR(pos_err.x, half.x, 1.0e-12);
        EXPECT_NEAR(pos_err.y, half.y, 1.0e-12);
        EXPECT_TRUE(draws == vorn::localization_internal::resample_generator())
            << "the resampling drew a different count of numbers";
    }
}

TEST_F(LocalizationTest, OnlyThirtyMarkersAfterTheNearestFilter)
{
    // All landmarks seen from (-5, 8) facing 30, nearest first, then a contradicting one:
    // the farthest landmark seen at its distance but 90 degrees off.
    const vorn_test::SeeBuilder builder;
    const double x = -5.0;
    const double y = 8.0;
    const double face = 30.0;
    struct Seen {
        std::string name;
        double dist;
        double dir;
    };
    std::vector<Seen> seen;
    for (const auto& l : builder.landmarks()) {
        const double dist = std::hypot(l.x - x, l.y - y);
        const double dir = AngleDeg::normalize_angle(
            AngleDeg::atan2_deg(l.y - y, l.x - x) - face);
        seen.push_back({ l.name, dist, dir });
    }
    std::sort(seen.begin(), seen.end(),
              [](const Seen& a, const Seen& b) { return a.dist < b.dist; });
    const auto message = [&](const std::size_t consistent, const bool with_wrong) {
        std::ostringstream os;
        os << "(see 1";
        for (std::size_t i = 0; i < consistent; ++i) {
            os << " ((" << seen[i].name << ") " << vorn_test::SeeBuilder::printed(seen[i].dist)
               << ' ' << std::lrint(seen[i].dir) << ')';
        }
        if (with_wrong) {
            const Seen& wrong = seen.back();
            os << " ((" << wrong.name << ") " << vorn_test::SeeBuilder::printed(wrong.dist)
               << ' ' << std::lrint(AngleDeg::normalize_angle(wrong.dir + 90.0)) << ')';
        }
        os << ')';
        return os.str();
    };

    LocalizationDefault loc;
    const VisualSensor nearest_only = parse_see(message(1, false));
    ASSERT_EQ(nearest_only.markers().size(), 1u);
    Vector2D grid_pos;
    Vector2D grid_err;
    ASSERT_TRUE(loc.localizeSelf(nearest_only, face, 0.5, &grid_pos, &grid_err));

    {   // the contradicting marker is the 30th filter: the set starts again from the nearest
        // marker's grid, and nothing filters it after that
        const VisualSensor see = parse_see(message(30, true));
        ASSERT_EQ(see.markers().size(), 31u);
        ASSERT_GT(see.markers().back().dist_, std::next(see.markers().rbegin())->dist_);
        Vector2D pos;
        Vector2D pos_err;
        ASSERT_TRUE(loc.localizeSelf(see, face, 0.5, &pos, &pos_err));
        EXPECT_EQ(pos, grid_pos);
        EXPECT_EQ(pos_err, grid_err);
    }
    {   // one marker later it is never used: the 30 consistent filters narrow the grid
        const VisualSensor see = parse_see(message(31, true));
        ASSERT_EQ(see.markers().size(), 32u);
        ASSERT_GT(see.markers().back().dist_, std::next(see.markers().rbegin())->dist_);
        Vector2D pos;
        Vector2D pos_err;
        ASSERT_TRUE(loc.localizeSelf(see, face, 0.5, &pos, &pos_err));
        EXPECT_LT(pos.dist(Vector2D(x, y)), 0.2) << pos;
        EXPECT_LT(pos_err.x + pos_err.y, (grid_err.x + grid_err.y) / 2.0) << pos_err;
    }
}

struct Pose {
    const char* what;
    double x;
    double y;
    double face;
};

void PrintTo(const Pose& p, std::ostream* os)
{
    *os << p.what << " (" << p.x << ", " << p.y << ") facing " << p.face;
}

class LocalizationPoseTest : public LocalizationTest,
                             public ::testing::WithParamInterface<Pose> {};

TEST_P(LocalizationPoseTest, SeeFromKnownPoseLocalizesWithinTheReportedError)
{
    const Pose& p = GetParam();
    const vorn_test::SeeBuilder builder;
    const VisualSensor see = parse_see(builder.see(1, p.x, p.y, p.face));
    ASSERT_GE(see.markers().size(), 2u);

    LocalizationDefault loc;
    double face = 0.0;
    double face_err = 0.0;
    ASSERT_TRUE(loc.estimateSelfFace(see, &face, &face_err));
    EXPECT_LE(angle_diff(face, p.face), face_err + VALUE_TOL) << face;

    Vector2D pos;
    Vector2D pos_err;
    ASSERT_TRUE(loc.localizeSelf(see, face, face_err, &pos, &pos_err));
    EXPECT_LE(std::fabs(pos.x - p.x), pos_err.x + GRID_SLACK) << pos << " err " << pos_err;
    EXPECT_LE(std::fabs(pos.y - p.y), pos_err.y + GRID_SLACK) << pos << " err " << pos_err;
    // A useful estimate, not a wide box that holds anything.
    EXPECT_LT(pos_err.x, 0.5);
    EXPECT_LT(pos_err.y, 0.5);
    EXPECT_LT(pos.dist(Vector2D(p.x, p.y)), 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Poses, LocalizationPoseTest,
    ::testing::Values(Pose{ "centre facing the right goal", 0.0, 0.0, 0.0 },
                      Pose{ "own half facing own goal", -40.0, 10.0, 180.0 },
                      Pose{ "facing the top line", 20.0, -25.0, -90.0 },
                      Pose{ "facing the bottom right corner", 30.0, 20.0, 45.0 },
                      Pose{ "facing the bottom line at an angle", -10.0, -5.0, 120.0 },
                      Pose{ "in front of the right goal", 45.0, 3.0, 10.0 },
                      Pose{ "corner flag behind", 51.0, -33.0, 170.0 },
                      Pose{ "goal behind", 50.5, 1.0, -175.0 },
                      Pose{ "outside the pitch looking in", 5.0, -37.0, 80.0 },
                      Pose{ "outside the pitch along the touch line", -20.0, 37.0, 3.0 }));

TEST_F(LocalizationTest, BehindMarkerNarrowsTheEstimate)
{
    // Just outside the top line, 2.2 m in front of Flag_TR20 (20, -39), facing into the
    // pitch: the nearest named flag is over 15 m away, the flag behind is close.
    const vorn_test::SeeBuilder builder;
    const std::string msg = builder.see(1, 20.0, -36.8, 80.0);
    ASSERT_NE(msg.find("((F) 2.2 "), std::string::npos) << msg;
    const VisualSensor see = parse_see(msg);
    ASSERT_EQ(see.behindMarkers().size(), 1u);
    ASSERT_GT(see.markers().front().dist_, 15.0);

    LocalizationDefault loc;
    double face = 0.0;
    double face_err = 0.0;
    ASSERT_TRUE(loc.estimateSelfFace(see, &face, &face_err));
    Vector2D pos;
    Vector2D pos_err;
    ASSERT_TRUE(loc.localizeSelf(see, face, face_err, &pos, &pos_err));

    // The survivors lie in the flag's sector: 2.2 +- 0.05 m along y, +-1 degree (2.2 sin 1
    // = 0.038 m) along x, plus at most 0.01 of resampling jitter.
    EXPECT_LE(pos_err.x, 0.038 + 0.01) << pos_err;
    EXPECT_LE(pos_err.y, 0.05 + 0.01) << pos_err;
    EXPECT_LE(std::fabs(pos.x - 20.0), pos_err.x + GRID_SLACK) << pos;
    EXPECT_LE(std::fabs(pos.y + 36.8), pos_err.y + GRID_SLACK) << pos;
}

TEST_F(LocalizationTest, GoalPostsFollowServerParametersAppliedAfterConstruction)
{
    LocalizationDefault loc;  // built with the default goal width

    ASSERT_TRUE(ServerParam::instance().parse("(server_param (goal_width 20))", 15.0));

    // Nearest landmark is the top right goal post, now at (52.5, -10).
    const vorn_test::SeeBuilder builder(10.0);
    const VisualSensor see = parse_see(builder.see(1, 48.0, -10.0, 0.0));
    ASSERT_EQ(see.markers().front().id_, vorn::Flag_GRT);

    double face = 0.0;
    double face_err = 0.0;
    ASSERT_TRUE(loc.estimateSelfFace(see, &face, &face_err));
    Vector2D pos;
    Vector2D pos_err;
    ASSERT_TRUE(loc.localizeSelf(see, face, face_err, &pos, &pos_err));
    EXPECT_LT(pos.dist(Vector2D(48.0, -10.0)), 0.3) << pos;
    EXPECT_NEAR(loc.objectTable().landmarkMap().at(vorn::Flag_GRT).y, -10.0, 1e-9);
}

TEST_F(LocalizationTest, RecordedKickOffSeesGiveOneStandingPosition)
{
    const std::vector<std::string> sees =
        vorn_test::fixture_lines("server-capture-v15-kickoff.txt", "(see ");
    ASSERT_EQ(sees.size(), 32u);

    // By hand from (f t 0) (0, -39) at 3.6, direction -34 and (f t r 10) (10, -39) at 13.2:
    // about (-3.0, -37.0), facing about 0.
    const Vector2D expected(-3.0, -37.0);

    LocalizationDefault loc;
    VisualSensor see;
    Vector2D first_pos;
    long cycle = 0;
    for (const std::string& msg : sees) {
        SCOPED_TRACE(msg.substr(0, 12));
        see.parse(msg.c_str(), "vorn", PROTOCOL, GameTime(++cycle, 0));
        ASSERT_FALSE(see.markers().empty());

        double face = 0.0;
        double face_err = 0.0;
        ASSERT_TRUE(loc.estimateSelfFace(see, &face, &face_err));
        EXPECT_LT(angle_diff(face, 0.0), 2.0) << face;

        Vector2D pos;
        Vector2D pos_err;
        ASSERT_TRUE(loc.localizeSelf(see, face, face_err, &pos, &pos_err));
        EXPECT_LT(pos.dist(expected), 0.3) << pos;
        EXPECT_LT(pos_err.x, 0.3);
        EXPECT_LT(pos_err.y, 0.3);

        if (cycle == 1) {
            first_pos = pos;
        }
        // Standing still: every cycle agrees with the first within the candidates' spread.
        EXPECT_LE(std::fabs(pos.x - first_pos.x), pos_err.x + 0.02) << pos << " vs " << first_pos;
        EXPECT_LE(std::fabs(pos.y - first_pos.y), pos_err.y + 0.02) << pos << " vs " << first_pos;
    }
}

// ---------------------------------------------------------------------------------------
// Ball

TEST_F(LocalizationTest, BallPositionAndErrorBox)
{
    LocalizationDefault loc;
    const VisualSensor see = parse_see("(see 1 ((b) 10 0))");
    const Vector2D untouched(77.0, 88.0);
    Vector2D rpos;
    Vector2D rpos_err;
    Vector2D rvel = untouched;
    Vector2D rvel_err = untouched;
    ASSERT_TRUE(loc.localizeBallRelative(see, 0.0, 0.5, &rpos, &rpos_err, &rvel, &rvel_err));

    // Movable row 10.0: 9.986652 +- 0.498917; direction half-width 1 degree.
    EXPECT_NEAR(rpos.x, 9.986652, TABLE_TOL);
    EXPECT_NEAR(rpos.y, 0.0, VALUE_TOL);
    EXPECT_NEAR(rpos_err.x, 0.498841, TABLE_TOL);
    EXPECT_NEAR(rpos_err.y, 0.182998, TABLE_TOL);
    // No change values: the velocity outputs stay as they were.
    EXPECT_EQ(rvel, untouched);
    EXPECT_EQ(rvel_err, untouched);
}

TEST_F(LocalizationTest, BallVelocityFromChangeValues)
{
    const double r_max = 9.986652 + 0.498917;
    const double s1 = std::sin(AngleDeg::DEG2RAD);
    const double c1 = std::cos(AngleDeg::DEG2RAD);
    const double r_min = 9.986652 - 0.498917;
    const double tang = 0.05 * AngleDeg::DEG2RAD;  // direction change spread in rad/cycle
    const double ex_moving =
        (r_max * (0.06 * c1 + tang * s1) - r_min * (0.04 * c1 - tang * s1)) / 2.0;

    struct Row {
        const char* ball;
        double face;
        Vector2D vel;
        Vector2D err;
    };
    const Row rows[] = {
        // Nothing moves: the 16 candidates cancel; the spread is +-0.01 r radially and
        // +-0.05 degrees across.
        { "((b) 10 0 0 0)", 0.0, Vector2D(0.0, 0.0),
          Vector2D(r_max * (0.01 * c1 + tang * s1), r_max * (0.01 * s1 + tang * c1)) },
        // Moving away at 0.5 per cycle: rate 0.5 / 10 (printed distance) times the mean
        // radius 9.986652 times the mean cosine of +-1 degree.
        // x runs from r_min (0.04 c1 - tang s1) up to r_max (0.06 c1 + tang s1).
        { "((b) 10 0 0.5 0)", 0.0, Vector2D(0.05 * 9.986652 * c1, 0.0),
          Vector2D(ex_moving, r_max * (0.06 * s1 + tang * c1)) },
        // Seen at 90 degrees to the left of a face of 0: the same turned by 90.
        { "((b) 10 90 0.5 0)", 0.0, Vector2D(0.0, 0.05 * 9.986652 * c1),
          Vector2D(r_max * (0.06 * s1 + tang * c1), ex_moving) },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.ball);
        LocalizationDefault loc;
        const VisualSensor see = parse_see(std::string("(see 1 ") + r.ball + ")");
        ASSERT_EQ(see.balls().size(), 1u);
        ASSERT_TRUE(see.balls().front().has_vel_);
        Vector2D rpos, rpos_err, rvel, rvel_err;
        ASSERT_TRUE(loc.localizeBallRelative(see, r.face, 0.5, &rpos, &rpos_err, &rvel,
                                             &rvel_err));
        EXPECT_NEAR(rvel.x, r.vel.x, 1.0e-5);
        EXPECT_NEAR(rvel.y, r.vel.y, 1.0e-5);
        EXPECT_NEAR(rvel_err.x, r.err.x, 1.0e-5);
        EXPECT_NEAR(rvel_err.y, r.err.y, 1.0e-5);
    }
}

TEST_F(LocalizationTest, BallThatCannotBeLocalized)
{
    LocalizationDefault loc;
    const Vector2D untouched(77.0, 88.0);

    {   // no ball: false without a message
        const VisualSensor see = parse_see("(see 1 ((f c) 10 0))");
        Vector2D a = untouched, b = untouched, c = untouched, d = untouched;
        vorn_test::StreamCapture capture(std::cerr);
        EXPECT_FALSE(loc.localizeBallRelative(see, 0.0, 0.5, &a, &b, &c, &d));
        EXPECT_EQ(capture.text(), "");
        EXPECT_EQ(a, untouched);
        EXPECT_EQ(b, untouched);
    }
    {   // beyond the movable table
        const VisualSensor see = parse_see("(see 1 ((b) 181.4 0 0.1 0))");
        Vector2D a = untouched, b = untouched, c = untouched, d = untouched;
        vorn_test::StreamCapture capture(std::cerr);
        EXPECT_FALSE(loc.localizeBallRelative(see, 0.0, 0.5, &a, &b, &c, &d));
        EXPECT_EQ(capture.text(),
                  "ObjectTable::getMovableObjInfo : illegal dist : 181.4\n"
                  "localization_default (localizeBallRelative) unexpected ball distance 181.4\n");
        EXPECT_EQ(a, untouched);
        EXPECT_EQ(b, untouched);
        EXPECT_EQ(c, untouched);
        EXPECT_EQ(d, untouched);
    }
    {   // change values at a printed distance of 0: position only
        const VisualSensor see = parse_see("(see 1 ((b) 0 0 0.1 5))");
        Vector2D a, b, c = untouched, d = untouched;
        EXPECT_TRUE(loc.localizeBallRelative(see, 0.0, 0.5, &a, &b, &c, &d));
        EXPECT_NEAR(a.x, 0.02617, TABLE_TOL);
        EXPECT_EQ(c, untouched);
        EXPECT_EQ(d, untouched);
    }
    {   // change values no server sends (1e308, which would sum past the largest double
        // here): the see refuses the ball before the localization gets it
        vorn_test::StreamCapture capture(std::cerr);
        const VisualSensor see = parse_see("(see 1 ((b) 10 0 1e308 0))");
        EXPECT_TRUE(see.balls().empty());
        EXPECT_NE(capture.text().find("chng read error"), std::string::npos);
    }
}

// ---------------------------------------------------------------------------------------
// Players

TEST_F(LocalizationTest, PlayerRecord)
{
    LocalizationDefault loc;
    const Vector2D self_pos(1.0, 2.0);
    const Vector2D self_vel(0.1, 0.0);
    const double a = 9.986652;  // movable row 10.0
    const double tang = a * 1.0 * AngleDeg::DEG2RAD;  // direction change 1 deg/cycle

    VisualSensor::PlayerT seen;
    seen.dist_ = 10.0;
    seen.dir_ = 30.0;  // + face 60 = straight along +y

    {   // distance and direction only
        Localization::PlayerT rec;
        ASSERT_TRUE(loc.localizePlayer(seen, 60.0, 0.5, self_pos, self_vel, &rec));
        EXPECT_NEAR(rec.rpos_.x, 0.0, VALUE_TOL);
        EXPECT_NEAR(rec.rpos_.y, a, TABLE_TOL);
        EXPECT_NEAR(rec.pos_.x, 1.0, VALUE_TOL);
        EXPECT_NEAR(rec.pos_.y, 2.0 + a, TABLE_TOL);
        EXPECT_FALSE(rec.hasVel());
        EXPECT_FALSE(rec.hasAngle());
        EXPECT_FALSE(rec.isPointing());
        EXPECT_EQ(rec.body_, 0.0);
        EXPECT_EQ(rec.face_, 0.0);
        EXPECT_EQ(rec.arm_, 0.0);
        EXPECT_EQ(rec.unum_, -1);
    }

    seen.has_vel_ = true;
    seen.dist_chng_ = 0.2;
    seen.dir_chng_ = 1.0;
    seen.body_ = 10.0;
    seen.face_ = 20.0;
    seen.unum_ = 7;
    seen.goalie_ = true;
    seen.kicked_ = true;
    {   // velocity, body and face, no arm
        Localization::PlayerT rec;
        ASSERT_TRUE(loc.localizePlayer(seen, 60.0, 0.5, self_pos, self_vel, &rec));
        ASSERT_TRUE(rec.hasVel());
        // Along +y: radial 0.2 in y, tangential a * 1 deg in -x, plus the own velocity.
        EXPECT_NEAR(rec.vel_.x, -tang + 0.1, 1.0e-5);
        EXPECT_NEAR(rec.vel_.y, 0.2, 1.0e-5);
        EXPECT_TRUE(rec.hasAngle());
        EXPECT_NEAR(rec.body_, 70.0, VALUE_TOL);
        EXPECT_NEAR(rec.face_, 80.0, VALUE_TOL);
        EXPECT_FALSE(rec.isPointing());
        EXPECT_EQ(rec.arm_, 0.0);
        EXPECT_EQ(rec.unum_, 7);
        EXPECT_TRUE(rec.goalie_);
        EXPECT_TRUE(rec.kicked());
        EXPECT_FALSE(rec.isTackling());
    }

    seen.arm_ = 150.0;
    seen.body_ = 170.0;
    seen.tackle_ = true;
    {   // pointing; directions wrap past 180
        Localization::PlayerT rec;
        ASSERT_TRUE(loc.localizePlayer(seen, 60.0, 0.5, self_pos, self_vel, &rec));
        EXPECT_TRUE(rec.isPointing());
        EXPECT_NEAR(rec.arm_, -150.0, VALUE_TOL);
        EXPECT_NEAR(rec.body_, -130.0, VALUE_TOL);
        EXPECT_TRUE(rec.isTackling());
    }

    seen.face_ = VisualSensor::DIR_ERR;
    {   // a body without a face is no angle
        Localization::PlayerT rec;
        ASSERT_TRUE(loc.localizePlayer(seen, 60.0, 0.5, self_pos, self_vel, &rec));
        EXPECT_FALSE(rec.hasAngle());
        EXPECT_EQ(rec.body_, 0.0);
    }

    seen.dir_chng_ = 1.0e308;
    {   // a direction change whose tangential speed a * 1e308 overflows: no velocity
        Localization::PlayerT rec;
        vorn_test::StreamCapture capture(std::cerr);
        ASSERT_TRUE(loc.localizePlayer(seen, 60.0, 0.5, self_pos, self_vel, &rec));
        EXPECT_EQ(capture.text(),
                  "localization_default (localizePlayer) unusable player velocity\n");
        EXPECT_FALSE(rec.hasVel());
        EXPECT_NEAR(rec.pos_.x, 1.0, VALUE_TOL);
        EXPECT_NEAR(rec.pos_.y, 2.0 + a, TABLE_TOL);
    }
}

TEST_F(LocalizationTest, PlayerNumberOutsideTheTeamIsUnknown)
{
    LocalizationDefault loc;
    const int numbers[][2] = { { 1, 1 }, { 11, 11 }, { 0, -1 }, { 12, -1 }, { -5, -1 },
                               { 99, -1 }, { -1, -1 } };
    for (const auto& n : numbers) {
        VisualSensor::PlayerT seen;
        seen.dist_ = 5.0;
        seen.dir_ = 0.0;
        seen.unum_ = n[0];
        Localization::PlayerT rec;
        ASSERT_TRUE(loc.localizePlayer(seen, 0.0, 0.5, Vector2D(0, 0), Vector2D(0, 0), &rec));
        EXPECT_EQ(rec.unum_, n[1]) << n[0];
    }
}

TEST_F(LocalizationTest, PlayerBeyondTheTableLeavesTheRecord)
{
    LocalizationDefault loc;
    VisualSensor::PlayerT seen;
    seen.dist_ = 181.5;
    seen.dir_ = 0.0;
    seen.unum_ = 3;
    Localization::PlayerT rec;
    vorn_test::StreamCapture capture(std::cerr);
    EXPECT_FALSE(loc.localizePlayer(seen, 0.0, 0.5, Vector2D(0, 0), Vector2D(0, 0), &rec));
    EXPECT_EQ(capture.text(),
              "ObjectTable::getMovableObjInfo : illegal dist : 181.5\n"
              "localization_default (localizePlayer) Unexpected player distance 181.5\n");
    EXPECT_EQ(rec.unum_, -1);
    EXPECT_FALSE(rec.pos_.isValid());
    EXPECT_FALSE(rec.rpos_.isValid());
}

}  // namespace
