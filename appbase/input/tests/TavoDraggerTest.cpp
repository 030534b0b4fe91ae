// The drag engine over a document of the test shell: the state loop by the statuses of its
// callbacks, the clones with their backups, the short-term graphics and the final update.

#include "TavoDragger.h"

#include "KtDb2dPolyline.h"
#include "KtDb2dPolylineImp.h"
#include "KtDb2dVertex.h"
#include "KtDbAttribute.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbObjectIterator.h"
#include "KtDbRegion.h"
#include "KtDbSystemInternals.h"
#include "KtEdFlatFunctions.h"
#include "KtGeMatrix3d.h"
#include "KtGeVector3d.h"
#include "PvDbMemoryUndoController.h"
#include "PvSelectHarness.h"
#include "TavoSelectSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

/// The selection graphics with a record of the short-term drawables the drag shows.
class DraggerTestGraphics : public FakeSelectGraphics
{
public:
    std::int64_t addShortTermGiDrawable(const std::vector<KtGiDrawable *> &drawables,
                                        ITavoProcInterrupter *interrupter, const KtGeMatrix3d *,
                                        const KtGsView *) override
    {
        // An empty list gets no handle and no entry in shownCounts, so a test can tell "nothing to
        // show" from "shown and taken off".
        if (drawables.empty())
            return -1;
        lastInterrupter = interrupter;
        // The drawables are borrowed pointers, kept for counting and comparing addresses; the drag
        // owns the objects behind them.
        shown[nextHandle] = drawables;
        // Keeps the size of each call after the entry in shown is gone, so shownCounts is the
        // history and shown the present state.
        shownCounts.push_back(int(drawables.size()));
        return nextHandle++;
    }

    // Erasing a handle that is not in the map, such as the -1 for an empty list, does nothing.
    void removeShortTermGiDrawable(std::int64_t handle) override { shown.erase(handle); }

    std::map<std::int64_t, std::vector<KtGiDrawable *>> shown;
    std::vector<int> shownCounts;
    ITavoProcInterrupter *lastInterrupter = nullptr;
    std::int64_t nextHandle = 1;
};

/// Scripted callbacks: the sampler answers the statuses in turn with their points; the updater
/// records the status and drag point it saw and answers what the test says.
struct DraggerScript
{
    struct Sample
    {
        int status;
        KtGePoint3d point;
    };

    std::vector<Sample> samples;
    // Index of the sample to be answered next. It advances after inSampler has run, so that hook
    // sees 0 during the first call.
    std::size_t next = 0;
    /// Seen by each updater call: the context's status and drag point.
    std::vector<int> updateStatuses;
    std::vector<KtGePoint3d> updatePoints;
    /// Whether the drag flag and the undo recording were on while the callback ran.
    std::vector<bool> draggingInSampler;
    std::vector<bool> draggingInUpdate;
    std::vector<int> flatDraggingInSampler;
    std::vector<bool> recordingInUpdate;
    int regens = 0;
    // Answer to the final update when no update function is set; with one set, that function
    // answers the final update too.
    int finalAnswer = 0;
    std::function<int(const DragContext *)> update;
    std::function<void(const DragContext *)> inSampler;

    // The dragger takes plain function pointers with a data pointer, so the callbacks are static
    // and get their script back through the cast.
    static int sampler(void *data, KtGePoint3d &point, const DragContext *context)
    {
        auto *script = static_cast<DraggerScript *>(data);
        script->draggingInSampler.push_back(context->dragger()->isDragging());
        script->flatDraggingInSampler.push_back(ktedIsDragging());
        if (script->inSampler)
            script->inSampler(context);
        // A script that has run out cancels, so a drag that samples more often than expected ends
        // instead of looping.
        if (script->next >= script->samples.size())
            return TavoDrag::kCancel;
        const Sample &sample = script->samples[script->next++];
        point = sample.point;
        return sample.status;
    }

    static int updater(void *data, const DragContext *context)
    {
        auto *script = static_cast<DraggerScript *>(data);
        script->updateStatuses.push_back(context->status());
        script->updatePoints.push_back(context->dragPoint());
        script->draggingInUpdate.push_back(context->dragger()->isDragging());
        KtDbUndoController *undo = nullptr;
        // Each link of the chain may be null; without an undo controller the update counts as not
        // recorded.
        if (TavoDocContext *doc = context->docContext())
            if (doc->document() && doc->document()->database())
                undo = doc->document()->database()->undoController();
        script->recordingInUpdate.push_back(undo && undo->isUndoRecording());
        // Intermediate updates without a function answer 0, which means the drag has changed and
        // is to be shown.
        if (context->status() == TavoDrag::kAccepted && !script->update)
            return script->finalAnswer;
        return script->update ? script->update(context) : 0;
    }

