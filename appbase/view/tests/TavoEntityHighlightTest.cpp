// Highlighting and drawing entities and selection sets through the views of the graphics
// object's display device.
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbEntityDrawHooks.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"
#include "PvGsModuleClasses.h"
#include "PvSelectHarness.h"
#include "PvViewTestSupport.h"
#include "TavoGraphics.h"
#include "TavoImpInternalServices.h"
#include "TavoSelectSet.h"
#include "TavoViewport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

/// A view showing model (0) or paper space (1), recording the highlights and draws it is asked
/// for.
class EntityHlTestView : public PvViewNumberedGsView<>
{
public:
    // The window id defaults to 2, which modelView and floatingView keep, while paperView passes
    // 1.
    EntityHlTestView(int number, int space, int windowId = 2)
        : PvViewNumberedGsView(number, space, windowId)
    {}

    // This overload takes entities by plain id together with the space they lie in. It copies the
    // ids into a vector so that a test can compare them with a braced list, and keeps the order in
    // which they came. The call is recorded even when refuse is set; only the answer changes.
    bool highlight(KtDbObjectId space, const KtArray<KtDbObjectId> &ids, bool on,
                   bool rollover) override
    {
        std::vector<KtDbObjectId> list;
        for (int i = 0; i < ids.length(); ++i)
            list.push_back(ids[i]);
        calls.push_back({space, list, on, rollover});
        return !refuse;
    }

    // Entities addressed through a full path arrive here and land in paths, not in calls, so a
    // test can tell which of the two routes was taken. The two flags are not kept, so a highlight
    // and a dehighlight leave the same kind of entry, and refuse has no effect.
    bool highlight(const PvVector<KtDbObjectId> &path, bool, bool) override
    {
        std::vector<KtDbObjectId> list;
        for (int i = 0; i < path.length(); ++i)
            list.push_back(path[i]);
        paths.push_back(list);
        return true;
    }

    // Keeps the last id of the path, which is the entity itself; the ids before it are its
    // containers. An empty path is recorded with a null id instead of being indexed at -1.
    void drawEntity(const PvVector<KtDbObjectId> &path, unsigned int flags, const KtGeMatrix3d *,
                    const PvVector<int> *, const ITavoProcInterrupter *) override
    {
        draws.push_back({path.isEmpty() ? KtDbObjectId() : path[path.length() - 1], flags});
    }

    // The change method goes into the mode field of Draw, so for entries of changes that field is
    // a method and not a set of draw flags.
    bool onChanged(const PvVector<KtDbObjectId> &path, int method) override
    {
        changes.push_back(
                {path.isEmpty() ? KtDbObjectId() : path[path.length() - 1], unsigned(method)});
        return true;
    }

    void fastDrawEntity(KtGiDrawable *drawable, const KtGeMatrix3d *,
                        ITavoProcInterrupter *) override
    {
        fastDraws.push_back({drawable, false});
    }

    // Shares fastDraws with fastDrawEntity; the flag alone tells which of the two was called.
    void fastDrawEntityInAllView(KtGiDrawable *drawable, const KtGeMatrix3d *,
                                 ITavoProcInterrupter *) override
    {
        fastDraws.push_back({drawable, true});
    }

    void drawUcsIcon(unsigned int drawMode) override { iconDraws.push_back(drawMode); }

    // The path must hold at least one id, since the last one is read without a check. Each call
    // answers a different box so that a union can be told from any single box.
    void hideEntityDisplay(const PvVector<KtDbObjectId> &path, bool hide,
                           KtGeExtents3d &extents) override
    {
        // The entry is pushed before the size is read, so the first call counts as 1 and gives x =
        // 10, the second gives x = 20. Each view counts for itself, so two views hiding the same
        // set answer the same boxes.
        hidden.push_back({path[path.length() - 1], hide});
        const double x = 10.0 * double(hidden.size());
        extents = KtGeExtents3d(KtGePoint3d(x, 5.5, 0.0), KtGePoint3d(x + 4.9, 8.0, 0.0));
    }

