/*
 * Drives PvGsDeviceImpl through fakes and checks how it handles views, palettes, regions, spatial
 * indexes, progress and undo records. The recorders in the first part keep the arguments they
 * receive, while the logging views, devices and meters of pvdevtest append to one shared list,
 * calls(), so that the order of calls across objects can be compared. That list outlives a test,
 * so it is cleared right before the step being checked. Host services, the message handler and the
 * working drawing are process-wide, and a test that sets them puts them back. Devices hold views
 * and renderers by raw pointer, which makes the order of declaration and the closing eraseAll or
 * setRenderer(nullptr) matter.
 */
#include "PvGsDeviceImpl.h"

#include "ITavoViewport.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDwgCopyFiler.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSymbolUtilities.h"
#include "KtGsView.h"
#include "KtRxModuleGlobal.h"
#include "PvDoManager.h"
#include "PvGrBaseRenderer.h"
#include "PvGsHostServices.h"
#include "PvGsManagerImpl.h"
#include "PvGsNodeTestDrawable.h"
#include "PvGsTestFakes.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CGrPolygonRegion.h"

namespace {

/// Collects the warnings logged while it lives.
class WarningRecorder
{
public:
    // Swaps in the recording handler and remembers the one it displaced for the destructor. The
    // list is static and may hold messages from an earlier recorder, so it is emptied here.
    WarningRecorder() : m_previous(qInstallMessageHandler(&WarningRecorder::record))
    {
        messages().clear();
    }

    ~WarningRecorder() { qInstallMessageHandler(m_previous); }

    // Qt takes a plain function as message handler, with no object passed along, so the messages
    // go to a static list rather than a member.
    static std::vector<std::string> &messages()
    {
        static std::vector<std::string> list;
        return list;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        // Debug, info and critical messages are dropped, so they cannot upset the count of
        // warnings.
        if (type == QtWarningMsg)
            messages().push_back(text.toStdString());
    }

    QtMessageHandler m_previous;
};

/// Records the areas it is asked to clear.
class ClearRecorder : public PvGrBaseRenderer
{
public:
    // Like the other overrides here it answers true, so a false result from the device comes from
    // the device's own checks and not from the renderer.
    bool clear() override
    {
        ++wholeClears;
        return true;
    }

    bool clear(int x, int y, int width, int height) override
    {
        // One entry per call, kept exactly as received, which shows both the clamped rectangle and
        // that it was cleared just once.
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
    // Empty until the first call, then the width and height of the latest one.
    std::vector<int> resized;
    std::vector<int> snapshotSize;
    std::vector<std::vector<int>> areas;
};

/// A view with the client window id, viewport number and application viewport given.
class ListedView : public PvFakeGsView
{
public:
    // The window id decides the role: the tests expect a view with id 1 to become the overall view
    // and those with 5 or 6 not to. The number is what getGsViewByVpNumb looks for and is
    // unrelated to the position in the list.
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

    // No count of entities can be -1, so this value shows that setLimit was not called.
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

// Appends one line to the block and closes both objects again. A failed ASSERT leaves only this
// helper, so the calling test carries on after it.
void appendLine(KtDbObjectId block, bool erased)
{
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, block, KtDb::kForWrite), Tavo::eOk);
    auto *line = new KtDbLine;
    KtDbObjectId id;
    ASSERT_EQ(KtDbBlockTableRecord::cast(object)->appendKtDbEntity(id, line), Tavo::eOk);
    // Erased after it was appended, so the block has taken in an entity that the progress count
    // must leave out.
    if (erased) {
        EXPECT_EQ(line->erase(), Tavo::eOk);
    }
    EXPECT_EQ(line->close(), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

// Takes the corners as they come and does not sort them; the tests rely on this to build reversed
// and empty rectangles.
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
    // Installed after the device is built, so that only the five calls below are counted.
    WarningRecorder warnings;
    // Before the mend each of these threw and nothing caught it.
    EXPECT_FALSE(device.setPrintContex(nullptr, nullptr));
    EXPECT_EQ(device.StartDoc(nullptr), 0);
    EXPECT_EQ(device.StartPage(), 0);
    EXPECT_EQ(device.EndPage(), 0);
    EXPECT_EQ(device.EndDoc(), 0);
    const std::vector<std::string> &logged = WarningRecorder::messages();
    // Stops on a wrong count, because the loop below uses positions in logged to index names,
    // which has five entries.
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
    // A null array with count 0 has to leave the view without vertices, not with an empty array.
    device.setViewClipRgnVertices(&second, nullptr, 0);
    KtGePoint3d *kept = device.getViewClipRgnVertices(&first);
    ASSERT_NE(kept, nullptr);
    // A different address with equal points proves a copy, so the caller's array need not outlive
    // the call.
    EXPECT_NE(kept, square);
    EXPECT_EQ(kept[2], square[2]);
    EXPECT_EQ(device.getViewClipRgnVertices(&second), nullptr);

    // A second array replaces the first; null replaces it by nothing.
    const KtGePoint3d other[] = {{5, 5, 0}};
    device.setViewClipRgnVertices(&first, other, 1);
    EXPECT_EQ(device.getViewClipRgnVertices(&first)[0], other[0]);
    device.setViewClipRgnVertices(&first, nullptr, 0);
    EXPECT_EQ(device.getViewClipRgnVertices(&first), nullptr);

    // Both views hold vertices again; otherwise the clearing below would prove nothing about the
    // second one.
    device.setViewClipRgnVertices(&first, square, 3);
    device.setViewClipRgnVertices(&second, other, 1);
    device.clearAllViewClipRgn();
    EXPECT_EQ(device.getViewClipRgnVertices(&first), nullptr);
    EXPECT_EQ(device.getViewClipRgnVertices(&second), nullptr);
}

TEST(PvGsDeviceImpl, PaperSpaceCountKeepsItsOwnBlock)
{
    PvGsDeviceImpl device;
    // Different ids and counts for the two spaces, so a store shared between them would answer 2
    // and 3 where 1 and 12 are expected.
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
    // A null array, or a count of 0, leaves the device without a palette.
    device.setPhysicalPalette(nullptr, 2);
    device.setPhysicalPalette(colours, 0);
    EXPECT_EQ(device.physicalPalette(), nullptr);
    device.setPhysicalPalette(colours, 2);
    // Altered after the call: the device must still answer 0x00FF00 for this entry, which it can
    // only do from its own copy.
    colours[1] = 0;
    ASSERT_EQ(device.physicalPaletteCount(), 2);
    EXPECT_EQ(device.physicalPalette()[1], 0x00FF00u);
}

TEST(PvGsDeviceImpl, SpaceIdsMakeAndHandOverTheSpatialIndexes)
{
    TavoSpaceIndexManager *indexes = TavoSpaceIndexManager::getInstance();
    // The index manager is shared by the whole process, so the tests compare with the count found
    // here instead of with fixed numbers.
    const int before = indexes->treeCount;
    {
        PvGsDeviceImpl device;
        // A null id makes no tree for either space.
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
        // Four calls with real ids leave two trees: the second model-space call replaced its tree
        // and the second paper-space call kept the one it had.
        EXPECT_EQ(indexes->treeCount, before + 2);
    }
    // Destroying the device must take both of its trees out of the manager.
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

    // The surface spans 0 to 800 and 0 to 600. Rows -5 to 700 become 0 to 600, height 600; columns
    // 700 to 900 become 700 to 800, width 100. Columns -50 to -10 both become 0, which leaves
    // width 0 and so nothing to clear.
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
            // Checked before areas[0] is read, which would be out of range if nothing had been
            // cleared.
            ASSERT_EQ(renderer.areas.size(), 1u);
            EXPECT_EQ(renderer.areas[0], c.area);
        } else {
            EXPECT_TRUE(renderer.areas.empty());
        }
        // The renderer was declared after the device and dies first, so it is detached while it
        // still exists.
        device.setRenderer(nullptr);
    }

