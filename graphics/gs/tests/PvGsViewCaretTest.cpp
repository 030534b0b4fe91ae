// The caret line drawn over a view and the centre the 3D orbit turns about.

#include "ITavoViewport.h"
#include "KtCmEntityColor.h"
#include "KtDbEntity.h"
#include "KtEdFlatFunctions.h"
#include "PvGrStateTestRenderer.h"
#include "PvGsCaretLine.h"
#include "PvGsTestFakes.h"
#include "PvGsViewImpl.h"
#include "PvGsViewUpdateTestSupport.h"
#include "TavoEntSelectorEx.h"
#include "TavoPromptStatus.h"
#include "TavoSelectSet.h"
#include "TavoSelectSetList.h"
#include "TavoSelectorParamsEx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace caret {

/// Records the world lines drawn, the pen, the drawing mode and the clip box in force at each
/// output, and the renderer's state calls.
class CaretRenderer : public PvGrStateTestRenderer
{
public:
    // A snapshot of one output. Pen, mode, clip and gdi are held by value because the view puts
    // its state back after drawing, so the renderer's own members no longer tell what the line was
    // drawn with.
    struct Line
    {
        std::vector<KtGePoint3d> points;
        bool closed;
        unsigned int pen;
        unsigned int mode;
        CGrDCRect clip;
        bool gdi;
    };

    /// Starts in drawing mode 3, so that a test sees the mode put back.
    CaretRenderer() { drawMode = 3; }

    // Logged in call order, so a test can tell that the output is bracketed once, and an empty
    // list shows that drawing was not even begun.
    void beginDraw(KtGsView *) override { calls.push_back("begin"); }

    void endDraw() override { calls.push_back("end"); }

    bool polylineOut(const KtGePoint3d *points, int count, bool close) override
    {
        // The points are copied because the array belongs to the caller. The initialisers follow
        // the order of Line's fields: pen, mode, clip, gdi.
        lines.push_back({std::vector<KtGePoint3d>(points, points + count), close, m_pen, drawMode,
                         m_clip, gdi});
        return true;
    }

    bool setPen(unsigned int color, int, int, int) override
    {
        m_pen = color;
        return true;
    }

    void setClipRgn(CGrPolygonRegion *region) override
    {
        // The box is reset first, so a null pointer or a null region is recorded as the inverted
        // box (0, 0, -1, -1) and not as the clip of an earlier call.
        m_clip = {0, 0, -1, -1};
        // Only the bounding box is kept. A triangular outline is therefore seen in the tests by
        // its left, top and right limits, not by its slanted edge.
        if (region && !region->isNull())
            region->getRegionBox(m_clip);
    }

    int getClipRgn(CGrPolygonRegion *) override { return 0; }

    std::vector<Line> lines;
    std::vector<std::string> calls;

private:
    unsigned int m_pen = 0;
    CGrDCRect m_clip{0, 0, -1, -1};
};

/// A UCS shifted by (100, 0, 0) from the world.
class ShiftedUcs : public ITavoViewport
{
public:
    bool ucs2wcs(const KtGePoint3d &point, KtGePoint3d &out) const override
    {
        // With this shift x = -55 in the UCS becomes x = 45 in the world.
        out = point + KtGeVector3d(100, 0, 0);
        return true;
    }
};

/// A plan view of 20 x 10 units around (50, 50) on a 200 x 100 rectangle of a device with the
/// recording renderer.
struct CaretScene
{
    CaretScene()
    {
        device.setRenderer(&renderer);
        view.setDevice(&device);
        // The qualified name calls the implementation's own overload that takes device pixels,
        // whatever the fake declares under the same name.
        view.PvGsViewImpl::setViewport(pvGsDcRect(0, 0, 200, 100));
        // 20 units over 200 pixels and 10 over 100 give 0.1 units a pixel in both directions. The
        // visible field is x 40 to 60 and y 45 to 55.
        view.setView(KtGePoint3d(50, 50, 10), KtGePoint3d(50, 50, 0), KtGeVector3d::kYAxis, 20, 10);
        view.setTavoViewport(&viewport);
    }

    // The viewport is declared last and so destroyed first. Taking it off here keeps the view from
    // holding a pointer to a destroyed member.
    ~CaretScene() { view.setTavoViewport(nullptr); }

