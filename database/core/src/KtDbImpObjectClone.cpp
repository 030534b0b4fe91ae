// Copying and cloning objects: shallow copies, deep clones and wblock clones.
#include "KtDbBlockTableRecord.h"
#include "KtDbCloneHooks.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbIdMapping.h"
#include "KtDbImpObject.h"
#include "KtDbObject.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtString.h"

#include <memory>

namespace {

KtDbCloneHooks g_cloneHooks;

// Deep-clone contexts that decide what a clone does with its object.
constexpr int kCloneContextExplode = 6;
constexpr int kCloneContextWblock = 3;
constexpr int kCloneContextXrefBind = 9;
constexpr int kCloneContextInsertCopy = 10;
constexpr int kDrcIgnore = 1;
constexpr int kDrcReplace = 2;

struct FilerDeleter
{
    void operator()(KtDbDwgFiler *filer) const { delete filer; }
};

using ClonerFiler = std::unique_ptr<KtDbDwgFiler, FilerDeleter>;

// A clone whose building failed after it was added to the destination: it is erased so that it
// does not stay in the database as an orphan, and nothing is handed out. Its mapping entry is
// pointed at nothing before it is marked deleted (a deleted entry still answers compute), so no
// later translation lands on the erased clone.
void dropPartialClone(KtDbObject *&clone, KtDbObject *original, KtDbIdMapping &idMap,
                      KtDbObjectId key)
{
    if (clone && clone != original) {
        const KtDbObjectId cloneId = clone->objectId();
        if (!cloneId.isNull()) {
            KtDbIdPair pair(key, KtDbObjectId(), false);
            if (idMap.compute(pair) && pair.value() == cloneId) {
                pair.setValue(KtDbObjectId());
                pair.setIsCloned(false);
                (void)idMap.change(pair);
                (void)idMap.del(key);
            }
            (void)clone->erase(true);
        }
        (void)clone->close();
    }
    clone = nullptr;
}

bool isAnonymousEntryName(const wchar_t *name)
{
    return name && name[0] == L'*' && (name[1] == L'A' || name[1] == L'a');
}

// The database a wblock clone goes to: the mapping's, else the owner's.
KtDbDatabase *wblockDestination(const KtRxObject *owner, const KtDbIdMapping &idMap)
{
    KtDbDatabase *db = nullptr;
    (void)idMap.destDb(db);
    if (db)
        return db;
    if (const KtDbObject *object = KtDbObject::cast(owner))
        return object->database();
    return KtDbDatabase::cast(owner);
}

} // namespace

const KtDbCloneHooks &KtDbCloneHooks::current()
{
    return g_cloneHooks;
}

KtDbCloneHooks KtDbCloneHooks::install(const KtDbCloneHooks *hooks)
{
    const KtDbCloneHooks former = g_cloneHooks;
    g_cloneHooks = hooks ? *hooks : KtDbCloneHooks();
    return former;
}

namespace {

// The key of entryId in the dictionary of dictionaryId; false when there is none.
bool entryName(KtDbObjectId dictionaryId, KtDbObjectId entryId, KtString &name)
{
    KtDbObject *object = nullptr;
    if (dictionaryId.isNull()
        || ktdbOpenKtDbObject(object, dictionaryId, KtDb::kForRead) != Tavo::eOk)
        return false;
    const KtDbDictionary *dictionary = KtDbDictionary::cast(object);
    const bool found = dictionary && dictionary->nameAt(entryId, name) == Tavo::eOk;
    (void)object->close();
    return found && !name.isEmpty();
}

} // namespace

bool ktdbFindEntryInDictionary(KtDbObjectId sourceDictionaryId, KtDbObjectId entryId,
                               KtDbObjectId destinationDictionaryId, KtDbObjectId &found)
{
    found.setNull();
    KtString name;
    if (!entryName(sourceDictionaryId, entryId, name) || isAnonymousEntryName(name.kwszPtr()))
        return false;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, destinationDictionaryId, KtDb::kForRead) != Tavo::eOk)
        return false;
    const KtDbDictionary *dictionary = KtDbDictionary::cast(object);
    const bool has = dictionary && dictionary->getAt(name.kwszPtr(), found) == Tavo::eOk;
    (void)object->close();
    if (!has)
        found.setNull();
    return has;
}

