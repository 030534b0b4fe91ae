// Insert: the contents of another database, or of one of its blocks, become a block of this
// database or go straight into one of its spaces under a transform.

#include "KtDbInsert.h"

#include "KtDbBlockBegin.h"
#include "KtDbBlockRepresentationData.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCloneTransform.h"
#include "KtDbDatabase.h"
#include "KtDbDeepClone.h"
#include "KtDbDictionary.h"
#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbIdMapping.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDeepCloneFiler.h"
#include "KtDbImpIdMapping.h"
#include "KtDbLayerTable.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableCloning.h"
#include "KtDbTransactionManager.h"
#include "KtDbViewport.h"
#include "KtGeMatrix3d.h"
#include "KtRxEvent.h"
#include "PvDbCaughtStatus.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <cstdint>
#include <cwchar>

namespace {

// The clone kind and duplicate-record rule of an insert: a destination record of the same name
// stays and the source's is not copied over it.
constexpr KtDb::DeepCloneType kInsDeepCloneContext = KtDb::kDcInsert;
constexpr KtDb::DuplicateRecordCloning kInsKeepExistingRecord = KtDb::kDrcIgnore;
// The number of the paper-space viewport of a layout.
constexpr int kInsPaperSpaceViewportNumber = 1;

KtDbObjectId insExtensionDictionaryOf(KtDbObjectId id)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return KtDbObjectId();
    const KtDbObjectId dictionary = object->extensionDictionary();
    (void)object->close();
    return dictionary;
}

// The extension dictionary of id (opened for write), made when missing. Null when neither works.
KtDbObjectId insMakeExtensionDictionary(KtDbObjectId id)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForWrite) != Tavo::eOk)
        return KtDbObjectId();
    if (object->extensionDictionary().isNull())
        (void)object->createExtensionDictionary();
    const KtDbObjectId dictionary = object->extensionDictionary();
    (void)object->close();
    return dictionary;
}

bool insIsCloned(const KtDbIdMapping &idMap, KtDbObjectId id, KtDbObjectId *clone = nullptr)
{
    KtDbIdPair pair(id, KtDbObjectId(), false);
    if (!idMap.compute(pair) || !pair.isCloned())
        return false;
    if (clone)
        *clone = pair.value();
    return true;
}

void insSetOwner(KtDbObjectId cloneId, KtDbObjectId ownerId)
{
    KtDbObject *clone = nullptr;
    if (cloneId.isNull() || ktdbOpenKtDbObject(clone, cloneId, KtDb::kForWrite) != Tavo::eOk)
        return;
    clone->setOwnerId(ownerId);
    (void)clone->close();
}

// Step 4 of the space form: the source block's extension dictionary goes with it, all but its
// association network.
void insCarryExtensionDictionary(KtDbIdMapping &idMap, KtDbObjectId sourceBlock,
                                 KtDbObjectId destinationBlock)
{
    KtDbDictionary *source = nullptr;
    if (ktdbOpenObjectAs(insExtensionDictionaryOf(sourceBlock), source, KtDb::kForRead)
        != Tavo::eOk)
        return;
    const KtDbObjectId destinationId = insMakeExtensionDictionary(destinationBlock);
    KtDbObject *destination = nullptr;
    if (destinationId.isNull()
        || ktdbOpenKtDbObject(destination, destinationId, KtDb::kForWrite) != Tavo::eOk) {
        (void)source->close();
        return;
    }
    (void)idMap.assign(KtDbIdPair(source->objectId(), destinationId, true, false, true));
    KtDbDictionaryIterator *it = source->newIterator();
    for (; it && !it->done(); it->next()) {
        if (ktdbGetSymbolSvc()->compareSymbolName(it->name(), L"ACAD_ASSOCNETWORK") == 0)
            continue;
        KtDbObject *entry = nullptr;
        if (it->getObject(entry, KtDb::kForRead) != Tavo::eOk)
            continue;
        wblockCloneObject(entry, idMap, destination, nullptr);
        (void)entry->close();
    }
    delete it;
    (void)destination->close();
    (void)source->close();
}

