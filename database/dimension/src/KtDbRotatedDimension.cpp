// The rotated dimension: its data, filing and listing.

#include "KtDbRotatedDimension.h"

#include "KtDbAlignedDimension.h"
#include "KtDbBlockTable.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbExtents.h"
#include "KtDbFilerController.h"
#include "KtDbListOutput.h"
#include "KtDbRotatedDimensionImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtRotatedDimRecomputor.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cmath>

namespace {

constexpr _GUID kRotatedClassId = {
        0xD56A106B, 0xF89F, 0x4B59, {0xAC, 0xC9, 0xB8, 0x46, 0x1E, 0x31, 0x07, 0xCA}};
constexpr double kRotatedTiny = 1e-10;

// The labels of LIST in the database's string module.
constexpr unsigned kRotatedListDefPoint = 11375;
constexpr unsigned kRotatedListTextPoint = 11372;
constexpr unsigned kRotatedListXLine1 = 11373;
constexpr unsigned kRotatedListXLine2 = 11374;
constexpr unsigned kRotatedListUserText = 11377;
constexpr unsigned kRotatedListAsMeasured = 11378;
constexpr unsigned kRotatedListHorizontal = 11384;
constexpr unsigned kRotatedListRotation = 11386;

KtRxObject *makeKtDbRotatedDimension()
{
    return new KtDbRotatedDimension;
}

/// The id of name in the table that open opens; null when the table or the name is missing.
template <class Table>
KtDbObjectId rotatedLookUp(KtDbDatabase *db, const wchar_t *name,
                           Tavo::ErrorStatus (KtDbDatabase::*open)(Table *&, KtDb::OpenMode) const)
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

KtGePoint3d rotatedPointOf(const resbuf &rb)
{
    return KtGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
}

} // namespace

KTRX_DEFINE_CLASS(KtDbRotatedDimension, KtDbDimension, L"AcDbRotatedDimension", L"AcDbDimension",
                  19, 0, 0, makeKtDbRotatedDimension, L"DIMENSION", L"VuzoduDED Classes")

KtDbRotatedDimension::KtDbRotatedDimension()
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbRotatedDimensionImp(this));
}

KtDbRotatedDimension::KtDbRotatedDimension(double rotation, const KtGePoint3d &xLine1Point,
                                           const KtGePoint3d &xLine2Point,
                                           const KtGePoint3d &dimLinePoint, const wchar_t *dimText,
                                           KtDbObjectId dimStyle)
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbRotatedDimensionImp(this, rotation, xLine1Point,
                                                                        xLine2Point, dimLinePoint,
                                                                        dimText, dimStyle));
}

KtDbRotatedDimension::KtDbRotatedDimension(KtDbSystemInternals *internals)
    : KtDbDimension(internals)
{}

KtDbRotatedDimension::~KtDbRotatedDimension() = default;

KtDbRotatedDimensionImp::KtDbRotatedDimensionImp(KtDbObject *facade)
    : KtDbAlignedDimensionImp(facade)
{}

KtDbRotatedDimensionImp::KtDbRotatedDimensionImp(KtDbObject *facade, double rotation,
                                                 const KtGePoint3d &xLine1Point,
                                                 const KtGePoint3d &xLine2Point,
                                                 const KtGePoint3d &dimLinePoint,
                                                 const wchar_t *text, const KtDbObjectId &styleId)
    : KtDbAlignedDimensionImp(facade, xLine1Point, xLine2Point, dimLinePoint, text, styleId)
{
    // The bases took the points, the text and the style (or, without one, the working
    // database's current settings as overrides); the setter marks the new dimension for its
    // first block.
    (void)setRotation(rotation);
}

KtDbRotatedDimensionImp::~KtDbRotatedDimensionImp() = default;

KtGePoint3d KtDbRotatedDimension::xLine1Point() const
{
    assertReadEnabled();
    return KtDbRotatedDimensionImp::of(this)->xLine1Point();
}

Tavo::ErrorStatus KtDbRotatedDimension::setXLine1Point(const KtGePoint3d &point)
{
    return KtDbRotatedDimensionImp::of(this)->setXLine1Point(point);
}

KtGePoint3d KtDbRotatedDimension::xLine2Point() const
{
    assertReadEnabled();
    return KtDbRotatedDimensionImp::of(this)->xLine2Point();
}

Tavo::ErrorStatus KtDbRotatedDimension::setXLine2Point(const KtGePoint3d &point)
{
    return KtDbRotatedDimensionImp::of(this)->setXLine2Point(point);
}

KtGePoint3d KtDbRotatedDimension::dimLinePoint() const
{
    assertReadEnabled();
    return KtDbRotatedDimensionImp::of(this)->dimLinePoint();
}

Tavo::ErrorStatus KtDbRotatedDimension::setDimLinePoint(const KtGePoint3d &point)
{
    return KtDbRotatedDimensionImp::of(this)->setDimLinePoint(point);
}

