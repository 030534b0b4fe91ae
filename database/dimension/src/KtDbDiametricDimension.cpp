// The diameter dimension: its data, filing, grips, snaps, transform and listing.

#include "KtDbDiametricDimension.h"

#include "KtDbDiametricDimensionImp.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtRadialDimRecomputor.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

namespace {

constexpr _GUID kDiametricDimensionClassId = {
        0x38573ED7, 0x4D5B, 0x462B, {0xA7, 0x16, 0x2B, 0xF9, 0x40, 0x05, 0x79, 0xD3}};

KtRxObject *makeKtDbDiametricDimension()
{
    return new KtDbDiametricDimension;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbDiametricDimension, KtDbDimension, L"AcDbDiametricDimension",
                  L"AcDbDimension", 19, 0, 0, makeKtDbDiametricDimension, L"DIMENSION",
                  L"VuzoduDED Classes")

KtDbDiametricDimension::KtDbDiametricDimension()
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbDiametricDimensionImp(this));
}

KtDbDiametricDimension::KtDbDiametricDimension(const KtGePoint3d &chordPoint,
                                               const KtGePoint3d &farChordPoint,
                                               double leaderLength, const wchar_t *dimText,
                                               KtDbObjectId dimStyle)
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(
            this, new KtDbDiametricDimensionImp(this, chordPoint, farChordPoint, leaderLength,
                                                dimText, dimStyle));
}

KtDbDiametricDimension::KtDbDiametricDimension(KtDbSystemInternals *internals)
    : KtDbDimension(internals)
{}

KtDbDiametricDimension::~KtDbDiametricDimension() = default;

KtDbDiametricDimensionImp::KtDbDiametricDimensionImp(KtDbObject *facade)
    : KtDbRadialDimensionImp(facade)
{}

KtDbDiametricDimensionImp::KtDbDiametricDimensionImp(KtDbObject *facade,
                                                     const KtGePoint3d &chordPoint,
                                                     const KtGePoint3d &farChordPoint,
                                                     double leaderLength, const wchar_t *text,
                                                     const KtDbObjectId &styleId)
    : KtDbRadialDimensionImp(facade, chordPoint, leaderLength, text, styleId)
{
    m_definingPoint = farChordPoint;
}

KtDbDiametricDimensionImp::~KtDbDiametricDimensionImp() = default;

KtDbDiametricDimensionImp *KtDbDiametricDimensionImp::of(KtDbDimension *dimension)
{
    return static_cast<KtDbDiametricDimensionImp *>(KtDbSystemInternals::getImpObject(dimension));
}

const KtDbDiametricDimensionImp *KtDbDiametricDimensionImp::of(const KtDbDimension *dimension)
{
    return static_cast<const KtDbDiametricDimensionImp *>(
            KtDbSystemInternals::getImpObject(dimension));
}

KtGePoint3d KtDbDiametricDimension::chordPoint() const
{
    assertReadEnabled();
    return KtDbDiametricDimensionImp::of(this)->chordPoint();
}

Tavo::ErrorStatus KtDbDiametricDimension::setChordPoint(const KtGePoint3d &point)
{
    return KtDbDiametricDimensionImp::of(this)->setChordPoint(point);
}

KtGePoint3d KtDbDiametricDimension::farChordPoint() const
{
    assertReadEnabled();
    return KtDbDiametricDimensionImp::of(this)->farChordPoint();
}

Tavo::ErrorStatus KtDbDiametricDimension::setFarChordPoint(const KtGePoint3d &point)
{
    return KtDbDiametricDimensionImp::of(this)->setFarChordPoint(point);
}

double KtDbDiametricDimension::leaderLength() const
{
    assertReadEnabled();
    return KtDbDiametricDimensionImp::of(this)->leaderLength();
}

Tavo::ErrorStatus KtDbDiametricDimension::setLeaderLength(double value)
{
    return KtDbDiametricDimensionImp::of(this)->setLeaderLength(value);
}

double KtDbDiametricDimension::extArcStartAngle() const
{
    assertReadEnabled();
    return KtDbDiametricDimensionImp::of(this)->extArcStartAngle();
}

Tavo::ErrorStatus KtDbDiametricDimension::setExtArcStartAngle(double value)
{
    return KtDbDiametricDimensionImp::of(this)->setExtArcStartAngle(value);
}

double KtDbDiametricDimension::extArcEndAngle() const
{
    assertReadEnabled();
    return KtDbDiametricDimensionImp::of(this)->extArcEndAngle();
}

Tavo::ErrorStatus KtDbDiametricDimension::setExtArcEndAngle(double value)
{
    return KtDbDiametricDimensionImp::of(this)->setExtArcEndAngle(value);
}

Tavo::ErrorStatus KtDbDiametricDimension::getClassID(GUID *classId) const
{
    return KtDbDiametricDimensionImp::of(this)->getClassID(classId);
}

KtGePoint3d KtDbDiametricDimensionImp::farChordPoint() const
{
    return m_definingPoint;
}

Tavo::ErrorStatus KtDbDiametricDimensionImp::setFarChordPoint(const KtGePoint3d &point)
{
    return setKindData(m_definingPoint, point);
}

Tavo::ErrorStatus KtDbDiametricDimensionImp::dwgInFields(KtDbDwgFiler *filer)
{
    return KtDbRadialDimensionImp::dwgInFields(filer);
}

Tavo::ErrorStatus KtDbDiametricDimensionImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    return KtDbRadialDimensionImp::dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbDiametricDimensionImp::dxfInFields(KtDbDxfFiler *filer)
{
    return KtDbRadialDimensionImp::dxfInFields(filer);
}

Tavo::ErrorStatus KtDbDiametricDimensionImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    return KtDbRadialDimensionImp::dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbDiametricDimensionImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kDiametricDimensionClassId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDiametricDimensionImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    return KtDbRadialDimensionImp::dxfInFields_R12(filer);
}

Tavo::ErrorStatus KtDbDiametricDimensionImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    return KtDbRadialDimensionImp::dxfOutFields_R12(filer);
}

Tavo::ErrorStatus KtDbDiametricDimensionImp::getOsnapPoints(
        KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark, const KtGePoint3d &pickPoint,
        const KtGePoint3d &lastPoint, const KtGeMatrix3d &viewXform,
        KtArray<KtGePoint3d> &snapPoints, KtArray<int> &geomIds) const
{
    return KtDbRadialDimensionImp::getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                                  viewXform, snapPoints, geomIds);
}

Tavo::ErrorStatus KtDbDiametricDimensionImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                                           KtArray<int> &osnapModes,
                                                           KtArray<int> &geomIds) const
{
    return KtDbRadialDimensionImp::getGripPoints(gripPoints, osnapModes, geomIds);
}

Tavo::ErrorStatus KtDbDiametricDimensionImp::moveGripPointsAt(const KtArray<int> &indices,
                                                              const KtGeVector3d &offset)
{
    return KtDbRadialDimensionImp::moveGripPointsAt(indices, offset);
}

void KtDbDiametricDimensionImp::list() const
{
    KtDbRadialDimensionImp::list();
}

Tavo::ErrorStatus KtDbDiametricDimensionImp::transformBy(const KtGeMatrix3d &xform)
{
    return KtDbRadialDimensionImp::transformBy(xform);
}

KtDimRecomputor *KtDbDiametricDimensionImp::createRecomputor()
{
    return new KtDiametricDimRecomputor(this);
}
