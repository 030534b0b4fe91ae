// Block table records: taking entities over from other records, the draw-order table, the
// extents of the contents and drawing them.

#include "KtDbAttributeDefinition.h"
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbEntity.h"
#include "KtDbExtents.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpSortentsTable.h"
#include "KtDbObjectIterator.h"
#include "KtDbSortentsTable.h"
#include "KtDbSpaceIterator.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewport.h"
#include "KtGiContext.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtGsModel.h"
#include "KtRxClass.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {
KtDbImpBlockTableRecord *ownershipRecordImp(KtDbBlockTableRecord *record)
{
    // The static cast relies on a block table record having a KtDbImpBlockTableRecord as its
    // implementation object.
    return static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(record));
}

/// Sets the first live entry of list that holds stub to null; false when there is none.
bool ownershipClearEntry(KtDbStubContainer *list, KtDbStub *stub)
{
    // Cleared slots are null themselves, so a search for a null stub would match one of them and
    // report an entry that was never there.
    if (!list || !stub)
        return false;
    for (KtDbStubContainerBlock *block = list->firstBlock(); block; block = block->m_pNext) {
        for (int i = 0; i < block->m_count; ++i) {
            if (block->entries()[i] == stub) {
                // The slot is emptied and not closed up, so the other entries keep their positions
                // and m_count stays the same. Code that walks the blocks has to expect null
                // entries.
                block->entries()[i] = nullptr;
                return true;
            }
        }
    }
    return false;
}

/// The records being measured or drawn on this thread, outermost first. A record that holds,
/// directly or through nested blocks, a reference to itself meets itself here and stops.
thread_local std::vector<const KtDbImpBlockTableRecord *> tlsRecordsOnPath;

// Puts a record on the path for the lifetime of a local variable, so that every way out of the
// measuring or drawing method takes it off again. The caller has to test entered() and stop when
// it is false.
class RecordPathGuard
{
public:
    // The path is searched before the record is pushed; the other way round every record would
    // find itself.
    explicit RecordPathGuard(const KtDbImpBlockTableRecord *record)
        : m_entered(std::find(tlsRecordsOnPath.begin(), tlsRecordsOnPath.end(), record)
                    == tlsRecordsOnPath.end())
    {
        if (m_entered)
            tlsRecordsOnPath.push_back(record);
    }

    ~RecordPathGuard()
    {
        // Only the guard that pushed may pop. With A and B on the path, a second guard for A
        // pushes nothing; if it popped, B would vanish from the path while it is still being
        // drawn.
        if (m_entered)
            tlsRecordsOnPath.pop_back();
    }

    // A copy would pop the same entry a second time.
    RecordPathGuard(const RecordPathGuard &) = delete;
    RecordPathGuard &operator=(const RecordPathGuard &) = delete;

    /// False when the record was already on the path.
    bool entered() const { return m_entered; }

private:
    bool m_entered;
};

