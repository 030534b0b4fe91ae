// The framework application object: start-up and shut-down of the libraries, idle step, pump.

#include "PvApplicationPrivate.h"

#include "KtApDocImpManager.h"
#include "KtApDocument.h"
#include "KtApLayoutManagerImp.h"
#include "KtCmdAliasManager.h"
#include "KtDbHostApplicationServices.h"
#include "KtEdModule.h"
#include "KtGiTextStyle.h"
#include "KtGiWorldDraw.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvApplication.h"
#include "PvApplicationHooks.h"
#include "PvApplicationInstall.h"
#include "PvDatabaseApp.h"
#include "PvExUcsIcon.h"
#include "PvFiberLibrary.h"
#include "PvProgramPaths.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoBuildInCommandApp.h"
#include "TavoDocContext.h"
#include "TavoDynModuleManager.h"
#include "TavoFindPathNameUtil.h"
#include "TavoGraphicSystem.h"
#include "TavoOpenDocFile.h"
#include "TavoRegisterKrxStack.h"
#include "TavoResBuf.h"
#include "TavoResourceManager.h"
#include "TavoRtCodes.h"
#include "TavoRuntimeContext.h"
#include "TavoUserInteraction.h"
#include "TavoUserPreference.h"

#include <QCoreApplication>
#include <QDir>
#include <QMainWindow>

#include <unistd.h>
#include <vector>

#include "CTavoMainFrame.h"
#include "MainWindow.h"
#include "QPvMsgEvent.h"
#include "Workbench.h"

namespace PVUI {

namespace {

// Runs the framework's start-up and shut-down as two ordered tables of named steps, and answers
// the libraries' questions about the current window, document, view and paths. InitInstance walks
// the start table and ExitInstance the stop table, both on the one application object, which
// registers itself with the libraries when it is made. Between the two, OnIdle and
// candidateMsgPumper share one piece of idle work: giving back an input context and opening queued
// drawings. Host services, the main resource and the command modules are taken in start steps and
// given back in stop steps, so a change to one table usually needs a look at the other.
constexpr const wchar_t *kMainResource = L"MORVARes.dll";
constexpr const wchar_t *kCoreUIO = L"PvCoreUIO.dll";
constexpr const wchar_t *kBiCmds = L"PvBiCmds.dll";
constexpr const wchar_t *kBiCmdsEx = L"PvBiCmdsEx.dll";
constexpr const wchar_t *kStateCmds = L"PvStateCmds.dll";

/// The user-input module as the framework's module object: its exports by name.
class CoreUIOModule final : public CTavoModule
{
public:
    // Only borrows the module: the module manager loads and unloads it, and nothing here deletes
    // it.
    explicit CoreUIOModule(ITavoDynLoadedModule *module) : m_module(module) {}

    void *lookup(const char *name) const override
    {
        // The export is a function pointer handed out as void *, so the caller must cast it back
        // to its exact type. A null module or null name gives null.
        return m_module && name ? reinterpret_cast<void *>(m_module->getProcEntry(name)) : nullptr;
    }

