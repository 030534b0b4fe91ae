#include "TavoRuntimeContext.h"

#include "PvTestFibers.h"
#include "TavoActiveDocument.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace {

// What a document fiber's loop saw, and the keys waiting for it.
struct PvLoopLog
{
    std::deque<wchar_t> queued;
    std::vector<wchar_t> read;
    int starts = 0;
    bool inDocContext = false;
    bool inAppContext = true;
};

PvLoopLog *g_loopLog = nullptr;

// A command loop that reads every key queued and then waits for more in the application fiber.
void readingLoop(TavoWin32RuntimeContext *context)
{
    ++g_loopLog->starts;
    for (;;) {
        g_loopLog->inDocContext = context->isInDocContext();
        g_loopLog->inAppContext = context->isInAppContext();
        while (!g_loopLog->queued.empty()) {
            g_loopLog->read.push_back(g_loopLog->queued.front());
            g_loopLog->queued.pop_front();
        }
        context->switchToAppContext();
    }
}

// Counts the objects it holds that go away.
struct PvStackGuard
{
    explicit PvStackGuard(int *released) : released(released) {}

    ~PvStackGuard() { ++*released; }

    int *released;
};

int *g_released = nullptr;

// A command that holds memory on its fiber's stack while it waits for input.
void waitingCommand(TavoWin32RuntimeContext *context)
{
    auto held = std::make_unique<PvStackGuard>(g_released);
    std::vector<char> buffer(64 * 1024, 'x');
    for (;;)
        context->switchToAppContext();
}

class TavoRuntimeContextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pvTestEnsureAppFiber());
        g_loopLog = &log;
        former = tavoSetCommandLoopBody(readingLoop);
    }

    void TearDown() override
    {
        tavoSetCommandLoopBody(former);
        g_loopLog = nullptr;
    }

    PvLoopLog log;
    TavoCommandLoopBody former = nullptr;
};

TEST_F(TavoRuntimeContextTest, SecondApplicationContextIsRefusedAndKeepsTheFirst)
{
    void *first = TavoRuntimeContext::s_appRTContext;
    EXPECT_FALSE(TavoWin32RuntimeContext::createApplicationContext());
    EXPECT_EQ(TavoRuntimeContext::s_appRTContext, first);
    EXPECT_TRUE(IsInApplicationContext());
    EXPECT_EQ(ktedGetCurrentRTContext(), first);
}

TEST_F(TavoRuntimeContextTest, QueuedKeysReachTheDocumentFiberInOrderAndControlComesBack)
{
    auto *document = reinterpret_cast<KtApDocument *>(&log);
    TavoWin32RuntimeContext context(document);
    EXPECT_EQ(context.document(), document);
    context.createDocRuntimeContext();
    void *fiber = context.documentRTContext();
    ASSERT_NE(fiber, nullptr);
    context.createDocRuntimeContext(); // a second call changes nothing
    EXPECT_EQ(context.documentRTContext(), fiber);
    EXPECT_EQ(context.resumeRTContext(), fiber);

    // Nothing runs before the first switch back.
    EXPECT_EQ(log.starts, 0);
    context.switchBackFromAppContext();
    EXPECT_EQ(log.starts, 1);
    EXPECT_TRUE(log.inDocContext);
    EXPECT_FALSE(log.inAppContext);
    EXPECT_TRUE(context.isInAppContext());
    EXPECT_FALSE(context.isInDocContext());
    EXPECT_EQ(context.resumeRTContext(), fiber); // waiting for input

    for (wchar_t c : std::wstring(L"LINE "))
        log.queued.push_back(c);
    context.switchBackFromAppContext();
    EXPECT_EQ(std::wstring(log.read.begin(), log.read.end()), L"LINE ");
    EXPECT_TRUE(log.queued.empty());
    EXPECT_TRUE(IsInApplicationContext());
    EXPECT_EQ(log.starts, 1);
}

TEST_F(TavoRuntimeContextTest, SwitchBackWithNothingToResumeDoesNothing)
{
    TavoWin32RuntimeContext context(nullptr);
    context.switchBackFromAppContext(); // no document fiber yet
    EXPECT_EQ(log.starts, 0);

    // Leaving for the application fiber from the application fiber records it and stays put; the
    // next switch back only forgets it.
    context.switchToAppContext();
    EXPECT_EQ(context.resumeRTContext(), TavoRuntimeContext::s_appRTContext);
    context.switchBackFromAppContext();
    EXPECT_EQ(context.resumeRTContext(), nullptr);
    EXPECT_TRUE(IsInApplicationContext());
}

TEST_F(TavoRuntimeContextTest, ClosingADocumentWhoseCommandWaitsFreesTheCommandsStack)
{
    tavoSetCommandLoopBody(waitingCommand);
    int released = 0;
    g_released = &released;
    {
        auto context = std::make_unique<TavoWin32RuntimeContext>(nullptr);
        context->createDocRuntimeContext();
        context->switchBackFromAppContext();
        ASSERT_EQ(context->resumeRTContext(), context->documentRTContext());
        EXPECT_EQ(released, 0);
    } // the sanitizer's leak check shows that the fiber's stack and what it held are gone
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(IsInApplicationContext());
    g_released = nullptr;
}

// An active document that has a runtime context.
class PvFiberActiveDocument : public TavoActiveDocument
{
public:
    TavoDocData *docData() override { return nullptr; }

    TavoUndoController *undoController() override { return nullptr; }

    KtDbHeaderVar *headerVar() override { return nullptr; }

    TavoWin32RuntimeContext *runtimeContext() override { return &context; }

    TavoWin32RuntimeContext context{nullptr};
};

TEST_F(TavoRuntimeContextTest, CurrentRuntimeContextIsTheActiveDocumentsOrNull)
{
    EXPECT_EQ(tavoGetCurrentRuntimeContext(), nullptr);
    PvFiberActiveDocument document;
    TavoActiveDocument *formerDocument = tavoSetActiveDocument(&document);
    EXPECT_EQ(tavoGetCurrentRuntimeContext(), &document.context);
    tavoSetActiveDocument(formerDocument);
}

} // namespace
