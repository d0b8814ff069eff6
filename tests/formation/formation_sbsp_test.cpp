/*
 * Exercises FormationSBSP, which places each player at its base position moved by a fraction of
 * the ball position. The result is then clamped into the role's region and, where the role asks
 * for it, kept behind the ball. Role lines carry the number, symmetry, name, base x y, attraction
 * x y, region x and y bounds and a behind-ball flag. Mirrored roles copy their partner across the
 * x axis. The tests cover reading and refusing texts, the clamping arithmetic, mirrors, regions
 * from crossed bounds, out-of-range players, the random roles of an unread formation and print
 * output that reads back.
 */
#include <vorn/formation/formation_sbsp.h>

#include <vorn/util/random_engine.h>

#include "support/expect_point.h"
#include "support/formation_texts.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using vorn::FormationSBSP;
using vorn::Vector2D;
using vorn_test::read_text;
using vorn_test::replaced_once;

TEST(FormationSBSP, ReadsValidAndRefusesMalformedTexts)
{
    using namespace vorn_test;
    const std::string text = sbsp_text();

    // Each case edits one role line; a 600-character name and text after a mirror's two numbers
    // are still accepted.
    check_text_cases<FormationSBSP>({
        { "plain", text, true, "" },
        { "comments between roles and a sample block",
          replaced_once(text, " 6  0", "# middle\n\n 6  0") + "Begin Samples 2 1\n"
              + sample_v2(0, 0, 0, 0, 0) + "End Samples\n",
          true, "" },
        { "text after a mirror's numbers ignored", replaced_once(text, " 3  2\n", " 3  2 x y\n"),
          true, "" },
        { "name longer than a print buffer",
          replaced_once(text, "DefensiveHalf", std::string(600, 'D')), true, "" },

        { "roles 1, 2, 4",
          replaced_once(text, " 3  2\n", " 4  2\n"), false,
          " ***ERROR*** Invalid player number order 4 at 3" },
        { "role 3 numbered again", replaced_once(text, " 4 -1 SideBack", " 3 -1 SideBack"), false,
          "***ERRORR*** Duplicated player number" },
        { "mirror of a centre role", replaced_once(text, " 6  0 DefensiveHalf", " 6  1 x"), false,
          "***ERROR*** refered player is not a side type. number = 6 symmetry = 1" },
        { "mirror of a mirror", replaced_once(text, " 5  4", " 5  3"), false,
          "***ERROR*** refered player is not a side type. number = 5 symmetry = 3" },
        { "mirror of itself", replaced_once(text, " 5  4", " 5  5"), false,
          "***ERROR*** refered player is same as self number number = 5 symmetry = 5" },
        { "mirror over 11", replaced_once(text, " 5  4", " 5  12"), false,
          "***ERROR*** symmetry number is over 11. symmetry = 12" },
        { "role line of eleven values",
          replaced_once(text, "-15 15 0\n", "-15 15\n"), false,
          " ***ERROR*** Failed to read role of number 11" },
        { "behind-ball flag 2", replaced_once(text, "-10 10 1\n", "-10 10 2\n"), false,
          " ***ERROR*** Failed to read role of number 1" },
        { "ten roles", replaced_once(text, "11  0 CenterForward 10 0 0.8 0.3 -10 50 -15 15 0\n", ""),
          false, " ***ERROR*** Failed to read role of number 11" },
        { "End after the roles", text + "End\n", false, "Illegal player data." },
    });
}

