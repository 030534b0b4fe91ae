// The screen functions of the flat interface over a document of the selection harness:
// transient lines on a view of the graphics system, the status texts, the raw read and drags of
// a named selection set.

#include "KtDbLine.h"
#include "KtEdFlatFunctions.h"
#include "KtGsModel.h"
#include "PvDbTestHost.h"
#include "PvFlatTestViewport.h"
#include "PvGrBaseRenderer.h"
#include "PvGsModuleClasses.h"
#include "PvSelectHarness.h"
#include "TavoResBuf.h"
#include "TavoSelectSetList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kGrNormal = 5100;
constexpr int kGrFailed = -5001;
constexpr int kGrCancel = -5002;

// A model that hears nothing.
class SilentModel : public KtGsModel
{
public:
    void onAdded(KtGiDrawable *, KtDbObjectId) override {}

    void onModified(KtGiDrawable *, KtDbObjectId) override {}

    void onErased(KtGiDrawable *, KtDbObjectId) override {}
};

// Records the vectors drawn: their ends, pen colour and draw mode, and the transform stack.
class VectorRenderer : public PvGrBaseRenderer
{
public:
    struct Vector
    {
        KtGePoint3d from, to;
        unsigned colour;
        unsigned mode;
    };

    bool polylineOut(const KtGePoint3d *points, int count, bool close) override
    {
        if (count == 2 && !close)
            vectors.push_back(
                    {transforms.back() * points[0], transforms.back() * points[1], colour, mode});
        return true;
    }

    bool setPen(unsigned int penColour, int, int, int) override
    {
        colour = penColour;
        return true;
    }

    unsigned int setDrawMode(unsigned int newMode) override
    {
        const unsigned old = mode;
        mode = newMode;
        return old;
    }

    unsigned int getDrawMode() override { return mode; }

    bool pushModelTransform(const KtGeMatrix3d &transform) override
    {
        transforms.push_back(transform);
        return true;
    }

    bool popModelTransform() override
    {
        transforms.pop_back();
        return true;
    }

    void beginDraw(KtGsView *) override { ++draws; }

    void endDraw() override { --draws; }

    std::vector<Vector> vectors;
    std::vector<KtGeMatrix3d> transforms{KtGeMatrix3d::kIdentity};
    unsigned colour = 0;
    unsigned mode = 0x20;
    int draws = 0;
};

// The selection graphics whose active view is a view of the graphics system.
class TransientGraphics : public FakeSelectGraphics
{
public:
    ITavoGsView *activeTavoGsView() const override
    {
        return hasView ? const_cast<PvGsViewImpl *>(&gsView) : nullptr;
    }

    TavoViewport *activeTavoViewport() const override
    {
        return const_cast<PvShiftedUcsViewport *>(&shifted);
    }

    ITavoGsDevice *getDisplayDevice() override { return withDevice ? &device : nullptr; }

    PvGsViewImpl gsView;
    PvShiftedUcsViewport shifted;
    PvGsDeviceImpl device;
    bool withDevice = true;
};

// The transformation of the drags: a move by the sampled point.
int s_transformCalls = 0;

int moveBy(double point[3], double matrix[4][4])
{
    ++s_transformCalls;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            matrix[row][col] = row == col ? 1.0 : 0.0;
    for (int row = 0; row < 3; ++row)
        matrix[row][3] = point[row];
    return kGrNormal;
}

} // namespace

class KtEdFlatGraphicsTest : public PvSelectHarness
{
public:
    void SetUp() override
    {
        PvSelectHarness::SetUp();
        if (HasFatalFailure())
            return;
        transient.database = db();
        doc->view->graphics = &transient;
        m_saved = s_pServices;
        host.setWorkingDatabase(db());
        (void)ktdbSetHostApplicationServices(&host);
        db()->setGsModel(&model);
        s_transformCalls = 0;
    }

    void TearDown() override
    {
        if (db())
            db()->setGsModel(nullptr);
        (void)ktdbSetHostApplicationServices(m_saved);
        host.setWorkingDatabase(nullptr);
        PvSelectHarness::TearDown();
    }

    // Whether the view holds a transient line from a to b (taking it off).
    bool takeLine(const KtGePoint3d &a, const KtGePoint3d &b)
    {
        KtDbLine probe(a, b);
        return transient.gsView.removeTempDrawable(&probe);
    }

