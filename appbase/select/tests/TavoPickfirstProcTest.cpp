/*
 * Exercises a document's pickfirst process and checks that three things agree: the entries of the
 * set, the flags for highlight and grips, and what the graphics were told to draw. The fixture
 * puts a recording graphics object into the view and pins the system variables that decide
 * highlighting, grips and picks. Tests then append, remove, clear, transfer or pick; a pick runs
 * on the command fiber after the Shift state has been fed to the dispatcher. The cycle set is
 * tested as an object of its own, and the last test follows the notifications sent when the set is
 * handed out.
 */
#include "TavoPickfirstProc.h"

#include "KtDbAppSystemVariables.h"
#include "KtDbHostApplicationServices.h"
#include "KtEdInputPointManager.h"
#include "KtRxModuleGlobal.h"
#include "PvFakeGripManager.h"
#include "PvSelectHarness.h"
#include "TavoCoreUserInteractionCtx.h"
#include "TavoCycleSelectSet.h"
#include "TavoUserInteraction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

// The selection harness's graphics, also writing down what the pickfirst process draws.
class PickfirstGraphics : public FakeSelectGraphics
{
public:
    // Keeps the length at the moment of the call, since the set may change afterwards; -1 stands
    // for a null set.
    int highlightSelectionSetInAllVp(const TavoSelectSet *set, bool on) override
    {
        setHighlights.push_back({set ? set->length() : -1, on});
        return 0;
    }

    // Calls with on set to false are not recorded here; entityDehighlights holds those that come
    // through dehighlightEntity.
    void highlightEntity(const KtDbObjectId &id, const std::vector<int> &, bool on) override
    {
        if (on)
            entityHighlights.push_back(id);
    }

    void dehighlightEntity(const KtDbObjectId &id) override { entityDehighlights.push_back(id); }

    void drawGripNodeInAllVps(const KtGsDCRect &rect) override { gripNodeRects.push_back(rect); }

    void repairScreenRectC(const KtGsDCRect *) override { ++immediateRepairs; }

    std::vector<Highlight> setHighlights;
    std::vector<KtDbObjectId> entityHighlights;
    std::vector<KtDbObjectId> entityDehighlights;
    std::vector<KtGsDCRect> gripNodeRects;
    int immediateRepairs = 0;

    // The method is const but has to hand out a changeable manager. The cast is valid because the
    // member itself is not const, only seen as const in here.
    ITavoGripManager *gsGripManager() const override
    {
        return const_cast<PvFakeGripManager *>(&grips);
    }

    PvFakeGripManager grips;
};

// The document's pickfirst process over the harness drawing, with grips kept by a fake grip
// manager instead of drawn.
class TavoPickfirstProcTest : public PvSelectHarness
{
public:
    void SetUp() override
    {
        PvSelectHarness::SetUp();
        // An ASSERT in the base set-up returns from that function only, so without this check the
        // lines below could use a document that was never made.
        if (HasFatalFailure())
            return;
        pickGraphics.database = db();
        // From here on the process draws into the recorder. The base class has to have set up the
        // document and its view first.
        doc->view->graphics = &pickGraphics;
        // Known starting values: highlighting on, a grip limit of 100 entities and picks that add.
        // Tests that need something else pin it again.
        ASSERT_TRUE(pinShort(L"HIGHLIGHT", 1));
        ASSERT_TRUE(pinShort(L"GRIPOBJLIMIT", 100));
        ASSERT_TRUE(pinShort(L"PICKADD", 1));
    }

    TavoPickfirstProc *process() { return context->pickfirstProc(); }

    std::vector<KtDbObjectId> pickfirstIds() { return idsOf(*process()->getPickfirst()); }

    // Lets the dispatcher read one pointer move with Shift held (or not).
    void holdShift(bool held)
    {
        // The request has to be waiting before the move is sent, because the dispatcher takes the
        // Shift state from input it reads. kRTMotionEnds lets a single move complete the request,
        // so the fiber ends by itself.
        start([&] {
            TavoCoreUserInteractionCtx request(context);
            request.setRTFlag(TavoCoreUserInteractionCtx::kRTMotionEnds);
            (void)dispatcher()->getCoreInput(&request);
        });
        move(500, 500, held ? 0x3 : 0);
        ASSERT_TRUE(finished());
        ASSERT_EQ(dispatcher()->isShiftHolding(), held);
    }

    TavoSelectSet lines(int count)
    {
        TavoSelectSet set;
        for (int i = 0; i < count; ++i)
            set.append(addLine(0, 2.0 * i, 10, 2.0 * i));
        return set;
    }

