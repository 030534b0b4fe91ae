// The dimension's records in DWG and DXF files.

#include "KtDbDimensionImp.h"

Tavo::ErrorStatus KtDbDimensionImp::dwgInFields(KtDbDwgFiler *filer)
{
    return KtDbEntityImp::dwgInFields(filer);
}

Tavo::ErrorStatus KtDbDimensionImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    return KtDbEntityImp::dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbDimensionImp::dxfInFields(KtDbDxfFiler *filer)
{
    return KtDbEntityImp::dxfInFields(filer);
}

Tavo::ErrorStatus KtDbDimensionImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    return KtDbEntityImp::dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbDimensionImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    return KtDbEntityImp::dxfInFields_R12(filer);
}

Tavo::ErrorStatus KtDbDimensionImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    return KtDbEntityImp::dxfOutFields_R12(filer);
}

Tavo::ErrorStatus KtDbDimensionImp::composeForLoad(KtDbObject *object, int fileType,
                                                   KtDb::KtDbDwgVersion version)
{
    return KtDbEntityImp::composeForLoad(object, fileType, version);
}

Tavo::ErrorStatus KtDbDimensionImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                     KtDbObject *&replaceObj,
                                                     KtDbObjectId &replaceId, bool &exchangeXData)
{
    return KtDbEntityImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
}
