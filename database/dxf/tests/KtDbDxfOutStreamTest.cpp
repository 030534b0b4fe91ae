// The DXF group output stream: text lines and binary groups, reals, escapes and write failures.
#include "KtDbDxfOutStream.h"

#include "KtDbDate.h"
#include "PvFlatMemBuf.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace {

/// A stream over memory; bytes() gives what was written.
struct MemStream
{
    // Members are initialised in the order of their declaration, so buffer must stay declared
    // before stream, which receives it.
    explicit MemStream(short precision) : buffer(new PvFlatMemBuf), stream(buffer, precision) {}

    // The explicit length keeps the NUL bytes of binary output in the string.
    std::string bytes() const
    {
        return std::string(reinterpret_cast<const char *>(buffer->buffer()),
                           static_cast<std::size_t>(buffer->length()));
    }

    PvFlatMemBuf *buffer; // owned by the stream
    KtDbDxfFileOutStream stream;
};

// Also checks that the returned count is the text length without the terminator.
std::string formatted(double value, short precision)
{
    MemStream s(precision);
    char out[KtDbDxfFileOutStream::kDoubleTextSize];
    const int n = s.stream.formatDouble(value, out, sizeof out);
    EXPECT_EQ(n, static_cast<int>(std::strlen(out)));
    return out;
}

/// A buffer whose writes fail after limit bytes, as a full disk does.
class FailingBuf : public PvFlatMemBuf
{
public:
    explicit FailingBuf(std::uint32_t limit) : m_limit(limit) {}

    // The test comes before the write, so a write that does not fit is refused whole. With a limit
    // of 8 and 5 bytes present, 3 more are accepted and 4 are not.
    void writeBytes(const void *buf, std::uint32_t count) override
    {
        if (length() + count > m_limit)
            throw Tavo::eFilerError;
        PvFlatMemBuf::writeBytes(buf, count);
    }

    using PvFlatMemBuf::writeBytes;

private:
    std::uint32_t m_limit;
};

} // namespace

// The width is a minimum filled with blanks on the left: -5 at width 6 gets four blanks, while
// 1071 at width 3 is written whole. INT32_MIN is included because its magnitude does not fit an
// int.
TEST(KtDbDxfOutStream, IntegerLines)
{
    const struct
    {
        int value;
        int width;
        const char *line;
    } cases[] = {
            {5, 3, "  5\r\n"},
            {-5, 6, "    -5\r\n"},
            {1071, 3, "1071\r\n"},
            {0, 3, "  0\r\n"},
            {INT32_MIN, 9, "-2147483648\r\n"},
    };

    for (const auto &c : cases) {
        MemStream s(16);
        s.stream.dxfWrIntQuick(c.value, c.width);
        EXPECT_EQ(s.bytes(), c.line);
    }

    MemStream s(16);
    s.stream.dxfWrCode(999);
    // 64-bit values are padded to 18 characters, so the 14 of this one follow four blanks.
    s.stream.dxfOutInt64(-(1LL << 40));
    EXPECT_EQ(s.bytes(), "999\r\n    -1099511627776\r\n");

    // A code is the integer line of width 3, whichever way it is written.
    for (int code = -10; code <= 1100; ++code) {
        MemStream a(16), b(16);
        a.stream.dxfWrCode(code);
        b.stream.dxfWrIntQuick(code, 3);
        ASSERT_EQ(a.bytes(), b.bytes()) << code;
    }
}

