// What the document code asks of the application shell: its drawing documents and views, the
// document template, and the application object with its interface.
#pragma once

#include "KtString.h"
#include "PvAppBaseExport.h"
#include "PvWin32Types.h"

#include <cstdint>

class CKtUiPathname;
class CTavoDwgView;
class CTavoMainFrame;
class ITavoCmdTarget;
class PvGrQtDoubleBufferImage;
struct CRect;
class KtApDocument;
class KtDbDatabase;
class TavoCmdLineDataSrc;
class TavoDocContext;
class TavoGraphics;
class ITavoResourceManager;
class IMorvaProduct;

/// A position in the shell's lists of documents or views; null past the end.
typedef void *TavoShellPosition;

/// The shell's drawing document: it owns the drawing's database, view, names and title, one
/// KtApImpDocument and one document context. Every operation does nothing here (answering
/// null, false or 0); the shell overrides them.
class PVAPPBASE_EXPORT CTavoDwgDoc
{
public:
    virtual ~CTavoDwgDoc();

    virtual KtApDocument *GetKtApDocument() const;
    virtual TavoDocContext *GetTavoDocContext() const;
    virtual void SetDatabase(KtDbDatabase *db);
    virtual KtDbDatabase *GetDatabase() const;
    virtual void SetDwgView(CTavoDwgView *view);
    virtual CTavoDwgView *GetDwgView() const;
    virtual void SetIsReadOnly(bool readOnly);
    virtual bool IsReadOnly() const;
    virtual bool IsNamedDrawing() const;
    virtual void SetIsNamedDrawing(bool named);
    virtual void *GetFrameWindow() const;
    virtual bool SaveDocument();
    virtual bool SaveDocumentAs();
    /// 1 DWG, 2 DXF, 4 DWF, plus 0x8000 read-only.
    virtual void SetDocumentFileType(int type);
    virtual int GetDocumentFileType() const;
    virtual TavoShellPosition GetFirstViewPosition() const;
    virtual CTavoDwgView *GetNextView(TavoShellPosition &position) const;
    virtual bool initializeDocument();
    virtual void uninitializeDocument();
    virtual bool isInitialized() const;
    virtual void ResetDocForNextDrawing();
    virtual void CloseCurrentDwgFileHandle();
    virtual void CloseCurrentDxfFileHandle();
    virtual void CloseCurrentFileHandle();
    virtual void UpdateDrawingCaption(const wchar_t *text);
    /// The drawing's path, or null for an unnamed drawing.
    virtual CKtUiPathname *GetDocumentName() const;
    virtual void SetDocumentName(const wchar_t *path);
    virtual KtString GetAutoSaveFileName() const;
    virtual void SetAutoSaveFileName(const KtString &name);
    virtual KtString GetDocumentNameStr() const;
    virtual void setTitle(const wchar_t *title);
    /// The window title; never null.
    virtual const wchar_t *GetTitle() const;
    virtual bool readInputInAppRTContext() const;
    virtual void setReadInputInAppRTContext(bool inApp);
    /// Stores the current document's lock in db and attaches db to it.
    virtual void attachDatabaseLock(KtDbDatabase *db);
    virtual void detachDatabaseLock(KtDbDatabase *db);
    /// The full path of a saved drawing.
    virtual KtString GetFullTitle() const;
    virtual void OnCloseDocument();
    virtual KtString GetDocFilePathStr() const;
    virtual bool IsModified() const;
    virtual void SetModifiedFlag(bool modified);
    virtual void *getLastDimension() const;
    virtual void setLastDimension(void *dimension);
    virtual bool SaveModified();

protected:
    CTavoDwgDoc() = default;
};

/// A drawing's view.
class PVAPPBASE_EXPORT CTavoDwgView
{
public:
    virtual ~CTavoDwgView();

    virtual CTavoDwgDoc *GetDocument() const;
    /// Activates the view's window.
    virtual void MakeActive();
    /// The view's graphics, or null (the default).
    virtual TavoGraphics *GetGraphics() const;
    /// Activates the command target of targetType; 0 here.
    virtual int ActivateCmdTarget(int targetType);
    /// Inserts an object of the named kind; nothing here.
    virtual void InsertObjectOfKind(const wchar_t *kindName);
    /// Inserts an object of a kind the view chooses; nothing here.
    virtual void InsertObject();
    /// The double buffer of the view's window (not owned), or null (here).
    virtual PvGrQtDoubleBufferImage *GetSafeHwnd() const;
    /// The client area of the view's window from (0, 0); empty here.
    virtual void GetClientRect(CRect &rect) const;
    /// Asks the view's window for a repaint; nothing here.
    virtual void update();
    /// The size of the client area in pixels: the width and height of GetClientRect.
    virtual void GetViewSize(int &width, int &height) const;
    /// The window data of the view (not owned), or null (here).
    virtual void *GetWindowsData() const;

    /// Redraws the small pictures of the layouts after a layout's snapshot was taken; nothing
    /// here.
    virtual void InvalidateIconicBitmaps() {}

    // The timers, the mouse capture and the command target of the view.
    /// What a timer of the view calls: its id and the data it was installed with.
    typedef void (*TimerCallback)(std::uint64_t id, void *data);
    /// Starts a repeating timer of id every milliseconds that calls callback(id, data) on the
    /// UI thread, restarting its countdown when id is installed already; its handle, 0 when no
    /// timer was started (here: the view has no window).
    virtual std::uint64_t InstallTimer(std::uint64_t id, unsigned int milliseconds,
                                       TimerCallback callback, void *data);
    /// Stops and deletes the timer of handle; true.
    virtual bool KillTimerByPtr(std::uint64_t handle);
    /// The view that holds the mouse capture: this view.
    virtual const CTavoDwgView *GetCapture() const;
    /// Takes the mouse capture; nothing here.
    virtual void SetCapture();
    /// The active command target, or null (here).
    virtual ITavoCmdTarget *getActiveCmdTarget() const;

protected:
    CTavoDwgView() = default;
};

