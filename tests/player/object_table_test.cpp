/*
 * Checks ObjectTable's landmark positions and its two distance tables, which turn a quantized seen
 * distance into an average true distance and an error half-width. A peer class reads the private
 * static and movable row vectors and calls the private create with explicit quantize steps, so
 * tests can check row keys and compare the default table with a stepped one. Server parameters are
 * changed through the ServerParam singleton and then applied with rebuild or with the constructor
 * that takes them. Lookups that fail are expected to leave their outputs untouched and write one
 * line to std::cerr, which StreamCapture collects.
 */
#include <vorn/player/object_table.h>

#include <vorn/common/server_param.h>

#include "support/server_param_fixture.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vorn {

// Reaches the rows and the alternative table builder.
class ObjectTableTestPeer {
public:
    // Returns a reference into the table itself, so it stays valid only as long as t does.
    static const std::vector<ObjectTable::DataEntry>& staticRows(const ObjectTable& t)
    {
        return t.M_static_table;
    }
    static const std::vector<ObjectTable::DataEntry>& movableRows(const ObjectTable& t)
    {
        return t.M_movable_table;
    }
    // Rebuilds t's tables with the given quantize steps for static and movable objects; the
    // stepped test passes 0.01 and 0.1 and expects the same keys as the default table but
    // different rows near zero.
    static void create(ObjectTable& t, double static_qstep, double movable_qstep)
    {
        t.create(static_qstep, movable_qstep);
    }
};

}  // namespace vorn

