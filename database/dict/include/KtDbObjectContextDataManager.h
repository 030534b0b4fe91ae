#pragma once

// The context data records of one annotative object: kept in memory per context collection and
// mirrored into the object's extension dictionary under "AcDbContextDataManager".

#include "KtDbObjectId.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <map>
#include <string>

class KtDbDwgFiler;
class KtDbObject;
class KtDbObjectContext;
class KtDbObjectContextData;
class KtDbObjectContextPE;

/// The records of one object for one context collection, keyed by the identifier of their
/// context. The sub-manager owns the records its entries hold.
class PVDATABASE_EXPORT KtDbContextDataSubManager
{
public:
    struct Entry
    {
        /// The database-resident record; null while the record lives in memory only.
        KtDbObjectId recordId;
        /// The in-memory record: a private copy of the resident one, or the record itself.
        KtDbObjectContextData *record = nullptr;
    };

    explicit KtDbContextDataSubManager(const KtString &collectionName);
    ~KtDbContextDataSubManager();
    KtDbContextDataSubManager(const KtDbContextDataSubManager &) = delete;
    KtDbContextDataSubManager &operator=(const KtDbContextDataSubManager &) = delete;

    int getDataCount() const;
    /// Adds a record: a record without id itself (the sub-manager takes it), a resident one as
    /// a private copy. Records without context, and keys held already, add nothing; a record
    /// without id that is not taken is destroyed.
    void addContextData(KtDbObject *record);
    bool hasContext(const KtDbObjectContext &context) const;
    KtDbObjectContextData *getContextData(const KtDbObjectContext &context) const;
    /// The first record in key order with the default flag, or null.
    KtDbObjectContextData *getDefaultContextData() const;
    /// eKeyNotFound when no entry of the context holds a record; otherwise the default flag
    /// goes to the records of that context alone.
    Tavo::ErrorStatus setDefaultContext(const KtDbObjectContext &context);
    /// Erases the resident record and drops the entry; the default flag passes to the first
    /// record left. eKeyNotFound when there is no entry of the context.
    Tavo::ErrorStatus removeContextData(const KtDbObjectContext &context);
    /// With all, erases every resident record and drops every entry; without, keeps the
    /// default record and drops the others, erasing their resident records.
    void removeAllContextData(bool all);

    const KtString &collectionName() const { return m_collectionName; }

    KtDbObjectId subDictionaryId() const { return m_subDictionaryId; }

    void setSubDictionaryId(const KtDbObjectId &id) { m_subDictionaryId = id; }

    std::map<long long, Entry> &entries() { return m_entries; }

    const std::map<long long, Entry> &entries() const { return m_entries; }

    /// Drops every entry and destroys its record.
    void clear();
    /// Enters entry under key unless the key is held; false (and nothing kept) when it is.
    bool insert(long long key, const Entry &entry);

private:
    std::map<long long, Entry> m_entries;
    KtString m_collectionName;
    KtDbObjectId m_subDictionaryId;
};

/// The walk over the records of one sub-manager in ascending key order.
class PVDATABASE_EXPORT KtDbObjectContextDataIterator
{
public:
    explicit KtDbObjectContextDataIterator(KtDbContextDataSubManager *subManager);

    /// The record at the position; null at the end.
    KtDbObjectContextData *contextData() const;
    bool done() const;
    /// False when at the end already; otherwise advances and answers whether it is not at the
    /// end now.
    bool next();

private:
    KtDbContextDataSubManager *m_pSubManager;
    std::map<long long, KtDbContextDataSubManager::Entry>::iterator m_position;
};

/// The context data records of one object, per collection.
class PVDATABASE_EXPORT KtDbObjectContextDataManager
{
public:
    KtDbObjectContextDataManager() = default;
    ~KtDbObjectContextDataManager();
    KtDbObjectContextDataManager(const KtDbObjectContextDataManager &) = delete;
    KtDbObjectContextDataManager &operator=(const KtDbObjectContextDataManager &) = delete;

    /// The sub-manager of that collection, or null.
    KtDbContextDataSubManager *getSubManager(const KtString &collectionName) const;
    /// eDuplicateKey when one of its collection is held (the caller keeps it); otherwise the
    /// manager takes it.
    Tavo::ErrorStatus addSubManager(KtDbContextDataSubManager *subManager);

    /// Rebuilds the sub-managers from the object's extension dictionary.
    Tavo::ErrorStatus updateFromExtensionDictionary(const KtDbObject *object);
    /// Files the in-memory records into the object's extension dictionary.
    Tavo::ErrorStatus saveToExtensionDictionary(const KtDbObject *object);
    /// Creates missing dictionaries and clears record ids that no longer point into them.
    void validateCachedPointers(const KtDbObject *object);

    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const;
    /// eOk, or the status of a record that could not be read (its class unknown or its fields
    /// cut short); the object and the extension are not used.
    Tavo::ErrorStatus dwgInFields(const KtDbObject *object, const KtDbObjectContextPE *extension,
                                  KtDbDwgFiler *filer);

    KtDbObjectId managerDictionaryId() const { return m_managerDictionaryId; }

    const std::map<std::wstring, KtDbContextDataSubManager *> &subManagers() const
    {
        return m_subManagers;
    }

private:
    std::map<std::wstring, KtDbContextDataSubManager *> m_subManagers;
    KtDbObjectId m_managerDictionaryId;
};
