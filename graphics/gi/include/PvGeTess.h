// Splitting of a polygon with holes into convex pieces over a shared point array.
#pragma once

#include "KtGePoint2d.h"
#include "KtGeTol.h"
#include "KtRxObject.h"
#include "PvGraphicsExport.h"
#include "PvVector.h"

#include <cstdint>
#include <limits>

/// A polygon is a chain of contours over one array of points: the outer loop first, its holes
/// after it. Vertices refer to points by index and never copy them, so the convex pieces that
/// come back are drawn with the caller's point array. Every index given to a contour must lie
/// within that array; only x and y of a point are read. The convention of the winding sum
/// W = ½ Σ (y(i)·x(i+1) − x(i)·y(i+1)) holds throughout: W > 0 is clockwise.
namespace PvGeTess {

class Contour;

/// One vertex of a contour's doubly linked ring, owned by that ring.
struct PVGRAPHICS_EXPORT Vertex
{
    Contour *owner = nullptr;
    Vertex *next = nullptr;
    Vertex *prev = nullptr;
    /// Index of the vertex's point in its owner's points.
    std::int64_t index = 0;
    /// Data of the edge that starts at this vertex; bridges and diagonals made here carry 0.
    unsigned int attribute = 0;

    /// With P the point before and N the point after: c = cross(V − P, V − N); 2 when c > 0,
    /// 1 when c < 0, 3 when the three points are collinear.
    int edgesType() const;
};

/// A probe end point kept outside the point array. Its index is one no real vertex can have
/// (indices come from int), so that crossings never skip an edge because of it.
struct PVGRAPHICS_EXPORT LocalVert : Vertex
{
    static constexpr std::int64_t kIndex = std::numeric_limits<std::int64_t>::min();
    KtGePoint2d point;

    LocalVert() { index = kIndex; }
};

/// A crossing found by Contour::intersections: the start vertex of the edge crossed and the
/// parameter along the query segment.
struct Intersection
{
    Vertex *vertex = nullptr;
    double t = 0.0;
};

using IntersectionList = PvVector<Intersection>;

/// One loop of a polygon. Derives from the runtime root for its virtual destructor only. The
/// destructor frees the vertices of its own ring and none of the chain's other contours.
class PVGRAPHICS_EXPORT Contour : public KtRxObject
{
public:
    /// Flags bit 0: the points are KtGePoint2d (else KtGePoint3d).
    static constexpr std::uint8_t k2dPoints = 0x01;
    /// Flags bit 1: the contour was clockwise (W > 0) when last determined.
    static constexpr std::uint8_t kClockwise = 0x02;
    /// Flags bit 2: breakToConvex2 looked for a split of this contour and found none.
    static constexpr std::uint8_t kSplitSought = 0x04;

    /// breakToConvex: work on a copy of the chain and leave the chain itself as it is.
    static constexpr unsigned int kWorkOnCopy = 0x01;
    /// breakToConvex: the chain is one loop already; skip normalize.
    static constexpr unsigned int kSkipNormalize = 0x04;

    Vertex *head = nullptr;
    Contour *next = nullptr;
    /// The point array the vertex indices refer to (not owned).
    const void *points = nullptr;
    std::uint8_t flags = 0;

    ~Contour() override;
    Contour(const Contour &) = delete;
    Contour &operator=(const Contour &) = delete;

    /// An empty contour over points; the caller owns it.
    static Contour *create(const void *points, bool is2d);

