// Torus implementation: shape classes, parameterisation, closest points and the quartic line
// intersection.
#include "KtGeTorusImp.h"

#include "KtGeInterval.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGePointOnSurfaceImp.h"
#include "KtGePolynomial.h"
#include "KtGeRevolvedSurfaceUtil.h"
#include "KtGeScaledTol.h"

#include <algorithm>
#include <cmath>

using KtGeRevolution::angleInEitherOrder;
using KtGeRevolution::angleInRange;

namespace {

// Margin of the shape classification.
constexpr double kShapeEps = 1e-10;

// Tests a shifted angle against the interval the way the intersection filters do.
bool containsPeriodically(const KtGeInterval &range, double angle)
{
    return range.contains(angle) || range.contains(angle + kTwoPi)
           || range.contains(angle - kTwoPi);
}

} // namespace

KtGeTorusImp::KtGeTorusImp() : m_minorRadius(0.5), m_startAngleU(-kPi), m_endAngleU(kPi)
{
    setAnglesInV(-kPi, kPi);
}

KtGeTorusImp::KtGeTorusImp(const KtGeTorusImp &source) = default;

KtGeTorusImp &KtGeTorusImp::operator=(const KtGeTorusImp &source) = default;

KtGeTorusImp::~KtGeTorusImp() = default;

KtGeImpEntity3d *KtGeTorusImp::copy() const
{
    return new KtGeTorusImp(*this);
}

bool KtGeTorusImp::isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const
{
    if (other.type() != type())
        return false;
    const auto *torus = dynamic_cast<const KtGeTorusImp *>(&other);
    if (!torus || !KtGeSurfaceImp::isEqualTo(other, tol))
        return false;
    if (!m_spine.isEqualTo(torus->m_spine, tol))
        return false;
    using KtGeRevolution::withinPointTol;
    return withinPointTol(m_minorRadius, torus->m_minorRadius, tol)
           && withinPointTol(m_startAngleU, torus->m_startAngleU, tol)
           && withinPointTol(m_endAngleU, torus->m_endAngleU, tol);
}

KtGeImpEntity3d &KtGeTorusImp::transformBy(const KtGeMatrix3d &xform)
{
    // A shear or a non-uniform scaling would not leave a torus.
    if (!xform.isUniScaledOrtho(KtGeContext::gTol))
        return *this;
    // The spine's own transform would fold a negative major radius into its axes and so turn a
    // lemon into an apple; rebuild it from the images of its centre and axes instead.
    const double scale = xform.scale();
    KtGePoint3d center = m_spine.center();
    center.transformBy(xform);
    const KtGeVector3d ref = (xform * m_spine.majorAxis()).normal(KtGeContext::gTol);
    const KtGeVector3d second = (xform * m_spine.minorAxis()).normal(KtGeContext::gTol);
    const KtGeVector3d axis = ref.crossProduct(second).normal(KtGeContext::gTol);
    const double startV = m_spine.startAng();
    const double endV = m_spine.endAng();
    m_spine.set(center, axis, ref, m_spine.majorRadius() * scale, startV, endV);
    m_minorRadius *= scale;
    // The axis is now the negated image of the old one, so tube angles run the other way.
    if (xform.det() < 0.0)
        KtGeRevolution::mirrorAngles(m_startAngleU, m_endAngleU);
    return *this;
}

bool KtGeTorusImp::isOn(const KtGePoint3d &point, const KtGeTol &tol) const
{
    KtGePoint2d param;
    return isOn(point, param, tol);
}

KtGeEllipArc3dImp KtGeTorusImp::tubeCircle(double v, double start, double end) const
{
    const KtGePoint3d s = m_spine.evalPoint(v);
    KtGeVector3d w = (s - center()).normal(KtGeContext::gTol);
    if (isLemon())
        w = -w;
    const KtGeVector3d t = w.crossProduct(axisOfSymmetry());
    return KtGeEllipArc3dImp(s, t, w, std::fabs(m_minorRadius), start, end);
}

