// The computing states of AREA: what a polygon and an entity print, how the totals run and
// where an unusable input sends the user.
#include "KtDbCircle.h"
#include "KtDbEntityInternalPETestSupport.h"
#include "KtDbLine.h"
#include "KtDbPolyline.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreaMeasureTestSupport.h"
#include "AreaStates.h"
#include "FlowStates.h"

namespace {

// Drives the two measuring states directly, without any dialogue: a test fills an AreaParameters
// object, hands it to a state and reads back the result code, the printed text and the totals. The
// fixture keeps one params object for the whole test, so consecutive measurements add to the same
// totals, while a measured polygon leaves its point list empty for the next. The entity tests
// derive from this fixture and add a selection set, the measurement extensions and two distinct
// exit states. The last test stands apart and checks when areaStoreTotals copies the totals into
// the document data.
class AreaCalculateTest : public AreaMeasureTest
{
protected:
    /// Measures the polygon of points in mode; the state's code.
    int polygon(const std::vector<KtGePoint3d> &points, unsigned int mode = kAreaPlain)
    {
        // Points are appended to whatever params still holds, so the helper relies on the call
        // before having emptied the list. After a refused mode the old points are still there and
        // would become part of the next polygon.
        for (const KtGePoint3d &p : points)
            params.addPoint(p);
        // The state is new for each call; only params carries totals from one polygon to the next.
        CalculateAreaState state;
        state.setParameters(params);
        state.setMode(mode);
        return state.entryToState(&context);
    }

    static std::vector<KtGePoint3d> square(double side, double z = 0.0)
    {
        return {KtGePoint3d(0, 0, z), KtGePoint3d(side, 0, z), KtGePoint3d(side, side, z),
                KtGePoint3d(0, side, z)};
    }

    std::wstring printed() const { return context.io.printed(); }

