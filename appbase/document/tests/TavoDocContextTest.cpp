#include "TavoDocContext.h"

#include "KtDbDatabase.h"
#include "KtDbGlobals.h"
#include "KtDbHostApplicationServices.h"
#include "KtEditorImp.h"
#include "PvDataTestFakes.h"
#include "PvEditorRecorder.h"
#include "PvFakeCommand.h"
#include "PvTestDocShell.h"
#include "TavoActiveDocument.h"
#include "TavoAppMsgUtil.h"
#include "TavoCmdLifecycleService.h"
#include "TavoDocDLinkerReactor.h"
#include "TavoDocData.h"
#include "TavoDocDataContext.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoGraphics.h"
#include "TavoRxContext.h"
#include "TavoScriptInput.h"
#include "TavoTickCount.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Starts (or stops) the script of context's script input.
void runScript(TavoDocContext *context, bool running)
{
    context->scriptInput()->scriptDesc()->setFlags(running ? 0 : TavoScriptDesc::kStopped);
}

DWORD fixedTicks()
{
    return 4242;
}

class TavoDocContextTest : public ::testing::Test
{
protected:
    TavoDocContextTest()
    {
        m_formerHost = s_pServices;
        (void)ktdbSetHostApplicationServices(&host);
    }

    ~TavoDocContextTest() override
    {
        host.setWorkingDatabase(nullptr);
        (void)ktdbSetHostApplicationServices(m_formerHost);
    }

    PvDataContextTestHost host;
    PvTestAppShell shell;
    KtDbHostApplicationServices *m_formerHost = nullptr;
};

} // namespace

TEST_F(TavoDocContextTest, MiscInputWakesTheReaderWithOneRecordPerCall)
{
    PvTestDwgDoc *doc = shell.addDocument();
    TavoDocContext *context = doc->GetTavoDocContext();
    EXPECT_FALSE(context->hasUnhandledMiscInput());
    EXPECT_FALSE(context->hasUnhandledInput());
    EXPECT_TRUE(doc->input()->records.empty());

    runScript(context, true);
    for (int call = 1; call <= 2; ++call) {
        EXPECT_TRUE(context->hasUnhandledInput());
        ASSERT_EQ(doc->input()->records.size(), std::size_t(1));
        const TavoCoreUIO::InputEvent &wakeUp = doc->input()->records.back();
        EXPECT_EQ(wakeUp.kind, 0x8000);
        EXPECT_EQ(wakeUp.x, 1);
        EXPECT_EQ(wakeUp.y, 0);
        EXPECT_EQ(wakeUp.modifiers, 0);
        EXPECT_EQ(wakeUp.value, 0u);
        // The reader takes the record before the next question.
        doc->input()->records.clear();
        doc->input()->queue.count = 0;
    }

    // Pending input answers at once, without a wake-up record.
    TavoCoreUIO::InputEvent key;
    key.value = 'L';
    ASSERT_TRUE(doc->input()->postInputRecord(&key));
    EXPECT_TRUE(context->hasUnhandledInput());
    EXPECT_EQ(doc->input()->records.size(), std::size_t(1));
}

TEST_F(TavoDocContextTest, AScriptOrAnExchangeConsumingTokensIsMiscInput)
{
    TavoDocContext *context = shell.addDocument()->GetTavoDocContext();
    TavoFiberDataExchangeContext *exchange = ktedGetFDEContextByDocContext(context);
    ASSERT_NE(exchange, nullptr);
    EXPECT_EQ(GetActiveFiberDataExchangeInput(), context->tavoFDEInput());
    EXPECT_EQ(GetActiveFiberDataExchangeInputContext(), exchange);

    const struct
    {
        bool script;
        ITavoFiberDataExchangeContext::eState exchange;
        bool misc;
    } cases[] = {
            {false, ITavoFiberDataExchangeContext::kIdle, false},
            {true, ITavoFiberDataExchangeContext::kIdle, true},
            {false, ITavoFiberDataExchangeContext::kRunning, true},
            {false, ITavoFiberDataExchangeContext::kSuspended, false},
    };

    for (const auto &c : cases) {
        runScript(context, c.script);
        exchange->setFDEState(c.exchange);
        EXPECT_EQ(context->hasUnhandledMiscInput(), c.misc) << c.script << ' ' << c.exchange;
    }
    exchange->setFDEState(ITavoFiberDataExchangeContext::kIdle);
}

