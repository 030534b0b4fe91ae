#include "PvGsDeviceImpl.h"

#include "ITavoViewport.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSymbolUtilities.h"
#include "KtGsView.h"
#include "KtRxModuleGlobal.h"
#include "PvGrBaseRenderer.h"
#include "PvGsNodeTestDrawable.h"
#include "PvGsTestFakes.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CGrPolygonRegion.h"

namespace {

/// Collects the warnings logged while it lives.
class WarningRecorder
{
public:
    WarningRecorder() : m_previous(qInstallMessageHandler(&WarningRecorder::record))
    {
        messages().clear();
    }

    ~WarningRecorder() { qInstallMessageHandler(m_previous); }

    static std::vector<std::string> &messages()
    {
        static std::vector<std::string> list;
        return list;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type == QtWarningMsg)
            messages().push_back(text.toStdString());
    }

    QtMessageHandler m_previous;
};

/// Records the areas it is asked to clear.
class ClearRecorder : public PvGrBaseRenderer
{
public:
    bool clear() override
    {
        ++wholeClears;
        return true;
    }

    bool clear(int x, int y, int width, int height) override
    {
        areas.push_back({x, y, width, height});
        return true;
    }

    bool snapshot(TavoSnapshot *, int width, int height) override
    {
        snapshotSize = {width, height};
        return true;
    }

    bool resize(int width, int height) override
    {
        resized = {width, height};
        return true;
    }

    int wholeClears = 0;
    std::vector<int> resized;
    std::vector<int> snapshotSize;
    std::vector<std::vector<int>> areas;
};

/// A view with the client window id, viewport number and application viewport given.
class ListedView : public PvFakeGsView
{
public:
    ListedView(std::int64_t windowId, int number, ITavoViewport *viewport)
    {
        m_clientViewInfo.tavoWindowId = windowId;
        setViewNumb(number);
        setTavoViewport(viewport);
    }
};

/// Keeps the limit it is given.
class LimitMeter : public KtDbHostApplicationProgressMeter
{
public:
    void setLimit(int max) override { limit = max; }

    int limit = -1;
};

/// A host that finds no files; it only holds the working drawing.
class WorkingDrawingHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }
};

void appendLine(KtDbObjectId block, bool erased)
{
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, block, KtDb::kForWrite), Tavo::eOk);
    auto *line = new KtDbLine;
    KtDbObjectId id;
    ASSERT_EQ(KtDbBlockTableRecord::cast(object)->appendKtDbEntity(id, line), Tavo::eOk);
    if (erased) {
        EXPECT_EQ(line->erase(), Tavo::eOk);
    }
    EXPECT_EQ(line->close(), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

KtGsDCRect rect(int left, int top, int right, int bottom)
{
    KtGsDCRect r;
    r.m_min = {left, top};
    r.m_max = {right, bottom};
    return r;
}

} // namespace

TEST(PvGsDeviceImpl, PrintOperationsOfADeviceThatDoesNotPrintAnswerNoAndLog)
{
    PvGsDeviceImpl device;
    WarningRecorder warnings;
    // Before the mend each of these threw and nothing caught it.
    EXPECT_FALSE(device.setPrintContex(nullptr, nullptr));
    EXPECT_EQ(device.StartDoc(nullptr), 0);
    EXPECT_EQ(device.StartPage(), 0);
    EXPECT_EQ(device.EndPage(), 0);
    EXPECT_EQ(device.EndDoc(), 0);
    const std::vector<std::string> &logged = WarningRecorder::messages();
    ASSERT_EQ(logged.size(), 5u);
    const char *names[] = {"setPrintContex", "StartDoc", "StartPage", "EndPage", "EndDoc"};
    for (size_t i = 0; i < logged.size(); ++i)
        EXPECT_NE(logged[i].find(names[i]), std::string::npos) << logged[i];
}

