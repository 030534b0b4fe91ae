// The world draw of custom grip glyphs: the shared display object the grip data draws into.

#include "PvGiCustomGripDraw.h"

#include "KtDbLine.h"
#include "PvDoCommonDisplayObject.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoManager.h"
#include "PvDoTraitRecord.h"
#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

/// What the callbacks of the grip data do and were asked.
struct GripScript
{
    // Returned by scriptWorldDraw. True ends the drawing there; false lets the viewport callback
    // run as well, as the case table below expects.
    bool worldAnswer = true;
    // Not owned. When set, it is drawn after the callback's own line, so it has to outlive the
    // draw.
    KtGiDrawable *nested = nullptr;
    int worldDraws = 0;
    int viewportDraws = 0;
    int viewportSize = 0;
};

// The callbacks get no argument that could carry a test's data, so they reach the script through
// this pointer. GripDrawScene sets and clears it, which allows one living scene at a time.
GripScript *g_pScript = nullptr;

bool scriptWorldDraw(KtDbGripData *, KtGiWorldDraw *worldDraw, const KtDbObjectId &,
                     KtDbGripOperations::DrawType, KtGePoint3d *, double size)
{
    ++g_pScript->worldDraws;
    // One polyline per call, so the number of geometry records can be compared with the number of
    // callback calls.
    const KtGePoint3d line[2] = {KtGePoint3d(0, 0, 0), KtGePoint3d(size, 0, 0)};
    (void)worldDraw->geometry().polyline(2, line);
    if (g_pScript->nested)
        (void)worldDraw->geometry().draw(g_pScript->nested);
    return g_pScript->worldAnswer;
}

void scriptViewportDraw(KtDbGripData *, KtGiViewportDraw *viewportDraw, const KtDbObjectId &,
                        KtDbGripOperations::DrawType, KtGePoint3d *, int size)
{
    ++g_pScript->viewportDraws;
    g_pScript->viewportSize = size;
    const KtGePoint3d line[2] = {KtGePoint3d(0, 0, 0), KtGePoint3d(0, size, 0)};
    (void)viewportDraw->geometry().polyline(2, line);
}

/// The records of the object that are not trait records.
int geometryRecordCount(PvDoDisplayObject &object)
{
    int count = 0;
    // An object that holds no records has a null head and counts 0, as the glyph of the silent
    // grip data does.
    for (PvDoDisplayRecord *r = object.getDisplyRecordHead(); r; r = r->getNext())
        if (!dynamic_cast<PvDoTraitRecord *>(r))
            ++count;
    return count;
}

// Ties a 100 x 100 fake view to its device and publishes the script for as long as it lives.
// Members are destroyed in reverse order, so the view goes before the device it points to.
struct GripDrawScene
{
    GripDrawScene()
    {
        view.setDevice(&device);
        view.setViewport(0, 0, 100, 100);
        g_pScript = &script;
    }

    // The callbacks use the pointer without checking it, so none may run once the scene is gone.
    ~GripDrawScene() { g_pScript = nullptr; }

    PvFakeGsDevice device;
    PvFakeGsView view;
    GripScript script;
};

} // namespace

