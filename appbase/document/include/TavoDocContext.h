// The per-document bundle of runtime objects, the context manager that says which document is
// active, the accessors of the active context and the scopes that switch it for a while.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoAcquireInput.h"
#include "TavoDragger.h"
#include "TavoErrorStatus.h"
#include "TavoFDEUserInteraction.h"
#include "TavoGlobalVars.h"
#include "TavoSnapshotManager.h"
#include "TavoVpMaximizerManager.h"

#include <atomic>
#include <cstdint>

class CTavoDwgView;
class IMorvaProduct;
class ITavoShortTermDrawable;
class ITavoCoreUIOFactory;
class ITavoCoreUserIO;
class KtApDocument;
class KtDbDatabase;
class KtDbDatabaseReactor;
class KtDbHeaderVar;
class KtDbObjectId;
class KtEdCommand;
class KtEditorReactor;
class KtGsView;
class KtRxDynLoadModuleProxy;
class PvPlotConfigContext;
class TavoCmdLineDataSrc;
class TavoDocData;
class TavoDocDataContext;
class TavoFiberDataExchangeContext;
class TavoFiberDataExchangeInput;
class TavoGraphics;
class ITavoScriptInput;
class TavoLispExprInput;
class TavoPickfirstProc;
class TavoMenuCmdInteraction;
class TavoScriptInput;
class TavoRxCmdContext;
class TavoRxLispContext;
class TavoSelectSet;
class TavoViewport;
class TavoWin32RuntimeContext;

/// The runtime objects of one document. Made by the shell's drawing document right after its
/// KtApImpDocument; it owns its data context, its command fiber's runtime context, its plug-in
/// and LISP contexts and the input object made by the user-input module's factory that all
/// documents share.
class PVAPPBASE_EXPORT TavoDocContext
{
public:
    /// Throws the wide text "Fail to initialize core user io object" when the user-input module,
    /// its factory export, the factory or the input object is missing; the members made so far
    /// are destroyed.
    explicit TavoDocContext(KtApDocument *doc);
    ~TavoDocContext();

    TavoDocContext(const TavoDocContext &) = delete;
    TavoDocContext &operator=(const TavoDocContext &) = delete;

    TavoDocDataContext *tavoDocDataContext() const { return m_pDataContext; }

    TavoWin32RuntimeContext *tavoRuntimeContext() const { return m_pRuntimeContext; }

    /// The document, or null.
    KtApDocument *document() const;

    /// The document's input object.
    ITavoCoreUserIO *coreUserIO() const { return m_pCoreUserIO; }

    /// The plug-in command context; null until a plug-in command is pushed.
    TavoRxCmdContext *rxCmdContext() const { return m_pRxCmdContext; }

    TavoRxLispContext *lispContext() const { return m_pLispContext; }

    /// The user interaction: the document's input pump with its script and exchange inputs.
    TavoFDEUserInteraction *userInteraction() { return &m_userInteraction; }

    TavoFiberDataExchangeInput *tavoFDEInput() const { return m_userInteraction.fdeInput(); }

    TavoScriptInput *scriptInput() const { return m_userInteraction.scriptInput(); }

    TavoAcquireInput *acquireInput() { return &m_acquireInput; }

    TavoDragger *dragger() { return &m_dragger; }

    TavoVpMaximizerManager *vpMaximizerManager() { return &m_vpMaximizerManager; }

    /// The store of the document's view snapshots.
    TavoSnapshotManager *snapshotManager() { return &m_snapshotManager; }

    PvPlotConfigContext *plotConfigContext() const { return m_pPlotConfigContext; }

    /// The pickfirst process, made with the context.
    TavoPickfirstProc *pickfirstProc() const { return m_pPickfirstProc; }

    /// Takes process over (null: none), destroying the one held before.
    void setPickfirstProc(TavoPickfirstProc *process);

    /// Above 0 while a command runs.
    int cmdDepth() const { return m_cmdDepth; }

    void setCmdDepth(int depth) { m_cmdDepth = depth; }

    /// Whether the commands of the document echo their input (CMDECHO); on at first.
    bool cmdEcho() const { return m_cmdEcho; }

    void setCmdEcho(bool echo) { m_cmdEcho = echo; }

    /// True in the application context; else whether the document's fiber is running.
    bool isInAppOrDocContext() const;