    /// The entities the grip manager of the graphics shows grips of.
    std::set<KtDbObjectId> gripped() const
    {
        // Turned into a set, so comparisons do not depend on the order in which grips were added.
        const std::vector<KtDbObjectId> ids = pickGraphics.grips.grippedIds();
        return std::set<KtDbObjectId>(ids.begin(), ids.end());
    }

    PickfirstGraphics pickGraphics;
};

} // namespace

TEST_F(TavoPickfirstProcTest, TheDocumentContextHasOneForItsDocument)
{
    ASSERT_NE(process(), nullptr);
    EXPECT_EQ(process()->docContext(), context);
    EXPECT_FALSE(process()->isHighlighted());
    EXPECT_FALSE(process()->isGripsShown());
    EXPECT_EQ(process()->getPickfirst()->length(), 0);
}

TEST_F(TavoPickfirstProcTest, GripsFollowTheObjectLimitAsTheSetGrowsAndShrinks)
{
    // 150 entities exceed the limit of 100, so they are highlighted but get no grips. Taking 60
    // away leaves 90, and the removal itself has to bring up the grips of the ones that stay.
    TavoSelectSet all = lines(150);
    ASSERT_TRUE(process()->appendToPickfirst(&all));
    EXPECT_EQ(process()->getPickfirst()->length(), 150);
    EXPECT_TRUE(process()->isHighlighted());
    EXPECT_FALSE(process()->isGripsShown());
    EXPECT_TRUE(gripped().empty());

    TavoSelectSet sixty;
    KtDbObjectId id;
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(all.getAt(i, id));
        sixty.append(id);
    }
    ASSERT_TRUE(process()->removeFromPickfirst(&sixty));
    EXPECT_EQ(process()->getPickfirst()->length(), 90);
    EXPECT_TRUE(process()->isGripsShown());
    EXPECT_EQ(gripped().size(), 90u);
    for (const KtDbObjectId &removed : idsOf(sixty))
        EXPECT_EQ(gripped().count(removed), 0u);
    // Each removed entity loses its highlight.
    EXPECT_EQ(pickGraphics.entityDehighlights.size(), 60u);
    EXPECT_TRUE(process()->isHighlighted());

    // Removing the set from itself takes every entry, and the flags go with the last one.
    TavoSelectSet half;
    // Entries 60 to 104 are 45 of the 90 still selected, so this removal leaves 45 for the next
    // one.
    for (int i = 60; i < 105; ++i) {
        ASSERT_TRUE(all.getAt(i, id));
        half.append(id);
    }
    ASSERT_TRUE(process()->removeFromPickfirst(&half));
    // The argument is the very set being emptied, so the removal must cope with its list shrinking
    // as it goes. Appending the set to itself is refused instead, as a later test checks.
    ASSERT_TRUE(process()->removeFromPickfirst(process()->getPickfirst()));
    EXPECT_EQ(process()->getPickfirst()->length(), 0);
    EXPECT_FALSE(process()->isHighlighted());
    EXPECT_FALSE(process()->isGripsShown());
    EXPECT_TRUE(gripped().empty());
    // Filled again so that the clear has something to take away. The list all still has its 150
    // entries, as removals touch the pickfirst set only.
    ASSERT_TRUE(process()->appendToPickfirst(&all));

    // Clearing takes highlight and grips off and empties the set.
    ASSERT_TRUE(process()->doAction(TavoPickfirstProc::kClear));
    EXPECT_TRUE(gripped().empty());
    EXPECT_FALSE(process()->isHighlighted());
    EXPECT_FALSE(process()->isGripsShown());
    EXPECT_EQ(process()->getPickfirst()->length(), 0);
    // The last call for a whole set must be the one that switches highlight off.
    EXPECT_FALSE(pickGraphics.setHighlights.back().on);
}

TEST_F(TavoPickfirstProcTest, WithoutAnObjectLimitEveryEntityGetsGrips)
{
    // 0 means no limit, not a limit of zero entities, so even a count of 1000000 is not over it.
    ASSERT_TRUE(pinShort(L"GRIPOBJLIMIT", 0));
    TavoSelectSet all = lines(150);
    ASSERT_TRUE(process()->appendToPickfirst(&all));
    EXPECT_TRUE(process()->isGripsShown());
    EXPECT_EQ(gripped().size(), 150u);
    EXPECT_FALSE(getIsOverGripObjLimit(1000000));
}

