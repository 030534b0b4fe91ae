// The bit stream: value codes bit for bit, positions and the raw forms.
#include "PvBitStream.h"

#include "PvDwgBits.h"
#include "PvException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

using PvDwgBits::bitsOf;
using PvDwgBits::bitText;

namespace {

struct CodeCase
{
    const char *name;
    std::function<void(PvBitStream &)> write;
    std::string bits;
    std::function<void(PvBitStream &)> checkRead;
};

} // namespace

// Each code as the format defines it, and read back from the same bits.
TEST(PvBitStream, ValueCodesBitForBit)
{
    const CodeCase cases[] = {
            {"BS 0", [](PvBitStream &s) { s.writeUInt16(0); }, "10",
             [](PvBitStream &s) {
                 std::uint16_t v = 7;
                 s.readUInt16(v);
                 EXPECT_EQ(v, 0);
             }},
            {"BS 255", [](PvBitStream &s) { s.writeUInt16(255); }, "01" + bitsOf({0xFF}),
             [](PvBitStream &s) {
                 std::uint16_t v = 0;
                 s.readUInt16(v);
                 EXPECT_EQ(v, 255);
             }},
            {"BS 256", [](PvBitStream &s) { s.writeUInt16(256); }, "11",
             [](PvBitStream &s) {
                 std::uint16_t v = 0;
                 s.readUInt16(v);
                 EXPECT_EQ(v, 256);
             }},
            {"BS 257", [](PvBitStream &s) { s.writeUInt16(257); }, "00" + bitsOf({0x01, 0x01}),
             [](PvBitStream &s) {
                 std::uint16_t v = 0;
                 s.readUInt16(v);
                 EXPECT_EQ(v, 257);
             }},
            {"BS -1", [](PvBitStream &s) { s.writeInt16(-1); }, "00" + bitsOf({0xFF, 0xFF}),
             [](PvBitStream &s) {
                 std::int16_t v = 0;
                 s.readInt16(v);
                 EXPECT_EQ(v, -1);
             }},
            {"BL 0", [](PvBitStream &s) { s.writeUInt32(0); }, "10",
             [](PvBitStream &s) {
                 std::uint32_t v = 7;
                 s.readUInt32(v);
                 EXPECT_EQ(v, 0u);
             }},
            {"BL 256 has no short form", [](PvBitStream &s) { s.writeUInt32(256); },
             "00" + bitsOf({0x00, 0x01, 0x00, 0x00}),
             [](PvBitStream &s) {
                 std::uint32_t v = 0;
                 s.readUInt32(v);
                 EXPECT_EQ(v, 256u);
             }},
            {"BL -2", [](PvBitStream &s) { s.writeInt32(-2); },
             "00" + bitsOf({0xFE, 0xFF, 0xFF, 0xFF}),
             [](PvBitStream &s) {
                 std::int32_t v = 0;
                 s.readInt32(v);
                 EXPECT_EQ(v, -2);
             }},
            {"BLL 0", [](PvBitStream &s) { s.writeUInt64(0); }, "000",
             [](PvBitStream &s) {
                 std::uint64_t v = 7;
                 s.readUInt64(v);
                 EXPECT_EQ(v, 0u);
             }},
            {"BLL 0x123456", [](PvBitStream &s) { s.writeUInt64(0x123456); },
             "011" + bitsOf({0x56, 0x34, 0x12}),
             [](PvBitStream &s) {
                 std::uint64_t v = 0;
                 s.readUInt64(v);
                 EXPECT_EQ(v, 0x123456u);
             }},
            {"BLL high bytes kept", [](PvBitStream &s) { s.writeUInt64(0x00F1000080000000ull); },
             "111" + bitsOf({0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0xF1}),
             [](PvBitStream &s) {
                 std::uint64_t v = 0;
                 s.readUInt64(v);
                 EXPECT_EQ(v, 0x00F1000080000000ull);
             }},
            {"BD -0.0", [](PvBitStream &s) { s.writeDouble(-0.0); }, "10",
             [](PvBitStream &s) {
                 double v = 5;
                 s.readDouble(v);
                 EXPECT_EQ(v, 0.0);
                 EXPECT_FALSE(std::signbit(v));
             }},
            {"BD 1.0", [](PvBitStream &s) { s.writeDouble(1.0); }, "01",
             [](PvBitStream &s) {
                 double v = 5;
                 s.readDouble(v);
                 EXPECT_EQ(v, 1.0);
             }},
            {"BD 2.5", [](PvBitStream &s) { s.writeDouble(2.5); },
             "00" + bitsOf({0, 0, 0, 0, 0, 0, 0x04, 0x40}),
             [](PvBitStream &s) {
                 double v = 0;
                 s.readDouble(v);
                 EXPECT_EQ(v, 2.5);
             }},
            {"BD NaN goes out as zero bytes", [](PvBitStream &s) { s.writeDouble(std::nan("")); },
             "00" + bitsOf({0, 0, 0, 0, 0, 0, 0, 0}),
             [](PvBitStream &s) {
                 double v = 5;
                 s.readDouble(v);
                 EXPECT_EQ(v, 0.0);
             }},
            {"BD infinity", [](PvBitStream &s) { s.writeDouble(HUGE_VAL); },
             "00" + bitsOf({0, 0, 0, 0, 0, 0, 0, 0}),
             [](PvBitStream &s) {
                 double v = 5;
                 s.readDouble(v);
                 EXPECT_EQ(v, 0.0);
             }},
            {"BD subnormal",
             [](PvBitStream &s) { s.writeDouble(std::numeric_limits<double>::denorm_min()); },
             "00" + bitsOf({0, 0, 0, 0, 0, 0, 0, 0}),
             [](PvBitStream &s) {
                 double v = 5;
                 s.readDouble(v);
                 EXPECT_EQ(v, 0.0);
             }},
            {"RC after a bit",
             [](PvBitStream &s) {
                 s.writeBool(true);
                 s.writeUInt8(0xA5);
             },
             "1" + bitsOf({0xA5}),
             [](PvBitStream &s) {
                 bool b = false;
                 std::uint8_t v = 0;
                 s.readBool(b);
                 s.readUInt8(v);
                 EXPECT_TRUE(b);
                 EXPECT_EQ(v, 0xA5);
             }},
            {"RLL four RS", [](PvBitStream &s) { s.writeRawUInt64(0x0102030405060708ull); },
             bitsOf({8, 7, 6, 5, 4, 3, 2, 1}),
             [](PvBitStream &s) {
                 std::uint64_t v = 0;
                 s.readRawUInt64(v);
                 EXPECT_EQ(v, 0x0102030405060708ull);
             }},
    };
    for (const CodeCase &c : cases) {
        SCOPED_TRACE(c.name);
        PvFlatMemBuf buf;
        PvBitStream stream(&buf);
        c.write(stream);
        EXPECT_EQ(bitText(stream), c.bits);
        stream.seek(0, PvIO::eSeekBegin);
        c.checkRead(stream);
        EXPECT_EQ(stream.tell(), c.bits.size());
    }
}

