// The remembered centres and the intersection candidates of the entities under the aperture.
#include "PvOsnapCenterPtList.h"

#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbClassDictionary.h"
#include "KtDbFunctions.h"
#include "KtDbImpDatabase.h"
#include "KtDbLine.h"
#include "KtDbPolyline.h"
#include "KtRxClass.h"
#include "PvSnapHarness.h"
#include "TavoBestOSnapPointPolicy.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Returns a bare pointer because a successful addToList takes the entry over; after a refusal the
// caller still has to delete it. The object ids stay as constructed, so entries made here differ
// only in x and marker.
PvOsnapCenterPtData *centerListEntry(double x, int marker = 0)
{
    auto *entry = new PvOsnapCenterPtData;
    entry->point = KtGePoint3d(x, 0, 0);
    entry->gsMarker = marker;
    return entry;
}

/// One intersection candidate as offered.
struct CrossSnapSeen
{
    KtGePoint3d point;
    KtDbObjectId first;
    KtDbObjectId second; ///< null for a self-crossing
};

// Runs the intersection search over the set and collects the candidates in the order they are
// offered, which the tests rely on when they index the result. Without goOn an empty function is
// passed, meaning that nobody interrupts; answer receives the search's own return value, which is
// separate from whether candidates were found.
std::vector<CrossSnapSeen> crossSnapAll(const TavoSelectSet &set, bool *answer = nullptr,
                                        std::function<bool()> goOn = nullptr)
{
    std::vector<CrossSnapSeen> seen;
    const bool result = tavoOSnapCrossPoints(
            set, goOn,
            [&seen](const KtGePoint3d &point, const TavoOSnapCrossEntity &first,
                    const TavoOSnapCrossEntity *second) {
                seen.push_back({point, first.entityId, second ? second->entityId : KtDbObjectId()});
            });
    if (answer)
        *answer = result;
    return seen;
}

/// A plug-in line: it notes every intersection it is asked to compute, with the markers given, and
/// answers its own crossing point (5, 5).
class CrossSnapCustomLine : public KtDbLine
{
    KTRX_DECLARE_CLASS(CrossSnapCustomLine)

public:
    // Both pointers are followed after the search has returned, so they have to refer to entities
    // that are still alive in the database by then.
    struct Call
    {
        const KtDbEntity *receiver;
        const KtDbEntity *other;
        std::intptr_t thisMarker;
        std::intptr_t otherMarker;
    };

    CrossSnapCustomLine() = default;

    CrossSnapCustomLine(const KtGePoint3d &start, const KtGePoint3d &end) : KtDbLine(start, end) {}

    Tavo::ErrorStatus intersectWith(const KtDbEntity *other, KtDb::Intersect,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisMarker,
                                    std::intptr_t otherMarker) const override
    {
        calls.push_back({this, other, thisMarker, otherMarker});
        // The point is appended whatever status is returned, which lets a test pair an error with
        // a usable point.
        points.append(KtGePoint3d(5, 5, 0));
        return status;
    }

    // Both statics are shared by all instances and outlive a single test, so a test that uses them
    // has to clear the calls and put status back to eOk.
    static std::vector<Call> calls;
    static Tavo::ErrorStatus status;
};

std::vector<CrossSnapCustomLine::Call> CrossSnapCustomLine::calls;
Tavo::ErrorStatus CrossSnapCustomLine::status = Tavo::eOk;

} // namespace

KTRX_DEFINE_CLASS(CrossSnapCustomLine, KtDbLine, L"CrossSnapCustomLine", L"AcDbLine", 0, 0, 0,
                  nullptr, L"CROSSSNAPCUSTOMLINE", nullptr)