TEST_F(TavoPickfirstProcTest, AppendingOneIdOpensItAndAddsItsGrips)
{
    const KtDbObjectId a = addLine(0, 0, 10, 0);
    const KtDbObjectId b = addLine(0, 5, 10, 5);
    ASSERT_TRUE(process()->appendToPickfirst(a));
    EXPECT_TRUE(process()->isGripsShown());
    EXPECT_TRUE(process()->isHighlighted());
    ASSERT_TRUE(process()->appendToPickfirst(b));
    // The second entity is highlighted on its own, its grips added with it.
    EXPECT_EQ(pickGraphics.entityHighlights, std::vector<KtDbObjectId>{b});
    EXPECT_EQ(gripped(), (std::set<KtDbObjectId>{a, b}));
    // Already there, or null: nothing changes.
    EXPECT_TRUE(process()->appendToPickfirst(a));
    // True means that there was nothing to object to, not that an entry was added. False is the
    // answer to an argument that cannot be taken, such as a layer, the pickfirst set itself or a
    // null set.
    EXPECT_TRUE(process()->appendToPickfirst(KtDbObjectId()));
    EXPECT_EQ(pickfirstIds(), (std::vector<KtDbObjectId>{a, b}));
    // Not an entity: refused.
    EXPECT_FALSE(process()->appendToPickfirst(layerId(L"0")));
    EXPECT_FALSE(process()->appendToPickfirst(process()->getPickfirst()));
    // The cast names the overload that takes a set, as a bare nullptr does not say which one is
    // meant.
    EXPECT_FALSE(process()->appendToPickfirst(static_cast<const TavoSelectSet *>(nullptr)));
}

TEST_F(TavoPickfirstProcTest, ActionsOutsideTheTableDoNothing)
{
    TavoSelectSet two = lines(2);
    ASSERT_TRUE(process()->appendToPickfirst(&two));
    // Codes beyond both ends are turned down, and the entries and the highlight stay as they were.
    EXPECT_FALSE(process()->doAction(8));
    EXPECT_FALSE(process()->doAction(-1));
    EXPECT_EQ(process()->getPickfirst()->length(), 2);
    EXPECT_TRUE(process()->isHighlighted());
}

TEST_F(TavoPickfirstProcTest, WithoutHighlightingOnlyTheGripNodesAreRedrawn)
{
    ASSERT_TRUE(pinShort(L"HIGHLIGHT", 0));
    TavoSelectSet two = lines(2);
    ASSERT_TRUE(process()->appendToPickfirst(&two));
    // With HIGHLIGHT at 0 the request is refused: the flag stays off and no call for a whole set
    // reaches the graphics.
    EXPECT_FALSE(process()->highlight());
    EXPECT_FALSE(process()->isHighlighted());
    EXPECT_TRUE(pickGraphics.setHighlights.empty());
    ASSERT_FALSE(pickGraphics.gripNodeRects.empty());
    // The rectangle is inside out, with its minimum at the largest int and its maximum at the
    // smallest, so it encloses nothing. The smallest int is written as -2147483647 - 1 because
    // 2147483648 does not fit an int before the minus is applied.
    const KtGsDCRect &rect = pickGraphics.gripNodeRects.back();
    EXPECT_EQ(rect.m_min.x, 2147483647);
    EXPECT_EQ(rect.m_max.y, -2147483647 - 1);
}

TEST_F(TavoPickfirstProcTest, TransferMovesTheSetIntoTheActiveSelectionSet)
{
    TavoSelectSet two = lines(2);
    ASSERT_TRUE(process()->appendToPickfirst(&two));
    TavoSelectSet *active = GetActiveSelectionSetNoConst(context);
    ASSERT_NE(active, nullptr);
    // An entry that is already in the active set, to show that the transfer replaces the contents
    // and does not add to them.
    active->append(addLine(50, 50, 60, 60));
    ASSERT_TRUE(process()->doAction(TavoPickfirstProc::kTransferCurrent));
    EXPECT_EQ(idsOf(*active), idsOf(two));
    EXPECT_EQ(process()->getPickfirst()->length(), 0);
    TavoSelectSet copy;
    // Copying out an empty set still succeeds, whereas ssgetPickfirst reports an empty set as a
    // failure.
    EXPECT_TRUE(process()->getPickfirst(copy));
    EXPECT_EQ(copy.length(), 0);
}

