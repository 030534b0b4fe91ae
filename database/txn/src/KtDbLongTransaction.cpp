// Long transactions: the work set of an in-place edit of a referenced block, the sources hidden
// while their copies are edited, and the reference-editing layer of the edited block reference.

#include "KtDbLongTransaction.h"

#include "KtDbAttributeDefinition.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDeepCloneFiler.h"
#include "KtDbEntity.h"
#include "KtDbExUtil.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbIdMapping.h"
#include "KtDbImpIdMapping.h"
#include "KtDbImpObject.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLongTransWorkSetIteratorImp.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtGsModel.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "PvRxHostServices.h"
#include "TavoInternalServices.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

KtRxObject *makeKtDbLongTransaction()
{
    return new KtDbLongTransaction;
}

/// The pair of the mapping whose key is id, into pair; false when there is none.
bool ltFindPair(const KtDbIdMapping &mapping, KtDbObjectId id, KtDbIdPair &pair)
{
    pair = KtDbIdPair(id, KtDbObjectId(), false);
    return !id.isNull() && mapping.compute(pair);
}

/// Unlocks every locked layer of db and appends it to unlocked.
void ltUnlockLayersOf(KtDbDatabase *db, KtArray<KtDbObjectId> &unlocked)
{
    if (!db)
        return;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, db->layerTableId(), KtDb::kForRead) != Tavo::eOk)
        return;
    KtDbSymbolTableIterator *iterator = nullptr;
    if (KtDbSymbolTable::cast(object)
        && KtDbSymbolTable::cast(object)->newIterator(iterator) == Tavo::eOk) {
        for (; !iterator->done(); iterator->step()) {
            KtDbObjectId layerId;
            if (iterator->getRecordId(layerId) != Tavo::eOk)
                continue;
            KtDbObject *layer = nullptr;
            if (ktdbOpenKtDbObject(layer, layerId, KtDb::kForRead) != Tavo::eOk)
                continue;
            KtDbLayerTableRecord *record = KtDbLayerTableRecord::cast(layer);
            if (record && record->isLocked() && layer->upgradeOpen() == Tavo::eOk) {
                record->setIsLocked(false);
                unlocked.append(layerId);
            }
            (void)layer->close();
        }
        delete iterator;
    }
    (void)object->close();
}

/// Locks every layer of ids again.
void ltRelockLayers(const KtArray<KtDbObjectId> &ids)
{
    for (int i = 0; i < ids.length(); ++i) {
        KtDbObject *layer = nullptr;
        if (ktdbOpenKtDbObject(layer, ids[i], KtDb::kForWrite) != Tavo::eOk)
            continue;
        if (KtDbLayerTableRecord *record = KtDbLayerTableRecord::cast(layer))
            record->setIsLocked(true);
        (void)layer->close();
    }
}

} // namespace

/// The data of a long transaction. It files nothing of its own: a long transaction lives only
/// while its edit runs.
class KtDbLongTransactionImp : public KtDbImpObject
{
public:
    explicit KtDbLongTransactionImp(KtDbObject *facade) : KtDbImpObject(facade) {}

    ~KtDbLongTransactionImp() override
    {
        delete m_workSet;
        delete m_activeIdMap;
    }

    KtDbLongTransactionImp(const KtDbLongTransactionImp &) = delete;
    KtDbLongTransactionImp &operator=(const KtDbLongTransactionImp &) = delete;

    Tavo::ErrorStatus doInit(int count, const KtArray<KtDbObjectId> &primaryIds);
    bool workSetHas(KtDbObjectId id, bool includeErased) const;
    Tavo::ErrorStatus addToWorkSet(KtDbObjectId id, bool primary);
    Tavo::ErrorStatus prepareAdd(KtDbObject *object, KtDbObjectId id, bool primary,
                                 bool &ownedByOrigin);
    Tavo::ErrorStatus doAdd(KtDbObjectId id, bool primary, bool ownedByOrigin, KtDbObject *object,
                            std::vector<KtDbObjectId> &referenced);
    Tavo::ErrorStatus removeFromWorkSet(KtDbObjectId id, bool primaryToo);
    Tavo::ErrorStatus doRemove(const KtDbIdPair &pair, bool primaryToo, KtDbObjectId id);
    Tavo::ErrorStatus syncWorkSet();
    Tavo::ErrorStatus prepareSync(KtArray<KtDbObjectId> &primaries, KtArray<KtDbObjectId> &removed);
    Tavo::ErrorStatus doSync(KtArray<KtDbObjectId> &primaries, KtArray<KtDbObjectId> &removed);
    /// The work set changes only in memory: nothing of it is replayed.
    Tavo::ErrorStatus applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj) override;
    /// Made writable for a change of the work set, with the partial-undo marker when undo is
    /// recorded for the object.
    void makeWritableForWorkSet();
    Tavo::ErrorStatus renewDisplay();
    Tavo::ErrorStatus setBlockReferenceToRefEditLayer(bool on, KtDbObjectId blockRefId);
    Tavo::ErrorStatus lockBlockRef(KtDbBlockReference *reference);
    void eraseLayer(KtDbBlockReference *reference);
    void updateEntityDisplay(KtDbEntity *entity, KtDbDatabase *db);

    int m_type = -1;
    KtDbObjectId m_originBlock;
    KtDbObjectId m_destinationBlock;
    KtDbIdMapping *m_workSet = nullptr;
    /// Not owned while set by the manager, which clears it before it lets go of the object.
    KtDbIdMapping *m_activeIdMap = nullptr;
    KtArray<KtDbObjectId> m_hiddenSources;
    bool m_disallowDrawOrder = false;
    KtDbObjectId m_blockReference;
    KtDbObjectId m_formerLayer;
    KtDbObjectId m_temporaryLayer;
};

