// Plot settings: DWG and DXF fields and the round trip through older versions.

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbPlotSettingsImp.h"

Tavo::ErrorStatus KtDbPlotSettingsImp::dwgInFields(KtDbDwgFiler *filer)
{
    return KtDbImpObject::dwgInFields(filer);
}

Tavo::ErrorStatus KtDbPlotSettingsImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    return KtDbImpObject::dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbPlotSettingsImp::dxfInFields(KtDbDxfFiler *filer)
{
    return KtDbImpObject::dxfInFields(filer);
}

Tavo::ErrorStatus KtDbPlotSettingsImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    return KtDbImpObject::dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbPlotSettingsImp::composeForLoad(KtDbObject *object, int fileType,
                                                      KtDb::KtDbDwgVersion version)
{
    return KtDbImpObject::composeForLoad(object, fileType, version);
}

Tavo::ErrorStatus KtDbPlotSettingsImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                        KtDbObject *&replaceObj,
                                                        KtDbObjectId &replaceId,
                                                        bool &exchangeXData)
{
    return KtDbImpObject::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
}