/// The draw-order table kept under "ACAD_SORTENTS" in the extension dictionary of record,
/// open for read; null when there is none. The caller closes it.
KtDbSortentsTable *openDrawOrderTable(const KtDbImpBlockTableRecord *record)
{
    const KtDbObjectId dictionaryId = record->extensionDictionary();
    KtDbObject *object = nullptr;
    // An erased dictionary is treated like a missing one.
    if (dictionaryId.isNull() || dictionaryId.isErased()
        || ktdbOpenKtDbObject(object, dictionaryId, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    KtDbObject *entry = nullptr;
    const KtDbDictionary *dictionary = KtDbDictionary::cast(object);
    // A failed lookup must leave entry null, as the code below takes any other value for an open
    // object that has to be closed.
    if (dictionary && dictionary->getAt(L"ACAD_SORTENTS", entry, KtDb::kForRead) != Tavo::eOk)
        entry = nullptr;
    (void)object->close();
    KtDbSortentsTable *table = KtDbSortentsTable::cast(entry);
    // The caller sees only a null result for an entry of another class and could not close it, so
    // it is closed here.
    if (entry && !table)
        (void)entry->close();
    return table;
}

/// Puts ids in the order that table gives them.
void blockRecordPutInDrawOrder(std::vector<KtDbObjectId> &ids, const KtDbSortentsTable *table)
{
    // The table sorts a KtArray, so the ids are copied into one and written back over the vector
    // in their new order.
    KtArray<KtDbObjectId> sorted;
    for (const KtDbObjectId &id : ids)
        sorted.append(id);
    (void)table->getRelativeDrawOrder(sorted);
    for (int i = 0; i < sorted.length(); ++i)
        ids[static_cast<std::size_t>(i)] = sorted[i];
}

/// Walks a snapshot of a record's ids, in list or in draw order.
class RecordOrderIterator : public KtDbSpaceIterator
{
public:
    explicit RecordOrderIterator(std::vector<KtDbObjectId> ids)
        : m_pIds(std::make_shared<const std::vector<KtDbObjectId>>(std::move(ids))), m_ids(*m_pIds)
    {}

    /// Walks a snapshot it shares.
    explicit RecordOrderIterator(std::shared_ptr<const std::vector<KtDbObjectId>> ids)
        : m_pIds(std::move(ids)), m_ids(*m_pIds)
    {}

    void start(bool atEnd, bool skipErased) override
    {
        // With 3 ids a start at the end gives position 2. With none it gives -1, which done()
        // accepts as the end, so an empty snapshot needs no special case.
        m_position = atEnd ? static_cast<long>(m_ids.size()) - 1 : 0;
        skip(!atEnd, skipErased);
    }

    bool done() const override
    {
        // The walk can run out on either side: at -1 when going backwards and at the size when
        // going forwards.
        return m_position < 0 || m_position >= static_cast<long>(m_ids.size());
    }

    void step(bool backwards, bool skipErased) override
    {
        // A finished walk does not move any further, so stepping the other way does not bring it
        // back; start or setPosition does.
        if (done())
            return;
        m_position += backwards ? -1 : 1;
        skip(!backwards, skipErased);
    }

    Tavo::ErrorStatus setPosition(KtDbEntity *entity) override
    {
        return entity ? setPosition(entity->objectId()) : Tavo::eNullEntityPointer;
    }

    Tavo::ErrorStatus setPosition(KtDbObjectId id) override
    {
        // The position is taken even when the id is erased, and an id outside the snapshot leaves
        // the current position unchanged.
        const auto at = std::find(m_ids.begin(), m_ids.end(), id);
        if (at == m_ids.end())
            return Tavo::eInvalidInput;
        m_position = static_cast<long>(at - m_ids.begin());
        return Tavo::eOk;
    }

    KtDbObjectId objectId() const override
    {
        return done() ? KtDbObjectId() : m_ids[static_cast<std::size_t>(m_position)];
    }

    // The entity is returned open in the requested mode and the caller closes it. An object that
    // is no entity is closed here, since the caller gets null for it.
    KtDbEntity *entity(KtDb::OpenMode mode, bool openErased) override
    {
        KtDbObject *object = nullptr;
        if (done() || ktdbOpenKtDbObject(object, objectId(), mode, openErased) != Tavo::eOk)
            return nullptr;
        KtDbEntity *entity = KtDbEntity::cast(object);
        if (!entity)
            (void)object->close();
        return entity;
    }

private:
    // Moves on in the direction of the walk until it meets a live id or the end. With A, an erased
    // B and C, a step forward from A lands on 1 and is carried on to 2.
    void skip(bool forward, bool skipErased)
    {
        while (!done() && skipErased && objectId().isErased())
            m_position += forward ? 1 : -1;
    }

    // Has to stay declared before m_ids: members are initialised in the order of their
    // declaration, and m_ids refers to the vector that this pointer holds. Holding it also keeps a
    // shared snapshot alive for the whole walk.
    std::shared_ptr<const std::vector<KtDbObjectId>> m_pIds;
    const std::vector<KtDbObjectId> &m_ids;
    long m_position = 0;
};
} // namespace

// ---- Ownership transfer -------------------------------------------------------------------------

Tavo::ErrorStatus KtDbImpBlockTableRecord::assumeOwnershipOf(KtDbObjectIdArray &entityIds)
{
    // This overload only checks the entities and collects their owners; the move is left to the
    // next overload. One unsuitable entity therefore ends the call before anything has been moved.
    KtDbDatabase *db = database();
    if (!db || objectId().isNull())
        return Tavo::eMustFirstAddBlockToDb;
    // Filled in step with entityIds, so that entry i is the owner of entity i; the overload called
    // below depends on that pairing.
    KtDbObjectIdArray ownerIds;
    // Starts from the record's present flag, so entities taken over here can turn the flag on but
    // never off.
    bool attributeDefinitions = hasRecordFlag(kHasAttributeDefinitions);
    for (const KtDbObjectId &id : entityIds) {
        KtDbObject *object = nullptr;
        // Opening for write at this stage finds an entity that cannot be changed before the first
        // one has moved.
        Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, KtDb::kForWrite, false);
        if (es != Tavo::eOk)
            return es;
        KtDbEntity *entity = KtDbEntity::cast(object);
        if (!entity)
            es = Tavo::eNotAnEntity;
        else if (!entity->isWriteEnabled())
            es = Tavo::eNotOpenForWrite;
        else if (!entity->database())
            es = Tavo::eNoDatabase;
        else if (entity->database() != db)
            es = Tavo::eWrongDatabase;
        else if (entity->isA()->isDerivedFrom(KtDbViewport::desc())
                 || entity->isA()->isDerivedFrom(KtDbBlockBegin::desc())
                 || entity->isA()->isDerivedFrom(KtDbBlockEnd::desc()))
            es = Tavo::eIllegalEntityType;
        // The object is open by now, so a failed check has to close it before returning.
        if (es != Tavo::eOk) {
            (void)object->close();
            return es;
        }
        if (!attributeDefinitions && entity->isA()->isDerivedFrom(KtDbAttributeDefinition::desc()))
            attributeDefinitions = true;
        KtDbObject *owner = nullptr;
        es = ktdbOpenKtDbObject(owner, entity->ownerId(), KtDb::kForRead, false);
        if (es != Tavo::eOk) {
            (void)entity->close();
            return es;
        }
        // The answer is kept because the owner is closed before it is used; that way both objects
        // are closed on the error return below as well.
        const bool ownerIsRecord = KtDbBlockTableRecord::cast(owner) != nullptr;
        ownerIds.append(owner->objectId());
        (void)owner->close();
        (void)entity->close();
        if (!ownerIsRecord)
            return Tavo::eNotInBlock;
    }
    return assumeOwnershipOf(entityIds, ownerIds, attributeDefinitions);
}