TEST(PvBitStream, FreshStreamAndLength)
{
    PvBitStream none;
    EXPECT_EQ(none.tell(), 0u);
    EXPECT_TRUE(none.isEOS());
    std::uint16_t v = 9;
    none.readUInt16(v); // no buffer: nothing to read, no crash
    EXPECT_EQ(v, 0);

    PvFlatMemBuf buf;
    PvDwgBits::fill(buf, {1, 2, 3});
    PvBitStream stream(&buf);
    EXPECT_EQ(stream.length(), 24u);
    EXPECT_FALSE(stream.isEOS());

    // An end taken from the data never passes the bytes held: the stream then ends at them.
    EXPECT_EQ(stream.setBitLength(20), 24u);
    EXPECT_EQ(stream.length(), 20u);
    EXPECT_EQ(stream.setBitLength(0xFFFFFFFFull), 20u);
    EXPECT_EQ(stream.length(), 24u);
    stream.seek(24, PvIO::eSeekBegin);
    EXPECT_TRUE(stream.isEOS());
    // Held bytes bound it alike.
    stream.holdBytes();
    EXPECT_EQ(stream.setBitLength(12), 24u);
    EXPECT_EQ(stream.setBitLength(0xFFFFFFFFull), 12u);
    EXPECT_EQ(stream.length(), 24u);
    EXPECT_EQ(none.setBitLength(8), 0u);
    EXPECT_EQ(none.length(), 0u);
}

// A byte written after three bits straddles two buffer bytes and reads back after a bit seek.
TEST(PvBitStream, UnalignedBytesRoundTrip)
{
    PvFlatMemBuf buf;
    PvBitStream stream(&buf);
    stream.writeBits(0x5, 3);
    stream.writeUInt8(0xC3);
    EXPECT_EQ(bitText(stream), "101" + bitsOf({0xC3}));
    stream.seek(3, PvIO::eSeekBegin);
    std::uint8_t v = 0;
    stream.readUInt8(v);
    EXPECT_EQ(v, 0xC3);

    // A run of bytes at an odd position reads back the same, whichever way it was written.
    const unsigned char run[] = {0x01, 0x80, 0xFF, 0x7E, 0x00};
    stream.writeBytes(run, sizeof run);
    stream.seek(11, PvIO::eSeekBegin);
    unsigned char back[sizeof run] = {};
    stream.readBytes(back, sizeof back);
    EXPECT_EQ(std::memcmp(back, run, sizeof run), 0);
    EXPECT_EQ(stream.tell(), 11u + 8 * sizeof run);
}

// writeUInt8 keeps the bits after the byte (a field patched in the middle of data), writeBytes
// clears them.
TEST(PvBitStream, PatchKeepsFollowingBitsRunClearsThem)
{
    PvFlatMemBuf buf;
    PvBitStream stream(&buf);
    stream.writeBits(0, 3);
    stream.writeRawUInt16(0);
    for (int i = 0; i < 8; ++i)
        stream.writeBool(true);
    stream.seek(3, PvIO::eSeekBegin);
    stream.writeRawUInt16(0x1234);
    EXPECT_EQ(bitText(stream), "000" + bitsOf({0x34, 0x12}) + "11111111");

    stream.seek(3, PvIO::eSeekBegin);
    const unsigned char one = 0xAA;
    stream.writeBytes(&one, 1);
    EXPECT_EQ(bitText(stream).substr(0, 16), "000" + bitsOf({0xAA}) + "00000");
}

// A run of eight bytes or more at any bit offset over set bits leaves what one-byte runs leave:
// its bits, the bits before it kept and the rest of its last byte cleared.
TEST(PvBitStream, LongByteRunsWriteAsOneByteRuns)
{
    const unsigned char run[25] = {0x81, 0x00, 0xFF, 0x5A, 0xA5, 0x7E, 0x01, 0xC3, 0x10,
                                   0xEF, 0x00, 0x00, 0x80, 0x7F, 0x42, 0x24, 0x99, 0x66,
                                   0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40};
    for (const unsigned count : {8u, 9u, 16u, 17u, 25u})
        for (unsigned offset = 1; offset < 8; ++offset) {
            SCOPED_TRACE(testing::Message() << "count " << count << " offset " << offset);
            PvFlatMemBuf wholeBuf;
            PvFlatMemBuf bytesBuf;
            PvBitStream whole(&wholeBuf);
            PvBitStream bytes(&bytesBuf);
            for (int i = 0; i < 240; ++i) {
                whole.writeBool(true);
                bytes.writeBool(true);
            }
            whole.seek(offset, PvIO::eSeekBegin);
            bytes.seek(offset, PvIO::eSeekBegin);
            whole.writeBytes(run, count);
            for (unsigned i = 0; i < count; ++i)
                bytes.writeBytes(&run[i], 1);
            EXPECT_EQ(bitText(whole), bitText(bytes));
            EXPECT_EQ(whole.tell(), offset + 8 * count);
            EXPECT_EQ(bitText(whole).substr(offset + 8 * count, 8 - offset),
                      std::string(8 - offset, '0'));
        }
}

