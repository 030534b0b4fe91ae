/*
 * Fixes the byte layout of a single snapshot record and the behaviour of the snapshot object
 * around it. record builds raw bytes whose fields may contradict each other, picture reads a
 * consistent record into a snapshot, and serialized turns a snapshot back into bytes. A file held
 * in memory takes the place of a disk file; it can cap writes and tells the largest read asked of
 * it. Equality of snapshots leaves out the pixels, so tests that depend on them compare serialized
 * bytes as well.
 */
#include "TavoSnapshot.h"

#include "PvDibSection.h"
#include "PvKernel32.h"
#include "TavoSnapshotFuzzDriver.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "IPvFile.h"

namespace {

// Writes the lowest byte first, so the expected records are the same on any machine; bytes may be
// at most 8.
void putLE(std::vector<unsigned char> &out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// A record with the given length field; the pixels are 1, 2, 3, … unless given.
std::vector<unsigned char> record(std::int64_t length, int width, int height, int depth,
                                  std::uint32_t id = 7, std::size_t pixelBytes = SIZE_MAX)
{
    std::vector<unsigned char> out;
    putLE(out, static_cast<std::uint64_t>(length), 8);
    putLE(out, static_cast<std::uint32_t>(width), 4);
    putLE(out, static_cast<std::uint32_t>(height), 4);
    putLE(out, id, 4);
    out.push_back(9); // format
    out.push_back(static_cast<unsigned char>(depth));
    putLE(out, 0x11223344u, 4); // reserved
    // By default the pixels fill exactly what the length announces: 42 gives 24 bytes, 18 or less
    // gives none. A test with a false length passes its own count, since a huge length would
    // otherwise be built in memory here.
    if (pixelBytes == SIZE_MAX)
        pixelBytes = length > 18 ? static_cast<std::size_t>(length - 18) : 0;
    for (std::size_t i = 0; i < pixelBytes; ++i)
        out.push_back(static_cast<unsigned char>(i + 1));
    return out;
}

// Takes the bytes by value, so the caller's record stays whole. It is meant for shortening; a
// larger size would append zeros.
std::vector<unsigned char> cut(std::vector<unsigned char> bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

// A valid snapshot whose length field is worked out from its size and depth, so the depth must be
// 1 to 4 for the record to be accepted.
TavoSnapshot picture(int width, int height, int depth, std::uint32_t id = 7)
{
    PvSnapshotMemoryFile file;
    file.bytes =
            record(TavoSnapshot::binDataSize(width, height, depth) + 18, width, height, depth, id);
    TavoSnapshot snapshot;
    EXPECT_TRUE(snapshot.deserialize(&file));
    return snapshot;
}

std::vector<unsigned char> serialized(const TavoSnapshot &snapshot)
{
    PvSnapshotMemoryFile file;
    EXPECT_TRUE(snapshot.serialize(&file));
    return file.bytes;
}

} // namespace

TEST(TavoSnapshot, DataSizeFollowsTheDepth)
{
    struct Case
    {
        int width, height, depth;
        std::int64_t size;
    };

    // Depth is bytes per pixel and rows are not padded: 2x3 at depth 3 is 18, not 24. Depth 1 adds
    // a 1024-byte palette even to an empty picture, so 10x10 gives 1124. The last case comes to
    // nearly 2^64 bytes, which a signed 64-bit size cannot hold, and must give -1, not a wrapped
    // value.
    const Case cases[] = {{10, 10, 1, 1124}, {2, 3, 2, 12},
                          {2, 3, 3, 18},     {2, 3, 4, 24},
                          {0, 0, 1, 1024},   {10, 10, 0, -1},
                          {10, 10, 5, -1},   {-2, 3, 4, -1},
                          {2, -3, 4, -1},    {0x7FFFFFFF, 0x7FFFFFFF, 4, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " depth " << c.depth);
        EXPECT_EQ(TavoSnapshot::binDataSize(c.width, c.height, c.depth), c.size);
    }
}

TEST(TavoSnapshot, StartsEmpty)
{
    TavoSnapshot snapshot;
    EXPECT_FALSE(snapshot.isValid());
    EXPECT_EQ(snapshot.id(), 0xFFFFFFFFu);
    EXPECT_EQ(snapshot.colorFormat(), 4);
    EXPECT_EQ(snapshot.colorDepth(), 3);
    EXPECT_EQ(TavoSnapshot(static_cast<HBITMAP>(nullptr)), snapshot);
    EXPECT_FALSE(snapshot.snapshot(nullptr, 0, 0, 4, 4));
    EXPECT_FALSE(snapshot.bitbltTo(nullptr, 0, 0));
    EXPECT_EQ(snapshot.createCBmp(), nullptr);
    PvSnapshotMemoryFile file;
    // An empty snapshot is refused before the first byte, so a failed write leaves no partial
    // record behind.
    EXPECT_FALSE(snapshot.serialize(&file)) << "nothing to write";
    EXPECT_TRUE(file.bytes.empty());
}

TEST(TavoSnapshot, RecordRoundTrips)
{
    const TavoSnapshot source = picture(2, 3, 4, 5);
    const std::vector<unsigned char> bytes = serialized(source);
    // 8 bytes of length, 18 of header and 2 * 3 * 4 = 24 of pixels.
    ASSERT_EQ(bytes.size(), 50u);
    EXPECT_EQ(bytes, record(42, 2, 3, 4, 5)) << "length 42, fields and pixels in place";

    PvSnapshotMemoryFile file;
    file.bytes = bytes;
    TavoSnapshot copy = picture(1, 1, 1); // a smaller picture gives way to the record's
    ASSERT_TRUE(copy.deserialize(&file));
    EXPECT_EQ(copy, source);
    EXPECT_EQ(copy.width(), 2);
    EXPECT_EQ(copy.height(), 3);
    EXPECT_EQ(copy.id(), 5u);
    EXPECT_EQ(copy.colorFormat(), 9);
    EXPECT_EQ(copy.colorDepth(), 4);
    EXPECT_EQ(serialized(copy), bytes) << "pixels and the reserved field come back";
    // Reading stops exactly at the end of the record, which is what lets records follow one
    // another in a file.
    EXPECT_EQ(file.tell(), 50);

    file.rewind();
    EXPECT_EQ(TavoSnapshot::readSize(&file), 42);
    // Seven bytes cannot hold the length field, and the answer is 0, which no valid record has,
    // since its length is at least 18.
    file.bytes.resize(7);
    file.rewind();
    EXPECT_EQ(TavoSnapshot::readSize(&file), 0);
}

TEST(TavoSnapshot, ShortWritesFail)
{
    const TavoSnapshot source = picture(2, 3, 4);
    // The limits stop the write at different places: at once, after the length, between format and
    // depth, after the header, and one byte before the end of the 50.
    for (std::size_t limit : {0u, 8u, 21u, 26u, 49u}) {
        SCOPED_TRACE(limit);
        PvSnapshotMemoryFile file;
        file.writeLimit = limit;
        EXPECT_FALSE(source.serialize(&file));
    }
    EXPECT_FALSE(source.serialize(nullptr));
}

TEST(TavoSnapshot, RefusedRecordsLeaveTheSnapshotAlone)
{
    struct Case
    {
        const char *name;
        std::vector<unsigned char> bytes;
    };

    // Each record breaks one rule. A 2x2 picture needs 16 + 18 = 34, so a length of 42 is refused
    // though the file holds that many bytes; a cut at 20 ends just before the format, and one at
    // 49 lacks the last pixel byte.
    const Case cases[] = {
            {"fewer than 8 bytes", {42, 0, 0}},
            {"length below the header", record(17, 0, 0, 4)},
            {"negative length", record(-1, 2, 3, 4, 7, 24)},
            {"length beyond the file", record(0x7FFFFFFFFFFFFFFF, 2, 3, 4, 7, 24)},
            {"length one beyond the file", record(43, 2, 3, 4, 7, 24)},
            // Header and length agree, but the file holds none of the 3.6 GB they announce: no
            // allocation may be made for them.
            {"picture larger than the file",
             record(TavoSnapshot::binDataSize(30000, 30000, 4) + 18, 30000, 30000, 4, 7, 0)},
            {"length not the picture's size", record(42, 2, 2, 4)},
            {"unknown depth", record(42, 2, 3, 5)},
            {"header cut short", cut(record(42, 2, 3, 4), 20)},
            {"pixels cut short", cut(record(42, 2, 3, 4), 49)},
    };
    const TavoSnapshot before = picture(1, 2, 3, 11);
    const std::vector<unsigned char> beforeBytes = serialized(before);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvSnapshotMemoryFile file;
        file.bytes = c.bytes;
        TavoSnapshot target = before;
        EXPECT_FALSE(target.deserialize(&file));
        // The largest read shows whether a length was believed before it was checked against the
        // file.
        EXPECT_LE(file.largestRead, std::max<std::size_t>(file.bytes.size(), 8)); // 8: the length
        EXPECT_EQ(target, before);
        // The bytes are compared too, as == would not notice pixels overwritten by a read that
        // failed later.
        EXPECT_EQ(serialized(target), beforeBytes);
    }
    TavoSnapshot target = before;
    EXPECT_FALSE(target.deserialize(nullptr));
    EXPECT_EQ(serialized(target), beforeBytes);
}

TEST(TavoSnapshot, AssignmentCopiesOnlyWhatDiffers)
{
    const TavoSnapshot a = picture(2, 3, 4, 1);
    // Same header, other pixels: equal snapshots are not copied at all.
    PvSnapshotMemoryFile file;
    file.bytes = record(42, 2, 3, 4, 1);
    // The header ends at byte 26, so only pixels change and the two snapshots still compare equal.
    std::fill(file.bytes.begin() + 26, file.bytes.end(), 0xEE);
    TavoSnapshot otherPixels;
    ASSERT_TRUE(otherPixels.deserialize(&file));
    TavoSnapshot target = a;
    // Nothing is copied, so target keeps the pixels of a. Code that needs new pixels under an
    // unchanged header cannot rely on assignment.
    target = otherPixels;
    EXPECT_EQ(serialized(target), serialized(a));

    struct Case
    {
        const char *name;
        TavoSnapshot source;
    };

    // Each source differs from a in its header, so a real copy must happen, including where the
    // pixel data changes its size.
    const Case cases[] = {{"smaller picture", picture(1, 1, 4, 1)},
                          {"larger picture", picture(4, 4, 4, 1)},
                          {"other id", picture(2, 3, 4, 2)},
                          {"other depth", picture(2, 3, 1, 1)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TavoSnapshot t = a;
        t = c.source;
        EXPECT_EQ(t, c.source);
        EXPECT_EQ(serialized(t), serialized(c.source));
    }
    TavoSnapshot emptied = a;
    emptied = TavoSnapshot();
    EXPECT_FALSE(emptied.isValid());

    // A copy is independent of its source.
    TavoSnapshot source = picture(2, 3, 4, 1);
    const TavoSnapshot copy(source);
    // Dropping the source must not take the pixels from the copy, and leaves the source equal to a
    // new snapshot.
    source.setInvalid();
    EXPECT_EQ(serialized(copy), serialized(a));
    EXPECT_EQ(source, TavoSnapshot());
    EXPECT_FALSE(source.isValid());
}

TEST(TavoSnapshot, KeepAspectScalesToTheSnapshot)
{
    struct Case
    {
        int width, height;
        bool keep;
        int outWidth, outHeight;
    };

    // The smaller of the two scales is applied to the 200x100 snapshot. For 300x60 these are 1.5
    // and 0.6, giving 120x60; for 333x100 they are 1.665 and 1, giving 200x100. Without keep the
    // sizes pass through unchanged.
    const Case cases[] = {{100, 100, true, 100, 50},
                          {100, 100, false, 100, 100},
                          {300, 60, true, 120, 60},
                          {333, 100, true, 200, 100}};
    const TavoSnapshot snapshot = picture(200, 100, 2);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " keep " << c.keep);
        // keepAspect changes its arguments in place, so it works on copies of the case's values.
        int width = c.width, height = c.height;
        snapshot.keepAspect(width, height, c.keep);
        EXPECT_EQ(width, c.outWidth);
        EXPECT_EQ(height, c.outHeight);
    }

