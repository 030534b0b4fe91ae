// The two-line angular dimension: its data, filing, grips, snaps, transform and listing.

#include "KtDb2LineAngularDimension.h"

#include "Kt2LineAngularDimRecomputor.h"
#include "KtDb2LineAngularDimensionImp.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cmath>

namespace {

constexpr _GUID k2LineAngularDimensionClassId = {
        0xEE97C59B, 0x3225, 0x4522, {0x99, 0x31, 0xE2, 0x57, 0x90, 0x6A, 0x69, 0xC6}};

constexpr double kTwoLinePi = 3.141592653589793;
constexpr double kTwoLineTwoPi = 6.283185307179586;

/// The counter-clockwise angle about +Z from first to second, in [0, 2 pi).
double twoLineCcw(const KtGeVector3d &first, const KtGeVector3d &second)
{
    double angle = std::atan2(second.y, second.x) - std::atan2(first.y, first.x);
    if (angle < 0.0)
        angle += kTwoLineTwoPi;
    return angle >= kTwoLineTwoPi ? 0.0 : angle;
}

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

bool KtDb2LineAngularDimensionImp::normalIsPlaneZ() const
{
    return m_normal.isEqualTo(KtGeVector3d::kZAxis);
}

KtGePoint3d KtDb2LineAngularDimensionImp::ocsArcDefPt() const
{
    if (normalIsPlaneZ())
        return m_arcPoint;
    return KtGeMatrix3d::worldToPlane(m_normal) * m_arcPoint;
}

void KtDb2LineAngularDimensionImp::toWcsArcDefPt()
{
    if (!normalIsPlaneZ())
        m_arcPoint = KtGeMatrix3d::planeToWorld(m_normal) * m_arcPoint;
}

bool KtDb2LineAngularDimensionImp::isAngleDirectionBetweenVectors(const KtGeVector3d &first,
                                                                  const KtGeVector3d &second)
{
    return twoLineCcw(first, second) <= kTwoLinePi;
}

// ---- DWG and DXF ------------------------------------------------------------------------------

Tavo::ErrorStatus KtDb2LineAngularDimensionImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbDimensionImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    KtGePoint2d arc;
    (void)filer->readPoint2d(&arc);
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
        case 40:
        case 50:
            break;
        default:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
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
