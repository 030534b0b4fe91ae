// The filing steps every dimension kind takes alike: the flat record of release 12 with the
// kind's own groups, and the points the kinds write in their own groups.

#include "KtDbBlockTable.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimTableLookUp.h"
#include "KtDbDimensionImp.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbExtents.h"
#include "KtDbFilerController.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "TavoResBuf.h"

#include <cmath>

namespace {

constexpr double kDimSharedTiny = 1e-10;
constexpr int kDimSharedFirst3dVersion = 12; // AC1005: plane points before it

/// Stores found in id; a kind that keeps unknown names keeps id when nothing was found.
bool dimSharedTake(const KtDbObjectId &found, bool keepUnknown, KtDbObjectId &id)
{
    if (found.isNull() && keepUnknown)
        return false;
    id = found;
    return !found.isNull();
}

} // namespace

KtGePoint3d KtDbDimensionImp::dxfPointOf(const resbuf &rb)
{
    return KtGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
}

bool KtDbDimensionImp::dxfInFlatPoint(const resbuf &rb, short code, KtGePoint3d &point)
{
    if (rb.restype == code)
        point = dxfPointOf(rb);
    else if (rb.restype == code + 10)
        point.y = rb.resval.rreal;
    else if (rb.restype == code + 20)
        point.z = rb.resval.rreal;
    else
        return false;
    return true;
}

bool KtDbDimensionImp::dxfInFlatGroup(const resbuf &)
{
    return false;
}

Tavo::ErrorStatus KtDbDimensionImp::dxfInFlatRecord(KtDbDxfFiler *filer, DxfFlatNames &names)
{
    KtGePoint3d blockPosition;
    KtGeVector3d normal(0.0, 0.0, 0.0);
    double elevation38 = 0.0;
    resbuf rb{};
    // The reader of a release-12 file does not stop before the extended data by itself.
    while (!filer->atEndOfObject() && !filer->atExtendedData()
           && filer->readResBuf(&rb) == Tavo::eOk) {
        if (dxfInSharedGroup(rb, true, blockPosition))
            continue;
        switch (rb.restype) {
        case 2:
            if (names.blockDb)
                (void)dimSharedTake(
                        ktdbDimTableLookUp<KtDbBlockTable>(names.blockDb, rb.resval.rstring,
                                                           &KtDbDatabase::getBlockTable),
                        names.keepUnknown, m_dimBlockId);
            break;
        case 3:
            if (names.styleDb
                && dimSharedTake(
                        ktdbDimTableLookUp<KtDbDimStyleTable>(names.styleDb, rb.resval.rstring,
                                                              &KtDbDatabase::getDimStyleTable),
                        names.keepUnknown, m_dimStyleId))
                names.styleFound = true;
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
        case 38:
            elevation38 = rb.resval.rreal;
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
            if (!dxfInFlatGroup(rb))
                (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
    if (!normal.isZeroLength()) {
        KtDbAuditInfo *audit = filer->controller() ? filer->controller()->getAuditInfo() : nullptr;
        m_normal = checkNormal(normal, audit, objectId());
    }
    if (std::fabs(elevation38) > kDimSharedTiny) {
        m_elevation = elevation38;
        m_definingPoint.z = elevation38;
        blockPosition.z = elevation38;
    }
    (void)setDimBlockPosition(blockPosition);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbDimensionImp::dxfInKindFlatRecord(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // A block name is looked up in the drawing being read, a style name only in the database
    // that holds the dimension: one outside any keeps its style. A name its table does not hold
    // leaves the id as it was.
    DxfFlatNames names;
    names.blockDb = filer->database() ? filer->database() : database();
    names.styleDb = database();
    names.keepUnknown = true;
    (void)dxfInFlatRecord(filer, names);
    dxfInStandardStyle(filer, database() ? database() : filer->database(), !m_dimStyleId.isNull());
    return filer->filerStatus();
}

void KtDbDimensionImp::dxfInStandardStyle(KtDbDxfFiler *filer, KtDbDatabase *db, bool styleGiven)
{
    const int type = filer->filerType();
    if (styleGiven || !db || (type != KtDb::kFileFiler && type != KtDb::kBagFiler))
        return;
    const KtDbObjectId standard =
            ktdbDimTableLookUp<KtDbDimStyleTable>(db, L"Standard", &KtDbDatabase::getDimStyleTable);
    if (!standard.isNull())
        m_dimStyleId = standard;
}

void KtDbDimensionImp::dxfOutFlatPoints(KtDbDxfFiler *filer, const KtGePoint3d &first,
                                        const KtGePoint3d &second) const
{
    if (filerVersion(filer) < kDimSharedFirst3dVersion) {
        (void)filer->writePoint2d(13, KtGePoint2d(first.x, first.y));
        (void)filer->writePoint2d(14, KtGePoint2d(second.x, second.y));
    } else {
        (void)filer->writePoint3d(13, first);
        (void)filer->writePoint3d(14, second);
    }
}

void KtDbDimensionImp::dxfOutKindPoints(KtDbDxfFiler *filer, const wchar_t *marker,
                                        const KtGePoint3d &first, const KtGePoint3d &second,
                                        bool withAngle) const
{
    (void)filer->writeString(100, marker);
    (void)filer->writePoint3d(13, first);
    (void)filer->writePoint3d(14, second);
    // A resbuf chain shows every group the linear kinds have, the unused ones at zero, so that
    // its readers find every dimension alike.
    if (filer->filerType() == KtDb::kBagFiler) {
        (void)filer->writePoint3d(15, KtGePoint3d::kOrigin);
        (void)filer->writePoint3d(16, KtGePoint3d::kOrigin);
        (void)filer->writeDouble(40, 0.0);
        if (withAngle)
            (void)filer->writeDouble(50, 0.0);
    }
}
