// The display-object base: replay with culling, degrading and highlighting, list keeping, deep
// copies and selection by extents and records.

#include "PvDoDisplayObject.h"

#include "KtGeMatrix3d.h"
#include "PvDoPolyline2dDoubleRecord.h"
#include "PvDoPolyline2dLongRecord.h"
#include "PvDoRecordTestSupport.h"
#include "PvDoTraitRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Sel = PvDoSelectionMethod;

/// A display object whose extents are those of its records, counting its degraded and
/// excluded drawings.
class DoExtentsObject : public PvDoDisplayObject
{
public:
    // Adds the extents of the records, untransformed, to what the caller passes in. With no
    // records the extents stay invalid.
    void getExtents(KtGeExtents3d &ext, PvDoDrawInfo *) override
    {
        calExtents(ext, PvGrMatrix3d());
    }

    // The caller owns the result. The flags and copies of the records come over through
    // copyContentsTo, while the two counters of the new object start at 0.
    PvDoDisplayObject *copy() override
    {
        auto *other = new DoExtentsObject;
        copyContentsTo(*other);
        return other;
    }

    // Draws nothing but sets degradeDrawn, so that a test can see both that this form was chosen
    // and that draw clears the mark afterwards.
    bool drawDegrade(PvDoDrawInfo &drawInfo) override
    {
        ++degraded;
        drawInfo.degradeDrawn = true;
        return true;
    }

    bool drawExclude(PvDoDrawInfo &) override
    {
        ++excluded;
        return true;
    }

    int degraded = 0;
    int excluded = 0;
};

/// A record that notes the replay state it sees and may ask to be skipped by a counted skip.
class DoProbeRecord : public PvDoPrimitiveRecord
{
public:
    // An answer of false from draw is what makes the replay ask for the skip record. The log
    // belongs to the test and may be null when only the noted state matters.
    explicit DoProbeRecord(std::vector<DoProbeRecord *> *log = nullptr, bool answer = true)
        : m_log(log), m_answer(answer)
    {}

    // Notes the state while the replay is running. draw puts the info back before it returns, so a
    // test could not read these values from the info afterwards.
    bool draw(PvDoDrawInfo &drawInfo) override
    {
        grayed = drawInfo.grayed;
        lit = drawInfo.lit;
        current = drawInfo.currentDisplayObject;
        if (m_log)
            m_log->push_back(this);
        return m_answer;
    }

    PvDoDisplayRecord *copy() override { return nullptr; } // a kind that is not copied

    void transform(const PvGrMatrix3d &) override {}

    // Answers false and leaves the extents alone, so an object that holds only probes has no valid
    // extents.
    bool calExtents(KtGeExtents3d &, const PvGrMatrix3d &) override { return false; }

    bool isSelected(const PvDoSelectorLink &, const PvGrMatrix3d &, long long &) override
    {
        return false;
    }

    // The target is not kept as a pointer. It is found again on each call by counting from this
    // record along the list, so the answer follows changes made to the list in between.
    PvDoDisplayRecord *getSkipRecord() override { return skip.get(this); }

    void setSkipRecord(PvDoDisplayRecord *record) override { skip.set(this, record); }

    PvDoSkipCount skip;
    bool grayed = false;
    bool lit = false;
    PvDoDisplayObject *current = nullptr;

private:
    std::vector<DoProbeRecord *> *m_log;
    bool m_answer;
};

// The long record stores whole numbers, so the callers pass whole coordinates. Sizes below one
// unit need doLineD.
PvDoLine2dLongRecord *doLine(double x0, double y0, double x1, double y1)
{
    const KtGePoint3d pts[2] = {{x0, y0, 0}, {x1, y1, 0}};
    auto *line = new PvDoLine2dLongRecord;
    line->setVertexList(2, pts);
    return line;
}

PvDoLine2dDoubleRecord *doLineD(double x0, double y0, double x1, double y1)
{
    const KtGePoint3d pts[2] = {{x0, y0, 0}, {x1, y1, 0}};
    auto *line = new PvDoLine2dDoubleRecord;
    line->setVertexList(2, pts);
    return line;
}

// Sets the last column of the first two rows, the translation part of the matrix, and leaves the
// rest as identity.
PvGrMatrix3d doShift(double x, double y)
{
    KtGeMatrix3d m;
    m(0, 3) = x;
    m(1, 3) = y;
    return PvGrMatrix3d(m);
}

// Returns extents that are still invalid when the object has no records, which ListKeeping checks
// after emptying its object.
KtGeExtents3d doExtentsOf(PvDoDisplayObject &object)
{
    KtGeExtents3d ext;
    object.calExtents(ext, PvGrMatrix3d());
    return ext;
}

} // namespace

