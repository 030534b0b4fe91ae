#pragma once

// The base of the lookup structures a block keeps over its entities, and the filter manager
// that adds, finds and removes the filters of a block reference.

#include "KtDbDate.h"
#include "KtDbObject.h"

#include <cstdint>

class KtDbBlockChangeIterator;
class KtDbBlockReference;
class KtDbFilter;
class KtDbFilteredBlockIterator;
class KtDbImpIndex;
class KtDbIndexUpdateData;

/// An index over the entities of a block, kept in the block's "ACAD_INDEX" dictionary. Indexes
/// come from drawing files and go back to them; none is built here, so the iteration and
/// rebuilding operations answer as unsupported.
class PVDATABASE_EXPORT KtDbIndex : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbIndex)
public:
    KtDbIndex();
    ~KtDbIndex() override;

    /// Null: no filtered iteration is provided.
    virtual KtDbFilteredBlockIterator *newIterator(const KtDbFilter *filter) const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus rebuildFull(KtDbIndexUpdateData *updateData);
    /// The null id.
    virtual KtDbObjectId objectBeingIndexedId() const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus rebuildModified(KtDbBlockChangeIterator *changes);

    void setLastUpdatedAt(const KtDbDate &time);
    KtDbDate lastUpdatedAt() const;
    /// Takes time in universal time and stores it as local time.
    void setLastUpdatedAtU(const KtDbDate &time);
    /// The stored date in universal time.
    KtDbDate lastUpdatedAtU() const;
    /// Whether the index was updated no earlier than the drawing (TDUPDATE); false for an index
    /// outside a database.
    bool isUptoDate() const;

protected:
    /// A facade without implementation: the derived constructor installs its own.
    explicit KtDbIndex(KtDbSystemInternals *internals);

private:
    KtDbImpIndex *imp() const;
};

/// What a rebuild would be told about the ids it indexes; nothing is kept.
class PVDATABASE_EXPORT KtDbIndexUpdateData
{
public:
    KtDbIndexUpdateData() = default;
    KtDbIndexUpdateData(const KtDbIndexUpdateData &) = default;
    KtDbIndexUpdateData &operator=(const KtDbIndexUpdateData &) = default;
    ~KtDbIndexUpdateData() = default;

    /// Each answers eNotImplementedYet and changes nothing.
    Tavo::ErrorStatus addId(KtDbObjectId id);
    Tavo::ErrorStatus setIdFlags(KtDbObjectId id, std::uint8_t flags);
    Tavo::ErrorStatus setIdData(KtDbObjectId id, std::uint32_t data);
    Tavo::ErrorStatus getIdData(KtDbObjectId id, std::uint32_t &data) const;
    Tavo::ErrorStatus getIdFlags(KtDbObjectId id, std::uint8_t &flags) const;
    Tavo::ErrorStatus getFlagsAndData(KtDbObjectId id, std::uint8_t &flags,
                                      std::uint32_t &data) const;
};

/// Iteration of a block through several filters at once; no class provides it.
class PVDATABASE_EXPORT KtDbCompositeFilteredBlockIterator
{
public:
    virtual ~KtDbCompositeFilteredBlockIterator() = default;

    virtual Tavo::ErrorStatus start() = 0;
    virtual KtDbObjectId next() = 0;
    virtual KtDbObjectId id() const = 0;
    virtual Tavo::ErrorStatus seek(KtDbObjectId id) = 0;
    virtual Tavo::ErrorStatus init(KtDbFilter *const *filters, int count,
                                   const KtDbObjectId &block) = 0;

    /// Null: no such iterator is provided.
    static KtDbCompositeFilteredBlockIterator *newIterator(KtDbFilter *const *filters, int count,
                                                           const KtDbObjectId &block);
};

/// The filters of a block reference, held by its extension dictionary's "ACAD_FILTER"
/// dictionary. Every operation answers eOk; a missing dictionary just means no filter.
namespace KtDbIndexFilterManager {
PVDATABASE_EXPORT extern const wchar_t *const filterDictName;
PVDATABASE_EXPORT extern const wchar_t *const indexDictName;

/// Stores filter in "ACAD_FILTER" (made when missing, hard-owning its entries): a spatial
/// filter under "SPATIAL", replacing any earlier one, any other under a new anonymous key.
/// The reference must be open for write; filter is closed by the caller.
PVDATABASE_EXPORT Tavo::ErrorStatus addFilter(KtDbBlockReference *reference, KtDbFilter *filter);
/// Erases the first filter of exactly that class; removing the only filter removes
/// "ACAD_FILTER" and, when nothing else is left, the extension dictionary.
PVDATABASE_EXPORT Tavo::ErrorStatus removeFilter(KtDbBlockReference *reference,
                                                 const KtRxClass *filterClass);
/// The first filter of exactly that class, open in mode (the caller closes it); null when
/// there is none.
PVDATABASE_EXPORT Tavo::ErrorStatus getFilter(KtDbBlockReference *reference,
                                              const KtRxClass *filterClass, KtDb::OpenMode mode,
                                              KtDbFilter *&filter);
/// The filter at position (0 first, in dictionary order), open in mode; null past the end.
PVDATABASE_EXPORT Tavo::ErrorStatus getFilter(KtDbBlockReference *reference, int position,
                                              KtDb::OpenMode mode, KtDbFilter *&filter);
/// The number of filters; 0 without "ACAD_FILTER".
PVDATABASE_EXPORT int numFilters(const KtDbBlockReference *reference);
} // namespace KtDbIndexFilterManager