KtGePoint2d KtGeTorusImp::paramOf(const KtGePoint3d &point, const KtGeTol &tol) const
{
    const double v = m_spine.paramOf(point, tol);
    const double u = tubeCircle(v, m_startAngleU, m_endAngleU).paramOf(point, tol);
    if (std::fabs(majorRadius()) >= std::fabs(m_minorRadius) + kShapeEps)
        return KtGePoint2d(u, v);

    // When the tube reaches over the axis, a point can lie on the tube circle centred on the far
    // side of the axis, whose v is half a turn away from the spine's answer. Keep whichever
    // circle carries the point.
    double vOpposite = v + kPi;
    KtGeInterval range;
    m_spine.getInterval(range);
    if (!range.contains(vOpposite))
        vOpposite = v - kPi;
    const double uOpposite = tubeCircle(vOpposite, m_startAngleU, m_endAngleU).paramOf(point, tol);
    const double miss = point.distanceTo(evalPoint(KtGePoint2d(u, v)));
    const double missOpposite = point.distanceTo(evalPoint(KtGePoint2d(uOpposite, vOpposite)));
    if (missOpposite < miss)
        return KtGePoint2d(uOpposite, vOpposite);
    return KtGePoint2d(u, v);
}

bool KtGeTorusImp::isWithinRanges(const KtGePoint2d &param, double angleTol) const
{
    double u = param.x;
    if (!angleInEitherOrder(u, m_startAngleU, m_endAngleU, angleTol))
        return false;
    double v = param.y;
    return angleInRange(v, m_spine.startAng(), m_spine.endAng(), angleTol);
}

bool KtGeTorusImp::isOn(const KtGePoint3d &point, KtGePoint2d &param, const KtGeTol &userTol) const
{
    // Positions far from the origin carry the rounding of their coordinates.
    const KtGeTol tol = KtGeScaledTol::scaledNear(point, center(), userTol);
    const KtGePoint2d found = paramOf(point, tol);
    if (!evalPoint(found).isEqualTo(point, tol))
        return false;
    const double r = std::fabs(m_minorRadius);
    const double angleTol = KtGeRevolution::angleTolOn(r, tol);
    if (!isWithinRanges(found, angleTol)) {
        // A point on the axis (apple, vortex) is met by every v, so only u can exclude it.
        const KtGeVector3d fromCenter = point - center();
        const KtGeVector3d axis = axisOfSymmetry();
        const KtGeVector3d radial = fromCenter - axis * fromCenter.dotProduct(axis);
        if (radial.length() > tol.pointTol())
            return false;
        double u = found.x;
        if (!angleInEitherOrder(u, m_startAngleU, m_endAngleU, angleTol))
            return false;
    }
    param = found;
    return true;
}

KtGePoint2d KtGeTorusImp::closestParam(const KtGePoint3d &point) const
{
    // Each tube circle is nearest to the point at the angle towards it.
    return KtGeRevolution::closestOnCircles(
            *this, point, m_spine.paramOf(point), m_startAngleU, m_endAngleU, m_spine.startAng(),
            m_spine.endAng(), [this, &point](double v) {
                const KtGeEllipArc3dImp tube = tubeCircle(v, 0.0, kTwoPi);
                const KtGeVector3d q = point - tube.center();
                return std::atan2(q.dotProduct(tube.minorAxis()), q.dotProduct(tube.majorAxis()));
            });
}

void KtGeTorusImp::getClosestPointTo(const KtGePoint3d &point, KtGePointOnSurfaceImp &result,
                                     const KtGeTol &) const
{
    result.setSurface(*this);
    result.setParameter(closestParam(point));
}

double KtGeTorusImp::distanceTo(const KtGePoint3d &point, const KtGeTol &) const
{
    return point.distanceTo(evalPoint(closestParam(point)));
}

void KtGeTorusImp::getEnvelope(KtGeInterval &intrvlU, KtGeInterval &intrvlV) const
{
    intrvlU.set(m_startAngleU, m_endAngleU);
    double start = 0.0;
    double end = 0.0;
    getAnglesInV(start, end);
    intrvlV.set(start, end);
}

bool KtGeTorusImp::isClosedInU(const KtGeTol &tol) const
{
    return m_endAngleU - m_startAngleU > kTwoPi - tol.vectorTol();
}

bool KtGeTorusImp::isClosedInV(const KtGeTol &tol) const
{
    double start = 0.0;
    double end = 0.0;
    getAnglesInV(start, end);
    return end - start > kTwoPi - tol.vectorTol();
}

