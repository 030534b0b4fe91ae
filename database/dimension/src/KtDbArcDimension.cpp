// The arc length dimension: its data, filing, grips, snaps, transform and listing.

#include "KtDbArcDimension.h"

#include "KtArcDimRecomputor.h"
#include "KtDbArcDimensionImp.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbListOutput.h"
#include "KtDbRxInitCallback.h"
#include "KtDbSystemInternals.h"
#include "KtGeContext.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cmath>

namespace {

// DIMARCSYM: where the arc symbol goes.
constexpr int kArcDimArcSymCode = 90;

// Fixed identifier returned by getClassID. It is the same for every arc length dimension, so it
// needs no per-object storage and is not filed.
constexpr _GUID kArcDimensionClassId = {
        0xDEC82D34, 0xD44B, 0x4F82, {0xBC, 0x12, 0x84, 0xD0, 0x5D, 0xC4, 0x8F, 0x6B}};

// Factory given to the class registration below. Each call allocates a fresh default dimension,
// and nothing here keeps a pointer to it, so the object belongs to whoever asked for it.
KtRxObject *makeKtDbArcDimension()
{
    return new KtDbArcDimension;
}

} // namespace

// The class name registered here matters for DXF files too: dxfOutFields writes desc()->name() as
// the subclass marker and dxfInFields looks for that same name. Changing it would leave the data
// block of existing files unrecognised.
KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbArcDimension, KtDbDimension, L"AcDbArcDimension",
                                L"AcDbDimension", 25, 0, 1025, makeKtDbArcDimension,
                                L"ARC_DIMENSION", L"VuzoduDED Classes")

KtDbArcDimension::KtDbArcDimension() : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base is built with null internals, because the implementation object needs the finished
    // facade pointer. Until this call installs it, of() has no arc implementation to return, so
    // nothing may touch the dimension's data earlier.
    KtDbSystemInternals::setImpObject(this, new KtDbArcDimensionImp(this));
}

KtDbArcDimension::KtDbArcDimension(const KtGePoint3d &centerPoint, const KtGePoint3d &xLine1Point,
                                   const KtGePoint3d &xLine2Point, const KtGePoint3d &arcPoint,
                                   const wchar_t *dimText, KtDbObjectId dimStyle)
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbArcDimensionImp(this, centerPoint, xLine1Point,
                                                                    xLine2Point, arcPoint, dimText,
                                                                    dimStyle));
}

// Passes existing internals to the base and creates no implementation itself. Since of() casts
// without checking, whatever is installed must be a KtDbArcDimensionImp or a class derived from
// it.
KtDbArcDimension::KtDbArcDimension(KtDbSystemInternals *internals) : KtDbDimension(internals) {}

KtDbArcDimension::~KtDbArcDimension() = default;

KtDbArcDimensionImp::KtDbArcDimensionImp(KtDbObject *facade) : KtDbDimensionImp(facade) {}

// arcPoint goes to the base constructor and is read back as m_definingPoint, so this class has no
// separate arc point member. The points are stored as given, with no check that they differ or
// share a plane.
KtDbArcDimensionImp::KtDbArcDimensionImp(KtDbObject *facade, const KtGePoint3d &centerPoint,
                                         const KtGePoint3d &xLine1Point,
                                         const KtGePoint3d &xLine2Point,
                                         const KtGePoint3d &arcPoint, const wchar_t *text,
                                         const KtDbObjectId &styleId)
    : KtDbDimensionImp(facade, arcPoint, text, styleId),
      m_xLine1Point(xLine1Point),
      m_xLine2Point(xLine2Point),
      m_centerPoint(centerPoint)
{
    // Marks the dimension as needing a recompute, since the points have just been set and no
    // graphics have been derived from them yet.
    m_recomputeFlag = true;
}

KtDbArcDimensionImp::~KtDbArcDimensionImp() = default;

KtDbArcDimensionImp *KtDbArcDimensionImp::of(KtDbArcDimension *dimension)
{
    // An unchecked downcast, valid because the two public constructors above install exactly this
    // implementation type.
    return static_cast<KtDbArcDimensionImp *>(KtDbSystemInternals::getImpObject(dimension));
}

