// Elliptical arc implementation: data, construction, evaluation, predicates, measures and
// sampling.
#include "KtGeEllipArc3dImp.h"

#include "KtGeConvert.h"
#include "KtGeInterval.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGeMatrix3d.h"
#include "KtGePlanarEntImp.h"
#include "KtGePlaneImp.h"
#include "KtGePointOnCurve3dImp.h"
#include "KtGeScaledTol.h"

#include <cmath>

#include "AuxiGefun.h"

namespace {

// Lengths at or below this are treated as zero when making axes unit.
constexpr double kTiny = 1e-300;

// Moves angle by whole turns into [base, base + 2π).
double wrapFrom(double angle, double base)
{
    // The floor counts whole turns, negative ones included. With base 0, an angle of -π/2 gives
    // floor(-0.25) = -1, so one turn is added and the result is 3π/2.
    double d = angle - base;
    d -= std::floor(d / kTwoPi) * kTwoPi;
    // A difference a hair below zero rounds to exactly 2π once the turn is added. Folding it to 0
    // keeps the upper bound of the range open.
    if (d >= kTwoPi)
        d = 0.0;
    return base + d;
}

// The included angle for a start and an end by the angle rule: end moved up by whole turns
// until it is not below the start, then whole turns taken off while more than a hair remains.
double includedAngle(double start, double end)
{
    // Equal angles give 0, an empty arc, while a difference of exactly 2π stays 2π, a full
    // ellipse. The two must not be folded together, because isClosed tells them apart by this
    // value alone.
    double w = end - start;
    if (!std::isfinite(w))
        return 0.0;
    // Beyond a few thousand turns whole turns cannot be counted off one by one (2π is below
    // the spacing of such doubles): the exact remainder stands in for them.
    if (std::fabs(w) > 4096.0 * kTwoPi) {
        // fmod keeps the sign of w, so a negative remainder needs one turn added to become a
        // sweep.
        w = std::fmod(w, kTwoPi);
        if (w < 0.0)
            w += kTwoPi;
        return w;
    }
    // The ceil picks the fewest turns that lift w to zero or above. From 3π/2 to π/2 the
    // difference is -π, one turn is added and the sweep is π.
    if (w < 0.0)
        w += std::ceil(-w / kTwoPi) * kTwoPi;
    // The 1e-10 slack keeps a full turn with a little rounding from shrinking to almost nothing.
    // The division leaves at most about one turn too many and the loop removes it: 5π drops to 3π
    // here and to π in the loop, while 4π ends as 2π.
    if (w > kTwoPi + 1e-10) {
        w -= std::floor((w - kTwoPi - 1e-10) / kTwoPi) * kTwoPi;
        for (int turns = 0; w > kTwoPi + 1e-10 && turns < 4; ++turns)
            w -= kTwoPi;
    }
    return w;
}

// A parameter brought into [0, 2π); a non-finite value becomes 0.
double toFirstTurn(double t)
{
    if (!std::isfinite(t))
        return 0.0;
    // The floor also handles negative values, so -π/2 becomes 3π/2. Rounding can still land on 2π
    // itself, which the next line folds to 0.
    double r = t - std::floor(t / kTwoPi) * kTwoPi;
    return (r >= kTwoPi || r < 0.0) ? 0.0 : r;
}

// Unit copy and length of v (0 and v unchanged when too short).
void splitLength(const KtGeVector3d &v, KtGeVector3d &unit, double &len)
{
    // The product of unit and len reproduces v except when v is too short, where it becomes zero.
    // A NaN length fails both comparisons and stays NaN in len, so damaged input remains visible
    // instead of turning into a zero radius.
    len = v.length();
    unit = len > kTiny ? v * (1.0 / len) : v;
    if (len <= kTiny)
        len = 0.0;
}

KtGe::ErrorCondition condition(int value)
{
    return static_cast<KtGe::ErrorCondition>(value);
}

} // namespace

// Returns the widest angle one chord may span on a circle when its height over the chord may be at
// most relChordHeight times the radius. Both getArcSegs and the tolerance-driven
// appendSamplePoints divide a sweep by it, so the result must stay above zero.
double maxArcStepAngle(double relChordHeight)
{
    // A NaN height (from a NaN tolerance or radius) takes the default step as well.
    if (!(relChordHeight > 0.0))
        return kPi / 16.0;
    // The formula below shrinks towards zero with the height. This floor keeps a full turn at no
    // more than about 1000 steps.
    if (relChordHeight < 5e-6)
        return kTwoPi / 1000.0;
    // Above 2 the argument of acos below would fall under -1 and give NaN, so this case has to be
    // taken first.
    if (relChordHeight >= 2.0)
        return kPi / 2.0;
    // A chord spanning the angle θ stands off its circle by r(1 - cos(θ/2)), and this is that
    // relation solved for θ. A relative height of 0.01 gives about 0.283 rad; one of 0.1 would
    // give about 0.90 and is held to π/4.
    double step = 2.0 * std::acos(1.0 - relChordHeight);
    return step > kPi / 4.0 ? kPi / 4.0 : step;
}

// Counts the equal steps needed for a sweep. A full turn with approxEps 0.01 and radius 1 needs 2π
// / 0.283 = 22.2, so 23 segments. The sign of the sweep does not matter.
unsigned int getArcSegs(double sweep, double approxEps, double radius)
{
    if (radius == 0.0 || !std::isfinite(sweep))
        return 0;
    double n = std::ceil(std::fabs(sweep) / maxArcStepAngle(approxEps / radius));
    // Converting a double outside the range of the integer type is undefined in C++, so the count
    // is limited before the cast. The negated comparison sends a NaN to the limit too.
    return !(n <= 4294967295.0) ? 4294967295u : static_cast<unsigned int>(n);
}

// Construction ---------------------------------------------------------------------------------

KtGeEllipArc3dImp::KtGeEllipArc3dImp()
    : m_center(0.0, 0.0, 0.0),
      m_majorAxis(1.0, 0.0, 0.0),
      m_minorAxis(0.0, 1.0, 0.0),
      m_majorRadius(1.0),
      m_minorRadius(1.0),
      m_startAngle(0.0),
      m_includedAngle(kTwoPi)
{
    // A bare arc (one made without a facade) still answers as an elliptical arc.
    setEntityType(*this, KtGe::kEntity3d, KtGe::kEllipArc3d);
}

KtGeEllipArc3dImp::KtGeEllipArc3dImp(const KtGeEllipArc3dImp &source) = default;

// Delegating to the default constructor sets the entity type and gives each field a value before
// set replaces the geometry. The other constructors rely on the same step.
KtGeEllipArc3dImp::KtGeEllipArc3dImp(const KtGePoint3d &center, const KtGeVector3d &majorAxis,
                                     const KtGeVector3d &minorAxis, double majorRadius,
                                     double minorRadius)
    : KtGeEllipArc3dImp()
{
    set(center, majorAxis, minorAxis, majorRadius, minorRadius);
}

KtGeEllipArc3dImp::KtGeEllipArc3dImp(const KtGePoint3d &center, const KtGeVector3d &majorAxis,
                                     const KtGeVector3d &minorAxis, double majorRadius,
                                     double minorRadius, double startAngle, double endAngle)
    : KtGeEllipArc3dImp()
{
    // Construction snaps a sweep below 1e-6 to an empty arc; setAngles keeps it.
    if (std::fabs(endAngle - startAngle) <= 1e-6)
        endAngle = startAngle;
    set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAngle, endAngle);
}

// The error code is dropped here. When the points define no circle, the caller can tell only from
// the arc itself, which then keeps the zero axes, zero radii and empty sweep set below.
KtGeEllipArc3dImp::KtGeEllipArc3dImp(const KtGePoint3d &p1, const KtGePoint3d &p2,
                                     const KtGePoint3d &p3)
    : KtGeEllipArc3dImp()
{
    // The delegated constructor left a unit circle behind. It is cleared first because set returns
    // early on an error without touching the arc.
    m_majorAxis = KtGeVector3d(0.0, 0.0, 0.0);
    m_minorAxis = KtGeVector3d(0.0, 0.0, 0.0);
    m_majorRadius = m_minorRadius = m_startAngle = m_includedAngle = 0.0;
    KtGe::ErrorCondition ignored;
    set(p1, p2, p3, ignored);
}

// The minor axis is normal × perp, so major × minor points along the given normal and the
// parameter runs counterclockwise about it.
KtGeEllipArc3dImp::KtGeEllipArc3dImp(const KtGePoint3d &center, const KtGeVector3d &normal,
                                     double radius)
    : KtGeEllipArc3dImp()
{
    // A full circle in the plane of the normal; axes derived as the circular-arc facade does.
    KtGeVector3d perp = normal.perpVector();
    set(center, perp.normal(), normal.crossProduct(perp).normal(), radius, radius);
}

