/*
 * Estimates the player's face direction, position and the ball and other players relative to it,
 * from one parsed see message. The face comes from the first seen line, or else from the first and
 * last seen markers. The position comes from a cloud of candidate points: generatePoints lays a
 * grid around the first marker, each further marker keeps only the points in its ring sector
 * through SectorFilter, and resamplePoints refills the cloud to 50 with jittered copies or
 * rebuilds it when emptied. The estimate is the cloud's mean and half spread, and a behind marker
 * may refine it afterwards. Impl keeps the landmark table, the cloud and a box around it, which
 * the filter keeps valid so it can skip tests.
 */
#include <vorn/player/localization_default.h>

#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/sector_2d.h>
#include <vorn/player/internal/resample_random.h>
#include <vorn/player/object_table.h>
#include <vorn/util/clamp_to_int.h>
#include <vorn/util/text_scan.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <utility>
#include <vector>

namespace vorn {

namespace {

// A box around every candidate point, or none known (no candidates yet, or a coordinate that
// is not finite).
struct PointBounds {
    // Only a true value lets the filter trust the box; startAt and extendBy never touch it, so a
    // caller sets it once the box is filled.
    bool known = false;
    double min_x = 0.0;
    double max_x = 0.0;
    double min_y = 0.0;
    double max_y = 0.0;

    // Makes the box the single point p, the first step of a box built point by point.
    void startAt(const Vector2D& p)
    {
        min_x = max_x = p.x;
        min_y = max_y = p.y;
    }

    void extendBy(const Vector2D& p)
    {
        min_x = std::min(min_x, p.x);
        max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
    }
};

// The edge tangents of the last arc half-width: most sectors share it.
struct EdgeTangents {
    // NaN at first, so the first sector's test half == NaN fails and its tangents are computed.
    double half = std::numeric_limits<double>::quiet_NaN();
    double tan_in = 0.0;
    double tan_out = 0.0;
};

// Sector2D::contains for many points of one sector: a direction clearly inside or outside the
// arc is told by its products with the arc's middle direction, without an arc tangent; only a
// direction within a hair of an edge (far below the exact test's rounding) takes that test.
class SectorFilter {
public:
    // Works out the arc's middle direction, the tangents of its half-width just inside and just
    // outside the edges, and the squared ring radii once, so each point then costs a few products.
    // Example: an arc from 40 to 60 degrees gives width 20, a middle at 50 degrees and a
    // half-width of 10 degrees in radians.
    SectorFilter(const Sector2D& sector, EdgeTangents* tangents)
        : M_sector(sector)
    {
        const AngleDeg& left = sector.angleLeftStart();
        const AngleDeg& right = sector.angleRightEnd();
        double width = right.degree() - left.degree();
        // An arc that wraps past 180 degrees comes out negative: from 170 to -170 gives -340, plus
        // 360 is 20.
        if (width < 0.0) {
            width += 360.0;
        }
        // Only arcs well short of a half turn: then a direction behind the middle is outside.
        M_usable = left.isLeftEqualOf(right) && width < 170.0;
        const double mid = (left.degree() + 0.5 * width) * AngleDeg::DEG2RAD;
        M_ux = std::cos(mid);
        M_uy = std::sin(mid);
        const double half = 0.5 * width * AngleDeg::DEG2RAD;
        // The tangents carry over to the next sector of the same half-width through the shared
        // EdgeTangents; only a new half-width recomputes them.
        if (!(half == tangents->half)) {
            tangents->half = half;
            // At or below the margin there is no inside cone; -1 makes the product test keep no
            // point, so M_clear is false and every point takes the edge tests.
            tangents->tan_in = half > EDGE_MARGIN ? std::tan(half - EDGE_MARGIN) : -1.0;
            tangents->tan_out = std::tan(half + EDGE_MARGIN);
        }
        M_tan_in = tangents->tan_in;
        M_tan_out = tangents->tan_out;
        M_cx = sector.center().x;
        M_cy = sector.center().y;
        M_min_r2 = sector.radiusMin() * sector.radiusMin();
        M_max_r2 = sector.radiusMax() * sector.radiusMax();
        // Then a point on the ring is off the centre, and with a positive tangent a product
        // test that keeps a point has also found it in front of the centre.
        M_clear = M_usable && M_min_r2 > 1.0e-12 && M_tan_in > 0.0;
    }

