// The document's input pump: the order its input sources are asked in, where a pass restarts,
// what the exchange's turn gives, and reading typed keys on the document fiber.
#include "TavoFDEUserInteraction.h"

#include "ITavoCoreUserIO.h"
#include "PvTestCoreInput.h"
#include "PvTestFibers.h"
#include "TavoCoreUserInteractionCtx.h"
#include "TavoDocData.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoRtCodes.h"
#include "TavoRuntimeContext.h"
#include "TavoScriptInput.h"
#include "TavoTickCount.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace TavoCoreUIO;

// What the recording sources saw, in order: "<call> <index>".
using PvPumpLog = std::vector<std::string>;

// An input source that records its calls and, on its turns, queues or finishes as told.
class PvRecordingSource : public TavoMiscInteractionBase
{
public:
    PvRecordingSource(int index, PvPumpLog &log) : m_index(index), m_log(log) {}

    void doCancel(TavoMiscInteractionContext &) override { record("cancel"); }

    void doCloseDoc(TavoMiscInteractionContext &) override { record("close"); }

    void doCoreInput(TavoMiscInteractionContext &context) override
    {
        record("input");
        if (queueTurns > 0) {
            --queueTurns;
            context.markQueued();
        }
        if (finishWith != 0)
            context.finish(finishWith);
    }

    bool postRequireNextOperation(TavoMiscInteractionContext &, int &result) override
    {
        record("post");
        sawInRequireFlag =
                exchange && exchange->hasFlag(TavoFiberDataExchangeContext::kInRequireNextOp);
        if (replaceWith == 0)
            return false;
        result = replaceWith;
        return true;
    }

    int queueTurns = 0;
    int finishWith = 0;
    int replaceWith = 0;
    TavoFiberDataExchangeContext *exchange = nullptr;
    bool sawInRequireFlag = false;

private:
    void record(const char *call)
    {
        m_log.push_back(std::string(call) + " " + std::to_string(m_index));
    }

    int m_index;
    PvPumpLog &m_log;
};

// The user interaction of no document, whose reads of user events come from a list (the input
// layer's interpretation is not what is tested here) or from a given input object.
class PvPumpInteraction : public TavoFDEUserInteraction
{
public:
    PvPumpInteraction() : TavoFDEUserInteraction(nullptr) {}

    // Replaces the four sources by recorders; the log must outlive the interaction.
    void recordSources(PvPumpLog &log)
    {
        for (int i = 0; i < kMiscInteractionCount; ++i) {
            auto source = std::make_unique<PvRecordingSource>(i, log);
            sources[i] = source.get();
            (void)replaceMiscInteraction(i, std::move(source));
        }
    }

    std::deque<int> reads;
    ITavoCoreUserIO *io = nullptr;
    PvRecordingSource *sources[kMiscInteractionCount] = {};

protected:
    ITavoCoreUserIO *coreUserIO() const override { return io; }

    int readNextEvent(ITavoCoreUIOContext *context) override
    {
        if (reads.empty())
            return TavoUserInteraction::readNextEvent(context);
        const int result = reads.front();
        reads.pop_front();
        return result;
    }
};

PvPumpLog pumpInputs(std::initializer_list<int> indexes)
{
    PvPumpLog log;
    for (int index : indexes)
        log.push_back("input " + std::to_string(index));
    return log;
}

// A pump whose four sources record what they are asked, reading from the module's input object.
class PvPumpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pump.recordSources(log);
        ASSERT_NE(input.io, nullptr);
        pump.io = input.io;
    }

    PvPumpLog log;
    PvPumpInteraction pump;
    PvTestCoreInput input{nullptr};
};

