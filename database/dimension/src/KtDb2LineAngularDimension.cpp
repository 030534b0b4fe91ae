// The two-line angular dimension: its data, filing, grips, snaps, transform and listing.

#include "KtDb2LineAngularDimension.h"

#include "Kt2LineAngularDimRecomputor.h"
#include "KtDb2LineAngularDimensionImp.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbListOutput.h"
#include "KtDbSystemInternals.h"
#include "KtGeContext.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cmath>

namespace {

// The identifier getClassID hands out for this kind; it belongs to the stored class, so its value
// has to stay constant.
constexpr _GUID k2LineAngularDimensionClassId = {
        0xEE97C59B, 0x3225, 0x4522, {0x99, 0x31, 0xE2, 0x57, 0x90, 0x6A, 0x69, 0xC6}};

constexpr double kTwoLinePi = 3.141592653589793;
constexpr double kTwoLineTwoPi = 6.283185307179586;

// Labels of the database string table.
constexpr unsigned kTwoLineListTextPoint = 11372;
constexpr unsigned kTwoLineListUserText = 11377;
constexpr unsigned kTwoLineListAsMeasured = 11378;
constexpr unsigned kTwoLineListArcPoint = 11379;
constexpr unsigned kTwoLineListFirstLine = 11388;
constexpr unsigned kTwoLineListSecondLine = 11389;

/// The vertex where the two lines (plane points) meet; false when they do not.
bool twoLineVertex(const KtGePoint3d &start1, const KtGePoint3d &end1, const KtGePoint3d &start2,
                   const KtGePoint3d &end2, KtGePoint3d &vertex)
{
    // Each line goes in as one point and a direction, so the segments themselves need not touch: a
    // line from (1,0) to (2,0) and one from (0,1) to (0,2) meet at (0,0). Parallel lines give no
    // vertex, and callers must then leave the output unused.
    return KtDbDimensionImp::planeCut(end1, end1 - start1, start2, start2 - end2, vertex);
}

/// The arc point for a working arc point arc (plane points), one third into the angle it
/// selects, and the default text place on the bisector at the same radius. False for lines
/// without a vertex or an arc point on the vertex: no angle is selected then.
bool twoLinePlaceArc(const KtGePoint3d &start1, const KtGePoint3d &end1, const KtGePoint3d &start2,
                     const KtGePoint3d &end2, const KtGePoint3d &arc, KtGePoint3d &arcPoint,
                     KtGePoint3d &text)
{
    // Two lines through a vertex bound four sectors, and these directions pick one arbitrarily,
    // depending on how the lines were drawn. The tests below reverse them as needed until they
    // enclose the sector the arc point selects.
    KtGeVector3d s1 = end1 - start1;
    KtGeVector3d s2 = start2 - end2;
    KtGePoint3d vertex;
    if (!twoLineVertex(start1, end1, start2, end2, vertex))
        return false;
    // This points from the arc point back to the vertex, so the whole search runs in the sector
    // opposite the arc. The minus sign where the text is placed, and the cut with the full line
    // for the arc point, bring the results back to the arc's side.
    const KtGeVector3d w = vertex - arc;
    if (w.isZeroLength())
        return false;
    // The point tolerance serves here as a tolerance in radians, because the values compared below
    // are angles.
    const double tol = KtGeContext::gTol.pointTol();
    const double a = s2.angleTo(s1);
    const double e1 = s1.angleTo(w);
    const double e2 = s2.angleTo(w);
    // With w between s1 and s2 the two angles add up to a and nothing is reversed. If w lies
    // beyond s1, e2 exceeds e1 by a and s2 flips; beyond s2 it is s1. In the opposite sector both
    // flip: for lines along +x and +y and an arc point at (3,3), e1 and e2 are 135 degrees, and
    // 360 - 270 = 90 matches a.
    if (std::fabs(e2 - e1 - a) <= tol)
        s2 = -s2;
    else if (std::fabs(e1 - e2 - a) <= tol)
        s1 = -s1;
    else if (std::fabs(kTwoLineTwoPi - (e1 + e2) - a) <= tol) {
        s1 = -s1;
        s2 = -s2;
    }
    const double sweep = s2.angleTo(s1);
    // The base has to be the side from which a counter-clockwise turn by the sweep reaches the
    // other side. If s1 is at most half a turn counter-clockwise from w, s2 is the clockwise side
    // and becomes the base. A wrong choice would turn the bisector out of the sector.
    const KtGeVector3d base = KtDbDimensionImp::planeCcw(w, s1) <= kTwoLinePi ? s2 : s1;
    const KtGeVector3d bisector = KtDbDimensionImp::planeTurned(base, sweep / 2.0);
    const KtGeVector3d t = KtDbDimensionImp::planeTurned(base, sweep / 3.0);
    // Vertex, working arc point and result form an isosceles triangle, as both points share one
    // radius. Its base angle is half of pi less the angle at the vertex, so turning t by that
    // amount gives the direction of the chord.
    const KtGeVector3d k =
            KtDbDimensionImp::planeTurned(t, (kTwoLinePi - KtDbDimensionImp::planeCcw(w, t)) / 2.0);
    // The chord from the arc point to the point at the same radius on the third's line; where
    // the chord runs along that line the arc point is on it already.
    if (!KtDbDimensionImp::planeCut(arc, k, vertex, t, arcPoint)) {
        // The sign keeps the result on the working arc point's side of the vertex, since t itself
        // may point the other way.
        const double side = (arc - vertex).dotProduct(t) < 0.0 ? -1.0 : 1.0;
        arcPoint = vertex + side * vertex.distanceTo(arc) * t.normal();
    }
    const double r = vertex.distanceTo(arcPoint);
    // Continuing the example with (3,3): the radius is about 4.24, the arc point lands at 30
    // degrees, about (3.67, 2.12), and the text at 45 degrees, (3,3). Keeping the arc point off
    // the bisector separates its grip from the default text's.
    text = vertex - r * bisector.normal();
    return true;
}

// Registered with the class below, so that the runtime can create an instance from the class
// alone.
KtRxObject *makeKtDb2LineAngularDimension()
{
    return new KtDb2LineAngularDimension;
}

} // namespace

