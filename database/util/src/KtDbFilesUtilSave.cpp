// Save shortcuts by format and the DXF audit entry point.

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDwgVersion.h"
#include "KtDbFilesUtil.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"

#include <memory>

namespace {

// The database itself, or the working database for none.
KtDbImpDatabase *filesSaveImp(KtDbDatabase *db)
{
    if (!db)
        db = s_pServices ? s_pServices->workingDatabase() : nullptr;
    return db ? KtDbSystemInternals::getImpDatabase(db) : nullptr;
}

Tavo::ErrorStatus filesSaveDwg(KtDbDatabase *db, const wchar_t *fileName,
                               KtDb::KtDbDwgVersion version)
{
    KtDbImpDatabase *imp = filesSaveImp(db);
    if (!imp)
        return Tavo::eNoDatabase;
    return imp->saveAs(fileName, false, version, nullptr);
}

Tavo::ErrorStatus filesSaveDxf(KtDbDatabase *db, const wchar_t *fileName, int precision,
                               KtDb::KtDbDwgVersion version)
{
    KtDbImpDatabase *imp = filesSaveImp(db);
    if (!imp)
        return Tavo::eNoDatabase;
    return imp->dxfOut(fileName, precision, version, false);
}

} // namespace

Tavo::ErrorStatus ktdbSaveAsR14(KtDbDatabase *db, const wchar_t *fileName)
{
    return filesSaveDwg(db, fileName, KtDb::kDwgAC1014);
}

Tavo::ErrorStatus ktdbSaveAs2000(KtDbDatabase *db, const wchar_t *fileName)
{
    return filesSaveDwg(db, fileName, KtDb::kDwgAC1015);
}

Tavo::ErrorStatus ktdbSaveAs2004(KtDbDatabase *db, const wchar_t *fileName)
{
    return filesSaveDwg(db, fileName, KtDb::kDwgAC1018);
}

Tavo::ErrorStatus ktdbDxfOutAsR12(KtDbDatabase *db, const wchar_t *fileName, int precision)
{
    return filesSaveDxf(db, fileName, precision, KtDb::kDwgAC1009);
}

Tavo::ErrorStatus ktdbDxfOutAs2000(KtDbDatabase *db, const wchar_t *fileName, int precision)
{
    return filesSaveDxf(db, fileName, precision, KtDb::kDwgAC1015);
}

Tavo::ErrorStatus ktdbDxfOutAs2004(KtDbDatabase *db, const wchar_t *fileName, int precision)
{
    return filesSaveDxf(db, fileName, precision, KtDb::kDwgAC1018);
}

Tavo::ErrorStatus ktdbAuditDxfFile(KtDbDatabase *db, const wchar_t *dxfFileName, int printDest,
                                   bool fixErrors, bool auditAfterLoad, const wchar_t *logFileName)
{
    if (!db)
        return Tavo::eInvalidInput;
    std::unique_ptr<KtDbAuditInfo> audit(ktdbCreateAuditInfo(printDest, fixErrors, logFileName));
    if (!audit)
        return Tavo::eOutOfMemory;
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    if (!imp)
        return Tavo::eNoDatabase;
    // The readers see the audit information: what a recover may mend keeps the file from
    // being refused.
    const Tavo::ErrorStatus es = imp->dxfIn(dxfFileName, nullptr, audit.get());
    if (es != Tavo::eOk || !auditAfterLoad)
        return es;
    return imp->auditDatabase(audit.get());
}

Tavo::ErrorStatus ktdbAuditDatabase(KtDbDatabase *db, int printDest, bool fixErrors,
                                    const wchar_t *logFileName)
{
    if (!db)
        return Tavo::eNoDatabase;
    std::unique_ptr<KtDbAuditInfo> audit(ktdbCreateAuditInfo(printDest, fixErrors, logFileName));
    if (!audit)
        return Tavo::eOutOfMemory;
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    if (!imp)
        return Tavo::eNoDatabase;
    return imp->auditDatabase(audit.get());
}
