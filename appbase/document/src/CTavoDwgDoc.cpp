// The shell's interfaces do nothing until the shell overrides them.

#include "CTavoDwgDoc.h"

#include "KtApImpDocument.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtDocLock.h"
#include "PvCrtShims.h"
#include "PvQtPainterWrapper.h"
#include "TavoResourceManager.h"

#include <string>
#include <unistd.h>

// Gives every shell class a do-nothing body, so code that calls the shell through these base
// classes links and runs before a real shell exists. Getters mostly answer null, false or zero,
// and setters drop their argument. A few methods do real work: the lock pair ties a database to a
// document's lock, GetViewSize derives a size from GetClientRect, GetWorkingProgramDirectory asks
// the system, and the active-view and graphics lookups chain other getters. Those chains start to
// give results once a shell overrides the getters beneath them.
CTavoDwgDoc::~CTavoDwgDoc() = default;

KtApDocument *CTavoDwgDoc::GetKtApDocument() const
{
    return nullptr;
}

TavoDocContext *CTavoDwgDoc::GetTavoDocContext() const
{
    return nullptr;
}

void CTavoDwgDoc::SetDatabase(KtDbDatabase *) {}

KtDbDatabase *CTavoDwgDoc::GetDatabase() const
{
    return nullptr;
}

void CTavoDwgDoc::SetDwgView(CTavoDwgView *) {}

// While this answers null, KtApDocImpManager::activateDocument stops with eNoViewAssociation, so a
// document needs a view before it can be activated.
CTavoDwgView *CTavoDwgDoc::GetDwgView() const
{
    return nullptr;
}

void CTavoDwgDoc::SetIsReadOnly(bool) {}

bool CTavoDwgDoc::IsReadOnly() const
{
    return false;
}

bool CTavoDwgDoc::IsNamedDrawing() const
{
    return false;
}

void CTavoDwgDoc::SetIsNamedDrawing(bool) {}

void *CTavoDwgDoc::GetFrameWindow() const
{
    return nullptr;
}

bool CTavoDwgDoc::SaveDocument()
{
    return false;
}

bool CTavoDwgDoc::SaveDocumentAs()
{
    return false;
}

void CTavoDwgDoc::SetDocumentFileType(int) {}

int CTavoDwgDoc::GetDocumentFileType() const
{
    return 1;
}

TavoShellPosition CTavoDwgDoc::GetFirstViewPosition() const
{
    return nullptr;
}

CTavoDwgView *CTavoDwgDoc::GetNextView(TavoShellPosition &position) const
{
    // Clearing the position ends a caller's loop that runs while the position is non-null; left as
    // it was, such a loop would never finish.
    position = nullptr;
    return nullptr;
}

bool CTavoDwgDoc::initializeDocument()
{
    return false;
}

void CTavoDwgDoc::uninitializeDocument() {}

bool CTavoDwgDoc::isInitialized() const
{
    return false;
}

void CTavoDwgDoc::ResetDocForNextDrawing() {}

void CTavoDwgDoc::CloseCurrentDwgFileHandle() {}

void CTavoDwgDoc::CloseCurrentDxfFileHandle() {}

void CTavoDwgDoc::CloseCurrentFileHandle() {}

void CTavoDwgDoc::UpdateDrawingCaption(const wchar_t *) {}

// Callers must allow for null: notifyDocumentActivated then leaves the support-file search folder
// as it is.
CKtUiPathname *CTavoDwgDoc::GetDocumentName() const
{
    return nullptr;
}

void CTavoDwgDoc::SetDocumentName(const wchar_t *) {}

KtString CTavoDwgDoc::GetAutoSaveFileName() const
{
    return KtString();
}

void CTavoDwgDoc::SetAutoSaveFileName(const KtString &) {}

KtString CTavoDwgDoc::GetDocumentNameStr() const
{
    return KtString();
}

void CTavoDwgDoc::setTitle(const wchar_t *) {}

const wchar_t *CTavoDwgDoc::GetTitle() const
{
    return L"";
}

bool CTavoDwgDoc::readInputInAppRTContext() const
{
    return false;
}

