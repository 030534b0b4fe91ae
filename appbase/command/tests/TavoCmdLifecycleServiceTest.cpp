/*
 * Runs built-in, system variable, shell alias and plug-in commands through beginCommand,
 * executeCommand and endCommand, and checks what each stage does to the document. Recorders take
 * the place of the graphics, the pickfirst set, the lock reactor, the editor notifications and the
 * command line, and tests compare their lists with the expected order. Built-in commands report
 * into a run record kept by their factory; plug-in functions take no argument and report through a
 * global pointer that the fixture sets. A successful begin has to be matched by an end, called by
 * the test or by the plug-in context that took the service over, while a refused begin must leave
 * the document as it was.
 */
#include "TavoCmdLifecycleService.h"

#include "KtApDocManagerReactor.h"
#include "KtCmdAliasManager.h"
#include "KtDocLock.h"
#include "KtEdCommandStack.h"
#include "KtEdInputPointManager.h"
#include "KtRxDynLoadModuleProxy.h"
#include "PvAfxResource.h"
#include "PvEditorRecorder.h"
#include "PvFiberLibrary.h"
#include "PvSysvarAccess.h"
#include "PvSysvarTestSupport.h"
#include "PvSysvarValue.h"
#include "PvTestActiveDocument.h"
#include "PvTestDocShell.h"
#include "TavoAppHelpContext.h"
#include "TavoCommandGlobal.h"
#include "TavoCommandStore.h"
#include "TavoDocData.h"
#include "TavoDocDataContext.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoGraphics.h"
#include "TavoImpBuildInCommandContext.h"
#include "TavoPickfirstProc.h"
#include "TavoResBuf.h"
#include "TavoRxContext.h"
#include "TavoUserPreference.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Writes down the pickfirst actions asked of the document.
class PvLifecyclePickfirst : public TavoPickfirstProc
{
public:
    bool doAction(int action) override
    {
        // Tests compare the recorded numbers: 7 where the set is cleared, 4 where it is kept for
        // the command, 5 where it is highlighted again at the end.
        actions.push_back(action);
        return true;
    }

    std::vector<int> actions;
};

// Writes down the graphics requests, in order.
class PvLifecycleGraphics : public TavoGraphics
{
public:
    void repairScreenRect(const KtGsDCRect *) override { calls.push_back(L"repair"); }

    void drawCursor() override { calls.push_back(L"cursor"); }

    void clearHoverHL(bool redraw) override
    {
        // The flag goes into the text, so a call that clears the hover highlight without a redraw
        // would not match the expected list.
        calls.push_back(redraw ? L"hover redraw" : L"hover");
    }

    bool snapshot() override
    {
        calls.push_back(L"snapshot");
        return true;
    }

    void highlightSelectionSet(const TavoSelectSet *, bool highlight) override
    {
        calls.push_back(highlight ? L"highlight" : L"unhighlight");
    }

    // One list for all requests, because their order is checked as well as their number.
    std::vector<std::wstring> calls;
};

// Writes down the lock modes asked for.
class PvLifecycleLockReactor : public KtApDocManagerReactor
{
public:
    void documentLockModeWillChange(KtApDocument *, KtAp::DocLockMode, KtAp::DocLockMode to,
                                    KtAp::DocLockMode, const wchar_t *) override
    {
        // Recorded before the change takes place, so the first entry after a clear is the mode the
        // command asked for. Later entries are not checked.
        modes.push_back(to);
    }

    std::vector<KtAp::DocLockMode> modes;
};

// Lives in the factory and not in the command, so a test can still read it after the command
// object has been released.
struct PvLifecycleRun
{
    int created = 0;
    int released = 0;
    int executed = 0;
    int helpDepth = 0;
    std::wstring helpTopic;
    // The two context pointers are kept for comparison only; the contexts belong to the test.
    ITavoBuildInCommandContext *current = nullptr;
    ITavoBuildInCommandContext *serviceContext = nullptr;
    std::wstring sysVar;
};

class PvLifecycleCommand : public ITavoBuildInCommand
{
public:
    explicit PvLifecycleCommand(PvLifecycleRun *run) : m_run(run) {}

    int execute(ITavoBuildInCommandContext *context) override
    {
        ++m_run->executed;
        // Both the context and its variable name may be null; either way an empty string is
        // recorded.
        const wchar_t *sysVar = context ? context->getInputSystemVarName() : nullptr;
        m_run->sysVar = sysVar ? sysVar : L"";
        // The help context has to be read while the command runs, because it is already gone when
        // executeCommand returns.
        m_run->helpDepth = tavoHelpContextDepth();
        const wchar_t *topic = tavoHelpContextTopic();
        m_run->helpTopic = topic ? topic : L"";
        m_run->current = TavoCommandGlobal::getInstance()->curBuildInCmdCtx();
        m_run->serviceContext = TavoCommandGlobal::getInstance()->objectService()->context();
        // Tests expect this number back from executeCommand, which shows that the service passes
        // the command's answer through unchanged.
        return 5100;
    }

private:
    PvLifecycleRun *m_run;
};

// A factory whose command objects write down their run.
class PvLifecycleFactory : public ITavoCommandFactory
{
public:
    PvLifecycleFactory(std::wstring name, unsigned int flags)
        : name(std::move(name)), commandFlags(flags)
    {}

    ITavoBuildInCommand *create() override
    {
        // Stands for a factory that cannot make its command; nothing is counted, and beginCommand
        // has to fail.
        if (refuses)
            return nullptr;
        ++run.created;
        // The command writes into this factory's record through a plain pointer, so the factory
        // must outlive every command it makes.
        return new PvLifecycleCommand(&run);
    }

    void release(ITavoBuildInCommand *command) override
    {
        // Null is accepted but not counted, so released can be compared directly with created.
        if (command)
            ++run.released;
        delete command;
    }

    unsigned int flags() const override { return commandFlags; }

    void addFlags(unsigned int bits, bool set) override
    {
        // Touches just the given bits: from 0x6, clearing 0x2 leaves 0x4.
        commandFlags = set ? commandFlags | bits : commandFlags & ~bits;
    }

