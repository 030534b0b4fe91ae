// The LISP functions of the function interface on a document of the test shell: definitions on
// the registered command stack, the results of plug-in functions, return values, evaluation
// through the engine's group, queued expressions, and the stand-in engine loaded by name.
#include "ITavoCoreUserIO.h"
#include "KtEdCommandStack.h"
#include "KtEdFlatFunctions.h"
#include "KtEdModule.h"
#include "KtRxDynLoadModuleProxy.h"
#include "KtRxEntryPoint.h"
#include "PvKernel32.h"
#include "PvSysvarTestSupport.h"
#include "PvTestDocShell.h"
#include "PvTestFiberDocument.h"
#include "TavoCmdLineDataSrc.h"
#include "TavoCommandStore.h"
#include "TavoDocData.h"
#include "TavoDocDataContext.h"
#include "TavoExternalLispCmdManager.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoGraphics.h"
#include "TavoImpInternalServices.h"
#include "TavoLispEngine.h"
#include "TavoLispExprInteraction.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoRuntimeContext.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <dlfcn.h>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// What the plug-in function of a test does when it is called.
std::function<int()> g_lispBody;

int lispPlugInFunction()
{
    return g_lispBody ? g_lispBody() : 0;
}

std::vector<std::pair<KtEdCommand *, bool>> g_lispSyncs;

void lispRecordSync(KtEdCommand *command, bool define)
{
    g_lispSyncs.emplace_back(command, define);
}

// Internal services that report the module being loaded, as the linker sets it.
class PvLispInternalServices : public TavoImpInternalServices
{};

// The stand-in engine, loaded by name from beside the program once for the process.
KtRxEntryPointFunc lispEngineEntry()
{
    static HMODULE module = LoadLibrary(L"PvLisp");
    static auto entry =
            module ? reinterpret_cast<KtRxEntryPointFunc>(GetProcAddress(module, "ktrxEntryPoint"))
                   : nullptr;
    return entry;
}

// A chain owned by the test.
struct PvChain
{
    explicit PvChain(resbuf *list = nullptr) : head(list) {}

    ~PvChain() { (void)ktutRelRb(head); }

    PvChain(const PvChain &) = delete;
    PvChain &operator=(const PvChain &) = delete;

    resbuf *head;
};

/// A document of the test shell, the editor module's command stack, and a plug-in module
/// record whose functions the tests define while the record is "being loaded".
class KtEdFlatLispTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        drawing.host().internal = &internal;
        KtEdModule::initialize();
        doc = shell.addDocument();
        context = doc->GetTavoDocContext();
        ASSERT_NE(ktedRegisteredCommandStack(), nullptr);
        g_lispSyncs.clear();
        g_lispBody = nullptr;
        tavoSetBridgeToLispNamespace(&bridge);
    }

    void TearDown() override
    {
        if (engineStarted)
            (void)lispEngineEntry()(KtRx::kUnloadAppMsg, &engineRecord);
        tavoSetBridgeToLispNamespace(nullptr);
        g_lispBody = nullptr;
        KtEdModule::unInitialize();
        drawing.host().internal = nullptr;
    }

    // Defines name with code for the plug-in module and binds the test's function to it.
    int define(const wchar_t *name, int code)
    {
        (void)internal.setCurrentLoadingModule(&plugIn);
        const int defined = ktedDefun(name, code);
        (void)internal.setCurrentLoadingModule(nullptr);
        (void)context->setRTExternalLispCmdModule(&plugIn);
        EXPECT_EQ(ktedRegFunc(&lispPlugInFunction, code), RTNORM);
        (void)context->setRTExternalLispCmdModule(nullptr);
        return defined;
    }

    // Calls name through ktedInvoke with the arguments (null: none); the result to *result.
    static int call(const wchar_t *name, resbuf **result, resbuf *args = nullptr)
    {
        PvChain request(ktutBuildList(RTSTR, name, RTNONE));
        request.head->rbnext = args;
        const int code = ktedInvoke(request.head, result);
        request.head->rbnext = nullptr;
        return code;
    }

    void startEngine()
    {
        ASSERT_NE(lispEngineEntry(), nullptr) << "libPvLisp is not beside the tests";
        (void)internal.setCurrentLoadingModule(&engineRecord);
        ASSERT_EQ(lispEngineEntry()(KtRx::kInitAppMsg, &engineRecord), KtRx::kRetOK);
        (void)internal.setCurrentLoadingModule(nullptr);
        engineStarted = true;
    }

    TavoFiberDataExchangeContext *exchange() { return GetActiveFiberDataExchangeInputContext(); }

    PvLispInternalServices internal;
    PvSysvarTestDrawing drawing;
    PvTestAppShell shell;
    PvTestDwgDoc *doc = nullptr;
    TavoDocContext *context = nullptr;
    KtRxDynLoadModuleProxy plugIn;
    KtRxDynLoadModuleProxy engineRecord;
    bool engineStarted = false;
    TavoRegToLispNamespace bridge{nullptr, &lispRecordSync};
};

