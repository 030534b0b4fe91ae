// The DXF group input stream: line ends, text decoding, numbers, the binary form, lengths from
// the file and the header pre-parse.
#include "KtDbDxfInputStreamImp.h"
#include "PvCrtShims.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iomanip>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

/// A text or binary file held by a stream that is set up.
struct Stream
{
    KtDbDxfInputStreamImp s;

    explicit Stream(const std::string &bytes)
    {
        s.openBytes(bytes.data(), bytes.size());
        EXPECT_EQ(s.setUp(), Tavo::eOk);
    }
};

/// Every group as "code=value" until the stream stops; "!" marks a failed group.
std::vector<std::string> groupsOf(KtDbDxfInputStreamImp &s)
{
    std::vector<std::string> out;
    while (s.tell() < s.size()) {
        if (!s.resolvingGroup()) {
            out.push_back("!");
            break;
        }
        const int c = s.groupCode();
        std::string v;
        if ((c >= 10 && c <= 19) || (c >= 110 && c <= 119))
            v = std::to_string(s.x());
        else if (c >= 20 && c <= 29)
            v = std::to_string(s.y());
        else if (c >= 30 && c <= 49)
            v = std::to_string(s.z());
        else if (c >= 60 && c <= 79)
            v = std::to_string(s.int16());
        else if (c >= 90 && c <= 99)
            v = std::to_string(s.int32());
        else
            for (int i = 0; i < s.textLength(); ++i)
                v += static_cast<char>(s.textValue()[i]);
        out.push_back(std::to_string(c) + "=" + v);
    }
    return out;
}

/// The sentinel and a first group 0 "SECTION" (the word after the sentinel chooses 2-byte codes).
std::string binaryFile()
{
    return std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0SECTION\0", 32);
}

/// A binary stream past its first group.
struct BinStream : Stream
{
    explicit BinStream(const std::string &bytes) : Stream(bytes)
    {
        EXPECT_TRUE(s.resolvingGroup());
        EXPECT_STREQ(s.textValue(), L"SECTION");
    }
};

template <typename T> void put(std::string &s, T v)
{
    s.append(reinterpret_cast<const char *>(&v), sizeof v);
}

std::string header(const std::string &vars)
{
    return "0\nSECTION\n2\nHEADER\n" + vars + "0\nENDSEC\n";
}

/// Reads the next group after the HEADER section.
void skipHeader(KtDbDxfInputStreamImp &s)
{
    while (s.resolvingGroup()
           && !(s.groupCode() == 0 && std::wcscmp(s.textValue(), L"ENDSEC") == 0)) {
    }
    EXPECT_TRUE(s.resolvingGroup());
}

} // namespace

