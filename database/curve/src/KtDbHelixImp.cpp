// The helix: its parameters, the spline made from them, filing and editing.

#include "KtDbHelixImp.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbHelix.h"
#include "KtDbListOutput.h"
#include "KtGeContext.h"
#include "KtGeMatrix3d.h"
#include "KtGeNurbCurve3d.h"
#include "KtRxClass.h"
#include "PvDbCaughtStatus.h"
#include "PvException.h"
#include "TavoResBuf.h"

#include <cmath>

namespace {

// Handed out by getClassID().
constexpr _GUID kHelixClassId = {
        0x5B886F78, 0xD349, 0x46CB, {0x97, 0x5B, 0x98, 0x95, 0x32, 0x9B, 0x8B, 0x34}};
// One full turn in radians; both the sweep of the fit points and the length formulas are built on
// it.
constexpr double kHelixTwoPi = 6.283185307179586;
constexpr double kHelixFourPi = 12.566370614359172;
// A helix of more turns than this many points allow is not generated: the fit would take
// the memory of the whole program for a value no drawing needs.
constexpr double kHelixMaxPoints = 100001.0;

// The bound itself counts as zero. NaN compares false and so does not, which is why the setters
// test for finite input separately.
bool helixNearZero(double value)
{
    return std::fabs(value) <= KtDbHelixImp::kHelixZero;
}

bool helixFinite(const KtGePoint3d &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool helixFinite(const KtGeVector3d &v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// The number of fit points of a helix of the given turns, rounded half away from zero; 0 for
/// a count that cannot be generated.
int helixPointCount(double turns)
{
    // Eight intervals per turn plus the closing point: 2.5 turns give 21 points, and 0.1 turns
    // give 1.8, rounded to 2.
    const double count = 8.0 * turns + 1.0;
    // The range is tested before the cast because converting a double that does not fit into an
    // int is undefined. The limit itself passes, so 12500 turns, or 100001 points, can still be
    // generated.
    if (!std::isfinite(count) || count > kHelixMaxPoints || count < -kHelixMaxPoints)
        return 0;
    return static_cast<int>(count >= 0.0 ? count + 0.5 : count - 0.5);
}

} // namespace

// The helix keeps its defining values beside the inherited spline. A geometry setter changes the
// values and ends in updateNurbsData(), which refits the spline from them; height and base radius
// are derived from other members and have no storage of their own.
KtDbHelixImp::KtDbHelixImp(KtDbObject *facade) : KtDbSplineImp(facade) {}

KtDbHelixImp::~KtDbHelixImp() = default;

KtGePoint3d KtDbHelixImp::axisPoint() const
{
    assertReadEnabled();
    return m_axisPoint;
}

Tavo::ErrorStatus KtDbHelixImp::setAxisPoint(const KtGePoint3d &point, bool moveStartPoint)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // The displacement must be taken before m_axisPoint is overwritten, otherwise it would be
    // zero. Moving the axis point from (0,0,0) to (5,0,0) takes a start point of (1,0,0) to
    // (6,0,0), so the base radius stays 1.
    if (moveStartPoint)
        m_startPoint += point - m_axisPoint;
    m_axisPoint = point;
    return updateNurbsData();
}

KtGePoint3d KtDbHelixImp::startPoint() const
{
    return m_startPoint;
}

// Removes the part of the offset that runs along the axis. With the axis point at the origin and
// the axis (0,0,1), the point (3,4,7) has an axial part of 7 and is stored as (3,4,0), a base
// radius of 5. The formula relies on m_axisVector having unit length.
Tavo::ErrorStatus KtDbHelixImp::setStartPoint(const KtGePoint3d &point)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // Onto the base plane: through the axis point, perpendicular to the axis.
    m_startPoint = point - m_axisVector * m_axisVector.dotProduct(point - m_axisPoint);
    return updateNurbsData();
}

KtGeVector3d KtDbHelixImp::axisVector() const
{
    return m_axisVector;
}

