// Opening a named or chosen drawing, creating a new one from a template or the defaults, and
// binding a document to a file it was just saved to.
#include "TavoOpenFileHelper.h"

#include "KtDbHostApplicationServices.h"
#include "KtDwgFileHandle.h"
#include "KtEdFlatFunctions.h"
#include "KtEditorImp.h"
#include "KtRxModuleGlobal.h"
#include "PvMorvaResource.h"
#include "TavoCommandGlobal.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoFileSelectContext.h"
#include "TavoOpenDwgFileUtil.h"
#include "TavoOpenFileCtx.h"

#include <cwchar>

#include "CKtUiPathname.h"
#include "CStdStr.h"
#include "CTavoDwgDoc.h"

// Turns a request for a drawing into an open document in two stages: a route picks and checks the
// file or template, then CreateDatabase builds the database. openDrawing and
// createDrawingByTemplate drive both stages, openForFile, openForSessionStart and openForNewDoc
// are the routes, and openDrawingImp binds the name and file to the document. The routes answer on
// one ordered scale, where a value above kInitShareDenied lets the database be built. Both drivers
// stop unless ProcessSaveDrawing returns kInitDwgReady, and both call savePrevDocInfo before a
// route so that restoreToPrevDocHandle can undo a failed one. Between the stages an open file
// handle waits in _pendingDwgFile of the document data.
bool TavoOpenFileHelper::s_bUseQuickNewTemplate = false;

namespace {

constexpr int kNameLength = TavoOpenFileHelper::kNameLength;
// The dialog's answer buffer.
constexpr int kDialogNameLength = 2049;

// The context's own document comes before the active one. The result can be null even with a valid
// context, so callers check both.
CTavoDwgDoc *openDocumentOf(const TavoOpenFileCtx *context)
{
    if (context && context->document())
        return context->document();
    ITavoAppInterface *app = GetTavoAppInterface();
    return app ? app->ActiveTavoDocument() : nullptr;
}

TavoDocData *openDocDataOf(CTavoDwgDoc *document)
{
    return document ? ktedDocDataByDocContext(document->GetTavoDocContext()) : nullptr;
}

// Copies text into a zeroed buffer of length characters; false, buffer empty, when it does not
// fit: a cut name would name another file.
bool copyOpenName(wchar_t *buffer, int length, const wchar_t *text)
{
    // Clearing the whole buffer supplies the terminator that wmemcpy below does not copy, and
    // leaves an empty string for null text, which counts as success.
    std::wmemset(buffer, L'\0', static_cast<std::size_t>(length));
    if (!text)
        return true;
    const std::size_t size = std::wcslen(text);
    // Equal lengths fail too, because the terminator needs a place: a buffer of 4 takes "abc" but
    // not "abcd".
    if (size >= static_cast<std::size_t>(length))
        return false;
    std::wmemcpy(buffer, text, size);
    return true;
}

void refuseName(const TavoOpenFileCtx *context)
{
    if (context && context->hasFlag(TavoOpenFileCtx::kShowMessages))
        WrongMessage(pvGetMorvaResourceString(1204).kwszPtr());
}

void addToRecentFiles(const wchar_t *name)
{
    if (CTavoApp *app = GetTavoAppInternal())
        app->AddToRecentFileList(name);
}

// Keeps the reason for a failure, but turns kInitDwgReady and anything above it into kInitFailed,
// so that an opening that broke off cannot be taken for a finished one.
int notReadyResult(int mode)
{
    return mode < kInitDwgReady ? mode : kInitFailed;
}

/// Ends a RECOVER request with the opening it was made for, whichever way that opening ends:
/// left standing, it would have the next DXF file, opened by any command, read as recovered.
struct RecoverRequestEnd
{
    ~RecoverRequestEnd() { TavoCommandGlobal::getInstance()->setIsRecovering(0); }
};

} // namespace

