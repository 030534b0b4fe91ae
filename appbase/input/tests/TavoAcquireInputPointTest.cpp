// The point requests of a document's requester: records queued in the document's input object
// before the request, the answer and what the command line shows.
#include "ITavoCoreUserIO.h"
#include "KtDbDatabase.h"
#include "KtGePoint2d.h"
#include "KtGeVector3d.h"
#include "KtGsView.h"
#include "PvMorvaResource.h"
#include "PvSysvarTestSupport.h"
#include "PvTestDocShell.h"
#include "TavoAcquireInput.h"
#include "TavoAutoSnapManager.h"
#include "TavoCmdLineDataSrc.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoDocDataContext.h"
#include "TavoGraphics.h"
#include "TavoPromptStatus.h"
#include "TavoUserInteraction.h"
#include "TavoViewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Tracking that keeps the temporary points it is handed.
class PointRequestTracking : public TavoAutoSnapManager
{
public:
    bool addTemporaryTrackPoint(const KtGePoint3d &world, const KtGePoint3d &) override
    {
        points.push_back(world);
        return true;
    }

    std::vector<KtGePoint3d> points;
};

// A viewport whose UCS is the world moved by origin (none unless a test moves it).
class PointRequestViewport : public TavoViewport
{
public:
    using TavoViewport::ucs2wcs;
    using TavoViewport::wcs2ucs;

    KtGePoint3d wcs2ucs(const KtGePoint3d &point) const override { return point - origin; }

    KtGePoint3d ucs2wcs(const KtGePoint3d &point) const override { return point + origin; }

    KtGeVector3d origin;
};

// One model-space view over an identity viewport: screen pixels are UCS and world points.
class PointRequestGraphics : public TavoGraphics
{
public:
    KtGsView *activeGsView() const override { return const_cast<KtGsView *>(&m_view); }

    TavoViewport *activeTavoViewport() const override
    {
        return const_cast<PointRequestViewport *>(&m_viewport);
    }

    KtGsView *getGsViewByScreenPoint(int, int) const override { return activeGsView(); }

    int viewingSpaceId(const KtGsView *) const override { return 0; }

    TavoViewport *viewportOfView(const KtGsView *) const override { return activeTavoViewport(); }

    TavoAutoSnapManager *autoSnapManager() const override
    {
        return const_cast<PointRequestTracking *>(&tracking);
    }

    std::uint32_t cursorType() const override { return cursor; }

    void setCursorType(std::uint32_t type) override
    {
        cursor = type;
        cursorsSet.push_back(type);
    }

    PointRequestViewport &viewport() { return m_viewport; }

    PointRequestTracking tracking;
    std::uint32_t cursor = 1;
    std::vector<std::uint32_t> cursorsSet;

private:
    KtGsView m_view;
    PointRequestViewport m_viewport;
};

class TavoAcquireInputPointTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sysvars.started);
        ASSERT_TRUE(module.loaded());
        doc = pvTestAddDrawingDocument(shell, &module, &graphics, &db);
        context = doc->GetTavoDocContext();
        input = context->acquireInput();
        input->resetContext();
        (void)takeCommandLine();
        // The application loads its string module at start-up.
        ASSERT_FALSE(pvGetMorvaResourceString(2418).isEmpty());
    }

    void TearDown() override
    {
        shell.docTemplate.docs.clear();
        TavoDocContext::UninitialSharedData();
    }

    void post(int kind, int x, int y, int value = 0)
    {
        TavoCoreUIO::InputEvent record;
        record.kind = kind;
        record.x = x;
        record.y = y;
        record.value = value;
        ASSERT_TRUE(context->coreUserIO()->postInputRecord(&record));
    }

    void type(const std::wstring &keys)
    {
        for (wchar_t key : keys)
            post(TavoCoreUIO::kTypedKey, 0, 0, key);
    }

    // The command line's history lines joined by line feeds; the history is emptied.
    std::wstring takeCommandLine()
    {
        TavoCmdLineDataSrc *source = context->tavoDocDataContext()->cmdLineDataSrc();
        std::wstring text;
        for (int i = 0; i < source->NumberOfHistoryLines(false); ++i) {
            TavoCmdLine *line = source->GetSingalLineAt(i, false);
            text += line ? line->GetText() : L"";
            text += L"\n";
        }
        source->ClearHistory();
        return text;
    }

    static bool shows(const std::wstring &text, unsigned id)
    {
        const std::wstring message = pvGetMorvaResourceString(id).kwszPtr();
        return !message.empty() && text.find(message) != std::wstring::npos;
    }

    PvSysvarMapsScope sysvars;
    PvTestLoadedCoreUIOModule module;
    PvTestAppShell shell;
    KtDbDatabase db{false, true};
    PointRequestGraphics graphics;
    PvTestDwgDoc *doc = nullptr;
    TavoDocContext *context = nullptr;
    TavoAcquireInput *input = nullptr;
};