// Step 6 of the space form: every block of the source that is no layout is cloned into the
// destination block table, so that nested references find their blocks.
void insCloneBlocks(KtDbIdMapping &idMap, KtDbImpDatabase *source, KtDbImpDatabase *destination)
{
    KtDbBlockTable *from = nullptr;
    if (ktdbOpenObjectAs(source->blockTableId(), from, KtDb::kForRead) != Tavo::eOk)
        return;
    KtDbBlockTable *to = nullptr;
    if (ktdbOpenObjectAs(destination->blockTableId(), to, KtDb::kForRead) != Tavo::eOk) {
        (void)from->close();
        return;
    }
    const KtDbObjectId destinationTable = to->objectId();
    KtDbSymbolTableIterator *it = nullptr;
    if (from->newIterator(it) == Tavo::eOk && it) {
        for (; !it->done(); it->step()) {
            KtDbSymbolTableRecord *record = nullptr;
            if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk || !record)
                continue;
            auto *block = KtDbBlockTableRecord::cast(record);
            if (!block || block->isLayout()) {
                (void)record->close();
                continue;
            }
            // Reading the block begin brings it into memory before the block is filed.
            KtDbBlockBegin *begin = nullptr;
            if (block->openBlockBegin(begin, KtDb::kForRead) == Tavo::eOk && begin)
                (void)begin->close();
            const KtDbObjectId blockId = block->objectId();
            if (!insIsCloned(idMap, blockId)) {
                KtDbObject *clone = nullptr;
                (void)block->wblockClone(to, clone, idMap);
                if (clone && clone != block)
                    (void)clone->close();
            }
            (void)record->close();
            KtDbObjectId cloneId;
            if (insIsCloned(idMap, blockId, &cloneId))
                insSetOwner(cloneId, destinationTable);
        }
    }
    delete it;
    (void)to->close();
    (void)from->close();
}

// Step 10 of the space form: cloned blocks keep the draw order of their entities, and so does a
// layout block that was inserted.
void insCarryDrawOrders(KtDbIdMapping &idMap, KtDbImpDatabase *source, KtDbObjectId sourceBlock,
                        KtDbObjectId destinationBlock)
{
    KtDbBlockTable *table = nullptr;
    if (ktdbOpenObjectAs(source->blockTableId(), table, KtDb::kForRead) == Tavo::eOk) {
        KtArray<KtDbObjectId> records;
        KtDbSymbolTableIterator *it = nullptr;
        if (table->newIterator(it) == Tavo::eOk && it) {
            for (; !it->done(); it->step()) {
                KtDbObjectId id;
                if (it->getRecordId(id) == Tavo::eOk)
                    records.append(id);
            }
        }
        delete it;
        (void)table->close();
        for (int i = 0; i < records.length(); ++i) {
            KtDbBlockTableRecord *record = nullptr;
            if (ktdbOpenObjectAs(records[i], record, KtDb::kForRead) != Tavo::eOk)
                continue;
            const bool layout = record->isLayout();
            (void)record->close();
            KtDbObjectId cloneId;
            if (!layout && insIsCloned(idMap, records[i], &cloneId) && !cloneId.isNull())
                KtDbImpDatabase::updateSortentsTable(idMap, records[i], cloneId);
        }
    }
    KtDbBlockTableRecord *block = nullptr;
    if (ktdbOpenObjectAs(sourceBlock, block, KtDb::kForRead) != Tavo::eOk)
        return;
    const bool layout = block->isLayout();
    (void)block->close();
    if (layout)
        KtDbImpDatabase::updateSortentsTable(idMap, sourceBlock, destinationBlock);
}

