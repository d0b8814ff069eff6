/*
 * Exercises the UvA formation kind, whose text gives each player a home position and each role
 * name one parameter line: x and y attraction, a behind-ball flag and lower and upper x bounds.
 * After reading the shared uva_text, each test compares computed positions with values worked by
 * hand: home plus attraction times ball, then pulled back to the ball x when the flag is set, then
 * clamped to the x bounds, with y limited to a share of 52.5. Reader tests use the shared
 * check_text_cases table helper. Other tests pin the order of those steps, which parameter line
 * wins when a name repeats, the answers without data and a print-and-read round trip.
 */
#include <vorn/formation/formation_uva.h>

#include "support/expect_point.h"
#include "support/formation_texts.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using vorn::FormationUvA;
using vorn::Vector2D;
using vorn_test::read_text;
using vorn_test::replaced_once;

TEST(FormationUvA, ReadsValidAndRefusesMalformedTexts)
{
    using namespace vorn_test;
    const std::string text = uva_text();

    // Lines that are neither players nor parameters are skipped, and a repeated parameter line is
    // accepted. A missing or five-value parameter line fails only at the end, as a role without
    // parameters.
    check_text_cases<FormationUvA>({
        { "plain", text, true, "" },
        { "comments and other lines skipped",
          replaced_once(replaced_once(text, "1 Goalie", "# players\n1 Goalie"), "Goalie 0.1",
                        "// params\nparams follow\nGoalie 0.1"),
          true, "" },
        { "a duplicate parameter line", text + "Goalie 0.9 0.9 0 -52 52\n", true, "" },

        { "players out of order",
          replaced_once(text, "2 CenterBack -40 -8\n3 CenterBack -35 -6\n",
                        "3 CenterBack -35 -6\n2 CenterBack -40 -8\n"),
          false, " ***ERROR*** Invalid formation formart [3 CenterBack -35 -6]" },
        { "eight players",
          replaced_once(text, "9 SideForward -5 6\n10 SideForward 0 8\n11 CenterForward 5 10\n",
                        ""),
          false, " ***ERROR*** Invalid formation format. The number of read player is 8" },
        { "a role without parameters", replaced_once(text, "Defensive 0.6 0.4 0 -40 30\n", ""),
          false, " ***ERROR*** The role Defensive does not exist!" },
        { "a parameter line of five values",
          replaced_once(text, "Defensive 0.6 0.4 0 -40 30", "Defensive 0.6 0.4 0 -40"), false,
          " ***ERROR*** The role Defensive does not exist!" },
        { "name of 128 characters",
          replaced_once(text, "1 Goalie", "1 " + std::string(128, 'G')), false,
          " ***ERROR*** Invalid formation formart [1 GGGG" },
    });
}

TEST(FormationUvA, HomePositionMovedByAttractionAndBounds)
{
    FormationUvA f;
    ASSERT_TRUE(read_text(f, vorn_test::uva_text()).ok);
    EXPECT_EQ(f.getRoleName(6), "Defensive");
    // Seven role names occur among the players, each with one parameter line.
    EXPECT_EQ(f.roleParams().size(), 7u);

    // Ball (0, 0): the home positions (-50 + 5n, 2n - 12), all within their bounds.
    std::vector<Vector2D> positions;
    // At ball (0, 0) attraction adds nothing, so each player sits exactly on its home point,
    // checked with tolerance 0.
    f.getPositions(Vector2D(0.0, 0.0), positions);
    ASSERT_EQ(positions.size(), 11u);
    for (int n = 1; n <= 11; ++n) {
        vorn_test::expect_point(positions[n - 1], Vector2D(-50.0 + 5 * n, 2.0 * n - 12), 0.0);
    }

    // Player 7 (Offensive 0.6 0.6, x in [-30, 40]), ball (20, -10): (-15 + 12, 2 - 6).
    vorn_test::expect_point(f.getPosition(7, Vector2D(20.0, -10.0)), Vector2D(-3.0, -4.0), 1e-12);
    // Player 1 (Goalie, x in [-52, -30]): x -45 + 8 = -37, and behind the ball at -37 < 80.
    vorn_test::expect_point(f.getPosition(1, Vector2D(80.0, 0.0)), Vector2D(-37.0, -10.0), 1e-12);
    // At ball 200 the goalie would reach -45 + 20 = -25, so the upper bound -30 clamps it; y stays
    // at the home -10 because the ball y is 0.
    vorn_test::expect_point(f.getPosition(1, Vector2D(200.0, 0.0)), Vector2D(-30.0, -10.0), 0.0);

    // Player 11 (CenterForward, attr_y 0.3): y 10 + 30 = 40 is bounded by 52.5 x 0.75.
    EXPECT_DOUBLE_EQ(f.getPosition(11, Vector2D(0.0, 100.0)).y, 39.375);
    EXPECT_DOUBLE_EQ(f.getPosition(11, Vector2D(0.0, -300.0)).y, -39.375);
    // At 1.0 the y limit becomes 52.5, so the unbounded 40 comes through.
    f.setMaxYPercentage(1.0);
    EXPECT_DOUBLE_EQ(f.getPosition(11, Vector2D(0.0, 100.0)).y, 40.0);
}

