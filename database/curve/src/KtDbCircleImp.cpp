// The circle: its data, the curve protocol, grips, snaps, transformation and filing.

#include "KtDbCircleImp.h"

#include "KtDbArc.h"
#include "KtDbCircle.h"
#include "KtDbCurveAuxi.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbEllipse.h"
#include "KtDbExtents.h"
#include "KtDbFilerController.h"
#include "KtDbListOutput.h"
#include "KtDbSystemInternals.h"
#include "KtDbXData.h"
#include "KtGeCircArc3d.h"
#include "KtGeContext.h"
#include "KtGeEllipArc3d.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxClass.h"
#include "PvDbDwgFilerHelper.h"
#include "PvDwgFieldReader.h"
#include "TavoResBuf.h"

#include <cmath>
#include <memory>

namespace {

constexpr _GUID kCircleClassId = {
        0xED985C6E, 0xCC7F, 0x413B, {0x96, 0xF9, 0x05, 0xE4, 0x9B, 0x9B, 0x83, 0xAB}};
// An absolute tolerance shared by lengths, parameters in radians and products of vectors. It does
// not grow with the size of the geometry.
constexpr double kCircleTol = 1e-10;
constexpr double kCircleTwoPi = 6.283185307179586;
constexpr double kCircleHalfPi = 1.5707963267948966;

// The filter for the tangent and perpendicular snaps of a full circle: each angle belongs to the
// curve, so no candidate is refused. The helpers take a function here so that a curve covering
// part of the circle can drop points outside its sweep.
bool circleAcceptsAll(const KtDbCircleImp &, const KtGePoint3d &)
{
    return true;
}

} // namespace

KtDbCircleImp::KtDbCircleImp(KtDbObject *facade) : KtDbCurveImp(facade) {}

KtDbCircleImp::~KtDbCircleImp() = default;

// The ellipse wants its major axis as a vector of full length and its minor axis as a ratio: radii
// 10 and 4 become the axis direction times 10 and the ratio 0.4. The caller owns the new ellipse.
// The result is null when the major radius is within the tolerance of zero.
KtDbCurve *KtDbCircleImp::makeEllipse(const KtGeEllipArc3d &arc)
{
    const double major = arc.majorRadius();
    // The negated comparison also refuses NaN, which a plain "less or equal" test would let
    // through to the division below.
    if (!(major > kCircleTol))
        return nullptr;
    auto *ellipse = new KtDbEllipse(arc.center(), arc.normal(), arc.majorAxis() * major,
                                    arc.minorRadius() / major);
    (void)ellipse->setStartParam(arc.startAng());
    (void)ellipse->setEndParam(arc.endAng());
    return ellipse;
}

KtGePoint3d KtDbCircleImp::center() const
{
    assertReadEnabled();
    return m_center;
}

// The setters share one order: ask for write access, store if it is granted, then record the
// graphics change. A refused write therefore leaves the old value in place. The centre is in world
// coordinates; setOcsCenter takes the other kind.
Tavo::ErrorStatus KtDbCircleImp::setCenter(const KtGePoint3d &center)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_center = center;
    recordGraphicsModified(true);
    return Tavo::eOk;
}

double KtDbCircleImp::radius() const
{
    assertReadEnabled();
    return m_radius;
}

Tavo::ErrorStatus KtDbCircleImp::setRadius(double radius)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_radius = radius;
    recordGraphicsModified(true);
    return Tavo::eOk;
}

double KtDbCircleImp::thickness() const
{
    assertReadEnabled();
    return optionalThickness();
}

Tavo::ErrorStatus KtDbCircleImp::setThickness(double thickness)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // Thickness goes through the base's optional storage, as the normal does, and not into a plain
    // member like the radius. Reading it back has to go through optionalThickness.
    storeOptionalThickness(thickness);
    recordGraphicsModified(true);
    return Tavo::eOk;
}

KtGeVector3d KtDbCircleImp::normal() const
{
    assertReadEnabled();
    return optionalNormal();
}

Tavo::ErrorStatus KtDbCircleImp::setNormal(const KtGeVector3d &normal)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    storeOptionalNormal(normal);
    recordGraphicsModified(true);
    return Tavo::eOk;
}

// The circle holds its centre in world coordinates while the files hold it in the frame of the
// normal. This gives the file's form without changing the circle; toWcsCenter is the way back.
KtGePoint3d KtDbCircleImp::ocsCenter() const
{
    const KtGeVector3d n = normal();
    // For a normal along z both frames coincide, so the stored centre is returned as it is, free
    // of rounding from a matrix.
    if (n.isEqualTo(KtGeVector3d::kZAxis))
        return m_center;
    // transformBy changes the point it is called on, so a copy is transformed and the member stays
    // in world coordinates.
    return KtGePoint3d(m_center).transformBy(KtGeMatrix3d::worldToPlane(n));
}

// Takes m_center to be in the frame of the normal and replaces it with the world point. It must
// run once per centre read and after the normal is in place: run twice it would turn the point
// twice, and run before the normal arrives it would use the wrong frame.
void KtDbCircleImp::toWcsCenter()
{
    const KtGeVector3d n = normal();
    if (!n.isEqualTo(KtGeVector3d::kZAxis))
        m_center.transformBy(KtGeMatrix3d::planeToWorld(n));
}

// The conversion runs only when the new centre was stored. After a refused write m_center is still
// the old world point, and converting that would move the circle. The normal has to be set
// beforehand.
Tavo::ErrorStatus KtDbCircleImp::setOcsCenter(const KtGePoint3d &center)
{
    const Tavo::ErrorStatus es = setCenter(center);
    if (es == Tavo::eOk)
        toWcsCenter();
    return es;
}

