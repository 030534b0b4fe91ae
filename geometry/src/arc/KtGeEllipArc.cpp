// Elliptical arc facades.
#include "KtGeCircArc2d.h"
#include "KtGeCircArc3d.h"
#include "KtGeConvert.h"
#include "KtGeEllipArc2d.h"
#include "KtGeEllipArc3d.h"
#include "KtGeEllipArc3dImp.h"
#include "KtGeFacadeBinding.h"
#include "KtGeLinearEnt2d.h"
#include "KtGeLinearEnt3d.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGePlanarEnt.h"
#include "KtGePlanarEntImp.h"
#include "KtGePlane.h"
#include "KtGePlaneImp.h"

// 2D ----------------------------------------------------------------------------------------------

KtGeEllipArc2d::KtGeEllipArc2d()
{
    // The same implementation class serves circles and ellipses; the type tag given at binding is
    // what marks this object as a 2D elliptical arc.
    KtGeFacadeBinding::bindNew<KtGeEllipArc3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kEllipArc2d);
}

// Copying is left to the base class, as nothing in this class needs special treatment.
KtGeEllipArc2d::KtGeEllipArc2d(const KtGeEllipArc2d &source) = default;

// Circle and ellipse share one implementation class, so conversion is a copy and no geometry has
// to be recomputed.
KtGeEllipArc2d::KtGeEllipArc2d(const KtGeCircArc2d &arc)
{
    // The copy is what gets adopted, not the circle's own implementation, so later changes to
    // either object leave the other alone. The tag has to be given again because the source was
    // bound as a circle.
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kEllipArc2d,
                             KtGeFacadeBinding::impOf<KtGeEllipArc3dImp>(arc)->copy());
}

// Without angles the implementation's own default range applies. The axes are passed on as given;
// this layer neither normalizes them nor checks that they are perpendicular.
KtGeEllipArc2d::KtGeEllipArc2d(const KtGePoint2d &center, const KtGeVector2d &majorAxis,
                               const KtGeVector2d &minorAxis, double majorRadius,
                               double minorRadius)
{
    KtGeFacadeBinding::bindNew<KtGeEllipArc3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kEllipArc2d,
                                                  lift(center), lift(majorAxis), lift(minorAxis),
                                                  majorRadius, minorRadius);
}

// Major comes before minor in both the axes and the radii, then start before end. The last four
// arguments are all doubles, so a swapped pair would compile unnoticed.
KtGeEllipArc2d::KtGeEllipArc2d(const KtGePoint2d &center, const KtGeVector2d &majorAxis,
                               const KtGeVector2d &minorAxis, double majorRadius,
                               double minorRadius, double startAngle, double endAngle)
{
    KtGeFacadeBinding::bindNew<KtGeEllipArc3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kEllipArc2d,
                                                  lift(center), lift(majorAxis), lift(minorAxis),
                                                  majorRadius, minorRadius, startAngle, endAngle);
}

// The base class copies everything; a member added to this class would need its own copy here.
KtGeEllipArc2d &KtGeEllipArc2d::operator=(const KtGeEllipArc2d &source)
{
    KtGeCurve2d::operator=(source);
    return *this;
}

// The line is handled through its 3D implementation, and the points found are brought back to 2D
// afterwards.
bool KtGeEllipArc2d::intersectWith(const KtGeLinearEnt2d &line, int &intn, KtGePoint2d &p1,
                                   KtGePoint2d &p2, const KtGeTol &tol) const
{
    KtGePoint3d q1, q2;
    bool found = KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->intersectWith(
            *KtGeFacadeBinding::impOf<KtGeLinearEnt3dImp>(line), intn, q1, q2, tol);
    // Only as many points as intn reports are written. If the line touches the ellipse once, p1 is
    // set and p2 keeps its earlier value, so callers must test intn before using either.
    if (intn > 0)
        p1 = drop(q1);
    if (intn > 1)
        p2 = drop(q2);
    return found;
}

// Being circular is a matter of tolerance, so the answer for nearly equal radii can change with
// tol.
bool KtGeEllipArc2d::isCircular(const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->isCircular(tol);
}

bool KtGeEllipArc2d::isInside(const KtGePoint2d &point, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->isInside(lift(point), tol);
}

