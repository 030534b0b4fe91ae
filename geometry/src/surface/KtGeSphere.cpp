// Sphere facade: every operation forwards to the implementation.
#include "KtGeSphere.h"

#include "KtGeLinearEnt3d.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGeSphereImp.h"
#include "PvAssert.h"

namespace {

KtGeSphereImp &sphereImp(KtGeImpEntity3d *imp)
{
    PV_ASSERT(imp && "sphere facade without an implementation");
    return *static_cast<KtGeSphereImp *>(imp);
}

} // namespace

#define PV_BIND_SPHERE(imp)                                                                        \
    do {                                                                                           \
        auto *made = (imp);                                                                        \
        made->setApiGeEntityAndTypeId(this, KtGe::kSphere);                                        \
        m_pImpl = made;                                                                            \
        m_nOwnImpl = 1;                                                                            \
    } while (0)

KtGeSphere::KtGeSphere()
{
    PV_BIND_SPHERE(new KtGeSphereImp());
}

KtGeSphere::KtGeSphere(double radius, const KtGePoint3d &center)
{
    auto *imp = new KtGeSphereImp();
    imp->set(radius, center);
    PV_BIND_SPHERE(imp);
}

KtGeSphere::KtGeSphere(double radius, const KtGePoint3d &center, const KtGeVector3d &northAxis,
                       const KtGeVector3d &refAxis, double startAngleU, double endAngleU,
                       double startAngleV, double endAngleV)
{
    auto *imp = new KtGeSphereImp();
    imp->set(radius, center, northAxis, refAxis, startAngleU, endAngleU, startAngleV, endAngleV);
    PV_BIND_SPHERE(imp);
}

#undef PV_BIND_SPHERE

KtGeSphere::KtGeSphere(const KtGeSphere &source) : KtGeSurface(source) {}

KtGeSphere &KtGeSphere::operator=(const KtGeSphere &source)
{
    KtGeSurface::operator=(source);
    return *this;
}

double KtGeSphere::radius() const
{
    return sphereImp(m_pImpl).radius();
}

KtGePoint3d KtGeSphere::center() const
{
    return sphereImp(m_pImpl).center();
}

void KtGeSphere::getAnglesInU(double &start, double &end) const
{
    sphereImp(m_pImpl).getAnglesInU(start, end);
}

void KtGeSphere::getAnglesInV(double &start, double &end) const
{
    sphereImp(m_pImpl).getAnglesInV(start, end);
}

KtGeVector3d KtGeSphere::northAxis() const
{
    return sphereImp(m_pImpl).northAxis();
}

KtGeVector3d KtGeSphere::refAxis() const
{
    return sphereImp(m_pImpl).refAxis();
}

KtGePoint3d KtGeSphere::northPole() const
{
    return sphereImp(m_pImpl).northPole();
}

KtGePoint3d KtGeSphere::southPole() const
{
    return sphereImp(m_pImpl).southPole();
}

bool KtGeSphere::isOuterNormal() const
{
    return sphereImp(m_pImpl).isOuterNormal();
}

bool KtGeSphere::isClosed(const KtGeTol &tol) const
{
    return sphereImp(m_pImpl).isClosed(tol);
}

KtGeSphere &KtGeSphere::setRadius(double radius)
{
    sphereImp(m_pImpl).setRadius(radius);
    return *this;
}

KtGeSphere &KtGeSphere::setAnglesInU(double start, double end)
{
    sphereImp(m_pImpl).setAnglesInU(start, end);
    return *this;
}

KtGeSphere &KtGeSphere::setAnglesInV(double start, double end)
{
    sphereImp(m_pImpl).setAnglesInV(start, end);
    return *this;
}

KtGeSphere &KtGeSphere::set(double radius, const KtGePoint3d &center)
{
    sphereImp(m_pImpl).set(radius, center);
    return *this;
}

KtGeSphere &KtGeSphere::set(double radius, const KtGePoint3d &center, const KtGeVector3d &northAxis,
                            const KtGeVector3d &refAxis, double startAngleU, double endAngleU,
                            double startAngleV, double endAngleV)
{
    sphereImp(m_pImpl).set(radius, center, northAxis, refAxis, startAngleU, endAngleU, startAngleV,
                           endAngleV);
    return *this;
}

bool KtGeSphere::intersectWith(const KtGeLinearEnt3d &line, int &intn, KtGePoint3d &p1,
                               KtGePoint3d &p2, const KtGeTol &tol) const
{
    const auto *lineImp = static_cast<const KtGeLinearEnt3dImp *>(KtGeImpEntity3d::getImpl(&line));
    PV_ASSERT(lineImp && "line facade without an implementation");
    return sphereImp(m_pImpl).intersectWith(*lineImp, intn, p1, p2, tol);
}
