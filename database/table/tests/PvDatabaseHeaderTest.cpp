// The database's umbrella header on its own declares what a program needs to make a table.

#include "PvDatabase.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

namespace {

using PvDatabaseHeaderTest = PvEntityDatabaseTest;

} // namespace

TEST_F(PvDatabaseHeaderTest, TheUmbrellaHeaderDeclaresTheTable)
{
    ASSERT_NE(KtDbTable::rxInit(), nullptr);
    KtDbTable table;
    EXPECT_STREQ(table.isA()->name(), L"AcDbTable");
}
