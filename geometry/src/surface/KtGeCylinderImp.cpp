// Circular cylinder: evaluation, parameter inversion and line intersection.
#include "KtGeCylinderImp.h"

#include "KtGeLinearEnt3dImp.h"
#include "KtGeMatrix3d.h"
#include "KtGePointOnSurfaceImp.h"
#include "KtGeRevolvedSurfaceUtil.h"

#include <cmath>

using KtGeRevolution::withinPointTol;

// Models a circular cylinder by an origin, two perpendicular axes, a signed radius, a height range
// and an angle range. The size is the absolute radius and the sign records which side the normal
// faces, so the geometry takes fabs and setRadius() preserves the sign. A surface point has the
// parameters u, its height divided by the radius, and v, its angle from the reference axis;
// paramOf() computes them and evalPoint() goes back. Neither of these looks at the ranges, so
// isOn() and the line intersection apply the height and angle limits themselves.
KtGeCylinderImp::KtGeCylinderImp()
    : m_dRadius(2.0),
      m_dStartAngle(-kPi),
      m_dEndAngle(kPi),
      m_height(1e-12),
      m_axisOfSymmetry(KtGeVector3d::kYAxis),
      m_refAxis(KtGeVector3d::kXAxis),
      m_origin(KtGePoint3d::kOrigin)
{
    setEntityType(*this, KtGe::kEntity3d, KtGe::kCylinder);
}

KtGeCylinderImp::KtGeCylinderImp(const KtGeCylinderImp &source) = default;

KtGeCylinderImp &KtGeCylinderImp::operator=(const KtGeCylinderImp &source) = default;

KtGeCylinderImp::~KtGeCylinderImp() = default;

KtGeImpEntity3d *KtGeCylinderImp::copy() const
{
    return new KtGeCylinderImp(*this);
}

bool KtGeCylinderImp::isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const
{
    // The type test comes first because it is cheap; the cast then gives access to the fields and
    // rejects an object that is not this class.
    if (type() != other.type())
        return false;
    const auto *cyl = dynamic_cast<const KtGeCylinderImp *>(&other);
    if (!cyl)
        return false;
    // Exact differences on purpose: the signed radius must agree in sign.
    if (!withinPointTol(m_dRadius, cyl->m_dRadius, tol)
        || !withinPointTol(m_dStartAngle, cyl->m_dStartAngle, tol)
        || !withinPointTol(m_dEndAngle, cyl->m_dEndAngle, tol)
        || !withinPointTol(m_height.lowerBound(), cyl->m_height.lowerBound(), tol)
        || !withinPointTol(m_height.upperBound(), cyl->m_height.upperBound(), tol))
        return false;
    // The frame is compared with the global tolerance; the caller's tol governs only the numbers
    // above. The same surface described from another reference axis therefore counts as different.
    return m_axisOfSymmetry.isEqualTo(cyl->m_axisOfSymmetry, KtGeContext::gTol)
           && m_refAxis.isEqualTo(cyl->m_refAxis, KtGeContext::gTol)
           && m_origin.isEqualTo(cyl->m_origin, KtGeContext::gTol);
}

// Leaves the cylinder unchanged when keepsShape() refuses the matrix. Otherwise radius and height
// limits grow by the same factor, which keeps u stable: radius 2 with upper limit 5 scaled by 3
// becomes 6 and 15, and u at the top is 2.5 both times.
KtGeImpEntity3d &KtGeCylinderImp::transformBy(const KtGeMatrix3d &xform)
{
    double scale = 1.0;
    if (!KtGeRevolution::keepsShape(xform, scale))
        return *this;
    KtGeRevolution::transformFrame(xform, m_origin, m_axisOfSymmetry, m_refAxis);
    m_dRadius *= scale;
    // Each limit is scaled only if it exists, since a range may be open at either end.
    if (m_height.isBoundedBelow())
        m_height.setLower(m_height.lowerBound() * scale);
    if (m_height.isBoundedAbove())
        m_height.setUpper(m_height.upperBound() * scale);
    // A negative determinant means a reflection. The third direction is always rebuilt as a cross
    // product, which does not follow a reflection, so the angles have to be mirrored to cover the
    // same part of the surface.
    if (xform.det() < 0.0)
        KtGeRevolution::mirrorAngles(m_dStartAngle, m_dEndAngle);
    return *this;
}

