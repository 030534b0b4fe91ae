// The line: its data, the curve protocol, grips, transformation and filing.

#include "KtDbLineImp.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbDxfInFiler.h"
#include "KtDbLine.h"
#include "KtDbListOutput.h"
#include "KtDbSystemInternals.h"
#include "KtDbUcsConversion.h"
#include "KtGeInterval.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxClass.h"
#include "PvDbDwgFilerHelper.h"
#include "PvDwgFieldReader.h"
#include "TavoFlatUtil.h"
#include "TavoResBuf.h"

#include <cmath>

namespace {

constexpr _GUID kLineClassId = {
        0x3A9B25E7, 0xEE88, 0x4BAF, {0x84, 0x50, 0x4E, 0x6F, 0x97, 0x30, 0x78, 0xCC}};
// An absolute tolerance, not scaled to the size of the line. It serves for lengths, thickness,
// normal factors and point distances alike, so a change here shifts what counts as degenerate,
// thick or on the line.
constexpr double kLineTol = 1e-10;

/// A normal along z is kept as (0, 0, +-1), a zero one pointing down.
KtGeVector3d lineFiledNormal(KtGeVector3d normal)
{
    // The comparison is exact: (0, 0, 2.5) becomes (0, 0, 1), while a normal with even a tiny x or
    // y is handed back as it came, without being scaled to unit length.
    if (normal.x == 0.0 && normal.y == 0.0)
        normal.z = normal.z > 0.0 ? 1.0 : -1.0;
    return normal;
}

} // namespace

KtDbLineImp::KtDbLineImp(KtDbObject *facade) : KtDbCurveImp(facade) {}

KtDbLineImp::~KtDbLineImp() = default;

KtGePoint3d KtDbLineImp::startPoint() const
{
    assertReadEnabled();
    return m_start;
}

KtGePoint3d KtDbLineImp::endPoint() const
{
    assertReadEnabled();
    return m_end;
}

// Both point setters end here, so the order is kept in one place: write access is checked first,
// and a refused check leaves the point and the graphics state as they were.
Tavo::ErrorStatus KtDbLineImp::storePoint(KtGePoint3d &target, const KtGePoint3d &point)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    target = point;
    recordGraphicsModified(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLineImp::setStartPoint(const KtGePoint3d &point)
{
    return storePoint(m_start, point);
}

Tavo::ErrorStatus KtDbLineImp::setEndPoint(const KtGePoint3d &point)
{
    return storePoint(m_end, point);
}

double KtDbLineImp::thickness() const
{
    assertReadEnabled();
    // Thickness and normal are not members like the two points; they are read and stored through
    // the base's optional accessors.
    return optionalThickness();
}

Tavo::ErrorStatus KtDbLineImp::setThickness(double thickness)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    storeOptionalThickness(thickness);
    return Tavo::eOk;
}

KtGeVector3d KtDbLineImp::normal() const
{
    assertReadEnabled();
    return optionalNormal();
}

Tavo::ErrorStatus KtDbLineImp::setNormal(const KtGeVector3d &normal)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    storeOptionalNormal(normal);
    return Tavo::eOk;
}

// Decides whether grips, stretch points and snaps also get copies raised by normal times
// thickness. The absolute value lets a negative thickness count, which raises the copies against
// the normal. A normal of no length would put them on top of the originals, so it counts as not
// thick.
bool KtDbLineImp::isThick() const
{
    return std::fabs(thickness()) > kLineTol && normal().length() > kLineTol;
}

Tavo::ErrorStatus KtDbLineImp::getClassID(_GUID *classId) const
{
    // A null classId is accepted and still gives eOk.
    if (classId)
        *classId = kLineClassId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLineImp::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    assertReadEnabled();
    planarity = KtDb::kLinear;
    // Infinitely many planes contain a line, hence kLinear. This one passes through the start
    // point with the line's normal, and it contains the whole line only when that normal is
    // perpendicular to it.
    plane.set(m_start, normal());
    return Tavo::eOk;
}