// Moves entities given by id, with ownerIds[i] the present owner of entityIds[i]. It records the
// undo data first, then takes each entity out of its owner's list and appends it to this one, and
// updates the draw-order tables last. Entities and owners that cannot be opened are passed over,
// and the call still returns eOk.
Tavo::ErrorStatus KtDbImpBlockTableRecord::assumeOwnershipOf(KtDbObjectIdArray &entityIds,
                                                             KtDbObjectIdArray &ownerIds,
                                                             bool hasAttributeDefinitions)
{
    const bool wasReadOnly = !isWriteEnabled();
    Tavo::ErrorStatus es = Tavo::eOk;
    if (wasReadOnly && (es = facade()->upgradeOpen()) != Tavo::eOk)
        return es;
    // Pairs are needed, so surplus ids in the longer array are ignored.
    const int count = std::min(entityIds.length(), ownerIds.length());

    // The record has to be written before the first move, because it stores the owners and the
    // flag as they are now.
    if (KtDbDwgFiler *filer = beginUndo(kUndoOwnershipTransfer)) {
        // The pairs are gathered first because their number precedes them in the undo record. With
        // 5 ids of which 1 cannot be opened, 4 is written, followed by 4 pairs.
        std::vector<std::pair<KtDbObjectId, KtDbObjectId>> pairs;
        for (int i = 0; i < count; ++i) {
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, entityIds[i], KtDb::kForWrite, false) != Tavo::eOk)
                continue;
            pairs.emplace_back(object->ownerId(), entityIds[i]);
            (void)object->close();
        }
        (void)filer->writeBool(hasRecordFlag(kHasAttributeDefinitions));
        (void)filer->writeInt32(static_cast<std::int32_t>(pairs.size()));
        // Former owner first, then the entity: applyOwnershipUndo reads the two in this order.
        for (const auto &pair : pairs) {
            (void)filer->writeHardPointerId(KtDbHardPointerId(pair.first));
            (void)filer->writeHardPointerId(KtDbHardPointerId(pair.second));
        }
    }
    if (hasRecordFlag(kHasAttributeDefinitions) != hasAttributeDefinitions)
        (void)setRecordFlag(kHasAttributeDefinitions, hasAttributeDefinitions);

    KtGsModel *model = database() ? database()->gsModel() : nullptr;
    for (int i = 0; i < count; ++i) {
        KtDbObject *ownerObject = nullptr;
        if (ktdbOpenKtDbObject(ownerObject, ownerIds[i], KtDb::kForWrite, false) != Tavo::eOk)
            continue;
        KtDbBlockTableRecord *owner = KtDbBlockTableRecord::cast(ownerObject);
        // The old entry goes before the new one is made, so that the entity does not end up listed
        // in two records.
        if (owner)
            (void)ownershipClearEntry(ownershipRecordImp(owner)->m_pEntityList, entityIds[i]);
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, entityIds[i], KtDb::kForWrite, false) == Tavo::eOk) {
            if (KtDbEntity *entity = KtDbEntity::cast(object)) {
                entity->setOwnerId(objectId());
                KtDbObjectId listed;
                (void)appendKtDbEntity(listed, entity);
                if (model) {
                    // The graphics model has no single call for a move here, so it is told of a
                    // removal from the old owner and then of an addition to the new one.
                    model->onErased(entity, ownerIds[i]);
                    model->onAdded(entity, objectId());
                }
            }
            (void)object->close();
        }
        (void)ownerObject->close();
    }

    // Each former owner is collected once, however many entities it gave up, so that its
    // draw-order table is updated once. This record is left out, as it has its own update below.
    KtDbObjectIdArray formerOwners;
    for (int i = 0; i < count; ++i) {
        if (ownerIds[i] != objectId() && !formerOwners.contains(ownerIds[i]))
            formerOwners.append(ownerIds[i]);
    }
    // The tables are updated only after all the moves, when the lists have their final contents.
    for (const KtDbObjectId &ownerId : formerOwners) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, ownerId, KtDb::kForWrite, false) != Tavo::eOk)
            continue;
        if (KtDbBlockTableRecord *owner = KtDbBlockTableRecord::cast(object))
            ownershipRecordImp(owner)->updateSortEntsTable();
        (void)object->close();
    }
    updateSortEntsTable();
    // Only an upgrade made by this method is taken back.
    if (wasReadOnly)
        (void)facade()->downgradeOpen();
    return Tavo::eOk;
}