namespace {

using vorn::ObjectTable;
using vorn::ObjectTableTestPeer;
using vorn::ServerParam;
using vorn::Vector2D;

// The tables' values are given to six decimals; the rule allows this much difference.
constexpr double TABLE_TOL = 2.0e-6;

class ObjectTableTest : public vorn_test::ServerParamFixture {};

TEST_F(ObjectTableTest, LandmarkPositions)
{
    const ObjectTable table;
    const ObjectTable::LandmarkMap& m = table.landmarkMap();

    // 55 landmarks in all, of which the 27 below are checked by position; Marker_Unknown must have
    // no entry.
    EXPECT_EQ(m.size(), 55u);
    EXPECT_EQ(m.count(vorn::Marker_Unknown), 0u);

    struct Row {
        vorn::MarkerID id;
        double x;
        double y;
    };
    // Goals at x = ±52.5 and Flag_CT/CB at y = ∓34 give a 105 by 68 field; side flags sit 5 beyond
    // the goal lines at ±57.5 and top and bottom flags 5 beyond the touch lines at ±39, with T
    // flags at negative y.
    const Row rows[] = {
        { vorn::Goal_L, -52.5, 0.0 },     { vorn::Goal_R, 52.5, 0.0 },
        { vorn::Flag_C, 0.0, 0.0 },       { vorn::Flag_CT, 0.0, -34.0 },
        { vorn::Flag_CB, 0.0, 34.0 },     { vorn::Flag_LT, -52.5, -34.0 },
        { vorn::Flag_RB, 52.5, 34.0 },    { vorn::Flag_PLT, -36.0, -20.16 },
        { vorn::Flag_PLC, -36.0, 0.0 },   { vorn::Flag_PRB, 36.0, 20.16 },
        { vorn::Flag_GLT, -52.5, -7.01 }, { vorn::Flag_GLB, -52.5, 7.01 },
        { vorn::Flag_GRT, 52.5, -7.01 },  { vorn::Flag_GRB, 52.5, 7.01 },
        { vorn::Flag_TL50, -50.0, -39.0 }, { vorn::Flag_TL10, -10.0, -39.0 },
        { vorn::Flag_T0, 0.0, -39.0 },    { vorn::Flag_TR40, 40.0, -39.0 },
        { vorn::Flag_BL30, -30.0, 39.0 }, { vorn::Flag_B0, 0.0, 39.0 },
        { vorn::Flag_BR50, 50.0, 39.0 },  { vorn::Flag_LT30, -57.5, -30.0 },
        { vorn::Flag_L0, -57.5, 0.0 },    { vorn::Flag_LB20, -57.5, 20.0 },
        { vorn::Flag_RT10, 57.5, -10.0 }, { vorn::Flag_R0, 57.5, 0.0 },
        { vorn::Flag_RB30, 57.5, 30.0 },
    };
    for (const Row& r : rows) {
        // Tags any failure with the marker's numeric id.
        SCOPED_TRACE(static_cast<int>(r.id));
        // ASSERT stops the iteration before at() is called on a missing key.
        ASSERT_EQ(m.count(r.id), 1u);
        EXPECT_NEAR(m.at(r.id).x, r.x, 1e-9);
        EXPECT_NEAR(m.at(r.id).y, r.y, 1e-9);
    }
}

TEST_F(ObjectTableTest, GoalPostsFollowTheServerGoalWidth)
{
    ObjectTable table;  // built before the server announces its parameters
    // The default post y, 7.01, is the half goal width before any parameters are parsed.
    ASSERT_NEAR(table.landmarkMap().at(vorn::Flag_GRB).y, 7.01, 1e-9);

    ASSERT_TRUE(ServerParam::instance().parse("(server_param (goal_width 20))", 15.0));

    // rebuild reads goal_width 20 and sets each goal post y to ±10, half of it, keeping x at the
    // goal line.
    table.rebuild(ServerParam::i());
    EXPECT_DOUBLE_EQ(table.goalHalfWidth(), 10.0);
    EXPECT_NEAR(table.landmarkMap().at(vorn::Flag_GLT).y, -10.0, 1e-9);
    EXPECT_NEAR(table.landmarkMap().at(vorn::Flag_GLB).y, 10.0, 1e-9);
    EXPECT_NEAR(table.landmarkMap().at(vorn::Flag_GRT).y, -10.0, 1e-9);
    EXPECT_NEAR(table.landmarkMap().at(vorn::Flag_GRB).y, 10.0, 1e-9);
    EXPECT_NEAR(table.landmarkMap().at(vorn::Flag_GRB).x, 52.5, 1e-9);
    // Nothing else moves.
    EXPECT_NEAR(table.landmarkMap().at(vorn::Flag_PRB).y, 20.16, 1e-9);
    // Rebuilding replaces positions without adding or dropping markers.
    EXPECT_EQ(table.landmarkMap().size(), 55u);

    // A table constructed from the parsed parameters gets the same posts without an explicit
    // rebuild.
    const ObjectTable fresh(ServerParam::i());
    EXPECT_NEAR(fresh.landmarkMap().at(vorn::Flag_GLT).y, -10.0, 1e-9);
}

TEST_F(ObjectTableTest, QuantizeDistByHand)
{
    // ln d / step rounded, exp, then rounded to 0.1:
    // 10 -> 230 -> 9.9742 -> 10.0; 20 -> 300 -> 20.0855 -> 20.1 (both steps);
    // 3 -> 11 (0.1) -> 3.0042 -> 3.0; 4 -> 14 -> 4.0552 -> 4.1; 0.04 -> 0.0.
    struct Row {
        double dist;
        double qstep;
        double printed;
    };
    const Row rows[] = {
        { 10.0, 0.01, 10.0 }, { 10.0, 0.1, 10.0 }, { 20.0, 0.01, 20.1 }, { 20.0, 0.1, 20.1 },
        { 3.0, 0.1, 3.0 },    { 4.0, 0.1, 4.1 },   { 0.04, 0.01, 0.0 },  { 0.0, 0.1, 0.0 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.dist);
        EXPECT_NEAR(ObjectTable::quantize_dist(r.dist, r.qstep), r.printed, 1e-9);
    }

    EXPECT_DOUBLE_EQ(ObjectTable::quantize(2.5, 1.0), 2.0);  // half to even
    EXPECT_DOUBLE_EQ(ObjectTable::quantize(3.5, 1.0), 4.0);
    // -1.26 / 0.5 = -2.52, which rounds to -3, times 0.5 gives -1.5.
    EXPECT_DOUBLE_EQ(ObjectTable::quantize(-1.26, 0.5), -1.5);
}

TEST_F(ObjectTableTest, TellingRows)
{
    const ObjectTable table;

    struct Row {
        bool movable;
        double seen;
        double average;
        double error;
    };
    // Rows are seen distance, average, error; e.g. static 11.2 covers 11.246 ± 0.05623, that is
    // 11.18977 to 11.30223.
    const Row rows[] = {
        { false, 0.0, 0.025019, 0.025019 },    { false, 0.1, 0.100178, 0.050142 },
        { false, 0.2, 0.200321, 0.050003 },    { false, 5.0, 4.978109, 0.04978 },
        { false, 10.0, 9.974307, 0.049871 },   { false, 11.2, 11.246, 0.05623 },
        { false, 11.4, 11.359024, 0.056795 },  { false, 27.1, 27.112978, 0.135564 },
        { false, 121.5, 121.511936, 0.607555 }, { false, 179.5, 179.470796, 0.897347 },
        { true, 0.0, 0.02617, 0.02617 },       { true, 0.1, 0.104789, 0.05245 },
        { true, 1.3, 1.351546, 0.067521 },     { true, 1.5, 1.49369, 0.074623 },
        { true, 10.0, 9.986652, 0.498917 },    { true, 54.6, 54.666412, 2.731046 },
        { true, 148.4, 148.598714, 7.42375 },  { true, 164.0, 164.226977, 8.204513 },
        { true, 181.3, 181.498879, 9.067389 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << (r.movable ? "movable " : "static ") << r.seen);
        // Starting at -1 makes a lookup that returned true without writing fail the checks.
        double average = -1.0;
        double error = -1.0;
        const bool found = r.movable ? table.getMovableObjInfo(r.seen, &average, &error)
                                     : table.getStaticObjInfo(r.seen, &average, &error);
        ASSERT_TRUE(found);
        EXPECT_NEAR(average, r.average, TABLE_TOL);
        EXPECT_NEAR(error, r.error, TABLE_TOL);
    }
}

TEST_F(ObjectTableTest, RowsAreOrderedAndMeet)
{
    const ObjectTable table;
    const auto& st = ObjectTableTestPeer::staticRows(table);
    const auto& mv = ObjectTableTestPeer::movableRows(table);

    // Static rows are keyed at the finer 0.01 step used when printing static distances, hence 390
    // rows against 63.
    ASSERT_EQ(st.size(), 390u);
    ASSERT_EQ(mv.size(), 63u);

    // Every 0.1 up to 11.2, then the gaps begin.
    for (int i = 0; i <= 112; ++i) {
        // Up to 11.2 the quantized values lie closer than 0.1 apart, so every tenth is printed;
        // past it one step in ln d can skip a tenth, e.g. ln 11.3 rounds to 2.42 whose exp prints
        // 11.2, so 11.3 never appears.
        EXPECT_NEAR(st[i].M_seen_dist, i / 10.0, 1e-9) << i;
    }
    const double st_next[] = { 11.4, 11.5, 11.6, 11.7, 11.8, 11.9, 12.1 };
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(st[113 + i].M_seen_dist, st_next[i], 1e-9) << i;
    }
    const double st_last[] = { 164.0, 165.7, 167.3, 169.0, 170.7,
                               172.4, 174.2, 175.9, 177.7, 179.5 };
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(st[380 + i].M_seen_dist, st_last[i], 1e-9) << i;
    }

    const double mv_keys[] = {
        0.0,  0.1,  0.2,  0.3,  0.4,  0.5,  0.6,   0.7,   0.8,   0.9,   1.0,   1.1,   1.2,
        1.3,  1.5,  1.6,  1.8,  2.0,  2.2,  2.5,   2.7,   3.0,   3.3,   3.7,   4.1,   4.5,
        5.0,  5.5,  6.0,  6.7,  7.4,  8.2,  9.0,   10.0,  11.0,  12.2,  13.5,  14.9,  16.4,
        18.2, 20.1, 22.2, 24.5, 27.1, 30.0, 33.1,  36.6,  40.4,  44.7,  49.4,  54.6,  60.3,
        66.7, 73.7, 81.5, 90.0, 99.5, 109.9, 121.5, 134.3, 148.4, 164.0, 181.3,
    };
    for (int i = 0; i < 63; ++i) {
        EXPECT_NEAR(mv[i].M_seen_dist, mv_keys[i], 1e-9) << i;
    }

    for (const auto* rows : { &st, &mv }) {
        // The first row's interval starts at zero: static 0.025019 - 0.025019.
        EXPECT_DOUBLE_EQ(rows->front().M_average - rows->front().M_error, 0.0);
        for (std::size_t i = 1; i < rows->size(); ++i) {
            const auto& prev = (*rows)[i - 1];
            const auto& cur = (*rows)[i];
            EXPECT_LT(prev.M_seen_dist, cur.M_seen_dist);
            // Adjacent intervals meet: static 0.0 ends at 0.050038 and 0.1 begins at 0.100178 -
            // 0.050142 = 0.050036, a 2e-6 gap that TABLE_TOL absorbs.
            EXPECT_NEAR(prev.M_average + prev.M_error, cur.M_average - cur.M_error, TABLE_TOL)
                << cur.M_seen_dist;
        }
    }

    // Movable 148.4 ends where 164.0 begins, and 164.0 where 181.3 begins.
    EXPECT_NEAR(mv[60].M_average + mv[60].M_error, 156.022464, TABLE_TOL);
    // 164.226977 - 8.204513 gives 156.022464, and adding gives 172.43149, the lower end of
    // 181.498879 - 9.067389.
    EXPECT_NEAR(mv[61].M_average - mv[61].M_error, 156.022464, TABLE_TOL);
    EXPECT_NEAR(mv[61].M_average + mv[61].M_error, 172.43149, TABLE_TOL);
    EXPECT_NEAR(mv[62].M_average - mv[62].M_error, 172.43149, TABLE_TOL);
}

