#pragma once

// A full subentity path with the handles its objects have in xref drawings.

#include "KtDbFullSubentPath.h"

class KtDbDwgFiler;
class KtDbDxfFiler;

/// The ids from the outermost container down to the owning entity, the subentity id, and one
/// handle per xref level the path passes through.
class PVDATABASE_EXPORT KtDbXrefFullSubentPath : public KtDbFullSubentPath
{
public:
    KtDbXrefFullSubentPath() = default;

    KtDbHandleArray &xrefObjHandles() { return m_xrefObjHandles; }

    const KtDbHandleArray &xrefObjHandles() const { return m_xrefObjHandles; }

    /// Appends what dwgOut wrote: the ids, the subentity type and index, and the handles. A
    /// count of 0 ends the reading after it. The filer's status.
    Tavo::ErrorStatus dwgIn(KtDbDwgFiler *filer);
    /// The id count; when it is not 0 the ids (soft pointers), the subentity type and index, the
    /// handle count and each handle as hexadecimal text. The filer's status.
    Tavo::ErrorStatus dwgOut(KtDbDwgFiler *filer) const;
    /// Nothing without ids; else each id with group base + 331, the type with base + 73, the
    /// index with base + 91 and each handle's text with base + 301. The filer's status, eOk when
    /// nothing is written.
    Tavo::ErrorStatus dxfOut(KtDbDxfFiler *filer, int baseGroupCode) const;

private:
    KtDbHandleArray m_xrefObjHandles;
};
