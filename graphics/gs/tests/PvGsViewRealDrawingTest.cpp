// A corpus drawing shown offscreen through the view's update: one regeneration paints every
// line in its colour and publishes the drawn extents; erasing a line in the drawing takes it off
// the screen without regenerating anything else. A layout's sheet shows its paper and the frame
// of its floating viewport.
#include "ITavoGrRenderer.h"
#include "KtDbBlockTable.h"
#include "KtDbEntity.h"
#include "KtDbLayout.h"
#include "PvDoCorpusLines.h"
#include "PvGiPaperHelper.h"
#include "PvGrOffscreenRenderer.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGrQtTestApp.h"
#include "PvGsCorpusExample.h"
#include "PvGsQtScreenDeviceImpl.h"
#include "PvGsViewUpdateTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Both tests paint at this size. It is the visible size only: the buffer's row length is read from
// renderer.width() wherever pixels are addressed.
constexpr int kRegenRealWidth = 1280;
constexpr int kRegenRealHeight = 1024;

/// A view of a layout's sheet or of one of its floating viewports, by window id.
class LayoutView : public regentest::CountingView
{
public:
    // The window id goes to two places, the client view info and setWindowId, and both get the
    // same value. The sheet passes a null viewport id, a floating viewport the id of its entity.
    LayoutView(unsigned short windowId, KtDbObjectId viewport)
    {
        m_clientViewInfo.tavoWindowId = windowId;
        m_clientViewInfo.viewportObjectId = viewport;
        setWindowId(windowId);
    }
};

} // namespace

