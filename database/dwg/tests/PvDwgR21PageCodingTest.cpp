// The Reed-Solomon codes, CRC-64s, checksum, seeds and random words of 2007-generation pages.
#include "PvDwgR21Compressor.h"
#include "PvDwgR21Crc64.h"
#include "PvDwgR21PagedMemStreamBuf.h"
#include "PvDwgR21Random.h"
#include "PvRSCoder.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <vector>

namespace {

const unsigned char kR21DataPoly[8] = {1, 0, 1, 1, 1, 0, 0, 0};
const unsigned char kR21SystemPoly[8] = {1, 0, 0, 1, 0, 1, 1, 0};

PvRSCoder r21Code(bool system)
{
    PvRSCoder code;
    code.generate(system ? kR21SystemPoly : kR21DataPoly, 8, system ? 8 : 2);
    return code;
}

std::vector<unsigned char> r21Codeword(const PvRSCoder &code, std::mt19937 &rng)
{
    std::vector<unsigned char> word(255);
    for (unsigned int i = 0; i < code.k(); ++i)
        word[i] = static_cast<unsigned char>(rng());
    code.encode(word.data(), word.data() + code.k());
    return word;
}

} // namespace

TEST(PvRSCoder, Generators)
{
    const PvRSCoder data = r21Code(false), system = r21Code(true);
    EXPECT_EQ(data.k(), 251u);
    EXPECT_EQ(system.k(), 239u);
    const std::vector<int> dataLog = {10, 81, 251, 76, 0};
    const std::vector<int> systemLog = {136, 105, 57,  25, 160, 222, 95,  66, 119,
                                        49,  61,  171, 92, 195, 210, 241, 0};
    for (unsigned int i = 0; i < dataLog.size(); ++i)
        EXPECT_EQ(data.generatorLog(i), dataLog[i]) << i;
    for (unsigned int i = 0; i < systemLog.size(); ++i)
        EXPECT_EQ(system.generatorLog(i), systemLog[i]) << i;

    PvRSCoder bad;
    bad.generate(kR21DataPoly, 8, 9);
    EXPECT_EQ(bad.k(), 0u);
}

TEST(PvRSCoder, CorrectsUpToItsLimitAndReportsMore)
{
    std::mt19937 rng(2007);
    for (bool system : {false, true}) {
        const PvRSCoder code = r21Code(system);
        SCOPED_TRACE(system ? "system code" : "data code");
        for (int trial = 0; trial < 40; ++trial) {
            const std::vector<unsigned char> good = r21Codeword(code, rng);
            std::vector<unsigned char> word = good;
            EXPECT_EQ(code.decode(word.data()), 0);
            EXPECT_EQ(word, good);

            // 1..t wrong bytes anywhere, data or parity, are put right.
            const unsigned int errors = 1 + trial % code.t();
            std::set<unsigned int> where;
            while (where.size() < errors)
                where.insert(rng() % 255);
            for (unsigned int pos : where)
                word[pos] ^= static_cast<unsigned char>(1 + rng() % 255);
            EXPECT_EQ(code.decode(word.data()), static_cast<int>(errors));
            EXPECT_EQ(word, good);

            // t + 1 wrong bytes are beyond the code: reported and left alone, or (rarely, when
            // they look like another codeword's pattern) turned into that codeword.
            while (where.size() < code.t() + 1)
                where.insert(rng() % 255);
            for (unsigned int pos : where)
                word[pos] ^= static_cast<unsigned char>(1 + rng() % 255);
            const std::vector<unsigned char> damaged = word;
            const int result = code.decode(word.data());
            if (result < 0) {
                EXPECT_EQ(word, damaged);
            } else {
                EXPECT_NE(word, good);
            }
        }
    }
}

