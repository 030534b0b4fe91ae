#pragma once

// A map from names to owned or referenced objects.

#include "KtDbObject.h"

#include <string>
#include <utility>
#include <vector>

/// A map from names to owned or referenced objects. Keys compare without regard to case; the
/// entries keep the order in which they were first set.
class PVDATABASE_EXPORT KtDbDictionary : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbDictionary)
public:
    KtDbDictionary() = default;

    /// id = the entry of key. eInvalidKey for an empty key, eKeyNotFound (id null) when missing.
    Tavo::ErrorStatus getAt(const wchar_t *key, KtDbObjectId &id) const;
    /// Opens the entry of key in mode; object is null on failure.
    Tavo::ErrorStatus getAt(const wchar_t *key, KtDbObject *&object, KtDb::OpenMode mode) const;
    bool has(const wchar_t *key) const;
    bool has(KtDbObjectId id) const;
    /// Enters object under key in the dictionary open for write, replacing an entry of the same
    /// key; an object not in a database yet is added to the dictionary's one first. The dictionary
    /// owns the object afterwards. eNotOpenForWrite, eInvalidKey (null or empty key),
    /// eInvalidInput (null object), eNoDatabase, the status of adding the object, eOk.
    Tavo::ErrorStatus setAt(const wchar_t *key, KtDbObject *object, KtDbObjectId &id);
    /// Drops the entry of key and keeps its object. eKeyNotFound when missing.
    Tavo::ErrorStatus remove(const wchar_t *key);

    int numEntries() const { return static_cast<int>(m_entries.size()); }

private:
    std::vector<std::pair<std::wstring, KtDbObjectId>>::const_iterator
    find(const wchar_t *key) const;

    std::vector<std::pair<std::wstring, KtDbObjectId>> m_entries;
};