// A patch inside the data at every bit offset, far from the end and in the last bytes, leaves
// what a seek there, the write and a seek back leave; outside the data it is refused.
TEST(PvBitStream, PatchesLeaveWhatASeekAndWriteLeave)
{
    for (const unsigned length : {96u, 37u})
        for (unsigned at = 0; at + 32 <= length; at += 3) {
            SCOPED_TRACE(testing::Message() << "length " << length << " at " << at);
            PvFlatMemBuf patchedBuf;
            PvFlatMemBuf seekedBuf;
            PvBitStream patched(&patchedBuf);
            PvBitStream seeked(&seekedBuf);
            for (unsigned i = 0; i < length; ++i) {
                patched.writeBool(i % 3 != 0);
                seeked.writeBool(i % 3 != 0);
            }
            ASSERT_TRUE(patched.patchBits(at, 0x89ABCDEF, 32));
            seeked.seek(at, PvIO::eSeekBegin);
            seeked.writeRawUInt32(0xEFCDAB89);
            seeked.seek(length, PvIO::eSeekBegin);
            EXPECT_EQ(bitText(patched), bitText(seeked));
            EXPECT_EQ(patched.tell(), seeked.tell());
            EXPECT_EQ(patchedBuf.length(), seekedBuf.length());
        }
    PvFlatMemBuf buf;
    PvBitStream stream(&buf);
    stream.writeUInt8(0xFF);
    EXPECT_FALSE(stream.patchBits(1, 0, 8));
    EXPECT_EQ(bitText(stream), "11111111");
}

TEST(PvBitStream, ReadsRefusedAtTheEnd)
{
    PvFlatMemBuf buf;
    PvDwgBits::fill(buf, {0xFF});
    PvBitStream stream(&buf);
    stream.seek(4, PvIO::eSeekBegin);
    std::uint8_t byte = 0x42;
    stream.readUInt8(byte);
    EXPECT_EQ(byte, 0x42);
    double raw = 3.0;
    stream.readRawDouble(raw);
    EXPECT_EQ(raw, 3.0);
    unsigned char bytes[2] = {9, 9};
    stream.readBytes(bytes, 1);
    EXPECT_EQ(bytes[0], 9);
    EXPECT_EQ(stream.tell(), 4u);
    // Prefix 11 then too little for anything else: the variable code reads its constant.
    std::uint16_t bs = 0;
    stream.readUInt16(bs);
    EXPECT_EQ(bs, 256);
    std::uint8_t bits = 0x42;
    stream.readBits(bits, 3);
    EXPECT_EQ(bits, 0x42);
    EXPECT_EQ(stream.tell(), 6u);
    // A single bit past the buffer is fetched from it, which refuses.
    bool b = false;
    stream.readBit(b);
    stream.readBit(b);
    EXPECT_THROW(stream.readBit(b), PvException);
}

TEST(PvBitStream, SeeksRefuseTargetsOutside)
{
    PvFlatMemBuf buf;
    PvDwgBits::fill(buf, {0, 0});
    PvBitStream stream(&buf);

    struct SeekCase
    {
        const char *name;
        std::uint64_t from, amount;
        PvIO::SeekType type;
        std::uint64_t expected;
    };

    const SeekCase cases[] = {
            {"begin", 3, 16, PvIO::eSeekBegin, 16},
            {"begin past", 3, 17, PvIO::eSeekBegin, 3},
            {"forward", 3, 13, PvIO::eSeekForward, 16},
            {"forward past", 3, 14, PvIO::eSeekForward, 3},
            {"back", 5, 5, PvIO::eSeekBackward, 0},
            {"back past", 5, 6, PvIO::eSeekBackward, 5},
            {"end", 5, 16, PvIO::eSeekEnd, 0},
            {"end past", 5, 17, PvIO::eSeekEnd, 5},
    };
    for (const SeekCase &c : cases) {
        SCOPED_TRACE(c.name);
        stream.seek(c.from, PvIO::eSeekBegin);
        stream.seek(c.amount, c.type);
        EXPECT_EQ(stream.tell(), c.expected);
    }
}

// A byte seek moves whole bytes and keeps the offset inside the byte.
TEST(PvBitStream, ByteSeekKeepsBitOffset)
{
    PvFlatMemBuf buf;
    PvDwgBits::fill(buf, {0x1F, 0xF0, 0x00});
    PvBitStream stream(&buf);
    std::uint8_t v = 0;
    stream.readBits(v, 3);
    stream.seekByte(1, PvIO::eSeekBegin);
    EXPECT_EQ(stream.tell(), 11u);
    stream.seekByte(0, PvIO::eSeekBegin);
    stream.readUInt8(v);
    EXPECT_EQ(v, 0xFF);
    stream.seekByte(3, PvIO::eSeekBegin); // not below the byte length: refused
    EXPECT_EQ(stream.tell(), 11u);
}

TEST(PvBitStream, PointsAreClampedScalesAndDoublesAreNot)
{
    PvFlatMemBuf buf;
    PvBitStream stream(&buf);
    stream.writePoint3d(KtGePoint3d(1e300, -1e300, 2.0));
    stream.writePoint2d(KtGePoint2d(-1e200, 1.0));
    stream.writeDouble(1e300);
    stream.writeScale3d(KtGeScale3d(1e300, 2.0, 3.0));
    stream.seek(0, PvIO::eSeekBegin);
    KtGePoint3d p;
    KtGePoint2d q;
    double d = 0;
    KtGeScale3d s;
    stream.readPoint3d(p);
    stream.readPoint2d(q);
    stream.readDouble(d);
    stream.readScale3d(s);
    EXPECT_EQ(p.x, 1e100);
    EXPECT_EQ(p.y, -1e100);
    EXPECT_EQ(p.z, 2.0);
    EXPECT_EQ(q.x, -1e100);
    EXPECT_EQ(d, 1e300);
    EXPECT_EQ(s.sx, 1e300);
    EXPECT_TRUE(stream.isEOS());
}

TEST(PvBitStream, MatricesGoAsCoordinateSystems)
{
    KtGeMatrix3d m;
    m.setCoordSystem(KtGePoint3d(1, 2, 3), KtGeVector3d(0, 1, 0), KtGeVector3d(-1, 0, 0),
                     KtGeVector3d(0, 0, 1));
    KtGeMatrix2d m2;
    m2.setCoordSystem(KtGePoint2d(5, 6), KtGeVector2d(0, 2), KtGeVector2d(-2, 0));
    PvFlatMemBuf buf;
    PvBitStream stream(&buf);
    stream.writeMatrix3d(m);
    stream.writeMatrix2d(m2);
    stream.seek(0, PvIO::eSeekBegin);
    KtGeMatrix3d back;
    KtGeMatrix2d back2;
    stream.readMatrix3d(back);
    stream.readMatrix2d(back2);
    EXPECT_TRUE(back.isEqualTo(m));
    EXPECT_TRUE(back2.isEqualTo(m2));
}

