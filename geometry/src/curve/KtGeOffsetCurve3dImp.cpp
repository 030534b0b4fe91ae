/*
 * Evaluates a curve lying at a signed distance from a base curve, within the plane given by a
 * normal: each point is the base point moved along the cross product of normal and unit tangent.
 * The offset uses the base curve's parameter, so sampling, closest parameter and periodicity are
 * asked of the base, while the interval is the offset's own. The base is held by a counted share,
 * taken in shareCurve and given back in dropCurve. The facades handed out for the base are built
 * on demand and must go before that share does.
 */
#include "KtGeOffsetCurve3dImp.h"

#include "KtGeCurve2d.h"
#include "KtGeCurve3d.h"
#include "KtGePointOnCurve3dImp.h"

#include <cmath>

namespace {
// Limit for two offset distances to count as equal in isEqualTo; it is fixed and does not follow
// the caller's tolerance.
constexpr double kDistanceTol = 1e-10;

// Returns its argument so that a share can be taken inside an initialiser list. Null passes
// through, and each share taken here is matched by the releaseShare in dropCurve.
const KtGeCurve3dImp *shareCurve(const KtGeCurve3dImp *curve)
{
    if (curve)
        curve->retainShare();
    return curve;
}
} // namespace

// Gives a valid object without a base curve: evalPoint then returns the origin and curve() returns
// null. The constructor with a curve delegates here, so the type is stamped in one place.
KtGeOffsetCurve3dImp::KtGeOffsetCurve3dImp()
    : m_pCurve(nullptr),
      m_normal(KtGeVector3d::kZAxis),
      m_offsetDistance(0.0),
      m_interval(1e-12),
      m_pFacade3d(nullptr),
      m_pFacade2d(nullptr)
{
    KtGeImpEntity3d::setEntityType(*this, KtGe::kEntity3d, KtGe::kOffsetCurve3d);
}

// As the delegated constructor has finished before this body runs, an exception thrown here still
// runs the destructor, which gives back the share.
KtGeOffsetCurve3dImp::KtGeOffsetCurve3dImp(const KtGeCurve3dImp &curve,
                                           const KtGeVector3d &planeNormal, double offsetDistance)
    : KtGeOffsetCurve3dImp()
{
    m_pCurve = shareCurve(&curve);
    m_normal = planeNormal.normal(KtGeContext::gTol);
    m_offsetDistance = offsetDistance;
    // The interval is a copy taken at this moment; trimming the offset later does not touch the
    // base curve, nor the other way round.
    curve.getInterval(m_interval);
}

// The copy shares the base curve instead of duplicating it. The cached facades start out null
// because each object deletes its own; copying the pointers would delete them twice.
KtGeOffsetCurve3dImp::KtGeOffsetCurve3dImp(const KtGeOffsetCurve3dImp &source)
    : KtGeCurve3dImp(source),
      m_pCurve(shareCurve(source.m_pCurve)),
      m_normal(source.m_normal),
      m_offsetDistance(source.m_offsetDistance),
      m_interval(source.m_interval),
      m_pFacade3d(nullptr),
      m_pFacade2d(nullptr)
{}

KtGeOffsetCurve3dImp &KtGeOffsetCurve3dImp::operator=(const KtGeOffsetCurve3dImp &source)
{
    if (this == &source)
        return *this;
    KtGeCurve3dImp::operator=(source);
    // If both sides already share one curve, its count goes up and then down again, ending where
    // it began. The cached facades are dropped even then and are rebuilt when next asked for.
    const KtGeCurve3dImp *curve = shareCurve(source.m_pCurve);
    dropCurve();
    m_pCurve = curve;
    m_normal = source.m_normal;
    m_offsetDistance = source.m_offsetDistance;
    m_interval = source.m_interval;
    return *this;
}

KtGeOffsetCurve3dImp::~KtGeOffsetCurve3dImp()
{
    dropCurve();
}

// Leaves the object without a curve, with all three pointers cleared so that the destructor or a
// later call cannot free anything twice. It also runs when no curve was set, for instance when a
// default-constructed object is destroyed.
void KtGeOffsetCurve3dImp::dropCurve()
{
    // The facades refer to the curve, so they go first.
    delete m_pFacade3d;
    m_pFacade3d = nullptr;
    delete m_pFacade2d;
    m_pFacade2d = nullptr;
    KtGeImpEntity3d::releaseShare(m_pCurve);
    m_pCurve = nullptr;
}

