/*
 * Builds the pitch landmark positions and the two tables that map a distance printed in a see
 * message back to the interval of true distances behind it. make_exact_table() derives each table
 * from the server's logarithmic quantisation. static_rows() and movable_rows() build the two
 * results once per process, and every ObjectTable copies them in its constructor. rebuild()
 * replaces only the landmark map, so it can run again after a parameter change without touching
 * the tables. All lookups go through lookup(), which needs the rows sorted by printed distance.
 */
#include <vorn/player/object_table.h>

#include <vorn/common/server_param.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace vorn {

namespace {

// Rows stop at the first printed value whose true distances all start at or beyond this limit, so
// any larger printed distance fails the lookup.
constexpr double TABLE_MAX_DIST = 180.0;  // rows cover true distances in [0, 180)
// Lets a printed value that reads back with a tiny floating error below its key still match that
// key rather than the next one.
constexpr double LOOKUP_TOLERANCE = 0.001;

double round6(const double& v)
{
    return std::round(v * 1.0e6) / 1.0e6;
}

// The rows for all printed values that true distances in [0, 180) can produce, built from
// the exact sets of true distances: for each logarithmic bin k (width qstep around k*qstep)
// the printed value is rint(exp(k*qstep) / 0.1) tenths; the bins of one printed value are
// joined into one interval.
std::vector<ObjectTable::DataEntry> make_exact_table(const double qstep)
{
    std::vector<ObjectTable::DataEntry> rows;

    // Starts one bin below the logarithm of SERVER_EPS, so the first bins print as 0 tenths and
    // the 0.0 row begins at distance 0.
    long k = static_cast<long>(std::floor(std::log(ObjectTable::SERVER_EPS) / qstep)) - 1;
    long cur_tenths = -1;
    double lo = 0.0;
    double hi = 0.0;

    while (true) {
        const double bin_lo = std::exp((k - 0.5) * qstep) - ObjectTable::SERVER_EPS;
        const double bin_hi = std::exp((k + 0.5) * qstep) - ObjectTable::SERVER_EPS;
        // Because exp and rounding both only grow with k, tenths never decreases, which keeps the
        // rows sorted as lookup() requires. Example with qstep 0.1: k = 0 gives exp(0) = 1, so 10
        // tenths, for true distances from exp(-0.05) ≈ 0.951229 to exp(0.05) ≈ 1.051271. Since k =
        // -1 and k = 1 print as 0.9 and 1.1, the row is (1.0, 1.00125, 0.050021).
        const long tenths = std::lrint(std::exp(k * qstep) / 0.1);

        if (tenths != cur_tenths) {
            if (bin_lo >= TABLE_MAX_DIST) {
                break;  // a printed value that no distance below the limit produces
            }
            // The first change, from -1 to the first printed value, only opens an interval; each
            // later change closes the interval of the previous value.
            if (cur_tenths >= 0) {
                rows.emplace_back(cur_tenths / 10.0, round6((lo + hi) * 0.5),
                                  round6((hi - lo) * 0.5));
            }
            cur_tenths = tenths;
            // The 0.0 row is pinned to start at 0, and bin_lo is kept from going below 0 after
            // SERVER_EPS is subtracted.
            lo = (tenths == 0 ? 0.0 : std::max(bin_lo, 0.0));
        }
        // Each further bin with the same printed value widens the open interval up to its upper
        // end.
        hi = bin_hi;
        ++k;
    }
    // Closes the last interval, whose bins began below the limit; its upper end can lie beyond
    // 180.
    rows.emplace_back(cur_tenths / 10.0, round6((lo + hi) * 0.5), round6((hi - lo) * 0.5));
    return rows;
}

const std::vector<ObjectTable::DataEntry>& static_rows()
{
    // Built on first use and shared by every table; 0.01 is the landmark quantisation step.
    static const std::vector<ObjectTable::DataEntry> s_rows = make_exact_table(0.01);
    return s_rows;
}

const std::vector<ObjectTable::DataEntry>& movable_rows()
{
    // 0.1 is the step for the ball and players.
    static const std::vector<ObjectTable::DataEntry> s_rows = make_exact_table(0.1);
    return s_rows;
}

bool lookup(const std::vector<ObjectTable::DataEntry>& table, const double& seen_dist,
            double* average, double* error)
{
    // NaN and infinite distances fail before the search.
    if (!std::isfinite(seen_dist)) {
        return false;
    }
    // Finds the first row whose printed distance is at least seen_dist - 0.001: 1.0 reads back as
    // the 1.0 row, 1.04 as the next row above it, and a negative value as the first row.
    const double key = seen_dist - LOOKUP_TOLERANCE;
    const auto it = std::lower_bound(
        table.begin(), table.end(), key,
        [](const ObjectTable::DataEntry& row, const double& v) { return row.M_seen_dist < v; });
    if (it == table.end()) {
        return false;
    }
    // Either output pointer may be null to skip that output.
    if (average) *average = it->M_average;
    if (error) *error = it->M_error;
    return true;
}

}  // namespace

ObjectTable::ObjectTable()
    : ObjectTable(ServerParam::i())
{}

ObjectTable::ObjectTable(const ServerParam& param)
    : M_goal_half_width(0.0)
{
    M_static_table.reserve(400);
    M_movable_table.reserve(70);

    // Also records the goal half width that goalHalfWidth() reports.
    rebuild(param);

    // Copies the shared cached rows into this table, replacing whatever it held.
    M_static_table = static_rows();
    M_movable_table = movable_rows();
}

