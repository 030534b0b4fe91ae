// Segment chains and the polyline drawer that samples them with their arcs.
#include "KtGeContext.h"
#include "KtGeConvert.h"
#include "KtGeFacadeBinding.h"
#include "KtGeInterval.h"
#include "KtGeMatrix2d.h"
#include "KtGePolyline2dDrawer.h"
#include "KtGeSegmentChain2d.h"
#include "KtGeSegmentChain3dImp.h"

#include <cmath>

namespace {

/// Length of the bulge arc over a chord of length chord (4 atan|bulge| swept).
double bulgeArcLength(double chord, double bulge)
{
    const double sweep = 4.0 * std::atan(std::fabs(bulge));
    return chord / (2.0 * std::sin(sweep / 2.0)) * sweep;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// KtGeSegmentChain3dImp

KtGeSegmentChain3dImp::KtGeSegmentChain3dImp() = default;

KtGeSegmentChain3dImp::KtGeSegmentChain3dImp(const KtArray<KtGePoint3d> &points)
    : KtGePolyline3dImp(points)
{
    // The length test protects first() and last() on an empty array. A single point is its own
    // first and last, so it counts as closed.
    if (points.length() > 0)
        m_closed = points.first().isEqualTo(points.last(), KtGeContext::gTol);
}

KtGeSegmentChain3dImp::KtGeSegmentChain3dImp(const KtGeSegmentChain3dImp &source) = default;

KtGeSegmentChain3dImp &KtGeSegmentChain3dImp::operator=(const KtGeSegmentChain3dImp &source)
{
    // On self-assignment the array copies would have the same source and target, so the whole body
    // is skipped.
    if (this != &source) {
        KtGePolyline3dImp::operator=(source);
        m_closed = source.m_closed;
        m_bulges = source.m_bulges;
    }
    return *this;
}

KtGeSegmentChain3dImp::~KtGeSegmentChain3dImp() = default;

KtGeImpEntity3d *KtGeSegmentChain3dImp::copy() const
{
    return new KtGeSegmentChain3dImp(*this);
}

bool KtGeSegmentChain3dImp::isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const
{
    // The cast makes a plain polyline unequal to a chain even when their vertices agree; the
    // closed flag must match as well.
    const auto *chain = dynamic_cast<const KtGeSegmentChain3dImp *>(&other);
    return chain && KtGePolyline3dImp::isEqualTo(other, tol) && chain->m_closed == m_closed;
}

// Chains are parameterised by length, from 0 to the sum of their segments. A closed unit square
// stored as four vertices gives 3 from the loop plus 1 for the closing side, so 4; a bulge of 1 on
// one side replaces its 1 by pi / 2.
void KtGeSegmentChain3dImp::getInterval(KtGeInterval &range) const
{
    const double threshold = KtGeContext::gTol.vectorTol();
    const int n = m_vertices.length();
    double total = 0.0;
    // Bulge i belongs to the segment leaving vertex i. Segments past the end of the bulge array
    // count as straight, so the array may be shorter than the vertex list, and coincident ends add
    // nothing.
    auto add = [&](int i, const KtGePoint3d &s, const KtGePoint3d &e) {
        if (s.isEqualTo(e, KtGeContext::gTol))
            return;
        const double chord = std::hypot(e.x - s.x, e.y - s.y);
        if (i < m_bulges.length() && std::fabs(m_bulges[i]) > threshold && chord > 0.0)
            total += bulgeArcLength(chord, m_bulges[i]);
        else
            total += chord;
    };
    for (int i = 0; i + 1 < n; ++i)
        add(i, m_vertices[i], m_vertices[i + 1]);
    // The closing side is added only when the last vertex does not already repeat the first. Its
    // bulge, if there is one, sits at index n - 1.
    if (m_closed && n > 0 && !m_vertices[n - 1].isEqualTo(m_vertices[0], KtGeContext::gTol))
        add(n - 1, m_vertices[n - 1], m_vertices[0]);
    range.set(0.0, total);
}

// The stored flag decides, not the distance between the end vertices, so the tolerance has no
// effect.
bool KtGeSegmentChain3dImp::isClosed(const KtGeTol &) const
{
    return m_closed;
}

void KtGeSegmentChain3dImp::appendSamplePoints(double fromParam, double toParam, double approxEps,
                                               KtArray<KtGePoint3d> &pointArray,
                                               KtArray<double> *paramArray) const
{
    // The drawer is built for one call and keeps pointers into this chain, which therefore must
    // not change while it samples. Passing true asks it to add the closing side.
    KtGePolyline2dDrawer drawer(this, true);
    drawer.appendSamplePoints(fromParam, toParam, approxEps, pointArray, paramArray);
}

bool KtGeSegmentChain3dImp::hasBulges() const
{
    // The fixed 1e-10 limit is separate from the global vector tolerance that getInterval() and
    // isArcSegment() use to choose between arc and line.
    for (int i = 0; i < m_bulges.length(); ++i)
        if (std::fabs(m_bulges[i]) > 1e-10)
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// KtGePolyline2dDrawer

KtGePolyline2dDrawer::KtGePolyline2dDrawer(const KtGePolyline3dImp *polyline, bool closeRequested)
    : m_polyline(polyline),
      m_closeRequested(closeRequested),
      m_closed(polyline && polyline->isClosed(KtGeContext::gTol)),
      m_bulges(nullptr)
{
    if (!polyline)
        return;
    // The vertices are copied because a closing vertex may be appended, whereas the bulges are
    // only pointed at. The chain must therefore outlive the drawer.
    m_vertices = polyline->vertices();
    if (const auto *chain = dynamic_cast<const KtGeSegmentChain3dImp *>(polyline))
        m_bulges = &chain->getBulges();
    const int n = m_vertices.length();
    if (m_closed && m_closeRequested && n >= 1) {
        // Held by value, so that appending does not read from the array it is growing.
        const KtGePoint3d first = m_vertices.first();
        const int bulgeCount = m_bulges ? m_bulges->length() : 0;
        // Normally the first vertex is appended only if the last one does not repeat it. With more
        // bulges than vertices it is appended anyway, giving a zero-length final segment: four
        // vertices ending where they began and five bulges become five vertices.
        if (!first.isEqualTo(m_vertices.last(), KtGeContext::gTol) || bulgeCount > n)
            m_vertices.append(first);
    }
}

bool KtGePolyline2dDrawer::isArcSegment(int index) const
{
    // Coincident vertices give no arc: such a segment is drawn as a zero-length straight one.
    return m_bulges && index < m_bulges->length()
           && std::fabs((*m_bulges)[index]) > KtGeContext::gTol.vectorTol()
           && index + 1 < m_vertices.length()
           && !m_vertices[index].isEqualTo(m_vertices[index + 1], KtGeContext::gTol);
}

// Loads segment index into one of two reused members and returns a reference to it, so the next
// call for a segment of the same kind overwrites the result. Code that reads m_arc has to call
// this first with its own index. The index needs a following vertex.
const KtGeCurve3dImp &KtGePolyline2dDrawer::getCurveAt(int index)
{
    const KtGePoint3d &s = m_vertices[index];
    const KtGePoint3d &e = m_vertices[index + 1];
    if (isArcSegment(index)) {
        // Arcs are built flat at z = 0, while straight segments keep the z of their vertices.
        m_arc.set(KtGePoint3d(s.x, s.y, 0.0), KtGePoint3d(e.x, e.y, 0.0), (*m_bulges)[index],
                  false);
        return m_arc;
    }
    m_segment.set(s, e);
    return m_segment;
}

// Finds the segments holding from and to, and fills m_cumulative with the length at each vertex as
// it goes. The conversions between chain and segment parameters read that table, so this must run
// before them. With segment lengths 2, 3 and 5, from 1 and to 4 give first 0, last 1 and the table
// 0, 2, 5, 0: entries after the last segment stay 0 because the loop stops there.
bool KtGePolyline2dDrawer::getEndSegmentsIndexes(double from, double to, int &first, int &last)
{
    first = -1;
    last = -1;
    const int m = m_vertices.length();
    m_cumulative.setLogicalLength(0);
    for (int i = 0; i < m; ++i)
        m_cumulative.append(0.0);
    double c = 0.0;
    for (int i = 0; i + 1 < m; ++i) {
        const KtGeCurve3dImp &curve = getCurveAt(i);
        KtGeInterval range;
        curve.getInterval(range);
        const double len =
                curve.length(range.lowerBound(), range.upperBound(), KtGeContext::gTol.pointTol());
        m_cumulative[i] = c;
        m_cumulative[i + 1] = c + len;
        // Intervals are half open, so a parameter exactly on a vertex belongs to the segment that
        // starts there. Zero-length segments can never be chosen as first.
        if (c <= from && from < c + len)
            first = i;
        // The final segment takes whatever is left, which is needed when to equals the total
        // length and so lies in no half-open interval.
        if (i == m - 2 || (c <= to && to < c + len)) {
            last = i;
            break;
        }
        c += len;
    }
    return first >= 0 && last >= 0;
}

// Turns a length along the chain into the segment's own measure: the angle from the arc's start
// for arcs, a fraction from 0 to 1 for lines. On an arc of radius 2, a point 1 past its start
// vertex becomes 0.5 radians.
double KtGePolyline2dDrawer::global2Local(double x, int index)
{
    if (isArcSegment(index)) {
        // Reloads m_arc, which may still hold a different segment.
        getCurveAt(index);
        return (x - m_cumulative[index]) / m_arc.majorRadius();
    }
    const double len = m_cumulative[index + 1] - m_cumulative[index];
    // A zero-length segment has no fraction to compute, so 0 avoids the division.
    return len > 0.0 ? (x - m_cumulative[index]) / len : 0.0;
}

// Inverse of global2Local(): radius 2 and a local angle of 0.5 give the length at the segment's
// start plus 1.
double KtGePolyline2dDrawer::local2Global(double local, int index)
{
    if (isArcSegment(index)) {
        getCurveAt(index);
        return m_cumulative[index] + m_arc.majorRadius() * local;
    }
    return m_cumulative[index] + (m_cumulative[index + 1] - m_cumulative[index]) * local;
}

// Validates the requested range against the chain's length. Equal ends stand for the whole chain
// rather than an empty piece; reversed or overrunning ranges are refused.
bool KtGePolyline2dDrawer::checkParams(double &from, double &to, bool &whole, bool adjust) const
{
    whole = false;
    KtGeInterval range;
    m_polyline->getInterval(range);
    if (from == to) {
        whole = true;
        // The real limits are filled in only on request. The caller asks for them when parameters
        // are wanted, as the length table must then cover the whole chain.
        if (adjust) {
            from = range.lowerBound();
            to = range.upperBound();
        }
        return true;
    }
    if (from > to)
        return false;
    whole = from == range.lowerBound() && to == range.upperBound();
    return range.lowerBound() <= from && to <= range.upperBound();
}

// Samples an arc by rotating its radius vector in equal steps, writing count + 1 points including
// both ends. The angles a and b are measured from the arc's start.
void KtGePolyline2dDrawer::calSamplePoints(const KtGeEllipArc3dImp &arc, double a, double b,
                                           double approxEps, KtArray<KtGePoint3d> &pointArray) const
{
    double start, sweep;
    // The pair 0, 0 is the request for the whole arc, used by appendWholeSegment().
    if (a == 0.0 && b == 0.0) {
        start = arc.startAng();
        sweep = arc.endAng();
    } else if (arc.endAng() >= 0.0) {
        sweep = b - a;
        start = arc.startAng() + a;
    } else {
        sweep = a - b;
        start = arc.startAng() - a;
    }
    const double R = arc.majorRadius();
    int count = 1;
    if (std::fabs(R) > 1e-10) {
        // The step is the angle whose chord strays approxEps from the circle: 2 acos(1 - approxEps
        // / R). For R = 1 and approxEps = 0.01 that is about 0.283, so a half circle needs 11.1
        // steps, rounded up to 12.
        const double f = approxEps / R;
        double step;
        // The special cases keep the step usable. A zero or negative ratio falls back to pi / 16,
        // a tiny one is held at 1000 steps per turn, and a ratio of 2 or more gets pi / 2, because
        // acos has no value below -1.
        if (f <= 0.0)
            step = kPi / 16.0;
        else if (f < 5e-6)
            step = 2.0 * kPi / 1000.0;
        else if (1.0 - f <= -1.0)
            step = kPi / 2.0;
        else
            step = 2.0 * std::acos(1.0 - f);
        count = int(std::ceil(std::fabs(sweep) / step));
        // A zero sweep still needs one step, or the division for delta below would be by zero.
        if (count == 0)
            count = 1;
    }
    const KtGeVector3d major = arc.majorAxis();
    const KtGeVector3d minor = arc.minorAxis();
    // Counter-clockwise when the arc's frame points up; a negative bulge runs clockwise.
    const double sense = (major.x * minor.y - major.y * minor.x) > 0.0 ? 1.0 : -1.0;
    const KtGePoint3d center = arc.center();
    auto turn = [sense](double &x, double &y, double angle) {
        const double c = std::cos(sense * angle), s = std::sin(sense * angle);
        // The new x is held back because the y formula still needs the old one.
        const double nx = x * c - y * s;
        y = x * s + y * c;
        x = nx;
    };
    double vx = major.x * R, vy = major.y * R;
    turn(vx, vy, start);
    pointArray.append(KtGePoint3d(center.x + vx, center.y + vy, center.z));
    // Each step turns the previous vector, so the angle accumulates from start to start + sweep.
    const double delta = sweep / count;
    for (int i = 0; i < count; ++i) {
        turn(vx, vy, delta);
        pointArray.append(KtGePoint3d(center.x + vx, center.y + vy, center.z));
    }
}

// Samples part of one segment through the curve's own sampler, then maps the sampler's parameters
// back to chain lengths.
void KtGePolyline2dDrawer::appendCurvePiece(int index, double from, double to, double approxEps,
                                            KtArray<KtGePoint3d> &pointArray,
                                            KtArray<double> *paramArray, bool dropLast)
{
    const double a = global2Local(from, index);
    const double b = global2Local(to, index);
    const KtGeCurve3dImp &curve = getCurveAt(index);
    const bool arc = isArcSegment(index);
    // Arc parameters count from the arc's start angle, but the local values count from 0; base is
    // added on the way in and taken off again on the way out.
    const double base = arc ? m_arc.startAng() : 0.0;
    KtArray<KtGePoint3d> pts;
    KtArray<double> params;
    curve.appendSamplePoints(base + a, base + b, approxEps, pts, &params);
    int count = pts.length();
    // The dropped point is the start of the next segment, which will write it itself.
    if (dropLast && count > 0)
        --count;
    for (int k = 0; k < count; ++k) {
        pointArray.append(pts[k]);
        if (paramArray && k < params.length())
            paramArray->append(local2Global(params[k] - base, index));
    }
}

// Writes a segment from inside it to a given length. A line needs only its end points; an arc uses
// the curve sampler when parameters are wanted and calSamplePoints() otherwise.
void KtGePolyline2dDrawer::appendPointsNoLast(int index, double from, double to, double approxEps,
                                              KtArray<KtGePoint3d> &pointArray,
                                              KtArray<double> *paramArray, bool dropLast)
{
    if (!isArcSegment(index)) {
        const double u = global2Local(from, index);
        const KtGePoint3d &s = m_vertices[index];
        const KtGePoint3d &e = m_vertices[index + 1];
        pointArray.append(s + (e - s) * u);
        if (paramArray)
            paramArray->append(from);
        if (!dropLast) {
            pointArray.append(s + (e - s) * global2Local(to, index));
            if (paramArray)
                paramArray->append(to);
        }
        return;
    }
    if (paramArray) {
        appendCurvePiece(index, from, to, approxEps, pointArray, paramArray, dropLast);
        return;
    }
    const double a = global2Local(from, index);
    const double b = global2Local(to, index);
    getCurveAt(index);
    KtArray<KtGePoint3d> pts;
    calSamplePoints(m_arc, a, b, approxEps, pts);
    const int count = dropLast ? pts.length() - 1 : pts.length();
    for (int k = 0; k < count; ++k)
        pointArray.append(pts[k]);
}

// Writes an entire segment, with dropLast leaving the shared vertex to the following one.
void KtGePolyline2dDrawer::appendWholeSegment(int index, double approxEps,
                                              KtArray<KtGePoint3d> &pointArray,
                                              KtArray<double> *paramArray, bool dropLast)
{
    if (!isArcSegment(index) || paramArray) {
        // The table can be incomplete when no parameters were requested, but from and to are used
        // only for filling paramArray.
        const double from = m_cumulative.length() > index ? m_cumulative[index] : 0.0;
        const double to = m_cumulative.length() > index + 1 ? m_cumulative[index + 1] : 0.0;
        if (!isArcSegment(index)) {
            pointArray.append(m_vertices[index]);
            if (paramArray)
                paramArray->append(from);
            if (!dropLast) {
                pointArray.append(m_vertices[index + 1]);
                if (paramArray)
                    paramArray->append(to);
            }
            return;
        }
        getCurveAt(index);
        const double base = m_arc.startAng();
        KtArray<KtGePoint3d> pts;
        KtArray<double> params;
        m_arc.appendSamplePoints(base, m_arc.endAng(), approxEps, pts, &params);
        const int count = dropLast ? pts.length() - 1 : pts.length();
        for (int k = 0; k < count; ++k) {
            pointArray.append(pts[k]);
            // Angle past the arc's start times radius is length along the arc, and from shifts it
            // to the chain's scale.
            if (k < params.length())
                paramArray->append(from + m_arc.majorRadius() * (params[k] - base));
        }
        return;
    }
    getCurveAt(index);
    KtArray<KtGePoint3d> pts;
    calSamplePoints(m_arc, 0.0, 0.0, approxEps, pts);
    const int count = dropLast ? pts.length() - 1 : pts.length();
    for (int k = 0; k < count; ++k)
        pointArray.append(pts[k]);
}

// Checks the range, locates its end segments, then writes either the whole chain or a partial
// first segment, the full ones between and a partial last one. Points are added after whatever the
// array already holds. The first two steps must keep their order, as checkParams() may replace
// from and to.
void KtGePolyline2dDrawer::appendSamplePoints(double from, double to, double approxEps,
                                              KtArray<KtGePoint3d> &pointArray,
                                              KtArray<double> *paramArray)
{
    if (!m_polyline || m_vertices.isEmpty())
        return;
    bool whole = false;
    if (!checkParams(from, to, whole, paramArray != nullptr))
        return;
    int first = -1, last = -1;
    const bool found = getEndSegmentsIndexes(from, to, first, last);
    // A whole chain without parameters is drawn from its vertices alone, so failing to locate the
    // ends matters only in the other cases.
    if ((paramArray || !whole) && !found)
        return;
    const int m = m_vertices.length();
    if (whole) {
        if (m < 2)
            return;
        const int firstOut = pointArray.length();
        // Only the final segment keeps its end point. Five vertices of a closed square thus give 1
        // + 1 + 1 + 2 = 5 points, with no vertex doubled between segments.
        for (int i = 0; i + 1 < m; ++i)
            appendWholeSegment(i, approxEps, pointArray, paramArray, i + 2 < m);
        // Copies the first point written by this call over the last, so rounding in the arc
        // sampling cannot leave a gap. firstOut skips points that were in the array before.
        if (m_closed && pointArray.length() > firstOut) {
            const KtGePoint3d head = pointArray[firstOut];
            pointArray.last() = head;
        }
        return;
    }
    if (first == last) {
        appendCurvePiece(first, from, to, approxEps, pointArray, paramArray, false);
        return;
    }
    appendPointsNoLast(first, from, m_cumulative[first + 1], approxEps, pointArray, paramArray,
                       true);
    for (int i = first + 1; i < last; ++i)
        appendWholeSegment(i, approxEps, pointArray, paramArray, true);
    // When to falls on the start of the last segment only that vertex is missing. With lengths 2,
    // 3 and 5 and the range 1 to 5, last is 2, and this adds the vertex at 5 instead of sampling
    // an empty piece.
    if (std::fabs(m_cumulative[last] - to) <= 1e-10) {
        pointArray.append(m_vertices[last]);
        if (paramArray)
            paramArray->append(to);
        return;
    }
    appendCurvePiece(last, m_cumulative[last], to, approxEps, pointArray, paramArray, false);
}

// ---------------------------------------------------------------------------------------------
// KtGeSegmentChain2d

KtGeSegmentChain2d::KtGeSegmentChain2d()
{
    KtGeFacadeBinding::bindNew<KtGeSegmentChain3dImp>(this, m_pImpl, m_nOwnImpl,
                                                      KtGe::kSegmentChain2d);
}

KtGeSegmentChain2d::KtGeSegmentChain2d(const KtGeSegmentChain2d &source) = default;

KtGeSegmentChain2d::KtGeSegmentChain2d(const KtArray<KtGePoint3d> &points)
{
    KtGeFacadeBinding::bindNew<KtGeSegmentChain3dImp>(this, m_pImpl, m_nOwnImpl,
                                                      KtGe::kSegmentChain2d, points);
}

KtGeSegmentChain2d::KtGeSegmentChain2d(const KtGeKnotVector &, const KtArray<KtGePoint3d> &)
    : KtGeSegmentChain2d()
{}

KtGeSegmentChain2d::KtGeSegmentChain2d(const KtGeCurve2d &, double) : KtGeSegmentChain2d() {}

KtGeSegmentChain2d &KtGeSegmentChain2d::operator=(const KtGeSegmentChain2d &source)
{
    KtGeSplineEnt2d::operator=(source);
    return *this;
}

KtGeSegmentChain2d &KtGeSegmentChain2d::setClosed(bool closed)
{
    KtGeFacadeBinding::imp<KtGeSegmentChain3dImp>(m_pImpl)->setClosed(closed);
    return *this;
}

// Gives direct access to the implementation's array: changes through the reference alter the chain
// itself, and entry i bends the segment that starts at vertex i.
KtArray<double> &KtGeSegmentChain2d::bulges()
{
    return KtGeFacadeBinding::imp<KtGeSegmentChain3dImp>(m_pImpl)->bulges();
}

const KtArray<double> &KtGeSegmentChain2d::getBulges() const
{
    return KtGeFacadeBinding::imp<const KtGeSegmentChain3dImp>(m_pImpl)->getBulges();
}

KtArray<KtGePoint3d> &KtGeSegmentChain2d::vertices()
{
    return KtGeFacadeBinding::imp<KtGeSegmentChain3dImp>(m_pImpl)->verticesRef();
}

const KtArray<KtGePoint3d> &KtGeSegmentChain2d::getVertices() const
{
    return KtGeFacadeBinding::imp<const KtGeSegmentChain3dImp>(m_pImpl)->vertices();
}

bool KtGeSegmentChain2d::hasBulges() const
{
    return KtGeFacadeBinding::imp<const KtGeSegmentChain3dImp>(m_pImpl)->hasBulges();
}

void KtGeSegmentChain2d::updateLengths()
{
    KtGeFacadeBinding::imp<KtGeSegmentChain3dImp>(m_pImpl)->updateLengths();
}

void KtGeSegmentChain2d::appendSamplePoints(double fromParam, double toParam, double approxEps,
                                            KtArray<KtGePoint2d> &pointArray,
                                            KtArray<double> *) const
{
    KtArray<KtGePoint3d> pts;
    // Passing nullptr selects the route without parameters, where whole arcs are sampled by
    // calSamplePoints(). The z values are then discarded.
    KtGeFacadeBinding::imp<const KtGeSegmentChain3dImp>(m_pImpl)->appendSamplePoints(
            fromParam, toParam, approxEps, pts, nullptr);
    for (int i = 0; i < pts.length(); ++i)
        pointArray.append(KtGePoint2d(pts[i].x, pts[i].y));
}