TEST_F(TavoDocContextTest, PoppingTheLastPluginCommandDeletesItsContext)
{
    TavoDocContext *context = shell.addDocument()->GetTavoDocContext();
    PvFakeCommand first(nullptr);
    PvFakeCommand second(nullptr);
    KtEdCommand *popped = &first;
    EXPECT_EQ(context->popRxCmd(&popped, true), nullptr);
    EXPECT_EQ(popped, &first);
    EXPECT_EQ(context->pushNewRxCmd(nullptr), nullptr);
    EXPECT_EQ(context->rxCmdContext(), nullptr);

    TavoRxCmdContext *made = context->pushNewRxCmd(&first);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(context->pushNewRxCmd(&second), made);
    EXPECT_EQ(made->cmdCount(), 2);
    EXPECT_EQ(GetActiveRxCmdContext(), made);

    EXPECT_EQ(context->popRxCmd(&popped, true), made);
    EXPECT_EQ(popped, &second);
    EXPECT_EQ(context->popRxCmd(&popped, true), nullptr);
    EXPECT_EQ(popped, &first);
    EXPECT_EQ(context->rxCmdContext(), nullptr);
    EXPECT_EQ(context->popRxCmd(&popped, false), nullptr);
}

namespace {

// Counts how often the plug-in command it serves is ended.
class PvDocCtxEndCounter : public TavoCmdLifecycleService
{
public:
    explicit PvDocCtxEndCounter(int *ended) : m_ended(ended) {}

    void endCommand() override { ++*m_ended; }

private:
    int *m_ended;
};

} // namespace

TEST_F(TavoDocContextTest, PoppingEndsTheLastPluginCommandOnlyAtItsOwnDepthAndWhenAsked)
{
    TavoDocContext *context = shell.addDocument()->GetTavoDocContext();
    PvFakeCommand outer(nullptr);
    PvFakeCommand inner(nullptr);
    int ended = 0;
    TavoRxCmdContext *rx = context->pushNewRxCmd(&outer);
    ASSERT_NE(rx, nullptr);
    rx->setLastKtEdCmdLifeService(new PvDocCtxEndCounter(&ended));
    ASSERT_EQ(rx->lastKtEdCmdIndex(), 1);
    (void)context->pushNewRxCmd(&inner);

    KtEdCommand *popped = nullptr;
    // The inner command is not the one whose service is kept.
    EXPECT_EQ(context->popRxCmd(&popped, true), rx);
    EXPECT_EQ(popped, &inner);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(context->popRxCmd(&popped, true), nullptr);
    EXPECT_EQ(popped, &outer);
    EXPECT_EQ(ended, 1);

    // Without the flag the kept service is not ended by the pop.
    ended = 0;
    rx = context->pushNewRxCmd(&outer);
    rx->setLastKtEdCmdLifeService(new PvDocCtxEndCounter(&ended));
    EXPECT_EQ(context->popRxCmd(&popped, false), nullptr);
    EXPECT_EQ(context->rxCmdContext(), nullptr);
    EXPECT_EQ(ended, 0);
}

TEST_F(TavoDocContextTest, SwitchingBindsTheCommandLineAndTheWorkingDatabase)
{
    KtDbDatabase firstDb(false, true);
    KtDbDatabase secondDb(false, true);
    PvTestDwgDoc *first = shell.addDocument();
    first->SetDatabase(&firstDb);
    PvTestDwgDoc *second = shell.addDocument();
    second->SetDatabase(&secondDb);
    TavoContextManager *contexts = GetTavoCtxMgr();

    ASSERT_TRUE(contexts->switchDocContextTo(first->document()));
    TavoDocDataContext *data = first->GetTavoDocContext()->tavoDocDataContext();
    EXPECT_EQ(shell.palette.bound, data->cmdLineDataSrc());
    EXPECT_EQ(GetTavoCmdLineDataSrc(), data->cmdLineDataSrc());
    EXPECT_EQ(data->currentDatabase(), &firstDb);
    EXPECT_EQ(tavoGetCurrentDatabase(), &firstDb);
    EXPECT_EQ(s_pServices->workingDatabase(), &firstDb);

    // Frozen: nothing moves, not even the command line.
    const int binds = shell.palette.binds;
    (void)contexts->lockDocContext();
    EXPECT_FALSE(contexts->switchDocContextTo(second->document()));
    EXPECT_FALSE(contexts->switchDocContextTo(nullptr));
    EXPECT_EQ(shell.palette.binds, binds);
    EXPECT_EQ(GetTavoAppCtxActiveKtApDocument(), first->document());
    (void)contexts->unlockDocContext();

    // The active document again: only the working database is refreshed.
    s_pServices->setWorkingDatabase(&secondDb);
    EXPECT_TRUE(contexts->switchDocContextTo(first->document()));
    EXPECT_EQ(s_pServices->workingDatabase(), &firstDb);
    EXPECT_EQ(shell.palette.binds, binds);

    // No document: neither a database nor globals are the working ones.
    KtDbGlobals globals;
    s_pServices->setWorkingGlobals(&globals);
    EXPECT_TRUE(contexts->switchDocContextTo(nullptr));
    EXPECT_EQ(GetTavoAppCtxActiveDocContext(), nullptr);
    EXPECT_EQ(shell.palette.bound, nullptr);
    EXPECT_EQ(s_pServices->workingDatabase(), nullptr);
    EXPECT_EQ(s_pServices->workingGlobals(), nullptr);
    EXPECT_EQ(GetTavoCmdLineDataSrc(), nullptr);
    EXPECT_EQ(tavoGetCurrentDatabase(), nullptr);
}