TEST(PvGsViewRealDrawing, ACorpusDrawingShowsItsLinesAndLosesAnErasedOne)
{
    const std::string path = pvGsCorpusExamplePath();
    // The corpus is optional on a machine, so a file that can't be opened skips the test and does
    // not fail it.
    if (!std::ifstream(path).good())
        GTEST_SKIP() << "no corpus";
    std::unique_ptr<KtDbDatabase> loaded;
    KtGeExtents3d stored;
    ASSERT_NO_FATAL_FAILURE(pvGsReadCorpusExample(path, loaded, stored));

    regentest::Scene scene(std::move(loaded));
    KtGeExtents3d lineExtents;
    const std::vector<PvDoCorpusLine> lines = pvDoCorpusLines(*scene.db, scene.device, lineExtents);
    // The count is asserted because the pixel check below expects a total of 8 and lines.front()
    // needs at least one line.
    ASSERT_EQ(lines.size(), 8u);
    scene.extents = stored;
    scene.device.setSize(kRegenRealWidth, kRegenRealHeight);
    PvGrOffscreenRenderer offscreen(scene.device, kRegenRealWidth, kRegenRealHeight);
    ASSERT_TRUE(offscreen.created);
    PvGrQtPainterBufferRenderer &renderer = offscreen.renderer;
    // The database holds a plain pointer to the scene's model from here on, which is why the last
    // statement of the test takes it away again.
    scene.db->setGsModel(scene.model.get());
    scene.show(kRegenRealWidth, kRegenRealHeight);

    ASSERT_TRUE(renderer.clear());
    scene.view->updateGsView();
    EXPECT_EQ(scene.view->regenerations(), 1) << "model space regenerates once";
    const KtGeMatrix3d toDevice = scene.view->worldToDeviceMatrix();
    // This points into the live buffer and is not a copy. It is read again after each later clear
    // and update, so the renderer must keep the same buffer for the whole test.
    const auto *bits = reinterpret_cast<const std::uint32_t *>(renderer.memoryBits());
    const PvDoCorpusPixels shown = pvDoCorpusCheckPixels(lines, toDevice, bits, renderer.width(),
                                                         kRegenRealWidth, kRegenRealHeight);
    // A line that other entities paint over counts as covered, which is as good as shown here.
    // Only missing lines bring the sum below 8.
    EXPECT_EQ(shown.shown + shown.covered, 8) << shown.missing << " lines missing";

    const KtGeExtents3d &drawn = scene.view->worldExtents();
    ASSERT_TRUE(drawn.isValidExtents());
    EXPECT_EQ(scene.db->extmin(), drawn.minPoint());
    EXPECT_EQ(scene.db->extmax(), drawn.maxPoint());
    const KtGeVector3d size = drawn.maxPoint() - drawn.minPoint();
    // The tolerance grows with the drawing: a width of 5000 allows 5e-6. The floor of 1.0 keeps it
    // at 1e-9 or more when the drawing is tiny. Only x and y are compared, so z plays no part.
    const double tol = 1e-9 * std::max({size.x, size.y, 1.0});
    for (const PvDoCorpusLine &l : lines)
        for (const KtGePoint3d &p : {l.a, l.b})
            for (int axis = 0; axis < 2; ++axis) {
                EXPECT_GE(p[axis], drawn.minPoint()[axis] - tol);
                EXPECT_LE(p[axis], drawn.maxPoint()[axis] + tol);
            }

    // The drawing erases the line; its display objects go and nothing is regenerated.
    const PvDoCorpusLine &gone = lines.front();
    // Without a cached display object beforehand, finding none after the erase would prove
    // nothing.
    ASSERT_NE(scene.cached(gone.id), nullptr);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, gone.id, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(object->erase(), Tavo::eOk);
    (void)object->close();
    // Erasing and closing the line must have queued the change; with an empty queue the next step
    // would have nothing to apply.
    ASSERT_FALSE(scene.device.queue().isEmpty());
    scene.view->processModifiedDrawableQueue(scene.device.queue(), nullptr);
    // The test drives the view directly, so it empties the queue itself once the view has
    // processed it.
    scene.device.queue().clear();
    ASSERT_TRUE(renderer.clear());
    scene.view->updateGsView();
    // The count still stands at 1, so the update painted from the cache that was left after the
    // erase.
    EXPECT_EQ(scene.view->regenerations(), 1);
    EXPECT_EQ(scene.cached(gone.id), nullptr);

    // Every line lies within a pixel or two at these extents, among the drawing's other
    // entities, so the screen is compared with a full regeneration of the drawing as it is now.
    const std::size_t count = static_cast<std::size_t>(renderer.width()) * kRegenRealHeight;
    // The pixels have to be copied before the next clear, since bits shows whatever was painted
    // last.
    const std::vector<std::uint32_t> applied(bits, bits + count);
    // Dropping the cached geometry forces the second regeneration, which gives the reference
    // picture for the applied erase.
    scene.view->invalidateCachedViewportGeometry();
    ASSERT_TRUE(renderer.clear());
    scene.view->updateGsView();
    EXPECT_EQ(scene.view->regenerations(), 2);
    EXPECT_EQ(scene.cached(gone.id), nullptr);
    EXPECT_TRUE(std::equal(applied.begin(), applied.end(), bits))
            << "the erase shows as a regeneration would";
    // The erased line is the first one, so the check starts at the second. The earlier matrix
    // still holds because the camera has not moved.
    const PvDoCorpusPixels after = pvDoCorpusCheckPixels(
            std::vector<PvDoCorpusLine>(lines.begin() + 1, lines.end()), toDevice, bits,
            renderer.width(), kRegenRealWidth, kRegenRealHeight);
    EXPECT_EQ(after.missing, 0);
    scene.db->setGsModel(nullptr);
}

