// The selection tests' harness: a drawing of the test shell with entities that the fake graphics
// picks and window-selects by their extents.
#include "PvSelectHarness.h"

#include "KtArray.h"
#include "KtDbGroupUtil.h"

#include <gtest/gtest.h>

using PvSelectHarnessTest = PvSelectHarness;

// The three parallel lines differ only in height and layer, which separates the pick's reach from
// the layer rules: a locked layer's line can be selected, a frozen layer's cannot.
TEST_F(PvSelectHarnessTest, PickTakesTheNearestShownEntityWithinThePickBox)
{
    const KtDbObjectId near = addLine(0, 0, 100, 0);
    const KtDbObjectId far = addLine(0, 2, 100, 2, L"Locked");
    const KtDbObjectId frozen = addLine(0, 1, 100, 1, L"Frozen");
    layer(L"Locked", false, true);
    layer(L"Frozen", true);

    TavoSelectSet set;
    // The pick at y = 0.5 is 0.5 from near and also 0.5 from the frozen line at y = 1, so distance
    // alone would not decide between them.
    EXPECT_TRUE(graphics.pickEntity(KtGePoint3d(50, 0.5, 0), &set));
    EXPECT_EQ(idsOf(set), std::vector<KtDbObjectId>{near});

    // Everything under the pick box: the locked layer's line too, never the frozen one.
    set.clear();
    TavoEntSelectParameter parameter;
    // This pick lies on the frozen line itself, with near and far each 1 away on either side.
    EXPECT_TRUE(graphics.selectByPick(parameter, KtGePoint3d(50, 1, 0), &set, true));
    EXPECT_EQ(idsOf(set), (std::vector<KtDbObjectId>{near, far}));
    (void)frozen;

    set.clear();
    // The closest line, at y = 2, is 18 away. A miss returns false and leaves the set empty.
    EXPECT_FALSE(graphics.pickEntity(KtGePoint3d(50, 20, 0), &set));
    EXPECT_EQ(set.length(), 0);
    // The next point lies exactly on near, so the refusal can only come from canSelect.
    graphics.canSelect = false;
    EXPECT_FALSE(graphics.selectByPick(parameter, KtGePoint3d(50, 0, 0), &set, false));
    EXPECT_EQ(set.length(), 0);
    // Queries are recorded in call order, the miss and the refused call included: pickEntity,
    // selectByPick, pickEntity, selectByPick. Index 1 is the pick made with the flag set.
    ASSERT_EQ(graphics.queries.size(), 4u);
    EXPECT_EQ(graphics.queries[1].kind, FakeSelectGraphics::Query::kSelectByPick);
    EXPECT_TRUE(graphics.queries[1].flag);
}