TEST(PvOsnapCenterPtList, KeepsTheLastSixDistinctCentres)
{
    PvOsnapCenterPtList list;
    // The x values 0 to 5 equal the positions in the list, which makes the later shifts easy to
    // follow.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(list.addToList(centerListEntry(i)));
    EXPECT_EQ(list.length(), 6);

    // The seventh evicts the oldest.
    ASSERT_TRUE(list.addToList(centerListEntry(6)));
    EXPECT_EQ(list.length(), 6);
    // Null ids and marker 0 are what centerListEntry leaves in an entry, so this looks for exactly
    // the first one added.
    EXPECT_EQ(list.find(KtGePoint3d(0, 0, 0), KtDbObjectId(), KtDbObjectId(), 0), -1);
    // Order of arrival is kept: after the eviction the list holds x = 1 to 6, the oldest at index
    // 0 and the newest at index 5.
    EXPECT_EQ(list.at(0)->point.x, 1.0);
    EXPECT_EQ(list.at(5)->point.x, 6.0);

    // An equal entry (its point within tolerance) is refused and stays the caller's; another
    // marker makes it a different centre.
    std::unique_ptr<PvOsnapCenterPtData> same(centerListEntry(3.0 + 1e-12));
    EXPECT_FALSE(list.addToList(same.get()));
    EXPECT_FALSE(list.addToList(nullptr));
    // Index 2 is where x = 3 sits in the list 1 to 6, so the lookup uses the same tolerance as the
    // refusal.
    EXPECT_EQ(list.find(*same), 2);
    // Accepting marker 7 at the same place fills a seventh slot, so x = 1 is evicted and x = 2
    // moves to the front.
    ASSERT_TRUE(list.addToList(centerListEntry(3.0, 7)));
    EXPECT_EQ(list.at(0)->point.x, 2.0);

    // Six entries make 0 to 5 the valid indexes; the first index past the end and a negative one
    // must be refused without changing the list.
    EXPECT_FALSE(list.removeFromList(6));
    EXPECT_FALSE(list.removeFromList(-1));
    EXPECT_EQ(list.at(6), nullptr);
    EXPECT_TRUE(list.removeFromList(0));
    EXPECT_EQ(list.length(), 5);
    list.clearList();
    EXPECT_EQ(list.length(), 0);
}

TEST(PvOsnapCenterPtList, CentresInTheApertureSquare)
{
    PvOsnapCenterPtList list;
    ASSERT_TRUE(list.addToList(centerListEntry(10)));
    ASSERT_TRUE(list.addToList(centerListEntry(20)));
    ASSERT_TRUE(list.addToList(centerListEntry(25)));
    TavoViewport viewport;
    std::vector<const PvOsnapCenterPtData *> found;
    // Bounds included; 25 lies outside.
    tavoOSnapCentersInSquare(list, viewport, KtGePoint3d(10, -1, 0), KtGePoint3d(20, 1, 0), found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->point.x, 10.0);
    EXPECT_EQ(found[1]->point.x, 20.0);
    // Emptied first, so that the check below sees only what the second query adds.
    found.clear();
    tavoOSnapCentersInSquare(list, viewport, KtGePoint3d(30, -1, 0), KtGePoint3d(40, 1, 0), found);
    EXPECT_TRUE(found.empty());
}

