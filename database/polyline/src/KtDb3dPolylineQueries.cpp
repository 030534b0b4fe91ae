// The 3D polyline's curve queries: its plane, parameters, points, distances and area.

#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineImp.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDb3dPolylineVertexAccess.h"
#include "KtDbAuxiFun.h"
#include "KtDbObjectIterator.h"
#include "KtGeContext.h"
#include "KtGeInterval.h"
#include "KtGePlane.h"
#include "KtGePolyline3d.h"
#include "KtGeUtility.h"
#include "KtGeVector3d.h"

#include <memory>
#include <vector>

namespace {

// The drawn points with the first repeated at the end of a closed polyline, so that segment k
// runs from points[k] to points[k + 1]. eDegenerateGeometry for no drawn point, an open's status.
Tavo::ErrorStatus poly3dSegmentEnds(const KtDb3dPolylineImp &polyline,
                                    std::vector<KtGePoint3d> &points)
{
    // drawnPoints empties the array itself, so what the caller left in it does not matter.
    const Tavo::ErrorStatus es = polyline.drawnPoints(points);
    if (es != Tavo::eOk)
        return es;
    if (points.empty())
        return Tavo::eDegenerateGeometry;
    // Three drawn points become four entries and three segments when closed. An open polyline
    // keeps three entries and has two segments.
    if (polyline.isClosed())
        points.push_back(points.front());
    return Tavo::eOk;
}

} // namespace

// A straight chain counts as planar too. The status of getPlane is dropped on purpose: it is an
// error for a linear chain, while the planarity value tells the cases apart.
bool KtDb3dPolylineImp::isPlanar() const
{
    KtGePlane plane;
    KtDb::Planarity planarity = KtDb::kNonPlanar;
    (void)getPlane(plane, planarity);
    return planarity != KtDb::kNonPlanar;
}

// Fits a plane through all vertices that are not erased, control vertices as well as fit vertices.
// This differs from the queries below, which look at the drawn points.
Tavo::ErrorStatus KtDb3dPolylineImp::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    std::vector<KtGePoint3d> points;
    points.reserve(64);
    const bool resident = !objectId().isNull();
    std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
    for (it->start(); !it->done(); it->step()) {
        KtDb3dPolylineVertexAccess vertex(*it, resident, KtDb::kForRead);
        if (vertex.get())
            points.push_back(vertex.imp()->rawPosition());
    }
    const int result = KtGeUtility::geCalculatePlane(
            points.data(), static_cast<unsigned int>(points.size()), plane, KtGeContext::gTol);
    // Zero means that a plane was found and 1 that the points do not share one.
    if (result == 0) {
        planarity = KtDb::kPlanar;
        return Tavo::eOk;
    }
    if (result == 1) {
        planarity = KtDb::kNonPlanar;
        return Tavo::eNonCoplanarGeometry;
    }
    // Any other result is taken as a chain that fixes no single plane. The caller gets an error
    // status, but planarity says kLinear.
    planarity = KtDb::kLinear;
    return Tavo::eDegenerateGeometry;
}

// ---- The drawn vertices -----------------------------------------------------------------------

