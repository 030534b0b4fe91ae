// The xrecord filer: writes land in the xrecord and the filer's chain, reads walk the items.
#include "KtDbXrecDxfFiler.h"

#include "KtDbHandle.h"
#include "KtDbXrecord.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtString.h"
#include "PvDbDxfBagTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Hands the chain at once to a PvBagChain, so a test can hold the items by value or read their
// codes in one expression.
PvBagChain xrecItems(const KtDbXrecord &xrecord)
{
    resbuf *chain = nullptr;
    EXPECT_EQ(xrecord.rbChain(&chain, nullptr), Tavo::eOk);
    return PvBagChain(chain);
}

// Gives the codes in chain order; a null chain gives an empty list.
std::vector<short> xrecCodes(const resbuf *chain)
{
    std::vector<short> codes;
    for (; chain; chain = chain->rbnext)
        codes.push_back(chain->restype);
    return codes;
}

} // namespace

// Writes with one filer and reads with another, so what is read can only have come through the
// xrecord and not from state left in the writer.
TEST(KtDbXrecDxfFiler, WritesReachXrecordAndReadBack)
{
    pvBagStartRuntime();
    KtDbXrecord xrecord;
    {
        KtDbXrecDxfFiler filer(&xrecord, nullptr);
        EXPECT_EQ(filer.filerType(), 0);
        EXPECT_FALSE(filer.includesDefaultValues());
        // The item keeps the low 16 bits of the number: 70000 - 65536 = 4464, with no error
        // reported.
        EXPECT_EQ(filer.writeInt(70, 70000), Tavo::eOk);
        // A 2D point is stored like a 3D one; it reads back below with z = 0.
        EXPECT_EQ(filer.writePoint2d(10, KtGePoint2d(3, 4)), Tavo::eOk);
        // A null text is accepted but adds no item, so the eight writes here leave seven items.
        EXPECT_EQ(filer.writeString(1, static_cast<const wchar_t *>(nullptr)), Tavo::eOk);
        EXPECT_EQ(filer.writeString(1, KtString(L"layer state")), Tavo::eOk);
        // The handle is stored as its hexadecimal text, which is why it is read back with rdString
        // as 1F0.
        EXPECT_EQ(filer.writeKtDbHandle(5, KtDbHandle(0x1F0)), Tavo::eOk);
        EXPECT_EQ(filer.writeInt32(90, -7), Tavo::eOk);
        EXPECT_EQ(filer.writeDouble(40, 0.25, 3), Tavo::eOk);
        EXPECT_EQ(filer.writeBool(290, true), Tavo::eOk);
        // The current chain position is the item written last.
        EXPECT_EQ(filer.getCurrentRbChain()->restype, 290);
    }
    PvBagChain items = xrecItems(xrecord);
    EXPECT_EQ(xrecCodes(items.get()), (std::vector<short>{70, 10, 1, 5, 90, 40, 290}));

    KtDbXrecDxfFiler filer(&xrecord, nullptr);
    ASSERT_FALSE(filer.atEOF());
    EXPECT_EQ(filer.nextItem(), 70);
    EXPECT_EQ(filer.rdInt16(), 4464); // 70000 cut to 16 bits
    EXPECT_EQ(filer.nextItem(), 10);
    EXPECT_EQ(filer.rdPoint3d(), KtGePoint3d(3, 4, 0));
    EXPECT_EQ(filer.nextItem(), 1);
    EXPECT_STREQ(filer.rdString().kwszPtr(), L"layer state");
    EXPECT_EQ(filer.nextItem(), 5);
    EXPECT_STREQ(filer.rdString().kwszPtr(), L"1F0");
    EXPECT_EQ(filer.nextItem(), 90);
    EXPECT_EQ(filer.rdInt32(), -7);
    resbuf rb{};
    // nextItem and readResBuf share one position: the typed read above did not move it, so this
    // call goes on from 90 to 40.
    ASSERT_EQ(filer.readResBuf(&rb), Tavo::eOk);
    EXPECT_EQ(rb.restype, 40);
    EXPECT_DOUBLE_EQ(rb.resval.rreal, 0.25);
    ASSERT_EQ(filer.readResBuf(&rb), Tavo::eOk);
    // Typed reads also serve an item that readResBuf has just given out, here the 290 at the end.
    EXPECT_TRUE(filer.rdBool());
    EXPECT_TRUE(filer.atEOF());

    // The last item pushed back comes again, once.
    EXPECT_EQ(filer.pushBackItem(), Tavo::eOk);
    EXPECT_EQ(filer.pushBackItem(), Tavo::eNotApplicable);
    EXPECT_FALSE(filer.atEOF());
    ASSERT_EQ(filer.readResBuf(&rb), Tavo::eOk);
    EXPECT_EQ(rb.restype, 290);
    EXPECT_TRUE(filer.atEOF());
    EXPECT_EQ(filer.readResBuf(&rb), Tavo::eIteratorDone);
    // At the end the code in the buffer is overwritten, so the 290 of the last read cannot be
    // taken for another item.
    EXPECT_EQ(rb.restype, RB_NO_CODE);
}

