// Planar-entity, plane and bounded-plane facades.
#include "KtGePlanarEnt.h"

#include "KtGeBoundedPlane.h"
#include "KtGeBoundedPlaneImp.h"
#include "KtGeFacadeBinding.h"
#include "KtGeLine3d.h"
#include "KtGeLine3dImp.h"
#include "KtGeLineSeg3d.h"
#include "KtGeLineSeg3dImp.h"
#include "KtGeLinearEnt3d.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGePlane.h"
#include "KtGePlaneImp.h"
#include "PvAssert.h"

// Forwards planar queries and edits to implementation objects held behind the facades. This
// constructor binds nothing; the plane and bounded-plane constructors bind an implementation of
// their own kind, and the planar methods then read it through m_pImpl. Entity arguments are
// unwrapped the same way, so geometry is computed between implementations, and results go straight
// into the caller's points or into the implementation of the caller's line. The set methods change
// the bound implementation in place, so a facade must be bound before any of these calls.
KtGePlanarEnt::KtGePlanarEnt() = default;

KtGePlanarEnt::KtGePlanarEnt(const KtGePlanarEnt &source) : KtGeSurface(source) {}

KtGePlanarEnt &KtGePlanarEnt::operator=(const KtGePlanarEnt &source)
{
    KtGeSurface::operator=(source);
    return *this;
}

bool KtGePlanarEnt::intersectWith(const KtGeLinearEnt3d &line, KtGePoint3d &point,
                                  const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<const KtGePlanarEntImp>(m_pImpl)->intersectWith(
            *KtGeFacadeBinding::impOf<KtGeLinearEnt3dImp>(line), point, tol);
}

// The return value is the point on this plane and pointOnLine its partner on the line; the two are
// equal when the line meets the plane.
KtGePoint3d KtGePlanarEnt::closestPointToLinearEnt(const KtGeLinearEnt3d &line,
                                                   KtGePoint3d &pointOnLine,
                                                   const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<const KtGePlanarEntImp>(m_pImpl)->closestPointToLinearEnt(
            *KtGeFacadeBinding::impOf<KtGeLinearEnt3dImp>(line), pointOnLine, tol);
}

// Returns the point on this entity and writes its partner on the other one. For planes that are
// not parallel both are one common point.
KtGePoint3d KtGePlanarEnt::closestPointToPlanarEnt(const KtGePlanarEnt &other,
                                                   KtGePoint3d &pointOnOther,
                                                   const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<const KtGePlanarEntImp>(m_pImpl)->closestPointToPlanarEnt(
            *KtGeFacadeBinding::impOf<const KtGePlanarEntImp>(other), pointOnOther, tol);
}

bool KtGePlanarEnt::isParallelTo(const KtGeLinearEnt3d &line, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<const KtGePlanarEntImp>(m_pImpl)->isParallelTo(
            *KtGeFacadeBinding::impOf<KtGeLinearEnt3dImp>(line), tol);
}

bool KtGePlanarEnt::isParallelTo(const KtGePlanarEnt &other, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<const KtGePlanarEntImp>(m_pImpl)->isParallelTo(
            *KtGeFacadeBinding::impOf<const KtGePlanarEntImp>(other), tol);
}

bool KtGePlanarEnt::isPerpendicularTo(const KtGeLinearEnt3d &line, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<const KtGePlanarEntImp>(m_pImpl)->isPerpendicularTo(
            *KtGeFacadeBinding::impOf<KtGeLinearEnt3dImp>(line), tol);
}

bool KtGePlanarEnt::isPerpendicularTo(const KtGePlanarEnt &other, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<const KtGePlanarEntImp>(m_pImpl)->isPerpendicularTo(
            *KtGeFacadeBinding::impOf<const KtGePlanarEntImp>(other), tol);
}

bool KtGePlanarEnt::isCoplanarTo(const KtGePlanarEnt &other, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<const KtGePlanarEntImp>(m_pImpl)->isCoplanarTo(
            *KtGeFacadeBinding::impOf<const KtGePlanarEntImp>(other), tol);
}

// Gives the axes with their stored lengths, not as unit vectors; getCoordSystem is the call for a
// unit frame.
void KtGePlanarEnt::get(KtGePoint3d &origin, KtGeVector3d &uAxis, KtGeVector3d &vAxis) const
{
    KtGeFacadeBinding::imp<const KtGePlanarEntImp>(m_pImpl)->get(origin, uAxis, vAxis);
}

// The middle point is the origin, and the outer two are the tips of the axes. With origin (1, 0,
// 0), u axis (3, 0, 0) and v axis (0, 2, 0) the points are (4, 0, 0), (1, 0, 0) and (1, 2, 0).
void KtGePlanarEnt::get(KtGePoint3d &p1, KtGePoint3d &p2, KtGePoint3d &p3) const
{
    KtGeFacadeBinding::imp<const KtGePlanarEntImp>(m_pImpl)->get(p1, p2, p3);
}

