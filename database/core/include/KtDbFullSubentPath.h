#pragma once

// The path to one subentity through nested containers, and its DWG form.

#include "KtArray.h"
#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "KtDbSubentId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbDwgFiler;

using KtDbObjectIdArray = KtArray<KtDbObjectId>;
using KtDbHandleArray = KtArray<KtDbHandle>;

/// The ids from the outermost container down to the entity that owns the subentity, and the
/// subentity's id inside it. A value: copies are deep, and the ids are references only (the
/// path never opens the objects).
class PVDATABASE_EXPORT KtDbFullSubentPath
{
public:
    KtDbFullSubentPath() = default;
    KtDbFullSubentPath(KtDbObjectId entity, std::uint32_t type, std::int64_t index);
    KtDbFullSubentPath(KtDbObjectId entity, const KtDbSubentId &subentId);
    /// The ids keep the given array's physical, logical and grow lengths.
    KtDbFullSubentPath(KtDbObjectIdArray objectIds, const KtDbSubentId &subentId);
    /// The copy's array has exactly as many slots as the source has ids, grow length 8.
    KtDbFullSubentPath(const KtDbFullSubentPath &other);
    /// Keeps its own buffer when it has room for the source's ids, else takes one of exactly
    /// that size.
    KtDbFullSubentPath &operator=(const KtDbFullSubentPath &other);
    ~KtDbFullSubentPath() = default;

    /// Same ids in the same order (compared by stub) and the same subentity id.
    bool operator==(const KtDbFullSubentPath &other) const;

    bool operator!=(const KtDbFullSubentPath &other) const { return !(*this == other); }

    KtDbObjectIdArray &objectIds() { return m_objectIds; }

    const KtDbObjectIdArray &objectIds() const { return m_objectIds; }

    KtDbSubentId &subentId() { return m_subentId; }

    const KtDbSubentId &subentId() const { return m_subentId; }

private:
    KtDbObjectIdArray m_objectIds;
    KtDbSubentId m_subentId;
};

/// Writes the path: Int32 N, then (only for N > 0) N soft pointer ids, the subentity type
/// (UInt32), the low 32 bits of its index (Int32), M = the number of handles when writeHandles
/// else 0 (Int32), and M handles as upper-case hexadecimal texts. The type class is never
/// written. The filer's status.
PVDATABASE_EXPORT Tavo::ErrorStatus
dwgOutForKtDbFullSubentPath(const KtDbObjectIdArray &objectIds, const KtDbSubentId &subentId,
                            const KtDbHandleArray &handles, bool writeHandles, KtDbDwgFiler *filer);

/// Reads what dwgOutForKtDbFullSubentPath writes: ids are appended to the path's, non-null
/// handles (every handle with keepNullHandles) to handles; a type other than 5 clears the type
/// class; the index is sign-extended. N of 0 or less leaves both unchanged. Reading stops at the
/// first failed read, so counts beyond the data keep only what was read. The filer's status.
PVDATABASE_EXPORT Tavo::ErrorStatus dwgInForKtDbFullSubentPath(KtDbFullSubentPath &path,
                                                               KtDbHandleArray &handles,
                                                               KtDbDwgFiler *filer,
                                                               bool keepNullHandles = false);
