// The screen of the benchmarks that move the drawing cursor over a real view: a graphics object
// whose short-term drawables (the cursor's) paint through the view's screen renderer onto the
// Qt screen device's image, as the view's fast drawing does, and the scene that shows the mixed
// drawing on that device.
#pragma once

#include "ITavoGsDevice.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGrQtTestApp.h"
#include "PvGrScreenRenderer.h"
#include "PvRealViewBenchScene.h"

/// The graphics object of the benchmark's document: its active view is the device's view, whose
/// rectangle it answers; draws counts the short-term drawables it painted.
class PvCursorBenchGraphics : public PvRealViewBenchGraphics
{
public:
    bool viewDeviceRect(const KtGsView *which, KtGsDCRect &rect) const override
    {
        if (!which || which != viewport.view)
            return false;
        viewport.view->getViewport(rect);
        return true;
    }

    int drawShortTermDrawable(KtGsView *which, ITavoShortTermDrawable *drawable) override
    {
        PvGsViewImpl *view = viewport.view;
        if (!drawable || which != view || !renderer)
            return 0;
        PvGrScreenRenderer screen(renderer);
        (void)screen.beginDraw(view);
        const int result = drawable->draw(view, &viewport, &screen);
        (void)screen.endDraw();
        ++draws;
        return result;
    }

    PvGrQtPainterBufferRenderer *renderer = nullptr;
    long long draws = 0;
};

/// Makes the mixed drawing in scene and shows it on a w x h screen device through a view of
/// model space zoomed to its extents and regenerated once, which the scene's graphics draws into,
/// and opens the document; false with the scene's error set when a step failed.
template <class Scene> bool pvCursorBenchShow(Scene &scene, int w, int h)
{
    pvGrEnsureQtApp();
    scene.start();
    if (!mixedBenchFill(*scene.db)) {
        scene.error = "the mixed drawing was not made";
        return false;
    }
    scene.measure();
    if (!scene.show(w, h))
        return false;
    scene.graphics.renderer =
            dynamic_cast<PvGrQtPainterBufferRenderer *>(scene.device->getRenderer());
    if (!scene.graphics.renderer) {
        scene.error = "the device has no Qt renderer";
        return false;
    }
    scene.graphics.setActiveGsView(scene.view);
    return scene.open();
}
