// The viewport's DWG and DXF fields.

#include "KtDbViewportImp.h"

Tavo::ErrorStatus KtDbViewportImp::dwgInFields(KtDbDwgFiler *filer)
{
    return KtDbEntityImp::dwgInFields(filer);
}

Tavo::ErrorStatus KtDbViewportImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    return KtDbEntityImp::dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbViewportImp::dxfInFields(KtDbDxfFiler *filer)
{
    return KtDbEntityImp::dxfInFields(filer);
}

Tavo::ErrorStatus KtDbViewportImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    return KtDbEntityImp::dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbViewportImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    return KtDbEntityImp::dxfInFields_R12(filer);
}

Tavo::ErrorStatus KtDbViewportImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    return KtDbEntityImp::dxfOutFields_R12(filer);
}