// A null fileName makes the first pass ask through the dialog. The return value is the mode that
// opened the drawing, or the result that stopped it.
int TavoOpenFileHelper::openDrawing(const wchar_t *fileName, bool atStartup,
                                    const wchar_t *loadText)
{
    // Declared ahead of the first return so that every exit, the one for a missing context
    // included, ends the request.
    const RecoverRequestEnd recoverEnds;
    TavoOpenFileCtx *context = m_pContext;
    if (!context)
        return kInitFailed;
    const int save = TavoOpenDwgFileUtil::ProcessSaveDrawing(context);
    if (save != kInitDwgReady)
        return save;

    int mode = kInitFailed;
    // The name the end-of-open event hears: the given one only when that is what opened.
    const wchar_t *openedName = nullptr;
    // The first pass tries fileName. A later pass follows only kInitFailed in an interactive
    // context: a bad name given after start-up fails, the previous handle is restored, and the
    // second pass shows the dialog, where a cancel leaves the loop with kInitCancelled.
    for (bool first = true;; first = false) {
        // Each route closes the document's current file handle near its start, so the state to
        // return to is recorded before it on every pass.
        context->savePrevDocInfo();
        if (first)
            mode = openForFile(fileName);
        else if (atStartup)
            mode = openForSessionStart();
        else
            mode = openForFile(nullptr);
        if (mode > kInitShareDenied) {
            openedName = first ? fileName : nullptr;
            break;
        }
        context->restoreToPrevDocHandle();
        // A drawing named at start-up that cannot be opened is not replaced by a new empty one:
        // the user was told why, and the program shows no drawing.
        if (mode != kInitFailed || !context->isInteractive() || (atStartup && first && fileName))
            return mode;
    }

    CTavoDwgDoc *document = openDocumentOf(context);
    // CreateDatabase reports success as 0, unlike the routes with their scale of modes.
    if (TavoOpenDwgFileUtil::CreateDatabase(document, mode, loadText) != 0) {
        if (atStartup) {
            context->resetDocForNextDrawing();
            return kInitFailed;
        }
        ITavoAppInterface *app = GetTavoAppInterface();
        if (app && app->GetTavoSDIMode() != 0) {
            // The single document always shows a drawing: an empty new one in place of the
            // drawing that could not be built.
            context->resetDocForNextDrawing();
            context->detachCurDocWithHandle(false, false);
            wchar_t name[kNameLength] = {};
            // A name that cannot be generated does not stop the replacement; the empty drawing is
            // then built without a new name being set.
            if (TavoOpenDwgFileUtil::GenerateDefaultDrawingName(name, kNameLength))
                (void)context->setNewDrawingName(name);
            (void)TavoOpenDwgFileUtil::CreateDatabase(document, kInitNewDrawing, loadText);
        }
        return kInitFailed;
    }
    // Fired only once the database is built. The matching begin event comes from openDrawingImp,
    // which skips it for new drawings.
    if (KtEditorImp *editor = KtEditorImp::getKtEditorObj())
        editor->fire_endDwgOpen(openedName, document ? document->GetDatabase() : nullptr);
    return mode;
}

int TavoOpenFileHelper::openForFile(const wchar_t *fileName)
{
    CTavoDwgDoc *document = openDocumentOf(m_pContext);
    if (!m_pContext || !document)
        return kInitFailed;
    document->CloseCurrentFileHandle();
    wchar_t name[kNameLength] = {};
    KtDwgFileHandle *handle = nullptr;
    int mode = kInitFailed;
    if (fileName) {
        if (!copyOpenName(name, kNameLength, fileName)) {
            refuseName(m_pContext);
            return kInitFailed;
        }
        mode = m_pContext->checkFileValidateByOpen(name, handle);
        // Only DWG and DXF go on. A cancel is kept apart because openDrawing tries again on
        // kInitFailed alone; kInitShareDenied, for instance, is returned as kInitFailed and may so
        // lead to the dialog.
        if (mode != kInitDwgReady && mode != kInitDxf) {
            (void)KtDwgFileHandle::close(handle);
            return mode == kInitCancelled ? kInitCancelled : kInitFailed;
        }
        addToRecentFiles(name);
    } else {
        if (!OpenDrawingDialog(name, handle, mode))
            return kInitCancelled;
        addToRecentFiles(name);
    }
    // The handle now belongs to openDrawingImp, which for these two modes closes it or stores it
    // in the document data. It must not be used after this call.
    return openDrawingImp(name, mode, handle, openDocDataOf(document));
}

