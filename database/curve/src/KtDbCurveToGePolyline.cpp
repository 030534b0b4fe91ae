// The polylines as geometry curves.

#include "KtArray.h"
#include "KtDb.h"
#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineImp.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbChainVertexAccess.h"
#include "KtDbCurve.h"
#include "KtDbCurveToGe.h"
#include "KtDbFunctions.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolyline.h"
#include "KtDbSystemInternals.h"
#include "KtDbUtil.h"
#include "KtGeCircArc2d.h"
#include "KtGeCircArc3d.h"
#include "KtGeCompositeCurve3d.h"
#include "KtGeInterval.h"
#include "KtGeKnotVector.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGeNurbCurve3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"

#include <cmath>
#include <memory>

namespace {

/// A bulge within this of 0 is a straight segment.
constexpr double kToGeBulgeTolerance = 1e-10;
/// An arc whose start lies farther than this from the segment's start runs the other way.
constexpr double kToGeArcStartTolerance = 1e-6;

/// The segment of a lightweight polyline from vertex a to vertex b with the given bulge, in
/// world coordinates; null for a straight segment of no length.
KtGeCurve3d *toGeSegment(const KtDbPolyline *polyline, const KtGeMatrix3d &toWorld, unsigned int a,
                         unsigned int b, double bulge)
{
    // These are the world positions of the two vertices. The arc branch reads the same vertices
    // again as 2D points in the plane of the polyline, because the bulge is defined there.
    KtGePoint3d start;
    KtGePoint3d end;
    (void)polyline->getPointAt(a, start);
    (void)polyline->getPointAt(b, end);
    if (std::fabs(bulge) <= kToGeBulgeTolerance) {
        if (start.distanceTo(end) <= kToGeBulgeTolerance)
            return nullptr;
        return new KtGeLineSeg3d(start, end);
    }
    KtGePoint2d from;
    KtGePoint2d to;
    (void)polyline->getPointAt(a, from);
    (void)polyline->getPointAt(b, to);
    KtGeCircArc2d arc2d;
    try {
        // Here the end points and the bulge become a center, a radius and two angles. A bulge of 1
        // between (0, 0) and (2, 0) is a half circle about (1, 0) with radius 1. Should the
        // geometry library throw, the segment is treated as absent.
        arc2d.set(from, to, bulge, false);
    } catch (const wchar_t *) {
        return nullptr;
    }
    const KtGePoint2d c = arc2d.center();
    const KtGeVector2d r = arc2d.refVec();
    // The center has z = 0 because toWorld already adds the elevation. The two vectors below are
    // only turned by the matrix, as a shift does not apply to directions.
    KtGePoint3d centre(c.x, c.y, 0.0);
    centre.transformBy(toWorld);
    KtGeVector3d refVec(r.x, r.y, 0.0);
    refVec.transformBy(toWorld);
    // A clockwise arc gets the opposite normal, since a 3D arc runs counterclockwise about its
    // normal.
    KtGeVector3d normal(0.0, 0.0, arc2d.isClockWise() ? -1.0 : 1.0);
    normal.transformBy(toWorld);
    auto *arc = new KtGeCircArc3d(centre, normal, refVec, arc2d.radius(), arc2d.startAng(),
                                  arc2d.endAng());
    KtGeInterval range;
    KtGePoint3d arcStart;
    KtGePoint3d arcEnd;
    arc->getInterval(range, arcStart, arcEnd);
    // The composite needs each segment to begin where the one before it ended. An arc that came
    // out starting at the far vertex is therefore turned round, judged against the world position
    // of vertex a.
    if (arcStart.distanceTo(start) > kToGeArcStartTolerance)
        arc->reverseParam();
    return arc;
}

/// The composite of the given curves, which it owns.
KtGeCompositeCurve3d *toGeComposite(const KtArray<KtGeCurve3d *> &curves)
{
    // One flag per curve, in the same order as the curves; 1 hands the curve to the composite,
    // which then deletes it. Callers must not delete the segments themselves.
    KtArray<int> owned;
    for (int i = 0; i < curves.length(); ++i)
        owned.append(1);
    return new KtGeCompositeCurve3d(curves, owned);
}

/// The NURBS curve of a polyline's spline frame: its control points, with uniform knots over
/// the frame of a closed polyline and clamped ones over an open one; null below 3 points.
KtGeNurbCurve3d *toGeSplineFrame(KtArray<KtGePoint3d> controls, int degree, bool closed)
{
    // The points come in by value because both branches may add to them. This count is taken
    // before that, and the knot formulas rely on it.
    const int n = controls.length();
    if (n < 3)
        return nullptr;
    KtArray<double> knots;
    if (closed) {
        // Repeating the first control points at the end makes the curve run smoothly through its
        // seam.
        for (int i = 0; i < degree; ++i)
            controls.append(controls[i]);
        // A NURBS curve needs as many knots as control points plus degree plus 1. Four points of
        // degree 3 become 7 controls here and need 4 + 6 + 1 = 11 knots, running from 0 to 10/11.
        const int knotCount = n + 2 * degree + 1;
        for (int i = 0; i < knotCount; ++i)
            knots.append(static_cast<double>(i) / knotCount);
    } else {
        // The first and last knots are repeated degree + 1 times, so the curve starts and ends on
        // its outer control points. Five points of degree 3 have 2 spans and give 0 four times,
        // 0.5 once and 1 four times, which makes 9 knots.
        for (int i = 0; i <= degree; ++i)
            knots.append(0.0);
        const int spans = n - degree;
        for (int j = 1; j < spans; ++j)
            knots.append(static_cast<double>(j) / spans);
        // Reached with 3 points of degree 3, which is one control short for a cubic. Doubling the
        // middle point gives 4 controls to match the 8 knots.
        if (spans <= 0)
            controls.insertAt(2, controls[1]);
        for (int i = 0; i <= degree; ++i)
            knots.append(1.0);
    }
    return new KtGeNurbCurve3d(degree, KtGeKnotVector(knots, 1e-9), controls, false);
}

} // namespace