TEST(TavoFDEUserInteraction, PassesRestartWhereTheReadSays)
{
    struct Case
    {
        const char *name;
        std::vector<int> reads;
        int answer;
        PvPumpLog asked;
    };

    const Case cases[] = {
            {"a plain read ends the acquisition", {2}, 2, pumpInputs({0, 1, 2, 3})},
            {"13 restarts at the exchange", {13, 2}, 2, pumpInputs({0, 1, 2, 3, 0, 1, 2, 3})},
            {"17 restarts at the LISP expressions", {17, 4}, 4, pumpInputs({0, 1, 2, 3, 2, 3})},
            {"17 twice, then 13",
             {17, 17, 13, 1},
             1,
             pumpInputs({0, 1, 2, 3, 2, 3, 2, 3, 0, 1, 2, 3})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvPumpLog log;
        {
            PvPumpInteraction pump;
            pump.recordSources(log);
            pump.reads.assign(c.reads.begin(), c.reads.end());
            EXPECT_EQ(pump.getCoreInput(nullptr), c.answer);
            EXPECT_TRUE(pump.reads.empty());
            EXPECT_EQ(log, c.asked);
            log.clear();
        }
        // Closing tells every source, in order.
        EXPECT_EQ(log, (PvPumpLog{"close 0", "close 1", "close 2", "close 3"}));
    }
}

TEST_F(PvPumpTest, QueuedInputEndsThePassAndDoneEndsTheAcquisition)
{

    // The script queues once: the LISP expressions and menu macros wait for the next pass.
    pump.sources[1]->queueTurns = 1;
    pump.reads = {13, 2};
    EXPECT_EQ(pump.getCoreInput(nullptr), 2);
    EXPECT_EQ(log, pumpInputs({0, 1, 0, 1, 2, 3}));

    // A source that finishes answers without a read; the later ones are not asked.
    log.clear();
    pump.sources[1]->finishWith = 42;
    pump.reads = {2};
    EXPECT_EQ(pump.getCoreInput(nullptr), 42);
    EXPECT_EQ(log, pumpInputs({0, 1}));
    EXPECT_EQ(pump.reads.size(), 1u);

    // A missing source is skipped.
    log.clear();
    pump.sources[1]->finishWith = 0;
    (void)pump.replaceMiscInteraction(1, nullptr);
    EXPECT_EQ(pump.getCoreInput(nullptr), 2);
    EXPECT_EQ(log, pumpInputs({0, 2, 3}));
}

TEST_F(PvPumpTest, CancelRequestIsClearedAfterThePass)
{
    input.io->setCancelRequest(true);
    pump.reads = {2};
    EXPECT_EQ(pump.getCoreInput(nullptr), 2);
    EXPECT_FALSE(input.io->isCancelRequested());
}

TEST_F(PvPumpTest, CancelGoesToEverySourceInOrder)
{
    pump.doCancel(nullptr);
    EXPECT_EQ(log, (PvPumpLog{"cancel 0", "cancel 1", "cancel 2", "cancel 3"}));
}

TEST_F(PvPumpTest, RequireNextOperationStopsAtTheFirstSourceThatAnswers)
{
    TavoFiberDataExchangeContext *exchange = pump.fdeInput()->tavoFDEContext();
    ASSERT_NE(exchange, nullptr);
    pump.sources[0]->exchange = exchange;
    pump.sources[1]->replaceWith = 77;

    // Without a document the base answers -5001 without reading; the sources still answer.
    EXPECT_EQ(pump.requireNextOperation(), 77);
    EXPECT_EQ(log, (PvPumpLog{"post 0", "post 1"}));
    EXPECT_TRUE(pump.sources[0]->sawInRequireFlag);
    EXPECT_FALSE(exchange->hasFlag(TavoFiberDataExchangeContext::kInRequireNextOp));

    // Without an answer the base's stands.
    log.clear();
    pump.sources[1]->replaceWith = 0;
    EXPECT_EQ(pump.requireNextOperation(), -5001);
    EXPECT_EQ(log, (PvPumpLog{"post 0", "post 1", "post 2", "post 3"}));
}

TEST(TavoFDEUserInteraction, ExchangeWithKeyboardTextAnswersNormal)
{
    TavoFDEUserInteraction ui(nullptr);
    TavoFiberDataExchangeContext *exchange = ui.fdeInput()->tavoFDEContext();
    ASSERT_NE(exchange, nullptr);
    EXPECT_EQ(ui.requireNextOperation(), -5001);

    exchange->setFDEState(ITavoFiberDataExchangeContext::kRunning);
    EXPECT_EQ(ui.requireNextOperation(), -5001); // no keyboard text
    exchange->setFlag(TavoFiberDataExchangeContext::kKeyboardData);
    EXPECT_EQ(ui.requireNextOperation(), RTNORM);
    exchange->setFDEState(ITavoFiberDataExchangeContext::kIdle);
    EXPECT_EQ(ui.requireNextOperation(), -5001);
    exchange->setFDEState(ITavoFiberDataExchangeContext::kRunning);
    exchange->clearFlag(TavoFiberDataExchangeContext::kKeyboardData);
}

// An exchange input whose acquisition delivers one token of a given type, typed or not.
class PvTokenExchangeInput : public TavoFiberDataExchangeInput
{
public:
    PvTokenExchangeInput() : TavoFiberDataExchangeInput(nullptr, nullptr)
    {
        tavoFDEContext()->setFDEState(ITavoFiberDataExchangeContext::kRunning);
    }

    void acquireFromFiberDataExchange(int action, bool interactive) override
    {
        acquired.push_back(action);
        wasInteractive = interactive;
    }

    int praseDataFromFiberDataExchange(bool &produced, bool &suspended, int) override
    {
        tavoFDEContext()->resetFDEBuffer();
        tavoFDEContext()->fdeBuffer()->setTokenType(tokenType);
        produced = typed;
        suspended = pause;
        return typed ? 1 : 0;
    }

    std::vector<int> acquired;
    bool wasInteractive = false;
    short tokenType = 5005;
    bool typed = false;
    bool pause = false;
};

TEST(TavoFDEInteraction, TokenThatTypesNothingEndsTheAcquisition)
{
    struct Case
    {
        const char *name;
        short type;
        unsigned rtFlags;
        int result;
    };

    const Case cases[] = {
            {"entity name taken directly", 5006, 32, 14},
            {"entity name not taken directly", 5006, 0, 16},
            {"selection set taken directly", 5007, 32, 15},
            {"selection set not taken directly", 5007, 8, 16},
            {"any other token", 5005, 32, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvTokenExchangeInput exchange;
        exchange.tokenType = c.type;
        TavoCoreUserInteractionCtx request(nullptr, &exchange);
        request.setRTFlags(c.rtFlags);
        TavoFDEInteraction fde;
        TavoMiscInteractionContext context(&request, nullptr, nullptr, nullptr);
        fde.doCoreInput(context);
        EXPECT_EQ(exchange.acquired, (std::vector<int>{FDEAction::eGetCommand}));
        EXPECT_TRUE(exchange.wasInteractive);
        EXPECT_TRUE(context.isDone());
        EXPECT_FALSE(context.hasQueued());
        EXPECT_EQ(context.result, c.result);
    }
}

TEST(TavoFDEInteraction, TypedTokenMarksThePassAndTypedInputGoesFirst)
{
    PvTokenExchangeInput exchange;
    exchange.typed = true;
    exchange.pause = true;
    TavoCoreUserInteractionCtx request(nullptr, &exchange);
    TavoFDEInteraction fde;
    PvTestCoreInput input(nullptr);
    ASSERT_NE(input.io, nullptr);

    TavoMiscInteractionContext context(&request, input.io, nullptr, nullptr);
    fde.doCoreInput(context);
    EXPECT_TRUE(context.hasQueued());
    EXPECT_FALSE(context.isDone());
    EXPECT_TRUE(fde.suspended());
    ASSERT_EQ(exchange.acquired.size(), 1u);
    EXPECT_EQ(input.io, exchange.coreUserIO());
    EXPECT_EQ(exchange.coreUIOContext(), &request);

    // A typed key not read yet: the exchange waits.
    ASSERT_TRUE(input.type(L"A"));
    context.reset();
    fde.doCoreInput(context);
    EXPECT_EQ(context.flags, 0);
    EXPECT_EQ(exchange.acquired.size(), 1u);

    // Not running: nothing either.
    (void)input.io->waitForEvent(nullptr);
    int character = 0;
    int flags = 0;
    (void)input.io->readCharEvent(&character, &flags);
    ASSERT_EQ(input.io->unhandledEventCount(kTypedInputClass), 0);
    exchange.tavoFDEContext()->setFDEState(ITavoFiberDataExchangeContext::kIdle);
    fde.doCoreInput(context);
    EXPECT_EQ(context.flags, 0);
    EXPECT_EQ(exchange.acquired.size(), 1u);
}

TEST(TavoFDEInteraction, CancelReachesAnExchangeThatIsNotIdle)
{
    TavoFDEUserInteraction ui(nullptr);
    TavoFiberDataExchangeContext *exchange = ui.fdeInput()->tavoFDEContext();
    ui.doCancel(nullptr);
    EXPECT_FALSE(exchange->cancelCommand());
    exchange->setFDEState(ITavoFiberDataExchangeContext::kSuspended);
    ui.doCancel(nullptr);
    EXPECT_TRUE(exchange->cancelCommand());
    exchange->setCancelCommand(false);
    exchange->setFDEState(ITavoFiberDataExchangeContext::kIdle);
}

TEST_F(PvPumpTest, ScriptIsCancelledByABackspaceOnly)
{
    TavoCoreUserInteractionCtx request;

    // No script running: nothing is read.
    ASSERT_TRUE(input.type(L"\b"));
    EXPECT_FALSE(pump.checkScriptCancel(&request));
    EXPECT_TRUE(input.io->hasPendingEvents());

    pump.scriptInput()->scriptDesc()->setFlags(0);
    ASSERT_TRUE(pump.scriptInput()->scriptWorking());
    EXPECT_TRUE(pump.checkScriptCancel(&request));
    EXPECT_FALSE(input.io->hasPendingEvents());
    // What the read changed is back as it was.
    EXPECT_FALSE(request.inputCharacterIsOk());
    EXPECT_EQ(input.io->option(kOptionLeaveTextAlone), 0);
    EXPECT_FALSE(input.io->isPolling());

    // Another character is consumed and is no cancel; nothing queued is no cancel either.
    ASSERT_TRUE(input.type(L"x"));
    EXPECT_FALSE(pump.checkScriptCancel(&request));
    EXPECT_FALSE(input.io->hasPendingEvents());
    EXPECT_FALSE(pump.checkScriptCancel(&request));

    // A cancel requested before answers at once, and getCoreInput passes it to the sources and
    // clears it afterwards.
    input.io->setCancelRequest(true);
    EXPECT_TRUE(pump.checkScriptCancel(&request));
    pump.reads = {2};
    EXPECT_EQ(pump.getCoreInput(&request), 2);
    EXPECT_FALSE(input.io->isCancelRequested());
}

DWORD pumpFixedClock()
{
    return 123456u;
}

TEST(TavoFDEUserInteraction, CreationTimeComesFromTheInstalledClock)
{
    TavoTickCountProc former = tavoSetTickCountProc(pumpFixedClock);
    {
        TavoFDEUserInteraction ui(nullptr);
        EXPECT_EQ(ui.creationTickCount(), 123456u);
        EXPECT_NE(ui.fdeInteraction(), nullptr);
        EXPECT_NE(ui.tavoLispExprInput(), nullptr);
        EXPECT_NE(ui.tavoMenuCmdInput(), nullptr);
    }
    EXPECT_EQ(tavoSetTickCountProc(former), pumpFixedClock);
}

// The document's autosave time is read from the same clock as the pump's.
TEST(TavoFDEUserInteraction, AutosaveTimeComesFromTheInstalledClock)
{
    TavoTickCountProc former = tavoSetTickCountProc(pumpFixedClock);
    TavoDocData data;
    data.ResetPrevAutSaveTime();
    EXPECT_EQ(data._prevAutoSaveTime, 123456u);
    tavoSetTickCountProc(former);
}

// The document fiber's loop as far as reading goes: every character the user interaction
// consumes, and a line feed for each line a space or Enter ends.
TavoFDEUserInteraction *g_pumpReader = nullptr;
std::vector<int> *g_pumpRead = nullptr;

void pumpReadingLoop(TavoWin32RuntimeContext *)
{
    TavoCoreUserInteractionCtx request;
    request.setRTFlag(TavoCoreUserInteractionCtx::kRTCharacterEnds
                      | TavoCoreUserInteractionCtx::kRTTextEnds);
    for (;;) {
        const int result = g_pumpReader->getCoreInput(&request);
        if (result == TavoUserInteraction::kCharacterResult)
            g_pumpRead->push_back(g_pumpReader->lastCharacter());
        else if (result == TavoUserInteraction::kTextResult)
            g_pumpRead->push_back('\n');
    }
}

TEST(TavoFDEUserInteraction, TypedKeysReachTheDocumentFiberThroughThePump)
{
    ASSERT_TRUE(pvTestEnsureAppFiber());
    std::vector<int> read;
    TavoCommandLoopBody former = tavoSetCommandLoopBody(pumpReadingLoop);
    {
        auto context = std::make_unique<TavoWin32RuntimeContext>(nullptr);
        PvTestCoreInput input(context.get());
        ASSERT_NE(input.io, nullptr);
        PvPumpInteraction pump;
        pump.io = input.io;
        g_pumpReader = &pump;
        g_pumpRead = &read;

        context->createDocRuntimeContext();
        context->switchBackFromAppContext();
        ASSERT_TRUE(input.type(L"LINE "));
        context->switchBackFromAppContext();
        EXPECT_EQ(read, (std::vector<int>{'L', 'I', 'N', 'E', '\n'}));
        EXPECT_TRUE(IsInApplicationContext());
        context.reset();
    }
    g_pumpReader = nullptr;
    g_pumpRead = nullptr;
    tavoSetCommandLoopBody(former);
}

} // namespace
