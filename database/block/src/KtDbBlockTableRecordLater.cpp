// Block table record operations whose bodies come with the record's filing, audit, ownership
// transfer, draw order and drawing. Until then filing and audit keep the symbol-table record's
// behaviour and the rest answers eNotImplementedYet.

#include "KtDbImpBlockTableRecord.h"
#include "KtRxClass.h"

Tavo::ErrorStatus KtDbImpBlockTableRecord::audit(KtDbAuditInfo *auditInfo)
{
    return KtDbSymbolTableRecordImp::audit(auditInfo);
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::entityContainer_audit(KtDbAuditInfo *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::applyOwnershipUndo(KtDbDwgFiler *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::assumeOwnershipOf(KtDbObjectIdArray &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::assumeOwnershipOf(KtDbObjectIdArray &,
                                                             KtDbObjectIdArray &, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::assumeOwnershipOf(KtArray<KtDbEntity *> &,
                                                             KtArray<KtDbBlockTableRecord *> &,
                                                             bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::getSortentsTable(KtDbObject *&sortents, KtDb::OpenMode,
                                                            bool)
{
    sortents = nullptr;
    return Tavo::eNotImplementedYet;
}

void KtDbImpBlockTableRecord::updateSortEntsTable() {}

Tavo::ErrorStatus KtDbImpBlockTableRecord::getGeomExtents(KtDbExtents &) const
{
    return Tavo::eNotImplementedYet;
}

KtGiDrawable *KtDbImpBlockTableRecord::drawable()
{
    return KtDbSymbolTableRecordImp::drawable();
}

std::uint32_t KtDbImpBlockTableRecord::setAttributes(KtGiDrawableTraits *traits)
{
    return KtDbSymbolTableRecordImp::setAttributes(traits);
}

bool KtDbImpBlockTableRecord::worldDraw(KtGiWorldDraw *worldDraw)
{
    return KtDbSymbolTableRecordImp::worldDraw(worldDraw);
}

void KtDbImpBlockTableRecord::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    KtDbSymbolTableRecordImp::viewportDraw(viewportDraw);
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

Tavo::ErrorStatus KtDbImpBlockTableRecord::applyPartialUndo(KtDbDwgFiler *undoFiler,
                                                            KtRxClass *classObj)
{
    return KtDbSymbolTableRecordImp::applyPartialUndo(undoFiler, classObj);
}