TEST(PvDoDisplayObject, CopyIsDeepSoTheSourceStaysWhereItIs)
{
    // A plain pointer, because the source is deleted halfway through to show that the copy does
    // not lean on it.
    auto *source = new DoExtentsObject;
    source->addWorldDrawRecord(new PvDoTraitRecord);
    source->addWorldDrawRecord(doLine(0, 0, 10, 0));
    source->addWorldDrawRecord(new DoProbeRecord); // its copy is null: left out
    source->addFlags(kPvDoGrayed);

    std::unique_ptr<PvDoDisplayObject> copy(source->copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->flags(), source->flags());
    EXPECT_NE(copy->getDisplyRecordHead(), source->getDisplyRecordHead());
    EXPECT_TRUE(copy->getDisplyRecordHead()->isTraitRecord());
    // Head, then tail, then null: exactly two records. The probe was the third in the source and
    // its null copy must not break the chain.
    EXPECT_EQ(copy->getDisplyRecordHead()->getNext(), copy->getDisplyRecordTail());
    EXPECT_EQ(copy->getDisplyRecordTail()->getNext(), nullptr);

    copy->transform(doShift(5, 5));
    EXPECT_EQ(doExtentsOf(*source).minPoint(), KtGePoint3d(0, 0, 0));
    EXPECT_EQ(doExtentsOf(*copy).minPoint(), KtGePoint3d(5, 5, 0));

    // Each object owns its records: the copy replays after the source is gone.
    delete source;
    PvDoRecordScene scene;
    EXPECT_TRUE(copy->draw(scene.info, nullptr));
    ASSERT_EQ(scene.renderer.outputs().size(), 1u);
    // The end of the line at x = 10, moved by 5, comes out at 15. The move was made on the copy
    // while the source still started at (0, 0, 0).
    EXPECT_EQ(scene.renderer.outputs()[0].points[1].x, 15);
}

// Culling takes place only with excludeEnabled set and compares the object's extents with the
// viewport. An object outside is dropped, one wholly inside is drawn with clipping turned off, and
// one across the edge is drawn with clipping left on.
TEST(PvDoDisplayObject, CulledObjectsMakeNoRendererCall)
{
    struct Case
    {
        const char *name;
        double x0, y0, x1, y1;
        bool drawn;
        bool unclipped; ///< drawn with the no-clipping draw-mode bit
    } cases[] = {
            {"right of the viewport", 200, 10, 210, 20, false, false},
            {"wholly inside", 10, 10, 20, 20, true, true},
            {"across the right edge", 90, 10, 110, 20, true, false},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDoRecordScene scene;
        scene.info.excludeEnabled = true;
        DoExtentsObject object;
        object.addWorldDrawRecord(doLine(c.x0, c.y0, c.x1, c.y1));
        std::vector<PvDoDisplayObject *> visited;
        EXPECT_TRUE(object.draw(scene.info, &visited));
        // A culled object is not listed as visited, though draw still answers true for it: being
        // out of view is no failure.
        EXPECT_EQ(visited.size(), c.drawn ? 1u : 0u);
        if (!c.drawn) {
            // Counts all calls, not only output, so a culled object may not even change the draw
            // mode.
            EXPECT_EQ(scene.renderer.callCount, 0);
            continue;
        }
        ASSERT_EQ(scene.renderer.outputs().size(), 1u);
        // The bit is read as it was when the output arrived, because draw restores the old mode
        // before it returns.
        EXPECT_EQ((scene.renderer.modeSeenByOutput & 0x100) != 0, c.unclipped);
        EXPECT_EQ(scene.renderer.getDrawMode(), 0u); // restored
    }

    // Outside with extents that prove nothing: the exclude drawing is asked for instead.
    PvDoRecordScene scene;
    scene.info.excludeEnabled = true;
    DoExtentsObject incomplete;
    incomplete.addWorldDrawRecord(doLine(200, 10, 210, 20));
    incomplete.addFlags(kPvDoExtentsIncomplete);
    // With incomplete extents, lying outside does not prove that nothing is visible. The object is
    // therefore not dropped in silence but handed to drawExclude once, and its records are not
    // replayed.
    EXPECT_TRUE(incomplete.draw(scene.info, nullptr));
    EXPECT_EQ(incomplete.excluded, 1);
    EXPECT_TRUE(scene.renderer.outputs().empty());

    // Without exclude enabled an object out of view is still replayed.
    scene.info.excludeEnabled = false;
    DoExtentsObject outside;
    outside.addWorldDrawRecord(doLine(200, 10, 210, 20));
    EXPECT_TRUE(outside.draw(scene.info, nullptr));
    EXPECT_EQ(scene.renderer.outputs().size(), 1u);
}

