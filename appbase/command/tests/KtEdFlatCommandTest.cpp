// The command function on a document of the test shell whose fiber runs the command loop: a
// plug-in command on its own fiber hands its tokens to the loop, which runs a small LINE command
// asking its two points through the input layer; the recorder's texts of each hand-over.
#include "ITavoCoreUserIO.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbLine.h"
#include "KtEdCommandStack.h"
#include "KtEdFlatFunctions.h"
#include "KtEdModule.h"
#include "PvSysvarTestSupport.h"
#include "PvTestDocShell.h"
#include "PvTestFiberDocument.h"
#include "TavoAcquireInput.h"
#include "TavoCommandStore.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoImpInternalServices.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoRuntimeContext.h"
#include "TavoViewport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace TavoCoreUIO;

// Internal services whose crash recorder keeps every event text.
class PvCmdRecorder : public ITavoCrashRecorder
{
public:
    void recordEvent(const wchar_t *text, Tavo::ErrorStatus, const char *, int) override
    {
        lines.emplace_back(text ? text : L"");
    }

    std::vector<std::wstring> lines;
};

class PvCmdInternalServices : public TavoImpInternalServices
{
public:
    ITavoCrashRecorder *crashReporter() override { return &recorder; }

    PvCmdRecorder recorder;
};

// The graphics of the document's view: a viewport whose UCS is the world, and no snap,
// so that a typed point stays as typed.
class PvCmdWorldViewport : public TavoViewport
{
public:
    PvCmdWorldViewport()
    {
        (void)shallowSetUCS(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis, KtGeVector3d::kYAxis,
                            KtGeVector3d::kZAxis);
    }
};

class PvCmdGraphics : public TavoGraphics
{
public:
    TavoViewport *activeTavoViewport() const override
    {
        return const_cast<PvCmdWorldViewport *>(&viewport);
    }

    TavoOSnapManager *osnapManager() const override { return nullptr; }

    TavoAutoSnapManager *autoSnapManager() const override { return nullptr; }

    TavoGridSnapManager *gridSnapManager() const override { return nullptr; }

    PvCmdWorldViewport viewport;
};

class PvCmdLineFactory;

// The test's LINE: two points asked through the document's input layer, then a line appended
// to the current space.
class PvCmdLineCommand : public ITavoBuildInCommand
{
public:
    explicit PvCmdLineCommand(PvCmdLineFactory *factory) : m_factory(factory) {}

    int execute(ITavoBuildInCommandContext *context) override;

private:
    PvCmdLineFactory *m_factory;
};

class PvCmdLineFactory : public ITavoCommandFactory
{
public:
    ITavoBuildInCommand *create() override { return new PvCmdLineCommand(this); }

    void release(ITavoBuildInCommand *command) override { delete command; }

    unsigned int flags() const override { return 0; }

    void addFlags(unsigned int, bool) override {}

    const wchar_t *module() const override { return L"MORVA.exe"; }

    const wchar_t *globalName() const override { return L"LINE"; }

    const wchar_t *localName() const override { return L"LINE"; }

    const wchar_t *description() const override { return L"A line of two points"; }

    TavoDocContext *docContext = nullptr;
    KtDbDatabase *db = nullptr;
    int runs = 0;
    /// The status of each point request.
    std::vector<int> statuses;
};

int PvCmdLineCommand::execute(ITavoBuildInCommandContext *)
{
    ++m_factory->runs;
    TavoAcquireInput *input = m_factory->docContext->acquireInput();
    double points[2][3] = {};
    for (double *point : points) {
        const int status = input->getPoint(point);
        m_factory->statuses.push_back(status);
        if (status != 5100)
            return status;
    }
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, m_factory->db->currentSpaceId(), KtDb::kForWrite, false)
        != Tavo::eOk)
        return -5001;
    KtDbBlockTableRecord *space = KtDbBlockTableRecord::cast(object);
    auto *line = new KtDbLine(KtGePoint3d(points[0][0], points[0][1], points[0][2]),
                              KtGePoint3d(points[1][0], points[1][1], points[1][2]));
    const bool appended = space && space->appendKtDbEntity(line) == Tavo::eOk;
    if (appended)
        (void)line->close();
    else
        delete line;
    if (object)
        (void)object->close();
    return appended ? 5100 : -5001;
}

// What the plug-in command of a test hands over, and what it got back.
std::function<int()> g_cmdTokens;
std::vector<int> g_cmdResults;

