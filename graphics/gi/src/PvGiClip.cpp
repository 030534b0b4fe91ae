// The clip loop of one clip boundary and its environment.

#include "PvGiClip.h"

#include "KtGeLineSeg3dImp.h"
#include "PvGeBspTree.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <utility>

namespace PvGiClip {

namespace {

// Used as an absolute slack both for parameters along a line and for coordinates.
constexpr double kZero = 1e-10;
constexpr double kPartitionTol = 1e-9;
// The side mode and orientation the loop's tree is built and queried with: with them the
// pieces to the right of the clockwise edges, inside the loop, come back as the second list.
constexpr int kSideMode = 5;
constexpr int kOrientation = 1;
constexpr int kEdgePoolSize = 300;

// The lower end is closed with a slack of 1e-10 and the upper end is open, so ranges that meet at
// a value do not both claim it.
bool inRange(double t, double tMin, double tMax)
{
    return t < tMax && (t > tMin || std::fabs(tMin - t) <= kZero);
}

double dot(const KtGeVector2d &a, const KtGeVector2d &b)
{
    return a.x * b.x + a.y * b.y;
}

/// Narrows [t0, t1] of p + t·v to the part between the planes (their own Z kept); false when
/// nothing of length is left.
bool betweenPlanes(const Environment &environment, const KtGePoint3d &p, const KtGeVector3d &v,
                   double &t0, double &t1)
{
    // A rising segment enters through the back plane and leaves through the front one; a falling
    // segment does the reverse. From z 0 with v.z 10, planes at 2 and 7 narrow [0, 1] to [0.2,
    // 0.7]. A level segment is kept up to 1e-10 beyond a plane.
    if (environment.hasBackPlane()) {
        const double back = environment.backZ();
        if (v.z != 0.0) {
            const double t = (back - p.z) / v.z;
            if (v.z > 0.0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        } else if (p.z < back - kZero) {
            return false;
        }
    }
    if (environment.hasFrontPlane()) {
        const double front = environment.frontZ();
        if (v.z != 0.0) {
            const double t = (front - p.z) / v.z;
            if (v.z > 0.0)
                t1 = std::min(t1, t);
            else
                t0 = std::max(t0, t);
        } else if (p.z > front + kZero) {
            return false;
        }
    }
    return t1 > t0;
}

/// The end points of one piece of a segment and where it starts along the segment.
struct Piece
{
    KtGePoint3d start;
    KtGePoint3d end;
    // Projection on the segment's direction, not divided by its length; it serves only for
    // sorting.
    double along;
};

} // namespace

Intersections::~Intersections() = default;

Reactor::~Reactor() = default;

// By default a 2D point is passed on at z 0 with -1 as its segment number, a value clipPolyline
// does not use.
void Reactor::addVertex(const KtGePoint2d &p)
{
    addVertex(KtGePoint3d(p.x, p.y, 0.0), -1);
}

void Reactor::addHole(const Loop &) {}

// Positive when b lies counterclockwise of a, with y pointing up.
double crossProduct(const KtGeVector2d &a, const KtGeVector2d &b)
{
    return a.x * b.y - a.y * b.x;
}

// True when c and d lie on the same side of the interval between a and b, both within or both
// outside. For 1 and 3, the pair 2 and 4 gives false, while 0 and 4 gives true. A value equal to a
// limit counts as outside, and equal limits give false.
bool BetweenAngles(double a, double b, double c, double d)
{
    if (a == b)
        return false;
    if (a > b)
        std::swap(a, b);
    const bool cIn = a < c && c < b;
    const bool dIn = a < d && d < b;
    return cIn == dIn;
}

// Refuses a crossing within 1e-10 of the end of the range; the other arguments have no influence.
bool CheckStEdStatus(const Environment &, const KtGePoint2d &, const KtGeVector2d &, double,
                     double tMax, const KtGePoint2d &, const Vertex *, double t, double)
{
    return std::fabs(tMax - t) > kZero;
}

// ---------------------------------------------------------------------------------------------
// Loop

Loop::Loop() = default;

Loop::~Loop() = default;

// The ring's links point into the vector's storage, which a move hands over unchanged.
Loop::Loop(Loop &&other) noexcept = default;

Loop &Loop::operator=(Loop &&other) noexcept = default;

void Loop::set(unsigned int count, const void *points, int flags)
{
    if (count == m_vertices.size())
        return;
    m_tree.reset();
    m_vertices.assign(count, Vertex());
    // The loop keeps pointers into the caller's array and copies no coordinates, so the array must
    // stay in place as long as the loop is used.
    const std::size_t stride = (flags & 1) ? sizeof(KtGePoint3d) : sizeof(KtGePoint2d);
    const auto *bytes = static_cast<const unsigned char *>(points);
    // A 3D point starts with its x and y, so either stride reads a 2D point.
    for (unsigned int i = 0; i < count; ++i)
        m_vertices[i].point = reinterpret_cast<const KtGePoint2d *>(bytes + i * stride);
    build_list();
}

// Takes points that need not lie in one array, such as the corners of a rectangle. They are kept
// by pointer as well.
void Loop::setRing(unsigned int count, const KtGePoint2d *const *points)
{
    m_tree.reset();
    m_vertices.assign(count, Vertex());
    for (unsigned int i = 0; i < count; ++i)
        m_vertices[i].point = points[i];
    build_list();
}

// Has to run after each change of the vertex vector, since the links are addresses of its
// elements. An empty loop skips the body, so the remainder is not taken by zero.
void Loop::build_list()
{
    const std::size_t n = m_vertices.size();
    for (std::size_t i = 0; i < n; ++i)
        m_vertices[i].next = &m_vertices[(i + 1) % n];
}

// True for a clockwise loop. An empty loop or one of zero area gives false.
bool Loop::calcOrientation() const
{
    double w = 0.0;
    const std::size_t n = m_vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
        const KtGePoint2d &p = *m_vertices[i].point;
        const KtGePoint2d &q = *m_vertices[(i + 1) % n].point;
        w += p.y * q.x - p.x * q.y;
    }
    return w > 0.0;
}

// The new loop starts at the old last vertex and points to the same points. It gets no tree;
// clipPolyline builds one when first needed.
Loop Loop::inverse() const
{
    Loop out;
    out.m_vertices.assign(m_vertices.rbegin(), m_vertices.rend());
    out.build_list();
    return out;
}

void Loop::calcExtents(KtGeExtents2d &extents) const
{
    extents = KtGeExtents2d();
    for (const Vertex &v : m_vertices)
        extents.addPoint(*v.point);
}

// Reports to sink where the line origin + t·dir crosses the ring, for t from tMin up to but not
// including tMax. The index passed along counts from the vertex at which the walk starts, which
// may be later than first. A direction of zero or infinite length reports nothing.
void Loop::intersections(const Environment &environment, const KtGePoint2d &origin,
                         const KtGeVector2d &dir, double tMin, double tMax, unsigned int count,
                         const Vertex *first, Intersections &sink) const
{
    if (count == 0 || !first)
        return;
    const double length = std::sqrt(dot(dir, dir));
    if (length <= 0.0 || !std::isfinite(length))
        return;
    // With a unit direction the cross product is the distance from the line, so it can be compared
    // with the point tolerance.
    const KtGeVector2d unit(dir.x / length, dir.y / length);
    const double tol = environment.tolerance().pointTol();
    auto onLine = [&](const KtGePoint2d &q) {
        return std::fabs(crossProduct(unit, q - origin)) <= tol;
    };

    const Vertex *v = first;
    KtGePoint2d previous = *v->point;
    // A start on the line would cut a stretch along it in two, so the walk first moves to a vertex
    // off the line. The step limit ends this when the whole ring lies on the line.
    if (onLine(*v->point)) {
        for (unsigned int step = 0; step + 1 < count && onLine(*v->point); ++step) {
            previous = *v->point;
            v = v->next;
        }
    }
    const double dirSquared = length * length;
    for (unsigned int i = 0; i < count;) {
        KtGePoint2d a = *v->point;
        const KtGePoint2d &b = *v->next->point;
        const KtGeVector2d e = b - a;
        if (onLine(b)) {
            // The boundary reaches the line: walk the stretch along it to the vertex where it
            // leaves, and count one crossing when it leaves to the other side.
            const double reaching = crossProduct(dir, e);
            double leaving = 0.0;
            do {
                previous = a;
                v = v->next;
                ++i;
                a = *v->point;
                leaving = crossProduct(dir, *v->next->point - a);
            } while (leaving >= -kZero && leaving <= kZero && i < count);
            const double t = dot(dir, a - origin) / dirSquared;
            const bool crosses = (reaching > 0.0) == (leaving > 0.0);
            if ((crosses || std::fabs(t - tMin) <= kZero) && std::fabs(tMax - t) > kZero
                && inRange(t, tMin, tMax))
                sink.addIntersection(t, i, v);
        } else {
            const KtGeVector2d w = a - origin;
            const double den = crossProduct(e, dir);
            // Infinity stands for a parallel edge and fails the range test below.
            double t = std::numeric_limits<double>::infinity();
            double u = t;
            if (den != 0.0) {
                t = crossProduct(e, w) / den;
                u = crossProduct(dir, w) / den;
            }
            // The edge position is strictly between 0 and 1 here, because an edge whose end lies
            // on the line is handled by the branch above.
            if (CheckStEdStatus(environment, origin, dir, tMin, tMax, previous, v, t, u)
                && inRange(t, tMin, tMax) && u > 0.0 && u < 1.0)
                sink.addIntersection(t, i + u, v);
        }
        previous = *v->point;
        v = v->next;
        ++i;
    }
}

bool Loop::inside(Environment &environment, const KtGePoint2d &p) const
{
    return inside(environment, p, count(), first());
}

// Counts the crossings on the half line that runs back from p along the box diagonal; an odd
// number means inside. In the square from (0,0) to (2,2), the point (1,0.5) meets the bottom edge
// at t -0.25 and nothing else, so it is inside. The environment is the sink, and its former
// crossings are lost.
bool Loop::inside(Environment &environment, const KtGePoint2d &p, unsigned int count,
                  const Vertex *first) const
{
    KtArray<double> &crossings = environment.crossings();
    crossings.removeAll();
    if (crossings.physicalLength() != static_cast<int>(count))
        crossings.setPhysicalLength(static_cast<int>(count));
    intersections(environment, p, environment.extentsSize(), -DBL_MAX, 0.0, count, first,
                  environment);
    return crossings.length() % 2 == 1;
}

// Builds the tree from the loop's edges at z 0, closing edge included. Returns false when an edge
// cannot be allocated or no tree comes back.
bool Loop::buildTree()
{
    const std::size_t n = m_vertices.size();
    // This pointer is static and shared by other users of the tree code, so it is saved here and
    // put back at the end whether or not the build succeeds.
    GEBSP::PvGeMemoryManager *const saved = GEBSP::PvGeBspTree::m_pCurrentMemoryManager;
    auto *pool = new GEBSP::PvGeBspMemoryManager(kEdgePoolSize);
    GEBSP::CurveVect edges;
    edges.reserve(n);
    bool ok = true;
    for (std::size_t i = 0; i < n && ok; ++i) {
        const KtGePoint2d &a = *m_vertices[i].point;
        const KtGePoint2d &b = *m_vertices[(i + 1) % n].point;
        KtGeLinearEnt3dImp *edge = pool->allocLine();
        if (!edge)
            ok = false;
        else
            edges.push_back(
                    &edge->set(KtGePoint3d(a.x, a.y, 0.0), KtGePoint3d(b.x, b.y, 0.0), true, true));
    }
    if (ok) {
        // The tree owns the pool from here on, also when it cannot be built.
        m_tree.reset(GEBSP::PvGeBspTree::ConstructSimpleBspTree(
                edges, nullptr, kSideMode, kOrientation, kPartitionTol, kPartitionTol, pool));
    } else {
        delete pool;
    }
    GEBSP::PvGeBspTree::m_pCurrentMemoryManager = saved;
    return m_tree != nullptr;
}

// Returns 1 when nothing was cut away, 2 when nothing lies inside and 0 for a partial result.
// Visible runs go to the reactor as vertices followed by end(), each vertex with the number of its
// source segment. With no points, or a loop without vertices, the result is 1 and the reactor is
// not called. The planes are applied here only if planes is set.
int Loop::clipPolyline(const Environment &environment, unsigned int count,
                       const KtGePoint3d *points, Reactor &reactor, bool planes)
{
    if (count == 0 || !points)
        return 1;
    if (count == 1) {
        // The cast is needed because contains uses the crossings array of the environment as
        // working space.
        if (!const_cast<Environment &>(environment).contains(points[0]))
            return 2;
        reactor.addVertex(points[0], 0);
        reactor.end();
        return 1;
    }
    if (m_vertices.empty())
        return 1;
    if (!m_tree && !buildTree())
        return 2;

    GEBSP::PvGeBspMemoryManager &pool = GEBSP::PvGeBspTree::m_memoryManager;
    // Differs from real coordinates, so the first piece opens a run.
    KtGePoint2d last(DBL_MAX, DBL_MAX);
    bool open = false;
    unsigned int inside = 0, outside = 0, along = 0;
    GEBSP::CurveVect outsidePieces, insidePieces, alongPieces;
    std::vector<Piece> pieces;
    KtGeLineSeg3dImp segment;
    planes = planes && (environment.hasBackPlane() || environment.hasFrontPlane());
    for (unsigned int k = 0; k + 1 < count; ++k) {
        KtGePoint3d from = points[k];
        KtGePoint3d to = points[k + 1];
        if (planes) {
            double t0 = 0.0, t1 = 1.0;
            const KtGeVector3d v = to - from;
            if (!betweenPlanes(environment, from, v, t0, t1)) {
                // What the planes cut off counts as outside, so a line shortened by them alone
                // does not return 1.
                ++outside;
                continue;
            }
            if (t0 > 0.0 || t1 < 1.0) {
                ++outside;
                // The end has to be moved before the start, since both are computed from the
                // original start point.
                to = from + v * t1;
                from = from + v * t0;
            }
        }
        // Handing a run on below can clip against another level, which resets and refills the
        // shared pool: the pieces of this segment are read out before any of them is handed on,
        // so the pool is free again for every segment.
        pool.reset();
        outsidePieces.clear();
        insidePieces.clear();
        alongPieces.clear();
        segment.set(from, to);
        m_tree->GetPartition(kOrientation, &segment, outsidePieces, insidePieces, alongPieces,
                             kPartitionTol, kPartitionTol, alongPieces);
        inside += static_cast<unsigned int>(insidePieces.size());
        outside += static_cast<unsigned int>(outsidePieces.size());
        along += static_cast<unsigned int>(alongPieces.size());
        if (insidePieces.empty())
            continue; // lying along the boundary with nothing inside: dropped
        const KtGeVector3d direction = to - from;
        pieces.clear();
        auto take = [&](const GEBSP::CurveVect &list) {
            for (const KtGeLinearEnt3dImp *piece : list) {
                const KtGePoint3d start = piece->startPoint();
                pieces.push_back({start, piece->endPoint(), direction.dotProduct(start - from)});
            }
        };
        take(insidePieces);
        take(alongPieces);
        // The tree gives the pieces in the order of its nodes; along the segment they make
        // the runs that connect.
        std::stable_sort(pieces.begin(), pieces.end(),
                         [](const Piece &a, const Piece &b) { return a.along < b.along; });
        for (const Piece &piece : pieces) {
            // Only x and y are compared. A piece that starts where the last one ended continues
            // the run; otherwise the open run is closed and a new one begins. A segment from
            // (-1,1) to (3,1) against the square from (0,0) to (2,2) gives one run from (0,1) to
            // (2,1), and the result is 0.
            if (std::fabs(piece.start.x - last.x) > kZero
                || std::fabs(piece.start.y - last.y) > kZero) {
                if (open)
                    reactor.end();
                reactor.addVertex(piece.start, static_cast<int>(k));
            }
            reactor.addVertex(piece.end, static_cast<int>(k));
            last.set(piece.end.x, piece.end.y);
            open = true;
        }
    }
    if (open)
        reactor.end();
    // Pieces on the boundary keep the result from being 1, even if nothing was outside.
    if (outside + along == 0)
        return 1;
    return inside == 0 ? 2 : 0;
}

// Clips p + t·v over [t0, t1] against the planes and then the loop. Returns -1 for a miss and -2
// when t0 and t1 hold the answer, as for a rectangle or an empty loop. Any other result is the
// number of crossings, sorted in environment.crossings(), with t0 and t1 narrowed by the planes
// alone. After a miss t0 and t1 may already be changed.
int Loop::intersectSegment(Environment &environment, const KtGePoint3d &p, const KtGeVector3d &v,
                           double &t0, double &t1) const
{
    if (environment.hasBackPlane()) {
        const double back = environment.backZ();
        if (v.z != 0.0) {
            const double t = (back - p.z) / v.z;
            if (v.z > 0.0) {
                if (t1 < t)
                    return -1;
                t0 = std::max(t0, t);
            } else {
                if (t < t0)
                    return -1;
                t1 = std::min(t1, t);
            }
        } else if (!(p.z > back)) {
            return -1;
        }
    }
    if (environment.hasFrontPlane()) {
        const double front = environment.frontZ();
        if (v.z != 0.0) {
            const double t = (front - p.z) / v.z;
            if (v.z > 0.0) {
                if (t < t0)
                    return -1;
                t1 = std::min(t1, t);
            } else {
                if (t1 < t)
                    return -1;
                t0 = std::max(t0, t);
            }
        } else if (!(p.z < front)) {
            return -1;
        }
    }
    if (m_vertices.empty())
        return -2;
    if (!environment.isRectangle()) {
        KtArray<double> &crossings = environment.crossings();
        crossings.removeAll();
        KtGeVector2d dir(v.x, v.y);
        double tMax = t1;
        if (dot(dir, dir) <= 0.0) {
            dir = environment.extentsSize();
            tMax = 0.0;
        }
        intersections(environment, KtGePoint2d(p.x, p.y), dir, t0, tMax, count(), first(),
                      environment);
        return crossings.length();
    }
    const KtGeExtents2d &box = environment.extents();
    const double lows[2] = {box.minPoint().x, box.minPoint().y};
    const double highs[2] = {box.maxPoint().x, box.maxPoint().y};
    const double starts[2] = {p.x, p.y};
    const double moves[2] = {v.x, v.y};
    // Each axis is clipped against both sides. From -1 with a move of 4, the box side from 0 to 2
    // narrows [0, 1] to [0.25, 0.75]. An axis without movement must start strictly between its
    // sides.
    for (int axis = 0; axis < 2; ++axis) {
        if (moves[axis] == 0.0) {
            if (!(lows[axis] < starts[axis] && starts[axis] < highs[axis]))
                return -1;
            continue;
        }
        if (!Environment::orthoClip(starts[axis], moves[axis], lows[axis], t0, t1, false)
            || !Environment::orthoClip(starts[axis], moves[axis], highs[axis], t0, t1, true))
            return -1;
    }
    return -2;
}

// ---------------------------------------------------------------------------------------------
// Environment

Environment::Environment()
{
    m_tolerance.setPointTol(kZero);
    m_tolerance.setVectorTol(kZero);
}

Environment::~Environment() = default;

// A back plane at -DBL_MAX stands for none, as DBL_MAX does in front.
bool Environment::hasBackPlane() const
{
    return m_backZ > -DBL_MAX;
}

bool Environment::hasFrontPlane() const
{
    return m_frontZ < DBL_MAX;
}

// Sets the boundary and builds a clockwise loop and its reverse. Two points are opposite corners
// of a rectangle; no points mean no loop, so the planes alone limit what contains accepts. The
// loops point into m_boundary and m_corners, so these may change only through this method.
bool Environment::setBoundary(const KtArray<KtGePoint2d> &points, double backZ, double frontZ)
{
    // A single point bounds no area: refused, so that no level clips against it.
    if (points.length() == 1)
        return false;
    if (&points != &m_boundary)
        m_boundary = points;
    m_backZ = backZ;
    m_frontZ = frontZ;
    // Loop::set leaves a loop that already has the same number of vertices as it is, so both are
    // emptied before the new points are taken.
    m_clipLoop = Loop();
    m_reverseLoop = Loop();
    const int n = m_boundary.length();
    if (n == 0)
        return true;
    if (n == 2) {
        const KtGePoint2d &a = m_boundary[0];
        const KtGePoint2d &b = m_boundary[1];
        // For (0,0) and (2,1) the added corners are (0,1) and (2,0), and the ring (0,0), (0,1),
        // (2,1), (2,0) goes round without crossing itself.
        m_corners[0].set(a.x, b.y);
        m_corners[1].set(b.x, a.y);
        const KtGePoint2d *ring[4] = {&m_boundary[0], &m_corners[0], &m_boundary[1], &m_corners[1]};
        m_clipLoop.setRing(4, ring);
    } else {
        m_clipLoop.set(static_cast<unsigned int>(n), m_boundary.asArrayPtr(), 0);
    }
    if (m_clipLoop.calcOrientation()) {
        m_reverseLoop = m_clipLoop.inverse();
    } else {
        // The given order becomes the reverse loop, and the clip loop is derived from it, so the
        // clip loop is clockwise whichever way the points were listed.
        m_reverseLoop = std::move(m_clipLoop);
        m_clipLoop = m_reverseLoop.inverse();
    }
    m_reverseLoop.calcExtents(m_extents);
    m_extentsSize = m_extents.maxPoint() - m_extents.minPoint();
    return true;
}

// Copies the points, so the caller's array is not needed afterwards. A null pointer gives an empty
// boundary whatever count says.
bool Environment::setBoundary(unsigned int count, const KtGePoint2d *points, double backZ,
                              double frontZ)
{
    KtArray<KtGePoint2d> copy(static_cast<int>(count), 8);
    for (unsigned int i = 0; points && i < count; ++i)
        copy.append(points[i]);
    return setBoundary(copy, backZ, frontZ);
}

// Inserts in ascending order, as callers of intersectSegment read the list along the segment.
// Equal values are kept, since dropping one would change the odd or even count that inside relies
// on.
void Environment::addIntersection(double t, double, const Vertex *)
{
    int i = 0;
    while (i < m_crossings.length() && m_crossings[i] < t)
        ++i;
    m_crossings.insertAt(i, t);
}

// Narrows [tMin, tMax] to the part where p + t·d is below bound if lessSide is set, or above it if
// not. With p -1, d 4 and bound 0, keeping the upper side raises tMin to 0.25. False means nothing
// is left; a range reduced to one value still passes.
bool Environment::orthoClip(double p, double d, double bound, double &tMin, double &tMax,
                            bool lessSide)
{
    if (d == 0.0)
        return lessSide ? p < bound : bound < p;
    const double t = (bound - p) / d;
    if (lessSide == (d > 0.0)) {
        if (t < tMin)
            return false;
        tMax = std::min(tMax, t);
    } else {
        if (t > tMax)
            return false;
        tMin = std::max(tMin, t);
    }
    return true;
}

// Points on a plane or on a rectangle side are not contained. Other shapes use the crossing count,
// which overwrites crossings(), so the method is not const.
bool Environment::contains(const KtGePoint3d &p)
{
    if (hasBackPlane() && !(p.z > m_backZ))
        return false;
    if (hasFrontPlane() && !(p.z < m_frontZ))
        return false;
    if (m_clipLoop.count() == 0)
        return true;
    if (isRectangle())
        return m_extents.minPoint().x < p.x && p.x < m_extents.maxPoint().x
               && m_extents.minPoint().y < p.y && p.y < m_extents.maxPoint().y;
    return m_clipLoop.inside(*this, KtGePoint2d(p.x, p.y));
}

} // namespace PvGiClip

PvGiBaseClipReactor::~PvGiBaseClipReactor() = default;