    /// Appends a new vertex just before head (the first becomes head).
    Vertex *addVertex(int index, unsigned int attribute);
    /// Appends vertex the same way and makes this contour its owner.
    void addVertex(Vertex *vertex);
    /// Unlinks vertex without freeing it; answers its former successor (null for the last one).
    Vertex *removeVertex(Vertex *vertex);
    /// Unlinks and frees vertex.
    void delVertex(Vertex *vertex);
    Contour *lastContour();
    /// A copy of this contour, followed by copies of every later one when all is non-zero. The
    /// copies take this contour's points and point kind; the caller owns them.
    Contour *copy(int all) const;
    /// Reverses the ring; each edge keeps its attribute, and bit 1 flips.
    void inverse();
    /// The winding sum W (0 for an empty contour).
    double squareValue() const;
    /// Sets bit 1 from W for this contour and, when all is non-zero, every later one.
    void checkClockwiseOriented(int all);
    /// The largest coordinate magnitude of this contour's points, or its extents' diagonal when
    /// that is longer.
    double calcMaxCoordValue() const;
    /// Even-odd test of p against this contour; a point on a non-horizontal edge is inside.
    bool isInside(const KtGePoint2d &p) const;
    /// Crossings of the segment V → W with the edges of this contour (and of every later one
    /// when all), sorted by the parameter along V → W. Edges touching a point of V or W are
    /// skipped. True when any is found.
    bool intersections(const Vertex *v, const Vertex *w, IntersectionList &list, bool all) const;
    /// True when V → W properly crosses an edge that does not end at V or W.
    bool vectorIntersects(const Vertex *v, const Vertex *w, bool all) const;
    /// Whether the direction from V to W lies inside the polygon's corner at V.
    static bool isIncomming(const Vertex *v, const Vertex *w);
    /// Removes consecutive coincident vertices in every contour of the chain.
    void removeEqualVertexes(const KtGeTol &tol);
    /// Joins other's ring into this one by the bridge V–W (V in this ring, W in other's) and
    /// answers the copy of W that starts the bridge back; other is left empty.
    Vertex *concatContours(Vertex *v, Contour *other, Vertex *w);
    /// Splits the ring along the diagonal V–W: this contour keeps V … W, a new contour chained
    /// right after it takes W … V.
    void splitPolygon(Vertex *v, Vertex *w);
    /// Splits the ring where a vertex touches an edge that is not its own; true after a split.
    bool splitOnCoincidentPoint(double scale);
    /// Removes duplicate vertices, turns the outer loop clockwise and the holes counter-
    /// clockwise, and bridges every hole into the outer loop. Holes that cannot be bridged, or
    /// lie outside the outer loop, and holes emptied into another are unlinked from the chain
    /// with their next cleared, but not freed. Answers true.
    bool normalize(double scale);
    /// Splits every contour of the chain along diagonals until each is convex or has no
    /// further diagonal; the pieces are chained after the contour they came from.
    void breakToConvex2(double scale);
    /// The convex pieces of the polygon this chain describes, as a chain beginning with the
    /// answer. Without kWorkOnCopy the answer is this contour and the chain is worked in
    /// place; its unlinked holes stay the caller's to free. With it the chain is left alone
    /// and the caller owns every contour of the answer's chain.
    Contour *breakToConvex(unsigned int flags);

    /// The point of vertex, also for a LocalVert.
    KtGePoint2d pointOf(const Vertex *vertex) const;
    int vertexCount() const;

private:
    Contour(const void *pts, std::uint8_t flagBits) : points(pts), flags(flagBits) {}

    Vertex *newVertexBefore(Vertex *at, std::int64_t index, unsigned int attribute);
    void adoptRing(Vertex *start);
    /// After a ring was cut in two: this contour starts at kept, a new contour chained right
    /// after it takes the ring through split.
    void chainSplitRing(Vertex *kept, Vertex *split);
};

/// The far end of a probe from V into the region beside it, stored as local's point. True for
/// corners that turn against the contour's orientation and for nearly straight ones.
PVGRAPHICS_EXPORT bool calcCandidate(const Vertex *v, LocalVert &local, double dist);

/// The vertex V can be joined to, found from the crossings of a probe (list); chain is the
/// contour the crossings were taken on. Null when no vertex is visible from V.
PVGRAPHICS_EXPORT Vertex *chooseEndVertex(const Contour *chain, const Vertex *v,
                                          IntersectionList &list, bool all);

} // namespace PvGeTess