TEST_F(PvSnapHarness, CentreOfCircleArcAndEllipseOnly)
{
    const KtDbObjectId circle = addCircle(3, 4, 2);
    const KtDbObjectId line = addLine(1, 1, 5, 5);
    KtDbCurve *curve = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(circle, curve, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(getCenter(curve), KtGePoint3d(3, 4, 0));
    (void)curve->close();
    ASSERT_EQ(ktdbOpenObjectAs(line, curve, KtDb::kForRead), Tavo::eOk);
    // A line has no centre and gets the origin, the same answer as a null curve. A caller
    // therefore cannot tell "no centre" from a circle centred on the origin by the result alone.
    EXPECT_EQ(getCenter(curve), KtGePoint3d::kOrigin);
    (void)curve->close();
    EXPECT_EQ(getCenter(nullptr), KtGePoint3d::kOrigin);
}

TEST_F(PvSnapHarness, TwoCrossingLinesGiveOneIntersection)
{
    // The lines y = x and y = 10 - x meet at (5, 5), and a comes before b in the set, which fixes
    // which of them is reported as first.
    const KtDbObjectId a = addLine(0, 0, 10, 10);
    const KtDbObjectId b = addLine(0, 10, 10, 0);
    const KtDbObjectId c = addLine(20, 0, 30, 0); // meets neither
    TavoSelectSet set;
    set.append(a);
    set.append(b);
    set.append(c);
    // Starts as the opposite of the expected value, so the check proves that the search answered
    // true.
    bool answer = false;
    const std::vector<CrossSnapSeen> seen = crossSnapAll(set, &answer);
    EXPECT_TRUE(answer);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].point.isEqualTo(KtGePoint3d(5, 5, 0)));
    EXPECT_EQ(seen[0].first, a);
    EXPECT_EQ(seen[0].second, b);

    // A single line gives nothing; an empty set answers false.
    TavoSelectSet single;
    single.append(a);
    EXPECT_TRUE(crossSnapAll(single).empty());
    TavoSelectSet empty;
    // The variable still holds true from the first search, so the false below has to come from
    // this one.
    EXPECT_TRUE(crossSnapAll(empty, &answer).empty());
    EXPECT_FALSE(answer);
}

TEST_F(PvSnapHarness, APlugInEntityComputesItsIntersectionWithALine)
{
    // The class is registered once per process, so a repeated run must skip this. The hierarchy is
    // rebuilt after rxInit so that the new class is linked under its parent.
    if (!CrossSnapCustomLine::desc()) {
        CrossSnapCustomLine::rxInit();
        ktrxBuildClassHierarchy();
    }
    KtDbClassDictionaryEx *classes = KtDbImpDatabase::of(db())->classDictionary();
    ASSERT_NE(classes, nullptr);
    // The class dictionary belongs to the database rather than to the process, so the entry is
    // added on each run, outside the check above.
    ASSERT_NE(classes->addRegistedClass(CrossSnapCustomLine::desc(), L"CROSSSNAPCUSTOMLINE", L"APP",
                                        500, 0, false, false, 0, 0),
              nullptr);
    const KtDbObjectId line = addLine(0, 0, 10, 10);
    const KtDbObjectId custom =
            addEntity(new CrossSnapCustomLine(KtGePoint3d(0, 10, 0), KtGePoint3d(10, 0, 0)));
    // If the entity did not count as custom, the checks on who receives the call would only be
    // exercising an ordinary pair of lines.
    ASSERT_TRUE(ktdbIsCustomObject(custom));

    // The line comes first, the plug-in second: the plug-in receives the call, the markers
    // still go in the order of the set, and the candidate keeps that order too.
    selected_entity first;
    first.mainId = line;
    // The two markers differ so that a swapped pair would show up in the recorded call.
    first.gsMarker = 3;
    selected_entity second;
    second.mainId = custom;
    second.gsMarker = 4;
    TavoSelectSet set;
    ASSERT_TRUE(set.append(&first));
    ASSERT_TRUE(set.append(&second));
    // The list of calls is static, so anything recorded earlier would spoil the count of one.
    CrossSnapCustomLine::calls.clear();
    const std::vector<CrossSnapSeen> seen = crossSnapAll(set);
    ASSERT_EQ(CrossSnapCustomLine::calls.size(), 1u);
    const CrossSnapCustomLine::Call &call = CrossSnapCustomLine::calls[0];
    EXPECT_EQ(call.receiver->objectId(), custom);
    EXPECT_EQ(call.other->objectId(), line);
    EXPECT_EQ(call.thisMarker, 3);
    EXPECT_EQ(call.otherMarker, 4);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].point.isEqualTo(KtGePoint3d(5, 5, 0)));
    EXPECT_EQ(seen[0].first, line);
    EXPECT_EQ(seen[0].second, custom);

    // A failing query still offers the points it appended.
    CrossSnapCustomLine::status = Tavo::eInvalidInput;
    EXPECT_EQ(crossSnapAll(set).size(), 1u);
    // Left at the error, the static status would carry over into any later use of the class.
    CrossSnapCustomLine::status = Tavo::eOk;
    CrossSnapCustomLine::calls.clear();
}

