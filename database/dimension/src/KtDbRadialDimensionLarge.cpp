// The jogged radius dimension: its data, filing, grips, snaps, transform and listing.

#include "KtDbRadialDimensionLarge.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbRadialDimensionLargeImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtRadialDimLargeRecomputor.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

namespace {

constexpr _GUID kRadialDimensionLargeClassId = {
        0xE8B20BB6, 0x80C4, 0x4F95, {0xBB, 0xF0, 0x26, 0xF5, 0x32, 0xB6, 0xE4, 0xB3}};

KtRxObject *makeKtDbRadialDimensionLarge()
{
    return new KtDbRadialDimensionLarge;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbRadialDimensionLarge, KtDbDimension, L"AcDbRadialDimensionLarge",
                  L"AcDbDimension", 25, 0, 1025, makeKtDbRadialDimensionLarge,
                  L"LARGE_RADIAL_DIMENSION", L"VuzoduDED Classes")

KtDbRadialDimensionLarge::KtDbRadialDimensionLarge()
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbRadialDimensionLargeImp(this));
}

KtDbRadialDimensionLarge::KtDbRadialDimensionLarge(const KtGePoint3d &center,
                                                   const KtGePoint3d &chordPoint,
                                                   const KtGePoint3d &overrideCenter,
                                                   const KtGePoint3d &jogPoint, double jogAngle,
                                                   const wchar_t *dimText, KtDbObjectId dimStyle)
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(
            this, new KtDbRadialDimensionLargeImp(this, center, chordPoint, overrideCenter,
                                                  jogPoint, dimText, dimStyle));
    (void)jogAngle;
}

KtDbRadialDimensionLarge::KtDbRadialDimensionLarge(KtDbSystemInternals *internals)
    : KtDbDimension(internals)
{}

KtDbRadialDimensionLarge::~KtDbRadialDimensionLarge() = default;

KtDbRadialDimensionLargeImp::KtDbRadialDimensionLargeImp(KtDbObject *facade)
    : KtDbDimensionImp(facade)
{}

KtDbRadialDimensionLargeImp::KtDbRadialDimensionLargeImp(
        KtDbObject *facade, const KtGePoint3d &center, const KtGePoint3d &chordPoint,
        const KtGePoint3d &overrideCenter, const KtGePoint3d &jogPoint, const wchar_t *text,
        const KtDbObjectId &styleId)
    : KtDbDimensionImp(facade, center, text, styleId),
      mChordPoint(chordPoint),
      mOverrideCenter(overrideCenter),
      mJogPoint(jogPoint)
{
    m_recomputeFlag = true;
}

KtDbRadialDimensionLargeImp::~KtDbRadialDimensionLargeImp() = default;

KtDbRadialDimensionLargeImp *KtDbRadialDimensionLargeImp::of(KtDbRadialDimensionLarge *dimension)
{
    return static_cast<KtDbRadialDimensionLargeImp *>(KtDbSystemInternals::getImpObject(dimension));
}

const KtDbRadialDimensionLargeImp *
KtDbRadialDimensionLargeImp::of(const KtDbRadialDimensionLarge *dimension)
{
    return static_cast<const KtDbRadialDimensionLargeImp *>(
            KtDbSystemInternals::getImpObject(dimension));
}

KtGePoint3d KtDbRadialDimensionLarge::center() const
{
    assertReadEnabled();
    return KtDbRadialDimensionLargeImp::of(this)->center();
}

Tavo::ErrorStatus KtDbRadialDimensionLarge::setCenter(const KtGePoint3d &point)
{
    return KtDbRadialDimensionLargeImp::of(this)->setCenter(point);
}

KtGePoint3d KtDbRadialDimensionLarge::chordPoint() const
{
    assertReadEnabled();
    return KtDbRadialDimensionLargeImp::of(this)->chordPoint();
}

Tavo::ErrorStatus KtDbRadialDimensionLarge::setChordPoint(const KtGePoint3d &point)
{
    return KtDbRadialDimensionLargeImp::of(this)->setChordPoint(point);
}

KtGePoint3d KtDbRadialDimensionLarge::overrideCenter() const
{
    assertReadEnabled();
    return KtDbRadialDimensionLargeImp::of(this)->overrideCenter();
}

Tavo::ErrorStatus KtDbRadialDimensionLarge::setOverrideCenter(const KtGePoint3d &point)
{
    return KtDbRadialDimensionLargeImp::of(this)->setOverrideCenter(point);
}

KtGePoint3d KtDbRadialDimensionLarge::jogPoint() const
{
    assertReadEnabled();
    return KtDbRadialDimensionLargeImp::of(this)->jogPoint();
}

Tavo::ErrorStatus KtDbRadialDimensionLarge::setJogPoint(const KtGePoint3d &point)
{
    return KtDbRadialDimensionLargeImp::of(this)->setJogPoint(point);
}