TEST_F(TavoAcquireInputPointTest, TypedNumberIsADistanceTowardTheCursor)
{
    const double base[3] = {0.0, 0.0, 0.0};
    input->setWCSBasePoint(base);
    post(TavoCoreUIO::kPointerMove, 10, 0);
    type(L"25\r");
    double point[3] = {-1.0, -1.0, -1.0};
    ASSERT_EQ(input->getPoint(point), Tavo::RTNORMAL);
    EXPECT_DOUBLE_EQ(point[0], 25.0);
    EXPECT_DOUBLE_EQ(point[1], 0.0);
    double last[3] = {};
    ASSERT_TRUE(input->getLastPoint(last));
    EXPECT_DOUBLE_EQ(last[0], 25.0) << "the typed point becomes LASTPOINT";
}

TEST_F(TavoAcquireInputPointTest, ZeroAndNegativeDistancesAreRefused)
{
    struct Case
    {
        const char *name;
        unsigned flags;
        const wchar_t *typed;
        unsigned id;
    };

    const Case cases[] = {
            {"zero, no zero and no negative",
             TavoAcquireInput::kNoZero | TavoAcquireInput::kNoNegative, L"0\r", 2413},
            {"zero, no zero", TavoAcquireInput::kNoZero, L"0\r", 2414},
            {"negative, no negative", TavoAcquireInput::kNoNegative, L"-5\r", 2415},
            {"negative, no zero and no negative",
             TavoAcquireInput::kNoZero | TavoAcquireInput::kNoNegative, L"-5\r", 2413},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        input->resetContext();
        const double base[3] = {0.0, 0.0, 0.0};
        input->setWCSBasePoint(base);
        input->changeCtxFlags(input->ctxFlags() | c.flags);
        post(TavoCoreUIO::kPointerMove, 10, 0);
        type(c.typed);
        // The refused answer is asked again; a distance that passes ends the request.
        type(L"3\r");
        double point[3] = {};
        ASSERT_EQ(input->getPoint(point), Tavo::RTNORMAL);
        EXPECT_DOUBLE_EQ(point[0], 3.0);
        const std::wstring shown = takeCommandLine();
        EXPECT_TRUE(shows(shown, c.id)) << std::string(shown.begin(), shown.end());
    }
}

TEST_F(TavoAcquireInputPointTest, PickOutsideTheLimitsIsRefused)
{
    (void)db.setLimcheck(true);
    (void)db.setLimmin(KtGePoint2d(0.0, 0.0));
    (void)db.setLimmax(KtGePoint2d(100.0, 100.0));
    input->changeCtxFlags(input->ctxFlags() | TavoAcquireInput::kCheckLimits);
    post(TavoCoreUIO::kPointerPress, 101, 50);
    post(TavoCoreUIO::kPointerPress, 100, 50);
    double point[3] = {};
    ASSERT_EQ(input->getPoint(point), Tavo::RTNORMAL);
    EXPECT_DOUBLE_EQ(point[0], 100.0) << "the border is inside";
    EXPECT_TRUE(shows(takeCommandLine(), 2418));

    // Without the flag the same pick is taken.
    input->resetContext();
    input->changeCtxFlags(input->ctxFlags() & ~TavoAcquireInput::kCheckLimits);
    post(TavoCoreUIO::kPointerPress, 101, 50);
    ASSERT_EQ(input->getPoint(point), Tavo::RTNORMAL);
    EXPECT_DOUBLE_EQ(point[0], 101.0);

    // A typed point is tested too; a reported pointer move is not.
    input->resetContext();
    input->changeCtxFlags(input->ctxFlags() | TavoAcquireInput::kCheckLimits);
    type(L"101,50\r50,50\r");
    ASSERT_EQ(input->getPoint(point), Tavo::RTNORMAL);
    EXPECT_DOUBLE_EQ(point[0], 50.0);
    EXPECT_TRUE(shows(takeCommandLine(), 2418));
    input->changeCtxFlags(input->ctxFlags() | TavoAcquireInput::kReportMotion);
    post(TavoCoreUIO::kPointerMove, 150, 50);
    ASSERT_EQ(input->getPoint(point), Tavo::RTNORMAL);
    EXPECT_DOUBLE_EQ(point[0], 150.0);
    EXPECT_FALSE(shows(takeCommandLine(), 2418));
}

