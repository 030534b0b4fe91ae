// Record hit tests: the 2D primitives of both tolerance variants and the tests of point chains
// against a selector link.
#include "PvDoHitTest.h"

#include "KtGeExtents2d.h"
#include "PvDoSelectorLink.h"
#include "PvGsEnvironment.h"

#include <cmath>

namespace {

// ---- primitive algorithms, shared by both variants ----

bool pvHitRectPoint(double minX, double minY, double maxX, double maxY, double x, double y)
{
    // All four bounds are inclusive, so a point on an edge or corner is a hit. A rectangle whose
    // minimum exceeds its maximum contains nothing.
    return minX <= x && x <= maxX && minY <= y && y <= maxY;
}

unsigned int pvHitOutcode(double minX, double minY, double maxX, double maxY, double x, double y)
{
    // One bit per side: 1 left, 2 below, 4 right, 8 above; zero means inside or on the border. For
    // the rectangle 0..10 by 0..10 the point (12, -3) gives 4 | 2 = 6.
    unsigned int code = 0;
    if (x < minX)
        code |= 1;
    else if (x > maxX)
        code |= 4;
    if (y < minY)
        code |= 2;
    else if (y > maxY)
        code |= 8;
    return code;
}

bool pvHitRectSegment(double minX, double minY, double maxX, double maxY, double x1, double y1,
                      double x2, double y2, double tol)
{
    const unsigned int c1 = pvHitOutcode(minX, minY, maxX, maxY, x1, y1);
    const unsigned int c2 = pvHitOutcode(minX, minY, maxX, maxY, x2, y2);
    // A shared bit puts both ends beyond the same edge, so the whole segment stays out there. This
    // must come before the zero test and the divisions, which would otherwise do needless work.
    if (c1 & c2)
        return false;
    if (c1 == 0 || c2 == 0)
        return true;
    // Both ends outside on different sides: the segment meets the rectangle exactly when its
    // line crosses one of the edges (beyond an end the line only moves further out).
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    // The tolerance keeps dx out of the division when the segment is nearly vertical. For the
    // rectangle 0..10 by 0..10, the segment (-5, 5) to (5, 15) has yAtMin = 5 + 5 * 10 / 10 = 10,
    // which touches the corner (0, 10) and counts as a hit.
    if (std::fabs(dx) >= tol) {
        const double yAtMin = y1 + (minX - x1) * dy / dx;
        if (minY <= yAtMin && yAtMin <= maxY)
            return true;
        const double yAtMax = y1 + (maxX - x1) * dy / dx;
        if (minY <= yAtMax && yAtMax <= maxY)
            return true;
    }
    // A nearly horizontal segment has been decided by the vertical edges already, and dy would be
    // too small to divide by.
    if (std::fabs(dy) < tol)
        return false;
    const double xAtMin = x1 + (minY - y1) * dx / dy;
    if (minX <= xAtMin && xAtMin <= maxX)
        return true;
    const double xAtMax = x1 + (maxY - y1) * dx / dy;
    return minX <= xAtMax && xAtMax <= maxX;
}

bool pvHitCirclePoint(double cx, double cy, double r2, double x, double y)
{
    // Squares are compared, so r2 must be the squared radius and no root is needed. The circle's
    // border counts as inside.
    const double dx = x - cx;
    const double dy = y - cy;
    return dx * dx + dy * dy <= r2;
}

bool pvHitCircleSegment(double cx, double cy, double r2, double x1, double y1, double x2, double y2,
                        double tol)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Too short to have a usable direction: the segment is treated as its first point, which also
    // keeps length out of the divisions.
    if (length < tol)
        return pvHitCirclePoint(cx, cy, r2, x1, y1);
    // u is the distance along the segment to the foot of the perpendicular from the centre. With
    // centre (0, 0), r2 = 4 and the segment (-3, 1) to (3, 1), u = 3 * 6 / 6 = 3; the foot is (0,
    // 1), at squared distance 1, so it hits.
    const double u = ((cx - x1) * dx + (cy - y1) * dy) / length;
    // The ends are not tested when the foot falls beyond them. pvHitAreaChain relies on its point
    // pass for that: it reaches the segments only once all points are known to be outside.
    if (u < 0.0 || u > length)
        return false;
    return pvHitCirclePoint(cx, cy, r2, x1 + dx * u / length, y1 + dy * u / length);
}