bool KtGeCylinderImp::isOn(const KtGePoint3d &point, const KtGeTol &tol) const
{
    KtGePoint2d scratch(0.0, 0.0);
    return isOn(point, scratch, tol);
}

// Splits the offset from the origin into a part along the axis and a remainder w across it. The
// point need not lie on the surface, as its distance from the axis does not enter. With radius 2,
// origin at zero, axis z and reference axis x, the point (0, 2, 6) gives d = 6, so u = 3 and v =
// pi/2.
KtGePoint2d KtGeCylinderImp::paramOf(const KtGePoint3d &point, const KtGeTol &) const
{
    const KtGeVector3d q = point - m_origin;
    const double d = q.dotProduct(m_axisOfSymmetry);
    const KtGeVector3d w = q - d * m_axisOfSymmetry;
    // The far side stays at pi (not -pi); a point on the axis gets 0.
    const double v = KtGeRevolution::angleAbout(w, m_refAxis, m_axisOfSymmetry, -1e-10);
    return KtGePoint2d(d / std::fabs(m_dRadius), v);
}

// Evaluates the surface at the point's own parameters and compares, which tests the distance to
// the full, unlimited cylinder; height and angle limits follow. param is written only when every
// test has passed.
bool KtGeCylinderImp::isOn(const KtGePoint3d &point, KtGePoint2d &param, const KtGeTol &tol) const
{
    const KtGePoint2d candidate = paramOf(point, tol);
    if (!point.isEqualTo(evalPoint(candidate), tol))
        return false;
    // Heights are compared in length units so that the point tolerance applies directly: with an
    // upper limit of 10 and a tolerance of 0.01, a height of 10.005 is still accepted.
    const double height = (point - m_origin).dotProduct(m_axisOfSymmetry);
    if (m_height.isBoundedBelow() && height < m_height.lowerBound() - tol.pointTol())
        return false;
    if (m_height.isBoundedAbove() && height > m_height.upperBound() + tol.pointTol())
        return false;
    const double r = std::fabs(m_dRadius);
    double v = candidate.y;
    if (!KtGeRevolution::angleInRange(v, m_dStartAngle, m_dEndAngle,
                                      KtGeRevolution::angleTolOn(r, tol)))
        return false;
    param.set(candidate.x, v);
    return true;
}

void KtGeCylinderImp::getClosestPointTo(const KtGePoint3d &point, KtGePointOnSurfaceImp &result,
                                        const KtGeTol &tol) const
{
    const double r = std::fabs(m_dRadius);
    const KtGePoint2d own = paramOf(point, tol);
    // The limits are passed on as u values, so they are divided by the radius. Testing r here
    // keeps a zero radius from reaching that division; a limit that is off is passed as 0 with its
    // flag false.
    const bool below = m_height.isBoundedBelow() && r > 0.0;
    const bool above = m_height.isBoundedAbove() && r > 0.0;
    const KtGePoint2d best =
            KtGeRevolution::closestOnRulings(*this, point, own.y, m_dStartAngle, m_dEndAngle, below,
                                             below ? m_height.lowerBound() / r : 0.0, above,
                                             above ? m_height.upperBound() / r : 0.0);
    result.setSurface(*this);
    result.setParameter(best);
}

