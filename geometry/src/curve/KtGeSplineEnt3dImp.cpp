/*
 * Holds the data of a spline curve (control points, optional weights, knots, fit data and an
 * optional parameter interval) and evaluates points on it. A bounded interval overrides the knots
 * wherever the curve's range or ends are asked for. Without one, the end points come straight from
 * the control points if the knots are clamped, and otherwise from evalPoint_NC(), which picks a
 * knot span and passes it to evalSinglePoint(). Most readers call updateNurbsData() before
 * touching the data, though its body is empty in this class.
 */
#include "KtGeSplineEnt3dImp.h"

#include "KtGeInterval.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGeMatrix3d.h"
#include "KtGeNurbsUt.h"
#include "KtGePointOnCurve3dImp.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// Knots this close count as one in the end-point tests; fixed, unlike the knot vector's own.
constexpr double kKnotEqualTol = 1e-10;
// How far a requested interval may overrun the first or last knot and still be accepted.
constexpr double kIntervalSlack = 1e-6;
// Knot distances up to this size are treated as zero during evaluation, so they are never used as
// divisors.
constexpr double kSpanTol = 1e-6;

// Swaps mirrored pairs up to the middle: five elements take two swaps and the third stays put.
// Empty and single-element arrays are left alone.
template <typename T> void reverseArray(KtArray<T> &array)
{
    const int n = array.logicalLength();
    for (int i = 0; i < n / 2; ++i)
        std::swap(array[i], array[n - 1 - i]);
}
} // namespace

KtGeSplineEnt3dImp::KtGeSplineEnt3dImp()
    : m_knotVector(1e-9), m_degree(3), m_splineFlags(0), m_paramInterval(1e-12)
{
    KtGeImpEntity3d::setEntityType(*this, KtGe::kEntity3d, KtGe::kSplineEnt3d);
}

// The base part is copied in the initialiser list because the assignment in the body covers only
// the spline's own members, which first get the default constructor's values.
KtGeSplineEnt3dImp::KtGeSplineEnt3dImp(const KtGeSplineEnt3dImp &source)
    : KtGeCurve3dImp(source),
      m_knotVector(1e-9),
      m_degree(3),
      m_splineFlags(0),
      m_paramInterval(1e-12)
{
    *this = source;
}

KtGeSplineEnt3dImp &KtGeSplineEnt3dImp::operator=(const KtGeSplineEnt3dImp &source)
{
    if (this == &source)
        return *this;
    m_weights = source.m_weights;
    m_fitPointList = source.m_fitPointList;
    m_startDeriv = source.m_startDeriv;
    m_endDeriv = source.m_endDeriv;
    m_fitTol = source.m_fitTol;
    m_knotVector = source.m_knotVector;
    m_controlPoints = source.m_controlPoints;
    m_degree = source.m_degree;
    m_splineFlags = source.m_splineFlags;
    m_paramInterval = source.m_paramInterval;
    return *this;
}

KtGeSplineEnt3dImp::~KtGeSplineEnt3dImp() = default;

bool KtGeSplineEnt3dImp::isKindOf(KtGe::EntityId id) const
{
    if (id == type())
        return true;
    // One class serves both facades, so which general spline id matches depends on the dimension
    // of this object.
    if (id == (is3d() ? KtGe::kSplineEnt3d : KtGe::kSplineEnt2d))
        return true;
    return KtGeCurve3dImp::isKindOf(id, true);
}

KtGeImpEntity3d &KtGeSplineEnt3dImp::transformBy(const KtGeMatrix3d &xform)
{
    for (KtGePoint3d &point : m_controlPoints)
        point.transformBy(xform);
    return *this;
}

// A curve of degree d needs at least 2(d + 1) knots, so 8 for a cubic. This also keeps the
// domain's start index d below its end index n - 1 - d: 3 and 4 in that smallest case.
bool KtGeSplineEnt3dImp::hasFullSplineData() const
{
    return m_degree >= 0 && m_knotVector.length() >= 2 * m_degree + 2 && !m_controlPoints.isEmpty();
}

void KtGeSplineEnt3dImp::getInterval(KtGeInterval &range) const
{
    updateNurbsData();
    if (m_paramInterval.isBounded()) {
        range.set(m_paramInterval.lowerBound(), m_paramInterval.upperBound());
        return;
    }
    const int n = m_knotVector.length();
    if (hasFullSplineData()) {
        // The curve is defined between knot d and knot n - 1 - d. For a cubic with knots
        // 0,0,0,0,1,2,2,2,2 these are entries 3 and 5, giving 0 to 2.
        range.set(m_knotVector[m_degree], m_knotVector[n - 1 - m_degree]);
    } else if (n > 0) {
        // Too few knots for the degree: the whole knot range is all there is.
        range.set(m_knotVector[0], m_knotVector[n - 1]);
    } else {
        range.set();
    }
}