KtGeCompositeCurve3d *KtDbCurveToGe::compositeCurve3d(const KtDbPolyline *polyline)
{
    if (!polyline)
        return nullptr;
    const unsigned int count = polyline->numVerts();
    if (count < 2)
        return nullptr;
    // The matrix on the right acts first: a point is lifted to the elevation within the plane of
    // the polyline, and then the plane is turned into world space.
    const KtGeMatrix3d toWorld =
            KtGeMatrix3d::planeToWorld(polyline->normal())
            * KtGeMatrix3d::translation(KtGeVector3d(0.0, 0.0, polyline->elevation()));
    KtArray<KtGePoint3d> points;
    for (unsigned int i = 0; i < count; ++i) {
        KtGePoint3d point;
        (void)polyline->getPointAt(i, point);
        points.append(point);
    }

    KtArray<KtGeCurve3d *> curves;
    // The bulge belongs to the vertex at which the segment starts, so the closing segment uses
    // that of the last vertex. Segments for which toGeSegment gives null are passed over.
    auto addSegment = [&](unsigned int a, unsigned int b) {
        double bulge = 0.0;
        (void)polyline->getBulgeAt(a, bulge);
        if (KtGeCurve3d *segment = toGeSegment(polyline, toWorld, a, b, bulge))
            curves.append(segment);
    };
    for (unsigned int i = 0; i + 1 < count; ++i) {
        // Neighbouring vertices at the same place are skipped here, whatever bulge the first one
        // has.
        if (points[i].isEqualTo(points[i + 1]))
            continue;
        addSegment(i, i + 1);
    }
    // If the last vertex already lies on the first, the outline is complete without a closing
    // segment.
    if (polyline->isClosed() && !points[count - 1].isEqualTo(points[0]))
        addSegment(count - 1, 0);
    return toGeComposite(curves);
}

KtGeCompositeCurve3d *KtDbCurveToGe::compositeCurve3d(const KtDb2dPolyline *polyline)
{
    if (!polyline)
        return nullptr;
    // The old-style polyline is converted to a lightweight one, so that bulges and elevation are
    // handled in one place. The scratch object may go at the end of the call, as the composite is
    // built from new segments and keeps no link to it.
    auto scratch = std::make_unique<KtDbPolyline>();
    KtDbCurve *target = scratch.get();
    KtDbCurve *source = const_cast<KtDb2dPolyline *>(polyline);
    if (KtDbUtil::lwPlineFrom2DPline(target, source, true) != Tavo::eOk)
        return nullptr;
    return compositeCurve3d(scratch.get());
}

