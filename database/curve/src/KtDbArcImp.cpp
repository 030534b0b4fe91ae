// The arc: its angles, the curve protocol, grips, snaps, transformation and filing.

#include "KtDbArcImp.h"

#include "KtDbArc.h"
#include "KtDbArcCurvePE.h"
#include "KtDbCurveAuxi.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbListOutput.h"
#include "KtDbSystemInternals.h"
#include "KtGeCircArc3d.h"
#include "KtGeContext.h"
#include "KtGeEllipArc3d.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGeScale3d.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxClass.h"
#include "PvDwgFieldReader.h"
#include "TavoResBuf.h"

#include <cmath>

namespace {

constexpr _GUID kArcClassId = {
        0x77A3E88E, 0x5B18, 0x497F, {0xB0, 0x90, 0xA1, 0x96, 0x0F, 0xEF, 0xD7, 0xAB}};
// Serves both as an angle in radians and as a length, so changing it affects parameter checks as
// well as radius, distance and thickness checks.
constexpr double kArcTol = 1e-10;
constexpr double kArcPi = 3.141592653589793;
constexpr double kArcTwoPi = 6.283185307179586;

// The circle's snap helpers hand their filter a KtDbCircleImp. The downcast holds because the
// filter using it is passed by KtDbArcImp for itself.
const KtDbArcImp &arcImpOfCircle(const KtDbCircleImp &imp)
{
    return static_cast<const KtDbArcImp &>(imp);
}

/// Snap candidates are kept only where they lie on the arc.
bool arcAcceptsOnArc(const KtDbCircleImp &imp, const KtGePoint3d &point)
{
    double param = 0.0;
    return arcImpOfCircle(imp).getParamAtPoint(point, param) == Tavo::eOk;
}

} // namespace

// Brings an angle to one turn: -π/2 becomes 3π/2, 5π/2 becomes π/2 and 2π becomes 0. A negative
// whole turn such as -2π gives 2π, since a turn is added to a remainder of zero. Both angle
// setters go through here, while the file readers store what they read.
double pvDbArcNormalizedAngle(double angle)
{
    if (angle < 0.0)
        return std::fmod(angle, kArcTwoPi) + kArcTwoPi;
    if (angle >= kArcTwoPi)
        return std::fmod(angle, kArcTwoPi);
    return angle;
}

// A plain interval test with both bounds included. It knows nothing of turns, so the caller must
// bring all three angles to the same turn first.
bool isInsideTwoAngle(double angle, double low, double high)
{
    return low <= angle && angle <= high;
}

// Rebuilds the arc from a geometry arc but keeps the arc's own normal, which must be equal or
// opposite to the given one. The reference vector, seen in the plane frame of the geometry normal,
// gives the start angle.
void setDbArcFromGeArc(const KtGeCircArc3d &geArc, KtDbArc *arc)
{
    const KtGeVector3d geNormal = geArc.normal();
    const KtGeVector3d ref =
            KtGeVector3d(geArc.refVec()).transformBy(KtGeMatrix3d::worldToPlane(geNormal));
    const double a0 = std::atan2(ref.y, ref.x);
    // The end angle alone is taken as the sweep, so the given arc has to start at angle 0 from its
    // reference vector.
    const double sweep = geArc.endAng();
    (void)arc->setCenter(geArc.center());
    (void)arc->setRadius(geArc.radius());
    (void)arc->setStartAngle(a0);
    (void)arc->setEndAngle(a0 + sweep);
    if (arc->normal().isEqualTo(geNormal))
        return;
    // The opposite normal shares the frame's Y axis and negates its X axis: mirror the angles
    // across Y and run the other way.
    double c = arc->startAngle();
    c -= std::floor(c / kArcTwoPi) * kArcTwoPi;
    // Mirroring across Y turns an angle t into π - t, and the second form adds a turn when c lies
    // beyond π. For a start of 0 and a sweep of π/2, d is π, so the arc is stored from π/2 to π.
    const double d = c <= kArcPi + kArcTol ? kArcPi - c : 3.0 * kArcPi - c;
    (void)arc->setStartAngle(d - sweep);
    (void)arc->setEndAngle(d);
}

KtDbArcImp::KtDbArcImp(KtDbObject *facade) : KtDbCircleImp(facade) {}

KtDbArcImp::~KtDbArcImp() = default;

double KtDbArcImp::startAngle() const
{
    assertReadEnabled();
    return m_startAngle;
}

