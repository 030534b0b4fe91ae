// The block begin and block end implementations: filing of the record header carried by the
// BLOCK entity, and the ownership of both markers when they are cloned.

#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockTable.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbIdMapping.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbStub.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtGePoint2d.h"
#include "KtRxClass.h"
#include "KtString.h"
#include "TavoResBuf.h"

#include <cwchar>
#include <cwctype>

namespace {
// Gives owner (a block table record) the marker as its block begin or end.
Tavo::ErrorStatus blockMarkerAppendToOwner(KtDbImpObject *marker, KtDbObject *owner, bool begin)
{
    if (!owner)
        return Tavo::eInvalidInput;
    auto *record = KtDbBlockTableRecord::cast(owner);
    if (!record)
        return Tavo::eWrongObjectType;
    marker->facade()->setOwnerId(record->objectId());
    auto *recordImp =
            static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(record));
    if (begin)
        return recordImp->changeBlockBeginId(marker->objectId());
    return recordImp->changeBlockEndId(marker->objectId());
}

KtDbImpBlockTableRecord *blockMarkerRecordImp(KtDbObject *record)
{
    return static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(record));
}

// The record flags a BLOCK entity carries: of an external reference also its overlay (when
// overlays are kept), resolved and referenced bits; bit 0x10 always.
std::uint16_t blockMarkerFlags(std::uint16_t flags, bool keepOverlay)
{
    std::uint16_t kept = 0x1 | 0x2;
    if (flags & KtDbImpBlockTableRecord::kFromXref)
        kept |= 0x4 | 0x20 | 0x40 | (keepOverlay ? 0x8 : 0);
    return static_cast<std::uint16_t>(flags & (kept | 0x10));
}

// True for the model space and paper space blocks, whose path is never written before AC1500.
bool blockMarkerIsSpace(const wchar_t *name)
{
    const KtDbSymbolUtilities::Services *services = ktdbGetSymbolSvc();
    return services && name
           && (services->isBlockModelSpaceName(name) || services->isBlockPaperSpaceName(name));
}

// True when name is stored followed by digits only: the name a record presents with its index
// in the table, which the block begin carries. The record keeps its stored name then, or the
// index would be added a second time.
bool blockMarkerIsIndexedName(const wchar_t *stored, const KtString &name)
{
    const std::size_t length = std::wcslen(stored);
    const wchar_t *text = name.kwszPtr();
    if (static_cast<std::size_t>(name.length()) <= length
        || std::wcsncmp(text, stored, length) != 0)
        return false;
    for (const wchar_t *p = text + length; *p; ++p) {
        if (!std::iswdigit(static_cast<wint_t>(*p)))
            return false;
    }
    return true;
}

// The file version the filer writes.
KtDb::KtDbDwgVersion blockMarkerVersion(KtDbDxfFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return version;
}

// The name of the layer record id; empty when it does not open as one.
KtString blockMarkerLayerName(KtDbObjectId id)
{
    KtString name;
    KtDbObject *object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
        return name;
    if (KtDbSymbolTableRecord *record = KtDbSymbolTableRecord::cast(object))
        (void)record->getName(name);
    (void)object->close();
    return name;
}

constexpr int kBlockMarkerAC1005 = 12;
constexpr int kBlockMarkerAC1007 = 14;
constexpr int kBlockMarkerAC1500 = 22;
} // namespace

// ---- Block begin ------------------------------------------------------------------------------

KtDbBlockBeginImp::KtDbBlockBeginImp(KtDbObject *facade) : KtDbEntityImp(facade) {}

Tavo::ErrorStatus KtDbBlockBeginImp::dwgInFields(KtDbDwgFiler *filer)
{
    Tavo::ErrorStatus es = KtDbEntityImp::dwgInFields(filer);
    if (es != Tavo::eOk || filer->filerType() != KtDb::kFileFiler)
        return es;
    KtString name;
    if ((es = filer->readString(name)) != Tavo::eOk)
        return es;
    // Only an anonymous block takes its name from here, and not when it differs from the
    // record's in letter case only (an older file's capitals beside the name it took back).
    if (name.isEmpty() || name.kwszPtr()[0] != L'*' || ownerId().isNull())
        return Tavo::eOk;
    KtDbObject *owner = nullptr;
    if ((es = ktdbOpenKtDbObject(owner, ownerId(), KtDb::kForWrite)) != Tavo::eOk)
        return es;
    if (KtDbBlockTableRecord::cast(owner)) {
        KtDbImpBlockTableRecord *record = blockMarkerRecordImp(owner);
        const wchar_t *current = nullptr;
        (void)record->getOrdinaryName(current);
        KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
        KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
        (void)filer->dwgVersion(version, release);
        if (!current || current[0] != L'*')
            (void)record->setNameFromDXF(name, version);
        else if (!blockMarkerIsIndexedName(current, name) && name.compareNoCase(current) != 0) {
            // The record presents the name it now has (it read its own before this one).
            (void)record->_rawSetName(name.kwszPtr());
            record->presentStoredName(version);
        }
    }
    return owner->close();
}

