// A drawing document of the shell: its per-document objects, names, title, closing and the save
// question.
#include "DrawingDoc.h"

#include "KtApDocImpManager.h"
#include "KtApImpDocument.h"
#include "KtDbDatabase.h"
#include "KtDbLock.h"
#include "KtDwgFileHandle.h"
#include "KtEditorImp.h"
#include "KtRxDictionary.h"
#include "KtRxDynLoadModuleProxy.h"
#include "KtRxDynamicLinkerImp.h"
#include "KtRxModuleGlobal.h"
#include "PvApplication.h"
#include "PvApplicationHooks.h"
#include "PvCloseDocument.h"
#include "PvKernel32.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoDocDLinkerReactor.h"
#include "TavoDocData.h"

#include <QApplication>
#include <QString>

#include <unordered_set>

#include "DrawingViewPrivate.h"
#include "MainWindowPrivate.h"
#include "Workbench.h"

namespace PVUI {

namespace {

// Keeps a drawing document's context, names, title and file handles, and takes the document
// through the save question and its teardown. Construction enters it in a set of live documents,
// creates the public document and makes its context the active one. On closing, SaveModified
// decides whether the close may go on and OnCloseDocument carries it out, ending with the object
// deleting itself. The two share the _closing flag in the context's data: a cancelled question
// sets it, and the next OnCloseDocument clears it and returns without closing.
const wchar_t kUntitledCaption[] = L"Drawing.dwg";

std::unordered_set<const CTavoDwgDoc *> &liveDocuments()
{
    // The pointers are compared but not followed, so a document that is already deleted can still
    // be looked up.
    static std::unordered_set<const CTavoDwgDoc *> documents;
    return documents;
}

bool isNameKind(const CKtUiPathname &path)
{
    const path_type type = path.type();
    // A directory passes here but not in isFileKind: a document name may be a folder, an auto-save
    // name may not.
    return type == PT_UNVERIFIED || type == PT_FILE || type == PT_DIRECTORY;
}

bool isFileKind(const CKtUiPathname &path)
{
    const path_type type = path.type();
    return type == PT_UNVERIFIED || type == PT_FILE;
}

KtString fullPathOf(const CHqUiPathname &path)
{
    CStdStr<wchar_t> text;
    if (!path.GetFullPath(text))
        return KtString();
    return KtString(text.c_str());
}

CTavoMainFrame *mainFrame()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    return app ? app->GetTavoMainFrame() : nullptr;
}

// The save question keeps the user interface out of reach while it runs.
void setUIDisabled(bool disabled)
{
    // The cast of a null frame gives null, so without a main frame the call does nothing.
    if (auto *frame = dynamic_cast<MainWindowPrivate *>(mainFrame()))
        frame->setUIDisabled(disabled);
}

Workbench *applicationWorkbench()
{
    auto *app = qobject_cast<Application *>(QCoreApplication::instance());
    return app ? app->workbench() : nullptr;
}

} // namespace

DrawingDoc::DrawingDoc()
{
    liveDocuments().insert(this);
    // The public document comes first because the context is built from it; the destructor deletes
    // them in the opposite order.
    m_publicDocument = new KtApImpDocument(this);
    try {
        m_context = new TavoDocContext(m_publicDocument);
    } catch (...) {
        // Without the user-input module the document gets no context; opening it is refused.
        m_context = nullptr;
    }
    m_linkerReactor = new TavoDocDLinkerReactor(this);
    TavoContextManager *contexts = GetTavoAppCtxManager();
    if (contexts && m_context)
        (void)contexts->switchDocContextTo(m_publicDocument);
}

