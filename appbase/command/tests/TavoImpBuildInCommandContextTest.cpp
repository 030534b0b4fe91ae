// The built-in command context: which document it refers to, what it hands on to the document's
// graphics, views and shell, its arbitrary data, resources and file operations.

#include "TavoImpBuildInCommandContext.h"

#include "ITavoCmdTarget.h"
#include "KtDbLine.h"
#include "KtGeMatrix3d.h"
#include "PvTestDocShell.h"
#include "TavoBuildInCommandApp.h"
#include "TavoDocDataContext.h"
#include "TavoDynModuleManager.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoGraphics.h"
#include "TavoOpenFileHelper.h"
#include "TavoPickfirstProc.h"
#include "TavoResourceManager.h"
#include "TavoSaveFileHelper.h"
#include "TavoSelectSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// Graphics that record the calls the context makes, one text each.
class BicmdRecordingGraphics : public TavoGraphics
{
public:
    // Each call becomes one text, so a test can compare the whole sequence at once: level 4 with
    // allViewports false and regenerate true gives "invalidate 4 one regen", and without
    // regenerate the last word is absent.
    void invalidate(int level, bool allViewports, bool regenerate) override
    {
        calls.push_back(L"invalidate " + std::to_wstring(level) + (allViewports ? L" all" : L" one")
                        + (regenerate ? L" regen" : L""));
    }

    void repairCurrentViewport() override { calls.push_back(L"repairCurrentViewport"); }

    void repairScreenRect(const KtGsDCRect *rect) override
    {
        // The rectangle itself is not kept, only whether there was one. A null rect is recorded as
        // "all", which is what flushGraphicModify is expected to produce.
        calls.push_back(rect ? L"repairScreenRect rect" : L"repairScreenRect all");
    }

    void drawCursor() override { calls.push_back(L"drawCursor"); }

    // The viewport set goes into a field of its own and does not change what activeTavoViewport()
    // reports, so a test can tell the pointer handed in from the one handed out.
    void setActiveTavoViewport(TavoViewport *viewport) override { activated = viewport; }

    TavoViewport *activeTavoViewport() const override { return viewport; }

    void directGenerate(const std::vector<KtGiDrawable *> &drawables, const KtGeMatrix3d *matrix,
                        ITavoProcInterrupter *interrupter) override
    {
        calls.push_back(L"directGenerate");
        // The list is copied because the caller's vector may be gone when the test looks at it.
        // The matrix and the interrupter are kept as bare pointers, good for comparing identity.
        generated = drawables;
        generatedMatrix = matrix;
        generatedInterrupter = interrupter;
    }

    void directGenerateInAllView(const std::vector<KtGiDrawable *> &drawables,
                                 const KtGeMatrix3d *matrix,
                                 ITavoProcInterrupter *interrupter) override
    {
        calls.push_back(L"directGenerateInAllView");
        generated = drawables;
        generatedMatrix = matrix;
        generatedInterrupter = interrupter;
    }

    // The entity is ignored and only the option is recorded, so this text cannot show which entity
    // was passed.
    void regenEntity(KtDbEntity *, int option) override
    {
        calls.push_back(L"regenEntity " + std::to_wstring(option));
    }

    // The widths are stored without an entry in calls, so a test that compares the full list must
    // not expect one for them.
    void setRubberbandWidth(double startWidth, double endWidth) override
    {
        start = startWidth;
        end = endWidth;
    }

    double rubberbandStartWidth() const override { return start; }

    double rubberbandEndWidth() const override { return end; }

    // Order matters here: the pickfirst recorder further down appends to this same vector, which
    // lets a test check drawing and highlighting as one sequence.
    std::vector<std::wstring> calls;
    std::vector<KtGiDrawable *> generated;
    const KtGeMatrix3d *generatedMatrix = nullptr;
    ITavoProcInterrupter *generatedInterrupter = nullptr;
    TavoViewport *viewport = nullptr;
    TavoViewport *activated = nullptr;
    double start = 0.0;
    double end = 0.0;
};

/// A view that records the command targets and insertions it is asked for.
class BicmdRecordingView : public PvTestDwgView
{
public:
    using PvTestDwgView::PvTestDwgView;

    int ActivateCmdTarget(int targetType) override
    {
        calls.push_back(L"target " + std::to_wstring(targetType));
        // The offset makes the answer recognisable: target 2 returns 42, which cannot be confused
        // with the 0 the context gives when it has no view.
        return 40 + targetType;
    }