TEST_F(KtEdFlatLispTest, PlugInReturnsAndExceptionsGiveTheirResultCodes)
{
    ASSERT_EQ(define(L"C:RET", 10), RTNORM);

    struct Case
    {
        const char *name;
        std::function<int()> body;
        int invoked;  ///< through the manager
        int callback; ///< through ktedInvokeCallback
    };

    const Case cases[] = {
            {"returns 0", [] { return 0; }, RTNORM, RTNORM},
            {"returns 1", [] { return 1; }, RTNORM, RTNORM},
            {"returns 5100", [] { return 5100; }, RTNORM, RTNORM},
            {"returns 7", [] { return 7; }, RTNONE, 7},
            {"returns -5001", [] { return -5001; }, RTNONE, RTERROR},
            {"throws a standard exception", []() -> int { throw std::runtime_error("x"); }, RTERROR,
             RTERROR},
            {"throws anything else", []() -> int { throw 3; }, RTERROR, RTERROR},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        g_lispBody = c.body;
        EXPECT_EQ(call(L"C:RET", nullptr), c.invoked);
        EXPECT_EQ(ktedInvokeCallback(&lispPlugInFunction), c.callback);
    }
    // Outside a call nothing of the call is left.
    EXPECT_EQ(ktedGetFunCode(), -1);
    EXPECT_EQ(ktedGetArgs(), nullptr);
    EXPECT_EQ(call(L"C:NONE", nullptr), RTERROR);
}

TEST_F(KtEdFlatLispTest, SecondDefinitionReplacesTheFirstAndTellsTheEngineAgain)
{
    TavoExternalLispCmdBaseManager *manager = ktedExtenalLispCmdManager();
    ASSERT_EQ(define(L"C:TWICE", 1), RTNORM);
    ASSERT_EQ(define(L"C:TWICE", 2), RTNORM);
    ASSERT_EQ(g_lispSyncs.size(), 2u);
    EXPECT_TRUE(g_lispSyncs[0].second && g_lispSyncs[1].second);
    KtEdCommand *command = manager->findFuncCmd(manager->groupName(), L"C:TWICE");
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command, g_lispSyncs[1].first);
    EXPECT_EQ(command->functionCode(), 2);
    EXPECT_EQ(command->commandApp(), &plugIn);
    EXPECT_EQ(command->commandFlags() & kEdCmdFlagLispDefined, kEdCmdFlagLispDefined);

    // One undefinition removes the function: the first command is gone already.
    EXPECT_EQ(ktedUndef(L"C:TWICE", 2), RTNORM);
    EXPECT_EQ(g_lispSyncs.back(), std::make_pair(command, false));
    EXPECT_EQ(manager->findFuncCmd(manager->groupName(), L"C:TWICE"), nullptr);
    EXPECT_EQ(ktedUndef(L"C:TWICE", 2), RTERROR);

    // Without an engine listening the definition fails, though the function is defined.
    tavoSetBridgeToLispNamespace(nullptr);
    EXPECT_EQ(ktedDefun(L"C:QUIET", 3), RTERROR);
    EXPECT_NE(manager->findFuncCmd(manager->groupName(), L"C:QUIET"), nullptr);

    // Without a document no function is found, called or removed.
    shell.docTemplate.docs.clear();
    EXPECT_EQ(manager->findFuncCmd(manager->groupName(), L"C:QUIET"), nullptr);
    EXPECT_EQ(ktedUndef(L"C:QUIET", 3), RTERROR);
}

