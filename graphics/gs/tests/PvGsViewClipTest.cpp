/*
 * Tests how a view cuts its drawing area and looks up layer traits: outlines given by a caller or
 * traced from a clip entity, the inside test, the virtual boundary around the field, and the layer
 * records shared with external references. A test builds an in-memory drawing, ties it through a
 * manager to a device, gives the view that device and a size with plan(), then calls the view and
 * reads the result back. View replaces the clip tracer with one that plays back scripted loops and
 * counts its calls, so a test can tell a fresh trace from a reused one. Views, managers and
 * devices live on the stack and refer to each other by plain pointers, so declaration order and
 * the fixtures' destructors matter.
 */
#include "ITavoViewport.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbViewport.h"
#include "KtRxModuleGlobal.h"
#include "PvGiClipBoundaryBuilder.h"
#include "PvGiLayerTraitsData.h"
#include "PvGsDeviceImpl.h"
#include "PvGsEnvironment.h"
#include "PvGsManagerImpl.h"
#include "PvGsModelImpl.h"
#include "PvGsPlanTestView.h"
#include "PvGsViewImpl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "CGrPolygonRegion.h"

namespace pvclip {

/// A database without document.
struct Drawing
{
    // The runtime is started once per process, guarded by the module singleton, because several
    // tests build a Drawing. The classes are registered before the database is created, as the
    // database is built from them.
    Drawing()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = std::make_unique<KtDbDatabase>(true, true);
    }