    // A named set holding ids; its name in name.
    void makeSet(const std::vector<KtDbObjectId> &ids, long long name[2])
    {
        TavoSSListSmartPtr *handle = TavoSelectSetListManager::getInstance();
        TavoSelectSetList *list = handle ? handle->getDataPtr() : nullptr;
        TavoSelectSet *set = list ? list->newSelectSet(name) : nullptr;
        for (const KtDbObjectId &id : ids)
            if (set)
                set->append(id);
        TavoSelectSetListManager::unlock();
        ASSERT_NE(set, nullptr);
    }

    TransientGraphics transient;
    SilentModel model;
    PvDbTestHost host;

private:
    KtDbHostApplicationServices *m_saved = nullptr;
};

TEST_F(KtEdFlatGraphicsTest, ColourMinusOneTakesTheSameLineOff)
{
    const double a[3] = {0, 0, 0};
    const double b[3] = {10, 5, 0};
    const KtGePoint3d start(0, 0, 0), end(10, 5, 0);

    for (int highlight : {0, 1}) {
        SCOPED_TRACE(highlight);
        EXPECT_EQ(ktedGrDraw(a, b, -1, highlight), kGrNormal);
        EXPECT_EQ(ktedGrDraw(a, b, -1, highlight), kGrNormal);
        EXPECT_FALSE(takeLine(start, end)) << "drawn twice with -1: no line";

        EXPECT_EQ(ktedGrDraw(a, b, 1, highlight), kGrNormal);
        EXPECT_FALSE(transient.gsView.isClearTempDrawable()) << "kept through the next update";
        EXPECT_TRUE(takeLine(start, end));
    }

    // The points are user coordinates.
    transient.shifted.offset = KtGeVector3d(0, 0, 3);
    EXPECT_EQ(ktedGrDraw(a, b, 3, 1), kGrNormal);
    EXPECT_TRUE(takeLine(KtGePoint3d(0, 0, 3), KtGePoint3d(10, 5, 3)));

    EXPECT_EQ(ktedGrDraw(nullptr, b, 1, 0), kGrFailed);
    db()->setGsModel(nullptr);
    EXPECT_EQ(ktedGrDraw(a, b, 1, 0), kGrFailed) << "no graphics model";
    db()->setGsModel(&model);
    transient.hasView = false;
    EXPECT_EQ(ktedGrDraw(a, b, 1, 0), kGrFailed) << "no view";
}