// The angle is in radians from the x axis of the circle's own frame. The offset is turned as a
// vector, so no translation enters, and the world centre is added last. With normal z, centre (1,
// 1, 0) and radius 2, the angle pi/2 gives (1, 3, 0).
KtGePoint3d KtDbCircleImp::pointAtAngle(double angle) const
{
    KtGeVector3d v(m_radius * std::cos(angle), m_radius * std::sin(angle), 0.0);
    v.transformBy(ocsToWorld());
    return m_center + v;
}

// The arc is newly allocated and passes to the caller, who has to delete it.
Tavo::ErrorStatus KtDbCircleImp::getGeCurveData(KtGeCircArc3d *&curve) const
{
    curve = new KtGeCircArc3d;
    getGeCircleData(*curve);
    return Tavo::eOk;
}

void KtDbCircleImp::getGeCircleData(KtGeCircArc3d &arc) const
{
    assertReadEnabled();
    const KtGeVector3d n = normal();
    // The sweep is one full turn. The arc's angles are counted from the vector that perpVector
    // derives from the normal.
    arc.set(m_center, n, n.perpVector(), m_radius, 0.0, kCircleTwoPi);
}

// One write check covers the three values, so either the whole circle is taken over or nothing
// changes. A normal passed in overrides the arc's own; null means the arc's is used. The centre is
// already a world point and needs no toWcsCenter.
Tavo::ErrorStatus KtDbCircleImp::setFromGeCircleData(const KtGeCircArc3d &arc,
                                                     const KtGeVector3d *normal)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    storeOptionalNormal(normal ? *normal : arc.normal());
    m_center = arc.center();
    m_radius = arc.radius();
    recordGraphicsModified(true);
    return Tavo::eOk;
}

// Both parts are needed for raise() to have a length. Without one, the raised points would
// coincide with the plain ones. The absolute value lets a negative thickness count, which extrudes
// against the normal.
bool KtDbCircleImp::isThick() const
{
    return std::fabs(thickness()) > kCircleTol && normal().length() > kCircleTol;
}

// The step from the plain circle to its raised copy: normal (0, 0, 1) with thickness -3 gives (0,
// 0, -3).
KtGeVector3d KtDbCircleImp::raise() const
{
    return normal() * thickness();
}

// A null pointer is accepted: nothing is written and the call still succeeds.
Tavo::ErrorStatus KtDbCircleImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kCircleClassId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbCircleImp::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    assertReadEnabled();
    plane.set(m_center, normal());
    planarity = KtDb::kPlanar;
    return Tavo::eOk;
}

// The order is a contract with moveGripPointsAt. Indices 0 to 3 are the points at 0, 90, 180 and
// 270 degrees, and 4 is the centre. A thick circle adds 5 to 9, the raised copies in the same
// order, so a raised index minus 5 is its plain twin.
Tavo::ErrorStatus KtDbCircleImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints) const
{
    assertReadEnabled();
    // The array may already hold points of the caller. The raised copies are read back from this
    // index on: with two points present, first is 2 and the plain grips sit at 2 to 6.
    const int first = gripPoints.length();
    for (int i = 0; i < 4; ++i)
        gripPoints.append(pointAtAngle(i * kCircleHalfPi));
    gripPoints.append(m_center);
    if (isThick()) {
        const KtGeVector3d up = raise();
        for (int i = 0; i < 5; ++i)
            gripPoints.append(gripPoints[first + i] + up);
    }
    return Tavo::eOk;
}

// Quadrant grips change the radius, centre grips move the circle, and a raised quadrant acts
// through its plain twin. An empty selection or a zero offset is refused before write access is
// asked for.
Tavo::ErrorStatus KtDbCircleImp::moveGripPointsAt(const KtArray<int> &indices,
                                                  const KtGeVector3d &offset)
{
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // A copy is sorted and extended, while the caller's list stays as it is for the membership
    // tests below.
    KtArray<int> work(indices);
    // Descending, so that a raised grip is reached before its plain twin.
    for (int i = 1; i < work.length(); ++i) {
        // Insertion sort, largest first: 0, 5, 2 becomes 5, 2, 0.
        for (int j = i; j > 0 && work[j - 1] < work[j]; --j) {
            const int swap = work[j];
            work[j] = work[j - 1];
            work[j - 1] = swap;
        }
    }
    // The length is read again on each pass because the loop may append. A lone index 7 appends 2,
    // and the next pass then sets the radius from quadrant 2.
    for (int i = 0; i < work.length(); ++i) {
        const int index = work[i];
        // Negative indices are skipped, and those above 9 match none of the branches below.
        if (index < 0)
            continue;
        // The raised centre moves the circle just when the plain centre is not selected as well.
        // With 9 and 4 both given, 9 is passed over and 4 does the move, so the offset is not
        // applied twice.
        if (index == 4 || (index == 9 && !indices.contains(4))) {
            (void)transformBy(KtGeMatrix3d::translation(offset));
        } else if (index >= 5 && index <= 8) {
            // The twin is added when the selection lacks it, so dragging both 5 and 0 does not
            // queue 0 a second time.
            if (!indices.contains(index - 5))
                work.append(index - 5);
        } else if (index <= 3) {
            // The new radius is the distance from the centre to the dragged point, whatever the
            // direction of the drag. With radius 5 and grip 0, an offset of 1 along x gives 6, and
            // an offset of 12 along y gives the vector (5, 12, 0) and so 13.
            const KtGeVector3d v = pointAtAngle(index * kCircleHalfPi) + offset - m_center;
            // A quadrant dropped exactly on the centre would collapse the circle, so it is refused
            // before the radius is written.
            if (v.length() == 0.0)
                return Tavo::eInvalidInput;
            m_radius = v.length();
            recordGraphicsModified(true);
        }
    }
    return Tavo::eOk;
}

// Stretch points are the grip points in the same order, so the index meanings are the same too.
Tavo::ErrorStatus KtDbCircleImp::getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const
{
    return getGripPoints(stretchPoints);
}