TEST_F(KtEdFlatLispTest, ReturnValuesReplaceEachOtherDuringACallOnly)
{
    ASSERT_EQ(define(L"C:VALUE", 20), RTNORM);
    const double point[3] = {1.0, 2.0, 3.0};
    const long long name[2] = {11, 12};
    PvChain list(ktutBuildList(RTSHORT, 1, RTSTR, L"two", RTNONE));

    struct Case
    {
        const char *name;
        std::function<int()> store;
        int type;   ///< of the result's first item; 0: no result
        int length; ///< items of the result
    };

    const Case cases[] = {
            {"an integer keeps its low 16 bits", [] { return ktedRetInt(70000); }, RTSHORT, 1},
            {"real", [] { return ktedRetReal(2.5); }, RTREAL, 1},
            {"string", [] { return ktedRetStr(L"abc"); }, RTSTR, 1},
            {"t", [] { return ktedRetT(); }, RB_TRUE, 1},
            {"void", [] { return ktedRetVoid(); }, RB_VOID, 1},
            {"point", [&] { return ktedRetPoint(point); }, RT3DPOINT, 1},
            {"entity name", [&] { return ktedRetName(name, RB_ENAME); }, RB_ENAME, 1},
            {"nil leaves no result", [] { return ktedRetNil(); }, 0, 0},
            {"a list entire", [&] { return ktedRetList(list.head); }, RTSHORT, 2},
            {"a value without its successors", [&] { return ktedRetVal(list.head); }, RTSHORT, 1},
            {"the last call counts",
             [] { return ktedRetReal(1.0) == RTNORM ? ktedRetStr(L"last") : RTERROR; }, RTSTR, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        g_lispBody = [&] { return c.store() == RTNORM ? RTNORM : 7; };
        resbuf *result = nullptr;
        ASSERT_EQ(call(L"C:VALUE", &result), RTNORM);
        PvChain owned(result);
        if (c.type == 0) {
            EXPECT_EQ(result, nullptr);
            continue;
        }
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->restype, c.type);
        int length = 0;
        for (const resbuf *rb = result; rb; rb = rb->rbnext)
            ++length;
        EXPECT_EQ(length, c.length);
    }

    // 70000 is kept as 4464; the caller's text is copied.
    g_lispBody = [] { return ktedRetInt(70000); };
    resbuf *result = nullptr;
    ASSERT_EQ(call(L"C:VALUE", &result), RTNORM);
    PvChain number(result);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->resval.rint, 4464);

    // Inside the call: its arguments and code, and names only of entities and selection sets.
    PvChain args(ktutBuildList(RTSTR, L"arg", RTREAL, 4.0, RTNONE));
    std::wstring seenArg;
    int seenCode = 0;
    int wrongName = 0;
    g_lispBody = [&] {
        const resbuf *given = ktedGetArgs();
        seenArg = given && given->restype == RTSTR ? given->resval.rstring : L"";
        seenCode = ktedGetFunCode();
        wrongName = ktedRetName(name, RTSHORT);
        return RTNORM;
    };
    EXPECT_EQ(call(L"C:VALUE", nullptr, args.head), RTNORM);
    EXPECT_EQ(seenArg, L"arg");
    EXPECT_EQ(seenCode, 20);
    EXPECT_EQ(wrongName, RTERROR);

    // Outside a call every return value is refused.
    EXPECT_EQ(ktedRetInt(1), RTERROR);
    EXPECT_EQ(ktedRetNil(), RTERROR);
    EXPECT_EQ(ktedRetVal(nullptr), RTERROR);
    EXPECT_EQ(ktedPutSym(L"a", nullptr), RTERROR);
}

