// The ellipse: its geometry, the curve protocol, grips, snaps, transformation, listing, audit
// and filing.

#include "KtDbEllipseImp.h"

#include "KtDbAuditInfo.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbEllipse.h"
#include "KtDbEllipseCurvePE.h"
#include "KtDbEllipseFit.h"
#include "KtDbFunctions.h"
#include "KtDbLine.h"
#include "KtDbListOutput.h"
#include "KtDbSystemInternals.h"
#include "KtDbUcsConversion.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGiGeometry.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxClass.h"
#include "KtString.h"
#include "TavoResBuf.h"

#include <cmath>

namespace {

constexpr _GUID kEllipseClassId = {
        0x5234F5A0, 0x87AE, 0x49A4, {0xB1, 0x18, 0x57, 0x55, 0xB6, 0x95, 0x28, 0xB1}};
constexpr double kEllipsePi = 3.141592653589793;
constexpr double kEllipseTwoPi = 6.283185307179586;
// Absolute tolerance used for parameters and angles and, in grip edits, for lengths too.
constexpr double kEllipseTol = 1e-10;
// Smallest minor-to-major ratio accepted by the setters, by audit and by DXF input.
constexpr double kEllipseMinRatio = 1e-6;

/// Whole turns in q, rounded half up.
double ellipseTurns(double q)
{
    // floor() followed by a comparison treats negative values alike: 1.4 gives 1, 1.5 gives 2 and
    // -0.5 gives 0.
    const double k = std::floor(q);
    return q - k >= 0.5 ? k + 1.0 : k;
}

/// y (an angle from atan2) brought into the turn of x.
double ellipseSameTurn(double x, double y)
{
    // atan2 returns values between minus pi and pi, which loses the turn of the input. For x = 4
    // it may give y = -2.283; the difference is one whole turn, so the result is 4 again.
    // Differences below half a turn are left alone.
    if (x > y) {
        if (x - y < kEllipsePi)
            return y;
        return y + kEllipseTwoPi * ellipseTurns((x - y) / kEllipseTwoPi);
    }
    if (y - x < kEllipsePi)
        return y;
    return y - kEllipseTwoPi * ellipseTurns((y - x) / kEllipseTwoPi);
}

/// A normal along z is filed as (0, 0, +-1).
KtGeVector3d ellipseFiledNormal(KtGeVector3d normal)
{
    // The comparison with zero is exact: a normal that is tilted even slightly keeps its
    // components and length.
    if (normal.x == 0.0 && normal.y == 0.0)
        normal.z = normal.z > 0.0 ? 1.0 : -1.0;
    return normal;
}

/// A parameter far from datum (a damaged file) moved by whole turns to within one turn of it;
/// others as they are. Whole turns are exact here, where repeated steps would not be.
double ellipseNearTurn(double param, double datum)
{
    // fmod() takes all the turns off at once. With datum 0, a parameter of 10000000 becomes about
    // 2.71.
    if (std::fabs(param - datum) > 1e6)
        return datum + std::fmod(param - datum, kEllipseTwoPi);
    return param;
}

bool ellipseSameParam(double a, double b)
{
    return std::fabs(a - b) <= kEllipseTol;
}

KtDbEllipseImp *ellipseImpOf(KtDbEllipse *ellipse)
{
    return static_cast<KtDbEllipseImp *>(KtDbSystemInternals::getImpObject(ellipse));
}

/// A new database curve for a geometry-library curve: elliptical arcs and segments; else null.
KtDbCurve *ellipseDbCurveOf(const KtGeEntity3d *entity)
{
    if (!entity)
        return nullptr;
    if (entity->isKindOf(KtGe::kEllipArc3d)) {
        const auto &arc = static_cast<const KtGeEllipArc3d &>(*entity);
        // Tested before the division that forms the ratio; the negated form also turns away a
        // radius that is not a number.
        if (!(arc.majorRadius() > 0.0))
            return nullptr;
        auto *ellipse = new KtDbEllipse;
        const double start = arc.startAng();
        const double end = arc.endAng();
        // set() expects angles, while the arc's limits are parameters. The shape is therefore set
        // first, and the limits go in through the parameter setters afterwards. A refused shape,
        // such as a ratio above 1, yields null, and the half-built entity is deleted.
        if (ellipse->set(arc.center(), arc.normal(), arc.majorAxis() * arc.majorRadius(),
                         arc.minorRadius() / arc.majorRadius())
            != Tavo::eOk) {
            delete ellipse;
            return nullptr;
        }
        (void)ellipse->setStartParam(start);
        (void)ellipse->setEndParam(end);
        return ellipse;
    }
    if (entity->isKindOf(KtGe::kLineSeg3d)) {
        const auto &segment = static_cast<const KtGeLineSeg3d &>(*entity);
        return new KtDbLine(segment.startPoint(), segment.endPoint());
    }
    return nullptr;
}

} // namespace

KtDbEllipseImp::KtDbEllipseImp(KtDbObject *facade) : KtDbCurveImp(facade) {}

KtDbEllipseImp::~KtDbEllipseImp() = default;

void KtDbEllipseImp::init(const KtGePoint3d &center, const KtGeVector3d &unitNormal,
                          const KtGeVector3d &majorAxis, double radiusRatio, double startAngle,
                          double endAngle)
{
    // The length may be zero here, but the tests run from left to right and the zero-axis test
    // stops before the division by it.
    const double length = majorAxis.length();
    if (!(unitNormal.lengthSqrd() > 1e-20) || !(majorAxis.lengthSqrd() > 1e-20)
        || !(std::fabs(startAngle - endAngle) > kEllipseTol)
        || !(std::fabs(majorAxis.dotProduct(unitNormal) / length) < kEllipseTol))
        return;
    // The sweep is held to one turn: a start of 1 and an end of 10 give an end of 7.283.
    if (endAngle > startAngle + kEllipseTwoPi)
        endAngle = startAngle + kEllipseTwoPi;
    // The radii must be in place before the angles are converted, because paramAtAngle() reads the
    // ratio from m_arc. The second axis is normal cross major, which makes the frame right-handed.
    m_arc.set(center, majorAxis / length, unitNormal.crossProduct(majorAxis).normal(), length,
              radiusRatio * length);
    m_arc.setAngles(paramAtAngle(startAngle), paramAtAngle(endAngle));
}