    // The application's cursor hears of every area cleared, and of nothing else.
    std::vector<std::vector<int>> cursorSyncs; // whole, then the rectangle when given
    PvGsHostServices::instance().syncCursorState = [&](KtGsDevice *, const KtGsDCRect *r,
                                                       bool whole) {
        std::vector<int> call{whole ? 1 : 0};
        // A clear of the whole surface is expected to pass no rectangle, which leaves the single
        // entry {1}.
        if (r)
            call.insert(call.end(), {r->m_min.x, r->m_min.y, r->m_max.x, r->m_max.y});
        cursorSyncs.push_back(call);
    };
    PvFakeGsDevice device;
    ClearRecorder renderer;
    device.setRenderer(&renderer);
    KtGsDCRect out;
    EXPECT_TRUE(device.clearRenderArea(nullptr, out, true));
    EXPECT_EQ(renderer.wholeClears, 1);
    // Without a rectangle and without the flag for the whole surface there is nothing to clear.
    EXPECT_FALSE(device.clearRenderArea(nullptr, out, false));
    const KtGsDCRect tall = rect(10, -5, 30, 700);
    const KtGsDCRect away = rect(-50, 0, -10, 10);
    EXPECT_TRUE(device.clearRenderArea(&tall, out, false));
    EXPECT_FALSE(device.clearRenderArea(&away, out, false));
    // Two of the four calls cleared something. The tall rectangle is reported by its clamped
    // corners, 10, 0 to 30, 600, not by the -5 and 700 that were passed in.
    EXPECT_EQ(cursorSyncs, (std::vector<std::vector<int>>{{1}, {0, 10, 0, 30, 600}}));
    // The callback writes to a local of this test, so it has to go before the test returns.
    PvGsHostServices::instance().syncCursorState = nullptr;
    device.setRenderer(nullptr);
}

TEST(PvGsDeviceImpl, ViewRectanglesLeaveRoomForBordersExceptAFullView)
{
    struct Case
    {
        KtGePoint2d lowerLeft, upperRight;
        double left, top, right, bottom;
    };

    // Normalised y runs upwards and device y downwards. On 900 x 600 the upper left quarter spans
    // 0 to 450 and 0 to 300; edges on the surface border move in by 2 and inner edges by 1.5,
    // which gives 2, 2, 448.5, 298.5. A view over the whole surface keeps its edges.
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
    // The overloads that fill a given region answer false when there is none; those that make a
    // region answer null on bad input.
    EXPECT_FALSE(device.createRegionFromRect(nullptr, 0, 0, 5, 5, 1));
    EXPECT_FALSE(device.createRegion(nullptr, triangle, 3u, 1));
    // One polygon is counted but its points are missing, so no region is made.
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
    // Window id 1 makes this the overall view. Only tiled has an application viewport, which
    // decides what erasing does further down.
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
    // This is the position in the list, counted from 0, and not the view's own number, which is 3.
    EXPECT_EQ(device.getViewNumbOf(&plain), 2);
    EXPECT_EQ(device.getViewNumbOf(nullptr), -1);
    EXPECT_EQ(device.getGsViewByVpNumb(2), &tiled);
    EXPECT_EQ(device.getGsViewByVpNumb(0), nullptr);

    // A view erased while its application viewport lives is still found by number.
    ASSERT_TRUE(device.erase(&tiled));
    ASSERT_TRUE(device.erase(&plain));
    EXPECT_EQ(device.getViewNumbOf(&tiled), -1);
    EXPECT_EQ(device.getGsViewByVpNumb(2), &tiled);
    // Unlike tiled, plain has no application viewport, so once erased it can no longer be found by
    // number.
    EXPECT_EQ(device.getGsViewByVpNumb(3), nullptr);
    ASSERT_TRUE(device.add(&tiled)); // back on the device, out of the supplement
    EXPECT_TRUE(device.supplementViews().empty());

    // The overall view is remembered apart from the list, so both erase and eraseAll have to
    // forget it. It is added again to check the second.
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
    // One missing side is enough to replace both: 0 x 40 becomes 800 x 600, not 800 x 40.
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
    // The flag decides the answer, so the red passed in does not matter, and the filler byte kept
    // by getBackgroundColor is gone.
    EXPECT_EQ(device.getRGBColor(red, PvGsDeviceImpl::kBackground), 0x302010u);
    EXPECT_EQ(device.getRGBColor(none, 0), 0x302010u);
    // Red sits in the low byte, so 0x0000FF xor 0x302010 changes that byte alone: 0x10 becomes
    // 0xEF.
    EXPECT_EQ(device.getRGBColor(red, PvGsDeviceImpl::kXorBackground), 0x3020EFu);
}

