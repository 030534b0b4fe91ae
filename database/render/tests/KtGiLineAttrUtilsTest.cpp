#include "KtGiLineAttrUtils.h"

#include <gtest/gtest.h>

TEST(KtGiLineAttrUtils, LineWeightToIndex)
{
    struct Case
    {
        const char *name;
        int weight;
        int index;
    };

    const Case cases[] = {
            {"zero before the fill entries", 0, 0},
            {"25", 25, 7},
            {"211, the last standard weight", 211, 23},
            {"ByLayer", -1, 29},
            {"ByBlock", -2, 30},
            {"default", -3, 31},
            {"not standard", 7, -1},
            {"only the low 16 bits count", 65536 + 25, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KtGiLineAttrUtils::ktgiLineWeightToIndex(KtDb::LineWeight(c.weight)), c.index);
    }
}

TEST(KtGiLineAttrUtils, IndexToLineWeight)
{
    struct Case
    {
        const char *name;
        int index;
        int weight;
    };

    const Case cases[] = {
            {"first", 0, 0},     {"25", 7, 25},       {"211", 23, 211},
            {"fill 24", 24, 0},  {"fill 27", 27, 0},  {"28 reads ByLayer", 28, -1},
            {"ByLayer", 29, -1}, {"ByBlock", 30, -2}, {"default", 31, -3},
            {"above 31", 32, 0}, {"byte 255", -1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KtGiLineAttrUtils::ktgiIndexToLineWeight(static_cast<signed char>(c.index)),
                  c.weight);
    }
}
