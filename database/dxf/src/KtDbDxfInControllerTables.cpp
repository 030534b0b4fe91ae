#include "KtDbDatabase.h"
#include "KtDbDxfInController.h"
#include "KtDbEntity.h"
#include "KtDbObject.h"

Tavo::ErrorStatus KtDbDxfInController::doTableGroupDxfin()
{
    // Later: reads a TABLES section.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::putInRegAppTab()
{
    // Later: the APPID pass.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doRegAppShellDxfin()
{
    // Later: the APPID table as shells.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doLayerTableDxfin(KtDbObject *&, bool &)
{
    // Later: the layer table object.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doLinetypeTableDxfin(KtDbObject *&, bool &)
{
    // Later: the linetype table object.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doStyleTableDxfin(KtDbObject *&, bool &)
{
    // Later: the text style table object.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doViewTableDxfin(KtDbObject *&, bool &)
{
    // Later: the view table object.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doVportTableDxfin(KtDbObject *&, bool &)
{
    // Later: the viewport table object.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doUcsTableDxfin(KtDbObject *&, bool &)
{
    // Later: the UCS table object.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doDimstyleTableDxfin(KtDbObject *&, bool &)
{
    // Later: the dimension style table object.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doBlockTableDxfin(KtDbObject *&, bool &)
{
    // Later: the block table object.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doTableRecordDxfin(KtDbSymbolTableImp *, const wchar_t *)
{
    // Later: the records of one table.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doTableRecordItemDxfin(KtDbSymbolTableImp *, KtDbObject *)
{
    // Later: register one record.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doLTypeTableRecordItemDxfin(KtDbSymbolTableImp *,
                                                                   KtDbObject *)
{
    // Later: register one linetype record.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doBlockTableRecordItemDxfin(KtDbSymbolTableImp *,
                                                                   KtDbObject *)
{
    // Later: register one block record.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doObjectShellDxfin(KtRxClass *, const wchar_t *, wchar_t *&,
                                                          KtDbObject *&)
{
    // Later: a record shell with handle and name.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::cleanTableAfterDxfin()
{
    // Later: open and close every dimension style record.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doBlockGroupDxfin()
{
    // Later: reads a BLOCKS section.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doBlockDefDxfin()
{
    // Later: one block definition.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::cleanBlockAfterDxfin()
{
    // Later: check the two layout blocks.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doAppTableDxfin()
{
    // Later: skip up to ENDTAB.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doRegAppTableRecordDxfin(KtDbSymbolTableImp *)
{
    // Later: APPID records into an existing table.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doLTypeTableRecordContinousItemDxfin(KtDbSymbolTableImp *,
                                                                            KtDbObject *)
{
    // Later: the Continuous linetype, then the record.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus addEntToCurSpace(KtDbEntity *, KtDbDatabase *)
{
    // Later: put the entity into its block.
    return Tavo::eNotImplementedYet;
}