Tavo::ErrorStatus KtDbCircleImp::moveStretchPointsAt(const KtArray<int> &indices,
                                                     const KtGeVector3d &offset)
{
    if (indices.isEmpty())
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (raise().length() <= kCircleTol)
        return setCenter(m_center + offset);
    return Tavo::eOk;
}

// Appends up to two points, each followed by its raised copy when the circle has thickness. The
// filter sees the plain point alone, and the raised one shares its fate.
void KtDbCircleImp::appendTangentPoints(const KtGePoint3d &lastPoint,
                                        KtArray<KtGePoint3d> &snapPoints,
                                        bool (*accept)(const KtDbCircleImp &,
                                                       const KtGePoint3d &)) const
{
    // Worked in the circle's own frame, so that any normal gives the true tangent points.
    const KtGeMatrix3d toWorld = ocsToWorld();
    // In this frame the circle lies in the xy plane. Only x and y are used from here on, so a last
    // point off the plane counts as its foot on the plane.
    const KtGeVector3d d = KtGeVector3d(lastPoint - m_center).transformBy(toWorld.inverse());
    const double r = m_radius;
    const double dist = std::sqrt(d.x * d.x + d.y * d.y);
    // From inside the circle or from on it no pair of tangents exists. The test also catches a
    // last point at the centre, where the division by the distance would fail.
    if (r >= dist)
        return;
    // The tangent points lie where the circle meets the polar of the last point.
    const double along = r * r / dist;
    // Along and across are the two legs of the tangent point seen from the centre. Radius 3 and
    // distance 5 give 9 / 5 = 1.8 and the root of 9 - 3.24, which is 2.4. The clamp keeps rounding
    // from putting a small negative number under the root.
    const double across = std::sqrt(std::fmax(r * r - along * along, 0.0));
    const double ux = d.x / dist;
    const double uy = d.y / dist;
    const bool thick = thickness() != 0.0;
    for (int side = 0; side < 2; ++side) {
        const double sign = side == 0 ? 1.0 : -1.0;
        // (ux, uy) points to the last point and (-uy, ux) is its quarter turn, so the sign picks
        // the side. For a last point at (5, 0) from the centre and radius 3 the two results are
        // (1.8, 2.4) and (1.8, -2.4).
        KtGeVector3d v(along * ux - sign * across * uy, along * uy + sign * across * ux, 0.0);
        v.transformBy(toWorld);
        const KtGePoint3d point = m_center + v;
        if (!accept(*this, point))
            continue;
        snapPoints.append(point);
        if (thick)
            snapPoints.append(point + raise());
    }
}

// The candidates are the two points at the radius from the centre on the line through the centre
// and the last point, the one facing it first.
void KtDbCircleImp::appendPerpendicularPoints(const KtGePoint3d &lastPoint,
                                              KtArray<KtGePoint3d> &snapPoints,
                                              bool (*accept)(const KtDbCircleImp &,
                                                             const KtGePoint3d &)) const
{
    const double d = lastPoint.distanceTo(m_center);
    // At the centre the line has no direction, so no point is offered and the division below is
    // avoided.
    if (!(d > 0.0))
        return;
    // Scales the offset to the length of the radius: at distance 10 with radius 3 the factor is
    // 0.3.
    const KtGeVector3d v = (lastPoint - m_center) * (m_radius / d);
    const bool thick = thickness() != 0.0;
    const KtGePoint3d candidates[2] = {m_center + v, m_center - v};
    for (const KtGePoint3d &point : candidates) {
        if (!accept(*this, point))
            continue;
        snapPoints.append(point);
        if (thick)
            snapPoints.append(point + raise());
    }
}

// The nearest point is judged as seen in the view. The view's z axis is brought back to world
// coordinates and used as the projection direction, so a pick in a tilted view finds the point
// under it.
void KtDbCircleImp::appendNearestPoint(const KtGePoint3d &pickPoint, const KtGeMatrix3d &viewXform,
                                       KtArray<KtGePoint3d> &snapPoints) const
{
    const KtGeVector3d view = KtGeVector3d(KtGeVector3d::kZAxis).transformBy(viewXform.inverse());
    KtGePoint3d closest;
    // If the search fails, the snap adds nothing and getOsnapPoints still reports success.
    if (getClosestPointTo(pickPoint, view, closest, false) != Tavo::eOk)
        return;
    snapPoints.append(closest);
    if (isThick())
        snapPoints.append(closest + raise());
}

// Results are appended to what the array already holds. A mode without a case here adds nothing
// and is not an error, so callers have to look at the array, not at the status, to learn whether a
// snap was found.
Tavo::ErrorStatus KtDbCircleImp::getOsnapPoints(KtDb::OsnapMode mode, const KtGePoint3d &pickPoint,
                                                const KtGePoint3d &lastPoint,
                                                const KtGeMatrix3d &viewXform,
                                                KtArray<KtGePoint3d> &snapPoints) const
{
    assertReadEnabled();
    switch (mode) {
    case KtDb::kOsModeCen:
        snapPoints.append(m_center);
        if (isThick())
            snapPoints.append(m_center + raise());
        break;
    case KtDb::kOsModeQuad: {
        // Remembered for the same reason as in getGripPoints: the raised quadrants are built from
        // the plain ones just appended, which need not start at index 0.
        const int first = snapPoints.length();
        for (int i = 0; i < 4; ++i)
            snapPoints.append(pointAtAngle(i * kCircleHalfPi));
        if (isThick()) {
            for (int i = 0; i < 4; ++i)
                snapPoints.append(snapPoints[first + i] + raise());
        }
        break;
    }
    case KtDb::kOsModePerp:
        appendPerpendicularPoints(lastPoint, snapPoints, circleAcceptsAll);
        break;
    case KtDb::kOsModeTan:
        appendTangentPoints(lastPoint, snapPoints, circleAcceptsAll);
        break;
    case KtDb::kOsModeNear:
        appendNearestPoint(pickPoint, viewXform, snapPoints);
        break;
    default:
        break;
    }
    return Tavo::eOk;
}