TEST(PvGiCustomGripDraw, TheGripDataDrawsIntoANewSharedObject)
{
    struct Case
    {
        const char *name;
        bool world;
        bool worldAnswer;
        bool viewport;
        int worldDraws;
        int viewportDraws;
    };

    const Case cases[] = {
            {"world draw done", true, true, true, 1, 0},
            {"world draw not done", true, false, true, 1, 1},
            {"viewport draw only", false, true, true, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GripDrawScene scene;
        scene.script.worldAnswer = c.worldAnswer;
        KtDbGripData data;
        if (c.world)
            data.setWorldDraw(scriptWorldDraw);
        if (c.viewport)
            data.setViewportDraw(scriptViewportDraw);
        PvGiCustomGripDraw draw(1);
        draw.setCurrentGsView(&scene.view);
        // The caller owns the result. Its reference count is still 0, so the unique_ptr deletes it
        // directly rather than releasing a reference.
        std::unique_ptr<PvDoCommonDisplayObject> glyph(draw.generateCustomGrip(
                &data, KtDbObjectId(), KtDbGripOperations::kWarmGrip, nullptr, 7));
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->refCount(), 0);
        EXPECT_EQ(scene.script.worldDraws, c.worldDraws);
        EXPECT_EQ(scene.script.viewportDraws, c.viewportDraws);
        if (c.viewportDraws)
            EXPECT_EQ(scene.script.viewportSize, 7);
        // A world draw that answers false leaves 1 + 1 = 2 records in the same glyph; the other
        // two cases leave one.
        EXPECT_EQ(geometryRecordCount(*glyph), c.worldDraws + c.viewportDraws);
        // The glyph now belongs to the caller, so the draw may not go on pointing at it.
        EXPECT_EQ(draw.getCurrentDisplayObject(), nullptr);
    }

    GripDrawScene scene;
    KtDbGripData silent;
    KtDbGripData drawing;
    drawing.setWorldDraw(scriptWorldDraw);
    PvGiCustomGripDraw unbound(1);
    // Without a current view there is no glyph, even though the grip data has a callback.
    EXPECT_EQ(unbound.generateCustomGrip(&drawing, KtDbObjectId(), KtDbGripOperations::kWarmGrip,
                                         nullptr, 7),
              nullptr);
    PvGiCustomGripDraw draw(1);
    draw.setCurrentGsView(&scene.view);
    EXPECT_EQ(draw.generateCustomGrip(nullptr, KtDbObjectId(), KtDbGripOperations::kWarmGrip,
                                      nullptr, 7),
              nullptr);
    // Grip data without callbacks still gets its (empty) glyph, which the grip keeps.
    std::unique_ptr<PvDoCommonDisplayObject> empty(draw.generateCustomGrip(
            &silent, KtDbObjectId(), KtDbGripOperations::kWarmGrip, nullptr, 7));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(geometryRecordCount(*empty), 0);
    EXPECT_EQ(draw.getCurrentDisplayObject(), nullptr);
}

TEST(PvGiCustomGripDraw, DrawablesDrawnIntoAGlyphStoreNoExtents)
{
    PvDoTestDrawing drawing;
    const KtDbObjectId lineId = drawing.addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 0, 0));
    KtDbObject *line = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(line, lineId, KtDb::kForRead), Tavo::eOk);
    PvDoManager manager;

    // The same nested drawing stores the line's extents in a regenerating world draw.
    PvFakeGsView view;
    view.setViewport(0, 0, 100, 100);
    view.setAllEntInRegenBoundary(true);
    PvGiWorldDrawImpl regen;
    regen.setCurrentGsView(&view);
    regen.setDisplayObjectManager(&manager);
    unsigned int flags = 0;
    // The returned object is not needed; the call is made for the extents it stores in the
    // manager.
    delete regen.internalDraw(KtDbEntity::cast(line), flags, false);
    KtGeExtents3d extents;
    EXPECT_TRUE(manager.getDrawableExtent(KtDbEntity::cast(line), extents));
    // Drops the entry just proved to exist. Otherwise the lookup at the end would find this one
    // and say nothing about the grip draw.
    manager.removeDrawableExtent(KtDbEntity::cast(line));

    GripDrawScene scene;
    scene.view.setAllEntInRegenBoundary(true);
    scene.script.nested = KtDbEntity::cast(line);
    KtDbGripData data;
    data.setWorldDraw(scriptWorldDraw);
    PvGiCustomGripDraw draw(1);
    draw.setCurrentGsView(&scene.view);
    // The same manager and the same boundary setting as in the regenerating draw, so the missing
    // extents can only come from drawing into a glyph.
    draw.setDisplayObjectManager(&manager);
    std::unique_ptr<PvDoCommonDisplayObject> glyph(draw.generateCustomGrip(
            &data, KtDbObjectId(), KtDbGripOperations::kWarmGrip, nullptr, 7));
    ASSERT_NE(glyph, nullptr);
    EXPECT_FALSE(manager.getDrawableExtent(KtDbEntity::cast(line), extents));
    (void)line->close();
}