    int width = 100, height = 100;
    TavoSnapshot().keepAspect(width, height, true);
    EXPECT_EQ(width, 0) << "an empty snapshot scales everything to nothing";
    EXPECT_EQ(height, 0);
}

TEST(TavoSnapshot, BitmapFlipsRowsIntoAlignedLines)
{
    struct Case
    {
        int width, height, depth;
        QImage::Format format;
    };

    const Case cases[] = {{3, 2, 1, QImage::Format_Indexed8},
                          {3, 2, 2, QImage::Format_RGB16},
                          {3, 2, 3, QImage::Format_RGB888},
                          {2, 3, 4, QImage::Format_RGB32}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.depth);
        const TavoSnapshot snapshot = picture(c.width, c.height, c.depth);
        const std::vector<unsigned char> bytes = serialized(snapshot);
        // Pixels start after the 26 bytes of length and header, and at depth 1 after the 1024-byte
        // palette too.
        const unsigned char *pixels = bytes.data() + 26 + (c.depth == 1 ? 1024 : 0);
        const std::size_t rowBytes = static_cast<std::size_t>(c.width) * c.depth;

        // The requested 500x17 has no effect here; the bitmap takes the snapshot's own size, as
        // checked below.
        HBITMAP bitmap = snapshot.createHBmp(500, 17, true);
        QImage *image = pvDibSectionImage(bitmap);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->format(), c.format);
        EXPECT_EQ(image->width(), c.width);
        EXPECT_EQ(image->height(), c.height);
        for (int line = 0; line < c.height; ++line) {
            SCOPED_TRACE(line);
            const unsigned char *stored = pixels + (c.height - 1 - line) * rowBytes;
            EXPECT_EQ(std::memcmp(image->constScanLine(line), stored, rowBytes), 0);
        }
        if (c.depth == 1) {
            const QVector<QRgb> table = image->colorTable();
            ASSERT_EQ(table.size(), 256);
            EXPECT_EQ(table[0], qRgb(0, 0, 0));
            // The stored palette has 9, 10, 11, 12 at entry 130, so an equal grey of 130 cannot
            // have come from it.
            EXPECT_EQ(table[130], qRgb(130, 130, 130)) << "the grey ramp, not the stored palette";
        }
        // The image belongs to the bitmap, so it must not be used after this.
        EXPECT_TRUE(DeleteObject(bitmap));
    }
    EXPECT_EQ(TavoSnapshot().createHBmp(), nullptr);
}