    // Open to GetCoreUIOModule, which sets it anew on each successful call.
    ITavoDynLoadedModule *m_module;
};

/// The text-measuring world draw of the graphics module that start-up installed, or null.
KtGiWorldDraw *g_mtextWorldDraw = nullptr;

// Without a module manager nothing is loaded, and the manager's own result is dropped, so a caller
// can't tell whether the commands are there.
void loadCmdModule(const wchar_t *name)
{
    if (TavoWin32DynModuleManager *manager = GetTavoDynModuleManager())
        (void)manager->loadBuildInCmdModule(name);
}

void unloadCmdModule(const wchar_t *name)
{
    if (TavoWin32DynModuleManager *manager = GetTavoDynModuleManager())
        manager->unloadBuildInCmdModule(name);
}

/// The program's folder with a final separator, at whatever length the file system gives it
/// (a fixed buffer would cut a deep folder short); empty when it cannot be read.
std::wstring programFolder()
{
    // Qt can only name the folder once an application object exists; before that the path must
    // come from GetProgramPath below. A folder such as /opt/app comes back as /opt/app/.
    if (QCoreApplication::instance()) {
        const QString folder = QCoreApplication::applicationDirPath();
        if (!folder.isEmpty())
            return (folder + QLatin1Char('/')).toStdWString();
    }
    // GetProgramPath answers 0 for a buffer too small: try again with a larger one.
    for (std::size_t size = 1024; size <= 65536; size *= 2) {
        // The sizes run 1024, 2048 and so on up to 65536, seven tries at most, after which the
        // function gives up with an empty string.
        std::vector<wchar_t> buffer(size);
        const int length = GetProgramPath(buffer.data(), int(buffer.size()));
        if (length > 0)
            return std::wstring(buffer.data(), std::size_t(length));
    }
    return std::wstring();
}

// The start-up, in order. No step stops the sequence.
const ApplicationPrivate::Step kStartSteps[] = {
        {"InitializeKtRxSystem", [](ApplicationPrivate &) { InitializeKtRxSystem(); }},
        {"initializeApp",
         [](ApplicationPrivate &) { (void)PvDatabaseApp::ktdbAppInctance()->initializeApp(); }},
        {"KtApLayoutManagerImp::initial",
         [](ApplicationPrivate &) { KtApLayoutManagerImp::initial(); }},
        {"InitTavoModuleManagementSystem",
         [](ApplicationPrivate &) { (void)InitTavoModuleManagementSystem(); }},
        {"TavoResourceManagerImp::GetInstance",
         [](ApplicationPrivate &) { (void)TavoResourceManagerImp::GetInstance(); }},
        {"LoadTavoMainResource",
         [](ApplicationPrivate &app) { (void)ApplicationPrivate::LoadTavoMainResource(&app); }},
        {"CreateHostAppService", [](ApplicationPrivate &app) { app.CreateHostAppService(); }},
        {"ktdbSetHostApplicationServices",
         [](ApplicationPrivate &app) {
             (void)ktdbSetHostApplicationServices(
                     static_cast<KtDbHostApplicationServices *>(app.GetTavoHostAppService()));
         }},
        {"InitializeTavoSysVars", [](ApplicationPrivate &) { (void)InitializeTavoSysVars(); }},
        {"readUserPrefFromReg",
         [](ApplicationPrivate &) { (void)tavoGetUserPreference().readUserPrefFromReg(); }},
        {"KtEdModule::initialize", [](ApplicationPrivate &) { KtEdModule::initialize(); }},
        {"InitKtAp", [](ApplicationPrivate &) { (void)InitKtAp(); }},
        {"InitCoreUIOModule",
         [](ApplicationPrivate &) { ApplicationPrivate::InitCoreUIOModule(); }},
        {"InitTavoAppCtx", [](ApplicationPrivate &) { (void)InitTavoAppCtx(); }},
        {"initFindPath", [](ApplicationPrivate &) { TavoFindPathNameUtil::initFindPath(); }},
        {"MORVASEARCHPATH",
         [](ApplicationPrivate &) {
             // Zeroed because the release at the end runs on every path, also when the variable
             // could not be read and nothing was filled in. The path list grows only for a string
             // that is not empty.
             resbuf value{};
             if (tavoGetRegVarValue(L"MORVASEARCHPATH", &value) && value.restype == RTSTR
                 && value.resval.rstring && *value.resval.rstring)
                 TavoFindPathNameUtil::appendPathList(value.resval.rstring);
             (void)ktutRelRbItemContent(value);
         }},
        {"initializeTavoCmds",
         [](ApplicationPrivate &) { (void)ApplicationPrivate::LoadMorvaCommand(); }},
        {"loadBuildInCmdModule",
         [](ApplicationPrivate &) {
             (void)ApplicationPrivate::LoadBuildInCommandModules();
             (void)ApplicationPrivate::LoadBiCmdsExModules();
         }},
        {"initDemandLoadKrxList", [](ApplicationPrivate &) { (void)initDemandLoadKrxList(); }},
        {"initAliasNameList",
         [](ApplicationPrivate &) { (void)ktCmdAliasManagerPtr()->initAliasNameList(); }},
        {"TavoGraphicSystem::initialize",
         [](ApplicationPrivate &app) {
             (void)TavoGraphicSystem::initialize(app.graphicsModuleName());
         }},
        {"setMtextExtentWorldDraw",
         [](ApplicationPrivate &) {
             // The database always answers a measuring world draw of its own when none is
             // installed, so what this program installed is kept here.
             if (!g_mtextWorldDraw) {
                 // Made only while none is kept, so running this step twice does not lose the
                 // first one. This program owns it until the matching stop step.
                 g_mtextWorldDraw = TavoGraphicSystem::createKtGiWorldDrawForMText();
                 if (g_mtextWorldDraw)
                     setMtextExtentWorldDraw(g_mtextWorldDraw);
             }
         }},
        {"PvExUcsIcon::rxInit", [](ApplicationPrivate &) { (void)PvExUcsIcon::rxInit(); }},
        {"pvInstallProgramHooks", [](ApplicationPrivate &) { pvInstallProgramHooks(); }},
};

// The shut-down, in an order of its own: the system-variable tables go last, after the runtime
// system, because saving the registry-backed variables needs nothing of it.
const ApplicationPrivate::Step kStopSteps[] = {
        {"pvUninstallProgramHooks", [](ApplicationPrivate &) { pvUninstallProgramHooks(); }},
        {"setMtextExtentWorldDraw",
         [](ApplicationPrivate &) {
             // Only the world draw installed at start-up is deleted, never the database's own.
             if (g_mtextWorldDraw) {
                 // Taken out of the database only if it is still the installed one; a world draw
                 // that someone else set since then stays in place.
                 if (getMtextExtentWorldDraw() == g_mtextWorldDraw)
                     setMtextExtentWorldDraw(nullptr);
                 // Deleted after it is uninstalled, or the database would be left holding a dead
                 // pointer.
                 delete g_mtextWorldDraw;
                 // Back to null, so that a later start-up makes a new one and a second shut-down
                 // finds nothing to delete.
                 g_mtextWorldDraw = nullptr;
             }
         }},
        {"uninitFontTable", [](ApplicationPrivate &) { PvDatabaseApp::uninitFontTable(); }},
        {"uninitializeTavoCmds",
         [](ApplicationPrivate &) { ApplicationPrivate::UnloadMorvaCommand(); }},
        {"unloadBuildInCmdModule",
         [](ApplicationPrivate &) {
             ApplicationPrivate::UnloadBuildInCommandModules();
             ApplicationPrivate::UnLoadBiCmdsExModules();
         }},
        {"uninitDemandLoadKrxList", [](ApplicationPrivate &) { (void)uninitDemandLoadKrxList(); }},
        {"uninitAliasNameList",
         [](ApplicationPrivate &) {
             // The list is emptied while the manager still exists. No later stop step asks for the
             // manager.
             ktCmdAliasManagerPtr()->uninitAliasNameList();
             deleteCmdAliasManager();
         }},
        {"deleteKtRxClass(PvExUcsIcon)",
         [](ApplicationPrivate &) { deleteKtRxClass(PvExUcsIcon::desc()); }},
        {"UnloadAllKrxModule", [](ApplicationPrivate &) { (void)UnloadAllKrxModule(); }},
        {"uninitFindPath", [](ApplicationPrivate &) { TavoFindPathNameUtil::uninitFindPath(); }},
        {"UninitKtAp", [](ApplicationPrivate &) { UninitKtAp(); }},
        {"DestroyTavoAppCtx", [](ApplicationPrivate &) { DestroyTavoAppCtx(); }},
        {"TavoGraphicSystem::uninitialize",
         [](ApplicationPrivate &) { TavoGraphicSystem::uninitialize(); }},
        {"UnitCoreUIOModule",
         [](ApplicationPrivate &) { ApplicationPrivate::UnitCoreUIOModule(); }},
        {"KtEdModule::unInitialize", [](ApplicationPrivate &) { KtEdModule::unInitialize(); }},
        {"TavoOpenDocFile::ReleaseInstance",
         [](ApplicationPrivate &) { TavoOpenDocFile::ReleaseInstance(); }},
        {"popRes",
         [](ApplicationPrivate &) {
             (void)TavoResourceManagerImp::GetInstance()->popRes();
             // Comes after popRes, which still needs the instance. LoadTavoMainResource did the
             // push that this pop answers.
             TavoResourceManagerImp::Destroy();
         }},
        {"ShutdownTavoModuleManagementSystem",
         [](ApplicationPrivate &) { ShutdownTavoModuleManagementSystem(); }},
        {"ReleaseHostAppService", [](ApplicationPrivate &app) { app.ReleaseHostAppService(); }},
        {"KtApLayoutManagerImp::uninitial",
         [](ApplicationPrivate &) {
             // The instance is released before uninitial undoes what initial set up at start-up.
             KtApLayoutManagerImp::releaseInstance();
             KtApLayoutManagerImp::uninitial();
         }},
        {"uninitializeApp",
         [](ApplicationPrivate &) { PvDatabaseApp::ktdbAppInctance()->uninitializeApp(); }},
        {"UninitializeKtRxSystem", [](ApplicationPrivate &) { UninitializeKtRxSystem(); }},
        {"UninitializeTavoSysVars", [](ApplicationPrivate &) { UninitializeTavoSysVars(); }},
};

} // namespace

// Stores the kernel's id of the calling thread, so the object must be made on the UI thread for
// m_uiThreadId to be right. Context creation comes before the object registers itself with the
// libraries.
ApplicationPrivate::ApplicationPrivate() : m_uiThreadId(static_cast<int>(::gettid()))
{
    (void)PvFiberLibrary::loadFiberAPI();
    (void)TavoWin32RuntimeContext::createApplicationContext();
    SetTavoAppInternal(this);
    // Reads the entry back instead of assuming that it was taken: m_registered is true only if the
    // libraries now answer this very object.
    m_registered = GetTavoAppInternal() == this;
    (void)pvuiSetCurrentDirPrefix();
}

ApplicationPrivate::~ApplicationPrivate()
{
    // An object that was not registered leaves the entry alone, since it may belong to another
    // one.
    if (m_registered)
        SetTavoAppInternal(nullptr);
}

// The count comes from the size of the table, so a step added to or removed from it needs no
// change here. The table is static and stays valid for the whole run.
const ApplicationPrivate::Step *ApplicationPrivate::startSteps(int &count)
{
    count = int(sizeof kStartSteps / sizeof kStartSteps[0]);
    return kStartSteps;
}

const ApplicationPrivate::Step *ApplicationPrivate::stopSteps(int &count)
{
    count = int(sizeof kStopSteps / sizeof kStopSteps[0]);
    return kStopSteps;
}

// Both tables run through here. A step reports nothing back, so whoever needs to know whether one
// worked must look at its effect, such as a null m_hostServices.
void ApplicationPrivate::runStep(const Step &step)
{
    step.run(*this);
}

// Runs the steps strictly in table order, and later ones lean on earlier ones: the resource
// manager is made before LoadTavoMainResource pushes onto it, and CreateHostAppService fills
// m_hostServices before the next step hands it to the database. The answer is true even when a
// step achieved nothing.
bool ApplicationPrivate::InitInstance()
{
    int count = 0;
    const Step *steps = startSteps(count);
    for (int i = 0; i < count; ++i)
        runStep(steps[i]);
    return true;
}

// The stop table is not the start table reversed, so a new start step needs its own place in
// kStopSteps. The exit code is always 0.
int ApplicationPrivate::ExitInstance()
{
    int count = 0;
    const Step *steps = stopSteps(count);
    for (int i = 0; i < count; ++i)
        runStep(steps[i]);
    return 0;
}

// Shared by the idle step and the message pump, so both treat waiting input and queued drawings
// alike. It is static and takes the application as an argument.
void ApplicationPrivate::runPumpIdleWork(ApplicationPrivate &app)
{
    if (TavoContextManager *manager = GetTavoAppCtxManager()) {
        TavoDocContext *context = manager->activeDocContext();
        // Input that is still unhandled gets its context back before a queued drawing is opened
        // below.
        if (context && context->hasUnhandledInput())
            context->switchBackContext();
    }
    // Each call opens one drawing at most, so three queued drawings need at least three passes.
    if (app.m_docTemplate)
        pvTemplateOpenQueued(app.m_docTemplate);
}

bool ApplicationPrivate::OnIdle(int count)
{
    runPumpIdleWork(*this);
    // The work runs whatever count is; only the answer depends on it. Count 0 gives true and count
    // 1 gives false.
    return count <= 0;
}

// Makes one pass over the pending events for a caller that is waiting for input. Without an active
// document context it returns before touching the event queue.
void ApplicationPrivate::candidateMsgPumper()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    if (!context)
        return;
    // Comes before the cancel test, so a cancel that arrives in this very pass is already seen
    // below.
    QCoreApplication::processEvents();
    // A cancelled input waits for the next key: the caller asks again after this pass, so the
    // pump returns at once rather than waiting for anything itself.
    TavoUserInteraction *interaction = ktedGetActiveUserInteraction(context);
    if (interaction && interaction->wasCanceled())
        return;
    runPumpIdleWork(*this);
}

