// AREA from the command line: the whole dialogue with a scripted user, from the first prompt to
// the document's AREA and PERIMETER.
#include "PvAreaBuildInCommand.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AreaMeasureTestSupport.h"

namespace {

class AreaCommandTest : public AreaMeasureTest
{
protected:
    void SetUp() override
    {
        AreaMeasureTest::SetUp();
        context.sysvars.defineInt(L"ORTHOMODE", 0);
        context.sysvars.defineReal(L"ELEVATION", 0.0);
        context.sysvars.defineInt(L"IGNOREOSNAPTANPER", 0);
        context.docData._area = 5.0;
        context.docData._perimeter = 6.0;
    }

    /// Scripts the corners of a w x h rectangle at height z, then Enter.
    void rectangle(double w, double h, double z = 0.0)
    {
        context.io.point(KtGePoint3d(0, 0, z))
                .point(KtGePoint3d(w, 0, z))
                .point(KtGePoint3d(w, h, z))
                .point(KtGePoint3d(0, h, z))
                .enter();
    }

    int run() { return PvAreaBuildInCommand::run(&context); }

    std::wstring printed() const { return context.io.printed(); }

    bool printedHas(const std::wstring &text) const
    {
        return printed().find(text) != std::wstring::npos;
    }

    /// How many prompts began with text.
    long promptsStartingWith(const std::wstring &text) const
    {
        const std::vector<std::wstring> &prompts = context.io.prompts();
        return std::count_if(prompts.begin(), prompts.end(),
                             [&](const std::wstring &p) { return p.rfind(text, 0) == 0; });
    }
};

TEST_F(AreaCommandTest, ASquareOfPointsSetsAreaAndPerimeter)
{
    ASSERT_TRUE(strings->pushed());
    rectangle(10, 10);
    EXPECT_EQ(run(), RTNORM);
    EXPECT_TRUE(printedHas(L"\nArea = 100.000000, Perimeter = 40.0000")) << printed();
    EXPECT_EQ(context.docData._area, 100.0);
    EXPECT_EQ(context.docData._perimeter, 40.0);
}

TEST_F(AreaCommandTest, TwoPointsCloseBackToTheFirst)
{
    context.io.point(KtGePoint3d(1, 1, 0)).point(KtGePoint3d(4, 5, 0)).enter();
    EXPECT_EQ(run(), RTNORM);
    EXPECT_TRUE(printedHas(L"\nArea = 0.000000, Perimeter = 10.0000")) << printed();
    EXPECT_EQ(context.docData._perimeter, 10.0);
}

TEST_F(AreaCommandTest, ArchitecturalUnitsGiveSquareInchesAndFeet)
{
    ASSERT_TRUE(strings->pushed());
    setUnits(4, 4);
    rectangle(12, 12);
    EXPECT_EQ(run(), RTNORM);
    EXPECT_TRUE(printedHas(L"\nArea = 144.000000\"\" sq in. (1.000000' sq ft.), ")) << printed();
}

TEST_F(AreaCommandTest, AddModeRunsTotalsUntilEnter)
{
    context.io.keyword(L"Add");
    rectangle(2, 5);
    rectangle(4, 5);
    context.io.enter();
    EXPECT_EQ(run(), RTNONE);
    const std::wstring out = printed();
    const std::size_t first = out.find(L"\nTotal area = 10.000000");
    const std::size_t second = out.find(L"\nTotal area = 30.000000");
    EXPECT_NE(first, std::wstring::npos) << out;
    EXPECT_NE(second, std::wstring::npos) << out;
    EXPECT_LT(first, second);
    EXPECT_EQ(context.docData._area, 30.0);
    EXPECT_EQ(context.docData._perimeter, 46.0);
}

TEST_F(AreaCommandTest, SubtractFromTheFirstPromptLeavesANegativeArea)
{
    context.io.keyword(L"Subtract");
    rectangle(2, 5);
    context.io.enter();
    EXPECT_EQ(run(), RTNONE);
    EXPECT_EQ(context.docData._area, -10.0);
    EXPECT_EQ(context.docData._perimeter, -14.0);
}

TEST_F(AreaCommandTest, TheOwnModesKeywordRepeatsItsPrompt)
{
    ASSERT_TRUE(strings->pushed());
    context.io.keyword(L"Add").keyword(L"Add").enter();
    EXPECT_EQ(run(), RTNONE);
    EXPECT_EQ(promptsStartingWith(L"\nSpeicy the first point or  [Entity/Subtract]: "), 2)
            << "the Add prompt comes again";
    EXPECT_EQ(context.docData._area, 5.0) << "nothing was measured";
}

TEST_F(AreaCommandTest, PointsOffOnePlaneKeepTheTotalsOfAddMode)
{
    ASSERT_TRUE(strings->pushed());
    context.io.keyword(L"Add");
    rectangle(10, 10);
    context.io.point(KtGePoint3d(0, 0, 0))
            .point(KtGePoint3d(5, 0, 0))
            .point(KtGePoint3d(5, 5, 3))
            .point(KtGePoint3d(0, 5, 0))
            .enter()
            .enter();
    EXPECT_EQ(run(), RTNONE);
    EXPECT_TRUE(printedHas(L"\nPoints have different Z coordinates.")) << printed();
    EXPECT_EQ(promptsStartingWith(L"\nSpeicy the first point or  [Entity/Subtract]: "), 3)
            << "back at the Add prompt after the refused polygon";
    EXPECT_EQ(context.docData._area, 100.0);
    EXPECT_EQ(context.docData._perimeter, 40.0);
}

TEST_F(AreaCommandTest, EscAtTheThirdPointKeepsTheValuesFromBefore)
{
    context.io.keyword(L"Add").point(KtGePoint3d(0, 0, 0)).point(KtGePoint3d(5, 0, 0)).esc();
    EXPECT_EQ(run(), RTCAN);
    EXPECT_EQ(context.docData._area, 5.0);
    EXPECT_EQ(context.docData._perimeter, 6.0);
}

TEST_F(AreaCommandTest, EnterAtTheFirstPromptMeasuresNothing)
{
    context.io.enter();
    EXPECT_EQ(run(), RTNONE);
    EXPECT_EQ(context.docData._area, 5.0);
    EXPECT_EQ(context.docData._perimeter, 6.0);
}

TEST_F(AreaCommandTest, ExecuteAnswersFailedEvenWithoutADrawing)
{
    PvAreaBuildInCommand command;
    rectangle(10, 10);
    EXPECT_EQ(command.execute(&context), RTFAILED);
}

} // namespace
