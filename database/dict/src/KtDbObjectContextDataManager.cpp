// The context data records of an annotative object in memory and in its extension dictionary,
// and the object-context protocol extensions that work on them.

#include "KtDbObjectContextDataManager.h"

#include "KtDbAttribute.h"
#include "KtDbBlockReference.h"
#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDimension.h"
#include "KtDbDwgFiler.h"
#include "KtDbFcf.h"
#include "KtDbFilerController.h"
#include "KtDbHatch.h"
#include "KtDbImpObject.h"
#include "KtDbLeader.h"
#include "KtDbMLeader.h"
#include "KtDbMLeaderObjectContextData.h"
#include "KtDbMText.h"
#include "KtDbObjectContext.h"
#include "KtDbObjectContextData.h"
#include "KtDbRxInitCallback.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbUndoController.h"
#include "KtRxClass.h"

#include <memory>
#include <vector>

namespace {
// Keeps the context records of an annotative object in memory and moves them to and from its
// extension dictionary and a dwg filer. The manager owns one sub-manager for a collection name,
// and the sub-manager owns its records in memory; a filed record is a separate database object,
// tied to its entry by recordId alone. Loading clones filed records into memory, and saving files
// new clones or copies into the resident ones. The protocol extensions find the manager through
// the object's implementation and make records for new contexts. Their classes have to be
// initialised before they are attached, and removal deletes the attached objects again.
constexpr const wchar_t *kCdmManagerKey = L"AcDbContextDataManager";

KtDbObjectContextData *cdmRecordOf(KtDbObject *object)
{
    return KtDbObjectContextData::cast(object);
}

// Gives null for a null id, for a failed open and for an object that is no dictionary. In the last
// case the object is closed first, so a null result leaves the caller nothing to close. A
// dictionary that is returned is open in the given mode and must be closed by the caller.
KtDbDictionary *cdmOpenDictionary(const KtDbObjectId &id, KtDb::OpenMode mode)
{
    KtDbObject *object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, mode) != Tavo::eOk)
        return nullptr;
    KtDbDictionary *dictionary = KtDbDictionary::cast(object);
    if (!dictionary)
        (void)object->close();
    return dictionary;
}

/// The dictionary under key of parent, opened for write; made and entered when there is none.
KtDbDictionary *cdmSubDictionary(KtDbDictionary *parent, const wchar_t *key)
{
    KtDbObject *object = nullptr;
    if (parent->getAt(key, object, KtDb::kForWrite) == Tavo::eOk && object) {
        // An entry under key that is no dictionary is not replaced: it is closed, stays where it
        // is, and the caller gets null.
        if (KtDbDictionary *found = KtDbDictionary::cast(object))
            return found;
        (void)object->close();
        return nullptr;
    }
    auto *made = new KtDbDictionary;
    KtDbObjectId id;
    // Only a successful setAt hands the new dictionary over to parent. After a failure nothing
    // else holds it, so it is deleted here. On success it is still open, and the caller closes it
    // just as it closes one that was found.
    if (parent->setAt(key, made, id) != Tavo::eOk) {
        delete made;
        return nullptr;
    }
    return made;
}

// Null and erased ids are let through quietly, so callers can pass the recordId of an entry that
// was never filed or whose record is already gone. A failed open is not reported either.
void cdmEraseRecord(const KtDbObjectId &id)
{
    KtDbObject *object = nullptr;
    if (id.isNull() || id.isErased()
        || ktdbOpenKtDbObject(object, id, KtDb::kForWrite) != Tavo::eOk)
        return;
    (void)object->erase(true);
    (void)object->close();
}

// The result is null both for a null object and for one whose implementation carries no manager.
// The methods of KtDbObjectContextPE rely on that: they pass their object on unchecked and test
// only the result.
KtDbObjectContextDataManager *cdmManagerOf(const KtDbObject *object)
{
    const KtDbImpObject *imp = object ? KtDbSystemInternals::getImpObject(object) : nullptr;
    return imp ? imp->contextDataManager() : nullptr;
}

/// A new record of the class named name (the runtime's class dictionary), or null.
KtDbObjectContextData *cdmMakeRecord(const KtString &name)
{
    KtRxClass *cls = ktdbRuntimeClassNamed(name.kwszPtr());
    // The name may come straight from a stream, so the class is checked before anything is
    // created: it must be known and must derive from KtDbObjectContextData. The caller owns the
    // record it gets.
    if (!cls || !cls->isDerivedFrom(KtDbObjectContextData::desc()))
        return nullptr;
    KtRxObject *made = cls->create();
    KtDbObjectContextData *record = KtDbObjectContextData::cast(made);
    if (!record)
        delete made;
    return record;
}
} // namespace

// ---- the sub-manager --------------------------------------------------------------------------

KtDbContextDataSubManager::KtDbContextDataSubManager(const KtString &collectionName)
    : m_collectionName(collectionName)
{}

KtDbContextDataSubManager::~KtDbContextDataSubManager()
{
    clear();
}

// Frees the records in memory only; what is filed in the dictionary stays, and
// removeAllContextData erases that separately beforehand. Pointers handed out earlier by
// getContextData or the iterator are dead after this call.
void KtDbContextDataSubManager::clear()
{
    for (auto &entry : m_entries)
        delete entry.second.record;
    m_entries.clear();
}

bool KtDbContextDataSubManager::insert(long long key, const Entry &entry)
{
    return m_entries.emplace(key, entry).second;
}

int KtDbContextDataSubManager::getDataCount() const
{
    return static_cast<int>(m_entries.size());
}

