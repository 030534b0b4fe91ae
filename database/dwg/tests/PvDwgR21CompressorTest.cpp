// The 2007 coder: its byte stream, the literal order and round trips.
#include "PvDwgR21Compressor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

PvBinaryData r21Compress(const PvBinaryData &input)
{
    PvDwgR21Compressor coder;
    PvBinaryData out;
    coder.compress(input, out);
    return out;
}

PvBinaryData r21Sample(const std::string &kind, std::size_t n)
{
    PvBinaryData b(n);
    std::mt19937 rng(static_cast<unsigned>(n) * 7919u + static_cast<unsigned>(kind.size()));
    for (std::size_t i = 0; i < n; ++i) {
        if (kind == "zeros")
            b[i] = 0;
        else if (kind == "random")
            b[i] = static_cast<std::uint8_t>(rng());
        else if (kind == "short period")
            b[i] = static_cast<std::uint8_t>("abcab"[i % 5]);
        else if (kind == "text")
            b[i] = static_cast<std::uint8_t>("LINE\0 0\n  8\nLayer 1\n"[i % 21] + (i / 997) % 3);
        else // "far repeats": random blocks repeated 9000 and 40000 bytes later
            b[i] = i >= 40000 && (i / 100) % 2      ? b[i - 40000]
                   : i >= 9000 && (i / 50) % 3 == 0 ? b[i - 9000]
                                                    : static_cast<std::uint8_t>(rng() % 7);
    }
    return b;
}

// A de Bruijn sequence over 41 symbols: its 68,921 3-byte windows all differ, so nothing in it
// matches and the coder stores it as one literal run.
PvBinaryData r21NoRepeats(std::size_t n)
{
    const int k = 41;
    PvBinaryData out;
    std::vector<int> a(3 * k, 0);
    auto db = [&](auto &&self, int t, int p) -> void {
        if (t > 3) {
            if (3 % p == 0)
                for (int j = 1; j <= p; ++j)
                    out.push_back(static_cast<std::uint8_t>(a[j]));
            return;
        }
        a[t] = a[t - p];
        self(self, t + 1, p);
        for (int j = a[t - p] + 1; j < k; ++j) {
            a[t] = j;
            self(self, t + 1, t);
        }
    };
    db(db, 1, 1);
    out.resize(n);
    return out;
}

} // namespace

TEST(PvDwgR21Compressor, StreamBytes)
{
    EXPECT_TRUE(r21Compress({}).empty());
    EXPECT_EQ(r21Compress({0x7A}), (PvBinaryData{0x20, 0x00, 0x00, 0x01, 0x7A}));
    EXPECT_EQ(r21Compress({0x01, 0x02}), (PvBinaryData{0x20, 0x00, 0x00, 0x02, 0x02, 0x01}));
    // One literal, then a match at offset 1 of length 39 in the 19..50 form.
    EXPECT_EQ(r21Compress(PvBinaryData(40, 0x55)),
              (PvBinaryData{0x20, 0x00, 0x00, 0x01, 0x55, 0x04, 0x00, 0x80}));
}

