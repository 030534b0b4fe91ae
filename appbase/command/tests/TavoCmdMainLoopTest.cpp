// The command main loop of a document fiber, fed by the user-input module: repetition, name
// prefixes, the no-such-command message, typed system-variable names, LISP expressions,
// transparent commands, screen picks and cancel.
#include "TavoCmdMainLoop.h"

#include "ITavoCoreUserIO.h"
#include "KtCmdAliasManager.h"
#include "KtEdCommand.h"
#include "KtEdCommandStack.h"
#include "KtEdInputPointManager.h"
#include "KtEdModule.h"
#include "PvFakeCommand.h"
#include "PvMorvaResource.h"
#include "PvSysvarAccess.h"
#include "PvSysvarTestSupport.h"
#include "PvSysvarValue.h"
#include "PvTestDocShell.h"
#include "PvTestFiberDocument.h"
#include "TavoCmdLineDataSrc.h"
#include "TavoCommandGlobal.h"
#include "TavoCommandStore.h"
#include "TavoDocData.h"
#include "TavoDocDataContext.h"
#include "TavoExternalLispCmdManager.h"
#include "TavoFDEUserInteraction.h"
#include "TavoGraphics.h"
#include "TavoImpBuildInCommandContext.h"
#include "TavoLispExprInteraction.h"
#include "TavoPickfirstProc.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoRuntimeContext.h"
#include "TavoSelectSet.h"
#include "TavoUserInteraction.h"
#include "TavoViewport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace TavoCoreUIO;

class PvLoopFactory;

int g_loopPlugInRuns = 0;

// A built-in command that counts its runs and may run a body of the test.
class PvLoopCommand : public ITavoBuildInCommand
{
public:
    explicit PvLoopCommand(PvLoopFactory *factory) : m_factory(factory) {}

    int execute(ITavoBuildInCommandContext *context) override;

private:
    PvLoopFactory *m_factory;
};

class PvLoopFactory : public ITavoCommandFactory
{
public:
    PvLoopFactory(const wchar_t *name, unsigned int flags) : m_name(name), m_flags(flags) {}

    ITavoBuildInCommand *create() override { return new PvLoopCommand(this); }

    void release(ITavoBuildInCommand *command) override { delete command; }

    unsigned int flags() const override { return m_flags; }

    void addFlags(unsigned int bits, bool set) override
    {
        m_flags = set ? (m_flags | bits) : (m_flags & ~bits);
    }

    const wchar_t *module() const override { return L"MORVA.exe"; }

    const wchar_t *globalName() const override { return m_name.c_str(); }

    const wchar_t *localName() const override { return m_name.c_str(); }

    const wchar_t *description() const override { return L"A test command"; }

    int runs = 0;
    std::function<void(ITavoBuildInCommandContext *)> body;
    /// The typed system-variable name each run saw.
    std::vector<std::wstring> varNames;

private:
    std::wstring m_name;
    unsigned int m_flags;
};

int PvLoopCommand::execute(ITavoBuildInCommandContext *context)
{
    ++m_factory->runs;
    const wchar_t *var = context ? context->getInputSystemVarName() : nullptr;
    m_factory->varNames.push_back(var ? var : L"");
    if (m_factory->body)
        m_factory->body(context);
    return 5100;
}

// Graphics that record the grip test and the clearing of grips.
class PvLoopGraphics : public TavoGraphics
{
public:
    int hitTestGrips(KtGsView *, double x, double y, int aperture) override
    {
        gripTests.push_back({int(x), int(y), aperture});
        return gripHits;
    }

    void clearGrips() override { ++gripClears; }

    void invalidate(bool, bool, bool) override { ++invalidations; }

    bool isActiveViewPerspective() const override { return perspective; }

    bool hasDrawableNeedRegen() const override { return needRegen; }

    void repairScreenRect(const KtGsDCRect *rect) override
    {
        if (!rect)
            ++repairs;
    }

    void applySysOsMode() override { ++osModeApplied; }

    TavoViewport *activeTavoViewport() const override { return viewport; }

    std::uint32_t cursorType() const override { return cursor; }

    void setCursorType(std::uint32_t type) override { cursor = type; }

    struct GripTest
    {
        int x;
        int y;
        int aperture;
    };

    std::vector<GripTest> gripTests;
    int gripHits = 0;
    int gripClears = 0;
    int invalidations = 0;
    bool perspective = false;
    bool needRegen = false;
    TavoViewport *viewport = nullptr;
    int repairs = 0;
    int osModeApplied = 0;
    std::uint32_t cursor = 1;
};