KtRxObject *KtDbImpObject::clone() const
{
    KtRxObject *copy = m_pFacade->KtRxObject::clone();
    KtDbObject *object = KtDbObject::cast(copy);
    if (!object) {
        delete copy;
        return nullptr;
    }
    object->setOwnerId(KtDbObjectId());
    return object;
}

Tavo::ErrorStatus KtDbImpObject::copyFrom(const KtRxObject *other)
{
    (void)assertWriteEnabled(false, false);
    if (!other)
        return Tavo::eNullObjectPointer;
    const KtDbObject *source = KtDbObject::cast(other);
    if (!source || other->isA() != m_pFacade->isA())
        return Tavo::eWrongObjectType;
    KtDbDatabase *sourceDb = source->database();
    KtDbDatabase *ownDb = database();
    if (sourceDb && ownDb && sourceDb != ownDb)
        return Tavo::eWrongDatabase;
    if (!g_cloneHooks.newShallowCopyFiler)
        return Tavo::eNotImplementedYet;
    ClonerFiler filer(g_cloneHooks.newShallowCopyFiler(sourceDb ? sourceDb : ownDb));
    if (!filer)
        return Tavo::eOutOfMemory;
    Tavo::ErrorStatus es = source->dwgOut(filer.get());
    if (es != Tavo::eOk)
        return es;
    (void)filer->seek(0, 0);
    es = m_pFacade->dwgIn(filer.get());
    if (es != Tavo::eOk)
        return es;
    const_cast<KtDbImpObject *>(KtDbSystemInternals::getImpObject(source))
            ->notifyReactors(KtDbObjectNotifier::kCopied, m_pFacade);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpObject::deepClone(KtDbObject *owner, KtDbObject *&clonedObject,
                                           KtDbIdMapping &idMap, bool isPrimary) const
{
    KtDbIdPair pair(m_objectId, KtDbObjectId(), false, isPrimary, true);
    if (idMap.compute(pair) && (pair.isCloned() || !pair.value().isNull()))
        return Tavo::eOk;
    KtDbDatabase *destDb = nullptr;
    (void)idMap.destDb(destDb);
    if (!destDb)
        return Tavo::eNoDatabase;
    if (!owner)
        return Tavo::eInvalidOwnerObject;
    if (!g_cloneHooks.newDeepCloneFiler || !g_cloneHooks.nextOwnedObject)
        return Tavo::eNotImplementedYet;

    KtRxObject *made = m_pFacade->isA() ? m_pFacade->isA()->create() : nullptr;
    KtDbObject *copy = KtDbObject::cast(made);
    if (!copy) {
        delete made;
        return Tavo::eOutOfMemory;
    }
    Tavo::ErrorStatus es = destDb->addKtDbObject(copy);
    if (es != Tavo::eOk) {
        (void)copy->close();
        delete copy;
        clonedObject = nullptr;
        return es;
    }

    ClonerFiler filer(g_cloneHooks.newDeepCloneFiler(idMap));
    es = filer ? m_pFacade->dwgOut(filer.get()) : Tavo::eOutOfMemory;
    if (es == Tavo::eOk) {
        (void)filer->seek(0, 0);
        es = copy->dwgIn(filer.get());
    }
    if (es == Tavo::eOk) {
        pair.setValue(copy->objectId());
        pair.setIsCloned(true);
        es = idMap.assign(pair);
    }
    if (es != Tavo::eOk) {
        dropPartialClone(copy, m_pFacade, idMap, m_objectId);
        clonedObject = nullptr;
        return es;
    }
    KtDbImpObject *copyImp = KtDbSystemInternals::getImpObject(copy);
    copyImp->setKtDbObjectIdsInFlux(true);
    copy->disableUndoRecording(true);

    if (isPrimary) {
        if (KtDbBlockTableRecord::cast(owner)) {
            es = g_cloneHooks.appendEntity ? g_cloneHooks.appendEntity(owner, copy)
                                           : Tavo::eNotImplementedYet;
        }
    } else {
        copy->setOwnerId(owner->objectId());
    }

    KtDbObjectId ownedId;
    while (es == Tavo::eOk && g_cloneHooks.nextOwnedObject(filer.get(), ownedId)) {
        KtDbObject *owned = nullptr;
        es = ktdbOpenKtDbObject(owned, ownedId, KtDb::kForRead);
        if (es != Tavo::eOk)
            break;
        KtDbObject *ownedClone = nullptr;
        es = owned->deepClone(copy, ownedClone, idMap, false);
        if (ownedClone && ownedClone != owned)
            (void)ownedClone->close();
        (void)owned->close();
    }
    if (es != Tavo::eOk) {
        dropPartialClone(copy, m_pFacade, idMap, m_objectId);
        clonedObject = nullptr;
        return es;
    }
    copy->disableUndoRecording(false);
    clonedObject = copy;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpObject::getOwnerIdById(const KtDbObjectId &id, KtDbObjectId &owner,
                                                KtDb::OpenMode mode)
{
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, mode);
    if (es != Tavo::eOk)
        return es;
    owner = object->ownerId();
    (void)object->close();
    return es;
}

bool KtDbImpObject::isWblockSkipped(const KtDbIdMapping &idMap) const
{
    const int context = idMap.deepCloneContext();
    if (context != kCloneContextWblock && context != kCloneContextXrefBind)
        return false;
    KtDbDatabase *db = database();
    if (!db || !g_cloneHooks.paperSpaceBlockId)
        return false;
    const KtDbObjectId paperSpace = g_cloneHooks.paperSpaceBlockId(db);
    return !paperSpace.isNull() && paperSpace == m_ownerId;
}

Tavo::ErrorStatus KtDbImpObject::wblockClone(KtRxObject *owner, KtDbObject *&clonedObject,
                                             KtDbIdMapping &idMap, bool isPrimary) const
{
    if (!owner || !wblockDestination(owner, idMap))
        return Tavo::eInvalidOwnerObject;
    clonedObject = nullptr;
    if (isWblockSkipped(idMap))
        return Tavo::eOk;
    KtDbIdPair pair(m_objectId, KtDbObjectId(), false, isPrimary, false);
    const bool known = idMap.compute(pair);
    if (known && (pair.isCloned() || !pair.value().isNull()))
        return Tavo::eOk;
    bool mapped = false;
    const Tavo::ErrorStatus es = mapToDestinationEntry(owner, idMap, pair, known, mapped);
    if (es != Tavo::eOk || mapped)
        return es;
    return wblockCopy(owner, clonedObject, idMap, pair, known, true);
}

Tavo::ErrorStatus KtDbImpObject::wblockCopy(KtRxObject *owner, KtDbObject *&clonedObject,
                                            KtDbIdMapping &idMap, KtDbIdPair &pair, bool pairKnown,
                                            bool followHardReferences, bool ownerAlways) const
{
    clonedObject = nullptr;
    KtDbDatabase *destDb = wblockDestination(owner, idMap);
    if (!owner || !destDb)
        return Tavo::eInvalidOwnerObject;
    if (!g_cloneHooks.newWblockCloneFiler || (followHardReferences && !g_cloneHooks.nextHardObject))
        return Tavo::eNotImplementedYet;
    ClonerFiler filer(g_cloneHooks.newWblockCloneFiler(idMap));
    if (!filer)
        return Tavo::eOutOfMemory;
    Tavo::ErrorStatus es = m_pFacade->dwgOut(filer.get());
    if (es != Tavo::eOk)
        return es;

    // In the explode context this object moves: what the walk below compares with is taken
    // from where it stood before.
    KtDbDatabase *sourceDb = database();
    const KtDbObjectId sourceId = m_objectId;
    const KtDbObjectId sourceOwnerId = m_ownerId;
    const int context = idMap.deepCloneContext();
    KtDbObject *copy = nullptr;
    if (context == kCloneContextExplode) {
        // The object itself moves into the destination.
        copy = m_pFacade;
        es = copy->upgradeOpen();
        if (es != Tavo::eOk)
            return es;
    } else {
        KtRxObject *made = m_pFacade->isA() ? m_pFacade->isA()->create() : nullptr;
        copy = KtDbObject::cast(made);
        if (!copy) {
            delete made;
            return Tavo::eOutOfMemory;
        }
    }
    if (copy == m_pFacade)
        es = const_cast<KtDbImpObject *>(this)->moveToDatabase(destDb);
    else
        es = destDb->addKtDbObject(copy);
    if (es != Tavo::eOk) {
        if (copy != m_pFacade)
            delete copy;
        return es;
    }
    (void)filer->seek(0, 0);
    es = copy->dwgIn(filer.get());
    if (es != Tavo::eOk) {
        dropPartialClone(copy, m_pFacade, idMap, sourceId);
        return es;
    }
    KtDbSystemInternals::getImpObject(copy)->setKtDbObjectIdsInFlux(true);
    pair.setValue(copy->objectId());
    pair.setIsCloned(true);

    KtDbObject *ownerObject = KtDbObject::cast(owner);
    if (!ownerAlways && pair.isPrimary() && KtDbBlockTableRecord::cast(owner)) {
        if (!KtDbSystemInternals::getImpObject(copy)->isAnEntity())
            es = Tavo::eIllegalEntityType;
        else if (!g_cloneHooks.appendEntity)
            es = Tavo::eNotImplementedYet;
        else
            es = g_cloneHooks.appendEntity(ownerObject, copy);
        pair.setIsOwnerXlated(true);
    } else if (ownerAlways || !pair.isPrimary()) {
        es = KtDbSystemInternals::getImpObject(copy)->setOwnerId(
                ownerObject ? ownerObject->objectId() : sourceOwnerId, true);
    }
    if (es == Tavo::eOk) {
        if (pairKnown)
            (void)idMap.change(pair);
        else
            es = idMap.assign(pair);
    }

    KtDbObjectId hardId;
    while (es == Tavo::eOk && followHardReferences
           && g_cloneHooks.nextHardObject(filer.get(), hardId)) {
        if (hardId.database() != sourceDb && context != kCloneContextWblock
            && context != kCloneContextXrefBind)
            continue;
        KtDbObject *referenced = nullptr;
        // An erased or missing target is not cloned; translation makes the reference null.
        if (ktdbOpenKtDbObject(referenced, hardId, KtDb::kForRead) != Tavo::eOk)
            continue;
        KtDbObject *referencedClone = nullptr;
        const KtDbObjectId referencedOwner = referenced->ownerId();
        if (referencedOwner == sourceId) {
            es = referenced->wblockClone(copy, referencedClone, idMap, false);
        } else if (pair.isPrimary() && referencedOwner == sourceOwnerId
                   && KtDbSystemInternals::getImpObject(referenced)->isAnEntity()) {
            es = referenced->wblockClone(owner, referencedClone, idMap, true);
        } else {
            es = referenced->wblockClone(copy->database(), referencedClone, idMap, false);
        }
        if (referencedClone && referencedClone != referenced)
            (void)referencedClone->close();
        (void)referenced->close();
    }
    if (es != Tavo::eOk) {
        dropPartialClone(copy, m_pFacade, idMap, sourceId);
        return es;
    }
    clonedObject = copy;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpObject::moveToDatabase(KtDbDatabase *destDb)
{
    if (!destDb)
        return Tavo::eNoDatabase;
    KtDbStub *former = stub();
    if (!former)
        return destDb->addKtDbObject(m_pFacade);
    if (database() == destDb)
        return Tavo::eOk;
    // The object leaves its stub; should the destination refuse it, it goes back.
    former->unbindObject();
    const Tavo::ErrorStatus es = destDb->addKtDbObject(m_pFacade);
    if (es != Tavo::eOk || m_objectId.isNull()) {
        m_objectId.setNull();
        (void)former->bindObject(m_pFacade, true);
        return es != Tavo::eOk ? es : Tavo::eInvalidInput;
    }
    // The open and erase state goes with the object; the former id now leads to the new one.
    KtDbStub *moved = stub();
    const std::uint32_t carried = former->state() & KtDbStub::kSwapMask;
    former->clearBits(KtDbStub::kSwapMask);
    moved->clearBits(KtDbStub::kSwapMask);
    moved->setBits(carried | KtDbStub::kModified);
    former->setPointer(moved);
    former->setBits(KtDbStub::kRedirected);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpObject::mapToDestinationEntry(KtRxObject *owner, KtDbIdMapping &idMap,
                                                       KtDbIdPair &pair, bool pairKnown,
                                                       bool &mapped) const
{
    mapped = false;
    KtDbDatabase *destDb = wblockDestination(owner, idMap);
    KtDbObjectId destinationId;
    KtDbObjectId existing;
    if (const KtDbDictionary *dictionary = KtDbDictionary::cast(owner)) {
        // The owner is the destination dictionary, open already.
        KtString name;
        if (entryName(m_ownerId, m_objectId, name) && !isAnonymousEntryName(name.kwszPtr()))
            (void)dictionary->getAt(name.kwszPtr(), existing);
    } else if (!m_ownerId.isNull()) {
        // The source owner's clone, when it is a dictionary of the destination.
        KtDbIdPair ownerPair(m_ownerId, KtDbObjectId(), false);
        if (idMap.compute(ownerPair) && !ownerPair.value().isNull()
            && ownerPair.value().database() == destDb)
            destinationId = ownerPair.value();
    }
    if (!destinationId.isNull())
        (void)ktdbFindEntryInDictionary(m_ownerId, m_objectId, destinationId, existing);
    if (existing.isNull() || existing.database() != destDb
        || idMap.duplicateRecordCloning() != kDrcIgnore)
        return Tavo::eOk;
    pair.setValue(existing);
    pair.setIsCloned(false);
    if (pairKnown)
        (void)idMap.change(pair);
    else
        (void)idMap.assign(pair);
    mapped = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpObject::appendOwnerDictionary(KtDbObject *owner,
                                                       const KtDbIdMapping &idMap,
                                                       KtDbDatabase *&destDb,
                                                       KtDbDictionary *&dictionary)
{
    destDb = nullptr;
    dictionary = nullptr;
    if (!owner)
        return Tavo::eInvalidOwnerObject;
    (void)idMap.destDb(destDb);
    if (!destDb)
        destDb = owner->database();
    if (!destDb)
        return Tavo::eNoDatabase;
    dictionary = KtDbDictionary::cast(owner);
    return dictionary ? Tavo::eOk : Tavo::eInvalidOwnerObject;
}

Tavo::ErrorStatus KtDbImpObject::appendToOwner(KtDbIdPair &pair, KtDbObject *owner,
                                               KtDbIdMapping &idMap)
{
    KtDbDatabase *destDb = nullptr;
    KtDbDictionary *dictionary = nullptr;
    if (const Tavo::ErrorStatus es = appendOwnerDictionary(owner, idMap, destDb, dictionary);
        es != Tavo::eOk)
        return es;
    const KtDbObjectId formerOwner = m_ownerId;
    if (!formerOwner.isNull())
        (void)forceRemovePersistentReactor(formerOwner);
    if (dictionary->has(m_objectId))
        return Tavo::eOk;

    KtDbObjectId sourceOwner;
    const Tavo::ErrorStatus openStatus = getOwnerIdById(pair.key(), sourceOwner, KtDb::kForRead);
    KtString name;
    (void)entryName(sourceOwner, pair.key(), name);
    const bool anonymous = name.isEmpty() || isAnonymousEntryName(name.kwszPtr());
    KtDbObjectId existing;
    if (!anonymous && dictionary->getAt(name.kwszPtr(), existing) == Tavo::eOk
        && existing.database() != destDb) {
        (void)dictionary->remove(name.kwszPtr());
        existing.setNull();
    }
    if (!existing.isNull()) {
        pair.setValue(existing);
        if (idMap.duplicateRecordCloning() == kDrcReplace) {
            const KtDbObjectId ownId = m_objectId;
            const Tavo::ErrorStatus es = m_pFacade->swapIdWith(existing, false, false);
            if (es != Tavo::eOk)
                return es;
            // This object now stands in the entry; the former entry object leaves it.
            KtDbObject *former = nullptr;
            if (ktdbOpenKtDbObject(former, m_objectId == existing ? ownId : existing,
                                   KtDb::kForWrite)
                == Tavo::eOk) {
                (void)former->removePersistentReactor(dictionary->objectId());
                (void)former->close();
            }
            if (!hasPersistentReactor(dictionary->objectId()))
                m_pFacade->addPersistentReactor(dictionary->objectId());
        } else {
            const int context = idMap.deepCloneContext();
            if (context != kCloneContextInsertCopy && context != kCloneContextExplode)
                return Tavo::eOk;
            pair.setIsCloned(false);
        }
        (void)idMap.change(pair);
        return openStatus;
    }
    KtDbObjectId entryId;
    const Tavo::ErrorStatus es =
            dictionary->setAt(anonymous ? L"*A" : name.kwszPtr(), m_pFacade, entryId);
    if (es != Tavo::eOk)
        return es;
    // Owners are translated later while the dictionary's ids are in flux.
    if (KtDbSystemInternals::getImpObject(dictionary)->isKtDbObjectIdsInFlux())
        (void)setOwnerId(formerOwner, false);
    return openStatus;
}
