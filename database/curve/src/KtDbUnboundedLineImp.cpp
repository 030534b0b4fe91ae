// What the ray and the construction line share: their data, projections, offsets and filing.

#include "KtDbUnboundedLineImp.h"

#include "KtDbCurve.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbListOutput.h"
#include "KtDbSystemInternals.h"
#include "KtDbUcsConversion.h"
#include "KtGePlane.h"
#include "KtGeVector2d.h"
#include "TavoResBuf.h"

#include <cmath>

namespace {

// One tolerance serves three checks here: how near an angle may come to a full turn, how small an
// angle out of the plane goes unlisted, and how small the dot product of a projection direction
// and the plane normal may be.
constexpr double kUnboundedLineTol = 1e-10;
constexpr double kUnboundedLineTwoPi = 6.283185307179586;

/// angle in [0, 2 pi): a full turn, or one short of it by rounding only, is no turn.
double unboundedLineWrapAngle(double angle)
{
    // 6.28318530717 lies within the tolerance of a full turn and comes back as 0.0, while 6.28 is
    // too far off and is returned unchanged.
    return angle >= kUnboundedLineTwoPi - kUnboundedLineTol ? 0.0 : angle;
}

} // namespace

KtDbUnboundedLineImp::KtDbUnboundedLineImp(KtDbObject *facade, const KtGeVector3d &direction)
    : KtDbCurveImp(facade), m_direction(direction)
{}

KtDbUnboundedLineImp::~KtDbUnboundedLineImp() = default;

KtGePoint3d KtDbUnboundedLineImp::basePoint() const
{
    assertReadEnabled();
    return m_base;
}

Tavo::ErrorStatus KtDbUnboundedLineImp::setBasePoint(const KtGePoint3d &point)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_base = point;
    return Tavo::eOk;
}

KtGeVector3d KtDbUnboundedLineImp::unitDir() const
{
    assertReadEnabled();
    return m_direction;
}

// The vector is normalized before it is stored, so (3, 4, 0) becomes (0.6, 0.8, 0) and a parameter
// along the line is a length. A refused write returns first and leaves the old direction in place.
Tavo::ErrorStatus KtDbUnboundedLineImp::setUnitDir(const KtGeVector3d &direction)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_direction = direction.normal();
    return Tavo::eOk;
}

// Infinitely many planes hold a line. This takes the one through the base point whose normal
// perpVector derives from the direction, and kLinear tells the caller that the plane is not
// unique.
Tavo::ErrorStatus KtDbUnboundedLineImp::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    assertReadEnabled();
    plane.set(m_base, m_direction.perpVector());
    planarity = KtDb::kLinear;
    return Tavo::eOk;
}

// The flags of the curve base are kept and one more bit is set on top of them.
std::uint32_t KtDbUnboundedLineImp::setAttributes(KtGiDrawableTraits *traits)
{
    return KtDbCurveImp::setAttributes(traits) | 0x100;
}

void KtDbUnboundedLineImp::listLine(bool angleFromPlane) const
{
    assertReadEnabled();
    KtDbCurveImp::list();
    const double wcsBase[3] = {m_base.x, m_base.y, m_base.z};
    const double wcsDirection[3] = {m_direction.x, m_direction.y, m_direction.z};
    // The output arrays start as copies of the world values because the results of the conversions
    // are not looked at. The last argument of the conversion is false for the base, a position,
    // and true for the direction, a vector.
    double base[3] = {m_base.x, m_base.y, m_base.z};
    double direction[3] = {m_direction.x, m_direction.y, m_direction.z};
    (void)ktdbWcs2Ucs(wcsBase, base, false);
    (void)ktdbWcs2Ucs(wcsDirection, direction, true);
    list_printfPoint3d(KtGePoint3d(base[0], base[1], base[2]), 11171);
    list_printfPoint3d(KtGePoint3d(direction[0], direction[1], direction[2]), 11172);

    KtGeVector3d normal;
    ucsNormalVector(normal);
    // Taking away the part along the UCS normal leaves the direction as it appears in the UCS
    // plane: with normal (0, 0, 1), the direction (0.6, 0, 0.8) becomes (0.6, 0, 0).
    const KtGeVector3d inPlane = m_direction - normal * m_direction.dotProduct(normal);
    // A line along the UCS normal has no direction in the plane: angle 0 there, a right angle
    // out of it.
    if (inPlane.isZeroLength()) {
        list_printfAngle(0.0, 11173);
        if (angleFromPlane && !m_direction.isZeroLength())
            list_printfAngle(m_direction.dotProduct(normal) > 0.0 ? kUnboundedLineTwoPi / 4.0
                                                                  : kUnboundedLineTwoPi * 0.75,
                             11174);
        return;
    }
    list_printfAngle(unboundedLineWrapAngle(ucsXDir().angleTo(inPlane, normal)), 11173);
    if (!angleFromPlane)
        return;
    // The reference axis is chosen so that a line climbing towards the normal gives a small
    // positive angle. With normal +Z, (1, 0, 1) gives 45 degrees and (1, 0, -1) gives 315, which
    // agrees with the three quarter turn listed above for a line against the normal.
    const double fromPlane =
            unboundedLineWrapAngle(inPlane.angleTo(m_direction, inPlane.crossProduct(normal)));
    // A line lying in the UCS plane gets no second angle.
    if (std::fabs(fromPlane) > kUnboundedLineTol)
        list_printfAngle(fromPlane, 11174);
}