// A pickfirst process that records its actions and selections.
class PvLoopPickfirst : public TavoPickfirstProc
{
public:
    bool doAction(int action) override
    {
        actions.push_back(action);
        return true;
    }

    TavoSelectSet *getPickfirst() override { return &set; }

    bool pickfirstSelect(const KtGePoint3d &point, TavoAcquireInput *) override
    {
        selections.push_back(point);
        return true;
    }

    std::vector<int> actions;
    std::vector<KtGePoint3d> selections;
    TavoSelectSet set;
};

// A LISP-function manager that knows one function.
class PvLoopLispManager : public TavoExternalLispCmdBaseManager
{
public:
    KtEdCommand *findFuncCmd(const wchar_t *group, const wchar_t *name) override
    {
        asked.push_back(std::wstring(group ? group : L"") + L"|" + (name ? name : L""));
        std::wstring upper(name ? name : L"");
        for (wchar_t &c : upper)
            c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
        return upper == L"C:MYFN" ? &command : nullptr;
    }

    PvFakeCommand command{nullptr};
    std::vector<std::wstring> asked;
};

// A document of the test shell whose fiber runs the command loop on the user-input module's
// input object, with a command store holding the test's commands.
class PvCmdLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sysvars.started);
        ASSERT_TRUE(module.loaded());
        ASSERT_TRUE(shell.fibers);
        TavoDocContext::UninitialSharedData();
        shell.coreUIOModule = &module;
        TavoCommandStoreImpl::DestroyInstance();
        store = TavoCommandStoreImpl::InitialInstance()->openForRegist();
        ASSERT_NE(store, nullptr);

        doc = shell.addDocument();
        context = doc->GetTavoDocContext();
        doc->view->graphics = &graphics;
        pickfirst = new PvLoopPickfirst;
        context->setPickfirstProc(pickfirst);
        data = ktedDocDataByDocContext(context);
        ASSERT_NE(data, nullptr);
        input = context->coreUserIO();
        ASSERT_NE(input, nullptr);
        runtime = context->tavoRuntimeContext();
        ASSERT_NE(runtime, nullptr);

        pvTestSetFiberHooks(runtime);
    }

    void TearDown() override
    {
        pvTestCloseFiberDocuments(shell);
        TavoCommandStoreImpl::DestroyInstance();
    }

    // Starts the fiber; it runs until the loop first waits for input.
    void start() { pvTestStartFiber(runtime); }

    PvLoopFactory *add(const wchar_t *name, unsigned int flags = 0)
    {
        factories.push_back(std::make_unique<PvLoopFactory>(name, flags));
        EXPECT_EQ(store->registCommand(factories.back().get(), TavoCmd::CmdRegConflictManner(0)),
                  TavoCmd::kCmdRegistered);
        return factories.back().get();
    }

    // Types the keys and lets the document fiber take them.
    void type(const std::wstring &keys) { pvTestTypeKeys(input, runtime, keys); }

    void pick(int x, int y)
    {
        InputEvent press;
        press.kind = kPointerPress;
        press.x = x;
        press.y = y;
        ASSERT_TRUE(input->postInputRecord(&press));
        runtime->switchBackFromAppContext();
    }

    // What a command that starts repetition leaves in the document data.
    void setRepeatText(const wchar_t *text)
    {
        std::free(data->_repeatText);
        data->_repeatText =
                static_cast<wchar_t *>(std::calloc(std::wcslen(text) + 1, sizeof(wchar_t)));
        std::wcscpy(data->_repeatText, text);
    }

    TavoCmdLineDataSrc *commandLine() { return context->tavoDocDataContext()->cmdLineDataSrc(); }

    // Everything the command line shows, history lines joined by line feeds, then the prompt
    // and the text of the edit line; the command line is emptied.
    std::wstring takeCommandLine()
    {
        TavoCmdLineDataSrc *source = commandLine();
        std::wstring text;
        for (int i = 0; i < source->NumberOfHistoryLines(false); ++i) {
            TavoCmdLine *line = source->GetSingalLineAt(i, false);
            text += line ? line->GetText() : L"";
            text += L"\n";
        }
        text += source->EditorLine()->GetPrompText();
        text += source->EditorLine()->GetUserText();
        source->ClearHistory();
        (void)source->EditorLine()->reset(nullptr);
        return text;
    }

    PvSysvarMapsScope sysvars;
    PvTestLoadedCoreUIOModule module;
    PvTestAppShell shell;
    TavoCommandStoreImpl *store = nullptr;
    PvTestDwgDoc *doc = nullptr;
    TavoDocContext *context = nullptr;
    TavoDocData *data = nullptr;
    ITavoCoreUserIO *input = nullptr;
    TavoWin32RuntimeContext *runtime = nullptr;
    PvLoopGraphics graphics;
    PvLoopPickfirst *pickfirst = nullptr;
    std::vector<std::unique_ptr<PvLoopFactory>> factories;
};