bool pvHitPieceContains(double ax, double ay, double bx, double by, double x, double y, double tol)
{
    // The cross product is the distance from the line times the length of the piece, so the same
    // tol is stricter for longer pieces. For a piece of length 100, a point 0.01 off the line
    // gives 1.
    const double cross = (x - ax) * (by - ay) - (y - ay) * (bx - ax);
    if (std::fabs(cross) > tol)
        return false;
    // A nearly vertical piece has too narrow an x range to judge by, so the y range decides
    // instead.
    if (std::fabs(bx - ax) < tol)
        return std::fmin(ay, by) <= y && y <= std::fmax(ay, by);
    return std::fmin(ax, bx) <= x && x <= std::fmax(ax, bx);
}

bool pvHitChainPoint(const double *xy, int n, double x, double y, double tol)
{
    // Fewer than two points make no piece, so the answer is false and xy is not read.
    for (int i = 0; i + 1 < n; ++i) {
        if (pvHitPieceContains(xy[2 * i], xy[2 * i + 1], xy[2 * i + 2], xy[2 * i + 3], x, y, tol))
            return true;
    }
    return false;
}

// Whether the pieces AB and CD cross, both parameters in [0, 1]. A parallel pair (cross
// product of the directions within tol) answers parallelHits.
bool pvHitPiecesCross(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                      double dy, double tol, bool parallelHits)
{
    const double rx = bx - ax;
    const double ry = by - ay;
    const double qx = dx - cx;
    const double qy = dy - cy;
    // d is the cross product of the two directions and the divisor of both parameters; past the
    // next test it is at least tol in size.
    const double d = rx * qy - ry * qx;
    if (std::fabs(d) < tol)
        return parallelHits;
    const double wx = cx - ax;
    const double wy = cy - ay;
    // s runs along AB and u along CD. For AB (0, 0) to (10, 0) and CD (4, -2) to (4, 2), d = 40, s
    // = 16 / 40 = 0.4 and u = 20 / 40 = 0.5, so they cross. Touching at an end, with a parameter
    // of exactly 0 or 1, counts too.
    const double s = (wx * qy - wy * qx) / d;
    const double u = (wx * ry - wy * rx) / d;
    return s >= 0.0 && s <= 1.0 && u >= 0.0 && u <= 1.0;
}

// The segment against the chain's pieces; closed adds the piece from the last point back to
// the first.
bool pvHitChainSegment(const double *xy, int n, double x1, double y1, double x2, double y2,
                       double tol, bool closed, bool parallelHits)
{
    if (n < 2)
        return false;
    // An open chain of 4 points has 3 pieces, a closed one 4; the modulo below then leads the last
    // piece back to point 0.
    const int pieces = closed ? n : n - 1;
    for (int i = 0; i < pieces; ++i) {
        const int j = (i + 1) % n;
        if (pvHitPiecesCross(xy[2 * i], xy[2 * i + 1], xy[2 * j], xy[2 * j + 1], x1, y1, x2, y2,
                             tol, parallelHits))
            return true;
    }
    return false;
}

// Even-odd crossing count of the ray from (x, y) towards +x over all n edges, the closing one
// included. A vertex at the ray's height counts only as the upper end of its edge; a point on
// a horizontal edge is inside. extentTol widens the x extent of horizontal edges.
bool pvHitPolygonPoint(const double *xy, int n, double x, double y, double tol, double extentTol)
{
    int crossings = 0;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const double ax = xy[2 * i];
        const double ay = xy[2 * i + 1];
        const double bx = xy[2 * j];
        const double by = xy[2 * j + 1];
        // Horizontal edges are settled apart: they either contain the point or are left out of the
        // count. This also guarantees a divisor of at least tol in the xAt formula.
        if (std::fabs(by - ay) < tol) {
            if (std::fabs(y - ay) <= tol && std::fmin(ax, bx) - extentTol <= x
                && x <= std::fmax(ax, bx) + extentTol)
                return true;
            continue;
        }
        const double lowY = std::fmin(ay, by);
        const double highY = std::fmax(ay, by);
        if (y < lowY || y > highY)
            continue;
        // Two edges share a vertex, and counting both would upset the parity. In the diamond (0,
        // -5), (5, 0), (0, 5), (-5, 0) the ray from (0, 0) meets (5, 0): the edge below counts it
        // as its upper end, the edge above does not. The total is 1, so the point is inside.
        if (y == ay || y == by) {
            const double upperX = ay > by ? ax : bx;
            if (y == highY && upperX >= x)
                ++crossings;
            continue;
        }
        const double xAt = ax + (y - ay) * (bx - ax) / (by - ay);
        if (xAt >= x)
            ++crossings;
    }
    // An odd number of crossings means inside. With n = 0 the loop does not run and the answer is
    // false.
    return (crossings & 1) != 0;
}