    /// Keeps, in their order, the points the sector contains. `bounds` holds all points before
    /// and after.
    void filter(std::vector<Vector2D>* points, PointBounds* bounds) const
    {
        // Filters in place: out never passes in, so kept points move forward over dropped ones and
        // the vector is shortened once at the end.
        Vector2D* const begin = points->data();
        const Vector2D* const end = begin + points->size();
        Vector2D* out = begin;
        const Vector2D* in = begin;
        if (M_clear) {
            // The box tests are sound only for a known box.
            const bool ring = bounds->known && ringHolds(*bounds);
            const bool cone = bounds->known && coneHolds(*bounds);
            if (ring && cone) {
                return;  // every point stays
            }
            // Starts as an empty box, infinite the wrong way, so the first kept point sets every
            // bound.
            PointBounds kept;
            kept.min_x = kept.min_y = std::numeric_limits<double>::infinity();
            kept.max_x = kept.max_y = -std::numeric_limits<double>::infinity();
            // A test that holds for the whole box is dropped from the loop through the template
            // arguments.
            if (ring) {
                in = filterClear<false, true>(begin, end, &out, &kept);
            } else if (cone) {
                in = filterClear<true, false>(begin, end, &out, &kept);
            } else {
                in = filterClear<true, true>(begin, end, &out, &kept);
            }
            // The kept points of a box of finite points: the smaller box holds them.
            if (in == end && bounds->known) {
                // Only a full pass may shrink the box, and no kept point means no box; after an
                // early break the old box stays, which still holds every point.
                kept.known = out != begin;
                *bounds = kept;
            }
        }
        // Points after a break, or every point when the fast path is off, take the full test;
        // M_clear implies M_usable, so a break always lands here.
        if (M_usable) {
            for (; in != end; ++in) {
                if (!outsideNearEdge(*in)) {
                    *out++ = *in;
                }
            }
        } else {
            // An arc of 170 degrees or more, or one whose edges are not in order, goes through
            // Sector2D::contains for every point.
            for (; in != end; ++in) {
                if (M_sector.contains(*in)) {
                    *out++ = *in;
                }
            }
        }
        points->resize(static_cast<std::size_t>(out - begin));
    }

private:
    // Radians; the exact test's angles are good to about 1e-15.
    static constexpr double EDGE_MARGIN = 1.0e-9;

    // Each step of the tests below (a difference, a product by a fixed factor, a sum) is
    // rounded monotonically, so over a box of points each computed value lies between its
    // values computed at the box's corners: the tests then hold for every point at once.

    // Whether the ring test keeps every point in the box.
    bool ringHolds(const PointBounds& b) const
    {
        // Example: centre (0, 0) and box x in [1, 2], y in [-1, 1] give near2 = 1 and far2 = 5, so
        // the ring must run from at most 1 to at least the root of 5.
        const double x0 = b.min_x - M_cx;
        const double x1 = b.max_x - M_cx;
        const double y0 = b.min_y - M_cy;
        const double y1 = b.max_y - M_cy;
        const double far_x = std::max(std::fabs(x0), std::fabs(x1));
        const double far_y = std::max(std::fabs(y0), std::fabs(y1));
        const double near_x =
            (x0 <= 0.0 && 0.0 <= x1) ? 0.0 : std::min(std::fabs(x0), std::fabs(x1));
        const double near_y =
            (y0 <= 0.0 && 0.0 <= y1) ? 0.0 : std::min(std::fabs(y0), std::fabs(y1));
        const double far2 = far_x * far_x + far_y * far_y;
        const double near2 = near_x * near_x + near_y * near_y;
        return near2 >= M_min_r2 && far2 <= M_max_r2;
    }

    // Whether the products keep every point in the box (across < tan_in * along).
    bool coneHolds(const PointBounds& b) const
    {
        const double x0 = b.min_x - M_cx;
        const double x1 = b.max_x - M_cx;
        const double y0 = b.min_y - M_cy;
        const double y1 = b.max_y - M_cy;
        // Each product takes the corner coordinate that makes it least or greatest, chosen by the
        // signs of ux and uy.
        const bool ux_pos = M_ux >= 0.0;
        const bool uy_pos = M_uy >= 0.0;
        // along = dx * ux + dy * uy at its least
        const double along = (ux_pos ? x0 : x1) * M_ux + (uy_pos ? y0 : y1) * M_uy;
        // dy * ux - dx * uy at its greatest and least
        const double cross_hi = (ux_pos ? y1 : y0) * M_ux - (uy_pos ? x0 : x1) * M_uy;
        const double cross_lo = (ux_pos ? y0 : y1) * M_ux - (uy_pos ? x1 : x0) * M_uy;
        const double across = std::max(std::fabs(cross_hi), std::fabs(cross_lo));
        // With tan_in positive this also needs along positive, so every point of the box lies in
        // front of the centre.
        return across < M_tan_in * along;
    }

    // Keeps the points from `in` on at *out_pos while each is decided by the products alone
    // (no arc tangent in this loop, so the values stay in registers) and widens *kept by
    // them; returns the first point that needs the exact test, or `end`. RING or CONE false
    // leaves out a test that holds for every point.
    template <bool RING, bool CONE>
    const Vector2D* filterClear(const Vector2D* in, const Vector2D* const end,
                                Vector2D** out_pos, PointBounds* kept) const
    {
        // Copies into locals so the loop reads no memory but the points.
        const double cx = M_cx;
        const double cy = M_cy;
        const double min_r2 = M_min_r2;
        const double max_r2 = M_max_r2;
        const double ux = M_ux;
        const double uy = M_uy;
        const double tan_in = M_tan_in;
        const double tan_out = M_tan_out;
        double min_x = kept->min_x;
        double max_x = kept->max_x;
        double min_y = kept->min_y;
        double max_y = kept->max_y;
        Vector2D* out = *out_pos;
        for (; in != end; ++in) {
            const double dx = in->x - cx;
            const double dy = in->y - cy;
            if (RING) {
                const double r2 = dx * dx + dy * dy;
                if (r2 < min_r2 || r2 > max_r2) {
                    continue;
                }
            }
            if (CONE) {
                const double along = dx * ux + dy * uy;
                const double across = std::fabs(dy * ux - dx * uy);
                // Three outcomes: inside the inner cone the point is kept; behind the centre or
                // beyond the outer cone it is dropped; in the band between, within EDGE_MARGIN of
                // an edge, or on NaN values the loop stops so the caller applies the exact test
                // from this point on.
                if (!(across < tan_in * along)) {
                    if (along <= 0.0 || across > tan_out * along) {
                        continue;
                    }
                    break;
                }
            }
            // Only kept points widen the box, which becomes the new bound when the pass reaches
            // the end here.
            min_x = std::min(min_x, in->x);
            max_x = std::max(max_x, in->x);
            min_y = std::min(min_y, in->y);
            max_y = std::max(max_y, in->y);
            *out++ = *in;
        }
        kept->min_x = min_x;
        kept->max_x = max_x;
        kept->min_y = min_y;
        kept->max_y = max_y;
        *out_pos = out;
        // Equal to end when the products decided every point.
        return in;
    }

