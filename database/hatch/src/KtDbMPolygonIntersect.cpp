// Where the loop outlines of an MPolygon meet other entities.

#include "KtDb2dPolyline.h"
#include "KtDb3dPolyline.h"
#include "KtDbArc.h"
#include "KtDbCircle.h"
#include "KtDbFunctions.h"
#include "KtDbHatchImp.h"
#include "KtDbImpMPolygon.h"
#include "KtDbLine.h"
#include "KtDbSpline.h"
#include "KtDbUcsConversion.h"
#include "KtGeCircArc3d.h"
#include "KtGeLine3d.h"
#include "KtGeLineSeg3d.h"
#include "KtGePoint3d.h"
#include "KtGePolyline2dWithBulge.h"
#include "PvDbPolylineRun.h"

#include <cmath>
#include <memory>

namespace {
// A side with a bulge at or below this size counts as straight. The arc formulas divide by the
// bulge, so a value near zero would put the centre at an enormous distance.
constexpr double kMPolygonArcBulge = 1e-10;
constexpr double kMPolygonTwoPi = 6.283185307179586476925286766559;

/// One side of a loop in plane coordinates.
struct MPolygonSide
{
    KtGePoint2d a;
    KtGePoint2d b;
    // The bulge is the tangent of a quarter of the arc's included angle, positive when the arc
    // runs counterclockwise from a to b. A half circle has 1.0, a straight side 0.
    double bulge = 0.0;

    bool bulged() const { return std::fabs(bulge) > kMPolygonArcBulge; }
};

/// Every side of every closed loop, loops in order; a loop below two vertices gives none.
KtArray<MPolygonSide> mpolygonSides(const KtDbHatchImp &hatch)
{
    KtArray<MPolygonSide> sides;
    for (const KtDbHatchImp::Loop &loop : hatch.loops()) {
        if (!loop.polyline)
            continue;
        const KtGePolyline2dWithBulge &poly = *loop.polyline;
        const int n = poly.mVertices.length();
        if (n < 2)
            continue;
        for (int i = 0; i < n; ++i) {
            MPolygonSide side;
            side.a = poly.mVertices[i];
            // The modulo joins the last vertex back to the first, so n vertices give n sides. With
            // n = 4, side 3 runs from vertex 3 to vertex 0.
            side.b = poly.mVertices[(i + 1) % n];
            // The bulge array may be shorter than the vertex array; sides past its end are
            // straight.
            side.bulge = i < poly.mBulges.length() ? poly.mBulges[i] : 0.0;
            sides.append(side);
        }
    }
    return sides;
}

// Lifts a plane point to the elevation and turns it from the entity coordinate system of normal
// into world coordinates. The false flag marks a point, where the frame's constructor passes true
// for a displacement.
KtGePoint3d mpolygonToWorld(const KtGePoint2d &p, double elevation, const KtGeVector3d &normal)
{
    const double ecs[3] = {p.x, p.y, elevation};
    double wcs[3] = {0.0, 0.0, 0.0};
    const double n[3] = {normal.x, normal.y, normal.z};
    (void)ktdbEcs2Wcs(ecs, wcs, n, false);
    return KtGePoint3d(wcs[0], wcs[1], wcs[2]);
}

/// The geometry of the loops in the shifted frame and the shift W itself.
class MPolygonShiftedFrame
{
public:
    explicit MPolygonShiftedFrame(const KtDbHatchImp &hatch)
        : m_sides(mpolygonSides(hatch)),
          m_normal(hatch.normal()),
          m_elevation(hatch.elevation()),
          m_offset(hatch.offsetVector())
    {
        const double ecs[3] = {m_offset.x, m_offset.y, m_elevation};
        double wcs[3] = {0.0, 0.0, 0.0};
        const double n[3] = {m_normal.x, m_normal.y, m_normal.z};
        (void)ktdbEcs2Wcs(ecs, wcs, n, true);
        m_shift.set(wcs[0], wcs[1], wcs[2]);
    }

    // Callers of meet subtract this from their own geometry first, because meet adds it back to
    // each point it reports.
    const KtGeVector3d &shift() const { return m_shift; }

