// Torus facade: every operation forwards to the implementation.
#include "KtGeTorus.h"

#include "KtGeFacadeBinding.h"
#include "KtGeLinearEnt3d.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGeTorusImp.h"
#include "PvAssert.h"

// Presents a torus as a value object whose radii, axes and angle ranges are held by a KtGeTorusImp
// behind m_pImpl. The constructors bind that implementation under the id KtGe::kTorus, and the
// other members pass their arguments to it and return its answer, or the facade itself for
// setters. U is the angle round the tube and V the angle round the axis of symmetry. The shape
// queries at the end sort tori by comparing the signed major radius with the size of the minor
// one.
KtGeTorus::KtGeTorus()
{
    KtGeFacadeBinding::bindNew<KtGeTorusImp>(this, m_pImpl, m_nOwnImpl, KtGe::kTorus);
}

KtGeTorus::KtGeTorus(double majorRadius, double minorRadius, const KtGePoint3d &center,
                     const KtGeVector3d &axisOfSymmetry)
{
    // The implementation receives its values before it is adopted. This form takes a perpendicular
    // of the axis as reference and lets both angles run from -pi to pi.
    auto *imp = new KtGeTorusImp();
    imp->set(majorRadius, minorRadius, center, axisOfSymmetry);
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kTorus, imp);
}

KtGeTorus::KtGeTorus(double majorRadius, double minorRadius, const KtGePoint3d &center,
                     const KtGeVector3d &axisOfSymmetry, const KtGeVector3d &refAxis,
                     double startAngleU, double endAngleU, double startAngleV, double endAngleV)
{
    auto *imp = new KtGeTorusImp();
    imp->set(majorRadius, minorRadius, center, axisOfSymmetry, refAxis, startAngleU, endAngleU,
             startAngleV, endAngleV);
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kTorus, imp);
}

#undef PV_BIND_TORUS

KtGeTorus::KtGeTorus(const KtGeTorus &source) : KtGeSurface(source) {}

KtGeTorus &KtGeTorus::operator=(const KtGeTorus &source)
{
    KtGeSurface::operator=(source);
    return *this;
}

// May be negative, and the sign matters: it separates a lemon from an apple.
double KtGeTorus::majorRadius() const
{
    return KtGeFacadeBinding::imp<KtGeTorusImp>(m_pImpl)->majorRadius();
}

// Signed like a sphere's radius: a stored 0.5 reads as -0.5 while the normal is reversed.
double KtGeTorus::minorRadius() const
{
    return KtGeFacadeBinding::imp<KtGeTorusImp>(m_pImpl)->minorRadius();
}

void KtGeTorus::getAnglesInU(double &start, double &end) const
{
    KtGeFacadeBinding::imp<KtGeTorusImp>(m_pImpl)->getAnglesInU(start, end);
}

void KtGeTorus::getAnglesInV(double &start, double &end) const
{
    KtGeFacadeBinding::imp<KtGeTorusImp>(m_pImpl)->getAnglesInV(start, end);
}

KtGePoint3d KtGeTorus::center() const
{
    return KtGeFacadeBinding::imp<KtGeTorusImp>(m_pImpl)->center();
}

KtGeVector3d KtGeTorus::axisOfSymmetry() const
{
    return KtGeFacadeBinding::imp<KtGeTorusImp>(m_pImpl)->axisOfSymmetry();
}

KtGeVector3d KtGeTorus::refAxis() const
{
    return KtGeFacadeBinding::imp<KtGeTorusImp>(m_pImpl)->refAxis();
}

// Follows the sign of minorRadius(), with zero counted as outward.
bool KtGeTorus::isOuterNormal() const
{
    return KtGeFacadeBinding::imp<KtGeTorusImp>(m_pImpl)->isOuterNormal();
}

// The implementation sets both radii of its spine arc to this value, which keeps the spine a
// circle.
KtGeTorus &KtGeTorus::setMajorRadius(double radius)
{
    KtGeFacadeBinding::imp<KtGeTorusImp>(m_pImpl)->setMajorRadius(radius);
    return *this;
}