// One wrong byte at any of the 255 places of a data page's codeword is found and put right, and
// pages of many interleaved codewords come back whole, each codeword repaired on its own.
TEST(PvRSCoder, DataPagesRepairEveryPlaceOfEveryCodeword)
{
    const PvRSCoder code = r21Code(false);
    std::mt19937 rng(2021);
    const std::vector<unsigned char> good = r21Codeword(code, rng);
    for (unsigned int pos = 0; pos < 255; ++pos) {
        std::vector<unsigned char> word = good;
        word[pos] ^= static_cast<unsigned char>(1 + pos % 255);
        ASSERT_EQ(code.decode(word.data()), 1) << "place " << pos;
        ASSERT_EQ(word, good) << "place " << pos;
    }

    for (unsigned int count : {1u, 7u, 8u, 9u, 16u, 19u, 35u}) {
        SCOPED_TRACE(count);
        const unsigned int length = count * code.k();
        std::vector<unsigned char> input(length);
        for (unsigned char &b : input)
            b = static_cast<unsigned char>(rng());
        std::vector<unsigned char> page(count * 255);
        const std::vector<unsigned char> padding(code.k(), 0);
        PvDwgR21PagedMemStreamBuf::encode(page.data(), input.data(), length, code, padding.data());
        // A wrong byte in every codeword, two in the last one.
        for (unsigned int w = 0; w < count; ++w)
            page[w + count * ((w * 37) % 255)] ^= 0xA5;
        page[count - 1 + count * 250] ^= 0x3C;
        std::vector<unsigned char> back(length, 0);
        EXPECT_EQ(PvDwgR21PagedMemStreamBuf::decode(back.data(), page.data(), length, count, code),
                  0);
        EXPECT_EQ(back, input);
        // Damage beyond the first codeword's reach leaves the others repaired; it is counted
        // unless it looks like another codeword's pattern.
        for (unsigned int i : {3u, 90u, 200u})
            page[count * i] ^= 0x11;
        std::vector<unsigned char> alone(255);
        for (unsigned int i = 0; i < 255; ++i)
            alone[i] = page[count * i];
        const int aloneResult = code.decode(alone.data());
        std::vector<unsigned char> rest(length, 0);
        EXPECT_EQ(PvDwgR21PagedMemStreamBuf::decode(rest.data(), page.data(), length, count, code),
                  aloneResult < 0 ? 1 : 0);
        EXPECT_TRUE(std::equal(rest.begin(), rest.begin() + code.k(), alone.begin()));
        if (count > 1)
            EXPECT_TRUE(std::equal(rest.begin() + code.k(), rest.end(), input.begin() + code.k()));
    }
}

TEST(PvRSCoder, SixteenCodewordsCheckedAtOnce)
{
    // 20 codewords side by side (stride 20), the check taking lanes 2..17: a changed data or
    // parity byte marks exactly its own codeword; the system code's checks all come back marked.
    const PvRSCoder code = r21Code(false);
    std::mt19937 rng(47);
    const unsigned int stride = 20;
    std::vector<unsigned char> page(stride * 255);
    for (unsigned int w = 0; w < stride; ++w) {
        const std::vector<unsigned char> word = r21Codeword(code, rng);
        for (unsigned int i = 0; i < 255; ++i)
            page[w + stride * i] = word[i];
    }
    const std::uint32_t clean = code.damagedOf16(page.data() + 2, stride);
    if (clean == 0xFFFFu)
        GTEST_SKIP() << "no check of 16 at once on this processor";
    EXPECT_EQ(clean, 0u);
    // Damage outside the lanes checked is not seen.
    page[0 + stride * 7] ^= 1;
    page[19 + stride * 254] ^= 1;
    EXPECT_EQ(code.damagedOf16(page.data() + 2, stride), 0u);
    const unsigned int places[][2] = {{2, 0}, {5, 250}, {9, 251}, {12, 254}, {17, 100}};
    std::uint32_t expected = 0;
    for (const auto &at : places) {
        page[at[0] + stride * at[1]] ^= 0x80;
        expected |= 1u << (at[0] - 2);
        EXPECT_EQ(code.damagedOf16(page.data() + 2, stride), expected) << at[0] << " " << at[1];
    }
    EXPECT_EQ(r21Code(true).damagedOf16(page.data(), stride), 0xFFFFu);
}

