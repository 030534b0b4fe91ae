// The multileader's DWG and DXF filing and its completion after a load.

#include "KtDbMLeaderImp.h"

Tavo::ErrorStatus KtDbMLeaderImp::dwgInFields(KtDbDwgFiler *filer)
{
    return KtDbEntityImp::dwgInFields(filer);
}

Tavo::ErrorStatus KtDbMLeaderImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    return KtDbEntityImp::dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbMLeaderImp::dxfInFields(KtDbDxfFiler *filer)
{
    return KtDbEntityImp::dxfInFields(filer);
}

Tavo::ErrorStatus KtDbMLeaderImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    return KtDbEntityImp::dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbMLeaderImp::composeForLoad(KtDbObject *object, int fileType,
                                                 KtDb::KtDbDwgVersion version)
{
    return KtDbEntityImp::composeForLoad(object, fileType, version);
}