double KtDbRadialDimensionLarge::jogAngle() const
{
    assertReadEnabled();
    return KtDbRadialDimensionLargeImp::of(this)->jogAngle();
}

Tavo::ErrorStatus KtDbRadialDimensionLarge::setJogAngle(double value)
{
    return KtDbRadialDimensionLargeImp::of(this)->setJogAngle(value);
}

double KtDbRadialDimensionLarge::extArcStartAngle() const
{
    assertReadEnabled();
    return KtDbRadialDimensionLargeImp::of(this)->extArcStartAngle();
}

Tavo::ErrorStatus KtDbRadialDimensionLarge::setExtArcStartAngle(double value)
{
    return KtDbRadialDimensionLargeImp::of(this)->setExtArcStartAngle(value);
}

double KtDbRadialDimensionLarge::extArcEndAngle() const
{
    assertReadEnabled();
    return KtDbRadialDimensionLargeImp::of(this)->extArcEndAngle();
}

Tavo::ErrorStatus KtDbRadialDimensionLarge::setExtArcEndAngle(double value)
{
    return KtDbRadialDimensionLargeImp::of(this)->setExtArcEndAngle(value);
}

Tavo::ErrorStatus KtDbRadialDimensionLarge::setOverrideCenterPP(const KtGePoint3d &point)
{
    (void)point;
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbRadialDimensionLarge::setJogPointPP(const KtGePoint3d &point)
{
    (void)point;
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbRadialDimensionLarge::setTextPositionPP(const KtGePoint3d &point)
{
    (void)point;
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbRadialDimensionLarge::getClassID(GUID *classId) const
{
    return KtDbRadialDimensionLargeImp::of(this)->getClassID(classId);
}

KtGePoint3d KtDbRadialDimensionLargeImp::center() const
{
    return m_definingPoint;
}

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::setCenter(const KtGePoint3d &point)
{
    return setKindData(m_definingPoint, point);
}

KtGePoint3d KtDbRadialDimensionLargeImp::chordPoint() const
{
    return mChordPoint;
}

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::setChordPoint(const KtGePoint3d &point)
{
    return setKindData(mChordPoint, point);
}

KtGePoint3d KtDbRadialDimensionLargeImp::overrideCenter() const
{
    return mOverrideCenter;
}

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::setOverrideCenter(const KtGePoint3d &point)
{
    return setKindData(mOverrideCenter, point);
}

KtGePoint3d KtDbRadialDimensionLargeImp::jogPoint() const
{
    return mJogPoint;
}

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::setJogPoint(const KtGePoint3d &point)
{
    return setKindData(mJogPoint, point);
}

double KtDbRadialDimensionLargeImp::jogAngle() const
{
    return 0.7853981633974483;
}

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::setJogAngle(double value)
{
    (void)value;
    return Tavo::eNotImplementedYet;
}

double KtDbRadialDimensionLargeImp::extArcStartAngle() const
{
    return KtDbDimensionImp::extArcStartAngle(this);
}

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::setExtArcStartAngle(double value)
{
    (void)KtDbDimensionImp::setExtArcStartAngle(this, value);
    return Tavo::eOk;
}

double KtDbRadialDimensionLargeImp::extArcEndAngle() const
{
    return KtDbDimensionImp::extArcEndAngle(this);
}

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::setExtArcEndAngle(double value)
{
    (void)KtDbDimensionImp::setExtArcEndAngle(this, value);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::dwgInFields(KtDbDwgFiler *filer)
{
    return KtDbDimensionImp::dwgInFields(filer);
}

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    return KtDbDimensionImp::dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::dxfInFields(KtDbDxfFiler *filer)
{
    return KtDbDimensionImp::dxfInFields(filer);
}

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    return KtDbDimensionImp::dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kRadialDimensionLargeClassId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::getOsnapPoints(
        KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark, const KtGePoint3d &pickPoint,
        const KtGePoint3d &lastPoint, const KtGeMatrix3d &viewXform,
        KtArray<KtGePoint3d> &snapPoints, KtArray<int> &geomIds) const
{
    return KtDbDimensionImp::getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                            viewXform, snapPoints, geomIds);
}

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                                             KtArray<int> &osnapModes,
                                                             KtArray<int> &geomIds) const
{
    return KtDbDimensionImp::getGripPoints(gripPoints, osnapModes, geomIds);
}

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::moveGripPointsAt(const KtArray<int> &indices,
                                                                const KtGeVector3d &offset)
{
    return KtDbDimensionImp::moveGripPointsAt(indices, offset);
}

void KtDbRadialDimensionLargeImp::list() const
{
    KtDbDimensionImp::list();
}

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::transformBy(const KtGeMatrix3d &xform)
{
    return KtDbDimensionImp::transformBy(xform);
}

KtDimRecomputor *KtDbRadialDimensionLargeImp::createRecomputor()
{
    return new KtRadialDimLargeRecomputor(this);
}
