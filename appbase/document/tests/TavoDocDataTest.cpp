#include "TavoDocData.h"

#include <gtest/gtest.h>

TEST(TavoDocData, ActiveCommandStackDropsTheOldestOnTheSixthPush)
{
    TavoDocData data;
    const wchar_t *names[] = {L"A", L"B", L"C", L"D", L"E", L"F"};
    for (const wchar_t *name : names)
        data.pushActiveCommand(name);
    ASSERT_EQ(data.activeCommandCount(), TavoDocData::kMaxActiveCommands);
    EXPECT_EQ(data.activeCommand(0), L"B");
    EXPECT_EQ(data.activeCommand(4), L"F");
    EXPECT_EQ(data.activeCommand(5), L"");
    EXPECT_EQ(data.activeCommand(-1), L"");
    data.popActiveCommand();
    EXPECT_EQ(data.activeCommandCount(), 4);
    for (int i = 0; i < 6; ++i)
        data.popActiveCommand();
    EXPECT_EQ(data.activeCommandCount(), 0);
}

TEST(TavoDocData, HeapTextsAreCopiesReplacedAndFreed)
{
    TavoDocData data;
    EXPECT_EQ(data._tspaceType, 1);
    wchar_t name[] = L"SHAPE1";
    ASSERT_TRUE(data.setShapeName(name));
    name[0] = L'X';
    EXPECT_STREQ(data.shapeName(), L"SHAPE1");
    ASSERT_TRUE(data.setShapeName(L"OTHER"));
    EXPECT_STREQ(data.shapeName(), L"OTHER");
    ASSERT_TRUE(data.setShapeName(nullptr));
    EXPECT_EQ(data.shapeName(), nullptr);
    ASSERT_TRUE(data.setStoredCommandName(L"LINE"));
    EXPECT_STREQ(data.storedCommandName(), L"LINE");
    ASSERT_TRUE(data.setInsName(L"BLOCK"));
    EXPECT_STREQ(data._currentLastX().insName, L"BLOCK");
}
