// Planar-entity, plane and bounded-plane facades.
#include "KtGePlanarEnt.h"

#include "KtGeBoundedPlane.h"
#include "KtGeBoundedPlaneImp.h"
#include "KtGeLine3d.h"
#include "KtGeLine3dImp.h"
#include "KtGeLineSeg3d.h"
#include "KtGeLineSeg3dImp.h"
#include "KtGeLinearEnt3d.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGePlane.h"
#include "KtGePlaneImp.h"
#include "PvAssert.h"

namespace {

const KtGePlanarEntImp &planarImp(const KtGeImpEntity3d *imp)
{
    PV_ASSERT(imp && "planar facade without an implementation");
    return *static_cast<const KtGePlanarEntImp *>(imp);
}

const KtGeLinearEnt3dImp &linearImp(const KtGeLinearEnt3d &line)
{
    return *static_cast<const KtGeLinearEnt3dImp *>(KtGeImpEntity3d::getImpl(&line));
}

KtGeLinearEnt3dImp &linearImp(KtGeLinearEnt3d &line)
{
    return *static_cast<KtGeLinearEnt3dImp *>(KtGeImpEntity3d::getImpl(&line));
}

const KtGePlanarEntImp &planarImp(const KtGePlanarEnt &planar)
{
    return planarImp(KtGeImpEntity3d::getImpl(&planar));
}

} // namespace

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
    return planarImp(m_pImpl).intersectWith(linearImp(line), point, tol);
}

KtGePoint3d KtGePlanarEnt::closestPointToLinearEnt(const KtGeLinearEnt3d &line,
                                                   KtGePoint3d &pointOnLine,
                                                   const KtGeTol &tol) const
{
    return planarImp(m_pImpl).closestPointToLinearEnt(linearImp(line), pointOnLine, tol);
}

KtGePoint3d KtGePlanarEnt::closestPointToPlanarEnt(const KtGePlanarEnt &other,
                                                   KtGePoint3d &pointOnOther,
                                                   const KtGeTol &tol) const
{
    return planarImp(m_pImpl).closestPointToPlanarEnt(planarImp(other), pointOnOther, tol);
}

bool KtGePlanarEnt::isParallelTo(const KtGeLinearEnt3d &line, const KtGeTol &tol) const
{
    return planarImp(m_pImpl).isParallelTo(linearImp(line), tol);
}

bool KtGePlanarEnt::isParallelTo(const KtGePlanarEnt &other, const KtGeTol &tol) const
{
    return planarImp(m_pImpl).isParallelTo(planarImp(other), tol);
}

bool KtGePlanarEnt::isPerpendicularTo(const KtGeLinearEnt3d &line, const KtGeTol &tol) const
{
    return planarImp(m_pImpl).isPerpendicularTo(linearImp(line), tol);
}

bool KtGePlanarEnt::isPerpendicularTo(const KtGePlanarEnt &other, const KtGeTol &tol) const
{
    return planarImp(m_pImpl).isPerpendicularTo(planarImp(other), tol);
}

bool KtGePlanarEnt::isCoplanarTo(const KtGePlanarEnt &other, const KtGeTol &tol) const
{
    return planarImp(m_pImpl).isCoplanarTo(planarImp(other), tol);
}

void KtGePlanarEnt::get(KtGePoint3d &origin, KtGeVector3d &uAxis, KtGeVector3d &vAxis) const
{
    planarImp(m_pImpl).get(origin, uAxis, vAxis);
}

void KtGePlanarEnt::get(KtGePoint3d &p1, KtGePoint3d &p2, KtGePoint3d &p3) const
{
    planarImp(m_pImpl).get(p1, p2, p3);
}

KtGePoint3d KtGePlanarEnt::pointOnPlane() const
{
    return planarImp(m_pImpl).pointOnPlane();
}

KtGeVector3d KtGePlanarEnt::normal() const
{
    return planarImp(m_pImpl).normal();
}

void KtGePlanarEnt::getCoefficients(double &a, double &b, double &c, double &d) const
{
    planarImp(m_pImpl).getCoefficients(a, b, c, d);
}

void KtGePlanarEnt::getCoordSystem(KtGePoint3d &origin, KtGeVector3d &axis1,
                                   KtGeVector3d &axis2) const
{
    planarImp(m_pImpl).getCoordSystem(origin, axis1, axis2);
}

// Plane facade.

namespace {

KtGePlaneImp &planeImp(KtGeImpEntity3d *imp)
{
    PV_ASSERT(imp && "plane facade without an implementation");
    return *static_cast<KtGePlaneImp *>(imp);
}

} // namespace

#define PV_BIND_PLANE(imp)                                                                         \
    do {                                                                                           \
        auto *made = (imp);                                                                        \
        made->setApiGeEntityAndTypeId(this, KtGe::kPlane);                                         \
        m_pImpl = made;                                                                            \
        m_nOwnImpl = 1;                                                                            \
    } while (0)

KtGePlane::KtGePlane()
{
    PV_BIND_PLANE(new KtGePlaneImp(KtGePlaneImp::kXYPlane));
}

KtGePlane::KtGePlane(const KtGePlane &source) : KtGePlanarEnt(source) {}