// A run of bytes at each bit position reads as the bytes bit by bit, whole words and the bytes
// after them alike, and up to the stream's last bit.
TEST(PvBitStream, ByteRunsAtEveryBitPosition)
{
    for (unsigned offset = 0; offset < 8; ++offset) {
        for (std::uint32_t count : {9u, 16u, 17u, 23u, 40u}) {
            SCOPED_TRACE(testing::Message() << offset << " " << count);
            PvFlatMemBuf buf;
            PvBitStream stream(&buf);
            stream.writeBits(0x55, offset);
            std::vector<unsigned char> run(count);
            for (std::uint32_t i = 0; i < count; ++i)
                run[i] = static_cast<unsigned char>(i * 37 + offset);
            stream.writeBytes(run.data(), count);
            std::vector<unsigned char> back(count);
            stream.seek(offset, PvIO::eSeekBegin);
            stream.readBytes(back.data(), count);
            EXPECT_EQ(back, run);
            EXPECT_EQ(stream.tell(), offset + 8u * count);
        }
    }
}

// The bit copy overwrites the destination from bit `from` on, advances only the source and
// leaves the destination where it was.
TEST(PvBitStream, BitCopyIntoAnotherStream)
{
    PvFlatMemBuf srcBuf;
    PvBitStream src(&srcBuf);
    src.writeBits(0x3, 2);
    std::vector<unsigned char> big(5000);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<unsigned char>(i * 7);
    src.writeBytes(big.data(), static_cast<std::uint32_t>(big.size()));
    src.writeBits(0x5, 3);
    src.seek(2, PvIO::eSeekBegin);

    PvFlatMemBuf dstBuf;
    PvBitStream dst(&dstBuf);
    dst.writeBits(0x7, 3);
    const std::uint64_t n = 8 * big.size() + 3;
    src.readBits(&dst, 3, 3 + n);
    EXPECT_EQ(dst.tell(), 3u);
    EXPECT_EQ(src.tell(), 2 + n);
    EXPECT_EQ(dst.length(), 3 + n);
    std::vector<unsigned char> back(big.size());
    dst.readBytes(back.data(), static_cast<std::uint32_t>(back.size()));
    EXPECT_EQ(back, big);
    std::uint8_t tail = 0;
    dst.readBits(tail, 3);
    EXPECT_EQ(tail, 0x5);

    // Not enough bits left in the source: nothing is copied.
    src.seek(2, PvIO::eSeekBegin);
    const std::uint64_t before = dst.length();
    src.readBits(&dst, 0, src.length());
    EXPECT_EQ(dst.length(), before);
    EXPECT_EQ(src.tell(), 2u);
}

// Values inside a long buffer are decoded from whole-word loads, values near its end byte by
// byte: both must give the same at every bit offset.
TEST(PvBitStream, ValuesReadBackAtEveryOffsetInsideAndAtTheEnd)
{
    const std::uint16_t shorts[] = {0, 1, 255, 256, 257, 0xFFFF};
    const std::uint32_t longs[] = {0, 1, 255, 256, 0x12345678, 0xFFFFFFFF};
    const double doubles[] = {0.0, 1.0, -2.5, 1e-300, 123456.789};
    // Read with the bytes held too, as the loaders read their records.
    for (const bool held : {false, true})
        for (int padding : {0, 16}) {
            for (int offset = 0; offset < 8; ++offset) {
                SCOPED_TRACE(testing::Message()
                             << "offset " << offset << " padding " << padding << " held " << held);
                PvFlatMemBuf buf;
                PvBitStream stream(&buf);
                for (int i = 0; i < offset; ++i)
                    stream.writeBool(true);
                for (std::uint16_t v : shorts)
                    stream.writeUInt16(v);
                for (std::uint32_t v : longs)
                    stream.writeUInt32(v);
                for (double v : doubles) {
                    stream.writeDouble(v);
                    stream.writeRawDouble(v);
                }
                stream.writeRawUInt16(0xBEEF);
                stream.writeRawUInt64(0x8877665544332211ull);
                stream.writeUInt8(0x5A);
                const std::uint64_t end = stream.tell();
                for (int i = 0; i < padding; ++i)
                    stream.writeUInt8(0xFF);
                if (padding == 0)
                    stream.setBitLength(end);

                stream.seek(static_cast<std::uint64_t>(offset), PvIO::eSeekBegin);
                if (held)
                    stream.holdBytes();
                for (std::uint16_t v : shorts) {
                    std::uint16_t back = 1;
                    stream.readUInt16(back);
                    EXPECT_EQ(back, v);
                }
                for (std::uint32_t v : longs) {
                    std::uint32_t back = 1;
                    stream.readUInt32(back);
                    EXPECT_EQ(back, v);
                }
                for (double v : doubles) {
                    double back = 7.0;
                    double raw = 7.0;
                    stream.readDouble(back);
                    stream.readRawDouble(raw);
                    EXPECT_EQ(back, v);
                    EXPECT_EQ(raw, v);
                }
                std::uint16_t rs = 0;
                std::uint64_t rll = 0;
                std::uint8_t rc = 0;
                stream.readRawUInt16(rs);
                stream.readRawUInt64(rll);
                stream.readUInt8(rc);
                EXPECT_EQ(rs, 0xBEEF);
                EXPECT_EQ(rll, 0x8877665544332211ull);
                EXPECT_EQ(rc, 0x5A);
                EXPECT_EQ(stream.tell(), end);
            }
        }
}

TEST(PvBitStream, AByteRunWritesAsItsBytesOneByOne)
{
    // At the end of the data and as a patch inside it (the bits after the run kept), at every
    // bit offset: the same bytes, length and position as writeUInt8 for each byte.
    const std::uint8_t run[] = {0xA5, 0x00, 0xFF, 0x3C};
    for (const bool patch : {false, true})
        for (int offset = 0; offset < 8; ++offset)
            for (std::uint32_t count = 1; count <= 4; ++count) {
                SCOPED_TRACE(testing::Message()
                             << "patch " << patch << " offset " << offset << " count " << count);
                PvFlatMemBuf one;
                PvFlatMemBuf all;
                PvBitStream byByte(&one);
                PvBitStream atOnce(&all);
                for (PvBitStream *stream : {&byByte, &atOnce}) {
                    for (int i = 0; i < 3 + offset; ++i)
                        stream->writeBool(i % 2 == 0);
                    if (patch) {
                        for (int i = 0; i < 8; ++i)
                            stream->writeUInt8(0xC3);
                        stream->seek(3 + offset, PvIO::eSeekBegin);
                    }
                }
                for (std::uint32_t i = 0; i < count; ++i)
                    byByte.writeUInt8(run[i]);
                atOnce.writeUInt8Run(run, count);
                EXPECT_EQ(atOnce.tell(), byByte.tell());
                EXPECT_EQ(atOnce.length(), byByte.length());
                ASSERT_EQ(all.length(), one.length());
                EXPECT_EQ(std::memcmp(all.buffer(), one.buffer(), std::size_t(one.length())), 0);
            }
}

