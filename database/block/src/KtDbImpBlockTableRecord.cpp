// The entity list of a block table record: appending, the list held before the record joins a
// database, the iterators and the block begin and end objects that frame the list.

#include "KtDbImpBlockTableRecord.h"

#include "KtDb2dVertex.h"
#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbEntity.h"
#include "KtDbEntityImp.h"
#include "KtDbFaceRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbSequenceEnd.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbVertex.h"
#include "KtGsNode.h"
#include "KtRxClass.h"
#include "KtRxClassImp.h"

namespace {
KtDbEntityImp *blockRecordEntityImp(KtDbEntity *entity)
{
    return static_cast<KtDbEntityImp *>(KtDbSystemInternals::getImpObject(entity));
}

// The database's own services, asked for once: a quiet record compares them for each entity.
const KtDbObjectDatabaseServices *blockRecordOwnServices()
{
    static const KtDbObjectDatabaseServices *const own = KtDbImpDatabase::objectServices();
    return own;
}
} // namespace

KtDbImpBlockTableRecord::KtDbImpBlockTableRecord(KtDbObject *facade)
    : KtDbSymbolTableRecordImp(facade)
{}

KtDbImpBlockTableRecord::~KtDbImpBlockTableRecord()
{
    // The graphics system may keep the node longer than the record: it must not reach back.
    if (m_gsNode)
        m_gsNode->setDrawableNull();
    if (!m_pEntityList)
        return;
    if (m_pEntityList->m_flags == kBorrowedList) {
        // A list lent by one record to another (an xref block showing an xref drawing's model
        // space) is never freed while lent: the record that goes first leaves it to the other,
        // which frees it.
        m_pEntityList->m_flags = kOwnedList;
        m_pEntityList->m_id2 = KtDbObjectId();
        return;
    }
    if (!m_entitiesResident && m_pEntityList->m_flags == kOwnedList) {
        // Entities appended before the record joined a database belong to the record.
        for (KtDbStubContainerBlock *block = m_pEntityList->firstBlock(); block;
             block = block->m_pNext) {
            for (int i = 0; i < block->m_count; ++i)
                delete reinterpret_cast<KtDbEntity *>(block->entries()[i]);
        }
    }
    if (m_pEntityList->m_flags == kOwnedList)
        delete m_pEntityList;
}

KtDbBlockTableRecord *KtDbImpBlockTableRecord::blockFacade() const
{
    return static_cast<KtDbBlockTableRecord *>(facade());
}

KtDbObjectId KtDbImpBlockTableRecord::dxfPlaceholderId()
{
    return KtDbObjectId(reinterpret_cast<KtDbStub *>(std::uintptr_t{1}));
}