    /// Meets every side with a curve through intersect(side line, side arc), points moved by +W.
    template <typename Line, typename Arc>
    void meet(const Line &withLine, const Arc &withArc, KtArray<KtGePoint3d> &points) const
    {
        // Both callbacks return how many of p1 and p2 they filled, from 0 to 2. The points are
        // appended, so results already in the array stay.
        for (const MPolygonSide &side : m_sides) {
            const KtGePoint2d a(side.a.x - m_offset.x, side.a.y - m_offset.y);
            const KtGePoint2d b(side.b.x - m_offset.x, side.b.y - m_offset.y);
            const KtGePoint3d wa = mpolygonToWorld(a, m_elevation, m_normal);
            const KtGePoint3d wb = mpolygonToWorld(b, m_elevation, m_normal);
            KtGePoint3d p1;
            KtGePoint3d p2;
            int count = 0;
            if (!side.bulged()) {
                // A straight side without length has no direction to intersect with and is
                // skipped. A closing side is like that when a loop repeats its first vertex at the
                // end.
                if (wa.isEqualTo(wb))
                    continue;
                count = withLine(KtGeLineSeg3d(wa, wb), p1, p2);
            } else {
                // The arc's middle point is the chord's midpoint moved sideways by the bulge times
                // half the chord. For a = (0,0), b = (2,0) and bulge 0.5 it is (1,-0.5), to the
                // right of the direction of travel, as a counterclockwise arc needs.
                const KtGePoint2d mid((a.x + b.x) / 2.0 + side.bulge / 2.0 * (b.y - a.y),
                                      (a.y + b.y) / 2.0 - side.bulge / 2.0 * (b.x - a.x));
                // Three points fix the arc without its centre or angles, so the sign of the bulge
                // matters only through mid.
                const KtGeCircArc3d arc(wa, mpolygonToWorld(mid, m_elevation, m_normal), wb);
                count = withArc(arc, p1, p2);
            }
            if (count > 0)
                points.append(p1 + m_shift);
            if (count > 1)
                points.append(p2 + m_shift);
        }
    }

private:
    KtArray<MPolygonSide> m_sides;
    KtGeVector3d m_normal;
    double m_elevation;
    KtGeVector2d m_offset;
    KtGeVector3d m_shift;
};

/// The loops against a linear entity of the shifted frame.
void mpolygonMeetLinear(const MPolygonShiftedFrame &frame, const KtGeLinearEnt3d &line,
                        KtArray<KtGePoint3d> &points)
{
    frame.meet([&line](const KtGeLineSeg3d &side, KtGePoint3d &p1,
                       KtGePoint3d &) { return side.intersectWith(line, p1) ? 1 : 0; },
               [&line](const KtGeCircArc3d &side, KtGePoint3d &p1, KtGePoint3d &p2) {
                   // The count is used only when the call reports success; a failed call counts as
                   // no points.
                   int count = 0;
                   return side.intersectWith(line, count, p1, p2) ? count : 0;
               },
               points);
}

/// The loops against a circular arc of the shifted frame.
void mpolygonMeetArc(const MPolygonShiftedFrame &frame, const KtGeCircArc3d &arc,
                     KtArray<KtGePoint3d> &points)
{
    frame.meet(
            [&arc](const KtGeLineSeg3d &side, KtGePoint3d &p1, KtGePoint3d &p2) {
                int count = 0;
                return arc.intersectWith(side, count, p1, p2) ? count : 0;
            },
            [&arc](const KtGeCircArc3d &side, KtGePoint3d &p1, KtGePoint3d &p2) {
                int count = 0;
                return side.intersectWith(arc, count, p1, p2) ? count : 0;
            },
            points);
}

/// A 3D segment against the loops (algorithm of a line entity).
void mpolygonMeetSegment(const MPolygonShiftedFrame &frame, const KtGePoint3d &start,
                         const KtGePoint3d &end, int mode, KtArray<KtGePoint3d> &points)
{
    // Both ends move into the shifted frame before they are compared or intersected; meet undoes
    // the move on the results.
    const KtGePoint3d s = start - frame.shift();
    const KtGePoint3d e = end - frame.shift();
    // Coinciding ends give no direction, and the unbounded line below could not be built from
    // them.
    if (s.isEqualTo(e))
        return;
    // Clearing the lowest bit joins two neighbouring modes in one test: 2 and 3 both become 2,
    // while 0 and 1 become 0. The extended segment turns into an unbounded line; the loop sides
    // keep their length in either case.
    if ((mode & ~1) == KtDb::kExtendArgument)
        mpolygonMeetLinear(frame, KtGeLine3d(s, e), points);
    else
        mpolygonMeetLinear(frame, KtGeLineSeg3d(s, e), points);
}

/// Asks other to meet a temporary line or arc per side, in the plain frame.
Tavo::ErrorStatus mpolygonMeetOther(const KtDbHatchImp &hatch, const KtDbEntity *other, int mode,
                                    KtArray<KtGePoint3d> &points, int thisMarker, int otherMarker)
{
    // The roles swap in the call below: other is the receiver there and the temporary side is the
    // argument. A request to extend the argument therefore becomes one to extend this, and with
    // kExtendBothOperands the side still stays unextended.
    const KtDb::Intersect handed =
            (mode == KtDb::kExtendArgument || mode == KtDb::kExtendBothOperands)
                    ? KtDb::kExtendThisOne
                    : static_cast<KtDb::Intersect>(mode);
    const KtGeVector3d normal = hatch.normal();
    const double elevation = hatch.elevation();
    // The sides keep their own coordinates here, without the offset taken off, so the points other
    // reports need no shift back.
    for (const MPolygonSide &side : mpolygonSides(hatch)) {
        std::unique_ptr<KtDbEntity> temp;
        if (!side.bulged()) {
            auto *line = new KtDbLine(mpolygonToWorld(side.a, elevation, normal),
                                      mpolygonToWorld(side.b, elevation, normal));
            (void)line->setNormal(normal);
            temp.reset(line);
        } else {
            const KtGePoint2d &a = side.a;
            const KtGePoint2d &b = side.b;
            // With the bulge as tan(angle/4), t is the cotangent of half the included angle, and
            // the centre lies t half-chords to the left of the chord. For a = (0,0), b = (2,0) and
            // bulge 0.5, t is 0.75, the centre is (1,0.75) and the radius 1.25.
            const double t = (1.0 / side.bulge - side.bulge) / 2.0;
            const KtGePoint2d c((a.x + b.x) / 2.0 - t / 2.0 * (b.y - a.y),
                                (a.y + b.y) / 2.0 + t / 2.0 * (b.x - a.x));
            const double radius = c.distanceTo(a);
            auto angleOf = [&c](const KtGePoint2d &p) {
                // The result of atan2 lies between minus pi and pi; negative angles are moved up
                // by a full turn.
                double angle = std::atan2(p.y - c.y, p.x - c.x);
                if (angle < 0.0)
                    angle += kMPolygonTwoPi;
                return angle;
            };
            const double angleA = angleOf(a);
            const double angleB = angleOf(b);
            // An arc entity runs counterclockwise from its start to its end angle, so a clockwise
            // side swaps its ends. With a = (0,0), b = (2,0) and bulge -1, the arc goes from 0 at
            // b to pi at a, which is the upper half circle.
            const bool ccw = side.bulge > 0.0;
            temp.reset(new KtDbArc(mpolygonToWorld(c, elevation, normal), normal, radius,
                                   ccw ? angleA : angleB, ccw ? angleB : angleA));
        }
        // The markers change places along with the roles. The temporary entity stays owned by temp
        // and goes away at the end of the iteration.
        const Tavo::ErrorStatus es = other->intersectWith(temp.get(), handed, points,
                                                          static_cast<std::intptr_t>(otherMarker),
                                                          static_cast<std::intptr_t>(thisMarker));
        // The first failure ends the search; points found on earlier sides are left in the array.
        if (es != Tavo::eOk)
            return es;
    }
    return Tavo::eOk;
}

/// A spline-fit polyline meets the loops through its spline, which asks the loop sides itself.
Tavo::ErrorStatus mpolygonMeetFitSpline(const KtDbHatchImp &hatch, const KtDbCurve &polyline,
                                        int mode, KtArray<KtGePoint3d> &points)
{
    KtDbSpline *spline = nullptr;
    const Tavo::ErrorStatus es = polyline.getSpline(spline);
    // Ownership is taken before the status is looked at, so a spline handed out along with an
    // error is still deleted.
    std::unique_ptr<KtDbSpline> owned(spline);
    if (es != Tavo::eOk)
        return es;
    // Success without a spline counts as no intersections, not as an error.
    if (!owned)
        return Tavo::eOk;
    return mpolygonMeetOther(hatch, owned.get(), mode, points, 0, 0);
}

/// A polyline's run from its first to its last vertex (a closing segment is not used), the
/// last segment with the caller's mode and the others unextended. A bulged segment is its arc
/// in the plane of normal.
void mpolygonMeetRun(const KtDbHatchImp &hatch, const KtArray<KtGePoint3d> &positions,
                     const KtArray<double> *bulges, const KtGeVector3d &normal, int mode,
                     KtArray<KtGePoint3d> &points)
{
    const int n = positions.length();
    if (n < 2)
        return;
    const MPolygonShiftedFrame frame(hatch);
    for (int i = 0; i + 1 < n; ++i) {
        // With 4 vertices the segments are 0, 1 and 2, and only segment 2 gets the caller's mode.
        const int segMode = i + 2 == n ? mode : KtDb::kExtendNeither;
        KtGeCircArc3d arc;
        // No bulge array, or a segment the helper gives no arc for, means a straight segment. The
        // helper receives shifted ends, while mpolygonMeetSegment gets the plain ones because it
        // subtracts the shift itself. The bulge array must hold an entry for each segment.
        if (!bulges
            || !pvDbBulgedSegmentArc(positions[i] - frame.shift(), positions[i + 1] - frame.shift(),
                                     (*bulges)[i], normal, arc)) {
            mpolygonMeetSegment(frame, positions[i], positions[i + 1], segMode, points);
            continue;
        }
        // Extending an arc means using its full circle, so the start and end angles are dropped.
        if ((segMode & ~1) == KtDb::kExtendArgument)
            mpolygonMeetArc(frame, KtGeCircArc3d(arc.center(), arc.normal(), arc.radius()), points);
        else
            mpolygonMeetArc(frame, arc, points);
    }
}
} // namespace

