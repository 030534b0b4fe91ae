#include "KtDbDatabase.h"

#include <gtest/gtest.h>

TEST(KtDbDatabase, BuildsEmpty)
{
    KtDbDatabase *db = new KtDbDatabase(false, true);
    EXPECT_EQ(db->approxNumObjects(), 0);
    delete db;
}