// Tells whether the image of this circle is again a circle. Beyond the general test of the matrix,
// the two axes of the circle's own plane are carried through it and must come out equally long and
// still perpendicular.
bool KtDbCircleImp::keepsCircles(const KtGeMatrix3d &xform) const
{
    if (!xform.isUniScaledOrtho())
        return false;
    const KtGeMatrix3d toWorld = ocsToWorld();
    const KtGeVector3d x =
            KtGeVector3d(KtGeVector3d::kXAxis).transformBy(toWorld).transformBy(xform);
    const KtGeVector3d y =
            KtGeVector3d(KtGeVector3d::kYAxis).transformBy(toWorld).transformBy(xform);
    const double lx = x.length();
    const double ly = y.length();
    // The lengths are compared absolutely. The dot product is measured against lx * ly, so its
    // bound is on the cosine of the angle and does not depend on the scale.
    return std::fabs(lx - ly) <= KtGeContext::gTol.pointTol()
           && std::fabs(x.dotProduct(y)) <= lx * ly * KtGeContext::gTol.vectorTol();
}

// The matrix is checked before write access is requested, so an unsuitable one leaves the object
// untouched. Callers that need a result for an uneven scale use getTransformedCopy, which can
// answer with an ellipse.
Tavo::ErrorStatus KtDbCircleImp::transformBy(const KtGeMatrix3d &xform)
{
    if (!keepsCircles(xform))
        return Tavo::eCannotScaleNonUniformly;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // The scale in the circle's plane, measured while the old normal is still stored. ocsToWorld
    // follows the normal, so this has to come before setNormal.
    const double lx = KtGeVector3d(KtGeVector3d::kXAxis)
                              .transformBy(ocsToWorld())
                              .transformBy(xform)
                              .length();
    KtGeVector3d n = normal();
    n.transformBy(xform);
    // The transformed normal carries the scale along the extrusion. Scaling by 2 makes its length
    // 2, so thickness 3 becomes 6, and the division below returns the normal to unit length.
    // Radius 5 becomes 10 through lx.
    const double stretch = n.length();
    (void)setThickness(thickness() * stretch);
    // A normal that has shrunk to nothing has no direction, so the old one is kept and the
    // division by almost zero avoided.
    if (stretch > kCircleTol)
        (void)setNormal(n / stretch);
    m_center.transformBy(xform);
    m_radius *= lx;
    recordGraphicsModified(true);
    (void)xDataTransformBy(xform);
    return Tavo::eOk;
}

// Gives the image of the circle, or of the part from start to end, under an affine map. The angles
// are the circle's parameters and are converted to those of the ellipse.
KtGeEllipArc3d KtDbCircleImp::transformedEllipse(const KtGeMatrix3d &xform, double start,
                                                 double end) const
{
    const KtGeMatrix3d toWorld = ocsToWorld();
    const KtGeVector3d x = KtGeVector3d(KtGeVector3d::kXAxis).transformBy(toWorld) * m_radius;
    const KtGeVector3d y = KtGeVector3d(KtGeVector3d::kYAxis).transformBy(toWorld) * m_radius;
    // The image of the circle is the ellipse c + X cos t + Y sin t with conjugate half
    // diameters X and Y; its axes lie at the angle t0 where X sin t + Y cos t is perpendicular
    // to X cos t + Y sin t.
    const KtGeVector3d mx = KtGeVector3d(x).transformBy(xform);
    const KtGeVector3d my = KtGeVector3d(y).transformBy(xform);
    const KtGePoint3d c = KtGePoint3d(m_center).transformBy(xform);
    // The condition above means tan 2t = 2 X.Y / (X.X - Y.Y). Taking atan2 picks the angle where
    // the half diameter is longest: X = (1, 0, 0) and Y = (0, 2, 0) give atan2(0, -3) = pi, so t0
    // is pi/2, the major axis is Y and the minor is -X. When the image is still a circle both
    // arguments are 0 and t0 is 0.
    const double t0 =
            0.5 * std::atan2(2.0 * mx.dotProduct(my), mx.dotProduct(mx) - my.dotProduct(my));
    KtGeVector3d major = mx * std::cos(t0) + my * std::sin(t0);
    KtGeVector3d minor = my * std::cos(t0) - mx * std::sin(t0);
    double shift = t0;
    // Since t0 already marks the longest half diameter, this catches cases where rounding reverses
    // two nearly equal axes.
    if (minor.length() > major.length()) {
        const KtGeVector3d swap = major;
        major = minor;
        // Swapping is a further quarter turn along the curve. The minus sign keeps major x minor
        // pointing the same way, and the shift grows by pi/2 to match.
        minor = -swap;
        shift += kCircleHalfPi;
    }
    // The circle's angle t maps to the ellipse's parameter t - shift about the normal
    // major x minor.
    const double a = major.length();
    const double b = minor.length();
    // Subtracting the shift keeps the same points at both ends: with a shift of pi/2, the range 0
    // to 2 pi becomes -pi/2 to 3 pi/2.
    KtGeEllipArc3d ellipse(c, major / a, minor / b, a, b, start - shift, end - shift);
    return ellipse;
}

// A uniform transformation gives a transformed copy of the same kind of curve. Other matrices give
// an ellipse carrying this entity's properties. The circle itself does not change, and the caller
// owns the result.
Tavo::ErrorStatus KtDbCircleImp::getTransformedCopy(const KtGeMatrix3d &xform,
                                                    KtDbEntity *&copy) const
{
    assertReadEnabled();
    if (xform.isUniScaledOrtho()) {
        KtDbCurve *clone = copyOfCurve();
        if (!clone) {
            copy = nullptr;
            return Tavo::eNotApplicable;
        }
        if (clone->transformBy(xform) != Tavo::eOk) {
            // The clone has not been handed to anyone yet, so it has to be deleted here when the
            // transformation is refused.
            delete clone;
            copy = nullptr;
            return Tavo::eNotApplicable;
        }
        copy = clone;
        return Tavo::eOk;
    }
    KtDbCurve *ellipse = makeEllipse(transformedEllipse(xform, 0.0, kCircleTwoPi));
    if (!ellipse)
        return Tavo::eNotApplicable;
    (void)ellipse->setPropertiesFrom(static_cast<const KtDbEntity *>(facade()));
    copy = ellipse;
    return Tavo::eOk;
}

