/*
 * Checks the copy-on-write vector by watching its block pointers, reference counts and capacities
 * as well as its elements. Most tests build a vector with make, take a copy that shares its block,
 * change one of the two and then compare both through contents, so a write that leaks into the
 * other owner shows up. Others pin down the shared empty block, the steps in which storage grows,
 * and sources that lie inside the vector being changed. Misuse is tested by counting failed
 * assertions while the vector must stay as it was.
 */
#include "PvVector.h"

#include "PvAssertCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using IntVector = PvVector<int>;
using ByteVector = PvVector<unsigned char, PvDelegateMemAllocator<unsigned char>, int,
                            PvVectorFlatMemBufGrowPolicy>;

// Builds by push_back, so the capacity follows the growth policy: three values leave room to spare
// in a block of 8, while eight values fill it exactly. Several tests depend on that difference.
IntVector make(std::initializer_list<int> values)
{
    IntVector v;
    for (int x : values)
        v.push_back(x);
    return v;
}

// Takes a const reference so that reading adds no owner to the block and uses the const begin and
// end.
std::vector<int> contents(const IntVector &v)
{
    return std::vector<int>(v.begin(), v.end());
}

} // namespace

TEST(PvVector, NewVectorSharesTheEmptyBlock)
{
    IntVector v;
    EXPECT_EQ(v.block(), gpEmptyVectorData);
    EXPECT_EQ(v.logicalLength(), 0);
    EXPECT_EQ(v.physicalLength(), 0);
    EXPECT_EQ(v.growLength(), 8);

    v.setLogicalLength(1);
    EXPECT_NE(v.block(), gpEmptyVectorData);
    EXPECT_EQ(v.physicalLength(), 8);
    EXPECT_EQ(v.logicalLength(), 1);
    // Empty vectors share this block, so a length written into it would appear in all of them.
    EXPECT_EQ(gEmptyVectorData.logicalLength, 0);
}

