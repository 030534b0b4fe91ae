// The aligned dimension: its data, filing, grips, snaps, transform and listing.

#include "KtDbAlignedDimension.h"

#include "KtAlignedDimRecomputor.h"
#include "KtDbAlignedDimensionImp.h"
#include "KtDbAuditInfo.h"
#include "KtDbBlockTable.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "KtDbDimVarAccess.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbExtents.h"
#include "KtDbFilerController.h"
#include "KtDbListOutput.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cmath>

namespace {
KtRxObject *makeKtDbAlignedDimension()
{
    return new KtDbAlignedDimension;
}

constexpr _GUID kAlignedClassId = {
        0xC5C4FB57, 0x5855, 0x4E3A, {0x88, 0x62, 0x40, 0x28, 0x1C, 0x28, 0x27, 0xD4}};
constexpr const wchar_t *kAlignedJogApp = L"ACAD_DSTYLE_DIMJAG_POSITION";
constexpr int kAlignedJogHeightMarker = 388;
constexpr double kAlignedDefaultJogHeight = 1.5;
constexpr double kAlignedTiny = 1e-10;
constexpr int kAlignedFirst3dVersion = 12; // AC1005

KtGePoint3d alignedPointOf(const resbuf &rb)
{
    return KtGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
}

/// The id of name in the table that open opens; null when the table or the name is missing.
template <class Table>
KtDbObjectId alignedRecordNamed(KtDbDatabase *db, const wchar_t *name,
                                Tavo::ErrorStatus (KtDbDatabase::*open)(Table *&, KtDb::OpenMode)
                                        const)
{
    KtDbObjectId id;
    Table *table = nullptr;
    if (!db || !name || (db->*open)(table, KtDb::kForRead) != Tavo::eOk || !table)
        return id;
    if (table->getAt(name, id) != Tavo::eOk)
        id = KtDbObjectId();
    (void)table->close();
    return id;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbAlignedDimension, KtDbDimension, L"AcDbAlignedDimension", L"AcDbDimension",
                  19, 0, 0, makeKtDbAlignedDimension, L"DIMENSION", L"VuzoduDED Classes")

KtDbAlignedDimension::KtDbAlignedDimension()
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbAlignedDimensionImp(this));
}

KtDbAlignedDimension::KtDbAlignedDimension(const KtGePoint3d &xLine1Point,
                                           const KtGePoint3d &xLine2Point,
                                           const KtGePoint3d &dimLinePoint, const wchar_t *dimText,
                                           KtDbObjectId dimStyle)
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this,
                                      new KtDbAlignedDimensionImp(this, xLine1Point, xLine2Point,
                                                                  dimLinePoint, dimText, dimStyle));
}

KtDbAlignedDimension::KtDbAlignedDimension(KtDbSystemInternals *internals)
    : KtDbDimension(internals)
{}

KtDbAlignedDimension::~KtDbAlignedDimension() = default;

KtDbAlignedDimensionImp::KtDbAlignedDimensionImp(KtDbObject *facade) : KtDbDimensionImp(facade) {}

KtDbAlignedDimensionImp::KtDbAlignedDimensionImp(KtDbObject *facade, const KtGePoint3d &xLine1Point,
                                                 const KtGePoint3d &xLine2Point,
                                                 const KtGePoint3d &dimLinePoint,
                                                 const wchar_t *text, const KtDbObjectId &styleId)
    : KtDbDimensionImp(facade, dimLinePoint, text, styleId),
      m_xLine1Point(xLine1Point),
      m_xLine2Point(xLine2Point)
{}

KtDbAlignedDimensionImp::~KtDbAlignedDimensionImp() = default;

namespace {
const KtDbAlignedDimensionImp *alignedImpOf(const KtDbAlignedDimension *dimension)
{
    return KtDbAlignedDimensionImp::of(dimension);
}

KtDbAlignedDimensionImp *alignedImpOf(KtDbAlignedDimension *dimension)
{
    return KtDbAlignedDimensionImp::of(dimension);
}
} // namespace

KtGePoint3d KtDbAlignedDimension::xLine1Point() const
{
    assertReadEnabled();
    return alignedImpOf(this)->xLine1Point();
}

Tavo::ErrorStatus KtDbAlignedDimension::setXLine1Point(const KtGePoint3d &point)
{
    return alignedImpOf(this)->setXLine1Point(point);
}

KtGePoint3d KtDbAlignedDimension::xLine2Point() const
{
    assertReadEnabled();
    return alignedImpOf(this)->xLine2Point();
}

Tavo::ErrorStatus KtDbAlignedDimension::setXLine2Point(const KtGePoint3d &point)
{
    return alignedImpOf(this)->setXLine2Point(point);
}