TEST(PvGsDeviceImpl, ResizingTheSurfaceResizesItsRenderer)
{
    PvFakeGsDevice device;
    // The size has to be taken in without a renderer. One attached later hears only of later
    // sizes, so resized holds 640 x 480.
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
    // Index 7 turns black on a white background and white on a black one, while index 1 keeps its
    // red.
    EXPECT_EQ(device.getRGBColor(7), 0x000000u);
    EXPECT_EQ(device.getRGBColor(1), 0x0000FFu);
    device.setBackgroundColor(0x000000u);
    EXPECT_EQ(device.getRGBColor(7), 0xFFFFFFu);
    EXPECT_EQ(device.getRGBColor(256), 0x000000u);
}

TEST(PvGsDeviceImpl, ProgressCountsTheWorkingDrawingsSpaces)
{
    // Another test in the same process may have started the runtime already, so it is started only
    // when missing.
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    // The service pointer is global, so it is put back at the end, before the local host is
    // destroyed.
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
    // Model space is still empty, so the one line in paper space sets the limit.
    EXPECT_EQ(meter.limit, 1);
    void *window = nullptr;
    bool running = false;
    device.getProgressRegenFlag(window, running);
    EXPECT_TRUE(running);

    appendLine(model, false);
    appendLine(model, false);
    appendLine(model, true); // erased entities do not count
    device.setProgressRegenData(&meter);
    // Model space took three lines, one of them erased, which leaves 2. Once model space has
    // entities, the paper-space line is not added to the limit.
    EXPECT_EQ(meter.limit, 2);
    KtDbObjectId id;
    int count = 0;
    device.getModelSpaceIdAndEntNum(id, count);
    EXPECT_EQ(id, model);
    EXPECT_EQ(count, 2);
    device.getPaperSpaceIdAndEntNum(id, count);
    EXPECT_EQ(id, paper);
    EXPECT_EQ(count, 1);

    // Unset before the database is deleted, so that the host does not point at a freed drawing.
    host.setWorkingDatabase(nullptr);
    db.reset();
    (void)ktdbSetHostApplicationServices(saved);
}

namespace pvdevtest {

/// What the views and the device were asked, in order: "<name> <call>".
std::vector<std::string> &calls()
{
    // One list for views, devices and meters, which puts their calls in a single order. It is not
    // emptied between tests.
    static std::vector<std::string> list;
    return list;
}

/// Counts how often the device presented its surface.
class PresentingRenderer : public ClearRecorder
{
public:
    bool invalidate() override
    {
        ++presented;
        return true;
    }

    int presented = 0;
};

/// A view with a name, a pixel rectangle and a window id that logs what the device asks of it.
class LoggingView : public PvFakeGsView
{
public:
    // The default window id 0 makes an ordinary view; the tests pass 1 for the one that is to be
    // the overall view.
    LoggingView(const char *name, double left, double top, double right, double bottom,
                std::int64_t windowId = 0)
        : m_name(name)
    {
        m_clientViewInfo.tavoWindowId = windowId;
        setViewport(left, top, right, bottom);
    }

    void updateGsView() override { log("update"); }

    void processModifiedDrawableQueue(PvGsModifiedDrawableQueue &queue,
                                      PvGiWorldDrawImpl *) override
    {
        // The queue's size goes into the entry, so "process 1" also shows that the change was
        // still in the queue when this view got it.
        log("process " + std::to_string(queue.size()));
    }

    void recordModifiedDrawableQueue(const PvGsModifiedDrawableQueue &queue) override
    {
        // Keeps the changes as well as logging them, so recordedQueue() shows them afterwards as
        // waiting.
        recordedQueue().appendQueue(queue);
        log("record");
    }

    void drawHighlight() override { log("highlight"); }

    void clearHighlight() override { log("clear"); }

    /// Grips are drawn with hatches on, whatever the environment says otherwise.
    void drawGripNode() override
    {
        // A view without a device, or a device without an environment, logs plain grips; only an
        // environment with hatches switched off gives the other text.
        const PvGsEnvironment *env = getDevice() ? getDevice()->environment() : nullptr;
        log(env && !env->zoomDisplayHatch ? "grips without hatches" : "grips");
    }

