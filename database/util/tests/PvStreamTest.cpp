// The typed streams, the memory streams and the wrapper over a caller's buffer.
#include "PvStream.h"

#include "PvDbStreamFuzzDriver.h"
#include "PvException.h"
#include "PvFlatMemBufWrapper.h"
#include "PvMemStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Copies the whole content from the first byte, whatever the stream's position, and gives an empty
// vector where the stream has no buffer.
std::vector<unsigned char> streamBytes(PvMemStream &stream)
{
    const unsigned char *data = stream.memBuf();
    return data ? std::vector<unsigned char>(data, data + stream.length())
                : std::vector<unsigned char>();
}

// A missing file marks the test as failed but does not stop it, since a fatal assertion cannot be
// used in a function that returns a value; the caller then gets no bytes.
std::vector<unsigned char> streamFixture(const char *name)
{
    std::ifstream in(std::string(PV_TESTDATA_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(PvFlatMemStream, WritesLittleEndianImagesWithoutFiller)
{
    PvFlatMemStream stream(16);
    stream.writeInt32(1);
    stream.writeDouble(1.0);
    // The double 1.0 has the bits 0x3FF0000000000000, so its last two bytes are F0 3F. It starts
    // at offset 4, right after the integer, with no padding to a multiple of 8.
    const std::vector<unsigned char> expected = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F};
    EXPECT_EQ(streamBytes(stream), expected);
    EXPECT_EQ(stream.tell(), 12u);
    EXPECT_TRUE(stream.isEOS());
    // The constructor argument is starting capacity and not length, which is why the length above
    // is 12.
    EXPECT_GE(stream.bufSize(), 16u);
}

TEST(PvFlatMemStream, EveryTypedValueReadsBackFromItsImage)
{
    // Every matrix entry gets its own value, so swapped rows and columns would show; halves and
    // quarters are exact in binary.
    KtGeMatrix2d m2;
    KtGeMatrix3d m3;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m2.entry[r][c] = r * 3 + c + 0.5;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m3.entry[r][c] = r * 4 + c - 0.25;
    int anchor = 0;

    PvFlatMemStream out;
    out.writeInt8(-2);
    out.writeInt16(-300);
    out.writeInt32(-70000);
    out.writeInt64(-5000000000LL);
    out.writeUInt8(200);
    out.writeUInt16(60000);
    out.writeUInt32(4000000000u);
    out.writeUInt64(18000000000000000000ull);
    out.writeChar('q');
    out.writeWChar(L'\x4E2D');
    out.writeBool(true);
    out.writeFloat(1.5f);
    out.writeDouble(-2.75);
    out.writeAddress(&anchor);
    out.writePoint2d({1, 2});
    out.writePoint3d({3, 4, 5});
    out.writeVector2d({6, 7});
    out.writeVector3d({8, 9, 10});
    out.writeMatrix2d(m2);
    out.writeMatrix3d(m3);
    out.writeScale2d({11, 12});
    out.writeScale3d({13, 14, 15});
    // The sum is 376 bytes. It takes 4 bytes for a wchar_t and 8 for an address, so it holds on
    // platforms with those sizes.
    EXPECT_EQ(out.length(), 1u + 2 + 4 + 8 + 1 + 2 + 4 + 8 + 1 + 4 + 1 + 4 + 8 + 8 + 16 + 24 + 16
                                    + 24 + 72 + 128 + 16 + 24);

    // The length leaves no room for type tags, so the reads must follow the exact order of the
    // writes; one wrong width would shift all that comes after it.
    out.seek(0, PvIO::eSeekBegin);
    std::int8_t i8 = 0;
    std::int16_t i16 = 0;
    std::int32_t i32 = 0;
    std::int64_t i64 = 0;
    std::uint8_t u8 = 0;
    std::uint16_t u16 = 0;
    std::uint32_t u32 = 0;
    std::uint64_t u64 = 0;
    char c = 0;
    wchar_t wc = 0;
    bool b = false;
    float f = 0;
    double d = 0;
    void *address = nullptr;
    KtGePoint2d p2;
    KtGePoint3d p3;
    KtGeVector2d v2;
    KtGeVector3d v3;
    KtGeMatrix2d n2;
    KtGeMatrix3d n3;
    KtGeScale2d s2;
    KtGeScale3d s3;
    out.readInt8(i8);
    out.readInt16(i16);
    out.readInt32(i32);
    out.readInt64(i64);
    out.readUInt8(u8);
    out.readUInt16(u16);
    out.readUInt32(u32);
    out.readUInt64(u64);
    out.readChar(c);
    out.readWChar(wc);
    out.readBool(b);
    out.readFloat(f);
    out.readDouble(d);
    out.readAddress(address);
    out.readPoint2d(p2);
    out.readPoint3d(p3);
    out.readVector2d(v2);
    out.readVector3d(v3);
    out.readMatrix2d(n2);
    out.readMatrix3d(n3);
    out.readScale2d(s2);
    out.readScale3d(s3);
    // Being at the end shows that the reads took as many bytes as the writes produced.
    EXPECT_TRUE(out.isEOS());

    EXPECT_EQ(i8, -2);
    EXPECT_EQ(i16, -300);
    EXPECT_EQ(i32, -70000);
    EXPECT_EQ(i64, -5000000000LL);
    EXPECT_EQ(u8, 200);
    EXPECT_EQ(u16, 60000);
    EXPECT_EQ(u32, 4000000000u);
    EXPECT_EQ(u64, 18000000000000000000ull);
    EXPECT_EQ(c, 'q');
    EXPECT_EQ(wc, L'\x4E2D');
    EXPECT_TRUE(b);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d, -2.75);
    EXPECT_EQ(address, &anchor);
    // Images, not computations: the values come back bit for bit.
    const double expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const double got[] = {p2.x, p2.y, p3.x,  p3.y,  p3.z,  v2.x,  v2.y, v3.x,
                          v3.y, v3.z, s2.sx, s2.sy, s3.sx, s3.sy, s3.sz};
    EXPECT_EQ(0, std::memcmp(got, expected, sizeof expected));
    EXPECT_EQ(0, std::memcmp(n2.entry, m2.entry, sizeof m2.entry));
    EXPECT_EQ(0, std::memcmp(n3.entry, m3.entry, sizeof m3.entry));
}

TEST(PvFlatMemStream, BoolIsOneByteAndAnyNonZeroByteReadsTrue)
{
    PvFlatMemStream stream;
    stream.writeBool(true);
    stream.writeBool(false);
    // Puts in a byte that writeBool does not produce, to test the reading side on its own.
    stream.writeUInt8(2);
    EXPECT_EQ(streamBytes(stream), (std::vector<unsigned char>{1, 0, 2}));
    stream.seek(0, PvIO::eSeekBegin);
    // Each element starts as the opposite of what it should become, so a read that stores nothing
    // is noticed.
    bool values[3] = {false, true, false};
    for (bool &value : values)
        stream.readBool(value);
    EXPECT_TRUE(values[0]);
    EXPECT_FALSE(values[1]);
    EXPECT_TRUE(values[2]);
}

TEST(PvFlatMemStream, RawStringsCarryACountAndNoTerminator)
{
    PvFlatMemStream stream;
    stream.writeRawStr(static_cast<const char *>(nullptr));
    stream.writeRawStr("");
    // Null and empty text both leave just a four-byte count of 0, so a reader cannot tell them
    // apart.
    EXPECT_EQ(streamBytes(stream), std::vector<unsigned char>(8, 0));

    // Truncating cuts at the current position, so going to the start first empties the stream.
    stream.seek(0, PvIO::eSeekBegin);
    stream.truncate();
    stream.writeRawStr(L"ab");
    // The count is in characters, not bytes: 2, followed by two characters of four bytes each.
    const std::vector<unsigned char> wideAb = {2, 0, 0, 0, 0x61, 0, 0, 0, 0x62, 0, 0, 0};
    EXPECT_EQ(streamBytes(stream), wideAb);

    stream.writeRawStr("x\xE9y");
    stream.writeRawStr(static_cast<const wchar_t *>(nullptr));
    stream.writeRawStr(L"\x4E2Dz");
    stream.seek(0, PvIO::eSeekBegin);
    wchar_t *wide = nullptr;
    char *narrow = nullptr;
    wchar_t stale[] = L"stale";
    wchar_t *none = stale; // the read of a count of 0 makes it null
    stream.readRawStr(wide);
    ASSERT_NE(wide, nullptr);
    EXPECT_STREQ(wide, L"ab");
    // The read hands over memory that the caller must release with std::free. A count of 0 gives
    // null instead.
    std::free(wide);
    stream.readRawStr(narrow);
    ASSERT_NE(narrow, nullptr);
    EXPECT_STREQ(narrow, "x\xE9y");
    std::free(narrow);
    stream.readRawStr(none);
    EXPECT_EQ(none, nullptr);
    stream.readRawStr(wide);
    ASSERT_NE(wide, nullptr);
    EXPECT_STREQ(wide, L"\x4E2Dz");
    std::free(wide);
    EXPECT_TRUE(stream.isEOS());
}

// The count of a raw string comes from the file: a damaged one must not size an allocation.
TEST(PvIStream, RawStringCountIsCheckedAgainstTheBytesLeft)
{
    struct Case
    {
        const char *fixture;
        bool wide;
        bool valid;
    };

    const Case cases[] = {
            {"rawstr-good.bin", false, true},
            {"rawstr-negative-length.bin", false, false},
            {"rawstr-length-past-end.bin", false, false},
            {"rawstr-huge-length.bin", false, false},
            {"rawstr-negative-length.bin", true, false},
            {"rawstr-huge-length.bin", true, false},
            {"rawstr-wide-short.bin", true, false}, // two characters announced, one present
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + (c.wide ? " wide" : " narrow"));
        // Declared before the buffer and the stream, so the bytes outlive both whether or not the
        // buffer keeps its own copy.
        const std::vector<unsigned char> bytes = streamFixture(c.fixture);
        PvFlatMemBuf buffer;
        buffer.open(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0);
        PvMemStream stream(&buffer);
        Tavo::ErrorStatus thrown = Tavo::eOk;
        char *narrow = reinterpret_cast<char *>(&buffer); // any non-null value
        wchar_t *wide = reinterpret_cast<wchar_t *>(&buffer);
        try {
            if (c.wide)
                stream.readRawStr(wide);
            else
                stream.readRawStr(narrow);
        } catch (const PvErrorStatus &e) {
            thrown = e.errorType();
        }
        if (c.valid) {
            EXPECT_EQ(thrown, Tavo::eOk);
            ASSERT_NE(narrow, nullptr);
            EXPECT_STREQ(narrow, "abcd");
            std::free(narrow);
            continue;
        }
        // All the damaged counts end alike: an error is thrown and the caller's pointer is null,
        // so freeing it afterwards does no harm. The short wide text announces two characters,
        // which need 8 bytes, but has only 4.
        EXPECT_EQ(thrown, Tavo::eInvalidInput);
        // The casts give both branches one type, which the conditional operator needs.
        EXPECT_EQ(c.wide ? static_cast<void *>(wide) : static_cast<void *>(narrow), nullptr);
        EXPECT_EQ(stream.tell(), 4u); // the count is consumed, the text is not
    }
}

