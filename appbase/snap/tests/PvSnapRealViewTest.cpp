// The snap harness over a real view of a corpus drawing: its viewport converts through the
// view's matrices, picks select through the spatial index, and a marker paints pixels.
#include "PvSnapRealView.h"

#include "KtDbLine.h"
#include "TavoOSnapMarkDrawable.h"
#include "TavoUserPreference.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

constexpr const char *kSnapRealEdgeminer = "dxf/ezdxf/examples__edgeminer__3_us_main.dxf";

/// The first line of model space that the view shows well inside the screen, with its ends.
bool snapRealFirstLine(PvSnapRealView &test, KtDbObjectId &id, KtGePoint3d &start, KtGePoint3d &end)
{
    KtDbBlockTableRecord *space = nullptr;
    if (ktdbOpenObjectAs(test.scene->modelSpace, space, KtDb::kForRead) != Tavo::eOk)
        return false;
    KtDbBlockTableRecordIterator *it = nullptr;
    bool found = false;
    if (space->newIterator(it) == Tavo::eOk && it) {
        for (it->start(); !it->done() && !found; it->step()) {
            KtDbEntity *entity = nullptr;
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
                continue;
            if (KtDbLine *line = KtDbLine::cast(entity)) {
                const KtGePoint3d s = test.screenOf(line->startPoint());
                const KtGePoint3d e = test.screenOf(line->endPoint());
                const bool inside = s.x > 20 && s.y > 20 && s.x < PvSnapRealScene::kWidth - 20
                                    && s.y < PvSnapRealScene::kHeight - 20;
                if (inside && std::hypot(s.x - e.x, s.y - e.y) > 15) {
                    id = line->objectId();
                    start = line->startPoint();
                    end = line->endPoint();
                    found = true;
                }
            }
            (void)entity->close();
        }
        delete it;
    }
    (void)space->close();
    return found;
}

} // namespace

