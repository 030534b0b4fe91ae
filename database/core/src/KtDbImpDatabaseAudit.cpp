// The database audit, the summary-information hooks of the DXF filers and bringing a drawing
// read from a file wholly into memory.
#include "KtDbAuditController.h"
#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbFilerController.h"
#include "KtDbFunctions.h"
#include "KtDbHandleTable.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDatabaseSummaryInfo.h"
#include "KtDbObject.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDwgFileHandle.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "TavoInternalServices.h"

// Runs the audit through a controller, then prints the object count, the file name if there is
// one, and the totals. Errors found do not change the result: eOk means only that both pointers
// were there, and the counts stay in auditInfo.
Tavo::ErrorStatus KtDbImpDatabase::auditDatabase(KtDbAuditInfo *auditInfo)
{
    if (auditInfo == nullptr)
        return Tavo::eNullObjectPointer;
    if (m_pOwner == nullptr)
        return Tavo::eNoDatabase;
    {
        // The inner scope destroys the controller before the counts are read for the report.
        KtDbAuditController controller(nullptr);
        (void)controller.auditDatabase(m_pOwner, auditInfo);
    }
    const KtString audited = ktdbFormatErrMessage(L"%d objects audited", auditInfo->numEntities());
    auditInfo->printInfo(audited.kwszPtr());
    const wchar_t *name = nullptr;
    if (getFilename(name) == Tavo::eOk)
        auditInfo->printInfo(name);
    const KtString totals = ktdbFormatErrMessage(L"Total errors found during audit %d, fixed %d",
                                                 auditInfo->numErrors(), auditInfo->numFixes());
    auditInfo->printInfo(totals.kwszPtr());
    // The recover flag is set only when something was fixed and the database has no undo
    // controller. Three errors with no fixes leave it alone.
    if (m_pUndoController == nullptr && auditInfo->numFixes() > 0 && s_pServices != nullptr) {
        if (TavoInternalServices *internal = s_pServices->tavoInternalServices())
            internal->setRecoverCmdFixed(true);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpDatabase::readSummaryInfo(KtDbDxfFiler *filer)
{
    if (filer == nullptr)
        return Tavo::eNullObjectPointer;
    auto *info = new KtDbImpDatabaseSummaryInfo(m_pOwner);
    // Installed before reading, so a dxfin that fails still leaves the new object as the one
    // handed to the database.
    setSummaryInfo(info);
    return info->dxfin(filer);
}

Tavo::ErrorStatus KtDbImpDatabase::saveSummaryInfo(KtDbDxfFiler *filer)
{
    if (filer == nullptr)
        return Tavo::eNullObjectPointer;
    // A drawing without summary information writes nothing, which counts as success.
    if (m_pSummaryInfo == nullptr)
        return Tavo::eOk;
    return m_pSummaryInfo->dxfout(filer);
}

Tavo::ErrorStatus KtDbImpDatabase::loadAllObjectFromDisk(KtDwgFileHandle *handle)
{
    // The controller's pending objects are flushed before the walk looks at which stubs are still
    // in the file.
    if (KtDbFilerController *controller = handle ? handle->controller() : nullptr)
        controller->flushInObjectAndClearList();
    if (m_pHandleTable == nullptr)
        return Tavo::eOk;
    Tavo::ErrorStatus last = Tavo::eOk;
    KtDbStubTableIterator iterator(m_pHandleTable);
    for (KtDbStub *stub = iterator.stub(); stub != nullptr; stub = iterator.next()) {
        // The flag is tested on the resolved stub, not on the one in the table; a stub that
        // resolves to null is skipped.
        KtDbStub *final = stub->resolved();
        if (final == nullptr || !final->isSet(KtDbStub::kStillInFile))
            continue;
        KtDbObject *object = nullptr;
        // Opening for read is what brings the object into memory, so it is closed again at once.
        last = final->openObject(object, KtDb::kForRead, true, true, true);
        if (last == Tavo::eOk)
            (void)object->close();
    }
    return last;
}
