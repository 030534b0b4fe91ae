// The lightweight polyline's curve protocol: parameters, points, distances, derivatives,
// closest points and its plane, worked out segment by segment.

#include "KtDbAuxiFun.h"
#include "KtDbPolylineImp.h"
#include "KtGeCircArc2d.h"
#include "KtGeCircArc3d.h"
#include "KtGeContext.h"
#include "KtGeInterval.h"
#include "KtGeLineSeg2d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint3d.h"
#include "KtGeTol.h"
#include "KtGeVector2d.h"

#include <algorithm>
#include <cmath>

namespace {

/// How close a parameter or distance must come to count as reaching a bound.
constexpr double kPlineParamTol = 1e-10;

/// The tolerance of the point tests: never finer than 1e-6.
KtGeTol widenedPlineTol()
{
    // A global tolerance of 1e-10 becomes 1e-6, while a coarser one such as 1e-3 is kept.
    const double tol = std::max(KtGeContext::gTol.pointTol(), 1e-6);
    KtGeTol widened;
    widened.setPointTol(tol);
    widened.setVectorTol(tol);
    return widened;
}

/// Splits a parameter into a segment index and the fraction of that segment.
void splitPlineParam(double param, unsigned int &index, double &fraction)
{
    // 2.25 gives index 2 and fraction 0.25. A whole number gives fraction 0 of the segment
    // starting there, so the end parameter 3 of an open polyline with four vertices gives index 3,
    // where no segment starts; callers handle that case. Negative values are clamped because
    // converting them to unsigned would be undefined, and callers turn NaN away beforehand.
    const double whole = std::floor(std::max(param, 0.0));
    index = static_cast<unsigned int>(whole);
    fraction = std::max(param, 0.0) - whole;
}

/// The marker (index + 1) of the first line or arc segment that holds point within tol, its
/// parameter into param; 0, param untouched, when none does. A point on a shared vertex thus
/// answers the end of the earlier segment.
int plineSegmentHolding(const KtDbPolylineImp &imp, const KtGePoint3d &point, const KtGeTol &tol,
                        double &param)
{
    const unsigned int count = imp.numVerts();
    if (count < 2)
        return 0;
    const unsigned int segments = imp.isClosed() ? count : count - 1;
    for (unsigned int i = 0; i < segments; ++i) {
        switch (imp.segType(i)) {
        case KtDbPolyline::kLine: {
            KtGeLineSeg3d line;
            (void)imp.getLineSegAt(i, line);
            if (!line.isOn(point, tol))
                break;
            const KtGePoint3d start = line.startPoint();
            // The share of the segment's length: a point 1 along a segment of length 4 at index 2
            // gives 2.25.
            param = i + point.distanceTo(start) / line.endPoint().distanceTo(start);
            return static_cast<int>(i + 1);
        }
        case KtDbPolyline::kArc: {
            KtGeCircArc3d arc;
            if (imp.getArcSegAt(i, arc) != Tavo::eOk || !arc.isOn(point, tol))
                break;
            KtGeInterval range;
            arc.getInterval(range);
            // The share of the arc's own parameter range. getPointAtParam applies the same mapping
            // the other way round, so the two have to change together.
            param = i + (arc.paramOf(point) - range.lowerBound()) / range.length();
            return static_cast<int>(i + 1);
        }
        default:
            break;
        }
    }
    return 0;
}

} // namespace

// Signed areas.

double ktdbSignedArcArea(const KtGePoint2d &start, const KtGePoint2d &end, const double &bulge)
{
    // The included angle is 4 atan(bulge); the chord c subtends a segment of radius
    // r = c (1 + b^2) / (4 |b|), whose area is r^2 (theta - sin theta) / 2.
    const double chord = start.distanceTo(end);
    // Returning here also keeps the radius formula from dividing by zero.
    if (bulge == 0.0 || chord == 0.0)
        return 0.0;
    // With chord 2 and bulge 1, theta is π and the radius 2 * 2 / 4 = 1, so the area is π / 2,
    // half the unit disc.
    const double theta = 4.0 * std::atan(std::fabs(bulge));
    const double radius = chord * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
    const double area = 0.5 * radius * radius * (theta - std::sin(theta));
    return bulge > 0.0 ? area : -area;
}

