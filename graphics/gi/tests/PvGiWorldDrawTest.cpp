// Regeneration of drawables through the world draw: layer state, culling against the virtual
// boundary, display objects and their extents, model transforms, progress and drawables whose
// own drawing throws.

#include "KtDbArc.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbFunctions.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbPolyline.h"
#include "KtDbRasterImage.h"
#include "KtDbTable.h"
#include "KtDbText.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtGeScale3d.h"
#include "KtGiWorldDrawForExtent.h"
#include "PvDoCommonDisplayObject.h"
#include "PvDoCommonMan.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoManager.h"
#include "PvDoRegenDrawRecord.h"
#include "PvDoSimpleDisplayObject.h"
#include "PvDoTableDisplayObject.h"
#include "PvGiContextImpl.h"
#include "PvGiPatternHatchRegenEngine.h"
#include "PvGsNodeImpl.h"
#include "PvGsProgressHelpher.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

/// The editor's drag state as this program fakes it.
static int s_dragging = 0;

// The function has C linkage and answers whatever s_dragging holds at that moment. The variable is
// shared by every test in the process, so a test that sets it to 1 has to put 0 back before it
// ends, or later tests see a drag in progress.
extern "C" int ktedIsDragging()
{
    return s_dragging;
}

namespace {

/// A world draw that presents a measuring world draw to the drawables, so that they are asked
/// to draw.
class TestWorldDraw : public PvGiWorldDrawImpl
{
public:
    KtGiWorldDraw *giWorldDraw() const override { return &measure; }

    /// Logs each push with the display object that was current before it.
    void pushCurrentDisplayObject(PvDoDisplayObject *displayObject) override
    {
        // The parent is read before the base class pushes. In the other order each pair would name
        // the pushed object as its own parent. The outermost draw logs null as its parent, and a
        // nested one logs the display object it goes into.
        pushes.emplace_back(displayObject, getCurrentDisplayObject());
        PvGiWorldDrawImpl::pushCurrentDisplayObject(displayObject);
    }

    // Answers true without drawing anything, so the log is the only trace of a routed image.
    bool rasterImage(KtGiDrawable *drawable) override
    {
        rasterImages.push_back(drawable);
        return true;
    }

    /// Its drawables draw into the measuring world draw, and raster images into the log.
    bool drawsRecordsOnly() const override { return false; }

    // Mutable because giWorldDraw is const but hands out a non-const pointer to it.
    mutable KtGiWorldDrawForExtent measure;
    std::vector<std::pair<PvDoDisplayObject *, PvDoDisplayObject *>> pushes;
    std::vector<KtGiDrawable *> rasterImages;
};

/// A drawable whose attribute flags, traits, id and drawing the test sets. Its drawing grows the
/// world draw's extents by box and then runs body.
class TestDrawable : public KtGiDrawable
{
public:
    // Only a reference to the world draw is kept, so the world draw has to outlive the drawable.
    // The tests get this by declaring the fixture or world draw first.
    explicit TestDrawable(TestWorldDraw &owner) : m_owner(owner) {}

    // A trait is set only when the test asked for it. With a null layer, a negative colour and no
    // mapper, the drawable keeps the traits it finds, which the nesting tests rely on. The
    // returned flags reach the caller of internalDraw: a default drawable that is drawn ends with
    // 0x01.
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override
    {
        if (!layer.isNull())
            traits->setLayer(layer);
        // Zero has to pass this check, because colour 0 means by block and several tests set it.
        // Only the default of -1 leaves the colour alone.
        if (colorIndex >= 0)
            traits->setColor(static_cast<std::uint16_t>(colorIndex));
        if (mapper)
            traits->setMapper(mapper);
        return flags;
    }

    // The argument is ignored and everything goes through m_owner, the world draw under test. The
    // count, the integer state, the extents and the colour are all taken before body runs, so they
    // are there even when body throws, and they show the state the drawable was started with, not
    // what body made of it.
    bool worldDraw(KtGiWorldDraw *) override
    {
        ++draws;
        integerDuringDraw = m_owner.integerCoordinates();
        m_owner.addToCurrentExtents(box);
        drawnColor = m_owner.affectedTraits().trueColor();
        if (body)
            body();
        // A false answer sends the drawable on to viewportDraw, which is how the test of
        // incomplete world draws gets its viewportBody called.
        return complete;
    }

    void viewportDraw(KtGiViewportDraw *) override
    {
        if (viewportBody)
            viewportBody();
    }

    // A drawable becomes persistent just by being given an id. That is what the culling, extents
    // and index tests need, so they assign objectId first.
    bool isPersistent() const override { return !objectId.isNull(); }

    KtDbObjectId id() const override { return objectId; }

    // A node handed in here is dropped. gsNode answers only what a test wrote into node itself.
    void setGsNode(KtGsNode *) override {}

    KtGsNode *gsNode() const override { return node; }

    // The default is a plain drawable. Tests set 0x02 or 0x03 for a block definition and 0x05 for
    // a block reference, whose contents resolve by block.
    std::uint32_t flags = 0x01;
    KtGsNode *node = nullptr;
    KtDbObjectId layer;
    int colorIndex = -1;
    KtDbObjectId objectId;
    // The default box lies inside the fixture's boundary of (0,0)-(100,100), so a drawable whose
    // box a test does not touch is never culled for its position.
    KtGeExtents3d box{KtGePoint3d(1, 1, 0), KtGePoint3d(2, 2, 0)};
    std::function<void()> body;
    const KtGiMapper *mapper = nullptr;
    bool complete = true; // what worldDraw answers
    std::function<void()> viewportBody;
    int draws = 0;
    bool integerDuringDraw = false;
    KtCmEntityColor drawnColor;

private:
    TestWorldDraw &m_owner;
};

/// Makes worldDraw regenerate for view, its virtual boundary set to (0,0)-(100,100), into
/// manager.
void regenerateForView(PvGiWorldDrawImpl &worldDraw, PvFakeGsView &view, PvDoManager &manager)
{
    // The view and the manager are passed on by address, so they have to live as long as the world
    // draw uses them. Callers declare both before the world draw, which is therefore destroyed
    // first.
    view.setVirtualBoundary(KtGePoint3d(0, 0, 0), KtGePoint3d(100, 100, 0));
    worldDraw.setCurrentGsView(&view);
    worldDraw.setDisplayObjectManager(&manager);
}

/// A world draw regenerating for a fake view whose virtual boundary is (0,0)-(100,100) and
/// whose world-to-raster matrix is the identity, with a display-object manager and a 3D index.
struct RegenFixture
{
    RegenFixture()
    {
        regenerateForView(worldDraw, view, manager);
        worldDraw.setSpaceIndex(nullptr, &tree);
    }

    // Clears flags first, so the bits seen afterwards come from this draw alone. The caller owns
    // the returned display object. The last argument is false, which lets the draw store extents
    // and index entries; passing true to internalDraw suppresses both.
    PvDoDisplayObject *regen(TestDrawable &drawable, unsigned int &flags)
    {
        flags = 0;
        return worldDraw.internalDraw(&drawable, flags, false);
    }

    // The order of these members matters. They are destroyed from last to first, so worldDraw goes
    // while the view, manager and tree it was given addresses of still exist. Keep worldDraw last
    // when adding members.
    PvDoTestDrawing drawing;
    PvFakeGsView view;
    PvDoManager manager;
    TavoModelSpaceIndexTree tree{KtDbObjectId::kNull};
    TestWorldDraw worldDraw;
};

// Tells whether the 3D index holds id. The search runs with extents testing off and a query box of
// 1e9 in each direction, so position plays no part in the answer. It writes these settings into
// the tree's own context and leaves them there.
bool indexed(TavoModelSpaceIndexTree &tree, KtDbObjectId id)
{
    // A tree that has had nothing put into it may have no root, and then it holds no id.
    if (!tree.root)
        return false;
    KtArray<KtDbObjectId> ids;
    tree.context.testExtents = false;
    tree.context.queryExtents = PvGsExtents3d(-1e9, -1e9, -1e9, 1e9, 1e9, 1e9);
    tree.root->search(ids, &tree.context);
    for (int i = 0; i < ids.length(); ++i)
        if (ids[i] == id)
            return true;
    return false;
}

} // namespace

TEST(PvGiWorldDraw, LayerStateDecidesWhetherADrawableIsGenerated)
{
    struct Case
    {
        const char *name;
        unsigned int layerFlags;
        bool plotting;
        bool generated;
    };

    // Frozen hides a drawable whatever else is set, while off and locked do not. The plottable bit
    // counts only while plotting: with layer flags 0 the drawable is generated on screen and
    // skipped in a plot.
    const Case cases[] = {
            {"thawed", PvGiLayerTraitsData::kPlottable, false, true},
            {"off but thawed", PvGiLayerTraitsData::kOff | PvGiLayerTraitsData::kPlottable, false,
             true},
            {"locked", PvGiLayerTraitsData::kLocked | PvGiLayerTraitsData::kPlottable, false, true},
            {"frozen", PvGiLayerTraitsData::kFrozen | PvGiLayerTraitsData::kPlottable, false,
             false},
            {"not plottable, on screen", 0, false, true},
            {"not plottable, plotting", 0, true, false},
            {"plottable, plotting", PvGiLayerTraitsData::kPlottable, true, true},
    };
    for (const Case &c : cases) {
        RegenFixture f;
        // Only an id is needed to name the layer, so the id of a line serves. The layer's state
        // comes from the traits that the view is given for that id, not from a layer record.
        const KtDbObjectId layer = f.drawing.addLine();
        PvGiLayerTraitsData traits;
        traits.flags = c.layerFlags;
        f.view.setLayer(layer, traits);
        f.worldDraw.context()->setIsPlotGeneration(c.plotting);
        TestDrawable drawable(f.worldDraw);
        drawable.layer = layer;
        unsigned int flags = 0;
        std::unique_ptr<PvDoDisplayObject> result(f.regen(drawable, flags));
        EXPECT_EQ(result != nullptr, c.generated) << c.name;
        // Bit 0x10 in the flags reports that nothing was generated, and it has to agree with the
        // null result. The draw count then shows that a hidden drawable was turned away before its
        // worldDraw was called, not drawn and thrown away.
        EXPECT_EQ((flags & 0x10) != 0, !c.generated) << c.name;
        EXPECT_EQ(drawable.draws, c.generated ? 1 : 0) << c.name;
        EXPECT_EQ(f.worldDraw.getCurrentDisplayObject(), nullptr) << c.name;
    }
}

TEST(PvGiWorldDraw, LayerFrozenOnlyInTheViewsViewportHidesItsEntities)
{
    RegenFixture f;
    const KtDbObjectId layer = f.drawing.db->layerZero();
    f.view.setLayersOf(*f.drawing.db);
    TestDrawable drawable(f.worldDraw);
    drawable.objectId = f.drawing.addLine();
    drawable.layer = layer;
    unsigned int flags = 0;
    std::unique_ptr<PvDoDisplayObject> shown(f.regen(drawable, flags));
    ASSERT_NE(shown, nullptr) << "thawed everywhere";

    // The freeze is made in the view alone. The layer record opened next still answers thawed, so
    // the null result further down can only come from the view's own layer state.
    f.view.freezeInViewport(layer);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, layer, KtDb::kForRead, false), Tavo::eOk);
    ASSERT_NE(KtDbLayerTableRecord::cast(object), nullptr);
    EXPECT_FALSE(KtDbLayerTableRecord::cast(object)->isFrozen()) << "thawed in the drawing";
    (void)object->close();
    EXPECT_EQ(f.regen(drawable, flags), nullptr);
    // 0x11 is the drawable's own attribute flag 0x01 together with 0x10 for nothing generated.
    EXPECT_EQ(flags, 0x11u);
    // The single draw is the one from the thawed regeneration; the frozen one never reached
    // worldDraw.
    EXPECT_EQ(drawable.draws, 1);
    EXPECT_EQ(f.worldDraw.getCurrentDisplayObject(), nullptr);
}