void KtGeSplineEnt3dImp::getInterval(KtGeInterval &range, KtGePoint3d &startPt,
                                     KtGePoint3d &endPt) const
{
    getInterval(range);
    startPt = startPoint();
    endPt = endPoint();
}

KtGeCurve3dImp &KtGeSplineEnt3dImp::reverseParam()
{
    updateNurbsData();
    // Weights and control points are reversed together so that each weight stays with its point.
    reverseArray(m_weights);
    reverseArray(m_controlPoints);
    reverseArray(m_fitPointList);
    // The old end tangent becomes the new start tangent, and both change sign because the curve is
    // now travelled the other way.
    std::swap(m_startDeriv, m_endDeriv);
    m_startDeriv = -m_startDeriv;
    m_endDeriv = -m_endDeriv;
    m_knotVector.reverse();
    if (m_paramInterval.isBounded()) {
        const double lower = m_paramInterval.lowerBound();
        const double upper = m_paramInterval.upperBound();
        // Mirroring the interval swaps its bounds as well as their signs: 1 to 4 becomes -4 to -1.
        m_paramInterval.set(-upper, -lower);
    }
    return *this;
}

KtGeCurve3dImp &KtGeSplineEnt3dImp::setInterval()
{
    return *this;
}

// Trims the curve to a bounded range, or returns false and keeps the old interval.
bool KtGeSplineEnt3dImp::setInterval(const KtGeInterval &range)
{
    updateNurbsData();
    if (!range.isBounded())
        return false;
    // Only an open curve is held to its knots. With knots from 0 to 2, an upper bound of 2.0000005
    // passes and 2.1 is refused; a closed curve takes any bounded range.
    if (!isClosedInGeneral(m_fitTol)) {
        const int n = m_knotVector.length();
        if (n == 0)
            return false;
        if (!(range.lowerBound() > m_knotVector[0] - kIntervalSlack
              && range.upperBound() < m_knotVector[n - 1] + kIntervalSlack))
            return false;
    }
    m_paramInterval.set(range.lowerBound(), range.upperBound());
    return true;
}

bool KtGeSplineEnt3dImp::isPeriodic(double &period) const
{
    // On false, period is left as the caller passed it.
    if (!(m_splineFlags & kPeriodicFlag))
        return false;
    period = endParam() - startParam();
    return true;
}

bool KtGeSplineEnt3dImp::isDegenerate(KtGe::EntityId &degenerateType, const KtGeTol &tol) const
{
    return KtGeCurve3dImp::isDegenerate(degenerateType, tol);
}

// Reports whether the control points all coincide or lie on one line, and if so builds the point
// or line that replaces the curve; the caller owns it. For x values 0, 3, -2 and 5 on one axis the
// line starts at -2 and its vector is 7 long.
bool KtGeSplineEnt3dImp::isDegenerate(KtGeImpEntity3d *&degenerateEntity, const KtGeTol &tol) const
{
    const int c = std::min(numControlPoints(), m_controlPoints.logicalLength());
    if (c < 2)
        return false;
    const KtGePoint3d &p0 = m_controlPoints[0];
    KtGePoint3d origin = p0;
    KtGePoint3d farPoint = m_controlPoints[c - 1];
    int j = 1;
    // Skips points that coincide with the first, since they give no direction to compare with.
    while (j < c && (m_controlPoints[j] - p0).isZeroLength(tol))
        ++j;
    if (j < c) {
        const KtGeVector3d u = (m_controlPoints[j] - p0).normal(tol);
        farPoint = m_controlPoints[j];
        double bestFar = (m_controlPoints[j] - p0).lengthSqrd();
        double bestNear = 0.0;
        for (int i = j + 1; i < c; ++i) {
            const KtGeVector3d w = m_controlPoints[i] - p0;
            const double len = w.length();
            // A later point back at p0 fits any line, and dividing by its length would be
            // meaningless.
            if (len <= tol.vectorTol())
                continue;
            const KtGeVector3d e = w / len;
            const double lenSq = w.lengthSqrd();
            // Points ahead of p0 can push out the far end, points behind it can move the origin,
            // and a point in another direction proves the curve is not straight.
            if (e.isEqualTo(u, tol)) {
                if (lenSq > bestFar) {
                    farPoint = m_controlPoints[i];
                    bestFar = lenSq;
                }
            } else if (e.isEqualTo(-u, tol)) {
                if (lenSq > bestNear) {
                    origin = m_controlPoints[i];
                    bestNear = lenSq;
                }
            } else {
                degenerateEntity = nullptr;
                return false;
            }
        }
    }
    if ((farPoint - origin).isZeroLength(tol)) {
        degenerateEntity = new KtGePointOnCurve3dImp(*this, knotAt(0));
    } else {
        degenerateEntity = new KtGeLinearEnt3dImp(origin, farPoint - origin, true, true);
    }
    return true;
}