// The name buffer must hold kNameLength characters. On true it contains the text as chosen, mode
// is kInitDwgReady or kInitDxf, and the caller takes over handle.
bool TavoOpenFileHelper::OpenDrawingDialog(wchar_t *name, KtDwgFileHandle *&handle, int &mode)
{
    TavoOpenFileCtx *context = m_pContext;
    handle = nullptr;
    if (!context || !name)
        return false;
    context->setFlag(TavoOpenFileCtx::kReadOnly, false);
    ITavoAppInterface *app = GetTavoAppInterface();
    // The two values differ by 0x40 alone, which is left out in single-document mode.
    const int flags = app && app->GetTavoSDIMode() != 0 ? 0x40202 : 0x40242;

    KtString defaultName(L".");
    CKtUiPathname lastFolder;
    TavoCommandGlobal *globals = TavoCommandGlobal::getInstance();
    const bool dxfIn = globals && globals->dxfInput() != 0;
    // The dialog proposes the last drawing's full path; "." stays when no folder is remembered or
    // the path cannot be formed.
    if (!TavoOpenFileCtx::m_strLastDrawingDir.isEmpty()
        && lastFolder.Parse(TavoOpenFileCtx::m_strLastDrawingDir.kwszPtr()) == kPathOk) {
        CKtUiPathname last(lastFolder);
        (void)last.AppendComponent(TavoOpenFileCtx::m_strLastDrawingName.kwszPtr());
        // During DXF input a last drawing named plan.dwg is proposed as plan.dxf.
        if (dxfIn)
            (void)last.ReplaceExtensionAlways(L"dxf");
        CStdStr<wchar_t> full;
        if (last.GetFullPath(full))
            defaultName = full.c_str();
    }
    const wchar_t *extensions = dxfIn ? L"dxf" : L"dwg;dxf;dwt";
    // Cleared after dxfIn has taken its value, so the restriction to DXF covers this dialog and
    // not the next one.
    if (globals)
        globals->setDxfInput(0);

    // Refused names and most failed checks show the dialog again. The loop ends with an accepted
    // file, a cancel, failed input or kInitUnsupported.
    for (;;) {
        const KtString prompt =
                pvGetMorvaResourceString(context->hasFlag(TavoOpenFileCtx::kRecover) ? 1219 : 1202);
        KtString chosen;
        bool readOnly = false;
        const int result =
                getFileNameLoop(L"", defaultName.kwszPtr(), extensions, flags, prompt.kwszPtr(),
                                chosen, nullptr, &readOnly, nullptr, nullptr, nullptr);
        context->setFlag(TavoOpenFileCtx::kReadOnly, readOnly);
        // Cancelled, or input that failed (a script that ran dry): asking again would only
        // fail again.
        if (result == -4 || result < 0)
            return false;
        // With result 0, a name that differs from the pending file's, ignoring case, closes the
        // document's DWG handle before the new file is checked. Choosing the pending file again
        // leaves it open.
        if (result == 0) {
            TavoDocData *data = openDocDataOf(openDocumentOf(context));
            const KtDwgFileHandle *pending = data ? data->_pendingDwgFile : nullptr;
            const wchar_t *pendingName = pending ? pending->getFileName() : nullptr;
            if (pendingName && chosen.compareNoCase(pendingName) != 0)
                openDocumentOf(context)->CloseCurrentDwgFileHandle();
        }

        // Two limits apply: this buffer takes 2048 characters, but the caller's takes only
        // kNameLength - 1. Testing both here means that the copy into name after a good check
        // cannot fail.
        wchar_t typed[kDialogNameLength] = {};
        if (!copyOpenName(typed, kDialogNameLength, chosen.kwszPtr())
            || chosen.length() >= kNameLength) {
            refuseName(context);
            continue;
        }
        if (s_pServices && s_pServices->isURL(typed))
            continue;

        // The check runs on this copy, which may gain an extension, while typed stays as entered
        // for the caller. A name that does not parse is checked unchanged.
        wchar_t checked[kDialogNameLength] = {};
        std::wmemcpy(checked, typed, kDialogNameLength);
        CKtUiPathname path;
        if (*typed && path.Parse(typed) == kPathOk) {
            TavoOpenDwgFileUtil::addOpenExtension(path, extensions);
            if (path.GetPathString()
                && !copyOpenName(checked, kDialogNameLength, path.GetPathString())) {
                refuseName(context);
                continue;
            }
        }
        (void)KtDwgFileHandle::close(handle);
        mode = context->checkFileValidateByOpen(checked, handle);
        if (mode == kInitDwgReady || mode == kInitDxf) {
            (void)copyOpenName(name, kNameLength, typed);
            return true;
        }
        (void)KtDwgFileHandle::close(handle);
        // Asking stops here instead of starting another round, and openForFile reports the false
        // as kInitCancelled.
        if (mode == kInitUnsupported)
            return false;
        // A template mark left by the rejected choice must not apply to the next one.
        context->setFlag(TavoOpenFileCtx::kIsTemplateFile, false);
    }
}