TEST(PvGiWorldDraw, CullsPersistentDrawablesAgainstTheVirtualBoundary)
{
    struct Case
    {
        const char *name;
        KtGeExtents3d box;
        bool kept;
        bool integer;
    };

    // The boundary runs from 0 to 100 in x. A box from 10 to 20 is inside and recorded in
    // integers, one from 90 to 110 crosses the edge and is kept in the double form, and one from
    // 150 to 160 is outside and dropped.
    const Case cases[] = {
            {"wholly inside", KtGeExtents3d(KtGePoint3d(10, 10, 0), KtGePoint3d(20, 20, 0)), true,
             true},
            {"over the right edge", KtGeExtents3d(KtGePoint3d(90, 10, 0), KtGePoint3d(110, 20, 0)),
             true, false},
            {"wholly right", KtGeExtents3d(KtGePoint3d(150, 10, 0), KtGePoint3d(160, 20, 0)), false,
             false},
    };
    for (const Case &c : cases) {
        RegenFixture f;
        TestDrawable drawable(f.worldDraw);
        drawable.objectId = f.drawing.addLine();
        drawable.box = c.box;
        // The extents cached by an earlier regeneration decide.
        KtGeExtents3d earlier = c.box;
        f.manager.setDrawableExtent(&drawable, earlier);
        unsigned int flags = 0;
        std::unique_ptr<PvDoDisplayObject> result(f.regen(drawable, flags));
        EXPECT_EQ(result != nullptr, c.kept) << c.name;
        EXPECT_EQ(drawable.draws, 1) << c.name << ": drawn once to learn its extents";
        EXPECT_EQ(drawable.integerDuringDraw, c.integer) << c.name;
        // The integer state belongs to one drawable. It is set while that drawable draws and is
        // back to false once the outermost draw returns.
        EXPECT_FALSE(f.worldDraw.integerCoordinates()) << c.name;
        // Culling does not keep a drawable out of the index: even the one wholly outside is found
        // there.
        EXPECT_TRUE(indexed(f.tree, drawable.objectId)) << c.name;
        KtGeExtents3d cached;
        // The extents were put into the manager just before the draw, so a false answer for the
        // dropped drawable means the draw removed them. For a kept one they are stored with the
        // box it drew.
        EXPECT_EQ(f.manager.getDrawableExtent(&drawable, cached), c.kept) << c.name;
        if (c.kept) {
            EXPECT_EQ(cached.minPoint(), c.box.minPoint()) << c.name;
            EXPECT_EQ(cached.maxPoint(), c.box.maxPoint()) << c.name;
        }
    }
}

TEST(PvGiWorldDraw, BoundaryAnswersAndNestingSetIntegerRecordsWithoutCulling)
{
    RegenFixture f;
    TestDrawable drawable(f.worldDraw);
    drawable.objectId = f.drawing.addLine();
    drawable.box = KtGeExtents3d(KtGePoint3d(150, 10, 0), KtGePoint3d(160, 20, 0));
    unsigned int flags = 0;

    // The box lies wholly to the right of the boundary and would be culled. When the view says
    // that all entities are inside, that answer replaces the comparison: the drawable is kept and
    // drawn in integers.
    f.view.setAllEntInRegenBoundary(true);
    std::unique_ptr<PvDoDisplayObject> all(f.regen(drawable, flags));
    EXPECT_NE(all, nullptr);
    EXPECT_TRUE(drawable.integerDuringDraw);

    f.view.setAllEntInRegenBoundary(false);
    // With the view's answer withdrawn, the definition flag alone keeps the drawable and its
    // integer form, although its box is still outside.
    drawable.flags = 0x02; // a block definition
    std::unique_ptr<PvDoDisplayObject> block(f.regen(drawable, flags));
    EXPECT_NE(block, nullptr);
    EXPECT_TRUE(drawable.integerDuringDraw);

    // This is a global variable, so it is put back to 0 straight after the one draw that needs it
    // and before the expectation. With it set, the same block definition is no longer drawn in
    // integers.
    g_sEnhancementMode = 1;
    std::unique_ptr<PvDoDisplayObject> enhanced(f.regen(drawable, flags));
    g_sEnhancementMode = 0;
    EXPECT_FALSE(drawable.integerDuringDraw);
}

TEST(PvGiWorldDraw, ExtentsAreNotStoredUnderATransformWhilePlottingOrWhenAskedNotTo)
{
    // Variant 0 draws with a model transform on the stack, variant 1 while plotting, and variant 2
    // passes true as the last argument of internalDraw. The box is the default one inside the
    // boundary, so culling cannot be the reason why nothing is cached or indexed.
    for (int variant = 0; variant < 3; ++variant) {
        RegenFixture f;
        TestDrawable drawable(f.worldDraw);
        drawable.objectId = f.drawing.addLine();
        if (variant == 0) {
            ASSERT_TRUE(f.worldDraw.pushModelTransform(
                    KtGeMatrix3d::translation(KtGeVector3d(1, 0, 0))));
        }
        if (variant == 1)
            f.worldDraw.context()->setIsPlotGeneration(true);
        unsigned int flags = 0;
        std::unique_ptr<PvDoDisplayObject> result(
                f.worldDraw.internalDraw(&drawable, flags, variant == 2));
        EXPECT_NE(result, nullptr) << variant;
        KtGeExtents3d cached;
        EXPECT_FALSE(f.manager.getDrawableExtent(&drawable, cached)) << variant;
        EXPECT_FALSE(indexed(f.tree, drawable.objectId)) << variant;
    }
}

TEST(PvGiWorldDraw, NestedDrawablesGoIntoTheOuterDisplayObject)
{
    RegenFixture f;
    TestDrawable outer(f.worldDraw);
    TestDrawable withId(f.worldDraw);
    TestDrawable withoutId(f.worldDraw);
    TestDrawable frozen(f.worldDraw);
    outer.objectId = f.drawing.addLine();
    withId.objectId = f.drawing.addLine();
    // Reaches further right and higher than the outer box, so the joined extents show whether
    // nested ones are counted: (1,1)-(2,2) with (5,5)-(30,6) gives a maximum of (30,6).
    withId.box = KtGeExtents3d(KtGePoint3d(5, 5, 0), KtGePoint3d(30, 6, 0));
    const KtDbObjectId frozenLayer = f.drawing.addLine();
    PvGiLayerTraitsData traits;
    traits.flags = PvGiLayerTraitsData::kFrozen;
    f.view.setLayer(frozenLayer, traits);
    frozen.layer = frozenLayer;

    PvDoDisplayObject *seen = nullptr;
    bool drawResults[4] = {};
    // The body runs inside outer's worldDraw, when outer's display object is already the current
    // one. It is remembered here and compared with the returned object afterwards, since the stack
    // is empty by then.
    outer.body = [&]() {
        seen = f.worldDraw.getCurrentDisplayObject();
        drawResults[0] = f.worldDraw.draw(&withId);
        drawResults[1] = f.worldDraw.draw(&withoutId);
        drawResults[2] = f.worldDraw.draw(&frozen);
        drawResults[3] = f.worldDraw.draw(nullptr);
        // The drawable without id draws into the current display object.
        EXPECT_EQ(f.worldDraw.getCurrentDisplayObject(), seen);
    };
    unsigned int flags = 0;
    std::unique_ptr<PvDoDisplayObject> result(f.regen(outer, flags));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(seen, result.get());
    EXPECT_TRUE(drawResults[0]);
    EXPECT_TRUE(drawResults[1]);
    EXPECT_TRUE(drawResults[2]) << "a null result is still true";
    // A null drawable is refused with false. That differs from the frozen one, which was handled
    // properly and merely generated nothing.
    EXPECT_FALSE(drawResults[3]);
    EXPECT_EQ(withoutId.draws, 1);
    EXPECT_EQ(frozen.draws, 0);
    // The outer extents hold the nested ones; the stacks are empty again.
    EXPECT_EQ(f.worldDraw.lastExtents().maxPoint(), KtGePoint3d(30, 6, 0));
    EXPECT_EQ(f.worldDraw.totalExtents().maxPoint(), KtGePoint3d(30, 6, 0));
    EXPECT_EQ(f.worldDraw.getCurrentDisplayObject(), nullptr);
}

TEST(PvGiWorldDraw, NestedDrawingLeavesTheOuterDrawablesFlagsAsTheyWere)
{
    RegenFixture f;
    TestDrawable block(f.worldDraw);
    block.objectId = f.drawing.addLine();
    block.flags = 0x03; // a block table record: integer records, never culled
    TestDrawable inner(f.worldDraw);
    KtDbCircle circle(KtGePoint3d(5, 5, 0), KtGeVector3d::kZAxis, 1.0);
    // Starts false where true is expected, and circleAfter starts true where false is expected, so
    // the expectations fail if the block's body never ran.
    bool integerAfter[2] = {};
    bool circleAfter[2] = {true, true};
    bool circleWhileDrawing = false;
    inner.body = [&]() { circleWhileDrawing = f.worldDraw.circleOrEllipse(); };
    block.body = [&]() {
        f.worldDraw.draw(&inner);
        integerAfter[0] = f.worldDraw.integerCoordinates();
        circleAfter[0] = f.worldDraw.circleOrEllipse();
        // A real circle sets the circle flag for its own drawing, which makes it the sharper
        // check: the block has to get back both its integer state and its cleared circle flag.
        f.worldDraw.draw(&circle);
        integerAfter[1] = f.worldDraw.integerCoordinates();
        circleAfter[1] = f.worldDraw.circleOrEllipse();
    };
    unsigned int flags = 0;
    std::unique_ptr<PvDoDisplayObject> result(f.regen(block, flags));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(block.integerDuringDraw);
    EXPECT_TRUE(integerAfter[0]) << "after a nested drawable";
    EXPECT_TRUE(integerAfter[1]) << "after a nested circle";
    EXPECT_FALSE(circleAfter[0]);
    EXPECT_FALSE(circleAfter[1]) << "a circle inside a block leaves the block's flag";
    EXPECT_FALSE(circleWhileDrawing);
    EXPECT_FALSE(f.worldDraw.integerCoordinates());
    EXPECT_FALSE(f.worldDraw.circleOrEllipse());
}

