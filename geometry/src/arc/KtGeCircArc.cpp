// Circular arc facades: circle-style arguments turned into the elliptical implementation's form.
#include "KtGeCircArc2d.h"
#include "KtGeCircArc3d.h"
#include "KtGeConvert.h"
#include "KtGeEllipArc3dImp.h"
#include "KtGeFacadeBinding.h"
#include "KtGeLine2d.h"
#include "KtGeLine3d.h"
#include "KtGeLinearEnt2d.h"
#include "KtGeLinearEnt3d.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGePlanarEnt.h"
#include "KtGePlanarEntImp.h"
#include "KtGePlane.h"
#include "KtGePlaneImp.h"

#include <cmath>

namespace {

// The circle-style form: normal −Z for a clockwise arc, the minor axis a quarter turn from the
// reference vector about that normal.
void setCircle2d(KtGeEllipArc3dImp &imp, const KtGePoint2d &center, double radius,
                 double startAngle, double endAngle, const KtGeVector2d &refVec, bool clockWise)
{
    // The normal's sign is the only thing that records the direction of travel; there is no
    // separate clockwise flag. With a counterclockwise arc and refVec (1, 0) the minor axis
    // becomes (0, 1); with a clockwise one it becomes (0, -1), so growing angles run the other way
    // round.
    KtGeVector3d n(0.0, 0.0, clockWise ? -1.0 : 1.0);
    KtGeVector3d ref = lift(refVec);
    // The order n × ref matters, because ref × n would swap clockwise and counterclockwise. The
    // same radius is passed twice to keep the elliptical form a circle. refVec is not normalized
    // here, so its length reaches the implementation as given and sets the length of the minor
    // axis too.
    imp.set(lift(center), ref, n.crossProduct(ref), radius, radius, startAngle, endAngle);
}

// The arc through S, the point at the given distance from the chord's middle, and E.
void bulgeThreePoints(const KtGePoint2d &start, const KtGePoint2d &end, double value, bool isHeight,
                      KtGePoint3d &middle)
{
    // The chord runs from start to end, so swapping the two points flips n and puts the arc on the
    // other side.
    KtGeVector2d v = end - start;
    // (-v.y, v.x) is the chord turned a quarter turn counterclockwise, so n points to the left of
    // the direction of travel.
    KtGeVector2d n = KtGeVector2d(-v.y, v.x).normal(KtGeContext::gTol);
    // A bulge is the arc's height divided by half the chord, so it has to be scaled by that half
    // length; a height is already a distance. With a chord of length 4 and a bulge of 0.5, the
    // height is 0.5 * 4 * 0.5 = 1.
    double height = isHeight ? value : value * v.length() * 0.5;
    // Subtracting puts a positive value to the right of the chord, which makes the arc run
    // counterclockwise. From (0, 0) to (4, 0) with height 1, n is (0, 1) and the point is (2, -1);
    // height -1 gives (2, 1) and a clockwise arc. A value of 0 leaves the point on the chord, so
    // the three points are collinear and define no circle.
    KtGePoint2d m = start + v * 0.5 - n * height;
    middle = lift(m);
}

} // namespace

// 2D ----------------------------------------------------------------------------------------------

KtGeCircArc2d::KtGeCircArc2d()
{
    // A circle has no implementation class of its own: it is an elliptical arc implementation
    // bound under the circle's type tag. Every other method relies on m_pImpl having been filled
    // by one of the constructors.
    KtGeFacadeBinding::bindNew<KtGeEllipArc3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kCircArc2d);
}

// The defaulted copy adds nothing specific to arcs, so how the implementation is copied is decided
// by the base class.
KtGeCircArc2d::KtGeCircArc2d(const KtGeCircArc2d &source) = default;

// A full circle is the angle form run from 0 to two pi. The reference vector and the direction
// come from the default arguments declared with that constructor.
KtGeCircArc2d::KtGeCircArc2d(const KtGePoint2d &center, double radius)
    : KtGeCircArc2d(center, radius, 0.0, kTwoPi)
{}