// ---- the class-bit point transform, inline for the per-point loops ----

inline void pvHitTransform(const PvGrMatrix3d &m, double px, double py, double pz, double &x,
                           double &y)
{
    // The class selects which terms are computed: 0 copies the point, 1 only translates, 2 and 3
    // scale and translate, bit 8 divides by w, and the rest use the full rows. m_class must
    // therefore agree with m_matrix, or terms that matter are dropped.
    const unsigned int c = m.m_class;
    const KtGeMatrix3d &e = m.m_matrix;
    if (c == 2 || c == 3) {
        x = e(0, 0) * px + e(0, 3);
        y = e(1, 1) * py + e(1, 3);
    } else if (c == 1) {
        x = px + e(0, 3);
        y = py + e(1, 3);
    } else if (c == 0) {
        x = px;
        y = py;
    } else if (c & 8) {
        const double w = e(3, 0) * px + e(3, 1) * py + e(3, 2) * pz + e(3, 3);
        // With w near zero the division has no useful result; the untransformed coordinates are
        // handed back, so x and y are set on this path too.
        if (std::fabs(w) < PvGrMatrix3d::kTolerance) {
            x = px;
            y = py;
            return;
        }
        x = (e(0, 0) * px + e(0, 1) * py + e(0, 2) * pz + e(0, 3)) / w;
        y = (e(1, 0) * px + e(1, 1) * py + e(1, 2) * pz + e(1, 3)) / w;
    } else {
        x = e(0, 0) * px + e(0, 1) * py + e(0, 2) * pz + e(0, 3);
        y = e(1, 0) * px + e(1, 1) * py + e(1, 2) * pz + e(1, 3);
    }
}

inline void pvHitApply(const PvGrMatrix3d &m, const PvGrPoint2d<int> &p, double &x, double &y)
{
    // Two-dimensional points are taken to lie at z = 0, so the z column of the matrix has no
    // effect on them.
    pvHitTransform(m, double(p.x), double(p.y), 0.0, x, y);
}

inline void pvHitApply(const PvGrMatrix3d &m, const PvGrPoint2d<double> &p, double &x, double &y)
{
    pvHitTransform(m, p.x, p.y, 0.0, x, y);
}

inline void pvHitApply(const PvGrMatrix3d &m, const KtGePoint3d &p, double &x, double &y)
{
    pvHitTransform(m, p.x, p.y, p.z, x, y);
}

// ---- the chain test against a link ----

struct PvHitEnhanced
{
    using Rect = PV2DUSEDOUBLE::CRect2D;
    using Circle = PV2DUSEDOUBLE::CCircle2D;
    using Polygon = PV2DUSEDOUBLE::CPolygon2D;
    static constexpr double kTol = PV2DUSEDOUBLE::kTolerance;
    // Read by the polygon and fence tests, where the two variants differ in their steps and not
    // just in their primitives.
    static constexpr bool kEnhanced = true;
};

// Has the same member names as PvHitEnhanced, so that one set of templates serves both variants. A
// name added to one must be added to the other if the templates use it.
struct PvHitPlain
{
    using Rect = PV2D::CRect2D<double>;
    using Circle = PV2D::CCircle2D<double>;
    using Polygon = PV2D::CPolygon2D<double>;
    static constexpr double kTol = PV2D::kTolerance;
    static constexpr bool kEnhanced = false;
};

