// The selection modes: what each selection type gathers, group widening and the exclusion run.
#include "ITavoDoEntSelect.h"
#include "KtDbAppSystemVariables.h"
#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"
#include "PvSelectHarness.h"
#include "TavoDoEntSelectContext.h"
#include "TavoDocContext.h"
#include "TavoEntSelector.h"
#include "TavoPickfirstProc.h"
#include "TavoPromptStatus.h"
#include "TavoResBuf.h"
#include "TavoSelUtil.h"
#include "TavoSelectorParamsEx.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

class TavoDoEntSelectTest : public PvSelectHarness
{
protected:
    void SetUp() override
    {
        PvSelectHarness::SetUp();
        if (HasFatalFailure())
            return;
        context = std::make_unique<TavoDoEntSelectContext>(&parameter);
        context->setRequester(requester());
        context->setExclusionOptions(TavoSelUtil::kExcludeDefault);
        setPickstyle(0);
    }

    void TearDown() override
    {
        context.reset();
        setPickstyle(1);
        PvSelectHarness::TearDown();
    }

    static void setPickstyle(short value) { s_pServices->appSystemVariables()->pickstyle = value; }

    /// Runs the mode of the selection type with the selector parameters (or none), then lets it
    /// adjust the selector (or none); the main ids of the result.
    std::vector<KtDbObjectId> query(int selType, TavoSelectorParamsEx *params = nullptr,
                                    TavoEntSelector *selector = nullptr)
    {
        context->setSelType(selType);
        std::unique_ptr<ITavoDoEntSelect> mode(ITavoDoEntSelect::createDoEntSelect(*context));
        mode->setSelectorParams(params);
        TavoSelectSet &result = mode->doSelect();
        mode->postDoSelect(result, selector);
        return idsOf(result);
    }

    /// A pick at (x, y).
    std::vector<KtDbObjectId> pickAt(double x, double y)
    {
        context->setPickPoint(KtGePoint3d(x, y, 0));
        return query(10);
    }

    /// A window (inside) from (x1, y1) to (x2, y2).
    std::vector<KtDbObjectId> windowOver(double x1, double y1, double x2, double y2)
    {
        parameter = TavoEntSelectParameter();
        parameter.selectionType = 2;
        parameter.selectionMode = 0;
        parameter.points.push_back(KtGePoint3d(x1, y1, 0));
        parameter.points.push_back(KtGePoint3d(x2, y2, 0));
        return query(13);
    }

    int kindOf(const KtDbObjectId &id)
    {
        TavoSelectSet &result = context->resultSet();
        const selected_entity *entry = result.findMain(id).get();
        return entry && entry->info ? entry->info->selType : -1;
    }

    TavoEntSelectParameter parameter;
    std::unique_ptr<TavoDoEntSelectContext> context;
};

TEST_F(TavoDoEntSelectTest, EachSelectionTypeHasItsMode)
{
    struct Case
    {
        int selType;
        const std::type_info &mode;
    };

    const Case cases[] = {
            {4, typeid(TavoDoPickfirstEntSelect)}, {5, typeid(TavoDoCurEntSSetSelect)},
            {6, typeid(TavoDoEntInputEntSelect)},  {8, typeid(TavoDoPreviousEntSelect)},
            {9, typeid(TavoDoSingleEntSelect)},    {10, typeid(TavoDoSingleEntSelect)},
            {13, typeid(TavoDoMultipleEntSelect)}, {15, typeid(TavoDoMultipleEntSelect)},
            {16, typeid(TavoDoMultipleEntSelect)}, {14, typeid(TavoDoLastEntSelect)},
            {17, typeid(TavoDoAllEntSelect)},      {22, typeid(TavoDoAllEntSelect)},
            {18, typeid(TavoDoFenceEntSelect)},    {19, typeid(TavoDoFenceEntSelect)},
            {20, typeid(TavoDoFenceEntSelect)},    {21, typeid(TavoDoGroupEntSelect)},
            {3, typeid(TavoDummyEntSelect)},       {-1, typeid(TavoDummyEntSelect)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selType);
        context->setSelType(c.selType);
        std::unique_ptr<ITavoDoEntSelect> mode(ITavoDoEntSelect::createDoEntSelect(*context));
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(typeid(*mode), c.mode);
    }
    // The multiple flag the graphics get: only windows, crossings and boxes select many.
    context->setSelType(18);
    std::unique_ptr<ITavoDoEntSelect> fence(ITavoDoEntSelect::createDoEntSelect(*context));
    EXPECT_FALSE(static_cast<TavoDoSingleMultiBaseEntSelect &>(*fence).isMultiple());
    context->setSelType(13);
    std::unique_ptr<ITavoDoEntSelect> window(ITavoDoEntSelect::createDoEntSelect(*context));
    EXPECT_TRUE(static_cast<TavoDoSingleMultiBaseEntSelect &>(*window).isMultiple());
}

