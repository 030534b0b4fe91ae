/*
 * These tests cover resbuf chains, the linked lists of typed items, from building and copying to
 * cutting, searching and releasing. An item's code decides which member of its value is in use and
 * whether the item owns memory, so the classification tables tested first underlie the rest. Most
 * chains are held by ResBufChain, which releases every linked item at the end of the test; where a
 * test splices or cuts chains, ownership moves along with the links. The last tests turn object
 * ids into entity names and handle text and back, using a database where a lookup is needed.
 */
#include "TavoResBuf.h"

#include "KtDbDatabase.h"
#include "PvDbTestHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Releases a whole chain and checks the result, so a chain that the host refuses to give up fails
// the test. The unique_ptr does not call it for a null chain.
struct ResBufChainDeleter
{
    void operator()(resbuf *chain) const { EXPECT_EQ(ktutRelRb(chain), RS_NORMAL); }
};

using ResBufChain = std::unique_ptr<resbuf, ResBufChainDeleter>;

std::vector<short> resBufCodes(const resbuf *chain)
{
    std::vector<short> codes;
    for (; chain; chain = chain->rbnext)
        codes.push_back(chain->restype);
    return codes;
}

// A chain of items with the given codes and no values.
resbuf *resBufPlainChain(std::initializer_list<int> codes)
{
    // The head starts as null, is replaced by the first item and then stays while later items are
    // appended, so {1, 2, 3, 4} keeps its order. The caller owns the result.
    resbuf *head = nullptr;
    for (int code : codes)
        ktutInsertResBuf(head, ktutNewRb(code));
    return head;
}

} // namespace

// The boundaries of every run of the two tables, where an off-by-one would hide.
TEST(TavoResBuf, ClassificationTables)
{
    struct Case
    {
        int code;
        int valueKind;
        int dataKind;
    };

    // The two classifications do not change at the same codes, so both are needed. Codes 17 and 18
    // share the value kind 5009, but only 17 has the data kind 12. Codes 1005 and 1006 share the
    // value kind 5005, but have the data kinds 5 and 19.
    const Case cases[] = {
            {-9999, -99, 0},  {-7, -99, 19},    {-6, -99, 0},      {-5, 5006, 0},
            {-4, 5005, 5},    {-3, 5000, 0},    {-2, 5006, 10},    {-1, 5006, 11},
            {0, 5005, 5},     {9, 5005, 5},     {10, 5009, 12},    {17, 5009, 12},
            {18, 5009, 19},   {37, 5001, 19},   {38, 5001, 1},     {79, 5003, 3},
            {80, -5001, 19},  {89, -5001, 19},  {90, 5010, 2},     {103, 5005, 19},
            {105, 5005, 5},   {119, 5009, 19},  {120, 5001, 1},    {160, 5031, 13},
            {169, 5031, 13},  {170, 5003, 3},   {219, 5009, 12},   {220, -99, 19},
            {239, -99, 19},   {240, -5001, 19}, {280, 5003, 4},    {299, 5003, 4},
            {310, 5022, 6},   {330, 5006, 11},  {340, 5006, 10},   {350, 5006, 9},
            {360, 5006, 8},   {390, 5006, 10},  {420, 5010, 2},    {480, 5006, 19},
            {998, -5001, 19}, {999, -5001, 5},  {1004, 5022, 6},   {1005, 5005, 5},
            {1006, 5005, 19}, {1040, 5001, 1},  {1043, 5001, 19},  {1069, 5003, 19},
            {1070, 5003, 3},  {1071, 5010, 2},  {1072, -99, 19},   {4999, -99, 19},
            {5000, 5000, 19}, {5002, 5009, 12}, {5004, 5001, 1},   {5006, 5006, 11},
            {5007, 5006, 11}, {5011, -99, 19},  {5014, 5000, 19},  {5015, -99, 19},
            {5020, 5005, 19}, {5022, -99, 19},  {5023, 5023, 19},  {5024, -99, 19},
            {5031, -99, 19},  {32767, -99, 19}, {-32768, -99, 19},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(GetResvalTypeFromDxftype(c.code), c.valueKind);
        EXPECT_EQ(ktdbGroupCodeToType(static_cast<short>(c.code)), c.dataKind);
    }
    // 70000 does not fit in a short, so it can be given only to the function that takes an int;
    // cut to 16 bits it would become 4464 and test another code.
    EXPECT_EQ(GetResvalTypeFromDxftype(70000), -99);
}