Tavo::ErrorStatus KtDbUnboundedLineImp::getSecondDeriv(double, KtGeVector3d &deriv) const
{
    assertReadEnabled();
    deriv = KtGeVector3d(0.0, 0.0, 0.0);
    return Tavo::eOk;
}

// A zero view vector asks the overload below for the nearest point in space, not the nearest as
// seen from some direction.
Tavo::ErrorStatus KtDbUnboundedLineImp::getClosestPointTo(const KtGePoint3d &given,
                                                          KtGePoint3d &closest, bool extend) const
{
    return getClosestPointTo(given, KtGeVector3d(0.0, 0.0, 0.0), closest, extend);
}

// Finds the parameter whose point looks nearest to the given one along view, by dropping the view
// component from both vectors and projecting one on the other. The view must be of unit length or
// zero; zero drops nothing. With base at the origin, direction (0.6, 0, 0.8), view (0, 0, 1) and
// given (3, 0, 7), the vectors become (0.6, 0, 0) and (3, 0, 0), so the result is 1.8 / 0.36 = 5.
double KtDbUnboundedLineImp::paramSeenAlong(const KtGePoint3d &given,
                                            const KtGeVector3d &view) const
{
    KtGeVector3d along = m_direction;
    KtGeVector3d toGiven = given - m_base;
    along -= view * along.dotProduct(view);
    toGiven -= view * toGiven.dotProduct(view);
    const double squared = along.dotProduct(along);
    // Seen end on, the line shrinks to a point and the division would be by zero, so the base
    // point's parameter 0 answers.
    return squared > 0.0 ? toGiven.dotProduct(along) / squared : 0.0;
}

// The cast is unchecked, so the curve must be one whose implementation derives from this class, as
// those from copyOfSelf and newOfSameClass are.
KtDbUnboundedLineImp *KtDbUnboundedLineImp::impOf(KtDbCurve *curve)
{
    return static_cast<KtDbUnboundedLineImp *>(KtDbSystemInternals::getImpObject(curve));
}

KtDbCurve *KtDbUnboundedLineImp::copyOfSelf() const
{
    if (auto *curve = KtDbCurve::cast(facade()->clone()))
        return curve;
    // Without the copy filer of the clone machinery the line copies itself.
    KtDbCurve *curve = newOfSameClass();
    // The common entity data goes over first, then the two values that define the line, written
    // straight into the new implementation.
    copyCommonDataTo(curve);
    KtDbUnboundedLineImp *imp = impOf(curve);
    imp->m_base = m_base;
    imp->m_direction = m_direction;
    return curve;
}

