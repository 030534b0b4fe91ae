// The modeler geometry base in drawing files: DWG and DXF fields, the clone filers, the
// material list, the revision GUID (fields from 2013 on, extended data before) and the body of
// a 2013 drawing's data-storage record.

#include "KtDbDatabase.h"
#include "KtDbDsRecords.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbEntity.h"
#include "KtDbFilesUtil.h"
#include "KtDbFunctions.h"
#include "KtDbHandle.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbModelerGeometryImp.h"
#include "KtDbObjectId.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"
#include "PvDbAuxDwgFiler.h"
#include "PvException.h"
#include "PvModelerWires.h"
#include "PvSpaModelerData.h"
#include "PvSpaModelerMgr.h"
#include "TavoResBuf.h"
#include "TavoSpaModeler.h"

#include <memory>

namespace {
// Moves a modeler entity's body, wire caches and revision fields through DWG and DXF filers,
// choosing by filer type and version where the body travels. File, undo and page filers carry it
// inline in DWG, except that a file of version 30 or later keeps it in a data-storage record found
// by the entity's handle. Clone filers carry two addresses, from which the target copies the
// source's body through the modeler. Read and write methods mirror each other value by value, so a
// change to one needs the same change in the other. composeForLoad and decomposeForSave move the
// GUID through extended data for older versions.
constexpr wchar_t kModelerGeomSubclass[] = L"AcDbModelerGeometry";
constexpr wchar_t kModelerGeomGuidApp[] = L"ACAD_OBJECT_CHANGE_GUID";

// The status is dropped: version starts as kDwgCurrent, so a filer that sets nothing is handled as
// the current format.
KtDb::KtDbDwgVersion modelerGeomVersion(KtDbDwgFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release{};
    (void)filer->dwgVersion(version, release);
    return version;
}

KtDb::KtDbDwgVersion modelerGeomVersion(KtDbDxfFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release{};
    (void)filer->dwgVersion(version, release);
    return version;
}

TavoSpaEntity *modelerFilingEntity(void *pointer)
{
    return static_cast<TavoSpaEntity *>(pointer);
}

// Filer types whose DWG fields hold the body block and the wire caches. Reader and writer both ask
// here, so a type added for one is added for the other and the value order stays the same on both
// sides.
bool modelerGeomReadsBody(int filerType)
{
    return filerType == KtDb::kFileFiler || filerType == KtDb::kUndoFiler
           || filerType == KtDb::kPageFiler;
}

// Filer types that pass the source's id and address in place of a body. A type in neither this
// group nor modelerGeomReadsBody moves no body, just the common fields, the material list and the
// revision values.
bool modelerGeomClones(int filerType)
{
    return filerType == KtDb::kCopyFiler || filerType == KtDb::kDeepCloneFiler
           || filerType == KtDb::kWblockCloneFiler;
}

} // namespace

