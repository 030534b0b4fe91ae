// The 2D polyline's curve protocol: parameters, points, distances, derivatives, closest points,
// projection, offsets and its spline, worked out over the drawn vertices of the chain.

#include "KtDb2dPolyline.h"
#include "KtDb2dPolylineCurvePE.h"
#include "KtDb2dPolylineCurves.h"
#include "KtDb2dPolylineImp.h"
#include "KtDb2dVertex.h"
#include "KtDb2dVertexAccess.h"
#include "KtDb2dVertexImp.h"
#include "KtDbAuxiFun.h"
#include "KtDbCurvePE.h"
#include "KtDbDatabase.h"
#include "KtDbObjectIterator.h"
#include "KtDbSpline.h"
#include "KtDbSystemInternals.h"
#include "KtGeContext.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGeTol.h"
#include "KtGeVector2d.h"
#include "KtRxClass.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

/// Bulges at most this far from 0 make straight segments.
constexpr double kPl2dQueryBulgeTol = 1e-10;
/// How close a parameter or distance must come to a bound to reach it.
constexpr double kPl2dQueryParamTol = 1e-10;

/// What the queries read of one drawn vertex: its point in the polyline's plane (z the
/// elevation, or its own z when the polyline keeps them) and its segment data.
struct Pl2dQueryNode
{
    // In the polyline's own plane system, not in world coordinates: planeToWorld has to be applied
    // before the point is handed to a caller.
    KtGePoint3d plane;
    KtGePoint3d stored; ///< the stored position, with the vertex's own z
    // Shapes the segment that leaves this vertex. On an open polyline the last vertex's bulge is
    // therefore not used.
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
    KtDb::Vertex2dType type = KtDb::kSimpleVertex2d;
};

const KtDb2dVertexImp *pl2dQueryVertexImp(const KtDb2dVertex *vertex)
{
    return static_cast<const KtDb2dVertexImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDb2dVertex *>(vertex)));
}

/// What the queries read of vertex, a vertex of the polyline imp.
Pl2dQueryNode pl2dQueryNodeOf(const KtDb2dPolylineImp &imp, const KtDb2dVertex *vertex)
{
    const KtDb2dVertexImp *vimp = pl2dQueryVertexImp(vertex);
    const bool ownZ = (imp.polylineFlags() & KtDb2dPolylineImp::kOwnZ) != 0;
    Pl2dQueryNode node;
    node.type = vimp->vertexType();
    const KtGePoint3d &p = vimp->rawPosition();
    // Lengths, arcs and points all work from this one value, so the choice between elevation and
    // own z is made here for every query that goes through nodes.
    node.plane.set(p.x, p.y, ownZ ? p.z : imp.elevation());
    node.stored = p;
    node.bulge = vimp->bulge();
    node.startWidth = vimp->startWidth();
    node.endWidth = vimp->endWidth();
    return node;
}

/// The vertices of the chain in order, erased ones skipped; with drawnOnly the spline control
/// vertices of a spline-fit polyline are left out. A vertex of a resident polyline that does not
/// open answers that open's status.
Tavo::ErrorStatus pl2dQueryCollectNodes(const KtDb2dPolylineImp &imp, bool drawnOnly,
                                        std::vector<Pl2dQueryNode> &nodes)
{
    // Emptied before the visit, so a vector used twice does not mix two chains. After a failed
    // open it may hold the vertices visited before the failure.
    nodes.clear();
    const bool splineFit = (imp.polylineFlags() & KtDb2dPolylineImp::kSplineFit) != 0;
    return ktdb2dVisitVertices(imp, [&](const KtDb2dVertex *vertex, KtDbObjectId) {
        const Pl2dQueryNode node = pl2dQueryNodeOf(imp, vertex);
        // Control vertices are dropped only while the spline-fit flag is set. Without it a vertex
        // of that type counts as an ordinary one.
        if (drawnOnly && splineFit && node.type == KtDb::kSplineCtlVertex2d)
            return;
        nodes.push_back(node);
    });
}

/// An arc segment in the polyline's plane: its centre and signed included angle.
struct Pl2dQueryArc
{
    KtGePoint2d centre;
    // Positive once pl2dQueryArcOf has answered true; the direction of the arc is carried by the
    // sign of sweep alone.
    double radius = 0.0;
    double sweep = 0.0; ///< positive counter-clockwise
};