    AreaParameters params;
};

TEST_F(AreaCalculateTest, APolygonPrintsItsAreaAndPerimeterAndStartsTheNextOneEmpty)
{
    // The expected texts come from the module's string table, so the test stops here if that table
    // is not current.
    ASSERT_TRUE(strings->pushed());
    EXPECT_EQ(polygon(square(10)), RTNORM);
    EXPECT_EQ(printed(), L"\nArea = 100.000000, Perimeter = 40.0000");
    double total = 0.0;
    params.getTotalArea(total);
    EXPECT_DOUBLE_EQ(total, 100.0);
    params.getTotalPerimeter(total);
    EXPECT_DOUBLE_EQ(total, 40.0);
    EXPECT_TRUE(params.hasArea());
    EXPECT_EQ(params.pointCount(), 0);

    // Two points close back to the first: no area, twice the distance.
    context.io.clearPrinted();
    // From (1,1) to (4,5) is sqrt(9 + 16) = 5, and the way back to the first point makes it 10.
    EXPECT_EQ(polygon({KtGePoint3d(1, 1, 0), KtGePoint3d(4, 5, 0)}), RTNORM);
    EXPECT_EQ(printed(), L"\nArea = 0.000000, Perimeter = 10.0000");
}

TEST_F(AreaCalculateTest, ArchitecturalUnitsShowSquareInchesAndSquareFeet)
{
    // LUNITS 4 switches the area text to the two-unit form: a side of 12 gives 144 square inches,
    // and 144 / 144 = 1 square foot. The comparison below is a prefix test, so the perimeter's
    // text is left open.
    setUnits(4, 4);
    EXPECT_EQ(polygon(square(12)), RTNORM);
    const std::wstring out = printed();
    EXPECT_EQ(out.rfind(L"\nArea = 144.000000\"\" sq in. (1.000000' sq ft.), ", 0), 0u) << out;
}

TEST_F(AreaCalculateTest, AddAndSubtractKeepSignedTotals)
{
    // A 2 x 5 and a 4 x 5 rectangle: 10 and 20.
    const auto rect = [](double w) {
        return std::vector<KtGePoint3d>{KtGePoint3d(0, 0, 0), KtGePoint3d(w, 0, 0),
                                        KtGePoint3d(w, 5, 0), KtGePoint3d(0, 5, 0)};
    };
    EXPECT_EQ(polygon(rect(2), kAreaAdd), RTNORM);
    EXPECT_EQ(printed(), L"\nArea = 10.000000, Perimeter = 14.0000\nTotal area = 10.000000"
                         L"\nTotal length = 14.0000");
    context.io.clearPrinted();
    // Totals run on from the first rectangle: 10 + 20 = 30 and 14 + 18 = 32.
    EXPECT_EQ(polygon(rect(4), kAreaAdd), RTNORM);
    EXPECT_NE(printed().find(L"\nTotal area = 30.000000\nTotal length = 32.0000"),
              std::wstring::npos);
    context.io.clearPrinted();
    // The 8 x 5 rectangle takes 40 and 26 away: 30 - 40 = -10 and 32 - 26 = 6. A total may go
    // below zero and is not clamped.
    EXPECT_EQ(polygon(rect(8), kAreaSubtract), RTNORM);
    EXPECT_EQ(printed(), L"\nArea = 40.000000, Perimeter = 26.0000\nTotal area = -10.000000"
                         L"\nTotal length = 6.0000");
    // area() is the last measurement without the sign of the mode; only the running total is
    // reduced.
    EXPECT_DOUBLE_EQ(params.area(), 40.0);
    EXPECT_TRUE(params.hasArea());

    EXPECT_EQ(polygon(square(1), 7), RTERROR) << "an unknown mode";
    EXPECT_EQ(params.pointCount(), 4) << "an unknown mode keeps the points";
}

TEST_F(AreaCalculateTest, PointsOffOnePlaneKeepTheTotalsAndGoBackToTheFirstPoint)
{
    ASSERT_TRUE(strings->pushed());
    // A good square first puts 100 into the total, so that the failure below has something it
    // could wrongly change.
    EXPECT_EQ(polygon(square(10), kAreaAdd), RTNORM);
    context.io.clearPrinted();

    CalculateAreaState state;
    BlankExitPoint exitPoint;
    BlankExitPoint firstPoint;
    state.setParameters(params);
    state.setMode(kAreaAdd);
    // Two separate exits let the pointer comparison below tell a normal continuation from the way
    // back to the first point.
    state.registerNextState(exitPoint);
    state.configureFirstPointState(firstPoint);
    // The third point lies at Z = 3 while the others lie at 0, which is enough to refuse the
    // polygon.
    for (const KtGePoint3d &p :
         {KtGePoint3d(0, 0, 0), KtGePoint3d(5, 0, 0), KtGePoint3d(5, 5, 3), KtGePoint3d(0, 5, 0)})
        params.addPoint(p);
    const StateResult *result = state.executeState(&context);
    ASSERT_NE(result, nullptr);
    // The refusal is no error for the flow: the code stays RTNORM and only the next state shows
    // that the user starts again.
    EXPECT_EQ(result->getStateErrorCode(), RTNORM);
    EXPECT_EQ(result->getNextSate(), &firstPoint);
    EXPECT_EQ(printed(), L"\nPoints have different Z coordinates.");
    double total = 0.0;
    params.getTotalArea(total);
    EXPECT_DOUBLE_EQ(total, 100.0);
    // The refused points are dropped, so the user's next first point begins an empty polygon.
    EXPECT_EQ(params.pointCount(), 0);
}

class AreaEntityTest : public AreaCalculateTest
{
protected:
    void SetUp() override
    {
        AreaCalculateTest::SetUp();
        extensions = std::make_unique<PvMeasureExtensionsScope>();
        state.setParameters(params);
        state.registerNextState(next);
        // A refused entity leads to select, a measured one to next.
        state.configureNextStates(select, next);
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse: the selection lets go of its set and the extensions are
        // detached while the drawing still exists.
        selection.empty();
        extensions.reset();
        AreaCalculateTest::TearDown();
    }

    /// Runs the state on a set holding id; the result.
    const StateResult *measure(const KtDbObjectId &id, unsigned int mode = kAreaPlain)
    {
        // This assignment destroys the set of the former call, so selection must get the new
        // pointer before the state runs.
        set = setOf(id);
        selection.set(set.get());
        state.setSelection(selection);
        state.setMode(mode);
        return state.executeState(&context);
    }

    std::unique_ptr<PvMeasureExtensionsScope> extensions;
    // Owns the set; selection below holds only a plain pointer to it.
    std::unique_ptr<UdEdSelectionSet> set;
    ContainerBase<UdEdSelectionSet *> selection;
    CalculateEntityAreaState state;
    BlankExitPoint select;
    BlankExitPoint next;
};

// A new 100 x 140 rectangle that belongs to no drawing yet; the caller passes it to add. Left
// open, it lacks the last side of 140.
KtDbPolyline *areaRectangle(bool closed)
{
    auto *pline = new KtDbPolyline;
    const KtGePoint2d corners[] = {{0, 0}, {100, 0}, {100, 140}, {0, 140}};
    for (unsigned int i = 0; i < 4; ++i)
        (void)pline->addVertexAt(i, corners[i]);
    pline->setClosed(closed);
    return pline;
}

TEST_F(AreaEntityTest, EachKindOfEntityNamesItsSecondValue)
{
    ASSERT_TRUE(strings->pushed());

    struct Case
    {
        KtDbEntity *entity;
        std::wstring text;
    };

    // The circle of radius 5 gives 25 pi and 10 pi. Both rectangles cover 100 * 140 = 14000, but
    // the closed one measures 480 around and the open one 100 + 140 + 100 = 340, so an open
    // polyline's area is taken as if it were closed.
    const Case cases[] = {
            {new KtDbCircle(KtGePoint3d(1, 2, 0), KtGeVector3d::kZAxis, 5.0),
             L"\nArea = 78.539816, Circumference = 31.4159"},
            {areaRectangle(true), L"\nArea = 14000.000000, Perimeter = 480.0000"},
            {areaRectangle(false), L"\nArea = 14000.000000, Length = 340.0000"},
    };
    for (const Case &c : cases) {
        context.io.clearPrinted();
        const StateResult *result = measure(add(c.entity));
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->getStateErrorCode(), RTNORM);
        EXPECT_EQ(result->getNextSate(), &next);
        EXPECT_EQ(printed(), c.text);
    }
}