// Weights are stored only for rational curves, so an empty array means that each control point
// counts equally.
bool KtGeSplineEnt3dImp::isRational() const
{
    return !m_weights.isEmpty();
}

int KtGeSplineEnt3dImp::degree() const
{
    return 0;
}

int KtGeSplineEnt3dImp::order() const
{
    return degree() + 1;
}

int KtGeSplineEnt3dImp::numKnots() const
{
    return m_knotVector.length();
}

const KtGeKnotVector &KtGeSplineEnt3dImp::knots() const
{
    return m_knotVector;
}

int KtGeSplineEnt3dImp::numControlPoints() const
{
    return m_controlPoints.logicalLength();
}

int KtGeSplineEnt3dImp::continuityAtKnot(int, const KtGeTol &) const
{
    return 0;
}

double KtGeSplineEnt3dImp::startParam() const
{
    updateNurbsData();
    if (m_paramInterval.isBounded())
        return m_paramInterval.lowerBound();
    return m_knotVector[0];
}

double KtGeSplineEnt3dImp::endParam() const
{
    updateNurbsData();
    if (m_paramInterval.isBounded())
        return m_paramInterval.upperBound();
    return m_knotVector[m_knotVector.length() - 1];
}

// A trimmed curve has to be evaluated at its bound, as its start is generally not a control point.
KtGePoint3d KtGeSplineEnt3dImp::startPoint() const
{
    updateNurbsData();
    if (m_paramInterval.isBounded())
        return evalPoint(m_paramInterval.lowerBound());
    return startPointInGeneral();
}

KtGePoint3d KtGeSplineEnt3dImp::endPoint() const
{
    updateNurbsData();
    if (m_paramInterval.isBounded())
        return evalPoint(m_paramInterval.upperBound());
    return endPointInGeneral();
}

bool KtGeSplineEnt3dImp::hasFitData() const
{
    return !m_fitPointList.isEmpty();
}

double KtGeSplineEnt3dImp::knotAt(int index) const
{
    return m_knotVector[index]; // 0 outside the knots
}

KtGeSplineEnt3dImp &KtGeSplineEnt3dImp::setKnotAt(int index, double value)
{
    // Indexes out of range are dropped silently.
    if (index >= 0 && index < m_knotVector.length())
        m_knotVector[index] = value;
    return *this;
}

KtGePoint3d KtGeSplineEnt3dImp::controlPointAt(int index) const
{
    if (index < 0 || index >= m_controlPoints.logicalLength())
        return KtGePoint3d::kOrigin;
    return m_controlPoints[index];
}

KtGeSplineEnt3dImp &KtGeSplineEnt3dImp::setControlPointAt(int index, const KtGePoint3d &point)
{
    if (index >= 0 && index < m_controlPoints.logicalLength())
        m_controlPoints[index] = point;
    return *this;
}

void KtGeSplineEnt3dImp::updateNurbsData() const {}

KtGePoint3d KtGeSplineEnt3dImp::startPointInGeneral() const
{
    if (m_controlPoints.isEmpty())
        return KtGePoint3d::kOrigin;
    const int d = m_degree;
    const int n = m_knotVector.length();
    // With degree 0 or too few knots the clamp test below has nothing valid to compare, so the
    // first control point is used.
    if (d <= 0 || n <= d)
        return m_controlPoints.first();
    // If the first d + 1 knots agree, the curve starts exactly at its first control point and
    // needs no evaluation.
    bool clamped = true;
    for (int i = 1; i <= d && clamped; ++i)
        clamped = std::fabs(m_knotVector[i] - m_knotVector[0]) <= kKnotEqualTol;
    if (clamped || !hasFullSplineData())
        return m_controlPoints.first();
    // An unclamped curve begins at knot d: degree 3 with knots 0 to 7 starts at parameter 3.
    return evalPoint_NC(m_knotVector[d]);
}

