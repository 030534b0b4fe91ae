#include "KtDbDate.h"

#include <gtest/gtest.h>

TEST(KtDbDateTest, ArithmeticSplitsIntoDaysAndMilliseconds)
{
    KtDbDate a;
    a.setJulianDate(2451545, 86399000);
    KtDbDate b;
    b.setJulianDate(0, 2000);
    a += b;
    EXPECT_EQ(a.julianDay(), 2451546);
    EXPECT_EQ(a.msecsPastMidnight(), 1000);
    a -= b;
    EXPECT_EQ(a.julianDay(), 2451545);
    EXPECT_EQ(a.msecsPastMidnight(), 86399000);
}