// A stand-in for the engine's evaluation function: it records its argument and answers 3.
std::vector<std::wstring> g_evaluated;

int lispFakeEvaluator()
{
    const resbuf *args = ktedGetArgs();
    g_evaluated.emplace_back(args && args->restype == RTSTR ? args->resval.rstring : L"?");
    return ktedRetInt(3);
}

TEST_F(KtEdFlatLispTest, EvaluationHandsTheTextToTheEnginesFunction)
{
    TavoExternalLispCmdBaseManager *manager = ktedExtenalLispCmdManager();
    ASSERT_NE(exchange(), nullptr);
    EXPECT_EQ(manager->invoke(L"(+ 1 2)", exchange()), RTERROR) << "no engine yet";

    g_evaluated.clear();
    KtEdCommand *evaluator = nullptr;
    (void)internal.setCurrentLoadingModule(&engineRecord);
    ASSERT_EQ(ktedRegisteredCommandStack()->addCommand(
                      TavoLispEngine::kGroupName, TavoLispEngine::kEvalExpr,
                      TavoLispEngine::kEvalExpr, kEdCmdFlagLispDefined,
                      reinterpret_cast<KtRxFunctionPtr>(&lispFakeEvaluator), nullptr, 1, nullptr,
                      &evaluator),
              Tavo::eOk);
    (void)internal.setCurrentLoadingModule(nullptr);

    EXPECT_EQ(manager->invoke(L"!x", exchange()), RTNORM);
    ASSERT_NE(exchange()->resultList(), nullptr);
    EXPECT_EQ(exchange()->resultList()->resval.rint, 3);
    EXPECT_EQ(manager->invoke(L"(+ 1 2)", nullptr), RTNORM);
    // Texts without a LISP prefix, and one character alone, are refused unheard.
    for (const wchar_t *refused : {L"x", L"!", L"(", L""})
        EXPECT_EQ(manager->invoke(refused, exchange()), RTERROR);
    EXPECT_EQ(manager->invoke(static_cast<const wchar_t *>(nullptr), exchange()), RTERROR);
    EXPECT_EQ(g_evaluated, (std::vector<std::wstring>{L"x", L"(+ 1 2)"}));

    resbuf *value = nullptr;
    EXPECT_EQ(ktedEvaluateLisp(L"(f)", value), RTNORM);
    PvChain owned(value);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->restype, RTSHORT);
    EXPECT_EQ(value->resval.rint, 3);
    EXPECT_NE(value, exchange()->resultList()) << "the caller gets a copy";
}

TEST_F(KtEdFlatLispTest, ExpressionsAreQueuedForTheActiveDocument)
{
    EXPECT_EQ(hqs_queueexpr(L""), RTERROR);
    EXPECT_EQ(hqs_queueexpr(nullptr), RTERROR);
    TavoLispExprInput *expressions = tavoLispExprInput(context);
    ASSERT_NE(expressions, nullptr);
    EXPECT_EQ(expressions->count(), 0);
    EXPECT_EQ(hqs_queueexpr(L"(setq a 1)"), RTNORM);
    ASSERT_EQ(expressions->count(), 1);
    ASSERT_TRUE(expressions->unqueueExpr());
    ASSERT_NE(expressions->currentExpr(), nullptr);
    EXPECT_STREQ(expressions->currentExpr()->kwszPtr(), L"(setq a 1)");
}