Tavo::ErrorStatus KtDbHelixImp::setAxisVector(const KtGeVector3d &vector)
{
    // A vector without length or with an infinite or NaN component has no direction, so it is
    // refused before anything is changed.
    if (vector.isZeroLength(KtGeContext::gTol) || !helixFinite(vector))
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // The new axis must be in place before setStartPoint() runs, since the projection uses it. The
    // base radius can shrink as a result: with the axis point at the origin and the start at
    // (1,1,0), turning the axis to (1,0,0) leaves the start at (0,1,0), and the radius drops from
    // about 1.414 to 1.
    m_axisVector = vector.normal(KtGeContext::gTol);
    return setStartPoint(m_startPoint);
}

double KtDbHelixImp::height() const
{
    assertReadEnabled();
    // Derived on each call, so it cannot disagree with the two stored values: 4 turns of 2.5 give
    // 10.
    return m_turns * m_turnHeight;
}

// The sign selects the axis direction and the magnitude the size. Constraint 0 holds the turn
// height and changes the turns; any other value holds the turns. From 4 turns of 2.5, a height of
// -20 gives 8 turns of 2.5 under constraint 0, otherwise 4 turns of 5, and reverses the axis in
// both cases.
Tavo::ErrorStatus KtDbHelixImp::setHeight(double height)
{
    if (!std::isfinite(height))
        return Tavo::eInvalidInput;
    const bool reverse = height < 0.0;
    const double h = std::fabs(height);
    // The results are worked out in locals and stored only after the checks and the write request
    // have succeeded.
    double turns = m_turns;
    double turnHeight = m_turnHeight;
    // Whatever divides by a vanishing quantity leaves the helix as it was, the axis included:
    // a refused height must not turn the helix upside down.
    if (m_constraint == 0) {
        if (helixNearZero(m_turnHeight))
            return Tavo::eNotApplicable;
        turns = h / m_turnHeight;
        // A height that leaves no turns would give a curve of no points.
        if (turns <= kHelixZero)
            return Tavo::eInvalidInput;
    } else {
        // With the turns held, a height of zero is accepted and gives a flat spiral; only
        // vanishing turns are refused here.
        if (helixNearZero(m_turns))
            return Tavo::eNotApplicable;
        turnHeight = h / m_turns;
    }
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (reverse)
        m_axisVector = -m_axisVector;
    m_turns = turns;
    m_turnHeight = turnHeight;
    return updateNurbsData();
}

double KtDbHelixImp::baseRadius() const
{
    assertReadEnabled();
    // The start point carries both the base radius and the starting angle, so there is no separate
    // radius to keep in step.
    return m_startPoint.distanceTo(m_axisPoint);
}

// Slides the start point along its present direction from the axis, which keeps the starting
// angle. With the axis point at the origin, a start of (3,4,0) and a radius of 10 give (6,8,0).
Tavo::ErrorStatus KtDbHelixImp::setBaseRadius(double radius)
{
    if (!std::isfinite(radius))
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    KtGeVector3d direction = m_startPoint - m_axisPoint;
    // A start point on the axis has no direction to keep, so one perpendicular to the axis is
    // taken instead; normalizing a zero vector would give nothing to scale.
    if (m_startPoint.isEqualTo(m_axisPoint, KtGeContext::gTol))
        direction = m_axisVector.perpVector();
    direction.normalize(KtGeContext::gTol);
    m_startPoint = m_axisPoint + direction * radius;
    return updateNurbsData();
}

double KtDbHelixImp::topRadius() const
{
    assertReadEnabled();
    return m_topRadius;
}

Tavo::ErrorStatus KtDbHelixImp::setTopRadius(double radius)
{
    if (!std::isfinite(radius))
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // Unlike the base radius, the top radius is a stored value of its own and moves no point.
    m_topRadius = radius;
    return updateNurbsData();
}

double KtDbHelixImp::turns() const
{
    assertReadEnabled();
    return m_turns;
}

Tavo::ErrorStatus KtDbHelixImp::setTurns(double turns)
{
    // No turns (or fewer) make no spiral: the points would be 0/0.
    if (!std::isfinite(turns) || turns <= kHelixZero)
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // Any constraint but 0 keeps the total height. The old m_turns is needed for that, so this
    // must come before the assignment below: going from 4 turns of 2.5 to 5 turns gives a turn
    // height of 2. Under constraint 0 the turn height stays 2.5 and the height grows to 12.5.
    if (m_constraint != 0)
        m_turnHeight = m_turns * m_turnHeight / turns;
    m_turns = turns;
    return updateNurbsData();
}

