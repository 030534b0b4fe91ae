// The shell's framework application object: the ordered start-up and shut-down of every library,
// the idle step and the message pump the framework calls while a document waits for input.
#pragma once

#include <string>

#include "CKtUiPathname.h"
#include "CTavoDwgDoc.h"

class IMorvaProduct;
class KtApDocument;
class KtDbHostApplicationServices;
class TavoDocContext;
class TavoGraphics;

namespace PVUI {

class Application;

/// The registered application object of the framework and its application interface.
class ApplicationPrivate : public CTavoApp, public ITavoAppInterface
{
public:
    /// Loads the fiber library, makes the user-interface thread the application fiber,
    /// registers this object with the framework and records the current-directory prefix.
    ApplicationPrivate();
    /// Hands the registration back when it is this object's.
    ~ApplicationPrivate() override;

    ApplicationPrivate(const ApplicationPrivate &) = delete;
    ApplicationPrivate &operator=(const ApplicationPrivate &) = delete;

    /// One named step of the start-up or shut-down.
    struct Step
    {
        const char *name;
        void (*run)(ApplicationPrivate &app);
    };

    /// Starts every library in order; no step's failure stops it. True.
    bool InitInstance();
    /// Stops them in the shut-down order, the system-variable tables last. 0.
    int ExitInstance();
    /// One idle tick: the active document's pending input, then one queued drawing. True for a
    /// count of 0 or less.
    bool OnIdle(int count);

    void SetTavoMainFrame(CTavoMainFrame *frame) { m_mainFrame = frame; }

    void SetTheDocTmp(void *docTemplate)
    {
        m_docTemplate = static_cast<CTavoDocTemplate *>(docTemplate);
    }

    void setApplication(Application *app) { m_application = app; }

    Application *application() const { return m_application; }

    /// The module the graphics step loads; "PvGraphics.dll" unless changed before InitInstance.
    void setGraphicsModuleName(const std::wstring &name) { m_graphicsModule = name; }

    const wchar_t *graphicsModuleName() const { return m_graphicsModule.c_str(); }

    // CTavoApp's own operations.
    void *LoadCursor(unsigned id) const;
    void *LoadIcon(unsigned id) const;
    CTavoModule *GetCoreUIOModule() const override;
    ITavoAppInterface *GetTavoAppInterface() const override;

    const wchar_t *GetCurrentDirPrefix() const { return nullptr; }

    /// The working program directory's text (empty before SetWorkingProgramDirectory).
    const wchar_t *GetWorkingProgramDirectoryStr() const;
    KtString GetWorkingProgramDirectory() const override;

    const CKtUiPathname &workingProgramDirectoryPath() const { return m_workingDirectory; }

    /// Parses the program's folder into the working program directory, with a final separator;
    /// false, and the path object empty, when there is no folder or it does not parse.
    bool SetWorkingProgramDirectory();
    void AddToRecentFileList(const wchar_t *path) override;
    /// The executable's folder ending in a separator, read on first use, of any length; empty
    /// when the folder cannot be read.
    const wchar_t *GetTavoExePath() const;

    void *GetMainWnd() const override { return m_mainFrame; }

    void candidateMsgPumper() override;
    /// Queues the message for the current main window's next pass of the event loop, where its
    /// window commands run (OPEN's and DXFIN's file-open among them); false without a window.
    bool PostMainWndMessage(unsigned int message, std::uintptr_t wParam,
                            std::intptr_t lParam) override;

    const wchar_t *DropedScript() const override { return nullptr; }

    void setDropedScript(const wchar_t *) override {}

    void ActivateNextDocumentContext();

    // The application interface.
    int GetTavoDocumentCount() const override { return 1; }

    int GetDocumentCount() const { return GetTavoDocumentCount(); }

    bool SetSDIMode(int, bool) override { return true; }

    int GetTavoSDIMode() const override { return 0; }

    void *GetTavoHostAppService() const override { return m_hostServices; }

    KtDbHostApplicationServices *hostServices() const { return m_hostServices; }

    /// The system's id of the thread that made this object: the thread of the user interface.
    int GetUIThreadID() const override { return m_uiThreadId; }

    CTavoCmdLinePalette *GetTavoCmdLinePalette() const override;
    ITavoResourceManager *GetTavoResourceManager() const override;
    CTavoDwgDoc *ActiveTavoDocument() const override;
    CTavoDwgDoc *ActiveMDIDocument() const override;
    CTavoDwgView *GetCurrentTavoDwgView() const override;
    CTavoDwgView *GetTavoDwgViewOf(KtApDocument *doc) const override;
    CTavoDwgView *GetTavoDwgViewOf(CTavoDwgDoc *doc) const;
    CTavoDwgView *GetTavoDwgViewOf(TavoDocContext *context) const;

    CTavoMainFrame *GetTavoMainFrame() const override { return m_mainFrame; }

    /// Brings the main window forward and gives it the keyboard focus: 1, or 0 without a main
    /// window.
    int SetFocusOnTavoMainFrame() override;

    CTavoDocTemplate *GetTavoDocTemplate() const override { return m_docTemplate; }

    TavoGraphics *ActiveTavoGraphics() const override;

    void PushHelpContext(const wchar_t *, const wchar_t *, int) {}

    void PopHelpContext() {}

    /// The product record of the framework, with the release and build numbers.
    IMorvaProduct *GetTavoProduct() const override;
    /// The command line's history window, where the command texts show (a QWidget); null without
    /// a main window or command line.
    void *GetTavoCmdTextScreen() const override;

    // Single steps of the two sequences.
    static bool LoadTavoMainResource(CTavoApp *app);
    static bool LoadBuildInCommandModules();
    static bool LoadBiCmdsExModules();
    static bool LoadStateCommandModules();
    static void UnloadBuildInCommandModules();
    static void UnLoadBiCmdsExModules();
    static void UnloadStateCommandModules();
    void CreateHostAppService();
    void ReleaseHostAppService();
    static void InitCoreUIOModule();
    static void UnitCoreUIOModule();
    static bool LoadMorvaCommand();
    static void UnloadMorvaCommand();

    /// The start-up steps in order, and the shut-down steps in order.
    static const Step *startSteps(int &count);
    static const Step *stopSteps(int &count);

protected:
    /// Runs one step; a test records the order here.
    virtual void runStep(const Step &step);

private:
    static void runPumpIdleWork(ApplicationPrivate &app);

    Application *m_application = nullptr;
    CTavoMainFrame *m_mainFrame = nullptr;
    CKtUiPathname m_workingDirectory;
    KtDbHostApplicationServices *m_hostServices = nullptr;
    CTavoDocTemplate *m_docTemplate = nullptr;
    std::wstring m_graphicsModule = L"PvGraphics.dll";
    bool m_registered = false;
    int m_uiThreadId = 0;
};

} // namespace PVUI