std::wstring noSuchCommand(const std::wstring &text)
{
    return L"Unknown command \"" + text + L"\".    Press F1 for help.";
}

TEST_F(PvCmdLoopTest, EnterUnderscoreAndPeriodRepeatTheLastCommand)
{
    PvLoopFactory *regen = add(L"REGEN", 0x06);
    start();

    type(L"REGEN\r");
    EXPECT_EQ(regen->runs, 1);
    EXPECT_EQ(data->_lastCommand, L"REGEN");
    (void)takeCommandLine();

    type(L"\r");
    EXPECT_EQ(regen->runs, 2);
    // The repetition is echoed.
    EXPECT_NE(takeCommandLine().find(L"REGEN"), std::wstring::npos);

    type(L" ");
    EXPECT_EQ(regen->runs, 3);
    type(L"_\r");
    EXPECT_EQ(regen->runs, 4);
    type(L".\r");
    EXPECT_EQ(regen->runs, 5);
    type(L"regen\r");
    type(L"_'.REGEN\r");
    EXPECT_EQ(regen->runs, 7);
}

TEST_F(PvCmdLoopTest, PeriodRunsAnUndefinedCommandThePlainNameNoLonger)
{
    PvLoopFactory *regen = add(L"REGEN");
    start();
    ASSERT_TRUE(store->undefineCommandByGlobalName(L"REGEN"));
    (void)takeCommandLine();

    type(L"REGEN\r");
    EXPECT_EQ(regen->runs, 0);
    EXPECT_NE(takeCommandLine().find(noSuchCommand(L"REGEN")), std::wstring::npos);
    type(L"_REGEN\r");
    EXPECT_EQ(regen->runs, 0);

    type(L".REGEN\r");
    EXPECT_EQ(regen->runs, 1);
    type(L"._REGEN\r");
    EXPECT_EQ(regen->runs, 2);
}

TEST_F(PvCmdLoopTest, PrefixesAloneAndUnknownNamesPrintTheMessage)
{
    start();
    (void)takeCommandLine();
    type(L"'\r");
    EXPECT_NE(takeCommandLine().find(noSuchCommand(L"'")), std::wstring::npos);

    // A long name is cut so that the message stays below 512 characters.
    const std::wstring name(600, L'Q');
    type(name + L"\r");
    const std::wstring shown = takeCommandLine();
    const std::size_t at = shown.find(L"Unknown command");
    ASSERT_NE(at, std::wstring::npos);
    // The message is one history line.
    const std::wstring message = shown.substr(at, shown.find(L'\n', at) - at);
    const int formatLength = pvGetMorvaResourceString(5313).length();
    ASSERT_GT(formatLength, 0);
    EXPECT_LT(message.size(), 512u);
    const std::wstring cut = std::wstring(std::size_t(509 - formatLength), L'Q') + L"...";
    EXPECT_EQ(message, noSuchCommand(cut));

    // An empty line with no last command prints nothing.
    type(L"\r");
    EXPECT_EQ(takeCommandLine().find(L"Unknown command"), std::wstring::npos);
}

TEST_F(PvCmdLoopTest, TypedVariableNameRunsTheSystemVariableCommandWhenOneIsRegistered)
{
    start();
    (void)takeCommandLine();
    type(L"GRIPSIZE\r");
    EXPECT_NE(takeCommandLine().find(noSuchCommand(L"GRIPSIZE")), std::wstring::npos);

    PvLoopFactory variables(L"SETVAR", 0);
    ASSERT_EQ(store->registSysVarCommand(&variables), TavoCmd::kCmdRegistered);
    type(L"gripsize\r");
    EXPECT_EQ(variables.runs, 1);
    EXPECT_EQ(variables.varNames, (std::vector<std::wstring>{L"GRIPSIZE"}));
    EXPECT_EQ(takeCommandLine().find(L"Unknown command"), std::wstring::npos);
    // A registered command of the name comes first.
    PvLoopFactory *command = add(L"GRIPSIZE");
    type(L"GRIPSIZE\r");
    EXPECT_EQ(command->runs, 1);
    EXPECT_EQ(variables.runs, 1);
    EXPECT_EQ(store->unregistSysVarCommand(), &variables);
}