// Lines, arcs, circles and the two polyline classes are intersected here with the loop sides
// directly. Polylines fitted with a spline, and entities of other classes, are instead asked to
// meet temporary lines and arcs made from the sides.
Tavo::ErrorStatus KtDbImpMPolygon::intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                                 KtArray<KtGePoint3d> &points, int thisGsMarker,
                                                 int otherGsMarker) const
{
    assertReadEnabled();
    if (!other)
        return Tavo::eNullEntityPointer;
    // A negative marker, or the polygon meeting itself, is answered with success and no points.
    if (thisGsMarker < 0 || other == facade())
        return Tavo::eOk;
    const KtDbHatchImp &hatch = *hatchImp();
    const int mode = static_cast<int>(intType);

    if (const KtDbLine *line = KtDbLine::cast(other)) {
        mpolygonMeetSegment(MPolygonShiftedFrame(hatch), line->startPoint(), line->endPoint(), mode,
                            points);
        return Tavo::eOk;
    }
    if (const KtDbArc *arc = KtDbArc::cast(other)) {
        const MPolygonShiftedFrame frame(hatch);
        const KtGeVector3d normal = arc->normal();
        const KtGePoint3d centre = arc->center() - frame.shift();
        // The extended arc is the full circle; otherwise the arc's angles are passed together with
        // normal.perpVector() as the direction they are measured from.
        if ((mode & ~1) == KtDb::kExtendArgument)
            mpolygonMeetArc(frame, KtGeCircArc3d(centre, normal, arc->radius()), points);
        else
            mpolygonMeetArc(frame,
                            KtGeCircArc3d(centre, normal, normal.perpVector(), arc->radius(),
                                          arc->startAngle(), arc->endAngle()),
                            points);
        return Tavo::eOk;
    }
    // A circle has no ends to extend, so the mode plays no part.
    if (const KtDbCircle *circle = KtDbCircle::cast(other)) {
        const MPolygonShiftedFrame frame(hatch);
        mpolygonMeetArc(
                frame,
                KtGeCircArc3d(circle->center() - frame.shift(), circle->normal(), circle->radius()),
                points);
        return Tavo::eOk;
    }
    if (const KtDb2dPolyline *polyline = KtDb2dPolyline::cast(other)) {
        const KtDb::Poly2dType type = polyline->polyType();
        // The vertices of a spline-fit polyline do not describe its curve by themselves, so the
        // spline is used in their place.
        if (type == KtDb::kQuadSplinePoly2d || type == KtDb::kCubicSplinePoly2d)
            return mpolygonMeetFitSpline(hatch, *polyline, mode, points);
        // Other polyline types are refused before anything is read, and points is untouched.
        if (type != KtDb::kSimplePoly2d && type != KtDb::kFitCurvePoly2d)
            return Tavo::eInvalidInput;
        KtArray<KtGePoint3d> positions;
        KtArray<double> bulges;
        const Tavo::ErrorStatus es = pvDbRead2dPolylineRun(*polyline, positions, bulges);
        if (es != Tavo::eOk)
            return es;
        mpolygonMeetRun(hatch, positions, &bulges, polyline->normal(), mode, points);
        return Tavo::eOk;
    }
    if (const KtDb3dPolyline *polyline = KtDb3dPolyline::cast(other)) {
        const KtDb::Poly3dType type = polyline->polyType();
        if (type == KtDb::kQuadSplinePoly3d || type == KtDb::kCubicSplinePoly3d)
            return mpolygonMeetFitSpline(hatch, *polyline, mode, points);
        if (type != KtDb::kSimplePoly3d)
            return Tavo::eInvalidInput;
        KtArray<KtGePoint3d> positions;
        const Tavo::ErrorStatus es = pvDbRead3dPolylineRun(*polyline, positions);
        if (es != Tavo::eOk)
            return es;
        // Without bulges the segments are straight and the normal is not looked at, so an empty
        // vector will do.
        mpolygonMeetRun(hatch, positions, nullptr, KtGeVector3d(), mode, points);
        return Tavo::eOk;
    }
    // Here the markers are passed on, unlike for the spline of a fitted polyline, which gets
    // zeros.
    return mpolygonMeetOther(hatch, other, mode, points, thisGsMarker, otherGsMarker);
}
