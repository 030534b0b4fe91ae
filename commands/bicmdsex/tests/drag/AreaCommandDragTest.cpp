// AREA from the command line with real drags: the first point of each polygon typed through the
// scripted command line, the next points picked in the view, and what the run prints and leaves
// in the document's AREA and PERIMETER.
#include "KtDbEntityInternalPETestSupport.h"
#include "PvAreaBuildInCommand.h"
#include "PvBiCmdsExDragHarness.h"
#include "PvBiCmdsExTestSupport.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "AreaMeasureTestSupport.h"
#include "UdEdAreaDragBaseJig.h"

namespace {

class AreaCommandDragTest : public PvBiCmdsExDragHarness
{
public:
    void SetUp() override
    {
        PvBiCmdsExDragHarness::SetUp();
        // Returning from the base SetUp doesn't end this one, so a skip or a fatal failure there
        // has to be checked before db() is used. The context then stays null.
        if (IsSkipped() || HasFatalFailure())
            return;
        context = std::make_unique<AreaTestContext>();
        context->setDatabase(db());
        context->sysvars.defineInt(L"LUNITS", 2);
        context->sysvars.defineInt(L"LUPREC", 4);
        context->sysvars.defineInt(L"CMDECHO", 0);
        context->sysvars.defineInt(L"ORTHOMODE", 0);
        context->sysvars.defineInt(L"IGNOREOSNAPTANPER", 0);
        context->sysvars.defineReal(L"ELEVATION", 0.0);
        // 5 and 6 are the values from before the command. Tests that leave AREA early look for
        // them to tell untouched values from ones set to zero.
        context->docData._area = 5.0;
        context->docData._perimeter = 6.0;
        (void)db()->setLunits(2);
        (void)db()->setLuprec(4);
    }

    void TearDown() override
    {
        // The context refers to the harness's database, so it goes before the harness is taken
        // down.
        context.reset();
        PvBiCmdsExDragHarness::TearDown();
    }

    /// Starts AREA on the command fiber with the extended commands' string table current.
    void startArea()
    {
        code = 1000;
        // The string scope is opened inside the fiber's function and so lasts until run returns,
        // across all the waits for picks. code holds the command's answer only once finished() is
        // true.
        start([this] {
            PvBiCmdsExStringModuleScope strings;
            code = PvAreaBuildInCommand::run(context.get());
        });
    }

    /// The rest of a w x h rectangle from (0, 0), picked in the view, then Enter.
    void pickRectangle(int w, int h)
    {
        // The corner (0, 0) has to come from the script. Only three corners are picked, and the
        // command adds the closing edge itself: a 10 x 10 square gives a perimeter of 40.
        press(w, 0);
        press(w, h);
        press(0, h);
        enter();
    }

    bool printedHas(const std::wstring &text) const
    {
        // Searches all that the context has printed since the test began, so a text found once is
        // found in later checks too.
        return context->io.printed().find(text) != std::wstring::npos;
    }

