// Block table record operations whose bodies come with the record's filing. Until then filing
// keeps the symbol-table record's behaviour and the rest answers eNotImplementedYet.

#include "KtDbImpBlockTableRecord.h"
#include "KtRxClass.h"

Tavo::ErrorStatus KtDbImpBlockTableRecord::dwgInFields(KtDbDwgFiler *filer)
{
    return KtDbSymbolTableRecordImp::dwgInFields(filer);
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::dwgOutFields(KtDbDwgFiler *filer) const
{
    return KtDbSymbolTableRecordImp::dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::dxfInFields(KtDbDxfFiler *filer)
{
    return KtDbSymbolTableRecordImp::dxfInFields(filer);
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::dxfOutFields(KtDbDxfFiler *filer) const
{
    return KtDbSymbolTableRecordImp::dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::entityContainer_dwgOutFields(KtDbDwgFiler *) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::composeForLoad(KtDbObject *object, int fileType,
                                                          KtDb::KtDbDwgVersion version)
{
    return KtDbSymbolTableRecordImp::composeForLoad(object, fileType, version);
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                            KtDbObject *&replaceObj,
                                                            KtDbObjectId &replaceId,
                                                            bool &exchangeXData)
{
    return KtDbSymbolTableRecordImp::decomposeForSave(version, replaceObj, replaceId,
                                                      exchangeXData);
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::readBlockTableRecordData()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::getBlockInsertUnits()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::saveBlockTableRecordData()
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::composeSubents()
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::getClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::newIterator(KtDbObjectIterator *&iterator, bool, bool,
                                                       bool) const
{
    iterator = nullptr;
    return Tavo::eNotImplementedYet;
}