    void InsertObjectOfKind(const wchar_t *kindName) override
    {
        // kindName must not be null, since it is appended to a string. The context sends null and
        // empty names to InsertObject() instead.
        calls.push_back(std::wstring(L"insert ") + kindName);
    }

    void InsertObject() override { calls.push_back(L"insert chosen"); }

    ITavoCmdTarget *getActiveCmdTarget() const override { return target; }

    std::vector<std::wstring> calls;
    ITavoCmdTarget *target = nullptr;
};

/// A resource manager that keeps the names made current, without touching the string modules.
class BicmdRecordingResources : public ITavoResourceManager
{
public:
    bool pushRes(const wchar_t *moduleName) override
    {
        // A null name is replaced by a visible text, because a wide string cannot be built from a
        // null pointer.
        current.emplace_back(moduleName ? moduleName : L"(null)");
        return true;
    }

    // Only the overload taking a name records anything. This one and the next refuse, so a switch
    // made through them would leave current empty and fail the tests.
    bool pushRes(const ITavoDynLoadedModule *) override { return false; }

    bool pushRes(void *) override { return false; }

    const wchar_t *popRes() override
    {
        // Counted before the check for an empty stack, so a restore that finds nothing still shows
        // up as one request.
        ++restores;
        if (current.empty())
            return nullptr;
        // The name is copied out first because pop_back() destroys the string it came from. The
        // returned pointer stays valid until a later pop overwrites left.
        left = current.back();
        current.pop_back();
        return left.c_str();
    }

    const ITavoDynLoadedModule *popResModule() override { return nullptr; }

    const wchar_t *currentManagedRes() const override { return nullptr; }

    const ITavoDynLoadedModule *currentManagedResModule() const override { return nullptr; }

    bool isCurrentRes(const wchar_t *) const override { return false; }

    bool isCurrentRes(const ITavoDynLoadedModule *) const override { return false; }

    int resStackDepth() const override { return int(current.size()); }

    bool doResSwitch(void *) override { return true; }

    bool doResSwitchBack() override { return true; }

    void destoryResStackOn(void *) override {}

    std::vector<std::wstring> current;
    std::wstring left;
    int restores = 0;
};

/// A document template that counts the drawings it is asked to open.
class BicmdCountingTemplate : public PvTestDocTemplate
{
public:
    CTavoDwgDoc *OpenDocumentFile(const wchar_t *fileName, bool makeVisible) override
    {
        // Recorded before the base class runs, so an attempt that yields no document is listed as
        // well. A null name is stored as an empty one.
        opened.emplace_back(fileName ? fileName : L"");
        return PvTestDocTemplate::OpenDocumentFile(fileName, makeVisible);
    }

    std::vector<std::wstring> opened;
};

/// A shell document whose named flag and input flag are kept.
class BicmdFlagDoc : public CTavoDwgDoc
{
public:
    bool IsNamedDrawing() const override { return named; }

    void SetIsNamedDrawing(bool isNamed) override { named = isNamed; }

    bool readInputInAppRTContext() const override { return inApp; }

    void setReadInputInAppRTContext(bool flag) override { inApp = flag; }

    bool named = false;
    bool inApp = false;
};

/// The document shell with the mode, resource manager, main frame and main window of the
/// application recorded.
class BicmdShell : public PvTestAppShell
{
public:
    int GetTavoSDIMode() const override { return sdiMode; }

    ITavoResourceManager *GetTavoResourceManager() const override { return resources; }

    void SetMDITileMode(int mode) override { tileModes.push_back(mode); }

    bool PostMainWndMessage(unsigned int message, std::uintptr_t wParam,
                            std::intptr_t lParam) override
    {
        posted.push_back({message, wParam});
        // The lParam is not stored, only judged: the post reports success just when it is zero.
        return lParam == 0;
    }

    CTavoDocTemplate *GetTavoDocTemplate() const override
    {
        // Without a template set by the test the shell behaves as its base class does.
        return xrefTemplate ? xrefTemplate : PvTestAppShell::GetTavoDocTemplate();
    }

    CTavoDwgDoc *ActiveTavoDocument() const override
    {
        return activeDocument ? activeDocument : PvTestAppShell::ActiveTavoDocument();
    }

    struct Posted
    {
        unsigned int message;
        std::uintptr_t command;