// The argument list alternates codes and values and ends at 0 or RB_NONE. As a plain 0 would end
// the list, an item with code 0 is requested through RB_DXF0 and stored with code 0. RB_NIL takes
// no value, so the terminator follows it directly.
TEST(TavoResBuf, BuildListSingleItems)
{
    ResBufChain angle(ktutBuildList(RB_ANGLE, 1.5, 0));
    ASSERT_NE(angle, nullptr);
    EXPECT_EQ(resBufCodes(angle.get()), std::vector<short>{RB_REAL});
    EXPECT_DOUBLE_EQ(angle->resval.rreal, 1.5);

    ResBufChain entity(ktutBuildList(RB_DXF0, L"LINE", RB_NONE));
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(resBufCodes(entity.get()), std::vector<short>{0});
    EXPECT_STREQ(entity->resval.rstring, L"LINE");

    ResBufChain nil(ktutBuildList(RB_NIL, 0));
    ASSERT_NE(nil, nullptr);
    EXPECT_EQ(resBufCodes(nil.get()), std::vector<short>{RB_NIL});
    EXPECT_EQ(nil->resval.rint, -1);

    EXPECT_EQ(ktutBuildList(0), nullptr);
    EXPECT_EQ(ktutBuildList(RB_NONE), nullptr);
    // This form gets its value through a pointer, and without one there is no item to build.
    EXPECT_EQ(buildlist(RB_REAL, nullptr), nullptr);
}

TEST(TavoResBuf, BuildListEveryValueForm)
{
    const double point[3] = {1.0, 2.0, 3.0};
    long long name[2] = {0x1234, 0x5678};
    char bytes[] = {1, 2, 3};
    const hqs_binary chunk = {3, bytes};
    const wchar_t *nullText = nullptr;

    // Variadic arguments are not converted to the type a code expects, so each must already have
    // it: 2.5 and not 2 for code 40, a pointer to the chunk for 1004. A value of the wrong size
    // would also shift the reading of those after it.
    ResBufChain chain(ktutBuildList(10, point, 70, 0x12345, 90, -7, 40, 2.5, -1, name, 1004, &chunk,
                                    1000, L"text", 1001, nullText, RB_ORIENT, 0.25, 0));
    ASSERT_NE(chain, nullptr);
    // The last item was asked for as RB_ORIENT but is stored as RB_REAL, as RB_ANGLE is.
    EXPECT_EQ(resBufCodes(chain.get()),
              (std::vector<short>{10, 70, 90, 40, -1, 1004, 1000, 1001, RB_REAL}));
    const resbuf *rb = chain.get();
    EXPECT_EQ(std::memcmp(rb->resval.rpoint, point, sizeof point), 0);
    rb = rb->rbnext;
    EXPECT_EQ(rb->resval.rint, 0x2345); // the low 16 bits
    rb = rb->rbnext;
    EXPECT_EQ(rb->resval.rlong, -7);
    rb = rb->rbnext;
    EXPECT_DOUBLE_EQ(rb->resval.rreal, 2.5);
    rb = rb->rbnext;
    EXPECT_EQ(rb->resval.rlname[0], 0x1234);
    EXPECT_EQ(rb->resval.rlname[1], 0x5678);
    rb = rb->rbnext;
    ASSERT_EQ(rb->resval.rbinary.clen, 3);
    EXPECT_NE(rb->resval.rbinary.buf, bytes); // a copy the item owns
    EXPECT_EQ(std::memcmp(rb->resval.rbinary.buf, bytes, 3), 0);
    rb = rb->rbnext;
    EXPECT_STREQ(rb->resval.rstring, L"text");
    rb = rb->rbnext;
    // A null text still makes an item, so the chain keeps its place for it.
    EXPECT_EQ(rb->resval.rstring, nullptr);
    EXPECT_DOUBLE_EQ(rb->rbnext->resval.rreal, 0.25);
}

