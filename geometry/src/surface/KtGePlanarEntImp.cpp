// Planar entities: parameterisation, tests, intersections and projections.
#include "KtGePlanarEntImp.h"

#include "KtGeLinearEnt3dImp.h"
#include "KtGeMatrix3d.h"
#include "KtGePointOnSurfaceImp.h"

#include <cmath>

namespace {

// The interval tolerance every planar envelope and temporary interval is built with.
constexpr double kIntervalTol = 1.e-12;

// unit(unit(u) x unit(v)); a zero edge enters the product as the Z axis, as normalize makes it.
KtGeVector3d normalOfAxes(const KtGeVector3d &u, const KtGeVector3d &v)
{
    // Normalising the axes first keeps their lengths out of the product: two perpendicular edges
    // of length 0.000001 would otherwise give a product of length 1e-12, which a tolerance could
    // take for zero.
    return u.normal(KtGeContext::gTol)
            .crossProduct(v.normal(KtGeContext::gTol))
            .normal(KtGeContext::gTol);
}

// One component of the parameter; a zero axis has no parameter and gives 0 instead of 0 / 0.
double paramAlong(const KtGeVector3d &offset, const KtGeVector3d &axis)
{
    // Dividing by the squared length makes the parameter count in axis lengths: an offset of (6,
    // 0, 0) along the axis (2, 0, 0) gives 12 / 4 = 3.
    const double axisSqrd = axis.lengthSqrd();
    if (axisSqrd <= 0.0)
        return 0.0;
    return offset.dotProduct(axis) / axisSqrd;
}

} // namespace

// All vectors start at zero, so until a plane is set every parameter and every signed distance
// comes out as 0.
KtGePlanarEntImp::KtGePlanarEntImp()
    : m_origin(0.0, 0.0, 0.0),
      m_uAxis(0.0, 0.0, 0.0),
      m_vAxis(0.0, 0.0, 0.0),
      m_normal(0.0, 0.0, 0.0),
      m_envelopeU(kIntervalTol),
      m_envelopeV(kIntervalTol)
{}

KtGePlanarEntImp::KtGePlanarEntImp(const KtGePlanarEntImp &source) = default;

// Keeps the normal at the length it was passed with and leaves both axes zero, so parameters need
// a later set with axes.
KtGePlanarEntImp::KtGePlanarEntImp(const KtGePoint3d &origin, const KtGeVector3d &normal)
    : KtGePlanarEntImp()
{
    m_origin = origin;
    m_normal = normal;
}

KtGePlanarEntImp &KtGePlanarEntImp::operator=(const KtGePlanarEntImp &source) = default;

KtGePlanarEntImp::~KtGePlanarEntImp() = default;

bool KtGePlanarEntImp::isKindOf(KtGe::EntityId id) const
{
    if (id == type())
        return true;
    return KtGeSurfaceImp::isKindOf(id);
}

KtGeImpEntity3d *KtGePlanarEntImp::copy() const
{
    return new KtGePlanarEntImp(*this);
}

// Compares the parameterisation, not just the location: the same plane with its axes exchanged or
// scaled is unequal. isCoplanarTo is the purely geometric test.
bool KtGePlanarEntImp::isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const
{
    if (type() != other.type())
        return false;
    const auto *planar = dynamic_cast<const KtGePlanarEntImp *>(&other);
    if (!planar)
        return false;
    return m_origin.distanceTo(planar->m_origin) <= tol.pointTol()
           && m_uAxis.isEqualTo(planar->m_uAxis, tol) && m_vAxis.isEqualTo(planar->m_vAxis, tol)
           && m_normal.isEqualTo(planar->m_normal, tol);
}