TEST_F(TavoPickfirstProcTest, PickAddAndShiftDecideWhatAPickDoes)
{
    struct Case
    {
        short pickAdd;
        bool shift;
        bool pickSelected; // pick the entity already selected, else the other one
        int expected;      // 0 neither, 1 the selected only, 2 the other only, 3 both
    };

    const Case cases[] = {
            {1, false, false, 3}, // add
            {1, true, true, 0},   // remove
            {0, false, false, 2}, // replace
            {0, true, true, 0},   // toggle off
            {0, true, false, 3},  // toggle on
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "PICKADD " << c.pickAdd << " shift " << c.shift
                                        << " on selected " << c.pickSelected);
        ASSERT_TRUE(process()->doAction(TavoPickfirstProc::kClear));
        // c refers into cases, so the difference of the addresses is the row index. Lines of
        // earlier rows stay in the drawing, so each row gets its own place: the fourth has index 3
        // and uses y = 300 and y = 350. x = 5 is the middle of a line.
        const double y = 100.0 * (&c - cases);
        const KtDbObjectId selected = addLine(0, y, 10, y);
        const KtDbObjectId other = addLine(0, y + 50, 10, y + 50);
        ASSERT_TRUE(process()->appendToPickfirst(selected));
        ASSERT_TRUE(pinShort(L"PICKADD", c.pickAdd));
        // Has to happen before the pick starts, since the pick depends on the Shift state the
        // dispatcher last read.
        holdShift(c.shift);
        // On the command fiber: a pick that misses would go on to ask for a window.
        bool answered = false;
        start([&] {
            answered = process()->pickfirstSelect(KtGePoint3d(5, c.pickSelected ? y : y + 50, 0),
                                                  nullptr);
        });
        // A pick that is still waiting is ended with escape, so that a miss shows as a failed
        // check instead of a fiber that never ends.
        if (!finished())
            escape();
        ASSERT_TRUE(finished());
        EXPECT_TRUE(answered);
        std::vector<KtDbObjectId> expected;
        // Built in selection order, because pickfirstIds keeps it: the entity selected first, then
        // the picked one. A value of 3 has both bits, 1 and 2.
        if (c.expected & 1)
            expected.push_back(selected);
        if (c.expected & 2)
            expected.push_back(other);
        EXPECT_EQ(pickfirstIds(), expected);
        // The flags tell what is drawn: an empty set shows nothing.
        EXPECT_EQ(process()->isHighlighted(), !expected.empty());
        EXPECT_EQ(process()->isGripsShown(), !expected.empty());
    }
}

TEST_F(TavoPickfirstProcTest, TheCycleSetStepsThroughItsCandidatesCyclically)
{
    TavoCycleSelectSet cycle;
    // An empty cycle set has no current index, and its coordinates differ from a real position
    // such as (0, 0), which is used further down.
    EXPECT_EQ(cycle.currentIndex(), -1);
    EXPECT_EQ(cycle.x(), -10000);
    EXPECT_FALSE(cycle.cycleNext());

    KtArray<KtDbObjectId> ids(0, 8);
    ids.append(addLine(0, 0, 10, 0));
    // The null id is dropped, so four ids leave three candidates.
    ids.append(KtDbObjectId());
    ids.append(addLine(0, 0, 0, 10));
    ids.append(addLine(0, 0, 10, 10));
    cycle.set(3, 4, ids);
    ASSERT_EQ(cycle.candidates().length(), 3);
    EXPECT_EQ(cycle.x(), 3);
    EXPECT_EQ(cycle.y(), 4);
    std::vector<int> visited{cycle.currentIndex()};
    // Three steps over three candidates lead from 0 to 1, to 2 and back to 0.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(cycle.cycleNext());
        visited.push_back(cycle.currentIndex());
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0}));

    KtArray<KtDbObjectId> one(0, 8);
    one.append(ids[0]);
    cycle.set(0, 0, one);
    // With a single candidate there is nowhere to step to: the answer is false and the index stays
    // at 0.
    EXPECT_FALSE(cycle.cycleNext());
    EXPECT_EQ(cycle.currentIndex(), 0);
    EXPECT_EQ(cycle.currentIds()[0], ids[0]);

    cycle.reset();
    EXPECT_EQ(cycle.currentIndex(), -1);
    EXPECT_EQ(cycle.y(), -10000);
    TavoSelectSet current;
    // The entry put in beforehand shows that currentIds empties the caller's set even when there
    // is no current candidate.
    current.append(ids[0]);
    cycle.currentIds(current);
    EXPECT_EQ(current.length(), 0);
    EXPECT_TRUE(cycle.currentIds().isEmpty());
}