// Step 7 of the space form: layer states of the source come under names the destination does
// not use yet.
void insCarryLayerStates(KtDbIdMapping &idMap, KtDbImpDatabase *source,
                         KtDbImpDatabase *destination)
{
    KtDbDictionary *sourceExtension = nullptr;
    if (ktdbOpenObjectAs(insExtensionDictionaryOf(source->layerTableId()), sourceExtension,
                         KtDb::kForRead)
        != Tavo::eOk)
        return;
    KtDbObjectId sourceStatesId;
    KtDbDictionary *sourceStates = nullptr;
    if (sourceExtension->getAt(L"ACAD_LAYERSTATES", sourceStatesId) != Tavo::eOk
        || ktdbOpenObjectAs(sourceStatesId, sourceStates, KtDb::kForRead) != Tavo::eOk) {
        (void)sourceExtension->close();
        return;
    }
    const KtDbObjectId extensionId = insMakeExtensionDictionary(destination->layerTableId());
    KtDbDictionary *extension = nullptr;
    if (ktdbOpenObjectAs(extensionId, extension, KtDb::kForWrite) == Tavo::eOk) {
        (void)idMap.assign(KtDbIdPair(sourceExtension->objectId(), extensionId, true, false, true));
        KtDbObjectId statesId;
        KtDbDictionary *states = nullptr;
        if (extension->getAt(L"ACAD_LAYERSTATES", statesId) != Tavo::eOk || statesId.isErased()) {
            states = new KtDbDictionary;
            if (extension->setAt(L"ACAD_LAYERSTATES", states, statesId) != Tavo::eOk) {
                ktdbDiscardNewObject(states);
                states = nullptr;
            }
        } else if (ktdbOpenObjectAs(statesId, states, KtDb::kForWrite) != Tavo::eOk) {
            states = nullptr;
        }
        if (states) {
            (void)idMap.assign(KtDbIdPair(sourceStates->objectId(), statesId, true, false, true));
            KtDbDictionaryIterator *it = sourceStates->newIterator();
            for (; it && !it->done(); it->next()) {
                if (states->has(it->name()))
                    continue;
                KtDbObject *state = nullptr;
                if (it->getObject(state, KtDb::kForRead) != Tavo::eOk)
                    continue;
                wblockCloneObject(state, idMap, states, nullptr);
                (void)state->close();
            }
            delete it;
            (void)states->close();
        }
        (void)extension->close();
    }
    (void)sourceStates->close();
    (void)sourceExtension->close();
}

// Step 6 of the block form: a dynamic block is kept from being purged and keeps the marks of its
// true name and identity. extension is the block's extension dictionary, open for write.
void insMarkDynamicBlock(KtDbDatabase *destination, KtDbBlockTableRecord *block,
                         KtDbDictionary *extension, const wchar_t *name)
{
    auto *preventer = new KtDbDynamicBlockPurgePreventer;
    (void)preventer->setBlock(block->objectId());
    KtDbObjectId preventerId;
    if (extension->setAt(L"AcDbDynamicBlockRoundTripPurgePreventer", preventer, preventerId)
        == Tavo::eOk)
        (void)preventer->close();
    else
        ktdbDiscardNewObject(preventer);
    (void)destination->newRegApp(L"AcDbDynamicBlockTrueName");
    resbuf *trueName = ktutBuildList(1001, L"AcDbDynamicBlockTrueName", 1000, name, RB_NONE);
    if (trueName) {
        (void)block->setXData(trueName);
        (void)ktutRelRb(trueName);
    }
    (void)destination->newRegApp(L"AcDbDynamicBlockGUID");
    wchar_t *guid = nullptr;
    if (KtDbHeaderVar::newGuid(guid) == Tavo::eOk && guid) {
        resbuf *identity = ktutBuildList(1001, L"AcDbDynamicBlockGUID", 1000, guid, RB_NONE);
        if (identity) {
            (void)block->setXData(identity);
            (void)ktutRelRb(identity);
        }
    }
    void *buffer = guid;
    ktutDelBuffer(buffer);
}

// A block that an insert replaces gives up its contents: its entities are erased.
void insEraseContents(KtDbBlockTableRecord *existing)
{
    KtDbBlockTableRecordIterator *it = nullptr;
    if (existing->newIterator(it) == Tavo::eOk && it) {
        for (; !it->done(); it->step()) {
            KtDbObjectId id;
            KtDbObject *entity = nullptr;
            if (it->getEntityId(id) != Tavo::eOk
                || ktdbOpenKtDbObjectEx(entity, id, KtDb::kForWrite, false, true) != Tavo::eOk
                || !entity)
                continue;
            (void)entity->erase(true);
            (void)entity->close();
        }
    }
    delete it;
}