TEST(FormationSBSP, PositionIsClampedIntoTheRegionThenBehindTheBall)
{
    // Role 6 becomes base (-10, 0), attraction (0.5, 0.5), region x -30..0 and y -20..20, without
    // the behind-ball flag.
    const std::string text = replaced_once(vorn_test::sbsp_text(),
                                           "DefensiveHalf -15 0 0.6 0.4 -40 30 -20 20 0",
                                           "DefensiveHalf -10 0 0.5 0.5 -30 0 -20 20 0");
    FormationSBSP f;
    ASSERT_TRUE(read_text(f, text).ok);
    EXPECT_EQ(f.param().name(), "Test");
    // For ball (40, 60): (-10 + 20, 0 + 30) = (10, 30), which is clamped to x 0 and y 20.
    vorn_test::expect_point(f.getPosition(6, Vector2D(40.0, 60.0)), Vector2D(0.0, 20.0), 0.0);
    // For ball (4, -6): (-10 + 2, -3) lies inside the region and is kept.
    vorn_test::expect_point(f.getPosition(6, Vector2D(4.0, -6.0)), Vector2D(-8.0, -3.0), 0.0);

    FormationSBSP behind;
    // The same role, with the behind-ball flag set.
    ASSERT_TRUE(read_text(behind, replaced_once(text, "-20 20 0", "-20 20 1")).ok);
    // Clamped to -30, then behind the ball at -40, outside the region.
    vorn_test::expect_point(behind.getPosition(6, Vector2D(-40.0, 0.0)), Vector2D(-40.0, 0.0), 0.0);

    // Ball (0, 0): base positions within their regions; the goalie keeps behind the ball.
    std::vector<Vector2D> positions;
    f.getPositions(Vector2D(0.0, 0.0), positions);
    ASSERT_EQ(positions.size(), 11u);
    vorn_test::expect_point(positions[0], Vector2D(-50.0, 0.0), 0.0);
    vorn_test::expect_point(positions[1], Vector2D(-20.0, -8.0), 0.0);
    vorn_test::expect_point(positions[8], Vector2D(10.0, -22.0), 0.0);
    // Player 9's region ends at y 0.
    vorn_test::expect_point(f.getPosition(9, Vector2D(10.0, 40.0)), Vector2D(17.0, 0.0), 1e-12);
}

TEST(FormationSBSP, MirroredRolesCopyTheirPartnerAcrossTheXAxis)
{
    FormationSBSP f;
    ASSERT_TRUE(read_text(f, vorn_test::sbsp_text()).ok);
    EXPECT_TRUE(f.isSymmetryType(5));
    EXPECT_EQ(f.getSymmetryNumber(5), 4);
    EXPECT_TRUE(f.isCenterType(6));
    EXPECT_TRUE(f.isSideType(7));
    EXPECT_EQ(f.getRoleName(5), "SideBack");

    // SideBack: base (-18, -18), region x -45..20, y -34..-5; its mirror y 5..34.
    const FormationSBSP::Role& mirror = f.param().getRole(5);
    // The mirror flips the partner's base y from -18 to 18 and its region's y range from -34..-5
    // to 5..34, while the x range still starts at -45.
    EXPECT_EQ(mirror.pos_, Vector2D(-18.0, 18.0));
    EXPECT_EQ(mirror.region_.top(), 5.0);
    // width() is the region's y extent, 34 - 5 = 29.
    EXPECT_EQ(mirror.region_.size().width(), 29.0);
    EXPECT_EQ(mirror.region_.left(), -45.0);
    // Number and symmetry stay the mirror's own, not the partner's.
    EXPECT_EQ(mirror.number_, 5);
    EXPECT_EQ(mirror.symmetry_, 4);

    for (const Vector2D& ball : { Vector2D(10.0, 20.0), Vector2D(-30.0, -5.0), Vector2D(0, 33) }) {
        for (const int n : { 3, 5, 8, 10 }) {
            // Each checked player must equal its partner's answer for the ball reflected in y,
            // then reflected back.
            const Vector2D p = f.getPosition(f.getSymmetryNumber(n), Vector2D(ball.x, -ball.y));
            vorn_test::expect_point(f.getPosition(n, ball), Vector2D(p.x, -p.y), 1e-12);
        }
    }
}

TEST(FormationSBSP, RegionFromCrossedBoundsStartsAtLeftAndTop)
{
    FormationSBSP f;
    // The region bounds are given high before low: x 20 then 10, y 5 then -5.
    ASSERT_TRUE(read_text(f, replaced_once(vorn_test::sbsp_text(), "-40 30 -20 20 0",
                                           "20 10 5 -5 0"))
                    .ok);
    const vorn::Rect2D& region = f.param().getRole(6).region_;
    // The region starts at the first value of each pair and spans the absolute difference, 10 each
    // way, so it covers x 20..30 and y 5..15.
    EXPECT_EQ(region.left(), 20.0);
    EXPECT_EQ(region.right(), 30.0);
    EXPECT_EQ(region.top(), 5.0);
    EXPECT_EQ(region.bottom(), 15.0);
}

