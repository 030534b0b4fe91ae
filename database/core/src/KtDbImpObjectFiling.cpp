// The common part every object files ahead of its class data, in DWG and in DXF, and the object
// record around it.

#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbDxfInFiler.h"
#include "KtDbEntity.h"
#include "KtDbEntityImp.h"
#include "KtDbFilerController.h"
#include "KtDbHandle.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbObject.h"
#include "KtDbProxyInfo.h"
#include "KtDbReactorCollection.h"
#include "KtDbStub.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndeadEntity.h"
#include "KtDbUndeadObject.h"
#include "KtDbXData.h"
#include "KtDbXDataNames.h"
#include "KtRxClass.h"
#include "PvDbCaughtStatus.h"
#include "PvDwgFSplitStreamFiler.h"
#include "PvDwgFieldReader.h"
#include "PvDwgFieldWriter.h"
#include "PvDwgStream.h"
#include "PvDwgStreamFiler.h"
#include "TavoResBuf.h"

#include <cstring>
#include <cwchar>
#include <typeinfo>

namespace {

// The version from which the extension dictionary is preceded by its absence flag, and the last
// version without the data-storage flag.
constexpr int kCfXDictFlagFrom = 24;
constexpr int kCfLastWithoutDataStorage = 29;

KtDb::KtDbDwgVersion cfFilerVersion(const KtDbDwgFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return version;
}

KtDb::KtDbDwgVersion cfFilerVersion(const KtDbDxfFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return version;
}

bool cfIsKindOf(const KtDbObject *object, const KtRxClass *cls)
{
    const KtRxClass *own = object ? object->isA() : nullptr;
    return own && cls && own->isDerivedFrom(cls);
}

// Entities, symbol tables and their records have no owner in id-translation and wblock records.
bool cfHasNoXlateOwner(const KtDbObject *object)
{
    return cfIsKindOf(object, KtDbEntity::desc()) || cfIsKindOf(object, KtDbSymbolTable::desc())
           || cfIsKindOf(object, KtDbSymbolTableRecord::desc());
}

bool cfIsDimStyleRecord(const KtDbObject *object)
{
    return cfIsKindOf(object, KtDbDimStyleTableRecord::desc());
}

bool cfIsUndead(const KtDbObject *object)
{
    return cfIsKindOf(object, KtDbUndeadEntity::desc())
           || cfIsKindOf(object, KtDbUndeadObject::desc());
}

// The proxy information of a placeholder, null for any other object.
const KtDbProxyInfo *cfProxyInfoOf(const KtDbObject *object)
{
    if (const KtDbUndeadEntity *entity = KtDbUndeadEntity::cast(object))
        return &entity->proxyInfo();
    if (const KtDbUndeadObject *undead = KtDbUndeadObject::cast(object))
        return &undead->proxyInfo();
    return nullptr;
}

// The record type name of object: a placeholder written as it was read names the class it stands
// for, a placeholder written as a proxy record the proxy class.
const wchar_t *cfTypeName(const KtDbObject *object, KtDbDxfFiler *filer)
{
    const KtRxClass *cls = object->isA();
    if (const KtDbProxyInfo *info = cfProxyInfoOf(object)) {
        info->adjustProxyForSave(filer);
        const wchar_t *name = info->classDxfName(cls);
        return name && *name ? name : cls->dxfName();
    }
    return cls->dxfName();
}

bool cfStartsWith(const resbuf &rb, wchar_t first)
{
    return rb.resval.rstring && rb.resval.rstring[0] == first;
}

bool cfIsText(const resbuf &rb, const wchar_t *text)
{
    return rb.resval.rstring && std::wcscmp(rb.resval.rstring, text) == 0;
}

KtDbObjectId cfGroupId(const resbuf &rb)
{
    KtDbObjectId id;
    if (rb.resval.rlname[0] != 0)
        (void)ktdbGetObjectId(id, rb.resval.rlname);
    return id;
}

// The stream the references of a stream filer come from (the handle stream of a split record);
// null for the other filers. The C++ type tells: stream filers need not be registered classes.
const PvDwgStreamFiler *cfReferenceStream(KtDbDwgFiler *filer)
{
    if (const auto *split = dynamic_cast<PvDwgFSplitStreamFiler *>(filer))
        return split->currentHandleFiler();
    return dynamic_cast<PvDwgStreamFiler *>(filer);
}

} // namespace

