// The ordinate dimension: its data, filing, grips, snaps, transform and listing.

#include "KtDbOrdinateDimension.h"

#include "KtDbDatabase.h"
#include "KtDbDimVarAccess.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbExtents.h"
#include "KtDbListOutput.h"
#include "KtDbOrdinateDimensionImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"
#include "KtOrdinateDimRecomputor.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cmath>

namespace {

// Looked up by moveGripPointsAt through getDimVar; a value of 2 lets the text grip move the text
// without the leader end.
constexpr short kOrdinateDimTmoveCode = 279;

constexpr _GUID kOrdinateClassId = {
        0x474A9950, 0x2A60, 0x4989, {0x93, 0x4D, 0xB0, 0xE0, 0x75, 0x8A, 0x46, 0x47}};

// Handed to the class definition below, so an object made through it starts with the default
// constructor and gets its points from filing or the setters.
KtRxObject *makeKtDbOrdinateDimension()
{
    return new KtDbOrdinateDimension;
}

} // namespace

// The DXF methods take their subclass name from the descriptor defined here, so renaming the class
// also changes which subclass data they write and look for.
KTRX_DEFINE_CLASS(KtDbOrdinateDimension, KtDbDimension, L"AcDbOrdinateDimension", L"AcDbDimension",
                  19, 0, 0, makeKtDbOrdinateDimension, L"DIMENSION", L"VuzoduDED Classes")

KtDbOrdinateDimension::KtDbOrdinateDimension()
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base gets a null internals pointer because the data object needs the finished facade's
    // address; it is attached only here, and of() depends on it from then on.
    KtDbSystemInternals::setImpObject(this, new KtDbOrdinateDimensionImp(this));
}

KtDbOrdinateDimension::KtDbOrdinateDimension(bool useXAxis, const KtGePoint3d &definingPoint,
                                             const KtGePoint3d &leaderEndPoint,
                                             const wchar_t *dimText, KtDbObjectId dimStyle)
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(
            this, new KtDbOrdinateDimensionImp(this, useXAxis, definingPoint, leaderEndPoint,
                                               dimText, dimStyle));
}

// Makes no data object of its own. of() casts the attached object without a check, so internals
// has to be a KtDbOrdinateDimensionImp.
KtDbOrdinateDimension::KtDbOrdinateDimension(KtDbSystemInternals *internals)
    : KtDbDimension(internals)
{}

KtDbOrdinateDimension::~KtDbOrdinateDimension() = default;

KtDbOrdinateDimensionImp::KtDbOrdinateDimensionImp(KtDbObject *facade) : KtDbDimensionImp(facade) {}

// The origin is not a parameter: m_definingPoint stays as the base constructor leaves it until
// setOrigin or a filer changes it.
KtDbOrdinateDimensionImp::KtDbOrdinateDimensionImp(KtDbObject *facade, bool useXAxis,
                                                   const KtGePoint3d &definingPoint,
                                                   const KtGePoint3d &leaderEndPoint,
                                                   const wchar_t *text, const KtDbObjectId &styleId)
    : KtDbDimensionImp(facade, text, styleId),
      m_featurePoint(definingPoint),
      m_leaderEndPoint(leaderEndPoint)
{
    m_ordinateXType = useXAxis;
    // The given points have not been worked into graphics yet; moveGripPointsAt raises the same
    // flag after a grip edit.
    m_recomputeFlag = true;
}

KtDbOrdinateDimensionImp::~KtDbOrdinateDimensionImp() = default;

bool KtDbOrdinateDimension::isUsingXAxis() const
{
    assertReadEnabled();
    return KtDbOrdinateDimensionImp::of(this)->isUsingXAxis();
}

bool KtDbOrdinateDimension::isUsingYAxis() const
{
    assertReadEnabled();
    return KtDbOrdinateDimensionImp::of(this)->isUsingYAxis();
}

Tavo::ErrorStatus KtDbOrdinateDimension::useXAxis()
{
    return KtDbOrdinateDimensionImp::of(this)->useXAxis();
}

