// The chain output filer: an object's groups as resbufs, typed writes, statuses.
#include "KtDbDxfBagOutFiler.h"

#include "KtDbArc.h"
#include "KtDbHandle.h"
#include "KtGePoint2d.h"
#include "KtGeScale3d.h"
#include "KtString.h"
#include "PvDbDxfBagTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <vector>

namespace {

// Keeps the chain's order, so one comparison checks codes, order and count together. A null chain
// gives an empty list.
std::vector<short> bagOutCodes(const resbuf *chain)
{
    std::vector<short> codes;
    for (; chain; chain = chain->rbnext)
        codes.push_back(chain->restype);
    return codes;
}

// Returns the first match, still owned by the chain, or null, so callers assert the result before
// they use it.
const resbuf *bagOutFind(const resbuf *chain, short code)
{
    for (; chain; chain = chain->rbnext)
        if (chain->restype == code)
            return chain;
    return nullptr;
}

} // namespace

// The angles go in as 0.5 and 2.0 radians and must stand unchanged under 50 and 51; in degrees the
// first would be about 28.65.
TEST(KtDbDxfBagOutFiler, ArcComesOutAsChainWithRadians)
{
    pvBagStartRuntime();
    KtDbDatabase db(false, true);
    auto *arc = new KtDbArc(KtGePoint3d(1, 2, 0), 5.0, 0.5, 2.0);
    KtDbObjectId id;
    ASSERT_EQ(db.addKtDbObject(id, arc), Tavo::eOk);
    ASSERT_EQ(arc->close(), Tavo::eOk);

    PvBagChain chain = pvBagEntGet(id);
    ASSERT_TRUE(chain);
    // The entity name first, then the groups as the arc wrote them.
    EXPECT_EQ(chain->restype, -1);
    KtDbObjectId named;
    // The name is turned back into an id for the comparison, so the test does not depend on what
    // its two words hold.
    ASSERT_EQ(ktdbGetObjectId(named, chain->resval.rlname), Tavo::eOk);
    EXPECT_EQ(named, id);
    ASSERT_TRUE(chain->rbnext);
    EXPECT_EQ(chain->rbnext->restype, 0);
    EXPECT_STREQ(chain->rbnext->resval.rstring, L"ARC");
    const resbuf *start = bagOutFind(chain.get(), 50);
    const resbuf *end = bagOutFind(chain.get(), 51);
    ASSERT_TRUE(start && end);
    EXPECT_DOUBLE_EQ(start->resval.rreal, 0.5);
    EXPECT_DOUBLE_EQ(end->resval.rreal, 2.0);
    const resbuf *radius = bagOutFind(chain.get(), 40);
    ASSERT_TRUE(radius);
    EXPECT_DOUBLE_EQ(radius->resval.rreal, 5.0);
}

// Twelve writes all return eOk but leave eleven items, because the null string adds none. The
// items are then walked in the order they were written.
TEST(KtDbDxfBagOutFiler, TypedWritesAppendOneItemEach)
{
    KtDbDxfBagOutFiler filer;
    EXPECT_EQ(filer.filerType(), 3);
    EXPECT_TRUE(filer.includesDefaultValues());
    EXPECT_EQ(filer.writeInt(70, 70000), Tavo::eOk);
    EXPECT_EQ(filer.writeBool(290, true), Tavo::eOk);
    // Read back through the signed rlong, the same 32 bits are -1.
    EXPECT_EQ(filer.writeUInt32(90, 0xFFFFFFFFu), Tavo::eOk);
    EXPECT_EQ(filer.writeInt64(160, -5), Tavo::eOk);
    EXPECT_EQ(filer.writePoint2d(10, KtGePoint2d(3, 4), 2), Tavo::eOk);
    EXPECT_EQ(filer.writeScale3d(41, KtGeScale3d(2, 3, 4)), Tavo::eOk);
    EXPECT_EQ(filer.writeKtDbHandle(5, KtDbHandle(0x2F)), Tavo::eOk);
    // A null text succeeds without an item, so the code list below has a single 1, the one with
    // "text".
    EXPECT_EQ(filer.writeString(1, static_cast<const wchar_t *>(nullptr)), Tavo::eOk);
    EXPECT_EQ(filer.writeString(1, KtString(L"text")), Tavo::eOk);
    EXPECT_EQ(filer.writeObjectId(330, KtDbObjectId()), Tavo::eOk);
    EXPECT_EQ(filer.writeXDataStart(), Tavo::eOk);
    EXPECT_EQ(filer.writeEmbeddedObjectStart(), Tavo::eOk);

    // getRbChain gives the chain away: the PvBagChain now owns it and the filer is left with none,
    // as the next line checks.
    PvBagChain chain(filer.getRbChain());
    EXPECT_EQ(filer.getCurrentRbChain(), nullptr);
    // Has to come before the walk below, which follows rbnext without null checks and relies on
    // this exact order.
    EXPECT_EQ(bagOutCodes(chain.get()),
              (std::vector<short>{70, 290, 90, 160, 10, 41, 5, 1, 330, -3, 101}));
    const resbuf *rb = chain.get();
    // 70000 - 65536 = 4464.
    EXPECT_EQ(rb->resval.rint, 4464); // 70000 cut to 16 bits
    rb = rb->rbnext;
    EXPECT_EQ(rb->resval.rint, 1);
    rb = rb->rbnext;
    EXPECT_EQ(rb->resval.rlong, -1);
    rb = rb->rbnext;
    EXPECT_EQ(rb->resval.rint64, -5);
    rb = rb->rbnext;
    // A 2D point fills the third coordinate with 0, while the scale further down uses all three.
    EXPECT_EQ(rb->resval.rpoint[2], 0.0);
    EXPECT_EQ(rb->resval.rpoint[1], 4.0);
    rb = rb->rbnext;
    EXPECT_EQ(rb->resval.rpoint[2], 4.0);
    rb = rb->rbnext;
    EXPECT_STREQ(rb->resval.rstring, L"2F");
    rb = rb->rbnext;
    EXPECT_STREQ(rb->resval.rstring, L"text");
    rb = rb->rbnext;
    // A null id is still written, as a name with both words 0.
    EXPECT_EQ(rb->resval.rlname[0], 0);
    EXPECT_EQ(rb->resval.rlname[1], 0);
    // Steps over the -3 to the 101, whose text the filer supplies itself.
    EXPECT_STREQ(rb->rbnext->rbnext->resval.rstring, L"Embedded Object");
}

