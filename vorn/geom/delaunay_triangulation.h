#ifndef VORN_GEOM_DELAUNAY_TRIANGULATION_H
#define VORN_GEOM_DELAUNAY_TRIANGULATION_H

// Incremental Delaunay triangulation in double precision: vertices are inserted one at a time
// into a large enclosing triangle, illegal edges are flipped, and the triangles that touch a
// corner of the enclosing triangle are removed at the end. Edges and triangles are kept by id
// in ordered maps; every visit (point location, removal, the Voronoi diagram) runs in id order.

#include <vorn/geom/vector_2d.h>

#include <map>
#include <vector>

namespace vorn {

class Rect2D;

class DelaunayTriangulation {
public:
    /// Tolerance of the location test and of the on-edge test.
    static constexpr double EPSILON = 1.0e-10;

    /// Result of point location; a point on a vertex comes out as ONLINE.
    enum ContainedType {
        NOT_CONTAINED = 0,
        CONTAINED = 1,
        ONLINE = 2,
        SAME_VERTEX = 3,
    };

    class Edge;
    class Triangle;

    class Vertex {
    private:
        int M_id;
        Vector2D M_pos;

    public:
        /// Id 0 at (0, 0).
        Vertex()
            : M_id(0), M_pos(0.0, 0.0)
        {
        }

        /// The vertex id at pos.
        Vertex(const int id, const Vector2D& pos)
            : M_id(id), M_pos(pos)
        {
        }

        /// The vertex id at (x, y).
        Vertex(const int id, const double x, const double y)
            : M_id(id), M_pos(x, y)
        {
        }

        virtual ~Vertex() = default;

        Vertex(const Vertex&) = default;
        Vertex& operator=(const Vertex&) = default;

        /// Sets id and position; returns this vertex.
        Vertex& assign(const int id, const Vector2D& pos)
        {
            M_id = id;
            M_pos = pos;
            return *this;
        }

        /// Sets id and position (x, y); returns this vertex.
        Vertex& assign(const int id, const double x, const double y)
        {
            M_id = id;
            M_pos.assign(x, y);
            return *this;
        }

        /// The index in the vertex array, or -1, -2, -3 for the enclosing corners.
        int id() const { return M_id; }

        /// The position.
        const Vector2D& pos() const { return M_pos; }
    };

    class Edge {
    private:
        const int M_id;
        const Vertex* M_vertices[2];
        Triangle* M_triangles[2];

    public:
        /// An edge between v0 and v1 with both triangle slots empty.
        Edge(const int id, const Vertex* v0, const Vertex* v1)
            : M_id(id),
              M_vertices{ v0, v1 },
              M_triangles{ nullptr, nullptr }
        {
        }

        Edge(const Edge&) = delete;
        Edge& operator=(const Edge&) = delete;

        /// The edge id.
        int id() const { return M_id; }

        /// End i (0 or 1), in the order given at creation.
        const Vertex* vertex(const int i) const { return M_vertices[i]; }

        /// The triangle in slot i (0 or 1); null where there is none.
        Triangle* triangle(const int i) const { return M_triangles[i]; }

        /// True when v is one of the two ends.
        bool hasVertex(const Vertex* v) const
        {
            return M_vertices[0] == v || M_vertices[1] == v;
        }

        /// Puts t into the first empty slot; nothing when t is already there or both are full.
        void setTriangle(Triangle* t)
        {
            if (M_triangles[0] == t || M_triangles[1] == t) {
                return;
            }
            if (!M_triangles[0]) {
                M_triangles[0] = t;
            } else if (!M_triangles[1]) {
                M_triangles[1] = t;
            }
        }

        /// Empties every slot that holds t; the slots are not compacted.
        void removeTriangle(const Triangle* t)
        {
            if (M_triangles[0] == t) {
                M_triangles[0] = nullptr;
            }
            if (M_triangles[1] == t) {
                M_triangles[1] = nullptr;
            }
        }
    };

    class Triangle {
    private:
        int M_id;
        const Vertex* M_vertices[3];
        Edge* M_edges[3];
        Vector2D M_circumcenter;
        double M_circumradius;
        Vector2D M_voronoi_vertex;

    public:
        /// A triangle of three edges; it enters itself into them and computes its circumcircle
        /// (an invalid centre for collinear corners).
        Triangle(const int id, Edge* e0, Edge* e1, Edge* e2);

        Triangle(const Triangle&) = delete;
        Triangle& operator=(const Triangle&) = delete;

        /// The triangle id.
        int id() const { return M_id; }

        /// Corner i (0 to 2).
        const Vertex* vertex(const int i) const { return M_vertices[i]; }

        /// Edge i (0 to 2), in the order given at construction.
        Edge* edge(const int i) const { return M_edges[i]; }