KtGeImpEntity3d &KtGePlanarEntImp::transformBy(const KtGeMatrix3d &xform)
{
    // The orientation is relative to the axes; recomputing the normal from them alone would turn
    // a reversed plane back, even under the identity.
    const bool reversed = isNormalReversed();
    // The reversal had to be read before this point, since it is derived from the axes that now
    // change.
    m_origin.transformBy(xform);
    m_uAxis.transformBy(xform);
    m_vAxis.transformBy(xform);
    // Rebuilt from the moved axes instead of transformed, so that it stays a unit vector
    // perpendicular to them under scaling. An XY plane with normal (0, 0, -1) gets (0, 0, 1) here,
    // and the negation below restores its side.
    m_normal = m_uAxis.crossProduct(m_vAxis).normal(KtGeContext::gTol);
    if (reversed)
        m_normal.negate();
    return *this;
}

// Looks only at the distance from the infinite plane; the envelope plays no part.
bool KtGePlanarEntImp::isOn(const KtGePoint3d &point, const KtGeTol &tol) const
{
    return std::fabs(signedDistanceTo(point)) <= tol.pointTol();
}

// With origin (1, 0, 0), u axis (2, 0, 0) and v axis (0, 1, 0), the point (5, 3, 0) has the
// parameter (2, 3). Height above the plane drops out, because the normal is perpendicular to both
// axes.
KtGePoint2d KtGePlanarEntImp::paramOf(const KtGePoint3d &point, const KtGeTol &) const
{
    const KtGeVector3d offset = point - m_origin;
    return KtGePoint2d(paramAlong(offset, m_uAxis), paramAlong(offset, m_vAxis));
}

// Drops a perpendicular first. If the foot lies outside the envelope, the nearest boundary point
// is searched from the original point, not from the foot.
KtGePoint3d KtGePlanarEntImp::closestPointTo(const KtGePoint3d &point, const KtGeTol &tol) const
{
    const KtGePoint3d foot = point - signedDistanceTo(point) * normal();
    if (isWithinBounds(foot, tol))
        return foot;
    return closestPointToBoundary(point, tol);
}

// The orientation is not stored but derived by comparing the normal with u x v. Any difference
// beyond the tolerance counts as reversed, so code that changes the axes must update the normal as
// well.
bool KtGePlanarEntImp::isNormalReversed() const
{
    const KtGeVector3d natural = m_uAxis.crossProduct(m_vAxis).normal(KtGeContext::gTol);
    return !m_normal.isEqualTo(natural, KtGeContext::gTol);
}

// Only the normal flips. The axes stay, so a parameter still evaluates to the same point.
KtGeSurfaceImp &KtGePlanarEntImp::reverseNormal()
{
    m_normal.negate();
    return *this;
}

void KtGePlanarEntImp::getEnvelope(KtGeInterval &intrvlU, KtGeInterval &intrvlV) const
{
    intrvlU = m_envelopeU;
    intrvlV = m_envelopeV;
}

bool KtGePlanarEntImp::isClosedInU(const KtGeTol &) const
{
    return false;
}

bool KtGePlanarEntImp::isClosedInV(const KtGeTol &) const
{
    return false;
}

KtGePoint3d KtGePlanarEntImp::evalPoint(const KtGePoint2d &param) const
{
    return evalPoint(param.x, param.y);
}

// Ignores the requested order and returns an empty derivative array, so callers must not index it.
// The normal is given at unit length.
KtGePoint3d KtGePlanarEntImp::evalPoint(const KtGePoint2d &param, int,
                                        KtArray<KtGeVector3d> &derivatives,
                                        KtGeVector3d &normalOut) const
{
    derivatives.setLogicalLength(0);
    normalOut = normal();
    return evalPoint(param.x, param.y);
}

// Drops a perpendicular onto the infinite plane and always succeeds. It relies on a unit normal:
// for z = 5 the point (1, 2, 8) has offset -3 along the normal and lands on (1, 2, 5).
bool KtGePlanarEntImp::project(const KtGePoint3d &point, KtGePoint3d &projected,
                               const KtGeTol &) const
{
    projected = point + (m_origin - point).dotProduct(m_normal) * m_normal;
    return true;
}