/// The shell's document template: makes and lists the drawing documents.
class PVAPPBASE_EXPORT CTavoDocTemplate
{
public:
    virtual ~CTavoDocTemplate();

    /// Opens a drawing; its document or null.
    virtual CTavoDwgDoc *OpenDocumentFile(const wchar_t *fileName, bool makeVisible);
    /// Creates a drawing from a template; its document or null.
    virtual CTavoDwgDoc *NewDocumentByTemplate(const wchar_t *docName, const wchar_t *templateName,
                                               bool makeVisible);
    virtual TavoShellPosition GetFirstDocPosition() const;
    /// The document at position, moving position on; null at the end.
    virtual CTavoDwgDoc *GetNextDoc(TavoShellPosition &position) const;
    /// Queues the drawing at path to be opened later; the shell does it, nothing here.
    virtual void AppendDropOpenFile(const wchar_t *path);

protected:
    CTavoDocTemplate() = default;
};

/// The command-line palette.
class PVAPPBASE_EXPORT CTavoCmdLinePalette
{
public:
    virtual ~CTavoCmdLinePalette();

    /// Binds a command-line data source, or null to unbind.
    virtual void BindCmdLineDataSrc(TavoCmdLineDataSrc *source);

protected:
    CTavoCmdLinePalette() = default;
};

/// A loaded module whose exports are looked up by name.
class PVAPPBASE_EXPORT CTavoModule
{
public:
    virtual ~CTavoModule();

    /// The export named name, or null.
    virtual void *lookup(const char *name) const;

protected:
    CTavoModule() = default;
};

/// The application's interface to its documents, windows and template.
class PVAPPBASE_EXPORT ITavoAppInterface
{
public:
    virtual ~ITavoAppInterface();

    virtual int GetTavoDocumentCount() const;
    virtual void *GetTavoHostAppService() const;
    virtual CTavoCmdLinePalette *GetTavoCmdLinePalette() const;
    /// The active drawing document or null.
    virtual CTavoDwgDoc *ActiveTavoDocument() const;
    /// The drawing document of the active MDI window or null.
    virtual CTavoDwgDoc *ActiveMDIDocument() const;
    virtual CTavoDwgView *GetTavoDwgViewOf(KtApDocument *doc) const;
    /// The main frame, or null.
    virtual CTavoMainFrame *GetTavoMainFrame() const;
    virtual CTavoDocTemplate *GetTavoDocTemplate() const;
    /// Non-zero when the application runs with a single document; 0 here.
    virtual int GetTavoSDIMode() const;
    /// Sets the single-document mode to mode; the system variables pass true for flag. Whether
    /// the mode was set: false here, as there is no shell to switch.
    virtual bool SetSDIMode(int mode, bool flag);
    /// The application's resource manager; the process-wide one here.
    virtual ITavoResourceManager *GetTavoResourceManager() const;
    /// Has the main frame arrange the document windows in mode; nothing here.
    virtual void SetMDITileMode(int mode);
    /// The graphics of the active document's view, or null.
    virtual TavoGraphics *ActiveTavoGraphics() const;

    // The current view, for the function interface.
    /// The drawing view of the active document, or null.
    virtual CTavoDwgView *GetCurrentTavoDwgView() const;

    /// The system's id of the user-interface thread; 0 here, where no shell runs one.
    virtual int GetUIThreadID() const;
    /// The product record with the release and build numbers, or null.
    virtual IMorvaProduct *GetTavoProduct() const;
    /// Brings the main window forward with the keyboard focus: 1, or 0 without a main window.
    virtual int SetFocusOnTavoMainFrame();
    /// The window where the command texts show (a QWidget), or null.
    virtual void *GetTavoCmdTextScreen() const;

protected:
    ITavoAppInterface() = default;
};

/// The application object.
class PVAPPBASE_EXPORT CTavoApp
{
public:
    virtual ~CTavoApp();

    /// The loaded core user-input module, or null.
    virtual CTavoModule *GetCoreUIOModule() const;
    virtual void *GetMainWnd() const;
    /// Runs the application's message pump once.
    virtual void candidateMsgPumper();
    virtual ITavoAppInterface *GetTavoAppInterface() const;
    /// Posts message with its two parameters to the main window; false here (no window).
    virtual bool PostMainWndMessage(unsigned int message, std::uintptr_t wParam,
                                    std::intptr_t lParam);
    /// The process's current folder at start-up, with a final separator; here the current
    /// folder now.
    virtual KtString GetWorkingProgramDirectory() const;
    /// Adds name to the shell's list of recently used files; nothing here.
    virtual void AddToRecentFileList(const wchar_t *name);

    // The dropped script and the main window's status bar, for the function interface.
    /// The script file dropped on the application, or null (here: never one).
    virtual const wchar_t *DropedScript() const;
    /// Keeps name (null: none) as the dropped script; keeps nothing here.
    virtual void setDropedScript(const wchar_t *name);

protected:
    CTavoApp() = default;
};

// GetTavoAppInternal, SetTavoAppInternal and GetTavoAppInterface are declared with the other
// application functions of the function interface.
#include "KtEdFlatFunctions.h"