bool KtDbImpBlockTableRecord::isValidSubentityClass(const KtRxClass *cls)
{
    // One walk up the parents: the excluded classes all derive from the entity class, so each
    // of them stands below it in the chain, and reaching the entity class settles the answer.
    const KtRxClass *entity = KtDbEntity::desc();
    const KtRxClass *excluded[] = {KtDbBlockBegin::desc(),  KtDbBlockEnd::desc(),
                                   KtDbSequenceEnd::desc(), KtDbVertex::desc(),
                                   KtDbFaceRecord::desc(),  KtDbAttribute::desc()};
    for (const KtRxClass *c = cls; c; c = c->myParent()) {
        if (c == entity)
            return true;
        for (const KtRxClass *other : excluded) {
            if (c == other)
                return false;
        }
    }
    return false;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::appendKtDbEntity(KtDbObjectId &id, KtDbEntity *entity)
{
    return appendEntity(id, entity, true);
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::appendDBROKtDbEntity(KtDbEntity *entity)
{
    KtDbObjectId id;
    return appendEntity(id, entity, false, false, false, true);
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::appendEntity(KtDbObjectId &id, KtDbEntity *entity,
                                                        bool recordUndo, bool quiet, bool listable,
                                                        bool read)
{
    Tavo::ErrorStatus es = Tavo::eOk;
    // Of the write assertion, a change nobody hears of leaves only the stub's mark.
    if (quiet) {
        if (KtDbStub *own = objectId())
            own->resolved()->setBits(KtDbStub::kModified);
    } else if ((es = assertWriteEnabled(false, false)) != Tavo::eOk)
        return es;
    if (!m_pEntityList) {
        m_pEntityList = new KtDbStubContainer(kEntityPageCapacity);
        m_pEntityList->m_id1 = objectId();
        m_pEntityList->m_flags = kOwnedList;
    }
    const bool inDatabase = !objectId().isNull();
    if (!inDatabase && m_entitiesResident && m_pEntityList->count() > 0)
        return Tavo::eNotInDatabase;
    if (!entity)
        return Tavo::eNullObjectPointer;
    if (!listable && !isValidSubentityClass(entity->isA()))
        return Tavo::eIllegalEntityType;

    // The entity's own fields straight from its implementation, which the calls of its facade
    // would read for each question.
    KtDbEntityImp *entityImp = blockRecordEntityImp(entity);
    const KtDbObjectId entityId = entityImp ? entityImp->objectId() : KtDbObjectId();
    KtDbStub *entry = nullptr;
    if (inDatabase) {
        if (entityId.isNull()) {
            entity->setOwnerId(objectId());
            KtDbObjectId newId;
            es = database()->addKtDbObject(newId, entity);
            if (es != Tavo::eOk)
                return es;
            entry = entity->objectId();
        } else {
            const KtDbObjectId entityOwner = entityImp->ownerId();
            if (entityOwner.isNull() || entityImp->isKtDbObjectIdsInFlux()) {
                if (!entityImp->isWriteEnabled() && (es = entity->upgradeOpen()) != Tavo::eOk)
                    return es;
                entity->setOwnerId(objectId());
            } else if (entityOwner != objectId()) {
                return Tavo::eAlreadyInDb;
            }
            entry = entityId;
        }
    } else {
        if (!entityId.isNull())
            return Tavo::eOwnerNotInDatabase;
        // Until the record joins a database its list holds the entities themselves.
        entry = reinterpret_cast<KtDbStub *>(entity);
        m_entitiesResident = false;
    }

    id = KtDbObjectId(entry);
    if ((es = m_pEntityList->append(entry, kEntityPageCapacity)) != Tavo::eOk)
        return es;

    if (!entityImp->isWriteEnabled())
        (void)entity->upgradeOpen();
    if (KtDbDatabase *entityDb = entityImp->database())
        entityImp->setDatabaseDefaults(entityDb, !read, entityDb);

    if (recordUndo) {
        if (KtDbDwgFiler *filer = beginUndo(kUndoAppendEntity)) {
            (void)filer->writeHardOwnershipId(KtDbHardOwnershipId(id));
            (void)filer->writeInt16(static_cast<short>(kEntityPageCapacity));
        }
    }
    if (!hasRecordFlag(kHasAttributeDefinitions) && m_layoutId.isNull()
        && entity->isA()->isDerivedFrom(KtDbAttributeDefinition::desc()))
        (void)setFlags(static_cast<std::uint16_t>(flags() | kHasAttributeDefinitions));
    if (recordUndo)
        m_blockFlags |= kDrawOrderStale;
    return Tavo::eOk;
}

inline KtDbImpBlockTableRecord *KtDbImpBlockTableRecord::quietTargetOf(KtDbObjectId owner,
                                                                       const KtDbDatabase *quietDb)
{
    KtDbStub *stub = owner;
    if (!stub
        || stub->isSet(KtDbStub::kErased | KtDbStub::kUnappended | KtDbStub::kLongTransaction
                       | KtDbStub::kStillInFile | KtDbStub::kHasReactors | KtDbStub::kRedirected
                       | KtDbStub::kSpaceStub))
        return nullptr;
    auto *object = static_cast<KtDbObject *>(stub->pointer());
    if (!object || object->isA() != KtDbBlockTableRecord::desc())
        return nullptr;
    // Only the block record class itself makes this implementation.
    auto *record =
            static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(object));
    // Every bit a write open sets or its close clears, and those that make the close do more.
    constexpr std::uint32_t kNotQuiet =
            kOpenBits | kNewObject | kTransactionResident | kModified | kGraphicsModified
            | kEraseToggled | kXDataModified | kOpenedForModifySent | kPartialUndoWritten
            | kFullUndoWritten | kOwnerSet | kUndoDisabled | kCancelling;
    if (!record || (record->state() & kNotQuiet) || record->hasReactorList()
        || (record->presenceBits() & kHasUndoFiler) || record->m_blockBeginId.isNull()
        || record->m_blockEndId.isNull() || (record->m_blockFlags & kDrawOrderStale))
        return nullptr;
    KtDbDatabase *db = record->database();
    if (db && db == quietDb)
        return record;
    KtDbImpDatabase *dbImp = KtDbImpDatabase::of(db);
    KtDbObjectDatabaseServices *services = databaseServices();
    // A database without a lock has no lock violation.
    if (!dbImp || !services || !dbImp->reactors().isEmpty()
        || (dbImp->lock() && dbImp->isLockViolation()))
        return nullptr;
    // The database's own services answer both from its undo controller: without one nothing
    // records undo and no transaction is open.
    const bool ownWithoutUndo = !dbImp->undoController() && services == blockRecordOwnServices();
    if (!ownWithoutUndo
        && (!services->isUndoRecordingDisabled(db) || services->transactionDepth(db) != 0))
        return nullptr;
    return record;
}

KtDbImpBlockTableRecord *KtDbImpBlockTableRecord::quietWriteTarget(KtDbObjectId owner)
{
    return quietTargetOf(owner);
}

KtDbImpBlockTableRecord *KtDbImpBlockTableRecord::quietAppendTarget(KtDbObjectId owner,
                                                                    const KtDbEntity *entity)
{
    if (!entity)
        return nullptr;
    KtDbImpBlockTableRecord *record = quietTargetOf(owner);
    if (record && !record->hasRecordFlag(kHasAttributeDefinitions) && record->m_layoutId.isNull()
        && entity->isA()->isDerivedFrom(KtDbAttributeDefinition::desc()))
        return nullptr;
    return record;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::appendDBROKtDbEntityQuietly(KtDbEntity *entity,
                                                                       bool listable)
{
    // A read entity mostly joins the list straight: in the database already, open for write and
    // owned by this record, and no attribute definition that sets the record's flag. Of the
    // record's open only the stub's mark would be left.
    KtDbStub *own = objectId();
    KtDbEntityImp *entityImp = entity ? blockRecordEntityImp(entity) : nullptr;
    if (own && m_pEntityList && entityImp && !entityImp->objectId().isNull()
        && entityImp->ownerId() == objectId() && entityImp->isWriteEnabled()
        && !entityImp->isKtDbObjectIdsInFlux() && (listable || isValidSubentityClass(entity->isA()))
        && (hasRecordFlag(kHasAttributeDefinitions) || !m_layoutId.isNull()
            || !entity->isA()->isDerivedFrom(KtDbAttributeDefinition::desc()))) {
        own->resolved()->setBits(KtDbStub::kModified);
        const Tavo::ErrorStatus es =
                m_pEntityList->append(entityImp->objectId(), kEntityPageCapacity);
        if (es != Tavo::eOk)
            return es;
        if (KtDbDatabase *entityDb = entityImp->database())
            entityImp->setDatabaseDefaults(entityDb, false, entityDb);
        return Tavo::eOk;
    }
    // Otherwise the append sees the record open for write; afterwards it is as its close would
    // leave it, closed with the marks of that open cleared.
    const std::uint32_t before = state();
    setStateBits(kOpenForWrite);
    KtDbObjectId id;
    const Tavo::ErrorStatus es = appendEntity(id, entity, false, true, listable, true);
    clearStateBits(state() & ~before);
    return es;
}

bool KtDbImpBlockTableRecord::appendReadEntityQuietly(KtDbObjectId owner, KtDbEntity *entity,
                                                      bool listable, Tavo::ErrorStatus &es,
                                                      const KtDbDatabase *quietDb)
{
    if (!entity)
        return false;
    KtDbImpBlockTableRecord *record = quietTargetOf(owner, quietDb);
    if (!record)
        return false;
    // The layout first: a space, which most entities join, has one, and the flag is a virtual
    // call away.
    const bool definitionsMarked =
            !record->m_layoutId.isNull() || record->hasRecordFlag(kHasAttributeDefinitions);
    if (!definitionsMarked && entity->isA()->isDerivedFrom(KtDbAttributeDefinition::desc()))
        return false;
    // The straight join of appendDBROKtDbEntityQuietly, its question on attribute definitions
    // answered above.
    KtDbStub *own = record->objectId();
    KtDbEntityImp *entityImp = blockRecordEntityImp(entity);
    KtDbStubContainer *list = record->m_pEntityList;
    if (own && list && entityImp) {
        KtDbStub *entry = entityImp->objectId();
        if (entry && entityImp->ownerId() == KtDbObjectId(own) && entityImp->isWriteEnabled()
            && !entityImp->isKtDbObjectIdsInFlux()
            && (listable || isValidSubentityClass(entity->isA()))) {
            own->resolved()->setBits(KtDbStub::kModified);
            es = list->append(entry, kEntityPageCapacity);
            if (es == Tavo::eOk) {
                if (KtDbDatabase *entityDb = entityImp->database())
                    entityImp->setDatabaseDefaults(entityDb, false, entityDb);
            }
            return true;
        }
    }
    es = record->appendDBROKtDbEntityQuietly(entity, listable);
    return true;
}

KtDbDwgFiler *KtDbImpBlockTableRecord::beginUndo(BlockUndoOp code)
{
    return beginPartialUndoRecord(KtDbBlockTableRecord::desc(), code);
}

void KtDbImpBlockTableRecord::makeDBROList()
{
    KtDbDatabase *db = database();
    if (!db || m_entitiesResident)
        return;
    if (!m_pEntityList) {
        m_entitiesResident = true;
        return;
    }
    m_pEntityList->m_id1 = objectId();
    for (KtDbStubContainerBlock *block = m_pEntityList->firstBlock(); block;
         block = block->m_pNext) {
        for (int i = 0; i < block->m_count; ++i) {
            auto *entity = reinterpret_cast<KtDbEntity *>(block->entries()[i]);
            if (!entity)
                continue;
            const bool added = entity->objectId().isNull();
            if (!added) {
                if (!entity->isWriteEnabled())
                    (void)entity->upgradeOpen();
                entity->setOwnerId(objectId());
            } else {
                entity->setOwnerId(objectId());
                KtDbObjectId newId;
                if (db->addKtDbObject(newId, entity) != Tavo::eOk) {
                    // The entity cannot live in the database: the list forgets it.
                    delete entity;
                    block->entries()[i] = nullptr;
                    continue;
                }
            }
            KtDbEntityImp *entityImp = blockRecordEntityImp(entity);
            entityImp->setDatabaseDefaults(db, true);
            // The record's append record stands for the entities it brings along.
            if (added)
                entityImp->clearNewObjectMark();
            KtDbStub *stub = entity->objectId();
            (void)entity->close();
            block->entries()[i] = stub;
        }
    }
    m_entitiesResident = true;
}

KtDbStubContainer *KtDbImpBlockTableRecord::subContainer() const
{
    assertReadEnabled();
    return m_pEntityList;
}

void KtDbImpBlockTableRecord::setSubContainer(KtDbStubContainer *list, bool borrowed)
{
    if (list == m_pEntityList)
        return;
    if (assertWriteEnabled(true, true) != Tavo::eOk || !list)
        return;
    if (m_pEntityList && m_pEntityList->m_flags == kOwnedList)
        delete m_pEntityList;
    m_pEntityList = list;
    if (borrowed) {
        list->m_flags = kBorrowedList;
        list->m_id2 = objectId();
    } else {
        list->m_flags = kOwnedList;
        list->m_id2 = KtDbObjectId();
    }
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::newIterator(KtDbBlockTableRecordIterator *&iterator,
                                                       bool atBeginning, bool skipDeleted) const
{
    assertReadEnabled();
    auto *inner = new KtDbImpBlockTableRecordIterator(blockFacade());
    iterator = new KtDbBlockTableRecordIterator(inner);
    iterator->start(atBeginning, skipDeleted);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::openBlockBegin(KtDbBlockBegin *&blockBegin,
                                                          KtDb::OpenMode mode)
{
    blockBegin = nullptr;
    if (m_blockBeginId.isNull()) {
        const Tavo::ErrorStatus es = createFramingObject(true);
        if (es != Tavo::eOk)
            return es;
    }
    if (m_blockBeginId == dxfPlaceholderId())
        return Tavo::eNullObjectPointer;
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, m_blockBeginId, mode, false);
    if (es != Tavo::eOk)
        return es;
    blockBegin = KtDbBlockBegin::cast(object);
    if (!blockBegin) {
        (void)object->close();
        return Tavo::eNotThatKindOfClass;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::openBlockEnd(KtDbBlockEnd *&blockEnd,
                                                        KtDb::OpenMode mode)
{
    blockEnd = nullptr;
    if (m_blockEndId.isNull()) {
        const Tavo::ErrorStatus es = createFramingObject(false);
        if (es != Tavo::eOk)
            return es;
    }
    if (m_blockEndId == dxfPlaceholderId())
        return Tavo::eNullObjectPointer;
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, m_blockEndId, mode, false);
    if (es != Tavo::eOk)
        return es;
    blockEnd = KtDbBlockEnd::cast(object);
    if (!blockEnd) {
        (void)object->close();
        return Tavo::eNotThatKindOfClass;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::createFramingObject(bool blockBegin)
{
    KtDbDatabase *db = database();
    if (!db)
        return Tavo::eInvalidContext;
    const bool wasWritable = isWriteEnabled();
    Tavo::ErrorStatus es = Tavo::eOk;
    if (!wasWritable && (es = facade()->upgradeOpen()) != Tavo::eOk)
        return es;
    // The framing objects come and go with the record: no undo of their own.
    (void)assertWriteEnabled(false, true);
    KtDbEntity *marker = nullptr;
    if (blockBegin)
        marker = new KtDbBlockBegin;
    else
        marker = new KtDbBlockEnd;
    marker->setOwnerId(objectId());
    KtDbObjectId id;
    es = db->addKtDbObject(id, marker);
    if (es != Tavo::eOk) {
        delete marker;
        if (!wasWritable)
            (void)facade()->downgradeOpen();
        return es;
    }
    if (blockBegin)
        m_blockBeginId = id;
    else
        m_blockEndId = id;
    // The begin object gives the record back in the mode it was opened in; the end object
    // leaves it open for write.
    if (blockBegin && !wasWritable)
        (void)facade()->downgradeOpen();
    return marker->close();
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::repairFraming(bool beginLost, bool endLost)
{
    for (const bool begin : {true, false}) {
        const KtDbObjectId id = begin ? m_blockBeginId : m_blockEndId;
        if (!(begin ? beginLost : endLost) && !id.isNull() && id != dxfPlaceholderId())
            continue;
        const Tavo::ErrorStatus es = createFramingObject(begin);
        if (es != Tavo::eOk)
            return es;
        // A repaired framing object takes the database's defaults, as one made when the
        // record closes does.
        KtDbObject *made = nullptr;
        if (ktdbOpenKtDbObject(made, begin ? m_blockBeginId : m_blockEndId, KtDb::kForWrite, false)
            == Tavo::eOk) {
            if (KtDbEntity *entity = KtDbEntity::cast(made))
                entity->setDatabaseDefaults(database());
            (void)made->close();
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::changeBlockBeginId(KtDbObjectId id)
{
    _recordBlkBEModify(true);
    m_blockBeginId = id;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::changeBlockEndId(KtDbObjectId id)
{
    _recordBlkBEModify(false);
    m_blockEndId = id;
    return Tavo::eOk;
}

void KtDbImpBlockTableRecord::_recordBlkBEModify(bool blockBegin)
{
    if (KtDbDwgFiler *filer = beginUndo(blockBegin ? kUndoBlockBeginId : kUndoBlockEndId)) {
        (void)filer->writeHardOwnershipId(
                KtDbHardOwnershipId(blockBegin ? m_blockBeginId : m_blockEndId));
        return;
    }
    (void)assertWriteEnabled(false, false);
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::verifyBlock(KtDbBlockTableRecord *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::subClose()
{
    Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::subClose();
    if (es != Tavo::eOk || isUndoing() || !isWriteEnabled() || !isReallyClosing())
        return es;
    if (!database())
        return es;
    // A path given before the record joined its database is entered now.
    m_xrefPath.subClose(database());
    if (m_blockBeginId.isNull()) {
        KtDbBlockBegin *blockBegin = nullptr;
        if (openBlockBegin(blockBegin, KtDb::kForWrite) == Tavo::eOk) {
            blockBegin->setOwnerId(objectId());
            blockBegin->setDatabaseDefaults(database());
            (void)blockBegin->close();
        }
    }
    if (m_blockEndId.isNull()) {
        KtDbBlockEnd *blockEnd = nullptr;
        if (openBlockEnd(blockEnd, KtDb::kForWrite) == Tavo::eOk) {
            blockEnd->setOwnerId(objectId());
            blockEnd->setDatabaseDefaults(database());
            (void)blockEnd->close();
        }
    }
    if (m_blockFlags & kDrawOrderStale) {
        updateSortEntsTable();
        m_blockFlags &= static_cast<std::uint16_t>(~kDrawOrderStale);
    }
    return es;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::subErase(bool erasing)
{
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::subErase(erasing);
    if (es == Tavo::eOk)
        m_xrefPath.subErase(erasing, database());
    return es;
}

// ---- The entity iterator --------------------------------------------------------------------

KtDbImpBlockTableRecordIterator::KtDbImpBlockTableRecordIterator(const KtDbBlockTableRecord *record)
    : m_pRecord(const_cast<KtDbBlockTableRecord *>(record)),
      m_resident(static_cast<const KtDbImpBlockTableRecord *>(
                         KtDbSystemInternals::getImpObject(record))
                         ->entitiesResident()),
      m_iterator(static_cast<const KtDbImpBlockTableRecord *>(
                         KtDbSystemInternals::getImpObject(record))
                         ->subContainer(),
                 true, m_resident)
{}

void KtDbImpBlockTableRecordIterator::start(bool atBeginning, bool)
{
    // Null and erased entries are never a starting place, whatever the caller skips later.
    m_iterator.start(!atBeginning, m_resident);
}

Tavo::ErrorStatus KtDbImpBlockTableRecordIterator::getEntityId(KtDbObjectId &id) const
{
    if (done())
        return Tavo::eNullHandle;
    id = m_iterator.objectId();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpBlockTableRecordIterator::getEntity(KtDbEntity *&entity,
                                                             KtDb::OpenMode mode,
                                                             bool openErased) const
{
    entity = nullptr;
    if (done())
        return Tavo::eNullHandle;
    // The entry's stub is opened as ktdbOpenKtDbObject opens it; a read of an object in memory
    // goes to the object straight.
    KtDbStub *stub = m_iterator.current();
    if (stub == nullptr)
        return Tavo::eNullObjectId;
    KtDbObject *object = nullptr;
    if (mode == KtDb::kForRead
        && !stub->isSet(KtDbStub::kErased | KtDbStub::kStillInFile | KtDbStub::kSpaceStub
                        | KtDbStub::kRedirected)) {
        object = static_cast<KtDbObject *>(stub->pointer());
        KtDbImpObject *imp = object ? KtDbSystemInternals::getImpObject(object) : nullptr;
        if (!imp)
            return Tavo::ePermanentlyErased;
        const Tavo::ErrorStatus es = imp->openForRead();
        if (es != Tavo::eOk)
            return es;
    } else {
        const Tavo::ErrorStatus es = stub->openObject(object, mode, openErased, false, true);
        if (es != Tavo::eOk)
            return es;
    }
    // KtDbEntity::cast's walk of the class chain, here without its call.
    if (!KtRxClassImp::derives(object->isA(), KtDbEntity::desc())) {
        (void)object->close();
        return Tavo::eNotAnEntity;
    }
    entity = static_cast<KtDbEntity *>(object);
    return Tavo::eOk;
}

void KtDbImpBlockTableRecordIterator::step(bool forward, bool skipDeleted)
{
    m_iterator.stepAlong(!forward, skipDeleted && m_resident);
}

Tavo::ErrorStatus KtDbImpBlockTableRecordIterator::seek(KtDbObjectId id)
{
    return m_iterator.setPosition(id);
}
