// The view's temporary drawables, its screen-graph queries, the grid's drawing, the hiding of a
// cached entity, the spatial-index removal and the custom-grip bracket.

#include "KtDbCircle.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLine.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawInfo.h"
#include "PvDoManager.h"
#include "PvGiContextImpl.h"
#include "PvGrBaseRenderer.h"
#include "PvGsNodeTestDrawable.h"
#include "PvGsViewImpl.h"
#include "PvGsViewUpdateTestSupport.h"
#include "TavoSpaceIndexTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace pvtemp {

/// A line that counts its deletion.
class WatchedLine : public KtDbLine
{
public:
    // The counter is held by reference, so it has to outlive the line. The tests declare it before
    // their scene, which lets lines deleted while the view is torn down still count safely.
    WatchedLine(const KtGePoint3d &start, const KtGePoint3d &end, int &deaths)
        : KtDbLine(start, end), m_deaths(deaths)
    {}

    // Counts every deletion, whoever does it. An unchanged count after a drawable has left the
    // view therefore means it was let go without being deleted.
    ~WatchedLine() override { ++m_deaths; }

private:
    int &m_deaths;
};

/// A display object with a set box that counts its draws and what the world draw tracked then.
class BoxObject : public PvDoComplexDisplayObject
{
public:
    explicit BoxObject(const KtGeExtents3d &box = KtGeExtents3d()) : m_box(box) {}

    bool draw(PvDoDrawInfo &info, std::vector<PvDoDisplayObject *> *) override
    {
        ++draws;
        // A missing world draw is recorded as false too, so a false entry only shows that tracking
        // was off when the test supplied a world draw.
        tracked.push_back(info.worldDraw && info.worldDraw->trackExtents());
        return true;
    }

    // The set box replaces whatever the caller had in its box; it is not merged into it.
    void getExtents(KtGeExtents3d &box, PvDoDrawInfo *) override { box = m_box; }

    int draws = 0;
    std::vector<bool> tracked;

private:
    KtGeExtents3d m_box;
};

/// A view that regenerates every drawable into a new empty display object (none while
/// regenEmpty is set).
class View : public PvFakeGsView
{
public:
    // The count goes up even when nothing is returned, so regens tells how often the view asked,
    // not how many display objects exist.
    PvDoDisplayObject *regenDrawable(KtGiDrawable *) override
    {
        ++regens;
        return regenEmpty ? nullptr : new PvDoComplexDisplayObject;
    }

    int regens = 0;
    bool regenEmpty = false;
};

/// Counts the bracket calls and keeps the clip region it was last given.
class Renderer : public PvGrBaseRenderer
{
public:
    using PvGrBaseRenderer::setClipRgn;

    // Only the pointer is kept. A null region is stored like any other, which lets a test tell a
    // reset clip from an untouched one.
    void setClipRgn(CGrPolygonRegion *region) override { clip = region; }

    void beginDraw(KtGsView *) override { ++begins; }

    void endDraw() override { ++ends; }

    CGrPolygonRegion *clip = nullptr;
    int begins = 0;
    int ends = 0;
};

/// A host that finds no files; it only holds the working drawing.
class WorkingDrawingHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }
};

/// The update tests' drawing, manager, model and device, and a view of this file's kind on the
/// device.
struct Scene : regentest::Scene
{
    // The view is a member of the derived struct, so it is destroyed before the drawing, manager,
    // model and device of the base, which it refers to.
    Scene() { view.setDevice(&device); }

    View view;
};

// Both corners lie at z = 0 and are added as points, so the box is flat and the corners may be
// given in any order.
KtGeExtents3d box(double x0, double y0, double x1, double y1)
{
    KtGeExtents3d e;
    e.addPoint(KtGePoint3d(x0, y0, 0));
    e.addPoint(KtGePoint3d(x1, y1, 0));
    return e;
}