// All tests come before the first change to m_arc, so a refused call leaves the geometry as it
// was. The major axis carries the major radius as its length; the normal need not be of unit
// length, since the cross product is normalized.
Tavo::ErrorStatus KtDbEllipseImp::set(const KtGePoint3d &center, const KtGeVector3d &unitNormal,
                                      const KtGeVector3d &majorAxis, double radiusRatio,
                                      double startAngle, double endAngle)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    KtGeTol perpendicular;
    perpendicular.setVectorTol(1e-6);
    // The squared limit 1e-12 stands for a length of 1e-6. The ratio may not exceed 1, because the
    // first axis must be the longer one.
    if (radiusRatio > 1.0 || radiusRatio < kEllipseMinRatio || unitNormal.lengthSqrd() < 1e-12
        || majorAxis.lengthSqrd() < 1e-12 || !majorAxis.isPerpendicularTo(unitNormal, perpendicular)
        || std::fabs(endAngle - startAngle) < 1e-6)
        return Tavo::eDegenerateGeometry;
    const double length = majorAxis.length();
    m_arc.set(center, majorAxis / length, unitNormal.crossProduct(majorAxis).normal(), length,
              radiusRatio * length);
    // Must follow m_arc.set(), since the conversion uses the new ratio.
    m_arc.setAngles(paramAtAngle(startAngle), paramAtAngle(endAngle));
    return Tavo::eOk;
}

// The angles are worked out from the stored parameters, so they can differ from the input of set()
// by rounding.
Tavo::ErrorStatus KtDbEllipseImp::get(KtGePoint3d &center, KtGeVector3d &unitNormal,
                                      KtGeVector3d &majorAxis, double &radiusRatio,
                                      double &startAngle, double &endAngle) const
{
    assertReadEnabled();
    center = m_arc.center();
    unitNormal = m_arc.normal();
    majorAxis = this->majorAxis();
    radiusRatio = this->radiusRatio();
    startAngle = angleAtParam(m_arc.startAng());
    endAngle = angleAtParam(m_arc.endAng());
    return Tavo::eOk;
}

KtGePoint3d KtDbEllipseImp::center() const
{
    assertReadEnabled();
    return m_arc.center();
}

Tavo::ErrorStatus KtDbEllipseImp::setCenter(const KtGePoint3d &center)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_arc.setCenter(center);
    recordGraphicsModified(true);
    return Tavo::eOk;
}

KtGeVector3d KtDbEllipseImp::normal() const
{
    assertReadEnabled();
    return m_arc.normal();
}

KtGeVector3d KtDbEllipseImp::majorAxis() const
{
    assertReadEnabled();
    // The arc keeps unit axes and separate radii; the length of the returned vector is the major
    // radius.
    return m_arc.majorAxis() * m_arc.majorRadius();
}

KtGeVector3d KtDbEllipseImp::minorAxis() const
{
    assertReadEnabled();
    return m_arc.minorAxis() * m_arc.minorRadius();
}

double KtDbEllipseImp::radiusRatio() const
{
    assertReadEnabled();
    return m_arc.minorRadius() / m_arc.majorRadius();
}

Tavo::ErrorStatus KtDbEllipseImp::setRadiusRatio(double ratio)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (ratio > 1.0 || ratio < kEllipseMinRatio)
        return Tavo::eDegenerateGeometry;
    // The major radius is the reference and stays fixed. The stored parameters also stay, so the
    // geometric start and end angles of an arc change with the ratio.
    m_arc.setMinorRadius(m_arc.majorRadius() * ratio);
    recordGraphicsModified(true);
    return Tavo::eOk;
}

double KtDbEllipseImp::startAngle() const
{
    assertReadEnabled();
    return angleAtParam(m_arc.startAng());
}

double KtDbEllipseImp::endAngle() const
{
    assertReadEnabled();
    return angleAtParam(m_arc.endAng());
}

Tavo::ErrorStatus KtDbEllipseImp::setStartAngle(double angle)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // The angle is converted and stored as it stands, with no shift by whole turns; the other
    // limit is already a parameter and must not be converted again.
    m_arc.setAngles(paramAtAngle(angle), m_arc.endAng());
    recordGraphicsModified(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEllipseImp::setEndAngle(double angle)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_arc.setAngles(m_arc.startAng(), paramAtAngle(angle));
    recordGraphicsModified(true);
    return Tavo::eOk;
}

// Brings param into the turn that begins at the current start, then lowers it by one turn if it
// lies beyond the end. With limits 0 and 3.14, a param of 5 becomes -1.283, and a param of -1 goes
// to 5.283 and back to -1.
Tavo::ErrorStatus KtDbEllipseImp::setStartParam(double param)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    const double s0 = m_arc.startAng();
    const double e0 = m_arc.endAng();
    // A start equal to the end would leave no sweep. Values that are not finite must be turned
    // away here, because the turn arithmetic below would carry them into the arc.
    if (std::fabs(e0 - param) <= kEllipseTol || !std::isfinite(param))
        return Tavo::eDegenerateGeometry;
    param = ellipseNearTurn(param, s0);
    // ceil() gives the turns needed in one step: from a start of 0, a param of -7 needs two turns
    // and becomes 5.566.
    if (param < s0 - kEllipseTol)
        param += kEllipseTwoPi * std::ceil((s0 - kEllipseTol - param) / kEllipseTwoPi);
    // Catches what rounding in the step above may leave over. The bound of four keeps the loop
    // finite even where adding a turn no longer changes the value.
    for (int i = 0; i < 4 && param < s0 - kEllipseTol; ++i)
        param += kEllipseTwoPi;
    if (param > s0 + kEllipseTwoPi + kEllipseTol)
        param -= kEllipseTwoPi
                 * std::ceil((param - s0 - kEllipseTwoPi - kEllipseTol) / kEllipseTwoPi);
    for (int i = 0; i < 4 && param > s0 + kEllipseTwoPi + kEllipseTol; ++i)
        param -= kEllipseTwoPi;
    if (param > e0)
        param -= kEllipseTwoPi;
    m_arc.setAngles(param, e0);
    recordGraphicsModified(true);
    return Tavo::eOk;
}

