/*
 * Checks the memory stream's length, position, growth and range errors. Most tests load a stream
 * through fill, where a byte's value is its offset modulo 256, so a byte read back tells where it
 * came from. The tables then run one operation on a fresh stream and compare the state left
 * behind, or the text caught by thrownText. The rule behind many expected numbers is that a write
 * at the current position ends the stream after its last byte, while a write at a given offset
 * never shortens it.
 */
#include "PvFlatMemBuf.h"

#include "PvException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {
// A memory stream of `length` bytes 0, 1, 2, ... at `position`.
void fill(PvFlatMemBuf &buf, std::uint32_t length, std::uint64_t position)
{
    std::vector<unsigned char> bytes(length);
    for (std::uint32_t i = 0; i < length; ++i)
        bytes[i] = static_cast<unsigned char>(i);
    // The bytes go in before the move, because moveTo refuses a position beyond the length.
    buf.writeBytes(bytes.data(), length);
    buf.moveTo(position);
}

// The text a memory stream throws, or "" when nothing was thrown.
std::wstring thrownText(const std::function<void()> &f)
{
    try {
        f();
    } catch (const PvException &e) {
        // The stream's message is carried in the exception's file() text. Exceptions of other
        // types are not caught here and fail the test.
        return e.file();
    }
    return L"";
}
} // namespace

