// The radius dimension: its data, filing, grips, snaps, transform and listing.

#include "KtDbRadialDimension.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbRadialDimensionImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtRadialDimRecomputor.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

namespace {

constexpr _GUID kRadialDimensionClassId = {
        0xA0291E93, 0xB1E9, 0x40BB, {0xB0, 0xA3, 0x0D, 0xF0, 0xEB, 0x37, 0xCC, 0x00}};

KtRxObject *makeKtDbRadialDimension()
{
    return new KtDbRadialDimension;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbRadialDimension, KtDbDimension, L"AcDbRadialDimension", L"AcDbDimension", 19,
                  0, 0, makeKtDbRadialDimension, L"DIMENSION", L"VuzoduDED Classes")

KtDbRadialDimension::KtDbRadialDimension()
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbRadialDimensionImp(this));
}

KtDbRadialDimension::KtDbRadialDimension(const KtGePoint3d &center, const KtGePoint3d &chordPoint,
                                         double leaderLength, const wchar_t *dimText,
                                         KtDbObjectId dimStyle)
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(
            this,
            new KtDbRadialDimensionImp(this, center, chordPoint, leaderLength, dimText, dimStyle));
}

KtDbRadialDimension::KtDbRadialDimension(KtDbSystemInternals *internals) : KtDbDimension(internals)
{}

KtDbRadialDimension::~KtDbRadialDimension() = default;

KtDbRadialDimensionImp::KtDbRadialDimensionImp(KtDbObject *facade) : KtDbDimensionImp(facade) {}

KtDbRadialDimensionImp::KtDbRadialDimensionImp(KtDbObject *facade, const KtGePoint3d &center,
                                               const KtGePoint3d &chordPoint, double leaderLength,
                                               const wchar_t *text, const KtDbObjectId &styleId)
    : KtDbDimensionImp(facade, center, text, styleId),
      mChordPoint(chordPoint),
      mLeaderLength(leaderLength)
{
    m_recomputeFlag = true;
}

KtDbRadialDimensionImp::KtDbRadialDimensionImp(KtDbObject *facade, const KtGePoint3d &chordPoint,
                                               double leaderLength, const wchar_t *text,
                                               const KtDbObjectId &styleId)
    : KtDbDimensionImp(facade, text, styleId), mChordPoint(chordPoint), mLeaderLength(leaderLength)
{
    m_recomputeFlag = true;
}

KtDbRadialDimensionImp::~KtDbRadialDimensionImp() = default;

KtDbRadialDimensionImp *KtDbRadialDimensionImp::of(KtDbDimension *dimension)
{
    return static_cast<KtDbRadialDimensionImp *>(KtDbSystemInternals::getImpObject(dimension));
}

const KtDbRadialDimensionImp *KtDbRadialDimensionImp::of(const KtDbDimension *dimension)
{
    return static_cast<const KtDbRadialDimensionImp *>(
            KtDbSystemInternals::getImpObject(dimension));
}

KtGePoint3d KtDbRadialDimension::center() const
{
    assertReadEnabled();
    return KtDbRadialDimensionImp::of(this)->center();
}

Tavo::ErrorStatus KtDbRadialDimension::setCenter(const KtGePoint3d &point)
{
    return KtDbRadialDimensionImp::of(this)->setCenter(point);
}

KtGePoint3d KtDbRadialDimension::chordPoint() const
{
    assertReadEnabled();
    return KtDbRadialDimensionImp::of(this)->chordPoint();
}

Tavo::ErrorStatus KtDbRadialDimension::setChordPoint(const KtGePoint3d &point)
{
    return KtDbRadialDimensionImp::of(this)->setChordPoint(point);
}

double KtDbRadialDimension::leaderLength() const
{
    assertReadEnabled();
    return KtDbRadialDimensionImp::of(this)->leaderLength();
}

Tavo::ErrorStatus KtDbRadialDimension::setLeaderLength(double value)
{
    return KtDbRadialDimensionImp::of(this)->setLeaderLength(value);
}

double KtDbRadialDimension::extArcStartAngle() const
{
    assertReadEnabled();
    return KtDbRadialDimensionImp::of(this)->extArcStartAngle();
}

Tavo::ErrorStatus KtDbRadialDimension::setExtArcStartAngle(double value)
{
    return KtDbRadialDimensionImp::of(this)->setExtArcStartAngle(value);
}

