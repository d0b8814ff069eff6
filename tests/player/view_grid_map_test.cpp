#include <vorn/player/view_grid_map.h>

#include <vorn/common/game_time.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/view_area.h>

#include "support/server_param_fixture.h"

#include <gtest/gtest.h>

using vorn::GameTime;
using vorn::Vector2D;
using vorn::ViewArea;
using vorn::ViewGridMap;

namespace {

// The grid takes one update per game time for the whole process: every update of these
// tests gets a time of its own.
GameTime fresh_time()
{
    static long s_cycle = 100000;
    return GameTime(++s_cycle, 0);
}

// The default visible_distance 3 makes the near range 3 - sqrt 2 (about 1.59): exactly the
// cell at the cone's origin when that lies on a grid point.
class ViewGridMapTest : public vorn_test::ServerParamFixture {
protected:
    // Ages every cell by n.
    static void age(ViewGridMap& grid, const int n)
    {
        for (int i = 0; i < n; ++i) {
            grid.incrementAll();
        }
    }

    // A cone so thin that only the cell under its origin is covered.
    static ViewArea point_cone(const Vector2D& origin)
    {
        return ViewArea(1.0e-9, origin, 0.0, GameTime(0, 0));
    }
};

TEST(ViewGridMap, ConstantsOfTheStandardPitch)
{
    EXPECT_EQ(ViewGridMap::PITCH_MIN_X, -50.0);
    EXPECT_EQ(ViewGridMap::PITCH_MAX_X, 52.0);
    EXPECT_EQ(ViewGridMap::PITCH_MIN_Y, -32.0);
    EXPECT_EQ(ViewGridMap::PITCH_MAX_Y, 32.0);
    EXPECT_EQ(ViewGridMap::GRID_X_SIZE, 52);
    EXPECT_EQ(ViewGridMap::GRID_Y_SIZE, 33);
}

TEST_F(ViewGridMapTest, IncrementAllAgesEveryCell)
{
    ViewGridMap grid;
    EXPECT_EQ(grid.seenCount(Vector2D(0.0, 0.0)), 0);
    age(grid, 7);
    for (const Vector2D& p : { Vector2D(-50.0, -32.0), Vector2D(52.0, 32.0), Vector2D(0.0, 0.0),
                               Vector2D(13.0, -7.0) }) {
        EXPECT_EQ(grid.seenCount(p), 7) << p.x << "," << p.y;
    }
}

TEST_F(ViewGridMapTest, PointMapsToTheGridPointAtOrAboveIt)
{
    ViewGridMap grid;
    age(grid, 1);
    grid.update(fresh_time(), point_cone(Vector2D(2.0, 2.0)));

    struct Case {
        Vector2D point;
        int count;
    };
    const Case cases[] = {
        { Vector2D(2.0, 2.0), 0 },    // on the grid point
        { Vector2D(0.01, 0.01), 0 },  // just above (0, 0): rounds up to (2, 2)
        { Vector2D(1.0, 2.0), 0 },
        { Vector2D(2.01, 2.0), 1 },   // rounds up to (4, 2)
        { Vector2D(2.0, 2.01), 1 },
        { Vector2D(0.0, 2.0), 1 },    // exactly on (0, 2)
        { Vector2D(0.0, 0.0), 1 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid.seenCount(c.point), c.count) << c.point.x << "," << c.point.y;
    }
}

TEST_F(ViewGridMapTest, PointsBeyondThePitchAnswerWithTheBorderCell)
{
    ViewGridMap grid;
    age(grid, 2);
    grid.update(fresh_time(), point_cone(Vector2D(52.0, 32.0)));

    EXPECT_EQ(grid.seenCount(Vector2D(52.0, 32.0)), 0);
    EXPECT_EQ(grid.seenCount(Vector2D(60.0, 40.0)), 0);
    EXPECT_EQ(grid.seenCount(Vector2D(1.0e9, 1.0e9)), 0);
    EXPECT_EQ(grid.seenCount(Vector2D::INVALIDATED), 0);
    EXPECT_EQ(grid.seenCount(Vector2D(60.0, 29.0)), 2);  // last column, row 30
    EXPECT_EQ(grid.seenCount(Vector2D(-1.0e9, -1.0e9)), 2);
    EXPECT_EQ(grid.seenCount(Vector2D(-60.0, -40.0)), 2);
}

TEST_F(ViewGridMapTest, ConeCoversCellsStrictlyInsideItsEdges)
{
    // cones of 90 degrees: looking along +x the edges lie at -45 and +45 degrees
    struct Case {
        Vector2D origin;
        double angle;
        Vector2D point;
        int count;  // after one incrementAll and the update
        const char* why;
    };
    const Case cases[] = {
        { Vector2D(1.0, 0.0), 0.0, Vector2D(0.0, 0.0), 0, "behind, but within the near range" },
        { Vector2D(0.0, 0.0), 0.0, Vector2D(4.0, 0.0), 0, "on the centre line, near" },
        { Vector2D(0.0, 0.0), 0.0, Vector2D(12.0, 0.0), 0, "on the centre line" },
        { Vector2D(0.0, 0.0), 0.0, Vector2D(32.0, 20.0), 0, "inside, clear of the edge" },
        { Vector2D(0.0, 0.0), 0.0, Vector2D(10.0, 10.0), 1, "on the +45 edge" },
        { Vector2D(0.0, 0.0), 0.0, Vector2D(10.0, -10.0), 1, "on the -45 edge" },
        // 0.7 m from the edge line, closer than the cell's radius sqrt 2
        { Vector2D(1.0, 0.0), 0.0, Vector2D(6.0, 4.0), 1, "inside, within its radius of an edge" },
        { Vector2D(0.0, 0.0), 0.0, Vector2D(-10.0, 0.0), 1, "behind" },
        { Vector2D(0.0, 0.0), 0.0, Vector2D(0.0, 20.0), 1, "beside" },
        // looking along -x: the edges lie at 135 and -135 degrees, across +-180
        { Vector2D(0.0, 0.0), 180.0, Vector2D(-20.0, 4.0), 0, "inside a cone across 180" },
        { Vector2D(0.0, 0.0), 180.0, Vector2D(-20.0, -4.0), 0, "inside a cone across 180" },
        { Vector2D(0.0, 0.0), 180.0, Vector2D(20.0, 0.0), 1, "behind a cone across 180" },
    };
    for (const Case& c : cases) {
        ViewGridMap grid;
        grid.incrementAll();
        grid.update(fresh_time(), ViewArea(90.0, c.origin, c.angle, GameTime(0, 0)));
        EXPECT_EQ(grid.seenCount(c.point), c.count) << c.why;
    }
}

TEST_F(ViewGridMapTest, SecondUpdateOfTheSameTimeChangesNothing)
{
    ViewGridMap grid;
    age(grid, 1);
    const GameTime t = fresh_time();
    grid.update(t, ViewArea(90.0, Vector2D(0.0, 0.0), 0.0, t));
    EXPECT_EQ(grid.seenCount(Vector2D(20.0, 0.0)), 0);
    EXPECT_EQ(grid.seenCount(Vector2D(-20.0, 0.0)), 1);

    age(grid, 1);
    grid.update(t, ViewArea(90.0, Vector2D(0.0, 0.0), 180.0, t));
    EXPECT_EQ(grid.seenCount(Vector2D(20.0, 0.0)), 1);
    EXPECT_EQ(grid.seenCount(Vector2D(-20.0, 0.0)), 2);

    // the time counts for every grid of the process
    ViewGridMap other;
    other.update(t, ViewArea(90.0, Vector2D(0.0, 0.0), 0.0, t));
    other.incrementAll();
    EXPECT_EQ(other.seenCount(Vector2D(0.0, 0.0)), 1);
}

TEST_F(ViewGridMapTest, ConeWithoutWidthChangesNothing)
{
    ViewGridMap grid;
    age(grid, 4);
    grid.update(fresh_time(), ViewArea(0.0, Vector2D(0.0, 0.0), 0.0, GameTime(0, 0)));
    grid.update(fresh_time(), ViewArea());
    EXPECT_EQ(grid.seenCount(Vector2D(0.0, 0.0)), 4);
    EXPECT_EQ(grid.seenCount(Vector2D(20.0, 0.0)), 4);
}

}  // namespace
