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
        // rfind from position 0 can match only at the start, so this is a prefix test and whatever
        // follows text in a prompt is ignored.
        return std::count_if(prompts.begin(), prompts.end(),
                             [&](const std::wstring &p) { return p.rfind(text, 0) == 0; });
    }
};

TEST_F(AreaCommandTest, TheOwnModesKeywordRepeatsItsPrompt)
{
    ASSERT_TRUE(strings->pushed());
    // The first Add leaves the opening prompt; the second is typed where Add is no longer offered
    // and brings the same prompt back, hence two.
    context.io.keyword(L"Add").keyword(L"Add").enter();
    EXPECT_EQ(run(), RTNONE);
    EXPECT_EQ(promptsStartingWith(L"\nSpeicy the first point or  [Entity/Subtract]: "), 2)
            << "the Add prompt comes again";
    EXPECT_EQ(context.docData._area, 5.0) << "nothing was measured";
}

TEST_F(AreaCommandTest, TheModeKeywordsMoveBetweenTheFirstPointPrompts)
{
    ASSERT_TRUE(strings->pushed());
    // Five answers meet five prompts: the repeated Subtract shows its own prompt again, and the
    // lower-case words work like the capitalised ones.
    context.io.keyword(L"Add").keyword(L"Subtract").keyword(L"subtract").keyword(L"add").enter();
    EXPECT_EQ(run(), RTNONE);
    const std::vector<std::wstring> expected = {
            L"\nSpecify the first point or [Entity/Add/Subtract]: ",
            L"\nSpeicy the first point or  [Entity/Subtract]: ",
            L"\nSpecify the first point or [Entity/Add]: ",
            L"\nSpecify the first point or [Entity/Add]: ",
            L"\nSpeicy the first point or  [Entity/Subtract]: "};
    // Equal sizes are required before the loop, which indexes both lists.
    ASSERT_EQ(context.io.prompts().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(context.io.prompts()[i].rfind(expected[i], 0), 0u) << i;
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
    // A usable point and Enter are queued, yet execute answers RTFAILED; the other tests go
    // through the static run instead.
    context.io.point(KtGePoint3d(0, 0, 0)).enter();
    EXPECT_EQ(command.execute(&context), RTFAILED);
}

} // namespace