    /// Adds the object and closes it; its id.
    KtDbObjectId add(KtDbObject *object)
    {
        // The object is closed here, so callers go on with the id and must open the object again
        // to touch it. The checks are EXPECT, not ASSERT, because a function returning a value
        // cannot use ASSERT.
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    /// A new layer called name; its id.
    KtDbObjectId addLayer(const wchar_t *name, KtDbDatabase *in = nullptr)
    {
        KtDbDatabase *target = in ? in : db.get();
        KtDbLayerTable *table = nullptr;
        // The table stays open for write until the new record is in it and closed. Leaving either
        // one open would make a later open of the same object fail, for instance when the view
        // reads the layers.
        EXPECT_EQ(target->getLayerTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *layer = new KtDbLayerTableRecord;
        EXPECT_EQ(layer->setName(name), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, layer), Tavo::eOk);
        EXPECT_EQ(layer->close(), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        return id;
    }

    /// A loose viewport entity, its clip entity a line when clipped; its id.
    KtDbObjectId addViewport(bool clipped, bool locked = false)
    {
        auto *viewport = new KtDbViewport;
        if (clipped) {
            // The line goes into the database first because the viewport stores an id, which
            // exists after the add.
            const KtDbObjectId line = add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
            EXPECT_EQ(viewport->setNonRectClipEntityId(line), Tavo::eOk);
        }
        if (locked) {
            EXPECT_EQ(viewport->setLocked(), Tavo::eOk);
        }
        return add(viewport);
    }

    std::unique_ptr<KtDbDatabase> db;
};

/// Answers the loops given to it, in world coordinates, and counts its calls.
class ScriptedBuilder : public PvGiClipBoundaryBuilder
{
public:
    // The loops are taken by value, so a builder keeps the script it was made with even if the
    // view's loops change later. The counter is a pointer into the view, which therefore has to
    // outlive the builder.
    ScriptedBuilder(std::vector<std::vector<KtGePoint3d>> loops, int *calls, int sizeError)
        : m_loops(std::move(loops)), m_calls(calls), m_sizeError(sizeError)
    {}

    bool buildClipBoundary(KtGiDrawable *drawable) override
    {
        // Counted before the null check, so a call with no drawable shows up in the tests as well.
        ++*m_calls;
        if (!drawable)
            return false;
        for (const auto &loop : m_loops) {
            // Loops are flattened: the points of all of them lie back to back in one array, and
            // loopSizes says how many belong to each. Two loops of 4 and 3 points give sizes {4,
            // 3} and 7 points.
            ++loopCount;
            loopSizes.push_back(static_cast<int>(loop.size()));
            for (const KtGePoint3d &p : loop)
                points.append(p);
        }
        // Changes the reported size and not the points. With a loop of 3 points and an error of 5
        // the builder reports 8 while it holds 3. Without loops there is no first size to change.
        if (loopCount)
            loopSizes[0] += m_sizeError;
        // An empty script counts as a failed trace.
        return loopCount != 0;
    }

private:
    std::vector<std::vector<KtGePoint3d>> m_loops;
    int *m_calls;
    int m_sizeError;
};

/// A view whose clip tracer and inner state the tests reach.
class View : public PvGsPlanTestView
{
public:
    using PvGsPlanTestView::PvGsPlanTestView;

    PvGiClipBoundaryBuilder *newClipBoundaryBuilder() const override
    {
        // A new builder per call, made from the present loops and sizeError, so a test can change
        // the script between two calls on the same view.
        return new ScriptedBuilder(loops, &builderCalls, sizeError);
    }

    const PvGsViewLayerInfo &layerInfo() const { return m_layerInfo; }

    double minimumZoomField() const { return m_minimumZoomField; }

    std::vector<std::vector<KtGePoint3d>> loops;
    int sizeError = 0; ///< added to the first loop's size the builder reports
    // Mutable because newClipBoundaryBuilder() is const and still hands out a pointer for
    // counting.
    mutable int builderCalls = 0;
};

/// The integer box of the view's clip region.
CGrDCRect box(PvGsViewImpl &view)
{
    // A box holds just the outer limits of the region: a hole or a slanted edge does not show in
    // it, so the tests that use it choose outlines whose limits tell the cases apart.
    CGrDCRect b;
    view.getClipRegion()->getRegionBox(b);
    return b;
}

// Corners run from left top over right top and right bottom to left bottom, without repeating the
// first. Index 3 is therefore the left bottom corner, which the first test moves.
std::vector<KtGePoint2d> square(double left, double top, double right, double bottom)
{
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

} // namespace pvclip

using namespace pvclip;

TEST(PvGsViewClip, SameOutlineLeavesTheRegionAndAChangedOneRebuildsIt)
{
    View view;
    std::vector<KtGePoint2d> points = square(10, 10, 50, 40);
    const int counts[] = {4};
    view.setViewportClipRegion(1, counts, points.data());
    ASSERT_FALSE(view.getClipRegion()->isNull());

    // Emptied behind the view's back: an unchanged outline does not build it again.
    view.getClipRegion()->setNull();
    // If the view rebuilt the region on every call it would be filled again here. It stays null
    // because the counts and points equal those stored by the first call.
    view.setViewportClipRegion(1, counts, points.data());
    EXPECT_TRUE(view.getClipRegion()->isNull());

    // Moves the left bottom corner from (10, 40) to (10, 45). One changed point with equal counts
    // is enough for a rebuild, and the box bottom goes from 40 to 45.
    points[3] = KtGePoint2d(10, 45);
    view.setViewportClipRegion(1, counts, points.data());
    ASSERT_FALSE(view.getClipRegion()->isNull());
    EXPECT_EQ(box(view).bottom, 45);

    view.removeViewportClipRegion();
    EXPECT_TRUE(view.getClipRegion()->isNull());
    PvVector<int> storedCounts;
    PvVector<KtGePoint2d> storedPoints;
    // Removing has to clear the stored outline too, not just the region. Otherwise setting the
    // same outline again would look unchanged and leave the view without its clip.
    view.viewportClipRegion(storedCounts, storedPoints);
    EXPECT_TRUE(storedCounts.isEmpty());
    EXPECT_TRUE(storedPoints.isEmpty());
}

TEST(PvGsViewClip, BadOutlinesLeaveNoClipAndPixelsRoundHalfAwayFromZero)
{
    View view;
    const std::vector<KtGePoint2d> points = square(0, 0, 5, 5);
    // The first contour is good and the second is not. One bad count discards the whole outline,
    // so no part of it is kept.
    const int negative[] = {4, -1};
    const int fine[] = {4};

    struct Case
    {
        const char *name;
        int contours;
        const int *counts;
        const KtGePoint2d *points;
    } cases[] = {
            {"no counts", 1, nullptr, points.data()},
            {"no contours", 0, fine, points.data()},
            {"no points", 1, fine, nullptr},
            {"a negative count", 2, negative, points.data()},
    };

    for (const Case &c : cases) {
        // A good outline is set first in each round, so the empty result comes from the bad call
        // clearing it and not from a view that had nothing to begin with.
        view.setViewportClipRegion(1, fine, points.data());
        view.setViewportClipRegion(c.contours, c.counts, c.points);
        PvVector<int> counts;
        PvVector<KtGePoint2d> stored;
        view.viewportClipRegion(counts, stored);
        EXPECT_TRUE(counts.isEmpty()) << c.name;
        EXPECT_TRUE(stored.isEmpty()) << c.name;
        EXPECT_TRUE(view.getClipRegion()->isNull()) << c.name;
        // With no contours stored the inside test falls back to the view's rectangle, which
        // contains its own corner.
        EXPECT_TRUE(view.pointInViewport(KtGePoint2d(0, 0))) << c.name << ": the rectangle";
    }

    // The halves with both signs tell the rounding rules apart: 2.5 gives 3 and -2.5 gives -3,
    // where adding 0.5 and taking the floor would give -2. In the same way -0.5 gives -1 and not
    // 0, while 0.49 stays below the half and gives 0.
    const std::vector<KtGePoint2d> halves = {{2.5, -2.5}, {-0.5, 0.49}, {7.5, 3}};
    const int three[] = {3};
    view.setViewportClipRegion(1, three, halves.data());
    PvVector<int> counts;
    PvVector<KtGsDCPoint> pixels;
    view.viewportClipRegion(counts, pixels);
    ASSERT_EQ(pixels.length(), 3);
    EXPECT_EQ(pixels[0].x, 3);
    EXPECT_EQ(pixels[0].y, -3);
    EXPECT_EQ(pixels[1].x, -1);
    EXPECT_EQ(pixels[1].y, 0);
    EXPECT_EQ(pixels[2].x, 8);

    // The integer form hands its points on as they are.
    const KtGsDCPoint whole[] = {{1, 1}, {9, 1}, {9, 7}, {1, 7}};
    view.setViewportClipRegion(1, fine, whole);
    EXPECT_EQ(box(view).right, 9);
    EXPECT_EQ(box(view).bottom, 7);
}

TEST(PvGsViewClip, OutlineOfAClippedViewportIsCutToItsRectangle)
{
    Drawing drawing;
    const KtDbObjectId clipped = drawing.addViewport(true);
    const KtDbObjectId plain = drawing.addViewport(false);
    // Sticks out of the 200 x 100 rectangle on all four sides, so the box shows for each side
    // whether it was cut.
    const std::vector<KtGePoint2d> larger = square(-20, -10, 220, 130);
    const int counts[] = {4};

    // Window id, then the viewport entity. The two views differ in the entity alone, so the cut
    // can be put down to its clip entity.
    View cut(2, clipped);
    cut.plan(200, 100, 20, 10);
    cut.setViewportClipRegion(1, counts, larger.data());
    const CGrDCRect b = box(cut);
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.top, 0);
    EXPECT_EQ(b.right, 200);
    EXPECT_EQ(b.bottom, 100);

    View kept(2, plain); // no clip entity: the outline is the caller's
    kept.plan(200, 100, 20, 10);
    kept.setViewportClipRegion(1, counts, larger.data());
    EXPECT_EQ(box(kept).right, 220);
}

TEST(PvGsViewClip, PointsInsideFollowTheContoursEvenOdd)
{
    View view;
    view.plan(100, 80, 10, 8);
    // Without contours: the rectangle, its border included.
    EXPECT_TRUE(view.pointInViewport(KtGePoint2d(100, 80)));
    EXPECT_TRUE(view.pointInViewport(KtGePoint2d(0, 40)));
    EXPECT_FALSE(view.pointInViewport(KtGePoint2d(100.5, 40)));

    // An outer square with a hole.
    std::vector<KtGePoint2d> points = square(10, 10, 90, 70);
    // The hole runs in the same direction as the outer square. Under the even-odd rule direction
    // has no effect: (45, 40) lies within both contours, an even number, and is outside, while
    // (20, 20) lies within one.
    const std::vector<KtGePoint2d> hole = square(30, 30, 60, 50);
    points.insert(points.end(), hole.begin(), hole.end());
    const int counts[] = {4, 4};
    view.setViewportClipRegion(2, counts, points.data());
    EXPECT_TRUE(view.pointInViewport(KtGePoint2d(20, 20)));
    EXPECT_FALSE(view.pointInViewport(KtGePoint2d(45, 40))) << "in the hole";
    EXPECT_FALSE(view.pointInViewport(KtGePoint2d(5, 40))) << "outside the outer contour";

    // A traced loop repeats its closing point; a point level with that vertex is still inside
    // (and one level with a vertex outside still outside).
    const KtGePoint2d diamond[] = {{50, 0}, {100, 50}, {50, 100}, {0, 50}, {50, 0}};
    EXPECT_TRUE(PvGsViewImpl::isInside(diamond, 5, KtGePoint2d(50, 50)));
    EXPECT_TRUE(PvGsViewImpl::isInside(diamond, 5, KtGePoint2d(20, 50)));
    EXPECT_FALSE(PvGsViewImpl::isInside(diamond, 5, KtGePoint2d(-10, 50)));
    EXPECT_FALSE(PvGsViewImpl::isInside(diamond, 5, KtGePoint2d(40, 0)));
    // Null points give false even with a count of 4: the pointer is checked before anything is
    // read.
    EXPECT_FALSE(PvGsViewImpl::isInside(nullptr, 4, KtGePoint2d(0, 0)));
}

namespace pvclip {

/// A floating viewport's view on a 200 x 100 paper view whose field is 20 x 10 about the
/// origin: paper (x, y) is the device point (100 + 10 x, 50 - 10 y).
struct Paper
{
    Paper()
    {
        // The manager gets the drawing and the device its manager before the overall view is
        // planned and added, so the view joins a device that already leads to a database.
        manager.setDatabase(drawing.db.get());
        device.setManager(&manager);
        overall.plan(200, 100, 20, 10);
        device.add(&overall);
    }

