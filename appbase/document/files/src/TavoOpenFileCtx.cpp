/*
 * Carries the state of one open or new operation: its flags, its template name, and the handle and
 * path of the drawing that was open before, next to static values shared by all contexts.
 * savePrevDocInfo takes the pending handle out of the active document data, and syncToOpenDocState
 * then opens or prepares the new drawing according to a mode and names the document. After that
 * the old handle is either dropped by closePrev or handed back by restoreToPrevDocHandle. The
 * template to use comes from the dialog, the quick-new name or the default, and kNoTemplate
 * overrules it.
 */
#include "TavoOpenFileCtx.h"

#include "ITavoConfigDataManager.h"
#include "KtDwgFileHandle.h"
#include "PvConfigKeys.h"
#include "PvMorvaResource.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoActiveDocument.h"
#include "TavoDocData.h"
#include "TavoFlatUtil.h"
#include "TavoOpenDwgFileUtil.h"

#include <cwchar>

#include "CKtUiPathname.h"
#include "CTavoDwgDoc.h"
#include "MorvaConfig.h"
#include "OrelInterfaceGetters.h"

// Shared by all contexts and outliving each of them. This is the quick-new template; the choice of
// a single context is in m_pTemplateName and is overwritten from here when quick new applies.
KtString TavoOpenFileCtx::m_strTemplateName;
KtString TavoOpenFileCtx::m_strLastDrawingDir;
KtString TavoOpenFileCtx::m_strLastDrawingName;
int TavoOpenFileCtx::m_nUntitledDocNum = 0;

namespace {

// The profile path of the configuration store and the key of the last drawing folder in it.
constexpr int kProfilePath = 4;

// The extensions a drawing name may carry, the first one added when none of them matches.
constexpr const wchar_t *kDrawingExtensions = L"dwg;dxf;dwt";

CTavoDwgDoc *ctxActiveDocument()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    return app ? app->ActiveTavoDocument() : nullptr;
}

// Whether path names an existing file; it is looked up again, as an edited path is unverified.
bool ctxPathIsExistingFile(const CKtUiPathname &path)
{
    CKtUiPathname probe(path);
    return probe.Exists() && probe.type() == PT_FILE;
}

// Copies text into buffer of length characters; false, with nothing written, when it does not
// fit: a cut name would name another file.
bool ctxCopyName(wchar_t *buffer, int length, const wchar_t *text)
{
    if (!buffer || length < 1 || !text)
        return false;
    const std::size_t size = std::wcslen(text);
    // The terminator needs a place too: a length of 5 takes abcd and refuses abcde.
    if (size >= std::size_t(length))
        return false;
    std::wmemcpy(buffer, text, size + 1);
    return true;
}

} // namespace

// Without a document the active one is used, and that may be null as well, so the methods test
// m_pDocument before they call it.
TavoOpenFileCtx::TavoOpenFileCtx(CTavoDwgDoc *document, bool readOnly, bool interactive)
    : m_flags(kAlwaysSet | kNamedDrawing),
      m_pDocument(document ? document : ctxActiveDocument()),
      m_pTemplateName(new KtString),
      m_pPrevHandle(nullptr),
      m_pPrevPath(nullptr)
{
    if (readOnly)
        m_flags |= kReadOnly;
    if (interactive)
        m_flags |= kInteractive | kShowMessages;

    // The open dialog starts in the folder of the last named drawing when folders are
    // remembered.
    short remember = 0;
    MorvaConfig *config = tavoConfig();
    if (config && tavoGetShortSysvar(L"REMEMBERFOLDERS", remember) && remember != 0) {
        PvConfigValue stored;
        // A key that cannot be read keeps the folder known so far, while a stored value of another
        // type clears it. The folder is static, so this changes it for all contexts.
        if (config->getValue(kProfilePath, PvConfigKeys::kInitialDirectory, stored.value) == 0)
            m_strLastDrawingDir =
                    stored.value.type == TavoVariant::kWideString ? stored.text().c_str() : L"";
    }
}

// Frees the name and the path the context owns. The previous handle is not closed here, so
// closePrev or restoreToPrevDocHandle has to settle it first.
TavoOpenFileCtx::~TavoOpenFileCtx()
{
    delete m_pTemplateName;
    delete m_pPrevPath;
}

void TavoOpenFileCtx::setTemplateName(const wchar_t *name)
{
    *m_pTemplateName = name ? name : L"";
}

