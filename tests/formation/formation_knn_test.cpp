/*
 * Exercises FormationKNN, which places each player by blending the positions stored in the samples
 * nearest to the ball. The text cases check which formation texts are read and which are refused,
 * and with what error text. The position tests trace the inverse-squared-distance weighting by
 * hand, including an exact hit, a far-away ball and a single sample. Later tests check that print
 * output reads back to the same text and positions, and how an empty formation, createNewRole and
 * createDefaultData answer. Errors go to std::cerr, so tests that check them capture that stream
 * first.
 */
#include <vorn/formation/formation_knn.h>

#include "support/expect_point.h"
#include "support/formation_texts.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using vorn::FormationKNN;
using vorn::Vector2D;
using vorn_test::read_text;
using vorn_test::replaced_once;

// The sample texts place player n at (base_x + n, base_y - n).
Vector2D sample_pos(const int n, const double base_x, const double base_y)
{
    // For example, n 4 with base (30, 0) gives (34, -4), the answer expected below on the sample
    // at ball (10, 0).
    return Vector2D(base_x + n, base_y - n);
}

std::string knn_with(const std::string& samples)
{
    // Wraps a sample block in the version 2 header, the roles block and the closing End, so each
    // test varies only the samples.
    return "Formation k-NN 2\n" + vorn_test::roles_v2() + samples + "End\n";
}

TEST(FormationKNN, ReadsValidAndRefusesMalformedTexts)
{
    using namespace vorn_test;
    const std::string text = knn_three();
    // The bare header lets one case end right after the eleventh role line, with no End Roles, and
    // still be read.
    const std::string head = "Formation k-NN\n";

    // Each case gives a name, the text, whether reading must succeed and, for refused texts, the
    // error text expected in the report.
    check_text_cases<FormationKNN>({
        { "three samples", text, true, "" },
        { "nothing after the samples",
          replaced_once(text, "End Samples\nEnd\n", "End Samples\n"), true, "" },
        { "ending after the eleventh role line",
          replaced_once(head + roles_v2(), "End Roles\n", ""), true, "" },
        { "comments between roles", replaced_once(text, "4 SideBack", "# backs\n4 SideBack"),
          true, "" },

        { "roles header misspelt", replaced_once(text, "Begin Roles", "Roles"), false,
          ": *** ERROR *** readRoles(). Illegal header [Roles]" },
        { "role line without symmetry number",
          replaced_once(text, "6 DefensiveHalf 0", "6 DefensiveHalf"), false,
          ": *** ERROR *** readRoles(). Illegal role data. num=6 [6 DefensiveHalf]" },
        { "name of 128 characters",
          replaced_once(text, "1 Goalie 0", "1 " + std::string(128, 'G') + " 0"), false,
          "Illegal role data. num=1" },
        { "other line before End Roles", replaced_once(text, "End Roles", "Begin Samples"),
          false, ": *** ERROR *** readRoles(). Failed getline " },
        { "sample of ten players",
          replaced_once(text, "11 -9 -11\n----- 1", "----- 1"), false,
          "Illegal player data." },
        { "other type name", replaced_once(text, "k-NN", "kNN"), false,
          "The name has to be k-NN" },
    });
}

TEST(FormationKNN, NearestSamplesGiveTheWeightedMean)
{
    // Balls at (0, 0), (10, 0), (0, 10) and a fourth one far away.
    const std::string samples = "Begin Samples 2 4\n" + vorn_test::sample_v2(0, 0, 0, 0, 0)
                                + vorn_test::sample_v2(1, 10, 0, 30, 0)
                                + vorn_test::sample_v2(2, 0, 10, 0, 30)
                                + vorn_test::sample_v2(3, 50, 50, 100, 100) + "End Samples\n";
    FormationKNN f;
    ASSERT_TRUE(read_text(f, knn_with(samples)).ok);
    // Reading this text leaves k at 3, so at the foci below the far fourth sample is never among
    // the nearest.
    EXPECT_EQ(f.k(), 3u);
    EXPECT_EQ(f.version(), 2);

    // On a sample (within 1e-5 m): exactly that sample.
    vorn_test::expect_point(f.getPosition(4, Vector2D(10.0, 0.000001)), sample_pos(4, 30, 0), 0.0);

    // (5, 5) lies at equal distance from the three nearest: their plain mean; the fourth
    // sample has no part.
    std::vector<Vector2D> positions;
    // Each of the three near samples is sqrt(50) away, so equal weights give the mean of (n, -n),
    // (30 + n, -n) and (n, 30 - n), which is (10 + n, 10 - n).
    f.getPositions(Vector2D(5.0, 5.0), positions);
    ASSERT_EQ(positions.size(), 11u);
    for (int n = 1; n <= 11; ++n) {
        vorn_test::expect_point(positions[n - 1], Vector2D(10.0 + n, 10.0 - n), 1e-9);
    }

    // (1, 0): squared distances 1, 81 and 101, weights 1 / d2.
    const double w[] = { 1.0, 1.0 / 81.0, 1.0 / 101.0 };
    // The weights are divided by their sum of about 1.022, so the almost coincident first sample
    // makes up about 0.98 of the result.
    const double wsum = w[0] + w[1] + w[2];
    for (int n = 1; n <= 11; ++n) {
        const Vector2D expected = (sample_pos(n, 0, 0) * w[0] + sample_pos(n, 30, 0) * w[1]
                                   + sample_pos(n, 0, 30) * w[2])
                                  / wsum;
        vorn_test::expect_point(f.getPosition(n, Vector2D(1.0, 0.0)), expected, 1e-9);
    }
}