TEST(KtDbXrecDxfFiler, EmptyXrecordAndFilerWithoutXrecord)
{
    pvBagStartRuntime();
    KtDbXrecord xrecord;
    KtDbXrecDxfFiler filer(&xrecord, nullptr);
    EXPECT_TRUE(filer.atEOF());
    EXPECT_TRUE(filer.atEndOfObject());
    resbuf rb{};
    EXPECT_EQ(filer.readResBuf(&rb), Tavo::eIteratorDone);
    EXPECT_EQ(rb.restype, RB_NO_CODE);

    // Without an xrecord the writes only gather in the chain.
    KtDbXrecDxfFiler loose;
    EXPECT_EQ(loose.writeInt16(70, 2), Tavo::eOk);
    EXPECT_EQ(loose.writeString(2, L"name"), Tavo::eOk);
    // Reading looks at the xrecord, not at the gathered chain, so this filer is at its end
    // although two items were written.
    EXPECT_TRUE(loose.atEOF());
    EXPECT_EQ(loose.readResBuf(&rb), Tavo::eIteratorDone);
    PvBagChain chain(loose.getRbChain());
    EXPECT_EQ(xrecCodes(chain.get()), (std::vector<short>{70, 2}));
}

// A chunk of no bytes used to be stored as one byte read past its buffer.
TEST(KtDbXrecDxfFiler, EmptyChunkStaysEmpty)
{
    pvBagStartRuntime();
    KtDbXrecord xrecord;
    KtDbXrecDxfFiler filer(&xrecord, nullptr);
    char byte = 'x';
    // The pointer is valid on purpose: the length 0 alone has to make the chunk empty.
    EXPECT_EQ(filer.writeBChunk(310, hqs_binary{0, &byte}), Tavo::eOk);
    EXPECT_EQ(filer.writeBChunk(310, hqs_binary{2, const_cast<char *>("ab")}), Tavo::eOk);
    PvBagChain items = xrecItems(xrecord);
    // The empty chunk still counts as an item of its own and is not dropped as a null text is.
    ASSERT_EQ(xrecCodes(items.get()), (std::vector<short>{310, 310}));
    EXPECT_EQ(items->resval.rbinary.clen, 0);
    EXPECT_EQ(items->rbnext->resval.rbinary.clen, 2);

    KtDbXrecDxfFiler reader(&xrecord, nullptr);
    hqs_binary chunk{};
    EXPECT_EQ(reader.nextItem(), 310);
    reader.rdBChunk(chunk);
    EXPECT_EQ(chunk.clen, 0);
    EXPECT_EQ(reader.nextItem(), 310);
    reader.rdBChunk(chunk);
    ASSERT_EQ(chunk.clen, 2);
    EXPECT_EQ(std::string(chunk.buf, 2), "ab");
}