// Carries out the main frame's request for another document. The request is kept until it is
// settled, so a switch that fails now can be tried again on a later call.
void ApplicationPrivate::ActivateNextDocumentContext()
{
    KtApDocument *next = m_mainFrame ? pvMainFrameNextDocument(m_mainFrame) : nullptr;
    if (!next)
        return;
    // The wanted document is already active: the request is dropped without a switch and without a
    // notification.
    if (next == GetTavoAppCtxActiveKtApDocument()) {
        pvMainFrameSetNextDocument(m_mainFrame, nullptr);
        return;
    }
    TavoContextManager *manager = GetTavoAppCtxManager();
    // On failure the request is left standing on purpose; clearing it here would lose the document
    // the user asked for.
    if (!manager || !manager->switchDocContextTo(next))
        return;
    // Cleared before the notification, so that a new request made by a listener is not wiped out
    // afterwards.
    pvMainFrameSetNextDocument(m_mainFrame, nullptr);
    if (KtApDocImpManager *docs = getKtApDocImpManager())
        docs->notifyDocumentActivated(next);
}

void *ApplicationPrivate::LoadCursor(unsigned) const
{
    return nullptr;
}

void *ApplicationPrivate::LoadIcon(unsigned) const
{
    return nullptr;
}

// Asks the manager anew on each call, so the answer becomes null once the manager no longer knows
// the module.
CTavoModule *ApplicationPrivate::GetCoreUIOModule() const
{
    TavoWin32DynModuleManager *manager = GetTavoDynModuleManager();
    ITavoDynLoadedModule *module = manager ? manager->getTavoModuleObject(kCoreUIO) : nullptr;
    if (!module)
        return nullptr;
    // One module object per loaded module: the framework may keep the pointer while it stays.
    static CoreUIOModule adaptor(nullptr);
    // The one static object is pointed at the module found now. A pointer handed out earlier is
    // the same object and so follows along.
    adaptor.m_module = module;
    return &adaptor;
}