const KtDbArcDimensionImp *KtDbArcDimensionImp::of(const KtDbArcDimension *dimension)
{
    return static_cast<const KtDbArcDimensionImp *>(KtDbSystemInternals::getImpObject(dimension));
}

KtGePoint3d KtDbArcDimension::arcPoint() const
{
    // The read check sits in the facade because the implementation getter simply returns the
    // member. The other facade getters for stored data follow the same pattern.
    assertReadEnabled();
    return KtDbArcDimensionImp::of(this)->arcPoint();
}

Tavo::ErrorStatus KtDbArcDimension::setArcPoint(const KtGePoint3d &point)
{
    return KtDbArcDimensionImp::of(this)->setArcPoint(point);
}

KtGePoint3d KtDbArcDimension::xLine1Point() const
{
    assertReadEnabled();
    return KtDbArcDimensionImp::of(this)->xLine1Point();
}

Tavo::ErrorStatus KtDbArcDimension::setXLine1Point(const KtGePoint3d &point)
{
    return KtDbArcDimensionImp::of(this)->setXLine1Point(point);
}

KtGePoint3d KtDbArcDimension::xLine2Point() const
{
    assertReadEnabled();
    return KtDbArcDimensionImp::of(this)->xLine2Point();
}

Tavo::ErrorStatus KtDbArcDimension::setXLine2Point(const KtGePoint3d &point)
{
    return KtDbArcDimensionImp::of(this)->setXLine2Point(point);
}

KtGePoint3d KtDbArcDimension::centerPoint() const
{
    assertReadEnabled();
    return KtDbArcDimensionImp::of(this)->centerPoint();
}

Tavo::ErrorStatus KtDbArcDimension::setCenterPoint(const KtGePoint3d &point)
{
    return KtDbArcDimensionImp::of(this)->setCenterPoint(point);
}

bool KtDbArcDimension::isPartial() const
{
    assertReadEnabled();
    return KtDbArcDimensionImp::of(this)->isPartial();
}

Tavo::ErrorStatus KtDbArcDimension::setIsPartial(bool on)
{
    // No access check here: the implementation setter calls assertWriteEnabled itself before it
    // changes the member.
    return KtDbArcDimensionImp::of(this)->setIsPartial(on);
}

double KtDbArcDimension::arcStartParam() const
{
    assertReadEnabled();
    return KtDbArcDimensionImp::of(this)->arcStartParam();
}

Tavo::ErrorStatus KtDbArcDimension::setArcStartParam(double value)
{
    return KtDbArcDimensionImp::of(this)->setArcStartParam(value);
}

double KtDbArcDimension::arcEndParam() const
{
    assertReadEnabled();
    return KtDbArcDimensionImp::of(this)->arcEndParam();
}

Tavo::ErrorStatus KtDbArcDimension::setArcEndParam(double value)
{
    return KtDbArcDimensionImp::of(this)->setArcEndParam(value);
}

bool KtDbArcDimension::hasLeader() const
{
    assertReadEnabled();
    return KtDbArcDimensionImp::of(this)->hasLeader();
}

Tavo::ErrorStatus KtDbArcDimension::setHasLeader(bool on)
{
    return KtDbArcDimensionImp::of(this)->setHasLeader(on);
}

KtGePoint3d KtDbArcDimension::leader1Point() const
{
    assertReadEnabled();
    return KtDbArcDimensionImp::of(this)->leader1Point();
}

Tavo::ErrorStatus KtDbArcDimension::setLeader1Point(const KtGePoint3d &point)
{
    return KtDbArcDimensionImp::of(this)->setLeader1Point(point);
}

KtGePoint3d KtDbArcDimension::leader2Point() const
{
    assertReadEnabled();
    return KtDbArcDimensionImp::of(this)->leader2Point();
}

Tavo::ErrorStatus KtDbArcDimension::setLeader2Point(const KtGePoint3d &point)
{
    return KtDbArcDimensionImp::of(this)->setLeader2Point(point);
}

int KtDbArcDimension::arcSymbolType() const
{
    assertReadEnabled();
    return KtDbArcDimensionImp::of(this)->arcSymbolType();
}

Tavo::ErrorStatus KtDbArcDimension::setArcSymbolType(int value)
{
    return KtDbArcDimensionImp::of(this)->setArcSymbolType(value);
}