    const wchar_t *module() const override { return L"MORVA.exe"; }

    const wchar_t *globalName() const override { return name.c_str(); }

    const wchar_t *localName() const override { return name.c_str(); }

    const wchar_t *description() const override { return L""; }

    const wchar_t *helpTopicOverride() const override
    {
        // Null means that there is no override, in which case the service uses the global name as
        // its help topic.
        return topic.empty() ? nullptr : topic.c_str();
    }

    std::wstring name;
    unsigned int commandFlags;
    std::wstring topic;
    bool refuses = false;
    PvLifecycleRun run;
};

// Writes down the command notifications, in order.
class PvLifecycleEditorRecorder : public PvEditorRecorder
{
public:
    void commandWillStart(const wchar_t *name) override
    {
        // The prefix puts the kind of notification and the command's name in one string, so a
        // single list checks both and their order.
        events.push_back(L"start:" + text(name));
    }

    void commandEnded(const wchar_t *name) override { events.push_back(L"ended:" + text(name)); }

    void commandFailed(const wchar_t *name) override { events.push_back(L"failed:" + text(name)); }

private:
    // A wide string must not be built from a null pointer, so a missing name is written as visible
    // text.
    static std::wstring text(const wchar_t *name) { return name ? name : L"(null)"; }
};

// Keeps what is printed on the command line.
class PvLifecyclePrinter : public TavoUserInteraction
{
public:
    // Both ways of printing add to the same string, so a test need not know which one the service
    // uses.
    void displayText(const wchar_t *text, int) override { printed += text; }

    void print(const wchar_t *text) override { printed += text; }

    std::wstring printed;
};

// The active document of a test that reads what its user interaction prints.
class PvLifecyclePrintingDocument : public PvTestActiveDocument
{
public:
    // Sends what the services print for the active document to the printer, where the tests of
    // failing commands read it.
    TavoUserInteraction *userInteraction() override { return &printer; }

    PvLifecyclePrinter printer;
};

// What the plug-in command functions saw; the functions take no argument.
struct PvLifecycleRxRun
{
    // The fields mix orders and findings: waits, throws and nested are set by the test, the others
    // by the function. Starting values such as -1 show that a finding was never written.
    int calls = 0;
    void *fiber = nullptr;
    bool busy = false;
    std::wstring helpTopic;
    bool waits = false;
    bool throws = false;
    KtRxDynLoadModuleProxy *module = nullptr;
    int callDepth = -1;
    int resultType = -1;
    int functionCode = -1;
    TavoKrxCmdLifecycleService *nested = nullptr;
    int nestedResult = -1;
    void *nestedFiber = nullptr;
};

// Set in the fixture's constructor and cleared in its destructor, since it points at a member of
// the fixture.
PvLifecycleRxRun *g_lifecycleRxRun = nullptr;

// Notes its surroundings first and acts afterwards, in a fixed order: run a nested command, wait,
// throw. The findings are therefore complete even when the function never gets to its end.
void pvLifecycleRxFunction()
{
    PvLifecycleRxRun &run = *g_lifecycleRxRun;
    ++run.calls;
    run.fiber = PvFiberLibrary::KtGetCurrentFiber();
    // There may be no plug-in context, so it is tested for null here and again before the wait.
    TavoRxCmdContext *context = GetActiveRxCmdContext();
    run.busy = context && context->isBusy();
    const wchar_t *topic = tavoHelpContextTopic();
    run.helpTopic = topic ? topic : L"";
    if (TavoDocContext *docContext = GetTavoAppCtxActiveDocContext())
        run.module = docContext->rtExternalLispCmdModule();
    // A command may be made without a module; its call data is then left at the starting values.
    if (run.module) {
        run.callDepth = run.module->hqsAppData()->callDepth;
        run.resultType = run.module->hqsAppData()->resultType;
        run.functionCode = run.module->hqsAppData()->functionCode;
    }
    if (run.nested) {
        // The end is called only after a successful begin, as a refused command has nothing to
        // close.
        if (run.nested->beginCommand()) {
            run.nestedResult = run.nested->executeCommand(nullptr);
            run.nested->endCommand();
        }
    }
    // Control goes back to the test in the middle of this function. It continues after the call
    // only if the test resumes the fiber; if the command is dropped first, the frames are unwound
    // from here.
    if (run.waits && context)
        context->switchBackToParentRTCtx(); // waits for input, as a prompt would
    // Thrown last, so that the test can check the recorded call as well as the reported failure.
    if (run.throws)
        throw std::runtime_error("the plug-in gave up");
}

void pvLifecycleRxNestedFunction()
{
    // Compared with the outer function's fiber to show whether the nested command was given one of
    // its own.
    g_lifecycleRxRun->nestedFiber = PvFiberLibrary::KtGetCurrentFiber();
}

class TavoCmdLifecycleTest : public ::testing::Test
{
protected:
    TavoCmdLifecycleTest()
    {
        // The document comes first because the graphics, the pickfirst processor and the input
        // points below are all reached through it.
        doc = shell.addDocument();
        doc->view->graphics = &graphics;
        pickfirst = new PvLifecyclePickfirst;
        doc->GetTavoDocContext()->setPickfirstProc(pickfirst);
        // The reactor is a member of the fixture, so the destructor has to remove it before the
        // members are destroyed.
        shell.manager()->addReactor(&locks);
        g_lifecycleRxRun = &rxRun;
        // The document waits at the command prompt, as the command loop leaves it.
        points()->beginQuiescentState();
    }

    ~TavoCmdLifecycleTest() override
    {
        shell.manager()->removeReactor(&locks);
        // The preference is global and one test changes it, so the saved value goes back before
        // the next test.
        tavoGetUserPreference().PICKFIRST = m_savedPickfirst;
        g_lifecycleRxRun = nullptr;
    }

    TavoDocContext *context() const { return doc->GetTavoDocContext(); }