KtGePoint2d KtGeEllipArc2d::center() const
{
    return drop(KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->center());
}

double KtGeEllipArc2d::minorRadius() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->minorRadius();
}

double KtGeEllipArc2d::majorRadius() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->majorRadius();
}

KtGeVector2d KtGeEllipArc2d::minorAxis() const
{
    return drop(KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->minorAxis());
}

KtGeVector2d KtGeEllipArc2d::majorAxis() const
{
    return drop(KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->majorAxis());
}

double KtGeEllipArc2d::startAng() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->startAng();
}

double KtGeEllipArc2d::endAng() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->endAng();
}

KtGePoint2d KtGeEllipArc2d::startPoint() const
{
    return drop(KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->startPoint());
}

KtGePoint2d KtGeEllipArc2d::endPoint() const
{
    return drop(KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->endPoint());
}

// The direction follows from the axes themselves: the z of major × minor is negative when the
// minor axis lies clockwise from the major one. Major (1, 0) with minor (0, -1) gives 1 * -1 - 0 *
// 0 = -1, hence true; minor (0, 1) gives 1, hence false. Parallel axes give 0 and count as not
// clockwise.
bool KtGeEllipArc2d::isClockWise() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)
                   ->majorAxis()
                   .crossProduct(
                           KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->minorAxis())
                   .z
           < 0.0;
}

KtGeEllipArc2d &KtGeEllipArc2d::setCenter(const KtGePoint2d &center)
{
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->setCenter(lift(center));
    return *this;
}

// Only one radius changes, unlike the circle's setRadius, so this is how a circular arc becomes a
// true ellipse. Nothing here compares the two, so the minor radius can end up larger than the
// major one.
KtGeEllipArc2d &KtGeEllipArc2d::setMinorRadius(double radius)
{
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->setMinorRadius(radius);
    return *this;
}

KtGeEllipArc2d &KtGeEllipArc2d::setMajorRadius(double radius)
{
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->setMajorRadius(radius);
    return *this;
}

// The pair also fixes the direction of travel: negating just the minor axis turns a
// counterclockwise arc into a clockwise one, and isClockWise changes with it.
KtGeEllipArc2d &KtGeEllipArc2d::setAxes(const KtGeVector2d &majorAxis,
                                        const KtGeVector2d &minorAxis)
{
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->setAxes(lift(majorAxis), lift(minorAxis));
    return *this;
}

// The angles are counted from the major axis towards the minor one, so which way they run in the
// plane depends on the axes in force.
KtGeEllipArc2d &KtGeEllipArc2d::setAngles(double startAngle, double endAngle)
{
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->setAngles(startAngle, endAngle);
    return *this;
}

KtGeEllipArc2d &KtGeEllipArc2d::set(const KtGeCircArc2d &arc)
{
    // A circle has a single radius, so r is passed below for both the major and the minor radius.
    double r = arc.radius();
    KtGeVector2d ref = arc.refVec();
    KtGeVector2d major = ref.normal() * r;
    KtGeVector2d minor = KtGeVector2d(-ref.y, ref.x).normal() * r;
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->set(
            lift(arc.center()), lift(major), lift(minor), r, r, arc.startAng(), arc.endAng());
    return *this;
}

// The existing implementation is overwritten in place, so the object keeps its binding and its
// type tag. The angles are left to the implementation, as in the constructor without them.
KtGeEllipArc2d &KtGeEllipArc2d::set(const KtGePoint2d &center, const KtGeVector2d &majorAxis,
                                    const KtGeVector2d &minorAxis, double majorRadius,
                                    double minorRadius)
{
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->set(
            lift(center), lift(majorAxis), lift(minorAxis), majorRadius, minorRadius);
    return *this;
}

// Use this overload when the range must be known afterwards, since it sets every value of the arc
// in one call.
KtGeEllipArc2d &KtGeEllipArc2d::set(const KtGePoint2d &center, const KtGeVector2d &majorAxis,
                                    const KtGeVector2d &minorAxis, double majorRadius,
                                    double minorRadius, double startAngle, double endAngle)
{
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->set(lift(center), lift(majorAxis),
                                                            lift(minorAxis), majorRadius,
                                                            minorRadius, startAngle, endAngle);
    return *this;
}

// 3D ----------------------------------------------------------------------------------------------

