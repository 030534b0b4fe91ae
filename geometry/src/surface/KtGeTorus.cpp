// Torus facade: every operation forwards to the implementation.
#include "KtGeTorus.h"

#include "KtGeLinearEnt3d.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGeTorusImp.h"
#include "PvAssert.h"

namespace {

KtGeTorusImp &torusImp(KtGeImpEntity3d *imp)
{
    PV_ASSERT(imp && "torus facade without an implementation");
    return *static_cast<KtGeTorusImp *>(imp);
}

} // namespace

#define PV_BIND_TORUS(imp)                                                                         \
    do {                                                                                           \
        auto *made = (imp);                                                                        \
        made->setApiGeEntityAndTypeId(this, KtGe::kTorus);                                         \
        m_pImpl = made;                                                                            \
        m_nOwnImpl = 1;                                                                            \
    } while (0)

KtGeTorus::KtGeTorus()
{
    PV_BIND_TORUS(new KtGeTorusImp());
}

KtGeTorus::KtGeTorus(double majorRadius, double minorRadius, const KtGePoint3d &center,
                     const KtGeVector3d &axisOfSymmetry)
{
    auto *imp = new KtGeTorusImp();
    imp->set(majorRadius, minorRadius, center, axisOfSymmetry);
    PV_BIND_TORUS(imp);
}

KtGeTorus::KtGeTorus(double majorRadius, double minorRadius, const KtGePoint3d &center,
                     const KtGeVector3d &axisOfSymmetry, const KtGeVector3d &refAxis,
                     double startAngleU, double endAngleU, double startAngleV, double endAngleV)
{
    auto *imp = new KtGeTorusImp();
    imp->set(majorRadius, minorRadius, center, axisOfSymmetry, refAxis, startAngleU, endAngleU,
             startAngleV, endAngleV);
    PV_BIND_TORUS(imp);
}

#undef PV_BIND_TORUS

KtGeTorus::KtGeTorus(const KtGeTorus &source) : KtGeSurface(source) {}

KtGeTorus &KtGeTorus::operator=(const KtGeTorus &source)
{
    KtGeSurface::operator=(source);
    return *this;
}

double KtGeTorus::majorRadius() const
{
    return torusImp(m_pImpl).majorRadius();
}

double KtGeTorus::minorRadius() const
{
    return torusImp(m_pImpl).minorRadius();
}

void KtGeTorus::getAnglesInU(double &start, double &end) const
{
    torusImp(m_pImpl).getAnglesInU(start, end);
}

void KtGeTorus::getAnglesInV(double &start, double &end) const
{
    torusImp(m_pImpl).getAnglesInV(start, end);
}

KtGePoint3d KtGeTorus::center() const
{
    return torusImp(m_pImpl).center();
}

KtGeVector3d KtGeTorus::axisOfSymmetry() const
{
    return torusImp(m_pImpl).axisOfSymmetry();
}

KtGeVector3d KtGeTorus::refAxis() const
{
    return torusImp(m_pImpl).refAxis();
}

bool KtGeTorus::isOuterNormal() const
{
    return torusImp(m_pImpl).isOuterNormal();
}

KtGeTorus &KtGeTorus::setMajorRadius(double radius)
{
    torusImp(m_pImpl).setMajorRadius(radius);
    return *this;
}

KtGeTorus &KtGeTorus::setMinorRadius(double radius)
{
    torusImp(m_pImpl).setMinorRadius(radius);
    return *this;
}

KtGeTorus &KtGeTorus::setAnglesInU(double start, double end)
{
    torusImp(m_pImpl).setAnglesInU(start, end);
    return *this;
}

KtGeTorus &KtGeTorus::setAnglesInV(double start, double end)
{
    torusImp(m_pImpl).setAnglesInV(start, end);
    return *this;
}

KtGeTorus &KtGeTorus::set(double majorRadius, double minorRadius, const KtGePoint3d &center,
                          const KtGeVector3d &axisOfSymmetry)
{
    torusImp(m_pImpl).set(majorRadius, minorRadius, center, axisOfSymmetry);
    return *this;
}

KtGeTorus &KtGeTorus::set(double majorRadius, double minorRadius, const KtGePoint3d &center,
                          const KtGeVector3d &axisOfSymmetry, const KtGeVector3d &refAxis,
                          double startAngleU, double endAngleU, double startAngleV,
                          double endAngleV)
{
    torusImp(m_pImpl).set(majorRadius, minorRadius, center, axisOfSymmetry, refAxis, startAngleU,
                          endAngleU, startAngleV, endAngleV);
    return *this;
}

bool KtGeTorus::intersectWith(const KtGeLinearEnt3d &line, int &intn, KtGePoint3d &p1,
                              KtGePoint3d &p2, KtGePoint3d &p3, KtGePoint3d &p4,
                              const KtGeTol &tol) const
{
    const auto *lineImp = static_cast<const KtGeLinearEnt3dImp *>(KtGeImpEntity3d::getImpl(&line));
    PV_ASSERT(lineImp && "line facade without an implementation");
    return torusImp(m_pImpl).intersectWith(*lineImp, intn, p1, p2, p3, p4, tol);
}

bool KtGeTorus::isLemon() const
{
    return torusImp(m_pImpl).isLemon();
}

bool KtGeTorus::isApple() const
{
    return torusImp(m_pImpl).isApple();
}

bool KtGeTorus::isVortex() const
{
    return torusImp(m_pImpl).isVortex();
}

bool KtGeTorus::isDoughnut() const
{
    return torusImp(m_pImpl).isDoughnut();
}

bool KtGeTorus::isDegenerate() const
{
    return torusImp(m_pImpl).isDegenerate();
}

bool KtGeTorus::isHollow() const
{
    return torusImp(m_pImpl).isHollow();
}