// The 2D and 3D offset ids both match this class unless checkDimension is set. For example, an
// object whose is3d() is false, asked for kOffsetCurve3d, answers true without the check and false
// with it.
bool KtGeOffsetCurve3dImp::isKindOf(KtGe::EntityId id, bool checkDimension) const
{
    if (id == type())
        return true;
    if (id == KtGe::kOffsetCurve3d || id == KtGe::kOffsetCurve2d) {
        if (!checkDimension)
            return true;
        return (id == KtGe::kOffsetCurve3d) == is3d();
    }
    return KtGeCurve3dImp::isKindOf(id, checkDimension);
}

KtGeImpEntity3d *KtGeOffsetCurve3dImp::copy() const
{
    return new KtGeOffsetCurve3dImp(*this);
}

// Two offsets are equal when type, base curve, normal, distance and interval all agree. Base
// curves are compared by content, so two separate but equal bases still match.
bool KtGeOffsetCurve3dImp::isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const
{
    if (other.type() != type())
        return false;
    const auto *offset = dynamic_cast<const KtGeOffsetCurve3dImp *>(&other);
    if (!offset)
        return false;
    // With a base missing on either side the pointers alone decide: both null are equal, one null
    // is not.
    if (!m_pCurve || !offset->m_pCurve) {
        if (m_pCurve != offset->m_pCurve)
            return false;
    } else if (!m_pCurve->isEqualTo(*offset->m_pCurve, tol)) {
        return false;
    }
    return m_normal.isEqualTo(offset->m_normal, tol)
           && std::fabs(m_offsetDistance - offset->m_offsetDistance) <= kDistanceTol
           && m_interval == offset->m_interval;
}

KtGeImpEntity3d &KtGeOffsetCurve3dImp::transformBy(const KtGeMatrix3d &)
{
    return *this;
}

void KtGeOffsetCurve3dImp::getInterval(KtGeInterval &range) const
{
    range = m_interval;
}

// Mirrors the offset's interval within the range of the base curve. With a base range of 0 to 10
// and an interval of 2 to 5, sum is 10 and the new interval is 5 to 8.
KtGeCurve3dImp &KtGeOffsetCurve3dImp::reverseParam()
{
    if (!m_pCurve || !m_interval.isBounded())
        return *this;
    KtGeInterval baseRange;
    m_pCurve->getInterval(baseRange);
    if (!baseRange.isBounded())
        return *this;
    const double sum = baseRange.lowerBound() + baseRange.upperBound();
    const double a = m_interval.lowerBound();
    const double b = m_interval.upperBound();
    // The old upper bound gives the new lower one, which keeps the bounds in ascending order.
    m_interval.set(sum - b, sum - a);
    return *this;
}

KtGeCurve3dImp &KtGeOffsetCurve3dImp::setInterval()
{
    return *this;
}

bool KtGeOffsetCurve3dImp::setInterval(const KtGeInterval &range)
{
    m_interval = range;
    return true;
}

// A point of the offset lies on the perpendicular through the base point of the same parameter,
// which is why the closest point on the base curve supplies the parameter.
double KtGeOffsetCurve3dImp::paramOf(const KtGePoint3d &point, const KtGeTol &tol) const
{
    if (!m_pCurve)
        return KtGeCurve3dImp::paramOf(point, tol);
    KtGePointOnCurve3dImp onBase;
    m_pCurve->getClosestPointTo(point, onBase, tol);
    return onBase.parameter();
}

// Without a base curve the answer is false and period is left untouched.
bool KtGeOffsetCurve3dImp::isPeriodic(double &period) const
{
    return m_pCurve && m_pCurve->isPeriodic(period);
}

bool KtGeOffsetCurve3dImp::isDegenerate(KtGe::EntityId &degenerateType, const KtGeTol &tol) const
{
    return KtGeCurve3dImp::isDegenerate(degenerateType, tol);
}

bool KtGeOffsetCurve3dImp::isDegenerate(KtGeImpEntity3d *&degenerateEntity, const KtGeTol &) const
{
    degenerateEntity = nullptr;
    return false;
}