// The class name given here is also the subclass marker: dxfOutFields writes it as group 100 and
// dxfInFields looks for it. Changing it would make existing DXF data of this kind go unrecognised.
KTRX_DEFINE_CLASS(KtDb2LineAngularDimension, KtDbDimension, L"AcDb2LineAngularDimension",
                  L"AcDbDimension", 19, 0, 0, makeKtDb2LineAngularDimension, L"DIMENSION",
                  L"VuzoduDED Classes")

KtDb2LineAngularDimension::KtDb2LineAngularDimension()
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base is built with a null implementation first, because the implementation needs the
    // facade pointer. Until this call the object has no data, so nothing that reaches the
    // implementation may run earlier.
    KtDbSystemInternals::setImpObject(this, new KtDb2LineAngularDimensionImp(this));
}

KtDb2LineAngularDimension::KtDb2LineAngularDimension(const KtGePoint3d &xLine1Start,
                                                     const KtGePoint3d &xLine1End,
                                                     const KtGePoint3d &xLine2Start,
                                                     const KtGePoint3d &xLine2End,
                                                     const KtGePoint3d &arcPoint,
                                                     const wchar_t *dimText, KtDbObjectId dimStyle)
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(
            this, new KtDb2LineAngularDimensionImp(this, xLine1Start, xLine1End, xLine2Start,
                                                   xLine2End, arcPoint, dimText, dimStyle));
}

KtDb2LineAngularDimension::KtDb2LineAngularDimension(KtDbSystemInternals *internals)
    : KtDbDimension(internals)
{}

KtDb2LineAngularDimension::~KtDb2LineAngularDimension() = default;

KtDb2LineAngularDimensionImp::KtDb2LineAngularDimensionImp(KtDbObject *facade)
    : KtDb3PointAngularDimensionImp(facade)
{}

KtDb2LineAngularDimensionImp::KtDb2LineAngularDimensionImp(
        KtDbObject *facade, const KtGePoint3d &xLine1Start, const KtGePoint3d &xLine1End,
        const KtGePoint3d &xLine2Start, const KtGePoint3d &xLine2End, const KtGePoint3d &arcPoint,
        const wchar_t *text, const KtDbObjectId &styleId)
    : KtDb3PointAngularDimensionImp(facade, xLine2Start, xLine1Start, xLine1End, xLine2End, text,
                                    styleId),
      m_arcPoint(arcPoint)
{}

KtDb2LineAngularDimensionImp::~KtDb2LineAngularDimensionImp() = default;