TEST(PvBufStream, WithoutABufferIsEmptyAndInert)
{
    PvBufStream stream;
    // With no buffer there is no position, and tell answers with all bits set instead of 0.
    EXPECT_EQ(stream.tell(), ~std::uint64_t(0));
    EXPECT_EQ(stream.length(), 0u);
    EXPECT_TRUE(stream.isEOS());
    stream.seek(5, PvIO::eSeekBegin);
    stream.truncate();
    stream.writeInt32(7);
    std::int32_t value = 99;
    stream.readInt32(value);
    // The failed read throws nothing and leaves the variable untouched, so a caller has to
    // initialise what it reads into.
    EXPECT_EQ(value, 99);
    char *text = reinterpret_cast<char *>(&stream);
    stream.readRawStr(text); // the count stays 0
    EXPECT_EQ(text, nullptr);

    PvFlatMemStream other;
    other.writeInt32(1);
    // Copying in either direction moves nothing here, and the other stream keeps its four bytes.
    stream.copyFrom(&other);
    stream.copyTo(&other);
    EXPECT_EQ(other.length(), 4u);

    // A memory stream without a buffer behaves the same way: resize and reserve are ignored, not
    // errors.
    PvMemStream unbacked;
    EXPECT_EQ(unbacked.memBuf(), nullptr);
    EXPECT_EQ(unbacked.bufSize(), 0u);
    unbacked.resize(8);
    unbacked.reserve(8);
    EXPECT_EQ(unbacked.length(), 0u);
}