TEST(PvDoDisplayObject, DrawWithoutRendererHiddenEmptyAndDegraded)
{
    PvDoRecordScene scene;
    DoExtentsObject object;
    // Half a unit in each direction, which needs the double record, as the long one cannot hold
    // 10.5. The size matters for the degraded case at the end.
    object.addWorldDrawRecord(doLineD(10, 10, 10.5, 10.5));

    PvDoDrawInfo bare;
    // An info with no renderer is the one case here that answers false. Hidden and empty objects
    // answer true and put nothing out.
    EXPECT_FALSE(object.draw(bare, nullptr));

    object.addFlags(kPvDoHidden);
    EXPECT_TRUE(object.draw(scene.info, nullptr));
    EXPECT_EQ(scene.renderer.callCount, 0);
    object.removeFlags(kPvDoHidden);

    DoExtentsObject empty;
    EXPECT_TRUE(empty.draw(scene.info, nullptr));
    EXPECT_TRUE(scene.renderer.outputs().empty());
    // The empty object must not be queued for highlighting either.
    EXPECT_TRUE(scene.view.highlighted.empty());

    // Smaller than 1.5 pixels, with degrading enabled: the degraded form instead of records.
    scene.info.degradeEnabled = true;
    // The test by size replaces the replay: drawDegrade runs once and no record reaches the
    // renderer. With degrading turned off again the same object puts out its line.
    EXPECT_TRUE(object.draw(scene.info, nullptr));
    EXPECT_EQ(object.degraded, 1);
    // drawDegrade set this mark, and draw has cleared it by the time it returns, so it does not
    // carry over to the next object.
    EXPECT_FALSE(scene.info.degradeDrawn);
    EXPECT_TRUE(scene.renderer.outputs().empty());
    scene.info.degradeEnabled = false;
    EXPECT_TRUE(object.draw(scene.info, nullptr));
    EXPECT_EQ(scene.renderer.outputs().size(), 1u);
}

TEST(PvDoDisplayObject, GrayedLitCurrentObjectAndHighlight)
{
    PvDoRecordScene scene;
    DoExtentsObject object;
    auto *probe = new DoProbeRecord;
    object.addWorldDrawRecord(probe);
    object.addFlags(kPvDoGrayed | kPvDoHighlighted);
    // New objects have the light-draw flag set. Clearing it makes the probe see lit as false,
    // while the info outside the replay stays true.
    object.removeFlags(kPvDoLightDraw);
    scene.info.currentEntity = pvDoTestId(1);

    EXPECT_TRUE(object.draw(scene.info, nullptr));
    EXPECT_TRUE(probe->grayed);
    EXPECT_FALSE(probe->lit);
    EXPECT_EQ(probe->current, &object);
    // The three values the probe saw changed are back to what they were before draw, as objects
    // drawn afterwards share the same info.
    EXPECT_FALSE(scene.info.grayed);
    EXPECT_TRUE(scene.info.lit);
    EXPECT_EQ(scene.info.currentDisplayObject, nullptr);
    // The queue pairs the current entity's id with the object, so currentEntity has to be set
    // before the draw.
    ASSERT_EQ(scene.view.highlighted.size(), 1u);
    EXPECT_EQ(scene.view.highlighted[0].first, pvDoTestId(1));
    EXPECT_EQ(scene.view.highlighted[0].second, &object);

    // The highlight drawing itself (draw mode bit 1) queues nothing; the other style does.
    scene.renderer.setDrawMode(1);
    // The object still has its highlight flag, but the queue stays at 1. Queuing here would have
    // the highlight drawing ask for itself again.
    object.draw(scene.info, nullptr);
    EXPECT_EQ(scene.view.highlighted.size(), 1u);
    scene.renderer.setDrawMode(0);
    object.removeFlags(kPvDoHighlighted);
    object.addFlags(kPvDoAlternateHighlight);
    object.draw(scene.info, nullptr);
    EXPECT_EQ(scene.view.highlighted.size(), 2u);
}

TEST(PvDoDisplayObject, CountedSkipJumpsOrLetsTheReplayGoOn)
{
    std::vector<DoProbeRecord *> log;
    DoExtentsObject object;
    // The only record here that answers false, so the only one whose skip target is asked for.
    auto *skipper = new DoProbeRecord(&log, false);
    auto *a = new DoProbeRecord(&log);
    auto *b = new DoProbeRecord(&log);
    auto *c = new DoProbeRecord(&log);
    for (DoProbeRecord *r : {skipper, a, b, c})
        object.addWorldDrawRecord(r);
    PvDoRecordScene scene;

    skipper->setSkipRecord(b);
    // The count is the number of steps to the target: from the skipper to a is 1, and to b is 2.
    EXPECT_EQ(skipper->skip.count(), 2u);
    object.draw(scene.info, nullptr);
    // The jump leaves out the target as well. The replay goes on behind b, so a and b are passed
    // over and c is the next one drawn.
    EXPECT_EQ(log, (std::vector<DoProbeRecord *>{skipper, c}));

    // A count that reaches past the end answers null and the replay goes on.
    skipper->setSkipRecord(c);
    // Removes what follows b, which is c, the target itself. The count of 3 stays as stored
    // although only two records now follow the skipper. The pointer c must not be used from here
    // on.
    object.removeFollowRecord(b);
    EXPECT_EQ(skipper->skip.count(), 3u);
    EXPECT_EQ(skipper->getSkipRecord(), nullptr);
    log.clear();
    object.draw(scene.info, nullptr);
    // With no target to jump to, the answer of false is passed over and a and b are drawn in turn.
    EXPECT_EQ(log, (std::vector<DoProbeRecord *>{skipper, a, b}));

    // Itself gives 0 and answers itself; a target not after it gives 0 as well.
    skipper->setSkipRecord(skipper);
    // A count of 0 leads back to the record itself. Targets that stand earlier in the list, or in
    // no list at all, give the same 0, so a stored count never points backwards or outside the
    // list.
    EXPECT_EQ(skipper->skip.count(), 0u);
    EXPECT_EQ(skipper->getSkipRecord(), skipper);
    skipper->setSkipRecord(b);
    b->setSkipRecord(skipper);
    EXPECT_EQ(b->skip.count(), 0u);
    DoProbeRecord stranger;
    a->setSkipRecord(&stranger);
    EXPECT_EQ(a->skip.count(), 0u);
}