// Mirror of setStartParam(): the start stays, and the end is brought into the single turn above
// it. With a start of 1, a param of 0.5 becomes 6.783 and a param of 9 becomes 2.717.
Tavo::ErrorStatus KtDbEllipseImp::setEndParam(double param)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    const double s0 = m_arc.startAng();
    if (std::fabs(param - s0) <= kEllipseTol || !std::isfinite(param))
        return Tavo::eDegenerateGeometry;
    param = ellipseNearTurn(param, s0);
    if (param < s0 - kEllipseTol)
        param += kEllipseTwoPi * std::ceil((s0 - kEllipseTol - param) / kEllipseTwoPi);
    for (int i = 0; i < 4 && param < s0 - kEllipseTol; ++i)
        param += kEllipseTwoPi;
    if (param > s0 + kEllipseTwoPi + kEllipseTol)
        param -= kEllipseTwoPi
                 * std::ceil((param - s0 - kEllipseTwoPi - kEllipseTol) / kEllipseTwoPi);
    for (int i = 0; i < 4 && param > s0 + kEllipseTwoPi + kEllipseTol; ++i)
        param -= kEllipseTwoPi;
    // After the steps above, param can lie below the start only by the tolerance; it is then taken
    // as the end of a full turn.
    if (s0 > param)
        param += kEllipseTwoPi;
    m_arc.setAngles(s0, param);
    recordGraphicsModified(true);
    return Tavo::eOk;
}

// Converts a geometric angle at the centre into the parameter t of the point (a cos t, b sin t).
// Since tan(angle) = ratio * tan(t), a ratio of 0.5 and an angle of 0.785 give t = 1.107. The
// result stays in the same turn as the input.
double KtDbEllipseImp::paramAtAngle(double angle) const
{
    if (std::fabs(angle) <= kEllipseTol)
        return 0.0;
    // Zero and one full turn are returned as exact constants, so that a full ellipse keeps its
    // limits free of rounding.
    if (std::fabs(angle - kEllipseTwoPi) <= kEllipseTol)
        return kEllipseTwoPi;
    const double ratio = m_arc.minorRadius() / m_arc.majorRadius();
    return ellipseSameTurn(angle, std::atan2(std::sin(angle), ratio * std::cos(angle)));
}

// Inverse of paramAtAngle(): with a ratio of 0.5, the parameter 1.107 gives 0.785 again. The exact
// results at zero and one turn matter to list(), which compares them without a tolerance.
double KtDbEllipseImp::angleAtParam(double param) const
{
    if (std::fabs(param) <= kEllipseTol)
        return 0.0;
    if (std::fabs(param - kEllipseTwoPi) <= kEllipseTol)
        return kEllipseTwoPi;
    const double ratio = m_arc.minorRadius() / m_arc.majorRadius();
    return ellipseSameTurn(param, std::atan2(ratio * std::sin(param), std::cos(param)));
}

// The returned arc is a separate object that the caller must delete; changing it does not affect
// the entity.
KtGeEllipArc3d *KtDbEllipseImp::copy() const
{
    return new KtGeEllipArc3d(m_arc);
}

Tavo::ErrorStatus KtDbEllipseImp::getGeCurveData(KtGeCurve3d *&curve) const
{
    curve = new KtGeEllipArc3d(m_arc);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEllipseImp::getGeEllipseData(KtGeEllipArc3d &arc) const
{
    arc = m_arc;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEllipseImp::setFromGeEllipseData(const KtGeEllipArc3d &arc,
                                                       const KtGeVector3d *normal, const KtGeTol &)
{
    // Works on a copy because the direction may have to be reversed to agree with the wanted
    // normal. The axes and limits are read after that step, since reversing changes them.
    KtGeEllipArc3d copy(arc);
    if (normal && copy.normal().dotProduct(*normal) < 0.0)
        copy.reverseParam();
    const double major = copy.majorRadius();
    const double minor = copy.minorRadius();
    const KtGeVector3d majorAxis = copy.majorAxis();
    const KtGeVector3d minorAxis = copy.minorAxis();
    KtGeTol perpendicular;
    perpendicular.setVectorTol(1e-6);
    // The same shapes that set() refuses: the stored arc keeps its major radius the larger.
    if (!(major > 0.0) || !(minor >= kEllipseMinRatio * major) || minor > major
        || majorAxis.lengthSqrd() < 1e-12 || minorAxis.lengthSqrd() < 1e-12
        || !majorAxis.isPerpendicularTo(minorAxis, perpendicular)
        || !(std::fabs(copy.endAng() - copy.startAng()) >= 1e-6))
        return Tavo::eDegenerateGeometry;
    // Asked for only after the shape has passed, so a refused arc does not touch the entity's
    // write state.
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    const KtGeVector3d unitNormal = majorAxis.crossProduct(minorAxis).normal();
    const KtGeVector3d unitMajor = majorAxis.normal();
    // The minor axis is rebuilt from the normal and the major axis, which removes the small
    // deviation from a right angle that the test above lets through.
    m_arc.set(copy.center(), unitMajor, unitNormal.crossProduct(unitMajor).normal(), major, minor);
    // The limits are parameters of the geometry arc already and are stored without angle
    // conversion.
    double start = copy.startAng();
    double end = copy.endAng();
    if (end > start + kEllipseTwoPi)
        end = start + kEllipseTwoPi;
    m_arc.setAngles(start, end);
    return Tavo::eOk;
}

// Lengthens an open arc to param at one end. For limits 0 and 3.14, a param of 5 makes the end 5,
// or the start -1.283 if extendStart is set.
Tavo::ErrorStatus KtDbEllipseImp::SubExtend(bool extendStart, double param)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    const double s = m_arc.startAng();
    const double e = m_arc.endAng();
    if (!std::isfinite(param))
        return Tavo::eInvalidInput;
    if (param > s + kEllipseTwoPi)
        param -= kEllipseTwoPi * std::ceil((param - s - kEllipseTwoPi) / kEllipseTwoPi);
    // Lifts param to the first equivalent position at or past the end. A param inside the arc then
    // lands beyond a full turn and is refused below: with limits 0 and 3.14, 2 becomes 8.283,
    // which exceeds 6.283.
    if (param < e)
        param += kEllipseTwoPi * std::ceil((e - param) / kEllipseTwoPi);
    if (param > s + kEllipseTwoPi || isClosed())
        return Tavo::eInvalidInput;
    if (extendStart)
        m_arc.setAngles(param - kEllipseTwoPi, e);
    else
        m_arc.setAngles(s, param);
    return Tavo::eOk;
}

// The entity protocol.

Tavo::ErrorStatus KtDbEllipseImp::getClassID(_GUID *classId) const
{
    // A null pointer is accepted and still answers eOk.
    if (classId)
        *classId = kEllipseClassId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEllipseImp::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    assertReadEnabled();
    m_arc.getPlane(plane);
    planarity = KtDb::kPlanar;
    return Tavo::eOk;
}

// Decides which of the two grip layouts applies. It is shared by getGripPoints() and
// moveGripPointsAt(), because an index has a meaning only if both make the same choice. A sweep of
// nearly zero counts as full too.
bool KtDbEllipseImp::isFullForGrips() const
{
    const double sweep = std::fabs(angleAtParam(m_arc.endAng()) - angleAtParam(m_arc.startAng()));
    return std::fabs(sweep - kEllipseTwoPi) <= kEllipseTol || sweep <= kEllipseTol;
}

Tavo::ErrorStatus KtDbEllipseImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints) const
{
    assertReadEnabled();
    // Full ellipse: indices 0 to 3 are the axis ends at successive quarter turns and 4 is the
    // centre. Arc: 0 is the centre, then start, middle and end. moveGripPointsAt() depends on
    // these positions.
    if (isFullForGrips()) {
        for (int k = 0; k < 4; ++k)
            gripPoints.append(m_arc.evalPoint(k * kEllipsePi / 2.0));
        gripPoints.append(m_arc.center());
    } else {
        const double s = m_arc.startAng();
        const double e = m_arc.endAng();
        gripPoints.append(m_arc.center());
        gripPoints.append(m_arc.evalPoint(s));
        gripPoints.append(m_arc.evalPoint((s + e) / 2.0));
        gripPoints.append(m_arc.evalPoint(e));
    }
    return Tavo::eOk;
}

