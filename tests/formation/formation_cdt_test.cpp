/*
 * Checks the constrained Delaunay formation: which texts it reads or refuses and what it reports,
 * how it blends sample positions for a ball, how a constraint edge changes that blend, how it
 * answers with fewer than three samples, and that print output reads back unchanged. Each test
 * reads text into a fresh FormationCDT through read_text, checks the outcome's ok flag and report,
 * then queries roles and positions. The expected positions come from the sample texts, so the
 * affine model below predicts them exactly.
 */
#include <vorn/formation/formation_cdt.h>

#include "support/expect_point.h"
#include "support/formation_texts.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using vorn::FormationCDT;
using vorn::Vector2D;
using vorn_test::read_text;
using vorn_test::replaced_once;

// The three-sample texts place player n at (-20 + n + bx, -n + by / 2) for ball (bx, by).
Vector2D three_sample_model(const int n, const Vector2D& ball)
{
    // Worked example: player 4 at ball (5, 5) gives (-20 + 4 + 5, -4 + 2.5) = (-11, -1.5); player
    // 1 at ball (20, 0) gives (1, -1).
    return Vector2D(-20.0 + n + ball.x, -n + ball.y / 2.0);
}

TEST(FormationCDT, ReadsValidAndRefusesMalformedTexts)
{
    using namespace vorn_test;
    const std::string text = cdt_three();
    const std::string head = "Formation ConstrainedDelaunayTriangulation\n";

    // Each row gives a label, the text, whether reading must succeed and a piece expected in the
    // report. Unlike FormationDT, this reader accepts a text that ends right after the roles. A
    // 127-character name passes and a 128-character one is refused. A mirror onto a centre player
    // is reported, but the read still succeeds.
    check_text_cases<FormationCDT>({
        { "three samples", text, true, "" },
        { "comments around roles and end",
          replaced_once(replaced_once(text, "Begin Roles\n", "# roles\n\nBegin Roles\n"),
                        "End Samples\nEnd\n", "End Samples\n// the end\nEnd\n"),
          true, "" },
        { "without End", replaced_once(text, "End Samples\nEnd\n", "End Samples\n"), true, "" },
        { "ending after the roles", head + roles_v2(), true, "" },
        { "ending after the eleventh role line",
          replaced_once(head + roles_v2(), "End Roles\n", ""), true, "" },
        { "name of 127 characters",
          replaced_once(text, "1 Goalie 0", "1 " + std::string(127, 'G') + " 0"), true, "" },
        { "mirror of a centre player is refused, reading goes on",
          replaced_once(text, "3 CenterBack 2", "3 CenterBack 1"), true,
          " *** ERROR *** 1 is a center type player. " },

        { "roles header misspelt", replaced_once(text, "Begin Roles", "Begin Role"), false,
          ": *** ERROR *** readRolesV2(). Illegal header [Begin Role]" },
        { "role lines out of order",
          replaced_once(text, "2 CenterBack -1\n3 CenterBack 2\n",
                        "3 CenterBack 2\n2 CenterBack -1\n"),
          false, ": *** ERROR *** readRolesV2(). Illegal role data. num=2 [3 CenterBack 2]" },
        { "name of 128 characters",
          replaced_once(text, "1 Goalie 0", "1 " + std::string(128, 'G') + " 0"), false,
          " *** ERROR *** readRolesV2(). Illegal role data. num=1 [1 GGGG" },
        { "header only", head, false,
          " *** ERROR *** readRolesV2(). Illegal role data. num=1 []" },
        { "other line before End Roles", replaced_once(text, "End Roles", "Samples"), false,
          ": *** ERROR *** readRolesV2(). Failed getline " },
        { "other line before End", replaced_once(text, "End Samples\nEnd\n", "End Samples\nFin\n"),
          false, ": *** ERROR *** readRolesV2(). Failed getline " },
        { "sample numbered out of order", replaced_once(text, "----- 1 -----", "----- 2 -----"),
          false, " *** ERROR *** Illegal data segment.  data=1[----- 2 -----]" },
        { "sample block missing, End follows", head + roles_v2() + "End\n", false,
          " *** ERROR *** Illegal player data. data=1 unum=1" },
        { "mirror of a mirror",
          replaced_once(replaced_once(text, "3 CenterBack 2", "3 CenterBack 5"), "5 SideBack 4",
                        "5 SideBack 2"),
          false, "Bad symmetrying. player 3 mirro = 5" },
        { "other type name", replaced_once(text, "ConstrainedDelaunay", "Delaunay"), false,
          "The name has to be ConstrainedDelaunayTriangulation" },
    });
}