KTRX_DEFINE_CLASS(KtDbLongTransaction, KtDbObject, L"AcDbLongTransaction", L"AcDbObject", 22, 42, 0,
                  makeKtDbLongTransaction, L"LONG_TRANSACTION", L"VuzoduDED Classes")
KTRX_DEFINE_CLASS(KtDbLongTransWorkSetIterator, KtRxObject, L"KtDbLongTransWorkSetIterator",
                  L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbLongTransWorkSetIteratorImp, KtDbLongTransWorkSetIterator,
                  L"KtDbLongTransWorkSetIteratorImp", L"KtDbLongTransWorkSetIterator", 0, 0, 0,
                  nullptr, nullptr, nullptr)

KtDbLongTransWorkSetIterator::~KtDbLongTransWorkSetIterator() = default;

// ---- Work set -----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLongTransactionImp::doInit(int count, const KtArray<KtDbObjectId> &primaryIds)
{
    m_workSet = new KtDbIdMapping;
    if (KtDbImpIdMapping *imp = KtDbSystemInternals::getImpIdMapping(m_workSet))
        imp->setDeepCloneContext(KtDb::kDcWblock);
    if (count == 0)
        return Tavo::eOk;
    KtArray<KtDbObjectId> unlocked;
    ltUnlockLayersOf(m_originBlock.database(), unlocked);
    Tavo::ErrorStatus es = Tavo::eOk;
    KtDbIdMappingIter iter(*m_activeIdMap);
    for (iter.start(); !iter.done(); iter.next()) {
        KtDbIdPair active;
        if (!iter.getMap(active) || !active.isCloned())
            continue;
        const KtDbObjectId sourceId = active.key();
        const KtDbObjectId cloneId = active.value();
        es = m_workSet->assign(
                KtDbIdPair(cloneId, sourceId, false, primaryIds.contains(sourceId), false));
        if (es != Tavo::eOk)
            break;
        KtDbObject *source = nullptr;
        es = ktdbOpenKtDbObject(source, sourceId, KtDb::kForWrite);
        if (es != Tavo::eOk)
            break;
        if (KtDbEntity *entity = KtDbEntity::cast(source)) {
            KtDbAttributeDefinition *definition = KtDbAttributeDefinition::cast(source);
            if (definition && !definition->isConstant()) {
                // A variable attribute definition stays visible: its prompt is edited in place.
                (void)source->close();
                KtDbLongTransaction::_setLongTransStatus(cloneId, true);
                continue;
            }
            if (entity->visibility() == 0 && active.isPrimary()
                && entity->setVisibility(1) == Tavo::eOk)
                m_hiddenSources.append(sourceId);
        }
        (void)source->close();
        KtDbLongTransaction::_setLongTransStatus(cloneId, true);
    }
    ltRelockLayers(unlocked);
    return es;
}

bool KtDbLongTransactionImp::workSetHas(KtDbObjectId id, bool includeErased) const
{
    if (!m_workSet || id.isNull())
        return false;
    if (!includeErased && id.isErased())
        return false;
    KtDbIdPair pair;
    return ltFindPair(*m_workSet, id, pair) && !pair.isOwnerXlated();
}

Tavo::ErrorStatus KtDbLongTransactionImp::applyPartialUndo(KtDbDwgFiler *undoFiler,
                                                           KtRxClass *classObj)
{
    if (classObj == KtDbLongTransaction::desc())
        return Tavo::eOk;
    return KtDbImpObject::applyPartialUndo(undoFiler, classObj);
}

