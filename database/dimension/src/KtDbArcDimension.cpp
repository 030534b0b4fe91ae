// The arc length dimension: its data, filing, grips, snaps, transform and listing.

#include "KtDbArcDimension.h"

#include "KtArcDimRecomputor.h"
#include "KtDbArcDimensionImp.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

namespace {

constexpr _GUID kArcDimensionClassId = {
        0xDEC82D34, 0xD44B, 0x4F82, {0xBC, 0x12, 0x84, 0xD0, 0x5D, 0xC4, 0x8F, 0x6B}};

KtRxObject *makeKtDbArcDimension()
{
    return new KtDbArcDimension;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbArcDimension, KtDbDimension, L"AcDbArcDimension", L"AcDbDimension", 25, 0,
                  1025, makeKtDbArcDimension, L"ARC_DIMENSION", L"VuzoduDED Classes")

KtDbArcDimension::KtDbArcDimension() : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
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

KtDbArcDimension::KtDbArcDimension(KtDbSystemInternals *internals) : KtDbDimension(internals) {}

KtDbArcDimension::~KtDbArcDimension() = default;

KtDbArcDimensionImp::KtDbArcDimensionImp(KtDbObject *facade) : KtDbDimensionImp(facade) {}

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
    m_recomputeFlag = true;
}

KtDbArcDimensionImp::~KtDbArcDimensionImp() = default;

KtDbArcDimensionImp *KtDbArcDimensionImp::of(KtDbArcDimension *dimension)
{
    return static_cast<KtDbArcDimensionImp *>(KtDbSystemInternals::getImpObject(dimension));
}

const KtDbArcDimensionImp *KtDbArcDimensionImp::of(const KtDbArcDimension *dimension)
{
    return static_cast<const KtDbArcDimensionImp *>(KtDbSystemInternals::getImpObject(dimension));
}

KtGePoint3d KtDbArcDimension::arcPoint() const
{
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
    return KtDbArcDimensionImp::of(this)->getClassID(classId);
}

KtGePoint3d KtDbArcDimensionImp::arcPoint() const
{
    return m_definingPoint;
}

Tavo::ErrorStatus KtDbArcDimensionImp::setArcPoint(const KtGePoint3d &point)
{
    return setKindData(m_definingPoint, point);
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
    return 0;
}

Tavo::ErrorStatus KtDbArcDimensionImp::setArcSymbolType(int value)
{
    (void)value;
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbArcDimensionImp::dwgInFields(KtDbDwgFiler *filer)
{
    return KtDbDimensionImp::dwgInFields(filer);
}

Tavo::ErrorStatus KtDbArcDimensionImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    return KtDbDimensionImp::dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbArcDimensionImp::dxfInFields(KtDbDxfFiler *filer)
{
    return KtDbDimensionImp::dxfInFields(filer);
}

Tavo::ErrorStatus KtDbArcDimensionImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    return KtDbDimensionImp::dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbArcDimensionImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kArcDimensionClassId;
    return Tavo::eOk;
}

Tavo::ErrorStatus
KtDbArcDimensionImp::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                    const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                    const KtGeMatrix3d &viewXform, KtArray<KtGePoint3d> &snapPoints,
                                    KtArray<int> &geomIds) const
{
    return KtDbDimensionImp::getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                            viewXform, snapPoints, geomIds);
}

Tavo::ErrorStatus KtDbArcDimensionImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                                     KtArray<int> &osnapModes,
                                                     KtArray<int> &geomIds) const
{
    return KtDbDimensionImp::getGripPoints(gripPoints, osnapModes, geomIds);
}

Tavo::ErrorStatus KtDbArcDimensionImp::moveGripPointsAt(const KtArray<int> &indices,
                                                        const KtGeVector3d &offset)
{
    return KtDbDimensionImp::moveGripPointsAt(indices, offset);
}

void KtDbArcDimensionImp::list() const
{
    KtDbDimensionImp::list();
}

Tavo::ErrorStatus KtDbArcDimensionImp::transformBy(const KtGeMatrix3d &xform)
{
    return KtDbDimensionImp::transformBy(xform);
}

KtDimRecomputor *KtDbArcDimensionImp::createRecomputor()
{
    return new KtArcDimRecomputor(this);
}