KtGeEllipArc3d::KtGeEllipArc3d()
{
    // The 3D facade differs from the 2D one in its tag and in passing points and vectors on
    // without converting them.
    KtGeFacadeBinding::bindNew<KtGeEllipArc3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kEllipArc3d);
}

KtGeEllipArc3d::KtGeEllipArc3d(const KtGeEllipArc3d &source) = default;

// This works like the 2D conversion: the new object owns a separate copy of the circle's data,
// bound under the ellipse's tag.
KtGeEllipArc3d::KtGeEllipArc3d(const KtGeCircArc3d &arc)
{
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kEllipArc3d,
                             KtGeFacadeBinding::impOf<KtGeEllipArc3dImp>(arc)->copy());
}

// The plane of the arc is given only through the two axes, as no normal is passed. Swapping them
// would reverse the normal as well as exchange the radii's directions.
KtGeEllipArc3d::KtGeEllipArc3d(const KtGePoint3d &center, const KtGeVector3d &majorAxis,
                               const KtGeVector3d &minorAxis, double majorRadius,
                               double minorRadius)
{
    KtGeFacadeBinding::bindNew<KtGeEllipArc3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kEllipArc3d,
                                                  center, majorAxis, minorAxis, majorRadius,
                                                  minorRadius);
}

KtGeEllipArc3d::KtGeEllipArc3d(const KtGePoint3d &center, const KtGeVector3d &majorAxis,
                               const KtGeVector3d &minorAxis, double majorRadius,
                               double minorRadius, double startAngle, double endAngle)
{
    // Two axes, two radii and two angles select the full elliptical constructor. The circle facade
    // passes a normal and one radius in the same positions, so the argument count is what keeps
    // the two forms apart.
    KtGeFacadeBinding::bindNew<KtGeEllipArc3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kEllipArc3d,
                                                  center, majorAxis, minorAxis, majorRadius,
                                                  minorRadius, startAngle, endAngle);
}

// Assignment is handled entirely by the base class, as in the 2D facade.
KtGeEllipArc3d &KtGeEllipArc3d::operator=(const KtGeEllipArc3d &source)
{
    KtGeCurve3d::operator=(source);
    return *this;
}

// The returned point and pointOnPlane form a pair; the second is written through the caller's
// reference.
KtGePoint3d KtGeEllipArc3d::closestPointToPlane(const KtGePlanarEnt &plane,
                                                KtGePoint3d &pointOnPlane, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->closestPointToPlane(
            *KtGeFacadeBinding::impOf<KtGePlanarEntImp>(plane), pointOnPlane, tol);
}

// The caller's p1 and p2 go directly to the implementation, without the copying step of the 2D
// version. intn says how many of them are meaningful.
bool KtGeEllipArc3d::intersectWith(const KtGeLinearEnt3d &line, int &intn, KtGePoint3d &p1,
                                   KtGePoint3d &p2, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->intersectWith(
            *KtGeFacadeBinding::impOf<KtGeLinearEnt3dImp>(line), intn, p1, p2, tol);
}

// This shares its name with the line version; the implementation type chosen for the operand
// decides which overload runs.
bool KtGeEllipArc3d::intersectWith(const KtGePlanarEnt &plane, int &intn, KtGePoint3d &p1,
                                   KtGePoint3d &p2, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->intersectWith(
            *KtGeFacadeBinding::impOf<KtGePlanarEntImp>(plane), intn, p1, p2, tol);
}

bool KtGeEllipArc3d::projIntersectWith(const KtGeLinearEnt3d &line, const KtGeVector3d &projDir,
                                       int &numInt, KtGePoint3d &pntOnEllipse1,
                                       KtGePoint3d &pntOnEllipse2, KtGePoint3d &pntOnLine1,
                                       KtGePoint3d &pntOnLine2, const KtGeTol &tol) const
{
    // The points on the ellipse come first, then those on the line, with matching numbers
    // belonging together. Being of one type, they could be swapped without a compile error.
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->projIntersectWith(
            *KtGeFacadeBinding::impOf<KtGeLinearEnt3dImp>(line), projDir, numInt, pntOnEllipse1,
            pntOnEllipse2, pntOnLine1, pntOnLine2, tol);
}