    // The order of the members matters: they are destroyed in reverse, so the view goes before the
    // device it points to, and the device before its renderer.
    CaretRenderer renderer;
    PvFakeGsDevice device;
    PvFakeGsView view;
    ITavoViewport viewport;
};

/// The selection prompt answers the implied selection with the ids (none: no implied selection)
/// for the life of the object.
struct ImpliedSelection
{
    explicit ImpliedSelection(std::vector<KtDbObjectId> selected, bool exists = true)
    {
        // The executor is a plain function with no object behind it, so the answers live in static
        // storage. Two of these objects alive at once would share them. They are filled in before
        // the executor is installed.
        ids() = std::move(selected);
        present() = exists;
        (void)TavoEntSelectorEx::setExecutor(&ImpliedSelection::answer);
    }

    ~ImpliedSelection()
    {
        (void)TavoEntSelectorEx::setExecutor(nullptr);
        TavoSSListSmartPtr *handle = TavoSelectSetListManager::getInstance();
        // The list is read between getInstance and unlock. The count is kept so that the check can
        // run after the list has been released.
        leftOver = handle->getDataPtr()->count();
        TavoSelectSetListManager::unlock();
        EXPECT_EQ(leftOver, 0) << "every set made is freed";
    }

    static std::vector<KtDbObjectId> &ids()
    {
        static std::vector<KtDbObjectId> selected;
        return selected;
    }

    static bool &present()
    {
        static bool exists = false;
        return exists;
    }

    static long answer(const TavoEntSelectorRequest &request, TavoSelectSet &selected)
    {
        // Only the selection literal "I" is answered. The request's params are tested before the
        // literal is read through them.
        if (!present() || !request.params
            || std::wstring(request.params->literal.kwszPtr()) != L"I")
            return 0;
        for (const KtDbObjectId &id : ids())
            selected.append(id);
        return selected.length();
    }

    std::int64_t leftOver = 0;
};