// Projects two points of the line, the base and the point one direction vector further on, and
// lays a copy through their images. A line perpendicular to the plane gives one image for both;
// that returns eInvalidInput before a copy is made and leaves projected as it was.
Tavo::ErrorStatus KtDbUnboundedLineImp::getOrthoProjectedCurve(const KtGePlane &plane,
                                                               KtDbCurve *&projected) const
{
    assertReadEnabled();
    const KtGePoint3d first = m_base.orthoProject(plane);
    const KtGePoint3d second = (m_base + m_direction).orthoProject(plane);
    if (first.isEqualTo(second))
        return Tavo::eInvalidInput;
    KtDbCurve *curve = copyOfSelf();
    KtDbUnboundedLineImp *imp = impOf(curve);
    (void)imp->setBasePoint(first);
    (void)imp->setUnitDir(second - first);
    projected = curve;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbUnboundedLineImp::getProjectedCurve(const KtGePlane &plane,
                                                          const KtGeVector3d &direction,
                                                          KtDbCurve *&projected) const
{
    assertReadEnabled();
    // A direction parallel to the plane never reaches it, so there is no image to compute. Both
    // refusals in this method also clear the result pointer.
    if (std::fabs(direction.dotProduct(plane.normal())) <= kUnboundedLineTol) {
        projected = nullptr;
        return Tavo::eInvalidInput;
    }
    const KtGePoint3d first = m_base.project(plane, direction);
    const KtGePoint3d second = (m_base + m_direction).project(plane, direction);
    // Projected along its own direction the line collapses to a point: it has no direction.
    if (first.isEqualTo(second)) {
        projected = nullptr;
        return Tavo::eInvalidInput;
    }
    // The result starts as a new object and not as a copy of this line, so just the base point and
    // direction are carried into it.
    KtDbCurve *curve = newOfSameClass();
    KtDbUnboundedLineImp *imp = impOf(curve);
    (void)imp->setBasePoint(first);
    (void)imp->setUnitDir(second - first);
    projected = curve;
    return Tavo::eOk;
}

// Offsets in the world XY plane, to the left of the direction for a positive distance. A line
// along +X with distance 2 has side (0, 2), so its base moves by (0, 2, 0); -2 moves it the other
// way. The elevation of the base and the direction stay as they are.
Tavo::ErrorStatus KtDbUnboundedLineImp::getOffsetCurves(double distance,
                                                        KtArray<void *> &curves) const
{
    assertReadEnabled();
    KtDbCurve *curve = copyOfSelf();
    KtGeVector2d side = KtGeVector2d(m_direction.x, m_direction.y).normal();
    side.rotateBy(1.5707963267948966);
    side *= distance;
    KtDbUnboundedLineImp *imp = impOf(curve);
    (void)imp->setBasePoint(m_base + KtGeVector3d(side.x, side.y, 0.0));
    (void)imp->setUnitDir(m_direction);
    curves.append(curve);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbUnboundedLineImp::getOffsetCurvesGivenPlaneNormal(
        const KtGeVector3d &planeNormal, double distance, KtArray<void *> &curves) const
{
    assertReadEnabled();
    // The offset must stay in a plane that contains the line, so a normal that is zero or not
    // perpendicular to the direction is refused before anything is copied.
    if (planeNormal.isZeroLength() || !planeNormal.isPerpendicularTo(m_direction))
        return Tavo::eInvalidInput;
    // For direction +X and normal +Z the cross product is (0, -1, 0), so a distance of 2 moves the
    // base by (0, -2, 0).
    const KtGeVector3d offset = m_direction.crossProduct(planeNormal).normal() * distance;
    KtDbCurve *curve = copyOfSelf();
    (void)impOf(curve)->setBasePoint(m_base + offset);
    curves.append(curve);
    return Tavo::eOk;
}

// The base point is read before the direction, the order in which dwgOutFields writes them. The
// vector is stored as it was filed, without being normalized.
Tavo::ErrorStatus KtDbUnboundedLineImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbCurveImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->readPoint3d(&m_base);
    (void)filer->readVector3d(&m_direction);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbUnboundedLineImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbCurveImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writePoint3d(m_base);
    (void)filer->writeVector3d(m_direction);
    return Tavo::eOk;
}

// Reads groups until the filer reports something other than eOk. Group 10 is the base point and
// group 11 the direction, stored as read; other groups go to dxfReadData.
Tavo::ErrorStatus KtDbUnboundedLineImp::dxfInLineFields(KtDbDxfFiler *filer,
                                                        const wchar_t *subclass)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbCurveImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the marker of the given subclass there is nothing here to read: base and direction
    // keep their values and the result is still eOk.
    if (!filer->atSubclassData(subclass))
        return Tavo::eOk;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 10)
            m_base.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        else if (rb.restype == 11)
            m_direction.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        else
            (void)dxfReadData(filer, rb.restype, rb);
    }
    return Tavo::eOk;
}

// Writes the subclass marker that dxfInLineFields looks for, then groups 10 and 11. Write results
// are dropped here, so a caller has to ask the filer for its status.
void KtDbUnboundedLineImp::dxfOutLineFields(KtDbDxfFiler *filer, const wchar_t *subclass) const
{
    (void)filer->writeString(100, subclass);
    (void)filer->writePoint3d(10, m_base);
    (void)filer->writeVector3d(11, m_direction, 16);
}