// Delegating to the default constructor comes first because setCircle2d writes into an existing
// implementation. The matching set overload uses the same helper, so construction and resetting
// give the same arc.
KtGeCircArc2d::KtGeCircArc2d(const KtGePoint2d &center, double radius, double startAngle,
                             double endAngle, const KtGeVector2d &refVec, bool isClockWise)
    : KtGeCircArc2d()
{
    setCircle2d(*KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl), center, radius, startAngle,
                endAngle, refVec, isClockWise);
}

// The points go straight to the implementation's three-point constructor. This form has no way to
// tell the caller that the points fail to define a circle; the set overload with an error argument
// does.
KtGeCircArc2d::KtGeCircArc2d(const KtGePoint2d &startPoint, const KtGePoint2d &point,
                             const KtGePoint2d &endPoint)
{
    KtGeFacadeBinding::bindNew<KtGeEllipArc3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kCircArc2d,
                                                  lift(startPoint), lift(point), lift(endPoint));
}

// The bulge is first turned into a third point so that the three-point constructor can be reused.
// The set overload with the same arguments does not pass through this conversion but hands the
// bulge to the implementation, so a change of sign or scale in the helper would not reach it.
KtGeCircArc2d::KtGeCircArc2d(const KtGePoint2d &startPoint, const KtGePoint2d &endPoint,
                             double bulge, bool isHeight)
{
    KtGePoint3d middle;
    // middle has to be computed before binding, since the implementation is built from it. It goes
    // between the two end points, in the order in which the arc passes through them.
    bulgeThreePoints(startPoint, endPoint, bulge, isHeight, middle);
    KtGeFacadeBinding::bindNew<KtGeEllipArc3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kCircArc2d,
                                                  lift(startPoint), middle, lift(endPoint));
}

// All the copying is done by the base class. A data member added to this class would have to be
// copied here as well.
KtGeCircArc2d &KtGeCircArc2d::operator=(const KtGeCircArc2d &source)
{
    KtGeCurve2d::operator=(source);
    return *this;
}

// The 2D line is backed by a 3D linear implementation, so both operands can be intersected in 3D
// and the results brought back to 2D.
bool KtGeCircArc2d::intersectWith(const KtGeLinearEnt2d &line, int &intn, KtGePoint2d &p1,
                                  KtGePoint2d &p2, const KtGeTol &tol) const
{
    KtGePoint3d q1, q2;
    // The implementation requires this argument, but its value is dropped: a caller of this
    // overload is not told about an overlap.
    bool overlap = false;
    bool found = KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->intersectWithLine(
            *KtGeFacadeBinding::impOf<KtGeLinearEnt3dImp>(line), intn, q1, q2, overlap, tol);
    // Points are copied out only as far as the count vouches for them. With intn equal to 1, p1 is
    // written and p2 keeps the value the caller had in it; with 0 both stay as they were.
    if (intn > 0)
        p1 = drop(q1);
    if (intn > 1)
        p2 = drop(q2);
    return found;
}

// Both operands are elliptical arc implementations, and the same copying rule holds as for a line:
// test intn before reading p1 or p2.
bool KtGeCircArc2d::intersectWith(const KtGeCircArc2d &arc, int &intn, KtGePoint2d &p1,
                                  KtGePoint2d &p2, const KtGeTol &tol) const
{
    KtGePoint3d q1, q2;
    // Coincident arcs can share a stretch instead of separate points. That flag ends here, so
    // callers have only the return value and intn to go by.
    bool overlap = false;
    bool found = KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->intersectWithArc(
            *KtGeFacadeBinding::impOf<KtGeEllipArc3dImp>(arc), intn, q1, q2, overlap, tol);
    if (intn > 0)
        p1 = drop(q1);
    if (intn > 1)
        p2 = drop(q2);
    return found;
}

// line is an output. The tangent is written into the implementation already behind the caller's
// object, so no new line is created and whatever line described before may be replaced.
bool KtGeCircArc2d::tangent(const KtGePoint2d &point, KtGeLine2d &line, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->tangent(
            lift(point), *KtGeFacadeBinding::impOf<KtGeLinearEnt3dImp>(line), tol);
}