TEST_F(PvSnapHarness, ASelfCrossingPolylineGivesItsOwnCrossings)
{
    // A bow tie crossing itself at (5, 5).
    auto *bowTie = new KtDbPolyline;
    // The first edge (0,0)-(10,10) and the third (10,0)-(0,10) cross in the middle; the second
    // edge only joins their ends.
    const KtGePoint2d corners[] = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    for (unsigned i = 0; i < 4; ++i)
        ASSERT_EQ(bowTie->addVertexAt(i, corners[i]), Tavo::eOk);
    const KtDbObjectId id = addEntity(bowTie);
    TavoSelectSet set;
    set.append(id);
    const std::vector<CrossSnapSeen> seen = crossSnapAll(set);
    ASSERT_FALSE(seen.empty());
    // The exact number of candidates is left open: others may be offered as long as each is a
    // self-crossing, and (5, 5) has to be among them.
    bool crossing = false;
    for (const CrossSnapSeen &s : seen) {
        EXPECT_EQ(s.first, id);
        EXPECT_TRUE(s.second.isNull());
        crossing = crossing || s.point.isEqualTo(KtGePoint3d(5, 5, 0));
    }
    EXPECT_TRUE(crossing);
}

TEST_F(PvSnapHarness, AnInterruptionEndsTheIntersectionSnap)
{
    TavoSelectSet set;
    set.append(addLine(0, 0, 10, 10));
    set.append(addLine(0, 10, 10, 0));
    // This line passes through (5, 5) as well, so all three pairs cross and a search that was not
    // stopped would offer more than one candidate.
    set.append(addLine(0, 5, 10, 5));
    // Asked once before the work and once per pair: the second pair is not tested.
    int asked = 0;
    bool answer = true;
    // The first question comes before the work and the second before pair one, and both get true.
    // The third comes before pair two and gets false, hence three questions, one candidate and a
    // false answer even though a point was found.
    const std::vector<CrossSnapSeen> seen =
            crossSnapAll(set, &answer, [&asked] { return ++asked <= 2; });
    EXPECT_FALSE(answer);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(asked, 3);
}

TEST_F(PvSnapHarness, TheEngineOffersIntersectionsWithBothEntities)
{
    const KtDbObjectId a = addLine(0, 0, 10, 10);
    const KtDbObjectId b = addLine(0, 10, 10, 0);
    TavoSelectSet set;
    set.append(a);
    set.append(b);
    KtGsView *view = graphics.activeGsView();
    TavoBestOSnapPointPolicy policy(&graphics.osnap, view, KtGePoint3d(5, 5, 0));
    // The cursor sits exactly on the crossing, so the candidate's distance cannot be the reason
    // for it being dropped.
    EXPECT_TRUE(graphics.osnap._crossSnap(view, KtGePoint3d(5, 5, 0), set, policy));
    ASSERT_FALSE(policy.isEmpty());
    const TavoOSnapContext::Output &best = policy.best();
    EXPECT_EQ(best.mode, TavoOSnapMode::kIntersection);
    // An intersection belongs to two entities, so the class stays null and the two ids, in the
    // order of the set, say where it came from.
    EXPECT_EQ(best.entityClass, nullptr);
    EXPECT_EQ(best.entityId, a);
    EXPECT_EQ(best.secondEntityId, b);
    EXPECT_TRUE(best.point.isEqualTo(KtGePoint3d(5, 5, 0)));
    EXPECT_TRUE(best.pointUcs.isEqualTo(KtGePoint3d(5, 5, 0)));

    // An interrupted engine offers nothing and answers false.
    graphics.osnap.setInterrupted(true);
    // A fresh policy is needed, because the first one already holds a candidate and could not show
    // that nothing was offered.
    TavoBestOSnapPointPolicy stopped(&graphics.osnap, view, KtGePoint3d(5, 5, 0));
    EXPECT_FALSE(graphics.osnap._crossSnap(view, KtGePoint3d(5, 5, 0), set, stopped));
    EXPECT_TRUE(stopped.isEmpty());
    graphics.osnap.setInterrupted(false);
}