// The order of the points is a contract with moveGripPointsAt, which gets them back as indices: 0
// start, 1 end, 2 middle, then 3, 4 and 5 for the raised copies in the same order. The points are
// appended, so whatever the array already held stays in front.
Tavo::ErrorStatus KtDbLineImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints) const
{
    assertReadEnabled();
    const KtGePoint3d mid = m_start + (m_end - m_start) * 0.5;
    gripPoints.append(m_start);
    gripPoints.append(m_end);
    gripPoints.append(mid);
    if (isThick()) {
        const KtGeVector3d raise = normal() * thickness();
        gripPoints.append(m_start + raise);
        gripPoints.append(m_end + raise);
        gripPoints.append(mid + raise);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLineImp::moveGripPointsAt(const KtArray<int> &indices,
                                                const KtGeVector3d &offset)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (indices.isEmpty())
        return Tavo::eInvalidInput;
    recordGraphicsModified(true);
    int index = indices[0];
    // Two indices are taken as one grip when they are a raised point and the base point below it,
    // in either order: 4 and 1 both mean the end, so index becomes 1. Other pairs, such as 0 and
    // 1, move the line as a whole.
    if (indices.length() == 2) {
        const int a = indices[0];
        const int b = indices[1];
        if (a >= 3 && a <= 5 && b == a - 3)
            index = b;
        else if (b >= 3 && b <= 5 && a == b - 3)
            index = a;
        else
            return transformBy(KtGeMatrix3d::translation(offset));
    } else if (indices.length() > 2) {
        return transformBy(KtGeMatrix3d::translation(offset));
    }
    // Folds a single raised grip onto its base point, so 5 becomes 2, the middle. The middle then
    // passes both tests below and shifts the two ends together, which keeps length and direction.
    // An index outside 0 to 5 moves nothing and still returns eOk.
    if (index >= 3 && index <= 5)
        index -= 3;
    if (index == 0 || index == 2)
        m_start += offset;
    if (index == 1 || index == 2)
        m_end += offset;
    return Tavo::eOk;
}

// Unlike the grips, the stretch points leave out the middle, so the numbering differs: 0 start, 1
// end, 2 and 3 the raised copies. Indices from one list must not be passed to the other's move
// method.
Tavo::ErrorStatus KtDbLineImp::getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const
{
    assertReadEnabled();
    stretchPoints.append(m_start);
    stretchPoints.append(m_end);
    if (isThick()) {
        const KtGeVector3d raise = normal() * thickness();
        stretchPoints.append(m_start + raise);
        stretchPoints.append(m_end + raise);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLineImp::moveStretchPointsAt(const KtArray<int> &indices,
                                                   const KtGeVector3d &offset)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // Tested before the graphics are marked as modified, so a call that would move nothing does
    // not cause a redraw.
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    recordGraphicsModified(true);
    for (int i = 0; i < indices.length(); ++i) {
        if (indices[i] == 0)
            m_start += offset;
        else if (indices[i] == 1)
            m_end += offset;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLineImp::getOsnapPoints(KtDb::OsnapMode mode, const KtGePoint3d &pickPoint,
                                              const KtGePoint3d &lastPoint,
                                              const KtGeMatrix3d &viewXform,
                                              KtArray<KtGePoint3d> &snapPoints) const
{
    assertReadEnabled();
    const bool thick = isThick();
    const KtGeVector3d raise = thick ? normal() * thickness() : KtGeVector3d(0.0, 0.0, 0.0);
    // Appends a point and, on a thick line, its raised copy directly after it. The end mode
    // doesn't use it because it lists both base points before both raised ones.
    auto add = [&](const KtGePoint3d &point) {
        snapPoints.append(point);
        if (thick)
            snapPoints.append(point + raise);
    };
    switch (mode) {
    case KtDb::kOsModeEnd:
        snapPoints.append(m_start);
        snapPoints.append(m_end);
        if (thick) {
            snapPoints.append(m_start + raise);
            snapPoints.append(m_end + raise);
        }
        break;
    case KtDb::kOsModeMid:
        add(m_start + (m_end - m_start) * 0.5);
        break;
    case KtDb::kOsModePerp: {
        // The foot on the infinite line through the two points.
        const KtGeVector3d direction = m_end - m_start;
        const double squared = direction.dotProduct(direction);
        // Not clamped to 0 to 1, so the foot may lie past an end: for a line from (0, 0, 0) to
        // (10, 0, 0) and a last point (15, 4, 0), t is 150 / 100 = 1.5 and the snap is (15, 0, 0).
        // A zero-length line takes t = 0, its start point, rather than dividing by zero.
        const double t =
                squared > 0.0 ? (lastPoint - m_start).dotProduct(direction) / squared : 0.0;
        add(m_start + direction * t);
        break;
    }
    case KtDb::kOsModeNear: {
        // A line whose ends coincide has no direction to search along, so its one point is the
        // answer. Otherwise the search runs from the pick point with the view transform; the
        // perpendicular mode uses the last point instead.
        if (m_start.isEqualTo(m_end)) {
            add(m_start);
            break;
        }
        appendNearestSnap(pickPoint, viewXform, snapPoints);
        break;
    }
    // Other modes add no points and still count as success.
    default:
        break;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLineImp::transformBy(const KtGeMatrix3d &xform)
{
    // Thickness and normal can follow only one common scale factor, so a matrix that scales
    // unevenly or shears is turned down before anything changes.
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    recordGraphicsModified(true);
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_start.transformBy(xform);
    m_end.transformBy(xform);
    KtGeVector3d n = normal();
    n.transformBy(xform);
    // The length of the transformed unit normal is the scale factor. Scaling by 2 turns (0, 0, 1)
    // into (0, 0, 2), so a thickness of 3 becomes 6 and the normal is stored as (0, 0, 1) again.
    // With a factor near zero the division is skipped and the old normal stays.
    const double stretch = n.length();
    (void)setThickness(thickness() * stretch);
    if (stretch > kLineTol)
        (void)setNormal(n / stretch);
    (void)xDataTransformBy(xform);
    return Tavo::eOk;
}

// Used by the transform, offset and split methods, which then overwrite the points, so that the
// results start from this line's other properties. The new object belongs to the caller.
KtDbLine *KtDbLineImp::copyOfLine() const
{
    if (auto *line = KtDbLine::cast(facade()->clone()))
        return line;
    // Without the copy filer of the clone machinery the line copies itself.
    auto *line = new KtDbLine(m_start, m_end);
    copyCommonDataTo(line);
    return line;
}

Tavo::ErrorStatus KtDbLineImp::getTransformedCopy(const KtGeMatrix3d &xform,
                                                  KtDbEntity *&copy) const
{
    // In contrast to transformBy, the matrix isn't required to scale uniformly: the points are
    // mapped one by one, and the thickness grows by the stretch measured along the normal. This
    // line stays unchanged, because temporary copies of its points are transformed. The output
    // pointer is set only on success, and the copy then belongs to the caller.
    assertReadEnabled();
    auto *line = copyOfLine();
    if (!line)
        return Tavo::eOutOfMemory;
    (void)line->setEndPoint(KtGePoint3d(m_end).transformBy(xform));
    (void)line->setStartPoint(KtGePoint3d(m_start).transformBy(xform));
    KtGeVector3d n = normal();
    n.transformBy(xform);
    const double stretch = n.length();
    (void)line->setThickness(stretch * thickness());
    if (stretch > kLineTol)
        (void)line->setNormal(n.normal());
    (void)KtDbSystemInternals::getImpObject(line)->xDataTransformBy(xform);
    copy = line;
    return Tavo::eOk;
}

bool KtDbLineImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    // Returning true without a drawing context treats the request as finished, the same answer as
    // after drawing.
    if (!worldDraw)
        return true;
    const KtGePoint3d points[2] = {m_start, m_end};
    const KtGeVector3d n = normal();
    (void)worldDraw->geometry().polyline(2, points, &n, -1);
    return true;
}

void KtDbLineImp::list() const
{
    assertReadEnabled();
    KtDbCurveImp::list();
    // The arrays begin with the world coordinates, so if a conversion below writes nothing, the
    // listing falls back to those. Length, angles and deltas are then worked out from the
    // converted values, not from the members.
    double start[3] = {m_start.x, m_start.y, m_start.z};
    double end[3] = {m_end.x, m_end.y, m_end.z};
    const double world[2][3] = {{m_start.x, m_start.y, m_start.z}, {m_end.x, m_end.y, m_end.z}};
    (void)ktdbWcs2Ucs(world[0], start, false);
    (void)ktdbWcs2Ucs(world[1], end, false);
    const double dx = end[0] - start[0];
    const double dy = end[1] - start[1];
    const double dz = end[2] - start[2];
    list_printfPoint3d(KtGePoint3d(start[0], start[1], start[2]), 11121);
    list_printfPoint3d(KtGePoint3d(end[0], end[1], end[2]), 11122);
    list_printfReal(std::sqrt(dx * dx + dy * dy + dz * dz), 11123);
    list_printfAngle(ktutAngle(start, end), 11124);
    // The angle out of the xy plane is listed only when all three differences exceed the
    // tolerance, which also keeps the divisor above zero. Differences of 3, 4 and 5 give a
    // horizontal length of 5 and atan(5 / 5), or 45 degrees.
    if (std::fabs(dx) > kLineTol && std::fabs(dy) > kLineTol && std::fabs(dz) > kLineTol)
        list_printfAngle(std::atan(dz / std::sqrt(dx * dx + dy * dy)), 11125);
    list_printfPoint3d(KtGePoint3d(dx, dy, dz), 11126);
}

Tavo::ErrorStatus KtDbLineImp::getEndParam(double &param) const
{
    assertReadEnabled();
    // The parameter equals the distance from the start, so the end parameter is the length.
    // getPointAtParam, getParamAtPoint, getDistAtParam and getParamAtDist all rest on this scale
    // and have to change together.
    param = m_start.distanceTo(m_end);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLineImp::getStartPoint(KtGePoint3d &point) const
{
    assertReadEnabled();
    point = m_start;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLineImp::getEndPoint(KtGePoint3d &point) const
{
    assertReadEnabled();
    point = m_end;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLineImp::getPointAtParam(double param, KtGePoint3d &point) const
{
    assertReadEnabled();
    const KtGeVector3d direction = m_end - m_start;
    const double length = direction.length();
    if (length <= 1e-300)
        return Tavo::eDegenerateGeometry;
    // The point is written even when the parameter is out of range: on a line of length 10,
    // parameter 12 gives the point 2 beyond the end together with eInvalidInput. Only a degenerate
    // line leaves it untouched.
    point = m_start + direction * (param / length);
    return (param < 0.0 || param > length) ? Tavo::eInvalidInput : Tavo::eOk;
}

Tavo::ErrorStatus KtDbLineImp::getParamAtPoint(const KtGePoint3d &point, double &param) const
{
    assertReadEnabled();
    const KtGeVector3d direction = m_end - m_start;
    const double length = direction.length();
    if (std::fabs(length) <= kLineTol) {
        param = 0.0;
        return Tavo::eDegenerateGeometry;
    }
    // Dividing the dot product by the length once gives a distance, not a fraction: for a line
    // from (0, 0, 0) to (10, 0, 0), the point (4, 0, 0) gives 40 / 10 = 4.
    param = (point - m_start).dotProduct(direction) / length;
    // The end point itself may project a rounding error beyond the length.
    if (param > length && param - length <= kLineTol)
        param = length;
    if (param > length || param < 0.0)
        return Tavo::eInvalidInput;
    // The projection alone would accept points beside the line, so the foot is rebuilt and
    // compared with the given point. A point that is off the line fails, but param already holds
    // its projection.
    const KtGePoint3d foot = m_start + direction * (param / length);
    return foot.distanceTo(point) > kLineTol ? Tavo::eInvalidInput : Tavo::eOk;
}

Tavo::ErrorStatus KtDbLineImp::getDistAtParam(double param, double &dist) const
{
    assertReadEnabled();
    if (param < 0.0)
        return Tavo::eInvalidInput;
    // Distance and parameter are the same number. Only a negative one is refused here; the length
    // is not checked, while getParamAtDist checks both ends.
    dist = param;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLineImp::getParamAtDist(double dist, double &param) const
{
    assertReadEnabled();
    if (dist < 0.0 || dist > m_start.distanceTo(m_end))
        return Tavo::eInvalidInput;
    param = dist;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLineImp::getFirstDeriv(double param, KtGeVector3d &deriv) const
{
    assertReadEnabled();
    deriv = m_end - m_start;
    const double length = deriv.length();
    return (param < -kLineTol || param - length > kLineTol) ? Tavo::eInvalidInput : Tavo::eOk;
}

Tavo::ErrorStatus KtDbLineImp::getSecondDeriv(double, KtGeVector3d &deriv) const
{
    assertReadEnabled();
    deriv = KtGeVector3d(0.0, 0.0, 0.0);
    return Tavo::eOk;
}

// A zero direction means no viewing direction, so the other overload measures the plain distance
// in space.
Tavo::ErrorStatus KtDbLineImp::getClosestPointTo(const KtGePoint3d &given, KtGePoint3d &closest,
                                                 bool extend) const
{
    return getClosestPointTo(given, KtGeVector3d(0.0, 0.0, 0.0), closest, extend);
}

Tavo::ErrorStatus KtDbLineImp::getClosestPointTo(const KtGePoint3d &given,
                                                 const KtGeVector3d &direction,
                                                 KtGePoint3d &closest, bool extend) const
{
    assertReadEnabled();
    // Seen along direction, both the line and the point lose their component along it.
    const KtGeVector3d view =
            direction.isZeroLength() ? KtGeVector3d(0.0, 0.0, 0.0) : direction.normal();
    KtGeVector3d along = m_end - m_start;
    KtGeVector3d toGiven = given - m_start;
    along -= view * along.dotProduct(view);
    toGiven -= view * toGiven.dotProduct(view);
    const double squared = along.dotProduct(along);
    // A line seen end-on shrinks to a point, and t = 0 then picks the start. Otherwise, from (0,
    // 0, 0) to (10, 0, 10) seen along z, the point (5, 0, 0) gives t = 50 / 100 = 0.5.
    double t = squared > 0.0 ? toGiven.dotProduct(along) / squared : 0.0;
    if (!extend)
        t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    // Uses the full direction, not the flattened one, so the result lies on the real line: the
    // case above gives (5, 0, 5).
    closest = m_start + (m_end - m_start) * t;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLineImp::getOrthoProjectedCurve(const KtGePlane &plane,
                                                      KtDbCurve *&projected) const
{
    return getProjectedCurve(plane, plane.normal(), projected);
}

Tavo::ErrorStatus KtDbLineImp::getProjectedCurve(const KtGePlane &plane,
                                                 const KtGeVector3d &direction,
                                                 KtDbCurve *&projected) const
{
    assertReadEnabled();
    // A direction lying in the plane never meets it, so there is no projection; the output is set
    // to null. On success the caller owns the new line, which receives nothing from this one but
    // the two projected points.
    if (std::fabs(direction.dotProduct(plane.normal())) <= kLineTol) {
        projected = nullptr;
        return Tavo::eInvalidInput;
    }
    projected = new KtDbLine(m_start.project(plane, direction), m_end.project(plane, direction));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLineImp::getOffsetCurves(double distance, KtArray<void *> &curves) const
{
    assertReadEnabled();
    KtGeVector2d side = KtGeVector2d(m_end.x - m_start.x, m_end.y - m_start.y).normal();
    // A quarter turn in the world xy plane, so a positive distance lies to the left of the
    // direction of travel: a line along +x with distance 2 shifts by (0, 2, 0). Neither z nor the
    // line's own normal has a part in it.
    side.rotateBy(1.5707963267948966);
    side *= distance;
    const KtGeVector3d offset(side.x, side.y, 0.0);
    auto *line = copyOfLine();
    if (!line)
        return Tavo::eOutOfMemory;
    (void)line->setStartPoint(m_start + offset);
    (void)line->setEndPoint(m_end + offset);
    curves.append(line);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLineImp::getOffsetCurvesGivenPlaneNormal(const KtGeVector3d &planeNormal,
                                                               double distance,
                                                               KtArray<void *> &curves) const
{
    assertReadEnabled();
    const KtGeVector3d direction = m_end - m_start;
    if (planeNormal.isZeroLength() || !planeNormal.isPerpendicularTo(direction))
        return Tavo::eInvalidInput;
    // The plane normal sets the side here: for a line along +x, a normal of +z and distance 2, the
    // cross product points to -y and the shift is (0, -2, 0). Only the normal's direction counts,
    // since the product is brought to unit length first.
    const KtGeVector3d offset = direction.crossProduct(planeNormal).normal() * distance;
    auto *line = copyOfLine();
    if (!line)
        return Tavo::eOutOfMemory;
    (void)line->setStartPoint(m_start + offset);
    (void)line->setEndPoint(m_end + offset);
    curves.append(line);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLineImp::getSplitCurves(const KtArray<double> &params,
                                              KtArray<void *> &curves) const
{
    assertReadEnabled();
    if (params.isEmpty())
        return Tavo::eInvalidInput;
    const double length = m_start.distanceTo(m_end);
    if (std::fabs(length) <= kLineTol)
        return Tavo::eDegenerateGeometry;
    const KtGeLineSeg3d segment(m_start, m_end);
    KtArray<KtGePoint3d> points;
    for (int i = 0; i < params.length(); ++i) {
        // Callers give distances, but a segment built from two points runs from 0 to 1, hence the
        // division: on a length of 10, parameter 4 becomes 0.4. The points found go to the other
        // overload, which does the splitting.
        const double t = params[i] / length;
        if (!segment.isOn(t))
            return Tavo::eInvalidInput;
        points.append(segment.evalPoint(t));
    }
    return getSplitCurves(points, curves);
}

Tavo::ErrorStatus KtDbLineImp::getSplitCurves(const KtArray<KtGePoint3d> &points,
                                              KtArray<void *> &curves) const
{
    assertReadEnabled();
    if (points.isEmpty())
        return Tavo::eInvalidInput;
    const KtGeLineSeg3d segment(m_start, m_end);
    // Every point is checked before the first piece is made, so a point off the line returns with
    // curves unchanged.
    for (int i = 0; i < points.length(); ++i) {
        if (!segment.isOn(points[i]))
            return Tavo::eInvalidInput;
    }
    KtGePoint3d previous = m_start;
    // Makes one line from the end of the last piece to the given point and moves previous on, so
    // neighbouring pieces share their point. The array holds raw pointers that the caller takes
    // over.
    auto piece = [&](const KtGePoint3d &to) -> Tavo::ErrorStatus {
        auto *line = copyOfLine();
        if (!line)
            return Tavo::eOutOfMemory;
        (void)line->setStartPoint(previous);
        (void)line->setEndPoint(to);
        curves.append(line);
        previous = to;
        return Tavo::eOk;
    };
    // The points are taken in the order given and not sorted, so they must run from start to end.
    // On a line from 0 to 10, points at 3 and 7 give 0 to 3, 3 to 7 and 7 to 10. A repeated point,
    // or one at the start, is skipped because its piece would have no length; the test after the
    // loop does the same for the end.
    for (int i = 0; i < points.length(); ++i) {
        if (points[i].isEqualTo(previous))
            continue;
        const Tavo::ErrorStatus es = piece(points[i]);
        if (es != Tavo::eOk)
            return es;
    }
    if (!m_end.isEqualTo(previous))
        return piece(m_end);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLineImp::extend(double newParam)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    const KtGeVector3d direction = m_end - m_start;
    if (direction.isZeroLength())
        return Tavo::eOk;
    // newParam is counted from the old start point, and its sign picks the end to move. On a line
    // from (0, 0, 0) to (10, 0, 0), -5 moves the start to (-5, 0, 0) and 15 moves the end to (15,
    // 0, 0).
    const KtGePoint3d point = m_start + direction.normal() * newParam;
    return newParam <= 0.0 ? setStartPoint(point) : setEndPoint(point);
}

Tavo::ErrorStatus KtDbLineImp::extend(bool extendStart, const KtGePoint3d &toPoint)
{
    const KtGeVector3d direction = m_end - m_start;
    const double length = direction.length();
    const KtGeVector3d toward = toPoint - m_start;
    const double distance = toward.length();
    // The cosine between the line and the way to the new point: near 1 the point lies ahead of the
    // start, near -1 behind it. The tolerance of 1e-7 lets through an angle of roughly 0.00045
    // radians. The given point itself is stored, not its projection, so the line may turn by that
    // much.
    const double m = direction.normal().dotProduct(toward.normal());
    if (!(std::fabs(m) > 1e-7 && std::fabs(std::fabs(m) - 1.0) <= 1e-7))
        return Tavo::eInvalidInput;
    if (extendStart) {
        if (m > 0.0)
            return Tavo::eInvalidInput;
        return setStartPoint(toPoint);
    }
    if (m < 0.0)
        return Tavo::eInvalidInput;
    // A point level with the present end counts as success without any change; a nearer one is
    // refused below, because this method only lengthens.
    if (std::fabs(distance - length) <= 1e-7)
        return Tavo::eOk;
    if (distance < length)
        return Tavo::eInvalidInput;
    return setEndPoint(toPoint);
}

Tavo::ErrorStatus KtDbLineImp::getArea(double &area) const
{
    assertReadEnabled();
    area = 0.0;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLineImp::getStartParam(double &param)
{
    assertReadEnabled();
    param = 0.0;
    return Tavo::eOk;
}

// The segment is allocated here and passes to the caller through curve.
Tavo::ErrorStatus KtDbLineImp::getGeCurveData(KtGeCurve3d *&curve, const KtGeTol &tol) const
{
    auto *segment = new KtGeLineSeg3d;
    (void)getGeLineSegData(*segment, tol);
    curve = segment;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLineImp::getGeLineSegData(KtGeLineSeg3d &segment, const KtGeTol &) const
{
    assertReadEnabled();
    const KtGeVector3d direction = m_end - m_start;
    // A unit direction together with an interval from 0 to the length makes the segment's
    // parameter a distance, matching this class's own parameters. Building it from the two points,
    // as getSplitCurves does, would give 0 to 1.
    segment.set(m_start, direction.normal());
    (void)segment.setInterval(KtGeInterval(0.0, direction.length(), 1e-12));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLineImp::setFromLineSegData(const KtGeLineSeg3d &segment,
                                                  const KtGeVector3d *normalToSet, const KtGeTol &)
{
    // The normal goes first because its status is checked: if write access is refused, the method
    // returns before either point is touched.
    if (normalToSet) {
        const Tavo::ErrorStatus es = setNormal(*normalToSet);
        if (es != Tavo::eOk)
            return es;
    }
    (void)setStartPoint(segment.startPoint());
    (void)setEndPoint(segment.endPoint());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLineImp::dwgInFields(KtDbDwgFiler *filer)
{
    // The entity's read enables write for a new object; one read again is enabled here.
    if (!isNewObject())
        (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus baseStatus = KtDbCurveImp::dwgInFields(filer);
    const int version = filerVersion(filer);
    PvDwgFieldReader in(filer);
    // The short form for file filers from version 22 on. The sequence, a flag, then start and end
    // x, start and end y and perhaps z, must mirror dwgOutFields exactly. Each end coordinate is
    // read with the start's as its default, so the start has to be read first.
    if (filer->filerType() == KtDb::kFileFiler && version >= 22) {
        bool zIsZero = false;
        (void)in.readBool(zIsZero);
        (void)in.readRawDouble(m_start.x);
        (void)in.readDoubleWithDefault(m_end.x, m_start.x);
        (void)in.readRawDouble(m_start.y);
        (void)in.readDoubleWithDefault(m_end.y, m_start.y);
        // With the flag set the stream holds no z values, so both are cleared explicitly; an
        // object being read again may still carry old ones.
        if (zIsZero) {
            m_start.z = 0.0;
            m_end.z = 0.0;
        } else {
            (void)in.readRawDouble(m_start.z);
            (void)in.readDoubleWithDefault(m_end.z, m_start.z);
        }
    } else {
        (void)in.readPoint3d(m_start);
        (void)in.readPoint3d(m_end);
    }
    double thick = 0.0;
    KtGeVector3d n = KtGeVector3d::kZAxis;
    // This depends on the version alone, not on the filer type as the points do. A set flag means
    // the value was left out, and thickness 0 or the z axis stands.
    if (version >= 22) {
        bool zeroThickness = true;
        (void)in.readBool(zeroThickness);
        if (!zeroThickness)
            (void)in.readDouble(thick);
        bool defaultNormal = true;
        (void)in.readBool(defaultNormal);
        if (!defaultNormal) {
            (void)in.readVector3d(n);
            n = lineFiledNormal(n);
        }
    } else {
        (void)in.readDouble(thick);
        (void)in.readVector3d(n);
        n = lineFiledNormal(n);
    }
    if (isNewObject()) {
        // Write is enabled already: the values go in as the setters store them.
        storeOptionalThickness(thick);
        storeOptionalNormal(n);
    } else {
        (void)setThickness(thick);
        (void)setNormal(n);
    }
    // A filer error goes before the base's status, which is reported only when the stream itself
    // is in order.
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    return baseStatus;
}

Tavo::ErrorStatus KtDbLineImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    if (KtDbCurveImp::dwgOutFields(filer) != Tavo::eOk)
        return filer->filerStatus();
    const int version = filerVersion(filer);
    if (filer->filerType() == KtDb::kFileFiler && version >= 22) {
        // One flag replaces both z values, so it needs both to be exactly zero; a single z of
        // 1e-12 means that both are written.
        const bool zIsZero = m_start.z == 0.0 && m_end.z == 0.0;
        (void)filer->writeBool(zIsZero);
        (void)PvDbDwgFilerHelper::writeRawDouble(filer, m_start.x);
        (void)PvDbDwgFilerHelper::writeDoubleWithDefault(filer, m_end.x, m_start.x);
        (void)PvDbDwgFilerHelper::writeRawDouble(filer, m_start.y);
        (void)PvDbDwgFilerHelper::writeDoubleWithDefault(filer, m_end.y, m_start.y);
        if (!zIsZero) {
            (void)PvDbDwgFilerHelper::writeRawDouble(filer, m_start.z);
            (void)PvDbDwgFilerHelper::writeDoubleWithDefault(filer, m_end.z, m_start.z);
        }
    } else {
        (void)filer->writePoint3d(m_start);
        (void)filer->writePoint3d(m_end);
    }
    (void)PvDbDwgFilerHelper::writeThicknessAndExtrusion(filer, thickness(), normal());
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbLineImp::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbCurveImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // The file's own input filer is asked in place.
    KtDbDxfInFiler *in = KtDbDxfInFiler::exactly(filer);
    // Without the line's subclass marker nothing of the line is read: the points stay as they are
    // and the base's success stands.
    if (!(in ? in->atSubclassDataServed(KtDbLine::desc())
             : filer->atSubclassData(KtDbLine::desc()->name())))
        return Tavo::eOk;
    KtGePoint3d start;
    KtGePoint3d end;
    resbuf rb{};
    // Points are gathered in locals and stored only after the loop, while thickness and normal are
    // set as they arrive. The loop ends at the first read that isn't eOk, so the filer's status is
    // returned at the end to tell a failure from a normal finish.
    while ((in ? in->readServed(&rb) : filer->readResBuf(&rb)) == Tavo::eOk) {
        switch (rb.restype) {
        case 10:
            start.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 11:
            end.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 39:
            (void)setThickness(rb.resval.rreal);
            break;
        case 210:
            (void)setNormal(
                    KtGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]));
            break;
        default:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
    if (isNewObject()) {
        // Write is enabled already: the points go in as the setters store them.
        m_start = start;
        m_end = end;
        markGraphicsModified();
    } else {
        (void)setStartPoint(start);
        (void)setEndPoint(end);
    }
    return in ? in->statusServed() : filer->filerStatus();
}

Tavo::ErrorStatus KtDbLineImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbCurveImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const bool defaults = filer->includesDefaultValues();
    (void)filer->writeString(100, KtDbLine::desc()->name());
    if (thickness() != 0.0 || defaults)
        (void)filer->writeDouble(39, thickness());
    (void)filer->writePoint3d(10, m_start);
    (void)filer->writePoint3d(11, m_end);
    // The z axis is the default normal and is left out, except for a bag filer or one that asks
    // for default values. Thickness follows a similar rule with zero, but without the bag filer
    // case.
    if (filer->filerType() == KtDb::kBagFiler || !normal().isEqualTo(KtGeVector3d::kZAxis)
        || defaults)
        (void)filer->writeVector3d(210, normal(), 16);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbLineImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    KtGePoint3d start;
    KtGePoint3d end;
    KtGeVector3d n = KtGeVector3d::kZAxis;
    double elevation = 0.0;
    // Tells whether the points brought their own height. A z inside a whole point counts only when
    // it isn't zero, whereas a separate group 30 or 31 counts even with the value 0.
    bool zRead = false;
    // The input filers hand points over whole (x, y and z); single coordinates may still follow.
    if (!filer->atEndOfObject()) {
        resbuf rb{};
        while (!filer->atExtendedData() && filer->readResBuf(&rb) == Tavo::eOk) {
            switch (rb.restype) {
            case 10:
                start.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
                zRead = zRead || rb.resval.rpoint[2] != 0.0;
                break;
            case 20:
                start.y = rb.resval.rreal;
                break;
            case 30:
                start.z = rb.resval.rreal;
                zRead = true;
                break;
            case 11:
                end.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
                zRead = zRead || rb.resval.rpoint[2] != 0.0;
                break;
            case 21:
                end.y = rb.resval.rreal;
                break;
            case 31:
                end.z = rb.resval.rreal;
                zRead = true;
                break;
            case 38:
                elevation = rb.resval.rreal;
                break;
            case 210:
                n.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
                break;
            case 220:
                n.y = rb.resval.rreal;
                break;
            case 230:
                n.z = rb.resval.rreal;
                break;
            default:
                (void)dxfReadData(filer, rb.restype, rb);
                break;
            }
            // Checked after the group has been handled, so the last one of the object is still
            // used.
            if (filer->atEndOfObject())
                break;
        }
    }
    // A zero vector has no direction to normalise, so the normal the line already has is kept.
    if (!n.isZeroLength())
        (void)setNormal(n.normal());
    // The elevation lifts flat points only: with 38 set to 5, (1, 2, 0) and (3, 4, 0) both get z =
    // 5. If either point had a height of its own, both keep what was read.
    if (elevation != 0.0 && !zRead) {
        start.z = elevation;
        end.z = elevation;
    }
    // Assigned directly instead of through the setters; write access was requested at the top of
    // the method.
    m_start = start;
    m_end = end;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLineImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    (void)KtDbCurveImp::dxfOutFields_R12(filer);
    const bool defaults = filer->includesDefaultValues();
    const int version = filerVersion(filer);
    if (thickness() != 0.0 || defaults)
        (void)filer->writeDouble(39, thickness());
    // Below version 12 the points go out with x and y only, and no normal is written.
    if (version >= 12) {
        (void)filer->writePoint3d(10, m_start);
        (void)filer->writePoint3d(11, m_end);
        if (!normal().isEqualTo(KtGeVector3d::kZAxis) || defaults)
            (void)filer->writeVector3d(210, normal(), 16);
    } else {
        (void)filer->writePoint2d(10, KtGePoint2d(m_start.x, m_start.y));
        (void)filer->writePoint2d(11, KtGePoint2d(m_end.x, m_end.y));
    }
    return filer->filerStatus();
}