// A chunk of no bytes used to be stored as one byte read past its buffer.
TEST(KtDbDxfBagOutFiler, EmptyChunkStaysEmpty)
{
    KtDbDxfBagOutFiler filer;
    char byte = 'x';
    // Three ways to be empty: length 0 with a valid buffer, a negative length, and a length of 3
    // with no buffer. Each must still append an item, with clen 0 and a null buf.
    const hqs_binary none{0, &byte};
    const hqs_binary negative{-4, &byte};
    const hqs_binary missing{3, nullptr};
    const hqs_binary two{2, const_cast<char *>("ab")};
    for (const hqs_binary *chunk : {&none, &negative, &missing, &two})
        EXPECT_EQ(filer.writeBChunk(310, *chunk), Tavo::eOk);
    PvBagChain chain(filer.getRbChain());
    const resbuf *rb = chain.get();
    // Leaves rb on the fourth item, the only chunk with bytes, for the checks after the loop.
    for (int i = 0; i < 3; ++i, rb = rb->rbnext) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rb->restype, 310);
        EXPECT_EQ(rb->resval.rbinary.clen, 0);
        EXPECT_EQ(rb->resval.rbinary.buf, nullptr);
    }
    ASSERT_EQ(rb->resval.rbinary.clen, 2);
    // The length is passed because a chunk is counted bytes, not a terminated text.
    EXPECT_EQ(std::string(rb->resval.rbinary.buf, 2), "ab");
}

TEST(KtDbDxfBagOutFiler, StatusesAndWriteFlag)
{
    // With false the filer reports success for its writes but builds no chain.
    KtDbDxfBagOutFiler silent(false);
    EXPECT_EQ(silent.writeInt16(70, 1), Tavo::eOk);
    EXPECT_EQ(silent.initObjRbName(0), Tavo::eOk);
    EXPECT_EQ(silent.getRbChain(), nullptr);

    KtDbDxfBagOutFiler filer;
    EXPECT_EQ(filer.initObjRbName(0), Tavo::eOk);
    // A second object name is refused, but only through the return value: filerStatus is still eOk
    // below.
    EXPECT_EQ(filer.initObjRbName(0), Tavo::eFilerError);
    // eEndOfFile is hidden and may be replaced; the first real error stays.
    EXPECT_EQ(filer.setError(Tavo::eEndOfFile, L""), Tavo::eEndOfFile);
    EXPECT_EQ(filer.filerStatus(), Tavo::eOk);
    EXPECT_EQ(filer.setError(Tavo::eInvalidInput, L"bad %d", 7), Tavo::eInvalidInput);
    // The later call returns the kept eInvalidInput, and its text does not replace "bad 7".
    EXPECT_EQ(filer.setError(L"other"), Tavo::eInvalidInput);
    EXPECT_STREQ(filer.errorMessage(), L"bad 7");
    EXPECT_FALSE(filer.checkStatus(70));
    // Remembered to show that a write under a held error returns that error and appends nothing.
    const resbuf *last = filer.getCurrentRbChain();
    EXPECT_EQ(filer.writeInt16(70, 1), Tavo::eInvalidInput);
    EXPECT_EQ(filer.getCurrentRbChain(), last);
    // Clears the held error; without this the write below would be refused like the one before it.
    filer.resetFilerStatus();
    EXPECT_EQ(filer.writeInt16(70, 1), Tavo::eOk);
    EXPECT_EQ(bagOutCodes(filer.getCurrentRbChain()), (std::vector<short>{70}));
}