TEST(PvGsDeviceImpl, ClipVerticesAreCopiedPerViewAndClearedToNull)
{
    PvGsDeviceImpl device;
    KtGsView first;
    KtGsView second;
    const KtGePoint3d square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    EXPECT_EQ(device.getViewClipRgnVertices(&first), nullptr);

    device.setViewClipRgnVertices(&first, square, 3);
    device.setViewClipRgnVertices(&second, nullptr, 0);
    KtGePoint3d *kept = device.getViewClipRgnVertices(&first);
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept, square);
    EXPECT_EQ(kept[2], square[2]);
    EXPECT_EQ(device.getViewClipRgnVertices(&second), nullptr);

    // A second array replaces the first; null replaces it by nothing.
    const KtGePoint3d other[] = {{5, 5, 0}};
    device.setViewClipRgnVertices(&first, other, 1);
    EXPECT_EQ(device.getViewClipRgnVertices(&first)[0], other[0]);
    device.setViewClipRgnVertices(&first, nullptr, 0);
    EXPECT_EQ(device.getViewClipRgnVertices(&first), nullptr);

    device.setViewClipRgnVertices(&first, square, 3);
    device.setViewClipRgnVertices(&second, other, 1);
    device.clearAllViewClipRgn();
    EXPECT_EQ(device.getViewClipRgnVertices(&first), nullptr);
    EXPECT_EQ(device.getViewClipRgnVertices(&second), nullptr);
}

TEST(PvGsDeviceImpl, PaperSpaceCountKeepsItsOwnBlock)
{
    PvGsDeviceImpl device;
    device.setModelSpaceIdAndEntNum(pvGsTestId(1), 12);
    device.setPaperSpaceIdAndEntNum(pvGsTestId(2), 3);
    KtDbObjectId id;
    int count = 0;
    device.getModelSpaceIdAndEntNum(id, count);
    EXPECT_EQ(id, pvGsTestId(1));
    EXPECT_EQ(count, 12);
    EXPECT_EQ(device.getModelSpaceId(), pvGsTestId(1));
    device.getPaperSpaceIdAndEntNum(id, count);
    EXPECT_EQ(id, pvGsTestId(2));
    EXPECT_EQ(count, 3);
    // The counted block is not the paper space the device shows.
    EXPECT_EQ(device.getPaperSpaceId(), KtDbObjectId());
}

TEST(PvGsDeviceImpl, PhysicalPaletteIsCopied)
{
    PvGsDeviceImpl device;
    KtGsColor colours[] = {0x0000FFu, 0x00FF00u};
    device.setPhysicalPalette(nullptr, 2);
    device.setPhysicalPalette(colours, 0);
    EXPECT_EQ(device.physicalPalette(), nullptr);
    device.setPhysicalPalette(colours, 2);
    colours[1] = 0;
    ASSERT_EQ(device.physicalPaletteCount(), 2);
    EXPECT_EQ(device.physicalPalette()[1], 0x00FF00u);
}

TEST(PvGsDeviceImpl, SpaceIdsMakeAndHandOverTheSpatialIndexes)
{
    TavoSpaceIndexManager *indexes = TavoSpaceIndexManager::getInstance();
    const int before = indexes->treeCount;
    {
        PvGsDeviceImpl device;
        device.setModelSpaceId(KtDbObjectId());
        device.setPaperSpaceId(KtDbObjectId());
        EXPECT_EQ(device.modelSpaceIndex(), nullptr);
        EXPECT_EQ(device.paperSpaceIndex(), nullptr);

        device.setModelSpaceId(pvGsTestId(1));
        device.setModelSpaceId(pvGsTestId(1)); // a fresh tree, the old one destroyed
        ASSERT_NE(device.modelSpaceIndex(), nullptr);
        EXPECT_EQ(device.modelSpaceIndex()->ownerSpaceId, pvGsTestId(1));
        EXPECT_EQ(device.getModelSpaceId(), pvGsTestId(1));

        device.setPaperSpaceId(pvGsTestId(2));
        TavoPaperSpaceIndexTree *paper = device.paperSpaceIndex();
        ASSERT_NE(paper, nullptr);
        device.setPaperSpaceId(pvGsTestId(3)); // another layout reuses the tree
        EXPECT_EQ(device.paperSpaceIndex(), paper);
        EXPECT_EQ(paper->ownerSpaceId, pvGsTestId(3));
        EXPECT_EQ(device.getPaperSpaceId(), pvGsTestId(3));
        EXPECT_EQ(indexes->treeCount, before + 2);
    }
    EXPECT_EQ(indexes->treeCount, before);
}