// Builds the caption from the document's present name or the saved previous path, so the name or
// the path must be set before the call. An unknown type changes nothing.
void TavoOpenFileCtx::updateCaption(int type)
{
    if (!m_pDocument)
        return;
    const KtString readOnlyText = pvGetMorvaResourceString(1210);
    KtString caption;
    switch (type) {
    case kCaptionNewName:
        caption = m_pDocument->GetDocumentNameStr();
        if (hasFlag(kReadOnly))
            caption.append(readOnlyText);
        break;
    case kCaptionRestorePrev: {
        if (m_pPrevPath) {
            CStdStr<wchar_t> name;
            m_pPrevPath->GetBasename(name);
            caption = name.c_str();
        }
        // The flag was raised by savePrevDocInfo when the earlier drawing had no handle to keep,
        // and such a drawing comes back as read-only.
        m_pDocument->SetIsReadOnly(hasFlag(kPrevNoHandle));
        if (hasFlag(kPrevNoHandle))
            caption.append(readOnlyText);
        break;
    }
    case kCaptionReadOnlyRefresh:
        // Returns before the caption is touched, so a writable drawing keeps the one it has.
        if (!hasFlag(kReadOnly))
            return;
        caption = m_pDocument->GetDocumentNameStr();
        caption.append(readOnlyText);
        break;
    default:
        return;
    }
    m_pDocument->UpdateDrawingCaption(caption.kwszPtr());
}

KtString TavoOpenFileCtx::getQNewTemplate()
{
    return m_strTemplateName;
}

void TavoOpenFileCtx::setQNewTemplate(const wchar_t *name)
{
    m_strTemplateName = name ? name : L"";
}

void TavoOpenFileCtx::prepareNewDrawing(const wchar_t *name)
{
    if (m_pDocument)
        m_pDocument->CloseCurrentFileHandle();
    setFlag(kNoTemplate, true);
    // Both flags must be set before the name: setNewDrawingPath reads kNamedDrawing and would
    // otherwise remember the folder of an unnamed drawing as the last one used.
    setFlag(kNamedDrawing, false);
    (void)setNewDrawingName(name);
    closePrev();
}

// Gives the document a new name after checking it; a refused name leaves the document as it was.
// True says that the name was acceptable, even when there is no document to receive it.
bool TavoOpenFileCtx::setNewDrawingName(const wchar_t *name)
{
    if (!name || name[0] == L'\0')
        return false;
    CKtUiPathname path;
    if (path.Parse(name) != kPathOk)
        return false;
    if (!path.VerifyExtension(kDrawingExtensions))
        TavoOpenDwgFileUtil::addOpenExtension(path, kDrawingExtensions);
    // The kind is looked up again, as adding an extension leaves the path unverified.
    (void)path.Exists();
    // An unverified path is accepted because a new drawing need not exist on disk yet.
    const path_type kind = path.type();
    if (kind != PT_UNVERIFIED && kind != PT_FILE && kind != PT_DIRECTORY)
        return false;
    CStdStr<wchar_t> fileName;
    path.GetFilename(fileName);
    // A path without a file name part cannot name a drawing.
    if (fileName.empty())
        return false;
    setNewDrawingPath(path);
    return true;
}

void TavoOpenFileCtx::setNewDrawingPath(const CKtUiPathname &path)
{
    if (!m_pDocument)
        return;
    CStdStr<wchar_t> full;
    // Without a full path nothing is changed, so name, read-only state and caption stay in step.
    if (!path.GetFullPath(full))
        return;
    // The name goes in first, because updateCaption reads it back from the document.
    m_pDocument->SetDocumentName(full.c_str());
    m_pDocument->SetIsReadOnly(hasFlag(kReadOnly));
    updateCaption(kCaptionNewName);
    // Only drawings named by the user move the remembered folder and name; a generated default
    // name must not.
    if (hasFlag(kNamedDrawing)) {
        CKtUiPathname folder;
        if (ctxPathIsExistingFile(path))
            path.GetParent(folder);
        else
            folder.AssignCopy(path);
        CStdStr<wchar_t> folderText;
        if (folder.GetFullPath(folderText))
            m_strLastDrawingDir = folderText.c_str();
        CStdStr<wchar_t> base;
        path.GetBasename(base);
        m_strLastDrawingName = base.c_str();
        if (MorvaConfig *config = tavoConfig())
            (void)pvConfigWriteText(*config, kProfilePath, PvConfigKeys::kInitialDirectory,
                                    m_strLastDrawingDir.kwszPtr());
    }
    m_pDocument->SetIsNamedDrawing(hasFlag(kNamedDrawing));
}