// A record replaced through a hand-over also gives its BLOCK and ENDBLK to the record that takes
// its place, so that nothing is left owned by an id whose record no longer lists it.
void insRetireContents(KtDbBlockTableRecord *existing, KtDbImpBlockTableRecord *existingImp,
                       KtDbImpBlockTableRecord *successorImp)
{
    insEraseContents(existing);
    (void)successorImp->changeBlockBeginId(existingImp->blockBeginId());
    (void)successorImp->changeBlockEndId(existingImp->blockEndId());
}

// A record that a transaction of the host holds cannot hand its id over: the transaction keeps
// pointing at it. It is replaced in place instead, keeping what a hand-over keeps (its id,
// references, extended data and extension dictionary) and taking everything else from the new
// record, as the record that took its place would have it: name, origin and insert units,
// description, preview icon, explodability, scaling, layout, the attribute-definition and
// external-reference marks, the path, attached drawing and nested references. Its contents go.
void insReplaceInPlace(KtDbBlockTableRecord *existing, KtDbBlockTableRecord *replacement)
{
    auto *existingImp =
            static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(existing));
    auto *replacementImp =
            static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(replacement));
    // One copy of the whole record first: the changes below that keep no undo of their own are
    // taken back with it.
    existing->assertWriteEnabled(true, true);
    insEraseContents(existing);
    const wchar_t *name = nullptr;
    const wchar_t *present = nullptr;
    if (replacement->getName(name) == Tavo::eOk && existing->getName(present) == Tavo::eOk && name
        && present && std::wcscmp(name, present) != 0)
        (void)existing->setName(name);
    (void)existingImp->setOrigin(replacementImp->origin());
    (void)existingImp->setBlockInsertUnits(replacementImp->blockInsertUnits());
    (void)existingImp->setComments(replacementImp->comments().kwszPtr());
    (void)existingImp->setPreviewIcon(replacementImp->previewIcon());
    (void)existingImp->setExplodable(replacementImp->explodable());
    (void)existingImp->setBlockScaling(replacementImp->blockScaling());
    (void)existingImp->setLayoutId(replacementImp->layoutId());
    const KtString &path = replacementImp->pathName();
    (void)existingImp->setPathName(path.isEmpty() ? nullptr : path.kwszPtr());
    for (const std::uint16_t bit :
         {std::uint16_t(KtDbImpBlockTableRecord::kHasAttributeDefinitions),
          std::uint16_t(KtDbImpBlockTableRecord::kFromXref),
          std::uint16_t(KtDbImpBlockTableRecord::kFromOverlay),
          std::uint16_t(KtDbImpBlockTableRecord::kDependent)})
        (void)existingImp->setRecordFlag(bit, replacementImp->hasRecordFlag(bit));
    (void)existingImp->setXrefDatabase(replacementImp->xrefDatabase());
    (void)existingImp->setIsUnloaded(
            (replacementImp->blockFlags() & KtDbImpBlockTableRecord::kUnloaded) != 0);
    for (const std::uint16_t bit : {std::uint16_t(KtDbImpBlockTableRecord::kXrefStateStale),
                                    std::uint16_t(KtDbImpBlockTableRecord::kXrefFileNotFound)})
        existingImp->setBlockFlag(bit, (replacementImp->blockFlags() & bit) != 0);
    existingImp->nestedXrefIds() = replacementImp->nestedXrefIds();
}

// Runs work inside a transaction of db's manager (when it has one) between the begin and end
// events of an insert; an exception aborts both: a filer's is answered as a status, any other
// goes on to the caller.
template <class Work> Tavo::ErrorStatus insRunInsert(KtDbDatabase *db, Work work)
{
    KtDbTransactionManager *manager = db->transactionManager();
    if (manager)
        (void)manager->startTransaction();
    auto abort = [db, manager] {
        if (KtDbEventImp *events = ktdbEventImp())
            events->fire_abortInsert(db);
        if (manager)
            (void)manager->abortTransaction();
    };
    Tavo::ErrorStatus es = Tavo::eOk;
    try {
        es = work();
    } catch (const PvException &error) {
        abort();
        return pvDbCaughtStatus(error, Tavo::eFilerError);
    } catch (...) {
        abort();
        throw;
    }
    if (manager)
        (void)manager->endTransaction();
    if (KtDbEventImp *events = ktdbEventImp())
        events->fire_endInsert(db);
    return es;
}

