// Formatted table data in DWG and DXF: the linked table data, then the table format and the
// merged ranges.

#include "KtDbFormattedTableDataImp.h"

Tavo::ErrorStatus KtDbFormattedTableDataImp::dwgInFields(KtDbDwgFiler *filer)
{
    return KtDbLinkedTableDataImp::dwgInFields(filer);
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    return KtDbLinkedTableDataImp::dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::dxfInFields(KtDbDxfFiler *filer)
{
    return KtDbLinkedTableDataImp::dxfInFields(filer);
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    return KtDbLinkedTableDataImp::dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::dwgIn(KtDbDwgFiler *filer, bool withLinkedData)
{
    return KtDbLinkedTableDataImp::dwgIn(filer, withLinkedData);
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::dwgOut(KtDbDwgFiler *filer, bool withLinkedData) const
{
    return KtDbLinkedTableDataImp::dwgOut(filer, withLinkedData);
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::dxfInFormattedPart(KtDbDxfFiler *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::dxfOutFormattedPart(KtDbDxfFiler *) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                              KtDbObject *&replaceObj,
                                                              KtDbObjectId &replaceId,
                                                              bool &exchangeXData)
{
    return KtDbLinkedTableDataImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
}