// A LISP expression turn of the pump that types nothing, so that what the loop queues stays.
class PvLoopKeptLispExpressions : public TavoLispExprInteraction
{
public:
    void doCoreInput(TavoMiscInteractionContext &) override {}
};

TEST_F(PvCmdLoopTest, LispExpressionsAndLispFunctionsAreQueued)
{
    PvLoopLispManager lisp;
    TavoExternalLispCmdBaseManager *former = tavoSetExternalLispCmdManager(&lisp);
    (void)context->userInteraction()->replaceMiscInteraction(
            TavoFDEUserInteraction::kLispExprInteraction,
            std::make_unique<PvLoopKeptLispExpressions>());
    start();
    TavoLispExprInput *expressions = tavoLispExprInput(context);
    ASSERT_NE(expressions, nullptr);

    type(L"(setq a 1)\r");
    type(L"!a\r");
    type(L"myfn\r");
    ASSERT_EQ(expressions->count(), 3);
    std::vector<std::wstring> queued;
    while (expressions->unqueueExpr())
        queued.push_back(expressions->currentExpr()->kwszPtr());
    EXPECT_EQ(queued, (std::vector<std::wstring>{L"(setq a 1)", L"!a", L"(C:myfn)"}));
    EXPECT_EQ(data->_currentCommand, L"myfn");
    EXPECT_EQ(lisp.asked, (std::vector<std::wstring>{L"*APP(0x00000000)|C:myfn"}));
    EXPECT_EQ(takeCommandLine().find(L"Unknown command"), std::wstring::npos);

    type(L"other\r");
    EXPECT_EQ(expressions->count(), 0);
    EXPECT_NE(takeCommandLine().find(noSuchCommand(L"other")), std::wstring::npos);
    tavoSetExternalLispCmdManager(former);
}

// The queue types an expression back; one the editor cannot start (this drawing has no
// database for its undo record) is reported once rather than queued again for ever.
TEST_F(PvCmdLoopTest, QueuedLispExpressionThatCannotStartIsReportedOnce)
{
    start();
    (void)takeCommandLine();
    type(L"(setq a 1)\r");
    const std::wstring shown = takeCommandLine();
    const std::wstring message = noSuchCommand(L"(setq a 1)");
    const std::size_t at = shown.find(message);
    EXPECT_NE(at, std::wstring::npos);
    EXPECT_EQ(shown.find(message, at + 1), std::wstring::npos);
    EXPECT_EQ(tavoLispExprInput(context)->count(), 0);
}

TEST_F(PvCmdLoopTest, RepeatTextRunsUntilAStopName)
{
    PvLoopFactory *open = add(L"OPEN");
    PvLoopFactory *again = add(L"AGAIN");
    PvLoopFactory *starter = add(L"RPT");
    starter->body = [&](ITavoBuildInCommandContext *) { setRepeatText(L"open"); };
    // AGAIN repeats itself three times, then stops by repeating OPEN.
    again->body = [&](ITavoBuildInCommandContext *) {
        if (again->runs == 3)
            setRepeatText(L"OPEN");
    };
    start();

    type(L"RPT\r");
    EXPECT_EQ(starter->runs, 1);
    EXPECT_EQ(open->runs, 1);
    EXPECT_EQ(data->_repeatText, nullptr);

    setRepeatText(L"AGAIN");
    data->_repeatSkipEcho = 1;
    type(L"AGAIN\r");
    EXPECT_EQ(again->runs, 3);
    EXPECT_EQ(open->runs, 2);
    EXPECT_EQ(data->_repeatText, nullptr);
}

TEST_F(PvCmdLoopTest, CancelInsideARepeatedCommandEndsTheRepetition)
{
    PvLoopFactory *ask = add(L"ASK");
    TavoDocContext *docContext = context;
    ask->body = [&](ITavoBuildInCommandContext *) {
        setRepeatText(L"ASK");
        docContext->coreUserIO()->textBuffer()->clear();
        (void)ktedGetActiveUserInteraction(docContext)->requireNextOperation();
    };
    start();

    type(L"ASK\r");
    type(L"\x1b");
    EXPECT_EQ(ask->runs, 1);
    EXPECT_EQ(data->_repeatText, nullptr);
    // Input the command takes keeps it repeating.
    type(L"ASK\r");
    type(L"\r");
    EXPECT_EQ(ask->runs, 3);
    type(L"\x1b");
    EXPECT_EQ(ask->runs, 3);
}

