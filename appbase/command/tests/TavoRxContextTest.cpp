/*
 * These tests drive command and Lisp contexts through their bookkeeping (command stack, busy
 * flags, last command's service, help context) and through real fiber switches. Test bodies run on
 * the application fiber. A document fiber runs g_docSteps and a command fiber runs g_cmdSteps,
 * both set by the test before the first switch in. Control goes into a command fiber with
 * switchToCmdRTCtx and returns with switchBackToParentRTCtx, or by a direct switch to the
 * application fiber where a test needs the command left suspended. The fixture makes sure the
 * application fiber exists and swaps in the command loop body for each fiber test.
 */
#include "TavoRxContext.h"

#include "KtDbImpDatabase.h"
#include "KtDbLock.h"
#include "KtDbSystemInternals.h"
#include "KtEdCommand.h"
#include "KtRxDynLoadModuleProxy.h"
#include "PvFakeCommand.h"
#include "PvSysvarTestSupport.h"
#include "PvTestFibers.h"
#include "TavoAppHelpContext.h"
#include "TavoCmdLifecycleService.h"
#include "TavoFiberDataExchangeContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A lifecycle service that counts its ends and its destruction.
class PvCountingService : public TavoCmdLifecycleService
{
public:
    PvCountingService(int *ended, int *destroyed) : m_ended(ended), m_destroyed(destroyed) {}

    ~PvCountingService() override { ++*m_destroyed; }

    void endCommand() override { ++*m_ended; }

private:
    int *m_ended;
    int *m_destroyed;
};

TEST(TavoRxCmdContext, StackBusyFlagsAndAppName)
{
    KtRxDynLoadModuleProxy module;
    module.setAppName(L"PvPlugin");
    PvFakeCommand first(&module);
    PvFakeCommand second(nullptr);

    TavoRxCmdContext context(&first, nullptr);
    EXPECT_EQ(context.cmdCount(), 1);
    EXPECT_STREQ(context.appName(), L"PvPlugin");
    EXPECT_FALSE(context.isBusy());
    // Marks the top command and its module together, so the module's own flag is checked as well.
    context.setBusy(true);
    EXPECT_TRUE(context.isBusy());
    EXPECT_TRUE(module.isBusy());

    context.pushNewCmd(nullptr); // ignored
    context.pushNewCmd(&second);
    EXPECT_EQ(context.cmdCount(), 2);
    EXPECT_FALSE(context.isBusy());        // the new top is not busy
    EXPECT_EQ(context.appName(), nullptr); // a command without module
    context.setBusy(true);                 // no module to mark
    EXPECT_EQ(context.popCmd(), &second);
    // The busy state belongs to the stack entry: first was marked before second was pushed, and
    // the mark shows again once second is popped.
    EXPECT_TRUE(context.isBusy());
    EXPECT_EQ(context.popCmd(), &first);

    // An empty stack answers no name (and nothing busy) instead of reading past its end.
    EXPECT_EQ(context.popCmd(), nullptr);
    EXPECT_EQ(context.appName(), nullptr);
    EXPECT_FALSE(context.isBusy());
    // With no command on the stack there is nothing to carry the mark, so the call has no effect.
    context.setBusy(true);
    EXPECT_FALSE(context.isBusy());

    TavoRxCmdContext empty(nullptr, nullptr);
    EXPECT_EQ(empty.cmdCount(), 0);
    EXPECT_EQ(empty.appName(), nullptr);
    EXPECT_EQ(empty.lastKtEdCmdIndex(), -1);
    EXPECT_FALSE(empty.isKtEdCmd());
    // This flag is kept by the context itself, so it can be set with an empty stack.
    empty.setKtEdCmd(true);
    EXPECT_TRUE(empty.isKtEdCmd());
}

