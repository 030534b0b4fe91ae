// Version stamps and their order.
#include "KtGeLibVersion.h"

#include <gtest/gtest.h>

TEST(KtGeLibVersion, DefaultIsTwoZeroZeroZero)
{
    const KtGeLibVersion v;
    EXPECT_EQ(v, KtGeLibVersion(2, 0, 0, 0));
    EXPECT_EQ(v.majorVersion(), 2);
    EXPECT_EQ(v.schemaVersion(), 0);
    KtGeLibVersion w;
    // Each setter returns the object itself, which is what allows the chain.
    w.setMajorVersion(3).setMinorVersion(4).setCorrectiveVersion(5).setSchemaVersion(6);
    EXPECT_EQ(w, KtGeLibVersion(3, 4, 5, 6));
}

TEST(KtGeLibVersion, LexicographicOrder)
{
    struct Case
    {
        const char *name;
        KtGeLibVersion lower;
        KtGeLibVersion higher;
    };

    // The first field that differs decides, from major down to schema: {2, 0, 255, 255} is below
    // {2, 1, 0, 0} because minor 0 is less than 1. The 127 and 128 row would fail with signed
    // bytes, where 128 reads as -128.
    const Case cases[] = {
            {"schema decides last", {2, 0, 0, 0}, {2, 0, 0, 1}},
            {"minor beats corrective", {2, 0, 255, 255}, {2, 1, 0, 0}},
            {"major beats all", {1, 255, 255, 255}, {2, 0, 0, 0}},
            {"fields are unsigned", {127, 0, 0, 0}, {128, 0, 0, 0}},
            {"dxf below dwg stamp", {254, 254, 254, 254}, {255, 255, 255, 255}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Tests all six operators on the same pair, so none can disagree with the others.
        EXPECT_TRUE(c.lower < c.higher);
        EXPECT_TRUE(c.lower <= c.higher);
        EXPECT_TRUE(c.higher > c.lower);
        EXPECT_TRUE(c.higher >= c.lower);
        EXPECT_TRUE(c.lower != c.higher);
        EXPECT_FALSE(c.lower == c.higher);
        EXPECT_FALSE(c.higher < c.lower);
        EXPECT_FALSE(c.higher <= c.lower);
    }
}
