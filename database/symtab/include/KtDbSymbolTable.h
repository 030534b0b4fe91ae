#pragma once

// A table of named records: the base of the symbol tables.

#include "KtDbObject.h"

#include <string>
#include <utility>
#include <vector>

class KtDbSymbolTableRecord;

/// A table of named records: the base of the symbol tables. Names compare without regard to
/// case; the records keep the order in which they were added.
class PVDATABASE_EXPORT KtDbSymbolTable : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbSymbolTable)
public:
    KtDbSymbolTable() = default;

    /// id = the record called name; erased records are found only with getErased. eKeyNotFound
    /// (id null) when there is none, eInvalidInput for a null name.
    Tavo::ErrorStatus getAt(const wchar_t *name, KtDbObjectId &id, bool getErased = false) const;
    /// Whether a record that is not erased is called name.
    bool has(const wchar_t *name) const;
    bool has(KtDbObjectId id) const;
    /// Adds record, which must be named, to the table open for write; a record not in a database
    /// yet is added to the table's one first. The table owns the record afterwards.
    /// eNotOpenForWrite, eInvalidInput (null or nameless record), eDuplicateRecordName, eNoDatabase
    /// (table not in a database), the status of adding the record, eOk.
    Tavo::ErrorStatus add(KtDbSymbolTableRecord *record);
    Tavo::ErrorStatus add(KtDbObjectId &id, KtDbSymbolTableRecord *record);

    /// The number of records, erased ones included.
    int numRecords() const { return static_cast<int>(m_records.size()); }

    /// The id of the index-th record in the order added; null past the end.
    KtDbObjectId recordAt(int index) const;
    /// id = the index-th record in the order added. eRecordNotInTable (id null) for a position
    /// outside the table or an empty entry.
    Tavo::ErrorStatus getAtIndex(int index, KtDbObjectId &id) const;

    /// The table's type name in DXF ("LAYER", "LTYPE" ...), written as group 2 after the
    /// table's group 0; each kind of table answers its own, the base the empty text.
    virtual const wchar_t *dxfTableTypeName() const;

private:
    std::vector<std::pair<std::wstring, KtDbObjectId>> m_records;
};