TEST_F(PvCmdLoopTest, CommandAliasesRunTheirCommandAndTakeOverTheRepeatText)
{
    KtCmdAliasManager *aliases = ktCmdAliasManagerPtr();
    ASSERT_TRUE(aliases->parseLine(L"RG,*REGEN"));
    PvLoopFactory *regen = add(L"REGEN");
    PvLoopFactory *open = add(L"OPEN");
    std::vector<std::wstring> repeated;
    regen->body = [&](ITavoBuildInCommandContext *) {
        repeated.push_back(data->_repeatText ? data->_repeatText : L"");
        if (regen->runs == 3)
            setRepeatText(L"OPEN");
    };
    start();

    type(L"'rg\r");
    EXPECT_EQ(regen->runs, 1);
    // Typed while "rg" repeats, the alias makes its command the repeat text.
    setRepeatText(L"rg");
    type(L"rg\r");
    EXPECT_EQ(regen->runs, 3);
    EXPECT_EQ(repeated, (std::vector<std::wstring>{L"", L"REGEN", L"REGEN"}));
    EXPECT_EQ(open->runs, 1);
    EXPECT_EQ(data->_repeatText, nullptr);

    // An external alias runs through the shell and is no unknown command.
    ASSERT_TRUE(aliases->parseLine(L"SH,sh,1"));
    (void)takeCommandLine();
    type(L"sh\r");
    EXPECT_EQ(takeCommandLine().find(L"Unknown command"), std::wstring::npos);
    EXPECT_EQ(regen->runs, 3);
    aliases->uninitAliasNameList();
}

TEST_F(PvCmdLoopTest, TransparentCommandResumesTheWaitingCommand)
{
    PvLoopFactory *waiting = add(L"WAIT", 0x1);
    PvLoopFactory *zoom = add(L"TZ", 0x1);
    PvLoopFactory *other = add(L"TZ2", 0x1);
    PvLoopFactory *plain = add(L"PLAIN");
    PvLoopFactory *flat = add(L"FLAT", 0x1 | 0x8);
    graphics.perspective = true;
    TavoDocContext *docContext = context;
    std::vector<bool> answers;
    std::vector<std::wstring> texts;
    waiting->body = [&](ITavoBuildInCommandContext *) {
        TavoAcquireInput *request = docContext->acquireInput();
        request->setKeywordList(L"Yes No");
        request->setCursor(3);
        // As a request starting: the requested cursor is shown.
        request->applyRequestedCursor();
        TavoUserInteraction *ui = ktedGetActiveUserInteraction(docContext);
        ui->prompt(L"Pick point: ");
        // A typed "'" name runs transparently inside the request; the request itself gets the
        // names that cannot run, as text.
        for (int i = 0; i < 3; ++i) {
            wchar_t typed[64] = {};
            if (ui->getString(typed, 64, nullptr) != 5100)
                return;
            texts.emplace_back(typed);
        }
    };
    zoom->body = [&](ITavoBuildInCommandContext *) {
        TavoAcquireInput *request = docContext->acquireInput();
        request->setKeywordList(L"In Out");
        request->setCursor(1);
        // Only one transparent command runs at a time.
        answers.push_back(TryToParseExecuteAsATransparentCmd(L"TZ2"));
    };
    start();

    type(L"WAIT\r");
    (void)takeCommandLine();
    EXPECT_EQ(data->_currentCommand, L"WAIT");
    const unsigned flagsBefore = context->acquireInput()->ctxFlags();
    type(L"'TZ\r");
    EXPECT_EQ(zoom->runs, 1);
    EXPECT_EQ(other->runs, 0);
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_TRUE(texts.empty());
    const std::wstring shown = takeCommandLine();
    EXPECT_NE(shown.find(L"\nResuming command: WAIT\n"), std::wstring::npos) << shown.c_str();
    EXPECT_EQ(commandLine()->GetLastPrompt(), std::wstring(L"Pick point: "));
    EXPECT_EQ(context->acquireInput()->keywordList(), L"Yes No");
    EXPECT_EQ(context->acquireInput()->cursor(), 3);
    EXPECT_EQ(context->acquireInput()->ctxFlags(), flagsBefore | 0x300000u);
    EXPECT_FALSE(data->_transparentCommand);
    EXPECT_EQ(data->_currentCommand, L"WAIT");

    // A command without the transparent flag, and the waiting command itself (CMDNAMES), are
    // refused.
    type(L"'PLAIN\r");
    type(L"'WAIT\r");
    EXPECT_EQ(plain->runs, 0);
    EXPECT_EQ(waiting->runs, 1);
    // Nor does a command refused in a perspective view run in one.
    (void)takeCommandLine();
    type(L"'FLAT\r");
    EXPECT_EQ(flat->runs, 0);
    EXPECT_NE(takeCommandLine().find(L"Command may not be invoked in a perspective view!"),
              std::wstring::npos);
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"'PLAIN", L"'WAIT", L"'FLAT"}));
    EXPECT_EQ(data->_lastCommand, L"WAIT");
}