    struct Call
    {
        KtDbObjectId space;
        std::vector<KtDbObjectId> ids;
        bool on;
        bool rollover;
    };

    struct Draw
    {
        KtDbObjectId entity;
        // Draw flags for entries of draws, the change method for entries of changes.
        unsigned int mode;
    };

    std::vector<Call> calls;
    std::vector<std::vector<KtDbObjectId>> paths;
    std::vector<Draw> draws;
    /// (entity, change method) of each onChanged.
    std::vector<Draw> changes;

    struct FastDraw
    {
        // Kept only to compare addresses; the view does not own the drawable.
        KtGiDrawable *drawable;
        bool allViews;
    };

    std::vector<FastDraw> fastDraws;
    std::vector<unsigned int> iconDraws;

    struct Hidden
    {
        KtDbObjectId entity;
        bool hide;
    };

    std::vector<Hidden> hidden;
    // Makes the id-list highlight answer false, so that a test can see how the graphics object
    // reports a view that declines.
    bool refuse = false;
};

/// A device recording how the highlight repair treats it.
class EntityHlTestDevice : public PvGsDeviceImpl
{
public:
    // Only counts the call and reports success, so a test can tell whether a repair went as far as
    // updating the device.
    bool update(const KtGsDCRect *) override
    {
        ++updates;
        return true;
    }

    bool invalidate() override
    {
        ++invalidations;
        return true;
    }

    bool invalidate(const KtGsDCRect &rect) override
    {
        invalidatedRects.push_back(rect);
        return true;
    }

    // Records which view had its grips redrawn and where; the two vectors grow together, so equal
    // indexes belong to the same call.
    void drawGripNodeInVp(KtGsView *view, const KtGsDCRect &rect) override
    {
        gripViews.push_back(view);
        gripRects.push_back(rect);
    }

    int updates = 0;
    int invalidations = 0;
    std::vector<KtGsDCRect> invalidatedRects;
    std::vector<KtGsView *> gripViews;
    std::vector<KtGsDCRect> gripRects;
};

/// The graphics object whose display device is the test's device.
class EntityHlTestGraphics : public TavoGraphics
{
public:
    explicit EntityHlTestGraphics(ITavoGsDevice *display) : device(display) {}

    // Both the const and the non-const form are overridden, so that either kind of caller reaches
    // the test's device.
    ITavoGsDevice *getDisplayDevice() override { return device; }

    const ITavoGsDevice *getDisplayDevice() const override { return device; }

    /// Keeps the rectangle of each repair (the whole device as a null rectangle).
    void repairScreenRect(const KtGsDCRect *rect) override
    {
        // The rectangle is copied because the caller's may be gone by the time the test looks at
        // it. The call is then passed on to the base class, so recording does not replace the
        // repair itself.
        repairs.push_back(rect ? std::make_unique<KtGsDCRect>(*rect) : nullptr);
        TavoGraphics::repairScreenRect(rect);
    }

    // Not owned; it must outlive this object.
    ITavoGsDevice *device;
    std::vector<std::unique_ptr<KtGsDCRect>> repairs;
};

/// A drawing with the graphics object over a device of a paper-space view (number 1) and a
/// model-space view (number 2), the model view active.
class EntityHlTest : public PvSelectHarness
{
protected:
    void SetUp() override
    {
        PvSelectHarness::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so its failure has
        // to be asked for here before spaceId and doc are used.
        if (HasFatalFailure())
            return;
        // The graphics object matches a selection set with a view through these space ids. With a
        // null model space id the set calls answer eNullObjectId, so the ids are set before any
        // test body runs.
        device.setModelSpaceId(spaceId(kModelSpace));
        device.setPaperSpaceId(spaceId(kPaperSpace));
        ASSERT_TRUE(device.add(&paperView));
        ASSERT_TRUE(device.add(&modelView));
        realGraphics.setActiveGsView(&modelView);
        // Code that finds its graphics through the document's view now reaches realGraphics
        // instead of the harness's own object.
        doc->view->graphics = &realGraphics;
    }