// Precision is the most decimals written, with trailing zeros dropped down to one. A value that
// rounds to zero loses its sign, so -1e-20 gives 0.0. Precision 0 leaves out the point.
TEST(KtDbDxfOutStream, RealText)
{
    const double pi = std::acos(-1.0);

    const struct
    {
        double value;
        short precision;
        const char *text;
    } cases[] = {
            {1.0, 16, "1.0"},
            {0.1, 16, "0.1"},
            {-0.0, 16, "0.0"},
            {-1e-20, 16, "0.0"},
            {1e-20, 16, "0.0"},
            {1.5, 3, "1.5"},
            {2.0, 3, "2.0"},
            {12.0, 0, "12"},
            {-2.25, 16, "-2.25"},
            {pi, 6, "3.141593"},
            // 21 characters in fixed form: short enough to stay fixed.
            {1e20, 16, "100000000000000000000"},
            {std::ldexp(1.0, 100), 16, "1.2676506002282294E+30"},
            // Exponents of 100 and more are written whole; the digits are those of the double
            // nearest the literal (1e150 is slightly below it).
            {1e100, 16, "1.0000000000000000E+100"},
            {1e150, 16, "9.9999999999999998E+149"},
            {-2e150, 16, "-2.0000000000000000E+150"},
            {-1e-150, 16, "0.0"},
            {1e300, 3, "1.000E+300"},
            // Whole numbers: up to fifteen digits the point and one zero, from sixteen none.
            {-7.0, 0, "-7"},
            {-0.0, 0, "0"},
            {12.0, 1, "12.0"},
            {-999999999999999.0, 3, "-999999999999999.0"},
            {123456789012345.0, 16, "123456789012345.0"},
            {1e15, 16, "1000000000000000"},
            {-4503599627370496.0, 16, "-4503599627370496"},
    };

    for (const auto &c : cases)
        EXPECT_EQ(formatted(c.value, c.precision), c.text) << c.value << " at " << c.precision;

    // Values no drawing should hold still give some text and stay within the buffer.
    for (double odd : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::max(),
                       std::numeric_limits<double>::quiet_NaN(), 4.9e-324}) {
        MemStream m(16);
        char out[KtDbDxfFileOutStream::kDoubleTextSize];
        EXPECT_GT(m.stream.formatDouble(odd, out, sizeof out), 0) << odd;
    }

    // The sized form never writes past its buffer.
    MemStream s(16);
    char small[4] = {'#', '#', '#', '#'};
    // 123.5 needs five characters and a terminator, but there are four places. The failure gives
    // -1 and an empty string.
    EXPECT_EQ(s.stream.formatDouble(123.5, small, sizeof small), -1);
    EXPECT_EQ(small[0], 0);
    // Marked again, otherwise the zero left by the first call would satisfy the second check.
    small[0] = '#';
    EXPECT_EQ(s.stream.formatDouble(1234.0, small, sizeof small), -1);
    EXPECT_EQ(small[0], 0);
    EXPECT_EQ(small[3], '#');
}

TEST(KtDbDxfOutStream, TextGroups)
{
    MemStream s(6);
    s.stream.dxfWrSimpleLab(0, "SECTION");
    s.stream.dxfWrCode(1);
    // In text form a control character becomes a caret and a letter, tab giving ^I, and a caret
    // itself becomes a caret and a blank so that the two can be told apart. The byte E9 passes
    // unchanged.
    s.stream.dxfWrString("a^\tb\xE9");
    s.stream.dxfWrCode(3);
    // A null text still writes an empty line, because the code before it needs a value line to
    // keep the pairs in step.
    s.stream.dxfWrString(nullptr);
    // Bytes go out as two hexadecimal digits each, and the count is given separately because the
    // data may contain a NUL.
    s.stream.dxfWrChunk(310, 3, "\x0A\xFF\x00");
    const double xyz[3] = {1.0, -2.5, 0.0};
    // The coordinates step the code by ten: 10, 20 and 30 here, 11 and 21 for the pair below.
    s.stream.dxfWr3Dpt(10, xyz);
    s.stream.dxfWrPt(11, 3.0, 4.0);
    EXPECT_EQ(s.bytes(), "  0\r\nSECTION\r\n"
                         "  1\r\na^ ^Ib\xE9\r\n"
                         "  3\r\n\r\n"
                         "310\r\n0AFF00\r\n"
                         " 10\r\n1.0\r\n 20\r\n-2.5\r\n 30\r\n0.0\r\n"
                         " 11\r\n3.0\r\n 21\r\n4.0\r\n");

    // A long text is written whole.
    MemStream big(6);
    const std::string text(5000, 'x');
    big.stream.dxfWrString((text + "\n").c_str());
    EXPECT_EQ(big.bytes(), text + "^J\r\n");

    KtDbDate date;
    // The second number is milliseconds into the day: 43200000 is half a day, hence .5. Dates
    // carry nine decimals although the stream's precision is 6.
    date.setJulianDate(2451545, 43200000);
    MemStream d(6);
    d.stream.dxfWrDate(40, date);
    EXPECT_EQ(d.bytes(), " 40\r\n2451545.500000000\r\n");
}