TEST_F(TavoPickfirstProcTest, TheCycleSetKeepsOneCandidateForEachSelectableGroup)
{
    const KtDbObjectId a = addLine(0, 0, 10, 0);
    const KtDbObjectId b = addLine(0, 0, 0, 10);
    const KtDbObjectId c = addLine(0, 0, 10, 10);
    addGroup(L"G1", {a, b}, true);
    KtArray<KtDbObjectId> ids(0, 8);
    ids.append(a);
    ids.append(b);
    ids.append(c);
    TavoCycleSelectSet cycle;

    // With pickstyle 1 the group makes a and b one candidate, so three ids give two candidates and
    // c moves up to index 1.
    s_pServices->appSystemVariables()->pickstyle = 1;
    cycle.set(0, 0, ids);
    EXPECT_EQ(cycle.candidates().length(), 2);
    EXPECT_EQ(cycle.candidates()[1], c);
    // The current candidate comes with the members of its group.
    TavoSelectSet current;
    cycle.currentIds(current);
    std::vector<KtDbObjectId> members = idsOf(current);
    // Both sides are sorted, as the order of the group members is not what is checked here.
    std::sort(members.begin(), members.end());
    std::vector<KtDbObjectId> group{a, b};
    std::sort(group.begin(), group.end());
    EXPECT_EQ(members, group);

    s_pServices->appSystemVariables()->pickstyle = 0;
    cycle.set(0, 0, ids);
    EXPECT_EQ(cycle.candidates().length(), 3);
    // current still holds a and b from the call above, so finding a alone proves that its contents
    // are replaced.
    cycle.currentIds(current);
    EXPECT_EQ(idsOf(current), std::vector<KtDbObjectId>{a});
    // The variables belong to the global services object, so the value is put back for tests that
    // run later.
    s_pServices->appSystemVariables()->pickstyle = 1;
}

namespace {

// Writes down the selection notifications it hears, as a filter or as a reactor.
class PickfirstSSGetListener : public KtEdSSGetFilter
{
public:
    explicit PickfirstSSGetListener(const wchar_t *name) : m_name(name) {}

    void beginSSGet(const wchar_t *, int, const wchar_t *, const wchar_t *,
                    const KtArray<KtGePoint3d> &, const resbuf *) override
    {
        heard.push_back(m_name + L" begin");
    }

    // The status is written as a number, so "end 5100 2" means success with two ids.
    void endSSGet(Tavo::PromptStatus status, const KtArray<KtDbObjectId> &ids) override
    {
        heard.push_back(m_name + L" end " + std::to_wstring(status) + L" "
                        + std::to_wstring(ids.length()));
    }

    std::vector<std::wstring> heard;

private:
    std::wstring m_name;
};

} // namespace

TEST_F(TavoPickfirstProcTest, HandingTheSetOutTellsTheSelectionFiltersAndReactors)
{
    KtEdImpInputPointManager *points = ktedInputPointManagerOf(context->document());
    ASSERT_NE(points, nullptr);
    PickfirstSSGetListener filter(L"filter");
    PickfirstSSGetListener reactor(L"reactor");
    // One listener is registered in each role, so the two lists show separately what a filter and
    // a reactor get to hear.
    ASSERT_EQ(points->addSSgetFilter(&filter), Tavo::eOk);
    ASSERT_EQ(points->addInputContextReactor(&reactor), Tavo::eOk);

    TavoSelectSet out;
    // An old entry in the caller's set, which has to be gone even when the call fails.
    out.append(addLine(50, 50, 60, 50));
    EXPECT_EQ(process()->ssgetPickfirst(out), Tavo::RTFAILED);
    EXPECT_EQ(out.length(), 0);
    TavoSelectSet two = lines(2);
    ASSERT_TRUE(process()->appendToPickfirst(&two));
    EXPECT_EQ(process()->ssgetPickfirst(out), Tavo::RTNORMAL);
    EXPECT_EQ(idsOf(out), idsOf(two));
    // Handing the set out copies it; unlike the transfer, it leaves the pickfirst set as it was.
    EXPECT_EQ(process()->getPickfirst()->length(), 2);

    // The filter hears a begin and an end for both calls, including the one that fails on an empty
    // set, while the reactor hears the ends alone.
    EXPECT_EQ(filter.heard, (std::vector<std::wstring>{L"filter begin", L"filter end -5001 0",
                                                       L"filter begin", L"filter end 5100 2"}));
    EXPECT_EQ(reactor.heard,
              (std::vector<std::wstring>{L"reactor end -5001 0", L"reactor end 5100 2"}));
    // The manager was given the addresses of two local objects, so both are taken out before they
    // go out of scope.
    EXPECT_EQ(points->removeSSgetFilter(&filter), Tavo::eOk);
    EXPECT_EQ(points->removeInputContextReactor(&reactor), Tavo::eOk);
}
