// Leader-line selection on multileaders built through their leader operations, recording their
// highlights.
#include "TavoMleaderSubEntSelector.h"

#include "KtDbFullSubentPath.h"
#include "KtDbMLeader.h"
#include "KtRxClass.h"
#include "PvSelectHarness.h"
#include "TavoSelectSet.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

/// A multileader built through its own leader and line operations, recording every subentity
/// it is asked to highlight (index, on) in order.
class MleaderSelRecordingMLeader : public KtDbMLeader
{
public:
    /// Each entry is one leader, given by the number of its lines; lines are numbered across
    /// the leaders in order.
    explicit MleaderSelRecordingMLeader(std::initializer_list<int> lineCounts)
    {
        for (int count : lineCounts) {
            int leader = -1;
            EXPECT_EQ(addLeader(leader), Tavo::eOk);
            for (int i = 0; i < count; ++i) {
                int line = -1;
                EXPECT_EQ(addLeaderLine(leader, line), Tavo::eOk);
            }
        }
    }

    Tavo::ErrorStatus highlight(const KtDbFullSubentPath &path, bool) const override
    {
        EXPECT_TRUE(path.objectIds().isEmpty());
        EXPECT_EQ(path.subentId().type(), 5u);
        calls.push_back({path.subentId().index(), true});
        lit[path.subentId().index()] = true;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus unhighlight(const KtDbFullSubentPath &path, bool) const override
    {
        calls.push_back({path.subentId().index(), false});
        lit[path.subentId().index()] = false;
        return Tavo::eOk;
    }

    /// The indices highlighted now, in order.
    std::vector<std::int64_t> litNow() const
    {
        std::vector<std::int64_t> on;
        for (const auto &entry : lit) {
            if (entry.second)
                on.push_back(entry.first);
        }
        return on;
    }

    mutable std::vector<std::pair<std::int64_t, bool>> calls;
    mutable std::map<std::int64_t, bool> lit;
};

std::vector<std::int64_t> mleaderSelIndices(const KtArray<KtDbSubentId> &ids)
{
    std::vector<std::int64_t> indices;
    for (const KtDbSubentId &id : ids) {
        EXPECT_EQ(id.type(), 5u);
        EXPECT_EQ(id.typeClass(), nullptr);
        indices.push_back(id.index());
    }
    return indices;
}

class TavoMleaderSubEntSelectorTest : public PvSelectHarness
{
protected:
    void SetUp() override
    {
        // The drawing's runtime classes are made for each test by the library's start-up,
        // the multileaders' among them.
        PvSelectHarness::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(KtDbMLeader::desc(), nullptr);
        ASSERT_EQ(KtDbMLeader::desc()->myParent(), KtDbEntity::desc());
    }

    /// A multileader of two leaders, lines 0, 1, 2 and line 3, in model space; null when the
    /// drawing did not take it (it is deleted then).
    MleaderSelRecordingMLeader *addMLeader(KtDbObjectId &id)
    {
        auto *mleader = new MleaderSelRecordingMLeader({3, 1});
        id = addEntity(mleader);
        return id.isNull() ? nullptr : mleader;
    }
};

} // namespace

TEST_F(TavoMleaderSubEntSelectorTest, RootMarkerAboveTenThousandSelectsAllLinesOfItsLeader)
{
    KtDbObjectId id;
    MleaderSelRecordingMLeader *mleader = addMLeader(id);
    ASSERT_NE(mleader, nullptr);
    TavoMleaderSubEntSelector selector(nullptr, nullptr, nullptr);
    TavoSelectSet set;
    set.select(id, KtDbObjectId(), 10001, nullptr, nullptr);
    KtArray<KtDbSubentId> found;
    selector.processSelectSet(set, found);

    // The first multileader picked becomes the selector's.
    EXPECT_EQ(selector.mleader(), mleader);
    EXPECT_EQ(mleaderSelIndices(found), (std::vector<std::int64_t>{5001, 5002, 5003}));
    EXPECT_EQ(mleader->litNow(), (std::vector<std::int64_t>{1, 2, 3, 5001, 5002, 5003, 10001}));

    // Unhighlighting takes off the lines, their display subentities and the root.
    selector.unhighlight(found);
    EXPECT_TRUE(mleader->litNow().empty());
}