// An interval open at this end has no start point; startPoint then keeps the caller's value.
bool KtGeOffsetCurve3dImp::hasStartPoint(KtGePoint3d &startPoint) const
{
    if (!m_interval.isBoundedBelow())
        return false;
    startPoint = evalPoint(m_interval.lowerBound());
    return true;
}

bool KtGeOffsetCurve3dImp::hasEndPoint(KtGePoint3d &endPoint) const
{
    if (!m_interval.isBoundedAbove())
        return false;
    endPoint = evalPoint(m_interval.upperBound());
    return true;
}

// The shift is distance times normal cross unit tangent. With tangent +X, normal +Z and distance
// 2, the cross product is +Y and the point moves by (0, 2, 0); a negative distance goes to the
// other side.
KtGePoint3d KtGeOffsetCurve3dImp::evalPoint(double param) const
{
    if (!m_pCurve)
        return KtGePoint3d::kOrigin;
    KtArray<KtGeVector3d> derivs;
    const KtGePoint3d base = m_pCurve->evalPoint(param, 1, derivs);
    // Without a usable tangent there is no direction to shift in, so the base point itself is
    // returned.
    if (derivs.isEmpty() || derivs[0].isZeroLength(KtGeContext::gTol))
        return base;
    const KtGeVector3d tangent = derivs[0].normal(KtGeContext::gTol);
    return base + offsetDistance() * normal().crossProduct(tangent);
}

// Fills derivArray with numDeriv entries, replacing its contents. The first two orders are
// computed from the base curve; higher ones are set to kIdentity so that the length still fits the
// request.
KtGePoint3d KtGeOffsetCurve3dImp::evalPoint(double param, int numDeriv,
                                            KtArray<KtGeVector3d> &derivArray) const
{
    derivArray.setLogicalLength(0);
    if (!m_pCurve) {
        for (int i = 0; i < numDeriv; ++i)
            derivArray.append(KtGeVector3d::kIdentity);
        return KtGePoint3d::kOrigin;
    }
    // The tangent is already a derivative, so the offset needs one order more from the base than
    // it returns: 0 asks for 1, 1 asks for 2, and 2 or more ask for 3.
    const int baseCount = numDeriv < 1 ? 1 : (numDeriv == 1 ? 2 : 3);
    KtArray<KtGeVector3d> baseDerivs;
    const KtGePoint3d c = m_pCurve->evalPoint(param, baseCount, baseDerivs);
    // Starting from kIdentity covers a base curve that returns fewer derivatives than were asked
    // for.
    KtGeVector3d d[3] = {KtGeVector3d::kIdentity, KtGeVector3d::kIdentity, KtGeVector3d::kIdentity};
    for (int i = 0; i < 3 && i < baseDerivs.logicalLength(); ++i)
        d[i] = baseDerivs[i];

    // The squared length is a divisor further down, so the zero-length test has to come before any
    // of those divisions.
    const double s2 = d[0].lengthSqrd();
    if (d[0].isZeroLength(KtGeContext::gTol)) {
        // No tangent, so no offset direction: the base point and its derivatives stand.
        for (int i = 0; i < numDeriv; ++i)
            derivArray.append(i < 3 ? d[i] : KtGeVector3d::kIdentity);
        return c;
    }
    const KtGeVector3d n = normal();
    // Folding the tangent's length into m lets u stay unnormalised. With distance 2 and C' = (4,
    // 0, 0), m is 0.5, u is (0, 4, 0) for a +Z normal, and the shift is (0, 2, 0).
    const double m = offsetDistance() / std::sqrt(s2);
    const KtGeVector3d u = n.crossProduct(d[0]);
    const KtGePoint3d point = c + m * u;
    if (numDeriv < 1)
        return point;

    // The term with f comes from differentiating 1/|C'|. Take a circle of radius 10 by angle, at
    // angle 0, with distance 2 and a +Z normal: C' is (0, 10, 0), C'' is (-10, 0, 0), f is 0 and m
    // is 0.2. The point is (8, 0, 0) and its first derivative (0, 8, 0), as for a circle of radius
    // 8.
    const double f = d[0].dotProduct(d[1]) / s2;
    const KtGeVector3d nxC2 = n.crossProduct(d[1]);
    derivArray.append(d[0] + m * (nxC2 - f * u));
    if (numDeriv >= 2) {
        // Second derivative of C + dist * (N x C') / |C'|.
        const double h = (d[1].lengthSqrd() + d[0].dotProduct(d[2])) / s2;
        const KtGeVector3d nxC3 = n.crossProduct(d[2]);
        derivArray.append(d[1] + m * (nxC3 - 2.0 * f * nxC2 - (h - 3.0 * f * f) * u));
    }
    for (int i = 2; i < numDeriv; ++i)
        derivArray.append(KtGeVector3d::kIdentity);
    return point;
}