    // Runs before the members are destroyed, so the device lets go of its views while they still
    // exist. Overall is declared last and would otherwise be gone before the device that points to
    // it.
    ~Paper() { device.eraseAll(); }

    Drawing drawing;
    PvGsManagerImpl manager;
    PvGsDeviceImpl device;
    // Window id 1 marks the overall paper view, through which the floating views' outlines are
    // carried to device points.
    View overall{1};
};

} // namespace pvclip

TEST(PvGsViewClip, ClipBoundaryIsTracedOnceThenCarriedFromThePaper)
{
    Paper paper;
    View view(2, paper.drawing.addViewport(true));
    view.setDevice(&paper.device);
    view.plan(1000, 1000, 20, 10); // wider than any outline here: nothing is cut
    // Paper coordinates, with the closing point repeated. By the paper's mapping x from -5 to 5
    // becomes 100 - 50 = 50 to 100 + 50 = 150, and y from 2 down to -2 becomes 50 - 20 = 30 to 50
    // + 20 = 70.
    view.loops = {{{-5, -2, 0}, {5, -2, 0}, {5, 2, 0}, {-5, -2, 0}}};

    ASSERT_TRUE(view.buildClipBoundary());
    EXPECT_EQ(view.builderCalls, 1);
    CGrDCRect b = box(view);
    EXPECT_EQ(b.left, 50);
    EXPECT_EQ(b.right, 150);
    EXPECT_EQ(b.top, 30);
    EXPECT_EQ(b.bottom, 70);
    // The vertices are kept per view in the device and untransformed. Device points could not be
    // reused once the paper is zoomed or resized.
    const KtGePoint3d *kept = paper.device.getViewClipRgnVertices(&view);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept[1].isEqualTo(KtGePoint3d(5, -2, 0))) << "the device keeps paper points";