TEST_F(TavoMleaderSubEntSelectorTest, LineMarkersOfBothRangesGiveTheLineSubentity)
{
    KtDbObjectId id;
    MleaderSelRecordingMLeader *mleader = addMLeader(id);
    ASSERT_NE(mleader, nullptr);
    TavoMleaderSubEntSelector selector(mleader, L"Done _ Done", L"\nSelect leader lines: ");
    TavoSelectSet set;
    // Line 1 by its drawing marker and by its line subentity: found once.
    set.select(id, KtDbObjectId(), 2, nullptr, nullptr);
    set.select(id, KtDbObjectId(), 5002, nullptr, nullptr);
    // Line 3 is the only line of its leader: its pick completes the leader, whose root lights.
    set.select(id, KtDbObjectId(), 4, nullptr, nullptr);
    KtArray<KtDbSubentId> found;
    selector.processSelectSet(set, found);
    EXPECT_EQ(mleaderSelIndices(found), (std::vector<std::int64_t>{5002, 5004}));
    EXPECT_EQ(mleaderSelIndices(selector.extraHighlights()),
              (std::vector<std::int64_t>{2, 4, 10002}));
    EXPECT_EQ(mleader->litNow(), (std::vector<std::int64_t>{2, 4, 5002, 5004, 10002}));
    // A line of no leader: no root.
    EXPECT_FALSE(selector.highlightMLeaderLeaderRoot(mleader, 100));
    EXPECT_FALSE(selector.highlightMLeaderLeaderRoot(nullptr, 2));
}

TEST_F(TavoMleaderSubEntSelectorTest, OtherEntitiesAndMarkersSelectNothing)
{
    KtDbObjectId id;
    MleaderSelRecordingMLeader *mleader = addMLeader(id);
    ASSERT_NE(mleader, nullptr);
    KtDbObjectId otherId;
    MleaderSelRecordingMLeader *other = addMLeader(otherId);
    ASSERT_NE(other, nullptr);
    const KtDbObjectId lineId = addLine(0, 0, 10, 0);
    TavoMleaderSubEntSelector selector(mleader, nullptr, nullptr);

    struct Case
    {
        KtDbObjectId entity;
        std::int64_t marker;
    };

    const Case cases[] = {
            {id, -1}, {id, 0}, {id, 15001}, {id, 20000}, {otherId, 1}, {lineId, 1},
    };
    for (const Case &c : cases) {
        TavoSelectSet set;
        set.select(c.entity, KtDbObjectId(), c.marker, nullptr, nullptr);
        KtArray<KtDbSubentId> found;
        selector.processSelectSet(set, found);
        EXPECT_TRUE(found.isEmpty()) << c.marker;
    }
    EXPECT_TRUE(mleader->calls.empty());
    EXPECT_TRUE(other->calls.empty());
    EXPECT_EQ(selector.mleader(), mleader);
}

namespace {

/// Graphics whose picks and crossings hit one multileader with the marker a test sets (none
/// for a negative marker).
class MleaderSelGraphics : public FakeSelectGraphics
{
public:
    bool selectByPick(const TavoEntSelectParameter &, const KtGePoint3d &, TavoSelectSet *set,
                      bool) override
    {
        return hit(set);
    }

    bool selectByParameter(const TavoEntSelectParameter &, TavoSelectSet *set, bool) override
    {
        return hit(set);
    }

    bool hit(TavoSelectSet *set)
    {
        ++picks;
        if (!set || marker < 0)
            return false;
        set->select(mleaderId, KtDbObjectId(), marker, nullptr, nullptr);
        return true;
    }

    KtDbObjectId mleaderId;
    std::int64_t marker = -1;
    int picks = 0;
};

/// The selection loop on the document's fiber, over a multileader the graphics always hit.
class TavoMleaderSubEntSelectorLoopTest : public TavoMleaderSubEntSelectorTest
{
protected:
    void SetUp() override
    {
        TavoMleaderSubEntSelectorTest::SetUp();
        if (HasFatalFailure())
            return;
        picker.database = db();
        doc->view->graphics = &picker;
        mleader = addMLeader(picker.mleaderId);
        ASSERT_NE(mleader, nullptr);
    }

    /// Starts the loop; its answer lands in answer, the chosen lines in result.
    void startLoop()
    {
        start([this] {
            selector.reset(new TavoMleaderSubEntSelector(mleader, L"Done _ Done",
                                                         L"\nSelect leader lines: "));
            answer = selector->selectLeaderLines(result);
        });
    }

