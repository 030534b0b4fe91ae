// Bulge polylines: lengths, evaluation and sampling computed on the facade's own arrays.
#include "KtGePolyline2dWithBulge.h"

#include "KtGeCircArc2d.h"
#include "KtGeContext.h"
#include "KtGeConvert.h"
#include "KtGeFacadeBinding.h"
#include "KtGeLineSeg2d.h"
#include "KtGeMatrix2d.h"
#include "KtGeMatrix3d.h"
#include "KtGePolyline3dImp.h"
#include "KtGeScaledTol.h"

#include <cmath>

namespace {

const wchar_t *const kInvalidInput = L"eInvalidInput";

/// The circle of a bulge segment, parametrised by the angle swept from its start vertex.
struct BulgeArc
{
    KtGePoint2d center;
    double radius;
    double sweep; ///< included angle, always positive
    double dir;   ///< +1 counter-clockwise (positive bulge), -1 clockwise
    KtGePoint2d start;

    // Needs two distinct points and a non-zero bulge, because the chord length and sin(sweep / 2)
    // are divisors; walkSegments drops coincident ends and the callers test the bulge first. For s
    // = (0, 0), e = (2, 0) and bulge 0.5 the chord is 2, the sweep about 1.855, the radius 1 / 0.8
    // = 1.25 and the sagitta 0.5, which puts the centre at (1, 0.75).
    BulgeArc(const KtGePoint2d &s, const KtGePoint2d &e, double bulge) : start(s)
    {
        const KtGeVector2d chord = e - s;
        const double c = chord.length();
        dir = bulge > 0.0 ? 1.0 : -1.0;
        // The bulge is the tangent of a quarter of the included angle, so 1 is a half circle and
        // larger values give more than half.
        sweep = 4.0 * std::atan(std::fabs(bulge));
        radius = c / (2.0 * std::sin(sweep / 2.0));
        // The arc's middle lies on the right of s->e for a positive bulge, at the sagitta from
        // the chord's middle; the centre lies on the same normal, at the radius from that middle.
        const KtGeVector2d right(chord.y / c * dir, -chord.x / c * dir);
        const double sagitta = c * std::fabs(bulge) / 2.0;
        const KtGePoint2d mid(s.x + chord.x / 2.0, s.y + chord.y / 2.0);
        center = mid + right * (sagitta - radius);
    }

    double length() const { return radius * sweep; }

    KtGePoint2d pointAt(double angle) const
    {
        const KtGeVector2d v = start - center;
        const double a = dir * angle;
        return center
               + KtGeVector2d(v.x * std::cos(a) - v.y * std::sin(a),
                              v.x * std::sin(a) + v.y * std::cos(a));
    }

    /// The swept angle of a point on the arc within tol, or false.
    bool angleOf(const KtGePoint2d &p, double tol, double &angle) const
    {
        if (std::fabs(p.distanceTo(center) - radius) > tol)
            return false;
        const KtGeVector2d v0 = start - center;
        const KtGeVector2d v1 = p - center;
        // Cross and dot product give the signed turn from the start radius; dir makes travel along
        // the arc positive, and the wrap below moves negative values up by a full turn. On the
        // half circle from (0, 0) to (2, 0) with bulge 1, the point (1, -1) gives cross 1 and dot
        // 0, hence pi / 2.
        double a = std::atan2(v0.x * v1.y - v0.y * v1.x, v0.x * v1.x + v0.y * v1.y) * dir;
        if (a < 0.0)
            a += 2.0 * kPi;
        const double angTol = radius > 0.0 ? tol / radius : 0.0;
        if (a > sweep + angTol) {
            // Just before the start counts as the start.
            if (2.0 * kPi - a <= angTol)
                a = 0.0;
            else
                return false;
        }
        angle = std::min(a, sweep);
        return true;
    }
};

} // namespace

KtGePolyline2dWithBulge::KtGePolyline2dWithBulge() : mClosed(false)
{
    // Bound as a 2D facade, then turned into the 3D polyline the bulge drawing runs on.
    KtGeFacadeBinding::bindNew<KtGePolyline3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kPolyline3d);
    KtGeImpEntity3d::setEntityType(*m_pImpl, KtGe::EntityId(1), KtGe::kPolyline3d);
}