TEST(PvGiWorldDraw, DisplayObjectStackKeepsExtentsOnlyWhileTracking)
{
    PvGiWorldDrawImpl worldDraw;
    PvDoComplexDisplayObject outer;
    PvDoComplexDisplayObject inner;
    worldDraw.pushCurrentDisplayObject(&outer);
    worldDraw.addToCurrentExtents(KtGeExtents3d(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)));
    worldDraw.pushCurrentDisplayObject(&inner);
    EXPECT_EQ(worldDraw.getCurrentDisplayObject(), &inner);
    worldDraw.addToCurrentExtents(KtGeExtents3d(KtGePoint3d(5, 5, 0), KtGePoint3d(6, 6, 0)));
    // Popping makes the popped object's extents the last ones and joins them to its parent's. The
    // inner pop leaves (5,5)-(6,6) as the last extents; the outer pop then leaves (0,0)-(6,6), its
    // own box joined with the inner one.
    worldDraw.popCurrentDisplayObject();
    EXPECT_EQ(worldDraw.lastExtents().minPoint(), KtGePoint3d(5, 5, 0));
    worldDraw.popCurrentDisplayObject();
    EXPECT_EQ(worldDraw.lastExtents().minPoint(), KtGePoint3d(0, 0, 0));
    EXPECT_EQ(worldDraw.lastExtents().maxPoint(), KtGePoint3d(6, 6, 0));
    EXPECT_EQ(worldDraw.totalExtents().maxPoint(), KtGePoint3d(6, 6, 0));

    // Not tracking: the last extents keep their value.
    worldDraw.setTrackExtents(false);
    // With tracking off, a push and a pop still move the stack, but the box up to (60,60) added in
    // between does not reach the last extents, which stay at the maximum of (6,6) from before.
    worldDraw.pushCurrentDisplayObject(&outer);
    worldDraw.addToCurrentExtents(KtGeExtents3d(KtGePoint3d(50, 50, 0), KtGePoint3d(60, 60, 0)));
    worldDraw.popCurrentDisplayObject();
    EXPECT_EQ(worldDraw.lastExtents().maxPoint(), KtGePoint3d(6, 6, 0));
    EXPECT_EQ(worldDraw.getCurrentDisplayObject(), nullptr);

    // Growing switched off adds nothing.
    worldDraw.setTrackExtents(true);
    worldDraw.setGrowExtents(false);
    worldDraw.addToCurrentExtents(KtGeExtents3d(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)));
    // Nothing was pushed and growing is off, so the current extents are still empty, which
    // isValidExtents answers with false.
    EXPECT_FALSE(worldDraw.currentExtents().isValidExtents());
}

TEST(PvGiWorldDraw, WithoutAViewNothingIsRegenerated)
{
    TestWorldDraw worldDraw;
    PvDoManager manager;
    worldDraw.setDisplayObjectManager(&manager);
    PvDoTestDrawing drawing;
    TestDrawable drawable(worldDraw);
    drawable.objectId = drawing.addLine();
    unsigned int flags = 0;
    // The manager is set and the drawable is persistent, so the missing view is the only reason
    // for the null result. The draw gives up before it pushes a display object, calls the drawable
    // or stores extents.
    EXPECT_EQ(worldDraw.internalDraw(&drawable, flags, false), nullptr);
    EXPECT_EQ(drawable.draws, 0);
    EXPECT_TRUE(worldDraw.pushes.empty());
    KtGeExtents3d cached;
    EXPECT_FALSE(manager.getDrawableExtent(&drawable, cached));
}

TEST(PvGiWorldDraw, ModelTransformsComposeAndNeedAView)
{
    PvGiWorldDrawImpl worldDraw;
    const KtGeMatrix3d scale = KtGeMatrix3d::scaling(2.0);
    const KtGeMatrix3d shift = KtGeMatrix3d::translation(KtGeVector3d(1, 0, 0));
    // Without a view neither pushing nor popping does anything, and both say so with false.
    // Callers have to check the answer before they rely on the transform.
    EXPECT_FALSE(worldDraw.pushModelTransform(scale));
    EXPECT_FALSE(worldDraw.popModelTransform());
    worldDraw.setFinalModelTransMatrix(scale);
    KtGeMatrix3d none;
    worldDraw.getModelToWorldTransform(none);
    EXPECT_EQ(none, KtGeMatrix3d::kIdentity) << "no final matrix without a view";

    PvFakeGsView view;
    worldDraw.setCurrentGsView(&view);
    // The matrix starts as shift and not as the identity, so that an untouched output can be told
    // from one that was set to the identity.
    KtGeMatrix3d out = shift;
    worldDraw.getModelToWorldTransform(out);
    EXPECT_EQ(out, shift) << "an empty stack leaves the matrix alone";

    ASSERT_TRUE(worldDraw.pushModelTransform(scale));
    // A later push is multiplied on the right, so it applies to points first. With scale * shift
    // the origin moves to (1,0,0) and is then doubled to (2,0,0). The shift adds no scale, so
    // modelScale stays at 2. The view is kept in step with the stack on each push and pop.
    ASSERT_TRUE(worldDraw.pushModelTransform(shift));
    EXPECT_EQ(worldDraw.modelScale(), 2.0);
    worldDraw.getModelToWorldTransform(out);
    EXPECT_EQ(out, scale * shift);
    EXPECT_EQ(view.modelToWorldTransform(), scale * shift);
    worldDraw.getWorldToModelTransform(out);
    EXPECT_TRUE(out.isEqualTo((scale * shift).inverse()));

    ASSERT_TRUE(worldDraw.popModelTransform());
    ASSERT_TRUE(worldDraw.popModelTransform());
    EXPECT_EQ(worldDraw.modelScale(), 1.0);
    EXPECT_EQ(view.modelToWorldTransform(), KtGeMatrix3d::kIdentity);

    // The scale of a transform met again after the stack emptied is its own, not the empty
    // stack's; a transform that replaces another one only moves keeps the other's scale.
    ASSERT_TRUE(worldDraw.pushModelTransform(scale));
    EXPECT_EQ(worldDraw.modelScale(), 2.0);
    ASSERT_TRUE(worldDraw.popModelTransform());
    ASSERT_TRUE(worldDraw.pushModelTransform(KtGeMatrix3d::scaling(3.0)));
    ASSERT_TRUE(worldDraw.popModelTransform());
    // The matrix equals the scaling by 3 popped just before except for its movement, so its scale
    // has to come out as 3 again and not as the 1 of the empty stack.
    ASSERT_TRUE(worldDraw.pushModelTransform(KtGeMatrix3d::scaling(3.0) * shift));
    EXPECT_EQ(worldDraw.modelScale(), 3.0);
    ASSERT_TRUE(worldDraw.popModelTransform());
    EXPECT_EQ(worldDraw.modelScale(), 1.0);

    // Pushing a vector pushes the plane-to-world matrix of the plane with that normal.
    ASSERT_TRUE(worldDraw.pushModelTransform(KtGeVector3d::kXAxis));
    worldDraw.getModelToWorldTransform(out);
    EXPECT_EQ(out, KtGeMatrix3d::planeToWorld(KtGeVector3d::kXAxis));
    ASSERT_TRUE(worldDraw.popModelTransform());

    // The final matrix is pushed as given.
    worldDraw.setFinalModelTransMatrix(shift);
    worldDraw.getModelToWorldTransform(out);
    EXPECT_EQ(out, shift);
    EXPECT_EQ(view.modelToWorldTransform(), shift);
}

TEST(PvGiWorldDraw, FinalModelTransformCanBeTakenOverByAVariant)
{
    struct Variant : PvGiWorldDrawImpl
    {
        void setFinalModelTransMatrix(const KtGeMatrix3d &matrix) override { taken = matrix; }

        KtGeMatrix3d taken;
    } variant;

    // The call goes through a reference to the base class, so it reaches the variant only because
    // the method is virtual.
    PvGiWorldDrawImpl &base = variant;
    const KtGeMatrix3d scale = KtGeMatrix3d::scaling(4.0);
    base.setFinalModelTransMatrix(scale);
    EXPECT_EQ(variant.taken, scale);
}

TEST(PvGiWorldDraw, ProgressIsReportedInStepsOfTenAndNotWithoutATotal)
{
    std::vector<int> reported;
    // The reporter is global and captures reported by reference, so it has to be taken out again
    // before this function returns. That is done at the end with a null reporter.
    PvGsProgressHelpher::setReporter([&](void *, int percent) { reported.push_back(percent); });
    for (const int total : {100, 0}) {
        RegenFixture f;
        f.view.setAllEntInRegenBoundary(true);
        const KtDbObjectId owner = f.drawing.db->blockTableId();
        f.worldDraw.setRegenOwnerId(owner);
        // With a total of 100 each line is worth one percent, and a report is made only at each
        // full ten: after the 10th line, the 20th and so on, ten reports for 100 lines. A total of
        // 0 gives no percentage, and nothing is reported.
        f.worldDraw.setProgressData(total, 0, 100.0);
        // Cleared after the set-up, so that only reports made by the hundred draws of this round
        // are compared.
        reported.clear();
        for (int i = 0; i < 100; ++i) {
            auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
            line->setOwnerId(owner);
            unsigned int flags = 0;
            std::unique_ptr<PvDoDisplayObject> result(f.worldDraw.internalDraw(line, flags, true));
            delete line;
        }
        const std::vector<int> expected =
                total ? std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}
                      : std::vector<int>{};
        EXPECT_EQ(reported, expected) << total;
    }
    PvGsProgressHelpher::setReporter(nullptr);
}

TEST(PvGiWorldDraw, DrawableWhoseDrawingThrowsIsLeftOutAndTheNextOneDraws)
{
    RegenFixture f;
    // A nested drawable drawn before the failure, and the failing one with a display object of
    // its own: both go with the failing drawable (the sanitizer sees leaks and double deletes).
    TestDrawable drawn(f.worldDraw);
    drawn.objectId = f.drawing.addLine();
    TestDrawable child(f.worldDraw);
    child.objectId = f.drawing.addLine();
    // The exception leaves the nested draw and the reference's body and is dealt with at the
    // outermost draw. That is why the whole reference is dropped and why it counts as one failure,
    // not two.
    child.body = []() { throw std::runtime_error("degenerate input"); };
    TestDrawable failing(f.worldDraw);
    failing.objectId = f.drawing.addLine();
    failing.flags = 0x05; // a block reference: its contents resolve by block
    failing.colorIndex = 3;
    failing.body = [&]() {
        // A failed ASSERT_TRUE returns only from this lambda, not from the test. Nothing would be
        // thrown then, and the expectation of a null result would report it.
        ASSERT_TRUE(f.worldDraw.pushModelTransform(KtGeMatrix3d::scaling(3.0)));
        f.worldDraw.context()->setProperty(PvGiContextImpl::kDrawingDimension, true);
        // A clip boundary pushed and never popped.
        f.worldDraw.pushedClipBoundaries().emplace_back();
        f.worldDraw.clipTransforms().push_back(KtGeMatrix3d::kIdentity);
        f.worldDraw.clipModelList().push_front(KtGeMatrix3d::kIdentity);
        f.worldDraw.draw(&drawn);
        f.worldDraw.draw(&child);
    };
    unsigned int flags = 0;
    EXPECT_EQ(f.regen(failing, flags), nullptr);
    EXPECT_NE(flags & 0x10, 0u);
    EXPECT_EQ(f.worldDraw.failedDrawables(), 1);
    EXPECT_EQ(f.worldDraw.getCurrentDisplayObject(), nullptr);
    KtGeMatrix3d out;
    // An empty stack leaves the matrix alone, so the identity it was made with shows that the
    // scaling by 3 pushed in the body is gone.
    f.worldDraw.getModelToWorldTransform(out);
    EXPECT_EQ(out, KtGeMatrix3d::kIdentity);
    EXPECT_EQ(f.worldDraw.modelScale(), 1.0);
    EXPECT_EQ(f.worldDraw.context()->property(), 0);
    EXPECT_EQ(f.worldDraw.context()->drawableFlags(), 0);
    EXPECT_TRUE(f.worldDraw.pushedClipBoundaries().empty());
    EXPECT_TRUE(f.worldDraw.clipTransforms().empty());
    EXPECT_TRUE(f.worldDraw.clipModelList().empty());
    EXPECT_TRUE(f.worldDraw.getByBlockTraits().trueColor().isByBlock()
                || f.worldDraw.getByBlockTraits().trueColor()
                           == PvGiSubEntityTraitsImpl().trueColor());

    // The next drawable regenerates as if the failing one had not been there.
    TestDrawable next(f.worldDraw);
    next.objectId = f.drawing.addLine();
    next.colorIndex = 0; // by block at the top level
    std::unique_ptr<PvDoDisplayObject> result(f.regen(next, flags));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(flags, 0x01u);
    // Colour 0 outside any block reference resolves to the default colour. Had the failing
    // reference left its colour behind as the by-block value, this would be colour 3.
    EXPECT_EQ(next.drawnColor, PvGiSubEntityTraitsImpl().trueColor());
    EXPECT_EQ(f.worldDraw.getCurrentDisplayObject(), nullptr);
}

