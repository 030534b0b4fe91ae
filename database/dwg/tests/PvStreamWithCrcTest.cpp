// CRC streams: the checksums of the format and what passes the CRC by.
#include "PvStreamWithCrc.h"

#include "PvFlatMemBuf.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
const char kCheck[] = "123456789";
}

TEST(PvStreamWithCrc, ChecksumsOfTheCheckText)
{
    EXPECT_EQ(pvCrc16(0, kCheck, 9), 0xBB3D);
    EXPECT_EQ(pvCrc16(0xC0C1, kCheck, 9), 0x7E6C);
    EXPECT_EQ(~pvCrc32(0xFFFFFFFFu, kCheck, 9), 0xCBF43926u);

    // The stream gives the same from the user's seed, byte by byte or in one run.
    PvFlatMemBuf buf;
    PvStreamWithCrc16 crc16(&buf);
    crc16.setCrc(0xC0C1);
    crc16.writeByte('1');
    crc16.writeBytes(kCheck + 1, 8);
    EXPECT_EQ(crc16.crc(), 0x7E6C);
    EXPECT_EQ(buf.length(), 9u);

    PvStreamWithCrc32 crc32(&buf);
    crc32.setCrc(0xFFFFFFFFu);
    crc32.seek(0, PvIO::eSeekBegin);
    char back[9];
    crc32.readBytes(back, 9);
    EXPECT_EQ(std::memcmp(back, kCheck, 9), 0);
    EXPECT_EQ(~crc32.crc(), 0xCBF43926u);
}

// Runs of every length up to a few hundred bytes, from several seeds and starting points, give the
// CRC of the polynomial worked bit by bit.
TEST(PvStreamWithCrc, Crc16OfRunsOfEveryLengthIsTheBitwiseOne)
{
    unsigned char data[300];
    std::uint32_t state = 12345;
    for (unsigned char &byte : data) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<unsigned char>(state >> 16);
    }
    const auto bitwise = [](std::uint16_t crc, const unsigned char *p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            crc ^= p[i];
            for (int k = 0; k < 8; ++k)
                crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                                : static_cast<std::uint16_t>(crc >> 1);
        }
        return crc;
    };
    for (const std::uint16_t seed : {0x0000, 0xC0C1, 0xFFFF, 0x1234})
        for (std::size_t start = 0; start < 3; ++start)
            for (std::size_t n = 0; start + n <= sizeof data; ++n) {
                const std::uint16_t crc = pvCrc16(seed, data + start, n);
                ASSERT_EQ(crc, bitwise(seed, data + start, n)) << seed << " " << start << " " << n;
                // A run followed by its CRC, low byte first, ends at 0 (the writer counts on it).
                const unsigned char own[2] = {static_cast<unsigned char>(crc & 0xFF),
                                              static_cast<unsigned char>(crc >> 8)};
                ASSERT_EQ(pvCrc16(crc, own, 2), 0) << seed << " " << start << " " << n;
            }
}

TEST(PvStreamWithCrc, GetsPassTheCrcByReadsDoNot)
{
    PvFlatMemBuf buf;
    buf.open(kCheck, 9, 0);
    PvStreamWithCrc16 stream(&buf);
    unsigned char two[2] = {};
    stream.getBytes(two, 2);
    EXPECT_EQ(stream.tell(), 0u);
    EXPECT_EQ(stream.crc(), 0);
    EXPECT_EQ(two[1], '2');
    stream.readBytes(two, 2);
    EXPECT_EQ(stream.tell(), 2u);
    EXPECT_EQ(stream.crc(), pvCrc16(0, kCheck, 2));
    EXPECT_EQ(stream.readByte(), '3');
    EXPECT_EQ(stream.crc(), pvCrc16(0, kCheck, 3));
    stream.setBytes(two, 2);
    EXPECT_EQ(stream.crc(), pvCrc16(0, kCheck, 3));
    EXPECT_EQ(stream.tell(), 3u);
    EXPECT_EQ(stream.length(), 9u);
}