// mBulges stays empty, which walkSegments reads as bulge 0, so the chain starts out with straight
// segments.
KtGePolyline2dWithBulge::KtGePolyline2dWithBulge(const KtArray<KtGePoint2d> &points)
    : mVertices(points), mClosed(false)
{
    KtArray<KtGePoint3d> pts3d(points.length());
    for (int i = 0; i < points.length(); ++i)
        pts3d.append(KtGePoint3d(points[i].x, points[i].y, 0.0));
    KtGeFacadeBinding::bindNew<KtGePolyline3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kPolyline3d,
                                                  pts3d);
    KtGeImpEntity3d::setEntityType(*m_pImpl, KtGe::EntityId(1), KtGe::kPolyline3d);
    // An empty array has no last point to compare.
    if (points.length() > 0)
        mClosed = points.last().isEqualTo(points.first(), KtGeContext::gTol);
}

KtGePolyline2dWithBulge::KtGePolyline2dWithBulge(const KtGePolyline2dWithBulge &source)
    : KtGeSplineEnt2d(source),
      mBulges(source.mBulges),
      mVertices(source.mVertices),
      mClosed(source.mClosed)
{}

KtGePolyline2dWithBulge &KtGePolyline2dWithBulge::operator=(const KtGePolyline2dWithBulge &source)
{
    if (this != &source) {
        KtGeSplineEnt2d::operator=(source);
        mBulges = source.mBulges;
        mVertices = source.mVertices;
        mClosed = source.mClosed;
    }
    return *this;
}

bool KtGePolyline2dWithBulge::hasBulges() const
{
    for (int i = 0; i < mBulges.length(); ++i)
        if (std::fabs(mBulges[i]) > 1e-10)
            return true;
    return false;
}

namespace {

/// Walks the segments of a chain: calls fn(i, s, e, bulge) for every non-degenerate segment,
/// bulge 0 when the segment has no entry; stops when fn answers false.
template <class Fn> void walkSegments(const KtGePolyline2dWithBulge &pl, bool withClosing, Fn fn)
{
    const int n = pl.mVertices.length();
    // An open chain of n vertices has n - 1 segments; the closing one joins the last vertex to the
    // first through the modulo below. With n = 0 the loop does not run, so the modulo never sees a
    // zero divisor.
    const int count = n == 0 ? 0 : (withClosing ? n : n - 1);
    for (int i = 0; i < count; ++i) {
        const KtGePoint2d &s = pl.mVertices[i];
        const KtGePoint2d &e = pl.mVertices[(i + 1) % n];
        // A chain that repeats its first vertex at the end has a zero-length closing segment,
        // which is dropped here. The skip also keeps the callbacks from dividing by a zero length.
        if (s.isEqualTo(e, KtGeContext::gTol))
            continue;
        const double bulge = i < pl.mBulges.length() ? pl.mBulges[i] : 0.0;
        if (!fn(i, s, e, bulge))
            return;
    }
}

double segmentLength(const KtGePoint2d &s, const KtGePoint2d &e, double bulge, double threshold)
{
    if (std::fabs(bulge) > threshold)
        return BulgeArc(s, e, bulge).length();
    return s.distanceTo(e);
}

} // namespace

// Measures the chain afresh on each call, so the result follows the current mVertices and mBulges.
// A segment from (0, 0) to (2, 0) with bulge 1 and a straight one on to (2, 3) give [0, pi + 3];
// an empty chain gives [0, 0].
void KtGePolyline2dWithBulge::getInterval(KtGeInterval &range) const
{
    const double threshold = KtGeContext::gTol.vectorTol();
    double total = 0.0;
    const int n = mVertices.length();
    const bool closing = mClosed && n > 0 && !mVertices[n - 1].isEqualTo(mVertices[0]);
    walkSegments(*this, closing, [&](int, const KtGePoint2d &s, const KtGePoint2d &e, double b) {
        total += segmentLength(s, e, b, threshold);
        return true;
    });
    range.set(0.0, total);
}