namespace {

// Kept at namespace scope because the message handler is a plain function and cannot capture a
// local vector.
std::vector<std::string> s_warnings;

// Keeps warnings only. Messages of other kinds that arrive while it is installed are dropped and
// not passed on.
void keepWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        s_warnings.push_back(message.toStdString());
}

} // namespace

TEST(PvGiWorldDraw, FailedDrawablePutsItsFlagsBackAndIsLoggedOnce)
{
    RegenFixture f;
    // Persistent and wholly outside the boundary: it is drawn only to learn its extents.
    TestDrawable failing(f.worldDraw);
    failing.objectId = f.drawing.addLine();
    failing.colorIndex = 3;
    failing.box = KtGeExtents3d(KtGePoint3d(200, 200, 0), KtGePoint3d(210, 210, 0));
    // Set from inside the body, because the extents flag is true only during the drawing: a
    // drawable known to be outside is asked just for its extents, and the flag is cleared again
    // after the failure.
    bool neededWhileDrawing = false;
    failing.body = [&]() {
        neededWhileDrawing = f.worldDraw.extentsNeeded();
        // Changed just before the throw, so that no code of the drawable can put it back. The
        // world draw has to do that itself.
        f.worldDraw.setForced3d(true);
        throw std::runtime_error("degenerate input");
    };
    TestDrawable withoutId(f.worldDraw);
    withoutId.body = []() { throw std::runtime_error("degenerate input"); };

    s_warnings.clear();
    // Installed around the loop alone and replaced by the previous handler before the
    // expectations, so that other output of the program is not swallowed.
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    unsigned int flags = 0;
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(f.regen(failing, flags), nullptr);
        EXPECT_EQ(f.regen(withoutId, flags), nullptr);
    }
    qInstallMessageHandler(previous);

    EXPECT_TRUE(neededWhileDrawing);
    EXPECT_FALSE(f.worldDraw.extentsNeeded());
    EXPECT_FALSE(f.worldDraw.forced3d());
    EXPECT_EQ(f.worldDraw.affectedTraits().trueColor(), PvGiSubEntityTraitsImpl().trueColor());
    // Two drawables failing in three passes make six failures, but each drawable is logged just
    // once, so there are two warnings. This holds for the drawable without an id as well.
    EXPECT_EQ(f.worldDraw.failedDrawables(), 6);
    EXPECT_EQ(s_warnings.size(), 2u) << "one line for each drawable";
}

TEST(PvGiWorldDraw, FailedDrawablePutsBackTheTraitsItFoundNotThoseOfAnEarlierFailure)
{
    // The traits a failure restores are saved once per outermost draw into storage kept across
    // drawables: each failure must find what the drawable before it left, whatever an earlier
    // failure saved.
    struct Step
    {
        int colorIndex;
        bool throws;
    };

    // Steps 5, 2 and 1 throw. Step 5 follows one that succeeded, so it has to restore what that
    // one left. Steps 2 and 1 fail in a row, so both have to end with the traits that step 6 left.
    const Step steps[] = {{3, false}, {5, true}, {6, false}, {2, true}, {1, true}, {4, false}};
    RegenFixture f;
    for (const Step &step : steps) {
        TestDrawable drawable(f.worldDraw);
        drawable.objectId = f.drawing.addLine();
        drawable.colorIndex = step.colorIndex;
        if (step.throws)
            drawable.body = []() { throw std::runtime_error("degenerate input"); };
        // Both sets of traits are read just before the draw, so each failure is compared with what
        // it actually found and not with an assumed colour.
        const KtCmEntityColor before = f.worldDraw.subEntityTraits().trueColor();
        const KtCmEntityColor affectedBefore = f.worldDraw.affectedTraits().trueColor();
        unsigned int flags = 0;
        std::unique_ptr<PvDoDisplayObject> result(f.regen(drawable, flags));
        EXPECT_EQ(result == nullptr, step.throws) << step.colorIndex;
        if (step.throws) {
            EXPECT_EQ(f.worldDraw.subEntityTraits().trueColor(), before) << step.colorIndex;
            EXPECT_EQ(f.worldDraw.affectedTraits().trueColor(), affectedBefore) << step.colorIndex;
            // Putting the traits back also leaves them marked as changed.
            EXPECT_TRUE(f.worldDraw.subEntityTraits().traitsChanged()) << step.colorIndex;
        } else {
            EXPECT_EQ(drawable.drawnColor.colorIndex(), step.colorIndex);
        }
    }
    EXPECT_EQ(f.worldDraw.failedDrawables(), 3);
}

// Each depth keeps the traits its drawable found: a world draw that does not complete leaves
// its viewport draw exactly those, whatever it or a nested drawable changed meanwhile, and a
// drawable that nests puts its own back for the drawables after its children.
TEST(PvGiWorldDraw, AnIncompleteWorldDrawLeavesItsViewportDrawTheTraitsItFound)
{
    RegenFixture f;
    KtGiMapper box;
    box.setProjection(KtGiMapper::kBox);
    KtGiMapper sphere;
    sphere.setProjection(KtGiMapper::kSphere);

    struct Seen
    {
        int colorIndex = -1;
        int projection = 0; // 0 without a mapper
    };

    const auto see = [&]() {
        const PvGiSubEntityTraitsImpl &traits = f.worldDraw.subEntityTraits();
        return Seen{traits.trueColor().colorIndex(),
                    traits.mapper() ? static_cast<int>(traits.mapper()->projection()) : 0};
    };
    // Changes the world draw's traits directly, behind the back of setAttributes, to colour 7 and
    // the sphere mapper. Either value turning up later shows a missing restore.
    const auto spoil = [&]() {
        f.worldDraw.subEntityTraits().setColor(7);
        f.worldDraw.subEntityTraits().setMapper(&sphere);
    };

    Seen innerSeen, middleSeen, afterMiddle;
    TestDrawable inner(f.worldDraw);
    inner.colorIndex = 4;
    // Answering false makes the draw go on to viewportBody, which then notes the traits. The body
    // has spoiled them by that time.
    inner.complete = false;
    inner.body = spoil;
    inner.viewportBody = [&]() { innerSeen = see(); };
    TestDrawable middle(f.worldDraw);
    middle.flags = 0x05;
    middle.colorIndex = 2;
    middle.mapper = &box;
    middle.complete = false;
    // Spoils the traits after the nested draw, so middle's own viewport draw is right only if
    // middle kept a copy of its own and did not reuse the one made for inner.
    middle.body = [&]() {
        f.worldDraw.draw(&inner);
        spoil();
    };
    middle.viewportBody = [&]() { middleSeen = see(); };
    TestDrawable outer(f.worldDraw);
    outer.objectId = f.drawing.addLine();
    outer.flags = 0x05;
    outer.colorIndex = 3;
    outer.body = [&]() {
        f.worldDraw.draw(&middle);
        afterMiddle = see();
        spoil();
    };
    unsigned int flags = 0;
    std::unique_ptr<PvDoDisplayObject> result(f.regen(outer, flags));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(f.worldDraw.failedDrawables(), 0);
    // The values traced: outer sets colour 3, middle sets 2 and the box mapper, and inner sets 4
    // and no mapper. Inner's viewport draw therefore sees 4 with the box it inherited, and
    // middle's sees 2 with the box, never the 7 and the sphere.
    EXPECT_EQ(innerSeen.colorIndex, 4);
    EXPECT_EQ(innerSeen.projection, KtGiMapper::kBox) << "the mapper it found, set by middle";
    EXPECT_EQ(middleSeen.colorIndex, 2);
    EXPECT_EQ(middleSeen.projection, KtGiMapper::kBox);
    // What middle set stays in force for the rest of outer's body: after a nested draw the traits
    // are those of the nested drawable, not outer's colour 3. Only middle's spoiled values have
    // been taken back.
    EXPECT_EQ(afterMiddle.colorIndex, 2);
    EXPECT_EQ(afterMiddle.projection, KtGiMapper::kBox);
    // The outermost drawable nests too: what its body spoiled is not left behind.
    const Seen after = see();
    EXPECT_EQ(after.colorIndex, 3);
    EXPECT_EQ(after.projection, 0);
    // The mapper the traits held is their own, not the drawable's.
    EXPECT_EQ(box.projection(), KtGiMapper::kBox);
    EXPECT_EQ(sphere.projection(), KtGiMapper::kSphere);
}

TEST(PvGiWorldDraw, ByBlockValuesResolveToTheReferenceWhileItDraws)
{
    RegenFixture f;
    const KtDbObjectId layerZero = f.drawing.addLine();
    const KtDbObjectId layerA = f.drawing.addLine();
    f.view.addLayerZero(layerZero);
    TestDrawable inner(f.worldDraw);
    // Colour 0 is by block, and layer zero plays the same part for layers. Inside the reference
    // they resolve to its colour 3 and to layerA. The other drawable names a layer of its own and
    // keeps layerB.
    inner.colorIndex = 0;
    inner.layer = layerZero;
    TestDrawable other(f.worldDraw);
    const KtDbObjectId layerB = f.drawing.addLine();
    other.layer = layerB;
    TestDrawable reference(f.worldDraw);
    reference.objectId = f.drawing.addLine();
    reference.flags = 0x05;
    reference.colorIndex = 3;
    reference.layer = layerA;
    KtDbObjectId innerLayer;
    KtDbObjectId otherLayer;
    reference.body = [&]() {
        f.worldDraw.draw(&inner);
        // Read between the two nested draws, because the next one replaces the affected traits.
        innerLayer = f.worldDraw.affectedTraits().layerId();
        f.worldDraw.draw(&other);
        otherLayer = f.worldDraw.affectedTraits().layerId();
    };
    unsigned int flags = 0;
    std::unique_ptr<PvDoDisplayObject> result(f.regen(reference, flags));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(inner.drawnColor.isByACI());
    EXPECT_EQ(inner.drawnColor.colorIndex(), 3);
    EXPECT_EQ(innerLayer, layerA);
    EXPECT_EQ(otherLayer, layerB);
    // Afterwards the by-block traits are the top level's again.
    EXPECT_TRUE(f.worldDraw.getByBlockTraits().layerId().isNull());
}

TEST(PvGiWorldDraw, LinetypeScaleRejectsFactorsNotAboveZero)
{
    PvGiWorldDrawImpl worldDraw;
    // Starting from 1, the factor becomes 4 and then 2. The zero and negative factors are refused
    // and leave it there, so a caller cannot bring it to zero, below zero or to a division by
    // zero.
    EXPECT_TRUE(worldDraw.increaseLinetypeScale(4.0));
    EXPECT_TRUE(worldDraw.decreaseLinetypeScale(2.0));
    EXPECT_FALSE(worldDraw.increaseLinetypeScale(0.0));
    EXPECT_FALSE(worldDraw.decreaseLinetypeScale(-1.0));
    EXPECT_EQ(worldDraw.linetypeScaleFactor(), 2.0);
}