TEST_F(PvSelectHarnessTest, AreasSelectByTheOutlines)
{
    // A line across x = 10 .. 30, a circle around (60, 60) of radius 10 and a text box from
    // (100, 100) 18 wide and 10 high.
    const KtDbObjectId line = addLine(10, 10, 30, 10);
    const KtDbObjectId round = addCircle(60, 60, 10);
    const KtDbObjectId text = addText(100, 100, 10, L"abc");
    using Ids = std::vector<KtDbObjectId>;

    struct Case
    {
        const char *name;
        int type;
        int mode;
        std::vector<KtGePoint3d> points;
        Ids expected;
    };

    // Lines and circles count by their outline, text by its whole box. The box 58 .. 62 has its
    // corners 2.8 from the circle's centre, well inside radius 10, so it touches nothing, while a
    // box inside the text hits it. Mode 3 decides by direction: second corner to the right is a
    // window, to the left a crossing. The circle of type 3 is given by centre and rim point:
    // radius 21, with the text's corners about 10.3 from the centre.
    const Case cases[] = {
            {"window holding everything", 2, 0, {{0, 0, 0}, {200, 200, 0}}, {line, round, text}},
            {"window over half the line", 2, 0, {{0, 0, 0}, {20, 20, 0}}, {}},
            {"crossing over half the line", 2, 1, {{0, 0, 0}, {20, 20, 0}}, {line}},
            {"crossing inside the circle", 2, 1, {{58, 58, 0}, {62, 62, 0}}, {}},
            {"crossing inside the text", 2, 1, {{105, 102, 0}, {106, 103, 0}}, {text}},
            {"box to the right is a window", 2, 3, {{0, 0, 0}, {20, 20, 0}}, {}},
            {"box to the left is a crossing", 2, 3, {{20, 20, 0}, {0, 0, 0}}, {line}},
            {"polygon around the circle", 1, 0, {{40, 40, 0}, {80, 40, 0}, {60, 90, 0}}, {round}},
            {"polygon over half the circle", 1, 0, {{40, 40, 0}, {60, 40, 0}, {50, 90, 0}}, {}},
            {"crossing polygon", 1, 1, {{40, 40, 0}, {60, 40, 0}, {50, 90, 0}}, {round}},
            {"fence through line and circle",
             4,
             1,
             {{20, 0, 0}, {20, 20, 0}, {60, 60, 0}},
             {line, round}},
            {"circle around the text", 3, 0, {{109, 105, 0}, {130, 105, 0}}, {text}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TavoEntSelectParameter parameter;
        parameter.selectionType = c.type;
        parameter.selectionMode = c.mode;
        for (const KtGePoint3d &p : c.points)
            parameter.points.push_back(p);
        TavoSelectSet set;
        // An area that catches nothing still returns true, unlike a pick that misses, so the set
        // has to be looked at for the result.
        EXPECT_TRUE(graphics.selectByParameter(parameter, &set, true));
        EXPECT_EQ(idsOf(set), c.expected);
    }

    TavoSelectSet set;
    // The last argument true demands entities wholly inside. The box ends at x = 20, halfway along
    // the line and short of the circle, which starts at x = 50.
    EXPECT_TRUE(graphics.windowSelect(KtGePoint3d(0, 0, 0), KtGePoint3d(20, 80, 0), &set, false));
    EXPECT_EQ(idsOf(set), Ids{line});
    set.clear();
    EXPECT_TRUE(graphics.windowSelect(KtGePoint3d(0, 0, 0), KtGePoint3d(20, 80, 0), &set, true));
    EXPECT_EQ(set.length(), 0);
}

TEST_F(PvSelectHarnessTest, PaperSpaceEntitiesAreSelectedOnlyInAPaperSpaceView)
{
    const KtDbObjectId model = addLine(0, 0, 10, 0);
    // Same geometry as model, so only the space can tell the two apart.
    const KtDbObjectId paper = addLine(0, 0, 10, 0, L"0", kPaperSpace);
    TavoSelectSet set;
    EXPECT_TRUE(graphics.windowSelect(KtGePoint3d(-1, -1, 0), KtGePoint3d(11, 1, 0), &set, true));
    EXPECT_EQ(idsOf(set), std::vector<KtDbObjectId>{model});
    graphics.paperSpace = true;
    set.clear();
    EXPECT_TRUE(graphics.windowSelect(KtGePoint3d(-1, -1, 0), KtGePoint3d(11, 1, 0), &set, true));
    EXPECT_EQ(idsOf(set), std::vector<KtDbObjectId>{paper});
}

TEST_F(PvSelectHarnessTest, GroupsAreFoundThroughTheirMembers)
{
    const KtDbObjectId a = addLine(0, 0, 10, 0);
    const KtDbObjectId b = addLine(0, 5, 10, 5);
    const KtDbObjectId g = addGroup(L"G1", {a, b});
    const KtDbObjectId closed = addGroup(L"Closed", {a}, false);
    KtArray<KtDbObjectId> groups;
    // b is a member of G1 alone; a, which is in both groups, would not give a single answer to
    // compare.
    ASSERT_EQ(KtDbGroupUtil::findAccessableGroupIdArrayByElement(b, groups), Tavo::eOk);
    ASSERT_EQ(groups.length(), 1);
    EXPECT_EQ(groups[0], g);

    KtDbGroup *group = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(closed, group, KtDb::kForRead), Tavo::eOk);
    EXPECT_FALSE(group->isSelectable());
    (void)group->close();

    // The document's view holds the selection graphics, and it records invalidations.
    ASSERT_EQ(doc->view->graphics, &graphics);
    graphics.invalidate(2, false, false);
    ASSERT_EQ(graphics.invalidations.size(), 1u);
    EXPECT_EQ(graphics.invalidations[0].level, 2);
}

TEST_F(PvSelectHarnessTest, HoverFillsTheCycleSetThatPicksAnswerFirst)
{
    // Three lines through (50, 50); a pick there answers the current candidate.
    const KtDbObjectId a = addLine(0, 50, 100, 50);
    const KtDbObjectId b = addLine(50, 0, 50, 100);
    const KtDbObjectId c = addLine(0, 0, 100, 100);
    ASSERT_EQ(graphics.cycleSelectSet(), &graphics.cycle);
    // The first hover over the lines collects all three and makes the first one drawn current.
    graphics.hoverHLProc(50, 50, false, true);
    ASSERT_EQ(graphics.cycle.candidates().length(), 3);
    TavoSelectSet set;
    ASSERT_TRUE(graphics.pickEntity(KtGePoint3d(50, 50, 0), &set));
    EXPECT_EQ(idsOf(set), std::vector<KtDbObjectId>{a});
    // Shift+Space steps to the next candidate.
    graphics.hoverHLProc(50, 50, true, true);
    set.clear();
    ASSERT_TRUE(graphics.pickEntity(KtGePoint3d(50, 50, 0), &set));
    EXPECT_EQ(idsOf(set), std::vector<KtDbObjectId>{b});
    (void)c;
    // Hover switched off changes nothing; a position over nothing resets the set.
    graphics.hoverHLProc(900, 900, false, false);
    // Index 1 is b, left from the step above; -1 below means that there is no current candidate.
    EXPECT_EQ(graphics.cycle.currentIndex(), 1);
    graphics.hoverHLProc(900, 900, false, true);
    EXPECT_EQ(graphics.cycle.currentIndex(), -1);
    set.clear();
    EXPECT_FALSE(graphics.pickEntity(KtGePoint3d(900, 900, 0), &set));
}