KtGePoint3d KtGePlanarEnt::pointOnPlane() const
{
    return KtGeFacadeBinding::imp<const KtGePlanarEntImp>(m_pImpl)->pointOnPlane();
}

KtGeVector3d KtGePlanarEnt::normal() const
{
    return KtGeFacadeBinding::imp<const KtGePlanarEntImp>(m_pImpl)->normal();
}

// The coefficients satisfy a*x + b*y + c*z + d = 0. The plane z = 5 with normal +Z gives 0, 0, 1
// and -5.
void KtGePlanarEnt::getCoefficients(double &a, double &b, double &c, double &d) const
{
    KtGeFacadeBinding::imp<const KtGePlanarEntImp>(m_pImpl)->getCoefficients(a, b, c, d);
}

// The second axis is derived from the normal and the first axis, so it can differ from the stored
// v axis in length and direction.
void KtGePlanarEnt::getCoordSystem(KtGePoint3d &origin, KtGeVector3d &axis1,
                                   KtGeVector3d &axis2) const
{
    KtGeFacadeBinding::imp<const KtGePlanarEntImp>(m_pImpl)->getCoordSystem(origin, axis1, axis2);
}

// Plane facade.

KtGePlane::KtGePlane()
{
    KtGeFacadeBinding::bindNew<KtGePlaneImp>(this, m_pImpl, m_nOwnImpl, KtGe::kPlane,
                                             KtGePlaneImp::kXYPlane);
}

// Binds nothing itself: the copy runs up through KtGePlanarEnt to KtGeSurface, which has to set up
// the implementation.
KtGePlane::KtGePlane(const KtGePlane &source) : KtGePlanarEnt(source) {}

KtGePlane::KtGePlane(const KtGePoint3d &origin, const KtGeVector3d &normal)
{
    KtGeFacadeBinding::bindNew<KtGePlaneImp>(this, m_pImpl, m_nOwnImpl, KtGe::kPlane, origin,
                                             normal);
}

// The order of the points matters, because exchanging the outer two turns the normal round.
KtGePlane::KtGePlane(const KtGePoint3d &p1, const KtGePoint3d &p2, const KtGePoint3d &p3)
{
    KtGeFacadeBinding::bindNew<KtGePlaneImp>(this, m_pImpl, m_nOwnImpl, KtGe::kPlane, p1, p2, p3);
}

KtGePlane::KtGePlane(const KtGePoint3d &origin, const KtGeVector3d &uAxis,
                     const KtGeVector3d &vAxis)
{
    KtGeFacadeBinding::bindNew<KtGePlaneImp>(this, m_pImpl, m_nOwnImpl, KtGe::kPlane, origin, uAxis,
                                             vAxis);
}

KtGePlane::KtGePlane(double a, double b, double c, double d)
{
    KtGeFacadeBinding::bindNew<KtGePlaneImp>(this, m_pImpl, m_nOwnImpl, KtGe::kPlane, a, b, c, d);
}

#undef PV_BIND_PLANE

KtGePlane &KtGePlane::operator=(const KtGePlane &source)
{
    KtGePlanarEnt::operator=(source);
    return *this;
}

// Edits the implementation already bound instead of binding a new one, so anything that refers to
// that implementation sees the new plane. The other set overloads work the same way.
KtGePlane &KtGePlane::set(const KtGePoint3d &origin, const KtGeVector3d &normal)
{
    KtGeFacadeBinding::imp<KtGePlaneImp>(m_pImpl)->set(origin, normal);
    return *this;
}

KtGePlane &KtGePlane::set(const KtGePoint3d &p1, const KtGePoint3d &p2, const KtGePoint3d &p3)
{
    KtGeFacadeBinding::imp<KtGePlaneImp>(m_pImpl)->set(p1, p2, p3);
    return *this;
}

KtGePlane &KtGePlane::set(double a, double b, double c, double d)
{
    KtGeFacadeBinding::imp<KtGePlaneImp>(m_pImpl)->set(a, b, c, d);
    return *this;
}

KtGePlane &KtGePlane::set(const KtGePoint3d &origin, const KtGeVector3d &uAxis,
                          const KtGeVector3d &vAxis)
{
    KtGeFacadeBinding::imp<KtGePlaneImp>(m_pImpl)->set(origin, uAxis, vAxis);
    return *this;
}

// Positive on the side the normal points to. For the plane z = 5 with normal +Z, a point at z = 7
// gives 2 and a point at z = 1 gives -4.
double KtGePlane::signedDistanceTo(const KtGePoint3d &point) const
{
    return KtGeFacadeBinding::imp<const KtGePlanarEntImp>(m_pImpl)->signedDistanceTo(point);
}