TEST_F(PvCmdLoopTest, ScreenPickTestsGripsWithHalfTheGripSize)
{
    // The variable's row gets a home for its value for the test.
    PvSysvarLink *row = tavoFindSysvar(L"GRIPSIZE");
    ASSERT_NE(row, nullptr);

    struct StorageScope
    {
        PvSysvarLink *row;
        void *former;

        ~StorageScope() { row->storage = former; }
    } scope{row, row->storage};

    short gripSize = 5;
    row->storage = &gripSize;
    start();

    pick(40, 30);
    ASSERT_EQ(graphics.gripTests.size(), 1u);
    EXPECT_EQ(graphics.gripTests[0].x, 40);
    EXPECT_EQ(graphics.gripTests[0].y, 30);
    EXPECT_EQ(graphics.gripTests[0].aperture, 2);
    // No grip was hit: a pickfirst selection starts at the picked point, the new last point.
    ASSERT_EQ(pickfirst->selections.size(), 1u);
    EXPECT_EQ(pickfirst->selections[0].x, 40.0);
    EXPECT_EQ(data->_currentLastX().lastPoint.y, 30.0);

    gripSize = 9;
    graphics.gripHits = 1;
    pick(5, 6);
    ASSERT_EQ(graphics.gripTests.size(), 2u);
    EXPECT_EQ(graphics.gripTests[1].aperture, 4);
    EXPECT_EQ(pickfirst->selections.size(), 1u);

    // A variable that cannot be read gives the aperture 2.
    row->storage = nullptr;
    pick(7, 8);
    ASSERT_EQ(graphics.gripTests.size(), 3u);
    EXPECT_EQ(graphics.gripTests[2].aperture, 2);
}

// A viewport whose user coordinate system lies 100 units right of the world's origin.
class PvLoopShiftedViewport : public TavoViewport
{
public:
    KtGePoint3d ucs2wcs(const KtGePoint3d &point) const override
    {
        return KtGePoint3d(point.x + 100.0, point.y, point.z);
    }
};

TEST_F(PvCmdLoopTest, ScreenPickSelectsInTheViewportsUcsAndKeepsTheWorldPoint)
{
    PvLoopShiftedViewport viewport;
    graphics.viewport = &viewport;
    start();

    pick(40, 30);
    graphics.viewport = nullptr;
    // The pickfirst selection reads the point as picked; the last point is the world point.
    ASSERT_EQ(pickfirst->selections.size(), 1u);
    EXPECT_EQ(pickfirst->selections[0].x, 40.0);
    EXPECT_EQ(data->_currentLastX().lastPoint.x, 140.0);
}

// Hears when the document's input comes to rest at the command prompt and when it leaves it.
class PvLoopQuiescence : public KtEdInputContextReactor
{
public:
    void beginQuiescentState() override { events += L'b'; }

    void endQuiescentState() override { events += L'e'; }

    std::wstring events;
};

TEST_F(PvCmdLoopTest, ThePromptAPickAndACommandReachTheDocumentsInputPointManager)
{
    PvLoopFactory *regen = add(L"REGEN", 0x06);
    auto *points = static_cast<KtEdImpInputPointManager *>(doc->document()->inputPointManager());
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points, ktedInputPointManagerOf(doc->document()));
    PvLoopQuiescence reactor;
    ASSERT_EQ(points->addInputContextReactor(&reactor), Tavo::eOk);
    start();
    // Waiting at the command prompt is the state of rest.
    EXPECT_TRUE(points->isQuiescentState());
    EXPECT_EQ(reactor.events, L"b");
    // A pick at the prompt leaves it; the next prompt comes back to it.
    pick(40, 30);
    EXPECT_EQ(reactor.events, L"beb");
    // A command runs out of it.
    type(L"REGEN\r");
    EXPECT_EQ(regen->runs, 1);
    EXPECT_EQ(reactor.events, L"bebeb");
    EXPECT_TRUE(points->isQuiescentState());
    EXPECT_EQ(points->removeInputContextReactor(&reactor), Tavo::eOk);
}