TEST_F(PvSnapHarness, TheEngineRemembersCentresAndOffersThemUnderTheAperture)
{
    TavoOSnapManager &engine = graphics.osnap;
    KtGsView *view = graphics.activeGsView();
    for (int i = 0; i < 7; ++i) {
        TavoOSnapContext::Output record;
        record.mode = TavoOSnapMode::kCenter;
        record.entityId = addCircle(100.0 * i, 100, 5);
        record.point = KtGePoint3d(100.0 * i, 100, 0);
        EXPECT_TRUE(engine._addNewCenterSnapPoint(record, nullptr));
        // The repeated call also answers true though the list does not grow, so true means that
        // the centre is held, not that it was added just now.
        EXPECT_TRUE(engine._addNewCenterSnapPoint(record, nullptr)) << "held already";
    }
    PvOsnapCenterPtList &list = engine.getOsCenterPtList();
    ASSERT_EQ(list.length(), 6);
    // The circles stand at x = 0, 100, up to 600; with room for six, the one at 0 has gone.
    EXPECT_EQ(list.at(0)->point.x, 100.0) << "the seventh evicted the oldest";

    // Only the centre under the cursor's aperture is offered, as a centre candidate.
    TavoBestOSnapPointPolicy policy(&engine, view, KtGePoint3d(201, 100, 0));
    EXPECT_TRUE(engine._centerSnap(view, KtGePoint3d(201, 100, 0), policy));
    ASSERT_FALSE(policy.isEmpty());
    EXPECT_EQ(policy.best().mode, TavoOSnapMode::kCenter);
    EXPECT_EQ(policy.best().point, KtGePoint3d(200, 100, 0));
    // This cursor is 50 units away in both x and y from the nearest centres, (200, 100) and (300,
    // 100). The call still answers true with nothing offered, so its result must not be read as "a
    // centre was found".
    TavoBestOSnapPointPolicy away(&engine, view, KtGePoint3d(250, 150, 0));
    EXPECT_TRUE(engine._centerSnap(view, KtGePoint3d(250, 150, 0), away));
    EXPECT_TRUE(away.isEmpty());

    // Interrupted, nothing is remembered; clearing the context forgets them all.
    engine.setInterrupted(true);
    TavoOSnapContext::Output late;
    // No circle has its centre here, so finding this point in the list could only mean that the
    // interrupted call had stored it.
    late.point = KtGePoint3d(-50, 0, 0);
    EXPECT_FALSE(engine._addNewCenterSnapPoint(late, nullptr));
    EXPECT_EQ(list.find(late.point, late.entityId, late.subEntityId, 0), -1);
    engine.setInterrupted(false);
    engine.clearOsnapContext();
    // list is a reference to the engine's own list, so it shows the clearing directly.
    EXPECT_EQ(list.length(), 0);
}

TEST_F(PvSnapHarness, ARememberedCentreSnapsAfterTheCurveLeftTheAperture)
{
    addCircle(100, 100, 50);
    TavoOSnapManager &engine = graphics.osnap;
    KtGsView *view = graphics.activeGsView();
    // With just the centre mode on, no other kind of snap can win and hide the result.
    engine.inputContext().modeWord = TavoOSnapBit::kCenter;
    // Over the curve the centre is found and remembered.
    ASSERT_TRUE(engine.doObjectSnap(view, KtGePoint3d(150, 101, 0)));
    EXPECT_EQ(engine.outputContext().mode, TavoOSnapMode::kCenter);
    ASSERT_EQ(engine.getOsCenterPtList().length(), 1);
    // At the centre no curve is under the aperture, and the remembered centre snaps.
    ASSERT_TRUE(engine.doObjectSnap(view, KtGePoint3d(101, 99, 0)));
    EXPECT_EQ(engine.outputContext().mode, TavoOSnapMode::kCenter);
    EXPECT_TRUE(engine.outputContext().point.isEqualTo(KtGePoint3d(100, 100, 0)));
}