// The points of a record under the matrix, walked as segments; closed adds the closing edge.
template <class Point> struct PvHitChain
{
    // The matrix is held by reference and the points by pointer, so a chain must not outlive the
    // call that supplies them.
    const PvGrMatrix3d &matrix;
    const Point *points;
    int count;
    bool closed;

    int segmentCount() const
    {
        if (count < 2)
            return 0;
        // A closed chain of two points still has one segment, since the closing edge would only
        // retrace it.
        return closed && count > 2 ? count : count - 1;
    }

    // Points are transformed on demand and not stored, which spares an allocation per record but
    // repeats the work in each pass.
    void point(int i, double &x, double &y) const { pvHitApply(matrix, points[i], x, y); }

    // Calls test(x1, y1, x2, y2) for each segment until it answers true.
    template <class Test> bool anySegment(Test test) const
    {
        const int segments = segmentCount();
        if (segments == 0)
            return false;
        double x1, y1;
        point(0, x1, y1);
        for (int i = 0; i < segments; ++i) {
            double x2, y2;
            // The end of one segment is carried over as the start of the next, so a step
            // transforms one new point. On the closing segment the index wraps to 0.
            point((i + 1) % count, x2, y2);
            if (test(x1, y1, x2, y2))
                return true;
            x1 = x2;
            y1 = y2;
        }
        return false;
    }
};

using Mode = PvDoSelectionMethod::SelectionMode;

// Window and circle: the point pass, then the segment pass (steps shared by both areas).
template <class Area, class Point>
bool pvHitAreaChain(const Area &area, const PvHitChain<Point> &chain, Mode mode)
{
    // The mode decides how early the point pass can stop: kCrossing succeeds at the first point
    // inside, kOutside fails there, and kInside fails at the first point outside.
    bool hit = false;
    for (int i = 0; i < chain.count; ++i) {
        double x, y;
        chain.point(i, x, y);
        if (area.isIntersected(x, y)) {
            if (mode == PvDoSelectionMethod::kCrossing)
                return true;
            if (mode == PvDoSelectionMethod::kOutside)
                return false;
            hit = true;
        } else if (mode == PvDoSelectionMethod::kInside) {
            return false;
        }
    }
    // With kInside, getting here means that all points were inside. A rectangle and a circle are
    // convex, so the segments between those points need no test.
    if (hit)
        return true;
    // For kInside this is left to a chain without points, which is not inside anything.
    if (mode == PvDoSelectionMethod::kInside)
        return false;
    // All points are outside by now, yet a segment can still pass through the area, as a long line
    // across a small window does. That satisfies kCrossing and rules out kOutside.
    if (chain.anySegment([&area](double x1, double y1, double x2, double y2) {
            return area.isIntersected(x1, y1, x2, y2);
        }))
        return mode == PvDoSelectionMethod::kCrossing;
    // Nothing touches the area. A chain without points ends here as well, and so counts as
    // outside.
    return mode == PvDoSelectionMethod::kOutside;
}

template <class Prims, class Point>
bool pvHitPolygonChain(const PvDoSelectorLink &link, const PvHitChain<Point> &chain, Mode mode)
{
    const unsigned int vertexCount = link.getVertexListNum();
    const KtGePoint3d *vertices = link.getVertexList();
    // The polygon takes an int count, so a larger unsigned value is refused before the cast could
    // turn it negative.
    if (vertexCount == 0 || !vertices || vertexCount > 0x7fffffffu)
        return false;
    typename Prims::Polygon polygon{int(vertexCount)};
    for (unsigned int i = 0; i < vertexCount; ++i)
        polygon.setPoint(int(i), vertices[i].x, vertices[i].y);

    // Same stopping rules as in pvHitAreaChain, except for kInside in the enhanced variant.
    bool hit = false;
    for (int i = 0; i < chain.count; ++i) {
        double x, y;
        chain.point(i, x, y);
        if (polygon.isIntersected(x, y)) {
            if (mode == PvDoSelectionMethod::kCrossing)
                return true;
            if (mode == PvDoSelectionMethod::kOutside)
                return false;
            hit = true;
        } else if (mode == PvDoSelectionMethod::kInside) {
            // With the enhancement mode a record that has already been inside is left to the
            // segment tests.
            if (!Prims::kEnhanced || !hit)
                return false;
        }
    }
    if (!hit && mode == PvDoSelectionMethod::kInside)
        return false;
    // Unlike the area test, kInside goes on to the segments even when its points are inside: a
    // polygon can be concave, and a segment between two inner points may leave it. A crossing then
    // makes kInside fail.
    if (chain.anySegment([&polygon](double x1, double y1, double x2, double y2) {
            return polygon.isIntersected(x1, y1, x2, y2);
        }))
        return mode == PvDoSelectionMethod::kCrossing;
    // No segment crosses the outline. kOutside succeeds, kInside succeeds through hit, and
    // kCrossing fails, since a point inside would have returned earlier.
    return mode == PvDoSelectionMethod::kOutside || hit;
}