// Signed like the arc area: counter-clockwise corners are positive. (0, 0), (2, 0), (0, 2) give 2,
// and swapping the last two gives -2.
double triangleArea(const KtGePoint2d &a, const KtGePoint2d &b, const KtGePoint2d &c)
{
    return 0.5 * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

// Parameters and points.

Tavo::ErrorStatus KtDbPolylineImp::getEndParam(double &param) const
{
    assertReadEnabled();
    const int count = m_points.length();
    // Written before the check, so param holds the vertex count even when eDegenerateGeometry is
    // returned. Four vertices give 4 when closed, since the closing segment counts, and 3 when
    // open.
    param = count;
    if (count < 2)
        return Tavo::eDegenerateGeometry;
    if (!m_closed)
        param = count - 1;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolylineImp::getStartPoint(KtGePoint3d &point) const
{
    assertReadEnabled();
    if (m_points.isEmpty())
        return Tavo::eDegenerateGeometry;
    point = toWorld(m_points.first());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolylineImp::getEndPoint(KtGePoint3d &point) const
{
    assertReadEnabled();
    if (m_points.isEmpty())
        return Tavo::eDegenerateGeometry;
    // A closed polyline ends where it starts, at its first vertex.
    point = toWorld(m_closed ? m_points.first() : m_points.last());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolylineImp::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    assertReadEnabled();
    // Set ahead of the vertex check, so the caller gets kPlanar even when there is no vertex to
    // put the plane through.
    planarity = KtDb::kPlanar;
    if (m_points.isEmpty())
        return Tavo::eDegenerateGeometry;
    plane = KtGePlane(toWorld(m_points.first()), getNormalVector());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolylineImp::getPointAtParam(double param, KtGePoint3d &point) const
{
    double endParam = 0.0;
    // Also makes the read check and turns away polylines with fewer than two vertices.
    const Tavo::ErrorStatus es = getEndParam(endParam);
    if (es != Tavo::eOk)
        return es;
    // The bounds are exact here, whereas the derivatives accept an overshoot of kPlineParamTol.
    if (param > endParam || param < 0.0 || std::isnan(param))
        return Tavo::eInvalidInput;
    // The closing point of a closed polyline is its first vertex.
    if (m_closed && endParam - param < kPlineParamTol)
        param = 0.0;
    unsigned int i = 0;
    double f = 0.0;
    splitPlineParam(param, i, f);
    switch (segType(i)) {
    case KtDbPolyline::kArc: {
        KtGeCircArc3d arc;
        if (getArcSegAt(i, arc) != Tavo::eOk)
            return Tavo::eInvalidInput;
        KtGeInterval range;
        arc.getInterval(range);
        // Equal steps of the parameter are equal steps of angle on a circle, so f is also the
        // fraction of the arc's length.
        point = arc.evalPoint(range.lowerBound() + f * range.length());
        break;
    }
    case KtDbPolyline::kLine: {
        KtGeLineSeg3d line;
        (void)getLineSegAt(i, line);
        const KtGePoint3d start = line.startPoint();
        point = start + f * (line.endPoint() - start);
        break;
    }
    // Where there is neither line nor arc, the vertex itself is the answer and the fraction plays
    // no part.
    default:
        (void)getPointAt(i, point);
        break;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolylineImp::getParamAtPoint(const KtGePoint3d &point, double &param) const
{
    return getParamAtPoint(point, param, widenedPlineTol());
}

Tavo::ErrorStatus KtDbPolylineImp::getParamAtPoint(const KtGePoint3d &point, double &param,
                                                   const KtGeTol &tol) const
{
    // The marker serves merely as found or not found; on eInvalidInput param keeps the caller's
    // value.
    return plineSegmentHolding(*this, point, tol, param) != 0 ? Tavo::eOk : Tavo::eInvalidInput;
}

int KtDbPolylineImp::getGsMarkerByPoint(const KtGePoint3d &point, double &param,
                                        const KtGeTol &) const
{
    // Always the widened tolerance, whatever the caller passes.
    return plineSegmentHolding(*this, point, widenedPlineTol(), param);
}

// Distances.

double KtDbPolylineImp::segmentLength(unsigned int index) const
{
    switch (segType(index)) {
    case KtDbPolyline::kArc: {
        KtGeCircArc2d arc;
        if (getArcSegAt(index, arc) != Tavo::eOk)
            return 0.0;
        // Radius times sweep in radians: radius 2 over a quarter circle gives π.
        return arc.radius() * (arc.endAng() - arc.startAng());
    }
    case KtDbPolyline::kLine: {
        unsigned int next = 0;
        (void)segmentEnd(index, next);
        // Measured between the stored 2D vertices. Placing the plane in space does not change
        // lengths, so normal and elevation are not needed.
        return m_points[static_cast<int>(index)].distanceTo(m_points[static_cast<int>(next)]);
    }
    default:
        return 0.0;
    }
}

Tavo::ErrorStatus KtDbPolylineImp::getDistAtParam(double param, double &dist) const
{
    // Cleared first, so dist is 0 after every failure.
    dist = 0.0;
    if (param < 0.0 || std::isnan(param))
        return Tavo::eInvalidInput;
    double endParam = 0.0;
    const Tavo::ErrorStatus es = getEndParam(endParam);
    if (es != Tavo::eOk)
        return es;
    if (param > endParam)
        return Tavo::eInvalidInput;
    unsigned int i = 0;
    double f = 0.0;
    splitPlineParam(param, i, f);
    // The end parameter of an open polyline splits to the last vertex, where no segment starts. It
    // is read as the full length of the segment before: with four vertices, parameter 3 becomes
    // segment 2 with fraction 1. getEndParam has ensured two vertices, so i cannot drop below
    // zero.
    if (!m_closed && i + 1 == static_cast<unsigned int>(m_points.length())) {
        i -= 1;
        f = 1.0;
    }
    // Whole segments first, then the part of the one reached: lengths 2, 3, 4 and parameter 1.5
    // give 2 + 1.5 = 3.5.
    for (unsigned int j = 0; j < i; ++j)
        dist += std::fabs(segmentLength(j));
    dist += std::fabs(segmentLength(i) * f);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolylineImp::getParamAtDist(double dist, double &param) const
{
    assertReadEnabled();
    if (dist < -kPlineParamTol || std::isnan(dist))
        return Tavo::eInvalidInput;
    param = 0.0;
    const unsigned int count = static_cast<unsigned int>(m_points.length());
    // Without the test for zero, count - 1 would wrap to a huge unsigned number.
    const unsigned int segments = count == 0 ? 0 : (m_closed ? count : count - 1);
    for (unsigned int i = 0; i < segments; ++i) {
        const double length = segmentLength(i);
        // The inverse of getDistAtParam: with lengths 2, 3, 4 and distance 3.5, the first segment
        // is used up and 1.5 of 3 remains, giving 1.5. A distance within the tolerance of a vertex
        // counts the segment as finished, so distance 2 gives 1. The comparison also keeps
        // segments without length from becoming divisors.
        if (length > dist + kPlineParamTol) {
            param += dist / length;
            return Tavo::eOk;
        }
        dist -= length;
        param += 1.0;
    }
    // After the last segment just a rounding remainder may be left; anything more lies beyond the
    // end. A polyline without vertices thus accepts a distance of about zero and answers 0.
    return std::fabs(dist) <= kPlineParamTol ? Tavo::eOk : Tavo::eInvalidInput;
}

// Derivatives.

namespace {

enum class PlineDeriv { kFirst, kSecond };

Tavo::ErrorStatus plineDerivAt(const KtDbPolylineImp &imp, double param, PlineDeriv which,
                               KtGeVector3d &deriv)
{
    if (param < -kPlineParamTol || std::isnan(param))
        return Tavo::eInvalidInput;
    double endParam = 0.0;
    const Tavo::ErrorStatus es = imp.getEndParam(endParam);
    if (es != Tavo::eOk)
        return es;
    if (param > endParam + kPlineParamTol)
        return Tavo::eInvalidInput;
    unsigned int i = 0;
    double f = 0.0;
    splitPlineParam(param, i, f);
    // At the end of an open polyline the derivative is that of the last segment at its far end.
    // The test is >= because the tolerance above lets param run slightly past the end.
    if (!imp.isClosed() && i + 1 >= imp.numVerts()) {
        i = imp.numVerts() - 2;
        f = 1.0;
    }
    switch (imp.segType(i)) {
    case KtDbPolyline::kLine: {
        if (which == PlineDeriv::kSecond) {
            deriv = KtGeVector3d(0.0, 0.0, 0.0);
            return Tavo::eOk;
        }
        KtGeLineSeg3d line;
        (void)imp.getLineSegAt(i, line);
        // One unit of parameter covers the whole segment, so this is the full vector between its
        // ends and not a unit vector: (0, 0) to (4, 0) gives (4, 0, 0).
        deriv = line.endPoint() - line.startPoint();
        return Tavo::eOk;
    }
    case KtDbPolyline::kArc: {
        KtGeCircArc2d arc;
        if (imp.getArcSegAt(i, arc) != Tavo::eOk)
            return Tavo::eNotApplicable;
        KtGeInterval range;
        arc.getInterval(range);
        // The vector from the centre to the point. Both derivatives are built from it and have the
        // radius as their length: the second points back to the centre, the first runs along the
        // travel. For r = (2, 0) the first is (0, 2) counter-clockwise and (0, -2) clockwise.
        const KtGeVector2d r =
                arc.evalPoint(range.lowerBound() + f * range.length()) - arc.center();
        KtGeVector3d v;
        if (which == PlineDeriv::kSecond)
            v = KtGeVector3d(-r.x, -r.y, 0.0);
        else if (arc.isClockWise())
            v = KtGeVector3d(r.y, -r.x, 0.0);
        else
            v = KtGeVector3d(-r.y, r.x, 0.0);
        const KtGeVector3d n = imp.normal();
        // v is still in the polyline's plane; the turn into world space can be skipped for the
        // default normal.
        if (!KtDbPolylineImp::NormalVectorEqualToDefVal(n))
            v.transformBy(KtGeMatrix3d::planeToWorld(n));
        deriv = v;
        return Tavo::eOk;
    }
    default:
        return Tavo::eNotApplicable;
    }
}

} // namespace

Tavo::ErrorStatus KtDbPolylineImp::getFirstDeriv(double param, KtGeVector3d &deriv) const
{
    return plineDerivAt(*this, param, PlineDeriv::kFirst, deriv);
}

Tavo::ErrorStatus KtDbPolylineImp::getSecondDeriv(double param, KtGeVector3d &deriv) const
{
    return plineDerivAt(*this, param, PlineDeriv::kSecond, deriv);
}

// Closest points and projections.

Tavo::ErrorStatus KtDbPolylineImp::getClosestPointTo(const KtGePoint3d &given, KtGePoint3d &closest,
                                                     bool extend) const
{
    assertReadEnabled();
    // The null pointer stands for no direction, which is what sets this overload apart from the
    // next one. extend applies to both ends or to neither.
    return AUXI_DB_FUN::getClosestPointTo_CompositCrv(
            KtDbCurve::cast(facade()), given, nullptr, closest,
            extend ? AUXI_DB_FUN::kExtendAtBothEnds : AUXI_DB_FUN::kExtendNowhere, true);
}

Tavo::ErrorStatus KtDbPolylineImp::getClosestPointTo(const KtGePoint3d &given,
                                                     const KtGeVector3d &direction,
                                                     KtGePoint3d &closest, bool extend) const
{
    assertReadEnabled();
    // Same call with the caller's direction passed along; it is handed over by address, and the
    // object outlives the call.
    return AUXI_DB_FUN::getClosestPointTo_CompositCrv(
            KtDbCurve::cast(facade()), given, &direction, closest,
            extend ? AUXI_DB_FUN::kExtendAtBothEnds : AUXI_DB_FUN::kExtendNowhere, true);
}

// Refused for any plane. The curve pointer is left as it was, so a caller has to look at the
// status before using it.
Tavo::ErrorStatus KtDbPolylineImp::getOrthoProjectedCurve(const KtGePlane &, KtDbCurve *&) const
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbPolylineImp::getProjectedCurve(const KtGePlane &, const KtGeVector3d &,
                                                     KtDbCurve *&) const
{
    return Tavo::eNotApplicable;
}