TEST_F(TavoDocContextTest, ANonActivatingSwitcherRestoresTheFormerDocument)
{
    PvTestDwgDoc *first = shell.addDocument();
    PvTestDwgDoc *second = shell.addDocument();
    const int binds = shell.palette.binds;
    KtDbGlobals globals;
    s_pServices->setWorkingGlobals(&globals);
    {
        TavoDocCtxNoActiveSwitcher none(nullptr);
        EXPECT_EQ(GetTavoAppCtxActiveDocContext(), nullptr);
        EXPECT_EQ(s_pServices->workingGlobals(), nullptr);
        {
            TavoDocCtxNoActiveSwitcher toFirst(first->view.get());
            EXPECT_EQ(GetTavoAppCtxActiveKtApDocument(), first->document());
        }
        EXPECT_EQ(GetTavoAppCtxActiveDocContext(), nullptr);
    }
    EXPECT_EQ(GetTavoAppCtxActiveKtApDocument(), second->document());
    EXPECT_EQ(shell.palette.binds, binds);
}

TEST_F(TavoDocContextTest, AnAutoSwitcherSwitchesBackToTheShellsActiveView)
{
    PvTestDwgDoc *first = shell.addDocument();
    PvTestDwgDoc *second = shell.addDocument();
    {
        TavoDocContextAutoSwitcher switcher(first->view.get());
        EXPECT_EQ(GetTavoAppCtxActiveKtApDocument(), first->document());
        EXPECT_FALSE(switcher.switchTavoContext(nullptr));
    }
    EXPECT_EQ(GetTavoAppCtxActiveKtApDocument(), second->document());
}

TEST_F(TavoDocContextTest, ServicesAnswerFromTheActiveContext)
{
    EXPECT_EQ(GetTavoAppCtxActiveDocData(), nullptr);
    EXPECT_EQ(ktedGetActiveUserInteraction(), nullptr);
    EXPECT_EQ(GetActiveAI(), nullptr);
    EXPECT_EQ(tavoSetInCmd(5, true), 0);

    PvTestDwgDoc *doc = shell.addDocument();
    TavoDocContext *context = doc->GetTavoDocContext();
    EXPECT_EQ(GetTavoAppCtxActiveDocData(), ktedDocDataByDocContext(context));
    EXPECT_NE(GetTavoAppCtxActiveDocData(), nullptr);
    EXPECT_EQ(ktedGetActiveUserInteraction(), context->userInteraction());
    EXPECT_EQ(tavoFDEUserInteraction(nullptr), context->userInteraction());
    EXPECT_EQ(GetActiveAI(), context->acquireInput());
    EXPECT_EQ(tavoGetCurrentRuntimeContext(), context->tavoRuntimeContext());
    EXPECT_EQ(GetTavoAppCtxActiveRTContext(), context->tavoRuntimeContext());
    EXPECT_EQ(GetActiveSelectionSetNoConst(), context->tavoDocDataContext()->selectionSet());
    EXPECT_EQ(tavoSetInCmd(5, true), 0);
    EXPECT_EQ(tavoSetInCmd(0, true), 5);
    EXPECT_EQ(context->document(), doc->document());
    EXPECT_EQ(context->cmdDepth(), 0);

    (void)tavoSetTickCountProc(&fixedTicks);
    EXPECT_TRUE(context->fillEventQueue());
    (void)tavoSetTickCountProc(nullptr);
    EXPECT_EQ(shell.pumps, 1);
    EXPECT_EQ(GetTavoAppCtxActiveDocData()->lastMsgPumpTime(), 4242u);
    shell.withMainFrame = false;
    EXPECT_TRUE(context->fillEventQueue());
    EXPECT_EQ(shell.pumps, 1);
}