KtGePoint3d KtGeTorusImp::evalPoint(const KtGePoint2d &param) const
{
    return tubeCircle(param.y, 0.0, kTwoPi).evalPoint(param.x);
}

KtGePoint3d KtGeTorusImp::evalPoint(const KtGePoint2d &param, int numDeriv,
                                    KtArray<KtGeVector3d> &derivatives) const
{
    KtGeVector3d normal;
    return evalPoint(param, numDeriv, derivatives, normal);
}

KtGePoint3d KtGeTorusImp::evalPoint(const KtGePoint2d &param, int,
                                    KtArray<KtGeVector3d> &derivatives, KtGeVector3d &normal) const
{
    const KtGePoint3d p = evalPoint(param);
    const KtGePoint3d s = m_spine.evalPoint(param.y);
    normal = isOuterNormal() ? p - s : s - p;
    normal.normalize(KtGeContext::gTol);
    derivatives.setLogicalLength(0);
    return p;
}

double KtGeTorusImp::majorRadius() const
{
    return m_spine.majorRadius();
}

double KtGeTorusImp::minorRadius() const
{
    return m_bNormalReversed ? -m_minorRadius : m_minorRadius;
}

void KtGeTorusImp::getAnglesInU(double &start, double &end) const
{
    start = m_startAngleU;
    end = m_endAngleU;
}

void KtGeTorusImp::getAnglesInV(double &start, double &end) const
{
    start = m_spine.startAng();
    end = m_spine.endAng();
}

KtGePoint3d KtGeTorusImp::center() const
{
    return m_spine.center();
}

KtGeVector3d KtGeTorusImp::axisOfSymmetry() const
{
    return m_spine.normal();
}

KtGeVector3d KtGeTorusImp::refAxis() const
{
    return m_spine.majorAxis();
}

bool KtGeTorusImp::isOuterNormal() const
{
    return minorRadius() >= 0.0;
}

KtGeTorusImp &KtGeTorusImp::setMajorRadius(double radius)
{
    m_spine.setMajorRadius(radius);
    m_spine.setMinorRadius(radius);
    return *this;
}

KtGeTorusImp &KtGeTorusImp::setMinorRadius(double radius)
{
    m_minorRadius = radius;
    return *this;
}

KtGeTorusImp &KtGeTorusImp::setAnglesInU(double start, double end)
{
    m_startAngleU = start;
    m_endAngleU = end;
    return *this;
}

KtGeTorusImp &KtGeTorusImp::setAnglesInV(double start, double end)
{
    m_spine.setAngles(start, end);
    return *this;
}

KtGeTorusImp &KtGeTorusImp::set(double majorRadius, double minorRadius, const KtGePoint3d &center,
                                const KtGeVector3d &axisOfSymmetry)
{
    return set(majorRadius, minorRadius, center, axisOfSymmetry, axisOfSymmetry.perpVector(), -kPi,
               kPi, -kPi, kPi);
}

KtGeTorusImp &KtGeTorusImp::set(double majorRadius, double minorRadius, const KtGePoint3d &center,
                                const KtGeVector3d &axisOfSymmetry, const KtGeVector3d &refAxis,
                                double startAngleU, double endAngleU, double startAngleV,
                                double endAngleV)
{
    m_spine.set(center, axisOfSymmetry, refAxis, majorRadius, startAngleV, endAngleV);
    m_minorRadius = minorRadius;
    setAnglesInU(startAngleU, endAngleU);
    return *this;
}

KtGeMatrix3d KtGeTorusImp::localFrame() const
{
    const KtGeVector3d x = refAxis();
    const KtGeVector3d n = m_spine.normal();
    const KtGeVector3d y = x.crossProduct(n).normal(KtGeContext::gTol);
    KtGeMatrix3d frame;
    frame.setCoordSystem(center(), x, y, n);
    return frame;
}