TEST(PvGiWorldDraw, AnswersTheDrawableWhatItDrawsFor)
{
    PvGiWorldDrawImpl worldDraw;
    EXPECT_EQ(worldDraw.regenType(), kKtGiStandardDisplay) << "no view";
    EXPECT_EQ(worldDraw.numberOfIsolines(), 4u) << "no database";
    EXPECT_TRUE(worldDraw.viewportObjectId().isNull());

    // The device and its managers outlive the view, which leaves them when it goes.
    PvFakeGsDevice device;
    PvGsManagerImpl gsManager;
    PvDoManager doManager;
    PvFakeGsView view;
    worldDraw.setCurrentGsView(&view);
    // Indexed by the view's mode from 0 to 8. A mode outside that range, tried below with -1,
    // gives the standard display, as having no view does.
    const int expected[] = {2, 2, 4, 3, 4, 4, 4, 4, 2};
    for (int mode = 0; mode <= 8; ++mode) {
        view.setMode(mode);
        EXPECT_EQ(static_cast<int>(worldDraw.regenType()), expected[mode]) << mode;
    }
    view.setMode(-1);
    EXPECT_EQ(worldDraw.regenType(), kKtGiStandardDisplay);

    // The display objects' manager comes with the device's graphics manager.
    gsManager.setDisplayObjectManager(&doManager);
    device.setManager(&gsManager);
    view.setDevice(&device);
    // The view is set again once the device is attached to it, and the world draw then has the
    // manager found by way of view, device and graphics manager. Nothing set it directly.
    worldDraw.setCurrentGsView(&view);
    EXPECT_EQ(worldDraw.displayObjectManager(), &doManager);

    PvDoTestDrawing drawing;
    const KtDbObjectId shown = drawing.addLine();
    view.setShownObject(shown);
    EXPECT_EQ(worldDraw.viewportObjectId(), shown);
    EXPECT_TRUE(worldDraw.isValidId(0));
    EXPECT_FALSE(worldDraw.isValidId(7));
    EXPECT_FALSE(worldDraw.isDragging());
    s_dragging = 1;
    EXPECT_TRUE(worldDraw.isDragging()) << "the editor reports a drag";
    s_dragging = 0;
    // From here on the isoline count follows the database. The 4 seen at the start is the fallback
    // used while the context has none.
    worldDraw.context()->setDatabase(drawing.db.get());
    EXPECT_EQ(worldDraw.numberOfIsolines(), static_cast<std::uint32_t>(drawing.db->isolines()));
}

TEST(PvGiWorldDraw, DeviationIsHalfAPixelScaledForCirclesByTheZoomPercent)
{
    PvGiWorldDrawImpl worldDraw;
    const KtGePoint3d origin = KtGePoint3d::kOrigin;
    EXPECT_EQ(worldDraw.deviation(kKtGiMaxDevForCurve, origin), 1e100) << "no view";

    PvFakeGsView view;
    // The factors differ in size and one is negative. The result of 0.5 / 4 shows that the larger
    // magnitude counts and that the sign does not matter. One pixel is then 1 / 4 = 0.25 units and
    // half a pixel 0.125.
    view.setPixelsPerUnit(2.0, -4.0);
    worldDraw.setCurrentGsView(&view);
    // Without width the view gives no usable pixel size, so the answer is the same huge deviation
    // as without a view: curves may be drawn as coarsely as they like.
    view.setViewport(0, 0, 0, 100);
    EXPECT_EQ(worldDraw.deviation(kKtGiMaxDevForCurve, origin), 1e100) << "zero width";

    view.setViewport(0, 0, 200, 100);
    EXPECT_DOUBLE_EQ(worldDraw.deviation(kKtGiMaxDevForCurve, origin), 0.5 / 4.0);
    // Model space has no circle zoom percent of its own: the factor is 10.
    EXPECT_DOUBLE_EQ(worldDraw.deviation(kKtGiMaxDevForCircle, origin), 0.5 / 40.0);
    EXPECT_DOUBLE_EQ(worldDraw.pixelSize(), 0.25);

    PvDoTestDrawing drawing;
    KtDbViewportTable *table = nullptr;
    ASSERT_EQ(drawing.db->getViewportTable(table, KtDb::kForWrite), Tavo::eOk);
    auto *record = new KtDbViewportTableRecord;
    ASSERT_EQ(record->setName(L"Percent"), Tavo::eOk);
    record->setCircleSides(400);
    KtDbObjectId recordId;
    ASSERT_EQ(table->add(recordId, record), Tavo::eOk);
    ASSERT_EQ(record->close(), Tavo::eOk);
    ASSERT_EQ(table->close(), Tavo::eOk);
    view.setShownObject(recordId);
    worldDraw.setCurrentGsView(&view);
    EXPECT_EQ(worldDraw.circleZoomPercent(), 400);
    // 400 percent is a factor of 4, and with 4 pixels per unit this makes 0.5 / 16 = 0.03125. The
    // factor of 10 used for model space gave 0.0125 above, so a higher percentage means finer
    // circles.
    EXPECT_DOUBLE_EQ(worldDraw.deviation(kKtGiMaxDevForCircle, origin), 0.5 / 16.0);
}

TEST(PvGiWorldDraw, BlockReferencesShareOneDrawingOfTheirBlock)
{
    PvDoTestDrawing drawing;
    const KtDbObjectId blockId = drawing.addBlock(L"Shared");
    KtDbBlockTable *blocks = nullptr;
    ASSERT_EQ(drawing.db->getBlockTable(blocks, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *space = nullptr;
    KtDbObjectId spaceId;
    ASSERT_EQ(blocks->getAt(L"*Model_Space", spaceId), Tavo::eOk);
    ASSERT_EQ(blocks->close(), Tavo::eOk);
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, spaceId, KtDb::kForWrite, false), Tavo::eOk);
    space = KtDbBlockTableRecord::cast(opened);
    ASSERT_NE(space, nullptr);
    // Appends two references to the block, so that it really is used more than once when
    // createReference is asked to share it. The count is checked through the block itself below.
    for (int i = 0; i < 2; ++i) {
        auto *reference = new KtDbBlockReference(KtGePoint3d(10.0 * i, 0, 0), blockId);
        KtDbObjectId id;
        ASSERT_EQ(space->appendKtDbEntity(id, reference), Tavo::eOk);
        ASSERT_EQ(reference->close(), Tavo::eOk);
    }
    ASSERT_EQ(space->close(), Tavo::eOk);
    ASSERT_EQ(ktdbOpenKtDbObject(opened, blockId, KtDb::kForRead, false), Tavo::eOk);
    KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(opened);
    ASSERT_NE(block, nullptr);
    KtDbObjectIdArray references;
    ASSERT_EQ(block->getBlockReferenceIds(references), Tavo::eOk);
    ASSERT_EQ(references.length(), 2);

    // The real camera: a plan view, then one from the side.
    PvFakeGsView view;
    // Places the eye one unit from the origin along toEye, looking at the origin, with a field of
    // 40 by 40. Passing the z axis gives a plan view.
    const auto lookAlong = [&view](const KtGeVector3d &toEye, const KtGeVector3d &up) {
        view.setView(KtGePoint3d::kOrigin + toEye, KtGePoint3d::kOrigin, up, 40.0, 40.0);
    };
    lookAlong(KtGeVector3d::kZAxis, KtGeVector3d::kYAxis);
    view.setWcsTo2dLimit(KtGeMatrix3d::kIdentity);
    PvGiWorldDrawImpl worldDraw;
    const KtGeMatrix3d at = KtGeMatrix3d::translation(KtGeVector3d(10, 0, 0));
    EXPECT_FALSE(worldDraw.createReference(block, {}, {}, {}, 0, KtGeScale3d(), at)) << "no view";
    worldDraw.setCurrentGsView(&view);
    // The shared drawing is entered by reference into the current display object, so there has to
    // be one before a call can succeed.
    PvDoComplexDisplayObject target;
    worldDraw.pushCurrentDisplayObject(&target);

    lookAlong(KtGeVector3d::kXAxis, KtGeVector3d::kZAxis);
    EXPECT_FALSE(worldDraw.createReference(block, {}, {}, {}, 0, KtGeScale3d(), at))
            << "not a plan view";
    lookAlong(KtGeVector3d::kZAxis, KtGeVector3d::kYAxis);
    // A transform on the stack also rules sharing out, even in a plan view. It is popped again so
    // that the calls below start from an empty stack.
    ASSERT_TRUE(worldDraw.pushModelTransform(at));
    EXPECT_FALSE(worldDraw.createReference(block, {}, {}, {}, 0, KtGeScale3d(), at));
    ASSERT_TRUE(worldDraw.popModelTransform());
    // None of the refused calls may leave a shared drawing behind.
    EXPECT_EQ(view.commonMan()->size(), 0u);

    ASSERT_TRUE(worldDraw.createReference(block, {}, {}, {}, 0, KtGeScale3d(), at));
    EXPECT_EQ(view.commonMan()->size(), 1u);
    ASSERT_TRUE(worldDraw.createReference(block, {}, {}, {}, 0, KtGeScale3d(), at));
    EXPECT_EQ(view.commonMan()->size(), 1u) << "an equal key only adds a reference";
    // The key is made from the same arguments except the placement matrix. References at different
    // places therefore share one drawing as long as the other arguments are equal.
    BlockInfo key = worldDraw.sharedReferenceKey(block, {}, {}, {}, 0, KtGeScale3d());
    PvDoCommonDisplayObject *shared = view.commonMan()->GetEntityDO(key);
    ASSERT_NE(shared, nullptr);
    EXPECT_GE(shared->refCount(), 2);
    worldDraw.popCurrentDisplayObject();
    EXPECT_EQ(block->close(), Tavo::eOk);
}

namespace {

/// A world draw that records each polyline drawn into it with the display object current then.
class PolylineRecordingWorldDraw : public PvGiWorldDrawImpl
{
public:
    // The target and the integer state are noted with the points, because both change once the
    // drawable is done.
    struct Drawn
    {
        std::vector<KtGePoint3d> points;
        PvDoDisplayObject *target = nullptr;
        bool integer = false;
    };

    // Answers false after logging.
    bool polyline(std::uint32_t count, const KtGePoint3d *points, const KtGeVector3d *,
                  std::int64_t) const override
    {
        // The points are copied, since the array belongs to the caller: ViewDependentSegment below
        // passes one from its own stack frame.
        drawn.push_back({std::vector<KtGePoint3d>(points, points + count),
                         getCurrentDisplayObject(), integerCoordinates()});
        return false;
    }

    /// The polylines go into the log.
    bool drawsRecordsOnly() const override { return false; }

    // Mutable because polyline is const in the geometry interface and still has to log.
    mutable std::vector<Drawn> drawn;
};

/// A drawable that leaves its geometry to the view: it draws one segment through the viewport
/// draw's geometry.
class ViewDependentSegment : public KtGiDrawable
{
public:
    std::uint32_t setAttributes(KtGiDrawableTraits *) override { return 0x01; }

    // False without drawing anything leaves the whole job to viewportDraw.
    bool worldDraw(KtGiWorldDraw *) override { return false; }

    void viewportDraw(KtGiViewportDraw *viewportDraw) override
    {
        const KtGePoint3d points[2] = {KtGePoint3d(3, 4, 0), KtGePoint3d(5, 6, 0)};
        (void)viewportDraw->geometry().polyline(2, points);
    }

    bool isPersistent() const override { return false; }

    KtDbObjectId id() const override { return KtDbObjectId::kNull; }

    void setGsNode(KtGsNode *) override {}

    KtGsNode *gsNode() const override { return nullptr; }
};

} // namespace