TEST(KtEdFlatLispExports, PlainNamesAreFoundInTheRunningProgram)
{
    for (const char *name :
         {"ktedDefun",   "ktedDefunEx",   "ktedUndef",    "ktedRegFunc", "ktedGetFunCode",
          "ktedGetArgs", "ktedPutSym",    "ktedGetSym",   "ktedInvoke",  "ktedRetInt",
          "ktedRetNil",  "ktedRetReal",   "ktedRetStr",   "ktedRetT",    "ktedRetVoid",
          "ktedRetName", "ktedRetList",   "ktedRetPoint", "ktedRetVal",  "ktedSetFunHelp",
          "ktedCmd",     "hqs_queueexpr", "ktedCommand"})
        EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
}

// A plug-in LISP function of the engine tests: twice its integer argument.
int lispDouble()
{
    const resbuf *args = ktedGetArgs();
    if (!args || args->restype != RTSHORT)
        return RTERROR;
    return ktedRetInt(args->resval.rint * 2);
}

TEST_F(KtEdFlatLispTest, StandInEngineSetsSymbolsCallsFunctionsAndAnswersSymbols)
{
    startEngine();
    (void)internal.setCurrentLoadingModule(&plugIn);
    ASSERT_EQ(ktedDefun(L"C:DOUBLE", 30), RTNORM);
    (void)internal.setCurrentLoadingModule(nullptr);
    (void)context->setRTExternalLispCmdModule(&plugIn);
    ASSERT_EQ(ktedRegFunc(&lispDouble, 30), RTNORM);
    (void)context->setRTExternalLispCmdModule(nullptr);

    struct Case
    {
        const wchar_t *text;
        int code;
        int value; ///< a short result; -1: none
    };

    const Case cases[] = {
            {L"(setq a 5)", RTNORM, 5},           {L"!a", RTNORM, 5},
            {L"(c:double a)", RTNORM, 10},        {L"(setq b (C:DOUBLE (c:double 2)))", RTNORM, 8},
            {L"(nosuch 1)", RTNONE, -1},          {L"(setq a", RTNONE, -1},
            {L"(c:double \"text\")", RTNONE, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::wcslen(c.text)));
        resbuf *value = nullptr;
        EXPECT_EQ(ktedEvaluateLisp(c.text, value), c.code);
        PvChain owned(value);
        if (c.value < 0) {
            EXPECT_EQ(value, nullptr);
            continue;
        }
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->restype, RTSHORT);
        EXPECT_EQ(value->resval.rint, c.value);
    }

    // A bound symbol comes wrapped in list begin and end, an unbound one as null; the user
    // break is as it was.
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    ASSERT_NE(data, nullptr);
    data->_userBreakState = 1;
    resbuf *symbol = nullptr;
    EXPECT_EQ(ktedGetSym(L"b", &symbol), RTNORM);
    PvChain owned(symbol);
    ASSERT_NE(symbol, nullptr);
    ASSERT_NE(symbol->rbnext, nullptr);
    ASSERT_NE(symbol->rbnext->rbnext, nullptr);
    EXPECT_EQ(symbol->restype, RB_LIST_BEGIN);
    EXPECT_EQ(symbol->rbnext->resval.rint, 8);
    EXPECT_EQ(symbol->rbnext->rbnext->restype, RB_LIST_END);
    EXPECT_EQ(symbol->rbnext->rbnext->rbnext, nullptr);
    resbuf *unbound = reinterpret_cast<resbuf *>(&symbol);
    EXPECT_EQ(ktedGetSym(L"nothing", &unbound), RTNORM);
    EXPECT_EQ(unbound, nullptr);
    EXPECT_EQ(data->_userBreakState, 1);
}