TEST_F(ObjectTableTest, EveryTrueDistanceLiesInTheRowOfItsPrintedValue)
{
    const ObjectTable table;
    // About 10,400 samples with an odd step, so d lands at many offsets within each row.
    for (double d = 0.0; d < 180.0; d += 0.0173) {
        for (const bool movable : { false, true }) {
            // Prints d as it would be seen, with the step that table is keyed on.
            const double printed = ObjectTable::quantize_dist(d, movable ? 0.1 : 0.01);
            double average = 0.0;
            double error = 0.0;
            ASSERT_TRUE(movable ? table.getMovableObjInfo(printed, &average, &error)
                                : table.getStaticObjInfo(printed, &average, &error))
                << d;
            // The true distance must fall within average ± error of the printed value's row, up to
            // TABLE_TOL.
            EXPECT_LE(average - error, d + TABLE_TOL) << d << (movable ? " movable" : "");
            EXPECT_GE(average + error, d - TABLE_TOL) << d << (movable ? " movable" : "");
        }
    }
}

TEST_F(ObjectTableTest, LookupBetweenKeysAndOutOfRange)
{
    const ObjectTable table;

    struct Row {
        bool movable;
        double seen;
        bool found;
        double average;  // of the row expected, when found
    };
    // Past the last key a small overshoot is accepted: 179.5005 and 181.3009 still find the last
    // row, while 179.6 and 181.302 fail, as does NaN; 11.3 falls between keys 11.2 and 11.4 and
    // gets the 11.4 row.
    const Row rows[] = {
        { false, 0.05, true, 0.100178 },     // between keys: the next larger key
        { false, 11.3, true, 11.359024 },
        { false, -1.0, true, 0.025019 },     // negative: the first row
        { false, 179.5005, true, 179.470796 },
        { false, 179.6, false, 0.0 },
        { true, 181.3, true, 181.498879 },
        { true, 181.3009, true, 181.498879 },
        { true, 181.302, false, 0.0 },
        { true, 1.4, true, 1.49369 },
        { false, std::nan(""), false, 0.0 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << (r.movable ? "movable " : "static ") << r.seen);
        // -7 marks the outputs so the failure rows can show they were not written.
        double average = -7.0;
        double error = -7.0;
        // Collects what the lookup writes to std::cerr during this iteration only, since it is
        // constructed anew each time.
        vorn_test::StreamCapture err(std::cerr);
        const bool found = r.movable ? table.getMovableObjInfo(r.seen, &average, &error)
                                     : table.getStaticObjInfo(r.seen, &average, &error);
        EXPECT_EQ(found, r.found);
        if (r.found) {
            EXPECT_NEAR(average, r.average, TABLE_TOL);
            EXPECT_EQ(err.text(), "");
        } else {
            EXPECT_EQ(average, -7.0);
            EXPECT_EQ(error, -7.0);
            const std::string head = r.movable ? "ObjectTable::getMovableObjInfo : illegal dist : "
                                               : "ObjectTable::getStaticObjInfo : illegal dist : ";
            // Only the head is compared because the distance printed after it varies by row.
            EXPECT_EQ(err.text().compare(0, head.size(), head), 0) << err.text();
        }
    }

    vorn_test::StreamCapture err(std::cerr);
    double average = 0.0;
    double error = 0.0;
    EXPECT_FALSE(table.getStaticObjInfo(179.6, &average, &error));
    // The full line is the head, the distance as streamed, and a newline.
    EXPECT_EQ(err.text(), "ObjectTable::getStaticObjInfo : illegal dist : 179.6\n");
}

