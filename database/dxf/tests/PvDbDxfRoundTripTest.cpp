// Groups written by the output stream, as text and as binary, read back equal through the input
// stream.
#include "KtDbDxfInputStreamImp.h"
#include "KtDbDxfOutStream.h"
#include "PvFlatMemBuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The sentinel the writer of a binary file puts first.
const std::string kBinarySentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);

// One group of each kind of value goes into a memory buffer, as text for precision 16 and as
// binary for a negative one, and the bytes come back as a string. The test below reads the groups
// one at a time in this same order, so a group added here needs its own next() there.
std::string written(short precision)
{
    auto *buffer = new PvFlatMemBuf;
    KtDbDxfFileOutStream out(buffer, precision);
    out.dxfWrSimpleLab(0, "LINE");
    out.dxfWrSimpleLab(5, "1A2B");
    out.dxfWrCode(8);
    out.dxfWrString("Walls ^ and \\ text\x1f");
    const double point[3] = {1.5, -2.25, 1e-7};
    // One call writes three groups: the test reads this point back as 10, 20 and 30.
    out.dxfWr3Dpt(10, point);
    out.dxfWrCode(40);
    out.dxfWrDouble(0.1);
    out.dxfWrCode(41);
    out.dxfWrDouble(-123456.78901234);
    const std::int16_t colour = -7;
    out.dxfWrIVal(62, &colour);
    const std::int32_t count = -123456;
    out.dxfWrIVal(90, &count);
    const long long big = 1234567890123LL;
    out.dxfWrIVal(160, &big);
    out.dxfWrBool(290, true);
    const char chunk[] = {0x00, static_cast<char>(0xFF), 0x10};
    out.dxfWrChunk(310, 3, chunk);
    out.dxfWrSimpleLab(0, "EOF");
    out.flushBuffer();
    EXPECT_EQ(out.writeError(), Tavo::eOk);
    const std::string bytes(reinterpret_cast<const char *>(buffer->buffer()),
                            static_cast<std::size_t>(buffer->length()));
    return precision < 0 ? kBinarySentinel + bytes : bytes;
}

} // namespace

TEST(PvDbDxfRoundTrip, TextAndBinaryGroupsReadBackEqual)
{
    for (const short precision : {16, -1}) {
        SCOPED_TRACE(precision < 0 ? "binary" : "text");
        const std::string bytes = written(precision);
        KtDbDxfInputStreamImp in;
        in.openBytes(bytes.data(), bytes.size());
        ASSERT_EQ(in.setUp(), Tavo::eOk);
        EXPECT_EQ(in.isBinary(), precision < 0);
        auto next = [&in](int code) {
            EXPECT_TRUE(in.resolvingGroup());
            EXPECT_EQ(in.groupCode(), code);
        };
        next(0);
        EXPECT_STREQ(in.textValue(), L"LINE");
        next(5);
        EXPECT_STREQ(in.textValue(), L"1A2B");
        next(8);
        EXPECT_STREQ(in.textValue(), L"Walls ^ and \\ text\x1f");
        next(10);
        EXPECT_EQ(in.x(), 1.5);
        next(20);
        EXPECT_EQ(in.y(), -2.25);
        next(30);
        EXPECT_EQ(in.z(), 1e-7);
        next(40);
        // A single real comes back through z(), the same accessor that gives the third coordinate
        // of a point.
        EXPECT_EQ(in.z(), 0.1);
        next(41);
        EXPECT_EQ(in.z(), -123456.78901234);
        next(62);
        // The cast keeps the low 16 bits as a signed number, so a reading of 65529 (hex FFF9) also
        // counts as -7.
        EXPECT_EQ(static_cast<std::int16_t>(in.int16()), -7);
        next(90);
        EXPECT_EQ(in.int32(), -123456);
        next(160);
        EXPECT_EQ(in.int64(), 1234567890123LL);
        next(290);
        EXPECT_EQ(in.int16(), 1);
        next(310);
        if (precision < 0) {
            // The length is asserted first because memcmp then reads three bytes. A string
            // comparison would not do, as the chunk starts with a zero byte and would end there.
            ASSERT_EQ(in.chunkLength(), 3);
            EXPECT_EQ(std::memcmp(in.chunkBytes(), "\x00\xff\x10", 3), 0);
        } else {
            EXPECT_STREQ(in.textValue(), L"00FF10"); // the input filer turns the hex into bytes
        }
        next(0);
        EXPECT_STREQ(in.textValue(), L"EOF");
    }
}