Tavo::ErrorStatus KtDbOrdinateDimension::useYAxis()
{
    return KtDbOrdinateDimensionImp::of(this)->useYAxis();
}

KtGePoint3d KtDbOrdinateDimension::origin() const
{
    assertReadEnabled();
    return KtDbOrdinateDimensionImp::of(this)->origin();
}

Tavo::ErrorStatus KtDbOrdinateDimension::setOrigin(const KtGePoint3d &point)
{
    return KtDbOrdinateDimensionImp::of(this)->setOrigin(point);
}

// Returns the feature that is measured, which the data object keeps in m_featurePoint, not in
// m_definingPoint.
KtGePoint3d KtDbOrdinateDimension::definingPoint() const
{
    assertReadEnabled();
    return KtDbOrdinateDimensionImp::of(this)->definingPoint();
}

Tavo::ErrorStatus KtDbOrdinateDimension::setDefiningPoint(const KtGePoint3d &point)
{
    return KtDbOrdinateDimensionImp::of(this)->setDefiningPoint(point);
}

KtGePoint3d KtDbOrdinateDimension::leaderEndPoint() const
{
    assertReadEnabled();
    return KtDbOrdinateDimensionImp::of(this)->leaderEndPoint();
}

Tavo::ErrorStatus KtDbOrdinateDimension::setLeaderEndPoint(const KtGePoint3d &point)
{
    return KtDbOrdinateDimensionImp::of(this)->setLeaderEndPoint(point);
}

Tavo::ErrorStatus KtDbOrdinateDimension::getClassID(GUID *classId) const
{
    return KtDbOrdinateDimensionImp::of(this)->getClassID(classId);
}

// The cast is unchecked and relies on the constructors having attached data of this kind.
KtDbOrdinateDimensionImp *KtDbOrdinateDimensionImp::of(KtDbOrdinateDimension *dimension)
{
    return static_cast<KtDbOrdinateDimensionImp *>(KtDbSystemInternals::getImpObject(dimension));
}

const KtDbOrdinateDimensionImp *KtDbOrdinateDimensionImp::of(const KtDbOrdinateDimension *dimension)
{
    return static_cast<const KtDbOrdinateDimensionImp *>(
            KtDbSystemInternals::getImpObject(dimension));
}

// ---- Data -----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbOrdinateDimensionImp::useXAxis()
{
    // One flag holds the datum, true for X and false for Y, so choosing one axis drops the other
    // and no third state exists.
    return setKindData(m_ordinateXType, true);
}

Tavo::ErrorStatus KtDbOrdinateDimensionImp::useYAxis()
{
    return setKindData(m_ordinateXType, false);
}

// Beware of the names: the member m_definingPoint holds the origin, while definingPoint() returns
// m_featurePoint. Swapping the two would measure from the wrong point.
KtGePoint3d KtDbOrdinateDimensionImp::origin() const
{
    return m_definingPoint;
}

Tavo::ErrorStatus KtDbOrdinateDimensionImp::setOrigin(const KtGePoint3d &point)
{
    return setOwnDefiningPoint(point);
}

KtGePoint3d KtDbOrdinateDimensionImp::definingPoint() const
{
    return m_featurePoint;
}

Tavo::ErrorStatus KtDbOrdinateDimensionImp::setDefiningPoint(const KtGePoint3d &point)
{
    return setKindData(m_featurePoint, point);
}

KtGePoint3d KtDbOrdinateDimensionImp::leaderEndPoint() const
{
    return m_leaderEndPoint;
}

Tavo::ErrorStatus KtDbOrdinateDimensionImp::setLeaderEndPoint(const KtGePoint3d &point)
{
    return setKindData(m_leaderEndPoint, point);
}

Tavo::ErrorStatus KtDbOrdinateDimensionImp::getClassID(_GUID *classId) const
{
    // A null pointer is accepted: nothing is written and the result is still eOk.
    if (classId)
        *classId = kOrdinateClassId;
    return Tavo::eOk;
}

