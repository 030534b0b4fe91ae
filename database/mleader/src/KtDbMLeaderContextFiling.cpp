// The DWG and DXF filing of the multileader's scale-dependent data.

#include "KtDbMLeaderObjectContextDataImp.h"

Tavo::ErrorStatus KtDbMLeaderAnnotContextImp::dxfInFields(KtDbDxfFiler *, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderAnnotContextImp::dxfOutFields(KtDbDxfFiler *, bool) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderAnnotContextImp::dxfInContext(KtDbDxfFiler *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderAnnotContextImp::dxfOutContext(KtDbDxfFiler *) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderAnnotContextImp::dwgInContextRecord(KtDbDwgFiler *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderAnnotContextImp::dwgOutContextRecord(KtDbDwgFiler *) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderObjectContextDataImp::dwgInFields(KtDbDwgFiler *filer)
{
    return KtDbMLeaderAnnotContextImp::dwgInFields(filer);
}

Tavo::ErrorStatus KtDbMLeaderObjectContextDataImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    return KtDbMLeaderAnnotContextImp::dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbMLeaderObjectContextDataImp::dxfInFields(KtDbDxfFiler *filer)
{
    return KtDbMLeaderAnnotContextImp::dxfInFields(filer);
}

Tavo::ErrorStatus KtDbMLeaderObjectContextDataImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    return KtDbMLeaderAnnotContextImp::dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbMLeaderObjectContextDataImp::dxfInFieldsForFiler(KtDbDxfFiler *, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderObjectContextDataImp::dxfOutFieldsForFiler(KtDbDxfFiler *, bool) const
{
    return Tavo::eNotImplementedYet;
}