template <class Prims, class Point>
bool pvHitFenceChain(const PvDoSelectorLink &link, const PvHitChain<Point> &chain, Mode mode)
{
    const unsigned int vertexCount = link.getVertexListNum();
    const KtGePoint3d *vertices = link.getVertexList();
    // A fence needs two vertices to have a piece; with fewer the answer is false in all modes,
    // kOutside included.
    if (vertexCount < 2 || !vertices)
        return false;
    // The fence is an open line: its last vertex is not joined to the first. It has no interior,
    // so there is no point pass.
    for (unsigned int f = 0; f + 1 < vertexCount; ++f) {
        const double fx = vertices[f].x;
        const double fy = vertices[f].y;
        const double gx = vertices[f + 1].x;
        const double gy = vertices[f + 1].y;
        if (chain.anySegment([&](double x1, double y1, double x2, double y2) {
                return pvHitPiecesCross(fx, fy, gx, gy, x1, y1, x2, y2, Prims::kTol,
                                        Prims::kEnhanced);
            }))
            return mode != PvDoSelectionMethod::kOutside;
    }
    return mode == PvDoSelectionMethod::kOutside;
}

template <class Prims, class Point>
bool pvHitChainAgainstLink(const PvDoSelectorLink &link, const PvHitChain<Point> &chain)
{
    const Mode mode = link.getSelectionMode();
    switch (link.getSelectionType()) {
    case PvDoSelectionMethod::kPoint:
        // A point pick does not hit a chain by this route, so kOutside is the one mode that
        // succeeds.
        return mode == PvDoSelectionMethod::kOutside;
    case PvDoSelectionMethod::kWindow: {
        KtGeExtents2d s;
        link.getExtents(s);
        // Without valid extents there is no window to touch, and the chain counts as outside it.
        if (!s.isValidExtents())
            return mode == PvDoSelectionMethod::kOutside;
        const typename Prims::Rect rect(s.minPoint().x, s.minPoint().y, s.maxPoint().x,
                                        s.maxPoint().y);
        return pvHitAreaChain(rect, chain, mode);
    }
    case PvDoSelectionMethod::kCircle: {
        const KtGePoint3d *vertices = link.getVertexList();
        if (link.getVertexListNum() < 2 || !vertices)
            return false;
        // Vertex 0 is the centre, while vertex 1 carries the circle's size in its x and is not a
        // position. Both have to exist, hence the check above.
        const typename Prims::Circle circle(vertices[0].x, vertices[0].y, vertices[1].x);
        return pvHitAreaChain(circle, chain, mode);
    }
    case PvDoSelectionMethod::kPolygon:
        return pvHitPolygonChain<Prims>(link, chain, mode);
    case PvDoSelectionMethod::kFence:
        return pvHitFenceChain<Prims>(link, chain, mode);
    }
    return false;
}

template <class Point>
bool pvHitChainTest(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix, const Point *points,
                    int count, bool closed)
{
    if (!points)
        return false;
    // A negative count becomes an empty chain, which keeps the loops and the modulo in PvHitChain
    // within range.
    const PvHitChain<Point> chain{matrix, points, count < 0 ? 0 : count, closed};
    // Bit 0 of the global mode is read on each call, so a change takes effect with the next test.
    if (g_sEnhancementMode & 1)
        return pvHitChainAgainstLink<PvHitEnhanced>(link, chain);
    return pvHitChainAgainstLink<PvHitPlain>(link, chain);
}

} // namespace

// ---- PV2DUSEDOUBLE ----

