// The three-point angular dimension: its data, filing, grips, snaps, transform and listing.

#include "KtDb3PointAngularDimension.h"

#include "Kt3PointAngularDimRecomputor.h"
#include "KtDb3PointAngularDimensionImp.h"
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

constexpr _GUID k3PointAngularDimensionClassId = {
        0x3BC1FB2E, 0x0D67, 0x472C, {0x89, 0xDA, 0xB6, 0xBE, 0xB5, 0xD9, 0x04, 0x2B}};

constexpr int k3PointAngularFirst3dVersion = 12; // AC1005: plane points before it

// Labels of the database string table.
constexpr unsigned k3PointAngularListTextPoint = 11372;
constexpr unsigned k3PointAngularListFirstPoint = 11373;
constexpr unsigned k3PointAngularListSecondPoint = 11374;
constexpr unsigned k3PointAngularListCenter = 11376;
constexpr unsigned k3PointAngularListUserText = 11377;
constexpr unsigned k3PointAngularListAsMeasured = 11378;
constexpr unsigned k3PointAngularListArcPoint = 11379;

KtRxObject *makeKtDb3PointAngularDimension()
{
    return new KtDb3PointAngularDimension;
}

} // namespace

// The DXF record name DIMENSION is shared with the aligned dimension, so it does not tell the two
// kinds apart. The class name does: dxfOutFields writes it as the group 100 marker and dxfInFields
// looks for it before reading any point of this kind.
KTRX_DEFINE_CLASS(KtDb3PointAngularDimension, KtDbDimension, L"AcDb3PointAngularDimension",
                  L"AcDbDimension", 19, 0, 0, makeKtDb3PointAngularDimension, L"DIMENSION",
                  L"VuzoduDED Classes")

KtDb3PointAngularDimension::KtDb3PointAngularDimension()
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base was given a null internals pointer, so the implementation object is created and
    // attached here. It must be of this kind, because of() casts it back without a check.
    KtDbSystemInternals::setImpObject(this, new KtDb3PointAngularDimensionImp(this));
}

KtDb3PointAngularDimension::KtDb3PointAngularDimension(const KtGePoint3d &centerPoint,
                                                       const KtGePoint3d &xLine1Point,
                                                       const KtGePoint3d &xLine2Point,
                                                       const KtGePoint3d &arcPoint,
                                                       const wchar_t *dimText,
                                                       KtDbObjectId dimStyle)
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(
            this, new KtDb3PointAngularDimensionImp(this, centerPoint, xLine1Point, xLine2Point,
                                                    arcPoint, dimText, dimStyle));
}

// For callers that bring their own implementation object; none is created here. Whatever is
// attached later goes through the unchecked cast in of(), so internals must be a
// KtDb3PointAngularDimensionImp or derive from it.
KtDb3PointAngularDimension::KtDb3PointAngularDimension(KtDbSystemInternals *internals)
    : KtDbDimension(internals)
{}

KtDb3PointAngularDimension::~KtDb3PointAngularDimension() = default;

KtDb3PointAngularDimensionImp::KtDb3PointAngularDimensionImp(KtDbObject *facade)
    : KtDbDimensionImp(facade)
{}

// The arc point has no member in this class: it goes to the base constructor, and arcPoint() reads
// it as m_definingPoint. The two origins and the vertex are kept here.
KtDb3PointAngularDimensionImp::KtDb3PointAngularDimensionImp(
        KtDbObject *facade, const KtGePoint3d &centerPoint, const KtGePoint3d &xLine1Point,
        const KtGePoint3d &xLine2Point, const KtGePoint3d &arcPoint, const wchar_t *text,
        const KtDbObjectId &styleId)
    : KtDbDimensionImp(facade, arcPoint, text, styleId),
      m_xLine1Point(xLine1Point),
      m_xLine2Point(xLine2Point),
      m_centerPoint(centerPoint)
{
    // Asks for a recompute, as moveGripPointsAt does once it has changed the points.
    m_recomputeFlag = true;
}

KtDb3PointAngularDimensionImp::~KtDb3PointAngularDimensionImp() = default;