TEST(FormationUvA, BehindBallComesBeforeTheXBounds)
{
    using vorn_test::replaced_once;
    // Player 2 at home (-10, 0), attraction 0.5, behind the ball.
    std::string text = replaced_once(vorn_test::uva_text(), "2 CenterBack -40 -8",
                                     "2 CenterBack -10 0");
    // Attraction 0.5 on both axes with the behind-ball flag and x bounds [-60, 10] for CenterBack.
    text = replaced_once(text, "CenterBack 0.5 0.25 1 -45 10", "CenterBack 0.5 0.5 1 -60 10");
    // SideBack bounds crossed: the upper bound wins.
    text = replaced_once(text, "SideBack 0.5 0.5 0 -45 20", "SideBack 0.5 0.5 0 5 -5");

    FormationUvA f;
    ASSERT_TRUE(read_text(f, text).ok);
    // x = -25 lies ahead of the ball at -30: pulled back to -30.
    vorn_test::expect_point(f.getPosition(2, Vector2D(-30.0, 0.0)), Vector2D(-30.0, 0.0), 0.0);
    // Pulled back to -70 by the ball, then raised to the lower bound -60.
    vorn_test::expect_point(f.getPosition(2, Vector2D(-70.0, 0.0)), Vector2D(-60.0, 0.0), 0.0);
    // With bounds 5 and -5 the upper bound is applied last, so players 4 and 5 stay at x -5 for
    // every ball.
    for (const Vector2D& ball : { Vector2D(-50.0, 0.0), Vector2D(0.0, 0.0), Vector2D(50.0, 9.0) }) {
        EXPECT_EQ(f.getPosition(4, ball).x, -5.0);
        EXPECT_EQ(f.getPosition(5, ball).x, -5.0);
    }
}

TEST(FormationUvA, FirstParameterLineOfANameCounts)
{
    FormationUvA f;
    ASSERT_TRUE(read_text(f, vorn_test::uva_text() + "Goalie 0.9 0.9 0 -52 52\n").ok);
    // The later "Goalie 0.9 0.9 0" line is ignored: attraction and flag are still those of the
    // first line.
    EXPECT_EQ(f.roleParams().at("Goalie").attrX(), 0.1);
    EXPECT_TRUE(f.roleParams().at("Goalie").behindBall());
}

TEST(FormationUvA, BadUnumAndMissingParameters)
{
    FormationUvA f;
    vorn_test::StreamCapture capture(std::cerr);
    // With no data read, a bad number gives an invalid vector and an error on cerr.
    EXPECT_FALSE(f.getPosition(12, Vector2D(0.0, 0.0)).isValid());
    EXPECT_NE(capture.text().find(" **ERROR*** Invalid player number 12"), std::string::npos);
    EXPECT_EQ(f.getRoleName(0), "null");

    // The default data give roles but neither home positions nor parameters.
    f.createDefaultData();
    EXPECT_EQ(f.getRoleName(2), "Sweeper");
    EXPECT_TRUE(f.isCenterType(2));
    EXPECT_TRUE(f.isCenterType(3));
    EXPECT_EQ(f.getSymmetryNumber(10), 9);
    // Player 9 has a role but no parameter line, so the answer is (0, 0) with an error naming the
    // role.
    vorn_test::expect_point(f.getPosition(9, Vector2D(10.0, 10.0)), Vector2D(0.0, 0.0), 0.0);
    EXPECT_NE(capture.text().find(" **ERROR*** parameters for  SideForward cannot be found!"),
              std::string::npos);
}

TEST(FormationUvA, WrittenAndReadBackGivesTheSamePositions)
{
    FormationUvA f;
    ASSERT_TRUE(read_text(f, vorn_test::uva_text()).ok);
    std::ostringstream first;
    f.print(first);
    // print adds a trailing comment to each parameter line, and the read below must accept that
    // trailing text.
    EXPECT_NE(first.str().find("Goalie 0.1 0.1 1 -52 -30    // role param\n"), std::string::npos)
        << first.str();

    FormationUvA copy;
    const auto result = read_text(copy, first.str());
    ASSERT_TRUE(result.ok) << result.report;
    for (const Vector2D& ball : { Vector2D(3.0, 4.0), Vector2D(40.0, -30.0), Vector2D(-50, 9) }) {
        for (int n = 1; n <= 11; ++n) {
            // Equal positions at three balls show the printed text keeps every home point and
            // parameter used above.
            EXPECT_EQ(copy.getPosition(n, ball), f.getPosition(n, ball));
        }
    }
}

}  // namespace