    TavoDocData *data() const { return ktedDocDataByDocContext(context()); }

    KtEdImpInputPointManager *points() const
    {
        // The cast reaches the implementation class, which offers the quiescent state that the
        // tests begin and query.
        return static_cast<KtEdImpInputPointManager *>(doc->document()->inputPointManager());
    }

    // Declared before the shell and so destroyed after it, because the document's view holds a
    // pointer to this object.
    PvLifecycleGraphics graphics;
    PvTestAppShell shell;
    PvLifecycleLockReactor locks;
    PvTestDwgDoc *doc = nullptr;
    PvLifecyclePickfirst *pickfirst = nullptr; // owned by the document context
    PvLifecycleRxRun rxRun;
    PvLifecycleEditorRecorder editor;

private:
    // Initialised before the constructor's body runs, so it holds the value from before the test.
    short m_savedPickfirst = tavoGetUserPreference().PICKFIRST;
};

TEST_F(TavoCmdLifecycleTest, LockModeFollowsTheTwoLockFlags)
{
    struct Case
    {
        unsigned int flags;
        KtAp::DocLockMode mode;
    };

    // The two flags are read together: neither asks for a write lock, 0x80000 alone for none,
    // 0x100000 alone for an exclusive write lock, and both for a read lock.
    const Case cases[] = {{0, KtAp::kLockWrite},
                          {0x80000, KtAp::kLockNotLocked},
                          {0x100000, KtAp::kLockExclusiveWrite},
                          {0x180000, KtAp::kLockRead}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(TavoCmdLifecycleService::lockModeForFlags(c.flags), c.mode);
        PvLifecycleFactory factory(L"LOCKER", c.flags);
        TavoBuildInCmdLifecycleService service(&factory);
        locks.modes.clear();
        ASSERT_TRUE(service.beginCommand());
        ASSERT_FALSE(locks.modes.empty());
        // Only the first request is compared, as it is the one made for the command; the list was
        // emptied just before the begin.
        EXPECT_EQ(locks.modes.front(), c.mode);
        service.endCommand();
        EXPECT_EQ(doc->document()->myLockMode(), KtAp::kLockNotLocked);
    }
}

TEST_F(TavoCmdLifecycleTest, RefusedLockRunsNothingAndTheCommandObjectGoesBack)
{
    PvLifecycleFactory factory(L"LINE", 0);
    {
        // Without a current document there is nothing to lock.
        ASSERT_TRUE(GetTavoCtxMgr()->noactivateSwitchDocContextTo(nullptr));
        // The inner block destroys the service, so the counts after it show that the command
        // object goes back without a call to endCommand.
        TavoBuildInCmdLifecycleService service(&factory);
        EXPECT_FALSE(service.beginCommand());
        // The document has to be current again before its state is read.
        ASSERT_TRUE(GetTavoCtxMgr()->noactivateSwitchDocContextTo(doc->document()));
        EXPECT_EQ(context()->cmdDepth(), 0);
        EXPECT_EQ(data()->activeCommandCount(), 0);
        EXPECT_TRUE(data()->_currentCommand.empty());
        EXPECT_TRUE(points()->isQuiescentState());
        EXPECT_TRUE(graphics.calls.empty());
    }
    EXPECT_EQ(factory.run.created, 1);
    EXPECT_EQ(factory.run.released, 1);

    // Another context writes the document alone: the lock is refused and the document stays as it
    // was, the plug-in mark too.
    KtDocLock *lock = doc->document()->docLock();
    void *ownContext = KtDbLockImp::curContext();
    // The address of this local serves as the identity of another lock context; its value is not
    // used.
    int writer = 0;
    KtDbLockImp::setCurContext(&writer);
    ASSERT_EQ(lock->beginLocked(KtAp::kLockExclusiveWrite, L"WRITER", false), Tavo::eOk);
    // The test's own context returns before the services begin, so they meet a lock held by
    // somebody else.
    KtDbLockImp::setCurContext(ownContext);
    {
        PvTestActiveDocument active;
        TavoBuildInCmdLifecycleService service(&factory);
        KtEdImpCommand plug(L"PLUG", L"PLUG", 0, pvLifecycleRxFunction, 0, nullptr, nullptr,
                            nullptr);
        TavoKrxCmdLifecycleService plugService(&plug);
        EXPECT_FALSE(service.beginCommand());
        EXPECT_FALSE(plugService.beginCommand());
        EXPECT_EQ(context()->cmdDepth(), 0);
        EXPECT_EQ(data()->activeCommandCount(), 0);
        // The mark of a running plug-in command must not be left behind when its lock is refused.
        EXPECT_EQ(data()->_pluginCommand, 0);
        EXPECT_EQ(active.undo.nestingDepth(), 0);
        EXPECT_TRUE(editor.events.empty());
        EXPECT_TRUE(points()->isQuiescentState());
    }
    // The lock is given back under the same context that took it.
    KtDbLockImp::setCurContext(&writer);
    EXPECT_EQ(lock->endLocked(), Tavo::eOk);
    KtDbLockImp::setCurContext(ownContext);
    // One object from each of the two refused built-in commands so far, and both were released.
    EXPECT_EQ(factory.run.created, 2);
    EXPECT_EQ(factory.run.released, 2);

    // A factory that makes no command object runs nothing either.
    locks.modes.clear();
    factory.refuses = true;
    TavoBuildInCmdLifecycleService refused(&factory);
    EXPECT_FALSE(refused.beginCommand());
    EXPECT_EQ(context()->cmdDepth(), 0);
    // No lock was requested at all, so the command object has to be made before the lock is asked
    // for.
    EXPECT_TRUE(locks.modes.empty());
}

