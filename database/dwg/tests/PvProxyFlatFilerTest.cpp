/*
 * Values are written through a proxy filer into a flat memory stream and then checked as raw bytes
 * or read back. The stream carries no type marks, so reads have to follow the order of the writes.
 * Both directions share one position, which is why each test goes back to the start before it
 * reads. Some refused calls throw PvErrorStatus instead of returning a status, and the tests tell
 * the two apart.
 */
#include "PvProxyFlatFiler.h"

#include "KtDbHandle.h"
#include "KtGePoint3d.h"
#include "KtString.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Keeps the stream reachable beside the filer, so that a test can see the bytes themselves and set
// the position without going through the filer.
struct ProxyFiler
{
    PvProxyFlatFiler filer;
    PvFlatMemBuf *buf = new PvFlatMemBuf;

    ProxyFiler() { filer.setStreamBuf(buf); }

    std::vector<unsigned char> bytes() const
    {
        return std::vector<unsigned char>(buf->buffer(), buf->buffer() + buf->length());
    }

    void rewind() { buf->seek(0, PvIO::eSeekBegin); }
};

} // namespace

TEST(PvProxyFlatFiler, WritesLittleEndianValuesAndBigEndianHandles)
{
    ProxyFiler p;
    EXPECT_EQ(p.filer.writeKtDbHandle(KtDbHandle(0x0102)), Tavo::eOk);
    EXPECT_EQ(p.filer.writeInt16(0x0304), Tavo::eOk);
    EXPECT_EQ(p.filer.writeString(KtString(L"abc")), Tavo::eOk);
    // The handle takes eight bytes, high byte first. The short 0x0304 follows as 4, 3. The text is
    // a 16-bit count of 3 and three 16-bit characters, low byte first, with no terminator: 18
    // bytes in all.
    const std::vector<unsigned char> expected = {0, 0, 0, 0,   0, 0,   1, 2,   4,
                                                 3, 3, 0, 'a', 0, 'b', 0, 'c', 0};
    EXPECT_EQ(p.bytes(), expected);

    p.rewind();
    KtDbHandle handle;
    short s = 0;
    KtString text;
    EXPECT_EQ(p.filer.readKtDbHandle(&handle), Tavo::eOk);
    EXPECT_EQ(p.filer.readInt16(&s), Tavo::eOk);
    EXPECT_EQ(p.filer.readString(text), Tavo::eOk);
    EXPECT_EQ(handle, KtDbHandle(0x0102));
    EXPECT_EQ(s, 0x0304);
    EXPECT_EQ(std::wstring(text.kwszPtr()), L"abc");
}

TEST(PvProxyFlatFiler, ReadsTextsOfAnyCountTheFormHolds)
{
    ProxyFiler p;
    const std::wstring longText(2000, L'\u00E9');
    (void)p.filer.writeString(KtString(longText.c_str()));
    (void)p.filer.writeInt32(77);
    p.rewind();
    KtString text;
    int after = 0;
    EXPECT_EQ(p.filer.readString(text), Tavo::eOk);
    EXPECT_EQ(p.filer.readInt32(&after), Tavo::eOk);
    EXPECT_EQ(std::wstring(text.kwszPtr()), longText);
    // The number behind the text comes back right only if readString consumed exactly the 2000
    // characters.
    EXPECT_EQ(after, 77);

    // A count that is negative or runs past the data is refused before anything is stored.
    for (std::int16_t count : {std::int16_t(-1), std::int16_t(30000)}) {
        // Four bytes follow the count, room for two characters, so a count of 30000 runs far past
        // the data.
        ProxyFiler bad;
        (void)bad.filer.writeInt16(count);
        (void)bad.filer.writeInt32(0);
        bad.rewind();
        KtString none;
        EXPECT_THROW((void)bad.filer.readString(none), PvErrorStatus);
    }
}

TEST(PvProxyFlatFiler, ClearsOddDoublesAndStepsBackWithMethodOne)
{
    ProxyFiler p;
    (void)p.filer.writeInt32(12);
    (void)p.filer.writeDouble(std::numeric_limits<double>::infinity());
    (void)p.filer.writePoint3d(KtGePoint3d(std::numeric_limits<double>::quiet_NaN(),
                                           std::numeric_limits<double>::denorm_min(), 2));
    const long long end = p.filer.tell();
    // Method 1 counts from the current position, so stepping back by the whole length reaches 0.
    EXPECT_EQ(p.filer.seek(-static_cast<int>(end), 1), Tavo::eOk);
    EXPECT_EQ(p.filer.tell(), 0);

    int length = 0;
    // Starting from 5 shows that the 0.0 below was really stored by the read.
    double d = 5;
    KtGePoint3d point;
    (void)p.filer.readInt32(&length);
    (void)p.filer.readDouble(&d);
    (void)p.filer.readPoint3d(&point);
    EXPECT_EQ(length, 12);
    EXPECT_EQ(d, 0.0);
    // Not-a-number and the smallest denormal come back as 0, while the ordinary 2 in the same
    // point is kept.
    EXPECT_EQ(point, KtGePoint3d(0, 0, 2));

    EXPECT_THROW((void)p.filer.filerStatus(), PvErrorStatus);
    EXPECT_THROW((void)p.filer.writeUInt32(1), PvErrorStatus);
    EXPECT_EQ(p.filer.filerType(), KtDb::kCopyFiler);
}