KtGeEllipArc3dImp::KtGeEllipArc3dImp(const KtGePoint3d &center, const KtGeVector3d &normal,
                                     const KtGeVector3d &refVec, double radius, double startAngle,
                                     double endAngle)
    : KtGeEllipArc3dImp()
{
    set(center, normal, refVec, radius, startAngle, endAngle);
}

KtGeEllipArc3dImp &KtGeEllipArc3dImp::operator=(const KtGeEllipArc3dImp &source) = default;

KtGeEllipArc3dImp::~KtGeEllipArc3dImp() = default;

// The copy is allocated on the heap and belongs to the caller.
KtGeImpEntity3d *KtGeEllipArc3dImp::copy() const
{
    return new KtGeEllipArc3dImp(*this);
}

bool KtGeEllipArc3dImp::isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const
{
    // Equal type tags are checked before the cast, so an entity reporting another type is unequal
    // even if it shares this class.
    if (other.type() != type())
        return false;
    const auto *arc = dynamic_cast<const KtGeEllipArc3dImp *>(&other);
    if (!arc)
        return false;
    // This compares the stored data, not the shape. Two arcs covering the same points with start
    // angles a turn apart, or with other axes on the same circle, are unequal. Radii are held to
    // the vector tolerance and angles to the point tolerance.
    return m_center.isEqualTo(arc->m_center, tol) && m_majorAxis.isEqualTo(arc->m_majorAxis, tol)
           && std::fabs(m_majorRadius - arc->m_majorRadius) <= tol.vectorTol()
           && m_minorAxis.isEqualTo(arc->m_minorAxis, tol)
           && std::fabs(m_minorRadius - arc->m_minorRadius) <= tol.vectorTol()
           && std::fabs(m_startAngle - arc->m_startAngle) <= tol.pointTol()
           && std::fabs(m_includedAngle - arc->m_includedAngle) <= tol.pointTol();
}

// The axes are transformed as full semi-axis vectors, so scaling ends up in the radii when
// splitLength takes them apart again. A shear can leave the axes oblique; orthogonolizeAxes is the
// method that makes them perpendicular.
KtGeImpEntity3d &KtGeEllipArc3dImp::transformBy(const KtGeMatrix3d &xform)
{
    m_center.transformBy(xform);
    KtGeVector3d a = xform * (m_majorAxis * m_majorRadius);
    KtGeVector3d b = xform * (m_minorAxis * m_minorRadius);
    // With a and b replaced by b and -a, the parameter t - π/2 names the point that t named
    // before, since cos(t - π/2) = sin t and -sin(t - π/2) = cos t. The sweep stays as it is and b
    // × -a equals a × b, so the normal is kept too.
    if (a.length() < b.length()) {
        // The longer semi-axis stays the major one; the curve is unchanged by the quarter shift.
        KtGeVector3d oldA = a;
        a = b;
        b = -oldA;
        m_startAngle -= kPi / 2.0;
        if (m_startAngle < 0.0)
            m_startAngle += kTwoPi;
    }
    splitLength(a, m_majorAxis, m_majorRadius);
    splitLength(b, m_minorAxis, m_minorRadius);
    return *this;
}

// The ends are tried before the parameter test because rounding can place the parameter of an end
// point just outside the sweep.
bool KtGeEllipArc3dImp::isOn(const KtGePoint3d &point, const KtGeTol &tol) const
{
    // Positions far from the origin carry the rounding of their coordinates.
    const KtGeTol wide = KtGeScaledTol::scaledNear(point, m_center, tol);
    if (point.isEqualTo(startPoint(), wide) || point.isEqualTo(endPoint(), wide))
        return true;
    double t = paramOf(point, KtGeContext::gTol);
    // paramOf answers for points in the gap of the arc as well, with a parameter outside the
    // range, so the range has to be tested here.
    if (t < m_startAngle || t > endAng())
        return false;
    // paramOf looks only at the direction from the centre. Comparing with the evaluated point is
    // what rejects points off the curve or off its plane.
    return evalPoint(t).isEqualTo(point, wide);
}

void KtGeEllipArc3dImp::getInterval(KtGeInterval &range) const
{
    range.set(m_startAngle, endAng());
}

void KtGeEllipArc3dImp::getInterval(KtGeInterval &range, KtGePoint3d &startPt,
                                    KtGePoint3d &endPt) const
{
    getInterval(range);
    startPt = startPoint();
    endPt = endPoint();
}

// With the major axis negated, the point formerly at t is found at π - t, because cos(π - t) =
// -cos t and sin(π - t) = sin t. The range s to e therefore becomes π - e to π - s: 0 to π/2 turns
// into π/2 to π. The normal flips along with the axis.
KtGeCurve3dImp &KtGeEllipArc3dImp::reverseParam()
{
    double s = m_startAngle;
    double e = endAng();
    m_majorAxis = -m_majorAxis;
    setAngles(kPi - e, kPi - s);
    return *this;
}

KtGeCurve3dImp &KtGeEllipArc3dImp::setInterval()
{
    m_startAngle = 0.0;
    m_includedAngle = kTwoPi;
    return *this;
}

// An unbounded range is refused and the arc stays unchanged. For a bounded one the lower bound is
// stored as given, and setAngles lifts an upper bound below it by whole turns.
bool KtGeEllipArc3dImp::setInterval(const KtGeInterval &range)
{
    if (!range.isBounded())
        return false;
    double lower = 0.0;
    double upper = 0.0;
    range.getBounds(lower, upper);
    setAngles(lower, upper);
    return true;
}

// Returns the parameter t of evalPoint, which on a true ellipse is not the geometric angle. With
// semi-axes 2 and 1 along X and Y, the point (2, 1) has frame coordinates (1, 1) and so parameter
// π/4, though it is seen at about 0.46 rad.
double KtGeEllipArc3dImp::paramOf(const KtGePoint3d &point, const KtGeTol &tol) const
{
    // Coordinates in the (possibly oblique) frame of the two semi-axes, seen along the normal.
    KtGeVector3d A = m_majorAxis * m_majorRadius;
    KtGeVector3d B = m_minorAxis * m_minorRadius;
    KtGeVector3d d = point - m_center;
    // The dot products give two equations for x and y in d = x·A + y·B, solved by Cramer's rule. A
    // part of d along the normal is perpendicular to both axes and drops out, which projects the
    // point onto the plane.
    double aa = A.dotProduct(A);
    double ab = A.dotProduct(B);
    double bb = B.dotProduct(B);
    double det = aa * bb - ab * ab;
    // The determinant vanishes when a radius is zero or the axes are parallel. No parameter can
    // then be told apart, so the start stands in. The negated test catches NaN as well.
    if (!(std::fabs(det) > kTiny))
        return m_startAngle;
    double da = d.dotProduct(A);
    double db = d.dotProduct(B);
    double x = (da * bb - db * ab) / det;
    double y = (db * aa - da * ab) / det;
    // At the centre there is no direction to measure, so the start angle is returned.
    if (KtGeVector3d(x, y, 0.0).isZeroLength(KtGeContext::gTol))
        return m_startAngle;
    double theta = polarAngle(x, y);
    if (!std::isfinite(m_startAngle))
        return theta;
    // Lifts theta by whole turns to the first value not below the start. A start beyond one turn
    // is thus handled without normalising the arc first.
    if (m_startAngle > theta)
        theta += std::ceil((m_startAngle - theta) / kTwoPi) * kTwoPi;
    double e = endAng();
    if (e < theta) {
        // Rounding may put the arc's own end a hair past its end angle (or before its start);
        // a point within tolerance of an end maps to that end, not a turn away.
        const KtGeTol wide = KtGeScaledTol::scaled(KtGeScaledTol::magnitude(point), tol);
        if (point.isEqualTo(evalPoint(e), wide))
            return e;
        if (point.isEqualTo(evalPoint(m_startAngle), wide))
            return m_startAngle;
        // Brings theta down to the last value not above the end. For an arc from -3 to -1, a theta
        // of 2π - 2 becomes -2 and lies inside. For an arc from 0 to π/2, a theta of 3π/2 becomes
        // -π/2, below the start, which callers read as outside.
        theta -= std::ceil((theta - e) / kTwoPi) * kTwoPi;
    }
    return theta;
}

// The missing angle times the larger radius is a distance along the curve, so it can be held
// against the point tolerance. At a tolerance of 1e-10 and a radius of 1000 the sweep must match
// 2π to 1e-13. Changing a radius can therefore change the answer.
bool KtGeEllipArc3dImp::isClosed(const KtGeTol &tol) const
{
    return std::fabs(m_includedAngle - kTwoPi) * std::max(m_majorRadius, m_minorRadius)
           <= tol.pointTol();
}

bool KtGeEllipArc3dImp::isPlanar(KtGePlaneImp &plane, const KtGeTol &) const
{
    getPlane(plane);
    return true;
}

bool KtGeEllipArc3dImp::isLinear(KtGeLinearEnt3dImp &, const KtGeTol &) const
{
    return false;
}