TEST(PvBitStream, AWriteLetsGoOfHeldBytes)
{
    // A write may move the buffer's bytes: the reads after it see the buffer as it is then.
    PvFlatMemBuf buf;
    PvBitStream stream(&buf);
    stream.writeUInt32(0x01020304);
    stream.seek(0, PvIO::eSeekBegin);
    stream.holdBytes();
    std::uint32_t value = 0;
    stream.readUInt32(value);
    EXPECT_EQ(value, 0x01020304u);
    const std::uint64_t at = stream.tell();
    for (int i = 0; i < 5000; ++i)
        stream.writeRawUInt16(static_cast<std::uint16_t>(i));
    stream.seek(at, PvIO::eSeekBegin);
    for (int i = 0; i < 5000; ++i) {
        std::uint16_t back = 0;
        stream.readRawUInt16(back);
        ASSERT_EQ(back, static_cast<std::uint16_t>(i)) << i;
    }
    stream.reopen(&buf);
    stream.holdBytes();
    value = 0;
    stream.readUInt32(value);
    EXPECT_EQ(value, 0x01020304u) << "opened again on the same bytes";
}

// The counted text of the typed streams: its count is checked against the bits left, not
// against the bit length taken for bytes, so a hostile count allocates nothing and reads nothing.
TEST(PvBitStream, CountedTextCountsAreCheckedAgainstTheData)
{
    PvFlatMemBuf buf;
    PvBitStream stream(&buf);
    stream.writeRawStr("abc");
    stream.writeInt32(5); // five bytes announced, two present: within 8 x the bytes left
    stream.writeRawUInt16(0x4242);
    stream.seek(0, PvIO::eSeekBegin);
    char *text = nullptr;
    stream.readRawStr(text);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "abc");
    std::free(text);
    text = reinterpret_cast<char *>(&buf); // replaced by null on failure
    EXPECT_THROW(stream.readRawStr(text), PvErrorStatus);
    EXPECT_EQ(text, nullptr);
}

namespace {

// A flat buffer of a derived class: the bit stream reaches it through its virtual interface only.
class DerivedFlatBuf : public PvFlatMemBuf
{};

} // namespace

// Writes into a plain flat buffer leave the same bytes, buffer length and bit length as through
// the buffer's virtual interface, after each value: runs that grow the buffer by one byte and
// by many, unaligned runs, and patches written after a seek back into the data.
TEST(PvBitStream, WritesLeaveTheSameBufferOnEitherPath)
{
    const std::vector<std::function<void(PvBitStream &)>> steps = {
            [](PvBitStream &s) { s.writeBit(1, 1); },
            [](PvBitStream &s) { s.writeUInt8(0xA7); },
            [](PvBitStream &s) { s.writeBits(5, 3); },
            [](PvBitStream &s) { s.writeDouble(3.25); },
            [](PvBitStream &s) { s.writeUInt32(70000); },
            [](PvBitStream &s) {
                const unsigned char bytes[40] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
                s.writeBytes(bytes, sizeof bytes);
            },
            [](PvBitStream &s) {
                const std::uint8_t run[20] = {0xFF, 0x80, 0x01, 0x7E};
                s.writeUInt8Run(run, sizeof run);
            },
            [](PvBitStream &s) { s.writeBool(true); },
            [](PvBitStream &s) { s.seek(13, PvIO::eSeekBegin); },
            [](PvBitStream &s) { s.writeRawUInt16(0xBEEF); },
            [](PvBitStream &s) { s.writeBit(0, 1); },
            [](PvBitStream &s) { s.seek(0, PvIO::eSeekEnd); },
            [](PvBitStream &s) { s.writeRawDouble(-1.5); },
            [](PvBitStream &s) {
                const unsigned char bytes[3] = {0x12, 0x34, 0x56};
                s.writeBytes(bytes, sizeof bytes);
            },
            // Every form of the short and long codes, written as one run of prefix and payload.
            [](PvBitStream &s) { s.writeUInt16(0); },
            [](PvBitStream &s) { s.writeUInt16(200); },
            [](PvBitStream &s) { s.writeUInt16(256); },
            [](PvBitStream &s) { s.writeUInt16(0x1234); },
            [](PvBitStream &s) { s.writeUInt32(0); },
            [](PvBitStream &s) { s.writeUInt32(9); },
            [](PvBitStream &s) { s.writeUInt32(0x89ABCDEF); },
            [](PvBitStream &s) { s.writeRawUInt32(0x01020304); },
            [](PvBitStream &s) { s.writeUInt64(0x0102030405ULL); },
            [](PvBitStream &s) { s.writeBits(0x55, 7); },
            [](PvBitStream &s) {
                for (int i = 0; i < 24; ++i)
                    s.writeBool(true);
            },
            // Patches over set bits at odd offsets keep the bits around them.
            [](PvBitStream &s) { s.seek(s.length() - 21, PvIO::eSeekBegin); },
            [](PvBitStream &s) { s.writeBits(0, 3); },
            [](PvBitStream &s) { s.writeUInt16(0x00FF); },
            [](PvBitStream &s) { s.seek(5, PvIO::eSeekBegin); },
            [](PvBitStream &s) { s.writeUInt32(0x89ABCDEF); },
            [](PvBitStream &s) { s.writeUInt8(0); },
            [](PvBitStream &s) { s.writeBool(false); },
            [](PvBitStream &s) { s.seek(0, PvIO::eSeekEnd); },
            [](PvBitStream &s) { s.writeUInt16(0xFFFF); },
    };
    PvFlatMemBuf plain;
    DerivedFlatBuf derived;
    PvBitStream a(&plain);
    PvBitStream b(&derived);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i](a);
        steps[i](b);
        ASSERT_EQ(plain.length(), derived.length());
        ASSERT_EQ(a.length(), b.length());
        ASSERT_EQ(a.tell(), b.tell());
        ASSERT_EQ(std::memcmp(plain.buffer(), derived.buffer(), std::size_t(plain.length())), 0);
    }
}