// What a public form answers for its block form: a refusal that made nothing is passed on, the
// state of the new block's extension dictionary is not.
Tavo::ErrorStatus insPublicResult(Tavo::ErrorStatus blockForm, KtDbObjectId block)
{
    return block.isNull() ? blockForm : Tavo::eOk;
}

// wblockCloneObject answering the status of the object's clone (eOk without owner).
Tavo::ErrorStatus insCloneObject(KtDbObject *object, KtDbIdMapping &idMap, KtDbObject *owner,
                                 KtDbBlob *blob)
{
    if (!object)
        return Tavo::eOk;
    Tavo::ErrorStatus es = Tavo::eOk;
    if (owner) {
        KtDbObject *clone = nullptr;
        es = object->wblockClone(owner, clone, idMap);
        if (es == Tavo::eOk && clone && clone != object)
            (void)clone->close();
    }
    const KtDbObjectId ownerId = owner ? owner->objectId() : KtDbObjectId();
    KtDbIdPair pair(object->objectId(), KtDbObjectId(), false);
    const bool mapped = idMap.compute(pair);
    if (mapped && pair.isCloned()) {
        insSetOwner(pair.value(), ownerId);
        if (ownerId.isNull()) {
            pair.setIsOwnerXlated(true);
            (void)idMap.change(pair);
        }
    }
    if (blob)
        (void)blob->wrObjectId(mapped ? pair.value() : KtDbObjectId());
    return es;
}

Tavo::ErrorStatus insCloneObject(KtDbObject *object, KtDbIdMapping &idMap, KtDbObjectId ownerId,
                                 KtDbBlob *blob)
{
    if (!object)
        return Tavo::eOk;
    KtDbObject *owner = nullptr;
    if (ownerId.isNull() || ktdbOpenKtDbObject(owner, ownerId, KtDb::kForWrite) != Tavo::eOk)
        owner = nullptr;
    const Tavo::ErrorStatus es = insCloneObject(object, idMap, owner, blob);
    if (owner)
        (void)owner->close();
    return es;
}

} // namespace

// ---- Single objects --------------------------------------------------------------------------

void wblockCloneObject(KtDbObject *object, KtDbIdMapping &idMap, KtDbObject *owner, KtDbBlob *blob)
{
    (void)insCloneObject(object, idMap, owner, blob);
}

void wblockCloneObject(KtDbObject *object, KtDbIdMapping &idMap, KtDbObjectId ownerId,
                       KtDbBlob *blob)
{
    (void)insCloneObject(object, idMap, ownerId, blob);
}

Tavo::ErrorStatus copyToSpace(KtDbBlockTable *owner, const KtGeMatrix3d &, KtDbIdMapping &idMap,
                              KtDbBlockTableRecord *block)
{
    if (!owner || !block)
        return Tavo::eNullObjectPointer;
    KtDbBlockTableRecordIterator *it = nullptr;
    Tavo::ErrorStatus es = block->newIterator(it);
    if (es != Tavo::eOk || !it)
        return es != Tavo::eOk ? es : Tavo::eNullIterator;
    for (; !it->done(); it->step()) {
        KtDbEntity *entity = nullptr;
        es = it->getEntity(entity, KtDb::kForRead);
        if (es != Tavo::eOk)
            break;
        KtDbObject *clone = nullptr;
        es = entity->deepClone(owner, clone, idMap);
        if (clone && clone != entity)
            (void)clone->close();
        (void)entity->close();
        if (es != Tavo::eOk)
            break;
    }
    delete it;
    return es;
}

// ---- The space form and the block form --------------------------------------------------------