TEST(FormationCDT, InputEndingBeforeEndIsNoticed)
{
    FormationCDT f;
    // Without the closing End the read still succeeds and keeps all three samples, but the report
    // must say that the stream ran out.
    const auto result = read_text(
        f, replaced_once(vorn_test::cdt_three(), "End Samples\nEnd\n", "End Samples\n"));
    ASSERT_TRUE(result.ok);
    EXPECT_NE(result.report.find("Input stream reaches EOF\n"), std::string::npos);
    EXPECT_EQ(f.samples()->dataCont().size(), 3u);
}

// Inside the triangle the blend is barycentric, so the affine model is met exactly; the
// samples come back at their balls; outside the hull the nearest sample answers unblended.
TEST(FormationCDT, InterpolatesInsideAndTakesTheNearestSampleOutside)
{
    FormationCDT f;
    ASSERT_TRUE(read_text(f, vorn_test::cdt_three()).ok);
    EXPECT_EQ(f.getRoleName(5), "SideBack");
    EXPECT_EQ(f.getSymmetryNumber(5), 4);

    std::vector<Vector2D> positions;
    // The corners (0, 0), (20, 0) and (0, 20), the edge points (10, 10) and (10, 0), and the inner
    // points all lie in or on the triangle of the sample balls.
    for (const Vector2D& ball : { Vector2D(0.0, 0.0), Vector2D(20.0, 0.0), Vector2D(0.0, 20.0),
                                  Vector2D(10.0, 10.0), Vector2D(10.0, 0.0), Vector2D(5.0, 5.0),
                                  Vector2D(1.0, 17.5) }) {
        f.getPositions(ball, positions);
        ASSERT_EQ(positions.size(), 11u);
        for (int n = 1; n <= 11; ++n) {
            vorn_test::expect_point(positions[n - 1], three_sample_model(n, ball), 1e-9);
            // The single-player answer must equal the batch answer exactly, not just within a
            // tolerance.
            EXPECT_EQ(f.getPosition(n, ball), positions[n - 1]);
        }
    }

    // Ball (40, -30) is 36.1 from (20, 0), 50 from (0, 0) and 64 from (0, 20). That sample's
    // positions therefore come back unchanged, hence the tolerance of 0.
    f.getPositions(Vector2D(40.0, -30.0), positions);
    for (int n = 1; n <= 11; ++n) {
        vorn_test::expect_point(positions[n - 1], three_sample_model(n, Vector2D(20.0, 0.0)),
                                0.0);
    }
}

// Four samples on a rhombus: the plain Delaunay triangulation joins the near corners (0, -10)
// and (0, 10); the constraint between the far corners (-30, 0) and (30, 0) keeps that edge, so
// the centre blends the far corners' samples instead.
TEST(FormationCDT, ConstraintEdgeDecidesTheBlend)
{
    // The expected values below bear out that player n sits at the last two arguments plus (n,
    // -n), at the ball given by the middle two.
    const std::string samples = "Begin Samples 2 4\n" + vorn_test::sample_v2(0, 0, -10, 0, 0)
                                + vorn_test::sample_v2(1, -30, 0, 10, 10)
                                + vorn_test::sample_v2(2, 0, 10, 0, 0)
                                + vorn_test::sample_v2(3, 30, 0, 30, 30) + "End Samples\n";
    const std::string head = "Formation ConstrainedDelaunayTriangulation\n" + vorn_test::roles_v2();

    FormationCDT plain;
    ASSERT_TRUE(read_text(plain, head + samples + "End\n").ok);
    FormationCDT constrained;
    // Constraint "1 3" joins samples 1 and 3, the far corners (-30, 0) and (30, 0).
    const auto result = read_text(
        constrained, head + samples + "Begin Constraints 1\n1 3\nEnd Constraints\nEnd\n");
    ASSERT_TRUE(result.ok) << result.report;
    ASSERT_EQ(constrained.triangulation().constraints().size(), 1u);

    for (int n = 1; n <= 11; ++n) {
        // The centre is the midpoint of either diagonal, so each end weighs one half. The near
        // corners give (n, -n), while the far corners (10 + n, 10 - n) and (30 + n, 30 - n)
        // average to (20 + n, 20 - n).
        vorn_test::expect_point(plain.getPosition(n, Vector2D(0.0, 0.0)), Vector2D(n, -n), 1e-9);
        vorn_test::expect_point(constrained.getPosition(n, Vector2D(0.0, 0.0)),
                                Vector2D(20.0 + n, 20.0 - n), 1e-9);
        // A quarter of the way along the edge.
        vorn_test::expect_point(constrained.getPosition(n, Vector2D(-15.0, 0.0)),
                                Vector2D(15.0 + n, 15.0 - n), 1e-9);
    }
}