KtGePoint3d KtGeSplineEnt3dImp::endPointInGeneral() const
{
    updateNurbsData();
    if (m_controlPoints.isEmpty())
        return KtGePoint3d::kOrigin;
    const int d = m_degree;
    const int n = m_knotVector.length();
    if (d <= 0 || n <= d)
        return m_controlPoints.last();
    bool clamped = true;
    for (int i = n - d; i <= n - 2 && clamped; ++i)
        clamped = std::fabs(m_knotVector[i] - m_knotVector[n - 1]) <= kKnotEqualTol;
    if (clamped || !hasFullSplineData())
        return m_controlPoints.last();
    // The domain ends at knot n - d - 1, which is entry 4 for degree 3 and 8 knots.
    return evalPoint_NC(m_knotVector[n - d - 1]);
}

// A periodic curve is closed by definition; otherwise the untrimmed ends are compared, so setting
// an interval does not alter the answer for them.
bool KtGeSplineEnt3dImp::isClosedInGeneral(const KtGeTol &tol) const
{
    double period = 0.0;
    if (isPeriodic(period))
        return true;
    updateNurbsData();
    return startPointInGeneral().isEqualTo(endPointInGeneral(), tol);
}

// Evaluates at a parameter clamped to the domain, giving the origin when the data is incomplete or
// no span is found.
KtGePoint3d KtGeSplineEnt3dImp::evalPoint_NC(double param) const
{
    updateNurbsData();
    if (!hasFullSplineData())
        return KtGePoint3d::kOrigin;
    const int d = m_degree;
    const int n = m_knotVector.length();
    const double a = m_knotVector[d];
    const double b = m_knotVector[n - 1 - d];
    if (a > b)
        return KtGePoint3d::kOrigin;
    // The upper end is pulled in by the knot tolerance so that the search lands in the last span
    // before b rather than beyond it: with b = 2 and a tolerance of 1e-9, 1.999999999 is used.
    if (param < a)
        param = a;
    else if (param >= b)
        param = b - m_knotVector.tolerance();
    const int span = KtGeNurbsUt::lookForSpan(param, m_knotVector, d);
    if (span < 0)
        return KtGePoint3d::kOrigin;
    return evalSinglePoint(param, span);
}

// Runs de Boor's algorithm on points multiplied by their weights, so rational and plain curves
// share one loop. For degree 1, knots 0,0,1,1, x values 0 and 10 and parameter 0.25 in span 1,
// alpha is 0.75 and the result 2.5.
KtGePoint3d KtGeSplineEnt3dImp::evalSinglePoint(double param, int span) const
{
    const int d = m_degree;
    const int c = m_controlPoints.logicalLength();
    if (d < 0 || c == 0)
        return KtGePoint3d::kOrigin;
    const bool rational = !m_weights.isEmpty();
    const int wc = m_weights.logicalLength();

    // Homogeneous working points (w·x, w·y, w·z, w).
    struct Hom
    {
        double x, y, z, w;
    };

    KtArray<Hom> q(std::max(d + 1, 8));
    q.setLogicalLength(d + 1);
    for (int i = 0; i <= d; ++i) {
        // The d + 1 control points that shape this span end at index span; clamping repeats the
        // end point instead of reading outside the array.
        const int idx = std::clamp(span - d + i, 0, c - 1);
        const KtGePoint3d &p = m_controlPoints[idx];
        const double w = rational ? m_weights[std::clamp(span - d + i, 0, wc - 1)] : 1.0;
        q[i] = {w * p.x, w * p.y, w * p.z, w};
    }
    for (int r = 1; r <= d; ++r) {
        // Counting down keeps q[i - 1] at its value from the previous round until q[i] has used
        // it.
        for (int i = d; i >= r; --i) {
            const double lo = m_knotVector[span - d + i];
            const double hi = m_knotVector[span + 1 + i - r];
            // Coincident knots give no interval to blend over, so q[i] keeps its value and the
            // division by zero is avoided.
            if (std::fabs(hi - lo) <= kSpanTol)
                continue;
            const double alpha = (hi - param) / (hi - lo);
            q[i].x = alpha * q[i - 1].x + (1 - alpha) * q[i].x;
            q[i].y = alpha * q[i - 1].y + (1 - alpha) * q[i].y;
            q[i].z = alpha * q[i - 1].z + (1 - alpha) * q[i].z;
            q[i].w = alpha * q[i - 1].w + (1 - alpha) * q[i].w;
        }
    }
    const Hom &h = q[d];
    if (!rational)
        return KtGePoint3d(h.x, h.y, h.z);
    // A vanishing combined weight has no finite point, so the origin is returned instead of
    // dividing.
    if (std::fabs(h.w) <= 1e-300)
        return KtGePoint3d::kOrigin;
    return KtGePoint3d(h.x / h.w, h.y / h.w, h.z / h.w);
}