// Ownership depends on where the record lives. One with a null objectId is taken over, and it is
// deleted at once if it has no context or its key is taken, so the caller must not touch it after
// the call unless it knows the record went in. One that resides in the database stays with the
// database: a clone is stored and the caller still closes the original.
void KtDbContextDataSubManager::addContextData(KtDbObject *object)
{
    KtDbObjectContextData *record = cdmRecordOf(object);
    if (!record)
        return;
    KtDbObjectContext *context = record->context();
    if (record->objectId().isNull()) {
        // The record itself, which the sub-manager now owns.
        if (!context || !insert(context->uniqueIdentifier(), Entry{KtDbObjectId(), record}))
            delete record;
        return;
    }
    if (!context)
        return;
    const long long key = context->uniqueIdentifier();
    // The first record of a context wins. If two filed records both belong to identifier 7, the
    // second is skipped here, before a clone is made that would only have to be deleted again.
    if (m_entries.count(key) != 0)
        return;
    KtDbObjectContextData *copy = KtDbObjectContextData::cast(record->clone());
    if (!copy)
        return;
    // The context is set on the clone explicitly, so that the entry's key and the context its
    // record reports agree whatever clone carries over. setDefaultContext compares the record's
    // own context, not the key. The id of the filed original goes into the entry so that a save
    // writes back into that same object.
    copy->setContext(context);
    (void)insert(key, Entry{record->objectId(), copy});
}

bool KtDbContextDataSubManager::hasContext(const KtDbObjectContext &context) const
{
    const auto found = m_entries.find(context.uniqueIdentifier());
    // An entry with a null record counts as no context at all, which matches getContextData
    // returning null for it.
    return found != m_entries.end() && found->second.record;
}

KtDbObjectContextData *
KtDbContextDataSubManager::getContextData(const KtDbObjectContext &context) const
{
    const auto found = m_entries.find(context.uniqueIdentifier());
    return found != m_entries.end() ? found->second.record : nullptr;
}

// The default is a flag on the records, not a member of the sub-manager, so it is searched for.
// The first flagged record is returned, or null when none is flagged.
KtDbObjectContextData *KtDbContextDataSubManager::getDefaultContextData() const
{
    for (const auto &entry : m_entries)
        if (entry.second.record && entry.second.record->isDefaultContextData())
            return entry.second.record;
    return nullptr;
}

