// Cylinder facade: every operation forwards to the implementation.
#include "KtGeCylinder.h"

#include "KtGeCylinderImp.h"
#include "KtGeLinearEnt3d.h"
#include "KtGeLinearEnt3dImp.h"
#include "PvAssert.h"

namespace {

KtGeCylinderImp *cylinderImp(KtGeImpEntity3d *imp)
{
    PV_ASSERT(imp && "cylinder facade without an implementation");
    return static_cast<KtGeCylinderImp *>(imp);
}

KtGeCylinderImp *newCylinderImp()
{
    auto *imp = new KtGeCylinderImp();
    // The value constructors start from a non-negative radius field, so the radius they pass
    // comes out non-negative whatever its sign.
    imp->setIsOuterNormal(true);
    return imp;
}

} // namespace

KtGeCylinder::KtGeCylinder()
{
    m_pImpl = new KtGeCylinderImp();
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kCylinder);
    m_nOwnImpl = 1;
}

KtGeCylinder::KtGeCylinder(double radius, const KtGePoint3d &origin,
                           const KtGeVector3d &axisOfSymmetry)
{
    KtGeCylinderImp *imp = newCylinderImp();
    imp->set(radius, origin, axisOfSymmetry);
    m_pImpl = imp;
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kCylinder);
    m_nOwnImpl = 1;
}

KtGeCylinder::KtGeCylinder(double radius, const KtGePoint3d &origin,
                           const KtGeVector3d &axisOfSymmetry, const KtGeVector3d &refAxis,
                           const KtGeInterval &height, double startAngle, double endAngle)
{
    KtGeCylinderImp *imp = newCylinderImp();
    imp->set(radius, origin, axisOfSymmetry, refAxis, height, startAngle, endAngle);
    m_pImpl = imp;
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kCylinder);
    m_nOwnImpl = 1;
}

KtGeCylinder::KtGeCylinder(const KtGeCylinder &source) : KtGeSurface(source) {}

KtGeCylinder &KtGeCylinder::operator=(const KtGeCylinder &source)
{
    KtGeSurface::operator=(source);
    return *this;
}

double KtGeCylinder::radius() const
{
    return cylinderImp(m_pImpl)->radius();
}

KtGePoint3d KtGeCylinder::origin() const
{
    return cylinderImp(m_pImpl)->origin();
}

void KtGeCylinder::getAngles(double &startAngle, double &endAngle) const
{
    cylinderImp(m_pImpl)->getAngles(startAngle, endAngle);
}

void KtGeCylinder::getHeight(KtGeInterval &height) const
{
    cylinderImp(m_pImpl)->getHeight(height);
}

double KtGeCylinder::heightAt(double u) const
{
    return cylinderImp(m_pImpl)->heightAt(u);
}

KtGeVector3d KtGeCylinder::axisOfSymmetry() const
{
    return cylinderImp(m_pImpl)->axisOfSymmetry();
}

KtGeVector3d KtGeCylinder::refAxis() const
{
    return cylinderImp(m_pImpl)->refAxis();
}

bool KtGeCylinder::isOuterNormal() const
{
    return cylinderImp(m_pImpl)->isOuterNormal();
}

bool KtGeCylinder::isClosed(const KtGeTol &tol) const
{
    return cylinderImp(m_pImpl)->isClosed(tol);
}

KtGeCylinder &KtGeCylinder::setRadius(double radius)
{
    cylinderImp(m_pImpl)->setRadius(radius);
    return *this;
}

KtGeCylinder &KtGeCylinder::setAngles(double startAngle, double endAngle)
{
    cylinderImp(m_pImpl)->setAngles(startAngle, endAngle);
    return *this;
}

KtGeCylinder &KtGeCylinder::setHeight(const KtGeInterval &height)
{
    cylinderImp(m_pImpl)->setHeight(height);
    return *this;
}

KtGeCylinder &KtGeCylinder::set(double radius, const KtGePoint3d &origin,
                                const KtGeVector3d &axisOfSymmetry)
{
    cylinderImp(m_pImpl)->set(radius, origin, axisOfSymmetry);
    return *this;
}

KtGeCylinder &KtGeCylinder::set(double radius, const KtGePoint3d &origin,
                                const KtGeVector3d &axisOfSymmetry, const KtGeVector3d &refAxis,
                                const KtGeInterval &height, double startAngle, double endAngle)
{
    cylinderImp(m_pImpl)->set(radius, origin, axisOfSymmetry, refAxis, height, startAngle,
                              endAngle);
    return *this;
}

bool KtGeCylinder::intersectWith(const KtGeLinearEnt3d &line, int &numInt, KtGePoint3d &p1,
                                 KtGePoint3d &p2, const KtGeTol &tol) const
{
    const auto *lineImp = static_cast<const KtGeLinearEnt3dImp *>(KtGeImpEntity3d::getImpl(&line));
    if (!lineImp) {
        numInt = 0;
        return false;
    }
    return cylinderImp(m_pImpl)->intersectWith(*lineImp, numInt, p1, p2, tol);
}