TEST(PvMemStream, CopiesBetweenStreamsFromThePosition)
{
    PvFlatMemStream source;
    source.writeRawStr("abcdef");
    source.seek(4, PvIO::eSeekBegin); // past the count
    PvFlatMemStream target;
    target.writeUInt8(0xAA);
    // Takes the six bytes after the source's position and adds them at the target's own position,
    // behind the 0xAA. The source's position is put back afterwards, as the check on tell shows.
    target.copyFrom(&source);
    EXPECT_EQ(streamBytes(target),
              (std::vector<unsigned char>{0xAA, 'a', 'b', 'c', 'd', 'e', 'f'}));
    EXPECT_EQ(source.tell(), 4u);
    target.copyFrom(nullptr);
    EXPECT_EQ(target.length(), 7u);

    PvFlatMemStream sized;
    // Gives the stream a length of 3, which is what limits the copy below.
    sized.resize(3);
    EXPECT_EQ(sized.length(), 3u);
    sized.seek(0, PvIO::eSeekBegin);
    // Offset 5 is the b: four count bytes and the a come before it. Five bytes are left in the
    // source, but only three fit.
    source.seek(5, PvIO::eSeekBegin);
    source.copyTo(&sized); // as many bytes as the destination has left
    EXPECT_EQ(streamBytes(sized), (std::vector<unsigned char>{'b', 'c', 'd'}));
}

