#ifndef VORN_PLAYER_VIEW_GRID_MAP_H
#define VORN_PLAYER_VIEW_GRID_MAP_H

// Cycles since each point of a two-metre grid over the pitch was last in the agent's view.

#include <memory>

namespace vorn {

class GameTime;
class Vector2D;
class ViewArea;

namespace view_grid_detail {

// ceil and floor that the compiler can fold for the grid constants
constexpr double ceil_c(const double v)
{
    const double t = static_cast<double>(static_cast<long>(v));
    return v > t ? t + 1.0 : t;
}

constexpr double floor_c(const double v)
{
    const double t = static_cast<double>(static_cast<long>(v));
    return v < t ? t - 1.0 : t;
}

}  // namespace view_grid_detail

/// A grid of points two metres apart over the pitch, each with the number of cycles since
/// a view cone last certainly covered it. Cell (i, j) stands for the point
/// (PITCH_MIN_X + 2i, PITCH_MIN_Y + 2j). Not copyable.
class ViewGridMap {
private:
    static constexpr double STANDARD_PITCH_HALF_LENGTH = 52.5;
    static constexpr double STANDARD_PITCH_HALF_WIDTH = 34.0;

public:
    //! spacing of the grid points
    static constexpr double GRID_LENGTH = 2.0;
    //! half the diagonal of a cell (sqrt 2)
    static constexpr double GRID_RADIUS = 1.4142135623730951;
    //! x of the first column (-50)
    static constexpr double PITCH_MIN_X =
        2.0 * view_grid_detail::ceil_c((-STANDARD_PITCH_HALF_LENGTH + 1.5) / 2.0);
    //! x of the last column (52)
    static constexpr double PITCH_MAX_X =
        2.0 * view_grid_detail::floor_c((STANDARD_PITCH_HALF_LENGTH - 0.5) / 2.0);
    static constexpr double PITCH_LENGTH = PITCH_MAX_X - PITCH_MIN_X;
    //! y of the first row (-32)
    static constexpr double PITCH_MIN_Y =
        2.0 * view_grid_detail::ceil_c((-STANDARD_PITCH_HALF_WIDTH + 1.5) / 2.0);
    //! y of the last row (32)
    static constexpr double PITCH_MAX_Y =
        2.0 * view_grid_detail::floor_c((STANDARD_PITCH_HALF_WIDTH - 1.5) / 2.0);
    static constexpr double PITCH_WIDTH = PITCH_MAX_Y - PITCH_MIN_Y;
    //! number of columns (52)
    static constexpr int GRID_X_SIZE =
        static_cast<int>(view_grid_detail::ceil_c(PITCH_LENGTH / GRID_LENGTH)) + 1;
    //! number of rows (33)
    static constexpr int GRID_Y_SIZE =
        static_cast<int>(view_grid_detail::ceil_c(PITCH_WIDTH / GRID_LENGTH)) + 1;

private:
    struct Impl;
    std::unique_ptr<Impl> M_impl;

public:
    /// Builds the grid with every count 0.
    ViewGridMap();

    ~ViewGridMap();

    ViewGridMap(const ViewGridMap&) = delete;
    ViewGridMap& operator=(const ViewGridMap&) = delete;

    /// Resets to 0 every cell that the cone certainly covered: the cells within
    /// visible_distance - sqrt 2 of its origin and the cells whose whole circle lies strictly
    /// inside its edges. Runs at most once per game time over all grids of the process; a cone
    /// without width changes nothing.
    void update(const GameTime& current, const ViewArea& view_area);

    /// Adds 1 to every cell.
    void incrementAll();

    /// Returns the count of the grid point at or just above point on each axis; points
    /// beyond the grid answer with the nearest border cell.
    int seenCount(const Vector2D& point) const;
};

}  // namespace vorn

#endif