    void TearDown() override
    {
        // The harness's graphics goes back before the base TearDown runs, so that the view does
        // not keep a pointer to realGraphics, which is destroyed with the fixture.
        doc->view->graphics = &graphics;
        PvSelectHarness::TearDown();
    }

    // The views are declared before the device and the device before realGraphics. Members are
    // destroyed in reverse order, so each object outlives the one that holds a pointer to it.
    EntityHlTestView paperView{1, 1, 1};
    EntityHlTestView modelView{2, 0};
    /// On the device only where a test adds it.
    EntityHlTestView floatingView{3, 0};
    EntityHlTestDevice device;
    EntityHlTestGraphics realGraphics{&device};
};

} // namespace

TEST_F(EntityHlTest, ASelectionSetIsHighlightedInOneCallInTheViewsOfItsSpace)
{
    const KtDbObjectId a = addLine(0, 0, 10, 0);
    const KtDbObjectId b = addLine(0, 5, 10, 5);
    const KtDbObjectId onPaper = addLine(0, 0, 1, 1, L"0", kPaperSpace);
    TavoSelectSet set;
    set.append(a);
    set.append(b);

    // Neither a null view nor an empty set may reach a view: the count of one call below covers
    // these two calls as well as the real one.
    EXPECT_EQ(realGraphics.highlightSelectionSetAtVp(set, nullptr, true), Tavo::eNullPtr);
    EXPECT_EQ(realGraphics.highlightSelectionSet(TavoSelectSet(), true), 0);
    ASSERT_EQ(realGraphics.highlightSelectionSet(set, true), 0);
    ASSERT_EQ(modelView.calls.size(), 1u);
    EXPECT_EQ(modelView.calls[0].space, spaceId(kModelSpace));
    EXPECT_EQ(modelView.calls[0].ids, (std::vector<KtDbObjectId>{a, b}));
    EXPECT_TRUE(modelView.calls[0].on);

    // Over all views the paper view is skipped: the set's first entity lies in model space.
    modelView.calls.clear();
    EXPECT_EQ(realGraphics.highlightSelectionSetInAllVp(set, false), 0);
    EXPECT_TRUE(paperView.calls.empty());
    ASSERT_EQ(modelView.calls.size(), 1u);
    EXPECT_FALSE(modelView.calls[0].on);

    TavoSelectSet paperSet;
    paperSet.append(onPaper);
    modelView.calls.clear();
    // The active view shows model space, so nothing is highlighted, yet the answer is still 0: a
    // set of another space counts as nothing to do, not as an error.
    EXPECT_EQ(realGraphics.highlightSelectionSet(paperSet, true), 0);
    EXPECT_TRUE(modelView.calls.empty())
            << "a set of paper space is not highlighted in model space";

    // A view that declines turns the answer into 2. The flag stays set for the next call, so its
    // eNullObjectId shows that the missing space id is reported ahead of the view's refusal.
    modelView.refuse = true;
    EXPECT_EQ(realGraphics.highlightSelectionSet(set, true), 2);
    device.setModelSpaceId(KtDbObjectId());
    EXPECT_EQ(realGraphics.highlightSelectionSet(set, true), Tavo::eNullObjectId);
}