TEST_F(TavoDoEntSelectTest, PicksWidenToSelectableGroupsByPickstyle)
{
    const KtDbObjectId a = addLine(0, 0, 10, 0);
    const KtDbObjectId b = addLine(0, 20, 10, 20);
    const KtDbObjectId c = addLine(0, 40, 10, 40);
    const KtDbObjectId loose = addLine(0, 60, 10, 60);
    const KtDbObjectId closed = addLine(0, 80, 10, 80);
    const KtDbObjectId g1 = addGroup(L"G1", {a, b, c});
    (void)addGroup(L"Closed", {closed, loose}, false);

    // PICKSTYLE 0: the entity alone.
    EXPECT_EQ(pickAt(5, 0), std::vector<KtDbObjectId>{a});
    EXPECT_EQ(kindOf(a), 0);

    // PICKSTYLE 1: the whole group; the added members and the picked one tell of the group.
    setPickstyle(1);
    EXPECT_EQ(pickAt(5, 20), (std::vector<KtDbObjectId>{b, a, c}));
    EXPECT_EQ(kindOf(a), 5);
    EXPECT_EQ(kindOf(b), 5);
    EXPECT_EQ(context->foundCount(), 3);
    ASSERT_EQ(context->groupIds().length(), 1);
    EXPECT_EQ(context->groupIds()[0], g1);

    // Two members of the group in one window list it once.
    EXPECT_EQ(windowOver(-1, -1, 11, 21), (std::vector<KtDbObjectId>{a, b, c}));
    EXPECT_EQ(context->groupIds().length(), 1);

    // A group that is not selectable is never widened to.
    EXPECT_EQ(pickAt(5, 80), std::vector<KtDbObjectId>{closed});
    EXPECT_EQ(context->groupIds().length(), 0);

    // The query flag 0x2000 turns widening off whatever PICKSTYLE says.
    context->setQueryFlags(context->queryFlags() | TavoDoEntSelectContext::kNoGroupWidening);
    EXPECT_EQ(pickAt(5, 40), std::vector<KtDbObjectId>{c});
}

TEST_F(TavoDoEntSelectTest, ExclusionRemovesWhatTheOptionsExcludeAndCountsIt)
{
    const KtDbObjectId open = addLine(0, 0, 10, 0);
    const KtDbObjectId locked = addLine(0, 5, 10, 5, L"Locked");
    layer(L"Locked", false, true);
    context->excludeContext().reset();
    EXPECT_EQ(windowOver(-1, -1, 11, 6), std::vector<KtDbObjectId>{open});
    EXPECT_EQ(context->foundCount(), 2);
    EXPECT_EQ(context->excludeContext().excludeCounts(TavoSelUtil::kExcludeLayerLocked), 1);

    // A second query adds to nothing: each query's result set starts empty.
    context->setExclusionOptions(TavoSelUtil::kExcludeNone);
    EXPECT_EQ(windowOver(-1, 4, 11, 6), std::vector<KtDbObjectId>{locked});

    // A miss finds nothing and leaves the found count of the last query that found something.
    EXPECT_TRUE(pickAt(50, 50).empty());
    EXPECT_EQ(context->foundCount(), 1);
    EXPECT_EQ(graphics.queries.back().kind, FakeSelectGraphics::Query::kSelectByPick);
    EXPECT_FALSE(graphics.queries.back().flag);

    // A view that cannot select gives an empty result.
    graphics.canSelect = false;
    EXPECT_TRUE(windowOver(-1, -1, 11, 6).empty());
}

