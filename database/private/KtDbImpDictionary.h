#pragma once

// Not public: the implementation of dictionaries, their entry container and iterators.

#include "KtDbDictionary.h"
#include "KtDbImpObject.h"
#include "KtString.h"

#include <cstdint>
#include <map>
#include <vector>

class KtDbDictionaryIteratorImp;

/// The entries of a dictionary: keys to ids in the dictionary's key order.
class PVDATABASE_EXPORT KtDbDictContainer
{
public:
    /// The key order: anonymous keys whose first digit stands at the same place compare their
    /// prefixes without case and then their numbers; every other pair compares without case.
    struct PVDATABASE_EXPORT lessNoCase
    {
        bool operator()(const KtString &a, const KtString &b) const;
    };

    using Map = std::map<KtString, KtDbObjectId, lessNoCase>;
    using iterator = Map::iterator;
    using const_iterator = Map::const_iterator;

    /// end() for a null or empty key.
    const_iterator find(const wchar_t *key) const;
    iterator find(const wchar_t *key);
    /// The first entry (in key order) holding id.
    const_iterator find(KtDbObjectId id) const;
    iterator find(KtDbObjectId id);
    /// Null when absent.
    KtDbObjectId getAt(const wchar_t *key) const;
    /// The key of the first entry holding id; empty when none does.
    const KtString &getKeyAt(KtDbObjectId id) const;

    bool has(const wchar_t *key) const { return find(key) != m_map.end(); }

    bool has(KtDbObjectId id) const { return find(id) != m_map.end(); }

    /// Sets key to id, replacing the id of an equal key; false for a null or empty key or a
    /// null id.
    bool insert(const wchar_t *key, KtDbObjectId id);
    /// Removes the entry and answers its id; null when there is none.
    KtDbObjectId removeAt(const wchar_t *key);
    KtDbObjectId removeAt(KtDbObjectId id);
    KtDbObjectId removeAt(iterator position);
    /// Moves the entry of oldKey to newKey; false when newKey is null, empty or present, or
    /// oldKey is absent.
    bool renameKey(const wchar_t *oldKey, const wchar_t *newKey);

    int count() const { return static_cast<int>(m_map.size()); }

    void clear() { m_map.clear(); }

    iterator begin() { return m_map.begin(); }

    iterator end() { return m_map.end(); }

    const_iterator begin() const { return m_map.begin(); }

    const_iterator end() const { return m_map.end(); }

private:
    Map m_map;
};

/// The implementation of KtDbDictionary.
class PVDATABASE_EXPORT KtDbImpDictionary : public KtDbImpObject
{
public:
    /// Opcodes of the partial undo records.
    enum UndoOpcode : short {
        kUndoAdded = 1,
        kUndoRemoved = 2,
        kUndoRenamed = 3,
        kUndoSwapped = 4,
        kUndoTreatAsHard = 5,
        kUndoMergeStyle = 6
    };

    explicit KtDbImpDictionary(KtDbObject *facade);
    /// Detaches the iterators still open on the dictionary.
    ~KtDbImpDictionary() override;

    // Overrides, in slot order.
    Tavo::ErrorStatus subErase(bool erasing) override;
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    KtDb::DuplicateRecordCloning mergeStyle() const override;
    Tavo::ErrorStatus applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj) override;
    void erased(const KtDbObject *dbObj, bool erasing) override;
    void goodbye(const KtDbObject *dbObj) override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    virtual void setMergeStyle(KtDb::DuplicateRecordCloning style);

    // Files of older versions.
    /// Before a save in version: the entries convert themselves; up to AC1014 keys an older
    /// file cannot hold are written short, the full keys kept in the key record of the
    /// extension dictionary; from AC1010 to AC1012 the hard-ownership flag goes into the
    /// "ACAD" extended data. eUnsupportedFileFormat before AC1010.
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    /// After a load: the full keys and the flag come back and leave the key record and the
    /// extended data; eInvalidResBuf for a malformed key block or flag. The entries compose
    /// themselves unless the loader composes each object as it reads it. Run after a save, it
    /// ends the leaving out of entries: later files hold them again.
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;

    // The operations of KtDbDictionary.
    Tavo::ErrorStatus getAt(const wchar_t *key, KtDbObjectId &id) const;
    Tavo::ErrorStatus getAt(const wchar_t *key, KtDbObject *&object, KtDb::OpenMode mode) const;
    Tavo::ErrorStatus nameAt(KtDbObjectId id, wchar_t *&name) const;
    Tavo::ErrorStatus nameAt(KtDbObjectId id, KtString &name) const;
    bool has(const wchar_t *key) const;
    bool has(KtDbObjectId id) const;
    int numEntries() const;
    Tavo::ErrorStatus remove(const wchar_t *key, KtDbObjectId &id);
    Tavo::ErrorStatus remove(KtDbObjectId id);
    bool setName(const wchar_t *oldKey, const wchar_t *newKey);
    Tavo::ErrorStatus setAt(const wchar_t *key, KtDbObject *object, KtDbObjectId &id);
    bool isTreatElementsAsHard() const;
    void setTreatElementsAsHard(bool doIt);
    KtDbDictionaryIterator *newIterator() const;

    /// "*A" and the anonymous counter, which then moves on past every key present.
    KtString generateAnonyName();
    /// Inserts a raw entry. eDuplicateKey when the container refuses it.
    Tavo::ErrorStatus _setAt(const wchar_t *key, KtDbObjectId id);
    /// Replaces the id of key. eKeyNotFound.
    Tavo::ErrorStatus _swapValue(const wchar_t *key, KtDbObjectId id);
    void _attachNewIterator(KtDbDictionaryIteratorImp *iterator);
    void _detachIterator(KtDbDictionaryIteratorImp *iterator);
    /// Moves every iterator standing on id on to the next entry.
    void _notifyIteratorsForItemRemove(KtDbObjectId id);

    const KtDbDictContainer &entries() const { return m_entries; }

    /// Whether the file being saved leaves out the entry of id (see decomposeForSave).
    bool isLeftOutOfSave(KtDbObjectId id) const;

    std::uint32_t anonymousCounter() const { return m_anonymousCounter; }

