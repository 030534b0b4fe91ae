// The 2004 container's coder: exact streams, every instruction form, round trips over many
// lengths and contents, damaged streams, and the system pages of a real drawing.
#include "PvDwgR18Compressor.h"

#include "PvException.h"
#include "PvTestSupport.h"
#include "TavoErrorStatus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes coded(const Bytes &input)
{
    PvDwgR18Compressor coder;
    PvBinaryData out{0xEE}; // replaced, not appended to
    coder.compress(input, out);
    return out;
}

Bytes expanded(const Bytes &stream, std::uint32_t size)
{
    PvDwgR18Compressor coder;
    PvBinaryData out;
    coder.decompress(stream, out, size);
    return out;
}

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes &p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Bytes in which no three-byte sequence repeats (for counters below 0xAA00): each counter k
// gives hi(k), lo(k), 0xAA.
Bytes distinctBytes(std::size_t n, std::uint32_t first = 0)
{
    Bytes b;
    for (std::uint32_t k = first; b.size() < n; ++k) {
        b.push_back(std::uint8_t(k >> 8));
        b.push_back(std::uint8_t(k));
        b.push_back(0xAA);
    }
    b.resize(n);
    return b;
}

Bytes randomBytes(std::size_t n, std::uint32_t seed)
{
    std::mt19937 gen(seed);
    Bytes b(n);
    for (std::uint8_t &x : b)
        x = std::uint8_t(gen());
    return b;
}

// One match instruction of a stream, as the stream states it.
struct R18Op
{
    char form; // 's' short, 'm' middle, 'f' far
    std::uint32_t offset;
    std::uint32_t length;
    bool longCount;
};

// Walks a stream this coder wrote and lists its matches.
std::vector<R18Op> matchesOf(const Bytes &s)
{
    std::vector<R18Op> ops;
    std::size_t i = 0;
    auto count = [&](std::uint32_t base) {
        std::uint32_t c = 0;
        while (s.at(i) == 0) {
            c += 255;
            ++i;
        }
        return base + c + s.at(i++);
    };
    std::uint32_t lit = 0;
    while (i < s.size()) {
        if (lit != 0) {
            i += lit;
        } else if (s.at(i) < 0x10) {
            const std::uint8_t b = s[i++];
            i += (b != 0 ? b : count(15)) + 3;
        }
        const std::uint8_t op = s.at(i++);
        if (op == 0x11)
            break;
        R18Op r{};
        if (op >= 0x40) {
            r = {'s', ((std::uint32_t(s.at(i)) << 2) | ((op >> 2) & 3)) + 1, (op >> 4) - 1u, false};
            lit = op & 3;
            ++i;
        } else {
            const bool middle = op >= 0x20;
            const std::uint32_t inl = middle ? op & 0x1F : op & 7;
            r.form = middle ? 'm' : 'f';
            r.longCount = inl == 0;
            r.length = (inl != 0 ? inl : count(middle ? 31 : 7)) + 2;
            const std::uint8_t first = s.at(i), second = s.at(i + 1);
            i += 2;
            r.offset = middle ? ((std::uint32_t(second) << 6) | (first >> 2)) + 1
                              : ((first >> 2) | (std::uint32_t(op & 8) << 11)
                                 | (std::uint32_t(second) << 6))
                                        + 0x4000;
            lit = first & 3;
        }
        ops.push_back(r);
    }
    return ops;
}

void expectRoundTrip(const Bytes &input)
{
    const Bytes stream = coded(input);
    PvDwgR18Compressor coder;
    PvBinaryData back;
    coder.decompress(stream, back, static_cast<std::uint32_t>(input.size()));
    ASSERT_EQ(coder.expandedLength(), input.size());
    ASSERT_TRUE(back == input);
    // Each match takes the form its offset and length call for.
    for (const R18Op &op : matchesOf(stream)) {
        ASSERT_GE(op.length, 3u);
        ASSERT_LE(op.offset, 0xBFFFu);
        if (op.offset > 1024) {
            ASSERT_GE(op.length, 4u);
        }
        if (op.offset <= 1024 && op.length <= 14) {
            ASSERT_EQ(op.form, 's');
        } else if (op.offset <= 0x4000) {
            ASSERT_EQ(op.form, 'm');
            ASSERT_EQ(op.longCount, op.length > 33);
        } else {
            ASSERT_EQ(op.form, 'f');
            ASSERT_EQ(op.longCount, op.length > 9);
        }
    }
}