// Whatever was built before the refused code is released (the sanitizer build checks the leak).
TEST(TavoResBuf, BuildListRefusesCodesItCannotCarry)
{
    char bytes[] = {1, 2};
    const hqs_binary chunk = {2, bytes};
    // The refused code stands after a string and a binary item, so two values that own memory
    // exist by then. The answer is null, not the part already built. In the table above 80, 160
    // and 220 have the value kinds -5001, 5031 and -99, none of which the list can carry.
    for (int code : {80, 220, 160, RB_INT64, RB_BINARY, 5011, -6, 2000}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(ktutBuildList(1, L"first", 310, &chunk, code, 1, 1, L"after", 0), nullptr);
    }
}

TEST(TavoResBuf, BuildListSplicesAChain)
{
    resbuf *inner = ktutBuildList(1000, L"app", 1070, 5, 0);
    // Splicing hands the inner chain over: it is released with the outer one and must not be
    // released by itself. The 1040 item has to be linked after the last inner item, or the 1070
    // item would be lost.
    ResBufChain chain(ktutBuildList(RB_LIST_BEGIN, RB_CHAIN, inner, 1040, 1.0, RB_LIST_END, 0));
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(resBufCodes(chain.get()),
              (std::vector<short>{RB_LIST_BEGIN, 1000, 1070, 1040, RB_LIST_END}));
    EXPECT_EQ(chain->rbnext, inner); // linked, not copied

    resbuf *none = nullptr;
    // A null chain adds nothing and does not end the list; item 2 follows item 1.
    ResBufChain withNull(ktutBuildList(1, L"a", RB_CHAIN, none, 2, L"b", 0));
    EXPECT_EQ(resBufCodes(withNull.get()), (std::vector<short>{1, 2}));
}

TEST(TavoResBuf, BuildListBinaryChunkWithoutBytes)
{
    char bytes[] = {1};
    const hqs_binary negative = {-3, bytes}; // would have been a copy of 4 GiB
    const hqs_binary noBytes = {4, nullptr};
    const hqs_binary *noChunk = nullptr;
    // Unlike a refused code, a faulty chunk does not fail the list. A negative length, a missing
    // buffer and a missing chunk all give an item with length 0 and no buffer.
    ResBufChain chain(ktutBuildList(310, &negative, 310, &noBytes, 1004, noChunk, 0));
    ASSERT_NE(chain, nullptr);
    for (const resbuf *rb = chain.get(); rb; rb = rb->rbnext) {
        EXPECT_EQ(rb->resval.rbinary.clen, 0);
        EXPECT_EQ(rb->resval.rbinary.buf, nullptr);
    }
}

TEST(TavoResBuf, SetResbufMovesTheValueIn)
{
    resbuf *tail = ktutNewRb(RB_NIL);
    resbuf *rb = ktutNewRb(RB_NONE);
    rb->rbnext = tail;
    // Code and value are replaced in place, while the link to the tail stays.
    EXPECT_TRUE(ktutSetResbuf(rb, 1, L"moved", 0));
    EXPECT_EQ(rb->restype, 1);
    EXPECT_STREQ(rb->resval.rstring, L"moved");
    EXPECT_EQ(rb->rbnext, tail);

    // The new value is built from a code that the list refuses, so the call fails and the old
    // value must survive it.
    EXPECT_FALSE(ktutSetResbuf(rb, 80, 1, 0));
    EXPECT_STREQ(rb->resval.rstring, L"moved");
    EXPECT_FALSE(ktutSetResbuf(nullptr, 1, L"lost", 0));
    // One release covers rb, its text and the tail still linked behind it.
    EXPECT_EQ(ktutRelRb(rb), RS_NORMAL);
}

TEST(TavoResBuf, ReleaseSparesTheHostsReservedChain)
{
    EXPECT_EQ(ktutRelRb(nullptr), RS_NORMAL);

    // The block limits the life of the host. While it names this chain as reserved, releasing it
    // is refused and the text stays readable, yet other chains can be released. Once the host is
    // gone the same call succeeds, and this is the release that frees the chain.
    resbuf *reserved = ktutBuildList(1, L"kept", 0);
    {
        PvDbTestHostScope scope;
        scope.host.internal.reserved = reserved;
        EXPECT_EQ(ktutRelRb(reserved), RS_ERROR);
        EXPECT_STREQ(reserved->resval.rstring, L"kept");
        EXPECT_EQ(ktutRelRb(ktutBuildList(1, L"other", 0)), RS_NORMAL);
    }
    EXPECT_EQ(ktutRelRb(reserved), RS_NORMAL);
}