// ---- DWG ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbOrdinateDimensionImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // The base part comes first in the stream. After it follow origin, feature, leader end and one
    // flag byte, the same order dwgOutFields writes; changing one side alone would misread each
    // later value.
    if (KtDbDimensionImp::dwgInFields(filer) != Tavo::eOk)
        return filer->filerStatus();
    (void)filer->readPoint3d(&m_definingPoint);
    (void)filer->readPoint3d(&m_featurePoint);
    (void)filer->readPoint3d(&m_leaderEndPoint);
    // Starts at 0, so a read that leaves it alone gives the Y datum. A stored 3 reads as X, a
    // stored 2 as Y.
    unsigned char flags = 0;
    (void)filer->readUInt8(&flags);
    // Only the lowest bit tells the datum.
    m_ordinateXType = (flags & 1) != 0;
    // The results of the single reads are dropped, so the caller learns of a failure from the
    // filer's own status.
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbOrdinateDimensionImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbDimensionImp::dwgOutFields(filer);
    // Nothing of this class is written after a failed base part, which keeps the fields from
    // landing at the wrong place. The flag goes out as 0 or 1, so higher bits met on reading are
    // not kept.
    if (es != Tavo::eOk)
        return es;
    (void)filer->writePoint3d(m_definingPoint);
    (void)filer->writePoint3d(m_featurePoint);
    (void)filer->writePoint3d(m_leaderEndPoint);
    (void)filer->writeUInt8(m_ordinateXType ? 1 : 0);
    return filer->filerStatus();
}

// ---- DXF ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbOrdinateDimensionImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Feature first, leader end second; dxfInFields expects them back under groups 13 and 14.
    dxfOutKindPoints(filer, KtDbOrdinateDimension::desc()->name(), m_featurePoint, m_leaderEndPoint,
                     true);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbOrdinateDimensionImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without this subclass's data the read ends with success, and the feature and leader end keep
    // their values.
    if (!filer->atSubclassData(KtDbOrdinateDimension::desc()->name()))
        return Tavo::eOk;
    resbuf rb{};
    // The loop ends when readResBuf stops returning eOk; whether that was the end of the data or
    // an error is left to the filer status returned below. The datum flag is not among the groups
    // handled here, unlike in DWG.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 13:
            m_featurePoint = dxfPointOf(rb);
            break;
        case 14:
            m_leaderEndPoint = dxfPointOf(rb);
            break;
        // These groups are dropped on purpose of the switch: without the cases they would fall to
        // the default and reach dxfReadData.
        case 15:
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

// Reads the record as a whole through the shared helper; dxfInFlatGroup tells which of its groups
// belong to this kind.
Tavo::ErrorStatus KtDbOrdinateDimensionImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    return dxfInKindFlatRecord(filer);
}

bool KtDbOrdinateDimensionImp::dxfInFlatGroup(const resbuf &rb)
{
    // Group 14 is tried only when the first call did not take the group. The result is false when
    // neither did, so the caller can tell that the group is not one of this kind's points.
    return dxfInFlatPoint(rb, 13, m_featurePoint) || dxfInFlatPoint(rb, 14, m_leaderEndPoint);
}

Tavo::ErrorStatus KtDbOrdinateDimensionImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    // Same two points in the same order as the newer DXF form, matching groups 13 and 14 in
    // dxfInFlatGroup.
    dxfOutFlatPoints(filer, m_featurePoint, m_leaderEndPoint);
    return filer->filerStatus();
}

// ---- Snaps, grips, listing and transforms ---------------------------------------------------

Tavo::ErrorStatus KtDbOrdinateDimensionImp::getOsnapPoints(
        KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark, const KtGePoint3d &pickPoint,
        const KtGePoint3d &lastPoint, const KtGeMatrix3d &viewXform,
        KtArray<KtGePoint3d> &snapPoints, KtArray<int> &geomIds) const
{
    // Feature, leader end and text can be snapped to; the origin is left out here although it has
    // a grip.
    return kindOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints,
                           geomIds, {m_featurePoint, m_leaderEndPoint, textPosition()});
}