    // The paper moves: the kept points follow it, nothing is traced again.
    paper.overall.plan(400, 200, 20, 10);
    ASSERT_TRUE(view.buildClipBoundary());
    EXPECT_EQ(view.builderCalls, 1);
    b = box(view);
    EXPECT_EQ(b.left, 100);
    EXPECT_EQ(b.right, 300);

    // A rectangle change drops the outline: the entity is traced again.
    view.plan(1000, 1000, 20, 10);
    ASSERT_TRUE(view.buildClipBoundary());
    EXPECT_EQ(view.builderCalls, 2);
}

TEST(PvGsViewClip, ClipBoundaryRefusesWithoutItsPiecesAndKeepsTheOldRegion)
{
    Paper paper;
    const KtDbObjectId clipped = paper.drawing.addViewport(true);

    // From here on a view lacks one piece at a time: a window id other than 1, a clip entity, a
    // device, an overall view on that device. Each lack has to end in false and not in a null
    // access.
    View overallItself(1, clipped);
    overallItself.setDevice(&paper.device);
    EXPECT_FALSE(overallItself.buildClipBoundary()) << "window id 1";

    View unclipped(2, paper.drawing.addViewport(false));
    unclipped.setDevice(&paper.device);
    // Loops that would trace well are supplied on purpose, so the refusal must come from the
    // missing clip entity. The count of 0 shows that no builder was asked.
    unclipped.loops = {{{-5, -2, 0}, {5, -2, 0}, {5, 2, 0}}};
    EXPECT_FALSE(unclipped.buildClipBoundary()) << "no clip entity to open";
    EXPECT_EQ(unclipped.builderCalls, 0);

    View noDevice(2, clipped);
    EXPECT_FALSE(noDevice.buildClipBoundary());

    PvGsDeviceImpl bare; // no overall view
    View noPaper(2, clipped);
    noPaper.setDevice(&bare);
    EXPECT_FALSE(noPaper.buildClipBoundary());

    // The entity traces to nothing: the outline set before stays.
    View failing(2, clipped);
    failing.setDevice(&paper.device);
    failing.plan(200, 100, 20, 10);
    const std::vector<KtGePoint2d> before = square(10, 10, 50, 40);
    const int counts[] = {4};
    failing.setViewportClipRegion(1, counts, before.data());
    // Clears the points kept for this view, as kept ones would be reused without a trace. The
    // count of 1 below confirms that the builder was asked and failed.
    paper.device.setViewClipRgnVertices(&failing, nullptr, 0);
    EXPECT_FALSE(failing.buildClipBoundary());
    EXPECT_EQ(failing.builderCalls, 1);
    EXPECT_EQ(box(failing).right, 50);

    // A trace whose sizes promise more points than it holds is not used either.
    failing.loops = {{{-5, -2, 0}, {5, -2, 0}, {5, 2, 0}}};
    // The builder now reports 3 + 5 = 8 points and holds 3. Trusting the size would read past the
    // end of the array, so the trace is refused, the old region stays and the device keeps no
    // points.
    failing.sizeError = 5;
    EXPECT_FALSE(failing.buildClipBoundary());
    EXPECT_EQ(box(failing).right, 50);
    EXPECT_EQ(paper.device.getViewClipRgnVertices(&failing), nullptr);
}

