// The world draws that paint through a renderer: one view, and every view of a list in turn.

#include "PvGiRenderWorldDraw.h"

#include "ITavoProcInterrupter.h"
#include "PvDoTextOutRecordInfo.h"
#include "PvGiFastDrawSupport.h"
#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

/// Answers 1 from its stopAt-th question on (never for 0).
class CountingInterrupter : public ITavoProcInterrupter
{
public:
    explicit CountingInterrupter(int stopAt) : m_stopAt(stopAt) {}

    // Counts the question before comparing, so the answer includes the current call: with a stopAt
    // of 2 the first call gives 0, the second and later ones give 1.
    int procControllerCall() const override
    {
        ++asked;
        return m_stopAt > 0 && asked >= m_stopAt ? 1 : 0;
    }

    // Mutable because the counting happens in a const override; the tests read it to learn how
    // often the draw asked.
    mutable int asked = 0;

private:
    int m_stopAt;
};

const std::vector<KtGePoint3d> kRenderTriangle = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}};

/// A device, views on it and the recording renderer painting for the device.
struct RenderScene
{
    // Declared first, so it is destroyed last, after the views and the renderer that were given
    // its address.
    PvFakeGsDevice device;
    PvFakeGsView first;
    PvFakeGsView second;
    PvGiFastDrawRenderer renderer;

    RenderScene()
    {
        first.setDevice(&device);
        second.setDevice(&device);
        renderer.setDevice(&device);
    }

    // Keeps the order of the list, which the tests rely on as the painting order. The pointers are
    // only borrowed from the scene.
    PvVector<KtGsView *> views(std::vector<KtGsView *> list) const
    {
        PvVector<KtGsView *> out;
        for (KtGsView *view : list)
            out.push_back(view);
        return out;
    }
};

} // namespace

TEST(PvGiRenderWorldDraw, PaintsTraitsFiguresTextAndTransformsThroughItsRenderer)
{
    RenderScene scene;
    PvGiRenderWorldDraw draw;
    draw.setCurrentGsView(&scene.first);
    draw.setRenderer(&scene.renderer);
    EXPECT_FALSE(draw.regenAbort());

    draw.subEntityTraits().setColor(3);
    EXPECT_TRUE(draw.createTraitRecord());
    // Index 3 of the fake palette is (3, 252, 1).
    const unsigned int rgb = scene.device.getRGBColor(draw.subEntityTraits().trueColor(), 0);
    // Red sits in the low byte: 3 is 0x03, 252 is 0xFC shifted by 8 and 1 is 0x01 shifted by 16,
    // which gives 0x01FC03.
    EXPECT_EQ(rgb, 0x01FC03u);
    // Fatal on a mismatch, since the checks below index both entries.
    ASSERT_EQ(scene.renderer.calls.size(), 2u);
    EXPECT_EQ(scene.renderer.calls[0].op, "pen");
    EXPECT_EQ(scene.renderer.calls[0].color, rgb);
    EXPECT_EQ(scene.renderer.calls[0].width, 1);
    EXPECT_EQ(scene.renderer.calls[1].op, "brush");
    EXPECT_EQ(scene.renderer.calls[1].color, rgb);

    draw.polylineOut(3, kRenderTriangle.data());
    draw.polygonOut(3, kRenderTriangle.data());
    ASSERT_EQ(scene.renderer.shapes.size(), 2u);
    EXPECT_EQ(scene.renderer.shapes[0].op, "polyline");
    EXPECT_EQ(scene.renderer.shapes[1].op, "polygon");
    EXPECT_TRUE(pvGiSamePoints(scene.renderer.shapes[1].points, kRenderTriangle));

    // The transform is the renderer's; the world draw's own stack stays empty.
    KtGeMatrix3d shift;
    shift.setToTranslation(KtGeVector3d(5, 0, 0));
    EXPECT_TRUE(draw.pushModelTransform(shift));
    EXPECT_TRUE(scene.renderer.getModelTransform().isEqualTo(shift));
    KtGeMatrix3d reported;
    draw.getModelToWorldTransform(reported);
    EXPECT_TRUE(reported.isEqualTo(KtGeMatrix3d::kIdentity));
    // Balances the push above, so the renderer is back at identity before the text is drawn.
    EXPECT_TRUE(draw.popModelTransform());
    EXPECT_TRUE(scene.renderer.getModelTransform().isEqualTo(KtGeMatrix3d::kIdentity));

    PvDoTextOutRecordInfo info;
    // The view passed differs from the current one, which shows that the argument is what reaches
    // the renderer.
    draw.textoutTTFRecordInfo(&info, &scene.second);
    ASSERT_EQ(scene.renderer.texts.size(), 1u);
    EXPECT_EQ(scene.renderer.texts[0].first, &info);
    EXPECT_EQ(scene.renderer.texts[0].second, &scene.second);

    // Without a renderer nothing is painted.
    draw.setRenderer(nullptr);
    // Drops what the earlier calls logged, so that an empty log at the end speaks for the calls
    // made without a renderer.
    scene.renderer.log.clear();
    EXPECT_FALSE(draw.pushModelTransform(shift));
    EXPECT_FALSE(draw.popModelTransform());
    // Still succeeds with no renderer, unlike the push and pop of a transform.
    EXPECT_TRUE(draw.createTraitRecord());
    draw.polylineOut(3, kRenderTriangle.data());
    draw.textoutTTFRecordInfo(&info, &scene.first);
    EXPECT_TRUE(scene.renderer.log.empty());
}

