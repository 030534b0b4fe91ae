/*
 * Fails to link unless pvOsBasePlaceholder is defined elsewhere, then expects 1 from it.
 */
#include <gtest/gtest.h>
int pvOsBasePlaceholder();
TEST(PvOsBase, Placeholder) { EXPECT_EQ(pvOsBasePlaceholder(), 1); }