Tavo::ErrorStatus
KtDbImpBlockTableRecord::assumeOwnershipOf(KtArray<KtDbEntity *> &entities,
                                           KtArray<KtDbBlockTableRecord *> &owners,
                                           bool hasAttributeDefinitions)
{
    // Moves entities that the caller has already opened, working on the pointers directly instead
    // of opening each id. It also takes over the open objects: both arrays come back with null
    // entries, so the caller must not close or use what it passed in.
    const int count = std::min(entities.length(), owners.length());
    if (KtDbDwgFiler *filer = beginUndo(kUndoOwnershipTransfer)) {
        // Null entities are skipped in the moves and so must not be counted either, or the undo
        // replay would try to read more pairs than were written.
        int pairs = 0;
        for (int i = 0; i < count; ++i)
            pairs += entities[i] ? 1 : 0;
        (void)filer->writeBool(hasRecordFlag(kHasAttributeDefinitions));
        (void)filer->writeInt32(pairs);
        for (int i = 0; i < count; ++i) {
            if (!entities[i])
                continue;
            (void)filer->writeHardPointerId(KtDbHardPointerId(entities[i]->ownerId()));
            (void)filer->writeHardPointerId(KtDbHardPointerId(entities[i]->objectId()));
        }
    }
    if (hasRecordFlag(kHasAttributeDefinitions) != hasAttributeDefinitions)
        (void)setRecordFlag(kHasAttributeDefinitions, hasAttributeDefinitions);

    KtGsModel *model = database() ? database()->gsModel() : nullptr;
    for (int i = 0; i < count; ++i) {
        KtDbEntity *entity = entities[i];
        KtDbBlockTableRecord *owner = owners[i];
        if (!entity)
            continue;
        // An entity may come without an owner; it is then only added here, and the model is given
        // a null id as the former owner.
        const KtDbObjectId formerOwnerId = owner ? owner->objectId() : KtDbObjectId();
        if (owner)
            (void)ownershipClearEntry(ownershipRecordImp(owner)->m_pEntityList, entity->objectId());
        entity->setOwnerId(objectId());
        KtDbObjectId listed;
        (void)appendKtDbEntity(listed, entity);
        if (model) {
            model->onErased(entity, formerOwnerId);
            model->onAdded(entity, objectId());
        }
    }

    // The same owner may appear once for each entity it gives up. Sorting brings equal pointers
    // together, which unique needs to drop the repeats.
    std::vector<KtDbBlockTableRecord *> distinct;
    for (int i = 0; i < count; ++i) {
        if (owners[i] && owners[i] != facade())
            distinct.push_back(owners[i]);
    }
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (KtDbBlockTableRecord *owner : distinct)
        ownershipRecordImp(owner)->updateSortEntsTable();
    updateSortEntsTable();

    // Every object of both arrays is closed once, and its slot emptied.
    std::vector<KtDbObject *> toClose;
    // Runs over the full length of each array and not just the pairs, so that surplus objects in
    // the longer one are closed too.
    for (int i = 0; i < entities.length(); ++i) {
        if (entities[i])
            toClose.push_back(entities[i]);
        entities[i] = nullptr;
    }
    for (int i = 0; i < owners.length(); ++i) {
        // This record's own facade may be among the owners. It stays open, since this method is
        // still running on it.
        if (owners[i] && owners[i] != facade())
            toClose.push_back(owners[i]);
        owners[i] = nullptr;
    }
    std::sort(toClose.begin(), toClose.end());
    // An object that appears several times was opened once, so it must be closed once.
    toClose.erase(std::unique(toClose.begin(), toClose.end()), toClose.end());
    for (KtDbObject *object : toClose)
        (void)object->close();
    return Tavo::eOk;
}