namespace PV2DUSEDOUBLE {

bool CRect2D::isIntersected(const double &x, const double &y) const
{
    return pvHitRectPoint(m_minX, m_minY, m_maxX, m_maxY, x, y);
}

bool CRect2D::isIntersected(const double &x1, const double &y1, const double &x2,
                            const double &y2) const
{
    return pvHitRectSegment(m_minX, m_minY, m_maxX, m_maxY, x1, y1, x2, y2, kTolerance);
}

bool CCircle2D::isIntersected(const double &x, const double &y) const
{
    return pvHitCirclePoint(m_centerX, m_centerY, m_radiusSquared, x, y);
}

bool CCircle2D::isIntersected(const double &x1, const double &y1, const double &x2,
                              const double &y2) const
{
    return pvHitCircleSegment(m_centerX, m_centerY, m_radiusSquared, x1, y1, x2, y2, kTolerance);
}

CLinepieces2D::CLinepieces2D(const double *xy, int count) : CLinepieces2D(xy ? count : 0)
{
    // A null xy was turned into a count of 0 by the delegation, so the loop must run to m_count
    // and not to count.
    for (int i = 0; i < 2 * m_count; ++i)
        m_pXY[i] = xy[i];
}

CLinepieces2D::CLinepieces2D(int count)
{
    // Returning here leaves the members as the class declares them; the loops and the destructor
    // need a zero count and a null pointer in that case.
    if (count < 1)
        return;
    // The parentheses zero the coordinates, so a point that has not been set yet reads as the
    // origin.
    m_pXY = new double[2 * size_t(count)]();
    m_count = count;
}

CLinepieces2D::~CLinepieces2D()
{
    delete[] m_pXY;
}

bool CLinepieces2D::isIntersected(const double &x, const double &y) const
{
    return pvHitChainPoint(m_pXY, m_count, x, y, kTolerance);
}

bool CLinepieces2D::isIntersected(const double &x1, const double &y1, const double &x2,
                                  const double &y2) const
{
    // The chain is tested as closed and a parallel pair counts as a hit; the PV2D version passes
    // false for both.
    return pvHitChainSegment(m_pXY, m_count, x1, y1, x2, y2, kTolerance, true, true);
}

bool CPolygon2D::isIntersected(const double &x, const double &y) const
{
    return pvHitPolygonPoint(m_pXY, m_count, x, y, kTolerance, kTolerance);
}

bool CPolygon2D::isIntersected(const double &x1, const double &y1, const double &x2,
                               const double &y2) const
{
    // The base class has to be named: an unqualified call would find this same overload and
    // recurse without end.
    return CLinepieces2D::isIntersected(x1, y1, x2, y2);
}

} // namespace PV2DUSEDOUBLE

// ---- PV2D ----

namespace PV2D {

template <class T> bool CRect2D<T>::isIntersected(const T &x, const T &y) const
{
    return pvHitRectPoint(m_minX, m_minY, m_maxX, m_maxY, x, y);
}

template <class T>
bool CRect2D<T>::isIntersected(const T &x1, const T &y1, const T &x2, const T &y2) const
{
    return pvHitRectSegment(m_minX, m_minY, m_maxX, m_maxY, x1, y1, x2, y2, kTolerance);
}

template <class T> bool CCircle2D<T>::isIntersected(const T &x, const T &y) const
{
    return pvHitCirclePoint(m_centerX, m_centerY, m_radiusSquared, x, y);
}

template <class T>
bool CCircle2D<T>::isIntersected(const T &x1, const T &y1, const T &x2, const T &y2) const
{
    return pvHitCircleSegment(m_centerX, m_centerY, m_radiusSquared, x1, y1, x2, y2, kTolerance);
}

template <class T>
CLinepieces2D<T>::CLinepieces2D(const T *xy, int count) : CLinepieces2D(xy ? count : 0)
{
    for (int i = 0; i < 2 * m_count; ++i)
        m_pXY[i] = xy[i];
}

template <class T> CLinepieces2D<T>::CLinepieces2D(int count)
{
    if (count < 1)
        return;
    m_pXY = new T[2 * size_t(count)]();
    m_count = count;
}

template <class T> CLinepieces2D<T>::~CLinepieces2D()
{
    delete[] m_pXY;
}

template <class T> bool CLinepieces2D<T>::isIntersected(const T &x, const T &y) const
{
    return pvHitChainPoint(m_pXY, m_count, x, y, kTolerance);
}

template <class T>
bool CLinepieces2D<T>::isIntersected(const T &x1, const T &y1, const T &x2, const T &y2) const
{
    return pvHitChainSegment(m_pXY, m_count, x1, y1, x2, y2, kTolerance, false, false);
}

template <class T> bool CPolygon2D<T>::isIntersected(const T &x, const T &y) const
{
    // The members need this-> because the base class depends on T. The zero extentTol gives
    // horizontal edges their exact x range, where the PV2DUSEDOUBLE version widens it by
    // kTolerance.
    return pvHitPolygonPoint(this->m_pXY, this->m_count, x, y, kTolerance, 0.0);
}

template <class T>
bool CPolygon2D<T>::isIntersected(const T &x1, const T &y1, const T &x2, const T &y2) const
{
    return CLinepieces2D<T>::isIntersected(x1, y1, x2, y2);
}

// The member bodies live in this source, so these instantiations are what other sources link
// against. Another T would need its own line here.
template class CRect2D<double>;
template class CCircle2D<double>;
template class CLinepieces2D<double>;
template class CPolygon2D<double>;

} // namespace PV2D