// Fills curve objects supplied by the caller and returns how many were used. It stops early when
// the array is full or an entry is not linear, so the count can be lower than the number of
// bounded sides.
int KtGePlanarEntImp::boundary(KtArray<KtGeCurve3dImp *> &curves) const
{
    // An edge runs along one axis at a bound of the other parameter; it is a segment when the
    // running parameter is bounded on both sides, a ray or a line otherwise.
    struct Edge
    {
        // The envelope interval whose bound the edge lies on; the edge runs through the other
        // interval.
        const KtGeInterval *fixed;
        bool atUpper;
        bool alongV;
    };

    const Edge edges[4] = {
            {&m_envelopeV, false, false}, // v = lower, along u
            {&m_envelopeU, true, true},   // u = upper, along v
            {&m_envelopeV, true, false},  // v = upper, along u
            {&m_envelopeU, false, true},  // u = lower, along v
    };
    int written = 0;
    for (const Edge &edge : edges) {
        const bool bounded =
                edge.atUpper ? edge.fixed->isBoundedAbove() : edge.fixed->isBoundedBelow();
        // An open side has no edge and takes no slot. With u in [0, 3] and v unbounded only u = 3
        // and u = 0 remain, both as full lines, and the count is 2.
        if (!bounded)
            continue;
        if (written >= curves.length())
            break;
        auto *line = dynamic_cast<KtGeLinearEnt3dImp *>(curves[written]);
        if (!line)
            break;
        const double fixedValue =
                edge.atUpper ? edge.fixed->upperBound() : edge.fixed->lowerBound();
        const KtGeInterval &running = edge.alongV ? m_envelopeV : m_envelopeU;
        const KtGeVector3d axis = edge.alongV ? m_vAxis : m_uAxis;
        auto at = [&](double t) {
            return edge.alongV ? evalPoint(fixedValue, t) : evalPoint(t, fixedValue);
        };
        // A ray needs a real starting point, so one bounded only above starts at the upper bound
        // and runs against the axis. A full line has no bound to start from and passes through
        // parameter 0.
        if (running.isBounded())
            line->set(at(running.lowerBound()), at(running.upperBound()), true, true);
        else if (running.isBoundedBelow())
            line->set(at(running.lowerBound()), axis, true, false);
        else if (running.isBoundedAbove())
            line->set(at(running.upperBound()), -axis, true, false);
        else
            line->set(at(0.0), axis, false, false);
        ++written;
    }
    return written;
}

// Solves for the step along the line that cancels its distance from the plane. For z = 5, a line
// point (1, 1, 0) and direction (0, 0, 2), k is 2, the step is 5 / 2 and the hit is (1, 1, 5).
bool KtGePlanarEntImp::intersectWith(const KtGeLinearEnt3dImp &line, KtGePoint3d &point,
                                     const KtGeTol &tol) const
{
    const KtGePoint3d q = line.pointOnLine();
    const KtGeVector3d r = line.direction();
    const double k = m_normal.dotProduct(r);
    // A line almost parallel to the plane would divide by a k near zero.
    if (k >= -tol.pointTol() && k <= tol.pointTol())
        return false;
    point = q + ((m_origin - q).dotProduct(m_normal) / k) * r;
    // The hit was found on the infinite line, so a segment or ray may still not contain it. point
    // is already overwritten when this returns false.
    return line.isOn(point, tol);
}

bool KtGePlanarEntImp::intersectWith(const KtGePlanarEntImp &other, KtGeLinearEnt3dImp &line,
                                     const KtGeTol &tol) const
{
    // The intersection lies in both planes, so it runs perpendicular to both normals. Parallel
    // planes give a zero vector and no line.
    const KtGeVector3d r = m_normal.crossProduct(other.m_normal);
    if (r.isZeroLength(tol))
        return false;
    // w lies in this plane at right angles to the intersection, so walking along it from the
    // origin reaches the other plane. With z = 5 from (0, 0, 5) and x = 3 from (3, 0, 0), w is
    // (-1, 0, 0), t is -3 and the line passes through (3, 0, 5).
    const KtGeVector3d w = m_normal.crossProduct(r).normal(KtGeContext::gTol);
    const double t =
            (other.m_origin - m_origin).dotProduct(other.m_normal) / w.dotProduct(other.m_normal);
    line.set(m_origin + t * w, r, false, false);
    return true;
}