    static int regen(void *data, const DragContext *)
    {
        ++static_cast<DraggerScript *>(data)->regens;
        return 0;
    }
};

class TavoDraggerTest : public PvSelectHarness
{
public:
    void SetUp() override
    {
        PvSelectHarness::SetUp();
        if (HasFatalFailure())
            return;
        dragGraphics.database = db();
        doc->view->graphics = &dragGraphics;
        // The former controller is kept because the database must have it back before the one made
        // here is destroyed with the fixture.
        m_pFormerUndo = db()->undoController();
        undo = std::make_unique<PvDbMemoryUndoController>(db());
        KtDbSystemInternals::getImpDatabase(db())->setUndoController(undo.get());
    }

    void TearDown() override
    {
        // The database can be absent when SetUp stopped early. The controller goes back before the
        // base class tears the document down, while the database still exists.
        if (db())
            KtDbSystemInternals::getImpDatabase(db())->setUndoController(m_pFormerUndo);
        PvSelectHarness::TearDown();
    }

    TavoDragger *dragger() { return context->dragger(); }

    /// Runs a drag of sset (null: a jig drag) with the script on the command fiber; its status.
    int runDrag(DraggerScript &script, TavoSelectSet *sset, bool clones = true,
                const KtGePoint3d &base = KtGePoint3d::kOrigin, bool updateOnAccept = true)
    {
        // None of the statuses the tests expect, so a drag that did not finish cannot pass for one
        // that did.
        int result = 1000;
        // init and drag run together on the command fiber, since drag blocks while it samples. The
        // same script serves as data for all three callbacks. An init that is refused is reported,
        // but drag is still called.
        start([&] {
            EXPECT_EQ(dragger()->init(clones, base, sset, &script, &DraggerScript::sampler, &script,
                                      &DraggerScript::updater, &script, &DraggerScript::regen),
                      0);
            dragger()->setUpdateOnAccept(updateOnAccept);
            result = dragger()->drag();
        });
        EXPECT_TRUE(finished());
        return result;
    }

    /// Every vertex position of a 2D polyline (resident or not).
    static std::vector<KtGePoint3d> vertices(const KtDb2dPolyline *polyline)
    {
        std::vector<KtGePoint3d> points;
        std::unique_ptr<KtDbObjectIterator> it(polyline->vertexIterator());
        for (it->start(); !it->done(); it->step()) {
            // The iterator may hand out the vertex itself, as for a clone outside the database;
            // then there is nothing to open or close.
            if (auto *vertex = KtDb2dVertex::cast(it->entity())) {
                points.push_back(vertex->position());
                continue;
            }
            // A resident polyline lists ids.
            KtDb2dVertex *vertex = nullptr;
            // Each vertex opened by id is closed again at once, since one left open for read would
            // block a later open for write.
            if (ktdbOpenObjectAs(it->objectId(), vertex, KtDb::kForRead) == Tavo::eOk) {
                points.push_back(vertex->position());
                (void)vertex->close();
            }
        }
        return points;
    }

    static KtGePoint3d lineStart(KtDbObjectId id)
    {
        KtDbLine *line = nullptr;
        KtGePoint3d point;
        // If the line does not open, the default point is returned and no failure is raised here.
        if (ktdbOpenObjectAs(id, line, KtDb::kForRead) == Tavo::eOk) {
            (void)line->getStartPoint(point);
            (void)line->close();
        }
        return point;
    }

    DraggerTestGraphics dragGraphics;
    std::unique_ptr<PvDbMemoryUndoController> undo;

private:
    KtDbUndoController *m_pFormerUndo = nullptr;
};