TEST_F(PvSnapHarness, ANestedEntityIsIntersectedInWorldCoordinates)
{
    // A block's line (0,0)-(10,10), referenced at (100,0): (100,0)-(110,10) in the drawing.
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db()->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
    auto *block = new KtDbBlockTableRecord;
    ASSERT_EQ(block->setName(L"CrossSnapBlock"), Tavo::eOk);
    KtDbObjectId blockId;
    // Once added, the block belongs to the database, and so does the line appended to it below.
    // They are therefore closed and not deleted.
    ASSERT_EQ(table->add(blockId, block), Tavo::eOk);
    (void)table->close();
    KtDbObjectId nested;
    auto *inner = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 10, 0));
    ASSERT_EQ(block->appendKtDbEntity(nested, inner), Tavo::eOk);
    (void)inner->close();
    (void)block->close();
    const KtDbObjectId reference =
            addEntity(new KtDbBlockReference(KtGePoint3d(100, 0, 0), blockId));
    // It meets the referenced line at (105, 5). Without the shift of 100 the nested line would
    // stay at x = 0 to 10 and the two could not meet, so a missing transform gives no candidate at
    // all.
    const KtDbObjectId across = addLine(100, 10, 110, 0);

    TavoSelectSet set;
    PvVector<KtDbObjectId> path;
    // The path names the block reference that contains the nested line, which ties that line to
    // its place in the drawing.
    path.push_back(reference);
    set.select(reference, nested, 4, nullptr, &path);
    set.append(across);
    const std::vector<CrossSnapSeen> seen = crossSnapAll(set);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].point.isEqualTo(KtGePoint3d(105, 5, 0)));
    // The candidate names the reference selected in the drawing, not the line inside the block.
    EXPECT_EQ(seen[0].first, reference);
    EXPECT_EQ(seen[0].second, across);

    // The block's line itself is not moved by the clone.
    KtDbLine *line = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(nested, line, KtDb::kForRead), Tavo::eOk);
    // A start point of (100, 0, 0) here would mean that the reference's transform had been applied
    // to the stored line.
    EXPECT_EQ(line->startPoint(), KtGePoint3d(0, 0, 0));
    (void)line->close();
}

TEST_F(PvSnapHarness, EntitiesWhoseBoxesOnlyTouchStillCross)
{
    // An L of two lines meeting at a shared end, and a third line touching the L's box at its
    // corner only; one far away whose box meets none.
    const KtDbObjectId a = addLine(0, 0, 10, 0);
    const KtDbObjectId b = addLine(10, 0, 10, 10);
    const KtDbObjectId c = addLine(10, 10, 20, 20);
    const KtDbObjectId far = addLine(100, 100, 110, 90);
    TavoSelectSet set;
    // The far line stands between a and b in the set, so neighbours in the set are not the pairs
    // that cross, yet the results must still follow the order of the set.
    for (const KtDbObjectId &id : {a, far, b, c})
        set.append(id);
    const std::vector<CrossSnapSeen> seen = crossSnapAll(set);
    // a with b and b with c are the pairs that touch; a lies at y = 0 and c starts at y = 10, so
    // they give nothing.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].point.isEqualTo(KtGePoint3d(10, 0, 0)));
    EXPECT_EQ(seen[0].first, a);
    EXPECT_EQ(seen[0].second, b);
    EXPECT_TRUE(seen[1].point.isEqualTo(KtGePoint3d(10, 10, 0)));
    EXPECT_EQ(seen[1].first, b);
    EXPECT_EQ(seen[1].second, c);
}
