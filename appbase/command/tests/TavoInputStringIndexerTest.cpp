#include "TavoInputStringIndexer.h"

#include <gtest/gtest.h>

TEST(TavoInputStringIndexer, KeepsEachNameOnce)
{
    TavoInputStringIndexer indexer;
    indexer.addEntry(L"LINE");
    indexer.addEntry(L"LINE");
    indexer.addEntry(L"");
    indexer.addEntry(nullptr);
    EXPECT_EQ(indexer.count(), 1u);
    EXPECT_TRUE(indexer.contains(L"LINE"));
    EXPECT_FALSE(indexer.contains(L"line"));
    EXPECT_FALSE(indexer.contains(nullptr));
    EXPECT_EQ(tavoGetInputStringIndexer(), tavoGetInputStringIndexer());
}