TEST(PvRSCoder, InterleavedPages)
{
    // 240 bytes with the system code: 2 codewords interleaved byte by byte, the second padded.
    const PvRSCoder code = r21Code(true);
    std::vector<unsigned char> input(240), padding(239), output(510);
    for (unsigned int i = 0; i < input.size(); ++i)
        input[i] = static_cast<unsigned char>(i * 3 + 1);
    for (unsigned int i = 0; i < padding.size(); ++i)
        padding[i] = static_cast<unsigned char>(0xF0 ^ i);
    PvDwgR21PagedMemStreamBuf::encode(output.data(), input.data(), 240, code, padding.data());
    for (unsigned int i = 0; i < 239; ++i)
        EXPECT_EQ(output[2 * i], input[i]) << i;
    EXPECT_EQ(output[1], input[239]);
    for (unsigned int i = 1; i < 239; ++i)
        EXPECT_EQ(output[2 * i + 1], padding[i - 1]) << i;

    // A burst of 16 bytes spreads to 8 per codeword and is repaired.
    for (unsigned int i = 100; i < 116; ++i)
        output[i] ^= 0x5A;
    std::vector<unsigned char> back(240);
    EXPECT_EQ(PvDwgR21PagedMemStreamBuf::decode(back.data(), output.data(), 240, 2, code), 0);
    EXPECT_EQ(back, input);

    // A 17-byte burst is beyond one codeword; asking fewer bytes writes only those.
    for (unsigned int i = 100; i < 117; ++i)
        output[i] ^= 0x5A;
    std::vector<unsigned char> part(100 + 8, 0xCC);
    EXPECT_GE(PvDwgR21PagedMemStreamBuf::decode(part.data(), output.data(), 100, 2, code), 0);
    EXPECT_EQ(part[100], 0xCC);

    // The parity-only form: one block of parity per k bytes.
    std::vector<unsigned char> parity(32);
    PvDwgR21PagedMemStreamBuf::encodeRS(input.data(), 240, code, parity.data(), padding.data());
    std::vector<unsigned char> word(255);
    std::copy(input.begin(), input.begin() + 239, word.begin());
    std::copy(parity.begin(), parity.begin() + 16, word.begin() + 239);
    EXPECT_EQ(code.decode(word.data()), 0);
}

TEST(PvDwgR21Crc64, TablesAndByteOrder)
{
    EXPECT_EQ(PvDwgR21Crc64<CrcN>::table()[1], 0x42F0E1EBA9EA3693ull);
    EXPECT_EQ(PvDwgR21Crc64<CrcR>::table()[1], 0x7AD870C830358979ull);
    EXPECT_EQ(PvDwgR21Crc64<CrcR>::table()[128], 0x95AC9329AC4BC9B5ull);

    const std::uint64_t init = 0x0123456789ABCDEFull;
    EXPECT_EQ(PvDwgR21Crc64<CrcN>::calculate(nullptr, 0, init), ~init);
    EXPECT_EQ(PvDwgR21Crc64<CrcR>::calculate(nullptr, 0, init), init);

    struct Case
    {
        std::vector<unsigned char> bytes, order;
    };

    const Case cases[] = {
            {{0, 1, 2, 3, 4, 5, 6, 7}, {6, 7, 4, 5, 2, 3, 0, 1}},
            {{0, 1, 2, 3, 4}, {2, 3, 0, 1, 4}},
            {{0, 1, 2, 3, 4, 5, 6}, {2, 3, 0, 1, 4, 5, 6}},
            {{0, 1, 2}, {0, 1, 2}},
            {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {6, 7, 4, 5, 2, 3, 0, 1, 8, 9, 10}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.size());
        std::vector<unsigned char> seen;
        pvDwgR21ForEachByte(c.bytes.data(), static_cast<unsigned int>(c.bytes.size()),
                            [&](unsigned char b) { seen.push_back(b); });
        EXPECT_EQ(seen, c.order);
    }

    // The reflected CRC against its table taken byte by byte in that order: every rest of a
    // group, and groups after groups.
    std::vector<unsigned char> data(1000);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 131 + (i >> 3) * 7 + 1);
    const std::array<std::uint64_t, 256> &t = PvDwgR21Crc64<CrcR>::table();
    for (const unsigned int n : {1u, 2u, 3u, 4u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 63u, 64u, 65u, 72u,
                                 79u, 80u, 81u, 1000u}) {
        std::uint64_t reg = init;
        pvDwgR21ForEachByte(data.data(), n,
                            [&](unsigned char b) { reg = (reg >> 8) ^ t[(reg ^ b) & 0xFF]; });
        EXPECT_EQ(PvDwgR21Crc64<CrcR>::calculate(data.data(), n, init), reg) << n;
    }
}