KtGePoint3d KtGePlanarEntImp::closestPointToLinearEnt(const KtGeLinearEnt3dImp &line,
                                                      KtGePoint3d &pointOnLine,
                                                      const KtGeTol &tol) const
{
    // Where they meet, one point serves as both answers. A failed call may leave a value in
    // pointOnLine, which is overwritten below.
    if (intersectWith(line, pointOnLine, tol))
        return pointOnLine;
    KtGeInterval range(kIntervalTol);
    line.getInterval(range);
    const KtGePoint3d lower = line.evalPoint(range.lowerBound());
    const KtGePoint3d upper = line.evalPoint(range.upperBound());
    // Without a hit the closest point of the line is taken at one of its ends, the one nearer to
    // the plane; on a tie the upper end wins.
    pointOnLine =
            std::fabs(signedDistanceTo(upper)) > std::fabs(signedDistanceTo(lower)) ? lower : upper;
    KtGePoint3d result;
    // The qualified name selects this class's projection even when a derived class overrides it,
    // so the foot is taken on the infinite plane.
    KtGePlanarEntImp::project(pointOnLine, result, KtGeContext::gTol);
    return result;
}

KtGePoint3d KtGePlanarEntImp::closestPointToPlanarEnt(const KtGePlanarEntImp &other,
                                                      KtGePoint3d &pointOnOther,
                                                      const KtGeTol &tol) const
{
    double a1, b1, c1, d1, a2, b2, c2, d2;
    getCoefficients(a1, b1, c1, d1);
    other.getCoefficients(a2, b2, c2, d2);
    const KtGeVector3d nA(a1, b1, c1);
    const KtGeVector3d nB(a2, b2, c2);
    const double dot = nA.dotProduct(nB);
    // For unit normals this is the squared sine of the angle between the planes, so it vanishes
    // when they are parallel.
    const double g = nA.lengthSqrd() * nB.lengthSqrd() - dot * dot;
    const double t = tol.pointTol();
    if (g > t || g < -t) {
        // Solves both plane equations with a point built from the two normals, which is the point
        // of the intersection line nearest the world origin. For z = 5 and x = 3, d1 is -5, d2 is
        // -3 and g is 1, so alpha is -5, beta is -3 and the point is (3, 0, 5).
        const double alpha = (d1 * nB.lengthSqrd() - d2 * dot) / g;
        const double beta = (d2 * nA.lengthSqrd() - d1 * dot) / g;
        const KtGePoint3d result = KtGePoint3d::kOrigin - (alpha * nA + beta * nB);
        pointOnOther = result;
        return result;
    }
    // For almost parallel planes one origin is paired with its projection onto the other plane.
    // This origin is used only when it is nearer by more than the tolerance; otherwise the other's
    // origin is.
    const double s1 = std::fabs(signedDistanceTo(other.m_origin));
    const double s2 = std::fabs(other.signedDistanceTo(m_origin));
    if (s1 - s2 < -t) {
        other.project(m_origin, pointOnOther, KtGeContext::gTol);
        return m_origin;
    }
    pointOnOther = other.m_origin;
    KtGePoint3d result;
    KtGePlanarEntImp::project(other.m_origin, result, KtGeContext::gTol);
    return result;
}

// A line is parallel to the plane when it is perpendicular to the normal. The direction is
// normalised first so that its length does not affect the tolerance.
bool KtGePlanarEntImp::isParallelTo(const KtGeLinearEnt3dImp &line, const KtGeTol &tol) const
{
    return m_normal.isPerpendicularTo(line.direction().normal(tol), tol);
}

bool KtGePlanarEntImp::isParallelTo(const KtGePlanarEntImp &other, const KtGeTol &tol) const
{
    return m_normal.isParallelTo(other.normal(), tol);
}

bool KtGePlanarEntImp::isPerpendicularTo(const KtGeLinearEnt3dImp &line, const KtGeTol &tol) const
{
    return m_normal.isParallelTo(line.direction().normal(tol), tol);
}

