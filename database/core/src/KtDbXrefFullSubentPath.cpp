// Filing of full subentity paths that carry xref handles.

#include "KtDbXrefFullSubentPath.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"

// Files a subentity path together with the xref handles kept beside it. The DWG pair passes the
// work to shared path functions, while DXF output writes the items itself. A null filer gives
// eInvalidInput in each of the three methods.
Tavo::ErrorStatus KtDbXrefFullSubentPath::dwgOut(KtDbDwgFiler *filer) const
{
    if (!filer)
        return Tavo::eInvalidInput;
    return dwgOutForKtDbFullSubentPath(objectIds(), subentId(), m_xrefObjHandles, true, filer);
}

Tavo::ErrorStatus KtDbXrefFullSubentPath::dwgIn(KtDbDwgFiler *filer)
{
    if (!filer)
        return Tavo::eInvalidInput;
    // Every handle is kept, a null one too.
    return dwgInForKtDbFullSubentPath(*this, m_xrefObjHandles, filer, true);
}

Tavo::ErrorStatus KtDbXrefFullSubentPath::dxfOut(KtDbDxfFiler *filer, int baseGroupCode) const
{
    if (!filer)
        return Tavo::eInvalidInput;
    const KtDbObjectIdArray &ids = objectIds();
    if (ids.isEmpty())
        return Tavo::eOk;
    // With a base code of 0 the ids go out as 331, the type as 73, the index as 91 and the handles
    // as 301; a base of 1 moves each code up by one.
    for (const KtDbObjectId &id : ids)
        (void)filer->writeObjectId(static_cast<short>(baseGroupCode + 331), id);
    (void)filer->writeInt16(static_cast<short>(baseGroupCode + 73),
                            static_cast<short>(subentId().type()));
    (void)filer->writeInt32(static_cast<short>(baseGroupCode + 91),
                            static_cast<int>(subentId().index()));
    for (const KtDbHandle &handle : m_xrefObjHandles) {
        // Room for the 16 hex digits of a 64-bit handle and the closing null.
        wchar_t text[17] = {};
        handle.getIntoAsciiBuffer(text);
        (void)filer->writeString(static_cast<short>(baseGroupCode + 301), text);
    }
    return filer->filerStatus();
}