TEST(TavoResBuf, ReleaseItemContent)
{
    ResBufChain chain(ktutBuildList(1, L"s", 0));
    // Only the value is freed. The pointer is set to null, so the later release of the chain does
    // not free the text again, and the code is kept.
    EXPECT_EQ(ktutRelRbItemContent(*chain), RS_NORMAL);
    EXPECT_EQ(chain->resval.rstring, nullptr);
    EXPECT_EQ(chain->restype, 1);

    char bytes[] = {7};
    const hqs_binary chunk = {1, bytes};
    resbuf *bin = ktutBuildList(1004, &chunk, 0);
    // This variant also resets the code to RB_NO_CODE, so nothing can read the empty value as
    // binary data.
    ktdbFreeResBufContents(bin);
    EXPECT_EQ(bin->restype, RB_NO_CODE);
    EXPECT_EQ(bin->resval.rbinary.buf, nullptr);
    // The contents are gone, so only the item itself is left, and it is returned with the
    // allocator's own free.
    std::free(bin);

    ktutFreeRbString(nullptr);
    ktutFreeRbBin(nullptr);
}

TEST(TavoResBuf, BuildStringAndBinaryValues)
{
    resbuf *rb = ktutNewRb(1);
    ktutBuildRbString(rb, L"abc");
    EXPECT_STREQ(rb->resval.rstring, L"abc");
    // The first text is released here, so the test does not count on the next call to do it.
    ktutFreeRbString(rb);
    // A null text is a valid value and reports success; only a null item fails.
    EXPECT_TRUE(ktutBuildRbStringImp(rb, nullptr));
    EXPECT_EQ(rb->resval.rstring, nullptr);
    EXPECT_FALSE(ktutBuildRbStringImp(nullptr, L"x"));
    ktutBuildRbString(nullptr, L"x");
    std::free(rb);

    struct Case
    {
        const char *name;
        int length;
        bool withBytes;
        bool result;
        short count;
        bool hasBytes;
    };

    // Missing bytes and a length that is not positive are treated differently. With length 3 and
    // no bytes the count is written as 0; with length 0 or -1 the count is not touched and the 99
    // set beforehand remains. All of them return true and leave no buffer.
    const Case cases[] = {
            {"bytes", 3, true, true, 3, true},
            {"no bytes", 3, false, true, 0, false},
            {"zero length", 0, true, true, 99, false},
            {"negative length", -1, true, true, 99, false},
    };
    const char bytes[] = {4, 5, 6};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        resbuf *item = ktutNewRb(310);
        item->resval.rbinary.clen = 99;
        EXPECT_EQ(ktutBuildRbBinImp(item, c.length, c.withBytes ? bytes : nullptr), c.result);
        EXPECT_EQ(item->resval.rbinary.clen, c.count);
        EXPECT_EQ(item->resval.rbinary.buf != nullptr, c.hasBytes);
        // The buffer from the first call is released before the item is used again for the variant
        // without a result.
        ktutFreeRbBin(item);

        item->resval.rbinary.clen = 99;
        ktutBuildRbBin(item, c.length, c.withBytes ? bytes : nullptr);
        EXPECT_EQ(item->resval.rbinary.clen, c.count);
        EXPECT_EQ(item->resval.rbinary.buf != nullptr, c.hasBytes);
        ktutRelRb(item);
    }
    EXPECT_FALSE(ktutBuildRbBinImp(nullptr, 3, bytes));
}