ITavoAppInterface *ApplicationPrivate::GetTavoAppInterface() const
{
    // The application object is itself the interface. The cast only removes the const of this
    // method, and the caller must not delete the result.
    return const_cast<ApplicationPrivate *>(this);
}

// Queues the message and returns at once: true means that it was posted, not that the window has
// handled it. False means there is no application, workbench or main window to post to.
bool ApplicationPrivate::PostMainWndMessage(unsigned int message, std::uintptr_t wParam,
                                            std::intptr_t lParam)
{
    Workbench *workbench = m_application ? m_application->workbench() : nullptr;
    MainWindow *window = workbench ? workbench->mainWindow() : nullptr;
    if (!window)
        return false;
    // Must come from new, because postEvent takes ownership and Qt deletes the event after
    // delivery.
    QCoreApplication::postEvent(window, new QPvMsgEvent(message, WPARAM(wParam), LPARAM(lParam)));
    return true;
}

const wchar_t *ApplicationPrivate::GetWorkingProgramDirectoryStr() const
{
    const wchar_t *text = m_workingDirectory.GetPathString();
    // Callers get an empty string in place of null, so GetWorkingProgramDirectory can build its
    // KtString without a test.
    return text ? text : L"";
}

KtString ApplicationPrivate::GetWorkingProgramDirectory() const
{
    return KtString(GetWorkingProgramDirectoryStr());
}

