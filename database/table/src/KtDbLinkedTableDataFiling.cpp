// The DWG and DXF forms of linked table data and of its records, and the preparation before a
// save.

#include "KtDbLinkedTableDataImp.h"

// Until the forms land the object files its linked-data part only.
Tavo::ErrorStatus KtDbLinkedTableDataImp::dwgInFields(KtDbDwgFiler *filer)
{
    return KtDbLinkedDataImp::dwgInFields(filer);
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    return KtDbLinkedDataImp::dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::dxfInFields(KtDbDxfFiler *filer)
{
    return KtDbLinkedDataImp::dxfInFields(filer);
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    return KtDbLinkedDataImp::dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                           KtDbObject *&replaceObj,
                                                           KtDbObjectId &replaceId,
                                                           bool &exchangeXData)
{
    return KtDbImpObject::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
}
