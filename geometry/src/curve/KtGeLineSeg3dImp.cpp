#include "KtGeLineSeg3dImp.h"

#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlaneImp.h"
#include "KtGePointOnCurve3dImp.h"

#include <cmath>

#include "AuxiGefun.h"

// The segment's stretch runs from the interval's lower to its upper bound of P + t·V (from P
// to P + V for the usual [0, 1]); every query below reads the bounds instead of assuming 0
// and 1, so a relabelled segment measures, clamps and reverses the stretch it reports.

KtGeLineSeg3dImp::KtGeLineSeg3dImp()
{
    // A bare segment (one made without a facade) still answers as a segment.
    setEntityType(*this, KtGe::kEntity3d, KtGe::kLineSeg3d);
    m_interval.set(0.0, 1.0);
}

KtGeLineSeg3dImp::KtGeLineSeg3dImp(const KtGePoint3d &p0, const KtGePoint3d &p1)
    : KtGeLineSeg3dImp(p0, p1 - p0)
{}

KtGeLineSeg3dImp::KtGeLineSeg3dImp(const KtGePoint3d &point, const KtGeVector3d &vector)
    : KtGeLineSeg3dImp()
{
    m_basePoint = point;
    m_vector = vector;
}

KtGeLineSeg3dImp::KtGeLineSeg3dImp(const KtGeLineSeg3dImp &source) = default;

KtGeLineSeg3dImp &KtGeLineSeg3dImp::operator=(const KtGeLineSeg3dImp &source) = default;

KtGeLineSeg3dImp::~KtGeLineSeg3dImp() = default;

KtGeImpEntity3d *KtGeLineSeg3dImp::copy() const
{
    return new KtGeLineSeg3dImp(*this);
}

bool KtGeLineSeg3dImp::isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const
{
    if (other.type() != type() || !KtGeLinearEnt3dImp::isEqualTo(other, tol))
        return false;
    return m_interval == static_cast<const KtGeLinearEnt3dImp &>(other).storedInterval();
}

KtGeImpEntity3d &KtGeLineSeg3dImp::transformBy(const KtGeMatrix3d &xform)
{
    m_basePoint.transformBy(xform);
    if (!m_vector.isZeroLength(KtGeContext::gTol))
        m_vector.transformBy(xform);
    return *this;
}

bool KtGeLineSeg3dImp::isOn(const KtGePoint3d &point, const KtGeTol &tol) const
{
    if (!isOnCarrier(point, tol))
        return false;
    const KtGePoint3d start = startPoint();
    const KtGePoint3d end = endPoint();
    if (point.isEqualTo(start, tol) || point.isEqualTo(end, tol))
        return true;
    return (point - start).dotProduct(point - end) < 0.0;
}

void KtGeLineSeg3dImp::getInterval(KtGeInterval &range) const
{
    range = m_interval;
}

void KtGeLineSeg3dImp::getInterval(KtGeInterval &range, KtGePoint3d &startPoint,
                                   KtGePoint3d &endPoint) const
{
    range = m_interval;
    startPoint = this->startPoint();
    endPoint = this->endPoint();
}

KtGeCurve3dImp &KtGeLineSeg3dImp::reverseParam()
{
    // The old end goes to the lower bound and the old start to the upper one, whatever the
    // bounds are; for [0, 1] this is P := P + V.
    m_basePoint += m_vector * (m_interval.lowerBound() + m_interval.upperBound());
    m_vector.negate();
    return *this;
}

KtGeCurve3dImp &KtGeLineSeg3dImp::setInterval()
{
    m_interval.set(0.0, 1.0);
    return *this;
}

bool KtGeLineSeg3dImp::setInterval(const KtGeInterval &range)
{
    m_interval = range;
    return true;
}

double KtGeLineSeg3dImp::distanceTo(const KtGePoint3d &point, const KtGeTol &) const
{
    const KtGePoint3d start = startPoint();
    const KtGePoint3d end = endPoint();
    const KtGeVector3d span = end - start;
    const double spanSqrd = span.lengthSqrd();
    if (spanSqrd == 0.0)
        return (point - start).length();
    const double t = (point - start).dotProduct(span) / spanSqrd;
    if (t < 0.0)
        return (point - start).length();
    if (t > 1.0)
        return (point - end).length();
    return (point - (start + span * t)).length();
}