/// The same rectangle in x and y; z is widened for flat boxes.
::testing::AssertionResult sameRect(const KtGeExtents3d &a, const KtGeExtents3d &b)
{
    // The tolerance is absolute and applies to each coordinate alone. On failure only the first
    // box is printed, so pass the computed box first and the expected one second.
    const double tol = 1e-9;
    if (std::fabs(a.minPoint().x - b.minPoint().x) < tol
        && std::fabs(a.minPoint().y - b.minPoint().y) < tol
        && std::fabs(a.maxPoint().x - b.maxPoint().x) < tol
        && std::fabs(a.maxPoint().y - b.maxPoint().y) < tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.minPoint().x << ", " << a.minPoint().y << ") - (" << a.maxPoint().x << ", "
           << a.maxPoint().y << ")";
}

TEST(PvGsViewTemp, GraphTempDrawablesNeedAModelAndLastUntilAnUpdateThatClears)
{
    int deaths = 0;
    Scene s;
    // This line lives on the stack, so the view must refuse it: a drawable it accepts through
    // addTempDrawable is later deleted by it. Its own destructor adds to the count only after the
    // last check.
    WatchedLine kept(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), deaths);
    EXPECT_FALSE(s.view.addTempDrawable(&kept, nullptr, false)) << "no model";
    EXPECT_FALSE(s.view.addTempDrawable(nullptr, s.model.get(), false));
    EXPECT_FALSE(s.view.hasScreenGraph(&kept));
    EXPECT_EQ(s.view.regens, 0);

    // Allocated with new and not deleted here, because a successful add hands the line to the
    // view.
    auto *line = new WatchedLine(KtGePoint3d(0, 0, 0), KtGePoint3d(5, 0, 0), deaths);
    ASSERT_TRUE(s.view.addTempDrawable(line, s.model.get(), false));
    EXPECT_EQ(s.view.regens, 1) << "regenerated at once";
    EXPECT_TRUE(s.view.hasScreenGraph(line));
    EXPECT_NE(s.view.getDrawableDo(line), nullptr);
    EXPECT_EQ(s.view.getExternalDo(line), s.view.getDrawableDo(line));
    EXPECT_EQ(s.view.tempGraphDrawables(), std::vector<KtGiDrawable *>{line});
    EXPECT_FALSE(s.view.addTempDrawable(line, s.model.get(), false)) << "held already";
    // The second refusal asks for the direct list while the line sits in the graph list, so the
    // check for duplicates covers both lists.
    EXPECT_FALSE(s.view.addTempDrawable(line, nullptr, true)) << "held already";

    // The entry is external: its cache is forgotten, not deleted, and never counts as invalid.
    s.view.invalidateScreenGraphCache(line);
    EXPECT_EQ(s.view.getDrawableDo(line), nullptr);
    EXPECT_FALSE(s.view.hasInvalidScreenGraphCache());

    // The flag holds back one update only. With false, the update deletes nothing and sets the
    // flag to true again, so the next update clears the list and the count goes from 0 to 1.
    s.view.setIsClearTempDrawable(false);
    s.view.updateTempDrawableList();
    EXPECT_TRUE(s.view.isClearTempDrawable());
    EXPECT_TRUE(s.view.hasScreenGraph(line)) << "kept through one update";
    EXPECT_EQ(deaths, 0);
    s.view.updateTempDrawableList();
    EXPECT_FALSE(s.view.hasScreenGraph(line));
    EXPECT_TRUE(s.view.tempGraphDrawables().empty());
    EXPECT_EQ(deaths, 1) << "the view owned it";

    // A drawable that regenerates into nothing is still the view's to delete.
    s.view.regenEmpty = true;
    // The clearing flag is still true from the updates above, so a single update is enough to
    // delete this line and bring the count to 2.
    ASSERT_TRUE(s.view.addTempDrawable(
            new WatchedLine(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 5, 0), deaths), s.model.get(),
            false));
    s.view.updateTempDrawableList();
    EXPECT_EQ(deaths, 2);

    EXPECT_FALSE(s.view.hasScreenGraph(nullptr));
    EXPECT_EQ(s.view.getDrawableDo(&kept), nullptr);
}