Tavo::ErrorStatus KtDbArcDimension::getClassID(GUID *classId) const
{
    // Needs no read check, because the answer is a constant and does not depend on the object's
    // state.
    return KtDbArcDimensionImp::of(this)->getClassID(classId);
}

KtGePoint3d KtDbArcDimensionImp::arcPoint() const
{
    return m_definingPoint;
}

Tavo::ErrorStatus KtDbArcDimensionImp::setArcPoint(const KtGePoint3d &point)
{
    // The arc point is the base class's defining point, so it goes through a different helper from
    // the extension line points and the centre, which belong to this class and use setKindData.
    return setOwnDefiningPoint(point);
}

KtGePoint3d KtDbArcDimensionImp::xLine1Point() const
{
    return m_xLine1Point;
}

Tavo::ErrorStatus KtDbArcDimensionImp::setXLine1Point(const KtGePoint3d &point)
{
    return setKindData(m_xLine1Point, point);
}

KtGePoint3d KtDbArcDimensionImp::xLine2Point() const
{
    return m_xLine2Point;
}

Tavo::ErrorStatus KtDbArcDimensionImp::setXLine2Point(const KtGePoint3d &point)
{
    return setKindData(m_xLine2Point, point);
}

KtGePoint3d KtDbArcDimensionImp::centerPoint() const
{
    return m_centerPoint;
}

Tavo::ErrorStatus KtDbArcDimensionImp::setCenterPoint(const KtGePoint3d &point)
{
    return setKindData(m_centerPoint, point);
}

bool KtDbArcDimensionImp::isPartial() const
{
    return m_isPartial;
}

Tavo::ErrorStatus KtDbArcDimensionImp::setIsPartial(bool on)
{
    (void)assertWriteEnabled(true, true);
    // Only the flag changes. The start and end parameters keep their values, so switching partial
    // off and on again brings back the same range.
    m_isPartial = on;
    return Tavo::eOk;
}

double KtDbArcDimensionImp::arcStartParam() const
{
    return m_arcStartParam;
}

Tavo::ErrorStatus KtDbArcDimensionImp::setArcStartParam(double value)
{
    (void)assertWriteEnabled(true, true);
    // Stored as given: there is no range check and no comparison with the end parameter, so
    // callers must supply a consistent pair.
    m_arcStartParam = value;
    return Tavo::eOk;
}

double KtDbArcDimensionImp::arcEndParam() const
{
    return m_arcEndParam;
}

Tavo::ErrorStatus KtDbArcDimensionImp::setArcEndParam(double value)
{
    (void)assertWriteEnabled(true, true);
    m_arcEndParam = value;
    return Tavo::eOk;
}

bool KtDbArcDimensionImp::hasLeader() const
{
    return m_hasLeader;
}

Tavo::ErrorStatus KtDbArcDimensionImp::setHasLeader(bool on)
{
    (void)assertWriteEnabled(true, true);
    // Turning the leader off does not clear the two leader points. They are still filed and
    // transformed, and they reappear in the listing when the flag is set again.
    m_hasLeader = on;
    return Tavo::eOk;
}

KtGePoint3d KtDbArcDimensionImp::leader1Point() const
{
    return m_leader1Point;
}

Tavo::ErrorStatus KtDbArcDimensionImp::setLeader1Point(const KtGePoint3d &point)
{
    (void)assertWriteEnabled(true, true);
    m_leader1Point = point;
    return Tavo::eOk;
}

KtGePoint3d KtDbArcDimensionImp::leader2Point() const
{
    return m_leader2Point;
}

Tavo::ErrorStatus KtDbArcDimensionImp::setLeader2Point(const KtGePoint3d &point)
{
    (void)assertWriteEnabled(true, true);
    m_leader2Point = point;
    return Tavo::eOk;
}

int KtDbArcDimensionImp::arcSymbolType() const
{
    // The symbol setting lives among the dimension variables under this code and not in a member,
    // which is why the field lists in the filing methods below do not mention it.
    return dimVarInt(kArcDimArcSymCode, 0);
}