TEST_F(TavoCmdLifecycleTest, UndoRecordFlagsFollowTheExactName)
{
    PvTestActiveDocument active;

    struct Case
    {
        const wchar_t *name;
        int flags;
    };

    // The comparison is case-sensitive: undo in lower case gets the flags of an ordinary command.
    // For U the record holds 0x10043 & 0xFFFF = 0x43; for OPEN it holds 0x3, the same as for LINE.
    const Case cases[] = {{L"UNDO", 0x10043},     {L"U", 0x10043},     {L"undo", 0x3},
                          {L"REDO", 0x10083},     {L"MREDO", 0x10083}, {L"OPEN", 0x10003},
                          {L"NEW", 0x10003},      {L"QNEW", 0x10003},  {L"CLOSE", 0x10003},
                          {L"CLOSEALL", 0x10003}, {L"LINE", 0x3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::wstring(c.name));
        PvLifecycleFactory factory(c.name, 0);
        TavoBuildInCmdLifecycleService service(&factory);
        ASSERT_TRUE(service.beginCommand());
        EXPECT_EQ(active.undo.nestingDepth(), 1);
        // Fatal, because the record is dereferenced on the line that follows.
        ASSERT_NE(active.undo.currentRecord(), nullptr);
        // The record keeps the low 16 bits; the rest only steered its opening.
        EXPECT_EQ(active.undo.currentRecord()->flags, c.flags & 0xFFFF);
        service.endCommand();
        EXPECT_EQ(active.undo.nestingDepth(), 0);
    }
}

TEST_F(TavoCmdLifecycleTest, CommandWithoutANameLeavesTheRunningCommandsUndoRecordOpen)
{
    PvTestActiveDocument active;
    PvLifecycleFactory outer(L"LINE", 0);
    PvLifecycleFactory unnamed(L"", 0);
    TavoBuildInCmdLifecycleService first(&outer);
    TavoBuildInCmdLifecycleService second(&unnamed);
    ASSERT_TRUE(first.beginCommand());
    ASSERT_TRUE(second.beginCommand());
    // Still 1 after the second begin: the unnamed command opened no record of its own.
    EXPECT_EQ(active.undo.nestingDepth(), 1);
    second.endCommand();
    // Its end must not close a record either, or LINE would go on without one.
    EXPECT_EQ(active.undo.nestingDepth(), 1);
    first.endCommand();
    EXPECT_EQ(active.undo.nestingDepth(), 0);
}

TEST_F(TavoCmdLifecycleTest, SixNestedCommandsLeaveTheLastFiveInCmdNames)
{
    PvSysvarMapsScope maps;
    ASSERT_TRUE(maps.started);
    const PvSysvarLink *row = tavoFindSysvar(L"CMDNAMES");
    ASSERT_NE(row, nullptr);
    // The text is copied out before the result buffer's content is released, and a null string
    // counts as empty.
    auto cmdNames = [row] {
        resbuf value = {};
        EXPECT_EQ(tavoGetSysvar(row, &value, false), RTNORM);
        std::wstring text = value.resval.rstring ? value.resval.rstring : L"";
        (void)ktutRelRbItemContent(value);
        return text;
    };

    // Each service points at its factory, so the objects are held by pointer and stay in place
    // while the vectors grow. The factories are declared first and therefore outlive the services.
    std::vector<std::unique_ptr<PvLifecycleFactory>> factories;
    std::vector<std::unique_ptr<TavoBuildInCmdLifecycleService>> services;
    for (int i = 1; i <= 6; ++i) {
        factories.push_back(std::make_unique<PvLifecycleFactory>(L"C" + std::to_wstring(i), 0));
        services.push_back(
                std::make_unique<TavoBuildInCmdLifecycleService>(factories.back().get()));
        ASSERT_TRUE(services.back()->beginCommand());
    }
    // The depth counts all six commands, while the list of names holds five, so C1 has dropped out
    // of CMDNAMES.
    EXPECT_EQ(context()->cmdDepth(), 6);
    EXPECT_EQ(data()->activeCommandCount(), 5);
    EXPECT_EQ(cmdNames(), L"C2C3C4C5C6");
    EXPECT_EQ(data()->_currentCommand, L"C6");

    // Nested commands end in reverse order, the innermost first.
    for (auto it = services.rbegin(); it != services.rend(); ++it)
        (*it)->endCommand();
    EXPECT_EQ(context()->cmdDepth(), 0);
    EXPECT_EQ(cmdNames(), L"");
    EXPECT_EQ(doc->document()->myLockMode(), KtAp::kLockNotLocked);
}

TEST_F(TavoCmdLifecycleTest, NoRepeatCommandKeepsTheCommandBeforeItAsTheLastCommand)
{
    PvLifecycleFactory line(L"LINE", 0);
    // The 0x800000 flag keeps a command from becoming the last one, so ZOOMX appears as the
    // current command but is not remembered.
    PvLifecycleFactory zoom(L"ZOOMX", 0x800000);
    TavoBuildInCmdLifecycleService first(&line);
    ASSERT_TRUE(first.beginCommand());
    // The document leaves its quiet state at the begin and returns to it at the end of the
    // outermost command.
    EXPECT_FALSE(points()->isQuiescentState());
    first.endCommand();
    EXPECT_TRUE(points()->isQuiescentState());
    EXPECT_EQ(data()->_lastCommand, L"LINE");
    EXPECT_TRUE(data()->_currentCommand.empty());

    TavoBuildInCmdLifecycleService second(&zoom);
    ASSERT_TRUE(second.beginCommand());
    EXPECT_EQ(data()->_currentCommand, L"ZOOMX");
    second.endCommand();
    EXPECT_EQ(data()->_lastCommand, L"LINE"); // Enter repeats LINE
    EXPECT_TRUE(data()->_currentCommand.empty());
}