TEST_F(AreaEntityTest, ALineSetsTheAreaToZeroAndAsksAgainWithEchoOn)
{
    ASSERT_TRUE(strings->pushed());
    // Values other than zero make it visible that a refusal clears the document's area but leaves
    // its perimeter alone.
    context.docData._area = 55.0;
    context.docData._perimeter = 7.0;
    context.sysvars.defineInt(L"CMDECHO", 0);
    const StateResult *result =
            measure(add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0))));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getStateErrorCode(), RTNORM);
    EXPECT_EQ(result->getNextSate(), &select);
    EXPECT_EQ(printed(), L"\nUnable to use the selected entity. Please select again.");
    EXPECT_EQ(context.docData._area, 0.0);
    EXPECT_EQ(context.docData._perimeter, 7.0);
    EXPECT_FALSE(params.hasArea());
    // Echo is switched on for the message and then put back to the 0 it had before.
    ASSERT_EQ(context.sysvars.writes().size(), 2u);
    EXPECT_EQ(context.sysvars.writes()[0].value, L"1");
    EXPECT_EQ(context.sysvars.writes()[1].value, L"0");
}

TEST_F(AreaEntityTest, AnEntityWithoutItsExtensionIsRefusedNotFatal)
{
    const KtDbObjectId id = add(new KtDbCircle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 1.0));
    // Must come before measuring, since the circle would otherwise be usable. TearDown resets the
    // pointer again, which does nothing on an empty one.
    extensions.reset(); // no measurement extension is attached now
    const StateResult *result = measure(id);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getStateErrorCode(), RTNORM);
    EXPECT_EQ(result->getNextSate(), &select);
    EXPECT_FALSE(params.hasArea());
}

TEST_F(AreaEntityTest, SubtractModeTakesTheEntityAwayFromTheTotals)
{
    // Nothing was added before, so the total becomes 0 - 25 pi, about -78.54.
    const StateResult *result = measure(
            add(new KtDbCircle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 5.0)), kAreaSubtract);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getStateErrorCode(), RTNORM);
    double total = 0.0;
    params.getTotalArea(total);
    EXPECT_NEAR(total, -78.5398163397, 1e-9);
    EXPECT_NE(printed().find(L"\nTotal area = -78.539816"), std::wstring::npos) << printed();
}

TEST_F(AreaEntityTest, ASelectionWithoutExactlyOneEntityIsAnError)
{
    // Two cases are tried: no set at all, and further down a set without an entity. Unlike an
    // unusable entity, both end in RTERROR instead of a new request.
    selection.set(nullptr);
    state.setSelection(selection);
    EXPECT_EQ(state.entryToState(&context), RTERROR);
    std::unique_ptr<UdEdSelectionSet> none(UdEdSelectionSet::createObject(db.get(), nullptr));
    selection.set(none.get());
    EXPECT_EQ(state.entryToState(&context), RTERROR);
}

TEST(AreaStoreTotalsTest, OnlyAFinishedRunThatMeasuredWritesTheDocument)
{
    AreaTestContext context;
    context.docData._area = 3.0;
    context.docData._perimeter = 4.0;
    AreaParameters result;
    // A good result code alone is not enough; without a measurement the document keeps its 3 and
    // 4.
    EXPECT_FALSE(areaStoreTotals(&context, RTNORM, result)) << "nothing measured";
    result.addArea(-30.0);
    result.addPerimeter(-12.0);
    EXPECT_FALSE(areaStoreTotals(&context, RTCAN, result));
    EXPECT_FALSE(areaStoreTotals(&context, RTERROR, result));
    EXPECT_EQ(context.docData._area, 3.0);
    // RTNONE, the code of a dialogue ended with Enter, counts as finished, and negative totals are
    // stored as they are.
    EXPECT_TRUE(areaStoreTotals(&context, RTNONE, result));
    EXPECT_EQ(context.docData._area, -30.0);
    EXPECT_EQ(context.docData._perimeter, -12.0);
}

} // namespace