Tavo::ErrorStatus KtDbArcDimensionImp::setArcSymbolType(int value)
{
    (void)assertWriteEnabled(true, true);
    return setDimVarInt(kArcDimArcSymCode, value);
}

// ---- DWG ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbArcDimensionImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // The base fields come first in the stream. If reading them fails, the position can't be
    // relied on, so this class's members are left untouched.
    const Tavo::ErrorStatus es = KtDbDimensionImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->readPoint3d(&m_definingPoint);
    (void)filer->readPoint3d(&m_xLine1Point);
    (void)filer->readPoint3d(&m_xLine2Point);
    (void)filer->readPoint3d(&m_centerPoint);
    (void)filer->readBool(&m_isPartial);
    (void)filer->readDouble(&m_arcStartParam);
    (void)filer->readDouble(&m_arcEndParam);
    (void)filer->readBool(&m_hasLeader);
    (void)filer->readPoint3d(&m_leader1Point);
    (void)filer->readPoint3d(&m_leader2Point);
    // The individual read results are dropped, and the filer's status reports failure for the
    // whole run. After an error some members may already have been overwritten.
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbArcDimensionImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    // DWG fields carry no tags, so their order and types are the format. The ten writes below must
    // match the ten reads in dwgInFields one for one; a field added or moved on one side shifts
    // everything after it.
    const Tavo::ErrorStatus es = KtDbDimensionImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writePoint3d(m_definingPoint);
    (void)filer->writePoint3d(m_xLine1Point);
    (void)filer->writePoint3d(m_xLine2Point);
    (void)filer->writePoint3d(m_centerPoint);
    (void)filer->writeBool(m_isPartial);
    (void)filer->writeDouble(m_arcStartParam);
    (void)filer->writeDouble(m_arcEndParam);
    (void)filer->writeBool(m_hasLeader);
    (void)filer->writePoint3d(m_leader1Point);
    (void)filer->writePoint3d(m_leader2Point);
    return filer->filerStatus();
}

// ---- DXF ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbArcDimensionImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // When the marker for this class is absent, the members keep their current values and the call
    // still succeeds, so an entity with only base data can be loaded.
    if (!filer->atSubclassData(KtDbArcDimension::desc()->name()))
        return Tavo::eOk;
    resbuf rb{};
    // Values are matched by group code, so their order in the file does not matter. If a code is
    // repeated the last value wins, and a code that is absent leaves its member unchanged.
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
            m_leader1Point = dxfPointOf(rb);
            break;
        case 17:
            m_leader2Point = dxfPointOf(rb);
            break;
        case 40:
            m_arcStartParam = rb.resval.rreal;
            break;
        case 41:
            m_arcEndParam = rb.resval.rreal;
            break;
        case 70:
            // Any nonzero integer counts as true, although dxfOutFields writes only 0 or 1.
            m_isPartial = rb.resval.rint != 0;
            break;
        case 71:
            m_hasLeader = rb.resval.rint != 0;
            break;
        // Unknown group codes are skipped without an error, so extra data in the block does not
        // stop the load.
        default:
            break;
        }
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbArcDimensionImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    // The arc point has no group code of its own in the block below, unlike in DWG, where it is
    // written explicitly. The codes used here must stay in step with the switch in dxfInFields.
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, KtDbArcDimension::desc()->name());
    (void)filer->writePoint3d(13, m_xLine1Point);
    (void)filer->writePoint3d(14, m_xLine2Point);
    (void)filer->writePoint3d(15, m_centerPoint);
    (void)filer->writeInt16(70, m_isPartial ? 1 : 0);
    (void)filer->writeDouble(40, m_arcStartParam);
    (void)filer->writeDouble(41, m_arcEndParam);
    (void)filer->writeInt16(71, m_hasLeader ? 1 : 0);
    (void)filer->writePoint3d(16, m_leader1Point);
    (void)filer->writePoint3d(17, m_leader2Point);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbArcDimensionImp::getClassID(_GUID *classId) const
{
    // A null pointer is accepted: nothing is written and the result is still eOk.
    if (classId)
        *classId = kArcDimensionClassId;
    return Tavo::eOk;
}

// ---- Snaps, grips, listing and transforms ---------------------------------------------------