// Over a buffer with room to spare whose bytes past its length hold old data (a buffer emptied
// for the next record), every write clears the bytes it adds and keeps the bits it does not
// write, at every bit offset and with the write starting inside, at or past the held bytes:
// the same bytes, buffer length and bit length as through the buffer's virtual interface.
TEST(PvBitStream, WritesOverOldBytesPastTheLengthLeaveTheSameBuffer)
{
    const std::vector<std::function<void(PvBitStream &)>> writes = {
            [](PvBitStream &s) { s.writeBool(false); },
            [](PvBitStream &s) { s.writeBits(0, 2); },
            [](PvBitStream &s) { s.writeUInt8(0x5A); },
            [](PvBitStream &s) { s.writeUInt16(0x1234); },
            [](PvBitStream &s) { s.writeUInt32(0x89ABCDEF); },
            [](PvBitStream &s) { s.writeDouble(3.25); },
            [](PvBitStream &s) { s.writeDouble(0.0); },
            [](PvBitStream &s) { s.writeRawDouble(-1.5); },
            [](PvBitStream &s) {
                const unsigned char bytes[5] = {0x01, 0x00, 0x80, 0x00, 0x7F};
                s.writeBytes(bytes, sizeof bytes);
            },
            [](PvBitStream &s) {
                const std::uint8_t run[8] = {0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01};
                s.writeUInt8Run(run, sizeof run);
            },
    };
    const unsigned char old[40] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                   0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                   0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    for (std::size_t w = 0; w < writes.size(); ++w) {
        for (unsigned held = 0; held <= 4; ++held) {
            for (unsigned at = 0; at < 8 * (held + 1); ++at) {
                SCOPED_TRACE(testing::Message()
                             << "write " << w << " held " << held << " at " << at);
                PvFlatMemBuf plain;
                DerivedFlatBuf derived;
                for (PvFlatMemBuf *buf :
                     {static_cast<PvFlatMemBuf *>(&plain), static_cast<PvFlatMemBuf *>(&derived)}) {
                    buf->writeBytes(old, sizeof old);
                    buf->setlength(held);
                }
                PvBitStream a(&plain);
                PvBitStream b(&derived);
                // A start inside a byte the buffer does not hold is no write position.
                if (at % 8 != 0 && at / 8 >= held)
                    continue;
                a.seek(at, PvIO::eSeekBegin);
                b.seek(at, PvIO::eSeekBegin);
                ASSERT_EQ(a.tell(), b.tell());
                writes[w](a);
                writes[w](b);
                ASSERT_EQ(plain.length(), derived.length());
                ASSERT_EQ(a.length(), b.length());
                ASSERT_EQ(a.tell(), b.tell());
                ASSERT_EQ(
                        std::memcmp(plain.buffer(), derived.buffer(), std::size_t(plain.length())),
                        0);
            }
        }
    }
}

// A stream that wants room for its record writes the same bytes, buffer length and bit length
// as one through the buffer's virtual interface, after each step: values at every offset, a
// write back inside the data, a record that outgrows the room, restarts on the emptied buffer,
// and the buffer cut and grown by its owner between records.
TEST(PvBitStream, RecordRoomWritesLeaveTheSameBuffer)
{
    using Step = std::function<void(PvBitStream &, PvFlatMemBuf &)>;
    const auto restart = [](PvBitStream &s, PvFlatMemBuf &buf) {
        s.roomDone();
        (void)buf.shortenInPlace(0);
        buf.rewind();
        s.restartEmpty();
        s.wantRoom();
    };
    const std::vector<Step> steps = {
            [](PvBitStream &s, PvFlatMemBuf &) { s.wantRoom(); },
            [](PvBitStream &s, PvFlatMemBuf &) { s.writeBool(true); },
            [](PvBitStream &s, PvFlatMemBuf &) { s.writeUInt16(0x1234); },
            [](PvBitStream &s, PvFlatMemBuf &) {
                for (int i = 0; i < 15; ++i)
                    s.writeBool(i % 3 == 0);
            },
            [](PvBitStream &s, PvFlatMemBuf &) { s.writeDouble(3.25); },
            [](PvBitStream &s, PvFlatMemBuf &) { s.writeUInt32(0); },
            [](PvBitStream &s, PvFlatMemBuf &) {
                const unsigned char bytes[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
                s.writeBytes(bytes, sizeof bytes);
            },
            [](PvBitStream &s, PvFlatMemBuf &) { s.writeRawDouble(-1.5); },
            // Longer runs inside a byte and on a byte boundary, around a patch of bits inside
            // the data; the write after the patch goes on where the run ended.
            [](PvBitStream &s, PvFlatMemBuf &) {
                s.writeBool(true);
                unsigned char bytes[20];
                for (unsigned i = 0; i < sizeof bytes; ++i)
                    bytes[i] = static_cast<unsigned char>(0xF1 - 7 * i);
                s.writeBytes(bytes, sizeof bytes);
            },
            [](PvBitStream &s, PvFlatMemBuf &) {
                if (!s.patchBits(5, 0x155, 9)) {
                    const std::uint64_t end = s.tell();
                    s.seek(5, PvIO::eSeekBegin);
                    for (int k = 8; k >= 0; --k)
                        s.writeBool(((0x155 >> k) & 1) != 0);
                    s.seek(end, PvIO::eSeekBegin);
                }
            },
            [](PvBitStream &s, PvFlatMemBuf &) {
                for (int k = 0; k < 7; ++k)
                    s.writeBool(true);
                const unsigned char bytes[16] = {0xFF, 0,    0xFF, 0, 1, 2, 3, 4,
                                                 0x80, 0x7F, 9,    8, 7, 6, 5, 0xEE};
                s.writeBytes(bytes, sizeof bytes);
            },
            [](PvBitStream &s, PvFlatMemBuf &) { s.seek(11, PvIO::eSeekBegin); },
            [](PvBitStream &s, PvFlatMemBuf &) { s.writeBool(false); },
            [](PvBitStream &s, PvFlatMemBuf &) { s.writeUInt16(0xFFFF); },
            [](PvBitStream &s, PvFlatMemBuf &) { s.seek(0, PvIO::eSeekEnd); },
            [](PvBitStream &s, PvFlatMemBuf &) { s.writeBits(5, 3); },
            restart,
            [](PvBitStream &s, PvFlatMemBuf &) { s.writeBool(true); },
            [](PvBitStream &s, PvFlatMemBuf &) { s.writeUInt32(0x89ABCDEF); },
            // Far past any room the buffer had: it grows under the writes.
            [](PvBitStream &s, PvFlatMemBuf &) {
                for (int i = 0; i < 40000; ++i)
                    s.writeBool(i % 7 == 1);
            },
            [](PvBitStream &s, PvFlatMemBuf &) {
                for (int i = 0; i < 3000; ++i)
                    s.writeDouble(i * 0.5);
            },
            restart,
            // A run longer than the room the buffer has: it grows under the write.
            [](PvBitStream &s, PvFlatMemBuf &) {
                s.writeBits(5, 3);
                std::vector<unsigned char> bytes(70000);
                for (std::size_t i = 0; i < bytes.size(); ++i)
                    bytes[i] = static_cast<unsigned char>(i * 13 + 1);
                s.writeBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
            },
            restart,
            [](PvBitStream &s, PvFlatMemBuf &) { s.writeBool(false); },
            [](PvBitStream &s, PvFlatMemBuf &) { s.writeUInt8(0xA5); },
            // The owner cuts the buffer and grows it (its bytes may move), then the stream
            // starts a record on it again.
            [](PvBitStream &s, PvFlatMemBuf &buf) {
                s.roomDone();
                buf.setlength(1);
                buf.setlength(100000);
                buf.setlength(2);
                s.reopen(&buf);
                s.seek(0, PvIO::eSeekEnd);
                s.wantRoom();
            },
            [](PvBitStream &s, PvFlatMemBuf &) { s.writeBool(true); },
            [](PvBitStream &s, PvFlatMemBuf &) { s.writeDouble(0.0); },
            [](PvBitStream &s, PvFlatMemBuf &) { s.writeUInt16(300); },
            restart,
            [](PvBitStream &s, PvFlatMemBuf &) { s.writeBool(true); },
    };
    PvFlatMemBuf plain;
    DerivedFlatBuf derived;
    PvBitStream a(&plain);
    PvBitStream b(&derived);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i](a, plain);
        steps[i](b, derived);
        ASSERT_EQ(plain.length(), derived.length());
        ASSERT_EQ(a.length(), b.length());
        ASSERT_EQ(a.tell(), b.tell());
        if (plain.length() > 0)
            ASSERT_EQ(std::memcmp(plain.buffer(), derived.buffer(), std::size_t(plain.length())),
                      0);
    }
}