TEST_F(KtEdFlatGraphicsTest, VectorListsDrawPairsOfPointsInTheirColours)
{
    VectorRenderer renderer;
    transient.device.setRenderer(&renderer);
    transient.shifted.offset = KtGeVector3d(0, 0, 0);
    const double a[3] = {0, 0, 0};
    const double b[3] = {1, 0, 0};
    const double c[3] = {1, 1, 0};
    resbuf *list = ktutBuildList(RTSHORT, 1, RT3DPOINT, a, RT3DPOINT, b, RTSHORT, -256, RTPOINT, b,
                                 RTPOINT, c, RB_NONE);
    const double move[4][4] = {{1, 0, 0, 5}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    EXPECT_EQ(ktedGrVecs(list, move), kGrNormal);
    ASSERT_EQ(renderer.vectors.size(), 2u);
    EXPECT_EQ(renderer.vectors[0].from, KtGePoint3d(5, 0, 0)) << "moved by the matrix";
    EXPECT_EQ(renderer.vectors[0].to, KtGePoint3d(6, 0, 0));
    EXPECT_EQ(renderer.vectors[0].colour, transient.device.getRGBColor(1));
    EXPECT_EQ(renderer.vectors[0].mode, 0u);
    EXPECT_EQ(renderer.vectors[1].mode, 3u) << "highlighted, combined with the background";
    KtCmEntityColor white;
    (void)white.setColorIndex(7);
    EXPECT_EQ(renderer.vectors[1].colour,
              transient.device.getRGBColor(white, PvGsDeviceImpl::kXorBackground));
    EXPECT_EQ(renderer.mode, 0x20u) << "the draw mode comes back";
    EXPECT_EQ(renderer.transforms.size(), 1u);
    EXPECT_EQ(renderer.draws, 0);
    ktutRelRb(list);

    // A point without its partner breaks the list off after what came before.
    renderer.vectors.clear();
    list = ktutBuildList(RTSHORT, 3, RT3DPOINT, a, RT3DPOINT, b, RT3DPOINT, c, RB_NONE);
    EXPECT_EQ(ktedGrVecs(list, nullptr), kGrFailed);
    EXPECT_EQ(renderer.vectors.size(), 1u);
    EXPECT_EQ(renderer.transforms.size(), 1u);
    EXPECT_EQ(renderer.mode, 0x20u);
    ktutRelRb(list);

    transient.device.setRenderer(nullptr);
    EXPECT_EQ(ktedGrVecs(nullptr, nullptr), kGrFailed);
}

TEST_F(KtEdFlatGraphicsTest, StatusTextsGoToTheirDisplays)
{
    const std::wstring sixty(60, L'm');
    EXPECT_EQ(ktedGrText(-1, sixty.c_str(), 0), kGrNormal);
    std::wstring shown = ktedStatusAreaText(false);
    EXPECT_EQ(shown, sixty.substr(0, 40));

    EXPECT_EQ(ktedGrText(-2, L"1.0000,2.0000", 1), kGrNormal);
    EXPECT_STREQ(ktedStatusAreaText(true), L"1.0000,2.0000");
    EXPECT_EQ(ktedGrText(-2, L"3,4", 0), kGrNormal);
    EXPECT_EQ(std::wstring(ktedStatusAreaText(true)), L"3,4" + std::wstring(10, L' '))
            << "the shorter text covers the longer one";

    EXPECT_EQ(ktedGrText(-3, nullptr, 0), kGrNormal) << "a refresh only";
    EXPECT_EQ(ktedGrText(0, L"x", 0), kGrFailed);
    EXPECT_EQ(ktedGrText(-1, nullptr, 0), kGrFailed);
}

TEST_F(KtEdFlatGraphicsTest, RawReadsOfKeysPicksAndCancels)
{
    int status = 0;
    int kind = 0;
    resbuf result{};
    start([&] { status = ktedGrRead(0, &kind, &result); });
    type(L"q");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, kGrNormal);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(result.restype, RTSHORT);
    EXPECT_EQ(result.resval.rint, L'q');

    start([&] { status = ktedGrRead(0, &kind, &result); });
    pointer(2, 7, 8);
    pointer(3, 7, 8);
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, kGrNormal);
    EXPECT_EQ(kind, 3) << "picked";
    EXPECT_EQ(result.restype, RT3DPOINT);
    EXPECT_DOUBLE_EQ(result.resval.rpoint[0], 7.0);
    EXPECT_DOUBLE_EQ(result.resval.rpoint[1], 8.0);

    start([&] { status = ktedGrRead(1, &kind, &result); });
    pointer(1, 3, 4);
    ASSERT_TRUE(finished());
    EXPECT_EQ(kind, 5) << "tracked";

    start([&] { status = ktedGrRead(0, &kind, &result); });
    escape();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, kGrCancel);
    EXPECT_EQ(kind, kGrCancel);
}

TEST(KtEdFlatGraphicsWithoutDocument, NothingIsReadDrawnOrDragged)
{
    // Nothing read is no success: the type stays as it was.
    int kind = 77;
    resbuf result{};
    EXPECT_EQ(ktedGrRead(0, &kind, &result), kGrFailed);
    EXPECT_EQ(kind, 77);
    const double a[3] = {0, 0, 0};
    EXPECT_EQ(ktedGrDraw(a, a, 1, 0), kGrFailed);
    long long set[2] = {1, 1};
    double point[3] = {};
    EXPECT_EQ(ktedDragGen(set, nullptr, 0, &moveBy, point), kGrFailed);
}

TEST_F(KtEdFlatGraphicsTest, DragsOfANamedSet)
{
    double point[3] = {0, 0, 0};
    long long empty[2] = {0, 0};
    makeSet({}, empty);
    EXPECT_EQ(ktedDragGen(empty, L"Where: ", 0, &moveBy, point), kGrFailed);

    const KtDbObjectId line = addLine(0, 0, 5, 0);
    long long named[2] = {0, 0};
    makeSet({line}, named);
    EXPECT_EQ(ktedDragGen(named, L"Where: ", 0, nullptr, point), kGrFailed);

    int status = 0;
    start([&] { status = ktedDragGen(named, L"Where: ", 0, &moveBy, point); });
    escape();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, kGrCancel);

    start([&] { status = ktedDragGen(named, L"Where: ", 2, &moveBy, point); });
    pointer(1, 3, 4);
    pointer(2, 6, 2);
    pointer(3, 6, 2);
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, kGrNormal);
    EXPECT_DOUBLE_EQ(point[0], 6.0);
    EXPECT_DOUBLE_EQ(point[1], 2.0);
    EXPECT_GE(s_transformCalls, 2) << "the move and the pick";

    // The drawing keeps its line where it was: the caller applies the transformation.
    KtDbLine *kept = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(line, kept, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(kept->endPoint(), KtGePoint3d(5, 0, 0));
    (void)kept->close();
}

