// A test shell for the document code: an application object with a document template whose
// drawing documents are built in the shell's order and hold a database, a user-input module
// whose input objects record what is queued, and the document manager made for the fixture.
#pragma once

#include "ITavoCoreUserIO.h"
#include "KtApDocImpManager.h"
#include "KtApDocManagerReactor.h"
#include "KtApImpDocument.h"
#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "KtRxObject.h"
#include "PvTestFibers.h"
#include "PvTestInertCoreUserIO.h"
#include "PvTestMainFrame.h"
#include "TavoDocContext.h"
#include "TavoDocDataContext.h"
#include "TavoGlobalVars.h"
#include "TavoImpInternalServices.h"

#include <memory>
#include <string>
#include <vector>

#include "CKtUiPathname.h"
#include "CTavoDwgDoc.h"

/// Registers the document classes once per process.
inline void pvTestRegisterDocumentClasses()
{
    static bool registered = false;
    if (registered)
        return;
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    (void)KtApDocManager::rxInit();
    (void)KtApDocImpManager::rxInit();
    (void)KtApDocManagerReactor::rxInit();
    (void)KtApDocument::rxInit();
    (void)KtApImpDocument::rxInit();
    (void)KtApDocumentIterator::rxInit();
    (void)KtApDocumentIteratorImp::rxInit();
    ktdbRxInitPredefinedClasses();
    ktrxBuildClassHierarchy();
    registered = true;
}

/// An input object that keeps every record queued, in order.
class PvTestCoreUserIO : public PvTestInertCoreUserIO
{
public:
    bool postInputRecord(const TavoCoreUIO::InputEvent *record) override
    {
        if (!record || queue.count >= TavoCoreUIO::InputQueue::kCapacity)
            return false;
        records.push_back(*record);
        queue.text[queue.count++] = static_cast<wchar_t>(record->value);
        return true;
    }

    bool postInputText(const TavoCoreUIO::InputEvent *, const wchar_t *, int) override
    {
        return false;
    }

    void closeRequested() override { ++closeRequests; }

    bool hasPendingEvents() const override { return queue.count > 0; }

    int unhandledEventCount(int eventClass) const override
    {
        return eventClass == TavoCoreUIO::kAnyInputClass ? queue.count : 0;
    }

    bool isInterruptRequested() const override { return interrupted; }

    bool isBusy() const override { return false; }

    void requestInterrupt(bool interrupt) override { interrupted = interrupt; }

    void setCancelRequest(bool) override {}

    bool isCancelRequested() const override { return false; }

    std::vector<TavoCoreUIO::InputEvent> records;
    bool interrupted = false;
    /// How often the document was told that it is to close.
    int closeRequests = 0;
};

/// Makes and releases the recording input objects.
class PvTestCoreUIOFactory : public ITavoCoreUIOFactory
{
public:
    ITavoCoreUserIO *createUserIO(int) override
    {
        objects.push_back(std::make_unique<PvTestCoreUserIO>());
        return objects.back().get();
    }

    void releaseUserIO(ITavoCoreUserIO *userIO) override
    {
        for (auto it = objects.begin(); it != objects.end(); ++it) {
            if (it->get() == userIO) {
                objects.erase(it);
                return;
            }
        }
    }

    void setHooks(const TavoCoreUIO::Hooks *) override {}

    bool resumeReader() override { return false; }

    std::vector<std::unique_ptr<PvTestCoreUserIO>> objects;
};

/// The user-input module: its two exports hand out one factory.
class PvTestCoreUIOModule : public CTavoModule
{
public:
    void *lookup(const char *name) const override
    {
        const std::string export_(name ? name : "");
        if (export_ == TavoCoreUIO::kGetFactoryExport)
            return reinterpret_cast<void *>(&getFactory);
        if (export_ == TavoCoreUIO::kDestroyFactoryExport)
            return reinterpret_cast<void *>(&destroyFactory);
        return nullptr;
    }

    static PvTestCoreUIOFactory *&factory()
    {
        static PvTestCoreUIOFactory *instance = nullptr;
        return instance;
    }

private:
    static ITavoCoreUIOFactory *getFactory() { return factory(); }