// Safe to repeat, as the pointer is cleared after closing.
void TavoOpenFileCtx::closePrev()
{
    if (m_pPrevHandle)
        (void)KtDwgFileHandle::close(m_pPrevHandle);
    m_pPrevHandle = nullptr;
}

// Overwrites both flags with the given values for the next drawing. The handle saved in
// m_pPrevHandle is not affected.
void TavoOpenFileCtx::detachCurDocWithHandle(bool readOnly, bool named)
{
    if (m_pDocument)
        m_pDocument->CloseCurrentFileHandle();
    setFlag(kReadOnly, readOnly);
    setFlag(kNamedDrawing, named);
}

void TavoOpenFileCtx::resetDocForNextDrawing()
{
    if (m_pDocument)
        m_pDocument->ResetDocForNextDrawing();
}

void TavoOpenFileCtx::savePrevDocInfo()
{
    if (TavoDocData *data = GetTavoAppCtxActiveDocData()) {
        // A handle kept from an earlier pass goes first, so that none is lost.
        if (m_pPrevHandle && m_pPrevHandle != data->_pendingDwgFile)
            closePrev();
        m_pPrevHandle = data->_pendingDwgFile;
        // Ownership has moved to the context. If the handle stayed here as well, openTemplate
        // would close it as an outdated pending file and nothing could be restored.
        data->_pendingDwgFile = nullptr;
    }
    // Also raised when there is no document data at all; updateCaption uses it to show the
    // restored drawing as read-only.
    if (!m_pPrevHandle)
        setFlag(kPrevNoHandle, true);
    if (m_pDocument) {
        if (CKtUiPathname *name = m_pDocument->GetDocumentName()) {
            // A repeated call replaces the earlier copy. The path is copied because the document
            // receives another name while the old one is still needed for comparing and restoring.
            delete m_pPrevPath;
            m_pPrevPath = new CKtUiPathname(*name);
        }
    }
}

// Undoes the move made by savePrevDocInfo. Without document data the context keeps the handle, as
// there is nobody to take it.
void TavoOpenFileCtx::restoreToPrevDocHandle()
{
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (!data)
        return;
    // A handle left by the failed or abandoned opening is closed, but not when it is the one being
    // given back.
    if (data->_pendingDwgFile && data->_pendingDwgFile != m_pPrevHandle)
        (void)KtDwgFileHandle::close(data->_pendingDwgFile);
    data->_pendingDwgFile = m_pPrevHandle;
    m_pPrevHandle = nullptr;
}

// When the same file is opened again, its earlier handle has to go first, or the drawing would
// still be held by its own previous opening.
void TavoOpenFileCtx::closePrevDocPathMatch(const CKtUiPathname &path)
{
    if (m_pPrevPath && m_pPrevPath->PathMatch(&path))
        closePrev();
}

// With fromQuickNew the context's own template name is replaced too, not just the returned text.
KtString &TavoOpenFileCtx::getTemplateName(KtString &out, bool fromQuickNew)
{
    if (fromQuickNew)
        *m_pTemplateName = m_strTemplateName;
    out = *m_pTemplateName;
    return out;
}

// Quick new takes the shared name without asking; otherwise the dialog decides. On
// kInitTemplateChosen the buffer holds the name, and on the other results its content is not to be
// used.
int TavoOpenFileCtx::getNewDrawingTemplateNameUI(wchar_t *buffer, int length)
{
    bool isTemplate = false;
    if (hasFlag(kQuickNew)) {
        *m_pTemplateName = m_strTemplateName;
        if (!ctxCopyName(buffer, length, m_pTemplateName->kwszPtr()))
            return refuseName();
        setFlag(kTemplateSet, true);
        return kInitTemplateChosen;
    }
    if (selectTemplateByDialog() == -4)
        return kInitCancelled;
    // Tested after the dialog, because choosing no template raises this flag there.
    if (hasFlag(kNoTemplate))
        return kInitNewDrawing;
    if (!ctxCopyName(buffer, length, m_pTemplateName->kwszPtr()))
        return refuseName();
    (void)TavoOpenDwgFileUtil::CheckFileType(buffer, isTemplate);
    setFlag(kIsTemplateFile, isTemplate);
    return kInitTemplateChosen;
}