TEST(TavoResBuf, CopyMakesTheDestinationOwnItsValue)
{
    char bytes[] = {1, 2, 3};
    const hqs_binary chunk = {3, bytes};
    ResBufChain src(ktutBuildList(1000, L"src", 1004, &chunk, 330, nullptr, 0));
    resbuf *keep = ktutNewRb(RB_NIL);
    ResBufChain dst(ktutBuildList(1, L"old", 0)); // its old string is released by the copy
    dst->rbnext = keep;

    // The source comes first here, but ktdbCopyResBuf below takes the destination first. The link
    // is not part of the copy: dst still leads to keep, which is then released along with dst.
    EXPECT_TRUE(ktutCopyResBuf(*src, *dst));
    EXPECT_EQ(dst->restype, 1000);
    EXPECT_STREQ(dst->resval.rstring, L"src");
    // Equal text at a different address shows a real copy. With a shared pointer both chains would
    // free the same text at the end.
    EXPECT_NE(dst->resval.rstring, src->resval.rstring);
    EXPECT_EQ(dst->rbnext, keep);

    ktdbCopyResBuf(dst.get(), *src->rbnext);
    ASSERT_EQ(dst->resval.rbinary.clen, 3);
    EXPECT_NE(dst->resval.rbinary.buf, src->rbnext->resval.rbinary.buf);
    ktdbCopyResBuf(nullptr, *src);

    // Copying an item onto itself keeps its value.
    EXPECT_TRUE(ktutCopyResBuf(*src, *src));
    EXPECT_STREQ(src->resval.rstring, L"src");
}

// 1006 holds a string by its value kind only: a copy that shared it would free it twice.
TEST(TavoResBuf, CopyOfAStringCodeOutsideTheDataKinds)
{
    ResBufChain src(ktutBuildList(1006, L"shared?", 0));
    ResBufChain dst(ktutNewRb(RB_NIL));
    EXPECT_TRUE(ktutCopyResBuf(*src, *dst));
    EXPECT_NE(dst->resval.rstring, src->resval.rstring);
    EXPECT_STREQ(dst->resval.rstring, L"shared?");
}

TEST(TavoResBuf, CopyBinaryChunkOnly)
{
    // The source borrows a local array and must not be released; only the copy in dst owns its
    // buffer.
    resbuf src{};
    char bytes[] = {9, 8};
    src.resval.rbinary = {2, bytes};
    resbuf dst{};
    dst.restype = 1;
    ktdbCopyBChunkResBuf(&dst, src);
    EXPECT_EQ(dst.restype, 1);
    ASSERT_EQ(dst.resval.rbinary.clen, 2);
    EXPECT_EQ(std::memcmp(dst.resval.rbinary.buf, bytes, 2), 0);
    // The copy is released before dst is used again, so the next calls start without a buffer.
    ktutFreeRbBin(&dst);

    // The length is still 2 but there are no bytes, so the destination gets length 0.
    src.resval.rbinary.buf = nullptr;
    ktdbCopyBChunkResBuf(&dst, src);
    EXPECT_EQ(dst.resval.rbinary.clen, 0);
    // With a source length of 0 the destination is not touched at all, and the 5 stays.
    src.resval.rbinary.clen = 0;
    dst.resval.rbinary.clen = 5;
    ktdbCopyBChunkResBuf(&dst, src);
    EXPECT_EQ(dst.resval.rbinary.clen, 5);
}

TEST(TavoResBuf, DuplicateKeepsCodesAndCopiesValues)
{
    char bytes[] = {1, 2};
    const hqs_binary chunk = {2, bytes};
    const double point[3] = {1, 2, 3};
    ResBufChain src(ktutBuildList(1000, L"x", RB_LIST_BEGIN, 10, point, 310, &chunk, 90, 4,
                                  RB_LIST_END, 0));
    ASSERT_NE(src, nullptr);
    resbuf *raw = nullptr;
    // The copy is returned through a raw pointer and is handed to a ResBufChain at once, so a
    // failing check later does not leak it.
    ASSERT_EQ(ktutRbDup(src.get(), &raw), RS_NORMAL);
    ResBufChain copy(raw);
    EXPECT_EQ(resBufCodes(copy.get()), resBufCodes(src.get()));
    EXPECT_STREQ(copy->resval.rstring, L"x");
    EXPECT_NE(copy->resval.rstring, src->resval.rstring);
    // Items that carry no value of their own, such as the list mark, have their -1 copied too.
    EXPECT_EQ(copy->rbnext->resval.rint, -1);
    EXPECT_DOUBLE_EQ(copy->rbnext->rbnext->resval.rpoint[2], 3.0);
    const resbuf *bin = copy->rbnext->rbnext->rbnext;
    ASSERT_EQ(bin->resval.rbinary.clen, 2);
    EXPECT_NE(bin->resval.rbinary.buf, bytes);
    EXPECT_EQ(bin->rbnext->resval.rlong, 4);

    resbuf *out = nullptr;
    EXPECT_EQ(ktutRbDup(nullptr, &out), RS_ERROR);
    EXPECT_EQ(out, nullptr);
}