// The code decides what the untyped pointer is read as: 16 bits for 70 and 290, a signed byte for
// 80 and 280, 32 bits for 90 and 1071, 64 bits for 160. A pointer to another type would be
// misread.
TEST(KtDbDxfOutStream, IntegerGroupsByCode)
{
    const signed char byte = -1;
    const std::int16_t shortValue = -3;
    const std::int16_t boolValue = 7;
    const std::int32_t longValue = -70000;
    const long long int64Value = 1LL << 40;

    const struct
    {
        int code;
        const void *value;
        const char *text;
        std::string binary;
    } cases[] = {
            {70, &shortValue, " 70\r\n    -3\r\n", std::string("\x46\x00\xFD\xFF", 4)},
            {80, &byte, " 70\r\n    -1\r\n", std::string("\x46\x00\xFF\xFF", 4)},
            {280, &byte, "280\r\n    -1\r\n", std::string("\x18\x01\xFF\xFF", 4)},
            {290, &boolValue, "290\r\n     1\r\n", std::string("\x22\x01\x01", 3)},
            {90, &longValue, " 90\r\n   -70000\r\n", std::string("\x5A\x00\x90\xEE\xFE\xFF", 6)},
            {1071, &longValue, "1071\r\n   -70000\r\n", std::string("\x2F\x04\x90\xEE\xFE\xFF", 6)},
            {160, &int64Value, "160\r\n     1099511627776\r\n",
             std::string("\xA0\x00\x00\x00\x00\x00\x00\x01\x00\x00", 10)},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        MemStream text(6);
        text.stream.dxfWrIVal(c.code, c.value);
        EXPECT_EQ(text.bytes(), c.text);
        MemStream binary(-1);
        binary.stream.dxfWrIVal(c.code, c.value);
        EXPECT_EQ(binary.bytes(), c.binary);
    }
}

TEST(KtDbDxfOutStream, BinaryGroups)
{
    MemStream s(-1);
    s.stream.dxfWrSimpleLab(0, "EOF");
    s.stream.dxfWrCode(1);
    // Binary form needs no escapes: the tab stays as it is and a NUL ends the text.
    s.stream.dxfWrString("a\tb");
    s.stream.dxfWrCode(40);
    s.stream.dxfWrDouble(1.0);
    // A binary chunk is the code, one byte for the count, then the raw data: 36 01, 02, 01 02.
    s.stream.dxfWrChunk(310, 2, "\x01\x02");
    KtDbDate date;
    date.setJulianDate(1, 0);
    s.stream.dxfWrDate(40, date);
    // The literal is split so that a hexadecimal escape cannot swallow the letter after it, as
    // \x00 would with the E of EOF. The length is summed by hand because the text is full of NULs.
    const std::string expected("\x00\x00"
                               "EOF\x00"
                               "\x01\x00"
                               "a\tb\x00"
                               "\x28\x00\x00\x00\x00\x00\x00\x00\xF0\x3F"
                               "\x36\x01\x02\x01\x02"
                               "\x28\x00\x00\x00\x00\x00\x00\x00\xF0\x3F",
                               2 + 4 + 2 + 4 + 10 + 5 + 10);
    EXPECT_EQ(s.bytes(), expected);
}