// The period is written even when the arc is open; only the return value says whether it applies.
bool KtGeEllipArc3dImp::isPeriodic(double &period) const
{
    period = kTwoPi;
    return isClosed(KtGeContext::gTol);
}

bool KtGeEllipArc3dImp::isDegenerate(KtGe::EntityId &degenerateType, const KtGeTol &tol) const
{
    return KtGeCurve3dImp::isDegenerate(degenerateType, tol);
}

// On true, degenerateEntity is a new object that the caller owns: a point or a segment. On false
// it is null.
bool KtGeEllipArc3dImp::isDegenerate(KtGeImpEntity3d *&degenerateEntity, const KtGeTol &tol) const
{
    degenerateEntity = nullptr;
    KtGeVector3d A = m_majorAxis * m_majorRadius;
    KtGeVector3d B = m_minorAxis * m_minorRadius;
    bool zeroA = A.isZeroLength(tol);
    bool zeroB = B.isZeroLength(tol);
    // Two zero semi-axes or an empty sweep leave a single point, so this has to be settled before
    // the segment case below.
    if ((zeroA && zeroB) || m_includedAngle <= tol.pointTol()) {
        degenerateEntity = new KtGePointOnCurve3dImp(*this, m_startAngle);
        return true;
    }
    if (!zeroA && !zeroB)
        return false;

    // The arc has collapsed onto the remaining semi-axis: report the stretch of it that the arc
    // covers. The ends are scaled by the remaining radius so the segment holds the arc's points.
    KtGeVector3d axis = zeroA ? m_minorAxis : m_majorAxis;
    double radius = zeroA ? m_minorRadius : m_majorRadius;
    double lo = 0.0;
    double hi = 0.0;
    // A full turn reaches both tips of the remaining axis, whatever the start angle.
    if (isClosed(tol)) {
        lo = -radius;
        hi = radius;
    } else {
        double s = m_startAngle;
        double e = endAng();
        // The tests for extremes below look at two turns counted from zero, so they need the
        // angles in normal form first.
        AUXI_GE_FUN::NormAng(&s, &e);
        auto along = [&](double t) { return radius * (zeroA ? std::sin(t) : std::cos(t)); };
        lo = std::min(along(s), along(e));
        hi = std::max(along(s), along(e));
        // Extremes strictly inside the range replace an end.
        const double maxAt = zeroA ? kPi / 2.0 : kTwoPi;
        const double minAt = zeroA ? 3.0 * kPi / 2.0 : kPi;
        // Runs exactly twice, for the first and the second turn, because a range that starts in
        // the first may end in the second. For a cosine from 3π/2 to 5π/2 both ends are at 0, but
        // the maximum at 2π lies inside, so the stretch is 0 to radius.
        for (double turn = 0.0; turn <= kTwoPi; turn += kTwoPi) {
            if (maxAt + turn > s && maxAt + turn < e)
                hi = radius;
            if (minAt + turn > s && minAt + turn < e)
                lo = -radius;
        }
    }
    KtGePoint3d first = m_center + axis * lo;
    KtGePoint3d second = m_center + axis * hi;
    degenerateEntity = new KtGeLinearEnt3dImp(first, second - first, true, true);
    return true;
}

bool KtGeEllipArc3dImp::hasStartPoint(KtGePoint3d &startPt) const
{
    startPt = startPoint();
    return true;
}

bool KtGeEllipArc3dImp::hasEndPoint(KtGePoint3d &endPt) const
{
    endPt = endPoint();
    return true;
}

// The parameter is not limited to the sweep; values outside it give points on the rest of the
// ellipse. The formula needs no perpendicular axes.
KtGePoint3d KtGeEllipArc3dImp::evalPoint(double param) const
{
    return m_center + m_majorAxis * (m_majorRadius * std::cos(param))
           + m_minorAxis * (m_minorRadius * std::sin(param));
}

// Entry k - 1 of the array holds the k-th derivative. A negative count is treated as none and
// leaves the array empty.
KtGePoint3d KtGeEllipArc3dImp::evalPoint(double param, int numDeriv,
                                         KtArray<KtGeVector3d> &derivArray) const
{
    if (numDeriv < 0)
        numDeriv = 0;
    derivArray.setLogicalLength(numDeriv);
    double s = std::sin(param);
    double c = std::cos(param);
    KtGeVector3d A = m_majorAxis * m_majorRadius;
    KtGeVector3d B = m_minorAxis * m_minorRadius;
    for (int k = 1; k <= numDeriv; ++k) {
        // Differentiating sine and cosine repeats after four steps, so k % 4 picks the form for
        // any order. The fourth derivative equals the offset of the point from the centre.
        switch (k % 4) {
        case 1:
            derivArray[k - 1] = -s * A + c * B;
            break;
        case 2:
            derivArray[k - 1] = -c * A - s * B;
            break;
        case 3:
            derivArray[k - 1] = s * A - c * B;
            break;
        default:
            derivArray[k - 1] = c * A + s * B;
            break;
        }
    }
    return m_center + c * A + s * B;
}

// Appended operations ---------------------------------------------------------------------------

bool KtGeEllipArc3dImp::projIntersectWith(const KtGeLinearEnt3dImp &line,
                                          const KtGeVector3d &projDir, int &numInt,
                                          KtGePoint3d &pntOnEllipse1, KtGePoint3d &pntOnEllipse2,
                                          KtGePoint3d &pntOnLine1, KtGePoint3d &pntOnLine2,
                                          const KtGeTol &tol) const
{
    // The outputs are cleared before any return, so a false result does not leave old points
    // behind.
    numInt = 0;
    pntOnEllipse1 = pntOnEllipse2 = pntOnLine1 = pntOnLine2 = KtGePoint3d();
    if (m_includedAngle <= 1e-10 || m_majorAxis.isZeroLength(tol) || m_minorAxis.isZeroLength(tol)
        || m_majorRadius <= tol.pointTol() || m_minorRadius <= tol.pointTol()
        || projDir.isZeroLength(tol))
        return false;
    const KtGeVector3d n = normal();
    const double dn = projDir.dotProduct(n);
    // Seen edge-on the arc is a segment; there is no single point of the arc to pair with.
    if (std::fabs(dn) <= tol.vectorTol() * projDir.length())
        return false;

    // Slide the line along the view onto the arc's plane. The slide is affine, so a parameter
    // found on the slid line names the line's own point that the viewer sees there.
    const KtGePoint3d base = line.pointOnLine();
    const KtGeVector3d vel = line.velocity();
    // Removes the height of the base over the plane by moving along the view. With normal (0,0,1),
    // view (1,0,1), centre at the origin and base (5,0,2), dn is 1, the height is 2 and the flat
    // base is (3,0,0).
    const KtGePoint3d flatBase = base - projDir * ((base - m_center).dotProduct(n) / dn);
    const KtGeVector3d flatVel = vel - projDir * (vel.dotProduct(n) / dn);

    double params[2] = {0.0, 0.0};
    int count = 0;
    if (flatVel.isZeroLength(tol)) {
        // The line runs along the view: the viewer sees it as one point, its base point.
        count = 1;
    } else {
        // The second axis is built from the normal instead of the stored minor axis, giving a
        // perpendicular frame for px, py, dx and dy. The ellipse equation used below holds when
        // the stored axes are perpendicular.
        const KtGeVector3d yAxis = n.crossProduct(m_majorAxis).normal();
        const KtGeVector3d rel = flatBase - m_center;
        const double a2 = m_majorRadius * m_majorRadius;
        const double b2 = m_minorRadius * m_minorRadius;
        const double px = rel.dotProduct(m_majorAxis);
        const double py = rel.dotProduct(yAxis);
        const double dx = flatVel.dotProduct(m_majorAxis);
        const double dy = flatVel.dotProduct(yAxis);
        double roots[2] = {0.0, 0.0};
        // Putting the slid line into x²/a² + y²/b² = 1 gives a quadratic in the line parameter.
        // For a circle of radius 5 and a line from (-10, 3) along (1, 0) it reduces to t² - 20t +
        // 84 = 0, with roots 6 and 14 and the points (-4, 3) and (4, 3).
        const int kind =
                Quadratic(roots, dx * dx / a2 + dy * dy / b2, 2.0 * (px * dx / a2 + py * dy / b2),
                          px * px / a2 + py * py / b2 - 1.0);
        if (kind == 0) {
            // Missing the ellipse by less than the tolerance counts as touching it.
            const KtGePoint3d p = flatBase + flatVel * roots[0];
            if (evalPoint(paramOf(p, tol)).distanceTo(p) <= tol.pointTol())
                params[count++] = roots[0];
        } else if (kind > 0) {
            params[count++] = roots[0];
            if (kind == 2)
                params[count++] = roots[1];
        }
    }

    KtGePoint3d *arcOut[2] = {&pntOnEllipse1, &pntOnEllipse2};
    KtGePoint3d *lineOut[2] = {&pntOnLine1, &pntOnLine2};
    for (int i = 0; i < count; ++i) {
        const KtGePoint3d onArc = flatBase + flatVel * params[i];
        const KtGePoint3d onLine = base + vel * params[i];
        // The roots were found for the whole ellipse and the endless line. This test trims them to
        // the sweep and to the bounds of the line. Since numInt is also the output index, a lone
        // second hit still lands in the first pair.
        if (!isOn(onArc, tol) || !line.isWithinBounds(onLine, tol))
            continue;
        *arcOut[numInt] = onArc;
        *lineOut[numInt] = onLine;
        ++numInt;
    }
    return numInt > 0;
}

