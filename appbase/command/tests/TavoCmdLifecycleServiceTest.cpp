#include "TavoCmdLifecycleService.h"

#include "KtApDocManagerReactor.h"
#include "KtEdCommandStack.h"
#include "KtEdInputPointManager.h"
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
#include "TavoPickfirstProc.h"
#include "TavoResBuf.h"
#include "TavoRxContext.h"
#include "TavoUserPreference.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Writes down the pickfirst actions asked of the document.
class PvLifecyclePickfirst : public TavoPickfirstProc
{
public:
    void doAction(int action) override { actions.push_back(action); }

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
        calls.push_back(redraw ? L"hover redraw" : L"hover");
    }

    void snapshot() override { calls.push_back(L"snapshot"); }

    void highlightSelectionSet(const TavoSelectSet *, bool highlight) override
    {
        calls.push_back(highlight ? L"highlight" : L"unhighlight");
    }

    std::vector<std::wstring> calls;
};

// Writes down the lock modes asked for.
class PvLifecycleLockReactor : public KtApDocManagerReactor
{
public:
    void documentLockModeWillChange(KtApDocument *, KtAp::DocLockMode, KtAp::DocLockMode to,
                                    KtAp::DocLockMode, const wchar_t *) override
    {
        modes.push_back(to);
    }

    std::vector<KtAp::DocLockMode> modes;
};

struct PvLifecycleRun
{
    int created = 0;
    int released = 0;
    int executed = 0;
    int helpDepth = 0;
    std::wstring helpTopic;
    ITavoBuildInCommandContext *current = nullptr;
    ITavoBuildInCommandContext *serviceContext = nullptr;
};

class PvLifecycleCommand : public ITavoBuildInCommand
{
public:
    explicit PvLifecycleCommand(PvLifecycleRun *run) : m_run(run) {}

    int execute(ITavoBuildInCommandContext *) override
    {
        ++m_run->executed;
        m_run->helpDepth = tavoHelpContextDepth();
        const wchar_t *topic = tavoHelpContextTopic();
        m_run->helpTopic = topic ? topic : L"";
        m_run->current = TavoCommandGlobal::getInstance()->curBuildInCmdCtx();
        m_run->serviceContext = TavoCommandGlobal::getInstance()->objectService()->context();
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
        if (refuses)
            return nullptr;
        ++run.created;
        return new PvLifecycleCommand(&run);
    }

    void release(ITavoBuildInCommand *command) override
    {
        if (command)
            ++run.released;
        delete command;
    }

    unsigned int flags() const override { return commandFlags; }

    void addFlags(unsigned int bits, bool set) override
    {
        commandFlags = set ? commandFlags | bits : commandFlags & ~bits;
    }

    const wchar_t *module() const override { return L"MORVA.exe"; }

    const wchar_t *globalName() const override { return name.c_str(); }

    const wchar_t *localName() const override { return name.c_str(); }

    const wchar_t *description() const override { return L""; }

    const wchar_t *helpTopicOverride() const override
    {
        return topic.empty() ? nullptr : topic.c_str();
    }

    std::wstring name;
    unsigned int commandFlags;
    std::wstring topic;
    bool refuses = false;
    PvLifecycleRun run;
};

class TavoCmdLifecycleTest : public ::testing::Test
{
protected:
    TavoCmdLifecycleTest()
    {
        doc = shell.addDocument();
        doc->view->graphics = &graphics;
        pickfirst = new PvLifecyclePickfirst;
        doc->GetTavoDocContext()->setPickfirstProc(pickfirst);
        shell.manager()->addReactor(&locks);
    }

    ~TavoCmdLifecycleTest() override
    {
        shell.manager()->removeReactor(&locks);
        tavoGetUserPreference().PICKFIRST = m_savedPickfirst;
    }

    TavoDocContext *context() const { return doc->GetTavoDocContext(); }

    TavoDocData *data() const { return ktedDocDataByDocContext(context()); }

    KtEdImpInputPointManager *points() const
    {
        return static_cast<KtEdImpInputPointManager *>(doc->document()->inputPointManager());
    }

    PvLifecycleGraphics graphics;
    PvTestAppShell shell;
    PvLifecycleLockReactor locks;
    PvTestDwgDoc *doc = nullptr;
    PvLifecyclePickfirst *pickfirst = nullptr; // owned by the document context

private:
    short m_savedPickfirst = tavoGetUserPreference().PICKFIRST;
};