TEST_F(KtEdFlatGraphicsTest, ViewportsOfTheDeviceTheActiveOneFirst)
{
    PvGsViewImpl other;
    ASSERT_TRUE(transient.device.add(&other));
    ASSERT_TRUE(transient.device.add(&transient.gsView));
    resbuf *list = nullptr;
    ASSERT_EQ(ktedVports(&list), kGrNormal);
    std::vector<int> types;
    for (const resbuf *item = list; item; item = item->rbnext)
        types.push_back(item->restype);
    EXPECT_EQ(types, (std::vector<int>{RB_LIST_BEGIN, RTSHORT, RTPOINT, RTPOINT, RB_LIST_END,
                                       RB_LIST_BEGIN, RTSHORT, RTPOINT, RTPOINT, RB_LIST_END}));
    KtGePoint2d low, high;
    transient.gsView.getViewport(low, high);
    ASSERT_GE(types.size(), 4u);
    EXPECT_DOUBLE_EQ(list->rbnext->rbnext->resval.rpoint[0], low.x);
    EXPECT_DOUBLE_EQ(list->rbnext->rbnext->rbnext->resval.rpoint[1], high.y);
    ktutRelRb(list);
    transient.device.eraseAll();

    list = nullptr;
    transient.withDevice = false;
    EXPECT_EQ(ktedVports(&list), kGrFailed);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(ktedVports(nullptr), kGrFailed);
}

TEST_F(KtEdFlatGraphicsTest, ScreenSwitchesAndRedraws)
{
    EXPECT_EQ(ktedTextScr(), kGrNormal);
    EXPECT_EQ(ktedGraphScr(), 0);
    transient.invalidations.clear();
    EXPECT_EQ(ktedRedraw(nullptr, 0), kGrNormal);
    ASSERT_EQ(transient.invalidations.size(), 1u) << "the whole view";
    EXPECT_EQ(transient.invalidations[0].level, 2);
    const KtDbObjectId line = addLine(0, 0, 5, 0);
    long long name[2] = {0, 0};
    ASSERT_EQ(ktdbGetHqsName(name, line), Tavo::eOk);
    EXPECT_EQ(ktedRedraw(name, 3), kGrNormal);
    EXPECT_EQ(ktedRedraw(name, 9), kGrFailed);
}

TEST_F(KtEdFlatGraphicsTest, TheBoxOfATextLeavesNoTextBehind)
{
    const KtDbObjectId line = addLine(0, 0, 5, 0);
    long long none[2] = {0, 0};
    resbuf *list = ktutBuildList(-1, none, RB_DXF0, L"TEXT", 1, L"abc", 7, L"NoSuchStyle", 40, 2.0,
                                 RB_NONE);
    ASSERT_NE(list, nullptr);
    double low[3] = {}, high[3] = {};
    // No font is loaded here: the text measures, though to an empty box.
    ASSERT_EQ(ktedTextBox(list, low, high), kGrNormal);
    EXPECT_EQ(transient.candidates(), std::vector<KtDbObjectId>{line})
            << "the measured text is erased again";

    // A named entity is measured itself.
    ASSERT_EQ(ktdbGetHqsName(list->resval.rlname, line), Tavo::eOk);
    ASSERT_EQ(ktedTextBox(list, low, high), kGrNormal);
    EXPECT_DOUBLE_EQ(high[0], 5.0);
    list->resval.rlname[1] ^= 0x5A5A;
    EXPECT_EQ(ktedTextBox(list, low, high), kGrFailed) << "a name whose check word is wrong";
    ktutRelRb(list);
    EXPECT_EQ(ktedTextBox(nullptr, low, high), kGrFailed);
}