void insert(KtDbObjectId destinationBlock, KtDbObjectId sourceBlock, bool, KtGeMatrix3d xform,
            bool carryBlockData)
{
    KtDbImpDatabase *source = KtDbImpDatabase::of(sourceBlock.database());
    KtDbImpDatabase *destination = KtDbImpDatabase::of(destinationBlock.database());
    if (!source || !destination)
        return;
    KtDbIdMapping idMap;
    if (KtDbImpIdMapping *imp = KtDbSystemInternals::getImpIdMapping(&idMap)) {
        imp->setOrigDb(source->owner());
        imp->setDeepCloneContext(kInsDeepCloneContext);
        imp->setDuplicateRecordCloning(kInsKeepExistingRecord);
    }
    (void)idMap.setDestDb(destination->owner());
    KtDbEventImp *events = ktdbEventImp();
    if (events)
        events->fire_beginDeepClone(destination->owner(), idMap);
    try {
        wblockCloneTables(idMap);
        wblockCloneTableRecords(idMap);
        (void)idMap.assign(KtDbIdPair(sourceBlock, destinationBlock, true, false, true));
        if (carryBlockData)
            insCarryExtensionDictionary(idMap, sourceBlock, destinationBlock);

        // An entity whose copy fails fails the insert the way a thrown failure does: the
        // clones go with the aborted transaction.
        Tavo::ErrorStatus copied = Tavo::eOk;
        KtDbBlockTableRecord *from = nullptr;
        if (ktdbOpenObjectAs(sourceBlock, from, KtDb::kForRead) == Tavo::eOk) {
            KtDbBlockTableRecordIterator *it = nullptr;
            if (from->newIterator(it) == Tavo::eOk && it) {
                for (; !it->done() && copied == Tavo::eOk; it->step()) {
                    KtDbEntity *entity = nullptr;
                    if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                        continue;
                    copied = insCloneObject(entity, idMap, destinationBlock, nullptr);
                    (void)entity->close();
                }
            }
            delete it;
            (void)from->close();
        }
        if (copied != Tavo::eOk)
            throw PvErrorStatus(copied);

        insCloneBlocks(idMap, source, destination);
        insCarryLayerStates(idMap, source, destination);

        if (events) {
            events->fire_otherInsert(destination->owner(), idMap, source->owner());
            Tavo::ErrorStatus listenerStatus = Tavo::eOk;
            events->fire_beginDeepCloneXlation(idMap, &listenerStatus);
        }
        xlateObjects(idMap);

        if (!xform.isEqualTo(KtGeMatrix3d::kIdentity)) {
            KtDbBlockTableRecord *block = nullptr;
            if (ktdbOpenObjectAs(destinationBlock, block, KtDb::kForWrite) == Tavo::eOk) {
                (void)ktdbApplyTransformToClonedEntities(xform, block, idMap);
                (void)block->close();
            }
        }
        if (carryBlockData)
            insCarryDrawOrders(idMap, source, sourceBlock, destinationBlock);
        if (events)
            events->fire_endDeepClone(idMap);
    } catch (...) {
        if (events)
            events->fire_abortDeepClone(idMap);
        throw;
    }
}