        // Needed by EXPECT_EQ, which compares vectors of Posted element by element.
        bool operator==(const Posted &other) const
        {
            return message == other.message && command == other.command;
        }
    };

    int sdiMode = 0;
    // Borrowed, not owned. Tests lend the address of a local recorder, or set it to null to stand
    // for an application without a resource manager.
    ITavoResourceManager *resources = nullptr;
    std::vector<int> tileModes;
    std::vector<Posted> posted;
    CTavoDocTemplate *xrefTemplate = nullptr;
    /// The active drawing document the shell reports; the context manager's when null.
    CTavoDwgDoc *activeDocument = nullptr;
};

/// A runtime object that counts its destructions.
class BicmdCountedObject : public KtRxObject
{
public:
    explicit BicmdCountedObject(int *destroyed) : m_destroyed(destroyed) {}

    // The count is written through a borrowed pointer, so the counter has to outlive the object.
    ~BicmdCountedObject() override { ++*m_destroyed; }

private:
    int *m_destroyed;
};

/// The shell with one document, active and MDI-active, whose view holds recording graphics.
class TavoImpBuildInCommandContextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc = shell.addDocument();
        // The document is given a recording view in place of its own. reset() hands ownership to
        // the document, while the fixture keeps a typed pointer for reading the calls. That
        // pointer dangles once the document's view is reset again, so whoever does that must clear
        // it.
        auto *recordingView = new BicmdRecordingView(doc);
        doc->view.reset(recordingView);
        view = recordingView;
        // The view borrows the fixture's graphics. Setting this pointer to null is how a test gets
        // a context without graphics.
        view->graphics = &graphics;
    }

    BicmdShell shell;
    BicmdRecordingGraphics graphics;
    PvTestDwgDoc *doc = nullptr;
    BicmdRecordingView *view = nullptr;
};

} // namespace

TEST_F(TavoImpBuildInCommandContextTest, ANullContextKeepsTheDocumentActiveAtItsConstruction)
{
    TavoDocContext *first = doc->GetTavoDocContext();
    TavoImpBuildInCommandContext context(nullptr);
    EXPECT_EQ(context.docContext(), first);

    // Adding a document also makes it the active one, which the next line confirms. Without that,
    // the checks after it could not tell a kept context from one looked up afresh.
    PvTestDwgDoc *second = shell.addDocument();
    ASSERT_EQ(GetTavoAppCtxActiveDocContext(), second->GetTavoDocContext());
    // Still the first document's: its acquire input, data and graphics.
    EXPECT_EQ(context.docContext(), first);
    EXPECT_EQ(context.getTavoAcquireInput(), first->acquireInput());
    EXPECT_EQ(context.getDocData(), ktedDocDataByDocContext(first));
    EXPECT_EQ(context.graphics(), &graphics);

    // This call is what moves the context to the document now active. It returns the new document
    // context, and the input and graphics follow it.
    EXPECT_EQ(context.updateDocContext(), second->GetTavoDocContext());
    EXPECT_EQ(context.docContext(), second->GetTavoDocContext());
    EXPECT_EQ(context.getTavoAcquireInput(), second->GetTavoDocContext()->acquireInput());
    // The second document never received the recording view, so null here shows that the graphics
    // are no longer taken from the first.
    EXPECT_EQ(context.graphics(), nullptr);

    // A context given its document context keeps it.
    TavoImpBuildInCommandContext given(first);
    // The second document is still the active one, so this answer can only come from the
    // constructor's argument.
    EXPECT_EQ(given.docContext(), first);
}

TEST_F(TavoImpBuildInCommandContextTest, RedrawAndRegenInvalidateRepairAndDrawTheCursor)
{
    struct Case
    {
        const char *name;
        // The five operations share this signature, which lets one loop run them through a member
        // pointer.
        void (TavoImpBuildInCommandContext::*operation)();
        std::vector<std::wstring> calls;
    };

    // Two rules can be read from the table. A redraw invalidates at level 2 and a regeneration at
    // level 4 with the regen flag. The variants for the current viewport repair it before the
    // cursor is drawn, while those for all viewports go straight to the cursor.
    const Case cases[] = {
            {"redraw current",
             &TavoImpBuildInCommandContext::redrawCurrentVp,
             {L"invalidate 2 one", L"repairCurrentViewport", L"drawCursor"}},
            {"redraw all",
             &TavoImpBuildInCommandContext::redrawAllVp,
             {L"invalidate 2 all", L"drawCursor"}},
            {"regen current",
             &TavoImpBuildInCommandContext::regenCurrentVp,
             {L"invalidate 4 one regen", L"repairCurrentViewport", L"drawCursor"}},
            {"regen all",
             &TavoImpBuildInCommandContext::regenAllVp,
             {L"invalidate 4 all regen", L"drawCursor"}},
            {"flush", &TavoImpBuildInCommandContext::flushGraphicModify, {L"repairScreenRect all"}},
    };
    TavoImpBuildInCommandContext context;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by the cases, so it must be emptied or each list would begin with
        // the calls of the previous case.
        graphics.calls.clear();
        (context.*c.operation)();
        EXPECT_EQ(graphics.calls, c.calls);
    }
}