// A reference's code byte and value bytes in one store, in a record's room and in a plain
// buffer, at every bit offset: the bytes the byte writes give; an eight-byte value is left to
// them, with nothing written.
TEST(PvBitStream, HandleStoresWriteTheCodeAndValueBytes)
{
    const std::uint64_t values[] = {0,
                                    0x7F,
                                    0x1234,
                                    0xABCDEF,
                                    0x1000000ull,
                                    0x123456789Aull,
                                    0xFFFFFFFFFFFFFFull,
                                    0x0102030405060708ull};
    for (std::uint64_t value : values) {
        for (unsigned lead = 0; lead < 8; ++lead) {
            for (bool room : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << std::hex << value << " lead " << lead << " room " << room);
                PvFlatMemBuf got;
                DerivedFlatBuf want;
                // Room for the store: without it the bytes go the other way.
                (void)got.reserve(64);
                PvBitStream a(&got);
                PvBitStream b(&want);
                if (room)
                    a.wantRoom();
                for (unsigned i = 0; i < lead; ++i) {
                    a.writeBool(i % 2 == 0);
                    b.writeBool(i % 2 == 0);
                }
                unsigned count = 0;
                while (count < 8 && (value >> (8 * count)) != 0)
                    ++count;
                const bool stored = a.appendHandle(0x5, value);
                ASSERT_EQ(stored, count < 8);
                if (!stored) {
                    ASSERT_EQ(a.tell(), lead);
                    continue;
                }
                b.writeUInt8(static_cast<std::uint8_t>(0x50 | count));
                for (unsigned i = count; i-- > 0;)
                    b.writeUInt8(static_cast<std::uint8_t>(value >> (8 * i)));
                a.writeBool(true);
                b.writeBool(true);
                a.roomDone();
                ASSERT_EQ(a.tell(), b.tell());
                ASSERT_EQ(a.length(), b.length());
                ASSERT_EQ(got.length(), want.length());
                ASSERT_EQ(std::memcmp(got.buffer(), want.buffer(), std::size_t(got.length())), 0);
            }
        }
    }
}