TEST_F(TavoAcquireInputPointTest, KeywordOrDirectDistanceByTheTwoFlags)
{
    // "4" is both a keyword and a number.
    constexpr unsigned kBefore = TavoAcquireInput::kDistanceBeforeKeyword;
    constexpr unsigned kNever = TavoAcquireInput::kNoDirectDistance;

    struct Case
    {
        const char *name;
        unsigned flags;
        const wchar_t *typed;
        int status;
        double x; // of the point when status is RTNORMAL
    };

    const Case cases[] = {
            {"keyword first", 0, L"4\r", 0, 0.0},
            {"keyword first, word", 0, L"c\r", 1, 0.0},
            {"number first", kBefore, L"4\r", Tavo::RTNORMAL, 4.0},
            {"number first, word", kBefore, L"c\r", 1, 0.0},
            {"both flags: keyword at once", kBefore | kNever, L"4\r", 0, 0.0},
            {"both flags: other numbers are distances", kBefore | kNever, L"6\r", Tavo::RTNORMAL,
             6.0},
            {"never a distance", kNever, L"6\r", Tavo::RTKWORD, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        input->resetContext();
        input->setKeywordList(L"4 Close");
        input->changeCtxFlags(input->ctxFlags() | TavoAcquireInput::kKeywords
                              | TavoAcquireInput::kAcceptText | c.flags);
        const double base[3] = {0.0, 0.0, 0.0};
        input->setWCSBasePoint(base);
        post(TavoCoreUIO::kPointerMove, 10, 0);
        type(c.typed);
        double point[3] = {};
        ASSERT_EQ(input->getPoint(point), c.status);
        if (c.status == Tavo::RTNORMAL)
            EXPECT_DOUBLE_EQ(point[0], c.x);
    }
}

TEST_F(TavoAcquireInputPointTest, BaseAngleIsTakenFromAngbaseAndDrivesATypedDistance)
{
    // ANGBASE 90 degrees: "<45" is the line at 135 degrees through the reference point.
    (void)db.setAngbase(3.14159265358979323846 / 2);
    TavoDocData *data = ktedDocDataByDocContext(context);
    ASSERT_NE(data, nullptr);
    data->_currentLastX().lastPoint = KtGePoint3d(5.0, 0.0, 0.0);
    double point[3] = {};
    // Without a base point LASTPOINT is the base of this request only.
    type(L"<45\r");
    post(TavoCoreUIO::kPointerPress, 5, 10);
    ASSERT_EQ(input->getPointLA(point), Tavo::RTNORMAL);
    EXPECT_NEAR(point[0], 0.0, 1e-9);
    EXPECT_NEAR(point[1], 5.0, 1e-9);
    EXPECT_FALSE(input->hasCtxFlag(TavoAcquireInput::kUseBasePoint));
    double last[3] = {};
    ASSERT_TRUE(input->getLastPoint(last));
    EXPECT_NEAR(last[1], 5.0, 1e-9) << "the projected pick is LASTPOINT";

    // A typed length runs along the line, from the base point given.
    const double base[3] = {0.0, 0.0, 0.0};
    post(TavoCoreUIO::kPointerMove, 50, 0);
    type(L"<45\r10\r");
    ASSERT_EQ(input->getPointLA(base, point), Tavo::RTNORMAL);
    EXPECT_NEAR(point[0], -10.0 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(point[1], 10.0 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(data->_currentLastX().pointInputValue, 10.0, 1e-9);
    EXPECT_TRUE(input->hasCtxFlag(TavoAcquireInput::kUseBasePoint)) << "the given base stays";
}

TEST_F(TavoAcquireInputPointTest, RelativePointRefusalsByFlags)
{
    struct Case
    {
        const char *name;
        unsigned set;
        unsigned cleared;
        const wchar_t *typed;
        unsigned id;
    };

    // On the base point a typed length has no direction: text that is no point.
    const Case cases[] = {
            {"not a value, 3D", 0, 0, L"abc\r", 2417},
            {"not a value, keywords", TavoAcquireInput::kKeywords, 0, L"abc\r", 2416},
            {"number, 2D", 0, TavoAcquireInput::kAccept3dPoint, L"25\r", 2440},
            {"number, 2D, keywords", TavoAcquireInput::kKeywords, TavoAcquireInput::kAccept3dPoint,
             L"25\r", 2445},
            {"number, 3D, keywords", TavoAcquireInput::kKeywords, 0, L"25\r", 2416},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        input->resetContext();
        input->setKeywordList(L"Close");
        input->changeCtxFlags((input->ctxFlags() & ~(c.cleared | TavoAcquireInput::kKeywords))
                              | c.set);
        (void)takeCommandLine();
        const double base[3] = {10.0, 0.0, 0.0};
        post(TavoCoreUIO::kPointerMove, 10, 0);
        type(c.typed);
        post(TavoCoreUIO::kTypedKey, 0, 0, 27);
        double point[3] = {};
        EXPECT_EQ(input->getPointLA(base, point), Tavo::RTCANCELLED);
        const std::wstring shown = takeCommandLine();
        EXPECT_TRUE(shows(shown, c.id)) << std::string(shown.begin(), shown.end());
    }
}

TEST_F(TavoAcquireInputPointTest, KeepLastValuesLeavesLastPointAndDistance)
{
    TavoDocData *data = ktedDocDataByDocContext(context);
    ASSERT_NE(data, nullptr);
    data->_currentLastX().lastPoint = KtGePoint3d(1.0, 2.0, 0.0);
    data->_currentLastX().pointInputValue = 7.0;
    const double base[3] = {0.0, 0.0, 0.0};
    input->setWCSBasePoint(base);
    input->changeCtxFlags(input->ctxFlags() | TavoAcquireInput::kKeepLastValues);
    post(TavoCoreUIO::kPointerMove, 10, 0);
    type(L"25\r");
    post(TavoCoreUIO::kPointerPress, 3, 4);
    double point[3] = {};
    ASSERT_EQ(input->getPoint(point), Tavo::RTNORMAL);
    EXPECT_DOUBLE_EQ(point[0], 25.0);
    ASSERT_EQ(input->getPoint(point), Tavo::RTNORMAL);
    EXPECT_DOUBLE_EQ(point[1], 4.0);
    EXPECT_EQ(data->_currentLastX().lastPoint, KtGePoint3d(1.0, 2.0, 0.0));
    EXPECT_DOUBLE_EQ(data->_currentLastX().pointInputValue, 7.0);

    // Without the flag the pick sets both.
    input->changeCtxFlags(input->ctxFlags() & ~TavoAcquireInput::kKeepLastValues);
    post(TavoCoreUIO::kPointerPress, 3, 4);
    ASSERT_EQ(input->getPoint(point), Tavo::RTNORMAL);
    EXPECT_EQ(data->_currentLastX().lastPoint, KtGePoint3d(3.0, 4.0, 0.0));
    EXPECT_DOUBLE_EQ(data->_currentLastX().pointInputValue, 5.0);
}

TEST_F(TavoAcquireInputPointTest, TextThatIsNoPointIsReportedAndAskedAgain)
{
    // On the base point itself a typed distance has no direction.
    const double base[3] = {10.0, 0.0, 0.0};
    input->setWCSBasePoint(base);
    post(TavoCoreUIO::kPointerMove, 10, 0);
    type(L"25\r");
    post(TavoCoreUIO::kTypedKey, 0, 0, 27);
    double point[3] = {};
    EXPECT_EQ(input->getPoint(point), Tavo::RTCANCELLED);
    EXPECT_TRUE(shows(takeCommandLine(), 2417));

    // With kAcceptText the text ends the request.
    input->resetContext();
    input->changeCtxFlags(input->ctxFlags() | TavoAcquireInput::kAcceptText);
    type(L"abc\r");
    EXPECT_EQ(input->getPoint(point), Tavo::RTKWORD);
}

TEST_F(TavoAcquireInputPointTest, BaseAngleConstrainsTheNextPick)
{
    const double base[3] = {0.0, 0.0, 0.0};
    double point[3] = {};
    type(L"<45\r");
    post(TavoCoreUIO::kPointerPress, 10, 0);
    ASSERT_EQ(input->getPointLA(base, point), Tavo::RTNORMAL);
    EXPECT_NEAR(point[0], 5.0, 1e-9);
    EXPECT_NEAR(point[1], 5.0, 1e-9);
    EXPECT_FALSE(input->hasCtxFlag(TavoAcquireInput::kBaseAngle)) << "the angle lasts one point";

    // The next pick is free again.
    post(TavoCoreUIO::kPointerPress, 10, 0);
    ASSERT_EQ(input->getPointLA(base, point), Tavo::RTNORMAL);
    EXPECT_NEAR(point[1], 0.0, 1e-9);
}

TEST_F(TavoAcquireInputPointTest, TTInsideACommandAsksForATemporaryTrackingPoint)
{
    context->setCmdDepth(1);
    type(L"tt\r");
    // At the tracking prompt itself "tt" is text that is no point.
    type(L"tt\r");
    post(TavoCoreUIO::kPointerPress, 3, 4);
    post(TavoCoreUIO::kPointerPress, 9, 9);
    double point[3] = {};
    ASSERT_EQ(input->getPoint(point), Tavo::RTNORMAL);
    EXPECT_DOUBLE_EQ(point[0], 9.0);
    ASSERT_EQ(graphics.tracking.points.size(), 1u);
    EXPECT_EQ(graphics.tracking.points[0], KtGePoint3d(3, 4, 0));
    const std::wstring shown = takeCommandLine();
    EXPECT_TRUE(shows(shown, 2033));
    ASSERT_FALSE(graphics.cursorsSet.empty());
    EXPECT_EQ(graphics.cursorsSet.front(), 6u) << "the tracking point has a cursor of its own";
    double last[3] = {};
    ASSERT_TRUE(input->getLastPoint(last));
    EXPECT_DOUBLE_EQ(last[0], 9.0) << "the tracking point leaves LASTPOINT alone";

    // With keywords the tracking prompt names them in its refusal.
    input->resetContext();
    input->setKeywordList(L"Close");
    input->changeCtxFlags(input->ctxFlags() | TavoAcquireInput::kKeywords);
    type(L"tt\rxyz\r");
    post(TavoCoreUIO::kPointerPress, 1, 1);
    post(TavoCoreUIO::kPointerPress, 2, 2);
    ASSERT_EQ(input->getPoint(point), Tavo::RTNORMAL);
    EXPECT_TRUE(shows(takeCommandLine(), 2032));
    ASSERT_EQ(graphics.tracking.points.size(), 2u);

    // Outside a command the same text is no point.
    context->setCmdDepth(0);
    type(L"tt\r");
    post(TavoCoreUIO::kTypedKey, 0, 0, 27);
    EXPECT_EQ(input->getPoint(point), Tavo::RTCANCELLED);
    EXPECT_EQ(graphics.tracking.points.size(), 2u);
}

TEST_F(TavoAcquireInputPointTest, EmptyLineTakesTheProgramsPendingPointOnce)
{
    // The current UCS starts at world (5,0,0); the program's point is a world point.
    graphics.viewport().origin = KtGeVector3d(5, 0, 0);
    TavoUserInteraction *ui = context->userInteraction();
    ui->setPendingPoint(KtGePoint3d(15, 2, 3), TavoUserInteraction::kProgramPointEvent);
    type(L"\r");
    double point[3] = {};
    ASSERT_EQ(input->getPoint(point), Tavo::RTNORMAL);
    EXPECT_EQ(KtGePoint3d(point[0], point[1], point[2]), KtGePoint3d(10, 2, 3)) << "in the UCS";
    EXPECT_EQ(ui->pendingEventCode(), TavoUserInteraction::kNoPendingEvent);
    double last[3] = {};
    ASSERT_TRUE(input->getLastPoint(last));
    EXPECT_EQ(KtGePoint3d(last[0], last[1], last[2]), KtGePoint3d(15, 2, 3));

    // Taken once: the next empty line is a null answer.
    type(L"\r");
    EXPECT_EQ(input->getPoint(point), Tavo::RTNONE);

    // A string request does not take it, and leaves nothing for the next point request.
    ui->setPendingPoint(KtGePoint3d(15, 2, 3), TavoUserInteraction::kProgramPointEvent);
    type(L"\r\r");
    wchar_t text[16] = {};
    EXPECT_EQ(input->getString(text, 16), Tavo::RTNONE);
    EXPECT_EQ(ui->pendingEventCode(), TavoUserInteraction::kNoPendingEvent);
    EXPECT_EQ(input->getPoint(point), Tavo::RTNONE);
}

TEST_F(TavoAcquireInputPointTest, WithoutGraphicsBasePointRequestsFailAndReadNothing)
{
    doc->view->graphics = nullptr;
    type(L"25\r");
    const double base[3] = {1.0, 2.0, 0.0};
    double point[3] = {7.0, 7.0, 7.0};
    EXPECT_EQ(input->getPointLA(base, point), Tavo::RTFAILED);
    EXPECT_EQ(point[0], 7.0);
    const TavoCoreUIO::InputQueue *queue = context->coreUserIO()->inputQueue();
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->count, 3) << "the typed text waits for the next request";
    double toward[3] = {5.0, 0.0, 0.0};
    EXPECT_FALSE(input->calculatePointByLength(3.0, toward, point, true));
    EXPECT_TRUE(input->isPointInLimits(KtGePoint3d(1e9, 0, 0))) << "no view: no limits";
}

} // namespace