TEST(PvGsViewTemp, DirectTempDrawablesLastUntilTheHighlightPassDrewThem)
{
    int deaths = 0;
    Scene s;
    Renderer renderer;
    s.device.setRenderer(&renderer);
    auto *owned = new WatchedLine(KtGePoint3d(0, 0, 0), KtGePoint3d(5, 0, 0), deaths);
    // On the stack and added through addHighlightTempDrawable, which does not pass ownership. If
    // the view deleted it, the program would free memory that was not allocated with new.
    KtDbLine lent(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 5, 0));
    ASSERT_TRUE(s.view.addTempDrawable(owned, nullptr, true)) << "no model needed";
    s.view.addHighlightTempDrawable(&lent);

    s.view.updateTempDrawableList();
    EXPECT_EQ(deaths, 0) << "never drawn: kept";
    EXPECT_FALSE(s.view.addTempDrawable(owned, nullptr, true)) << "still held";

    s.view.drawHighlight();
    // One regeneration for each of the two drawables. The count stays at 2 after the next pass,
    // because the update in between has emptied the list.
    EXPECT_EQ(s.view.regens, 2);
    EXPECT_NE(s.view.highlightTempDisplayObject(owned), nullptr);
    s.view.updateTempDrawableList();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(s.view.highlightTempDisplayObject(&lent), nullptr) << "dropped, not deleted";
    s.view.drawHighlight();
    EXPECT_EQ(s.view.regens, 2) << "nothing left to draw";
    // The renderer is declared after the scene and so is destroyed first. The device must drop its
    // pointer before that happens.
    s.device.setRenderer(nullptr);
}

TEST(PvGsViewTemp, RemovingATempLineTakesEveryLineWithItsEndsFromBothLists)
{
    int deaths = 0;
    Scene s;
    auto line = [&deaths](double x0, double y0, double x1, double y1) {
        return new WatchedLine(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0), deaths);
    };
    WatchedLine *direct = line(0, 0, 10, 0);
    WatchedLine *graph = line(0, 0, 10, 0);
    // Its end is off by 1e-12 in y, which counts as the same point, so it goes together with the
    // exact copies.
    WatchedLine *nearly = line(0, 0, 10, 1e-12);
    // The same two points with start and end swapped. Ends are compared in order, so this line
    // survives the removal of (0, 0) to (10, 0).
    WatchedLine *reversed = line(10, 0, 0, 0);
    auto *circle = new KtDbCircle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 10);
    ASSERT_TRUE(s.view.addTempDrawable(direct, nullptr, true));
    ASSERT_TRUE(s.view.addTempDrawable(graph, s.model.get(), false));
    ASSERT_TRUE(s.view.addTempDrawable(nearly, s.model.get(), false));
    ASSERT_TRUE(s.view.addTempDrawable(reversed, s.model.get(), false));
    ASSERT_TRUE(s.view.addTempDrawable(circle, nullptr, true));

    // Has the same centre, normal and radius as the circle the view holds, so the refusal comes
    // from the type and not from different geometry.
    KtDbCircle probeCircle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 10);
    EXPECT_FALSE(s.view.removeTempDrawable(&probeCircle)) << "only lines match";
    EXPECT_FALSE(s.view.removeTempDrawable(nullptr));
    // Shares its start with three of the held lines but ends elsewhere, which shows that one
    // matching end is not enough.
    KtDbLine elsewhere(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 10, 0));
    EXPECT_FALSE(s.view.removeTempDrawable(&elsewhere));
    EXPECT_EQ(deaths, 0);

    // The probe is only compared and stays the test's own. The lines removed are the view's, found
    // by their ends and not by address.
    KtDbLine probe(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    EXPECT_TRUE(s.view.removeTempDrawable(&probe));
    EXPECT_EQ(deaths, 3) << "the direct line, its copy and the one within tolerance";
    EXPECT_EQ(s.view.tempGraphDrawables(), std::vector<KtGiDrawable *>{reversed});
    EXPECT_TRUE(s.view.hasScreenGraph(reversed));
    EXPECT_FALSE(s.view.removeTempDrawable(&probe)) << "nothing left with those ends";

    // A temporary line handed in itself goes with the others.
    EXPECT_TRUE(s.view.removeTempDrawable(reversed));
    // The view has deleted the line that was passed in, so from here on the pointer may serve as a
    // lookup key but must not be dereferenced.
    EXPECT_EQ(deaths, 4);
    EXPECT_FALSE(s.view.hasScreenGraph(reversed));
}