TEST_F(TavoImpBuildInCommandContextTest, GraphicsOperationsAreSkippedWithoutGraphics)
{
    // The recorder still exists but the view no longer leads to it. The calls below therefore
    // mainly prove that the context tests for null before it uses its graphics.
    view->graphics = nullptr;
    TavoImpBuildInCommandContext context;
    ASSERT_EQ(context.graphics(), nullptr);
    context.redrawCurrentVp();
    context.redrawAllVp();
    context.regenCurrentVp();
    context.regenAllVp();
    context.flushGraphicModify();
    KtDbLine line;
    context.updateEntitiesGraphics({&line}, nullptr, nullptr, true);
    context.regenEntity(&line, 1);
    context.setRubberbandWidth(1.0, 2.0);
    EXPECT_TRUE(graphics.calls.empty());
    EXPECT_EQ(context.activeGsView(), nullptr);
    EXPECT_EQ(context.getActiveTavoVP(), nullptr);
    EXPECT_EQ(context.getGripManager(), nullptr);
    EXPECT_EQ(context.getOsnapManager(), nullptr);
    // Without graphics the width falls back to zero, even though 1.0 was set just above: the
    // context keeps no width of its own.
    EXPECT_DOUBLE_EQ(context.rubberbandStartWidth(), 0.0);
}

TEST_F(TavoImpBuildInCommandContextTest, UpdateEntitiesGeneratesTheNonNullEntitiesInTheViewsAsked)
{
    TavoImpBuildInCommandContext context;
    // With nothing to generate the graphics are not called at all, rather than called with an
    // empty list.
    context.updateEntitiesGraphics({}, nullptr, nullptr, false);
    EXPECT_TRUE(graphics.calls.empty());

    KtDbLine first;
    KtDbLine second;
    KtGeMatrix3d matrix;
    // Null entries are dropped and the order of the rest is kept: three pointers go in, two
    // drawables come out. The false at the end selects the active view only.
    context.updateEntitiesGraphics({&first, nullptr, &second}, &matrix, nullptr, false);
    ASSERT_EQ(graphics.calls, std::vector<std::wstring>{L"directGenerate"});
    EXPECT_EQ(graphics.generated,
              (std::vector<KtGiDrawable *>{static_cast<KtGiDrawable *>(&first),
                                           static_cast<KtGiDrawable *>(&second)}));
    // Compared by address: the caller's matrix is passed through, not a copy.
    EXPECT_EQ(graphics.generatedMatrix, &matrix);

    graphics.calls.clear();
    // The last argument alone decides between the two generate calls.
    context.updateEntitiesGraphics({&first}, nullptr, nullptr, true);
    EXPECT_EQ(graphics.calls, std::vector<std::wstring>{L"directGenerateInAllView"});
}

TEST_F(TavoImpBuildInCommandContextTest, ViewportRubberbandAndEntityOperationsReachTheGraphics)
{
    TavoViewport viewport;
    graphics.viewport = &viewport;
    TavoImpBuildInCommandContext context;
    EXPECT_EQ(context.getActiveTavoVP(), &viewport);
    TavoViewport other;
    context.setActiveTavoVP(&other);
    // A second viewport is used so that the check cannot pass by way of the one the graphics
    // already report as active.
    EXPECT_EQ(graphics.activated, &other);

    context.setRubberbandWidth(1.5, 2.5);
    EXPECT_DOUBLE_EQ(context.rubberbandStartWidth(), 1.5);
    EXPECT_DOUBLE_EQ(context.rubberbandEndWidth(), 2.5);

    KtDbLine line;
    context.regenEntity(&line, 3);
    EXPECT_EQ(graphics.calls, std::vector<std::wstring>{L"regenEntity 3"});
}