/// The arc from a to b with bulge; false for a straight segment (bulge within 1e-10 of 0 or a
/// chord of no length).
bool pl2dQueryArcOf(const KtGePoint3d &a, const KtGePoint3d &b, double bulge, Pl2dQueryArc &arc)
{
    // Leaving here for tiny bulges also keeps the divisions by the bulge below away from zero.
    if (std::fabs(bulge) <= kPl2dQueryBulgeTol)
        return false;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double chord = std::hypot(dx, dy);
    // Coinciding end points give no chord direction, so no centre can be placed. The callers then
    // treat the segment as straight.
    if (chord <= 0.0)
        return false;
    // The centre lies off the chord's middle, to its left, by half the chord times
    // cot(sweep / 2) = (1 - b^2) / (2 b); negative values put it on the right.
    const double offset = (1.0 - bulge * bulge) / (4.0 * bulge);
    // Take a = (0, 0), b = (2, 0) and bulge 0.5. The offset is 0.75 / 2 = 0.375, the centre (1,
    // 0.75) and the radius 2 * 1.25 / 2 = 1.25, which is the distance from the centre to either
    // end. With bulge 1 the offset is 0 and the centre is the chord's middle.
    arc.centre.set((a.x + b.x) * 0.5 - dy * offset, (a.y + b.y) * 0.5 + dx * offset);
    arc.radius = chord * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
    // The bulge is the tangent of a quarter of the included angle, so bulge 1 gives a half circle.
    // The arctangent stays below a quarter turn, so one segment never reaches a full circle.
    arc.sweep = 4.0 * std::atan(bulge);
    return true;
}

/// The point of arc that starts at a, at the fraction of its sweep (x and y; z stays a's).
KtGePoint3d pl2dQueryArcPoint(const Pl2dQueryArc &arc, const KtGePoint3d &a, double fraction)
{
    // Turns the radius at the start point about the centre, so fraction 0 gives a and fraction 1
    // the other end. For the half circle from (0, 0) to (2, 0) with bulge 1, fraction 0.5 turns
    // (-1, 0) by a quarter to (0, -1) and answers (1, -1).
    const double angle = arc.sweep * fraction;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double rx = a.x - arc.centre.x;
    const double ry = a.y - arc.centre.y;
    return KtGePoint3d(arc.centre.x + rx * c - ry * s, arc.centre.y + rx * s + ry * c, a.z);
}

double pl2dQuerySegmentLength(const Pl2dQueryNode &a, const Pl2dQueryNode &b)
{
    Pl2dQueryArc arc;
    if (pl2dQueryArcOf(a.plane, b.plane, a.bulge, arc))
        return arc.radius * std::fabs(arc.sweep);
    // The length is measured in the plane: different z values at the two ends add nothing to it,
    // for straight segments as for arcs.
    return KtGePoint2d(a.plane.x, a.plane.y).distanceTo(KtGePoint2d(b.plane.x, b.plane.y));
}

/// The plane point at fraction of the segment a → b.
KtGePoint3d pl2dQuerySegmentPoint(const Pl2dQueryNode &a, const Pl2dQueryNode &b, double fraction)
{
    Pl2dQueryArc arc;
    if (pl2dQueryArcOf(a.plane, b.plane, a.bulge, arc))
        return pl2dQueryArcPoint(arc, a.plane, fraction);
    // A straight segment runs evenly from one end's z to the other's, while an arc point keeps the
    // z of its start.
    return a.plane + (b.plane - a.plane) * fraction;
}

std::size_t pl2dQuerySegmentCount(std::size_t nodes, bool closed)
{
    // A single vertex on a closed polyline makes one segment that leads back to itself and has no
    // length. In general 4 vertices make 4 segments when closed and 3 when open.
    if (nodes < 2)
        return closed && nodes == 1 ? 1 : 0;
    return closed ? nodes : nodes - 1;
}

/// The extension attached to the 2D polyline class for offsets and extending, or null.
const KtDbCurvePE *pl2dQueryCurveExtension(const KtDbObject *polyline)
{
    // The extension is looked up under the 2D polyline's own protocol class but handed out as the
    // general KtDbCurvePE, which is all the callers need.
    KtRxObject *extension = polyline ? polyline->queryX(KtDb2dPolylineCurvePE::desc()) : nullptr;
    if (!ktrxIsKindOf(extension, KtDb2dPolylineCurvePE::desc()))
        return nullptr;
    return KtDbCurvePE::cast(extension);
}

} // namespace

// Parameters and end points.