TEST_F(EntityHlTest, ANestedEntryIsHighlightedThroughItsPathBelowTheSpace)
{
    const KtDbObjectId a = addLine(0, 0, 10, 0);
    const KtDbObjectId b = addLine(0, 5, 10, 5);
    TavoSelectSet set;
    set.append(a);
    set.append(b);
    PvVector<KtDbObjectId> nested;
    nested.push_back(b);
    // Index 1 is the second entry, b. The iterator is a temporary, but it writes the path into the
    // set it points to.
    TavoSelectSet::Iterator(&set, 1).setNestedEntFullPath(nested);

    ASSERT_EQ(realGraphics.highlightSelectionSet(set, true), 0);
    ASSERT_EQ(modelView.paths.size(), 1u);
    // The stored path held b alone; the space was put in front. The set is thus split: b goes out
    // as a path, and only a is left for the id-list call.
    EXPECT_EQ(modelView.paths[0], (std::vector<KtDbObjectId>{spaceId(kModelSpace), b}));
    ASSERT_EQ(modelView.calls.size(), 1u);
    EXPECT_EQ(modelView.calls[0].ids, (std::vector<KtDbObjectId>{a}));
}

TEST_F(EntityHlTest, TheHostHighlightsThroughTheActiveGraphics)
{
    const KtDbObjectId a = addLine(0, 0, 10, 0);
    TavoImpInternalServices internal;
    EXPECT_EQ(internal.pvHighlightEntityAtVp(a, true, false), 0);
    ASSERT_EQ(modelView.calls.size(), 1u) << "the active view";
    EXPECT_EQ(modelView.calls[0].ids, (std::vector<KtDbObjectId>{a}));
    EXPECT_TRUE(paperView.calls.empty());
    EXPECT_EQ(internal.pvHighlightEntityInAllVp(a, false, false), 0);
    // One call came from the active-view form and one from the all-views form, since the calls
    // were not cleared in between.
    EXPECT_EQ(modelView.calls.size(), 2u);
    ASSERT_EQ(paperView.calls.size(), 1u) << "every view";
    // Unlike a selection set, a single entity is not filtered by its space here: the paper view is
    // asked too, and is given the id of its own space although the line lies in model space.
    EXPECT_EQ(paperView.calls[0].space, spaceId(kPaperSpace));
    EXPECT_FALSE(paperView.calls[0].on);

    realGraphics.setActiveGsView(nullptr);
    EXPECT_EQ(internal.pvHighlightEntityAtVp(a, true, false), 3) << "no active view";
    realGraphics.setActiveGsView(&modelView);

    // The entity base's hook goes to the host's internal services; the other hooks stay.
    const PvDbEntityDrawHooks former = PvDbEntityDrawHooks::current();
    // The former hooks were copied by value first, so they can be compared after the installation
    // and put back at the end for the tests that follow.
    tavoInstallEntityHighlightHook();
    ASSERT_NE(PvDbEntityDrawHooks::current().highlight, nullptr);
    EXPECT_EQ(PvDbEntityDrawHooks::current().extents, former.extents);
    EXPECT_EQ(PvDbEntityDrawHooks::current().explode, former.explode);
    (void)PvDbEntityDrawHooks::install(&former);
}

TEST_F(EntityHlTest, DrawingASetStopsAtTheFirstEntityThatCannotBeOpened)
{
    const KtDbObjectId a = addLine(0, 0, 10, 0);
    const KtDbObjectId gone = addLine(0, 5, 10, 5);
    const KtDbObjectId c = addLine(0, 9, 10, 9);
    TavoSelectSet set;
    set.append(a);
    set.append(gone);
    set.append(c);
    KtDbEntity *entity = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(gone, entity, KtDb::kForWrite), Tavo::eOk);
    // The entity is erased after it was put into the set, so the set still holds its id and the
    // failure appears only when drawing tries to open it.
    ASSERT_EQ(entity->erase(), Tavo::eOk);
    (void)entity->close();

    // The set is walked in order: a is drawn, the erased line ends the walk with its status, and c
    // is not reached, which leaves exactly one draw.
    EXPECT_EQ(realGraphics.drawSelectionSetAtVp(set, &modelView, 1), Tavo::eWasErased);
    ASSERT_EQ(modelView.draws.size(), 1u) << "the entity before stays drawn";
    EXPECT_EQ(modelView.draws[0].entity, a);
    EXPECT_EQ(modelView.draws[0].mode, 1u);
    // In the paper view a is passed over without an error, so the walk still arrives at the erased
    // line and answers the same status with no draw recorded.
    EXPECT_EQ(realGraphics.drawSelectionSetAtVp(set, &paperView, 1), Tavo::eWasErased);
    EXPECT_TRUE(paperView.draws.empty()) << "model-space entities are not drawn in paper space";
}