double KtDbHelixImp::turnHeight() const
{
    assertReadEnabled();
    return m_turnHeight;
}

// Constraint 1 holds the turns, so the total height changes; every other value holds the height.
// Doubling 2.5 to 5 on a helix of 4 turns gives 4 turns and a height of 20 under constraint 1,
// otherwise 2 turns and a height of 10.
Tavo::ErrorStatus KtDbHelixImp::setTurnHeight(double turnHeight)
{
    if (!std::isfinite(turnHeight))
        return Tavo::eInvalidInput;
    double turns = m_turns;
    if (m_constraint != 1) {
        // The height is kept, so the turns follow; a zero turn height would make them infinite.
        if (helixNearZero(turnHeight))
            return Tavo::eInvalidInput;
        turns = m_turns * m_turnHeight / turnHeight;
        // Also catches a new turn height whose sign is opposite to the old one, which would make
        // the turns negative, and a helix of zero height, which would leave none.
        if (!std::isfinite(turns) || turns <= kHelixZero)
            return Tavo::eInvalidInput;
    }
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_turns = turns;
    m_turnHeight = turnHeight;
    return updateNurbsData();
}

bool KtDbHelixImp::twist() const
{
    assertReadEnabled();
    return (m_helixFlags & kTwist) != 0;
}

Tavo::ErrorStatus KtDbHelixImp::setTwist(bool counterClockwise)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // Only the twist bit changes; kDefined shares the same word and must survive, or the curve
    // would no longer be refitted.
    if (counterClockwise)
        m_helixFlags |= kTwist;
    else
        m_helixFlags &= ~static_cast<std::uint32_t>(kTwist);
    return updateNurbsData();
}

int KtDbHelixImp::constrain() const
{
    assertReadEnabled();
    return m_constraint;
}

Tavo::ErrorStatus KtDbHelixImp::setConstrain(int constraint)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // No refit is needed, because the constraint does not enter the curve. It only decides which
    // value later calls to setHeight(), setTurns() and setTurnHeight() hold and which they adjust.
    m_constraint = constraint;
    return Tavo::eOk;
}

double KtDbHelixImp::turnSlope() const
{
    assertReadEnabled();
    // The angle between the axis and the side of the cone, in radians: 0 for equal radii and a
    // positive height, and a quarter of pi for radii 1 and 3 over a height of 2. Using atan2 keeps
    // a flat spiral, whose height is 0, from dividing by zero.
    return std::atan2(m_topRadius - baseRadius(), height());
}

// Integrates the speed along the curve, with the radius running linearly from base to top. One
// turn of radius 1 and height 0 takes the cylindrical branch and gives the circumference, about
// 6.283.
double KtDbHelixImp::totalLength() const
{
    assertReadEnabled();
    const double r0 = baseRadius();
    const double r1 = m_topRadius;
    const double h = height();
    const double n = m_turns;
    const double d = r1 - r0;
    const double k = d * d + h * h;
    // Equal radii make a cylindrical helix, whose length the closed formula (it divides by the
    // difference of the radii) cannot give; no turns leave the straight line between the ends.
    if (helixNearZero(n))
        return std::sqrt(k);
    if (std::fabs(d) <= 1e-10) {
        const double around = kHelixTwoPi * n * r0;
        return std::sqrt(around * around + h * h);
    }
    // Here e and g are the turning parts of the speed at the base and at the top, and k is the
    // constant part from the radius change and the rise. The closed integral is evaluated between
    // e and g; k is positive because d is not zero in this branch.
    const double e = kHelixTwoPi * n * r0;
    const double g = kHelixTwoPi * n * d + e;
    const double hg = std::sqrt(g * g + k);
    const double l = std::sqrt(e * e + k);
    return (hg * g - e * l + k * std::log((g + hg) / (e + l))) / (kHelixFourPi * n * d);
}