TEST(PvGsViewTemp, TheGridIsDrawnWithoutTrackingExtentsAndOnlyInModelSpace)
{
    Scene s;
    s.view.setGridOn(true);
    // The view holds this object from the next call on. Once the turned-off grid loses its
    // display, the test no longer uses the pointer.
    auto *grid = new BoxObject;
    s.view.setGridDisplayObject(grid);
    PvGiWorldDrawImpl worldDraw;
    PvDoDrawInfo info;
    info.worldDraw = &worldDraw;

    // Without a working drawing the grid cannot join a model: the display object it has stays.
    s.view.drawGridGraph(info);
    // Exactly one entry means one draw, and since a world draw is set, false means that tracking
    // was switched off for the draw. The check after it sees the tracking back on.
    EXPECT_EQ(grid->tracked, std::vector<bool>{false});
    EXPECT_TRUE(worldDraw.trackExtents()) << "restored";
    EXPECT_EQ(s.view.grid().gsNode(), nullptr);

    s.view.setViewingSpace(1);
    // The grid is turned off while the view is in space 1. The display would go if the call acted
    // there, as it does once the space is back to 0.
    s.view.setGridOn(false);
    s.view.generateGridGraph();
    EXPECT_EQ(s.view.gridDisplayObject(), grid) << "paper space: nothing happens";
    s.view.setViewingSpace(0);
    s.view.generateGridGraph();
    EXPECT_EQ(s.view.gridDisplayObject(), nullptr) << "a grid turned off loses its display";
    EXPECT_EQ(s.view.regens, 0);

    // With a working drawing the grid joins its model on the first call, even while off, and
    // is regenerated once it is on.
    KtDbHostApplicationServices *saved = s_pServices;
    // The host is a local object installed as the global services, so the saved pointer has to be
    // put back before this scope ends.
    WorkingDrawingHost host;
    (void)ktdbSetHostApplicationServices(&host);
    host.setWorkingDatabase(s.db.get());
    s.db->setGsModel(s.model.get());
    s.view.generateGridGraph();
    EXPECT_NE(s.view.grid().gsNode(), nullptr);
    EXPECT_EQ(s.view.gridDisplayObject(), nullptr);
    EXPECT_EQ(s.view.regens, 0);
    s.view.setGridOn(true);
    s.view.generateGridGraph();
    // The second call finds a display object already there and must not regenerate it, so the
    // count stays at 1.
    s.view.generateGridGraph();
    EXPECT_NE(s.view.gridDisplayObject(), nullptr);
    EXPECT_EQ(s.view.regens, 1) << "kept while on";
    s.view.setGridOn(false);
    s.view.generateGridGraph();
    EXPECT_EQ(s.view.gridDisplayObject(), nullptr);

    s.view.eraseAll(); // the grid leaves the model
    // The setup is undone in reverse: grid out of the model, model off the drawing, drawing off
    // the host, then the old services back.
    s.db->setGsModel(nullptr);
    host.setWorkingDatabase(nullptr);
    (void)ktdbSetHostApplicationServices(saved);
}