TEST(PvGsViewCaret, EndsBeyondAMillionPixelsArePulledInToExactlyAMillion)
{
    struct Case
    {
        const char *name;
        KtGePoint3d start, end, hint;
        double pixel;
        KtGePoint3d newStart, newEnd;
    };

    // The reach allowed is a million times the pixel size: 1e6 units at size 1, 2e6 at size 2. It
    // is measured from the point of the segment nearest the hint, so a hint at (0, 0, 0) beside
    // the line y = 5 anchors at (0, 5, 0), and one at x = 2e8 anchors at the end x = 1e8. A pixel
    // size of 0 leaves the line alone.
    const Case cases[] = {
            {"from the hint outwards",
             {0, 0, 0},
             {1e9, 0, 0},
             {0, 0, 0},
             1,
             {0, 0, 0},
             {1e6, 0, 0}},
            {"both ends inside", {1, 2, 0}, {30, 40, 0}, {10, 10, 0}, 0.1, {1, 2, 0}, {30, 40, 0}},
            {"both far, anchored at the hint's foot",
             {-1e10, 5, 0},
             {1e10, 5, 0},
             {0, 0, 0},
             1,
             {-1e6, 5, 0},
             {1e6, 5, 0}},
            {"hint beyond the segment: the nearer end",
             {0, 0, 0},
             {1e8, 0, 0},
             {2e8, 0, 0},
             1,
             {1e8 - 1e6, 0, 0},
             {1e8, 0, 0}},
            {"at a larger pixel size",
             {0, 0, 0},
             {0, 3e9, 0},
             {0, 0, 0},
             2,
             {0, 0, 0},
             {0, 2e6, 0}},
            // A ten-millionth of a pixel from the anchor is where the end belongs: it stays.
            {"next to the anchor",
             {0, 0, 0},
             {1e-5, 0, 0},
             {0, 0, 0},
             100,
             {0, 0, 0},
             {1e-5, 0, 0}},
            {"no pixel size", {0, 0, 0}, {1e9, 0, 0}, {0, 0, 0}, 0, {0, 0, 0}, {1e9, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // adjustLinePt moves both ends in place, so it works on copies of the constant case.
        KtGePoint3d start = c.start;
        KtGePoint3d end = c.end;
        adjustLinePt(start, end, c.hint, c.pixel);
        EXPECT_TRUE(start.isEqualTo(c.newStart)) << start.x << ", " << start.y;
        EXPECT_TRUE(end.isEqualTo(c.newEnd)) << end.x << ", " << end.y;
    }
}

TEST(PvGsViewCaret, CaretLineIsDrawnOverTheViewInTheForegroundColour)
{
    CaretScene scene;
    const double pixel = 0.1; // 20 units over 200 pixels
    const KtGePoint3d centre(50, 50, 0);
    // (0.6, 0.8) has length 1, so the end lies 1e9 pixels, or 1e8 units, from the centre and has
    // to be pulled in to 1e6 pixels, or 1e5 units.
    ASSERT_TRUE(scene.view.drawCaretLine(centre, centre + KtGeVector3d(0.6, 0.8, 0) * 1e9 * pixel));
    ASSERT_EQ(scene.renderer.lines.size(), 1u);
    const CaretRenderer::Line &far = scene.renderer.lines[0];
    ASSERT_EQ(far.points.size(), 2u);
    EXPECT_FALSE(far.closed);
    EXPECT_TRUE(far.points[0].isEqualTo(centre));
    const KtGeVector3d reach = far.points[1] - centre;
    EXPECT_NEAR(reach.length() / pixel, 1e6, 1e-6);
    EXPECT_TRUE(reach.normal().isEqualTo(KtGeVector3d(0.6, 0.8, 0)));

    KtCmEntityColor white;
    (void)white.setColorIndex(7);
    // The expected pen is asked of the device for colour index 7, so the check follows the
    // device's own colours.
    EXPECT_EQ(far.pen, scene.device.getRGBColor(white, 10));
    EXPECT_EQ(far.mode, 10u);
    EXPECT_EQ(far.clip.left, 0);
    EXPECT_EQ(far.clip.right, 200);
    EXPECT_EQ(far.clip.bottom, 100);
    EXPECT_FALSE(far.gdi);
    EXPECT_EQ(scene.renderer.drawMode, 3u) << "the drawing mode is put back";
    EXPECT_EQ(scene.renderer.calls, (std::vector<std::string>{"begin", "end"}));

    // A line inside the view is drawn as it is, taken from the UCS to the world.
    ShiftedUcs ucs;
    // The ends become (45, 48) and (55, 52), both inside the field, so neither is pulled in.
    scene.view.setTavoViewport(&ucs);
    ASSERT_TRUE(scene.view.drawCaretLine(KtGePoint3d(-55, 48, 0), KtGePoint3d(-45, 52, 0)));
    const CaretRenderer::Line &near = scene.renderer.lines.back();
    EXPECT_TRUE(near.points[0].isEqualTo(KtGePoint3d(45, 48, 0)));
    EXPECT_TRUE(near.points[1].isEqualTo(KtGePoint3d(55, 52, 0)));
    // The lines that follow are given in world coordinates again, and the view lets go of the
    // local UCS.
    scene.view.setTavoViewport(&scene.viewport);

    // A clip outline is cut to the rectangle and drawn through system graphics, then put back.
    scene.view.clipCounts.push_back(3);
    scene.view.clipPoints.push_back(KtGePoint2d(20, 10));
    // This point lies beyond the right edge at 200, so the recorded clip shows whether the outline
    // was cut to the rectangle.
    scene.view.clipPoints.push_back(KtGePoint2d(400, 10));
    scene.view.clipPoints.push_back(KtGePoint2d(20, 90));
    ASSERT_TRUE(scene.view.drawCaretLine(centre, centre + KtGeVector3d(1, 0, 0)));
    const CaretRenderer::Line &clipped = scene.renderer.lines.back();
    EXPECT_TRUE(clipped.gdi);
    EXPECT_EQ(clipped.clip.left, 20);
    EXPECT_EQ(clipped.clip.top, 10);
    EXPECT_EQ(clipped.clip.right, 200);
    // The recorded line has gdi set while the renderer no longer has: it is switched on for the
    // output alone.
    EXPECT_FALSE(scene.renderer.gdi);
    // An outline naming more points than it has is not trusted.
    scene.view.clipCounts[0] = 7;
    ASSERT_TRUE(scene.view.drawCaretLine(centre, centre + KtGeVector3d(1, 0, 0)));
    // A left limit of 0 instead of 20 shows that the whole view rectangle was used in place of the
    // outline.
    EXPECT_EQ(scene.renderer.lines.back().clip.left, 0);
    EXPECT_FALSE(scene.renderer.lines.back().gdi);
}

TEST(PvGsViewCaret, NoCaretWithoutRendererViewportOrWhileHidden)
{
    const char *reasons[] = {"no application viewport", "hidden", "no renderer"};
    for (int reason = 0; reason < 3; ++reason) {
        SCOPED_TRACE(reasons[reason]);
        // A fresh scene for each pass, so that one reason is tested at a time.
        CaretScene scene;
        if (reason == 0)
            scene.view.setTavoViewport(nullptr);
        else if (reason == 1)
            scene.view.hide();
        else
            scene.device.setRenderer(nullptr);
        EXPECT_FALSE(scene.view.drawCaretLine(KtGePoint3d(50, 50, 0), KtGePoint3d(51, 50, 0)));
        EXPECT_TRUE(scene.renderer.lines.empty());
        // Not even a begin is logged, so the refusal comes before the renderer is touched.
        EXPECT_TRUE(scene.renderer.calls.empty());
    }
}

TEST(PvGsViewCaret, RotateCentreIsTheCentreOfWhatIsVisible)
{
    regentest::Scene scene;
    // The view shows (0, 0)..(10, 10); the second line runs out of it to the right.
    const KtDbObjectId inside = scene.addLine(KtGePoint3d(2, 2, 0), KtGePoint3d(6, 4, 0));
    // Its box runs from (8, 6) to (40, 8), so only the two corners at x = 8 are in view.
    const KtDbObjectId across = scene.addLine(KtGePoint3d(8, 6, 0), KtGePoint3d(40, 8, 0));
    scene.show(200, 200);
    scene.view->zoomToExtents(KtGeExtents3d(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 10, 0)), 200, 200,
                              1.0);

    struct Case
    {
        const char *name;
        bool implied;
        std::vector<KtDbObjectId> selected;
        KtGePoint3d centre;
    };

    // The first line's box, (2, 2) to (6, 4), has its centre at (4, 3). While an entity is wholly
    // visible, one that is partly visible does not shift the result. Alone, the second line gives
    // the middle of its visible corners (8, 6) and (8, 8), which is (8, 7).
    const Case cases[] = {
            {"one selected inside", true, {inside}, {4, 3, 0}},
            {"one inside, one partly", true, {inside, across}, {4, 3, 0}},
            {"only the partly visible one: its visible corners", true, {across}, {8, 7, 0}},
            {"an empty implied selection is none: every entity shown", true, {}, {4, 3, 0}},
            {"no selection: every entity shown", false, {}, {4, 3, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so its destructor checks after every case that no selection set
        // was left behind.
        ImpliedSelection selection(c.selected, c.implied);
        // No case expects this point, so a centre that was never written fails the comparison.
        KtGePoint3d centre(-1, -1, -1);
        EXPECT_TRUE(scene.view->CalculateRotateCenter(centre));
        EXPECT_TRUE(centre.isEqualTo(c.centre)) << centre.x << ", " << centre.y;
    }

    KtArray<KtGePoint3d> corners;
    int count = -1;
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, across, KtDb::kForRead), Tavo::eOk);
    scene.view->_tavoCalInVp(KtDbEntity::cast(object), count, corners, 0, 0, 200, 200);
    (void)object->close();
    // The box is flat, so the two depths coincide and each left corner is counted twice.
    ASSERT_EQ(count, 4) << "the left corners, at both depths";
    EXPECT_TRUE(corners[0].isEqualTo(KtGePoint3d(8, 6, 0)));
    EXPECT_TRUE(corners[1].isEqualTo(KtGePoint3d(8, 8, 0)));
    // The count still holds 4 here, so a 0 afterwards must have been written for the null entity.
    scene.view->_tavoCalInVp(nullptr, count, corners, 0, 0, 200, 200);
    EXPECT_EQ(count, 0);
}

TEST(PvGsViewCaret, WithNothingSelectedAndNothingShownTheRotateCentreIsTheTarget)
{
    PvFakeGsView view;
    view.PvGsViewImpl::setViewport(pvGsDcRect(0, 0, 200, 100));
    view.setView(KtGePoint3d(3, 4, 10), KtGePoint3d(3, 4, 0), KtGeVector3d::kYAxis, 20, 10);
    // The application's own selection, which has no document to select in.
    KtGePoint3d centre;
    // The call succeeds even with nothing to measure, and gives the target at z = 0, not the
    // camera position at z = 10.
    EXPECT_TRUE(view.CalculateRotateCenter(centre));
    EXPECT_EQ(centre, KtGePoint3d(3, 4, 0));
}

} // namespace caret