TEST_F(TavoCmdLifecycleTest, LockModeFollowsTheTwoLockFlags)
{
    struct Case
    {
        unsigned int flags;
        KtAp::DocLockMode mode;
    };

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
        TavoBuildInCmdLifecycleService service(&factory);
        EXPECT_FALSE(service.beginCommand());
        ASSERT_TRUE(GetTavoCtxMgr()->noactivateSwitchDocContextTo(doc->document()));
        EXPECT_EQ(context()->cmdDepth(), 0);
        EXPECT_EQ(data()->activeCommandCount(), 0);
        EXPECT_TRUE(data()->_currentCommand.empty());
        EXPECT_TRUE(points()->isQuiescentState());
        EXPECT_TRUE(graphics.calls.empty());
    }
    EXPECT_EQ(factory.run.created, 1);
    EXPECT_EQ(factory.run.released, 1);

    // A factory that makes no command object runs nothing either.
    factory.refuses = true;
    TavoBuildInCmdLifecycleService refused(&factory);
    EXPECT_FALSE(refused.beginCommand());
    EXPECT_EQ(context()->cmdDepth(), 0);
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

    const Case cases[] = {{L"UNDO", 0x10043},     {L"U", 0x10043},     {L"undo", 0x3},
                          {L"REDO", 0x10083},     {L"MREDO", 0x10083}, {L"OPEN", 0x10003},
                          {L"NEW", 0x10003},      {L"QNEW", 0x10003},  {L"CLOSE", 0x10003},
                          {L"CLOSEALL", 0x10003}, {L"LINE", 0x3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::wstring(c.name));
        PvLifecycleFactory factory(c.name, 0);
        TavoBuildInCmdLifecycleService service(&factory);
        ASSERT_TRUE(service.beginCommand());
        EXPECT_EQ(active.undo.commandDepth(), 1);
        EXPECT_EQ(active.undo.commandFlags(), c.flags);
        service.endCommand();
        EXPECT_EQ(active.undo.commandDepth(), 0);
    }
}

TEST_F(TavoCmdLifecycleTest, SixNestedCommandsLeaveTheLastFiveInCmdNames)
{
    PvSysvarMapsScope maps;
    ASSERT_TRUE(maps.started);
    const PvSysvarLink *row = tavoFindSysvar(L"CMDNAMES");
    ASSERT_NE(row, nullptr);
    auto cmdNames = [row] {
        resbuf value = {};
        EXPECT_EQ(tavoGetSysvar(row, &value, false), RTNORM);
        std::wstring text = value.resval.rstring ? value.resval.rstring : L"";
        (void)ktutRelRbItemContent(value);
        return text;
    };

    std::vector<std::unique_ptr<PvLifecycleFactory>> factories;
    std::vector<std::unique_ptr<TavoBuildInCmdLifecycleService>> services;
    for (int i = 1; i <= 6; ++i) {
        factories.push_back(std::make_unique<PvLifecycleFactory>(L"C" + std::to_wstring(i), 0));
        services.push_back(
                std::make_unique<TavoBuildInCmdLifecycleService>(factories.back().get()));
        ASSERT_TRUE(services.back()->beginCommand());
    }
    EXPECT_EQ(context()->cmdDepth(), 6);
    EXPECT_EQ(data()->activeCommandCount(), 5);
    EXPECT_EQ(cmdNames(), L"C2C3C4C5C6");
    EXPECT_EQ(data()->_currentCommand, L"C6");

    for (auto it = services.rbegin(); it != services.rend(); ++it)
        (*it)->endCommand();
    EXPECT_EQ(context()->cmdDepth(), 0);
    EXPECT_EQ(cmdNames(), L"");
    EXPECT_EQ(doc->document()->myLockMode(), KtAp::kLockNotLocked);
}

TEST_F(TavoCmdLifecycleTest, NoRepeatCommandKeepsTheCommandBeforeItAsTheLastCommand)
{
    PvLifecycleFactory line(L"LINE", 0);
    PvLifecycleFactory zoom(L"ZOOMX", 0x800000);
    TavoBuildInCmdLifecycleService first(&line);
    ASSERT_TRUE(first.beginCommand());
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
    data()->_currentCommand = L"LINE";
    data()->_lastCommand = L"CIRCLE";
    PvLifecycleFactory zoom(L"ZOOM", 0x1);

    data()->_transparentCommand = true;
    {
        TavoBuildInCmdLifecycleService service(&zoom);
        ASSERT_TRUE(service.beginCommand());
        EXPECT_EQ(data()->_currentCommand, L"LINE");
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
    const std::wstring name127(127, L'H');
    const std::wstring name128(128, L'H');

    struct Case
    {
        std::wstring name;
        std::wstring topic;
        int depth;
        std::wstring pushed;
    };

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
        EXPECT_EQ(tavoHelpContextDepth(), 0);
        service.endCommand();
    }
}

} // namespace