TEST_F(TavoDoEntSelectTest, AllSkipsFrozenLayersAndCountsOtherSpaces)
{
    const KtDbObjectId here = addLine(0, 0, 10, 0);
    (void)addLine(0, 5, 10, 5, L"Frozen");
    layer(L"Frozen", true);
    const KtDbObjectId there = addLine(0, 0, 10, 0, L"Locked", kPaperSpace);
    layer(L"Locked", false, true);

    EXPECT_EQ(query(17), std::vector<KtDbObjectId>{here});
    EXPECT_EQ(context->foundCount(), 2);
    EXPECT_EQ(context->notInCurrentSpaceCount(), 1);
    EXPECT_EQ(context->overallViewportCount(), 0);

    KtArray<KtDbObjectId> ids;
    int total = 0, notHere = 0, lockedNotHere = 0, overall = 0;
    TavoDoAllEntSelect all(*context);
    ASSERT_TRUE(all._getAllEntFromSpace(ids, total, notHere, lockedNotHere, overall));
    EXPECT_EQ(total, 2);
    EXPECT_EQ(notHere, 1);
    EXPECT_EQ(lockedNotHere, 1);
    ASSERT_EQ(ids.length(), 2);
    EXPECT_TRUE(ids.contains(here));
    EXPECT_TRUE(ids.contains(there));

    // The mark "X" takes the frozen layers too.
    TavoSelectorParamsEx x(nullptr, TavoSelUtil::kMarkX);
    EXPECT_EQ(query(22, &x).size(), 2u);
    EXPECT_EQ(context->foundCount(), 3);

    // Without the other-space rule the paper-space line stays.
    context->setExclusionOptions(TavoSelUtil::kExcludeNone);
    EXPECT_EQ(query(22).size(), 2u);
}

TEST_F(TavoDoEntSelectTest, LastGroupAndDummyModes)
{
    (void)addLine(0, 0, 10, 0);
    const KtDbObjectId last = addCircle(50, 50, 5);
    (void)addLine(0, 0, 10, 0, L"0", kPaperSpace);
    EXPECT_EQ(query(14), std::vector<KtDbObjectId>{last});
    graphics.hasView = false;
    EXPECT_TRUE(query(14).empty());
    graphics.hasView = true;

    // The group input filled the group set; what the exclusion options leave is the result,
    // each member once.
    const KtDbObjectId locked = addLine(0, 0, 10, 0, L"Locked");
    layer(L"Locked", false, true);
    context->groupSet().append(last);
    context->groupSet().append(locked);
    EXPECT_EQ(query(21), std::vector<KtDbObjectId>{last});
    EXPECT_EQ(context->groupSet().length(), 1);
    context->setExclusionOptions(TavoSelUtil::kExcludeNone);
    context->groupSet().clear();
    context->groupSet().append(locked);
    EXPECT_EQ(query(21), std::vector<KtDbObjectId>{locked});
    EXPECT_EQ(context->resultSet().length(), 1);

    EXPECT_TRUE(query(3).empty());
}

TEST_F(TavoDoEntSelectTest, AnEmptyPickfirstSetIsClearedAndTheViewInvalidated)
{
    EXPECT_TRUE(query(4).empty());
    EXPECT_EQ(graphics.gripClears, 1);
    ASSERT_EQ(graphics.invalidations.size(), 1u);
    EXPECT_EQ(graphics.invalidations[0].level, -1);
    EXPECT_TRUE(graphics.invalidations[0].first);

    // A mode string with another mark, or with points, leaves pickfirst and grips alone.
    TavoSelectorParamsEx window(nullptr, TavoSelUtil::kMarkWindow);
    EXPECT_TRUE(query(4, &window).empty());
    const double point[3] = {1, 2, 0};
    TavoSelectorParamsEx pointed(nullptr, TavoSelUtil::kMarkNone, point);
    EXPECT_TRUE(query(4, &pointed).empty());
    TavoSelectorParamsEx keywords(nullptr, TavoSelUtil::kMarkKeywords);
    EXPECT_TRUE(query(4, &keywords).empty());
    EXPECT_EQ(graphics.gripClears, 2);
    EXPECT_EQ(graphics.invalidations.size(), 2u);
}

TEST_F(TavoDoEntSelectTest, ThePickfirstSetIsHandedOverToTheActiveSelectionSet)
{
    const KtDbObjectId line = addLine(0, 0, 10, 0);
    TavoPickfirstProc *pickfirst = tavoGetPickfirstProc();
    ASSERT_NE(pickfirst, nullptr);
    ASSERT_TRUE(pickfirst->appendToPickfirst(line));
    EXPECT_EQ(query(4), std::vector<KtDbObjectId>{line});
    TavoSelectSet after;
    ASSERT_TRUE(pickfirst->getPickfirst(after));
    EXPECT_TRUE(after.isEmpty());
    const TavoSelectSet *active = GetActiveSelectionSet();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(idsOf(*active), std::vector<KtDbObjectId>{line});
}

