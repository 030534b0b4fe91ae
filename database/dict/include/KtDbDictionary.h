#pragma once

// A map from names to owned objects, and the iterator over it.

#include "KtDbObject.h"

class KtDbImpDictionary;
class KtString;

/// The walk over a dictionary's entries in key order. newIterator makes one; the caller deletes
/// it. An iterator whose dictionary goes away is detached and answers as done.
class PVDATABASE_EXPORT KtDbDictionaryIterator : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbDictionaryIterator)
public:
    ~KtDbDictionaryIterator() override = default;

    /// The current key; null when detached or done.
    virtual const wchar_t *name() const = 0;
    /// Opens the current entry's object in mode. eIteratorDone when detached or done, else the
    /// status of the open; object is null on failure.
    virtual Tavo::ErrorStatus getObject(KtDbObject *&object, KtDb::OpenMode mode) = 0;
    /// The current id; null when done.
    virtual KtDbObjectId objectId() const = 0;
    /// True when detached or past the last entry.
    virtual bool done() const = 0;
    /// Moves to the next entry; false at the end or when detached.
    virtual bool next() = 0;
    /// Moves to the entry holding id; false for a null id, when detached or when no entry holds
    /// it (the iterator is then done).
    virtual bool setPosition(KtDbObjectId id) = 0;

protected:
    KtDbDictionaryIterator() = default;
};

/// A map from names to owned objects. Keys compare without regard to case, and anonymous keys
/// ("*A" and a number) by their number; entries are kept and walked in key order. Every object
/// stored is owned by the dictionary, and erasing an entry's object removes its entry.
class PVDATABASE_EXPORT KtDbDictionary : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbDictionary)
public:
    /// An empty dictionary: merge style 1, entries soft-owned.
    KtDbDictionary();
    ~KtDbDictionary() override;

    /// id = the entry of key; id is null on failure. eInvalidKey (null or empty key),
    /// eKeyNotFound, eOk.
    Tavo::ErrorStatus getAt(const wchar_t *key, KtDbObjectId &id) const;
    /// Opens the entry of key in mode; object is null on failure. eInvalidKey, eKeyNotFound, or
    /// the status of the open (erased objects are not opened).
    Tavo::ErrorStatus getAt(const wchar_t *key, KtDbObject *&object, KtDb::OpenMode mode) const;
    /// A new copy of the key of id (ktutNewString; the caller frees it). eKeyNotFound when id is
    /// no entry (name is null), else the allocation's status.
    Tavo::ErrorStatus nameAt(KtDbObjectId id, wchar_t *&name) const;
    /// name = the key of id, empty when id is no entry. eKeyNotFound, eOk.
    Tavo::ErrorStatus nameAt(KtDbObjectId id, KtString &name) const;
    bool has(const wchar_t *key) const;
    bool has(KtDbObjectId id) const;
    int numEntries() const;

    /// Drops the entry of key; its object stays, without the dictionary as reactor. eKeyNotFound,
    /// or the status of opening the object (the entry is gone already).
    Tavo::ErrorStatus remove(const wchar_t *key);
    /// The same, and id = the removed entry's id.
    Tavo::ErrorStatus remove(const wchar_t *key, KtDbObjectId &id);
    /// Drops the first entry holding id.
    Tavo::ErrorStatus remove(KtDbObjectId id);
    /// Moves the entry of oldKey to newKey. false when newKey is null or empty or present (a
    /// change of letter case only is present), or oldKey is absent.
    bool setName(const wchar_t *oldKey, const wchar_t *newKey);
    /// Stores object under key in the dictionary open for write and makes the dictionary its
    /// owner; an object without id is added to the dictionary's database first. A key starting
    /// with "*" stands for the next free anonymous key "*A<n>". An existing entry of key is
    /// replaced and its former object erased. id = the object's id. eInvalidKey (null or empty
    /// key), eNullEntityPointer, eNotOpenForWrite (object with id not open for write),
    /// eNoDatabase, the status of adding or opening, eOtherObjectsBusy, eOk.
    Tavo::ErrorStatus setAt(const wchar_t *key, KtDbObject *object, KtDbObjectId &id);

    bool isTreatElementsAsHard() const;
    /// Entries hard-owned (true) or soft-owned (false).
    void setTreatElementsAsHard(bool doIt);

    /// A new iterator on the first entry; the caller deletes it before the dictionary goes.
    KtDbDictionaryIterator *newIterator() const;

    // Overrides of KtDbObject, forwarded to the implementation.
    Tavo::ErrorStatus subErase(bool erasing) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// The duplicate-record-cloning rule, kDrcIgnore for a new dictionary.
    KtDb::DuplicateRecordCloning mergeStyle() const override;
    void erased(const KtDbObject *dbObj, bool erasing = true) override;
    void goodbye(const KtDbObject *dbObj) override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    /// How duplicate entries are handled when objects are cloned into another drawing.
    virtual void setMergeStyle(KtDb::DuplicateRecordCloning style);

protected:
    /// For derived classes, which bind their own implementation.
    explicit KtDbDictionary(KtDbSystemInternals *);

private:
    KtDbImpDictionary *imp() const;
};