// The cast is unchecked and the parameter is the general dimension type, so the caller has to know
// that the dimension is a three-point angular one.
KtDb3PointAngularDimensionImp *KtDb3PointAngularDimensionImp::of(KtDbDimension *dimension)
{
    return static_cast<KtDb3PointAngularDimensionImp *>(
            KtDbSystemInternals::getImpObject(dimension));
}

const KtDb3PointAngularDimensionImp *
KtDb3PointAngularDimensionImp::of(const KtDbDimension *dimension)
{
    return static_cast<const KtDb3PointAngularDimensionImp *>(
            KtDbSystemInternals::getImpObject(dimension));
}

// The read check sits in the facade getters; the implementation getters of this kind return their
// member without one. Code that calls the implementation directly has to make the check itself.
KtGePoint3d KtDb3PointAngularDimension::arcPoint() const
{
    assertReadEnabled();
    return KtDb3PointAngularDimensionImp::of(this)->arcPoint();
}

// The setters check nothing here. The implementation passes the member and its new value to
// setKindData, the one path through which all four points are set from outside.
Tavo::ErrorStatus KtDb3PointAngularDimension::setArcPoint(const KtGePoint3d &point)
{
    return KtDb3PointAngularDimensionImp::of(this)->setArcPoint(point);
}

KtGePoint3d KtDb3PointAngularDimension::xLine1Point() const
{
    assertReadEnabled();
    return KtDb3PointAngularDimensionImp::of(this)->xLine1Point();
}

Tavo::ErrorStatus KtDb3PointAngularDimension::setXLine1Point(const KtGePoint3d &point)
{
    return KtDb3PointAngularDimensionImp::of(this)->setXLine1Point(point);
}

KtGePoint3d KtDb3PointAngularDimension::xLine2Point() const
{
    assertReadEnabled();
    return KtDb3PointAngularDimensionImp::of(this)->xLine2Point();
}

Tavo::ErrorStatus KtDb3PointAngularDimension::setXLine2Point(const KtGePoint3d &point)
{
    return KtDb3PointAngularDimensionImp::of(this)->setXLine2Point(point);
}

KtGePoint3d KtDb3PointAngularDimension::centerPoint() const
{
    assertReadEnabled();
    return KtDb3PointAngularDimensionImp::of(this)->centerPoint();
}

Tavo::ErrorStatus KtDb3PointAngularDimension::setCenterPoint(const KtGePoint3d &point)
{
    return KtDb3PointAngularDimensionImp::of(this)->setCenterPoint(point);
}

// This setting has no member in the class. Getter and setter both go to static functions of the
// base implementation, which take the implementation object as an argument.
bool KtDb3PointAngularDimension::extArcOn() const
{
    assertReadEnabled();
    return KtDbDimensionImp::extArcOn(KtDb3PointAngularDimensionImp::of(this));
}