TEST(PvDwgR21Crc64, SeedsAndChecksum)
{
    EXPECT_EQ(pvDwgR21LengthSeed(16), 0xBDEE0F0A005ADE93ull);
    EXPECT_EQ(~pvDwgR21LengthSeed(16), 0x4211F0F5FFA5216Cull);
    EXPECT_EQ(pvDwgR21LengthSeed(0), 0x1E278E7A00269EC3ull);
    EXPECT_EQ(pvDwgR21ReleaseHeaderSeed(0), 0x00269F411E278E7Aull);
    EXPECT_EQ(pvDwgR21ReleaseHeaderSeed(272), 0x039EE765BA56191Aull);

    EXPECT_EQ(checksum(nullptr, 0, 0), 0x00269EC3ull);
    // Against the sums taken exactly, over a length that needs several reductions.
    std::vector<unsigned char> data(20000);
    for (unsigned int i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(0xFF - i % 7);
    const std::uint64_t seed = 0x1234;
    const std::uint32_t l = static_cast<std::uint32_t>(seed + data.size()) * 214013u + 2531011u;
    std::uint64_t s1 = l & 0xFFFF, s2 = l >> 16;
    pvDwgR21ForEachByte(data.data(), static_cast<unsigned int>(data.size()), [&](unsigned char b) {
        s1 += b;
        s2 += s1;
    });
    EXPECT_EQ(checksum(data.data(), static_cast<unsigned int>(data.size()), seed),
              ((s2 % 65521) << 16) | (s1 % 65521));
}

TEST(PvDwgR21Random, SequenceAndState)
{
    PvBinaryData sequence(256);
    generateRandom(sequence);
    EXPECT_EQ(PvBinaryData(sequence.begin(), sequence.begin() + 8),
              (PvBinaryData{0x29, 0x23, 0xBE, 0x84, 0xE1, 0x6C, 0xD6, 0xAE}));
    EXPECT_EQ(PvBinaryData(sequence.begin() + 236, sequence.end()),
              (PvBinaryData{0xF8, 0x46, 0x6A, 0x04, 0x96, 0x73, 0x0E, 0xD9, 0x16, 0x2F,
                            0x67, 0x68, 0xD4, 0xF7, 0x4A, 0x4A, 0xD0, 0x57, 0x68, 0x76}));

    PvDwgR21Random random(0);
    EXPECT_EQ(random.state(0), 0x269EC3u);
    EXPECT_EQ(random.state(1), 0x269EC3u);
    EXPECT_EQ(random.state(2), 1812433253u * 2531011u + 2u);
    EXPECT_EQ(random.index(), 128u);
    EXPECT_EQ(random.filler()[4], 0xC3);
    std::uint32_t p = random.index();
    EXPECT_EQ(random.pair(p), random.state(130) | std::uint64_t(random.state(131)) << 32);
    p = 622;
    (void)random.pair(p);
    EXPECT_EQ(p, 0u);

    // The same seed gives the same words; the random source gives another seed each time.
    PvDwgR21Random again(random.seed());
    EXPECT_EQ(PvBinaryData(again.filler(), again.filler() + 512),
              PvBinaryData(random.filler(), random.filler() + 512));
    PvDwgR21Random first, second;
    EXPECT_NE(first.seed(), second.seed());
}

TEST(PvDwgR21Random, CheckData)
{
    EXPECT_EQ(PvDwgR21CheckData::spreadFlags(0, 0), 0u);
    const std::uint64_t all = PvDwgR21CheckData::spreadFlags(0, 0x3FF);
    std::uint64_t bits = 0;
    for (int b : {5, 11, 17, 23, 29, 35, 41, 47, 53, 59})
        bits |= 1ull << b;
    EXPECT_EQ(all, bits);
    EXPECT_EQ(PvDwgR21CheckData::spreadFlags(~0ull, 0) & bits, 0u);
    EXPECT_EQ(PvDwgR21CheckData::gatherFlags(PvDwgR21CheckData::spreadFlags(~0ull, 0x2A5)), 0x2A5u);

    PvDwgR21Random random(42);
    PvDwgR21CheckData check;
    check.initialize(random, 0x155);
    EXPECT_EQ(check.a, random.state(130) | std::uint64_t(random.state(131)) << 32);
    EXPECT_EQ(random.index(), 134u);
    EXPECT_EQ(PvDwgR21CheckData::gatherFlags(check.c), 0x155u);
    // The CRCs are those of the working words, so they are reproduced from A, B and C alone.
    PvDwgR21CheckData copy;
    copy.a = check.a, copy.b = check.b, copy.c = check.c;
    copy.n = copy.calculateCrcN();
    EXPECT_EQ(copy.n, check.n);
    EXPECT_EQ(copy.calculateCrcR(), check.r);
    unsigned char stored[40];
    check.store(stored);
    EXPECT_EQ(stored[16], static_cast<unsigned char>(check.a));
}

TEST(PvDwgR21PagedMemStreamBuf, CorpusHeaderPage)
{
    // The header page at 0x80 of a 2007 drawing: three interleaved system codewords carrying a
    // record whose CRCs and compressed header expand as the format gives them.
    std::ifstream in(pvCorpusPath("dwg/libredwg/test__test-data__example_2007.dwg"),
                     std::ios::binary);
    if (!in)
        GTEST_SKIP() << "no corpus at " << pvCorpusDir();
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    ASSERT_EQ(file.size(), 456000u);
    const PvRSCoder code = r21Code(true);
    std::vector<unsigned char> record(717);
    EXPECT_EQ(PvDwgR21PagedMemStreamBuf::decode(record.data(), file.data() + 0x80, 717, 3, code),
              0);
    auto word = [&record](std::size_t at) {
        std::uint64_t v = 0;
        for (int i = 7; i >= 0; --i)
            v = v << 8 | record[at + i];
        return v;
    };
    const std::uint64_t u = word(8);
    const unsigned int rot = static_cast<unsigned int>(u & 31);
    unsigned char checked[16];
    for (int i = 0; i < 8; ++i) {
        checked[i] = static_cast<unsigned char>(u >> (8 * i));
        checked[8 + i] =
                static_cast<unsigned char>((rot ? (u << rot | u >> (64 - rot)) : u) >> (8 * i));
    }
    EXPECT_EQ(PvDwgR21Crc64<CrcN>::calculate(checked, 16, 0x4211F0F5FFA5216Cull), word(0));
    const std::int32_t stored = static_cast<std::int32_t>(word(24));
    ASSERT_GT(stored, 0);
    ASSERT_LE(stored, 717 - 32);
    EXPECT_EQ(static_cast<std::int32_t>(word(24) >> 32), 0); // compressed
    EXPECT_EQ(PvDwgR21Crc64<CrcN>::calculate(record.data() + 32, stored,
                                             ~pvDwgR21ReleaseHeaderSeed(stored)),
              word(16));
    PvDwgR21Compressor coder;
    std::vector<unsigned char> header(272);
    coder.decompress(record.data() + 32, stored, header.data(), 272);
    EXPECT_EQ(coder.lastStatus(), Tavo::eOk);
    EXPECT_EQ(coder.lastLength(), 272u);
    EXPECT_EQ(header[0], 0x70); // the header size field

    // Damage of 8 bytes in each codeword is repaired to the same record.
    std::vector<unsigned char> page(file.begin() + 0x80, file.begin() + 0x80 + 765);
    for (unsigned int i = 0; i < 24; ++i)
        page[i * 31] ^= 0xFF;
    std::vector<unsigned char> again(717);
    EXPECT_EQ(PvDwgR21PagedMemStreamBuf::decode(again.data(), page.data(), 717, 3, code), 0);
    EXPECT_EQ(again, record);
}