TEST(FormationSBSP, BadUnumAnswersZero)
{
    FormationSBSP f;
    vorn_test::StreamCapture capture(std::cerr);
    // Player 12 answers (0, 0) with an error report, and player 0's role name is empty.
    vorn_test::expect_point(f.getPosition(12, Vector2D(5.0, 5.0)), Vector2D(0.0, 0.0), 0.0);
    EXPECT_NE(capture.text().find(" *** ERROR *** invalid unum 12"), std::string::npos);
    EXPECT_EQ(f.getRoleName(0), "");
    // getRole does not accept 0; it throws out_of_range.
    EXPECT_THROW(f.param().getRole(0), std::out_of_range);
}

TEST(FormationSBSP, UnreadRolesAreRandomOverThePitch)
{
    // Seeding before a and again before again makes their random roles equal; b draws next in the
    // sequence, so it differs from a.
    vorn::RandomEngine::seed(7);
    FormationSBSP a;
    FormationSBSP b;
    vorn::RandomEngine::seed(7);
    FormationSBSP again;

    bool differ = false;
    for (int n = 1; n <= 11; ++n) {
        const FormationSBSP::Role& role = a.param().getRole(n);
        // Random bases stay within the pitch, 52.5 by 34 either way from the centre.
        EXPECT_LE(std::fabs(role.pos_.x), 52.5);
        EXPECT_LE(std::fabs(role.pos_.y), 34.0);
        EXPECT_GE(role.attract_.x, 0.0);
        EXPECT_LE(role.attract_.y, 1.0);
        // An unread role's region covers the whole pitch: left edge -52.5 and y extent 68.
        EXPECT_EQ(role.region_.left(), -52.5);
        EXPECT_EQ(role.region_.size().width(), 68.0);
        EXPECT_FALSE(role.behind_ball_);
        differ = differ || !(role.pos_ == b.param().getRole(n).pos_);
        EXPECT_EQ(role.pos_, again.param().getRole(n).pos_);
    }
    // At least one of the eleven bases must differ between a and b.
    EXPECT_TRUE(differ);

    // createNewRole draws the named role afresh.
    const Vector2D before = a.param().getRole(4).pos_;
    vorn_test::StreamCapture capture(std::cerr);
    // SYMMETRY is reported as an invalid side type, yet the role is drawn afresh and named Back.
    a.createNewRole(4, "Back", vorn::Formation::SYMMETRY);
    EXPECT_FALSE(a.param().getRole(4).pos_ == before);
    EXPECT_EQ(a.getRoleName(4), "Back");
    EXPECT_NE(capture.text().find(" ***ERROR*** Invalid side type "), std::string::npos);
}

TEST(FormationSBSP, WrittenAndReadBackGivesTheSamePositions)
{
    FormationSBSP f;
    ASSERT_TRUE(read_text(f, vorn_test::sbsp_text()).ok);
    std::ostringstream first;
    f.print(first);
    // Print writes two decimals per number and the behind-ball flag as 1; this is role 2's line.
    EXPECT_NE(first.str().find("\n 2 -1       CenterBack -20.00  -8.00 0.50 0.25 -45.00  10.00 "
                               "-30.00   0.00 1\n"),
              std::string::npos)
        << first.str();

    FormationSBSP copy;
    const auto result = read_text(copy, first.str());
    ASSERT_TRUE(result.ok) << result.report;
    std::ostringstream second;
    copy.print(second);
    // Reading the print back and printing again gives the same text, so the two-decimal form is
    // stable.
    EXPECT_EQ(second.str(), first.str());
    for (const Vector2D& ball : { Vector2D(3.0, 4.0), Vector2D(40.0, -30.0), Vector2D(-50, 9) }) {
        for (int n = 1; n <= 11; ++n) {
            EXPECT_EQ(copy.getPosition(n, ball), f.getPosition(n, ball));
        }
    }
}

// A role line longer than any fixed line buffer is written whole and reads back.
TEST(FormationSBSP, LongRoleNameIsWrittenWhole)
{
    const std::string name(600, 'D');
    FormationSBSP f;
    ASSERT_TRUE(read_text(f, replaced_once(vorn_test::sbsp_text(), "DefensiveHalf", name)).ok);
    std::ostringstream os;
    f.print(os);
    FormationSBSP copy;
    ASSERT_TRUE(read_text(copy, os.str()).ok);
    // The copy keeps the whole name and answers the same position for role 6.
    EXPECT_EQ(copy.getRoleName(6), name);
    EXPECT_EQ(copy.getPosition(6, Vector2D(7.0, 7.0)), f.getPosition(6, Vector2D(7.0, 7.0)));
}

}  // namespace
