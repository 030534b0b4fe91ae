#pragma once

// Not public: the name index of a symbol table, the record stubs sorted by record name.

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtString.h"
#include "PvDatabaseExport.h"

class KtDbStub;

/// The stubs of a table's records in name order, searched by bisection. The index keeps no
/// names: every comparison reads the name of the record behind the stub, so a record renamed
/// behind its back must be moved (recordRenamed) or the index marked (needSorting).
class PVDATABASE_EXPORT KtDbSymbolIndexer
{
public:
    /// The state bits.
    enum : int {
        kBulkAdding = 0x1,   ///< beginAdd was called on an empty index
        kBulkAppended = 0x2, ///< entries appended unsorted since beginAdd
        kNeedsSorting = 0x4  ///< sort before the next search
    };

    /// compareThroughServices: names compare case-insensitively as the symbol services order
    /// them; otherwise case-sensitively.
    KtDbSymbolIndexer(int physicalLength, int growLength, bool compareThroughServices);
    ~KtDbSymbolIndexer();

    KtDbSymbolIndexer(const KtDbSymbolIndexer &) = delete;
    KtDbSymbolIndexer &operator=(const KtDbSymbolIndexer &) = delete;

    /// Negative, 0 or positive.
    int compareSymbol(const wchar_t *first, const wchar_t *second) const;
    /// The stub's record name compared with name.
    int compareSymbol(KtDbStub *stub, const wchar_t *name) const;
    /// Bisection between low and high (inclusive); bit 31 set when an equal entry was met.
    int lowerBound(int low, int high, const wchar_t *name) const;
    /// Whether an entry of that name exists; position = the found or the insertion position
    /// (-1 for a null name). Sorts first when the index was marked.
    bool binarySearch(const wchar_t *name, int &position);
    bool binarySearch(KtDbStub *stub, int &position);
    void sort();

    /// Position of an entry of that name; -1 for none, a null or empty name, an empty index.
    int getIndexBySymbol(const wchar_t *name);
    /// The record name at position; empty outside the index.
    KtString getSymbolByIndex(int position) const;
    KtDbStub *getStubByIndex(int position) const;
    /// Position of stub; -1 when absent or null.
    int getIndexByStub(KtDbStub *stub);
    /// Takes the entry out; null (nothing changes) outside the index.
    KtDbStub *remove(int position);
    /// Inserts at 0 to count; false outside.
    bool insertRecordAt(int position, KtDbStub *stub);
    /// The insertion position of the stub's record name; -1 for an equal entry when duplicates
    /// are not allowed.
    int getInsertIndex(KtDbStub *stub, bool allowDuplicate);
    /// Adds one stub in name order, or appends it unsorted while bulk adding.
    bool addRecord(KtDbStub *stub, bool allowDuplicate);
    /// Bulk adding (only into an empty index): appends without comparing until endAdd, which
    /// sorts once.
    void beginAdd();
    void endAdd();
    /// Empties the index; the element array keeps its capacity.
    void clear();
    void needSorting();
    /// Moves stub to the place of its record's current name; it stays out when another entry
    /// already has that name.
    void recordRenamed(KtDbStub *stub);
    /// Replaces the entry of oldId's record by newId's.
    void renew(const KtDbObjectId &oldId, const KtDbObjectId &newId);

    int count() const { return m_entries.length(); }

    int state() const { return m_state; }

    /// The name of the record behind stub, erased records included; empty when it cannot be
    /// read.
    static KtString recordName(KtDbStub *stub);

private:
    struct _SortItem
    {
        KtString name; // read through an open when the record is not in memory
        KtDbStub *stub = nullptr;
        const wchar_t *resident = nullptr; // the name of a record in memory, read in place
    };

    /// The name of a record in memory, read without opening it; null otherwise.
    static const wchar_t *residentName(KtDbStub *stub);

    /// Forgets the name last found: the entries changed.
    void forgetRecent() { m_recentPosition = -1; }

    /// The name last found and where (-1: none): the entities of one layer ask the same name
    /// in a row, and while the entries stay as they are the bisection would find it there
    /// again. Longer names are not kept.
    static constexpr int kRecentNameCapacity = 64;
    wchar_t m_recentName[kRecentNameCapacity] = {};
    int m_recentPosition = -1;

    KtArray<KtDbStub *> m_entries;
    int m_state = 0;
    bool m_compareThroughServices;
};