// The u range is the height range in units of the radius: heights 0 to 10 on radius 2 give u from
// 0 to 5. The v range is the stored angles.
void KtGeCylinderImp::getEnvelope(KtGeInterval &intrvlU, KtGeInterval &intrvlV) const
{
    const double r = std::fabs(m_dRadius);
    if (m_height.isBounded())
        intrvlU = KtGeInterval(m_height.lowerBound() / r, m_height.upperBound() / r, 1e-12);
    else
        intrvlU = KtGeInterval(1e-12);
    intrvlV.set(m_dStartAngle, m_dEndAngle);
}

// u runs along a straight axis, so it never comes back to its start.
bool KtGeCylinderImp::isClosedInU(const KtGeTol &) const
{
    return false;
}

bool KtGeCylinderImp::isClosedInV(const KtGeTol &tol) const
{
    return isClosed(tol);
}

KtGePoint3d KtGeCylinderImp::evalPoint(const KtGePoint2d &param) const
{
    const KtGeVector3d w = std::cos(param.y) * m_refAxis
                           + std::sin(param.y) * m_axisOfSymmetry.crossProduct(m_refAxis);
    // The radius multiplies both terms because u is measured in radii: radius 2 and u = 3 move 6
    // along the axis and 2 away from it.
    return m_origin + std::fabs(m_dRadius) * (param.x * m_axisOfSymmetry + w);
}

KtGePoint3d KtGeCylinderImp::evalPoint(const KtGePoint2d &param, int numDeriv,
                                       KtArray<KtGeVector3d> &derivatives) const
{
    KtGeVector3d scratch(0.0, 0.0, 0.0);
    return evalPoint(param, numDeriv, derivatives, scratch);
}

KtGePoint3d KtGeCylinderImp::evalPoint(const KtGePoint2d &param, int, KtArray<KtGeVector3d> &,
                                       KtGeVector3d &normal) const
{
    const double r = std::fabs(m_dRadius);
    const KtGeVector3d w = std::cos(param.y) * m_refAxis
                           + std::sin(param.y) * m_axisOfSymmetry.crossProduct(m_refAxis);
    // w points straight out from the axis, so its sign alone picks the outward or inward normal;
    // the factor r disappears when the vector is normalised.
    normal = isOuterNormal() ? r * w : -r * w;
    KtGe::ErrorCondition ignored = KtGe::kOk;
    normal.normalize(KtGeContext::gTol, ignored);
    return m_origin + r * (param.x * m_axisOfSymmetry + w);
}

bool KtGeCylinderImp::project(const KtGePoint3d &point, KtGePoint3d &projected,
                              const KtGeTol &) const
{
    const KtGeVector3d q = point - m_origin;
    const double d = q.dotProduct(m_axisOfSymmetry);
    // d is a length along the axis, the same unit as m_height, so no division by the radius is
    // needed here.
    if (!m_height.contains(d))
        return false;
    const KtGeVector3d w = q - d * m_axisOfSymmetry;
    // A point on the axis is equally far from the whole circle around it, so there is no direction
    // to project along. projected stays untouched on both failing paths.
    if (w.isZeroLength(KtGeContext::gTol))
        return false;
    // Keeps the height and stretches w to the radius: a w of length 5 on radius 2 is scaled by
    // 0.4.
    projected = m_origin + d * m_axisOfSymmetry + std::fabs(m_dRadius) * w / w.length();
    return true;
}

double KtGeCylinderImp::radius() const
{
    return std::fabs(m_dRadius);
}

KtGePoint3d KtGeCylinderImp::origin() const
{
    return m_origin;
}

void KtGeCylinderImp::getAngles(double &startAngle, double &endAngle) const
{
    startAngle = m_dStartAngle;
    endAngle = m_dEndAngle;
}

void KtGeCylinderImp::getHeight(KtGeInterval &height) const
{
    height = m_height;
}

double KtGeCylinderImp::heightAt(double u) const
{
    return u * std::fabs(m_dRadius);
}

KtGeVector3d KtGeCylinderImp::axisOfSymmetry() const
{
    return m_axisOfSymmetry;
}