namespace pvclip {

/// A 200 x 100 view with a field of 20 x 10 about the origin, on a device whose manager has
/// the drawing.
struct Boundary
{
    // Unlike Paper this adds no overall view: the virtual boundary needs the drawing's extents,
    // reached through device and manager, and no paper.
    Boundary()
    {
        manager.setDatabase(drawing.db.get());
        device.setManager(&manager);
    }

    Drawing drawing;
    PvGsManagerImpl manager;
    PvGsDeviceImpl device;
};

} // namespace pvclip

TEST(PvGsViewClip, VirtualBoundaryGrowsWithTheExtentsUpToItsLimits)
{
    struct Case
    {
        // How many fields wide and high the drawing's extents are.
        double extentsPerField;
        double size;
        // Whether the whole extents fit into the boundary. Extents of 200 fields give 1600, eight
        // times as much. 2000 would give 16000 but stops at 8192, which still holds them. 10000 do
        // not fit even there, and the size falls back to 512. 0.5 would give 4 and is raised to 8.
        bool allInside;
    } cases[] = {{10000, 512, false}, {2000, 8192, true}, {200, 1600, true}, {0.5, 8, true}};

    for (const Case &c : cases) {
        Boundary b;
        // Half the extents, laid out on both sides of the origin. For 200 fields of 20 x 10 that
        // is (2000, 1000), a drawing of 4000 x 2000.
        const KtGeVector3d half(c.extentsPerField * 20 / 2, c.extentsPerField * 10 / 2, 0);
        ASSERT_EQ(b.drawing.db->setExtmin(KtGePoint3d::kOrigin - half), Tavo::eOk);
        ASSERT_EQ(b.drawing.db->setExtmax(KtGePoint3d::kOrigin + half), Tavo::eOk);
        View view;
        view.plan(200, 100, 20, 10);
        view.setDevice(&b.device);
        // Needs both the planned size and the device. The results read below stay as they are
        // until the next call.
        view.recalVirtualBoundary();
        EXPECT_DOUBLE_EQ(view.getVirtualViewSize(), c.size) << c.extentsPerField;
        EXPECT_EQ(view.isAllEntInRegenBoundary(), c.allInside) << c.extentsPerField;
        KtGePoint3d low, high;
        ASSERT_TRUE(view.getVirtualBoundary(low, high));
        // The boundary is centred like the field, so it reaches half of size times 20 to the right
        // and half of size times 10 down. The tolerance grows with the size because the
        // coordinates do.
        EXPECT_NEAR(high.x, c.size * 10, 1e-6 * c.size) << c.extentsPerField;
        EXPECT_NEAR(low.y, -c.size * 5, 1e-6 * c.size) << c.extentsPerField;
        EXPECT_EQ(high.z, 0.0);
        // The field may not shrink below a pixel's share of the 2^30 coordinate span.
        EXPECT_NEAR(view.minimumZoomField(), 10 * c.size * 200 / 1073741824.0, 1e-15)
                << c.extentsPerField;
    }
}