KtGePlane::KtGePlane(const KtGePoint3d &origin, const KtGeVector3d &normal)
{
    PV_BIND_PLANE(new KtGePlaneImp(origin, normal));
}

KtGePlane::KtGePlane(const KtGePoint3d &p1, const KtGePoint3d &p2, const KtGePoint3d &p3)
{
    PV_BIND_PLANE(new KtGePlaneImp(p1, p2, p3));
}

KtGePlane::KtGePlane(const KtGePoint3d &origin, const KtGeVector3d &uAxis,
                     const KtGeVector3d &vAxis)
{
    PV_BIND_PLANE(new KtGePlaneImp(origin, uAxis, vAxis));
}

KtGePlane::KtGePlane(double a, double b, double c, double d)
{
    PV_BIND_PLANE(new KtGePlaneImp(a, b, c, d));
}

#undef PV_BIND_PLANE

KtGePlane &KtGePlane::operator=(const KtGePlane &source)
{
    KtGePlanarEnt::operator=(source);
    return *this;
}

KtGePlane &KtGePlane::set(const KtGePoint3d &origin, const KtGeVector3d &normal)
{
    planeImp(m_pImpl).set(origin, normal);
    return *this;
}

KtGePlane &KtGePlane::set(const KtGePoint3d &p1, const KtGePoint3d &p2, const KtGePoint3d &p3)
{
    planeImp(m_pImpl).set(p1, p2, p3);
    return *this;
}

KtGePlane &KtGePlane::set(double a, double b, double c, double d)
{
    planeImp(m_pImpl).set(a, b, c, d);
    return *this;
}

KtGePlane &KtGePlane::set(const KtGePoint3d &origin, const KtGeVector3d &uAxis,
                          const KtGeVector3d &vAxis)
{
    planeImp(m_pImpl).set(origin, uAxis, vAxis);
    return *this;
}

double KtGePlane::signedDistanceTo(const KtGePoint3d &point) const
{
    return planarImp(m_pImpl).signedDistanceTo(point);
}

bool KtGePlane::intersectWith(const KtGePlane &plane, KtGeLine3d &line, const KtGeTol &tol) const
{
    const auto &other = static_cast<const KtGePlaneImp &>(planarImp(plane));
    auto &lineImp = static_cast<KtGeLine3dImp &>(linearImp(line));
    return planeImp(m_pImpl).intersectWith(other, lineImp, tol);
}

bool KtGePlane::intersectWith(const KtGeBoundedPlane &plane, KtGeLineSeg3d &segment,
                              const KtGeTol &tol) const
{
    const auto &other = static_cast<const KtGeBoundedPlaneImp &>(planarImp(plane));
    auto &segmentImp = static_cast<KtGeLineSeg3dImp &>(linearImp(segment));
    return planeImp(m_pImpl).intersectWith(other, segmentImp, tol);
}

// Bounded-plane facade.

namespace {

KtGeBoundedPlaneImp &boundedImp(KtGeImpEntity3d *imp)
{
    PV_ASSERT(imp && "bounded plane facade without an implementation");
    return *static_cast<KtGeBoundedPlaneImp *>(imp);
}

} // namespace

KtGeBoundedPlane::KtGeBoundedPlane()
{
    auto *imp = new KtGeBoundedPlaneImp();
    imp->setApiGeEntityAndTypeId(this, KtGe::kBoundedPlane);
    m_pImpl = imp;
    m_nOwnImpl = 1;
}

KtGeBoundedPlane::KtGeBoundedPlane(const KtGeBoundedPlane &source) : KtGePlanarEnt(source) {}

KtGeBoundedPlane::KtGeBoundedPlane(const KtGePoint3d &origin, const KtGeVector3d &uAxis,
                                   const KtGeVector3d &vAxis)
{
    auto *imp = new KtGeBoundedPlaneImp(origin, uAxis, vAxis);
    imp->setApiGeEntityAndTypeId(this, KtGe::kBoundedPlane);
    m_pImpl = imp;
    m_nOwnImpl = 1;
}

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
    boundedImp(m_pImpl).set(origin, uAxis, vAxis);
    return *this;
}

KtGeBoundedPlane &KtGeBoundedPlane::set(const KtGePoint3d &p1, const KtGePoint3d &p2,
                                        const KtGePoint3d &p3)
{
    boundedImp(m_pImpl).set(p1, p2, p3);
    return *this;
}

bool KtGeBoundedPlane::intersectWith(const KtGePlane &plane, KtGeLineSeg3d &segment,
                                     const KtGeTol &tol) const
{
    return planarImp(m_pImpl).intersectWith(planarImp(plane), linearImp(segment), tol);
}

bool KtGeBoundedPlane::intersectWith(const KtGeBoundedPlane &plane, KtGeLineSeg3d &segment,
                                     const KtGeTol &tol) const
{
    const auto &other = static_cast<const KtGeBoundedPlaneImp &>(planarImp(plane));
    auto &segmentImp = static_cast<KtGeLineSeg3dImp &>(linearImp(segment));
    return boundedImp(m_pImpl).intersectWith(other, segmentImp, tol);
}