TEST(PvGiWorldDraw, DatabaseLineDrawsItsSegmentIntoItsDisplayObject)
{
    PvDoTestDrawing drawing;
    const KtDbObjectId id = drawing.addLine(KtGePoint3d(10, 10, 0), KtGePoint3d(20, 30, 0));
    PvFakeGsView view;
    PvDoManager manager;
    PolylineRecordingWorldDraw worldDraw;
    regenerateForView(worldDraw, view, manager);

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead, false), Tavo::eOk);
    unsigned int flags = 0;
    std::unique_ptr<PvDoDisplayObject> result(worldDraw.internalDraw(object, flags, false));
    (void)object->close();

    ASSERT_NE(result, nullptr);
    // The line is drawn once although the manager has no extents for it yet. It turns out to lie
    // wholly inside, so the integer form it was started in stands.
    ASSERT_EQ(worldDraw.drawn.size(), 1u);
    const auto &segment = worldDraw.drawn.front();
    ASSERT_EQ(segment.points.size(), 2u);
    EXPECT_TRUE(segment.points[0].isEqualTo(KtGePoint3d(10, 10, 0)));
    EXPECT_TRUE(segment.points[1].isEqualTo(KtGePoint3d(20, 30, 0)));
    EXPECT_EQ(segment.target, result.get()) << "the line draws into its own display object";
    EXPECT_TRUE(segment.integer) << "the line lies wholly inside the virtual boundary";
    EXPECT_EQ(worldDraw.getCurrentDisplayObject(), nullptr);
}

TEST(PvGiWorldDraw, DrawableSeesOneObjectThroughEveryDrawingInterface)
{
    PolylineRecordingWorldDraw worldDraw;
    KtGiWorldDraw *world = worldDraw.giWorldDraw();
    KtGiViewportDraw *viewport = worldDraw.giViewportDraw();
    ASSERT_NE(world, nullptr);
    ASSERT_NE(viewport, nullptr);

    // Entities look for the display-side interfaces by runtime class.
    TavoGiWorldDraw *display = TavoGiWorldDraw::cast(world);
    ASSERT_NE(display, nullptr);
    EXPECT_NE(TavoGiWorldGeometry::cast(&world->geometry()), nullptr);
    // Addresses are compared, not contents. Both interfaces have to lead to the very same geometry
    // and traits object, or a colour set through one would be missed by drawing done through the
    // other.
    EXPECT_EQ(&display->tavoGeometry(), &world->geometry());
    EXPECT_EQ(world->rawGeometry(), &world->geometry());
    EXPECT_EQ(&display->tavoSubEntTraits(), &worldDraw.subEntityTraits());
    EXPECT_EQ(&world->subEntityTraits(), &worldDraw.subEntityTraits());
    EXPECT_EQ(&viewport->subEntityTraits(), &worldDraw.subEntityTraits());
    EXPECT_EQ(world->context(), worldDraw.context());
    EXPECT_EQ(viewport->context(), worldDraw.context());

    // The geometry of either interface is the sink's own.
    const KtGePoint3d points[2] = {KtGePoint3d(1, 2, 0), KtGePoint3d(2, 2, 0)};
    (void)world->geometry().polyline(2, points);
    (void)viewport->geometry().polyline(2, points);
    EXPECT_EQ(worldDraw.drawn.size(), 2u);

    // A drawable that answers false from worldDraw is drawn through the viewport draw.
    PvFakeGsView view;
    worldDraw.setCurrentGsView(&view);
    // Drops the two polylines drawn directly above, so that the count below covers the segment
    // alone.
    worldDraw.drawn.clear();
    ViewDependentSegment segment;
    unsigned int flags = 0;
    std::unique_ptr<PvDoDisplayObject> result(worldDraw.internalDraw(&segment, flags, true));
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(worldDraw.drawn.size(), 1u);
    EXPECT_TRUE(worldDraw.drawn[0].points[1].isEqualTo(KtGePoint3d(5, 6, 0)));
    EXPECT_EQ(worldDraw.drawn[0].target, result.get());
}

TEST(PvGiWorldDraw, ChildNodesDrawAfterTheirDrawableIntoItsDisplayObjectEvenWhenCulled)
{
    RegenFixture f;
    std::vector<const char *> order;
    TestDrawable parent(f.worldDraw);
    TestDrawable first(f.worldDraw);
    TestDrawable second(f.worldDraw);
    parent.objectId = f.drawing.addLine();
    first.objectId = f.drawing.addLine();
    second.objectId = f.drawing.addLine();
    // Wholly right of the boundary: culled, but its children still need it.
    parent.box = KtGeExtents3d(KtGePoint3d(150, 10, 0), KtGePoint3d(160, 20, 0));
    first.box = second.box = parent.box;
    parent.body = [&] { order.push_back("parent"); };
    first.body = [&] { order.push_back("first"); };
    second.body = [&] { order.push_back("second"); };
    PvGsNodeImpl parentNode(&parent);
    PvGsNodeImpl firstNode(&first);
    PvGsNodeImpl secondNode(&second);
    ASSERT_TRUE(parentNode.addChild(&firstNode));
    ASSERT_TRUE(parentNode.addChild(&secondNode));
    // This is what gsNode answers, and through it the draw finds the children. The nodes of the
    // children are not handed to their drawables, since those have no children of their own.
    parent.node = &parentNode;

    unsigned int flags = 0;
    std::unique_ptr<PvDoDisplayObject> result(f.regen(parent, flags));
    ASSERT_NE(result, nullptr) << "a drawable with children keeps its display object";
    EXPECT_EQ(order, (std::vector<const char *>{"parent", "first", "second"}));
    // One push for each drawable, parent first. The second half of a pair is the object that was
    // current at the push, so for both children it has to be the parent's display object. For the
    // second child this also shows that the first one was popped again.
    ASSERT_EQ(f.worldDraw.pushes.size(), 3u);
    EXPECT_EQ(f.worldDraw.pushes[0].first, result.get());
    EXPECT_EQ(f.worldDraw.pushes[1].second, result.get()) << "the first child nests in it";
    EXPECT_EQ(f.worldDraw.pushes[2].second, result.get()) << "the second child nests in it";
    EXPECT_EQ(f.worldDraw.getCurrentDisplayObject(), nullptr);

    // Without children the same drawable is culled.
    ASSERT_TRUE(parentNode.eraseChild(&firstNode));
    ASSERT_TRUE(parentNode.eraseChild(&secondNode));
    // The box and the boundary are unchanged, so the null result comes from the missing children
    // alone.
    std::unique_ptr<PvDoDisplayObject> culled(f.regen(parent, flags));
    EXPECT_EQ(culled, nullptr);
}

TEST(PvGiWorldDraw, RasterImagesGoToTheRasterOutputWhenEitherEnvironmentFlagIsSet)
{
    struct Case
    {
        const char *name;
        bool environment;
        bool plotPreview;
        bool plotting;
        bool routed;
    };

    const Case cases[] = {
            {"no environment", false, false, false, false},
            {"neither flag", true, false, false, false},
            {"plot preview", true, true, false, true},
            {"plotting", true, false, true, true},
    };
    for (const Case &c : cases) {
        // Declared before the fixture so that it outlives the fixture's view, which leaves its
        // device when it is destroyed.
        PvFakeGsDevice device;
        RegenFixture f;
        if (c.environment) {
            PvGsEnvironment &environment = device.addEnvironment();
            environment.plotPreview = c.plotPreview;
            environment.plotting = c.plotting;
        }
        f.view.setDevice(&device);
        KtDbRasterImage image;
        TestDrawable other(f.worldDraw);
        unsigned int flags = 0;
        std::unique_ptr<PvDoDisplayObject> result(f.worldDraw.internalDraw(&image, flags, false));
        std::unique_ptr<PvDoDisplayObject> plain(f.regen(other, flags));
        // Counted after both drawables were drawn, so a count of one also shows that the plain
        // drawable was not routed.
        EXPECT_EQ(f.worldDraw.rasterImages.size(), c.routed ? 1u : 0u) << c.name;
        if (c.routed) {
            EXPECT_EQ(f.worldDraw.rasterImages[0], &image) << c.name;
        }
        // The image gets a display object either way; routing changes where its content goes and
        // not whether the drawable is kept.
        EXPECT_NE(result, nullptr) << c.name;
        EXPECT_EQ(other.draws, 1) << c.name << ": other drawables draw themselves";
    }
}

TEST(PvGiWorldDraw, RestoreEmptiesTheClipArraysAndTheRegenRecordCarriesThem)
{
    RegenFixture f;
    PvDoComplexDisplayObject object;
    f.worldDraw.pushCurrentDisplayObject(&object);
    const KtGeMatrix3d model = KtGeMatrix3d::translation(KtGeVector3d(5, 0, 0));
    // The record keeps the model transform relative to this one. Moving back by 2 and then on by 5
    // leaves a translation of 3 along x, which is what the product of the inverse and model comes
    // to.
    const KtGeMatrix3d atPush = KtGeMatrix3d::translation(KtGeVector3d(2, 0, 0));
    ASSERT_TRUE(f.worldDraw.pushModelTransform(model));
    f.worldDraw.pushedClipBoundaries().emplace_back();
    f.worldDraw.clipTransforms().push_back(atPush);
    f.worldDraw.clipModelList().push_front(atPush);

    ASSERT_TRUE(f.worldDraw.createTraitsForRegenDraw(nullptr));
    auto *record = dynamic_cast<PvDoRegenDrawRecord *>(object.getDisplyRecordTail());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->clipBoundaryCount(), 1u);
    // Relative to the model transform of the latest push.
    EXPECT_TRUE(record->finalModelToWorld().m_matrix.isEqualTo(atPush.inverse() * model));

    // Only a pointer that is not null is wanted here, so that restore can be seen to clear it. The
    // int is never used as a helper.
    int helper = 0;
    f.worldDraw.setCurrentShellHelper(reinterpret_cast<PvGiShellHelper *>(&helper));
    f.worldDraw.restore();
    EXPECT_TRUE(f.worldDraw.pushedClipBoundaries().empty());
    EXPECT_TRUE(f.worldDraw.clipTransforms().empty());
    EXPECT_FALSE(f.worldDraw.clipModelList().empty()) << "the clip levels stay";
    EXPECT_EQ(f.worldDraw.currentShellHelper(), nullptr);
    // This pop succeeds, so restore has left the model transform stack alone, as it did the clip
    // levels. Whoever pushed has to pop.
    ASSERT_TRUE(f.worldDraw.popModelTransform());
    f.worldDraw.popCurrentDisplayObject();
}