// The short form stops at 254 since 255 serves as the marker: 1001 is 3E9 in hexadecimal and
// becomes FF E9 03.
TEST(KtDbDxfOutStream, R12BinaryCodesTakeOneByte)
{
    const struct
    {
        int code;
        std::string bytes;
    } cases[] = {
            {0, std::string("\x00", 1)},
            {70, "\x46"},
            {254, "\xFE"},
            // 255 and beyond, and negative codes, follow the byte 255 as two bytes.
            {255, std::string("\xFF\xFF\x00", 3)},
            {1001, "\xFF\xE9\x03"},
            {-2, "\xFF\xFE\xFF"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        MemStream s(-1);
        s.stream.setOneByteCodes(true);
        s.stream.dxfWrCode(c.code);
        EXPECT_EQ(s.bytes(), c.bytes);
    }
    // Text files know no such form.
    MemStream text(6);
    text.stream.setOneByteCodes(true);
    text.stream.dxfWrCode(1001);
    EXPECT_EQ(text.bytes(), "1001\r\n");
}

TEST(KtDbDxfOutStream, WriteFailuresAreKept)
{
    // The raw pointer is kept to read the length later, which is valid while the stream that owns
    // the buffer exists.
    auto *buffer = new FailingBuf(8);
    KtDbDxfFileOutStream stream(buffer, 6);
    EXPECT_EQ(stream.writeError(), Tavo::eOk);
    stream.dxfWrSimpleLab(0, "SECTION"); // 5 bytes of code fit, the value does not
    EXPECT_EQ(stream.writeError(), Tavo::eFilerError);
    // These three bytes would bring the length to exactly 8, so an unchanged length of 5 shows
    // that the kept error blocks them, not the limit.
    stream.dxfWrIntQuick(1, 1); // would fit, but the file is already broken
    EXPECT_EQ(buffer->length(), 5u);
    EXPECT_EQ(stream.writeError(), Tavo::eFilerError);

    // Without a buffer everything is dropped quietly.
    KtDbDxfFileOutStream none(nullptr, 6);
    none.dxfWrSimpleLab(0, "EOF");
    EXPECT_EQ(none.writeError(), Tavo::eOk);
    EXPECT_EQ(none.fileName(), nullptr);
}

TEST(KtDbDxfOutStream, AFileTakesEveryGroupInOrderWhereverItIsAsked)
{
    PvTempDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.path("many.dxf");
    std::string expected;
    {
        // Starts as an error, so finding eOk afterwards proves that create() set it.
        Tavo::ErrorStatus es = Tavo::eNotImplementedYet;
        std::unique_ptr<KtDbDxfFileOutStream> stream(
                KtDbDxfFileOutStream::create(pvWiden(path).c_str(), 16, &es));
        ASSERT_EQ(es, Tavo::eOk);
        // Small groups, one larger than any piece, and the position asked between them.
        for (int i = 0; i < 3000; ++i) {
            stream->dxfWrSimpleLab(1, "abc");
            expected += "  1\r\nabc\r\n";
            if (i == 1500) {
                const std::string big(20000, 'x');
                stream->dxfWrSimpleLab(1, big.c_str());
                expected += "  1\r\n" + big + "\r\n";
            }
            // Asks at 0, 997, 1994 and 2991, on both sides of the large group. The position must
            // include bytes gathered but not yet in the file.
            if (i % 997 == 0) {
                EXPECT_EQ(stream->tell(), expected.size()) << i;
            }
        }
        EXPECT_EQ(stream->writeError(), Tavo::eOk);
    }
    // Opened after the block has destroyed the stream, and in binary mode so that the line ends
    // are compared as written.
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), expected);
}

TEST(KtDbDxfOutStream, WritesAFile)
{
    PvTempDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.path("out.dxf");
    Tavo::ErrorStatus es = Tavo::eNotImplementedYet;
    {
        std::unique_ptr<KtDbDxfFileOutStream> stream(
                KtDbDxfFileOutStream::create(pvWiden(path).c_str(), 16, &es));
        ASSERT_EQ(es, Tavo::eOk);
        ASSERT_NE(stream->fileName(), nullptr);
        stream->dxfWrSimpleLab(0, "EOF");
        stream->flushBuffer();
        EXPECT_EQ(stream->writeError(), Tavo::eOk);
    }
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "  0\r\nEOF\r\n");

    // es still holds eOk from the first stream, so the failure has to be reported anew. A stream
    // object is returned even then, recognisable by its null buffer.
    std::unique_ptr<KtDbDxfFileOutStream> bad(
            KtDbDxfFileOutStream::create(pvWiden(dir.path("no/such/dir/x.dxf")).c_str(), 16, &es));
    EXPECT_NE(es, Tavo::eOk);
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->streamBuf(), nullptr);
}