TEST(PvDoDisplayObject, ListKeeping)
{
    DoExtentsObject object;
    EXPECT_FALSE(object.addWorldDrawRecord(nullptr));
    EXPECT_FALSE(object.removeFollowRecord(nullptr));
    // Can be selected only once it holds a record.
    EXPECT_FALSE(object.IsCanSelectDo());
    PvDoDisplayRecord *first = doLine(0, 0, 1, 1);
    object.addWorldDrawRecord(first);
    object.addWorldDrawRecord(doLine(2, 2, 3, 3));
    EXPECT_TRUE(object.IsCanSelectDo());

    DoExtentsObject other;
    PvDoDisplayRecord *last = doLine(4, 4, 5, 5);
    other.addWorldDrawRecord(last);
    // Combining moves the records and does not copy them. The other object must end up empty,
    // since each object owns its records and would otherwise delete the same ones again.
    EXPECT_TRUE(object.combine(other));
    EXPECT_EQ(object.getDisplyRecordTail(), last);
    EXPECT_EQ(other.getDisplyRecordHead(), nullptr);
    EXPECT_EQ(other.getDisplyRecordTail(), nullptr);
    EXPECT_TRUE(object.combine(other)); // an empty object adds nothing
    EXPECT_EQ(object.getDisplyRecordTail(), last);
    EXPECT_TRUE(other.combine(object)); // into an empty object
    // When the target is empty the head has to be set as well as the tail. All three lines have
    // moved by now, so the maximum is the (5, 5) of the last one.
    EXPECT_EQ(other.getDisplyRecordHead(), first);
    EXPECT_EQ(doExtentsOf(other).maxPoint(), KtGePoint3d(5, 5, 0));

    // Removes everything behind the given record, not just the next one: three records were
    // linked, and first is now both head and tail.
    EXPECT_TRUE(other.removeFollowRecord(first));
    EXPECT_EQ(other.getDisplyRecordTail(), first);
    EXPECT_EQ(first->getNext(), nullptr);
    EXPECT_TRUE(other.removeAllRecord());
    EXPECT_EQ(other.getDisplyRecordHead(), nullptr);
    EXPECT_FALSE(doExtentsOf(other).isValidExtents());

    // The base keeps no children.
    PvDoDisplayObject *out = &object;
    EXPECT_FALSE(object.getDoWithId(KtDbObjectId(), &out));
    EXPECT_TRUE(object.getDoWithId(pvDoTestId(3), &out));
    EXPECT_EQ(out, &object);
    PvVector<KtDbObjectId> path;
    EXPECT_FALSE(object.getDoWithPath(path, &out));
    path.push_back(pvDoTestId(3));
    PvDoDisplayObject *none = nullptr;
    // The result depends on what the pointer holds on entry. With null it answers false, and with
    // an object it answers true and leaves null behind. An empty path is refused in any case.
    EXPECT_FALSE(object.getDoWithPath(path, &none));
    EXPECT_TRUE(object.getDoWithPath(path, &out));
    EXPECT_EQ(out, nullptr);
}

TEST(PvDoDisplayObject, GetExtentsWithMatrix)
{
    DoExtentsObject object;
    object.addWorldDrawRecord(doLineD(0, 0, 2, 1));
    KtGeMatrix3d turn;
    // A quarter turn takes (x, y) to (-y, x), so the end (2, 1) goes to (-1, 2). The cosine is not
    // exactly 0 in doubles, hence the tolerance.
    turn.setToRotation(1.5707963267948966, KtGeVector3d::kZAxis, KtGePoint3d::kOrigin);
    const PvGrMatrix3d m(turn);
    KtGeExtents3d planar;
    EXPECT_TRUE(object.getExtentsWithMatrix(planar, m, false, nullptr));
    EXPECT_NEAR(planar.minPoint().x, -1.0, 1e-12);
    EXPECT_NEAR(planar.maxPoint().y, 2.0, 1e-12);
    KtGeExtents3d exact;
    EXPECT_TRUE(object.getExtentsWithMatrix(exact, m, true, nullptr));
    EXPECT_NEAR(exact.minPoint().x, -1.0, 1e-12);

    DoExtentsObject empty;
    KtGeExtents3d untouched;
    // With no records it answers false and does not touch the extents, so a caller may go on using
    // the ones it has.
    EXPECT_FALSE(empty.getExtentsWithMatrix(untouched, m, false, nullptr));
    EXPECT_FALSE(untouched.isValidExtents());
}