TEST(PvGsViewClip, VirtualBoundaryIsTightForALockedOrNotCurrentViewport)
{
    Boundary b;
    const KtDbObjectId locked = b.drawing.addViewport(false, true);
    const KtDbObjectId unlocked = b.drawing.addViewport(false);

    View lockedView(3, locked);
    lockedView.plan(200, 100, 20, 10);
    lockedView.setDevice(&b.device);
    lockedView.recalVirtualBoundary();
    // 202 / 200 = 1.01 fields: the visible width and two pixels more. A locked viewport gets no
    // room for panning or zooming.
    EXPECT_DOUBLE_EQ(lockedView.getVirtualViewSize(), 1 + 2.0 / 200);
    EXPECT_FALSE(lockedView.isAllEntInRegenBoundary());

    // A reference to the device's own environment, so the assignments here and further down take
    // effect at the next recalculation without being passed on.
    PvGsEnvironment &environment = PvGsEnsureEnvironment(b.device.properties());
    environment.tileMode = 0;
    environment.currentViewport = 2;
    View other(3, unlocked);
    other.plan(200, 100, 20, 10);
    other.setDevice(&b.device);
    other.recalVirtualBoundary();
    EXPECT_DOUBLE_EQ(other.getVirtualViewSize(), 1 + 2.0 / 200) << "viewport 2 is current";

    // Nothing but the current viewport changes, so the growth of the same view comes from that.
    // The check is a lower bound because this test sets no extents and the exact size depends on
    // them.
    environment.currentViewport = 3;
    other.recalVirtualBoundary();
    EXPECT_GE(other.getVirtualViewSize(), 8.0) << "the current, unlocked viewport";

    // Without a drawing the boundary is eight fields; without manager or device nothing.
    b.manager.setDatabase(nullptr);
    View plain;
    plain.plan(200, 100, 20, 10);
    plain.setDevice(&b.device);
    plain.recalVirtualBoundary();
    EXPECT_DOUBLE_EQ(plain.getVirtualViewSize(), 8.0);
    // A view without a rectangle yet counts as one pixel: nothing divides by zero.
    View unsized;
    unsized.setDevice(&b.device);
    unsized.recalVirtualBoundary();
    EXPECT_TRUE(std::isfinite(unsized.getVirtualViewSize()));
    EXPECT_TRUE(std::isfinite(unsized.minimumZoomField()));
    PvGsDeviceImpl bare;
    View loose;
    loose.setDevice(&bare);
    loose.recalVirtualBoundary();
    // The device has no manager, so the calculation stops early and the size keeps its initial 0.
    EXPECT_DOUBLE_EQ(loose.getVirtualViewSize(), 0.0);
    b.manager.setDatabase(b.drawing.db.get());
}

namespace pvclip {

/// A drawing with the layers "XREF|Walls", "Defpoints" and "Doors" and an external reference
/// "Xref" whose drawing has the layers "walls", "Defpoints" and "roof".
struct Referenced
{
    Referenced()
    {
        // The host names a referenced layer as block name, bar, layer name. The case differs on
        // purpose from block "Xref" and layer "walls", so the match has to ignore case.
        // "Defpoints" has no prefix in the host and is matched by its plain name, and "roof" gets
        // no partner at all.
        hostWalls = host.addLayer(L"XREF|Walls");
        hostDefpoints = host.addLayer(L"Defpoints");
        doors = host.addLayer(L"Doors");
        walls = external.addLayer(L"walls");
        defpoints = external.addLayer(L"Defpoints");
        roof = external.addLayer(L"roof");

        KtDbBlockTable *blocks = nullptr;
        EXPECT_EQ(host.db->getBlockTable(blocks, KtDb::kForWrite), Tavo::eOk);
        auto *block = new KtDbBlockTableRecord;
        EXPECT_EQ(block->setName(L"Xref"), Tavo::eOk);
        EXPECT_EQ(block->setIsFromExternalReference(true), Tavo::eOk);
        // This link leads from the host's block table to the external drawing's layers. The block
        // does not own that database, which belongs to the other Drawing.
        EXPECT_EQ(block->setXrefDatabase(external.db.get()), Tavo::eOk);
        EXPECT_EQ(blocks->add(block), Tavo::eOk);
        EXPECT_EQ(block->close(), Tavo::eOk);
        EXPECT_EQ(blocks->close(), Tavo::eOk);

        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, doors, KtDb::kForWrite, nullptr), Tavo::eOk);
        auto *layer = KtDbLayerTableRecord::cast(object);
        // Doors gets values unlike those of a new layer, so the tests can see that flags and line
        // weight are read from the record.
        layer->setIsOff(true);
        layer->setIsLocked(true);
        layer->setLineWeight(KtDb::kLnWt050);
        EXPECT_EQ(object->close(), Tavo::eOk);
    }

    // Members are destroyed in reverse order, so the host declared below goes first. Swapping the
    // two would leave its block with a pointer to a deleted database.
    Drawing external; // outlives the host, which refers to it
    Drawing host;
    KtDbObjectId hostWalls, hostDefpoints, doors, walls, defpoints, roof;
};

} // namespace pvclip