Tavo::ErrorStatus
KtDbArcDimensionImp::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                    const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                    const KtGeMatrix3d &viewXform, KtArray<KtGePoint3d> &snapPoints,
                                    KtArray<int> &geomIds) const
{
    // Offers the centre as a snap candidate although it is not a grip. textPosition() is called
    // afresh, so the text candidate follows the current position.
    return kindOsnapPoints(
            osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds,
            {m_definingPoint, m_xLine1Point, m_xLine2Point, m_centerPoint, textPosition()});
}

Tavo::ErrorStatus KtDbArcDimensionImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                                     KtArray<int> &, KtArray<int> &) const
{
    // The order is a contract with moveGripPointsAt, which addresses these by index: 0 and 1 are
    // the extension line origins, 2 the arc point and 3 the text. Reordering them would make a
    // drag move the wrong point.
    return appendKindGrips(gripPoints,
                           {m_xLine1Point, m_xLine2Point, m_definingPoint, textPosition()});
}

Tavo::ErrorStatus KtDbArcDimensionImp::moveGripPointsAt(const KtArray<int> &indices,
                                                        const KtGeVector3d &offset)
{
    (void)assertWriteEnabled(true, true);
    // An empty selection or a zero offset is rejected before the graphics are marked as modified,
    // so such a call changes no geometry.
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    recordGraphicsModified(true);

    // The work below is done in the dimension's plane, where angles about the centre reduce to
    // atan2 on x and y. Results go back to world coordinates only when a point is stored.
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(m_normal);
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(m_normal);
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    KtArray<int> ids;
    (void)getGripPoints(grips, modes, ids);
    KtGePoint3d moved[4];
    // Holds all four grips in plane coordinates, moved or not, so that later steps can compare a
    // dragged origin with the text even when the text itself stays put.
    for (int i = 0; i < 4; ++i)
        moved[i] = toPlane * grips[i];
    const KtGeVector3d d = toPlane * offset;
    // Indices outside 0 to 3 are ignored, which keeps the array access in bounds. The offset is
    // added once per entry, so an index listed twice moves its grip twice.
    for (int i = 0; i < indices.length(); ++i)
        if (indices[i] >= 0 && indices[i] < 4)
            moved[indices[i]] += d;
    const auto flat = [](KtGePoint3d p) {
        p.z = 0.0;
        return p;
    };
    // The plane height is taken from the arc point before any change and reused for the results. A
    // drag therefore can't lift the arc point or the text out of its plane.
    const double h = (toPlane * m_definingPoint).z;
    KtGePoint3d arc = flat(toPlane * m_definingPoint);
    const KtGePoint3d center = flat(toPlane * m_centerPoint);
    KtGePoint3d candidate = toPlane * textPosition();
    bool textDefault = false;
    bool originOnText = false;
    bool arcMoved = false;

    const int n = indices.length();
    // Dragging the arc and text grips together counts as an arc drag: the text returns to its
    // default place and its own offset is ignored.
    const bool arcWithText = n == 2 && indices.contains(2) && indices.contains(3);
    if (arcWithText || (n == 1 && indices[0] == 2))
        textDefault = true;
    for (int i = 0; i < n; ++i) {
        const int index = indices[i];
        if (index == 0 || index == 1) {
            (index == 0 ? m_xLine1Point : m_xLine2Point) = toWorld * moved[index];
            // An origin that lands exactly on the text grip does not reset the text; any other
            // origin move does. With indices {0}, for example, the text normally returns to the
            // bisector, but stays where it is if the origin is dropped on it.
            if (moved[index].isEqualTo(moved[3]))
                originOnText = true;
            else
                textDefault = true;
        } else if (index == 2) {
            // Only the distance from the centre and the side of the angle survive from this point.
            // The exact direction of the drag is replaced further down.
            arc = flat(moved[2]);
            arcMoved = true;
        } else if (index == 3 && !arcWithText && !textDefault && (originOnText || i == n - 1)) {
            candidate = moved[3];
            const KtGeVector3d ray = arc - center;
            const double distance = center.distanceTo(flat(moved[3]));
            if (!ray.isZeroLength())
                arc = center + ray.normal() * distance;
        }
    }

    // The arc point lands a third of the way through the dimensioned angle, the default text on
    // its bisector; a point outside the angle from the first ray to the second takes the other.
    const KtGeVector3d u1 = flat(toPlane * m_xLine1Point) - center;
    const KtGeVector3d u2 = flat(toPlane * m_xLine2Point) - center;
    const KtGeVector3d ua = arc - center;
    // Counter-clockwise angle from one ray to another. Normalising matters because the difference
    // of two atan2 results can be negative: from 100 to 10 degrees gives -90, which has to count
    // as 270.
    const auto ccw = [](const KtGeVector3d &from, const KtGeVector3d &to) {
        return KtDbDimensionImp::normalizeAngle(std::atan2(to.y, to.x)
                                                - std::atan2(from.y, from.x));
    };
    KtGeVector3d base = u1;
    double sweep = ccw(u1, u2);
    // If the arc ray lies between the two, the partial angles add up to the sweep. With rays at 10
    // and 100 degrees and the arc at 40, 30 + 60 equals 90. With the arc at 190 the sum is 180 +
    // 270 = 450, so the arc is on the other side, and the base becomes the second ray with a sweep
    // of 270.
    if (std::fabs(ccw(u1, ua) + ccw(ua, u2) - sweep) > KtGeContext::gTol.pointTol()) {
        base = u2;
        sweep = ccw(u2, u1);
    }
    const double r = center.distanceTo(arc);
    const double baseAngle = std::atan2(base.y, base.x);
    const auto onArc = [&](double angle) {
        KtGePoint3d p(center.x + r * std::cos(angle), center.y + r * std::sin(angle), h);
        return p;
    };
    // Continuing the example with base 10 and sweep 90, the arc point is stored at 40 degrees and
    // the default text at 55. If grip 2 was not dragged, the stored arc point is left alone.
    if (arcMoved)
        m_definingPoint = toWorld * onArc(baseAngle + sweep / 3.0);
    if (textDefault) {
        const KtGePoint3d bisector = onArc(baseAngle + sweep / 2.0);
        // Clearing this flag marks the text as default placed, while the branch below marks it as
        // placed by the user. Both branches store plane x and y only.
        m_userTextPosition = false;
        m_textMidPoint.set(bisector.x, bisector.y);
    } else {
        m_userTextPosition = true;
        m_textMidPoint.set(candidate.x, candidate.y);
    }
    // Supplies the height that the x and y stored in m_textMidPoint lack, so it must come from the
    // same plane transform as they do.
    m_elevation = h;
    m_recomputeFlag = true;
    return Tavo::eOk;
}