    // The whole test for one point of a usable sector.
    bool outsideNearEdge(const Vector2D& p) const
    {
        // Returns true to drop p. The ring comes first, then the cone tests of filterClear; a
        // point within 1e-12 squared of the centre has no direction and, like a point in the edge
        // band, goes to Sector2D::contains.
        const double dx = p.x - M_cx;
        const double dy = p.y - M_cy;
        const double r2 = dx * dx + dy * dy;
        if (r2 < M_min_r2 || r2 > M_max_r2) {
            return true;
        }
        if (r2 > 1.0e-12) {
            const double along = dx * M_ux + dy * M_uy;
            const double across = std::fabs(dy * M_ux - dx * M_uy);
            if (along <= 0.0) {
                return true;
            }
            if (across < M_tan_in * along) {
                return false;
            }
            if (across > M_tan_out * along) {
                return true;
            }
        }
        return !M_sector.contains(p);
    }

    // Held by reference: the filter must not outlive its sector, as in updatePointsBy where both
    // live for one statement.
    const Sector2D& M_sector;
    // False for arcs of 170 degrees or more or whose left start is not left of the right end; then
    // only the exact test is used.
    bool M_usable;
    double M_ux;
    double M_uy;
    double M_tan_in;
    double M_tan_out;
    double M_cx;
    double M_cy;
    double M_min_r2;
    double M_max_r2;
    // Turns on the box shortcuts and the register loop of filterClear.
    bool M_clear;
};

}  // namespace

namespace localization_internal {

// A function-local static: every LocalizationDefault in the process draws from one sequence, so
// the points produced depend on every draw made before.
std::mt19937& resample_generator()
{
    static std::mt19937 s_gen(RESAMPLE_SEED);
    return s_gen;
}

double draw_jitter(std::mt19937& gen)
{
    // Example: x = 2^31 gives u = 0.5 and a jitter of 0; x = 0 gives -0.01.
    const double u = static_cast<double>(gen()) / 4294967296.0;  // x / 2^32
    return 0.02 * u - 0.01;
}

// When n divides 2^31, g is 2^31 / n; otherwise r halves and g doubles while (r / n) / 32 is at
// least n. Example: n = 4 gives g = 2^29, an index of (x >> 29) mod 4; n = 3 stops at r = 256
// after 23 halvings, so g = 2^24 and the index is (x >> 24) mod 3.
std::uint32_t index_divisor(const int n)
{
    const std::uint32_t un = static_cast<std::uint32_t>(n);
    std::uint32_t r = 0x80000000u;  // 2^31
    std::uint32_t g = 2;
    if (r % un == 0) {
        g = r / un;
    } else {
        while ((r / un) / 32 >= un) {
            r /= 2;
            g *= 2;
        }
    }
    return g;
}

int draw_index(std::mt19937& gen, const int n, const std::uint32_t divisor)
{
    // n below 1 draws nothing, so the generator's state is left as it was.
    if (n < 1) {
        return 0;
    }
    const std::uint32_t x = static_cast<std::uint32_t>(gen());
    return static_cast<int>((x / divisor) % static_cast<std::uint32_t>(n));
}

// Works the divisor out on every call; resamplePoints uses the three-argument form to do it once
// per refill.
int draw_index(std::mt19937& gen, const int n)
{
    if (n < 1) {
        return 0;
    }
    return draw_index(gen, n, index_divisor(n));
}

}  // namespace localization_internal

namespace {

// Added to the face error, it gives the half-width of every seen direction.
constexpr double DIR_ERROR = 0.5;  // error of one seen direction, degrees
// Size the candidate cloud is refilled to after each filter step.
constexpr std::size_t RESAMPLE_COUNT = 50;
// Caps the seen markers after the first that filter the cloud in one localizeSelf.
constexpr std::size_t MAX_MAIN_FILTERS = 30;
// Caps the seen markers that filter a cloud rebuilt from a behind marker.
constexpr std::size_t MAX_BEHIND_FILTERS = 20;
// A behind marker is matched to a landmark only within 3 of the estimated position (9 is its
// square).
constexpr double BEHIND_MARKER_DIST2 = 3.0 * 3.0;

using MarkerCont = VisualSensor::MarkerCont;
using LineCont = VisualSensor::LineCont;

}  // namespace

// Keeps the landmark table, the candidate cloud, a box around it and the cached edge tangents from
// call to call.
struct LocalizationDefault::Impl {
    ObjectTable M_object_table;
    std::vector<Vector2D> M_points;
    PointBounds M_bounds;  // around M_points
    EdgeTangents M_tangents;

    Impl()
    {
        // A full grid has at most 32 times 16 = 512 points, filters only shrink it and refills
        // stop at 50, so the vector never grows past this.
        M_points.reserve(1024);
    }