void KtGeEllipArc3dImp::getPlane(KtGePlaneImp &plane) const
{
    plane.set(m_center, normal());
}

// Judges only the shape, not the sweep. The measuring and closest-point methods use it to choose
// between closed formulas and the numeric route for ellipses.
bool KtGeEllipArc3dImp::isCircular(const KtGeTol &tol) const
{
    return std::fabs(m_majorAxis.dotProduct(m_minorAxis)) <= tol.vectorTol()
           && std::fabs(m_majorRadius - m_minorRadius) <= tol.pointTol();
}

bool KtGeEllipArc3dImp::isInside(const KtGePoint3d &point, const KtGeTol &tol) const
{
    double dist = point.distanceTo(m_center);
    if (dist <= tol.pointTol())
        return true;
    // Points off the plane by more than the tolerance count as outside, however close to the
    // centre they project.
    if (std::fabs((point - m_center).dotProduct(normal())) > tol.pointTol())
        return false;
    // The curve point for the point's parameter lies on the same ray from the centre, because
    // paramOf measures in the frame of the semi-axes. The two distances can thus be compared
    // directly. The sweep is not consulted, so the test is against the full ellipse.
    return evalPoint(paramOf(point)).distanceTo(m_center) + tol.pointTol() > dist;
}

KtGePoint3d KtGeEllipArc3dImp::center() const
{
    return m_center;
}

double KtGeEllipArc3dImp::minorRadius() const
{
    return m_minorRadius;
}

double KtGeEllipArc3dImp::majorRadius() const
{
    return m_majorRadius;
}

KtGeVector3d KtGeEllipArc3dImp::minorAxis() const
{
    return m_minorAxis;
}

KtGeVector3d KtGeEllipArc3dImp::majorAxis() const
{
    return m_majorAxis;
}

// Worked out from the axes on each call, so it follows any change to them. It is unit length even
// for oblique axes, and when they span no plane a vector perpendicular to the major axis stands
// in.
KtGeVector3d KtGeEllipArc3dImp::normal() const
{
    KtGeVector3d n = m_majorAxis.crossProduct(m_minorAxis);
    double len = n.length();
    return len > kTiny ? n * (1.0 / len) : m_majorAxis.perpVector();
}

double KtGeEllipArc3dImp::startAng() const
{
    return m_startAngle;
}

// The end is not stored, so moving m_startAngle alone moves the end with it. The value is not
// reduced either: a start of 3π/2 with a sweep of π ends at 5π/2.
double KtGeEllipArc3dImp::endAng() const
{
    return m_startAngle + m_includedAngle;
}

KtGePoint3d KtGeEllipArc3dImp::startPoint() const
{
    return evalPoint(m_startAngle);
}

KtGePoint3d KtGeEllipArc3dImp::endPoint() const
{
    return evalPoint(endAng());
}

KtGeEllipArc3dImp &KtGeEllipArc3dImp::setCenter(const KtGePoint3d &center)
{
    m_center = center;
    return *this;
}

// The radius is stored as given, with no comparison against the other one. transformBy and
// orthogonolizeAxes are the methods that put the longer semi-axis first.
KtGeEllipArc3dImp &KtGeEllipArc3dImp::setMinorRadius(double radius)
{
    m_minorRadius = radius;
    return *this;
}

KtGeEllipArc3dImp &KtGeEllipArc3dImp::setMajorRadius(double radius)
{
    m_majorRadius = radius;
    return *this;
}

// Only the directions are kept; lengths live in the radii. Callers in this class may therefore
// pass axes already scaled by a radius.
KtGeEllipArc3dImp &KtGeEllipArc3dImp::setAxes(const KtGeVector3d &majorAxis,
                                              const KtGeVector3d &minorAxis)
{
    m_majorAxis = majorAxis.normal(KtGeContext::gTol);
    m_minorAxis = minorAxis.normal(KtGeContext::gTol);
    return *this;
}

// The start is stored exactly as given and only the sweep is normalised, so -π/2 to π/2 keeps its
// negative start and gets a sweep of π.
KtGeEllipArc3dImp &KtGeEllipArc3dImp::setAngles(double startAngle, double endAngle)
{
    m_startAngle = startAngle;
    m_includedAngle = includedAngle(startAngle, endAngle);
    return *this;
}

KtGeEllipArc3dImp &KtGeEllipArc3dImp::set(const KtGePoint3d &center, const KtGeVector3d &majorAxis,
                                          const KtGeVector3d &minorAxis, double majorRadius,
                                          double minorRadius)
{
    m_center = center;
    setAxes(majorAxis, minorAxis);
    m_majorRadius = majorRadius;
    m_minorRadius = minorRadius;
    m_startAngle = 0.0;
    m_includedAngle = kTwoPi;
    return *this;
}

KtGeEllipArc3dImp &KtGeEllipArc3dImp::set(const KtGePoint3d &center, const KtGeVector3d &majorAxis,
                                          const KtGeVector3d &minorAxis, double majorRadius,
                                          double minorRadius, double startAngle, double endAngle)
{
    m_center = center;
    setAxes(majorAxis, minorAxis);
    m_majorRadius = majorRadius;
    m_minorRadius = minorRadius;
    return setAngles(startAngle, endAngle);
}

bool KtGeEllipArc3dImp::isLinear(KtGeLine3dImp &, const KtGeTol &) const
{
    return false;
}

// Setters that are not virtual ------------------------------------------------------------------

KtGeEllipArc3dImp &KtGeEllipArc3dImp::set(const KtGePoint3d &center, const KtGeVector3d &,
                                          double radius)
{
    m_center = center;
    m_majorRadius = m_minorRadius = radius;
    return *this;
}

// Angles count from refVec towards normal × refVec, which is counterclockwise about the normal.
// refVec has to be perpendicular to the normal for the circle to lie in that plane.
KtGeEllipArc3dImp &KtGeEllipArc3dImp::set(const KtGePoint3d &center, const KtGeVector3d &normal,
                                          const KtGeVector3d &refVec, double radius,
                                          double startAngle, double endAngle)
{
    m_center = center;
    m_majorAxis = refVec.normal(KtGeContext::gTol);
    m_minorAxis = normal.crossProduct(refVec).normal(KtGeContext::gTol);
    m_majorRadius = m_minorRadius = radius;
    return setAngles(startAngle, endAngle);
}

