// Sphere implementation: parameterisation, parameter inversion, closest points and line
// intersection.
#include "KtGeSphereImp.h"

#include "KtGeInterval.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGePointOnSurfaceImp.h"
#include "KtGeRevolvedSurfaceUtil.h"
#include "KtGeScaledTol.h"

#include <algorithm>
#include <cmath>

using KtGeRevolution::angleInEitherOrder;

// Models a sphere by a signed radius, a centre, a north and a reference axis, and ranges of
// latitude U and longitude V. The frame built by coordSystem links world and parameter space:
// evalPoint maps angles out through it, while paramOf and closestParam go back through its
// inverse, so these must agree on the axis order and on the sign of V. Point tests and distances
// are built on those mappings. The sign of the radius, combined with the inherited
// m_bNormalReversed flag, tells which way the normal points, so position code uses the absolute
// radius.
KtGeSphereImp::KtGeSphereImp()
    : m_radius(1.0),
      m_startAngleU(-kPi / 2.0),
      m_endAngleU(kPi / 2.0),
      m_startAngleV(-kPi),
      m_endAngleV(kPi),
      m_center(KtGePoint3d::kOrigin),
      m_northAxis(KtGeVector3d::kYAxis),
      m_refAxis(KtGeVector3d::kXAxis)
{}

KtGeSphereImp::KtGeSphereImp(const KtGeSphereImp &source) = default;

KtGeSphereImp &KtGeSphereImp::operator=(const KtGeSphereImp &source) = default;

KtGeSphereImp::~KtGeSphereImp() = default;

KtGeImpEntity3d *KtGeSphereImp::copy() const
{
    return new KtGeSphereImp(*this);
}

bool KtGeSphereImp::isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const
{
    if (other.type() != type())
        return false;
    // The cast covers an entity that reports the same type id without being a sphere
    // implementation; the fields below are read only after it succeeds.
    const auto *sphere = dynamic_cast<const KtGeSphereImp *>(&other);
    if (!sphere)
        return false;
    using KtGeRevolution::withinPointTol;
    return withinPointTol(m_radius, sphere->m_radius, tol)
           && withinPointTol(m_startAngleU, sphere->m_startAngleU, tol)
           && withinPointTol(m_endAngleU, sphere->m_endAngleU, tol)
           && withinPointTol(m_startAngleV, sphere->m_startAngleV, tol)
           && withinPointTol(m_endAngleV, sphere->m_endAngleV, tol)
           && m_center.isEqualTo(sphere->m_center, tol)
           && m_northAxis.isEqualTo(sphere->m_northAxis, tol)
           && m_refAxis.isEqualTo(sphere->m_refAxis, tol);
}

KtGeImpEntity3d &KtGeSphereImp::transformBy(const KtGeMatrix3d &xform)
{
    // A shear or a non-uniform scaling would make an ellipsoid, which this class cannot hold.
    if (!xform.isUniScaledOrtho(KtGeContext::gTol))
        return *this;
    KtGeRevolution::transformFrame(xform, m_center, m_northAxis, m_refAxis);
    // Multiplying the signed value keeps an inward sphere inward under a positive scale: -2 scaled
    // by 3 becomes -6.
    m_radius *= xform.scale();
    // R × N now points against the image of the old third axis, which mirrors longitudes.
    if (xform.det() < 0.0)
        KtGeRevolution::mirrorAngles(m_startAngleV, m_endAngleV);
    return *this;
}

bool KtGeSphereImp::isOn(const KtGePoint3d &point, const KtGeTol &tol) const
{
    KtGePoint2d param;
    return isOn(point, param, tol);
}

// Local x is the reference axis, y is north and z is R × N. The inverse needed by paramOf and
// closestParam exists only while the two axes are not parallel.
KtGeMatrix3d KtGeSphereImp::coordSystem() const
{
    KtGeMatrix3d frame;
    frame.setCoordSystem(m_center, m_refAxis, m_northAxis, m_refAxis.crossProduct(m_northAxis));
    return frame;
}

// Projects the point radially onto the unit sphere, so it answers for points off the surface too
// and leaves it to isOn to check the distance. The angle ranges are not applied here.
KtGePoint2d KtGeSphereImp::paramOf(const KtGePoint3d &point, const KtGeTol &) const
{
    KtGeMatrix3d toLocal = coordSystem();
    toLocal.invert();
    const KtGeVector3d local = (toLocal * point).asVector().normal(KtGeContext::gTol);
    // Rounding may take the unit component a hair beyond 1, where asin has no value.
    const double u = std::asin(std::max(-1.0, std::min(1.0, local.y)));
    // Length of the part in the equatorial plane. At a pole it vanishes, the longitude is
    // undefined and v stays 0.
    const double a = KtGeVector3d(local.x, 0.0, local.z).length();
    double v = 0.0;
    if (std::fabs(a) > 1e-10) {
        const double c = std::max(-1.0, std::min(1.0, local.x / a));
        v = std::acos(c);
        // acos gives only 0 to pi, so the side comes from local.z. Longitude grows towards
        // negative z: (0, 0, -1) gives pi/2 and (0, 0, 1) gives -pi/2. On the seam, (-1, 0, 0)
        // goes from pi to -pi here and is negated below, ending at pi.
        if (v - kPi > 1e-10 || std::fabs(v - kPi) <= 1e-10)
            v -= kTwoPi;
        if (!(local.z < -1e-10))
            v = -v;
    }
    return KtGePoint2d(u, v);
}

