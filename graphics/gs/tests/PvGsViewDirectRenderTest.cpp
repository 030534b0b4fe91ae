// The world draw a view regenerates through, by what its device's renderer draws itself.

#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtGeCircArc3d.h"
#include "PvDoCircleArcRecord.h"
#include "PvDoDisplayObject.h"
#include "PvGiWorldDrawImplForDirect.h"
#include "PvGrBaseRenderer.h"
#include "PvGsViewUpdateTestSupport.h"

#include <gtest/gtest.h>

namespace {

/// A renderer that draws circle-arc records as true curves, or not.
class CurveRenderer : public PvGrBaseRenderer
{
public:
    // The flag stands for the whole difference between the two kinds of renderer in these tests;
    // everything else is the base class.
    explicit CurveRenderer(bool direct) : m_direct(direct) {}

    bool supportDirectRender() override { return m_direct; }

private:
    bool m_direct;
};

// The kind of world draw follows the renderer's answer to supportDirectRender and not the render
// mode: the true-curve renderer gets the direct one in both modes.
TEST(PvGsViewDirectRender, RendererThatDrawsCurvesGetsTheTrueCurveWorldDraw)
{
    struct Case
    {
        const char *name;
        int renderer; // 0 none, 1 sampling, 2 true curves
        int mode;
        bool direct;
    };

    const Case cases[] = {{"no renderer", 0, 0, false},
                          {"sampling renderer", 1, 0, false},
                          {"true-curve renderer", 2, 0, true},
                          {"true-curve renderer, wireframe", 2, 2, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        regentest::Scene scene;
        // Declared after the scene and so destroyed before it; the device must drop its pointer at
        // the end of each pass.
        CurveRenderer renderer(c.renderer == 2);
        if (c.renderer)
            scene.device.setRenderer(&renderer);
        scene.view->setMode(c.mode);
        PvGiWorldDrawImpl *first = nullptr;
        scene.view->getWorldDraw(&first);
        ASSERT_TRUE(first);
        // The cast tells the two classes apart, as both come back through the same base pointer.
        EXPECT_EQ(dynamic_cast<PvGiWorldDrawImplForDirect *>(first) != nullptr, c.direct);
        EXPECT_EQ(first->getCurrentGsView(), scene.view.get());
        // One world draw per view.
        PvGiWorldDrawImpl *again = nullptr;
        // A second request returns the same object, so callers share one world draw and its state.
        scene.view->getWorldDraw(&again);
        EXPECT_EQ(again, first);
        scene.device.setRenderer(nullptr);
    }
}

// Follows a circle from the drawing through a regeneration to its cached records, where a sampled
// circle would have left no arc record.
TEST(PvGsViewDirectRender, CircleOfTheDrawingRegeneratesAsOneTrueCurve)
{
    regentest::Scene scene;
    CurveRenderer renderer(true);
    scene.device.setRenderer(&renderer);
    scene.view->setMode(0);
    const KtDbObjectId id =
            scene.addEntity(new KtDbCircle(KtGePoint3d(3, 4, 0), KtGeVector3d::kZAxis, 2.0));
    // Centre (3, 4) less and plus the radius 2 gives the corners (1, 2) and (5, 6).
    scene.extents.addPoint(KtGePoint3d(1, 2, 0));
    scene.extents.addPoint(KtGePoint3d(5, 6, 0));
    scene.show(200, 200);
    scene.view->updateGsView();
    PvDoDisplayObject *shown = scene.cached(id);
    ASSERT_TRUE(shown);
    int arcs = 0;
    // Walks the linked records to the end and counts the arcs, so a circle split into several
    // would fail as well.
    for (PvDoDisplayRecord *r = shown->getDisplyRecordHead(); r; r = r->getNext())
        if (auto *arc = dynamic_cast<PvDoCircleArc3dDoubleRecord *>(r)) {
            ++arcs;
            ASSERT_TRUE(arc->circleArc());
            EXPECT_EQ(arc->circleArc()->center().z, 0.0);
        }
    EXPECT_EQ(arcs, 1);
    // The renderer goes out of scope before the scene does.
    scene.device.setRenderer(nullptr);
}

} // namespace