// The cast is unchecked: the dimension must carry an implementation of this class or of one
// derived from it.
KtDb2LineAngularDimensionImp *KtDb2LineAngularDimensionImp::of(KtDbDimension *dimension)
{
    return static_cast<KtDb2LineAngularDimensionImp *>(
            KtDbSystemInternals::getImpObject(dimension));
}

const KtDb2LineAngularDimensionImp *KtDb2LineAngularDimensionImp::of(const KtDbDimension *dimension)
{
    return static_cast<const KtDb2LineAngularDimensionImp *>(
            KtDbSystemInternals::getImpObject(dimension));
}

KtGePoint3d KtDb2LineAngularDimension::xLine1Start() const
{
    assertReadEnabled();
    return KtDb2LineAngularDimensionImp::of(this)->xLine1Start();
}

// Like the other point setters, this one ends in setKindData with the field to change, so handling
// common to all of them belongs there.
Tavo::ErrorStatus KtDb2LineAngularDimension::setXLine1Start(const KtGePoint3d &point)
{
    return KtDb2LineAngularDimensionImp::of(this)->setXLine1Start(point);
}

KtGePoint3d KtDb2LineAngularDimension::xLine1End() const
{
    assertReadEnabled();
    return KtDb2LineAngularDimensionImp::of(this)->xLine1End();
}

Tavo::ErrorStatus KtDb2LineAngularDimension::setXLine1End(const KtGePoint3d &point)
{
    return KtDb2LineAngularDimensionImp::of(this)->setXLine1End(point);
}

KtGePoint3d KtDb2LineAngularDimension::xLine2Start() const
{
    assertReadEnabled();
    return KtDb2LineAngularDimensionImp::of(this)->xLine2Start();
}

Tavo::ErrorStatus KtDb2LineAngularDimension::setXLine2Start(const KtGePoint3d &point)
{
    return KtDb2LineAngularDimensionImp::of(this)->setXLine2Start(point);
}

KtGePoint3d KtDb2LineAngularDimension::xLine2End() const
{
    assertReadEnabled();
    return KtDb2LineAngularDimensionImp::of(this)->xLine2End();
}

Tavo::ErrorStatus KtDb2LineAngularDimension::setXLine2End(const KtGePoint3d &point)
{
    return KtDb2LineAngularDimensionImp::of(this)->setXLine2End(point);
}

KtGePoint3d KtDb2LineAngularDimension::arcPoint() const
{
    assertReadEnabled();
    return KtDb2LineAngularDimensionImp::of(this)->lineArcPoint();
}

Tavo::ErrorStatus KtDb2LineAngularDimension::setArcPoint(const KtGePoint3d &point)
{
    return KtDb2LineAngularDimensionImp::of(this)->setLineArcPoint(point);
}

bool KtDb2LineAngularDimension::extArcOn() const
{
    assertReadEnabled();
    return KtDbDimensionImp::extArcOn(KtDb2LineAngularDimensionImp::of(this));
}