// Command flags are cleared only once the active exchange no longer runs a plug-in command.
TEST_F(TavoDocContextTest, CommandFlagsWaitForThePluginCommandOfTheActiveExchange)
{
    PvTestDwgDoc *doc = shell.addDocument();
    (void)doc;
    TavoFiberDataExchangeContext *exchange = GetActiveFiberDataExchangeInputContext();
    ASSERT_NE(exchange, nullptr);
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    ASSERT_NE(data, nullptr);
    data->setCmdInProgFlags(3, false);
    exchange->setFlag(TavoFiberDataExchangeContext::kRxCmdActive);
    data->setCmdInProgFlags(0, false);
    EXPECT_EQ(data->cmdInProgFlags(), 3);
    exchange->clearFlag(TavoFiberDataExchangeContext::kRxCmdActive);
    data->setCmdInProgFlags(0, false);
    EXPECT_EQ(data->cmdInProgFlags(), 0);
}

TEST_F(TavoDocContextTest, TheGlobalVariablesLiveWithTheContextManager)
{
    TavoGlobalVars *globals = tavoGetGlobalVars();
    ASSERT_NE(globals, nullptr);
    EXPECT_EQ(globals, GetTavoCtxMgr()->globalVars());
    EXPECT_EQ(TavoContextManager::InitTavoCtxMgr(), Tavo::eNotApplicable);
    EXPECT_EQ(InitTavoAppCtx(), Tavo::eNotApplicable);
}

TEST_F(TavoDocContextTest, TheDocumentFibersLispModuleIsSwappedInPlace)
{
    TavoDocContext *context = shell.addDocument()->GetTavoDocContext();
    auto *module = reinterpret_cast<KtRxDynLoadModuleProxy *>(&shell);
    EXPECT_EQ(context->rtExternalLispCmdModule(), nullptr);
    EXPECT_EQ(context->setRTExternalLispCmdModule(module), nullptr);
    EXPECT_EQ(context->rtExternalLispCmdModule(), module);
    EXPECT_EQ(context->setRTExternalLispCmdModule(nullptr), module);
    EXPECT_FALSE(context->isInCommandRTContext());
    EXPECT_TRUE(context->isInAppOrDocContext());
}

TEST_F(TavoDocContextTest, ALoadedModuleHearsOfTheCurrentDocumentOrWaitsInItsList)
{
    KtDbDatabase firstDb(false, true);
    KtDbDatabase secondDb(false, true);
    PvTestDwgDoc *first = shell.addDocument();
    first->SetDatabase(&firstDb);
    PvTestDwgDoc *second = shell.addDocument();
    second->SetDatabase(&secondDb);
    PvTestEditorScope scope;
    KtEditorImp *editor = scope.editor();
    const bool couldOperate = editor->canOperateDoc();
    editor->setCanOperateDoc(true);
    const wchar_t kModule[] = L"/modules/plugin.krx";
    auto listOf = [](PvTestDwgDoc *doc) {
        return ktedDocDataByDocContext(doc->GetTavoDocContext())->appMsgUtil()->appList();
    };
    {
        TavoDocDLinkerReactor notCurrent(first);
        TavoDocDLinkerReactor current(second);
        notCurrent.rxAppLoaded(kModule);
        ASSERT_EQ(listOf(first).length(), 1);
        EXPECT_STREQ(listOf(first)[0].kwszPtr(), kModule);

        current.rxAppLoaded(kModule);
        EXPECT_EQ(listOf(second).length(), 0);
        EXPECT_EQ(second->document()->myLockMode(), KtAp::kLockNotLocked);
        current.rxAppLoaded(nullptr);
        notCurrent.rxAppWillBeUnloaded(kModule);

        // While documents cannot be operated on, the current one waits as well.
        editor->setCanOperateDoc(false);
        current.rxAppLoaded(kModule);
        EXPECT_EQ(listOf(second).length(), 1);
    }
    editor->setCanOperateDoc(couldOperate);
}

