// The document layer's entry for loading a drawing, and the recovering load that audits it.
#include "TavoDbLoader.h"

#include "KtDbAuditDwgFile.h"
#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbFilesUtil.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtDwgFileHandle.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDwgVersionText.h"
#include "TavoInternalServices.h"

#include <memory>

// Reads drawings into databases, either plainly or under an audit that can fix errors. In the
// loader, loadDb checks the version, lets tryToLoad pick the plain or the auditing read, and
// finishes with postDbLoad unless told to skip it; justDbload stops after the read. This first
// audit function opens the file and creates the database itself, and on success the caller
// receives that database. The second one works on a database and handle that the caller supplies.
Tavo::ErrorStatus ktdbAuditDwgFile(KtDbDatabase *&db, bool dbFlag, const wchar_t *fileName,
                                   int printDest, bool fixErrors, const wchar_t *logFileName,
                                   int shareMode, bool readFlag, const wchar_t *password)
{
    // Cleared first, so that every error return leaves the caller with null instead of a stale
    // pointer.
    db = nullptr;
    KtDwgFileHandle *handle = createDwgFileHandle();
    if (handle == nullptr)
        return Tavo::eOutOfMemory;
    Tavo::ErrorStatus es = handle->prepareDwgReading(fileName, shareMode, readFlag, password);
    // The handle exists even when preparing it failed, so it has to be closed on this path too.
    if (es != Tavo::eOk) {
        (void)KtDwgFileHandle::close(handle);
        return es;
    }
    auto *fresh = new KtDbDatabase(false, dbFlag);
    std::unique_ptr<KtDbAuditInfo> audit(ktdbCreateAuditInfo(printDest, fixErrors, logFileName));
    if (!audit) {
        delete fresh;
        (void)KtDwgFileHandle::close(handle);
        return Tavo::eOutOfMemory;
    }
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(fresh);
    // A missing implementation object becomes an error here, which is why imp can be used without
    // a test once es is eOk.
    es = imp ? imp->readDwgFile(handle, audit.get(), true, readFlag, password) : Tavo::eNoDatabase;
    // The audit object ends here, before the database it worked on is deleted or handed over.
    audit.reset();
    if (es != Tavo::eOk) {
        delete fresh;
        (void)KtDwgFileHandle::close(handle);
        return es;
    }
    // A drawing read wholly lets go of its handle; one still reading through it keeps it.
    if (imp->inputFile() == handle)
        imp->takeInputFile();
    else
        (void)KtDwgFileHandle::close(handle);
    db = fresh;
    return Tavo::eOk;
}

// Neither the database nor the handle is released here, whatever the result. The unnamed int has
// no effect, so the 32 that tryToLoad passes for it changes nothing.
Tavo::ErrorStatus ktdbAuditDwgFile(KtDbDatabase *db, KtDwgFileHandle *handle, int printDest,
                                   bool fixErrors, bool firstReadFlag, const wchar_t *logFileName,
                                   int, bool readFlag, const wchar_t *password)
{
    KtDbImpDatabase *imp = db ? KtDbSystemInternals::getImpDatabase(db) : nullptr;
    if (imp == nullptr)
        return Tavo::eNoDatabase;
    std::unique_ptr<KtDbAuditInfo> audit(ktdbCreateAuditInfo(printDest, fixErrors, logFileName));
    if (!audit)
        return Tavo::eOutOfMemory;
    return imp->readDwgFile(handle, audit.get(), firstReadFlag, readFlag, password);
}

Tavo::ErrorStatus TavoDbLoader::verifyVersion(KtDwgFileHandle *handle, int *version,
                                              int *maintenanceRelease)
{
    if (!handle)
        return Tavo::eNullPtr;
    // Starting from the unknown value means that a handle reporting success without setting a
    // version is still answered with eUnsupportedFileFormat below.
    int number = PvDb::kDwgVersionUnknownText;
    int release = 0;
    const Tavo::ErrorStatus es = handle->getDwgVersion(number, release);
    // Both outputs are optional, and they are filled in even when the version query fails; only a
    // null handle leaves them untouched.
    if (version)
        *version = number;
    if (maintenanceRelease)
        *maintenanceRelease = release;
    if (es == Tavo::eOk && number == PvDb::kDwgVersionUnknownText)
        return Tavo::eUnsupportedFileFormat;
    return es;
}

Tavo::ErrorStatus TavoDbLoader::tryToLoad(KtDbDatabase *db, KtDwgFileHandle *handle,
                                          bool disableUndo)
{
    // Without an undo controller the database records nothing either way.
    if (db)
        db->disableUndoRecording(disableUndo);
    KtDbHostApplicationServices *services = s_pServices;
    TavoInternalServices *internal = services ? services->tavoInternalServices() : nullptr;
    if (internal && internal->isRecovering()) {
        // Cleared before the read, so one recovery request covers one load: even if the audit
        // fails, the next call takes the plain path unless the flag is set again.
        internal->setIsRecovering(false);
        return ktdbAuditDwgFile(db, handle, 1, true, true, nullptr, 32, false, nullptr);
    }
    // Needed for the plain read only, as the auditing function makes its own check for a null
    // database.
    if (!db)
        return Tavo::eNoDatabase;
    return db->readDwgFile(handle, false, nullptr);
}

// Builds the table layouts with db as the working database, then restores the previous one. The
// result of the build is ignored, and missing services or a null db still give eOk.
Tavo::ErrorStatus TavoDbLoader::postDbLoad(KtDbDatabase *db)
{
    KtDbHostApplicationServices *services = s_pServices;
    if (!services)
        return Tavo::eOk;
    // Must be fetched before the switch below, or there would be nothing to restore.
    KtDbDatabase *working = services->workingDatabase();
    services->setWorkingDatabase(db);
    if (KtDbImpDatabase *imp = db ? KtDbSystemInternals::getImpDatabase(db) : nullptr)
        (void)imp->buildVXTableAssocLayout();
    services->setWorkingDatabase(working);
    return Tavo::eOk;
}

Tavo::ErrorStatus TavoDbLoader::justDbload(KtDbDatabase *db, KtDwgFileHandle *handle,
                                           bool disableUndo)
{
    const Tavo::ErrorStatus es = verifyVersion(handle);
    if (es != Tavo::eOk)
        return es;
    // No postDbLoad follows, so a caller that wants the table layouts built has to call it
    // separately.
    return tryToLoad(db, handle, disableUndo);
}

Tavo::ErrorStatus TavoDbLoader::loadDb(KtDbDatabase *db, KtDwgFileHandle *handle,
                                       const TavoDbLoaderCtx &context)
{
    Tavo::ErrorStatus es = verifyVersion(handle);
    if (es != Tavo::eOk)
        return es;
    es = tryToLoad(db, handle, (context.flags & TavoDbLoaderCtx::kDisableUndo) != 0);
    // A failed read ends here, so postDbLoad never runs on a database that was not read
    // successfully.
    if (es != Tavo::eOk)
        return es;
    if (context.flags & TavoDbLoaderCtx::kSkipPostLoad)
        return Tavo::eOk;
    return postDbLoad(db);
}