TEST(PvGiViewsWorldDraw, PaintsEachFigureInEveryViewAndRestoresTheRenderer)
{
    RenderScene scene;
    PvGiViewsWorldDraw draw;
    draw.setCurrentGsView(&scene.first);
    draw.setRenderer(&scene.renderer);
    draw.setViews(scene.views({&scene.first, &scene.second}));

    draw.polygonOut(3, kRenderTriangle.data());
    // One view's full sequence: the figure comes second, and the three entries after it put the
    // renderer back before the next view starts.
    const Log perView = {"changeStat", "polyline", "drawMode 5", "clip", "gdi on"};
    Log twice = perView;
    twice.insert(twice.end(), perView.begin(), perView.end());
    // A polygon is outlined, in the first view and then in the second.
    EXPECT_EQ(scene.renderer.log, twice);
    ASSERT_EQ(scene.renderer.shapes.size(), 2u);
    EXPECT_EQ(scene.renderer.shapes[0].view, &scene.first);
    EXPECT_EQ(scene.renderer.shapes[1].view, &scene.second);
    EXPECT_TRUE(pvGiSamePoints(scene.renderer.shapes[1].points, kRenderTriangle));
    // The loop leaves the last view of the list current; the one set at the start is not put back.
    EXPECT_EQ(draw.getCurrentGsView(), &scene.second);

    PvDoTextOutRecordInfo info;
    // The null view is replaced by each view of the list in turn, whereas the single-view draw
    // hands on the view it is given.
    draw.textoutTTFRecordInfo(&info, nullptr);
    ASSERT_EQ(scene.renderer.texts.size(), 2u);
    EXPECT_EQ(scene.renderer.texts[0].second, &scene.first);
    EXPECT_EQ(scene.renderer.texts[1].second, &scene.second);
}

TEST(PvGiViewsWorldDraw, AnEmptyListPaintsNothingAndAnInterrupterStopsBeforeTheNextView)
{
    RenderScene scene;
    PvGiViewsWorldDraw draw;
    draw.setRenderer(&scene.renderer);
    // A renderer alone is not enough: with no views set, the loop has nothing to run over.
    draw.polylineOut(3, kRenderTriangle.data());
    EXPECT_TRUE(scene.renderer.log.empty());

    draw.setViews(scene.views({&scene.first, &scene.second}));
    CountingInterrupter goOn(0);
    draw.setInterrupter(&goOn);
    EXPECT_FALSE(draw.regenAbort());

    // Asked before each view: the second answer stops the loop, and the first view's output is
    // complete, the renderer restored.
    CountingInterrupter stop(2);
    draw.setInterrupter(&stop);
    draw.polylineOut(3, kRenderTriangle.data());
    // The log was still empty before this call, so the whole of it can be compared with one view's
    // five entries.
    EXPECT_EQ(scene.renderer.log, Log({"changeStat", "polyline", "drawMode 5", "clip", "gdi on"}));
    // Read before regenAbort is called below, so the count covers the painting loop alone.
    EXPECT_EQ(stop.asked, 2);
    EXPECT_TRUE(draw.regenAbort());
}