DrawingDoc::~DrawingDoc()
{
    // A document deleted without OnCloseDocument must not stay the active context.
    if (TavoContextManager *contexts = GetTavoAppCtxManager()) {
        if (contexts->isActiveDocument(m_publicDocument))
            (void)contexts->noactivateSwitchDocContextTo(nullptr);
    }
    if (CTavoMainFrame *frame = mainFrame()) {
        if (pvMainFrameNextDocument(frame) == m_publicDocument)
            pvMainFrameSetNextDocument(frame, nullptr);
    }
    // After OnCloseDocument the reactor and the database are already null and these deletes do
    // nothing; they matter for a document deleted directly.
    delete m_linkerReactor;
    delete m_database;
    delete m_context;
    delete m_publicDocument;
    // From here isLive answers false, even while the views are being told below.
    liveDocuments().erase(this);
    // Last, after the context that kept the view's graphics: a view half its widget left to
    // this document goes with it.
    DrawingViewPrivate::documentGone(this);
}

bool DrawingDoc::isLive(const CTavoDwgDoc *doc)
{
    return doc && liveDocuments().count(doc) != 0;
}

CTavoDwgView *DrawingDoc::GetNextView(TavoShellPosition &position) const
{
    // The position is cleared along with the null result, so a loop over the views ends at once.
    position = nullptr;
    return nullptr;
}

bool DrawingDoc::initializeDocument()
{
    m_initialized = true;
    return true;
}

Tavo::ErrorStatus DrawingDoc::initializeDocument(const wchar_t *)
{
    m_initialized = true;
    return Tavo::eOk;
}

void DrawingDoc::uninitializeDocument()
{
    (void)uninitializeDocumentStatus();
}

Tavo::ErrorStatus DrawingDoc::uninitializeDocumentStatus() const
{
    return m_initialized ? Tavo::eOk : Tavo::eNotInitializedYet;
}

TavoDocData *DrawingDoc::documentData() const
{
    // Null without a context, so callers test the result before using it.
    return m_context ? ktedDocDataByDocContext(m_context) : nullptr;
}

bool DrawingDoc::isCloseSkipped() const
{
    const TavoDocData *data = documentData();
    return data && data->_closing != 0;
}

void DrawingDoc::CloseCurrentDwgFileHandle()
{
    TavoDocData *data = documentData();
    if (data && data->_pendingDwgFile)
        (void)KtDwgFileHandle::close(data->_pendingDwgFile);
    // The pointer is cleared whatever the close returned, so a second call does not close the same
    // file again.
    if (data)
        data->_pendingDwgFile = nullptr;
}

void DrawingDoc::CloseCurrentDxfFileHandle()
{
    TavoDocData *data = documentData();
    if (!data || !data->_dxfFileHandle)
        return;
    (void)CloseHandle(data->_dxfFileHandle);
    data->_dxfFileHandle = nullptr;
}

void DrawingDoc::CloseCurrentFileHandle()
{
    CloseCurrentDwgFileHandle();
    CloseCurrentDxfFileHandle();
}

void DrawingDoc::UpdateDrawingCaption(const wchar_t *text)
{
    if (!mainFrame())
        return;
    // Null and empty text both fall back to the default caption, while setTitle itself takes null
    // as an empty title.
    setTitle(text && *text ? text : kUntitledCaption);
}

CKtUiPathname *DrawingDoc::GetDocumentName() const
{
    // The pointer leads to the member itself, so a change made through it changes the document's
    // name. Kinds other than unverified, file and directory give null.
    return isNameKind(m_documentName) ? const_cast<CKtUiPathname *>(&m_documentName) : nullptr;
}

void DrawingDoc::SetDocumentName(const wchar_t *path)
{
    CKtUiPathname name;
    // A null path passes on a newly built name, which overwrites the former one instead of keeping
    // it.
    if (path)
        (void)name.Parse(path);
    SetDocumentName(name);
}

void DrawingDoc::SetDocumentName(const CKtUiPathname &path)
{
    m_documentName.AssignCopy(path);
}

KtString DrawingDoc::GetAutoSaveFileName() const
{
    const CKtUiPathname *path = autoSaveFileName();
    return path ? fullPathOf(*path) : KtString();
}