bool KtGePlanarEntImp::isPerpendicularTo(const KtGePlanarEntImp &other, const KtGeTol &tol) const
{
    return m_normal.isPerpendicularTo(other.normal(), tol);
}

// Parallel planes are coplanar when their origins differ by no more than the point tolerance along
// the normal. With a tolerance of 0.01, z = 5 and z = 5.02 are parallel but not coplanar.
bool KtGePlanarEntImp::isCoplanarTo(const KtGePlanarEntImp &other, const KtGeTol &tol) const
{
    if (!m_normal.isParallelTo(other.normal(), tol))
        return false;
    const double s = (m_origin - other.pointOnPlane()).dotProduct(m_normal);
    return std::fabs(s) <= tol.pointTol();
}

void KtGePlanarEntImp::get(KtGePoint3d &origin, KtGeVector3d &uAxis, KtGeVector3d &vAxis) const
{
    origin = m_origin;
    uAxis = m_uAxis;
    vAxis = m_vAxis;
}

// Writes the points in the order the three-point set reads them, with the origin in the middle, so
// feeding them back restores origin and axes.
void KtGePlanarEntImp::get(KtGePoint3d &p1, KtGePoint3d &p2, KtGePoint3d &p3) const
{
    p1 = m_origin + m_uAxis;
    p2 = m_origin;
    p3 = m_origin + m_vAxis;
}

KtGePoint3d KtGePlanarEntImp::pointOnPlane() const
{
    return m_origin;
}

// Normalised on reading because the stored vector can have another length, for example after the
// origin-and-normal constructor.
KtGeVector3d KtGePlanarEntImp::normal() const
{
    return m_normal.normal(KtGeContext::gTol);
}

void KtGePlanarEntImp::getCoefficients(double &a, double &b, double &c, double &d) const
{
    a = m_normal.x;
    b = m_normal.y;
    c = m_normal.z;
    d = -m_normal.dotProduct(m_origin.asVector());
}

void KtGePlanarEntImp::getCoordSystem(KtGePoint3d &origin, KtGeVector3d &axis1,
                                      KtGeVector3d &axis2) const
{
    origin = m_origin;
    axis1 = m_uAxis.normal(KtGeContext::gTol);
    // Built from the normal, so it is perpendicular to axis1 even when the stored axes are skewed,
    // and it changes sign with a reversed normal. For u axis (2, 0, 0) and normal (0, 0, 1) it is
    // (0, 1, 0).
    axis2 = m_normal.crossProduct(axis1);
}

// Bounds are parameters, not lengths: u in [0, 2] on a u axis of length 3 covers 6 units.
void KtGePlanarEntImp::setEnvelope(const KtGeInterval &intrvlU, const KtGeInterval &intrvlV)
{
    m_envelopeU = intrvlU;
    m_envelopeV = intrvlV;
}

// A true distance only for a unit normal; any other normal scales the result by its length.
double KtGePlanarEntImp::signedDistanceTo(const KtGePoint3d &point) const
{
    return (point - m_origin).dotProduct(m_normal);
}

// Projects along a slanted direction whose length cancels out. For z = 5, the point (0, 0, 0)
// along (1, 0, 1) lands on (5, 0, 5). A direction within the plane returns false and leaves
// projected alone.
bool KtGePlanarEntImp::project(const KtGePoint3d &point, const KtGeVector3d &direction,
                               KtGePoint3d &projected, const KtGeTol &tol) const
{
    const double k = m_normal.dotProduct(direction);
    if (std::fabs(k) < tol.vectorTol())
        return false;
    projected = point + ((m_origin - point).dotProduct(m_normal) / k) * direction;
    return true;
}

KtGePlanarEntImp &KtGePlanarEntImp::set(const KtGePoint3d &origin, const KtGeVector3d &normal)
{
    m_origin = origin;
    m_normal = normal.normal(KtGeContext::gTol);
    m_uAxis = normal.perpVector();
    // With the normal as passed, so the v axis carries its length.
    m_vAxis = normal.crossProduct(m_uAxis);
    return *this;
}