// Builds the arc from p1 through p2 to p3, with parameter 0 at p1. On an error the arc is left as
// it was.
KtGeEllipArc3dImp &KtGeEllipArc3dImp::set(const KtGePoint3d &p1, const KtGePoint3d &p2,
                                          const KtGePoint3d &p3, KtGe::ErrorCondition &error)
{
    const KtGeTol &gTol = KtGeContext::gTol;
    error = KtGe::kOk;
    // The three tests run one after another and a later match replaces an earlier one, so three
    // coinciding points report kEqualArg1Arg3.
    if (p1.isEqualTo(p2, gTol))
        error = KtGe::kEqualArg1Arg2;
    if (p2.isEqualTo(p3, gTol))
        error = KtGe::kEqualArg2Arg3;
    if (p3.isEqualTo(p1, gTol))
        error = KtGe::kEqualArg1Arg3;
    if (error != KtGe::kOk)
        return *this;

    // Points with a non-finite coordinate, or so far apart that their differences overflow,
    // have no circle through them; the plane solution below would recurse on them for ever.
    const double reach = (p2 - p1).length() + (p3 - p2).length();
    if (!std::isfinite(reach) || !std::isfinite(p1.x + p1.y + p1.z)) {
        error = KtGe::kLinearlyDependentArg1Arg2Arg3;
        return *this;
    }
    // The chords are made unit first, so the length of n is the sine of the turn at p2. The
    // collinearity test below then does not depend on the size of the arc.
    KtGeVector3d n = (p2 - p1).normal(gTol).crossProduct((p3 - p2).normal(gTol));
    if (!(n.length() > gTol.vectorTol()) || !std::isfinite(n.length())) {
        error = KtGe::kLinearlyDependentArg1Arg2Arg3;
        return *this;
    }
    n = n.normal(gTol);

    if (std::fabs(n.x) <= 1e-10 && std::fabs(n.y) <= 1e-10) {
        // Parallel to XY: the centre is where the perpendicular bisectors of p1p2 and p2p3 meet.
        double d1x = p2.x - p1.x, d1y = p2.y - p1.y;
        double d2x = p3.x - p2.x, d2y = p3.y - p2.y;
        double m1x = (p1.x + p2.x) / 2.0, m1y = (p1.y + p2.y) / 2.0;
        double m2x = (p2.x + p3.x) / 2.0, m2y = (p2.y + p3.y) / 2.0;
        // m1 + s·(−d1y, d1x) = m2 + r·(−d2y, d2x)
        double det = (-d1y) * d2x - d1x * (-d2y);
        if (std::fabs(det) <= kTiny) {
            error = KtGe::kLinearlyDependentArg1Arg2Arg3;
            return *this;
        }
        double rx = m2x - m1x, ry = m2y - m1y;
        // For (1,0), (0,1), (-1,0) the midpoints are (0.5,0.5) and (-0.5,0.5), det is 2 and s is
        // 0.5. Stepping 0.5 times (-1,-1) from the first midpoint gives the centre (0,0).
        double s = (rx * d2x - ry * (-d2y)) / det;
        KtGePoint3d c(m1x - s * d1y, m1y + s * d1x, p2.z);
        // The sign of the cross product of the chords tells which way the arc turns on its way
        // through p2.
        bool ccw = d1x * d2y - d1y * d2x > 0.0;
        KtGeVector3d r1(p1.x - c.x, p1.y - c.y, 0.0);
        KtGeVector3d r3(p3.x - c.x, p3.y - c.y, 0.0);
        double angle = std::atan2(r1.x * r3.y - r1.y * r3.x, r1.x * r3.x + r1.y * r3.y);
        // atan2 returns the shorter turn from p1 to p3, which may miss p2. If its sign disagrees
        // with the turning sense, the long way round is right: -π/2 on a counterclockwise arc
        // becomes 3π/2.
        if (ccw && angle <= 0.0)
            angle += kTwoPi;
        if (!ccw && angle >= 0.0)
            angle -= kTwoPi;
        double radius = r1.length();
        KtGeVector3d major = r1.normal(gTol);
        KtGeVector3d minor(-major.y, major.x, 0.0);
        // Flipping the minor axis lets the parameter rise from 0 at p1 for a clockwise arc too, so
        // the sweep can be passed as a positive angle. The normal then faces -Z.
        if (!ccw)
            minor = -minor;
        return set(c, major * radius, minor * radius, radius, radius, 0.0, std::fabs(angle));
    }

    // A tilted plane: solve in the plane's own XY frame, then take the result back. A local
    // working arc keeps this free of shared state.
    KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(n);
    KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(n);
    KtGePoint3d q1 = p1, q2 = p2, q3 = p3;
    q1.transformBy(toPlane);
    q2.transformBy(toPlane);
    q3.transformBy(toPlane);
    // The transform leaves small differences in z. Making them equal keeps the flat problem truly
    // flat.
    q2.z = q3.z = q1.z;
    // The flat points must take the branch parallel to XY above: a second tilt would be
    // rounding gone wrong, and following it could recurse without end.
    const KtGeVector3d flatN = (q2 - q1).normal(gTol).crossProduct((q3 - q2).normal(gTol));
    // The limit is relative to the length of flatN because the cross product is not unit. The
    // negated comparisons also stop a NaN here.
    if (!(std::fabs(flatN.x) <= 1e-10 * flatN.length())
        || !(std::fabs(flatN.y) <= 1e-10 * flatN.length())) {
        error = KtGe::kLinearlyDependentArg1Arg2Arg3;
        return *this;
    }
    KtGeEllipArc3dImp flat;
    KtGe::ErrorCondition flatError = KtGe::kOk;
    flat.set(q1, q2, q3, flatError);
    if (flatError != KtGe::kOk) {
        error = flatError;
        return *this;
    }
    KtGePoint3d c = flat.center();
    c.z = q1.z;
    c.transformBy(toWorld);
    KtGeVector3d ref = flat.majorAxis();
    KtGeVector3d major = toWorld * KtGeVector3d(ref.x, ref.y, 0.0);
    // n is the cross product of the chords in order, so about n the points run counterclockwise
    // and n × major is the direction in which the parameter must grow.
    KtGeVector3d minor = n.crossProduct(major);
    double radius = flat.majorRadius();
    return set(c, major * radius, minor * radius, radius, radius, flat.startAng(), flat.endAng());
}

// Builds a circular arc in the plane z = 0 from two end points and a bulge, the tangent of a
// quarter of the sweep, or from the arc's height over the chord. Bad input throws a wide string
// literal, so a handler has to catch const wchar_t *.
KtGeEllipArc3dImp &KtGeEllipArc3dImp::set(const KtGePoint3d &startPt, const KtGePoint3d &endPt,
                                          double value, bool valueIsHeight)
{
    const KtGeTol &gTol = KtGeContext::gTol;
    KtGePoint3d s(startPt.x, startPt.y, 0.0);
    KtGePoint3d e(endPt.x, endPt.y, 0.0);
    if (s.isEqualTo(e, gTol))
        throw L"eInvalidInput";
    KtGeVector3d h = (s - e) * 0.5;
    // h is half the chord, and height over half chord is the bulge. The division needs the check
    // for equal points above.
    double bulge = valueIsHeight ? value / h.length() : value;
    // A bulge of nearly zero is a straight line, whose centre would lie infinitely far away.
    if (!(std::fabs(bulge) > gTol.vectorTol()))
        throw L"eInvalidInput";
    // w runs from the centre to the start point, made of half the chord plus k times its
    // perpendicular. From (1,0) to (-1,0) a bulge of 1 gives k = 0, centre (0,0) and a sweep of π;
    // a bulge of 0.4142 gives k = 1, centre (0,-1), radius √2 and a sweep of π/2.
    double k = (1.0 / bulge - bulge) / 2.0;
    KtGeVector3d w = h + KtGeVector3d(-h.y, h.x, 0.0) * k;
    KtGePoint3d c = s - w;
    double radius = s.distanceTo(c);
    KtGeVector3d major = w.normal(gTol);
    KtGeVector3d minor = KtGeVector3d(-w.y, w.x, 0.0).normal(gTol);
    // A negative bulge runs clockwise. k has already changed sign and put the centre on the other
    // side, and the flipped minor axis makes the parameter grow in that sense.
    if (bulge < 0.0)
        minor = -minor;
    return set(c, major * radius, minor * radius, radius, radius, 0.0,
               4.0 * std::atan(std::fabs(bulge)));
}

KtGeEllipArc3dImp &KtGeEllipArc3dImp::set(const KtGeCurve3dImp &, const KtGeCurve3dImp &,
                                          const KtGeCurve3dImp &, double &, double &, double &,
                                          bool &)
{
    return *this;
}

void KtGeEllipArc3dImp::orthogonolizeAxes(const KtGeTol &tol)
{
    KtGe::ErrorCondition ignored;
    orthogonolizeAxes(tol, ignored);
}

