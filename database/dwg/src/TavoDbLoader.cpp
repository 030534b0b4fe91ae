// The document layer's entry for loading a drawing, and recovery's stand-in.
#include "TavoDbLoader.h"

#include "KtDbAuditDwgFile.h"
#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDwgFileHandle.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDwgVersionText.h"
#include "TavoInternalServices.h"

Tavo::ErrorStatus ktdbAuditDwgFile(KtDbDatabase *&db, bool, const wchar_t *, int, bool,
                                   const wchar_t *, int, bool, const wchar_t *)
{
    db = nullptr;
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus ktdbAuditDwgFile(KtDbDatabase *, KtDwgFileHandle *, int, bool, bool,
                                   const wchar_t *, int, bool, const wchar_t *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus TavoDbLoader::verifyVersion(KtDwgFileHandle *handle, int *version,
                                              int *maintenanceRelease)
{
    if (!handle)
        return Tavo::eNullPtr;
    int number = PvDb::kDwgVersionUnknownText;
    int release = 0;
    const Tavo::ErrorStatus es = handle->getDwgVersion(number, release);
    if (version)
        *version = number;
    if (maintenanceRelease)
        *maintenanceRelease = release;
    if (es == Tavo::eOk && number == PvDb::kDwgVersionUnknownText)
        return Tavo::eUnsupportedFileFormat;
    return es;
}

Tavo::ErrorStatus TavoDbLoader::tryToLoad(KtDbDatabase *db, KtDwgFileHandle *handle, bool)
{
    // Undo recording is not kept by the database yet, so the flag has nothing to switch.
    KtDbHostApplicationServices *services = s_pServices;
    TavoInternalServices *internal = services ? services->tavoInternalServices() : nullptr;
    if (internal && internal->isRecovering()) {
        internal->setIsRecovering(false);
        return ktdbAuditDwgFile(db, handle, 1, true, true, nullptr, 32, false, nullptr);
    }
    if (!db)
        return Tavo::eNoDatabase;
    return db->readDwgFile(handle, false, nullptr);
}

Tavo::ErrorStatus TavoDbLoader::postDbLoad(KtDbDatabase *db)
{
    KtDbHostApplicationServices *services = s_pServices;
    if (!services)
        return Tavo::eOk;
    KtDbDatabase *working = services->workingDatabase();
    services->setWorkingDatabase(db);
    services->setWorkingDatabase(working);
    return Tavo::eOk;
}

Tavo::ErrorStatus TavoDbLoader::justDbload(KtDbDatabase *db, KtDwgFileHandle *handle,
                                           bool disableUndo)
{
    const Tavo::ErrorStatus es = verifyVersion(handle);
    if (es != Tavo::eOk)
        return es;
    return tryToLoad(db, handle, disableUndo);
}

Tavo::ErrorStatus TavoDbLoader::loadDb(KtDbDatabase *db, KtDwgFileHandle *handle,
                                       const TavoDbLoaderCtx &context)
{
    Tavo::ErrorStatus es = verifyVersion(handle);
    if (es != Tavo::eOk)
        return es;
    es = tryToLoad(db, handle, (context.flags & TavoDbLoaderCtx::kDisableUndo) != 0);
    if (es != Tavo::eOk)
        return es;
    if (context.flags & TavoDbLoaderCtx::kSkipPostLoad)
        return Tavo::eOk;
    return postDbLoad(db);
}