TEST(TavoRxCmdContext, LastCommandsServiceIsEndedOnceAndItsHelpContextPopped)
{
    KtRxDynLoadModuleProxy module;
    PvFakeCommand command(&module);
    int ended = 0;
    int destroyed = 0;
    // Depth is compared with this starting value, so entries pushed elsewhere do not matter.
    const int depth = tavoHelpContextDepth();
    {
        TavoRxCmdContext context(&command, nullptr);
        // The context takes over the service: ending the command both ends and deletes it. Storing
        // it also records an index, 1 with a single command on the stack, and marks the module
        // busy.
        context.setLastKtEdCmdLifeService(new PvCountingService(&ended, &destroyed));
        EXPECT_EQ(context.lastKtEdCmdIndex(), 1);
        EXPECT_TRUE(module.isBusy());
        PushHelpContext(L"plugin.chm", nullptr, 7);
        // Only records that a push took place; the push itself is the separate call before it.
        // Both are needed for the later pop to bring the depth back to its start.
        context.setHelpContextPushed(true);

        context.endLastKtEdCmd();
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(context.lastKtEdCmdIndex(), -1);
        EXPECT_EQ(context.lastKtEdCmdLifeService(), nullptr);
        EXPECT_FALSE(module.isBusy());
        EXPECT_FALSE(context.isHelpContextPushed());
        EXPECT_EQ(tavoHelpContextDepth(), depth);

        context.endLastKtEdCmd(); // nothing stored: nothing more ends
        EXPECT_EQ(ended, 1);

        // A context destroyed with a pushed help context pops it too.
        PushHelpContext(L"plugin.chm", nullptr, 8);
        context.setHelpContextPushed(true);
    }
    EXPECT_EQ(tavoHelpContextDepth(), depth);
}

TEST(KrxFDEGuard, MarksAndUnmarksAPlugInCommandAsActive)
{
    TavoFiberDataExchangeContext exchange;
    exchange.setFlag(TavoFiberDataExchangeContext::kLispEvalActive);
    KrxFDEGuard::mark(&exchange);
    // Marking adds 0x04 to the 0x08 already set, giving 0x0c. Unmarking takes away only 0x04, so a
    // running Lisp evaluation keeps its flag.
    EXPECT_EQ(exchange.flags(), 0x0c);
    KrxFDEGuard::unmark(&exchange);
    EXPECT_EQ(exchange.flags(), 0x08);
    KrxFDEGuard::mark(nullptr);
}

// The steps a document fiber runs in a test, and the command fiber's.
std::function<void(TavoWin32RuntimeContext *)> g_docSteps;
std::function<void(TavoRxContext *)> g_cmdSteps;

void docStepsLoop(TavoWin32RuntimeContext *context)
{
    // The steps are called once per document fiber, so steps that must last through further
    // switches end in a loop of their own.
    g_docSteps(context);
}

void cmdStepsEntry(void *data)
{
    auto *context = static_cast<TavoRxContext *>(data);
    // Each later switch into the fiber continues after switchBackToParentRTCtx and runs the steps
    // again, so the entry function does not return.
    for (;;) {
        g_cmdSteps(context);
        context->switchBackToParentRTCtx();
    }
}

class TavoRxContextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pvTestEnsureAppFiber());
        former = tavoSetCommandLoopBody(docStepsLoop);
    }

    void TearDown() override
    {
        tavoSetCommandLoopBody(former);
        // The steps capture a test's locals by reference, and those are gone by now.
        g_docSteps = nullptr;
        g_cmdSteps = nullptr;
    }

    TavoCommandLoopBody former = nullptr;
};

// The mode a context holds in lock, seen from that context.
int modeOf(KtDbLock &lock, void *context)
{
    // The lock answers for the current context only, so the context asked about is made current
    // for the query and the former one is put back.
    void *saved = KtDbLockImp::curContext();
    KtDbLockImp::setCurContext(context);
    const int mode = lock.curContextDocLockMode(false);
    KtDbLockImp::setCurContext(saved);
    return mode;
}

