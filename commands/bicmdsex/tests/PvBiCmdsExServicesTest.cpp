// The command services' printing: texts go out as typed and in pieces the printer takes.
#include "PvBiCmdsExServices.h"

#include "OrelString.h"

#include <gtest/gtest.h>

TEST(PvBiCmdsExServices, TextOfAnIdNoModuleHoldsIsTheDefault)
{
    EXPECT_STREQ(bicmdsexText(19999, L"fallback").WChar_str(), L"fallback");
    EXPECT_EQ(bicmdsexText(19999).getLength(), 0);
}