// The method is const for the arc but overwrites plane, whose implementation must be a concrete
// plane and not just some planar entity.
void KtGeEllipArc3d::getPlane(KtGePlane &plane) const
{
    KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->getPlane(
            *KtGeFacadeBinding::impOf<KtGePlaneImp>(plane));
}

bool KtGeEllipArc3d::isCircular(const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->isCircular(tol);
}

bool KtGeEllipArc3d::isInside(const KtGePoint3d &point, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->isInside(point, tol);
}

KtGePoint3d KtGeEllipArc3d::center() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->center();
}

double KtGeEllipArc3d::minorRadius() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->minorRadius();
}

double KtGeEllipArc3d::majorRadius() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->majorRadius();
}

KtGeVector3d KtGeEllipArc3d::minorAxis() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->minorAxis();
}

KtGeVector3d KtGeEllipArc3d::majorAxis() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->majorAxis();
}

// The normal is asked of the implementation; this facade offers no setter for it alone, so it is
// changed by giving new axes.
KtGeVector3d KtGeEllipArc3d::normal() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->normal();
}

double KtGeEllipArc3d::startAng() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->startAng();
}

double KtGeEllipArc3d::endAng() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->endAng();
}

KtGePoint3d KtGeEllipArc3d::startPoint() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->startPoint();
}

KtGePoint3d KtGeEllipArc3d::endPoint() const
{
    return KtGeFacadeBinding::imp<const KtGeEllipArc3dImp>(m_pImpl)->endPoint();
}

KtGeEllipArc3d &KtGeEllipArc3d::setCenter(const KtGePoint3d &center)
{
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->setCenter(center);
    return *this;
}

// Only the minor radius is written; the axes, the angles and the major radius are not touched
// here.
KtGeEllipArc3d &KtGeEllipArc3d::setMinorRadius(double radius)
{
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->setMinorRadius(radius);
    return *this;
}

KtGeEllipArc3d &KtGeEllipArc3d::setMajorRadius(double radius)
{
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->setMajorRadius(radius);
    return *this;
}

// Replacing the axes moves the plane of the arc and the zero direction of its angles, while the
// stored center and radii are not written here.
KtGeEllipArc3d &KtGeEllipArc3d::setAxes(const KtGeVector3d &majorAxis,
                                        const KtGeVector3d &minorAxis)
{
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->setAxes(majorAxis, minorAxis);
    return *this;
}

KtGeEllipArc3d &KtGeEllipArc3d::setAngles(double startAngle, double endAngle)
{
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->setAngles(startAngle, endAngle);
    return *this;
}

// Unlike the converting constructor, this refills the implementation already bound to this object,
// so no copy is adopted and the type tag stays that of an ellipse.
KtGeEllipArc3d &KtGeEllipArc3d::set(const KtGeCircArc3d &arc)
{
    // src is borrowed from arc and used only for this call; arc keeps its implementation.
    const KtGeEllipArc3dImp *src = KtGeFacadeBinding::impOf<KtGeEllipArc3dImp>(arc);
    // Taking both axes from the source, and not deriving one of them again, carries over the plane
    // and the direction of travel. The angles stay valid because they refer to those same axes.
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->set(
            src->center(), src->majorAxis(), src->minorAxis(), src->majorRadius(),
            src->minorRadius(), src->startAng(), src->endAng());
    return *this;
}

// No range is passed, so a caller that wants to keep the current angles should read them first and
// use the overload that takes them.
KtGeEllipArc3d &KtGeEllipArc3d::set(const KtGePoint3d &center, const KtGeVector3d &majorAxis,
                                    const KtGeVector3d &minorAxis, double majorRadius,
                                    double minorRadius)
{
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->set(center, majorAxis, minorAxis,
                                                            majorRadius, minorRadius);
    return *this;
}

KtGeEllipArc3d &KtGeEllipArc3d::set(const KtGePoint3d &center, const KtGeVector3d &majorAxis,
                                    const KtGeVector3d &minorAxis, double majorRadius,
                                    double minorRadius, double startAngle, double endAngle)
{
    // The argument order matches the constructor with angles, so an arc built and one reset from
    // the same values are described alike.
    KtGeFacadeBinding::imp<KtGeEllipArc3dImp>(m_pImpl)->set(
            center, majorAxis, minorAxis, majorRadius, minorRadius, startAngle, endAngle);
    return *this;
}