KtGePoint3d KtDbAlignedDimension::dimLinePoint() const
{
    assertReadEnabled();
    return alignedImpOf(this)->dimLinePoint();
}

Tavo::ErrorStatus KtDbAlignedDimension::setDimLinePoint(const KtGePoint3d &point)
{
    return alignedImpOf(this)->setDimLinePoint(point);
}

double KtDbAlignedDimension::oblique() const
{
    assertReadEnabled();
    return alignedImpOf(this)->oblique();
}

Tavo::ErrorStatus KtDbAlignedDimension::setOblique(double angle)
{
    return alignedImpOf(this)->setOblique(angle);
}

bool KtDbAlignedDimension::jogSymbolOn() const
{
    assertReadEnabled();
    return alignedImpOf(this)->jogSymbolOn();
}

Tavo::ErrorStatus KtDbAlignedDimension::setJogSymbolOn(bool on)
{
    return alignedImpOf(this)->setJogSymbolOn(on);
}

KtGePoint3d KtDbAlignedDimension::jogSymbolPosition() const
{
    assertReadEnabled();
    return alignedImpOf(this)->jogSymbolPosition();
}

Tavo::ErrorStatus KtDbAlignedDimension::setJogSymbolPosition(const KtGePoint3d &point)
{
    return alignedImpOf(this)->setJogSymbolPosition(point);
}

bool KtDbAlignedDimension::jogSymbolIsUserDefPos() const
{
    assertReadEnabled();
    return alignedImpOf(this)->jogSymbolIsUserDefPos();
}

Tavo::ErrorStatus KtDbAlignedDimension::setJogSymbolIsUserDefPos(bool on)
{
    return alignedImpOf(this)->setJogSymbolIsUserDefPos(on);
}

double KtDbAlignedDimension::jogSymbolHeight() const
{
    assertReadEnabled();
    return alignedImpOf(this)->jogSymbolHeight();
}

Tavo::ErrorStatus KtDbAlignedDimension::getClassID(GUID *classId) const
{
    return alignedImpOf(this)->getClassID(classId);
}

KtDbAlignedDimensionImp *KtDbAlignedDimensionImp::of(KtDbDimension *dimension)
{
    return static_cast<KtDbAlignedDimensionImp *>(KtDbSystemInternals::getImpObject(dimension));
}

const KtDbAlignedDimensionImp *KtDbAlignedDimensionImp::of(const KtDbDimension *dimension)
{
    return static_cast<const KtDbAlignedDimensionImp *>(
            KtDbSystemInternals::getImpObject(dimension));
}

