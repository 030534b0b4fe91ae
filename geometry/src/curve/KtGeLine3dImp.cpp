#include "KtGeLine3dImp.h"

#include "KtGePointOnCurve3dImp.h"

#include <cmath>

namespace {

// The unclamped parameter of the foot of q on the line through p along v; 0 when q sits on p
// or the line has no length.
double footParameter(const KtGePoint3d &p, const KtGeVector3d &v, const KtGePoint3d &q)
{
    const double d = (q - p).length();
    const double len = v.length();
    if (d <= 1e-10 || len <= 1e-10)
        return 0.0;
    return (q - p).dotProduct(v) / (len * len);
}

} // namespace

KtGeLine3dImp::KtGeLine3dImp() = default;

KtGeLine3dImp::KtGeLine3dImp(const KtGePoint3d &point, const KtGeVector3d &vector)
{
    m_basePoint = point;
    m_vector = vector;
}

KtGeLine3dImp::KtGeLine3dImp(const KtGePoint3d &p0, const KtGePoint3d &p1)
    : KtGeLine3dImp(p0, p1 - p0)
{}

KtGeLine3dImp::KtGeLine3dImp(const KtGeLine3dImp &source) = default;

KtGeLine3dImp &KtGeLine3dImp::operator=(const KtGeLine3dImp &source) = default;

KtGeLine3dImp::~KtGeLine3dImp() = default;

bool KtGeLine3dImp::isKindOf(KtGe::EntityId id) const
{
    return id == type() || KtGeLinearEnt3dImp::isKindOf(id, true);
}

KtGeImpEntity3d *KtGeLine3dImp::copy() const
{
    return new KtGeLine3dImp(*this);
}

bool KtGeLine3dImp::isOn(const KtGePoint3d &point, const KtGeTol &tol) const
{
    const KtGeVector3d u = m_vector.normal(KtGeContext::gTol);
    return u.crossProduct(point - m_basePoint).lengthSqrd() <= tol.pointTol() * tol.pointTol();
}

void KtGeLine3dImp::getInterval(KtGeInterval &range) const
{
    range.set();
}

void KtGeLine3dImp::getClosestPointTo(const KtGePoint3d &point, KtGePointOnCurve3dImp &pntOnCrv,
                                      const KtGeTol &) const
{
    pntOnCrv.setParameter(footParameter(m_basePoint, m_vector, point));
}

void KtGeLine3dImp::getClosestPointTo(const KtGeCurve3dImp &curve, KtGePointOnCurve3dImp &pntOnThis,
                                      KtGePointOnCurve3dImp &pntOnOther, const KtGeTol &tol) const
{
    if (curve.type() != KtGe::kLine3d) {
        KtGeLinearEnt3dImp::getClosestPointTo(curve, pntOnThis, pntOnOther, tol);
        return;
    }
    const auto &other = static_cast<const KtGeLine3dImp &>(curve);
    const KtGeVector3d &vo = other.m_vector;
    if (tol.vectorTol() > vo.length()) {
        pntOnOther.setParameter(0.0);
        pntOnThis.setParameter(footParameter(m_basePoint, m_vector, other.m_basePoint));
        return;
    }
    if (tol.vectorTol() > m_vector.length() || isParallelTo(other, tol)) {
        pntOnThis.setParameter(0.0);
        pntOnOther.setParameter(footParameter(other.m_basePoint, vo, m_basePoint));
        return;
    }
    const double a = m_vector.dotProduct(m_vector);
    const double b = m_vector.dotProduct(vo);
    const double e = vo.dotProduct(vo);
    const KtGeVector3d r = other.m_basePoint - m_basePoint;
    const double c = m_vector.dotProduct(r);
    const double f = vo.dotProduct(r);
    const double den = b * b - a * e;
    if (std::fabs(den) < 1e-16) {
        pntOnOther.setParameter(0.0);
        pntOnThis.setParameter(footParameter(m_basePoint, m_vector, other.m_basePoint));
        return;
    }
    pntOnThis.setParameter((b * f - e * c) / den);
    pntOnOther.setParameter((a * f - b * c) / den);
}

bool KtGeLine3dImp::hasStartPoint(KtGePoint3d &) const
{
    return false;
}

bool KtGeLine3dImp::hasEndPoint(KtGePoint3d &) const
{
    return false;
}

KtGeLine3dImp &KtGeLine3dImp::set(const KtGePoint3d &point, const KtGeVector3d &vector)
{
    m_basePoint = point;
    m_vector = vector;
    m_interval.set();
    return *this;
}

KtGeLine3dImp &KtGeLine3dImp::set(const KtGePoint3d &p0, const KtGePoint3d &p1)
{
    return set(p0, p1 - p0);
}