// ---- DWG ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbImpObject::dwgOutFields(KtDbDwgFiler *filer) const
{
    switch (filer->filerType()) {
    case KtDb::kUndoFiler:
        (void)filer->writeSoftPointerId(m_ownerId);
        break;
    case KtDb::kIdXlateFiler:
    case KtDb::kWblockCloneFiler:
        if (!cfHasNoXlateOwner(m_pFacade))
            (void)filer->writeHardPointerId(m_ownerId);
        break;
    case KtDb::kCopyFiler:
    case KtDb::kDeepCloneFiler:
        break;
    default:
        (void)filer->writeSoftPointerId(m_ownerId);
        break;
    }
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    return dwgOutRefs(filer);
}

Tavo::ErrorStatus KtDbImpObject::dwgOutRefs(KtDbDwgFiler *filer) const
{
    const KtDbReactorCollection *list = getReactors();
    const int version = cfFilerVersion(filer);
    // The count and the flags around the references go out as one run of bits where the filer
    // allows; before the flags, the count goes alone.
    PvDwgFieldWriter out(filer, version >= kCfXDictFlagFrom);
    out.writeInt32(list ? list->persistentCount() : 0);
    if (list) {
        for (int i = 0; i < list->length(); ++i) {
            const KtDbObjectReactorAdapter *entry = list->entry(i);
            if (entry && entry->isPersistent()) {
                out.beforeReference();
                (void)filer->writeSoftPointerId(entry->persistentId());
            }
        }
    }
    const KtDbObjectId xdict = getXDictionaryId();
    if (version < kCfXDictFlagFrom) {
        out.beforeReference();
        (void)filer->writeHardOwnershipId(xdict);
    } else {
        const bool none = xdict.isNull() || xdict.isErased();
        out.writeBool(none);
        if (!none) {
            out.beforeReference();
            (void)filer->writeHardOwnershipId(xdict);
        }
    }
    if (version > kCfLastWithoutDataStorage)
        out.writeBool((m_state & kHasDataStorage) != 0);
    out.flush();
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpObject::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    KtDbSoftPointerId owner;
    switch (filer->filerType()) {
    case KtDb::kFileFiler:
        if (filer->readSoftPointerId(&owner) == Tavo::eOk && !m_objectId.isNull()
            && !owner.isNull())
            m_ownerId = owner;
        break;
    case KtDb::kCopyFiler:
    case KtDb::kDeepCloneFiler:
        break;
    case KtDb::kIdXlateFiler:
    case KtDb::kWblockCloneFiler:
        if (cfHasNoXlateOwner(m_pFacade))
            break;
        [[fallthrough]];
    default:
        if (filer->readSoftPointerId(&owner) == Tavo::eOk && !m_objectId.isNull())
            m_ownerId = owner;
        break;
    }
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    return dwgInRefs(filer);
}