// Replays an ownership transfer in two stages: it first reads all pairs and opens every object
// they name, then moves the entities. A failure in the first stage closes what was opened and
// leaves all lists unchanged.
Tavo::ErrorStatus KtDbImpBlockTableRecord::applyOwnershipUndo(KtDbDwgFiler *undoFiler)
{
    bool formerFlag = false;
    std::int32_t count = 0;
    Tavo::ErrorStatus es = undoFiler->readBool(&formerFlag);
    if (es != Tavo::eOk || (es = undoFiler->readInt32(&count)) != Tavo::eOk)
        return es;
    if (count < 0)
        return Tavo::eFilerError;
    if ((es = assertWriteEnabled(false, false)) != Tavo::eOk)
        return es;

    // Each former owner is opened once, however many entities go back to it.
    std::map<KtDbStub *, KtDbBlockTableRecord *> openOwners;
    // Owners that repeat are found through openOwners; each move keeps its entity open until
    // closeAll runs.
    std::vector<std::pair<KtDbEntity *, KtDbBlockTableRecord *>> moves;
    // Needed on every exit after the first object has been opened. This record's own facade is
    // never put into openOwners, so it is not closed here.
    const auto closeAll = [&] {
        for (auto &move : moves)
            (void)move.first->close();
        for (auto &owner : openOwners)
            (void)owner.second->close();
    };
    // The count comes from the record; the pairs read are what bounds the loop.
    for (std::int32_t i = 0; i < count; ++i) {
        KtDbHardPointerId ownerId;
        KtDbHardPointerId entityId;
        if ((es = undoFiler->readHardPointerId(&ownerId)) != Tavo::eOk
            || (es = undoFiler->readHardPointerId(&entityId)) != Tavo::eOk) {
            closeAll();
            return es;
        }
        KtDbBlockTableRecord *owner = nullptr;
        const auto known = openOwners.find(KtDbObjectId(ownerId));
        if (known != openOwners.end()) {
            // The owner is still open for write from an earlier pair, so opening it again is
            // avoided.
            owner = known->second;
        } else if (KtDbObjectId(ownerId) == objectId()) {
            // This record is already open for write, as checked above, so its facade is used
            // directly.
            owner = blockFacade();
        } else {
            KtDbObject *object = nullptr;
            es = ktdbOpenKtDbObject(object, KtDbObjectId(ownerId), KtDb::kForWrite, false);
            if (es == Tavo::eOk && !(owner = KtDbBlockTableRecord::cast(object))) {
                (void)object->close();
                es = Tavo::eNotThatKindOfClass;
            }
            if (es != Tavo::eOk) {
                closeAll();
                return es;
            }
            // Stored only after the cast has succeeded, so that each entry is an open record that
            // closeAll can close.
            openOwners[KtDbObjectId(ownerId)] = owner;
        }
        KtDbObject *object = nullptr;
        es = ktdbOpenKtDbObject(object, KtDbObjectId(entityId), KtDb::kForWrite, false);
        KtDbEntity *entity = es == Tavo::eOk ? KtDbEntity::cast(object) : nullptr;
        if (es == Tavo::eOk && !entity) {
            (void)object->close();
            es = Tavo::eNotAnEntity;
        }
        if (es != Tavo::eOk) {
            closeAll();
            return es;
        }
        moves.emplace_back(entity, owner);
    }

    // Each entity leaves this record and goes back to the end of its former owner's list.
    KtGsModel *model = database() ? database()->gsModel() : nullptr;
    for (auto &move : moves) {
        KtDbEntity *entity = move.first;
        KtDbImpBlockTableRecord *ownerImp = ownershipRecordImp(move.second);
        // The entity belonged to this record before the transfer as well, so its place in the list
        // does not change.
        if (ownerImp == this)
            continue;
        (void)ownershipClearEntry(m_pEntityList, entity->objectId());
        entity->setOwnerId(KtDbObjectId());
        KtDbObjectId listed;
        // The entity is handed over with its owner id cleared. If the append is refused, the owner
        // id is still set by hand, so the entity does not stay without one.
        if (ownerImp->appendKtDbEntity(listed, entity) != Tavo::eOk)
            entity->setOwnerId(move.second->objectId());
        if (model) {
            // The opposite of what the transfer told the model: the entity leaves this record and
            // joins its former owner.
            model->onErased(entity, objectId());
            model->onAdded(entity, move.second->objectId());
        }
    }
    // The flag is restored from the recorded value and not worked out again from the entities.
    if (hasRecordFlag(kHasAttributeDefinitions) != formerFlag)
        (void)setRecordFlag(kHasAttributeDefinitions, formerFlag);
    // The tables are updated while the owners are still open, so closeAll has to come after this.
    for (auto &owner : openOwners)
        ownershipRecordImp(owner.second)->updateSortEntsTable();
    updateSortEntsTable();
    closeAll();
    return Tavo::eOk;
}