double KtDbRadialDimension::extArcEndAngle() const
{
    assertReadEnabled();
    return KtDbRadialDimensionImp::of(this)->extArcEndAngle();
}

Tavo::ErrorStatus KtDbRadialDimension::setExtArcEndAngle(double value)
{
    return KtDbRadialDimensionImp::of(this)->setExtArcEndAngle(value);
}

Tavo::ErrorStatus KtDbRadialDimension::getClassID(GUID *classId) const
{
    return KtDbRadialDimensionImp::of(this)->getClassID(classId);
}

KtGePoint3d KtDbRadialDimensionImp::center() const
{
    return m_definingPoint;
}

Tavo::ErrorStatus KtDbRadialDimensionImp::setCenter(const KtGePoint3d &point)
{
    return setKindData(m_definingPoint, point);
}

KtGePoint3d KtDbRadialDimensionImp::chordPoint() const
{
    return mChordPoint;
}

Tavo::ErrorStatus KtDbRadialDimensionImp::setChordPoint(const KtGePoint3d &point)
{
    return setKindData(mChordPoint, point);
}

double KtDbRadialDimensionImp::leaderLength() const
{
    return mLeaderLength;
}

Tavo::ErrorStatus KtDbRadialDimensionImp::setLeaderLength(double value)
{
    (void)assertWriteEnabled(true, true);
    mLeaderLength = value;
    m_recomputeFlag = true;
    return Tavo::eOk;
}

double KtDbRadialDimensionImp::extArcStartAngle() const
{
    return KtDbDimensionImp::extArcStartAngle(this);
}

Tavo::ErrorStatus KtDbRadialDimensionImp::setExtArcStartAngle(double value)
{
    (void)KtDbDimensionImp::setExtArcStartAngle(this, value);
    return Tavo::eOk;
}

double KtDbRadialDimensionImp::extArcEndAngle() const
{
    return KtDbDimensionImp::extArcEndAngle(this);
}

Tavo::ErrorStatus KtDbRadialDimensionImp::setExtArcEndAngle(double value)
{
    (void)KtDbDimensionImp::setExtArcEndAngle(this, value);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRadialDimensionImp::dwgInFields(KtDbDwgFiler *filer)
{
    return KtDbDimensionImp::dwgInFields(filer);
}

Tavo::ErrorStatus KtDbRadialDimensionImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    return KtDbDimensionImp::dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbRadialDimensionImp::dxfInFields(KtDbDxfFiler *filer)
{
    return KtDbDimensionImp::dxfInFields(filer);
}

Tavo::ErrorStatus KtDbRadialDimensionImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    return KtDbDimensionImp::dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbRadialDimensionImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kRadialDimensionClassId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRadialDimensionImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    return KtDbDimensionImp::dxfInFields_R12(filer);
}

Tavo::ErrorStatus KtDbRadialDimensionImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    return KtDbDimensionImp::dxfOutFields_R12(filer);
}

Tavo::ErrorStatus KtDbRadialDimensionImp::getOsnapPoints(
        KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark, const KtGePoint3d &pickPoint,
        const KtGePoint3d &lastPoint, const KtGeMatrix3d &viewXform,
        KtArray<KtGePoint3d> &snapPoints, KtArray<int> &geomIds) const
{
    return KtDbDimensionImp::getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                            viewXform, snapPoints, geomIds);
}

Tavo::ErrorStatus KtDbRadialDimensionImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                                        KtArray<int> &osnapModes,
                                                        KtArray<int> &geomIds) const
{
    return KtDbDimensionImp::getGripPoints(gripPoints, osnapModes, geomIds);
}

Tavo::ErrorStatus KtDbRadialDimensionImp::moveGripPointsAt(const KtArray<int> &indices,
                                                           const KtGeVector3d &offset)
{
    return KtDbDimensionImp::moveGripPointsAt(indices, offset);
}

void KtDbRadialDimensionImp::list() const
{
    KtDbDimensionImp::list();
}

Tavo::ErrorStatus KtDbRadialDimensionImp::transformBy(const KtGeMatrix3d &xform)
{
    return KtDbDimensionImp::transformBy(xform);
}

KtDimRecomputor *KtDbRadialDimensionImp::createRecomputor()
{
    return new KtRadialDimRecomputor(this);
}

bool KtDbRadialDimensionImp::dxfInFlatGroup(const resbuf &rb)
{
    return KtDbDimensionImp::dxfInFlatGroup(rb);
}