TEST(TavoResBuf, DuplicateFailsOnItemsItCannotCopy)
{
    for (int code : {RB_CHAIN, 80, 220}) {
        SCOPED_TRACE(code);
        ResBufChain src(ktutBuildList(1000, L"copied first", 0));
        // The item is linked by hand because the list builder refuses these codes. It stands
        // second, so a first item has already been copied when the failure comes.
        src->rbnext = ktutNewRb(code);
        // The address is only a marker that is never followed: it shows that a failing call writes
        // null and does not just leave the output alone.
        resbuf *out = reinterpret_cast<resbuf *>(0x1);
        EXPECT_EQ(ktutRbDup(src.get(), &out), RS_ERROR);
        EXPECT_EQ(out, nullptr);
    }

    // 64-bit integers cannot be built but are copied.
    ResBufChain big(ktutNewRb(160));
    // The number needs more than 32 bits, so copying only a 32-bit member would change it.
    big->resval.rint64 = -5000000000LL;
    resbuf *item = nullptr;
    ASSERT_EQ(ktutRbDupItem(big.get(), item), RS_NORMAL);
    EXPECT_EQ(item->resval.rint64, -5000000000LL);
    ktutRelRb(item);
}

TEST(TavoResBuf, BreakChainAfterAnItem)
{
    resbuf *head = resBufPlainChain({1, 2, 3, 4});
    resbuf *second = head->rbnext;
    resbuf *front = nullptr;
    // The given item goes with the front part: cutting {1, 2, 3, 4} after 2 gives {1, 2}, and head
    // moves on to 3. Each part must then be released separately.
    ktutBreakRbChain(head, second, &front);
    EXPECT_EQ(resBufCodes(front), (std::vector<short>{1, 2}));
    EXPECT_EQ(resBufCodes(head), (std::vector<short>{3, 4}));

    ktutRelRb(front);
    resbuf *stranger = ktutNewRb(9);
    // The output starts as a pointer that is not null, so the check sees it cleared when the item
    // is not in the chain. The chain itself stays whole.
    front = stranger;
    ktutBreakRbChain(head, stranger, &front);
    EXPECT_EQ(front, nullptr);
    EXPECT_EQ(resBufCodes(head), (std::vector<short>{3, 4}));

    // The head is both the chain and the place to cut. The first call releases 3 and leaves {4};
    // the second releases the last item and leaves head null.
    ktutBreakRbChainAndRelease(head, head);
    EXPECT_EQ(resBufCodes(head), (std::vector<short>{4}));
    ktutBreakRbChainAndRelease(head, head);
    EXPECT_EQ(head, nullptr);

    ktutRelRb(stranger);
}

TEST(TavoResBuf, BreakChainBeforeAnItem)
{
    resbuf *head = resBufPlainChain({1, 2, 3, 4});
    resbuf *third = head->rbnext->rbnext;
    resbuf *front = nullptr;
    // Here the given item stays behind as the new head, whereas ktutBreakRbChain would move it to
    // the front part.
    ktutBreakRbChain1(head, third, &front);
    EXPECT_EQ(resBufCodes(front), (std::vector<short>{1, 2}));
    EXPECT_EQ(resBufCodes(head), (std::vector<short>{3, 4}));

    resbuf *untouched = nullptr;
    // Nothing lies before the head, so there is nothing to cut off, and the output keeps its null.
    // An item from outside the chain has the same effect.
    ktutBreakRbChain1(head, head, &untouched);
    resbuf *stranger = ktutNewRb(9);
    ktutBreakRbChain1(head, stranger, &untouched);
    EXPECT_EQ(untouched, nullptr);
    EXPECT_EQ(resBufCodes(head), (std::vector<short>{3, 4}));

    ktutBreakRbChainAndRelease1(head, head->rbnext);
    EXPECT_EQ(resBufCodes(head), (std::vector<short>{4}));

    // The whole chain {1, 2} is appended after 4, not just its first item. From here on head owns
    // those items, so front must not be released.
    ktutInsertResBuf(head, front);
    ktutInsertResBuf(head, nullptr);
    EXPECT_EQ(resBufCodes(head), (std::vector<short>{4, 1, 2}));
    EXPECT_EQ(ktutLastResBuf(head)->restype, 2);
    EXPECT_EQ(ktutLastResBuf(nullptr), nullptr);
    ktutRelRb(head);
    ktutRelRb(stranger);
}