void cmdPlugInCommand()
{
    g_cmdResults.push_back(g_cmdTokens ? g_cmdTokens() : 0);
}

/// A document of the test shell with a drawing, whose fiber runs the command loop on the
/// user-input module's input object; the command store holds LINE and the plug-in command
/// stack DRAWIT, which runs on a fiber of its own.
class KtEdFlatCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sysvars.started);
        ASSERT_TRUE(module.loaded());
        ASSERT_TRUE(shell.fibers);
        drawing.host().internal = &internal;
        TavoCommandStoreImpl::DestroyInstance();
        TavoCommandStoreImpl *store = TavoCommandStoreImpl::InitialInstance()->openForRegist();
        ASSERT_NE(store, nullptr);
        ASSERT_EQ(store->registCommand(&line, TavoCmd::CmdRegConflictManner(0)),
                  TavoCmd::kCmdRegistered);
        doc = pvTestAddDrawingDocument(shell, &module, &graphics, drawing.database());
        context = doc->GetTavoDocContext();
        line.docContext = context;
        line.db = drawing.database();
        input = context->coreUserIO();
        ASSERT_NE(input, nullptr);
        runtime = context->tavoRuntimeContext();
        ASSERT_NE(runtime, nullptr);
        pvTestSetFiberHooks(runtime);

        KtEdModule::initialize();
        KtEdCommand *command = nullptr;
        ASSERT_EQ(ktedRegisteredCommandStack()->addCommand(L"CMDTESTS", L"DRAWIT", L"DRAWIT", 0,
                                                           &cmdPlugInCommand, nullptr, 0, nullptr,
                                                           &command),
                  Tavo::eOk);
        g_cmdResults.clear();
        g_cmdTokens = nullptr;
    }

    void TearDown() override
    {
        pvTestCloseFiberDocuments(shell);
        KtEdModule::unInitialize();
        TavoCommandStoreImpl::DestroyInstance();
        drawing.host().internal = nullptr;
        g_cmdTokens = nullptr;
    }

    // Starts the fiber; it runs until the loop first waits for input.
    void start() { pvTestStartFiber(runtime); }

    // Types the keys and lets the document fiber take them.
    void type(const std::wstring &keys) { pvTestTypeKeys(input, runtime, keys); }

    // The lines of the current space as start and end points.
    std::vector<std::vector<double>> lines()
    {
        std::vector<std::vector<double>> found;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, drawing.database()->currentSpaceId(), KtDb::kForRead, false)
            != Tavo::eOk)
            return found;
        KtDbBlockTableRecord *space = KtDbBlockTableRecord::cast(object);
        KtDbBlockTableRecordIterator *it = nullptr;
        if (space && space->newIterator(it) == Tavo::eOk) {
            for (; !it->done(); it->step()) {
                KtDbEntity *entity = nullptr;
                if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                    continue;
                if (KtDbLine *found1 = KtDbLine::cast(entity)) {
                    const KtGePoint3d a = found1->startPoint();
                    const KtGePoint3d b = found1->endPoint();
                    found.push_back({a.x, a.y, a.z, b.x, b.y, b.z});
                }
                (void)entity->close();
            }
            delete it;
        }
        (void)object->close();
        return found;
    }

    PvSysvarMapsScope sysvars;
    PvTestLoadedCoreUIOModule module;
    PvCmdInternalServices internal;
    PvSysvarTestDrawing drawing;
    PvCmdGraphics graphics;
    PvTestAppShell shell;
    PvCmdLineFactory line;
    PvTestDwgDoc *doc = nullptr;
    TavoDocContext *context = nullptr;
    ITavoCoreUserIO *input = nullptr;
    TavoWin32RuntimeContext *runtime = nullptr;
};

TEST_F(KtEdFlatCommandTest, TokensRunLineWhichAddsItsLine)
{
    // The points go as typed text: a point token answers a point request through the user
    // interaction's pending point, which the input layer does not read yet.
    g_cmdTokens = [] {
        return ktedCommand(RTSTR, L"LINE", RTSTR, L"0,0", RTSTR, L"10,0", RTSTR, L"", RTNONE);
    };
    start();
    type(L"DRAWIT\r");
    ASSERT_EQ(g_cmdResults, (std::vector<int>{RTNORM}));
    EXPECT_EQ(line.runs, 1);
    EXPECT_EQ(lines(), (std::vector<std::vector<double>>{{0, 0, 0, 10, 0, 0}}));
    EXPECT_EQ(
            internal.recorder.lines,
            (std::vector<std::wstring>{L"Ed Command Begin: ktedCommand, resbuf: 1, string = LINE  "
                                       L"2, string = 0,0  3, string = 10,0  4, string =   ",
                                       L"Ed Command End: ktedCommand, return value = 5100"}));
}

