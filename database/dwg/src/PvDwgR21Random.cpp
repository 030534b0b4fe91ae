// The random words and check block of 2007-generation DWG files.
#include "PvDwgR21Random.h"

#include "PvDwgBytes.h"
#include "PvDwgR21Crc64.h"

#include <random>

namespace {

// Builds a 624-word state from a 64-bit seed, deals it out in blocks of 128 words, and derives the
// check block from it. Seeding also draws the first block, so the index stands at 128 when
// initialize takes three 64-bit pairs and writes the index back. Both CRCs cover words mixed from
// the first two pairs, and the second also needs the first CRC's result.
std::uint64_t rotateWord(std::uint64_t v, std::uint64_t amount)
{
    const unsigned int a = static_cast<unsigned int>(amount & 31);
    // Zero returns early because a shift by 64 is undefined; an amount of 33 rotates by 1.
    return a == 0 ? v : (v << a) | (v >> (64 - a));
}

} // namespace

void generateRandom(PvBinaryData &data)
{
    // The fixed start makes the bytes repeatable: the first is always 0x29, from s = 0x29E2C0.
    std::uint32_t s = 1;
    for (unsigned char &byte : data) {
        s = s * 0x343FDu + 0x269EC3u;
        byte = static_cast<unsigned char>(s >> 16);
    }
}

PvDwgR21Random::PvDwgR21Random()
{
    generate();
}

PvDwgR21Random::PvDwgR21Random(std::uint64_t seed)
{
    generate(seed);
}

void PvDwgR21Random::generate()
{
    std::random_device device;
    const std::uint64_t high = device();
    generate((high << 32) | device());
}

void PvDwgR21Random::generate(std::uint64_t seed)
{
    m_index = 0;
    m_seed = seed;
    m_state[0] = static_cast<std::uint32_t>(seed) * 214013u + 2531011u;
    m_state[1] = static_cast<std::uint32_t>(seed >> 32) * 214013u + 2531011u;
    for (std::uint32_t i = 2; i < 624; ++i)
        m_state[i] = 1812433253u * (m_state[i - 1] ^ (m_state[i - 1] >> 30)) + i;
    generate1();
}

void PvDwgR21Random::generate1()
{
    for (int i = 0; i < 128; ++i) {
        // The index carries over between calls, so a block can wrap midway: one begun at 512 takes
        // 112 words, then 16 from the start.
        if (m_index >= 624)
            m_index = 0;
        m_output[i] = m_state[m_index++];
        for (int b = 0; b < 4; ++b)
            m_bytes[4 * i + b] = static_cast<unsigned char>(m_output[i] >> (8 * b));
    }
}

std::uint64_t PvDwgR21Random::pair(std::uint32_t &position) const
{
    // Steps before it reads: position 128 yields words 130 and 131, low word first, and 622 wraps
    // to 0.
    position += 2;
    if (position + 1 > 623)
        position = 0;
    return m_state[position] | (static_cast<std::uint64_t>(m_state[position + 1]) << 32);
}

void PvDwgR21CheckData::initialize(PvDwgR21Random &random, std::uint64_t flags)
{
    std::uint32_t p = random.index();
    a = random.pair(p);
    b = random.pair(p);
    c = random.pair(p);
    random.setIndex(p);
    // Neither CRC reads c, so the flags can be put in before or after them.
    c = spreadFlags(c, static_cast<std::uint32_t>(flags & 0x3FF));
    n = calculateCrcN();
    r = calculateCrcR();
}

std::uint64_t PvDwgR21CheckData::calculateCrcN()
{
    work[0] = rotateWord(a, b);
    work[1] = rotateWord(work[0], work[0]);
    work[2] = rotateWord(b, work[1]);
    work[3] = rotateWord(work[2], work[2]);
    work[4] = rotateWord(a, work[3]);
    work[5] = rotateWord(work[4], work[4]);
    work[6] = rotateWord(work[5], work[5]);
    work[7] = rotateWord(work[6], work[6]);
    unsigned char bytes[64];
    for (int i = 0; i < 8; ++i)
        pvDwgPut64(bytes + 8 * i, work[i]);
    return PvDwgR21Crc64<CrcN>::calculate(bytes, 64, ~b);
}

std::uint64_t PvDwgR21CheckData::calculateCrcR()
{
    // Reads n, so calculateCrcN must have run first; its work words are overwritten here.
    work[0] = rotateWord(a, b);
    work[1] = rotateWord(n, work[0]);
    work[2] = rotateWord(b, work[1]);
    work[3] = rotateWord(n, work[2]);
    work[4] = rotateWord(a, work[3]);
    work[5] = rotateWord(n, work[4]);
    work[6] = rotateWord(b, work[5]);
    work[7] = rotateWord(work[6], work[6]);
    unsigned char bytes[64];
    for (int i = 0; i < 8; ++i)
        pvDwgPut64(bytes + 8 * i, work[i]);
    return PvDwgR21Crc64<CrcR>::calculate(bytes, 64, ~a);
}

void PvDwgR21CheckData::store(unsigned char *bytes) const
{
    pvDwgPut64(bytes, n);
    pvDwgPut64(bytes + 8, r);
    pvDwgPut64(bytes + 16, a);
    pvDwgPut64(bytes + 24, b);
    pvDwgPut64(bytes + 32, c);
}

std::uint64_t PvDwgR21CheckData::spreadFlags(std::uint64_t w, std::uint32_t v)
{
    // The masks clear bits 59, 53 and so on down to 5, leaving random bits elsewhere. Flags 0x3
    // then set bits 59 and 53, where gatherFlags finds them.
    std::uint64_t out = (w & 0xDF7DF7DFull) | ((w >> 32 & 0xF7DF7DF7ull) << 32);
    for (int k = 0; k < 10; ++k)
        if (v & (1u << k))
            out |= 1ull << (59 - 6 * k);
    return out;
}

std::uint32_t PvDwgR21CheckData::gatherFlags(std::uint64_t w)
{
    std::uint32_t v = 0;
    for (int k = 0; k < 10; ++k)
        if (w & (1ull << (59 - 6 * k)))
            v |= 1u << k;
    return v;
}