TEST_F(EntityHlTest, DrawingWithoutAllViewsNeedsTheActiveViewOnTheDevice)
{
    const KtDbObjectId a = addLine(0, 0, 10, 0);
    realGraphics.drawEntity(a, 9, false, nullptr, nullptr);
    ASSERT_EQ(modelView.draws.size(), 1u);
    EXPECT_EQ(modelView.draws[0].mode, 9u);
    EXPECT_TRUE(paperView.draws.empty());

    // This view shows model space but was not added to the device. Being active is not enough: the
    // draw reaches neither it nor, as a substitute, the model view.
    EntityHlTestView stray(7, 0);
    realGraphics.setActiveGsView(&stray);
    realGraphics.drawEntity(a, 9, false, nullptr, nullptr);
    EXPECT_EQ(modelView.draws.size(), 1u);
    EXPECT_TRUE(stray.draws.empty());
    // stray is a local and dies at the end of the test, so the active view is set back before
    // that.
    realGraphics.setActiveGsView(&modelView);
}

TEST_F(EntityHlTest, TheEntityIdFormsHighlightByViewportNumber)
{
    const KtDbObjectId a = addLine(0, 0, 10, 0);
    // The numbers are viewport numbers, not positions: 1 is paperView and 2 is modelView. A listed
    // viewport that shows another space is skipped silently.
    realGraphics.highlightEntity(a, std::vector<int>{1}, true);
    EXPECT_TRUE(modelView.paths.empty()) << "viewport 1 shows paper space";
    realGraphics.highlightEntity(a, std::vector<int>{2}, true);
    ASSERT_EQ(modelView.paths.size(), 1u);
    EXPECT_EQ(modelView.paths[0], (std::vector<KtDbObjectId>{spaceId(kModelSpace), a}));
    // No viewport is listed, so the call goes to the views that show the entity's space. It adds a
    // second path entry because the view records dehighlights there as well.
    realGraphics.dehighlightEntity(a);
    EXPECT_EQ(modelView.paths.size(), 2u) << "every view of model space";
    EXPECT_TRUE(paperView.paths.empty());
}

TEST_F(EntityHlTest, ErasingAndRegeneratingReachOnlyTheViewsOfTheEntitysSpace)
{
    const KtDbObjectId a = addLine(0, 0, 10, 0);
    const KtDbObjectId onPaper = addLine(0, 0, 1, 1, L"0", kPaperSpace);
    KtDbEntity *entity = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(a, entity, KtDb::kForRead), Tavo::eOk);
    // The second argument chooses all views rather than the active one. The erase makes one draw
    // with flag 4 and one change 3, while the regeneration adds change 2 without a draw, hence one
    // draw and two changes in the model view.
    realGraphics.eraseEntityDisplay(entity, true, false);
    realGraphics.regenEntity(static_cast<const KtDbEntity *>(entity), true);
    (void)entity->close();
    ASSERT_EQ(modelView.draws.size(), 1u);
    EXPECT_EQ(modelView.draws[0].mode, 4u) << "the erasing draw";
    ASSERT_EQ(modelView.changes.size(), 2u);
    EXPECT_EQ(modelView.changes[0].mode, 3u) << "erased";
    EXPECT_EQ(modelView.changes[1].mode, 2u) << "modified";
    EXPECT_EQ(modelView.changes[1].entity, a);
    ASSERT_EQ(paperView.changes.size(), 1u) << "the erase keeps to model space";
    EXPECT_EQ(paperView.changes[0].mode, 2u) << "the regeneration goes to every view";

    // A paper-space entity does not reach the model space the active view shows.
    ASSERT_EQ(ktdbOpenObjectAs(onPaper, entity, KtDb::kForRead), Tavo::eOk);
    realGraphics.regenEntity(static_cast<const KtDbEntity *>(entity), true);
    (void)entity->close();
    // Both counts are those from before the call: with the model view active, regenerating the
    // paper-space entity reached the paper view no more than the model view.
    EXPECT_EQ(modelView.changes.size(), 2u);
    EXPECT_EQ(paperView.changes.size(), 1u);

    // Erasing in the active view only, while there is none, reaches no view.
    realGraphics.setActiveGsView(nullptr);
    ASSERT_EQ(ktdbOpenObjectAs(a, entity, KtDb::kForRead), Tavo::eOk);
    realGraphics.eraseEntityDisplay(entity, false, false);
    (void)entity->close();
    EXPECT_EQ(modelView.changes.size(), 2u);
}