TEST_F(TavoDocContextTest, OnlyADocumentThatIsNotWritableIsLockedForAModule)
{
    KtDbDatabase db(false, true);
    PvTestDwgDoc *shellDoc = shell.addDocument();
    shellDoc->SetDatabase(&db);
    KtApDocument *doc = shellDoc->document();
    EXPECT_EQ(TavoDocDLinkerReactor::needLockMode(doc), 1);
    bool locked = false;
    ASSERT_TRUE(TavoDocDLinkerReactor::tryToLockDocForWrite(doc, locked));
    EXPECT_TRUE(locked);
    EXPECT_EQ(doc->myLockMode(), KtAp::kLockWrite);
    EXPECT_EQ(TavoDocDLinkerReactor::needLockMode(doc), 2);
    ASSERT_TRUE(TavoDocDLinkerReactor::tryToLockDocForWrite(doc, locked));
    EXPECT_FALSE(locked);
    EXPECT_EQ(shell.manager()->unlockDocument(doc), Tavo::eOk);
    EXPECT_FALSE(TavoDocDLinkerReactor::tryToLockDocForWrite(nullptr, locked));
}

namespace {

// Records what the vertex marker functions ask of the graphics, in order.
class PvDocCtxRecordingGraphics : public TavoGraphics
{
public:
    int addShortTermDrawable(ITavoShortTermDrawable *drawable) override
    {
        calls += "add ";
        last = drawable;
        return 1;
    }

    int removeShortTermDrawable(ITavoShortTermDrawable *drawable) override
    {
        calls += "remove ";
        last = drawable;
        return 1;
    }

    void repairScreenRect(const KtGsDCRect *rect) override
    {
        calls += rect ? "repair-rect " : "repair ";
    }

    void drawCursor() override { calls += "cursor "; }

    std::uint32_t cursorColor() const override { return 0x00FF00; }

    std::string calls;
    ITavoShortTermDrawable *last = nullptr;
};

} // namespace

TEST_F(TavoDocContextTest, AVertexMarkerIsTakenOffOnlyWhileItIsDrawn)
{
    EXPECT_EQ(morvaGetCursorColor(), 0xFFFFFFu);
    PvTestDwgDoc *doc = shell.addDocument();
    EXPECT_EQ(morvaGetCursorColor(), 0xFFFFFFu);
    // Without graphics nothing is drawn, so nothing is taken off later.
    auto *marker = reinterpret_cast<ITavoShortTermDrawable *>(&shell);
    drawOPMVertex(marker);

    PvDocCtxRecordingGraphics graphics;
    doc->view->graphics = &graphics;
    EXPECT_EQ(morvaGetCursorColor(), 0x00FF00u);
    undrawOPMVertex(marker);
    EXPECT_EQ(graphics.calls, "");

    drawOPMVertex(marker);
    EXPECT_EQ(graphics.calls, "add repair cursor ");
    undrawOPMVertex(marker);
    undrawOPMVertex(marker);
    EXPECT_EQ(graphics.calls, "add repair cursor remove repair cursor ");
    EXPECT_EQ(graphics.last, marker);
}

namespace {

// Notes, when an input object is given back, whether its context's fibers are gone already.
class PvFiberWatchingFactory : public PvTestCoreUIOFactory
{
public:
    void releaseUserIO(ITavoCoreUserIO *userIO) override
    {
        fibersGone = watched && !watched->tavoRuntimeContext() && !watched->lispContext()
                     && !watched->rxCmdContext();
        ++released;
        PvTestCoreUIOFactory::releaseUserIO(userIO);
    }

    const TavoDocContext *watched = nullptr;
    bool fibersGone = false;
    int released = 0;
};

} // namespace

TEST_F(TavoDocContextTest, TheInputObjectIsGivenBackOnlyAfterTheFibers)
{
    // A fiber waiting inside the input module unwinds through the module's code.
    PvFiberWatchingFactory watching;
    PvTestCoreUIOModule::factory() = &watching;
    TavoDocContext::UninitialSharedData();
    {
        KtApImpDocument doc(nullptr);
        TavoDocContext context(&doc);
        PvFakeCommand command(nullptr);
        ASSERT_NE(context.pushNewRxCmd(&command), nullptr);
        watching.watched = &context;
    }
    EXPECT_EQ(watching.released, 1);
    EXPECT_TRUE(watching.fibersGone);
    TavoDocContext::UninitialSharedData();
    PvTestCoreUIOModule::factory() = &shell.factory;
}