namespace {

/// The bytes of text where it is printable ASCII without a caret, at most 255 characters long;
/// else "fallback".
std::string plainOrFallback(const wchar_t *text)
{
    std::string bytes;
    for (const wchar_t *c = text; *c; ++c) {
        // The length is tested when a further character arrives, so 255 characters pass and the
        // 256th leads to the fallback.
        if (*c < 0x20 || *c > 0x7E || *c == L'^' || bytes.size() == 255)
            return "fallback";
        bytes += static_cast<char>(*c);
    }
    return bytes;
}

/// Writes a long run of mixed groups, so that the gathered bytes of a file stream end at every
/// place within one of them; the texts a stream does not take in place go as plainOrFallback.
void writeMixedGroups(KtDbDxfFileOutStream &stream)
{
    const double reals[] = {
            0.0,  -0.0, 3.0, -42.0, 1234.5, 0.1, -2.675, 171.887338539247, 1e-7, 123456789012345.0,
            1e16, -0.5};
    const std::wstring longest(255, L'x');
    const std::wstring tooLong(256, L'y');
    const wchar_t *texts[] = {L"AcDbEntity",
                              L"",
                              L"0",
                              L"LAYER-WITH-A-LONG-NAME_42",
                              L"a^b",
                              L"caf\u00e9",
                              longest.c_str(),
                              tooLong.c_str()};
    for (int i = 0; i < 1200; ++i) {
        // Codes and values are paired without regard to what a reader would accept; the bytes are
        // compared, not parsed.
        stream.dxfWrCode(i % 1000);
        stream.dxfWrDouble(reals[i % 12]);
        const char handle[] = "1F2E3D4C5B6A7980";
        // The length runs from 0 to 16, so the handle is cut at each possible place, the empty one
        // included.
        stream.dxfWrSimpleLab(5, handle, static_cast<std::size_t>(i % 17));
        const wchar_t *text = texts[i % 8];
        // A file stream may take the text in place while a memory stream refuses it, and both
        // routes have to give the same bytes. The fallback turns the texts refused by either into
        // the same plain word.
        if (!stream.dxfWrPlainWide(100 + i % 3, text))
            stream.dxfWrSimpleLab(100 + i % 3, plainOrFallback(text).c_str());
        stream.dxfWrShort(static_cast<std::int16_t>(i));
        stream.dxfWrBool(290, i % 2 == 0);
    }
}

} // namespace

TEST(KtDbDxfOutStream, AFileWritesTheBytesThatAMemoryBufferTakesWriteByWrite)
{
    for (const short precision : {16, -1}) {
        SCOPED_TRACE(precision);
        // A memory buffer takes every write as it comes: no group is made in gathered bytes.
        MemStream memory(precision);
        EXPECT_FALSE(memory.stream.dxfWrPlainWide(1, L"abc"));
        // Matches the 255 characters that the file stream accepts in place below, so both outputs
        // start with the same group.
        memory.stream.dxfWrSimpleLab(1, std::string(255, 'x').c_str());
        writeMixedGroups(memory.stream);
        PvTempDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string path = dir.path("mixed.dxf");
        {
            Tavo::ErrorStatus es = Tavo::eNotImplementedYet;
            std::unique_ptr<KtDbDxfFileOutStream> file(
                    KtDbDxfFileOutStream::create(pvWiden(path).c_str(), precision, &es));
            ASSERT_EQ(es, Tavo::eOk);
            // Only printable ASCII without a caret, up to 255 characters, is taken in place.
            EXPECT_TRUE(file->dxfWrPlainWide(1, std::wstring(255, L'x').c_str()));
            // A refused call must leave nothing behind: a stray code line from any of these would
            // make the sizes differ at the end.
            EXPECT_FALSE(file->dxfWrPlainWide(1, std::wstring(256, L'y').c_str()));
            EXPECT_FALSE(file->dxfWrPlainWide(1, L"a^b"));
            EXPECT_FALSE(file->dxfWrPlainWide(1, L"caf\u00e9"));
            EXPECT_FALSE(file->dxfWrPlainWide(1, L"tab\there"));
            EXPECT_FALSE(file->dxfWrPlainWide(1000, L"abc"));
            writeMixedGroups(*file);
            EXPECT_EQ(file->writeError(), Tavo::eOk);
        }
        std::ifstream in(path, std::ios::binary);
        const std::string written(std::istreambuf_iterator<char>(in), {});
        const std::string expected = memory.bytes();
        // Sizes come first for a readable message, and the plain comparison after it avoids
        // printing both outputs in full.
        ASSERT_EQ(written.size(), expected.size());
        EXPECT_TRUE(written == expected);
    }
}