double KtDbRotatedDimension::oblique() const
{
    assertReadEnabled();
    return KtDbRotatedDimensionImp::of(this)->oblique();
}

Tavo::ErrorStatus KtDbRotatedDimension::setOblique(double angle)
{
    const Tavo::ErrorStatus es = KtDbRotatedDimensionImp::of(this)->setOblique(angle);
    recordGraphicsModified(true);
    return es;
}

double KtDbRotatedDimension::rotation() const
{
    assertReadEnabled();
    return KtDbRotatedDimensionImp::of(this)->rotation();
}

Tavo::ErrorStatus KtDbRotatedDimension::setRotation(double angle)
{
    return KtDbRotatedDimensionImp::of(this)->setRotation(angle);
}

bool KtDbRotatedDimension::jogSymbolOn() const
{
    return KtDbDimensionImp::jogSymbolOn(this);
}

Tavo::ErrorStatus KtDbRotatedDimension::setJogSymbolOn(bool on)
{
    const KtDbRotatedDimensionImp *imp = KtDbRotatedDimensionImp::of(this);
    const KtGePoint3d first = imp->xLine1Point();
    const KtGePoint3d quarter = first + 0.25 * (imp->xLine2Point() - first);
    return KtDbDimensionImp::setJogSymbolOn(this, on, quarter);
}

KtGePoint3d KtDbRotatedDimension::jogSymbolPosition() const
{
    return KtDbDimensionImp::jogSymbolPosition(KtDbRotatedDimensionImp::of(this));
}

Tavo::ErrorStatus KtDbRotatedDimension::setJogSymbolPosition(const KtGePoint3d &point)
{
    return KtDbDimensionImp::setJogSymbolPosition(KtDbRotatedDimensionImp::of(this), point);
}

Tavo::ErrorStatus KtDbRotatedDimension::getClassID(GUID *classId) const
{
    return KtDbRotatedDimensionImp::of(this)->getClassID(classId);
}

KtDbRotatedDimensionImp *KtDbRotatedDimensionImp::of(KtDbRotatedDimension *dimension)
{
    return static_cast<KtDbRotatedDimensionImp *>(KtDbSystemInternals::getImpObject(dimension));
}

const KtDbRotatedDimensionImp *KtDbRotatedDimensionImp::of(const KtDbRotatedDimension *dimension)
{
    return static_cast<const KtDbRotatedDimensionImp *>(
            KtDbSystemInternals::getImpObject(dimension));
}

double KtDbRotatedDimensionImp::rotation() const
{
    assertReadEnabled();
    return m_rotation;
}

Tavo::ErrorStatus KtDbRotatedDimensionImp::setRotation(double angle)
{
    (void)assertWriteEnabled(true, true);
    m_rotation = angle;
    m_recomputeFlag = true;
    recordGraphicsModified(true);
    return Tavo::eOk;
}

// ---- DWG ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbRotatedDimensionImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbDimensionImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->readPoint3d(&m_xLine1Point);
    (void)filer->readPoint3d(&m_xLine2Point);
    (void)filer->readPoint3d(&m_definingPoint);
    (void)filer->readDouble(&m_obliqueAngle);
    (void)filer->readDouble(&m_rotation);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbRotatedDimensionImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbDimensionImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writePoint3d(m_xLine1Point);
    (void)filer->writePoint3d(m_xLine2Point);
    (void)filer->writePoint3d(m_definingPoint);
    (void)filer->writeDouble(m_obliqueAngle);
    (void)filer->writeDouble(m_rotation);
    return filer->filerStatus();
}

// ---- DXF ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbRotatedDimensionImp::dxfInFields(KtDbDxfFiler *filer)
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
        case 12: // the block position of old writers; the dimension part holds it
            break;
        case 13:
            m_xLine1Point = rotatedPointOf(rb);
            break;
        case 14:
            m_xLine2Point = rotatedPointOf(rb);
            break;
        case 50:
            m_rotation = rb.resval.rreal;
            break;
        case 52:
            m_obliqueAngle = rb.resval.rreal;
            break;
        default:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
    if (!filer->atSubclassData(KtDbRotatedDimension::desc()->name()))
        return Tavo::eOk;
    while (filer->readResBuf(&rb) == Tavo::eOk)
        (void)dxfReadData(filer, rb.restype, rb);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbRotatedDimensionImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, KtDbAlignedDimension::desc()->name());
    (void)filer->writePoint3d(13, m_xLine1Point);
    (void)filer->writePoint3d(14, m_xLine2Point);
    // A resbuf chain holds every group the aligned form has, unused ones at zero.
    if (filer->filerType() == KtDb::kBagFiler) {
        (void)filer->writePoint3d(15, KtGePoint3d::kOrigin);
        (void)filer->writePoint3d(16, KtGePoint3d::kOrigin);
        (void)filer->writeDouble(40, 0.0);
    }
    (void)filer->writeDouble(50, m_rotation);
    (void)filer->writeString(100, KtDbRotatedDimension::desc()->name());
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbRotatedDimensionImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kRotatedClassId;
    return Tavo::eOk;
}