bool KtGeSphereImp::isOn(const KtGePoint3d &point, KtGePoint2d &param, const KtGeTol &userTol) const
{
    // Positions far from the origin carry the rounding of their coordinates.
    const KtGeTol tol = KtGeScaledTol::scaledNear(point, m_center, userTol);
    KtGePoint2d found = paramOf(point, tol);
    // The round trip rejects points off the surface: with radius 1 about the origin, (2, 0, 0) has
    // parameters (0, 0), which evaluate to (1, 0, 0), a distance of 1 away.
    if (!evalPoint(found).isEqualTo(point, tol))
        return false;
    const double r = std::fabs(m_radius);
    const double angleTol = KtGeRevolution::angleTolOn(r, tol);
    double u = found.x;
    if (!angleInEitherOrder(u, m_startAngleU, m_endAngleU, angleTol))
        return false;
    double v = found.y;
    // At a pole every longitude meets the point, so the longitude range cannot exclude it.
    const bool atPole = r * std::cos(u) <= tol.pointTol();
    if (!angleInEitherOrder(v, m_startAngleV, m_endAngleV, angleTol) && !atPole)
        return false;
    // The output is written only on success, so a failed test leaves the caller's param as it was.
    param.set(u, v);
    return true;
}

KtGePoint2d KtGeSphereImp::closestParam(const KtGePoint3d &point) const
{
    KtGeMatrix3d toLocal = coordSystem();
    toLocal.invert();
    const KtGePoint3d local = toLocal * point;
    // Circles of latitude lie about the north axis; each meridian is nearest to the point at the
    // latitude towards it.
    const double phi = std::atan2(-local.z, local.x);
    return KtGeRevolution::closestOnCircles(
            *this, point, phi, m_startAngleU, m_endAngleU, m_startAngleV, m_endAngleV,
            [&local](double v) {
                // The second argument is the point's reach along meridian v, which is largest at v
                // = phi. For a local point (3, 4, 0), phi is 0 and the latitude there is atan2(4,
                // 3), about 0.927.
                return std::atan2(local.y, local.x * std::cos(v) - local.z * std::sin(v));
            });
}

void KtGeSphereImp::getClosestPointTo(const KtGePoint3d &point, KtGePointOnSurfaceImp &result,
                                      const KtGeTol &) const
{
    result.setSurface(*this);
    result.setParameter(closestParam(point));
}

// Distance to the centre less the radius would hold only for a full sphere, so the distance is
// taken to the point at closestParam, which is given the angle ranges.
double KtGeSphereImp::distanceTo(const KtGePoint3d &point, const KtGeTol &) const
{
    return point.distanceTo(evalPoint(closestParam(point)));
}

void KtGeSphereImp::getEnvelope(KtGeInterval &intrvlU, KtGeInterval &intrvlV) const
{
    intrvlU.set(m_startAngleU, m_endAngleU);
    intrvlV.set(m_startAngleV, m_endAngleV);
}

// U runs along a meridian from one pole towards the other, so its ends do not join.
bool KtGeSphereImp::isClosedInU(const KtGeTol &) const
{
    return false;
}

bool KtGeSphereImp::isClosedInV(const KtGeTol &) const
{
    return m_endAngleV - m_startAngleV >= kTwoPi;
}

// With radius 2 and the default frame, (0, 0) gives (2, 0, 0) and (0, pi/2) gives (0, 0, -2),
// while u = pi/2 gives the north pole for any longitude, up to rounding.
KtGePoint3d KtGeSphereImp::evalPoint(const KtGePoint2d &param) const
{
    const double r = std::fabs(m_radius);
    const double cu = std::cos(param.x);
    const KtGePoint3d local(r * cu * std::cos(param.y), r * std::sin(param.x),
                            -r * cu * std::sin(param.y));
    return coordSystem() * local;
}

KtGePoint3d KtGeSphereImp::evalPoint(const KtGePoint2d &param, int numDeriv,
                                     KtArray<KtGeVector3d> &derivatives) const
{
    KtGeVector3d normal;
    return evalPoint(param, numDeriv, derivatives, normal);
}

KtGePoint3d KtGeSphereImp::evalPoint(const KtGePoint2d &param, int,
                                     KtArray<KtGeVector3d> &derivatives, KtGeVector3d &normal) const
{
    const KtGePoint3d p = evalPoint(param);
    // Both the radius sign and the reversal flag act through isOuterNormal, so the position p is
    // the same for either direction.
    normal = isOuterNormal() ? p - m_center : m_center - p;
    normal.normalize(KtGeContext::gTol);
    derivatives.setLogicalLength(0);
    return p;
}