TEST_F(KtEdFlatLispTest, StandInEngineEvaluatesThroughTheExchangeAndPrintsTheValue)
{
    startEngine();
    TavoFiberDataExchangeInput *input = context->tavoFDEInput();
    ASSERT_NE(input, nullptr);
    TavoCmdLineDataSrc *commandLine = context->tavoDocDataContext()->cmdLineDataSrc();
    ASSERT_NE(commandLine, nullptr);
    commandLine->ClearHistory();
    // As the LISP command runs a typed expression while no command is in progress: each is
    // evaluated on the LISP fiber, the exchange drops the value, and the engine prints it once.
    for (const wchar_t *typed : {L"(setq a 5)", L"!a"}) {
        exchange()->setEvalExpr(typed);
        input->acquireFromFiberDataExchange(FDEAction::eLispEval, true);
        bool produced = false;
        bool suspended = false;
        (void)input->praseDataFromFiberDataExchange(produced, suspended, FDEAction::eLispEval);
    }
    std::wstring shown;
    for (int i = 0; i < commandLine->NumberOfHistoryLines(false); ++i) {
        TavoCmdLine *line = commandLine->GetSingalLineAt(i, false);
        shown += line && line->GetText() ? line->GetText() : L"";
    }
    EXPECT_EQ(shown, L"5\n5\n");
}

// A plug-in LISP function that evaluates an expression of its own and returns 9.
int lispInner()
{
    resbuf *value = nullptr;
    const int evaluated = ktedEvaluateLisp(L"(setq b 7)", value);
    (void)ktutRelRb(value);
    return evaluated == RTNORM ? ktedRetInt(9) : RTERROR;
}

// A drawing document whose fiber runs the command loop on the user-input module's input
// object, with the stand-in engine loaded: what the user types goes the whole way from the
// input object through the loop, the queued expression and its LISP command to the engine.
class KtEdTypedLispTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sysvars.started);
        ASSERT_TRUE(module.loaded());
        ASSERT_TRUE(shell.fibers);
        ASSERT_NE(lispEngineEntry(), nullptr) << "libPvLisp is not beside the tests";
        drawing.host().internal = &internal;
        KtEdModule::initialize();
        TavoCommandStoreImpl::DestroyInstance();
        ASSERT_NE(TavoCommandStoreImpl::InitialInstance()->openForRegist(), nullptr);
        doc = pvTestAddDrawingDocument(shell, &module, &graphics, drawing.database());
        context = doc->GetTavoDocContext();
        input = context->coreUserIO();
        ASSERT_NE(input, nullptr);
        runtime = context->tavoRuntimeContext();
        ASSERT_NE(runtime, nullptr);
        const TavoCoreUIO::Hooks hooks = pvTestFiberHooks(runtime);
        TavoDocContext::_getSharedCoreUIOFactory()->setHooks(&hooks);

        (void)internal.setCurrentLoadingModule(&engineRecord);
        ASSERT_EQ(lispEngineEntry()(KtRx::kInitAppMsg, &engineRecord), KtRx::kRetOK);
        (void)internal.setCurrentLoadingModule(nullptr);
        engineStarted = true;

        // The fiber runs until the loop first waits for input.
        runtime->createDocRuntimeContext();
        runtime->switchBackFromAppContext();
        ASSERT_TRUE(IsInApplicationContext());
        (void)takeHistory();
    }

    void TearDown() override
    {
        if (ITavoCoreUIOFactory *factory = TavoDocContext::_getSharedCoreUIOFactory())
            factory->setHooks(nullptr);
        // Deleting the document deletes its fiber, which waits inside the input module.
        shell.docTemplate.docs.clear();
        TavoDocContext::UninitialSharedData();
        TavoCommandStoreImpl::DestroyInstance();
        if (engineStarted)
            (void)lispEngineEntry()(KtRx::kUnloadAppMsg, &engineRecord);
        KtEdModule::unInitialize();
        drawing.host().internal = nullptr;
    }

    // Types the keys one by one and lets the document fiber take them.
    void type(const std::wstring &keys) { pvTestTypeKeys(input, runtime, keys); }

    // The history lines of the command line, each ended by a line feed; the history is emptied.
    std::wstring takeHistory()
    {
        TavoCmdLineDataSrc *source = context->tavoDocDataContext()->cmdLineDataSrc();
        std::wstring text;
        for (int i = 0; i < source->NumberOfHistoryLines(false); ++i) {
            TavoCmdLine *line = source->GetSingalLineAt(i, false);
            text += line && line->GetText() ? line->GetText() : L"";
            text += L"\n";
        }
        source->ClearHistory();
        return text;
    }

    // How many lines of the history read exactly text (trailing blanks aside).
    static int linesReading(const std::wstring &history, const std::wstring &text)
    {
        int count = 0;
        std::size_t start = 0;
        while (start < history.size()) {
            std::size_t end = history.find(L'\n', start);
            if (end == std::wstring::npos)
                end = history.size();
            std::wstring line = history.substr(start, end - start);
            while (!line.empty() && (line.back() == L'\r' || line.back() == L' '))
                line.pop_back();
            if (line == text)
                ++count;
            start = end + 1;
        }
        return count;
    }

    PvSysvarMapsScope sysvars;
    PvTestLoadedCoreUIOModule module;
    PvLispInternalServices internal;
    PvSysvarTestDrawing drawing;
    PvTestAppShell shell;
    TavoGraphics graphics;
    PvTestDwgDoc *doc = nullptr;
    TavoDocContext *context = nullptr;
    ITavoCoreUserIO *input = nullptr;
    TavoWin32RuntimeContext *runtime = nullptr;
    KtRxDynLoadModuleProxy engineRecord;
    KtRxDynLoadModuleProxy plugIn;
    bool engineStarted = false;
};

