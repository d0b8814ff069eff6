/*
 * Builds a constrained Delaunay triangulation with CGAL from the stored points and constraint
 * index pairs, and reads the result back as point indices. addPoint and addPoints append points,
 * reporting non-finite ones but keeping their index; addConstraint checks each new segment against
 * every stored constraint with exact orientation tests before storing it as a sorted pair.
 * compute() builds a fresh CGAL triangulation on each call, tags each vertex with its input index,
 * inserts the constraints, and copies the finite faces and edges into the result containers. The
 * two search methods scan the stored points and triangles linearly without CGAL.
 */
#include <vorn/geom/triangulation.h>

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <iostream>
#include <limits>

namespace vorn {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_2;
// Each vertex carries the index of the input point it came from.
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<std::size_t, Kernel>;
using FaceBase = CGAL::Constrained_triangulation_face_base_2<Kernel>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
// Crossing constraints are refused by addConstraint, so no intersection point is ever
// constructed and every vertex is an input point.
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<
    Kernel, Tds, CGAL::No_constraint_intersection_requiring_constructions_tag>;

// Slack on the cross products in findTriangleContains; a cross product is distance times edge
// length, so the accepted distance shrinks as edges grow.
constexpr double LOCATION_TOLERANCE = 1.0e-9;

const char* source_name()
{
    // Keeps only the part after the last slash, so error lines name the file without its
    // directory.
    const char* slash = std::strrchr(__FILE__, '/');
    return slash ? slash + 1 : __FILE__;
}

Point to_point(const Vector2D& v)
{
    return Point(v.x, v.y);
}

// CGAL's predicates are undefined for an infinite or NaN coordinate (they loop or crash).
bool is_finite(const Vector2D& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// True when the segments p0-p1 and q0-q1 cross at a point inside both (exact predicates).
bool cross_properly(const Point& p0, const Point& p1, const Point& q0, const Point& q1)
{
    const int a0 = static_cast<int>(CGAL::orientation(p0, p1, q0));
    const int a1 = static_cast<int>(CGAL::orientation(p0, p1, q1));
    const int b0 = static_cast<int>(CGAL::orientation(q0, q1, p0));
    const int b1 = static_cast<int>(CGAL::orientation(q0, q1, p1));
    // Each orientation is -1, 0 or +1, so a product below 0 means strictly opposite sides; a
    // shared endpoint or a collinear overlap gives 0 and is no crossing. For (0,0)-(2,0) against
    // (1,-1)-(1,1) both products are -1.
    return a0 * a1 < 0 && b0 * b1 < 0;
}

}  // namespace

Triangulation::Triangulation()
    : M_use_triangles(true),
      M_use_edges(true)
{
}

Triangulation::~Triangulation() = default;

void Triangulation::clear()
{
    clearResults();
    M_points.clear();
    M_constraints.clear();
}

void Triangulation::clearResults()
{
    M_triangles.clear();
    M_edges.clear();
}

bool Triangulation::addPoint(const Vector2D& p)
{
    // Pushed before the test, so a refused point still takes its index.
    M_points.push_back(p);
    if (!is_finite(p)) {
        std::cerr << source_name() << ':' << __LINE__ << ": ***ERROR*** addPoint(). point "
                  << M_points.size() - 1 << " (" << p.x << ", " << p.y
                  << ") is not finite and is left out" << std::endl;
        return false;
    }
    return true;
}

std::size_t Triangulation::addPoints(const std::vector<Vector2D>& v)
{
    M_points.reserve(M_points.size() + v.size());
    for (const Vector2D& p : v) {
        addPoint(p);
    }
    // Counts refused points too; the number actually accepted is not reported.
    return v.size();
}

bool Triangulation::addConstraint(const std::size_t& origin_index,
                                  const std::size_t& terminal_index)
{
    if (origin_index == terminal_index
        || origin_index >= M_points.size()
        || terminal_index >= M_points.size()
        || !is_finite(M_points[origin_index])
        || !is_finite(M_points[terminal_index])) {
        return false;
    }

    // Sorting the pair makes (3, 1) and (1, 3) the same key, so the repeat test catches both
    // orders.
    const IndexPair key(std::min(origin_index, terminal_index),
                        std::max(origin_index, terminal_index));
    if (M_constraints.count(key) != 0) {
        return false;
    }

    // A crossing would need a vertex that is no input point, and the result could no longer
    // be given as point indices, so such a constraint is refused.
    const Point a = to_point(M_points[key.first]);
    const Point b = to_point(M_points[key.second]);
    // Linear in the number of stored constraints; segments that only share an endpoint pass.
    for (const IndexPair& c : M_constraints) {
        if (cross_properly(a, b, to_point(M_points[c.first]), to_point(M_points[c.second]))) {
            std::cerr << source_name() << ':' << __LINE__
                      << ": ***ERROR*** addConstraint(). constraint (" << key.first << ", "
                      << key.second << ") crosses constraint (" << c.first << ", " << c.second
                      << ")" << std::endl;
            return false;
        }
    }

    M_constraints.insert(key);
    return true;
}

void Triangulation::compute()
{
    // Cleared first, so a run with too few points or an exception leaves empty results rather than
    // stale ones.
    clearResults();

    const std::size_t usable = static_cast<std::size_t>(
        std::count_if(M_points.begin(), M_points.end(), is_finite));
    if (usable < 3) {
        return;
    }

    try {
        Cdt cdt;

        // Coincident points collapse into one vertex, which keeps the lowest index. Refused
        // (non-finite) points keep a null handle; no constraint refers to them.
        std::vector<Cdt::Vertex_handle> handles(M_points.size());
        // Each point location starts from the face of the previous vertex, which is cheap when
        // input points come in spatial order.
        Cdt::Face_handle hint;
        for (std::size_t i = 0; i < M_points.size(); ++i) {
            if (!is_finite(M_points[i])) {
                continue;
            }
            const std::size_t count = cdt.number_of_vertices();
            const Cdt::Vertex_handle vh = cdt.insert(to_point(M_points[i]), hint);
            // A point equal to an earlier one returns the existing vertex without adding one, so
            // info keeps the lower index: with points 0 and 2 equal, the vertex says 0 and
            // handles[2] equals handles[0].
            if (cdt.number_of_vertices() != count) {
                vh->info() = i;
            }
            handles[i] = vh;
            hint = vh->face();
        }

        for (const IndexPair& c : M_constraints) {
            const Cdt::Vertex_handle v0 = handles[c.first];
            const Cdt::Vertex_handle v1 = handles[c.second];
            // Both ends collapsed into one vertex would make a zero-length constraint, so it is
            // skipped.
            if (v0 != v1) {
                cdt.insert_constraint(v0, v1);
            }
        }

        if (M_use_triangles) {
            M_triangles.reserve(cdt.number_of_faces());
            for (Cdt::Finite_faces_iterator f = cdt.finite_faces_begin();
                 f != cdt.finite_faces_end();
                 ++f) {
                const std::size_t i0 = f->vertex(0)->info();
                const std::size_t i1 = f->vertex(1)->info();
                const std::size_t i2 = f->vertex(2)->info();
                if (i0 < M_points.size() && i1 < M_points.size() && i2 < M_points.size()) {
                    M_triangles.emplace_back(i0, i1, i2);
                }
            }
        }

        if (M_use_edges) {
            for (Cdt::Finite_edges_iterator e = cdt.finite_edges_begin();
                 e != cdt.finite_edges_end();
                 ++e) {
                const Cdt::Face_handle f = e->first;
                // An edge is a face plus the index of the vertex opposite it; the vertices cw and
                // ccw of that index are its ends. Each finite edge is visited once.
                const std::size_t i0 = f->vertex(Cdt::cw(e->second))->info();
                const std::size_t i1 = f->vertex(Cdt::ccw(e->second))->info();
                if (i0 < M_points.size() && i1 < M_points.size()) {
                    M_edges.emplace_back(std::min(i0, i1), std::max(i0, i1));
                }
            }
        }
    } catch (const std::exception& e) {
        // Any std::exception from building or reading back is reported and partial results
        // dropped, so callers see complete results or none.
        std::cerr << source_name() << ':' << __LINE__ << ": ***ERROR*** compute(). "
                  << e.what() << std::endl;
        clearResults();
    }
}

const Triangulation::Triangle* Triangulation::findTriangleContains(const Vector2D& point) const
{
    // Returns the first match in M_triangles order; a point on an edge shared by two triangles
    // gets whichever comes first.
    for (const Triangle& t : M_triangles) {
        const Vector2D a = M_points[t.v0_] - point;
        const Vector2D b = M_points[t.v1_] - point;
        const Vector2D c = M_points[t.v2_] - point;

        const double ab = a.x * b.y - a.y * b.x;
        const double bc = b.x * c.y - b.y * c.x;
        const double ca = c.x * a.y - c.y * a.x;

        // All three cross products non-negative accepts one turning order, all non-positive the
        // other. For (0,0), (1,0), (0,1) and point (0.5, 0): ab = 0, bc = 0.5, ca = 0.5, so the
        // edge point is accepted.
        if ((ab >= -LOCATION_TOLERANCE && bc >= -LOCATION_TOLERANCE && ca >= -LOCATION_TOLERANCE)
            || (ab <= LOCATION_TOLERANCE && bc <= LOCATION_TOLERANCE
                && ca <= LOCATION_TOLERANCE)) {
            return &t;
        }
    }
    return nullptr;
}

int Triangulation::findNearestPoint(const Vector2D& point) const
{
    int result = -1;
    // Strict < below keeps the lowest index on ties; with no finite point the loop never assigns
    // and -1 is returned.
    double min_dist2 = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < M_points.size(); ++i) {
        if (!is_finite(M_points[i])) {
            continue;
        }
        const double d2 = M_points[i].dist2(point);
        if (d2 < min_dist2) {
            min_dist2 = d2;
            result = static_cast<int>(i);
        }
    }
    return result;
}

}  // namespace vorn
