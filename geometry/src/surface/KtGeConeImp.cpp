// Circular cone: evaluation, height clamping, parameter inversion, projection and line
// intersection.
#include "KtGeConeImp.h"

#include "KtGeLinearEnt3dImp.h"
#include "KtGeMatrix3d.h"
#include "KtGePointOnSurfaceImp.h"
#include "KtGeRevolvedSurfaceUtil.h"

#include <cmath>

using KtGeRevolution::withinPointTol;

// The body ends in set, which overwrites the zeros. With cosine 0.707, sine -0.707 and radius 2,
// the apex lies about 2 above the base centre and the height interval becomes roughly [0, 2].
KtGeConeImp::KtGeConeImp()
    : m_dSine(0.0),
      m_dCosine(0.0),
      m_dBaseRadius(0.0),
      m_dStartAngle(0.0),
      m_dEndAngle(0.0),
      m_height(1e-12)
{
    setEntityType(*this, KtGe::kEntity3d, KtGe::kCone);
    set(0.7071067811866878, -0.7071067811864074, KtGePoint3d::kOrigin, 2.0, KtGeVector3d::kYAxis);
}

KtGeConeImp::KtGeConeImp(const KtGeConeImp &source) = default;

KtGeConeImp &KtGeConeImp::operator=(const KtGeConeImp &source) = default;

KtGeConeImp::~KtGeConeImp() = default;

KtGeImpEntity3d *KtGeConeImp::copy() const
{
    return new KtGeConeImp(*this);
}

bool KtGeConeImp::isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const
{
    if (type() != other.type())
        return false;
    // The type code alone does not prove the class, so the cast is checked before cone members are
    // read.
    const auto *cone = dynamic_cast<const KtGeConeImp *>(&other);
    if (!cone)
        return false;
    if (!withinPointTol(m_dSine, cone->m_dSine, tol)
        || !withinPointTol(m_dCosine, cone->m_dCosine, tol)
        || !withinPointTol(m_dBaseRadius, cone->m_dBaseRadius, tol)
        || !withinPointTol(m_dStartAngle, cone->m_dStartAngle, tol)
        || !withinPointTol(m_dEndAngle, cone->m_dEndAngle, tol)
        || !withinPointTol(m_height.lowerBound(), cone->m_height.lowerBound(), tol)
        || !withinPointTol(m_height.upperBound(), cone->m_height.upperBound(), tol))
        return false;
    return m_axisOfSymmetry.isEqualTo(cone->m_axisOfSymmetry, tol)
           && m_refAxis.isEqualTo(cone->m_refAxis, tol)
           && m_baseCenter.isEqualTo(cone->m_baseCenter, tol);
}

KtGeImpEntity3d &KtGeConeImp::transformBy(const KtGeMatrix3d &xform)
{
    double scale = 1.0;
    // A transform that keepsShape turns down leaves the cone untouched.
    if (!KtGeRevolution::keepsShape(xform, scale))
        return *this;
    KtGeRevolution::transformFrame(xform, m_baseCenter, m_axisOfSymmetry, m_refAxis);
    // Sine and cosine keep the half angle; the apex follows the scaled base radius.
    m_dBaseRadius *= scale;
    // Height bounds are lengths and scale with the radius. As u is height / (radius * cosine), the
    // u range stays the same.
    m_height.setLower(m_height.lowerBound() * scale);
    m_height.setUpper(m_height.upperBound() * scale);
    // A reflection reverses the turning sense about the axis, so the angle range must be mirrored
    // to cover the same rulings.
    if (xform.det() < 0.0)
        KtGeRevolution::mirrorAngles(m_dStartAngle, m_dEndAngle);
    return *this;
}

bool KtGeConeImp::isOn(const KtGePoint3d &point, const KtGeTol &tol) const
{
    KtGePoint2d scratch(0.0, 0.0);
    return isOn(point, scratch, tol);
}