    static void destroyFactory(ITavoCoreUIOFactory *) {}
};

/// The user-input module itself, loaded by name from beside the program.
class PvTestLoadedCoreUIOModule : public CTavoModule
{
public:
    PvTestLoadedCoreUIOModule() : m_module(LoadLibrary(L"PvCoreUIO")) {}

    ~PvTestLoadedCoreUIOModule() override
    {
        if (m_module)
            (void)FreeLibrary(m_module);
    }

    PvTestLoadedCoreUIOModule(const PvTestLoadedCoreUIOModule &) = delete;
    PvTestLoadedCoreUIOModule &operator=(const PvTestLoadedCoreUIOModule &) = delete;

    bool loaded() const { return m_module != nullptr; }

    void *lookup(const char *name) const override
    {
        return m_module ? reinterpret_cast<void *>(GetProcAddress(m_module, name)) : nullptr;
    }

private:
    HMODULE m_module;
};

/// The command-line palette: remembers the data source it is bound to.
class PvTestCmdLinePalette : public CTavoCmdLinePalette
{
public:
    void BindCmdLineDataSrc(TavoCmdLineDataSrc *source) override
    {
        bound = source;
        ++binds;
    }

    TavoCmdLineDataSrc *bound = nullptr;
    int binds = 0;
};

class PvTestDwgDoc;

/// A view that counts its activations.
class PvTestDwgView : public CTavoDwgView
{
public:
    explicit PvTestDwgView(CTavoDwgDoc *doc) : m_pDoc(doc) {}

    CTavoDwgDoc *GetDocument() const override { return m_pDoc; }

    void MakeActive() override { ++activations; }

    TavoGraphics *GetGraphics() const override { return graphics; }

    int activations = 0;
    /// The view's graphics; none when null.
    TavoGraphics *graphics = nullptr;

private:
    CTavoDwgDoc *m_pDoc;
};

/// A drawing document built in the shell's order: its own fields, its document, its context,
/// then it makes itself the active document.
class PvTestDwgDoc : public CTavoDwgDoc
{
public:
    PvTestDwgDoc()
    {
        m_pDocument = new KtApImpDocument(this);
        m_pContext = new TavoDocContext(m_pDocument);
        if (TavoContextManager *contexts = GetTavoCtxMgr())
            (void)contexts->switchDocContextTo(m_pDocument);
    }

    ~PvTestDwgDoc() override
    {
        if (TavoContextManager *contexts = GetTavoCtxMgr()) {
            if (contexts->isActiveDocument(m_pDocument))
                (void)contexts->noactivateSwitchDocContextTo(nullptr);
        }
        delete m_pContext;
        delete m_pDocument;
    }

    PvTestDwgDoc(const PvTestDwgDoc &) = delete;
    PvTestDwgDoc &operator=(const PvTestDwgDoc &) = delete;

    KtApDocument *GetKtApDocument() const override { return m_pDocument; }

    TavoDocContext *GetTavoDocContext() const override { return m_pContext; }

    void SetDatabase(KtDbDatabase *db) override { m_pDatabase = db; }

    KtDbDatabase *GetDatabase() const override { return m_pDatabase; }

    CTavoDwgView *GetDwgView() const override { return view.get(); }

    bool IsReadOnly() const override { return readOnly; }

    const wchar_t *GetTitle() const override { return title.c_str(); }

    KtString GetFullTitle() const override { return KtString(fullTitle.c_str()); }

    CKtUiPathname *GetDocumentName() const override { return documentName.get(); }

    KtApImpDocument *document() const { return m_pDocument; }

    PvTestCoreUserIO *input() const
    {
        return static_cast<PvTestCoreUserIO *>(m_pContext->coreUserIO());
    }