void DrawingDoc::SetAutoSaveFileName(const KtString &name)
{
    CKtUiPathname path;
    // An empty string replaces the stored name with a newly built one, so it does not keep the old
    // auto-save path.
    if (!name.isEmpty())
        (void)path.Parse(name.kwszPtr());
    SetAutoSaveFileName(path);
}

void DrawingDoc::SetAutoSaveFileName(const CKtUiPathname &path)
{
    m_autoSaveName.AssignCopy(path);
}

CKtUiPathname *DrawingDoc::autoSaveFileName() const
{
    return isFileKind(m_autoSaveName) ? const_cast<CKtUiPathname *>(&m_autoSaveName) : nullptr;
}

KtString DrawingDoc::GetDocumentNameStr() const
{
    const CKtUiPathname *path = GetDocumentName();
    const wchar_t *text = path ? path->GetPathString() : nullptr;
    // This is the path text as the name holds it, whereas GetAutoSaveFileName asks for the full
    // path.
    return text ? KtString(text) : KtString();
}

void DrawingDoc::setTitle(const wchar_t *title)
{
    m_title = title ? title : L"";
    m_fullTitle = KtString(m_title.c_str());
    if (Workbench *workbench = applicationWorkbench())
        workbench->setWindowTitle(QString::fromStdWString(m_title));
}

KtString DrawingDoc::GetDocFilePathStr() const
{
    // A file gives its parent, so a name of C:\plans\a.dwg yields C:\plans, and a directory gives
    // itself. An unverified path is treated as a file and loses its last part. Other kinds fall
    // back to the program's working directory, or to an empty string without an application.
    switch (m_documentName.type()) {
    case PT_UNVERIFIED:
    case PT_FILE: {
        CHqUiPathname folder;
        m_documentName.GetParent(folder);
        return fullPathOf(folder);
    }
    case PT_DIRECTORY:
        return fullPathOf(m_documentName);
    default: {
        CTavoApp *app = GetTavoAppInternal();
        return app ? app->GetWorkingProgramDirectory() : KtString();
    }
    }
}

void DrawingDoc::OnCloseDocument()
{
    TavoDocData *data = documentData();
    // A cancelled SaveModified leaves the flag at 1. This call uses it up, sets it to 0 and keeps
    // the document; a later call then goes on with the close.
    if (data && data->_closing) {
        data->_closing = 0;
        return;
    }
    KtEditorImp *editor = KtEditorImp::getKtEditorObj();
    if (m_database && editor) {
        (void)editor->fire_beginDocCloseOrAbort(m_database);
        editor->fire_beginClose(m_database);
    }
    if (data)
        data->_closing = 1;

    // This document is locked for the close and released before it goes: the current document
    // may be another one, and a lock left behind would outlive the close.
    KtApDocImpManager *manager = getKtApDocImpManager();
    const bool locked =
            manager
            && manager->innerBeginLocked(m_publicDocument, KtAp::kDocLockWrite, L"", false, true)
                       == Tavo::eOk;
    SetModifiedFlag(true);

    CTavoMainFrame *frame = mainFrame();
    if (frame && pvMainFrameNextDocument(frame) == m_publicDocument)
        pvMainFrameSetNextDocument(frame, nullptr);

    // Remembers that the first notice went out: m_database is null by the time the matching one is
    // due, so it could not be tested again.
    bool notified = false;
    KtString fileName;
    if (m_database && manager) {
        manager->notifyDocumentToBeDestroyed(m_publicDocument);
        KtRxDictionary *registry = ktrxSysRegistry();
        KtRxDynamicLinker *linker =
                registry ? KtRxDynamicLinker::cast(registry->at(L"DynamicLinker")) : nullptr;
        if (KtRxDynamicLinkerImp *imp = KtRxDynamicLinkerImp::cast(linker))
            imp->sendMessageToAllApp(KtRx::kUnloadDwgMsg, nullptr);
        // The name is read while the database still exists; the notice that uses it is sent after
        // the database is deleted.
        const wchar_t *name = m_publicDocument->fileName();
        fileName = KtString(name ? name : L"");
        notified = true;
    }

    TavoContextManager *contexts = GetTavoAppCtxManager();
    // The context is left before the database is deleted, so the active context does not belong to
    // a drawing without one.
    if (contexts && contexts->isActiveDocument(m_publicDocument))
        (void)contexts->switchDocContextTo(nullptr);
    // The closing document is still counted here, so a count of 1 means that it is the last one.
    if (manager && manager->documentCount() == 1) {
        if (contexts)
            (void)contexts->switchDocContextTo(nullptr);
        if (frame)
            pvMainFrameSetNextDocument(frame, nullptr);
    }

    if (m_database) {
        // The lock is detached while the database is still there to be named.
        detachDatabaseLock(m_database);
        delete m_database;
        m_database = nullptr;
    }
    CloseCurrentFileHandle();
    delete m_linkerReactor;
    m_linkerReactor = nullptr;
    // Being locked implies that there is a manager, and so does notified below; neither needs
    // another null test.
    if (locked)
        (void)manager->innerEndLocked(m_publicDocument);
    if (notified)
        manager->notifyDocumentDestroyed(fileName.kwszPtr());
    // The data belongs to the context, which lives until the destructor runs, so it can still be
    // written here.
    if (data)
        data->_closing = 0;
    // The destructor deletes the context and the public document. Nothing may use a member after
    // this line.
    delete this;
}