KtGeTorus &KtGeTorus::setMinorRadius(double radius)
{
    KtGeFacadeBinding::imp<KtGeTorusImp>(m_pImpl)->setMinorRadius(radius);
    return *this;
}

KtGeTorus &KtGeTorus::setAnglesInU(double start, double end)
{
    KtGeFacadeBinding::imp<KtGeTorusImp>(m_pImpl)->setAnglesInU(start, end);
    return *this;
}

KtGeTorus &KtGeTorus::setAnglesInV(double start, double end)
{
    KtGeFacadeBinding::imp<KtGeTorusImp>(m_pImpl)->setAnglesInV(start, end);
    return *this;
}

// Also replaces the reference axis and restores full ranges, so earlier angle limits are lost.
KtGeTorus &KtGeTorus::set(double majorRadius, double minorRadius, const KtGePoint3d &center,
                          const KtGeVector3d &axisOfSymmetry)
{
    KtGeFacadeBinding::imp<KtGeTorusImp>(m_pImpl)->set(majorRadius, minorRadius, center,
                                                       axisOfSymmetry);
    return *this;
}

KtGeTorus &KtGeTorus::set(double majorRadius, double minorRadius, const KtGePoint3d &center,
                          const KtGeVector3d &axisOfSymmetry, const KtGeVector3d &refAxis,
                          double startAngleU, double endAngleU, double startAngleV,
                          double endAngleV)
{
    KtGeFacadeBinding::imp<KtGeTorusImp>(m_pImpl)->set(majorRadius, minorRadius, center,
                                                       axisOfSymmetry, refAxis, startAngleU,
                                                       endAngleU, startAngleV, endAngleV);
    return *this;
}

// A line can meet the torus in up to four points, the real roots of a quartic. The implementation
// first sets all four outputs to the origin, then fills them from p1 on, so a slot past intn holds
// the origin and not a hit. Points outside the angle ranges are left out.
bool KtGeTorus::intersectWith(const KtGeLinearEnt3d &line, int &intn, KtGePoint3d &p1,
                              KtGePoint3d &p2, KtGePoint3d &p3, KtGePoint3d &p4,
                              const KtGeTol &tol) const
{
    const auto *lineImp = KtGeFacadeBinding::impOf<const KtGeLinearEnt3dImp>(line);
    // The line must have an implementation, because the call below dereferences it.
    PV_ASSERT(lineImp && "line facade without an implementation");
    return KtGeFacadeBinding::imp<KtGeTorusImp>(m_pImpl)->intersectWith(*lineImp, intn, p1, p2, p3,
                                                                        p4, tol);
}

// Needs a negative major radius smaller in size than the minor one, for example -1 with 2.
bool KtGeTorus::isLemon() const
{
    return KtGeFacadeBinding::imp<KtGeTorusImp>(m_pImpl)->isLemon();
}

// The positive counterpart: major 1 with minor 2 is an apple, and major 2 with minor 2 is not.
bool KtGeTorus::isApple() const
{
    return KtGeFacadeBinding::imp<KtGeTorusImp>(m_pImpl)->isApple();
}

// Compares sizes only, within 1e-10, so -2 with 2 is a vortex as well as a lemon.
bool KtGeTorus::isVortex() const
{
    return KtGeFacadeBinding::imp<KtGeTorusImp>(m_pImpl)->isVortex();
}

// The tube stays clear of the axis, as with major 3 and minor 1.
bool KtGeTorus::isDoughnut() const
{
    return KtGeFacadeBinding::imp<KtGeTorusImp>(m_pImpl)->isDoughnut();
}

// Covers a vanishing tube as well as a major radius that does not exceed the minor one, so lemons
// and apples count too.
bool KtGeTorus::isDegenerate() const
{
    return KtGeFacadeBinding::imp<KtGeTorusImp>(m_pImpl)->isDegenerate();
}

// Gives the same answer as isDoughnut.
bool KtGeTorus::isHollow() const
{
    return KtGeFacadeBinding::imp<KtGeTorusImp>(m_pImpl)->isHollow();
}