TEST(PvFlatMemBuf, PositionAndLengthAfterEachOperation)
{
    const unsigned char two[2] = {0xAA, 0xBB};

    struct Case
    {
        const char *name;
        std::uint32_t length;
        std::uint64_t position;
        std::function<void(PvFlatMemBuf &)> op;
        std::uint64_t wantLength;
        std::uint64_t wantPosition;
    };

    // Worked through: 2 bytes written at 4 of 10 leave length 6, so the old bytes 6 to 9 are gone.
    // A positioned write leaves the position at its start, not its end: one byte at 7 of a 5-byte
    // stream gives length 8 and position 7.
    const Case cases[] = {
            {"sequential write ends the stream", 10, 4,
             [&](PvFlatMemBuf &b) { b.writeBytes(two, 2); }, 6, 6},
            {"write past the end grows", 3, 2, [&](PvFlatMemBuf &b) { b.writeBytes(two, 2); }, 4,
             4},
            {"writeByte ends the stream", 10, 4, [](PvFlatMemBuf &b) { b.writeByte(1); }, 5, 5},
            {"positioned writeByte grows", 5, 0,
             [](PvFlatMemBuf &b) { b.writeByte(std::uint64_t(7), 1); }, 8, 7},
            {"positioned write inside keeps length", 10, 9,
             [&](PvFlatMemBuf &b) { b.writeBytes(std::uint64_t(2), two, 2); }, 10, 2},
            {"seek from the end", 10, 0,
             [](PvFlatMemBuf &b) { EXPECT_EQ(b.seek(2, PvIO::eSeekEnd), 8u); }, 10, 8},
            {"seek backward", 10, 6, [](PvFlatMemBuf &b) { b.seek(4, PvIO::eSeekBackward); }, 10,
             2},
            {"truncate at the position", 10, 3, [](PvFlatMemBuf &b) { b.truncate(); }, 3, 3},
            {"get and set leave the position", 10, 3,
             [&](PvFlatMemBuf &b) {
                 // The position stays at 3 through all three calls, so getByte sees the first byte
                 // setBytes has just written there.
                 unsigned char got[2];
                 b.getBytes(got, 2);
                 EXPECT_EQ(got[0], 3);
                 b.setBytes(two, 2);
                 EXPECT_EQ(b.getByte(), 0xAA);
             },
             10, 3},
            {"positioned read leaves the position", 10, 1,
             [](PvFlatMemBuf &b) {
                 unsigned char got[3];
                 b.readBytes(std::uint64_t(5), got, 3);
                 EXPECT_EQ(got[2], 7);
             },
             10, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvFlatMemBuf buf;
        fill(buf, c.length, c.position);
        c.op(buf);
        EXPECT_EQ(buf.length(), c.wantLength);
        EXPECT_EQ(buf.tell(), c.wantPosition);
    }
}

TEST(PvFlatMemBuf, BytesSkippedByAWriteReadAsZero)
{
    PvFlatMemBuf buf;
    // Leaves length 6 and position 5, which is where the truncate below cuts. The 9 may stay in
    // storage beyond the length, so the next write has to clear offsets 5 and 6 rather than assume
    // they are zero.
    buf.writeByte(std::uint64_t(5), 9);
    buf.truncate(); // length 5: the byte written is cut off again
    buf.writeByte(std::uint64_t(7), 1);
    const unsigned char *b = buf.buffer();
    ASSERT_NE(b, nullptr);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(b[i], 0) << i;
    EXPECT_EQ(b[7], 1);
}

TEST(PvFlatMemBuf, AppendingGrowsGeometrically)
{
    PvFlatMemBuf buf;
    const unsigned char chunk[1000] = {7};
    int changes = 0;
    std::uint64_t previous = 0;
    for (int i = 0; i < 34000; ++i) { // 34 MB
        buf.writeBytes(chunk, sizeof chunk);
        if (buf.bufSize() != previous) {
            ++changes;
            // Capacity must grow by at least half each time. From 1000 bytes, 26 such steps pass
            // 34 MB, so the limit of 40 changes below leaves some slack.
            EXPECT_GE(buf.bufSize(), previous + previous / 2) << i;
            previous = buf.bufSize();
        }
    }
    EXPECT_LE(changes, 40); // 64 KiB steps would take 519
    EXPECT_EQ(buf.length(), 34000000u);
    // Offset 33999000 starts the last chunk, and only the first byte of a chunk is 7; this shows
    // that the data lands in the right place after all the moves.
    EXPECT_EQ(buf.getByte(std::uint64_t(33999000)), 7);
}

// The in-place resize leaves a buffer exactly as resize does: shrinking keeps the bytes left,
// growing within the storage and beyond it clears the new bytes, even bytes an earlier, longer
// length had.
TEST(PvFlatMemBuf, ResizedBytesAsResize)
{
    PvFlatMemBuf inPlace;
    PvFlatMemBuf resized;
    fill(inPlace, 40, 3);
    fill(resized, 40, 3);
    // The lengths alternate between shrinking and growing. From 12 to 30, for instance, offsets 12
    // to 29 may still hold the values 12 to 29 from the fill and must read as zero, while byte 11
    // keeps its 0xEE.
    for (const std::uint64_t length : {40u, 12u, 30u, 0u, 5u, 100u, 2000u, 7u, 64u}) {
        unsigned char *p = inPlace.resizedBytes(length);
        resized.resize(length);
        ASSERT_EQ(inPlace.length(), resized.length()) << length;
        EXPECT_EQ(inPlace.tell(), resized.tell()) << length;
        // The returned pointer is the start of the storage, not the start of the added bytes.
        EXPECT_EQ(p, inPlace.buffer()) << length;
        ASSERT_NE(resized.buffer(), nullptr) << length;
        EXPECT_EQ(std::memcmp(p, resized.buffer(), static_cast<std::size_t>(length)), 0) << length;
        if (length > 0) { // a stale byte for the next, longer length to clear
            inPlace.setByte(length - 1, 0xEE);
            resized.setByte(length - 1, 0xEE);
        }
    }
}

// A write whose source is the stream's own storage must survive the growth that moves it.
TEST(PvFlatMemBuf, WritingItsOwnBytesWhileGrowing)
{
    PvFlatMemBuf buf;
    fill(buf, 8, 8);
    // The test depends on this: with the storage exactly full and the position at its end, the
    // next write has to grow. With spare room nothing would move and the case would go untested.
    ASSERT_EQ(buf.bufSize(), 8u);
    // The source pointer leads into the block being replaced, so the old block has to stay
    // readable until its bytes are copied.
    buf.writeBytes(buf.buffer(), 8);
    ASSERT_EQ(buf.length(), 16u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(buf.getByte(std::uint64_t(i)), i % 8) << i;
}

TEST(PvFlatMemBuf, OutOfRangeAccessThrows)
{
    unsigned char scratch[8] = {};

    struct Case
    {
        const char *name;
        std::function<void(PvFlatMemBuf &)> op;
        const wchar_t *text;
    };

    // Each case starts with length 4 and position 0. Only the single-byte read at the end has its
    // own text. For the last case, a plain sum of offset and count would wrap to 1 and look in
    // range, so the check must not rely on that sum.
    const Case cases[] = {
            {"readByte at the end",
             [](PvFlatMemBuf &b) {
                 // A position equal to the length is allowed, so the throw comes from the read;
                 // moveTo(5) in a later case fails by itself.
                 b.moveTo(4);
                 b.readByte();
             },
             L"End of stream buffer!"},
            {"readBytes past the end",
             [&](PvFlatMemBuf &b) {
                 b.moveTo(2);
                 b.readBytes(scratch, 3);
             },
             L"Out of stream buffer!"},
            {"positioned read past the end",
             [&](PvFlatMemBuf &b) { b.readBytes(std::uint64_t(3), scratch, 2); },
             L"Out of stream buffer!"},
            {"setBytes does not grow",
             [&](PvFlatMemBuf &b) { b.setBytes(std::uint64_t(3), scratch, 2); },
             L"Out of stream buffer!"},
            {"getByte at the length", [](PvFlatMemBuf &b) { b.getByte(std::uint64_t(4)); },
             L"Out of stream buffer!"},
            {"moveTo past the end", [](PvFlatMemBuf &b) { b.moveTo(5); }, L"Out of stream buffer!"},
            {"seek before the start", [](PvFlatMemBuf &b) { b.seek(5, PvIO::eSeekEnd); },
             L"Out of stream buffer!"},
            {"getBytes past the capacity",
             [&](PvFlatMemBuf &b) { b.getBytes(b.bufSize(), scratch, 1); },
             L"Out of stream buffer!"},
            {"write beyond 2^31 bytes",
             [&](PvFlatMemBuf &b) { b.writeBytes(std::uint64_t(0x7FFFFFFF), scratch, 2); },
             L"Out of stream buffer!"},
            {"position that would wrap",
             [&](PvFlatMemBuf &b) { b.readBytes(~std::uint64_t(0), scratch, 2); },
             L"Out of stream buffer!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvFlatMemBuf buf;
        fill(buf, 4, 0);
        EXPECT_EQ(thrownText([&] { c.op(buf); }), c.text);
        // A refused operation must leave the length alone, above all the writes, which must not
        // grow the stream before they throw.
        EXPECT_EQ(buf.length(), 4u);
    }
}

TEST(PvFlatMemBuf, CopyFromTakesTheRestOfTheSourceAndRestoresIt)
{
    PvFlatMemBuf source;
    fill(source, 10, 6);
    PvFlatMemBuf target;
    // With both numbers zero the copy runs from the source's position to its end: 10 - 6 = 4
    // bytes, the first with value 6.
    target.copyFrom(&source, 0, 0);
    EXPECT_EQ(target.length(), 4u);
    EXPECT_EQ(target.getByte(std::uint64_t(0)), 6);
    EXPECT_EQ(source.tell(), 6u);

    // The target's position is at 4 after the first copy, so these bytes are appended and the
    // length becomes 4 + 3 = 7.
    target.copyFrom(&source, 5, 2); // three bytes from 2
    EXPECT_EQ(target.length(), 7u);
    EXPECT_EQ(target.getByte(std::uint64_t(4)), 2);
    EXPECT_EQ(source.tell(), 6u);
}

TEST(PvFlatMemBuf, CopyToIsCutToWhatIsLeft)
{
    PvFlatMemBuf source;
    fill(source, 5000, 4990);
    PvFlatMemBuf target;
    fill(target, 20, 0);
    // The smaller remainder, 10, sets the count. The target also shrinks from 20 to 10, since the
    // copy ends the stream like any sequential write.
    source.copyTo(&target, 0, 0); // the target has 20 bytes left, the source only 10
    EXPECT_EQ(target.length(), 10u);
    EXPECT_EQ(target.getByte(std::uint64_t(0)), static_cast<unsigned char>(4990));
    EXPECT_EQ(source.tell(), 4990u);

    source.moveTo(0);
    PvFlatMemBuf big;
    // An explicit range is copied in full even though the empty target has nothing left. The lower
    // number comes first here, the reverse of copyFrom above. Byte 4499 lies in the second chunk
    // and holds 4499 - 17 * 256 = 147.
    source.copyTo(&big, 0, 4500); // more than one 4096-byte chunk
    EXPECT_EQ(big.length(), 4500u);
    EXPECT_EQ(big.getByte(std::uint64_t(4499)), static_cast<unsigned char>(4499));
}

TEST(PvFlatMemBuf, OpenPutsDataAtTheStart)
{
    const char text[] = "abc";
    PvFlatMemBuf buf;
    fill(buf, 10, 5);
    // Three bytes of data plus 2 extra give length 5, with the position at 2. The extra bytes must
    // be zero, although the fill had put 3 and 4 there.
    buf.open(text, 3, 2);
    EXPECT_EQ(buf.length(), 5u);
    EXPECT_EQ(buf.tell(), 2u);
    EXPECT_EQ(std::memcmp(buf.buffer(), "abc\0\0", 5), 0);
    buf.close();
    EXPECT_EQ(buf.length(), 0u);
    EXPECT_EQ(buf.tell(), 0u);
}