// This form differs from the one above only in passing on the implementation's error code, for
// callers that need the reason and not just true or false.
bool KtGeCircArc2d::tangent(const KtGePoint2d &point, KtGeLine2d &line, const KtGeTol &tol,
                            KtGe::ErrorCondition &error) const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->tangent(
            lift(point), *KtGeFacadeBinding::impOf<KtGeLinearEnt3dImp>(line), tol, error);
}

bool KtGeCircArc2d::isInside(const KtGePoint2d &point, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->isInside(lift(point), tol);
}

KtGePoint2d KtGeCircArc2d::center() const
{
    return drop(KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->center());
}

// The major radius can stand for the circle's radius because the setters here write both radii
// with the same value.
double KtGeCircArc2d::radius() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->majorRadius();
}

double KtGeCircArc2d::startAng() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->startAng();
}

double KtGeCircArc2d::endAng() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->endAng();
}

bool KtGeCircArc2d::isClockWise() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->isClockWise();
}

KtGeVector2d KtGeCircArc2d::refVec() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->refVec();
}

KtGePoint2d KtGeCircArc2d::startPoint() const
{
    return drop(KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->startPoint());
}

KtGePoint2d KtGeCircArc2d::endPoint() const
{
    return drop(KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->endPoint());
}

KtGeCircArc2d &KtGeCircArc2d::setCenter(const KtGePoint2d &center)
{
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->setCenter(lift(center));
    return *this;
}

// Both radii have to change together. Setting only the major one from 2 to 5 would leave a 5 by 2
// ellipse behind a circle facade, while radius() would still report 5.
KtGeCircArc2d &KtGeCircArc2d::setRadius(double radius)
{
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->setMajorRadius(radius);
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->setMinorRadius(radius);
    return *this;
}

KtGeCircArc2d &KtGeCircArc2d::setAngles(double startAngle, double endAngle)
{
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->setAngles(startAngle, endAngle);
    return *this;
}

// The angles are not written here, and since they are measured from the reference vector, the arc
// turns about its center along with it.
KtGeCircArc2d &KtGeCircArc2d::setRefVec(const KtGeVector2d &vec)
{
    KtGeVector3d v = lift(vec);
    // The minor axis is rebuilt from the current normal, so a clockwise arc stays clockwise. With
    // normal (0, 0, 1) and vec (0, 1) it becomes (-1, 0). The normal is read while the arguments
    // are evaluated, before setAxes changes the axes it depends on.
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->setAxes(
            v, KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->normal().crossProduct(v));
    return *this;
}

KtGeCircArc2d &KtGeCircArc2d::setToComplement()
{
    // Reversing the minor axis mirrors the parameter, so the complementary angles cover the rest.
    KtGeVector3d major = KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->majorAxis();
    // The normal and both angles are read before anything is written, because the two setters
    // below change the state they come from.
    KtGeVector3d n = KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->normal();
    double s = KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->startAng();
    double e = KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->endAng();
    // major × n is the opposite of n × major, the order used elsewhere here, and that reversal is
    // what flips the minor axis. With major (1, 0, 0) and n (0, 0, 1) it gives (0, -1, 0).
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->setAxes(major, major.crossProduct(n));
    // An arc from 0 to pi/2 is handed over as 2 pi to 3 pi/2 in the mirrored frame. Each end point
    // keeps its place, since mirroring the axis and the angle cancel out; what changes is the
    // direction of travel between them. The new end angle is below the new start angle when e is
    // above s, so the wrap is left to setAngles.
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->setAngles(kTwoPi - s, kTwoPi - e);
    return *this;
}

// This resets everything, not just center and radius: an arc that was partial, turned or clockwise
// becomes a full counterclockwise circle measured from the X axis.
KtGeCircArc2d &KtGeCircArc2d::set(const KtGePoint2d &center, double radius)
{
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->set(
            lift(center), KtGeVector3d::kXAxis, KtGeVector3d::kYAxis, radius, radius, 0.0, kTwoPi);
    return *this;
}