// Cloning goes through the facade, so the copy has the facade's own type. The caller owns the
// result.
KtDbCurve *KtDbCircleImp::copyOfCurve() const
{
    if (auto *curve = KtDbCurve::cast(facade()->clone()))
        return curve;
    // Without the copy filer of the clone machinery the circle copies itself.
    auto *circle = new KtDbCircle(m_center, normal(), m_radius);
    copyCommonDataTo(circle);
    return circle;
}

// The circle goes out as one primitive, with centre and normal in world coordinates, so no frame
// has to be pushed first.
bool KtDbCircleImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    // Hide and shade regenerations fill the disc.
    worldDraw->subEntityTraits().setFillType(
            static_cast<int>(worldDraw->regenType()) == 3 ? kKtGiFillAlways : kKtGiFillNever);
    (void)worldDraw->geometry().circle(m_center, m_radius, normal());
    return true;
}

void KtDbCircleImp::list() const
{
    assertReadEnabled();
    KtDbCurveImp::list();
    if (thickness() > 0.0)
        list_printfReal(thickness(), 11010);
    list_printfWcsPt3dToUcs(m_center, 11141);
    list_printfReal(m_radius, 11142);
    // The default normal is left out of the listing. The print routine takes a point, so the
    // direction is added to the origin to become one.
    if (!normal().isEqualTo(KtGeVector3d::kZAxis))
        list_printfPoint3d(KtGePoint3d::kOrigin + normal(), 11143);
    // The last two values are derived from the radius: 3 gives a circumference of 18.85 here and
    // an area of 28.27 below.
    list_printfReal(kCircleTwoPi * m_radius, 11144);
    list_printfReal(kCircleTwoPi / 2.0 * m_radius * m_radius, 11252);
}

bool KtDbCircleImp::isClosed() const
{
    return true;
}

bool KtDbCircleImp::isPeriodic() const
{
    return true;
}

Tavo::ErrorStatus KtDbCircleImp::getStartParam(double &param) const
{
    assertReadEnabled();
    param = 0.0;
    return Tavo::eOk;
}

