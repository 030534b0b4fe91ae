// Sphere facade: every operation forwards to the implementation.
#include "KtGeSphere.h"

#include "KtGeFacadeBinding.h"
#include "KtGeLinearEnt3d.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGeSphereImp.h"
#include "PvAssert.h"

// Presents a sphere as a value object whose radius, centre, axes and angle ranges live in a
// KtGeSphereImp reached through m_pImpl. The constructors tie an implementation to the facade
// under the id KtGe::kSphere, and later calls fetch it as a KtGeSphereImp and hand over their
// arguments unchanged. No geometry is computed at this level, so rules on signs, ranges and
// tolerances are set by the implementation. Setters return the facade itself, which lets calls be
// chained.
KtGeSphere::KtGeSphere()
{
    KtGeFacadeBinding::bindNew<KtGeSphereImp>(this, m_pImpl, m_nOwnImpl, KtGe::kSphere);
}

KtGeSphere::KtGeSphere(double radius, const KtGePoint3d &center)
{
    // The implementation is filled in before adopt ties it to the facade. This short form of set
    // also picks the Y axis as north, the X axis as reference and the full angle ranges.
    auto *imp = new KtGeSphereImp();
    imp->set(radius, center);
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kSphere, imp);
}

// Angles are in radians: U is the latitude measured from the equator, V the longitude measured
// from refAxis.
KtGeSphere::KtGeSphere(double radius, const KtGePoint3d &center, const KtGeVector3d &northAxis,
                       const KtGeVector3d &refAxis, double startAngleU, double endAngleU,
                       double startAngleV, double endAngleV)
{
    auto *imp = new KtGeSphereImp();
    imp->set(radius, center, northAxis, refAxis, startAngleU, endAngleU, startAngleV, endAngleV);
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kSphere, imp);
}

#undef PV_BIND_SPHERE

KtGeSphere::KtGeSphere(const KtGeSphere &source) : KtGeSurface(source) {}

KtGeSphere &KtGeSphere::operator=(const KtGeSphere &source)
{
    KtGeSurface::operator=(source);
    return *this;
}

// The sign carries the side of the normal: a sphere stored with radius 2 answers -2 once its
// normal is reversed.
double KtGeSphere::radius() const
{
    return KtGeFacadeBinding::imp<KtGeSphereImp>(m_pImpl)->radius();
}

KtGePoint3d KtGeSphere::center() const
{
    return KtGeFacadeBinding::imp<KtGeSphereImp>(m_pImpl)->center();
}

void KtGeSphere::getAnglesInU(double &start, double &end) const
{
    KtGeFacadeBinding::imp<KtGeSphereImp>(m_pImpl)->getAnglesInU(start, end);
}

void KtGeSphere::getAnglesInV(double &start, double &end) const
{
    KtGeFacadeBinding::imp<KtGeSphereImp>(m_pImpl)->getAnglesInV(start, end);
}

KtGeVector3d KtGeSphere::northAxis() const
{
    return KtGeFacadeBinding::imp<KtGeSphereImp>(m_pImpl)->northAxis();
}

KtGeVector3d KtGeSphere::refAxis() const
{
    return KtGeFacadeBinding::imp<KtGeSphereImp>(m_pImpl)->refAxis();
}

KtGePoint3d KtGeSphere::northPole() const
{
    return KtGeFacadeBinding::imp<KtGeSphereImp>(m_pImpl)->northPole();
}

KtGePoint3d KtGeSphere::southPole() const
{
    return KtGeFacadeBinding::imp<KtGeSphereImp>(m_pImpl)->southPole();
}

bool KtGeSphere::isOuterNormal() const
{
    return KtGeFacadeBinding::imp<KtGeSphereImp>(m_pImpl)->isOuterNormal();
}

bool KtGeSphere::isClosed(const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeSphereImp>(m_pImpl)->isClosed(tol);
}

KtGeSphere &KtGeSphere::setRadius(double radius)
{
    KtGeFacadeBinding::imp<KtGeSphereImp>(m_pImpl)->setRadius(radius);
    return *this;
}

KtGeSphere &KtGeSphere::setAnglesInU(double start, double end)
{
    KtGeFacadeBinding::imp<KtGeSphereImp>(m_pImpl)->setAnglesInU(start, end);
    return *this;
}

KtGeSphere &KtGeSphere::setAnglesInV(double start, double end)
{
    KtGeFacadeBinding::imp<KtGeSphereImp>(m_pImpl)->setAnglesInV(start, end);
    return *this;
}

// Resets more than the two arguments: axes and angle ranges go back to their defaults, so a
// hemisphere becomes a full sphere again.
KtGeSphere &KtGeSphere::set(double radius, const KtGePoint3d &center)
{
    KtGeFacadeBinding::imp<KtGeSphereImp>(m_pImpl)->set(radius, center);
    return *this;
}

KtGeSphere &KtGeSphere::set(double radius, const KtGePoint3d &center, const KtGeVector3d &northAxis,
                            const KtGeVector3d &refAxis, double startAngleU, double endAngleU,
                            double startAngleV, double endAngleV)
{
    KtGeFacadeBinding::imp<KtGeSphereImp>(m_pImpl)->set(
            radius, center, northAxis, refAxis, startAngleU, endAngleU, startAngleV, endAngleV);
    return *this;
}

// Only the first intn points are meaningful, and the result is true when intn is at least 1.
bool KtGeSphere::intersectWith(const KtGeLinearEnt3d &line, int &intn, KtGePoint3d &p1,
                               KtGePoint3d &p2, const KtGeTol &tol) const
{
    const auto *lineImp = KtGeFacadeBinding::impOf<const KtGeLinearEnt3dImp>(line);
    // The pointer is dereferenced in the next statement, so the line must carry an implementation.
    PV_ASSERT(lineImp && "line facade without an implementation");
    return KtGeFacadeBinding::imp<KtGeSphereImp>(m_pImpl)->intersectWith(*lineImp, intn, p1, p2,
                                                                         tol);
}
