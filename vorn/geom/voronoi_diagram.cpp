/*
 * Builds a Voronoi diagram from the Delaunay triangulation of the generator points kept in
 * M_triangulation. compute() triangulates, has every triangle work out its Voronoi vertex, then
 * walks each triangulation edge once: an edge with two triangles gives a segment between their
 * vertices, an edge with one triangle gives a ray pointing away from that triangle. addSegment()
 * and addRay() store each piece as is, or clipped to the bounding rectangle when one is set, and
 * collect the end points in the sorted set M_vertices. compute() clears the results only when
 * there are fewer than 3 generators, so repeated calls append unless clearResults() runs first.
 */
#include <vorn/geom/voronoi_diagram.h>

#include <vorn/geom/rect_2d.h>

#include <cmath>
#include <cstring>
#include <iostream>

namespace vorn {

namespace {

// Voronoi vertices closer than this on both axes make no segment.
constexpr double SAME_POINT_TOLERANCE = 1.0e-6;

// Keeps only the part after the last '/' of __FILE__ for the error line, so a path such as
// "vorn/geom/voronoi_diagram.cpp" prints as "voronoi_diagram.cpp".
const char* source_name()
{
    const char* slash = std::strrchr(__FILE__, '/');
    return slash ? slash + 1 : __FILE__;
}

// Direction of the perpendicular of the side p0-p1 that points away from the third corner.
AngleDeg outward_normal(const Vector2D& p0, const Vector2D& p1, const Vector2D& third)
{
    // Rotates the side p0->p1 a quarter turn counterclockwise and flips it when it leans toward
    // the third corner. Example: p0 (0,0), p1 (1,0), third (0,1) gives (0,1), whose inner product
    // with (0,1) is 1, so it becomes (0,-1) and the angle is -90 degrees. A third corner on the
    // line gives 0, and the side is not flipped.
    Vector2D normal(-(p1.y - p0.y), p1.x - p0.x);
    if (normal.innerProduct(third - p0) > 0.0) {
        normal = -normal;
    }
    return normal.th();
}

}  // namespace

VoronoiDiagramOriginal::VoronoiDiagramOriginal() = default;

VoronoiDiagramOriginal::VoronoiDiagramOriginal(const std::vector<Vector2D>& points)
{
    M_triangulation.addVertices(points);
}

VoronoiDiagramOriginal::~VoronoiDiagramOriginal()
{
    clearBoundingRect();
}

void VoronoiDiagramOriginal::setBoundingRect(const Rect2D& rect)
{
    clearBoundingRect();
    M_bounding_rect.reset(new Rect2D(rect));
}

void VoronoiDiagramOriginal::clearBoundingRect()
{
    M_bounding_rect.reset();
}

void VoronoiDiagramOriginal::addPoint(const Vector2D& p)
{
    M_triangulation.addVertex(p);
}

void VoronoiDiagramOriginal::addPoint(const std::vector<Vector2D>& v)
{
    // One at a time: coincident generators would make the triangulation fail.
    for (const Vector2D& p : v) {
        M_triangulation.addVertex(p);
    }
}

void VoronoiDiagramOriginal::clearResults()
{
    M_vertices.clear();
    M_segments.clear();
    M_rays.clear();
}

void VoronoiDiagramOriginal::clear()
{
    clearBoundingRect();
    clearResults();
    M_triangulation.clear();
}

void VoronoiDiagramOriginal::compute()
{
    // Fewer than 3 generators form no triangle, so no piece could come out.
    if (M_triangulation.vertices().size() < 3) {
        clearResults();
        return;
    }

    // The Voronoi vertices are read from the triangles, so the triangulation must be computed
    // first.
    M_triangulation.compute();
    M_triangulation.updateVoronoiVertex();

    for (const auto& entry : M_triangulation.edges()) {
        const DelaunayTriangulation::Edge* edge = entry.second;
        const DelaunayTriangulation::Triangle* t0 = edge->triangle(0);
        const DelaunayTriangulation::Triangle* t1 = edge->triangle(1);

        if (t0 && t1) {
            const Vector2D& a = t0->voronoiVertex();
            const Vector2D& b = t1->voronoiVertex();
            if (!a.isValid() || !b.isValid()) {
                continue;
            }
            // Two neighbouring triangles can share one Voronoi vertex, for example when four
            // generators lie on one circle; their common edge would then be a zero-length segment.
            if (std::fabs(a.x - b.x) < SAME_POINT_TOLERANCE
                && std::fabs(a.y - b.y) < SAME_POINT_TOLERANCE) {
                continue;
            }
            addSegment(Segment2D(a, b));
        } else if (t0 || t1) {
            const DelaunayTriangulation::Triangle* t = t0 ? t0 : t1;
            const DelaunayTriangulation::Vertex* third = t->getVertexExclude(edge);
            if (!third || !t->voronoiVertex().isValid()) {
                continue;
            }
            addRay(t->voronoiVertex(),
                   outward_normal(edge->vertex(0)->pos(), edge->vertex(1)->pos(), third->pos()));
        } else {
            // An edge without any triangle is only reported, with the file and line, and yields no
            // piece.
            std::cerr << source_name() << ':' << __LINE__ << ':'
                      << "Unexpected reach. no triangle for edge" << std::endl;
        }
    }
}

void VoronoiDiagramOriginal::addSegment(const Segment2D& segment)
{
    // Without a rectangle the segment is stored unchanged and both ends become vertices.
    if (!M_bounding_rect) {
        M_vertices.insert(segment.origin());
        M_vertices.insert(segment.terminal());
        M_segments.push_back(segment);
        return;
    }

    Vector2D p1;
    Vector2D p2;
    // n is the number of boundary crossings found, written to p1 and then p2. With none, the
    // segment lies wholly inside or wholly outside, so testing the origin decides it. With one
    // crossing, the end inside is joined to the crossing, and if neither end tests as inside
    // nothing is stored. With two, only the part between the crossings is kept.
    const int n = M_bounding_rect->intersection(segment, &p1, &p2);
    if (n == 0) {
        if (M_bounding_rect->contains(segment.origin())) {
            M_vertices.insert(segment.origin());
            M_vertices.insert(segment.terminal());
            M_segments.push_back(segment);
        }
    } else if (n == 1) {
        if (M_bounding_rect->contains(segment.origin())) {
            M_vertices.insert(segment.origin());
            M_vertices.insert(p1);
            M_segments.emplace_back(segment.origin(), p1);
        } else if (M_bounding_rect->contains(segment.terminal())) {
            M_vertices.insert(segment.terminal());
            M_vertices.insert(p1);
            M_segments.emplace_back(segment.terminal(), p1);
        }
    } else if (n == 2) {
        M_vertices.insert(p1);
        M_vertices.insert(p2);
        M_segments.emplace_back(p1, p2);
    }
}

// Without a rectangle the ray goes to M_rays and only its origin becomes a vertex. With a
// rectangle it is turned into a segment: two crossings mean the origin lies outside, one means it
// lies inside. A ray that misses the rectangle is dropped, so M_rays stays empty whenever a
// rectangle is set.
void VoronoiDiagramOriginal::addRay(const Vector2D& origin, const AngleDeg& dir)
{
    const Ray2D ray(origin, dir);
    if (!M_bounding_rect) {
        M_vertices.insert(origin);
        M_rays.push_back(ray);
        return;
    }

    Vector2D p1;
    Vector2D p2;
    const int n = M_bounding_rect->intersection(ray, &p1, &p2);
    if (n == 2) {
        M_vertices.insert(p1);
        M_vertices.insert(p2);
        M_segments.emplace_back(p1, p2);
    } else if (n == 1) {
        M_vertices.insert(origin);
        M_vertices.insert(p1);
        M_segments.emplace_back(origin, p1);
    }
}

// Each segment of length len gives count = floor(len / min_length), capped at max_division, and
// count - 1 evenly spaced inner points. Example: len 10, min_length 3, max_division 5 gives count
// 3 and the points 2/3 and 1/3 of the way from the origin, in that order. A min_length of 0 or
// below skips no segment and uses max_division.
void VoronoiDiagramOriginal::getPointsOnSegments(const double min_length,
                                                 const unsigned int max_division,
                                                 std::vector<Vector2D>* result) const
{
    if (!result) {
        return;
    }

    // The vertices come first, sorted by x and then y.
    result->insert(result->end(), M_vertices.begin(), M_vertices.end());

    for (const Segment2D& s : M_segments) {
        const double len = s.length();
        if (min_length > len) {
            continue;
        }
        // The ratio is capped before it becomes an integer (a zero min_length divides by 0).
        const unsigned int count = (min_length > 0.0 && len / min_length < max_division)
            ? static_cast<unsigned int>(len / min_length)
            : max_division;
        // A count of 0 or 1 adds no inner point.
        for (unsigned int k = 1; k < count; ++k) {
            result->push_back(s.terminal() * static_cast<double>(count - k) / count
                              + s.origin() * static_cast<double>(k) / count);
        }
    }
}

}  // namespace vorn