KtGePoint2d KtGeConeImp::paramOf(const KtGePoint3d &point, const KtGeTol &tol) const
{
    const double hgt = (point - m_baseCenter).dotProduct(m_axisOfSymmetry);
    const double u = hgt / m_dBaseRadius / m_dCosine;
    const double k = 1.0 + m_dSine * u;
    double v = 0.0;
    // k is zero at the apex, where no direction exists, so v stays 0. Beyond the apex k is
    // negative, and the division turns w back onto the ruling that evalPoint would use.
    if (std::fabs(k) > 1e-10) {
        const KtGeVector3d w =
                ((point - m_baseCenter) / m_dBaseRadius - u * m_dCosine * m_axisOfSymmetry) / k;
        if (!w.isZeroLength(tol))
            v = KtGeRevolution::angleAbout(w, m_refAxis, m_axisOfSymmetry, 0.0);
    }
    return KtGePoint2d(u, v);
}

// Inverts the point, evaluates the result and compares, which tests the unbounded cone; height and
// angle limits follow. The parameter is written only on success.
bool KtGeConeImp::isOn(const KtGePoint3d &point, KtGePoint2d &param, const KtGeTol &tol) const
{
    const KtGePoint2d candidate = paramOf(point, tol);
    if (!point.isEqualTo(evalPoint(candidate), tol))
        return false;
    const double height = (point - m_baseCenter).dotProduct(m_axisOfSymmetry);
    if (height < m_height.lowerBound() - tol.pointTol()
        || height > m_height.upperBound() + tol.pointTol())
        return false;
    double v = candidate.y;
    // rho is the radius of the circle through the point. Dividing the point tolerance by it turns
    // a length into an angle: 0.001 at radius 2 allows 0.0005 radians.
    const double rho = std::fabs(m_dBaseRadius * (1.0 + candidate.x * m_dSine));
    if (rho <= tol.pointTol()) {
        // At the apex every ruling meets; any angle of the range names the point.
        if (!KtGeRevolution::angleInRange(v, m_dStartAngle, m_dEndAngle, 0.0))
            v = m_dStartAngle;
    } else if (!KtGeRevolution::angleInRange(v, m_dStartAngle, m_dEndAngle, tol.pointTol() / rho)) {
        return false;
    }
    param.set(candidate.x, v);
    return true;
}

void KtGeConeImp::getClosestPointTo(const KtGePoint3d &point, KtGePointOnSurfaceImp &result,
                                    const KtGeTol &tol) const
{
    const KtGeInterval uRange = ConvertHeight2U(m_height);
    // Only the angle is taken from paramOf. Its u comes from the height along the axis rather than
    // from a perpendicular to the ruling, so closestOnRulings gets the u bounds to find its own.
    const double phi = paramOf(point, tol).y;
    const KtGePoint2d best =
            KtGeRevolution::closestOnRulings(*this, point, phi, m_dStartAngle, m_dEndAngle, true,
                                             uRange.lowerBound(), true, uRange.upperBound());
    result.setSurface(*this);
    result.setParameter(best);
}

void KtGeConeImp::getEnvelope(KtGeInterval &intrvlU, KtGeInterval &intrvlV) const
{
    intrvlU = ConvertHeight2U(m_height);
    intrvlV.set(m_dStartAngle, m_dEndAngle);
}

// The rulings are straight, so u never returns to its start.
bool KtGeConeImp::isClosedInU(const KtGeTol &) const
{
    return false;
}

bool KtGeConeImp::isClosedInV(const KtGeTol &tol) const
{
    return isClosed(tol);
}

// The circle at u has signed radius base radius * (1 + u * sine) and lies at height base radius *
// u * cosine. Radius 2, sine 0.6, cosine 0.8 and u = 1 give radius 3.2 at height 1.6.
KtGePoint3d KtGeConeImp::evalPoint(const KtGePoint2d &param) const
{
    KtGeVector3d w = m_refAxis;
    w.rotateBy(param.y, m_axisOfSymmetry);
    return m_baseCenter
           + m_dBaseRadius
                     * ((1.0 + param.x * m_dSine) * w + param.x * m_dCosine * m_axisOfSymmetry);
}