TEST(FormationCDT, FewSamplesAnswerTheNearestOrNothing)
{
    FormationCDT f;
    vorn_test::StreamCapture capture(std::cerr);
    // Before any read there is no vertex, so the answer is the invalid vector and a report on
    // std::cerr.
    EXPECT_FALSE(f.getPosition(3, Vector2D(1.0, 1.0)).isValid());
    EXPECT_NE(capture.text().find(" *** ERROR *** No vertex!"), std::string::npos);

    // Two samples, at balls (0, 0) and (20, 0), form no triangle, yet the read succeeds.
    const std::string two = "Formation ConstrainedDelaunayTriangulation\n" + vorn_test::roles_v2()
                            + "Begin Samples 2 2\n" + vorn_test::sample_v2(0, 0, 0, -20, 0)
                            + vorn_test::sample_v2(1, 20, 0, 0, 0) + "End Samples\nEnd\n";
    ASSERT_TRUE(read_text(f, two).ok);
    EXPECT_TRUE(f.triangulation().triangles().empty());
    // Ball (9, 30) is nearer (0, 0), so player 7 gets (-20 + 7, 0 - 7) = (-13, -7). Ball (11, -30)
    // is nearer (20, 0), which gives (7, -7).
    vorn_test::expect_point(f.getPosition(7, Vector2D(9.0, 30.0)), Vector2D(-13.0, -7.0), 0.0);
    vorn_test::expect_point(f.getPosition(7, Vector2D(11.0, -30.0)), Vector2D(7.0, -7.0), 0.0);

    // Player numbers run from 1 to 11. Player 12 gets the invalid vector and a report, and player
    // 0 gets an empty role name.
    EXPECT_FALSE(f.getPosition(12, Vector2D(0.0, 0.0)).isValid());
    EXPECT_EQ(f.getRoleName(0), "");
    EXPECT_NE(capture.text().find(" *** ERROR *** invalid unum 12"), std::string::npos);
}

TEST(FormationCDT, WrittenAndReadBackGivesTheSamePositions)
{
    FormationCDT f;
    ASSERT_TRUE(read_text(f, vorn_test::cdt_three()).ok);

    std::ostringstream first;
    {
        vorn_test::StreamCapture capture(std::cerr);
        // Printing writes one trace line to std::cerr; the capture checks it and keeps it out of
        // the test log.
        f.print(first);
        EXPECT_EQ(capture.text(), "FormationCDT::printConstraints()\n");
    }
    // rfind from position 0 only checks that the text starts with this header, which carries 0 as
    // its number.
    EXPECT_EQ(first.str().rfind("Formation ConstrainedDelaunayTriangulation 0\nBegin Roles\n", 0),
              0u);

    FormationCDT copy;
    const auto result = read_text(copy, first.str());
    ASSERT_TRUE(result.ok) << result.report;
    std::ostringstream second;
    {
        vorn_test::StreamCapture capture(std::cerr);
        copy.print(second);
    }
    // The copy must print identical text and give bit-identical positions.
    EXPECT_EQ(second.str(), first.str());
    for (const Vector2D& ball : { Vector2D(3.0, 4.0), Vector2D(20.0, 0.0), Vector2D(-9.0, 9.0) }) {
        for (int n = 1; n <= 11; ++n) {
            EXPECT_EQ(copy.getPosition(n, ball), f.getPosition(n, ball));
        }
    }
}

TEST(FormationCDT, RolesAndDefaultData)
{
    FormationCDT f;
    vorn_test::StreamCapture capture(std::cerr);
    // The SYMMETRY kind is reported as invalid, yet the name is set and the player counts as side
    // type.
    f.createNewRole(4, "SideBack", vorn::Formation::SYMMETRY);
    EXPECT_EQ(f.getRoleName(4), "SideBack");
    EXPECT_TRUE(f.isSideType(4));
    EXPECT_NE(capture.text().find(" ***ERROR*** Invalid side type "), std::string::npos);

    FormationCDT d;
    d.createDefaultData();
    EXPECT_EQ(d.getRoleName(3), "CenterBack");
    EXPECT_EQ(d.getSymmetryNumber(3), 2);
    EXPECT_TRUE(d.isCenterType(11));
    ASSERT_EQ(d.samples()->dataCont().size(), 1u);
    // With a single trained sample, any ball gets that sample: (30, 30) still gives player 10 its
    // default spot (10, 22).
    d.train();
    vorn_test::expect_point(d.getPosition(10, Vector2D(30.0, 30.0)), Vector2D(10.0, 22.0), 0.0);
}

}  // namespace