// Two negatives cancel: a stored radius of -2 with the normal reversed reads as 2, an outward
// sphere.
double KtGeSphereImp::radius() const
{
    return m_bNormalReversed ? -m_radius : m_radius;
}

KtGePoint3d KtGeSphereImp::center() const
{
    return m_center;
}

void KtGeSphereImp::getAnglesInU(double &start, double &end) const
{
    start = m_startAngleU;
    end = m_endAngleU;
}

void KtGeSphereImp::getAnglesInV(double &start, double &end) const
{
    start = m_startAngleV;
    end = m_endAngleV;
}

KtGeVector3d KtGeSphereImp::northAxis() const
{
    return m_northAxis;
}

KtGeVector3d KtGeSphereImp::refAxis() const
{
    return m_refAxis;
}

// The absolute radius keeps north on the m_northAxis side even for an inward sphere. The pole is
// returned whether or not the U range reaches it.
KtGePoint3d KtGeSphereImp::northPole() const
{
    return m_center + m_northAxis * std::fabs(m_radius);
}

KtGePoint3d KtGeSphereImp::southPole() const
{
    return m_center - m_northAxis * std::fabs(m_radius);
}

// A zero radius has no outward side and counts as not outer.
bool KtGeSphereImp::isOuterNormal() const
{
    return radius() > 0.0;
}

bool KtGeSphereImp::isClosed(const KtGeTol &tol) const
{
    return isClosedInV(tol);
}

KtGeSphereImp &KtGeSphereImp::setRadius(double radius)
{
    m_radius = radius;
    return *this;
}

KtGeSphereImp &KtGeSphereImp::setAnglesInU(double start, double end)
{
    m_startAngleU = start;
    m_endAngleU = end;
    return *this;
}

KtGeSphereImp &KtGeSphereImp::setAnglesInV(double start, double end)
{
    m_startAngleV = start;
    m_endAngleV = end;
    return *this;
}

KtGeSphereImp &KtGeSphereImp::set(double radius, const KtGePoint3d &center)
{
    return set(radius, center, KtGeVector3d::kYAxis, KtGeVector3d::kXAxis, -kPi / 2.0, kPi / 2.0,
               -kPi, kPi);
}

KtGeSphereImp &KtGeSphereImp::set(double radius, const KtGePoint3d &center,
                                  const KtGeVector3d &northAxis, const KtGeVector3d &refAxis,
                                  double startAngleU, double endAngleU, double startAngleV,
                                  double endAngleV)
{
    m_center = center;
    m_radius = radius;
    m_refAxis = refAxis;
    m_northAxis = northAxis;
    setAnglesInU(startAngleU, endAngleU);
    setAnglesInV(startAngleV, endAngleV);
    // Unit axes are needed because evalPoint and the poles scale them by the radius. They are not
    // made perpendicular here, so the caller must pass axes at right angles.
    m_refAxis.normalize(KtGeContext::gTol);
    m_northAxis.normalize(KtGeContext::gTol);
    return *this;
}

// Puts q + t * d into the sphere equation and solves t² + 2bt + (q·q - rr) = 0, which has this
// form only for a unit direction d. With radius 5, q = (0, 3, 0) and d = (1, 0, 0), b is 0, disc
// is 16 and the hits lie at t = 4 and t = -4.
bool KtGeSphereImp::intersectWith(const KtGeLinearEnt3dImp &line, int &intn, KtGePoint3d &p1,
                                  KtGePoint3d &p2, const KtGeTol &tol) const
{
    intn = 0;
    const KtGePoint3d q0 = line.pointOnLine();
    const KtGeVector3d q = q0 - center();
    const KtGeVector3d d = line.direction();
    const double b = d.dotProduct(q);
    const double rr = radius() * radius();
    const double disc = b * b - (q.dotProduct(q) - rr);
    const double p = tol.pointTol();
    const KtGeTol wide = KtGeScaledTol::scaledNear(q0, center(), tol);
    if (disc <= -p)
        return false;
    // Near zero the two roots merge, and the single candidate is the foot of the perpendicular
    // from the centre, at t = -b.
    if (disc <= p) {
        intn = 1;
        p1 = q0 - d * b;
        if (line.isOn(p1, wide))
            return true;
        intn = 0;
        return false;
    }
    const double s = std::sqrt(disc);
    p1 = q0 + d * (s - b);
    p2 = q0 + d * (-b - s);
    // The roots belong to the infinite line; a hit counts only if the line entity itself carries
    // it.
    const bool on1 = line.isOn(p1, wide);
    const bool on2 = line.isOn(p2, wide);
    if (on1 && on2) {
        intn = 2;
    } else if (on1) {
        intn = 1;
    } else if (on2) {
        // Hits are packed to the front, so a caller that sees intn = 1 can read p1 whichever root
        // survived.
        p1 = p2;
        intn = 1;
    }
    return intn > 0;
}
