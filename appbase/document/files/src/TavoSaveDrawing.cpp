// The stand-alone save of any database (the host's save-as with backup): the same temporary-file
// road as the save commands, without their dialogs.

#include "TavoSaveDrawing.h"

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDwgFileHandle.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvKernel32.h"
#include "TavoActiveDocument.h"
#include "TavoDocData.h"
#include "TavoSaveWriteSteps.h"

#include <cerrno>
#include <sys/stat.h>

#include "CKtUiPathname.h"
#include "CTavoDwgDoc.h"

namespace {

// The longest target name a save accepts; a longer one would be cut to another file's name.
const int kSaveNameRoom = 1024;

CTavoDwgDoc *saveAsActiveDocument()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    return app ? app->ActiveTavoDocument() : nullptr;
}

// Whether the two names reach the same file (both must exist).
bool saveAsSameFile(const wchar_t *a, const wchar_t *b)
{
    struct stat first
    {
    }, second{};

    return a && b && ::stat(pvWideToUtf8(a).c_str(), &first) == 0
           && ::stat(pvWideToUtf8(b).c_str(), &second) == 0 && first.st_dev == second.st_dev
           && first.st_ino == second.st_ino;
}

// Whether target is the active document's own file.
bool saveAsIsOwnFile(CTavoDwgDoc *doc, const wchar_t *target)
{
    CKtUiPathname *own = doc ? doc->GetDocumentName() : nullptr;
    CStdStr<wchar_t> ownText;
    if (!own || !own->GetFullPath(ownText))
        return false;
    return own->PathMatch(target) || saveAsSameFile(ownText.c_str(), target);
}

} // namespace

Tavo::ErrorStatus getSaveFilePathName(const wchar_t *name, KtString &target)
{
    CKtUiPathname path;
    if (!name || !*name || path.Parse(name) != kPathOk)
        return Tavo::eInvalidInput;
    const path_type type = path.type();
    if (type == PT_EMPTY || type == PT_WILDCARD || type == PT_DIRECTORY)
        return Tavo::eInvalidInput;
    CStdStr<wchar_t> extension;
    path.GetExtension(extension);
    if (extension.empty())
        (void)path.AddExtensionAlways(L"dwg");
    CStdStr<wchar_t> full;
    if (!path.GetFullPath(full) || int(full.size()) >= kSaveNameRoom)
        return Tavo::eInvalidInput;
    target = full.c_str();
    return Tavo::eOk;
}

bool getLoadPathInfo(KtDbDatabase *db, const wchar_t *target, KtString &inputName, bool &writeable,
                     bool &sameFile)
{
    inputName.setEmpty();
    writeable = false;
    sameFile = false;
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    KtDwgFileHandle *input = imp ? imp->inputFiler() : nullptr;
    if (!input || imp->isPartiallyOpened() || !input->getFileName())
        return false;
    inputName = input->getFileName();
    writeable = input->isWriteable();
    sameFile = saveAsSameFile(inputName.kwszPtr(), target);
    return true;
}