TEST(KtDbDxfInputStream, LineEndsOfEveryKindGiveTheSameGroups)
{
    const std::vector<std::string> expected = {"0=SECTION",   "2=HEADER", "70=12",
                                               "10=1.500000", "1=",       "0=EOF"};
    for (const char *end : {"\r\n", "\n\r", "\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(end));
        std::string text;
        for (const char *line : {"  0", "SECTION", "  2", "HEADER", " 70", "    12", " 10", "1.5",
                                 "  1", "", "  0", "EOF"})
            text += std::string(line) + end;
        Stream f(text);
        EXPECT_EQ(groupsOf(f.s), expected);
    }
    // The last line needs no line end; a file cut after a code fails that group.
    Stream last("0\nSECTION\n0\nEOF");
    EXPECT_EQ(groupsOf(last.s), (std::vector<std::string>{"0=SECTION", "0=EOF"}));
    Stream cut("0\nSECTION\n0\n");
    EXPECT_EQ(groupsOf(cut.s), (std::vector<std::string>{"0=SECTION", "!"}));
}

TEST(KtDbDxfInputStream, LinesOfEveryLengthEndAtTheirFirstStop)
{
    // A backslash (no escape here), a caret (none of a control character here), a byte of 0x80
    // or more or a line end may fall anywhere in or after a run of plain bytes, and the last
    // line may end with the file (an empty one cannot) or be followed by more.
    for (int length = 1; length <= 40; ++length) {
        for (int at = -1; at < length; ++at) {
            for (const char special : {'\\', '^', '\xe9'}) {
                if (at < 0 && special != '\\')
                    continue;
                std::string value(static_cast<std::size_t>(length), 'a');
                if (at >= 0)
                    value[static_cast<std::size_t>(at)] = special;
                for (const std::string end : {"\r\n", "\n", "\r", "\n\r"}) {
                    for (const std::string more : {"", "  0", "999"}) {
                        SCOPED_TRACE(testing::Message() << length << " " << at << " " << special
                                                        << " " << end.size() << more);
                        std::vector<std::string> expected{"1=" + value, "1=" + value};
                        std::string text = "  1" + end + value + end + "1" + end + value;
                        if (!more.empty()) {
                            text += end + more + end + "0123456789ABCDEFGHIJ" + end + "0" + end
                                    + "EOF";
                            if (more != "999")
                                expected.push_back("0=0123456789ABCDEFGHIJ");
                            expected.push_back("0=EOF");
                        }
                        Stream f(text);
                        EXPECT_EQ(groupsOf(f.s), expected);
                    }
                }
            }
        }
    }
}

TEST(KtDbDxfInputStream, CaretsCommentsAndCodes)
{
    Stream f("1\nA^JB^ C\n999\na comment\n1\n^I\n1\nend^\n1\n^a^@^?^^\n");
    ASSERT_TRUE(f.s.resolvingGroup());
    EXPECT_STREQ(f.s.textValue(), L"A\nB^C");
    ASSERT_TRUE(f.s.resolvingGroup()); // the comment is dropped
    EXPECT_STREQ(f.s.textValue(), L"\t");
    // A caret ending the value, or before a character without control form, is itself.
    ASSERT_TRUE(f.s.resolvingGroup());
    EXPECT_STREQ(f.s.textValue(), L"end^");
    ASSERT_TRUE(f.s.resolvingGroup());
    EXPECT_STREQ(f.s.textValue(), L"^a^@^?\x1e");

    for (const char *bad : {"80\nx\n", "999999\nx\n", "abc\nx\n", "290\n2\n"}) {
        SCOPED_TRACE(bad);
        Stream b(bad);
        EXPECT_FALSE(b.s.resolvingGroup());
    }
    // The codes at each end of the accepted ranges, and those just outside them.
    for (const int code :
         {-9, 79, 90, 149, 160, 179, 210, 239, 270, 399, 410, 479, 1000, 1049, 1070, 1079}) {
        Stream good(std::to_string(code) + "\n1\n");
        EXPECT_TRUE(good.s.resolvingGroup()) << code;
        EXPECT_EQ(good.s.groupCode(), code);
    }
    for (const int code : {-10, 80, 89, 150, 159, 180, 209, 240, 269, 400, 409, 480, 998, 1050,
                           1069, 1080, 32767, -32768}) {
        Stream bad(std::to_string(code) + "\n1\n");
        EXPECT_FALSE(bad.s.resolvingGroup()) << code;
    }
}

TEST(KtDbDxfInputStream, NumbersOfTheTextForm)
{
    struct Case
    {
        const char *text;
        double value;
    };

    const Case cases[] = {
            {"-0", -0.0},   {"1.5e3", 1500.0}, {"  12.25  ", 12.25}, {"0.1", 0.1}, {"-3.75", -3.75},
            {"1.0.0", 1.0}, {"x", NAN},        {"1E-2", 0.01},       {".5", 0.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Stream f(std::string("40\n") + c.text + "\n");
        const bool ok = f.s.resolvingGroup();
        if (std::isnan(c.value)) {
            EXPECT_FALSE(ok);
            continue;
        }
        ASSERT_TRUE(ok);
        EXPECT_DOUBLE_EQ(f.s.z(), c.value);
        EXPECT_EQ(std::signbit(f.s.z()), std::signbit(c.value));
    }
    // Lines whose characters are not one byte each (an escape, a CR LF end, a NUL after the
    // number) read as the characters they decode to.
    const std::pair<std::string, double> decoded[] = {
            {"\\U+0031.5\n", 1.5},
            {"3.5\\U+0020\n", 3.5},
            {"2.5\r\n", 2.5},
            {std::string("7.25\0x\n", 7), 7.25},
    };
    for (const auto &[line, value] : decoded) {
        SCOPED_TRACE(line);
        Stream f("40\n" + line + "40\n8.5\n");
        ASSERT_TRUE(f.s.resolvingGroup());
        EXPECT_EQ(f.s.z(), value);
        ASSERT_TRUE(f.s.resolvingGroup());
        EXPECT_EQ(f.s.z(), 8.5);
    }
    // Reals are read as the nearest double, as strtod reads them, however many digits.
    std::mt19937_64 rng(17);
    std::string lines;
    std::vector<double> expected;
    for (const char *text : {"123456.7890123456", "9007199254740993", "0.3", "1e23",
                             "2.2250738585072011e-308", "4.9e-324", "-1234567.123456789"}) {
        lines += std::string("40\n") + text + "\n";
        expected.push_back(std::strtod(text, nullptr));
    }
    for (int i = 0; i < 2000; ++i) {
        char text[40];
        std::snprintf(text, sizeof text, i % 2 ? "%.17g" : "%.16f",
                      std::uniform_real_distribution<double>(-1e7, 1e7)(rng));
        lines += std::string("40\n") + text + "\n";
        expected.push_back(std::strtod(text, nullptr));
    }
    Stream reals(lines);
    for (const double v : expected) {
        ASSERT_TRUE(reals.s.resolvingGroup());
        ASSERT_EQ(reals.s.z(), v) << std::setprecision(17) << v;
    }

    Stream angle("50\n90\n160\n-12345678901\n 70\n  -7\n");
    ASSERT_TRUE(angle.s.resolvingGroup());
    EXPECT_NEAR(angle.s.angle(), M_PI / 2, 1e-15);
    ASSERT_TRUE(angle.s.resolvingGroup());
    EXPECT_EQ(angle.s.int64(), -12345678901LL);
    ASSERT_TRUE(angle.s.resolvingGroup());
    EXPECT_EQ(angle.s.int16(), -7);
}

TEST(KtDbDxfInputStream, RealsEndWhereTheirLineEnds)
{
    // A real read where it lies in the bytes ends its group at its line end, blanks after it
    // allowed, and the next group follows; a line that goes on after the number, or is too long
    // for a line, reads as before.
    struct Case
    {
        std::string line;
        bool ok;
        double value;
    };

    const Case cases[] = {
            {"1.5 \t\r\n", true, 1.5},
            {"2.5\n\r", true, 2.5},
            {"3.5\r", true, 3.5},
            {"+4.5\n", true, 4.5},
            {"-.25\n", true, -0.25},
            {"6.5x\n", true, 6.5},
            {"7.5" + std::string(2100, ' ') + "\n", false, 0.0},
            {"-\n", false, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.substr(0, 8));
        Stream f("10\n" + c.line + "20\n8.5\n");
        if (!c.ok) {
            EXPECT_FALSE(f.s.resolvingGroup());
            continue;
        }
        ASSERT_TRUE(f.s.resolvingGroup());
        EXPECT_EQ(f.s.x(), c.value);
        ASSERT_TRUE(f.s.resolvingGroup());
        EXPECT_EQ(f.s.groupCode(), 20);
        EXPECT_EQ(f.s.y(), 8.5);
    }
    // The last line needs no line end.
    Stream last("30\n9.25");
    ASSERT_TRUE(last.s.resolvingGroup());
    EXPECT_EQ(last.s.z(), 9.25);
    EXPECT_EQ(last.s.tell(), last.s.size());
}

TEST(KtDbDxfInputStream, IntegersOfTheTextForm)
{
    struct Case
    {
        std::string line;
        bool ok;
        int value;
    };

    // Plain digits are read where they lie; a sign, an escape or no digit at all goes to the
    // general scan, which reads what it can.
    const Case cases[] = {
            {"42", true, 42},
            {" \t-7", true, -7},
            {"12abc", true, 12},
            {"1e3", true, 1},
            {"+5", true, 5},
            {"\\U+0039", true, 9},
            {std::string("3\0x", 3), true, 3},
            {"-", false, 0},
            {"   ", false, 0},
            {"", false, 0},
            {"abc", false, 0},
            {"99999999999999999999", false, 0},
            {"00000000000000000042", true, 42},
            {"1234\t", true, 1234},
            {"123456", true, 123456},
            {"1234567", true, 1234567},
            {"12\r", true, 12},
            {std::string(2100, ' ') + "1", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.substr(0, 24));
        Stream f("70\n" + c.line + "\n70\n8\n");
        ASSERT_EQ(f.s.resolvingGroup(), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(f.s.int16(), c.value);
        // The next group reads from the next line whichever way this one was read.
        ASSERT_TRUE(f.s.resolvingGroup());
        EXPECT_EQ(f.s.groupCode(), 70);
        EXPECT_EQ(f.s.int16(), 8);
    }
    // Codes are read so too, and 32-bit values wrap as the file's unsigned form.
    Stream codes(" +90\n4294967295\n\\U+0039\\U+0030\n-2\n");
    ASSERT_TRUE(codes.s.resolvingGroup());
    EXPECT_EQ(codes.s.groupCode(), 90);
    EXPECT_EQ(codes.s.int32(), -1);
    ASSERT_TRUE(codes.s.resolvingGroup());
    EXPECT_EQ(codes.s.groupCode(), 90);
    EXPECT_EQ(codes.s.int32(), -2);
    // Eighteen digits and more, line ends of each kind and none at the end of the file.
    Stream wide("160\n123456789012345678\n160\r\n1234567890123456789\n\r160\r-42\r\n1071\n7");
    const std::int64_t expected[] = {123456789012345678LL, 1234567890123456789LL, -42};
    for (const std::int64_t value : expected) {
        ASSERT_TRUE(wide.s.resolvingGroup());
        EXPECT_EQ(wide.s.groupCode(), 160);
        EXPECT_EQ(wide.s.int64(), value);
    }
    ASSERT_TRUE(wide.s.resolvingGroup());
    EXPECT_EQ(wide.s.groupCode(), 1071);
    EXPECT_EQ(wide.s.int32(), 7);
}

TEST(KtDbDxfInputStream, EscapesByVersion)
{
    // Before 2007 a \U+ escape is decoded while the line is read and \M+ stays as it is.
    Stream r2000(header("9\n$ACADVER\n1\nAC1015\n") + "1\n\\U+00e9\\M+18140\\x\n");
    ASSERT_EQ(r2000.s.preParseHeader(false), Tavo::eOk);
    skipHeader(r2000.s);
    EXPECT_STREQ(r2000.s.textValue(), L"\u00e9\\M+18140\\x");

    // From 2007 on the text is UTF-8 and a backslash stays a backslash.
    Stream r2007(header("9\n$ACADVER\n1\nAC1021\n") + "1\n\xe4\xbd\xa0\\U+00e9\n1\n\xff\n");
    ASSERT_EQ(r2007.s.preParseHeader(false), Tavo::eOk);
    EXPECT_EQ(r2007.s.encodingMode(), KtDbDxfInputStream::kUtf8);
    skipHeader(r2007.s);
    EXPECT_STREQ(r2007.s.textValue(), L"\u4f60\\U+00e9");
    EXPECT_FALSE(r2007.s.resolvingGroup()); // 0xFF starts no UTF-8 sequence

    // A binary file keeps every byte as one character.
    std::string bin = binaryFile();
    put<short>(bin, 1);
    bin += std::string("\\U+00e9\xe9") + '\0';
    BinStream b(bin);
    ASSERT_TRUE(b.s.resolvingGroup());
    EXPECT_STREQ(b.s.textValue(), L"\\U+00e9\u00e9");
}

TEST(KtDbDxfInputStream, BinaryTextDecodesThroughTheDrawingsEncoding)
{
    // Text of 8 bits or more is UTF-8 from 2007 on and in the drawing's code page before;
    // escapes stay as they are, and nothing is read past a value's zero byte.
    auto file = [](const std::string &vars, const std::string &text) {
        std::string bin = binaryFile();
        auto group = [&bin](short code, const std::string &value) {
            put<short>(bin, code);
            bin += value;
            bin += '\0';
        };
        group(2, "HEADER");
        for (std::size_t at = 0; at < vars.size();) {
            const std::size_t cut = vars.find('|', at);
            const std::size_t valueCut = vars.find('|', cut + 1);
            group(static_cast<short>(std::stoi(vars.substr(at, cut - at))),
                  vars.substr(cut + 1, valueCut - cut - 1));
            at = valueCut == std::string::npos ? vars.size() : valueCut + 1;
        }
        group(0, "ENDSEC");
        group(1, text);
        group(1, "next");
        return bin;
    };

    struct Case
    {
        const char *name;
        std::string vars;
        std::string text;
        const wchar_t *expected;
    };

    const Case cases[] = {
            {"UTF-8 from 2007", "9|$ACADVER|1|AC1021", "\xc3\xa9\xe4\xbd\xa0\\U+00e9",
             L"\u00e9\u4f60\\U+00e9"},
            {"cut UTF-8 stays inside the value", "9|$ACADVER|1|AC1021", "a\xe4\xbd", L"a??"},
            {"code page before 2007", "9|$ACADVER|1|AC1015|9|$DWGCODEPAGE|3|ANSI_1251", "\xc0\x80",
             L"\u0410\u0402"},
            {"no header: one character a byte", "", "\xe9", L"\u00e9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BinStream f(file(c.vars, c.text));
        ASSERT_EQ(f.s.preParseHeader(false), Tavo::eOk);
        skipHeader(f.s);
        EXPECT_STREQ(f.s.textValue(), c.expected);
        ASSERT_TRUE(f.s.resolvingGroup());
        EXPECT_STREQ(f.s.textValue(), L"next");
    }
}

TEST(KtDbDxfInputStream, BinaryForm)
{
    std::string bin = binaryFile();
    put<short>(bin, 0);
    bin += std::string("LINE") + '\0';
    put<short>(bin, 10);
    put<double>(bin, 2.5);
    put<short>(bin, 70);
    put<unsigned short>(bin, 65535);
    put<short>(bin, 90);
    put<int>(bin, -5);
    put<short>(bin, 290);
    bin += '\1';
    put<short>(bin, 310);
    bin += '\3';
    bin += "abc";
    BinStream f(bin);
    EXPECT_TRUE(f.s.isBinary());
    EXPECT_TRUE(f.s.flags() & KtDbDxfInputStreamImp::kTwoByteCodes);
    ASSERT_TRUE(f.s.resolvingGroup());
    EXPECT_STREQ(f.s.textValue(), L"LINE");
    ASSERT_TRUE(f.s.resolvingGroup());
    EXPECT_EQ(f.s.x(), 2.5);
    ASSERT_TRUE(f.s.resolvingGroup());
    EXPECT_EQ(f.s.int16(), 65535); // unsigned
    ASSERT_TRUE(f.s.resolvingGroup());
    EXPECT_EQ(f.s.int32(), -5);
    ASSERT_TRUE(f.s.resolvingGroup());
    EXPECT_EQ(f.s.int16(), 1);
    ASSERT_TRUE(f.s.resolvingGroup());
    ASSERT_EQ(f.s.chunkLength(), 3);
    EXPECT_EQ(std::memcmp(f.s.chunkBytes(), "abc", 3), 0);
    EXPECT_FALSE(f.s.resolvingGroup()); // end of data

    // One-byte codes when the word after the sentinel is not 0; 255 announces a wide code.
    std::string r12("AutoCAD Binary DXF\r\n\x1a\0", 22);
    r12 += '\0';
    r12 += "SECTION";
    r12 += '\0';
    r12 += '\xff';
    put<short>(r12, 1001);
    r12 += std::string("APP") + '\0';
    Stream g(r12);
    EXPECT_FALSE(g.s.flags() & KtDbDxfInputStreamImp::kTwoByteCodes);
    EXPECT_EQ(groupsOf(g.s), (std::vector<std::string>{"0=SECTION", "1001=APP"}));

    // A text value of 2049 characters is read whole, ASCII or not; a longer one fails, and the
    // next group is still read from its place.
    for (const char last : {'a', '\xe9'}) {
        for (const std::size_t size : {std::size_t(2049), std::size_t(2050)}) {
            SCOPED_TRACE(testing::Message() << size << " " << int(last));
            std::string t = binaryFile();
            put<short>(t, 1);
            t += std::string(size - 1, 'a') + last + '\0';
            put<short>(t, 70);
            put<short>(t, 4);
            BinStream h(t);
            ASSERT_EQ(h.s.resolvingGroup(), size == 2049);
            if (size == 2049) {
                EXPECT_EQ(h.s.textLength(), 2049);
                EXPECT_EQ(h.s.textValue()[2048], last == 'a' ? L'a' : L'\u00e9');
            }
            ASSERT_TRUE(h.s.resolvingGroup());
            EXPECT_EQ(h.s.groupCode(), 70);
            EXPECT_EQ(h.s.int16(), 4);
        }
    }

    // A comment code is no code of the binary form, nor is -1.
    for (short code : {999, -1, -10, 1080}) {
        std::string c = binaryFile();
        put<short>(c, code);
        c += std::string("x") + '\0';
        BinStream h(c);
        EXPECT_FALSE(h.s.resolvingGroup()) << code;
    }
}

// Text values of every length up to a few blocks of sixteen bytes, ASCII or with one byte of 0x80
// or more at any place, followed by another group or ending the data: each is read whole and
// the next group from its place.
TEST(KtDbDxfInputStream, BinaryTextsOfEveryLengthAndPlace)
{
    for (std::size_t length = 0; length <= 40; ++length) {
        for (std::size_t high = 0; high <= length; ++high) {
            for (const bool last : {false, true}) {
                SCOPED_TRACE(testing::Message() << length << " " << high << " " << last);
                std::string value(length, 'a');
                std::wstring expected(length, L'a');
                for (std::size_t i = 0; i < length; ++i) {
                    value[i] = static_cast<char>('a' + i % 26);
                    expected[i] = static_cast<wchar_t>(L'a' + i % 26);
                }
                if (high < length) {
                    value[high] = '\xe9';
                    expected[high] = L'\u00e9';
                }
                std::string bin = binaryFile();
                put<short>(bin, 1);
                bin += value + '\0';
                if (!last) {
                    put<short>(bin, 70);
                    put<short>(bin, 7);
                }
                BinStream f(bin);
                ASSERT_TRUE(f.s.resolvingGroup());
                EXPECT_EQ(f.s.textLength(), static_cast<int>(length));
                EXPECT_EQ(std::wstring(f.s.textValue()), expected);
                if (last) {
                    EXPECT_EQ(f.s.tell(), f.s.size());
                } else {
                    ASSERT_TRUE(f.s.resolvingGroup());
                    EXPECT_EQ(f.s.groupCode(), 70);
                    EXPECT_EQ(f.s.int16(), 7);
                }
            }
        }
    }
}

TEST(KtDbDxfInputStream, LengthsFromTheFileStayInsideTheData)
{
    // A chunk length of 128 or more is read as the byte count it is; later groups stay aligned.
    std::string big = binaryFile();
    put<short>(big, 310);
    big += '\xc8';
    big += std::string(200, 'z');
    put<short>(big, 8);
    big += std::string("L") + '\0';
    BinStream a(big);
    ASSERT_TRUE(a.s.resolvingGroup());
    EXPECT_EQ(a.s.chunkLength(), 200);
    ASSERT_TRUE(a.s.resolvingGroup());
    EXPECT_STREQ(a.s.textValue(), L"L");

    // A chunk longer than the data left fails without reading past it.
    std::string cut = binaryFile();
    put<short>(cut, 310);
    cut += '\x40';
    cut += "short";
    BinStream b(cut);
    EXPECT_FALSE(b.s.resolvingGroup());

    // A binary text beyond the buffer fails, but the stream moves past it whole.
    std::string longText = binaryFile();
    put<short>(longText, 1);
    longText += std::string(5000, 'q') + '\0';
    put<short>(longText, 8);
    longText += std::string("L") + '\0';
    BinStream c(longText);
    EXPECT_FALSE(c.s.resolvingGroup());
    ASSERT_TRUE(c.s.resolvingGroup());
    EXPECT_STREQ(c.s.textValue(), L"L");

    // A text line over 2049 characters fails; one of 2049 is read.
    Stream ok("1\n" + std::string(2049, 'a') + "\n");
    ASSERT_TRUE(ok.s.resolvingGroup());
    EXPECT_EQ(ok.s.textLength(), 2049);
    Stream tooLong("1\n" + std::string(2050, 'a') + "\n");
    EXPECT_FALSE(tooLong.s.resolvingGroup());
}

TEST(KtDbDxfInputStream, HeaderPreParse)
{
    KtDbDxfInputStreamImp notSetUp;
    EXPECT_EQ(notSetUp.preParseHeader(false), Tavo::eNotInitializedYet);
    KtDbDxfInputStreamImp missing(L"/nonexistent/x.dxf");
    EXPECT_EQ(missing.setUp(), Tavo::eBadDxfFile);

    struct Case
    {
        const char *name;
        std::string vars;
        Tavo::ErrorStatus status;
        int version;
        const wchar_t *seed;
        bool handles;
    };

    const Case cases[] = {
            {"no variables", "", Tavo::eOk, 16, L"1", false},
            {"2000 with seed", "9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\n2A0\n", Tavo::eOk, 23,
             L"2A0", true},
            {"lower-case name", "9\n$acadver\n1\nAC1018\n9\n$HANDSEED\n5\nFF\n", Tavo::eOk, 25,
             L"FF", true},
            {"seed missing whatever HANDLING says", "9\n$ACADVER\n1\nAC1015\n9\n$HANDLING\n70\n1\n",
             Tavo::eOk, 23, L"1", false},
            {"AC1010 refused", "9\n$ACADVER\n1\nAC1010\n", Tavo::eUnknownDxfFileFormat, 32766, L"",
             true},
            {"newer version", "9\n$ACADVER\n1\nAC1032\n", Tavo::eUnknownDxfFileFormat, 32766, L"",
             true},
            {"version without its group", "9\n$ACADVER\n70\n1\n", Tavo::eInvalidDxfCode, 32766, L"",
             true},
            {"long seed cut to 17", "9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\n0123456789ABCDEF01\n",
             Tavo::eOk, 23, L"0123456789ABCDEF0", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Stream f(header(c.vars));
        EXPECT_EQ(f.s.preParseHeader(false), c.status);
        EXPECT_EQ(f.s.version(), c.version);
        if (c.status != Tavo::eOk)
            continue;
        EXPECT_STREQ(f.s.handleSeed(), c.seed);
        EXPECT_EQ(f.s.handlesPresent(), c.handles);
        // The read position is where it was.
        EXPECT_EQ(f.s.tell(), 0);
        EXPECT_EQ(f.s.lineCount(), 0);
    }
    // A header cut before its end cannot be scanned.
    Stream cut("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n");
    EXPECT_EQ(cut.s.preParseHeader(false), Tavo::eInvalidDxfCode);
}

TEST(KtDbDxfInputStream, EightBitTextDecodesThroughTheDrawingsCodePage)
{
    wchar_t probe[4] = {};
    if (!IsValidCodePage(1251) || MultiByteToWideChar(1251, 0, "\xc0", 1, probe, 4) != 1
        || probe[0] != L'\u0410')
        GTEST_SKIP() << "the base layer's conversions do not know the Windows code pages yet";

    struct Case
    {
        const char *codePage;
        std::string bytes;
        const wchar_t *text;
    };

    const Case cases[] = {
            {"ANSI_1252", "\xe9\x80", L"\u00e9\u20ac"},
            {"ANSI_1251", "\xc0", L"\u0410"},
            {"ANSI_936", "\xc4\xe3", L"\u4f60"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.codePage);
        Stream f(header(std::string("9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\n") + c.codePage
                        + "\n")
                 + "1\n" + c.bytes + "\n");
        ASSERT_EQ(f.s.preParseHeader(false), Tavo::eOk);
        skipHeader(f.s);
        EXPECT_STREQ(f.s.textValue(), c.text);
    }

    // A stream code page that is not an 8-bit one reads as Western European.
    for (int codePage : {0, 1200}) {
        SCOPED_TRACE(codePage);
        KtDbDxfInputStream line;
        line.openBytes("\xe9\x80\n", 3);
        line.setCodePage(codePage);
        wchar_t out[KtDbDxfInputStream::kLineCapacity];
        int length = 0;
        ASSERT_TRUE(line.readString(out, length));
        EXPECT_STREQ(out, L"\u00e9\u20ac\n");
    }
}

TEST(KtDbDxfInputStream, FilesAreReadWholeWhateverSizeTheyTell)
{
    // Sizes around the first read of a file that tells no size and the mapped block; each file
    // read with its size told, with none told (a pipe), and with a size told too small (a file
    // grown since).
    struct Case
    {
        const char *name;
        std::size_t size;
    };

    const Case cases[] = {
            {"empty", 0},
            {"one byte", 1},
            {"first read", std::size_t(1) << 16},
            {"first read and one", (std::size_t(1) << 16) + 1},
            {"a mapped block", std::size_t(2) << 20},
            {"several mapped blocks", (std::size_t(5) << 20) + 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A pattern that repeats at no block size.
        std::string bytes(c.size, '\0');
        for (std::size_t i = 0; i < c.size; ++i)
            bytes[i] = static_cast<char>(i * 131 + (i >> 9));
        for (const std::size_t hint : {c.size, std::size_t(0), c.size / 3}) {
            std::FILE *file = std::tmpfile();
            ASSERT_NE(file, nullptr);
            ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
            std::rewind(file);
            KtDbDxfInputBytes read;
            EXPECT_TRUE(read.readFile(file, hint));
            EXPECT_FALSE(std::ferror(file));
            std::fclose(file);
            ASSERT_EQ(read.size(), c.size) << "hint " << hint;
            // A large file of the size told is read in pieces, the rest after its stream closed.
            EXPECT_EQ(read.filled() < read.size(),
                      hint == c.size && c.size > (std::size_t(4) << 20));
            EXPECT_TRUE(read.fillTo(read.size()));
            ASSERT_EQ(read.filled(), c.size);
            EXPECT_TRUE(c.size == 0 || std::memcmp(read.data(), bytes.data(), c.size) == 0);
        }
        KtDbDxfInputBytes copy;
        EXPECT_TRUE(copy.assign(bytes.data(), bytes.size()));
        ASSERT_EQ(copy.size(), c.size);
        EXPECT_TRUE(c.size == 0 || std::memcmp(copy.data(), bytes.data(), c.size) == 0);
    }

    // A text file of a mapped size reads its groups to the end.
    std::string text;
    while (text.size() < (std::size_t(3) << 20))
        text += "  0\r\nLINE\r\n 10\r\n1.5\r\n";
    text += "0\r\nEOF\r\n";
    const std::string path =
            testing::TempDir() + "dxfinputbytes-" + std::to_string(getpid()) + ".dxf";
    std::FILE *out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), out), text.size());
    std::fclose(out);
    const std::wstring wide(path.begin(), path.end());
    KtDbDxfInputStreamImp s(wide.c_str());
    ASSERT_EQ(s.setUp(), Tavo::eOk);
    ASSERT_EQ(s.size(), static_cast<std::int64_t>(text.size()));
    const std::vector<std::string> groups = groupsOf(s);
    std::remove(path.c_str());
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups.back(), "0=EOF");
    EXPECT_EQ(groups.size() % 2, 1u);
}

TEST(KtDbDxfInputStream, AFolderIsRefusedAsAFile)
{
    const std::string path =
            testing::TempDir() + "dxfinputfolder-" + std::to_string(getpid()) + ".dxf";
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    const std::wstring wide(path.begin(), path.end());
    KtDbDxfInputStream s;
    EXPECT_EQ(s.create(wide.c_str()), Tavo::eFileAccessErr);
    KtDbDxfInputStreamImp imp(wide.c_str());
    EXPECT_NE(imp.setUp(), Tavo::eOk);
    ::rmdir(path.c_str());
}

TEST(KtDbDxfInputStream, BytesGivenBackAreReadAgainBySeeksBackToThem)
{
    // A file of several huge pages whose groups tell where they stand.
    std::string text;
    for (int i = 0; text.size() < (std::size_t(9) << 20); ++i)
        text += "  0\nLINE\n  5\n" + std::to_string(i) + "\n 10\n" + std::to_string(i) + ".25\n";
    text += "  0\nEOF\n";
    const std::string path =
            testing::TempDir() + "dxfinputrelease-" + std::to_string(getpid()) + ".dxf";
    const auto write = [&path](const std::string &bytes) {
        std::FILE *out = std::fopen(path.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), out), bytes.size());
        std::fclose(out);
    };
    write(text);
    const std::wstring wide(path.begin(), path.end());
    std::vector<std::string> whole;
    {
        KtDbDxfInputStreamImp s(wide.c_str());
        ASSERT_EQ(s.setUp(), Tavo::eOk);
        whole = groupsOf(s);
    }
    ASSERT_EQ(whole.back(), "0=EOF");

    // Given back group by group from the start, the groups read the same; a seek back into
    // bytes given back reads them again from the file, and so does a second pass from the start.
    const auto groupText = [](const KtDbDxfInputStreamImp &s) {
        return std::to_string(s.groupCode()) + "="
               + (s.groupCode() == 10 ? std::to_string(s.x())
                                      : std::string(s.textValue(), s.textValue() + s.textLength()));
    };
    KtDbDxfInputStreamImp s(wide.c_str());
    ASSERT_EQ(s.setUp(), Tavo::eOk);
    const KtDbDxfInputStreamImp::Mark start = s.mark();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        std::vector<std::string> released;
        KtDbDxfInputStreamImp::Mark middle{};
        std::size_t middleIndex = 0;
        while (s.tell() < s.size() && s.resolvingGroup()) {
            released.push_back(groupText(s));
            if (s.tell() > (std::int64_t(4) << 20) && middle.position == 0) {
                middle = s.mark();
                middleIndex = released.size();
            }
            s.releaseBehind();
        }
        EXPECT_TRUE(released == whole);
        s.restore(middle);
        ASSERT_TRUE(s.resolvingGroup());
        ASSERT_LT(middleIndex, whole.size());
        EXPECT_EQ(groupText(s), whole[middleIndex]);
        s.restore(start);
        EXPECT_EQ(s.status(), Tavo::eOk);
    }

    // The bytes go back in whole pages as soon as a run of them lies a quarter MiB behind the
    // position, and not before: the calls in between change nothing.
    {
        std::FILE *file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        KtDbDxfInputBytes bytes;
        ASSERT_TRUE(bytes.readFile(file, text.size()));
        std::fclose(file);
        constexpr std::size_t kRun = std::size_t(1) << 17;
        constexpr std::size_t kBehind = std::size_t(1) << 18;
        constexpr std::size_t kPage = 4096;
        std::size_t held = 0;
        int runs = 0;
        for (std::size_t at = 0; at <= bytes.size(); at += 997) {
            ASSERT_TRUE(bytes.fillTo(at));
            bytes.releaseBefore(at);
            const std::size_t until = at >= kBehind ? (at - kBehind) / kPage * kPage : 0;
            if (at >= kBehind + kRun && until >= held + kRun) {
                held = until;
                ++runs;
            }
            ASSERT_EQ(bytes.heldFrom(), held) << "at " << at;
        }
        EXPECT_GT(runs, 60);
        // Past the end nothing is given back.
        bytes.releaseBefore(bytes.size() + kBehind + kRun);
        EXPECT_EQ(bytes.heldFrom(), held);
    }

    // A file changed since it was read does not give the bytes again: the stream stops with an
    // error instead of reading zeros or other bytes.
    while (s.tell() < s.size() && s.resolvingGroup())
        s.releaseBehind();
    write(text.substr(0, text.size() / 2));
    s.restore(start);
    EXPECT_EQ(s.status(), Tavo::eFileAccessErr);
    EXPECT_FALSE(s.resolvingGroup());

    // Nor are the bytes not read yet taken from a file changed meanwhile: the groups stop early.
    write(text);
    KtDbDxfInputStreamImp changed(wide.c_str());
    ASSERT_EQ(changed.setUp(), Tavo::eOk);
    std::vector<std::string> before;
    while (changed.resolvingGroup()) {
        before.push_back(groupText(changed));
        if (before.size() == 10)
            write(text.substr(0, text.size() / 2));
    }
    EXPECT_EQ(changed.status(), Tavo::eFileAccessErr);
    ASSERT_LT(before.size(), whole.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), whole.begin()));
    std::remove(path.c_str());
}