TEST(TavoSnapshot, FieldReadsKeepTheValueWhenShort)
{
    PvSnapshotMemoryFile file;
    EXPECT_TRUE(TavoSnapshot::out(&file, std::int16_t(-2)));
    EXPECT_TRUE(TavoSnapshot::out(&file, std::uint32_t(0xA1B2C3D4u)));
    // Fields lie without padding, lowest byte first: -2 as 16 bits is FE FF, and the 32-bit value
    // follows directly.
    EXPECT_EQ(file.bytes, (std::vector<unsigned char>{0xFE, 0xFF, 0xD4, 0xC3, 0xB2, 0xA1}));
    file.rewind();
    std::int16_t small = 0;
    std::int64_t big = 99;
    EXPECT_TRUE(TavoSnapshot::in(&file, small));
    EXPECT_EQ(small, -2);
    EXPECT_FALSE(TavoSnapshot::in(&file, big)) << "4 bytes left of 8";
    // A caller may therefore set a default before reading a field that might be missing.
    EXPECT_EQ(big, 99);
}

TEST(TavoSnapshot, FuzzSeedsReplay)
{
    namespace fs = std::filesystem;
    int seeds = 0;
    // A missing seed folder makes the iterator throw, which fails the test.
    for (const auto &entry :
         fs::directory_iterator(fs::path(PV_FUZZ_SEED_DIR) / "appbase-snapshot")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), {});
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(tavoSnapshotFuzzRecords(reinterpret_cast<const uint8_t *>(data.data()),
                                          data.size()),
                  0);
        ++seeds;
    }
    // Without a minimum, an empty folder would let the test pass with nothing replayed.
    EXPECT_GE(seeds, 3);
}