double KtDbArcImp::endAngle() const
{
    assertReadEnabled();
    return m_endAngle;
}

// The write check comes first, so a refused write leaves the angle alone. Start and end are
// reduced independently of each other, so the stored end is below the start when the arc crosses
// angle 0.
Tavo::ErrorStatus KtDbArcImp::setStartAngle(double angle)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_startAngle = pvDbArcNormalizedAngle(angle);
    recordGraphicsModified(true);
    return Tavo::eOk;
}

// An end such as 5π/2 is stored as π/2; with a start of 3π/2, getEndParam adds the turn back.
Tavo::ErrorStatus KtDbArcImp::setEndAngle(double angle)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_endAngle = pvDbArcNormalizedAngle(angle);
    recordGraphicsModified(true);
    return Tavo::eOk;
}

// The caller owns the new geometry arc.
Tavo::ErrorStatus KtDbArcImp::getGeCurveData(KtGeCircArc3d *&curve) const
{
    curve = new KtGeCircArc3d;
    getGeArcData(*curve);
    return Tavo::eOk;
}

void KtDbArcImp::getGeArcData(KtGeCircArc3d &arc) const
{
    assertReadEnabled();
    // The reference is the frame's X axis, from which the stored angles are measured.
    const KtGeVector3d ref = KtGeVector3d(KtGeVector3d::kXAxis).transformBy(ocsToWorld());
    // The unwrapped end is needed here: with the stored one, an arc across angle 0 would have an
    // end below its start.
    double end = 0.0;
    (void)getEndParam(end);
    arc.set(center(), normal(), ref, radius(), m_startAngle, end);
}

// The reverse of getGeArcData. A closed arc is refused before anything is written, because equal
// stored angles would mean no sweep instead of a full circle.
Tavo::ErrorStatus KtDbArcImp::setFromGeArcData(const KtGeCircArc3d &arc)
{
    if (arc.isClosed())
        return Tavo::eWrongObjectType;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    (void)setCenter(arc.center());
    (void)setRadius(arc.radius());
    (void)setNormal(arc.normal());
    // Has to follow setNormal, as the frame is derived from the normal. The geometry arc may
    // measure its angles from another reference vector; delta is the turn from the frame's X axis
    // to it. With delta π/2, an arc from 0 to π/4 is stored from π/2 to 3π/4.
    const KtGeVector3d x = KtGeVector3d(KtGeVector3d::kXAxis).transformBy(ocsToWorld());
    const double delta = x.angleTo(arc.refVec(), arc.normal());
    (void)setStartAngle(arc.startAng() + delta);
    (void)setEndAngle(arc.endAng() + delta);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbArcImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kArcClassId;
    return Tavo::eOk;
}

// The order is a contract with moveGripPointsAt: 0 start, 1 end, 2 middle, 3 center, and on a
// thick arc 4 to 7 the same points raised by the thickness.
Tavo::ErrorStatus KtDbArcImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints) const
{
    assertReadEnabled();
    double end = 0.0;
    (void)getEndParam(end);
    // The caller's array may already hold points, so the raised grips are counted from here and
    // not from 0.
    const int first = gripPoints.length();
    gripPoints.append(pointAtAngle(m_startAngle));
    gripPoints.append(pointAtAngle(m_endAngle));
    // Uses the unwrapped end. For stored angles 7π/4 and π/4 the end is 9π/4 and the middle 2π;
    // averaging the stored values would give π, on the opposite side of the circle.
    gripPoints.append(pointAtAngle((m_startAngle + end) / 2.0));
    gripPoints.append(center());
    if (isThick()) {
        for (int i = 0; i < 4; ++i)
            gripPoints.append(gripPoints[first + i] + raise());
    }
    return Tavo::eOk;
}