// The middle point is the origin and the outer points give the axes, so u x v fixes the side the
// normal points to.
KtGePlanarEntImp &KtGePlanarEntImp::set(const KtGePoint3d &p1, const KtGePoint3d &p2,
                                        const KtGePoint3d &p3)
{
    return KtGePlanarEntImp::set(p2, p1 - p2, p3 - p2);
}

// Puts the origin at the point of the plane nearest the world origin. Coefficients 0, 0, 2 and -10
// give m = (0, 0, 2) and a squared length of 4, hence 10 / 4 * 2 = 5 and the origin (0, 0, 5).
KtGePlanarEntImp &KtGePlanarEntImp::set(double a, double b, double c, double d)
{
    const KtGeVector3d m(a, b, c);
    m_normal = m.normal(KtGeContext::gTol);
    const double mSqrd = m.lengthSqrd();
    // A zero normal describes no plane; keep the origin at the world origin instead of 0 / 0.
    m_origin = mSqrd > 0.0 ? KtGePoint3d::kOrigin + (-d / mSqrd) * m : KtGePoint3d::kOrigin;
    m_uAxis = m.perpVector();
    m_vAxis = m.crossProduct(m_uAxis);
    return *this;
}

// The axes keep their lengths, which set the scale of the parameters. The normal is derived
// afresh, so an earlier reversal is lost.
KtGePlanarEntImp &KtGePlanarEntImp::set(const KtGePoint3d &origin, const KtGeVector3d &uAxis,
                                        const KtGeVector3d &vAxis)
{
    m_origin = origin;
    m_uAxis = uAxis;
    m_vAxis = vAxis;
    m_normal = normalOfAxes(uAxis, vAxis);
    return *this;
}

KtGePoint3d KtGePlanarEntImp::evalPoint(double u, double v) const
{
    return m_origin + u * m_uAxis + v * m_vAxis;
}

void KtGePlanarEntImp::unbound()
{
    m_envelopeU.set();
    m_envelopeV.set();
}

bool KtGePlanarEntImp::isWithinBounds(const KtGePoint3d &point, const KtGeTol &tol) const
{
    if (m_envelopeU.isUnBounded() && m_envelopeV.isUnBounded())
        return true;
    const KtGePoint2d param = paramOf(point, tol);
    bool inside = true;
    // A parameter past a bound is clamped to it; the point is within bounds only when the
    // clamped point is still the same point.
    auto clampTest = [&](double u, double v) { inside = point.isEqualTo(evalPoint(u, v), tol); };
    // Each test runs only while the earlier ones passed, so a later bound cannot turn a failure
    // back into success.
    if (inside && m_envelopeU.isBoundedBelow() && param.x < m_envelopeU.lowerBound())
        clampTest(m_envelopeU.lowerBound(), param.y);
    if (inside && m_envelopeU.isBoundedAbove() && param.x > m_envelopeU.upperBound())
        clampTest(m_envelopeU.upperBound(), param.y);
    if (inside && m_envelopeV.isBoundedBelow() && param.y < m_envelopeV.lowerBound())
        clampTest(param.x, m_envelopeV.lowerBound());
    if (inside && m_envelopeV.isBoundedAbove() && param.y > m_envelopeV.upperBound())
        clampTest(param.x, m_envelopeV.upperBound());
    return inside;
}

KtGePoint3d KtGePlanarEntImp::closestPointToBoundary(const KtGePoint3d &point,
                                                     const KtGeTol &tol) const
{
    // The array holds pointers to these local edges, so they must stay alive until the search
    // below returns. Being linear entities, they pass the cast in boundary.
    KtGeLinearEnt3dImp edges[4];
    KtArray<KtGeCurve3dImp *> curves;
    for (KtGeLinearEnt3dImp &edge : edges)
        curves.append(&edge);
    const int written = boundary(curves);
    // Slots without an edge stay null, which marks the sides that are unbounded.
    KtGeCurve3dImp *found[4] = {nullptr, nullptr, nullptr, nullptr};
    for (int i = 0; i < written && i < 4; ++i)
        found[i] = curves[i];
    return KtGeSurfaceImp::closestPointToBoundary(point, found, tol);
}
