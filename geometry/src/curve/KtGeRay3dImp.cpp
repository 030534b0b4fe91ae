/*
 * Implements the half-line behind both ray facades as a base point, a direction vector and an
 * interval bounded only at 0. The constructors and set() write these three together, and point
 * pairs are first reduced to a base and a difference vector. Containment and projection then read
 * the stored base and direction.
 */
#include "KtGeRay3dImp.h"

#include "KtGePlaneImp.h"
#include "KtGeRay3d.h"

#include <cmath>

#include "AuxiGefun.h"

KtGeRay3dImp::KtGeRay3dImp()
{
    // A bare ray (one made without a facade) still answers as a ray.
    setEntityType(*this, KtGe::kEntity3d, KtGe::kRay3d);
}

KtGeRay3dImp::KtGeRay3dImp(const KtGePoint3d &point, const KtGeVector3d &vector) : KtGeRay3dImp()
{
    m_basePoint = point;
    m_vector = vector;
    m_interval.set(true, 0.0);
}

KtGeRay3dImp::KtGeRay3dImp(const KtGePoint3d &p0, const KtGePoint3d &p1) : KtGeRay3dImp(p0, p1 - p0)
{}

KtGeRay3dImp::KtGeRay3dImp(const KtGeRay3dImp &source) = default;

KtGeRay3dImp &KtGeRay3dImp::operator=(const KtGeRay3dImp &source) = default;

KtGeRay3dImp::~KtGeRay3dImp() = default;

KtGeImpEntity3d *KtGeRay3dImp::copy() const
{
    return new KtGeRay3dImp(*this);
}

// Tests the infinite carrier line first, then the side of the base point. With base (0,0,0) and
// direction (2,0,0), (3,0,0) gives 6 and is on, (-3,0,0) gives -6 and is off.
bool KtGeRay3dImp::isOn(const KtGePoint3d &point, const KtGeTol &tol) const
{
    if (!isOnCarrier(point, tol))
        return false;
    // Accepts points slightly behind the base but within tolerance, which the sign test below
    // would reject.
    if (point.isEqualTo(m_basePoint, tol))
        return true;
    return (point - m_basePoint).dotProduct(m_vector) >= 0.0;
}

void KtGeRay3dImp::getInterval(KtGeInterval &range) const
{
    range.set(true, 0.0);
}

KtGeEntity3d *KtGeRay3dImp::project(const KtGePlaneImp &projPlane, const KtGeVector3d &projDir,
                                    const KtGeTol &tol) const
{
    // A direction lying in the plane never meets it, so there is no projection; callers must
    // handle the null result.
    if (std::fabs(projPlane.normal().dotProduct(projDir)) <= 1e-10)
        return nullptr;
    KtGePoint3d base = m_basePoint;
    projPlane.project(m_basePoint, projDir, base, KtGeContext::gTol);
    KtGeVector3d vector = m_vector;
    AUXI_GE_FUN::ProjectVector(projPlane, m_vector, projDir, vector, tol);
    // The new facade passes to the caller, who must delete it.
    auto *ray = new KtGeRay3d();
    ray->set(base, vector);
    return ray;
}

bool KtGeRay3dImp::hasStartPoint(KtGePoint3d &startPoint) const
{
    startPoint = m_basePoint;
    return true;
}

bool KtGeRay3dImp::hasEndPoint(KtGePoint3d &) const
{
    return false;
}

KtGeRay3dImp &KtGeRay3dImp::set(const KtGePoint3d &point, const KtGeVector3d &vector)
{
    m_basePoint = point;
    m_vector = vector;
    m_interval.set(true, 0.0);
    return *this;
}

KtGeRay3dImp &KtGeRay3dImp::set(const KtGePoint3d &p0, const KtGePoint3d &p1)
{
    return set(p0, p1 - p0);
}