    // Places the goal-post flags for the goal width the server announced last.
    void syncServerParam()
    {
        // Rebuilds only when the goal half-width changed, so a see does not rebuild the table each
        // time.
        const ServerParam& param = ServerParam::i();
        if (param.goalHalfWidth() != M_object_table.goalHalfWidth()) {
            M_object_table.rebuild(param);
        }
    }

    const Vector2D* landmark(const MarkerID id) const
    {
        // Returns nullptr for an id the table has no position for; every caller then gives up.
        const auto it = M_object_table.landmarkMap().find(id);
        return it == M_object_table.landmarkMap().end() ? nullptr : &it->second;
    }

    double getFaceDirByLines(const LineCont& lines) const;
    double getFaceDirByMarkers(const MarkerCont& markers) const;

    void generatePoints(const VisualSensor::MarkerT& marker, MarkerID id, const double& face,
                        const double& face_err);
    void updatePointsBy(const VisualSensor::MarkerT& marker, MarkerID id, const double& face,
                        const double& face_err);
    void resamplePoints(const VisualSensor::MarkerT& marker, MarkerID id, const double& face,
                        const double& face_err);
    void updatePointsByMarkers(const MarkerCont& markers, const double& face,
                               const double& face_err);
    void filterAndResample(MarkerCont::const_iterator from, const MarkerCont& markers,
                           std::size_t max_filters, const double& face, const double& face_err);
    void updatePointsByBehindMarker(const MarkerCont& markers, const MarkerCont& behind_markers,
                                    const Vector2D& self_pos, const double& face,
                                    const double& face_err, const GameTime& current);
    bool averagePoints(Vector2D* pos, Vector2D* pos_err) const;
    MarkerID getNearestMarker(VisualSensor::ObjectType type, const Vector2D& pos) const;
    void getDirRange(const double& seen_dir, const double& face, const double& face_err,
                     double* average, double* err) const;
};

double LocalizationDefault::Impl::getFaceDirByLines(const LineCont& lines) const
{
    // Returns DIR_ERR when no line was seen or the first line is not one of the four named lines;
    // the caller then tries the markers.
    if (lines.empty()) {
        return VisualSensor::DIR_ERR;
    }

    const VisualSensor::LineT& line = lines.front();
    // Shifts the seen direction 90 degrees toward zero: 30 gives -60 and -40 gives 50.
    const double a = (line.dir_ < 0.0 ? line.dir_ + 90.0 : line.dir_ - 90.0);

    double face = 0.0;
    switch (line.id_) {
    case Line_Left:
        // Each line has its own global angle. Example: Line_Right seen at 30 gives a = -60 and a
        // face of 60.
        face = 180.0 - a;
        break;
    case Line_Right:
        face = 0.0 - a;
        break;
    case Line_Top:
        face = -90.0 - a;
        break;
    case Line_Bottom:
        face = 90.0 - a;
        break;
    default:
        return VisualSensor::DIR_ERR;
    }

    // Two lines are seen only from outside the pitch, looking back across the near line.
    if (lines.size() > 1) {
        face += 180.0;
    }
    return AngleDeg::normalize_angle(face);
}

double LocalizationDefault::Impl::getFaceDirByMarkers(const MarkerCont& markers) const
{
    // Needs two markers with known positions and usable distances; otherwise DIR_ERR.
    if (markers.size() < 2) {
        return VisualSensor::DIR_ERR;
    }

    // Only the first and last markers of the list are used.
    const VisualSensor::MarkerT& nearest = markers.front();
    const VisualSensor::MarkerT& farthest = markers.back();

    const Vector2D* near_pos = landmark(nearest.id_);
    const Vector2D* far_pos = landmark(farthest.id_);
    if (!near_pos || !far_pos) {
        return VisualSensor::DIR_ERR;
    }

    double near_dist = 0.0;
    double far_dist = 0.0;
    // The table turns each seen distance into an average distance; the error is not needed here.
    if (!M_object_table.getStaticObjInfo(nearest.dist_, &near_dist, nullptr)
        || !M_object_table.getStaticObjInfo(farthest.dist_, &far_dist, nullptr)) {
        return VisualSensor::DIR_ERR;
    }

    // The relative vectors use the seen directions without any face, so they sit in the player's
    // face frame; the global direction of near minus far less its seen direction is the face.
    const Vector2D near_rel = Vector2D::polar2vector(near_dist, AngleDeg(nearest.dir_));
    const Vector2D far_rel = Vector2D::polar2vector(far_dist, AngleDeg(farthest.dir_));

    // Direction between the two landmarks on the pitch minus the same direction as seen.
    return AngleDeg::normalize_angle((*near_pos - *far_pos).th().degree()
                                     - (near_rel - far_rel).th().degree());
}

void LocalizationDefault::Impl::generatePoints(const VisualSensor::MarkerT& marker,
                                               const MarkerID id, const double& face,
                                               const double& face_err)
{
    // Any failure below leaves an empty cloud and no box, which localizeSelf reads as no position.
    M_points.clear();
    M_bounds.known = false;

    const Vector2D* marker_pos = landmark(id);
    if (!marker_pos) {
        std::cerr << "localization_default" << " (generatePoints) cannot find marker id ??"
                  << std::endl;
        return;
    }

    double ave_dist = 0.0;
    double dist_error = 0.0;
    if (!M_object_table.getStaticObjInfo(marker.dist_, &ave_dist, &dist_error)) {
        std::cerr << "localization_default" << " (generatePoints) marker dist error"
                  << std::endl;
        return;
    }

    // Radial steps over [a - e, a + e].
    const double dist_range = dist_error * 2.0;
    // Example: error 0.5 gives a step of 0.03125 and 32 steps, clamped to 16 radii 1/15 apart;
    // error 0.005 gives step 0.01 and 2 radii, the two ends of the range.
    const double dist_step_size = std::max(dist_error / 16.0, 0.01);
    const int dist_divs = clamp_to_int(std::ceil(dist_range / dist_step_size), 2, 16, 2);
    const double dist_inc = dist_range / (dist_divs - 1);

    // Angular steps over the direction half-width on either side.
    double ave_dir = 0.0;
    double dir_error = 0.0;
    getDirRange(marker.dir_, face, face_err, &ave_dir, &dir_error);
    ave_dir += 180.0;  // from the landmark back to the player

    const double dir_range = dir_error * 2.0;
    // Length of the arc at the average distance. Example: distance 10 and a half-width of 1 degree
    // give 2 degrees of arc, about 0.35 long, a step near 0.011 and 32 directions; arcs shorter
    // than 0.32 get fewer, down to 2.
    const double circum = 2.0 * AngleDeg::PI * ave_dist * (dir_range / 360.0);
    const double circum_step_size = std::max(circum / 32.0, 0.01);
    const int dir_divs = clamp_to_int(std::ceil(circum / circum_step_size), 2, 32, 2);
    const double dir_inc = dir_range / (dir_divs - 1);

    const double mx = marker_pos->x;
    const double my = marker_pos->y;
    // Points lie ray by ray at index idir * dist_divs + idist, radii ascending along each ray.
    M_points.resize(static_cast<std::size_t>(dir_divs) * static_cast<std::size_t>(dist_divs));
    Vector2D* out = M_points.data();
    double ends_sum = 0.0;
    AngleDeg dir(ave_dir - dir_error);
    for (int idir = 0; idir < dir_divs; ++idir, dir += dir_inc) {
        const Vector2D unit = Vector2D::polar2vector(1.0, dir);
        const double ux = unit.x;
        const double uy = unit.y;
        const Vector2D* const ray = out;
        double radius = ave_dist - dist_error;
        for (int idist = 0; idist < dist_divs; ++idist, radius += dist_inc, ++out) {
            out->x = mx + radius * ux;
            out->y = my + radius * uy;
        }
        // The radius moves by the same step each time, so along a ray each coordinate is
        // monotone and the ray's ends bound it.
        const Vector2D& last = ray[dist_divs - 1];
        if (idir == 0) {
            M_bounds.startAt(ray[0]);
        } else {
            M_bounds.extendBy(ray[0]);
        }
        M_bounds.extendBy(last);
        // The ends are summed only to learn whether all of them are finite.
        ends_sum += ray[0].x + ray[0].y + last.x + last.y;
    }
    // Finite ends give finite rays; a sum that is not finite may only overflow: no box then.
    M_bounds.known = std::isfinite(ends_sum);
}

void LocalizationDefault::Impl::updatePointsBy(const VisualSensor::MarkerT& marker,
                                               const MarkerID id, const double& face,
                                               const double& face_err)
{
    // A missing landmark or an unusable distance leaves the cloud as it was.
    const Vector2D* marker_pos = landmark(id);
    if (!marker_pos) {
        std::cerr << "localization_default" << ": " << 472
                  << " why cannot find nearest behind marker id ??" << std::endl;
        dlog.addText(Logger::WORLD,
                     "localization_default (updatePointsBy)"
                     " why cannot find CLOSE behind marker id ??");
        return;
    }

    double ave_dist = 0.0;
    double dist_error = 0.0;
    if (!M_object_table.getStaticObjInfo(marker.dist_, &ave_dist, &dist_error)) {
        std::cerr << "localization_default" << " (updatePointsBy) unexpected marker distance "
                  << marker.dist_ << std::endl;
        dlog.addText(Logger::WORLD,
                     "localization_default (updatePointsBy) unexpected marker distance = %f",
                     marker.dist_);
        return;
    }

    double ave_dir = 0.0;
    double dir_error = 0.0;
    getDirRange(marker.dir_, face, face_err, &ave_dir, &dir_error);
    ave_dir += 180.0;

    // Ring sector around the landmark: distances a - e to a + e and directions back from the
    // landmark within the direction half-width; a candidate must lie in it to stay.
    const Sector2D sector(*marker_pos, ave_dist - dist_error, ave_dist + dist_error,
                          AngleDeg(ave_dir - dir_error), AngleDeg(ave_dir + dir_error));

    // Narrows the cloud in place and keeps M_bounds around what stays.
    SectorFilter(sector, &M_tangents).filter(&M_points, &M_bounds);
}

void LocalizationDefault::Impl::resamplePoints(const VisualSensor::MarkerT& marker,
                                               const MarkerID id, const double& face,
                                               const double& face_err)
{
    using localization_internal::draw_index;
    using localization_internal::draw_jitter;

    const std::size_t count = M_points.size();
    // A cloud of 50 or more points is left as it is.
    if (count >= RESAMPLE_COUNT) {
        return;
    }

    // An emptied cloud is rebuilt whole from the marker handed in, losing what earlier markers had
    // filtered.
    if (count == 0) {
        generatePoints(marker, id, face, face_err);
        return;
    }

    std::mt19937& gen = localization_internal::resample_generator();
    // Finite points moved by at most 0.01 stay finite: a known box only widens.

    if (count == 1) {
        // One survivor: 49 copies within 0.01 of it in each coordinate.
        const Vector2D base = M_points.front();
        for (std::size_t i = 1; i < RESAMPLE_COUNT; ++i) {
            // dy is drawn before dx, and both before the index below; this order fixes which
            // generator outputs each new point gets.
            const double dy = draw_jitter(gen);
            const double dx = draw_jitter(gen);
            M_points.emplace_back(base.x + dx, base.y + dy);
            M_bounds.extendBy(M_points.back());
        }
        return;
    }

    // Copies of the points present before the resampling, never of appended ones.
    const int n = static_cast<int>(count);
    // The divisor depends only on n, so it is worked out once per refill. Example: 3 survivors get
    // 47 new points, each a jittered copy of one of them picked by (x >> 24) mod 3.
    const std::uint32_t divisor = localization_internal::index_divisor(n);
    for (std::size_t i = count; i < RESAMPLE_COUNT; ++i) {
        const double dy = draw_jitter(gen);
        const double dx = draw_jitter(gen);
        // base is copied out before emplace_back, which may move the elements.
        const Vector2D base = M_points[draw_index(gen, n, divisor)];
        M_points.emplace_back(base.x + dx, base.y + dy);
        M_bounds.extendBy(M_points.back());
    }
}

void LocalizationDefault::Impl::updatePointsByMarkers(const MarkerCont& markers,
                                                      const double& face,
                                                      const double& face_err)
{
    if (markers.empty()) {
        return;
    }
    // The first marker built the cloud in localizeSelf, so filtering starts at the second.
    filterAndResample(std::next(markers.begin()), markers, MAX_MAIN_FILTERS, face, face_err);
}

// Filters by at most max_filters markers from `from` on; after each one the candidates are
// refilled around the nearest marker.
void LocalizationDefault::Impl::filterAndResample(MarkerCont::const_iterator from,
                                                  const MarkerCont& markers,
                                                  const std::size_t max_filters,
                                                  const double& face, const double& face_err)
{
    // Every refill uses the first marker of the list, whichever marker emptied the cloud.
    const VisualSensor::MarkerT& first = markers.front();

    std::size_t filtered = 0;
    // Each marker costs one filter and one refill; markers past max_filters are not used.
    for (auto it = from; it != markers.end() && filtered < max_filters; ++it, ++filtered) {
        updatePointsBy(*it, it->id_, face, face_err);
        resamplePoints(first, first.id_, face, face_err);
    }
}

void LocalizationDefault::Impl::updatePointsByBehindMarker(const MarkerCont& markers,
                                                           const MarkerCont& behind_markers,
                                                           const Vector2D& self_pos,
                                                           const double& face,
                                                           const double& face_err,
                                                           const GameTime& /*current*/)
{
    // Only the first behind marker is used.
    if (behind_markers.empty()) {
        return;
    }

    const VisualSensor::MarkerT& behind = behind_markers.front();
    // A behind marker carries no landmark id; it is matched to the landmark nearest the position
    // estimated so far.
    const MarkerID id = getNearestMarker(behind.object_type_, self_pos);
    if (id == Marker_Unknown) {
        return;
    }

    updatePointsBy(behind, id, face, face_err);
    // Candidates left after the behind marker's sector mean it agrees with the cloud, which it has
    // only narrowed.
    if (!M_points.empty()) {
        return;
    }

    // Otherwise the cloud is rebuilt around the matched landmark and filtered by the seen markers
    // from the first on, refilling from the first seen marker when emptied.
    generatePoints(behind, id, face, face_err);
    if (M_points.empty() || markers.empty()) {
        return;
    }
    filterAndResample(markers.begin(), markers, MAX_BEHIND_FILTERS, face, face_err);
}

bool LocalizationDefault::Impl::averagePoints(Vector2D* pos, Vector2D* pos_err) const
{
    // An empty cloud writes nothing and returns false.
    if (M_points.empty()) {
        return false;
    }

    double sum_x = 0.0;
    double sum_y = 0.0;
    double min_x = M_points.front().x;
    double max_x = min_x;
    double min_y = M_points.front().y;
    double max_y = min_y;

    for (const Vector2D& p : M_points) {
        sum_x += p.x;
        sum_y += p.y;
        min_x = std::min(min_x, p.x);
        max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
    }

    const double n = static_cast<double>(M_points.size());
    pos->assign(sum_x / n, sum_y / n);
    // The error is half the cloud's range in each axis, not a deviation. Example: x from 1.0 to
    // 1.4 gives an x error of 0.2.
    pos_err->assign((max_x - min_x) * 0.5, (max_y - min_y) * 0.5);
    return true;
}

MarkerID LocalizationDefault::Impl::getNearestMarker(const VisualSensor::ObjectType type,
                                                     const Vector2D& pos) const
{
    if (type == VisualSensor::Obj_Goal_Behind) {
        // Goal flags seen behind are told apart by the side of the pitch the estimate is on.
        return pos.x < 0.0 ? Goal_L : Goal_R;
    }

    MarkerID candidate = Marker_Unknown;
    // Starts at the squared cutoff, so with nothing nearer the result is Marker_Unknown.
    double min_dist2 = BEHIND_MARKER_DIST2;
    // Ascending ids, strict comparison: the lower id wins a tie.
    for (const auto& entry : M_object_table.landmarkMap()) {
        const double d2 = entry.second.dist2(pos);
        if (d2 < min_dist2) {
            min_dist2 = d2;
            candidate = entry.first;
        }
    }
    return candidate;
}

void LocalizationDefault::Impl::getDirRange(const double& seen_dir, const double& face,
                                            const double& face_err, double* average,
                                            double* err) const
{
    *average = seen_dir + face;
    *err = DIR_ERROR + face_err;
}

// The Impl lives as long as the object, so the cloud and tangent cache carry from one see to the
// next.
LocalizationDefault::LocalizationDefault()
    : M_impl(std::make_unique<Impl>())
{}

LocalizationDefault::~LocalizationDefault() = default;

const ObjectTable& LocalizationDefault::objectTable() const
{
    return M_impl->M_object_table;
}

bool LocalizationDefault::updateBySenseBody(const BodySensor& /*body*/)
{
    // Every sense_body is accepted and changes nothing here.
    return true;
}

bool LocalizationDefault::estimateSelfFace(const VisualSensor& see, double* face, double* err)
{
    // The landmark table is matched to the server parameters before any lookup.
    M_impl->syncServerParam();

    *face = M_impl->getFaceDirByLines(see.lines());
    // The markers are tried only when the lines gave nothing.
    if (*face == VisualSensor::DIR_ERR) {
        *face = M_impl->getFaceDirByMarkers(see.markers());
    }
    // Both sources give the same error, DIR_ERROR; on failure err stays unwritten and face holds
    // DIR_ERR.
    if (*face == VisualSensor::DIR_ERR) {
        return false;
    }

    *err = DIR_ERROR;
    return true;
}

bool LocalizationDefault::localizeSelf(const VisualSensor& see, const double& self_face,
                                       const double& self_face_err, Vector2D* pos,
                                       Vector2D* pos_err)
{
    M_impl->syncServerParam();

    // Outputs are reset first, so every false return leaves the invalid vector and a zero error.
    pos->invalidate();
    pos_err->assign(0.0, 0.0);

    const MarkerCont& markers = see.markers();
    if (markers.empty()) {
        return false;
    }

    const VisualSensor::MarkerT& first = markers.front();
    // The cloud starts as the grid of the first marker; an unknown id or distance leaves it empty.
    M_impl->generatePoints(first, first.id_, self_face, self_face_err);
    if (M_impl->M_points.empty()) {
        return false;
    }

    M_impl->updatePointsByMarkers(markers, self_face, self_face_err);
    // The estimate from the seen markers, also the point a behind marker is matched against.
    M_impl->averagePoints(pos, pos_err);

    if (!see.behindMarkers().empty()) {
        M_impl->updatePointsByBehindMarker(markers, see.behindMarkers(), *pos, self_face,
                                           self_face_err, see.time());
        // An emptied candidate set keeps the estimate from the seen markers alone.
        Vector2D behind_pos;
        Vector2D behind_err;
        if (M_impl->averagePoints(&behind_pos, &behind_err)) {
            *pos = behind_pos;
            *pos_err = behind_err;
        }
    }

    // False while either coordinate equals Vector2D::ERROR_VALUE.
    return pos->x != Vector2D::ERROR_VALUE && pos->y != Vector2D::ERROR_VALUE;
}

bool LocalizationDefault::localizeBallRelative(const VisualSensor& see, const double& self_face,
                                               const double& self_face_err, Vector2D* rpos,
                                               Vector2D* rpos_err, Vector2D* rvel,
                                               Vector2D* rvel_err) const
{
    // Only the first seen ball is used; with none the call returns false and writes nothing.
    if (see.balls().empty()) {
        return false;
    }

    const VisualSensor::BallT& ball = see.balls().front();

    double ave_dist = 0.0;
    double dist_error = 0.0;
    // The movable-object lookup turns the seen distance into an average and its error.
    if (!M_impl->M_object_table.getMovableObjInfo(ball.dist_, &ave_dist, &dist_error)) {
        std::cerr << "localization_default (localizeBallRelative) unexpected ball distance "
                  << ball.dist_ << std::endl;
        dlog.addText(Logger::WORLD,
                     "localization_default (localizeBallRelative) unexpected ball distance %f",
                     ball.dist_);
        return false;
    }

    // Ring sector of the ball: distance a plus or minus e, direction seen plus face, plus or minus
    // 0.5 plus the face error.
    const double max_dist = ave_dist + dist_error;
    const double min_dist = ave_dist - dist_error;

    double ave_dir = 0.0;
    double dir_error = 0.0;
    M_impl->getDirRange(ball.dir_, self_face, self_face_err, &ave_dir, &dir_error);
    const AngleDeg max_dir(ave_dir + dir_error);
    const AngleDeg min_dir(ave_dir - dir_error);

    *rpos = Vector2D::polar2vector(ave_dist, AngleDeg(ave_dir));

    // Error box of the four corners of the ring sector (the arc between them is not used).
    {
        const Vector2D corners[4] = {
            Vector2D::polar2vector(max_dist, max_dir),
            Vector2D::polar2vector(max_dist, min_dir),
            Vector2D::polar2vector(min_dist, max_dir),
            Vector2D::polar2vector(min_dist, min_dir),
        };
        double min_x = corners[0].x, max_x = corners[0].x;
        double min_y = corners[0].y, max_y = corners[0].y;
        for (const Vector2D& c : corners) {
            min_x = std::min(min_x, c.x);
            max_x = std::max(max_x, c.x);
            min_y = std::min(min_y, c.y);
            max_y = std::max(max_y, c.y);
        }
        rpos_err->assign((max_x - min_x) * 0.5, (max_y - min_y) * 0.5);
    }

    // A rate over a printed distance of 0 has no meaning: such a ball gives no velocity.
    if (!ball.has_vel_ || ball.dist_ <= 0.0) {
        return true;
    }

    // Candidate velocities from the extremes of distance, radial rate, direction change
    // and direction: v = rate * r along the line of sight plus dir_chng * r across it.
    const double rate = ball.dist_chng_ / ball.dist_;
    // Example: seen distance 10 with change 1 gives rate 0.1; at r = 10 the radial part is 1.1 or
    // 0.9, and with no direction change 0.05 degrees adds about 0.0087 across.
    const double dists[2] = { max_dist, min_dist };
    const double rates[2] = { rate + 0.01, rate - 0.01 };
    const double dir_chngs[2] = { ball.dir_chng_ + 0.05, ball.dir_chng_ - 0.05 };
    const AngleDeg dirs[2] = { max_dir, min_dir };

    double sum_x = 0.0, sum_y = 0.0;
    double min_x = 0.0, max_x = 0.0, min_y = 0.0, max_y = 0.0;
    bool first = true;
    // All 16 combinations of the two extremes of each input; their mean is the velocity and half
    // their spread the error.
    for (const double r : dists) {
        for (const double k : rates) {
            for (const double w : dir_chngs) {
                for (const AngleDeg& th : dirs) {
                    const double radial = k * r;
                    const double tangential = w * AngleDeg::DEG2RAD * r;
                    const double c = th.cos();
                    const double s = th.sin();
                    const double vx = radial * c - tangential * s;
                    const double vy = radial * s + tangential * c;
                    sum_x += vx;
                    sum_y += vy;
                    if (first) {
                        min_x = max_x = vx;
                        min_y = max_y = vy;
                        first = false;
                    } else {
                        min_x = std::min(min_x, vx);
                        max_x = std::max(max_x, vx);
                        min_y = std::min(min_y, vy);
                        max_y = std::max(max_y, vy);
                    }
                }
            }
        }
    }

    // The velocity stays relative to the player: no own velocity is added here, unlike in
    // localizePlayer.
    const Vector2D vel(sum_x / 16.0, sum_y / 16.0);
    const Vector2D vel_err((max_x - min_x) * 0.5, (max_y - min_y) * 0.5);
    // Change values near the largest double overflow here: the ball then gives no velocity.
    if (!std::isfinite(vel.x) || !std::isfinite(vel.y) || !std::isfinite(vel_err.x)
        || !std::isfinite(vel_err.y)) {
        std::cerr << "localization_default (localizeBallRelative) unusable ball velocity"
                  << std::endl;
        // The position is already written, so the call still succeeds, leaving rvel and rvel_err
        // as they were.
        return true;
    }
    *rvel = vel;
    *rvel_err = vel_err;
    return true;
}

bool LocalizationDefault::localizePlayer(const VisualSensor::PlayerT& from,
                                         const double& self_face,
                                         const double& /*self_face_err*/,
                                         const Vector2D& self_pos, const Vector2D& self_vel,
                                         PlayerT* to) const
{
    double ave_dist = 0.0;
    // Only the average distance is needed for a player.
    if (!M_impl->M_object_table.getMovableObjInfo(from.dist_, &ave_dist, nullptr)) {
        std::cerr << "localization_default (localizePlayer) Unexpected player distance "
                  << from.dist_ << std::endl;
        dlog.addText(Logger::WORLD,
                     "localization_default (localizePlayer) Unexpected player distance %f",
                     from.dist_);
        return false;
    }

    // The number later indexes per-player tables: anything but 1..11 is unknown.
    to->unum_ = scan::checkedUnum(from.unum_);
    to->goalie_ = from.goalie_;

    // Global direction of the player: seen direction plus face.
    const AngleDeg dir(from.dir_ + self_face);
    to->rpos_ = Vector2D::polar2vector(ave_dist, dir);
    to->pos_ = to->rpos_ + self_pos;

    if (from.has_vel_) {
        // Unlike for the ball, the distance change serves directly as the radial speed, with the
        // direction change times distance across; adding self_vel makes it global.
        const double tangential = ave_dist * from.dir_chng_ * AngleDeg::DEG2RAD;
        const double c = dir.cos();
        const double s = dir.sin();
        to->vel_.assign(from.dist_chng_ * c - tangential * s,
                        from.dist_chng_ * s + tangential * c);
        to->vel_ += self_vel;
        // Change values near the largest double overflow here: no velocity then.
        if (!std::isfinite(to->vel_.x) || !std::isfinite(to->vel_.y)) {
            std::cerr << "localization_default (localizePlayer) unusable player velocity"
                      << std::endl;
            to->vel_.invalidate();
        }
    } else {
        to->vel_.invalidate();
    }

    // body_ and face_ keep their old values when not seen; has_face_ tells whether they are
    // current.
    to->has_face_ = false;
    if (from.body_ != VisualSensor::DIR_ERR && from.face_ != VisualSensor::DIR_ERR) {
        to->has_face_ = true;
        to->body_ = AngleDeg::normalize_angle(from.body_ + self_face);
        to->face_ = AngleDeg::normalize_angle(from.face_ + self_face);
    }

    to->pointto_ = false;
    // Likewise arm_ is written only when a pointing direction was seen.
    if (from.arm_ != VisualSensor::DIR_ERR) {
        to->pointto_ = true;
        to->arm_ = AngleDeg::normalize_angle(from.arm_ + self_face);
    }

    to->kicked_ = from.kicked_;
    to->tackle_ = from.tackle_;
    return true;
}

}  // namespace vorn