TEST_F(EntityHlTest, InALayoutOnlyTheActiveFloatingViewportShowsItsBorder)
{
    ASSERT_NE(s_pServices, nullptr);
    // The header changed below belongs to db(), so the test first makes sure that this is also the
    // working database.
    ASSERT_EQ(s_pServices->workingDatabase(), db());
    KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db())->headerVar();
    // With the tilemode value false the drawing is in a layout, where activating a view moves the
    // border between the viewports.
    ASSERT_EQ(header.setTilemodeOnlyDbValue(false, false), Tavo::eOk);
    EntityHlTestView &floating = floatingView;
    ASSERT_TRUE(device.add(&floating));
    // The border is switched on by hand so that its disappearance below is a visible change, and
    // the history gets a first entry to count from.
    modelView.setViewportBorderVisibility(true);
    realGraphics.saveLastActiveViewport(static_cast<ITavoGsView *>(&modelView));
    const int before = realGraphics.viewportHistory().length();

    ASSERT_EQ(realGraphics.activateGsView(&paperView, false), &paperView);
    EXPECT_FALSE(modelView.isViewportBorderVisible());
    EXPECT_FALSE(paperView.isViewportBorderVisible()) << "the sheet shows no border";
    EXPECT_EQ(realGraphics.viewportHistory().length(), before) << "the sheet is not remembered";

    ASSERT_EQ(realGraphics.activateGsView(&floating, false), &floating);
    EXPECT_TRUE(floating.isViewportBorderVisible());
    EXPECT_FALSE(modelView.isViewportBorderVisible());
    KtGsColor color = 0;
    int weight = 0;
    floating.getViewportBorderProperties(color, weight);
    // The active floating viewport has the heavy border of 3, while the sheet keeps weight 1. The
    // second query overwrites both variables, so each weight is checked right after its own query.
    EXPECT_EQ(weight, 3);
    paperView.getViewportBorderProperties(color, weight);
    EXPECT_EQ(weight, 1);
    const PvVector<int> &history = realGraphics.viewportHistory();
    // This 3 is the viewport number of floatingView, not the border weight checked above.
    EXPECT_EQ(history[history.length() - 1], 3);
}

