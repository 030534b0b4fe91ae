#include "KtGiGeometrySimplifier.h"

#include "KtDbPolyline.h"
#include "KtGeCircArc2d.h"
#include "KtGeCircArc3d.h"
#include "KtGeContext.h"
#include "KtGeEllipArc3d.h"
#include "KtGeLine2d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"
#include "KtGiFaceData.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr double kSimplifierZero = 1e-10;
constexpr double kSimplifierStraight = 0.01;
// A constant-width turn sharper than about 151 degrees is left unmitred.
constexpr double kSimplifierHairpin = 0.50536052;
constexpr int kSimplifierDeviationCount = 5;

// Bottom, side P0-P1, top, side P2-P3, side P0-P3, side P1-P2 of a thick wide segment.
const int kSimplifierBoxFaces[30] = {4, 0, 1, 2, 3, 4, 0, 1, 5, 4, 4, 4, 5, 6, 7,
                                     4, 2, 3, 7, 6, 4, 0, 3, 7, 4, 4, 1, 2, 6, 5};

struct SimplifierWidths
{
    double start = 0.0;
    double end = 0.0;
};

SimplifierWidths simplifierWidthsAt(const KtDbPolyline &polyline, unsigned index)
{
    SimplifierWidths w;
    double constant = 0.0;
    (void)polyline.getConstantWidth(constant);
    if (std::fabs(constant) > kSimplifierZero) {
        w.start = w.end = constant;
        return w;
    }
    (void)polyline.getWidthsAt(index, w.start, w.end);
    return w;
}

KtGePoint2d simplifierXY(const KtGePoint3d &p)
{
    return KtGePoint2d(p.x, p.y);
}

KtGePoint3d simplifierAt(const KtGePoint2d &p, double elevation)
{
    return KtGePoint3d(p.x, p.y, elevation);
}

/// The outline of line segment index with its own widths; false when it is no line.
bool simplifierLineOutline(const KtDbPolyline &polyline, unsigned index, KtArray<KtGePoint3d> &pts,
                           SimplifierWidths &widths)
{
    KtGeLineSeg2d segment;
    if (polyline.getLineSegAt(index, segment) != Tavo::eOk)
        return false;
    widths = simplifierWidthsAt(polyline, index);
    pts.setLogicalLength(5);
    getPlineSegmentPoints(segment, widths.start, widths.end, polyline.elevation(), pts);
    pts.setLogicalLength(5);
    return true;
}

/// One coordinate of a between b and c, compared by absolute values: x, or y when the two
/// corners' x magnitudes agree.
bool simplifierBetween(const KtGePoint2d &a, const KtGePoint2d &b, const KtGePoint2d &c)
{
    const bool useY = std::fabs(std::fabs(b.x) - std::fabs(c.x)) <= kSimplifierZero;
    const double va = std::fabs(useY ? a.y : a.x);
    const double vb = std::fabs(useY ? b.y : b.x);
    const double vc = std::fabs(useY ? c.y : c.x);
    return std::min(vb, vc) <= va && va <= std::max(vb, vc);
}