// Takes ownership of handle for DWG and DXF files. In kInitNewDrawing mode it leaves handle alone,
// since openForNewDoc passes the one docData already holds. closePrev comes last, after the file
// has been opened, so that a failure leaves the caller a previous document to restore.
int TavoOpenFileHelper::openDrawingImp(wchar_t *name, int mode, KtDwgFileHandle *handle,
                                       TavoDocData *docData)
{
    TavoOpenFileCtx *context = m_pContext;
    CTavoDwgDoc *document = openDocumentOf(context);
    if (!context || !document || !name) {
        (void)KtDwgFileHandle::close(handle);
        return kInitFailed;
    }
    // Modes without a number of their own, kInitNewDrawing among them, get 1. The read-only bit is
    // added to the number: a read-only DXF file becomes 2 | 0x8000 = 0x8002.
    int type = mode == kInitDwgReady ? 1 : mode == kInitDxf ? 2 : mode == kInitDwf ? 4 : 1;
    if (context->isReadOnly())
        type |= 0x8000;
    document->SetDocumentFileType(type);
    if (!context->setNewDrawingName(name)) {
        (void)KtDwgFileHandle::close(handle);
        WrongMessage(pvGetMorvaResourceString(1201).kwszPtr());
        // The mode was good until the name was refused, so kInitDwgReady has to become kInitFailed
        // here.
        return notReadyResult(mode);
    }
    // A new drawing has no file to announce or open, so it leaves before the begin event.
    if (mode == kInitNewDrawing) {
        context->closePrev();
        TavoOpenDwgFileUtil::UpdateScreen();
        return kInitNewDrawing;
    }

    // Reactors may rewrite the name they are given, within kNameLength characters. They get a
    // copy, and comparing it with the untouched name shows whether one did.
    wchar_t eventName[kNameLength] = {};
    if (!copyOpenName(eventName, kNameLength, name)) {
        (void)KtDwgFileHandle::close(handle);
        refuseName(context);
        return kInitFailed;
    }
    if (KtEditorImp *editor = KtEditorImp::getKtEditorObj())
        editor->fire_beginDwgOpen(eventName);
    if (std::wcscmp(eventName, name) != 0) {
        // A reactor named another file: the one checked before is let go.
        (void)KtDwgFileHandle::close(handle);
        // Emptying the name is how a reactor cancels the opening.
        if (!*eventName)
            return kInitCancelled;
        // The replacement goes through the same check as the first name, and must be set on the
        // context again.
        mode = context->checkFileValidateByOpen(eventName, handle);
        if (mode != kInitDwgReady && mode != kInitDxf) {
            (void)KtDwgFileHandle::close(handle);
            return notReadyResult(mode);
        }
        if (!context->setNewDrawingName(eventName)) {
            (void)KtDwgFileHandle::close(handle);
            WrongMessage(pvGetMorvaResourceString(1201).kwszPtr());
            return notReadyResult(mode);
        }
        // Only the local pointer moves; the caller's buffer keeps the name it passed in.
        name = eventName;
    }

    // From here on the new name is already set, so a failure must also put the caption back and
    // clear the pending file before it returns.
    auto failed = [&](int result) {
        if (docData)
            docData->_pendingDwgFile = nullptr;
        context->updateCaption(TavoOpenFileCtx::kCaptionRestorePrev);
        return result;
    };

    // A handle from the earlier check is used as it is; the file is opened here only when the
    // check gave none.
    if (mode != kInitDxf) {
        if (!handle) {
            const int opened = TavoOpenDwgFileUtil::OpenAllFormatDrawing(context, name, handle);
            if (opened != kInitDwgReady) {
                (void)KtDwgFileHandle::close(handle);
                return failed(notReadyResult(opened));
            }
        }
    } else {
        // For DXF the expected answer is kInitDxf, not kInitDwgReady. A separate variable keeps
        // the handle from the check from being overwritten.
        KtDwgFileHandle *none = nullptr;
        if (TavoOpenDwgFileUtil::OpenAllFormatDrawing(context, name, none) != kInitDxf) {
            (void)KtDwgFileHandle::close(none);
            (void)KtDwgFileHandle::close(handle);
            return failed(kInitFailed);
        }
    }
    // The document data becomes the owner. Another handle waiting there is closed first, but not
    // the same one, which would close the file being stored. Without document data nobody could
    // own the handle, so it is closed.
    if (handle && docData) {
        if (docData->_pendingDwgFile && docData->_pendingDwgFile != handle)
            (void)KtDwgFileHandle::close(docData->_pendingDwgFile);
        docData->_pendingDwgFile = handle;
    } else if (handle) {
        (void)KtDwgFileHandle::close(handle);
    }
    context->closePrev();
    TavoOpenDwgFileUtil::UpdateScreen();
    return mode;
}