void CTavoDwgDoc::setReadInputInAppRTContext(bool) {}

// Ties both directions: the database gets the lock, and the lock gets the database. The lock is
// the current document's, not one looked up from this object, so the right document must be
// current before the call. With no current lock or no database implementation, neither side is
// changed.
void CTavoDwgDoc::attachDatabaseLock(KtDbDatabase *db)
{
    KtDocLock *lock = getCurDocLock();
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    if (!lock || !imp)
        return;
    imp->setLock(lock);
    lock->attachDatabase(db);
}

// Finds the lock from the database rather than from the current document, so it works whichever
// document is current. After it, KtApDocImpManager::document answers null for this database,
// because that lookup goes through the stored lock.
void CTavoDwgDoc::detachDatabaseLock(KtDbDatabase *db)
{
    KtDocLock *lock = getDocLockByDb(db);
    // The lock is reached again through its owner document, and each step may give null; then only
    // the list entry is left alone, while the database's own pointer is still cleared below.
    KtApImpDocument *owner = lock ? KtApImpDocument::getImpl(lock->ownerDoc()) : nullptr;
    if (KtDocLock *ownerLock = owner ? owner->docLock() : nullptr)
        ownerLock->detachDatabase(db);
    // A database that outlives the document must not keep pointing at its lock.
    if (lock)
        KtDbSystemInternals::getImpDatabase(db)->setLock(nullptr);
}

KtString CTavoDwgDoc::GetFullTitle() const
{
    return KtString();
}

void CTavoDwgDoc::OnCloseDocument() {}

KtString CTavoDwgDoc::GetDocFilePathStr() const
{
    return KtString();
}

bool CTavoDwgDoc::IsModified() const
{
    return false;
}

void CTavoDwgDoc::SetModifiedFlag(bool) {}

void *CTavoDwgDoc::getLastDimension() const
{
    return nullptr;
}

void CTavoDwgDoc::setLastDimension(void *) {}

// Answers true where the two save methods answer false: it is a question put before going on, and
// the default raises no objection.
bool CTavoDwgDoc::SaveModified()
{
    return true;
}

CTavoDwgView::~CTavoDwgView() = default;

CTavoDwgDoc *CTavoDwgView::GetDocument() const
{
    return nullptr;
}

void CTavoDwgView::MakeActive() {}

int CTavoDwgView::ActivateCmdTarget(int)
{
    return 0;
}

void CTavoDwgView::InsertObjectOfKind(const wchar_t *) {}

void CTavoDwgView::InsertObject() {}

PvGrQtDoubleBufferImage *CTavoDwgView::GetSafeHwnd() const
{
    return nullptr;
}

void CTavoDwgView::GetClientRect(CRect &rect) const
{
    rect = CRect{0, 0, 0, 0};
}

void CTavoDwgView::update() {}

// Works from the virtual-style GetClientRect, so a shell that supplies the rectangle gets the size
// for free. A rectangle from 10,20 to 110,70 gives width 100 and height 50; the default rectangle
// gives 0 and 0.
void CTavoDwgView::GetViewSize(int &width, int &height) const
{
    CRect rect{0, 0, 0, 0};
    GetClientRect(rect);
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
}

void *CTavoDwgView::GetWindowsData() const
{
    return nullptr;
}

CTavoDocTemplate::~CTavoDocTemplate() = default;

CTavoDwgDoc *CTavoDocTemplate::OpenDocumentFile(const wchar_t *, bool)
{
    return nullptr;
}

CTavoDwgDoc *CTavoDocTemplate::NewDocumentByTemplate(const wchar_t *, const wchar_t *, bool)
{
    return nullptr;
}

TavoShellPosition CTavoDocTemplate::GetFirstDocPosition() const
{
    return nullptr;
}

// As with GetNextView, the position is cleared so that a walk over the documents ends.
CTavoDwgDoc *CTavoDocTemplate::GetNextDoc(TavoShellPosition &position) const
{
    position = nullptr;
    return nullptr;
}

void CTavoDocTemplate::AppendDropOpenFile(const wchar_t *) {}

CTavoCmdLinePalette::~CTavoCmdLinePalette() = default;