// Moves the chosen grips in the arc's plane, then passes a new arc through start, middle and end.
// The part of the offset along the normal shifts the whole arc, so the arc keeps its normal.
Tavo::ErrorStatus KtDbArcImp::moveGripPointsAt(const KtArray<int> &indices,
                                               const KtGeVector3d &offset)
{
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    const KtGeVector3d n = normal();
    const KtGeVector3d inPlane = offset.orthoProject(n.isZeroLength() ? KtGeVector3d::kZAxis : n);
    const KtGeVector3d along = offset - inPlane;
    KtArray<KtGePoint3d> grips;
    (void)getGripPoints(grips);
    KtArray<int> work(indices);
    bool centerMoved = false;
    // The length is read anew on each pass because the loop appends to the array: a raised grip
    // adds its base grip, which is then moved in a later pass. The contains test keeps a grip and
    // its raised twin from moving the point twice.
    for (int i = 0; i < work.length(); ++i) {
        const int index = work[i];
        if (index == 3 || index == 7)
            centerMoved = true;
        if (index >= 0 && index <= 3) {
            grips[index] += inPlane;
        } else if (index >= 4 && index <= 7 && grips.length() > 4) {
            if (!work.contains(index - 4))
                work.append(index - 4);
        }
    }
    const KtGePoint2d s(grips[0].x, grips[0].y);
    const KtGePoint2d e(grips[1].x, grips[1].y);
    const KtGePoint2d m(grips[2].x, grips[2].y);
    // Coinciding points determine no circle. In that case the shape stays and a moved center alone
    // is applied.
    if (!s.isEqualTo(e) && !s.isEqualTo(m) && !e.isEqualTo(m)) {
        KtGeCircArc3d geArc;
        geArc.set(grips[0], grips[2], grips[1]);
        // Sets a new center, so the line after it reads center() as that of the rebuilt arc. When
        // the center grip moved, its position takes precedence.
        setDbArcFromGeArc(geArc, static_cast<KtDbArc *>(facade()));
        (void)setCenter((centerMoved ? grips[3] : center()) + along);
    } else if (centerMoved) {
        (void)setCenter(grips[3] + along);
    }
    return Tavo::eOk;
}

// The order matches moveStretchPointsAt: 0 start, 1 end, and on a thick arc 2 and 3 the same ends
// raised.
Tavo::ErrorStatus KtDbArcImp::getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const
{
    assertReadEnabled();
    KtGePoint3d start;
    KtGePoint3d end;
    (void)getStartPoint(start);
    (void)getEndPoint(end);
    stretchPoints.append(start);
    stretchPoints.append(end);
    if (isThick()) {
        stretchPoints.append(start + raise());
        stretchPoints.append(end + raise());
    }
    return Tavo::eOk;
}

// Holding both ends moves the whole arc; holding one reshapes it while the other end stays. The
// bulge of the arc above its chord is kept when a single end moves.
Tavo::ErrorStatus KtDbArcImp::moveStretchPointsAt(const KtArray<int> &indices,
                                                  const KtGeVector3d &offset)
{
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    recordGraphicsModified(true);
    const bool thick = isThick();
    if (indices.length() >= 2) {
        // On a thick arc an end counts as held through either its base point or its raised one, so
        // indices 0 and 2 together still hold a single end and fall through to the reshaping
        // below.
        const bool startHeld = indices.contains(0) || (thick && indices.contains(2));
        const bool endHeld = indices.contains(1) || (thick && indices.contains(3));
        if (!thick || (startHeld && endHeld))
            return transformBy(KtGeMatrix3d::translation(offset));
    }
    const int h = indices[0];
    if (h < 0 || h > 3)
        return Tavo::eOk;
    const KtGeVector3d n = normal();
    const KtGeVector3d inPlane = offset.orthoProject(n.isZeroLength() ? KtGeVector3d::kZAxis : n);
    const KtGeVector3d along = offset - inPlane;
    KtArray<KtGePoint3d> grips;
    (void)getGripPoints(grips);
    const bool startMoves = h == 0 || h == 2;
    const KtGePoint3d moving = startMoves ? grips[0] : grips[1];
    const KtGePoint3d fixed = startMoves ? grips[1] : grips[0];
    const KtGeVector3d c = moving - fixed;
    KtGeVector3d m = grips[2] - fixed;
    const double l0 = c.length();
    const KtGeVector3d q = c + inPlane;
    const double l1 = q.length();
    // The middle point slides along the old chord by half the change in length, then turns with
    // the chord. With the fixed end at (0, 0), the moving end at (10, 0) and the middle at (5, 3),
    // an offset of (4, 0) gives a middle of (7, 3), as high above the chord as before.
    if (l0 > 0.0)
        m += c.normal() * ((l1 - l0) / 2.0);
    if (l0 > 0.0 && l1 > 0.0)
        m.rotateBy(c.angleTo(q, n), n);
    const KtGePoint3d moved = moving + inPlane;
    // Two equal ends determine no circle, so the move is refused before the arc is changed.
    if (moved.isEqualTo(fixed))
        return Tavo::eInvalidInput;
    KtGeCircArc3d geArc;
    // The points go in from start to end, whichever end moved, so that the arc keeps its sense.
    if (startMoves)
        geArc.set(moved, fixed + m, fixed);
    else
        geArc.set(fixed, fixed + m, moved);
    setDbArcFromGeArc(geArc, static_cast<KtDbArc *>(facade()));
    return setCenter(center() + along);
}