Tavo::ErrorStatus KtDbHelixImp::createHelix()
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // Set before the update, since updateNurbsData() does nothing without this flag. Until then
    // the setters can be called in any number without making a curve.
    m_helixFlags |= kDefined;
    return updateNurbsData();
}

// Works in a frame whose z runs along the axis, where the helix is a plain function of the angle,
// and carries the points and end tangents back to world space. On false, the output arguments have
// not been touched.
bool KtDbHelixImp::helixFitData(KtArray<KtGePoint3d> &points, KtGeVector3d &startTangent,
                                KtGeVector3d &endTangent) const
{
    const int count = helixPointCount(m_turns);
    // One infinite or NaN value would spread into the fit points, so every input is tested here,
    // including those read from a file, which do not pass through the setters. A count below 1
    // also covers turns beyond the point limit.
    if (!std::isfinite(m_turns) || m_turns <= kHelixZero || count < 1
        || m_axisVector.isZeroLength(KtGeContext::gTol) || !helixFinite(m_axisVector)
        || !helixFinite(m_axisPoint) || !helixFinite(m_startPoint) || !std::isfinite(m_topRadius)
        || !std::isfinite(m_turnHeight))
        return false;
    // A fraction of a turn small enough to round to one point still spans two.
    const int n = count < 2 ? 2 : count;
    KtGeMatrix3d toWorld;
    toWorld.setToPlaneToWorld(m_axisVector);
    const KtGeMatrix3d toLocal = toWorld.inverse();
    const KtGePoint3d a = toLocal * m_axisPoint;
    KtGePoint3d s = toLocal * m_startPoint;
    // Drops any offset along the axis, so that r0 is the distance across it and the first point
    // lies in the base plane.
    s.z = a.z;
    const double a0 = std::atan2(s.y - a.y, s.x - a.x);
    const double r0 = s.distanceTo(a);
    const double sweep = kHelixTwoPi * m_turns;
    // There is one interval fewer than there are points, so the last point falls on the full
    // sweep. One turn gives 9 points an eighth of a turn apart. The minimum of two points keeps
    // the divisor from being zero.
    const double step = sweep / (n - 1);
    // The handedness turns the angle, not the picture: a clockwise helix starts at its start
    // point too and runs the other way round.
    const double side = (m_helixFlags & kTwist) ? 1.0 : -1.0;
    points.setLogicalLength(0);
    for (int i = 0; i < n; ++i) {
        const double u = i * step;
        const double angle = a0 + side * u;
        // The radius changes evenly with the angle: from base 1 to top 3 it is 2 halfway through
        // the sweep. The height in the next statement grows the same way, by one turn height per
        // full turn.
        const double r = (m_topRadius - r0) * u / sweep + r0;
        const KtGePoint3d local(a.x + r * std::cos(angle), a.y + r * std::sin(angle),
                                a.z + u * m_turnHeight / kHelixTwoPi);
        points.append(toWorld * local);
    }
    const double dr = m_topRadius - r0;
    const double rise = m_turns * m_turnHeight;
    const double a1 = a0 + side * sweep;
    // The derivative of the point formula at the start, taken over the whole sweep as one unit,
    // hence the factor sweep and the full rise. Only the direction matters, as the vectors are
    // normalized below. For equal radii of 1, one turn, a starting angle of 0 and the twist flag
    // set, it is (0, 6.283, rise).
    KtGeVector3d start(dr * std::cos(a0) - side * r0 * sweep * std::sin(a0),
                       dr * std::sin(a0) + side * r0 * sweep * std::cos(a0), rise);
    // The same derivative at the far end, so it takes the top radius and the final angle. A change
    // to the point formula in the loop must be carried into both tangents.
    KtGeVector3d end(dr * std::cos(a1) - side * m_topRadius * sweep * std::sin(a1),
                     dr * std::sin(a1) + side * m_topRadius * sweep * std::cos(a1), rise);
    startTangent = (toWorld * start).normalize(KtGeContext::gTol);
    endTangent = (toWorld * end).normalize(KtGeContext::gTol);
    return true;
}