TEST(PvDoDisplayObject, WindowAndCrossingSelectionOfPolylineRecords)
{
    PvDoSelectContext context;
    PvVector<PvDoFullSubentPathGsMarker> paths;

    // The line from 1 to 9 lies within the test window, the one from -5 to 15 runs through it, and
    // the one from 20 to 30 misses it. For the same two lines outside gives the opposite of
    // crossing.
    struct Case
    {
        const char *name;
        double x0, y0, x1, y1;
        Sel::SelectionMode mode;
        bool selected;
    } cases[] = {
            {"crossing through", -5, 5, 15, 5, Sel::kCrossing, true},
            {"crossing away", 20, 20, 30, 30, Sel::kCrossing, false},
            {"outside through", -5, 5, 15, 5, Sel::kOutside, false},
            {"outside away", 20, 20, 30, 30, Sel::kOutside, true},
            {"inside within", 1, 1, 9, 9, Sel::kInside, true},
            {"inside through", -5, 5, 15, 5, Sel::kInside, false},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DoExtentsObject object;
        object.addWorldDrawRecord(doLine(c.x0, c.y0, c.x1, c.y1));
        EXPECT_EQ(object.isSelected(pvDoTestWindow(c.mode), PvGrMatrix3d(), context, paths, 0),
                  c.selected);
    }

    // Inside needs every primitive: the second misses, though the first and third hit.
    DoExtentsObject three;
    three.addWorldDrawRecord(doLine(1, 1, 2, 2));
    three.addWorldDrawRecord(doLine(1, 5, 15, 5));
    three.addWorldDrawRecord(doLine(3, 3, 4, 4));
    EXPECT_FALSE(three.isSelected(pvDoTestWindow(Sel::kInside), PvGrMatrix3d(), context, paths, 0));
    // Crossing is content with one hit, so the same three records are selected here.
    EXPECT_TRUE(
            three.isSelected(pvDoTestWindow(Sel::kCrossing), PvGrMatrix3d(), context, paths, 0));
    // Depth 0 reports only whether there was a hit. No path is written even for a selected object.
    EXPECT_TRUE(paths.isEmpty());
}

TEST(PvDoDisplayObject, FullPathsReportSubPolylinesAndSegmentMarkers)
{
    const KtGePoint3d sub[2] = {{20, 5, 0}, {30, 5, 0}};
    DoExtentsObject object;
    // The marker set here is to be reported with primitives that follow the trait record. It is
    // checked with the second selection.
    auto *trait = new PvDoTraitRecord;
    trait->setSelectionMarker(7);
    object.addWorldDrawRecord(trait);
    auto *subRecord = new PvDoPolyline2dLongSubRecord;
    subRecord->setVertexList(2, sub);
    subRecord->setSubPlineId(0x4400);
    object.addWorldDrawRecord(subRecord);
    object.addWorldDrawRecord(doLine(1, 1, 2, 2));

    // The trait record opens the segment only where the context has a view.
    PvDoRecordScene scene;
    PvDoSelectContext context;
    context.view = &scene.view;
    PvVector<PvDoFullSubentPathGsMarker> paths;
    // The window covers x from 22 to 24 and so touches the sub-polyline at y = 5, but not the line
    // near the origin. Exactly one path is expected.
    const PvDoSelectorLink onSub =
            pvDoTestLink(Sel::kWindow, Sel::kCrossing, {{22, 0, 0}, {24, 9, 0}});
    EXPECT_TRUE(object.isSelected(onSub, PvGrMatrix3d(), context, paths, -1));
    ASSERT_EQ(paths.length(), 1);
    ASSERT_EQ(paths[0].path.length(), 1);
    // The sub-polyline id comes back as the single element of the path. The pointer is compared
    // and never followed, so any value will do.
    EXPECT_EQ(static_cast<KtDbStub *>(paths[0].path[0]), reinterpret_cast<KtDbStub *>(0x4400));
    // A hit on a sub-polyline is named by its id and carries marker 0, although the trait record
    // before it set 7.
    EXPECT_EQ(paths[0].gsMarker, 0);

    EXPECT_TRUE(
            object.isSelected(pvDoTestWindow(Sel::kCrossing), PvGrMatrix3d(), context, paths, -1));
    // New hits are added behind the ones already in the list, which is not cleared between calls.
    // The plain line has no sub-polyline id, so its path is empty and the marker 7 tells where it
    // belongs.
    ASSERT_EQ(paths.length(), 2);
    EXPECT_TRUE(paths[1].path.isEmpty());
    EXPECT_EQ(paths[1].gsMarker, 7);
}