TEST(PvVector, CopiesShareUntilOneChanges)
{
    IntVector a = make({1, 2, 3});
    IntVector b = a;
    EXPECT_EQ(a.block(), b.block());
    EXPECT_EQ(b.block()->refCount, 2);
    // b is not const, so b[1] would choose the non-const overload, the one that separates the
    // blocks in the write below.
    const IntVector &constB = b;
    EXPECT_EQ(constB[1], 2); // reading does not copy
    EXPECT_EQ(a.block(), b.block());

    b[1] = 20;
    EXPECT_NE(a.block(), b.block());
    EXPECT_EQ(contents(a), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(contents(b), (std::vector<int>{1, 20, 3}));
    // Separating b gave up its share, so the count is back from 2 to 1.
    EXPECT_EQ(a.block()->refCount, 1);

    // Every changing operation copies first.
    IntVector c = a;
    c.reverse();
    IntVector d = a;
    d.removeAt(0);
    IntVector e = a;
    e.setLogicalLength(1);
    IntVector f = a;
    f.last() = 30;
    // One check after all four changes is enough: a write through c, d, e or f into the shared
    // block would still be visible here.
    EXPECT_EQ(contents(a), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(contents(c), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(contents(d), (std::vector<int>{2, 3}));
    EXPECT_EQ(contents(e), (std::vector<int>{1}));
    EXPECT_EQ(contents(f), (std::vector<int>{1, 2, 30}));
}

TEST(PvVector, CloneAndPhysicalLength)
{
    using Data =
            PvVectorData<int, PvDefaultMemAllocator<int>, PvRefCounter, PvVectorDefaultGrowPolicy>;
    // The clone comes back with a count of 0, owned by no vector, so the test must destroy it
    // itself.
    PvVectorBlock *b = Data::clone(gpEmptyVectorData, 0);
    EXPECT_EQ(b->physicalLength, 16);
    EXPECT_EQ(b->growLength, 8);
    EXPECT_EQ(b->refCount, 0);
    Data::destroy(b);

    IntVector a = make({1, 2, 3, 4});
    IntVector keep = a;
    // A capacity below the length cuts the elements off: four become two, in a new block because
    // keep shares the old one.
    a.setPhysicalLength(2);
    EXPECT_EQ(contents(a), (std::vector<int>{1, 2}));
    EXPECT_EQ(a.physicalLength(), 2);
    EXPECT_EQ(contents(keep), (std::vector<int>{1, 2, 3, 4})); // the shared block is untouched
    a.setPhysicalLength(0);
    EXPECT_EQ(a.block(), gpEmptyVectorData);
    EXPECT_EQ(keep.block()->refCount, 1);
}

TEST(PvVector, FlatMemBufByteVectorDoublesUpTo64KiB)
{
    ByteVector v;
    std::vector<int> physical;
    for (int i = 0; i < 100000; ++i) {
        unsigned char byte = static_cast<unsigned char>(i);
        v.append(&byte, 1);
        if (physical.empty() || physical.back() != v.physicalLength())
            physical.push_back(v.physicalLength());
    }
    // One entry per change of capacity: 8 doubled 14 times is 131072, the first size that holds
    // 100000 bytes.
    const std::vector<int> expected = {8,    16,   32,   64,    128,   256,   512,   1024,
                                       2048, 4096, 8192, 16384, 32768, 65536, 131072};
    EXPECT_EQ(physical, expected);
    EXPECT_EQ(v.length(), 100000);
    EXPECT_EQ(v[99999], static_cast<unsigned char>(99999));
}

TEST(PvVector, InsertAndRemove)
{
    struct Case
    {
        const char *name;
        int from, to;
        std::vector<int> expected;
    };

    // Both bounds are inclusive: 1 to 3 takes out three elements, and 2 to 2 takes out one.
    const Case removals[] = {
            {"whole", 0, 4, {}},       {"single", 2, 2, {0, 1, 3, 4}}, {"middle", 1, 3, {0, 4}},
            {"tail", 3, 4, {0, 1, 2}}, {"head", 0, 1, {2, 3, 4}},
    };
    for (const Case &c : removals) {
        SCOPED_TRACE(c.name);
        IntVector v = make({0, 1, 2, 3, 4});
        IntVector shared = v;
        v.removeSubArray(c.from, c.to);
        EXPECT_EQ(contents(v), c.expected);
        EXPECT_EQ(contents(shared), (std::vector<int>{0, 1, 2, 3, 4}));
    }

    IntVector v = make({1, 2, 3});
    v.insertAt(0, 0);
    // The vector holds four elements by now, so index 4 equals the length and the insert appends.
    v.insertAt(4, 4);
    v.insertAt(2, 9);
    EXPECT_EQ(contents(v), (std::vector<int>{0, 1, 9, 2, 3, 4}));
    const int more[] = {7, 8};
    v.insertAt(1, more, 2);
    EXPECT_EQ(contents(v), (std::vector<int>{0, 7, 8, 1, 9, 2, 3, 4}));
    v.removeAt(7);
    v.removeAt(0);
    EXPECT_EQ(contents(v), (std::vector<int>{7, 8, 1, 9, 2, 3}));
}

TEST(PvVector, SourcesInsideTheVectorSurviveGrowth)
{
    // Each vector is full, so the operation moves the elements to new storage first.
    IntVector a = make({1, 2, 3, 4, 5, 6, 7, 8});
    // Growth during the calls below is the point of the test; with spare capacity they would no
    // longer exercise it.
    ASSERT_EQ(a.physicalLength(), a.length());
    // The source is the 7 and 8 in a's own storage, which growing may replace, so they must stay
    // readable until they are copied.
    a.append(a.asArrayPtr() + 6, 2);
    EXPECT_EQ(contents(a), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 7, 8}));

    IntVector b = make({1, 2, 3, 4, 5, 6, 7, 8});
    b.insertAt(0, b.asArrayPtr() + 6, 2);
    EXPECT_EQ(contents(b), (std::vector<int>{7, 8, 1, 2, 3, 4, 5, 6, 7, 8}));

    IntVector c = make({1, 2, 3, 4, 5, 6, 7, 8});
    // Index 8 is the end, so this makes nine elements, and appending c to itself makes 18. The 1
    // at index 8 then appears again at index 17.
    c.insertAt(8, c[0]);
    c.append(c);
    EXPECT_EQ(c.length(), 18);
    EXPECT_EQ(c[8], 1);
    EXPECT_EQ(c[17], 1);

    IntVector d = make({1, 2, 3});
    d.insertAt(1, d.asArrayPtr() + 1, 2); // not full: the source shifts during the insert
    EXPECT_EQ(contents(d), (std::vector<int>{1, 2, 3, 2, 3}));
}

TEST(PvVector, ObjectElements)
{
    // Strings own memory, so separating v and w has to copy-construct the elements; a bytewise
    // copy would leave both vectors owning the same text.
    PvVector<std::string> v;
    v.push_back("alpha");
    v.push_back(std::string(100, 'x'));
    PvVector<std::string> w = v;
    w[0] = "beta";
    w.insertAt(1, std::string("gamma"));
    w.removeAt(2);
    EXPECT_EQ(v[0], "alpha");
    EXPECT_EQ(v.length(), 2);
    ASSERT_EQ(w.length(), 2);
    EXPECT_EQ(w[0], "beta");
    EXPECT_EQ(w[1], "gamma");
}

TEST(PvVector, EmptyVectorEdges)
{
    IntVector v;
    v.last() = 5; // a scratch element: the vector stays empty
    EXPECT_EQ(v.length(), 0);
    EXPECT_EQ(v.block(), gpEmptyVectorData);
    // A null source or a zero count is ignored and does not even allocate a block.
    v.append(nullptr, 3);
    int x = 1;
    v.append(&x, 0);
    v.setLogicalLength(0);
    EXPECT_EQ(v.block(), gpEmptyVectorData);

    IntVector w = make({1, 2});
    int failed = 0;
    {
        // The scope limits the counting to these four calls; the count is copied out before the
        // destructor restores the previous handler.
        PvAssertCounter asserts;
        w.removeAt(2);
        w.removeAt(-1);
        // The range starts inside the vector but ends past its last index, 1; the call is refused
        // whole, not clipped to what exists.
        w.removeSubArray(1, 5);
        w.insertAt(5, 3);
        failed = asserts.count();
    }
    EXPECT_EQ(failed, 4);
    EXPECT_EQ(contents(w), (std::vector<int>{1, 2}));
}

// n appends must cost O(n) copies: the storage grows by half of itself at least (the grow length
// being the smallest step), and a private block of plain elements grows in place.
TEST(PvVector, GrowthIsGeometric)
{
    IntVector v;
    int changes = 0;
    int previous = 0;
    PvVectorBlock *firstBlock = nullptr;
    for (int i = 0; i < 300000; ++i) {
        v.push_back(i);
        // Taken after the first push_back, because that call is what replaces the shared empty
        // block with a private one.
        if (!firstBlock)
            firstBlock = v.block();
        if (v.physicalLength() != previous) {
            ++changes;
            // From 0 the least next capacity is 8 and from 8 it is 16; above 16 the half takes
            // over, so 100 would need at least 150.
            EXPECT_GE(v.physicalLength(), previous + std::max(previous / 2, 8)) << i;
            previous = v.physicalLength();
        }
    }
    EXPECT_LE(changes, 30);           // 8 * 1.5^26 > 300000; a fixed step of 8 would take 37500
    EXPECT_EQ(v.block(), firstBlock); // resized in place, never copied into a new block
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[299999], 299999);

    // The slots a reallocation adds are value-initialised, like those of a new block.
    IntVector w = make({5});
    w.setLogicalLength(1000);
    EXPECT_EQ(w[0], 5);
    // All elements but the 5 at index 0 must be zero: 1000 - 1 = 999.
    EXPECT_EQ(std::count(w.begin(), w.end(), 0), 999);

    // A shared block is copied, never resized under its other owner.
    IntVector shared = make({1, 2, 3, 4, 5, 6, 7, 8});
    IntVector copy = shared;
    PvVectorBlock *before = shared.block();
    // The block is both full and shared, so this push has to grow and separate at once; copy keeps
    // the old block with its capacity of 8.
    shared.push_back(9);
    EXPECT_NE(shared.block(), before);
    EXPECT_EQ(copy.block(), before);
    EXPECT_EQ(copy.physicalLength(), 8);
    EXPECT_EQ(contents(copy), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}