// Inputs whose streams turn on the greedy search's choices: which slot a position probes, which
// one it takes, and where a match stops. Runs of 3 to 40 bytes come back from an offset in the
// kind's range, between bytes of a small alphabet (so that hashes collide and many near matches
// differ in their fourth byte).
Bytes searchInput(int kind, std::size_t n, std::uint32_t seed)
{
    static const std::uint32_t nearest[] = {1, 1, 0x401, 1};
    static const std::uint32_t farthest[] = {8, 0x400, 0xBFFF, 0xC100};
    std::mt19937 gen(seed);
    Bytes b;
    while (b.size() < n) {
        const std::uint32_t r = gen();
        const std::uint32_t offset = nearest[kind] + gen() % (farthest[kind] - nearest[kind] + 1);
        if (r % 3 == 0 || offset > b.size()) {
            b.push_back(std::uint8_t(r >> 8) % 6);
            continue;
        }
        for (std::uint32_t k = 3 + (r >> 8) % 38; k > 0 && b.size() < n; --k)
            b.push_back(b[b.size() - offset]);
    }
    return b;
}

// FNV-1a of the bytes, a short stand-in for a stream written down in full.
std::uint64_t digest(const Bytes &bytes)
{
    std::uint64_t h = 14695981039346656037ull;
    for (std::uint8_t c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace

TEST(PvDwgR18Compressor, ExactStreams)
{
    const Bytes abcd{'A', 'B', 'C', 'D'};
    const Bytes d19 = distinctBytes(19), d23 = distinctBytes(23), d18 = distinctBytes(18);

    struct Case
    {
        const char *name;
        Bytes input;
        Bytes stream;
    };

    const std::vector<Case> cases{
            {"empty", {}, {0x11, 0x00, 0x00}},
            {"30 zeros", Bytes(30, 0), {0x02, 0, 0, 0, 0, 0, 0x37, 0x00, 0x00, 0x11, 0x00, 0x00}},
            {"4 bytes", abcd, concat({{0x01}, abcd, {0x11, 0, 0}})},
            {"18 bytes", d18, concat({{0x0F}, d18, {0x11, 0, 0}})},
            {"19 bytes", d19, concat({{0x00, 0x01}, d19, {0x11, 0, 0}})},
            {"23 bytes of one value", Bytes(23, 7),
             concat({{0x00, 0x05}, Bytes(23, 7), {0x11, 0, 0}})},
            {"23 bytes", d23, concat({{0x00, 0x05}, d23, {0x11, 0, 0}})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(coded(c.input), c.stream);
        EXPECT_EQ(expanded(c.stream, static_cast<std::uint32_t>(c.input.size())), c.input);
    }
}

TEST(PvDwgR18Compressor, LongCountsOfLiteralRuns)
{
    // Run length, then the bytes before the run: 0x00 and the count n - 18.
    const std::vector<std::pair<std::size_t, Bytes>> cases{
            {273, {0x00, 0xFF}},
            {274, {0x00, 0x00, 0x01}},
            {528, {0x00, 0x00, 0xFF}},
            {529, {0x00, 0x00, 0x00, 0x01}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        const Bytes input = distinctBytes(c.first);
        EXPECT_EQ(coded(input), concat({c.second, input, {0x11, 0, 0}}));
        expectRoundTrip(input);
    }
}

TEST(PvDwgR18Compressor, OneToThreeBytesHaveNoCoding)
{
    PvDwgR18Compressor coder;
    for (std::size_t n = 1; n <= 3; ++n) {
        PvBinaryData out{1, 2};
        try {
            coder.compress(Bytes(n, 9), out);
            ADD_FAILURE() << n;
        } catch (const PvErrorStatus &e) {
            EXPECT_EQ(e.errorType(), Tavo::eInvalidInput);
        }
        EXPECT_EQ(out, (PvBinaryData{1, 2}));
    }
}

TEST(PvDwgR18Compressor, ExpandsEveryForm)
{
    // Hand-written streams: literal runs of both forms, matches of the three forms with inline
    // and long lengths, inline literals, overlapping copies, and a stream with no end marker.
    struct Case
    {
        const char *name;
        Bytes stream;
        Bytes expected;
    };

    const Bytes abcd{'a', 'b', 'c', 'd'};
    Bytes far(0x4000 + 8);
    for (std::size_t i = 0; i < far.size(); ++i)
        far[i] = std::uint8_t(i * 7 + (i >> 8));
    // 0x4007 distinct-ish bytes, then a far match of 5 at offset 0x4001 (o = 1).
    const Bytes farLits(far.begin(), far.begin() + 0x4007);
    Bytes farStream{0x00};
    for (std::uint32_t n = 0x4007 - 18; n >= 256; n -= 255)
        farStream.push_back(0x00);
    farStream.push_back(std::uint8_t((0x4007 - 18 - 1) % 255 + 1));
    farStream.insert(farStream.end(), farLits.begin(), farLits.end());
    farStream.insert(farStream.end(), {0x13, 0x04, 0x00, 0x11, 0x00, 0x00});
    Bytes farExpected = farLits;
    farExpected.insert(farExpected.end(), farLits.begin() + 6, farLits.begin() + 11);

    const std::vector<Case> cases{
            {"short, offset 4, length 3, one literal",
             {0x01, 'a', 'b', 'c', 'd', 0x4D, 0x00, 'x', 0x11, 0, 0},
             {'a', 'b', 'c', 'd', 'a', 'b', 'c', 'x'}},
            {"short overlapping, offset 1, length 14",
             {0x01, 'a', 'b', 'c', 'd', 0xF0, 0x00, 0x11, 0, 0},
             concat({abcd, Bytes(14, 'd')})},
            {"middle, offset 2, length 33",
             {0x01, 'a', 'b', 'c', 'd', 0x3F, 0x04, 0x00, 0x11, 0, 0},
             [] {
                 Bytes b{'a', 'b', 'c', 'd'};
                 for (int i = 0; i < 33; ++i)
                     b.push_back(b[b.size() - 2]);
                 return b;
             }()},
            {"middle overlapping, offset 10, length 33, literals after",
             {0x07, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j',  0x3F, 0x24, 0x00,
              0x06, 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 0x11, 0,    0},
             [] {
                 Bytes b{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'};
                 for (int i = 0; i < 33; ++i)
                     b.push_back(b[b.size() - 10]);
                 for (char c = 'k'; c <= 's'; ++c)
                     b.push_back(std::uint8_t(c));
                 return b;
             }()},
            {"middle with a long count: length 33 + 256",
             {0x01, 'a', 'b', 'c', 'd', 0x20, 0x00, 0x01, 0x00, 0x00, 0x11, 0, 0},
             concat({abcd, Bytes(289, 'd')})},
            {"far, offset 0x4001, length 5", farStream, farExpected},
            {"ends when the last match uses up the input",
             {0x01, 'a', 'b', 'c', 'd', 0x4C, 0x00},
             {'a', 'b', 'c', 'd', 'a', 'b', 'c'}},
            {"long literal after a match",
             concat({{0x01, 'a', 'b', 'c', 'd', 0x4C, 0x00, 0x01}, abcd, {0x11}}),
             {'a', 'b', 'c', 'd', 'a', 'b', 'c', 'a', 'b', 'c', 'd'}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDwgR18Compressor coder;
        Bytes out(c.expected.size());
        coder.decompress(c.stream.data(), static_cast<std::uint32_t>(c.stream.size()), out.data(),
                         static_cast<std::uint32_t>(out.size()));
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(coder.expandedLength(), c.expected.size());
    }

    // Bit 3 of a far opcode is bit 14 of offset - 0x4000: offset 0xBFFF.
    Bytes big = randomBytes(0xBFFF + 4, 5);
    Bytes bigStream{0x00};
    for (std::uint32_t n = 0xBFFF + 4 - 18; n >= 256; n -= 255)
        bigStream.push_back(0x00);
    bigStream.push_back(std::uint8_t((0xBFFF + 4 - 18 - 1) % 255 + 1));
    bigStream.insert(bigStream.end(), big.begin(), big.end());
    bigStream.insert(bigStream.end(), {0x1A, 0xFC, 0xFF, 0x11, 0, 0}); // length 4, o = 0x7FFF
    Bytes want = big;
    want.insert(want.end(), big.begin() + 4 + 1 - 1, big.begin() + 4 + 4);
    EXPECT_EQ(expanded(bigStream, static_cast<std::uint32_t>(want.size())), want);
}

TEST(PvDwgR18Compressor, RoundTripsLengthsAndContents)
{
    const Bytes text = [] {
        const std::string s = "LINE\n  8\nWALLS\n 10\n12.5\n 20\n-3.25\n 30\n0.0\n 62\n256\n";
        return Bytes(s.begin(), s.end());
    }();
    auto repeat = [](const Bytes &unit, std::size_t n) {
        Bytes b;
        while (b.size() < n)
            b.insert(b.end(), unit.begin(), unit.end());
        b.resize(n);
        return b;
    };
    auto withFarRepeats = [](std::size_t n, std::size_t distance) {
        // Random bytes in which blocks of 300 come back distance bytes later.
        Bytes b = randomBytes(n, std::uint32_t(distance));
        for (std::size_t at = distance; at + 300 <= n; at += distance + 977)
            std::memcpy(&b[at], &b[at - distance], 300);
        return b;
    };
    const std::vector<std::size_t> lengths{0,  4,   5,   17,  18,   19,   23,    24,    25,
                                           31, 100, 255, 256, 1023, 4097, 29696, 70000, 100000};
    for (std::size_t n : lengths) {
        SCOPED_TRACE(n);
        expectRoundTrip(Bytes(n, 0));
        expectRoundTrip(randomBytes(n, std::uint32_t(n)));
        expectRoundTrip(repeat(text, n));
        expectRoundTrip(repeat({1, 2, 3}, n));
        expectRoundTrip(distinctBytes(n));
    }
    // Repeats near the edges of each offset range, and past the farthest.
    for (std::size_t distance :
         {1024u, 1025u, 0x4000u, 0x4001u, 0x8000u, 0xBFFFu, 0xC000u, 0xD000u}) {
        SCOPED_TRACE(distance);
        const Bytes input = withFarRepeats(100000, distance);
        expectRoundTrip(input);
        const std::vector<R18Op> ops = matchesOf(coded(input));
        bool found = false;
        for (const R18Op &op : ops)
            found = found || op.offset == distance;
        EXPECT_EQ(found, distance <= 0xBFFF);
    }
}

// The streams of files written so far: any other choice of match (a slot probed or filled
// otherwise, a boundary of the offset ranges moved, a match stopped early or late) still
// expands, but changes every file saved.
TEST(PvDwgR18Compressor, SearchChoosesTheSameMatches)
{
    struct Case
    {
        const char *name;
        int kind;
        std::size_t length;
        std::uint32_t seed;
        std::size_t codedSize;
        std::uint64_t codedDigest;
    };

    const Case cases[] = {
            {"24 bytes, the shortest searched", 0, 24, 1, 29, 0xaf731ecedf246dbeull},
            {"25 bytes", 0, 25, 2, 12, 0x1da0482aa7bd0444ull},
            {"31 bytes", 0, 31, 3, 16, 0xd010d738d5eccca4ull},
            {"near copies", 0, 4096, 4, 624, 0x01df62f3cd93b12aull},
            {"copies up to 0x400 back", 1, 29696, 5, 9569, 0x4c318548b4ee1cd8ull},
            {"copies 0x401 to 0xBFFF back", 2, 100000, 6, 58675, 0xe7030a01e82c4c12ull},
            {"copies up to past the farthest offset", 3, 100000, 7, 57402, 0x1b9049028cd2ba0eull},
            {"near copies over many pages", 0, 70001, 8, 11858, 0x7d1f5d61ad0acd6full},
    };
    // One coder for all, as a writer codes its pages.
    PvDwgR18Compressor coder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes input = searchInput(c.kind, c.length, c.seed);
        PvBinaryData out;
        coder.compress(input.data(), static_cast<std::uint32_t>(input.size()), out);
        EXPECT_EQ(out.size(), c.codedSize);
        EXPECT_EQ(digest(out), c.codedDigest);
        EXPECT_EQ(expanded(out, static_cast<std::uint32_t>(input.size())), input);
    }
}

// A writer codes every page with one coder, from one page buffer filled anew: what an earlier
// page left in the coder's table plays no part in the next page's stream.
TEST(PvDwgR18Compressor, ACoderUsedAgainCodesAsAFreshOne)
{
    const Bytes text = [] {
        const std::string s = "LINE 8 WALLS 10 12.5 20 -3.25 30 0.0 62 256 ";
        Bytes b;
        while (b.size() < 29696)
            b.insert(b.end(), s.begin(), s.end());
        b.resize(29696);
        return b;
    }();
    const std::vector<Bytes> pages{text, randomBytes(29696, 5), Bytes(29696, 0),
                                   text, distinctBytes(1000),   randomBytes(4097, 9)};
    PvDwgR18Compressor coder;
    Bytes page(29696);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        std::copy(pages[i].begin(), pages[i].end(), page.begin());
        PvBinaryData out;
        coder.compress(page.data(), static_cast<std::uint32_t>(pages[i].size()), out);
        EXPECT_TRUE(out == coded(pages[i]));
    }
}

TEST(PvDwgR18Compressor, DamagedStreamsFailInsideTheirBuffers)
{
    // Each stream is cut or altered; the output is 16 bytes and nothing outside it is touched.
    struct Case
    {
        const char *name;
        Bytes stream;
    };

    const std::vector<Case> cases{
            {"literal run past the input", {0x05, 'a', 'b'}},
            {"literal run past the output", concat({{0x00, 0x10}, Bytes(34, 'z'), {0x11, 0, 0}})},
            {"long count cut", {0x00, 0x00, 0x00}},
            {"match before the output's start", {0x01, 'a', 'b', 'c', 'd', 0x4C, 0x02, 0x11}},
            {"match past the output", {0x01, 'a', 'b', 'c', 'd', 0x20, 0x00, 0x00, 0x00, 0x11}},
            {"middle form cut", {0x01, 'a', 'b', 'c', 'd', 0x22, 0x00}},
            {"far offset before the start", {0x01, 'a', 'b', 'c', 'd', 0x12, 0x00, 0x00, 0x11}},
            {"inline literals past the input", {0x01, 'a', 'b', 'c', 'd', 0x4F, 0x00, 'x'}},
            {"literal byte after inline literals",
             {0x01, 'a', 'b', 'c', 'd', 0x4D, 0x00, 'x', 0x01, 'a', 'b', 'c', 'd'}},
            {"opcode cut after a run", {0x01, 'a', 'b', 'c', 'd'}},
            {"stream opening with a match", {0x40, 0x00}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDwgR18Compressor coder;
        Bytes out(16 + 8, 0xCD);
        try {
            coder.decompress(c.stream.data(), static_cast<std::uint32_t>(c.stream.size()),
                             out.data() + 4, 16);
            ADD_FAILURE() << "no failure";
        } catch (const PvErrorStatus &e) {
            EXPECT_EQ(e.errorType(), Tavo::eDwgNeedsRecovery);
        }
        EXPECT_LE(coder.expandedLength(), 16u);
        for (std::size_t i : {0u, 1u, 2u, 3u, 20u, 21u, 22u, 23u}) {
            EXPECT_EQ(out[i], 0xCD) << i;
        }
        for (std::size_t i = 4 + coder.expandedLength(); i < 20; ++i) {
            EXPECT_EQ(out[i], 0) << i;
        }
    }

    // Every cut of a real stream fails or expands short; none reads past the cut.
    const Bytes input = concat({randomBytes(300, 1), Bytes(200, 0), randomBytes(300, 1)});
    const Bytes stream = coded(input);
    // (The last three bytes are the end marker and its filler, which a whole stream may lack.)
    for (std::size_t cut = 0; cut + 3 < stream.size(); ++cut) {
        const Bytes part(stream.begin(), stream.begin() + cut);
        PvDwgR18Compressor coder;
        Bytes out(input.size());
        try {
            coder.decompress(part.data(), static_cast<std::uint32_t>(part.size()), out.data(),
                             static_cast<std::uint32_t>(out.size()));
        } catch (const PvErrorStatus &) {
        }
        EXPECT_LT(coder.expandedLength(), input.size()) << cut;
    }

    // An empty stream expands to nothing and zeroes the output; a short stream leaves the rest zero.
    PvDwgR18Compressor coder;
    Bytes out(8, 0xCD);
    coder.decompress(nullptr, 0, out.data(), 8);
    EXPECT_EQ(out, Bytes(8, 0));
    EXPECT_EQ(coder.expandedLength(), 0u);
    EXPECT_EQ(expanded({0x01, 'a', 'b', 'c', 'd', 0x11, 0, 0}, 6),
              (Bytes{'a', 'b', 'c', 'd', 0, 0}));
}

// Faults met far from both ends of the buffers, where the expander takes its words without
// the per-byte checks: the same status, the bytes before the fault as expanded, zeros after.
TEST(PvDwgR18Compressor, DamageWithRoomOnBothSidesFailsAsAtTheEnds)
{
    // 18 literals, then five short matches of 14 at offset 18: 88 bytes.
    Bytes prefix{0x0F};
    Bytes good;
    for (std::uint8_t c = 'A'; c < 'A' + 18; ++c) {
        prefix.push_back(c);
        good.push_back(c);
    }
    for (int i = 0; i < 5; ++i) {
        prefix.insert(prefix.end(), {0xF4, 0x04});
        for (int k = 0; k < 14; ++k)
            good.push_back(good[good.size() - 18]);
    }
    Bytes afterInline = good;
    for (int k = 0; k < 3; ++k)
        afterInline.push_back(afterInline[afterInline.size() - 4]);
    afterInline.push_back('x');

    struct Case
    {
        const char *name;
        Bytes fault;
        Bytes expanded;
    };

    const std::vector<Case> cases{
            {"short match before the output's start", {0x4C, 0xFF}, good},
            {"middle match before the output's start", {0x21, 0xFC, 0xFF}, good},
            {"literal byte after inline literals", {0x4D, 0x00, 'x', 0x01, 'y'}, afterInline},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes stream = concat({prefix, c.fault, Bytes(96, 'p')});
        PvDwgR18Compressor coder;
        Bytes out(400, 0xCD);
        try {
            coder.decompress(stream.data(), static_cast<std::uint32_t>(stream.size()), out.data(),
                             static_cast<std::uint32_t>(out.size()));
            ADD_FAILURE() << "no failure";
        } catch (const PvErrorStatus &e) {
            EXPECT_EQ(e.errorType(), Tavo::eDwgNeedsRecovery);
        }
        ASSERT_EQ(coder.expandedLength(), c.expanded.size());
        EXPECT_TRUE(std::equal(c.expanded.begin(), c.expanded.end(), out.begin()));
        EXPECT_TRUE(std::all_of(out.begin() + long(c.expanded.size()), out.end(),
                                [](std::uint8_t b) { return b == 0; }));
    }
}

TEST(PvDwgR18Compressor, AMatchFromTheFarthestOffsetNeedsAllItsBytesBehind)
{
    // A long literal run, a short match of 3 at offset 1, then a middle match of 3 from 16,384
    // bytes back, met where the output has room: at 16,383 bytes written it reaches before the
    // start, at 16,384 it copies the first bytes.
    for (const std::size_t literals : {std::size_t(16380), std::size_t(16381)}) {
        SCOPED_TRACE(literals);
        Bytes plain;
        for (std::size_t i = 0; i < literals; ++i)
            plain.push_back(static_cast<std::uint8_t>(i * 7 + 1));
        Bytes stream(66, 0x00); // the run's opcode, 64 zero counts and the last count
        stream.back() = static_cast<std::uint8_t>(literals - 18 - 64 * 255);
        stream.insert(stream.end(), plain.begin(), plain.end());
        stream.insert(stream.end(), {0x40, 0x00, 0x21, 0xFC, 0xFF, 0x11, 0x00, 0x00});
        stream.insert(stream.end(), 96, 'p');
        for (int k = 0; k < 3; ++k)
            plain.push_back(plain.back());
        const bool reaches = plain.size() >= 16384;
        if (reaches) {
            for (int k = 0; k < 3; ++k)
                plain.push_back(plain[plain.size() - 16384]);
        }
        PvDwgR18Compressor coder;
        Bytes out(plain.size() + 200, 0xCD);
        bool failed = false;
        try {
            coder.decompress(stream.data(), static_cast<std::uint32_t>(stream.size()), out.data(),
                             static_cast<std::uint32_t>(out.size()));
        } catch (const PvErrorStatus &e) {
            failed = true;
            EXPECT_EQ(e.errorType(), Tavo::eDwgNeedsRecovery);
        }
        EXPECT_EQ(failed, !reaches);
        ASSERT_EQ(coder.expandedLength(), plain.size());
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), out.begin()));
        EXPECT_TRUE(std::all_of(out.begin() + long(plain.size()), out.end(),
                                [](std::uint8_t b) { return b == 0; }));
    }
}

#ifdef PV_CORPUS_DIR
TEST(PvDwgR18Compressor, SystemPagesOfARealDrawingExpand)
{
    // The corpus named in the environment comes first, for runs from another tree.
    const char *dir = std::getenv("PV_CORPUS_DIR");
    const std::string corpus = dir != nullptr && *dir != 0 ? dir : pvCorpusDir();
    std::ifstream in(corpus + "/dwg/libredwg/test__test-data__example_2004.dwg", std::ios::binary);
    if (!in)
        GTEST_SKIP() << "no corpus at " << corpus;
    const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(file.size(), 187890u);
    auto word = [&](std::size_t at) {
        std::uint32_t w = 0;
        std::memcpy(&w, &file.at(at + 3) - 3, 4);
        return w;
    };

    // The page at 0x100 is a data page: its header unmasks with 0x4164536B XOR its file offset.
    ASSERT_EQ(word(0x100) ^ 0x4164536Bu ^ 0x100u, 0x4163043Bu);

    // The system pages lie at multiples of 32 with their type words; each expands to exactly the
    // size its header gives.
    Bytes pageMap, sectionMap;
    for (std::size_t at = 0x100; at + 0x14 <= file.size(); at += 32) {
        const std::uint32_t type = word(at);
        if (type != 0x41630E3Bu && type != 0x4163003Bu)
            continue;
        const std::uint32_t size = word(at + 4), stored = word(at + 8);
        ASSERT_EQ(word(at + 12), 2u);
        ASSERT_LE(at + 0x14 + std::size_t(stored), file.size());
        ASSERT_LT(size, 1u << 20);
        PvDwgR18Compressor coder;
        Bytes data(size);
        coder.decompress(&file[at + 0x14], stored, data.data(), size);
        EXPECT_EQ(coder.expandedLength(), size);
        (type == 0x41630E3Bu ? pageMap : sectionMap) = data;
    }
    ASSERT_FALSE(pageMap.empty());
    ASSERT_FALSE(sectionMap.empty());

    // The page map's records run from 0x100 and name the section map as page 27 and itself as 28.
    std::size_t offset = 0x100;
    std::vector<std::pair<std::int32_t, std::size_t>> pages;
    for (std::size_t i = 0; i + 8 <= pageMap.size();) {
        std::int32_t id;
        std::int32_t size;
        std::memcpy(&id, &pageMap[i], 4);
        std::memcpy(&size, &pageMap[i + 4], 4);
        i += id < 0 ? 24 : 8;
        if (id > 0)
            pages.emplace_back(id, offset);
        offset += std::size_t(size);
    }
    std::map<std::int32_t, std::size_t> pageAt(pages.begin(), pages.end());
    ASSERT_EQ(pageAt.count(27), 1u);
    ASSERT_EQ(pageAt.count(28), 1u);
    EXPECT_EQ(word(pageAt[27]), 0x4163003Bu);
    EXPECT_EQ(word(pageAt[28]), 0x41630E3Bu);

    // The section map: 13 sections (the unnamed one and 12 named), "AcDb:AcDbObjects" holding
    // 364,646 bytes in 13 compressed pages of 0x7400, each of which expands to a full page.
    auto mapWord = [&](std::size_t at) {
        std::uint32_t w = 0;
        std::memcpy(&w, &sectionMap.at(at + 3) - 3, 4);
        return w;
    };
    const std::uint32_t nSections = mapWord(0);
    EXPECT_EQ(nSections, 13u);
    std::size_t at = 20;
    int objectPages = 0;
    for (std::uint32_t n = 0; n < nSections; ++n) {
        const std::uint64_t size = mapWord(at) | (std::uint64_t(mapWord(at + 4)) << 32);
        const std::uint32_t nPages = mapWord(at + 8), pageSize = mapWord(at + 12);
        const std::uint32_t compression = mapWord(at + 20);
        const std::string name(reinterpret_cast<const char *>(&sectionMap.at(at + 32)));
        at += 96;
        ASSERT_LE(at + std::size_t(nPages) * 16, sectionMap.size());
        if (name != "AcDb:AcDbObjects") {
            at += std::size_t(nPages) * 16;
            continue;
        }
        EXPECT_EQ(size, 364646u);
        EXPECT_EQ(nPages, 13u);
        EXPECT_EQ(pageSize, 0x7400u);
        EXPECT_EQ(compression, 2u);
        for (std::uint32_t k = 0; k < nPages; ++k, at += 16) {
            const auto id = static_cast<std::int32_t>(mapWord(at));
            ASSERT_EQ(pageAt.count(id), 1u) << id;
            const std::size_t pos = pageAt[id];
            const std::uint32_t mask = 0x4164536Bu ^ static_cast<std::uint32_t>(pos);
            ASSERT_EQ(word(pos) ^ mask, 0x4163043Bu);
            const std::uint32_t stored = word(pos + 8) ^ mask;
            ASSERT_LE(pos + 32 + std::size_t(stored), file.size());
            PvDwgR18Compressor coder;
            Bytes page(pageSize);
            coder.decompress(&file[pos + 32], stored, page.data(), pageSize);
            EXPECT_EQ(coder.expandedLength(), pageSize) << k;
            ++objectPages;
        }
    }
    EXPECT_EQ(objectPages, 13);
    const std::string names(sectionMap.begin(), sectionMap.end());
    EXPECT_NE(names.find("AcDb:Header"), std::string::npos);
}
#endif

// Short matches of every length and near offset, with and without inline literals, expand as
// their definition says where the stream has room on both sides, as at its ends.
TEST(PvDwgR18Compressor, ShortMatchesExpandAlikeWithRoomAround)
{
    Bytes stream;
    Bytes want;
    auto literals = [&](std::size_t n, std::uint8_t seed) {
        stream.push_back(0x00);
        stream.push_back(std::uint8_t(n - 18)); // n from 19 to 273
        for (std::size_t i = 0; i < n; ++i) {
            const auto b = std::uint8_t(seed + i * 13);
            stream.push_back(b);
            want.push_back(b);
        }
    };
    literals(100, 1);
    int count = 0;
    for (std::uint32_t offset = 1; offset <= 20; ++offset) {
        for (std::uint32_t length = 3; length <= 14; ++length) {
            const std::uint32_t inlineLiterals = ++count % 4;
            stream.push_back(
                    std::uint8_t(((length + 1) << 4) | (((offset - 1) & 3) << 2) | inlineLiterals));
            stream.push_back(std::uint8_t((offset - 1) >> 2));
            for (std::uint32_t k = 0; k < length; ++k)
                want.push_back(want[want.size() - offset]);
            for (std::uint32_t k = 0; k < inlineLiterals; ++k) {
                stream.push_back(std::uint8_t(0xC0 + k + count));
                want.push_back(std::uint8_t(0xC0 + k + count));
            }
        }
    }
    // A last match without inline literals, so that a literal run can follow it.
    stream.insert(stream.end(), {0x40, 0x00});
    for (int k = 0; k < 3; ++k)
        want.push_back(want[want.size() - 1]);
    literals(100, 7);
    stream.insert(stream.end(), {0x11, 0, 0});
    EXPECT_EQ(expanded(stream, std::uint32_t(want.size())), want);
}