TEST(PvGiWorldDraw, ScratchOfTheEnginesOnlyGrowsAndTheSharedHatchLinesGoWithTheWorldDraw)
{
    {
        // The inner scope makes the world draw's destructor run before the expectations on the
        // shared hatch lines.
        PvGiWorldDrawImpl worldDraw;
        PvGiLinetypeEngineImpl &engine = *worldDraw.linetypeEngine();
        EXPECT_EQ(engine.bufferCapacity(), 200);
        KtGePoint3d *points = engine.getPointChain(150);
        // A request that fits the capacity of 200 gets the same buffer back, so two chains taken
        // one after the other share their storage.
        EXPECT_EQ(engine.getPointChain(200), points);
        // A request for 250 exceeds the capacity and raises it to 350, a hundred more than asked
        // for. Pointers taken before such a request should not be used after it, since the buffer
        // may have moved.
        engine.getPointChain(250);
        EXPECT_EQ(engine.bufferCapacity(), 350);
        // A small request does not shrink the buffer: index 349, the last of the 350 points, can
        // still be read and is zero.
        EXPECT_EQ(engine.getPointChain(10)[349], KtGePoint3d(0, 0, 0));

        // These are static members, not part of the world draw. The array passes to the world
        // draw's clean-up, which has to reset the pointer and the count together, so this code
        // does not delete it.
        PvGiPatternHatchRegenEngine::ms_pInstances = new PvGiInstance[3];
        PvGiPatternHatchRegenEngine::ms_nInstances = 3;
    }
    EXPECT_EQ(PvGiPatternHatchRegenEngine::ms_pInstances, nullptr);
    EXPECT_EQ(PvGiPatternHatchRegenEngine::ms_nInstances, 0);

    // A hatch line drops only the crossings that it has.
    PvGiInstance line;
    for (double p : {1.0, 2.0, 3.0, 4.0, 5.0})
        line.append(p);
    // Starts at index 3 and asks for ten, but only 4 and 5 are there to go. The negative start
    // after it removes nothing, and the last call takes the 1, which leaves 2 and 3.
    line.Remove(3, 10);
    ASSERT_EQ(line.length(), 3);
    line.Remove(-1, 2);
    line.Remove(0, 1);
    ASSERT_EQ(line.length(), 2);
    EXPECT_DOUBLE_EQ(line[0], 2.0);
    EXPECT_DOUBLE_EQ(line[1], 3.0);
}

// A table is told among the block references by its class: it gets a table display object, a
// plain reference does not.
TEST(PvGiWorldDraw, ATableAmongTheBlockReferencesGetsATableDisplayObject)
{
    PvDoTestDrawing drawing;
    PvFakeGsView view;
    PvGiWorldDrawImpl worldDraw;
    worldDraw.setCurrentGsView(&view);
    KtDbTable table;
    KtDbBlockReference reference;
    // Both are handled through a pointer to the reference class, so nothing but the runtime class
    // of the object can tell them apart.
    for (KtDbBlockReference *drawable : {static_cast<KtDbBlockReference *>(&table), &reference}) {
        SCOPED_TRACE(drawable == &table ? "table" : "reference");
        unsigned int flags = 0;
        std::unique_ptr<PvDoDisplayObject> result(worldDraw.internalDraw(drawable, flags, true));
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(dynamic_cast<PvDoTableDisplayObject *>(result.get()) != nullptr,
                  drawable == &table);
    }
}

namespace {

/// A line that notes the regeneration type of every drawing it is asked for: the extents draw
/// that measures it asks with kKtGiForExtents.
class NotingLine : public KtDbLine
{
public:
    NotingLine(const KtGePoint3d &start, const KtGePoint3d &end) : KtDbLine(start, end) {}

    bool worldDraw(KtGiWorldDraw *worldDraw) override
    {
        // Noted before the line draws, so every request counts, whatever the base class then makes
        // of it.
        asked.push_back(worldDraw->regenType());
        return KtDbLine::worldDraw(worldDraw);
    }

    std::vector<KtGiRegenType> asked;
};

/// Whether the display object holds its records in the integer form: a line's integer records
/// go into a simple display object.
bool integerForm(const PvDoDisplayObject *object)
{
    // A null object gives false, because a dynamic_cast of null is null. Any other display object
    // class counts as the double form.
    return dynamic_cast<const PvDoSimpleDisplayObject *>(object) != nullptr;
}

} // namespace

namespace {

/// A line that notes the traits each of its drawings starts from, then draws in another colour.
class TraitsNotingLine : public KtDbLine
{
public:
    TraitsNotingLine(const KtGePoint3d &start, const KtGePoint3d &end, PvGiWorldDrawImpl &owner)
        : KtDbLine(start, end), m_owner(owner)
    {}

    bool worldDraw(KtGiWorldDraw *worldDraw) override
    {
        // Read through the owner before the colour is changed, so each entry is the state in which
        // that drawing began.
        entityColors.push_back(m_owner.subEntityTraits().trueColor().color());
        affectedColors.push_back(m_owner.affectedTraits().trueColor().color());
        // Changes the traits on purpose: if the first drawing's state were not taken back, the
        // second would begin with colour 7.
        worldDraw->subEntityTraits().setColor(7);
        return KtDbLine::worldDraw(worldDraw);
    }

    std::vector<std::uint32_t> entityColors;
    std::vector<std::uint32_t> affectedColors;

private:
    PvGiWorldDrawImpl &m_owner;
};

} // namespace

// A first regeneration draws a line over the boundary's edge a second time, in the other record
// form: that drawing starts from the traits the first one found, not from what it left.
TEST(PvGiWorldDraw, ASecondDrawingStartsFromTheTraitsTheFirstFound)
{
    PvDoTestDrawing drawing;
    PvFakeGsView view;
    PvDoManager manager;
    PvGiWorldDrawImpl worldDraw;
    regenerateForView(worldDraw, view, manager);
    // Runs from x = 90 to x = 110 across the edge at 100. The first drawing is made as if the line
    // were inside and has to be repeated in the double form, which gives the two entries expected
    // below.
    auto *made = new TraitsNotingLine(KtGePoint3d(90, 10, 0), KtGePoint3d(110, 20, 0), worldDraw);
    (void)made->setColorIndex(3);
    const KtDbObjectId id = drawing.add(made);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead, false), Tavo::eOk);
    auto *line = dynamic_cast<TraitsNotingLine *>(object);
    ASSERT_NE(line, nullptr);
    unsigned int flags = 0;
    std::unique_ptr<PvDoDisplayObject> result(worldDraw.internalDraw(line, flags, false));
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(line->entityColors.size(), 2u) << "drawn again in the other form";
    EXPECT_EQ(KtCmEntityColor(line->entityColors[0]).colorIndex(), 3);
    EXPECT_EQ(line->entityColors[1], line->entityColors[0]);
    EXPECT_EQ(line->affectedColors[1], line->affectedColors[0]);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST(PvGiWorldDraw, AnEntityWithoutKnownExtentsIsDrawnOnceAndSortedByWhatItDrew)
{
    struct Case
    {
        const char *name;
        KtGePoint3d start, end;
        bool kept;
        bool integer;
        // Two only for the line over the edge, where the form guessed first is wrong. A line found
        // to be wholly outside is dropped after its one drawing and not repeated.
        std::size_t firstDraws; // without stored extents
    };

    // Drawn as if inside first: a line across the edge is drawn again in the double form.
    const Case cases[] = {
            {"wholly inside", KtGePoint3d(10, 10, 0), KtGePoint3d(20, 20, 0), true, true, 1},
            {"over the right edge", KtGePoint3d(90, 10, 0), KtGePoint3d(110, 20, 0), true, false,
             2},
            {"wholly right", KtGePoint3d(150, 10, 0), KtGePoint3d(160, 20, 0), false, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDoTestDrawing drawing;
        PvFakeGsView view;
        PvDoManager manager;
        PvGiWorldDrawImpl worldDraw;
        regenerateForView(worldDraw, view, manager);
        const KtDbObjectId id = drawing.add(new NotingLine(c.start, c.end));
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead, false), Tavo::eOk);
        auto *line = dynamic_cast<NotingLine *>(object);
        ASSERT_NE(line, nullptr);

        // First without stored extents, then with those the first regeneration stored.
        for (const bool known : {false, true}) {
            SCOPED_TRACE(known ? "extents known" : "first regeneration");
            // The same object is drawn in both rounds, so the notes of the first have to go before
            // the second is counted.
            line->asked.clear();
            unsigned int flags = 0;
            std::unique_ptr<PvDoDisplayObject> result(worldDraw.internalDraw(line, flags, false));
            // Once the extents are stored, the record form is known before the drawing starts, so
            // one drawing is enough even for the line over the edge.
            EXPECT_EQ(line->asked.size(), known ? 1u : c.firstDraws);
            for (KtGiRegenType type : line->asked)
                EXPECT_EQ(type, kKtGiStandardDisplay) << "drawn for the view, never measured";
            EXPECT_EQ(result != nullptr, c.kept);
            if (result)
                EXPECT_EQ(integerForm(result.get()), c.integer);
            KtGeExtents3d stored;
            ASSERT_EQ(manager.getDrawableExtent(line, stored), c.kept);
            if (!c.kept) {
                // Dropped, as a later regeneration would find it; stored for the next pass.
                KtGeExtents3d drawn(c.start, c.end);
                manager.setDrawableExtent(line, drawn);
            } else {
                EXPECT_TRUE(stored.minPoint().isEqualTo(c.start));
                EXPECT_TRUE(stored.maxPoint().isEqualTo(c.end));
            }
        }
        EXPECT_EQ(object->close(), Tavo::eOk);
    }
}