Tavo::ErrorStatus KtDbContextDataSubManager::setDefaultContext(const KtDbObjectContext &context)
{
    // Checked before the loop because the loop clears the flag on every record that does not
    // match. Without the check, an unknown context would leave the collection with no default.
    if (!hasContext(context))
        return Tavo::eKeyNotFound;
    const long long key = context.uniqueIdentifier();
    for (auto &entry : m_entries) {
        KtDbObjectContextData *record = entry.second.record;
        if (!record)
            continue;
        const KtDbObjectContext *own = record->context();
        // One assignment both sets and clears. With records for contexts 3, 5 and 8 and a call for
        // 5, the flags become false, true, false. A record without a context gets false.
        record->setIsDefault(own && own->uniqueIdentifier() == key);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbContextDataSubManager::removeContextData(const KtDbObjectContext &context)
{
    const auto found = m_entries.find(context.uniqueIdentifier());
    if (found == m_entries.end())
        return Tavo::eKeyNotFound;
    // Read now, since the record is deleted before the answer is needed.
    const bool wasDefault = found->second.record && found->second.record->isDefaultContextData();
    cdmEraseRecord(found->second.recordId);
    delete found->second.record;
    m_entries.erase(found);
    // A collection that loses its default gets a new one: the first remaining entry of the map.
    // With entries 3 (default), 5 and 8, removing 3 flags 5, while removing 8 leaves 3 flagged.
    // Removing the last entry leaves nothing to flag.
    if (wasDefault && !m_entries.empty() && m_entries.begin()->second.record)
        m_entries.begin()->second.record->setIsDefault(true);
    return Tavo::eOk;
}

// With all set, the filed records are erased first and the memory freed afterwards, because clear
// also discards the ids needed for erasing. The sub-manager itself and its dictionary remain in
// both cases.
void KtDbContextDataSubManager::removeAllContextData(bool all)
{
    if (all) {
        for (auto &entry : m_entries)
            cdmEraseRecord(entry.second.recordId);
        clear();
        return;
    }
    // The default record stays; the others go from memory as from the dictionary, so that a
    // later save does not file them again.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        KtDbObjectContextData *record = it->second.record;
        if (record && record->isDefaultContextData()) {
            ++it;
            continue;
        }
        cdmEraseRecord(it->second.recordId);
        delete record;
        // erase gives the following position. The iterator of the erased entry is no longer valid,
        // so it must not be incremented here as it is in the branch that keeps the default.
        it = m_entries.erase(it);
    }
}

// ---- the iterator -----------------------------------------------------------------------------

KtDbObjectContextDataIterator::KtDbObjectContextDataIterator(KtDbContextDataSubManager *subManager)
    : m_pSubManager(subManager)
{
    // A null sub-manager is allowed: m_position is then left unset, and done tests the pointer
    // before it looks at the position. The iterator owns nothing, and clearing the sub-manager or
    // removing the current entry during a walk invalidates it.
    if (m_pSubManager)
        m_position = m_pSubManager->entries().begin();
}

KtDbObjectContextData *KtDbObjectContextDataIterator::contextData() const
{
    return done() ? nullptr : m_position->second.record;
}

bool KtDbObjectContextDataIterator::done() const
{
    return !m_pSubManager || m_position == m_pSubManager->entries().end();
}

// Tells whether there is a record position after the step, not whether a step was made. Over three
// entries it returns true, true and then false; further calls stay at the end and return false.
bool KtDbObjectContextDataIterator::next()
{
    if (done())
        return false;
    ++m_position;
    return !done();
}

// ---- the manager ------------------------------------------------------------------------------

KtDbObjectContextDataManager::~KtDbObjectContextDataManager()
{
    // Deleting a sub-manager deletes its records in memory with it, so every record pointer
    // obtained through this manager ends here.
    for (auto &entry : m_subManagers)
        delete entry.second;
}

KtDbContextDataSubManager *
KtDbObjectContextDataManager::getSubManager(const KtString &collectionName) const
{
    const auto found = m_subManagers.find(collectionName.kwszPtr());
    return found != m_subManagers.end() ? found->second : nullptr;
}

// The manager owns the sub-manager only after eOk. On eDuplicateKey the one already registered
// under the name is kept, and the caller still owns the one it passed.
Tavo::ErrorStatus KtDbObjectContextDataManager::addSubManager(KtDbContextDataSubManager *subManager)
{
    if (!subManager)
        return Tavo::eInvalidInput;
    if (!m_subManagers.emplace(subManager->collectionName().kwszPtr(), subManager).second)
        return Tavo::eDuplicateKey;
    return Tavo::eOk;
}

Tavo::ErrorStatus
KtDbObjectContextDataManager::updateFromExtensionDictionary(const KtDbObject *object)
{
    if (!object)
        return Tavo::eNullObjectPointer;
    const KtDbObjectId extensionId = object->extensionDictionary();
    // An object without an extension dictionary has nothing to load. That is a success, and the
    // records already in memory are left alone.
    if (extensionId.isNull())
        return Tavo::eOk;
    KtDbObject *extensionObject = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(extensionObject, extensionId, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbDictionary *extension = KtDbDictionary::cast(extensionObject);
    if (!extension) {
        (void)extensionObject->close();
        return Tavo::eNotThatKindOfClass;
    }
    KtDbObjectId managerId;
    // A missing entry is stored as a null id. This is what makes the next
    // saveToExtensionDictionary call validateCachedPointers, which makes the manager dictionary.
    if (extension->getAt(kCdmManagerKey, managerId) != Tavo::eOk)
        managerId.setNull();
    m_managerDictionaryId = managerId;
    KtDbDictionary *managerDictionary = cdmOpenDictionary(managerId, KtDb::kForRead);
    if (managerDictionary) {
        // The scale collection is set up from the drawing's scale list before any record is read,
        // because the loop below drops records whose context() is null. The order matters: dropped
        // records are removed from the drawing's dictionary as well.
        if (KtDbDatabase *db = object->database()) {
            KtDbDictionary *list = nullptr;
            if (db->getScaleListDictionary(list, KtDb::kForRead) == Tavo::eOk && list) {
                const KtDbObjectId listId = list->objectId();
                (void)list->close();
                ktdbInitializeRuntimeAnnotationCollection(listId);
            }
        }
        std::unique_ptr<KtDbDictionaryIterator> it(managerDictionary->newIterator());
        for (; it && !it->done(); it->next()) {
            const KtString name(it->name());
            KtDbContextDataSubManager *sub = getSubManager(name);
            const bool isNew = !sub;
            // A known sub-manager is emptied and filled again, so the filed records replace those
            // in memory and unsaved changes to them are lost. The object itself is reused, which
            // keeps pointers to the sub-manager valid.
            if (sub)
                sub->clear();
            else
                sub = new KtDbContextDataSubManager(name);
            sub->setSubDictionaryId(it->objectId());
            // Opened for write although the records are only read, because entries without a
            // context are removed from it further down.
            KtDbDictionary *subDictionary = cdmOpenDictionary(it->objectId(), KtDb::kForWrite);
            if (!subDictionary) {
                // A new sub-manager is not registered yet at this point, so nothing else would
                // free it. A known one belongs to the manager and must not be deleted.
                if (isNew)
                    delete sub;
                continue;
            }
            // Ids are collected during the walk and removed afterwards, so that the dictionary
            // does not change under its own iterator.
            std::vector<KtDbObjectId> dropped;
            std::unique_ptr<KtDbDictionaryIterator> records(subDictionary->newIterator());
            for (; records && !records->done(); records->next()) {
                KtDbObject *entry = nullptr;
                if (ktdbOpenKtDbObject(entry, records->objectId(), KtDb::kForRead) != Tavo::eOk)
                    continue;
                // Objects that are no context data (proxies of records of classes this system
                // does not know) stay where the drawing put them.
                if (KtDbObjectContextData *record = cdmRecordOf(entry)) {
                    // addContextData sees a record that resides in the database and stores a clone
                    // with its id, so the entry can be closed right after.
                    if (record->context())
                        sub->addContextData(record);
                    else
                        dropped.push_back(records->objectId());
                }
                (void)entry->close();
            }
            // The iterator goes before the first removal, for the same reason the ids were
            // gathered.
            records.reset();
            for (const KtDbObjectId &id : dropped)
                (void)subDictionary->remove(id);
            if (isNew)
                (void)addSubManager(sub);
            (void)subDictionary->close();
        }
        it.reset();
        (void)managerDictionary->close();
    }
    return extension->close();
}

// Brings the extension dictionary in line with memory. An entry without a usable recordId gets a
// clone filed and remembers its id; one with a resident record has the contents copied over. The
// record in memory stays with the sub-manager in both cases, so it can be changed and saved again.
Tavo::ErrorStatus KtDbObjectContextDataManager::saveToExtensionDictionary(const KtDbObject *object)
{
    // Tested first, so that an object without any sub-manager does not get an extension dictionary
    // merely by being saved.
    if (m_subManagers.empty())
        return Tavo::eKeyNotFound;
    KtDbDatabase *db = object ? object->database() : nullptr;
    if (!db)
        return Tavo::eNotInDatabase;
    // The records filed for a save are no user change; recording a save has turned off already
    // stays off.
    const KtDbUndoController *controller = db->undoController();
    const bool recording = controller != nullptr && controller->isUndoRecording();
    // From here to the end there is no early return: problems with a single record only skip that
    // record. A return added in between would have to turn recording on again, or it would stay
    // off for the whole database.
    if (recording)
        db->disableUndoRecording(true);
    // Has to run before the loop, because it makes the missing dictionaries and also clears record
    // ids that do not belong to them, and the loop chooses between filing and updating by those
    // ids.
    if (m_managerDictionaryId.isNull() || m_managerDictionaryId.isErased())
        validateCachedPointers(object);
    for (auto &named : m_subManagers) {
        KtDbContextDataSubManager *sub = named.second;
        for (auto &keyed : sub->entries()) {
            KtDbContextDataSubManager::Entry &entry = keyed.second;
            if (!entry.record)
                continue;
            if (entry.recordId.isNull() || entry.recordId.isErased()) {
                // A clone is filed, not the record itself, since the sub-manager will delete its
                // own record while the filed one belongs to the dictionary.
                KtDbObjectContextData *copy = KtDbObjectContextData::cast(entry.record->clone());
                if (!copy)
                    continue;
                KtDbDictionary *subDictionary =
                        cdmOpenDictionary(sub->subDictionaryId(), KtDb::kForWrite);
                if (!subDictionary) {
                    // Reached when the manager dictionary was valid but this collection has no
                    // dictionary yet, for example when addContext made the sub-manager after
                    // loading. validateCachedPointers did not run then, so the dictionary is made
                    // on demand. Its id is remembered, and the next record of the collection finds
                    // it open to use.
                    KtDbDictionary *managerDictionary =
                            cdmOpenDictionary(m_managerDictionaryId, KtDb::kForWrite);
                    if (managerDictionary) {
                        auto *made = new KtDbDictionary;
                        KtDbObjectId madeId;
                        if (managerDictionary->setAt(sub->collectionName().kwszPtr(), made, madeId)
                            == Tavo::eOk) {
                            sub->setSubDictionaryId(madeId);
                            subDictionary = made;
                        } else {
                            delete made;
                        }
                        (void)managerDictionary->close();
                    }
                }
                // The record is skipped, its recordId stays unusable, and a later save will try it
                // again. The function still returns eOk, so that status does not prove that every
                // record was filed.
                if (!subDictionary) {
                    delete copy;
                    continue;
                }
                KtDbObjectId copyId;
                // All records are filed under the same key text; what identifies one afterwards is
                // the id kept in the entry. The id is stored only after success, so a failed
                // attempt is not mistaken for a filed record.
                if (subDictionary->setAt(L"*", copy, copyId) == Tavo::eOk) {
                    entry.recordId = copyId;
                    (void)copy->close();
                } else {
                    delete copy;
                }
                (void)subDictionary->close();
            } else {
                KtDbObject *resident = nullptr;
                if (ktdbOpenKtDbObject(resident, entry.recordId, KtDb::kForWrite) == Tavo::eOk) {
                    // Contents are copied only between records of exactly the same class. A
                    // resident record of another class is left as it is, and so is its id in the
                    // entry.
                    if (resident->isA() == entry.record->isA())
                        (void)resident->copyFrom(entry.record);
                    (void)resident->close();
                }
            }
        }
    }
    if (recording)
        db->disableUndoRecording(false);
    return Tavo::eOk;
}

// Makes sure that the extension dictionary, the manager dictionary and one dictionary for each
// sub-manager exist, stores their ids, and clears the recordId of entries that do not point into
// them. Failures are silent: the ids that could not be renewed keep their former values.
void KtDbObjectContextDataManager::validateCachedPointers(const KtDbObject *object)
{
    if (!object)
        return;
    // Saving works on a const object, yet adding an extension dictionary changes it. The cast is
    // used for that one change, and only when the object has no such dictionary.
    auto *writable = const_cast<KtDbObject *>(object);
    if (writable->extensionDictionary().isNull())
        (void)writable->createExtensionDictionary();
    KtDbDictionary *extension = cdmOpenDictionary(object->extensionDictionary(), KtDb::kForWrite);
    if (!extension)
        return;
    KtDbDictionary *managerDictionary = cdmSubDictionary(extension, kCdmManagerKey);
    if (!managerDictionary) {
        (void)extension->close();
        return;
    }
    m_managerDictionaryId = managerDictionary->objectId();
    for (auto &named : m_subManagers) {
        KtDbContextDataSubManager *sub = named.second;
        KtDbDictionary *subDictionary =
                cdmSubDictionary(managerDictionary, sub->collectionName().kwszPtr());
        if (!subDictionary)
            continue;
        sub->setSubDictionaryId(subDictionary->objectId());
        for (auto &keyed : sub->entries()) {
            KtDbContextDataSubManager::Entry &entry = keyed.second;
            KtDbObject *record = nullptr;
            if (entry.recordId.isNull()
                || ktdbOpenKtDbObject(record, entry.recordId, KtDb::kForWrite) != Tavo::eOk) {
                // A record that cannot be opened counts as not filed. With the null id,
                // saveToExtensionDictionary files a new clone instead of trying to update it.
                entry.recordId.setNull();
                continue;
            }
            // A record owned by some other dictionary must not be written to on behalf of this
            // object. Clearing the id leaves that record untouched and has a new one filed under
            // this object's own dictionary.
            if (record->isErased() || record->ownerId() != subDictionary->objectId())
                entry.recordId.setNull();
            (void)record->close();
        }
        (void)subDictionary->close();
    }
    (void)managerDictionary->close();
    (void)extension->close();
}

// The layout is the manager dictionary id and the number of sub-managers, then for each one its
// name, dictionary id and record count, and for each record its id, class name and fields.
// dwgInFields reads the same sequence, so a change on one side needs the same change on the other.
Tavo::ErrorStatus KtDbObjectContextDataManager::dwgOutFields(KtDbDwgFiler *filer) const
{
    (void)filer->writeHardPointerId(m_managerDictionaryId);
    (void)filer->writeInt32(static_cast<int>(m_subManagers.size()));
    // Without a controller, a database or a context manager, contexts is null. Collections cannot
    // be checked then, and each is written under its own name.
    KtDbFilerController *controller = filer->controller();
    KtDbDatabase *db = controller ? controller->database() : nullptr;
    KtDbObjectContextManager *contexts = db ? db->objectContextManager() : nullptr;
    for (const auto &named : m_subManagers) {
        const KtDbContextDataSubManager *sub = named.second;
        // The number of sub-managers has been written already, so a collection cannot simply be
        // left out: the reader would take the next data for it. The placeholder has the same three
        // fields with a count of 0, so no record follows.
        if (contexts && !contexts->contextCollection(sub->collectionName())) {
            // A collection the database does not know: an empty stand-in.
            (void)filer->writeString(KtString(L"ACDB_ANNOTATIONSCALES"));
            (void)filer->writeHardPointerId(KtDbObjectId());
            (void)filer->writeInt32(0);
            continue;
        }
        (void)filer->writeString(sub->collectionName());
        (void)filer->writeHardPointerId(sub->subDictionaryId());
        (void)filer->writeInt32(sub->getDataCount());
        for (const auto &keyed : sub->entries()) {
            const KtDbContextDataSubManager::Entry &entry = keyed.second;
            (void)filer->writeHardPointerId(entry.recordId);
            // The class name goes ahead of the fields because the reader must create a record of
            // that class before it can let the record read them.
            KtRxClass *cls = entry.record ? entry.record->isA() : nullptr;
            (void)filer->writeString(KtString(cls ? cls->name() : L""));
            if (entry.record)
                (void)entry.record->dwgOutContextData(filer);
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbObjectContextDataManager::dwgInFields(const KtDbObject *,
                                                            const KtDbObjectContextPE *,
                                                            KtDbDwgFiler *filer)
{
    // When copying, the ids in the stream belong to the source object. They are read, to keep the
    // stream in step, but not stored. The copy's records therefore have null ids, and a save files
    // new ones for it instead of overwriting those of the source.
    const bool copying = filer->filerType() == 1;
    KtDbHardPointerId managerId;
    Tavo::ErrorStatus es = filer->readHardPointerId(&managerId);
    int count = 0;
    if (es == Tavo::eOk)
        es = filer->readInt32(&count);
    if (es != Tavo::eOk)
        return es;
    // The loop would simply not run for a negative count and the damage would go unnoticed, so it
    // is reported as a misread object. The record count below is treated the same way.
    if (count < 0)
        return Tavo::eDwgObjectImproperlyRead;
    if (!copying)
        m_managerDictionaryId = managerId;
    for (int i = 0; i < count; ++i) {
        KtString name;
        KtDbHardPointerId subId;
        int entries = 0;
        if ((es = filer->readString(name)) != Tavo::eOk
            || (es = filer->readHardPointerId(&subId)) != Tavo::eOk
            || (es = filer->readInt32(&entries)) != Tavo::eOk)
            return es;
        if (entries < 0)
            return Tavo::eDwgObjectImproperlyRead;
        KtDbContextDataSubManager *sub = getSubManager(name);
        if (sub) {
            // Records of an earlier read are dropped, so reading twice does not add up.
            sub->clear();
        } else {
            // Registered before its records are read. The name was just found to be free, so the
            // manager takes it, and the early returns below need not free the sub-manager or the
            // records already in it.
            sub = new KtDbContextDataSubManager(name);
            (void)addSubManager(sub);
        }
        if (!copying)
            sub->setSubDictionaryId(subId);
        for (int n = 0; n < entries; ++n) {
            KtDbHardPointerId recordId;
            KtString className;
            if ((es = filer->readHardPointerId(&recordId)) != Tavo::eOk
                || (es = filer->readString(className)) != Tavo::eOk)
                return es;
            // The fields of a record of an unknown class cannot be skipped: the rest of the
            // stream would be misread.
            KtDbObjectContextData *record = cdmMakeRecord(className);
            if (!record)
                return Tavo::eDwgObjectImproperlyRead;
            // The record is in no sub-manager yet, so a failed read has to delete it here.
            if ((es = record->dwgInContextData(filer)) != Tavo::eOk) {
                delete record;
                return es;
            }
            (void)sub->insert(n,
                              KtDbContextDataSubManager::Entry{
                                      copying ? KtDbObjectId() : KtDbObjectId(recordId), record});
        }
    }
    return Tavo::eOk;
}

// ---- the protocol extensions ------------------------------------------------------------------

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbObjectContextInterface, KtRxObject,
                                L"KtDbObjectContextInterface", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                                nullptr, nullptr)
KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbObjectContextPE, KtDbObjectContextInterface,
                                L"KtDbObjectContextPE", L"KtDbObjectContextInterface", 0, 0, 0,
                                nullptr, nullptr, nullptr)

#define CDM_DEFINE_PE(NAME)                                                                        \
    KTDB_DEFINE_CLASS_WITH_CALLBACK(NAME, KtDbObjectContextPE, L## #NAME, L"KtDbObjectContextPE",  \
                                    0, 0, 0, nullptr, nullptr, nullptr)

CDM_DEFINE_PE(KtDbObjectContextHatchPE)
CDM_DEFINE_PE(KtDbObjectContextTextPE)
CDM_DEFINE_PE(KtDbObjectContextMTextPE)
CDM_DEFINE_PE(KtDbObjectContextDimensionPE)
CDM_DEFINE_PE(KtDbObjectContextFcfPE)
CDM_DEFINE_PE(KtDbObjectContextLeaderPE)
CDM_DEFINE_PE(KtDbObjectContextMLeaderPE)
CDM_DEFINE_PE(KtDbObjectContextBlockReferencePE)
CDM_DEFINE_PE(KtDbObjectContextAttributePE)
CDM_DEFINE_PE(KtDbObjectContextDefaultPE)

#undef CDM_DEFINE_PE

bool KtDbObjectContextPE::supportsCollection(const KtDbObject *object,
                                             const KtString &collectionName) const
{
    // A sub-manager is enough: a collection counts as supported even when it holds no record.
    const KtDbObjectContextDataManager *manager = cdmManagerOf(object);
    return manager && manager->getSubManager(collectionName);
}

bool KtDbObjectContextPE::hasContext(const KtDbObject *object,
                                     const KtDbObjectContext &context) const
{
    const KtDbObjectContextDataManager *manager = cdmManagerOf(object);
    const KtDbContextDataSubManager *sub =
            manager ? manager->getSubManager(context.collectionName()) : nullptr;
    return sub && sub->hasContext(context);
}

// Makes the sub-manager when the collection is new to the object, then the record through the
// virtual createContextData. An existing context is a success and changes nothing.
// eNotImplementedYet covers both an object without a manager and a class whose extension makes no
// records.
Tavo::ErrorStatus KtDbObjectContextPE::addContext(KtDbObject *object,
                                                  const KtDbObjectContext &context) const
{
    KtDbObjectContextDataManager *manager = cdmManagerOf(object);
    if (!manager)
        return Tavo::eNotImplementedYet;
    KtDbContextDataSubManager *sub = manager->getSubManager(context.collectionName());
    if (!sub) {
        sub = new KtDbContextDataSubManager(context.collectionName());
        (void)manager->addSubManager(sub);
    }
    // Besides saving work, this keeps addContextData from meeting a taken key, where it would
    // delete the new record.
    if (sub->hasContext(context))
        return Tavo::eOk;
    KtDbObjectContextData *record = createContextData(object, context, context);
    if (!record)
        return Tavo::eNotImplementedYet;
    // The first record of a collection becomes its default, so getDefaultContextData has something
    // to find. The flag is set before addContextData, because that call takes the record over.
    if (sub->getDataCount() == 0)
        record->setIsDefault(true);
    sub->addContextData(record);
    return Tavo::eOk;
}

// Two failures can be told apart: eNotImplementedYet means no manager or no sub-manager for the
// collection, while eKeyNotFound, passed on from the sub-manager, means that it has no such
// context.
Tavo::ErrorStatus KtDbObjectContextPE::removeContext(KtDbObject *object,
                                                     const KtDbObjectContext &context) const
{
    KtDbObjectContextDataManager *manager = cdmManagerOf(object);
    KtDbContextDataSubManager *sub =
            manager ? manager->getSubManager(context.collectionName()) : nullptr;
    if (!sub)
        return Tavo::eNotImplementedYet;
    return sub->removeContextData(context);
}

Tavo::ErrorStatus KtDbObjectContextPE::setDefaultContext(KtDbObject *object,
                                                         const KtDbObjectContext &context)
{
    KtDbObjectContextDataManager *manager = cdmManagerOf(object);
    if (!manager)
        return Tavo::eNotImplementedYet;
    // The outcome of the sub-manager is not passed on. eOk therefore says only that the object has
    // a manager; a caller that must know whether the default changed can ask hasContext first.
    if (KtDbContextDataSubManager *sub = manager->getSubManager(context.collectionName()))
        (void)sub->setDefaultContext(context);
    return Tavo::eOk;
}

KtDbObjectContextData *
KtDbObjectContextPE::getDefaultContextData(const KtDbObject *object,
                                           const KtString &collectionName) const
{
    const KtDbObjectContextDataManager *manager = cdmManagerOf(object);
    const KtDbContextDataSubManager *sub =
            manager ? manager->getSubManager(collectionName) : nullptr;
    return sub ? sub->getDefaultContextData() : nullptr;
}

KtDbObjectContextData *KtDbObjectContextPE::getContextData(const KtDbObject *object,
                                                           const KtDbObjectContext &context) const
{
    const KtDbObjectContextDataManager *manager = cdmManagerOf(object);
    const KtDbContextDataSubManager *sub =
            manager ? manager->getSubManager(context.collectionName()) : nullptr;
    return sub ? sub->getContextData(context) : nullptr;
}

KtDbObjectContextData *KtDbObjectContextPE::getCurrentContextDataEx(const KtDbObject *object,
                                                                    const KtString &collectionName,
                                                                    bool)
{
    if (!object)
        return nullptr;
    // A multileader keeps one record for every scale: that record is current whatever the
    // collection.
    if (KtDbMLeader::cast(object))
        return getMLeaderAnnoScaleDefaultContextData(object);
    // Multiline text gets null here even if a default record exists in its sub-manager;
    // getDefaultContextData would return that one.
    if (KtDbMText::cast(object))
        return nullptr;
    return getDefaultContextData(object, collectionName);
}

// Records are appended, so whatever data already holds stays in front. The pointers still belong
// to the sub-manager and must not be deleted. A missing manager or collection adds nothing and is
// still eOk, since the iterator accepts null.
Tavo::ErrorStatus
KtDbObjectContextPE::getContextDataList(const KtDbObject *object, const KtString &collectionName,
                                        KtArray<KtDbObjectContextData *> &data) const
{
    const KtDbObjectContextDataManager *manager = cdmManagerOf(object);
    KtDbContextDataSubManager *sub = manager ? manager->getSubManager(collectionName) : nullptr;
    for (KtDbObjectContextDataIterator it(sub); !it.done(); it.next())
        if (KtDbObjectContextData *record = it.contextData())
            data.append(record);
    return Tavo::eOk;
}

// Asks under the interface's descriptor, the key used by the rows of g_cdmAttachments for the
// specific entity classes. The result is the shared extension object, which the caller must not
// delete.
KtDbObjectContextPE *KtDbObjectContextPE::getObjectContextPE(const KtDbObject *object)
{
    if (!object)
        return nullptr;
    return KtDbObjectContextPE::cast(object->queryX(KtDbObjectContextInterface::desc()));
}

// The hatch's records are made with the hatch (database/hatch).

namespace {
/// A single-line text record of object for context, filled from the text; null for objects
/// that are no text.
KtDbObjectContextData *cdmMakeTextRecord(const KtDbObject *object, const KtDbObjectContext &context)
{
    if (!KtDbText::cast(object))
        return nullptr;
    // The caller owns the record. It is in no database yet, so addContextData will take it over as
    // it is. The context has to be set, because a record without one is deleted there.
    auto *record = new KtDbTextObjectContextData;
    record->setContext(&context);
    (void)record->copyFrom(object);
    return record;
}
} // namespace

KtDbObjectContextData *KtDbObjectContextTextPE::createContextData(const KtDbObject *object,
                                                                  const KtDbObjectContext &context,
                                                                  const KtDbObjectContext &) const
{
    return cdmMakeTextRecord(object, context);
}

KtDbObjectContextData *KtDbObjectContextMTextPE::createContextData(const KtDbObject *,
                                                                   const KtDbObjectContext &,
                                                                   const KtDbObjectContext &) const
{
    // Null makes addContext answer eNotImplementedYet for multiline text; no record is made
    // through this path. The other extensions that return null here behave the same way.
    return nullptr;
}

KtDbObjectContextData *
KtDbObjectContextDimensionPE::createContextData(const KtDbObject *, const KtDbObjectContext &,
                                                const KtDbObjectContext &) const
{
    return nullptr;
}

KtDbObjectContextData *KtDbObjectContextFcfPE::createContextData(const KtDbObject *object,
                                                                 const KtDbObjectContext &context,
                                                                 const KtDbObjectContext &) const
{
    // A new scale starts where the frame stands.
    const KtDbFcf *frame = KtDbFcf::cast(object);
    // An object of another class yields null before anything is allocated.
    if (!frame)
        return nullptr;
    auto *record = new KtDbFcfObjectContextData;
    record->setContext(&context);
    record->setLocation(frame->location());
    record->setHorizontal(frame->direction());
    return record;
}

KtDbObjectContextData *KtDbObjectContextLeaderPE::createContextData(const KtDbObject *,
                                                                    const KtDbObjectContext &,
                                                                    const KtDbObjectContext &) const
{
    return nullptr;
}

KtDbObjectContextData *KtDbObjectContextMLeaderPE::createContextData(
        const KtDbObject *object, const KtDbObjectContext &context, const KtDbObjectContext &) const
{
    // A new scale starts as a copy of the record the multileader draws with.
    KtDbMLeaderObjectContextData *own = getMLeaderAnnoScaleDefaultContextData(object);
    // Without a record to start from there is nothing to copy, and addContext reports
    // eNotImplementedYet.
    if (!own)
        return nullptr;
    auto *record = new KtDbMLeaderObjectContextData;
    (void)record->copyFrom(own);
    // Set after copyFrom, so that the new context holds whatever the copy brought along from the
    // source record.
    record->setContext(&context);
    return record;
}

KtDbObjectContextData *
KtDbObjectContextBlockReferencePE::createContextData(const KtDbObject *, const KtDbObjectContext &,
                                                     const KtDbObjectContext &) const
{
    return nullptr;
}

KtDbObjectContextData *KtDbObjectContextAttributePE::createContextData(
        const KtDbObject *object, const KtDbObjectContext &context, const KtDbObjectContext &) const
{
    // Shares the text path, so it makes a record for whatever object passes the cast to KtDbText.
    return cdmMakeTextRecord(object, context);
}

KtDbObjectContextData *
KtDbObjectContextDefaultPE::createContextData(const KtDbObject *, const KtDbObjectContext &,
                                              const KtDbObjectContext &) const
{
    return nullptr;
}

namespace {
// One row ties an entity class to its extension. Classes are held as functions, so the descriptors
// are asked for when the extensions are attached and not while the table is initialised. object is
// null until then; once set, it marks the row as attached and is owned by the table.
struct CdmAttachment
{
    KtRxClass *(*entityClass)();
    KtRxClass *(*extensionClass)();
    KtRxClass *(*key)();
    KtRxObject *object;
};

template <class T> KtRxClass *cdmDesc()
{
    return T::desc();
}

// The order of the rows is fixed by the makers array in ktdbAddObjectContextExtensions, which is
// matched by position: a row added or moved here needs the same change there. The last row, for
// KtDbObject, is filed under KtDbObjectContextPE and not under the interface.
CdmAttachment g_cdmAttachments[] = {
        {cdmDesc<KtDbHatch>, cdmDesc<KtDbObjectContextHatchPE>, cdmDesc<KtDbObjectContextInterface>,
         nullptr},
        {cdmDesc<KtDbText>, cdmDesc<KtDbObjectContextTextPE>, cdmDesc<KtDbObjectContextInterface>,
         nullptr},
        {cdmDesc<KtDbMText>, cdmDesc<KtDbObjectContextMTextPE>, cdmDesc<KtDbObjectContextInterface>,
         nullptr},
        {cdmDesc<KtDbDimension>, cdmDesc<KtDbObjectContextDimensionPE>,
         cdmDesc<KtDbObjectContextInterface>, nullptr},
        {cdmDesc<KtDbFcf>, cdmDesc<KtDbObjectContextFcfPE>, cdmDesc<KtDbObjectContextInterface>,
         nullptr},
        {cdmDesc<KtDbLeader>, cdmDesc<KtDbObjectContextLeaderPE>,
         cdmDesc<KtDbObjectContextInterface>, nullptr},
        {cdmDesc<KtDbMLeader>, cdmDesc<KtDbObjectContextMLeaderPE>,
         cdmDesc<KtDbObjectContextInterface>, nullptr},
        {cdmDesc<KtDbBlockReference>, cdmDesc<KtDbObjectContextBlockReferencePE>,
         cdmDesc<KtDbObjectContextInterface>, nullptr},
        {cdmDesc<KtDbAttribute>, cdmDesc<KtDbObjectContextAttributePE>,
         cdmDesc<KtDbObjectContextInterface>, nullptr},
        {cdmDesc<KtDbObject>, cdmDesc<KtDbObjectContextDefaultPE>, cdmDesc<KtDbObjectContextPE>,
         nullptr},
};

template <class T> KtRxObject *cdmMake()
{
    return new T;
}
} // namespace

// The base classes come first: the interface, then KtDbObjectContextPE derived from it, then the
// extensions that name it as their parent. The order among those last ones does not matter here. A
// new extension class needs a line here as well as its table row and maker.
void ktdbRxInitObjectContextExtensions()
{
    KtDbObjectContextInterface::rxInit();
    KtDbObjectContextPE::rxInit();
    KtDbObjectContextMLeaderPE::rxInit();
    KtDbObjectContextHatchPE::rxInit();
    KtDbObjectContextTextPE::rxInit();
    KtDbObjectContextMTextPE::rxInit();
    KtDbObjectContextDimensionPE::rxInit();
    KtDbObjectContextFcfPE::rxInit();
    KtDbObjectContextLeaderPE::rxInit();
    KtDbObjectContextBlockReferencePE::rxInit();
    KtDbObjectContextAttributePE::rxInit();
    KtDbObjectContextDefaultPE::rxInit();
}

void ktdbAddObjectContextExtensions()
{
    KtRxObject *(*makers[])() = {
            cdmMake<KtDbObjectContextHatchPE>,     cdmMake<KtDbObjectContextTextPE>,
            cdmMake<KtDbObjectContextMTextPE>,     cdmMake<KtDbObjectContextDimensionPE>,
            cdmMake<KtDbObjectContextFcfPE>,       cdmMake<KtDbObjectContextLeaderPE>,
            cdmMake<KtDbObjectContextMLeaderPE>,   cdmMake<KtDbObjectContextBlockReferencePE>,
            cdmMake<KtDbObjectContextAttributePE>, cdmMake<KtDbObjectContextDefaultPE>};
    // Counts rows, not attachments, and so advances for skipped rows too. If the row of KtDbText
    // (1) is skipped, KtDbMText still takes makers[2]; counting only attached rows would give it
    // the text extension.
    int i = 0;
    for (CdmAttachment &attachment : g_cdmAttachments) {
        KtRxClass *entity = attachment.entityClass();
        // A row that already has its object is passed over, so calling this twice neither attaches
        // a second extension nor loses the first. A row whose entity or key class is not available
        // is left with a null object.
        if (!attachment.object && entity && attachment.key()) {
            attachment.object = makers[i]();
            (void)entity->addX(attachment.key(), attachment.object);
        }
        ++i;
    }
}

// Undoes ktdbAddObjectContextExtensions for the rows that were attached, and can be called again
// or without a prior attach, since rows with a null object are skipped.
void ktdbRemoveObjectContextExtensions()
{
    for (CdmAttachment &attachment : g_cdmAttachments) {
        if (!attachment.object)
            continue;
        if (KtRxClass *entity = attachment.entityClass())
            (void)entity->delX(attachment.key());
        // The extension is taken off the class before it is deleted, so the class does not keep a
        // pointer to a dead object. Setting the row back to null allows the extensions to be
        // attached again later.
        delete attachment.object;
        attachment.object = nullptr;
    }
}