Tavo::ErrorStatus KtDb2LineAngularDimension::setExtArcOn(bool on)
{
    (void)KtDbDimensionImp::setExtArcOn(KtDb2LineAngularDimensionImp::of(this), on);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2LineAngularDimension::getClassID(GUID *classId) const
{
    return KtDb2LineAngularDimensionImp::of(this)->getClassID(classId);
}

KtGePoint3d KtDb2LineAngularDimensionImp::xLine1Start() const
{
    return m_xLine1Point;
}

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::setXLine1Start(const KtGePoint3d &point)
{
    return setKindData(m_xLine1Point, point);
}

KtGePoint3d KtDb2LineAngularDimensionImp::xLine1End() const
{
    return m_xLine2Point;
}

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::setXLine1End(const KtGePoint3d &point)
{
    return setKindData(m_xLine2Point, point);
}

KtGePoint3d KtDb2LineAngularDimensionImp::xLine2Start() const
{
    return m_centerPoint;
}

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::setXLine2Start(const KtGePoint3d &point)
{
    return setKindData(m_centerPoint, point);
}

KtGePoint3d KtDb2LineAngularDimensionImp::xLine2End() const
{
    return m_definingPoint;
}

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::setXLine2End(const KtGePoint3d &point)
{
    return setKindData(m_definingPoint, point);
}

KtGePoint3d KtDb2LineAngularDimensionImp::lineArcPoint() const
{
    return m_arcPoint;
}

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::setLineArcPoint(const KtGePoint3d &point)
{
    return setKindData(m_arcPoint, point);
}

// The comparison uses the default vector tolerance, so a normal that differs from Z by less than
// that also skips the plane conversion, in both directions alike.
bool KtDb2LineAngularDimensionImp::normalIsPlaneZ() const
{
    return m_normal.isEqualTo(KtGeVector3d::kZAxis);
}

// Memory holds the arc point in world coordinates, while files hold it in the dimension plane.
// This returns a converted copy and leaves the member as it is.
KtGePoint3d KtDb2LineAngularDimensionImp::ocsArcDefPt() const
{
    if (normalIsPlaneZ())
        return m_arcPoint;
    return KtGeMatrix3d::worldToPlane(m_normal) * m_arcPoint;
}

// Converts the member in place, so it may run just once per load, after the normal is known. A
// second call on a tilted dimension would turn the point again.
void KtDb2LineAngularDimensionImp::toWcsArcDefPt()
{
    if (!normalIsPlaneZ())
        m_arcPoint = KtGeMatrix3d::planeToWorld(m_normal) * m_arcPoint;
}

// True when the counter-clockwise turn from first to second is at most pi: from 0 to 90 degrees it
// is 90 and true, from 90 back to 0 it is 270 and false. Exactly opposite vectors count as true.
bool KtDb2LineAngularDimensionImp::isAngleDirectionBetweenVectors(const KtGeVector3d &first,
                                                                  const KtGeVector3d &second)
{
    return planeCcw(first, second) <= kTwoLinePi;
}

// ---- DWG and DXF ------------------------------------------------------------------------------

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // This goes to the common dimension reader and bypasses the three-point parent, since this
    // kind files its own points in its own order. It must come first: the elevation and normal are
    // used below.
    const Tavo::ErrorStatus es = KtDbDimensionImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    KtGePoint2d arc;
    (void)filer->readPoint2d(&arc);
    // Only x and y are in the file; the height comes from the elevation. The point stays in plane
    // coordinates until the conversion at the end.
    m_arcPoint.set(arc.x, arc.y, m_elevation);
    (void)filer->readPoint3d(&m_xLine1Point);
    (void)filer->readPoint3d(&m_xLine2Point);
    (void)filer->readPoint3d(&m_centerPoint);
    (void)filer->readPoint3d(&m_definingPoint);
    toWcsArcDefPt();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbDimensionImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    // DWG fields carry no tags, so the order from here on must match dwgInFields exactly. The
    // height of the arc point is dropped, as reading takes it from the elevation.
    const KtGePoint3d arc = ocsArcDefPt();
    (void)filer->writePoint2d(KtGePoint2d(arc.x, arc.y));
    (void)filer->writePoint3d(m_xLine1Point);
    (void)filer->writePoint3d(m_xLine2Point);
    (void)filer->writePoint3d(m_centerPoint);
    (void)filer->writePoint3d(m_definingPoint);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without this kind's subclass section the points keep their values, and the arc point must
    // not be converted because no plane value was read.
    if (!filer->atSubclassData(KtDb2LineAngularDimension::desc()->name()))
        return Tavo::eOk;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 13:
            m_xLine1Point = dxfPointOf(rb);
            break;
        case 14:
            m_xLine2Point = dxfPointOf(rb);
            break;
        case 15:
            m_centerPoint = dxfPointOf(rb);
            break;
        case 16:
            m_arcPoint = dxfPointOf(rb);
            break;
        // dxfOutFields adds these two groups to a resbuf chain as zeros. They are consumed here,
        // so they never reach the general reader in the default branch.
        case 40:
        case 50:
            break;
        default:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
    // Group 16 arrives in plane coordinates and groups 13 to 15 in world coordinates, so only the
    // arc point is converted.
    toWcsArcDefPt();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, KtDb2LineAngularDimension::desc()->name());
    (void)filer->writePoint3d(13, m_xLine1Point);
    (void)filer->writePoint3d(14, m_xLine2Point);
    (void)filer->writePoint3d(15, m_centerPoint);
    (void)filer->writePoint3d(16, ocsArcDefPt());
    // A resbuf chain shows the groups every dimension kind has, the unused ones at zero.
    if (filer->filerType() == KtDb::kBagFiler) {
        (void)filer->writeDouble(40, 0.0);
        (void)filer->writeDouble(50, 0.0);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::getClassID(_GUID *classId) const
{
    // A null pointer is accepted: nothing is written and the result is still eOk.
    if (classId)
        *classId = k2LineAngularDimensionClassId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    // The record holds the arc point in the plane; the normal is known only after the loop.
    (void)dxfInKindFlatRecord(filer);
    toWcsArcDefPt();
    return filer->filerStatus();
}

// The chain stops at the first point that takes the group, so one group changes at most one point.
// False tells the caller that the group is not one of this kind's points.
bool KtDb2LineAngularDimensionImp::dxfInFlatGroup(const resbuf &rb)
{
    // 50 and 52 are no groups of this kind: the entity's common reader takes them.
    return dxfInFlatPoint(rb, 13, m_xLine1Point) || dxfInFlatPoint(rb, 14, m_xLine2Point)
           || dxfInFlatPoint(rb, 15, m_centerPoint) || dxfInFlatPoint(rb, 16, m_arcPoint);
}

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    dxfOutFlatPoints(filer, m_xLine1Point, m_xLine2Point);
    dxfOutFlatPoint(filer, 15, m_centerPoint);
    dxfOutFlatPoint(filer, 16, ocsArcDefPt());
    return filer->filerStatus();
}

