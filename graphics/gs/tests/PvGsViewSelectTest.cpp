// Selection through a view: candidates from the device's spatial index, exact tests against the
// display objects under the view's root, and the hits handed to the application's selection set.
#include "ITavoProcInterrupter.h"
#include "ITavoViewport.h"
#include "KtDb2dPolyline.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbSortentsTable.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDisplayObject.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoManager.h"
#include "PvGsHostServices.h"
#include "PvGsHoverHLEntitySelectorCB.h"
#include "PvGsManagerImpl.h"
#include "PvGsTestFakes.h"
#include "PvGsViewImpl.h"
#include "TavoEntSelectParameter.h"
#include "TavoSelectedEntInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pvselt {

/// Answers 1 from its stopAt-th question on.
class SelectInterrupter : public ITavoProcInterrupter
{
public:
    // A stopAt of 1 interrupts at the very first question; 3 would let two questions pass. The
    // answer stays 1 afterwards because the count never falls.
    explicit SelectInterrupter(int stopAt) : stopAt(stopAt) {}

    int procControllerCall() const override { return ++calls >= stopAt ? 1 : 0; }

    int stopAt;
    // Mutable because procControllerCall is const yet has to count. The count is kept between
    // selections, so an instance that has stopped one call stops the next one too.
    mutable int calls = 0;
};

/// Answers 1 once it is on.
class SelectSwitch : public ITavoProcInterrupter
{
public:
    int procControllerCall() const override { return on ? 1 : 0; }

    // Unlike the counting interrupter, this one does not depend on how often the selector asks, so
    // a test can tie the stop to one exact test rather than to a number of questions.
    bool on = false;
};

/// A display object whose exact test the test decides: it answers hit, appends nested to the
/// paths and, with a stop switch, turns it on and asks the selector's interrupter. It records what it was given.
class SelectTestDo : public PvDoDisplayObject
{
public:
    // Called by the view once the path has led to this object. Nothing geometric is computed: the
    // answer comes from the fields below, and the arguments are recorded first, so they are on
    // record even when the test interrupts or misses.
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    PvDoSelectContext &context, PvVector<PvDoFullSubentPathGsMarker> &paths,
                    int depth) override
    {
        ++tests;
        lastDepth = depth;
        lastMode = link.getSelectionMode();
        lastMatrix = matrix;
        lastEntity = context.currentEntity;
        // The switch has to go on before the question is asked; the other way round this question
        // would still be answered 0 and the selector would learn of the stop only at a later one.
        if (stopSwitch) {
            stopSwitch->on = true;
            (void)link.checkSelectBreak();
        }
        // Appended whatever hit says, and behind whatever the caller already has in paths.
        for (const PvDoFullSubentPathGsMarker &entry : nested)
            paths.push_back(entry);
        return hit;
    }

    // True by default, so an added entity counts as hit as soon as it is tested; tests that want a
    // miss switch it off.
    bool hit = true;
    /// Turned on by the test, which then asks the selector's interrupter.
    SelectSwitch *stopSwitch = nullptr;
    // Ids here are relative to this object: they hold only what lies below it, and the view is
    // expected to put the entity's own id in front or drop the path.
    std::vector<PvDoFullSubentPathGsMarker> nested;
    int tests = 0;
    // Starts at a value no test expects, since the depths checked are 0 and -1; an object that was
    // never tested therefore cannot pass a depth check by accident. The mode below starts at -1
    // for the same reason.
    int lastDepth = 99;
    int lastMode = -1;
    PvGrMatrix3d lastMatrix;
    KtDbObjectId lastEntity;
};

/// The world box of a rectangle is the rectangle carried back through the projection and the
/// viewing matrix, over z -100..100 (a plan view), or none.
class SelectTestView : public PvFakeGsView
{
public:
    // Stands in for the real unprojection. On failure it returns before touching box, so the
    // caller must go by the answer and not by the box.
    bool getWCSExtentsByRPPExtents(const KtGePoint3d &corner1, const KtGePoint3d &corner2,
                                   KtGeExtents3d &box) override
    {
        if (!boxValid)
            return false;
        // The product maps world to projection coordinates, so its inverse takes the cursor's
        // corners back. With a projection that doubles and a viewing matrix that adds 1 to x, a
        // corner at x = 4 comes back as 4 / 2 - 1 = 1.
        const KtGeMatrix3d toWorld = (projectionMatrix() * viewingMatrix()).inverse();
        const KtGePoint3d low = toWorld * corner1;
        const KtGePoint3d high = toWorld * corner2;
        // The corners are not sorted, so corner1 has to be the lower one in x and y and the
        // matrices must not mirror. The fixed z range lets entities at z 0 be found whatever z the
        // corners have.
        box = KtGeExtents3d(KtGePoint3d(low.x, low.y, -100), KtGePoint3d(high.x, high.y, 100));
        return true;
    }

    bool boxValid = true;
};

/// What the application's selection set was handed.
struct SelectRegistered
{
    KtDbObjectId id;
    KtDbObjectId subId;
    long long marker = 0;
    // A plain pointer: copying the struct does not copy the record. Whichever entry sits in a
    // SelectTestSet is the one through which the record is destroyed.
    TavoSelectedEntInfo *info = nullptr;
    // Tells a null path pointer from a path that was given but is empty; the two mean different
    // things to the tests of nested and sub-entity hits.
    bool hasPath = false;
    PvVector<KtDbObjectId> path;
};

/// The application's selection set, reached through the host table; it owns the infos.
struct SelectTestSet
{
    // Destroys each info still listed, so a test that clears entries itself must destroy the infos
    // first, and one record must not be listed twice.
    ~SelectTestSet()
    {
        for (SelectRegistered &entry : entries)
            TavoSelectedEntInfo::destroy(entry.info);
    }

    // The reference only carries the address of this object through the view. It has to be turned
    // back with of() before anything is read, which is what the host functions installed by
    // SelectScene do.
    TavoSelectSet &set() { return *reinterpret_cast<TavoSelectSet *>(this); }

    static SelectTestSet &of(const TavoSelectSet &set)
    {
        return *reinterpret_cast<SelectTestSet *>(const_cast<TavoSelectSet *>(&set));
    }