// Returns the failure code so that callers can pass it on directly.
int TavoOpenFileCtx::refuseName() const
{
    if (hasFlag(kShowMessages))
        (void)ktutPrintf(L"\n%ls", pvGetMorvaResourceString(1204).kwszPtr());
    return kInitFailed;
}

int TavoOpenFileCtx::selectTemplateByDialog()
{
    KtString chosen;
    const int result = TavoOpenDwgFileUtil::selectTemplateDialog(chosen);
    // Any result but 0 means no file was chosen, and both name and flags stay as they were.
    if (result != 0)
        return result;
    if (chosen.kwszPtr()[0] == L'.') {
        setFlag(kNoTemplate, true);
        return 0;
    }
    bool isTemplate = false;
    // Only a name of a recognised kind replaces the template name. A recognised file that is no
    // template is taken as well, but without raising the template flags.
    if (TavoOpenDwgFileUtil::CheckFileType(chosen.kwszPtr(), isTemplate)) {
        *m_pTemplateName = chosen;
        // The flags are bits, so one call raises both.
        if (isTemplate)
            setFlag(kTemplateSet | kIsTemplateFile, true);
    } else {
        setFlag(kIsTemplateFile, false);
    }
    return 0;
}

void TavoOpenFileCtx::syncTemplateName(const wchar_t *name)
{
    setFlag(kTemplateSet, true);
    verifyTemplate(name);
}

// A good name replaces the template name and leaves kNoTemplate as it is. A bad one keeps the old
// name and raises the flag, since each failure of the trial opening sets invalid.
void TavoOpenFileCtx::verifyTemplate(const wchar_t *name)
{
    bool invalid = hasFlag(kNoTemplate);
    KtString resolved;
    if (TavoOpenDwgFileUtil::testTemplatePathByOpen(resolved, name, invalid,
                                                    hasFlag(kShowMessages)))
        *m_pTemplateName = resolved;
    else
        setFlag(kNoTemplate, invalid);
}

// When the quick-new file no longer exists, the configured one takes its place unchecked. Clearing
// kQuickNew then makes getNewDrawingTemplateNameUI ask with the dialog.
void TavoOpenFileCtx::verifyQNewTemplate()
{
    if (TavoOpenDwgFileUtil::verifyQuickNewTemplate(m_strTemplateName.kwszPtr()))
        return;
    ITavoConfigDataManager *manager = getConfigDataManager();
    m_strTemplateName = manager ? manager->QNewTemplateFile().c_str() : L"";
    setFlag(kQuickNew, false);
}

void TavoOpenFileCtx::applyQNewTemplate()
{
    setFlag(kNamedDrawing, false);
    // The built-in default is used without raising kTemplateSet, which marks a template that was
    // chosen.
    if (m_strTemplateName.isEmpty()) {
        *m_pTemplateName = TavoOpenDwgFileUtil::GetDefTemplate();
    } else {
        *m_pTemplateName = m_strTemplateName;
        setFlag(kTemplateSet, true);
    }
}

int TavoOpenFileCtx::createDefaultDrawing()
{
    if (m_pDocument)
        m_pDocument->CloseCurrentFileHandle();
    // Cleared before naming, so that the document is not marked read-only and the default name is
    // not remembered.
    setFlag(kReadOnly | kNamedDrawing, false);
    wchar_t name[TavoOpenDwgFileUtil::kNameBufferLength] = {};
    // When no complete name can be built, the document keeps its name and the database is still
    // created.
    if (TavoOpenDwgFileUtil::GenerateDefaultDrawingName(name,
                                                        TavoOpenDwgFileUtil::kNameBufferLength))
        (void)setNewDrawingName(name);
    return TavoOpenDwgFileUtil::CreateDatabase(m_pDocument, kInitNewDrawing, nullptr);
}

bool TavoOpenFileCtx::syncPreOpenPathState(const CKtUiPathname &path, const wchar_t *fullName)
{
    closePrevDocPathMatch(path);
    bool isTemplate = false;
    const bool drawing = TavoOpenDwgFileUtil::CheckFileType(fullName, isTemplate);
    // Written in both directions, so a template looked at earlier leaves no mark on a plain
    // drawing.
    setFlag(kIsTemplateFile, drawing && isTemplate);
    return drawing;
}