private:
    /// Makes the dictionary the owner of object and a persistent reactor of it.
    Tavo::ErrorStatus maintainOwnerShip(KtDbObject *object, KtDbObjectId id, bool take);
    /// Removes the entry at position with undo record 2, telling the iterators.
    Tavo::ErrorStatus removeEntry(KtDbDictContainer::iterator position, KtDbObjectId &id);
    /// Starts a partial undo record with opcode; null when none is to be written.
    KtDbDwgFiler *beginUndoRecord(UndoOpcode opcode);
    void recordAdded(const wchar_t *key);
    void recordRemoved(const wchar_t *key, KtDbObjectId id);
    void recordRenamed(const wchar_t *oldKey, const wchar_t *newKey);
    void recordSwapped(const wchar_t *key, KtDbObjectId oldId);
    /// The key read from a file: anonymous keys numbered anew from the counter.
    KtString renumberedFileKey(const wchar_t *key);

    std::vector<KtDbDictionaryIteratorImp *> m_iterators;
    KtDbDictContainer m_entries;
    std::uint32_t m_anonymousCounter = 0;
    bool m_treatElementsAsHard = false;
    KtDb::DuplicateRecordCloning m_mergeStyle = KtDb::kDrcIgnore;
    // The entries a save leaves out of its file, from its decompose to the composing after it.
    std::vector<KtDbObjectId> m_leftOutOfSave;
};

/// The iterator over a dictionary's entries.
class PVDATABASE_EXPORT KtDbDictionaryIteratorImp : public KtDbDictionaryIterator
{
    KTRX_DECLARE_CLASS(KtDbDictionaryIteratorImp)
public:
    explicit KtDbDictionaryIteratorImp(KtDbImpDictionary *dictionary);
    /// Unregisters the iterator from its dictionary.
    ~KtDbDictionaryIteratorImp() override;

    const wchar_t *name() const override;
    Tavo::ErrorStatus getObject(KtDbObject *&object, KtDb::OpenMode mode) override;
    KtDbObjectId objectId() const override;
    bool done() const override;
    bool next() override;
    bool setPosition(KtDbObjectId id) override;

    /// Moves on when the current entry holds id.
    void dictItemRemoveNotify(KtDbObjectId id);
    /// Detaches when dictionary is the owner.
    void detachOwnerDict(const KtDbImpDictionary *dictionary);

private:
    KtDbImpDictionary *m_pDictionary;
    KtDbDictContainer::const_iterator m_position;
};

/// The implementation of KtDbDictionaryWithDefault.
class PVDATABASE_EXPORT KtDbImpDictionaryWithDefault : public KtDbImpDictionary
{
public:
    explicit KtDbImpDictionaryWithDefault(KtDbObject *facade);

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// AC1500, maintenance release 37.
    Tavo::ErrorStatus
    getObjectBirthVersion(KtDb::KtDbDwgVersion &version,
                          KtDb::MaintenanceReleaseVersion &release) const override;

    KtDbObjectId defaultId() const;

    /// Takes id only when it is an entry.
    Tavo::ErrorStatus setDefaultId(const KtDbObjectId &id);

private:
    KtDbObjectId m_defaultId;
};