KtGePoint3d KtGeConeImp::evalPoint(const KtGePoint2d &param, int numDeriv,
                                   KtArray<KtGeVector3d> &derivatives) const
{
    KtGeVector3d scratch(0.0, 0.0, 0.0);
    return evalPoint(param, numDeriv, derivatives, scratch);
}

KtGePoint3d KtGeConeImp::evalPoint(const KtGePoint2d &param, int,
                                   KtArray<KtGeVector3d> &derivatives, KtGeVector3d &normal) const
{
    const KtGePoint3d p = evalPoint(param);
    const KtGePoint3d top = apex();
    // The rulings all meet at the apex and give no single normal, so the axis stands in. The cross
    // product below would also vanish there.
    if (p.isEqualTo(top, KtGeContext::gTol)) {
        normal = m_axisOfSymmetry;
    } else {
        // Normal of the plane through the point, the apex and the base centre, turned into
        // that plane across the ruling.
        const KtGeVector3d n = (p - top).crossProduct(m_baseCenter - top).normal(KtGeContext::gTol);
        normal = n.crossProduct(top - p);
        if (!isOuterNormal())
            normal.negate();
    }
    // The cross product is as long as the distance from p to the apex, so it still needs scaling
    // to unit length.
    KtGe::ErrorCondition ignored = KtGe::kOk;
    normal.normalize(KtGeContext::gTol, ignored);
    derivatives.setLogicalLength(0);
    return p;
}

// Drops a perpendicular onto the ruling at the point's angle, treated as a ray from the apex.
// Height and angle limits play no part, and comparisons use the global tolerance.
bool KtGeConeImp::project(const KtGePoint3d &point, KtGePoint3d &projected, const KtGeTol &) const
{
    const KtGePoint3d top = apex();
    if (point.isEqualTo(top, KtGeContext::gTol)) {
        projected = point;
        return true;
    }
    const KtGePoint2d uv = paramOf(point, KtGeContext::gTol);
    KtGeVector3d d = evalPoint(uv) - top;
    // A point level with the apex evaluates to the apex itself and gives no ruling direction. The
    // angle is then measured afresh and the direction taken towards the base circle, at u = 0.
    if (d.isZeroLength(KtGeContext::gTol)) {
        const KtGeVector3d g = (point - m_baseCenter) / m_dBaseRadius;
        double v = 0.0;
        if (!g.isZeroLength(KtGeContext::gTol))
            v = KtGeRevolution::angleAbout(g, m_refAxis, m_axisOfSymmetry, 0.0);
        d = evalPoint(KtGePoint2d(0.0, v)) - top;
    }
    d.normalize(KtGeContext::gTol);
    const double t = (point - top).dotProduct(d);
    // A foot behind the apex is refused, and projected keeps its value.
    if (t < 0.0)
        return false;
    projected = top + t * d;
    return true;
}

double KtGeConeImp::baseRadius() const
{
    return m_dBaseRadius;
}

KtGePoint3d KtGeConeImp::baseCenter() const
{
    return m_baseCenter;
}

void KtGeConeImp::getAngles(double &startAngle, double &endAngle) const
{
    startAngle = m_dStartAngle;
    endAngle = m_dEndAngle;
}

double KtGeConeImp::halfAngle() const
{
    return std::asin(m_dSine);
}

void KtGeConeImp::getHalfAngle(double &cosineAngle, double &sineAngle) const
{
    cosineAngle = m_dCosine;
    sineAngle = m_dSine;
}

void KtGeConeImp::getHeight(KtGeInterval &height) const
{
    height = m_height;
}

double KtGeConeImp::heightAt(double u) const
{
    return u * m_dBaseRadius * m_dCosine;
}

KtGeVector3d KtGeConeImp::axisOfSymmetry() const
{
    return m_axisOfSymmetry;
}

KtGeVector3d KtGeConeImp::refAxis() const
{
    return m_refAxis;
}