TEST(PvGsViewTemp, AGivenDisplayObjectTakesTheEntrysPlaceAndIsNeverTheViews)
{
    PvGsNodeTestDrawable first, second; // outlive the view, which keeps them in the model
    KtDbLine loose(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    Scene s;
    ASSERT_TRUE(s.view.add(&first, s.model.get()));
    ASSERT_TRUE(s.view.add(&second, s.model.get()));
    s.view.generateScreenGraph();
    PvDoDisplayObject *own = s.view.getDrawableDo(&second);
    ASSERT_NE(own, nullptr);

    // An entry already there keeps its place and its model; the view's own object goes.
    auto given = std::make_unique<PvDoComplexDisplayObject>();
    // A null model is passed on purpose for an entry that has one: the entry keeps the scene's
    // model and its index 0, and only its display object changes.
    s.view.addScreenGraph(&first, nullptr, given.get());
    ASSERT_EQ(s.view.screenGraphIndex(&first), 0);
    EXPECT_EQ(s.view.screenGraphs()[0].model, s.model.get());
    EXPECT_EQ(s.view.getExternalDo(&first), given.get());
    EXPECT_EQ(s.view.screenGraphIndex(&second), 1);

    // The view's own object handed back becomes the caller's, not deleted (the sanitizer
    // tells).
    s.view.addScreenGraph(&second, s.model.get(), own);
    EXPECT_EQ(s.view.getExternalDo(&second), own);
    std::unique_ptr<PvDoDisplayObject> taken(own);

    // A drawable that gets no graphics node still shows what it was given.
    auto forLoose = std::make_unique<PvDoComplexDisplayObject>();
    s.view.addScreenGraph(&loose, nullptr, forLoose.get());
    EXPECT_EQ(s.view.screenGraphIndex(&loose), 2);
    EXPECT_EQ(s.view.getExternalDo(&loose), forLoose.get());
    // The objects handed in are freed by their unique_ptrs before the scene is destroyed, so the
    // view has to drop its entries first or it would be left with dangling pointers.
    s.view.eraseAll();
}

TEST(PvGsViewTemp, HidingAnEntityFlagsItsDisplayObjectAndGivesItsDeviceBox)
{
    Scene s;
    const KtDbObjectId lineId = s.addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
    PvDoManager *objects = s.manager.displayObjectManager();
    PvDoDisplayObject *root = objects->createDisplayObject();
    auto *space = new PvDoComplexDisplayObject;
    // Read as limit space, the box shrinks by 16 to (1, 1) - (2, 3) and then doubles to (2, 2) -
    // (4, 6). Read as world space, it only doubles, to (32, 32) - (64, 96).
    auto *entity = new BoxObject(box(16, 16, 32, 48));
    // The tree mirrors the path used below: root, then the model space's object, then the line's.
    // Each id in the path picks the child one level down.
    ASSERT_TRUE(root->addWorldDrawDisplayObject(s.modelSpace, space));
    ASSERT_TRUE(space->addWorldDrawDisplayObject(lineId, entity));

    KtGeMatrix3d toDevice; // world to device doubles
    toDevice(0, 0) = toDevice(1, 1) = 2.0;
    s.view.setWorldToDevice(toDevice);
    KtGeMatrix3d toLimit; // the limit space has 16 units to a world unit
    toLimit(0, 0) = toLimit(1, 1) = 16.0;
    s.view.setWcsTo2dLimit(toLimit);

    PvVector<KtDbObjectId> path;
    path.push_back(s.modelSpace);
    path.push_back(lineId);
    // A marker box that none of the conversions below can produce, so an unchanged value proves
    // that the call wrote nothing.
    KtGeExtents3d out = box(-1, -1, -1, -1);
    const KtGeExtents3d untouched = out;
    s.view.hideEntityDisplay(path, true, out);
    EXPECT_TRUE(sameRect(out, untouched)) << "no root display object of the view yet";
    ASSERT_TRUE(objects->addViewAndDispplayObject(&s.view, root));

    s.view.hideEntityDisplay(path, true, out);
    EXPECT_NE(entity->flags() & kPvDoHidden, 0u);
    EXPECT_TRUE(sameRect(out, box(2, 2, 4, 6))) << "2D records: limit space to world to device";
    s.view.setMode(2);
    s.view.hideEntityDisplay(path, false, out);
    EXPECT_EQ(entity->flags() & kPvDoHidden, 0u);
    EXPECT_TRUE(sameRect(out, box(32, 32, 64, 96))) << "3D records are in world space";

    // A real line in the drawing, but without a display object under the space. The path matches
    // its first id and fails at the second, and the space found on the way must not be flagged.
    const KtDbObjectId other = s.addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(2, 2, 0));
    PvVector<KtDbObjectId> missing;
    missing.push_back(s.modelSpace);
    missing.push_back(other);
    out = untouched;
    s.view.hideEntityDisplay(missing, true, out);
    s.view.hideEntityDisplay(PvVector<KtDbObjectId>(), true, out);
    EXPECT_TRUE(sameRect(out, untouched));
    EXPECT_EQ(entity->flags() & kPvDoHidden, 0u);
    EXPECT_EQ(space->flags() & kPvDoHidden, 0u);
}