KtGeVector3d KtGeCylinderImp::refAxis() const
{
    return m_refAxis;
}

// The sign of the radius gives the side, and m_bNormalReversed inverts the answer. A zero radius
// counts as non-negative.
bool KtGeCylinderImp::isOuterNormal() const
{
    return m_bNormalReversed ? m_dRadius < 0.0 : m_dRadius >= 0.0;
}

// Compares the span without a tolerance: a range from 0 to 6.28 is still open, as a full turn is
// about 6.2832.
bool KtGeCylinderImp::isClosed(const KtGeTol &) const
{
    return m_dEndAngle - m_dStartAngle >= kTwoPi;
}

// Takes the size from the argument and the sign from the old value: -2 set to 5 becomes -5, and 2
// set to -5 becomes 5.
KtGeCylinderImp &KtGeCylinderImp::setRadius(double radius)
{
    m_dRadius = m_dRadius < 0.0 ? -std::fabs(radius) : std::fabs(radius);
    return *this;
}

// Keeps start <= end, which isClosed() relies on when it subtracts them. The angles are not
// reduced to a single turn.
KtGeCylinderImp &KtGeCylinderImp::setAngles(double startAngle, double endAngle)
{
    m_dStartAngle = std::fmin(startAngle, endAngle);
    m_dEndAngle = std::fmax(startAngle, endAngle);
    return *this;
}

KtGeCylinderImp &KtGeCylinderImp::setHeight(const KtGeInterval &height)
{
    m_height = height;
    // A bounded range given high to low, such as 8 to 3, is stored as 3 to 8. A range with an open
    // end has no two limits to swap and is kept as it is.
    if (m_height.isBounded() && m_height.lowerBound() > m_height.upperBound())
        m_height.set(m_height.upperBound(), m_height.lowerBound());
    return *this;
}

KtGeCylinderImp &KtGeCylinderImp::set(double radius, const KtGePoint3d &origin,
                                      const KtGeVector3d &axisOfSymmetry)
{
    return set(radius, origin, axisOfSymmetry, axisOfSymmetry.perpVector(), KtGeInterval(1e-12),
               -kPi, kPi);
}

KtGeCylinderImp &KtGeCylinderImp::set(double radius, const KtGePoint3d &origin,
                                      const KtGeVector3d &axisOfSymmetry,
                                      const KtGeVector3d &refAxis, const KtGeInterval &height,
                                      double startAngle, double endAngle)
{
    m_origin = origin;
    setRadius(radius);
    setHeight(height);
    setAngles(startAngle, endAngle);
    // The reference axis has to be set first, because the axis of symmetry is then derived against
    // it. When the two inputs are not perpendicular, it is the axis of symmetry that gives way.
    m_refAxis = refAxis.normal(KtGeContext::gTol);
    m_axisOfSymmetry = KtGeRevolution::axisPerpendicularTo(axisOfSymmetry, m_refAxis);
    return *this;
}

