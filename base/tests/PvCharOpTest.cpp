// Wide-text copies made with a caller's allocator.
#include "PvCharOp.h"

#include "PvHeap.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {
// The test sets this back to 0 before cloning, so the later count of 1 belongs to that single
// clone call.
int s_allocations = 0;

void *countingAlloc(unsigned long size)
{
    ++s_allocations;
    return _pvMalloc(size);
}

void *failingAlloc(unsigned long)
{
    return nullptr;
}
} // namespace

TEST(PvCharOp, CloneCopiesWithTheGivenAllocator)
{
    s_allocations = 0;
    wchar_t *copy = PvCharOp::clone(L"Zeta \u00e9", countingAlloc);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, L"Zeta \u00e9");
    EXPECT_EQ(s_allocations, 1);
    _pvFree(copy);

    // A null source gives an allocated empty string; a null result is kept for a failed
    // allocation.
    wchar_t *empty = PvCharOp::clone(nullptr, PvCharOp::zalloc);
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, L"");
    _pvFree(empty);

    EXPECT_EQ(PvCharOp::clone(L"x", failingAlloc), nullptr);
}