// One full turn in radians. The parameter is the angle used by pointAtAngle, so the end meets the
// start.
Tavo::ErrorStatus KtDbCircleImp::getEndParam(double &param) const
{
    assertReadEnabled();
    param = kCircleTwoPi;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbCircleImp::getStartPoint(KtGePoint3d &point) const
{
    assertReadEnabled();
    point = pointAtAngle(0.0);
    return Tavo::eOk;
}

// Answered by the start point and not by evaluating 2 pi, whose sine is not exactly 0 in floating
// point. Start and end therefore compare as identical.
Tavo::ErrorStatus KtDbCircleImp::getEndPoint(KtGePoint3d &point) const
{
    return getStartPoint(point);
}

// The parameter is not limited to 0 to 2 pi. Values outside wrap by the periodicity of sine and
// cosine: -pi/2 and 3 pi/2 give the same point up to rounding.
Tavo::ErrorStatus KtDbCircleImp::getPointAtParam(double param, KtGePoint3d &point) const
{
    assertReadEnabled();
    point = pointAtAngle(param);
    return Tavo::eOk;
}

// Works in the circle's own frame and returns the angle in the range from 0 up to, but not
// including, 2 pi. The distance from the centre is not tested, so a point inside or outside the
// circle gives the angle of the ray through it.
Tavo::ErrorStatus KtDbCircleImp::getParamAtPoint(const KtGePoint3d &point, double &param) const
{
    assertReadEnabled();
    const KtGeVector3d d = KtGeVector3d(point - m_center).transformBy(ocsToWorld().inverse());
    // In this frame z is the height above the circle's plane. Points off the plane are refused,
    // those on the raised copy of a thick circle among them.
    if (std::fabs(d.z) > kCircleTol)
        return Tavo::eInvalidInput;
    // The centre has no angle. The parameter is set to 0, but the status still reports failure.
    if (std::fabs(d.x) <= kCircleTol && std::fabs(d.y) <= kCircleTol) {
        param = 0.0;
        return Tavo::eInvalidInput;
    }
    double angle = std::atan2(d.y, d.x);
    // atan2 gives angles from -pi to pi. A point straight below the centre comes out as -pi/2 and
    // is lifted to 3 pi/2, about 4.712.
    if (angle < 0.0)
        angle += kCircleTwoPi;
    // A tiny negative angle plus 2 pi can round to 2 pi itself. It is folded to 0 so that the
    // start of the circle has one parameter.
    param = angle >= kCircleTwoPi ? 0.0 : angle;
    return Tavo::eOk;
}

// Arc length is radius times angle: radius 2 at parameter 1.5 gives 3. The parameter is not
// wrapped, so two turns give twice the circumference and negative values give negative lengths.
Tavo::ErrorStatus KtDbCircleImp::getDistAtParam(double param, double &dist) const
{
    assertReadEnabled();
    dist = param * m_radius;
    return Tavo::eOk;
}

// The inverse of getDistAtParam: length 3 on radius 2 gives 1.5. Lengths beyond the circumference
// give parameters beyond 2 pi.
Tavo::ErrorStatus KtDbCircleImp::getParamAtDist(double dist, double &param) const
{
    assertReadEnabled();
    param = dist / m_radius;
    return Tavo::eOk;
}

// The derivative of pointAtAngle by its angle. Its length is the radius, not 1, so callers that
// want a unit tangent have to normalize it.
Tavo::ErrorStatus KtDbCircleImp::getFirstDeriv(double param, KtGeVector3d &deriv) const
{
    assertReadEnabled();
    deriv.set(-m_radius * std::sin(param), m_radius * std::cos(param), 0.0);
    deriv.transformBy(ocsToWorld());
    return Tavo::eOk;
}

// Points from the curve to the centre, with the length of the radius. The centre drops out of both
// derivatives, so turning the vector into world coordinates is enough.
Tavo::ErrorStatus KtDbCircleImp::getSecondDeriv(double param, KtGeVector3d &deriv) const
{
    assertReadEnabled();
    deriv.set(-m_radius * std::cos(param), -m_radius * std::sin(param), 0.0);
    deriv.transformBy(ocsToWorld());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbCircleImp::getClosestPointTo(const KtGePoint3d &given, KtGePoint3d &closest,
                                                   bool extend) const
{
    return getClosestPointTo(given, KtGeVector3d(0.0, 0.0, 0.0), closest, extend);
}

Tavo::ErrorStatus KtDbCircleImp::getClosestPointTo(const KtGePoint3d &given,
                                                   const KtGeVector3d &direction,
                                                   KtGePoint3d &closest, bool extend) const
{
    // The shared routine gets the facade, so it works on the database curve and not on this
    // implementation object.
    return ktdbCurveAuxiClosestPoint(facade(), given, direction, closest, extend);
}

// Projects along the plane's own normal, which makes this a special case of getProjectedCurve.
Tavo::ErrorStatus KtDbCircleImp::getOrthoProjectedCurve(const KtGePlane &plane,
                                                        KtDbCurve *&projected) const
{
    return getProjectedCurve(plane, plane.normal(), projected);
}

// There are three outcomes: a shifted copy for a parallel plane, an ellipse for a tilted one, and
// eInvalidInput when no such curve exists. The circle itself does not change, and the caller owns
// the new curve.
Tavo::ErrorStatus KtDbCircleImp::getProjectedCurve(const KtGePlane &plane,
                                                   const KtGeVector3d &direction,
                                                   KtDbCurve *&projected) const
{
    assertReadEnabled();
    // Cleared first, so the failing paths below leave a null pointer and not the caller's old
    // value.
    projected = nullptr;
    // A direction lying in the plane never meets it, so nothing can be projected along it.
    if (std::fabs(plane.normal().dotProduct(direction)) <= kCircleTol)
        return Tavo::eInvalidInput;
    // Onto a parallel plane the curve only moves along direction.
    if (normal().isParallelTo(plane.normal())) {
        KtDbCurve *copy = copyOfCurve();
        if (!copy)
            return Tavo::eInvalidInput;
        (void)static_cast<KtDbCircleImp *>(KtDbSystemInternals::getImpObject(copy))
                ->setCenter(m_center.project(plane, direction));
        projected = copy;
        return Tavo::eOk;
    }
    // Otherwise the projection is an elliptical arc, or a segment when the curve is seen
    // edge-on, which has no ellipse.
    double start = 0.0;
    double end = 0.0;
    (void)getStartParam(start);
    (void)getEndParam(end);
    const KtGeMatrix3d projection = KtGeMatrix3d::projection(plane, direction);
    const KtGeVector3d x = KtGeVector3d(KtGeVector3d::kXAxis).transformBy(ocsToWorld());
    const KtGeVector3d y = KtGeVector3d(KtGeVector3d::kYAxis).transformBy(ocsToWorld());
    const KtGeVector3d px = KtGeVector3d(x).transformBy(projection);
    const KtGeVector3d py = KtGeVector3d(y).transformBy(projection);
    // The axes have unit length, so the length of the cross product is the factor by which the
    // projection shrinks area. An orthogonal projection of a circle tilted by 60 degrees gives
    // 0.5, and an edge-on view gives 0. A circle without a radius is refused here as well.
    if (px.crossProduct(py).length() <= kCircleTol || m_radius <= kCircleTol)
        return Tavo::eInvalidInput;
    KtDbCurve *ellipse = makeEllipse(transformedEllipse(projection, start, end));
    if (!ellipse)
        return Tavo::eInvalidInput;
    (void)ellipse->setPropertiesFrom(static_cast<const KtDbEntity *>(facade()));
    projected = ellipse;
    return Tavo::eOk;
}

// A positive distance grows the circle and a negative one shrinks it: radius 5 with -2 gives 3.
// The new circle is appended as an untyped pointer, and the caller has to take it over.
Tavo::ErrorStatus KtDbCircleImp::getOffsetCurves(double distance, KtArray<void *> &curves) const
{
    assertReadEnabled();
    // An inward offset that uses up the radius, such as -5 on radius 5, leaves no curve. That
    // counts as success with nothing appended.
    if (m_radius + distance <= kCircleTol)
        return Tavo::eOk;
    auto *circle = new KtDbCircle(m_center, normal(), m_radius + distance);
    copyCommonDataTo(circle);
    curves.append(circle);
    return Tavo::eOk;
}

// Offsetting takes place in the circle's own plane, so a normal that is not parallel to the
// circle's is refused. The zero vector has no direction to compare and is tested first.
Tavo::ErrorStatus KtDbCircleImp::getOffsetCurvesGivenPlaneNormal(const KtGeVector3d &planeNormal,
                                                                 double distance,
                                                                 KtArray<void *> &curves) const
{
    assertReadEnabled();
    if (planeNormal.isZeroLength() || !planeNormal.isParallelTo(normal()))
        return Tavo::eInvalidInput;
    return getOffsetCurves(distance, curves);
}

// Cuts the circle into arcs between neighbouring parameters, in the order given. The list is not
// sorted here, so callers pass the parameters in ascending order. The values 0, pi and 3 pi/2 give
// the arcs 0 to pi, pi to 3 pi/2, and 3 pi/2 back to 0.
Tavo::ErrorStatus KtDbCircleImp::getSplitCurves(const KtArray<double> &params,
                                                KtArray<void *> &curves) const
{
    assertReadEnabled();
    if (params.isEmpty())
        return Tavo::eOk;
    const KtGeVector3d n = normal();
    // Appends one arc on the same centre, normal and radius and gives it the circle's common data.
    // The arcs belong to the caller once they are in the array.
    auto piece = [&](double from, double to) {
        auto *arc = new KtDbArc(m_center, n, m_radius, from, to);
        copyCommonDataTo(arc);
        curves.append(arc);
    };
    double last = params[0];
    for (int i = 1; i < params.length(); ++i) {
        // A repeated parameter would give an arc without length, so it is skipped: 1, 1, 2 gives
        // the pieces 1 to 2 and 2 to 1.
        if (std::fabs(params[i] - last) > kCircleTol) {
            piece(last, params[i]);
            last = params[i];
        }
    }
    // The circle is closed, so the last cut is joined to the first across the parameter 0. An open
    // curve would not have this piece.
    piece(params[params.length() - 1], params[0]);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbCircleImp::getSplitCurves(const KtArray<KtGePoint3d> &points,
                                                KtArray<void *> &curves) const
{
    return splitAtPointParams(points, curves);
}

Tavo::ErrorStatus KtDbCircleImp::getArea(double &area) const
{
    assertReadEnabled();
    area = kCircleTwoPi / 2.0 * m_radius * m_radius;
    return Tavo::eOk;
}

// The fields must be read in the order dwgOutFields writes them: base data, centre, radius, then
// thickness and normal. The centre is stored in the frame of the normal, which comes later, so it
// stays unconverted until the end.
Tavo::ErrorStatus KtDbCircleImp::dwgInFields(KtDbDwgFiler *filer)
{
    // The entity's read enables write for a new object; one read again is enabled here.
    if (!isNewObject())
        (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbCurveImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return filer->filerStatus();
    PvDwgFieldReader in(filer);
    (void)in.readPoint3d(m_center);
    double radius = 0.0;
    (void)in.readDouble(radius);
    // A negative radius in the file is stored as 0. It is read into a local first so that the
    // member does not take the raw value.
    m_radius = radius < 0.0 ? 0.0 : radius;
    double thick = 0.0;
    KtGeVector3d n = KtGeVector3d::kZAxis;
    // From version 22 on a flag precedes each of the two values, and true means the default
    // applies and no value follows. The flag has to be honoured, or the reads after it would be
    // out of step with the file. Older files hold both values without flags.
    if (filerVersion(filer) >= 22) {
        bool zeroThickness = true;
        (void)in.readBool(zeroThickness);
        if (!zeroThickness)
            (void)in.readDouble(thick);
        bool defaultNormal = true;
        (void)in.readBool(defaultNormal);
        if (!defaultNormal)
            (void)in.readVector3d(n);
    } else {
        (void)in.readDouble(thick);
        (void)in.readVector3d(n);
    }
    // A normal along z is kept as (0, 0, +-1), a zero one pointing down.
    if (n.x == 0.0 && n.y == 0.0)
        n.z = n.z > 0.0 ? 1.0 : -1.0;
    if (isNewObject()) {
        // Write is enabled already: the values go in as the setters store them.
        storeOptionalThickness(thick);
        storeOptionalNormal(n);
        markGraphicsModified();
    } else {
        (void)setThickness(thick);
        (void)setNormal(n);
    }
    // Comes after both branches above because the conversion reads the stored normal. Before this
    // line m_center still holds the file's coordinates.
    toWcsCenter();
    return filer->filerStatus();
}

// Writes the centre in the frame of the normal, as dwgInFields expects, so a circle with a tilted
// normal comes back at the same world point.
Tavo::ErrorStatus KtDbCircleImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    if (KtDbCurveImp::dwgOutFields(filer) != Tavo::eOk)
        return filer->filerStatus();
    (void)filer->writePoint3d(ocsCenter());
    (void)filer->writeDouble(m_radius);
    (void)PvDbDwgFilerHelper::writeThicknessAndExtrusion(filer, thickness(), normal());
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbCircleImp::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbCurveImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the circle's own data section there is nothing to read. That is not an error, and
    // the values stay as they were.
    if (!filer->atSubclassData(KtDbCircle::desc()->name()))
        return Tavo::eOk;
    const bool bag = filer->filerType() == KtDb::kBagFiler;
    bool hasElevation = false;
    double elevation = 0.0;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 10:
            m_center.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 38:
            // The elevation is taken from a bag alone. From other filers the group is dropped, and
            // the z of the centre stands.
            if (bag) {
                elevation = rb.resval.rreal;
                hasElevation = true;
            }
            break;
        case 39:
            (void)setThickness(rb.resval.rreal);
            break;
        case 40:
            // A negative radius is taken as 0, as the binary files do.
            m_radius = rb.resval.rreal < 0.0 ? 0.0 : rb.resval.rreal;
            break;
        case 210:
            (void)setNormal(checkNormal(
                    KtGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]),
                    filer->controller() ? filer->controller()->getAuditInfo() : nullptr,
                    objectId()));
            break;
        // Groups the circle does not know go to the shared handler, so common entity data among
        // them is not lost.
        default:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
    // Groups may come in varying order, so the elevation is applied after the loop, when a later
    // group 10 can no longer overwrite it. It is a height in the frame of the normal and must go
    // in before the conversion below.
    if (hasElevation)
        m_center.z = elevation;
    // Waits for the end of the loop because the normal in group 210 may follow the centre in group
    // 10.
    toWcsCenter();
    recordGraphicsModified(true);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbCircleImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbCurveImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    // When the filer asks for defaults, zero thickness and the z normal are written too. Otherwise
    // they are left out, and a reader has to assume them.
    const bool defaults = filer->includesDefaultValues();
    (void)filer->writeString(100, KtDbCircle::desc()->name());
    if (thickness() != 0.0 || defaults)
        (void)filer->writeDouble(39, thickness());
    (void)filer->writePoint3d(10, ocsCenter());
    (void)filer->writeDouble(40, m_radius, 16);
    // A bag gets the normal in each case, while a file gets it when it differs from z or when
    // defaults are wanted.
    if (filer->filerType() == KtDb::kBagFiler || !normal().isEqualTo(KtGeVector3d::kZAxis)
        || defaults)
        (void)filer->writeVector3d(210, normal(), 16);
    return filer->filerStatus();
}

// Shared reader for the older format. The angle pointers let a curve with a sweep receive groups
// 50 and 51; the values are passed on as read, without conversion. With null pointers, as for the
// circle, those groups go to the shared handler.
Tavo::ErrorStatus KtDbCircleImp::readCircleGroups_R12(KtDbDxfFiler *filer, double *startAngle,
                                                      double *endAngle)
{
    (void)assertWriteEnabled(true, true);
    // The values are gathered in locals and stored after the loop, so the order of the groups does
    // not matter. A group that does not appear leaves the initial value here to be stored.
    KtGePoint3d center;
    // Starts at zero and not at z, so that a normal arriving coordinate by coordinate does not mix
    // with a default. Whether it is used at all is decided by normalRead.
    KtGeVector3d n(0.0, 0.0, 0.0);
    bool normalRead = false;
    double elevation = 0.0;
    bool zRead = false;
    double radius = 0.0;
    if (!filer->atEndOfObject()) {
        resbuf rb{};
        for (;;) {
            // The file reader hands 10 and 210 over as whole points, as a bag does; a filer
            // that hands the coordinates one by one follows with 20 and 30.
            rb = resbuf{};
            // The test for extended data comes before the read, so the first of those groups is
            // not consumed here.
            if (filer->atExtendedData() || filer->readResBuf(&rb) != Tavo::eOk)
                break;
            switch (rb.restype) {
            case 10:
                center.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
                break;
            case 20:
                center.y = rb.resval.rreal;
                break;
            case 30:
                center.z = rb.resval.rreal;
                // Records that a height was given outright. Then even a height of 0 wins over the
                // elevation.
                zRead = true;
                break;
            case 38:
                // Held back until the loop ends. With no group 30 and a centre z of 0, an
                // elevation of 5 gives z = 5; a centre z of 2 stays 2.
                elevation = rb.resval.rreal;
                break;
            case 40:
                radius = rb.resval.rreal;
                break;
            case 50:
                if (startAngle)
                    *startAngle = rb.resval.rreal;
                else
                    (void)dxfReadData(filer, rb.restype, rb);
                break;
            case 51:
                if (endAngle)
                    *endAngle = rb.resval.rreal;
                else
                    (void)dxfReadData(filer, rb.restype, rb);
                break;
            case 210:
                normalRead = true;
                n.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
                break;
            case 220:
                normalRead = true;
                n.y = rb.resval.rreal;
                break;
            case 230:
                normalRead = true;
                n.z = rb.resval.rreal;
                break;
            default:
                (void)dxfReadData(filer, rb.restype, rb);
                break;
            }
            // Asked after each group, so the loop stops at the end of the object without trying
            // another read.
            if (filer->atEndOfObject())
                break;
        }
    }
    // The normal is brought to unit length, (0, 0, 2) to (0, 0, 1). One of zero length has no
    // direction and is ignored, which leaves the stored normal in place.
    if (normalRead && !n.isZeroLength())
        (void)setNormal(n.normal());
    // A point read whole cannot tell a missing 30 from 0.
    if (!zRead && center.z == 0.0 && std::fabs(elevation) > kCircleTol)
        center.z = elevation;
    m_center = center;
    m_radius = radius < 0.0 ? 0.0 : radius;
    // Follows both the normal and the centre, since it reads the one to convert the other.
    toWcsCenter();
    recordGraphicsModified(true);
    return Tavo::eOk;
}

// The counterpart of readCircleGroups_R12. An angle is written when its pointer is not null, so
// the circle passes null for both and gets a record without a sweep.
Tavo::ErrorStatus KtDbCircleImp::writeCircleGroups_R12(KtDbDxfFiler *filer,
                                                       const double *startAngle,
                                                       const double *endAngle) const
{
    assertReadEnabled();
    (void)KtDbCurveImp::dxfOutFields_R12(filer);
    const bool defaults = filer->includesDefaultValues();
    const int version = filerVersion(filer);
    if (thickness() != 0.0 || defaults)
        (void)filer->writeDouble(39, thickness());
    const KtGePoint3d c = ocsCenter();
    // Below version 12 the centre goes out with x and y alone, and the normal is left out as well.
    // The coordinates are those of the circle's own frame in either case.
    if (version < 12)
        (void)filer->writePoint2d(10, KtGePoint2d(c.x, c.y));
    else
        (void)filer->writePoint3d(10, c);
    (void)filer->writeDouble(40, m_radius, 16);
    if (startAngle)
        (void)filer->writeDouble(50, *startAngle);
    if (endAngle)
        (void)filer->writeDouble(51, *endAngle);
    if (version >= 12 && (!normal().isEqualTo(KtGeVector3d::kZAxis) || defaults))
        (void)filer->writeVector3d(210, normal(), 16);
    return filer->filerStatus();
}

// A full circle has no start or end angle to receive, hence the two null pointers; the same holds
// for the writer below.
Tavo::ErrorStatus KtDbCircleImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    return readCircleGroups_R12(filer, nullptr, nullptr);
}

Tavo::ErrorStatus KtDbCircleImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    return writeCircleGroups_R12(filer, nullptr, nullptr);
}
