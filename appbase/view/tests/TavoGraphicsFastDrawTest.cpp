// The graphics object's direct generation, fast-draw bracket and short-term drawables reach the
// active view's fast drawing.
#include "ITavoShortTermDrawable.h"
#include "KtGiDrawable.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "PvGiTestDrawables.h"
#include "PvGrStateTestRenderer.h"
#include "PvGsModuleClasses.h"
#include "PvGsScreenTestHost.h"
#include "PvGsTestFakes.h"
#include "TavoGraphics.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// Counts the draws begun and the lines painted, and keeps the draw mode.
class TgfRenderer : public PvGrStateTestRenderer
{
public:
    void beginDraw(KtGsView *) override { ++begins; }

    using PvGrBaseRenderer::polylineOut;

    // A polyline counts as one line from two points up, so a lone point adds nothing. The using
    // declaration above keeps the base class's other overloads visible, which this override would
    // otherwise hide.
    bool polylineOut(const KtGePoint3d *, int count, bool) override
    {
        lines += count >= 2 ? 1 : 0;
        return true;
    }

    int begins = 0;
    int lines = 0;
};

class TgfShortTerm : public ITavoShortTermDrawable
{
public:
    // The answer 2 is there to be recognised: the test expects drawShortTermDrawable to hand it
    // back unchanged.
    int draw(const ITavoGsView *view, const ITavoViewport *, ITavoScreenRenderer *) override
    {
        views.push_back(view);
        return 2;
    }

    std::vector<const ITavoGsView *> views;
};

} // namespace

TEST(TavoGraphicsFastDraw, TheGraphicsObjectDrawsThroughTheActiveViewsFastDrawing)
{
    PvGsScreenTestHost host;
    host.setShort(L"DRAGMODE", 1);
    PvGsManagerImpl manager;
    TgfRenderer renderer;
    PvFakeGsDevice device;
    device.setManager(&manager);
    device.setRenderer(&renderer);
    renderer.setDevice(&device);
    PvFakeGsView view;
    view.setViewport(0, 0, 200, 100);
    ASSERT_TRUE(device.add(&view));
    TavoGraphics graphics;
    graphics.setActiveGsView(&view);

    PvGiTestLine line;
    // The counter is never reset, so the expected values add up: one line here, one more for all
    // views because the device holds a single view, then two for the list, which names the same
    // line twice.
    graphics.directGenerate(&line, nullptr, nullptr);
    EXPECT_EQ(renderer.lines, 1);
    graphics.directGenerateInAllView(&line, nullptr, nullptr);
    EXPECT_EQ(renderer.lines, 2);
    graphics.directGenerate(std::vector<KtGiDrawable *>{&line, &line}, nullptr, nullptr);
    EXPECT_EQ(renderer.lines, 4);

    bool gdiFlag = false;
    unsigned drawMode = 0;
    // The same two variables go to both ends of the bracket. The renderer's mode is 8 only between
    // the calls and must be 0 again after the second.
    KtGiViewportDraw *draw = graphics.beginFastDraw(gdiFlag, drawMode);
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(renderer.drawMode, 8u);
    graphics.endFastDraw(gdiFlag, drawMode);
    EXPECT_EQ(renderer.drawMode, 0u);

    TgfShortTerm mark;
    EXPECT_EQ(graphics.drawShortTermDrawable(&view, &mark), 2);
    // The drawable is called exactly once, with the view that was passed in.
    EXPECT_EQ(mark.views, (std::vector<const ITavoGsView *>{&view}));
    graphics.setActiveGsView(nullptr);
}