Tavo::ErrorStatus KtDb3dPolylineImp::drawnPoints(std::vector<KtGePoint3d> &points) const
{
    // Emptied first, so on a failing status the array holds at most the points read before the
    // failure.
    points.clear();
    const bool resident = !objectId().isNull();
    std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
    if (!it)
        return Tavo::eNullIterator;
    for (it->start(); !it->done(); it->step()) {
        KtDb3dPolylineVertexAccess vertex(*it, resident, KtDb::kForRead);
        if (vertex.status() != Tavo::eOk)
            return vertex.status();
        // Control vertices shape the curve but are not on the drawn line, so they are left out. A
        // quadratic fit of five control points with 8 segments yields its 25 fit vertices here,
        // and an unfitted polyline yields its simple ones.
        if (vertex.get() && vertex.imp()->vertexType() != KtDb::kControlVertex3d)
            points.push_back(vertex.imp()->rawPosition());
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb3dPolylineImp::getEndParam(double &param) const
{
    assertReadEnabled();
    std::vector<KtGePoint3d> points;
    const Tavo::ErrorStatus es = drawnPoints(points);
    if (es != Tavo::eOk)
        return es;
    const std::size_t m = points.size();
    // One point is enough for a closed polyline, which then has a single segment of zero length
    // and end parameter 1. An open one needs two.
    if (m == 0 || (m == 1 && !isClosed()))
        return Tavo::eDegenerateGeometry;
    // Each segment spans one unit of parameter. Four drawn points end at 3 when open and at 4 when
    // closed, where the extra segment leads back to the start.
    param = static_cast<double>(isClosed() ? m : m - 1);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb3dPolylineImp::getStartPoint(KtGePoint3d &point) const
{
    assertReadEnabled();
    const bool resident = !objectId().isNull();
    // A closed spline-fit polyline starts at its first fit vertex; any other at its first vertex.
    const bool fromFit = isClosed() && isSplineFitted();
    std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
    for (it->start(); !it->done(); it->step()) {
        KtDb3dPolylineVertexAccess vertex(*it, resident, KtDb::kForRead);
        if (vertex.status() != Tavo::eOk)
            return vertex.status();
        if (!vertex.get())
            continue;
        // An open fit starts at its first control vertex, because the clamped curve begins there.
        // A closed fit does not pass through its control points in general, so the walk goes on to
        // a fit vertex.
        if (!fromFit || vertex.imp()->vertexType() == KtDb::kFitVertex3d) {
            point = vertex.imp()->rawPosition();
            return Tavo::eOk;
        }
    }
    return Tavo::eDegenerateGeometry;
}

Tavo::ErrorStatus KtDb3dPolylineImp::getEndPoint(KtGePoint3d &point) const
{
    assertReadEnabled();
    // The closing segment ends where the curve began, so both ends share one point.
    if (isClosed())
        return getStartPoint(point);
    std::vector<KtGePoint3d> points;
    const Tavo::ErrorStatus es = drawnPoints(points);
    if (es != Tavo::eOk)
        return es;
    if (points.empty())
        return Tavo::eDegenerateGeometry;
    point = points.back();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb3dPolylineImp::getPointAtParam(double param, KtGePoint3d &point) const
{
    assertReadEnabled();
    // Written as a negated comparison so that NaN is refused too. Values down to -1e-10 pass as
    // rounding noise and are set to 0 below.
    if (!(param >= -1e-10))
        return Tavo::eInvalidInput;
    std::vector<KtGePoint3d> points;
    const Tavo::ErrorStatus es = drawnPoints(points);
    if (es != Tavo::eOk)
        return es;
    if (param < 0.0)
        param = 0.0;
    // Stops very large parameters before the conversion to an index, which is undefined for values
    // that do not fit.
    if (param >= static_cast<double>(points.size()) + 1.0)
        return Tavo::eInvalidInput;
    // The whole part picks the segment and the fraction the place on it.
    const std::size_t k = static_cast<std::size_t>(param);
    const double f = param - static_cast<double>(k);
    // The end parameter of a closed polyline is back at its first drawn vertex.
    if (k == points.size() && isClosed() && f <= 1e-10) {
        point = points.front();
        return Tavo::eOk;
    }
    if (k >= points.size())
        return Tavo::eInvalidInput;
    // A whole parameter returns the stored vertex itself, without arithmetic. It also lets an open
    // polyline answer at its last vertex, which has no following point.
    if (f <= 0.0) {
        point = points[k];
        return Tavo::eOk;
    }
    std::size_t next = k + 1;
    // Past the last vertex an open polyline has no segment, while a closed one runs back to vertex
    // 0.
    if (next == points.size()) {
        if (!isClosed())
            return Tavo::eInvalidInput;
        next = 0;
    }
    // Linear between the two ends: parameter 2.25 gives points[2] plus a quarter of the way to
    // points[3].
    point = points[k] + f * (points[next] - points[k]);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb3dPolylineImp::getParamAtPoint(const KtGePoint3d &point, double &param) const
{
    assertReadEnabled();
    std::vector<KtGePoint3d> points;
    const Tavo::ErrorStatus es = drawnPoints(points);
    if (es != Tavo::eOk)
        return es;
    const std::size_t m = points.size();
    // A closed polyline of one point has no chord to project on, so the point either coincides
    // with it or misses.
    if (m == 1 && isClosed()) {
        if ((point - points[0]).isZeroLength(KtGeContext::gTol)) {
            param = 0.0;
            return Tavo::eOk;
        }
        return Tavo::eInvalidInput;
    }
    if (m < 2)
        return Tavo::eInvalidInput;
    const std::size_t segments = isClosed() ? m : m - 1;
    bool found = false;
    double best = 0.0;
    for (std::size_t k = 0; k < segments; ++k) {
        const KtGePoint3d &a = points[k];
        // The remainder wraps the closing segment back to vertex 0; on an open polyline k + 1
        // stays below m.
        const KtGePoint3d &b = points[(k + 1) % m];
        const double base = static_cast<double>(k);
        // A point at the start of a segment gives the whole number k rather than a projected value
        // close to it. The last vertex of an open polyline is the end of its last segment and is
        // found below with u = 1.
        if ((point - a).isZeroLength(KtGeContext::gTol)) {
            param = base;
            return Tavo::eOk;
        }
        const KtGeVector3d chord = b - a;
        // Coincident neighbours would make the division below one by zero.
        if (chord.isZeroLength(KtGeContext::gTol))
            continue;
        // Projects the point on the segment. With a = (0,0,0), b = (4,0,0) and the point (1,0,0)
        // the value is 4 / 16 = 0.25. The clamp then keeps the foot between the two ends.
        double u = (point - a).dotProduct(chord) / chord.dotProduct(chord);
        u = u < 0.0 ? 0.0 : (u > 1.0 ? 1.0 : u);
        const KtGePoint3d q = a + u * chord;
        if (q.isEqualTo(point, KtGeContext::gTol)) {
            param = base + u;
            return Tavo::eOk;
        }
        // The point is off this segment. The nearest foot so far is remembered, so after a miss on
        // all segments param holds the closest parameter although the status is eInvalidInput.
        const double distance = q.distanceTo(point);
        if (!found || distance < best) {
            found = true;
            best = distance;
            param = base + u;
        }
    }
    return Tavo::eInvalidInput;
}

Tavo::ErrorStatus KtDb3dPolylineImp::getDistAtParam(double param, double &dist) const
{
    assertReadEnabled();
    if (param < 0.0)
        return Tavo::eInvalidInput;
    std::vector<KtGePoint3d> points;
    const Tavo::ErrorStatus es = poly3dSegmentEnds(*this, points);
    if (es != Tavo::eOk)
        return es;
    dist = 0.0;
    double remaining = param;
    // Whole segments are added until at most one unit of parameter is left. With lengths 3, 4 and
    // 5, parameter 2.5 gives 3 + 4 + 0.5 * 5 = 9.5.
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const double length = points[k].distanceTo(points[k + 1]);
        if (remaining <= 1.0) {
            dist += remaining * length;
            return Tavo::eOk;
        }
        dist += length;
        remaining -= 1.0;
    }
    // Reached when the segments run out. A remainder within 1e-10 is rounding and counts as the
    // end; anything more lies beyond it. A single open point has no segment, so it accepts
    // parameter 0 with distance 0.
    return remaining <= 1e-10 ? Tavo::eOk : Tavo::eInvalidInput;
}

// The inverse of getDistAtParam. With lengths 3, 4 and 5, distance 9.5 uses up two segments and
// leaves 2.5, which is half of the third, so the parameter is 2.5.
Tavo::ErrorStatus KtDb3dPolylineImp::getParamAtDist(double dist, double &param) const
{
    assertReadEnabled();
    if (dist < 0.0)
        return Tavo::eInvalidInput;
    std::vector<KtGePoint3d> points;
    const Tavo::ErrorStatus es = poly3dSegmentEnds(*this, points);
    if (es != Tavo::eOk)
        return es;
    param = 0.0;
    double remaining = dist;
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const double length = points[k].distanceTo(points[k + 1]);
        // A zero-length segment covers no distance: it is passed over whatever is left.
        if (length > 0.0 && length >= remaining) {
            param += remaining / length;
            return Tavo::eOk;
        }
        param += 1.0;
        remaining -= length;
    }
    // Subtracting the lengths one by one can leave a tiny remainder at the very end of the curve,
    // and that still counts as the end.
    return remaining <= 1e-10 ? Tavo::eOk : Tavo::eInvalidInput;
}

Tavo::ErrorStatus KtDb3dPolylineImp::getFirstDeriv(double param, KtGeVector3d &deriv) const
{
    assertReadEnabled();
    // The negated form refuses NaN along with negative values; there is no tolerance below zero
    // here.
    if (!(param >= 0.0))
        return Tavo::eInvalidInput;
    std::vector<KtGePoint3d> points;
    const Tavo::ErrorStatus es = drawnPoints(points);
    if (es != Tavo::eOk)
        return es;
    if (points.empty())
        return Tavo::eDegenerateGeometry;
    const std::size_t m = points.size();
    // With one point there is no direction, so the derivative is zero. The accepted range matches
    // the parameters of such a polyline: 0 to 1 when closed, just 0 when open.
    if (m == 1) {
        if (param > (isClosed() ? 1.0 : 0.0) + 1e-10)
            return Tavo::eInvalidInput;
        deriv = KtGeVector3d(0.0, 0.0, 0.0);
        return Tavo::eOk;
    }
    if (isClosed())
        points.push_back(points.front());
    const std::size_t segments = points.size() - 1;
    if (param > static_cast<double>(segments) + 1e-10)
        return Tavo::eInvalidInput;
    std::size_t k = static_cast<std::size_t>(param);
    if (k > segments)
        k = segments;
    // At the end parameter: a closed polyline takes its first segment, an open one its last.
    if (k == segments)
        k = isClosed() ? 0 : segments - 1;
    // The derivative is the whole chord, not a unit vector, because one unit of parameter covers
    // one segment. At an inner vertex it is the segment that leaves it, and it is zero where two
    // neighbours coincide.
    deriv = points[k + 1] - points[k];
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb3dPolylineImp::getSecondDeriv(double, KtGeVector3d &deriv) const
{
    // Each segment is linear in the parameter, so the second derivative is zero. The parameter is
    // not looked at.
    deriv = KtGeVector3d(0.0, 0.0, 0.0);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb3dPolylineImp::getClosestPointTo(const KtGePoint3d &given,
                                                       KtGePoint3d &closest, bool extend) const
{
    assertReadEnabled();
    // The null direction asks for the nearest point in space; the overload below passes a
    // direction instead. The extend flag stands for both ends together or neither.
    return AUXI_DB_FUN::getClosestPointTo_CompositCrv(
            KtDbCurve::cast(facade()), given, nullptr, closest,
            extend ? AUXI_DB_FUN::kExtendAtBothEnds : AUXI_DB_FUN::kExtendNowhere, true);
}

Tavo::ErrorStatus KtDb3dPolylineImp::getClosestPointTo(const KtGePoint3d &given,
                                                       const KtGeVector3d &direction,
                                                       KtGePoint3d &closest, bool extend) const
{
    assertReadEnabled();
    return AUXI_DB_FUN::getClosestPointTo_CompositCrv(
            KtDbCurve::cast(facade()), given, &direction, closest,
            extend ? AUXI_DB_FUN::kExtendAtBothEnds : AUXI_DB_FUN::kExtendNowhere, true);
}

Tavo::ErrorStatus KtDb3dPolylineImp::getArea(double &area) const
{
    assertReadEnabled();
    // An open polyline encloses nothing, so it is refused before any vertex is opened.
    if (!isClosed())
        return Tavo::eInvalidInput;
    std::vector<KtGePoint3d> points;
    const Tavo::ErrorStatus es = drawnPoints(points);
    if (es != Tavo::eOk)
        return es;
    KtArray<KtGePoint3d> array;
    for (const KtGePoint3d &p : points)
        array.append(p);
    // Fewer than three drawn points cannot enclose an area. The count is that of drawn points, so
    // the control vertices of a fit do not help to reach it.
    if (array.length() < 3)
        return Tavo::eNotApplicable;
    const KtGePolyline3d polyline(array);
    KtGeInterval range(1e-12);
    polyline.getInterval(range);
    double value = 0.0;
    // The area is computed into a local value, so the caller's variable keeps its content when the
    // geometry library finds none.
    if (!polyline.area(range.lowerBound(), range.upperBound(), value, KtGeContext::gTol))
        return Tavo::eNotApplicable;
    area = value;
    return Tavo::eOk;
}

// Hands the polyline as a composite curve to the shared intersection helper, which gets the points
// array. The null argument takes the place of the projection plane that the other overload
// supplies. Both extend values are cast unchecked, so they must be valid ExtendType values. The
// entity in the first parameter and the last marker are not used.
Tavo::ErrorStatus KtDb3dPolylineImp::intersectWith(const KtDbEntity *, const KtDbEntity *other,
                                                   KtDb::Intersect intType, int thisExtend,
                                                   int otherExtend, KtArray<KtGePoint3d> &points,
                                                   std::intptr_t thisGsMarker, std::intptr_t) const
{
    (void)AUXI_DB_FUN::CompositCrv_intersetWith_Ent(
            KtDbCurve::cast(facade()), other, intType,
            static_cast<AUXI_DB_FUN::ExtendType>(thisExtend),
            static_cast<AUXI_DB_FUN::ExtendType>(otherExtend), nullptr, points, 0,
            static_cast<int>(thisGsMarker), true, true);
    return Tavo::eOk;
}

// As above, with the projection plane handed on to the helper. The trailing flag has no name and
// no effect.
Tavo::ErrorStatus KtDb3dPolylineImp::intersectWith(const KtDbEntity *, const KtDbEntity *other,
                                                   KtDb::Intersect intType, int thisExtend,
                                                   int otherExtend, const KtGePlane &projPlane,
                                                   KtArray<KtGePoint3d> &points,
                                                   std::intptr_t thisGsMarker, std::intptr_t,
                                                   bool) const
{
    (void)AUXI_DB_FUN::CompositCrv_intersetWith_Ent(
            KtDbCurve::cast(facade()), other, intType,
            static_cast<AUXI_DB_FUN::ExtendType>(thisExtend),
            static_cast<AUXI_DB_FUN::ExtendType>(otherExtend), &projPlane, points, 0,
            static_cast<int>(thisGsMarker), true, true);
    return Tavo::eOk;
}