    void setMaximized(bool on) override
    {
        // Sets or clears one bit and leaves the other view flags alone.
        m_viewFlags = on ? (m_viewFlags | kMaximizedFlag) : (m_viewFlags & ~kMaximizedFlag);
        log(on ? "maximize" : "minimize");
    }

    void setViewportPosAdjustMatrix(const KtGeMatrix3d &matrix) override
    {
        adjust = matrix;
        log("adjust");
    }

    // Compares in device pixels and counts the edges as inside.
    bool pointInViewport(const KtGePoint2d &p) const override
    {
        return p.x >= m_viewport.m_min.x && p.x <= m_viewport.m_max.x && p.y >= m_viewport.m_min.y
               && p.y <= m_viewport.m_max.y;
    }

    bool hasInvalidScreenGraphCache() const override { return screenGraphLost; }

    // Writes a single double, and readFromUndoFiler has to read the same one back. The view number
    // in front of it is not written here; it comes from the device.
    Tavo::ErrorStatus writeToUndoFiler(KtDbDwgFiler *filer) override
    {
        (void)filer->writeDouble(height);
        log("write");
        return filer->filerStatus();
    }

    void readFromUndoFiler(KtDbDwgFiler *filer) override
    {
        (void)filer->readDouble(&height);
        log("read");
    }

    KtGsDCRectDouble rectangle() const
    {
        KtGsDCRectDouble r;
        getViewport(r);
        return r;
    }

    // Sets the corners in the 0 to 1 range and leaves the pixel rectangle alone. The device works
    // out the pixels from them when it places the view.
    void setNormalised(const KtGePoint2d &lowerLeft, const KtGePoint2d &upperRight)
    {
        m_normalizedMin = lowerLeft;
        m_normalizedMax = upperRight;
    }

    KtGeMatrix3d adjust;
    bool screenGraphLost = false;
    double height = 0.0; ///< what the undo record keeps of the view

private:
    void log(const std::string &call) { calls().push_back(m_name + " " + call); }

    std::string m_name;
};

/// A device that logs what it draws around the views.
class LoggingDevice : public PvFakeGsDevice
{
public:
    void drawPaper(const KtGsDCRect *rect) override
    {
        // The two texts tell a redraw of a damaged area from one of the whole surface, where no
        // rectangle is passed.
        calls().push_back(rect ? "device paper in rect" : "device paper");
    }

    void drawMaximizedViewportBorder(const KtGsDCRect *, int width) override
    {
        calls().push_back("device surround " + std::to_string(width));
    }

    void drawViewportBorder() override { calls().push_back("device borders"); }
};

/// A manager whose display-object cache the test fills; it owns none of the test's views.
class BareManager : public PvGsManagerImpl
{
public:
    BareManager() { setDisplayObjectManager(&cache); }

    // The views are locals of the tests. Emptying the list before the base destructor runs keeps
    // the manager from treating them as its own.
    ~BareManager() override { getViewArray()->setLogicalLength(0); }

    /// Gives the view a cached root: its next update applies changes only.
    void cacheView(KtGsView *view)
    {
        (void)cache.addViewAndDispplayObject(view, cache.createDisplayObject());
    }

    // Makes the view known to the manager alone; it joins a device only through the device's add.
    // The array takes a pointer and a count, hence the address of the parameter.
    void manage(KtGsView *view) { getViewArray()->append(&view, 1); }

    PvDoManager cache;
};

/// Sets host callbacks for one test and empties them again.
class HostScope
{
public:
    // Assigning a new set of services drops all callbacks at once, so a test need not list those
    // it installed.
    ~HostScope() { PvGsHostServices::instance() = PvGsHostServices(); }

    PvGsHostServices &host() { return PvGsHostServices::instance(); }
};

/// A meter that logs start, stop and its limit.
class LoggingMeter : public KtDbHostApplicationProgressMeter
{
public:
    void start(const wchar_t *) override { calls().push_back("meter start"); }

    void stop() override { calls().push_back("meter stop"); }

    void setLimit(int max) override { calls().push_back("meter limit " + std::to_string(max)); }
};

/// A host whose meters log; it finds no files.
class MeteringHost : public WorkingDrawingHost
{
public:
    // The caller receives a heap object and must delete it; the device does so even when it never
    // starts the meter.
    KtDbHostApplicationProgressMeter *newProgressMeter() override { return new LoggingMeter; }
};

/// The calls that contain word, in order.
std::vector<std::string> callsWith(const std::string &word)
{
    std::vector<std::string> out;
    for (const std::string &call : calls())
        if (call.find(word) != std::string::npos)
            out.push_back(call);
    return out;
}

using Calls = std::vector<std::string>;

} // namespace pvdevtest

using namespace pvdevtest;

namespace pvdevtest {

/// A view that, joining a device, takes the device's size while its rectangle was never set.
class JoiningView : public LoggingView
{
public:
    using LoggingView::LoggingView;

    // Once this has run the corners are no longer negative. A device that looked at the rectangle
    // only afterwards would take the view for a placed one and would not lay it out.
    void setDevice(PvGsDeviceImpl *device) override
    {
        LoggingView::setDevice(device);
        if (device && m_viewport.m_max.x < 0.0 && m_viewport.m_max.y < 0.0) {
            int width = 0;
            int height = 0;
            device->getSize(width, height);
            m_viewport.m_max = {double(width), double(height)};
        }
    }
};

} // namespace pvdevtest