TEST_F(PvCmdLoopTest, CancelClearsTheSelectionUnlessLispOrAScriptRuns)
{
    start();
    type(L"\x1b");
    EXPECT_EQ(pickfirst->actions, (std::vector<int>{TavoPickfirstProc::kClear}));
    EXPECT_EQ(graphics.gripClears, 1);

    // While a LISP-defined command evaluates, or in the input state 8, a cancel does nothing.
    for (std::uint32_t state : {0x01u, 0x08u, 0x0Cu}) {
        data->_scriptCmdLineState = state;
        type(L"\x1b");
    }
    EXPECT_EQ(pickfirst->actions.size(), 1u);
    data->_scriptCmdLineState = 0x10;
    type(L"\x1b");
    EXPECT_EQ(pickfirst->actions.size(), 2u);
    data->_scriptCmdLineState = 0;
}

void loopPlugInFunction()
{
    ++g_loopPlugInRuns;
}

TEST_F(PvCmdLoopTest, OnlyPlugInCommandsRunAsRegisteredCommands)
{
    KtEdModule::initialize();

    struct ModuleScope
    {
        ~ModuleScope() { KtEdModule::unInitialize(); }
    } moduleScope;

    KtEdCommandStack *stack = ktedRegisteredCommandStack();
    ASSERT_NE(stack, nullptr);
    KtEdCommand *plugIn = nullptr;
    ASSERT_EQ(stack->addCommand(L"LOOPTESTS", L"PLUGCMD", L"PLUGLOCAL", int(kCmdFlagSameFiber),
                                &loopPlugInFunction, nullptr, 0, nullptr, &plugIn),
              Tavo::eOk);
    PvLoopFactory *builtIn = add(L"BUILTIN");
    PvLoopFactory *caller = add(L"CALLER");
    std::vector<bool> answers;
    caller->body = [&](ITavoBuildInCommandContext *) {
        for (const wchar_t *text : {L"plugcmd", L"PlugLocal", L"BUILTIN", L"NOSUCH", L""})
            answers.push_back(TryToParseExecuteOnlyAsRegCmd(text));
        answers.push_back(TryToParseExecuteOnlyAsRegCmd(nullptr));
    };
    g_loopPlugInRuns = 0;
    start();

    type(L"CALLER\r");
    EXPECT_EQ(answers, (std::vector<bool>{true, true, false, false, false, false}));
    EXPECT_EQ(g_loopPlugInRuns, 2);
    EXPECT_EQ(builtIn->runs, 0);
    // Typed, the plug-in command runs through the loop as well.
    type(L"PLUGCMD\r");
    EXPECT_EQ(g_loopPlugInRuns, 3);
}

TEST_F(PvCmdLoopTest, EachPassRepairsTheScreenAndTheDialogSwitchHoldsForOneCommand)
{
    PvLoopFactory *first = add(L"FIRST");
    PvLoopFactory *second = add(L"SECOND");
    std::vector<bool> dialogs;
    first->body = [&](ITavoBuildInCommandContext *) {
        dialogs.push_back(ktedIsDialogInitialized());
    };
    second->body = first->body;
    start();
    EXPECT_EQ(graphics.repairs, 0);
    EXPECT_EQ(graphics.osModeApplied, 1);
    // Drawables waiting for a regeneration get the screen repaired before the next request.
    graphics.needRegen = true;
    type(L"\r");
    EXPECT_GT(graphics.repairs, 0);
    EXPECT_EQ(graphics.osModeApplied, 2);

    graphics.needRegen = false;
    ktedInitDialog(true);
    type(L"FIRST\r");
    type(L"SECOND\r");
    EXPECT_EQ(dialogs, (std::vector<bool>{true, false}));
    EXPECT_FALSE(ktedIsDialogInitialized());
    EXPECT_EQ(graphics.osModeApplied, 4);
}

TEST_F(PvCmdLoopTest, FiberStartKeepsOnlyTheSecondBitOfDbmod)
{
    data->_dbmod = 0x1F;
    start();
    EXPECT_EQ(data->_dbmod, 2);
}

TEST_F(PvCmdLoopTest, FiberStartAfterARepairingRecoveryKeepsDbmod)
{
    TavoCommandGlobal::getInstance()->setRecoverCmdFixed(1);
    data->_dbmod = 0x1F;
    start();
    EXPECT_EQ(data->_dbmod, 0x1F);
    EXPECT_EQ(TavoCommandGlobal::getInstance()->recoverCmdFixed(), 0);
}