double KtGeTorusImp::distanceToTorus(const KtGePoint3d &point) const
{
    KtGeMatrix3d toLocal = localFrame();
    toLocal.invert();
    const KtGePoint3d local = toLocal * point;
    const double rho = std::hypot(local.x, local.y);
    const double major = std::fabs(majorRadius());
    const double minor = std::fabs(m_minorRadius);
    // The meridian half-plane through the point cuts the tube circle about the spine point on
    // its side and, when the tube crosses the axis, the one about the opposite spine point.
    const double nearSide = std::fabs(std::hypot(rho - major, local.z) - minor);
    const double farSide = std::fabs(std::hypot(rho + major, local.z) - minor);
    return std::min(nearSide, farSide);
}

bool KtGeTorusImp::intersectWith(const KtGeLinearEnt3dImp &line, int &intn, KtGePoint3d &p1,
                                 KtGePoint3d &p2, KtGePoint3d &p3, KtGePoint3d &p4,
                                 const KtGeTol &tol) const
{
    intn = 0;
    p1 = p2 = p3 = p4 = KtGePoint3d::kOrigin;

    const KtGeMatrix3d toWorld = localFrame();
    KtGeMatrix3d toLocal = toWorld;
    toLocal.invert();
    const KtGeVector3d p = (toLocal * line.pointOnLine()).asVector();
    const KtGeVector3d d = toLocal * line.direction();
    const double f = d.dotProduct(d);
    // A line without direction has no quartic: its leading coefficient would be zero.
    if (!(f > 0.0))
        return false;

    const double rr2 = majorRadius() * majorRadius();
    const double mm2 = m_minorRadius * m_minorRadius;
    const double g = p.dotProduct(p) - (rr2 + mm2);
    const double e = p.dotProduct(d);
    const double coefficients[5] = {
            g * g - (mm2 - p.z * p.z) * 4.0 * rr2,
            8.0 * rr2 * d.z * p.z + 4.0 * e * g,
            4.0 * rr2 * d.z * d.z + 4.0 * e * e + 2.0 * f * g,
            4.0 * f * e,
            f * f,
    };
    const KtGePolynomial quartic(5, coefficients);
    KtArray<double> roots;
    quartic.findRoots(roots);

    KtGeInterval uRange(std::min(m_startAngleU, m_endAngleU), std::max(m_startAngleU, m_endAngleU),
                        tol.vectorTol());
    KtGeInterval vRange;
    m_spine.getInterval(vRange);
    KtGePoint3d *slots[4] = {&p1, &p2, &p3, &p4};
    // The points found far from the origin carry the rounding of their coordinates.
    const KtGeTol wide =
            KtGeScaledTol::scaled(std::max(KtGeScaledTol::magnitude(line.pointOnLine()),
                                           KtGeScaledTol::magnitude(center())),
                                  tol);
    for (int i = 0; i < roots.length(); ++i) {
        const KtGePoint3d x = toWorld * (KtGePoint3d::kOrigin + p + d * roots[i]);
        // The closed-form solver reports a complex pair with a small imaginary part as a real
        // root; its point misses the torus, so every root must show that it lies on it.
        if (!(distanceToTorus(x) <= wide.pointTol()))
            continue;
        const KtGePoint2d param = paramOf(x, tol);
        if (!containsPeriodically(uRange, param.x) || !containsPeriodically(vRange, param.y))
            continue;
        if (!line.isOn(x, wide))
            continue;
        if (intn < 4)
            *slots[intn] = x;
        ++intn;
    }
    return intn > 0;
}

bool KtGeTorusImp::isLemon() const
{
    const double r = majorRadius();
    return r < 0.0 && std::fabs(r) < std::fabs(minorRadius()) + kShapeEps;
}

bool KtGeTorusImp::isApple() const
{
    const double r = majorRadius();
    return r > 0.0 && r < std::fabs(minorRadius());
}

bool KtGeTorusImp::isVortex() const
{
    return std::fabs(std::fabs(majorRadius()) - std::fabs(minorRadius())) <= kShapeEps;
}

bool KtGeTorusImp::isDoughnut() const
{
    return std::fabs(majorRadius()) > std::fabs(minorRadius()) + kShapeEps;
}

bool KtGeTorusImp::isDegenerate() const
{
    const double m = std::fabs(minorRadius());
    return m < kShapeEps || majorRadius() < m + kShapeEps;
}

bool KtGeTorusImp::isHollow() const
{
    return isDoughnut();
}