/// The corners where the radial line at the joint of a wide line and an arc meets the line's
/// right (A) and left (B) edges, when they lie close enough to the joint vertex.
bool simplifierRadialCorners(const KtArray<KtGePoint3d> &pts, const KtGePoint2d &center,
                             const KtGePoint2d &onArc, const KtGePoint2d &vertex, double w,
                             KtGePoint2d &a, KtGePoint2d &b)
{
    const KtGeLine2d radial(center, onArc);
    const KtGeLine2d right(simplifierXY(pts[0]), simplifierXY(pts[3]));
    const KtGeLine2d left(simplifierXY(pts[1]), simplifierXY(pts[2]));
    if (!right.intersectWith(radial, a) || !left.intersectWith(radial, b))
        return false;
    const KtGePoint2d mid((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
    if (vertex.distanceTo(a) > 2.0 * w || vertex.distanceTo(b) > 2.0 * w
        || vertex.distanceTo(mid) > 0.25 * w)
        return false;
    return simplifierBetween(a, simplifierXY(pts[0]), simplifierXY(pts[3]))
           || simplifierBetween(b, simplifierXY(pts[1]), simplifierXY(pts[2]));
}

/// Segment i1 ends where i2 starts: leaves i1's outline in pts, its end corners moved to the
/// mitre when the corner qualifies.
bool jointLineWithLine(const KtDbPolyline &polyline, unsigned i1, unsigned i2,
                       KtArray<KtGePoint3d> &pts)
{
    KtArray<KtGePoint3d> q(5);
    SimplifierWidths w1;
    SimplifierWidths w2;
    if (!simplifierLineOutline(polyline, i2, q, w2)
        || !simplifierLineOutline(polyline, i1, pts, w1))
        return false;
    if ((std::fabs(w1.start) <= kSimplifierZero && std::fabs(w1.end) <= kSimplifierZero)
        || std::fabs(w2.start) <= kSimplifierZero)
        return false;

    KtGeLineSeg2d s1;
    KtGeLineSeg2d s2;
    (void)polyline.getLineSegAt(i1, s1);
    (void)polyline.getLineSegAt(i2, s2);
    const KtGeVector2d d1 = s1.direction();
    const KtGeVector2d d2 = s2.direction();
    const double angle = d1.angleTo(-d2);
    double constant = 0.0;
    (void)polyline.getConstantWidth(constant);
    const bool constantWidth = std::fabs(constant) > kSimplifierZero;
    if (std::fabs(angle - M_PI) <= kSimplifierStraight)
        return false;
    if (constantWidth && angle <= kSimplifierHairpin)
        return false;

    const KtGePoint2d v = s1.endPoint();
    KtGePoint2d left;
    KtGePoint2d right;
    if (constantWidth) {
        const KtGeVector2d nL(-d1.y, d1.x);
        const double h = std::acos(std::max(-1.0, std::min(1.0, d1.dotProduct(d2)))) / 2.0;
        const bool leftTurn = d1.x * d2.y - d1.y * d2.x > 0.0;
        KtGeVector2d rotated = nL;
        rotated.rotateBy(leftTurn ? h : -h);
        const double c = rotated.dotProduct(nL);
        if (std::fabs(c) <= kSimplifierZero)
            return false;
        const KtGeVector2d m = rotated * (w2.start / 2.0 / c);
        left = v + m;
        right = v - m;
    } else {
        const KtGeLine2d p03(simplifierXY(pts[0]), simplifierXY(pts[3]));
        const KtGeLine2d q03(simplifierXY(q[0]), simplifierXY(q[3]));
        const KtGeLine2d p12(simplifierXY(pts[1]), simplifierXY(pts[2]));
        const KtGeLine2d q12(simplifierXY(q[1]), simplifierXY(q[2]));
        if (!p03.intersectWith(q03, right) || !p12.intersectWith(q12, left))
            return false;
        const double reach = std::max(right.distanceTo(v), left.distanceTo(v));
        if (reach / std::max(w1.end, w2.start) >= 2.0)
            return false;
    }
    const double elevation = polyline.elevation();
    pts[2] = simplifierAt(left, elevation);
    pts[3] = simplifierAt(right, elevation);
    return true;
}

/// Line lineIndex ends where arc arcIndex starts: leaves the line's outline in pts, its end
/// corners moved onto the arc's start radius when the corner qualifies.
bool jointLineWithArc(const KtDbPolyline &polyline, unsigned lineIndex, unsigned arcIndex,
                      KtArray<KtGePoint3d> &pts)
{
    SimplifierWidths lw;
    if (!simplifierLineOutline(polyline, lineIndex, pts, lw))
        return false;
    const SimplifierWidths aw = simplifierWidthsAt(polyline, arcIndex);
    if (std::fabs(lw.start - lw.end) > kSimplifierZero
        || std::fabs(aw.start - aw.end) > kSimplifierZero || std::fabs(lw.end) <= kSimplifierZero)
        return false;
    KtGeCircArc2d arc;
    KtGeLineSeg2d line;
    if (polyline.getArcSegAt(arcIndex, arc) != Tavo::eOk
        || polyline.getLineSegAt(lineIndex, line) != Tavo::eOk)
        return false;
    KtGePoint2d a;
    KtGePoint2d b;
    if (!simplifierRadialCorners(pts, arc.center(), arc.startPoint(), line.endPoint(),
                                 std::max(lw.end, aw.start), a, b))
        return false;
    const double elevation = polyline.elevation();
    pts[2] = simplifierAt(b, elevation);
    pts[3] = simplifierAt(a, elevation);
    return true;
}

/// Arc arcIndex ends where line lineIndex starts: the line's start corners on the arc's end
/// radius, when the corner qualifies.
bool jointArcWithLine(const KtDbPolyline &polyline, const KtGeCircArc2d &arc, unsigned arcIndex,
                      unsigned lineIndex, KtGePoint3d &right, KtGePoint3d &left)
{
    KtArray<KtGePoint3d> pts(5);
    SimplifierWidths lw;
    if (!simplifierLineOutline(polyline, lineIndex, pts, lw))
        return false;
    const SimplifierWidths aw = simplifierWidthsAt(polyline, arcIndex);
    if (std::fabs(lw.start) <= kSimplifierZero || std::fabs(lw.start - lw.end) > kSimplifierZero
        || std::fabs(aw.start - aw.end) > kSimplifierZero)
        return false;
    KtGeLineSeg2d line;
    if (polyline.getLineSegAt(lineIndex, line) != Tavo::eOk)
        return false;
    KtGePoint2d a;
    KtGePoint2d b;
    if (!simplifierRadialCorners(pts, arc.center(), arc.endPoint(), line.startPoint(),
                                 std::max(aw.end, lw.start), a, b))
        return false;
    const double elevation = polyline.elevation();
    right = simplifierAt(a, elevation);
    left = simplifierAt(b, elevation);
    return true;
}

/// Twice the signed area of the triangle in the plane of the face (x, y picked by the caller).
double simplifierCross(const KtGePoint2d &a, const KtGePoint2d &b, const KtGePoint2d &c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool simplifierInTriangle(const KtGePoint2d &p, const KtGePoint2d &a, const KtGePoint2d &b,
                          const KtGePoint2d &c)
{
    return simplifierCross(a, b, p) >= 0.0 && simplifierCross(b, c, p) >= 0.0
           && simplifierCross(c, a, p) >= 0.0;
}

/// Ear clipping of one face (indices into vertices) in the coordinate plane its normal faces
/// most; a face it cannot clip (degenerate, self-crossing) is closed as a fan.
void simplifierTriangulate(const std::vector<int> &face, const KtGePoint3d *vertices,
                           std::vector<int> &triangles)
{
    const std::size_t n = face.size();
    KtGeVector3d normal(0.0, 0.0, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        const KtGePoint3d &p = vertices[face[i]];
        const KtGePoint3d &q = vertices[face[(i + 1) % n]];
        normal.x += (p.y - q.y) * (p.z + q.z);
        normal.y += (p.z - q.z) * (p.x + q.x);
        normal.z += (p.x - q.x) * (p.y + q.y);
    }
    const double ax = std::fabs(normal.x);
    const double ay = std::fabs(normal.y);
    const double az = std::fabs(normal.z);
    std::vector<KtGePoint2d> flat(n);
    for (std::size_t i = 0; i < n; ++i) {
        const KtGePoint3d &p = vertices[face[i]];
        if (az >= ax && az >= ay)
            flat[i].set(normal.z >= 0 ? p.x : p.y, normal.z >= 0 ? p.y : p.x);
        else if (ax >= ay)
            flat[i].set(normal.x >= 0 ? p.y : p.z, normal.x >= 0 ? p.z : p.y);
        else
            flat[i].set(normal.y >= 0 ? p.z : p.x, normal.y >= 0 ? p.x : p.z);
    }

    std::vector<std::size_t> ring(n);
    for (std::size_t i = 0; i < n; ++i)
        ring[i] = i;
    while (ring.size() > 3) {
        bool clipped = false;
        const std::size_t m = ring.size();
        for (std::size_t k = 0; k < m; ++k) {
            const std::size_t ia = ring[(k + m - 1) % m];
            const std::size_t ib = ring[k];
            const std::size_t ic = ring[(k + 1) % m];
            if (simplifierCross(flat[ia], flat[ib], flat[ic]) <= 0.0)
                continue;
            bool empty = true;
            for (std::size_t j = 0; j < m && empty; ++j) {
                const std::size_t ip = ring[j];
                if (ip != ia && ip != ib && ip != ic
                    && simplifierInTriangle(flat[ip], flat[ia], flat[ib], flat[ic]))
                    empty = false;
            }
            if (!empty)
                continue;
            triangles.insert(triangles.end(), {face[ia], face[ib], face[ic]});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
            clipped = true;
            break;
        }
        if (!clipped)
            break;
    }
    for (std::size_t k = 1; k + 1 < ring.size(); ++k)
        triangles.insert(triangles.end(), {face[ring[0]], face[ring[k]], face[ring[k + 1]]});
}
} // namespace

// ---- Width support --------------------------------------------------------------------------

WidthEvaluator::~WidthEvaluator() = default;

KtGeVector3d ArcWidthEval::halfWidthAt(int i) const
{
    return (m_samples[i] - m_center) * (m_k0 + i * m_k1);
}

void getPlineSegmentPoints(const KtGeLineSeg2d &segment, double startWidth, double endWidth,
                           double elevation, KtArray<KtGePoint3d> &points)
{
    if (!(startWidth > 0.0 || endWidth > 0.0)) {
        points.setLogicalLength(4);
        return;
    }
    points.setLogicalLength(5);
    const KtGePoint2d s = segment.startPoint();
    const KtGePoint2d e = segment.endPoint();
    const double a = KtGeVector2d(-(e.y - s.y), e.x - s.x).angle();
    const KtGeVector2d n(std::cos(a), std::sin(a));
    points[0] = simplifierAt(s - n * (startWidth / 2.0), elevation);
    points[1] = simplifierAt(s + n * (startWidth / 2.0), elevation);
    points[2] = simplifierAt(e + n * (endWidth / 2.0), elevation);
    points[3] = simplifierAt(e - n * (endWidth / 2.0), elevation);
}

void extendWidth(KtArray<KtGePoint3d> &points, const WidthEvaluator &width)
{
    const int n = points.length();
    points.setLogicalLength(2 * n);
    for (int i = 0; i < n; ++i) {
        const KtGeVector3d d = width.halfWidthAt(i);
        const KtGePoint3d p = points[i];
        points[2 * n - 1 - i] = p - d;
        points[i] = p + d;
    }
}

void extendPlineArcSegmentWidth(KtArray<KtGePoint3d> &points, double startWidth, double endWidth,
                                double radius, const KtGePoint3d &center)
{
    const int n = points.length();
    const double k0 = startWidth * 0.5 / radius;
    const double k1 = n > 1 ? ((endWidth - startWidth) * 0.5 / radius) / (n - 1) : 0.0;
    const ArcWidthEval eval(points, center, k0, k1);
    extendWidth(points, eval);
}

// ---- The simplifier -------------------------------------------------------------------------

KtGiGeometrySimplifier::KtGiGeometrySimplifier() : m_scratch(0, 8), m_deviations(0, 8)
{
    for (int i = 0; i < kSimplifierDeviationCount; ++i)
        m_deviations.append(0.0);
}

KtGiGeometrySimplifier::~KtGiGeometrySimplifier() = default;

void KtGiGeometrySimplifier::setDeviation(const KtArray<double> &deviations)
{
    if (&deviations != &m_deviations)
        m_deviations = deviations;
}

double KtGiGeometrySimplifier::deviation(KtGiDeviationType type, const KtGePoint3d &) const
{
    const int i = static_cast<int>(type);
    PV_ASSERT(i >= 0 && i < m_deviations.length() && "deviation type out of range");
    return i >= 0 && i < m_deviations.length() ? m_deviations[i] : 0.0;
}

void KtGiGeometrySimplifier::setDrawContext(KtGiConveyorContext *) {}

void KtGiGeometrySimplifier::setVertexData(int count, const KtGePoint3d *vertices,
                                           const KtGiVertexData *vertexData)
{
    m_shellVertexCount = count;
    m_shellVertices = vertices;
    m_shellVertexData = vertexData;
}

void KtGiGeometrySimplifier::plineProc(const KtDbPolyline &polyline, const KtGeMatrix3d *xform,
                                       std::uint32_t fromIndex, std::uint32_t numSegs)
{
    const unsigned vertexCount = polyline.numVerts();
    if (vertexCount == 0)
        return;

    // Normal and extrusion.
    const KtGeVector3d plNormal = polyline.normal();
    KtGeVector3d extrusionValue;
    const KtGeVector3d *extrusion = nullptr;
    const double thickness = polyline.thickness();
    if (std::fabs(thickness) > KtGeContext::gTol.vectorTol()) {
        extrusionValue = plNormal * thickness;
        if (xform != nullptr)
            extrusionValue.transformBy(*xform);
        extrusion = &extrusionValue;
    }

    // Plane to world, and the normal handed on.
    KtGeMatrix3d m = KtGeMatrix3d::planeToWorld(plNormal);
    KtGeVector3d normalValue = plNormal;
    const KtGeVector3d *normal = &normalValue;
    if (xform != nullptr) {
        m.preMultBy(*xform);
        KtGeVector3d x = KtGeVector3d::kXAxis;
        KtGeVector3d y = KtGeVector3d::kYAxis;
        x.transformBy(m);
        y.transformBy(m);
        normalValue = x.crossProduct(y);
        KtGe::ErrorCondition error = KtGe::kOk;
        normalValue.normalize(KtGeContext::gTol, error);
        if (error != KtGe::kOk)
            normal = nullptr;
    }
    const double elevation = polyline.elevation();
    auto mapped = [&](const KtGePoint2d &p) { return m * simplifierAt(p, elevation); };

    // Segment range: numSegs is the end index.
    const bool closed = polyline.isClosed();
    unsigned end = numSegs;
    if (end == 0) {
        if (vertexCount == 1) {
            KtGePoint2d p;
            (void)polyline.getPointAt(0, p);
            const KtGePoint3d point = mapped(p);
            polylineProc(1, &point, normal, extrusion, -1);
            return;
        }
        end = closed ? vertexCount : vertexCount - 1;
    }
    if (fromIndex >= end)
        return;

    KtGePoint3d joinRight;
    KtGePoint3d joinLeft;
    bool joined = false;
    KtArray<KtGePoint3d> pts(5);

    // The closing join: the first segment's start corners meet the last segment.
    if (closed && polyline.segType(fromIndex) == KtDbPolyline::kLine) {
        const KtDbPolyline::SegType last = polyline.segType(end - 1);
        if (last == KtDbPolyline::kLine) {
            if (jointLineWithLine(polyline, end - 1, fromIndex, pts)) {
                joinRight = pts[3];
                joinLeft = pts[2];
                joined = true;
            }
        } else if (last == KtDbPolyline::kArc) {
            KtGeCircArc2d arc;
            if (polyline.getArcSegAt(end - 1, arc) == Tavo::eOk)
                joined = jointArcWithLine(polyline, arc, end - 1, fromIndex, joinRight, joinLeft);
        }
    }

    KtArray<KtGePoint3d> pending(static_cast<int>(std::min<unsigned>(end, 1u << 16)), 8);
    auto flush = [&]() {
        if (pending.length() > 0)
            polylineProc(pending.length(), pending.asArrayPtr(), normal, extrusion, -1);
        pending.setLogicalLength(0);
    };

    for (unsigned i = fromIndex; i < end; ++i) {
        const KtDbPolyline::SegType type = polyline.segType(i);
        if (type == KtDbPolyline::kCoincident) {
            KtGePoint2d p;
            (void)polyline.getPointAt(i, p);
            const KtGePoint3d point = mapped(p);
            polylineProc(1, &point, normal, extrusion, -1);
            continue;
        }
        const SimplifierWidths w = simplifierWidthsAt(polyline, i);
        const bool wide = w.start > 0.0 || w.end > 0.0;

        if (type == KtDbPolyline::kArc) {
            flush();
            KtGeCircArc3d arc3d;
            if (polyline.getArcSegAt(i, arc3d) != Tavo::eOk)
                continue;
            KtGeEllipArc3d arc(arc3d);
            if (xform != nullptr)
                arc.transformBy(*xform);
            if (wide) {
                KtArray<double> params;
                arc.getSamplePoints(arc.startAng(), arc.endAng(), m_deviations[0], m_scratch,
                                    params);
                const double radius = arc3d.radius();
                const double sw = std::min(w.start, 2.0 * radius);
                const double ew = std::min(w.end, 2.0 * radius);
                const int n = m_scratch.length();
                if (n >= 2 && radius > 0.0) {
                    extendPlineArcSegmentWidth(m_scratch, sw, ew, radius, arc.center());
                    for (int k = 0; k + 1 < n; ++k) {
                        const KtGePoint3d quad[4] = {m_scratch[k], m_scratch[k + 1],
                                                     m_scratch[2 * n - 2 - k],
                                                     m_scratch[2 * n - 1 - k]};
                        polygonProc(4, quad, normal, extrusion);
                    }
                }
            } else if (arc.isCircular(KtGeContext::gTol)) {
                arc.getSamplePoints(3, m_scratch);
                if (m_scratch.length() == 3)
                    circularArcProc(m_scratch[0], m_scratch[1], m_scratch[2], kKtGiArcSimple,
                                    extrusion);
            } else {
                ellipArcProc(arc, nullptr, kKtGiArcSimple, extrusion);
            }
            joined = false;
            if (i + 1 < end && polyline.segType(i + 1) == KtDbPolyline::kLine) {
                KtGeCircArc2d arc2d;
                if (polyline.getArcSegAt(i, arc2d) == Tavo::eOk)
                    joined = jointArcWithLine(polyline, arc2d, i, i + 1, joinRight, joinLeft);
            }
            continue;
        }
        if (type != KtDbPolyline::kLine)
            continue;

        KtGeLineSeg2d segment;
        if (polyline.getLineSegAt(i, segment) != Tavo::eOk)
            continue;
        if (!wide) {
            if (pending.length() == 0)
                pending.append(mapped(segment.startPoint()));
            pending.append(mapped(segment.endPoint()));
            joined = false;
            continue;
        }

        // A wide line.
        flush();
        bool hasNext = true;
        unsigned next = i + 1;
        if (next >= end) {
            next = fromIndex;
            hasNext = closed;
        }
        const KtDbPolyline::SegType nextType =
                hasNext ? polyline.segType(next) : KtDbPolyline::kEmpty;
        bool lineJoin = false;
        if (nextType == KtDbPolyline::kLine) {
            lineJoin = jointLineWithLine(polyline, i, next, pts);
        } else if (nextType == KtDbPolyline::kArc) {
            (void)jointLineWithArc(polyline, i, next, pts);
        } else {
            getPlineSegmentPoints(segment, w.start, w.end, elevation, pts);
        }
        if (pts.length() < 4)
            continue;
        if (joined) {
            pts[0] = joinRight;
            pts[1] = joinLeft;
        }
        joined = lineJoin;
        if (lineJoin) {
            joinRight = pts[3];
            joinLeft = pts[2];
        }
        KtGePoint3d corners[8];
        for (int k = 0; k < 4; ++k)
            corners[k] = m * pts[k];
        if (extrusion == nullptr) {
            shellProc(4, corners, 5, kSimplifierBoxFaces, nullptr, nullptr, nullptr);
        } else {
            for (int k = 0; k < 4; ++k)
                corners[k + 4] = corners[k] + *extrusion;
            shellProc(8, corners, 30, kSimplifierBoxFaces, nullptr, nullptr, nullptr);
        }
    }
    flush();
}

void KtGiGeometrySimplifier::facetOut(const int *face, const int *, const KtGeVector3d *normal)
{
    if (face == nullptr || m_shellVertices == nullptr)
        return;
    const int n = face[0];
    if (n < 1)
        return;
    m_scratch.setLogicalLength(0);
    for (int k = 1; k <= n; ++k) {
        const int index = face[k];
        if (index < 0 || index >= m_shellVertexCount)
            return;
        m_scratch.append(m_shellVertices[index]);
    }
    polygonOut(n, m_scratch.asArrayPtr(), normal);
}

void KtGiGeometrySimplifier::polygonOut(int count, const KtGePoint3d *points,
                                        const KtGeVector3d *normal)
{
    if (count < 3 || points == nullptr)
        return;
    std::vector<int> faces(static_cast<std::size_t>(count) + 1);
    faces[0] = count;
    for (int i = 0; i < count; ++i)
        faces[static_cast<std::size_t>(i) + 1] = i;
    if (normal == nullptr) {
        shellProc(count, points, count + 1, faces.data(), nullptr, nullptr, nullptr);
        return;
    }
    KtGiFaceData faceData;
    faceData.setNormals(normal);
    shellProc(count, points, count + 1, faces.data(), nullptr, &faceData, nullptr);
}

void KtGiGeometrySimplifier::generateShellFacets(int faceListSize, const int *faceList,
                                                 const KtGiFaceData *faceData, int maxFacetVertices)
{
    if (faceList == nullptr || faceListSize <= 0 || m_shellVertices == nullptr
        || m_shellVertexCount <= 0)
        return;
    const KtGeVector3d *normals = faceData != nullptr ? faceData->normals() : nullptr;
    const std::int64_t size = faceListSize;
    std::int64_t pos = 0;
    int faceIndex = 0;
    std::vector<int> face;
    std::vector<int> facet;
    std::vector<int> triangles;
    while (pos < size) {
        const std::int64_t count = faceList[pos];
        const std::int64_t loop = count < 0 ? -count : count;
        if (loop == 0 || pos + 1 + loop > size)
            return; // an empty loop or one the list cannot hold ends the walk
        face.assign(faceList + pos + 1, faceList + pos + 1 + loop);
        pos += 1 + loop;
        if (count < 0)
            continue; // a hole of the face before
        const KtGeVector3d *normal = normals != nullptr ? &normals[faceIndex] : nullptr;
        ++faceIndex;
        bool valid = true;
        for (int index : face)
            valid = valid && index >= 0 && index < m_shellVertexCount;
        if (!valid)
            return;
        if (loop < 3)
            continue;
        if (loop <= maxFacetVertices) {
            facet.assign(1, static_cast<int>(loop));
            facet.insert(facet.end(), face.begin(), face.end());
            facetOut(facet.data(), nullptr, normal);
            continue;
        }
        triangles.clear();
        simplifierTriangulate(face, m_shellVertices, triangles);
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const int tri[4] = {3, triangles[t], triangles[t + 1], triangles[t + 2]};
            facetOut(tri, nullptr, normal);
        }
    }
}

void KtGiGeometrySimplifier::drawTypedArc(KtGiArcType arcType, const KtGePoint3d &center,
                                          KtArray<KtGePoint3d> &points, const KtGeVector3d *normal,
                                          const KtGeVector3d *extrusion)
{
    switch (arcType) {
    case kKtGiArcSimple:
        polylineProc(points.length(), points.asArrayPtr(), normal, extrusion, -1);
        break;
    case kKtGiArcSector:
        points.append(center);
        polygonProc(points.length(), points.asArrayPtr(), normal, extrusion);
        break;
    case kKtGiArcChord:
        polygonProc(points.length(), points.asArrayPtr(), normal, extrusion);
        break;
    default:
        break;
    }
}

// The primitives draw nothing here.

void KtGiGeometrySimplifier::polylineProc(int, const KtGePoint3d *, const KtGeVector3d *,
                                          const KtGeVector3d *, std::int64_t)
{}

void KtGiGeometrySimplifier::polygonProc(int, const KtGePoint3d *, const KtGeVector3d *,
                                         const KtGeVector3d *)
{}

void KtGiGeometrySimplifier::xlineProc(const KtGePoint3d &, const KtGePoint3d &) {}

void KtGiGeometrySimplifier::rayProc(const KtGePoint3d &, const KtGePoint3d &) {}

void KtGiGeometrySimplifier::meshProc(int, int, const KtGePoint3d *, const KtGiEdgeData *,
                                      const KtGiFaceData *, const KtGiVertexData *)
{}

void KtGiGeometrySimplifier::shellProc(int, const KtGePoint3d *, int, const int *,
                                       const KtGiEdgeData *, const KtGiFaceData *,
                                       const KtGiVertexData *)
{}

void KtGiGeometrySimplifier::circleProc(const KtGePoint3d &, double, const KtGeVector3d &,
                                        const KtGeVector3d *)
{}

void KtGiGeometrySimplifier::circleProc(const KtGePoint3d &, const KtGePoint3d &,
                                        const KtGePoint3d &, const KtGeVector3d *)
{}

void KtGiGeometrySimplifier::circularArcProc(const KtGePoint3d &, double, const KtGeVector3d &,
                                             const KtGeVector3d &, double, KtGiArcType,
                                             const KtGeVector3d *)
{}

void KtGiGeometrySimplifier::circularArcProc(const KtGePoint3d &, const KtGePoint3d &,
                                             const KtGePoint3d &, KtGiArcType, const KtGeVector3d *)
{}

void KtGiGeometrySimplifier::ellipArcProc(const KtGeEllipArc3d &, const KtGePoint3d *, KtGiArcType,
                                          const KtGeVector3d *)
{}

void KtGiGeometrySimplifier::nurbsProc(const KtGeNurbCurve3d &) {}

void KtGiGeometrySimplifier::textProc(const KtGePoint3d &, const KtGeVector3d &,
                                      const KtGeVector3d &, const wchar_t *, int, bool,
                                      const KtGiTextStyle *, const KtGeVector3d *)
{}

void KtGiGeometrySimplifier::shapeProc(const KtGePoint3d &, const KtGeVector3d &,
                                       const KtGeVector3d &, int, const KtGiTextStyle *,
                                       const KtGeVector3d *)
{}

void KtGiGeometrySimplifier::rasterImageProc(const KtGePoint3d &, const KtGeVector3d &,
                                             const KtGeVector3d &, const KtGiRasterImage *,
                                             const KtGePoint2d *, std::uint32_t, bool, double,
                                             double, double)
{}

void KtGiGeometrySimplifier::polypointProc(int, const KtGePoint3d *, const KtGeVector3d *,
                                           const KtGeVector3d *, const std::int64_t *)
{}
