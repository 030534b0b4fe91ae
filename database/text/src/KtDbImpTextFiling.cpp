// Single-line text: DWG and DXF filing.

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbImpText.h"

Tavo::ErrorStatus KtDbImpText::dwgInFields(KtDbDwgFiler *filer)
{
    return KtDbEntityImp::dwgInFields(filer);
}

Tavo::ErrorStatus KtDbImpText::dwgOutFields(KtDbDwgFiler *filer) const
{
    return KtDbEntityImp::dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbImpText::dxfInFields(KtDbDxfFiler *filer)
{
    return KtDbEntityImp::dxfInFields(filer);
}

Tavo::ErrorStatus KtDbImpText::dxfOutFields(KtDbDxfFiler *filer) const
{
    return KtDbEntityImp::dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbImpText::dxfOutTextFieldsData(KtDbDxfFiler *) const
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpText::dxfInFields_R12(KtDbDxfFiler *filer)
{
    return KtDbEntityImp::dxfInFields_R12(filer);
}

Tavo::ErrorStatus KtDbImpText::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    return KtDbEntityImp::dxfOutFields_R12(filer);
}

KtString KtDbImpText::getAnsiText() const
{
    return KtString();
}

void KtDbImpText::convertContent() {}

Tavo::ErrorStatus KtDbImpText::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                                bool &exchangeXData)
{
    return KtDbTextObjBaseImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
}

Tavo::ErrorStatus KtDbImpText::composeForLoad(KtDbObject *object, int fileType,
                                              KtDb::KtDbDwgVersion version)
{
    return KtDbTextObjBaseImp::composeForLoad(object, fileType, version);
}