TEST_F(TavoImpBuildInCommandContextTest, ArbitraryDataIsKeptOwnedAndReplacedByKey)
{
    // Declared outside the inner block because the context is destroyed at its closing brace and
    // still adds to the count then.
    int destroyed = 0;
    {
        TavoImpBuildInCommandContext context;
        EXPECT_EQ(context.arbitraryData(L"key"), nullptr);
        // Removing a key that was never set must do nothing.
        context.removeArbitraryData(L"key");

        auto *first = new BicmdCountedObject(&destroyed);
        // From here the context owns the object; the test never deletes it.
        context.setArbitraryData(L"key", first);
        EXPECT_EQ(context.arbitraryData(L"key"), first);
        // Keys are compared with case.
        EXPECT_EQ(context.arbitraryData(L"KEY"), nullptr);

        auto *second = new BicmdCountedObject(&destroyed);
        // Setting a key again destroys the object it held, which takes the count from 0 to 1. The
        // pointer first is dangling from here on and must not be used.
        context.setArbitraryData(L"key", second);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(context.arbitraryData(L"key"), second);

        context.removeArbitraryData(L"key");
        EXPECT_EQ(destroyed, 2);
        EXPECT_EQ(context.arbitraryData(L"key"), nullptr);

        // An object without a key cannot be kept; it is not lost either.
        context.setArbitraryData(L"", new BicmdCountedObject(&destroyed));
        // Ownership passes even when the object is refused: both the empty and the null key end in
        // its destruction, so the count goes from 2 to 4.
        context.setArbitraryData(nullptr, new BicmdCountedObject(&destroyed));
        EXPECT_EQ(destroyed, 4);

        context.setArbitraryData(L"left", new BicmdCountedObject(&destroyed));
    }
    // The context's deletion takes what was left with it.
    EXPECT_EQ(destroyed, 5);
}

TEST_F(TavoImpBuildInCommandContextTest, SwitchResourceRefusesAnEmptyNameAndRestoreNeedsOne)
{
    BicmdRecordingResources resources;
    shell.resources = &resources;
    TavoImpBuildInCommandContext context;
    EXPECT_EQ(context.getTavoResourceManager(), &resources);
    // Both unusable names are turned down before the resource manager is asked, hence the empty
    // stack below.
    EXPECT_FALSE(context.switchResource(L""));
    EXPECT_FALSE(context.switchResource(nullptr));
    EXPECT_TRUE(resources.current.empty());

    // Nothing was made current: there is nothing to go back to.
    EXPECT_FALSE(context.restoreResource(false));
    // The manager was asked once and had nothing to give, and that null answer is what becomes
    // false.
    EXPECT_EQ(resources.restores, 1);
    // Pushed directly, past the context, to show that a restore goes by the manager's stack and
    // not by what the context itself switched to.
    ASSERT_TRUE(resources.pushRes(L"Other.dll"));
    EXPECT_TRUE(context.restoreResource(false));
    EXPECT_TRUE(resources.current.empty());

    shell.resources = nullptr;
    // With no manager there is nothing to restore, and the request to unload does not change that.
    EXPECT_FALSE(context.restoreResource(true));
}

TEST_F(TavoImpBuildInCommandContextTest, SwitchResourceLoadsTheModuleAndRestoreCanUnloadIt)
{
    // The module management has to be started before the context can hand out a module manager,
    // and it is shut down last, after the final query on modules.
    ASSERT_TRUE(InitTavoModuleManagementSystem());
    BicmdRecordingResources resources;
    shell.resources = &resources;
    TavoImpBuildInCommandContext context;
    ITavoDynModuleManager *modules = context.getTavoDynModuleManager();
    ASSERT_NE(modules, nullptr);

    // A module that cannot be loaded must not be made current, so the load comes before the push.
    EXPECT_FALSE(context.switchResource(L"PvNoSuchStrings.dll"));
    EXPECT_TRUE(resources.current.empty());

    EXPECT_TRUE(context.switchResource(L"MORVARes.dll"));
    EXPECT_TRUE(modules->isResourceModuleLoaded(L"MORVARes.dll"));
    EXPECT_EQ(resources.current, std::vector<std::wstring>{L"MORVARes.dll"});
    // Loaded already: made current again without a second load.
    EXPECT_TRUE(context.switchResource(L"MORVARes.dll"));
    // Each successful switch pushes an entry, even for the name already current, so two switches
    // need two restores.
    EXPECT_EQ(resources.current.size(), 2u);

    EXPECT_TRUE(context.restoreResource(false));
    EXPECT_TRUE(modules->isResourceModuleLoaded(L"MORVARes.dll"));
    // The argument decides whether the module goes too. Loads are not counted against switches:
    // the name was switched to twice, yet this single restore with true unloads it.
    EXPECT_TRUE(context.restoreResource(true));
    EXPECT_FALSE(modules->isResourceModuleLoaded(L"MORVARes.dll"));
    // The recorder is a local of this test while the shell belongs to the fixture and lives
    // longer, so the pointer is cleared before it goes stale.
    shell.resources = nullptr;
    ShutdownTavoModuleManagementSystem();
}