TEST(PvGsViewTemp, AnEntityLeavesTheSpatialIndexOfTheViewsSpace)
{
    Scene s;
    const KtDbObjectId a = s.addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
    const KtDbObjectId b = s.addLine(KtGePoint3d(5, 5, 0), KtGePoint3d(6, 6, 0));
    TavoModelSpaceIndexTree *tree = s.device.modelSpaceIndex();
    ASSERT_NE(tree, nullptr);
    tree->insert(a, PvGsExtents3d(0, 0, 0, 1, 1, 0));
    tree->insert(b, PvGsExtents3d(5, 5, 0, 6, 6, 0));
    // Counts what the index still holds by searching a box of a million units each way, which
    // contains both lines.
    auto indexed = [tree] {
        KtArray<KtDbObjectId> ids;
        tree->context.queryExtents = PvGsExtents3d(-1e6, -1e6, -1e6, 1e6, 1e6, 1e6);
        tree->context.testExtents = false;
        (void)tree->root->search(ids, &tree->context);
        return ids.length();
    };
    ASSERT_EQ(indexed(), 2);

    s.view.setViewingSpace(2);
    // True does not mean that something was removed: it is also returned when the space has no
    // index or the id is not in it. The entry count is what tells.
    EXPECT_TRUE(s.view.removeEntIdFromSpaceIndexTree(a)) << "no index for that space";
    EXPECT_EQ(indexed(), 2);
    s.view.setViewingSpace(0);
    EXPECT_TRUE(s.view.removeEntIdFromSpaceIndexTree(a));
    EXPECT_EQ(indexed(), 1);
    EXPECT_TRUE(s.view.removeEntIdFromSpaceIndexTree(a)) << "not indexed any more";
    EXPECT_EQ(indexed(), 1);
}

TEST(PvGsViewTemp, CustomGripsDrawOnlyInsideTheirBracket)
{
    Scene s;
    BoxObject glyph;
    PvDoDrawInfo info;
    s.view.beginCustomGripDraw(info);
    EXPECT_FALSE(s.view.isCustomGripDrawing()) << "no renderer";
    // The bracket did not open without a renderer, so the draw is ignored rather than reported as
    // an error.
    s.view.drawCustomGripDO(&glyph, info);
    EXPECT_EQ(glyph.draws, 0);

    Renderer renderer;
    s.device.setRenderer(&renderer);
    CGrPolygonRegion region(kPolygonRegion);
    // Starts with a region set, so that the null found after the bracket opens proves the clip was
    // reset.
    renderer.clip = &region;
    PvGiWorldDrawImpl worldDraw;
    info.worldDraw = &worldDraw;
    // The world draw and this flag are set to the opposite of what the bracket must leave, so the
    // checks below see a real change.
    info.degradeEnabled = true;
    s.view.beginCustomGripDraw(info);
    EXPECT_TRUE(s.view.isCustomGripDrawing());
    EXPECT_EQ(info.renderer, &renderer);
    EXPECT_EQ(info.view, &s.view);
    EXPECT_TRUE(info.plotStylesOff);
    EXPECT_TRUE(info.layersIgnored);
    EXPECT_EQ(info.worldDraw, nullptr);
    EXPECT_FALSE(info.degradeEnabled);
    EXPECT_EQ(renderer.clip, nullptr);
    EXPECT_EQ(renderer.begins, 1);
    s.view.drawCustomGripDO(&glyph, info);
    // A null display object is tolerated even inside the open bracket and leaves the draw count at
    // 1.
    s.view.drawCustomGripDO(nullptr, info);
    EXPECT_EQ(glyph.draws, 1);

    s.view.endCustomGripDraw(info);
    EXPECT_FALSE(s.view.isCustomGripDrawing());
    EXPECT_EQ(renderer.ends, 1);
    // The same call that drew inside the bracket now does nothing, so a caller must open a new
    // bracket before drawing more grips.
    s.view.drawCustomGripDO(&glyph, info);
    EXPECT_EQ(glyph.draws, 1);
    s.device.setRenderer(nullptr);
}

} // namespace pvtemp