TEST_F(TavoRxContextTest, LockContextMovesOnTheNestedSwitchesOnly)
{
    PvSysvarTestDrawing drawing;
    KtDbLock lock;
    KtDbSystemInternals::getImpDatabase(drawing.database())->setLock(&lock);
    void *saved = KtDbLockImp::curContext();
    void *app = TavoRuntimeContext::s_appRTContext;

    std::vector<std::string> seen;
    // Declared before the document context, so it outlives the document fiber whose steps use it
    // by reference.
    TavoRxCmdContext nested(nullptr, nullptr);
    g_cmdSteps = [&](TavoRxContext *context) {
        void *cmd = context->rxRTContext();
        void *doc = context->parentRTContext();
        EXPECT_TRUE(context->isRunning());
        seen.push_back("cmd holds " + std::to_string(modeOf(lock, cmd)) + ", doc holds "
                       + std::to_string(modeOf(lock, doc)));
    };
    g_docSteps = [&](TavoWin32RuntimeContext *context) {
        void *doc = context->documentRTContext();
        // Coming in from the application fiber handed nothing over.
        seen.push_back("doc in: app holds " + std::to_string(modeOf(lock, app)));
        // Switching in from the application fiber left the current lock context alone, so it is
        // set by hand for the document to take its own read lock, and set back before leaving.
        KtDbLockImp::setCurContext(doc);
        EXPECT_EQ(lock.beginLocked(KtAp::kDocLockRead, L"PLUGIN", false), Tavo::eOk);
        KtDbLockImp::setCurContext(app);
        context->switchToAppContext();

        ASSERT_TRUE(nested.createCmdRTCtx(cmdStepsEntry));
        // The nested switch moves the lock: while the command runs it holds 32 and the document 2,
        // and the way back reverses that.
        nested.switchToCmdRTCtx();
        void *cmd = nested.rxRTContext();
        seen.push_back("back: doc holds " + std::to_string(modeOf(lock, doc)) + ", cmd holds "
                       + std::to_string(modeOf(lock, cmd)));
        // Returning to the parent clears it, so the next switch in records its caller afresh.
        EXPECT_EQ(nested.parentRTContext(), nullptr);
        for (;;)
            context->switchToAppContext();
    };

    KtDbLockImp::setCurContext(app);
    EXPECT_EQ(lock.beginLocked(KtAp::kDocLockRead, L"VIEW", false), Tavo::eOk);
    {
        TavoWin32RuntimeContext context(nullptr);
        context.createDocRuntimeContext();
        context.switchBackFromAppContext();
        // Leaving the document fiber handed nothing over either.
        void *doc = context.documentRTContext();
        EXPECT_EQ(modeOf(lock, doc), KtAp::kDocLockRead);
        EXPECT_EQ(modeOf(lock, app), KtAp::kDocLockRead);
        // The first switch in ran the steps up to their first switchToAppContext; this one resumes
        // there and makes the nested round trip.
        context.switchBackFromAppContext();
        EXPECT_TRUE(IsInApplicationContext());
        EXPECT_EQ(modeOf(lock, app), KtAp::kDocLockRead);
        EXPECT_EQ(seen,
                  (std::vector<std::string>{"doc in: app holds 32", "cmd holds 32, doc holds 2",
                                            "back: doc holds 32, cmd holds 2"}));
    }
    KtDbLockImp::setCurContext(saved);
    // The lock is a local destroyed before the drawing, so the database must let go of it first.
    KtDbSystemInternals::getImpDatabase(drawing.database())->setLock(nullptr);
}

TEST_F(TavoRxContextTest, SwitchingWithoutCommandFiberContinuesAtOnceAndKeepsTheFirstParent)
{
    TavoRxCmdContext nested(nullptr, nullptr);
    EXPECT_FALSE(nested.isRunning());
    EXPECT_EQ(nested.rxRTContext(), nullptr);
    void *app = TavoRuntimeContext::s_appRTContext;
    nested.switchToCmdRTCtx(); // to no fiber: back at once
    // No fiber ran to switch back, so the recorded parent was not cleared.
    EXPECT_EQ(nested.parentRTContext(), app);

    void *docParent = nullptr;
    g_docSteps = [&](TavoWin32RuntimeContext *context) {
        // Called from the document fiber, yet the parent stays the application fiber, since one
        // already recorded is not overwritten.
        nested.switchToCmdRTCtx();
        docParent = nested.parentRTContext();
        for (;;)
            context->switchToAppContext();
    };
    TavoWin32RuntimeContext context(nullptr);
    context.createDocRuntimeContext();
    context.switchBackFromAppContext();
    EXPECT_EQ(docParent, app);
}

TEST_F(TavoRxContextTest, PlugInContextDestroyedWithItsSuspendedFiber)
{
    int released = 0;

    struct Held
    {
        int *count;

        ~Held() { ++*count; }
    };

    g_cmdSteps = [&](TavoRxContext *) {
        // The command waits for input on its fiber while holding memory.
        std::unique_ptr<Held> held(new Held{&released});
        // Leaves directly instead of through switchBackToParentRTCtx, so held stays alive on the
        // suspended stack until the context is destroyed.
        PvFiberLibrary::KtSwitchToFiber(TavoRuntimeContext::s_appRTContext);
    };
    auto context = std::make_unique<TavoRxCmdContext>(nullptr, nullptr);
    ASSERT_TRUE(context->createCmdRTCtx(cmdStepsEntry));
    context->switchToCmdRTCtx();
    EXPECT_TRUE(IsInApplicationContext());
    EXPECT_EQ(released, 0);
    context.reset();
    EXPECT_EQ(released, 1);
}