// The shared last step of the geometry setters. The parameters must already hold their new values
// when it is called.
Tavo::ErrorStatus KtDbHelixImp::updateNurbsData()
{
    // Success rather than an error, so that parameters can be set one by one before createHelix().
    if (!(m_helixFlags & kDefined))
        return Tavo::eOk;
    KtArray<KtGePoint3d> points;
    KtGeVector3d startTangent;
    KtGeVector3d endTangent;
    if (!helixFitData(points, startTangent, endTangent))
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    try {
        // The fit goes into a local curve first; if it throws, setNurbCurve3d() has not been
        // reached and the spline keeps its old shape.
        KtGeNurbCurve3d curve;
        curve.setFitData(points, startTangent, endTangent, KtGeContext::gTol);
        recordGraphicsModified(true);
        setNurbCurve3d(&curve);
    } catch (...) {
        // The geometry refuses points it cannot fit; the curve stays as it was.
        return Tavo::eGeneralModelingFailure;
    }
    (void)purgeFitData();
    invalidateFlags();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHelixImp::getClassID(_GUID *classId) const
{
    // A null pointer is tolerated: nothing is written and the call still succeeds.
    if (classId)
        *classId = kHelixClassId;
    return Tavo::eOk;
}

// The order is a contract with moveGripPointsAt(), which takes index 0 as the start point and
// index 1 as the axis point. Points are appended, so what the array held before stays in front.
Tavo::ErrorStatus KtDbHelixImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints) const
{
    assertReadEnabled();
    gripPoints.append(m_startPoint);
    gripPoints.append(m_axisPoint);
    return Tavo::eOk;
}