TEST(PvGsViewClip, LayersOfTheDrawingLendTheirTraitsToTheExternalReferences)
{
    Referenced r;
    ITavoViewport application;
    View view;
    view.setTavoViewport(&application);
    // Marks the information as out of date and builds nothing. initLayerInfo() does the work and
    // clears the mark.
    view.rebuildLayerInfo();
    EXPECT_TRUE(view.layerInfo().needRebuild);
    ASSERT_TRUE(view.initLayerInfo(r.host.db.get()));
    EXPECT_FALSE(view.layerInfo().needRebuild);

    const PvGiLayerTraitsData *walls = view.getLayerTraits(r.hostWalls);
    ASSERT_NE(walls, nullptr);
    // Compares addresses, not contents: both ids lead to one record, so a change made through the
    // host layer shows for the external one too.
    EXPECT_EQ(view.getLayerTraits(r.walls), walls);
    EXPECT_EQ(walls->name, L"XREF|Walls");
    EXPECT_EQ(view.getLayerTraits(r.defpoints), view.getLayerTraits(r.hostDefpoints));
    EXPECT_EQ(view.getLayerTraits(r.external.db->layerZero()),
              view.getLayerTraits(r.host.db->layerZero()));
    EXPECT_EQ(view.getLayerTraits(r.roof), nullptr) << "no drawing layer stands for it";
    EXPECT_TRUE(view.isLayerZero(r.host.db->layerZero()));
    EXPECT_TRUE(view.isLayerZero(r.external.db->layerZero()));
    EXPECT_FALSE(view.isLayerZero(r.walls));

    const PvGiLayerTraitsData *doors = view.getLayerTraits(r.doors);
    ASSERT_NE(doors, nullptr);
    EXPECT_EQ(doors->flags, PvGiLayerTraitsData::kOff | PvGiLayerTraitsData::kLocked
                                    | PvGiLayerTraitsData::kPlottable);
    EXPECT_EQ(doors->lineweight, static_cast<int>(KtDb::kLnWt050));
    EXPECT_EQ(doors->plotStyleNameType, 3);
    EXPECT_EQ(view.getLayerTraits(r.hostDefpoints)->flags & PvGiLayerTraitsData::kPlottable, 0u)
            << "Defpoints never plots";

    // A rebuild forgets the records and the layers "0" of references gone meanwhile.
    ASSERT_TRUE(view.initLayerInfo(r.external.db.get()));
    EXPECT_EQ(view.getLayerTraits(r.doors), nullptr);
    EXPECT_FALSE(view.isLayerZero(r.host.db->layerZero()));
    EXPECT_NE(view.getLayerTraits(r.walls), nullptr);
}

TEST(PvGsViewClip, ViewWithoutApplicationViewportTakesTheDatabasesOfItsDrawings)
{
    Referenced r;
    PvGsManagerImpl manager;
    // The model is given the functions for getting and releasing the manager, and it is declared
    // before the view that will refer to it.
    PvGsModelImpl gsModel(KtGsModel::kMain, 0, &PvGsManagerImpl::getInterface,
                          &PvGsManagerImpl::releaseInterface);
    PvGsDeviceImpl device;
    device.setManager(&manager);
    View view;
    view.setDevice(&device);
    KtDbObject *model = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(model, r.host.db->currentSpaceId(), KtDb::kForRead, nullptr),
              Tavo::eOk);
    KtGiDrawable *space = model->drawable();
    // The object is closed at once and its drawable is used afterwards. This works because the
    // database keeps the object in memory, so r has to outlive the view's use of it.
    ASSERT_EQ(model->close(), Tavo::eOk);
    KtDbObject *line = nullptr;
    const KtDbObjectId lineId = r.external.add(new KtDbLine);
    ASSERT_EQ(ktdbOpenKtDbObject(line, lineId, KtDb::kForRead, nullptr), Tavo::eOk);
    KtGiDrawable *notABlock = line->drawable();
    ASSERT_EQ(line->close(), Tavo::eOk);
    // The drawing's space twice, and a line of the external drawing beside it.
    ASSERT_TRUE(view.add(space, &gsModel));
    view.addScreenGraph(notABlock, &gsModel, static_cast<PvDoDisplayObject *>(nullptr));
    ASSERT_TRUE(view.add(space, &gsModel));
    // Two and not three: adding the space again does not make a second entry.
    ASSERT_EQ(view.screenGraphs().size(), 2u);

    std::vector<KtDbDatabase *> databases;
    view.collectDatabase(databases);
    // One database, though the graphs come from two drawings: the line is no block and adds none.
    // The host's space, present once or twice, names the host a single time.
    ASSERT_EQ(databases.size(), 1u);
    EXPECT_EQ(databases[0], r.host.db.get());

    ASSERT_TRUE(view.initLayerInfo(nullptr));
    EXPECT_NE(view.getLayerTraits(r.doors), nullptr);
    // The external layer is still found, because reading the host follows its reference block.
    EXPECT_NE(view.getLayerTraits(r.walls), nullptr);

    // No application viewport and no drawings: no records; a default one can be added.
    View empty;
    // Succeeds although nothing is read: without an application viewport the database passed in is
    // not used, and this view has no graphs to take one from.
    ASSERT_TRUE(empty.initLayerInfo(r.host.db.get()));
    EXPECT_EQ(empty.getLayerTraits(r.doors), nullptr);
    empty.createDefaultLayerTraits(r.doors);
    const PvGiLayerTraitsData *made = empty.getLayerTraits(r.doors);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->flags, PvGiLayerTraitsData::kPlottable);
    EXPECT_EQ(made->lineweight, -3);
    EXPECT_EQ(made->color.color(), 0xC5000000u);
    empty.createDefaultLayerTraits(r.doors);
    EXPECT_NE(empty.getLayerTraits(r.doors), made) << "a new record replaces the mapping";
    // The replaced record remains owned by the view, so the pointer in made stays valid and traits
    // handed out earlier do not dangle.
    EXPECT_EQ(empty.layerInfo().ownedTraits.size(), 2u);
}