TEST_F(TavoDraggerTest, SampledPointsUpdateUntilTheAcceptedInputRunsTheFinalUpdate)
{
    DraggerScript script;
    script.samples = {{0, {1, 0, 0}}, {0, {2, 0, 0}}, {TavoDrag::kAccepted, {3, 0, 0}}};
    // Zero before the drag, so the count above zero after it must come from the drag itself.
    ASSERT_EQ(input->unhandledEventCount(TavoCoreUIO::kTypedInputClass), 0);
    // A null set makes this a jig drag: there are no clones, and all that is shown comes from the
    // callbacks.
    EXPECT_EQ(runDrag(script, nullptr), TavoDrag::kAccepted);
    // Two updates of the sampled points, then the final update that sees the accepted status.
    EXPECT_EQ(script.updateStatuses, (std::vector<int>{0, 0, TavoDrag::kAccepted}));
    ASSERT_EQ(script.updatePoints.size(), 3u);
    EXPECT_DOUBLE_EQ(script.updatePoints[0].x, 1);
    EXPECT_DOUBLE_EQ(script.updatePoints[1].x, 2);
    EXPECT_DOUBLE_EQ(script.updatePoints[2].x, 3);
    // Intermediate updates record no undo; the final update does.
    EXPECT_EQ(script.recordingInUpdate, (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(undo->isUndoRecording());
    // The flag is on while sampling and already off in the final update.
    EXPECT_EQ(script.draggingInSampler, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(script.flatDraggingInSampler, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(script.draggingInUpdate, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(ktedIsDragging(), 0);
    // The drag posted a cursor record so that the first sample comes at once.
    EXPECT_GT(input->unhandledEventCount(TavoCoreUIO::kTypedInputClass), 0);
    // A jig drag only runs the custom regeneration, once per update.
    EXPECT_EQ(script.regens, 2);
    // With two updates shown and one final update, two regenerations mean that the final update is
    // not followed by one; without clones no drawable reaches the graphics either.
    EXPECT_TRUE(dragGraphics.shownCounts.empty());
    EXPECT_FALSE(dragger()->isDragging());
}

TEST_F(TavoDraggerTest, EndingStatusesPassThroughWithoutAFinalUpdate)
{
    struct Case
    {
        const char *name;
        int ending;
        bool updateOnAccept;
        int finalAnswer;
        int expected;
        int updates;
    };

    // The first sample accounts for one update in each row. A second one comes when the input is
    // accepted and update on accept is set, and its error then replaces the accepted status as the
    // result of the drag.
    const Case cases[] = {
            {"keyword 2", 2, true, 0, 2, 1},
            {"null input", TavoDrag::kNull, true, 0, TavoDrag::kNull, 1},
            {"cancel", TavoDrag::kCancel, true, 0, TavoDrag::kCancel, 1},
            {"jig status", -17, true, 0, -17, 1},
            {"accepted, update on accept cleared", TavoDrag::kAccepted, false, 0,
             TavoDrag::kAccepted, 1},
            {"final update answers an error", TavoDrag::kAccepted, true, TavoDrag::kError,
             TavoDrag::kError, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DraggerScript script;
        // The ending sample carries a point as well, but apart from the accepted case no update
        // sees it.
        script.samples = {{0, {5, 5, 0}}, {c.ending, {6, 6, 0}}};
        script.finalAnswer = c.finalAnswer;
        EXPECT_EQ(runDrag(script, nullptr, true, KtGePoint3d::kOrigin, c.updateOnAccept),
                  c.expected);
        EXPECT_EQ(int(script.updateStatuses.size()), c.updates);
    }
}

TEST_F(TavoDraggerTest, NothingChangedGoesBackToTheSamplerAndARunningDragRefusesInit)
{
    DraggerScript script;
    // -6 idles, or redraws once the interrupter was set; -8 redraws; -3 and -6 from the
    // updater go back to sampling.
    script.samples = {{TavoDrag::kNoChange, {}},
                      {TavoDrag::kNoChange, {}},
                      {TavoDrag::kRedraw, {}},
                      {0, {1, 1, 0}},
                      {0, {2, 2, 0}},
                      {TavoDrag::kCancel, {}}};
    // The first update answers kOther and the second kNoChange; both send the drag back to the
    // sampler without a regeneration.
    int updates = 0;
    script.update = [&](const DragContext *) {
        return ++updates == 1 ? TavoDrag::kOther : TavoDrag::kNoChange;
    };
    int initDuring = 0;
    int dragDuring = 0;
    KtGePoint3d pointBeforeFirstSample;
    // The hook runs inside each sampler call, while the drag is active, and tries to start another
    // drag each time; the last answers are kept for the checks.
    script.inSampler = [&](const DragContext *context) {
        if (script.next == 0)
            pointBeforeFirstSample = context->dragPoint();
        // Set before the second sample is answered. The first kNoChange therefore idles and the
        // second, coming back with the interrupter set, redraws; kRedraw adds the second
        // regeneration.
        if (script.next == 1)
            dragger()->interrupter()->setInterrupted(true);
        // Uses another base point and no callbacks, so if it were accepted the running drag would
        // lose its sampler and the script could not reach its end.
        initDuring = dragger()->init(true, KtGePoint3d(9, 9, 9), nullptr, nullptr, nullptr, nullptr,
                                     nullptr);
        dragDuring = dragger()->drag();
    };
    EXPECT_EQ(runDrag(script, nullptr, true, KtGePoint3d(4, 5, 6)), TavoDrag::kCancel);
    EXPECT_EQ(initDuring, TavoDrag::kError);
    EXPECT_EQ(dragDuring, TavoDrag::kError);
    // The drag starts at the base point; the refused init changed nothing.
    EXPECT_DOUBLE_EQ(pointBeforeFirstSample.x, 4);
    EXPECT_DOUBLE_EQ(pointBeforeFirstSample.z, 6);
    EXPECT_EQ(updates, 2);
    // Only the interrupted -6 and the redraw asked for a regeneration: the updates changed
    // nothing visible.
    EXPECT_EQ(script.regens, 2);
    // After the drag the next init is taken.
    EXPECT_EQ(dragger()->init(true, KtGePoint3d::kOrigin, nullptr, nullptr, nullptr, nullptr,
                              nullptr),
              0);
}

TEST_F(TavoDraggerTest, TheFinalUpdateCannotStartAnotherDrag)
{
    TavoSelectSet set;
    set.append(addLine(0, 0, 10, 0));
    DraggerScript script;
    script.samples = {{0, {1, 0, 0}}, {TavoDrag::kAccepted, {2, 0, 0}}};
    int initInFinal = 0;
    int dragInFinal = 0;
    // Serves the inner drag alone; its empty list of statuses afterwards shows that none of its
    // updates ran.
    DraggerScript nested;
    script.update = [&](const DragContext *context) {
        if (context->status() != TavoDrag::kAccepted)
            return 0;
        // The drag flag is already off here, yet the drag still runs.
        EXPECT_FALSE(dragger()->isDragging());
        // The attempt must be refused by something other than isDragging, which already answers
        // false. Otherwise the inner init would replace the objects that the outer final update is
        // still working on.
        initInFinal = dragger()->init(true, KtGePoint3d::kOrigin, &set, &nested,
                                      &DraggerScript::sampler, &nested, &DraggerScript::updater);
        dragInFinal = dragger()->drag();
        // The one dragged line is still listed after the refused calls, so the final update can go
        // on using its objects.
        EXPECT_EQ(context->dragObjects().length(), 1);
        return 0;
    };
    EXPECT_EQ(runDrag(script, &set), TavoDrag::kAccepted);
    EXPECT_EQ(initInFinal, TavoDrag::kError);
    EXPECT_EQ(dragInFinal, TavoDrag::kError);
    EXPECT_TRUE(nested.updateStatuses.empty());
    EXPECT_TRUE(dragGraphics.shown.empty());
    // The refusal ends with the drag: once drag has returned, init is accepted again.
    EXPECT_EQ(dragger()->init(true, KtGePoint3d::kOrigin, nullptr, nullptr, nullptr, nullptr,
                              nullptr),
              0);
}

TEST_F(TavoDraggerTest, ASamplerThatLeavesItsPointAloneDragsToTheOrigin)
{
    DraggerScript script;
    script.samples = {{0, {7, 7, 0}}, {TavoDrag::kAccepted, {7, 7, 0}}};

    // The sampler is handed a fresh point each time; the second answer does not write it.
    struct Silent
    {
        static int sampler(void *data, KtGePoint3d &point, const DragContext *context)
        {
            auto *script = static_cast<DraggerScript *>(data);
            // Read before the call below, which advances next; read afterwards, the index would be
            // 1 for the first sample.
            const std::size_t index = script->next;
            KtGePoint3d ignored;
            // From the second call on the scripted point goes into a throwaway variable, so the
            // caller's point stays as it was handed in.
            const int status = DraggerScript::sampler(data, index == 0 ? point : ignored, context);
            return status;
        }
    };

    int result = 0;
    start([&] {
        (void)dragger()->init(true, KtGePoint3d(3, 3, 3), nullptr, &script, &Silent::sampler,
                              &script, &DraggerScript::updater);
        result = dragger()->drag();
    });
    ASSERT_TRUE(finished());
    EXPECT_EQ(result, TavoDrag::kAccepted);
    ASSERT_EQ(script.updatePoints.size(), 2u);
    EXPECT_DOUBLE_EQ(script.updatePoints[0].x, 7);
    // The result is 0, neither the 7 of the previous sample nor the 3 of the base point.
    EXPECT_DOUBLE_EQ(script.updatePoints[1].x, 0);
    EXPECT_DOUBLE_EQ(script.updatePoints[1].z, 0);
}

TEST_F(TavoDraggerTest, ClonesStartEachUpdateFromTheirBackupAndOnlyTheFinalUpdateWrites)
{
    const KtDbObjectId line = addLine(0, 0, 10, 0);
    const KtDbObjectId other = addLine(0, 5, 10, 5);
    TavoSelectSet set;
    set.append(line);
    set.append(other);

    DraggerScript script;
    script.samples = {{0, {10, 0, 0}}, {0, {20, 0, 0}}, {TavoDrag::kAccepted, {25, 0, 0}}};
    std::vector<double> cloneStarts;
    std::vector<double> databaseStarts;
    script.update = [&](const DragContext *context) -> int {
        // The displacement is taken from the base point, here the origin, so the three samples
        // move by 10, 20 and 25 in x.
        const KtGeVector3d move = context->dragPointWcs() - context->basePointWcs();
        const KtGeMatrix3d shift = KtGeMatrix3d::translation(move);
        // The final update opens the database objects by their ids and leaves the clones aside.
        // Both lines are moved here, also the one whose clone stayed still during the drag.
        if (context->status() == TavoDrag::kAccepted) {
            for (int i = 0; i < context->dragObjects().length(); ++i) {
                KtDbEntity *entity = nullptr;
                if (ktdbOpenObjectAs(context->dragObjects()[i].first, entity, KtDb::kForWrite)
                    == Tavo::eOk) {
                    EXPECT_EQ(entity->transformBy(shift), Tavo::eOk);
                    (void)entity->close();
                }
            }
            return 0;
        }
        // The first clone moves; the updated set names it, so only it is restored and shown.
        auto *clone = KtDbLine::cast(context->dragObjects()[0].second);
        EXPECT_NE(clone, nullptr);
        if (!clone)
            return int(TavoDrag::kError);
        // The clone has a null id: it belongs to no database, so transforming it cannot change the
        // drawing.
        EXPECT_EQ(clone->objectId(), KtDbObjectId());
        EXPECT_EQ(clone->transformBy(shift), Tavo::eOk);
        KtGePoint3d start;
        (void)clone->getStartPoint(start);
        cloneStarts.push_back(start.x);
        // Read while the clone is displaced, to show that the line in the database still starts at
        // 0.
        databaseStarts.push_back(lineStart(line).x);
        // Clones are listed under the id of their source, since they have no id of their own.
        context->updatedSSet()->append(context->dragObjects()[0].first);
        return 0;
    };
    EXPECT_EQ(runDrag(script, &set), TavoDrag::kAccepted);
    // Each update applies the whole displacement to the backed-up state, not on top of the last.
    EXPECT_EQ(cloneStarts, (std::vector<double>{10, 20}));
    EXPECT_EQ(databaseStarts, (std::vector<double>{0, 0}));
    EXPECT_DOUBLE_EQ(lineStart(line).x, 25);
    EXPECT_DOUBLE_EQ(lineStart(other).x, 25);
    // One short-term drawable per regeneration, with the drag's interrupter; all taken off.
    EXPECT_EQ(dragGraphics.shownCounts, (std::vector<int>{1, 1}));
    EXPECT_NE(dragGraphics.lastInterrupter, nullptr);
    EXPECT_TRUE(dragGraphics.shown.empty());
    EXPECT_EQ(script.regens, 2);
    // The overlay is repaired and the cursor drawn once per regeneration, matching the two
    // regenerations above.
    EXPECT_EQ(dragGraphics.repairs, 2);
    EXPECT_EQ(dragGraphics.cursorDraws, 2);
    // The end of the drag also releases the clones and their backups, so nothing of this drag
    // reaches the next one.
    EXPECT_EQ(dragger()->dragObjects().length(), 0);
    EXPECT_TRUE(dragger()->dataBackups().empty());
}

TEST_F(TavoDraggerTest, AllClonesAreShownWhileNoUpdaterNamesItsEntries)
{
    TavoSelectSet set;
    set.append(addLine(0, 0, 10, 0));
    set.append(addLine(0, 5, 10, 5));
    DraggerScript script;
    script.samples = {{0, {1, 0, 0}}, {TavoDrag::kCancel, {}}};
    EXPECT_EQ(runDrag(script, &set), TavoDrag::kCancel);
    // A single call with both clones, not one call for each clone.
    EXPECT_EQ(dragGraphics.shownCounts, (std::vector<int>{2}));
    EXPECT_TRUE(dragGraphics.shown.empty());
}

TEST_F(TavoDraggerTest, EntriesListedInOneDragDoNotNarrowWhatTheNextDragShows)
{
    const KtDbObjectId first = addLine(0, 0, 10, 0);
    TavoSelectSet set;
    set.append(first);
    set.append(addLine(0, 5, 10, 5));

    // The first drag's updater lists the first line; the accepted input leaves it listed.
    DraggerScript listing;
    listing.samples = {{0, {1, 0, 0}}, {TavoDrag::kAccepted, {2, 0, 0}}};
    listing.update = [&](const DragContext *context) {
        // Nothing is appended in the final update, so what is listed then dates from the
        // intermediate one.
        if (context->status() != TavoDrag::kAccepted)
            context->updatedSSet()->append(first);
        return 0;
    };
    EXPECT_EQ(runDrag(listing, &set), TavoDrag::kAccepted);
    EXPECT_EQ(dragGraphics.shownCounts, (std::vector<int>{1}));
    // The drag empties the list when it ends. A leftover entry would make the next drag show one
    // clone instead of two.
    EXPECT_EQ(dragger()->updatedSSet()->length(), 0);

    // The next drag lists nothing: every clone is shown.
    dragGraphics.shownCounts.clear();
    DraggerScript silent;
    silent.samples = {{0, {1, 0, 0}}, {TavoDrag::kCancel, {}}};
    EXPECT_EQ(runDrag(silent, &set), TavoDrag::kCancel);
    EXPECT_EQ(dragGraphics.shownCounts, (std::vector<int>{2}));
}

TEST_F(TavoDraggerTest, ASetWhoseEntriesDoNotOpenDrawsNothing)
{
    const KtDbObjectId line = addLine(0, 0, 10, 0);
    KtDbEntity *entity = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(line, entity, KtDb::kForWrite), Tavo::eOk);
    // The line is erased but its id stays valid to hold, so the set has one entry that no longer
    // opens and one that is null.
    ASSERT_EQ(entity->erase(), Tavo::eOk);
    (void)entity->close();
    TavoSelectSet set;
    set.append(line);
    set.append(KtDbObjectId());
    DraggerScript script;
    script.samples = {{0, {1, 0, 0}}, {TavoDrag::kCancel, {}}};
    EXPECT_EQ(runDrag(script, &set), TavoDrag::kCancel);
    // The updater still runs, although there is no object to drag.
    EXPECT_EQ(script.updateStatuses.size(), 1u);
    EXPECT_TRUE(dragGraphics.shownCounts.empty());
    // A set that yields no drawable skips the custom regeneration as well, unlike a jig drag,
    // which has no set at all.
    EXPECT_EQ(script.regens, 0);
}

TEST_F(TavoDraggerTest, ASetWithAModelerEntityIsDraggedAsClones)
{
    TavoSelectSet lines;
    lines.append(addLine(0, 0, 1, 0));
    // For plain lines the request to drag without clones is honoured; this is the contrast to the
    // region below.
    EXPECT_EQ(dragger()->init(false, KtGePoint3d::kOrigin, &lines, nullptr, nullptr, nullptr,
                              nullptr),
              0);
    EXPECT_FALSE(dragger()->cloneObjects());

    const KtDbObjectId region = addEntity(new KtDbRegion);
    ASSERT_FALSE(region.isNull());
    TavoSelectSet set;
    set.append(region);
    EXPECT_EQ(
            dragger()->init(false, KtGePoint3d::kOrigin, &set, nullptr, nullptr, nullptr, nullptr),
            0);
    // The false passed to init is overruled by the region in the set.
    EXPECT_TRUE(dragger()->cloneObjects());

    // Its clone is not refiled but replaced by a fresh clone of the database object.
    KtDbObject *source = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(source, region, KtDb::kForRead), Tavo::eOk);
    KtDbObject *clone = KtDbObject::cast(source->clone());
    ASSERT_NE(clone, nullptr);
    // Succeeds without storing anything, so the status alone does not tell whether a backup
    // exists; objectDataHasBackuped does.
    EXPECT_EQ(dragger()->backupObjectData(clone), Tavo::eOk);
    EXPECT_FALSE(dragger()->objectDataHasBackuped(clone));
    // The pointer is passed by reference and may name another object afterwards. The test
    // therefore goes on, and later deletes, through dragObject and does not touch clone again.
    KtDbObject *dragObject = clone;
    EXPECT_EQ(dragger()->restoreObjectData(source, dragObject), Tavo::eOk);
    ASSERT_NE(dragObject, nullptr);
    EXPECT_TRUE(ktrxIsKindOf(dragObject, KtDbRegion::desc()));
    (void)source->close();
    delete dragObject;
    // No drag ran after this init, so the dragger is put back by hand while the set it was given
    // still exists.
    dragger()->reset();
}

TEST_F(TavoDraggerTest, AReplacedModelerCloneIsNoLongerShown)
{
    TavoSelectSet set;
    set.append(addEntity(new KtDbRegion));
    // The first update is shown; the second replaces the clone and changes nothing visible, so
    // the drag samples again with no regeneration in between.
    DraggerScript script;
    script.samples = {{0, {1, 0, 0}}, {0, {2, 0, 0}}, {TavoDrag::kCancel, {}}};
    int updates = 0;
    // 0 has the clone shown; kOther goes straight back to the sampler.
    script.update = [&](const DragContext *) { return ++updates == 1 ? 0 : int(TavoDrag::kOther); };
    std::vector<std::size_t> shownWhileSampling;
    bool shownIsADragObject = true;
    script.inSampler = [&](const DragContext *context) {
        std::size_t count = 0;
        for (const auto &entry : dragGraphics.shown) {
            for (KtGiDrawable *drawable : entry.second) {
                ++count;
                bool found = false;
                // Addresses are compared without looking into the drawable, so the check also
                // holds for a pointer whose object has been replaced.
                for (int i = 0; i < context->dragObjects().length(); ++i)
                    found = found || context->dragObjects()[i].second == drawable;
                shownIsADragObject = shownIsADragObject && found;
            }
        }
        shownWhileSampling.push_back(count);
    };
    // Clones are not asked for, but the region makes the drag use them.
    EXPECT_EQ(runDrag(script, &set, false), TavoDrag::kCancel);
    EXPECT_EQ(updates, 2);
    // Nothing is shown before the first update and one clone after it. The second update swaps
    // that clone for a new one, so the old drawable has to be gone by the third sample even though
    // no regeneration took it off.
    EXPECT_EQ(shownWhileSampling, (std::vector<std::size_t>{0, 1, 0}));
    EXPECT_TRUE(shownIsADragObject);
}

TEST_F(TavoDraggerTest, APolylineCloneComesBackFromItsBackup)
{
    KtArray<KtGePoint3d> points;
    points.append(KtGePoint3d(0, 0, 0));
    points.append(KtGePoint3d(10, 0, 0));
    points.append(KtGePoint3d(10, 10, 0));
    const KtDbObjectId id = addEntity(new KtDb2dPolyline(KtDb::kSimplePoly2d, points));
    KtDb2dPolyline *source = nullptr;
    // Stays open for read through all the cases, because each clone is made from it and restoring
    // needs it as the source.
    ASSERT_EQ(ktdbOpenObjectAs(id, source, KtDb::kForRead), Tavo::eOk);
    const std::vector<KtGePoint3d> original = vertices(source);
    ASSERT_EQ(original.size(), 3u);

    struct Case
    {
        const char *name;
        std::function<void(KtDb2dPolyline *)> change;
    };

    const Case cases[] = {
            {"moved",
             [](KtDb2dPolyline *clone) {
                 EXPECT_EQ(clone->transformBy(KtGeMatrix3d::translation(KtGeVector3d(5, 7, 0))),
                           Tavo::eOk);
             }},
            {"a vertex added",
             [](KtDb2dPolyline *clone) {
                 EXPECT_EQ(clone->appendVertex(new KtDb2dVertex(KtGePoint3d(3, 4, 0))), Tavo::eOk);
                 // Scaling alone would leave the vertex at the origin in place; with the added
                 // vertex both the number and the positions differ from the backup.
                 EXPECT_EQ(clone->transformBy(KtGeMatrix3d::scaling(2.0)), Tavo::eOk);
             }},
            {"the last vertex dropped",
             [](KtDb2dPolyline *clone) {
                 // Takes the vertex out of the implementation's chain directly, so the restore has
                 // to deal with a clone that has fewer vertices than its backup.
                 auto *imp =
                         static_cast<KtDb2dPolylineImp *>(KtDbSystemInternals::getImpObject(clone));
                 (void)imp->chain().removeLast();
             }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A context of its own for each case, so no backup of an earlier clone is around.
        DragContext drag(nullptr, nullptr);
        KtDbObject *clone = KtDbObject::cast(source->clone());
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(drag.backupObjectData(clone), Tavo::eOk);
        EXPECT_TRUE(drag.objectDataHasBackuped(clone));
        c.change(KtDb2dPolyline::cast(clone));
        const std::vector<KtGePoint3d> changed = vertices(KtDb2dPolyline::cast(clone));
        // Makes sure the change had an effect before it is undone. Vertex 1 is compared because
        // vertex 0 lies at the origin, which scaling does not move; for the dropped vertex the
        // sizes, 2 against 3, already decide.
        EXPECT_TRUE(changed.size() != original.size() || !changed[1].isEqualTo(original[1]));
        // Twice: every update restores from the same backup.
        for (int round = 0; round < 2; ++round) {
            KtDbObject *restored = clone;
            EXPECT_EQ(drag.restoreObjectData(source, restored), Tavo::eOk);
            // Unlike a region, a polyline is refilled in place, so the pointer still names the
            // same object and stays valid for the next round.
            EXPECT_EQ(restored, clone);
            const std::vector<KtGePoint3d> back = vertices(KtDb2dPolyline::cast(clone));
            ASSERT_EQ(back.size(), original.size());
            for (std::size_t i = 0; i < back.size(); ++i)
                EXPECT_TRUE(back[i].isEqualTo(original[i])) << "vertex " << i;
        }
        delete clone;
    }
    // An object that was never backed up is not refiled.
    DragContext drag(nullptr, nullptr);
    KtDbObject *stray = KtDbObject::cast(source->clone());
    // Without a backup the object is neither refilled nor replaced, and the test deletes the same
    // pointer it passed in.
    EXPECT_EQ(drag.restoreObjectData(source, stray), Tavo::eNotApplicable);
    delete stray;
    (void)source->close();
}

TEST_F(TavoDraggerTest, ABlockReferenceCloneGetsItsAttributesBack)
{
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db()->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
    auto *record = new KtDbBlockTableRecord;
    // The name is set before the record is added to the table, which files it by that name.
    EXPECT_EQ(record->setName(L"DRAGTAG"), Tavo::eOk);
    KtDbObjectId blockId;
    EXPECT_EQ(table->add(blockId, record), Tavo::eOk);
    (void)record->close();
    (void)table->close();
    // The reference in the database gets no attribute. The one that comes back below can therefore
    // come from the backup alone and not from this source.
    const KtDbObjectId id = addEntity(new KtDbBlockReference(KtGePoint3d(5, 5, 0), blockId));
    KtDbBlockReference *source = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(id, source, KtDb::kForRead), Tavo::eOk);
    // A drag object in no database, holding its attribute itself as a clone does.
    auto *reference = new KtDbBlockReference(KtGePoint3d(5, 5, 0), blockId);
    // A second name for the same object, since backup and restore work on KtDbObject; the single
    // delete at the end covers both.
    KtDbObject *clone = reference;
    EXPECT_EQ(reference->appendAttribute(new KtDbAttribute(KtGePoint3d(6, 5, 0), L"value", L"TAG")),
              Tavo::eOk);
    // Reads the entity straight from the iterator, which works for attributes the reference holds
    // itself.
    auto attributes = [](const KtDbBlockReference *ref) {
        std::vector<KtGePoint3d> points;
        std::unique_ptr<KtDbObjectIterator> it(ref->attributeIterator());
        for (it->start(); !it->done(); it->step()) {
            if (auto *attribute = KtDbAttribute::cast(it->entity()))
                points.push_back(attribute->position());
        }
        return points;
    };
    const std::vector<KtGePoint3d> original = attributes(reference);
    ASSERT_EQ(original.size(), 1u);

    DragContext drag(nullptr, nullptr);
    EXPECT_EQ(drag.backupObjectData(clone), Tavo::eOk);
    // Moving the reference and adding a second attribute changes both its own data and its list,
    // so the restore has to bring back position and count.
    EXPECT_EQ(reference->transformBy(KtGeMatrix3d::translation(KtGeVector3d(10, 0, 0))), Tavo::eOk);
    EXPECT_EQ(reference->appendAttribute(new KtDbAttribute(KtGePoint3d(0, 0, 0), L"x", L"X")),
              Tavo::eOk);
    ASSERT_EQ(attributes(reference).size(), 2u);
    KtDbObject *restored = clone;
    EXPECT_EQ(drag.restoreObjectData(source, restored), Tavo::eOk);
    EXPECT_EQ(restored, clone);
    EXPECT_TRUE(reference->position().isEqualTo(KtGePoint3d(5, 5, 0)));
    const std::vector<KtGePoint3d> back = attributes(reference);
    // The added attribute is gone rather than kept next to the restored one, and the remaining one
    // is back at (6, 5, 0), where it stood before the move by 10.
    ASSERT_EQ(back.size(), 1u);
    EXPECT_TRUE(back[0].isEqualTo(original[0]));
    delete clone;
    (void)source->close();
}

} // namespace
