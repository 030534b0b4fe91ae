// A curve and one parameter on it.
#include "KtGePointOnCurve3dImp.h"

#include "KtArray.h"
#include "KtGeCurve3dImp.h"

#include <cmath>

namespace {

// The cast gives the null pointer a type for the call. No facade is linked at this stage; a 2D
// facade passes its own type id when it adopts the object.
void stampType(KtGeImpEntity3d &imp)
{
    imp.setApiGeEntityAndTypeId(static_cast<KtGeEntity3d *>(nullptr), KtGe::kPointOnCurve3d);
}

} // namespace

KtGePointOnCurve3dImp::KtGePointOnCurve3dImp() : m_pCurve(nullptr), m_param(0.0)
{
    stampType(*this);
}

// Keeps the curve's address without taking a share, so whoever creates the point must see that the
// curve outlives it.
KtGePointOnCurve3dImp::KtGePointOnCurve3dImp(const KtGeCurve3dImp &curve)
    : m_pCurve(&curve), m_param(0.0)
{
    stampType(*this);
}

KtGePointOnCurve3dImp::KtGePointOnCurve3dImp(const KtGeCurve3dImp &curve, double param)
    : m_pCurve(&curve), m_param(param)
{
    stampType(*this);
}

// The copy refers to the same curve as the source but has a parameter of its own, so moving one
// does not move the other.
KtGePointOnCurve3dImp::KtGePointOnCurve3dImp(const KtGePointOnCurve3dImp &source) = default;

KtGePointOnCurve3dImp &
KtGePointOnCurve3dImp::operator=(const KtGePointOnCurve3dImp &source) = default;

KtGePointOnCurve3dImp::~KtGePointOnCurve3dImp() = default;

KtGeImpEntity3d *KtGePointOnCurve3dImp::copy() const
{
    return new KtGePointOnCurve3dImp(*this);
}

bool KtGePointOnCurve3dImp::isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const
{
    if (type() != other.type())
        return false;
    const auto *poc = dynamic_cast<const KtGePointOnCurve3dImp *>(&other);
    if (!poc)
        return false;
    // The point tolerance is applied to the parameter difference: with a tolerance of 0.001,
    // parameters 2.0 and 2.0005 agree, while 2.0 and 2.01 do not.
    const double diff = m_param - poc->m_param;
    if (diff > tol.pointTol() || diff < -tol.pointTol())
        return false;
    // Without curves there is nothing more to compare; one curve alone cannot equal none.
    if (!m_pCurve || !poc->m_pCurve)
        return m_pCurve == poc->m_pCurve;
    // Curves are compared by content, so points on two separate but equal curves can match.
    return m_pCurve->isEqualTo(*poc->m_pCurve, tol);
}

KtGeImpEntity3d &KtGePointOnCurve3dImp::transformBy(const KtGeMatrix3d &)
{
    // The point follows the shared curve; moving it would mean changing someone else's curve.
    return *this;
}

// Tests against the one point at the stored parameter; a position elsewhere on the curve gives
// false.
bool KtGePointOnCurve3dImp::isOn(const KtGePoint3d &point, const KtGeTol &tol) const
{
    return point3d().isEqualTo(point, tol);
}

KtGePoint3d KtGePointOnCurve3dImp::point3d() const
{
    return point();
}

const KtGeCurve3dImp *KtGePointOnCurve3dImp::curve() const
{
    return m_pCurve;
}

double KtGePointOnCurve3dImp::parameter() const
{
    return m_param;
}

// Without a curve the result is the origin, so callers that must tell this from a real point have
// to check curve().
KtGePoint3d KtGePointOnCurve3dImp::point() const
{
    if (!m_pCurve)
        return KtGePoint3d::kOrigin;
    return m_pCurve->evalPoint(m_param);
}

// The parameter has to be stored first, as point() reads it from the member.
KtGePoint3d KtGePointOnCurve3dImp::point(double param)
{
    m_param = param;
    return point();
}

// The new curve replaces the old for later calls too, under the same lifetime rule as in the
// constructors.
KtGePoint3d KtGePointOnCurve3dImp::point(const KtGeCurve3dImp &curve, double param)
{
    m_pCurve = &curve;
    m_param = param;
    return point();
}

KtGeVector3d KtGePointOnCurve3dImp::deriv(int order) const
{
    // An order below 1 or a missing curve has no derivative to give.
    if (!m_pCurve || order < 1)
        return KtGeVector3d::kIdentity;
    // The evaluation fills the array from the first derivative up to the order asked for, so the
    // last entry is the one wanted: for order 2 it holds C' and C'', and last() is C''.
    KtArray<KtGeVector3d> derivs;
    m_pCurve->evalPoint(m_param, order, derivs);
    // A curve that delivers fewer derivatives would otherwise have a lower order returned as if it
    // were the one requested.
    if (derivs.length() < order)
        return KtGeVector3d::kIdentity;
    return derivs.last();
}

KtGeVector3d KtGePointOnCurve3dImp::deriv(int order, double param)
{
    m_param = param;
    return deriv(order);
}

// Curve and parameter are set even when the order is below 1 and the result is just kIdentity.
KtGeVector3d KtGePointOnCurve3dImp::deriv(int order, const KtGeCurve3dImp &curve, double param)
{
    m_pCurve = &curve;
    m_param = param;
    return deriv(order);
}

bool KtGePointOnCurve3dImp::isSingular(const KtGeTol &) const
{
    return false;
}

bool KtGePointOnCurve3dImp::curvature(double &)
{
    return false;
}

bool KtGePointOnCurve3dImp::curvature(double param, double &res)
{
    m_param = param;
    return curvature(res);
}

// Leaves the parameter alone, so the point takes the same parameter on the new curve.
KtGePointOnCurve3dImp &KtGePointOnCurve3dImp::setCurve(const KtGeCurve3dImp &curve)
{
    m_pCurve = &curve;
    return *this;
}

KtGePointOnCurve3dImp &KtGePointOnCurve3dImp::setParameter(double param)
{
    m_param = param;
    return *this;
}