Tavo::ErrorStatus KtDbBlockBeginImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgOutFields(filer);
    if (es != Tavo::eOk || filer->filerType() != KtDb::kFileFiler)
        return es;
    KtString name;
    KtDbObject *owner = nullptr;
    if (ktdbOpenKtDbObject(owner, ownerId(), KtDb::kForRead) == Tavo::eOk) {
        if (KtDbBlockTableRecord::cast(owner))
            (void)KtDbBlockTableRecord::cast(owner)->getName(name);
        (void)owner->close();
    }
    return filer->writeString(name);
}

Tavo::ErrorStatus KtDbBlockBeginImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    KtDbDatabase *db = database() ? database() : filer->database();
    Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(L"AcDbBlockBegin"))
        return Tavo::eOk;
    KtString path;
    KtString name;
    KtString description;
    KtGePoint3d base;
    std::uint16_t flags = 0;
    bool unloaded = false;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 1:
            path = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        case 2:
            name = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        case 4:
            description = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        case 10:
            base.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 70:
            flags = static_cast<std::uint16_t>(rb.resval.rint);
            break;
        case 71:
            unloaded = (rb.resval.rint & 1) != 0;
            break;
        default:
            break;
        }
    }
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);

    if (name.isEmpty() && !ownerId().isNull()) {
        KtDbObject *owner = nullptr;
        if (ktdbOpenKtDbObject(owner, ownerId(), KtDb::kForRead) == Tavo::eOk) {
            const wchar_t *ownerName = nullptr;
            if (KtDbBlockTableRecord::cast(owner)
                && blockMarkerRecordImp(owner)->getOrdinaryName(ownerName) == Tavo::eOk
                && !blockMarkerIsSpace(ownerName))
                name = ownerName;
            (void)owner->close();
        }
    }
    if (!db)
        return Tavo::eOk;

    // The block record named by the owner handle is the block's; the name finds it only
    // when the owner is none.
    KtDbObjectId recordId;
    bool keepsFiledName = false;
    if (!ownerId().isNull()) {
        KtDbObject *owner = nullptr;
        if (ktdbOpenKtDbObject(owner, ownerId(), KtDb::kForRead) == Tavo::eOk) {
            const wchar_t *ownerName = nullptr;
            if (KtDbBlockTableRecord::cast(owner)) {
                recordId = ownerId();
                keepsFiledName =
                        blockMarkerRecordImp(owner)->getOrdinaryName(ownerName) == Tavo::eOk
                        && ownerName && *ownerName;
            }
            (void)owner->close();
        }
    }
    KtDbBlockTable *table = nullptr;
    if (recordId.isNull() && db->getBlockTable(table, KtDb::kForRead) == Tavo::eOk) {
        // A record found by the name (the owner handle names no record) was filed under that
        // name, in the letter case its BLOCK_RECORD gave.
        if (table->getAt(name.kwszPtr(), recordId) != Tavo::eOk)
            recordId = KtDbObjectId();
        else
            keepsFiledName = true;
        (void)table->close();
    }
    KtDbBlockTableRecord *record = nullptr;
    if (recordId.isNull()) {
        // A block without a name and without a record is kept as an anonymous block.
        if (name.isEmpty()) {
            name = L"*U";
            flags |= 0x1;
        }
        record = new KtDbBlockTableRecord;
        KtDbImpBlockTableRecord *made = blockMarkerRecordImp(record);
        (void)made->setNameFromDXF(name, version);
        // This BLOCK frames the record and its ENDBLK follows: the record makes no framing
        // objects of its own when it closes.
        if (!objectId().isNull()) {
            made->setBlockBeginIdFromDxf(objectId());
            made->setBlockEndIdFromDxf(KtDbImpBlockTableRecord::dxfPlaceholderId());
        }
        // The owner handle names a record the file lacks: the record made takes that handle,
        // where the layout and the ENDBLK that name it too find it.
        bool placed = false;
        if (!ownerId().isNull() && !static_cast<KtDbStub *>(ownerId())->object()
            && ownerId().database() == db) {
            KtDbObjectId at;
            placed = KtDbImpDatabase::of(db)->addKtDbObjectAtKtDbHandle(&at, record,
                                                                        ownerId().handle())
                     == Tavo::eOk;
        }
        if (db->getBlockTable(table, KtDb::kForWrite) != Tavo::eOk
            || table->add(recordId, record) != Tavo::eOk) {
            if (table)
                (void)table->close();
            if (placed) {
                (void)record->erase();
                (void)record->close();
            } else {
                delete record;
            }
            return Tavo::eOk;
        }
        (void)table->close();
    } else {
        KtDbObject *opened = nullptr;
        if (ktdbOpenKtDbObject(opened, recordId, KtDb::kForWrite) != Tavo::eOk)
            return Tavo::eOk;
        record = KtDbBlockTableRecord::cast(opened);
        if (!record) {
            (void)opened->close();
            return Tavo::eOk;
        }
    }
    facade()->setOwnerId(recordId);

    KtDbImpBlockTableRecord *recordImp = blockMarkerRecordImp(record);
    std::uint16_t recordFlags = recordImp->flags();
    for (std::uint16_t bit :
         {std::uint16_t{0x1}, std::uint16_t{0x4}, std::uint16_t{0x8}, std::uint16_t{0x10}}) {
        recordFlags = static_cast<std::uint16_t>((flags & bit) ? (recordFlags | bit)
                                                               : (recordFlags & ~bit));
    }
    recordFlags &= static_cast<std::uint16_t>(~KtDbSymbolTableRecordImp::kResolved);
    (void)recordImp->setFlags(recordFlags);
    (void)recordImp->setComments(description.kwszPtr());
    (void)recordImp->setPathName(path.kwszPtr());
    (void)recordImp->setOrigin(base);
    recordImp->setBlockFlag(KtDbImpBlockTableRecord::kUnloaded, unloaded);
    // A record read from the file keeps the name it was filed with.
    if (!keepsFiledName)
        (void)recordImp->setNameFromDXF(name, version);
    (void)record->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBlockBeginImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, L"AcDbBlockBegin");
    // The record is read through its stub: it may be open for write by the one who writes it.
    KtDbObject *owner = ownerId().isNull() ? nullptr : static_cast<KtDbStub *>(ownerId())->object();
    KtDbBlockTableRecord *record = KtDbBlockTableRecord::cast(owner);
    if (!record) {
        (void)filer->writeString(2, L"");
        (void)filer->writeInt16(70, 0);
        (void)filer->writePoint3d(10, KtGePoint3d());
        (void)filer->writeString(3, L"");
        (void)filer->writeString(1, L"");
        return filer->filerStatus();
    }
    KtDbImpBlockTableRecord *recordImp = blockMarkerRecordImp(record);
    KtString name;
    (void)recordImp->getName(name);
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    (void)filer->writeString(2, name);
    (void)filer->writeInt16(70, static_cast<short>(blockMarkerFlags(recordImp->flags(), true)));
    const bool unloaded = (recordImp->blockFlags() & KtDbImpBlockTableRecord::kUnloaded) != 0;
    if (unloaded || filer->includesDefaultValues())
        (void)filer->writeInt16(71, unloaded ? 1 : 0);
    (void)filer->writePoint3d(10, recordImp->origin());
    (void)filer->writeString(3, name);
    if (version >= kBlockMarkerAC1500 || !blockMarkerIsSpace(name.kwszPtr()))
        (void)filer->writeString(1, recordImp->pathName());
    else
        (void)filer->writeString(1, L"");
    if (!recordImp->comments().isEmpty() || filer->includesDefaultValues())
        (void)filer->writeString(4, recordImp->comments());
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbBlockBeginImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    if (!filer)
        return Tavo::eNullPtr;
    KtString path;
    KtString name;
    KtGePoint3d base;
    std::uint16_t flags = 0;
    // The input filers hand points over whole (x, y and z); single coordinates may still follow.
    if (!filer->atEndOfObject()) {
        resbuf rb{};
        while (!filer->atExtendedData() && filer->readResBuf(&rb) == Tavo::eOk) {
            switch (rb.restype) {
            case 1:
                path = rb.resval.rstring ? rb.resval.rstring : L"";
                break;
            case 2:
                name = rb.resval.rstring ? rb.resval.rstring : L"";
                break;
            case 3:  // the name again
            case 67: // the space follows from the owner
                break;
            case 10:
                base.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
                break;
            case 20:
                base.y = rb.resval.rreal;
                break;
            case 30:
                base.z = rb.resval.rreal;
                break;
            case 70:
                flags = static_cast<std::uint16_t>(rb.resval.rint);
                break;
            default:
                (void)dxfReadData(filer, rb.restype, rb);
                break;
            }
            if (filer->atEndOfObject())
                break;
        }
    }
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);

    if (ownerId().isNull()) {
        // An R12 file has no block records: the BLOCK makes its own, in the database but not
        // yet an entry of the block table.
        KtDbDatabase *db = database() ? database() : filer->database();
        if (!db)
            return filer->filerStatus();
        auto *record = new KtDbBlockTableRecord;
        KtDbObjectId recordId;
        const Tavo::ErrorStatus es = db->addKtDbObject(recordId, record);
        if (es != Tavo::eOk) {
            delete record;
            return es;
        }
        (void)blockMarkerRecordImp(record)->setNameFromDXF(name, version);
        (void)record->close();
        facade()->setOwnerId(recordId);
        KtDbBlockTable *table = nullptr;
        if (db->getBlockTable(table, KtDb::kForWrite) == Tavo::eOk)
            (void)table->close();
    }

    KtDbObject *owner = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(owner, ownerId(), KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    if (!KtDbBlockTableRecord::cast(owner)) {
        (void)owner->close();
        return Tavo::eWrongObjectType;
    }
    KtDbImpBlockTableRecord *recordImp = blockMarkerRecordImp(owner);
    std::uint16_t recordFlags = recordImp->flags();
    for (std::uint16_t bit : {std::uint16_t{0x1}, std::uint16_t{0x4}, std::uint16_t{0x8},
                              std::uint16_t{0x10}, std::uint16_t{0x20}, std::uint16_t{0x40}}) {
        recordFlags = static_cast<std::uint16_t>((flags & bit) ? (recordFlags | bit)
                                                               : (recordFlags & ~bit));
    }
    (void)recordImp->setFlags(recordFlags);
    (void)recordImp->setPathName(path.kwszPtr());
    (void)recordImp->setOrigin(base);
    // A BLOCK without a name leaves its record the name it has.
    if (!name.isEmpty())
        (void)recordImp->setNameFromDXF(name, version);
    (void)owner->close();
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbBlockBeginImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    if (!filer)
        return Tavo::eNullPtr;
    // An R12 BLOCK carries no handle and none of the entity's other properties.
    if (KtDbImpObject::dxfOutFields_R12(filer) != Tavo::eOk)
        return filer->filerStatus();
    KtDbDatabase *db = database();
    KtDbImpDatabase *header = db ? KtDbImpDatabase::of(db) : nullptr;
    if (header && !ownerId().isNull() && ownerId() == header->paperSpace())
        (void)filer->writeInt16(67, 1);
    (void)filer->writeString(8, blockMarkerLayerName(layerId()));

    KtDbObject *owner = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(owner, ownerId(), KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbBlockTableRecord *record = KtDbBlockTableRecord::cast(owner);
    if (!record) {
        (void)owner->close();
        return Tavo::eWrongObjectType;
    }
    KtDbImpBlockTableRecord *recordImp = blockMarkerRecordImp(record);
    KtString name;
    (void)recordImp->getName(name);
    const int version = static_cast<int>(blockMarkerVersion(filer));
    (void)filer->writeString(2, name);
    // An R12 file knows no overlay, and the dependent bit only from AC1007 on.
    std::uint16_t flags = blockMarkerFlags(recordImp->flags(), false);
    if (version < kBlockMarkerAC1007)
        flags &= static_cast<std::uint16_t>(~0x10);
    (void)filer->writeInt16(70, static_cast<short>(flags));
    const KtGePoint3d base = recordImp->origin();
    if (version >= kBlockMarkerAC1005)
        (void)filer->writePoint3d(10, base);
    else
        (void)filer->writePoint2d(10, KtGePoint2d(base.x, base.y));
    if (version >= kBlockMarkerAC1007) {
        (void)filer->writeString(3, name);
        // The spaces are renamed for the file: they are known by their place in the drawing.
        const bool space =
                blockMarkerIsSpace(name.kwszPtr())
                || (header
                    && (ownerId() == header->modelSpace() || ownerId() == header->paperSpace()));
        (void)filer->writeString(1, space ? KtString() : recordImp->pathName());
    }
    (void)owner->close();
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbBlockBeginImp::appendToOwner(KtDbIdPair &, KtDbObject *owner, KtDbIdMapping &)
{
    return blockMarkerAppendToOwner(this, owner, true);
}

// ---- Block end --------------------------------------------------------------------------------

KtDbBlockEndImp::KtDbBlockEndImp(KtDbObject *facade) : KtDbEntityImp(facade) {}

Tavo::ErrorStatus KtDbBlockEndImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->atSubclassData(L"AcDbBlockEnd");
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBlockEndImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, L"AcDbBlockEnd");
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbBlockEndImp::appendToOwner(KtDbIdPair &, KtDbObject *owner, KtDbIdMapping &)
{
    return blockMarkerAppendToOwner(this, owner, false);
}
