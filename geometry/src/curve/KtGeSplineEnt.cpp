/*
 * Forwards spline queries and edits from the 3D and 2D facades to a KtGeSplineEnt3dImp reached
 * through m_pImpl. Both facades share that one implementation class, so the 2D side only converts
 * at its border: points coming out lose their z and a control point going in gets z = 0. The
 * default constructors bind no implementation here; a derived class such as KtGeSegmentChain2d
 * does so in its own constructor. The forwarding calls do not test the pointer, so binding has to
 * come first.
 */
#include "KtGeConvert.h"
#include "KtGeFacadeBinding.h"
#include "KtGeSplineEnt2d.h"
#include "KtGeSplineEnt3d.h"
#include "KtGeSplineEnt3dImp.h"

namespace {} // namespace

// 3D facade

KtGeSplineEnt3d::KtGeSplineEnt3d() = default;

KtGeSplineEnt3d::KtGeSplineEnt3d(const KtGeSplineEnt3d &source) = default;

// Copying is left wholly to the base class, as this level does nothing more than return its own
// type for chaining.
KtGeSplineEnt3d &KtGeSplineEnt3d::operator=(const KtGeSplineEnt3d &source)
{
    KtGeCurve3d::operator=(source);
    return *this;
}

bool KtGeSplineEnt3d::isRational() const
{
    return KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->isRational();
}

int KtGeSplineEnt3d::degree() const
{
    return KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->degree();
}

int KtGeSplineEnt3d::order() const
{
    return KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->order();
}

int KtGeSplineEnt3d::numKnots() const
{
    return KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->numKnots();
}

// Returns a reference to the implementation's own knot vector, so it must not be kept beyond that
// object's life and will show later knot changes.
const KtGeKnotVector &KtGeSplineEnt3d::knots() const
{
    return KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->knots();
}

int KtGeSplineEnt3d::numControlPoints() const
{
    return KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->numControlPoints();
}

// True once the implementation holds at least one fit point.
bool KtGeSplineEnt3d::hasFitData() const
{
    return KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->hasFitData();
}

// A bounded interval set on the curve takes precedence over the knots here and in endParam().
double KtGeSplineEnt3d::startParam() const
{
    return KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->startParam();
}

double KtGeSplineEnt3d::endParam() const
{
    return KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->endParam();
}

// Follows the set interval in the same way: a trimmed curve answers with the point evaluated at
// its lower bound.
KtGePoint3d KtGeSplineEnt3d::startPoint() const
{
    return KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->startPoint();
}

KtGePoint3d KtGeSplineEnt3d::endPoint() const
{
    return KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->endPoint();
}

double KtGeSplineEnt3d::knotAt(int index) const
{
    return KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->knotAt(index);
}

int KtGeSplineEnt3d::continuityAtKnot(int index, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->continuityAtKnot(index, tol);
}

// KtGeSplineEnt3dImp ignores an index outside the knots, and the call returns *this either way, so
// the caller gets no sign that nothing was stored.
KtGeSplineEnt3d &KtGeSplineEnt3d::setKnotAt(int index, double value)
{
    KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->setKnotAt(index, value);
    return *this;
}

// For an index out of range KtGeSplineEnt3dImp answers with the origin, which looks the same as a
// real control point there; compare with numControlPoints() first.
KtGePoint3d KtGeSplineEnt3d::controlPointAt(int index) const
{
    return KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->controlPointAt(index);
}

KtGeSplineEnt3d &KtGeSplineEnt3d::setControlPointAt(int index, const KtGePoint3d &point)
{
    KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->setControlPointAt(index, point);
    return *this;
}

// 2D facade

KtGeSplineEnt2d::KtGeSplineEnt2d() = default;

KtGeSplineEnt2d::KtGeSplineEnt2d(const KtGeSplineEnt2d &source) = default;

KtGeSplineEnt2d &KtGeSplineEnt2d::operator=(const KtGeSplineEnt2d &source)
{
    KtGeCurve2d::operator=(source);
    return *this;
}

bool KtGeSplineEnt2d::isRational() const
{
    return KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->isRational();
}

int KtGeSplineEnt2d::degree() const
{
    return KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->degree();
}

int KtGeSplineEnt2d::order() const
{
    return KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->order();
}

int KtGeSplineEnt2d::numKnots() const
{
    return KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->numKnots();
}

const KtGeKnotVector &KtGeSplineEnt2d::knots() const
{
    return KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->knots();
}

int KtGeSplineEnt2d::numControlPoints() const
{
    return KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->numControlPoints();
}

bool KtGeSplineEnt2d::hasFitData() const
{
    return KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->hasFitData();
}

double KtGeSplineEnt2d::startParam() const
{
    return KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->startParam();
}

double KtGeSplineEnt2d::endParam() const
{
    return KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->endParam();
}

KtGePoint2d KtGeSplineEnt2d::startPoint() const
{
    // The point is computed in 3D and reduced to 2D only on return.
    return drop(KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->startPoint());
}

KtGePoint2d KtGeSplineEnt2d::endPoint() const
{
    return drop(KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->endPoint());
}

double KtGeSplineEnt2d::knotAt(int index) const
{
    return KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->knotAt(index);
}

int KtGeSplineEnt2d::continuityAtKnot(int index, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->continuityAtKnot(index, tol);
}

KtGeSplineEnt2d &KtGeSplineEnt2d::setKnotAt(int index, double value)
{
    KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->setKnotAt(index, value);
    return *this;
}

KtGePoint2d KtGeSplineEnt2d::controlPointAt(int index) const
{
    return drop(KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->controlPointAt(index));
}

KtGeSplineEnt2d &KtGeSplineEnt2d::setControlPointAt(int index, const KtGePoint2d &point)
{
    // The fixed z of 0 keeps an edited control point in the plane of the 2D curve: (3, 4) is
    // stored as (3, 4, 0).
    KtGeFacadeBinding::imp<KtGeSplineEnt3dImp>(m_pImpl)->setControlPointAt(
            index, KtGePoint3d(point.x, point.y, 0.0));
    return *this;
}