TEST_F(KtEdFlatCommandTest, PointTokensAreRecordedAndHandedOver)
{
    const double from[3] = {0.0, 0.0, 0.0};
    const double to[3] = {10.0, 0.0, 0.0};
    g_cmdTokens = [&] {
        return ktedCommand(RTSTR, L"LINE", RTPOINT, from, RTPOINT, to, RTSTR, L"", RTNONE);
    };
    start();
    type(L"DRAWIT\r");
    ASSERT_EQ(g_cmdResults, (std::vector<int>{RTNORM}));
    EXPECT_EQ(line.runs, 1);
    EXPECT_EQ(line.statuses, (std::vector<int>{RTNORM, RTNORM}));
    // Each point request takes the handed-over point itself.
    EXPECT_EQ(lines(), (std::vector<std::vector<double>>{{0, 0, 0, 10, 0, 0}}));
    ASSERT_EQ(internal.recorder.lines.size(), 2u);
    EXPECT_EQ(internal.recorder.lines[0],
              L"Ed Command Begin: ktedCommand, resbuf: 1, string = LINE  2, point = "
              L"(0.0000, 0.0000, 0.0000)  3, point = (10.0000, 0.0000, 0.0000)  4, string =   ");
}

TEST_F(KtEdFlatCommandTest, MalformedPickGroupHandsNothingOver)
{
    const double at[3] = {1.0, 1.0, 0.0};
    g_cmdTokens = [&] {
        return ktedCommand(RTSTR, L"LINE", RB_LIST_BEGIN, RTPOINT, at, RTPOINT, at, RB_LIST_END,
                           RTNONE);
    };
    start();
    type(L"DRAWIT\r");
    EXPECT_EQ(g_cmdResults, (std::vector<int>{RTERROR}));
    EXPECT_EQ(line.runs, 0);
    EXPECT_TRUE(lines().empty());
}

TEST_F(KtEdFlatCommandTest, CancelWhileTheTokensAreConsumedIsCancelled)
{
    const double from[3] = {0.0, 0.0, 0.0};
    // The pause gives the second point to the user, who cancels.
    g_cmdTokens = [&] { return ktedCommand(RTSTR, L"LINE", RTPOINT, from, RTSTR, L"\\", RTNONE); };
    start();
    type(L"DRAWIT\r");
    EXPECT_TRUE(g_cmdResults.empty()) << "waits for the user";
    type(L"\x1b");
    EXPECT_EQ(g_cmdResults, (std::vector<int>{RTCAN}));
    EXPECT_TRUE(lines().empty());
}

TEST_F(KtEdFlatCommandTest, RecordedTextIsCutAtItsCapacity)
{
    // Off a nested fiber nothing is handed over; the hand-over is recorded all the same.
    const std::wstring longText(3000, L'w');
    EXPECT_EQ(ktedCommand(RTSTR, longText.c_str(), RTSHORT, 7, RTNONE), RTERROR);
    ASSERT_EQ(internal.recorder.lines.size(), 2u);
    const std::wstring &begin = internal.recorder.lines[0];
    const std::wstring head = L"Ed Command Begin: ktedCommand, resbuf: 1, string = ";
    EXPECT_LE(begin.size(), 2048u);
    EXPECT_EQ(begin.compare(0, head.size(), head), 0);
    EXPECT_EQ(internal.recorder.lines[1], L"Ed Command End: ktedCommand, return value = -5001");

    // Entries of every recorded type, and none for the others.
    internal.recorder.lines.clear();
    const double point[3] = {1.0, 2.0, 3.0};
    resbuf *list = ktutBuildList(RTREAL, 1.5, RTSHORT, 2, RTANG, 0.5, RTLONG, 70000, RT3DPOINT,
                                 point, RTNONE);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ktedCmdImpl(list), RTERROR);
    (void)ktutRelRb(list);
    ASSERT_EQ(internal.recorder.lines.size(), 2u);
    EXPECT_EQ(internal.recorder.lines[0], L"Ed Command Begin: ktedCmdImpl, resbuf: 1, real = "
                                          L"1.500000  2, short = 2  3, real = 0.500000  "
                                          L"4, long = 70000  ");
}

} // namespace