TEST_F(TavoImpBuildInCommandContextTest, OpenAndNewInMultipleDocumentModePostTheShellCommands)
{
    TavoImpBuildInCommandContext context;
    EXPECT_EQ(context.getTavoSDIMode(), 0);
    EXPECT_EQ(context.openDrawing(), 0);
    EXPECT_EQ(context.newDrawing(true), 0);
    // The choice of template does not travel with the posted message. It is left in a static flag
    // of the helper, which therefore outlives both the call and the context.
    EXPECT_TRUE(TavoOpenFileHelper::useQuickNewTemplate());
    EXPECT_EQ(context.newDrawing(false), 0);
    EXPECT_FALSE(TavoOpenFileHelper::useQuickNewTemplate());
    // The first pair comes from openDrawing(), the other two from newDrawing(). Those two are
    // equal, so only the static flag tells a quick new drawing from an ordinary one.
    const std::vector<BicmdShell::Posted> posted = {{273, 57601}, {273, 57600}, {273, 57600}};
    EXPECT_EQ(shell.posted, posted);
}

TEST_F(TavoImpBuildInCommandContextTest, OpenWhileTheExchangeRunsEndsItInsteadOfOpening)
{
    TavoFiberDataExchangeContext *exchange = GetActiveFiberDataExchangeInputContext();
    ASSERT_NE(exchange, nullptr);
    // The state must be set before the call, since openDrawing() looks at it first. A running
    // exchange is brought back to idle and no open command is posted, although the result is 0 as
    // usual.
    exchange->setFDEState(ITavoFiberDataExchangeContext::kRunning);
    TavoImpBuildInCommandContext context;
    EXPECT_EQ(context.openDrawing(), 0);
    EXPECT_EQ(exchange->curFDEState(), ITavoFiberDataExchangeContext::kIdle);
    EXPECT_TRUE(shell.posted.empty());
}

TEST_F(TavoImpBuildInCommandContextTest, SingleDocumentModeOpensThroughTheHelperAndPostsNothing)
{
    shell.sdiMode = 1;
    TavoImpBuildInCommandContext context;
    EXPECT_EQ(context.openDrawing(), 0);
    EXPECT_EQ(context.newDrawing(true), 0);
    EXPECT_TRUE(TavoOpenFileHelper::useQuickNewTemplate());
    // The flag is static and would otherwise stay set for the tests that run after this one.
    TavoOpenFileHelper::setUseQuickNewTemplate(false);
    EXPECT_TRUE(shell.posted.empty());
}

TEST_F(TavoImpBuildInCommandContextTest, AnXrefDrawingOpensOnlyWithSeveralDocuments)
{
    BicmdCountingTemplate docTemplate;
    shell.xrefTemplate = &docTemplate;
    TavoImpBuildInCommandContext context;

    shell.sdiMode = 1;
    EXPECT_EQ(context.openXrefDrawing(L"/tmp/xref.dwg"), 1);
    shell.sdiMode = 3;
    EXPECT_EQ(context.openXrefDrawing(L"/tmp/xref.dwg"), 3);
    // Outside mode 0 the mode itself comes back: 1 gives 1 and 3 gives 3. Since 1 is also the
    // result of a successful open, the empty list is what proves that the template was not used.
    EXPECT_TRUE(docTemplate.opened.empty());

    shell.sdiMode = 0;
    // The template has no document to return yet, so the open is attempted and answers 0. Once
    // made is set, the same call answers 1.
    EXPECT_EQ(context.openXrefDrawing(L"/tmp/xref.dwg"), 0);
    docTemplate.made = doc;
    EXPECT_EQ(context.openXrefDrawing(L"/tmp/xref.dwg"), 1);
    EXPECT_EQ(docTemplate.opened, (std::vector<std::wstring>{L"/tmp/xref.dwg", L"/tmp/xref.dwg"}));
    EXPECT_EQ(context.openXrefDrawing(nullptr), 0);
    // A null name is refused before the template is reached, so the list still holds the two
    // earlier attempts.
    EXPECT_EQ(docTemplate.opened.size(), 2u);
}