Tavo::ErrorStatus KtDb3PointAngularDimension::setExtArcOn(bool on)
{
    (void)KtDbDimensionImp::setExtArcOn(KtDb3PointAngularDimensionImp::of(this), on);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb3PointAngularDimension::getClassID(GUID *classId) const
{
    return KtDb3PointAngularDimensionImp::of(this)->getClassID(classId);
}

// The base member m_definingPoint serves each kind in its own way: here it is the point the arc
// passes through, in the aligned dimension the dimension line point.
KtGePoint3d KtDb3PointAngularDimensionImp::arcPoint() const
{
    return m_definingPoint;
}

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::setArcPoint(const KtGePoint3d &point)
{
    return setKindData(m_definingPoint, point);
}

KtGePoint3d KtDb3PointAngularDimensionImp::xLine1Point() const
{
    return m_xLine1Point;
}

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::setXLine1Point(const KtGePoint3d &point)
{
    return setKindData(m_xLine1Point, point);
}

KtGePoint3d KtDb3PointAngularDimensionImp::xLine2Point() const
{
    return m_xLine2Point;
}

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::setXLine2Point(const KtGePoint3d &point)
{
    return setKindData(m_xLine2Point, point);
}

KtGePoint3d KtDb3PointAngularDimensionImp::centerPoint() const
{
    return m_centerPoint;
}

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::setCenterPoint(const KtGePoint3d &point)
{
    return setKindData(m_centerPoint, point);
}

// ---- DWG and DXF ------------------------------------------------------------------------------

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    Tavo::ErrorStatus es = KtDbDimensionImp::dwgInFields(filer);
    // DWG fields carry no tags, so position alone says which point is which. This order, with the
    // arc point first and the vertex last, must stay the same as in dwgOutFields.
    for (KtGePoint3d *point : {&m_definingPoint, &m_xLine1Point, &m_xLine2Point, &m_centerPoint}) {
        // Tests the status of the step before: the base data on the first pass, the previous point
        // afterwards. Reading stops at the first failure, and the status of the last point is
        // returned after the loop.
        if (es != Tavo::eOk)
            return es;
        es = filer->readPoint3d(point);
    }
    return es;
}

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    Tavo::ErrorStatus es = KtDbDimensionImp::dwgOutFields(filer);
    // Same order as in dwgInFields; change both together or points trade places on reading.
    for (const KtGePoint3d *point :
         {&m_definingPoint, &m_xLine1Point, &m_xLine2Point, &m_centerPoint}) {
        if (es != Tavo::eOk)
            return es;
        es = filer->writePoint3d(*point);
    }
    return es;
}

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without this kind's subclass marker there is nothing to read here. That is no error, and the
    // three points keep the values they had.
    if (!filer->atSubclassData(KtDb3PointAngularDimension::desc()->name()))
        return Tavo::eOk;
    resbuf rb{};
    // The loop ends on any status but eOk, including the ordinary end of the data. The result is
    // therefore taken from filerStatus() and not from the last read.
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
        // dxfOutFields writes these three groups at zero to a resbuf chain. They are taken here
        // without storing anything, so that they do not reach dxfReadData.
        case 16:
        case 40:
        case 50:
            break;
        default:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    // The groups written below leave out the arc point, because in DXF the definition point
    // belongs to the common dimension part, which the base writes first.
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, KtDb3PointAngularDimension::desc()->name());
    (void)filer->writePoint3d(13, m_xLine1Point);
    (void)filer->writePoint3d(14, m_xLine2Point);
    (void)filer->writePoint3d(15, m_centerPoint);
    // A resbuf chain shows the groups every dimension kind has, the unused ones at zero.
    if (filer->filerType() == KtDb::kBagFiler) {
        (void)filer->writePoint3d(16, KtGePoint3d::kOrigin);
        (void)filer->writeDouble(40, 0.0);
        (void)filer->writeDouble(50, 0.0);
    }
    // The results of the single writes are dropped above, so the filer's own status is what
    // reports a failed one.
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::getClassID(_GUID *classId) const
{
    // A null pointer is accepted: nothing is written and the result is still eOk.
    if (classId)
        *classId = k3PointAngularDimensionClassId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    return dxfInKindFlatRecord(filer);
}

// Returns whether the group was taken. The tests stop at the first taker: group 14 is refused by
// the test for 13, stored as the second origin, and never compared with 15.
bool KtDb3PointAngularDimensionImp::dxfInFlatGroup(const resbuf &rb)
{
    // 50 and 52 are no groups of this kind: the entity's common reader takes them.
    return dxfInFlatPoint(rb, 13, m_xLine1Point) || dxfInFlatPoint(rb, 14, m_xLine2Point)
           || dxfInFlatPoint(rb, 15, m_centerPoint);
}

void KtDb3PointAngularDimensionImp::dxfOutFlatPoint(KtDbDxfFiler *filer, short code,
                                                    const KtGePoint3d &point) const
{
    // Old versions get x and y only, so the height is lost there: (3, 4, 5) is written as (3, 4)
    // for version 11 and in full for version 12.
    if (filerVersion(filer) < k3PointAngularFirst3dVersion)
        (void)filer->writePoint2d(code, KtGePoint2d(point.x, point.y));
    else
        (void)filer->writePoint3d(code, point);
}

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    dxfOutFlatPoints(filer, m_xLine1Point, m_xLine2Point);
    dxfOutFlatPoint(filer, 15, m_centerPoint);
    return filer->filerStatus();
}