// t is a distance along the chain, and the length of each segment passed is taken off the rest r
// until one segment contains it. On a closed chain of length 4, t = 9 leaves r = 5 after the first
// pass, fmod takes it to 1, and the second pass finds the point 1 along the chain.
KtGePoint2d KtGePolyline2dWithBulge::evalPoint(double t) const
{
    // The negated comparison also turns away NaN, for which t >= 0.0 is false.
    if (!(t >= 0.0) || !std::isfinite(t))
        throw kInvalidInput;
    double r = t;
    for (;;) {
        bool found = false;
        KtGePoint2d result;
        const double startR = r;
        double consumed = 0.0;
        walkSegments(*this, mClosed,
                     [&](int, const KtGePoint2d &s, const KtGePoint2d &e, double b) {
                         if (std::fabs(b) > 1e-10) {
                             const BulgeArc arc(s, e, b);
                             if (arc.length() >= r) {
                                 result = arc.pointAt(r / arc.radius);
                                 found = true;
                                 return false;
                             }
                             r -= arc.length();
                             consumed += arc.length();
                         } else {
                             const double len = s.distanceTo(e);
                             if (len >= r) {
                                 result = s + (e - s) * (r / len);
                                 found = true;
                                 return false;
                             }
                             r -= len;
                             consumed += len;
                         }
                         return true;
                     });
        if (found)
            return result;
        // A closed chain repeats with the period of its length; one remainder avoids walking
        // the loop once per period for a large parameter.
        // A NaN or empty loop (a NaN vertex or bulge) has no period to take a remainder of.
        if (!(mClosed && r != startR) || !(consumed > 0.0) || !std::isfinite(consumed))
            break;
        r = std::fmod(r, consumed);
    }
    // Rounding can leave a tiny rest after the last segment of an open chain, and a single vertex
    // at t = 0 walks no segment at all; both end at the last vertex. On an open chain of length 5,
    // t = 6 leaves 1 and throws.
    if (std::fabs(r) <= 1e-10 && mVertices.length() > 0)
        return mVertices.last();
    throw kInvalidInput;
}

// Works as the inverse of evalPoint and takes the first segment in chain order that carries the
// point, so where the chain crosses itself the smaller distance is returned.
double KtGePolyline2dWithBulge::paramOf(const KtGePoint2d &point, const KtGeTol &userTol) const
{
    // The chain's own points far from the origin carry the rounding of their coordinates.
    const KtGeTol tol = KtGeScaledTol::scaled(KtGeScaledTol::magnitude(point), userTol);
    double walked = 0.0;
    bool found = false;
    double result = 0.0;
    walkSegments(*this, mClosed, [&](int, const KtGePoint2d &s, const KtGePoint2d &e, double b) {
        if (std::fabs(b) > 1e-10) {
            const BulgeArc arc(s, e, b);
            double angle = 0.0;
            if (arc.angleOf(point, tol.pointTol(), angle)) {
                result = walked + arc.radius * angle;
                found = true;
                return false;
            }
            walked += arc.length();
        } else {
            const KtGeLineSeg2d seg(s, e);
            const double len = s.distanceTo(e);
            if (seg.isOn(point, tol)) {
                result = walked + len * seg.paramOf(point, tol);
                found = true;
                return false;
            }
            walked += len;
        }
        return true;
    });
    if (found)
        return result;
    // A chain of one vertex has no segments to test, so its vertex is matched here with walked
    // still 0.
    if (mVertices.length() > 0 && point.isEqualTo(mVertices.last(), tol))
        return walked;
    throw kInvalidInput;
}