    std::unique_ptr<AreaTestContext> context;
    int code = 0;
};

TEST_F(AreaCommandDragTest, ASquareSetsAreaAndPerimeter)
{
    context->io.point(KtGePoint3d(0, 0, 0));
    startArea();
    pickRectangle(10, 10);
    ASSERT_TRUE(finished());
    EXPECT_EQ(code, RTNORM);
    EXPECT_TRUE(printedHas(L"\nArea = 100.000000, ")) << context->io.printed();
    EXPECT_EQ(context->docData._area, 100.0);
    EXPECT_EQ(context->docData._perimeter, 40.0);
}

TEST_F(AreaCommandDragTest, TheNextPointPromptShowsOncePerPointWhateverThePointerDoes)
{
    context->io.point(KtGePoint3d(0, 0, 0));
    startArea();
    // Each corner is reached through several moves before the pick.
    for (const std::pair<int, int> &corner : {std::make_pair(4, 0), std::make_pair(4, 3)}) {
        // The steps use integer division: for the corner (4, 3) the pointer goes through (1, 2),
        // (2, 3) and (4, 4). The 1 added to y keeps the last move off the corner, so the pick
        // itself is one more move.
        for (int step = 1; step <= 3; ++step)
            move(corner.first * step / 3, corner.second * step / 3 + 1);
        press(corner.first, corner.second);
    }
    // These moves follow the last pick and must not bring a further prompt before Enter.
    for (int step = 1; step <= 3; ++step)
        move(step, 3);
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(code, RTNORM);
    // The prompts of the drag go to the harness's command line and not to context->io, so they are
    // counted from here.
    const std::wstring shown = takeCommandLine();
    // Asked after the first point and after each pick: Enter answers the third.
    std::size_t asked = 0;
    const std::wstring next = L"<Next point>:";
    for (std::size_t at = shown.find(next); at != std::wstring::npos;
         at = shown.find(next, at + next.size()))
        ++asked;
    EXPECT_EQ(asked, 3u) << std::string(shown.begin(), shown.end());
}

TEST_F(AreaCommandDragTest, TwoPointsGiveNoAreaAndTwiceTheirDistance)
{
    context->io.point(KtGePoint3d(0, 0, 0));
    startArea();
    press(6, 8);
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(code, RTNORM);
    EXPECT_TRUE(printedHas(L"\nArea = 0.000000, ")) << context->io.printed();
    EXPECT_EQ(context->docData._area, 0.0);
    // The way there and back: from (0, 0) to (6, 8) is 10, so the perimeter is 20.
    EXPECT_EQ(context->docData._perimeter, 20.0);
}

TEST_F(AreaCommandDragTest, ArchitecturalUnitsShowSquareInchesAndFeet)
{
    // Replaces the decimal units from SetUp, and has to be set before the command starts.
    context->sysvars.defineInt(L"LUNITS", 4);
    context->io.point(KtGePoint3d(0, 0, 0));
    startArea();
    pickRectangle(12, 12);
    ASSERT_TRUE(finished());
    // 12 x 12 is 144 square inches, and 144 / 144 makes 1 square foot.
    EXPECT_TRUE(printedHas(L"\nArea = 144.000000\"\" sq in. (1.000000' sq ft.), "))
            << context->io.printed();
}

TEST_F(AreaCommandDragTest, AddModeTotalsTwoPolygonsAndEnterKeepsThem)
{
    // The script answers the first points; the view the rest.
    context->io.keyword(L"Add").point(KtGePoint3d(0, 0, 0)).point(KtGePoint3d(0, 0, 0)).enter();
    startArea();
    pickRectangle(2, 5);
    // The Enter in pickRectangle closes only the polygon. The command goes on, and the total is
    // already printed while it runs.
    EXPECT_TRUE(printedHas(L"\nTotal area = 10.000000")) << context->io.printed();
    pickRectangle(4, 5);
    ASSERT_TRUE(finished());
    EXPECT_EQ(code, RTNONE);
    EXPECT_TRUE(printedHas(L"\nTotal area = 30.000000")) << context->io.printed();
    // The areas 2 x 5 and 4 x 5 add up to 30, the perimeters 14 and 18 to 32.
    EXPECT_EQ(context->docData._area, 30.0);
    EXPECT_EQ(context->docData._perimeter, 32.0);
}

TEST_F(AreaCommandDragTest, SubtractFromTheFirstPromptLeavesANegativeArea)
{
    context->io.keyword(L"Subtract").point(KtGePoint3d(0, 0, 0)).enter();
    startArea();
    pickRectangle(2, 5);
    ASSERT_TRUE(finished());
    EXPECT_EQ(code, RTNONE);
    EXPECT_EQ(context->docData._area, -10.0);
    // The perimeter is subtracted like the area: 2 * (2 + 5) is 14, and from a total of 0 that
    // leaves -14.
    EXPECT_EQ(context->docData._perimeter, -14.0);
    // The subtracting preview was red and the user's style came back after the polygon.
    ASSERT_GE(dragGraphics.stylesSet.size(), 2u);
    EXPECT_EQ(dragGraphics.stylesSet.front().windowColor(), UdEdAreaDragBaseJig::kSubtractingColor);
}

TEST_F(AreaCommandDragTest, PointsOffOnePlaneInAddModeKeepTheTotalsAndAskAgain)
{
    // The second polygon starts above the plane of the view's picks.
    context->io.keyword(L"Add").point(KtGePoint3d(0, 0, 0)).point(KtGePoint3d(0, 0, 3)).enter();
    startArea();
    pickRectangle(10, 10);
    // The first point lies at z = 3 and the picks at z = 0, so this polygon is refused. The totals
    // stay those of the 10 x 10 square, and the scripted Enter then ends the command.
    pickRectangle(5, 5);
    ASSERT_TRUE(finished());
    EXPECT_EQ(code, RTNONE);
    EXPECT_TRUE(printedHas(L"\nPoints have different Z coordinates.")) << context->io.printed();
    EXPECT_EQ(context->docData._area, 100.0);
    EXPECT_EQ(context->docData._perimeter, 40.0);
}

TEST_F(AreaCommandDragTest, EscAtTheThirdPointKeepsTheValuesFromBefore)
{
    context->io.keyword(L"Add").point(KtGePoint3d(0, 0, 0));
    startArea();
    press(5, 0);
    escape();
    ASSERT_TRUE(finished());
    EXPECT_EQ(code, RTCAN);
    // No polygon was finished, so Esc leaves both document values as SetUp stored them, even in
    // add mode.
    EXPECT_EQ(context->docData._area, 5.0);
    EXPECT_EQ(context->docData._perimeter, 6.0);
}

TEST_F(AreaCommandDragTest, AnEntityIsMeasuredThroughItsExtension)
{
    PvMeasureExtensionsScope extensions;
    addCircle(0, 0, 5);
    context->io.keyword(L"Object");
    startArea();
    // The pick has to hit the curve, so it is made at (5, 0) on the circle and not at its centre.
    // One pick is enough, without Enter.
    press(5, 0);
    ASSERT_TRUE(finished());
    EXPECT_EQ(code, RTNORM);
    EXPECT_TRUE(printedHas(L"\nArea = 78.539816, Circumference = 31.4159"))
            << context->io.printed();
    // 25 times pi, written to ten decimals, hence the comparison with a tolerance.
    EXPECT_NEAR(context->docData._area, 78.5398163397, 1e-9);
}

TEST_F(AreaCommandDragTest, ALineIsRefusedAndTheAreaIsZeroWhenTheUserGivesUp)
{
    PvMeasureExtensionsScope extensions;
    addLine(0, 0, 10, 0);
    // The command takes "Entity" as well as the "Object" used in the test above.
    context->io.keyword(L"Entity");
    startArea();
    press(5, 0);
    EXPECT_TRUE(printedHas(L"\nUnable to use the selected entity. Please select again."))
            << context->io.printed();
    EXPECT_FALSE(finished()) << "the selection is asked for again";
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(code, RTNONE);
    EXPECT_EQ(context->docData._area, 0.0);
    // Giving up sets only the area to 0. The perimeter keeps its earlier 6, unlike after Esc in
    // add mode, where both values stay.
    EXPECT_EQ(context->docData._perimeter, 6.0);
}

} // namespace