// The repair is asked of the main application service: without one the fiber starts as after
// any opening, and the flag is left for the service to report.
TEST_F(PvCmdLoopTest, FiberStartWithoutTheMainServiceIgnoresTheRepair)
{
    TavoCommandGlobal::getInstance()->setRecoverCmdFixed(1);
    shell.withHostServices = false;
    data->_dbmod = 0x1F;
    start();
    EXPECT_EQ(data->_dbmod, 2);
    EXPECT_EQ(TavoCommandGlobal::getInstance()->recoverCmdFixed(), 1);
    shell.withHostServices = true;
    TavoCommandGlobal::getInstance()->setRecoverCmdFixed(0);
}

TEST(TavoCmdMainLoop, NullRuntimeContextsAreRefused)
{
    EXPECT_THROW(TavoCommandContextEntryPoint(nullptr), const wchar_t *);
    EXPECT_THROW(TavoLspContextEntryPoint(nullptr), const wchar_t *);
    int something = 0;
    EXPECT_NO_THROW(TavoLspContextEntryPoint(&something));
    EXPECT_EQ(ktedIsCancel(), 0);
}

TEST(TavoCmdMainLoop, RepeatStopNamesMatchAsTypedIgnoringCase)
{
    const struct
    {
        const wchar_t *text;
        bool repeats;
    } cases[] = {
            {nullptr, false},  {L"OPEN", false},          {L"saveas", false},
            {L"Close", false}, {L"stylesmanager", false}, {L"_OPEN", true},
            {L"OPEN ", true},  {L"LINE", true},           {L"", true},
    };

    for (const auto &c : cases)
        EXPECT_EQ(isSupportForMultipleCmd(c.text), c.repeats) << (c.text ? c.text : L"(null)");
}

TEST(TavoCmdMainLoop, PrefixesComeInAnyOrderAndNumber)
{
    const struct
    {
        const wchar_t *text;
        const wchar_t *name;
        int bits;
    } cases[] = {
            {L"LINE", L"LINE", 0}, {L"_LINE", L"LINE", 1},     {L"'_.LINE", L"LINE", 7},
            {L"._'_Z", L"Z", 7},   {L"(+ 1 2)", L"+ 1 2)", 8}, {L"!a", L"a", 8},
            {L"'", L"'", 2},       {L"_.", L"_.", 5},          {L"", L"", 0},
    };

    for (const auto &c : cases) {
        int bits = -1;
        EXPECT_EQ(std::wstring(tavoGetCmdStrPrefixStates(c.text, &bits)), c.name);
        EXPECT_EQ(bits, c.bits);
    }
}

// A user interaction that keeps what it was asked to display.
class PvLoopEcho : public TavoUserInteraction
{
public:
    void displayText(const wchar_t *text, int) override { shown += text; }

    void print(const wchar_t *text) override { shown += text; }

    std::wstring shown;
};

TEST(TavoCmdMainLoop, LastCommandReplacesTheBufferAndIsEchoed)
{
    TavoDocData docData;
    PvLoopEcho echo;
    TavoTextEditorBuffer buffer;
    std::wcscpy(buffer.text, L"old");
    buffer.length = 4;
    buffer.selStart = 1;
    buffer.selEnd = 3;

    prepareLastCommandToRun(&buffer, &echo, &docData);
    EXPECT_EQ(buffer.length, 1);
    EXPECT_EQ(echo.shown, L"");

    docData._lastCommand = L"CIRCLE";
    prepareLastCommandToRun(&buffer, &echo, &docData);
    EXPECT_EQ(std::wstring(buffer.text), L"CIRCLE");
    EXPECT_EQ(buffer.length, 7);
    EXPECT_EQ(buffer.selStart, 6);
    EXPECT_EQ(buffer.selEnd, 6);
    EXPECT_EQ(buffer.modified, 1);
    EXPECT_EQ(echo.shown, L"CIRCLE");

    // A name longer than the buffer is cut to what fits.
    docData._lastCommand.assign(3000, L'X');
    prepareLastCommandToRun(&buffer, &echo, &docData);
    EXPECT_EQ(buffer.length, TavoTextEditorBuffer::kCapacity);
    EXPECT_EQ(buffer.text[TavoTextEditorBuffer::kCapacity - 1], L'\0');
    EXPECT_EQ(buffer.selStart, TavoTextEditorBuffer::kCapacity - 1);
}

TEST(TavoCmdMainLoop, PickWithoutAPointSaysSo)
{
    PvLoopEcho echo;
    handleScreenPointPick(&echo, nullptr);
    EXPECT_EQ(echo.shown, L"Pick entity or selection window is not functional now!\n");
}

} // namespace