TEST(FormationKNN, FarFocusGivesTheUndividedSum)
{
    FormationKNN f;
    ASSERT_TRUE(read_text(f, vorn_test::knn_three()).ok);
    // About 2000 m from all three samples: the weights sum to less than 1e-6, so the weighted
    // sum is not divided.
    const Vector2D far(2000.0, 0.0);
    // The weights 1 / 3920400 and two of about 1 / 4000000 sum to about 7.5e-7.
    double s = 0.0;
    Vector2D sum(0.0, 0.0);
    const Vector2D balls[] = { Vector2D(20, 0), Vector2D(0, 0), Vector2D(0, 20) };
    for (const Vector2D& b : balls) {
        const double w = 1.0 / b.dist2(far);
        s += w;
        // This is player 3's position in the sample for ball b: x is -17 plus the ball's x, and y
        // is -3 plus half the ball's y.
        sum += Vector2D(-20.0 + 3 + b.x, -3 + b.y / 2.0) * w;
    }
    ASSERT_LT(s, 1e-6);
    // The expected answer is the undivided sum, a vector of about 1e-5 m, so a tolerance of 1e-15
    // tells it apart from a divided mean near the samples.
    vorn_test::expect_point(f.getPosition(3, far), sum, 1e-15);
}

TEST(FormationKNN, FewOrNoSamples)
{
    FormationKNN f;
    vorn_test::StreamCapture capture(std::cerr);
    // With no samples read, a valid player answers (0, 0), and getPositions still fills all eleven
    // entries.
    vorn_test::expect_point(f.getPosition(5, Vector2D(3.0, 3.0)), Vector2D(0.0, 0.0), 0.0);
    std::vector<Vector2D> positions;
    f.getPositions(Vector2D(3.0, 3.0), positions);
    EXPECT_EQ(positions, std::vector<Vector2D>(11, Vector2D(0.0, 0.0)));
    // Player number 0 is out of range: the answer is the invalid vector, and an error goes to
    // std::cerr.
    EXPECT_FALSE(f.getPosition(0, Vector2D(3.0, 3.0)).isValid());
    EXPECT_NE(capture.text().find(" *** ERROR *** Illegal unum 0"), std::string::npos);

    ASSERT_TRUE(read_text(f, knn_with("Begin Samples 2 1\n" + vorn_test::sample_v2(0, 5, 5, 1, 2)
                                       + "End Samples\n"))
                    .ok);
    // With one sample, it is the nearest for every ball, near or far, so each ball gives that
    // sample's player 9 at (10, -7).
    for (const Vector2D& ball : { Vector2D(-50.0, 30.0), Vector2D(5.0, 5.0), Vector2D(40, -3) }) {
        vorn_test::expect_point(f.getPosition(9, ball), sample_pos(9, 1, 2), 1e-12);
    }
}

TEST(FormationKNN, WrittenAndReadBackGivesTheSamePositions)
{
    FormationKNN f;
    ASSERT_TRUE(read_text(f, vorn_test::knn_three()).ok);
    std::ostringstream first;
    f.print(first);

    FormationKNN copy;
    const auto result = read_text(copy, first.str());
    ASSERT_TRUE(result.ok) << result.report;
    std::ostringstream second;
    copy.print(second);
    // The text printed from the copy must equal the first print, so printing and reading lose
    // nothing.
    EXPECT_EQ(second.str(), first.str());
    for (const Vector2D& ball : { Vector2D(3.0, 4.0), Vector2D(20.0, 0.0), Vector2D(-9.0, 9.0) }) {
        for (int n = 1; n <= 11; ++n) {
            EXPECT_EQ(copy.getPosition(n, ball), f.getPosition(n, ball));
        }
    }
}

TEST(FormationKNN, RolesAndDefaultData)
{
    FormationKNN f;
    vorn_test::StreamCapture capture(std::cerr);
    // SYMMETRY is reported as unsupported, yet the role is still created under its name and counts
    // as a side type.
    f.createNewRole(4, "SideBack", vorn::Formation::SYMMETRY);
    EXPECT_EQ(f.getRoleName(4), "SideBack");
    EXPECT_TRUE(f.isSideType(4));
    EXPECT_NE(capture.text().find(" ***ERROR*** Unsupported side type "), std::string::npos);

    f.createDefaultData();
    EXPECT_EQ(f.getRoleName(8), "OffensiveHalf");
    EXPECT_EQ(f.getSymmetryNumber(8), 7);
    // The default data put the goalie at (-50, 0) for this ball.
    vorn_test::expect_point(f.getPosition(1, Vector2D(30.0, 30.0)), Vector2D(-50.0, 0.0), 0.0);
}

}  // namespace