TEST(PvDwgR21Compressor, LiteralLengthOpcodes)
{
    struct Case
    {
        std::size_t n;
        PvBinaryData head;
    };

    const Case cases[] = {
            {7, {0x20, 0x00, 0x00, 0x07}},
            {8, {0x00}},
            {22, {0x0E}},
            {23, {0x0F, 0x00}},
            {277, {0x0F, 0xFE}},
            {278, {0x0F, 0xFF, 0x00, 0x00}},
            {65813, {0x0F, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        const PvBinaryData in = r21NoRepeats(c.n);
        PvBinaryData out = r21Compress(in);
        ASSERT_GE(out.size(), c.head.size());
        EXPECT_EQ(PvBinaryData(out.begin(), out.begin() + c.head.size()), c.head);
        EXPECT_EQ(out.size(), c.head.size() + c.n);
    }
}

TEST(PvDwgR21Compressor, MatchForms)
{
    // A literal start then a repeat: the opcode of the match right after the literal run.
    struct Case
    {
        const char *name;
        std::size_t distance, length;
        PvBinaryData match;
    };

    const Case cases[] = {
            {"15 at 512 after literals", 512, 15, {0xFF, 0xF8}},
            {"3 at 8192", 8192, 3, {0x10, 0xFF, 0xF8}},
            {"4 at 8193", 8193, 4, {0x24, 0x01, 0x20, 0x00}},
            {"300 at 60000", 60000, 300, {0x2C, 0x5F, 0xEA, 0x05, 0x00}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Unique bytes (a counter over pairs) so that nothing but the planted repeat matches.
        PvBinaryData in(c.distance + c.length);
        for (std::size_t i = 0; i < c.distance; ++i)
            in[i] = static_cast<std::uint8_t>(i & 1 ? (i >> 1) : (i >> 9) ^ 0x80);
        for (std::size_t i = 0; i < c.length; ++i)
            in[c.distance + i] = in[i];
        // The planted repeat must be the only one: check the round trip and find the opcode.
        PvDwgR21Compressor coder;
        PvBinaryData out, back;
        coder.compress(in, out);
        ASSERT_GE(out.size(), c.match.size());
        EXPECT_EQ(PvBinaryData(out.end() - c.match.size(), out.end()), c.match);
        coder.decompress(out, back, static_cast<std::uint32_t>(in.size()));
        EXPECT_EQ(back, in);
    }
}

TEST(PvDwgR21Compressor, LiteralOrderRoundTrips)
{
    PvBinaryData plain(100), stored(100), back(100);
    for (int i = 0; i < 100; ++i)
        plain[i] = static_cast<std::uint8_t>(i + 1);
    for (int n = 1; n <= 100; ++n) {
        SCOPED_TRACE(n);
        writeLiteralData(stored.data(), plain.data(), n);
        readLiteralData(back.data(), stored.data(), n);
        EXPECT_EQ(PvBinaryData(back.begin(), back.begin() + n),
                  PvBinaryData(plain.begin(), plain.begin() + n));
    }
    // Six bytes p0..p5 are stored p5 p1 p2 p3 p4 p0; a group of 32 swaps its quarters.
    writeLiteralData(stored.data(), plain.data(), 6);
    EXPECT_EQ(PvBinaryData(stored.begin(), stored.begin() + 6), (PvBinaryData{6, 2, 3, 4, 5, 1}));
    writeLiteralData(stored.data(), plain.data(), 32);
    EXPECT_EQ(stored[0], 25);
    EXPECT_EQ(stored[31], 8);
}

TEST(PvDwgR21Compressor, RoundTrips)
{
    const char *const kinds[] = {"zeros", "random", "short period", "text", "far repeats"};
    const std::size_t lengths[] = {0, 1, 2, 3, 4, 7, 8, 23, 31, 32, 33, 278, 4096, 29696, 100000};
    PvDwgR21Compressor coder; // one instance for every call, as a file controller uses it
    for (const char *kind : kinds) {
        for (std::size_t n : lengths) {
            SCOPED_TRACE(std::string(kind) + " " + std::to_string(n));
            const PvBinaryData in = r21Sample(kind, n);
            PvBinaryData packed, back;
            coder.compress(in, packed);
            coder.decompress(packed, back, static_cast<std::uint32_t>(n));
            EXPECT_EQ(back, in);
            EXPECT_EQ(coder.lastStatus(), Tavo::eOk);
            EXPECT_EQ(coder.lastLength(), n);
        }
    }
}

TEST(PvDwgR21Compressor, DamagedStreamsStayInBounds)
{
    const PvBinaryData in = r21Sample("text", 3000);
    PvDwgR21Compressor coder;
    PvBinaryData packed;
    coder.compress(in, packed);

    // A short destination takes whole instructions up to the last that fits.
    PvBinaryData small(1000, 0xEE);
    coder.decompress(packed.data(), static_cast<std::uint32_t>(packed.size()), small.data(), 1000);
    EXPECT_EQ(coder.lastStatus(), Tavo::eBufferTooSmall);
    EXPECT_LE(coder.lastLength(), 1000u);
    EXPECT_EQ(PvBinaryData(small.begin(), small.begin() + coder.lastLength()),
              PvBinaryData(in.begin(), in.begin() + coder.lastLength()));

    struct Case
    {
        const char *name;
        PvBinaryData stream;
        Tavo::ErrorStatus status;
    };

    const Case cases[] = {
            {"start cut", {0x20, 0x00}, Tavo::eDwgNeedsRecovery},
            {"literal run past the input", {0x05, 1, 2, 3}, Tavo::eDwgNeedsRecovery},
            {"long count cut", {0x0F, 0xFF, 0xFF}, Tavo::eDwgNeedsRecovery},
            {"match operands cut", {0x20, 0, 0, 1, 9, 0x28, 1}, Tavo::eDwgNeedsRecovery},
            {"match before the output", {0x20, 0, 0, 1, 9, 0x35, 0x08}, Tavo::eDwgNeedsRecovery},
            {"match at offset 0",
             {0x20, 0, 0, 1, 9, 0x23, 0x00, 0x00, 0x08},
             Tavo::eDwgNeedsRecovery},
            {"match past the output",
             {0x20, 0, 0, 1, 9, 0x2F, 0, 0, 0xFF, 0xF8},
             Tavo::eBufferTooSmall},
            {"literal bits without bytes", {0x20, 0, 0, 1, 9, 0x30, 0x03}, Tavo::eOk},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvBinaryData out(64 + 16, 0xCC);
        coder.decompress(c.stream.data(), static_cast<std::uint32_t>(c.stream.size()), out.data(),
                         64);
        EXPECT_EQ(coder.lastStatus(), c.status);
        for (std::size_t i = 64; i < out.size(); ++i)
            EXPECT_EQ(out[i], 0xCC) << i;
    }
}

// Repeats of every short length, near and far, come back exactly, and the expander writes
// nothing past the bytes it expands.
TEST(PvDwgR21Compressor, RepeatsOfEveryShortLengthWriteOnlyTheirBytes)
{
    PvBinaryData in;
    std::uint32_t seed = 21;
    auto noise = [&seed](std::size_t n, PvBinaryData &to) {
        for (std::size_t i = 0; i < n; ++i) {
            seed = seed * 1103515245u + 12345u;
            to.push_back(static_cast<std::uint8_t>(seed >> 16));
        }
    };
    for (std::size_t length = 3; length <= 40; ++length) {
        for (std::size_t distance : {length, length + 1, length + 9, std::size_t(700)}) {
            noise(distance, in);
            const PvBinaryData repeat(in.end() - std::ptrdiff_t(distance),
                                      in.end() - std::ptrdiff_t(distance) + std::ptrdiff_t(length));
            in.insert(in.end(), repeat.begin(), repeat.end());
        }
    }
    PvDwgR21Compressor coder;
    PvBinaryData packed;
    coder.compress(in, packed);
    PvBinaryData back(in.size() + 64, 0xEE);
    coder.decompress(packed.data(), static_cast<std::uint32_t>(packed.size()), back.data(),
                     static_cast<std::uint32_t>(back.size()));
    EXPECT_EQ(coder.lastStatus(), Tavo::eOk);
    ASSERT_EQ(coder.lastLength(), in.size());
    EXPECT_EQ(PvBinaryData(back.begin(), back.begin() + std::ptrdiff_t(in.size())), in);
    EXPECT_EQ(PvBinaryData(back.begin() + std::ptrdiff_t(in.size()), back.end()),
              PvBinaryData(64, 0xEE));
}