// Takes the program's folder as working folder. For /opt/app/ the text is cut to /opt/app, parsed,
// and given its separator again by AppendSlash.
bool ApplicationPrivate::SetWorkingProgramDirectory()
{
    std::wstring text = programFolder();
    // A text of one character is left whole, so a lone / does not turn into an empty path.
    if (text.size() > 1)
        text.pop_back(); // the separator comes back through AppendSlash
    // Any answer but 0 from ParseRelative counts as failure. The stored path is then emptied, so
    // no half-parsed folder stays behind.
    if (text.empty() || m_workingDirectory.ParseRelative(text.c_str(), nullptr) != 0) {
        m_workingDirectory.Empty();
        return false;
    }
    (void)m_workingDirectory.AppendSlash();
    return true;
}

void ApplicationPrivate::AddToRecentFileList(const wchar_t *path)
{
    // Null is stopped here, while an empty path is turned away in pvWorkbenchAddRecentFile.
    if (m_application && m_application->workbench() && path)
        pvWorkbenchAddRecentFile(m_application->workbench(), QString::fromWCharArray(path));
}

const wchar_t *ApplicationPrivate::GetTavoExePath() const
{
    // Kept for the whole run, so the returned pointer stays valid after the call. Once filled it
    // is not changed again, but an empty result is looked up anew on the next call.
    static std::wstring folder;
    if (folder.empty())
        folder = programFolder();
    return folder.c_str();
}

