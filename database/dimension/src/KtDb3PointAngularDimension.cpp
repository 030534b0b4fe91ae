// The three-point angular dimension: its data, filing, grips, snaps, transform and listing.

#include "KtDb3PointAngularDimension.h"

#include "Kt3PointAngularDimRecomputor.h"
#include "KtDb3PointAngularDimensionImp.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

namespace {

constexpr _GUID k3PointAngularDimensionClassId = {
        0x3BC1FB2E, 0x0D67, 0x472C, {0x89, 0xDA, 0xB6, 0xBE, 0xB5, 0xD9, 0x04, 0x2B}};

KtRxObject *makeKtDb3PointAngularDimension()
{
    return new KtDb3PointAngularDimension;
}

} // namespace

KTRX_DEFINE_CLASS(KtDb3PointAngularDimension, KtDbDimension, L"AcDb3PointAngularDimension",
                  L"AcDbDimension", 19, 0, 0, makeKtDb3PointAngularDimension, L"DIMENSION",
                  L"VuzoduDED Classes")

KtDb3PointAngularDimension::KtDb3PointAngularDimension()
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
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

KtDb3PointAngularDimension::KtDb3PointAngularDimension(KtDbSystemInternals *internals)
    : KtDbDimension(internals)
{}

KtDb3PointAngularDimension::~KtDb3PointAngularDimension() = default;

KtDb3PointAngularDimensionImp::KtDb3PointAngularDimensionImp(KtDbObject *facade)
    : KtDbDimensionImp(facade)
{}

KtDb3PointAngularDimensionImp::KtDb3PointAngularDimensionImp(
        KtDbObject *facade, const KtGePoint3d &centerPoint, const KtGePoint3d &xLine1Point,
        const KtGePoint3d &xLine2Point, const KtGePoint3d &arcPoint, const wchar_t *text,
        const KtDbObjectId &styleId)
    : KtDbDimensionImp(facade, arcPoint, text, styleId),
      m_xLine1Point(xLine1Point),
      m_xLine2Point(xLine2Point),
      m_centerPoint(centerPoint)
{
    m_recomputeFlag = true;
}

KtDb3PointAngularDimensionImp::~KtDb3PointAngularDimensionImp() = default;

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

KtGePoint3d KtDb3PointAngularDimension::arcPoint() const
{
    assertReadEnabled();
    return KtDb3PointAngularDimensionImp::of(this)->arcPoint();
}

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

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::dwgInFields(KtDbDwgFiler *filer)
{
    return KtDbDimensionImp::dwgInFields(filer);
}

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    return KtDbDimensionImp::dwgOutFields(filer);
}

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::dxfInFields(KtDbDxfFiler *filer)
{
    return KtDbDimensionImp::dxfInFields(filer);
}

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    return KtDbDimensionImp::dxfOutFields(filer);
}

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = k3PointAngularDimensionClassId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    return KtDbDimensionImp::dxfInFields_R12(filer);
}

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    return KtDbDimensionImp::dxfOutFields_R12(filer);
}

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::getOsnapPoints(
        KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark, const KtGePoint3d &pickPoint,
        const KtGePoint3d &lastPoint, const KtGeMatrix3d &viewXform,
        KtArray<KtGePoint3d> &snapPoints, KtArray<int> &geomIds) const
{
    return KtDbDimensionImp::getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                            viewXform, snapPoints, geomIds);
}

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                                               KtArray<int> &osnapModes,
                                                               KtArray<int> &geomIds) const
{
    return KtDbDimensionImp::getGripPoints(gripPoints, osnapModes, geomIds);
}

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::moveGripPointsAt(const KtArray<int> &indices,
                                                                  const KtGeVector3d &offset)
{
    return KtDbDimensionImp::moveGripPointsAt(indices, offset);
}

void KtDb3PointAngularDimensionImp::list() const
{
    KtDbDimensionImp::list();
}

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::transformBy(const KtGeMatrix3d &xform)
{
    return KtDbDimensionImp::transformBy(xform);
}

KtDimRecomputor *KtDb3PointAngularDimensionImp::createRecomputor()
{
    return new Kt3PointAngularDimRecomputor(this);
}

bool KtDb3PointAngularDimensionImp::dxfInFlatGroup(const resbuf &rb)
{
    return KtDbDimensionImp::dxfInFlatGroup(rb);
}