TEST_F(PvSnapRealView, ConvertsThroughTheViewAndPicksThroughItsIndex)
{
    if (!load(kSnapRealEdgeminer))
        GTEST_SKIP() << "no corpus";
    ASSERT_EQ(tavoGetActiveGraphics(), &real);
    KtDbObjectId id;
    KtGePoint3d start, end;
    ASSERT_TRUE(snapRealFirstLine(*this, id, start, end));

    // Screen and back lands on the point; the whole drawing fits the screen, y downward.
    const TavoViewport &viewport = *real.activeTavoViewport();
    const KtGePoint3d screen = viewport.ucs2scs(std::as_const(start));
    const KtGePoint3d back = viewport.scs2ucs(screen);
    const double pixel = [&] {
        double x = 0;
        real.unitSquarePerPixel(real.activeGsView(), x, nullptr, nullptr, true);
        return x;
    }();
    ASSERT_GT(pixel, 0.0);
    EXPECT_NEAR(back.x, start.x, 1e-6 * pixel);
    EXPECT_NEAR(back.y, start.y, 1e-6 * pixel);
    const KtGePoint3d low = viewport.ucs2scs(scene->extents.minPoint());
    const KtGePoint3d high = viewport.ucs2scs(scene->extents.maxPoint());
    EXPECT_GT(low.y, high.y);
    for (const KtGePoint3d &p : {low, high}) {
        EXPECT_GE(p.x, 0.0);
        EXPECT_LE(p.x, double(PvSnapRealScene::kWidth));
    }
    // One pixel right on the screen is one pixel's size in the projection space's measure.
    const KtGePoint3d r0 = viewport.ucs2rpp(viewport.scs2ucs(screen));
    const KtGePoint3d r1 = viewport.ucs2rpp(viewport.scs2ucs(screen + KtGeVector3d(1, 0, 0)));
    const KtGePoint3d s1 = real.viewScreenMatrix(real.activeGsView()) * r1;
    EXPECT_NEAR(s1.x, screen.x + 1, 1e-6);
    EXPECT_GT(std::fabs(r1.x - r0.x), 0.0);

    // A pick at the end point selects the line among what the index gives there.
    TavoSelectSet set;
    ASSERT_TRUE(real.pickEntity(start, &set));
    EXPECT_TRUE(set.findMain(id).isValid());
    // Far off the drawing nothing is picked.
    TavoSelectSet none;
    EXPECT_FALSE(real.pickEntity(viewport.scs2ucs(KtGePoint3d(-500, -500, 0)), &none));
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(PvSnapRealView, AMarkerPaintsItsPixelsAndLeavesTheRendererAsItWas)
{
    if (!load(kSnapRealEdgeminer))
        GTEST_SKIP() << "no corpus";
    KtDbObjectId id;
    KtGePoint3d start, end;
    ASSERT_TRUE(snapRealFirstLine(*this, id, start, end));
    TavoUserPreference &preferences = tavoGetUserPreference();
    const short formerColour = preferences.markerColor;
    preferences.markerColor = 1; // red, as the palette gives it

    // An empty window, so that only the marker shows.
    ASSERT_TRUE(scene->renderer->clear());
    scene->buffer->repairFrontBuffer();
    const KtGePoint3d screen = real.activeTavoViewport()->ucs2scs(std::as_const(start));
    const int x = static_cast<int>(std::trunc(screen.x));
    const int y = static_cast<int>(std::trunc(screen.y));
    const std::uint32_t background = scene->frontPixel(x + 3, y + 2);

    TavoOSnapEndMark mark;
    mark.setSize(6);
    mark.setThickness(2);
    mark.generate();
    mark.setPosition(start);
    KtGsView *view = real.activeGsView();
    mark.setView(real.shortTermView(view));
    real.paintOnDevice = true;
    EXPECT_EQ(real.drawShortTermDrawable(view, &mark), 2);
    mark.setView(nullptr);

    // The square's sides at x±6 and y±6 are red on the window; its inside is not.
    EXPECT_EQ(scene->frontPixel(x + 6, y), 0xFF0000u);
    EXPECT_EQ(scene->frontPixel(x - 6, y), 0xFF0000u);
    EXPECT_EQ(scene->frontPixel(x, y - 6), 0xFF0000u);
    EXPECT_EQ(scene->frontPixel(x, y + 6), 0xFF0000u);
    EXPECT_EQ(scene->frontPixel(x + 3, y + 2), background);
    EXPECT_EQ(mark.thickness(), 2);

    // Within one painting session of the device, a dashed blue pen 3 wide and the draw mode
    // are as they were once the marker is drawn.
    {
        PvGrScreenRenderer screen(scene->renderer);
        ASSERT_TRUE(screen.beginDraw(scene->view.get()));
        (void)screen.setStrockColor(0x00FF0000u);
        (void)screen.setStrockLineWidth(3);
        (void)screen.setStrockLineType(2);
        const unsigned int drawModeBefore = screen.drawMode();
        const ITavoGsView *target = real.shortTermView(view);
        mark.setView(target);
        EXPECT_EQ(mark.draw(target, &scene->viewport, &screen), 2);
        mark.setView(nullptr);
        unsigned int penColour = 0;
        int penWidth = 0;
        int penStyle = 0;
        int penPattern = 0;
        ASSERT_TRUE(scene->renderer->getPen(penColour, penWidth, penStyle, penPattern));
        EXPECT_EQ(penColour, 0x00FF0000u);
        EXPECT_EQ(penWidth, 3);
        EXPECT_EQ(penStyle, 2);
        EXPECT_EQ(screen.drawMode(), drawModeBefore);
        (void)screen.endDraw();
    }

    // Through the recording renderer the same marker leaves draw mode, colour, line type and
    // width as they were.
    real.paintOnDevice = false;
    const RecordingScreenRenderer::State before = real.renderer.state();
    mark.setView(real.shortTermView(view));
    EXPECT_EQ(real.drawShortTermDrawable(view, &mark), 2);
    ASSERT_EQ(real.renderer.strokes.size(), 1u);
    EXPECT_EQ(real.renderer.strokes[0].colour, 0x000000FFu); // the renderer's word
    EXPECT_TRUE(real.renderer.state() == before);
    preferences.markerColor = formerColour;
}