Tavo::ErrorStatus KtDbArcImp::getOsnapPoints(KtDb::OsnapMode mode, const KtGePoint3d &pickPoint,
                                             const KtGePoint3d &lastPoint,
                                             const KtGeMatrix3d &viewXform,
                                             KtArray<KtGePoint3d> &snapPoints) const
{
    assertReadEnabled();
    const bool thick = isThick();
    // On a thick arc each candidate is followed by its twin, raised by the thickness.
    auto add = [&](const KtGePoint3d &point) {
        snapPoints.append(point);
        if (thick)
            snapPoints.append(point + raise());
    };
    double end = 0.0;
    (void)getEndParam(end);
    switch (mode) {
    case KtDb::kOsModeEnd: {
        const KtGePoint3d a = pointAtAngle(m_startAngle);
        const KtGePoint3d b = pointAtAngle(m_endAngle);
        snapPoints.append(a);
        snapPoints.append(b);
        if (thick) {
            snapPoints.append(a + raise());
            snapPoints.append(b + raise());
        }
        break;
    }
    case KtDb::kOsModeMid:
        add(pointAtAngle((m_startAngle + end) / 2.0));
        break;
    case KtDb::kOsModeCen:
        add(center());
        break;
    // The quadrant points lie along the drawing's UCS axes, so they need a database; without one
    // there are no points and the result is eOk. The arc's plane must be parallel to the UCS
    // plane, otherwise eInvalidAxis is returned.
    case KtDb::kOsModeQuad: {
        KtDbDatabase *db = database();
        if (!db)
            break;
        const KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db)->headerVar();
        const KtGeVector3d x = header.ucsxdir();
        const KtGeVector3d y = header.ucsydir();
        if (!normal().isParallelTo(x.crossProduct(y)))
            return Tavo::eInvalidAxis;
        double s = m_startAngle;
        const double e = m_endAngle;
        // An arc across angle 0 gets its start moved back a turn, so the range can reach below
        // zero. Stored angles 7π/4 and π/4 become -π/4 to π/4, which spans 0. The other quadrants
        // are therefore also tested one turn lower: -3π/2 stands for π/2.
        if (s > e)
            s -= kArcTwoPi;
        const double r = radius();
        const KtGePoint3d c = center();
        auto spans = [&](double angle) { return e >= angle && s <= angle; };
        if (spans(0.0))
            add(c + x * r);
        if (spans(kArcPi / 2.0) || spans(-1.5 * kArcPi))
            add(c + y * r);
        if (spans(kArcPi) || spans(-kArcPi))
            add(c - x * r);
        if (spans(1.5 * kArcPi) || spans(-kArcPi / 2.0))
            add(c - y * r);
        break;
    }
    // The base computes these for the circle; the filter drops candidates that getParamAtPoint
    // does not place on the arc. Tangent points are handled in the same way.
    case KtDb::kOsModePerp:
        appendPerpendicularPoints(lastPoint, snapPoints, arcAcceptsOnArc);
        break;
    case KtDb::kOsModeTan:
        appendTangentPoints(lastPoint, snapPoints, arcAcceptsOnArc);
        break;
    case KtDb::kOsModeNear:
        appendNearestPoint(pickPoint, viewXform, snapPoints);
        break;
    default:
        break;
    }
    return Tavo::eOk;
}

