// The two-line angular dimension: its data, filing, grips, snaps, transform and listing.

#include "KtDb2LineAngularDimension.h"

#include "Kt2LineAngularDimRecomputor.h"
#include "KtDb2LineAngularDimensionImp.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

namespace {

constexpr _GUID k2LineAngularDimensionClassId = {
        0xEE97C59B, 0x3225, 0x4522, {0x99, 0x31, 0xE2, 0x57, 0x90, 0x6A, 0x69, 0xC6}};

KtRxObject *makeKtDb2LineAngularDimension()
{
    return new KtDb2LineAngularDimension;
}

} // namespace

KTRX_DEFINE_CLASS(KtDb2LineAngularDimension, KtDbDimension, L"AcDb2LineAngularDimension",
                  L"AcDbDimension", 19, 0, 0, makeKtDb2LineAngularDimension, L"DIMENSION",
                  L"VuzoduDED Classes")

KtDb2LineAngularDimension::KtDb2LineAngularDimension()
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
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

KtGePoint3d KtDb2LineAngularDimensionImp::ocsArcDefPt() const
{
    return m_arcPoint;
}

void KtDb2LineAngularDimensionImp::toWcsArcDefPt() {}

bool KtDb2LineAngularDimensionImp::isAngleDirectionBetweenVectors(const KtGeVector3d &first,
                                                                  const KtGeVector3d &second)
{
    (void)first;
    (void)second;
    return false;
}

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::dwgInFields(KtDbDwgFiler *filer)
{
    return KtDb3PointAngularDimensionImp::dwgInFields(filer);
}

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    return KtDb3PointAngularDimensionImp::dwgOutFields(filer);
}

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::dxfInFields(KtDbDxfFiler *filer)
{
    return KtDb3PointAngularDimensionImp::dxfInFields(filer);
}

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    return KtDb3PointAngularDimensionImp::dxfOutFields(filer);
}

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = k2LineAngularDimensionClassId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    return KtDb3PointAngularDimensionImp::dxfInFields_R12(filer);
}

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    return KtDb3PointAngularDimensionImp::dxfOutFields_R12(filer);
}

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::getOsnapPoints(
        KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark, const KtGePoint3d &pickPoint,
        const KtGePoint3d &lastPoint, const KtGeMatrix3d &viewXform,
        KtArray<KtGePoint3d> &snapPoints, KtArray<int> &geomIds) const
{
    return KtDb3PointAngularDimensionImp::getOsnapPoints(osnapMode, gsSelectionMark, pickPoint,
                                                         lastPoint, viewXform, snapPoints, geomIds);
}

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                                              KtArray<int> &osnapModes,
                                                              KtArray<int> &geomIds) const
{
    return KtDb3PointAngularDimensionImp::getGripPoints(gripPoints, osnapModes, geomIds);
}

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::moveGripPointsAt(const KtArray<int> &indices,
                                                                 const KtGeVector3d &offset)
{
    return KtDb3PointAngularDimensionImp::moveGripPointsAt(indices, offset);
}

void KtDb2LineAngularDimensionImp::list() const
{
    KtDb3PointAngularDimensionImp::list();
}

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::transformBy(const KtGeMatrix3d &xform)
{
    return KtDb3PointAngularDimensionImp::transformBy(xform);
}

KtDimRecomputor *KtDb2LineAngularDimensionImp::createRecomputor()
{
    return new Kt2LineAngularDimRecomputor(this);
}

bool KtDb2LineAngularDimensionImp::dxfInFlatGroup(const resbuf &rb)
{
    return KtDb3PointAngularDimensionImp::dxfInFlatGroup(rb);
}