KtGeCompositeCurve3d *KtDbCurveToGe::compositeCurve3d(const KtDb3dPolyline *polyline)
{
    if (!polyline)
        return nullptr;
    // Straight segments through the drawn points, with the closing one of a closed polyline;
    // segments of length zero are left out.
    KtArray<KtGePoint3d> points;
    const auto *imp = static_cast<const KtDb3dPolylineImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDb3dPolyline *>(polyline)));
    if (imp->getPointsFromVertex(points, false) != Tavo::eOk || points.length() < 2)
        return nullptr;
    // Appending the first point makes the loop below produce the closing segment. If the last
    // vertex already lies on the first, that segment has no length and is skipped there.
    if (polyline->isClosed())
        points.append(points[0]);
    KtArray<KtGeCurve3d *> curves;
    for (int i = 0; i + 1 < points.length(); ++i) {
        if (!points[i].isEqualTo(points[i + 1]))
            curves.append(new KtGeLineSeg3d(points[i], points[i + 1]));
    }
    if (curves.isEmpty())
        return nullptr;
    return toGeComposite(curves);
}

KtGeNurbCurve3d *KtDbCurveToGe::nurbCurve3d(const KtDb2dPolyline *polyline)
{
    if (!polyline)
        return nullptr;
    const KtDb::Poly2dType type = polyline->polyType();
    if (type != KtDb::kQuadSplinePoly2d && type != KtDb::kCubicSplinePoly2d)
        return nullptr;
    // Only the quadratic and cubic types get past the check above, so whatever is not quadratic is
    // cubic.
    const int degree = type == KtDb::kQuadSplinePoly2d ? 2 : 3;

    // No elevation is built into this matrix, unlike the one for lightweight polylines. Each
    // control point gets it as its z below, and including it in both would count it twice.
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(polyline->normal());
    const double elevation = polyline->elevation();
    KtArray<KtGePoint3d> controls;
    ktdbReadChainVertices<KtDb2dVertex>(*polyline, [&](const KtDb2dVertex *vertex) {
        // A splined polyline also holds the vertices of the drawn curve. Only the control vertices
        // make up the frame; letting the others in would give a different curve.
        if (vertex->vertexType() != KtDb::kSplineCtlVertex2d)
            return;
        const KtGePoint3d position = vertex->position();
        KtGePoint3d point(position.x, position.y, elevation);
        controls.append(point.transformBy(toWorld));
    });
    return toGeSplineFrame(controls, degree, polyline->isClosed());
}

KtGeNurbCurve3d *KtDbCurveToGe::nurbCurve3d(const KtDb3dPolyline *polyline)
{
    if (!polyline)
        return nullptr;
    const KtDb::Poly3dType type = polyline->polyType();
    if (type != KtDb::kQuadSplinePoly3d && type != KtDb::kCubicSplinePoly3d)
        return nullptr;
    const int degree = type == KtDb::kQuadSplinePoly3d ? 2 : 3;

    KtArray<KtGePoint3d> controls;
    ktdbReadChainVertices<KtDb3dPolylineVertex>(*polyline, [&](const KtDb3dPolylineVertex *vertex) {
        if (vertex->vertexType() == KtDb::kControlVertex3d)
            controls.append(vertex->position());
    });
    return toGeSplineFrame(controls, degree, polyline->isClosed());
}

// With splineFit, a quadratic or cubic polyline becomes one NURBS curve built from its control
// points. Otherwise the result is a composite of the drawn segments, which is also what a 2D
// polyline of any other type gets.
KtGeCurve3d *KtDbCurveToGe::polylineCurve3d(const KtDbCurve *curve, bool splineFit)
{
    if (!curve)
        return nullptr;
    if (curve->isA() == KtDb2dPolyline::desc()) {
        const auto *polyline = static_cast<const KtDb2dPolyline *>(curve);
        const KtDb::Poly2dType type = polyline->polyType();
        if (splineFit && (type == KtDb::kQuadSplinePoly2d || type == KtDb::kCubicSplinePoly2d))
            return nurbCurve3d(polyline);
        return compositeCurve3d(polyline);
    }
    if (curve->isA() == KtDb3dPolyline::desc()) {
        const auto *polyline = static_cast<const KtDb3dPolyline *>(curve);
        // Every 3D type but the simple one goes to nurbCurve3d, which checks the type itself and
        // gives null for one that is neither quadratic nor cubic.
        if (splineFit && polyline->polyType() != KtDb::kSimplePoly3d)
            return nurbCurve3d(polyline);
        return compositeCurve3d(polyline);
    }
    return nullptr;
}