// Tries the start-up route once. A cancel or a usable mode is passed on; after any other result
// the drawing comes from createDefaultDrawing and is reported as kInitNewDrawing.
int TavoOpenFileHelper::createNewDefaultDrawing()
{
    const int mode = createDrawingByTemplate(nullptr, true, false);
    if (mode == kInitCancelled || mode > kInitShareDenied)
        return mode;
    if (m_pContext)
        (void)m_pContext->createDefaultDrawing();
    return kInitNewDrawing;
}

// Goes through the same stages as openDrawing, but with a single attempt and no end-of-open event.
int TavoOpenFileHelper::createDrawingByTemplate(const wchar_t *templateName, bool atStartup,
                                                bool quickNew)
{
    TavoOpenFileCtx *context = m_pContext;
    if (!context)
        return kInitFailed;
    context->setFlag(TavoOpenFileCtx::kQuickNew, quickNew);
    if (quickNew)
        context->verifyQNewTemplate();
    const int save = TavoOpenDwgFileUtil::ProcessSaveDrawing(context);
    if (save != kInitDwgReady)
        return save;
    // The routes read the template from the context, so a given name is handed over before they
    // run. Null leaves the context's present template in place.
    if (templateName)
        context->syncTemplateName(templateName);
    context->savePrevDocInfo();
    const int mode = atStartup ? openForSessionStart() : openForNewDoc();
    if (mode <= kInitShareDenied) {
        context->restoreToPrevDocHandle();
        return mode;
    }
    if (TavoOpenDwgFileUtil::CreateDatabase(openDocumentOf(context), mode, nullptr) != 0)
        return kInitFailed;
    return mode;
}

