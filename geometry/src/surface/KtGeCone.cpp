// Cone facade: every operation forwards to the implementation.
#include "KtGeCone.h"

#include "KtGeConeImp.h"
#include "KtGeLinearEnt3d.h"
#include "KtGeLinearEnt3dImp.h"
#include "PvAssert.h"

namespace {

KtGeConeImp *coneImp(KtGeImpEntity3d *imp)
{
    PV_ASSERT(imp && "cone facade without an implementation");
    return static_cast<KtGeConeImp *>(imp);
}

} // namespace

KtGeCone::KtGeCone()
{
    m_pImpl = new KtGeConeImp();
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kCone);
    m_nOwnImpl = 1;
}

KtGeCone::KtGeCone(double cosineAngle, double sineAngle, const KtGePoint3d &baseOrigin,
                   double baseRadius, const KtGeVector3d &axisOfSymmetry)
{
    auto *imp = new KtGeConeImp();
    imp->set(cosineAngle, sineAngle, baseOrigin, baseRadius, axisOfSymmetry);
    m_pImpl = imp;
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kCone);
    m_nOwnImpl = 1;
}

KtGeCone::KtGeCone(double cosineAngle, double sineAngle, const KtGePoint3d &baseOrigin,
                   double baseRadius, const KtGeVector3d &axisOfSymmetry,
                   const KtGeVector3d &refAxis, const KtGeInterval &height, double startAngle,
                   double endAngle)
{
    auto *imp = new KtGeConeImp();
    imp->set(cosineAngle, sineAngle, baseOrigin, baseRadius, axisOfSymmetry, refAxis, height,
             startAngle, endAngle);
    m_pImpl = imp;
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kCone);
    m_nOwnImpl = 1;
}

KtGeCone::KtGeCone(const KtGeCone &source) : KtGeSurface(source) {}

KtGeCone &KtGeCone::operator=(const KtGeCone &source)
{
    KtGeSurface::operator=(source);
    return *this;
}

double KtGeCone::baseRadius() const
{
    return coneImp(m_pImpl)->baseRadius();
}

KtGePoint3d KtGeCone::baseCenter() const
{
    return coneImp(m_pImpl)->baseCenter();
}

void KtGeCone::getAngles(double &startAngle, double &endAngle) const
{
    coneImp(m_pImpl)->getAngles(startAngle, endAngle);
}

double KtGeCone::halfAngle() const
{
    return coneImp(m_pImpl)->halfAngle();
}

void KtGeCone::getHalfAngle(double &cosineAngle, double &sineAngle) const
{
    coneImp(m_pImpl)->getHalfAngle(cosineAngle, sineAngle);
}

void KtGeCone::getHeight(KtGeInterval &height) const
{
    coneImp(m_pImpl)->getHeight(height);
}

double KtGeCone::heightAt(double u) const
{
    return coneImp(m_pImpl)->heightAt(u);
}

KtGeVector3d KtGeCone::axisOfSymmetry() const
{
    return coneImp(m_pImpl)->axisOfSymmetry();
}

KtGeVector3d KtGeCone::refAxis() const
{
    return coneImp(m_pImpl)->refAxis();
}

KtGePoint3d KtGeCone::apex() const
{
    return coneImp(m_pImpl)->apex();
}

bool KtGeCone::isClosed(const KtGeTol &tol) const
{
    return coneImp(m_pImpl)->isClosed(tol);
}

bool KtGeCone::isOuterNormal() const
{
    return coneImp(m_pImpl)->isOuterNormal();
}

KtGeCone &KtGeCone::setBaseRadius(double radius)
{
    coneImp(m_pImpl)->setBaseRadius(radius);
    return *this;
}

KtGeCone &KtGeCone::setAngles(double startAngle, double endAngle)
{
    coneImp(m_pImpl)->setAngles(startAngle, endAngle);
    return *this;
}

KtGeCone &KtGeCone::setHeight(const KtGeInterval &height)
{
    coneImp(m_pImpl)->setHeight(height);
    return *this;
}

KtGeCone &KtGeCone::set(double cosineAngle, double sineAngle, const KtGePoint3d &baseOrigin,
                        double baseRadius, const KtGeVector3d &axisOfSymmetry)
{
    coneImp(m_pImpl)->set(cosineAngle, sineAngle, baseOrigin, baseRadius, axisOfSymmetry);
    return *this;
}

KtGeCone &KtGeCone::set(double cosineAngle, double sineAngle, const KtGePoint3d &baseOrigin,
                        double baseRadius, const KtGeVector3d &axisOfSymmetry,
                        const KtGeVector3d &refAxis, const KtGeInterval &height, double startAngle,
                        double endAngle)
{
    coneImp(m_pImpl)->set(cosineAngle, sineAngle, baseOrigin, baseRadius, axisOfSymmetry, refAxis,
                          height, startAngle, endAngle);
    return *this;
}

bool KtGeCone::intersectWith(const KtGeLinearEnt3d &line, int &numInt, KtGePoint3d &p1,
                             KtGePoint3d &p2, const KtGeTol &tol) const
{
    const auto *lineImp = static_cast<const KtGeLinearEnt3dImp *>(KtGeImpEntity3d::getImpl(&line));
    if (!lineImp) {
        numInt = 0;
        return false;
    }
    return coneImp(m_pImpl)->intersectWith(*lineImp, numInt, p1, p2, tol);
}