// ---- Snaps, grips and grip editing -------------------------------------------------------------

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::getOsnapPoints(
        KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark, const KtGePoint3d &pickPoint,
        const KtGePoint3d &lastPoint, const KtGeMatrix3d &viewXform,
        KtArray<KtGePoint3d> &snapPoints, KtArray<int> &geomIds) const
{
    assertReadEnabled();
    return kindOsnapPoints(
            osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds,
            {m_xLine1Point, m_xLine2Point, m_centerPoint, m_definingPoint, textPosition()});
}

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                                               KtArray<int> &, KtArray<int> &) const
{
    assertReadEnabled();
    // The order is a contract with moveGripPointsAt, which works by index: 0 and 1 are the
    // origins, 2 the vertex, 3 the arc point, 4 the text.
    return appendKindGrips(gripPoints, {m_xLine1Point, m_xLine2Point, m_centerPoint,
                                        m_definingPoint, textPosition()});
}

// Works in the plane of the dimension: the grips are converted and moved once, then each selected
// index writes its point back, after which the arc side, the radius and the text position are
// worked out again. The indices are handled in the order given, and the text flags carry over from
// one to the next.
Tavo::ErrorStatus KtDb3PointAngularDimensionImp::moveGripPointsAt(const KtArray<int> &indices,
                                                                  const KtGeVector3d &offset)
{
    // Refused before write access is asked for, so a call without effect leaves no modification
    // behind.
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    recordGraphicsModified(true);

    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(m_normal);
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(m_normal);
    // The call below names the class and so is not virtual. An override with another grip layout
    // cannot upset the indices used in the loop.
    KtArray<KtGePoint3d> grips;
    KtArray<int> osnapModes;
    KtArray<int> geomIds;
    (void)KtDb3PointAngularDimensionImp::getGripPoints(grips, osnapModes, geomIds);
    // From here on grips holds plane coordinates with the selected points already moved. The loop
    // must not add the offset again; it only converts back with toWorld.
    gripsInPlane(grips, indices, toPlane, offset);
    // The height of the arc point above the plane origin before the edit. The geometry below is
    // done flat, at z = 0, and this height is put back when the arc point and the elevation are
    // stored.
    const double h = (toPlane * m_definingPoint).z;
    KtGePoint3d arc = planeFlat(toPlane * m_definingPoint);
    KtGePoint3d candidate = toPlane * textPosition();
    // Once set, textToDefault stays set for the rest of the call, so a later index cannot pin the
    // text again.
    bool textToDefault = false;
    bool originAtText = false;
    const int count = indices.length();
    // Dragging exactly the arc and the text together counts as dragging the arc: case 3 sends the
    // text to its default place and case 4 then leaves it alone.
    const bool arcWithText = count == 2 && indices.contains(3) && indices.contains(4);

    for (int n = 0; n < count; ++n) {
        const int index = indices[n];
        // An unknown index is skipped whole, including the placing of arc and text after the
        // switch.
        if (index < 0 || index >= grips.length())
            continue;
        switch (index) {
        case 2:
            m_centerPoint = toWorld * grips[2];
            if (!originAtText)
                textToDefault = true;
            break;
        case 0:
        case 1:
            (index == 0 ? m_xLine1Point : m_xLine2Point) = toWorld * grips[index];
            // An origin dragged together with the text from the same spot keeps the text where
            // the user puts it.
            if (grips[index].isEqualTo(grips[4]))
                originAtText = true;
            else
                textToDefault = true;
            break;
        case 3:
            if (count == 1 || arcWithText)
                textToDefault = true;
            arc = planeFlat(grips[3]);
            break;
        case 4:
            // The dragged text position counts only if nothing has sent the text to its default
            // place, and then only when the text is the last index or an origin was dragged along
            // with it.
            if (!arcWithText && !textToDefault && (originAtText || n == count - 1)) {
                candidate = grips[4];
                const KtGePoint3d center = planeFlat(toPlane * m_centerPoint);
                const KtGeVector3d ray = arc - center;
                if (!ray.isZeroLength())
                    arc = center + ray.normal() * center.distanceTo(planeFlat(candidate));
            }
            break;
        default:
            break;
        }

        const KtGePoint3d center = planeFlat(toPlane * m_centerPoint);
        const KtGeVector3d u1 = planeFlat(toPlane * m_xLine1Point) - center;
        const KtGeVector3d u2 = planeFlat(toPlane * m_xLine2Point) - center;
        const KtGeVector3d ua = arc - center;
        // The arc lies between the rays if the two partial angles add up to the whole one. With
        // rays at 0 and 90 degrees, an arc point at 45 gives 45 + 45 = 90. One at 180 gives 180 +
        // 270 = 450, a full turn too much, so it lies outside.
        const bool outside = std::fabs(planeCcw(u1, ua) + planeCcw(ua, u2) - planeCcw(u1, u2))
                             > KtGeContext::gTol.pointTol();
        // The measured angle runs counterclockwise from base through the arc point. In the example
        // with the arc at 180 degrees it starts at the second ray, at 90, and sweeps 270 to the
        // first.
        const KtGeVector3d base = outside ? u2 : u1;
        // Without a ray (an origin on the vertex) there is no angle to place the arc in.
        const bool placed = !base.isZeroLength();
        const double sweep = outside ? planeCcw(u2, u1) : planeCcw(u1, u2);
        const double r = center.distanceTo(arc);
        KtGePoint3d bisector = center;
        if (placed) {
            // Half the sweep from base, at the arc's radius, is the default place of the text: 45
            // degrees for a sweep of 90 from 0, 225 for one of 270 from 90.
            bisector = center + r * planeTurned(base.normal(), sweep / 2.0);
            if (index == 3) {
                // The dragged point itself is not stored. It decides the radius and the side, and
                // the arc point is set a third of the sweep from base, at 30 degrees for a sweep
                // of 90 from 0, clear of the default text at 45.
                KtGePoint3d third = center + r * planeTurned(base.normal(), sweep / 3.0);
                third.z = h;
                m_definingPoint = toWorld * third;
            }
        }
        if (textToDefault) {
            // Without a usable ray the text midpoint keeps its old value, but the text still
            // counts as placed by default.
            m_userTextPosition = false;
            if (placed)
                m_textMidPoint.set(bisector.x, bisector.y);
        } else {
            // Any index that does not send the text to its default place ends here, so the text is
            // pinned at candidate, which is its old position unless case 4 replaced it.
            m_userTextPosition = true;
            m_textMidPoint.set(candidate.x, candidate.y);
        }
        m_elevation = h;
    }
    m_recomputeFlag = true;
    return Tavo::eOk;
}