void KtGeLineSeg3dImp::getClosestPointTo(const KtGePoint3d &point, KtGePointOnCurve3dImp &pntOnCrv,
                                         const KtGeTol &) const
{
    const double lower = m_interval.lowerBound();
    const double upper = m_interval.upperBound();
    const KtGePoint3d start = startPoint();
    const double d = (point - start).length();
    const double len = m_vector.length();
    double t = lower;
    if (std::fabs(d) > 1e-10 && std::fabs(len) > 1e-10) {
        t = lower + (point - start).dotProduct(m_vector) / (len * len);
        // Points a hair outside the ends keep their parameter.
        if (t - lower < -1e-10)
            t = lower;
        else if (t - upper > 1e-10)
            t = upper;
    }
    pntOnCrv.setParameter(t);
}

KtGeEntity3d *KtGeLineSeg3dImp::project(const KtGePlaneImp &projPlane, const KtGeVector3d &projDir,
                                        const KtGeTol &tol) const
{
    if (std::fabs(projDir.dotProduct(projPlane.normal())) <= 1e-10)
        return nullptr;
    // The stretch the segment covers, whatever its interval.
    const KtGePoint3d start = startPoint();
    KtGePoint3d base = start;
    projPlane.project(start, projDir, base, KtGeContext::gTol);
    const KtGeVector3d span = endPoint() - start;
    KtGeVector3d vector = span;
    AUXI_GE_FUN::ProjectVector(projPlane, span, projDir, vector, tol);
    auto *segment = new KtGeLineSeg3d();
    segment->set(base, vector);
    return segment;
}

double KtGeLineSeg3dImp::length(double fromParam, double toParam, double) const
{
    return (toParam - fromParam) * m_vector.length();
}

double KtGeLineSeg3dImp::length(double) const
{
    return (endPoint() - startPoint()).length();
}

bool KtGeLineSeg3dImp::hasStartPoint(KtGePoint3d &startPoint) const
{
    startPoint = this->startPoint();
    return true;
}

bool KtGeLineSeg3dImp::hasEndPoint(KtGePoint3d &endPoint) const
{
    endPoint = this->endPoint();
    return true;
}

bool KtGeLineSeg3dImp::overlap(const KtGeLinearEnt3dImp &other, KtGeLinearEnt3dImp *&,
                               const KtGeTol &tol) const
{
    const KtGePoint3d start = startPoint();
    const KtGePoint3d end = endPoint();
    if (start.isEqualTo(end, tol))
        return false;
    const KtGeVector3d otherDir = other.direction();
    if (otherDir.isZeroLength(tol))
        return false;
    if (!direction().isParallelTo(otherDir, tol))
        return false;
    if (other.isOn(start, tol) || other.isOn(end, tol))
        return true;
    return isOn(other.pointOnLine(), tol);
}

KtGeVector3d KtGeLineSeg3dImp::direction() const
{
    KtGeVector3d unit = m_vector;
    KtGe::ErrorCondition flag = KtGe::kOk;
    unit.normalize(KtGeContext::gTol, flag);
    return unit;
}

void KtGeLineSeg3dImp::getBisector(KtGePlaneImp &plane) const
{
    plane.set(midPoint(), direction());
}

KtGePoint3d KtGeLineSeg3dImp::baryComb(double blendCoeff) const
{
    return m_basePoint + (endPoint() - m_basePoint) * blendCoeff;
}

KtGePoint3d KtGeLineSeg3dImp::startPoint() const
{
    return evalPoint(m_interval.lowerBound());
}

KtGePoint3d KtGeLineSeg3dImp::midPoint() const
{
    return evalPoint((m_interval.lowerBound() + m_interval.upperBound()) * 0.5);
}

KtGePoint3d KtGeLineSeg3dImp::endPoint() const
{
    return evalPoint(m_interval.upperBound());
}

KtGeLineSeg3dImp &KtGeLineSeg3dImp::set(const KtGePoint3d &point, const KtGeVector3d &vector)
{
    m_basePoint = point;
    m_vector = vector;
    setInterval();
    return *this;
}

KtGeLineSeg3dImp &KtGeLineSeg3dImp::set(const KtGePoint3d &p0, const KtGePoint3d &p1)
{
    return set(p0, p1 - p0);
}

KtGeLineSeg3dImp &KtGeLineSeg3dImp::set(const KtGeCurve3dImp &, const KtGeCurve3dImp &, double &,
                                        double &, bool &)
{
    return *this;
}

KtGeLineSeg3dImp &KtGeLineSeg3dImp::set(const KtGeCurve3dImp &, const KtGePoint3d &, double &,
                                        bool &)
{
    return *this;
}