Tavo::ErrorStatus KtDbImpObject::dwgInRefs(KtDbDwgFiler *filer)
{
    // Most objects read hold no reactor list: there is nothing to clear or give back then.
    if (m_presence & kHasReactors)
        clearPersisentReactor();
    // A stream filer's empty reactor list, its count's zero code, is taken in place.
    PvDwgFieldReader in(filer);
    const Tavo::ErrorStatus es = in.readZeroInt32() ? Tavo::eOk : dwgInReactors(filer);
    // An object left without any entry goes back to the default list.
    if (KtDbReactorCollection *own = (m_presence & kHasReactors) ? getReactors() : nullptr;
        own && own->isEmpty())
        setReactors(nullptr);
    if (es != Tavo::eOk)
        return es;
    const int version = cfFilerVersion(filer);
    if (version < kCfXDictFlagFrom) {
        KtDbHardOwnershipId xdict;
        if (in.readHardOwnershipId(xdict) != Tavo::eOk)
            return filer->filerStatus();
        // No dictionary read for an object that had none leaves it as it is.
        const KtDbObjectId dictionary = m_objectId.isNull() ? KtDbObjectId() : KtDbObjectId(xdict);
        if (!dictionary.isNull() || (m_presence & kHasXDictionary))
            setXDictionaryId(dictionary);
    } else {
        bool none = true;
        if (in.readBool(none) != Tavo::eOk)
            return filer->filerStatus();
        if (!none) {
            KtDbHardOwnershipId xdict;
            if (in.readHardOwnershipId(xdict) != Tavo::eOk)
                return filer->filerStatus();
            setXDictionaryId(xdict);
        }
    }
    if (version > kCfLastWithoutDataStorage) {
        bool dataStorage = false;
        if (in.readBool(dataStorage) != Tavo::eOk)
            return filer->filerStatus();
        dataStorage ? m_state |= kHasDataStorage : m_state &= ~kHasDataStorage;
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpObject::dwgInReactors(KtDbDwgFiler *filer)
{
    int count = 0;
    if (filer->readInt32(&count) != Tavo::eOk)
        return filer->filerStatus();
    // The count comes from the data. The in-memory filers fail a read past their end; the stream
    // filers do not, so their reference stream is asked whether anything is left.
    const PvDwgStreamFiler *refs = count > 0 ? cfReferenceStream(filer) : nullptr;
    for (int i = 0; i < count; ++i) {
        // A reference takes at least its code byte.
        if (refs && (!refs->stream() || refs->stream()->bitsLeft() < 8))
            return Tavo::eEndOfFile;
        KtDbSoftPointerId id;
        if (filer->readSoftPointerId(&id) != Tavo::eOk)
            return filer->filerStatus();
        if (id.isNull() || id == m_objectId)
            continue;
        KtDbReactorCollection *list = getReactors();
        if (!list) {
            list = new KtDbReactorCollection;
            setReactors(list);
        }
        (void)list->append(id, false);
        if (KtDbStub *own = stub())
            own->setBits(KtDbStub::kHasReactors);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpObject::dwgOutXData(KtDbDwgFiler *filer) const
{
    if (KtDbXData *xdata = getXDataPtr()) {
        const Tavo::ErrorStatus es = xdata->dwgOut(filer, database());
        if (es != Tavo::eOk)
            return es;
    }
    (void)filer->writeInt16(0);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpObject::dwgInXData(KtDbDwgFiler *filer)
{
    short size = 0;
    if (filer->readInt16(&size) != Tavo::eOk)
        return filer->filerStatus();
    if (size == 0) {
        if (m_presence & kHasXData)
            setXDataPtr(nullptr);
        return filer->filerStatus();
    }
    KtDbDatabase *db = database();
    if (!db && filer->filerType() == KtDb::kCopyFiler && filer->controller())
        db = filer->controller()->database();
    KtDbXData *xdata = getXDataPtr();
    if (xdata) {
        xdata->clear();
    } else {
        xdata = new KtDbXData;
        setXDataPtr(xdata);
    }
    return xdata->dwgIn(filer, db, size);
}

Tavo::ErrorStatus KtDbImpObject::dwgOut(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = m_pFacade->dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    switch (filer->filerType()) {
    case KtDb::kFileFiler:
    case KtDb::kCopyFiler:
    case KtDb::kUndoFiler:
    case KtDb::kBagFiler:
    case KtDb::kPageFiler:
    case KtDb::kDeepCloneFiler:
    case KtDb::kPurgeFiler:
    case KtDb::kWblockCloneFiler:
        return dwgOutXData(filer);
    case KtDb::kIdXlateFiler:
    case KtDb::kIdFiler: {
        // The extended data as a chain of elements ended by group -1; its applications go by
        // their table record ids (group 5006 in place of 1001).
        if (getXDataPtr()) {
            resbuf *chain = xData(nullptr);
            for (resbuf *rb = chain; rb; rb = rb->rbnext) {
                if (rb->restype == 1001) {
                    const KtDbObjectId appId = KtDbXDataNames::current().regAppId(
                            database(), rb->resval.rstring ? rb->resval.rstring : L"");
                    ktutFreeRbString(rb);
                    rb->restype = 5006;
                    std::memset(&rb->resval, 0, sizeof rb->resval);
                    if (!appId.isNull())
                        (void)ktdbGetHqsName(rb->resval.rlname, appId);
                }
                KtDbDwgFilerUtil::WriteResBuf(filer, rb);
            }
            (void)ktutRelRb(chain);
        }
        resbuf end{};
        end.restype = -1;
        KtDbDwgFilerUtil::WriteResBuf(filer, &end);
        return filer->filerStatus();
    }
    default:
        return filer->filerStatus();
    }
}

Tavo::ErrorStatus KtDbImpObject::dwgIn(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = m_pFacade->dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    switch (filer->filerType()) {
    case KtDb::kIdXlateFiler:
    case KtDb::kIdFiler: {
        setXDataPtr(nullptr);
        resbuf *head = nullptr;
        resbuf *tail = nullptr;
        for (;;) {
            resbuf *rb = KtDbDwgFilerUtil::ReadResbufList(filer);
            if (!rb)
                break;
            if (rb->restype == -1) {
                (void)ktutRelRb(rb);
                break;
            }
            (tail ? tail->rbnext : head) = rb;
            tail = rb;
        }
        Tavo::ErrorStatus status = filer->filerStatus();
        if (head) {
            if (status == Tavo::eOk)
                status = setXData(head, true);
            (void)ktutRelRb(head);
        }
        return status;
    }
    default:
        return dwgInXData(filer);
    }
}

Tavo::ErrorStatus KtDbImpObject::recordOutForConvert(KtDbDwgFiler *filer) const
{
    if (filer->writeKtDbHandle(m_objectId.isNull() ? KtDbHandle() : m_objectId.handle())
        != Tavo::eOk)
        return filer->filerStatus();
    return m_pFacade->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbImpObject::recordInForConvert(KtDbDwgFiler *filer)
{
    KtDbHandle unused;
    if (filer->readKtDbHandle(&unused) != Tavo::eOk)
        return filer->filerStatus();
    return m_pFacade->dwgInFields(filer);
}

// ---- DXF ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbImpObject::dxfOutFields(KtDbDxfFiler *filer) const
{
    if (m_objectId.isNull() || !database())
        return Tavo::eNullObjectId;
    // One walk up the class's parents answers the kind questions of the common groups.
    const KtRxClass *cls = m_pFacade->isA();
    const KtRxClass *undeadEntity = KtDbUndeadEntity::desc();
    const KtRxClass *undeadObject = KtDbUndeadObject::desc();
    const KtRxClass *symbolTable = KtDbSymbolTable::desc();
    const KtRxClass *dimStyleRecord = KtDbDimStyleTableRecord::desc();
    bool isUndead = false;
    bool isSymbolTable = false;
    bool isDimStyleRecord = false;
    for (const KtRxClass *c = cls; c; c = c->myParent()) {
        if (c == undeadEntity || c == undeadObject)
            isUndead = true;
        else if (c == symbolTable)
            isSymbolTable = true;
        else if (c == dimStyleRecord)
            isDimStyleRecord = true;
    }
    const wchar_t *typeName = isUndead ? cfTypeName(m_pFacade, filer) : cls->dxfName();
    // The version first: the class is looked up by name only for a 2000 file.
    if (cfFilerVersion(filer) == KtDb::kDwgAC1015) {
        const KtRxClass *dataTable = ktrxFindClass(L"AcDbDataTable");
        if (dataTable && cfIsKindOf(m_pFacade, dataTable))
            typeName = L"ACDBDATATABLE";
    }
    (void)filer->writeString(0, typeName);
    if (isSymbolTable) {
        const wchar_t *tableName =
                static_cast<const KtDbSymbolTable *>(m_pFacade)->dxfTableTypeName();
        (void)filer->writeString(2, tableName ? tableName : L"");
    }
    (void)filer->writeKtDbHandle(isDimStyleRecord ? 105 : 5, m_objectId.handle());
    // An extension dictionary erased (one released after a save, say) is no longer there.
    const KtDbObjectId xdict = getXDictionaryId();
    if (!xdict.isNull() && !xdict.isErased()) {
        (void)filer->writeString(102, L"{ACAD_XDICTIONARY");
        (void)filer->writeObjectId(360, xdict);
        (void)filer->writeString(102, L"}");
    }
    if (const KtDbReactorCollection *list = reactors()) {
        (void)filer->writeString(102, L"{ACAD_REACTORS");
        for (int i = 0; i < list->length(); ++i) {
            const KtDbObjectReactorAdapter *entry = list->entry(i);
            if (entry && entry->isPersistent())
                (void)filer->writeObjectId(330, entry->persistentId());
        }
        (void)filer->writeString(102, L"}");
    }
    (void)filer->writeObjectId(330, m_ownerId);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpObject::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    if (m_objectId.isNull() || !database())
        return filer->filerStatus();
    const wchar_t *name = cfTypeName(m_pFacade, filer);
    if (cfIsUndead(m_pFacade) && cfFilerVersion(filer) <= 19) {
        const bool entity = cfIsKindOf(m_pFacade, KtDbEntity::desc());
        const wchar_t *proxyName = entity ? L"ACAD_PROXY_ENTITY" : L"ACAD_PROXY_OBJECT";
        if (!name || wcscasecmp(name, proxyName) != 0)
            name = entity ? L"ACAD_ZOMBIE_ENTITY" : L"ACAD_ZOMBIE_OBJECT";
    }
    (void)filer->writeString(0, name);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpObject::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // Most objects read hold no reactor list: there is nothing to clear or give back then.
    if (m_presence & kHasReactors) {
        clearPersisentReactor();
        if (KtDbReactorCollection *own = getReactors(); own && own->isEmpty())
            setReactors(nullptr);
    }
    // The file's own input filer is asked in place.
    KtDbDxfInFiler *in = KtDbDxfInFiler::exactly(filer);
    resbuf rb{};
    while ((in ? in->readServed(&rb) : filer->readResBuf(&rb)) == Tavo::eOk) {
        switch (rb.restype) {
        case 5:
        case 105:
            // The file's input filer reads most handles ahead of the object, so the record kind
            // and the filer are only asked for the few that reach here.
            if ((rb.restype == 105) == cfIsDimStyleRecord(m_pFacade)
                && filer->filerType() != KtDb::kBagFiler)
                if (auto *inFiler = dynamic_cast<KtDbDxfInFiler *>(filer))
                    (void)inFiler->parseHandle(rb);
            break;
        case 330:
            (void)setOwnerId(in ? KtDbDxfInFiler::referenceServed(rb) : cfGroupId(rb), true);
            break;
        case 102:
            if (cfIsText(rb, L"{ACAD_REACTORS"))
                dxfInBraces(filer, 330);
            else if (cfIsText(rb, L"{ACAD_XDICTIONARY"))
                dxfInBraces(filer, 360);
            break;
        default:
            break;
        }
    }
    return Tavo::eOk;
}

void KtDbImpObject::dxfInBraces(KtDbDxfFiler *filer, short code)
{
    const bool bag = filer->filerType() == KtDb::kBagFiler;
    int depth = 1;
    resbuf rb{};
    while (depth > 0 && filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 102) {
            if (cfStartsWith(rb, L'{'))
                ++depth;
            else if (cfStartsWith(rb, L'}'))
                --depth;
            continue;
        }
        if (rb.restype != code)
            continue;
        const KtDbObjectId id = cfGroupId(rb);
        if (code == 330) {
            if (id.isNull())
                continue;
            KtDbReactorCollection *list = getReactors();
            if (!list) {
                list = new KtDbReactorCollection;
                setReactors(list);
            }
            (void)list->append(id, false);
            if (KtDbStub *own = stub())
                own->setBits(KtDbStub::kHasReactors);
            continue;
        }
        if (bag && id != getXDictionaryId() && !id.isNull()) {
            KtDbObject *dictionary = nullptr;
            if (ktdbOpenKtDbObject(dictionary, id, KtDb::kForWrite) == Tavo::eOk) {
                dictionary->setOwnerId(m_objectId);
                (void)dictionary->close();
            }
        }
        setXDictionaryId(id);
    }
}

Tavo::ErrorStatus KtDbImpObject::dxfInXData(KtDbDxfFiler *filer, bool clearFirst)
{
    // The file's own input filer is asked in place.
    if (KtDbDxfInFiler *in = KtDbDxfInFiler::exactly(filer)) {
        if (!in->atExtendedDataServed())
            return in->statusServed();
    } else if (!filer->atExtendedData()) {
        return filer->filerStatus();
    }
    KtDbXData *xdata = getXDataPtr();
    if (!xdata) {
        xdata = new KtDbXData;
        setXDataPtr(xdata);
    } else if (clearFirst) {
        xdata->clear();
        xdata->setXDataFormatIsR15(false);
    }
    return xdata->dxfIn(filer);
}

Tavo::ErrorStatus KtDbImpObject::dxfIn(KtDbDxfFiler *filer)
{
    try {
        (void)assertWriteEnabled(true, true);
        if (KtDbDxfInFiler *in = KtDbDxfInFiler::exactly(filer)) {
            // The file's own input filer, asked in place: a file filer, never a bag.
            // Extended data is read on when the check finds it (a second check answers alike).
            in->haltServed(true);
            Tavo::ErrorStatus es =
                    in->atExtendedDataServed() ? dxfInXData(in, true) : in->statusServed();
            if (es == Tavo::eOk)
                es = in->versionServed() < 17 ? dxfInFields_R12(in) : m_pFacade->dxfInFields(in);
            if (es == Tavo::eOk)
                es = in->atExtendedDataServed() ? dxfInXData(in, true) : in->statusServed();
            if (es != Tavo::eOk) {
                in->haltServed(false);
                return es;
            }
            if (!in->atEndOfObjectServed() && in->statusServed() == Tavo::eOk)
                (void)in->setError(Tavo::eSomeInputDataLeftUnread, L"");
            in->haltServed(false);
            return in->statusServed();
        }
        filer->haltAtClassBoundries(true);
        const bool clearFirst = filer->filerType() != KtDb::kBagFiler;
        Tavo::ErrorStatus es = dxfInXData(filer, clearFirst);
        if (es == Tavo::eOk)
            es = cfFilerVersion(filer) < 17 ? dxfInFields_R12(filer)
                                            : m_pFacade->dxfInFields(filer);
        if (es == Tavo::eOk)
            es = dxfInXData(filer, clearFirst);
        if (es != Tavo::eOk) {
            filer->haltAtClassBoundries(false);
            return es;
        }
        if (!filer->atEndOfObject() && filer->filerStatus() == Tavo::eOk)
            (void)filer->setError(Tavo::eSomeInputDataLeftUnread, L"");
        filer->haltAtClassBoundries(false);
        return filer->filerStatus();
    } catch (const PvException &error) {
        // A filer or a class that threw: the halt at class boundaries is cleared all the same.
        filer->haltAtClassBoundries(false);
        return pvDbCaughtStatus(error, Tavo::eBadDxfSequence);
    }
}

Tavo::ErrorStatus KtDbImpObject::dxfOut(KtDbDxfFiler *filer, bool allXdFlag,
                                        unsigned char *regAppTable) const
{
    const Tavo::ErrorStatus es =
            cfFilerVersion(filer) < 19 ? dxfOutFields_R12(filer) : m_pFacade->dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const KtDbXData *xdata = getXDataPtr();
    if (xdata && !xdata->isEmpty() && cfFilerVersion(filer) > 13 && (allXdFlag || regAppTable)) {
        (void)filer->writeXDataStart();
        const Tavo::ErrorStatus xes = xdata->dxfOut(filer);
        if (xes != Tavo::eOk)
            return xes;
    }
    return filer->filerStatus();
}

// ---- versions and class numbers -------------------------------------------------------------

Tavo::ErrorStatus KtDbImpObject::getObjectSaveVersion(const KtDbDwgFiler *filer,
                                                      KtDb::KtDbDwgVersion &version,
                                                      KtDb::MaintenanceReleaseVersion &release)
{
    const Tavo::ErrorStatus es = filer->dwgVersion(version, release);
    if (!hasSaveVersionOverride())
        return es;
    int classVersion = 0;
    int classRelease = 0;
    m_pFacade->isA()->getClassVersion(classVersion, classRelease);
    if (version < classVersion) {
        version = static_cast<KtDb::KtDbDwgVersion>(classVersion);
        release = static_cast<KtDb::MaintenanceReleaseVersion>(classRelease);
        return Tavo::eOk;
    }
    return es;
}

Tavo::ErrorStatus KtDbImpObject::getObjectSaveVersion(const KtDbDxfFiler *filer,
                                                      KtDb::KtDbDwgVersion &version,
                                                      KtDb::MaintenanceReleaseVersion &release)
{
    const Tavo::ErrorStatus es = filer->dwgVersion(version, release);
    if (!hasSaveVersionOverride())
        return es;
    int classVersion = 0;
    int classRelease = 0;
    m_pFacade->isA()->getClassVersion(classVersion, classRelease);
    if (version < classVersion || (version == classVersion && release < classRelease)) {
        version = static_cast<KtDb::KtDbDwgVersion>(classVersion);
        release = static_cast<KtDb::MaintenanceReleaseVersion>(classRelease);
        return Tavo::eOk;
    }
    return es;
}

Tavo::ErrorStatus
KtDbImpObject::getObjectBirthVersion(KtDb::KtDbDwgVersion &version,
                                     KtDb::MaintenanceReleaseVersion &release) const
{
    int classVersion = 0;
    int classRelease = 0;
    m_pFacade->isA()->getClassVersion(classVersion, classRelease);
    version = static_cast<KtDb::KtDbDwgVersion>(classVersion);
    release = static_cast<KtDb::MaintenanceReleaseVersion>(classRelease);
    return Tavo::eOk;
}

unsigned short KtDbImpObject::classId4DwgOut(KtDb::KtDbDwgVersion version) const
{
    const KtRxClass *cls = m_pFacade->isA();
    const unsigned short fixed = KtDbDwgClassMap::ktdbDwgClassMap()->getClassIdByRxClass(cls);
    if (fixed != 0xFFFF) {
        const bool fits = fixed <= 76 || fixed >= 498 || (fixed <= 79 && version > 21)
                          || (fixed >= 80 && version > 23);
        if (fits)
            return fixed;
    }
    KtDbDatabase *db = database();
    KtDbImpDatabase *impDb = db ? KtDbSystemInternals::getImpDatabase(db) : nullptr;
    KtDbClassDictionaryEx *dictionary = impDb ? impDb->classDictionary() : nullptr;
    return dictionary ? dictionary->getClassIdByRxClass(cls) : 0xFFFF;
}

Tavo::ErrorStatus KtDbImpObject::composeForLoad(KtDbObject *object, int fileType,
                                                KtDb::KtDbDwgVersion version)
{
    // A placeholder's kept record composes first: an older file holds the texts of newer
    // data inside the data, and round-trip data may name the class the record had. A
    // placeholder that turned into its class has handed its id over and has nothing more to
    // compose.
    // An entity's own implementation marks it so: it cannot be the object placeholder, whose
    // class is then not looked for; nor the entity placeholder, unless it is the plain entity
    // implementation that placeholder has. The type's record is one, in this library: its
    // address tells it, without comparing the names.
    const bool ownEntity = object == m_pFacade && isAnEntity();
    const bool entityClassImp = ownEntity && &typeid(*this) != &typeid(KtDbEntityImp);
    if (KtDbUndeadObject *undead = ownEntity ? nullptr : KtDbUndeadObject::cast(object)) {
        (void)undead->composeForLoad(object, fileType, version);
        if (object->objectId().isNull())
            return Tavo::eOk;
    } else if (KtDbUndeadEntity *undeadEntity =
                       entityClassImp ? nullptr : KtDbUndeadEntity::cast(object)) {
        (void)undeadEntity->composeForLoad(object, fileType, version);
        if (object->objectId().isNull())
            return Tavo::eOk;
    }
    // An erased extension dictionary (one a record dropped while composing) is none.
    const KtDbObjectId dictionaryId =
            (m_presence & kHasXDictionary) ? getXDictionaryId() : KtDbObjectId();
    if (version < 17 || dictionaryId.isNull() || dictionaryId.isErased())
        return Tavo::eOk;
    // Objects converted one by one as they are read have composed their dictionary already.
    if (const KtDbImpDatabase *db = KtDbImpDatabase::of(database());
        db && db->isPerObjectConverting())
        return Tavo::eOk;
    KtDbObject *dictionary = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(dictionary, dictionaryId, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(dictionary);
    if (KtDbDictionary::cast(dictionary) && imp)
        (void)imp->composeForLoad(dictionary, fileType, version);
    else
        // Only a dictionary can be an extension dictionary.
        setXDictionaryId(KtDbObjectId());
    (void)dictionary->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpObject::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                  KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                                  bool &exchangeXData)
{
    replaceObj = nullptr;
    replaceId.setNull();
    exchangeXData = false;
    // An erased extension dictionary is none; a live one converts itself.
    const KtDbObjectId dictionaryId = extensionDictionary();
    KtDbObject *dictionary = nullptr;
    if (dictionaryId.isNull()
        || ktdbOpenKtDbObject(dictionary, dictionaryId, KtDb::kForWrite) != Tavo::eOk)
        return Tavo::eOk;
    KtDbObject *ignored = nullptr;
    KtDbObjectId ignoredId;
    bool ignoredExchange = false;
    (void)dictionary->decomposeForSave(version, ignored, ignoredId, ignoredExchange);
    (void)dictionary->close();
    return Tavo::eOk;
}

void KtDbImpObject::takeBackAfterSave() const
{
    KtDbDatabase *db = database();
    if (KtDbImpDatabase *imp = db ? KtDbSystemInternals::getImpDatabase(db) : nullptr)
        imp->addToRecompose(objectId());
}

int KtDbImpObject::filerVersion(const KtDbDwgFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

int KtDbImpObject::filerVersion(const KtDbDxfFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}