    std::unique_ptr<PvTestDwgView> view{new PvTestDwgView(this)};
    bool readOnly = false;
    std::wstring title = L"Drawing1.dwg";
    std::wstring fullTitle;
    /// The drawing's path; none for an unnamed drawing.
    std::unique_ptr<CKtUiPathname> documentName;

private:
    KtApImpDocument *m_pDocument = nullptr;
    TavoDocContext *m_pContext = nullptr;
    KtDbDatabase *m_pDatabase = nullptr;
};

/// The shell's list of documents; a position is one past the index.
class PvTestDocTemplate : public CTavoDocTemplate
{
public:
    TavoShellPosition GetFirstDocPosition() const override
    {
        return docs.empty() ? nullptr : positionOf(0);
    }

    CTavoDwgDoc *GetNextDoc(TavoShellPosition &position) const override
    {
        const std::size_t index = reinterpret_cast<std::size_t>(position) - 1;
        if (!position || index >= docs.size()) {
            position = nullptr;
            return nullptr;
        }
        position = index + 1 < docs.size() ? positionOf(index + 1) : nullptr;
        return docs[index].get();
    }

    CTavoDwgDoc *OpenDocumentFile(const wchar_t *, bool) override { return made; }

    CTavoDwgDoc *NewDocumentByTemplate(const wchar_t *, const wchar_t *, bool) override
    {
        return made;
    }

    void AppendDropOpenFile(const wchar_t *path) override { dropped.emplace_back(path); }

    std::vector<std::unique_ptr<PvTestDwgDoc>> docs;
    CTavoDwgDoc *made = nullptr;
    /// The drawings queued to be opened later, in order.
    std::vector<std::wstring> dropped;

private:
    static TavoShellPosition positionOf(std::size_t index)
    {
        return reinterpret_cast<TavoShellPosition>(index + 1);
    }
};

/// The application object with its interface; made for a fixture together with the context
/// manager and the document manager, and taken down with them.
/// The shell's host application services: no files of their own, and the application's internal
/// services, which the modules reach through morvaMainAppService.
class PvTestShellHostServices : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }

    TavoInternalServices *tavoInternalServices() override { return &internal; }

    TavoImpInternalServices internal;
};

class PvTestAppShell : public CTavoApp, public ITavoAppInterface
{
public:
    PvTestAppShell()
    {
        pvTestRegisterDocumentClasses();
        // The manager takes the application fiber as the lock context.
        fibers = pvTestEnsureAppFiber();
        PvTestCoreUIOModule::factory() = &factory;
        SetTavoAppInternal(this);
        (void)TavoContextManager::InitTavoCtxMgr();
        tavoGetGlobalVars()->setMultiDocumentActivation(true);
        (void)InitKtAp();
    }

    ~PvTestAppShell() override
    {
        docTemplate.docs.clear();
        UninitKtAp();
        TavoContextManager::DestoryTavoCtxMgr();
        TavoDocContext::UninitialSharedData();
        SetTavoAppInternal(nullptr);
        PvTestCoreUIOModule::factory() = nullptr;
    }

    PvTestAppShell(const PvTestAppShell &) = delete;
    PvTestAppShell &operator=(const PvTestAppShell &) = delete;

    /// A new drawing document, made the MDI-active one when mdiActive.
    PvTestDwgDoc *addDocument(bool mdiActive = true)
    {
        docTemplate.docs.push_back(std::make_unique<PvTestDwgDoc>());
        PvTestDwgDoc *doc = docTemplate.docs.back().get();
        if (mdiActive)
            mdiDocument = doc;
        return doc;
    }

    CTavoModule *GetCoreUIOModule() const override
    {
        if (!withCoreUIO)
            return nullptr;
        return coreUIOModule ? coreUIOModule : &m_module;
    }

    ITavoAppInterface *GetTavoAppInterface() const override
    {
        return const_cast<PvTestAppShell *>(this);
    }

    void *GetMainWnd() const override { return GetTavoMainFrame(); }

    void *GetTavoHostAppService() const override
    {
        return withHostServices ? const_cast<PvTestShellHostServices *>(&hostServices) : nullptr;
    }

    void candidateMsgPumper() override { ++pumps; }