void CTavoCmdLinePalette::BindCmdLineDataSrc(TavoCmdLineDataSrc *) {}

CTavoModule::~CTavoModule() = default;

void *CTavoModule::lookup(const char *) const
{
    return nullptr;
}

ITavoAppInterface::~ITavoAppInterface() = default;

int ITavoAppInterface::GetTavoDocumentCount() const
{
    return 0;
}

void *ITavoAppInterface::GetTavoHostAppService() const
{
    return nullptr;
}

CTavoCmdLinePalette *ITavoAppInterface::GetTavoCmdLinePalette() const
{
    return nullptr;
}

CTavoDwgDoc *ITavoAppInterface::ActiveTavoDocument() const
{
    return nullptr;
}

CTavoDwgDoc *ITavoAppInterface::ActiveMDIDocument() const
{
    return nullptr;
}

CTavoDwgView *ITavoAppInterface::GetTavoDwgViewOf(KtApDocument *) const
{
    return nullptr;
}

CTavoMainFrame *ITavoAppInterface::GetTavoMainFrame() const
{
    return nullptr;
}

CTavoDocTemplate *ITavoAppInterface::GetTavoDocTemplate() const
{
    return nullptr;
}

int ITavoAppInterface::GetTavoSDIMode() const
{
    return 0;
}

bool ITavoAppInterface::SetSDIMode(int, bool)
{
    return false;
}

ITavoResourceManager *ITavoAppInterface::GetTavoResourceManager() const
{
    // The leading :: picks the free function; without it the name would find this method's own
    // class first.
    return ::GetTavoResourceManager();
}

void ITavoAppInterface::SetMDITileMode(int) {}

// Goes from active document to its view to its graphics, and a null at one step gives null for the
// whole, so callers need just one check.
TavoGraphics *ITavoAppInterface::ActiveTavoGraphics() const
{
    CTavoDwgDoc *doc = ActiveTavoDocument();
    CTavoDwgView *view = doc ? doc->GetDwgView() : nullptr;
    return view ? view->GetGraphics() : nullptr;
}

CTavoApp::~CTavoApp() = default;

CTavoModule *CTavoApp::GetCoreUIOModule() const
{
    return nullptr;
}

void *CTavoApp::GetMainWnd() const
{
    return nullptr;
}

void CTavoApp::candidateMsgPumper() {}

ITavoAppInterface *CTavoApp::GetTavoAppInterface() const
{
    return nullptr;
}

bool CTavoApp::PostMainWndMessage(unsigned int, std::uintptr_t, std::intptr_t)
{
    return false;
}

// Returns the process's current directory, not the folder of the executable, always ending in a
// slash so a file name can be appended directly.
KtString CTavoApp::GetWorkingProgramDirectory() const
{
    char folder[4096];
    // getcwd fails when the path and its terminator do not fit the buffer, or when the directory
    // cannot be read; the caller then gets a default string.
    if (!::getcwd(folder, sizeof folder))
        return KtString();
    std::string text(folder);
    // "/home/a" becomes "/home/a/", while the root "/" already ends in a slash and stays as it is.
    if (text.empty() || text.back() != '/')
        text.push_back('/');
    return KtString(pvUtf8ToWide(text.c_str()).c_str());
}

void CTavoApp::AddToRecentFileList(const wchar_t *) {}

const wchar_t *CTavoApp::DropedScript() const
{
    return nullptr;
}

void CTavoApp::setDropedScript(const wchar_t *) {}

CTavoDwgView *ITavoAppInterface::GetCurrentTavoDwgView() const
{
    CTavoDwgDoc *doc = ActiveTavoDocument();
    return doc ? doc->GetDwgView() : nullptr;
}

int ITavoAppInterface::GetUIThreadID() const
{
    return 0;
}

IMorvaProduct *ITavoAppInterface::GetTavoProduct() const
{
    return nullptr;
}

int ITavoAppInterface::SetFocusOnTavoMainFrame()
{
    return 0;
}

void *ITavoAppInterface::GetTavoCmdTextScreen() const
{
    return nullptr;
}