Tavo::ErrorStatus checkFilePathName(const wchar_t *target, KtString &folder)
{
    CKtUiPathname path;
    if (!target || path.Parse(target) != kPathOk)
        return Tavo::eInvalidInput;
    const int status = path.Status();
    if ((status & CKtUiPathname::kStatusExists) && !(status & CKtUiPathname::kStatusWritable))
        return Tavo::eFileAccessErr;
    CKtUiPathname parent;
    path.GetParent(parent);
    CStdStr<wchar_t> text;
    if (parent.GetFullPath(text) && !text.empty()) {
        folder = text.c_str();
    } else {
        wchar_t here[1024] = {};
        folder = _wgetcwd(here, 1024) ? here : L".";
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus checkBakFile(const wchar_t *tempName, KtDwgFileHandle *, bool written,
                               Tavo::ErrorStatus status, bool ownFile)
{
    if (written) {
        if (ownFile) {
            if (CTavoDwgDoc *doc = saveAsActiveDocument())
                doc->CloseCurrentDwgFileHandle();
        }
        return Tavo::eOk;
    }
    if (tempName && *tempName)
        (void)DeleteFile(tempName);
    return status == Tavo::eSecErrorEncryptingData ? Tavo::eSecErrorEncryptingData
                                                   : Tavo::eFileAccessErr;
}

Tavo::ErrorStatus attachFileIfAutoSave(KtDbDatabase *db, bool writeable, const wchar_t *name)
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    if (!imp)
        return Tavo::eInvalidInput;
    KtDwgFileHandle *handle = nullptr;
    const Tavo::ErrorStatus es = KtDwgFileHandle::open(name, handle, writeable ? 0x10 : 0x30);
    if (es != Tavo::eOk)
        return es;
    imp->attachInputFile(handle);
    imp->takeInputFile();
    return Tavo::eOk;
}

void attachFileIfNotAutoSave(const wchar_t *target, bool hadInputFile, KtDbDatabase *db)
{
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (!data || !target)
        return;
    KtDwgFileHandle *handle = nullptr;
    if (KtDwgFileHandle::open(target, handle, 0x30) != Tavo::eOk)
        return;
    // A database that still reads from another file goes on with it (that file stays open
    // under its old inode); the document now holds the saved file.
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    KtDwgFileHandle *former = data->_pendingDwgFile;
    if (former && (!imp || imp->inputFiler() != former))
        (void)KtDwgFileHandle::close(former);
    data->_pendingDwgFile = handle;
    // A database that let go of its input file because it was the saved one reads from the
    // saved file again, as after an open.
    if (hadInputFile && imp && !imp->inputFiler())
        imp->attachInputFile(handle);
}

void updateDbFields(KtDbImpDatabase *impDb, KtDbDatabase *db)
{
    if (!impDb || !db || !(impDb->headerVar().fieldEval() & 0x2))
        return;
    (void)db->evaluateFields(2, nullptr, db, nullptr, nullptr);
}

Tavo::ErrorStatus morvaSaveAs(KtDbDatabase *db, const wchar_t *name, int version, int,
                              const SecurityParams *securityParams)
{
    if (!db || !name)
        return Tavo::eInvalidInput;
    KtString remote;
    if (s_pServices && s_pServices->isURL(name)) {
        const Tavo::ErrorStatus es = getTempPathName(remote);
        if (es != Tavo::eOk)
            return es;
        name = remote.kwszPtr();
    }
    KtString target;
    Tavo::ErrorStatus es = getSaveFilePathName(name, target);
    if (es != Tavo::eOk)
        return es;
    KtString inputName;
    bool writeable = false, sameFile = false;
    (void)getLoadPathInfo(db, target.kwszPtr(), inputName, writeable, sameFile);
    const bool current = s_pServices && s_pServices->workingDatabase() == db;
    CTavoDwgDoc *doc = current ? saveAsActiveDocument() : nullptr;
    const bool ownFile = doc && saveAsIsOwnFile(doc, target.kwszPtr());
    if (ownFile && doc->IsReadOnly())
        return Tavo::eFileAccessErr;
    KtString folder;
    es = checkFilePathName(target.kwszPtr(), folder);
    if (es != Tavo::eOk)
        return es;
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    if (imp)
        imp->headerVar().updateTimes(true);
    es = tavoSaveFireBegin(db, target.kwszPtr());
    if (es != Tavo::eOk)
        return es;
    updateDbFields(imp, db);

    KtString temp;
    DWORD error = 0;
    const bool written = tavoSaveThroughTemp(target.kwszPtr(), temp, false, db,
                                             KtDb::KtDbDwgVersion(version), securityParams, error);
    // The target is the file the database reads from: the write read every object, so the
    // database lets go of that file (closing it when it is its own) before the file is replaced
    // and before the document closes its handle on it.
    const bool released = written && sameFile && imp && imp->inputFiler();
    if (released)
        (void)imp->releaseInputFile(false);
    es = checkBakFile(temp.kwszPtr(), nullptr, written, written ? Tavo::eOk : Tavo::eFilerError,
                      ownFile);
    if (es != Tavo::eOk) {
        tavoSaveFireAbort(db);
        return es;
    }
    const bool renamed = tavoSaveRename(temp.kwszPtr(), target.kwszPtr());
    if (!renamed)
        (void)DeleteFile(temp.kwszPtr());
    // Saved or not, the document holds its file again and the database its input file.
    if (current && (ownFile || (renamed && !sameFile)))
        attachFileIfNotAutoSave(target.kwszPtr(), released, db);
    else if (released)
        (void)attachFileIfAutoSave(db, writeable, inputName.kwszPtr());
    if (!renamed) {
        tavoSaveFireAbort(db);
        return Tavo::eFileAccessErr;
    }
    tavoSaveFireComplete(db, target.kwszPtr());
    return Tavo::eOk;
}
