#pragma once

// A walk over one symbol table with name patterns, dependency and per-kind filters, erased
// records on request, a record kept open between calls and an optional array of ids and names.

#include "KtDb.h"
#include "KtDbObjectId.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <vector>

class KtDbDatabase;
class KtDbObject;
class KtDbSymbolTable;
class KtDbSymbolTableIterator;
class KtDbSymbolTableRecord;
class KtTransaction;

namespace KtDbSymbolUtilities {

/// A record's id and name, as the iterator's name array keeps them.
struct PVDATABASE_EXPORT IdNamePair
{
    KtDbObjectId id;
    KtString name;
};

/// The less-than of the sorted name array: the symbol-name order (case folded).
PVDATABASE_EXPORT bool compareIdNamePair(const IdNamePair &first, const IdNamePair &second);

/// The walk over one table kind; each subclass binds it to its table through the services.
/// Calling order: construct, createIterator, prepare, then record and step until done, then
/// close. Records are opened by the iterator and closed by the caller, except in keep-open
/// mode, where the iterator holds the current record until step or close. The transaction
/// paths answer eNotImplementedYet: there are no transactions to open through yet.
class PVDATABASE_EXPORT SymbolTableExIterator
{
public:
    enum Options : int {
        kExactCase = 0x0001,       ///< the pattern is compared exactly, with case
        kSortedArray = 0x0002,     ///< build the name array sorted by name
        kIncludeErased = 0x0008,   ///< visit and open erased records
        kDependentOnly = 0x0010,   ///< only xref-dependent records
        kShapeFilesOnly = 0x0020,  ///< text styles: only shape files
        kNoShapeFiles = 0x0040,    ///< text styles: no shape files
        kXrefBlocksOnly = 0x0080,  ///< blocks: only blocks of external references
        kTableOrderArray = 0x0100, ///< build the name array in table order
        kSortedArray2 = 0x0200,    ///< build the name array sorted by name
        kWildcardNoCase = 0x0400,  ///< the pattern is a wildcard pattern without case
        kWildcardCase = 0x8000     ///< the pattern is a wildcard pattern with case; required
    };

    /// The id is not used; keep-open stays off.
    SymbolTableExIterator(KtDbDatabase *db, int options, KtDbObjectId unused,
                          KtTransaction *transaction = nullptr);
    /// status() is eInvalidInput when kWildcardCase is given without a pattern.
    SymbolTableExIterator(KtDbDatabase *db, int options, const wchar_t *pattern, bool keepOpen,
                          KtTransaction *transaction = nullptr);
    virtual ~SymbolTableExIterator();

    SymbolTableExIterator(const SymbolTableExIterator &) = delete;
    SymbolTableExIterator &operator=(const SymbolTableExIterator &) = delete;

    /// Whether the walk has ended, with the iterator's own transaction.
    virtual bool done();
    /// Opens the table for read, takes a started table iterator from it (skipping erased
    /// records unless kIncludeErased) and closes the table; the status of these steps becomes
    /// status(). The iterator is kept and also returned; null on failure.
    virtual KtDbSymbolTableIterator *createIterator(KtDbDatabase *db);
    /// Opens the table of this kind through the services.
    virtual Tavo::ErrorStatus openSymbolTable(KtDbSymbolTable *&table, KtDb::OpenMode mode,
                                              KtDbDatabase *db) = 0;
    /// Whether the kind filters records of its own (so the filtering walk always runs).
    virtual bool maybeDepend();
    /// Whether record passes the kind's own filter.
    virtual bool checkValid(KtDbSymbolTableRecord *record);
    /// Whether the walk has ended: the next record that passes the pattern and the filters is
    /// found here.
    bool done(KtTransaction *transaction);

    /// Forgets the pattern and the array; when status() is eOk keeps a copy of pattern (null
    /// for none) and builds the array when an array option is set.
    void prepare(const wchar_t *pattern);
    void step();
    /// Opens the current record. eIteratorDone at the end, eInvalidOpenState without a table
    /// iterator, else the open's status.
    Tavo::ErrorStatus record(KtDbSymbolTableRecord *&record, KtTransaction *transaction,
                             KtDb::OpenMode mode);
    Tavo::ErrorStatus record(KtDbSymbolTableRecord *&record, KtDb::OpenMode mode = KtDb::kForRead);
    /// The table iterator's current record (the held one in keep-open mode, upgraded to write
    /// when asked).
    Tavo::ErrorStatus curTableRecord(KtDbSymbolTableRecord *&record, KtDb::OpenMode mode,
                                     KtTransaction *transaction);
    Tavo::ErrorStatus curTableRecordFromTransaction(KtDbSymbolTableRecord *&record,
                                                    KtDb::OpenMode mode,
                                                    KtTransaction *transaction);
    Tavo::ErrorStatus curTableRecordFromTable(KtDbSymbolTableRecord *&record, KtDb::OpenMode mode);
    /// eIteratorDone at the end, eInvalidOpenState without a table iterator.
    Tavo::ErrorStatus recordId(KtDbObjectId &id);
    /// The current array entry's id and name; null and empty outside the array.
    KtDbObjectId recordId() const;
    KtString symRecName() const;

    bool hasOption(int bits) const { return (m_options & bits) != 0; }

    bool isSortNameArrayBuilded() const;
    bool isCurIndexValid() const;