TEST_F(TavoDoEntSelectTest, ThePickTypeFollowsShiftAndDeliveredSets)
{
    EXPECT_EQ(context->updateSelType(), 10);
    EXPECT_EQ(context->selType(), 10);
    TavoSelectSet delivered;
    requester()->setPickedSelectionSet(&delivered);
    requester()->setStatus(Tavo::RTPICKS);
    EXPECT_EQ(context->updateSelType(), 5);
    requester()->setPickedSelectionSet(nullptr);
    requester()->setStatus(Tavo::RTNORMAL);
    TavoDoEntSelectContext lone(nullptr);
    EXPECT_EQ(lone.updateSelType(), 10);
}

// After the query: a pick that found nothing with the automatic window on makes the next point
// a window corner; the fence never does; the pickfirst set ends the input.
TEST_F(TavoDoEntSelectTest, AfterTheQueryTheModeAdjustsTheSelector)
{
    (void)addLine(0, 0, 10, 0);

    struct Case
    {
        const char *name;
        int selType;
        KtGePoint3d pick;
        bool autoWindow;
        bool pointMode;
        int status;
    };

    const Case cases[] = {
            {"a missed pick opens a window", 10, KtGePoint3d(50, 50, 0), true, false,
             Tavo::RTNORMAL},
            {"without the automatic window it does not", 10, KtGePoint3d(50, 50, 0), false, true,
             Tavo::RTNORMAL},
            {"a pick that hits does not", 10, KtGePoint3d(5, 0, 0), true, true, Tavo::RTNORMAL},
            {"a fence that finds nothing does not", 18, KtGePoint3d(50, 50, 0), true, true,
             Tavo::RTNORMAL},
            {"the pickfirst set ends the input", 4, KtGePoint3d(50, 50, 0), true, true,
             Tavo::RTNONE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TavoEntSelector selector;
        selector.setAutoWindow(c.autoWindow);
        selector.setStatus(Tavo::RTNORMAL);
        context->setPickPoint(c.pick);
        context->setFoundCount(0);
        parameter = TavoEntSelectParameter();
        (void)query(c.selType, nullptr, &selector);
        EXPECT_EQ(selector.isPointMode(), c.pointMode);
        EXPECT_EQ(selector.status(), c.status);
    }
}

// Many excluded entries: every one goes, the others keep their order, and each entry is checked
// and counted once, also where a set that is not unique holds an id twice.
TEST_F(TavoDoEntSelectTest, ExclusionOfManyEntriesKeepsTheRestInOrder)
{
    TavoSelectSet set;
    set.setUnique(false);
    std::vector<KtDbObjectId> kept;
    KtDbObjectId lockedOne;
    for (int i = 0; i < 300; ++i) {
        const bool locked = i % 3 != 0;
        const KtDbObjectId id = addLine(i, 0, i, 10, locked ? L"Locked" : L"0");
        set.append(id);
        if (locked)
            lockedOne = id;
        else
            kept.push_back(id);
    }
    layer(L"Locked", false, true);
    set.select(kept[0], KtDbObjectId(), 7, nullptr, nullptr);
    set.select(lockedOne, KtDbObjectId(), 7, nullptr, nullptr);
    kept.push_back(kept[0]);

    context->excludeContext().reset();
    context->setSelType(13);
    TavoBaseEntSelect mode(*context);
    mode._checkSSExclude(set, TavoSelUtil::kExcludeLayerLocked);
    EXPECT_EQ(idsOf(set), kept);
    EXPECT_EQ(context->excludeContext().excludeCounts(TavoSelUtil::kExcludeLayerLocked), 201);
    ASSERT_EQ(set.find(kept[0], KtDbObjectId(), 7), set.length() - 1);
}

TEST_F(TavoDoEntSelectTest, ADeliveredEntityIsTakenOnlyWhenItNamesAnEntityOfTheDrawing)
{
    const KtDbObjectId line = addLine(0, 0, 10, 0, L"0", kPaperSpace);
    long long name[2] = {0, 0};
    ASSERT_EQ(ktdbGetHqsName(name, line), Tavo::eOk);
    const double point[3] = {1, 0, 0};
    requester()->setPicked(name[0], 0, point);
    context->setExclusionOptions(TavoSelUtil::kExcludeNone);
    EXPECT_EQ(query(6), std::vector<KtDbObjectId>{line});

    // A forged or stale word selects nothing, and nothing is opened through it.
    requester()->setPicked(name[0] + 0x10, 0, point);
    EXPECT_TRUE(query(6).empty());
    requester()->setPicked(0, 0, point);
    EXPECT_TRUE(query(6).empty());
}