    /// True when the script input runs a script, the fiber data exchange is consuming tokens or
    /// the menu command interaction holds a menu command; false without an input object.
    bool hasUnhandledMiscInput() const;
    /// True when the input object has pending input. Otherwise, with misc input, one wake-up
    /// record (kind 0x8000, value 1) is queued and the answer is true. False without an input
    /// object.
    bool hasUnhandledInput();
    /// The input object's count of unhandled events of eventClass; -1 without an input object.
    int unhandledEventCount(int eventClass) const;

    /// Pushes command on the plug-in command context, made for it when missing; that context,
    /// or null for a null command.
    TavoRxCmdContext *pushNewRxCmd(KtEdCommand *command);
    /// Removes the newest plug-in command into outCmd (when outCmd is given). With endLast, a
    /// command whose lifecycle service was stored at the current depth is ended first. The
    /// context, or null when there was none, it held no command or the last command left (the
    /// context is then deleted).
    TavoRxCmdContext *popRxCmd(KtEdCommand **outCmd, bool endLast);
    /// Whether the running fiber is the document's fiber or its plug-in command fiber.
    bool isInCommandRTContext() const;

    /// Runs the application's message pump once; true.
    bool fillEventQueue();
    /// From the application context, resumes the active document's fiber unless the shell
    /// document reads its input in the application context.
    void switchBackContext();

    /// The LISP module of the running fiber: the plug-in command fiber's, the LISP fiber's or
    /// the document fiber's.
    KtRxDynLoadModuleProxy *rtExternalLispCmdModule() const;
    /// Sets the module at the same place; the document fiber's previous module, else null.
    KtRxDynLoadModuleProxy *setRTExternalLispCmdModule(KtRxDynLoadModuleProxy *module);

    /// There is no in-place text editor: null.
    void *textIPEditor() const { return nullptr; }

    /// The dimension-associativity reactor, made and registered with the editor on first
    /// request; null while no maker is installed.
    KtEditorReactor *dimAssocReactor();
    /// Keeps reactor and adds it to the database of the current long transaction.
    void registerRefeditMonitorReactor(KtDbDatabaseReactor *reactor);
    /// Removes the kept reactor from db and deletes it.
    void unRegisterRefeditMonitorReactor(KtDbDatabase *db);

    KtDbDatabaseReactor *refeditMonitorReactor() const { return m_pRefeditReactor; }

    /// Makes the input object when it is missing; whether one exists afterwards. Throws nothing.
    bool createCoreUserIO();
    /// Releases the input object through the shared factory.
    void releaseCoreUserIO();

    /// Ends the shared factory through the module's "DestroyTavoCoreUIOFactory".
    static void UninitialSharedData();
    /// The shared factory, fetched from the user-input module when missing; null without one.
    static ITavoCoreUIOFactory *_getSharedCoreUIOFactory();

    /// Installs the maker of the dimension-associativity reactor (null: none); the one replaced.
    typedef KtEditorReactor *(*DimAssocReactorMaker)();
    static DimAssocReactorMaker setDimAssocReactorMaker(DimAssocReactorMaker maker);

private:
    void destroyMembers();

    TavoDocDataContext *m_pDataContext = nullptr;         // owned
    TavoWin32RuntimeContext *m_pRuntimeContext = nullptr; // owned
    TavoRxCmdContext *m_pRxCmdContext = nullptr;          // owned
    TavoRxLispContext *m_pLispContext = nullptr;          // owned
    ITavoCoreUserIO *m_pCoreUserIO = nullptr;             // released through the factory
    TavoFDEUserInteraction m_userInteraction;
    TavoAcquireInput m_acquireInput;
    TavoDragger m_dragger;
    KtEditorReactor *m_pDimAssocReactor = nullptr;       // owned
    KtDbDatabaseReactor *m_pRefeditReactor = nullptr;    // owned once registered
    PvPlotConfigContext *m_pPlotConfigContext = nullptr; // owned
    TavoPickfirstProc *m_pPickfirstProc = nullptr;       // owned
    TavoSnapshotManager m_snapshotManager;
    TavoVpMaximizerManager m_vpMaximizerManager;
    std::int32_t m_cmdDepth = 0;
    bool m_cmdEcho = true;
    KtRxDynLoadModuleProxy *m_pExtLispModule = nullptr;

    static ITavoCoreUIOFactory *spSharedCoreUIOFactory;

    // The plot configuration of the document, which the plot manager prints with.
public:
    /// The plot configuration context, made on first use; owned.
    PvPlotConfigContext *getOrCreatePlotConfigContext();
};