// Only existence decides the result; the file type is recorded in the flags but does not refuse
// the file. For a missing file fullName is left alone and the previous handle stays open.
int TavoOpenFileCtx::syncToEvalPathState(const CKtUiPathname &path, KtString &fullName, bool flag)
{
    CKtUiPathname lookedUp(path);
    if (!lookedUp.Exists())
        return kInitNotFound;
    TavoOpenDwgFileUtil::evalFullPath(lookedUp, fullName, flag, false);
    (void)syncPreOpenPathState(lookedUp, fullName.kwszPtr());
    return kInitDwgReady;
}

// Modes that leave the switch by break share the end, which names the document and closes the
// previous handle. The cancelled and failed returns skip it, so the earlier drawing can still be
// restored.
int TavoOpenFileCtx::syncToOpenDocState(int mode, TavoDocData *docData, wchar_t *name, int length)
{
    switch (mode) {
    case kInitCancelled:
        return kInitCancelled;
    case kInitDwgReady: {
        if (m_pDocument)
            m_pDocument->CloseCurrentDwgFileHandle();
        KtDwgFileHandle *handle = nullptr;
        const int opened = TavoOpenDwgFileUtil::OpenAllFormatDrawing(this, name, handle);
        if (opened != kInitDwgReady) {
            if (handle)
                (void)KtDwgFileHandle::close(handle);
            if (docData)
                docData->_pendingDwgFile = nullptr;
            return kInitFailed;
        }
        // The document data takes over the handle; without it nobody would own the handle, so it
        // is closed.
        if (docData)
            docData->_pendingDwgFile = handle;
        else if (handle)
            (void)KtDwgFileHandle::close(handle);
        break;
    }
    case kInitDxf:
        if (m_pDocument) {
            m_pDocument->CloseCurrentDxfFileHandle();
            m_pDocument->CloseCurrentFileHandle();
        }
        break;
    case kInitDwf:
        if (m_pDocument)
            m_pDocument->CloseCurrentFileHandle();
        break;
    case kInitTemplateChosen: {
        if (m_pDocument)
            m_pDocument->CloseCurrentDwgFileHandle();
        // Must run before the default name is generated, because name is both the template coming
        // in and the drawing name going out: a.dwt may enter and Plan7.dwg leave.
        verifyTemplate(name);
        // A template that cannot be opened does not stop the new drawing, which then starts
        // without one. A quick-new template is not remembered as the last template, so the user's
        // own choice stays the default of the prompt.
        if (!hasFlag(kNoTemplate)
            && TavoOpenDwgFileUtil::openTemplate(this, m_pTemplateName->kwszPtr(),
                                                 !hasFlag(kQuickNew))
                       != kInitDwgReady)
            setFlag(kNoTemplate, true);
        setFlag(kNamedDrawing, false);
        if (!TavoOpenDwgFileUtil::GenerateDefaultDrawingName(name, length))
            return kInitFailed;
        // The caller goes on as for any new drawing, since the template has been dealt with here.
        mode = kInitNewDrawing;
        break;
    }
    default:
        // The dot has to be recognised before the buffer is overwritten with the default name.
        if (name && std::wcscmp(name, L".") == 0)
            setFlag(kNoTemplate, true);
        setFlag(kNamedDrawing, false);
        if (name && !TavoOpenDwgFileUtil::GenerateDefaultDrawingName(name, length))
            return kInitFailed;
        // The new drawing carries its default name, as one from a template does.
        if (name)
            (void)setNewDrawingName(name);
        // This branch tidies up itself and returns the mode it was given; a null name is allowed
        // and leaves the document's name unchanged.
        closePrev();
        return mode;
    }
    (void)setNewDrawingName(name);
    closePrev();
    return mode;
}

int TavoOpenFileCtx::checkFileValidateByOpen(wchar_t *name, KtDwgFileHandle *&handle)
{
    bool recover = hasFlag(kRecover);
    // recover goes in as the present state and may come back changed, so it is written back to the
    // flag. A handle that is handed out belongs to the caller.
    const int mode = TavoOpenDwgFileUtil::CheckFileValidity(
            this, name, handle, hasFlag(kInteractive), hasFlag(kShowMessages), recover);
    setFlag(kRecover, recover);
    return mode;
}