    // In the order of registration, which the tests rely on when they check entries by index.
    std::vector<SelectRegistered> entries;
    // What the host table answers for this set. While it is true the view registers at most the
    // first nested hit, so tests that want one entry for each hit set it to false.
    bool unique = true;
};

/// A model space whose entities are indexed by the device, each drawn under the view's root by
/// a test display object: root -> model space -> entity.
struct SelectScene
{
    // The links are made from the outside in: the manager gets its database, the device its
    // manager and the view its device before the display object manager is asked to tie the view
    // to a root. Without that last tie fillSelectContext fails.
    SelectScene()
    {
        manager.setDatabase(drawing.db.get());
        device.setManager(&manager);
        view.setDevice(&device);
        view.setTavoViewport(&viewport);
        space = drawing.db->currentSpaceId();
        device.setModelSpaceId(space);
        doManager = manager.displayObjectManager();
        root = doManager->createDisplayObject();
        doManager->addViewAndDispplayObject(&view, root);
        spaceDo = new PvDoComplexDisplayObject;
        // Keyed by the space's id, because a selection path is looked up id by id from the root:
        // first the space, then the entity.
        root->addWorldDrawDisplayObject(space, spaceDo);

        // The table is one shared instance, so these functions serve whichever scene is alive.
        // They capture nothing and find their data through the set they are handed. When two
        // scenes overlap, the first to end clears the functions for both.
        PvGsHostServices &host = PvGsHostServices::instance();
        host.selectSetSelect = [](TavoSelectSet &set, KtDbObjectId id, KtDbObjectId subId,
                                  long long marker, TavoSelectedEntInfo *info,
                                  const PvVector<KtDbObjectId> *path) {
            SelectRegistered entry;
            entry.id = id;
            entry.subId = subId;
            entry.marker = marker;
            entry.info = info;
            // Recorded separately because the copy below would make a null path and an empty one
            // look alike.
            entry.hasPath = path != nullptr;
            if (path)
                entry.path = *path;
            SelectTestSet::of(set).entries.push_back(entry);
        };
        host.selectSetIsUnique = [](const TavoSelectSet &set) {
            return SelectTestSet::of(set).unique;
        };
        host.selectSetCount = [](const TavoSelectSet &set) {
            return int(SelectTestSet::of(set).entries.size());
        };
        host.selectSetInfoAt = [](TavoSelectSet &set, int i) {
            return SelectTestSet::of(set).entries[std::size_t(i)].info;
        };
    }

    // Takes the functions out again so that the next test starts with an empty host table, then
    // removes the view's display objects while the view and the manager, both members, still
    // exist.
    ~SelectScene()
    {
        PvGsHostServices &host = PvGsHostServices::instance();
        host.selectSetSelect = nullptr;
        host.selectSetIsUnique = nullptr;
        host.selectSetCount = nullptr;
        host.selectSetInfoAt = nullptr;
        doManager->deleteDisplayObject(&view);
    }

