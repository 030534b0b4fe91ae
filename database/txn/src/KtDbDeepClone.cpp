// Deep clone and wblock clone of objects: begin, clone, end and abort steps over one id mapping.

#include "KtDbDeepClone.h"

#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbEntity.h"
#include "KtDbEntityImp.h"
#include "KtDbFunctions.h"
#include "KtDbIdFiler.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDeepCloneFiler.h"
#include "KtDbImpIdMapping.h"
#include "KtDbImpObject.h"
#include "KtDbObjectNotifier.h"
#include "KtDbReactorCollection.h"
#include "KtDbScaleMerge.h"
#include "KtDbStub.h"
#include "KtDbSymbolTable.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtRxEvent.h"
#include "KtString.h"
#include "PvDbCaughtStatus.h"
#include "PvException.h"

#include <cwchar>
#include <memory>
#include <set>

namespace {

// Deep-clone contexts and duplicate-record rules this machinery tests.
constexpr KtDb::DeepCloneType kCloneXrefMerge = KtDb::kDcSymTableMerge;
constexpr KtDb::DeepCloneType kCloneWblockDatabase = KtDb::kDcWblock;
constexpr KtDb::DeepCloneType kCloneDeep = KtDb::kDcObjects;
constexpr KtDb::DeepCloneType kCloneWblockObjects = KtDb::kDcWblkObjects;
constexpr KtDb::DuplicateRecordCloning kRuleNone = KtDb::kDrcNotApplicable;
constexpr KtDb::DuplicateRecordCloning kRuleKeep = KtDb::kDrcIgnore;
constexpr KtDb::DuplicateRecordCloning kRuleReplace = KtDb::kDrcReplace;
constexpr KtDb::DuplicateRecordCloning kRuleMangle = KtDb::kDrcMangleName;

// The translation filers of the end steps.
constexpr int kXlateInitialSize = 4096;
constexpr int kXlateGrowStep = 2048;

Tavo::ErrorStatus dcOpen(KtDbObject *&object, KtDbObjectId id, KtDb::OpenMode mode,
                         bool openErased = false)
{
    object = nullptr;
    return ktdbOpenKtDbObject(object, id, mode, openErased);
}

void dcClose(KtDbObject *object)
{
    if (object)
        (void)object->close();
}

bool dcIsEntity(const KtDbObject *object)
{
    return object && KtDbSystemInternals::getImpObject(object)->isAnEntity();
}

// A clone owner must be a block table record, a dictionary or a symbol table.
bool dcClassifyOwner(KtDbObject *owner, KtDbBlockTableRecord *&block, KtDbDictionary *&dictionary)
{
    block = KtDbBlockTableRecord::cast(owner);
    dictionary = block ? nullptr : KtDbDictionary::cast(owner);
    return block || dictionary || KtDbSymbolTable::cast(owner);
}

void dcAssign(KtDbIdMapping &idMap, KtDbObjectId key, KtDbObjectId value)
{
    if (!key.isNull())
        (void)idMap.assign(KtDbIdPair(key, value, false, false, false));
}

// The pairs a wblock clone maps ahead for each source database it meets.
void dcPremap(KtDbIdMapping &idMap, KtDbDatabase *source, KtDbDatabase *destination,
              const KtDbObject *object, const KtDbObject *owner)
{
    KtDbImpDatabase *from = KtDbImpDatabase::of(source);
    KtDbImpDatabase *to = KtDbImpDatabase::of(destination);
    if (!from || !to)
        return;
    const KtDbHeaderVar &fromHeader = from->headerVar();
    const KtDbHeaderVar &toHeader = to->headerVar();
    dcAssign(idMap, fromHeader.modelSpace(), toHeader.modelSpace());
    const KtDbObjectId fromPaper = fromHeader.paperSpace();
    if (!fromPaper.isNull()) {
        const KtDbObjectId toPaper = toHeader.paperSpace();
        dcAssign(idMap, fromPaper,
                 toPaper.isNull() ? KtDbObjectId(toHeader.modelSpace()) : toPaper);
    }
    using Getter = KtDbObjectId (KtDbImpDatabase::*)() const;
    static const Getter kGetters[] = {
            &KtDbImpDatabase::blockTableId,
            &KtDbImpDatabase::layerTableId,
            &KtDbImpDatabase::textStyleTableId,
            &KtDbImpDatabase::linetypeTableId,
            &KtDbImpDatabase::viewTableId,
            &KtDbImpDatabase::UCSTableId,
            &KtDbImpDatabase::viewportTableId,
            &KtDbImpDatabase::regAppTableId,
            &KtDbImpDatabase::dimStyleTableId,
            &KtDbImpDatabase::VXTableId,
            &KtDbImpDatabase::groupDictionaryId,
            &KtDbImpDatabase::mLStyleDictionaryId,
            &KtDbImpDatabase::namedObjectsDictionaryId,
            &KtDbImpDatabase::plotStyleNameDictionaryId,
            &KtDbImpDatabase::materialDictionaryId,
            &KtDbImpDatabase::colorDictionaryId,
            &KtDbImpDatabase::continuousLinetype,
            &KtDbImpDatabase::byLayerLinetype,
            &KtDbImpDatabase::byBlockLinetype,
    };
    // A source without VX table maps none: its null id is passed over.
    for (Getter getter : kGetters)
        dcAssign(idMap, (from->*getter)(), (to->*getter)());
    if (const KtRxClass *table = ktrxFindClass(L"AcDbTable")) {
        if (object && object->isA() && object->isA()->isDerivedFrom(table))
            dcAssign(idMap, from->tableStyleDictionaryId(), to->tableStyleDictionaryId());
    }
    if (KtDbBlockTableRecord::cast(owner))
        dcAssign(idMap, source->layerZero(), destination->layerZero());
}

void dcFireBegin(KtDbDatabase *destination, KtDbIdMapping &idMap)
{
    if (KtDbEventImp *event = ktdbEventImp())
        event->fire_beginDeepClone(destination, idMap);
}

void dcFireBeginXlation(KtDbIdMapping &idMap, Tavo::ErrorStatus *status)
{
    if (KtDbEventImp *event = ktdbEventImp())
        event->fire_beginDeepCloneXlation(idMap, status);
}

void dcFireEnd(KtDbIdMapping &idMap)
{
    if (KtDbEventImp *event = ktdbEventImp())
        event->fire_endDeepClone(idMap);
}

bool dcMergesDictionaries(const KtDbIdMapping &idMap)
{
    const int context = idMap.deepCloneContext();
    return context == kCloneWblockObjects
           || (context == kCloneWblockDatabase && idMap.duplicateRecordCloning() != kRuleNone);
}

// The entry of a cloned named-object dictionary entry in the destination's named-object
// dictionary: set under its name (replacing under rule 2), or under a "$N$" form of it under
// rule 4. The pair's owner-translated flag tells whether it was set. The status of an open
// that failed; a failed final set is not reported.
Tavo::ErrorStatus dcMergeNamedEntry(KtDbIdPair &pair, KtDbObject *clone, KtDbDatabase *destination,
                                    int rule)
{
    KtDbDatabase *sourceDb = pair.key().database();
    const KtDbObjectId sourceNod =
            sourceDb ? KtDbImpDatabase::of(sourceDb)->namedObjectsDictionaryId() : KtDbObjectId();
    KtDbObject *key = nullptr;
    Tavo::ErrorStatus es = dcOpen(key, pair.key(), KtDb::kForRead, true);
    if (es != Tavo::eOk)
        return es;
    const KtDbObjectId keyOwner = key->ownerId();
    dcClose(key);
    const KtDbObjectId destNod = KtDbImpDatabase::of(destination)->namedObjectsDictionaryId();
    if (sourceNod.isNull() || keyOwner != sourceNod || destNod.isNull())
        return Tavo::eOk;

    KtDbObject *object = nullptr;
    es = dcOpen(object, sourceNod, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtString name;
    const KtDbDictionary *source = KtDbDictionary::cast(object);
    es = source ? source->nameAt(pair.key(), name) : Tavo::eNotThatKindOfClass;
    dcClose(object);
    if (es != Tavo::eOk)
        return es;
    es = dcOpen(object, destNod, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    KtDbDictionary *target = KtDbDictionary::cast(object);
    if (!target) {
        dcClose(object);
        return Tavo::eNotThatKindOfClass;
    }
    KtDbObjectId entryId;
    if (rule == kRuleReplace || !target->has(name.kwszPtr())) {
        if (target->setAt(name.kwszPtr(), clone, entryId) == Tavo::eOk)
            pair.setIsOwnerXlated(true);
    } else if (rule == kRuleMangle) {
        KtString mangled;
        for (int counter = 0;; ++counter) {
            mangled.format(L"%c%d%c%ls", L'$', counter, L'$', name.kwszPtr());
            if (!target->has(mangled.kwszPtr()))
                break;
        }
        if (!pair.isOwnerXlated() && target->setAt(mangled.kwszPtr(), clone, entryId) == Tavo::eOk)
            pair.setIsOwnerXlated(true);
    }
    dcClose(object);
    return Tavo::eOk;
}

// Step f of the translation: the source's reactors hear that it was copied.
Tavo::ErrorStatus dcNotifyCopied(KtDbImpDatabase &self, const KtDbIdPair &pair, KtDbObject *clone)
{
    const KtDbStub *stub = static_cast<KtDbStub *>(pair.key());
    if (!stub || !stub->isSet(KtDbStub::kHasReactors))
        return Tavo::eOk;
    KtDbObject *source = clone;
    if (pair.key() != pair.value()) {
        const Tavo::ErrorStatus es = dcOpen(source, pair.key(), KtDb::kForRead, true);
        if (es != Tavo::eOk)
            return es;
    }
    KtDbSystemInternals::getImpObject(source)->notifyReactors(KtDbObjectNotifier::kCopied, clone);
    if (source->isErased())
        self.fire_objectErased(source, true);
    if (source != clone)
        dcClose(source);
    return Tavo::eOk;
}

// Step h: a pair of the xref merge whose key now leads to its value is announced as taken out
// of the destination.
Tavo::ErrorStatus dcNotifyRedirected(const KtDbIdMapping &idMap, const KtDbIdPair &pair,
                                     KtDbDatabase *destination)
{
    if (idMap.deepCloneContext() != kCloneXrefMerge)
        return Tavo::eOk;
    KtDbStub *stub = static_cast<KtDbStub *>(pair.key());
    if (!stub || !stub->isSet(KtDbStub::kRedirected)
        || stub->pointer() != static_cast<KtDbStub *>(pair.value()))
        return Tavo::eOk;
    KtDbObject *value = nullptr;
    const Tavo::ErrorStatus es =
            ktdbForceOpenObjectOnLockedLayer(value, pair.value(), KtDb::kForRead, false);
    if (es != Tavo::eOk)
        return es;
    if (KtDbImpDatabase *imp = KtDbImpDatabase::of(destination))
        imp->fire_objectUnAppended(value);
    dcClose(value);
    return Tavo::eOk;
}

// One cloned pair translated: steps a to g of the end steps. dictionaryMerge runs the
// named-object dictionary merge first; storeMerge keeps the flag it sets in the mapping.
Tavo::ErrorStatus dcTranslatePair(KtDbImpDatabase &self, KtDbIdMapping &idMap, KtDbIdPair &pair,
                                  KtDbDatabase *destination, bool flag, bool dictionaryMerge,
                                  bool undoOff)
{
    KtDbXlateFilerImp filer(kXlateInitialSize, kXlateGrowStep);
    filer.setIdMapping(&idMap);
    KtDbObject *clone = nullptr;
    Tavo::ErrorStatus es =
            ktdbForceOpenObjectOnLockedLayer(clone, pair.value(), KtDb::kForWrite, false);
    if (es != Tavo::eOk)
        return es;
    if (dictionaryMerge && !dcIsEntity(clone) && pair.key() != pair.value()) {
        es = dcMergeNamedEntry(pair, clone, destination, idMap.duplicateRecordCloning());
        if (es != Tavo::eOk) {
            dcClose(clone);
            return es;
        }
    }
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(clone);
    if (dcIsEntity(clone))
        static_cast<KtDbEntityImp *>(imp)->recordGraphicsModified(true);
    if (undoOff)
        clone->disableUndoRecording(true);
    es = imp->xlateObjReferenceShip(idMap, &filer, pair.isPrimary(), flag, pair.isOwnerXlated());
    if (undoOff)
        clone->disableUndoRecording(false);
    if (es != Tavo::eOk) {
        dcClose(clone);
        return es;
    }
    clone->disableUndoRecording(false);
    imp->setKtDbObjectIdsInFlux(false);
    es = dcNotifyCopied(self, pair, clone);
    dcClose(clone);
    return es;
}

// The checks both forms of deepCloneObjects make, in this order: the owner has an id and belongs
// to the target database, an owner handed over open (openOwner, whose own database counts then)
// is open for write, and the mapping, unless it has no origin yet, comes from the target
// database and has an implementation.
Tavo::ErrorStatus dcCheckCloneRequest(const KtDbDatabase *target, KtDbObjectId ownerId,
                                      const KtDbObject *openOwner, KtDbIdMapping &idMap)
{
    if (ownerId.isNull())
        return Tavo::eOwnerNotSet;
    if ((openOwner ? openOwner->database() : ownerId.database()) != target)
        return Tavo::eWrongDatabase;
    if (openOwner && !openOwner->isWriteEnabled())
        return Tavo::eNotOpenForWrite;
    KtDbDatabase *origin = nullptr;
    (void)idMap.origDb(origin);
    if (origin && origin != target)
        return Tavo::eWrongDatabase;
    if (!KtDbSystemInternals::getImpIdMapping(&idMap))
        return Tavo::eInvalidInput;
    return Tavo::eOk;
}

} // namespace

// ---- the facade ----

Tavo::ErrorStatus KtDbDatabase::deepCloneObjects(const KtArray<KtDbObjectId> &ids,
                                                 KtDbObjectId owner, KtDbIdMapping &idMap,
                                                 bool deferTranslation)
{
    return m_pImpl->deepCloneObjects(ids, owner, idMap, deferTranslation);
}

Tavo::ErrorStatus KtDbDatabase::wblockCloneObjects(const KtArray<KtDbObjectId> &ids,
                                                   KtDbObjectId owner, KtDbIdMapping &idMap,
                                                   KtDb::DuplicateRecordCloning duplicateRule,
                                                   bool deferTranslation)
{
    return m_pImpl->wblockCloneObjects(ids, owner, idMap, duplicateRule, deferTranslation);
}

void KtDbDatabase::abortDeepClone(KtDbIdMapping &idMap)
{
    m_pImpl->abortDeepClone(idMap);
}

// ---- the steps ----

Tavo::ErrorStatus KtDbImpDatabase::deepCloneObjects(const KtArray<KtDbObjectId> &ids,
                                                    KtDbObjectId ownerId, KtDbIdMapping &idMap,
                                                    bool deferTranslation)
{
    Tavo::ErrorStatus es = dcCheckCloneRequest(m_pOwner, ownerId, nullptr, idMap);
    if (es != Tavo::eOk)
        return es;

    KtDbObject *owner = nullptr;
    es = dcOpen(owner, ownerId, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    es = cloneIntoOpenOwner(ids, owner, idMap);
    dcClose(owner);
    if (es != Tavo::eOk)
        return es;
    return deferTranslation ? Tavo::eOk : endDeepClone(idMap, true);
}

Tavo::ErrorStatus KtDbImpDatabase::deepCloneObjects(const KtArray<KtDbObjectId> &ids,
                                                    KtDbObject *owner, KtDbIdMapping &idMap,
                                                    bool deferTranslation)
{
    if (!owner)
        return Tavo::eNullObjectPointer;
    Tavo::ErrorStatus es = dcCheckCloneRequest(m_pOwner, owner->objectId(), owner, idMap);
    if (es != Tavo::eOk)
        return es;
    es = cloneIntoOpenOwner(ids, owner, idMap);
    if (es != Tavo::eOk)
        return es;
    return deferTranslation ? Tavo::eOk : endDeepClone(idMap, true);
}

// Classifies the owner, begins the operation unless the mapping is cloning already and clones
// the objects; a failure after the begin erases the clones made so far.
Tavo::ErrorStatus KtDbImpDatabase::cloneIntoOpenOwner(const KtArray<KtDbObjectId> &ids,
                                                      KtDbObject *owner, KtDbIdMapping &idMap)
{
    KtDbImpIdMapping *mapping = KtDbSystemInternals::getImpIdMapping(&idMap);
    KtDbBlockTableRecord *block = nullptr;
    KtDbDictionary *dictionary = nullptr;
    if (!dcClassifyOwner(owner, block, dictionary))
        return Tavo::eInvalidOwnerObject;
    Tavo::ErrorStatus es = Tavo::eOk;
    if (!mapping->isCloning()) {
        KtDbDatabase *origin = nullptr;
        (void)idMap.origDb(origin);
        mapping->setDuplicateRecordCloning(kRuleNone);
        mapping->setDeepCloneContext(kCloneDeep);
        es = beginDeepClone(idMap, origin, owner->database());
        if (es != Tavo::eOk) {
            abortDeepClone(idMap);
            return es;
        }
    }
    es = doDeepCloneObjects(m_pOwner, ids, owner, idMap, true, block, dictionary);
    if (es != Tavo::eOk)
        abortDeepClone(idMap);
    return es;
}

Tavo::ErrorStatus KtDbImpDatabase::wblockCloneObjects(const KtArray<KtDbObjectId> &ids,
                                                      KtDbObjectId ownerId, KtDbIdMapping &idMap,
                                                      KtDb::DuplicateRecordCloning duplicateRule,
                                                      bool deferTranslation)
{
    if (ownerId.isNull())
        return Tavo::eOwnerNotSet;
    KtDbDatabase *origin = nullptr;
    (void)idMap.origDb(origin);
    if (origin && origin != ownerId.database())
        return Tavo::eWrongDatabase;
    KtDbImpIdMapping *mapping = KtDbSystemInternals::getImpIdMapping(&idMap);
    if (!mapping)
        return Tavo::eInvalidInput;

    KtDbObject *owner = nullptr;
    Tavo::ErrorStatus es = dcOpen(owner, ownerId, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    KtDbBlockTableRecord *block = nullptr;
    KtDbDictionary *dictionary = nullptr;
    if (!dcClassifyOwner(owner, block, dictionary)) {
        dcClose(owner);
        return Tavo::eInvalidOwnerObject;
    }
    KtDbDatabase *ownerDb = owner->database();
    if (mapping->isCloning()) {
        if (mapping->duplicateRecordCloning() != duplicateRule && mapping->destDb() != ownerDb) {
            dcClose(owner);
            abortWblockClone(idMap);
            return Tavo::eInvalidInput;
        }
    } else {
        mapping->setDuplicateRecordCloning(duplicateRule);
        mapping->setDeepCloneContext(kCloneWblockObjects);
        es = beginWblockClone(idMap, origin, ownerDb);
        if (es != Tavo::eOk) {
            dcClose(owner);
            abortWblockClone(idMap);
            return es;
        }
    }
    es = doDeepCloneObjects(ownerDb, ids, owner, idMap, false, block, dictionary);
    dcClose(owner);
    if (es != Tavo::eOk) {
        abortWblockClone(idMap);
        return es;
    }
    return deferTranslation ? Tavo::eOk : endWblockClone(idMap, true);
}

Tavo::ErrorStatus KtDbImpDatabase::beginDeepClone(KtDbIdMapping &idMap, KtDbDatabase *origin,
                                                  KtDbDatabase *destination)
{
    KtDbImpIdMapping *mapping = KtDbSystemInternals::getImpIdMapping(&idMap);
    if (!mapping)
        return Tavo::eInvalidInput;
    if (mapping->isCloning())
        return Tavo::eInvalidIdMap;
    mapping->setIsCloning(true);
    if (!destination)
        destination = m_pOwner;
    const Tavo::ErrorStatus es = idMap.setDestDb(destination);
    if (es != Tavo::eOk)
        return es;
    mapping->setOrigDb(origin);
    dcFireBegin(destination, idMap);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpDatabase::beginWblockClone(KtDbIdMapping &idMap, KtDbDatabase *origin,
                                                    KtDbDatabase *destination)
{
    return beginDeepClone(idMap, origin, destination);
}

Tavo::ErrorStatus KtDbImpDatabase::doDeepCloneObjects(KtDbDatabase *db,
                                                      const KtArray<KtDbObjectId> &ids,
                                                      KtDbObject *owner, KtDbIdMapping &idMap,
                                                      bool deep, KtDbBlockTableRecord *ownerBlock,
                                                      KtDbDictionary *ownerDictionary)
{
    try {
        std::set<KtDbDatabase *> met;
        for (int i = 0; i < ids.length(); ++i) {
            KtDbObject *object = nullptr;
            Tavo::ErrorStatus es = dcOpen(object, ids[i], KtDb::kForRead);
            if (es != Tavo::eOk)
                return es;
            KtDbObject *clone = nullptr;
            if (deep) {
                if (object->database() != db) {
                    dcClose(object);
                    return Tavo::eWrongDatabase;
                }
                es = object->deepClone(owner, clone, idMap, true);
            } else {
                KtDbDatabase *source = object->database();
                if (source == db) {
                    dcClose(object);
                    return Tavo::eWrongDatabase;
                }
                if (met.insert(source).second)
                    dcPremap(idMap, source, db, object, owner);
                es = object->wblockClone(owner, clone, idMap, true);
            }
            if (es != Tavo::eOk) {
                if (clone && clone != object)
                    dcClose(clone);
                dcClose(object);
                return es;
            }
            if (clone == object)
                clone = nullptr;
            dcClose(object);
            if (!clone)
                continue;
            if (clone->ownerId().isNull()) {
                if (ownerBlock) {
                    KtDbEntity *entity = KtDbEntity::cast(clone);
                    if (!entity) {
                        dcClose(clone);
                        return Tavo::eIllegalEntityType;
                    }
                    es = ownerBlock->appendKtDbEntity(entity);
                } else if (ownerDictionary) {
                    KtDbObjectId entryId;
                    es = ownerDictionary->setAt(L"*", clone, entryId);
                }
                if (es != Tavo::eOk) {
                    dcClose(clone);
                    return es;
                }
            }
            dcClose(clone);
        }
        return Tavo::eOk;
    } catch (const PvException &error) {
        // A filer or a class that threw while filing a copy: the caller aborts the clone.
        return pvDbCaughtStatus(error, Tavo::eFilerError);
    }
}

Tavo::ErrorStatus KtDbImpDatabase::endDeepClone(KtDbIdMapping &idMap, bool flag)
{
    KtDbDatabase *destination = nullptr;
    Tavo::ErrorStatus es = idMap.destDb(destination);
    if (es != Tavo::eOk) {
        abortDeepClone(idMap);
        return es;
    }
    es = Tavo::eOk;
    dcFireBeginXlation(idMap, &es);
    const bool merge = dcMergesDictionaries(idMap);
    KtDbIdMappingIter iter(idMap);
    for (iter.start(); !iter.done(); iter.next()) {
        KtDbIdPair pair;
        if (!iter.getMap(pair)) {
            abortDeepClone(idMap);
            return Tavo::eOutOfRange;
        }
        if (pair.isCloned()) {
            es = dcTranslatePair(*this, idMap, pair, destination, flag, merge, false);
        } else {
            es = dcNotifyRedirected(idMap, pair, destination);
        }
        if (es != Tavo::eOk) {
            abortDeepClone(idMap);
            return es;
        }
    }
    dcFireEnd(idMap);
    return es;
}

Tavo::ErrorStatus KtDbImpDatabase::endWblockClone(KtDbIdMapping &idMap, bool flag)
{
    KtDbDatabase *destination = nullptr;
    Tavo::ErrorStatus es = idMap.destDb(destination);
    if (es != Tavo::eOk) {
        abortWblockClone(idMap);
        return es;
    }
    KtDbImpIdMapping *mapping = KtDbSystemInternals::getImpIdMapping(&idMap);
    mapping->setIsCloning(false);
    es = Tavo::eOk;
    dcFireBeginXlation(idMap, &es);
    const bool merge = dcMergesDictionaries(idMap);
    // The abort runs on a mapping no longer cloning: the flag is set again for it.
    auto fail = [&](Tavo::ErrorStatus status) {
        mapping->setIsCloning(true);
        abortWblockClone(idMap);
        mapping->setIsCloning(false);
        return status;
    };

    // Owners first: each clone joins its translated owner.
    KtDbIdMappingIter iter(idMap);
    for (iter.start(); !iter.done(); iter.next()) {
        KtDbIdPair pair;
        if (!iter.getMap(pair))
            return fail(Tavo::eOutOfRange);
        if (!pair.isCloned()) {
            es = dcNotifyRedirected(idMap, pair, destination);
            if (es != Tavo::eOk)
                return fail(es);
            continue;
        }
        KtDbObject *clone = nullptr;
        es = ktdbForceOpenObjectOnLockedLayer(clone, pair.value(), KtDb::kForWrite, false);
        if (es != Tavo::eOk)
            return fail(es);
        clone->disableUndoRecording(true);
        if (merge && !dcIsEntity(clone) && pair.key() != pair.value()) {
            const bool before = pair.isOwnerXlated();
            es = dcMergeNamedEntry(pair, clone, destination, idMap.duplicateRecordCloning());
            if (es != Tavo::eOk) {
                dcClose(clone);
                return fail(es);
            }
            if (pair.isOwnerXlated() != before)
                (void)idMap.change(pair);
        }
        if (!pair.isOwnerXlated()) {
            KtDbObject *source = nullptr;
            if (dcOpen(source, pair.key(), KtDb::kForRead, true) == Tavo::eOk) {
                KtDbIdPair ownerPair(source->ownerId(), KtDbObjectId(), false);
                dcClose(source);
                if (idMap.compute(ownerPair) && !ownerPair.value().isNull()
                    && ownerPair.value().database() == destination) {
                    KtDbObject *newOwner = nullptr;
                    if (dcOpen(newOwner, ownerPair.value(), KtDb::kForWrite) == Tavo::eOk) {
                        if (KtDbSystemInternals::getImpObject(clone)->appendToOwner(pair, newOwner,
                                                                                    idMap)
                            == Tavo::eOk) {
                            pair.setIsOwnerXlated(true);
                            (void)idMap.change(pair);
                        }
                        dcClose(newOwner);
                    }
                }
            }
        }
        dcClose(clone);
    }

    // Then every clone's references.
    for (iter.start(); !iter.done(); iter.next()) {
        KtDbIdPair pair;
        if (!iter.getMap(pair))
            return fail(Tavo::eOutOfRange);
        if (pair.isCloned())
            es = dcTranslatePair(*this, idMap, pair, destination, flag, false, true);
        else
            es = dcNotifyRedirected(idMap, pair, destination);
        if (es != Tavo::eOk)
            return fail(es);
    }
    dcFireEnd(idMap);
    return es;
}

void KtDbImpDatabase::abortDeepClone(KtDbIdMapping &idMap)
{
    KtDbImpIdMapping *mapping = KtDbSystemInternals::getImpIdMapping(&idMap);
    if (!mapping || !mapping->isCloning())
        return;
    KtDbIdMappingIter iter(idMap);
    for (iter.start(); !iter.done(); iter.next()) {
        KtDbIdPair pair;
        if (!iter.getMap(pair))
            break;
        if (!pair.isCloned())
            continue;
        KtDbObject *clone = nullptr;
        Tavo::ErrorStatus es = dcOpen(clone, pair.value(), KtDb::kForWrite);
        if (es == Tavo::eWasErased)
            continue;
        if (es != Tavo::eOk)
            es = dcOpen(clone, pair.value(), KtDb::kForWrite);
        if (es != Tavo::eOk)
            break;
        (void)clone->erase(true);
        if (clone->isKtDbObjectIdsInFlux()) {
            // Persistent reactors of a clone not translated yet still name source objects.
            if (const KtDbReactorCollection *reactors = clone->reactors()) {
                KtArray<KtDbObjectId> persistent;
                for (int i = 0; i < reactors->length(); ++i) {
                    const KtDbObjectReactorAdapter *entry = reactors->entry(i);
                    if (entry && entry->isPersistent())
                        persistent.append(entry->persistentId());
                }
                for (int i = 0; i < persistent.length(); ++i)
                    (void)clone->removePersistentReactor(persistent[i]);
            }
        }
        dcClose(clone);
    }
}

void KtDbImpDatabase::abortWblockClone(KtDbIdMapping &idMap)
{
    abortDeepClone(idMap);
}

// ---- owner translation of wblock and insert ----

void xlateOwners(KtDbIdMapping &idMap, PvVector<KtDbObject *> *objects)
{
    KtDbDatabase *destination = nullptr;
    (void)idMap.destDb(destination);
    KtDbObjectId scaleListId;
    if (destination)
        (void)destination->getIdFromNamedObjectsDictionary(L"ACAD_SCALELIST", scaleListId);
    if (objects) {
        objects->setLogicalLength(0);
        objects->setPhysicalLength(KtDbSystemInternals::getImpIdMapping(&idMap)
                                           ? KtDbSystemInternals::getImpIdMapping(&idMap)->numIds()
                                           : 0);
    }
    PvVector<KtDbIdPair> scalePairs;
    KtDbIdMappingIter iter(idMap);
    for (iter.start(); !iter.done(); iter.next()) {
        KtDbIdPair pair;
        if (!iter.getMap(pair) || !pair.isCloned() || pair.isOwnerXlated())
            continue;
        KtDbObject *clone = nullptr;
        if (dcOpen(clone, pair.value(), KtDb::kForRead) != Tavo::eOk) {
            pair.setIsCloned(false);
            (void)idMap.change(pair);
            continue;
        }
        if (KtDbSymbolTable::cast(clone) || clone->ownerId().isNull()) {
            dcClose(clone);
            continue;
        }
        KtDbObjectId newOwnerId = clone->ownerId();
        if (newOwnerId.database() != destination) {
            KtDbIdPair ownerPair(newOwnerId, KtDbObjectId(), false);
            if (!idMap.compute(ownerPair)) {
                if (objects)
                    objects->push_back(clone);
                pair.setValue(KtDbObjectId());
                pair.setIsCloned(false);
                pair.setIsOwnerXlated(true);
                (void)idMap.change(pair);
                dcClose(clone);
                continue;
            }
            newOwnerId = ownerPair.value();
            if (newOwnerId.isNull()) {
                dcClose(clone);
                continue;
            }
        }
        if (newOwnerId.database() != destination) {
            dcClose(clone);
            continue;
        }
        if (!scaleListId.isNull() && newOwnerId == scaleListId) {
            scalePairs.push_back(pair);
            dcClose(clone);
            continue;
        }
        KtDbObject *newOwner = nullptr;
        if (dcOpen(newOwner, newOwnerId, KtDb::kForWrite) != Tavo::eOk) {
            dcClose(clone);
            continue;
        }
        if (clone->upgradeOpen() != Tavo::eOk) {
            dcClose(newOwner);
            dcClose(clone);
            continue;
        }
        const KtDbObjectId cloneId = clone->objectId();
        clone->disableUndoRecording(true);
        (void)KtDbSystemInternals::getImpObject(clone)->appendToOwner(pair, newOwner, idMap);
        clone->disableUndoRecording(false);
        KtDbObject *kept = nullptr;
        if (pair.value() != cloneId) {
            // The owner kept its own record or entry: the clone is set aside.
            if (objects)
                objects->push_back(clone);
            if (dcOpen(kept, pair.value(), KtDb::kForRead) != Tavo::eOk
                || !kept->isKtDbObjectIdsInFlux())
                pair.setIsCloned(false);
        }
        pair.setIsOwnerXlated(true);
        (void)idMap.change(pair);
        dcClose(kept);
        dcClose(newOwner);
        dcClose(clone);
    }
    if (!scalePairs.isEmpty())
        updateScales(scaleListId, scalePairs, idMap, objects);
}

void xlateObjects(KtDbIdMapping &idMap)
{
    KtDbDatabase *destination = nullptr;
    if (idMap.destDb(destination) != Tavo::eOk || !destination)
        return;
    PvVector<KtDbObject *> objects;
    xlateOwners(idMap, &objects);
    KtDbXlateFilerImp filer(kXlateInitialSize, kXlateGrowStep);
    filer.translateIds(idMap);
    for (int i = objects.length() - 1; i >= 0; --i) {
        KtDbObject *object = objects[i];
        if (!object)
            continue;
        filer.translateObjectIds(object);
        KtDbObjectId id = object->objectId();
        KtDbObject *opened = nullptr;
        if (dcOpen(opened, id, KtDb::kForWrite) == Tavo::eOk) {
            // What the clone set aside owns and is still in the file loses its owner.
            KtDbOwnerIdUpdateFilter filter(destination);
            try {
                (void)filter.updateSubObjectsIds(opened, KtDbObjectId());
            } catch (const PvException &) {
                KtDbSystemInternals::getImpObject(opened)->setReactors(nullptr);
            }
            dcClose(opened);
        }
        // The clone never joined the drawing: a plain erase would tell reactors and the undo
        // stream of an object they never saw, and an undo could bring it back.
        id.erasePermanently();
    }
}

Tavo::ErrorStatus cloneIfNotCloned(KtDbDatabase *destination, KtDbObjectId &result,
                                   KtDbIdMapping &idMap, KtDbObjectId id)
{
    KtDbIdPair pair(id, KtDbObjectId(), false);
    if (idMap.compute(pair) && !pair.value().isNull()) {
        result = pair.value();
        return Tavo::eOk;
    }
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es = dcOpen(object, id, KtDb::kForRead, true);
    if (es != Tavo::eOk)
        return es;
    KtDbObject *clone = nullptr;
    es = KtDbSystemInternals::getImpObject(object)->wblockClone(destination, clone, idMap, false);
    dcClose(object);
    if (es != Tavo::eOk)
        return es;
    if (!clone || clone == object) {
        result.setNull();
        return Tavo::eOk;
    }
    result = clone->objectId();
    return clone->close();
}

Tavo::ErrorStatus xlateDatabaseReference(KtDbDatabase *source, KtDbDatabase *destination,
                                         KtDbDatabaseIdSetter setter, KtDbIdMapping &idMap,
                                         KtDbDatabaseIdGetter getter)
{
    if (!source || !destination || !getter)
        return Tavo::eInvalidInput;
    const KtDbObjectId id = (source->*getter)();
    if (id.isNull())
        return Tavo::eOk;
    KtDbObjectId clone;
    const Tavo::ErrorStatus es = cloneIfNotCloned(destination, clone, idMap, id);
    if (es != Tavo::eOk)
        return es;
    if (!setter)
        return Tavo::eOk;
    return (destination->*setter)(clone);
}

Tavo::ErrorStatus xlateImpDatabaseReference(KtDbImpDatabase *destination,
                                            KtDbImpDatabaseIdSetter setter, KtDbIdMapping &idMap,
                                            KtDbImpDatabase *source, KtDbImpDatabaseIdGetter getter)
{
    if (!source || !destination || !getter)
        return Tavo::eInvalidInput;
    const KtDbObjectId id = (source->*getter)();
    if (id.isNull())
        return Tavo::eNullObjectId;
    KtDbObjectId clone;
    const Tavo::ErrorStatus es = cloneIfNotCloned(destination->owner(), clone, idMap, id);
    if (es != Tavo::eOk)
        return es;
    if (!setter)
        return Tavo::eOk;
    return (destination->*setter)(clone);
}