Tavo::ErrorStatus KtDb2dPolylineImp::getEndParam(double &param) const
{
    assertReadEnabled();
    std::vector<Pl2dQueryNode> nodes;
    const Tavo::ErrorStatus es = pl2dQueryCollectNodes(*this, true, nodes);
    if (es != Tavo::eOk)
        return es;
    const bool closed = isClosed();
    if (nodes.empty() || (nodes.size() == 1 && !closed))
        return Tavo::eDegenerateGeometry;
    // The end parameter is the number of segments: a square of 4 vertices ends at 4 when closed
    // and at 3 when open. A closed polyline with one vertex ends at 1.
    param = static_cast<double>(closed ? nodes.size() : nodes.size() - 1);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getStartPoint(KtGePoint3d &point) const
{
    assertReadEnabled();
    std::vector<Pl2dQueryNode> nodes;
    const Tavo::ErrorStatus es = pl2dQueryCollectNodes(*this, true, nodes);
    if (es != Tavo::eOk)
        return es;
    // One vertex is enough for a start point, even where getEndParam reports a degenerate
    // polyline.
    if (nodes.empty())
        return Tavo::eDegenerateGeometry;
    point = planeToWorld(nodes.front().plane);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getEndPoint(KtGePoint3d &point) const
{
    assertReadEnabled();
    std::vector<Pl2dQueryNode> nodes;
    const Tavo::ErrorStatus es = pl2dQueryCollectNodes(*this, true, nodes);
    if (es != Tavo::eOk)
        return es;
    if (nodes.empty())
        return Tavo::eDegenerateGeometry;
    // A closed polyline ends where it starts, not at its last vertex.
    point = planeToWorld(isClosed() ? nodes.front().plane : nodes.back().plane);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getPointAtParam(double param, KtGePoint3d &point) const
{
    assertReadEnabled();
    if (param < 0.0)
        return Tavo::eInvalidInput;
    std::vector<Pl2dQueryNode> nodes;
    const Tavo::ErrorStatus es = pl2dQueryCollectNodes(*this, true, nodes);
    if (es != Tavo::eOk)
        return es;
    const std::size_t n = nodes.size();
    const bool closed = isClosed();
    // The whole part names the vertex a segment starts from and the rest the position along it:
    // 2.25 is a quarter of the way from vertex 2 to the next.
    const double whole = std::floor(param);
    double fraction = param - whole;
    // Parameter n, the end of a closed polyline, names no drawn vertex either.
    if (n == 0 || !(whole < static_cast<double>(n)))
        return Tavo::eInvalidInput;
    // Here the whole part lies between 0 and n - 1. A parameter that is not a number has also been
    // turned away, since the negated comparison above holds for it, so the conversion is well
    // defined.
    const std::size_t k = static_cast<std::size_t>(whole);
    KtGePoint3d planar = nodes[k].plane;
    // A whole parameter answers the vertex itself and needs no following one, which is why the
    // last vertex of an open polyline is still reachable.
    if (fraction > 0.0) {
        if (k + 1 == n && !closed)
            return Tavo::eInvalidInput;
        // The remainder leads from the last vertex back to the first on a closed polyline.
        planar = pl2dQuerySegmentPoint(nodes[k], nodes[(k + 1) % n], fraction);
    }
    point = planeToWorld(planar);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getPointAtParam(double param, KtGePoint3d &point,
                                                     const KtArray<KtDb2dVertex *> &vertices) const
{
    assertReadEnabled();
    // The caller's array may contain null elements and spline control vertices. Both are passed
    // over when a segment is formed, and control vertices are recognised here by their type alone,
    // whatever the polyline's flags say.
    const auto drawn = [&vertices](int i) {
        return vertices[i]
               && pl2dQueryVertexImp(vertices[i])->vertexType() != KtDb::kSplineCtlVertex2d;
    };
    // Parameters count the elements of this array, undrawn ones included. With a drawn vertex, a
    // control vertex and another drawn vertex, 0.5 lies midway between the first and the third, 1
    // is refused and 2 is the third.
    const int n = vertices.length();
    if (!(param >= 0.0) || param >= static_cast<double>(n))
        return Tavo::eInvalidInput;
    const int k = static_cast<int>(std::floor(param));
    const double fraction = param - k;
    if (!drawn(k))
        return Tavo::eInvalidInput;
    KtGePoint3d planar = pl2dQueryNodeOf(*this, vertices[k]).plane;
    if (fraction > 0.0) {
        // The segment ends at the next drawn element, the first one again on a closed polyline.
        int next = -1;
        for (int j = k + 1; j < n && next < 0; ++j)
            if (drawn(j))
                next = j;
        for (int j = 0; j < k && next < 0 && isClosed(); ++j)
            if (drawn(j))
                next = j;
        // No other drawn element was found, so on a closed polyline the segment leads from this
        // vertex back to itself.
        if (next < 0 && isClosed())
            next = k;
        if (next < 0)
            return Tavo::eInvalidInput;
        planar = pl2dQuerySegmentPoint(pl2dQueryNodeOf(*this, vertices[k]),
                                       pl2dQueryNodeOf(*this, vertices[next]), fraction);
    }
    point = planeToWorld(planar);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getParamAtPoint(const KtGePoint3d &point, double &param) const
{
    assertReadEnabled();
    std::vector<Pl2dQueryNode> nodes;
    const Tavo::ErrorStatus es = pl2dQueryCollectNodes(*this, true, nodes);
    if (es != Tavo::eOk)
        return es;
    const std::size_t n = nodes.size();
    if (n == 0)
        return Tavo::eInvalidInput;
    const KtGeTol &tol = KtGeContext::gTol;
    KtGePoint3d mapped = point;
    // Arc segments are examined in the plane system, where the polyline is seen flat; straight
    // ones are compared in world coordinates with the original point.
    mapped.transformBy(KtGeMatrix3d::worldToPlane(getNormalVector()));

    // Tested before the loop so that the common point of a closed polyline answers 0 and not the
    // end parameter.
    if (planeToWorld(nodes[0].plane).isEqualTo(point, tol)) {
        param = 0.0;
        return Tavo::eOk;
    }
    // Remembers the nearest position met so far, which is used only when no segment contains the
    // point.
    bool haveBest = false;
    double bestDist = 0.0;
    double bestParam = 0.0;
    auto offer = [&](double candidateParam, double dist) {
        // The strict comparison keeps the earlier candidate when two are equally near.
        if (!haveBest || dist < bestDist) {
            haveBest = true;
            bestDist = dist;
            bestParam = candidateParam;
        }
    };
    const std::size_t segments = pl2dQuerySegmentCount(n, isClosed());
    for (std::size_t i = 0; i < segments; ++i) {
        const Pl2dQueryNode &a = nodes[i];
        const Pl2dQueryNode &b = nodes[(i + 1) % n];
        const KtGePoint3d worldA = planeToWorld(a.plane);
        const KtGePoint3d worldB = planeToWorld(b.plane);
        // The segment's end is tested before its interior, so a point on a vertex gets the exact
        // whole number and not one blurred by the division further down.
        if (worldB.isEqualTo(point, tol)) {
            param = static_cast<double>(i + 1);
            return Tavo::eOk;
        }
        // A segment whose ends coincide has no direction and would make the straight case divide
        // by zero. Its end point has already been tested.
        if (worldA.isEqualTo(worldB, tol))
            continue;
        Pl2dQueryArc arc;
        if (pl2dQueryArcOf(a.plane, b.plane, a.bulge, arc)) {
            const KtGeVector2d fromCentre(a.plane.x - arc.centre.x, a.plane.y - arc.centre.y);
            const KtGeVector2d toPoint(mapped.x - arc.centre.x, mapped.y - arc.centre.y);
            // The angle swept from the start point to the point, in the arc's direction.
            double swept = std::atan2(fromCentre.x * toPoint.y - fromCentre.y * toPoint.x,
                                      fromCentre.x * toPoint.x + fromCentre.y * toPoint.y);
            // Swept angles are counted along the direction of travel. On a clockwise quarter arc,
            // a point 45 degrees along gives -pi/4, is turned to +pi/4 and ends as fraction 0.5.
            if (arc.sweep < 0.0)
                swept = -swept;
            // atan2 answers between -pi and pi. Adding a full turn to negative angles lets arcs
            // longer than a half circle be covered.
            if (swept < 0.0)
                swept += 2.0 * M_PI;
            const double span = std::fabs(arc.sweep);
            // Within the sweep the nearest arc point lies on the ray from the centre, so the
            // distance splits into a radial part and a height part. Each must be within tolerance
            // for a hit; otherwise their combination is the distance offered.
            if (swept <= span) {
                const double offArc = std::fabs(toPoint.length() - arc.radius);
                const double offPlane = std::fabs(mapped.z - a.plane.z);
                const double fraction = swept / span;
                if (offArc <= tol.pointTol() && offPlane <= tol.pointTol()) {
                    param = static_cast<double>(i) + fraction;
                    return Tavo::eOk;
                }
                offer(static_cast<double>(i) + fraction, std::hypot(offArc, offPlane));
            } else {
                // Outside the sweep the nearest point of the arc is taken to be one of its ends.
                // The end point is given the start's z, because the arc keeps that height
                // throughout.
                const double toStart = mapped.distanceTo(a.plane);
                const double toEnd =
                        mapped.distanceTo(KtGePoint3d(b.plane.x, b.plane.y, a.plane.z));
                if (toStart <= toEnd)
                    offer(static_cast<double>(i), toStart);
                else
                    offer(static_cast<double>(i + 1), toEnd);
            }
            continue;
        }
        const KtGeVector3d along = worldB - worldA;
        // The point's projection on the line, held between the two ends. For the segment (0, 0) to
        // (10, 0) and the point (4, 3), u is 0.4 and the foot (4, 0) lies 3 away, so i + 0.4 is
        // offered with distance 3.
        double u = (point - worldA).dotProduct(along) / along.lengthSqrd();
        u = std::min(1.0, std::max(0.0, u));
        const KtGePoint3d foot = worldA + along * u;
        if (foot.isEqualTo(point, tol)) {
            param = static_cast<double>(i) + u;
            return Tavo::eOk;
        }
        offer(static_cast<double>(i) + u, foot.distanceTo(point));
    }
    // The failure still carries a value: param is the nearest position found, or 0 when no segment
    // offered one. Callers must go by the status to know whether the point is on the curve.
    param = bestParam;
    return Tavo::eInvalidInput;
}

// Distances.

Tavo::ErrorStatus KtDb2dPolylineImp::getDistAtParam(double param, double &dist) const
{
    assertReadEnabled();
    if (param < 0.0)
        return Tavo::eInvalidInput;
    std::vector<Pl2dQueryNode> nodes;
    const Tavo::ErrorStatus es = pl2dQueryCollectNodes(*this, true, nodes);
    if (es != Tavo::eOk)
        return es;
    const std::size_t n = nodes.size();
    if (n == 0)
        return Tavo::eDegenerateGeometry;
    // Whole segments are taken off one at a time and the last part is scaled. With segment lengths
    // 3 and 4, parameter 1.5 adds the full 3, leaves 0.5 and answers 3 + 2 = 5.
    double remaining = param;
    double total = 0.0;
    const std::size_t segments = pl2dQuerySegmentCount(n, isClosed());
    for (std::size_t i = 0; i < segments; ++i) {
        const double length = pl2dQuerySegmentLength(nodes[i], nodes[(i + 1) % n]);
        if (remaining <= 1.0) {
            dist = total + remaining * length;
            return Tavo::eOk;
        }
        total += length;
        remaining -= 1.0;
    }
    // Reached when the parameter outlasts the segments. A leftover within 1e-10 is rounding and
    // counts as the end. An open polyline with one vertex has no segments, so there only parameter
    // 0 passes, with distance 0.
    if (std::fabs(remaining) > kPl2dQueryParamTol)
        return Tavo::eInvalidInput;
    dist = total;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getParamAtDist(double dist, double &param) const
{
    assertReadEnabled();
    if (dist < 0.0)
        return Tavo::eInvalidInput;
    std::vector<Pl2dQueryNode> nodes;
    const Tavo::ErrorStatus es = pl2dQueryCollectNodes(*this, true, nodes);
    if (es != Tavo::eOk)
        return es;
    const std::size_t n = nodes.size();
    if (n == 0)
        return Tavo::eDegenerateGeometry;
    // The inverse of getDistAtParam. With lengths 3 and 4, distance 5 uses up the first segment,
    // leaves 2 and answers 1 + 2 / 4 = 1.5.
    double remaining = dist;
    double t = 0.0;
    const std::size_t segments = pl2dQuerySegmentCount(n, isClosed());
    for (std::size_t i = 0; i < segments; ++i) {
        const double length = pl2dQuerySegmentLength(nodes[i], nodes[(i + 1) % n]);
        // A distance that falls exactly on a vertex ends the segment before it, which gives the
        // same whole parameter as starting the next one.
        if (remaining <= length) {
            // A segment of no length is passed at its start.
            param = t + (length > 0.0 ? remaining / length : 0.0);
            return Tavo::eOk;
        }
        t += 1.0;
        remaining -= length;
    }
    // Repeated subtraction can leave a tiny rest at the full length; up to 1e-10 of it is accepted
    // as the end parameter.
    if (std::fabs(remaining) > kPl2dQueryParamTol)
        return Tavo::eInvalidInput;
    param = t;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getDistAtPoint(const KtGePoint3d &point, double &dist) const
{
    // The general curve version does the work. Keeping this override also keeps the point and
    // distance forms together in one class.
    return KtDbCurveImp::getDistAtPoint(point, dist);
}

Tavo::ErrorStatus KtDb2dPolylineImp::getPointAtDist(double dist, KtGePoint3d &point) const
{
    return KtDbCurveImp::getPointAtDist(dist, point);
}

// Derivatives.

namespace {

/// The segment of parameter param and the fraction along it: the last segment with fraction 1
/// at the very end. eInvalidInput for negative parameters, an empty chain, a single vertex or
/// a parameter past the end.
Tavo::ErrorStatus pl2dQueryDerivSegment(const std::vector<Pl2dQueryNode> &nodes, bool closed,
                                        double param, std::size_t &segment, double &fraction)
{
    if (param < 0.0 || nodes.empty())
        return Tavo::eInvalidInput;
    const std::size_t segments = pl2dQuerySegmentCount(nodes.size(), closed);
    if (segments == 0)
        return Tavo::eInvalidInput;
    const double whole = std::floor(param);
    fraction = param - whole;
    // The end parameter has no segment of its own, so it is moved back to the end of the last one.
    // With 3 segments, 3.0 becomes segment 2 with fraction 1, while 3.5 and 4.0 are refused.
    if (whole >= static_cast<double>(segments)) {
        if (whole > static_cast<double>(segments) || fraction > kPl2dQueryParamTol)
            return Tavo::eInvalidInput;
        segment = segments - 1;
        fraction = 1.0;
        return Tavo::eOk;
    }
    segment = static_cast<std::size_t>(whole);
    return Tavo::eOk;
}

} // namespace

Tavo::ErrorStatus KtDb2dPolylineImp::getFirstDeriv(double param, KtGeVector3d &deriv) const
{
    assertReadEnabled();
    std::vector<Pl2dQueryNode> nodes;
    Tavo::ErrorStatus es = pl2dQueryCollectNodes(*this, true, nodes);
    if (es != Tavo::eOk)
        return es;
    // At a vertex between two segments the fraction is 0 of the later segment, so the derivative
    // there describes the way out of the vertex, not the way in.
    std::size_t segment = 0;
    double fraction = 0.0;
    es = pl2dQueryDerivSegment(nodes, isClosed(), param, segment, fraction);
    if (es != Tavo::eOk)
        return es;
    const Pl2dQueryNode &a = nodes[segment];
    const Pl2dQueryNode &b = nodes[(segment + 1) % nodes.size()];
    KtGeVector3d local;
    Pl2dQueryArc arc;
    if (pl2dQueryArcOf(a.plane, b.plane, a.bulge, arc)) {
        const KtGePoint3d on = pl2dQueryArcPoint(arc, a.plane, fraction);
        // The result on an arc is as long as the radius, so it is the derivative by swept angle.
        // On a straight segment it is the full vector between the ends, the derivative by
        // parameter.
        const double rx = on.x - arc.centre.x;
        const double ry = on.y - arc.centre.y;
        // The radius turned a quarter towards the direction of travel.
        local = arc.sweep < 0.0 ? KtGeVector3d(ry, -rx, 0.0) : KtGeVector3d(-ry, rx, 0.0);
    } else {
        // With vertices that keep their own z, the difference in height is part of this vector.
        local = b.plane - a.plane;
    }
    // The vector is in plane coordinates up to here. For the default normal these are world
    // coordinates already and the turn is left out.
    if (!NormalVectorEqualToDefVal(getNormalVector()))
        local.transformBy(KtGeMatrix3d::planeToWorld(getNormalVector()));
    deriv = local;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getFirstDeriv(const KtGePoint3d &point,
                                                   KtGeVector3d &deriv) const
{
    return KtDbCurveImp::getFirstDeriv(point, deriv);
}

Tavo::ErrorStatus KtDb2dPolylineImp::getSecondDeriv(double param, KtGeVector3d &deriv) const
{
    assertReadEnabled();
    std::vector<Pl2dQueryNode> nodes;
    Tavo::ErrorStatus es = pl2dQueryCollectNodes(*this, true, nodes);
    if (es != Tavo::eOk)
        return es;
    std::size_t segment = 0;
    double fraction = 0.0;
    es = pl2dQueryDerivSegment(nodes, isClosed(), param, segment, fraction);
    if (es != Tavo::eOk)
        return es;
    const Pl2dQueryNode &a = nodes[segment];
    const Pl2dQueryNode &b = nodes[(segment + 1) % nodes.size()];
    // A straight segment has no curvature, so the zero set here is its answer.
    KtGeVector3d local(0.0, 0.0, 0.0);
    Pl2dQueryArc arc;
    if (pl2dQueryArcOf(a.plane, b.plane, a.bulge, arc)) {
        const KtGePoint3d on = pl2dQueryArcPoint(arc, a.plane, fraction);
        // Points from the curve to the centre with the radius as its length, which fits a first
        // derivative taken by swept angle.
        local.set(arc.centre.x - on.x, arc.centre.y - on.y, 0.0);
        if (!NormalVectorEqualToDefVal(getNormalVector()))
            local.transformBy(KtGeMatrix3d::planeToWorld(getNormalVector()));
    }
    deriv = local;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getSecondDeriv(const KtGePoint3d &point,
                                                    KtGeVector3d &deriv) const
{
    return KtDbCurveImp::getSecondDeriv(point, deriv);
}

// Closest points, projection, offsets and the spline.

Tavo::ErrorStatus KtDb2dPolylineImp::getClosestPointTo(const KtGePoint3d &given,
                                                       KtGePoint3d &closest, bool extend) const
{
    assertReadEnabled();
    // The null stands for the direction: this form looks for the nearest point in space, while the
    // overload below passes the direction to measure along.
    return AUXI_DB_FUN::getClosestPointTo_CompositCrv(
            KtDbCurve::cast(facade()), given, nullptr, closest,
            extend ? AUXI_DB_FUN::kExtendAtBothEnds : AUXI_DB_FUN::kExtendNowhere, true);
}

Tavo::ErrorStatus KtDb2dPolylineImp::getClosestPointTo(const KtGePoint3d &given,
                                                       const KtGeVector3d &direction,
                                                       KtGePoint3d &closest, bool extend) const
{
    assertReadEnabled();
    return AUXI_DB_FUN::getClosestPointTo_CompositCrv(
            KtDbCurve::cast(facade()), given, &direction, closest,
            extend ? AUXI_DB_FUN::kExtendAtBothEnds : AUXI_DB_FUN::kExtendNowhere, true);
}

Tavo::ErrorStatus KtDb2dPolylineImp::getOrthoProjectedCurve(const KtGePlane &plane,
                                                            KtDbCurve *&projected) const
{
    // An orthogonal projection is the general one along the plane's own normal, so the checks and
    // the ownership of the result are those of getProjectedCurve.
    return getProjectedCurve(plane, -plane.normal(), projected);
}

Tavo::ErrorStatus KtDb2dPolylineImp::getProjectedCurve(const KtGePlane &plane,
                                                       const KtGeVector3d &direction,
                                                       KtDbCurve *&projected) const
{
    assertReadEnabled();
    const KtGeVector3d normal = plane.normal();
    // A direction within the plane projects nothing onto it.
    if (direction.isZeroLength() || direction.isPerpendicularTo(normal))
        return Tavo::eInvalidInput;
    std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
    if (!it)
        return Tavo::eNullIterator;
    // Held by a unique_ptr until the very end, so each early return below also disposes of the
    // half-built polyline.
    auto result = std::make_unique<KtDb2dPolyline>();
    // The new polyline lies in the target plane: its vertices are the projected points in the
    // coordinates of that plane's normal, and its elevation the plane's height there.
    const KtGeMatrix3d toNewPlane = KtGeMatrix3d::worldToPlane(normal);
    // Any point of the plane gives the same z here, because the z of this system runs along the
    // plane's normal. A horizontal plane through (3, 4, 7) with normal Z gives elevation 7.
    KtGePoint3d origin = plane.pointOnPlane();
    origin.transformBy(toNewPlane);
    const double newElevation = origin.z;

    const bool resident = !objectId().isNull();
    for (it->start(); !it->done(); it->step()) {
        KtDb2dVertex *source = nullptr;
        // A resident vertex is opened by id and must be closed again below. Outside a database the
        // iterator supplies the entity itself, and there is nothing to close.
        if (resident) {
            const Tavo::ErrorStatus es = openVertex(source, it->objectId(), KtDb::kForRead, false);
            if (es != Tavo::eOk)
                return es;
        } else {
            source = KtDb2dVertex::cast(it->entity());
            if (!source)
                continue;
        }
        const KtDb2dVertexImp *vimp = pl2dQueryVertexImp(source);
        const KtGePoint3d raw = vimp->rawPosition();
        // The source point is placed at the polyline's elevation, moved along the direction onto
        // the plane and then expressed in the new plane's system.
        KtGePoint3d onPlane =
                planeToWorld(KtGePoint3d(raw.x, raw.y, m_elevation)).project(plane, direction);
        onPlane.transformBy(toNewPlane);
        auto *vertex = new KtDb2dVertex(KtGePoint3d(onPlane.x, onPlane.y, newElevation),
                                        vimp->bulge(), vimp->startWidth(), vimp->endWidth());
        // The constructor takes position, bulge and widths only; tangent and flags have to be
        // copied through the implementation object.
        auto *newImp = static_cast<KtDb2dVertexImp *>(KtDbSystemInternals::getImpObject(vertex));
        newImp->setTangent(vimp->tangent());
        newImp->setVertexFlags(vimp->vertexFlags());
        Tavo::ErrorStatus es = vertex->setPropertiesFrom(source);
        // Closed before the status is looked at, so the error path below does not leave the source
        // vertex open.
        if (resident)
            (void)source->close();
        if (es == Tavo::eOk)
            es = result->appendVertex(vertex);
        if (es != Tavo::eOk) {
            // The vertex was not taken into the new polyline, so it still belongs to this function
            // and has to be deleted here.
            delete vertex;
            return es;
        }
    }
    const Tavo::ErrorStatus es = result->setPropertiesFrom(KtDbEntity::cast(facade()));
    if (es != Tavo::eOk)
        return es;
    auto *resultImp =
            static_cast<KtDb2dPolylineImp *>(KtDbSystemInternals::getImpObject(result.get()));
    (void)resultImp->setPolyType(polyType());
    // The general entity properties are already copied; what follows are the polyline's own
    // fields, which need the implementation object.
    resultImp->setDefaultStartWidth(m_defaultStartWidth);
    resultImp->setDefaultEndWidth(m_defaultEndWidth);
    resultImp->setEDThickness(getEDThickness());
    // The normal and elevation must be those used for the vertices above. Any other pair would
    // move the projected points out of the target plane.
    resultImp->setNormalVector(normal);
    resultImp->setElevation(newElevation);
    resultImp->setLinetypeGeneration(isLinetypeGenerationOn());
    if (isClosed())
        resultImp->makeClosed();
    // From here the caller owns the new polyline, which is in no database. On every failure
    // projected keeps its earlier value.
    projected = result.release();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getOffsetCurves(double distance, KtArray<void *> &curves) const
{
    assertReadEnabled();
    // Offsets are computed by an extension attached to the class. Without one the answer is
    // eNotApplicable and curves is left alone.
    const KtDbCurvePE *extension = pl2dQueryCurveExtension(facade());
    if (!extension)
        return Tavo::eNotApplicable;
    return extension->getOffsetCurves(KtDbCurve::cast(facade()), distance, curves);
}

Tavo::ErrorStatus KtDb2dPolylineImp::extend(bool extendStart, const KtGePoint3d &toPoint)
{
    // Write access is checked before the extension is looked for, so an object not open for
    // writing answers that status first.
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    const KtDbCurvePE *extension = pl2dQueryCurveExtension(facade());
    if (!extension)
        return Tavo::eNotApplicable;
    return extension->extend(KtDbCurve::cast(facade()), extendStart, toPoint);
}

Tavo::ErrorStatus KtDb2dPolylineImp::getSpline(KtDbSpline *&spline) const
{
    assertReadEnabled();
    std::vector<Pl2dQueryNode> nodes;
    // Asks for all vertices, unlike the other queries: the control vertices that are left out of
    // the drawing are the very ones needed here.
    const Tavo::ErrorStatus es = pl2dQueryCollectNodes(*this, false, nodes);
    if (es != Tavo::eOk)
        return es;
    if (nodes.empty())
        return Tavo::eInvalidInput;
    const bool splineFit = (polylineFlags() & kSplineFit) != 0;
    KtArray<KtGePoint3d> points;
    for (const Pl2dQueryNode &node : nodes) {
        // A spline fit gives its control vertices and leaves the generated ones out. Any other
        // polyline gives every vertex as a control point.
        if (splineFit && node.type != KtDb::kSplineCtlVertex2d)
            continue;
        // Uses the position with the vertex's own z, not the elevation that the other queries
        // substitute.
        points.append(planeToWorld(node.stored));
    }
    if (points.isEmpty())
        return Tavo::eDegenerateGeometry;
    // The first point is repeated at the end, so 4 control vertices are passed on as 5 points
    // together with the closed flag.
    if (isClosed())
        points.append(points.first());
    // Without a kind of its own, a polyline outside a database is taken as cubic.
    int kind = 6;
    // The polyline's own curve type comes first, then the database's spline setting. Kind 5 is
    // passed on as 2 and every other kind as 3.
    if (splineFit)
        kind = curveType();
    else if (database())
        kind = database()->splinetype();
    KtDbSpline *made = nullptr;
    Tavo::ErrorStatus madeEs =
            createSplineFromCtrlPoints(made, points, isClosed(), kind == 5 ? 2 : 3);
    if (madeEs != Tavo::eOk)
        return madeEs;
    madeEs = made->setPropertiesFrom(KtDbEntity::cast(facade()));
    if (madeEs != Tavo::eOk) {
        // The spline is not handed out yet, so it is deleted here and the caller's pointer is
        // cleared.
        delete made;
        spline = nullptr;
        return madeEs;
    }
    // The caller becomes the owner of the spline.
    spline = made;
    return Tavo::eOk;
}