// Three ways to edit: an axis end of a full ellipse changes one radius, an arc's start, middle or
// end leads to a refit, and the centre or several grips together move the whole entity.
Tavo::ErrorStatus KtDbEllipseImp::moveGripPointsAt(const KtArray<int> &indices,
                                                   const KtGeVector3d &offset)
{
    // Later code reads indices[0], so an empty list must be stopped here.
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    recordGraphicsModified(true);
    const KtGeMatrix3d move = KtGeMatrix3d::translation(offset);
    if (isFullForGrips()) {
        if (indices.length() > 1)
            return transformBy(move);
        const KtGePoint3d c = m_arc.center();
        const KtGeVector3d u = m_arc.majorAxis();
        const KtGeVector3d v = m_arc.minorAxis();
        const KtGeVector3d major = u * m_arc.majorRadius();
        const KtGeVector3d minor = v * m_arc.minorRadius();
        double a = m_arc.majorRadius();
        double b = m_arc.minorRadius();
        double moved = 0.0;
        switch (indices[0]) {
        case 0:
        case 2:
            // The radius becomes the distance from the centre to the dragged grip, while the axis
            // directions stay. With a major radius of 5 along x, an offset of (1, 0, 0) on grip 0
            // gives 6; the opposite grip sits at minus the axis, hence the subtraction.
            moved = (indices[0] == 0 ? major + offset : major - offset).length();
            // Dragging an axis end onto the centre would leave no radius, so the edit is dropped
            // and eOk returned.
            if (moved <= kEllipseTol)
                return Tavo::eOk;
            a = moved;
            m_arc.set(c, u, v, a, b);
            break;
        case 1:
        case 3:
            moved = (indices[0] == 1 ? minor + offset : minor - offset).length();
            if (moved <= kEllipseTol)
                return Tavo::eOk;
            b = moved;
            m_arc.set(c, u, v, a, b);
            break;
        case 4:
            (void)transformBy(move);
            break;
        default:
            break;
        }
        // Dragging can make the minor radius the larger one. The axes then change roles, because
        // the ratio must not exceed 1.
        if (m_arc.minorRadius() > m_arc.majorRadius())
            m_arc.set(m_arc.center(), m_arc.minorAxis(), m_arc.majorAxis(), m_arc.minorRadius(),
                      m_arc.majorRadius());
        return Tavo::eOk;
    }

    // The array is expected to hold the four arc grips in the order centre, start, middle, end.
    // The offset is added in world coordinates, and indices outside 0 to 3 are skipped.
    KtArray<KtGePoint3d> grips;
    (void)getGripPoints(grips);
    for (int i = 0; i < indices.length(); ++i)
        if (indices[i] >= 0 && indices[i] < 4)
            grips[indices[i]] += offset;
    const KtGeVector3d n = m_arc.normal();
    KtGeMatrix3d toPlane;
    toPlane.setToWorldToPlane(n);
    KtGePoint3d points[4];
    for (int i = 0; i < 4; ++i)
        points[i] = KtGePoint3d(grips[i]).transformBy(toPlane);
    // The fit works in two dimensions. The height of the centre is kept here, before z is cleared,
    // and handed over so that the result returns to its own plane.
    const double elevation = points[0].z;
    for (auto &point : points)
        point.z = 0.0;
    const KtGeMatrix3d toWorld = toPlane.inverse();

    const int index = indices[0];
    if (indices.length() > 1 || index < 1 || index > 3)
        return transformBy(move);
    if (index == 1 || index == 3) {
        // If the start or end is dropped onto the centre, the middle of the chord takes over as
        // centre. With the start moved to (0, 0) and the end at (4, 0), it becomes (2, 0).
        if (points[index].isEqualTo(points[0])) {
            points[0] = points[1] + (points[3] - points[1]) / 2.0;
        } else if (points[index].isEqualTo(points[2]) || points[1].isEqualTo(points[3])) {
            return Tavo::eOk;
        }
    } else if (points[2].isEqualTo(points[0]) || points[2].isEqualTo(points[1])
               || points[2].isEqualTo(points[3])) {
        return Tavo::eOk;
    }
    // The last argument asks for a circular arc through the three points when the elliptical fit
    // fails.
    setEllipticarcProp(points, n, elevation, toWorld, this, false);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEllipseImp::getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const
{
    return getGripPoints(stretchPoints);
}

// The indices are tested only for being empty; whichever points are named, the whole ellipse
// moves.
Tavo::ErrorStatus KtDbEllipseImp::moveStretchPointsAt(const KtArray<int> &indices,
                                                      const KtGeVector3d &offset)
{
    if (indices.isEmpty())
        return Tavo::eInvalidInput;
    return transformBy(KtGeMatrix3d::translation(offset));
}

Tavo::ErrorStatus KtDbEllipseImp::getOsnapPoints(KtDb::OsnapMode mode, const KtGePoint3d &pickPoint,
                                                 const KtGeMatrix3d &viewXform,
                                                 KtArray<KtGePoint3d> &snapPoints) const
{
    assertReadEnabled();
    const bool closed = isClosed();
    const double s = m_arc.startAng();
    const double e = m_arc.endAng();
    switch (mode) {
    // A closed ellipse offers no end or middle snap, since its start is merely where the parameter
    // range begins.
    case KtDb::kOsModeEnd:
        if (!closed) {
            snapPoints.append(m_arc.startPoint());
            snapPoints.append(m_arc.endPoint());
        }
        break;
    case KtDb::kOsModeMid:
        if (!closed)
            snapPoints.append(m_arc.evalPoint((s + e) / 2.0));
        break;
    case KtDb::kOsModeCen:
        snapPoints.append(m_arc.center());
        break;
    case KtDb::kOsModeQuad: {
        const double from = angleAtParam(s);
        const double to = angleAtParam(e);
        // The quarter points are tested as angles but evaluated as parameters. That works because
        // the two coincide at multiples of a quarter turn.
        for (int k = 0; k < 4; ++k) {
            const double quadrant = k * kEllipsePi / 2.0;
            if (closed || (from <= quadrant && quadrant <= to))
                snapPoints.append(m_arc.evalPoint(quadrant));
        }
        break;
    }
    case KtDb::kOsModeNear:
        appendNearestSnap(pickPoint, viewXform, snapPoints);
        break;
    default:
        break;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEllipseImp::transformBy(const KtGeMatrix3d &xform)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    recordGraphicsModified(true);
    KtGeVector3d u = m_arc.majorAxis();
    KtGeVector3d v = m_arc.minorAxis();
    u.transformBy(xform);
    v.transformBy(xform);
    // Refuses only a transform that reduces both axes to nothing. The test uses transformed
    // copies, so m_arc is still unchanged at this point.
    if (u.length() == 0.0 && v.length() == 0.0)
        return Tavo::eInvalidInput;
    m_arc.transformBy(xform);
    (void)xDataTransformBy(xform);
    return Tavo::eOk;
}

KtDbEllipse *KtDbEllipseImp::copyOfEllipse() const
{
    // A clone that is null or not an ellipse leads to the manual copy below. Either way the caller
    // owns the result.
    if (auto *ellipse = KtDbEllipse::cast(facade()->clone()))
        return ellipse;
    // Without the copy filer of the clone machinery the ellipse copies itself.
    auto *ellipse = new KtDbEllipse;
    copyCommonDataTo(ellipse);
    ellipseImpOf(ellipse)->m_arc = m_arc;
    return ellipse;
}

Tavo::ErrorStatus KtDbEllipseImp::getTransformedCopy(const KtGeMatrix3d &xform,
                                                     KtDbEntity *&copy) const
{
    assertReadEnabled();
    KtDbEllipse *ellipse = copyOfEllipse();
    const Tavo::ErrorStatus es = ellipse->transformBy(xform);
    // The failed copy is deleted here and the output pointer is left as it was; ownership passes
    // to the caller only on success.
    if (es != Tavo::eOk) {
        delete ellipse;
        return es;
    }
    copy = ellipse;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEllipseImp::explode(KtArray<KtRxObject *> &) const
{
    return Tavo::eCannotExplodeEntity;
}

bool KtDbEllipseImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    if (!worldDraw)
        return true;
    KtArray<KtGePoint3d> points;
    KtArray<double> params;
    // The permitted distance between chords and curve comes from the drawing context, so the
    // number of points depends on the current display.
    const double deviation = worldDraw->deviation(kKtGiMaxDevForCurve, m_arc.center());
    m_arc.getSamplePoints(m_arc.startAng(), m_arc.endAng(), deviation, points, params);
    if (points.isEmpty())
        return true;
    const KtGeVector3d n = m_arc.normal();
    // A normal is passed only if both radii are positive; a flattened ellipse has no dependable
    // plane.
    const bool hasNormal = m_arc.majorRadius() > 0.0 && m_arc.minorRadius() > 0.0;
    (void)worldDraw->geometry().polyline(static_cast<std::uint32_t>(points.length()),
                                         points.asArrayPtr(), hasNormal ? &n : nullptr, -1);
    return true;
}

Tavo::ErrorStatus KtDbEllipseImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                   KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                                   bool &exchangeXData)
{
    // Files of version AC1009 and older have no ellipse: their writer puts a polyline of
    // points along it in its place. The ellipse itself stays in the drawing; nothing here
    // replaces or erases it.
    return KtDbCurveImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
}

// Replaces the ellipse by sampled points for the old file format. The sampling distance is derived
// from the major radius.
bool KtDbEllipseImp::getR12Polyline(PvDbR12Polyline &polyline) const
{
    assertReadEnabled();
    KtArray<KtGePoint3d> points;
    KtArray<double> params;
    m_arc.getSamplePoints(m_arc.startAng(), m_arc.endAng(), r12Deviation(m_arc.majorRadius()),
                          points, params);
    // Sampling may yield fewer than two points. What there is gets discarded, and the two ends are
    // used so that the polyline has at least one segment.
    if (points.length() < 2) {
        points.setLogicalLength(0);
        points.append(m_arc.evalPoint(m_arc.startAng()));
        points.append(m_arc.evalPoint(m_arc.endAng()));
    }
    const KtGeVector3d normal = m_arc.normal();
    polyline.setPoints(points, &normal, isClosed());
    return true;
}

void KtDbEllipseImp::list() const
{
    assertReadEnabled();
    KtDbCurveImp::list();
    list_printfWcsPt3dToUcs(m_arc.center(), 11141);
    const KtGeVector3d axes[2] = {majorAxis(), minorAxis()};
    for (int i = 0; i < 2; ++i) {
        double ucs[3] = {0.0, 0.0, 0.0};
        const double wcs[3] = {axes[i].x, axes[i].y, axes[i].z};
        // If the conversion to user coordinates fails, the world components are listed instead of
        // the zeros.
        if (!ktdbWcs2Ucs(wcs, ucs, true)) {
            ucs[0] = wcs[0];
            ucs[1] = wcs[1];
            ucs[2] = wcs[2];
        }
        list_printfPoint3d(KtGePoint3d(ucs[0], ucs[1], ucs[2]), i == 0 ? 11161u : 11162u);
    }
    const double from = startAngle();
    const double to = endAngle();
    // The exact comparison is possible because angleAtParam() returns these very constants for a
    // full ellipse. Start and end are listed only for an arc.
    if (from != 0.0 || to != kEllipseTwoPi) {
        list_printfPoint3d(m_arc.startPoint(), 11152);
        list_printfPoint3d(m_arc.endPoint(), 11153);
        list_printfAngle(from / kEllipsePi * 180.0, 11155);
        list_printfAngle(to / kEllipsePi * 180.0, 11156);
    }
    list_printfReal(radiusRatio(), 11163);
    // The status is ignored on purpose of the listing: getArea() leaves the value alone when it
    // fails, so 0 is printed.
    double area = 0.0;
    (void)getArea(area);
    list_printfArea(area, 11252, database());
    double length = 0.0;
    (void)getDistAtParam(m_arc.endAng(), length);
    list_printfReal(length, 11164);
}

Tavo::ErrorStatus KtDbEllipseImp::audit(KtDbAuditInfo *auditInfo)
{
    // The base class goes first. If it reports the object as unrecoverable, or there is no audit
    // info to report to, the ellipse's own tests do not run.
    const Tavo::ErrorStatus baseStatus = KtDbCurveImp::audit(auditInfo);
    if (baseStatus == Tavo::eUnrecoverableErrors || !auditInfo)
        return baseStatus;
    const KtDbObject *object = facade();
    // Reports one error; when errors are fixed the ellipse is removed and true comes back.
    const auto report = [&](const KtString &value, const wchar_t *validation) {
        auditInfo->errorsFound(1);
        auditInfo->printError(object, value.kwszPtr(), validation, L"Removed");
        if (!auditInfo->fixErrors())
            return false;
        // Erasing needs write access. An object open for reading is raised to writing for the
        // erase and lowered again afterwards.
        if (isWriteEnabled()) {
            (void)erase(true);
        } else if (upgradeOpen(false) == Tavo::eOk) {
            (void)erase(true);
            (void)downgradeOpen();
        }
        auditInfo->errorsFixed(1);
        return true;
    };
    // Remembers an error that was reported but not corrected, so that the remaining tests still
    // run before the status is returned.
    bool unfixed = false;
    const double a = m_arc.majorRadius();
    // With a zero major radius this quotient is meaningless, but it is not read until the radius
    // has passed the next test.
    const double ratio = m_arc.minorRadius() / a;
    if (std::fabs(a) <= KtGeContext::gTol.pointTol()) {
        // Without a major radius the angles mean nothing.
        return report(ktdbFormatErrMessage(L"Ratio %lf", a), L"Not >0") ? Tavo::eUnrecoverableErrors
                                                                        : Tavo::eLeftErrorsUnfixed;
    }
    // The upper limit lies slightly above 1, so that rounding in a near circle is not reported as
    // an error.
    if (ratio > 1.0000000001 || ratio < kEllipseMinRatio) {
        const KtString range = ktdbFormatErrMessage(L"Not %g..%g", static_cast<double>(1e-6f), 1.0);
        if (report(ktdbFormatErrMessage(L"Ratio %lf", ratio), range.kwszPtr()))
            return Tavo::eUnrecoverableErrors;
        unfixed = true;
    }
    const double from = angleAtParam(m_arc.startAng());
    // Same limit as in set(). A full ellipse passes, because its limits of 0 and one turn come
    // back as distinct angles.
    if (std::fabs(angleAtParam(m_arc.endAng()) - from) < 1e-6) {
        if (report(ktdbFormatErrMessage(
                           L"Start angle (%lf) and end angle are equal (degenerate geometry)",
                           from),
                   L"Invalid"))
            return Tavo::eUnrecoverableErrors;
        unfixed = true;
    }
    return unfixed ? Tavo::eLeftErrorsUnfixed : baseStatus;
}

// The curve protocol.

bool KtDbEllipseImp::isClosed() const
{
    assertReadEnabled();
    // Measured on the parameters and not on the points: an arc whose ends nearly meet is still
    // open if it lacks more than 1e-10 of a turn's 6.283.
    return m_arc.endAng() - m_arc.startAng() >= kEllipseTwoPi - kEllipseTol;
}

bool KtDbEllipseImp::isPeriodic() const
{
    // True for an arc as well, since the underlying parameterization repeats after one turn.
    return true;
}

Tavo::ErrorStatus KtDbEllipseImp::getStartParam(double &param) const
{
    assertReadEnabled();
    param = m_arc.startAng();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEllipseImp::getEndParam(double &param) const
{
    assertReadEnabled();
    param = m_arc.endAng();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEllipseImp::getStartPoint(KtGePoint3d &point) const
{
    assertReadEnabled();
    point = m_arc.startPoint();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEllipseImp::getEndPoint(KtGePoint3d &point) const
{
    assertReadEnabled();
    point = m_arc.endPoint();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEllipseImp::getPointAtParam(double param, KtGePoint3d &point) const
{
    assertReadEnabled();
    point = m_arc.evalPoint(param);
    return Tavo::eOk;
}

// Gives the parameter of a point within the arc's range. Otherwise it returns eInvalidInput but
// still sets param to one of the two ends, which the curve extension's extend() uses while
// ignoring the status.
Tavo::ErrorStatus KtDbEllipseImp::getParamAtPoint(const KtGePoint3d &point, double &param) const
{
    assertReadEnabled();
    const double q = m_arc.paramOf(point);
    double s = m_arc.startAng();
    double e = m_arc.endAng();
    if (s <= q && q <= e) {
        param = q;
        return Tavo::eOk;
    }
    if (e < s) {
        const double t = s;
        s = e;
        e = t;
    }
    // c is the distance from the middle of the arc, later brought into one turn. For limits 0 and
    // 1.571, a q of 2 gives 1.215, below half a turn, so the end is nearer; a q of 5 gives 4.215,
    // so the start is.
    const double d = e - s;
    double c = q - (s + d / 2.0);
    // Must come before the loops, which could not bring an infinite value into range.
    if (!std::isfinite(c)) {
        param = s;
        return Tavo::eInvalidInput;
    }
    // Far-out parameters (from a damaged file) take their whole turns in one step.
    if (!(std::fabs(c) < 1e6))
        c -= kEllipseTwoPi * std::floor(c / kEllipseTwoPi);
    // A value that lands within the tolerance of zero is settled at once as the end here and as
    // the start in the loop below.
    while (c < 0.0) {
        c += kEllipseTwoPi;
        if (std::fabs(c) <= kEllipseTol) {
            param = e;
            return Tavo::eInvalidInput;
        }
    }
    while (c > kEllipseTwoPi) {
        c -= kEllipseTwoPi;
        if (std::fabs(c) <= kEllipseTol) {
            param = s;
            return Tavo::eInvalidInput;
        }
    }
    param = c < kEllipsePi ? e : s;
    return Tavo::eInvalidInput;
}

// Length from the start to param, limited to the arc: a param before the start is treated as the
// start, one past the end gives the full length.
Tavo::ErrorStatus KtDbEllipseImp::getDistAtParam(double param, double &dist) const
{
    assertReadEnabled();
    double s = m_arc.startAng();
    double e = m_arc.endAng();
    if (s > e)
        s = e;
    const double p = param < s ? s : (param > e ? e : param);
    dist = m_arc.length(s, p, KtGeContext::gTol.pointTol());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEllipseImp::getParamAtDist(double dist, double &param) const
{
    assertReadEnabled();
    try {
        // Distances are measured from the start of the arc. If the call throws, the assignment
        // does not take place and param keeps its value.
        param = m_arc.paramAtLength(m_arc.startAng(), dist, true, KtGeContext::gTol.pointTol());
    } catch (const wchar_t *) {
        // The geometry library reports its only refusal, bad input, by throwing its name.
        return Tavo::eInvalidInput;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEllipseImp::getFirstDeriv(double param, KtGeVector3d &deriv) const
{
    assertReadEnabled();
    // Derivative of centre + a cos t * u + b sin t * v with respect to the parameter, not the
    // angle. At t = 0 it is b times the minor direction.
    deriv = m_arc.majorAxis() * (-m_arc.majorRadius() * std::sin(param))
            + m_arc.minorAxis() * (m_arc.minorRadius() * std::cos(param));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEllipseImp::getSecondDeriv(double param, KtGeVector3d &deriv) const
{
    assertReadEnabled();
    // Second derivative by the same parameter; at t = 0 it points from the curve to the centre
    // with length a.
    deriv = m_arc.majorAxis() * (-m_arc.majorRadius() * std::cos(param))
            - m_arc.minorAxis() * (m_arc.minorRadius() * std::sin(param));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEllipseImp::getClosestPointTo(const KtGePoint3d &given, KtGePoint3d &closest,
                                                    bool extend) const
{
    // The zero direction tells the overload below to look for the nearest point in space instead
    // of along a projection.
    return getClosestPointTo(given, KtGeVector3d(0.0, 0.0, 0.0), closest, extend);
}

Tavo::ErrorStatus KtDbEllipseImp::getClosestPointTo(const KtGePoint3d &given,
                                                    const KtGeVector3d &direction,
                                                    KtGePoint3d &closest, bool extend) const
{
    assertReadEnabled();
    // Extending means widening a local copy to the full ellipse, so the entity's own limits stay
    // unchanged.
    KtGeEllipArc3d curve(m_arc);
    if (extend)
        curve.setAngles(0.0, kEllipseTwoPi);
    if (direction.isZeroLength())
        closest = curve.closestPointTo(given);
    else
        closest = curve.projClosestPointTo(given, direction);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEllipseImp::getOrthoProjectedCurve(const KtGePlane &plane,
                                                         KtDbCurve *&projected) const
{
    return getProjectedCurve(plane, plane.normal(), projected);
}

Tavo::ErrorStatus KtDbEllipseImp::getProjectedCurve(const KtGePlane &plane,
                                                    const KtGeVector3d &direction,
                                                    KtDbCurve *&projected) const
{
    // A direction lying in the plane never reaches it, so there is no projection.
    if (std::fabs(direction.dotProduct(plane.normal())) <= kEllipseTol) {
        projected = nullptr;
        return Tavo::eInvalidInput;
    }
    KtGeEntity3d *image = m_arc.project(plane, direction);
    // The projection is turned into a new entity, and the temporary geometry is deleted. Shapes
    // other than elliptical arcs and segments give null although the status is eOk, so callers
    // must test the pointer.
    projected = ellipseDbCurveOf(image);
    delete image;
    return Tavo::eOk;
}

// Looks up the extension that holds the offset and extend operations. Null means that its class or
// the facade is not available, and the callers turn that into eNotApplicable.
const KtDbEllipseCurvePE *KtDbEllipseImp::curvePE() const
{
    KtRxClass *key = KtDbEllipseCurvePE::desc();
    if (!key || !facade())
        return nullptr;
    return KtDbEllipseCurvePE::cast(facade()->queryX(key));
}

Tavo::ErrorStatus KtDbEllipseImp::getOffsetCurves(double distance, KtArray<void *> &curves) const
{
    const KtDbEllipseCurvePE *extension = curvePE();
    if (!extension)
        return Tavo::eNotApplicable;
    return extension->getOffsetCurves(static_cast<const KtDbCurve *>(facade()), distance, curves);
}

Tavo::ErrorStatus KtDbEllipseImp::extend(double newParam)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    const KtDbEllipseCurvePE *extension = curvePE();
    if (!extension)
        return Tavo::eNotApplicable;
    // Control goes to the extension, which calls the facade's setters and so comes back to this
    // object. Write access is checked before that round trip.
    return extension->extend(static_cast<KtDbCurve *>(facade()), newParam);
}

Tavo::ErrorStatus KtDbEllipseImp::extend(bool extendStart, const KtGePoint3d &toPoint)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    const KtDbEllipseCurvePE *extension = curvePE();
    if (!extension)
        return Tavo::eNotApplicable;
    return extension->extend(static_cast<KtDbCurve *>(facade()), extendStart, toPoint);
}

Tavo::ErrorStatus KtDbEllipseImp::getSplitCurves(const KtArray<double> &params,
                                                 KtArray<void *> &curves) const
{
    if (params.isEmpty())
        return Tavo::eOk;
    const double s = m_arc.startAng();
    const double e = m_arc.endAng();
    // Copies the whole ellipse and narrows it to one piece. A limit that already matches is left
    // alone, which keeps it exact. The caller owns the pieces and finds them as KtDbEllipse
    // pointers in the array.
    const auto piece = [&](double from, double to) {
        KtDbEllipse *ellipse = copyOfEllipse();
        if (std::fabs(from - s) > kEllipseTol)
            (void)ellipse->setStartParam(from);
        if (std::fabs(to - e) > kEllipseTol)
            (void)ellipse->setEndParam(to);
        curves.append(ellipse);
    };
    if (!isClosed()) {
        // b is where the next piece begins. Limits 0 and 3 with parameters 1 and 2 give 0 to 1, 1
        // to 2 and 2 to 3; a repeated parameter or one equal to the start makes no empty piece.
        // The parameters are used in the order given.
        double b = s;
        for (int i = 0; i < params.length(); ++i) {
            if (!ellipseSameParam(params[i], b)) {
                piece(b, params[i]);
                b = params[i];
            }
        }
        if (!ellipseSameParam(b, e))
            piece(b, e);
        return Tavo::eOk;
    }
    // A closed ellipse has no natural start, so cutting begins at the first parameter, and the
    // last piece runs through the seam. Parameters 1 and 2 give 1 to 2 and 2 to 7.283.
    const double first = params[0];
    double b = first;
    int made = 0;
    for (int i = 1; i < params.length(); ++i) {
        if (!ellipseSameParam(params[i], b)) {
            piece(b, params[i]);
            b = params[i];
            ++made;
        }
    }
    // If the list ends where it began, the pieces already go all the way round and no last one is
    // needed.
    if (made > 0 && ellipseSameParam(b, first))
        return Tavo::eOk;
    // The last piece ends at the first cut, one turn on. The steps below keep this end above b by
    // at most one turn; with the single parameter 1 the result is one full ellipse from 1 to
    // 7.283.
    double end = first + kEllipseTwoPi;
    if (std::isfinite(end) && std::isfinite(b)) {
        // A whole-turn step first, then at most a few single turns: far out, a turn may be
        // below the spacing of doubles.
        end -= kEllipseTwoPi * std::floor((end - b) / kEllipseTwoPi);
        for (int i = 0; i < 4 && end <= b; ++i)
            end += kEllipseTwoPi;
        for (int i = 0; i < 4 && end > b + kEllipseTwoPi; ++i)
            end -= kEllipseTwoPi;
    }
    piece(b, end);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEllipseImp::getSplitCurves(const KtArray<KtGePoint3d> &points,
                                                 KtArray<void *> &curves) const
{
    return splitAtPointParams(points, curves);
}

Tavo::ErrorStatus KtDbEllipseImp::getArea(double &area) const
{
    if (isClosed()) {
        // Area of the full ellipse: radii of 2 and 1 give 6.283.
        area = kEllipsePi * m_arc.majorRadius() * m_arc.minorRadius();
        return Tavo::eOk;
    }
    double value = 0.0;
    // If no area can be formed for the arc, the output is left as the caller set it.
    if (!m_arc.area(m_arc.startAng(), m_arc.endAng(), value))
        return Tavo::eNotApplicable;
    area = value;
    return Tavo::eOk;
}

// Filing.

Tavo::ErrorStatus KtDbEllipseImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    if (KtDbCurveImp::dwgInFields(filer) != Tavo::eOk)
        return filer->filerStatus();
    KtGePoint3d center;
    KtGeVector3d major;
    KtGeVector3d n;
    double ratio = 0.0;
    double start = 0.0;
    double end = 0.0;
    (void)filer->readPoint3d(&center);
    (void)filer->readVector3d(&major);
    (void)filer->readVector3d(&n);
    (void)filer->readDouble(&ratio);
    (void)filer->readDouble(&start);
    (void)filer->readDouble(&end);
    // One test covers all six reads, so a record that breaks off does not change the geometry. The
    // last two values are parameters, whereas set() takes angles; the parameter setters that
    // follow store the filed values themselves.
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    (void)set(center, ellipseFiledNormal(n), major, ratio, start, end);
    (void)setStartParam(start);
    (void)setEndParam(end);
    return filer->filerStatus();
}

// The order here must match the reads in dwgInFields(): centre, major axis, normal, ratio, then
// the two limits as parameters.
Tavo::ErrorStatus KtDbEllipseImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    if (KtDbCurveImp::dwgOutFields(filer) != Tavo::eOk)
        return filer->filerStatus();
    (void)filer->writePoint3d(m_arc.center());
    (void)filer->writeVector3d(majorAxis());
    (void)filer->writeVector3d(ellipseFiledNormal(m_arc.normal()));
    (void)filer->writeDouble(radiusRatio());
    (void)filer->writeDouble(m_arc.startAng());
    (void)filer->writeDouble(m_arc.endAng());
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbEllipseImp::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbCurveImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the ellipse's own subclass data there is nothing to read, and the ellipse keeps its
    // present geometry.
    if (!filer->atSubclassData(KtDbEllipse::desc()->name()))
        return Tavo::eOk;
    KtGePoint3d center;
    KtGeVector3d major;
    // The normal is the one value with a usable default, so a file may leave out group 210. The
    // ratio starts at 0, so that a file without group 40 is refused after the loop.
    KtGeVector3d n = KtGeVector3d::kZAxis;
    double ratio = 0.0;
    double start = 0.0;
    double end = 0.0;
    resbuf rb{};
    if (filer->readResBuf(&rb) != Tavo::eOk)
        return Tavo::eInvalidInput;
    do {
        switch (rb.restype) {
        case 10:
            center.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 11:
            major.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 40:
            ratio = rb.resval.rreal;
            break;
        case 41:
            start = rb.resval.rreal;
            break;
        case 42:
            end = rb.resval.rreal;
            break;
        case 210:
            n.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        // Groups not handled here go to the shared reader and do not end the loop; it ends when a
        // read fails.
        default:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    } while (filer->readResBuf(&rb) == Tavo::eOk);
    // The negated comparison also refuses a ratio that is not a number.
    if (!(ratio <= 1.0000000001) || ratio < kEllipseMinRatio)
        return Tavo::eInvalidInput;
    (void)set(center, n, major, ratio, start, end);
    (void)setStartParam(start);
    (void)setEndParam(end);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbEllipseImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbCurveImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    // For older formats the fields of the base class are written, but none of the ellipse's own.
    if (filerVersion(filer) < static_cast<int>(KtDb::kDwgAC1010))
        return filer->filerStatus();
    (void)filer->writeString(100, KtDbEllipse::desc()->name());
    (void)filer->writePoint3d(10, m_arc.center());
    (void)filer->writeVector3d(11, majorAxis(), 16);
    (void)filer->writeVector3d(210, m_arc.normal(), 16);
    (void)filer->writeDouble(40, radiusRatio());
    (void)filer->writeDouble(41, m_arc.startAng(), 16);
    (void)filer->writeDouble(42, m_arc.endAng(), 16);
    return filer->filerStatus();
}