TEST(PvGsViewClip, LayersFrozenInTheViewportCarryTheFrozenFlag)
{
    Referenced r;
    const KtDbObjectId viewportId = r.host.addViewport(false);
    ITavoViewport application;
    View view(2, viewportId);
    view.setTavoViewport(&application);

    // Frozen beforehand: the rebuild reads the viewport's list.
    KtDbViewport *viewport = PvGsViewImpl::getViewportByOldId(viewportId, KtDb::kForWrite);
    ASSERT_NE(viewport, nullptr);
    KtArray<KtDbObjectId> frozen;
    frozen.append(r.doors);
    ASSERT_EQ(viewport->freezeLayersInViewport(frozen), Tavo::eOk);
    // Closed before the rebuild, which has to open the same viewport to read its frozen layers.
    // Open for write it would be refused.
    ASSERT_EQ(viewport->close(), Tavo::eOk);
    ASSERT_TRUE(view.initLayerInfo(r.host.db.get()));
    EXPECT_NE(view.getLayerTraits(r.doors)->flags & PvGiLayerTraitsData::kFrozen, 0u);

    // Reads the entity itself, while the trait flags show the view's own records, so both sides
    // can be checked after a change. It closes the viewport again, or the next freeze or thaw
    // could not open it for write.
    auto frozenInViewport = [&](KtDbObjectId layer) {
        KtDbViewport *open = view.getConnectedViewport();
        EXPECT_NE(open, nullptr);
        // EXPECT_NE does not end the function, so a null viewport still has to be guarded against
        // here.
        const bool is = open && open->isLayerFrozenInViewport(layer);
        if (open) {
            EXPECT_EQ(open->close(), Tavo::eOk);
        }
        return is;
    };
    view.freezeLayer(r.hostWalls);
    EXPECT_TRUE(frozenInViewport(r.hostWalls));
    EXPECT_NE(view.getLayerTraits(r.walls)->flags & PvGiLayerTraitsData::kFrozen, 0u)
            << "the shared record of the external layer too";
    view.thawLayer(r.hostWalls);
    EXPECT_FALSE(frozenInViewport(r.hostWalls));
    EXPECT_EQ(view.getLayerTraits(r.hostWalls)->flags & PvGiLayerTraitsData::kFrozen, 0u);

    // Doors was frozen through the entity and not by freezeLayer(). Clearing works on the
    // viewport's list, so it thaws that layer as well.
    view.clearFrozenLayers();
    EXPECT_FALSE(frozenInViewport(r.doors));
    EXPECT_EQ(view.getLayerTraits(r.doors)->flags & PvGiLayerTraitsData::kFrozen, 0u);

    // Not a viewport, or no window id: nothing opens and nothing changes.
    EXPECT_EQ(PvGsViewImpl::getViewportByOldId(r.doors, KtDb::kForRead), nullptr);
    EXPECT_EQ(PvGsViewImpl::getViewportByOldId(KtDbObjectId(), KtDb::kForRead), nullptr);
    // The general form opens any kind of object, so the layer id that gave null above succeeds
    // here and the result has to be closed.
    KtDbObject *any = PvGsViewImpl::getVpObjectByOldId(r.doors, KtDb::kForRead);
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(any->close(), Tavo::eOk);
    View unnumbered(0, viewportId);
    EXPECT_EQ(unnumbered.getConnectedViewport(), nullptr);
    unnumbered.freezeLayer(r.doors);
    // Checked through the first view, which has window id 2 and the same viewport entity, as the
    // view numbered 0 cannot open it.
    EXPECT_FALSE(frozenInViewport(r.doors));
}