TEST(PvGsDeviceImpl, AddingAViewWithoutRectangleGivesItOneAndTheDeviceItsDefaultSize)
{
    // Never set: right and bottom negative. The view is declared before the device, which
    // lets its views go when it is destroyed.
    JoiningView unset("unset", 0, 0, -1, -1);
    // The upper left quarter. Of the two views only this one lacks a pixel rectangle, so only its
    // joining can bring the default size of 900 x 600.
    unset.setNormalised({0, 0.5}, {0.5, 1});
    LoggingView placed("placed", 10, 10, 20, 20);
    {
        PvGsDeviceImpl device; // 0 x 0
        ASSERT_TRUE(device.add(&placed));
        int width = -1;
        int height = -1;
        device.getSize(width, height);
        EXPECT_EQ(width, 0); // a view with a rectangle keeps it and leaves the size alone
        EXPECT_EQ(placed.rectangle().m_max.x, 20.0);
        EXPECT_EQ(placed.getDevice(), &device);

        ASSERT_TRUE(device.add(&unset));
        device.getSize(width, height);
        EXPECT_EQ(width, 900);
        EXPECT_EQ(height, 600);
        const KtGsDCRectDouble r = unset.rectangle();
        // Half of 900 less 1.5 is 448.5, half of 600 less 1.5 is 298.5, and the two outer edges
        // stand in by 2.
        EXPECT_DOUBLE_EQ(r.m_min.x, 2.0);
        EXPECT_DOUBLE_EQ(r.m_min.y, 2.0);
        EXPECT_DOUBLE_EQ(r.m_max.x, 448.5);
        EXPECT_DOUBLE_EQ(r.m_max.y, 298.5);
        EXPECT_EQ(unset.getDevice(), &device);
    }
    // The destroyed device let its views go.
    EXPECT_EQ(unset.getDevice(), nullptr);
    EXPECT_EQ(placed.getDevice(), nullptr);
}

TEST(PvGsDeviceImpl, ResizingPlacesEveryViewAndAdjustsThemToTheOverallView)
{
    LoggingView paper("paper", 0, 0, 800, 600, 1);
    LoggingView floating("floating", 0, 0, 1, 1);
    floating.setNormalised({0.5, 0}, {1, 0.5});
    PvFakeGsDevice device;
    device.add(&paper);
    device.add(&floating);
    // Adding the views may have logged calls of its own, which do not belong to the resize.
    calls().clear();

    device.onSize(900, 600);
    EXPECT_DOUBLE_EQ(paper.rectangle().m_max.x, 900.0); // the full view keeps its edges
    const KtGsDCRectDouble r = floating.rectangle();
    EXPECT_DOUBLE_EQ(r.m_min.x, 451.5);
    EXPECT_DOUBLE_EQ(r.m_min.y, 301.5);
    EXPECT_DOUBLE_EQ(r.m_max.x, 898.0);
    EXPECT_DOUBLE_EQ(r.m_max.y, 598.0);
    // The full view is placed anew but gets no matrix, being the one the others are adjusted to.
    EXPECT_EQ(calls(), Calls{"floating adjust"}); // the overall view is not adjusted to itself
    // The overall view's matrix for the new size.
    EXPECT_TRUE(floating.adjust == paper.worldToDeviceMatrix());
    // The x translation is half the new width, 900 / 2. Had the matrix been taken before the
    // resize, it would still belong to a width of 800.
    EXPECT_DOUBLE_EQ(floating.adjust(0, 3), 450.0);

    // Without an overall view no view is adjusted.
    device.erase(&paper);
    calls().clear();
    device.onSize(300, 200);
    EXPECT_TRUE(calls().empty());
    device.eraseAll();
}

TEST(PvGsDeviceImpl, UpdateRedrawsTheViewsTheDamageMeetsWithTheOverallViewLast)
{
    LoggingView paper("paper", 0, 0, 800, 600, 1);
    LoggingView left("left", 0, 0, 400, 600);
    LoggingView right("right", 400, 0, 800, 600);
    LoggingView hidden("hidden", 0, 0, 800, 600);
    hidden.hide();
    BareManager manager;
    LoggingDevice device; // 800 x 600
    PresentingRenderer renderer;
    device.setRenderer(&renderer);
    device.setManager(&manager);
    // The overall view is added first on purpose, to show that the update moves it to the end.
    // Each view gets a cached root, so no view needs a regeneration from scratch.
    for (LoggingView *view : {&paper, &left, &right, &hidden}) {
        device.add(view);
        manager.cacheView(view);
    }
    device.queue().appendDrawable(pvGsTestId(1), pvGsTestId(2), ITavoGsView::kModified);
    // Hatches start switched off. If the device did not turn them on while grips are drawn, the
    // log would read "grips without hatches".
    device.addEnvironment().zoomDisplayHatch = false;

    calls().clear();
    // It ends at x = 100, well short of the right view, which starts at 400.
    const KtGsDCRect damaged = rect(10, 10, 100, 100); // in the left half only
    EXPECT_TRUE(device.update(&damaged));
    // The right and the hidden view are not updated, yet they still process the queue, since it is
    // emptied afterwards and they would lose the change. Their highlights are cleared as well.
    const Calls expected = {"device paper in rect",
                            // The queue reaches every view before any view updates.
                            "left process 1", "right process 1", "hidden process 1",
                            "paper process 1", "left update", "paper update", "left highlight",
                            "paper highlight", "left clear", "right clear", "hidden clear",
                            "paper clear", "left grips", "paper grips", "device borders"};
    EXPECT_EQ(calls(), expected);
    EXPECT_TRUE(device.queue().isEmpty());
    EXPECT_EQ(renderer.presented, 1);
    // Added at position 0, the overall view now stands last of the four, at position 3.
    EXPECT_EQ(device.viewAt(3), &paper);
    EXPECT_FALSE(device.environment()->zoomDisplayHatch); // put back after the grips

    // The whole surface: every visible view, the surface cleared whole.
    calls().clear();
    EXPECT_TRUE(device.update(nullptr));
    // Still 1 after two updates: the damaged one cleared its rectangle and did not count as a
    // whole clear.
    EXPECT_EQ(renderer.wholeClears, 1);
    EXPECT_EQ(callsWith("update"), (Calls{"left update", "right update", "paper update"}));
    EXPECT_EQ(calls().front(), "device paper");

    // A rectangle off the surface draws nothing at all.
    calls().clear();
    const KtGsDCRect offSurface = rect(-50, 0, -10, 10);
    EXPECT_FALSE(device.update(&offSurface));
    EXPECT_TRUE(calls().empty());
    // Two updates have drawn and presented; the one off the surface did neither.
    EXPECT_EQ(renderer.presented, 2);

    // Without display objects the paper is drawn but no view updates.
    device.setManager(nullptr);
    calls().clear();
    EXPECT_FALSE(device.update(nullptr));
    EXPECT_EQ(calls(), Calls{"device paper"});

    // The manager is already detached and the renderer dies before the device, so views and
    // renderer are let go while everything still lives.
    device.eraseAll();
    device.setRenderer(nullptr);
}