Tavo::ErrorStatus insert(KtDbObjectId &newBlockId, KtDbDatabase *destination, const wchar_t *name,
                         KtDbObjectId sourceBlock, bool)
{
    newBlockId = KtDbObjectId();
    KtDbDatabase *sourceDb = sourceBlock.database();
    if (!destination || !sourceDb || !name || !*name)
        return Tavo::eInvalidInput;
    KtDbBlockTable *sourceTable = nullptr;
    Tavo::ErrorStatus es = sourceDb->getBlockTable(sourceTable, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbBlockTableRecord *from = nullptr;
    es = ktdbOpenObjectAs(sourceBlock, from, KtDb::kForRead);
    if (es != Tavo::eOk) {
        (void)sourceTable->close();
        return es;
    }
    const wchar_t *ownName = nullptr;
    (void)from->getName(ownName);
    if (sourceTable->has(name) && ktdbGetSymbolSvc()->compareSymbolName(name, ownName) != 0) {
        (void)from->close();
        (void)sourceTable->close();
        return Tavo::eSelfReference;
    }

    auto *record = new KtDbBlockTableRecord;
    (void)record->setName(name);
    KtDbObjectId sourceModelSpace;
    (void)sourceTable->getAt(ktdbGetSymbolSvc()->blockModelSpaceName(), sourceModelSpace);
    (void)sourceTable->close();
    const bool fromModelSpace = sourceBlock == sourceModelSpace;
    if (!fromModelSpace)
        (void)record->setOrigin(from->origin());
    (void)record->setBlockInsertUnits(from->blockInsertUnits());

    KtDbBlockTable *table = nullptr;
    es = destination->getBlockTable(table, KtDb::kForWrite);
    if (es != Tavo::eOk) {
        delete record;
        (void)from->close();
        return es;
    }
    es = table->add(newBlockId, record);
    if (es == Tavo::eDuplicateRecordName) {
        // The block of that name takes the new contents under its own id and references.
        (void)table->getAt(name, newBlockId);
        KtDbBlockTableRecord *existing = nullptr;
        es = ktdbOpenObjectAs(newBlockId, existing, KtDb::kForWrite);
        if (es == Tavo::eOk) {
            KtDbImpBlockTableRecord *existingImp = static_cast<KtDbImpBlockTableRecord *>(
                    KtDbSystemInternals::getImpObject(existing));
            KtDbImpBlockTableRecord *recordImp = static_cast<KtDbImpBlockTableRecord *>(
                    KtDbSystemInternals::getImpObject(record));
            if (existing->isTransactionResident()) {
                insReplaceInPlace(existing, record);
                ktdbDiscardNewObject(record);
                record = existing;
            } else {
                (void)recordImp->appendBlockReferences(existingImp);
                es = existing->handOverTo(record, true, true);
                if (es == Tavo::eObjectToBeDeleted) {
                    insRetireContents(existing, existingImp, recordImp);
                    delete existing;
                    es = Tavo::eOk;
                } else {
                    recordImp->clearBlockReferences();
                    (void)existing->close();
                }
            }
        }
    }
    (void)table->close();
    if (es != Tavo::eOk) {
        ktdbDiscardNewObject(record);
        (void)from->close();
        newBlockId = KtDbObjectId();
        return es;
    }

    KtGeMatrix3d xform;
    const KtGePoint3d base = sourceDb->insbase();
    if (fromModelSpace && !base.isEqualTo(KtGePoint3d::kOrigin))
        xform.setToTranslation(KtGePoint3d::kOrigin - base);
    (void)record->close();
    (void)from->close();

    insert(newBlockId, sourceBlock, false, xform, true);

    KtDbBlockTableRecord *block = nullptr;
    es = ktdbOpenObjectAs(newBlockId, block, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    KtDbDictionary *extension = nullptr;
    es = ktdbOpenObjectAs(block->extensionDictionary(), extension, KtDb::kForWrite);
    if (es != Tavo::eOk) {
        (void)block->close();
        return es;
    }
    if (extension->has(L"ACAD_ENHANCEDBLOCK"))
        insMarkDynamicBlock(destination, block, extension, name);
    (void)extension->close();
    (void)block->close();
    return es;
}

// ---- The public forms -----------------------------------------------------------------------

Tavo::ErrorStatus KtDbImpDatabase::insert(KtDbObjectId &blockId, const wchar_t *blockName,
                                          KtDbDatabase *source, bool preserveSourceDatabase)
{
    blockId = KtDbObjectId();
    if (!source)
        return Tavo::eNoDatabase;
    const Tavo::ErrorStatus es = insRunInsert(m_pOwner, [&]() {
        if (KtDbEventImp *events = ktdbEventImp())
            events->fire_beginInsert(m_pOwner, blockName, source);
        const KtDbObjectId modelSpace = ktdbGetSymbolSvc()->blockModelSpaceId(source);
        const Tavo::ErrorStatus made =
                ::insert(blockId, m_pOwner, blockName, modelSpace, preserveSourceDatabase);
        return insPublicResult(made, blockId);
    });
    // An aborted insert leaves no block behind.
    if (es != Tavo::eOk)
        blockId = KtDbObjectId();
    return es;
}

Tavo::ErrorStatus KtDbImpDatabase::insert(const KtGeMatrix3d &transform, KtDbDatabase *source, bool)
{
    if (!source)
        return Tavo::eNoDatabase;
    return insRunInsert(m_pOwner, [&]() {
        if (KtDbEventImp *events = ktdbEventImp())
            events->fire_beginInsert(m_pOwner, transform, source);
        const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
        KtDbObjectId target = symbols->blockModelSpaceId(m_pOwner);
        if (!m_pOwner->tilemode()) {
            // Paper space takes the contents while its own viewport is the active one.
            const KtDbObjectId paperSpace = symbols->blockPaperSpaceId(m_pOwner);
            KtDbBlockTableRecord *block = nullptr;
            KtDbObjectId layoutId;
            if (ktdbOpenObjectAs(paperSpace, block, KtDb::kForRead) == Tavo::eOk) {
                layoutId = block->getLayoutId();
                (void)block->close();
            }
            KtDbLayout *layout = nullptr;
            KtDbObjectId activeId;
            if (ktdbOpenObjectAs(layoutId, layout, KtDb::kForRead) == Tavo::eOk) {
                activeId = static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout))
                                   ->activeViewportId();
                (void)layout->close();
            }
            KtDbViewport *viewport = nullptr;
            if (ktdbOpenObjectAs(activeId, viewport, KtDb::kForRead) == Tavo::eOk) {
                if (viewport->number() == kInsPaperSpaceViewportNumber)
                    target = paperSpace;
                (void)viewport->close();
            }
        }
        const KtDbObjectId sourceModelSpace = symbols->blockModelSpaceId(source);
        ::insert(target, sourceModelSpace, false, transform, false);
        return Tavo::eOk;
    });
}