    CTavoCmdLinePalette *GetTavoCmdLinePalette() const override
    {
        return const_cast<PvTestCmdLinePalette *>(&palette);
    }

    int GetTavoDocumentCount() const override { return int(docTemplate.docs.size()); }

    CTavoDwgDoc *ActiveTavoDocument() const override
    {
        KtApDocument *current = GetTavoAppCtxActiveKtApDocument();
        return current ? current->cDoc() : nullptr;
    }

    CTavoDwgDoc *ActiveMDIDocument() const override { return mdiDocument; }

    CTavoDwgView *GetTavoDwgViewOf(KtApDocument *doc) const override
    {
        CTavoDwgDoc *shellDoc = doc ? doc->cDoc() : nullptr;
        return shellDoc ? shellDoc->GetDwgView() : nullptr;
    }

    CTavoMainFrame *GetTavoMainFrame() const override
    {
        return withMainFrame ? const_cast<PvTestMainFrame *>(&mainFrame) : nullptr;
    }

    CTavoDocTemplate *GetTavoDocTemplate() const override
    {
        return const_cast<PvTestDocTemplate *>(&docTemplate);
    }

    KtApDocImpManager *manager() const { return getKtApDocImpManager(); }

    PvTestShellHostServices hostServices;
    /// Whether the application has its host services (and so the main application service).
    bool withHostServices = true;
    PvTestCoreUIOFactory factory;
    PvTestCmdLinePalette palette;
    PvTestDocTemplate docTemplate;
    CTavoDwgDoc *mdiDocument = nullptr;
    bool withCoreUIO = true;
    /// The module documents take their input objects from; the recording one when null.
    CTavoModule *coreUIOModule = nullptr;
    bool withMainFrame = true;
    /// The main window: it records the status-line texts.
    PvTestMainFrame mainFrame;
    int pumps = 0;
    bool fibers = false;

private:
    mutable PvTestCoreUIOModule m_module;

    // The main window's posted messages, the dropped script and the status bar's registrations.
public:
    /// One message posted to the main window.
    struct PostedMessage
    {
        unsigned int message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };

    bool PostMainWndMessage(unsigned int message, std::uintptr_t wParam,
                            std::intptr_t lParam) override
    {
        posted.push_back({message, wParam, lParam});
        return true;
    }

    const wchar_t *DropedScript() const override
    {
        return droppedScript.empty() ? nullptr : droppedScript.c_str();
    }

    void setDropedScript(const wchar_t *name) override
    {
        droppedScript = name ? name : L"";
        ++scriptDrops;
    }

    /// Builds the status bar, whose window registers its procedures through registerProcs (the
    /// library's registration, or null for none).
    void buildStatusBar(void (*registerProcs)())
    {
        if (registerProcs)
            registerProcs();
        ++statusBarBuilds;
    }

    /// Destroys the status bar, whose window unregisters through unregisterProcs.
    void destroyStatusBar(void (*unregisterProcs)())
    {
        if (unregisterProcs)
            unregisterProcs();
        ++statusBarDestroys;
    }

    /// Every message posted to the main window, in order.
    std::vector<PostedMessage> posted;
    /// The dropped script; none when empty.
    std::wstring droppedScript;
    int scriptDrops = 0;
    int statusBarBuilds = 0;
    int statusBarDestroys = 0;
};

/// A new MDI-active document of shell whose input objects come from coreUIO, with graphics as its
/// view's graphics and db (not owned; null: none) as its drawing and its data context's current
/// database. The shared data of document contexts is made anew first.
inline PvTestDwgDoc *pvTestAddDrawingDocument(PvTestAppShell &shell, CTavoModule *coreUIO,
                                              TavoGraphics *graphics, KtDbDatabase *db)
{
    TavoDocContext::UninitialSharedData();
    shell.coreUIOModule = coreUIO;
    PvTestDwgDoc *doc = shell.addDocument();
    doc->view->graphics = graphics;
    if (db) {
        doc->SetDatabase(db);
        doc->GetTavoDocContext()->tavoDocDataContext()->setCurrentDatabase(db);
    }
    return doc;
}
