// Cylinder facade: every operation forwards to the implementation.
#include "KtGeCylinder.h"

#include "KtGeCylinderImp.h"
#include "KtGeFacadeBinding.h"
#include "KtGeLinearEnt3d.h"
#include "KtGeLinearEnt3dImp.h"
#include "PvAssert.h"

namespace {

// Presents a cylinder to callers while a KtGeCylinderImp holds the data and does the geometry. The
// value constructors fill a new implementation completely before handing it to KtGeFacadeBinding;
// the default constructor has the binding create one. Afterwards queries and setters fetch that
// implementation through m_pImpl and forward to it, and the setters return the facade so that
// calls can be chained. The sign of the stored radius tells which way the normal faces, so it
// persists across later radius changes.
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
    KtGeFacadeBinding::bindNew<KtGeCylinderImp>(this, m_pImpl, m_nOwnImpl, KtGe::kCylinder);
}

KtGeCylinder::KtGeCylinder(double radius, const KtGePoint3d &origin,
                           const KtGeVector3d &axisOfSymmetry)
{
    KtGeCylinderImp *imp = newCylinderImp();
    imp->set(radius, origin, axisOfSymmetry);
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kCylinder, imp);
}

KtGeCylinder::KtGeCylinder(double radius, const KtGePoint3d &origin,
                           const KtGeVector3d &axisOfSymmetry, const KtGeVector3d &refAxis,
                           const KtGeInterval &height, double startAngle, double endAngle)
{
    KtGeCylinderImp *imp = newCylinderImp();
    imp->set(radius, origin, axisOfSymmetry, refAxis, height, startAngle, endAngle);
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kCylinder, imp);
}

// Copying is left to KtGeSurface; a cylinder adds no step of its own, here or in assignment.
KtGeCylinder::KtGeCylinder(const KtGeCylinder &source) : KtGeSurface(source) {}

KtGeCylinder &KtGeCylinder::operator=(const KtGeCylinder &source)
{
    KtGeSurface::operator=(source);
    return *this;
}

// Non-negative even when the normal faces inward, because the implementation strips the stored
// sign.
double KtGeCylinder::radius() const
{
    return KtGeFacadeBinding::imp<KtGeCylinderImp>(m_pImpl)->radius();
}

KtGePoint3d KtGeCylinder::origin() const
{
    return KtGeFacadeBinding::imp<KtGeCylinderImp>(m_pImpl)->origin();
}

void KtGeCylinder::getAngles(double &startAngle, double &endAngle) const
{
    KtGeFacadeBinding::imp<KtGeCylinderImp>(m_pImpl)->getAngles(startAngle, endAngle);
}

void KtGeCylinder::getHeight(KtGeInterval &height) const
{
    KtGeFacadeBinding::imp<KtGeCylinderImp>(m_pImpl)->getHeight(height);
}

// u counts radii along the axis, not length units: with radius 2, u = 1.5 gives height 3.
double KtGeCylinder::heightAt(double u) const
{
    return KtGeFacadeBinding::imp<KtGeCylinderImp>(m_pImpl)->heightAt(u);
}

KtGeVector3d KtGeCylinder::axisOfSymmetry() const
{
    return KtGeFacadeBinding::imp<KtGeCylinderImp>(m_pImpl)->axisOfSymmetry();
}

KtGeVector3d KtGeCylinder::refAxis() const
{
    return KtGeFacadeBinding::imp<KtGeCylinderImp>(m_pImpl)->refAxis();
}

bool KtGeCylinder::isOuterNormal() const
{
    return KtGeFacadeBinding::imp<KtGeCylinderImp>(m_pImpl)->isOuterNormal();
}

bool KtGeCylinder::isClosed(const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeCylinderImp>(m_pImpl)->isClosed(tol);
}

// Changes the size without turning the normal: a cylinder facing inward stays so whether given 5
// or -5, and reports radius 5.
KtGeCylinder &KtGeCylinder::setRadius(double radius)
{
    KtGeFacadeBinding::imp<KtGeCylinderImp>(m_pImpl)->setRadius(radius);
    return *this;
}

// The order of the arguments does not matter: (3, 1) is stored as the range 1 to 3.
KtGeCylinder &KtGeCylinder::setAngles(double startAngle, double endAngle)
{
    KtGeFacadeBinding::imp<KtGeCylinderImp>(m_pImpl)->setAngles(startAngle, endAngle);
    return *this;
}

KtGeCylinder &KtGeCylinder::setHeight(const KtGeInterval &height)
{
    KtGeFacadeBinding::imp<KtGeCylinderImp>(m_pImpl)->setHeight(height);
    return *this;
}

// Resets more than its arguments show: the height range becomes unbounded, the angles return to
// -pi to pi, and the reference axis is derived anew from the axis of symmetry.
KtGeCylinder &KtGeCylinder::set(double radius, const KtGePoint3d &origin,
                                const KtGeVector3d &axisOfSymmetry)
{
    KtGeFacadeBinding::imp<KtGeCylinderImp>(m_pImpl)->set(radius, origin, axisOfSymmetry);
    return *this;
}

KtGeCylinder &KtGeCylinder::set(double radius, const KtGePoint3d &origin,
                                const KtGeVector3d &axisOfSymmetry, const KtGeVector3d &refAxis,
                                const KtGeInterval &height, double startAngle, double endAngle)
{
    KtGeFacadeBinding::imp<KtGeCylinderImp>(m_pImpl)->set(radius, origin, axisOfSymmetry, refAxis,
                                                          height, startAngle, endAngle);
    return *this;
}

bool KtGeCylinder::intersectWith(const KtGeLinearEnt3d &line, int &numInt, KtGePoint3d &p1,
                                 KtGePoint3d &p2, const KtGeTol &tol) const
{
    const auto *lineImp = KtGeFacadeBinding::impOf<const KtGeLinearEnt3dImp>(line);
    if (!lineImp) {
        // On this path p1 and p2 keep the caller's values, whereas the implementation zeroes them
        // first. Read the points only as far as numInt says.
        numInt = 0;
        return false;
    }
    return KtGeFacadeBinding::imp<KtGeCylinderImp>(m_pImpl)->intersectWith(*lineImp, numInt, p1, p2,
                                                                           tol);
}
