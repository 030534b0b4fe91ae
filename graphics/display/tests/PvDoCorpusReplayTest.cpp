// A real drawing's lines, cached through the manager, indexed in the model-space tree and
// replayed zoomed to extents into the screen buffer: every line shows its colour under its
// midpoint, and a window over the left half finds in the tree exactly what a scan finds.

#include "KtDbBlockTableRecord.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawInfo.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoManager.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGrQtTestApp.h"
#include "PvTestSupport.h"
#include "TavoSpaceIndexTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <set>
#include <vector>

namespace {

struct CorpusLine
{
    KtDbObjectId id;
    KtGePoint3d a, b;
    std::uint32_t pixel = 0; ///< the expected 0xAARRGGBB
};

std::uint32_t corpusPixelOf(unsigned int deviceColor)
{
    return 0xFF000000u | ((deviceColor & 0xFFu) << 16) | (deviceColor & 0xFF00u)
           | ((deviceColor >> 16) & 0xFFu);
}

double corpusDistance(double px, double py, const KtGePoint3d &a, const KtGePoint3d &b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0.0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(a.x + t * dx - px, a.y + t * dy - py);
}

struct CorpusTreeDestroyer
{
    void operator()(TavoModelSpaceIndexTree *tree) const
    {
        TavoSpaceIndexManager::getInstance()->destroyModelspaceTree(tree);
    }
};

} // namespace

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
    PvFakeGsDevice device;
    PvGrQtDoubleBufferImage *buffer = new PvGrQtDoubleBufferImage(nullptr);
    PvGrQtPainterBufferRenderer renderer(buffer);
    device.setSize(kWidth, kHeight);
    device.setRenderer(&renderer);
    renderer.setDevice(&device);
    ASSERT_TRUE(renderer.create(kWidth, kHeight, buffer->getHPalette()));

    // The model space's lines with their colours and extents.
    std::vector<CorpusLine> lines;
    KtGeExtents3d extents;
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, drawing.db->currentSpaceId(), KtDb::kForRead),
                  Tavo::eOk);
        auto *space = KtDbBlockTableRecord::cast(object);
        ASSERT_NE(space, nullptr);
        KtDbBlockTableRecordIterator *it = nullptr;
        ASSERT_EQ(space->newIterator(it), Tavo::eOk);
        for (; !it->done(); it->step()) {
            KtDbObjectId id;
            (void)it->getEntityId(id);
            KtDbObject *entity = nullptr;
            if (ktdbOpenKtDbObject(entity, id, KtDb::kForRead) != Tavo::eOk)
                continue;
            if (auto *line = KtDbLine::cast(entity)) {
                CorpusLine l{id, line->startPoint(), line->endPoint(), 0};
                l.pixel = corpusPixelOf(device.getRGBColor(pvDoLineColor(*line), 0));
                extents.addPoint(l.a);
                extents.addPoint(l.b);
                lines.push_back(l);
            }
            (void)entity->close();
        }
        delete it;
        (void)space->close();
    }
    ASSERT_EQ(lines.size(), 10052u);

    // Zoomed to extents with a margin, y upward on the screen.
    const double w = extents.maxPoint().x - extents.minPoint().x;
    const double h = extents.maxPoint().y - extents.minPoint().y;
    const double scale = 0.95 * std::min((kWidth - 1) / w, (kHeight - 1) / h);
    const double cx = 0.5 * (extents.minPoint().x + extents.maxPoint().x);
    const double cy = 0.5 * (extents.minPoint().y + extents.maxPoint().y);
    KtGeMatrix3d toDevice;
    toDevice(0, 0) = scale;
    toDevice(0, 3) = kWidth / 2.0 - scale * cx;
    toDevice(1, 1) = -scale;
    toDevice(1, 3) = kHeight / 2.0 + scale * cy;
    PvDoRegenView view;
    PvDoStubWorldDraw worldDraw;
    view.worldDraw = &worldDraw;
    view.setDevice(&device);
    view.setViewport(0, 0, kWidth, kHeight);
    view.setField(kWidth, kHeight);
    view.setWorldToDevice(toDevice);

    // The tree goes before the database whose stubs carry its links.
    std::unique_ptr<TavoModelSpaceIndexTree, CorpusTreeDestroyer> tree(
            TavoSpaceIndexManager::getInstance()->createTreeForModelspace(
                    drawing.db->currentSpaceId()));
    worldDraw.tree = tree.get();

    PvDoManager manager;
    PvDoDisplayObject *root = manager.createDisplayObject();
    ASSERT_TRUE(manager.addViewAndDispplayObject(&view, root));
    for (const CorpusLine &l : lines) {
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
    std::vector<CorpusLine> onScreen(lines);
    for (CorpusLine &l : onScreen) {
        l.a.transformBy(toDevice);
        l.b.transformBy(toDevice);
    }
    int exact = 0, covered = 0, missing = 0;
    for (std::size_t i = 0; i < onScreen.size(); ++i) {
        const CorpusLine &l = onScreen[i];
        const double mx = 0.5 * (l.a.x + l.b.x), my = 0.5 * (l.a.y + l.b.y);
        const int px = int(std::floor(mx + 0.5)), py = int(std::floor(my + 0.5));
        bool found = false;
        // The rasterised pixel of the midpoint may lie one pixel beside its rounding.
        for (int dy = -1; dy <= 1 && !found; ++dy)
            for (int dx = -1; dx <= 1 && !found; ++dx) {
                const int x = px + dx, y = py + dy;
                if (x >= 0 && y >= 0 && x < renderer.width() && y < kHeight)
                    found = bits[y * renderer.width() + x] == l.pixel;
            }
        if (found) {
            ++exact;
            continue;
        }
        // Otherwise a line drawn after it crosses the midpoint in another colour.
        bool overdrawn = false;
        for (std::size_t j = i + 1; j < onScreen.size() && !overdrawn; ++j)
            overdrawn = onScreen[j].pixel != l.pixel
                        && corpusDistance(mx, my, onScreen[j].a, onScreen[j].b) < 2.0;
        if (overdrawn)
            ++covered;
        else
            ++missing;
    }
    EXPECT_EQ(missing, 0) << exact << " shown, " << covered << " drawn over";
    EXPECT_GT(exact, 9000);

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
    for (const CorpusLine &l : lines) {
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