// Takes matrices that keep the arc circular; for the others getTransformedCopy offers an ellipse.
// The end directions are carried through the matrix instead of the angles, because the frame of
// the new normal need not have its X axis where the old one lands.
Tavo::ErrorStatus KtDbArcImp::transformBy(const KtGeMatrix3d &xform)
{
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // Has to be taken before setNormal below, since the stored angles are measured in the frame of
    // the old normal.
    const KtGeMatrix3d toWorld = ocsToWorld();
    KtGeVector3d startDir(std::cos(m_startAngle), std::sin(m_startAngle), 0.0);
    KtGeVector3d endDir(std::cos(m_endAngle), std::sin(m_endAngle), 0.0);
    startDir.transformBy(toWorld).transformBy(xform);
    endDir.transformBy(toWorld).transformBy(xform);
    KtGeVector3d n = normal();
    n.transformBy(xform);
    // A normal that vanishes is not stored; the old one stays.
    if (n.length() > 0.0)
        (void)setNormal(n.normal());
    (void)setCenter(KtGePoint3d(center()).transformBy(xform));
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(normal());
    startDir.transformBy(toPlane);
    endDir.transformBy(toPlane);
    // The arc tangent depends on direction alone, so the scale still contained in the vectors does
    // no harm.
    double start = std::atan2(startDir.y, startDir.x);
    double end = std::atan2(endDir.y, endDir.x);
    // A mirror reverses the sense of the arc about its transformed normal, so the ends trade
    // places. Mirroring x on an arc from 0 to π/2 about Z takes the ends to π and π/2; swapped,
    // the arc runs from π/2 to π.
    if (xform.det() < 0.0) {
        const double swap = start;
        start = end;
        end = swap;
    }
    (void)setStartAngle(start);
    (void)setEndAngle(end);
    KtGeScale3d scale;
    scale.extractScale(xform);
    (void)setRadius(radius() * scale.sx);
    if (std::fabs(thickness()) > kArcTol)
        (void)setThickness(thickness() * scale.sx);
    (void)xDataTransformBy(xform);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbArcImp::getTransformedCopy(const KtGeMatrix3d &xform, KtDbEntity *&copy) const
{
    assertReadEnabled();
    if (xform.isUniScaledOrtho())
        return KtDbCircleImp::getTransformedCopy(xform, copy);
    // Any other matrix bends the arc into the elliptical arc between its transformed ends.
    double end = 0.0;
    (void)getEndParam(end);
    // The unwrapped end keeps the elliptical arc on the right side when the source crosses angle
    // 0.
    KtDbCurve *ellipse = makeEllipse(transformedEllipse(xform, m_startAngle, end));
    // The caller's pointer is still untouched at this point.
    if (!ellipse)
        return Tavo::eNotApplicable;
    (void)ellipse->setPropertiesFrom(static_cast<const KtDbEntity *>(facade()));
    copy = ellipse;
    return Tavo::eOk;
}

bool KtDbArcImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    const KtGeVector3d startDir = KtGeVector3d(std::cos(m_startAngle), std::sin(m_startAngle), 0.0)
                                          .transformBy(ocsToWorld());
    // A stored end below the start means that the arc crosses angle 0: 7π/4 to π/4 gives -3π/2,
    // and a turn added makes π/2. Angles read from a file are not reduced, hence the limit of one
    // turn as well.
    double sweep = m_endAngle - m_startAngle;
    if (sweep < 0.0)
        sweep += kArcTwoPi;
    if (sweep > kArcTwoPi)
        sweep = kArcTwoPi;
    (void)worldDraw->geometry().circularArc(center(), radius(), normal(), startDir, sweep,
                                            kKtGiArcSimple);
    return true;
}

// Thickness is listed when it is positive and the normal when it differs from Z. The length needs
// the unwrapped end, as getDistAtParam refuses a parameter below the start.
void KtDbArcImp::list() const
{
    assertReadEnabled();
    KtDbCurveImp::list();
    if (thickness() > 0.0)
        list_printfReal(thickness(), 11010);
    list_printfWcsPt3dToUcs(center(), 11141);
    list_printfReal(radius(), 11142);
    if (!normal().isEqualTo(KtGeVector3d::kZAxis))
        list_printfPoint3d(KtGePoint3d::kOrigin + normal(), 11151);
    list_printfWcsPt3dToUcs(pointAtAngle(m_startAngle), 11152);
    list_printfWcsPt3dToUcs(pointAtAngle(m_endAngle), 11153);
    double end = 0.0;
    double length = 0.0;
    (void)getEndParam(end);
    (void)getDistAtParam(end, length);
    list_printfReal(length, 11154);
    list_printfAngle(m_startAngle, 11155);
    list_printfAngle(m_endAngle, 11156);
}

bool KtDbArcImp::isClosed() const
{
    return false;
}

bool KtDbArcImp::isPeriodic() const
{
    return false;
}

// The parameter of a point on the arc is its angle, so the start parameter is the stored start
// angle.
Tavo::ErrorStatus KtDbArcImp::getStartParam(double &param) const
{
    assertReadEnabled();
    param = m_startAngle;
    return Tavo::eOk;
}