// Replaces oblique semi-axes by the perpendicular pair that describes the same ellipse, then finds
// the angles again from the old end points so that the arc covers the same stretch.
void KtGeEllipArc3dImp::orthogonolizeAxes(const KtGeTol &tol, KtGe::ErrorCondition &error)
{
    const double t = tol.pointTol();
    KtGeVector3d A = m_majorAxis * m_majorRadius;
    KtGeVector3d B = m_minorAxis * m_minorRadius;
    // The end points are taken before the axes change, because they are the only link between the
    // old parameters and the new ones.
    const KtGePoint3d sp = startPoint();
    const KtGePoint3d ep = endPoint();
    auto degenerate = [t](const KtGeVector3d &a, const KtGeVector3d &b) {
        return a.crossProduct(b).lengthSqrd() <= a.lengthSqrd() * b.lengthSqrd() * t * t
               || a.lengthSqrd() <= t * t || b.lengthSqrd() <= t * t;
    };
    if (degenerate(A, B))
        return;
    double ab = A.dotProduct(B);
    if (std::fabs(ab) <= t) {
        error = KtGe::kOk;
        return;
    }
    KtGeVector3d A2;
    KtGeVector3d B2;
    double D = A.lengthSqrd() - B.lengthSqrd();
    if (std::fabs(D) > t) {
        // T is tan 2φ for the turn φ at which the combined vectors become perpendicular, and
        // cosPhi follows from the half-angle formula. The signs are not known yet, so the four
        // combinations are tried and the longest and shortest kept. For A = (2,0) and B = (1,1)
        // these measure about 2.288 and 0.874, whose product is 2, the same as |A × B|.
        double T = 2.0 * ab / D;
        double c = 1.0 / (2.0 * std::sqrt(T * T + 1.0));
        double cosPhi = std::sqrt(0.5 + c);
        double sinPhi = std::sqrt(std::max(0.0, 1.0 - cosPhi * cosPhi));
        const KtGeVector3d candidates[4] = {sinPhi * A + cosPhi * B, -sinPhi * A + cosPhi * B,
                                            cosPhi * A + sinPhi * B, -cosPhi * A + sinPhi * B};
        A2 = B2 = candidates[0];
        for (int i = 1; i < 4; ++i) {
            if (candidates[i].length() > A2.length())
                A2 = candidates[i];
            if (candidates[i].length() < B2.length())
                B2 = candidates[i];
        }
    } else {
        // Semi-axes of equal length would make the quotient above blow up. Here φ is 45 degrees,
        // and the sum and difference of two equally long vectors are perpendicular.
        A2 = 0.7071067811865476 * (A + B);
        B2 = 0.7071067811865476 * (A - B);
    }
    // When A and B meet at an obtuse angle their difference is the longer one, so the pair may
    // need swapping to keep the major axis first.
    if (A2.length() < B2.length())
        std::swap(A2, B2);
    KtGeVector3d oldN = A.crossProduct(B);
    KtGeVector3d newN = A2.crossProduct(B2);
    KtGeTol both;
    both.setPointTol(t);
    both.setVectorTol(t);
    // The new pair may face the other way. Flipping the minor axis keeps the old normal, without
    // which the arc would run through its complement.
    if (oldN.lengthSqrd() > t && newN.lengthSqrd() > t && oldN.isCodirectionalTo(-newN, both)) {
        B2 = -B2;
        newN = -newN;
    }
    if (degenerate(A2, B2))
        return;
    // Read before the radii are replaced, since isClosed depends on them.
    bool closed = isClosed(KtGeContext::gTol);
    KtGe::ErrorCondition normError = KtGe::kOk;
    newN.normalize(KtGeContext::gTol, normError);
    if (normError != KtGe::kOk)
        return;

    KtGeMatrix3d toLocal;
    // The frame uses the full semi-axis vectors, so in local coordinates the ellipse is the unit
    // circle and the polar angle of a point is its parameter.
    toLocal.setCoordSystem(m_center, A2, B2, newN);
    toLocal.invert();
    KtGePoint3d ls = sp;
    KtGePoint3d le = ep;
    ls.transformBy(toLocal);
    le.transformBy(toLocal);
    double start = polarAngle(ls.x, ls.y);
    double end = polarAngle(le.x, le.y);
    if (end < start)
        end += kTwoPi;
    splitLength(A2, m_majorAxis, m_majorRadius);
    splitLength(B2, m_minorAxis, m_minorRadius);
    m_startAngle = start;
    // The ends of a closed arc coincide, so their difference would come out near zero; the full
    // turn is set outright.
    m_includedAngle = closed ? kTwoPi : end - start;
    error = KtGe::kOk;
}

// Shifts the angles by whole turns without moving a point, so that the end of an open arc falls
// within the first turn and the start may become negative.
void KtGeEllipArc3dImp::normalizeAngles()
{
    double start = toFirstTurn(m_startAngle);
    if (isClosed(KtGeContext::gTol)) {
        // A closed arc starting past 0.01 is moved back one turn, so a start of π becomes the
        // range -π to π.
        if (start > 0.01)
            start -= kTwoPi;
        m_startAngle = start;
        m_includedAngle = kTwoPi;
        return;
    }
    double e = start + m_includedAngle;
    // A start of 3π/2 with a sweep of π ends at 5π/2, which is reduced to π/2. The start then
    // exceeds the end and drops to -π/2, leaving the sweep at π.
    if (e < 0.0 || e >= kTwoPi)
        e = toFirstTurn(e);
    if (start > e)
        start -= kTwoPi;
    m_startAngle = start;
    m_includedAngle = e - start;
}

// Seen from +Z. An arc whose plane stands upright has a zero z component and counts as not
// clockwise.
bool KtGeEllipArc3dImp::isClockWise() const
{
    return m_majorAxis.crossProduct(m_minorAxis).z < 0.0;
}

// Only the direction of the point is judged against the sweep, not its distance from the curve;
// isOn tests that as well. The end points are compared separately because rounding may put their
// parameters just outside.
bool KtGeEllipArc3dImp::isWithinBounds(const KtGePoint3d &point, const KtGeTol &tol) const
{
    double t = paramOf(point, KtGeContext::gTol);
    if (AUXI_GE_FUN::KtGe_isCircularBetween(m_startAngle, endAng(), t, tol.pointTol()))
        return true;
    return point.isEqualTo(startPoint(), tol) || point.isEqualTo(endPoint(), tol);
}

// Measures, sampling, tangents ------------------------------------------------------------------

namespace {

// Speed |P'(t)| of the ellipse with the given semi-axis vectors.
double ellipseSpeed(const KtGeVector3d &a, const KtGeVector3d &b, double t)
{
    return (b * std::cos(t) - a * std::sin(t)).length();
}

// Ten-point Gauss–Legendre rule on [lo, hi].
double gaussSpeedIntegral(const KtGeVector3d &a, const KtGeVector3d &b, double lo, double hi)
{
    // The nodes lie symmetrically about the middle, so five are stored and each pass samples both
    // sides. The weights add up to 1, so a constant speed v gives 2·v·half, which is v·(hi - lo).
    static const double nodes[5] = {0.1488743389816312, 0.4333953941292472, 0.6794095682990244,
                                    0.8650633666889845, 0.9739065285171717};
    static const double weights[5] = {0.2955242247147529, 0.2692667193099963, 0.2190863625159820,
                                      0.1494513491505806, 0.0666713443086881};
    const double mid = (lo + hi) / 2.0;
    const double half = (hi - lo) / 2.0;
    double sum = 0.0;
    for (int i = 0; i < 5; ++i)
        sum += weights[i]
               * (ellipseSpeed(a, b, mid - half * nodes[i])
                  + ellipseSpeed(a, b, mid + half * nodes[i]));
    return sum * half;
}

// The arc length of the ellipse over [lo, hi], halving each piece until its halves agree with
// it to within tol (the speed is analytic, so a few levels suffice except for very flat
// ellipses, whose speed peaks sharply near the ends of the major axis). The budget bounds the
// pieces halved in all, so a degenerate or absurd ellipse still answers at once.
double adaptiveSpeedIntegral(const KtGeVector3d &a, const KtGeVector3d &b, double lo, double hi,
                             double whole, double tol, int depth, int &budget)
{
    // The caller passes in whole, its own estimate for this piece, so only the halves are computed
    // here. Each half gets half the tolerance, which keeps the sum of the errors within tol.
    const double mid = (lo + hi) / 2.0;
    const double left = gaussSpeedIntegral(a, b, lo, mid);
    const double right = gaussSpeedIntegral(a, b, mid, hi);
    // Written as a negated comparison so that a NaN ends the recursion. The budget is shared by
    // reference among all branches, while depth limits a single one.
    if (depth >= 30 || budget <= 0 || !(std::fabs(left + right - whole) > tol))
        return left + right;
    --budget;
    return adaptiveSpeedIntegral(a, b, lo, mid, left, tol / 2.0, depth + 1, budget)
           + adaptiveSpeedIntegral(a, b, mid, hi, right, tol / 2.0, depth + 1, budget);
}

} // namespace

// The result is never signed and the order of the two parameters does not matter, unlike in length
// for circles.
double KtGeEllipArc3dImp::ellipseLength(double fromParam, double toParam, double tol) const
{
    double lo = std::min(fromParam, toParam);
    double hi = std::max(fromParam, toParam);
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(hi > lo))
        return 0.0;
    // Whole turns add whole perimeters.
    const double turns = std::floor((hi - lo) / kTwoPi);
    const KtGeVector3d a = m_majorAxis * m_majorRadius;
    const KtGeVector3d b = m_minorAxis * m_minorRadius;
    const double scale = std::max(a.length(), b.length());
    if (!std::isfinite(scale))
        return scale;
    // The budget covers the whole call, the full perimeter and the remaining pieces together.
    int budget = 4000;
    // The tolerance asked for, but never below what the doubles can hold for such a length.
    const double target = std::max(tol > 0.0 ? tol : 1e-10, 1e-15 * scale * (hi - lo + 1.0));
    double total = 0.0;
    if (turns >= 1.0) {
        // Far out the remainder below is only as good as the doubles there allow.
        total += turns
                 * adaptiveSpeedIntegral(a, b, 0.0, kTwoPi, gaussSpeedIntegral(a, b, 0.0, kTwoPi),
                                         target, 0, budget);
        // After the whole turns are counted, only the last part is integrated. From 0 to 5π two
        // perimeters are added and the stretch from 4π to 5π remains.
        lo += turns * kTwoPi;
    }
    // Pieces of at most an eighth of a turn start the halving.
    const int pieces = std::max(1, static_cast<int>(std::ceil((hi - lo) / (kPi / 4.0))));
    const double step = (hi - lo) / pieces;
    for (int i = 0; i < pieces; ++i) {
        const double p0 = lo + i * step;
        // The last piece ends exactly at hi, so rounding in the steps leaves no gap.
        const double p1 = i + 1 == pieces ? hi : p0 + step;
        total += adaptiveSpeedIntegral(a, b, p0, p1, gaussSpeedIntegral(a, b, p0, p1),
                                       target / pieces, 0, budget);
    }
    return total;
}