bool DrawingDoc::SaveModified()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    KtApDocImpManager *manager = getKtApDocImpManager();
    CTavoDwgDoc *previous = app ? app->ActiveTavoDocument() : nullptr;
    // With this document already active there is nothing to switch, and nothing to return to after
    // a cancel.
    if (previous == this) {
        previous = nullptr;
    } else if (manager) {
        // The steps below work on the active document's data and on the current document's lock,
        // so this one has to be made active first.
        if (manager->activateDocument(m_publicDocument, false) != Tavo::eOk)
            return false;
    }
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (!data)
        return false;

    // Only a modified drawing asks; the user decides, and anything but Yes or No keeps it.
    setUIDisabled(true);
    // No is the starting answer, so a drawing without changes or without a database closes without
    // a question.
    int answer = kCloseSaveNo;
    if (m_database && data->_dbmod != 0)
        getSaveDocFlag(answer);

    if (answer == kCloseSaveYes) {
        Tavo::ErrorStatus es = Tavo::eNoDocument;
        if (manager) {
            es = manager->lockCurDocument(L"SAVE", KtAp::kDocLockWrite, false);
            // A conflict is retried once with the last argument set to true; another error, or a
            // second failure, turns the answer into Cancel.
            if (es == Tavo::eLockConflict)
                es = manager->lockCurDocument(L"SAVE", KtAp::kDocLockWrite, false, true);
        }
        // A drawing the user wants saved is never closed unsaved: without the lock it stays.
        if (es != Tavo::eOk) {
            answer = kCloseSaveCancel;
        } else {
            saveCurrentDoc(answer);
            (void)manager->unlockCurDocument();
        }
    } else if (answer == kCloseSaveNo) {
        m_saveAnswer = kSaveAnswerNo;
    }

    // This test stands apart from the chain above because a Yes can have become Cancel there when
    // the lock was refused.
    if (answer == kCloseSaveCancel) {
        // The earlier document may have been closed while the question was open, so its pointer is
        // checked against the live set before it is used.
        if (previous && manager && isLive(previous))
            (void)manager->activateDocument(previous->GetKtApDocument(), false);
        setUIDisabled(false);
        data->_closing = 1;
        m_saveAnswer = kSaveAnswerCancelled;
        return false;
    }
    setUIDisabled(false);
    // Clears a flag left by an earlier cancel. Otherwise, after a cancel and then a Yes,
    // OnCloseDocument would return without closing.
    data->_closing = 0;
    return true;
}

} // namespace PVUI