void KtDbLongTransactionImp::makeWritableForWorkSet()
{
    // A change of the work set leaves the mark of a partial change in the undo record instead
    // of the object's full state, which files nothing of the work set.
    KtDbDatabase *db = database();
    KtDbObjectDatabaseServices *services = databaseServices();
    const bool recording = !isNewObject() && !(state() & (kUndoDisabled | kCancelling)) && db
                           && services && !services->isUndoRecordingDisabled(db)
                           && !services->isRollingBack(db);
    if (!recording) {
        (void)assertWriteEnabled(true, true);
        return;
    }
    (void)assertWriteEnabled(false, true);
    KtDbDwgFiler *recorder = undoFiler();
    if (recorder && (state() & kPartialUndoWritten)) {
        // The replay hands on only records with a body: the mark carries a zero code.
        (void)recorder->writeAddress(KtDbLongTransaction::desc());
        (void)recorder->writeInt16(0);
    }
}

Tavo::ErrorStatus KtDbLongTransactionImp::prepareAdd(KtDbObject *object, KtDbObjectId id,
                                                     bool primary, bool &ownedByOrigin)
{
    ownedByOrigin = false;
    if (!m_workSet)
        return Tavo::eNoActiveTransactions;
    if (id.isNull())
        return Tavo::eNullObjectId;
    if (object->isErased())
        return Tavo::eWasErased;
    if (m_originBlock.isNull() || m_destinationBlock.isNull())
        return Tavo::eNullObjectId;
    if (id.database() != m_destinationBlock.database() && id.database() != m_originBlock.database())
        return Tavo::eWrongDatabase;
    const KtDbObjectId owner = object->ownerId();
    ownedByOrigin = owner == m_originBlock;
    if (primary) {
        if (!KtDbEntity::cast(object))
            return Tavo::eNotAnEntity;
        if (!ownedByOrigin && owner != m_destinationBlock)
            return Tavo::eInvalidOwnerObject;
    }
    if (KtDbBlockReference *reference = KtDbBlockReference::cast(object)) {
        KtDbObject *origin = nullptr;
        Tavo::ErrorStatus es = ktdbOpenKtDbObject(origin, m_originBlock, KtDb::kForRead);
        if (es != Tavo::eOk)
            return es;
        KtDbObjectIdArray references;
        KtDbBlockTableRecord *record = KtDbBlockTableRecord::cast(origin);
        es = record ? record->getBlockReferenceIds(references, false, true)
                    : Tavo::eNotThatKindOfClass;
        (void)origin->close();
        if (es != Tavo::eOk)
            return es;
        if (references.contains(reference->objectId()))
            return Tavo::eSelfReference;
    } else if (!ownedByOrigin) {
        TavoInternalServices *internal =
                s_pServices ? s_pServices->tavoInternalServices() : nullptr;
        if (internal && internal->isFilteringLongTrans(object->isA()))
            return Tavo::eWrongObjectType;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLongTransactionImp::doAdd(KtDbObjectId id, bool primary, bool ownedByOrigin,
                                                KtDbObject *object,
                                                std::vector<KtDbObjectId> &referenced)
{
    KtDbIdPair pair(id, KtDbObjectId(), false, primary, false);
    if (m_workSet->compute(pair)) {
        if (primary)
            pair.setIsPrimary(true);
        pair.setIsOwnerXlated(false);
        (void)m_workSet->change(pair);
    } else {
        pair = KtDbIdPair(id, ownedByOrigin ? id : KtDbObjectId(), false, primary, false);
        const Tavo::ErrorStatus es = m_workSet->assign(pair);
        if (es != Tavo::eOk)
            return es;
    }
    KtDbLongTransaction::_setLongTransStatus(id, true);
    if (ownedByOrigin)
        return Tavo::eOk;

    // Another database brings everything the object points at; the same database only what
    // it owns.
    const bool hardReferences =
            m_type == KtDbLongTransaction::kXrefDb || m_type == KtDbLongTransaction::kUnrelatedDb;
    std::unique_ptr<KtDbDeepCloneFiler> filer(hardReferences ? new KtDbWblockCloneFiler
                                                             : new KtDbDeepCloneFiler);
    (void)object->dwgOut(filer.get());
    const KtDbObjectId owner = object->ownerId();
    KtDbObjectId next;
    while (hardReferences
                   ? static_cast<KtDbWblockCloneFiler *>(filer.get())->getNextHardObject(next)
                   : filer->getNextOwnedObject(next)) {
        if (!next.isNull() && next != owner && next.originalDatabase() == database())
            referenced.push_back(next);
    }
    return Tavo::eOk;
}

namespace {

/// The object of id for reading: the object itself when it is open already, else opened for
/// read (erased ones too), opened then telling so. With inMemory, eNullObjectPointer for an
/// object not in memory yet.
Tavo::ErrorStatus ltObjectForRead(KtDbObjectId id, KtDbObject *&object, bool &opened, bool inMemory)
{
    object = nullptr;
    opened = false;
    if (id.isNull())
        return Tavo::eNullObjectId;
    KtDbStub *stub = static_cast<KtDbStub *>(id);
    KtDbStub *target = stub ? stub->resolved() : nullptr;
    const bool held = target && !target->isSet(KtDbStub::kStillInFile) && target->object();
    if (inMemory && !held)
        return Tavo::eNullObjectPointer;
    if (held && target->object()->isReadEnabled()) {
        object = target->object();
        return Tavo::eOk;
    }
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, KtDb::kForRead, true);
    opened = es == Tavo::eOk;
    return es;
}

/// Closes object when ltObjectForRead opened it.
void ltCloseIfOpened(KtDbObject *object, bool opened)
{
    if (object && opened)
        (void)object->close();
}

} // namespace

Tavo::ErrorStatus KtDbLongTransactionImp::addToWorkSet(KtDbObjectId id, bool primary)
{
    // The objects still to add, in the order a depth-first walk meets them, and those walked
    // already: a cycle of references is walked once.
    std::vector<KtDbObjectId> pending;
    std::set<KtDbObjectId> walked;
    Tavo::ErrorStatus es = Tavo::eOk;
    bool first = true;
    pending.push_back(id);
    while (!pending.empty()) {
        const KtDbObjectId current = pending.back();
        pending.pop_back();
        if (!walked.insert(current).second)
            continue;
        const bool asPrimary = first && primary;
        KtDbObject *object = nullptr;
        bool opened = false;
        es = ltObjectForRead(current, object, opened, true);
        bool ownedByOrigin = false;
        if (es == Tavo::eOk)
            es = prepareAdd(object, current, asPrimary, ownedByOrigin);
        if (es != Tavo::eOk) {
            ltCloseIfOpened(object, opened);
            if (first)
                return es;
            break;
        }
        makeWritableForWorkSet();
        std::vector<KtDbObjectId> referenced;
        es = doAdd(current, asPrimary, ownedByOrigin, object, referenced);
        ltCloseIfOpened(object, opened);
        first = false;
        if (es != Tavo::eOk)
            break;
        for (auto it = referenced.rbegin(); it != referenced.rend(); ++it) {
            if (!walked.count(*it))
                pending.push_back(*it);
        }
    }
    if (es != Tavo::eOk && primary) {
        KtDbIdPair pair;
        if (ltFindPair(*m_workSet, id, pair))
            (void)doRemove(pair, true, id);
    }
    return es;
}

Tavo::ErrorStatus KtDbLongTransactionImp::removeFromWorkSet(KtDbObjectId id, bool primaryToo)
{
    if (!m_workSet)
        return Tavo::eNoActiveTransactions;
    if (id.isNull())
        return Tavo::eNullObjectId;
    KtDbIdPair pair;
    if (!ltFindPair(*m_workSet, id, pair))
        return Tavo::eKeyNotFound;
    return doRemove(pair, primaryToo, id);
}

Tavo::ErrorStatus KtDbLongTransactionImp::doRemove(const KtDbIdPair &pair, bool primaryToo,
                                                   KtDbObjectId id)
{
    if (pair.isOwnerXlated() || (pair.isPrimary() && !primaryToo))
        return Tavo::eOk;
    if (!m_workSet)
        return Tavo::eNoActiveTransactions;
    (void)assertWriteEnabled(true, true);

    // First the object and everything it owns that is in the work set, in the order a
    // depth-first walk meets them, each once; then all of them are marked. A failure leaves
    // the work set as it was.
    std::vector<KtDbIdPair> pending{pair};
    pending.front().setKey(id);
    std::vector<KtDbIdPair> leaving;
    std::set<KtDbObjectId> walked;
    while (!pending.empty()) {
        const KtDbIdPair entry = pending.back();
        pending.pop_back();
        const KtDbObjectId current = entry.key();
        if (!walked.insert(current).second)
            continue;
        KtDbObject *object = nullptr;
        bool opened = false;
        const Tavo::ErrorStatus es = ltObjectForRead(current, object, opened, false);
        if (es != Tavo::eOk)
            return es;
        if (entry.value() != current) {
            KtDbDeepCloneFiler filer;
            (void)object->dwgOut(&filer);
            std::vector<KtDbIdPair> owned;
            KtDbObjectId next;
            while (filer.getNextOwnedObject(next)) {
                KtDbIdPair ownedPair;
                // A primary owned object stays; one removed already has nothing to undo.
                if (ltFindPair(*m_workSet, next, ownedPair) && !ownedPair.isOwnerXlated()
                    && !ownedPair.isPrimary())
                    owned.push_back(ownedPair);
            }
            pending.insert(pending.end(), owned.rbegin(), owned.rend());
        }
        ltCloseIfOpened(object, opened);
        leaving.push_back(entry);
    }
    for (KtDbIdPair &entry : leaving) {
        KtDbLongTransaction::_setLongTransStatus(entry.key(), false);
        entry.setIsOwnerXlated(true);
        (void)m_workSet->change(entry);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLongTransactionImp::syncWorkSet()
{
    (void)assertWriteEnabled(true, true);
    if (!m_workSet)
        return Tavo::eNoActiveTransactions;
    KtArray<KtDbObjectId> primaries;
    KtArray<KtDbObjectId> removed;
    Tavo::ErrorStatus es = prepareSync(primaries, removed);
    if (es == Tavo::eOk)
        es = doSync(primaries, removed);
    return es;
}

Tavo::ErrorStatus KtDbLongTransactionImp::prepareSync(KtArray<KtDbObjectId> &primaries,
                                                      KtArray<KtDbObjectId> &removed)
{
    KtDbIdMappingIter iter(*m_workSet);
    for (iter.start(); !iter.done(); iter.next()) {
        KtDbIdPair pair;
        if (!iter.getMap(pair))
            return Tavo::eOutOfRange;
        if (pair.isOwnerXlated() || pair.key() == pair.value())
            continue;
        if (pair.isPrimary()) {
            if (!pair.key().isErased())
                primaries.append(pair.key());
            continue;
        }
        pair.setIsOwnerXlated(true);
        (void)m_workSet->change(pair);
        removed.append(pair.key());
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLongTransactionImp::doSync(KtArray<KtDbObjectId> &primaries,
                                                 KtArray<KtDbObjectId> &removed)
{
    KtDbDatabase *db = database();
    const bool hardReferences =
            m_type == KtDbLongTransaction::kXrefDb || m_type == KtDbLongTransaction::kUnrelatedDb;
    std::unique_ptr<KtDbDeepCloneFiler> filer(hardReferences ? new KtDbWblockCloneFiler
                                                             : new KtDbDeepCloneFiler);
    // What every object points at and no edit changes: never part of a work set.
    const KtDbObjectId common[] = {db ? db->layerZero() : KtDbObjectId(),
                                   db ? db->continuousLinetype() : KtDbObjectId(),
                                   db ? db->byLayerLinetype() : KtDbObjectId(),
                                   db ? db->byBlockLinetype() : KtDbObjectId()};
    // The list grows while it is walked; an id joins it only once (when it joins the work set
    // or comes back to it), so the walk ends.
    for (int i = 0; i < primaries.length(); ++i) {
        const KtDbObjectId current = primaries[i];
        KtDbObject *object = nullptr;
        bool opened = false;
        const Tavo::ErrorStatus es = ltObjectForRead(current, object, opened, false);
        if (es != Tavo::eOk)
            return es;
        filer->resetFilerStatus();
        (void)object->dwgOut(filer.get());
        ltCloseIfOpened(object, opened);
        KtDbObjectId next;
        while (hardReferences
                       ? static_cast<KtDbWblockCloneFiler *>(filer.get())->getNextHardObject(next)
                       : filer->getNextOwnedObject(next)) {
            if (next.isNull()
                || std::find(std::begin(common), std::end(common), next) != std::end(common))
                continue;
            // An erased object is not edited: it does not come into the work set.
            if (next.isErased())
                continue;
            KtDbIdPair pair(next, KtDbObjectId(), false, false, false);
            if (!m_workSet->compute(pair)) {
                const Tavo::ErrorStatus assigned =
                        m_workSet->assign(KtDbIdPair(next, KtDbObjectId(), false, false, false));
                if (assigned != Tavo::eOk)
                    return assigned;
                primaries.append(next);
            } else if (pair.isOwnerXlated()) {
                pair.setIsOwnerXlated(false);
                (void)m_workSet->change(pair);
                primaries.append(next);
                int at = 0;
                if (removed.find(next, at))
                    removed.removeAt(at);
            }
        }
        (void)filer->seek(0, 0);
    }
    for (int i = 0; i < removed.length(); ++i)
        KtDbLongTransaction::_setLongTransStatus(removed[i], false);
    return Tavo::eOk;
}

void KtDbLongTransactionImp::updateEntityDisplay(KtDbEntity *entity, KtDbDatabase *db)
{
    (void)entity->setVisibility(0);
    entity->recordGraphicsModified(false);
    if (KtGsModel *model = db ? db->gsModel() : nullptr)
        model->onModified(entity, ktdbEfficientOwner(entity->ownerId()));
}

Tavo::ErrorStatus KtDbLongTransactionImp::renewDisplay()
{
    KtDbDatabase *working = s_pServices ? s_pServices->workingDatabase() : nullptr;
    KtArray<KtDbObjectId> unlocked;
    bool layersUnlocked = false;
    Tavo::ErrorStatus es = Tavo::eOk;
    for (int i = 0; i < m_hiddenSources.length(); ++i) {
        KtDbObject *source = nullptr;
        es = ktdbOpenKtDbObject(source, m_hiddenSources[i], KtDb::kForWrite);
        if (es != Tavo::eOk)
            break;
        if (KtDbEntity *entity = KtDbEntity::cast(source)) {
            if (!layersUnlocked) {
                ltUnlockLayersOf(source->database(), unlocked);
                layersUnlocked = true;
            }
            updateEntityDisplay(entity, working);
        }
        (void)source->close();
    }
    ltRelockLayers(unlocked);
    return es;
}

// ---- Reference-editing layer --------------------------------------------------------------------

Tavo::ErrorStatus KtDbLongTransactionImp::setBlockReferenceToRefEditLayer(bool on,
                                                                          KtDbObjectId blockRefId)
{
    (void)assertWriteEnabled(true, true);
    if (!blockRefId.isNull() && m_blockReference.isNull())
        m_blockReference = blockRefId;
    if (m_blockReference.isNull())
        return on ? Tavo::eNullObjectId : Tavo::eOk;
    if (m_blockReference.database() != database())
        return Tavo::eWrongDatabase;
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es =
            ktdbForceOpenObjectOnLockedLayer(object, m_blockReference, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    KtDbBlockReference *reference = KtDbBlockReference::cast(object);
    if (!reference) {
        (void)object->close();
        return Tavo::eNotThatKindOfClass;
    }
    if (on)
        es = lockBlockRef(reference);
    else
        eraseLayer(reference);
    (void)object->close();
    return es;
}

Tavo::ErrorStatus KtDbLongTransactionImp::lockBlockRef(KtDbBlockReference *reference)
{
    m_formerLayer = reference->layerId();
    KtDbObject *former = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(former, m_formerLayer, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbLayerTableRecord *formerLayer = KtDbLayerTableRecord::cast(former);
    KtDbObject *tableObject = nullptr;
    es = ktdbOpenKtDbObject(tableObject, database()->layerTableId(), KtDb::kForWrite);
    KtDbLayerTable *table = KtDbLayerTable::cast(tableObject);
    if (es != Tavo::eOk || !table || !formerLayer) {
        if (tableObject)
            (void)tableObject->close();
        (void)former->close();
        return es != Tavo::eOk ? es : Tavo::eNotThatKindOfClass;
    }
    const wchar_t *formerName = nullptr;
    (void)formerLayer->getName(formerName);
    const std::wstring base = std::wstring(formerName ? formerName : L"") + L"-RefEdit";
    std::wstring name;
    for (unsigned counter = 0;; ++counter) {
        name = base + std::to_wstring(counter);
        if (!table->has(name.c_str()))
            break;
    }
    auto *layer = new KtDbLayerTableRecord;
    KtDbObjectId layerId;
    es = layer->setName(name.c_str());
    if (es == Tavo::eOk)
        es = table->add(layerId, layer);
    if (es != Tavo::eOk) {
        delete layer;
        (void)tableObject->close();
        (void)former->close();
        return es;
    }
    (void)tableObject->close();
    (void)layer->setIsFrozen(formerLayer->isFrozen());
    layer->setIsOff(formerLayer->isOff());
    layer->setVPDFLT(formerLayer->VPDFLT());
    layer->setColor(formerLayer->color());
    layer->setLinetypeObjectId(formerLayer->linetypeObjectId());
    (void)layer->setIsPlottable(formerLayer->isPlottable());
    layer->setLineWeight(formerLayer->lineWeight());
    (void)layer->setPlotStyleName(formerLayer->plotStyleNameId());
    (void)former->close();
    layer->setIsLocked(true);
    m_temporaryLayer = layerId;
    (void)layer->close();
    return reference->setLayer(layerId, true, true);
}

void KtDbLongTransactionImp::eraseLayer(KtDbBlockReference *reference)
{
    if (!m_formerLayer.isNull())
        (void)reference->setLayer(m_formerLayer, true, true);
    if (m_temporaryLayer.isNull())
        return;
    KtArray<KtDbObjectId> candidates;
    candidates.append(m_temporaryLayer);
    if (database()->purge(candidates) != Tavo::eOk || !candidates.contains(m_temporaryLayer))
        return;
    KtDbObject *layer = nullptr;
    if (ktdbOpenKtDbObject(layer, m_temporaryLayer, KtDb::kForWrite) == Tavo::eOk) {
        (void)layer->erase(true);
        (void)layer->close();
    }
}

// ---- Facade -------------------------------------------------------------------------------------

KtDbLongTransaction::KtDbLongTransaction() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbLongTransactionImp(this));
}

KtDbLongTransaction::~KtDbLongTransaction() = default;

KtDbLongTransactionImp *KtDbLongTransaction::imp() const
{
    return static_cast<KtDbLongTransactionImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbLongTransaction *>(this)));
}

Tavo::ErrorStatus KtDbLongTransaction::subErase(bool erasing)
{
    if (!isUndoing()) {
        if (!erasing)
            return Tavo::eCannotBeErasedByCaller;
        const Tavo::ErrorStatus es = imp()->setBlockReferenceToRefEditLayer(false, KtDbObjectId());
        if (es != Tavo::eOk)
            return es;
    }
    return KtDbObject::subErase(erasing);
}

int KtDbLongTransaction::_type() const
{
    assertReadEnabled();
    return imp()->m_type;
}

KtDbObjectId KtDbLongTransaction::_originBlock() const
{
    assertReadEnabled();
    return imp()->m_originBlock;
}

KtDbObjectId KtDbLongTransaction::_destinationBlock() const
{
    assertReadEnabled();
    return imp()->m_destinationBlock;
}

KtDbIdMapping *KtDbLongTransaction::_activeIdMap() const
{
    assertReadEnabled();
    return imp()->m_activeIdMap;
}

bool KtDbLongTransaction::_disallowDrawOrder() const
{
    assertReadEnabled();
    return imp()->m_disallowDrawOrder;
}

KtDbObjectId KtDbLongTransaction::_originObject(KtDbObjectId id) const
{
    assertReadEnabled();
    KtDbIdPair pair;
    if (!imp()->m_workSet || !ltFindPair(*imp()->m_workSet, id, pair))
        return KtDbObjectId();
    return pair.value();
}

Tavo::ErrorStatus KtDbLongTransaction::_newWorkSetIterator(KtDbLongTransWorkSetIterator *&iterator,
                                                           bool includeErased,
                                                           bool includeRemoved) const
{
    assertReadEnabled();
    iterator = nullptr;
    if (!imp()->m_workSet)
        return Tavo::eNoWorkSet;
    iterator = new KtDbLongTransWorkSetIteratorImp(*imp()->m_workSet);
    iterator->start(includeErased, includeRemoved);
    return Tavo::eOk;
}

int KtDbLongTransaction::type() const
{
    return _type();
}

KtDbObjectId KtDbLongTransaction::originBlock() const
{
    return _originBlock();
}

KtDbObjectId KtDbLongTransaction::destinationBlock() const
{
    return _destinationBlock();
}

KtDbIdMapping *KtDbLongTransaction::activeIdMap() const
{
    return _activeIdMap();
}

bool KtDbLongTransaction::disallowDrawOrder() const
{
    return _disallowDrawOrder();
}

KtDbObjectId KtDbLongTransaction::originObject(KtDbObjectId id) const
{
    return _originObject(id);
}

Tavo::ErrorStatus KtDbLongTransaction::newWorkSetIterator(KtDbLongTransWorkSetIterator *&iterator,
                                                          bool includeErased,
                                                          bool includeRemoved) const
{
    return _newWorkSetIterator(iterator, includeErased, includeRemoved);
}

namespace {

// The name of the origin block (either form getName gives); eNotThatKindOfClass for an object
// that is not a block record.
template <class Name>
Tavo::ErrorStatus longTransOriginBlockName(KtDbObjectId originBlock, Name &name)
{
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, originBlock, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbBlockTableRecord *record = KtDbBlockTableRecord::cast(object);
    const Tavo::ErrorStatus named = record ? record->getName(name) : Tavo::eNotThatKindOfClass;
    (void)object->close();
    return named;
}

} // namespace

Tavo::ErrorStatus KtDbLongTransaction::_getLongTransactionName(KtString &name) const
{
    assertReadEnabled();
    return longTransOriginBlockName(imp()->m_originBlock, name);
}

Tavo::ErrorStatus KtDbLongTransaction::_getLongTransactionName(wchar_t *&name) const
{
    name = nullptr;
    assertReadEnabled();
    return longTransOriginBlockName(imp()->m_originBlock, name);
}

Tavo::ErrorStatus KtDbLongTransaction::getLongTransactionName(KtString &name) const
{
    return _getLongTransactionName(name);
}

Tavo::ErrorStatus KtDbLongTransaction::getLongTransactionName(wchar_t *&name) const
{
    return _getLongTransactionName(name);
}

bool KtDbLongTransaction::_workSetHas(KtDbObjectId id, bool includeErased) const
{
    assertReadEnabled();
    return imp()->workSetHas(id, includeErased);
}

bool KtDbLongTransaction::workSetHas(KtDbObjectId id, bool includeErased) const
{
    return _workSetHas(id, includeErased);
}

void KtDbLongTransaction::_regenWorkSetWithDrawOrder() {}

void KtDbLongTransaction::regenWorkSetWithDrawOrder()
{
    _regenWorkSetWithDrawOrder();
}

Tavo::ErrorStatus KtDbLongTransaction::_addToWorkSet(KtDbObjectId id, bool primary)
{
    return imp()->addToWorkSet(id, primary);
}

Tavo::ErrorStatus KtDbLongTransaction::addToWorkSet(KtDbObjectId id)
{
    return _addToWorkSet(id, true);
}

Tavo::ErrorStatus KtDbLongTransaction::_removeFromWorkSet(KtDbObjectId id, bool primaryToo)
{
    return imp()->removeFromWorkSet(id, primaryToo);
}

Tavo::ErrorStatus KtDbLongTransaction::removeFromWorkSet(KtDbObjectId id)
{
    return _removeFromWorkSet(id, true);
}

Tavo::ErrorStatus KtDbLongTransaction::_syncWorkSet()
{
    return imp()->syncWorkSet();
}

Tavo::ErrorStatus KtDbLongTransaction::syncWorkSet()
{
    return _syncWorkSet();
}

void KtDbLongTransaction::_setType(int type)
{
    assertWriteEnabled();
    imp()->m_type = type;
}

void KtDbLongTransaction::_setOriginBlock(KtDbObjectId id)
{
    assertWriteEnabled();
    imp()->m_originBlock = id;
}

void KtDbLongTransaction::_setDestinationBlock(KtDbObjectId id)
{
    assertWriteEnabled();
    imp()->m_destinationBlock = id;
}

void KtDbLongTransaction::_setActiveIdMap(KtDbIdMapping *idMap)
{
    assertWriteEnabled();
    imp()->m_activeIdMap = idMap;
}

Tavo::ErrorStatus KtDbLongTransaction::_setDisallowDrawOrder(bool disallow)
{
    assertWriteEnabled();
    imp()->m_disallowDrawOrder = disallow;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLongTransaction::setDisallowDrawOrder(bool disallow)
{
    return _setDisallowDrawOrder(disallow);
}

Tavo::ErrorStatus KtDbLongTransaction::_checkoutInit(int clonedCount, int inPlaceCount)
{
    KtDbLongTransactionImp *data = imp();
    if (!data->m_activeIdMap)
        return Tavo::eInvalidIdMap;
    if (clonedCount == 0 && inPlaceCount == 0)
        return Tavo::eInvalidInput;
    if (data->m_workSet)
        return Tavo::eNotNewlyCreated;
    if (data->m_destinationBlock.isNull() || data->m_originBlock.isNull())
        return Tavo::eNullObjectId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLongTransaction::_finishInit(int count,
                                                   const KtArray<KtDbObjectId> &inPlaceIds)
{
    KtDbIdMapping *workSet = imp()->m_workSet;
    if (!workSet)
        return Tavo::eNoWorkSet;
    for (int i = 0; i < count && i < inPlaceIds.length(); ++i) {
        const Tavo::ErrorStatus es =
                workSet->assign(KtDbIdPair(inPlaceIds[i], inPlaceIds[i], false, true, false));
        if (es != Tavo::eOk)
            return es;
        _setLongTransStatus(inPlaceIds[i], true);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLongTransaction::_initWorkSet(const KtArray<KtDbObjectId> &clonedPrimaryIds,
                                                    const KtArray<KtDbObjectId> &inPlaceIds)
{
    assertWriteEnabled();
    Tavo::ErrorStatus es = _checkoutInit(clonedPrimaryIds.length(), inPlaceIds.length());
    if (es != Tavo::eOk)
        return es;
    es = imp()->doInit(clonedPrimaryIds.length(), clonedPrimaryIds);
    if (es != Tavo::eOk)
        return es;
    return _finishInit(inPlaceIds.length(), inPlaceIds);
}

Tavo::ErrorStatus KtDbLongTransaction::initWorkSet(const KtArray<KtDbObjectId> &clonedPrimaryIds,
                                                   const KtArray<KtDbObjectId> &inPlaceIds)
{
    return _initWorkSet(clonedPrimaryIds, inPlaceIds);
}

Tavo::ErrorStatus KtDbLongTransaction::_renewDisplay()
{
    return imp()->renewDisplay();
}

Tavo::ErrorStatus KtDbLongTransaction::_setBlockReferenceToRefEditLayer(bool on,
                                                                        KtDbObjectId blockRefId)
{
    return imp()->setBlockReferenceToRefEditLayer(on, blockRefId);
}

Tavo::ErrorStatus KtDbLongTransaction::setBlockReferenceToRefEditLayer(bool on,
                                                                       KtDbObjectId blockRefId)
{
    return _setBlockReferenceToRefEditLayer(on, blockRefId);
}

void KtDbLongTransaction::_setLongTransStatus(KtDbObjectId id, bool on)
{
    KtDbStub *stub = id;
    if (!stub)
        return;
    if (on)
        stub->setBits(KtDbStub::kLongTransaction);
    else
        stub->clearBits(KtDbStub::kLongTransaction);
}