void KtGePolyline2dWithBulge::getSamplePoints(double from, double to, double approxEps,
                                              KtArray<KtGePoint2d> &pointArray,
                                              KtArray<double> &paramArray) const
{
    if (from == to) {
        KtGeInterval whole;
        getInterval(whole);
        from = whole.lowerBound();
        to = whole.upperBound();
    }
    if (from > to)
        return;
    const double threshold = KtGeContext::gTol.vectorTol();
    double s = 0.0;
    double f = from;
    bool started = false;
    bool done = false;
    walkSegments(*this, mClosed,
                 [&](int, const KtGePoint2d &a, const KtGePoint2d &b, double bulge) {
                     const double len = segmentLength(a, b, bulge, threshold);
                     if (!started) {
                         // The half-open test gives a start on a shared vertex to the following
                         // segment. If no segment is found, because from is negative or not below
                         // the total, the arrays stay as they were.
                         if (!(s <= from && from < s + len)) {
                             s += len;
                             return true;
                         }
                         started = true;
                     }
                     // s is the distance at the start of the segment and f the distance where
                     // sampling begins in it. With straight segments of 2 and 3 and a range of 1
                     // to 4, the first is sampled over 0.5 to 1 and the second, where f = s = 2,
                     // over 0 to 2/3.
                     const double c = std::min(to, s + len);
                     if (std::fabs(bulge) > threshold) {
                         const KtGeCircArc2d arc(a, b, bulge, false);
                         KtGeInterval own;
                         arc.getInterval(own);
                         const double lo = own.lowerBound();
                         const double radius = arc.radius();
                         // A distance divided by the radius is an angle, counted here from the
                         // arc's own lower bound.
                         arc.getSamplePoints(lo + (f - s) / radius, lo + (c - s) / radius,
                                             approxEps, pointArray, paramArray);
                     } else {
                         const KtGeLineSeg2d seg(a, b);
                         seg.getSamplePoints((f - s) / len, (c - s) / len, approxEps, pointArray,
                                             paramArray);
                     }
                     f = c;
                     s = c;
                     if (c >= to)
                         done = true;
                     return !done;
                 });
}

// On an empty chain the answer is false and point keeps its old value; hasEndPoint does the same.
bool KtGePolyline2dWithBulge::hasStartPoint(KtGePoint2d &point) const
{
    if (mVertices.isEmpty())
        return false;
    point = mVertices.first();
    return true;
}

bool KtGePolyline2dWithBulge::hasEndPoint(KtGePoint2d &point) const
{
    if (mVertices.isEmpty())
        return false;
    point = mVertices.last();
    return true;
}

// Refreshes the table kept by the implementation from the vertices held there; getInterval above
// does not read that table.
void KtGePolyline2dWithBulge::updateLengths()
{
    KtGeFacadeBinding::imp<KtGePolyline3dImp>(m_pImpl)->updateLengths();
}

KtGePolyline2dWithBulge &KtGePolyline2dWithBulge::transformBy(const KtGeMatrix2d &xform)
{
    for (int i = 0; i < mVertices.length(); ++i)
        mVertices[i].transformBy(xform);
    // A bulge depends on the included angle alone, so moving, turning or scaling evenly leaves its
    // size as it is. The test below is the determinant of the axes: a mirror in the x axis has
    // axes (1, 0) and (0, -1), determinant -1, and turns bulge 1 into -1.
    KtGePoint2d origin;
    KtGeVector2d xAxis, yAxis;
    xform.getCoordSystem(origin, xAxis, yAxis);
    // A mirror reverses the turning sense of every arc.
    if (xAxis.x * yAxis.y - xAxis.y * yAxis.x < 0.0)
        for (int i = 0; i < mBulges.length(); ++i)
            mBulges[i] = -mBulges[i];
    return *this;
}

// Keeps the x and y parts and their translation and drops what concerns z, so a move by (5, 6, 7)
// shifts the chain by (5, 6). The mirror test happens in the 2D overload.
KtGePolyline2dWithBulge &KtGePolyline2dWithBulge::transformBy(const KtGeMatrix3d &xform)
{
    KtGeMatrix2d m;
    m(0, 0) = xform(0, 0);
    m(0, 1) = xform(0, 1);
    m(0, 2) = xform(0, 3);
    m(1, 0) = xform(1, 0);
    m(1, 1) = xform(1, 1);
    m(1, 2) = xform(1, 3);
    m(2, 0) = 0.0;
    m(2, 1) = 0.0;
    m(2, 2) = 1.0;
    return transformBy(m);
}