    /// A model-space entity (a line by default) indexed with selectBox and drawn by a new test
    /// display object, which it answers.
    SelectTestDo &add(const PvGsExtents3d &selectBox, KtDbEntity *entity = nullptr)
    {
        // The geometry hardly matters here: the index gets the caller's box and the display object
        // a fixed answer, so candidate search and exact test can be made to disagree at will.
        if (!entity)
            entity = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
        KtDbObject *object = nullptr;
        // EXPECT rather than ASSERT, since a fatal assertion needs a function returning void and
        // this one returns a reference.
        EXPECT_EQ(ktdbOpenKtDbObject(object, space, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(KtDbBlockTableRecord::cast(object)->appendKtDbEntity(id, entity), Tavo::eOk);
        (void)entity->close();
        (void)object->close();
        // Has to follow the append, which is what fills in the id. Index, display object and ids
        // all use that same id; if one differed, the entity would be found but not reached, or
        // never found.
        device.modelSpaceIndex()->insert(id, selectBox);
        auto *displayObject = new SelectTestDo;
        spaceDo->addWorldDrawDisplayObject(id, displayObject);
        // The position here is the number that path() and the tests use, so entities count from 0
        // in the order they were added.
        ids.push_back(id);
        return *displayObject;
    }

    /// A model-space entity regenerated by worldDraw into its real display object and indexed
    /// with the box of its geometry.
    void addDrawn(PvGiWorldDrawImpl &worldDraw, KtDbEntity *entity)
    {
        // Fatal assertions can be used because the function returns void, but they leave only this
        // function; a failed setup lets the calling test run on with fewer ids.
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, space, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        ASSERT_EQ(KtDbBlockTableRecord::cast(object)->appendKtDbEntity(id, entity), Tavo::eOk);
        (void)object->close();
        KtDbExtents extents;
        ASSERT_EQ(entity->getGeomExtents(extents), Tavo::eOk);
        unsigned int flags = 0;
        // The worldDraw must already know its view and database, so the test sets both before the
        // first call.
        PvDoDisplayObject *displayObject = worldDraw.internalDraw(entity, flags, false);
        (void)entity->close();
        ASSERT_NE(displayObject, nullptr);
        spaceDo->addWorldDrawDisplayObject(id, displayObject);
        const KtGePoint3d &lo = extents.minPoint();
        const KtGePoint3d &hi = extents.maxPoint();
        // The box of the geometry, not the geometry itself: a diagonal line gets a box far larger
        // than what is drawn, and only the exact test can tell the two apart.
        device.modelSpaceIndex()->insert(id, PvGsExtents3d(lo.x, lo.y, lo.z, hi.x, hi.y, hi.z));
        ids.push_back(id);
    }

    // The path as the view expects it: the space, then the entity. The root is not part of it,
    // because the lookup starts there.
    PvVector<KtDbObjectId> path(int i) const
    {
        PvVector<KtDbObjectId> out;
        out.push_back(space);
        out.push_back(ids[std::size_t(i)]);
        return out;
    }

    // Members are destroyed in reverse order, so the view goes before the device, the manager and
    // the drawing it refers to. Keep this order when adding members.
    PvDoTestDrawing drawing;
    PvGsManagerImpl manager;
    PvFakeGsDevice device;
    ITavoViewport viewport;
    SelectTestView view;
    KtDbObjectId space;
    PvDoManager *doManager = nullptr;
    PvDoDisplayObject *root = nullptr;
    PvDoComplexDisplayObject *spaceDo = nullptr;
    std::vector<KtDbObjectId> ids;
};

// Flat at z 0, inside the z range -100..100 that SelectTestView gives its world box, so only x and
// y decide whether an entity becomes a candidate.
PvGsExtents3d selectBox(double x0, double y0, double x1, double y1)
{
    return PvGsExtents3d(x0, y0, 0, x1, y1, 0);
}

// The window most tests use. Against it a box 10..20 lies inside, 90..150 crosses the edge and
// 500..600 is outside.
const KtGePoint3d kLow(0, 0, 0);
const KtGePoint3d kHigh(100, 100, 0);

// Both overloads copy into a std::vector, so that ids from either container can be compared with a
// list written out in the test.
std::vector<KtDbObjectId> selectIds(const KtArray<KtDbObjectId> &ids)
{
    return std::vector<KtDbObjectId>(ids.begin(), ids.end());
}

std::vector<KtDbObjectId> selectIds(const PvVector<KtDbObjectId> &ids)
{
    return std::vector<KtDbObjectId>(ids.begin(), ids.end());
}

} // namespace pvselt

using namespace pvselt;

TEST(PvGsViewSelect, NothingIsSelectedWithoutViewportDeviceOrIndex)
{
    enum Setup { kNoViewport, kNoDevice, kNoIndex, kUnsetSpace };

    for (Setup setup : {kNoViewport, kNoDevice, kNoIndex, kUnsetSpace}) {
        SCOPED_TRACE(int(setup));
        // A new scene for each setup, so that what one setup breaks cannot hide the effect of the
        // next.
        SelectScene scene;
        scene.add(selectBox(10, 10, 20, 20));
        if (setup == kNoViewport)
            scene.view.setTavoViewport(nullptr);
        else if (setup == kNoDevice)
            scene.view.setDevice(nullptr);
        else if (setup == kNoIndex)
            scene.view.setViewingSpace(1); // the device has no paper-space index
        else
            scene.view.setViewingSpace(-1);

        KtArray<KtDbObjectId> ids;
        // Filled beforehand to show that a failing hover still empties the caller's array, rather
        // than leaving old ids that look like hits.
        ids.append(scene.space);
        EXPECT_FALSE(scene.view.targetBoxHoverSelect(kLow, kHigh, ids, nullptr));
        EXPECT_TRUE(ids.isEmpty());
        // The pick behaves differently from the hover: on failure it leaves the caller's id as it
        // was, so callers must go by the answer.
        KtDbObjectId picked = scene.space;
        EXPECT_FALSE(scene.view.targetBoxPickSelect(kLow, kHigh, picked, nullptr));
        EXPECT_EQ(picked, scene.space);
        PvVector<PvDoFullSubentPathGsMarker> paths(1);
        paths.push_back(PvDoFullSubentPathGsMarker());
        EXPECT_FALSE(scene.view.windowSelect(kLow, kHigh, false, paths, nullptr));
        EXPECT_TRUE(paths.isEmpty());
        SelectTestSet set;
        TavoEntSelectParameter parameter;
        parameter.secondCorner = kHigh;
        EXPECT_FALSE(scene.view.selectByParameter(parameter, set.set(), false, nullptr));
        EXPECT_TRUE(set.entries.empty());
    }
}

TEST(PvGsViewSelect, HoverKeepsTheHitsUnderTheBoxInDrawOrder)
{
    SelectScene scene;
    scene.add(selectBox(10, 10, 20, 20));
    scene.add(selectBox(30, 30, 40, 40)).hit =
            false; // its selectBox meets the cursor, its geometry not
    scene.add(selectBox(50, 50, 60, 60));
    scene.add(selectBox(500, 500, 600, 600)); // outside the selectBox: never tested

    // Without a sort-entities table the later handle comes first.
    KtArray<KtDbObjectId> ids;
    // Entities 0, 1 and 2 are candidates and 1 misses its exact test, which leaves 2 and 0.
    EXPECT_TRUE(scene.view.targetBoxHoverSelect(kLow, kHigh, ids, nullptr));
    EXPECT_EQ(selectIds(ids), (std::vector<KtDbObjectId>{scene.ids[2], scene.ids[0]}));
    KtDbObjectId picked;
    EXPECT_TRUE(scene.view.targetBoxPickSelect(kLow, kHigh, picked, nullptr));
    // The pick takes the first id of the hover order, not the first one added.
    EXPECT_EQ(picked, scene.ids[2]);

    // The space's draw order decides once it has one: ascending draw order.
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, scene.space, KtDb::kForWrite), Tavo::eOk);
    KtDbObject *table = nullptr;
    // The last argument asks for the table to be created, as the space has none yet; the second
    // time below it is false because the table is there.
    ASSERT_EQ(KtDbBlockTableRecord::cast(object)->getSortentsTable(table, KtDb::kForWrite, true),
              Tavo::eOk);
    // Draw order starts out as handle order 0, 1, 2. After the swap entity 2 has the place of 0
    // and the reverse, so ascending order gives 2, 0. That equals the order without a table, so
    // this step alone cannot tell the two rules apart.
    ASSERT_EQ(KtDbSortentsTable::cast(table)->swapOrder(scene.ids[0], scene.ids[2]), Tavo::eOk);
    (void)table->close();
    (void)object->close();
    EXPECT_TRUE(scene.view.targetBoxHoverSelect(kLow, kHigh, ids, nullptr));
    EXPECT_EQ(selectIds(ids), (std::vector<KtDbObjectId>{scene.ids[2], scene.ids[0]}));
    ASSERT_EQ(ktdbOpenKtDbObject(object, scene.space, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(KtDbBlockTableRecord::cast(object)->getSortentsTable(table, KtDb::kForWrite, false),
              Tavo::eOk);
    // Swapping back restores 0, 1, 2, and ascending order now gives 0, 2. This is the result that
    // differs from the one without a table and shows that the table is used.
    ASSERT_EQ(KtDbSortentsTable::cast(table)->swapOrder(scene.ids[0], scene.ids[2]), Tavo::eOk);
    (void)table->close();
    (void)object->close();
    EXPECT_TRUE(scene.view.targetBoxHoverSelect(kLow, kHigh, ids, nullptr));
    EXPECT_EQ(selectIds(ids), (std::vector<KtDbObjectId>{scene.ids[0], scene.ids[2]}));
}

TEST(PvGsViewSelect, HoverOverNothingOrWithoutWorldBoxFindsNothing)
{
    SelectScene scene;
    scene.add(selectBox(10, 10, 20, 20));
    KtArray<KtDbObjectId> ids;
    KtDbObjectId picked = scene.space;
    const KtGePoint3d away(1000, 1000, 0);
    const KtGePoint3d further(1100, 1100, 0);
    // Finding nothing is a success with an empty array; false is kept for a view that cannot
    // select or was interrupted. The pick has no such distinction and answers false for a miss as
    // well.
    EXPECT_TRUE(scene.view.targetBoxHoverSelect(away, further, ids, nullptr));
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_FALSE(scene.view.targetBoxPickSelect(away, further, picked, nullptr));
    EXPECT_EQ(picked, scene.space);

    // A missing world box counts as nothing under the cursor, not as an error, so hover and window
    // both succeed with empty results.
    scene.view.boxValid = false;
    EXPECT_TRUE(scene.view.targetBoxHoverSelect(kLow, kHigh, ids, nullptr));
    EXPECT_TRUE(ids.isEmpty());
    PvVector<PvDoFullSubentPathGsMarker> paths;
    EXPECT_TRUE(scene.view.windowSelect(kLow, kHigh, false, paths, nullptr));
    EXPECT_TRUE(paths.isEmpty());
}

TEST(PvGsViewSelect, AnInterruptionMakesHoverAndWindowSelectionFail)
{
    SelectScene scene;
    SelectTestDo &first = scene.add(selectBox(10, 10, 20, 20));
    scene.add(selectBox(30, 30, 40, 40));

    // Shared by both calls below: its count is already past the limit at the second, so the window
    // selection is stopped at its first question as well.
    SelectInterrupter atOnce(1);
    KtArray<KtDbObjectId> ids;
    EXPECT_FALSE(scene.view.targetBoxHoverSelect(kLow, kHigh, ids, &atOnce));
    PvVector<PvDoFullSubentPathGsMarker> paths;
    EXPECT_FALSE(scene.view.windowSelect(kLow, kHigh, false, paths, &atOnce));
    EXPECT_EQ(first.tests, 0);

    // Stopped by an exact test: nothing more is tested and the selection fails.
    for (bool hover : {true, false}) {
        SCOPED_TRACE(hover);
        // A new scene and switch for each kind of selection, because the switch stays on once
        // turned and the test counts add up.
        SelectScene late;
        SelectSwitch stopNow;
        SelectTestDo &a = late.add(selectBox(10, 10, 20, 20));
        SelectTestDo &b = late.add(selectBox(30, 30, 40, 40));
        // Both objects get the switch, since the draw order decides which one is tested first. For
        // the same reason the check below is on the sum of the two counts and not on one of them.
        a.stopSwitch = b.stopSwitch = &stopNow;
        if (hover)
            EXPECT_FALSE(late.view.targetBoxHoverSelect(kLow, kHigh, ids, &stopNow));
        else
            EXPECT_FALSE(late.view.windowSelect(kLow, kHigh, false, paths, &stopNow));
        EXPECT_EQ(a.tests + b.tests, 1);
        // The object that raised the stop also answered that it was hit, yet its path is not kept:
        // an interrupted window selection returns no partial result.
        EXPECT_TRUE(paths.isEmpty());
    }
}

TEST(PvGsViewSelect, WindowInsideTakesOnlyWhatTheIndexFindsInside)
{
    SelectScene scene;
    SelectTestDo &inside = scene.add(selectBox(10, 10, 20, 20));
    // Reaches from 90 to 150 across the window's edge at 100, so the index reports it for a
    // crossing window but not for an inside one.
    SelectTestDo &crossing = scene.add(selectBox(90, 90, 150, 150));

    PvVector<PvDoFullSubentPathGsMarker> paths;
    ASSERT_TRUE(scene.view.windowSelect(kLow, kHigh, true, paths, nullptr));
    ASSERT_EQ(paths.length(), 1);
    EXPECT_EQ(selectIds(paths[0].path), selectIds(scene.path(0)));
    EXPECT_EQ(paths[0].gsMarker, 0);
    // The inside search already leaves it out of the candidates, so its exact test, which would
    // have answered a hit, is never asked.
    EXPECT_EQ(crossing.tests, 0);
    EXPECT_EQ(inside.lastMode, PvDoSelectionMethod::kInside);
    EXPECT_EQ(inside.lastDepth, 0);

    ASSERT_TRUE(scene.view.windowSelect(kLow, kHigh, false, paths, nullptr));
    // Two and not three: each window selection replaces the content of paths instead of adding to
    // it.
    EXPECT_EQ(paths.length(), 2);
    EXPECT_EQ(crossing.lastMode, PvDoSelectionMethod::kCrossing);
    // The index still offers this entity, but the exact test has the last word and drops it.
    crossing.hit = false;
    ASSERT_TRUE(scene.view.windowSelect(kLow, kHigh, false, paths, nullptr));
    ASSERT_EQ(paths.length(), 1);
    EXPECT_EQ(selectIds(paths[0].path), selectIds(scene.path(0)));
}

TEST(PvGsViewSelect, WireframeCarriesTheSelectorIntoTheIntegerLimitSpace)
{
    SelectScene scene;
    KtGeMatrix3d projection;
    projection(0, 0) = projection(1, 1) = 2.0;
    KtGeMatrix3d viewing;
    viewing(0, 3) = 1.0;
    KtGeMatrix3d toLimit;
    toLimit(0, 0) = toLimit(1, 1) = 10.0;
    scene.view.setProjection(projection);
    scene.view.setViewing(viewing);
    scene.view.setWcsTo2dLimit(toLimit);
    scene.view.setMode(0);

    // The values are chosen for rounding and range: -1.06 and 3.05 end up between integers, and
    // 1e12 becomes far too large for a 32-bit integer.
    const KtGePoint3d corners[2] = {{-1.0, -1.06, 0}, {1e12, 3.05, 0}};
    PvDoSelectorLink selector;
    PvDoSelectorLink::initSelectorEx(PvDoSelectionMethod::kWindow, PvDoSelectionMethod::kCrossing,
                                     2, corners, &scene.view, selector);
    // Both settings go in before fillSelectContext, which copies them into the view's select
    // context, where they are checked further down.
    selector.setViewSelectMode(1);
    selector.setIncludeInvisible(true);
    // Changes the selector in place: its vertices are replaced by their positions in the limit
    // space, and the selector is marked as carried.
    ASSERT_TRUE(scene.view.fillSelectContext(selector));

    // Half, one to the left, ten times: (-15, -5.3) and (5e12 - 10, 15.25).
    EXPECT_NEAR(selector.getVertexList()[0].x, -15.0, 1e-9);
    EXPECT_NEAR(selector.getVertexList()[0].y, -5.3, 1e-9);
    KtGePoint2d lo, hi;
    selector.getExtents(lo, hi);
    // -15 + 0.5 = -14.5 is cut to -14, and -5.3 + 0.5 = -4.8 to -4. The upper y is 15.25 + 0.5 =
    // 15.75, cut to 15.
    EXPECT_EQ(lo, KtGePoint2d(-14, -4)); // half up, then toward zero
    // 5e12 - 10 does not fit an int, so x is held at the largest one, 2147483647, instead of
    // wrapping round to a wrong or negative limit.
    EXPECT_EQ(hi, KtGePoint2d(2147483647.0, 15));
    EXPECT_TRUE(selector.getSelectTrans());
    KtGeMatrix3d matrix;
    selector.getSelectMat(matrix);
    // The matrix stays the identity, and the context's useMatrix stays false, because the points
    // themselves have been moved; applying a matrix as well would carry them twice.
    EXPECT_TRUE(matrix.isEqualTo(KtGeMatrix3d::kIdentity));

    const PvDoSelectContext &context = scene.view.selectContext();
    EXPECT_EQ(context.view, &scene.view);
    EXPECT_EQ(context.rootDisplayObject, scene.root);
    EXPECT_EQ(context.manager, scene.doManager);
    EXPECT_EQ(context.drawInfo, scene.view.drawInfo());
    EXPECT_TRUE(context.collectPaths);
    EXPECT_FALSE(context.useMatrix);
    EXPECT_EQ(context.viewSelectMode, 1);
    EXPECT_TRUE(context.includeInvisible);

    // A filled selector is not carried a second time.
    scene.add(selectBox(10, 10, 20, 20));
    bool stop = false;
    EXPECT_TRUE(scene.view.selectMainEntity(selector, scene.path(0), stop));
    // Carried once more, the first x would be -15 / 2 - 1 = -8.5, times ten -85. The unchanged -15
    // shows that selectMainEntity respects the mark set by the first fill.
    EXPECT_NEAR(selector.getVertexList()[0].x, -15.0, 1e-9);
}

TEST(PvGsViewSelect, ShadedModesSelectThroughProjectionAndViewing)
{
    SelectScene scene;
    KtGeMatrix3d projection;
    projection(0, 0) = 2.0;
    KtGeMatrix3d viewing;
    viewing(1, 3) = 3.0;
    scene.view.setProjection(projection);
    scene.view.setViewing(viewing);
    scene.view.setMode(3);
    const KtGePoint3d corners[2] = {{1, 2, 0}, {3, 4, 0}};
    PvDoSelectorLink selector;
    PvDoSelectorLink::initSelectorEx(PvDoSelectionMethod::kWindow, PvDoSelectionMethod::kCrossing,
                                     2, corners, &scene.view, selector);
    ASSERT_TRUE(scene.view.fillSelectContext(selector));
    // The opposite of the wireframe case: the selector keeps its corners, and the matrix that
    // relates the geometry to them is stored for the exact tests instead.
    EXPECT_EQ(selector.getVertexList()[1], corners[1]);
    KtGeMatrix3d matrix;
    selector.getSelectMat(matrix);
    EXPECT_TRUE(matrix.isEqualTo(projection * viewing));
    EXPECT_TRUE(scene.view.selectContext().useMatrix);

    // A view whose device has no display objects for it cannot select.
    SelectTestView bare;
    bare.setDevice(&scene.device);
    EXPECT_FALSE(bare.fillSelectContext(selector));
}

TEST(PvGsViewSelect, AMainEntityHitIsRegisteredWithTheSelectorsInfo)
{
    SelectScene scene;
    SelectTestDo &target = scene.add(selectBox(10, 10, 20, 20));
    SelectTestSet set;
    TavoEntSelectParameter parameter;
    parameter.points.push_back(KtGePoint3d(1, 2, 0));
    parameter.points.push_back(KtGePoint3d(5, 6, 0));
    PvDoSelectorLink selector;
    selector.set(parameter, set.set(), &scene.view);
    // A value of the selector's own, expected to arrive unchanged in the info record of every hit
    // it registers.
    selector.setEntitySelectInfoValue(7);

    // Starts as true to prove that the call resets it; a caller looping over candidates would
    // otherwise stop on a stale value.
    bool stop = true;
    ASSERT_TRUE(scene.view.selectMainEntity(selector, scene.path(0), stop));
    EXPECT_FALSE(stop);
    EXPECT_EQ(target.lastDepth, 0);
    EXPECT_EQ(target.lastEntity, scene.ids[0]);
    EXPECT_EQ(target.lastMatrix.classBits(), 0u);
    ASSERT_EQ(set.entries.size(), 1u);
    const SelectRegistered &entry = set.entries[0];
    EXPECT_EQ(entry.id, scene.ids[0]);
    EXPECT_TRUE(entry.subId.isNull());
    // Marker -1 with no sub id and no path is how a hit on the whole entity is registered.
    EXPECT_EQ(entry.marker, -1);
    EXPECT_FALSE(entry.hasPath);
    ASSERT_NE(entry.info, nullptr);
    EXPECT_EQ(entry.info->selType, PvDoSelectionMethod::kWindow);
    EXPECT_EQ(entry.info->selMode, PvDoSelectionMethod::kCrossing);
    EXPECT_EQ(entry.info->value, 7);
    ASSERT_EQ(entry.info->points.length(), 2);
    EXPECT_EQ(entry.info->points[1], KtGePoint3d(5, 6, 0));

    // A path that does not lead to a display object selects nothing.
    PvVector<KtDbObjectId> elsewhere;
    // Three ways for the lookup to fail: a first id that is not a space under the root, a known
    // space with an entity that is not drawn there, and an empty path.
    elsewhere.push_back(scene.drawing.addLine());
    elsewhere.push_back(scene.ids[0]);
    PvVector<KtDbObjectId> missing = scene.path(0);
    missing[1] = scene.drawing.addLine();
    for (const PvVector<KtDbObjectId> &path : {elsewhere, missing, PvVector<KtDbObjectId>()})
        EXPECT_FALSE(scene.view.selectMainEntity(selector, path, stop));
    EXPECT_EQ(set.entries.size(), 1u);

    // Without the application's set the info record is freed again.
    PvGsHostServices::instance().selectSetSelect = nullptr;
    // The answer reports the exact test, not the registration, so it stays true although nothing
    // could be registered.
    EXPECT_TRUE(scene.view.selectMainEntity(selector, scene.path(0), stop));
}

TEST(PvGsViewSelect, NestedHitsAreRegisteredBelowTheReference)
{
    struct Case
    {
        // Whether the reference is a KtDb2dPolyline, whose nested hits are its own vertices; these
        // are reported by marker only, with the path left empty.
        bool polyline;
        bool unique;
        int before; // entries in paths before the call
    };

    for (const Case &c : {Case{false, false, 0}, Case{false, true, 0}, Case{false, true, 1},
                          Case{true, false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.polyline << c.unique << c.before);
        SelectScene scene;
        KtDbEntity *entity = nullptr;
        if (c.polyline) {
            KtArray<KtGePoint3d> vertices;
            vertices.append(KtGePoint3d(0, 0, 0));
            vertices.append(KtGePoint3d(5, 0, 0));
            entity = new KtDb2dPolyline(KtDb::kSimplePoly2d, vertices);
        }
        SelectTestDo &reference = scene.add(selectBox(10, 10, 20, 20), entity);
        // Only the ids are needed, as distinct names for things below the reference; no display
        // object is made for these lines.
        const KtDbObjectId inner = scene.drawing.addLine();
        const KtDbObjectId outer = scene.drawing.addLine();
        const KtDbObjectId deeper = scene.drawing.addLine();
        PvDoFullSubentPathGsMarker first;
        first.path.push_back(inner);
        first.gsMarker = 7;
        PvDoFullSubentPathGsMarker second;
        second.path.push_back(outer);
        second.path.push_back(deeper);
        second.gsMarker = 9;
        reference.nested = {first, second};

        SelectTestSet set;
        // With a unique set, only the first hit overall is registered, and entries already in
        // paths count as earlier hits.
        set.unique = c.unique;
        PvDoSelectorLink selector;
        selector.setSelectSet(&set.set());
        PvVector<PvDoFullSubentPathGsMarker> paths;
        for (int i = 0; i < c.before; ++i)
            paths.push_back(PvDoFullSubentPathGsMarker());
        bool stop = true;
        ASSERT_TRUE(scene.view.selectNestedEntity(selector, scene.path(0), paths, stop));
        EXPECT_FALSE(stop);
        // Nested tests pass depth -1 where the main entity test passes 0.
        EXPECT_EQ(reference.lastDepth, -1);
        // New hits go behind the caller's entries, unlike windowSelect, which clears the vector
        // first.
        ASSERT_EQ(paths.length(), c.before + 2);
        const PvDoFullSubentPathGsMarker &a = paths[c.before];
        const PvDoFullSubentPathGsMarker &b = paths[c.before + 1];
        const KtDbObjectId ref = scene.ids[0];
        if (c.polyline) {
            // The markers alone name the vertices.
            EXPECT_TRUE(a.path.isEmpty());
            EXPECT_TRUE(b.path.isEmpty());
        } else {
            // The display object reported only what lies below it, and the view has put the
            // reference's id in front: {outer, deeper} becomes {ref, outer, deeper}.
            EXPECT_EQ(selectIds(a.path), (std::vector<KtDbObjectId>{ref, inner}));
            EXPECT_EQ(selectIds(b.path), (std::vector<KtDbObjectId>{ref, outer, deeper}));
        }

        // Not unique gives both hits. Unique gives one if paths was empty before the call and none
        // if it already held an entry.
        const std::size_t expected = c.unique ? (c.before == 0 ? 1 : 0) : 2;
        ASSERT_EQ(set.entries.size(), expected);
        for (std::size_t i = 0; i < expected; ++i) {
            const SelectRegistered &entry = set.entries[i];
            EXPECT_EQ(entry.id, ref);
            EXPECT_EQ(entry.marker, i == 0 ? 7 : 9);
            if (c.polyline) {
                EXPECT_TRUE(entry.subId.isNull());
                EXPECT_FALSE(entry.hasPath);
            } else {
                // The sub id is the innermost one, the last of the nested path: inner for the
                // first hit and deeper, not outer, for the second.
                EXPECT_EQ(entry.subId, i == 0 ? inner : deeper);
                EXPECT_TRUE(entry.hasPath);
                EXPECT_EQ(selectIds(entry.path), selectIds(i == 0 ? a.path : b.path));
            }
        }
    }
}

TEST(PvGsViewSelect, SubEntityHitsAreRegisteredByTheirLastIdWithAnEmptyPath)
{
    SelectScene scene;
    SelectTestDo &entity = scene.add(selectBox(10, 10, 20, 20));
    const KtDbObjectId inner = scene.drawing.addLine();
    PvDoFullSubentPathGsMarker hit;
    hit.path.push_back(inner);
    hit.gsMarker = 4;
    PvDoFullSubentPathGsMarker bare;
    bare.gsMarker = 5;
    entity.nested = {hit, bare};
    SelectTestSet set;
    // Needed to see both hits registered; a unique set would take only the first.
    set.unique = false;
    PvDoSelectorLink selector;
    selector.setSelectSet(&set.set());
    PvVector<PvDoFullSubentPathGsMarker> paths;
    bool stop = true;
    ASSERT_TRUE(scene.view.selectSubEntity(selector, scene.path(0), paths, stop));
    ASSERT_EQ(paths.length(), 2);
    // The ids are removed from the returned path and live on only as the sub id of the registered
    // entry.
    EXPECT_TRUE(paths[0].path.isEmpty());
    ASSERT_EQ(set.entries.size(), 2u);
    EXPECT_EQ(set.entries[0].subId, inner);
    EXPECT_EQ(set.entries[0].marker, 4);
    // The path is handed over although it is empty, which sets this hit apart from the next one:
    // that has a marker but no id below the entity, so it gets neither sub id nor path.
    EXPECT_TRUE(set.entries[0].hasPath);
    EXPECT_TRUE(set.entries[0].path.isEmpty());
    EXPECT_TRUE(set.entries[1].subId.isNull());
    EXPECT_FALSE(set.entries[1].hasPath);

    // No hit below the entity: the entity itself is registered.
    entity.nested.clear();
    // clear() would drop the pointers without freeing the records, so they are destroyed here
    // before the set's destructor loses sight of them.
    for (SelectRegistered &registered : set.entries)
        TavoSelectedEntInfo::destroy(registered.info);
    set.entries.clear();
    ASSERT_TRUE(scene.view.selectSubEntity(selector, scene.path(0), paths, stop));
    ASSERT_EQ(set.entries.size(), 1u);
    // The same marker as for a main entity hit, so a selection of sub-entities still yields
    // something for an entity without any.
    EXPECT_EQ(set.entries[0].marker, -1);
}

TEST(PvGsViewSelect, ParameterFlagsChooseTheTest)
{
    struct Case
    {
        int flags;
        long long marker;
        int pathLength; // of the registered path; -1 none
    };

    // Flags 0 tests the main entity (marker -1, no path), 1 the sub-entities (marker kept, empty
    // path) and 2 the nested entities (path of entity and line, so length 2). With both bits set
    // the nested test wins.
    for (const Case &c : {Case{0, -1, -1}, Case{1, 3, 0}, Case{2, 3, 2}, Case{3, 3, 2}}) {
        SCOPED_TRACE(c.flags);
        SelectScene scene;
        SelectTestDo &entity = scene.add(selectBox(10, 10, 20, 20));
        PvDoFullSubentPathGsMarker hit;
        hit.path.push_back(scene.drawing.addLine());
        hit.gsMarker = 3;
        entity.nested = {hit};
        SelectTestSet set;
        TavoEntSelectParameter parameter;
        parameter.points.push_back(kLow);
        parameter.points.push_back(kHigh);
        parameter.firstCorner = kLow;
        parameter.secondCorner = kHigh;
        parameter.flags = c.flags;
        ASSERT_TRUE(scene.view.selectByParameter(parameter, set.set(), true, nullptr));
        ASSERT_EQ(set.entries.size(), 1u);
        EXPECT_EQ(set.entries[0].marker, c.marker);
        EXPECT_EQ(set.entries[0].hasPath ? set.entries[0].path.length() : -1, c.pathLength);
    }
}

TEST(PvGsViewSelect, APickRewritesTheSetAsAPickAtThePickPoint)
{
    SelectScene scene;
    SelectTestDo &entity = scene.add(selectBox(10, 10, 20, 20));
    entity.hit = false;
    SelectTestSet set;
    SelectRegistered earlier;
    earlier.id = scene.drawing.addLine();
    // The set destroys this record after the push_back below; earlier keeps a second pointer to
    // it, through which the rewriting is checked.
    earlier.info = TavoSelectedEntInfo::create();
    earlier.info->selType = PvDoSelectionMethod::kWindow;
    earlier.info->selMode = PvDoSelectionMethod::kCrossing;
    earlier.info->points.push_back(KtGePoint3d(1, 1, 0));
    earlier.info->points.push_back(KtGePoint3d(2, 2, 0));
    set.entries.push_back(earlier);
    // The rewriting goes through all entries of the set and has to pass over one that has no
    // record.
    set.entries.push_back(SelectRegistered()); // without info

    TavoEntSelectParameter parameter;
    parameter.points.push_back(KtGePoint3d(12, 12, 0));
    parameter.selectionType = PvDoSelectionMethod::kPoint;
    // Differs from the parameter's own point (12, 12, 0) in y and z, so the checks can tell which
    // of the two ends up in the records.
    const KtGePoint3d pick(12, 13, 14);
    // Answers true though the entity is missed; the size of the set, not the answer, tells whether
    // something was hit. Earlier entries are rewritten even then.
    EXPECT_TRUE(scene.view.selectByPickParam(parameter, pick, scene.ids[0], set.set(), nullptr));
    ASSERT_EQ(set.entries.size(), 2u); // not hit: nothing registered
    EXPECT_EQ(entity.tests, 1);
    EXPECT_EQ(earlier.info->selType, PvDoSelectionMethod::kPoint);
    // Only the type and the points are rewritten; the selection mode of an earlier entry is kept.
    EXPECT_EQ(earlier.info->selMode, PvDoSelectionMethod::kCrossing);
    ASSERT_EQ(earlier.info->points.length(), 1);
    EXPECT_EQ(earlier.info->points[0], pick);

    entity.hit = true;
    EXPECT_TRUE(scene.view.selectByPickParam(parameter, pick, scene.ids[0], set.set(), nullptr));
    ASSERT_EQ(set.entries.size(), 3u);
    ASSERT_EQ(set.entries[2].info->points.length(), 1);
    // A new hit gets the pick point as well and not the point given in the parameter, so old and
    // new entries agree.
    EXPECT_EQ(set.entries[2].info->points[0], pick);
}

TEST(PvGsHoverHLEntitySelectorCB, TestsWithTheWalksInterrupterAndPutsTheOwnBack)
{
    SelectScene scene;
    SelectTestDo &entity = scene.add(selectBox(10, 10, 20, 20));
    SelectSwitch own;
    SelectSwitch walk;
    PvDoSelectorLink selector;
    // The callback borrows the selector: for the length of one test it puts in the interrupter of
    // the walk, and this one must be back afterwards.
    selector.setInterrupter(&own);
    PvGsHoverHLEntitySelectorCB callback(&scene.view, &selector);
    bool stop = true;
    EXPECT_TRUE(callback.isSelected(nullptr, scene.path(0), stop, &walk));
    EXPECT_FALSE(stop);
    EXPECT_EQ(selector.getInterrupter(), &own);

    // The test asks the walk's interrupter, which stops it.
    entity.stopSwitch = &walk;
    callback.isSelected(nullptr, scene.path(0), stop, &walk);
    EXPECT_TRUE(stop);
    EXPECT_FALSE(own.on);
    EXPECT_EQ(selector.getInterrupter(), &own);
}

TEST(PvGsViewSelect, TheNeverSelectingOperationsAnswerFalse)
{
    SelectScene scene;
    scene.add(selectBox(10, 10, 20, 20));
    PvDoFullSubentPathGsMarker marker;
    marker.gsMarker = 5;
    // The entity lies under the box and would be hit, so the false comes from the operation
    // itself, and the caller's marker is left alone.
    EXPECT_FALSE(scene.view.objectSnapingSelect(kLow, kHigh, marker, nullptr));
    EXPECT_EQ(marker.gsMarker, 5);
    PvVector<PvDoFullSubentPathGsMarker> paths;
    const KtGePoint3d points[2] = {kLow, kHigh};
    EXPECT_FALSE(scene.view.complexSelect('W', points, 2, paths, nullptr));
    EXPECT_TRUE(paths.isEmpty());
    PvDoSelectorLink selector;
    KtArray<KtDbObjectId> ids;
    EXPECT_FALSE(scene.view.selectEntities(selector, ids, nullptr));
    EXPECT_TRUE(ids.isEmpty());
}

TEST(PvGsViewSelect, RealLinesAreHitWhereTheyAreDrawnNotWhereTheirBoxesReach)
{
    // A plan view of 640 x 480 on (-10, -10)-(30, 30) in 2D wireframe: the records are in the
    // integer limit space, and the selector must be carried there to meet them.
    SelectScene scene;
    scene.device.setSize(640, 480);
    scene.view.zoomToExtents(KtGeExtents3d(KtGePoint3d(-10, -10, 0), KtGePoint3d(30, 30, 0)), 640,
                             480);
    scene.view.setLayersOf(*scene.drawing.db);
    PvGiWorldDrawImpl worldDraw;
    // View and database must be set before addDrawn, which regenerates the entities through this
    // object.
    worldDraw.setCurrentGsView(&scene.view);
    worldDraw.context()->setDatabase(scene.drawing.db.get());
    scene.addDrawn(worldDraw, new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)));
    // Runs along y = x + 20 for x from 0 to 10, so its box 0..10 by 20..30 is mostly empty.
    scene.addDrawn(worldDraw, new KtDbLine(KtGePoint3d(0, 20, 0), KtGePoint3d(10, 30, 0)));

    // Corners in projection coordinates of a world square of half-size r about (x, y).
    const KtGeMatrix3d projection = scene.view.projectionMatrix();
    // Applies the projection alone, so it gives the right corners only while the viewing matrix
    // leaves the points where they are.
    auto around = [&](double x, double y, double r, KtGePoint3d &low, KtGePoint3d &high) {
        low = projection * KtGePoint3d(x - r, y - r, 0);
        high = projection * KtGePoint3d(x + r, y + r, 0);
    };

    struct Case
    {
        double x, y;
        // Positions in scene.ids, in the order the hover is expected to return them.
        std::vector<int> hits;
    };

    const Case cases[] = {
            {5, 0, {0}},  // on the first line
            {5, 25, {1}}, // on the diagonal
            {1, 29, {}},  // inside the diagonal's box, far from its geometry
            {5, 10, {}},  // between them
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        KtGePoint3d low, high;
        // With half a unit to each side, the point (1, 29) stays a miss: the diagonal is at y = 21
        // there, about 5.7 units away at its nearest, although the index offers the line as a
        // candidate.
        around(c.x, c.y, 0.5, low, high);
        KtArray<KtDbObjectId> ids;
        ASSERT_TRUE(scene.view.targetBoxHoverSelect(low, high, ids, nullptr));
        std::vector<KtDbObjectId> expected;
        for (int i : c.hits)
            expected.push_back(scene.ids[std::size_t(i)]);
        EXPECT_EQ(selectIds(ids), expected);
    }

    // A window over both lines takes the whole first line only.
    KtGePoint3d low = projection * KtGePoint3d(-1, -1, 0);
    // The upper y of 26 cuts the diagonal, which runs on to 30, while the first line fits
    // entirely. An inside window therefore gives one path and a crossing window two.
    KtGePoint3d high = projection * KtGePoint3d(11, 26, 0);
    PvVector<PvDoFullSubentPathGsMarker> paths;
    ASSERT_TRUE(scene.view.windowSelect(low, high, true, paths, nullptr));
    ASSERT_EQ(paths.length(), 1);
    EXPECT_EQ(selectIds(paths[0].path), selectIds(scene.path(0)));
    ASSERT_TRUE(scene.view.windowSelect(low, high, false, paths, nullptr));
    EXPECT_EQ(paths.length(), 2);
}

