#include "KtGeSislMemory.h"

#include "PvHeap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sisl.h>

TEST(KtGeSislMemory, ZeroFilledBlocks)
{
    // Fill and release a block first, so a reused block would show stale bytes.
    void *dirty = _pvMalloc(24);
    ASSERT_NE(dirty, nullptr);
    std::memset(dirty, 0xAB, 24);
    _pvFree(dirty);

    unsigned char *block = static_cast<unsigned char *>(pvMallocAndZeroMem(24));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(block[i], 0) << i;
    _pvFree(block);

    void *empty = pvMallocAndZeroMem(0);
    void *plain = _pvMalloc(0);
    EXPECT_EQ(empty == nullptr, plain == nullptr);
    _pvFree(empty);
    _pvFree(plain);
}

TEST(KtGeSislMemory, SplineLibraryAllocatesOnTheBaseHeap)
{
    // A curve made and released by the spline library: its records come from the base heap
    // and go back to it (a C-library free of a heap block, or the reverse, would be reported
    // by the sanitizers or corrupt the heap).
    double knots[] = {0, 0, 0, 1, 1, 1};
    double coef[] = {0, 0, 0, 1, 2, 0, 2, 0, 0};
    SISLCurve *curve = newCurve(3, 3, knots, coef, 1, 3, 1);
    ASSERT_NE(curve, nullptr);
    double point[3];
    int left = 0, status = 0;
    s1221(curve, 0, 0.5, &left, point, &status);
    EXPECT_GE(status, 0);
    EXPECT_DOUBLE_EQ(point[0], 1.0);
    EXPECT_DOUBLE_EQ(point[1], 1.0);
    SISLCurve *copy = copyCurve(curve);
    ASSERT_NE(copy, nullptr);
    freeCurve(copy);
    freeCurve(curve);
}