TEST_F(TavoCmdLifecycleTest, TransparentOrExchangeCommandLeavesTheCommandNamesAlone)
{
    // Set by hand to look like a command already in progress, so any overwriting by the service
    // becomes visible.
    data()->_currentCommand = L"LINE";
    data()->_lastCommand = L"CIRCLE";
    PvLifecycleFactory zoom(L"ZOOM", 0x1);

    data()->_transparentCommand = true;
    {
        TavoBuildInCmdLifecycleService service(&zoom);
        ASSERT_TRUE(service.beginCommand());
        EXPECT_EQ(data()->_currentCommand, L"LINE");
        // The list of active commands does take the transparent command, although the current name
        // stays LINE.
        EXPECT_EQ(data()->activeCommand(0), L"ZOOM");
        service.endCommand();
        EXPECT_EQ(data()->_currentCommand, L"LINE");
        EXPECT_EQ(data()->_lastCommand, L"CIRCLE");
    }
    data()->_transparentCommand = false;

    // While a plug-in command drives the exchange the names are its own, and the document does
    // not come to rest at the end of a command it runs.
    TavoFiberDataExchangeContext *exchange = ktedGetFDEContextByDocContext(context());
    ASSERT_NE(exchange, nullptr);
    // Set directly on the exchange, without running a plug-in command, to put the document in the
    // state that the service checks for.
    exchange->setFlag(TavoFiberDataExchangeContext::kRxCmdActive);
    TavoBuildInCmdLifecycleService service(&zoom);
    ASSERT_TRUE(service.beginCommand());
    service.endCommand();
    EXPECT_EQ(data()->_currentCommand, L"LINE");
    EXPECT_EQ(data()->_lastCommand, L"CIRCLE");
    EXPECT_FALSE(points()->isQuiescentState());
    exchange->clearFlag(TavoFiberDataExchangeContext::kRxCmdActive);
}

TEST_F(TavoCmdLifecycleTest, GraphicsAreToldAroundTheCommand)
{
    PvLifecycleFactory line(L"LINE", 0);
    TavoBuildInCmdLifecycleService service(&line);
    ASSERT_TRUE(service.beginCommand());
    service.endCommand();
    // Compared as a whole, so a missing, extra or reordered request fails. The first entry is the
    // hover highlight cleared with its redraw flag set.
    const std::vector<std::wstring> expected = {L"hover redraw", L"repair", L"snapshot", L"cursor"};
    EXPECT_EQ(graphics.calls, expected);
}

TEST_F(TavoCmdLifecycleTest, PickfirstSetFollowsTheCommandFlagsAndThePreference)
{
    struct Case
    {
        unsigned int flags;
        short pickfirstOn;
        bool transparentRuns;
        std::vector<int> actions; // begin, then end
    };

    // The 0x2 flag works only together with PICKFIRST, and 0x4 changes just the end action, from 7
    // to 5. In the last row the begin action is missing but the set is still cleared at the end.
    const Case cases[] = {
            {0x0, 1, false, {7, 7}}, // the set is cleared
            {0x2, 1, false, {4, 7}}, // kept for the command without highlight and grips
            {0x2, 0, false, {7, 7}}, // PICKFIRST off clears it
            {0x6, 1, false, {4, 5}}, // highlighted again with its grips at the end
            {0x0, 1, true, {7}},     // inside a transparent run nothing happens at the beginning
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flags);
        tavoGetUserPreference().PICKFIRST = c.pickfirstOn;
        data()->_transparentCommand = c.transparentRuns;
        // Emptied for each row, since every row compares the complete list of actions.
        pickfirst->actions.clear();
        PvLifecycleFactory factory(L"SELECTOR", c.flags);
        TavoBuildInCmdLifecycleService service(&factory);
        ASSERT_TRUE(service.beginCommand());
        service.endCommand();
        EXPECT_EQ(pickfirst->actions, c.actions);
    }
    data()->_transparentCommand = false;
}

TEST_F(TavoCmdLifecycleTest, HelpTopicIsTheOverrideOrAGlobalNameShorterThan128)
{
    // The two lengths lie on either side of the limit: a name of 127 characters becomes the topic,
    // one of 128 does not.
    const std::wstring name127(127, L'H');
    const std::wstring name128(128, L'H');

    struct Case
    {
        std::wstring name;
        std::wstring topic;
        int depth;
        std::wstring pushed;
    };

    // A long name still gets a help context when the factory gives a topic of its own. With
    // neither a usable name nor an override nothing is pushed, and the depth stays 0.
    const Case cases[] = {{name127, L"", 1, name127},
                          {name128, L"", 0, L""},
                          {name128, L"lines.htm", 1, L"lines.htm"},
                          {L"", L"", 0, L""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.size());
        PvLifecycleFactory factory(c.name, 0);
        factory.topic = c.topic;
        TavoBuildInCmdLifecycleService service(&factory);
        ASSERT_TRUE(service.beginCommand());
        EXPECT_EQ(service.executeCommand(nullptr), 5100);
        EXPECT_EQ(factory.run.helpDepth, c.depth);
        EXPECT_EQ(factory.run.helpTopic, c.pushed);
        // Checked before endCommand, so it must be executeCommand that takes the help context away
        // again.
        EXPECT_EQ(tavoHelpContextDepth(), 0);
        service.endCommand();
    }
}

TEST_F(TavoCmdLifecycleTest, NotificationsBracketTheCommand)
{
    PvLifecycleFactory line(L"LINE", 0);
    TavoBuildInCmdLifecycleService service(&line);
    ASSERT_TRUE(service.beginCommand());
    service.endCommand();
    // Exactly one notification on each side, with the same name in both.
    EXPECT_EQ(editor.events, (std::vector<std::wstring>{L"start:LINE", L"ended:LINE"}));
}

