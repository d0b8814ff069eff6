/*
 * Builds a Delaunay triangulation of the stored vertices by inserting them one at a time and
 * flipping edges. compute() starts from a large enclosing triangle over three extra vertices with
 * ids -1, -2 and -3. For each vertex it finds the triangle holding it and splits that triangle in
 * three, or splits the two triangles beside an edge into four. It then flips every edge whose
 * neighbouring triangle has the new vertex strictly inside its circumcircle, and at the end drops
 * every edge and triangle touching the extra vertices. Edges and triangles are heap objects owned
 * by maps keyed by rising ids; each edge records up to two triangles, and each triangle records
 * its three edges and corners. Adding a vertex discards earlier results, and a cache used by the
 * const lookup is rebuilt whenever triangles change.
 */
#include <vorn/geom/delaunay_triangulation.h>

#include <vorn/geom/line_2d.h>
#include <vorn/geom/rect_2d.h>
#include <vorn/geom/triangle_2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>

namespace vorn {

namespace {

// Corners of the three triangles made by splitting a triangle at an inner point.
constexpr int edge_pairs[3][2] = { { 0, 1 }, { 1, 2 }, { 2, 0 } };

// A squared distance: addVertex refuses a point closer than 0.001 to a stored vertex.
constexpr double DUPLICATE_DIST2 = 1.0e-6;
// A squared-distance cut for findNearestVertex: a vertex about 3162 or more away is never
// returned.
constexpr double NEAREST_DIST2_BOUND = 1.0e7;

// Strips the directory from the source path for the log messages.
const char* source_name()
{
    const char* slash = std::strrchr(__FILE__, '/');
    return slash ? slash + 1 : __FILE__;
}

// The side test of the location: where pos lies against the corners p0, p1, p2.
DelaunayTriangulation::ContainedType locate_in_corners(const Vector2D& p0,
                                                       const Vector2D& p1,
                                                       const Vector2D& p2,
                                                       const Vector2D& pos)
{
    constexpr double eps = DelaunayTriangulation::EPSILON;

    // d[i] is the cross product of the vectors from pos to corner i and to corner i+1; its sign
    // tells on which side of that side's line pos lies.
    const Vector2D rel[3] = { p0 - pos, p1 - pos, p2 - pos };
    double d[3];
    for (int i = 0; i < 3; ++i) {
        const Vector2D& u = rel[i];
        const Vector2D& z = rel[(i + 1) % 3];
        d[i] = u.x * z.y - u.y * z.x;
        // pos is on this side's line, and it lies on the side only if the two vectors point
        // opposite ways. Example: corners (0,0), (2,0), (0,2) and pos (1,0) give (-1,0) and (1,0),
        // products -1 and 0, so ONLINE; pos (3,0) gives (-3,0) and (-1,0), product 3, so
        // NOT_CONTAINED. Only the first such side decides.
        if (std::fabs(d[i]) <= eps) {
            if (u.x * z.x > eps || u.y * z.y > eps) {
                // on the side's line, but beyond one of its ends
                return DelaunayTriangulation::NOT_CONTAINED;
            }
            return DelaunayTriangulation::ONLINE;
        }
    }

    // pos is inside when all three signs agree, which holds for either corner order.
    if ((d[0] >= 0.0 && d[1] >= 0.0 && d[2] >= 0.0)
        || (d[0] <= 0.0 && d[1] <= 0.0 && d[2] <= 0.0)) {
        return DelaunayTriangulation::CONTAINED;
    }
    return DelaunayTriangulation::NOT_CONTAINED;
}

// The location test of one triangle (circumcircle centre c, radius r, corners p0, p1, p2).
DelaunayTriangulation::ContainedType locate(const Vector2D& c,
                                            const double r,
                                            const Vector2D& p0,
                                            const Vector2D& p1,
                                            const Vector2D& p2,
                                            const Vector2D& pos)
{
    // A quick reject: a point inside the triangle lies inside its circumcircle, and so inside the
    // box of half-width r around the centre.
    if (std::fabs(c.x - pos.x) > r || std::fabs(c.y - pos.y) > r) {
        return DelaunayTriangulation::NOT_CONTAINED;
    }
    return locate_in_corners(p0, p1, p2, pos);
}

// "(x0, y0)-(x1, y1)"
void print_edge(std::ostream& os, const DelaunayTriangulation::Edge* e)
{
    os << e->vertex(0)->pos() << '-' << e->vertex(1)->pos();
}

}  // namespace

//
// Triangle
//

DelaunayTriangulation::Triangle::Triangle(const int id, Edge* e0, Edge* e1, Edge* e2)
    : M_id(id),
      M_vertices{ nullptr, nullptr, nullptr },
      M_edges{ e0, e1, e2 },
      M_circumcenter(0.0, 0.0),
      M_circumradius(0.0),
      M_voronoi_vertex(Vector2D::INVALIDATED)
{
    // Each edge records this triangle as one of its two neighbours.
    e0->setTriangle(this);
    e1->setTriangle(this);
    e2->setTriangle(this);

    // The corners are both ends of e0 plus the end of e1 not already taken, so the three edges
    // must close a triangle.
    M_vertices[0] = e0->vertex(0);
    M_vertices[1] = e0->vertex(1);
    M_vertices[2] = e1->vertex(0);
    if (M_vertices[2] == M_vertices[0] || M_vertices[2] == M_vertices[1]) {
        M_vertices[2] = e1->vertex(1);
    }

    // Collinear corners give an invalid circumcentre; the insertion code checks for this and gives
    // up.
    M_circumcenter = Triangle2D::circumcenter(M_vertices[0]->pos(),
                                              M_vertices[1]->pos(),
                                              M_vertices[2]->pos());
    // The radius is measured to corner 0 only; the other corners match it up to rounding.
    M_circumradius = M_circumcenter.dist(M_vertices[0]->pos());
}

void DelaunayTriangulation::Triangle::updateVoronoiVertex()
{
    const Vector2D& p0 = M_vertices[0]->pos();
    const Vector2D& p1 = M_vertices[1]->pos();
    const Vector2D& p2 = M_vertices[2]->pos();

    // The Voronoi vertex is where the perpendicular bisectors meet. If the first pair gives no
    // valid point, another pair is tried; if that also fails, the point stays invalid after the
    // message.
    M_voronoi_vertex = Line2D::intersection(Line2D::perpendicular_bisector(p0, p1),
                                            Line2D::perpendicular_bisector(p1, p2));
    if (!M_voronoi_vertex.isValid()) {
        M_voronoi_vertex = Line2D::intersection(Line2D::perpendicular_bisector(p0, p2),
                                                Line2D::perpendicular_bisector(p1, p2));
        if (!M_voronoi_vertex.isValid()) {
            std::cerr << "(DelaunayTriangulation::Triangle::updateVoronoiVertex):"
                      << " Could not calculate the vertex candidate point." << std::endl;
        }
    }
}

bool DelaunayTriangulation::Triangle::contains(const Vector2D& pos) const
{
    // No circumcircle box here: rounding in the centre must not drop a corner.
    return locate_in_corners(M_vertices[0]->pos(), M_vertices[1]->pos(), M_vertices[2]->pos(), pos)
           != NOT_CONTAINED;
}

bool DelaunayTriangulation::Triangle::hasVertex(const Vertex* v) const
{
    return v && (M_vertices[0] == v || M_vertices[1] == v || M_vertices[2] == v);
}

bool DelaunayTriangulation::Triangle::hasEdge(const Edge* e) const
{
    return e && (M_edges[0] == e || M_edges[1] == e || M_edges[2] == e);
}

const DelaunayTriangulation::Vertex*
DelaunayTriangulation::Triangle::getVertexExclude(const Vertex* v1, const Vertex* v2) const
{
    // Returns the first corner that is neither v1 nor v2, or nullptr when there is none.
    for (const Vertex* v : M_vertices) {
        if (v != v1 && v != v2) {
            return v;
        }
    }
    return nullptr;
}

DelaunayTriangulation::Edge* DelaunayTriangulation::Triangle::getEdgeExclude(const Vertex* v) const
{
    // Returns the side opposite v: the first edge that does not have v as an end.
    for (Edge* e : M_edges) {
        if (!e->hasVertex(v)) {
            return e;
        }
    }
    return nullptr;
}

const DelaunayTriangulation::Vertex*
DelaunayTriangulation::Triangle::getVertexExclude(const Edge* edge) const
{
    // Returns the corner opposite the edge.
    for (const Vertex* v : M_vertices) {
        if (!edge->hasVertex(v)) {
            return v;
        }
    }
    return nullptr;
}

DelaunayTriangulation::Edge*
DelaunayTriangulation::Triangle::getEdgeInclude(const Vertex* a, const Vertex* b) const
{
    // Returns the side joining a and b, or nullptr when this triangle has no such side.
    for (Edge* e : M_edges) {
        if (e->hasVertex(a) && e->hasVertex(b)) {
            return e;
        }
    }
    return nullptr;
}

//
// DelaunayTriangulation
//

DelaunayTriangulation::DelaunayTriangulation()
    : M_edge_count(0),
      M_tri_count(0),
      M_fresh_start(false),
      M_location_cache_valid(false)
{
}

DelaunayTriangulation::DelaunayTriangulation(const Rect2D& region)
    : DelaunayTriangulation()
{
    init(region);
}

DelaunayTriangulation::~DelaunayTriangulation()
{
    // Frees every owned edge and triangle.
    clear();
}

void DelaunayTriangulation::init(const Rect2D& region)
{
    // clear() also drops the stored vertices, so vertices must be added after init, not before it.
    clear();
    createInitialTriangle(region);
}

void DelaunayTriangulation::clear()
{
    clearResults();
    M_vertices.clear();
}

void DelaunayTriangulation::clearResults()
{
    // Resets both id counters, so ids start again at 0, and deletes every owned triangle and edge;
    // the vertices stay.
    M_edge_count = 0;
    M_tri_count = 0;

    for (auto& t : M_triangles) {
        delete t.second;
    }
    for (auto& e : M_edges) {
        delete e.second;
    }
    M_triangles.clear();
    M_edges.clear();

    M_fresh_start = false;
    M_location_cache_valid = false;
    M_location_cache.clear();
}

int DelaunayTriangulation::addVertex(const double& x, const double& y)
{
    const Vector2D pos(x, y);
    // A linear scan per call. A duplicate returns -1 and changes nothing.
    for (const Vertex& v : M_vertices) {
        if (v.pos().dist2(pos) < DUPLICATE_DIST2) {
            return -1;
        }
    }

    // Computed results point into the vertex array, which may move now.
    if (!M_fresh_start) {
        // This is skipped while fresh, because the enclosing triangle refers only to
        // M_initial_vertex, which is outside the array, and so stays valid.
        clearResults();
    }

    // Ids are array indices, which is how getVertex(id) finds a vertex.
    const int id = static_cast<int>(M_vertices.size());
    M_vertices.emplace_back(id, pos);
    return id;
}

int DelaunayTriangulation::addVertex(const Vector2D& v)
{
    return addVertex(v.x, v.y);
}

void DelaunayTriangulation::addVertices(const std::vector<Vector2D>& v)
{
    if (!M_fresh_start) {
        clearResults();
    }

    // Unlike addVertex, this makes no duplicate check; each point takes the next index as its id.
    M_vertices.reserve(M_vertices.size() + v.size());
    for (const Vector2D& p : v) {
        const int id = static_cast<int>(M_vertices.size());
        M_vertices.emplace_back(id, p);
    }
}

const DelaunayTriangulation::Vertex* DelaunayTriangulation::getVertex(const int id) const
{
    // An out-of-range id gives nullptr.
    if (id < 0 || static_cast<std::size_t>(id) >= M_vertices.size()) {
        return nullptr;
    }
    return &M_vertices[static_cast<std::size_t>(id)];
}

void DelaunayTriangulation::createInitialTriangle(const Rect2D& region)
{
    clearResults();

    const double x0 = region.left();
    const double y0 = region.top();
    // length is the x extent and width the y extent, as the centre computation below uses them.
    const double length = region.size().length();
    const double width = region.size().width();

    const Vector2D center((x0 + (x0 + length)) * 0.5, (y0 + (y0 + width)) * 0.5);
    // Example: a 10 by 6 region at (0,0) has centre (5,3) and reach max(11, 7) * 1000 = 11000, so
    // the corners are (11005,3), (5,11003) and (-10995,-10997).
    double reach = std::max(length + 1.0, width + 1.0) * 1000.0;
    if (reach < 1000.0) {
        reach = 1000.0;
    }

    // Negative ids mark the extra vertices, which live in M_initial_vertex rather than in the
    // vertex array.
    M_initial_vertex[0].assign(-1, center.x + reach, center.y);
    M_initial_vertex[1].assign(-2, center.x, center.y + reach);
    M_initial_vertex[2].assign(-3, center.x - reach, center.y - reach);

    Edge* e0 = createEdge(&M_initial_vertex[0], &M_initial_vertex[1]);
    Edge* e1 = createEdge(&M_initial_vertex[1], &M_initial_vertex[2]);
    Edge* e2 = createEdge(&M_initial_vertex[2], &M_initial_vertex[0]);
    createTriangle(e0, e1, e2);

    // Fresh means addVertex keeps this triangle and compute() starts from it.
    M_fresh_start = true;
}

void DelaunayTriangulation::createInitialTriangle()
{
    if (M_vertices.empty()) {
        return;
    }

    double min_x = M_vertices.front().pos().x;
    double min_y = M_vertices.front().pos().y;
    for (const Vertex& v : M_vertices) {
        min_x = std::min(min_x, v.pos().x);
        min_y = std::min(min_y, v.pos().y);
    }

    // The region is a 2 by 2 box around the smallest x and y only, so reach is 3000 around that
    // corner. Vertices far beyond it fall outside the enclosing triangle, and compute() stops on
    // them.
    createInitialTriangle(Rect2D(Vector2D(min_x - 1.0, min_y - 1.0),
                                 Vector2D(min_x + 1.0, min_y + 1.0)));
}

void DelaunayTriangulation::compute()
{
    if (M_vertices.size() < 3) {
        // With fewer than three vertices, any enclosing triangle from init is removed and nothing
        // is built.
        std::cout << source_name() << ": compute() too few vertices" << std::endl;
        removeInitialVertices();
        M_fresh_start = false;
        return;
    }

    // Only an enclosing triangle that no vertex has entered yet is a valid start; anything
    // else (an earlier result, nothing at all) is replaced by a fresh one.
    if (!M_fresh_start) {
        createInitialTriangle();
    }
    M_fresh_start = false;

    // count is the 1-based vertex index shown in the error messages.
    int count = 0;
    for (const Vertex& v : M_vertices) {
        ++count;

        Triangle* tri = nullptr;
        // Uses the linear scan over the current triangles, not the cache, because every insertion
        // makes the cache stale.
        const ContainedType type = findTriangleContains(v.pos(), &tri);

        // Every failure in this loop discards all triangles and edges, so no partial triangulation
        // is left behind.
        if (type == NOT_CONTAINED || !tri) {
            std::cerr << source_name() << ':' << __LINE__ << " compute()"
                      << " could not determine ContainedType. "
                      << '(' << v.pos().x << ", " << v.pos().y << ')' << std::endl;
            clearResults();
            return;
        }

        if (type == CONTAINED) {
            if (!updateContainedVertex(&v, tri)) {
                std::cerr << source_name() << ':' << __LINE__
                          << " ERROR in updateContainedVertex(). illegal vertex. index=" << count
                          << std::endl;
                clearResults();
                return;
            }
        } else {
            if (!updateOnlineVertex(&v, tri)) {
                std::cerr << source_name() << ':' << __LINE__
                          << " ERROR in updateOnlineVertex(). illegal vertex. index=" << count
                          << std::endl;
                clearResults();
                return;
            }
        }
    }

    // Leaves only triangles whose corners are all stored vertices.
    removeInitialVertices();
}

void DelaunayTriangulation::updateVoronoiVertex()
{
    for (auto& t : M_triangles) {
        // Only triangles that exist at this point get a Voronoi vertex, so this must follow
        // compute().
        t.second->updateVoronoiVertex();
    }
}

const DelaunayTriangulation::Triangle*
DelaunayTriangulation::findTriangleContains(const Vector2D& pos) const
{
    // The cache holds copied circumcircles and corners for this const lookup and is rebuilt after
    // any triangle was created or removed.
    if (!M_location_cache_valid) {
        buildLocationCache();
    }

    for (const LocationEntry& e : M_location_cache) {
        // The first hit wins, so a point on a shared edge or corner reports just one of its
        // triangles.
        if (locate(e.center, e.radius, e.p0, e.p1, e.p2, pos) != NOT_CONTAINED) {
            return e.triangle;
        }
    }
    return nullptr;
}

const DelaunayTriangulation::Vertex*
DelaunayTriangulation::findNearestVertex(const Vector2D& pos) const
{
    const Vertex* nearest = nullptr;
    double min_dist2 = NEAREST_DIST2_BOUND;
    for (const Vertex& v : M_vertices) {
        const double d2 = v.pos().dist2(pos);
        // The comparison is strict, so on a tie the earlier vertex in the array is kept.
        if (d2 < min_dist2) {
            min_dist2 = d2;
            nearest = &v;
        }
    }
    return nearest;
}

DelaunayTriangulation::ContainedType
DelaunayTriangulation::findTriangleContains(const Vector2D& pos, Triangle** sol) const
{
    for (const auto& t : M_triangles) {
        Triangle* tri = t.second;
        const ContainedType type = locate(tri->circumcenter(),
                                          tri->circumradius(),
                                          tri->vertex(0)->pos(),
                                          tri->vertex(1)->pos(),
                                          tri->vertex(2)->pos(),
                                          pos);
        // sol is written only when a triangle is found; it must not be null, and NOT_CONTAINED
        // leaves it untouched.
        if (type != NOT_CONTAINED) {
            *sol = tri;
            return type;
        }
    }
    return NOT_CONTAINED;
}

bool DelaunayTriangulation::updateContainedVertex(const Vertex* new_vertex, Triangle* tri)
{
    Edge* new_edges[3];
    for (int i = 0; i < 3; ++i) {
        // new_edges[i] reaches corner i, so edge_pairs picks the two new edges that close triangle
        // k with the old side from corner i to corner j.
        new_edges[i] = createEdge(new_vertex, tri->vertex(i));
    }

    int new_tri_ids[3];
    int old_edge_ids[3];
    for (int k = 0; k < 3; ++k) {
        const int i = edge_pairs[k][0];
        const int j = edge_pairs[k][1];

        Edge* old_edge = tri->getEdgeInclude(tri->vertex(i), tri->vertex(j));
        if (!old_edge) {
            return false;
        }
        // Detaches tri from the old side, so the side lists the new triangle and its outside
        // neighbour.
        old_edge->removeTriangle(tri);

        Triangle* new_tri = createTriangle(old_edge, new_edges[i], new_edges[j]);
        if (!new_tri->circumcenter().isValid()) {
            std::cerr << source_name() << ':' << __LINE__
                      << " updateContainedVertex() detect illegal vertex\n"
                      << static_cast<const void*>(new_tri) << '\n'
                      << old_edge->vertex(0)->pos() << old_edge->vertex(1)->pos() << '\n'
                      << new_edges[i]->vertex(0)->pos() << new_edges[i]->vertex(1)->pos() << '\n'
                      << new_edges[j]->vertex(0)->pos() << new_edges[j]->vertex(1)->pos() << '\n'
                      << std::flush;
            // Returning false leaves the objects created so far in the maps; compute() then clears
            // them all.
            return false;
        }
        new_tri_ids[k] = new_tri->id();
        old_edge_ids[k] = old_edge->id();
    }

    // tri is removed before legalizing, so it is never taken as a neighbour of its old sides.
    removeTriangle(tri);

    // Triangles and edges are looked up again by id: a flip may have replaced them.
    for (int k = 0; k < 3; ++k) {
        if (!legalizeEdge(findTriangle(new_tri_ids[k]), new_vertex, findEdge(old_edge_ids[k]))) {
            return false;
        }
    }
    return true;
}

bool DelaunayTriangulation::updateOnlineVertex(const Vertex* new_vertex, Triangle* tri)
{
    const Vector2D& v = new_vertex->pos();

    Edge* online_edge = nullptr;
    int online_count = 0;
    // Finds the side whose line passes through v, using the same cross-product test as the
    // location step.
    for (int i = 0; i < 3; ++i) {
        Edge* e = tri->edge(i);
        const Vector2D a = e->vertex(0)->pos() - v;
        const Vector2D b = e->vertex(1)->pos() - v;
        if (std::fabs(a.x * b.y - a.y * b.x) <= EPSILON) {
            if (!online_edge) {
                online_edge = e;
            }
            ++online_count;
        }
    }

    // Two such sides meet at a corner, so v coincides with that corner.
    if (online_count > 1) {
        std::cerr << source_name() << ':' << __LINE__ << " ***ERROR*** updateOnlineVertex()."
                  << " detect the same vertex in old triangle="
                  << tri->vertex(0)->pos() << tri->vertex(1)->pos() << tri->vertex(2)->pos()
                  << " illegal_vertex=" << v << std::endl;
        return false;
    }
    if (!online_edge) {
        std::cerr << source_name() << ':' << __LINE__ << " ***ERROR*** updateOnlineVertex()."
                  << " failed to find online edge."
                  << " illegal_vertex=" << v << std::endl;
        return false;
    }

    // The side through v is split at v; both halves serve the triangles on either side of it.
    Edge* new_edges[2] = { createEdge(new_vertex, online_edge->vertex(0)),
                           createEdge(new_vertex, online_edge->vertex(1)) };

    const Vertex* tri_vertex = tri->getVertexExclude(online_edge);
    if (!tri_vertex) {
        std::cerr << source_name() << ':' << __LINE__ << " updateOnlineVertex()."
                  << " failed to find vertex of tri." << std::endl;
        return false;
    }
    Edge* tri_edge = createEdge(new_vertex, tri_vertex);

    int new_tri_ids[4] = { -1, -1, -1, -1 };
    int old_edge_ids[4] = { -1, -1, -1, -1 };

    for (int k = 0; k < 2; ++k) {
        // For each end k of the split side, the new triangle (end k, v, far corner) reuses the old
        // side from end k to the far corner.
        Edge* old_edge = tri->getEdgeInclude(online_edge->vertex(k), tri_vertex);
        if (!old_edge) {
            return false;
        }
        old_edge->removeTriangle(tri);

        Triangle* new_tri = createTriangle(old_edge, new_edges[k], tri_edge);
        if (!new_tri->circumcenter().isValid()) {
            std::cerr << source_name() << ':' << __LINE__
                      << " updateOnlineVertex() detect illegal vertex normal."
                      << "\n  tri=" << new_tri->vertex(0)->pos() << new_tri->vertex(1)->pos()
                      << new_tri->vertex(2)->pos()
                      << "\n  new vertex pos=" << v
                      << "\n  old_edge:";
            print_edge(std::cerr, old_edge);
            std::cerr << "\n  new_edge 1:";
            print_edge(std::cerr, new_edges[k]);
            std::cerr << "\n  edge 3:";
            print_edge(std::cerr, tri_edge);
            std::cerr << std::endl;
            return false;
        }
        new_tri_ids[k] = new_tri->id();
        old_edge_ids[k] = old_edge->id();
    }

    // The triangle on the other side of the split side. There is none on a boundary side, which
    // gives two new triangles instead of four.
    Triangle* adjacent = online_edge->triangle(0);
    if (adjacent == tri) {
        adjacent = online_edge->triangle(1);
    }

    if (adjacent) {
        const Vertex* adjacent_vertex = adjacent->getVertexExclude(online_edge);
        if (!adjacent_vertex) {
            std::cerr << source_name() << ':' << __LINE__ << " updateOnliePoint()."
                      << " failed to find vertex of adjacent." << std::endl;
            return false;
        }
        Edge* adjacent_edge = createEdge(new_vertex, adjacent_vertex);

        for (int k = 0; k < 2; ++k) {
            Edge* old_edge = adjacent->getEdgeInclude(online_edge->vertex(k), adjacent_vertex);
            if (!old_edge) {
                return false;
            }
            old_edge->removeTriangle(adjacent);

            Triangle* new_tri = createTriangle(old_edge, new_edges[k], adjacent_edge);
            if (!new_tri->circumcenter().isValid()) {
                std::cerr << source_name() << ':' << __LINE__
                          << " updateOnlineVertex() detect illegal vertex adjacent"
                          << "\n  tri=" << new_tri->vertex(0)->pos()
                          << new_tri->vertex(1)->pos() << new_tri->vertex(2)->pos()
                          << "\n  new vertex pos=" << v
                          << "\n  edge 1:";
                print_edge(std::cerr, old_edge);
                std::cerr << "\n  edge 2:";
                print_edge(std::cerr, new_edges[k]);
                std::cerr << "\n  edge 3:";
                print_edge(std::cerr, adjacent_edge);
                std::cerr << std::endl;
                return false;
            }
            new_tri_ids[2 + k] = new_tri->id();
            old_edge_ids[2 + k] = old_edge->id();
        }
    }

    removeTriangle(tri);
    if (adjacent) {
        removeTriangle(adjacent);
    }
    // The split side is deleted only after both triangles using it are gone, since no new triangle
    // uses it.
    removeEdge(online_edge);

    // Only the first two slots are filled when there is no neighbour.
    const int n = adjacent ? 4 : 2;
    for (int k = 0; k < n; ++k) {
        if (!legalizeEdge(findTriangle(new_tri_ids[k]), new_vertex, findEdge(old_edge_ids[k]))) {
            return false;
        }
    }
    return true;
}

bool DelaunayTriangulation::legalizeEdge(Triangle* new_tri,
                                         const Vertex* new_vertex,
                                         Edge* shared_edge)
{
    // A triangle or edge removed by an earlier flip arrives as null and ends the insertion with
    // false.
    if (!new_tri || !shared_edge) {
        return false;
    }

    Triangle* adjacent = shared_edge->triangle(0);
    if (adjacent == new_tri) {
        adjacent = shared_edge->triangle(1);
    }
    // A boundary edge is always legal.
    if (!adjacent) {
        return true;
    }

    // Only a vertex strictly inside the adjacent circumcircle makes the edge illegal.
    const double r = adjacent->circumradius();
    // Example: a neighbour circumcentre at (0,0) with radius 1 and a new vertex 0.9 away give 1 >
    // 0.81, so the edge flips; at a distance of exactly 1 it does not, so cocircular points never
    // flip back and forth.
    if (r * r <= new_vertex->pos().dist2(adjacent->circumcenter())) {
        return true;
    }

    const Vertex* adjacent_vertex = adjacent->getVertexExclude(shared_edge);
    if (!adjacent_vertex) {
        return false;
    }

    Edge* tri_edges[2] = { nullptr, nullptr };
    Edge* adjacent_edges[2] = { nullptr, nullptr };
    int n = 0;
    // Collects the two other sides of each triangle and detaches them, so they can take the
    // flipped triangles.
    for (int i = 0; i < 3 && n < 2; ++i) {
        Edge* e = new_tri->edge(i);
        if (e != shared_edge) {
            e->removeTriangle(new_tri);
            tri_edges[n++] = e;
        }
    }
    n = 0;
    for (int i = 0; i < 3 && n < 2; ++i) {
        Edge* e = adjacent->edge(i);
        if (e != shared_edge) {
            e->removeTriangle(adjacent);
            adjacent_edges[n++] = e;
        }
    }
    if (!tri_edges[1] || !adjacent_edges[1]) {
        return false;
    }

    // Pair the edges that meet at the same end of the shared edge.
    if (tri_edges[0]->hasVertex(adjacent_edges[1]->vertex(0))
        || tri_edges[0]->hasVertex(adjacent_edges[1]->vertex(1))) {
        std::swap(adjacent_edges[0], adjacent_edges[1]);
    }

    // The new diagonal joins the new vertex to the neighbour's far corner.
    Edge* new_edge = createEdge(new_vertex, adjacent_vertex);

    Triangle* flipped[2] = { nullptr, nullptr };
    for (int k = 0; k < 2; ++k) {
        // Triangle k has the corners: new vertex, shared end k and far corner.
        flipped[k] = createTriangle(new_edge, tri_edges[k], adjacent_edges[k]);
        if (!flipped[k]->circumcenter().isValid()) {
            std::cerr << source_name() << ':' << __LINE__
                      << " legalizeEdge() detect illegal vertex \n"
                      << static_cast<const void*>(flipped[k]) << '\n'
                      << new_edge->vertex(0)->pos() << new_edge->vertex(1)->pos()
                      << " : new edge\n"
                      << tri_edges[k]->vertex(0)->pos() << tri_edges[k]->vertex(1)->pos()
                      << " : edge_in_new_tri\n"
                      << adjacent_edges[k]->vertex(0)->pos() << adjacent_edges[k]->vertex(1)->pos()
                      << " : edge_in_adjacent\n"
                      << std::flush;
            return false;
        }
    }

    removeTriangle(new_tri);
    removeTriangle(adjacent);
    removeEdge(shared_edge);

    // The second triangle and edge are kept by id, because the first recursive call may delete or
    // replace them.
    const int second_tri_id = flipped[1]->id();
    const int second_edge_id = adjacent_edges[1]->id();

    // Only the neighbour's former sides, now opposite the new vertex, need checking again.
    if (!legalizeEdge(flipped[0], new_vertex, adjacent_edges[0])) {
        return false;
    }
    return legalizeEdge(findTriangle(second_tri_id), new_vertex, findEdge(second_edge_id));
}

void DelaunayTriangulation::removeInitialVertices()
{
    // Edges are collected first, because removing them while walking M_edges would break the loop.
    std::vector<Edge*> removals;
    for (const auto& e : M_edges) {
        if (e.second->hasVertex(&M_initial_vertex[0])
            || e.second->hasVertex(&M_initial_vertex[1])
            || e.second->hasVertex(&M_initial_vertex[2])) {
            removals.push_back(e.second);
        }
    }

    for (Edge* e : removals) {
        // Both neighbours go first, so no triangle keeps a pointer to the deleted edge.
        if (e->triangle(0)) {
            removeTriangle(e->triangle(0));
        }
        if (e->triangle(1)) {
            removeTriangle(e->triangle(1));
        }
        removeEdge(e);
    }
}

DelaunayTriangulation::Edge* DelaunayTriangulation::createEdge(const Vertex* v0, const Vertex* v1)
{
    // Ids rise by one and are reused only after clearResults resets the counter.
    Edge* e = new Edge(M_edge_count++, v0, v1);
    M_edges.emplace(e->id(), e);
    return e;
}

DelaunayTriangulation::Triangle* DelaunayTriangulation::createTriangle(Edge* e0, Edge* e1, Edge* e2)
{
    Triangle* t = new Triangle(M_tri_count++, e0, e1, e2);
    M_triangles.emplace(t->id(), t);
    // Any new triangle makes the lookup cache stale.
    M_location_cache_valid = false;
    return t;
}

DelaunayTriangulation::Triangle* DelaunayTriangulation::findTriangle(const int id) const
{
    const auto it = M_triangles.find(id);
    return it == M_triangles.end() ? nullptr : it->second;
}

DelaunayTriangulation::Edge* DelaunayTriangulation::findEdge(const int id) const
{
    const auto it = M_edges.find(id);
    return it == M_edges.end() ? nullptr : it->second;
}

void DelaunayTriangulation::removeTriangle(const Triangle* tri)
{
    if (tri) {
        removeTriangle(tri->id());
    }
}

void DelaunayTriangulation::removeTriangle(const int id)
{
    const auto it = M_triangles.find(id);
    // Unknown ids are ignored, so removing a triangle twice does nothing the second time.
    if (it == M_triangles.end()) {
        return;
    }

    Triangle* t = it->second;
    // Detaches the triangle from all three edges before deleting it, so no edge keeps pointing at
    // it.
    for (int i = 0; i < 3; ++i) {
        t->edge(i)->removeTriangle(t);
    }
    delete t;
    M_triangles.erase(it);
    M_location_cache_valid = false;
}

void DelaunayTriangulation::removeEdge(const Edge* edge)
{
    if (edge) {
        removeEdge(edge->id());
    }
}

void DelaunayTriangulation::removeEdge(const int id)
{
    const auto it = M_edges.find(id);
    if (it == M_edges.end()) {
        return;
    }
    // Deletes only the edge. Triangles that still name it must be removed first, as each caller
    // here does.
    delete it->second;
    M_edges.erase(it);
}

void DelaunayTriangulation::buildLocationCache() const
{
    // Rebuilt in full, so each rebuild costs time linear in the number of triangles.
    M_location_cache.clear();
    M_location_cache.reserve(M_triangles.size());
    for (const auto& t : M_triangles) {
        const Triangle* tri = t.second;
        M_location_cache.push_back(LocationEntry{ tri->circumcenter(),
                                                  tri->circumradius(),
                                                  tri->vertex(0)->pos(),
                                                  tri->vertex(1)->pos(),
                                                  tri->vertex(2)->pos(),
                                                  tri });
    }
    M_location_cache_valid = true;
}

}  // namespace vorn