TEST_F(EntityHlTest, APathBelowTheSpaceIsHighlightedInTheViewsOfItsOwnersSpace)
{
    const KtDbObjectId a = addLine(0, 0, 10, 0);
    const KtDbObjectId onPaper = addLine(0, 0, 1, 1, L"0", kPaperSpace);
    PvVector<KtDbObjectId> path;
    // The path starts at the entity and leaves out the space block, which has to be found from the
    // owner of the first id.
    path.push_back(a);
    realGraphics.highlightEntity(path, PvVector<int>(), false);
    ASSERT_EQ(modelView.paths.size(), 1u);
    EXPECT_EQ(modelView.paths[0], (std::vector<KtDbObjectId>{spaceId(kModelSpace), a}))
            << "the owner goes in front";
    EXPECT_TRUE(paperView.paths.empty());

    // Viewport 1 shows paper space, so the model-space path reaches no view through it.
    PvVector<int> sheet;
    sheet.push_back(1);
    realGraphics.dehighlightEntity(path, sheet, false);
    EXPECT_EQ(modelView.paths.size(), 1u);
    EXPECT_TRUE(paperView.paths.empty());

    PvVector<KtDbObjectId> paperPath;
    paperPath.push_back(onPaper);
    // The same list that shut out the model-space path lets this one through, because viewport 1
    // shows the space that owns the line.
    realGraphics.highlightEntity(paperPath, sheet, false);
    ASSERT_EQ(paperView.paths.size(), 1u);
    EXPECT_EQ(paperView.paths[0], (std::vector<KtDbObjectId>{spaceId(kPaperSpace), onPaper}));

    // A first id owned by neither space block, a null one and an empty path change nothing.
    PvVector<KtDbObjectId> layerPath;
    layerPath.push_back(layerId(L"0"));
    realGraphics.highlightEntity(layerPath, PvVector<int>(), true);
    realGraphics.highlightEntity(PvVector<KtDbObjectId>(), PvVector<int>(), true);
    PvVector<KtDbObjectId> nullPath;
    nullPath.push_back(KtDbObjectId());
    realGraphics.highlightEntity(nullPath, PvVector<int>(), true);
    // Each of the three calls would have added a path to at least one view, so unchanged counts
    // prove that all were dropped.
    EXPECT_EQ(modelView.paths.size(), 1u);
    EXPECT_EQ(paperView.paths.size(), 1u);
}

TEST_F(EntityHlTest, AnEntityOutsideTheDatabaseIsDrawnDirectlyAndTheEditFlagIsKept)
{
    KtDbLine loose(KtGePoint3d(0, 0, 0), KtGePoint3d(5, 5, 0));
    // A line on the stack has no object id, so neither its owner nor a path can be found. The
    // entity itself is handed to the view, for dehighlighting just as for highlighting.
    realGraphics.dehighlightEntity(&loose, PvVector<int>(), false);
    ASSERT_EQ(modelView.fastDraws.size(), 1u) << "drawn once, through the active view";
    EXPECT_EQ(modelView.fastDraws[0].drawable, &loose);
    EXPECT_TRUE(modelView.fastDraws[0].allViews) << "no listed viewport: every view";
    PvVector<int> listed;
    listed.push_back(2);
    // With a viewport listed, the draw takes the single-view form instead of the all-views one.
    realGraphics.highlightEntity(&loose, listed, false);
    ASSERT_EQ(modelView.fastDraws.size(), 2u);
    EXPECT_FALSE(modelView.fastDraws[1].allViews);
    EXPECT_TRUE(modelView.paths.empty()) << "a loose entity has no path to highlight";

    // During a graphic edit the repair asked for is only recorded and the flag stays set.
    const KtDbObjectId a = addLine(0, 0, 10, 0);
    realGraphics.setGraphicEditing(true);
    // The last argument of both calls asks for a screen repair. While the edit lasts it only sets
    // the pending mark, so the device's update count stays at 0.
    realGraphics.highlightEntity(a, PvVector<int>(), true);
    realGraphics.eraseEntityDisplay(a, false, true);
    EXPECT_TRUE(realGraphics.isGraphicEditing());
    EXPECT_TRUE(realGraphics.isRepairPending());
    EXPECT_EQ(device.updates, 0);
    realGraphics.setGraphicEditing(false);
}