// A drawing opened at a small view lies mostly far outside the boundary: a plain entity, or a
// reference to a block of plain entities, whose own box lies there is left out without being
// drawn, its box counted for what it would have drawn. Once a zoom out takes it in, it is drawn
// as any other, within that box. A reference turned off the axes would count a wider box than
// it draws, and is drawn to learn it.
TEST(PvGiWorldDraw, APlainEntityFarOutsideIsLeftOutUndrawnAndDrawnOnceAZoomOutTakesItIn)
{
    PvDoTestDrawing drawing;
    const KtDbObjectId partId = drawing.addBlock(
            L"Part", {new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 3, 0)),
                      new KtDbCircle(KtGePoint3d(2, 2, 0), KtGeVector3d::kZAxis, 1.5)});
    // Contains a reference to the other block, so its box has to be worked out through two levels.
    const KtDbObjectId nestId =
            drawing.addBlock(L"Nest", {new KtDbBlockReference(KtGePoint3d(1, 1, 0), partId),
                                       new KtDbArc(KtGePoint3d(0, 0, 0), 3.0, 0.2, 2.0)});

    struct Case
    {
        const char *name;
        KtDbEntity *entity;
        // True for straight geometry, whose box comes from its end points. Curves are drawn as
        // chords, and these may fall short of the true box.
        bool exact; // what it draws has the very box it is left out with
        bool leftOut = true;
    };

    auto *polyline = new KtDbPolyline;
    (void)polyline->addVertexAt(0, KtGePoint2d(300, 30), 0.8);
    (void)polyline->addVertexAt(1, KtGePoint2d(306, 31), -0.4);
    (void)polyline->addVertexAt(2, KtGePoint2d(303, 36), 0.0);
    auto *lines = new KtDbPolyline;
    (void)lines->addVertexAt(0, KtGePoint2d(300, 40), 0.0);
    (void)lines->addVertexAt(1, KtGePoint2d(306, 41), 0.0);
    (void)lines->addVertexAt(2, KtGePoint2d(303, 46), 0.0);
    lines->setClosed(true);
    auto *rotated = new KtDbBlockReference(KtGePoint3d(300, 70, 0), partId);
    (void)rotated->setRotation(0.7);
    // A quarter turn keeps the sides of a box along the axes, so it is no wider than the block's
    // own and the reference can be left out undrawn. The turn by 0.7 radians above is the case
    // that cannot.
    auto *quarter = new KtDbBlockReference(KtGePoint3d(300, 75, 0), partId);
    (void)quarter->setRotation(90.0 * 3.14159265358979323846 / 180.0);
    auto *scaled = new KtDbBlockReference(KtGePoint3d(300, 80, 0), nestId);
    (void)scaled->setScaleFactors(KtGeScale3d(2.0, 0.5, 1.0));
    const Case cases[] = {
            {"line", new KtDbLine(KtGePoint3d(300, 10, 0), KtGePoint3d(305, 12, 0)), true},
            {"circle", new KtDbCircle(KtGePoint3d(302, 20, 0), KtGeVector3d::kZAxis, 2.0), false},
            {"arc", new KtDbArc(KtGePoint3d(302, 25, 0), 2.0, 0.3, 2.5), false},
            {"polyline with arcs", polyline, false},
            {"closed polyline of lines", lines, true},
            {"reference", new KtDbBlockReference(KtGePoint3d(300, 60, 0), partId), false},
            {"reference turned by a quarter", quarter, false},
            {"reference turned off the axes", rotated, false, false},
            {"scaled reference to a nesting block", scaled, false},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KtDbObjectId id = drawing.add(c.entity);
        PvFakeGsView view;
        PvDoManager manager;
        PvGiWorldDrawImpl worldDraw;
        regenerateForView(worldDraw, view, manager);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead, false), Tavo::eOk);
        // Drawn as the entities of a space are, into its root: the boxes of the blocks are kept
        // for one root.
        PvDoComplexDisplayObject root;
        worldDraw.pushCurrentDisplayObject(&root);

        unsigned int flags = 0;
        std::unique_ptr<PvDoDisplayObject> result(worldDraw.internalDraw(object, flags, false));
        EXPECT_EQ(result, nullptr);
        // Valid even though nothing may have been drawn: the box of an entity left out is counted
        // as its extents. It is kept here for comparison, because the next draw replaces the last
        // extents.
        const KtGeExtents3d leftOut = worldDraw.lastExtents();
        ASSERT_TRUE(leftOut.isValidExtents());
        const int unseen = c.leftOut ? 1 : 0;
        // The counter goes up for an entity left out undrawn. The turned reference also gives a
        // null result, but it was drawn to learn its extents and so counts 0.
        EXPECT_EQ(worldDraw.unseenDrawables(), unseen);
        KtGeExtents3d stored;
        EXPECT_FALSE(manager.getDrawableExtent(object, stored)) << "dropped as one drawn is";

        // The zoom out: the boundary takes it in, and it is drawn as any entity inside.
        view.setVirtualBoundary(KtGePoint3d(-1000, -1000, 0), KtGePoint3d(1000, 1000, 0));
        result.reset(worldDraw.internalDraw(object, flags, false));
        ASSERT_NE(result, nullptr);
        // Compared with the same number as before the zoom out: the counter adds up over draws,
        // and an entity drawn in full adds nothing.
        EXPECT_EQ(worldDraw.unseenDrawables(), unseen);
        const KtGeExtents3d drawn = worldDraw.lastExtents();
        ASSERT_TRUE(drawn.isValidExtents());
        ASSERT_TRUE(manager.getDrawableExtent(object, stored));
        EXPECT_TRUE(stored.minPoint().isEqualTo(drawn.minPoint()));
        EXPECT_TRUE(stored.maxPoint().isEqualTo(drawn.maxPoint()));
        // What it drew lies within the box it was left out with, and fills it but for the
        // chords of its curves.
        const KtGeVector3d below = drawn.minPoint() - leftOut.minPoint();
        // With below, this makes four distances from the drawn box out to the box it was left out
        // with. None may be negative, or the entity would reach beyond the box that decided its
        // fate. The circle about (302,20) with radius 2 has a box from 300 to 304 in x, and its
        // chords may end slightly inside that.
        const KtGeVector3d above = leftOut.maxPoint() - drawn.maxPoint();
        for (double gap : {below.x, below.y, above.x, above.y}) {
            EXPECT_GE(gap, -1e-9);
            // Straight geometry has to fill its box exactly. So does the turned reference, since
            // it was drawn both times. For the others 0.05 allows for the chords.
            EXPECT_LE(gap, c.exact || !c.leftOut ? 1e-9 : 0.05);
        }
        worldDraw.popCurrentDisplayObject();
        EXPECT_EQ(object->close(), Tavo::eOk);
    }
}

// A text far outside is left out by a rough box, unmeasured; the root's extents still come out
// as if every text had been measured: a text that could widen them is measured at the end.
TEST(PvGiWorldDraw, TextsFarOutsideLeaveTheRootsExtentsAsMeasuredTextsWould)
{
    PvDoTestDrawing drawing;
    // Lies within the span of the far line from (1000,1000) to (1100,1100), so it cannot widen the
    // root's extents. The text at (3000,2000) can, and there a rough box would show up in the
    // result.
    auto *within =
            new KtDbText(KtGePoint3d(1050, 1050, 0), L"WITHIN", KtDbObjectId::kNull, 2.0, 0.0);
    auto *beyond = new KtDbText(KtGePoint3d(3000, 2000, 0), L"BEYOND THE REST", KtDbObjectId::kNull,
                                5.0, 0.3);
    auto *near = new KtDbText(KtGePoint3d(20, 30, 0), L"NEAR", KtDbObjectId::kNull, 2.5, 0.0);
    const KtDbObjectId rootId = drawing.addBlock(
            L"Root", {new KtDbLine(KtGePoint3d(10, 10, 0), KtGePoint3d(20, 20, 0)),
                      new KtDbLine(KtGePoint3d(1000, 1000, 0), KtGePoint3d(1100, 1100, 0)), within,
                      beyond, near});

    // What each would count, measured.
    KtGeExtents3d expected(KtGePoint3d(10, 10, 0), KtGePoint3d(1100, 1100, 0));
    // Counts the texts that gave a usable box. Without this check a text that could not be
    // measured would be missing from the expected extents without notice.
    int measuredTexts = 0;
    for (const KtDbText *text : {within, beyond, near}) {
        KtDbExtents measured;
        if (text->getGeomExtents(measured) == Tavo::eOk
            && measured.minPoint().x <= measured.maxPoint().x) {
            expected.addPoint(measured.minPoint());
            expected.addPoint(measured.maxPoint());
            ++measuredTexts;
        }
    }
    ASSERT_EQ(measuredTexts, 3);
    EXPECT_GE(expected.maxPoint().x, 3000.0) << "the far text reaches beyond the rest";

    PvFakeGsView view;
    PvDoManager manager;
    PvGiWorldDrawImpl worldDraw;
    regenerateForView(worldDraw, view, manager);
    KtDbObject *root = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(root, rootId, KtDb::kForRead, false), Tavo::eOk);
    unsigned int flags = 0;
    std::unique_ptr<PvDoDisplayObject> result(worldDraw.internalDraw(root, flags, false));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(worldDraw.unseenDrawables(), 3) << "the far line and both far texts";
    // Compared with the measured box, so the rough boxes used while drawing must not be left in
    // the total.
    const KtGeExtents3d total = worldDraw.totalExtents();
    ASSERT_TRUE(total.isValidExtents());
    EXPECT_TRUE(total.minPoint().isEqualTo(expected.minPoint()));
    EXPECT_TRUE(total.maxPoint().isEqualTo(expected.maxPoint()));
    EXPECT_TRUE(worldDraw.lastExtents().maxPoint().isEqualTo(expected.maxPoint()));
    EXPECT_EQ(root->close(), Tavo::eOk);
}

TEST(PvGiWorldDraw, AFirstRegenerationStoresAndSortsAsARegenerationThatKnowsTheExtents)
{
    PvDoTestDrawing drawing;
    // A block of a line and a text for the references.
    const KtDbObjectId blockId = drawing.addBlock(
            L"Part", {new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 3, 0)),
                      new KtDbText(KtGePoint3d(0, 4, 0), L"PART", KtDbObjectId::kNull, 2.0, 0.0)});

    // Each kind inside the boundary (0,0)-(100,100), over its right edge and wholly right of it.
    std::vector<KtDbObjectId> ids;
    // The three values give seven entities each, in the order inside, over the edge, wholly right.
    // The check by index below depends on the groups being added in this order.
    for (double x : {10.0, 96.0, 150.0}) {
        auto *polyline = new KtDbPolyline;
        (void)polyline->addVertexAt(0, KtGePoint2d(x, 30), 0.5);
        (void)polyline->addVertexAt(1, KtGePoint2d(x + 3, 32), 0.0);
        (void)polyline->addVertexAt(2, KtGePoint2d(x + 1, 35), 0.0);
        auto *rotated = new KtDbBlockReference(KtGePoint3d(x, 60, 0), blockId);
        (void)rotated->setRotation(0.5);
        for (KtDbObject *entity : std::initializer_list<KtDbObject *>{
                     new KtDbLine(KtGePoint3d(x, 10, 0), KtGePoint3d(x + 5, 12, 0)),
                     new KtDbCircle(KtGePoint3d(x + 2, 20, 0), KtGeVector3d::kZAxis, 2.0),
                     new KtDbArc(KtGePoint3d(x + 2, 25, 0), 2.0, 0.3, 2.5), polyline,
                     new KtDbText(KtGePoint3d(x, 40, 0), L"ROOM 12", KtDbObjectId::kNull, 2.5, 0.0),
                     new KtDbBlockReference(KtGePoint3d(x, 50, 0), blockId), rotated})
            ids.push_back(drawing.add(entity));
    }

    struct Drawn
    {
        bool kept = false;
        bool integer = false;
        KtGeExtents3d extents;
    };

    PvFakeGsView view;
    PvDoManager manager;
    PvGiWorldDrawImpl worldDraw;
    regenerateForView(worldDraw, view, manager);
    // An ASSERT that fails in here ends only this lambda and leaves the list short, which is why
    // the sizes are checked after the two passes.
    const auto regenerate = [&](std::vector<Drawn> &out) {
        for (const KtDbObjectId &id : ids) {
            KtDbObject *object = nullptr;
            ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead, false), Tavo::eOk);
            unsigned int flags = 0;
            std::unique_ptr<PvDoDisplayObject> result(worldDraw.internalDraw(object, flags, false));
            Drawn drawn;
            drawn.kept = result != nullptr;
            // The null check comes first, so a dropped entity is simply not in the integer form.
            drawn.integer = result && integerForm(result.get());
            // Taken straight after the draw, since the next one replaces it. It holds a box for
            // dropped entities too, which is what is then stored for the second pass.
            drawn.extents = worldDraw.lastExtents();
            out.push_back(drawn);
            // A dropped entity's extents go with it; a later regeneration is told them here.
            if (!drawn.kept)
                manager.setDrawableExtent(object, drawn.extents);
            EXPECT_EQ(object->close(), Tavo::eOk);
        }
    };
    std::vector<Drawn> first, known;
    regenerate(first);
    // By now the manager has extents for the entities, kept or dropped, so this pass sorts them
    // before drawing. It has to reach the same results as the first, which had to find them out.
    regenerate(known);
    ASSERT_EQ(first.size(), ids.size());
    ASSERT_EQ(known.size(), ids.size());
    // The third group lies wholly right of the boundary: whatever measured there is dropped
    // (a text without its font draws nothing to measure).
    const std::size_t right = 2 * ids.size() / 3;
    int dropped = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(first[i].kept, known[i].kept);
        EXPECT_EQ(first[i].integer, known[i].integer);
        // Asserted before the boxes are compared, so that an entity that measured nothing in one
        // pass measured nothing in the other. Such an entity is skipped, as it has no corners to
        // compare.
        ASSERT_EQ(first[i].extents.isValidExtents(), known[i].extents.isValidExtents());
        if (!first[i].extents.isValidExtents())
            continue;
        EXPECT_TRUE(first[i].extents.minPoint().isEqualTo(known[i].extents.minPoint()));
        EXPECT_TRUE(first[i].extents.maxPoint().isEqualTo(known[i].extents.maxPoint()));
        EXPECT_EQ(first[i].kept, i < right);
        dropped += first[i].kept ? 0 : 1;
    }
    // Seven entities lie to the right, and the text may measure nothing and be skipped, so at
    // least six have to be dropped. This keeps the loop from passing with everything skipped.
    EXPECT_GE(dropped, 6);
}