// ---- Snaps, grips and grip editing -------------------------------------------------------------

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::getOsnapPoints(
        KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark, const KtGePoint3d &pickPoint,
        const KtGePoint3d &lastPoint, const KtGeMatrix3d &viewXform,
        KtArray<KtGePoint3d> &snapPoints, KtArray<int> &geomIds) const
{
    assertReadEnabled();
    return kindOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints,
                           geomIds,
                           {m_xLine1Point, m_xLine2Point, m_centerPoint, m_definingPoint,
                            m_arcPoint, textPosition()});
}

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                                              KtArray<int> &, KtArray<int> &) const
{
    assertReadEnabled();
    return appendKindGrips(gripPoints, {m_xLine1Point, m_xLine2Point, m_centerPoint,
                                        m_definingPoint, m_arcPoint, textPosition()});
}

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::moveGripPointsAt(const KtArray<int> &indices,
                                                                 const KtGeVector3d &offset)
{
    // An empty selection or a zero offset is refused before the object is opened for change, so
    // such a call leaves no trace.
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    recordGraphicsModified(true);

    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(m_normal);
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(m_normal);
    KtArray<KtGePoint3d> grips;
    KtArray<int> osnapModes;
    KtArray<int> geomIds;
    (void)KtDb2LineAngularDimensionImp::getGripPoints(grips, osnapModes, geomIds);
    // From here the grips are in plane coordinates with the offset applied to the selected ones.
    // Code below converts back with toWorld before storing a line point.
    gripsInPlane(grips, indices, toPlane, offset);
    // The plane height is taken before anything moves and goes back into the arc point and the
    // elevation, so grip editing shifts the arc and text only within their plane.
    const double h = (toPlane * m_arcPoint).z;
    const auto flat = [&toPlane](const KtGePoint3d &world) { return planeFlat(toPlane * world); };
    KtGePoint3d arc = flat(m_arcPoint);
    KtGePoint3d candidate = toPlane * textPosition();
    bool textToDefault = false;
    bool lineAtText = false;
    const int count = indices.length();
    // Holds only for exactly this pair, in either order. The pass for grip 4 then leaves the
    // working arc point alone, and the pass for grip 5 takes both it and the text place from the
    // dragged text.
    const bool arcWithText = count == 2 && indices.contains(4) && indices.contains(5);
    KtGePoint3d *const linePoints[] = {&m_xLine1Point, &m_xLine2Point, &m_centerPoint,
                                       &m_definingPoint};

    for (int n = 0; n < count; ++n) {
        const int index = indices[n];
        // An index outside the grip list is skipped without an error; the other indices still take
        // effect.
        if (index < 0 || index >= grips.length())
            continue;
        // The point is stored at once, so the vertex and sector computed later in this pass, and
        // in later ones, already see the moved line.
        if (index <= 3) {
            *linePoints[index] = toWorld * grips[index];
            // A line point dragged together with the text from the same spot keeps the text
            // where the user puts it.
            if (grips[index].isEqualTo(grips[5]))
                lineAtText = true;
            else
                textToDefault = true;
        } else if (index == 4) {
            // Dragging the arc grip alone sends the text back to its default place; with other
            // grips selected, the arc grip does not decide that.
            if (count == 1)
                textToDefault = true;
            if (!arcWithText)
                arc = planeFlat(grips[4]);
        } else if (arcWithText) {
            arc = planeFlat(grips[5]);
            candidate = grips[5];
        } else if (!textToDefault && (n == count - 1 || lineAtText)) {
            // Reached for the text grip when no line point has reset the text. The working arc
            // point slides along its ray to the text's radius: with the vertex at (0,0), an arc
            // point at (3,4) and the text at (0,10), it becomes (6,8). Without a vertex, or with
            // the arc point on it, it stays put.
            KtGePoint3d vertex;
            if (twoLineVertex(flat(m_xLine1Point), flat(m_xLine2Point), flat(m_centerPoint),
                              flat(m_definingPoint), vertex)) {
                const KtGeVector3d ray = arc - vertex;
                if (!ray.isZeroLength())
                    arc = vertex + ray.normal() * vertex.distanceTo(planeFlat(grips[5]));
            }
            candidate = grips[5];
        }

        KtGePoint3d arcPoint;
        KtGePoint3d defaultText;
        const bool placed =
                twoLinePlaceArc(flat(m_xLine1Point), flat(m_xLine2Point), flat(m_centerPoint),
                                flat(m_definingPoint), arc, arcPoint, defaultText);
        // What is stored is the computed place a third into the angle, not the dragged position
        // itself. The flat result has no height, so h is restored before going back to world
        // coordinates.
        if (index == 4 && !arcWithText && placed) {
            arcPoint.z = h;
            m_arcPoint = toWorld * arcPoint;
        }
        // Each pass rewrites the flag and the text point, so the last valid index decides.
        // textToDefault never goes back to false within a call: dragging grips 0 and 5 from
        // different spots ends with default text in either order. Lines without a vertex clear the
        // flag but keep the old text point.
        if (textToDefault) {
            m_userTextPosition = false;
            if (placed)
                m_textMidPoint.set(defaultText.x, defaultText.y);
        } else {
            m_userTextPosition = true;
            m_textMidPoint.set(candidate.x, candidate.y);
        }
        m_elevation = h;
    }
    m_recomputeFlag = true;
    return Tavo::eOk;
}

