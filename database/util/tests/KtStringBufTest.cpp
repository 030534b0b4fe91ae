/*
 * Checks KtStringBuf, which detects the character format of a stream, reads it line by line and
 * has static writers for text and numbers. Reading tests build a rewound memory stream, pass it to
 * init and call getString until the stream ends; strBufReadAll holds that loop. Writing tests let
 * a writer fill an empty stream and compare its raw bytes, and the round trip feeds such bytes
 * back to the reader. The lead-byte test function is shared state, so the test that replaces it
 * must put the previous one back.
 */
#include "KtStringBuf.h"

#include "KtRxClass.h"
#include "KtStringBufLeadByte.h"
#include "PvDbTestHost.h"
#include "PvFlatMemBuf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using Lines = std::vector<std::wstring>;

// Returns a heap stream positioned at its first byte. The rewind matters because writing leaves
// the position behind the data, where a reader would find nothing. Callers pass the pointer to
// init.
PvFlatMemBuf *strBufStream(const Bytes &bytes)
{
    auto *stream = new PvFlatMemBuf;
    // An empty vector may have a null data pointer, so the write is skipped for it.
    if (!bytes.empty())
        stream->writeBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    stream->rewind();
    return stream;
}

Bytes strBufBytes(const std::string &text)
{
    return Bytes(text.begin(), text.end());
}

Bytes strBufContent(PvFlatMemBuf &stream)
{
    // The buffer can be null when nothing was written; the result is then an empty vector.
    const unsigned char *data = stream.buffer();
    return data ? Bytes(data, data + stream.length()) : Bytes();
}

// Every line up to the end of the stream.
Lines strBufReadAll(const Bytes &bytes)
{
    KtStringBuf reader;
    // The pointer is kept beside the reader because the loop below asks the stream itself for its
    // end.
    PvFlatMemBuf *stream = strBufStream(bytes);
    (void)reader.init(stream);
    Lines lines;
    // The limit of 100 lines stops the loop if a read makes no progress, so the test fails on the
    // comparison and does not hang.
    while (!stream->isEOS() && lines.size() < 100)
        lines.emplace_back(reader.getString().kwszPtr());
    EXPECT_EQ(std::wstring(reader.getString().kwszPtr()), L""); // the end gives empty lines
    return lines;
}

bool strBufTestLeadByte(unsigned char byte)
{
    return byte == 0x81 || byte == 0x82;
}

} // namespace

