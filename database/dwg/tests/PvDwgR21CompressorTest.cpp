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

// The expander's format taken a byte at a time, as plainly as it reads: the status, the count
// of bytes written and the bytes themselves that the expander must give for any stream.
struct R21Expanded
{
    Tavo::ErrorStatus status = Tavo::eOk;
    std::size_t written = 0;
};

R21Expanded r21PlainExpand(const PvBinaryData &in, PvBinaryData &out)
{
    const std::size_t n = in.size();
    std::size_t pos = 0;
    std::size_t o = 0;
    auto done = [&](Tavo::ErrorStatus es) { return R21Expanded{es, o}; };
    // A literal run's length opcode at pos; false when its count bytes pass the input.
    auto literalLength = [&](std::size_t &run) {
        const std::uint8_t op = in[pos++];
        if (op != 0x0F)
            return run = op + 8u, true;
        if (pos >= n)
            return false;
        const std::uint8_t count = in[pos++];
        if (count != 0xFF)
            return run = count + 23u, true;
        run = 278;
        for (;;) {
            if (n - pos < 2)
                return false;
            const std::size_t word = in[pos] | (in[pos + 1] << 8);
            pos += 2;
            run += word;
            if (word != 0xFFFF)
                return true;
        }
    };
    if (n == 0)
        return done(Tavo::eOk);
    std::size_t run = 0;
    if ((in[0] & 0xF0) == 0x20) {
        if (n < 4)
            return done(Tavo::eDwgNeedsRecovery);
        run = in[3] & 7;
        pos = 4;
    } else if (!literalLength(run)) {
        return done(Tavo::eDwgNeedsRecovery);
    }
    for (;;) {
        // A literal run, then the opcode after it as it stands.
        if (o + run > out.size())
            return done(Tavo::eBufferTooSmall);
        if (run > n - pos)
            return done(Tavo::eDwgNeedsRecovery);
        readLiteralData(out.data() + o, in.data() + pos, static_cast<int>(run));
        o += run;
        pos += run;
        if (pos >= n)
            return done(Tavo::eOk);
        std::uint32_t op = in[pos++];
        for (;;) {
            const std::size_t need = op >= 0x30 ? 1 : op >= 0x28 ? 4 : op >= 0x20 ? 3 : 2;
            if (n - pos < need)
                return done(Tavo::eDwgNeedsRecovery);
            const std::uint8_t *b = in.data() + pos;
            pos += need;
            std::size_t length = 0;
            std::size_t offset = 0;
            std::uint8_t last = b[need - 1];
            if (op >= 0x30) {
                length = op >> 4;
                offset = (b[0] >> 3) * 16 + (op & 0x0F) + 1;
            } else if (op >= 0x28) {
                length = 256 + 8 * b[2] + (op & 7) + 256 * (b[3] & 0xF8);
                offset = b[0] + 256 * b[1] + 1;
            } else if (op >= 0x20) {
                length = (b[2] & 0xF8) + (op & 7);
                offset = b[0] + 256 * b[1];
            } else if (op >= 0x10) {
                length = (op & 0x0F) + 3;
                offset = (b[1] >> 3) * 256 + b[0] + 1;
            } else {
                length = (op & 0x0F) + 19 + ((b[1] & 0x80) ? 16 : 0);
                offset = ((b[1] >> 3) & 0x0F) * 256 + b[0] + 1;
            }
            if (o + length > out.size())
                return done(Tavo::eBufferTooSmall);
            if (offset == 0 || offset > o)
                return done(Tavo::eDwgNeedsRecovery);
            for (std::size_t i = 0; i < length; ++i, ++o)
                out[o] = out[o - offset];
            run = last & 7;
            if (run != 0) {
                // Literal bits without bytes at the end are ignored.
                if (pos >= n)
                    return done(Tavo::eOk);
                if (o + run > out.size() || run > n - pos)
                    break;
                readLiteralData(out.data() + o, in.data() + pos, static_cast<int>(run));
                o += run;
                pos += run;
                if (pos >= n)
                    return done(Tavo::eOk);
                op = in[pos++];
                continue;
            }
            if (pos >= n)
                return done(Tavo::eOk);
            op = in[pos++];
            if (op < 0x10) {
                --pos;
                if (!literalLength(run))
                    return done(Tavo::eDwgNeedsRecovery);
                break;
            }
            if (op >= 0xF0)
                op &= 0x0F;
        }
    }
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

// The expander against the format read plainly, over a whole stream cut at every length and
// over damaged ones: the steps it takes where the room is ample and the checked steps near the
// ends give the same bytes, counts and statuses. The stream has near and far matches, long ones
// followed by a few literals, and ends in a literal run.
TEST(PvDwgR21Compressor, ExpandsAsTheFormatReads)
{
    PvBinaryData in = r21Sample("text", 2000);
    const PvBinaryData far = r21Sample("far repeats", 10000);
    const PvBinaryData noise = r21Sample("random", 400);
    const PvBinaryData fresh = r21Sample("random", 200);
    in.insert(in.end(), far.begin(), far.end());
    in.insert(in.end(), noise.begin(), noise.end());
    // Matches of 70 that only the block above holds, each followed by 1 to 5 literals.
    for (std::size_t k = 0; k < 5; ++k) {
        in.insert(in.end(), noise.begin() + 70 * k, noise.begin() + 70 * k + 70);
        in.insert(in.end(), fresh.begin() + 10 * k, fresh.begin() + 11 * k + 1);
    }
    in.insert(in.end(), fresh.begin() + 100, fresh.end());
    const PvBinaryData packed = r21Compress(in);
    PvDwgR21Compressor coder;
    auto compare = [&coder](const PvBinaryData &stream, std::size_t size) {
        PvBinaryData want(size, 0xCC);
        const R21Expanded plain = r21PlainExpand(stream, want);
        want.resize(size + 32, 0xCC);
        PvBinaryData got(size + 32, 0xCC);
        coder.decompress(stream.data(), static_cast<std::uint32_t>(stream.size()), got.data(),
                         static_cast<std::uint32_t>(size));
        EXPECT_EQ(coder.lastStatus(), plain.status);
        EXPECT_EQ(coder.lastLength(), plain.written);
        EXPECT_EQ(got, want);
        return !testing::Test::HasFailure();
    };
    for (std::size_t size = 0; size <= in.size() + 40; ++size)
        ASSERT_TRUE(compare(packed, size)) << "cut at " << size;
    std::mt19937 rng(2007);
    for (int trial = 0; trial < 300; ++trial) {
        PvBinaryData stream = packed;
        for (int k = 1 + static_cast<int>(rng() % 4); k > 0; --k)
            stream[rng() % stream.size()] = static_cast<std::uint8_t>(rng());
        for (std::size_t size : {in.size() + 100, in.size()})
            ASSERT_TRUE(compare(stream, size)) << "damaged " << trial << " into " << size;
    }
}