TEST(PvGsDeviceImpl, AMaximisedViewportIsTheOnlyViewUpdated)
{
    HostScope scope;
    std::vector<bool> backgrounds;
    // Notes which colour is asked for and answers black for model space and white for paper space,
    // so the device's background shows the space it took.
    scope.host().getBKGColor = [&](bool modelSpace) {
        backgrounds.push_back(modelSpace);
        return modelSpace ? KtGsColor(0x000000) : KtGsColor(0xFFFFFF);
    };
    LoggingView paper("paper", 0, 0, 800, 600, 1);
    LoggingView first("first", 10, 10, 390, 590);
    LoggingView second("second", 410, 10, 790, 590);
    // A viewport is maximised by the id of the object it shows, so the ids differ and 9, used
    // below, belongs to neither.
    first.setShownObject(pvGsTestId(5));
    second.setShownObject(pvGsTestId(6));
    BareManager manager;
    LoggingDevice device;
    device.setManager(&manager);
    for (LoggingView *view : {&paper, &first, &second})
        device.add(view);

    calls().clear();
    device.setViewMaximize(KtDbObjectId()); // nothing for a null id or one no view shows
    device.setViewMaximize(pvGsTestId(9));
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(device.hasMaximizedView());

    device.setViewMaximize(pvGsTestId(6));
    EXPECT_EQ(calls(), (Calls{"second maximize", "second adjust"}));
    // The maximised view is placed anew as well, with the matrix of the overall view.
    EXPECT_TRUE(second.adjust == paper.worldToDeviceMatrix());
    EXPECT_EQ(device.maximizedView(), &second);
    EXPECT_EQ(device.getBackgroundColor(), 0x000000u);
    const KtGsDCRect none = rect(1, 1, 0, 0); // empty: every view qualifies by place
    // While one view is maximised the others are refused whatever the rectangle, even the overall
    // view.
    EXPECT_FALSE(device.isCanUpdateView(&first, none));
    EXPECT_FALSE(device.isCanUpdateView(&paper, none));
    EXPECT_TRUE(device.isCanUpdateView(&second, none));

    calls().clear();
    device.update(nullptr);
    EXPECT_EQ(callsWith("update"), Calls{"second update"});
    EXPECT_EQ(calls().front(), "device surround 10"); // no paper around a maximised viewport

    calls().clear();
    device.setViewMinimize(pvGsTestId(5)); // not maximised, but shown: minimised all the same
    device.setViewMinimize(pvGsTestId(6));
    EXPECT_EQ(calls(),
              (Calls{"first minimize", "first adjust", "second minimize", "second adjust"}));
    EXPECT_FALSE(device.hasMaximizedView());
    EXPECT_EQ(device.getBackgroundColor(), 0xFFFFFFu);
    // Maximising asks for the model-space colour once, and each of the two minimisings asks for
    // the paper-space colour, the one for a view that was not maximised included.
    EXPECT_EQ(backgrounds, (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(device.isCanUpdateView(&first, none));
    device.eraseAll();
}

TEST(PvGsDeviceImpl, QueuedChangesReachTheViewsAndTheManagersViewsOffTheDevice)
{
    ITavoViewport application;
    LoggingView shown("shown", 0, 0, 100, 100);
    LoggingView parked("parked", 0, 0, 100, 100); // the manager's, on no device
    // Has all that a view off the device needs to be told of changes: a shown object, an
    // application viewport and visibility. The next two views each lack one of these.
    parked.setShownObject(pvGsTestId(3));
    parked.setTavoViewport(&application);
    LoggingView hiddenParked("hiddenParked", 0, 0, 100, 100);
    hiddenParked.setShownObject(pvGsTestId(4));
    hiddenParked.setTavoViewport(&application);
    hiddenParked.hide();
    LoggingView unbound("unbound", 0, 0, 100, 100); // no database viewport
    unbound.setTavoViewport(&application);
    BareManager manager;
    // The manager knows all four views, but only shown is added to the device further down.
    for (LoggingView *view : {&shown, &parked, &hiddenParked, &unbound})
        manager.manage(view);
    PvFakeGsDevice device;
    device.setManager(&manager);
    device.add(&shown);

    calls().clear();
    EXPECT_FALSE(device.hasDrawableNeedRegen());
    device.processModifiedDrawableQueue(); // an empty queue reaches nobody
    EXPECT_TRUE(calls().empty());

    device.queue().appendDrawable(pvGsTestId(1), pvGsTestId(2), ITavoGsView::kErased);
    EXPECT_TRUE(device.hasDrawableNeedRegen());
    device.processModifiedDrawableQueue();
    // A view on the device processes the queue at once; parked only records it for later. The
    // hidden view and the one without a shown object get nothing.
    EXPECT_EQ(calls(), (Calls{"shown process 1", "parked record"}));
    EXPECT_TRUE(device.queue().isEmpty());
    EXPECT_FALSE(device.hasDrawableNeedRegen());

    // What a view kept for its next update counts as well.
    shown.recordedQueue().appendDrawable(pvGsTestId(2), ITavoGsView::kAdded);
    EXPECT_TRUE(device.hasDrawableNeedRegen());
    // Emptied through the view, because the device's own queue does not hold this change.
    shown.recordedQueue().clear();
    device.eraseAll();
}

TEST(PvGsDeviceImpl, ValidityAndThePointedViewFollowTheViews)
{
    LoggingView paper("paper", 0, 0, 800, 600, 1);
    LoggingView inner("inner", 100, 100, 200, 200);
    PvFakeGsDevice device;
    device.add(&paper);
    device.add(&inner);
    EXPECT_TRUE(device.isValid());
    EXPECT_FALSE(device.hasInvalidScreenGraphCache());
    // One view that lost its cache is enough for the device to report it.
    inner.screenGraphLost = true;
    EXPECT_TRUE(device.hasInvalidScreenGraphCache());
    paper.invalidateCachedViewportGeometry();
    // In the same way one view with invalid geometry makes the whole device invalid.
    EXPECT_FALSE(device.isValid());

    // A floating viewport wins over the paper around it, which was added first.
    EXPECT_EQ(device.getTopGsViewOnDevicePoint({150, 150}), &inner);
    EXPECT_EQ(device.getTopGsViewOnDevicePoint({500, 150}), &paper);
    // The paper ends at x = 800, so no view lies under this point.
    EXPECT_EQ(device.getTopGsViewOnDevicePoint({900, 150}), nullptr);
    device.erase(&paper);
    // The same point hit the paper before. With the paper erased only inner is left, and it ends
    // at x = 200.
    EXPECT_EQ(device.getTopGsViewOnDevicePoint({500, 150}), nullptr);
    device.eraseAll();
}

TEST(PvGsDeviceImpl, ARegenerationFromScratchShowsProgress)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    KtDbHostApplicationServices *saved = s_pServices;
    MeteringHost host;
    (void)ktdbSetHostApplicationServices(&host);
    auto db = std::make_unique<KtDbDatabase>(true, true);
    // A single line in model space, so a limit of 1 can be told from the 2 that the waiting
    // changes give.
    appendLine(KtDbSymbolUtilities::servicesPtr106()->blockModelSpaceId(db.get()), false);
    host.setWorkingDatabase(db.get());

    LoggingView fresh("fresh", 0, 0, 400, 600);
    LoggingView cached("cached", 400, 0, 800, 600);
    BareManager manager;
    // Only this view gets a root. The missing one of fresh is what makes the update a regeneration
    // from scratch and calls for a meter.
    manager.cacheView(&cached);
    PvFakeGsDevice device;
    device.setManager(&manager);
    device.add(&fresh);
    device.add(&cached);

    struct Case
    {
        const char *name;
        bool hidden;  // both views
        int recorded; // changes the cached view kept
        Calls meter;
    };

    // Waiting changes take precedence: in the second case fresh is still uncached, yet the limit
    // is the 2 recorded changes and not the 1 entity in model space.
    const Case cases[] = {
            // Measured by the model-space entities.
            {"uncached view", false, 0, {"meter limit 1", "meter start", "meter stop"}},
            // Measured by the changes the cached views apply.
            {"changes waiting", false, 2, {"meter limit 2", "meter start", "meter stop"}},
            // No view is updated: the meter is stopped and deleted all the same (the sanitizer
            // reports a meter left behind).
            {"nothing to update", true, 0, {"meter limit 1", "meter stop"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (LoggingView *view : {&fresh, &cached})
            c.hidden ? view->hide() : view->show();
        // Ids 10 and 11, so that two separate objects have changed.
        for (int i = 0; i < c.recorded; ++i)
            cached.recordedQueue().appendDrawable(pvGsTestId(10 + i), ITavoGsView::kAdded);
        calls().clear();
        device.update(nullptr);
        EXPECT_EQ(callsWith("meter"), c.meter);
        void *window = nullptr;
        // Starts as true, so a false afterwards must have been written by the device.
        bool running = true;
        device.getProgressRegenFlag(window, running);
        EXPECT_FALSE(running);
        if (!c.hidden) {
            int index = -1;
            double step = 0.0;
            device.getProgressPercentData(index, step);
            EXPECT_EQ(index, 1); // the second view
            // Two visible views share the hundred percent, 100 / 2 = 50 each.
            EXPECT_DOUBLE_EQ(step, 50.0);
        }
        // LoggingView does not empty its recorded queue on an update, so what is left would raise
        // the limit of the next case.
        cached.recordedQueue().clear();
    }

    // Every view cached and nothing queued: no meter at all.
    manager.cacheView(&fresh);
    // The last case hid both views. They are shown again so that the missing meter is due to the
    // cached roots and not to having nothing to update.
    fresh.show();
    cached.show();
    calls().clear();
    device.update(nullptr);
    EXPECT_TRUE(callsWith("meter").empty());

    device.eraseAll();
    host.setWorkingDatabase(nullptr);
    db.reset();
    (void)ktdbSetHostApplicationServices(saved);
}

TEST(PvGsDeviceImpl, ViewChangesAreRecordedForUndoAndRolledBack)
{
    HostScope scope;
    LoggingView view("view", 0, 0, 100, 100);
    view.setViewNumb(2);
    PvFakeGsDevice device;
    device.add(&view);

    calls().clear();
    // The host callbacks are not set yet; the device has to cope without them and must not even
    // ask the view to write.
    device.writeViewToUndoController(2); // no undo controller: nothing
    EXPECT_TRUE(calls().empty());

    std::vector<unsigned short> opCodes;
    std::vector<std::unique_ptr<KtDbDwgCopyFiler>> committed;
    bool undoEnabled = true;
    scope.host().createTavoUndoFiler = [&](unsigned short opCode) -> KtDbDwgFiler * {
        opCodes.push_back(opCode);
        // A null filer is how this host says that undo is disabled.
        return undoEnabled ? new KtDbDwgCopyFiler : nullptr;
    };
    scope.host().commitAndReleaseTavoUndoFiler = [&](KtDbDwgFiler *filer) {
        // Takes ownership of the filer and keeps it readable for the rest of the test. The cast
        // holds because the callback above creates no other type.
        committed.emplace_back(static_cast<KtDbDwgCopyFiler *>(filer));
    };

    device.writeViewToUndoController(3); // no view of that number: no record made
    // The view is looked up before a filer is requested, so an unknown number leaves no empty
    // record behind.
    EXPECT_TRUE(opCodes.empty());
    view.height = 40.0;
    device.writeViewToUndoController(2);
    ASSERT_EQ(committed.size(), 1u);
    EXPECT_EQ(opCodes, std::vector<unsigned short>{0x8009});
    EXPECT_EQ(calls(), Calls{"view write"});

    // Rolling back records the present state first, then puts back the recorded one.
    view.height = 75.0;
    calls().clear();
    // Refers to the filer and not to the unique_ptr. The rollback appends to committed, which may
    // move the pointers but leaves the filers where they are.
    KtDbDwgCopyFiler &record = *committed[0];
    // After writing, the position is at the end, so the record is rewound before each reading.
    ASSERT_EQ(record.seek(0, 0), Tavo::eOk);
    device.rollbackView(&record);
    EXPECT_EQ(calls(), (Calls{"view write", "view read"}));
    EXPECT_DOUBLE_EQ(view.height, 40.0);
    ASSERT_EQ(committed.size(), 2u);
    int number = 0;
    double kept = 0.0;
    ASSERT_EQ(committed[1]->seek(0, 0), Tavo::eOk);
    // The reading order is the record's layout: the view's number as a 32-bit integer, then what
    // the view wrote itself.
    EXPECT_EQ(committed[1]->readInt32(&number), Tavo::eOk);
    EXPECT_EQ(committed[1]->readDouble(&kept), Tavo::eOk);
    EXPECT_EQ(number, 2);
    // The height from just before the rollback, which makes the rollback itself something that can
    // be undone.
    EXPECT_DOUBLE_EQ(kept, 75.0);

    // Undo disabled: the view is read back without a record of its own.
    undoEnabled = false;
    calls().clear();
    // The first rollback has read the record to its end, so it has to be rewound again.
    ASSERT_EQ(record.seek(0, 0), Tavo::eOk);
    device.rollbackView(&record);
    EXPECT_EQ(calls(), Calls{"view read"});
    // A record of nothing (or of a view not shown) changes nothing.
    KtDbDwgCopyFiler empty;
    calls().clear();
    device.rollbackView(&empty);
    device.rollbackView(nullptr);
    EXPECT_TRUE(calls().empty());
    device.eraseAll();
}

TEST(PvGsDeviceImpl, AShorterLogicalPaletteIsCopiedIntoTheOneKept)
{
    PvGsDeviceImpl device;
    const KtGsColor three[] = {0x0000FFu, 0x00FF00u, 0xFF0000u};
    device.setLogicalPalette(three, 3);
    const KtGsColor one[] = {0x123456u};
    // Overwrites the first entry only. Index 1 answers the first entry of the array, so index 3 is
    // still the third colour of the longer palette.
    device.setLogicalPalette(one, 1);
    device.setLogicalPalette(static_cast<const KtGsColor *>(nullptr), 2); // nothing
    EXPECT_EQ(device.getRGBColor(1), 0x123456u);
    EXPECT_EQ(device.getRGBColor(3), 0xFF0000u); // the count stays 3
    // One past the last entry kept, which answers 0.
    EXPECT_EQ(device.getRGBColor(4), 0u);
}

TEST(PvGsDeviceImpl, AViewTheDeviceLetsGoTakesItsCachedGeometryWithIt)
{
    // A full manager with its own display objects, not the BareManager, since the test follows
    // what it keeps for a view.
    PvGsManagerImpl manager;
    PvDoManager &objects = *manager.displayObjectManager();
    PvGsDeviceImpl device;
    device.setManager(&manager);
    auto view = std::make_unique<PvGsViewImpl>();
    ASSERT_TRUE(device.add(view.get()));
    ASSERT_EQ(view->getDevice(), &device);
    // Gives the view a root in the manager, so there is something to remove when the device lets
    // it go.
    ASSERT_TRUE(objects.addViewAndDispplayObject(view.get(), objects.createDisplayObject()));

    // Erased, the view forgets the device and the manager its geometry: deleting the view
    // later reaches neither, and the manager keeps no root under a dead view.
    ASSERT_TRUE(device.erase(view.get()));
    EXPECT_EQ(view->getDevice(), nullptr);
    EXPECT_EQ(objects.getDisplayObjectWithView(view.get()), nullptr);
    // Deleted while the device and the manager still live, the order in which a link left behind
    // would point at a dead view.
    view.reset();
}