Tavo::ErrorStatus KtDbImpDatabase::insert(KtDbObjectId &blockId, const wchar_t *sourceBlockName,
                                          const wchar_t *destinationBlockName, KtDbDatabase *source,
                                          bool preserveSourceDatabase)
{
    blockId = KtDbObjectId();
    if (!source)
        return Tavo::eNoDatabase;
    KtDbBlockTable *table = nullptr;
    if (source->getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return Tavo::eInvalidBlockName;
    KtDbObjectId sourceBlock;
    const bool found = sourceBlockName && table->getAt(sourceBlockName, sourceBlock) == Tavo::eOk;
    (void)table->close();
    if (!found)
        return Tavo::eInvalidBlockName;
    const Tavo::ErrorStatus es = insRunInsert(m_pOwner, [&]() {
        if (KtDbEventImp *events = ktdbEventImp())
            events->fire_beginInsert(m_pOwner, destinationBlockName, source);
        const Tavo::ErrorStatus made = ::insert(blockId, m_pOwner, destinationBlockName,
                                                sourceBlock, preserveSourceDatabase);
        return insPublicResult(made, blockId);
    });
    // An aborted insert leaves no block behind.
    if (es != Tavo::eOk)
        blockId = KtDbObjectId();
    return es;
}

Tavo::ErrorStatus KtDbDatabase::insert(KtDbObjectId &blockId, const wchar_t *blockName,
                                       KtDbDatabase *source, bool preserveSourceDatabase)
{
    return KtDbImpDatabase::of(this)->insert(blockId, blockName, source, preserveSourceDatabase);
}

Tavo::ErrorStatus KtDbDatabase::insert(const KtGeMatrix3d &transform, KtDbDatabase *source,
                                       bool preserveSourceDatabase)
{
    return KtDbImpDatabase::of(this)->insert(transform, source, preserveSourceDatabase);
}

Tavo::ErrorStatus KtDbDatabase::insert(KtDbObjectId &blockId, const wchar_t *sourceBlockName,
                                       const wchar_t *destinationBlockName, KtDbDatabase *source,
                                       bool preserveSourceDatabase)
{
    return KtDbImpDatabase::of(this)->insert(blockId, sourceBlockName, destinationBlockName, source,
                                             preserveSourceDatabase);
}