// ---- DXF, R12 form --------------------------------------------------------------------------

Tavo::ErrorStatus KtDbRotatedDimensionImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    KtGePoint3d blockPosition;
    KtGeVector3d normal(0.0, 0.0, 0.0);
    double elevation = 0.0;
    bool styleSet = false;
    resbuf rb{};
    // The reader of a release-12 file does not stop before the extended data by itself.
    while (!filer->atEndOfObject() && !filer->atExtendedData()
           && filer->readResBuf(&rb) == Tavo::eOk) {
        if (dxfInSharedGroup(rb, true, blockPosition))
            continue;
        switch (rb.restype) {
        case 2:
            if (KtDbDatabase *db = filer->database()) {
                const KtDbObjectId id = rotatedLookUp<KtDbBlockTable>(db, rb.resval.rstring,
                                                                      &KtDbDatabase::getBlockTable);
                if (!id.isNull())
                    m_dimBlockId = id;
            }
            break;
        case 3:
            // A dimension outside a database has no styles to look the name up in; the id it
            // has stays.
            if (KtDbDatabase *db = database()) {
                const KtDbObjectId id = rotatedLookUp<KtDbDimStyleTable>(
                        db, rb.resval.rstring, &KtDbDatabase::getDimStyleTable);
                if (!id.isNull()) {
                    m_dimStyleId = id;
                    styleSet = true;
                }
            }
            break;
        // The file reader hands points over whole; a filer that hands the coordinates one by
        // one follows with the y and z groups.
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
            m_xLine1Point = rotatedPointOf(rb);
            break;
        case 23:
            m_xLine1Point.y = rb.resval.rreal;
            break;
        case 33:
            m_xLine1Point.z = rb.resval.rreal;
            break;
        case 14:
            m_xLine2Point = rotatedPointOf(rb);
            break;
        case 24:
            m_xLine2Point.y = rb.resval.rreal;
            break;
        case 34:
            m_xLine2Point.z = rb.resval.rreal;
            break;
        case 38:
            elevation = rb.resval.rreal;
            break;
        case 50:
            m_rotation = rb.resval.rreal;
            break;
        case 52:
            m_obliqueAngle = rb.resval.rreal;
            break;
        case 210:
            normal.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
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
    if (std::fabs(elevation) > kRotatedTiny) {
        m_elevation = elevation;
        m_definingPoint.z = elevation;
        blockPosition.z = elevation;
    }
    (void)setDimBlockPosition(blockPosition);
    const int type = filer->filerType();
    if ((type == KtDb::kFileFiler || type == KtDb::kBagFiler) && !styleSet) {
        KtDbObjectId standard;
        if (KtDbDatabase *db = database(); db && db->getDimStyleStandardId(standard) == Tavo::eOk)
            m_dimStyleId = standard;
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbRotatedDimensionImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    // Files before release 12 hold plane points.
    if (filerVersion(filer) < 12) {
        (void)filer->writePoint2d(13, KtGePoint2d(m_xLine1Point.x, m_xLine1Point.y));
        (void)filer->writePoint2d(14, KtGePoint2d(m_xLine2Point.x, m_xLine2Point.y));
    } else {
        (void)filer->writePoint3d(13, m_xLine1Point);
        (void)filer->writePoint3d(14, m_xLine2Point);
    }
    if (std::fabs(m_rotation) > kRotatedTiny)
        (void)filer->writeDouble(50, m_rotation);
    if (std::fabs(m_obliqueAngle) > kRotatedTiny)
        (void)filer->writeDouble(52, m_obliqueAngle);
    return filer->filerStatus();
}

// ---- LIST -----------------------------------------------------------------------------------

void KtDbRotatedDimensionImp::list() const
{
    assertReadEnabled();
    KtDbDimensionImp::list();
    list_printfPoint3d(m_definingPoint, kRotatedListDefPoint);
    list_printfPoint3d(textPosition(), kRotatedListTextPoint);
    list_printfPoint3d(m_xLine1Point, kRotatedListXLine1);
    list_printfPoint3d(m_xLine2Point, kRotatedListXLine2);
    // The shift lets a rotation a hair below a whole turn count as horizontal too.
    if (normalizeAngle(m_rotation + 1e-6) < 2e-6)
        list_printfStrData(kRotatedListHorizontal, true);
    else
        list_printfReal(m_rotation, kRotatedListRotation);
    if (m_dimensionText.isEmpty())
        list_printfStrData(kRotatedListAsMeasured, true);
    else
        list_printfStr(m_dimensionText.kwszPtr(), kRotatedListUserText);
}

KtDimRecomputor *KtDbRotatedDimensionImp::createRecomputor()
{
    return new KtRotatedDimRecomputor(this);
}
