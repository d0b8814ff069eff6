#include <vorn/action/kick_table.h>

#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>

#include "support/expect_point.h"
#include "support/server_param_fixture.h"
#include "support/stream_capture.h"
#include "support/temp_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vorn::AngleDeg;
using vorn::KickTable;
using vorn::Vector2D;

// Printed values keep six significant digits: what a read-back value may differ by.
constexpr double PRINT_REL_TOL = 1.0e-5;
// Hand-worked geometry is exact up to double rounding.
constexpr double CALC_TOL = 1.0e-9;

std::string table_text(const KickTable& table)
{
    std::ostringstream os;
    table.write(os);
    return os.str();
}

std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream is(text);
    for (std::string line; std::getline(is, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string join_lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

/// Checks that two tables hold the same grid and paths, value for value.
void expect_same_tables(const KickTable& actual, const KickTable& expected)
{
    ASSERT_EQ(actual.stateList().size(), expected.stateList().size());
    for (std::size_t i = 0; i < expected.stateList().size(); ++i) {
        const KickTable::State& a = actual.stateList()[i];
        const KickTable::State& e = expected.stateList()[i];
        EXPECT_EQ(a.index_, e.index_) << "state " << i;
        EXPECT_EQ(a.dist_, e.dist_) << "state " << i;
        EXPECT_EQ(a.pos_.x, e.pos_.x) << "state " << i;
        EXPECT_EQ(a.pos_.y, e.pos_.y) << "state " << i;
        EXPECT_EQ(a.kick_rate_, e.kick_rate_) << "state " << i;
    }
    for (int t = 0; t < KickTable::DEST_DIR_DIVS; ++t) {
        const KickTable::Table& a = actual.tables()[t];
        const KickTable::Table& e = expected.tables()[t];
        ASSERT_EQ(a.size(), e.size()) << "table " << t;
        for (std::size_t k = 0; k < e.size(); ++k) {
            ASSERT_TRUE(a[k].origin_ == e[k].origin_ && a[k].dest_ == e[k].dest_
                        && a[k].max_speed_ == e[k].max_speed_ && a[k].power_ == e[k].power_)
                << "table " << t << " path " << k;
        }
    }
}

class KickTableTest : public vorn_test::ServerParamFixture {
protected:
    // Built once for the compiled-in server parameters.
    static std::unique_ptr<KickTable> S_default_table;
    static std::string S_default_text;

    static void SetUpTestSuite()
    {
        vorn::ServerParam::instance().setDefaultParam();
        S_default_table = std::make_unique<KickTable>();
        S_default_table->createTables();
        S_default_text = table_text(*S_default_table);
    }

    static void TearDownTestSuite() { S_default_table.reset(); }

    /// Reads text into table; returns the result and what was printed.
    static bool readText(KickTable& table, const std::string& text, std::string* printed)
    {
        vorn_test::StreamCapture capture(std::cerr);
        std::istringstream is(text);
        const bool result = table.read(is);
        *printed = capture.text();
        return result;
    }
};

std::unique_ptr<KickTable> KickTableTest::S_default_table;
std::string KickTableTest::S_default_text;

TEST_F(KickTableTest, RingRadiiKeepClearOfBodyAndEdge)
{
    struct Case {
        const char* server_param;
        double near, mid, far;
    };
    const Case cases[] = {
        // defaults: 0.3 + 0.085 + 0.7 r
        { "(server_param (kickable_margin 0.7))", 0.595, 0.735, 0.875 },
        // the far ring is held 0.2 inside the kickable area (0.885 - 0.2)
        { "(server_param (kickable_margin 0.5))", 0.535, 0.635, 0.685 },
        // near: held 0.1 clear of body and ball (0.485); mid and far: at 0.2 inside the
        // kickable area (0.685 - 0.2), which wins over both
        { "(server_param (kickable_margin 0.3))", 0.485, 0.485, 0.485 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server_param);
        setServerParam(c.server_param);
        const vorn::PlayerType type;
        EXPECT_NEAR(KickTable::calc_near_dist(type), c.near, CALC_TOL);
        EXPECT_NEAR(KickTable::calc_mid_dist(type), c.mid, CALC_TOL);
        EXPECT_NEAR(KickTable::calc_far_dist(type), c.far, CALC_TOL);
    }
}

TEST_F(KickTableTest, GridForDefaultParameters)
{
    const std::vector<KickTable::State>& states = S_default_table->stateList();
    ASSERT_EQ(states.size(), 35u);

    struct Ring {
        int first, count;
        double dist, dist_term;  // dist_term: 0.25 (dist - 0.385) / 0.7
    };
    const Ring rings[] = { { 0, 8, 0.595, 0.075 }, { 8, 12, 0.735, 0.125 },
                           { 20, 15, 0.875, 0.175 } };
    for (const Ring& ring : rings) {
        for (int k = 0; k < ring.count; ++k) {
            const int i = ring.first + k;
            SCOPED_TRACE(i);
            const double angle = -180.0 + 360.0 / ring.count * k;
            const double rad = angle * AngleDeg::DEG2RAD;
            EXPECT_EQ(states[i].index_, i);
            EXPECT_NEAR(states[i].dist_, ring.dist, CALC_TOL);
            vorn_test::expect_point(states[i].pos_,
                                    Vector2D(ring.dist * std::cos(rad), ring.dist * std::sin(rad)),
                                    CALC_TOL);
            // 0.027 (1 - 0.25 |angle| / 180 - dist_term)
            EXPECT_NEAR(states[i].kick_rate_,
                        0.027 * (1.0 - 0.25 * std::fabs(angle) / 180.0 - ring.dist_term), CALC_TOL);
            EXPECT_EQ(states[i].flag_, 0);
        }
    }
    // Spot values: every ring starts straight behind the body.
    vorn_test::expect_point(states[0].pos_, Vector2D(-0.595, 0.0), CALC_TOL);
    vorn_test::expect_point(states[2].pos_, Vector2D(0.0, -0.595), CALC_TOL);
    vorn_test::expect_point(states[8].pos_, Vector2D(-0.735, 0.0), CALC_TOL);
    vorn_test::expect_point(states[20].pos_, Vector2D(-0.875, 0.0), CALC_TOL);
    EXPECT_NEAR(states[0].kick_rate_, 0.018225, CALC_TOL);
    EXPECT_NEAR(states[2].kick_rate_, 0.0216, CALC_TOL);
    EXPECT_NEAR(states[34].kick_rate_, 0.016425, CALC_TOL);
}

TEST_F(KickTableTest, TablesHoldTheFastestPathsInOrder)
{
    const auto& tables = S_default_table->tables();
    for (int t = 0; t < KickTable::DEST_DIR_DIVS; ++t) {
        SCOPED_TRACE(t);
        const KickTable::Table& table = tables[t];
        // 35 x 35 pairs, cut to the table size.
        ASSERT_EQ(table.size(), 256u);
        for (std::size_t k = 0; k < table.size(); ++k) {
            EXPECT_TRUE(0 <= table[k].origin_ && table[k].origin_ < 35);
            EXPECT_TRUE(0 <= table[k].dest_ && table[k].dest_ < 35);
            EXPECT_GE(table[k].max_speed_, 0.0);
            EXPECT_LE(table[k].max_speed_, 2.7 + CALC_TOL);
            if (k > 0) {
                const KickTable::Path& prev = table[k - 1];
                ASSERT_TRUE(prev.max_speed_ > table[k].max_speed_
                            || (prev.max_speed_ == table[k].max_speed_
                                && prev.power_ <= table[k].power_))
                    << "path " << k;
            }
        }

        // The kept paths are the fastest: no dropped pair beats the slowest kept one.
        const AngleDeg dir(-180.0 + 5.0 * t);
        const auto& states = S_default_table->stateList();
        int faster = 0;
        for (const KickTable::State& from : states) {
            for (const KickTable::State& to : states) {
                const Vector2D v = KickTable::calc_max_velocity(dir, to.kick_rate_,
                                                                to.pos_ - from.pos_);
                if (v.r() > table.back().max_speed_) {
                    ++faster;
                }
            }
        }
        EXPECT_LT(faster, 256);
    }

    // Straight ahead a ball behind the body, kicked to the front state at kick rate
    // 0.027 x 0.925, reaches the speed limit: the first path of that table has it.
    EXPECT_NEAR(tables[36].front().max_speed_, 2.7, CALC_TOL);
}

TEST_F(KickTableTest, OneKickVelocityLimit)
{
    // Defaults: max power 100, ball accel max 2.7, ball speed max 2.7.
    struct Case {
        const char* name;
        double dir, krate;
        Vector2D ball_vel;
        Vector2D expected;
    };
    const double c30 = std::cos(AngleDeg::PI / 6.0);
    const Case cases[] = {
        // a ball at rest: the accel circle (radius min(100 krate, 2.7)) along the direction
        { "rest, 30 degrees", 30.0, 0.02, Vector2D(0.0, 0.0), Vector2D(2.0 * c30, 1.0) },
        { "rest, accel capped at 2.7", -90.0, 0.05, Vector2D(0.0, 0.0), Vector2D(0.0, -2.7) },
        // circle (2, 0) r 2.7 holds the origin: the ray leaves it at 4.7, beyond the limit
        { "inside, cut to the limit", 0.0, 0.027, Vector2D(2.0, 0.0), Vector2D(2.7, 0.0) },
        // circle (0.5, 0) r 1 holds the origin: the ray leaves it at 1.5
        { "inside, below the limit", 0.0, 0.01, Vector2D(0.5, 0.0), Vector2D(1.5, 0.0) },
        // circle (2, 0) r 1 lies wholly right of the y axis: the ray upwards misses it
        { "ray misses", 90.0, 0.01, Vector2D(2.0, 0.0), Vector2D(0.0, 0.0) },
        // circle (1.5, 0.6) r 1 crosses y = 0 at x = 1.5 -+ 0.8: the far crossing
        { "two crossings below the limit", 0.0, 0.01, Vector2D(1.5, 0.6), Vector2D(2.3, 0.0) },
        // circle (2, 0.6) r 1: crossings 1.2 and 2.8 straddle the limit
        { "segment crosses the limit", 0.0, 0.01, Vector2D(2.0, 0.6), Vector2D(2.7, 0.0) },
        // circle (4, 0.6) r 1: crossings 3.2 and 4.8, both too fast
        { "both crossings too fast", 0.0, 0.01, Vector2D(4.0, 0.6), Vector2D(0.0, 0.0) },
        // circle (3, 1) r 1 only touches y = 0 at 3, beyond the limit, origin outside
        { "touch beyond the limit", 0.0, 0.01, Vector2D(3.0, 1.0), Vector2D(0.0, 0.0) },
        // backwards against the ball's motion: circle (1, 0) r 2.7 left at -1.7
        { "reverse the ball", 180.0, 0.027, Vector2D(1.0, 0.0), Vector2D(-1.7, 0.0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2D v = KickTable::calc_max_velocity(AngleDeg(c.dir), c.krate, c.ball_vel);
        vorn_test::expect_point(v, c.expected, 1.0e-6);
    }
}

TEST_F(KickTableTest, SecondBuildForTheSameSizesKeepsTables)
{
    KickTable table;
    std::string printed;
    // A sound file for the default sizes, with a mark no build makes: a power of 777.
    std::vector<std::string> lines = split_lines(S_default_text);
    lines[38] = "3 4 1.5 777";
    ASSERT_TRUE(readText(table, join_lines(lines), &printed)) << printed;
    EXPECT_EQ(printed, "read kick table ... ok\n");

    // server_param may arrive twice: each build is a success and the read tables stay.
    for (int call = 0; call < 2; ++call) {
        EXPECT_TRUE(table.createTables());
        EXPECT_EQ(table.tables()[0][0].power_, 777.0);
        EXPECT_EQ(table.stateList()[0].dist_, 0.0);  // read states carry no distance
    }

    // Other sizes: built again.
    setServerParam("(server_param (ball_size 0.1))");
    EXPECT_TRUE(table.createTables());
    EXPECT_NEAR(table.stateList()[0].dist_, 0.61, CALC_TOL);
    EXPECT_NE(table.tables()[0][0].power_, 777.0);
    EXPECT_TRUE(table.createTables());
}

TEST_F(KickTableTest, BuiltTablesFitAndAreBuiltOnce)
{
    KickTable table;
    EXPECT_TRUE(table.stateList().empty());
    EXPECT_TRUE(table.createTables());
    expect_same_tables(table, *S_default_table);
    EXPECT_TRUE(table.createTables());
    expect_same_tables(table, *S_default_table);
}

TEST_F(KickTableTest, WrittenFileReadsBackToTheSameTables)
{
    vorn_test::TempFile file;
    ASSERT_TRUE(S_default_table->write(file.path()));
    const std::string text = file.contents();
    EXPECT_EQ(text, S_default_text);
    // 2 header lines, 35 states, 72 blocks of a count and 256 paths
    EXPECT_EQ(split_lines(text).size(), 2u + 35u + 72u * 257u);
    EXPECT_EQ(split_lines(text)[0], "0.3 0.7 0.085");

    KickTable table;
    {
        vorn_test::StreamCapture capture(std::cerr);
        ASSERT_TRUE(table.read(file.path()));
        EXPECT_EQ(capture.text(), "read kick table ... ok\n");
    }

    const auto& expected = *S_default_table;
    ASSERT_EQ(table.stateList().size(), 35u);
    for (int i = 0; i < 35; ++i) {
        const KickTable::State& s = table.stateList()[i];
        const KickTable::State& e = expected.stateList()[i];
        EXPECT_EQ(s.index_, i);
        EXPECT_EQ(s.dist_, 0.0);
        EXPECT_EQ(s.flag_, 0);
        EXPECT_NEAR(s.pos_.x, e.pos_.x, PRINT_REL_TOL);
        EXPECT_NEAR(s.pos_.y, e.pos_.y, PRINT_REL_TOL);
        EXPECT_NEAR(s.kick_rate_, e.kick_rate_, e.kick_rate_ * PRINT_REL_TOL);
    }
    for (int t = 0; t < KickTable::DEST_DIR_DIVS; ++t) {
        const auto& a = table.tables()[t];
        const auto& e = expected.tables()[t];
        ASSERT_EQ(a.size(), e.size());
        for (std::size_t k = 0; k < e.size(); ++k) {
            ASSERT_EQ(a[k].origin_, e[k].origin_) << t << " " << k;
            ASSERT_EQ(a[k].dest_, e[k].dest_) << t << " " << k;
            ASSERT_NEAR(a[k].max_speed_, e[k].max_speed_, e[k].max_speed_ * PRINT_REL_TOL);
            ASSERT_NEAR(a[k].power_, e[k].power_, e[k].power_ * PRINT_REL_TOL);
        }
    }
    // Written again, the read tables give the same text.
    EXPECT_EQ(table_text(table), text);

    // A stream with other number formatting still gets the file format.
    std::ostringstream os;
    os << std::fixed << std::setprecision(2);
    expected.write(os);
    EXPECT_EQ(os.str(), text);
}

TEST_F(KickTableTest, AcceptedFileVariants)
{
    struct Case {
        const char* name;
        int line;  // 1-based line to replace, 0 for none
        const char* text;
        const char* append;
    };
    const Case cases[] = {
        { "text after the fields", 3, "0 -0.595 0 0.018225 trailing words", "" },
        { "leading blanks and tabs", 39, " \t 0 4 2.7 40.5", "" },
        { "lines after the last block", 0, "", "extra\n1 2 3\n" },
        { "last line without newline", 0, "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = split_lines(S_default_text);
        if (c.line > 0) {
            lines[c.line - 1] = c.text;
        }
        std::string text = join_lines(lines) + c.append;
        if (std::string(c.name) == "last line without newline") {
            text.pop_back();
        }
        KickTable table;
        std::string printed;
        EXPECT_TRUE(readText(table, text, &printed));
        EXPECT_EQ(printed, "read kick table ... ok\n");
        EXPECT_EQ(table.stateList().size(), 35u);
    }

    // A table may hold fewer paths than a build gives.
    std::vector<std::string> lines = split_lines(S_default_text);
    lines.erase(lines.begin() + 38, lines.begin() + 38 + 256);
    lines[37] = "0";
    KickTable table;
    std::string printed;
    EXPECT_TRUE(readText(table, join_lines(lines), &printed)) << printed;
    EXPECT_TRUE(table.tables()[0].empty());
    EXPECT_EQ(table.tables()[1].size(), 256u);
}

// The tables are built from the server parameters instead: no line, nothing changed.
TEST_F(KickTableTest, FileThatCannotBeReadWholeIsPassedOverInSilence)
{
    const std::string zero = testing::TempDir() + "vorn_kick_zero_" + std::to_string(::getpid());
    ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
    const std::string cases[] = {
        testing::TempDir() + "no_such_dir/kick-table",
        testing::TempDir(),  // a folder in its place
        zero,                // larger than the cap
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        KickTable table;
        vorn_test::StreamCapture capture(std::cerr);
        EXPECT_FALSE(table.read(path));
        EXPECT_EQ(capture.text(), "");
        EXPECT_TRUE(table.stateList().empty());
        EXPECT_TRUE(table.tables()[0].empty());
    }
    ::unlink(zero.c_str());
}

// Line numbers of the default file: 1 sizes, 2 count, 3..37 states, 38 the first table's
// count, 39..294 its paths; the count of table k at 38 + 257 k.
constexpr int FIRST_STATE_LINE = 3;
constexpr int FIRST_COUNT_LINE = 38;
constexpr int BLOCK_LINES = 257;

TEST_F(KickTableTest, MalformedFilesAreRefusedAndTablesRebuilt)
{
    struct Case {
        const char* name;
        int replace_line;  // 1-based line to replace (0: none)
        std::string replacement;
        int keep_lines;    // cut the file to its first lines (-1: keep all)
        int expected_line; // 0: refused without a line
    };
    const int last_count_line = FIRST_COUNT_LINE + 71 * BLOCK_LINES;
    const Case cases[] = {
        { "empty file", 0, "", 0, 1 },
        { "two sizes", 1, "0.3 0.7", -1, 1 },
        { "size not finite", 1, "0.3 nan 0.085", -1, 1 },
        { "state count not a number", 2, "x35", -1, 2 },
        { "one state too many", 2, "36", -1, 2 },
        { "one state too few", 2, "34", -1, 2 },
        { "state count far out of range", 2, "99999999999999999999", -1, 2 },
        { "file ends in the states", 0, "", 20, 21 },
        { "state index out of order", FIRST_STATE_LINE, "1 -0.595 0 0.018225", -1, 3 },
        { "state index out of the grid", FIRST_STATE_LINE + 34, "35 -0.799 0.356 0.0164", -1,
          37 },
        { "state field missing", FIRST_STATE_LINE + 5, "5 0.1 0.2", -1, 8 },
        { "state value infinite", FIRST_STATE_LINE + 5, "5 inf 0.2 0.02", -1, 8 },
        { "path count not a number", FIRST_COUNT_LINE, "many", -1, FIRST_COUNT_LINE },
        { "path count above the table size", FIRST_COUNT_LINE, "257", -1, FIRST_COUNT_LINE },
        { "path count negative", FIRST_COUNT_LINE, "-1", -1, FIRST_COUNT_LINE },
        { "path origin out of the grid", FIRST_COUNT_LINE + 1, "35 4 2.7 40", -1,
          FIRST_COUNT_LINE + 1 },
        { "path destination negative", FIRST_COUNT_LINE + 1, "0 -1 2.7 40", -1,
          FIRST_COUNT_LINE + 1 },
        { "path speed not a number", FIRST_COUNT_LINE + 1, "0 4 nan 40", -1,
          FIRST_COUNT_LINE + 1 },
        { "path speed negative", FIRST_COUNT_LINE + 1, "0 4 -1 40", -1, FIRST_COUNT_LINE + 1 },
        { "path power infinite", FIRST_COUNT_LINE + 1, "0 4 2.7 -inf", -1,
          FIRST_COUNT_LINE + 1 },
        { "path field missing", FIRST_COUNT_LINE + 1, "0 4 2.7", -1, 0 },
        { "path index not a number", FIRST_COUNT_LINE + 5, "0 x 2.7 40", -1, 0 },
        { "path line blank", FIRST_COUNT_LINE + 2 * BLOCK_LINES + 3, "", -1, 0 },
        { "file ends in a table", 0, "", FIRST_COUNT_LINE + 5 * BLOCK_LINES + 100,
          FIRST_COUNT_LINE + 5 * BLOCK_LINES + 101 },
        { "file ends before the last block", 0, "", last_count_line - 1, last_count_line },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = split_lines(S_default_text);
        if (c.replace_line > 0) {
            lines[c.replace_line - 1] = c.replacement;
        }
        if (c.keep_lines >= 0) {
            lines.resize(c.keep_lines);
        }

        KickTable table;
        std::string printed;
        EXPECT_FALSE(readText(table, join_lines(lines), &printed));
        EXPECT_EQ(printed, c.expected_line == 0
                               ? std::string()
                               : "read kick table ... failed. line="
                                     + std::to_string(c.expected_line) + "\n");
        // Nothing of the file is kept: the tables are the ones built for the parameters.
        expect_same_tables(table, *S_default_table);
    }
}

TEST_F(KickTableTest, EmptyWellFormedFileIsRefused)
{
    // Syntactically complete: no states and 72 empty tables.
    std::string text = "0.3 0.7 0.085\n0\n";
    for (int t = 0; t < 72; ++t) {
        text += "0\n";
    }
    KickTable table;
    std::string printed;
    EXPECT_FALSE(readText(table, text, &printed));
    EXPECT_EQ(printed, "read kick table ... failed. line=2\n");
    expect_same_tables(table, *S_default_table);
}

TEST_F(KickTableTest, RefusedFileKeepsSoundTablesThatFit)
{
    // Tables read from a sound file for the current sizes survive a broken second file.
    std::vector<std::string> lines = split_lines(S_default_text);
    lines[38] = "3 4 1.5 777";
    KickTable table;
    std::string printed;
    ASSERT_TRUE(readText(table, join_lines(lines), &printed)) << printed;

    lines[1] = "0";
    EXPECT_FALSE(readText(table, join_lines(lines), &printed));
    EXPECT_EQ(printed, "read kick table ... failed. line=2\n");
    EXPECT_EQ(table.tables()[0][0].power_, 777.0);

    // For other server sizes they are built instead; a file for other sizes is read as it
    // stands and left to the next build.
    setServerParam("(server_param (player_size 0.35))");
    EXPECT_FALSE(readText(table, join_lines(lines), &printed));
    EXPECT_NEAR(table.stateList()[0].dist_, 0.645, CALC_TOL);
    EXPECT_NE(table.tables()[0][0].power_, 777.0);
}

TEST(KickTableInstanceTest, OneProcessWideTable)
{
    EXPECT_EQ(&KickTable::instance(), &KickTable::instance());
}

}  // namespace