TEST_F(ObjectTableTest, SteppedTableHasTheSameKeysButWiderRowsNearZero)
{
    const ObjectTable exact;
    ObjectTable stepped;
    // Same table sizes as the default, but rows computed with explicit quantize steps.
    ObjectTableTestPeer::create(stepped, 0.01, 0.1);

    const auto& a = ObjectTableTestPeer::staticRows(exact);
    const auto& b = ObjectTableTestPeer::staticRows(stepped);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Keys must match one to one even though the averages and errors differ.
        EXPECT_NEAR(a[i].M_seen_dist, b[i].M_seen_dist, 1e-9) << i;
    }
    const auto& am = ObjectTableTestPeer::movableRows(exact);
    const auto& bm = ObjectTableTestPeer::movableRows(stepped);
    ASSERT_EQ(am.size(), bm.size());
    for (std::size_t i = 0; i < am.size(); ++i) {
        EXPECT_NEAR(am[i].M_seen_dist, bm[i].M_seen_dist, 1e-9) << i;
    }

    // Static 0.1: about 0.099929 +- 0.050390 instead of 0.100178 +- 0.050142.
    EXPECT_NEAR(b[1].M_average, 0.099929, 1e-6);
    EXPECT_NEAR(b[1].M_error, 0.050390, 1e-6);
}

}  // namespace