// Shifts the stored end by whole turns until it lies from the start up to, but not including, a
// turn beyond it. Start 7π/4 and end π/4 give floor(-0.75) = -1 and thus 9π/4; start 0 and end
// 5π/2, as a file may hold, give π/2. Equal angles give the start itself. The methods that
// compare, average or subtract angles rely on this.
Tavo::ErrorStatus KtDbArcImp::getEndParam(double &param) const
{
    assertReadEnabled();
    param = m_endAngle - std::floor((m_endAngle - m_startAngle) / kArcTwoPi) * kArcTwoPi;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbArcImp::getStartPoint(KtGePoint3d &point) const
{
    assertReadEnabled();
    point = pointAtAngle(m_startAngle);
    return Tavo::eOk;
}

// The stored end angle is enough here, because whole turns do not change the point.
Tavo::ErrorStatus KtDbArcImp::getEndPoint(KtGePoint3d &point) const
{
    assertReadEnabled();
    point = pointAtAngle(m_endAngle);
    return Tavo::eOk;
}

// Accepts a parameter from another turn: it is brought to one turn, then raised by a turn if it
// falls below the start. On an arc from 7π/4 to 9π/4, π/4 becomes 9π/4 and is accepted, while π
// becomes 3π and is refused.
Tavo::ErrorStatus KtDbArcImp::getPointAtParam(double param, KtGePoint3d &point) const
{
    assertReadEnabled();
    double end = 0.0;
    (void)getEndParam(end);
    double t = param;
    while (t > kArcTwoPi)
        t -= kArcTwoPi;
    while (t < 0.0)
        t += kArcTwoPi;
    if (t < m_startAngle)
        t += kArcTwoPi;
    if (t < m_startAngle || t > end)
        return Tavo::eInvalidInput;
    point = pointAtAngle(t);
    return Tavo::eOk;
}

// Measures the point's angle in the arc's frame and expresses it as a turn ahead of the start. The
// result also serves as the test behind the perpendicular and tangent snaps, so the tolerances
// here decide which of those are kept.
Tavo::ErrorStatus KtDbArcImp::getParamAtPoint(const KtGePoint3d &point, double &param) const
{
    assertReadEnabled();
    const KtGeVector3d v = point - center();
    // The center has no angle, and a point more than 0.001 off the radius is not on the circle;
    // both give parameter 0 with the error.
    if (v.isZeroLength() || std::fabs(v.length() - radius()) > 0.001) {
        param = 0.0;
        return Tavo::eInvalidInput;
    }
    const KtGeVector3d local = KtGeVector3d(v).transformBy(KtGeMatrix3d::worldToPlane(normal()));
    const double a = std::atan2(local.y, local.x);
    const double s = m_startAngle;
    double end = 0.0;
    (void)getEndParam(end);
    const double delta = a - s;
    const double ahead = delta - std::floor(delta / kArcTwoPi) * kArcTwoPi;
    double f = s + ahead;
    // Rounding can place a point at the start a hair before it, which makes the turn ahead nearly
    // 2π. Without this it would count as lying beyond the end.
    if (std::fabs(delta) <= kArcTol || std::fabs(ahead - kArcTwoPi) <= kArcTol)
        f = s;
    if (f <= end + kArcTol) {
        param = f;
        return Tavo::eOk;
    }
    // On the circle beyond the arc: the nearer end.
    double m = f - (s + end) / 2.0;
    // Measures from the middle of the arc, so up to half a turn ahead means the end is nearer. On
    // an arc from 0 to π/2, a point at π gives 3π/4 and the end; one at 7π/4 gives 3π/2 and the
    // start. The parameter is set although the status is eInvalidInput.
    m -= std::floor(m / kArcTwoPi) * kArcTwoPi;
    param = m <= kArcPi ? end : s;
    return Tavo::eInvalidInput;
}

// The parameter must already lie between the start and the unwrapped end; unlike getPointAtParam,
// this does not shift it by turns. With radius 2 and start 7π/4, the parameter 2π gives a distance
// of π/2.
Tavo::ErrorStatus KtDbArcImp::getDistAtParam(double param, double &dist) const
{
    assertReadEnabled();
    double end = 0.0;
    (void)getEndParam(end);
    if (param < m_startAngle || param > end)
        return Tavo::eInvalidInput;
    dist = radius() * (param - m_startAngle);
    return Tavo::eOk;
}

// The inverse of getDistAtParam. A distance beyond the end still writes the computed parameter but
// returns eInvalidInput, so the status has to be checked before the value is used.
Tavo::ErrorStatus KtDbArcImp::getParamAtDist(double dist, double &param) const
{
    assertReadEnabled();
    if (dist < -kArcTol)
        return Tavo::eInvalidInput;
    double end = 0.0;
    (void)getEndParam(end);
    param = m_startAngle + dist / radius();
    return param > end ? Tavo::eInvalidInput : Tavo::eOk;
}

// The circle's derivative is reused as it is; the arc adds the range check, on the unwrapped end.
Tavo::ErrorStatus KtDbArcImp::getFirstDeriv(double param, KtGeVector3d &deriv) const
{
    double end = 0.0;
    (void)getEndParam(end);
    if (param < m_startAngle || param > end)
        return Tavo::eInvalidInput;
    return KtDbCircleImp::getFirstDeriv(param, deriv);
}

Tavo::ErrorStatus KtDbArcImp::getSecondDeriv(double param, KtGeVector3d &deriv) const
{
    double end = 0.0;
    (void)getEndParam(end);
    if (param < m_startAngle || param > end)
        return Tavo::eInvalidInput;
    return KtDbCircleImp::getSecondDeriv(param, deriv);
}

// Handed to the shared curve routine, which works on the facade and not on this object.
Tavo::ErrorStatus KtDbArcImp::getClosestPointTo(const KtGePoint3d &given,
                                                const KtGeVector3d &direction, KtGePoint3d &closest,
                                                bool extend) const
{
    return ktdbCurveAuxiClosestPoint(facade(), given, direction, closest, extend);
}

// The caller owns the copy. Cloning comes first; when it yields no arc, one is built from the
// geometry and the common entity data is copied over.
KtDbArc *KtDbArcImp::copyOfArc() const
{
    if (auto *arc = KtDbArc::cast(facade()->clone()))
        return arc;
    // Without the copy filer of the clone machinery the arc copies itself.
    auto *arc = new KtDbArc(center(), normal(), radius(), m_startAngle, m_endAngle);
    copyCommonDataTo(arc);
    return arc;
}

KtDbCurve *KtDbArcImp::copyOfCurve() const
{
    return copyOfArc();
}

// Starts from a full copy, so the piece takes its other data from the source. Angles past one turn
// are fine, as the setters reduce them.
KtDbArc *KtDbArcImp::pieceOfArc(double start, double end) const
{
    KtDbArc *arc = copyOfArc();
    (void)arc->setStartAngle(start);
    (void)arc->setEndAngle(end);
    return arc;
}

// A positive distance enlarges the radius and a negative one shrinks it: radius 5 with -2 gives 3.
// With -5 nothing is left, which counts as success with no curve appended, so callers must look at
// the array and not at the status alone.
Tavo::ErrorStatus KtDbArcImp::getOffsetCurves(double distance, KtArray<void *> &curves) const
{
    assertReadEnabled();
    if (radius() + distance <= kArcTol)
        return Tavo::eOk;
    double end = 0.0;
    (void)getEndParam(end);
    KtDbArc *arc = pieceOfArc(m_startAngle, end);
    (void)arc->setRadius(radius() + distance);
    curves.append(arc);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbArcImp::getSplitCurves(const KtArray<double> &params,
                                             KtArray<void *> &curves) const
{
    assertReadEnabled();
    const double s = m_startAngle;
    double e = 0.0;
    (void)getEndParam(e);
    double previous = s;
    for (int i = 0; i < params.length(); ++i) {
        const double p = params[i];
        // A parameter beyond an end by no more than the tolerance still counts as that end;
        // anything further out is refused.
        if (std::fabs(p - e) > kArcTol && std::fabs(p - s) > kArcTol && (p < s || p > e))
            return Tavo::eInvalidInput;
        // Parameters are taken in the order given, without sorting; the smaller of the two becomes
        // the start of the piece. One equal to the previous, or to the start at the outset, adds
        // no empty piece.
        if (std::fabs(p - previous) > kArcTol)
            curves.append(pieceOfArc(std::fmin(previous, p), std::fmax(previous, p)));
        previous = p;
    }
    // Closes with the rest of the arc, unless the last parameter was the end itself. An arc from 0
    // to π cut at π/3 and 2π/3 thus gives three pieces.
    if (std::fabs(previous - e) > kArcTol)
        curves.append(pieceOfArc(previous, e));
    return Tavo::eOk;
}

// Shifts the parameter by whole turns to the last position at or below the end. If that still lies
// on the arc, there is nothing to extend; otherwise the start moves back to it and the end stays.
// For an arc from 0 to π/2, the parameter π becomes -π, stored as π, and the arc then runs from π
// through 0 to π/2.
Tavo::ErrorStatus KtDbArcImp::extend(double newParam)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    const double s = m_startAngle;
    double e = 0.0;
    (void)getEndParam(e);
    double t = newParam;
    while (s > t)
        t += kArcTwoPi;
    while (t > e)
        t -= kArcTwoPi;
    if (t >= s)
        return Tavo::eInvalidInput;
    return setStartAngle(t);
}

Tavo::ErrorStatus KtDbArcImp::extend(bool extendStart, const KtGePoint3d &toPoint)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // Extending to a point belongs to the arc's curve protocol extension.
    KtRxClass *key = KtDbArcCurvePE::desc();
    const KtDbArcCurvePE *extension =
            key && facade() ? KtDbArcCurvePE::cast(facade()->queryX(key)) : nullptr;
    // Without a facade, a registered extension class or an extension attached to the arc, the call
    // ends here with the arc unchanged.
    if (!extension)
        return Tavo::eNotApplicable;
    return extension->extend(static_cast<KtDbCurve *>(facade()), extendStart, toPoint);
}