// The base curve chooses the parameters and appends its own points, which are then overwritten by
// the offset points at those parameters. What the arrays held before the call stays.
void KtGeOffsetCurve3dImp::appendSamplePoints(double fromParam, double toParam, double approxEps,
                                              KtArray<KtGePoint3d> &pointArray,
                                              KtArray<double> *paramArray) const
{
    if (!m_pCurve)
        return;
    KtArray<double> scratch;
    // The parameters are needed for the second pass even if the caller did not ask for them, so a
    // local array stands in.
    KtArray<double> &params = paramArray ? *paramArray : scratch;
    const int firstPoint = pointArray.logicalLength();
    const int firstParam = params.logicalLength();
    m_pCurve->appendSamplePoints(fromParam, toParam, approxEps, pointArray, &params);
    const int added = pointArray.logicalLength() - firstPoint;
    // If pointArray held 3 points and the base added 4, firstPoint is 3 and entries 3 to 6 are
    // replaced.
    for (int i = 0; i < added && firstParam + i < params.logicalLength(); ++i)
        pointArray[firstPoint + i] = evalPoint(params[firstParam + i]);
}

// The pointer is borrowed: the share stays with this object, so a caller that keeps the curve
// longer must take its own.
const KtGeCurve3dImp *KtGeOffsetCurve3dImp::curve() const
{
    return m_pCurve;
}

KtGeVector3d KtGeOffsetCurve3dImp::normal() const
{
    return m_normal;
}

double KtGeOffsetCurve3dImp::offsetDistance() const
{
    return m_offsetDistance;
}

bool KtGeOffsetCurve3dImp::paramDirection() const
{
    return false;
}

KtGeMatrix3d KtGeOffsetCurve3dImp::transformation() const
{
    return KtGeMatrix3d::kIdentity;
}

KtGeOffsetCurve3dImp &KtGeOffsetCurve3dImp::setCurve(const KtGeCurve3dImp &curve)
{
    // Setting the same curve again changes nothing and leaves the facades already handed out
    // valid.
    if (&curve == m_pCurve)
        return *this;
    // The new share comes first because the incoming curve may be alive only through the present
    // base, as when that base is itself an offset and its own base is passed in.
    const KtGeCurve3dImp *replacement = shareCurve(&curve);
    dropCurve();
    m_pCurve = replacement;
    return *this;
}

KtGeOffsetCurve3dImp &KtGeOffsetCurve3dImp::setNormal(const KtGeVector3d &planeNormal)
{
    m_normal = planeNormal;
    return *this;
}

KtGeOffsetCurve3dImp &KtGeOffsetCurve3dImp::setOffsetDistance(double offsetDistance)
{
    m_offsetDistance = offsetDistance;
    return *this;
}

// Built on first request and then returned again on later calls, until dropCurve deletes it. It
// wraps the shared base curve itself, not a copy.
const KtGeCurve3d *KtGeOffsetCurve3dImp::curveFacade3d() const
{
    if (!m_pCurve)
        return nullptr;
    if (!m_pFacade3d)
        m_pFacade3d = new KtGeCurve3d(*const_cast<KtGeCurve3dImp *>(m_pCurve), 0);
    return m_pFacade3d;
}

// Cached apart from the 3D facade, so both can exist at once over the same base curve.
const KtGeCurve2d *KtGeOffsetCurve3dImp::curveFacade2d() const
{
    if (!m_pCurve)
        return nullptr;
    if (!m_pFacade2d)
        m_pFacade2d = new KtGeCurve2d(*const_cast<KtGeCurve3dImp *>(m_pCurve), 0);
    return m_pFacade2d;
}
