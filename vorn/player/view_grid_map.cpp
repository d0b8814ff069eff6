/*
 * Keeps, for each grid point, the number of cycles since a view cone surely covered it.
 * incrementAll raises every count by one, update zeroes the cells that the current game time's
 * cone covers completely, and seenCount reads the cell for a point. The counts live in a flat
 * vector behind the Impl pointer, stored column by column.
 */
#include <vorn/player/view_grid_map.h>

#include <vorn/common/game_time.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/view_area.h>
#include <vorn/time/msec_timer.h>
#include <vorn/util/clamp_to_int.h>

#include <cmath>
#include <vector>

namespace vorn {

static_assert(ViewGridMap::PITCH_MIN_X == -50.0 && ViewGridMap::PITCH_MAX_X == 52.0
                  && ViewGridMap::PITCH_MIN_Y == -32.0 && ViewGridMap::PITCH_MAX_Y == 32.0,
              "grid bounds of the standard pitch");
static_assert(ViewGridMap::GRID_X_SIZE == 52 && ViewGridMap::GRID_Y_SIZE == 33,
              "grid size of the standard pitch");

struct ViewGridMap::Impl {
    std::vector<int> grid_map_;  //!< GRID_X_SIZE x GRID_Y_SIZE counts, column by column

    Impl()
        : grid_map_(static_cast<std::size_t>(GRID_X_SIZE) * GRID_Y_SIZE, 0)
    {
    }

    // Column-major layout: cell (1, 0) is at index 33 and cell (0, 1) at index 1. There is no
    // bounds check, so ix and iy must come from grid_index or from the loops over the grid sizes.
    int& at(const int ix, const int iy)
    {
        return grid_map_[static_cast<std::size_t>(ix) * GRID_Y_SIZE + iy];
    }
};

namespace {

// Index of the grid line at or just above v, limited to [0, size - 1]; NaN gives 0.
int grid_index(const double& v, const double& min, const int size)
{
    // Example: x 0.5 gives (0.5 + 50) / 2 = 25.25, which rounds up to 26, the column at x 2.
    return clamp_to_int(std::ceil((v - min) / ViewGridMap::GRID_LENGTH), 0, size - 1, 0);
}

}  // namespace

ViewGridMap::ViewGridMap()
    : M_impl(new Impl())
{
}

ViewGridMap::~ViewGridMap() = default;

void ViewGridMap::update(const GameTime& current, const ViewArea& view_area)
{
    // one update per game time for every grid of the process
    static GameTime s_update_time(0, 0);
    if (s_update_time == current) {
        return;
    }
    // The time is stored before the width check, so a cone without width still uses up this game
    // time's update.
    s_update_time = current;

    const MSecTimer timer;

    if (view_area.viewWidth() <= 0.0) {
        return;
    }

    // Static, so it is read from the server parameters on the first call that gets this far and
    // kept afterwards.
    static const double s_near_range = ServerParam::i().visibleDistance() - GRID_RADIUS;

    const double half_width = view_area.viewWidth() * 0.5;
    const AngleDeg left = view_area.angle() - half_width;
    const AngleDeg right = view_area.angle() + half_width;
    const Vector2D& origin = view_area.origin();

    for (int ix = 0; ix < GRID_X_SIZE; ++ix) {
        for (int iy = 0; iy < GRID_Y_SIZE; ++iy) {
            const Vector2D p(PITCH_MIN_X + GRID_LENGTH * ix, PITCH_MIN_Y + GRID_LENGTH * iy);
            const Vector2D rel = p - origin;
            const double d = rel.r();
            // A point this close has its whole cell circle of radius sqrt 2 within the visible
            // distance. The near sense therefore covers the cell whatever the face direction.
            if (d <= s_near_range) {
                M_impl->at(ix, iy) = 0;
                continue;
            }

            const AngleDeg a = rel.th();
            const double from_left = (a - left).degree();
            const double to_right = (right - a).degree();
            // Points outside the cone, or on one of its edges, keep their counts.
            if (!(0.0 < from_left && from_left < 180.0 && 0.0 < to_right && to_right < 180.0)) {
                continue;
            }

            // asin of radius over distance is the half angle that the cell's circle subtends from
            // the origin. At d 20 this is about 4.05 degrees, so the point must lie more than that
            // inside both edges.
            const double sine = GRID_RADIUS / d;
            const double margin = sine >= 1.0 ? 90.0 : AngleDeg::asin_deg(sine);
            if (std::fabs(from_left) > margin && std::fabs((a - right).degree()) > margin) {
                M_impl->at(ix, iy) = 0;
            }
        }
    }

    dlog.addText(Logger::WORLD, "view_grid_map (update) PROFILE elapsed %f [ms] grid_size=%d",
                 timer.elapsedReal(), GRID_X_SIZE * GRID_Y_SIZE);
}

void ViewGridMap::incrementAll()
{
    for (int& count : M_impl->grid_map_) {
        ++count;
    }
}

int ViewGridMap::seenCount(const Vector2D& point) const
{
    const int ix = grid_index(point.x, PITCH_MIN_X, GRID_X_SIZE);
    const int iy = grid_index(point.y, PITCH_MIN_Y, GRID_Y_SIZE);
    return M_impl->at(ix, iy);
}

}  // namespace vorn