TEST(PvGsViewSelect, PaperSpaceSelectsThroughItsFlatIndex)
{
    SelectScene scene;
    // Has the same box as the line on the sheet, so it would turn up in the results if the wrong
    // index were searched.
    scene.add(selectBox(10, 10, 20, 20)); // model space is not searched
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(scene.drawing.db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId paper;
    ASSERT_EQ(table->getAt(L"*Paper_Space", paper), Tavo::eOk);
    (void)table->close();
    scene.device.setPaperSpaceId(paper);
    // Viewing space 1 makes the view use the device's paper space id and index; both must be
    // there, or selection fails as in the first test.
    scene.view.setViewingSpace(1);
    auto *paperDo = new PvDoComplexDisplayObject;
    scene.root->addWorldDrawDisplayObject(paper, paperDo);
    const KtDbObjectId sheetLine = scene.drawing.addLine();
    // This index is two-dimensional, so no z takes part in finding the candidates.
    scene.device.paperSpaceIndex()->insert(sheetLine, PvGsExtents2d(10, 10, 20, 20));
    auto *drawn = new SelectTestDo;
    paperDo->addWorldDrawDisplayObject(sheetLine, drawn);

    KtArray<KtDbObjectId> ids;
    ASSERT_TRUE(scene.view.targetBoxHoverSelect(kLow, kHigh, ids, nullptr));
    EXPECT_EQ(selectIds(ids), std::vector<KtDbObjectId>{sheetLine});
    PvVector<PvDoFullSubentPathGsMarker> paths;
    ASSERT_TRUE(scene.view.windowSelect(kLow, kHigh, true, paths, nullptr));
    ASSERT_EQ(paths.length(), 1);
    // The path starts with the paper space's id, which is also the key its display object was
    // added under; with the model space's id the lookup would end in the wrong branch.
    EXPECT_EQ(selectIds(paths[0].path), (std::vector<KtDbObjectId>{paper, sheetLine}));
}