TEST_F(TavoCmdLifecycleTest, PluginCommandRunsOnItsOwnFiberWithItsHelpContext)
{
    ASSERT_TRUE(shell.fibers);
    KtRxDynLoadModuleProxy module;
    // The number 12 is the function code that the command carries; the function has to find it in
    // its module's call data below.
    KtEdImpCommand command(L"PLUG", L"PLUG", 0, pvLifecycleRxFunction, 12, &module, nullptr,
                           nullptr);
    command.setHelpContext(L"plug.chm", L"plugging", 7);
    TavoKrxCmdLifecycleService service(&command);
    EXPECT_STREQ(service.commandName(), L"PLUG");

    ASSERT_TRUE(service.beginCommand());
    // The mark is set at the begin and stays until endCommand, longer than the function itself
    // runs.
    EXPECT_EQ(data()->_pluginCommand, 1);
    EXPECT_EQ(pickfirst->actions, std::vector<int>{7});
    EXPECT_EQ(service.executeCommand(nullptr), 0);
    EXPECT_EQ(rxRun.calls, 1);
    EXPECT_NE(rxRun.fiber, nullptr);
    // The function's fiber has to differ from the one the test runs on.
    EXPECT_NE(rxRun.fiber, PvFiberLibrary::KtGetCurrentFiber());
    EXPECT_TRUE(rxRun.busy);
    EXPECT_EQ(rxRun.helpTopic, L"plugging");
    EXPECT_EQ(tavoHelpContextDepth(), 0);
    // The function ran as a call of its module: current, with the call counted and coded.
    EXPECT_EQ(rxRun.module, &module);
    EXPECT_EQ(rxRun.callDepth, 1);
    EXPECT_EQ(rxRun.resultType, RB_VOID);
    EXPECT_EQ(rxRun.functionCode, 12);
    // The count was 1 inside the function and is back at 0 here, so the call of the module was
    // closed before executeCommand returned.
    EXPECT_EQ(module.hqsAppData()->callDepth, 0);
    EXPECT_EQ(context()->rtExternalLispCmdModule(), nullptr);
    EXPECT_FALSE(module.isBusy());
    EXPECT_EQ(context()->rxCmdContext(), nullptr);
    TavoFiberDataExchangeContext *exchange = ktedGetFDEContextByDocContext(context());
    ASSERT_NE(exchange, nullptr);
    // The exchange flag must be gone after the run; while it stands, the names of further commands
    // are left alone and the document does not come to rest.
    EXPECT_FALSE(exchange->hasFlag(TavoFiberDataExchangeContext::kRxCmdActive));

    service.endCommand();
    EXPECT_EQ(data()->_pluginCommand, 0);
    EXPECT_EQ(context()->cmdDepth(), 0);
    EXPECT_EQ(doc->document()->myLockMode(), KtAp::kLockNotLocked);
    EXPECT_EQ(editor.events, (std::vector<std::wstring>{L"start:PLUG", L"ended:PLUG"}));
}

// Runs OUTER, whose function runs INNER (help topic "inner") through its own service; OUTER
// gets outerTopic as its help topic when one is given.
void pvRunNestedPluginCommands(PvLifecycleRxRun &run, const wchar_t *outerTopic)
{
    KtEdImpCommand outer(L"OUTER", L"OUTER", 0, pvLifecycleRxFunction, 0, nullptr, nullptr,
                         nullptr);
    if (outerTopic)
        outer.setHelpContext(nullptr, outerTopic, 0);
    KtEdImpCommand inner(L"INNER", L"INNER", 0, pvLifecycleRxNestedFunction, 0, nullptr, nullptr,
                         nullptr);
    inner.setHelpContext(nullptr, L"inner", 0);
    TavoKrxCmdLifecycleService nested(&inner);
    // The outer function finds the inner service through this pointer and runs its whole begin,
    // execute and end before it returns.
    run.nested = &nested;
    TavoKrxCmdLifecycleService service(&outer);
    ASSERT_TRUE(service.beginCommand());
    EXPECT_EQ(service.executeCommand(nullptr), 0);
    service.endCommand();
    // The service is a local of this function, so the pointer must not outlive it.
    run.nested = nullptr;
}

TEST_F(TavoCmdLifecycleTest, PluginCommandStartedInsideAnotherRunsOnTheCurrentFiber)
{
    ASSERT_TRUE(shell.fibers);
    pvRunNestedPluginCommands(rxRun, nullptr);
    // Starts at -1, so 0 proves that the nested begin succeeded and the inner command ran to its
    // end.
    EXPECT_EQ(rxRun.nestedResult, 0);
    EXPECT_NE(rxRun.nestedFiber, nullptr);
    // A plug-in command started from another one gets no new fiber but shares that of the outer
    // command.
    EXPECT_EQ(rxRun.nestedFiber, rxRun.fiber);
    EXPECT_EQ(tavoHelpContextDepth(), 0);
    EXPECT_EQ(context()->rxCmdContext(), nullptr);
    EXPECT_EQ(context()->cmdDepth(), 0);
}

TEST_F(TavoCmdLifecycleTest, NestedPluginCommandsEachGiveBackTheirHelpContext)
{
    ASSERT_TRUE(shell.fibers);
    pvRunNestedPluginCommands(rxRun, L"outer");
    // Read by the outer function before it starts the inner one, so it shows the outer topic.
    EXPECT_EQ(rxRun.helpTopic, L"outer");
    // Both commands pushed a topic; a depth of 0 shows that each was taken off again.
    EXPECT_EQ(tavoHelpContextDepth(), 0);
    EXPECT_EQ(context()->rxCmdContext(), nullptr);
}

TEST_F(TavoCmdLifecycleTest, WaitingPluginCommandKeepsItsFiberUntilItsContextEndsIt)
{
    ASSERT_TRUE(shell.fibers);
    KtEdImpCommand command(L"WAITER", L"WAITER", 0, pvLifecycleRxFunction, 0, nullptr, nullptr,
                           nullptr);
    rxRun.waits = true;
    // Made on the heap because the plug-in context takes the service over further down and the
    // test gives it up.
    auto service = std::make_unique<TavoKrxCmdLifecycleService>(&command);
    ASSERT_TRUE(service->beginCommand());
    // The answer 1 means that the function is suspended and not finished; a command that has ended
    // answers 0.
    EXPECT_EQ(service->executeCommand(nullptr), 1);
    TavoRxCmdContext *rx = context()->rxCmdContext();
    ASSERT_NE(rx, nullptr);
    EXPECT_TRUE(rx->isPending());
    EXPECT_TRUE(rx->isBusy());
    // The command still counts as running, since no end has been called for it.
    EXPECT_EQ(context()->cmdDepth(), 1);

    // The dispatch hands the service over; the answer resumes the fiber and the function ends.
    rx->setLastKtEdCmdLifeService(service.release());
    // Resumes the function right after its wait, and control comes back here once it has run to
    // its end.
    rx->switchToCmdRTCtx();
    EXPECT_FALSE(rx->isBusy());
    (void)context()->popRxCmd(nullptr, true);
    EXPECT_EQ(context()->rxCmdContext(), nullptr);
    EXPECT_EQ(context()->cmdDepth(), 0);
    EXPECT_EQ(doc->document()->myLockMode(), KtAp::kLockNotLocked);
    // The test calls no endCommand itself, so the ended notification has to come from removing the
    // plug-in context, which closes the service it was given.
    EXPECT_EQ(editor.events, (std::vector<std::wstring>{L"start:WAITER", L"ended:WAITER"}));
}