TEST_F(TavoImpBuildInCommandContextTest, AQuickSaveOfAnUnnamedDrawingSavesAsSaveDoes)
{
    struct Case
    {
        const char *name;
        bool quick;
        bool named;
        // True only when quick and named both hold; an unnamed drawing falls back to the ordinary
        // save helper.
        bool quickSave;
    };

    const Case cases[] = {
            {"quick, named", true, true, true},
            {"quick, unnamed", true, false, false},
            {"not quick, named", false, true, false},
            {"not quick, unnamed", false, false, false},
    };
    BicmdFlagDoc active;
    // The factory is static and has no context to ask, so the drawing whose named flag it reads is
    // supplied as the shell's active document.
    shell.activeDocument = &active;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        active.SetIsNamedDrawing(c.named);
        // The factory returns a new object that the caller must delete.
        std::unique_ptr<TavoSaveFileBaseHelper> helper(
                TavoImpBuildInCommandContext::newSaveFileHelper(c.quick));
        ASSERT_NE(helper, nullptr);
        EXPECT_EQ(dynamic_cast<TavoQSaveFileHelper *>(helper.get()) != nullptr, c.quickSave);
        // Together with the check above this pins the helper to exactly one of the two types in
        // each case.
        EXPECT_EQ(dynamic_cast<TavoSaveFileHelper *>(helper.get()) != nullptr, !c.quickSave);
    }
    // Nothing is written yet: the helpers report no save.
    TavoImpBuildInCommandContext context;
    EXPECT_FALSE(context.saveDrawing(true));
    EXPECT_FALSE(context.saveAsDrawing());
    shell.activeDocument = nullptr;
}

TEST_F(TavoImpBuildInCommandContextTest, ViewsAndTheMainFrameAreAskedForTargetsInsertionsAndTiling)
{
    TavoImpBuildInCommandContext context;
    EXPECT_EQ(context.currentDwgView(), view);
    // 42 is the view's own answer, 40 + 2, so the result is passed back and not merely reported as
    // success.
    EXPECT_EQ(context.setActiveCmdTarget(2), 42);
    EXPECT_EQ(context.getActiveCmdTarget(), nullptr) << "no target active";
    ITavoCmdTarget target;
    view->target = &target;
    EXPECT_EQ(context.getActiveCmdTarget(), &target);
    context.insertObject(L"OLE");
    // An empty and a null kind both lead to the insertion without a kind, so neither reaches the
    // overload that needs a name.
    context.insertObject(L"");
    context.insertObject(nullptr);
    EXPECT_EQ(view->calls, (std::vector<std::wstring>{L"target 2", L"insert OLE", L"insert chosen",
                                                      L"insert chosen"}));
    context.setMDITileMode(1);
    EXPECT_EQ(shell.tileModes, std::vector<int>{1});

    // Without an MDI-active document there is no view to ask.
    shell.mdiDocument = nullptr;
    EXPECT_EQ(context.currentDwgView(), nullptr);
    EXPECT_EQ(context.setActiveCmdTarget(2), 0);
    // The context asks two different documents. Setting a target and inserting go through the
    // MDI-active one, while the active target is looked up in the active document's view, so it is
    // still found here.
    EXPECT_EQ(context.getActiveCmdTarget(), &target) << "the active document's view";
    context.insertObject(L"OLE");
    // The count stays at the four calls made earlier: the insertion was dropped, not sent to
    // another view.
    EXPECT_EQ(view->calls.size(), 4u);
    EXPECT_FALSE(context.readInputInAppRTContext());
    // The setter reports whether a document was there to take the flag; it does not return the
    // flag's value.
    EXPECT_FALSE(context.setReadInputInAppRTContext(true));
    doc->view.reset();
    // The line above destroyed the view this pointer refers to.
    view = nullptr;
    EXPECT_EQ(context.getActiveCmdTarget(), nullptr) << "no drawing view";
}