void KtDbArcDimensionImp::list() const
{
    KtDbDimensionImp::list();
    list_printfWcsPt3dToUcs(textPosition(), 11372);
    list_printfWcsPt3dToUcs(m_definingPoint, 11379);
    list_printfWcsPt3dToUcs(m_centerPoint, 11376);
    // The extension line points and arc parameters are listed only for a partial dimension, each
    // point followed by its parameter.
    if (m_isPartial) {
        list_printfWcsPt3dToUcs(m_xLine1Point, 11373);
        list_printfReal(m_arcStartParam, 11394);
        list_printfWcsPt3dToUcs(m_xLine2Point, 11374);
        list_printfReal(m_arcEndParam, 11394);
    }
    if (m_hasLeader) {
        list_printfWcsPt3dToUcs(m_leader1Point, 11392);
        list_printfWcsPt3dToUcs(m_leader2Point, 11392);
    }
    list_printfStrWithDefault(m_dimensionText, 11377, 11378);
}

Tavo::ErrorStatus KtDbArcDimensionImp::transformBy(const KtGeMatrix3d &xform)
{
    // Passes addresses so that the helper can change the members in place. The leader points are
    // included even when the leader is off, so they stay in position relative to the rest. A new
    // point member has to be added here as well as to the filing methods.
    return transformKindPoints(xform, {&m_definingPoint, &m_xLine1Point, &m_xLine2Point,
                                       &m_centerPoint, &m_leader1Point, &m_leader2Point});
}

KtDimRecomputor *KtDbArcDimensionImp::createRecomputor()
{
    // Allocates a new recomputor on every call and keeps no reference to it, so the caller is
    // responsible for the result.
    return new KtArcDimRecomputor(this);
}