TEST_F(TavoCmdLifecycleTest, ThrowingPluginCommandIsNamedAndReportedAsFailed)
{
    ASSERT_TRUE(shell.fibers);
    PvLifecyclePrintingDocument active;
    KtEdImpCommand command(L"BROKEN", L"BROKEN", 0, pvLifecycleRxFunction, 0, nullptr, nullptr,
                           nullptr);
    rxRun.throws = true;
    TavoKrxCmdLifecycleService service(&command);
    ASSERT_TRUE(service.beginCommand());
    // The exception must not leave executeCommand. The answer is the 0 of a finished command, and
    // the failure shows in the message and the notification.
    EXPECT_EQ(service.executeCommand(nullptr), 0);
    EXPECT_EQ(rxRun.calls, 1);
    EXPECT_EQ(context()->rxCmdContext(), nullptr);
    service.endCommand();

    EXPECT_EQ(active.printer.printed, L"\nCommand BROKEN stopped on an error.\n");
    // The failed notification takes the place of the ended one; the two are not sent together.
    EXPECT_EQ(editor.events, (std::vector<std::wstring>{L"start:BROKEN", L"failed:BROKEN"}));
    EXPECT_EQ(context()->cmdDepth(), 0);
    EXPECT_EQ(doc->document()->myLockMode(), KtAp::kLockNotLocked);

    // The same on the current fiber.
    active.printer.printed.clear();
    editor.events.clear();
    // The 0x10000 flag makes the function run on the fiber of the caller, which the comparison of
    // fibers below confirms.
    KtEdImpCommand here(L"HERE", L"HERE", 0x10000, pvLifecycleRxFunction, 0, nullptr, nullptr,
                        nullptr);
    TavoKrxCmdLifecycleService sameFiber(&here);
    ASSERT_TRUE(sameFiber.beginCommand());
    EXPECT_EQ(sameFiber.executeCommand(nullptr), 0);
    EXPECT_EQ(rxRun.fiber, PvFiberLibrary::KtGetCurrentFiber());
    sameFiber.endCommand();
    EXPECT_EQ(active.printer.printed, L"\nCommand HERE stopped on an error.\n");
    EXPECT_EQ(editor.events, (std::vector<std::wstring>{L"start:HERE", L"failed:HERE"}));
}

TEST_F(TavoCmdLifecycleTest, PluginCommandDroppedWhileItWaitsIsUnwoundAndNotReportedAsFailed)
{
    ASSERT_TRUE(shell.fibers);
    PvLifecyclePrintingDocument active;
    KtRxDynLoadModuleProxy module;
    // The last argument is an invented resource handle that the test uses just for comparison, to
    // see when the command's handle is current.
    KtEdImpCommand command(L"ABANDONED", L"ABANDONED", 0, pvLifecycleRxFunction, 0, &module,
                           nullptr, reinterpret_cast<void *>(0x40));
    rxRun.waits = true;
    // Kept so that the test can show that this handle is current again after the command has been
    // dropped.
    HINSTANCE resources = AfxGetResourceHandle();
    auto service = std::make_unique<TavoKrxCmdLifecycleService>(&command);
    ASSERT_TRUE(service->beginCommand());
    ASSERT_EQ(service->executeCommand(nullptr), 1);
    // The command's handle is still current while the function waits, so it has to be put back
    // when the fiber is unwound.
    EXPECT_EQ(AfxGetResourceHandle(), reinterpret_cast<HINSTANCE>(0x40));
    TavoRxCmdContext *rx = context()->rxCmdContext();
    ASSERT_NE(rx, nullptr);
    // The context now owns the service and will end the command when it is removed.
    rx->setLastKtEdCmdLifeService(service.release());

    // The command goes while its fiber is suspended in the function: the fiber's frames are
    // unwound, which is no failure of the command.
    (void)context()->popRxCmd(nullptr, true);
    EXPECT_EQ(context()->rxCmdContext(), nullptr);
    EXPECT_TRUE(active.printer.printed.empty());
    EXPECT_EQ(editor.events, (std::vector<std::wstring>{L"start:ABANDONED", L"ended:ABANDONED"}));
    EXPECT_EQ(AfxGetResourceHandle(), resources);
    EXPECT_EQ(context()->cmdDepth(), 0);
    // The call of the module was unwound with the fiber.
    EXPECT_EQ(module.hqsAppData()->callDepth, 0);
    EXPECT_EQ(context()->rtExternalLispCmdModule(), nullptr);
}

TEST_F(TavoCmdLifecycleTest, PluginCommandLeavesTheSelectionUnhighlighted)
{
    // No function is given, as the test checks just the begin and the end and never executes the
    // command.
    KtEdImpCommand command(L"PICKER", L"PICKER", 0x6, nullptr, 0, nullptr, nullptr, nullptr);
    // An invented object id makes the active selection set nonempty, so that there is something to
    // take the highlight off.
    GetActiveSelectionSetNoConst()->append(KtDbObjectId(reinterpret_cast<KtDbStub *>(8)));
    TavoKrxCmdLifecycleService service(&command);
    ASSERT_TRUE(service.beginCommand());
    EXPECT_EQ(pickfirst->actions, std::vector<int>{4});
    // Drops the requests made at the begin, so the first entry afterwards is the first thing that
    // endCommand asks for.
    graphics.calls.clear();
    service.endCommand();
    EXPECT_EQ(graphics.calls.front(), L"unhighlight");
    EXPECT_EQ(pickfirst->actions, (std::vector<int>{4, 5}));
    // The selection set is reached through a global function, so it is emptied by hand before the
    // test ends.
    GetActiveSelectionSetNoConst()->clear();
}