KtGeCircArc2d &KtGeCircArc2d::set(const KtGePoint2d &center, double radius, double startAngle,
                                  double endAngle, const KtGeVector2d &refVec, bool isClockWise)
{
    setCircle2d(*KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl), center, radius, startAngle,
                endAngle, refVec, isClockWise);
    return *this;
}

KtGeCircArc2d &KtGeCircArc2d::set(const KtGePoint2d &startPoint, const KtGePoint2d &point,
                                  const KtGePoint2d &endPoint)
{
    // The error code is received and dropped. Callers that must know whether the three points were
    // usable should call the four-argument overload.
    KtGe::ErrorCondition ignored;
    return set(startPoint, point, endPoint, ignored);
}

KtGeCircArc2d &KtGeCircArc2d::set(const KtGePoint2d &startPoint, const KtGePoint2d &point,
                                  const KtGePoint2d &endPoint, KtGe::ErrorCondition &error)
{
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->set(lift(startPoint), lift(point),
                                                            lift(endPoint), error);
    return *this;
}

KtGeCircArc2d &KtGeCircArc2d::set(const KtGePoint2d &startPoint, const KtGePoint2d &endPoint,
                                  double bulge, bool isHeight)
{
    // The implementation takes the bulge or height directly, so no middle point is computed on
    // this path.
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->set(lift(startPoint), lift(endPoint), bulge,
                                                            isHeight);
    return *this;
}

// The 2D curves are passed on as 3D curve implementations. Because the method returns this object
// whatever happens, success is the only sign of failure and should be tested before the arc or the
// parameters are used.
KtGeCircArc2d &KtGeCircArc2d::set(const KtGeCurve2d &curve1, const KtGeCurve2d &curve2,
                                  double radius, double &param1, double &param2, bool &success)
{
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->set(
            *KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve1),
            *KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve2), radius, param1, param2, success);
    return *this;
}

// No radius is taken here, as three curves leave it to be solved for. As above, success has to be
// tested first.
KtGeCircArc2d &KtGeCircArc2d::set(const KtGeCurve2d &curve1, const KtGeCurve2d &curve2,
                                  const KtGeCurve2d &curve3, double &param1, double &param2,
                                  double &param3, bool &success)
{
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->set(
            *KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve1),
            *KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve2),
            *KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve3), param1, param2, param3, success);
    return *this;
}

// 3D ----------------------------------------------------------------------------------------------

KtGeCircArc3d::KtGeCircArc3d()
{
    KtGeFacadeBinding::bindNew<KtGeEllipArc3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kCircArc3d);
}

KtGeCircArc3d::KtGeCircArc3d(const KtGeCircArc3d &source) = default;

// The default constructor has to run first because set writes into a bound implementation.
KtGeCircArc3d::KtGeCircArc3d(const KtGePoint3d &center, const KtGeVector3d &normal, double radius)
    : KtGeCircArc3d()
{
    set(center, normal, radius);
}

KtGeCircArc3d::KtGeCircArc3d(const KtGePoint3d &center, const KtGeVector3d &normal,
                             const KtGeVector3d &refVec, double radius, double startAngle,
                             double endAngle)
{
    // The argument list selects the implementation's constructor: one radius after normal and
    // refVec means the circle form, whereas the ellipse facades pass two axes and two radii.
    // Adding or dropping a double here could silently pick another overload.
    KtGeFacadeBinding::bindNew<KtGeEllipArc3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kCircArc3d,
                                                  center, normal, refVec, radius, startAngle,
                                                  endAngle);
}

KtGeCircArc3d::KtGeCircArc3d(const KtGePoint3d &startPoint, const KtGePoint3d &point,
                             const KtGePoint3d &endPoint)
{
    KtGeFacadeBinding::bindNew<KtGeEllipArc3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kCircArc3d,
                                                  startPoint, point, endPoint);
}