TEST(PvGsViewRealDrawing, ALayoutShowsItsPaperAndItsViewportBorder)
{
    const std::string path = pvGsCorpusExamplePath();
    if (!std::ifstream(path).good())
        GTEST_SKIP() << "no corpus";
    pvGrEnsureQtApp();
    regentest::Scene scene; // the manager and model; the drawing is the corpus one
    auto db = std::make_unique<KtDbDatabase>(false, true);
    ASSERT_EQ(db->readDwgFile(pvWiden(path).c_str()), Tavo::eOk);
    scene.manager.setDatabase(db.get());

    // The block of the layout named Layout1, and its paper.
    KtDbObjectId paperSpace;
    KtGePoint2d paperMin, paperMax;
    KtDbBlockTable *blocks = nullptr;
    ASSERT_EQ(db->getBlockTable(blocks, KtDb::kForRead), Tavo::eOk);
    KtDbSymbolTableIterator *it = nullptr;
    ASSERT_EQ(blocks->newIterator(it), Tavo::eOk);
    // The search ends at the first match. A record that fails to open is skipped, and the continue
    // still steps the iterator.
    for (; !it->done() && paperSpace.isNull(); it->step()) {
        KtDbSymbolTableRecord *record = nullptr;
        if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk)
            continue;
        const auto *block = KtDbBlockTableRecord::cast(record);
        KtDbObject *object = nullptr;
        // Blocks that belong to no layout have no valid layout id. The conditions run in order, so
        // the layout is opened only for a valid id, and it is closed inside this branch alone.
        if (block && block->getLayoutId().isValid()
            && ktdbOpenKtDbObject(object, block->getLayoutId(), KtDb::kForRead) == Tavo::eOk) {
            const wchar_t *name = nullptr;
            auto *layout = KtDbLayout::cast(object);
            if (layout && layout->getLayoutName(name) == Tavo::eOk && name
                && std::wstring(name) == L"Layout1") {
                paperSpace = record->objectId();
                layout->getLimits(paperMin, paperMax);
            }
            (void)object->close();
        }
        (void)record->close();
    }
    // The caller owns the iterator and deletes it before the table it walks is closed.
    delete it;
    (void)blocks->close();
    ASSERT_TRUE(paperSpace.isValid()) << "Layout1";
    KtDbObject *object = nullptr;
    // The viewport's size and the sheet's zoom both derive from these limits, so an empty or
    // reversed paper has to stop the test here.
    ASSERT_LT(paperMin.x, paperMax.x);
    ASSERT_LT(paperMin.y, paperMax.y);

    // A floating viewport in the middle of the sheet, with a view of its own.
    const KtGePoint3d centre((paperMin.x + paperMax.x) / 2, (paperMin.y + paperMax.y) / 2, 0);
    // Half the paper each way leaves a quarter of it free on every side. Limits of 0 to 420 give a
    // centre of 210, a width of 210 and a frame from 105 to 315.
    const double vpWidth = (paperMax.x - paperMin.x) / 2;
    const double vpHeight = (paperMax.y - paperMin.y) / 2;
    KtDbObjectId viewportId;
    ASSERT_EQ(ktdbOpenKtDbObject(object, paperSpace, KtDb::kForWrite), Tavo::eOk);
    auto *viewport = new KtDbViewport;
    EXPECT_EQ(viewport->setCenterPoint(centre), Tavo::eOk);
    EXPECT_EQ(viewport->setWidth(vpWidth), Tavo::eOk);
    EXPECT_EQ(viewport->setHeight(vpHeight), Tavo::eOk);
    // Once appended, the viewport belongs to the database, so it is closed and not deleted.
    EXPECT_EQ(KtDbBlockTableRecord::cast(object)->appendKtDbEntity(viewportId, viewport),
              Tavo::eOk);
    (void)viewport->close();
    (void)object->close();

    PvGsQtScreenDeviceImpl device(new PvGrQtDoubleBufferImage(nullptr));
    device.onSize(kRegenRealWidth, kRegenRealHeight);
    device.setManager(&scene.manager);
    device.setPaperSpaceId(paperSpace);
    constexpr std::uint32_t kBackground = 0x00102030u;
    device.setBackgroundColor(kBackground);
    unsigned char palette[256 * 4] = {};
    palette[4 * 6] = 0xEE; // index 7, the foreground: red only
    device.setLogicalPalette(palette, 256);
    // The pixels read back hold red in the high byte of the three, so a palette red of 0xEE
    // appears as 0xEE0000.
    constexpr std::uint32_t kForeground = 0xEE0000u;
    auto *renderer = dynamic_cast<PvGrQtPainterBufferRenderer *>(device.getRenderer());
    ASSERT_NE(renderer, nullptr);

    // The sheet view shows the paper with a margin.
    LayoutView sheet(1, KtDbObjectId());
    sheet.setViewingSpace(1);
    KtGeExtents3d paper;
    paper.addPoint(KtGePoint3d(paperMin.x, paperMin.y, 0));
    paper.addPoint(KtGePoint3d(paperMax.x, paperMax.y, 0));
    // The margin matters to the checks: pixel (3, 3) has to fall outside the paper.
    sheet.zoomToExtents(paper, kRegenRealWidth, kRegenRealHeight, 0.8);
    ASSERT_TRUE(device.add(&sheet));
    ASSERT_EQ(device.overallView(), &sheet);
    ASSERT_EQ(ktdbOpenKtDbObject(object, paperSpace, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(sheet.add(KtDbBlockTableRecord::cast(object), scene.model.get()));
    (void)object->close();

    LayoutView floating(2, viewportId);
    // The matrix is read after the zoom, because the viewport's rectangle and all the sampled
    // points are computed from it.
    const KtGeMatrix3d toDevice = sheet.worldToDeviceMatrix();
    const KtGePoint3d low = toDevice * (centre - KtGeVector3d(vpWidth / 2, vpHeight / 2, 0));
    const KtGePoint3d high = toDevice * (centre + KtGeVector3d(vpWidth / 2, vpHeight / 2, 0));
    // Device y may run opposite to paper y, so the lower corner can have the larger device y.
    // Sorting each axis gives an ordered rectangle either way.
    floating.setViewport(std::min(low.x, high.x), std::min(low.y, high.y), std::max(low.x, high.x),
                         std::max(low.y, high.y));
    floating.setViewportBorderVisibility(true);
    ASSERT_TRUE(device.add(&floating));

    // The paper in paper-space units, as the application gives it; the sheet's view places it.
    auto *sheetInfo = new PvGiPaperHelper; // the device's properties own it
    sheetInfo->showBackground = true;
    for (const KtGePoint3d &corner :
         {KtGePoint3d(paperMin.x, paperMin.y, 0), KtGePoint3d(paperMin.x, paperMax.y, 0),
          KtGePoint3d(paperMax.x, paperMax.y, 0), KtGePoint3d(paperMax.x, paperMin.y, 0)})
        sheetInfo->paperOutline.append(corner);
    device.properties().putAt(L"PaperInfo", sheetInfo);

    ASSERT_TRUE(device.update(nullptr));
    EXPECT_EQ(sheet.regenerations(), 1) << "the sheet regenerates once";

    const auto *bits = reinterpret_cast<const std::uint32_t *>(renderer->memoryBits());
    // Rounds to the nearest pixel, steps by the buffer's row length and masks off the top byte. It
    // does no range check, so callers must pass points inside the picture.
    auto pixel = [&](double x, double y) {
        const int px = static_cast<int>(std::lround(x));
        const int py = static_cast<int>(std::lround(y));
        return bits[py * renderer->width() + px] & 0xFFFFFFu;
    };
    const std::uint32_t background = kBackground & 0xFFFFFFu;
    const KtGePoint3d sheetLow = toDevice * KtGePoint3d(paperMin.x, paperMin.y, 0);
    const KtGePoint3d sheetHigh = toDevice * KtGePoint3d(paperMax.x, paperMax.y, 0);
    const double top = std::min(sheetLow.y, sheetHigh.y);
    EXPECT_EQ(pixel(3, 3), 0xA9A9A9u) << "around the sheet";
    // The sample lies halfway between the corners of the paper and the viewport, on bare sheet.
    // The background is given with red in its low byte while pixels have it high, so the outer
    // bytes swap: 0x102030 is expected as 0x302010.
    EXPECT_EQ(pixel((sheetLow.x + low.x) / 2, (sheetLow.y + low.y) / 2),
              (background >> 16 | (background & 0xFF00u) | (background & 0xFFu) << 16))
            << "the empty sheet";
    EXPECT_EQ(pixel((sheetLow.x + sheetHigh.x) / 2, top), kForeground) << "the sheet's edge";

    // The viewport's frame, in the foreground of its layer "0": a pixel of it on each side
    // (within a pixel of the rounded corner), the sheet just inside.
    const double midX = (low.x + high.x) / 2;
    const double midY = (low.y + high.y) / 2;
    const double vpTop = std::min(low.y, high.y);
    const double vpLeft = std::min(low.x, high.x);
    // Four pixels below the top edge is clear of the frame, which the next check looks for within
    // one pixel of that edge.
    EXPECT_EQ(pixel(midX, vpTop + 4), pixel((sheetLow.x + low.x) / 2, (sheetLow.y + low.y) / 2));
    bool edge = false;
    // Rounding can put the frame one row off, so one match among the three rows is enough.
    for (double dy : {-1.0, 0.0, 1.0})
        edge = edge || pixel(midX, vpTop + dy) == kForeground;
    EXPECT_TRUE(edge) << "the top of the frame";
    edge = false;
    // Sampling at mid height keeps the top and bottom of the frame from being taken for its left
    // side.
    for (double dx : {-1.0, 0.0, 1.0})
        edge = edge || pixel(vpLeft + dx, midY) == kForeground;
    EXPECT_TRUE(edge) << "the left of the frame";
}