TEST(TavoResBuf, FindXdataStringFollowedByInteger)
{
    ResBufChain chain(ktutBuildList(1000, L"KEY", 1070, 1, 1001, L"APP", 1000, L"key", 1070, 2,
                                    1000, L"KEY", 1070, 3, 1000, L"KEY", 1040, 1.0, 0));
    // The result is the item before the match, which is what a caller needs to cut the match out.
    // The first "KEY" is the head and has none before it, "key" with 2 differs in case, and the
    // third pair matches. So the result is the 1070 item holding 2, and two links further is the
    // one holding 3.
    resbuf *before = findXdStringAndIntInChain(chain.get(), L"KEY");
    ASSERT_NE(before, nullptr); // the head is never matched, nor a different case
    EXPECT_EQ(before->rbnext->rbnext->resval.rint, 3);

    // The integer must follow the text directly; a real number in its place is no match.
    ResBufChain noInteger(ktutBuildList(1001, L"APP", 1000, L"KEY", 1040, 1.0, 0));
    EXPECT_EQ(findXdStringAndIntInChain(noInteger.get(), L"KEY"), nullptr);
    EXPECT_EQ(findXdStringAndIntInChain(nullptr, L"KEY"), nullptr);
}

TEST(TavoResBuf, EntityNameRoundTrip)
{
    int anchor = 0;
    // The address of a local int stands in for a stub, so no database is needed. Only the id's
    // value may be used here, because there is no stub to read at that address.
    const KtDbObjectId id(reinterpret_cast<KtDbStub *>(&anchor));
    long long name[2] = {0, 0};
    ASSERT_EQ(ktdbGetHqsName(name, id), Tavo::eOk);
    EXPECT_EQ(name[0], reinterpret_cast<std::intptr_t>(&anchor));
    EXPECT_EQ(ktdbValKey(name), Tavo::eOk);
    KtDbObjectId back;
    EXPECT_EQ(ktdbGetObjectId(back, name), Tavo::eOk);
    EXPECT_EQ(back, id);

    // A name not made here is refused and the id left as it was.
    long long forged[2] = {name[0] + 8, name[1]};
    EXPECT_EQ(ktdbValKey(forged), Tavo::eInvalidAdsName);
    EXPECT_EQ(ktdbGetObjectId(back, forged), Tavo::eInvalidAdsName);
    EXPECT_EQ(back, id);
    ktdbInitHqsNameKey(forged);
    EXPECT_EQ(ktdbValKey(forged), Tavo::eOk);
    EXPECT_EQ(ktdbValKey(nullptr), Tavo::eInvalidAdsName);

    // A null id is refused without writing to the name.
    long long untouched[2] = {1, 2};
    EXPECT_EQ(ktdbGetHqsName(untouched, KtDbObjectId::kNull), Tavo::eNullObjectId);
    EXPECT_EQ(untouched[1], 2);

    // An entity name travels through a chain.
    ResBufChain chain(ktutBuildList(RB_ENAME, name, 0));
    EXPECT_EQ(ktdbGetObjectId(back, chain->resval.rlname), Tavo::eOk);
    EXPECT_EQ(back, id);
}