// Answers 1 when the main window was found and asked to come forward, otherwise 0. The window
// system may still refuse the activation, so 1 is no proof that the focus arrived.
int ApplicationPrivate::SetFocusOnTavoMainFrame()
{
    QMainWindow *window = pvMainFrameWindow(m_mainFrame);
    if (!window)
        return 0;
    window->raise();
    window->activateWindow();
    window->setFocus(Qt::OtherFocusReason);
    return 1;
}

IMorvaProduct *ApplicationPrivate::GetTavoProduct() const
{
    return morvaGetProduct();
}

// The pointer is a QWidget * passed as void *, so it must be cast back to that type. A null main
// frame ends in null.
void *ApplicationPrivate::GetTavoCmdTextScreen() const
{
    return pvMainFrameCmdTextScreen(m_mainFrame);
}

CTavoCmdLinePalette *ApplicationPrivate::GetTavoCmdLinePalette() const
{
    return m_mainFrame ? pvMainFrameCmdLinePalette(m_mainFrame) : nullptr;
}

ITavoResourceManager *ApplicationPrivate::GetTavoResourceManager() const
{
    return TavoResourceManagerImp::GetInstance();
}

// Follows the active document context, while ActiveMDIDocument follows the workbench's current
// drawing window. The two have different sources and need not agree, for example while a requested
// switch is still waiting.
CTavoDwgDoc *ApplicationPrivate::ActiveTavoDocument() const
{
    KtApDocument *doc = GetTavoAppCtxActiveKtApDocument();
    return doc ? doc->cDoc() : nullptr;
}

CTavoDwgDoc *ApplicationPrivate::ActiveMDIDocument() const
{
    Workbench *workbench = m_application ? m_application->workbench() : nullptr;
    return workbench ? pvWorkbenchActiveMDIDocument(workbench) : nullptr;
}

// Goes from the active context to its document and on to that document's view through the
// overloads below. Null at one stage passes through to the end, so no caller has to test the
// stages.
CTavoDwgView *ApplicationPrivate::GetCurrentTavoDwgView() const
{
    return GetTavoDwgViewOf(GetTavoAppCtxActiveDocContext());
}

CTavoDwgView *ApplicationPrivate::GetTavoDwgViewOf(KtApDocument *doc) const
{
    return doc ? GetTavoDwgViewOf(doc->cDoc()) : nullptr;
}