TEST_F(KtEdTypedLispTest, TypedSetqThenBangSymbolPrintsTheValue)
{
    type(L"(setq a 5)\r");
    const std::wstring afterSetq = takeHistory();
    EXPECT_EQ(linesReading(afterSetq, L"5"), 1) << std::string(afterSetq.begin(), afterSetq.end());
    EXPECT_EQ(afterSetq.find(L"Unknown command"), std::wstring::npos);

    type(L"!a\r");
    const std::wstring afterBang = takeHistory();
    EXPECT_EQ(linesReading(afterBang, L"5"), 1) << std::string(afterBang.begin(), afterBang.end());
    EXPECT_EQ(afterBang.find(L"Unknown command"), std::wstring::npos);

    // An unbound symbol prints nil, and an expression the engine cannot read is an error
    // message rather than a crash; the loop goes on taking input after each.
    type(L"!nothing\r");
    const std::wstring unbound = takeHistory();
    EXPECT_EQ(linesReading(unbound, L"nil"), 1) << std::string(unbound.begin(), unbound.end());
    type(L"(setq a\r");
    type(L"!a\r");
    const std::wstring after = takeHistory();
    EXPECT_EQ(linesReading(after, L"5"), 1) << std::string(after.begin(), after.end());

    // A plug-in function called from a typed expression evaluates LISP of its own: only the
    // typed expression's value is printed.
    (void)internal.setCurrentLoadingModule(&plugIn);
    ASSERT_EQ(ktedDefun(L"C:INNER", 40), RTNORM);
    (void)internal.setCurrentLoadingModule(nullptr);
    (void)context->setRTExternalLispCmdModule(&plugIn);
    ASSERT_EQ(ktedRegFunc(&lispInner, 40), RTNORM);
    (void)context->setRTExternalLispCmdModule(nullptr);
    type(L"(c:inner)\r");
    const std::wstring nested = takeHistory();
    EXPECT_EQ(linesReading(nested, L"9"), 1) << std::string(nested.begin(), nested.end());
    EXPECT_EQ(linesReading(nested, L"7"), 0) << std::string(nested.begin(), nested.end());
    type(L"!b\r");
    const std::wstring inner = takeHistory();
    EXPECT_EQ(linesReading(inner, L"7"), 1) << std::string(inner.begin(), inner.end());
    // The bare name of a "C:" function is typed as a call of it.
    type(L"inner\r");
    const std::wstring byName = takeHistory();
    EXPECT_EQ(linesReading(byName, L"9"), 1) << std::string(byName.begin(), byName.end());
    EXPECT_EQ(byName.find(L"Unknown command"), std::wstring::npos);
}

} // namespace