// Ids travel as handle text in 1005 items and as entity names, looked up in a real database.
TEST(TavoResBuf, ObjectIdsOfADatabase)
{
    pvDbTestStartRuntime();
    std::unique_ptr<KtDbDatabase> db(new KtDbDatabase(false, true));
    KtDbObjectId id;
    // The true asks for the id to be created if the handle is new. The handle uses all 64 bits,
    // with the top one set, so any narrowing or signed treatment would show.
    ASSERT_EQ(db->getKtDbObjectId(id, true, KtDbHandle(0xFEDCBA9876543210ULL)), Tavo::eOk);

    resbuf rb{};
    rb.restype = 1005;
    ASSERT_EQ(ktdbSetObjectIdToResbuf(id, &rb), Tavo::eOk);
    ASSERT_NE(rb.resval.rstring, nullptr);
    EXPECT_STREQ(rb.resval.rstring, L"FEDCBA9876543210");
    KtDbObjectId back;
    EXPECT_EQ(ktdbGetObjectIdFromResbuf(back, &rb, db.get()), Tavo::eOk);
    EXPECT_EQ(back, id);
    // The setter allocated this text and rb is a local item, so only the text is freed.
    std::free(rb.resval.rstring);

    long long name[2] = {0, 0};
    ASSERT_EQ(ktdbGetHqsName(name, id), Tavo::eOk);
    // The id is cleared so that it cannot keep its value from the earlier lookup.
    back = KtDbObjectId::kNull;
    EXPECT_EQ(ktdbGetObjectId(back, name), Tavo::eOk);
    EXPECT_EQ(back.handle(), KtDbHandle(0xFEDCBA9876543210ULL));

    // A handle the table lacks is reported, not created.
    wchar_t missing[] = L"1A2B";
    rb.resval.rstring = missing;
    back = KtDbObjectId::kNull;
    const Tavo::ErrorStatus first = ktdbGetObjectIdFromResbuf(back, &rb, db.get());
    EXPECT_NE(first, Tavo::eOk);
    EXPECT_TRUE(back.isNull());
    // The second try must fail in the same way; had the first one added the handle, this call
    // would find it.
    EXPECT_EQ(ktdbGetObjectIdFromResbuf(back, &rb, db.get()), first);

    // Only 1005 items take a handle; the item stays as it was.
    resbuf text{};
    text.restype = 1000;
    EXPECT_EQ(ktdbSetObjectIdToResbuf(id, &text), Tavo::eInvalidDxfCode);
    EXPECT_EQ(text.resval.rstring, nullptr);
    EXPECT_EQ(ktdbSetObjectIdToResbuf(id, nullptr), Tavo::eNullPtr);
    EXPECT_EQ(ktdbGetObjectIdFromResbuf(back, nullptr, db.get()), Tavo::eNullPtr);
    // An item holding a number, or no text, has no handle to read.
    resbuf number{};
    number.restype = 70;
    // Without a check of the code, the bytes of this number would be read as a text pointer.
    number.resval.rint = 5;
    EXPECT_EQ(ktdbGetObjectIdFromResbuf(back, &number, db.get()), Tavo::eInvalidDxfCode);
    // For reading, code 1000 is accepted as a text item, so the missing text is reported and not
    // the code.
    EXPECT_EQ(ktdbGetObjectIdFromResbuf(back, &text, db.get()), Tavo::eNullPtr);
}

TEST(TavoResBuf, ObjectIdFromResbufFallsBackOnTheWorkingDatabase)
{
    pvDbTestStartRuntime();
    std::unique_ptr<KtDbDatabase> db(new KtDbDatabase(false, true));
    KtDbObjectId id;
    ASSERT_EQ(db->getKtDbObjectId(id, true, KtDbHandle(0x2F)), Tavo::eOk);
    wchar_t handleText[] = L"2F";
    resbuf rb{};
    rb.restype = 1005;
    rb.resval.rstring = handleText;
    KtDbObjectId back;

    // Without a database argument the host's working database is used. Having no host and having a
    // host without a working database give the same eNoDatabase.
    EXPECT_EQ(ktdbGetObjectIdFromResbuf(back, &rb, nullptr), Tavo::eNoDatabase);
    {
        PvDbTestHostScope scope;
        EXPECT_EQ(ktdbGetObjectIdFromResbuf(back, &rb, nullptr), Tavo::eNoDatabase);
        scope.host.setWorkingDatabase(db.get());
        EXPECT_EQ(ktdbGetObjectIdFromResbuf(back, &rb, nullptr), Tavo::eOk);
        EXPECT_EQ(back, id);
        // The database is borrowed by the host and outlives it, so the id found through the host
        // can still give its handle after the scope has ended.
        scope.host.setWorkingDatabase(nullptr);
    }
    EXPECT_TRUE(back.handle() == KtDbHandle(0x2F));
}