// Dragging the axis point moves the whole helix; dragging the start point resizes it in
// proportion, so a cone keeps its ratio of radii. Indices other than 0 and 1 are skipped.
Tavo::ErrorStatus KtDbHelixImp::moveGripPointsAt(const KtArray<int> &indices,
                                                 const KtGeVector3d &offset)
{
    if (indices.isEmpty() || offset.isZeroLength(KtGeContext::gTol))
        return Tavo::eInvalidInput;
    for (int i = 0; i < indices.length(); ++i) {
        if (indices[i] == 1) {
            KtGeMatrix3d move;
            move.setToTranslation(offset);
            (void)transformBy(move);
        } else if (indices[i] == 0) {
            // Must be read before the start point moves, as the radius is derived from that point.
            // With a base radius of 2 and a top radius of 3, a drag that makes the base 4 makes
            // the top 6.
            const double before = baseRadius();
            (void)setStartPoint(m_startPoint + offset);
            // Measured after the projection in setStartPoint(), so the part of a drag that runs
            // along the axis does not count towards the radius.
            const double after = baseRadius();
            (void)setBaseRadius(after);
            // A start point that sat on the axis gives no ratio to scale by: the top radius
            // stays.
            if (!helixNearZero(before))
                (void)setTopRadius(m_topRadius * after / before);
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHelixImp::getOsnapPoints(KtDb::OsnapMode, const KtGePoint3d &,
                                               const KtGePoint3d &, const KtGeMatrix3d &,
                                               KtArray<KtGePoint3d> &) const
{
    return Tavo::eNotImplementedYet;
}

// Updates the parameters and the spline side by side instead of refitting, so both must go through
// the same matrix.
Tavo::ErrorStatus KtDbHelixImp::transformBy(const KtGeMatrix3d &xform)
{
    // Uneven scaling would turn the circular cross-section into an ellipse, which an axis and two
    // radii cannot describe.
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    if (xform(3, 3) == 0.0)
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_axisPoint = xform * m_axisPoint;
    m_startPoint = xform * m_startPoint;

    // A rising helix sends its turn height through the matrix as the length of the axis vector,
    // then splits the result into direction and height again. With axis (0,0,1), turn height 2.5
    // and a scale of 2, the vector becomes (0,0,5): the same axis and a turn height of 5. A flat
    // helix has no length to carry, so only its direction is transformed.
    const bool rises = !helixNearZero(m_turnHeight);
    KtGeVector3d axis = m_axisVector;
    if (axis.length() > 1e-300)
        axis /= axis.length();
    if (rises)
        axis *= m_turnHeight;
    axis = xform * axis;
    // The tiny bound guards the division that follows against a vector of no length.
    const double length = axis.length() > 1e-300 ? axis.length() : 0.0;
    if (length > 0.0)
        axis /= length;
    m_axisVector = axis;
    if (rises)
        m_turnHeight = length;

    // Without an axis there is no perpendicular to measure along, so the matrix's own scale is
    // used.
    if (m_axisVector.isZeroLength(KtGeContext::gTol)) {
        m_topRadius *= xform.scale();
    } else {
        // The top radius is measured as the length of a transformed vector lying across the axis.
        // Since the scaling is uniform, any direction across it gives the same answer: 3 under a
        // scale of 2 becomes 6.
        KtGeVector3d across = m_axisVector.perpVector();
        across.normalize(KtGeContext::gTol);
        m_topRadius = (xform * (across * m_topRadius)).length();
    }
    // A negative determinant means mirroring, which turns a counterclockwise helix into a
    // clockwise one and back.
    if (xform.det() < 0.0)
        m_helixFlags ^= kTwist;
    return KtDbSplineImp::transformBy(xform);
}

void KtDbHelixImp::list() const
{
    assertReadEnabled();
    // Calls the curve's listing directly and passes over the spline class, so the helix values
    // follow the general curve data.
    KtDbCurveImp::list();
    list_printfPoint3d(m_axisPoint, 11231);
    list_printfReal(totalLength(), 11123);
    list_printfReal(baseRadius(), 11233);
    list_printfReal(m_topRadius, 11234);
    list_printfReal(m_turns, 11235);
    list_printfReal(m_turnHeight, 11236);
    // The vector is wrapped as a point only to go through the same printing routine.
    list_printfPoint3d(KtGePoint3d(m_axisVector.x, m_axisVector.y, m_axisVector.z), 11237);
}

Tavo::ErrorStatus KtDbHelixImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // The spline's fields come first in the record, as dwgOutFields() writes them, so the helix
    // part can be read only once these have been consumed.
    const Tavo::ErrorStatus es = KtDbSplineImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Exceptions from the helix part end here and leave as a status, so the caller has one way of
    // learning about failure.
    try {
        return dwgInFieldsForImpHelix(filer);
    } catch (const PvException &error) {
        return pvDbCaughtStatus(error, Tavo::ePermanentlyErased);
    } catch (...) {
        return Tavo::ePermanentlyErased;
    }
}

Tavo::ErrorStatus KtDbHelixImp::dwgInFieldsForImpHelix(KtDbDwgFiler *filer)
{
    // The locals start from the present values and are copied to the members only after the filer
    // reports success. The reads carry no tags, so their order and types must match
    // dwgOutFieldsForImpHelix() exactly.
    int dataVersion = m_dataVersion;
    int maintenance = m_maintenanceVersion;
    KtGePoint3d axisPoint = m_axisPoint;
    KtGePoint3d startPoint = m_startPoint;
    KtGeVector3d axisVector = m_axisVector;
    double topRadius = m_topRadius;
    double turns = m_turns;
    double turnHeight = m_turnHeight;
    bool twist = (m_helixFlags & kTwist) != 0;
    unsigned char constraint = static_cast<unsigned char>(m_constraint);
    (void)filer->readInt32(&dataVersion);
    (void)filer->readInt32(&maintenance);
    (void)filer->readPoint3d(&axisPoint);
    (void)filer->readPoint3d(&startPoint);
    (void)filer->readVector3d(&axisVector);
    (void)filer->readDouble(&topRadius);
    (void)filer->readDouble(&turns);
    (void)filer->readDouble(&turnHeight);
    (void)filer->readBool(&twist);
    (void)filer->readUInt8(&constraint);
    // A record cut short keeps the helix as it was rather than half of it.
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    m_dataVersion = dataVersion;
    m_maintenanceVersion = maintenance;
    m_axisPoint = axisPoint;
    m_startPoint = startPoint;
    m_axisVector = axisVector;
    m_topRadius = topRadius;
    m_turns = turns;
    m_turnHeight = turnHeight;
    m_constraint = constraint;
    // The flag word is replaced, not merged. The curve itself was read by the spline part, so no
    // refit is done here; kDefined makes later setter calls refit it.
    m_helixFlags = (twist ? kTwist : 0u) | kDefined;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHelixImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbSplineImp::dwgOutFields(filer);
    // A failed spline part stops the writing, since helix fields after it would not be where the
    // reader expects them.
    if (es != Tavo::eOk)
        return es;
    (void)dwgOutFieldsForImpHelix(filer);
    return Tavo::eOk;
}

// The sequence is the file layout. A field added, dropped or moved here needs the same change in
// dwgInFieldsForImpHelix(), or every later value is read from the wrong place. The constraint is
// narrowed to one byte.
Tavo::ErrorStatus KtDbHelixImp::dwgOutFieldsForImpHelix(KtDbDwgFiler *filer) const
{
    (void)filer->writeInt32(m_dataVersion);
    (void)filer->writeInt32(m_maintenanceVersion);
    (void)filer->writePoint3d(m_axisPoint);
    (void)filer->writePoint3d(m_startPoint);
    (void)filer->writeVector3d(m_axisVector);
    (void)filer->writeDouble(m_topRadius);
    (void)filer->writeDouble(m_turns);
    (void)filer->writeDouble(m_turnHeight);
    (void)filer->writeBool((m_helixFlags & kTwist) != 0);
    (void)filer->writeUInt8(static_cast<unsigned char>(m_constraint));
    return filer->filerStatus();
}

// The subclass name written under code 100 is the one dxfInFields() looks for before it reads the
// helix values. Each code below has its counterpart in that method's switch.
Tavo::ErrorStatus KtDbHelixImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    (void)KtDbSplineImp::dxfOutFields(filer);
    (void)filer->writeString(100, KtDbHelix::desc()->name());
    (void)filer->writeInt32(90, m_dataVersion);
    (void)filer->writeInt32(91, m_maintenanceVersion);
    (void)filer->writePoint3d(10, m_axisPoint);
    (void)filer->writePoint3d(11, m_startPoint);
    (void)filer->writeVector3d(12, m_axisVector);
    (void)filer->writeDouble(40, m_topRadius);
    (void)filer->writeDouble(41, m_turns);
    (void)filer->writeDouble(42, m_turnHeight);
    (void)filer->writeBool(290, (m_helixFlags & kTwist) != 0);
    (void)filer->writeInt8(280, static_cast<char>(m_constraint));
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbHelixImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbSplineImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Data without a helix section is no error. The parameters and kDefined then stay as they
    // were.
    if (!filer->atSubclassData(KtDbHelix::desc()->name()))
        return Tavo::eOk;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        const KtGePoint3d point(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        // Values are recognized by group code, so their order does not matter, unknown codes are
        // passed over, and a value that is absent keeps what the member held before.
        switch (rb.restype) {
        case 10:
            m_axisPoint = point;
            break;
        case 11:
            m_startPoint = point;
            break;
        case 12:
            m_axisVector = KtGeVector3d(point.x, point.y, point.z);
            break;
        case 40:
            m_topRadius = rb.resval.rreal;
            break;
        case 41:
            m_turns = rb.resval.rreal;
            break;
        case 42:
            m_turnHeight = rb.resval.rreal;
            break;
        case 90:
            m_dataVersion = static_cast<int>(rb.resval.rlong);
            break;
        case 91:
            m_maintenanceVersion = static_cast<int>(rb.resval.rlong);
            break;
        case 280:
            m_constraint = rb.resval.rint;
            break;
        case 290:
            // Changes the twist bit alone, leaving the other flags as they are.
            if (rb.resval.rint != 0)
                m_helixFlags |= kTwist;
            else
                m_helixFlags &= ~static_cast<std::uint32_t>(kTwist);
            break;
        default:
            break;
        }
    }
    // The curve came in with the spline data, so it is not refitted here; the flag lets later
    // parameter changes do so.
    m_helixFlags |= kDefined;
    return filer->filerStatus();
}