// ---- Transform and listing --------------------------------------------------------------------

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::transformBy(const KtGeMatrix3d &xform)
{
    // The arc point has to be listed along with the four line points, because it is this class's
    // own field; left out, it would stay behind when the dimension moves.
    const Tavo::ErrorStatus es = transformKindPoints(
            xform, {&m_definingPoint, &m_xLine1Point, &m_xLine2Point, &m_centerPoint, &m_arcPoint});
    // Recomputation is requested only after a successful transform; on failure the flag keeps its
    // value.
    if (es == Tavo::eOk)
        m_recomputeFlag = true;
    return es;
}

void KtDb2LineAngularDimensionImp::list() const
{
    assertReadEnabled();
    KtDbDimensionImp::list();
    list_printfWcsPt3dToUcs(textPosition(), kTwoLineListTextPoint);
    // An empty text means the measured value is shown, so a fixed label is listed in place of a
    // user text.
    if (m_dimensionText.isEmpty())
        list_printfStrData(kTwoLineListAsMeasured, true);
    else
        list_printfStr(m_dimensionText.kwszPtr(), kTwoLineListUserText);
    // Both ends of a line are listed under the same label, start first.
    list_printfWcsPt3dToUcs(m_xLine1Point, kTwoLineListFirstLine);
    list_printfWcsPt3dToUcs(m_xLine2Point, kTwoLineListFirstLine);
    list_printfWcsPt3dToUcs(m_centerPoint, kTwoLineListSecondLine);
    list_printfWcsPt3dToUcs(m_definingPoint, kTwoLineListSecondLine);
    list_printfWcsPt3dToUcs(m_arcPoint, kTwoLineListArcPoint);
}

// Each call creates a new object bound to this implementation, so it must not be used after the
// implementation is gone.
KtDimRecomputor *KtDb2LineAngularDimensionImp::createRecomputor()
{
    return new Kt2LineAngularDimRecomputor(this);
}