// Solves in the cylinder's own frame, where the axis component drops out and the problem becomes a
// line against a circle. Hits on the full cylinder then count only within the height range, the
// angle range and the extent of the line entity. A failed search leaves numInt at 0 and both
// points at zero.
bool KtGeCylinderImp::intersectWith(const KtGeLinearEnt3dImp &line, int &numInt, KtGePoint3d &p1,
                                    KtGePoint3d &p2, const KtGeTol &tol) const
{
    numInt = 0;
    p1.set(0.0, 0.0, 0.0);
    p2.set(0.0, 0.0, 0.0);

    const KtGeVector3d &axisA = m_axisOfSymmetry;
    const KtGeVector3d &axisR = m_refAxis;
    const KtGeVector3d axisB = axisA.crossProduct(axisR).normal(KtGeContext::gTol);
    const KtGePoint3d q0 = line.pointOnLine();
    const KtGeVector3d dir = line.direction();
    KtGeVector3d local(dir.dotProduct(axisR), dir.dotProduct(axisB), dir.dotProduct(axisA));
    // The length is kept because local is normalised next: the roots below are distances along a
    // unit direction, while points are built with the original dir. With length 4, a root of 8
    // means 2 * dir.
    const double len = local.length();
    local.normalize(KtGeContext::gTol);
    const double dR = local.x;
    const double dB = local.y;
    const double dA = local.z;
    const KtGeVector3d q = q0 - m_origin;
    const double qR = q.dotProduct(axisR);
    const double qB = q.dotProduct(axisB);
    const double r = m_dRadius;
    // The first hit goes to p1 and the next to p2. Both branches below offer at most two points,
    // so no hit overwrites another.
    const auto addPoint = [&](const KtGePoint3d &x) {
        (numInt == 0 ? p1 : p2) = x;
        ++numInt;
    };

    // For a line along the axis the quadratic below would lose its leading term, so this case is
    // handled apart. The line then runs within the surface, and the points reported are those
    // where it meets the two height limits.
    if (std::fabs(dA) >= 1.0 - tol.vectorTol()) {
        // A line along the axis lies in the surface only at the radius; an exact comparison of
        // the squared distance would miss lines that are on it within the point tolerance.
        if (std::fabs(std::sqrt(qR * qR + qB * qB) - std::fabs(r)) > tol.pointTol())
            return false;
        // Without both limits there are no end points to report.
        if (!m_height.isBounded())
            return false;
        const double qA = q.dotProduct(axisA);
        const double dDotA = dir.dotProduct(axisA);
        // Dividing by dDotA allows for the length and the sense of dir. With qA = 1, a lower limit
        // of 0 and dir twice the axis, the factor is -0.5, which moves the point down by 1.
        const KtGePoint3d low = q0 + ((m_height.lowerBound() - qA) / dDotA) * dir;
        double v = paramOf(low, tol).y;
        // Both bound points share one angle, so one test decides for both.
        if (!KtGeRevolution::angleInRange(v, m_dStartAngle, m_dEndAngle, 1e-12))
            return false;
        // The entity may cover just part of its infinite line, so either limit point can drop out
        // on its own.
        if (line.isOn(low, tol))
            addPoint(low);
        const KtGePoint3d high = q0 + ((m_height.upperBound() - qA) / dDotA) * dir;
        if (line.isOn(high, tol))
            addPoint(high);
        return numInt > 0;
    }

    // Away from the axis direction a = dR² + dB² is positive.
    const double a = dR * dR + dB * dB;
    // This is half the linear coefficient: the equation is a·t² + 2b·t + c = 0. For radius 2 and a
    // line along the reference axis starting at qR = -5, a = 1, b = -5 and c = 21, so t is 3 or 7,
    // which is -2 or 2 on that axis.
    const double b = qR * dR + qB * dB;
    const double c = qR * qR + qB * qB - r * r;
    double candidates[2];
    const int count = KtGeRevolution::quadraticRoots(a, b, c, tol.pointTol(), candidates);
    const double absR = std::fabs(r);
    for (int i = 0; i < count; ++i) {
        const KtGePoint3d x = q0 + (candidates[i] / len) * dir;
        const KtGePoint2d uv = paramOf(x, tol);
        double v = uv.y;
        // absR * uv.x turns u back into a height, the unit of m_height. A root failing one of the
        // three tests is skipped, so a line through the full cylinder may yield one point or none.
        if (m_height.contains(absR * uv.x)
            && KtGeRevolution::angleInRange(v, m_dStartAngle, m_dEndAngle, 1e-12)
            && line.isOn(x, tol))
            addPoint(x);
    }
    return numInt > 0;
}

// Only the sign changes, so the shape and the value of radius() remain the same.
void KtGeCylinderImp::setIsOuterNormal(bool isOuterNormal)
{
    m_dRadius = isOuterNormal ? std::fabs(m_dRadius) : -std::fabs(m_dRadius);
}