TEST_F(TavoCmdLifecycleTest, BuiltInCommandRunsInItsContextAndGivesItsObjectBack)
{
    TavoCommandGlobal *globals = TavoCommandGlobal::getInstance();
    TavoImpBuildInCommandContext outer(context());
    TavoImpBuildInCommandContext inner(context());
    // The outer context is set in both places, and the service has to replace both for the run and
    // put both back afterwards.
    globals->setCurBuildInCmdCtx(&outer);
    globals->objectService()->setContext(&outer);

    PvLifecycleFactory line(L"LINE", 0);
    TavoBuildInCmdLifecycleService service(&line);
    EXPECT_STREQ(service.commandName(), L"LINE");
    ASSERT_TRUE(service.beginCommand());
    EXPECT_NE(service.command(), nullptr);
    EXPECT_EQ(service.executeCommand(&inner), 5100);
    EXPECT_EQ(line.run.current, &inner);
    EXPECT_EQ(line.run.serviceContext, &inner);
    EXPECT_EQ(globals->curBuildInCmdCtx(), &outer);
    EXPECT_EQ(globals->objectService()->context(), &outer);
    service.endCommand();
    // After the end the service no longer holds the command, and the count below shows that it was
    // released once.
    EXPECT_EQ(service.command(), nullptr);
    EXPECT_EQ(line.run.released, 1);

    // Both settings point at locals of this test, so they are cleared before those go out of
    // scope.
    globals->setCurBuildInCmdCtx(nullptr);
    globals->objectService()->setContext(nullptr);

    // A service without a factory answers with a null name and no flags and refuses to begin.
    TavoBuildInCmdLifecycleService none(nullptr);
    EXPECT_EQ(none.commandName(), nullptr);
    EXPECT_EQ(none.commandFlags(), 0u);
    EXPECT_FALSE(none.beginCommand());
}

TEST_F(TavoCmdLifecycleTest, TransparentBuiltInCommandRunsWithoutAHelpContext)
{
    TavoImpBuildInCommandContext commandContext(context());
    data()->_transparentCommand = true;
    PvLifecycleFactory zoom(L"ZOOM", 0x1);
    TavoBuildInCmdLifecycleService service(&zoom);
    ASSERT_TRUE(service.beginCommand());
    EXPECT_EQ(service.executeCommand(&commandContext), 5100);
    EXPECT_EQ(zoom.run.executed, 1);
    // ZOOM would normally be pushed as the help topic, but a transparent run keeps the help
    // context of the command around it.
    EXPECT_EQ(zoom.run.helpDepth, 0);
    service.endCommand();
    data()->_transparentCommand = false;
}

TEST_F(TavoCmdLifecycleTest, SystemVariableCommandIsNamedAfterItsVariableAndTellsTheContext)
{
    static const wchar_t kVariable[] = L"OSMODE";
    PvLifecycleFactory factory(L"SYSVARCMD", 0);
    TavoImpBuildInCommandContext commandContext(context());
    TavoSysVarCmdLifecycleService service(&factory, kVariable);
    EXPECT_STREQ(service.commandName(), L"OSMODE");
    // This compares pointers and not text: the service keeps the caller's string without copying
    // it, so the string must live as long as the service.
    EXPECT_EQ(service.sysVarName(), kVariable);
    ASSERT_TRUE(service.beginCommand());
    EXPECT_EQ(data()->_currentCommand, L"OSMODE");
    EXPECT_EQ(service.executeCommand(&commandContext), 5100);
    EXPECT_EQ(factory.run.sysVar, L"OSMODE");
    // The context receives the same pointer, and it is still set after executeCommand has
    // returned.
    EXPECT_EQ(commandContext.getInputSystemVarName(), kVariable);
    service.endCommand();
    // The last command is the variable's name as well; the factory's name SYSVARCMD appears
    // nowhere.
    EXPECT_EQ(data()->_lastCommand, L"OSMODE");
    EXPECT_EQ(factory.run.released, 1);
    EXPECT_EQ(editor.events, (std::vector<std::wstring>{L"start:OSMODE", L"ended:OSMODE"}));
}

TEST_F(TavoCmdLifecycleTest, ExternalAliasRunsThroughTheAliasTable)
{
    AliasData alias;
    alias.name = KtString(L"NOTES");
    alias.target = KtString(L"NOTEPAD");
    alias.kind = 0;
    TavoShellCmdLifecycleService service(&alias);
    EXPECT_STREQ(service.commandName(), L"NOTES");
    // An alias has no flag word from a factory, so the service answers with 1 for it.
    EXPECT_EQ(service.commandFlags(), 1u);
    ASSERT_TRUE(service.beginCommand());
    EXPECT_EQ(locks.modes.front(), KtAp::kLockWrite);
    EXPECT_EQ(pickfirst->actions, std::vector<int>{7});
    // The service finds the alias in its table, runs it and answers 5100, the same number the
    // built-in test commands give.
    EXPECT_EQ(service.executeCommand(nullptr), 5100);
    service.endCommand();
    EXPECT_EQ(context()->cmdDepth(), 0);
    EXPECT_EQ(doc->document()->myLockMode(), KtAp::kLockNotLocked);
    EXPECT_EQ(editor.events, (std::vector<std::wstring>{L"start:NOTES", L"ended:NOTES"}));

    TavoShellCmdLifecycleService none(nullptr);
    EXPECT_EQ(none.commandName(), nullptr);
    // Without an alias the name is null and executing answers -5001 instead of running something.
    EXPECT_EQ(none.executeCommand(nullptr), -5001);
}

} // namespace
