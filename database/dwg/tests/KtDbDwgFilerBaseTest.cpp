#include "KtDbDwgFilerBase.h"

#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtGeScale3d.h"
#include "KtString.h"
#include "PvDbMemoryTestFiler.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using MemoryFiler = PvDbMemoryTestFiler;
using Bytes = std::vector<unsigned char>;

TEST(KtDbMemoryBlockBuffer, GrowsByStepByRoundedShortfallOrByItsSize)
{
    KtDbMemoryBlockBuffer fresh;
    EXPECT_EQ(fresh.status(), Tavo::eNotInitializedYet);
    EXPECT_EQ(fresh.capacity(), 0);
    EXPECT_EQ(fresh.growStep(), 1024);

    KtDbMemoryBlockBuffer block(10, 2000);
    EXPECT_EQ(block.capacity(), 16);
    EXPECT_EQ(block.growStep(), 2008);
    EXPECT_EQ(KtDbMemoryBlockBuffer(0, 5).growStep(), 1024);
    EXPECT_EQ(KtDbMemoryBlockBuffer(0, 1 << 30).growStep(), 1048576);

    std::vector<unsigned char> data(5000, 0xAB);
    ASSERT_EQ(block.write(data.data(), 20), Tavo::eOk);
    EXPECT_EQ(block.capacity(), 16 + 2008); // 4 missing: one grow step
    ASSERT_EQ(block.write(data.data(), 5000), Tavo::eOk);
    // 5020 needed, 2024 there: 2996 missing is more than the step, so (2996 / 8) * 8 + 8.
    EXPECT_EQ(block.capacity(), 2024 + 3000);
    EXPECT_EQ(block.length(), 5020);
    EXPECT_EQ(block.data()[0], 0xAB);
    EXPECT_EQ(block.data()[5019], 0xAB);
    // Past its grow step a buffer grows by its own size: 5024 there, five more bytes double it.
    KtDbMemoryBlockBuffer large(5020, 1024);
    ASSERT_EQ(large.write(data.data(), 5000), Tavo::eOk);
    ASSERT_EQ(large.write(data.data(), 25), Tavo::eOk);
    EXPECT_EQ(large.capacity(), 2 * 5024);

    // A read past the length changes neither position nor destination.
    unsigned char into[4] = {1, 2, 3, 4};
    ASSERT_TRUE(block.setPosition(5018));
    EXPECT_EQ(block.read(into, 4), Tavo::eEndOfFile);
    EXPECT_EQ(block.position(), 5018);
    EXPECT_EQ(into[0], 1);
}