// Codes whose payload the bit length cuts off, with or without bytes after the data in the
// buffer: held bytes read them as the buffer does, value and position.
TEST(PvBitStream, CodesCutByTheBitLengthReadAlikeFromHeldBytes)
{
    struct CutCase
    {
        const char *name;
        std::function<void(PvBitStream &)> write;
        std::function<std::uint64_t(PvBitStream &)> read;
    };

    const CutCase cases[] = {
            {"BD raw", [](PvBitStream &s) { s.writeDouble(2.5); },
             [](PvBitStream &s) {
                 double v = 7.0;
                 s.readDouble(v);
                 std::uint64_t bits;
                 std::memcpy(&bits, &v, sizeof bits);
                 return bits;
             }},
            {"BS raw", [](PvBitStream &s) { s.writeUInt16(0x1234); },
             [](PvBitStream &s) {
                 std::uint16_t v = 7;
                 s.readUInt16(v);
                 return std::uint64_t(v);
             }},
            {"BS byte", [](PvBitStream &s) { s.writeUInt16(0x42); },
             [](PvBitStream &s) {
                 std::uint16_t v = 7;
                 s.readUInt16(v);
                 return std::uint64_t(v);
             }},
            {"BL raw", [](PvBitStream &s) { s.writeUInt32(0x12345678); },
             [](PvBitStream &s) {
                 std::uint32_t v = 7;
                 s.readUInt32(v);
                 return std::uint64_t(v);
             }},
            {"BL byte", [](PvBitStream &s) { s.writeUInt32(0x42); },
             [](PvBitStream &s) {
                 std::uint32_t v = 7;
                 s.readUInt32(v);
                 return std::uint64_t(v);
             }},
            {"BD one", [](PvBitStream &s) { s.writeDouble(1.0); },
             [](PvBitStream &s) {
                 double v = 7.0;
                 s.readDouble(v);
                 return std::uint64_t(v);
             }},
            // A BS taken as the empty extended data's size is: its zero code in place, any
            // other through readUInt16.
            {"BS zero or not", [](PvBitStream &s) { s.writeUInt16(0), s.writeUInt16(256); },
             [](PvBitStream &s) {
                 std::uint64_t out = 0;
                 for (int i = 0; i < 2; ++i) {
                     std::uint16_t v = 7;
                     if (s.readHeldZeroBitShort())
                         v = 0;
                     else
                         s.readUInt16(v);
                     out = (out << 16) | v;
                 }
                 return out;
             }},
            // A handle reference of 7 value bytes, taken whole or byte by byte as the filers do.
            {"H",
             [](PvBitStream &s) {
                 const std::uint8_t h[] = {0x57, 1, 2, 3, 4, 5, 6, 7};
                 s.writeUInt8Run(h, 8);
             },
             [](PvBitStream &s) {
                 std::uint8_t first = 0;
                 std::uint64_t value = 0;
                 if (!s.readHandleBytes(first, value)) {
                     s.readUInt8(first);
                     for (int i = 0; i < (first & 0x0F); ++i) {
                         std::uint8_t b = 0;
                         s.readUInt8(b);
                         value = (value << 8) | b;
                     }
                 }
                 return value * 256 + first;
             }},
            {"RC", [](PvBitStream &s) { s.writeUInt8(0x42); },
             [](PvBitStream &s) {
                 std::uint8_t v = 7;
                 s.readUInt8(v);
                 return std::uint64_t(v);
             }},
            {"bytes", [](PvBitStream &s) { s.writeRawUInt32(0x11223344); },
             [](PvBitStream &s) {
                 unsigned char v[4] = {7, 7, 7, 7};
                 s.readBytes(v, 4);
                 std::uint32_t out;
                 std::memcpy(&out, v, 4);
                 return std::uint64_t(out);
             }},
            {"RD", [](PvBitStream &s) { s.writeRawDouble(2.5); },
             [](PvBitStream &s) {
                 double v = 7.0;
                 s.readRawDouble(v);
                 std::uint64_t bits;
                 std::memcpy(&bits, &v, sizeof bits);
                 return bits;
             }},
    };
    for (const CutCase &c : cases)
        for (int offset = 0; offset < 8; ++offset)
            for (std::uint64_t cut = 0; cut < 70; cut += 3)
                for (const int padding : {0, 16}) {
                    SCOPED_TRACE(testing::Message() << c.name << " offset " << offset << " cut "
                                                    << cut << " padding " << padding);
                    PvFlatMemBuf buf;
                    PvBitStream writer(&buf);
                    for (int i = 0; i < offset; ++i)
                        writer.writeBool(true);
                    c.write(writer);
                    for (int i = 0; i < padding; ++i)
                        writer.writeUInt8(0xA5);
                    std::uint64_t value[2];
                    std::uint64_t pos[2];
                    for (const bool held : {false, true}) {
                        PvBitStream stream(&buf);
                        stream.setBitLength(static_cast<std::uint64_t>(offset) + cut);
                        stream.seek(static_cast<std::uint64_t>(offset), PvIO::eSeekBegin);
                        if (held)
                            stream.holdBytes();
                        value[held] = c.read(stream);
                        pos[held] = stream.tell();
                    }
                    EXPECT_EQ(value[1], value[0]);
                    EXPECT_EQ(pos[1], pos[0]);
                    if (padding != 0)
                        continue;
                    // The same bytes held with slack bytes after them in memory, as the loader
                    // holds a record: loaded by the one-step reads, never read as data.
                    const auto length = static_cast<std::uint32_t>(buf.length());
                    PvFlatMemBuf slackBuf;
                    slackBuf.writeBytes(buf.buffer(), length);
                    const unsigned char slackBytes[16] = {0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5,
                                                          0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5,
                                                          0xA5, 0xA5, 0xA5, 0xA5};
                    slackBuf.writeBytes(slackBytes, 16);
                    PvBitStream slack;
                    slack.reopenHeld(&slackBuf, slackBuf.buffer(), length, 16);
                    slack.setHeldBitLength(static_cast<std::uint64_t>(offset) + cut);
                    slack.seek(static_cast<std::uint64_t>(offset), PvIO::eSeekBegin);
                    EXPECT_EQ(c.read(slack), value[0]);
                    EXPECT_EQ(slack.tell(), pos[0]);
                }
}

// The record reads' reference step answers as readHandleBytes does, at every bit offset and cut,
// for codes of no, some and eight value bytes and one whose count is above 8.
TEST(PvBitStream, HeldHandleReadsAnswerAsTheHandleBytes)
{
    const std::uint8_t refs[] = {0x40, 0x43, 1, 2, 3, 0x68, 0xF1, 2, 3, 4, 5,    6,    7,    0x88,
                                 0x59, 9,    8, 7, 6, 5,    4,    3, 2, 1, 0x51, 0x7E, 0xA5, 0xA5};
    for (int offset = 0; offset < 8; ++offset) {
        PvFlatMemBuf buf;
        PvBitStream writer(&buf);
        for (int i = 0; i < offset; ++i)
            writer.writeBool(i % 2 == 0);
        writer.writeUInt8Run(refs, sizeof refs);
        for (std::uint64_t cut = 0; cut <= 8 * sizeof refs; ++cut) {
            SCOPED_TRACE(testing::Message() << "offset " << offset << " cut " << cut);
            PvBitStream one(&buf);
            PvBitStream other(&buf);
            for (PvBitStream *s : {&one, &other}) {
                s->setBitLength(static_cast<std::uint64_t>(offset) + cut);
                s->seek(static_cast<std::uint64_t>(offset), PvIO::eSeekBegin);
                s->holdBytes();
            }
            for (int r = 0; r < 6; ++r) {
                std::uint8_t firstOne = 0;
                std::uint8_t firstOther = 0;
                std::uint64_t valueOne = 7;
                std::uint64_t valueOther = 7;
                const bool readOne = one.readHandleBytes(firstOne, valueOne);
                ASSERT_EQ(other.readHeldHandle(firstOther, valueOther), readOne);
                EXPECT_EQ(firstOther, firstOne);
                EXPECT_EQ(valueOther, valueOne);
                ASSERT_EQ(other.tell(), one.tell());
                if (!readOne)
                    break;
            }
        }
    }
}
