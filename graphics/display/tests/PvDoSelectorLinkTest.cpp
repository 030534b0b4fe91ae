/*
 * Checks how a selection request is built, moved and copied, and how extents alone can decide
 * whether something is selected. A link starts from a type, a mode and vertices, given as letters,
 * enum values or an application parameter; the vertices set its extents, which transforms and
 * setters then change. The last tests feed such links to the extent helper, which returns a
 * verdict and reports through needDetail whether the geometry itself still has to be examined.
 * Small fakes supply the viewport shift and the interrupter's answer.
 */
#include "PvDoSelectorLink.h"

#include "ITavoProcInterrupter.h"
#include "PvGsViewImpl.h"
#include "TavoEntSelectParameter.h"
#include "TavoViewport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Sel = PvDoSelectionMethod;

// Selection coordinates are world coordinates moved by (100, 0, 0).
class ShiftedViewport : public ITavoViewport
{
public:
    bool rpp2wcs(const KtGePoint3d *points, int count, KtGePoint3d *out) const override
    {
        for (int i = 0; i < count; ++i)
            out[i] = KtGePoint3d(points[i].x + 100.0, points[i].y, points[i].z);
        return true;
    }
};

// Gives the view a viewport directly through the inherited member, so that a link can convert its
// points without a full view being set up. The viewport is passed by address and must outlive the
// view's use.
class SelectorTestView : public PvGsViewImpl
{
public:
    explicit SelectorTestView(ITavoViewport *viewport) { m_pViewport = viewport; }
};

// Returns a fixed answer to each controller call, which lets a test choose between stopping and
// going on.
class AnswerInterrupter : public ITavoProcInterrupter
{
public:
    explicit AnswerInterrupter(int answer) : m_answer(answer) {}

    int procControllerCall() const override { return m_answer; }

private:
    int m_answer;
};

KtGeExtents3d box(double x0, double y0, double x1, double y1)
{
    return KtGeExtents3d(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0));
}

// Builds a link over the square from (0, 0) to (10, 10). The corner array is local, so callers
// that read vertices later rely on the link holding its own copy.
PvDoSelectorLink windowLink(Sel::SelectionMode mode)
{
    PvDoSelectorLink link;
    const KtGePoint3d corners[] = {{0, 0, 0}, {10, 10, 0}};
    PvDoSelectorLink::initSelectorEx(Sel::kWindow, mode, 2, corners, nullptr, link);
    return link;
}

} // namespace