TEST(PvDoDisplayObject, SelectDoCodesAndInsertedPaths)
{
    PvDoSelectContext context;
    context.collectPaths = true;
    PvVector<PvDoFullSubentPathGsMarker> paths;
    DoExtentsObject hit;
    hit.addWorldDrawRecord(doLine(1, 1, 2, 2));
    DoExtentsObject miss;
    miss.addWorldDrawRecord(doLine(20, 20, 30, 30));
    const PvDoSelectorLink inside = pvDoTestWindow(Sel::kInside);
    const PvDoSelectorLink crossing = pvDoTestWindow(Sel::kCrossing);
    const PvGrMatrix3d m;
    const KtDbObjectId id = pvDoTestId(5);

    // The codes differ by mode. Inside gives 2 for a hit and 0 for a miss, while crossing gives 1
    // for a hit and -1 for a miss. A null id gives -1 before the geometry counts, even with an
    // object that would be hit.
    EXPECT_EQ(PvDoDisplayObject::selectDO(id, &hit, inside, m, context, paths, 0), 2);
    EXPECT_EQ(PvDoDisplayObject::selectDO(id, &miss, inside, m, context, paths, 0), 0);
    EXPECT_EQ(PvDoDisplayObject::selectDO(id, &hit, crossing, m, context, paths, 0), 1);
    EXPECT_EQ(PvDoDisplayObject::selectDO(id, &miss, crossing, m, context, paths, 0), -1);
    EXPECT_EQ(PvDoDisplayObject::selectDO(KtDbObjectId(), &hit, crossing, m, context, paths, 0),
              -1);
    hit.addFlags(kPvDoHidden);
    // The hidden flag stops the drawing of an object but does not change the result of this
    // selection.
    EXPECT_EQ(PvDoDisplayObject::selectDO(id, &hit, crossing, m, context, paths, 0), 1);
    hit.removeFlags(kPvDoHidden);
    EXPECT_TRUE(paths.isEmpty());

    // Depth 1: the child adds nothing and the container adds its id.
    EXPECT_EQ(PvDoDisplayObject::selectDO(id, &hit, crossing, m, context, paths, 1), -1);
    ASSERT_EQ(paths.length(), 1);
    EXPECT_EQ(paths[0].path.length(), 1);
    EXPECT_EQ(paths[0].path[0], id);

    // Deeper: the id goes in front of every path the child reported, and no other.
    PvDoDisplayObject::InsertSelectDoPath(pvDoTestId(6), 2, 0, 1, paths);
    ASSERT_EQ(paths[0].path.length(), 2);
    EXPECT_EQ(paths[0].path[0], pvDoTestId(6));
    EXPECT_EQ(paths[0].path[1], id);
    // The copy must keep its two elements when the next call makes the path in the original three
    // long. An insertion that wrote into storage common to both would change it as well.
    PvVector<PvDoFullSubentPathGsMarker> shared = paths;
    PvDoDisplayObject::InsertSelectDoPath(pvDoTestId(7), -1, 0, 1, paths);
    EXPECT_EQ(paths[0].path.length(), 3);
    EXPECT_EQ(shared[0].path.length(), 2); // copied before the change
    // With 0 as the second argument no new path is added to the list.
    PvDoDisplayObject::InsertSelectDoPath(pvDoTestId(7), 0, 0, 1, paths);
    EXPECT_EQ(paths.length(), 1);
}

TEST(PvDoDisplayObject, SegmentSelectFollowsTheFirstTraitRecord)
{
    PvDoRecordScene scene;
    PvDoSelectContext context;
    context.view = &scene.view;

    DoExtentsObject empty;
    // An object with no records passes, while one with records but no trait record does not.
    EXPECT_TRUE(empty.checkSegmentSelect(context));
    DoExtentsObject plain;
    plain.addWorldDrawRecord(doLine(1, 1, 2, 2));
    EXPECT_FALSE(plain.checkSegmentSelect(context));

    DoExtentsObject layered;
    // The trait record is second in the list, behind a line, and is still the one that decides:
    // the check looks for the first trait record, not at the head.
    layered.addWorldDrawRecord(doLine(1, 1, 2, 2));
    auto *trait = new PvDoTraitRecord;
    trait->setLayer(pvDoTestId(9));
    layered.addWorldDrawRecord(trait);
    EXPECT_FALSE(layered.checkSegmentSelect(context)); // the layer has no traits in the view
    // Default traits are enough. What counts is that the view knows the layer at all.
    scene.view.setLayer(pvDoTestId(9), PvGiLayerTraitsData());
    EXPECT_TRUE(layered.checkSegmentSelect(context));

    EXPECT_NE(ktgsGetMarkerContext(), nullptr);
    // Two calls give the same pointer, so the context is shared and not made anew for each caller.
    EXPECT_EQ(ktgsGetMarkerContext(), ktgsGetMarkerContext());
}

