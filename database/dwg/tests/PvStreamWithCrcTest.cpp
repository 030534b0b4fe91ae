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
