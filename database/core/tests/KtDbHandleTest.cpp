#include "KtDbHandle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(KtDbHandle, FromText)
{
    struct Case
    {
        const char *name;
        const wchar_t *text;
        std::uint64_t value;
    };

    const Case cases[] = {
            {"null text", nullptr, 0},
            {"empty", L"", 0},
            {"zero", L"0", 0},
            {"upper case", L"1F", 31},
            {"lower case", L"1f", 31},
            {"leading zeros", L"001F", 31},
            {"sixteen digits", L"FFFFFFFFFFFFFFFF", UINT64_MAX},
            {"sixteen with leading zeros", L"000000000000001F", 31},
            {"seventeen characters", L"0000000000000001F", 0},
            {"non-hex digit", L"1G", 0},
            {"non-hex first", L"G1", 0},
            {"prefix", L"0x1F", 0},
            {"sign", L"-1", 0},
            {"space", L" 1F", 0},
            {"non-ASCII", L"1\u00C9", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KtDbHandle(c.text).value(), c.value);
        // Assignment starts again from 0.
        KtDbHandle h(std::uint64_t(77));
        h = c.text;
        EXPECT_EQ(h.value(), c.value);
    }
}

TEST(KtDbHandle, IntoAsciiBuffer)
{
    struct Case
    {
        std::uint64_t value;
        const wchar_t *text;
    };

    const Case cases[] = {
            {0, L"0"},
            {0x1F, L"1F"},
            {0x100, L"100"},
            {0xABCDEF, L"ABCDEF"},
            {UINT64_MAX, L"FFFFFFFFFFFFFFFF"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        wchar_t buffer[17];
        KtDbHandle(c.value).getIntoAsciiBuffer(buffer);
        EXPECT_EQ(std::wstring(buffer), c.text);
        EXPECT_EQ(KtDbHandle(buffer).value(), c.value);
    }
}

TEST(KtDbHandle, ByteForms)
{
    unsigned char count = 99;
    unsigned char bytes[8];
    KtDbHandle(0x0102).getValueBytes(&count, bytes);
    EXPECT_EQ(count, 2);
    const unsigned char expected[8] = {0x02, 0x01, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::string(bytes, bytes + 8), std::string(expected, expected + 8));

    KtDbHandle().getValueBytes(&count, bytes);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(std::string(bytes, bytes + 8), std::string(8, '\0'));

    // setValueBytes reads the opposite order of getValueBytes.
    KtDbHandle h;
    const unsigned char msbFirst[2] = {0x01, 0x02};
    h.setValueBytes(2, msbFirst);
    EXPECT_EQ(h.value(), 0x0102u);
    h.setValueBytes(9, msbFirst);
    EXPECT_EQ(h.value(), 0x0102u) << "a count over 8 leaves the handle";
    h.setValueBytes(2, nullptr);
    EXPECT_EQ(h.value(), 0x0102u);
    h.setValueBytes(0, msbFirst);
    EXPECT_TRUE(h.isNull());

    unsigned char old[8];
    KtDbHandle(0x0102030405060708ull).copyToOldType(old);
    EXPECT_EQ(old[0], 0x01);
    EXPECT_EQ(old[7], 0x08);
    h.copyFromOldType(old);
    EXPECT_EQ(h.value(), 0x0102030405060708ull);
}

TEST(KtDbHandle, Arithmetic)
{
    EXPECT_EQ(KtDbHandle(3) - KtDbHandle(5), -2);
    KtDbHandle h(10);
    h += KtDbHandle(5);
    EXPECT_EQ(h.value(), 15u);
    h -= KtDbHandle(20);
    EXPECT_EQ(h.value(), UINT64_MAX - 4);
    // Comparison is unsigned: the wrapped value is the larger.
    EXPECT_TRUE(h >= KtDbHandle(1));
    EXPECT_FALSE(h <= KtDbHandle(1));
}

} // namespace
