#include "KtHeapOperators.h"

#include "PvHeap.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>

namespace {

// An interface class as the database declares them.
class HeapOpsObject : public KtHeapOperators
{
public:
    double values[3] = {1, 2, 3};
};

} // namespace

// Each family must hand out memory from its own heap, or a receiver releases it on the wrong
// one. Small blocks of the base-layer heap lie in its reserved range; C library blocks never do.
// Sanitizer builds reserve no range and pass every request on to the C library.
TEST(KtHeapOperators, EachFamilyUsesItsHeap)
{
    const bool inBaseHeap = PvHeapConfigurator::pStartAddress != nullptr;

    HeapOpsObject *object = new HeapOpsObject;
    EXPECT_EQ(inBaseHeap, g_pvGlobalHeap.isInHeap(object));
    EXPECT_EQ(object->values[2], 3.0);
    delete object;

    HeapOpsObject *array = new HeapOpsObject[4];
    EXPECT_EQ(inBaseHeap, g_pvGlobalHeap.isInHeap(array));
    delete[] array;

    void *raw = KtHeapOperators::allocRawMem(24, __FILE__, __LINE__);
    EXPECT_EQ(inBaseHeap, g_pvGlobalHeap.isInHeap(raw));
    KtHeapOperators::freeRawMem(raw, __FILE__, __LINE__);

    void *block = ktdbAlloc(40);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(inBaseHeap, g_pvGlobalHeap.isInHeap(block));
    std::memset(block, 0x5A, 40);
    void *grown = ktdbRealloc(block, 200);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(inBaseHeap, g_pvGlobalHeap.isInHeap(grown));
    EXPECT_EQ(static_cast<unsigned char *>(grown)[39], 0x5A); // the bytes move with the block
    ktdbFree(grown);
    ktdbFree(nullptr);

    void *c = tavo_malloc(40);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(g_pvGlobalHeap.isInHeap(c));
    EXPECT_EQ(tavo__msize(c), 0u);
    tavo_free(c);

    void *buffer = nullptr;
    ASSERT_EQ(ktutNewBuffer(buffer, 40), Tavo::eOk);
    EXPECT_FALSE(g_pvGlobalHeap.isInHeap(buffer));
    ktutDelBuffer(buffer);
    EXPECT_EQ(buffer, nullptr);
    ktutDelBuffer(buffer); // already null: nothing to free

    int *zeros = static_cast<int *>(tavo_calloc(4, sizeof(int)));
    ASSERT_NE(zeros, nullptr);
    EXPECT_EQ(zeros[3], 0);
    zeros = static_cast<int *>(tavo_realloc(zeros, 64 * sizeof(int)));
    ASSERT_NE(zeros, nullptr);
    EXPECT_EQ(zeros[3], 0);
    tavo_free(zeros);
}

TEST(KtHeapOperators, FlatInterfaceStrings)
{
    wchar_t *copy = reinterpret_cast<wchar_t *>(1);
    EXPECT_EQ(ktutNewString(nullptr, copy), Tavo::eOk);
    EXPECT_EQ(copy, nullptr);

    ASSERT_EQ(ktutNewString(L"layer é", copy), Tavo::eOk);
    EXPECT_STREQ(copy, L"layer é");
    EXPECT_FALSE(g_pvGlobalHeap.isInHeap(copy));

    // The old text is released (the sanitizer build reports it otherwise) and replaced.
    ASSERT_EQ(ktutUpdString(L"0", copy), Tavo::eOk);
    EXPECT_STREQ(copy, L"0");
    ASSERT_EQ(ktutUpdString(nullptr, copy), Tavo::eOk);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, L"");
    tavo_free(copy);

    wchar_t *fresh = nullptr;
    ASSERT_EQ(ktutUpdString(L"new", fresh), Tavo::eOk); // a null target has nothing to free
    EXPECT_STREQ(fresh, L"new");
    void *asBuffer = fresh;
    ktutDelBuffer(asBuffer);

    wchar_t *room = nullptr;
    ASSERT_EQ(ktutNewString(room, 8), Tavo::eOk);
    std::wcscpy(room, L"1234567"); // eight characters with the terminator
    tavo_free(room);
    EXPECT_EQ(ktutNewString(room, -1), Tavo::eOutOfMemory);
    EXPECT_EQ(room, nullptr);

    wchar_t *dup = tavo__strdup(L"wide text");
    ASSERT_NE(dup, nullptr);
    EXPECT_STREQ(dup, L"wide text");
    tavo_free(dup);
    EXPECT_EQ(tavo__strdup(nullptr), nullptr);
}