// As in 2D, the base class does the whole assignment.
KtGeCircArc3d &KtGeCircArc3d::operator=(const KtGeCircArc3d &source)
{
    KtGeCurve3d::operator=(source);
    return *this;
}

// There are two results: the returned point and pointOnPlane, which is filled through the
// reference.
KtGePoint3d KtGeCircArc3d::closestPointToPlane(const KtGePlanarEnt &plane,
                                               KtGePoint3d &pointOnPlane, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->closestPointToPlane(
            *KtGeFacadeBinding::impOf<KtGePlanarEntImp>(plane), pointOnPlane, tol);
}

// No conversion is needed in 3D, so p1 and p2 go directly to the implementation. Use intn to
// decide which of them hold a result.
bool KtGeCircArc3d::intersectWith(const KtGeLinearEnt3d &line, int &intn, KtGePoint3d &p1,
                                  KtGePoint3d &p2, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->intersectWith(
            *KtGeFacadeBinding::impOf<KtGeLinearEnt3dImp>(line), intn, p1, p2, tol);
}

bool KtGeCircArc3d::intersectWith(const KtGeCircArc3d &arc, int &intn, KtGePoint3d &p1,
                                  KtGePoint3d &p2, const KtGeTol &tol) const
{
    // As in 2D, the overlap flag is dropped and not reported.
    bool overlap = false;
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->intersectWithArc(
            *KtGeFacadeBinding::impOf<KtGeEllipArc3dImp>(arc), intn, p1, p2, overlap, tol);
}

bool KtGeCircArc3d::intersectWith(const KtGePlanarEnt &plane, int &intn, KtGePoint3d &p1,
                                  KtGePoint3d &p2, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->intersectWith(
            *KtGeFacadeBinding::impOf<KtGePlanarEntImp>(plane), intn, p1, p2, tol);
}

bool KtGeCircArc3d::projIntersectWith(const KtGeLinearEnt3d &line, const KtGeVector3d &projDir,
                                      int &numInt, KtGePoint3d &pntOnArc1, KtGePoint3d &pntOnArc2,
                                      KtGePoint3d &pntOnLine1, KtGePoint3d &pntOnLine2,
                                      const KtGeTol &tol) const
{
    // The two arc points come before the two line points. All four have the same type, so the
    // compiler would not notice a swap.
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->projIntersectWith(
            *KtGeFacadeBinding::impOf<KtGeLinearEnt3dImp>(line), projDir, numInt, pntOnArc1,
            pntOnArc2, pntOnLine1, pntOnLine2, tol);
}

// The tangent is written into the implementation behind line, as in the 2D version.
bool KtGeCircArc3d::tangent(const KtGePoint3d &point, KtGeLine3d &line, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->tangent(
            point, *KtGeFacadeBinding::impOf<KtGeLinearEnt3dImp>(line), tol);
}

bool KtGeCircArc3d::tangent(const KtGePoint3d &point, KtGeLine3d &line, const KtGeTol &tol,
                            KtGe::ErrorCondition &error) const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->tangent(
            point, *KtGeFacadeBinding::impOf<KtGeLinearEnt3dImp>(line), tol, error);
}

// plane is an output here, so it is accessed as a concrete plane implementation; the methods that
// only read a plane accept any planar entity.
void KtGeCircArc3d::getPlane(KtGePlane &plane) const
{
    KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->getPlane(
            *KtGeFacadeBinding::impOf<KtGePlaneImp>(plane));
}

bool KtGeCircArc3d::isInside(const KtGePoint3d &point, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->isInside(point, tol);
}

KtGePoint3d KtGeCircArc3d::center() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->center();
}

KtGeVector3d KtGeCircArc3d::normal() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->normal();
}

// The reference vector is the major axis, the direction from which the angles are measured.
KtGeVector3d KtGeCircArc3d::refVec() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->majorAxis();
}

double KtGeCircArc3d::radius() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->majorRadius();
}

double KtGeCircArc3d::startAng() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->startAng();
}