// ---- record selection ----

template <class Coord, class Point>
bool PvDoRecordSelection<Coord, Point>::selectPolylineRecordHelper(const PvDoSelectorLink &link,
                                                                   const PvGrMatrix3d &matrix,
                                                                   const Point *points, int count)
{
    // Left open: a gap between the last point and the first is not selectable.
    return pvHitChainTest(link, matrix, points, count, false);
}

template <class Coord, class Point>
bool PvDoRecordSelection<Coord, Point>::selectClosedPolylineRecordHelper(
        const PvDoSelectorLink &link, const PvGrMatrix3d &matrix, const Point *points, int count)
{
    return pvHitChainTest(link, matrix, points, count, true);
}

template <class Coord, class Point>
bool PvDoRecordSelection<Coord, Point>::selectPolygonRecordHelper(const PvDoSelectorLink &link,
                                                                  const PvGrMatrix3d &matrix,
                                                                  int count, const Point *points)
{
    if (!points || count <= 0)
        return false;
    // The question is turned round here: the centre of the link's extents is tested against the
    // record's polygon. The selection mode plays no part.
    KtGeExtents2d s;
    link.getExtents(s);
    if (!s.isValidExtents())
        return false;
    const double tx = (s.minPoint().x + s.maxPoint().x) / 2.0;
    const double ty = (s.minPoint().y + s.maxPoint().y) / 2.0;

    int crossings = 0;
    double ax, ay;
    pvHitApply(matrix, points[0], ax, ay);
    for (int i = 0; i < count; ++i) {
        double bx, by;
        pvHitApply(matrix, points[(i + 1) % count], bx, by);
        // The start of the edge is saved and ax, ay move on to its end at once, so that each
        // continue below leaves the next edge ready.
        const double x1 = ax, y1 = ay;
        ax = bx;
        ay = by;
        // Edges wholly to the left of the test point, or wholly above or below it, cannot meet the
        // ray towards +x.
        if ((tx > x1 && tx > bx) || ty < std::fmin(y1, by) || ty > std::fmax(y1, by))
            continue;
        if ((tx == x1 && ty == y1) || (tx == bx && ty == by))
            return true;
        // A horizontal edge at the test height either contains the point or is left out of the
        // count; it would make by - y1 zero in the division below.
        if (y1 == ty && by == ty) {
            if (std::fmin(x1, bx) < tx && tx < std::fmax(x1, bx))
                return true;
            continue;
        }
        if (y1 == ty || by == ty) {
            // Half-open rule: an end at the test height counts as the upper end only.
            const bool firstAtHeight = y1 == ty;
            const double endX = firstAtHeight ? x1 : bx;
            const double otherY = firstAtHeight ? by : y1;
            if (ty > otherY && endX > tx)
                ++crossings;
            continue;
        }
        // The edge spans the test height with both ends at or right of the point, so the crossing
        // is certain without a division.
        if (tx <= x1 && tx <= bx) {
            ++crossings;
            continue;
        }
        // ty lies strictly between y1 and by here, so the divisor is not zero. For the edge (0, 0)
        // to (10, 10) and the test point (4, 5), xAt = 5, which is greater than 4 and counts as a
        // crossing.
        const double xAt = x1 + (ty - y1) * (bx - x1) / (by - y1);
        if (xAt == tx)
            return true;
        if (xAt > tx)
            ++crossings;
    }
    return (crossings & 1) != 0;
}

// One instantiation per point type of the records; pvHitApply needs an overload for any further
// one.
template class PvDoRecordSelection<int, PvGrPoint2d<int>>;
template class PvDoRecordSelection<double, PvGrPoint2d<double>>;
template class PvDoRecordSelection<double, KtGePoint3d>;