// ---- Draw order ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbImpBlockTableRecord::getSortentsTable(KtDbObject *&sortents, KtDb::OpenMode,
                                                            bool createIfNecessary)
{
    // Cleared first, so that each failure below leaves the caller with null. On success the table
    // stays open and the caller closes it.
    sortents = nullptr;
    KtDbObjectId dictionaryId = extensionDictionary();
    if (dictionaryId.isNull() || dictionaryId.isErased()) {
        if (!createIfNecessary)
            return Tavo::eInvalidExtents;
        // Making the dictionary changes the record, so a record open for read is upgraded for that
        // one step and then put back.
        const bool wasReadOnly = !isWriteEnabled();
        if (wasReadOnly && facade()->upgradeOpen() != Tavo::eOk)
            return Tavo::eInvalidExtents;
        (void)facade()->createExtensionDictionary();
        if (wasReadOnly)
            (void)facade()->downgradeOpen();
        // Read again because the id taken above was null or erased; if creation failed, the check
        // below catches a null id.
        dictionaryId = extensionDictionary();
    }
    KtDbObject *object = nullptr;
    if (dictionaryId.isNull()
        || ktdbOpenKtDbObject(object, dictionaryId, KtDb::kForWrite) != Tavo::eOk)
        return Tavo::eInvalidExtents;
    KtDbDictionary *dictionary = KtDbDictionary::cast(object);
    KtDbSortentsTable *table = nullptr;
    KtDbObject *entry = nullptr;
    if (dictionary && dictionary->getAt(L"ACAD_SORTENTS", entry, KtDb::kForWrite) == Tavo::eOk) {
        // An entry of another class counts as no table. It is closed here, and when creation is
        // allowed a new table is set under the same name.
        table = KtDbSortentsTable::cast(entry);
        if (!table)
            (void)entry->close();
    }
    if (dictionary && !table && createIfNecessary) {
        table = new KtDbSortentsTable;
        KtDbObjectId tableId;
        // A table that the dictionary refused still belongs to this code and is deleted.
        if (dictionary->setAt(L"ACAD_SORTENTS", table, tableId) != Tavo::eOk) {
            delete table;
            table = nullptr;
        }
    }
    (void)object->close();
    if (!table)
        return Tavo::eInvalidExtents;
    (void)table->setBlockId(objectId());
    sortents = table;
    return Tavo::eOk;
}

void KtDbImpBlockTableRecord::updateSortEntsTable()
{
    // A record outside a database, or one without an id, has no draw-order table to bring up to
    // date.
    if (!database() || objectId().isNull())
        return;
    if (KtDbSortentsTable *table = openDrawOrderTable(this)) {
        auto *tableImp =
                static_cast<KtDbImpSortentsTable *>(KtDbSystemInternals::getImpObject(table));
        // The pairs have to be taken over into the map before they are cleared; in the opposite
        // order there would be nothing left to take over. Once they are empty, newIterator fills
        // them again from the current list.
        tableImp->updateMapFromHandlePairs();
        tableImp->handlePairs().clear();
        (void)table->close();
    }
}

// Collects the ids of the list, erased ones included, so that callers can choose for themselves
// whether to skip them. Without a table, or outside a database, a request for draw order gives
// list order.
std::vector<KtDbObjectId> KtDbImpBlockTableRecord::entityIdsInOrder(bool drawOrder) const
{
    std::vector<KtDbObjectId> ids;
    if (!m_pEntityList)
        return ids;
    KtDbStubContainerIterator it(m_pEntityList, true, true);
    for (it.start(false, false); !it.done(); it.step(false, false)) {
        if (!it.objectId().isNull())
            ids.push_back(it.objectId());
    }
    if (!drawOrder || !database())
        return ids;
    if (KtDbSortentsTable *table = openDrawOrderTable(this)) {
        blockRecordPutInDrawOrder(ids, table);
        (void)table->close();
    }
    return ids;
}