double KtGeCircArc3d::endAng() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->endAng();
}

KtGePoint3d KtGeCircArc3d::startPoint() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->startPoint();
}

KtGePoint3d KtGeCircArc3d::endPoint() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->endPoint();
}

KtGeCircArc3d &KtGeCircArc3d::setCenter(const KtGePoint3d &center)
{
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->setCenter(center);
    return *this;
}

// Both axes are taken as given. Nothing here makes them perpendicular or equal in length, so the
// caller has to supply a pair that suits a circle.
KtGeCircArc3d &KtGeCircArc3d::setAxes(const KtGeVector3d &majorAxis, const KtGeVector3d &minorAxis)
{
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->setAxes(majorAxis, minorAxis);
    return *this;
}

KtGeCircArc3d &KtGeCircArc3d::setRadius(double radius)
{
    // Both radii are written for the same reason as in 2D: a single call would leave an ellipse.
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->setMajorRadius(radius);
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->setMinorRadius(radius);
    return *this;
}

KtGeCircArc3d &KtGeCircArc3d::setAngles(double startAngle, double endAngle)
{
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->setAngles(startAngle, endAngle);
    return *this;
}

KtGeCircArc3d &KtGeCircArc3d::set(const KtGePoint3d &center, const KtGeVector3d &normal,
                                  double radius)
{
    // A normal alone does not say where angle zero lies, so perpVector picks some perpendicular
    // direction. Callers that care where the circle starts should use the overload with refVec.
    KtGeVector3d perp = normal.perpVector();
    // Normalizing lets the caller pass a normal of any nonzero length: (0, 0, 2) with perp (1, 0,
    // 0) gives a cross product of (0, 2, 0), reduced to (0, 1, 0). Taking normal × perp in that
    // order keeps major × minor pointing along normal. No angles are passed, so the
    // implementation's defaults apply.
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->set(
            center, perp.normal(), normal.crossProduct(perp).normal(), radius, radius);
    return *this;
}

KtGeCircArc3d &KtGeCircArc3d::set(const KtGePoint3d &center, const KtGeVector3d &normal,
                                  const KtGeVector3d &refVec, double radius, double startAngle,
                                  double endAngle)
{
    // refVec should be perpendicular to normal. It becomes the major axis without being projected
    // into the plane, so a tilted refVec tilts the circle away from normal, and one parallel to
    // normal makes the cross product zero and leaves no minor axis.
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->set(center, refVec.normal(),
                                                            normal.crossProduct(refVec).normal(),
                                                            radius, radius, startAngle, endAngle);
    return *this;
}

KtGeCircArc3d &KtGeCircArc3d::set(const KtGePoint3d &startPoint, const KtGePoint3d &point,
                                  const KtGePoint3d &endPoint)
{
    // The outcome is dropped here too; the overload below reports it.
    KtGe::ErrorCondition ignored;
    return set(startPoint, point, endPoint, ignored);
}

KtGeCircArc3d &KtGeCircArc3d::set(const KtGePoint3d &startPoint, const KtGePoint3d &point,
                                  const KtGePoint3d &endPoint, KtGe::ErrorCondition &error)
{
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->set(startPoint, point, endPoint, error);
    return *this;
}

KtGeCircArc3d &KtGeCircArc3d::set(const KtGeCurve3d &curve1, const KtGeCurve3d &curve2,
                                  double radius, double &param1, double &param2, bool &success)
{
    // The input curves are only read, while the solution goes into this arc and the parameters.
    // success tells whether they can be used.
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->set(
            *KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve1),
            *KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve2), radius, param1, param2, success);
    return *this;
}

KtGeCircArc3d &KtGeCircArc3d::set(const KtGeCurve3d &curve1, const KtGeCurve3d &curve2,
                                  const KtGeCurve3d &curve3, double &param1, double &param2,
                                  double &param3, bool &success)
{
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->set(
            *KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve1),
            *KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve2),
            *KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve3), param1, param2, param3, success);
    return *this;
}
