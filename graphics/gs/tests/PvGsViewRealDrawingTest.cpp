// A corpus drawing shown offscreen through the view's update: one regeneration paints every
// line in its colour and publishes the drawn extents; erasing a line in the drawing takes it off
// the screen without regenerating anything else.
#include "ITavoGrRenderer.h"
#include "KtDbEntity.h"
#include "PvDoCorpusLines.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGrQtTestApp.h"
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

constexpr int kRegenRealWidth = 1280;
constexpr int kRegenRealHeight = 1024;

} // namespace

TEST(PvGsViewRealDrawing, ACorpusDrawingShowsItsLinesAndLosesAnErasedOne)
{
    const std::string path = pvCorpusPath("dwg/libredwg/test__test-data__example_2013.dwg");
    if (!std::ifstream(path).good())
        GTEST_SKIP() << "no corpus";
    pvGrEnsureQtApp();
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    auto loaded = std::make_unique<KtDbDatabase>(false, true);
    ASSERT_EQ(loaded->readDwgFile(pvWiden(path).c_str()), Tavo::eOk);
    const KtGeExtents3d stored(loaded->extmin(), loaded->extmax());
    ASSERT_TRUE(stored.isValidExtents());

    regentest::Scene scene(std::move(loaded));
    KtGeExtents3d lineExtents;
    const std::vector<PvDoCorpusLine> lines = pvDoCorpusLines(*scene.db, scene.device, lineExtents);
    ASSERT_EQ(lines.size(), 8u);
    scene.extents = stored;
    scene.device.setSize(kRegenRealWidth, kRegenRealHeight);
    auto *buffer = new PvGrQtDoubleBufferImage(nullptr); // the renderer's
    PvGrQtPainterBufferRenderer renderer(buffer);
    renderer.setDevice(&scene.device);
    ASSERT_TRUE(renderer.create(kRegenRealWidth, kRegenRealHeight, buffer->getHPalette()));
    scene.device.setRenderer(&renderer);
    scene.db->setGsModel(scene.model.get());
    scene.show(kRegenRealWidth, kRegenRealHeight);

    ASSERT_TRUE(renderer.clear());
    scene.view->updateGsView();
    EXPECT_EQ(scene.view->regenerations(), 1) << "model space regenerates once";
    const KtGeMatrix3d toDevice = scene.view->worldToDeviceMatrix();
    const auto *bits = reinterpret_cast<const std::uint32_t *>(renderer.memoryBits());
    const PvDoCorpusPixels shown = pvDoCorpusCheckPixels(lines, toDevice, bits, renderer.width(),
                                                         kRegenRealWidth, kRegenRealHeight);
    EXPECT_EQ(shown.shown + shown.covered, 8) << shown.missing << " lines missing";

    const KtGeExtents3d &drawn = scene.view->worldExtents();
    ASSERT_TRUE(drawn.isValidExtents());
    EXPECT_EQ(scene.db->extmin(), drawn.minPoint());
    EXPECT_EQ(scene.db->extmax(), drawn.maxPoint());
    const KtGeVector3d size = drawn.maxPoint() - drawn.minPoint();
    const double tol = 1e-9 * std::max({size.x, size.y, 1.0});
    for (const PvDoCorpusLine &l : lines)
        for (const KtGePoint3d &p : {l.a, l.b})
            for (int axis = 0; axis < 2; ++axis) {
                EXPECT_GE(p[axis], drawn.minPoint()[axis] - tol);
                EXPECT_LE(p[axis], drawn.maxPoint()[axis] + tol);
            }

    // The drawing erases the line; its display objects go and nothing is regenerated.
    const PvDoCorpusLine &gone = lines.front();
    ASSERT_NE(scene.cached(gone.id), nullptr);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, gone.id, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(object->erase(), Tavo::eOk);
    (void)object->close();
    ASSERT_FALSE(scene.device.queue().isEmpty());
    scene.view->processModifiedDrawableQueue(scene.device.queue(), nullptr);
    scene.device.queue().clear();
    ASSERT_TRUE(renderer.clear());
    scene.view->updateGsView();
    EXPECT_EQ(scene.view->regenerations(), 1);
    EXPECT_EQ(scene.cached(gone.id), nullptr);

    // Every line lies within a pixel or two at these extents, among the drawing's other
    // entities, so the screen is compared with a full regeneration of the drawing as it is now.
    const std::size_t count = static_cast<std::size_t>(renderer.width()) * kRegenRealHeight;
    const std::vector<std::uint32_t> applied(bits, bits + count);
    scene.view->invalidateCachedViewportGeometry();
    ASSERT_TRUE(renderer.clear());
    scene.view->updateGsView();
    EXPECT_EQ(scene.view->regenerations(), 2);
    EXPECT_EQ(scene.cached(gone.id), nullptr);
    EXPECT_TRUE(std::equal(applied.begin(), applied.end(), bits))
            << "the erase shows as a regeneration would";
    const PvDoCorpusPixels after = pvDoCorpusCheckPixels(
            std::vector<PvDoCorpusLine>(lines.begin() + 1, lines.end()), toDevice, bits,
            renderer.width(), kRegenRealWidth, kRegenRealHeight);
    EXPECT_EQ(after.missing, 0);
    scene.db->setGsModel(nullptr);
}