TEST_F(TavoImpBuildInCommandContextTest, TheInputFlagIsTheMDIActiveDocuments)
{
    BicmdFlagDoc mdi;
    // This document is MDI-active only; the fixture's document remains the active one. The flag
    // found in mdi therefore shows which of the two the context asks.
    shell.mdiDocument = &mdi;
    TavoImpBuildInCommandContext context;
    EXPECT_FALSE(context.readInputInAppRTContext());
    EXPECT_TRUE(context.setReadInputInAppRTContext(true));
    EXPECT_TRUE(mdi.inApp);
    EXPECT_TRUE(context.readInputInAppRTContext());
    // mdi is destroyed at the end of the test, before the shell in the fixture, so the shell must
    // let go of it.
    shell.mdiDocument = nullptr;
}

TEST_F(TavoImpBuildInCommandContextTest, DocumentPartsComeFromTheContextsDocument)
{
    TavoImpBuildInCommandContext context;
    TavoDocContext *docContext = doc->GetTavoDocContext();
    EXPECT_EQ(context.getDocSelectionSet(), GetActiveSelectionSetNoConst(docContext));
    EXPECT_EQ(context.pickfirstProc(), docContext->pickfirstProc());
    EXPECT_EQ(context.getTavoDragger(), docContext->dragger());
    EXPECT_EQ(context.viewportMaximizerManager(), docContext->vpMaximizerManager());
    EXPECT_EQ(context.activeDbHeader(), docContext->tavoDocDataContext()->headerVar());
    EXPECT_EQ(context.tavoApplication(), GetTavoAppInterface());
    EXPECT_EQ(context.fontReplaceMapping(), nullptr); // no replacement map on this platform
    EXPECT_NE(context.getIOrelInterfaces(), nullptr);
    EXPECT_FALSE(context.useDialog());
    EXPECT_FALSE(context.scriptWorking());
    EXPECT_EQ(context.getInputSystemVarName(), nullptr);
    context.setInputSystemVarName(L"OSMODE");
    // Compared by content, so the test does not depend on whether the context returns the same
    // pointer or its own copy.
    EXPECT_STREQ(context.getInputSystemVarName(), L"OSMODE");
    // Releasing a null interrupter must be harmless; there is no result to check.
    context.releaseProcInterrupter(nullptr);
}

namespace {

/// A pickfirst process that records the actions it is asked for into the graphics' calls.
class BicmdRecordingPickfirst : public TavoPickfirstProc
{
public:
    explicit BicmdRecordingPickfirst(std::vector<std::wstring> &calls) : m_calls(calls) {}

    bool doAction(int action) override
    {
        m_calls.push_back(L"pickfirst " + std::to_wstring(action));
        return true;
    }

private:
    // A reference, so the vector must outlive this object. The test passes the one in the
    // fixture's graphics.
    std::vector<std::wstring> &m_calls;
};

/// The context with a pickfirst process of the test's choosing.
class BicmdPickfirstContext : public TavoImpBuildInCommandContext
{
public:
    // The command reaches the pickfirst process through this virtual method, which is why
    // overriding it is enough to put a recorder, or none, in its place.
    TavoPickfirstProc *pickfirstProc() override { return pickfirst; }

    TavoPickfirstProc *pickfirst = nullptr;
};

} // namespace

TEST_F(TavoImpBuildInCommandContextTest,
       RegenRegeneratesTheCurrentViewportThenRedrawsThePickfirstSet)
{
    BicmdRecordingPickfirst pickfirst(graphics.calls);
    BicmdPickfirstContext context;
    context.pickfirst = &pickfirst;
    PvRegenCommand regen;
    EXPECT_EQ(regen.execute(&context), 0);
    // The set is highlighted again and its grips drawn after the regeneration, which drew it
    // plain.
    const std::vector<std::wstring> expected = {
            L"invalidate 4 one regen", L"repairCurrentViewport", L"drawCursor",
            L"pickfirst " + std::to_wstring(TavoPickfirstProc::kHighlightAndDrawGrip)};
    // Comparing the full list checks the order too: a highlight made before the regeneration would
    // be drawn over.
    EXPECT_EQ(graphics.calls, expected);

    // Without a pickfirst process only the regeneration.
    graphics.calls.clear();
    context.pickfirst = nullptr;
    EXPECT_EQ(regen.execute(&context), 0);
    // Three entries are the regeneration's own, so the missing process costs only the fourth and
    // the command still returns 0.
    EXPECT_EQ(graphics.calls.size(), 3u);
}