// Finds the parameter reached after travelling length from datumParam, forwards or backwards, and
// stops at the arc's end in that direction.
double KtGeEllipArc3dImp::paramAtLength(double datumParam, double length, bool posParamDir,
                                        double tol) const
{
    const double s = m_startAngle;
    const double e = endAng();
    if (!std::isfinite(datumParam) || !std::isfinite(length))
        return posParamDir ? e : s;
    if (length <= 0.0)
        return datumParam;
    if (isCircular(KtGeContext::gTol)) {
        if (!(m_majorRadius > 0.0))
            return posParamDir ? e : s;
        // On a circle the angle is length over radius: from 0 with radius 2, a length of π leads
        // to π/2.
        const double t = posParamDir ? datumParam + length / m_majorRadius
                                     : datumParam - length / m_majorRadius;
        return posParamDir ? std::min(t, e) : std::max(t, s);
    }
    // The length grows monotonically with the parameter: bisection brackets the answer and
    // Newton steps on the speed close it quickly.
    const double limit = posParamDir ? e : s;
    // If the whole stretch up to the limit is no longer than asked for, the limit is the answer.
    // Past this test the target is known to lie between lo and hi.
    if (!(ellipseLength(datumParam, limit, tol) > length))
        return limit;
    double lo = std::min(datumParam, limit);
    double hi = std::max(datumParam, limit);
    double t = posParamDir ? datumParam + (hi - lo) / 2.0 : datumParam - (hi - lo) / 2.0;
    const KtGeVector3d a = m_majorAxis * m_majorRadius;
    const KtGeVector3d b = m_minorAxis * m_minorRadius;
    for (int i = 0; i < 60; ++i) {
        const double f = ellipseLength(datumParam, t, tol) - length;
        // f grows with t going forwards and shrinks with t going backwards.
        const bool beyond = f > 0.0;
        // Forwards, overshooting means t is too large; backwards, it means t is too small.
        // Comparing the two flags covers both cases.
        if (posParamDir == beyond)
            hi = t;
        else
            lo = t;
        const double speed = ellipseSpeed(a, b, t);
        // The speed is the derivative of the length, so f / speed is the Newton step, with its
        // sign turned when travelling backwards. At zero speed lo is put in, which fails the
        // bracket test below and leads to a bisection step.
        double next = speed > 0.0 ? (posParamDir ? t - f / speed : t + f / speed) : lo;
        if (!(next > lo && next < hi))
            next = (lo + hi) / 2.0;
        if (std::fabs(next - t) <= 1e-15 * std::max(1.0, std::fabs(t)) || hi - lo <= 1e-15)
            return next;
        t = next;
    }
    return t;
}

double KtGeEllipArc3dImp::length(double fromParam, double toParam, double tol) const
{
    if (!isCircular(KtGeContext::gTol))
        return ellipseLength(fromParam, toParam, tol);
    // Matching end points can mean nothing or a full turn. The parameters decide: up to π apart
    // counts as 0, more as the whole circumference.
    if (evalPoint(fromParam).isEqualTo(evalPoint(toParam), KtGeContext::gTol))
        return std::fabs(fromParam - toParam) <= kPi ? 0.0 : kTwoPi * m_majorRadius;
    double f = toFirstTurn(fromParam);
    double t = toFirstTurn(toParam);
    // On a circle the length runs forwards from the first parameter to the second, past zero if
    // need be. From 3π/2 to π/2 that is π times the radius.
    return f <= t ? m_majorRadius * (t - f) : m_majorRadius * (kTwoPi - f + t);
}

bool KtGeEllipArc3dImp::area(double startParam, double endParam, double &value,
                             const KtGeTol &) const
{
    double delta = endParam - startParam;
    // More than one turn has no single segment to measure; value is then left untouched.
    if (delta > kTwoPi || delta < -kTwoPi)
        return false;
    // The area between the arc and its chord, as sector minus triangle, scaled from the unit
    // circle by both radii. A full turn gives π·a·b and half a turn π·a·b / 2. A negative delta
    // gives a negative area.
    value = (delta - std::sin(delta)) / 2.0 * m_majorRadius * m_minorRadius;
    return true;
}

KtGePoint3d KtGeEllipArc3dImp::closestOnEllipse(const KtGePoint3d &point) const
{
    const double s = m_startAngle;
    const double e = endAng();
    if (!std::isfinite(s) || !std::isfinite(e))
        return startPoint();
    // Relative to the centre, so that survey coordinates do not eat the digits.
    const KtGeVector3d a = m_majorAxis * m_majorRadius;
    const KtGeVector3d b = m_minorAxis * m_minorRadius;
    const KtGeVector3d d = point - m_center;
    auto offset = [&](double t) { return a * std::cos(t) + b * std::sin(t) - d; };
    auto dist2 = [&](double t) { return offset(t).lengthSqrd(); };
    // The squared distance has at most four stationary points per turn: a fine sampling finds
    // the basin of each minimum, and Newton steps on its derivative settle it.
    constexpr int kSamples = 256;
    const double step = (e - s) / kSamples;
    double samples[kSamples + 1];
    // The last sample is taken at e itself instead of at a summed step, so the end of the arc is
    // tested exactly.
    for (int i = 0; i <= kSamples; ++i)
        samples[i] = dist2(i == kSamples ? e : s + i * step);
    double best = s;
    double bestDist = samples[0];
    for (int i = 0; i <= kSamples; ++i) {
        // A sample no higher than its neighbours marks a basin. The first and last have one
        // neighbour each, so an arc end can be the answer even where the distance is still falling
        // beyond it.
        const bool lowest = (i == 0 || samples[i] <= samples[i - 1])
                            && (i == kSamples || samples[i] <= samples[i + 1]);
        if (!lowest)
            continue;
        const double lo = i == 0 ? s : s + (i - 1) * step;
        const double hi = i == kSamples ? e : s + (i + 1) * step;
        double t = i == kSamples ? e : s + i * step;
        // The raw sample is recorded first, so the result is no worse than the best sample even if
        // the steps below stop early.
        if (samples[i] < bestDist) {
            best = t;
            bestDist = samples[i];
        }
        for (int k = 0; k < 50; ++k) {
            const double c = std::cos(t);
            const double sn = std::sin(t);
            const KtGeVector3d p = a * c + b * sn - d;
            const KtGeVector3d d1 = b * c - a * sn;
            const KtGeVector3d d2 = -(a * c + b * sn);
            // g is half the derivative of the squared distance and dg half the second derivative;
            // the factor cancels in g / dg. g is zero where the offset is perpendicular to the
            // tangent.
            const double g = p.dotProduct(d1);
            const double dg = d1.dotProduct(d1) + p.dotProduct(d2);
            // Where dg is not positive the curve of distances bends downwards and a Newton step
            // would head for a maximum.
            if (!(dg > 0.0))
                break;
            // Clamping to the neighbouring samples keeps the search in its own basin and within
            // the sweep.
            const double nt = std::min(hi, std::max(lo, t - g / dg));
            const bool settled = std::fabs(nt - t) <= 1e-16 * std::max(1.0, std::fabs(t));
            t = nt;
            if (settled)
                break;
        }
        if (dist2(t) < bestDist) {
            best = t;
            bestDist = dist2(t);
        }
    }
    return evalPoint(best);
}

KtGePoint3d KtGeEllipArc3dImp::closestPointTo(const KtGePoint3d &point, const KtGeTol &tol) const
{
    if (!isCircular(KtGeContext::gTol))
        return closestOnEllipse(point);
    // Work in the arc's own frame, so tilted arcs are answered as exactly as flat ones; the
    // parameter then runs in the arc's own sense and needs no clockwise special case.
    KtGeVector3d d = point - m_center;
    double x = d.dotProduct(m_majorAxis);
    double y = d.dotProduct(m_minorAxis);
    // A point on the circle's axis is equally far from all its points, so angle 0 is chosen.
    double phi = (std::fabs(x) <= 1e-10 && std::fabs(y) <= 1e-10) ? 0.0 : polarAngle(x, y);
    const double s = m_startAngle;
    if (!std::isfinite(s))
        return startPoint();
    const double e = endAng();
    // With phi within one turn from the start, a single comparison with the end tells whether the
    // direction falls inside the sweep.
    phi = wrapFrom(phi, s);
    if (phi < e + tol.pointTol())
        return evalPoint(phi);
    // Outside the arc: the nearer end is decided by the direction opposite the arc's middle.
    double m = s + m_includedAngle / 2.0 + kPi;
    if (std::fabs(m - s - kTwoPi) <= 1e-10 || std::fabs(m - s) <= 1e-10)
        m = s + kTwoPi;
    // For an arc from 0 to π/2 the dividing direction is 5π/4: a point at 3π/2 goes to the start
    // and one at π to the end.
    return phi >= m + tol.pointTol() ? startPoint() : endPoint();
}