TEST(KtDbDwgFilerBase, LaysOutEachValueKindCompactly)
{
    struct Case
    {
        const char *name;
        std::function<Tavo::ErrorStatus(MemoryFiler &)> write;
        Bytes expected;
    };

    const Case cases[] = {
            {"int32 254", [](MemoryFiler &f) { return f.writeInt32(254); }, {0xFE}},
            {"int32 255", [](MemoryFiler &f) { return f.writeInt32(255); }, {0xFF, 0xFF, 0, 0, 0}},
            {"int32 -1",
             [](MemoryFiler &f) { return f.writeInt32(-1); },
             {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
            {"int64 0xFFFE", [](MemoryFiler &f) { return f.writeInt64(0xFFFE); }, {0xFE, 0xFF}},
            {"int64 0xFFFF",
             [](MemoryFiler &f) { return f.writeInt64(0xFFFF); },
             {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0}},
            {"null id", [](MemoryFiler &f) { return f.writeHardPointerId({}); }, {0, 0}},
            {"1e-11", [](MemoryFiler &f) { return f.writeDouble(1e-11); }, {0}},
            {"1 + 1e-11", [](MemoryFiler &f) { return f.writeDouble(1.00000000001); }, {1}},
            {"null text",
             [](MemoryFiler &f) { return f.writeString((const wchar_t *)nullptr); },
             {0, 0}},
            {"handle 0x102",
             [](MemoryFiler &f) { return f.writeKtDbHandle(KtDbHandle(0x102)); },
             {2, 1, 2}},
            {"null handle", [](MemoryFiler &f) { return f.writeKtDbHandle(KtDbHandle()); }, {0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFiler filer;
        ASSERT_EQ(c.write(filer), Tavo::eOk);
        EXPECT_EQ(filer.bytes(), c.expected);
    }

    MemoryFiler filer;
    ASSERT_EQ(filer.writeString(L"abc"), Tavo::eOk);
    EXPECT_EQ(filer.buffer().length(), 2 + 16);
    EXPECT_EQ(filer.bytes()[0], 4); // the count includes the terminator
}

TEST(KtDbDwgFilerBase, ValuesRoundTrip)
{
    MemoryFiler filer;
    KtDbStub *const stub = reinterpret_cast<KtDbStub *>(std::uintptr_t(0x7f0012345678));
    const char chunkBytes[] = "chunk";
    const hqs_binary chunk{5, const_cast<char *>(chunkBytes)};
    ASSERT_EQ(filer.writeInt8('x'), Tavo::eOk);
    ASSERT_EQ(filer.writeInt16(-2), Tavo::eOk);
    ASSERT_EQ(filer.writeUInt32(0xDEADBEEF), Tavo::eOk);
    ASSERT_EQ(filer.writeInt64(-5), Tavo::eOk);
    ASSERT_EQ(filer.writeBoolean(true), Tavo::eOk);
    ASSERT_EQ(filer.writeDouble(-2.5), Tavo::eOk);
    ASSERT_EQ(filer.writePoint3d(KtGePoint3d(1, 0, 3.25)), Tavo::eOk);
    ASSERT_EQ(filer.writeScale3d(KtGeScale3d(2, 1, 1e-12)), Tavo::eOk);
    ASSERT_EQ(filer.writeSoftOwnershipId(KtDbSoftOwnershipId(stub)), Tavo::eOk);
    ASSERT_EQ(filer.writeKtDbHandle(KtDbHandle(0x1A2B3C)), Tavo::eOk);
    ASSERT_EQ(filer.writeBChunk(chunk), Tavo::eOk);
    ASSERT_EQ(filer.writeString(KtString(L"é€")), Tavo::eOk);
    ASSERT_EQ(filer.writeString((const wchar_t *)nullptr), Tavo::eOk);
    ASSERT_EQ(filer.seek(0, 0), Tavo::eOk);

    char c = 0;
    short s = 0;
    unsigned int u = 0;
    long long ll = 0;
    bool b = false;
    double d = 0;
    KtGePoint3d p;
    KtGeScale3d sc;
    KtDbSoftOwnershipId id;
    KtDbHandle h;
    hqs_binary readChunk{0, nullptr};
    KtString text;
    wchar_t *wide = new wchar_t[2]{L'q', 0};
    EXPECT_EQ(filer.readInt8(&c), Tavo::eOk);
    EXPECT_EQ(filer.readInt16(&s), Tavo::eOk);
    EXPECT_EQ(filer.readUInt32(&u), Tavo::eOk);
    EXPECT_EQ(filer.readInt64(&ll), Tavo::eOk);
    EXPECT_EQ(filer.readBoolean(&b), Tavo::eOk);
    EXPECT_EQ(filer.readDouble(&d), Tavo::eOk);
    EXPECT_EQ(filer.readPoint3d(&p), Tavo::eOk);
    EXPECT_EQ(filer.readScale3d(&sc), Tavo::eOk);
    EXPECT_EQ(filer.readSoftOwnershipId(&id), Tavo::eOk);
    EXPECT_EQ(filer.readKtDbHandle(&h), Tavo::eOk);
    EXPECT_EQ(filer.readBChunk(&readChunk), Tavo::eOk);
    EXPECT_EQ(filer.readString(text), Tavo::eOk);
    EXPECT_EQ(filer.readString(&wide), Tavo::eOk); // frees the old text, answers null
    EXPECT_EQ(filer.tell(), filer.buffer().length());

    EXPECT_EQ(c, 'x');
    EXPECT_EQ(s, -2);
    EXPECT_EQ(u, 0xDEADBEEFu);
    EXPECT_EQ(ll, -5);
    EXPECT_TRUE(b);
    EXPECT_EQ(d, -2.5);
    EXPECT_EQ(p, KtGePoint3d(1, 0, 3.25));
    EXPECT_EQ(sc.sx, 2.0);
    EXPECT_EQ(sc.sz, 0.0);
    EXPECT_EQ(static_cast<KtDbStub *>(id), stub);
    EXPECT_EQ(h, KtDbHandle(0x1A2B3C));
    ASSERT_EQ(readChunk.clen, 5);
    ASSERT_NE(readChunk.buf, chunkBytes); // a copy
    EXPECT_EQ(std::memcmp(readChunk.buf, "chunk", 5), 0);
    void *buf = readChunk.buf;
    ktutDelBuffer(buf);
    EXPECT_EQ(std::wstring(text.kwszPtr()), L"é€");
    EXPECT_EQ(wide, nullptr);
}

TEST(KtDbDwgFilerBase, LongTextsAreFiledWhole)
{
    for (std::size_t length : {32766u, 32767u, 40000u}) {
        SCOPED_TRACE(length);
        std::wstring longText(length, L'x');
        longText[length - 1] = L'z';
        MemoryFiler filer;
        ASSERT_EQ(filer.writeString(longText.c_str()), Tavo::eOk);
        ASSERT_EQ(filer.writeString(KtString(longText.c_str())), Tavo::eOk);
        ASSERT_EQ(filer.writeInt16(7), Tavo::eOk);
        ASSERT_EQ(filer.seek(0, 0), Tavo::eOk);
        wchar_t *wide = nullptr;
        KtString text;
        short after = 0;
        ASSERT_EQ(filer.readString(&wide), Tavo::eOk);
        ASSERT_EQ(filer.readString(text), Tavo::eOk);
        ASSERT_EQ(filer.readInt16(&after), Tavo::eOk);
        EXPECT_EQ(std::wstring(wide), longText);
        EXPECT_EQ(std::wstring(text.kwszPtr()), longText);
        EXPECT_EQ(after, 7);
        delete[] wide;
    }
}

TEST(KtDbDwgFilerBase, KeepsTheFirstFailureUntilReset)
{
    MemoryFiler filer;
    ASSERT_EQ(filer.writeBytes("\xFF\x01\x02", 3), Tavo::eOk); // an escape cut short
    ASSERT_EQ(filer.seek(0, 0), Tavo::eOk);
    int i = 0;
    EXPECT_EQ(filer.readInt32(&i), Tavo::eEndOfFile);
    EXPECT_EQ(filer.tell(), 1); // just after the escape
    short s = 0;
    double d = 0;
    EXPECT_EQ(filer.readInt16(&s), Tavo::eEndOfFile);
    EXPECT_EQ(filer.readDouble(&d), Tavo::eEndOfFile);
    EXPECT_EQ(filer.writeInt8(1), Tavo::eEndOfFile);
    EXPECT_EQ(filer.buffer().length(), 3); // the write was not made
    EXPECT_EQ(s, 0);

    filer.resetFilerStatus();
    EXPECT_EQ(filer.readInt16(&s), Tavo::eOk);
    EXPECT_EQ(s, 0x0201);
    // The block's own last status comes back with a seek.
    EXPECT_EQ(filer.readInt8(nullptr), Tavo::eInvalidInput);
    filer.resetFilerStatus();
    char c = 0;
    EXPECT_EQ(filer.readInt8(&c), Tavo::eEndOfFile);
    filer.resetFilerStatus();
    EXPECT_EQ(filer.seek(0, 0), Tavo::eEndOfFile);
    filer.resetFilerStatus();
    EXPECT_EQ(filer.readInt8(&c), Tavo::eOk);

    // A null destination fails the same sticky way; so does a null text read as a KtString.
    EXPECT_EQ(filer.readInt32(nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(filer.readInt8(&c), Tavo::eInvalidInput);
    MemoryFiler nullText;
    ASSERT_EQ(nullText.writeString((const wchar_t *)nullptr), Tavo::eOk);
    ASSERT_EQ(nullText.seek(0, 0), Tavo::eOk);
    KtString text;
    EXPECT_EQ(nullText.readString(text), Tavo::eInvalidInput);
}

TEST(KtDbDwgFilerBase, CutTextsHandlesAndBytesTakeWhatIsThere)
{
    MemoryFiler filer;
    ASSERT_EQ(filer.writeString(L"abcdef"), Tavo::eOk);
    MemoryFiler cut;
    ASSERT_EQ(cut.writeBytes(filer.buffer().data(), 12), Tavo::eOk);
    ASSERT_EQ(cut.seek(0, 0), Tavo::eOk);
    wchar_t *wide = nullptr;
    EXPECT_EQ(cut.readString(&wide), Tavo::eEndOfFile);
    EXPECT_EQ(wide, nullptr);
    EXPECT_EQ(cut.tell(), 12);

    MemoryFiler handles;
    ASSERT_EQ(handles.writeUInt8(9), Tavo::eOk);
    ASSERT_EQ(handles.writeKtDbHandle(KtDbHandle()), Tavo::eOk);
    ASSERT_EQ(handles.seek(0, 0), Tavo::eOk);
    KtDbHandle h(0x55);
    EXPECT_EQ(handles.readKtDbHandle(&h), Tavo::eFilerError);
    handles.resetFilerStatus();
    EXPECT_EQ(handles.readKtDbHandle(&h), Tavo::eOk);
    EXPECT_EQ(h, KtDbHandle(0x55)); // the null handle leaves it

    unsigned char into[8] = {};
    MemoryFiler three;
    ASSERT_EQ(three.writeBytes("xyz", 3), Tavo::eOk);
    ASSERT_EQ(three.seek(0, 0), Tavo::eOk);
    EXPECT_EQ(three.readBytes(into, 8), Tavo::eEndOfFile);
    EXPECT_EQ(into[2], 'z');
    EXPECT_EQ(three.tell(), 3);
}

TEST(KtDbDwgFilerBase, SeeksOnlyWithinTheLength)
{
    struct Case
    {
        const char *name;
        int offset;
        int method;
        int from;
        int expected;
    };

    const Case cases[] = {
            {"back from the end", -4, 2, 0, 6},
            {"method 1 is from the position", 1, 1, 8, 9},
            {"method 1 goes back", -2, 1, 8, 6},
            {"method 1 past the length stays", 3, 1, 8, 8},
            {"method 1 before the start stays", -9, 1, 8, 8},
            {"past the length stays", 11, 0, 8, 8},
            {"positive with method 2 stays", 3, 2, 8, 8},
            {"to the length", 10, 0, 0, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFiler filer;
        ASSERT_EQ(filer.writeBytes("0123456789", 10), Tavo::eOk);
        ASSERT_EQ(filer.seek(c.from, 0), Tavo::eOk);
        EXPECT_EQ(filer.seek(c.offset, c.method), Tavo::eOk);
        EXPECT_EQ(filer.tell(), c.expected);
    }
}