// The radius vanishes where 1 + u * sine = 0, at height -radius * cosine / sine. Radius 3, sine
// 0.6 and cosine 0.8 put the apex 4 below the base centre.
KtGePoint3d KtGeConeImp::apex() const
{
    return m_baseCenter - (m_dBaseRadius * m_dCosine / m_dSine) * m_axisOfSymmetry;
}

bool KtGeConeImp::isClosed(const KtGeTol &) const
{
    return m_dEndAngle - m_dStartAngle >= kTwoPi;
}

// The sign of the cosine decides the side, and m_bNormalReversed inverts the answer.
bool KtGeConeImp::isOuterNormal() const
{
    return m_bNormalReversed ? m_dCosine < 0.0 : m_dCosine >= 0.0;
}

KtGeConeImp &KtGeConeImp::setBaseRadius(double radius)
{
    m_dBaseRadius = radius > 0.0 ? radius : -radius;
    return *this;
}

KtGeConeImp &KtGeConeImp::setAngles(double startAngle, double endAngle)
{
    m_dStartAngle = std::fmin(startAngle, endAngle);
    m_dEndAngle = std::fmax(startAngle, endAngle);
    return *this;
}

// Reads radius, sine and cosine to locate the apex, so those must be set first. With the apex at
// height -4, the interval [-10, 5] becomes [-4, 5].
KtGeConeImp &KtGeConeImp::setHeight(const KtGeInterval &height)
{
    const double k = m_dBaseRadius * m_dCosine / m_dSine;
    const double apexHeight = -k;
    // This interval is the marker for a height that was not given, and selects the stretch between
    // base and apex. It must be tested before the boundedness check, which would return without
    // setting anything.
    if (height == KtGeInterval(1e-12)) {
        m_height = k > 0.0 ? KtGeInterval(apexHeight, 0.0) : KtGeInterval(0.0, apexHeight);
    } else if (!height.isBounded()) {
        return *this;
    } else {
        m_height = height;
        // Clamped at the apex: the surface beyond it belongs to the opposite nappe.
        if (k > 0.0) {
            if (m_height.lowerBound() < apexHeight)
                m_height.setLower(apexHeight);
            // An interval wholly beyond the apex collapses onto it: with the apex at -4, [-10, -6]
            // becomes [-4, -4].
            if (height.upperBound() < apexHeight)
                m_height.setUpper(apexHeight);
        } else {
            if (m_height.lowerBound() > apexHeight)
                m_height.setLower(apexHeight);
            if (m_height.upperBound() > apexHeight)
                m_height.setUpper(apexHeight);
        }
    }
    // Bounds given in descending order are swapped, since the range tests elsewhere rely on lower
    // <= upper.
    if (m_height.lowerBound() > m_height.upperBound())
        m_height.set(m_height.upperBound(), m_height.lowerBound());
    return *this;
}

KtGeConeImp &KtGeConeImp::set(double cosineAngle, double sineAngle, const KtGePoint3d &baseOrigin,
                              double baseRadius, const KtGeVector3d &axisOfSymmetry)
{
    return set(cosineAngle, sineAngle, baseOrigin, baseRadius, axisOfSymmetry,
               axisOfSymmetry.perpVector(), KtGeInterval(1e-12), -kPi, kPi);
}

KtGeConeImp &KtGeConeImp::set(double cosineAngle, double sineAngle, const KtGePoint3d &baseOrigin,
                              double baseRadius, const KtGeVector3d &axisOfSymmetry,
                              const KtGeVector3d &refAxis, const KtGeInterval &height,
                              double startAngle, double endAngle)
{
    m_dCosine = cosineAngle;
    m_dSine = sineAngle;
    m_baseCenter = baseOrigin;
    setBaseRadius(baseRadius);
    // Must follow the sine, cosine and radius assignments, because the clamping computes the apex
    // height from them.
    setHeight(height);
    setAngles(startAngle, endAngle);
    m_refAxis = refAxis.normal(KtGeContext::gTol);
    // Uses the reference axis just normalised, so these two assignments cannot change places.
    m_axisOfSymmetry = KtGeRevolution::axisPerpendicularTo(axisOfSymmetry, m_refAxis);
    return *this;
}