    /// A pick hitting marker; Shift held when shift.
    void pickMarker(std::int64_t marker, bool shift = false)
    {
        picker.marker = marker;
        press(5, 5, shift ? 0x3 : 0);
        release(5, 5, shift ? 0x3 : 0);
    }

    void TearDown() override
    {
        selector.reset();
        TavoMleaderSubEntSelectorTest::TearDown();
    }

    MleaderSelGraphics picker;
    MleaderSelRecordingMLeader *mleader = nullptr;
    std::unique_ptr<TavoMleaderSubEntSelector> selector;
    KtArray<KtDbSubentId> result;
    int answer = -1;
};

} // namespace

TEST_F(TavoMleaderSubEntSelectorLoopTest, PicksAddLinesAndEnterReturnsEachOnce)
{
    startLoop();
    pickMarker(2);
    pickMarker(2);
    pickMarker(10002);
    ASSERT_FALSE(finished());
    EXPECT_EQ(picker.picks, 3);
    // Picked twice, listed twice; the root of leader 1 gave its only line.
    EXPECT_EQ(mleaderSelIndices(selector->selectedLines()),
              (std::vector<std::int64_t>{5002, 5002, 5004}));
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(mleaderSelIndices(result), (std::vector<std::int64_t>{5002, 5004}));
}

TEST_F(TavoMleaderSubEntSelectorLoopTest, ShiftPickRemovesForOneStep)
{
    startLoop();
    pickMarker(2);
    pickMarker(3);
    pickMarker(2, true);
    EXPECT_EQ(mleaderSelIndices(selector->selectedLines()), std::vector<std::int64_t>{5003});
    EXPECT_FALSE(mleader->lit[5002]);
    // The next plain pick adds again.
    pickMarker(2);
    EXPECT_EQ(mleaderSelIndices(selector->selectedLines()),
              (std::vector<std::int64_t>{5003, 5002}));
    EXPECT_TRUE(selector->isAdding());
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(mleaderSelIndices(result), (std::vector<std::int64_t>{5003, 5002}));
}

// A line picked twice is listed twice; one Shift pick takes it out of the selection for good.
TEST_F(TavoMleaderSubEntSelectorLoopTest, ShiftPickRemovesEveryCopyOfALine)
{
    startLoop();
    pickMarker(2);
    pickMarker(2);
    pickMarker(3);
    pickMarker(2, true);
    EXPECT_EQ(mleaderSelIndices(selector->selectedLines()), std::vector<std::int64_t>{5003});
    EXPECT_FALSE(mleader->lit[5002]);
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(mleaderSelIndices(result), std::vector<std::int64_t>{5003});
}

TEST_F(TavoMleaderSubEntSelectorLoopTest, EnterCancelAndTheFirstKeywordEndTheLoop)
{
    // Enter with nothing picked: 0, the result list as it was.
    result.append(KtDbSubentId(5, 7));
    startLoop();
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(mleaderSelIndices(result), std::vector<std::int64_t>{7});

    // A cancel: 2, the result unchanged, nothing left highlighted.
    startLoop();
    pickMarker(2);
    escape();
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(mleaderSelIndices(result), std::vector<std::int64_t>{7});
    EXPECT_TRUE(mleader->litNow().empty());

    // The first caller keyword: 3.
    startLoop();
    type(L"Done");
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 3);
    EXPECT_EQ(mleaderSelIndices(result), std::vector<std::int64_t>{7});
    // A request that cannot ask (no viewport) ends the loop instead of asking for ever.
    picker.hasViewport = false;
    startLoop();
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(mleaderSelIndices(result), std::vector<std::int64_t>{7});
}

TEST_F(TavoMleaderSubEntSelectorLoopTest, CompletingALeaderInAnyOrderLightsItsRoot)
{
    startLoop();
    // Lines 1 and 2 of leader 0 first, then line 0: the pick completes the leader.
    pickMarker(2);
    pickMarker(3);
    EXPECT_FALSE(mleader->lit[10001]);
    pickMarker(1);
    EXPECT_TRUE(mleader->lit[10001]);
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(mleaderSelIndices(result), (std::vector<std::int64_t>{5002, 5003, 5001}));
}