KtGePoint3d KtDbAlignedDimensionImp::xLine1Point() const
{
    assertReadEnabled();
    return m_xLine1Point;
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::setXLine1Point(const KtGePoint3d &point)
{
    (void)assertWriteEnabled(true, true);
    m_xLine1Point = point;
    m_recomputeFlag = true;
    recordGraphicsModified(true);
    return Tavo::eOk;
}

KtGePoint3d KtDbAlignedDimensionImp::xLine2Point() const
{
    assertReadEnabled();
    return m_xLine2Point;
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::setXLine2Point(const KtGePoint3d &point)
{
    (void)assertWriteEnabled(true, true);
    m_xLine2Point = point;
    m_recomputeFlag = true;
    recordGraphicsModified(true);
    return Tavo::eOk;
}

KtGePoint3d KtDbAlignedDimensionImp::dimLinePoint() const
{
    assertReadEnabled();
    return m_definingPoint;
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::setDimLinePoint(const KtGePoint3d &point)
{
    (void)assertWriteEnabled(true, true);
    m_definingPoint = point;
    m_recomputeFlag = true;
    recordGraphicsModified(true);
    return Tavo::eOk;
}

double KtDbAlignedDimensionImp::oblique() const
{
    assertReadEnabled();
    return m_obliqueAngle;
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::setOblique(double angle)
{
    (void)assertWriteEnabled(true, true);
    m_obliqueAngle = angle;
    m_recomputeFlag = true;
    recordGraphicsModified(true);
    return Tavo::eOk;
}

bool KtDbAlignedDimensionImp::jogSymbolOn() const
{
    assertReadEnabled();
    return KtDbDimensionImp::jogSymbolOn(dimension());
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::setJogSymbolOn(bool on)
{
    const KtGePoint3d quarter = m_xLine1Point + 0.25 * (m_xLine2Point - m_xLine1Point);
    return KtDbDimensionImp::setJogSymbolOn(dimension(), on, quarter);
}

KtGePoint3d KtDbAlignedDimensionImp::jogSymbolPosition() const
{
    assertReadEnabled();
    return KtDbDimensionImp::jogSymbolPosition(this);
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::setJogSymbolPosition(const KtGePoint3d &point)
{
    return KtDbDimensionImp::setJogSymbolPosition(this, point);
}

bool KtDbAlignedDimensionImp::jogSymbolIsUserDefPos() const
{
    assertReadEnabled();
    return KtDbDimensionImp::jogSymbolUserDefPos(this);
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::setJogSymbolIsUserDefPos(bool on)
{
    (void)assertWriteEnabled(true, true);
    return KtDbDimensionImp::setJogSymbolUserDefPos(this, on);
}

double KtDbAlignedDimensionImp::jogSymbolHeight() const
{
    assertReadEnabled();
    resbuf *chain = facade()->xData(kAlignedJogApp);
    const resbuf *factor = chain ? findDimXdataValue(chain, kAlignedJogHeightMarker) : nullptr;
    const bool stored = factor && GetResvalTypeFromDxftype(factor->restype) == RB_REAL
                        && std::fabs(factor->resval.rreal) > kAlignedTiny;
    const double height = stored ? factor->resval.rreal : 0.0;
    (void)ktutRelRb(chain);
    if (stored)
        return height;
    KtDbDimStyleTableRecord *style = nullptr;
    if (ktdbOpenObjectAs(m_dimStyleId, style, KtDb::kForRead) != Tavo::eOk || !style)
        return kAlignedDefaultJogHeight;
    const auto *styleImp = static_cast<const KtDbDimStyleTableRecordImp *>(
            KtDbSystemInternals::getImpObject(style));
    const double styleHeight = styleImp ? styleImp->jogSymbolHeight() : kAlignedDefaultJogHeight;
    (void)style->close();
    return styleHeight;
}

void KtDbAlignedDimensionImp::setElevation(double value, const KtGeMatrix3d &worldToPlane,
                                           const KtGeMatrix3d &planeToWorld)
{
    KtDbDimensionImp::setElevation(value, worldToPlane, planeToWorld);
    recomputeElevation(m_xLine1Point, value, worldToPlane, planeToWorld);
    recomputeElevation(m_xLine2Point, value, worldToPlane, planeToWorld);
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kAlignedClassId;
    return Tavo::eOk;
}

KtDimRecomputor *KtDbAlignedDimensionImp::createRecomputor()
{
    return new KtAlignedDimRecomputor(this);
}

// ---- DWG and DXF ------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbAlignedDimensionImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbDimensionImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->readPoint3d(&m_xLine1Point);
    (void)filer->readPoint3d(&m_xLine2Point);
    (void)filer->readPoint3d(&m_definingPoint);
    (void)filer->readDouble(&m_obliqueAngle);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbDimensionImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writePoint3d(m_xLine1Point);
    (void)filer->writePoint3d(m_xLine2Point);
    (void)filer->writePoint3d(m_definingPoint);
    (void)filer->writeDouble(m_obliqueAngle);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(KtDbAlignedDimension::desc()->name()))
        return Tavo::eOk;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 13:
            m_xLine1Point = alignedPointOf(rb);
            break;
        case 14:
            m_xLine2Point = alignedPointOf(rb);
            break;
        case 52:
            m_obliqueAngle = rb.resval.rreal;
            break;
        default:
            // 12, 15, 16, 40 and 50 carry nothing of this kind, nor does any other group here.
            break;
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, KtDbAlignedDimension::desc()->name());
    (void)filer->writePoint3d(13, m_xLine1Point);
    (void)filer->writePoint3d(14, m_xLine2Point);
    // A resbuf chain shows every group of the record, the unused ones with zero values.
    if (filer->filerType() == KtDb::kBagFiler) {
        (void)filer->writePoint3d(15, KtGePoint3d::kOrigin);
        (void)filer->writePoint3d(16, KtGePoint3d::kOrigin);
        (void)filer->writeDouble(40, 0.0);
        (void)filer->writeDouble(50, 0.0);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    KtDbDatabase *fileDb = filer->database();
    KtGePoint3d blockPosition;
    KtGeVector3d normal(0.0, 0.0, 0.0);
    double elevation38 = 0.0;
    resbuf rb{};
    while (!filer->atEndOfObject() && !filer->atExtendedData()
           && filer->readResBuf(&rb) == Tavo::eOk) {
        if (dxfInSharedGroup(rb, true, blockPosition))
            continue;
        switch (rb.restype) {
        case 2:
            if (fileDb)
                m_dimBlockId = alignedRecordNamed<KtDbBlockTable>(fileDb, rb.resval.rstring,
                                                                  &KtDbDatabase::getBlockTable);
            break;
        case 3:
            // A dimension in no database has no style table to find the name in.
            if (database())
                m_dimStyleId = alignedRecordNamed<KtDbDimStyleTable>(
                        database(), rb.resval.rstring, &KtDbDatabase::getDimStyleTable);
            break;
        // The file reader hands 10 to 14 and 210 over as whole points; a filer that hands the
        // coordinates one by one follows with 20, 30 and the like.
        case 20:
            m_definingPoint.y = rb.resval.rreal;
            break;
        case 30:
            m_definingPoint.z = rb.resval.rreal;
            break;
        case 21:
            m_textMidPoint.y = rb.resval.rreal;
            break;
        case 31:
            m_elevation = rb.resval.rreal;
            break;
        case 22:
            blockPosition.y = rb.resval.rreal;
            break;
        case 32:
            blockPosition.z = rb.resval.rreal;
            break;
        case 13:
            m_xLine1Point = alignedPointOf(rb);
            break;
        case 23:
            m_xLine1Point.y = rb.resval.rreal;
            break;
        case 33:
            m_xLine1Point.z = rb.resval.rreal;
            break;
        case 14:
            m_xLine2Point = alignedPointOf(rb);
            break;
        case 24:
            m_xLine2Point.y = rb.resval.rreal;
            break;
        case 34:
            m_xLine2Point.z = rb.resval.rreal;
            break;
        case 38:
            elevation38 = rb.resval.rreal;
            break;
        case 50:
            break;
        case 52:
            m_obliqueAngle = rb.resval.rreal;
            break;
        case 210:
            normal = alignedPointOf(rb).asVector();
            break;
        case 220:
            normal.y = rb.resval.rreal;
            break;
        case 230:
            normal.z = rb.resval.rreal;
            break;
        default:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
    if (!normal.isZeroLength()) {
        KtDbAuditInfo *audit = filer->controller() ? filer->controller()->getAuditInfo() : nullptr;
        m_normal = checkNormal(normal, audit, objectId());
    }
    if (std::fabs(elevation38) > kAlignedTiny) {
        m_elevation = elevation38;
        m_definingPoint.z = elevation38;
        blockPosition.z = elevation38;
    }
    (void)setDimBlockPosition(blockPosition);
    const int type = filer->filerType();
    if ((type == KtDb::kFileFiler || type == KtDb::kBagFiler) && m_dimStyleId.isNull()) {
        KtDbDatabase *db = database() ? database() : fileDb;
        if (db)
            m_dimStyleId = alignedRecordNamed<KtDbDimStyleTable>(db, L"Standard",
                                                                 &KtDbDatabase::getDimStyleTable);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    // Drawings before AC1005 hold plane points only.
    if (filerVersion(filer) < kAlignedFirst3dVersion) {
        (void)filer->writePoint2d(13, KtGePoint2d(m_xLine1Point.x, m_xLine1Point.y));
        (void)filer->writePoint2d(14, KtGePoint2d(m_xLine2Point.x, m_xLine2Point.y));
    } else {
        (void)filer->writePoint3d(13, m_xLine1Point);
        (void)filer->writePoint3d(14, m_xLine2Point);
    }
    if (m_obliqueAngle != 0.0)
        (void)filer->writeDouble(52, m_obliqueAngle);
    return filer->filerStatus();
}

Tavo::ErrorStatus
KtDbAlignedDimensionImp::getOsnapPoints(KtDb::OsnapMode a0, std::intptr_t a1, const KtGePoint3d &a2,
                                        const KtGePoint3d &a3, const KtGeMatrix3d &a4,
                                        KtArray<KtGePoint3d> &a5, KtArray<int> &a6) const
{
    return KtDbDimensionImp::getOsnapPoints(a0, a1, a2, a3, a4, a5, a6);
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::getGripPoints(KtArray<KtGePoint3d> &a0, KtArray<int> &a1,
                                                         KtArray<int> &a2) const
{
    return KtDbDimensionImp::getGripPoints(a0, a1, a2);
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::moveGripPointsAt(const KtArray<int> &a0,
                                                            const KtGeVector3d &a1)
{
    return KtDbDimensionImp::moveGripPointsAt(a0, a1);
}

void KtDbAlignedDimensionImp::list() const
{
    KtDbDimensionImp::list();
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::transformBy(const KtGeMatrix3d &a0)
{
    return KtDbDimensionImp::transformBy(a0);
}

double KtDbAlignedDimensionImp::calObliqueByMat(const KtGeMatrix3d &) const
{
    return 0.0;
}

void KtDbAlignedDimensionImp::resetOblique(double) {}
