// Multiple inserts on file: the array after the reference's DWG fields, and the INSERT groups
// with the array in the current and the R12 DXF form.

#include "KtDbAuditInfo.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbExtents.h"
#include "KtDbFilerController.h"
#include "KtDbMInsertBlock.h"
#include "KtDbMInsertBlockImp.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cmath>

namespace {
constexpr double kMInsertTwoPi = 6.28318530717958647692;
constexpr double kMInsertTol = 1e-10;
/// The first version that writes the Z scale before the rotation (AC1010).
constexpr int kMInsertScaleFirstFrom = 17;

/// Out-of-range angles as the files are read: huge ones become 0, the rest fall in [0, 2 pi].
double mInsertRotation(double r)
{
    if (std::fabs(r) > 1e15)
        return 0.0;
    if (r > kMInsertTwoPi)
        return std::fmod(r, kMInsertTwoPi);
    if (r < 0.0)
        return std::fmod(r, kMInsertTwoPi) + kMInsertTwoPi;
    return r;
}

/// A count group: 16 bits that the writers put out as a signed group value.
std::uint16_t mInsertCount(short value)
{
    return static_cast<std::uint16_t>(value);
}

KtDbAuditInfo *mInsertAuditInfo(KtDbDxfFiler *filer)
{
    return filer->controller() ? filer->controller()->getAuditInfo() : nullptr;
}

/// The block called name in db's block table; null when there is none.
KtDbObjectId mInsertLookUp(KtDbDatabase *db, const wchar_t *name)
{
    KtDbObjectId id;
    if (!db || !name)
        return id;
    KtDbBlockTable *table = nullptr;
    if (db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return id;
    if (table->getAt(name, id) != Tavo::eOk)
        id = KtDbObjectId();
    (void)table->close();
    return id;
}

/// The name of the record, empty when it cannot be opened.
KtString mInsertRecordName(KtDbObjectId id)
{
    KtString name;
    if (id.isNull())
        return name;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
        return name;
    if (auto *record = KtDbBlockTableRecord::cast(object))
        (void)record->getName(name);
    (void)object->close();
    return name;
}
} // namespace

Tavo::ErrorStatus KtDbMInsertBlockImp::dwgInFields(KtDbDwgFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbBlockReferenceImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->readUInt16(&m_columns);
    (void)filer->readUInt16(&m_rows);
    (void)filer->readDouble(&m_columnSpacing);
    (void)filer->readDouble(&m_rowSpacing);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbMInsertBlockImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbBlockReferenceImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeUInt16(m_columns);
    (void)filer->writeUInt16(m_rows);
    (void)filer->writeDouble(m_columnSpacing);
    (void)filer->writeDouble(m_rowSpacing);
    return filer->filerStatus();
}

bool KtDbMInsertBlockImp::readInsertGroup(KtDbDxfFiler *filer, const resbuf &rb)
{
    switch (rb.restype) {
    case 2: {
        KtDbDatabase *db = database() ? database() : filer->database();
        const KtDbObjectId id = mInsertLookUp(db, rb.resval.rstring);
        if (auto *reference = KtDbBlockReference::cast(facade()))
            (void)reference->setBlockTableRecord(id);
        return true;
    }
    case 44:
        m_columnSpacing = rb.resval.rreal;
        return true;
    case 45:
        m_rowSpacing = rb.resval.rreal;
        return true;
    case 70:
        m_columns = mInsertCount(rb.resval.rint);
        return true;
    case 71:
        m_rows = mInsertCount(rb.resval.rint);
        return true;
    default:
        return readSharedDxfGroup(rb);
    }
}

void KtDbMInsertBlockImp::finishDxfRead(KtDbDxfFiler *filer)
{
    (void)fixScale(mInsertAuditInfo(filer));
    (void)KtDbBlockReferenceImp::setRotation(mInsertRotation(rotation()));
    toWcsPosition();
}

Tavo::ErrorStatus KtDbMInsertBlockImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Writers mark the array with its own subclass; some put the reference's marker first.
    bool marked = false;
    for (const wchar_t *marker :
         {KtDbBlockReference::desc()->name(), KtDbMInsertBlock::desc()->name()}) {
        if (!filer->atSubclassData(marker))
            continue;
        marked = true;
        resbuf rb{};
        while (filer->readResBuf(&rb) == Tavo::eOk) {
            if (rb.restype == 210) {
                const KtGeVector3d n(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
                storeNormal(checkNormal(n, mInsertAuditInfo(filer), objectId()));
            } else if (!readInsertGroup(filer, rb)) {
                (void)dxfReadData(filer, rb.restype, rb);
            }
        }
    }
    if (!marked)
        return Tavo::eOk;
    finishDxfRead(filer);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMInsertBlockImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    KtGeVector3d n(0.0, 0.0, 0.0);
    double elevation = 0.0;
    bool zRead = false;
    KtGePoint3d position = KtDbBlockReferenceImp::position();
    if (!filer->atEndOfObject()) {
        resbuf rb{};
        for (;;) {
            // The file reader hands 10 and 210 over whole; a filer that hands the coordinates
            // one by one follows with 20 and 30, 220 and 230.
            rb = resbuf{};
            if (filer->atExtendedData() || filer->readResBuf(&rb) != Tavo::eOk)
                break;
            switch (rb.restype) {
            case 2: {
                // As the plain reference's R12 reader: a name the table lacks leaves the record.
                KtDbDatabase *db = database() ? database() : filer->database();
                const KtDbObjectId id = mInsertLookUp(db, rb.resval.rstring);
                if (auto *reference = KtDbBlockReference::cast(facade()); reference && !id.isNull())
                    (void)reference->setBlockTableRecord(id);
                break;
            }
            case 10:
                position.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
                break;
            case 20:
                position.y = rb.resval.rreal;
                break;
            case 30:
                position.z = rb.resval.rreal;
                zRead = true;
                break;
            case 38:
                elevation = rb.resval.rreal;
                break;
            case 210:
                n.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
                break;
            case 220:
                n.y = rb.resval.rreal;
                break;
            case 230:
                n.z = rb.resval.rreal;
                break;
            default:
                if (!readInsertGroup(filer, rb))
                    (void)dxfReadData(filer, rb.restype, rb);
                break;
            }
            if (filer->atEndOfObject())
                break;
        }
    }
    if (!n.isZeroLength())
        storeNormal(checkNormal(n, mInsertAuditInfo(filer), objectId()));
    // A point read whole cannot tell a missing 30 from 0.
    if (!zRead && position.z == 0.0 && std::fabs(elevation) > kMInsertTol)
        position.z = elevation;
    (void)KtDbBlockReferenceImp::setPosition(position);
    finishDxfRead(filer);
    return filer->filerStatus();
}

void KtDbMInsertBlockImp::writeInsertGroups(KtDbDxfFiler *filer, bool defaults) const
{
    const KtDbEntitySeqEndContainer &attributes = chain();
    const bool follows = !attributes.firstSubEntId().isNull() || !attributes.seqEndId().isNull();
    if (follows || defaults)
        (void)filer->writeInt16(66, follows ? 1 : 0);
    (void)filer->writeString(2, mInsertRecordName(blockTableRecord()));
    (void)filer->writePoint3d(10, ocsPosition());
    const KtGeScale3d scale = scaleFactors();
    if (scale.sx != 1.0 || defaults)
        (void)filer->writeDouble(41, scale.sx);
    if (scale.sy != 1.0 || defaults)
        (void)filer->writeDouble(42, scale.sy);
    const double angle = rotation();
    const bool writeRotation = std::fabs(angle) > kMInsertTol || defaults;
    const bool writeZ = scale.sz != 1.0 || defaults;
    if (filerVersion(filer) < kMInsertScaleFirstFrom) {
        if (writeRotation)
            (void)filer->writeDouble(50, angle);
        if (writeZ)
            (void)filer->writeDouble(43, scale.sz);
    } else {
        if (writeZ)
            (void)filer->writeDouble(43, scale.sz);
        if (writeRotation)
            (void)filer->writeDouble(50, angle);
    }
    (void)filer->writeInt16(70, static_cast<short>(m_columns));
    (void)filer->writeInt16(71, static_cast<short>(m_rows));
    if (m_columnSpacing != 0.0 || defaults)
        (void)filer->writeDouble(44, m_columnSpacing);
    if (m_rowSpacing != 0.0 || defaults)
        (void)filer->writeDouble(45, m_rowSpacing);
    const KtGeVector3d n = normal();
    if (!n.isEqualTo(KtGeVector3d::kZAxis) || defaults)
        (void)filer->writeVector3d(210, n, 16);
}

Tavo::ErrorStatus KtDbMInsertBlockImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const bool defaults = filer->filerType() == KtDb::kBagFiler || filer->includesDefaultValues();
    (void)filer->writeString(100, KtDbMInsertBlock::desc()->name());
    writeInsertGroups(filer, defaults);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbMInsertBlockImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    (void)KtDbEntityImp::dxfOutFields_R12(filer);
    writeInsertGroups(filer, filer->includesDefaultValues());
    return filer->filerStatus();
}