/// The process-wide holder of the active document context and the global variables.
class PVAPPBASE_EXPORT TavoContextManager
{
public:
    /// eNotApplicable when the manager exists; else makes it with no active context.
    static int InitTavoCtxMgr();
    static void DestoryTavoCtxMgr();

    static TavoContextManager *s_SingleInstance;

    TavoDocContext *activeDocContext() const { return m_pActiveContext; }

    TavoGlobalVars *globalVars() { return &m_globalVars; }

    /// True when doc's context is the active one; false for null.
    bool isActiveDocument(const KtApDocument *doc) const;
    /// Makes doc's context active (null: none) and the working database follow; false, with
    /// nothing changed, while switching is frozen.
    bool switchDocContextTo(KtApDocument *doc);
    /// The same without an activation: the command line is left alone. Always true.
    bool noactivateSwitchDocContextTo(KtApDocument *doc);

    bool isDocLocked() const { return m_lockCount != 0; }

    /// Freezes switching; the new count.
    int lockDocContext();
    /// Releases one freeze, never below 0; the count before.
    int unlockDocContext();

private:
    TavoContextManager() = default;
    ~TavoContextManager() = default;

    TavoDocContext *m_pActiveContext = nullptr;
    TavoGlobalVars m_globalVars;
    std::atomic<std::int32_t> m_lockCount{0};
};

/// Switches the active context to a view's document for the scope and back at its end.
class PVAPPBASE_EXPORT TavoDocContextAutoSwitcher
{
public:
    TavoDocContextAutoSwitcher() = default;
    explicit TavoDocContextAutoSwitcher(CTavoDwgView *view);
    ~TavoDocContextAutoSwitcher();

    TavoDocContextAutoSwitcher(const TavoDocContextAutoSwitcher &) = delete;
    TavoDocContextAutoSwitcher &operator=(const TavoDocContextAutoSwitcher &) = delete;

    /// Switches to view's document; whether it switched (false for null).
    bool switchTavoContext(CTavoDwgView *view);

    void initType() {}

private:
    bool m_bSwitched = false;
    CTavoDwgView *m_pPrevView = nullptr;
};

/// Makes a view's document the active context for the scope without an activation.
class PVAPPBASE_EXPORT TavoDocCtxNoActiveSwitcher
{
public:
    explicit TavoDocCtxNoActiveSwitcher(CTavoDwgView *view);
    ~TavoDocCtxNoActiveSwitcher();

    TavoDocCtxNoActiveSwitcher(const TavoDocCtxNoActiveSwitcher &) = delete;
    TavoDocCtxNoActiveSwitcher &operator=(const TavoDocCtxNoActiveSwitcher &) = delete;

private:
    KtApDocument *m_pPrevDocument;
};

/// Makes the context manager, gives the database the shell's host services and makes the
/// command store; eNotApplicable when the manager exists.
PVAPPBASE_EXPORT Tavo::ErrorStatus InitTavoAppCtx();
/// Ends the command store, the shared input factory and the context manager.
PVAPPBASE_EXPORT void DestroyTavoAppCtx();