// ---- DWG -------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbModelerGeometryImp::dwgInFields(KtDbDwgFiler *filer)
{
    Tavo::ErrorStatus es = KtDbEntityImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // The common fields are read by now, but none of the modeler's own. With no modeler to take
    // the body, the object asks to become a proxy before the filer moves on.
    if (!pvHasSpaModeler())
        return Tavo::eMakeMeProxy;
    const int type = filer->filerType();
    const KtDb::KtDbDwgVersion version = modelerGeomVersion(filer);
    es = Tavo::eOk;
    if (modelerGeomReadsBody(type)) {
        bool cacheFailed = false;
        es = dwgInReadPath(filer, cacheFailed);
        if (es != Tavo::eOk)
            return es;
        if (cacheFailed) {
            // The cache block failed: the entity keeps its body and loads; the rest of the
            // record is not read.
            filer->resetFilerStatus();
            // The GUID doesn't depend on the filer's position: up to version 29 it comes from
            // extended data. From version 30 on this call returns at once and the revision fields
            // keep the values they had.
            loadGuidFromXData(version);
            return Tavo::eOk;
        }
    } else if (modelerGeomClones(type)) {
        es = dwgInClonePath(filer);
    }
    if (es == Tavo::eOk && static_cast<int>(version) >= 26) {
        int count = 0;
        (void)filer->readInt32(&count);
        m_materials.setLogicalLength(0);
        // Each entry takes at least three values.
        const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
        // A damaged count must not drive the loop. With 90 values left, a count of 40 needs 120
        // and is refused; 30 needs 90 and passes. The product is formed in long long because a
        // large count times 3 overflows an int. A negative left turns the size test off, and then
        // the loop's own status test ends the reading.
        if (count < 0 || (left >= 0 && static_cast<long long>(count) * 3 > left)) {
            filer->setFilerStatus(Tavo::eDwgObjectImproperlyRead);
            return filer->filerStatus();
        }
        for (int i = 0; i < count && filer->filerStatus() == Tavo::eOk; ++i) {
            PvDbMGMaterials entry;
            KtDbHardPointerId material;
            (void)filer->readInt32(&entry.first);
            (void)filer->readInt32(&entry.second);
            (void)filer->readHardPointerId(&material);
            entry.material = material;
            m_materials.append(entry);
        }
    }
    if (static_cast<int>(version) >= 30) {
        bool flag = false;
        int data1 = 0;
        short data2 = 0;
        short data3 = 0;
        (void)filer->readBool(&flag);
        (void)filer->readInt32(&data1);
        (void)filer->readInt16(&data2);
        (void)filer->readInt16(&data3);
        m_revisionFlag = flag;
        // The filer deals in signed integers, so the casts restore the unsigned bits: a data2 of
        // 0xABCD is filed as the short -21555 and comes back as 43981.
        m_revisionGuid.data1 = static_cast<std::uint32_t>(data1);
        m_revisionGuid.data2 = static_cast<std::uint16_t>(data2);
        m_revisionGuid.data3 = static_cast<std::uint16_t>(data3);
        for (std::uint8_t &byte : m_revisionGuid.data4) {
            char value = 0;
            (void)filer->readInt8(&value);
            byte = static_cast<std::uint8_t>(value);
        }
        (void)filer->readInt32(&m_revisionInt);
    } else {
        // Older records hold no revision values, so stale ones are cleared before
        // loadGuidFromXData fills the flag and GUID. Extended data has no item for m_revisionInt,
        // which stays 0.
        m_revisionFlag = false;
        m_revisionGuid.clear();
        m_revisionInt = 0;
    }
    loadGuidFromXData(version);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbModelerGeometryImp::dwgInReadPath(KtDbDwgFiler *filer, bool &cacheFailed)
{
    cacheFailed = false;
    // Caches and sub-entity tables describe the old body, so they are emptied before it is freed.
    // From here on the old body is gone even if the read fails.
    setGeoModified(true);
    freeBody();
    const KtDb::KtDbDwgVersion version = modelerGeomVersion(filer);
    const bool fromFile = filer->filerType() == KtDb::kFileFiler;
    Tavo::ErrorStatus es = Tavo::eOk;
    // dwgOutWritePath makes the same choice. Undo and page filers carry the body inline at any
    // version.
    if (static_cast<int>(version) < 30 || !fromFile) {
        // Whether the block says it holds a body: one that holds one but gives none could not
        // be read, and the record is better kept whole than saved without its body.
        auto *bits = fromFile ? dynamic_cast<PvDbAuxDwgFiler *>(filer) : nullptr;
        // Stays true for undo and page filers and for a file filer without bit access, so a null
        // body from those counts as an empty entity and not as a failed read.
        bool empty = true;
        if (bits) {
            // Peeks at the block's leading flag and returns to the same bit, so that
            // pvSpaReadEntFromDwgFiler still starts at the beginning of the block.
            const long long start = bits->tellBit();
            (void)filer->readBoolean(&empty);
            (void)bits->seekBit(start, 0);
        }
        TavoSpaEntity *read = nullptr;
        es = pvSpaReadEntFromDwgFiler(read, filer);
        m_body = es == Tavo::eOk ? read : nullptr;
        if (es == Tavo::eOk && !read && !empty)
            return Tavo::eMakeMeProxy;
    } else {
        // An entity without a record gives eOk and a null body here, since freeBody has already
        // run above.
        es = readDsAcisData();
    }
    if (es != Tavo::eOk) {
        m_body = nullptr;
        return es;
    }
    bool hasCaches = false;
    (void)filer->readBool(&hasCaches);
    if (hasCaches) {
        bool hasCenter = false;
        (void)filer->readBool(&hasCenter);
        m_hasCenter = hasCenter;
        if (hasCenter)
            (void)filer->readPoint3d(&m_center);
        int isolineCount = 0;
        (void)filer->readInt32(&isolineCount);
        m_isolineCount = static_cast<std::uint32_t>(isolineCount);
        // Gathers a failure of the centre and count reads above, whose own statuses are dropped.
        // Each later step runs just when those before it succeeded, so one bad value rejects the
        // whole block.
        Tavo::ErrorStatus cache = filer->filerStatus();
        if (cache == Tavo::eOk)
            cache = m_isolineWires->dwgIn(filer);
        if (cache == Tavo::eOk)
            cache = m_silhouettes->dwgIn(filer);
        // The edge entities are stored after both caches, so the wires can be linked to them only
        // once this table has been read.
        TavoSpaEntityList table;
        if (cache == Tavo::eOk)
            cache = pvSpaReadEntsFromDwgFiler(table, filer);
        if (cache == Tavo::eOk) {
            // The wires take the edges they refer to; the rest are freed.
            m_isolineWires->_setEdgeEntDataFromMap(table);
            m_silhouettes->setEdgeEntDataFromMap(table);
            if (TavoSpaModeler *module = modeler())
                for (TavoSpaEntity *entity : table)
                    if (entity)
                        module->deleteEntity(entity);
        } else {
            cacheFailed = true;
            // Wires read before the failure would lack the edges they refer to, so the caches are
            // emptied together.
            initAcisData();
        }
    }
    TavoSpaModeler *module = modeler();
    // The status is dropped: the load goes on even when processLegacyBody fails.
    if (static_cast<int>(version) <= 23 && module && m_body)
        (void)module->processLegacyBody(modelerFilingEntity(m_body));
    if (cacheFailed)
        return Tavo::eOk;
    // Cached wires are dropped for a body whose sub-entities have colours of their own; an undo
    // filer's wires are kept as filed.
    if (filer->filerType() != KtDb::kUndoFiler && module && m_body
        && module->hasSubentColors(modelerFilingEntity(m_body)))
        initAcisData();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbModelerGeometryImp::dwgInClonePath(KtDbDwgFiler *filer)
{
    setGeoModified(true);
    // Both addresses are read before the modeler test, so the values that follow still line up
    // when no modeler is loaded.
    void *idAddress = nullptr;
    void *impAddress = nullptr;
    (void)filer->readAddress(&idAddress);
    (void)filer->readAddress(&impAddress);
    TavoSpaModeler *module = modeler();
    if (!module)
        return filer->filerStatus();
    freeBody();
    const KtDbObjectId sourceId(static_cast<KtDbStub *>(idAddress));
    const auto *source = static_cast<const KtDbModelerGeometryImp *>(impAddress);
    // Stays null when the filed address itself serves as the source. It is set when the source had
    // to be opened by id, and then calls for the close at the end.
    KtDbObject *opened = nullptr;
    if (!source || source->objectId() != sourceId) {
        source = nullptr;
        if (!sourceId.isNull()
            && ktdbOpenKtDbObject(opened, sourceId, KtDb::kForRead, nullptr, true) == Tavo::eOk
            && opened)
            source = dynamic_cast<const KtDbModelerGeometryImp *>(
                    KtDbSystemInternals::getImpObject(opened));
    }
    // The two entities need separate bodies because each frees its own. If the source is empty or
    // the copy fails, this entity is left without a body, and the returned status is the filer's
    // alone.
    if (source && source->m_body) {
        TavoSpaEntity *copy = nullptr;
        if (module->copyEntity(modelerFilingEntity(source->m_body), copy) == Tavo::eOk) {
            m_body = copy;
            // Has to come before the copies below, which it would otherwise wipe: it empties the
            // caches and sets the isoline count to 0.
            initAcisData();
            m_isolineCount = source->m_isolineCount;
            *m_silhouettes = *source->m_silhouettes;
            *m_faceEdgeWires = *source->m_faceEdgeWires;
            *m_isolineWires = *source->m_isolineWires;
            *m_wireEdgeWires = *source->m_wireEdgeWires;
            m_hasCenter = source->m_hasCenter;
            m_center = source->m_center;
        }
    }
    if (opened)
        (void)opened->close();
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbModelerGeometryImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    const int type = filer->filerType();
    const KtDb::KtDbDwgVersion version = modelerGeomVersion(filer);
    if (static_cast<int>(version) >= 30 && type == KtDb::kFileFiler) {
        // The common fields say whether the object has data-storage data: a body saved to a
        // 2013 drawing has, in the record written below, and readers look for it by the flag.
        auto *self = const_cast<KtDbModelerGeometryImp *>(this);
        // Must precede the base call, which writes the flag with the common fields. The method is
        // const, hence the cast. Clearing matters as much as setting: an entity whose body was
        // removed would otherwise still announce a record that writeDsRecord takes out.
        if (m_body)
            self->setStateBits(kHasDataStorage);
        else
            self->clearStateBits(kHasDataStorage);
    }
    Tavo::ErrorStatus es = KtDbEntityImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (static_cast<int>(version) >= 30 && type == KtDb::kFileFiler) {
        // A record that can't be written ends the save of this entity before the modeler's own
        // fields go out.
        es = writeDsRecord(version);
        if (es != Tavo::eOk)
            return es;
    }
    if (modelerGeomReadsBody(type)) {
        es = dwgOutWritePath(filer);
        if (es != Tavo::eOk)
            return es;
    } else if (modelerGeomClones(type)) {
        (void)filer->writeAddress(static_cast<KtDbStub *>(objectId()));
        (void)filer->writeAddress(this);
    }
    if (static_cast<int>(version) >= 26) {
        (void)filer->writeInt32(m_materials.length());
        for (const PvDbMGMaterials &entry : m_materials) {
            (void)filer->writeInt32(entry.first);
            (void)filer->writeInt32(entry.second);
            (void)filer->writeHardPointerId(KtDbHardPointerId(entry.material));
        }
    }
    if (static_cast<int>(version) >= 30) {
        (void)filer->writeBool(m_revisionFlag);
        (void)filer->writeInt32(static_cast<int>(m_revisionGuid.data1));
        (void)filer->writeInt16(static_cast<short>(m_revisionGuid.data2));
        (void)filer->writeInt16(static_cast<short>(m_revisionGuid.data3));
        for (std::uint8_t byte : m_revisionGuid.data4)
            (void)filer->writeInt8(static_cast<char>(byte));
        (void)filer->writeInt32(m_revisionInt);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbModelerGeometryImp::dwgOutWritePath(KtDbDwgFiler *filer) const
{
    // The save version is set on the module, not on the entity, so it has to be given before the
    // body is written.
    if (TavoSpaModeler *module = modeler())
        module->setSaveVersion(PvAfVerByDwgVer(filer));
    const KtDb::KtDbDwgVersion version = modelerGeomVersion(filer);
    Tavo::ErrorStatus bodyStatus = Tavo::eOk;
    if (static_cast<int>(version) < 30 || filer->filerType() != KtDb::kFileFiler)
        bodyStatus = pvSpaSaveEntToDwgFiler(filer, modelerFilingEntity(m_body));
    KtDbDatabase *db = database();
    // An entity outside a database takes the isoline and silhouette settings from the working
    // database; with neither, no caches are written.
    if (!db && s_pServices)
        db = s_pServices->workingDatabase();
    // Tells the reader whether a cache block follows. It is written even when false, since
    // dwgInReadPath reads it in either case.
    const bool hasCaches = db && (db->isolines() != 0 || db->dispSilh());
    (void)filer->writeBool(hasCaches);
    Tavo::ErrorStatus cacheStatus = Tavo::eOk;
    if (hasCaches) {
        (void)filer->writeBool(m_hasCenter);
        if (m_hasCenter)
            (void)filer->writePoint3d(m_center);
        (void)filer->writeInt32(static_cast<int>(m_isolineCount));
        // Both dwgOut calls below are handed this table, and it is written after them. It serves
        // both caches because the reader links both to one list.
        TavoSpaEntityList table(0, 1000);
        cacheStatus = m_isolineWires->dwgOut(filer, table);
        // A file numbers the silhouettes by the viewports they belong to and keeps only those of
        // viewports that are still there.
        if (filer->filerType() == KtDb::kFileFiler && database())
            m_silhouettes->prepareCacheForSave(database());
        if (cacheStatus == Tavo::eOk)
            cacheStatus = m_silhouettes->dwgOut(filer, table);
        // Written even after a cache has failed; the earlier error is then the one reported.
        const Tavo::ErrorStatus block = pvSpaSaveEntsToDwgFiler(filer, &table);
        if (cacheStatus == Tavo::eOk)
            cacheStatus = block;
    }
    // A body error outranks a cache error, though it is held back until the caches are written.
    if (bodyStatus != Tavo::eOk)
        return bodyStatus;
    return cacheStatus;
}

Tavo::ErrorStatus KtDbModelerGeometryImp::writeDsRecord(KtDb::KtDbDwgVersion version) const
{
    // The handle is the record's key, by which readDsAcisData finds it again.
    KtDbHandle handle;
    getKtDbHandle(handle);
    if (!m_body) {
        // An entity emptied since an earlier save takes its old record out of the file.
        KtDbImpDatabase *db = KtDbSystemInternals::getImpDatabase(database());
        if (db && db->dsRecords())
            (void)db->dsRecords()->removeDsRecords(handle);
        return Tavo::eOk;
    }
    return write3dDsdataToDatabase(version, database(), handle, modelerFilingEntity(m_body));
}

// ---- DXF -------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbModelerGeometryImp::dxfInFields(KtDbDxfFiler *filer)
{
    Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the subclass marker the body and the revision fields stay as they are.
    if (!filer->atSubclassData(kModelerGeomSubclass))
        return filer->filerStatus();
    if (!pvHasSpaModeler())
        return Tavo::eMakeMeProxy;
    // The data may leave these out, and values from an earlier state must not survive the read.
    // dxfOutFields writes no group for m_revisionInt, so it is 0 after a DXF read.
    m_revisionFlag = false;
    m_revisionGuid.clear();
    m_revisionInt = 0;
    const KtDb::KtDbDwgVersion version = modelerGeomVersion(filer);
    const bool inDatabase = !objectId().isNull();
    // A bag filer has the body in the fields at any version. For other DXF filers from version 30
    // on it isn't read here; composeForLoad fetches it from the record.
    if (static_cast<int>(version) < 30 || filer->filerType() == KtDb::kBagFiler) {
        TavoSpaEntity *read = nullptr;
        es = pvSpaReadEntFromDxfFiler(read, filer);
        // A null body is accepted just for an object outside a database. A database object keeps
        // its present body and returns below, before the GUID and flag are read.
        if (es == Tavo::eOk && (read || !inDatabase)) {
            setGeoModified(true);
            if (read != m_body)
                freeBody();
            m_body = read;
        } else if (es == Tavo::eOk) {
            return Tavo::eOk;
        } else if (es == Tavo::eCannotRestoreFromAcisFile && !inDatabase) {
            // An object outside a database goes on to its remaining fields with the body it had.
            es = Tavo::eOk;
        } else {
            return es;
        }
    }
    resbuf rb{};
    // Groups 2 and 290 may come in either order, and either may be missing. The first other group
    // is pushed back because it belongs to whatever is read next.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 2) {
            try {
                m_revisionGuid = rb.resval.rstring;
            } catch (const PvErrorStatus &) {
                // Text that can't be made into a GUID drops the flag, not the load. dxfOutFields
                // writes 290 before 2, so in that order the cleared flag stands; a 290 coming
                // later would set it again.
                m_revisionFlag = false;
            }
        } else if (rb.restype == 290) {
            m_revisionFlag = rb.resval.rint != 0;
        } else {
            (void)filer->pushBackItem();
            break;
        }
    }
    loadGuidFromXData(version);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbModelerGeometryImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, kModelerGeomSubclass);
    const KtDb::KtDbDwgVersion version = modelerGeomVersion(filer);
    const bool newer = static_cast<int>(version) >= 30;
    // From version 30 on the body goes into the record for a file and into the fields for a bag
    // filer.
    if (newer && filer->filerType() == KtDb::kFileFiler) {
        es = writeDsRecord(version);
        if (es != Tavo::eOk)
            return es;
    }
    if (!newer || filer->filerType() == KtDb::kBagFiler) {
        if (TavoSpaModeler *module = modeler())
            module->setSaveVersion(PvAfVerByDwgVer(filer));
        es = pvSpaWriteEntToDxfFiler(modelerFilingEntity(m_body), filer);
        if (es != Tavo::eOk)
            return es;
    }
    if (newer) {
        (void)filer->writeBool(290, m_revisionFlag);
        (void)filer->writeString(2, m_revisionGuid.ascii());
    }
    return filer->filerStatus();
}

// ---- Data-storage records and older files ------------------------------------------------------

Tavo::ErrorStatus KtDbModelerGeometryImp::readDsAcisData()
{
    KtDbDatabase *db = database();
    if (!db && s_pServices)
        db = s_pServices->workingDatabase();
    KtDbImpDatabase *store = db ? KtDbSystemInternals::getImpDatabase(db) : nullptr;
    if (!store)
        return Tavo::eNoDatabase;
    KtDbHandle handle;
    getKtDbHandle(handle);
    PvStreamBuf *record = store->extractDsAcisData(handle);
    // A missing record is no error: writeDsRecord leaves none for an empty entity. The present
    // body is freed below only once there is a record to replace it.
    if (!record)
        return Tavo::eOk;
    (void)record->seek(0, PvIO::eSeekBegin);
    freeBody();
    TavoSpaEntity *read = nullptr;
    // The reader deletes the record.
    const Tavo::ErrorStatus es = pvSpaReadEntFromDsStreamBuf(read, record);
    m_body = es == Tavo::eOk ? read : nullptr;
    return es;
}

Tavo::ErrorStatus KtDbModelerGeometryImp::composeForLoad(KtDbObject *object, int fileType,
                                                         KtDb::KtDbDwgVersion version)
{
    const Tavo::ErrorStatus es = KtDbEntityImp::composeForLoad(object, fileType, version);
    if (es != Tavo::eOk)
        return es;
    if (static_cast<int>(version) <= 29) {
        // A DXF file's extended data comes after the fields, and a save for an older file puts
        // the GUID there for the file only: either way it is taken back here.
        resbuf *chain = xData(kModelerGeomGuidApp);
        // loadGuidFromXData clears the flag and GUID when there is no such data, which would wipe
        // values already read from the fields. So it is called only if the data is there.
        const bool present = chain != nullptr;
        (void)ktutRelRb(chain);
        if (present)
            loadGuidFromXData(version);
        return Tavo::eOk;
    }
    // dxfInFields leaves the body of a version 30 file unread, so for this file type it is fetched
    // here. DWG files had theirs in dwgInReadPath.
    if (fileType == 1)
        return readDsAcisData();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbModelerGeometryImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                           KtDbObject *&replaceObj,
                                                           KtDbObjectId &replaceId,
                                                           bool &exchangeXData)
{
    // The R12 path takes the place of the base call as well, and stores no GUID.
    if (static_cast<int>(version) <= 16)
        return decomposeForR12Save(replaceObj, replaceId, exchangeXData);
    const Tavo::ErrorStatus es =
            KtDbEntityImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    if (es != Tavo::eOk)
        return es;
    // Comes after the base class has accepted the save, so a refused one leaves the extended data
    // as it was.
    saveGuidToXData(version);
    return Tavo::eOk;
}

void KtDbModelerGeometryImp::loadGuidFromXData(KtDb::KtDbDwgVersion version)
{
    // From version 30 on the GUID is in the fields, and extended data must not overwrite it.
    if (static_cast<int>(version) > 29)
        return;
    resbuf *chain = xData(kModelerGeomGuidApp);
    if (!chain) {
        m_revisionFlag = false;
        m_revisionGuid.clear();
        return;
    }
    // The items after the application's name, in their order; a shorter list stops early.
    const resbuf *rb = chain->rbnext;
    int item = 0;
    // Twelve items: the flag, data1, data2 and data3, then the eight bytes of data4. Item 4 goes
    // to data4[0] and item 11 to data4[7], so the limit also keeps the index inside the array.
    for (; rb && item < 12; rb = rb->rbnext, ++item) {
        // A 1071 item holds 32 bits in rlong, while the 1070 items hold 16 in rint; reading by the
        // item's own type picks the right union member.
        const std::int32_t value = rb->restype == 1071 ? rb->resval.rlong : rb->resval.rint;
        switch (item) {
        case 0:
            m_revisionFlag = static_cast<std::uint16_t>(value) != 0;
            break;
        case 1:
            m_revisionGuid.data1 = static_cast<std::uint32_t>(value);
            break;
        case 2:
            m_revisionGuid.data2 = static_cast<std::uint16_t>(value);
            break;
        case 3:
            m_revisionGuid.data3 = static_cast<std::uint16_t>(value);
            break;
        default:
            m_revisionGuid.data4[item - 4] = static_cast<std::uint8_t>(value);
            break;
        }
    }
    (void)ktutRelRb(chain);
    // The application's data goes: the name alone removes it.
    resbuf *remove = ktutBuildList(1001, kModelerGeomGuidApp, RB_NONE);
    if (remove) {
        (void)setXData(remove, false);
        (void)ktutRelRb(remove);
    }
}

void KtDbModelerGeometryImp::saveGuidToXData(KtDb::KtDbDwgVersion version)
{
    const int number = static_cast<int>(version);
    KtDbDatabase *db = database();
    // Versions from 30 on file the GUID in the fields, and those below 19 get none. Without a
    // database there is no table in which to register the application.
    if (number < 19 || number > 29 || !db)
        return;
    (void)addRecToRegAppTable(kModelerGeomGuidApp, db);
    // The order is the one loadGuidFromXData reads by position. data1 needs a 32-bit 1071; the
    // other values fit a 1070.
    resbuf *chain = ktutBuildList(1001, kModelerGeomGuidApp, 1070,
                                  static_cast<short>(m_revisionFlag ? 1 : 0), 1071,
                                  static_cast<std::int32_t>(m_revisionGuid.data1), 1070,
                                  static_cast<short>(m_revisionGuid.data2), 1070,
                                  static_cast<short>(m_revisionGuid.data3), RB_NONE);
    if (!chain)
        return;
    resbuf *last = chain;
    while (last->rbnext)
        last = last->rbnext;
    for (std::uint8_t byte : m_revisionGuid.data4) {
        resbuf *item = ktutNewRb(1070);
        // If no item can be made, the list ends early and is still stored; the reader stops at the
        // end of a shorter list.
        if (!item)
            break;
        item->resval.rint = static_cast<short>(byte);
        last->rbnext = item;
        last = item;
    }
    // The application's data is replaced, so that saves in a row leave one set; it is taken
    // back once the save is done.
    if (setXData(chain, false) == Tavo::eOk)
        takeBackAfterSave();
    (void)ktutRelRb(chain);
}