TEST(PvFlatMemBufWrapper, WorksInPlaceAndDropsWritesPastTheEnd)
{
    unsigned char block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    PvFlatMemBufWrapper wrapper;
    // The last argument is the starting position. The length is the whole block from the outset,
    // so two bytes remain for writing.
    wrapper.open(block, sizeof block, 6);
    EXPECT_EQ(wrapper.length(), 8u);
    EXPECT_EQ(wrapper.bufSize(), 8u);
    EXPECT_EQ(wrapper.buffer(), block);

    const unsigned char two[2] = {0xA1, 0xA2};
    const unsigned char three[3] = {0xB1, 0xB2, 0xB3};
    // A write that does not fit is dropped as a whole, without an error and without moving the
    // position; a caller must compare tell before and after to notice.
    wrapper.writeBytes(three, 3); // one byte too many: nothing at all
    EXPECT_EQ(block[6], 7);
    EXPECT_EQ(wrapper.tell(), 6u);
    wrapper.writeBytes(two, 2);
    EXPECT_EQ(block[6], 0xA1);
    EXPECT_EQ(block[7], 0xA2);
    EXPECT_EQ(wrapper.tell(), 8u);
    wrapper.writeByte(0xCC); // at the end: dropped
    // The block belongs to the caller and cannot grow, so resize and reserve leave it at 8 bytes.
    wrapper.resize(100);
    EXPECT_EQ(wrapper.reserve(100), 8u);
    EXPECT_EQ(wrapper.length(), 8u);

    // A typed stream over the wrapper reads the caller's bytes.
    PvMemStream stream(&wrapper);
    stream.seek(0, PvIO::eSeekBegin);
    std::uint32_t value = 0;
    stream.readUInt32(value);
    EXPECT_EQ(value, 0x04030201u);
    // Reading a byte by index does not move the position, which is still 4 in the checks below.
    EXPECT_EQ(wrapper.getByte(6), 0xA1);
    std::uint64_t tooFar = 0;
    // Reading past the end throws, unlike writing past it, and leaves the position where it was.
    EXPECT_THROW(stream.readUInt64(tooFar), PvException); // 4 bytes left
    EXPECT_EQ(stream.tell(), 4u);
    stream.writeUInt16(0x0B0A);
    EXPECT_EQ(block[4], 0x0A);
    EXPECT_EQ(block[5], 0x0B);

    // The position is 6 after the two-byte write, so the length drops to 6 while the block itself
    // stays 8 bytes long.
    stream.truncate();
    EXPECT_EQ(wrapper.length(), 6u);
    // Closing only detaches the wrapper; the block is a local array of this test.
    wrapper.close();
    EXPECT_EQ(wrapper.length(), 0u);
    EXPECT_EQ(wrapper.buffer(), nullptr);
    EXPECT_EQ(wrapper.tell(), 0u);
}

// The seeds of the stream fuzzer run through its driver, so the driver is built and kept sound.
TEST(PvStreamFuzz, SeedsReplay)
{
    const std::string dir = std::string(PV_TEST_SOURCE_DIR) + "/../../fuzz/corpus/stream";
    const char *seeds[] = {"memory-ops", "rawstr-huge-wide", "rawstr-negative", "typed-geometry",
                           "typed-strings"};
    for (const char *seed : seeds) {
        SCOPED_TRACE(seed);
        std::ifstream in(dir + "/" + seed, std::ios::binary);
        ASSERT_TRUE(in.good());
        // The extra parentheses around the first iterator keep the line from being parsed as a
        // function declaration.
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                               std::istreambuf_iterator<char>());
        EXPECT_TRUE(PvDbStreamFuzz::drive(bytes.data(), bytes.size()));
    }
    // Every byte value as a selector, and short inputs cut at each length.
    std::vector<unsigned char> all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<unsigned char>(i);
    // The lengths run 0, 17, 34 and so on up to 255, so the driver also meets empty input and
    // inputs that stop in the middle of an operation.
    for (std::size_t n = 0; n <= all.size(); n += 17)
        EXPECT_TRUE(PvDbStreamFuzz::drive(all.data(), n)) << n;
}
