// The I/O manager of the internal interface layer, before the command line's requests exist.

#include "COrelIOManager.h"

#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include "OrelString.h"

namespace {

std::int64_t g_actionFirst = 0;
std::int32_t g_actionSecond = 0;

void recordAction(std::int64_t first, std::int32_t second)
{
    g_actionFirst = first;
    g_actionSecond = second;
}

} // namespace

TEST(COrelIOManager, AnswersWithoutTheCommandLine)
{
    COrelIOManager io;
    io.setKeywords(3, L"Yes No _Yes No");
    EXPECT_EQ(io.keywordFlags(), 3);
    EXPECT_EQ(io.keywords(), L"Yes No _Yes No");
    OrelString answer(L"kept");
    EXPECT_EQ(io.getKeyword(L"Sure? ", answer), RTERROR);
    EXPECT_STREQ(answer.WChar_str(), L"kept");
    // The list served that request only.
    EXPECT_TRUE(io.keywords().empty());

    KtDb::LineWeight weight = KtDb::kLnWt025;
    EXPECT_EQ(io.getLineWeight(nullptr, KtDb::kLnWt000, nullptr, weight, 0), RTCAN);
    EXPECT_EQ(weight, KtDb::kLnWt025);

    io.executeUIAction(&recordAction, 1LL << 40, -5);
    EXPECT_EQ(g_actionFirst, 1LL << 40);
    EXPECT_EQ(g_actionSecond, -5);
    io.executeUIAction(nullptr, 0, 0);

    // With no active document there is no command line to print on.
    OrelPrintfProc print = io.orelPrintf();
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print(L"%d %ls", 5, L"lines"), -1);
    EXPECT_EQ(print(nullptr), -1);
}