// Only the general planar and linear implementations can be unwrapped here, so both are cast down
// to the exact kinds this overload needs. The casts are unchecked and rely on a plane facade
// holding a plane implementation and a line facade holding a line implementation.
bool KtGePlane::intersectWith(const KtGePlane &plane, KtGeLine3d &line, const KtGeTol &tol) const
{
    const auto &other = static_cast<const KtGePlaneImp &>(
            *KtGeFacadeBinding::impOf<const KtGePlanarEntImp>(plane));
    // A non-const reference to the caller's own line: the intersection is delivered by changing
    // that object, not by returning a new one.
    auto &lineImp =
            static_cast<KtGeLine3dImp &>(*KtGeFacadeBinding::impOf<KtGeLinearEnt3dImp>(line));
    return KtGeFacadeBinding::imp<KtGePlaneImp>(m_pImpl)->intersectWith(other, lineImp, tol);
}

// The same unchecked downcasts as above, but the result goes to a segment, since a bounded plane
// can cut only a limited piece out of the intersection line.
bool KtGePlane::intersectWith(const KtGeBoundedPlane &plane, KtGeLineSeg3d &segment,
                              const KtGeTol &tol) const
{
    const auto &other = static_cast<const KtGeBoundedPlaneImp &>(
            *KtGeFacadeBinding::impOf<const KtGePlanarEntImp>(plane));
    auto &segmentImp =
            static_cast<KtGeLineSeg3dImp &>(*KtGeFacadeBinding::impOf<KtGeLinearEnt3dImp>(segment));
    return KtGeFacadeBinding::imp<KtGePlaneImp>(m_pImpl)->intersectWith(other, segmentImp, tol);
}

// Bounded-plane facade.

KtGeBoundedPlane::KtGeBoundedPlane()
{
    KtGeFacadeBinding::bindNew<KtGeBoundedPlaneImp>(this, m_pImpl, m_nOwnImpl, KtGe::kBoundedPlane);
}

KtGeBoundedPlane::KtGeBoundedPlane(const KtGeBoundedPlane &source) : KtGePlanarEnt(source) {}

KtGeBoundedPlane::KtGeBoundedPlane(const KtGePoint3d &origin, const KtGeVector3d &uAxis,
                                   const KtGeVector3d &vAxis)
{
    KtGeFacadeBinding::bindNew<KtGeBoundedPlaneImp>(this, m_pImpl, m_nOwnImpl, KtGe::kBoundedPlane,
                                                    origin, uAxis, vAxis);
}

// The middle point becomes the corner and the edges run from it to the outer points. The points
// (4, 0, 0), (1, 0, 0) and (1, 2, 0) give origin (1, 0, 0), u edge (3, 0, 0) and v edge (0, 2, 0).
// Delegating keeps the binding in one constructor.
KtGeBoundedPlane::KtGeBoundedPlane(const KtGePoint3d &p1, const KtGePoint3d &p2,
                                   const KtGePoint3d &p3)
    : KtGeBoundedPlane(p2, p1 - p2, p3 - p2)
{}

KtGeBoundedPlane &KtGeBoundedPlane::operator=(const KtGeBoundedPlane &source)
{
    KtGePlanarEnt::operator=(source);
    return *this;
}

KtGeBoundedPlane &KtGeBoundedPlane::set(const KtGePoint3d &origin, const KtGeVector3d &uAxis,
                                        const KtGeVector3d &vAxis)
{
    KtGeFacadeBinding::imp<KtGeBoundedPlaneImp>(m_pImpl)->set(origin, uAxis, vAxis);
    return *this;
}

// Hands over the three points as they are, so the implementation turns them into corner and edges;
// the matching constructor does that step itself.
KtGeBoundedPlane &KtGeBoundedPlane::set(const KtGePoint3d &p1, const KtGePoint3d &p2,
                                        const KtGePoint3d &p3)
{
    KtGeFacadeBinding::imp<KtGeBoundedPlaneImp>(m_pImpl)->set(p1, p2, p3);
    return *this;
}

// Calls through the general planar interface without downcasts, so the plane and the segment
// arrive as KtGePlanarEntImp and KtGeLinearEnt3dImp. The static argument types select the
// overload, and a downcast added here would change which one is called.
bool KtGeBoundedPlane::intersectWith(const KtGePlane &plane, KtGeLineSeg3d &segment,
                                     const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<const KtGePlanarEntImp>(m_pImpl)->intersectWith(
            *KtGeFacadeBinding::impOf<const KtGePlanarEntImp>(plane),
            *KtGeFacadeBinding::impOf<KtGeLinearEnt3dImp>(segment), tol);
}

// With two bounded planes the exact implementation types are needed again, so both arguments are
// cast down before the call.
bool KtGeBoundedPlane::intersectWith(const KtGeBoundedPlane &plane, KtGeLineSeg3d &segment,
                                     const KtGeTol &tol) const
{
    const auto &other = static_cast<const KtGeBoundedPlaneImp &>(
            *KtGeFacadeBinding::impOf<const KtGePlanarEntImp>(plane));
    auto &segmentImp =
            static_cast<KtGeLineSeg3dImp &>(*KtGeFacadeBinding::impOf<KtGeLinearEnt3dImp>(segment));
    return KtGeFacadeBinding::imp<KtGeBoundedPlaneImp>(m_pImpl)->intersectWith(other, segmentImp,
                                                                               tol);
}