        /// The circumcircle's centre; invalid for collinear corners.
        const Vector2D& circumcenter() const { return M_circumcenter; }

        /// The circumcircle's radius.
        double circumradius() const { return M_circumradius; }

        /// The Voronoi vertex; invalid until updateVoronoiVertex() succeeds.
        const Vector2D& voronoiVertex() const { return M_voronoi_vertex; }

        /// Sets the Voronoi vertex from the corners' bisectors; stays invalid (with a report)
        /// when they do not meet.
        void updateVoronoiVertex();

        /// The first corner that is neither end of edge; null when there is none.
        const Vertex* getVertexExclude(const Edge* edge) const;

        /// The first edge whose ends are a and b in either order; null when there is none.
        Edge* getEdgeInclude(const Vertex* a, const Vertex* b) const;
    };

    using VertexCont = std::vector<Vertex>;
    using EdgeCont = std::map<int, Edge*>;
    using TriangleCont = std::map<int, Triangle*>;

private:
    // Flat copy of the triangles in id order for fast public point location.
    struct LocationEntry {
        Vector2D center;
        double radius;
        Vector2D p0;
        Vector2D p1;
        Vector2D p2;
        const Triangle* triangle;
    };

    int M_edge_count;
    int M_tri_count;

    Vertex M_initial_vertex[3];

    VertexCont M_vertices;
    EdgeCont M_edges;
    TriangleCont M_triangles;

    // True while the results are exactly an enclosing triangle with no vertex inserted yet.
    bool M_fresh_start;

    mutable std::vector<LocationEntry> M_location_cache;
    mutable bool M_location_cache_valid;

public:
    /// No vertices, no results.
    DelaunayTriangulation();

    /// Deletes every edge and triangle.
    ~DelaunayTriangulation();

    DelaunayTriangulation(const DelaunayTriangulation&) = delete;
    DelaunayTriangulation& operator=(const DelaunayTriangulation&) = delete;

    /// Drops the results and the vertices.
    void clear();

    /// Deletes every triangle and edge and restarts both id counters; the vertices stay.
    void clearResults();

    /// The vertices in order of addition; a vertex's id is its index.
    const VertexCont& vertices() const { return M_vertices; }

    /// The edges by increasing id.
    const EdgeCont& edges() const { return M_edges; }

    /// The triangles by increasing id.
    const TriangleCont& triangles() const { return M_triangles; }

    /// Appends a vertex and returns its id; -1 (nothing added) when an existing vertex lies
    /// within squared distance 1e-6. Results of an earlier compute() are dropped.
    int addVertex(const double& x, const double& y);

    /// Same as addVertex(v.x, v.y).
    int addVertex(const Vector2D& v);

    /// Appends every point of v with consecutive ids, without the duplicate test. Results of an
    /// earlier compute() are dropped.
    void addVertices(const std::vector<Vector2D>& v);

    /// The vertex with that id; null when the id is out of range.
    const Vertex* getVertex(const int id) const;

    /// Drops the results and makes an enclosing triangle for region (reach at least 1000).
    void createInitialTriangle(const Rect2D& region);

    /// Makes the enclosing triangle of a 2 x 2 box at the vertices' minimum corner (reach 3000);
    /// nothing when there are no vertices.
    void createInitialTriangle();

    /// Triangulates all vertices; on failure reports it and leaves no results.
    void compute();

    /// Sets every triangle's Voronoi vertex, in id order.
    void updateVoronoiVertex();

    /// The lowest-id triangle that holds pos (inside or on a side); null when none does.
    const Triangle* findTriangleContains(const Vector2D& pos) const;

    /// The vertex nearest to pos among those within squared distance 1e7, the first on ties;
    /// null when there is none.
    const Vertex* findNearestVertex(const Vector2D& pos) const;

private:
    ContainedType findTriangleContains(const Vector2D& pos, Triangle** sol) const;

    bool updateContainedVertex(const Vertex* new_vertex, Triangle* tri);
    bool updateOnlineVertex(const Vertex* new_vertex, Triangle* tri);
    bool legalizeEdge(Triangle* new_tri, const Vertex* new_vertex, Edge* shared_edge);

    void removeInitialVertices();

    Edge* createEdge(const Vertex* v0, const Vertex* v1);
    Triangle* createTriangle(Edge* e0, Edge* e1, Edge* e2);

    Triangle* findTriangle(const int id) const;
    Edge* findEdge(const int id) const;

    void removeTriangle(const Triangle* tri);
    void removeTriangle(const int id);
    void removeEdge(const Edge* edge);
    void removeEdge(const int id);

    void buildLocationCache() const;
};

}  // namespace vorn

#endif
