// A real drawing's lines, cached through the manager, indexed in the model-space tree and
// replayed zoomed to extents into the screen buffer: every line shows its colour under its
// midpoint, and a window over the left half finds in the tree exactly what a scan finds.

#include "KtDbBlockTableRecord.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoCorpusLines.h"
#include "PvDoDrawInfo.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoManager.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGrQtTestApp.h"
#include "PvGsManagerImpl.h"
#include "PvTestSupport.h"
#include "TavoSpaceIndexTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <set>
#include <vector>

TEST(PvDoCorpusReplay, EveryLineOfADrawingShowsItsColourAndTheLeftHalfItsLines)
{
    const std::string path = pvCorpusPath("dxf/ezdxf/examples__edgeminer__3_us_main.dxf");
    if (!std::ifstream(path).good())
        GTEST_SKIP() << "no corpus";
    pvGrEnsureQtApp();
    PvDoTestDrawing drawing;
    drawing.db = std::make_unique<KtDbDatabase>(false, true);
    ASSERT_EQ(drawing.db->dxfIn(pvWiden(path).c_str()), Tavo::eOk);

    constexpr int kWidth = 1280, kHeight = 1024;
    PvGsManagerImpl gsManager;
    PvFakeGsDevice device;
    PvGrQtDoubleBufferImage *buffer = new PvGrQtDoubleBufferImage(nullptr);
    PvGrQtPainterBufferRenderer renderer(buffer);
    device.setSize(kWidth, kHeight);
    device.setRenderer(&renderer);
    renderer.setDevice(&device);
    ASSERT_TRUE(renderer.create(kWidth, kHeight, buffer->getHPalette()));

    // The model space's lines with their colours and extents.
    KtGeExtents3d extents;
    const std::vector<PvDoCorpusLine> lines = pvDoCorpusLines(*drawing.db, device, extents);
    ASSERT_EQ(lines.size(), 10052u);

    // A plan view of the extents with a margin through the real camera; the layers as the
    // drawing has them.
    PvDoRegenView view;
    PvDoLoggingWorldDraw worldDraw;
    view.worldDraw = &worldDraw;
    view.setDevice(&device);
    view.setLayersOf(*drawing.db);
    // The virtual boundary is measured from the drawing the GS manager shows.
    gsManager.setDatabase(drawing.db.get());
    device.setManager(&gsManager);
    ASSERT_TRUE(view.lookAtExtents(extents, kWidth, kHeight)) << "the drawing gives a boundary";
    worldDraw.setCurrentGsView(&view);
    worldDraw.context()->setDatabase(drawing.db.get());

    // The device keeps the model space's tree and goes before the database whose stubs carry
    // its links; the view's regeneration bracket hands the tree to the world draw.
    device.setModelSpaceId(drawing.db->currentSpaceId());
    TavoModelSpaceIndexTree *tree = device.modelSpaceIndex();
    ASSERT_NE(tree, nullptr);

    PvDoManager manager;
    worldDraw.setDisplayObjectManager(&manager);
    PvDoDisplayObject *root = manager.createDisplayObject();
    ASSERT_TRUE(manager.addViewAndDispplayObject(&view, root));
    for (const PvDoCorpusLine &l : lines) {
        PvVector<KtDbObjectId> linePath;
        linePath.push_back(l.id);
        ASSERT_TRUE(manager.addDispplayObjectWithPath(&view, linePath, nullptr));
    }
    EXPECT_EQ(worldDraw.calls, 10052);

    PvDoDrawInfo &info = *view.drawInfo();
    info.setGsView(&view, KtGeMatrix3d());
    ASSERT_TRUE(renderer.clear());
    renderer.beginDraw(&view);
    info.renderer = &renderer;
    info.view = &view;
    info.worldDraw = &worldDraw;
    EXPECT_TRUE(root->draw(info, nullptr));
    renderer.endDraw();
    EXPECT_EQ(worldDraw.calls, 10052) << "every child was cached";

    const auto *bits = reinterpret_cast<const std::uint32_t *>(renderer.memoryBits());
    const PvDoCorpusPixels pixels = pvDoCorpusCheckPixels(
            lines, view.worldToDeviceMatrix(), bits, renderer.width(), renderer.width(), kHeight);
    EXPECT_EQ(pixels.missing, 0) << pixels.shown << " shown, " << pixels.covered << " drawn over";
    EXPECT_GT(pixels.shown, 9000);

    // The window over the left half of the extents, searched in the tree the world draw filled.
    PvGsExtents3d left(extents.minPoint().x, extents.minPoint().y, extents.minPoint().z,
                       0.5 * (extents.minPoint().x + extents.maxPoint().x), extents.maxPoint().y,
                       extents.maxPoint().z);
    tree->context.queryExtents = left;
    tree->context.insideOnly = true;
    tree->context.testExtents = true;
    KtArray<KtDbObjectId> found;
    ASSERT_NE(tree->root, nullptr);
    ASSERT_EQ(tree->root->search(found, &tree->context), 0);
    std::set<KtDbStub *> inTree, scanned;
    for (int i = 0; i < found.length(); ++i)
        inTree.insert(found[i]);
    const double tol = KtGeContext::gTol.pointTol();
    for (const PvDoCorpusLine &l : lines) {
        bool inside = true;
        for (int a = 0; a < 3; ++a)
            inside = inside && std::min(l.a[a], l.b[a]) >= left.minPoint[a] - tol
                     && std::max(l.a[a], l.b[a]) <= left.maxPoint[a] + tol;
        if (inside)
            scanned.insert(l.id);
    }
    EXPECT_GT(scanned.size(), 1000u);
    EXPECT_LT(scanned.size(), lines.size());
    EXPECT_EQ(size_t(found.length()), scanned.size()) << "each line once";
    EXPECT_EQ(inTree, scanned);
}
