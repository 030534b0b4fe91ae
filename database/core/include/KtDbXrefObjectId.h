#pragma once

// The id of an object together with the handle it has in the xref drawing it comes from.

#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

struct resbuf;

/// A local id and an xref handle. The value is kept as it is given; the operations that would
/// resolve or file it are not available and answer eNotImplementedYet without changing anything.
class PVDATABASE_EXPORT KtDbXrefObjectId
{
public:
    KtDbXrefObjectId() = default;
    KtDbXrefObjectId(const KtDbXrefObjectId &other) = default;
    KtDbXrefObjectId &operator=(const KtDbXrefObjectId &other) = default;

    /// Always false.
    bool isValid() const { return false; }

    /// Both the local ids and the xref handles are equal.
    bool operator==(const KtDbXrefObjectId &other) const
    {
        return m_localId == other.m_localId && m_xrefHandle == other.m_xrefHandle;
    }

    bool operator!=(const KtDbXrefObjectId &other) const { return !(*this == other); }

    /// Makes both fields null.
    void setNull()
    {
        m_localId = KtDbObjectId();
        m_xrefHandle = KtDbHandle();
    }

    /// eNotImplementedYet; id is left as it is.
    Tavo::ErrorStatus resolveObjectId(KtDbObjectId &id) const;
    /// eNotImplementedYet; nothing changes.
    Tavo::ErrorStatus setXrefId(KtDbObjectId id, const KtDbHandle &handle);
    /// eNotImplementedYet; id and handle are left as they are.
    Tavo::ErrorStatus getXrefId(KtDbObjectId &id, KtDbHandle &handle) const;
    /// eNotImplementedYet; nothing changes.
    Tavo::ErrorStatus setLocalId(KtDbObjectId id);
    /// eNotImplementedYet; id is left as it is.
    Tavo::ErrorStatus getLocalId(KtDbObjectId &id) const;
    /// eNotImplementedYet; first and last are left as they are.
    Tavo::ErrorStatus serializeToResbuf(resbuf *&first, resbuf *&last) const;
    /// eNotImplementedYet; nothing changes.
    Tavo::ErrorStatus serializeFromResbuf(const resbuf *first, resbuf *&next);

private:
    KtDbObjectId m_localId;
    KtDbHandle m_xrefHandle;
};