TEST(KtStringBuf, DetectsTheFormatByItsMark)
{
    // The probe is the value that init must return.
    struct Case
    {
        const char *name;
        Bytes bytes;
        KtStringBuf::CharFormat format;
        std::uint32_t probe;
    };

    // The probe is the leading bytes taken with the first as the lowest: 'a', 'b' gives 0x6261,
    // and the UTF-8 mark followed by 'a' gives 0x61BFBBEF. The bytes FF FE 00 00 also begin with
    // the UTF-16 LE mark, so the longer mark has to win. Empty input gives 1, and so does a stream
    // whose first four bytes read as the number 1.
    const Case cases[] = {
            {"empty", {}, KtStringBuf::kDefault, 1},
            {"01 00 00 00 reads as nothing read", {1, 0, 0, 0, 'x'}, KtStringBuf::kDefault, 1},
            {"utf-8", {0xEF, 0xBB, 0xBF, 'a'}, KtStringBuf::kUtf8, 0x61BFBBEF},
            {"utf-32 le before utf-16 le", {0xFF, 0xFE, 0, 0}, KtStringBuf::kUtf32LE, 0xFEFF},
            {"utf-16 le", {0xFF, 0xFE, 0x41, 0}, KtStringBuf::kUtf16LE, 0xFEFF},
            {"utf-16 le, mark alone", {0xFF, 0xFE}, KtStringBuf::kUtf16LE, 0xFEFF},
            {"utf-16 be", {0xFE, 0xFF, 0, 0x41}, KtStringBuf::kUtf16BE, 0xFFFE},
            {"utf-32 be", {0, 0, 0xFE, 0xFF}, KtStringBuf::kUtf32BE, 0xFFFE0000},
            {"text", {'a', 'b', 'c', 'd'}, KtStringBuf::kAnsi, 0x6261},
            {"one byte", {'a'}, KtStringBuf::kAnsi, 'a'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtStringBuf reader;
        PvFlatMemBuf *stream = strBufStream(c.bytes);
        EXPECT_EQ(reader.init(stream), c.probe);
        EXPECT_EQ(reader.charFormat(), c.format);
        EXPECT_EQ(reader.DetermineCharFormat(), c.format);
        // Detection must leave the stream at its start, because the mark is skipped later, when
        // the first line is read from position 0.
        EXPECT_EQ(stream->tell(), 0u);
    }
    // Without init there is no stream, and each call falls back to a default: kDefault, an empty
    // line or a NUL character.
    KtStringBuf empty;
    EXPECT_EQ(empty.DetermineCharFormat(), KtStringBuf::kDefault);
    EXPECT_EQ(std::wstring(empty.getString().kwszPtr()), L"");
    EXPECT_EQ(empty.ReadChar(), L'\0');
}

TEST(KtStringBuf, ReadsLines)
{
    struct Case
    {
        const char *name;
        Bytes bytes;
        Lines lines;
    };

    // A line feed takes one directly following line feed or carriage return with it. In "a\n\n\nb"
    // the first two therefore end "a" and the third ends an empty line, giving "a", "", "b". The
    // UTF-32 row holds 0x1F600, which is above U+FFFF and reads as one '?'.
    const Case cases[] = {
            {"empty", {}, {}},
            {"utf-8 with mark",
             {0xEF, 0xBB, 0xBF, 'a', '\r', '\n', 0xC3, 0xA9, '\n'},
             {L"a", L"é"}},
            // A single-byte code page: E9 is a character, the line feed after it ends the line.
            {"ansi above 127", {'c', 'a', 'f', 0xE9, '\n', 'x'}, {L"caf\u00E9", L"x"}},
            {"ansi above 127 before cr", {0xFC, '\r', 0xE9}, {L"\u00FC", L"\u00E9"}},
            {"two line feeds are one line end", strBufBytes("a\n\nb"), {L"a", L"b"}},
            {"lone carriage return", strBufBytes("a\rb"), {L"a", L"b"}},
            {"lf cr pair", strBufBytes("a\n\rb\r\n"), {L"a", L"b"}},
            {"three line feeds", strBufBytes("a\n\n\nb"), {L"a", L"", L"b"}},
            {"utf-16 le",
             {0xFF, 0xFE, 'a', 0, 0xE9, 0, '\r', 0, '\n', 0, 0x3B, 0x04},
             {L"a\u00E9", L"\u043B"}},
            {"utf-16 be", {0xFE, 0xFF, 0, 'a', 0, '\n', 0x04, 0x3B}, {L"a", L"\u043B"}},
            {"utf-32 le above U+FFFF",
             {0xFF, 0xFE, 0, 0, 0x00, 0xF6, 0x01, 0, 'b', 0, 0, 0},
             {L"?b"}},
            {"utf-32 be",
             {0, 0, 0xFE, 0xFF, 0, 0, 0x04, 0x3B, 0, 0, 0, '\n', 0, 0, 0, 'c'},
             {L"\u043B", L"c"}},
            // A unit cut short by the end of the stream reads with its missing bytes as 0.
            // Not UTF-32 with a mark running past the end: one empty read, nothing thrown.
            {"utf-16 mark alone", {0xFF, 0xFE}, {L""}},
            {"utf-16 odd length", {0xFF, 0xFE, 'a', 0, 'b'}, {L"ab"}},
            {"utf-16 cut after a line end", {0xFF, 0xFE, 'a', 0, '\n', 0, 'b'}, {L"a", L"b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(strBufReadAll(c.bytes), c.lines);
    }
}

// The mark is skipped only when reading starts at the stream's start.
TEST(KtStringBuf, SkipsTheMarkOnlyAtTheStart)
{
    KtStringBuf reader;
    // The second FF FE sits at offset 6, right after the line feed, so it is ordinary text there.
    PvFlatMemBuf *stream = strBufStream({0xFF, 0xFE, 'a', 0, '\n', 0, 0xFF, 0xFE, 'b', 0});
    ASSERT_EQ(reader.init(stream), 0xFEFFu);
    EXPECT_EQ(std::wstring(reader.getString().kwszPtr()), L"a");
    // The same two bytes now come back as the character U+FEFF in front of the 'b'.
    EXPECT_EQ(std::wstring(reader.getString().kwszPtr()), L"\uFEFFb");
}

// Only a lead byte of a double-byte code page takes the next byte with it. No code page of this
// platform is double-byte, so the test installs its own lead bytes.
TEST(KtStringBuf, PairsOnlyLeadBytes)
{
    const Bytes bytes = {'a', 0x81, 'A', '\n', 0x82, 'B', 'b'};
    // With the platform's own test no byte is a lead byte, so 'A' and 'B' stay characters of their
    // own.
    EXPECT_EQ(strBufReadAll(bytes), (Lines{L"a\u0081A", L"\u0082Bb"}));

    // The setter returns the function it replaces; keeping it is the only way to restore the state
    // for later tests.
    const KtStringBufLeadByteTest previous = ktStringBufSetLeadByteTest(strBufTestLeadByte);
    // The pair reads as one character; the character after a line end is read whole again.
    const Lines paired = strBufReadAll(bytes);
    // Restoring also proves the installation, since the setter must now hand back the function set
    // above.
    EXPECT_EQ(ktStringBufSetLeadByteTest(previous), strBufTestLeadByte);
    // The pair 81 'A' yields only U+0081, so its second byte is consumed and does not appear in
    // the line.
    EXPECT_EQ(paired, (Lines{L"a\u0081", L"\u0082b"}));
    // A lead byte as the last byte of the stream.
    (void)ktStringBufSetLeadByteTest(strBufTestLeadByte);
    // No second byte follows here; the lead byte must still give its character and the stream must
    // still reach its end.
    const Lines last = strBufReadAll({'a', 0x81});
    (void)ktStringBufSetLeadByteTest(previous);
    EXPECT_EQ(last, (Lines{L"a\u0081"}));
}

TEST(KtStringBuf, WritesMarksTextAndNumbers)
{
    // The writer is a plain function pointer, so the lambdas in the table can capture nothing and
    // get the stream as their argument.
    struct Case
    {
        const char *name;
        void (*write)(PvStreamBuf *);
        Bytes bytes;
    };

    // kDefault writes as UTF-16 LE, both for the mark and for text. Escapes depend on the target:
    // narrow "a\\U+00E9" becomes 61 C3 A9 in UTF-8 but keeps its bytes in ANSI, and wide text
    // gains escapes when written as ANSI. Number widths count the sign: -12 takes three characters
    // and gets six spaces to fill nine.
    const Case cases[] = {
            {"mark of the default",
             [](PvStreamBuf *s) { KtStringBuf::WriteUnicodeHeader(KtStringBuf::kDefault, s); },
             {0xFF, 0xFE}},
            {"no mark for ansi",
             [](PvStreamBuf *s) { KtStringBuf::WriteUnicodeHeader(KtStringBuf::kAnsi, s); },
             {}},
            {"mark of utf-32 be",
             [](PvStreamBuf *s) { KtStringBuf::WriteUnicodeHeader(KtStringBuf::kUtf32BE, s); },
             {0, 0, 0xFE, 0xFF}},
            {"mark of utf-8",
             [](PvStreamBuf *s) { KtStringBuf::WriteUnicodeHeader(KtStringBuf::kUtf8, s); },
             {0xEF, 0xBB, 0xBF}},
            {"no mark for an unknown format",
             [](PvStreamBuf *s) { KtStringBuf::WriteUnicodeHeader(KtStringBuf::CharFormat(7), s); },
             {}},
            {"wide text as ansi escapes",
             [](PvStreamBuf *s) { KtStringBuf::WriteString(KtStringBuf::kAnsi, s, L"a\u00E9"); },
             strBufBytes("a\\U+00E9")},
            {"narrow escapes decoded for utf-8",
             [](PvStreamBuf *s) { KtStringBuf::WriteString(KtStringBuf::kUtf8, s, "a\\U+00E9"); },
             {'a', 0xC3, 0xA9}},
            {"narrow text as ansi keeps its bytes",
             [](PvStreamBuf *s) { KtStringBuf::WriteString(KtStringBuf::kAnsi, s, "a\\U+00E9"); },
             strBufBytes("a\\U+00E9")},
            {"default writes utf-16 le",
             [](PvStreamBuf *s) { KtStringBuf::WriteString(KtStringBuf::kDefault, s, L"a\u043B"); },
             {'a', 0, 0x3B, 0x04}},
            {"utf-16 be",
             [](PvStreamBuf *s) { KtStringBuf::WriteString(KtStringBuf::kUtf16BE, s, L"a"); },
             {0, 'a'}},
            {"utf-32 le",
             [](PvStreamBuf *s) { KtStringBuf::WriteString(KtStringBuf::kUtf32LE, s, L"a"); },
             {'a', 0, 0, 0}},
            {"unknown format writes nothing",
             [](PvStreamBuf *s) { KtStringBuf::WriteString(KtStringBuf::CharFormat(-1), s, L"a"); },
             {}},
            {"line end in utf-16 be",
             [](PvStreamBuf *s) { KtStringBuf::WriteNL(KtStringBuf::kUtf16BE, s, false); },
             {0, '\r', 0, '\n'}},
            {"tab and space",
             [](PvStreamBuf *s) {
                 // Two writes in one row show that the second goes behind the first.
                 KtStringBuf::WriteTab(KtStringBuf::kAnsi, s, true);
                 KtStringBuf::WriteSpace(KtStringBuf::kAnsi, s, false);
             },
             strBufBytes("\t ")},
            {"largest uint32",
             [](PvStreamBuf *s) { KtStringBuf::WriteOdUInt32(KtStringBuf::kAnsi, s, 4294967295u); },
             strBufBytes("4294967295")},
            {"int8 padded to six",
             [](PvStreamBuf *s) { KtStringBuf::WriteOdInt8(KtStringBuf::kAnsi, s, 5); },
             strBufBytes("     5")},
            {"int32 padded to nine",
             [](PvStreamBuf *s) { KtStringBuf::WriteOdInt32(KtStringBuf::kAnsi, s, -12); },
             strBufBytes("      -12")},
            {"double",
             [](PvStreamBuf *s) { KtStringBuf::WriteOdDouble(KtStringBuf::kUtf16LE, s, 1.5); },
             {'1', 0, '.', 0, '5', 0, '0', 0, '0', 0, '0', 0, '0', 0, '0', 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvFlatMemBuf stream;
        c.write(&stream);
        EXPECT_EQ(strBufContent(stream), c.bytes);
    }

    // A number longer than the formatting buffer is written whole.
    PvFlatMemBuf stream;
    // Doubles are written with all integer digits and no exponent, so the length grows with the
    // value.
    KtStringBuf::WriteOdDouble(KtStringBuf::kAnsi, &stream, -1e300);
    const Bytes written = strBufContent(stream);
    // Must be a fatal check, because the lines below read the first byte and step back seven from
    // the end.
    ASSERT_EQ(written.size(), 309u); // sign, 301 digits, point, six decimals
    EXPECT_EQ(written.front(), '-');
    EXPECT_EQ(std::string(written.end() - 7, written.end()), ".000000");
}

// What the writers write, the reader reads back, in every format with a mark.
TEST(KtStringBuf, RoundTripsEveryFormat)
{
    // kDefault is left out because it writes the same bytes as UTF-16 LE. ANSI writes no mark, and
    // the reader recognises it by its plain first bytes.
    const KtStringBuf::CharFormat formats[] = {KtStringBuf::kUtf8,    KtStringBuf::kUtf16LE,
                                               KtStringBuf::kUtf16BE, KtStringBuf::kUtf32LE,
                                               KtStringBuf::kUtf32BE, KtStringBuf::kAnsi};
    for (KtStringBuf::CharFormat format : formats) {
        SCOPED_TRACE(format);
        PvFlatMemBuf stream;
        // The mark has to be written first, since the reader looks for it only at the start of the
        // stream.
        KtStringBuf::WriteUnicodeHeader(format, &stream);
        KtStringBuf::WriteString(format, &stream, L"Continuous \u00E9\u043B");
        // Two line ends in a row must read as one empty line: the first CR LF ends the text, the
        // second ends the empty line.
        KtStringBuf::WriteNL(format, &stream, true);
        KtStringBuf::WriteNL(format, &stream, false);
        KtStringBuf::WriteOdUInt16(format, &stream, 42);
        const Bytes bytes = strBufContent(stream);

        // ANSI keeps what its code page lacks as escapes.
        const std::wstring first = format == KtStringBuf::kAnsi ? L"Continuous \\U+00E9\\U+043B"
                                                                : L"Continuous \u00E9\u043B";
        // The 42 is padded to six characters, so four spaces come before it.
        EXPECT_EQ(strBufReadAll(bytes), (Lines{first, L"", L"    42"}));
    }
}

TEST(KtStringBuf, TypeTablesAndSwaps)
{
    using F = KtStringBuf;
    // Both tables are indexed by the numeric value of the format, so their order must follow the
    // enum. Index 7 is no known format and gives no mark and a unit of 1.
    const int headerSizes[] = {0, 0, 3, 2, 2, 4, 4, 0};
    const int unitSizes[] = {1, 1, 1, 2, 2, 4, 4, 1};
    for (int f = 0; f < 8; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(F::GetUnicodeHeaderSizeForType(F::CharFormat(f)), headerSizes[f]);
        // Despite its name the method counts bytes: 2 for a UTF-16 unit, 4 for a UTF-32 unit.
        EXPECT_EQ(F::GetUnicodeBitSizeForType(F::CharFormat(f)), unitSizes[f]);
    }
    F::CharFormat format = F::kDefault;
    // Only kDefault is replaced here; the UTF-8 value below passes through unchanged.
    F::DefaultingType(format);
    EXPECT_EQ(format, F::kUtf16LE);
    format = F::kUtf8;
    F::DefaultingType(format);
    EXPECT_EQ(format, F::kUtf8);
    // Unlike DefaultingType, these two also replace a real format that has another unit size:
    // UTF-8 becomes UTF-32 LE, and that in turn becomes UTF-16 LE.
    F::DefaultUTF32Type(format);
    EXPECT_EQ(format, F::kUtf32LE);
    F::DefaultUTF16Type(format);
    EXPECT_EQ(format, F::kUtf16LE);

    std::uint16_t two = 0x1234;
    F::Swap2BytesNumber(two);
    EXPECT_EQ(two, 0x3412);
    std::uint32_t four = 0x12345678;
    F::Swap4BytesNumber(four);
    EXPECT_EQ(four, 0x78563412u);
    wchar_t ch = static_cast<wchar_t>(0x00AB1234);
    // Only the low 16 bits are swapped, 1234 to 3412, and the upper half 00AB stays. The value
    // needs a wchar_t of 32 bits.
    F::Swap2BytesChar(ch);
    EXPECT_EQ(static_cast<std::uint32_t>(ch), 0x00AB3412u);

    const KtStringBuf reader;
    // The argument is the unit as a little-endian load sees it: the bytes 04 3B load as 0x3B04 and
    // swap to 0x043B.
    EXPECT_EQ(reader.FromUTF16BE(0x3B04), L'\u043B');
    EXPECT_EQ(reader.FromUTF32BE(0x3B040000), L'\u043B');
    // The limit lies between these two calls: 0xFFFE still passes, while 0xFFFF becomes '?'.
    EXPECT_EQ(reader.FromUTF32LE(0xFFFF), L'?');
    EXPECT_EQ(reader.FromUTF32LE(0xFFFE), L'\uFFFE');
    EXPECT_EQ(reader.FromANSI(0xE9), L'\u00E9');
}

TEST(KtStringBuf, RuntimeClass)
{
    pvDbTestStartRuntime();
    // The order matters: the runtime is started, the class registered, and then the hierarchy
    // built, which the parent check below relies on.
    KtRxClass *cls = KtStringBuf::rxInit();
    ktrxBuildClassHierarchy();
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(KtStringBuf::desc(), cls);
    EXPECT_EQ(cls->myParent(), KtRxObject::desc());
    const KtStringBuf reader;
    EXPECT_EQ(reader.isA(), cls);
    EXPECT_EQ(KtStringBuf::cast(&reader), &reader);
}
