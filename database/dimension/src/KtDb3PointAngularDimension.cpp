// The three-point angular dimension: its data, filing, grips, snaps, transform and listing.

#include "KtDb3PointAngularDimension.h"

#include "Kt3PointAngularDimRecomputor.h"
#include "KtDb3PointAngularDimensionImp.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

namespace {

constexpr _GUID k3PointAngularDimensionClassId = {
        0x3BC1FB2E, 0x0D67, 0x472C, {0x89, 0xDA, 0xB6, 0xBE, 0xB5, 0xD9, 0x04, 0x2B}};

constexpr int k3PointAngularFirst3dVersion = 12; // AC1005: plane points before it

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

// ---- DWG and DXF ------------------------------------------------------------------------------

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    Tavo::ErrorStatus es = KtDbDimensionImp::dwgInFields(filer);
    for (KtGePoint3d *point : {&m_definingPoint, &m_xLine1Point, &m_xLine2Point, &m_centerPoint}) {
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
    if (!filer->atSubclassData(KtDb3PointAngularDimension::desc()->name()))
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
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = k3PointAngularDimensionClassId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb3PointAngularDimensionImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    return dxfInKindFlatRecord(filer);
}

bool KtDb3PointAngularDimensionImp::dxfInFlatGroup(const resbuf &rb)
{
    // 50 and 52 are no groups of this kind: the entity's common reader takes them.
    return dxfInFlatPoint(rb, 13, m_xLine1Point) || dxfInFlatPoint(rb, 14, m_xLine2Point)
           || dxfInFlatPoint(rb, 15, m_centerPoint);
}

void KtDb3PointAngularDimensionImp::dxfOutFlatPoint(KtDbDxfFiler *filer, short code,
                                                    const KtGePoint3d &point) const
{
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