// ---- Transform and listing --------------------------------------------------------------------

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::transformBy(const KtGeMatrix3d &xform)
{
    // All four points must be in this list, the base's m_definingPoint included; one left out
    // would stay behind when the dimension is moved.
    return transformKindPoints(xform,
                               {&m_definingPoint, &m_xLine1Point, &m_xLine2Point, &m_centerPoint});
}

void KtDb3PointAngularDimensionImp::list() const
{
    assertReadEnabled();
    KtDbDimensionImp::list();
    list_printfWcsPt3dToUcs(textPosition(), k3PointAngularListTextPoint);
    list_printfWcsPt3dToUcs(m_xLine1Point, k3PointAngularListFirstPoint);
    list_printfWcsPt3dToUcs(m_xLine2Point, k3PointAngularListSecondPoint);
    list_printfWcsPt3dToUcs(m_centerPoint, k3PointAngularListCenter);
    list_printfWcsPt3dToUcs(m_definingPoint, k3PointAngularListArcPoint);
    // An empty text means that the measured value is shown, so only the label is printed;
    // otherwise the user's text follows its label.
    if (m_dimensionText.isEmpty())
        list_printfStrData(k3PointAngularListAsMeasured, true);
    else
        list_printfStr(m_dimensionText.kwszPtr(), k3PointAngularListUserText);
}

KtDimRecomputor *KtDb3PointAngularDimensionImp::createRecomputor()
{
    // The recomputor works on this object through the pointer it is given. The new object is
    // handed to the caller, and nothing here keeps it.
    return new Kt3PointAngularDimRecomputor(this);
}