std::shared_ptr<const std::vector<KtDbObjectId>>
KtDbImpBlockTableRecord::entityIdsInListOrder() const
{
    // The snapshot stands while the list holds exactly its ids, in its order: checked by one
    // walk, which costs less than making the snapshot again.
    if (m_pListOrder && m_pEntityList) {
        // For a kept snapshot A, B, C, a list of A, null, B, C still matches, since cleared slots
        // are passed over. A list of A, B, C, D fails when n reaches 3, the size of the snapshot.
        const std::vector<KtDbObjectId> &kept = *m_pListOrder;
        std::size_t n = 0;
        bool same = true;
        for (KtDbStubContainerBlock *block = m_pEntityList->firstBlock(); block && same;
             block = block->m_pNext) {
            for (int i = 0; i < block->m_count; ++i) {
                const KtDbObjectId id(block->entries()[i]);
                if (id.isNull())
                    continue;
                if (n == kept.size() || kept[n] != id) {
                    same = false;
                    break;
                }
                ++n;
            }
        }
        // Catches a list that has become shorter: with A, B left of A, B, C every comparison
        // succeeds, but n ends at 2 and not 3.
        if (same && n == kept.size())
            return m_pListOrder;
    }
    // A changed list gets a new vector and the old one is not edited, so a walk that still shares
    // the old snapshot goes on undisturbed.
    m_pListOrder = std::make_shared<const std::vector<KtDbObjectId>>(entityIdsInOrder(false));
    return m_pListOrder;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::newIterator(KtDbObjectIterator *&iterator,
                                                       bool atBeginning, bool skipDeleted,
                                                       bool sorted) const
{
    assertReadEnabled();
    // In draw order the walk follows the table's own order of positions; the table hands its
    // pairs over from this record's list, as the record may be open for write here.
    KtDbSortentsTable *table = sorted && database() ? openDrawOrderTable(this) : nullptr;
    KtDbSpaceIterator *inner = nullptr;
    if (table) {
        auto *tableImp =
                static_cast<KtDbImpSortentsTable *>(KtDbSystemInternals::getImpObject(table));
        tableImp->setBlockId(objectId());
        // Filled only when empty; pairs that are already there are used as they stand.
        // updateSortEntsTable empties them after a transfer, so the next sorted walk sees the new
        // list.
        if (tableImp->handlePairs().empty())
            tableImp->updateHandlePairs(entityIdsInOrder(false));
        inner = new KtDbSortentsTableIterator(table, objectId(), atBeginning, skipDeleted);
        (void)table->close();
    } else {
        inner = new RecordOrderIterator(entityIdsInOrder(false));
        // start expects to be told whether to begin at the end, hence the negation.
        inner->start(!atBeginning, skipDeleted);
    }
    iterator = KtDbSystemInternals::newKtDbObjectIterator(inner);
    return iterator ? Tavo::eOk : Tavo::eOutOfMemory;
}

// ---- Extents and drawing ------------------------------------------------------------------------

Tavo::ErrorStatus KtDbImpBlockTableRecord::getGeomExtents(KtDbExtents &extents) const
{
    assertReadEnabled();
    const RecordPathGuard guard(this);
    // A record met again inside itself, or one without a list, adds nothing and is no error, so
    // the caller's extents stay as they were.
    if (!guard.entered() || !m_pEntityList)
        return Tavo::eOk;
    KtDbExtents contents;
    const auto addEntity = [&](const KtDbEntity *entity) {
        KtDbExtents own;
        // An entity that cannot give its extents is left out instead of failing the whole record.
        if (entity->getGeomExtents(own) == Tavo::eOk)
            contents.addExt(own);
    };
    // Until the entities are resident the entries are the entity pointers themselves, stored in
    // stub slots. They need no opening or closing, and reading them as ids would be wrong.
    if (!m_entitiesResident) {
        for (KtDbStubContainerBlock *block = m_pEntityList->firstBlock(); block;
             block = block->m_pNext) {
            for (int i = 0; i < block->m_count; ++i) {
                if (const auto *entity = reinterpret_cast<const KtDbEntity *>(block->entries()[i]))
                    addEntity(entity);
            }
        }
    } else {
        KtDbStubContainerIterator it(m_pEntityList, true, true);
        // Erased entities are skipped, so they do not enlarge the extents.
        for (it.start(false, true); !it.done(); it.step(false, true)) {
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, it.objectId(), KtDb::kForRead, false) != Tavo::eOk)
                continue;
            if (const KtDbEntity *entity = KtDbEntity::cast(object))
                addEntity(entity);
            (void)object->close();
        }
    }
    extents.addExt(contents);
    if (!m_origin.isEqualTo(KtGePoint3d::kOrigin)) {
        const KtGeVector3d shift = KtGePoint3d::kOrigin - m_origin;
        (void)extents.set(extents.minPoint() + shift, extents.maxPoint() + shift);
    }
    return Tavo::eOk;
}