/// The context manager, or null.
PVAPPBASE_EXPORT TavoContextManager *GetTavoCtxMgr();
PVAPPBASE_EXPORT TavoContextManager *GetTavoAppCtxManager();
/// The active document context, or null.
PVAPPBASE_EXPORT TavoDocContext *GetTavoAppCtxActiveDocContext();
/// The document of the active context, or null.
PVAPPBASE_EXPORT KtApDocument *GetTavoAppCtxActiveKtApDocument();
/// The runtime context of the active context, or null.
PVAPPBASE_EXPORT TavoWin32RuntimeContext *GetTavoAppCtxActiveRTContext();
/// The command-line data source of the active data context, or null.
PVAPPBASE_EXPORT TavoCmdLineDataSrc *GetTavoCmdLineDataSrc();
/// The input object of the active context, or null.
PVAPPBASE_EXPORT ITavoCoreUserIO *GetTavoCoreUIO();
/// The acquire input of context, or null.
PVAPPBASE_EXPORT TavoAcquireInput *tavoGetAcquireInput(TavoDocContext *context);
/// The graphics of the active document installed with tavoSetActiveDocument when it has any,
/// else of the active data context (made on first use), or null.
PVAPPBASE_EXPORT TavoGraphics *GetActiveGraphics();
PVAPPBASE_EXPORT TavoGraphics *tavoGetActiveGraphics();
/// Sets the command-in-progress flags of the active document data; the flags before, 0
/// without an active context.
PVAPPBASE_EXPORT std::uint16_t tavoSetInCmd(std::uint16_t flags, bool force);
/// The selection set of the active data context (or of context), or null.
PVAPPBASE_EXPORT const TavoSelectSet *GetActiveSelectionSet();
PVAPPBASE_EXPORT const TavoSelectSet *GetActiveSelectionSet(TavoDocContext *context);
PVAPPBASE_EXPORT TavoSelectSet *GetActiveSelectionSetNoConst();
PVAPPBASE_EXPORT TavoSelectSet *GetActiveSelectionSetNoConst(TavoDocContext *context);
/// The plug-in command context of the active context, or null.
PVAPPBASE_EXPORT TavoRxCmdContext *GetActiveRxCmdContext();
/// The exchange context of the active context's exchange input, or null.
PVAPPBASE_EXPORT TavoFiberDataExchangeContext *GetActiveFiberDataExchangeInputContext();
/// The LISP expression input, menu command interaction and user interaction of context (null:
/// the active one), or null.
PVAPPBASE_EXPORT TavoLispExprInput *tavoLispExprInput(TavoDocContext *context);
PVAPPBASE_EXPORT TavoMenuCmdInteraction *tavoMenuCmdInteraction(TavoDocContext *context);
PVAPPBASE_EXPORT TavoFDEUserInteraction *tavoFDEUserInteraction(TavoDocContext *context);
/// The script input of the active context (or of context), or null.
PVAPPBASE_EXPORT TavoScriptInput *tavoGetActiveScriptInput();
PVAPPBASE_EXPORT ITavoScriptInput *tavoGetActiveScriptInputInterface();
PVAPPBASE_EXPORT TavoScriptInput *tavoGetScriptInput(TavoDocContext *context);
/// The graphics-system view of the active graphics, or null.
PVAPPBASE_EXPORT KtGsView *tavoGetActiveGsView();
/// The document data and data context of context, or null.
PVAPPBASE_EXPORT TavoDocData *ktedDocDataByDocContext(TavoDocContext *context);
PVAPPBASE_EXPORT TavoDocDataContext *ktedGetActiveDocDataContext(TavoDocContext *context);
/// The user interaction of context, or null.
PVAPPBASE_EXPORT TavoUserInteraction *ktedGetActiveUserInteraction(TavoDocContext *context);
/// The current database of the active data context (or of context), or null.
PVAPPBASE_EXPORT KtDbDatabase *tavoGetCurrentDatabase();
PVAPPBASE_EXPORT KtDbDatabase *tavoGetCurrentDatabase(TavoDocContext *context);
/// Makes db the active data context's current database; nothing without one.
PVAPPBASE_EXPORT void tavoSetCurrentDatabase(KtDbDatabase *db);
/// The active viewport of the active graphics, or null.
PVAPPBASE_EXPORT TavoViewport *tavoGetActiveViewport();
/// The active document data when id's database is the active context's current database.
PVAPPBASE_EXPORT TavoDocData *ktedDocDataById(const KtDbObjectId &id);
/// The dynamic and in-place input boxes of the active data context.
PVAPPBASE_EXPORT void tavoEndDynamicInputBox(bool flag);
PVAPPBASE_EXPORT void tavoStartDynamicInputBox(void *window, bool flag, int x, int y);
PVAPPBASE_EXPORT void *tavoGetDynamicInputBox();
PVAPPBASE_EXPORT void *tavoGetInplaceInputBox();
/// Runs the shell's message pump once when it has a main window, recording the tick count in
/// the active document data.
PVAPPBASE_EXPORT void tavoAppCandicateMsgPumper();
/// The product object.
PVAPPBASE_EXPORT IMorvaProduct *morvaGetProduct();
/// The cursor colour of the active graphics' window; 0xFFFFFF without graphics.
PVAPPBASE_EXPORT std::uint32_t morvaGetCursorColor();
/// Adds the vertex marker drawable to the active graphics, repairs the screen and redraws the
/// cursor; the marker then counts as drawn.
PVAPPBASE_EXPORT void drawOPMVertex(ITavoShortTermDrawable *drawable);
/// While a vertex marker is drawn: removes drawable from the active graphics, repairs the
/// screen and redraws the cursor.
PVAPPBASE_EXPORT void undrawOPMVertex(ITavoShortTermDrawable *drawable);
/// The dimension-associativity reactor of the active context, or null.
PVAPPBASE_EXPORT KtEditorReactor *getDimAssocReactor();