TEST(KtDbXrecDxfFiler, FirstErrorStaysAndWritesStop)
{
    pvBagStartRuntime();
    KtDbXrecord xrecord;
    KtDbXrecDxfFiler filer(&xrecord, nullptr);
    EXPECT_EQ(filer.writeInt16(70, 1), Tavo::eOk);
    // The message is built printf-style from the wide format and its arguments.
    EXPECT_EQ(filer.setError(Tavo::eInvalidInput, L"layer %ls", L"A"), Tavo::eInvalidInput);
    // A later error changes neither status nor message; the caller gets the first status back.
    EXPECT_EQ(filer.setError(Tavo::eBadDxfSequence, L"later"), Tavo::eInvalidInput);
    EXPECT_STREQ(filer.errorMessage(), L"layer A");
    // A refused write returns the stored error and must not reach the xrecord, which keeps just
    // the 70.
    EXPECT_EQ(filer.writeInt16(71, 1), Tavo::eInvalidInput);
    EXPECT_EQ(xrecCodes(xrecItems(xrecord).get()), (std::vector<short>{70}));
    filer.resetFilerStatus();
    // End of file is a special case: setError returns it and later writes are refused with it, yet
    // filerStatus still reports eOk.
    EXPECT_EQ(filer.setError(Tavo::eEndOfFile, nullptr), Tavo::eEndOfFile);
    EXPECT_EQ(filer.filerStatus(), Tavo::eOk);
    EXPECT_EQ(filer.writeInt16(72, 1), Tavo::eEndOfFile);
}

TEST(KtDbXrecDxfFiler, ChainHandedOverInWriteOrder)
{
    pvBagStartRuntime();
    KtDbXrecord xrecord;
    PvBagChain chain;
    {
        KtDbXrecDxfFiler filer(&xrecord, nullptr);
        (void)filer.writeInt16(70, 1);
        (void)filer.writeString(1, L"x");
        (void)filer.writeDouble(40, 2.0);
        // From here the caller owns the three items; they are read after the filer is gone.
        chain.reset(filer.getRbChain());
        // Writes after the hand-over start a new chain; the one handed over is not touched.
        (void)filer.writeInt16(71, 2);
    }
    EXPECT_EQ(xrecCodes(chain.get()), (std::vector<short>{70, 1, 40}));
    // A write goes to the xrecord and to the chain alike, so the xrecord has all four items
    // although the hand-over split the chain.
    EXPECT_EQ(xrecCodes(xrecItems(xrecord).get()), (std::vector<short>{70, 1, 40, 71}));
}

TEST(KtDbXrecDxfFiler, SearchLooksAheadWithoutMoving)
{
    pvBagStartRuntime();
    KtDbXrecord xrecord;
    {
        KtDbXrecDxfFiler filer(&xrecord, nullptr);
        (void)filer.writeInt16(70, 1);
        (void)filer.writeString(1, L"x");
        (void)filer.writeString(0, L"END");
        (void)filer.writeString(2, L"after");
    }
    KtDbXrecDxfFiler filer(&xrecord, nullptr);
    EXPECT_EQ(filer.nextItem(), 70);
    resbuf rb{};
    // The search starts behind the current item 70 and goes forward until the code is found or an
    // item 0 stands in the way.
    ASSERT_TRUE(filer.searchRbItem(1, rb));
    EXPECT_STREQ(rb.resval.rstring, L"x");
    // The buffer found by the search holds content of its own, which the caller has to free before
    // using it again.
    ktdbFreeResBufContents(&rb);
    EXPECT_FALSE(filer.searchRbItem(2, rb)); // past the item 0
    // Neither the search that succeeded nor the one that failed moved the position, so the item
    // after 70 comes next.
    EXPECT_EQ(filer.nextItem(), 1);
}