// Makes a session's first drawing from the context's template, or returns through
// kInitStartupDialog before any default name is generated.
int TavoOpenFileHelper::openForSessionStart()
{
    TavoOpenFileCtx *context = m_pContext;
    CTavoDwgDoc *document = openDocumentOf(context);
    if (!context || !document)
        return kInitFailed;
    document->CloseCurrentFileHandle();
    TavoDocData *data = openDocDataOf(document);
    if (!context->hasFlag(TavoOpenFileCtx::kTemplateSet)) {
        // Reached only when no template was set. A start-up script counts like a skipped dialog:
        // the template is applied without asking.
        if (TavoOpenDwgFileUtil::SkipStartupDialog() || TavoOpenDwgFileUtil::HasStartupScript()) {
            context->applyQNewTemplate();
        } else {
            (void)TavoOpenDwgFileUtil::SetFileDia(1);
            wchar_t empty[kNameLength] = {};
            return context->syncToOpenDocState(kInitStartupDialog, data, empty, kNameLength);
        }
    }
    context->setFlag(TavoOpenFileCtx::kNamedDrawing, false);
    wchar_t name[kNameLength] = {};
    (void)TavoOpenDwgFileUtil::GenerateDefaultDrawingName(name, kNameLength);
    if (!context->hasFlag(TavoOpenFileCtx::kNoTemplate)) {
        const int opened = TavoOpenDwgFileUtil::openTemplate(
                context, context->templateName()->kwszPtr(), false);
        if (opened != kInitDwgReady) {
            // While this flag stays set, another pass goes around the template instead of failing
            // on it again.
            context->setFlag(TavoOpenFileCtx::kNoTemplate, true);
            context->setFlag(TavoOpenFileCtx::kNamedDrawing, false);
            // Takes the counter back by one for the default name generated above, which will not
            // be used.
            --TavoOpenFileCtx::m_nUntitledDocNum;
            return kInitFailed;
        }
    }
    return openDrawingImp(name, kInitNewDrawing, nullptr, data);
}