TEST(PvGsDeviceImpl, ClearingClampsTheDamagedAreaToTheSurface)
{
    struct Case
    {
        const char *name;
        KtGsDCRect damaged;
        bool cleared;
        std::vector<int> area; // x, y, width, height
    };

    const Case cases[] = {
            {"inside", rect(10, 20, 30, 40), true, {10, 20, 20, 20}},
            {"taller than the surface", rect(10, -5, 30, 700), true, {10, 0, 20, 600}},
            {"beyond the right edge", rect(700, 0, 900, 10), true, {700, 0, 100, 10}},
            // Clamping leaves no area: nothing to clear or draw.
            {"wholly left of the surface", rect(-50, 0, -10, 10), false, {}},
            {"wholly below the surface", rect(0, 650, 10, 700), false, {}},
            {"reversed", rect(30, 0, 10, 10), false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvFakeGsDevice device; // 800 x 600
        ClearRecorder renderer;
        device.setRenderer(&renderer);
        KtGsDCRect out;
        EXPECT_EQ(device.clearRenderArea(&c.damaged, out, false), c.cleared);
        if (c.cleared) {
            ASSERT_EQ(renderer.areas.size(), 1u);
            EXPECT_EQ(renderer.areas[0], c.area);
        } else {
            EXPECT_TRUE(renderer.areas.empty());
        }
        device.setRenderer(nullptr);
    }

    PvFakeGsDevice device;
    ClearRecorder renderer;
    device.setRenderer(&renderer);
    KtGsDCRect out;
    EXPECT_TRUE(device.clearRenderArea(nullptr, out, true));
    EXPECT_EQ(renderer.wholeClears, 1);
    EXPECT_FALSE(device.clearRenderArea(nullptr, out, false));
    device.setRenderer(nullptr);
}

TEST(PvGsDeviceImpl, ViewRectanglesLeaveRoomForBordersExceptAFullView)
{
    struct Case
    {
        KtGePoint2d lowerLeft, upperRight;
        double left, top, right, bottom;
    };

    const Case cases[] = {
            {{0, 0}, {1, 1}, 0, 0, 900, 600},
            {{0, 0.5}, {0.5, 1}, 2, 2, 448.5, 298.5},
            {{0.5, 0}, {1, 0.5}, 451.5, 301.5, 898, 598},
            {{0, 0}, {1, 0.5}, 2, 301.5, 898, 598},
    };
    for (const Case &c : cases) {
        const KtGsDCRectDouble r =
                PvGsDeviceImpl::viewDeviceRect(c.lowerLeft, c.upperRight, 900, 600);
        EXPECT_DOUBLE_EQ(r.m_min.x, c.left);
        EXPECT_DOUBLE_EQ(r.m_min.y, c.top);
        EXPECT_DOUBLE_EQ(r.m_max.x, c.right);
        EXPECT_DOUBLE_EQ(r.m_max.y, c.bottom);
    }
}

TEST(PvGsDeviceImpl, RegionsAreFilledAsPolygonRegions)
{
    PvGsDeviceImpl device;
    const tagPOINT triangle[] = {{0, 0}, {10, 0}, {0, 10}};
    const unsigned int counts[] = {3};
    EXPECT_FALSE(device.createRegionFromRect(nullptr, 0, 0, 5, 5, 1));
    EXPECT_FALSE(device.createRegion(nullptr, triangle, 3u, 1));
    EXPECT_EQ(device.createRegion(nullptr, counts, 1u, 1), nullptr);

    // A region made native still gets the polygon, which a native fill would leave empty.
    CGrPolygonRegion native(kNativeRegion);
    EXPECT_TRUE(device.createRegion(&native, triangle, counts, 1u, 1));
    EXPECT_EQ(native.getCreateType(), kPolygonRegion);
    EXPECT_FALSE(native.isNull());

    CGrPolygonRegion *made = device.createRegionFromRect(0, 0, 5, 5, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->isNull());
    device.deleteClipRegion(made); // the sanitizer reports a leak when this does not delete
    device.deleteClipRegion(nullptr);
    CGrPolygonRegion *single = device.createRegion(triangle, 3u, 1);
    ASSERT_NE(single, nullptr);
    EXPECT_FALSE(single->isNull());
    device.deleteClipRegion(single);
}

TEST(PvGsDeviceImpl, ViewListKeepsOrderTheOverallViewAndErasedViewportViews)
{
    PvGsDeviceImpl device;
    ITavoViewport application;
    ListedView paper(1, 1, nullptr);
    ListedView tiled(5, 2, &application);
    ListedView plain(6, 3, nullptr);
    EXPECT_FALSE(device.add(nullptr));
    EXPECT_FALSE(device.erase(&paper));

    ASSERT_TRUE(device.add(&paper));
    ASSERT_TRUE(device.add(&tiled));
    ASSERT_TRUE(device.add(&tiled)); // kept once
    ASSERT_TRUE(device.add(&plain));
    EXPECT_EQ(device.numViews(), 3);
    EXPECT_EQ(device.overallView(), &paper);
    EXPECT_EQ(device.viewAt(1), &tiled);
    EXPECT_EQ(device.viewAt(3), nullptr);
    EXPECT_EQ(device.viewAt(-1), nullptr);
    EXPECT_EQ(device.getViewNumbOf(&plain), 2);
    EXPECT_EQ(device.getViewNumbOf(nullptr), -1);
    EXPECT_EQ(device.getGsViewByVpNumb(2), &tiled);
    EXPECT_EQ(device.getGsViewByVpNumb(0), nullptr);

    // A view erased while its application viewport lives is still found by number.
    ASSERT_TRUE(device.erase(&tiled));
    ASSERT_TRUE(device.erase(&plain));
    EXPECT_EQ(device.getViewNumbOf(&tiled), -1);
    EXPECT_EQ(device.getGsViewByVpNumb(2), &tiled);
    EXPECT_EQ(device.getGsViewByVpNumb(3), nullptr);
    ASSERT_TRUE(device.add(&tiled)); // back on the device, out of the supplement
    EXPECT_TRUE(device.supplementViews().empty());

    ASSERT_TRUE(device.erase(&paper));
    EXPECT_EQ(device.overallView(), nullptr);
    device.add(&paper);
    device.eraseAll();
    EXPECT_EQ(device.numViews(), 0);
    EXPECT_EQ(device.overallView(), nullptr);
}

TEST(PvGsDeviceImpl, SnapshotFallsBackToTheDeviceSize)
{
    PvFakeGsDevice device; // 800 x 600
    int storage = 0;
    auto *target = reinterpret_cast<TavoSnapshot *>(&storage); // only passed through
    EXPECT_FALSE(device.snapshot(target, 10, 10));             // no renderer
    ClearRecorder renderer;
    device.setRenderer(&renderer);
    EXPECT_FALSE(device.snapshot(nullptr, 10, 10));
    EXPECT_TRUE(device.snapshot(target, 0, 40));
    EXPECT_EQ(renderer.snapshotSize, (std::vector<int>{800, 600}));
    EXPECT_TRUE(device.snapshot(target, 30, 40));
    EXPECT_EQ(renderer.snapshotSize, (std::vector<int>{30, 40}));
    device.setRenderer(nullptr);
}

TEST(PvGsDeviceImpl, BackgroundColoursAnswerRedGreenAndBlueOnly)
{
    PvFakeGsDevice device;
    device.setBackgroundColor(0xFF302010u); // the manager passes a filler byte
    EXPECT_EQ(device.getBackgroundColor(), 0xFF302010u);
    KtCmEntityColor red;
    (void)red.setRGB(255, 0, 0);
    KtCmEntityColor none(0xC8000000u);
    EXPECT_EQ(device.getRGBColor(red, PvGsDeviceImpl::kBackground), 0x302010u);
    EXPECT_EQ(device.getRGBColor(none, 0), 0x302010u);
    EXPECT_EQ(device.getRGBColor(red, PvGsDeviceImpl::kXorBackground), 0x3020EFu);
}

TEST(PvGsDeviceImpl, ResizingTheSurfaceResizesItsRenderer)
{
    PvFakeGsDevice device;
    device.onSize(300, 200); // no renderer yet
    ClearRecorder renderer;
    device.setRenderer(&renderer);
    device.onSize(640, 480);
    int width = 0;
    int height = 0;
    device.getSize(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(renderer.resized, (std::vector<int>{640, 480}));
    device.setRenderer(nullptr);
}

TEST(PvGsDeviceImpl, IndexColoursFollowTheBackground)
{
    PvGsDeviceImpl bare;
    bare.setBackgroundColor(0x000000u); // no palette yet: nothing to recompute
    EXPECT_EQ(bare.getRGBColor(7), 0u);

    PvFakeGsDevice device; // a test palette with a white index 7
    device.setBackgroundColor(0xFFFFFFu);
    EXPECT_EQ(device.getRGBColor(7), 0x000000u);
    EXPECT_EQ(device.getRGBColor(1), 0x0000FFu);
    device.setBackgroundColor(0x000000u);
    EXPECT_EQ(device.getRGBColor(7), 0xFFFFFFu);
    EXPECT_EQ(device.getRGBColor(256), 0x000000u);
}

TEST(PvGsDeviceImpl, ProgressCountsTheWorkingDrawingsSpaces)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    KtDbHostApplicationServices *saved = s_pServices;
    WorkingDrawingHost host;
    (void)ktdbSetHostApplicationServices(&host);

    PvGsDeviceImpl device;
    LimitMeter meter;
    device.setProgressRegenData(&meter); // no working drawing: nothing
    EXPECT_EQ(meter.limit, -1);

    auto db = std::make_unique<KtDbDatabase>(true, true);
    const KtDbSymbolUtilities::Services *symbols = KtDbSymbolUtilities::servicesPtr106();
    const KtDbObjectId model = symbols->blockModelSpaceId(db.get());
    const KtDbObjectId paper = symbols->blockPaperSpaceId(db.get());
    host.setWorkingDatabase(db.get());

    appendLine(paper, false);
    device.setProgressRegenData(&meter); // empty model space: the paper-space count
    EXPECT_EQ(meter.limit, 1);
    void *window = nullptr;
    bool running = false;
    device.getProgressRegenFlag(window, running);
    EXPECT_TRUE(running);

    appendLine(model, false);
    appendLine(model, false);
    appendLine(model, true); // erased entities do not count
    device.setProgressRegenData(&meter);
    EXPECT_EQ(meter.limit, 2);
    KtDbObjectId id;
    int count = 0;
    device.getModelSpaceIdAndEntNum(id, count);
    EXPECT_EQ(id, model);
    EXPECT_EQ(count, 2);
    device.getPaperSpaceIdAndEntNum(id, count);
    EXPECT_EQ(id, paper);
    EXPECT_EQ(count, 1);

    host.setWorkingDatabase(nullptr);
    db.reset();
    (void)ktdbSetHostApplicationServices(saved);
}
