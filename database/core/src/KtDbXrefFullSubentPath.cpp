// Filing of full subentity paths that carry xref handles.

#include "KtDbXrefFullSubentPath.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtString.h"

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
    int count = 0;
    if (filer->readInt32(&count) != Tavo::eOk || count <= 0)
        return filer->filerStatus();
    // The counts come from the data: nothing is reserved for them, and the first failed read
    // ends the path where it is.
    for (int i = 0; i < count; ++i) {
        KtDbSoftPointerId id;
        if (filer->readSoftPointerId(&id) != Tavo::eOk)
            return filer->filerStatus();
        objectIds().append(id);
    }
    unsigned int type = 0;
    if (filer->readUInt32(&type) != Tavo::eOk)
        return filer->filerStatus();
    subentId().setType(type);
    if (type != KtDbSubentId::kClassType)
        subentId().setTypeClass(nullptr);
    int index = 0;
    if (filer->readInt32(&index) != Tavo::eOk)
        return filer->filerStatus();
    subentId().setIndex(index);
    int handleCount = 0;
    if (filer->readInt32(&handleCount) != Tavo::eOk)
        return filer->filerStatus();
    for (int i = 0; i < handleCount; ++i) {
        KtString text;
        if (filer->readString(text) != Tavo::eOk)
            return filer->filerStatus();
        m_xrefObjHandles.append(KtDbHandle(text.kwszPtr()));
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbXrefFullSubentPath::dxfOut(KtDbDxfFiler *filer, int baseGroupCode) const
{
    if (!filer)
        return Tavo::eInvalidInput;
    const KtDbObjectIdArray &ids = objectIds();
    if (ids.isEmpty())
        return Tavo::eOk;
    for (const KtDbObjectId &id : ids)
        (void)filer->writeObjectId(static_cast<short>(baseGroupCode + 331), id);
    (void)filer->writeInt16(static_cast<short>(baseGroupCode + 73),
                            static_cast<short>(subentId().type()));
    (void)filer->writeInt32(static_cast<short>(baseGroupCode + 91),
                            static_cast<int>(subentId().index()));
    for (const KtDbHandle &handle : m_xrefObjHandles) {
        wchar_t text[17] = {};
        handle.getIntoAsciiBuffer(text);
        (void)filer->writeString(static_cast<short>(baseGroupCode + 301), text);
    }
    return filer->filerStatus();
}