TEST(PvDoSelectorLink, InitSelectorAcceptsLettersAndCounts)
{
    struct Case
    {
        const char *name;
        char type;
        char mode;
        unsigned int count;
        bool accepted;
        Sel::SelectionType resultType;
        Sel::SelectionMode resultMode;
    };

    // The accepted rows show that some types override the mode: a fence asked for inside becomes
    // crossing, and a point asked for crossing becomes inside, while outside is kept. The rejected
    // rows expect window and crossing, the values that a fresh link has, so a refusal must leave
    // the link unchanged.
    const Case cases[] = {
            {"window inside, lower case", 'w', 'i', 2, true, Sel::kWindow, Sel::kInside},
            {"fence takes crossing", 'F', 'I', 3, true, Sel::kFence, Sel::kCrossing},
            {"point takes inside", 'P', 'C', 1, true, Sel::kPoint, Sel::kInside},
            {"point keeps outside", 'p', 'o', 1, true, Sel::kPoint, Sel::kOutside},
            {"polygon outside", 'G', 'O', 3, true, Sel::kPolygon, Sel::kOutside},
            {"circle crossing", 'c', 'c', 2, true, Sel::kCircle, Sel::kCrossing},
            {"window with one point", 'W', 'I', 1, false, Sel::kWindow, Sel::kCrossing},
            {"unknown type", 'X', 'I', 2, false, Sel::kWindow, Sel::kCrossing},
            {"unknown mode", 'W', 'Z', 2, false, Sel::kWindow, Sel::kCrossing},
    };
    KtGePoint3d points[] = {{4, 8, 0}, {1, 2, 0}, {6, 3, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDoSelectorLink link;
        EXPECT_EQ(PvDoSelectorLink::initSelector(c.type, c.mode, c.count, points, nullptr, link),
                  c.accepted);
        EXPECT_EQ(link.getSelectionType(), c.resultType);
        EXPECT_EQ(link.getSelectionMode(), c.resultMode);
        EXPECT_EQ(link.getVertexListNum(), c.accepted ? c.count : 0u);
    }

    PvDoSelectorLink window;
    // The corners come in descending order, (4, 8) then (1, 2), so the extents have to be sorted
    // per axis. The third point of the array is not counted and must not widen them.
    ASSERT_TRUE(PvDoSelectorLink::initSelector('w', 'i', 2, points, nullptr, window));
    KtGePoint2d min, max;
    window.getExtents(min, max);
    EXPECT_EQ(min, KtGePoint2d(1, 2));
    EXPECT_EQ(max, KtGePoint2d(4, 8));
}

TEST(PvDoSelectorLink, CircleExtentsFollowTheTransform)
{
    PvDoSelectorLink link;
    // For a circle the first vertex is the centre and the x of the second is the radius, not a
    // point on the rim: centre (10, 10) with radius 5 spans (5, 5) to (15, 15).
    KtGePoint3d points[] = {{10, 10, 0}, {5, 0, 0}};
    ASSERT_TRUE(PvDoSelectorLink::initSelector('C', 'C', 2, points, nullptr, link));
    KtGeExtents3d extents;
    link.getExtents(extents);
    EXPECT_EQ(extents.minPoint(), KtGePoint3d(5, 5, 0));
    EXPECT_EQ(extents.maxPoint(), KtGePoint3d(15, 15, 0));

    KtGeMatrix3d scale;
    // Doubling moves the centre to (20, 20) and the radius to 10, which gives (10, 10) to (30,
    // 30). The radius stays stored as the x of the second vertex.
    scale(0, 0) = scale(1, 1) = scale(2, 2) = 2.0;
    link.transformBy(scale);
    EXPECT_EQ(link.getVertexList()[1], KtGePoint3d(10, 0, 0));
    link.getExtents(extents);
    EXPECT_EQ(extents.minPoint(), KtGePoint3d(10, 10, 0));
    EXPECT_EQ(extents.maxPoint(), KtGePoint3d(30, 30, 0));

    // Other areas move every vertex; a link without vertices keeps its extents.
    PvDoSelectorLink fence;
    // Scaling gives (0, 0) and (2, -2). The falling line makes the smallest y come from the second
    // vertex, so the minimum is (0, -2), which is neither of the vertices.
    KtGePoint3d line[] = {{0, 0, 0}, {1, -1, 0}};
    ASSERT_TRUE(PvDoSelectorLink::initSelector('F', 'C', 2, line, nullptr, fence));
    fence.transformBy(scale);
    KtGePoint2d min, max;
    fence.getExtents(min, max);
    EXPECT_EQ(min, KtGePoint2d(0, -2));
    EXPECT_EQ(max, KtGePoint2d(2, 0));
    PvDoSelectorLink bare;
    bare.setExtents(KtGePoint2d(1, 1), KtGePoint2d(2, 2));
    bare.transformBy(scale);
    bare.getExtents(min, max);
    EXPECT_EQ(max, KtGePoint2d(2, 2));
}

TEST(PvDoSelectorLink, ExtentSettersGrowOrKeep)
{
    PvDoSelectorLink link;
    link.setExtents(KtGeExtents2d(KtGePoint2d(0, 0), KtGePoint2d(1, 1)));
    // The second rectangle is joined to the first instead of replacing it, so the result runs from
    // (0, 0) to (7, 8).
    link.setExtents(KtGeExtents2d(KtGePoint2d(5, 6), KtGePoint2d(7, 8)));
    KtGePoint2d min, max;
    link.getExtents(min, max);
    EXPECT_EQ(min, KtGePoint2d(0, 0));
    EXPECT_EQ(max, KtGePoint2d(7, 8));
    // An inverted pair keeps what was there.
    link.setExtents(KtGePoint2d(3, 3), KtGePoint2d(2, 4));
    // Only x is inverted here, 3 against 2, while y runs properly from 3 to 4: one bad axis is
    // enough for the whole pair to be ignored.
    link.getExtents(min, max);
    EXPECT_EQ(max, KtGePoint2d(7, 8));
    // Empty extents leave the outputs alone.
    PvDoSelectorLink empty;
    KtGePoint2d untouched(42, 42);
    empty.getExtents(untouched, untouched);
    EXPECT_EQ(untouched, KtGePoint2d(42, 42));
}

TEST(PvDoSelectorLink, CopyTakesTheRequestButNotThePick)
{
    PvDoSelectorLink source = windowLink(Sel::kInside);
    KtGeMatrix3d m;
    m(0, 3) = 7.0;
    source.setSelectMat(m);
    source.setViewSelectMode(1);
    source.setSelectTrans(true);
    source.setIncludeInvisible(true);
    // From here on the values describe the pick and not the request. The copy below is expected to
    // have them at their defaults.
    source.setSelectPoint(KtGePoint3d(1, 2, 3));
    source.setViewDir(KtGeVector3d(0, 0, 1));
    source.setPickTableCell(true);

    const PvDoSelectorLink copy(source);
    EXPECT_EQ(copy.getSelectionType(), Sel::kWindow);
    EXPECT_EQ(copy.getSelectionMode(), Sel::kInside);
    ASSERT_EQ(copy.getVertexListNum(), 2u);
    // Different addresses with equal contents show that the copy owns its vertex array and does
    // not share the source's.
    EXPECT_NE(copy.getVertexList(), source.getVertexList());
    EXPECT_EQ(copy.getVertexList()[1], KtGePoint3d(10, 10, 0));
    KtGeMatrix3d copied;
    copy.getSelectMat(copied);
    EXPECT_EQ(copied, m);
    EXPECT_EQ(copy.getViewSelectMode(), 1);
    EXPECT_TRUE(copy.getSelectTrans());
    EXPECT_TRUE(copy.getIncludeInvisible());
    EXPECT_EQ(copy.getSelectPoint(), KtGePoint3d(0, 0, 0));
    EXPECT_EQ(copy.getViewDir(), KtGeVector3d(0, 0, 0));
    EXPECT_FALSE(copy.getPickTableCell());
    KtGePoint2d min, max;
    copy.getExtents(min, max);
    EXPECT_EQ(max, KtGePoint2d(10, 10));

    // Assignment keeps the target's own pick; a source without vertices clears the target's.
    PvDoSelectorLink target = windowLink(Sel::kCrossing);
    target.setSelectPoint(KtGePoint3d(9, 9, 9));
    target = PvDoSelectorLink();
    EXPECT_EQ(target.getSelectPoint(), KtGePoint3d(9, 9, 9));
    EXPECT_EQ(target.getVertexListNum(), 0u);
    EXPECT_EQ(target.getVertexList(), nullptr);
    KtGePoint3d *out = nullptr;
    // With no vertices the returned count is the largest 32-bit unsigned value, not 0, and the
    // output pointer is left as it was. Callers must test for that value before using it as a
    // length.
    EXPECT_EQ(target.CopyVertexList(&out), 4294967295u);
    EXPECT_EQ(out, nullptr);
}

TEST(PvDoSelectorLink, SetReadsTheApplicationParameter)
{
    ShiftedViewport viewport;
    SelectorTestView view(&viewport);
    TavoEntSelectParameter parameter;
    const KtGePoint3d points[] = {{0, 0, 0}, {4, 2, 0}, {1, 5, 0}};
    parameter.points.append(points, 3);
    // The parameter has its own numbering: type 5 becomes a window and mode 3 becomes crossing.
    parameter.selectionType = 5;
    parameter.selectionMode = 3;
    PvDoSelectorLink link;
    TavoSelectSet *selectSet = reinterpret_cast<TavoSelectSet *>(&parameter);
    EXPECT_TRUE(link.set(parameter, *selectSet, &view));
    EXPECT_EQ(link.getSelectionType(), Sel::kWindow);
    EXPECT_EQ(link.getSelectionMode(), Sel::kCrossing);
    EXPECT_EQ(link.getSelectSet(), selectSet);
    KtGePoint2d min, max;
    link.getExtents(min, max);
    EXPECT_EQ(min, KtGePoint2d(0, 0));
    EXPECT_EQ(max, KtGePoint2d(4, 5));
    const PvDoEntitySelectInfo &info = link.getEntitySelectInfo();
    EXPECT_EQ(info.selectionType, Sel::kWindow);
    ASSERT_EQ(info.points.length(), 3);
    // The link's own extents stay in selection coordinates, (0, 0) to (4, 5), while the points for
    // entities go through the viewport: (1, 5) becomes (101, 5).
    EXPECT_EQ(info.points[2], KtGePoint3d(101, 5, 0));

    // A pick hands entities only its first point; outside mode stays outside.
    parameter.selectionType = 0;
    parameter.selectionMode = 2;
    // The same link is set again with three points still in the parameter, so the single entity
    // point also shows that the earlier list was replaced, not added to.
    EXPECT_TRUE(link.set(parameter, *selectSet, &view));
    EXPECT_EQ(link.getSelectionMode(), Sel::kOutside);
    ASSERT_EQ(link.getEntitySelectInfo().points.length(), 1);
    EXPECT_EQ(link.getEntitySelectInfo().points[0], KtGePoint3d(100, 0, 0));
    EXPECT_EQ(link.getEntitySelectInfo().selectionMode, Sel::kOutside);

    // Without points the extents are the zero rectangle.
    TavoEntSelectParameter none;
    PvDoSelectorLink empty;
    EXPECT_TRUE(empty.set(none, *selectSet, &view));
    empty.getExtents(min, max);
    EXPECT_EQ(min, KtGePoint2d(0, 0));
    EXPECT_EQ(max, KtGePoint2d(0, 0));
}

TEST(PvDoSelectorLink, SelectBreakFollowsTheInterrupter)
{
    PvDoSelectorLink link;
    // Without an interrupter there is nobody to ask, and the selection goes on.
    EXPECT_FALSE(link.checkSelectBreak());
    const AnswerInterrupter stop(1);
    const AnswerInterrupter goOn(0);
    link.setInterrupter(&stop);
    EXPECT_TRUE(link.checkSelectBreak());
    EXPECT_TRUE(link.getSelectBreak());
    link.setInterrupter(&goOn);
    // A break is not latched: the next check stores the new answer, so getSelectBreak goes back to
    // false once the interrupter returns 0.
    EXPECT_FALSE(link.checkSelectBreak());
    EXPECT_FALSE(link.getSelectBreak());
}

TEST(PvDoSelectionExtentHelper, InsideExtentsModeDecidesWhereItCan)
{
    struct Case
    {
        const char *name;
        Sel::SelectionMode mode;
        KtGeExtents3d extents;
        bool selected;
        bool needDetail;
    };

    // The result counts as final when needDetail is false. A box around the window is a final miss
    // for inside, yet undecided for crossing, since the geometry may pass around the window
    // without touching it. The edge at 10 has a tolerance: a box ending at 10 + 5e-11 is still
    // within, and one starting there is not yet beyond, so it needs detail.
    const Case cases[] = {
            {"within the window", Sel::kInside, box(2, 2, 8, 8), true, false},
            {"around the window", Sel::kInside, box(-5, -5, 20, 20), false, false},
            {"across its edge", Sel::kInside, box(5, 5, 15, 15), false, true},
            {"beyond it", Sel::kInside, box(20, 20, 30, 30), false, false},
            {"beyond it, outside mode", Sel::kOutside, box(20, 20, 30, 30), true, false},
            {"within it, outside mode", Sel::kOutside, box(2, 2, 8, 8), false, false},
            {"around it, crossing", Sel::kCrossing, box(-5, -5, 20, 20), false, true},
            {"touching within 1e-11", Sel::kInside, box(-1e-13, 2, 10 + 5e-11, 8), true, false},
            {"just beyond, within 1e-11", Sel::kInside, box(10 + 5e-11, 2, 12, 8), false, true},
            {"empty extents", Sel::kInside, KtGeExtents3d(), false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool needDetail = false;
        EXPECT_EQ(PvDoSelectionExtentHelper::isInsideExtentsMode(c.extents, windowLink(c.mode),
                                                                 needDetail),
                  c.selected);
        EXPECT_EQ(needDetail, c.needDetail);
    }
}

TEST(PvDoSelectionExtentHelper, CircleAndOtherAreas)
{
    PvDoSelectorLink circle;
    const KtGePoint3d points[] = {{0, 0, 0}, {5, 0, 0}};
    PvDoSelectorLink::initSelectorEx(Sel::kCircle, Sel::kCrossing, 2, points, nullptr, circle);
    bool needDetail = false;
    // The farthest corner decides for a circle of radius 5: (3, 3) lies about 4.24 from the
    // centre, so the box is inside, while (4, 4) lies about 5.66 away and leaves the answer to the
    // geometry.
    EXPECT_TRUE(
            PvDoSelectionExtentHelper::isInsideExtentsMode(box(-3, -3, 3, 3), circle, needDetail));
    EXPECT_FALSE(needDetail);
    EXPECT_FALSE(
            PvDoSelectionExtentHelper::isInsideExtentsMode(box(-3, -3, 4, 4), circle, needDetail));
    EXPECT_TRUE(needDetail);

    PvDoSelectorLink fence;
    PvDoSelectorLink::initSelectorEx(Sel::kFence, Sel::kCrossing, 2, points, nullptr, fence);
    // The fence from (0, 0) to (5, 0) runs straight through this box, but extents give no verdict
    // for a fence, so false here means undecided.
    EXPECT_FALSE(
            PvDoSelectionExtentHelper::isInsideExtentsMode(box(1, -1, 2, 1), fence, needDetail));
    EXPECT_TRUE(needDetail);

    // Outside tests: rectangles apart, and a box near the circle's diagonal.
    EXPECT_TRUE(PvDoSelectionExtentHelper::isOutsideExtents(box(11, 0, 12, 1),
                                                            windowLink(Sel::kCrossing)));
    // The box starts exactly on the window's edge at x = 10. Touching is not outside, whereas the
    // box starting at 11 is.
    EXPECT_FALSE(PvDoSelectionExtentHelper::isOutsideExtents(box(10, 0, 12, 1),
                                                             windowLink(Sel::kCrossing)));
    // This box overlaps the circle's bounding square, but its nearest corner (4, 4) is about 5.66
    // from the centre, beyond the radius of 5. With (3, 3), at about 4.24, it is no longer
    // outside.
    EXPECT_TRUE(PvDoSelectionExtentHelper::isOutsideExtents(box(4, 4, 6, 6), circle));
    EXPECT_FALSE(PvDoSelectionExtentHelper::isOutsideExtents(box(3, 3, 6, 6), circle));
    EXPECT_FALSE(PvDoSelectionExtentHelper::isOutsideExtents(KtGeExtents3d(), circle));
}