// Appends n + 1 points behind what the arrays already hold, including both ends. The step is
// chosen from the major radius, and with a zero radius only the point at fromParam is added.
void KtGeEllipArc3dImp::appendSamplePoints(double fromParam, double toParam, double approxEps,
                                           KtArray<KtGePoint3d> &pointArray,
                                           KtArray<double> *paramArray) const
{
    double delta = toParam - fromParam;
    int n = 0;
    if (m_majorRadius != 0.0 && std::isfinite(delta)) {
        double segs = std::ceil(std::fabs(delta) / maxArcStepAngle(approxEps / m_majorRadius));
        // A sweep of many turns at a fine tolerance must not overflow the count, and an absurd
        // span from a damaged file must not fill memory: a thousand turns at the finest step.
        n = !(segs <= 1e6) ? 1000000 : static_cast<int>(segs);
    }
    // The step carries the sign of delta, so the samples run backwards when toParam is below
    // fromParam.
    double step = n == 0 ? delta : delta / n;
    int first = pointArray.length();
    pointArray.setLogicalLength(first + n + 1);
    int firstParam = paramArray ? paramArray->length() : 0;
    if (paramArray)
        paramArray->setLogicalLength(firstParam + n + 1);

    KtGeVector3d A = m_majorAxis * m_majorRadius;
    KtGeVector3d B = m_minorAxis * m_minorRadius;
    double sn = std::sin(fromParam), cs = std::cos(fromParam);
    const double sStep = std::sin(step), cStep = std::cos(step);
    double t = fromParam;
    for (int k = 0; k <= n; ++k) {
        pointArray[first + k] = m_center + cs * A + sn * B;
        if (paramArray)
            (*paramArray)[firstParam + k] = t;
        // The angle-addition formulas turn the pair by one step without calling sin and cos again.
        // Both new values need both old ones, so they are held apart until the pair is complete.
        double nextSn = sn * cStep + cs * sStep;
        double nextCs = cs * cStep - sn * sStep;
        sn = nextSn;
        cs = nextCs;
        t += step;
    }
}

// Appends numSample points spaced evenly in the parameter over the whole sweep; on an ellipse they
// are not evenly spaced along the curve.
void KtGeEllipArc3dImp::appendSamplePoints(int numSample, KtArray<KtGePoint3d> &pointArray,
                                           KtArray<double> *paramArray) const
{
    // Points recurred between two fresh sine and cosine pairs: the rounding of one rotation
    // grows by a few ulps a step, so the drift stays far below the tolerances of the callers.
    constexpr int kReanchorEvery = 32;
    KtGeInterval range(kRangeTol);
    getInterval(range);
    // Nothing is appended in these cases and the arrays keep their lengths.
    if (numSample <= 0 || !range.isBounded())
        return;
    const double lower = range.lowerBound();
    const int first = pointArray.length();
    const int firstParam = paramArray ? paramArray->length() : 0;
    pointArray.setLogicalLength(first + numSample);
    if (paramArray)
        paramArray->setLogicalLength(firstParam + numSample);
    pointArray[first] = evalPoint(lower);
    if (paramArray)
        (*paramArray)[firstParam] = lower;
    if (numSample == 1)
        return;
    // The case of one sample has returned already, so the divisor is at least 1. Five samples over
    // a full turn give steps of π/2 and three interior points.
    const double step = range.length() / (numSample - 1);
    const double sStep = std::sin(step);
    const double cStep = std::cos(step);
    double param = lower;
    double sn = 0.0;
    double cs = 1.0;
    for (int i = 0; i < numSample - 2; ++i) {
        param += step;
        // The test holds for i = 0, so the first interior point gets a fresh pair and the starting
        // values of sn and cs are not used for a point.
        if (i % kReanchorEvery == 0) {
            sn = std::sin(param);
            cs = std::cos(param);
        } else {
            const double nextSn = sn * cStep + cs * sStep;
            // cs is updated while sn still holds the old value; swapping this with the next line
            // would break the rotation.
            cs = cs * cStep - sn * sStep;
            sn = nextSn;
        }
        pointArray[first + 1 + i] =
                m_center + m_majorAxis * (m_majorRadius * cs) + m_minorAxis * (m_minorRadius * sn);
        if (paramArray)
            (*paramArray)[firstParam + 1 + i] = param;
    }
    const double upper = range.upperBound();
    // The last point is evaluated at the upper bound itself and carries no error from the summed
    // steps.
    pointArray[first + numSample - 1] = evalPoint(upper);
    if (paramArray)
        (*paramArray)[firstParam + numSample - 1] = upper;
}

// Appends at most one arc. The parallel of an ellipse is not an ellipse, so for a non-circular arc
// the list stays as it was.
void KtGeEllipArc3dImp::getTrimmedOffset(double distance, const KtGeVector3d &planeNormal,
                                         KtArray<void *> &offsetCurveList, KtGe::OffsetCrvExtType,
                                         const KtGeTol &tol) const
{
    if (!isCircular(KtGeContext::gTol))
        return;
    double d = distance;
    // For an open arc facing the same way as planeNormal a positive distance shrinks the radius,
    // otherwise it grows. With radius 5 and distance 2 the result is 3 in the first case and 7 in
    // the others.
    if (!isClosed(KtGeContext::gTol) && planeNormal.isCodirectionalTo(normal(), KtGeContext::gTol))
        d = -d;
    double r = m_majorRadius + d;
    // An inward offset that reaches the centre leaves no arc, so nothing is appended.
    if (!(r > tol.pointTol()))
        return;
    // The new arc goes into the list as a void pointer and has to be cast back to this class
    // before it is used or deleted.
    auto *offset = new KtGeEllipArc3dImp(*this);
    offset->m_majorRadius = offset->m_minorRadius = r;
    offset->setAngles(m_startAngle, endAng());
    offsetCurveList.append(offset);
}

// A unit vector pointing towards growing parameters.
KtGeVector3d KtGeEllipArc3dImp::tangentAt(double param) const
{
    return (-m_majorRadius * std::sin(param) * m_majorAxis
            + m_minorRadius * std::cos(param) * m_minorAxis)
            .normal(KtGeContext::gTol);
}

bool KtGeEllipArc3dImp::tangent(const KtGePoint3d &point, KtGeLinearEnt3dImp &line,
                                const KtGeTol &tol) const
{
    KtGe::ErrorCondition ignored;
    return tangent(point, line, tol, ignored);
}

bool KtGeEllipArc3dImp::tangent(const KtGePoint3d &point, KtGeLinearEnt3dImp &line,
                                const KtGeTol &tol, KtGe::ErrorCondition &error) const
{
    // Measured in the circle's own plane so a tilted circle is answered correctly; the turn is
    // about the plane normal facing +Z, which for a flat circle is the turn about +Z.
    KtGeVector3d n = normal();
    if (n.z < 0.0)
        n = -n;
    KtGeVector3d d = point - m_center;
    double height = d.dotProduct(n);
    // Splitting off the height leaves the part of the offset in the plane, whose length is
    // compared with the radius. Only the major radius is used, so the method is meant for circles,
    // and the sweep is not checked.
    KtGeVector3d radial = d - n * height;
    double dist = radial.length();
    if (std::fabs(height) > tol.pointTol() || std::fabs(dist - m_majorRadius) > tol.pointTol()) {
        // A point nearer to the centre than the radius gets code 11, other misses 9; success is
        // reported as 10 below. The line is left untouched on a miss.
        error = condition(m_majorRadius > dist ? 11 : 9);
        return false;
    }
    // The tangent is at right angles to the radius within the plane. On a flat unit circle the
    // point (1,0) gets the direction (0,1).
    line.set(point, n.crossProduct(radial), false, false);
    error = condition(10);
    return true;
}

double KtGeEllipArc3dImp::startAngFromXAxis() const
{
    double theta = polarAngle(m_majorAxis.x, m_majorAxis.y);
    // A clockwise arc counts its angles clockwise from X, so the direction of the major axis is
    // subtracted. With that axis along +Y and a start of 0, the result is π/2 counterclockwise and
    // 3π/2 clockwise.
    double value = isClockWise() ? m_startAngle - theta : m_startAngle + theta;
    return toFirstTurn(value);
}

double KtGeEllipArc3dImp::endAngFromXAxis() const
{
    // Reducing both angles of a closed arc would make them equal, so the end is given as one turn
    // past the start. For an open arc the end is reduced on its own and may be smaller than the
    // start.
    if (isClosed(KtGeContext::gTol))
        return startAngFromXAxis() + kTwoPi;
    double theta = polarAngle(m_majorAxis.x, m_majorAxis.y);
    double value = isClockWise() ? endAng() - theta : endAng() + theta;
    return toFirstTurn(value);
}

// The major axis seen from above, with z dropped before it is made unit.
KtGeVector2d KtGeEllipArc3dImp::refVec() const
{
    return KtGeVector2d(m_majorAxis.x, m_majorAxis.y).normal(KtGeContext::gTol);
}