Tavo::ErrorStatus KtDbArcImp::getArea(double &area) const
{
    assertReadEnabled();
    const double r = radius();
    if (r < kArcTol) {
        area = 0.0;
        return Tavo::eOk;
    }
    double e = 0.0;
    (void)getEndParam(e);
    // The segment between the arc and its chord.
    const double sweep = e - m_startAngle;
    // The sector less the triangle on the chord. Radius 2 and sweep π give 2π, half the disc;
    // beyond π the sine is negative, so the triangle is added instead.
    area = 0.5 * r * r * (sweep - std::sin(sweep));
    return Tavo::eOk;
}

// The circle's fields come first, then start and end, the order in which dwgOutFields writes them.
// The angles are stored as read, without reduction to one turn, which is why later code works
// through getEndParam.
Tavo::ErrorStatus KtDbArcImp::dwgInFields(KtDbDwgFiler *filer)
{
    Tavo::ErrorStatus es = KtDbCircleImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    PvDwgFieldReader in(filer);
    if ((es = in.readDouble(m_startAngle)) != Tavo::eOk)
        return es;
    return in.readDouble(m_endAngle);
}

// The order must stay in step with dwgInFields. The results of the single writes are dropped
// because the filer's own status is returned at the end.
Tavo::ErrorStatus KtDbArcImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbCircleImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeDouble(m_startAngle);
    (void)filer->writeDouble(m_endAngle);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbArcImp::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbCircleImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // The circle's part has been read by now. Without the arc's own subclass section, the angles
    // keep their present values and the read still succeeds.
    if (!filer->atSubclassData(KtDbArc::desc()->name()))
        return Tavo::eOk;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        // The two angles may come in either order. Any other group goes to the shared reader
        // instead of being dropped.
        switch (rb.restype) {
        case 50:
            m_startAngle = rb.resval.rreal;
            break;
        case 51:
            m_endAngle = rb.resval.rreal;
            break;
        default:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
    return filer->filerStatus();
}

// The subclass marker has to stand between the circle's groups and the angles, since dxfInFields
// looks for it before it reads them.
Tavo::ErrorStatus KtDbArcImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    (void)KtDbCircleImp::dxfOutFields(filer);
    (void)filer->writeString(100, KtDbArc::desc()->name());
    (void)filer->writeDouble(50, m_startAngle);
    (void)filer->writeDouble(51, m_endAngle);
    return filer->filerStatus();
}

// The R12 format has no subclass markers, so the circle's reader handles the whole entity in one
// pass and fills the angles through the pointers.
Tavo::ErrorStatus KtDbArcImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    return readCircleGroups_R12(filer, &m_startAngle, &m_endAngle);
}

// The counterpart of the R12 reader: the circle's writer puts out the angles along with its own
// groups, as stored.
Tavo::ErrorStatus KtDbArcImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    return writeCircleGroups_R12(filer, &m_startAngle, &m_endAngle);
}
