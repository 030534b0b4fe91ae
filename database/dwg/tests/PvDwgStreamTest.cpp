// The DWG stream: handles, in-memory ids and counted UTF-16 texts, hostile counts included.
#include "PvDwgStream.h"

#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "PvDwgBits.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <cwchar>

using PvDwgBits::bitsOf;
using PvDwgBits::bitText;

TEST(PvDwgStream, HandlesAreCountedBigEndian)
{
    struct Case
    {
        std::uint64_t value;
        std::vector<unsigned char> bytes;
    };

    const Case cases[] = {
            {0, {0x00}},
            {0x1F, {0x01, 0x1F}},
            {0x100, {0x02, 0x01, 0x00}},
            {0x0123456789ABCDEFull, {0x08, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        PvFlatMemBuf buf;
        PvDwgStream stream(&buf);
        stream.writeBool(true); // handles are not byte-aligned in records
        stream.writeHandle(KtDbHandle(c.value));
        EXPECT_EQ(bitText(stream), "1" + bitsOf(c.bytes));
        stream.seek(1, PvIO::eSeekBegin);
        KtDbHandle back(0xDEAD);
        stream.readHandle(back);
        EXPECT_EQ(back.value(), c.value);
    }
}

// The code nibble is ignored; a count above 8 is not read and leaves the handle as it was.
TEST(PvDwgStream, HandleCodeIgnoredOverlongCountRefused)
{
    PvFlatMemBuf buf;
    PvDwgBits::fill(buf, {0x51, 0x2A, 0x09, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    PvDwgStream stream(&buf);
    KtDbHandle h;
    stream.readHandle(h);
    EXPECT_EQ(h.value(), 0x2Au);
    stream.readHandle(h);
    EXPECT_EQ(h.value(), 0x2Au);
    // A count the data cannot hold reads nothing either.
    PvDwgBits::fill(buf, {0x04, 0x01});
    PvDwgStream shortStream(&buf);
    shortStream.readHandle(h);
    EXPECT_EQ(h.value(), 0x2Au);
}

TEST(PvDwgStream, ObjectIdsKeepTypeAndAddress)
{
    KtDbStub *const fake = reinterpret_cast<KtDbStub *>(static_cast<std::uintptr_t>(0x12345678));
    PvFlatMemBuf buf;
    PvDwgStream stream(&buf);
    stream.writeHardOwnershipId(KtDbHardOwnershipId(KtDbObjectId(fake)));
    stream.writeSoftPointerId(KtDbSoftPointerId());
    stream.writeObjectId(KtDbObjectId(fake), KtDb::kSoftOwnershipRef);
    EXPECT_EQ(stream.length(), 3u * (2 + 64));
    EXPECT_EQ(bitText(stream).substr(0, 2), "11");

    stream.seek(0, PvIO::eSeekBegin);
    KtDbHardOwnershipId owned;
    KtDbSoftPointerId soft{KtDbObjectId(fake)};
    KtDbObjectId any;
    KtDb::ReferenceType type = KtDb::kHardPointerRef;
    stream.readHardOwnershipId(owned);
    stream.readSoftPointerId(soft);
    stream.readObjectId(any, &type);
    EXPECT_EQ(static_cast<KtDbStub *>(owned), fake);
    EXPECT_EQ(static_cast<KtDbStub *>(soft), nullptr);
    EXPECT_EQ(static_cast<KtDbStub *>(any), fake);
    EXPECT_EQ(type, KtDb::kSoftOwnershipRef);
}

TEST(PvDwgStream, ScalesAreNotPartOfTheStream)
{
    PvFlatMemBuf buf;
    PvDwgStream stream(&buf);
    stream.writeScale3d(KtGeScale3d(2.0, 3.0, 4.0));
    EXPECT_EQ(stream.length(), 0u);
    KtGeScale3d s(5.0);
    stream.readScale3d(s);
    EXPECT_EQ(s.sx, 5.0);
}

TEST(PvDwgStream, UnicodeStringRoundTrip)
{
    PvFlatMemBuf buf;
    PvDwgStream stream(&buf);
    stream.writeUnicodeString(L"A\u00e9\u4f60");
    stream.writeUnicodeString(nullptr);
    EXPECT_EQ(bitText(stream), "01" + bitsOf({3, 0x41, 0, 0xE9, 0, 0x60, 0x4F}) + "10");
    stream.seek(0, PvIO::eSeekBegin);
    wchar_t *text = nullptr;
    EXPECT_EQ(stream.readUnicodeString(&text), Tavo::eOk);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, L"A\u00e9\u4f60");
    // Count 0 leaves the target alone.
    wchar_t *kept = text;
    EXPECT_EQ(stream.readUnicodeString(&kept), Tavo::eOk);
    EXPECT_EQ(kept, text);
    void *block = text;
    ktutDelBuffer(block);
}

// Counts read from the data are checked before anything is allocated: a count the data cannot
// hold gives a status, no text, and a stream at its end instead of code units read as values.
TEST(PvDwgStream, HostileUnicodeCountsAreRefused)
{
    struct Case
    {
        const char *name;
        std::uint32_t count;
        int unitsPresent;
    };

    const Case cases[] = {
            {"negative", 0x80000000u, 4},
            {"all bits", 0xFFFFFFFFu, 4},
            {"one unit short", 5, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvFlatMemBuf buf;
        PvDwgStream stream(&buf);
        stream.writeUInt32(c.count);
        for (int i = 0; i < c.unitsPresent; ++i)
            stream.writeRawUInt16(0x41);
        stream.seek(0, PvIO::eSeekBegin);
        wchar_t *text = nullptr;
        EXPECT_EQ(stream.readUnicodeString(&text), Tavo::eInvalidInput);
        EXPECT_EQ(text, nullptr);
        EXPECT_TRUE(stream.isEOS());
    }
}

// A null target still moves past the text, so the fields after it stay in step.
TEST(PvDwgStream, UnicodeStringWithoutTargetIsSkipped)
{
    PvFlatMemBuf buf;
    PvDwgStream stream(&buf);
    stream.writeUnicodeString(L"xyz");
    stream.writeUInt16(300);
    stream.seek(0, PvIO::eSeekBegin);
    EXPECT_EQ(stream.readUnicodeString(nullptr), Tavo::eNullPtr);
    std::uint16_t after = 0;
    stream.readUInt16(after);
    EXPECT_EQ(after, 300);
}