TEST_F(EntityHlTest, TheHighlightRepairUpdatesTheViewsOwnDeviceOrRecordsItDuringAnEdit)
{
    // The edit is looked at before the disabled state: the repair is noted as pending even though
    // repairs are off, and the device is left alone.
    realGraphics.setGraphicEditing(true);
    realGraphics.disableRepairScreen(true);
    realGraphics.repairScreenRectWhenHighlight(&modelView, nullptr);
    EXPECT_TRUE(realGraphics.isRepairPending()) << "recorded, although repairs are disabled";
    EXPECT_TRUE(realGraphics.isRepairDisabled());
    EXPECT_EQ(device.updates, 0);
    realGraphics.disableRepairScreen(false);
    realGraphics.setGraphicEditing(false);

    // A full update is due after construction: the device is brought up to date, repairs
    // disabled or not.
    realGraphics.disableRepairScreen(true);
    // The due full update wins over the disabled state and raises the count to 1. It takes the
    // place of the overlay redraw, so neither the UCS icon nor any grip is drawn separately.
    realGraphics.repairScreenRectWhenHighlight(&modelView, nullptr);
    realGraphics.disableRepairScreen(false);
    EXPECT_EQ(device.updates, 1);
    EXPECT_TRUE(modelView.iconDraws.empty());
    EXPECT_TRUE(device.gripViews.empty());
    // Nothing stale or postponed is left: the next highlight repair only redraws the overlays.
    EXPECT_FALSE(realGraphics.needsFullUpdate());
    EXPECT_FALSE(realGraphics.isRepairPending());
    realGraphics.repairScreenRectWhenHighlight(&modelView, nullptr);
    EXPECT_EQ(device.updates, 1);

    // A view without device, or none, repairs no device.
    EntityHlTestView stray(7, 0);
    // The device is taken from the view handed in, not from the graphics object. stray was not
    // added to one, so its repair leaves the count at 1, as does a null view.
    realGraphics.repairScreenRectWhenHighlight(&stray, nullptr);
    realGraphics.repairScreenRectWhenHighlight(nullptr, nullptr);
    EXPECT_EQ(device.updates, 1);
}

TEST_F(EntityHlTest, HidingASetRepairsTheUnionOfWhatTheViewHid)
{
    const KtDbObjectId a = addLine(0, 0, 10, 0);
    const KtDbObjectId b = addLine(0, 5, 10, 5);
    TavoSelectSet set;
    EXPECT_EQ(realGraphics.hideSelectionSetDisplayAtVp(set, nullptr, true), 0)
            << "an empty set touches no view, also without one";
    set.append(a);
    set.append(b);
    // The same null view is an error once the set has entries, so emptiness is tested before the
    // view.
    EXPECT_EQ(realGraphics.hideSelectionSetDisplayAtVp(set, nullptr, true), Tavo::eNullPtr);
    // The views are not filtered by space here: the paper view hides both model-space lines too.
    // One repair follows per view, not per entity, which gives two repairs for four hidden
    // entries.
    EXPECT_EQ(realGraphics.hideSelectionSetDisplayInAllVp(set, true), 0);
    ASSERT_EQ(modelView.hidden.size(), 2u);
    EXPECT_EQ(modelView.hidden[0].entity, a);
    EXPECT_EQ(modelView.hidden[1].entity, b);
    EXPECT_TRUE(modelView.hidden[1].hide);
    EXPECT_EQ(paperView.hidden.size(), 2u) << "every view of the device";
    // Each view repairs the union of its boxes, (10, 5.5)-(14.9, 8) and (20, 5.5)-(24.9, 8),
    // in whole pixels.
    ASSERT_EQ(realGraphics.repairs.size(), 2u);
    for (const std::unique_ptr<KtGsDCRect> &rect : realGraphics.repairs) {
        ASSERT_NE(rect, nullptr);
        // The fractions are cut off at both corners: 5.5 becomes 5 and 24.9 becomes 24, so the
        // upper corner is not rounded outwards.
        EXPECT_EQ(rect->m_min.x, 10);
        EXPECT_EQ(rect->m_min.y, 5);
        EXPECT_EQ(rect->m_max.x, 24);
        EXPECT_EQ(rect->m_max.y, 8);
    }
    // Even with a valid view, the set cannot be handled while the device has no model space id.
    device.setModelSpaceId(KtDbObjectId());
    EXPECT_EQ(realGraphics.hideSelectionSetDisplayAtVp(set, &modelView, false),
              Tavo::eNullObjectId);
}