Tavo::ErrorStatus KtDbOrdinateDimensionImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                                          KtArray<int> &, KtArray<int> &) const
{
    // This order is a contract with moveGripPointsAt, which knows the grips by index: 0 feature, 1
    // leader end, 2 origin, 3 text. The other two arrays are left untouched.
    return appendKindGrips(gripPoints,
                           {m_featurePoint, m_leaderEndPoint, m_definingPoint, textPosition()});
}

Tavo::ErrorStatus KtDbOrdinateDimensionImp::moveGripPointsAt(const KtArray<int> &indices,
                                                             const KtGeVector3d &offset)
{
    (void)assertWriteEnabled(true, true);
    // Tested before anything is recorded or changed, so a refused call leaves the dimension as it
    // was.
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    recordGraphicsModified(true);

    // The text position is a 2D point in the plane of m_normal while the other points are in world
    // coordinates, so the edit needs both directions.
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(m_normal);
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(m_normal);
    const KtGeVector3d planeOffset = toPlane * offset;
    // Height of the feature along the normal. Text and leader end are put at this height when the
    // leader follows the text.
    const double zD = (toPlane * m_featurePoint).z;
    const KtGePoint3d dPlane = planeFlat(toPlane, m_featurePoint);
    const KtGePoint3d lPlane = planeFlat(toPlane, m_leaderEndPoint);
    // The moved places are worked out from the old values up front, since the steps below
    // overwrite the members one after another.
    const KtGePoint3d dMoved = planeFlat(toPlane, m_featurePoint + offset);
    const KtGePoint3d lMoved = planeFlat(toPlane, m_leaderEndPoint + offset);
    const KtGePoint3d oMoved = planeFlat(toPlane, m_definingPoint + offset);
    const KtGePoint2d text = m_textMidPoint;
    const KtGePoint2d textMoved(text.x + planeOffset.x, text.y + planeOffset.y);

    short tmove = 0;
    // Without a value tmove stays 0, which takes the path where the leader follows. The returned
    // buffer belongs to this method and is released once the number is read.
    if (resbuf *value = getDimVar(m_dimStyleId, kOrdinateDimTmoveCode, facade())) {
        tmove = value->resval.rint;
        (void)ktutRelRb(value);
    }
    const auto placeText = [this](const KtGePoint2d &at, double z) {
        m_textMidPoint = at;
        m_elevation = z;
    };
    // The leader end keeps its offset from the moved text, on the side of the feature.
    const auto textFollows = [&]() {
        const bool xDatum = m_ordinateXType;
        // Example for the X datum with the feature at y 0, text at (5, 10) and leader end at (5,
        // 8): v is (0, 2). Text moved to (5, 20) gives an end at (5, 18); text moved across to (5,
        // -10) gives (5, -8), so the end stays between feature and text.
        KtGeVector2d v(text.x - lPlane.x, text.y - lPlane.y);
        const double along = xDatum ? text.y : text.x;
        const double feature = xDatum ? dPlane.y : dPlane.x;
        // Turning v for text at or below the feature makes it point the same way on both sides, so
        // the single test of the moved text further down picks the sign.
        if (along <= feature)
            v = -v;
        const double movedAlong = xDatum ? textMoved.y : textMoved.x;
        const KtGePoint2d end = movedAlong > feature ? textMoved - v : textMoved + v;
        m_leaderEndPoint = toWorld * KtGePoint3d(end.x, end.y, zD);
        placeText(textMoved, zD);
    };
    // Goes through transformBy, so the origin moves too, even when its grip was not selected.
    const auto moveWhole = [this, &offset]() {
        (void)transformBy(KtGeMatrix3d::translation(offset));
    };

    const int n = indices.length();
    // A single grip moves its own point, apart from the text grip, which may take the leader end
    // along. An unknown index moves nothing but still returns eOk.
    if (n == 1) {
        switch (indices[0]) {
        case 0:
            m_featurePoint += offset;
            break;
        case 1:
            m_leaderEndPoint += offset;
            break;
        case 2:
            m_definingPoint += offset;
            break;
        case 3:
            // With the value 2 the text leaves alone, keeps its elevation and is marked as placed
            // by the user. That mark later decides whether the leader end goes along when text and
            // origin are moved together.
            if (tmove == 2) {
                placeText(textMoved, m_elevation);
                m_userTextPosition = true;
            } else {
                textFollows();
            }
            break;
        default:
            break;
        }
        m_recomputeFlag = true;
        return Tavo::eOk;
    }

    // From here on two or more indices are given. The tests for n == 2 count entries, so they
    // presume that no index is listed twice.
    const bool has0 = indices.contains(0);
    const bool has1 = indices.contains(1);
    const bool has2 = indices.contains(2);
    const bool has3 = indices.contains(3);
    double textZ = m_elevation;
    // Feature and origin together: leader end and text stay where they are.
    if (has0 && has2 && n == 2) {
        m_definingPoint = toWorld * oMoved;
        m_featurePoint = toWorld * dMoved;
    }
    if (has1 && has2 && n == 2) {
        m_leaderEndPoint = toWorld * lMoved;
        m_definingPoint = toWorld * oMoved;
    }
    if (has2 && has3 && n == 2) {
        const bool userPlaced = m_userTextPosition;
        placeText(textMoved, zD);
        textZ = zD;
        // Text the user has not placed is still tied to the leader end, so the end takes the same
        // offset.
        if (!userPlaced)
            m_leaderEndPoint = toWorld * lMoved;
        m_definingPoint = toWorld * oMoved;
    }
    // Covers leader end with text, and both of them with the origin. The feature stays, so the
    // measured place does not change.
    if (!has0 && has1 && has3) {
        m_leaderEndPoint = toWorld * lMoved;
        placeText(textMoved, textZ);
        if (has2)
            m_definingPoint = toWorld * oMoved;
    }
    if (has0 && (has1 || has2 || has3)) {
        // The first block has already moved this pair; without the empty branch the next one would
        // shift the whole dimension a second time.
        if (has2 && n == 2) {
            // Moved with the origin above.
        } else if (!has3) {
            // Feature with leader end, with or without the origin, carries the whole dimension
            // along.
            moveWhole();
        } else if (!has1 && tmove == 2) {
            // Text that moves freely leaves the leader end in place; for other values of tmove the
            // next branch shifts everything.
            m_featurePoint = toWorld * dMoved;
            placeText(textMoved, textZ);
            if (has2)
                m_definingPoint = toWorld * oMoved;
        } else if (!has1) {
            moveWhole();
        } else {
            m_featurePoint += offset;
            m_leaderEndPoint += offset;
            placeText(textMoved, textZ);
        }
    }
    m_recomputeFlag = true;
    return Tavo::eOk;
}

void KtDbOrdinateDimensionImp::list() const
{
    KtDbDimensionImp::list();
    list_printfWcsPt3dToUcs(textPosition(), 11372);
    list_printfStrWithDefault(m_dimensionText, 11377, 11378);
    // The datum is told by the choice of number, 11382 for X and 11383 for Y.
    list_printfStrData(m_ordinateXType ? 11382 : 11383, true);
    list_printfWcsPt3dToUcs(m_leaderEndPoint, 11392);
    list_printfWcsPt3dToUcs(m_featurePoint, 11391);
}

Tavo::ErrorStatus KtDbOrdinateDimensionImp::transformBy(const KtGeMatrix3d &xform)
{
    // The points are passed by address and changed in place. moveGripPointsAt depends on the
    // origin being in this list when it shifts the whole dimension.
    return transformKindPoints(xform, {&m_definingPoint, &m_featurePoint, &m_leaderEndPoint});
}

KtDimRecomputor *KtDbOrdinateDimensionImp::createRecomputor()
{
    // The new object is not kept here, so the caller has to take it over; it works on this data
    // object and must not outlive it.
    return new KtOrdinateDimRecomputor(this);
}