bool KtGeConeImp::intersectWith(const KtGeLinearEnt3dImp &line, int &numInt, KtGePoint3d &p1,
                                KtGePoint3d &p2, const KtGeTol &tol) const
{
    numInt = 0;
    p1.set(0.0, 0.0, 0.0);
    p2.set(0.0, 0.0, 0.0);

    // In the frame (R, B, A) at the base centre the cone is x² + y² = (b + m z)², m = s / c.
    const KtGeVector3d &axisA = m_axisOfSymmetry;
    const KtGeVector3d &axisR = m_refAxis;
    const KtGeVector3d axisB = axisA.crossProduct(axisR).normal(KtGeContext::gTol);
    const KtGePoint3d q0 = line.pointOnLine();
    const KtGeVector3d dir = line.direction();
    const KtGeVector3d q = q0 - m_baseCenter;
    const double qR = q.dotProduct(axisR), qB = q.dotProduct(axisB), qA = q.dotProduct(axisA);
    const double dR = dir.dotProduct(axisR), dB = dir.dotProduct(axisB), dA = dir.dotProduct(axisA);
    const double m = m_dSine / m_dCosine;
    const double rho0 = m_dBaseRadius + m * qA;
    // Putting q0 + t * dir into the cone equation gives a*t² + 2*b*t + c = 0, so b is half the
    // linear coefficient. For radius 2, m = 1 and a line crossing the axis at right angles at
    // height 1, rho0 is 3, a = 1, b = 0 and c = -9, giving t = -3 and 3.
    const double a = dR * dR + dB * dB - m * m * dA * dA;
    const double b = qR * dR + qB * dB - m * dA * rho0;
    const double c = qR * qR + qB * qB - rho0 * rho0;
    const double p = tol.pointTol();

    double candidates[2];
    int count = 0;
    if (std::fabs(a) <= tol.vectorTol()) {
        // The line runs parallel to a ruling: at most one crossing, none when it is a ruling.
        if (std::fabs(b) <= tol.vectorTol())
            return false;
        candidates[count++] = -c / (2.0 * b);
    } else {
        count = KtGeRevolution::quadraticRoots(a, b, c, p, candidates);
    }
    for (int i = 0; i < count; ++i) {
        const KtGePoint3d x = q0 + candidates[i] * dir;
        const double height = (x - m_baseCenter).dotProduct(axisA);
        // The squared equation also holds on the opposite nappe, so roots there have to be dropped
        // by height.
        if (height < m_height.lowerBound() - p || height > m_height.upperBound() + p)
            continue;
        const KtGePoint2d uv = paramOf(x, tol);
        double v = uv.y;
        const double rho = std::fabs(m_dBaseRadius * (1.0 + uv.x * m_dSine));
        // Close to the apex the angle carries no meaning, so the range check is skipped.
        if (rho > p && !KtGeRevolution::angleInRange(v, m_dStartAngle, m_dEndAngle, 1e-12))
            continue;
        // The roots belong to the line through q0 along dir; the entity itself decides whether it
        // contains the point.
        if (!line.isOn(x, tol))
            continue;
        (numInt == 0 ? p1 : p2) = x;
        // Counting only accepted points puts the first in p1 even when an earlier root was
        // rejected.
        ++numInt;
    }
    return numInt > 0;
}

// Inverse of heightAt.
double KtGeConeImp::ConvertHeight2U(double height) const
{
    return height / m_dBaseRadius / m_dCosine;
}

// A negative cosine reverses the order of the bounds, so they are sorted again: radius 2 and
// cosine -0.5 turn heights [0, 3] into u values 0 and -3, stored as [-3, 0].
KtGeInterval KtGeConeImp::ConvertHeight2U(const KtGeInterval &height) const
{
    const double a = ConvertHeight2U(height.lowerBound());
    const double b = ConvertHeight2U(height.upperBound());
    return KtGeInterval(std::fmin(a, b), std::fmax(a, b), 1e-12);
}