// The template comes from the context when nobody can be asked, otherwise from the dialog or the
// command line. On the command-line path kInitNotFound means that no template file is pending.
int TavoOpenFileHelper::openForNewDoc()
{
    TavoOpenFileCtx *context = m_pContext;
    CTavoDwgDoc *document = openDocumentOf(context);
    if (!context || !document)
        return kInitFailed;
    document->CloseCurrentFileHandle();
    TavoDocData *data = openDocDataOf(document);
    wchar_t name[kNameLength] = {};

    if (!context->isInteractive()) {
        context->setFlag(TavoOpenFileCtx::kNamedDrawing, false);
        (void)TavoOpenDwgFileUtil::GenerateDefaultDrawingName(name, kNameLength);
        (void)context->setNewDrawingName(name);
        if (context->hasFlag(TavoOpenFileCtx::kNoTemplate))
            return kInitNewDrawing;
        // An empty template name is treated as a choice of no template, and the flag records it.
        if (context->templateName()->isEmpty()) {
            context->setFlag(TavoOpenFileCtx::kNoTemplate, true);
            return kInitNewDrawing;
        }
        // The template's kInitDwgReady is translated, because what results is a new drawing and
        // not the template file itself.
        return TavoOpenDwgFileUtil::openTemplate(context, context->templateName()->kwszPtr(), true)
                               == kInitDwgReady
                       ? kInitNewDrawing
                       : kInitFailed;
    }

    // kQuickNew alone is enough for the dialog; otherwise all four conditions must hold. With
    // GetFileDia at 0 and no kQuickNew, the command line is used.
    const bool dialog = context->hasFlag(TavoOpenFileCtx::kQuickNew)
                        || (!ktedScriptRunning() && ktedCurFDEState() != 1
                            && TavoOpenDwgFileUtil::GetFileDia() != 0
                            && !TavoOpenDwgFileUtil::HasMenuLispRuning());
    if (dialog) {
        const int chosen = context->getNewDrawingTemplateNameUI(name, kNameLength);
        return context->syncToOpenDocState(chosen, data, name, kNameLength);
    }
    (void)TavoOpenDwgFileUtil::GenerateDefaultDrawingName(name, kNameLength);
    context->setFlag(TavoOpenFileCtx::kNamedDrawing, false);
    // False counts as a cancel, after which createDrawingByTemplate restores the previous
    // document.
    if (!TavoOpenDwgFileUtil::OpenTemplateForCmdLine(context))
        return kInitCancelled;
    if (!context->hasFlag(TavoOpenFileCtx::kNoTemplate)
        && TavoOpenDwgFileUtil::openTemplate(context, context->templateName()->kwszPtr(), true)
                   != kInitDwgReady) {
        context->setFlag(TavoOpenFileCtx::kNoTemplate, true);
        return kInitFailed;
    }
    if (context->hasFlag(TavoOpenFileCtx::kNoTemplate))
        return kInitNotFound;
    // openTemplate returns no handle to this method, so an opened template is looked for in the
    // document data, and openDrawingImp leaves it there.
    if (data && data->_pendingDwgFile)
        return openDrawingImp(name, kInitNewDrawing, data->_pendingDwgFile, data);
    return kInitNotFound;
}

// Only kInitNewDrawing asks for a template, and the answer replaces the mode. Other modes go on
// unchanged with an empty name.
int TavoOpenFileHelper::OpenStartupDialog(int mode)
{
    TavoOpenFileCtx *context = m_pContext;
    if (!context)
        return kInitFailed;
    wchar_t name[kNameLength] = {};
    if (mode == kInitStartupDialog)
        (void)TavoOpenDwgFileUtil::SetFileDia(1);
    else if (mode == kInitNewDrawing)
        mode = context->getNewDrawingTemplateNameUI(name, kNameLength);
    return context->syncToOpenDocState(mode, openDocDataOf(openDocumentOf(context)), name,
                                       kNameLength);
}

// Binds the document to a file without reading it into a database. The answer is kInitDwgReady in
// every case, even without a document, so the caller has to look at handle, which it then owns.
int TavoOpenFileHelper::openToUpdDrawing(const CKtUiPathname &path, KtDwgFileHandle *&handle)
{
    handle = nullptr;
    TavoOpenFileCtx *context = m_pContext;
    CTavoDwgDoc *document = openDocumentOf(context);
    if (!context || !document)
        return kInitDwgReady;
    KtString fullName;
    TavoOpenDwgFileUtil::evalFullPath(path, fullName, false, false);
    (void)context->syncPreOpenPathState(path, fullName.kwszPtr());
    // A file in use elsewhere makes the document read-only instead of failing. This comes before
    // the type is built, since the flag decides the 0x8000 bit.
    if (TavoOpenDwgFileUtil::CreateFileHandle(fullName.kwszPtr(), false, handle) == kInitInUse)
        context->setFlag(TavoOpenFileCtx::kReadOnly, true);
    int type = 1;
    if (TavoOpenDwgFileUtil::isDxfFile(fullName.kwszPtr())) {
        type = 2;
        TavoOpenDwgFileUtil::verifyFileReadOnly(context, fullName.kwszPtr(), context->isReadOnly());
    }
    if (context->isReadOnly())
        type |= 0x8000;
    document->SetDocumentFileType(type);
    document->SetDocumentName(fullName.kwszPtr());
    context->updateCaption(TavoOpenFileCtx::kCaptionReadOnlyRefresh);
    return kInitDwgReady;
}