// Builds two objects, one with a record for each chain and one with a single stroke set for all of
// them, and asks both the same questions. The object with separate records gives the expected
// answer each time, so no results are written out by hand.
TEST(PvDoStrokeSet2dLongRecord, EveryReaderAnswersAsTheRunOfRecordsItStandsFor)
{
    using Chain = std::vector<KtGePoint3d>;

    struct Case
    {
        const char *name;
        std::vector<Chain> chains;
    };

    // The mixed case has chains of 2, 3 and 4 points and fractions such as 9.6 and -3.4 that have
    // to be rounded alike on both sides. In the last case the first two chains lie far from the
    // origin, so a reader that stops early misses the crossing.
    const Case cases[] = {
            {"mixed",
             {{{1, 1, 0}, {4, 4, 0}},
              {{2, 8, 0}, {5, 9.6, 0}, {8, 2, 0}},
              {{-3.4, -2, 0}, {12, 4, 0}, {6, 6, 0}, {7, 7, 0}}}},
            {"inside a window", {{{1, 1, 0}, {2, 2, 0}}, {{3, 3, 0}, {4, 5, 0}, {6, 6, 0}}}},
            {"only the last crosses",
             {{{30, 30, 0}, {31, 32, 0}, {33, 30, 0}},
              {{40, 40, 0}, {41, 41, 0}},
              {{5, 5, 0}, {25, 5, 0}}}},
    };
    // The turn of 0.7 radians and the fractional shift take whole coordinates to fractional ones,
    // so differences in rounding or in the order of the steps would show.
    KtGeMatrix3d turn = KtGeMatrix3d::rotation(0.7, KtGeVector3d::kZAxis);
    turn(0, 3) = -1.5;
    turn(1, 3) = 0.25;
    const PvGrMatrix3d matrices[] = {PvGrMatrix3d(), PvGrMatrix3d(turn),
                                     PvGrMatrix3d(KtGeMatrix3d::scaling(0.3))};
    std::vector<PvDoSelectorLink> links;
    // Three modes with four shapes make 12 links, and the fence, the point and the circle bring
    // them to 15.
    for (const Sel::SelectionMode mode : {Sel::kInside, Sel::kCrossing, Sel::kOutside}) {
        links.push_back(pvDoTestWindow(mode));
        links.push_back(pvDoTestLink(Sel::kWindow, mode, {{-10, -10, 0}, {50, 50, 0}}));
        links.push_back(pvDoTestLink(Sel::kWindow, mode, {{2, 2, 0}, {5, 7, 0}}));
        links.push_back(pvDoTestLink(Sel::kPolygon, mode, {{0, 0, 0}, {30, 0, 0}, {0, 30, 0}}));
    }
    links.push_back(pvDoTestLink(Sel::kFence, Sel::kCrossing, {{0, 5, 0}, {45, 5, 0}}));
    links.push_back(pvDoTestLink(Sel::kPoint, Sel::kCrossing, {{7, 7, 0}}));
    links.push_back(pvDoTestLink(Sel::kCircle, Sel::kCrossing, {{40, 40, 0}, {3, 0, 0}}));

    // What the replay of an object hands the renderer.
    const auto replay = [](PvDoDisplayObject &object, int mode) {
        PvDoRecordScene scene(mode);
        EXPECT_TRUE(object.draw(scene.info, nullptr));
        std::vector<std::string> out;
        for (const auto &call : scene.renderer.outputs()) {
            std::string line = call.op;
            for (const tagPOINT &p : call.points)
                line += " " + std::to_string(p.x) + " " + std::to_string(p.y);
            out.push_back(line);
        }
        return out;
    };
    for (const Case &c : cases) {
        for (const bool atTail : {true, false}) {
            for (const bool selectionGeom : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (atTail ? ", at the tail" : ", followed")
                             + (selectionGeom ? ", selection geometry" : ""));
                // The run of records the strokes used to be, and the same as one set.
                DoExtentsObject run;
                DoExtentsObject set;
                auto *trait = new PvDoTraitRecord;
                trait->setSelectionMarker(3);
                run.addWorldDrawRecord(trait);
                // The set gets its own copy of the trait record, because each object owns and
                // deletes its records.
                set.addWorldDrawRecord(trait->copy());
                std::vector<unsigned int> counts;
                std::vector<PvGrPoint2d<int>> stored;
                for (const Chain &chain : c.chains) {
                    const auto n = static_cast<unsigned int>(chain.size());
                    PvDoPrimitiveRecord *record = nullptr;
                    // Two points make a line record and more make a polyline record, so the run
                    // mixes both kinds while the set holds all chains in one record.
                    if (n == 2) {
                        auto *line = new PvDoLine2dLongRecord;
                        line->setVertexList(n, chain.data());
                        record = line;
                    } else {
                        auto *polyline = new PvDoPolyline2dLongRecord;
                        polyline->setVertexList(n, chain.data());
                        record = polyline;
                    }
                    if (selectionGeom)
                        record->addFlag(kPvDoSelectionGeom);
                    run.addWorldDrawRecord(record);
                    // The counts and the points of all chains are laid end to end. For the mixed
                    // case the counts are 2, 3 and 4 over 9 points, and the counts alone tell
                    // where a chain ends.
                    counts.push_back(n);
                    for (const KtGePoint3d &p : chain)
                        stored.push_back({pvDoRoundToLong(p.x), pvDoRoundToLong(p.y)});
                }
                PvDoStrokeSet2dLongRecord *strokes = PvDoStrokeSet2dLongRecord::create(
                        static_cast<unsigned int>(counts.size()), counts.data(), stored.data());
                ASSERT_NE(strokes, nullptr);
                // One flag on the set has to do what the run does with a flag on each of its
                // records.
                if (selectionGeom)
                    strokes->addFlag(kPvDoSelectionGeom);
                set.addWorldDrawRecord(strokes);
                EXPECT_EQ(strokes->pointCount(), static_cast<int>(stored.size()));
                // A record behind the set shows that readers go on to the next one after the last
                // chain. Without it the set is the tail and they have to stop there.
                if (!atTail) {
                    run.addWorldDrawRecord(doLine(8, 8, 9, 9));
                    set.addWorldDrawRecord(doLine(8, 8, 9, 9));
                }

                PvDoRecordScene view;
                int hits = 0;
                int misses = 0;
                for (int pass = 0; pass < 2; ++pass) {
                    for (int mode : {0, 3})
                        EXPECT_EQ(replay(set, mode), replay(run, mode)) << pass;
                    for (const PvGrMatrix3d &m : matrices) {
                        // Fresh extents for each matrix, as calExtents extends what it is given
                        // and earlier results would hide a difference.
                        KtGeExtents3d a;
                        KtGeExtents3d b;
                        EXPECT_EQ(set.calExtents(a, m), run.calExtents(b, m));
                        EXPECT_EQ(a.minPoint(), b.minPoint());
                        EXPECT_EQ(a.maxPoint(), b.maxPoint());
                        for (std::size_t i = 0; i < links.size(); ++i) {
                            // Depth 2 skips the test by extents and asks the records.
                            for (int depth : {0, -1, 2}) {
                                // With a view the trait record opens the segment.
                                PvDoSelectContext context;
                                context.view = &view.view;
                                PvVector<PvDoFullSubentPathGsMarker> setPaths;
                                PvVector<PvDoFullSubentPathGsMarker> runPaths;
                                // The run is asked first, and its answer is the one the set must
                                // match.
                                const bool hit =
                                        run.isSelected(links[i], m, context, runPaths, depth);
                                EXPECT_EQ(set.isSelected(links[i], m, context, setPaths, depth),
                                          hit)
                                        << "link " << i << " depth " << depth << " pass " << pass;
                                ++(hit ? hits : misses);
                                // Stops the test when the lengths differ, because the loop below
                                // reads both lists with one index.
                                ASSERT_EQ(setPaths.length(), runPaths.length());
                                for (int k = 0; k < setPaths.length(); ++k)
                                    EXPECT_EQ(setPaths[k].gsMarker, runPaths[k].gsMarker);
                            }
                        }
                    }
                    // The second pass asks the same of the records transformed.
                    set.transform(PvGrMatrix3d(turn));
                    // This runs after the second pass too, so the copy below is taken from records
                    // that were transformed twice.
                    run.transform(PvGrMatrix3d(turn));
                }
                // Two passes, three matrices, 15 links and three depths make 270 selections. Both
                // results must come up often, or the two objects could agree simply by always
                // answering the same.
                EXPECT_GT(hits, 20);
                EXPECT_GT(misses, 20);
                std::unique_ptr<PvDoDisplayObject> copied(set.copy());
                EXPECT_EQ(replay(*copied, 3), replay(run, 3));
                // The head of the copy is the trait record, so the set comes next. The cast gives
                // null if the copy were of another kind, such as a plain run of lines.
                auto *copiedSet = dynamic_cast<PvDoStrokeSet2dLongRecord *>(
                        copied->getDisplyRecordHead()->getNext());
                ASSERT_NE(copiedSet, nullptr);
                EXPECT_EQ(copiedSet->getFlag(), strokes->getFlag());
                // The copy is the last record only when the original was. Otherwise the line
                // behind it must have been copied along.
                EXPECT_EQ(copiedSet->getNext() == nullptr, atTail);
            }
        }
    }

    // A set is two or more chains of two or more points.
    const unsigned int one[1] = {3};
    // Three and one add up to the four points given, so the refusal is due to the chain of one
    // point and not to a lack of points.
    const unsigned int shortChain[2] = {3, 1};
    const PvGrPoint2d<int> points[4] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    EXPECT_EQ(PvDoStrokeSet2dLongRecord::create(1, one, points), nullptr);
    EXPECT_EQ(PvDoStrokeSet2dLongRecord::create(2, shortChain, points), nullptr);
    EXPECT_EQ(PvDoStrokeSet2dLongRecord::create(2, one, nullptr), nullptr);
}