TEST_F(TavoRxContextTest, SuspendedFibersAreUnwoundWhileTheirContextIsWhole)
{
    // What the command's frames see of their context while they are unwound.
    struct Seen
    {
        int unwound = 0;
        int servicesGone = 0;
    };

    struct Guard
    {
        TavoRxCmdContext *context;
        Seen *seen;
        int *destroyed;

        ~Guard()
        {
            (void)context->isBusy();
            (void)context->topCmd();
            // Adds 0 while the service still exists and 1 once it is deleted, so a total of 0
            // proves that the frames went first.
            seen->servicesGone += *destroyed;
            ++seen->unwound;
        }
    };

    Seen seen;
    int ended = 0;
    int destroyed = 0;
    TavoRxCmdContext *current = nullptr;
    g_cmdSteps = [&](TavoRxContext *) {
        Guard guard{current, &seen, &destroyed};
        PvFiberLibrary::KtSwitchToFiber(TavoRuntimeContext::s_appRTContext);
    };
    KtRxDynLoadModuleProxy module;
    PvFakeCommand command(&module);
    auto context = std::make_unique<TavoRxCmdContext>(&command, nullptr);
    // The steps read current when the fiber first runs, so it must be set before the first switch.
    current = context.get();

    // A fiber made over one that waits replaces it: the earlier one is unwound, not lost.
    ASSERT_TRUE(context->createCmdRTCtx(cmdStepsEntry));
    context->switchToCmdRTCtx();
    ASSERT_TRUE(context->createCmdRTCtx(cmdStepsEntry));
    EXPECT_EQ(seen.unwound, 1);
    // The new fiber has to start before it has a Guard on its stack; destroying the context then
    // raises unwound from 1 to 2.
    context->switchToCmdRTCtx();

    // Destroyed while its command waits: the frames go before the stack and the service.
    context->setLastKtEdCmdLifeService(new PvCountingService(&ended, &destroyed));
    context.reset();
    EXPECT_EQ(seen.unwound, 2);
    EXPECT_EQ(seen.servicesGone, 0);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(TavoRxContextTest, LispFiberRunsOnePassPerSwitch)
{
    EXPECT_THROW(TavoLispContextEntryPoint(nullptr), const wchar_t *);
    // EXPECT_THROW checks only the type, so a second call catches the text.
    try {
        TavoLispContextEntryPoint(nullptr);
    } catch (const wchar_t *text) {
        EXPECT_STREQ(text, L"TavoLispContextEntryPoint Is Null");
    }

    TavoRxLispContext lisp(nullptr);
    EXPECT_FALSE(lisp.isBusy());
    lisp.setKtEdCmd(true);
    EXPECT_EQ(lisp.flags(), TavoRxLispContext::kKtEdCmd);
    lisp.setKtEdCmd(false);

    // Without its fiber an evaluation switches to nothing and comes straight back.
    lisp.switchToCmdRTCtx();
    EXPECT_TRUE(IsInApplicationContext());

    TavoRxLispContext second(nullptr);
    second.createLispRuntimeContext();
    void *fiber = second.rxRTContext();
    ASSERT_NE(fiber, nullptr);
    // Unlike createCmdRTCtx, which replaces a fiber, a repeated call here keeps the existing one.
    second.createLispRuntimeContext();
    EXPECT_EQ(second.rxRTContext(), fiber);
    // Two passes show that the fiber survives the first and can be entered again, with the busy
    // flag and parent cleared each time.
    for (int pass = 0; pass < 2; ++pass) {
        second.switchToCmdRTCtx();
        EXPECT_TRUE(IsInApplicationContext());
        EXPECT_FALSE(second.isBusy());
        EXPECT_EQ(second.parentRTContext(), nullptr);
    }
}

TEST(TavoRxContext, ExternalLispModuleIsSwappedIn)
{
    TavoRxLispContext lisp(nullptr);
    KtRxDynLoadModuleProxy module;
    // The setter returns the module it displaces: null at first, then &module. The last call also
    // leaves lisp without a pointer to the local module, which is destroyed before it.
    EXPECT_EQ(lisp.setRTExternalLispCmdModule(&module), nullptr);
    EXPECT_EQ(lisp.rtExternalLispCmdModule(), &module);
    EXPECT_EQ(lisp.setRTExternalLispCmdModule(nullptr), &module);
}

} // namespace