    Tavo::ErrorStatus status() const { return m_status; }

    /// The matches collected by prepare when an array option is set.
    const std::vector<IdNamePair> &nameArray() const { return m_names; }

    /// Releases the held record, the table iterator, the pattern and the array.
    void reset();
    /// reset(); eOk.
    Tavo::ErrorStatus close();
    void buildSortedArray();

protected:
    bool arrayInUse() const { return !m_names.empty() && m_position != -1; }

    bool nameMatches(const wchar_t *name) const;
    void releaseHeld();
    /// The record of id, opened through transaction (erased too under kIncludeErased).
    Tavo::ErrorStatus recordFromTransaction(KtDbSymbolTableRecord *&record, KtDbObjectId id,
                                            KtDb::OpenMode mode, KtTransaction *transaction) const;

    std::vector<IdNamePair> m_names;
    int m_position = -1;
    int m_options = 0;
    Tavo::ErrorStatus m_status = Tavo::eOk;
    wchar_t *m_pattern = nullptr;
    KtDbObject *m_held = nullptr;
    KtDb::OpenMode m_heldMode = KtDb::kForRead;
    bool m_matched = false;
    bool m_keepOpen = false;
    KtDbDatabase *m_db = nullptr;
    KtTransaction *m_transaction = nullptr;
    KtDbSymbolTableIterator *m_iterator = nullptr;
};

/// Blocks; with kXrefBlocksOnly only blocks of external references.
class PVDATABASE_EXPORT KtDbBlockTableExIterator : public SymbolTableExIterator
{
public:
    using SymbolTableExIterator::SymbolTableExIterator;
    Tavo::ErrorStatus openSymbolTable(KtDbSymbolTable *&table, KtDb::OpenMode mode,
                                      KtDbDatabase *db) override;
    bool maybeDepend() override;
    bool checkValid(KtDbSymbolTableRecord *record) override;
};

class PVDATABASE_EXPORT KtDbDimStyleTableExIterator : public SymbolTableExIterator
{
public:
    using SymbolTableExIterator::SymbolTableExIterator;
    Tavo::ErrorStatus openSymbolTable(KtDbSymbolTable *&table, KtDb::OpenMode mode,
                                      KtDbDatabase *db) override;
};

class PVDATABASE_EXPORT KtDbLinetypeTableExIterator : public SymbolTableExIterator
{
public:
    using SymbolTableExIterator::SymbolTableExIterator;
    Tavo::ErrorStatus openSymbolTable(KtDbSymbolTable *&table, KtDb::OpenMode mode,
                                      KtDbDatabase *db) override;
};

class PVDATABASE_EXPORT KtDbRegAppTableExIterator : public SymbolTableExIterator
{
public:
    using SymbolTableExIterator::SymbolTableExIterator;
    Tavo::ErrorStatus openSymbolTable(KtDbSymbolTable *&table, KtDb::OpenMode mode,
                                      KtDbDatabase *db) override;
};

/// Text styles; kNoShapeFiles leaves shape files out, kShapeFilesOnly every other style.
class PVDATABASE_EXPORT KtDbTextStyleTableExIterator : public SymbolTableExIterator
{
public:
    using SymbolTableExIterator::SymbolTableExIterator;
    Tavo::ErrorStatus openSymbolTable(KtDbSymbolTable *&table, KtDb::OpenMode mode,
                                      KtDbDatabase *db) override;
    bool maybeDepend() override;
    bool checkValid(KtDbSymbolTableRecord *record) override;
};

class PVDATABASE_EXPORT KtDbUCSTableExIterator : public SymbolTableExIterator
{
public:
    using SymbolTableExIterator::SymbolTableExIterator;
    Tavo::ErrorStatus openSymbolTable(KtDbSymbolTable *&table, KtDb::OpenMode mode,
                                      KtDbDatabase *db) override;
};

class PVDATABASE_EXPORT KtDbViewTableExIterator : public SymbolTableExIterator
{
public:
    using SymbolTableExIterator::SymbolTableExIterator;
    Tavo::ErrorStatus openSymbolTable(KtDbSymbolTable *&table, KtDb::OpenMode mode,
                                      KtDbDatabase *db) override;
};

class PVDATABASE_EXPORT KtDbViewportTableExIterator : public SymbolTableExIterator
{
public:
    using SymbolTableExIterator::SymbolTableExIterator;
    Tavo::ErrorStatus openSymbolTable(KtDbSymbolTable *&table, KtDb::OpenMode mode,
                                      KtDbDatabase *db) override;
};

class PVDATABASE_EXPORT KtDbLayerTableExIterator : public SymbolTableExIterator
{
public:
    using SymbolTableExIterator::SymbolTableExIterator;
    Tavo::ErrorStatus openSymbolTable(KtDbSymbolTable *&table, KtDb::OpenMode mode,
                                      KtDbDatabase *db) override;
};

/// A new iterator (the caller deletes it) of the table kind numbered as eSymbolTblType (0 block
/// to 8 layer); null for another number.
PVDATABASE_EXPORT SymbolTableExIterator *
newSymbolTableExIterator(int kind, KtDbDatabase *db, int options, const wchar_t *pattern,
                         bool keepOpen, KtTransaction *transaction = nullptr);

} // namespace KtDbSymbolUtilities