KtGiDrawable *KtDbImpBlockTableRecord::drawable()
{
    // The graphics system is given the facade, whose worldDraw leads back to this object.
    return facade();
}

std::uint32_t KtDbImpBlockTableRecord::setAttributes(KtGiDrawableTraits *traits)
{
    // The base class flags are kept and the bit of value 2 is added: a base result of 5 becomes 7,
    // and one of 2 stays 2.
    return KtDbSymbolTableRecordImp::setAttributes(traits) | 2u;
}

// Draws the entities of the record one by one through the geometry of worldDraw. Every path
// returns true, also when nothing is drawn or the regeneration is aborted half way.
bool KtDbImpBlockTableRecord::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    if (!worldDraw || (m_blockFlags & kDoNotDraw) || !m_pEntityList)
        return true;
    const RecordPathGuard guard(this);
    // A block that refers to itself would otherwise draw without end; the inner occurrence draws
    // nothing.
    if (!guard.entered())
        return true;
    // Attribute definitions show only in a block that lives in a database.
    const bool inDatabase = database() != nullptr;
    const auto drawEntity = [&](KtDbEntity *entity) {
        if (inDatabase || !entity->isA()->isDerivedFrom(KtDbAttributeDefinition::desc()))
            (void)worldDraw->geometry().draw(entity);
    };
    // Entities held by pointer are drawn straight from the blocks in list order. The abort request
    // is checked before each one, so a long block can be interrupted.
    if (!m_entitiesResident) {
        for (KtDbStubContainerBlock *block = m_pEntityList->firstBlock();
             block && !worldDraw->regenAbort(); block = block->m_pNext) {
            for (int i = 0; i < block->m_count && !worldDraw->regenAbort(); ++i) {
                if (auto *entity = reinterpret_cast<KtDbEntity *>(block->entries()[i]))
                    drawEntity(entity);
            }
        }
        return true;
    }
    // The draw-order table decides the order, except when drawing for explode. Without one the
    // list order is the record's kept snapshot.
    std::shared_ptr<const std::vector<KtDbObjectId>> ids = entityIdsInListOrder();
    if (worldDraw->regenType() != kKtGiForExplode && database()) {
        if (KtDbSortentsTable *table = openDrawOrderTable(this)) {
            // Sorting needs a copy, because the kept snapshot is shared and has to remain in list
            // order for the comparison in entityIdsInListOrder.
            std::vector<KtDbObjectId> sorted = *ids;
            blockRecordPutInDrawOrder(sorted, table);
            (void)table->close();
            ids = std::make_shared<const std::vector<KtDbObjectId>>(std::move(sorted));
        }
    }
    // The iterator holds a share of the ids, so the walk stays valid even if the record replaces
    // its kept snapshot while an entity is being drawn.
    RecordOrderIterator it(std::move(ids));
    for (it.start(false, true); !it.done() && !worldDraw->regenAbort(); it.step(false, true)) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, it.objectId(), KtDb::kForRead, false) != Tavo::eOk)
            continue;
        if (KtDbEntity *entity = KtDbEntity::cast(object))
            drawEntity(entity);
        (void)object->close();
    }
    return true;
}

// Empty because worldDraw returns true, which tells the graphics system that nothing is left to
// draw for single viewports.
void KtDbImpBlockTableRecord::viewportDraw(KtGiViewportDraw *) {}

bool KtDbBlockTableRecord::worldDraw(KtGiWorldDraw *worldDraw)
{
    // The contents are known to the implementation object, so the facade only passes the call on.
    return static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(this))
            ->worldDraw(worldDraw);
}

KtGiDrawable *KtDbBlockTableRecord::drawable()
{
    return this;
}

void KtDbBlockTableRecord::setGsNode(KtGsNode *node)
{
    // The node is kept by the implementation object; without one the call does nothing, and gsNode
    // then returns null.
    if (KtDbImpObject *imp = KtDbSystemInternals::getImpObject(this))
        imp->setGsNode(node);
}

KtGsNode *KtDbBlockTableRecord::gsNode() const
{
    const KtDbImpObject *imp = KtDbSystemInternals::getImpObject(this);
    return imp ? imp->gsNode() : nullptr;
}
