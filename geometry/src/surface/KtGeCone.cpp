// Cone facade: every operation forwards to the implementation.
#include "KtGeCone.h"

#include "KtGeConeImp.h"
#include "KtGeFacadeBinding.h"
#include "KtGeLinearEnt3d.h"
#include "KtGeLinearEnt3dImp.h"
#include "PvAssert.h"

// The default implementation is already a complete cone about the Y axis with base radius 2, so
// the getters return usable values before any set call.
KtGeCone::KtGeCone()
{
    KtGeFacadeBinding::bindNew<KtGeConeImp>(this, m_pImpl, m_nOwnImpl, KtGe::kCone);
}

KtGeCone::KtGeCone(double cosineAngle, double sineAngle, const KtGePoint3d &baseOrigin,
                   double baseRadius, const KtGeVector3d &axisOfSymmetry)
{
    auto *imp = new KtGeConeImp();
    // The implementation is filled before it is adopted. This overload gives no height or angles,
    // so set takes the stretch between base and apex and the full turn from -pi to pi.
    imp->set(cosineAngle, sineAngle, baseOrigin, baseRadius, axisOfSymmetry);
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kCone, imp);
}

KtGeCone::KtGeCone(double cosineAngle, double sineAngle, const KtGePoint3d &baseOrigin,
                   double baseRadius, const KtGeVector3d &axisOfSymmetry,
                   const KtGeVector3d &refAxis, const KtGeInterval &height, double startAngle,
                   double endAngle)
{
    auto *imp = new KtGeConeImp();
    // The reference axis takes precedence here: set normalises it first and then derives the axis
    // of symmetry from it.
    imp->set(cosineAngle, sineAngle, baseOrigin, baseRadius, axisOfSymmetry, refAxis, height,
             startAngle, endAngle);
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kCone, imp);
}

KtGeCone::KtGeCone(const KtGeCone &source) : KtGeSurface(source) {}

KtGeCone &KtGeCone::operator=(const KtGeCone &source)
{
    KtGeSurface::operator=(source);
    return *this;
}

double KtGeCone::baseRadius() const
{
    return KtGeFacadeBinding::imp<KtGeConeImp>(m_pImpl)->baseRadius();
}

KtGePoint3d KtGeCone::baseCenter() const
{
    return KtGeFacadeBinding::imp<KtGeConeImp>(m_pImpl)->baseCenter();
}

// The start angle never exceeds the end angle, because setAngles sorts the pair.
void KtGeCone::getAngles(double &startAngle, double &endAngle) const
{
    KtGeFacadeBinding::imp<KtGeConeImp>(m_pImpl)->getAngles(startAngle, endAngle);
}

// Computed as the arcsine of the stored sine, so the sign of the cosine is lost. Use getHalfAngle
// when that sign matters.
double KtGeCone::halfAngle() const
{
    return KtGeFacadeBinding::imp<KtGeConeImp>(m_pImpl)->halfAngle();
}

void KtGeCone::getHalfAngle(double &cosineAngle, double &sineAngle) const
{
    KtGeFacadeBinding::imp<KtGeConeImp>(m_pImpl)->getHalfAngle(cosineAngle, sineAngle);
}

// Heights are signed distances along the axis of symmetry, measured from the base centre.
void KtGeCone::getHeight(KtGeInterval &height) const
{
    KtGeFacadeBinding::imp<KtGeConeImp>(m_pImpl)->getHeight(height);
}

// The parameter u is scaled by base radius times cosine: radius 2, cosine 0.5 and u = 3 give
// height 3.
double KtGeCone::heightAt(double u) const
{
    return KtGeFacadeBinding::imp<KtGeConeImp>(m_pImpl)->heightAt(u);
}

KtGeVector3d KtGeCone::axisOfSymmetry() const
{
    return KtGeFacadeBinding::imp<KtGeConeImp>(m_pImpl)->axisOfSymmetry();
}

KtGeVector3d KtGeCone::refAxis() const
{
    return KtGeFacadeBinding::imp<KtGeConeImp>(m_pImpl)->refAxis();
}

// Derived on each call from the base centre, radius and half angle, so it follows every change to
// them.
KtGePoint3d KtGeCone::apex() const
{
    return KtGeFacadeBinding::imp<KtGeConeImp>(m_pImpl)->apex();
}

// The implementation ignores tol and compares the angle range with a full turn directly.
bool KtGeCone::isClosed(const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeConeImp>(m_pImpl)->isClosed(tol);
}

bool KtGeCone::isOuterNormal() const
{
    return KtGeFacadeBinding::imp<KtGeConeImp>(m_pImpl)->isOuterNormal();
}

// A negative radius is stored as its magnitude.
KtGeCone &KtGeCone::setBaseRadius(double radius)
{
    KtGeFacadeBinding::imp<KtGeConeImp>(m_pImpl)->setBaseRadius(radius);
    return *this;
}

// The two angles may be passed in either order.
KtGeCone &KtGeCone::setAngles(double startAngle, double endAngle)
{
    KtGeFacadeBinding::imp<KtGeConeImp>(m_pImpl)->setAngles(startAngle, endAngle);
    return *this;
}

// Bounds beyond the apex are pulled back to it. An interval equal to KtGeInterval(1e-12) selects
// the stretch between base and apex, and another unbounded one changes nothing.
KtGeCone &KtGeCone::setHeight(const KtGeInterval &height)
{
    KtGeFacadeBinding::imp<KtGeConeImp>(m_pImpl)->setHeight(height);
    return *this;
}

KtGeCone &KtGeCone::set(double cosineAngle, double sineAngle, const KtGePoint3d &baseOrigin,
                        double baseRadius, const KtGeVector3d &axisOfSymmetry)
{
    KtGeFacadeBinding::imp<KtGeConeImp>(m_pImpl)->set(cosineAngle, sineAngle, baseOrigin,
                                                      baseRadius, axisOfSymmetry);
    return *this;
}

KtGeCone &KtGeCone::set(double cosineAngle, double sineAngle, const KtGePoint3d &baseOrigin,
                        double baseRadius, const KtGeVector3d &axisOfSymmetry,
                        const KtGeVector3d &refAxis, const KtGeInterval &height, double startAngle,
                        double endAngle)
{
    KtGeFacadeBinding::imp<KtGeConeImp>(m_pImpl)->set(cosineAngle, sineAngle, baseOrigin,
                                                      baseRadius, axisOfSymmetry, refAxis, height,
                                                      startAngle, endAngle);
    return *this;
}

bool KtGeCone::intersectWith(const KtGeLinearEnt3d &line, int &numInt, KtGePoint3d &p1,
                             KtGePoint3d &p2, const KtGeTol &tol) const
{
    // Without a line implementation the answer is no intersection, and p1 and p2 keep their
    // values. Once the call is forwarded, both points are reset before the search starts.
    const auto *lineImp = KtGeFacadeBinding::impOf<const KtGeLinearEnt3dImp>(line);
    if (!lineImp) {
        numInt = 0;
        return false;
    }
    return KtGeFacadeBinding::imp<KtGeConeImp>(m_pImpl)->intersectWith(*lineImp, numInt, p1, p2,
                                                                       tol);
}
