#pragma once

// Object ids: the value that names a database object while its database is in memory.

#include "PvDatabaseExport.h"

class KtDbDatabase;
class KtDbHandle;
class KtDbStub;

/// One pointer to the object's stub in the database's handle table; the null pointer is the
/// null id. Ids compare by stub address, so their order is the order of stubs in memory, not of
/// handles.
class PVDATABASE_EXPORT KtDbObjectId
{
public:
    constexpr KtDbObjectId() = default;

    constexpr KtDbObjectId(KtDbStub *stub) : m_id(stub) {}

    constexpr operator KtDbStub *() const { return m_id; }

    constexpr bool isNull() const { return m_id == nullptr; }

    void setNull() { m_id = nullptr; }

    /// The database of the stub at the end of the redirection chain; null for the null id.
    KtDbDatabase *database() const;
    /// The database of the stub itself, redirection not followed.
    KtDbDatabase *originalDatabase() const;
    /// Replaces the id by the end of its redirection chain and returns it.
    KtDbObjectId &convertToRedirectedId();
    /// Not null and the stub is not free.
    bool isValid() const;
    /// The stub's erased bit; the null id counts as erased.
    bool isErased() const;

    bool isEffectivelyErased() const { return false; }

    /// Marks the stub erased for good: no undo record, no notice and no subErase, so nothing
    /// can bring the object back. For objects that were never meant to stay, such as dropped
    /// clones. Nothing for the null id.
    void erasePermanently();

    /// The object has not been read from the drawing file yet; false for the null id.
    bool objectLeftOnDisk() const;
    /// The stub's handle, read from the stub itself; 0 for the null id.
    KtDbHandle handle() const;
    KtDbHandle nonForwardedHandle() const;

    static const KtDbObjectId kNull;

private:
    KtDbStub *m_id = nullptr;
};

inline const KtDbObjectId KtDbObjectId::kNull{};

inline bool operator==(const KtDbObjectId &a, const KtDbObjectId &b)
{
    return static_cast<KtDbStub *>(a) == static_cast<KtDbStub *>(b);
}

inline bool operator!=(const KtDbObjectId &a, const KtDbObjectId &b)
{
    return !(a == b);
}

inline bool operator<(const KtDbObjectId &a, const KtDbObjectId &b)
{
    return static_cast<KtDbStub *>(a) < static_cast<KtDbStub *>(b);
}

inline bool operator>(const KtDbObjectId &a, const KtDbObjectId &b)
{
    return b < a;
}

inline bool operator<=(const KtDbObjectId &a, const KtDbObjectId &b)
{
    return !(b < a);
}

inline bool operator>=(const KtDbObjectId &a, const KtDbObjectId &b)
{
    return !(a < b);
}

/// Comparisons of two ids given as their stubs: by address, as the id operators compare.
inline bool c5ObjIdIsEqualTo(const KtDbStub *a, const KtDbStub *b)
{
    return a == b;
}

inline bool c5ObjIdIsLessThan(const KtDbStub *a, const KtDbStub *b)
{
    return a < b;
}

inline bool c5ObjIdIsGreaterThan(const KtDbStub *a, const KtDbStub *b)
{
    return a > b;
}

inline bool c5ObjIdLessThanOrEqual(const KtDbStub *a, const KtDbStub *b)
{
    return a <= b;
}

inline bool c5ObjIdGreaterThanOrEqual(const KtDbStub *a, const KtDbStub *b)
{
    return a >= b;
}

/// The filing kinds of an id: the same single pointer; filers tell them apart when they write.
class PVDATABASE_EXPORT KtDbHardOwnershipId : public KtDbObjectId
{
public:
    using KtDbObjectId::KtDbObjectId;
    constexpr KtDbHardOwnershipId() = default;

    constexpr KtDbHardOwnershipId(const KtDbObjectId &id) : KtDbObjectId(id) {}
};

class PVDATABASE_EXPORT KtDbSoftOwnershipId : public KtDbObjectId
{
public:
    using KtDbObjectId::KtDbObjectId;
    constexpr KtDbSoftOwnershipId() = default;

    constexpr KtDbSoftOwnershipId(const KtDbObjectId &id) : KtDbObjectId(id) {}
};

class PVDATABASE_EXPORT KtDbHardPointerId : public KtDbObjectId
{
public:
    using KtDbObjectId::KtDbObjectId;
    constexpr KtDbHardPointerId() = default;

    constexpr KtDbHardPointerId(const KtDbObjectId &id) : KtDbObjectId(id) {}
};

class PVDATABASE_EXPORT KtDbSoftPointerId : public KtDbObjectId
{
public:
    using KtDbObjectId::KtDbObjectId;
    constexpr KtDbSoftPointerId() = default;

    constexpr KtDbSoftPointerId(const KtDbObjectId &id) : KtDbObjectId(id) {}
};