void ObjectTable::rebuild(const ServerParam& param)
{
    const double hl = param.pitchHalfLength();
    const double hw = param.pitchHalfWidth();
    const double px = param.theirPenaltyAreaLineX();
    const double pw = param.penaltyAreaHalfWidth();
    const double gw = param.goalHalfWidth();

    M_goal_half_width = gw;

    LandmarkMap& m = M_landmark_map;
    // Clearing first means the map holds exactly the markers written below, whatever it held
    // before.
    m.clear();

    m[Goal_L] = Vector2D(-hl, 0.0);
    m[Goal_R] = Vector2D(+hl, 0.0);

    m[Flag_C] = Vector2D(0.0, 0.0);
    m[Flag_CT] = Vector2D(0.0, -hw);
    m[Flag_CB] = Vector2D(0.0, +hw);

    m[Flag_LT] = Vector2D(-hl, -hw);
    m[Flag_LB] = Vector2D(-hl, +hw);
    m[Flag_RT] = Vector2D(+hl, -hw);
    m[Flag_RB] = Vector2D(+hl, +hw);

    m[Flag_PLT] = Vector2D(-px, -pw);
    m[Flag_PLC] = Vector2D(-px, 0.0);
    m[Flag_PLB] = Vector2D(-px, +pw);
    m[Flag_PRT] = Vector2D(+px, -pw);
    m[Flag_PRC] = Vector2D(+px, 0.0);
    m[Flag_PRB] = Vector2D(+px, +pw);

    // Only these four goal-post flags depend on the goal width.
    m[Flag_GLT] = Vector2D(-hl, -gw);
    m[Flag_GLB] = Vector2D(-hl, +gw);
    m[Flag_GRT] = Vector2D(+hl, -gw);
    m[Flag_GRB] = Vector2D(+hl, +gw);

    // The flags outside the pitch: 5 m beyond the lines, 10 m apart.
    const double top_y = -(hw + 5.0);
    const double bottom_y = hw + 5.0;
    const double left_x = -(hl + 5.0);
    const double right_x = hl + 5.0;

    // Relies on each flag series (TL50, BL50, LT30, RT30) being consecutive in MarkerID. x runs
    // from -50 to 50 and y from -30 to 30 in steps of 10 whatever the pitch size, while the 5 m
    // offsets follow the pitch lines; negative y is the top side.
    for (int i = 0; i <= 10; ++i) {
        const double x = -50.0 + 10.0 * i;
        m[static_cast<MarkerID>(Flag_TL50 + i)] = Vector2D(x, top_y);
        m[static_cast<MarkerID>(Flag_BL50 + i)] = Vector2D(x, bottom_y);
    }
    for (int i = 0; i <= 6; ++i) {
        const double y = -30.0 + 10.0 * i;
        m[static_cast<MarkerID>(Flag_LT30 + i)] = Vector2D(left_x, y);
        m[static_cast<MarkerID>(Flag_RT30 + i)] = Vector2D(right_x, y);
    }
}

bool ObjectTable::getStaticObjInfo(const double& seen_dist, double* average,
                                   double* error) const
{
    // On failure both outputs stay unchanged and a line goes to standard error.
    if (!lookup(M_static_table, seen_dist, average, error)) {
        std::cerr << "ObjectTable::getStaticObjInfo : illegal dist : " << seen_dist
                  << std::endl;
        return false;
    }
    return true;
}

bool ObjectTable::getMovableObjInfo(const double& seen_dist, double* average,
                                    double* error) const
{
    if (!lookup(M_movable_table, seen_dist, average, error)) {
        std::cerr << "ObjectTable::getMovableObjInfo : illegal dist : " << seen_dist
                  << std::endl;
        return false;
    }
    return true;
}

double ObjectTable::quantize(const double& value, const double& step)
{
    return std::rint(value / step) * step;
}

double ObjectTable::quantize_dist(const double& dist, const double& qstep)
{
    // Example with qstep 0.1: a true distance of 10 has log 2.302585, which quantises to 2.3;
    // exp(2.3) ≈ 9.974, which prints as 10.0.
    return quantize(std::exp(quantize(std::log(dist + SERVER_EPS), qstep)), 0.1);
}

void ObjectTable::create(const double& static_qstep, const double& movable_qstep)
{
    // Adds a row each time the printed value of a 0.01 step changes; prev starts at -0.1, so
    // distance 0 always opens the first row.
    const auto fill = [](std::vector<DataEntry>& table, const double qstep) {
        table.clear();
        double prev = -0.1;
        double d = 0.0;
        while (d < TABLE_MAX_DIST) {
            const double s = quantize_dist(d, qstep);
            if (std::fabs(prev - s) >= 0.001) {
                // The interval comes from the printed value widened by 0.05 on each side and
                // mapped back to whole logarithmic bins; lo is kept at or above 0.
                const double lo = std::max(
                    std::exp((std::rint(std::log(std::max(s - 0.05, 1.0e-10)) / qstep) - 0.5)
                             * qstep)
                        - 1.0e-10,
                    0.0);
                const double hi =
                    std::exp((std::rint(std::log(s + 0.049999) / qstep) + 0.49999) * qstep)
                    - 1.0e-10;
                table.emplace_back(s, (hi + lo) * 0.5, (hi - lo) * 0.5);
                prev = s;
            }
            d += 0.01;
        }
    };

    fill(M_static_table, static_qstep);
    fill(M_movable_table, movable_qstep);
}

}  // namespace vorn
