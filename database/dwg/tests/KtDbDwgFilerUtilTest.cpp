#include "KtDbDwgFilerUtil.h"

#include "KtRxModuleGlobal.h"
#include "PvDbDwgClasses.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDwgFSplitStreamFiler.h"
#include "PvDwgSurfaceStream.h"
#include "PvFlatMemBuf.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <cwchar>

namespace {

struct Chain
{
    resbuf *head = nullptr;

    ~Chain() { ktutRelRb(head); }
};

// Reads elements until the closing -1 or a rejected one; answers whether the -1 was reached.
bool readChain(KtDbDwgFiler &filer, Chain &chain)
{
    resbuf *tail = nullptr;
    while (resbuf *rb = KtDbDwgFilerUtil::ReadResbufList(&filer)) {
        (tail ? tail->rbnext : chain.head) = rb;
        tail = rb;
        if (rb->restype == -1)
            return true;
    }
    return false;
}

} // namespace

TEST(KtDbDwgFilerUtil, ChainsRoundTrip)
{
    const char bytes[] = "\x01\x02\x03";
    Chain out;
    resbuf *tail = nullptr;
    const auto add = [&](int code) {
        resbuf *rb = ktutNewRb(code);
        (tail ? tail->rbnext : out.head) = rb;
        return tail = rb;
    };
    ktutBuildRbString(add(1001), L"APP");
    add(1070)->resval.rint = 5;
    add(1071)->resval.rlong = 70000;
    add(1040)->resval.rreal = 2.5;
    add(1010)->resval.rpoint[2] = 3.0;
    ktutBuildRbBin(add(1004), 3, bytes);
    ktutBuildRbString(add(1005), L"1A");
    add(290)->resval.rint = 1;
    add(280)->resval.rint = -3;
    add(160)->resval.rint64 = 0x123456789LL;
    add(360)->resval.rlname[0] = 0x7f0000001230LL; // an id is its stub's address in memory

    PvDbMemoryTestFiler filer;
    for (resbuf *rb = out.head; rb; rb = rb->rbnext)
        KtDbDwgFilerUtil::WriteResBuf(&filer, rb);
    resbuf *end = ktutNewRb(-1);
    KtDbDwgFilerUtil::WriteResBuf(&filer, end);
    ktutRelRb(end);
    ASSERT_EQ(filer.filerStatus(), Tavo::eOk);

    filer.rewindForRead();
    Chain in;
    ASSERT_TRUE(readChain(filer, in));
    const resbuf *rb = in.head;
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->restype, 1001);
    EXPECT_STREQ(rb->resval.rstring, L"APP");
    rb = rb->rbnext;
    EXPECT_EQ(rb->resval.rint, 5);
    rb = rb->rbnext;
    EXPECT_EQ(rb->resval.rlong, 70000);
    rb = rb->rbnext;
    EXPECT_EQ(rb->resval.rreal, 2.5);
    rb = rb->rbnext;
    EXPECT_EQ(rb->resval.rpoint[2], 3.0);
    rb = rb->rbnext;
    ASSERT_EQ(rb->resval.rbinary.clen, 3);
    EXPECT_EQ(std::memcmp(rb->resval.rbinary.buf, bytes, 3), 0);
    rb = rb->rbnext;
    EXPECT_EQ(rb->restype, 1005); // kept as the text it was written from, freed as text
    EXPECT_STREQ(rb->resval.rstring, L"1A");
    rb = rb->rbnext;
    EXPECT_EQ(rb->resval.rint, 1);
    rb = rb->rbnext;
    EXPECT_EQ(rb->resval.rint, -3);
    rb = rb->rbnext;
    EXPECT_EQ(rb->resval.rint64, 0x123456789LL);
    rb = rb->rbnext;
    EXPECT_EQ(rb->restype, 360);
    EXPECT_EQ(rb->resval.rlname[0], 0x7f0000001230LL);
    EXPECT_EQ(ktdbValKey(rb->resval.rlname), Tavo::eOk);
    rb = rb->rbnext;
    EXPECT_EQ(rb->restype, -1);
    EXPECT_EQ(rb->resval.rlname[0], 0);
    EXPECT_EQ(filer.tell(), filer.buffer().length());
}

TEST(KtDbDwgFilerUtil, RejectsDamagedElements)
{
    struct Case
    {
        const char *name;
        short code;
        int length; // for binary chunks; ignored otherwise
    };

    const Case cases[] = {
            {"code without a value", 85, 0},
            {"negative chunk length", 310, -1},
            {"chunk length beyond 16 bits", 1004, 0x10000},
            {"chunk length past the data", 310, 5000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDbMemoryTestFiler filer;
        (void)filer.writeInt16(c.code);
        (void)filer.writeInt32(c.length);
        (void)filer.writeBytes("abc", 3);
        filer.rewindForRead();
        EXPECT_EQ(KtDbDwgFilerUtil::ReadResbufList(&filer), nullptr);
    }

    // Codes -6..0 without a value still make an element.
    PvDbMemoryTestFiler filer;
    (void)filer.writeInt16(-3);
    filer.rewindForRead();
    Chain kept;
    kept.head = KtDbDwgFilerUtil::ReadResbufList(&filer);
    ASSERT_NE(kept.head, nullptr);
    EXPECT_EQ(kept.head->restype, -3);
}

TEST(KtDbDwgFilerUtil, ValuesLeftCountsTheStreamFilersHalfBits)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitDwgClasses();
    PvFlatMemBuf buf;
    const char bytes[] = "0123456789";
    buf.writeBytes(bytes, 10);

    // The loader's own filer classes and one derived from them answer alike.
    PvDwgFSplitStreamFiler split;
    split.openR(&buf, nullptr);
    PvDwgSurfaceStream surface;
    surface.openR(&buf);
    for (PvDwgStreamFiler *filer :
         {static_cast<PvDwgStreamFiler *>(&split), static_cast<PvDwgStreamFiler *>(&surface)}) {
        EXPECT_EQ(KtDbDwgFilerUtil::valuesLeft(filer), 40);
        bool bit = false;
        (void)filer->readBool(&bit);
        (void)filer->readBytes(&bit, 1);
        EXPECT_EQ(KtDbDwgFilerUtil::valuesLeft(filer), 35);
    }
    // A stream filer without a stream has nothing left; a memory filer counts its bytes.
    PvDwgStreamFiler empty;
    EXPECT_EQ(KtDbDwgFilerUtil::valuesLeft(&empty), 0);
    PvDbMemoryTestFiler memory;
    ASSERT_EQ(memory.writeBytes("abc", 3), Tavo::eOk);
    memory.rewindForRead();
    EXPECT_EQ(KtDbDwgFilerUtil::valuesLeft(&memory), 3);
}