CTavoDwgView *ApplicationPrivate::GetTavoDwgViewOf(CTavoDwgDoc *doc) const
{
    return doc ? doc->GetDwgView() : nullptr;
}

CTavoDwgView *ApplicationPrivate::GetTavoDwgViewOf(TavoDocContext *context) const
{
    return context ? GetTavoDwgViewOf(context->document()) : nullptr;
}

TavoGraphics *ApplicationPrivate::ActiveTavoGraphics() const
{
    return GetActiveGraphics();
}

// False means the resource module was not loaded. True says only that it was: when the application
// offers no resource manager, the push is left out and the answer is still true.
bool ApplicationPrivate::LoadTavoMainResource(CTavoApp *app)
{
    TavoWin32DynModuleManager *manager = GetTavoDynModuleManager();
    // The module has to be loaded before its name is pushed below.
    if (!app || !manager || !manager->loadResourceModule(kMainResource))
        return false;
    ITavoAppInterface *face = app->GetTavoAppInterface();
    ITavoResourceManager *resources = face ? face->GetTavoResourceManager() : nullptr;
    if (resources)
        (void)resources->pushRes(kMainResource);
    return true;
}

// The answer is true whether or not the module was loaded, because loadCmdModule drops the
// manager's result. The same holds for the two loaders that follow.
bool ApplicationPrivate::LoadBuildInCommandModules()
{
    loadCmdModule(kBiCmds);
    return true;
}

bool ApplicationPrivate::LoadBiCmdsExModules()
{
    loadCmdModule(kBiCmdsEx);
    return true;
}

bool ApplicationPrivate::LoadStateCommandModules()
{
    loadCmdModule(kStateCmds);
    return true;
}

void ApplicationPrivate::UnloadBuildInCommandModules()
{
    unloadCmdModule(kBiCmds);
}

void ApplicationPrivate::UnLoadBiCmdsExModules()
{
    unloadCmdModule(kBiCmdsEx);
}

void ApplicationPrivate::UnloadStateCommandModules()
{
    unloadCmdModule(kStateCmds);
}

// A second call keeps the existing object. If none could be made, the field stays null and the
// next call tries again.
void ApplicationPrivate::CreateHostAppService()
{
    if (!m_hostServices)
        m_hostServices = pvNewHostServices();
}

// Undoes CreateHostAppService and the step that gave the services to the database.
void ApplicationPrivate::ReleaseHostAppService()
{
    KtDbHostApplicationServices *services = m_hostServices;
    // This field and the database's entry are both cleared before the delete, so neither can lead
    // to the deleted object. A second call passes null on, and deleting null does nothing.
    m_hostServices = nullptr;
    (void)ktdbSetHostApplicationServices(nullptr);
    pvDeleteHostServices(services);
}

// Needs the module manager, so its start step stands after InitTavoModuleManagementSystem. The
// test for a loaded module keeps a repeated call from loading it twice.
void ApplicationPrivate::InitCoreUIOModule()
{
    TavoWin32DynModuleManager *manager = GetTavoDynModuleManager();
    if (manager && !manager->isModuleLoaded(kCoreUIO))
        (void)manager->loadInternalModule(kCoreUIO);
}

// Must run before the module management is shut down, as the stop table has it. From then on
// GetCoreUIOModule finds no module to wrap.
void ApplicationPrivate::UnitCoreUIOModule()
{
    TavoWin32DynModuleManager *manager = TavoWin32DynModuleManager::GetInstance();
    if (manager && manager->isModuleLoaded(kCoreUIO))
        manager->unloadInternalModule(kCoreUIO);
}

// Registers the built-in commands and passes the result on, though the start step ignores it.
// UnloadMorvaCommand is the counterpart and runs early in the shut-down, before the command
// modules are unloaded.
bool ApplicationPrivate::LoadMorvaCommand()
{
    return TavoBuildInCommandApp::initializeTavoCmds();
}

void ApplicationPrivate::UnloadMorvaCommand()
{
    TavoBuildInCommandApp::uninitializeTavoCmds();
}

} // namespace PVUI
